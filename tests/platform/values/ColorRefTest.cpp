/*
 * Checks that converting between COLORREF and ARGB swaps the red and blue bytes in both
 * directions, with alpha present only in ARGB.
 */
#include "platform/values/ColorRef.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorRef, ConversionsKeepChannelsInTheirPlaces)
{
    // COLORREF 0x00BBGGRR blue = 0xFF0000; ARGB 0xAARRGGBB blue = 0xFF0000FF.
    struct
    {
        quint32 colorref;
        quint32 argb;
    } cases[] = {
        { 0xFF0000, 0xFF0000FF },
        { 0x0000FF, 0xFFFF0000 },
        { 0x808080, 0xFF808080 },
        { 0x8080FF, 0xFFFF8080 },
        { 0x123456, 0xFF563412 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toArgb(ColorRef(c.colorref)).value, c.argb);
        EXPECT_EQ(toColorRef(Argb(c.argb)).value, c.colorref);
    }
    // The second argument becomes the alpha byte; the table shows 0xFF when it is omitted.
    EXPECT_EQ(toArgb(ColorRef(0x0000FF), 0xB0).value, 0xB0FF0000u);
    // The top bit makes it negative: 2969567231 - 4294967296.
    EXPECT_EQ(Argb(0xB0FFFFFF).toSigned(), -1325400065);
    EXPECT_EQ(ColorRef(0xFF0000).toQColor(), QColor(0, 0, 255));
    EXPECT_EQ(Argb::fromQColor(QColor(1, 2, 3, 4)).value, 0x04010203u);
}

} // namespace
