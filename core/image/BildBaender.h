#pragma once
// Row bands: the one way the program runs a pass over a picture on all cores. The pass is split
// into bands of rows (or of columns, reds, whatever the caller counts) and the bands run on the
// workers of a WorkQueue<void> (core/util/WorkQueue.h) made for the call (or kept by the owner in a
// CBandWorkers); the call returns only after every worker has been joined (or, on kept workers,
// once no band runs any more), so no band writes anything after it. The calling thread
// works on bands too, so a call from a worker of another pool still finishes. Work that reports
// progress (and may be stopped) has the caller wait and report instead. Bands never overlap, so
// a pass whose bands write only their own rows gives the same bytes for any number of threads.
//
// A band that throws: no band starts any more, the bands already running end, every worker is
// joined, and then the first exception thrown reaches the caller (later ones are dropped).
// `progress` is not called once a band has thrown. An exception `progress` throws leaves the
// same way.

#include <atomic>
#include <functional>
#include <memory>

template<class Result> class WorkQueue;

namespace imaging {

/// How many threads a pass uses for `threads` (0 or less: every core this process may use).
int BandThreads(int threads);

/// What a run of bands did.
struct BandRun
{
    /// Every band ran and `progress` never said stop.
    bool complete = true;
    /// Worker threads the run had besides the caller's (0: it ran on the caller's thread alone).
    int workers = 0;
    /// Those workers that have not ended yet: 0 once the call has returned. Any thread.
    std::shared_ptr<const std::atomic<int>> workersAlive;
};

/// Runs work(begin, end) for the bands [0, grain), [grain, 2·grain), ... of [0, count) on up to
/// BandThreads(threads) threads, the caller's among them. Returns when all bands are done. With one
/// thread (or one band) it is a single call work(0, count) on the caller's thread.
BandRun RunBands(int count, int grain, int threads, const std::function<void(int begin, int end)>& work);

/// Workers kept for many runs of bands, for an owner that runs a short pass again and again
/// (a preview that follows a slider): starting and joining threads would cost such a run more
/// than its rows. Its WorkQueue<void> is made at the first run that needs workers and joined
/// when the object goes. The owner's thread makes it, runs bands on it one run at a time and
/// destroys it; the workers wait idle between runs.
class CBandWorkers
{
public:
    /// Runs on up to BandThreads(threads) threads, the caller's among them.
    explicit CBandWorkers(int threads = 0);
    ~CBandWorkers();
    CBandWorkers(const CBandWorkers&) = delete;
    CBandWorkers& operator=(const CBandWorkers&) = delete;

    /// Threads a run uses at most, the caller's among them.
    int threads() const { return m_threads; }

private:
    friend BandRun RunBands(
        CBandWorkers& workers, int count, int grain, const std::function<void(int begin, int end)>& work);
    int m_threads;
    std::unique_ptr<WorkQueue<void>> m_queue;
};

/// As RunBands, on the kept workers of `workers` (the caller works on bands too): it returns
/// only after every band has ended and every job it gave the workers has returned, so no band
/// writes anything after it; a throwing band reaches the caller then. `workers` in the result
/// counts the workers that took part; `workersAlive` stays empty (the workers live on).
BandRun RunBands(
    CBandWorkers& workers, int count, int grain, const std::function<void(int begin, int end)>& work);

/// As RunBands, for work that reports while it runs: `progress(done)` runs on the caller's thread
/// each time the bands ahead of row `done` have all run (`done` rises to `count`; the last call has
/// `count`). Several bands ending at once give one call. With more than one thread the caller does
/// no band itself and only waits, so it answers as soon as a band ends. When `progress` returns
/// false no band starts any more; the call returns once the bands already running ended (a band
/// may end early by watching a flag of its own that `progress` sets), with `complete` false.
BandRun RunBandsWithProgress(int count, int grain, int threads,
    const std::function<void(int begin, int end)>& work, const std::function<bool(int done)>& progress);

} // namespace imaging
