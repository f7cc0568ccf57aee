#pragma once
// WorkQueue: jobs run on a fixed set of worker threads, their results come back on the
// thread that made the queue (its owner), one at a time, in the order they finished.
// Every worker pool of the program is one of these: the thumbnail maker, the stages of the
// ordered pipeline (ui/work/OrderedPipeline.h) that the import and "Bilder anzeigen" run on.
//
//     WorkQueue<Made> queue(0, [this](Made& made) { ... on the owner's thread ... });
//     queue.queue([input](std::stop_token stop) { return Made { Make(input, stop) }; });
//
// Who owns what: the owner's thread makes the queue and calls queue(), cancel() and the
// destructor; it must serve events (an event loop or the long-operation pump) for results
// to arrive. A job is a callable holding copied inputs only (it captures by value); it runs
// on a worker and never touches widgets, records or the shown list. Its result travels in
// the queue's outbox under the queue's mutex; the queued call a worker posts to the owner's
// thread only says "look into the outbox", so what cancel() removed from the outbox is
// never delivered, even when that call is already waiting in the event queue.
//
// Generations: cancel() drops the queued jobs and the results not yet delivered and turns
// the generation over. A job of an older generation that a worker holds is skipped before
// it starts; one that runs is asked to stop through its std::stop_token, and what it
// returns is thrown away. Jobs queued after cancel() belong to the new generation.
//
// The destructor cancels, stops and joins every worker: no thread outlives the queue, and no
// job writes anything after it (a job under way finishes or honours its stop token first).
// A job should not throw; if one does, the exception is logged and the job counts as
// delivered without reaching the receiver.
//
// WorkQueue<void> is the same pool without the way back: its jobs return nothing, nothing is
// delivered, and its owner needs no event loop (a plain thread may own one). The owner learns
// that a job ended by its own means; the destructor still joins every worker. The band helper
// of the picture filters (core/image/BildBaender.h) runs on one.

#include <QtCore/QSocketNotifier>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

/// What WorkQueue does whatever its result type.
class WorkQueueBase
{
public:
    WorkQueueBase(const WorkQueueBase&) = delete;
    WorkQueueBase& operator=(const WorkQueueBase&) = delete;

    /// Drops every queued job and every result not yet delivered, asks running jobs to stop
    /// and turns the generation over. Owner's thread.
    void cancel();
    /// Asks every worker to end once the job it holds has returned, without waiting for it:
    /// idle workers end at once, one inside a job when the job returns. Jobs queued later never
    /// run. The destructor still joins every worker. For an owner that must not wait on a job
    /// stuck in the kernel (see ui/work/PfadAnfrage.h); owner's thread.
    void requestStop();
    /// Joins every worker that has ended (after requestStop()) and returns how many have not;
    /// never waits for one that still runs. Owner's thread.
    int joinEnded();

    /// Worker threads.
    int threadCount() const { return int(m_workers.size()); }
    /// This queue's worker threads that have not ended yet: counted up for each worker as it
    /// is started and down by the worker itself as the last thing it does. The counter stays
    /// readable after the queue is gone, so a caller (a test) can see that none outlived it,
    /// whatever other threads the process runs. Any thread.
    std::shared_ptr<const std::atomic<int>> workersAlive() const { return m_alive; }
    /// Jobs queued and not yet delivered (or cancelled). Owner's thread.
    int pendingCount() const { return m_pending; }
    /// Workers holding a job right now (running it or about to hand in its result); any
    /// thread. A caller that must know no job is under way waits for 0.
    int busyCount() const { return m_busy.load(std::memory_order_acquire); }
    /// The current generation (turned over by every cancel()); any thread.
    quint64 generation() const { return m_generation.load(std::memory_order_acquire); }

    /// Workers of `threads`: 0 or less means as many as this process may use cores
    /// (QThread::idealThreadCount, at least 1).
    static int Workers(int threads);

protected:
    /// A job as the base runs it: on a worker it computes its result and returns what the
    /// owner's thread runs to hand it to the receiver.
    using Task = std::function<std::function<void()>(std::stop_token)>;

    /// Starts the workers (see Workers). `allDelivered`, when set, runs on the owner's thread
    /// after the delivery that left no job pending.
    WorkQueueBase(int threads, std::function<void()> allDelivered);
    /// Starts the workers of a queue whose jobs deliver nothing (WorkQueue<void>): no notifier
    /// is made, so the owner's thread needs no event dispatcher.
    explicit WorkQueueBase(int threads);
    ~WorkQueueBase();

    void queueTask(Task task);
    /// Cancels, stops and joins every worker; afterwards nothing runs. Idempotent; the
    /// derived class calls it first in its destructor, before its receiver goes.
    void stopWorkers();

private:
    struct Entry
    {
        Task task;
        quint64 generation = 0;
        std::stop_token stop;
    };

    void startWorkers(int threads);
    void work(std::stop_token workerStop);
    /// On the owner's thread: hands what the outbox holds to the receiver.
    void deliver();

    /// The workers wake the owner's thread through an eventfd its notifier watches: a write
    /// and a read the thread checkers see as the hand-over they are, with nothing allocated on
    /// one thread and freed on the other. Both die with the queue.
    struct Weckfd
    {
        Weckfd();
        ~Weckfd();
        Weckfd(const Weckfd&) = delete;
        Weckfd& operator=(const Weckfd&) = delete;
        int fd = -1;
    } m_weckfd;
    /// Watches the eventfd; none in a queue that delivers nothing.
    std::optional<QSocketNotifier> m_wecker;
    std::function<void()> m_allDelivered;
    /// False for WorkQueue<void>: results go nowhere and nothing is counted pending.
    const bool m_deliver = true;
    // The mutex guards the jobs, the outbox, the posted flag, the stop source and every
    // change of the generation.
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Entry> m_jobs;
    /// Finished jobs on their way to the owner's thread. A worker puts a result here only
    /// while its job's generation is current; cancel() empties it.
    std::deque<std::function<void()>> m_outbox;
    /// A wake-up is on its way and its deliver() has not started yet.
    bool m_posted = false;
    /// Stopped and replaced by cancel(): the stop token of every job of one generation.
    std::stop_source m_cancel;
    std::atomic<quint64> m_generation { 0 };
    /// Owner's thread only.
    int m_pending = 0;
    std::atomic<int> m_busy { 0 };
    /// Shared with every worker, which counts itself down when it ends.
    std::shared_ptr<std::atomic<int>> m_alive = std::make_shared<std::atomic<int>>(0);
    /// Per worker, set by the worker as it ends (joinEnded joins only those).
    std::unique_ptr<std::atomic<bool>[]> m_ended;
    std::vector<std::jthread> m_workers;
};

/// A WorkQueue whose jobs return a `Result`, handed to the receiver on the owner's thread.
template<class Result> class WorkQueue : public WorkQueueBase
{
public:
    using Receiver = std::function<void(Result&)>;

    /// `threads` workers (0: one per core). `receiver` gets each result on the owner's
    /// thread; it may call cancel(), queue() or serve events. `allDelivered` as in the base.
    WorkQueue(int threads, Receiver receiver, std::function<void()> allDelivered = {})
        : WorkQueueBase(threads, std::move(allDelivered))
        , m_receiver(std::move(receiver))
    {
    }
    ~WorkQueue() { stopWorkers(); }

    /// Queues `work`, a callable taking a std::stop_token (or nothing) and returning a
    /// Result. It runs on a worker; jobs start in the order they are queued.
    template<class Work> void queue(Work work)
    {
        // `this` is only used by the closure that runs on the owner's thread.
        queueTask([this, work = std::move(work)](std::stop_token stop) mutable -> std::function<void()> {
            std::shared_ptr<Result> result;
            if constexpr (std::is_invocable_v<Work&, std::stop_token>)
                result = std::make_shared<Result>(work(std::move(stop)));
            else
                result = std::make_shared<Result>(work());
            return [this, result] { m_receiver(*result); };
        });
    }

private:
    Receiver m_receiver;
};

/// A WorkQueue whose jobs return nothing and deliver nothing (see the top of this file).
template<> class WorkQueue<void> : public WorkQueueBase
{
public:
    /// `threads` workers (0: one per core).
    explicit WorkQueue(int threads)
        : WorkQueueBase(threads)
    {
    }
    ~WorkQueue() { stopWorkers(); }

    /// Queues `work`, a callable taking a std::stop_token (or nothing). It runs on a worker;
    /// jobs start in the order they are queued. Owner's thread.
    template<class Work> void queue(Work work)
    {
        queueTask([work = std::move(work)](std::stop_token stop) mutable -> std::function<void()> {
            if constexpr (std::is_invocable_v<Work&, std::stop_token>)
                work(std::move(stop));
            else
                work();
            return {};
        });
    }
};
