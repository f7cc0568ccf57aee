/*
 * Converts packed colours to hue, lightness and saturation and back in integer arithmetic, mostly
 * adding half the divisor before dividing so that results round to nearest. RGBtoHLS takes the
 * hue's base from the largest channel. HLStoRGB derives two magnitudes, and HueToRGB interpolates
 * each channel between them, with the hue shifted a third of the circle for red and blue.
 */
#include "core/image/RGBtoHLS.h"

#include <algorithm>

void CRGBtoHLS::RGBtoHLS(std::uint32_t farbe, HLSDATEN& hls)
{
    const int r = int(farbe & 0xFF);
    const int g = int((farbe >> 8) & 0xFF);
    const int b = int((farbe >> 16) & 0xFF);
    const int mx = std::max({ r, g, b });
    const int mn = std::min({ r, g, b });
    const int sum = mx + mn;
    const int lightness = (sum * HLSMAX + RGBMAX) / (2 * RGBMAX);
    hls.lightness = std::uint16_t(lightness);
    // Greys must return here, because d would be 0 and is a divisor below.
    if (mx == mn) {
        hls.saturation = 0;
        hls.hue = UNDEFINED;
        return;
    }
    const int d = mx - mn;
    // Never 0 here: with differing channels sum lies between 1 and 509.
    const int q = lightness <= HLSMAX / 2 ? sum : 2 * RGBMAX - mx - mn;
    hls.saturation = std::uint16_t((d * HLSMAX + q / 2) / q);
    const int rd = (d / 2 + (mx - r) * (HLSMAX / 6)) / d;
    const int gd = (d / 2 + (mx - g) * (HLSMAX / 6)) / d;
    const int bd = (d / 2 + (mx - b) * (HLSMAX / 6)) / d;
    int hue;
    if (r == mx)
        hue = bd - gd;
    else if (g == mx)
        hue = HLSMAX / 3 + rd - bd;
    else
        hue = 2 * HLSMAX / 3 + gd - rd;
    // Red largest with more blue than green goes negative: 255, 0, 255 gives 0 - 40, wrapped to
    // 200.
    if (hue < 0)
        hue += HLSMAX;
    if (hue > HLSMAX)
        hue -= HLSMAX;
    hls.hue = std::uint16_t(hue);
}

int CRGBtoHLS::HueToRGB(int lo, int hi, std::uint16_t hue)
{
    if (hue > HLSMAX)
        hue = std::uint16_t(hue - HLSMAX);
    if (hue < HLSMAX / 6)
        return lo + ((hi - lo) * hue + HLSMAX / 12) / (HLSMAX / 6);
    if (hue < HLSMAX / 2)
        return hi;
    if (hue < HLSMAX * 2 / 3)
        return lo + ((hi - lo) * (HLSMAX * 2 / 3 - hue) + HLSMAX / 12) / (HLSMAX / 6);
    return lo;
}

std::uint32_t CRGBtoHLS::HLStoRGB(const HLSDATEN& hls)
{
    const int h = hls.hue;
    const int l = hls.lightness;
    const int s = hls.saturation;
    int r, g, b;
    if (s == 0) {
        // Truncates, so grey 128 becomes lightness 120 and returns as 127.
        r = g = b = l * RGBMAX / HLSMAX;
    } else {
        const int m2 = l <= HLSMAX / 2 ? (l * (HLSMAX + s) + HLSMAX / 2) / HLSMAX
                                       : l + s - (l * s + HLSMAX / 2) / HLSMAX;
        const int m1 = 2 * l - m2;
        r = (HueToRGB(m1, m2, std::uint16_t(h + HLSMAX / 3)) * RGBMAX + HLSMAX / 2) / HLSMAX;
        g = (HueToRGB(m1, m2, std::uint16_t(h)) * RGBMAX + HLSMAX / 2) / HLSMAX;
        b = (HueToRGB(m1, m2, std::uint16_t(h - HLSMAX / 3)) * RGBMAX + HLSMAX / 2) / HLSMAX;
    }
    return std::uint32_t(r & 0xFF) | (std::uint32_t(g & 0xFF) << 8) | (std::uint32_t(b & 0xFF) << 16);
}
