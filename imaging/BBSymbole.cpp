#include "imaging/BBSymbole.h"

#include "imaging/ImagingIds.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <utility>

namespace {

constexpr int kBBSymbolGroesse = 16;

/// A magnifying glass with a plus or minus sign, or a dashed rectangle with a corner frame for
/// the section button; grey when disabled.
QImage malBBSymbol(int nArt, bool bAus)
{
    QImage bild(kBBSymbolGroesse, kBBSymbolGroesse, QImage::Format_RGB32);
    bild.fill(CBBSymbole::kKeyColour);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false); // the key colour must stay exact
    const QColor kontur = bAus ? QColor(0x80, 0x80, 0x80) : QColor(0x20, 0x20, 0x20);
    const QColor glas = bAus ? QColor(0xd0, 0xd0, 0xd0) : QColor(0xc8, 0xe4, 0xff);
    const QColor zeichen = bAus ? QColor(0x80, 0x80, 0x80) : QColor(0x10, 0x40, 0xa0);
    if (nArt == 2) {
        // The section: a frame with a smaller dashed part inside.
        p.setPen(kontur);
        p.setBrush(glas);
        p.drawRect(1, 1, 13, 13);
        p.setPen(QPen(zeichen, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(4, 4, 7, 6);
        return bild;
    }
    // The glass, its handle down to the right, the sign inside.
    p.setPen(kontur);
    p.setBrush(glas);
    p.drawEllipse(1, 1, 9, 9);
    p.setPen(QPen(kontur, 2));
    p.drawLine(10, 10, 14, 14);
    p.setPen(zeichen);
    p.drawLine(3, 5, 8, 5);
    p.drawLine(3, 6, 8, 6);
    if (nArt == 0) {
        p.drawLine(5, 3, 5, 8);
        p.drawLine(6, 3, 6, 8);
    }
    return bild;
}

/// The pictures 312 to 317 on the magenta key: an arrow into the top-left or bottom-right corner
/// of a frame, the pixel grid of 1 : 1, and a frame with its four corners marked for the whole
/// picture. Grey when disabled. Drawn without anti-aliasing, so the key stays exact.
QImage malGroessenSymbol(int id)
{
    QImage bild(kBBSymbolGroesse, kBBSymbolGroesse, QImage::Format_RGB32);
    bild.fill(CBBSymbole::kKeyColour);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    const bool bAus = id == Res::IDB_BS_LINKS_OBEN_AUS || id == Res::IDB_BS_RECHTS_UNTEN_AUS;
    const QColor kontur = bAus ? QColor(0x80, 0x80, 0x80) : QColor(0x20, 0x20, 0x20);
    const QColor zeichen = bAus ? QColor(0x90, 0x90, 0x90) : QColor(0x10, 0x40, 0xa0);
    switch (id) {
    case Res::IDB_BS_LINKS_OBEN:
    case Res::IDB_BS_LINKS_OBEN_AUS:
        p.setPen(kontur);
        p.drawRect(1, 1, 13, 13);
        p.setPen(QPen(zeichen, 2));
        p.drawLine(12, 12, 4, 4);
        p.drawLine(3, 3, 9, 3);
        p.drawLine(3, 3, 3, 9);
        break;
    case Res::IDB_BS_RECHTS_UNTEN:
    case Res::IDB_BS_RECHTS_UNTEN_AUS:
        p.setPen(kontur);
        p.drawRect(1, 1, 13, 13);
        p.setPen(QPen(zeichen, 2));
        p.drawLine(3, 3, 11, 11);
        p.drawLine(12, 12, 6, 12);
        p.drawLine(12, 12, 12, 6);
        break;
    case Res::IDB_BS_ZOOM_11:
        p.setPen(kontur);
        p.drawRect(1, 1, 13, 13);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if ((x + y) % 2 == 0)
                    p.fillRect(3 + 3 * x, 3 + 3 * y, 3, 3, zeichen);
        break;
    default: // IDB_BS_ZOOM_GANZ
        p.setPen(kontur);
        p.drawRect(3, 4, 9, 7);
        p.setPen(zeichen);
        for (const QPoint e : { QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15) }) {
            const int dx = e.x() == 0 ? 1 : -1, dy = e.y() == 0 ? 1 : -1;
            p.drawLine(e, e + QPoint(3 * dx, 0));
            p.drawLine(e, e + QPoint(0, 3 * dy));
        }
        break;
    }
    return bild;
}

} // namespace

QImage CBBSymbole::Bitmap(int id)
{
    switch (id) {
    case Res::IDB_BB_ZOOM_IN:
        return malBBSymbol(0, false);
    case Res::IDB_BB_ZOOM_OUT:
        return malBBSymbol(1, false);
    case Res::IDB_BB_ZOOM_IN_AUS:
        return malBBSymbol(0, true);
    case Res::IDB_BB_ZOOM_OUT_AUS:
        return malBBSymbol(1, true);
    case Res::IDB_BB_AUSSCHNITT:
        return malBBSymbol(2, false);
    case Res::IDB_BB_AUSSCHNITT_AUS:
        return malBBSymbol(2, true);
    case Res::IDB_BS_LINKS_OBEN:
    case Res::IDB_BS_LINKS_OBEN_AUS:
    case Res::IDB_BS_RECHTS_UNTEN:
    case Res::IDB_BS_RECHTS_UNTEN_AUS:
    case Res::IDB_BS_ZOOM_11:
    case Res::IDB_BS_ZOOM_GANZ:
        return malGroessenSymbol(id);
    default:
        return QImage();
    }
}

QCursor CBBSymbole::Verschieben()
{
    // Four arrows around the middle, black with a white rim so it shows on any picture.
    QImage bild(32, 32, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPolygon pfeil(
        { QPoint(16, 2), QPoint(21, 8), QPoint(18, 8), QPoint(18, 14), QPoint(24, 14), QPoint(24, 11),
            QPoint(30, 16), QPoint(24, 21), QPoint(24, 18), QPoint(18, 18), QPoint(18, 24), QPoint(21, 24),
            QPoint(16, 30), QPoint(11, 24), QPoint(14, 24), QPoint(14, 18), QPoint(8, 18), QPoint(8, 21),
            QPoint(2, 16), QPoint(8, 11), QPoint(8, 14), QPoint(14, 14), QPoint(14, 8), QPoint(11, 8) });
    p.setPen(Qt::white);
    p.setBrush(Qt::black);
    p.drawPolygon(pfeil);
    p.end();
    return QCursor(QPixmap::fromImage(bild), 16, 16);
}

QCursor CBBSymbole::Bereich(int id)
{
    // A cross (black with a white rim) and a small picture of the shape at its lower right.
    QImage bild(32, 32, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& [farbe, breite] : { std::pair { Qt::white, 3 }, std::pair { Qt::black, 1 } }) {
        p.setPen(QPen(farbe, breite));
        p.drawLine(8, 1, 8, 15);
        p.drawLine(1, 8, 15, 8);
    }
    const QRect form(16, 18, 13, 10);
    for (const auto& [farbe, breite] : { std::pair { Qt::white, 3 }, std::pair { Qt::black, 1 } }) {
        p.setPen(QPen(farbe, breite));
        p.setBrush(Qt::NoBrush);
        switch (id) {
        case 247:
            p.drawEllipse(form);
            break;
        case 246:
            p.drawEllipse(QRect(17, 17, 11, 11));
            break;
        case 272:
            p.drawRect(form);
            break;
        default:
            p.drawPolyline(
                QPolygon({ QPoint(16, 26), QPoint(19, 19), QPoint(23, 24), QPoint(26, 18), QPoint(29, 27) }));
            break;
        }
    }
    p.end();
    return QCursor(QPixmap::fromImage(bild), 8, 8);
}

QCursor CBBSymbole::Miniatur()
{
    // An arrow (black with a white rim) pointing up left, a framed picture at its lower right.
    QImage bild(32, 32, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPolygon pfeil({ QPoint(1, 1), QPoint(1, 15), QPoint(5, 11), QPoint(8, 17), QPoint(10, 16),
        QPoint(7, 10), QPoint(12, 10) });
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(pfeil);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(pfeil);
    const QRect form(16, 18, 13, 10);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(form);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0, 128, 255));
    p.drawRect(form);
    p.end();
    return QCursor(QPixmap::fromImage(bild), 1, 1);
}
