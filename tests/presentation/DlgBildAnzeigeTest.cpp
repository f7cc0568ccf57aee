// The picture window offscreen: the zoom table on a 3001 x 2001 picture in an 800 x 600 area, the
// visible part a paint draws, keys and wheel, the zoom popup; a TIFF of three pages with its bars
// and paging; animated GIFs (giflib) on the fake clock; saving every frame, with the question for
// names that exist; the window's copy against dying records; the rectangle across a restart.

#include "presentation/DlgBildAnzeige.h"
#include "core/image/UtilBitmap.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/BildAnzeigeZoom.h"
#include "presentation/PresentationIds.h"
#include "tests/presentation/FakeDiaUhr.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/MehrfachBilder.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/frame/DlgStatusBar.h"
#include "ui/frame/DlgToolBar.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace Z = BildAnzeigeZoom;

// ---- the arithmetic ----------------------------------------------------------------------------

TEST(BildAnzeigeZoomTest, EveryModeOnAPictureOf3001x2001InAnAreaOf800x600)
{
    // The expected sizes are cut down, not rounded. Fitting by width gives 2001 * 800 / 3001 =
    // 533.4, so 533. Fitting by height gives 3001 * 600 / 2001 = 899.9, so 899. Half of 3001 x
    // 2001 is 1500.5 x 1000.5, so 1500 x 1000.
    struct Fall
    {
        unsigned nID;
        QSize groesse;
    } faelle[] = {
        { 32, { 800, 533 } }, // fit: the width decides
        { 32953, { 899, 600 } },
        { 32954, { 800, 533 } },
        { 16, { 3001, 2001 } },
        { 48, { 6002, 4002 } },
        { 64, { 9003, 6003 } },
        { 80, { 12004, 8004 } },
        { 96, { 15005, 10005 } },
        { 32955, { 1500, 1000 } },
        { 32957, { 1000, 667 } },
        { 32958, { 750, 500 } },
        { 32956, { 600, 400 } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nID);
        const int nModus = Z::ModusVonBefehl(f.nID);
        // 0 means that the command is no zoom command, as the two checks at the end of the test
        // show. A number from the table that maps to 0 ends the test here, before anything is
        // calculated with it.
        ASSERT_NE(nModus, 0);
        const Z::Anzeige a = Z::Berechne(nModus, QSize(3001, 2001), QSize(800, 600));
        EXPECT_EQ(a.groesse, f.groesse);
        // A QScrollBar reaches the far edge exactly, and no further.
        EXPECT_EQ(a.horizontal.QtScrollMaximum(), std::max(0, f.groesse.width() - 800));
        EXPECT_EQ(a.vertikal.QtScrollMaximum(), std::max(0, f.groesse.height() - 600));
        // A page is half of the area, 800 / 2 and 600 / 2, whatever the mode and even when there
        // is nothing to scroll.
        EXPECT_EQ(a.horizontal.nPage, 400);
        EXPECT_EQ(a.vertikal.nPage, 300);
    }
    const Z::Anzeige halb = Z::Berechne(Z::ModusVonBefehl(32955), QSize(3001, 2001), QSize(800, 600));
    // The range is one page longer than the way the picture can travel: 1500 - 800 = 700 pixels
    // plus the page of 400 gives 1100, and 1000 - 600 = 400 plus 300 gives 700. QtScrollMaximum()
    // is expected without that extra page, so the two numbers must not be mixed up.
    EXPECT_EQ(halb.horizontal.nMax, 1100);
    EXPECT_EQ(halb.vertikal.nMax, 700);
    EXPECT_FALSE(halb.horizontal.bAufNull) << "a factor mode keeps the scroll position";
    const Z::Anzeige fenster = Z::Berechne(Z::FENSTER, QSize(3001, 2001), QSize(800, 600));
    // Fitted into the area there is nothing to scroll, so both positions have to go back to 0. An
    // offset left over from a larger scale would otherwise push the picture out of view.
    EXPECT_TRUE(fenster.horizontal.bAufNull && fenster.vertikal.bAufNull);
    EXPECT_FALSE(fenster.horizontal.IstAktiv());
    EXPECT_FALSE(fenster.vertikal.IstAktiv());
    EXPECT_EQ(Z::Berechne(Z::ORIGINAL, QSize(800, 100), QSize(800, 600)).horizontal.nMax, 0)
        << "exactly as wide as the area";
    EXPECT_EQ(Z::ModusVonBefehl(0), 0);
    EXPECT_EQ(Z::ModusVonBefehl(32809), 0);
}

TEST(BildAnzeigeZoomTest, OnlyTheVisiblePartIsDrawn)
{
    // ziel is the whole scaled picture in the area's coordinates, so a scroll position appears as
    // a negative left or top edge. quelle is the part of the unscaled picture expected to be
    // drawn, and an empty one means that nothing of it lies in the area.
    struct Fall
    {
        const char* name;
        QSize bild;
        QRect ziel;
        QRect quelle;
    } faelle[] = {
        // 5:1 of 3001 x 2001 scrolled to (1000, 500): 160 x 120 source pixels fill 800 x 600.
        { "5:1 scrolled", { 3001, 2001 }, { -1000, -500, 15005, 10005 }, { 200, 100, 160, 120 } },
        // A position between two source pixels takes both.
        { "5:1 half pixel", { 3001, 2001 }, { -1002, -3, 15005, 10005 }, { 200, 0, 161, 121 } },
        { "1:1 at the corner", { 3001, 2001 }, { -2201, -1401, 3001, 2001 }, { 2201, 1401, 800, 600 } },
        { "smaller than the area", { 400, 300 }, { 0, 0, 400, 300 }, { 0, 0, 400, 300 } },
        { "scrolled away", { 400, 300 }, { -500, 0, 400, 300 }, {} },
    };
    // The half pixel case shows the rounding outwards. The left edge is at 1002 / 5 = 200.4, so
    // 200, and the right edge at 1802 / 5 = 360.4, so 361, which makes 161 columns. Downwards, 3 /
    // 5 = 0.6 becomes 0 and 603 / 5 = 120.6 becomes 121.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Z::Ausschnitt a = Z::SichtbarerTeil(f.bild, f.ziel, QRect(0, 0, 800, 600));
        EXPECT_EQ(a.quelle, f.quelle);
        if (!f.quelle.isEmpty()) {
            // The source maps back onto the target at the display's scale.
            const double s = double(f.ziel.width()) / f.bild.width();
            // Since whole source pixels are taken, the target may stick out of the area. In the
            // half pixel case it starts at -1002 + 200 * 5 = -2 and is 161 * 5 = 805 wide, so it
            // overhangs by 2 pixels on the left and 3 on the right. Clipping it to the area would
            // shift or stretch the picture.
            EXPECT_DOUBLE_EQ(a.ziel.left(), f.ziel.left() + f.quelle.left() * s);
            EXPECT_DOUBLE_EQ(a.ziel.width(), f.quelle.width() * s);
        }
    }
}

// ---- the window --------------------------------------------------------------------------------

/// A picture of 10 x 10 blocks of distinct colours, so a probe reads the same colour whatever
/// the interpolation.
QImage bloecke(QSize groesse)
{
    // The cast of a scan line to QRgb needs a format of 32 bits per pixel. The factors 37 and 53
    // are odd, so red and green each run through all 256 values before they repeat, and
    // neighbouring blocks differ clearly.
    QImage bild(groesse, QImage::Format_RGB32);
    for (int y = 0; y < groesse.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < groesse.width(); ++x)
            zeile[x] = qRgb((x / 10 * 37) % 256, (y / 10 * 53) % 256, ((x / 10 + y / 10) * 11) % 256);
    }
    return bild;
}

// Holds one window, its INI and the records it is given. The tests drive the window by commands,
// keys and a hand-moved clock, then read back its state, its pixels and the messages it raised.
class DlgBildAnzeigeTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        // The base class comes first, because the services whose feedback is replaced in the next
        // step are its own. From then on a message lands in m_feedback instead of in a box that
        // would wait for a user.
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_feedback; });
        // The window receives a bare pointer to the INI, so the INI has to be there before the
        // window and outlive it.
        m_ini = std::make_unique<PrivateProfile>(m_tmp.file(u"Korvinax.ini"_s));
        m_pFenster = std::make_unique<CDlgBildAnzeige>(nullptr, m_ini.get());
        m_pFenster->SetTimerFabrik(m_uhr.Fabrik());
    }
    void TearDown() override
    {
        // The order matters. The window reacts to the death of the record it shows, so it goes
        // before the records, and both go while the services still exist. The members' own
        // destruction order would take the records first.
        m_pFenster.reset();
        m_bilder.clear();
        // The runner is shared by the whole program, and the tests install lambdas that hold
        // references to their local variables. Left in place, it would reach into a finished test.
        FileDialogs::SetRunner({});
        CoreServicesFixture::TearDown();
    }

    /// A record of the file `pfad` (outside any store).
    CBild* bild(const QString& pfad)
    {
        // Only the path and the extension are set; no bitmap is loaded here. m_bilder owns the
        // record, and because it holds pointers, a record keeps its address when more are added.
        // The returned pointer is good until m_bilder is cleared.
        auto p = std::make_unique<CBild>();
        p->SetText(pfad, CBild::TEXT_DATEINAME);
        p->SetExtention(QFileInfo(pfad).suffix());
        m_bilder.push_back(std::move(p));
        return m_bilder.back().get();
    }
    /// Opens the window and sizes it so that its picture area is `flaeche`.
    void oeffnen(QSize flaeche = QSize(800, 600))
    {
        // A failed ASSERT in a helper like this one leaves only the helper, not the test that
        // called it. The test is marked as failed but runs on.
        ASSERT_TRUE(m_pFenster->CreateModeless(nullptr));
        flaecheAuf(flaeche);
    }
    void flaecheAuf(QSize flaeche)
    {
        QDialog* pFenster = m_pFenster->GetWindow();
        // The dialog grows by what the area lacks: with an area of 780 x 560 and a wish for 800 x
        // 600 it gets 20 more in width and 40 in height. The layout follows only when events are
        // processed, and it may settle differently than calculated, hence up to three tries.
        for (int i = 0; i < 3 && m_pFenster->Flaeche()->size() != flaeche; ++i) {
            pFenster->resize(pFenster->size() + flaeche - m_pFenster->Flaeche()->size());
            QApplication::processEvents();
        }
        ASSERT_EQ(m_pFenster->Flaeche()->size(), flaeche);
    }
    // Renders the area afresh for each probe, so the colour is what a paint draws now, at the
    // current scroll position. p counts from the area's top left corner.
    QColor probe(QPoint p) { return m_pFenster->Flaeche()->grab().toImage().pixelColor(p); }
    QAction* knopf(unsigned nID)
    {
        // The buttons take their enabled state from the idle update, so it is run by hand before a
        // button is looked at. Without a tool bar the result is null, and callers have to expect
        // that.
        m_pFenster->OnIdleUpdateCmdUI();
        CDlgToolBar* pBar = m_pFenster->GetToolBar();
        return pBar ? pBar->ActionFor(nID) : nullptr;
    }
    void taste(Qt::Key key, Qt::KeyboardModifiers mod = {})
    {
        // Keys go straight to the picture area, so the tests don't depend on which widget has the
        // focus.
        QTest::keyClick(m_pFenster->Flaeche(), key, mod);
    }

    TempTree m_tmp;
    RecordingFeedback m_feedback;
    FakeDiaUhr m_uhr;
    std::unique_ptr<PrivateProfile> m_ini;
    std::unique_ptr<CDlgBildAnzeige> m_pFenster;
    std::vector<std::unique_ptr<CBild>> m_bilder;
};

TEST_F(DlgBildAnzeigeTest, ZoomScrollKeysAndWheelOnALargePicture)
{
    // PNG keeps every pixel as it is, so the probes further down can be compared exactly with this
    // image.
    const QImage original = bloecke(QSize(3001, 2001));
    const QString pfad = m_tmp.file(u"gross.png"_s);
    ASSERT_TRUE(original.save(pfad));
    oeffnen();
    m_pFenster->SetBild(bild(pfad));
    QDialog* pFenster = m_pFenster->GetWindow();
    EXPECT_EQ(m_pFenster->ZoomModus(), 2);
    EXPECT_EQ(m_pFenster->AnzeigeGroesse(), QSize(800, 533));
    EXPECT_EQ(m_pFenster->GetToolBar(), nullptr) << "one frame: no tool bar";
    EXPECT_EQ(m_pFenster->GetStatusBar(), nullptr);
    EXPECT_TRUE(pFenster->windowTitle().startsWith(pfad));
    QScrollBar* h = m_pFenster->HorizontalerBalken();
    QScrollBar* v = m_pFenster->VertikalerBalken();
    EXPECT_TRUE(h->isVisible() && !h->isEnabled()) << "nothing to scroll: shown disabled";

    // 1:2 from the zoom popup, where the mode carries the check mark.
    QMenu* pMenu = m_pFenster->ZoomPopup(pFenster->mapToGlobal(QPoint(100, 100)));
    ASSERT_NE(pMenu, nullptr);
    // The popup's actions are found by their object names, "zoom_" followed by the command number.
    QAction* pFit = pMenu->findChild<QAction*>(u"zoom_32"_s);
    ASSERT_NE(pFit, nullptr);
    EXPECT_TRUE(pFit->isChecked());
    QAction* pHalb = pMenu->findChild<QAction*>(u"zoom_32955"_s);
    ASSERT_TRUE(pHalb && pHalb->isEnabled());
    EXPECT_FALSE(pHalb->isChecked());
    pHalb->trigger();
    pMenu->close();
    EXPECT_EQ(m_pFenster->AnzeigeGroesse(), QSize(1500, 1000));
    EXPECT_TRUE(pFenster->windowTitle().endsWith(u"[Maßstab: 0.50]"_s))
        << qPrintable(pFenster->windowTitle());
    // 1500 - 800 = 700 pixels are out of view at 1:2, the same number the zoom table gives for
    // this picture and area.
    EXPECT_EQ(h->maximum(), 700);
    EXPECT_EQ(h->pageStep(), 400);
    EXPECT_TRUE(h->isEnabled());

    // 1:1: Down 40 pixels, Right 1, Page Down a page, Shift+End to the right edge, the wheel by
    // its delta.
    m_pFenster->OnCmdMsg(Res::ID_ZOOM_ORIGINAL);
    EXPECT_TRUE(pFenster->windowTitle().endsWith(u"[Maßstab: 1.00]"_s));
    // The steps differ by direction: an arrow key moves 40 pixels vertically but only 1
    // horizontally.
    taste(Qt::Key_Down);
    EXPECT_EQ(v->value(), 40);
    taste(Qt::Key_Right);
    EXPECT_EQ(h->value(), 1);
    taste(Qt::Key_Up);
    EXPECT_EQ(v->value(), 0);
    taste(Qt::Key_PageDown);
    EXPECT_EQ(v->value(), 300);
    taste(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(h->value(), 3001 - 800);
    EXPECT_EQ(v->value(), 300) << "Shift turns the key horizontal";
    taste(Qt::Key_End);
    EXPECT_EQ(v->value(), 2001 - 600);
    // Ctrl turns the key horizontal just as Shift does. The vertical position stays at its end,
    // 2001 - 600 = 1401, and the wheel check below starts from there.
    taste(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(h->value(), 0);
    // 120 is the delta of one wheel notch, and it is taken as pixels: turning up moves from 1401
    // to 1281. With Shift the same wheel moves the horizontal bar, where -120 leads from 0 to 120.
    QWheelEvent rad(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_pFenster->Flaeche(), &rad);
    EXPECT_EQ(v->value(), 2001 - 600 - 120);
    QWheelEvent quer(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_pFenster->Flaeche(), &quer);
    EXPECT_EQ(h->value(), 120);

    // What shows is the picture at the scroll position.
    const QPoint pos(h->value(), v->value());
    for (const QPoint p : { QPoint(5, 5), QPoint(412, 233), QPoint(795, 595) })
        EXPECT_EQ(probe(p), original.pixelColor(p + pos)) << p.x() << "," << p.y();
    // 5:1 scrolled: each source pixel is a 5 x 5 block.
    m_pFenster->OnCmdMsg(Res::ID_ZOOM_5_1);
    // Both positions are multiples of 5, and so the probes divide evenly: (25 + 5000) / 5 = 1005
    // and (25 + 2500) / 5 = 505. A coordinate ending in 5 lies in the middle of a block of 10, far
    // from the blended edges.
    h->setValue(5000);
    v->setValue(2500);
    // (Probes in the middle of the blocks: smoothing blends their edges.)
    for (const QPoint p : { QPoint(25, 25), QPoint(425, 325), QPoint(775, 575) })
        EXPECT_EQ(probe(p), original.pixelColor((p + QPoint(5000, 2500)) / 5)) << p.x() << "," << p.y();
    m_pFenster->OnCmdMsg(Res::ID_ZOOM_1_2);
    SaveScreenshot(*pFenster, u"Bildanzeige"_s);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

// The number of frames decides about the window's bars: several pages bring the tool bar and the
// status bar, a single one removes them again. Each page has one plain colour, so one probe tells
// which page is drawn.
TEST_F(DlgBildAnzeigeTest, TheThreePagesOfATiffAreShownWithBarsAndPaged)
{
    const QList<QColor> farben = { QColor(200, 30, 30), QColor(30, 160, 60), QColor(40, 60, 210) };
    const QString pfad = m_tmp.file(u"seiten.tif"_s);
    ASSERT_TRUE(mehrfach::SchreibeFarbTiff(pfad, QSize(300, 200), farben));
    oeffnen(QSize(400, 300));
    m_pFenster->SetBild(bild(pfad));
    EXPECT_EQ(m_pFenster->Frames(), 3);
    ASSERT_NE(m_pFenster->GetToolBar(), nullptr);
    ASSERT_NE(m_pFenster->GetStatusBar(), nullptr);
    // The bars that came with the picture take their room from the area, so it is brought back to
    // its size before anything is probed.
    flaecheAuf(QSize(400, 300));
    EXPECT_EQ(m_pFenster->StatusText(), u"Bild 1 von 3 Bildern"_s);
    // The point lies inside a page drawn at 300 x 200 as well as inside one fitted to 400 x 300,
    // so the check doesn't hang on the scale.
    EXPECT_EQ(probe(QPoint(200, 130)), farben[0]);

    struct Zustand
    {
        unsigned nID;
        bool bAn;
    };
    // Looks each button up again through knopf(), which also refreshes its state, so the lambda
    // can be called right after a page change.
    const auto pruefe = [&](std::initializer_list<Zustand> erwartet) {
        for (const Zustand& z : erwartet) {
            QAction* pKnopf = knopf(z.nID);
            ASSERT_NE(pKnopf, nullptr) << z.nID;
            EXPECT_EQ(pKnopf->isEnabled(), z.bAn) << z.nID;
        }
    };
    // On the first page the two buttons that lead back are off and the two that lead on are on. On
    // the last page it is the other way round, and in between all four are on.
    pruefe({ { 32821, false }, { 32822, false }, { 32823, true }, { 32824, true }, { 32827, false },
        { 32830, false }, { 32828, false }, { 32831, true }, { 32834, true } });
    QMenu* pMenu = m_pFenster->ZoomPopup(QPoint(50, 50));
    ASSERT_NE(pMenu, nullptr);
    EXPECT_FALSE(pMenu->findChild<QAction*>(u"zoom_16"_s)->isEnabled()) << "no zoom while the bars show";
    pMenu->close();

    knopf(32823)->trigger();
    EXPECT_EQ(m_pFenster->Frame(), 1);
    EXPECT_EQ(m_pFenster->StatusText(), u"Bild 2 von 3 Bildern"_s);
    EXPECT_EQ(probe(QPoint(200, 130)), farben[1]);
    pruefe({ { 32821, true }, { 32822, true }, { 32823, true } });
    SaveScreenshot(*m_pFenster->GetWindow(), u"BildanzeigeSeiten"_s);
    knopf(32824)->trigger();
    EXPECT_EQ(probe(QPoint(200, 130)), farben[2]);
    pruefe({ { 32823, false }, { 32824, false }, { 32822, true } });
    // From the third page straight to the first: this button jumps to the start and does not go
    // back by one.
    knopf(32821)->trigger();
    EXPECT_EQ(probe(QPoint(200, 130)), farben[0]);

    // A picture of one frame takes the bars away and gives the zoom back.
    const QString einzeln = m_tmp.file(u"einzeln.png"_s);
    ASSERT_TRUE(bloecke(QSize(120, 80)).save(einzeln));
    m_pFenster->SetBild(bild(einzeln));
    EXPECT_EQ(m_pFenster->GetToolBar(), nullptr);
    EXPECT_EQ(m_pFenster->GetStatusBar(), nullptr);
    pMenu = m_pFenster->ZoomPopup(QPoint(50, 50));
    EXPECT_TRUE(pMenu->findChild<QAction*>(u"zoom_16"_s)->isEnabled());
    pMenu->close();
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

// Adds ten-frame GIFs and a way to let the clock run. The frames change only when a test moves
// m_uhr, so no real time passes and each count is exact.
class DlgBildAnzeigeAnimation : public DlgBildAnzeigeTest
{
protected:
    /// A GIF of ten frames (frame i grey 20 * i), delay 50 (half a second), shown in the window.
    void zehnFrames(int loop)
    {
        QList<QColor> farben;
        for (int i = 0; i < 10; ++i)
            farben.append(QColor(20 * i, 20 * i, 20 * i));
        const QString pfad = m_tmp.file(u"anim%1.gif"_s.arg(loop));
        // The delay in a GIF counts hundredths of a second, so 50 is 500 ms. The loop count is
        // part of the file name, which keeps the files of two calls in one test apart.
        ASSERT_TRUE(mehrfach::SchreibeFarbGif(pfad, QSize(64, 48), farben, 50, loop));
        // Opened only the first time, so a test can call this again and replace the picture while
        // an animation is running.
        if (!m_pFenster->IstOffen())
            oeffnen(QSize(320, 240));
        m_pFenster->SetBild(bild(pfad));
        ASSERT_EQ(m_pFenster->Frames(), 10);
    }
    /// Runs the clock in steps of 200 ms until the animation ends or `nMaxSchritte` passed;
    /// the frames it showed, by their status texts.
    QStringList laufen(int nMaxSchritte)
    {
        // The frame already showing counts as the first entry. After each step a text is added
        // only if the animation still runs, so the step that ends it adds nothing and the list has
        // one entry per frame shown.
        QStringList gezeigt { m_pFenster->StatusText() };
        for (int i = 0; i < nMaxSchritte && m_pFenster->AnimationLaeuft(); ++i) {
            // Bis() takes a point in time, not a duration, so the step is added to the current
            // time.
            m_uhr.Bis(m_uhr.Jetzt() + 200);
            if (m_pFenster->AnimationLaeuft())
                gezeigt.append(m_pFenster->StatusText());
        }
        return gezeigt;
    }
};

TEST_F(DlgBildAnzeigeAnimation, TenFramesOfHalfASecondChangeEvery200Ms)
{
    zehnFrames(0);
    m_pFenster->OnCmdMsg(Res::ID_ANIMATION_START);
    ASSERT_TRUE(m_pFenster->AnimationLaeuft());
    // FrameDelay() gives the file's own value of 50. The status text shows the interval really
    // used first, 200 ms, and the file's 50 * 10 = 500 ms in brackets.
    EXPECT_EQ(m_pFenster->FrameDelay(), 50);
    EXPECT_EQ(m_pFenster->StatusText(), u"Bild 1 von 10 Bildern / Wechselzeit 200 (500) ms"_s);
    // One millisecond before the change and then exactly on it, which pins the interval to 200 ms.
    m_uhr.Bis(199);
    EXPECT_EQ(m_pFenster->Frame(), 0);
    m_uhr.Bis(200);
    EXPECT_EQ(m_pFenster->Frame(), 1);
    EXPECT_EQ(m_pFenster->StatusText(), u"Bild 2 von 10 Bildern / Wechselzeit 200 (500) ms"_s);
    EXPECT_EQ(probe(QPoint(30, 20)), QColor(20, 20, 20)) << "the animation draws the frame at its size";

    // Loop 0 runs on past many passes until "Ende der Animation".
    const QStringList gezeigt = laufen(35);
    EXPECT_TRUE(m_pFenster->AnimationLaeuft());
    // The frame showing at the start plus one for each of the 35 steps. That is more than three
    // passes of ten frames, so loop 0 doesn't stop after a pass.
    EXPECT_EQ(gezeigt.size(), 36);
    m_pFenster->OnCmdMsg(Res::ID_ANIMATION_ENDE);
    // The command is given time to take effect: the clock runs one more step before the end is
    // checked. Afterwards the window is still open and the status text has lost its interval.
    m_uhr.Bis(m_uhr.Jetzt() + 200);
    EXPECT_FALSE(m_pFenster->AnimationLaeuft());
    EXPECT_TRUE(m_pFenster->IstOffen());
    EXPECT_EQ(m_pFenster->StatusText(), u"Bild %1 von 10 Bildern"_s.arg(m_pFenster->Frame() + 1));
}

TEST_F(DlgBildAnzeigeAnimation, ACountedLoopStopsAfterItsPassesAndEscClosesAfterTheStop)
{
    zehnFrames(2);
    m_pFenster->OnCmdMsg(Res::ID_ANIMATION_START_FENSTER);
    ASSERT_TRUE(m_pFenster->AnimationLaeuft());
    EXPECT_EQ(m_pFenster->LoopCount(), 2);
    // 100 steps are only an upper limit, so a loop that fails to stop can't hang the test. Two
    // passes of ten frames give 20 entries, and entry 10 is where the second pass begins.
    const QStringList gezeigt = laufen(100);
    EXPECT_FALSE(m_pFenster->AnimationLaeuft());
    ASSERT_EQ(gezeigt.size(), 20) << qPrintable(gezeigt.join(u'\n'));
    EXPECT_TRUE(gezeigt[10].startsWith(u"Bild 1 von 10"_s));
    EXPECT_TRUE(gezeigt[19].startsWith(u"Bild 10 von 10"_s));
    // Fitted to the area, enlarged: its first frame (black) reaches far beyond 64 x 48.
    m_pFenster->OnCmdMsg(Res::ID_ANIMATION_START_FENSTER);
    // The expected size is worked out from the area as it is now, since the bars have taken part
    // of the 320 x 240 it was opened with. The probe sits 3 pixels inside the far corner of the
    // enlarged frame.
    QSize passend(64, 48);
    ScaleToFit(passend, m_pFenster->Flaeche()->width(), m_pFenster->Flaeche()->height());
    ASSERT_GT(passend.width(), 200);
    EXPECT_EQ(probe(QPoint(passend.width() - 3, passend.height() - 3)), QColor(0, 0, 0));

    // Esc while it runs: the window stays until the animation's next step, then closes.
    QTest::keyClick(m_pFenster->Flaeche(), Qt::Key_Escape);
    EXPECT_TRUE(m_pFenster->IstOffen());
    EXPECT_TRUE(m_pFenster->AnimationLaeuft());
    m_uhr.Bis(m_uhr.Jetzt() + 200);
    EXPECT_FALSE(m_pFenster->AnimationLaeuft());
    EXPECT_FALSE(m_pFenster->IstOffen());
}

TEST_F(DlgBildAnzeigeAnimation, ANewPictureStopsTheAnimationAtOnce)
{
    zehnFrames(0);
    m_pFenster->OnCmdMsg(Res::ID_ANIMATION_START);
    // Three changes in, so the picture is taken away in the middle of a pass.
    m_uhr.Bis(600);
    ASSERT_TRUE(m_pFenster->AnimationLaeuft());
    m_pFenster->SetBild(nullptr);
    EXPECT_FALSE(m_pFenster->AnimationLaeuft());
    EXPECT_FALSE(m_pFenster->AnimationsTimerAktiv());
    EXPECT_EQ(m_pFenster->GetBild(), nullptr);
    m_uhr.Bis(5000); // nothing may run on the gone copy
    EXPECT_FALSE(m_pFenster->AnimationLaeuft());
    EXPECT_EQ(m_pFenster->GetWindow()->windowTitle(), u"Bildanzeige"_s);

    zehnFrames(0);
    m_pFenster->OnCmdMsg(Res::ID_ANIMATION_START);
    // The same with another picture instead of none: the running timer stops and the new GIF
    // starts at its first frame, not at the position of the old one.
    zehnFrames(2);
    EXPECT_FALSE(m_pFenster->AnimationsTimerAktiv());
    EXPECT_EQ(m_pFenster->Frame(), 0);
}

TEST_F(DlgBildAnzeigeTest, AllFramesAreSavedUnderNumberedNamesAfterOneQuestion)
{
    const QList<QColor> farben = { QColor(250, 0, 0), QColor(0, 250, 0), QColor(0, 0, 250) };
    const QString pfad = m_tmp.file(u"seiten.tif"_s);
    ASSERT_TRUE(mehrfach::SchreibeFarbTiff(pfad, QSize(30, 20), farben));
    const QString ordner = m_tmp.mkdir(u"ziel"_s);
    int nDialoge = 0;
    // Stands in for the file dialog: it confirms at once with a fixed path and counts how often it
    // was asked. One call has to do for all three frames.
    FileDialogs::SetRunner([&](const FileDialogAnfrage&) {
        ++nDialoge;
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = ordner + u"/seite.png"_s;
        return e;
    });
    oeffnen(QSize(300, 200));
    m_pFenster->SetBild(bild(pfad));
    m_pFenster->OnCmdMsg(Res::ID_FRAMES_SPEICHERN);
    EXPECT_EQ(nDialoge, 1);
    for (int i = 1; i <= 3; ++i) {
        // The number goes in brackets between the chosen name and its extension and counts from 1,
        // so frame 0 becomes seite[1].png.
        const QImage gespeichert(ordner + u"/seite[%1].png"_s.arg(i));
        ASSERT_FALSE(gespeichert.isNull()) << i;
        EXPECT_EQ(gespeichert.pixelColor(15, 10), farben[i - 1]) << i;
    }
    // The chosen name only serves as a pattern; no file is written under it.
    EXPECT_FALSE(QFileInfo::exists(ordner + u"/seite.png"_s));
    ASSERT_EQ(m_feedback.shown.size(), 1);
    EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_INFORMATION);
    EXPECT_EQ(m_feedback.shown[0].second,
        u"Die folgenden Dateinamen wurden gebildet:\nseite[1].png,\nseite[2].png,\nseite[3].png"_s);

    // An existing name: asked once, naming it; No writes nothing.
    for (int i = 1; i <= 3; ++i)
        QFile::remove(ordner + u"/seite[%1].png"_s.arg(i));
    // Text instead of a picture, so a single changed byte shows that the file was touched.
    const QByteArray alt("nicht überschreiben");
    m_tmp.write(u"ziel/seite[2].png"_s, alt);
    m_feedback.shown.clear();
    m_feedback.answer = CRueckmeldung::IDNO;
    m_pFenster->OnCmdMsg(Res::ID_FRAMES_SPEICHERN);
    ASSERT_EQ(m_feedback.shown.size(), 1);
    // The flag for No as the default button is masked out, so the check holds with or without it.
    EXPECT_EQ(m_feedback.shown[0].first & ~CRueckmeldung::ART_VORGABE_NEIN, CRueckmeldung::ART_JA_NEIN);
    EXPECT_EQ(m_feedback.shown[0].second,
        u"Die Datei: %1\nist bereits vorhanden.\nSoll sie überschrieben werden?"_s.arg(
            ordner + u"/seite[2].png"_s));
    // The second name is the one in the way, yet the first is not written either. All names are
    // checked before the first file is saved, so a No never leaves half a set behind.
    EXPECT_FALSE(QFileInfo::exists(ordner + u"/seite[1].png"_s));
    EXPECT_FALSE(QFileInfo::exists(ordner + u"/seite[3].png"_s));
    EXPECT_EQ(TempTree::read(ordner + u"/seite[2].png"_s), alt);

    // Yes overwrites all three.
    m_feedback.shown.clear();
    m_feedback.answer = CRueckmeldung::IDYES;
    m_pFenster->OnCmdMsg(Res::ID_FRAMES_SPEICHERN);
    // The question and then the list of names, which was the only message when no name was taken.
    ASSERT_EQ(m_feedback.shown.size(), 2);
    EXPECT_EQ(QImage(ordner + u"/seite[2].png"_s).pixelColor(1, 1), farben[1]);

    // The current frame alone.
    m_feedback.shown.clear();
    m_pFenster->OnCmdMsg(Res::ID_BILD_LETZTES_FRAME);
    // A different name that doesn't exist yet: saving one frame uses the name as chosen, without a
    // number, and raises neither the question nor the list.
    FileDialogs::SetRunner([&](const FileDialogAnfrage&) {
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = ordner + u"/letzte.png"_s;
        return e;
    });
    m_pFenster->OnCmdMsg(Res::ID_FRAME_SPEICHERN);
    EXPECT_EQ(QImage(ordner + u"/letzte.png"_s).pixelColor(1, 1), farben[2]);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

TEST_F(DlgBildAnzeigeTest, OnlyTheDeathOfItsOwnRecordEmptiesTheWindow)
{
    const QString pfad = m_tmp.file(u"bild.png"_s);
    ASSERT_TRUE(bloecke(QSize(120, 80)).save(pfad));
    oeffnen(QSize(300, 200));
    // Kept to compare with the window's copy. It points into m_bilder and must not be used once
    // that list is cleared.
    CBild* pQuelle = bild(pfad);
    m_pFenster->SetBild(pQuelle);
    ASSERT_NE(m_pFenster->GetBild(), nullptr);
    EXPECT_NE(m_pFenster->GetBild(), pQuelle) << "the window shows its own copy";
    EXPECT_EQ(pQuelle->GetBitmap(), nullptr) << "the bitmap loaded for the copy is freed again";
    ASSERT_NE(m_pFenster->GetBild()->GetBitmap(), nullptr);

    // A temporary record of a search dies: the window keeps its picture.
    delete new CBild();
    auto pAnderes = std::make_unique<CBild>();
    // This record names the same file as the shown one, but it is another object. Its death must
    // leave the window alone, so the window has to go by the record itself and not by its file.
    pAnderes->Copy(*pQuelle);
    pAnderes.reset();
    ASSERT_NE(m_pFenster->GetBild(), nullptr);
    EXPECT_EQ(probe(QPoint(10, 10)).isValid(), true);

    // Its own record dies (the shown list emptied): the window empties.
    m_bilder.clear();
    EXPECT_EQ(m_pFenster->GetBild(), nullptr);
    EXPECT_EQ(m_pFenster->GetWindow()->windowTitle(), u"Bildanzeige"_s);
}

TEST_F(DlgBildAnzeigeTest, TheRectangleSurvivesARestart)
{
    oeffnen(QSize(300, 200));
    QDialog* pFenster = m_pFenster->GetWindow();
    pFenster->setGeometry(QRect(60, 70, 520, 410));
    QApplication::processEvents();
    // Read back instead of assuming 520 x 410, because the window system may adjust what was asked
    // for.
    const QRect vorher = pFenster->geometry();
    m_pFenster->GetWindow()->close();
    QApplication::processEvents();
    EXPECT_FALSE(m_pFenster->IstOffen());
    // The width is in the INI as soon as the window is closed, while the object still exists.
    EXPECT_EQ(m_ini->GetInt(u"BildFenster"_s, u"cx"_s, 0), vorher.width());

    // A new program: a new object on the same INI.
    m_pFenster = std::make_unique<CDlgBildAnzeige>(nullptr, m_ini.get());
    ASSERT_TRUE(m_pFenster->CreateModeless(nullptr));
    // Only the size is compared; the position is left out.
    EXPECT_EQ(m_pFenster->GetWindow()->geometry().size(), vorher.size());
}

} // namespace
