#pragma once
// Bitmap 365, the picture view's audio mark: a small loudspeaker on light yellow in a black
// frame, 16 x 16 pixels, opaque. Painted by code without anti-aliasing, so it comes out the
// same, pixel for pixel, on every call and tests may compare the grid against it. The grid
// draws it unscaled at the top-left corner of a cell's inside (CBildView::DrawZelle).

#include <QtGui/QImage>

class CAudioSymbol
{
public:
    static constexpr int kGroesse = 16;

    /// The bitmap, made once and shared (QImage is implicitly shared; any thread).
    static const QImage& Bitmap();

private:
    static QImage Male();
};
