#include "core/image/ColorQuantizer.h"

#include "core/image/BildBaender.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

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

/// One node of the colour octree. Inner nodes (except while the tree is built) sit in the reducible
/// list; leaves hold the colour sums of their pixels (64 bits: one leaf may take a whole picture).
struct OctreeNode
{
    bool leaf = false;
    int level = 0;
    std::uint64_t count = 0;
    std::uint64_t sumR = 0, sumG = 0, sumB = 0;
    int paletteIndex = 0;
    OctreeNode* children[8] = {};
    OctreeNode* next = nullptr;
    OctreeNode* prev = nullptr;
};

inline int octreeChild(const QuantRgb& c, int level)
{
    return ((c.r >> level) & 1) * 4 + ((c.g >> level) & 1) * 2 + ((c.b >> level) & 1);
}

/// The octree of one Quantize call. The reducible list is kept in ascending (level, count) order,
/// a node behind the nodes of equal key; `m_runs` maps each key present to the last node of its run
/// and `m_lastOfLevel` each level to its last node, so a node finds its place without a walk. The
/// root, the only level-7 node, stays last and is never moved, so it has no run.
class OctreeQuantizer
{
public:
    explicit OctreeQuantizer(int maxColors)
        : m_nMax(maxColors)
    {
        m_pRoot = newNode(7);
        m_head.next = m_pRoot;
        m_pRoot->prev = &m_head;
        m_lastOfLevel[7] = m_pRoot;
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
            if (node->next)
                moveBehindRun(node);
            OctreeNode*& child = node->children[octreeChild(c, node->level)];
            if (!child) {
                child = newNode(node->level - 1);
                if (child->leaf)
                    ++m_nLeaves;
                else
                    insertNew(child);
            }
            node = child;
        }
        node->sumR += std::uint64_t(c.r);
        node->sumG += std::uint64_t(c.g);
        node->sumB += std::uint64_t(c.b);
        while (m_nLeaves > m_nMax) {
            OctreeNode* first = m_head.next;
            if (!first->next)
                break;
            unlink(first);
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
    static std::uint64_t key(int level, std::uint64_t count) { return count << 3 | std::uint64_t(level); }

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

    void linkAfter(OctreeNode* node, OctreeNode* before)
    {
        node->prev = before;
        node->next = before->next;
        if (node->next)
            node->next->prev = node;
        before->next = node;
    }

    /// Takes the node out of the list and out of the run and level maps.
    void unlink(OctreeNode* node)
    {
        const std::uint64_t k = key(node->level, node->count);
        OctreeNode* before = node->prev;
        const bool sameRunBefore
            = before != &m_head && before->level == node->level && before->count == node->count;
        const auto run = m_runs.find(k);
        if (run != m_runs.end() && run->second == node) {
            if (sameRunBefore)
                run->second = before;
            else
                m_runs.erase(run);
        }
        if (m_lastOfLevel[node->level] == node)
            m_lastOfLevel[node->level] = before != &m_head && before->level == node->level ? before : nullptr;
        before->next = node->next;
        if (node->next)
            node->next->prev = before;
        node->next = node->prev = nullptr;
    }

    /// A new inner node of count 0: behind every node of a lower level (where a walk from the head
    /// would stop), registered in its run and level.
    void insertNew(OctreeNode* node)
    {
        OctreeNode* before = &m_head;
        for (int l = node->level - 1; l >= 1; --l) {
            if (m_lastOfLevel[l]) {
                before = m_lastOfLevel[l];
                break;
            }
        }
        linkAfter(node, before);
        if (!m_lastOfLevel[node->level])
            m_lastOfLevel[node->level] = node;
        m_runs[key(node->level, 0)] = node;
    }

    /// The node's count just rose by one: it goes behind the last node of key (level, count), or,
    /// when there is none, behind the last node of its old key (which may be itself).
    void moveBehindRun(OctreeNode* node)
    {
        const std::uint64_t oldKey = key(node->level, node->count - 1);
        const std::uint64_t newKey = key(node->level, node->count);
        OctreeNode* target = nullptr;
        if (const auto run = m_runs.find(newKey); run != m_runs.end())
            target = run->second;
        else
            target = m_runs.at(oldKey);
        // Leave the old run: its last node is the node before this one when that shares the old key.
        const auto old = m_runs.find(oldKey);
        if (old->second == node) {
            OctreeNode* before = node->prev;
            if (before != &m_head && before->level == node->level && before->count + 1 == node->count)
                old->second = before;
            else
                m_runs.erase(old);
        }
        if (target != node) {
            if (m_lastOfLevel[node->level] == target)
                m_lastOfLevel[node->level] = node;
            node->prev->next = node->next;
            node->next->prev = node->prev;
            linkAfter(node, target);
        }
        m_runs[newKey] = node;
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
    OctreeNode m_head;
    OctreeNode* m_pRoot = nullptr;
    OctreeNode* m_lastOfLevel[8] = {};
    std::unordered_map<std::uint64_t, OctreeNode*> m_runs;
};

QImage quantizeOctree(const QImage& source, int maxColors, QuantProgress& progress)
{
    QImage target = quantTarget(source);
    if (target.isNull())
        return {};
    OctreeQuantizer tree(maxColors);
    const int height = source.height();
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            tree.AddColor(quantOverBlack(src[x]));
        progress.Report(int(std::int64_t(y) * 50 / height));
    }
    target.setColorTable(tree.Palette());
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* dst = target.scanLine(y);
        for (int x = 0; x < source.width(); ++x)
            dst[x] = uchar(tree.PaletteIndex(quantOverBlack(src[x])));
        progress.Report(int(std::int64_t(y) * 50 / height + 50));
    }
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
