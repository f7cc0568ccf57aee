/*
 * Measures, places and paints a box of text. Messen yields the bare text size, Groesse turns it
 * into whole pixels with margins, Platzieren anchors a box in a container, InnenHalten pushes it
 * back into a picture, and Rendern paints background, text and border in that order. Messen and
 * Rendern must keep using the same resolution, alignment flags and line-break conversion, or the
 * text no longer matches its measured size.
 */
#include "core/image/TextKasten.h"

#include "core/util/UtilUmgebung.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

int tkFlags(int nAusrichtung)
{
    int nFlags = Qt::AlignTop;
    if (nAusrichtung == 1)
        nFlags |= Qt::AlignHCenter;
    else if (nAusrichtung == 2)
        nFlags |= Qt::AlignRight;
    else
        nFlags |= Qt::AlignLeft;
    return nFlags;
}

// The device every box is measured on: 96 dpi, as a standard screen.
QImage tkGeraet()
{
    QImage geraet(1, 1, QImage::Format_ARGB32_Premultiplied);
    // 3780 dots per metre times 0.0254 is about 96 dpi; Rendern sets the same value on its image.
    geraet.setDotsPerMeterX(3780);
    geraet.setDotsPerMeterY(3780);
    return geraet;
}

} // namespace

QFont CTextKasten::Schrift(const LogFont& lf)
{
    return CUtilUmgebung::LogFontToQFont(lf);
}

int CTextKasten::PunktHoehe(int nPunkt)
{
    // MulDiv rounds half away from zero.
    const qint64 n = qint64(nPunkt) * 96;
    // Negative, as GDI expresses a character height rather than a cell height: 10 points give (960
    // + 36) / 72 = 13, returned as -13.
    return -int(n >= 0 ? (n + 36) / 72 : (n - 36) / 72);
}

QString CTextKasten::Zeilen(const QString& text)
{
    QString s = text;
    // CR LF goes first; replacing single CRs before it would turn each pair into two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return s;
}

QSizeF CTextKasten::Messen(const QString& text, const QFont& font, int nAusrichtung)
{
    if (text.isEmpty())
        return QSizeF(0.0, 0.0);
    QImage geraet = tkGeraet();
    const QFontMetricsF fm(font, &geraet);
    // No wrap flag is set, so the empty rectangle does not limit the width and only line breaks
    // split the text.
    return fm.boundingRect(QRectF(), tkFlags(nAusrichtung), Zeilen(text)).size();
}

QSize CTextKasten::Groesse(const QSizeF& gemessen, int nOffsetX, int nOffsetY)
{
    // The extra 1 before truncating keeps the box from being narrower than its content: 50.3 with
    // margins of 4 gives 59.
    const double dBreite = std::trunc(gemessen.width() + 2.0 * nOffsetX + 1.0);
    const double dHoehe = std::trunc(gemessen.height() + 2.0 * nOffsetY + 1.0);
    // Clamped so a huge margin cannot wrap; callers keep margins small anyway.
    const auto begrenzt = [](double d) { return int(std::clamp(d, 0.0, 1.0e9)); };
    return QSize(begrenzt(dBreite), begrenzt(dHoehe));
}

QPoint CTextKasten::Platzieren(const QSize& box, const QRect& container, int nPosition)
{
    QPoint p = container.topLeft();
    if (nPosition < 0 || nPosition > 8)
        return p;
    // Negative when the box is larger than the container; a centred or right-aligned box then
    // starts left of it.
    const int dx = container.width() - box.width();
    const int dy = container.height() - box.height();
    // Positions count row by row from the top left: 5 is column 2, row 1, so right edge, middle
    // height.
    switch (nPosition % 3) {
    case 1:
        p.rx() += dx / 2;
        break;
    case 2:
        p.rx() += dx;
        break;
    default:
        break;
    }
    switch (nPosition / 3) {
    case 1:
        p.ry() += dy / 2;
        break;
    case 2:
        p.ry() += dy;
        break;
    default:
        break;
    }
    return p;
}

QRect CTextKasten::InnenHalten(QRect box, const QRect& bild)
{
    const int nRechts = (box.x() + box.width()) - (bild.x() + bild.width());
    if (nRechts > 0)
        box.translate(-nRechts, 0);
    const int nUnten = (box.y() + box.height()) - (bild.y() + bild.height());
    if (nUnten > 0)
        box.translate(0, -nUnten);
    // Left and top are corrected last, so a box larger than the picture keeps its top left corner
    // inside.
    if (box.x() < bild.x())
        box.moveLeft(bild.x());
    if (box.y() < bild.y())
        box.moveTop(bild.y());
    return box;
}

QImage CTextKasten::Rendern(const QString& text, const TextKastenStil& stil, const QSize& groesse)
{
    if (groesse.width() <= 0 || groesse.height() <= 0)
        return QImage();
    QImage bild(groesse, QImage::Format_ARGB32_Premultiplied);
    if (bild.isNull())
        return QImage();
    bild.setDotsPerMeterX(3780);
    bild.setDotsPerMeterY(3780);
    bild.fill(Qt::transparent);
    const QRect rect(QPoint(0, 0), groesse);
    QPainter painter(&bild);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    CPinsel::Fuellen(painter, stil.brushBk, rect);
    if (const std::optional<QBrush> schrift = CPinsel::CreateBrush(stil.brushSchrift, rect)) {
        painter.setFont(stil.font);
        // The brush is laid out over the whole box, so a gradient runs across the full text and
        // not through each letter.
        painter.setPen(QPen(*schrift, 0.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawText(QRectF(0.0, stil.nOffsetY, groesse.width(), groesse.height()),
            tkFlags(stil.nAusrichtung), Zeilen(text));
    }
    if (stil.nRandBreite > 0) {
        if (const std::optional<QBrush> rand = CPinsel::CreateBrush(stil.brushRand, rect)) {
            // Half of a wide pen falls outside the image: width 3 centred on 0.5 spans -1 to 2,
            // leaving two pixels visible.
            QPen pen(*rand, stil.nRandBreite, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // Pixel centres lie at half coordinates: the pen centred on the edge pixels' centres
            // covers the edge pixels whole, as GDI+ draws (0, 0, w - 1, h - 1).
            painter.drawRect(QRectF(0.5, 0.5, groesse.width() - 1, groesse.height() - 1));
        }
    }
    painter.end();
    return bild;
}
