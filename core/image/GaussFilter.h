#pragma once
// QGaussFilter: the Gaussian blur and the unsharp mask that sharpen pictures for drawing, the editing
// dialogs, the HTML export and the batch conversion.
//
// Everything is integer arithmetic on QImage::Format_ARGB32 scan lines (channel bits: 1 blue, 2 green,
// 4 red, 8 alpha, the byte order of an ARGB32 pixel in memory). The kernel's weights are integers whose
// outermost weight is 1; the blur is separable (a horizontal pass, then a vertical one). Each pass runs
// over all four channels of a pixel at once, in row bands on all cores; the channels outside the set
// keep the source's bytes. The unsharp mask does both passes and the combination band by band (each
// band blurs the rows it needs across into a buffer of its own). The results are the same bytes for
// any number of threads. The callback runs on the caller's thread once for each channel of each step
// (horizontal, vertical, combination). GaussPass calls it after its pass. UnsharpMask, which does the
// steps together, calls it while the work runs: callback k of n once the first k/n of the rows are
// done, so a caller can show progress, and a stop ends the work there (the bands running end at their
// next row) and gives the null result.
//
// A filter object is used by one thread at a time; different threads use different objects.

#include <QtGui/QImage>

#include <atomic>
#include <cstdint>
#include <vector>

class QRect;

class QGaussFilter
{
public:
    /// Called after each channel with `m_lUser`; a nonzero answer stops the work (result null).
    using Callback = int (*)(std::intptr_t user);

    enum class Richtung { Horizontal, Vertikal };

    static constexpr int MaxKernelLength = 51;

    QGaussFilter() = default;
    virtual ~QGaussFilter();
    QGaussFilter(const QGaussFilter&) = delete;
    QGaussFilter& operator=(const QGaussFilter&) = delete;

    /// The source sharpened by `radius` and `depth` (1.0 = 100 %) in the channels of `channels`; the
    /// other channels are copied. With `area`, only its intersection with the picture is filtered and
    /// the rest is the source's. Result: a new ARGB32 picture of the source's size, or null when the
    /// source is null, the area misses the picture, the radius needs more than 51 taps (about 10.1 and
    /// above) or the callback stopped. The source is never changed.
    QImage UnsharpMask(
        const QImage& source, float radius, float depth, const QRect* area = nullptr, int channels = 7);
    /// The source blurred in `channels` (the other channels are undefined unless the kernel is the
    /// single weight 1, which copies them); null as for UnsharpMask.
    QImage GaussBlur(const QImage& source, float radius, const QRect* area = nullptr, int channels = 7);
    /// One pass of the current kernel in one direction; null for a null source, an area that misses
    /// the picture or a stop.
    QImage GaussPass(const QImage& source, int channels, Richtung richtung, const QRect* area = nullptr);
    /// Builds the kernel of `radius`; false (and no kernel) when it needs more than 51 taps or the
    /// radius is not a number.
    bool MakeKernel(float radius);

    /// The kernel's weights (left to right) and their sum.
    const std::vector<std::int32_t>& Kernel() const { return m_kernel; }
    std::int64_t KernelSum() const { return m_nKernelSum; }

    /// How many threads the passes use (0, the default: every core). Any count gives the same bytes.
    void SetThreadCount(int threads) { m_nThreads = threads; }

    /// The rows of the area the current or last UnsharpMask has finished: all of them after a whole
    /// run, those done before the stop after a stopped one. May be read from the callback.
    int RowsDone() const { return m_nRowsDone.load(std::memory_order_relaxed); }

    Callback m_pCallback = &keepGoing;
    std::intptr_t m_lUser = 0;

private:
    static int keepGoing(std::intptr_t) { return 0; }
    bool report();
    /// One callback for each channel in `channels` (each of the four with `allChannels`); true when
    /// one of them stopped.
    bool reportChannels(int channels, bool allChannels);

    std::vector<std::int32_t> m_kernel;
    std::int64_t m_nKernelSum = 0;
    int m_nStop = 0;
    int m_nThreads = 0;
    std::atomic<int> m_nRowsDone { 0 }; // added to by the bands, on any thread
};

namespace imaging {

/// The whole picture sharpened in blue, green and red (alpha copied): what the program installs as
/// the drawing's unsharp mask (FeatureSlots::unsharpMask). Null as QGaussFilter::UnsharpMask.
QImage UnsharpMask(const QImage& source, float radius, float depth);

} // namespace imaging
