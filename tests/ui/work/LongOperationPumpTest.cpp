/*
 * Runs work inside a LongOperationPump and checks which events get through meanwhile: user input
 * goes to the pump's input window, input to other windows is dropped, paints and timers go on, and
 * the close of another main or modeless window waits until the run ends. The fixture shows two
 * counting windows, one given to the pump and one foreign to it; the tests send events from within
 * the callable, then compare counters, visibility and pump state. Synthetic input goes through
 * QApplication::sendEvent and is delivered before that call returns, whereas paints and timers
 * need poll(). The busy flag and the running pump are static, so nested pumps share them.
 */
#include "ui/work/LongOperationPump.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A window that counts what reached it.
class ZaehlFenster : public QWidget
{
public:
    // Counts presses and double clicks but not releases, so one click() adds exactly 1.
    int mouse = 0;
    int keys = 0;
    int wheels = 0;
    int paints = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++mouse; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++mouse; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void wheelEvent(QWheelEvent*) override { ++wheels; }
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// User input as the platform hands it to a widget.
void click(QWidget* w)
{
    const QPointF at(5, 5);
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        // Qt's buttons argument is the state after the event, so the release reports NoButton
        // although the left button caused it.
        QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
}

// Sends the double-click event alone, without the press a platform would send first, so the mouse
// counter rises by 1 through mouseDoubleClickEvent.
void doubleClick(QWidget* w)
{
    const QPointF at(5, 5);
    QMouseEvent event(
        QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void key(QWidget* w, int code, const QString& text = QString())
{
    // Only the press reaches a counter, so one call adds 1 to keys; the text travels with both
    // events, and a line edit inserts it on the press.
    for (QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
        QKeyEvent event(type, code, Qt::NoModifier, text);
        QApplication::sendEvent(w, &event);
    }
}

void type(QWidget* w, const QString& text)
{
    // Works for the letters A to Z only, because the key code is an offset from Qt::Key_A: 'j'
    // becomes 'J', offset 9, which is Qt::Key_J. The original character is passed as text, so its
    // case survives.
    for (QChar c : text)
        key(w, Qt::Key_A + (c.toUpper().unicode() - u'A'), QString(c));
}

// Polls until `done` or five seconds passed.
bool pollUntil(LongOperationPump& pump, const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the first poll, so one already met returns at once. The time
    // limit is looked at only between polls, and the final done() still accepts a condition that
    // came true during the last one.
    while (!done() && timer.elapsed() < 5000)
        pump.poll();
    return done();
}

class LongOperationPumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (ZaehlFenster* w : { &m_eingabe, &m_anderes }) {
            w->resize(200, 100);
            w->show();
        }
    }

    ZaehlFenster m_eingabe;
    ZaehlFenster m_anderes;
    // Declared after the windows because it takes the address of m_eingabe; it is therefore also
    // destroyed before them.
    LongOperationPump m_pump { &m_eingabe };
};

struct Eingabe
{
    const char* name;
    std::function<void(QWidget*)> send;
    std::function<int(const ZaehlFenster&)> count;
};

const std::vector<Eingabe>& eingaben()
{
    // Built once and shared by later calls; the lambdas capture nothing, so they hold no window of
    // a finished test.
    static const std::vector<Eingabe> table {
        { "mouse click", [](QWidget* w) { click(w); }, [](const ZaehlFenster& f) { return f.mouse; } },
        { "double click", [](QWidget* w) { doubleClick(w); }, [](const ZaehlFenster& f) { return f.mouse; } },
        { "key", [](QWidget* w) { key(w, Qt::Key_A, QStringLiteral("a")); },
            [](const ZaehlFenster& f) { return f.keys; } },
        { "Esc", [](QWidget* w) { key(w, Qt::Key_Escape); }, [](const ZaehlFenster& f) { return f.keys; } },
        { "wheel",
            [](QWidget* w) {
                QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(w, &wheel);
            },
            [](const ZaehlFenster& f) { return f.wheels; } },
    };
    return table;
}

TEST_F(LongOperationPumpTest, UserInputReachesOnlyTheInputWindowWhileWorkRuns)
{
    for (const Eingabe& e : eingaben()) {
        SCOPED_TRACE(e.name);
        // The counters keep growing from row to row, and both mouse rows share one counter as both
        // key rows share another, so the checks compare with a value taken just before the run.
        const int anderesVorher = e.count(m_anderes);
        const int eingabeVorher = e.count(m_eingabe);
        m_pump.run([&] {
            e.send(&m_anderes);
            e.send(&m_eingabe);
            // Gives input that was queued rather than dropped the chance to arrive before the
            // counts are compared.
            m_pump.poll();
        });
        EXPECT_EQ(e.count(m_anderes), anderesVorher);
        EXPECT_GT(e.count(m_eingabe), eingabeVorher);

        // Outside the run nothing is filtered.
        e.send(&m_anderes);
        EXPECT_GT(e.count(m_anderes), anderesVorher);
    }
}

TEST_F(LongOperationPumpTest, ChildrenOfTheInputWindowGetInputChildrenOfOthersDoNot)
{
    auto* eigenesFeld = new QLineEdit(&m_eingabe);
    auto* fremdesFeld = new QLineEdit(&m_anderes);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    eigenesFeld->show();
    fremdesFeld->show();
    m_pump.run([&] {
        type(eigenesFeld, QStringLiteral("ja"));
        type(fremdesFeld, QStringLiteral("nein"));
    });
    EXPECT_EQ(eigenesFeld->text(), QStringLiteral("ja"));
    EXPECT_EQ(fremdesFeld->text(), QString());
}

TEST_F(LongOperationPumpTest, WithoutInputWindowAllUserInputIsDropped)
{
    LongOperationPump pump;
    pump.run([&] {
        click(&m_eingabe);
        key(&m_eingabe, Qt::Key_A, QStringLiteral("a"));
    });
    // The fixture is built anew for this test, so the counters start at 0 and can be compared
    // directly.
    EXPECT_EQ(m_eingabe.mouse, 0);
    EXPECT_EQ(m_eingabe.keys, 0);
}

TEST_F(LongOperationPumpTest, PaintAndTimersAreServed)
{
    m_pump.run([&] {
        bool timerFired = false;
        QTimer::singleShot(0, [&] { timerFired = true; });
        EXPECT_TRUE(pollUntil(m_pump, [&] { return timerFired; }));

        // Showing the window may already have painted it, so only a paint beyond this count is
        // accepted.
        const int vorher = m_anderes.paints;
        m_anderes.update();
        EXPECT_TRUE(pollUntil(m_pump, [&] { return m_anderes.paints > vorher; }));
    });
}

TEST_F(LongOperationPumpTest, EscAndSpaceAreRecordedWhereverTheyWereAimed)
{
    struct Fall
    {
        Qt::Key key;
        ZaehlFenster* ziel;
        bool esc;
        bool space;
    };
    // The rows aimed at m_anderes show that a key is recorded although that window never receives
    // it; the Key_A row shows that other keys set neither flag.
    const Fall faelle[] {
        { Qt::Key_Escape, &m_anderes, true, false },
        { Qt::Key_Escape, &m_eingabe, true, false },
        { Qt::Key_Space, &m_anderes, false, true },
        { Qt::Key_A, &m_anderes, false, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.key);
        m_pump.run([&] {
            EXPECT_FALSE(m_pump.escPressed());
            key(f.ziel, f.key);
            // No poll comes before this check: the flags must be set during delivery, and they
            // must outlast the release that key() sends after the press.
            EXPECT_EQ(m_pump.escPressed(), f.esc);
            EXPECT_EQ(m_pump.spacePressed(), f.space);
            m_pump.resetKeys();
            EXPECT_FALSE(m_pump.escPressed());
            EXPECT_FALSE(m_pump.spacePressed());
        });
    }
}

TEST_F(LongOperationPumpTest, BusyInsideAndClearedAfterAlsoWhenTheWorkThrows)
{
    EXPECT_FALSE(LongOperationPump::isBusy());
    bool busyInside = false;
    m_pump.run([&] { busyInside = LongOperationPump::isBusy(); });
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(LongOperationPump::isBusy());

    EXPECT_THROW(m_pump.run([] { throw std::runtime_error("kaputt"); }), std::runtime_error);
    EXPECT_FALSE(LongOperationPump::isBusy());
    // The filter came off with the exception.
    click(&m_anderes);
    // Exactly 1, since this is the test's first click; a filter still installed would leave it at
    // 0.
    EXPECT_EQ(m_anderes.mouse, 1);
}

TEST_F(LongOperationPumpTest, NestedPumpsKeepTheFlagUntilTheOuterEnds)
{
    LongOperationPump inner(&m_eingabe);
    bool busyAfterInner = false;
    m_pump.run([&] {
        inner.run([] {});
        // Read between the end of the inner run and the end of the outer one. A flag simply
        // cleared at the end of any run would be false here.
        busyAfterInner = LongOperationPump::isBusy();
    });
    EXPECT_TRUE(busyAfterInner);
    EXPECT_FALSE(LongOperationPump::isBusy());
}

TEST_F(LongOperationPumpTest, CloseOfAnotherWindowIsHeldAndCarriedOutAfterwards)
{
    bool offenWaehrend = false;
    m_pump.run([&] {
        m_anderes.close();
        m_pump.poll();
        // Sampled after a poll, so a close that was merely postponed to the next event round would
        // already show as hidden.
        offenWaehrend = m_anderes.isVisible();
        EXPECT_TRUE(m_pump.abortRequested());
    });
    EXPECT_TRUE(offenWaehrend);
    EXPECT_FALSE(m_anderes.isVisible());
    EXPECT_TRUE(m_eingabe.isVisible());
}

TEST_F(LongOperationPumpTest, HeldCloseIsCarriedOutAlsoWhenTheWorkThrows)
{
    EXPECT_THROW(m_pump.run([&] {
        m_anderes.close();
        throw std::runtime_error("kaputt");
    }),
        std::runtime_error);
    // The throw follows the close directly, so the held close has to be carried out on the way out
    // of run().
    EXPECT_FALSE(m_anderes.isVisible());
}

TEST_F(LongOperationPumpTest, CloseHeldByAnInnerPumpReachesTheOuterOne)
{
    LongOperationPump inner(&m_eingabe);
    bool offenNachInnen = false;
    m_pump.run([&] {
        inner.run([&] { m_anderes.close(); });
        offenNachInnen = m_anderes.isVisible();
        // The window was closed under the inner pump only, yet the outer one must report the abort
        // as well: the inner run hands over the request together with the held close.
        EXPECT_TRUE(m_pump.abortRequested());
    });
    EXPECT_TRUE(offenNachInnen);
    EXPECT_FALSE(m_anderes.isVisible());
}

TEST_F(LongOperationPumpTest, OnlyTheCloseOfAMainOrModelessWindowEndsTheRun)
{
    // Windows that come and go by themselves close at once; a main or modeless window the
    // user closes is held and asks the work to stop.
    struct Fall
    {
        const char* name;
        Qt::WindowType type;
        // Expected value for three things at once: the window stays visible during the run, abort
        // is requested during it, and the request can still be read afterwards.
        bool endsRun;
    };
    const Fall faelle[] {
        { "main window", Qt::Window, true },
        { "modeless dialog", Qt::Dialog, true },
        { "tool tip", Qt::ToolTip, false },
        { "popup", Qt::Popup, false },
        { "splash", Qt::SplashScreen, false },
        { "tool window", Qt::Tool, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QWidget fenster(nullptr, f.type);
        fenster.resize(50, 20);
        fenster.show();
        bool offenWaehrend = false;
        bool abbruchWaehrend = false;
        m_pump.run([&] {
            fenster.close();
            m_pump.poll();
            offenWaehrend = fenster.isVisible();
            // The same pump serves all rows, so a run has to start with the request cleared: the
            // "tool tip" row expects false right after "modeless dialog" left it true.
            abbruchWaehrend = m_pump.abortRequested();
        });
        EXPECT_EQ(offenWaehrend, f.endsRun) << "held while the work runs";
        EXPECT_EQ(abbruchWaehrend, f.endsRun);
        EXPECT_EQ(m_pump.abortRequested(), f.endsRun);
        EXPECT_FALSE(fenster.isVisible()) << "closed at the latest after the run";
    }
}

TEST_F(LongOperationPumpTest, ATipOrMenuThatClosesDuringTheRunNeverEndsIt)
{
    // The program's own tip and menu, as the platform shows and hides them.
    QMenu menu(&m_anderes);
    menu.addAction(QStringLiteral("Eintrag"));
    // Shown at once rather than faded in, and nothing left over from showing the windows
    // that would hide it before it is looked at.
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    QCoreApplication::processEvents();
    m_pump.run([&] {
        QToolTip::showText(m_anderes.mapToGlobal(QPoint(5, 5)), QStringLiteral("Tipp"), &m_anderes);
        EXPECT_TRUE(QToolTip::isVisible());
        // The tip closes itself a moment after it was told to hide, on a timer the pump serves.
        QToolTip::hideText();
        EXPECT_TRUE(pollUntil(m_pump, [] { return !QToolTip::isVisible(); }));
        // popup() returns at once, unlike exec(), so the work itself can go on to close the menu.
        menu.popup(m_anderes.mapToGlobal(QPoint(5, 5)));
        m_pump.poll();
        menu.close();
        m_pump.poll();
        EXPECT_FALSE(m_pump.abortRequested());
    });
    EXPECT_FALSE(m_pump.abortRequested());
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(m_anderes.isVisible());
}

TEST_F(LongOperationPumpTest, TheRunningPumpIsTheInnermostOne)
{
    EXPECT_EQ(LongOperationPump::running(), nullptr);
    LongOperationPump inner(&m_eingabe);
    LongOperationPump* waehrendAussen = nullptr;
    LongOperationPump* waehrendInnen = nullptr;
    LongOperationPump* nachInnen = nullptr;
    m_pump.run([&] {
        waehrendAussen = LongOperationPump::running();
        // The inner exception is caught here, inside the outer work, so the outer run continues
        // and the next sample can be taken.
        EXPECT_THROW(inner.run([&] {
            waehrendInnen = LongOperationPump::running();
            throw std::runtime_error("kaputt");
        }),
            std::runtime_error);
        nachInnen = LongOperationPump::running();
    });
    EXPECT_EQ(waehrendAussen, &m_pump);
    EXPECT_EQ(waehrendInnen, &inner);
    EXPECT_EQ(nachInnen, &m_pump) << "an inner run that threw gives the outer pump back";
    EXPECT_EQ(LongOperationPump::running(), nullptr);
}

TEST_F(LongOperationPumpTest, TheInputWindowMayCloseItself)
{
    m_pump.run([&] { m_eingabe.close(); });
    EXPECT_FALSE(m_eingabe.isVisible());
    // Closing the pump's own input window does not count as a request to stop, unlike the close of
    // m_anderes in the tests above.
    EXPECT_FALSE(m_pump.abortRequested());
}

TEST_F(LongOperationPumpTest, AModalBoxOpenedDuringTheWorkGetsInputOneOpenBeforeDoesNot)
{
    ZaehlFenster vorher;
    vorher.setWindowModality(Qt::ApplicationModal);
    vorher.show();
    ZaehlFenster frage;
    // Set before show(), because Qt does not apply a changed modality to a window that is already
    // visible.
    frage.setWindowModality(Qt::ApplicationModal);
    m_pump.run([&] {
        key(&vorher, Qt::Key_A, QStringLiteral("a"));
        frage.show();
        key(&frage, Qt::Key_A, QStringLiteral("a"));
        // Hidden rather than closed, so no close event plays a part in this test.
        frage.hide();
    });
    // Both windows are application modal and neither is the pump's input window; what differs is
    // that vorher was shown before the run and frage during it.
    EXPECT_EQ(vorher.keys, 0);
    EXPECT_EQ(frage.keys, 1);
}

} // namespace
