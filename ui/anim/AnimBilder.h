#pragma once
// The program's pictures painted by code: the turning logo strip and the background
// strips that slide beneath it in the text pane, and the up and down arrows beside the
// field lists of the settings pages. Each is keyed by its bitmap number
// (its ids header) and comes out the same, pixel for pixel, on every call
// and machine (no anti-aliasing, no fonts, integer geometry), so tests may probe it.
//
// Sizes follow how the text pane uses them: the logo strip holds 13 frames in one row,
// each as large as the inside of the framed 145 x 69 logo window; everything that is
// not logo is the key colour magenta. Every background strip is wide (or high) enough
// for its last step plus its window, and its pattern repeats after exactly as many
// pixels as it has steps, so the slide wraps round without a jump.
//
// Plain functions of the GUI thread or any other (nothing shared, QImage only).

#include <QtGui/QImage>

class CAnimBilder
{
public:
    static constexpr int kLogoFrames = 13;
    static constexpr int kLogoFrameWidth = 141;
    static constexpr int kLogoFrameHeight = 65;
    /// The transparent colour of the logo strip (red 255, green 0, blue 255).
    static constexpr QRgb kKeyColour = 0xFFFF00FF;

    /// The program's own bitmap `id` (148, 149, 131, 151, 152, 318 or 319); null for any other.
    static QImage Bitmap(int id);
    /// Side of the square arrow bitmaps 318 (up) and 319 (down).
    static constexpr int kPfeilSeite = 16;

private:
    static QImage LogoStrip();
    /// A black arrow pointing up (or down) on the key colour.
    static QImage Pfeil(bool bAuf);
    /// A strip of `width` x `height` whose colours repeat every `period` pixels along
    /// x (or along y when `downwards`).
    static QImage Hintergrund(int width, int height, int period, bool downwards, int hueOffset);
};
