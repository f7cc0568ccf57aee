#pragma once
// ProgressScope: the progress bar of one long loop on the GUI thread. It starts the bar in
// the status bar (CRueckmeldung::FortschrittStart), and its step() moves the bar, polls Esc
// and restores the wait cursor at most once per interval, so a loop over 100,000 pictures
// pays for a clock read per item and nothing more. The interval is the program's one
// (ProcessSettings::progressInterval, read through Interval()) unless a caller sets its own. The bar ends
// when the scope ends, on every path out of the loop (a break, an early return, an exception), or earlier
// with end().
//
//     ProgressScope::Options options;
//     options.pollEsc = true;
//     options.waitCursor = &warten;
//     ProgressScope progress(n, StringTable::load(Res::IDS_SUCHE_BILDDATEIEN), options);
//     for (...) {
//         ...
//         if (!progress.step(i + 1))
//             break; // Esc
//         if (progress.updated())
//             ... // what else the loop shows at the same pace (the window title)
//     }
//
// GUI thread only, like the CRueckmeldung it reports to (the one installed when the scope
// starts).

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class CMyWaitCursor;
class CRueckmeldung;

class ProgressScope
{
public:
    struct Options
    {
        /// Shortest time between two updates in ms; 0 updates at every step; below 0: the
        /// program's interval (Interval()).
        int intervalMs = -1;
        /// Poll Esc at each update; step() is false once Esc was seen.
        bool pollEsc = false;
        /// Show "done/total" as the status text before each update.
        bool countInStatus = false;
        /// Restored at each update that did not end in Esc (not owned; may be null).
        CMyWaitCursor* waitCursor = nullptr;
        /// False: no bar is started, moved or ended (the caller reports elsewhere and
        /// uses only the pace of updated()).
        bool showBar = true;
    };

    /// Starts the bar with `total` steps (clamped to int) and the text `label`.
    ProgressScope(qint64 total, const QString& label, Options options);
    /// end().
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    /// Records that `done` items are finished. When the interval has passed since the last
    /// update (or the start), updates: the status text, the bar at `done` (at most
    /// `total`), the Esc poll, the wait cursor. False when Esc was seen; the loop stops.
    bool step(qint64 done);
    /// True when the next step() would update (the interval has passed), without
    /// updating: for a loop that skips steps between updates.
    bool due() const;
    /// The program's shortest time between two progress updates and Esc polls, in ms
    /// (ProcessSettings::progressInterval: 1000; tests set 0). Every long loop paces by it.
    static int Interval();

    /// True when the last step() updated.
    bool updated() const { return m_updated; }
    /// The last update's position in percent of the total (0 to 100).
    int percent() const;
    /// Ends the bar now; later calls and the destructor do nothing more.
    void end();

private:
    CRueckmeldung& m_rueck;
    Options m_options;
    qint64 m_total = 0;
    qint64 m_position = 0;
    /// When the bar last moved, on the coarse monotonic clock (ms): asked at every step of
    /// loops of a hundred thousand rows, where a precise clock read costs as much as the
    /// row's test, and the interval is far above the coarse clock's few milliseconds.
    qint64 m_lastMs = 0;
    bool m_updated = false;
    bool m_ended = false;
};
