#pragma once
// OrderedPipeline: the one way a long operation on the GUI thread has a list of items worked
// on by worker threads and takes the results in list order. Each item has up to N jobs, one
// per stage; a stage is a WorkQueue (core/util/WorkQueue.h) with its own number of workers
// (decoding on every core, copying on one). The GUI thread sends the items in list order,
// never more than `inFlight` ahead of the item it takes next, which bounds what waits in
// memory; it takes an item once all its jobs have returned, so later items that finish first
// wait for the ones before them. The import and "Bilder anzeigen" run on it.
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

#include "core/util/WorkQueue.h"
#include "ui/work/LongOperationPump.h"

#include <algorithm>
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
            m_stages[size_t(stage)]->queue(
                [work = std::move(work), slot, index](std::stop_token stop) mutable -> Delivery {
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
                });
        }

    private:
        friend class OrderedPipeline;
        Jobs(Stages& stages, int index, Slot& slot)
            : m_stages(stages)
            , m_index(index)
            , m_slot(slot)
        {
        }
        Stages& m_stages;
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

    /// A pipeline whose stage s has `stageThreads[s]` workers (0: one per core). `inFlight`
    /// items at most are sent and not yet taken; 0: twice the workers of the largest stage.
    OrderedPipeline(LongOperationPump& pump, std::vector<int> stageThreads, int inFlight = 0)
        : m_pump(pump)
        , m_stageThreads(std::move(stageThreads))
        , m_inFlight(inFlight)
    {
        if (m_inFlight <= 0) {
            int most = 1;
            for (const int threads : m_stageThreads)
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
        m_stop = false;
        m_pump.run([&] { taken = laufen(count); });
        return taken;
    }

private:
    int laufen(int count)
    {
        std::deque<Slot> unterwegs; // items [taken, sent)
        int taken = 0;
        int sent = 0;
        auto receive = [&](Delivery& delivery) {
            if (m_stop || delivery.index < taken)
                return;
            Slot& slot = unterwegs[size_t(delivery.index - taken)];
            if (delivery.fill)
                delivery.fill(slot.item);
            if (delivery.fehler && !slot.fehler)
                slot.fehler = delivery.fehler;
            --slot.offen;
        };
        Stages stages;
        stages.reserve(m_stageThreads.size());
        for (const int threads : m_stageThreads)
            stages.push_back(std::make_unique<WorkQueue<Delivery>>(threads, receive));

        auto senden = [&] {
            while (!m_stop && sent < count && sent - taken < m_inFlight) {
                unterwegs.emplace_back();
                Jobs jobs(stages, sent, unterwegs.back());
                if (send)
                    send(sent, unterwegs.back().item, jobs);
                ++sent;
            }
        };

        senden();
        while (!m_stop && taken < count) {
            Slot& slot = unterwegs.front();
            if (slot.offen > 0) {
                m_pump.waitForEvents(m_wakeMs);
                if (tick && !tick(taken))
                    m_stop = true;
                continue;
            }
            Slot fertig = std::move(slot);
            unterwegs.pop_front();
            const int index = taken++;
            if (take && !take(index, fertig.item, fertig.fehler))
                m_stop = true;
            senden();
        }
        m_stop = true;
        // Each stage drops what is queued, stops what runs and joins its workers.
        stages.clear();
        return taken;
    }

    LongOperationPump& m_pump;
    std::vector<int> m_stageThreads;
    int m_inFlight = 0;
    int m_wakeMs = 50;
    bool m_stop = false;
};
