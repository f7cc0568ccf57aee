#pragma once
// How the C library's heap treats memory the program frees. The thumbnail grid reads and
// decodes hundreds of stored thumbnails a second; each decoded image (up to 200 x 200
// pixels, 160 KB) lives only until it is drawn or cached. With the library's defaults a
// freed image at the top of the heap is handed back to the kernel at once and faults in
// again, page by page, on the next read; a thumbnail of 160 KB is even mapped and unmapped
// on its own. Measured on the stored-thumbnail read, that round trip cost about a third of
// the time of a read.
//
// Called once at the very start of the program (shell/start/main.cpp), before any thread starts,
// and by the benchmarks that stand for the program. Without the GNU C library it does
// nothing.

namespace HeapSettings {

/// Blocks below this size come from the heap, not from a mapping of their own: every
/// thumbnail up to the largest one the program reads (1024 x 1024 x 4 bytes), while whole
/// pictures (tens of MB) still get their own mapping and go back to the kernel when freed.
inline constexpr int MMAP_THRESHOLD = 4 * 1024 * 1024 + 64 * 1024;
/// Free memory at the top of the heap beyond this is returned to the kernel: room for a
/// screenful of freed thumbnails and decoder buffers.
inline constexpr int TRIM_THRESHOLD = 32 * 1024 * 1024;
/// Extra memory taken whenever the heap grows, so a burst of reads does not grow it by
/// small steps.
inline constexpr int TOP_PAD = 4 * 1024 * 1024;

/// Applies the three settings above. True when the library accepted all of them (and
/// without the GNU C library, where there is nothing to set).
bool applyForProgram();

} // namespace HeapSettings
