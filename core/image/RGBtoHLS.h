#pragma once
// CRGBtoHLS: colours as hue, lightness and saturation on a 0..240 scale, in integer arithmetic, for
// the red-eye correction and the colour search. Colour values hold red in bits 0-7, green in 8-15 and
// blue in 16-23. Only static conversions; safe on any thread.

#include <cstdint>

/// Hue 0..240 (0 red, 40 yellow, 80 green, 120 cyan, 160 blue, 200 magenta; 160 also for greys),
/// lightness 0..240 (black to white), saturation 0..240 (0 grey).
struct HLSDATEN
{
    std::uint16_t hue = 0;
    std::uint16_t lightness = 0;
    std::uint16_t saturation = 0;
};

class CRGBtoHLS
{
public:
    static constexpr int HLSMAX = 240;
    static constexpr int RGBMAX = 255;
    static constexpr int UNDEFINED = HLSMAX * 2 / 3;

    virtual ~CRGBtoHLS() = default;
    CRGBtoHLS() = delete;

    static void RGBtoHLS(std::uint32_t farbe, HLSDATEN& hls);
    /// The colour value of `hls` (bits 24-31 zero).
    static std::uint32_t HLStoRGB(const HLSDATEN& hls);
    /// One channel from the two magnitudes and a hue taken as an unsigned 16-bit value (a hue below
    /// 0 wraps to a large value and gives `lo`, as the hue 160 above it would).
    static int HueToRGB(int lo, int hi, std::uint16_t hue);
};
