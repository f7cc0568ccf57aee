#pragma once
// A bitmap with the drawing operations the owner-drawn buttons, the tool bar and the
// dialogs' small pictures use: copied as it is, copied with a transparent key colour,
// stretched over a rectangle, or one frame of a strip whose frames lie one below the
// other.
//
// The picture is a QImage value the object owns; it comes from a bitmap number (the
// program's own painted pictures first, then the bitmap resources) or from a file. All
// drawing goes through the caller's QPainter and keeps its transformation: sizes and
// positions are the painter's logical units, as the bitmap's own pixels count there.
// Stretching picks whole pixels (nearest neighbour), so a key colour stays a key colour
// and a stretched picture keeps its hard edges.
//
// GUI thread (the button face comes from the application's palette).

#include "platform/values/ColorRef.h"

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

class QPainter;

class CNewBitmap
{
public:
    CNewBitmap() = default;
    explicit CNewBitmap(QImage image);
    virtual ~CNewBitmap() = default;
    CNewBitmap(const CNewBitmap&) = default;
    CNewBitmap& operator=(const CNewBitmap&) = default;

    /// Takes bitmap `id`: a picture the program paints itself, else the bitmap resource
    /// of that number. False, with the bitmap emptied, when there is neither.
    bool LoadBitmap(int id);
    /// Takes the picture file `path` (first frame). False, emptied, when it cannot be read.
    bool LoadBitmapFile(const QString& path);
    void SetImage(QImage image);
    void DeleteObject() { m_image = QImage(); }

    bool IsNull() const { return m_image.isNull(); }
    QSize Size() const { return m_image.size(); }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage& Image() const { return m_image; }

    /// Copies the whole bitmap with its top-left corner at (x, y).
    virtual void Draw(QPainter& painter, int x, int y) const;
    /// As Draw, but pixels of the key colour leave the destination as it was.
    virtual void DrawTransparent(QPainter& painter, int x, int y, ColorRef key) const;
    /// Fills `rect` with the button face, then stretches the bitmap over it.
    virtual void StretchDraw(QPainter& painter, const QRect& rect) const;
    /// Stretches the bitmap to the size of `rect` over the button face, then draws that
    /// at the rectangle's top-left corner with `key` transparent.
    virtual void StretchDrawTransparent(QPainter& painter, const QRect& rect, ColorRef key) const;
    /// The bitmap holds `count` frames of equal height one below the other; draws frame
    /// `index` at (x, y). False, drawing nothing, for an empty bitmap, a count below 1 or
    /// above the bitmap's height (frames less than a pixel high), or an index outside
    /// 0 .. count - 1.
    virtual bool DrawStrip(QPainter& painter, int x, int y, int index, int count) const;

    /// `image` as an ARGB picture whose key-coloured pixels are fully transparent and all
    /// others opaque (the alpha of the source is ignored, as a bitmap has none).
    static QImage MaskedCopy(const QImage& image, ColorRef key);
    /// The button face colour of the application's palette.
    static QColor ButtonFace();

private:
    QImage m_image;
};
