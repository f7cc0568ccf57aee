/*
 * Draws a bitmap as an opaque picture, with a key colour left out, stretched, or frame by frame.
 * Loading replaces m_image, and a failed load leaves it null, which the drawing methods test
 * first. Transparency is made by MaskedCopy, which turns the key colour into alpha 0; Deckend
 * removes alpha where the picture is to cover its destination. The caller's painter gets its state
 * back after each drawing.
 */
#include "ui/controls/NewBitmap.h"

#include "core/image/UtilBitmap.h"
#include "platform/gdi/GdiBitmap.h"
#include "ui/anim/AnimBilder.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <utility>

namespace {

// A bitmap has no alpha: what it holds is copied as opaque pixels.
QImage Deckend(const QImage& bild)
{
    return bild.hasAlphaChannel() ? bild.convertToFormat(QImage::Format_RGB32) : bild;
}

} // namespace

CNewBitmap::CNewBitmap(QImage image)
    : m_image(std::move(image))
{
}

bool CNewBitmap::LoadBitmap(int id)
{
    // The painted picture wins when both sources know the number; the resource is tried only after
    // a null result.
    m_image = CAnimBilder::Bitmap(id);
    if (m_image.isNull())
        m_image = CUtilBitmap::LoadBitmapResource(id, "BITMAP");
    return !m_image.isNull();
}

bool CNewBitmap::LoadBitmapFile(const QString& path)
{
    // Through the program's loader, so a file announcing a huge picture is refused by
    // its header before anything is decoded.
    const std::unique_ptr<GdiBitmap> bitmap = CUtilBitmap::LoadBitmapFile(path);
    m_image = bitmap ? bitmap->image : QImage();
    return !m_image.isNull();
}

void CNewBitmap::SetImage(QImage image)
{
    m_image = std::move(image);
}

QColor CNewBitmap::ButtonFace()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
}

QImage CNewBitmap::MaskedCopy(const QImage& image, ColorRef key)
{
    if (image.isNull())
        return QImage();
    // ARGB32 gives one QRgb per pixel whatever the source format, which the row cast below relies
    // on.
    QImage maske = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb schluessel = qRgb(key.red(), key.green(), key.blue()) & 0x00FFFFFF;
    for (int y = 0; y < maske.height(); ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(maske.scanLine(y));
        for (int x = 0; x < maske.width(); ++x) {
            // Comparing without the alpha byte lets a half-transparent key pixel match too. With
            // key (255, 0, 255), 0x80FF00FF becomes 0, while 0x00123456 becomes 0xFF123456.
            const QRgb farbe = zeile[x] & 0x00FFFFFF;
            zeile[x] = farbe == schluessel ? 0u : (farbe | 0xFF000000u);
        }
    }
    return maske;
}

void CNewBitmap::Draw(QPainter& painter, int x, int y) const
{
    if (m_image.isNull())
        return;
    painter.save();
    // The caller may have set another mode; with SourceOver, pixels of alpha 0 leave the
    // destination alone.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(x, y), Deckend(m_image));
    painter.restore();
}

void CNewBitmap::DrawTransparent(QPainter& painter, int x, int y, ColorRef key) const
{
    if (m_image.isNull())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(x, y), MaskedCopy(m_image, key));
    painter.restore();
}

void CNewBitmap::StretchDraw(QPainter& painter, const QRect& rect) const
{
    if (rect.isEmpty())
        return;
    painter.fillRect(rect, ButtonFace());
    if (m_image.isNull())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(rect.topLeft(), CUtilBitmap::ScaleNearest(Deckend(m_image), rect.size()));
    painter.restore();
}

void CNewBitmap::StretchDrawTransparent(QPainter& painter, const QRect& rect, ColorRef key) const
{
    if (rect.isEmpty() || m_image.isNull())
        return;
    // The work picture starts as button face, so whatever the stretched bitmap does not
    // cover shows the face; then only the key colour is left out.
    QImage arbeit(rect.size(), QImage::Format_RGB32);
    arbeit.fill(ButtonFace());
    {
        // The inner block ends this painter before the work picture is read. Opaque source pixels
        // replace the face instead of blending with it, so the key colour arrives unchanged.
        QPainter p(&arbeit);
        p.drawImage(QPoint(0, 0), CUtilBitmap::ScaleNearest(Deckend(m_image), rect.size()));
    }
    // Drawing through a plain CNewBitmap uses this class's DrawTransparent even when a derived
    // class overrides it.
    CNewBitmap(arbeit).DrawTransparent(painter, rect.x(), rect.y(), key);
}

bool CNewBitmap::DrawStrip(QPainter& painter, int x, int y, int index, int count) const
{
    // Excluding counts below 1 and above the height keeps the division valid and every frame at
    // least one pixel high.
    if (m_image.isNull() || count < 1 || count > m_image.height() || index < 0 || index >= count)
        return false;
    // Rounds down: a height of 50 with 4 frames gives 12 rows each, frame 3 starts at row 36, and
    // the last 2 rows are not drawn.
    const int hoehe = m_image.height() / count;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(x, y), Deckend(m_image), QRect(0, index * hoehe, m_image.width(), hoehe));
    painter.restore();
    return true;
}
