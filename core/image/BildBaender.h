#pragma once
// Row bands: the imaging filters split a picture into bands of rows (or groups of columns) and run
// them on all cores. The calling thread works on bands too, so a call from a worker of a busy pool
// still finishes; it returns after every band ran. Work that reports progress (and may be stopped)
// has the caller wait and report instead; the pool's tasks never wait on anything, so its bands
// still run when the pool is busy with other calls. Bands never overlap, so a filter whose bands write
// only their own rows gives the same bytes for any number of threads.

#include <functional>

namespace imaging {

/// How many threads a filter uses for `threads` (0: every core the machine has).
int BandThreads(int threads);

/// Runs work(begin, end) for the bands [0, grain), [grain, 2·grain), ... of [0, count) on up to
/// BandThreads(threads) threads, the caller's among them. Returns when all bands are done.
void RunBands(int count, int grain, int threads, const std::function<void(int begin, int end)>& work);

/// As RunBands, for work that reports while it runs: `progress(done)` runs on the caller's thread
/// each time the bands ahead of row `done` have all run (`done` rises to `count`; the last call has
/// `count`). Several bands ending at once give one call. With more than one thread the caller does
/// no band itself and only waits, so it answers as soon as a band ends. When `progress` returns
/// false no band starts any more; the call returns false once the bands already running ended (a
/// band may end early by watching a flag of its own that `progress` sets). True when every band
/// ran and `progress` never said stop.
bool RunBandsWithProgress(int count, int grain, int threads,
    const std::function<void(int begin, int end)>& work, const std::function<bool(int done)>& progress);

} // namespace imaging
