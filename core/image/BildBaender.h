#pragma once
// Row bands: the imaging filters split a picture into bands of rows (or groups of columns) and run
// them on all cores. The calling thread works on bands too, so a call from a worker of a busy pool
// still finishes; it returns after every band ran. Bands never overlap, so a filter whose bands write
// only their own rows gives the same bytes for any number of threads.

#include <functional>

namespace imaging {

/// How many threads a filter uses for `threads` (0: every core the machine has).
int BandThreads(int threads);

/// Runs work(begin, end) for the bands [0, grain), [grain, 2·grain), ... of [0, count) on up to
/// BandThreads(threads) threads, the caller's among them. Returns when all bands are done.
void RunBands(int count, int grain, int threads, const std::function<void(int begin, int end)>& work);

} // namespace imaging
