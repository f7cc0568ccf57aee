/*
 * Computes the expected picture pixel by pixel: unsharp blurs the source with a horizontal and
 * then a vertical pass, and pushes each selected channel away from its blurred value. Both steps
 * pick channels by a bit mask and rebuild pixels through channelOf and withChannel. noise supplies
 * repeatable input.
 */
#pragma once
// A plain-loop unsharp mask to hold the filter against: every pixel, every channel, its clipped
// window summed in 64 bits from the kernel weights the filter built, no bands, no shortcuts.

#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace gaussreferenz {

// Channel 0 is blue, 1 green, 2 red and 3 alpha: channel 1 of 0x80FF4020 is 0x40.
inline int channelOf(QRgb pixel, int channel)
{
    return int((pixel >> (8 * channel)) & 0xFF);
}

// value must lie in 0..255; higher bits would spill into the next channel.
inline QRgb withChannel(QRgb pixel, int channel, int value)
{
    return (pixel & ~(QRgb(0xFF) << (8 * channel))) | (QRgb(value) << (8 * channel));
}

/// One pass of `kernel` over `image` along x (horizontal) or y; channels outside `channels` are
/// copied.
inline QImage pass(
    const QImage& image, const std::vector<std::int32_t>& kernel, bool horizontal, int channels)
{
    QImage out = image.copy();
    const int h = int(kernel.size()) / 2;
    const int n = horizontal ? image.width() : image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb result = image.pixel(x, y);
            const int i = horizontal ? x : y;
            for (int channel = 0; channel < 4; ++channel) {
                if (!(channels & (1 << channel)))
                    continue;
                std::int64_t sum = 0, used = 0;
                for (int p = std::max(0, i - h); p <= std::min(n - 1, i + h); ++p) {
                    const QRgb v = horizontal ? image.pixel(p, y) : image.pixel(x, p);
                    sum += std::int64_t(kernel[std::size_t(p - i + h)]) * channelOf(v, channel);
                    // Only weights inside the picture count, so edges do not darken: with 5
                    // weights (h = 2) at i = 0, p runs over 0..2 and uses weights 2..4. The
                    // division truncates.
                    used += kernel[std::size_t(p - i + h)];
                }
                result = withChannel(result, channel, int(sum / used));
            }
            out.setPixel(x, y, result);
        }
    }
    return out;
}

inline QImage unsharp(
    const QImage& source, const std::vector<std::int32_t>& kernel, float depth, int channels = 7)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const QImage blurred = pass(pass(image, kernel, true, channels), kernel, false, channels);
    // Depth in ten-thousandths, rounded: 1.5 becomes 15000.
    const auto d = std::int64_t(std::floor(double(depth) * 10000.0 + 0.5));
    QImage out = image.copy();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb result = image.pixel(x, y);
            for (int channel = 0; channel < 4; ++channel) {
                if (!(channels & (1 << channel)))
                    continue;
                const std::int64_t s = channelOf(image.pixel(x, y), channel);
                const std::int64_t b = channelOf(blurred.pixel(x, y), channel);
                // With s = 100, b = 80 and d = 15000 this is (2500000 - 1200000) / 10000 = 130,
                // and where s equals b the value stays. With s = 10 and b = 50 it is -50, hence
                // the clamp.
                const std::int64_t v = (s * (d + 10000) - b * d) / 10000;
                result = withChannel(result, channel, int(std::clamp<std::int64_t>(v, 0, 255)));
            }
            out.setPixel(x, y, result);
        }
    }
    return out;
}

/// Noise in every channel, alpha included, from a fixed seed.
inline QImage noise(int width, int height, unsigned seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, QRgb(random()));
    }
    return image;
}

} // namespace gaussreferenz
