#pragma once
// The cursors of a picture drag: 66 x 32 pixels, eight small picture symbols in two rows of
// four (green with a plus for a copy, red with a minus for a move) and the number of dragged
// pictures in bold Arial over them, hot spot in the middle (33, 16). The view builds one for
// each action it allows when its drag starts; CMyDropSource hands them to the drag.
//
// The picture is painted without anti-aliasing, so every pixel is either transparent or one
// of the symbol colours, white, grey or the black of the count (as the colour and mask
// bitmaps of a classic cursor). GUI thread (QPixmap, QCursor); DragCursorBild itself only
// paints a QImage.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QCursor>
#include <QtGui/QImage>

namespace DragCursor {

constexpr int BREITE = 66;
constexpr int HOEHE = 32;
/// The symbols: 15 x 15, columns at x = 0, 17, 34, 51, rows at y = 0, 17.
constexpr int SYMBOL = 15;
constexpr int SYMBOL_X[] = { 0, 17, 34, 51 };
constexpr int SYMBOL_Y[] = { 0, 17 };
/// The count's character height starts here and drops by SCHRITT until the text fits;
/// below MIN_SCHRIFT it is not lowered further, the text is clipped instead.
constexpr int START_SCHRIFT = 44;
constexpr int SCHRITT = 4;
constexpr int MIN_SCHRIFT = 8;

inline QPoint HotSpot()
{
    return { BREITE / 2, HOEHE / 2 };
}
inline QColor FarbeKopieren()
{
    return QColor(0, 198, 0);
}
inline QColor FarbeVerschieben()
{
    return QColor(255, 0, 0);
}
inline QColor FarbeStrich()
{
    return QColor(128, 128, 128);
}

/// The bold Arial of the count at a character height of `nPixel`, without anti-aliasing.
QFont Schrift(int nPixel);

/// The character height at which `text` fits into `box` (its bounding box smaller in both
/// width and height): START_SCHRIFT, lowered by SCHRITT while it does not fit, never below
/// MIN_SCHRIFT (a text that does not fit even then is drawn at MIN_SCHRIFT and clipped).
int SchriftHoehe(const QString& text, QSize box = QSize(BREITE, HOEHE));

/// The cursor picture for `nAnzahl` pictures, ARGB32 premultiplied, transparent where the
/// classic cursor's mask is white.
QImage DragCursorBild(int nAnzahl, bool bMove);

} // namespace DragCursor

/// The drag cursor for `nAnzahl` pictures (red minus symbols for a move, green plus symbols
/// for a copy), hot spot DragCursor::HotSpot(). GUI thread.
QCursor CreateDragCursor(int nAnzahl, bool bMove);
