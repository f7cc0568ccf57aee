// The colour dialog's copy: its defaults change nothing, and each kind of pass (offsets, scales,
// rotations, gamma, threshold, the grey conversion) gives the pixels worked out by hand; the copy
// has the loaded picture's size whatever the record stores; the slider backgrounds as painted.

#include "imaging/ImagingIds.h"
#include "tests/imaging/BildbearbeitungFixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

#include <random>

using namespace Qt::StringLiterals;

namespace {

using R = CDlgBBFarben::Regler;

// Adds a many-coloured source picture to the shared fixture, which supplies the picture list, the
// files and the started dialog.
class DlgBBFarbenTest : public BildbearbeitungFixture
{
protected:
    /// A picture of every kind of colour: random, with fixed seed.
    static QImage bunt(int w, int h)
    {
        // The generator and the plain remainder avoid the library's distributions, whose results
        // may differ between implementations. The order in which the three channel arguments are
        // drawn is up to the compiler, so tests compare with the picture itself and never with
        // fixed values.
        std::mt19937 zufall(4711);
        QImage bild(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bild.setPixel(x, y, qRgb(int(zufall() % 256), int(zufall() % 256), int(zufall() % 256)));
        return bild;
    }
};

// With neutral settings the computation has to be an identity: offsets and rotations 0, scales
// 100, gamma slider 50, which is gamma 1, and the threshold switched off. A random picture would
// show a rounding error of a single step.
TEST_F(DlgBBFarbenTest, TheDefaultsGiveACopyEqualToTheSource)
{
    const QImage quelle = bunt(97, 61);
    CBild* pBild = neuesBild(u"bunt.png"_s, quelle);
    auto dlg = dialog(pBild);
    ASSERT_TRUE(dlg);
    ASSERT_NE(dlg->GetBitmapKopie(), nullptr) << "opening computes the copy";
    const QImage kopie = dlg->GetBitmapKopie()->image;
    ASSERT_EQ(kopie.size(), quelle.size());
    // Sets the alpha byte on both sides before comparing, so a difference in that unused byte does
    // not count.
    int nAnders = 0;
    for (int y = 0; y < quelle.height(); ++y)
        for (int x = 0; x < quelle.width(); ++x)
            nAnders += (kopie.pixel(x, y) | 0xFF000000u) != (quelle.pixel(x, y) | 0xFF000000u);
    EXPECT_EQ(nAnders, 0);
    // The defaults of the table.
    const struct
    {
        R r;
        int nPos, nMin, nMax;
    } vorgaben[] = { { R::ADD_ROT, 0, -100, 100 }, { R::MUL_BLAU, 100, 0, 100 }, { R::ROT_BR, 0, 0, 90 },
        { R::GAMMA, 50, 0, 100 }, { R::SCHWELLE, 50, 0, 100 } };
    // One slider of each kind stands for its group. Offsets run both ways around 0, while a scale
    // starts at its maximum of 100 and so can only weaken a channel.
    for (const auto& v : vorgaben) {
        EXPECT_EQ(dlg->GetRegler(v.r).GetPos(), v.nPos) << v.r;
        EXPECT_EQ(dlg->GetRegler(v.r).Slider()->minimum(), v.nMin) << v.r;
        EXPECT_EQ(dlg->GetRegler(v.r).Slider()->maximum(), v.nMax) << v.r;
    }
}

// Each case starts from a fresh dialog with default settings, changes a few of them, computes and
// checks one pixel. The source has a single colour, so one pixel speaks for the whole picture.
TEST_F(DlgBBFarbenTest, EachPassGivesThePixelsWorkedOutByHand)
{
    struct Fall
    {
        const char* name;
        QRgb quelle;
        // The settings that differ from the defaults, applied in this order.
        std::vector<std::pair<R, int>> regler;
        bool bSchwarzWeiss;
        bool bSchwelle;
        QRgb erwartet;
    };
    // Grey: the weights 51, 100 and 19 add up to 170, so red counts 51 / 170 = 0.3, and 0.3 * 255
    // is 76 after cutting. With a sum of 0 there is nothing to divide by, and the colour stays.
    // Gamma 2: 128 * 128 / 255 is 64. Gamma 0.01 lifts 128 to 253 and 10 to 247 but leaves 0 at 0.
    // The threshold works on each channel alone: 120 falls to 0, 140 rises to 255. Offset 100 is
    // no plain addition of 100, as 10 must reach 255.
    const Fall faelle[] = {
        { "offset red 100 saturates red", qRgb(10, 100, 200), { { R::ADD_ROT, 100 } }, false, false,
            qRgb(255, 100, 200) },
        { "offset blue -100 empties blue", qRgb(10, 100, 200), { { R::ADD_BLAU, -100 } }, false, false,
            qRgb(10, 100, 0) },
        { "scale green 50 halves green", qRgb(10, 100, 200), { { R::MUL_GRUEN, 50 } }, false, false,
            qRgb(10, 50, 200) },
        { "red to green 90 degrees: pure red becomes green", qRgb(255, 0, 0), { { R::ROT_RG, 90 } }, false,
            false, qRgb(0, 255, 0) },
        { "green to blue 90 degrees", qRgb(0, 255, 0), { { R::ROT_GB, 90 } }, false, false, qRgb(0, 0, 255) },
        { "blue to red 90 degrees", qRgb(0, 0, 255), { { R::ROT_BR, 90 } }, false, false, qRgb(255, 0, 0) },
        { "black-and-white 51/100/19: red becomes 76", qRgb(255, 0, 0), {}, true, false, qRgb(76, 76, 76) },
        { "black-and-white ignores offsets and rotations", qRgb(255, 0, 0),
            { { R::ADD_ROT, -100 }, { R::ROT_RG, 90 } }, true, false, qRgb(76, 76, 76) },
        { "black-and-white with all weights 0 keeps the colour", qRgb(200, 30, 60),
            { { R::MUL_ROT, 0 }, { R::MUL_GRUEN, 0 }, { R::MUL_BLAU, 0 } }, true, false, qRgb(200, 30, 60) },
        { "gamma slider 0 is gamma 0.01", qRgb(128, 10, 0), { { R::GAMMA, 0 } }, false, false,
            qRgb(253, 247, 0) },
        { "gamma slider 100 is gamma 2", qRgb(128, 255, 0), { { R::GAMMA, 100 } }, false, false,
            qRgb(64, 255, 0) },
        { "threshold 50 splits at half", qRgb(120, 140, 255), {}, false, true, qRgb(0, 255, 255) },
        { "threshold off leaves the slider unused", qRgb(120, 140, 255), { { R::SCHWELLE, 90 } }, false,
            false, qRgb(120, 140, 255) },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The list then holds just this case's picture. The previous dialog, which was local to
        // the loop body, is already gone and no longer refers to the deleted one.
        m_liste.DeleteAll();
        CBild* pBild = neuesBild(u"f.png"_s, einfarbig(40, 30, QColor(f.quelle)));
        auto dlg = dialog(pBild);
        ASSERT_TRUE(dlg);
        // Comes before the sliders because ticking this box sets the three weights to 51, 100 and
        // 19. The case with weights of 0 would otherwise be overwritten.
        if (f.bSchwarzWeiss)
            QTest::mouseClick(dlg->SchwarzWeissBox(), Qt::LeftButton);
        if (f.bSchwelle)
            dlg->SchwellwertBox()->setChecked(true);
        for (const auto& [r, nPos] : f.regler)
            dlg->GetRegler(r).SetPos(nPos);
        // Moving the sliders is not enough: the copy is computed when this button is clicked.
        QTest::mouseClick(
            dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_AUSFUEHREN)), Qt::LeftButton);
        ASSERT_NE(dlg->GetBitmapKopie(), nullptr);
        const QImage kopie = dlg->GetBitmapKopie()->image;
        ASSERT_EQ(kopie.size(), QSize(40, 30));
        EXPECT_EQ(QColor(kopie.pixel(20, 15)), QColor(f.erwartet)) << qPrintable(
            QColor(kopie.pixel(20, 15)).name()) << " statt " << qPrintable(QColor(f.erwartet).name());
        // Checked separately because the QColor comparison above ignores alpha.
        EXPECT_EQ(qAlpha(kopie.pixel(20, 15)), 255);
        // The pane shows the new copy.
        EXPECT_EQ(QColor(dlg->KopieCtrl()->GetBild()->pixel(3, 3)), QColor(f.erwartet));
    }
    // The lower end is 0.01 and not 0, since any value to the power of 0 is 1 and the picture
    // would lose its content. The middle must be exactly 1 for the defaults to leave the picture
    // unchanged.
    EXPECT_EQ(CDlgBBFarben::Gamma(0), 0.01f);
    EXPECT_EQ(CDlgBBFarben::Gamma(50), 1.0f);
}

// Follows the box through ticking, unticking, computing and resetting. Ticking touches the
// controls alone; the picture changes with the run button or with the reset, which computes by
// itself.
TEST_F(DlgBBFarbenTest, BlackAndWhiteSetsTheWeightsAndLocksOffsetsAndRotationsUntilReset)
{
    CBild* pBild = neuesBild(u"f.png"_s, einfarbig(40, 30, Qt::red));
    auto dlg = dialog(pBild);
    ASSERT_TRUE(dlg);
    // A value away from the default, so that the reset at the end has an offset to bring back to
    // 0.
    dlg->GetRegler(R::ADD_GRUEN).SetPos(40);
    QTest::mouseClick(dlg->SchwarzWeissBox(), Qt::LeftButton);
    EXPECT_EQ(dlg->GetRegler(R::MUL_ROT).GetPos(), 51);
    EXPECT_EQ(dlg->GetRegler(R::MUL_GRUEN).GetPos(), 100);
    EXPECT_EQ(dlg->GetRegler(R::MUL_BLAU).GetPos(), 19);
    // The three offsets and three rotations, each with its slider and its edit field:
    // black-and-white does not use them.
    for (R r : { R::ADD_ROT, R::ADD_GRUEN, R::ADD_BLAU, R::ROT_RG, R::ROT_GB, R::ROT_BR }) {
        EXPECT_FALSE(dlg->GetRegler(r).Slider()->isEnabled()) << r;
        EXPECT_FALSE(dlg->GetRegler(r).Edit()->isEnabled()) << r;
    }
    EXPECT_EQ(QColor(dlg->GetBitmapKopie()->image.pixel(0, 0)), QColor(Qt::red))
        << "the copy waits for Ausführen";
    // The second click unticks the box. The weights go back to 100, not to what they were before
    // the first click.
    QTest::mouseClick(dlg->SchwarzWeissBox(), Qt::LeftButton);
    EXPECT_EQ(dlg->GetRegler(R::MUL_ROT).GetPos(), 100);
    EXPECT_EQ(dlg->GetRegler(R::MUL_BLAU).GetPos(), 100);
    EXPECT_TRUE(dlg->GetRegler(R::ROT_RG).Slider()->isEnabled());

    // "Rücksetzen" brings back every default and the copy of the defaults.
    QTest::mouseClick(dlg->SchwarzWeissBox(), Qt::LeftButton);
    // Now the grey copy is made. Pure red gives 76 in each channel, a result that must be there
    // before the reset so that the return to red means something.
    QTest::mouseClick(dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_AUSFUEHREN)), Qt::LeftButton);
    EXPECT_EQ(QColor(dlg->GetBitmapKopie()->image.pixel(0, 0)), QColor(76, 76, 76));
    // No click on the run button follows, so the red pixel below proves that the reset also
    // computes a new copy.
    QTest::mouseClick(dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_RUECKSETZEN)), Qt::LeftButton);
    EXPECT_FALSE(dlg->SchwarzWeissBox()->isChecked());
    EXPECT_EQ(dlg->GetRegler(R::ADD_GRUEN).GetPos(), 0);
    EXPECT_EQ(dlg->GetRegler(R::MUL_ROT).GetPos(), 100);
    EXPECT_EQ(QColor(dlg->GetBitmapKopie()->image.pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(dlg->KopieCtrl()->GetBild()->pixel(0, 0)), QColor(Qt::red)) << "the pane shows it";
    auto* pBalken = dlg->findChild<QProgressBar*>(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS));
    ASSERT_NE(pBalken, nullptr);
    // The bar is back at 0 after a run, whereas the colour-reduction dialog leaves its bar at 100.
    EXPECT_EQ(pBalken->value(), 0);
}

// The size stored with a picture may be out of date or absent. The three cases keep the same file
// of 120 by 90 and change just the stored size, which must not influence the copy.
TEST_F(DlgBBFarbenTest, TheCopyHasTheLoadedPicturesSizeNotTheStoredOne)
{
    struct Fall
    {
        const char* name;
        // Handed to bildMitDatei as the record's size and deliberately different from the size in
        // the file.
        QSize gespeichert;
    };
    for (const Fall& f : { Fall { "stored smaller", QSize(50, 50) },
             Fall { "stored larger", QSize(400, 300) }, Fall { "nothing stored", QSize(0, 0) } }) {
        SCOPED_TRACE(f.name);
        m_liste.DeleteAll();
        const QString pfad = m_tmp.filePath(u"g.png"_s);
        ASSERT_TRUE(bunt(120, 90).save(pfad));
        CBild* pBild = bildMitDatei(pfad, f.gespeichert);
        auto dlg = dialog(pBild);
        ASSERT_TRUE(dlg);
        ASSERT_NE(dlg->GetBitmapKopie(), nullptr);
        EXPECT_EQ(dlg->GetBitmapKopie()->image.size(), QSize(120, 90));
        // The bottom right pixel would lie outside a copy cut to 50 by 50, and would be wrong if
        // the picture had been scaled to the stored size. It is compared with the file read
        // afresh.
        EXPECT_EQ(dlg->GetBitmapKopie()->image.pixel(119, 89) | 0xFF000000u, QImage(pfad).pixel(119, 89));
    }
}

// The copy of the picture left behind goes with it: nothing of it can be imported or exported as
// the next picture's copy; "Ausführen" makes the copy of the picture now shown.
TEST_F(DlgBBFarbenTest, NavigatingDropsTheCopyOfThePictureLeftBehind)
{
    CBild* pErstes = neuesBild(u"erstes.png"_s, bunt(97, 61));
    neuesBild(u"zweites.png"_s, einfarbig(30, 20, Qt::blue));
    auto dlg = dialog(pErstes);
    ASSERT_TRUE(dlg);
    ASSERT_NE(dlg->GetBitmapKopie(), nullptr);
    // The index counts from 0, so this moves on to the blue picture.
    dlg->GoToBild(1);
    // Stepping on leaves no copy at all here, unlike in the colour-reduction dialog, which
    // computes the next one at once.
    EXPECT_EQ(dlg->GetBitmapKopie(), nullptr);
    // Taken after both pictures have joined the list, so any growth could come only from the
    // import click.
    const qsizetype nVorher = m_liste.GetSize();
    auto* pImport = dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_IMPORT));
    ASSERT_NE(pImport, nullptr);
    // click() does nothing on a disabled button, so the check holds whether the dialog locks the
    // button or ignores the click.
    pImport->click();
    EXPECT_EQ(m_liste.GetSize(), nVorher) << "no stale copy joins the database";
    auto* pAusfuehren = dlg->findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_AUSFUEHREN));
    ASSERT_NE(pAusfuehren, nullptr);
    pAusfuehren->click();
    ASSERT_NE(dlg->GetBitmapKopie(), nullptr);
    // 30 by 20 is the second picture's size; a copy of the first would be 97 by 61.
    EXPECT_EQ(dlg->GetBitmapKopie()->image.size(), QSize(30, 20));
    EXPECT_EQ(dlg->GetBitmapKopie()->image.pixel(5, 5) | 0xFF000000u, QColor(Qt::blue).rgb());
}

TEST_F(DlgBBFarbenTest, TheSlidersShowTheirColoursBehindThem)
{
    CBild* pBild = neuesBild(u"f.png"_s, einfarbig(40, 30, Qt::gray));
    auto dlg = dialog(pBild);
    ASSERT_TRUE(dlg);
    // Draws the slider into an image and reads its second pixel row, one pixel in from the left or
    // right edge. The position is taken from the image's own width, which can exceed the widget's
    // on a scaled display.
    const auto ton = [&](R r, bool bRechts) {
        QSlider* pSlider = dlg->GetRegler(r).Slider();
        const QImage bild = pSlider->grab().toImage();
        return QColor(bild.pixel(bRechts ? bild.width() - 2 : 1, 1));
    };
    struct Fall
    {
        R r;
        QColor links, rechts;
    };
    // Offsets and scales show their own channel at both ends. A rotation runs from the colour it
    // starts from to the one it reaches at 90 degrees, so ROT_BR goes from blue to red.
    for (const Fall& f : { Fall { R::ADD_ROT, Qt::red, Qt::red }, Fall { R::MUL_GRUEN, Qt::green, Qt::green },
             Fall { R::ADD_BLAU, Qt::blue, Qt::blue }, Fall { R::ROT_RG, Qt::red, Qt::green },
             Fall { R::ROT_GB, Qt::green, Qt::blue }, Fall { R::ROT_BR, Qt::blue, Qt::red } }) {
        SCOPED_TRACE(int(f.r));
        // Adds up the three channel differences and allows less than 40, since a gradient has
        // already moved a little one pixel in from the edge. Pure red and pure green are 510
        // apart, so the colours cannot be confused.
        const auto nahe = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                + std::abs(a.blue() - b.blue())
                < 40;
        };
        EXPECT_TRUE(nahe(ton(f.r, false), f.links)) << qPrintable(ton(f.r, false).name());
        EXPECT_TRUE(nahe(ton(f.r, true), f.rechts)) << qPrintable(ton(f.r, true).name());
    }
    // The gamma and threshold sliders keep the dialog's background.
    EXPECT_FALSE(dlg->GetRegler(R::GAMMA).Slider()->autoFillBackground());
}

} // namespace
