#include "core/image/ColorQuantizer.h"

#include "core/image/BildBaender.h"

#include <algorithm>
#include <cstdint>
#include <deque>

namespace {

/// Rows of one band of the cube and the grey levels (rows of a photo are thousands of pixels).
constexpr int QuantRowsPerBand = 4;
/// The grey levels report progress after each of this many slices of rows, each run on all cores.
constexpr int QuantSlices = 25;

/// Reports each percent once, only when it changed; Finish sends 100 unless it was the last value.
class QuantProgress
{
public:
    explicit QuantProgress(const QColorQuantizer::Progress& progress)
        : m_progress(progress)
    {
    }

    void Report(int percent)
    {
        percent = std::min(100, percent);
        if (percent == m_nLast)
            return;
        m_nLast = percent;
        if (m_progress)
            m_progress(percent);
    }
    void Finish() { Report(100); }

private:
    const QColorQuantizer::Progress& m_progress;
    int m_nLast = -1;
};

/// The source as ARGB32 (no copy when it already is), read as colour drawn over black.
QImage quantSource(const QImage& source)
{
    return source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
}

/// Blue, green and red of one ARGB32 pixel drawn over black.
struct QuantRgb
{
    int r, g, b;
};

inline QuantRgb quantOverBlack(QRgb pixel)
{
    const int a = qAlpha(pixel);
    if (a == 255)
        return { qRed(pixel), qGreen(pixel), qBlue(pixel) };
    return { qRed(pixel) * a / 255, qGreen(pixel) * a / 255, qBlue(pixel) * a / 255 };
}

QImage quantTarget(const QImage& source)
{
    QImage target(source.size(), QImage::Format_Indexed8);
    return target;
}

QImage quantizeCube(const QImage& source, QuantProgress& progress)
{
    QImage target = quantTarget(source);
    if (target.isNull())
        return {};
    QList<QRgb> table(256, qRgb(0, 0, 0));
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b)
                table[40 + 36 * r + 6 * g + b] = qRgb(51 * r, 51 * g, 51 * b);
        }
    }
    target.setColorTable(table);
    // Bands write only their own rows; bits taken before they start (no detach from a worker).
    const uchar* srcBits = source.constBits();
    const std::ptrdiff_t srcStride = source.bytesPerLine();
    uchar* dstBits = target.bits();
    const std::ptrdiff_t dstStride = target.bytesPerLine();
    const int width = source.width();
    imaging::RunBands(source.height(), QuantRowsPerBand, 0, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(srcBits + y * srcStride);
            uchar* dst = dstBits + y * dstStride;
            for (int x = 0; x < width; ++x) {
                const QuantRgb c = quantOverBlack(src[x]);
                dst[x] = uchar(40 + 36 * ((c.r + 1) / 43) + 6 * ((c.g + 1) / 43) + (c.b + 1) / 43);
            }
        }
    });
    progress.Finish();
    return target;
}

struct OctreeBucket;

/// One node of the colour octree. Inner nodes (except the root) sit in a bucket of the reducible
/// order; leaves hold the colour sums of their pixels (64 bits: one leaf may take a whole picture).
struct OctreeNode
{
    bool leaf = false;
    int level = 0;
    std::uint64_t count = 0;
    std::uint64_t sumR = 0, sumG = 0, sumB = 0;
    int paletteIndex = 0;
    OctreeNode* children[8] = {};
    /// The bucket the node waits in, and its neighbours there (null: not in the order).
    OctreeBucket* bucket = nullptr;
    OctreeNode* next = nullptr;
    OctreeNode* prev = nullptr;
};

/// The inner nodes of one level with one pixel count, in the order they reached that count.
struct OctreeBucket
{
    int level = 0;
    std::uint64_t count = 0;
    OctreeNode* first = nullptr;
    OctreeNode* last = nullptr;
    OctreeBucket* prev = nullptr;
    OctreeBucket* next = nullptr;
};

inline int octreeChild(const QuantRgb& c, int level)
{
    return ((c.r >> level) & 1) * 4 + ((c.g >> level) & 1) * 2 + ((c.b >> level) & 1);
}

/// The octree of one Quantize call. The inner nodes below the root wait to be reduced in ascending
/// (level, count) order, a node behind the nodes that reached its count before it; the next node
/// reduced is the first of that order. The order is a chain of buckets, one per (level, count)
/// present, each holding its nodes in arrival order: a node whose count rises by one moves to the
/// end of the next bucket when that has its new count, or takes its bucket along when it is alone
/// in it, or opens a bucket of its own behind it. So each pixel costs constant time per node on
/// its path, whatever the picture's size.
class OctreeQuantizer
{
public:
    explicit OctreeQuantizer(int maxColors)
        : m_nMax(maxColors)
    {
        m_pRoot = newNode(7);
    }
    ~OctreeQuantizer() { freeNode(m_pRoot); }
    OctreeQuantizer(const OctreeQuantizer&) = delete;
    OctreeQuantizer& operator=(const OctreeQuantizer&) = delete;

    void AddColor(const QuantRgb& c)
    {
        OctreeNode* node = m_pRoot;
        for (;;) {
            ++node->count;
            if (node->leaf)
                break;
            if (node->bucket)
                promote(node);
            else if (node != m_pRoot)
                insertFresh(node);
            OctreeNode*& child = node->children[octreeChild(c, node->level)];
            if (!child) {
                child = newNode(node->level - 1);
                if (child->leaf)
                    ++m_nLeaves;
            }
            node = child;
        }
        node->sumR += std::uint64_t(c.r);
        node->sumG += std::uint64_t(c.g);
        node->sumB += std::uint64_t(c.b);
        while (m_nLeaves > m_nMax && m_pFirst) {
            OctreeNode* first = m_pFirst->first;
            detach(first);
            reduce(first);
        }
    }

    /// Numbers the leaves depth first, children in index order, and returns their colours.
    QList<QRgb> Palette()
    {
        QList<QRgb> table;
        fillPalette(m_pRoot, table);
        return table;
    }

    int PaletteIndex(const QuantRgb& c) const
    {
        const OctreeNode* node = m_pRoot;
        while (!node->leaf)
            node = node->children[octreeChild(c, node->level)];
        return node->paletteIndex;
    }

private:
    OctreeNode* newNode(int level)
    {
        auto* node = new OctreeNode;
        node->level = level;
        node->leaf = level == 0;
        return node;
    }

    static void freeNode(OctreeNode* node)
    {
        if (!node)
            return;
        for (OctreeNode* child : node->children)
            freeNode(child);
        delete node;
    }

    OctreeBucket* newBucket(int level, std::uint64_t count)
    {
        OctreeBucket* bucket = nullptr;
        if (m_pFree) {
            bucket = m_pFree;
            m_pFree = bucket->next;
        } else {
            bucket = &m_buckets.emplace_back();
        }
        *bucket = OctreeBucket {};
        bucket->level = level;
        bucket->count = count;
        return bucket;
    }

    /// Puts the bucket into the chain in front of `before` (null: at its end).
    void linkBucketBefore(OctreeBucket* bucket, OctreeBucket* before)
    {
        bucket->next = before;
        bucket->prev = before ? before->prev : m_pLast;
        (bucket->prev ? bucket->prev->next : m_pFirst) = bucket;
        (before ? before->prev : m_pLast) = bucket;
    }

    void removeBucket(OctreeBucket* bucket)
    {
        if (m_firstOfLevel[bucket->level] == bucket)
            m_firstOfLevel[bucket->level]
                = bucket->next && bucket->next->level == bucket->level ? bucket->next : nullptr;
        (bucket->prev ? bucket->prev->next : m_pFirst) = bucket->next;
        (bucket->next ? bucket->next->prev : m_pLast) = bucket->prev;
        bucket->next = m_pFree;
        m_pFree = bucket;
    }

    static void append(OctreeBucket* bucket, OctreeNode* node)
    {
        node->bucket = bucket;
        node->next = nullptr;
        node->prev = bucket->last;
        (bucket->last ? bucket->last->next : bucket->first) = node;
        bucket->last = node;
    }

    /// Takes the node out of its bucket's nodes (the bucket may be left empty).
    static void unlinkNode(OctreeNode* node)
    {
        OctreeBucket* bucket = node->bucket;
        (node->prev ? node->prev->next : bucket->first) = node->next;
        (node->next ? node->next->prev : bucket->last) = node->prev;
        node->bucket = nullptr;
        node->next = node->prev = nullptr;
    }

    /// Takes the node out of the order.
    void detach(OctreeNode* node)
    {
        OctreeBucket* bucket = node->bucket;
        unlinkNode(node);
        if (!bucket->first)
            removeBucket(bucket);
    }

    /// A new inner node has its first pixel: first of its level, behind the others of count 1.
    void insertFresh(OctreeNode* node)
    {
        const int level = node->level;
        OctreeBucket* first = m_firstOfLevel[level];
        if (first && first->count == 1) {
            append(first, node);
            return;
        }
        OctreeBucket* before = first;
        for (int l = level + 1; !before && l < 7; ++l)
            before = m_firstOfLevel[l];
        OctreeBucket* bucket = newBucket(level, 1);
        linkBucketBefore(bucket, before);
        m_firstOfLevel[level] = bucket;
        append(bucket, node);
    }

    /// The node's count just rose by one: behind every node of its level that has its new count.
    void promote(OctreeNode* node)
    {
        OctreeBucket* bucket = node->bucket;
        OctreeBucket* next = bucket->next;
        if (next && next->level == node->level && next->count == node->count) {
            unlinkNode(node);
            if (!bucket->first)
                removeBucket(bucket);
            append(next, node);
        } else if (bucket->first == node && bucket->last == node) {
            bucket->count = node->count;
        } else {
            unlinkNode(node);
            OctreeBucket* own = newBucket(node->level, node->count);
            linkBucketBefore(own, next);
            append(own, node);
        }
    }

    void reduce(OctreeNode* node)
    {
        for (OctreeNode*& child : node->children) {
            if (!child)
                continue;
            node->sumR += child->sumR;
            node->sumG += child->sumG;
            node->sumB += child->sumB;
            freeNode(child);
            child = nullptr;
            --m_nLeaves;
        }
        node->leaf = true;
        ++m_nLeaves;
    }

    static void fillPalette(OctreeNode* node, QList<QRgb>& table)
    {
        if (node->leaf) {
            node->paletteIndex = int(table.size());
            const std::uint64_t n = std::max<std::uint64_t>(node->count, 1);
            table.append(qRgb(int(node->sumR / n), int(node->sumG / n), int(node->sumB / n)));
            return;
        }
        for (OctreeNode* child : node->children) {
            if (child)
                fillPalette(child, table);
        }
    }

    int m_nMax;
    int m_nLeaves = 0;
    OctreeNode* m_pRoot = nullptr;
    OctreeBucket* m_pFirst = nullptr;
    OctreeBucket* m_pLast = nullptr;
    OctreeBucket* m_firstOfLevel[8] = {};
    /// Buckets no longer in the chain, linked through `next`, for reuse.
    OctreeBucket* m_pFree = nullptr;
    std::deque<OctreeBucket> m_buckets;
};

QImage quantizeOctree(const QImage& source, int maxColors, QuantProgress& progress)
{
    QImage target = quantTarget(source);
    if (target.isNull())
        return {};
    OctreeQuantizer tree(maxColors);
    const int height = source.height();
    const int width = source.width();
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x)
            tree.AddColor(quantOverBlack(src[x]));
        progress.Report(int(std::int64_t(y) * 50 / height));
    }
    target.setColorTable(tree.Palette());
    // Every pixel's leaf on all cores: the tree is only read now, each band writes its own rows.
    const uchar* srcBits = source.constBits();
    const std::ptrdiff_t srcStride = source.bytesPerLine();
    uchar* dstBits = target.bits();
    const std::ptrdiff_t dstStride = target.bytesPerLine();
    const auto rows = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(srcBits + y * srcStride);
            uchar* dst = dstBits + y * dstStride;
            for (int x = 0; x < width; ++x)
                dst[x] = uchar(tree.PaletteIndex(quantOverBlack(src[x])));
        }
    };
    imaging::RunBandsWithProgress(height, QuantRowsPerBand, 0, rows, [&](int done) {
        progress.Report(int(std::int64_t(done - 1) * 50 / height + 50));
        return true;
    });
    progress.Finish();
    return target;
}

QImage greyLevels(
    const QImage& source, int levels, bool transparentFirst, const QColorQuantizer::Progress& report)
{
    if (source.isNull())
        return {};
    const QImage argb = quantSource(source);
    QImage target = quantTarget(argb);
    if (argb.isNull() || target.isNull())
        return {};
    const int n = std::clamp(levels, 2, 256);
    QList<QRgb> table(n);
    for (int i = 0; i < n; ++i) {
        const int grey = i * 255 / (n - 1);
        table[i] = qRgb(grey, grey, grey);
    }
    if (transparentFirst)
        table[0] = qRgba(0, 0, 0, 0);
    target.setColorTable(table);
    QuantProgress progress(report);
    const double scale = double(n - 1) * (1.0 / 255);
    const uchar* srcBits = argb.constBits();
    const std::ptrdiff_t srcStride = argb.bytesPerLine();
    uchar* dstBits = target.bits();
    const std::ptrdiff_t dstStride = target.bytesPerLine();
    const int width = argb.width();
    const int height = argb.height();
    const auto rows = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(srcBits + y * srcStride);
            uchar* dst = dstBits + y * dstStride;
            for (int x = 0; x < width; ++x) {
                const QuantRgb c = quantOverBlack(src[x]);
                dst[x] = uchar((0.587 * c.g + 0.299 * c.r + 0.114 * c.b) * scale + 0.5);
            }
        }
    };
    // One run on all cores; the progress is reported here, on the caller's thread, each time the
    // rows done pass the end of a slice (the percent of the slice's last row, as if reported row by
    // row).
    const int slice = std::max(QuantRowsPerBand, (height + QuantSlices - 1) / QuantSlices);
    int sliceEnd = std::min(height, slice); // the next slice's end to report; past `height` after the last
    imaging::RunBandsWithProgress(height, QuantRowsPerBand, 0, rows, [&](int done) {
        while (sliceEnd <= done) {
            progress.Report(int(std::int64_t(sliceEnd - 1) * 100 / height));
            sliceEnd = sliceEnd == height ? height + 1 : std::min(height, sliceEnd + slice);
        }
        return true;
    });
    progress.Finish();
    return target;
}

} // namespace

QImage QColorQuantizer::Quantize(const QImage& source, int mode, int colors, Progress progress)
{
    if (source.isNull() || (mode != Cube && mode != Octree))
        return {};
    if (mode == Octree && (colors < MinColors || colors > MaxColors))
        return {};
    const QImage argb = quantSource(source);
    if (argb.isNull())
        return {};
    QuantProgress reporter(progress);
    if (mode == Cube)
        return quantizeCube(argb, reporter);
    return quantizeOctree(argb, colors, reporter);
}

QImage ReduceToGreyPalette(const QImage& source, int levels, QColorQuantizer::Progress progress)
{
    return greyLevels(source, levels, false, progress);
}

QImage CreatePaletteBitmap(
    const QImage& source, int kind, bool transparentFirst, int levels, QColorQuantizer::Progress progress)
{
    if (kind != 0)
        return {};
    return greyLevels(source, levels, transparentFirst, progress);
}
