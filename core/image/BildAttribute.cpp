#include "core/image/BildAttribute.h"

#include "core/image/BildBaender.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

void BildAttribute::SetColorKey(QRgb low, QRgb high)
{
    m_key = Key { low, high };
}

QImage BildAttribute::Apply(const QImage& source, int threads) const
{
    if (source.isNull())
        return QImage();
    const QImage src
        = source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    QImage result(src.size(), QImage::Format_ARGB32);
    if (src.isNull() || result.isNull())
        return QImage();

    // The threshold and the gamma act on each colour value alone: tables, one by byte for pictures
    // without a matrix, one in steps of 1/4096 for the matrix's results, which are not rounded to a
    // byte before the gamma.
    const auto tone = [this](double c01) {
        double v = c01;
        if (m_threshold)
            v = v * 255.0 > double(*m_threshold) * 255.0 ? 1.0 : 0.0;
        if (m_gamma)
            v = std::pow(v, double(*m_gamma));
        return uchar(std::clamp(int(std::floor(v * 255.0 + 0.5)), 0, 255));
    };
    std::array<uchar, 256> colour;
    for (int c = 0; c < 256; ++c)
        colour[std::size_t(c)] = tone(c / 255.0);
    constexpr int Steps = 4096;
    std::vector<uchar> fine;
    if (m_matrix) {
        fine.resize(Steps + 1);
        for (int i = 0; i <= Steps; ++i)
            fine[std::size_t(i)] = tone(double(i) / Steps);
    }
    // A matrix that mixes no channels (scales and shifts only, alpha kept) makes every channel a
    // function of its own byte: one table per channel, filled by the very sums of the pixel loop
    // below, so the bytes are the same.
    bool separable = bool(m_matrix);
    std::array<std::array<uchar, 256>, 4> channel {};
    if (m_matrix) {
        for (int k = 0; k < 4 && separable; ++k)
            for (int j = 0; j < 4; ++j)
                if (k != j && m_matrix->m[k][j] != 0.0f)
                    separable = false;
        if (separable) {
            for (int j = 0; j < 4; ++j)
                for (int c = 0; c < 256; ++c) {
                    const float v = c / 255.0f;
                    float sum = m_matrix->m[4][j];
                    for (int k = 0; k < 4; ++k)
                        sum += (k == j ? v : 0.0f) * m_matrix->m[k][j];
                    const float o = sum > 0.0f ? std::min(sum, 1.0f) : 0.0f;
                    channel[std::size_t(j)][std::size_t(c)]
                        = j == 3 ? uchar(int(o * 255.0f + 0.5f)) : fine[std::size_t(int(o * Steps + 0.5f))];
                }
        }
    }
    const std::ptrdiff_t inStride = src.bytesPerLine();
    const std::ptrdiff_t outStride = result.bytesPerLine();
    const uchar* in = src.constBits();
    uchar* out = result.bits();
    const int width = src.width();
    imaging::RunBands(src.height(), 16, threads, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* s = reinterpret_cast<const QRgb*>(in + y * inStride);
            auto* d = reinterpret_cast<QRgb*>(out + y * outStride);
            for (int x = 0; x < width; ++x) {
                const QRgb p = s[x];
                int r = qRed(p), g = qGreen(p), b = qBlue(p), a = qAlpha(p);
                if (m_key && r >= qRed(m_key->low) && r <= qRed(m_key->high) && g >= qGreen(m_key->low)
                    && g <= qGreen(m_key->high) && b >= qBlue(m_key->low) && b <= qBlue(m_key->high)) {
                    d[x] = 0;
                    continue;
                }
                if (separable) {
                    d[x] = qRgba(channel[0][std::size_t(r)], channel[1][std::size_t(g)],
                        channel[2][std::size_t(b)], channel[3][std::size_t(a)]);
                    continue;
                }
                if (m_matrix) {
                    const float v[4] = { r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f };
                    float o[4];
                    for (int j = 0; j < 4; ++j) {
                        float sum = m_matrix->m[4][j];
                        for (int k = 0; k < 4; ++k)
                            sum += v[k] * m_matrix->m[k][j];
                        o[j] = sum > 0.0f ? std::min(sum, 1.0f) : 0.0f; // a NaN counts as 0
                    }
                    const auto step = [&](float c) { return fine[std::size_t(int(c * Steps + 0.5f))]; };
                    d[x] = qRgba(step(o[0]), step(o[1]), step(o[2]), int(o[3] * 255.0f + 0.5f));
                    continue;
                }
                d[x] = qRgba(colour[std::size_t(r)], colour[std::size_t(g)], colour[std::size_t(b)], a);
            }
        }
    });
    return result;
}
