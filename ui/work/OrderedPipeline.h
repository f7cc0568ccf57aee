#pragma once
// OrderedPipeline: the one way a long operation on the GUI thread has a list of items worked
// on by worker threads and takes the results in list order. Each item has up to N jobs, one
// per stage; a stage is a WorkQueue (core/util/WorkQueue.h) with its own number of workers
// (decoding on every core, copying on one). The GUI thread sends the items in list order,
// never more than `inFlight` ahead of the item it takes next, which bounds what waits in
// memory; it takes an item once all its jobs have returned, so later items that finish first
// wait for the ones before them. The import, "Bilder anzeigen", the HTML export and the
// database test's readability pass run on it; the picture searches walk on it (below).
//
//     struct Platz { FileThumbnail::Result thumbnail; CImportKopierer::Ergebnis kopie; };
//     OrderedPipeline<Platz> pipeline(pumpe, { 0, 1 });
//     pipeline.send = [&](int n, Platz&, auto& jobs) {
//         jobs.add(0, [input] { return FileThumbnail::Make(input); }, &Platz::thumbnail);
//         jobs.add(1, [auftrag] { return CImportKopierer::Ausfuehren(auftrag); }, &Platz::kopie);
//     };
//     pipeline.take = [&](int n, Platz& platz, std::exception_ptr fehler) { ...; return true; };
//     pipeline.tick = [&](int n) { return fortschritt.step(n); };
//     pipeline.run(count);
//
// Waiting: run() runs inside the pump's run (LongOperationPump::run): it serves paint and
// timers, keeps user input out except Esc and sets the busy flag. While the next item is not
// complete it waits through LongOperationPump::waitForEvents, woken at least every `wakeMs`
// so that `tick` looks at Esc and the progress even while one large file is worked on.
//
// Stopping: `take` or `tick` returning false, or cancel(), stops the run. What was taken
// stays taken; nothing more is sent or taken, the stages drop their queued jobs, running
// jobs are asked to stop through their stop token, and run() returns only after every
// worker has been joined, so no job writes anything afterwards.
//
// Errors: a job that throws fills no slot; its item is still taken in its place in the
// list, with the exception handed to `take`.
//
// GUI thread only. Jobs hold copied inputs (they capture by value) and never touch the item
// slots: a job's result is moved into its slot on the GUI thread.
//
// Walking: when the number of items is not known in advance (a search walks the database a
// record at a time on the GUI thread), the caller drives the pipeline itself instead of run():
//
//     pipeline.begin();
//     while (walk.next())                       // the caller's walk, on the GUI thread
//         if (!pipeline.push([&](int n, Platz& platz, auto& jobs) { ... }))
//             break;                            // stopped
//     pipeline.finish();                        // takes the rest, joins every worker
//
// push() sends one item; when `inFlight` items are already out, it first takes the oldest,
// waiting for it through the pump (paint, timers and Esc are served), and afterwards takes
// whatever is complete at the front. `take` and `tick` work as in run(); a stop (either of
// them returning false, or cancel()) makes push() and finish() join every worker before they
// return false, and nothing is taken afterwards. The walk runs inside a run of a pump that
// the caller (or its caller) started, whose filter serves the waits; the pipeline waits
// through the pump it was given. A finish() after that run has ended runs its own pump.
//
// A stage of `Inline` workers has none: its jobs run at once on the GUI thread when they are
// added (a single-threaded run, a machine with one core).

#include "core/util/WorkQueue.h"
#include "ui/work/LongOperationPump.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <vector>

template<class Item> class OrderedPipeline
{
    // One job's result on its way to the GUI thread: what goes into the item's slot, or the
    // exception the job threw.
    struct Delivery
    {
        int index = 0;
        std::function<void(Item&)> fill;
        std::exception_ptr fehler;
    };

    struct Slot
    {
        Item item {};
        int offen = 0; ///< jobs not yet returned
        std::exception_ptr fehler;
    };

    using Stages = std::vector<std::unique_ptr<WorkQueue<Delivery>>>;

public:
    /// The jobs of one item, handed to `send`.
    class Jobs
    {
    public:
        /// Queues `work` on `stage`. It runs on a worker (taking a std::stop_token or
        /// nothing) and returns the value that is moved into `item.*slot` on the GUI thread.
        template<class Work, class Value> void add(int stage, Work work, Value Item::*slot)
        {
            const int index = m_index;
            ++m_slot.offen;
            auto job = [work = std::move(work), slot, index](std::stop_token stop) mutable -> Delivery {
                Delivery delivery;
                delivery.index = index;
                try {
                    std::shared_ptr<Value> value;
                    if constexpr (std::is_invocable_v<Work&, std::stop_token>)
                        value = std::make_shared<Value>(work(std::move(stop)));
                    else
                        value = std::make_shared<Value>(work());
                    delivery.fill = [value, slot](Item& item) { item.*slot = std::move(*value); };
                } catch (...) {
                    delivery.fehler = std::current_exception();
                }
                return delivery;
            };
            WorkQueue<Delivery>* queue = m_pipeline.m_stages[size_t(stage)].get();
            if (!queue) {
                // A stage without workers: the job runs here and now.
                Delivery delivery = job(std::stop_token());
                m_pipeline.receive(delivery);
                return;
            }
            queue->queue(std::move(job));
        }

    private:
        friend class OrderedPipeline;
        Jobs(OrderedPipeline& pipeline, int index, Slot& slot)
            : m_pipeline(pipeline)
            , m_index(index)
            , m_slot(slot)
        {
        }
        OrderedPipeline& m_pipeline;
        int m_index;
        Slot& m_slot;
    };

    /// Sends item `index` (in list order): queue its jobs on `jobs`; `item` is its fresh slot.
    /// An item without jobs is taken as soon as its turn comes.
    std::function<void(int index, Item& item, Jobs& jobs)> send;
    /// Takes item `index` in list order once its jobs have returned; `fehler` holds the
    /// exception of a job that threw (else null). False stops the run.
    std::function<bool(int index, Item& item, std::exception_ptr fehler)> take;
    /// Called after each wait with the number of items taken so far. False stops the run.
    std::function<bool(int taken)> tick;

    /// A stage of this many workers has none: its jobs run on the GUI thread as they are added.
    static constexpr int Inline = -1;

    /// A pipeline whose stage s has `stageThreads[s]` workers (0: one per core; Inline: none).
    /// `inFlight` items at most are sent and not yet taken; 0: twice the workers of the largest
    /// stage.
    OrderedPipeline(LongOperationPump& pump, std::vector<int> stageThreads, int inFlight = 0)
        : m_pump(pump)
        , m_stageThreads(std::move(stageThreads))
        , m_inFlight(inFlight)
    {
        if (m_inFlight <= 0) {
            int most = 1;
            for (const int threads : m_stageThreads)
                if (threads != Inline)
                    most = std::max(most, WorkQueueBase::Workers(threads));
            m_inFlight = 2 * most;
        }
    }
    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;

    /// Longest wait in ms before `tick` is called again (default 50).
    void setWakeMs(int ms) { m_wakeMs = ms; }
    /// Items sent and not yet taken at most.
    int inFlight() const { return m_inFlight; }
    /// Stops the running run after the callback under way (GUI thread).
    void cancel() { m_stop = true; }

    /// Works items 0 .. count-1 inside the pump's run and returns how many were taken. The
    /// workers live for this call only.
    int run(int count)
    {
        int taken = 0;
        m_pump.run([&] { taken = laufen(count); });
        return taken;
    }

    /// Starts a walk (see above): the stages' workers start. GUI thread, inside a run of the
    /// pump.
    void begin()
    {
        anfangen();
        m_walking = true;
    }
    /// Sends the next item of the walk: `fill(index, item, jobs)` queues its jobs as `send`
    /// does. When `inFlight` items are out, the oldest is taken first (waiting for it);
    /// afterwards every complete item at the front is taken. False once the walk has stopped:
    /// then `fill` is not called and every worker has been joined.
    template<class Fill> bool push(Fill&& fill)
    {
        if (!m_walking)
            return false;
        while (!m_stop && m_sent - m_taken >= m_inFlight)
            vorneNehmen();
        if (!m_stop) {
            senden(fill);
            while (!m_stop && !m_unterwegs.empty() && m_unterwegs.front().offen == 0)
                vorneNehmen();
        }
        if (m_stop) {
            beenden();
            return false;
        }
        return true;
    }
    /// Ends the walk: takes every item still out in order (waiting through the pump), then
    /// joins every worker. Returns how many items the walk took; after a stop nothing more
    /// is taken. Called while no pump runs (the walk's own run has ended), it runs its pump
    /// for the wait.
    int finish()
    {
        auto rest = [this] {
            while (m_walking && !m_stop && m_taken < m_sent)
                vorneNehmen();
            beenden();
        };
        if (m_walking && m_taken < m_sent && !LongOperationPump::running())
            m_pump.run(rest);
        else
            rest();
        return m_taken;
    }
    /// True between begin() and the end of the walk (finish() or a stop).
    bool walking() const { return m_walking; }
    /// Items taken so far in the current (or last) walk or run.
    int taken() const { return m_taken; }
    /// Worker threads of the current (or last) walk or run that have not ended yet, as the
    /// stages' queues count them (WorkQueueBase::workersAlive); 0 once every one was joined.
    int workersAlive() const
    {
        int alive = 0;
        for (const auto& counter : m_alive)
            alive += counter->load(std::memory_order_acquire);
        return alive;
    }

private:
    void anfangen()
    {
        m_stop = false;
        m_taken = 0;
        m_sent = 0;
        m_unterwegs.clear();
        m_stages.clear();
        m_alive.clear();
        m_stages.reserve(m_stageThreads.size());
        for (const int threads : m_stageThreads) {
            if (threads == Inline) {
                m_stages.push_back(nullptr);
                continue;
            }
            m_stages.push_back(std::make_unique<WorkQueue<Delivery>>(
                threads, [this](Delivery& delivery) { receive(delivery); }));
            m_alive.push_back(m_stages.back()->workersAlive());
        }
    }

    /// Each stage drops what is queued, stops what runs and joins its workers.
    void beenden()
    {
        m_stop = true;
        m_walking = false;
        m_stages.clear();
        m_unterwegs.clear();
    }

    void receive(Delivery& delivery)
    {
        if (m_stop || delivery.index < m_taken)
            return;
        Slot& slot = m_unterwegs[size_t(delivery.index - m_taken)];
        if (delivery.fill)
            delivery.fill(slot.item);
        if (delivery.fehler && !slot.fehler)
            slot.fehler = delivery.fehler;
        --slot.offen;
    }

    template<class Fill> void senden(Fill& fill)
    {
        m_unterwegs.emplace_back();
        Jobs jobs(*this, m_sent, m_unterwegs.back());
        ++m_sent;
        fill(m_sent - 1, m_unterwegs.back().item, jobs);
    }

    /// Takes the front item once its jobs have returned, else waits once through the pump.
    void vorneNehmen()
    {
        Slot& slot = m_unterwegs.front();
        if (slot.offen > 0) {
            m_pump.waitForEvents(m_wakeMs);
            if (tick && !tick(m_taken))
                m_stop = true;
            return;
        }
        Slot fertig = std::move(slot);
        m_unterwegs.pop_front();
        const int index = m_taken++;
        if (take && !take(index, fertig.item, fertig.fehler))
            m_stop = true;
    }

    int laufen(int count)
    {
        anfangen();
        auto sendeFunktion = [this](int n, Item& item, Jobs& jobs) {
            if (send)
                send(n, item, jobs);
        };
        auto nachfuellen = [&] {
            while (!m_stop && m_sent < count && m_sent - m_taken < m_inFlight)
                senden(sendeFunktion);
        };
        nachfuellen();
        while (!m_stop && m_taken < count) {
            const int vorher = m_taken;
            vorneNehmen();
            if (m_taken != vorher)
                nachfuellen();
        }
        beenden();
        return m_taken;
    }

    LongOperationPump& m_pump;
    std::vector<int> m_stageThreads;
    int m_inFlight = 0;
    int m_wakeMs = 50;
    bool m_stop = false;
    bool m_walking = false;
    int m_taken = 0;
    int m_sent = 0;
    std::deque<Slot> m_unterwegs; ///< items [m_taken, m_sent)
    std::vector<std::shared_ptr<const std::atomic<int>>> m_alive;
    /// Last, so that its workers are joined before anything they deliver to goes.
    Stages m_stages;
};
