/*
 * Draws the gallery buttons as pictures in memory and stores them as JPEG files. ZeichneNavBilder
 * creates the images and lets ZeichneKnopf paint each face before ZeichneRahmen lays the border
 * over its edge. ErzeugeNavBilder takes the finished set and pairs picture and file name by index,
 * so the type table in ZeichneNavBilder and kHtmlNavDateien must keep the same order.
 */
#include "export/HtmlNavBilder.h"

#include <QtCore/QSaveFile>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

// The arrow is a four-point polygon whose last point is the notch in its tail. With 32 × 32 and
// type 1, d and m are 6, which gives (6,6), (26,16), (6,26) and the notch at (10,16).
void ZeichneKnopf(QPainter& painter, const HtmlNavKnopfDaten& daten, int nTyp)
{
    const bool bAus = nTyp == 4 || nTyp == 5;
    const unsigned w = unsigned(qMax(0, daten.nBreite));
    const unsigned h = unsigned(qMax(0, daten.nHoehe));
    BRUSHDATEN hg = daten.hintergrund;
    BRUSHDATEN vg = daten.pfeil;
    if (bAus) {
        // Only the brush types are kept from the page's brushes; the greys replace their colours.
        hg = BRUSHDATEN { Argb(0xFF808080u), Argb(0xFFC0C0C0u), 0, daten.hintergrund.Typ };
        vg = BRUSHDATEN { Argb(0xFF505050u), Argb(0xFF505050u), 0, daten.pfeil.Typ };
    }
    const QRect rect(0, 0, int(w), int(h));
    if (const auto brush = CPinsel::CreateBrush(hg, rect))
        painter.fillRect(rect, *brush);

    const unsigned d = w / 5;
    const unsigned m = h / 5;
    QPolygon poly;
    switch (nTyp) {
    case 1:
    case 4:
        poly << QPoint(int(d), int(m)) << QPoint(int(w - d), int(h / 2)) << QPoint(int(d), int(h - m))
             << QPoint(int(w / 3), int(h / 2));
        break;
    case 2:
    case 5:
        poly << QPoint(int(w - d), int(m)) << QPoint(int(d), int(h / 2)) << QPoint(int(w - d), int(h - m))
             << QPoint(int(w - w / 3), int(h / 2));
        break;
    default:
        poly << QPoint(int(d), int(h - m)) << QPoint(int(w / 2), int(m)) << QPoint(int(w - d), int(h - m))
             << QPoint(int(w / 2), int(h - h / 3));
        break;
    }
    QPainterPath pfad;
    pfad.addPolygon(QPolygonF(poly));
    pfad.closeSubpath();
    if (const auto brush = CPinsel::CreateBrush(vg, rect))
        painter.fillPath(pfad, *brush);
    QPen umriss(QColor::fromRgba(bAus ? 0xFFC8C8C8u : 0xFF000000u), 1.0);
    // Cosmetic keeps the outline one pixel wide even if the caller's painter is scaled.
    umriss.setCosmetic(true);
    painter.setPen(umriss);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(poly);
    // Qt's aliased lines leave out their last pixel, so a corner where two lines end would stay
    // open; the outline covers every corner.
    painter.drawPoints(poly);
}

void ZeichneRahmen(QPainter& painter, int nBreite, int nHoehe)
{
    // The corner coordinates move inwards across both passes, so the grey rings start where the
    // first pass ended. A 32 × 32 button has rings at offsets 0 and 1; at 64 × 64 white and black
    // take offsets 0 and 1, the greys 2 and 3.
    const int n = nBreite >= 64 && nHoehe >= 64 ? 2 : 1;
    const QPen hell(QColor::fromRgba(0xFFFFFFFFu), 1.0);
    const QPen hellgrau(QColor::fromRgba(0xFFC0C0C0u), 1.0);
    const QPen schwarz(QColor::fromRgba(0xFF000000u), 1.0);
    const QPen dunkelgrau(QColor::fromRgba(0xFF808080u), 1.0);
    int x0 = 0;
    int y0 = 0;
    int x1 = nBreite - 1;
    int y1 = nHoehe - 1;
    for (int nDurchgang = 0; nDurchgang < 2; ++nDurchgang) {
        const QPen& licht = nDurchgang == 0 ? hell : hellgrau;
        const QPen& schatten = nDurchgang == 0 ? schwarz : dunkelgrau;
        for (int i = 0; i < n; ++i) {
            painter.setPen(licht);
            painter.drawLine(x0, y1, x0, y0);
            painter.drawLine(x0, y0, x1, y0);
            painter.setPen(schatten);
            painter.drawLine(x1, y0, x1, y1);
            painter.drawLine(x1, y1, x0, y1);
            ++x0;
            ++y0;
            --x1;
            --y1;
        }
    }
}

std::array<QImage, 5> ZeichneNavBilder(const HtmlNavKnopfDaten& daten)
{
    static constexpr int kTypen[5] = { 2, 1, 3, 5, 4 };
    std::array<QImage, 5> bilder;
    for (size_t i = 0; i < bilder.size(); ++i) {
        // A QImage without width or height is null and cannot be painted on, hence at least one
        // pixel each way.
        bilder[i] = QImage(qMax(1, daten.nBreite), qMax(1, daten.nHoehe), QImage::Format_ARGB32);
        bilder[i].fill(Qt::transparent);
        QPainter painter(&bilder[i]);
        painter.setRenderHint(QPainter::Antialiasing, false);
        ZeichneKnopf(painter, daten, kTypen[i]);
    }
    // The face fills the whole rectangle, so the border has to come second.
    for (QImage& bild : bilder) {
        QPainter painter(&bild);
        ZeichneRahmen(painter, daten.nBreite, daten.nHoehe);
    }
    return bilder;
}

bool ErzeugeNavBilder(const QString& strOrdner, const HtmlNavKnopfDaten& daten)
{
    const std::array<QImage, 5> bilder = ZeichneNavBilder(daten);
    for (size_t i = 0; i < bilder.size(); ++i) {
        // QSaveFile puts the file in place only at commit, so a failed write keeps an earlier
        // button of that name. Buttons already committed in this loop stay.
        QSaveFile datei(strOrdner + QString::fromLatin1(kHtmlNavDateien[i]));
        if (!datei.open(QIODevice::WriteOnly))
            return false;
        QImageWriter writer(&datei, "jpg");
        // JPEG has no alpha channel, so the picture is made opaque first.
        if (!writer.write(bilder[i].convertToFormat(QImage::Format_RGB32)) || !datei.commit())
            return false;
    }
    return true;
}
