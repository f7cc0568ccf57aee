// The dialog "Kontrast, Helligkeit, Farbsättigung, Farbton, Gamma" offscreen on pictures the tests
// write: the slider ranges with and without Zoom, the copy against values worked out by hand and
// against the sharpening filter run on its own, the preview's place (also in a dialog too small for
// it), its drawing and the sharpened preview it keeps.

#include "imaging/DlgBBHellKontrast.h"
#include "core/image/GaussFilter.h"
#include "imaging/ImagingIds.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Opens the protected parts a test needs: the constructors, GoToBild for stepping through the
// list, and Starten, which runs the initialisation directly, so that a test drives the dialog with
// show() and synthetic clicks and no modal loop blocks it.
class HellKontrastPruefling : public CDlgBBHellKontrast
{
public:
    using CDlgBBHellKontrast::CDlgBBHellKontrast;
    using CDlgBBHellKontrast::GoToBild;
    // m_bAbbruch is read only after OnInitDialog has run. False means the initialisation gave up,
    // and the dialog must then not be used.
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
};

using HK = CDlgBBHellKontrast;

class HellKontrastTest : public BildbearbeitungFixture
{
protected:
    // The picture has to be set before Starten, because the initialisation works on it. Null comes
    // back when that gives up, so callers assert the pointer before using it. The empty
    // ImagingDienste leaves the picture window callbacks unset. The dialog holds a pointer to the
    // fixture's list and must not outlive the test.
    std::unique_ptr<HellKontrastPruefling> hkDialog(CBild* pBild)
    {
        auto dlg = std::make_unique<HellKontrastPruefling>(&m_liste, ImagingDienste {});
        dlg->SetBild(pBild);
        if (!dlg->Starten())
            return nullptr;
        dlg->show();
        return dlg;
    }
    /// Row `z` at position `nPos` over its full range, as a user does it: Zoom off, slider moved.
    static void hkSetze(HK& d, HK::Zeile z, int nPos)
    {
        // The box has to be unchecked first: zoomed, the contrast slider ends at 138, and a
        // position such as 150 would be out of its reach. The click goes to the left edge, where
        // the indicator is, since a check box takes no clicks on empty space beside its label.
        if (d.ZoomBox(z)->isChecked())
            QTest::mouseClick(d.ZoomBox(z), Qt::LeftButton, {}, QPoint(4, d.ZoomBox(z)->height() / 2));
        d.GetRegler(z).SetPos(nPos);
        d.ApplyAttribute();
    }
    /// A lossless picture of four colours side by side, each 4 x 4, plus a grey column.
    static QImage hkMuster()
    {
        // Twenty pixels make five columns of four, so x = 0, 4, 8, 12 and 16 each hit another
        // colour. The last column has equal channels and serves the tests as the neutral case.
        QImage bild(20, 4, QImage::Format_RGB32);
        const QColor farben[] = { QColor(200, 40, 30), QColor(20, 180, 60), QColor(30, 60, 220),
            QColor(120, 130, 90), QColor(128, 128, 128) };
        for (int i = 0; i < 5; ++i)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    bild.setPixel(i * 4 + x, y, farben[i].rgb());
        return bild;
    }
};

TEST_F(HellKontrastTest, EveryRowOpensZoomedAroundItsDefaultWithADecimalComma)
{
    auto dlg = hkDialog(neuesBild(u"a.png"_s, hkMuster()));
    ASSERT_TRUE(dlg);
    // Positions are hundredths of the shown value, so 100 reads "1,00"; hue alone is shown as a
    // whole number. The zoomed range reaches a tenth of the full span to either side: contrast
    // runs from 20 to 400, a tenth of 380 is 38, which gives 62 to 138.
    const struct
    {
        HK::Zeile z;
        int nMin, nMax, nPos;
        const char16_t* text;
    } faelle[] = { { HK::KONTRAST, 62, 138, 100, u"1,00" }, { HK::HELLIGKEIT, -20, 20, 0, u"0,00" },
        { HK::SAETTIGUNG, 60, 140, 100, u"1,00" }, { HK::FARBTON, -36, 36, 0, u"0" },
        { HK::GAMMA, 62, 138, 100, u"1,00" } };
    for (const auto& f : faelle) {
        SCOPED_TRACE(int(f.z));
        QSlider* pSlider = dlg->GetRegler(f.z).Slider();
        ASSERT_NE(pSlider, nullptr);
        EXPECT_TRUE(dlg->ZoomBox(f.z)->isChecked());
        EXPECT_EQ(pSlider->minimum(), f.nMin);
        EXPECT_EQ(pSlider->maximum(), f.nMax);
        EXPECT_EQ(pSlider->value(), f.nPos);
        // A page step is 2 while zoomed; the next test finds 10 over the full range.
        EXPECT_EQ(pSlider->pageStep(), 2);
        EXPECT_EQ(dlg->GetRegler(f.z).Edit()->text(), QString::fromUtf16(f.text));
    }
}

TEST_F(HellKontrastTest, TheZoomBoxNarrowsAroundThePositionWithinTheFullRange)
{
    auto dlg = hkDialog(neuesBild(u"a.png"_s, hkMuster()));
    ASSERT_TRUE(dlg);
    QSlider* pKontrast = dlg->GetRegler(HK::KONTRAST).Slider();
    QCheckBox* pZoom = dlg->ZoomBox(HK::KONTRAST);
    // 138 is the upper end of the zoomed range, so the slider takes it while Zoom is still on.
    // Switching Zoom off must then widen the range without moving the position.
    pKontrast->setValue(138);
    QTest::mouseClick(pZoom, Qt::LeftButton, {}, QPoint(4, pZoom->height() / 2));
    EXPECT_FALSE(pZoom->isChecked());
    EXPECT_EQ(pKontrast->minimum(), 20);
    EXPECT_EQ(pKontrast->maximum(), 400);
    EXPECT_EQ(pKontrast->value(), 138);
    EXPECT_EQ(pKontrast->pageStep(), 10);
    EXPECT_EQ(dlg->GetRegler(HK::KONTRAST).Edit()->text(), u"1,38"_s);
    QTest::mouseClick(pZoom, Qt::LeftButton, {}, QPoint(4, pZoom->height() / 2));
    // The new range is centred on the current position, not on the default: 138 - 38 = 100 and 138
    // + 38 = 176.
    EXPECT_EQ(pKontrast->minimum(), 100);
    EXPECT_EQ(pKontrast->maximum(), 176);

    // Brightness near its end: the narrowed range stops at the full range's edge.
    hkSetze(*dlg, HK::HELLIGKEIT, 95);
    QCheckBox* pHZoom = dlg->ZoomBox(HK::HELLIGKEIT);
    QTest::mouseClick(pHZoom, Qt::LeftButton, {}, QPoint(4, pHZoom->height() / 2));
    QSlider* pHelligkeit = dlg->GetRegler(HK::HELLIGKEIT).Slider();
    // Brightness zooms by 20 to either side: 95 - 20 = 75, while 95 + 20 = 115 is cut to 100. The
    // position stays at 95, so it no longer lies in the middle.
    EXPECT_EQ(pHelligkeit->minimum(), 75);
    EXPECT_EQ(pHelligkeit->maximum(), 100);
    EXPECT_EQ(pHelligkeit->value(), 95);
    EXPECT_EQ(dlg->GetRegler(HK::HELLIGKEIT).Edit()->text(), u"0,95"_s);

    // The row's reset button: the default, zoomed again.
    QTest::mouseClick(
        dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_HK_RESET_KONTRAST)), Qt::LeftButton);
    EXPECT_EQ(pKontrast->value(), 100);
    EXPECT_EQ(pKontrast->minimum(), 62);
    EXPECT_TRUE(pZoom->isChecked());
    EXPECT_EQ(pHelligkeit->value(), 95) << "another row's reset leaves this one";
}

TEST_F(HellKontrastTest, TheCopyFollowsTheSettings)
{
    const QImage muster = hkMuster();
    // The three weights add up to 1, so a grey pixel keeps its value when the saturation is taken
    // away. The red column (200, 40, 30) gives 61.7 + 24.4 + 2.5, about 88.6, and all three
    // channels of the copy must come within 1 of it.
    const auto grauAus = [](QRgb p) { return 0.3086 * qRed(p) + 0.6094 * qGreen(p) + 0.082 * qBlue(p); };
    const struct
    {
        const char* name;
        std::vector<std::pair<HK::Zeile, int>> setzen;
        std::function<void(QRgb vorher, QRgb nachher)> pruefe;
    } faelle[] = {
        { "defaults", {},
            [](QRgb v, QRgb n) { EXPECT_EQ(qRgb(qRed(v), qGreen(v), qBlue(v)), n | 0xFF000000u); } },
        { "brightness 1.00 at contrast 1.00", { { HK::HELLIGKEIT, 100 } },
            [](QRgb, QRgb n) { EXPECT_EQ(n, 0xFFFFFFFFu); } },
        { "saturation 0.00", { { HK::SAETTIGUNG, 0 } },
            [&](QRgb v, QRgb n) {
                const double g = grauAus(v);
                EXPECT_NEAR(qRed(n), g, 1.0);
                EXPECT_NEAR(qGreen(n), g, 1.0);
                EXPECT_NEAR(qBlue(n), g, 1.0);
            } },
        { "hue +90", { { HK::FARBTON, 90 } },
            [](QRgb v, QRgb n) {
                // Turning the hue leaves the grey axis in place, so a pixel with equal channels
                // has to keep its value. This condition picks the grey column, where 128 may move
                // by 1 through rounding.
                if (qRed(v) == qGreen(v) && qGreen(v) == qBlue(v)) {
                    EXPECT_NEAR(qRed(n), qRed(v), 1);
                    EXPECT_NEAR(qGreen(n), qRed(v), 1);
                    EXPECT_NEAR(qBlue(n), qRed(v), 1);
                }
            } },
        { "hue -90", { { HK::FARBTON, -90 } },
            [](QRgb v, QRgb n) {
                if (qRed(v) == qGreen(v) && qGreen(v) == qBlue(v)) {
                    EXPECT_NEAR(qRed(n), qRed(v), 1);
                    EXPECT_NEAR(qGreen(n), qRed(v), 1);
                    EXPECT_NEAR(qBlue(n), qRed(v), 1);
                }
            } },
    };
    CBild* pBild = neuesBild(u"a.png"_s, muster);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each case gets a fresh dialog on the same picture, so no setting of the case before
        // carries over. The first case depends on this, as it sets nothing and expects the source
        // colours back.
        auto dlg = hkDialog(pBild);
        ASSERT_TRUE(dlg);
        for (const auto& [z, nPos] : f.setzen)
            hkSetze(*dlg, z, nPos);
        const GdiBitmap* pKopie = dlg->GetBitmapKopie();
        ASSERT_NE(pKopie, nullptr);
        ASSERT_EQ(pKopie->image.size(), muster.size());
        // One sample from each colour column is enough, since the columns are flat and the
        // settings work pixel by pixel.
        for (int x = 0; x < muster.width(); x += 4)
            f.pruefe(muster.pixel(x, 1), pKopie->image.pixel(x, 1));
        dlg->reject();
    }
}

TEST_F(HellKontrastTest, SharpeningNormalIsTheFilterFollowedByTheAttributesBitForBit)
{
    // Sharpening changes nothing on a flat picture, so this one is full of jumps: red falls from
    // 222 at x = 6 to 3 at x = 7 in the top row, and blue switches between 0 and 255 every eight
    // pixels.
    QImage muster(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            muster.setPixel(
                x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 23) % 256, ((x / 8 + y / 8) % 2) * 255));
    auto dlg = hkDialog(neuesBild(u"s.png"_s, muster));
    ASSERT_TRUE(dlg);
    hkSetze(*dlg, HK::KONTRAST, 120);
    QTest::mouseClick(dlg->findChild<QRadioButton*>(u"ctl_%1"_s.arg(Res::IDC_HK_SCHARF_NORMAL)),
        Qt::LeftButton, {}, QPoint(4, 8));
    EXPECT_EQ(dlg->Schaerfe(), 2);
    const GdiBitmap* pKopie = dlg->GetBitmapKopie();
    ASSERT_NE(pKopie, nullptr);
    // The expected picture comes from a filter instance of the test's own, run on the source
    // first, with the attributes applied afterwards. The order counts because the attributes clip:
    // contrast applied first would cut off values the filter still needs.
    QGaussFilter filter;
    const QImage scharf
        = filter.UnsharpMask(muster.convertToFormat(QImage::Format_ARGB32), 1.0f, 1.0f, nullptr, 7);
    ASSERT_FALSE(scharf.isNull());
    // The arguments are the five rows in their order, as shown values and not as positions:
    // contrast 120 becomes 1.2, the others stand at their defaults.
    const QImage erwartet = HK::BaueAttribute(1.2f, 0.0f, 1.0f, 0.0f, 1.0f).Apply(scharf);
    // QImage counts pictures of different formats as unequal, so both sides are brought to ARGB32
    // before they are compared.
    EXPECT_EQ(pKopie->image.convertToFormat(QImage::Format_ARGB32), erwartet);
    EXPECT_NE(pKopie->image.convertToFormat(QImage::Format_ARGB32),
        HK::BaueAttribute(1.2f, 0.0f, 1.0f, 0.0f, 1.0f).Apply(muster))
        << "the copy is sharpened";

    // The preview: the same two steps on the fitted picture; the sharpened preview is kept
    // while only the sliders move.
    const QImage vorschau = dlg->VorschauBild();
    ASSERT_FALSE(vorschau.isNull());
    QGaussFilter filter2;
    EXPECT_EQ(dlg->VorschauGezeichnet(),
        dlg->Attribute().Apply(filter2.UnsharpMask(vorschau, 1.0f, 1.0f, nullptr, 7)));
    // Gamma joins the contrast of 1.2 set earlier. The expected value again starts from the
    // unsharpened preview, so a kept sharpened picture that had already taken on attributes would
    // show up as a difference.
    hkSetze(*dlg, HK::GAMMA, 150);
    EXPECT_EQ(dlg->VorschauGezeichnet(),
        dlg->Attribute().Apply(filter2.UnsharpMask(vorschau, 1.0f, 1.0f, nullptr, 7)));
}

TEST_F(HellKontrastTest, TheCopyHasTheLoadedPicturesSizeNotTheStoredOne)
{
    CBild* pBild = neuesBild(u"a.png"_s, hkMuster());
    // The record now claims 200 x 100 while the loaded pixels are 20 x 4; the copy has to follow
    // the pixels.
    pBild->SetBildSize(200, 100); // stale
    auto dlg = hkDialog(pBild);
    ASSERT_TRUE(dlg);
    const GdiBitmap* pKopie = dlg->GetBitmapKopie();
    ASSERT_NE(pKopie, nullptr);
    EXPECT_EQ(pKopie->image.size(), QSize(20, 4));
}

TEST_F(HellKontrastTest, ThePreviewFillsTheRoomAboveTheSettingsOrIsLeftOutWhenThereIsNone)
{
    // QRect takes inclusive corners here. The right edge mirrors the left margin: 900 - 1 - 12 =
    // 887. The bottom lies 11 above the group: 400 - 11 = 389. A group at 23 leaves exactly one
    // row, 12 to 12, and one at 22 leaves none. A width of 24 puts the right edge at 11, left of
    // the start.
    const struct
    {
        QPoint linksOben;
        int nGruppeOben, nBreite;
        QRect erwartet;
    } faelle[] = {
        { QPoint(12, 12), 400, 900, QRect(QPoint(12, 12), QPoint(887, 389)) },
        { QPoint(12, 12), 23, 900, QRect(QPoint(12, 12), QPoint(887, 12)) },
        { QPoint(12, 12), 22, 900, QRect() },
        { QPoint(12, 12), 5, 900, QRect() }, // the bottom would lie above the top
        { QPoint(12, 12), 400, 24, QRect() },
    };
    for (const auto& f : faelle) {
        const QRect r = HK::VorschauRechteck(f.linksOben, f.nGruppeOben, f.nBreite);
        // The default QRect stands for "no room". The result is only asked to be empty, because
        // any rectangle with its corners crossed serves as well.
        if (f.erwartet.isNull())
            EXPECT_TRUE(r.isEmpty()) << f.nGruppeOben << " " << f.nBreite;
        else
            EXPECT_EQ(r, f.erwartet);
    }
}

TEST_F(HellKontrastTest, ThePreviewIsDrawnUnscaledInABlackFrameAndFollowsASliderAtOnce)
{
    QImage bild(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            bild.setPixel(x, y, qRgb(x * 255 / 639, 90, y * 255 / 479));
    auto dlg = hkDialog(neuesBild(u"p.png"_s, bild));
    ASSERT_TRUE(dlg);
    const QRect r = dlg->VorschauRect();
    ASSERT_FALSE(r.isEmpty());
    const QImage vorschau = dlg->VorschauBild();
    ASSERT_FALSE(vorschau.isNull());
    // Fitting makes one side fill the room, and the other follows from the shape of the picture.
    // The ratio below may be off by 0.02, since sides are whole pixels.
    EXPECT_TRUE(vorschau.width() == r.width() || vorschau.height() == r.height());
    EXPECT_NEAR(double(vorschau.width()) / vorschau.height(), 640.0 / 480.0, 0.02);

    hkSetze(*dlg, HK::SAETTIGUNG, 0);
    QApplication::processEvents();
    const QImage gezeigt = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage erwartet = dlg->VorschauGezeichnet();
    // Both corners and the middle are compared pixel for pixel. A drawing that was shifted would
    // miss them, and a scaled one would miss at least the far corner's place.
    for (const QPoint p : { QPoint(0, 0), QPoint(vorschau.width() / 2, vorschau.height() / 2),
             QPoint(vorschau.width() - 1, vorschau.height() - 1) })
        EXPECT_EQ(gezeigt.pixel(r.topLeft() + p), erwartet.pixel(p) | 0xFF000000u) << p.x() << "," << p.y();
    const QRgb mitte = gezeigt.pixel(r.topLeft() + QPoint(vorschau.width() / 2, vorschau.height() / 2));
    EXPECT_NEAR(qRed(mitte), qBlue(mitte), 1) << "grey";
    // The frame surrounds the whole preview rectangle, even where the fitted picture is narrower.
    // right() is the last column inside, so + 2 is the second one outside.
    EXPECT_EQ(gezeigt.pixel(r.left() - 2, r.top() + 10), 0xFF000000u);
    EXPECT_EQ(gezeigt.pixel(r.right() + 2, r.top() + 10), 0xFF000000u);
    SaveScreenshot(*dlg, u"bb_hellkontrast"_s);
}

TEST_F(HellKontrastTest, ASliderMoveFillsThePreviewAgainButNeverOneStillHeld)
{
    auto dlg = hkDialog(neuesBild(u"p.png"_s, hkMuster()));
    ASSERT_TRUE(dlg);
    dlg->SetSchaerfe(2);
    hkSetze(*dlg, HK::KONTRAST, 150);
    // QImage shares its pixels, so holding this one keeps the dialog's buffer in use. The deep
    // copy below has pixels of its own and would reveal a buffer that was overwritten all the
    // same.
    const QImage erste = dlg->VorschauGezeichnet();
    ASSERT_FALSE(erste.isNull());
    const QImage ersteKopie = erste.copy();
    // The first preview is still held: the next move must leave it as it was.
    hkSetze(*dlg, HK::KONTRAST, 60);
    QImage zweite = dlg->VorschauGezeichnet();
    EXPECT_EQ(erste, ersteKopie);
    EXPECT_NE(zweite, erste);
    QGaussFilter filter;
    const QImage scharf = filter.UnsharpMask(dlg->VorschauBild(), 1.0f, 1.0f, nullptr, 7);
    EXPECT_EQ(zweite, dlg->Attribute().Apply(scharf));
    // Once nobody holds it, a move fills the same pixels with the new values.
    const uchar* pPixel = zweite.constBits();
    // Assigning an empty image drops the test's share of the buffer. pPixel is kept only as an
    // address to compare and is never read through.
    zweite = QImage();
    hkSetze(*dlg, HK::HELLIGKEIT, 20);
    const QImage dritte = dlg->VorschauGezeichnet();
    // The contrast of 60 is still set and the brightness of 0.20 comes on top. The sharpened
    // picture from before still fits, as no slider influences it.
    EXPECT_EQ(dritte, dlg->Attribute().Apply(scharf));
    EXPECT_EQ(dritte.constBits(), pPixel);
}

TEST_F(HellKontrastTest, ANewPictureGetsAPreviewAndAnOpenPictureWindowItsCopy)
{
    CBild* pErstes = neuesBild(u"a.png"_s, einfarbig(40, 30, QColor(100, 50, 20)));
    neuesBild(u"b.png"_s, einfarbig(60, 20, QColor(20, 60, 100)));
    bool bOffen = false;
    QList<QImage> gezeigt;
    // The callbacks capture local variables by reference, so these are declared before the dialog
    // and outlive it. bOffen can thus be switched in the middle of the test. A preview without a
    // bitmap is recorded as a null image and fails the size check.
    ImagingDienste dienste;
    dienste.bildfensterOffen = [&] { return bOffen; };
    dienste.bildfensterZeigen = [&](CBild& vorschau, QWidget*) {
        gezeigt.append(vorschau.GetBitmap() ? vorschau.GetBitmap()->image : QImage());
    };
    HellKontrastPruefling dlg(&m_liste, dienste);
    dlg.SetBild(pErstes);
    ASSERT_TRUE(dlg.Starten());
    dlg.show();
    hkSetze(dlg, HK::HELLIGKEIT, 50);
    const QSize ersteVorschau = dlg.VorschauBild().size();

    dlg.GoToBild(1);
    EXPECT_TRUE(gezeigt.isEmpty()) << "no picture window open";
    EXPECT_NE(dlg.VorschauBild().size(), ersteVorschau) << "the preview follows the new picture's shape";
    // The second picture is 60 x 20, so its preview must be three times as wide as high, whereas
    // the first was 4 to 3.
    EXPECT_NEAR(double(dlg.VorschauBild().width()) / dlg.VorschauBild().height(), 3.0, 0.05);

    bOffen = true;
    dlg.GoToBild(-1);
    // Exactly one picture arrived: the step made with the window closed sent none, not even
    // belatedly.
    ASSERT_EQ(gezeigt.size(), 1);
    ASSERT_EQ(gezeigt[0].size(), QSize(40, 30));
    // The copy with brightness +0,50: 100 + 127.5, 50 + 127.5, 20 + 127.5.
    const QColor c(gezeigt[0].pixel(20, 15));
    // The brightness was set before both steps, so it must survive a change of picture. 227.5 may
    // round either way, hence the tolerance of 1.
    EXPECT_NEAR(c.red(), 228, 1);
    EXPECT_NEAR(c.green(), 178, 1);
    EXPECT_NEAR(c.blue(), 148, 1);
    dlg.reject();
}

} // namespace
