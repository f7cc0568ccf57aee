#include "core/image/BildBaender.h"

#include "core/util/WorkQueue.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

namespace imaging {

namespace {

/// One call's bands: which have ended, how far they have all ended from the top, the first
/// failure. It lives on the caller's stack; the workers that take bands from it are joined
/// before the call returns.
struct Bands
{
    const std::function<void(int, int)>* work = nullptr;
    int count = 0;
    int grain = 1;
    int bands = 0;
    std::atomic<int> next { 0 };
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> ended; // per band, under the mutex
    int prefix = 0; // bands [0, prefix) have ended; under the mutex
    std::exception_ptr failure; // the first band that threw; under the mutex

    /// Takes bands until none is left (or a stop or failure left none).
    void run()
    {
        for (;;) {
            const int band = next.fetch_add(1, std::memory_order_relaxed);
            if (band >= bands)
                return;
            const int begin = band * grain;
            std::exception_ptr failed;
            try {
                (*work)(begin, std::min(count, begin + grain));
            } catch (...) {
                failed = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            if (failed) {
                if (!failure)
                    failure = failed;
                stop();
            } else {
                ended[std::size_t(band)] = 1;
                while (prefix < bands && ended[std::size_t(prefix)])
                    ++prefix;
            }
            changed.notify_all();
        }
    }
    /// No band starts any more; a worker that asks afterwards finds none.
    void stop() { next.store(bands, std::memory_order_relaxed); }
    int rows() const { return std::min(count, prefix * grain); }
};

BandRun runBands(int count, int grain, int threads, const std::function<void(int, int)>& work,
    const std::function<bool(int)>* progress)
{
    BandRun run;
    if (count <= 0) {
        if (progress)
            run.complete = (*progress)(0);
        return run;
    }
    grain = std::max(1, grain);
    const int bands = (count + grain - 1) / grain;
    const int used = std::min(BandThreads(threads), bands);
    if (used <= 1) {
        if (!progress) {
            work(0, count);
            return run;
        }
        for (int begin = 0; begin < count; begin += grain) {
            const int end = std::min(count, begin + grain);
            work(begin, end);
            if (!(*progress)(end)) {
                run.complete = false;
                return run;
            }
        }
        return run;
    }
    Bands state;
    state.work = &work;
    state.count = count;
    state.grain = grain;
    state.bands = bands;
    state.ended.assign(std::size_t(bands), 0);
    // A caller that reports only waits; one that does not works on bands itself.
    run.workers = progress ? used : used - 1;
    std::optional<WorkQueue<void>> queue(std::in_place, run.workers);
    run.workersAlive = queue->workersAlive();
    {
        // However this block is left (done, stopped, a band or `progress` threw): no band starts
        // any more, the running ones end, and every worker is joined before `state` goes.
        struct Join
        {
            Bands& state;
            std::optional<WorkQueue<void>>& queue;
            ~Join()
            {
                state.stop();
                queue.reset();
            }
        } join { state, queue };
        for (int i = 0; i < run.workers; ++i)
            queue->queue([&state] { state.run(); });
        if (!progress) {
            state.run();
        } else {
            int reported = 0;
            for (;;) {
                int done = 0;
                {
                    std::unique_lock lock(state.mutex);
                    state.changed.wait(lock, [&] { return state.failure || state.rows() > reported; });
                    if (state.failure)
                        break;
                    done = state.rows();
                }
                reported = done;
                if (!(*progress)(done)) {
                    run.complete = false;
                    break;
                }
                if (done == count)
                    break;
            }
        }
    }
    // The workers are joined: nothing writes `failure` any more.
    if (state.failure)
        std::rethrow_exception(state.failure);
    return run;
}

/// What the jobs of one call on kept workers share with the caller. The bands live on the
/// caller's stack: a job may reach them only while the call is open, and the call, once it
/// has closed, waits for the jobs inside them. A job that comes later (its worker was slow to
/// wake) finds the call closed and touches nothing but this block, which it holds itself.
struct KeptCall
{
    std::mutex mutex;
    std::condition_variable changed;
    Bands* state = nullptr; // null once the call has closed; under the mutex
    int inside = 0; // jobs working on `state`; under the mutex
};

/// The bands of one call on kept workers: `used` threads, the caller's among them.
BandRun runBandsOnKept(
    WorkQueue<void>& queue, int used, int count, int grain, const std::function<void(int, int)>& work)
{
    BandRun run;
    Bands state;
    state.work = &work;
    state.count = count;
    state.grain = grain;
    state.bands = (count + grain - 1) / grain;
    state.ended.assign(std::size_t(state.bands), 0);
    run.workers = used - 1;
    const auto call = std::make_shared<KeptCall>();
    call->state = &state;
    {
        // However this block is left: no band starts any more, the call closes, and it waits
        // for the jobs that are working on `state`.
        struct Schliessen
        {
            Bands& state;
            KeptCall& call;
            ~Schliessen()
            {
                state.stop();
                std::unique_lock lock(call.mutex);
                call.state = nullptr;
                call.changed.wait(lock, [this] { return call.inside == 0; });
            }
        } schliessen { state, *call };
        for (int i = 0; i < run.workers; ++i) {
            queue.queue([call] {
                Bands* pState = nullptr;
                {
                    const std::lock_guard lock(call->mutex);
                    pState = call->state;
                    if (!pState)
                        return;
                    ++call->inside;
                }
                pState->run();
                const std::lock_guard lock(call->mutex);
                --call->inside;
                call->changed.notify_all();
            });
        }
        // The caller takes bands at once: a run whose workers are slow to wake is done by
        // the caller alone, and does not wait for them.
        state.run();
    }
    // No job works on `state` any more: nothing writes `failure`.
    if (state.failure)
        std::rethrow_exception(state.failure);
    return run;
}

} // namespace

CBandWorkers::CBandWorkers(int threads)
    : m_threads(BandThreads(threads))
{
}

CBandWorkers::~CBandWorkers() = default;

BandRun RunBands(
    CBandWorkers& workers, int count, int grain, const std::function<void(int begin, int end)>& work)
{
    if (count <= 0)
        return BandRun();
    grain = std::max(1, grain);
    const int bands = (count + grain - 1) / grain;
    const int used = std::min(workers.m_threads, bands);
    if (used <= 1) {
        work(0, count);
        return BandRun();
    }
    if (!workers.m_queue)
        workers.m_queue = std::make_unique<WorkQueue<void>>(workers.m_threads - 1);
    return runBandsOnKept(*workers.m_queue, used, count, grain, work);
}

int BandThreads(int threads)
{
    return WorkQueueBase::Workers(threads);
}

BandRun RunBands(int count, int grain, int threads, const std::function<void(int begin, int end)>& work)
{
    return runBands(count, grain, threads, work, nullptr);
}

BandRun RunBandsWithProgress(int count, int grain, int threads,
    const std::function<void(int begin, int end)>& work, const std::function<bool(int done)>& progress)
{
    return runBands(count, grain, threads, work, &progress);
}

} // namespace imaging
