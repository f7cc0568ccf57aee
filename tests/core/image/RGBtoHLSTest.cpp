/*
 * Checks the colour conversion between packed RGB and hue, lightness and saturation on a scale of
 * 0 to 240. A fixed table pins exact results in both directions, and a coarse sweep of the colour
 * cube checks range and round-trip error. The last test calls the hue helper directly, with hues
 * outside the scale as well.
 */
#include "core/image/RGBtoHLS.h"

#include <gtest/gtest.h>

namespace {

// Red goes into the lowest byte and the top byte stays zero: 200, 100, 50 gives 0x003264C8.
std::uint32_t farbe(int r, int g, int b)
{
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

TEST(RGBtoHLSTest, TheTableBothWays)
{
    struct Fall
    {
        int r, g, b;
        int hue, lightness, saturation;
        // The expected way back, kept apart from the input because integer rounding can shift a
        // channel: 200, 100, 50 returns as 201, 99, 50.
        int r2, g2, b2;
    };
    const Fall faelle[] = {
        { 255, 0, 0, 0, 120, 240, 255, 0, 0 },
        { 0, 255, 0, 80, 120, 240, 0, 255, 0 },
        { 0, 0, 255, 160, 120, 240, 0, 0, 255 },
        { 255, 255, 0, 40, 120, 240, 255, 255, 0 },
        { 255, 255, 255, 160, 240, 0, 255, 255, 255 },
        { 0, 0, 0, 160, 0, 0, 0, 0, 0 },
        { 128, 128, 128, 160, 120, 0, 127, 127, 127 },
        { 200, 100, 50, 13, 118, 144, 201, 99, 50 },
        { 10, 20, 30, 140, 19, 120, 10, 20, 31 },
    };
    for (const Fall& f : faelle) {
        HLSDATEN hls;
        // Preset outside the scale, so a grey whose hue was left unwritten would fail against the
        // expected 160.
        hls.hue = 999;
        // The set top byte must not influence the result.
        CRGBtoHLS::RGBtoHLS(farbe(f.r, f.g, f.b) | 0xAB000000u, hls);
        EXPECT_EQ(hls.hue, f.hue) << f.r << "," << f.g << "," << f.b;
        EXPECT_EQ(hls.lightness, f.lightness) << f.r << "," << f.g << "," << f.b;
        EXPECT_EQ(hls.saturation, f.saturation) << f.r << "," << f.g << "," << f.b;
        EXPECT_EQ(CRGBtoHLS::HLStoRGB(hls), farbe(f.r2, f.g2, f.b2)) << f.r << "," << f.g << "," << f.b;
    }
}

// Every colour stays within the scale, and its way back lands near it.
TEST(RGBtoHLSTest, AllColoursStayInRangeAndComeBackClose)
{
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 3) {
            for (int b = 0; b < 256; b += 7) {
                HLSDATEN hls;
                CRGBtoHLS::RGBtoHLS(farbe(r, g, b), hls);
                ASSERT_LE(hls.hue, 240);
                ASSERT_LE(hls.lightness, 240);
                ASSERT_LE(hls.saturation, 240);
                const std::uint32_t back = CRGBtoHLS::HLStoRGB(hls);
                ASSERT_EQ(back >> 24, 0u);
                ASSERT_NEAR(int(back & 0xFF), r, 8) << r << "," << g << "," << b;
                ASSERT_NEAR(int((back >> 8) & 0xFF), g, 8) << r << "," << g << "," << b;
                ASSERT_NEAR(int((back >> 16) & 0xFF), b, 8) << r << "," << g << "," << b;
            }
        }
    }
}

TEST(RGBtoHLSTest, HueToRgbWrapsBelowZero)
{
    struct Fall
    {
        int hue; // as passed, before the 16-bit wrap
        int erwartet;
    };
    // With bounds 10 and 110 the result climbs to 110 at hue 40, is halfway down at 140 and back
    // to 10 at 160.
    const Fall faelle[] = {
        { 0, 10 },
        { 20, 60 },
        { 40, 110 },
        { 119, 110 },
        { 140, 60 },
        { 160, 10 },
        { 240, 10 },
        { 260, 60 }, // above 240: 240 less
        { -80, 10 }, // wraps to 65456, stays large after 240 less: lo
        { -10, 10 },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(CRGBtoHLS::HueToRGB(10, 110, std::uint16_t(f.hue)), f.erwartet) << f.hue;
}

} // namespace
