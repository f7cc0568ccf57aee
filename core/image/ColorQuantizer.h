#pragma once
// QColorQuantizer, ReduceToGreyPalette and CreatePaletteBitmap: a picture reduced to an 8-bit palette
// picture (QImage::Format_Indexed8, always with an explicit colour table) for the colour-reduction
// dialog and the exports. Three ways: a fixed 6 × 6 × 6 colour cube, an octree palette adapted to the
// picture (8..256 colours) and grey levels (2..256).
//
// Every function reads the source as 24-bit colour: blue, green and red of each ARGB32 pixel, with its
// alpha counted as drawn over black (colour × alpha / 255, truncated). The source is never changed.
//
// The colour cube and the grey levels run in row bands on all cores (core/image/BildBaender.h; each
// pixel's index depends on that pixel only, so any thread count gives the same bytes).
// The octree's tree is built on the caller's thread (the order of its reductions decides the palette)
// over a chain of buckets of equal (level, pixel count): constant time per node on a pixel's path.
// Then every pixel's palette index is looked up in row bands on all cores (the tree is only read),
// so any thread count gives the same palette and indices.
//
// Progress is reported in percent through the given function, each value only when it differs from
// the last one reported, ending with 100. It is called on the caller's thread between slices of rows
// (the octree's build: between rows), never from a band's worker.

#include <QtGui/QImage>

#include <functional>

class QColorQuantizer
{
public:
    /// Receives the percent done (0..100).
    using Progress = std::function<void(int percent)>;

    enum Mode { Cube = 0, Octree = 1 };

    static constexpr int MinColors = 8;
    static constexpr int MaxColors = 256;

    QColorQuantizer() = default;
    virtual ~QColorQuantizer() = default;
    QColorQuantizer(const QColorQuantizer&) = delete;
    QColorQuantizer& operator=(const QColorQuantizer&) = delete;

    /// The source reduced in `mode`: Cube gives index 40 + 36r + 6g + b with x = (X + 1) / 43 per
    /// channel and a table whose entries 40..255 are (51r, 51g, 51b) and 0..39 opaque black (`colors`
    /// is ignored); Octree gives a palette of at most `colors` entries in the tree's depth-first order.
    /// Null for a null source, a mode other than Cube or Octree, or an octree count outside 8..256.
    QImage Quantize(const QImage& source, int mode, int colors = MaxColors, Progress progress = {});
};

/// The source as `levels` grey levels (clamped to 2..256): entry i is grey i × 255 / (levels − 1),
/// each pixel the rounded luma (0.299 R + 0.587 G + 0.114 B) × (levels − 1) / 255. Null for a null
/// source.
QImage ReduceToGreyPalette(const QImage& source, int levels, QColorQuantizer::Progress progress = {});

/// A palette picture of `kind` (0 = grey levels, the only kind; any other gives null) with `levels`
/// levels as ReduceToGreyPalette; with `transparentFirst` entry 0 is fully transparent.
QImage CreatePaletteBitmap(const QImage& source, int kind, bool transparentFirst, int levels,
    QColorQuantizer::Progress progress = {});
