#pragma once
// The one pump of the long operations that run on the GUI thread.
//
// run() installs an event filter on the application for as long as the work runs and
// sets the busy flag (isBusy) that commands, timers and drops check before they start
// anything. While it is installed, poll() serves what is pending: paint and timer events
// and every other non-input event pass; user input (mouse, keys, wheel, touch, tablet,
// shortcuts, context menus, drags) reaches only the one window the pump was told about
// (its input window, with its children and the windows parented to it) and a modal box
// opened while the work runs; all other user input is dropped, not queued. Esc and Space
// are recorded for the polls wherever they were aimed. Work that waits for its workers
// (ui/work/OrderedPipeline.h) sleeps in waitForEvents instead of polling in a loop. This class is
// the one place of the program that serves events outside the application's event loop.
//
// A close of any other main or modeless window (the main window's close box, a tool
// dialog's) is not carried out while the work runs: it sets the abort flag and is carried
// out after the work has returned, so no document is freed under a running loop. When pumps
// nest, the inner one hands the close on by closing, which the outer one records again.
// Windows that come and go by themselves (tool tips, menus and other popups, splash and
// tool windows such as the waiting window) close at once and never end a run: a tip that
// hides while the work runs is no user's wish to stop it.
//
// The running pump (the innermost when pumps nest) is found through running(): the
// application's Esc polls serve events through it, so work that only polls Esc (the core's
// loops) needs no pointer to its pump.
//
// GUI thread only. The pump does not own the input window; it holds it weakly.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <functional>

class QWidget;

class LongOperationPump : public QObject
{
public:
    /// A pump that lets user input through to `inputWindow` only (none when null).
    explicit LongOperationPump(QWidget* inputWindow = nullptr);
    ~LongOperationPump() override;
    LongOperationPump(const LongOperationPump&) = delete;
    LongOperationPump& operator=(const LongOperationPump&) = delete;

    /// Runs `work` with the filter installed and the busy flag set. The filter comes off and
    /// the flag is cleared also when `work` throws (the exception goes on to the caller);
    /// afterwards the recorded closes are carried out. Esc, Space and the abort flag are
    /// forgotten when run starts.
    void run(const std::function<void()>& work);

    /// Serves the pending events once, through the filter. Called by the work at its steps.
    void poll();
    /// Serves the pending events through the filter; when there are none, waits for the next
    /// one, at most `ms` milliseconds (0 or less: does not wait, as poll). For work that waits
    /// for its workers' results (ui/work/OrderedPipeline.h); called while run() runs.
    void waitForEvents(int ms);

    /// True once Esc was pressed during the current run.
    bool escPressed() const { return m_esc; }
    /// True once Space was pressed during the current run.
    bool spacePressed() const { return m_space; }
    /// Forgets a recorded Esc and Space (before a run that polls again).
    void resetKeys();
    /// True once a close was held back during the current run: the work should stop.
    bool abortRequested() const { return m_abort; }

    /// True while any pump runs work.
    static bool isBusy();
    /// The pump whose run is innermost now; null while none runs.
    static LongOperationPump* running();
    /// True when a close of `window` ends a run: a main or modeless window (Qt::Window,
    /// Qt::Dialog), not a tool tip, popup, splash or tool window.
    static bool closeEndsRun(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool reachesAllowedWindow(const QObject* receiver) const;
    void carryOutCloses();

    QPointer<QWidget> m_inputWindow;
    /// Ends a wait of waitForEvents that nothing else ends.
    QTimer m_wecker;
    QPointer<QWidget> m_modalAtStart;
    /// The pump that was running when this one started (nesting); valid while running.
    LongOperationPump* m_outer = nullptr;
    QList<QPointer<QWidget>> m_heldCloses;
    bool m_esc = false;
    bool m_space = false;
    bool m_abort = false;
    bool m_running = false;
};
