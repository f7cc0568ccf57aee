/*
 * Checks the wait window in two ways: drawn straight into an image, where pixels and brush colours
 * can be compared, and shown through WarteAnzeige above a main window. A drawing shifts the
 * colours of the text brush, so a changed brush tells that something was drawn, and
 * letzteZeichnung() tells which layers it covered. Tests on a shown window call start(), look at
 * the window and finish with ende(). The window object may linger after that until deferred
 * deletes are delivered, which the tests do by hand. The fixture checks after each of its tests
 * that the main window was left as it was.
 */
#include "ui/work/WaitFenster.h"
#include "ui/work/LongOperationPump.h"
#include "ui/work/WarteAnzeige.h"

#include "tests/support/Screenshot.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <string>

namespace {

// The main window: counts closes and remembers that it was never asked to do anything else.
class Hauptfenster : public QWidget
{
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Counted before the base class handles the event, so the attempt shows even if the close
        // were not accepted.
        ++closes;
        QWidget::closeEvent(event);
    }
};

// Takes one byte out of a 32-bit colour: shift 24 is alpha, 16 red, 8 green, 0 blue. After one
// drawing the first text colour is 0xFFF0000A, so shift 16 gives 0xF0 = 240 and shift 0 gives 10.
int farbe(Argb c, int shift)
{
    return int((c.value >> shift) & 0xFF);
}

// Searches the whole application, so it also finds a wait window that no WarteAnzeige points to
// any more. Closed windows still waiting for their deletion are left out by the visibility check.
QList<CWaitFenster*> offeneWartefenster()
{
    QList<CWaitFenster*> result;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<CWaitFenster*>(w); f && f->isVisible())
            result.append(f);
    return result;
}

// processEvents() does not deliver deferred deletes, so a window released with deleteLater() would
// stay alive through a test. The null receiver means the deletes of all objects are delivered.
void loescheGeschlossene()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WaitFenster, TextColoursDriftAfterEveryDrawingAndWrapAround)
{
    const struct
    {
        // Per drawing, red 1 and blue 2 fall by 15 while blue 1 and green 2 rise by 10, each
        // modulo 256. 17 drawings take 255 down to exactly 0, the 18th is the first to wrap; at
        // 26, 255 - 390 = -135 becomes 121.
        int zeichnungen;
        int rot1, blau1, gruen2, blau2;
    } faelle[] = {
        { 0, 255, 0, 0, 255 }, { 1, 240, 10, 10, 240 }, { 2, 225, 20, 20, 225 }, { 17, 0, 170, 170, 0 },
        { 18, 241, 180, 180, 241 }, // 255 - 270 wraps to 241; so does 255 - 270 for blue 2
        { 26, 121, 4, 4, 121 }, // 10 * 26 = 260 wraps to 4
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeichnungen);
        // A new window for each row, because the drift adds up over the window's life and each row
        // counts from the starting colours.
        CWaitFenster fenster(nullptr);
        QImage bild(CWaitFenster::Breite, CWaitFenster::Hoehe, QImage::Format_ARGB32);
        QPainter p(&bild);
        for (int i = 0; i < f.zeichnungen; ++i)
            fenster.drawWait(p, i % 2 == 0); // a timer tick lets the colours drift too
        const BRUSHDATEN& t = fenster.textBrush();
        EXPECT_EQ(farbe(t.Farbe1, 16), f.rot1);
        // The channels that take no part in the drift must stay put: green of the first colour and
        // red of the second at 0, both alphas at 255. A borrow or carry from a wrapping neighbour
        // byte would show here.
        EXPECT_EQ(farbe(t.Farbe1, 8), 0);
        EXPECT_EQ(farbe(t.Farbe1, 0), f.blau1);
        EXPECT_EQ(farbe(t.Farbe1, 24), 255);
        EXPECT_EQ(farbe(t.Farbe2, 16), 0);
        EXPECT_EQ(farbe(t.Farbe2, 8), f.gruen2);
        EXPECT_EQ(farbe(t.Farbe2, 0), f.blau2);
        EXPECT_EQ(farbe(t.Farbe2, 24), 255);
        EXPECT_EQ(t.Typ, 1);
    }
}

TEST(WaitFenster, ErasingDrawsBackgroundTextAndFrameATickOnlyTheText)
{
    CWaitFenster fenster(nullptr);
    auto zeichne = [&](bool erase) {
        QImage bild(CWaitFenster::Breite, CWaitFenster::Hoehe, QImage::Format_ARGB32);
        // Black marks what was not painted: a pixel that is still black afterwards was left alone
        // by this drawing.
        bild.fill(Qt::black);
        QPainter p(&bild);
        fenster.drawWait(p, erase);
        return bild;
    };
    // Counts pixels in the text's colours inside a box that keeps clear of the 4 px frame. White
    // and the 0x80 grey of the background both have more green than the limit of 80, so they never
    // count.
    auto textPixel = [](const QImage& bild) {
        int n = 0;
        for (int y = 28; y < 90; ++y)
            for (int x = 20; x < 280; ++x) {
                const QRgb c = bild.pixel(x, y);
                n += qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 150 ? 1 : 0; // red to blue, never grey
            }
        return n;
    };

    const QImage voll = zeichne(true);
    EXPECT_TRUE(fenster.letzteZeichnung().hintergrund);
    EXPECT_TRUE(fenster.letzteZeichnung().text);
    EXPECT_TRUE(fenster.letzteZeichnung().rahmen);
    // Frame 4 px wide along the border: red top left, blue top right (type 5 corners)
    EXPECT_GT(qRed(voll.pixel(1, 1)), 200);
    EXPECT_LT(qBlue(voll.pixel(1, 1)), 60);
    // x = 298 lies in the right-hand frame of the 300 px wide window, as x = 1 does in the left
    // one.
    EXPECT_GT(qBlue(voll.pixel(298, 1)), 200);
    EXPECT_LT(qRed(voll.pixel(298, 1)), 60);
    // Background inside the frame: white at top left, grey at top right, their mean between
    EXPECT_GT(qGreen(voll.pixel(6, 6)), 230);
    // x = 293 mirrors x = 6 (299 - 6). Halfway between, white and grey average (255 + 128) / 2,
    // about 0xBF; the tolerances leave room for the gradient's slope at the sampled pixels.
    EXPECT_NEAR(qGreen(voll.pixel(293, 6)), 0x80, 12);
    EXPECT_NEAR(qGreen(voll.pixel(150, 8)), 0xBF, 16);
    EXPECT_GT(textPixel(voll), 100);

    // The second drawing starts from colours already moved by one step (red 240, blue 10), which
    // still pass the limits in textPixel.
    const QImage nurText = zeichne(false);
    EXPECT_FALSE(fenster.letzteZeichnung().hintergrund);
    EXPECT_TRUE(fenster.letzteZeichnung().text);
    EXPECT_FALSE(fenster.letzteZeichnung().rahmen);
    EXPECT_EQ(nurText.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(nurText.pixel(6, 6), qRgb(0, 0, 0));
    EXPECT_EQ(nurText.pixel(150, 10), qRgb(0, 0, 0)) << "above the text's layout box";
    EXPECT_GT(textPixel(nurText), 100);
}

class WarteAnzeigeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_haupt.setGeometry(100, 100, 800, 600);
        m_haupt.show();
        // Lets the window system's events arrive first, so that the geometry remembered is the
        // settled one TearDown compares with.
        QCoreApplication::processEvents();
        m_geometrie = m_haupt.geometry();
    }
    // Runs when the test body's locals, its WarteAnzeige among them, are already destroyed, so a
    // wait window still visible here has outlived its owner.
    void TearDown() override
    {
        loescheGeschlossene();
        // The main window was not touched.
        EXPECT_EQ(m_haupt.closes, 0);
        EXPECT_TRUE(m_haupt.isVisible());
        EXPECT_EQ(m_haupt.geometry(), m_geometrie);
        EXPECT_TRUE(offeneWartefenster().isEmpty());
    }

    Hauptfenster m_haupt;
    QRect m_geometrie;
};

TEST_F(WarteAnzeigeTest, ShowsOnceCentredOnTheMainWindowOnTheGuiThread)
{
    WarteAnzeige anzeige(&m_haupt);
    EXPECT_EQ(anzeige.zustand(), WarteAnzeige::Zustand::NichtGestartet);
    ASSERT_TRUE(anzeige.start());
    QCoreApplication::processEvents();
    CWaitFenster* fenster = anzeige.fenster();
    ASSERT_NE(fenster, nullptr);
    EXPECT_EQ(anzeige.zustand(), WarteAnzeige::Zustand::Gezeigt);
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_EQ(fenster->size(), QSize(300, 100));
    // It has the main window as parent and yet is a window of its own: the parent ties its
    // lifetime to the main window, while isWindow() keeps it from being clipped inside it.
    EXPECT_EQ(fenster->parentWidget(), &m_haupt);
    EXPECT_TRUE(fenster->isWindow());
    // The slack of 2 absorbs integer rounding, since QRect::center() of an even size falls half a
    // pixel off.
    EXPECT_LE((fenster->geometry().center() - m_haupt.frameGeometry().center()).manhattanLength(), 2);
    // No thread of its own: the window and its timer live on the GUI thread.
    EXPECT_EQ(fenster->thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(fenster->timer().thread(), QCoreApplication::instance()->thread());
    EXPECT_TRUE(fenster->timer().isActive());
    EXPECT_EQ(fenster->timer().interval(), 150);

    EXPECT_FALSE(anzeige.start()) << "started at most once";
    EXPECT_EQ(anzeige.fenster(), fenster);
    EXPECT_EQ(offeneWartefenster().size(), 1);

    anzeige.ende();
}

TEST_F(WarteAnzeigeTest, TimerTicksRedrawTheTextAnUncoveredWindowEverything)
{
    WarteAnzeige anzeige(&m_haupt);
    ASSERT_TRUE(anzeige.start());
    QCoreApplication::processEvents();
    CWaitFenster* fenster = anzeige.fenster();
    ASSERT_NE(fenster, nullptr);
    // Only the stepped clock may move the colours: on a loaded machine the real timer could
    // fire inside processEvents below.
    fenster->timer().stop();
    // Read after the timer has stopped, so exactly one step lies between this value and the check
    // below. The mask there covers the wrap: from 10, one step of 15 gives -5, which is 251.
    const int rotVorher = farbe(fenster->textBrush().Farbe1, 16);

    // The stepped clock stands in for the pump serving the timer.
    fenster->tick();
    EXPECT_FALSE(fenster->letzteZeichnung().hintergrund);
    EXPECT_TRUE(fenster->letzteZeichnung().text);
    EXPECT_FALSE(fenster->letzteZeichnung().rahmen);
    EXPECT_EQ(farbe(fenster->textBrush().Farbe1, 16), (rotVorher - 15) & 0xFF);

    // Uncovered after another window lay over it: the whole window is painted again.
    fenster->update();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fenster->letzteZeichnung().hintergrund);
    EXPECT_TRUE(fenster->letzteZeichnung().text);
    EXPECT_TRUE(fenster->letzteZeichnung().rahmen);

    fenster->tick();
    EXPECT_TRUE(SaveScreenshot(*fenster, QStringLiteral("WaitFenster")));
    const QImage bild = fenster->grab().toImage();
    EXPECT_GT(qRed(bild.pixel(1, 1)), 200) << "frame";
    EXPECT_GT(qGreen(bild.pixel(6, 6)), 230) << "background";

    anzeige.ende();
}

TEST_F(WarteAnzeigeTest, EndingWhileShownClosesTheWindow)
{
    WarteAnzeige anzeige(&m_haupt);
    ASSERT_TRUE(anzeige.start());
    QCoreApplication::processEvents();
    // A QPointer turns null when the window is deleted, which lets the test tell a closed window
    // from a destroyed one.
    QPointer<CWaitFenster> fenster = anzeige.fenster();
    ASSERT_TRUE(fenster);
    anzeige.ende();
    EXPECT_EQ(anzeige.zustand(), WarteAnzeige::Zustand::Beendet);
    EXPECT_EQ(anzeige.fenster(), nullptr);
    // Right after ende() the window may be gone already or merely hidden; both are accepted until
    // the deferred deletes have been delivered.
    EXPECT_TRUE(!fenster || !fenster->isVisible());
    loescheGeschlossene();
    EXPECT_TRUE(fenster.isNull());
    EXPECT_FALSE(anzeige.start()) << "never shown a second time";
    EXPECT_TRUE(offeneWartefenster().isEmpty());
    anzeige.ende(); // a second end does nothing
    EXPECT_EQ(anzeige.zustand(), WarteAnzeige::Zustand::Beendet);
}

// ende() moves even a never started object to its final state, and start() refuses from there, so
// no window can appear after its end was announced.
TEST_F(WarteAnzeigeTest, AnEndBeforeTheStartIsHonoured)
{
    WarteAnzeige anzeige(&m_haupt);
    anzeige.ende();
    EXPECT_EQ(anzeige.zustand(), WarteAnzeige::Zustand::Beendet);
    EXPECT_FALSE(anzeige.start());
    QCoreApplication::processEvents();
    EXPECT_EQ(anzeige.fenster(), nullptr);
    EXPECT_TRUE(offeneWartefenster().isEmpty());
}

TEST_F(WarteAnzeigeTest, ClosingTheMainWindowTearsTheWindowDownWithIt)
{
    // A main window of its own on the heap, because it has to die while the WarteAnzeige still
    // lives; the fixture's window must survive for TearDown.
    auto* haupt = new QWidget;
    haupt->setGeometry(50, 50, 400, 300);
    haupt->show();
    WarteAnzeige anzeige(haupt);
    ASSERT_TRUE(anzeige.start());
    QPointer<CWaitFenster> fenster = anzeige.fenster();
    delete haupt;
    EXPECT_TRUE(fenster.isNull());
    EXPECT_EQ(anzeige.fenster(), nullptr);
    anzeige.ende(); // safe after its owner is gone
}

// Centred on the hidden main window, the window's middle would lie near (100, 75); the check
// expects the middle of the screen's available area instead. Without the fixture, the deferred
// deletes have to be delivered at the end of the test.
TEST(WarteAnzeige, CentresOnTheScreenWhileTheMainWindowIsHidden)
{
    QWidget haupt;
    haupt.setGeometry(0, 0, 200, 150); // never shown
    WarteAnzeige anzeige(&haupt);
    ASSERT_TRUE(anzeige.start());
    CWaitFenster* fenster = anzeige.fenster();
    ASSERT_NE(fenster, nullptr);
    const QRect schirm = haupt.screen()->availableGeometry();
    EXPECT_LE((fenster->geometry().center() - schirm.center()).manhattanLength(), 2);
    anzeige.ende();
    loescheGeschlossene();
}

TEST_F(WarteAnzeigeTest, TheLongOperationsPumpServesTheTimer)
{
    WarteAnzeige anzeige(&m_haupt);
    ASSERT_TRUE(anzeige.start());
    QCoreApplication::processEvents();
    CWaitFenster* fenster = anzeige.fenster();
    ASSERT_NE(fenster, nullptr);
    const Argb vorher = fenster->textBrush().Farbe1;
    bool getickt = false;
    LongOperationPump pump(&m_haupt);
    pump.run([&] {
        // A load that polls at its steps; the deadline only guards against a hang.
        QElapsedTimer uhr;
        uhr.start();
        while (!getickt && uhr.elapsed() < 10000) {
            // With a poll about every 10 ms and a timer of 150 ms, several polls pass before the
            // first tick.
            QThread::msleep(10);
            pump.poll();
            // A full repaint moves the colours as well, so a changed colour alone would not prove
            // a tick. Only a last drawing without background does.
            getickt = fenster->textBrush().Farbe1.value != vorher.value
                && !fenster->letzteZeichnung().hintergrund;
        }
    });
    EXPECT_TRUE(getickt);
    anzeige.ende();
}

} // namespace
