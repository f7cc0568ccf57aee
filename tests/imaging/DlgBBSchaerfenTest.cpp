// The sharpening dialog: a radius or depth of 0 gives the unchanged picture at once; otherwise the
// copy is the filter's own result, byte for byte (the slider's largest radius and its smallest ones
// too), the bar counts the filter's nine steps, Esc after the first step stops it with message 450
// and an empty copy pane, and a slider moved without "Ausführen" leaves the copy alone.

#include "imaging/DlgBBSchaerfen.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/GaussFilter.h"
#include "imaging/ImagingIds.h"
#include "imaging/MyBBBild.h"
#include "resources/StringTable.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

using namespace Qt::StringLiterals;

namespace {

class SchaerfenPruefling : public CDlgBBSchaerfen
{
public:
    using CDlgBBSchaerfen::CDlgBBSchaerfen;
    bool Starten()
    {
        OnInitDialog();
        return !m_bAbbruch;
    }
};

class DlgBBSchaerfenTest : public BildbearbeitungFixture
{
protected:
    std::unique_ptr<SchaerfenPruefling> schaerfen(CBild* pBild)
    {
        auto dlg = std::make_unique<SchaerfenPruefling>(&m_liste, ImagingDienste {});
        dlg->SetBild(pBild);
        if (!dlg->Starten())
            return nullptr;
        dlg->show();
        return dlg;
    }
    /// Soft edges and fine detail: a blurred checkerboard under a colour ramp.
    static QImage weich(int w, int h)
    {
        QImage bild(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int feld = ((x / 12) + (y / 12)) % 2 ? 170 : 70;
                bild.setPixel(x, y, qRgb(feld, (feld + x) % 256, (y * 255) / (h - 1)));
            }
        return bild.scaled(w / 2, h / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    static QImage kopie(const CDlgBBSchaerfen& dlg)
    {
        const GdiBitmap* p = dlg.GetBitmapKopie();
        return p ? p->image : QImage();
    }
    static void ausfuehren(CDlgBBSchaerfen& dlg)
    {
        auto* p = dlg.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_AUSFUEHREN));
        ASSERT_NE(p, nullptr);
        QTest::mouseClick(p, Qt::LeftButton);
    }
    /// Every pixel of `a` and `b` alike as ARGB32 (the same size).
    static bool gleichePixel(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return false;
        const QImage x = a.convertToFormat(QImage::Format_ARGB32);
        const QImage y = b.convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < x.height(); ++row)
            if (std::memcmp(x.constScanLine(row), y.constScanLine(row), size_t(x.width()) * 4) != 0)
                return false;
        return true;
    }
};

TEST_F(DlgBBSchaerfenTest, OpeningShowsBothPairsAtZeroInHundredthsAndTheUnchangedPicture)
{
    const QImage quelle = weich(160, 120);
    CBild* pBild = neuesBild(u"weich.png"_s, quelle);
    auto dlg = schaerfen(pBild);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->IDD(), Res::IDD_BB_SCHAERFEN);
    for (CRegler* p : { &dlg->Radius(), &dlg->Tiefe() }) {
        ASSERT_NE(p->Slider(), nullptr);
        EXPECT_EQ(p->Slider()->minimum(), 0);
        EXPECT_EQ(p->Slider()->maximum(), 400);
        EXPECT_EQ(p->Slider()->tickInterval(), 100);
        EXPECT_EQ(p->Slider()->pageStep(), 25);
        EXPECT_EQ(p->Edit()->text(), u"0,00"_s);
    }
    EXPECT_EQ(dlg->Fortschritt()->maximum(), 9);
    EXPECT_TRUE(gleichePixel(kopie(*dlg), quelle)) << "no sharpening at 0";
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

TEST_F(DlgBBSchaerfenTest, TheCopyIsTheFiltersOwnResultOrTheSourceWhereNothingSharpens)
{
    const QImage quelle = weich(200, 150);
    CBild* pBild = neuesBild(u"weich.png"_s, quelle);
    auto dlg = schaerfen(pBild);
    ASSERT_TRUE(dlg);
    const QImage geladen = pBild->GetBitmap()->image;
    // The filter calls back 10 times (3 channels in each pass, 4 while combining), 12 with its
    // single weight, which copies all four channels in each pass; the bar stops at its end, 9.
    enum Erwartet { Quelle, Filter, Direkt, GleichQuelle };
    const struct
    {
        int nRadius, nTiefe;
        Erwartet erwartet;
        int nSchritte;
    } faelle[] = {
        { 0, 0, Quelle, 0 }, { 0, 100, Quelle, 0 }, { 250, 0, Quelle, 0 },
        { 400, 100, Filter, 10 }, // the slider's largest radius stays within the kernel's limit
        { 100, 250, Filter, 10 }, { 5, 100, GleichQuelle, 12 }, // below 0.1: the single weight
        { 1, 400, GleichQuelle, 12 },
        { 12, 400, GleichQuelle, 12 }, // a centre weight beyond 32 bits counts as the single weight
        { 15, 400, GleichQuelle, 12 },
        { 17, 400, Direkt, 10 }, // sums beyond 32 bits: still the filter's own bytes
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << "radius " << f.nRadius << ", depth " << f.nTiefe);
        dlg->Radius().SetPos(f.nRadius);
        dlg->Tiefe().SetPos(f.nTiefe);
        ausfuehren(*dlg);
        const QImage ergebnis = kopie(*dlg);
        ASSERT_FALSE(ergebnis.isNull());
        EXPECT_EQ(dlg->Schritte(), f.nSchritte);
        EXPECT_EQ(dlg->Fortschritt()->value(), std::min(f.nSchritte, 9));
        if (f.erwartet == Quelle) {
            EXPECT_TRUE(gleichePixel(ergebnis, quelle));
            continue;
        }
        QGaussFilter filter;
        const QImage direkt
            = filter.UnsharpMask(geladen, float(f.nRadius) / 100.0f, float(f.nTiefe) / 100.0f, nullptr, 7);
        ASSERT_FALSE(direkt.isNull());
        EXPECT_EQ(ergebnis.format(), direkt.format());
        EXPECT_TRUE(gleichePixel(ergebnis, direkt));
        if (f.erwartet == GleichQuelle) {
            EXPECT_TRUE(gleichePixel(ergebnis, quelle));
        } else if (f.erwartet == Filter) {
            EXPECT_FALSE(gleichePixel(ergebnis, quelle)) << "sharpening changes the picture";
        }
        // The copy pane shows it.
        ASSERT_NE(dlg->KopieCtrl()->GetBild(), nullptr);
        EXPECT_EQ(dlg->KopieCtrl()->GetBild()->cacheKey(), ergebnis.cacheKey());
    }
    EXPECT_TRUE(m_feedback.shown.isEmpty());
    SaveScreenshot(*dlg, u"bb_schaerfen"_s);
}

TEST_F(DlgBBSchaerfenTest, EscAfterTheFirstStepStopsWithMessage450AndAnEmptyCopyPane)
{
    CBild* pBild = neuesBild(u"weich.png"_s, weich(400, 300));
    auto dlg = schaerfen(pBild);
    ASSERT_TRUE(dlg);
    ASSERT_FALSE(kopie(*dlg).isNull());
    // Esc reaches the dialog once the bar shows the first step.
    QObject::connect(dlg->Fortschritt(), &QProgressBar::valueChanged, dlg.get(), [&](int n) {
        if (n == 1)
            QCoreApplication::postEvent(
                dlg.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    dlg->Radius().SetPos(300);
    dlg->Tiefe().SetPos(100);
    ausfuehren(*dlg);
    EXPECT_EQ(dlg->Schritte(), 1) << "stopped at the step Esc came in";
    EXPECT_EQ(dlg->GetBitmapKopie(), nullptr);
    EXPECT_EQ(dlg->KopieCtrl()->GetBild(), nullptr);
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_FEHLER);
    EXPECT_EQ(m_feedback.shown[0].second, StringTable::load(Res::IDS_BILDKOPIE_NICHT_GEBILDET));
    EXPECT_TRUE(dlg->isVisible()) << "Esc stops the work, not the dialog";
    EXPECT_EQ(dlg->result(), 0);
}

TEST_F(DlgBBSchaerfenTest, ASliderMovedAloneChangesNothingUntilAusfuehren)
{
    const QImage quelle = weich(160, 120);
    CBild* pBild = neuesBild(u"weich.png"_s, quelle);
    auto dlg = schaerfen(pBild);
    ASSERT_TRUE(dlg);
    const qint64 nVorher = kopie(*dlg).cacheKey();
    // The user drags the radius and types a depth.
    dlg->Radius().Slider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    dlg->Radius().Slider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    for (int i = 0; i < 6; ++i)
        dlg->Tiefe().Slider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QApplication::processEvents();
    EXPECT_EQ(dlg->Radius().Edit()->text(), u"0,50"_s);
    EXPECT_EQ(dlg->Tiefe().GetPos(), 150);
    EXPECT_EQ(kopie(*dlg).cacheKey(), nVorher);
    EXPECT_EQ(dlg->Schritte(), 0);
    ausfuehren(*dlg);
    EXPECT_EQ(dlg->Schritte(), 10);
    EXPECT_FALSE(gleichePixel(kopie(*dlg), quelle));
    // "Rücksetzen" puts both at 0 and the copy back to the picture.
    QTest::mouseClick(dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_RUECKSETZEN)), Qt::LeftButton);
    EXPECT_EQ(dlg->Radius().GetPos(), 0);
    EXPECT_EQ(dlg->Tiefe().GetPos(), 0);
    EXPECT_TRUE(gleichePixel(kopie(*dlg), quelle));
}

TEST_F(DlgBBSchaerfenTest, GoingToTheNextPictureSharpensItWithTheSameValues)
{
    neuesBild(u"eins.png"_s, weich(160, 120));
    const QImage zwei = weich(120, 160);
    CBild* pZwei = neuesBild(u"zwei.png"_s, zwei);
    auto dlg = schaerfen(m_liste[0]);
    ASSERT_TRUE(dlg);
    dlg->Radius().SetPos(150);
    dlg->Tiefe().SetPos(100);
    ausfuehren(*dlg);
    QTest::mouseClick(dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_NAECHSTES)), Qt::LeftButton);
    ASSERT_EQ(dlg->GetBild(), pZwei);
    QGaussFilter filter;
    const QImage direkt = filter.UnsharpMask(pZwei->GetBitmap()->image, 1.5f, 1.0f, nullptr, 7);
    EXPECT_TRUE(gleichePixel(kopie(*dlg), direkt));
    EXPECT_EQ(dlg->KopieCtrl()->GetBild()->cacheKey(), kopie(*dlg).cacheKey());
}

} // namespace
