#include "core/image/BildBaender.h"

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace imaging {

namespace {

/// One call's bands. Shared with the pool's tasks, which may start after the call returned: a task
/// that finds no band left does not touch `work`, which lives only as long as the call.
struct Bands
{
    const std::function<void(int, int)>* work = nullptr;
    int count = 0;
    int grain = 1;
    int bands = 0;
    std::atomic<int> next { 0 };
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;

    void run()
    {
        for (;;) {
            const int band = next.fetch_add(1, std::memory_order_relaxed);
            if (band >= bands)
                return;
            const int begin = band * grain;
            const int end = std::min(count, begin + grain);
            (*work)(begin, end);
            const std::lock_guard lock(mutex);
            if (++done == bands)
                finished.notify_all();
        }
    }
};

/// The filters' own pool: the global pool may be full of callers waiting for their bands.
QThreadPool& bandPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

/// One reporting call's bands: which have ended, how far they have all ended from the top, and
/// the stop. Shared with the pool's tasks like Bands.
struct GemeldeteBands
{
    const std::function<void(int, int)>* work = nullptr;
    int count = 0;
    int grain = 1;
    int bands = 0;
    std::atomic<int> next { 0 };
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> ended; // per band, under the mutex
    int prefix = 0; // bands [0, prefix) have ended
    int endedCount = 0;

    void run()
    {
        for (;;) {
            const int band = next.fetch_add(1, std::memory_order_relaxed);
            if (band >= bands)
                return;
            const int begin = band * grain;
            (*work)(begin, std::min(count, begin + grain));
            const std::lock_guard lock(mutex);
            ended[std::size_t(band)] = 1;
            ++endedCount;
            while (prefix < bands && ended[std::size_t(prefix)])
                ++prefix;
            changed.notify_all();
        }
    }
    int rows() const { return std::min(count, prefix * grain); }
};

} // namespace

int BandThreads(int threads)
{
    return threads > 0 ? threads : std::max(1, QThread::idealThreadCount());
}

void RunBands(int count, int grain, int threads, const std::function<void(int begin, int end)>& work)
{
    if (count <= 0)
        return;
    grain = std::max(1, grain);
    const int bands = (count + grain - 1) / grain;
    const int helpers = std::min(BandThreads(threads), bands) - 1;
    if (helpers <= 0) {
        work(0, count);
        return;
    }
    auto state = std::make_shared<Bands>();
    state->work = &work;
    state->count = count;
    state->grain = grain;
    state->bands = bands;
    for (int i = 0; i < helpers; ++i)
        bandPool().start(QRunnable::create([state] { state->run(); }));
    state->run();
    std::unique_lock lock(state->mutex);
    state->finished.wait(lock, [&] { return state->done == state->bands; });
}

bool RunBandsWithProgress(int count, int grain, int threads,
    const std::function<void(int begin, int end)>& work, const std::function<bool(int done)>& progress)
{
    if (count <= 0)
        return progress(0);
    grain = std::max(1, grain);
    const int bands = (count + grain - 1) / grain;
    const int workers = std::min(BandThreads(threads), bands);
    if (workers <= 1) {
        for (int begin = 0; begin < count; begin += grain) {
            const int end = std::min(count, begin + grain);
            work(begin, end);
            if (!progress(end))
                return false;
        }
        return true;
    }
    auto state = std::make_shared<GemeldeteBands>();
    state->work = &work;
    state->count = count;
    state->grain = grain;
    state->bands = bands;
    state->ended.assign(std::size_t(bands), 0);
    for (int i = 0; i < workers; ++i)
        bandPool().start(QRunnable::create([state] { state->run(); }));
    int reported = 0;
    for (;;) {
        int done = 0;
        {
            std::unique_lock lock(state->mutex);
            state->changed.wait(lock, [&] { return state->rows() > reported; });
            done = state->rows();
        }
        reported = done;
        if (!progress(done))
            break;
        if (done == count)
            return true;
    }
    // Stopped: no band starts any more. Every band handed out before the exchange runs to its
    // end (or its own early end); a task that asks afterwards finds none and never reads `work`.
    const int taken = std::min(bands, state->next.exchange(bands, std::memory_order_relaxed));
    std::unique_lock lock(state->mutex);
    state->changed.wait(lock, [&] { return state->endedCount == taken; });
    return false;
}

} // namespace imaging
