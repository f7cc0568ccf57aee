#pragma once
// CPfadAnfrage: questions to the file system that may hang (free space of a mount, whether a
// folder exists, the picture count of a database file), asked on worker threads so that a
// window never waits for a network server that went away. The answer of each question comes
// back on the GUI thread, to a receiver that still listens.
//
// Who owns what: one long-lived instance (Dienst()) owns a WorkQueue of kWorker workers; the
// dialogs only borrow it. A dialog holds a Kanal (its link) and asks through it; closing the
// dialog (or destroying it) closes the Kanal on the GUI thread, and from then on nothing of
// its questions is delivered: an answer already on its way is dropped at the GUI thread, and
// a question still queued is skipped when a worker takes it. Dialogs never wait for a worker.
//
// Threads: questions run on the queue's workers and must hold copies only (they capture by
// value and never touch a widget); answers run on the GUI thread. The workers are bounded:
// when every one of them hangs in a syscall, further questions wait in the queue; the dialogs
// show what they show for an unanswered path ("…", a red entry, a row not yet there) and
// close at once. A question does not time out: it stays pending until its syscall returns.
//
// Program end: the instance is ended when the QCoreApplication goes (a post routine). It drops
// the queued questions, asks every worker to end and gives them kAbschiedMs to do so. A worker
// inside a syscall that returns by then is joined, and so is every idle one. A worker stuck in
// the kernel cannot be joined (no signal or stop token reaches a thread in an uninterruptible
// wait): its queue is then kept apart, not destroyed, and that one thread ends with the
// process, which does not wait for it; nothing is detached, and no answer is delivered after
// the end. Should its call return first, the thread ends by itself and the next end of any
// helper joins it. See ui/work/README.md.

#include "core/util/WorkQueue.h"

#include <QtCore/QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class CPfadAnfrage
{
public:
    /// The link of one receiver (a dialog, a combo box). GUI thread only. Open when made.
    class Kanal
    {
    public:
        Kanal();
        /// Closes the link.
        ~Kanal();
        Kanal(const Kanal&) = delete;
        Kanal& operator=(const Kanal&) = delete;

        /// Nothing of the questions asked so far is delivered any more.
        void schliessen();
        /// A new run: closes the link and opens a fresh one; answers to earlier questions stay
        /// dropped.
        void neu();
        bool offen() const { return m_offen->load(std::memory_order_relaxed); }
        /// Calls `fertig` from `empfaenger`'s event loop if this link is still open then: a run
        /// with nothing to ask ends the way a run whose answers all came does.
        template<class Fertig> void spaeter(QObject* empfaenger, Fertig fertig) const
        {
            QMetaObject::invokeMethod(
                empfaenger,
                [offen = m_offen, fertig = std::move(fertig)] {
                    if (offen->load(std::memory_order_relaxed))
                        fertig();
                },
                Qt::QueuedConnection);
        }

    private:
        friend class CPfadAnfrage;
        // Set on the GUI thread; the workers read it only to skip questions nobody waits for.
        std::shared_ptr<std::atomic<bool>> m_offen;
    };

    /// Workers of the program's instance.
    static constexpr int kWorker = 4;
    /// How long the end of the program gives the workers to return.
    static constexpr int kAbschiedMs = 500;
    /// How long an end with a stuck worker gives the idle ones to leave their wait.
    static constexpr int kIdleEndeMs = 200;

    /// The program's instance, made on first use on the GUI thread (a QCoreApplication must
    /// exist) and ended when the application object goes.
    static CPfadAnfrage& Dienst();
    /// Ends the program's instance (beenden(kAbschiedMs), then deletes it); the next Dienst()
    /// makes a new one. The application's end runs it; GUI thread.
    static void DienstBeenden();

    /// A helper of its own with `nWorker` workers (tests). GUI thread.
    explicit CPfadAnfrage(int nWorker = kWorker);
    /// Ends (beenden(0)). When a worker is still stuck, the queue is kept apart (not destroyed,
    /// never detached) and its threads end with the process; a later beenden() of any helper
    /// joins and frees it once its workers have come back.
    ~CPfadAnfrage();
    CPfadAnfrage(const CPfadAnfrage&) = delete;
    CPfadAnfrage& operator=(const CPfadAnfrage&) = delete;

    /// Asks `frage` (a callable returning the answer, holding copies only) on a worker and hands
    /// the answer to `antwort` on the GUI thread while `kanal` is still open. A question whose
    /// link closed before it started is not asked. After beenden() nothing is asked and nothing
    /// answered. GUI thread.
    template<class Frage, class Antwort> void fragen(const Kanal& kanal, Frage frage, Antwort antwort)
    {
        using Ergebnis = std::decay_t<std::invoke_result_t<Frage&>>;
        if (!m_queue || m_bBeendet)
            return;
        m_queue->queue(
            [offen = kanal.m_offen, frage = std::move(frage), antwort = std::move(antwort)]() mutable {
                Zustellung zustellung;
                if (!offen->load(std::memory_order_relaxed))
                    return zustellung; // closed before it started: nobody waits for it
                auto ergebnis = std::make_shared<Ergebnis>(frage());
                // Runs on the GUI thread, where the link is closed: checked there, not here.
                zustellung.abgeben = [offen, ergebnis, antwort]() mutable {
                    if (offen->load(std::memory_order_relaxed))
                        antwort(*ergebnis);
                };
                return zustellung;
            });
    }

    /// Drops every question not yet started and every answer not yet delivered, asks the
    /// workers to end and waits up to `nWarteMs` for those inside a question. True when none is
    /// any more and every worker was joined; false when one is still inside its question (it
    /// ends when that returns; a later call joins it). After the first call nothing more is
    /// asked. GUI thread.
    bool beenden(int nWarteMs);

    /// Questions asked and neither answered nor dropped yet. GUI thread.
    int offeneFragen() const { return m_queue ? m_queue->pendingCount() : 0; }
    /// Workers inside a question right now; any thread.
    int beschaeftigt() const { return m_queue ? m_queue->busyCount() : 0; }
    /// The queue's count of its workers that have not ended; stays readable after the end.
    std::shared_ptr<const std::atomic<int>> workersAlive() const { return m_alive; }

private:
    struct Zustellung
    {
        std::function<void()> abgeben;
    };

    using Queue = WorkQueue<Zustellung>;
    /// Queues whose workers hung when their helper went; reachable to the end of the process.
    static std::vector<std::unique_ptr<Queue>>& Zurueckgelassen();
    /// Frees the queues kept apart whose workers have all ended.
    static void ZurueckgelasseneFreigeben();

    std::unique_ptr<Queue> m_queue;
    std::shared_ptr<const std::atomic<int>> m_alive;
    bool m_bBeendet = false;
};
