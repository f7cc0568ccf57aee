#pragma once
// The pictures of the editing dialogs' bitmap buttons (161 to 166: zoom in, zoom out and the
// section button, each normal and disabled; 312 to 317: the size dialog's corner arrows, normal and
// disabled, and the zoom buttons 1 : 1 and whole picture) and the panning cursor 158, painted by code on the
// magenta key colour. Each comes out the same, pixel for pixel, on every call (no
// anti-aliasing, no fonts), so tests may probe it.
//
// Plain functions of the GUI thread (the cursor is a widget-side object).

#include <QtGui/QCursor>
#include <QtGui/QImage>

class CBBSymbole
{
public:
    /// The key colour of the button pictures (red 255, green 0, blue 255).
    static constexpr QRgb kKeyColour = 0xFFFF00FF;

    /// Bitmap `id` (161 to 166, 312 to 317); null for any other.
    static QImage Bitmap(int id);
    /// Cursor 158: a hand over four arrows, hot spot in its middle.
    static QCursor Verschieben();
    /// The drawing cursors of the selection region: 244 free curve, 247 ellipse, 246 circle, 272
    /// rectangle; a cross with the shape beside it, hot spot in the cross's middle. 244 for any
    /// other id.
    static QCursor Bereich(int id);
    /// Cursor 461 over a preview of the angle window: an arrow with a small picture beside it,
    /// hot spot at the arrow's tip.
    static QCursor Miniatur();
};
