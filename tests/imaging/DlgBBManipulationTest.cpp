// The dialog "Bildhelligkeit" offscreen on pictures the tests write: the pixel pass on single-pixel
// rows against values worked out by hand, contrast and gamma, the histograms (counts, flags, what
// is drawn), the threshold statics, a refused brightness value, and the copy's size.

#include "imaging/DlgBBManipulation.h"
#include "imaging/ImagingIds.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Opens the dialog's protected parts to the tests. OhneKopie() names the base class in its call,
// so the base version of BerechneKopie() runs even if the dialog overrides it. That qualification
// must stay, because the histogram test needs the state the base version leaves behind.
class ManipulationPruefling : public CDlgBBManipulation
{
public:
    using CDlgBBManipulation::CDlgBBManipulation;
    // Calls the initialisation directly instead of running the dialog modally, so the test keeps
    // control and no event loop blocks it. False means that the initialisation set the abort flag.
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
    /// The copy gone, as before the first computation.
    void OhneKopie() { CBasisBildbearbeitung::BerechneKopie(); }
};

using BM = CDlgBBManipulation;

class ManipulationTest : public BildbearbeitungFixture
{
protected:
    // Gives a dialog that is initialised and shown, or null if the start was aborted, so callers
    // assert the pointer before using it. The picture has to be set before Starten(), since the
    // initialisation already works with it. The dialog gets the address of the fixture's m_liste
    // and must not outlive the fixture.
    std::unique_ptr<ManipulationPruefling> bmDialog(CBild* pBild)
    {
        auto dlg = std::make_unique<ManipulationPruefling>(&m_liste, ImagingDienste {});
        dlg->SetBild(pBild);
        if (!dlg->Starten())
            return nullptr;
        dlg->show();
        return dlg;
    }
    /// A picture one pixel wide: one row per colour.
    static QImage bmSpalte(const QList<QRgb>& farben)
    {
        // The height is the number of colours and row y holds farben[y], so a test can compare
        // results with its list by index.
        QImage bild(1, int(farben.size()), QImage::Format_RGB32);
        for (int y = 0; y < farben.size(); ++y)
            bild.setPixel(0, y, farben[y]);
        return bild;
    }
    // Counts the dark blue pixels in r, which is how the tests recognise histogram bars in a
    // grabbed dialog. QRect's right() and bottom() are the last column and row inside the
    // rectangle, hence the <= in both loops. The rectangle has to lie within the picture and use
    // its pixel coordinates.
    static int bmNavyPixel(const QImage& bild, const QRect& r)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = bild.pixel(x, y);
                // The whole && chain is evaluated before the addition, so each pixel adds 0 or 1.
                // The limits leave room for slightly different blues instead of demanding one
                // exact colour.
                n += qBlue(p) > 90 && qRed(p) < 60 && qGreen(p) < 60;
            }
        return n;
    }
};

// Each case goes the whole way through fields, threshold controls and button to the dialog's copy.
// The colours sit on the edges that matter: 75 and 76 on either side of the shadow limit, a colour
// in neither range with brightness 101, and a light one with 191. The overall cases also show the
// clamping: 250 + 100 ends at 255 and 76 - 100 at 0.
TEST_F(ManipulationTest, ThePixelPassChangesShadowsHighlightsAndTheWholePictureAsWorkedOutByHand)
{
    const QRgb schwarz = qRgb(0, 0, 0), weiss = qRgb(255, 255, 255), grau76 = qRgb(76, 76, 76),
               grau75 = qRgb(75, 75, 75), farbe = qRgb(10, 120, 250), hell = qRgb(200, 190, 180);
    // The order is binding: every list of expected colours below is compared row by row with this
    // one.
    const QList<QRgb> zeilen = { schwarz, weiss, grau76, grau75, farbe, hell };
    const struct
    {
        const char* name;
        int nGesamt, nSchatten, nLichter, nSchwelleS, nSchwelleL;
        QList<QRgb> erwartet;
    } faelle[] = {
        { "start values", 0, 0, 0, 30, 70, zeilen },
        { "overall +100", 100, 0, 0, 30, 70,
            { qRgb(100, 100, 100), weiss, qRgb(176, 176, 176), qRgb(175, 175, 175), qRgb(110, 220, 255),
                qRgb(255, 255, 255) } },
        { "overall -100", -100, 0, 0, 30, 70,
            { schwarz, qRgb(155, 155, 155), schwarz, schwarz, qRgb(0, 20, 150), qRgb(100, 90, 80) } },
        // ST = 76: black gets 76 x 100 / 70 = 108; L = 75 gets 1; L >= 76 nothing.
        { "shadows +100 at 30", 0, 100, 0, 30, 70,
            { qRgb(108, 108, 108), weiss, grau76, qRgb(76, 76, 76), farbe, hell } },
        // HT = 178: white gets (255 - 178) x -100 / 70 = -110; L of hell is 191: -18.
        { "highlights -100 at 70", 0, 0, -100, 30, 70,
            { schwarz, qRgb(145, 145, 145), grau76, grau75, farbe, qRgb(182, 172, 162) } },
        // Truncation toward zero: (255 - 178) x -1 / 70 = -1.1 gives -1.
        { "highlights -1 at 70", 0, 0, -1, 30, 70,
            { schwarz, qRgb(254, 254, 254), grau76, grau75, farbe, hell } },
        { "shadow threshold 0", 0, 100, 0, 0, 70, zeilen },
        { "highlight threshold 100", 0, 0, 100, 30, 100, zeilen },
    };
    // All cases share this one picture, while each gets a new dialog. That works only as long as
    // the dialog changes its copy and not the source; otherwise a later case would start from the
    // pixels of an earlier one.
    CBild* pBild = neuesBild(u"spalte.png"_s, bmSpalte(zeilen));
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        auto dlg = bmDialog(pBild);
        ASSERT_TRUE(dlg);
        dlg->HelligkeitsFeld(BM::GESAMT)->setText(QString::number(f.nGesamt));
        dlg->HelligkeitsFeld(BM::SCHATTEN)->setText(QString::number(f.nSchatten));
        dlg->HelligkeitsFeld(BM::LICHTER)->setText(QString::number(f.nLichter));
        dlg->SchwelleSchatten()->setValue(f.nSchwelleS);
        dlg->SchwelleLichter()->setValue(f.nSchwelleL);
        // The widgets are found by object name, "ctl_" followed by the resource number. The click
        // comes after all five values are set, because the copy is computed from what the controls
        // hold at that moment.
        QTest::mouseClick(
            dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_AUSFUEHREN)), Qt::LeftButton);
        const GdiBitmap* pKopie = dlg->GetBitmapKopie();
        ASSERT_NE(pKopie, nullptr);
        ASSERT_EQ(pKopie->image.size(), QSize(1, int(zeilen.size())));
        // QColor built from a QRgb ignores the alpha byte, so only red, green and blue are
        // compared here.
        for (int y = 0; y < zeilen.size(); ++y)
            EXPECT_EQ(QColor(pKopie->image.pixel(0, y)), QColor(f.erwartet[y])) << "row " << y;
        dlg->reject();
    }
    // All the values used lie within the permitted range, limits included, so no case may have
    // raised a message.
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

// Runs the same work with one thread and with four. The height of 517 does not divide by four (4 x
// 129 + 1), so the bands cannot all be equally high and a row lost or done twice at a seam would
// show up as a difference.
TEST_F(ManipulationTest, BandsGiveTheSameBytesWhateverTheThreads)
{
    QImage bild(333, 517, QImage::Format_ARGB32);
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            bild.setPixel(x, y, qRgba((x * 7) % 256, (y * 3) % 256, (x + y) % 256, 200));
    // Overall, shadow and highlight changes are all non-zero, so every part of the pass takes
    // effect in the comparison.
    const BM::Werte w { 12, 60, -40, 35, 65 };
    QImage eins = bild, vier = bild;
    BM::Pixelpass(eins, w, 1);
    BM::Pixelpass(vier, w, 4);
    EXPECT_EQ(eins, vier);
    EXPECT_EQ(qAlpha(eins.pixel(5, 5)), 200) << "alpha stays";
    BM::Histogramm h1, h4;
    ASSERT_TRUE(BM::Zaehle(bild, h1, 1));
    ASSERT_TRUE(BM::Zaehle(bild, h4, 4));
    EXPECT_EQ(h1, h4);
}

// Berechne() has to give byte for byte what Pixelpass() followed by KontrastGamma() gives. Whoever
// changes the rounding or clamping in one of the two ways must change the other as well.
TEST_F(ManipulationTest, TheOnePassCopyHasTheBytesOfThePassFollowedByContrastAndGamma)
{
    QImage bild(211, 157, QImage::Format_ARGB32);
    // A fixed start value gives the same noise on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps at 32 bits by definition. The colours come from the upper three
    // bytes, since the low bits of such a generator repeat after short periods.
    quint32 seed = 17;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            bild.setPixel(
                x, y, qRgba(int(seed >> 24), int(seed >> 16) & 255, int(seed >> 8) & 255, (x * 3) % 256));
        }
    // The cases run from everything neutral, through single and mixed changes, to the ends of the
    // controls. In the last one the thresholds are 100 and 0, so the shadow and highlight ranges
    // overlap and both corrections meet on the same pixels.
    const struct
    {
        BM::Werte w;
        int nKontrast, nGamma;
    } faelle[] = { { {}, 50, 50 }, { { 0, 50, 0, 30, 70 }, 50, 50 }, { { 20, -40, 60, 45, 55 }, 60, 50 },
        { { -10, 0, -100, 30, 70 }, 35, 20 }, { {}, 0, 100 }, { { 100, 100, 100, 100, 0 }, 100, 75 } };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.nKontrast << " " << f.nGamma << " " << f.w.nSchatten);
        QImage zweiSchritte = bild;
        BM::Pixelpass(zweiSchritte, f.w, 1);
        zweiSchritte = BM::KontrastGamma(zweiSchritte, f.nKontrast, f.nGamma, 1);
        // Three threads on one side and a single one on the other, so the comparison covers the
        // division into bands too.
        EXPECT_EQ(BM::Berechne(bild, f.w, f.nKontrast, f.nGamma, 3), zweiSchritte);
        EXPECT_EQ(BM::Berechne(bild.convertToFormat(QImage::Format_RGB32), f.w, f.nKontrast, f.nGamma),
            BM::KontrastGamma(
                [&] {
                    // Pixelpass() works in place and needs a picture of its own to change; the
                    // lambda supplies it within the expression. Going through RGB32 first makes
                    // every pixel opaque.
                    QImage b
                        = bild.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
                    BM::Pixelpass(b, f.w);
                    return b;
                }(),
                f.nKontrast, f.nGamma))
            << "an opaque picture";
    }
}

// Contrast multiplies by position / 50, starting from black and not from middle grey: position 60
// is a factor of 1.2, so 100 becomes 120 and 0 stays 0. At 25 the factor is 0.5 and 255 becomes
// 127.5, expected as 128. At 0 the factor of 0.01 still leaves 255 at about 3.
TEST_F(ManipulationTest, ContrastScalesAndGammaJoinsOnlyAwayFromTheMiddle)
{
    const QImage bild = bmSpalte({ qRgb(100, 50, 200), qRgb(0, 0, 0), qRgb(255, 255, 255) });
    const struct
    {
        int nKontrast, nGamma;
        QList<QRgb> erwartet;
    } faelle[] = {
        { 50, 50, { qRgb(100, 50, 200), qRgb(0, 0, 0), qRgb(255, 255, 255) } },
        { 60, 50, { qRgb(120, 60, 240), qRgb(0, 0, 0), qRgb(255, 255, 255) } },
        { 25, 50, { qRgb(50, 25, 100), qRgb(0, 0, 0), qRgb(128, 128, 128) } },
        { 0, 50, { qRgb(1, 1, 2), qRgb(0, 0, 0), qRgb(3, 3, 3) } }, // k raised to 0.01
    };
    // Red and blue are compared with a tolerance of one step, which leaves the rounding of values
    // such as 127.5 open.
    for (const auto& f : faelle) {
        const QImage ergebnis = BM::KontrastGamma(bild, f.nKontrast, f.nGamma);
        for (int y = 0; y < 3; ++y)
            EXPECT_NEAR(qRed(ergebnis.pixel(0, y)), qRed(f.erwartet[y]), 1) << f.nKontrast << " row " << y;
        for (int y = 0; y < 3; ++y)
            EXPECT_NEAR(qBlue(ergebnis.pixel(0, y)), qBlue(f.erwartet[y]), 1) << f.nKontrast << " row " << y;
    }
    // Gamma 0.5 (position 25) brightens the middle, leaves the ends.
    const QImage gamma
        = BM::KontrastGamma(bmSpalte({ qRgb(64, 64, 64), qRgb(0, 0, 0), qRgb(255, 255, 255) }), 50, 25);
    // 64 / 255 is about 0.251; its square root 0.501 times 255 gives about 128. The ends 0 and 1
    // map to themselves under any positive exponent, so the next two checks are exact.
    EXPECT_NEAR(qRed(gamma.pixel(0, 0)), 128, 1);
    EXPECT_EQ(qRed(gamma.pixel(0, 1)), 0);
    EXPECT_EQ(qRed(gamma.pixel(0, 2)), 255);
}

// The expected sizes fit 256 brightness levels spread over the width less 2, rounded up: 131 gives
// 256 / 129 = 1.98 and so 2, while 258 and anything wider gives 1. Up to a width of 2 nothing is
// left to divide by and the result is 0, which a caller has to treat as "do not draw".
TEST_F(ManipulationTest, TheBucketSizeLeavesNoRoomForADivisionByZero)
{
    const struct
    {
        int nBreite, n;
    } faelle[] = { { -5, 0 }, { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 256 }, { 4, 128 }, { 130, 2 }, { 131, 2 },
        { 258, 1 }, { 259, 1 }, { 600, 1 } };
    for (const auto& f : faelle)
        EXPECT_EQ(BM::Eimergroesse(f.nBreite), f.n) << f.nBreite;
}

// Of the 100 pixels 10 are white, 6 grey, 1 coloured and 83 black. The grey has brightness (30 +
// 59 + 11) x 100 / 100 = 100.
TEST_F(ManipulationTest, TheHistogramsCountBrightnessWithoutBlackAndWhite)
{
    QImage bild(10, 10, QImage::Format_RGB32);
    bild.fill(qRgb(0, 0, 0));
    for (int x = 0; x < 10; ++x)
        bild.setPixel(x, 0, qRgb(255, 255, 255));
    for (int x = 0; x < 6; ++x)
        bild.setPixel(x, 1, qRgb(100, 100, 100));
    bild.setPixel(0, 2, qRgb(200, 100, 0)); // (6000 + 5900) / 100 = 119
    BM::Histogramm h {};
    ASSERT_TRUE(BM::Zaehle(bild, h));
    EXPECT_EQ(h[0], 0);
    EXPECT_EQ(h[255], 0);
    EXPECT_EQ(h[100], 6);
    EXPECT_EQ(h[119], 1);
    // The sum proves that the black and white pixels were left out altogether and not moved into a
    // neighbouring entry: 6 + 1 = 7.
    std::int64_t nSumme = 0;
    for (auto n : h)
        nSumme += n;
    EXPECT_EQ(nSumme, 7);
    // A null picture is reported through the return value, so callers check it before using the
    // counts.
    EXPECT_FALSE(BM::Zaehle(QImage(), h));
}

TEST_F(ManipulationTest, HistogramBeforeAnyCopyShowsOnlyTheSource)
{
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(qRgb(60, 90, 120));
    auto dlg = bmDialog(neuesBild(u"h.png"_s, bild));
    ASSERT_TRUE(dlg);
    // The start has already made a copy; it has to go before the click, or the dialog would count
    // the copy as well.
    dlg->OhneKopie();
    QTest::mouseClick(dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BM_HISTOGRAMM)), Qt::LeftButton);
    EXPECT_TRUE(dlg->HatHistogrammOriginal());
    EXPECT_FALSE(dlg->HatHistogrammKopie());
    // The whole picture has one colour, so all 40 x 30 = 1200 pixels fall into the entry for 8430
    // / 100 = 84.
    EXPECT_EQ(dlg->HistogrammOriginal()[(30 * 60 + 59 * 90 + 11 * 120) / 100], 1200);
    // Lets the events queued by the click run before the dialog is grabbed.
    QApplication::processEvents();
    const QImage gezeigt = dlg->grab().toImage();
    EXPECT_GT(bmNavyPixel(gezeigt, dlg->HistogrammFlaeche()), 0);
}

// Half the pixels are black and half white, and neither is counted, so every entry is 0. Both
// histograms still exist, and the drawing has to manage with a highest count of 0.
TEST_F(ManipulationTest, ABlackAndWhitePictureDrawsNoBars)
{
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(qRgb(0, 0, 0));
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 40; ++x)
            bild.setPixel(x, y, qRgb(255, 255, 255));
    auto dlg = bmDialog(neuesBild(u"sw.png"_s, bild));
    ASSERT_TRUE(dlg);
    QTest::mouseClick(dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BM_HISTOGRAMM)), Qt::LeftButton);
    EXPECT_TRUE(dlg->HatHistogrammOriginal());
    EXPECT_TRUE(dlg->HatHistogrammKopie());
    QApplication::processEvents();
    const QRect r = dlg->HistogrammFlaeche();
    const QImage gezeigt = dlg->grab().toImage();
    // The rectangle is drawn in by one pixel on each side, so that only its interior is judged.
    EXPECT_EQ(bmNavyPixel(gezeigt, r.adjusted(1, 1, -1, -1)), 0);
}

TEST_F(ManipulationTest, TheStaticsNameTheRangesAndARefusedValueComputesNothing)
{
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(qRgb(60, 90, 120));
    auto dlg = bmDialog(neuesBild(u"s.png"_s, bild));
    ASSERT_TRUE(dlg);
    auto* pSchatten = dlg->findChild<QLabel*>(u"ctl_%1"_s.arg(Res::IDC_BM_BEREICH_SCHATTEN));
    auto* pLichter = dlg->findChild<QLabel*>(u"ctl_%1"_s.arg(Res::IDC_BM_BEREICH_LICHTER));
    ASSERT_TRUE(pSchatten && pLichter);
    // The shadow range runs from 0 to its threshold and the highlight range from its threshold to
    // 100. The labels have to follow each change of a threshold without a click on the button.
    EXPECT_EQ(pSchatten->text(), u"0 - 30"_s);
    EXPECT_EQ(pLichter->text(), u"70 - 100"_s);
    EXPECT_EQ(dlg->SchwelleSchatten()->property("ctlAlias").toString(), u"ctl_1398"_s);
    dlg->SchwelleSchatten()->setValue(45);
    dlg->SchwelleLichter()->setValue(80);
    EXPECT_EQ(pSchatten->text(), u"0 - 45"_s);
    EXPECT_EQ(pLichter->text(), u"80 - 100"_s);
    EXPECT_EQ(dlg->GammaRegler().GetPos(), 50);
    EXPECT_EQ(dlg->KontrastRegler().GetPos(), 50);

    // A slider move shows in its field; the copy waits for "Ausführen".
    const QImage vorher = dlg->GetBitmapKopie()->image;
    dlg->HelligkeitsRegler(BM::GESAMT)->setValue(40);
    EXPECT_EQ(dlg->HelligkeitsFeld(BM::GESAMT)->text(), u"40"_s);
    // The QImage kept in vorher shares its pixels with the copy until one of them is written to,
    // so it keeps the old state and the comparison is a real one.
    EXPECT_EQ(dlg->GetBitmapKopie()->image, vorher);

    // 101 is the first value above the limit. The overall value of 40 set by the slider is still
    // waiting and valid, so an unchanged copy also shows that one refused field stops the whole
    // computation, not just its own part.
    dlg->HelligkeitsFeld(BM::LICHTER)->setText(u"101"_s);
    QTest::mouseClick(dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_AUSFUEHREN)), Qt::LeftButton);
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_TRUE(m_feedback.shown[0].second.contains(u"-100"_s)) << qPrintable(m_feedback.shown[0].second);
    EXPECT_EQ(dlg->GetBitmapKopie()->image, vorher) << "nothing computed";
}

// The size recorded for the picture disagrees with the loaded one on purpose: the copy must take
// 320 x 240 from the pixels, not 100 x 50 from the record.
TEST_F(ManipulationTest, TheCopyHasTheLoadedSizeAndTheHistogramsAreDrawn)
{
    QImage bild(320, 240, QImage::Format_RGB32);
    // The divisors are the largest values of x, x + y and y, so each channel runs from 0 to 255
    // and the histogram gets many filled entries.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            bild.setPixel(x, y, qRgb(x * 255 / 319, (x + y) * 255 / 558, y * 255 / 239));
    CBild* pBild = neuesBild(u"v.png"_s, bild);
    pBild->SetBildSize(100, 50); // stale
    auto dlg = bmDialog(pBild);
    ASSERT_TRUE(dlg);
    dlg->HelligkeitsFeld(BM::SCHATTEN)->setText(u"50"_s);
    QTest::mouseClick(dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_AUSFUEHREN)), Qt::LeftButton);
    ASSERT_NE(dlg->GetBitmapKopie(), nullptr);
    EXPECT_EQ(dlg->GetBitmapKopie()->image.size(), QSize(320, 240));
    // QImage's comparison includes the format, so the expected picture needs the copy's ARGB32.
    // Contrast and gamma are still in the middle and add nothing, which is why Pixelpass() alone
    // gives the full result.
    QImage erwartet = bild.convertToFormat(QImage::Format_ARGB32);
    BM::Pixelpass(erwartet, dlg->GetWerte());
    EXPECT_EQ(dlg->GetBitmapKopie()->image, erwartet);
    QTest::mouseClick(dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BM_HISTOGRAMM)), Qt::LeftButton);
    auto* pText = dlg->findChild<QLabel*>(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS_TEXT));
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->text(), u"100%"_s);
    QApplication::processEvents();
    const QImage gezeigt = dlg->grab().toImage();
    EXPECT_GT(bmNavyPixel(gezeigt, dlg->HistogrammFlaeche()), 100);
    SaveScreenshot(*dlg, u"bb_bildhelligkeit"_s);
}

} // namespace
