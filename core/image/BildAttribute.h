#pragma once
// BildAttribute: what the editing dialogs draw a picture through (brightness, contrast, saturation,
// hue, gamma, threshold, a transparent colour range), applied into a new ARGB32 picture (or one
// the caller keeps for the next pass) because Qt draws without such attributes. Per pixel, in
// this order: the colour key (tested on the source's colour), the colour matrix on straight alpha
// (the row vector v/255, each result clamped to 0..1), the threshold (a colour channel above t·255
// becomes 255, otherwise 0), the gamma (255·(c/255)^γ). Alpha changes only through the matrix and
// the key; a keyed pixel becomes transparent black.
//
// A matrix that only scales and shifts each channel goes through one table per channel, on
// processors with AVX-512 VBMI 16 pixels at a time; every path gives the same bytes.
//
// A value owned by its caller; Apply reads it only, so one object may serve several threads.

#include "core/image/ColorMatrix.h"

#include <QtGui/QImage>

#include <functional>
#include <optional>

namespace imaging {
class CBandWorkers;
}

class BildAttribute
{
public:
    void SetColorMatrix(const CColorMatrix& matrix) { m_matrix = matrix; }
    void ClearColorMatrix() { m_matrix.reset(); }
    /// γ > 0; 1 changes nothing.
    void SetGamma(float gamma) { m_gamma = gamma; }
    void ClearGamma() { m_gamma.reset(); }
    /// t in 0..1.
    void SetThreshold(float threshold) { m_threshold = threshold; }
    void ClearThreshold() { m_threshold.reset(); }
    /// Pixels whose red, green and blue each lie within low..high (inclusive) become transparent.
    void SetColorKey(QRgb low, QRgb high);
    void ClearColorKey() { m_key.reset(); }

    /// The source drawn through the attributes: a new ARGB32 picture of its size, null for a null
    /// source. Rows run in bands on all cores (`threads` 0: every core; any count gives the same bytes).
    QImage Apply(const QImage& source, int threads = 0) const;
    /// As Apply, into `result`: its pixels are written over when it is an ARGB32 picture of the
    /// source's size that shares its pixels with no other picture, else it becomes a new one.
    /// The same bytes either way.
    void Apply(const QImage& source, QImage& result, int threads = 0) const;
    /// As Apply into `result`, with the rows on the kept workers of `workers`.
    void Apply(const QImage& source, QImage& result, imaging::CBandWorkers& workers) const;

private:
    /// The pass itself; `baender(count, grain, work)` runs work over the bands of [0, count),
    /// `grain` rows each.
    void Anwenden(const QImage& source, QImage& result,
        const std::function<void(int, int, const std::function<void(int, int)>&)>& baender) const;

    struct Key
    {
        QRgb low, high;
    };
    std::optional<CColorMatrix> m_matrix;
    std::optional<float> m_gamma;
    std::optional<float> m_threshold;
    std::optional<Key> m_key;
};
