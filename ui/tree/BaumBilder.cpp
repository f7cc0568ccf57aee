#include "ui/tree/BaumBilder.h"

#include "ui/UiIds.h"

#include <QtCore/QHash>
#include <QtCore/QPair>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <array>

namespace {

constexpr std::array<int, CBaumBilder::kAnzahl> kBitmaps = { Res::IDB_BAUM_ORDNER, Res::IDB_BAUM_ORDNER_OFFEN,
    Res::IDB_BAUM_BLATT_0, Res::IDB_BAUM_BLATT_1, Res::IDB_BAUM_BLATT_2, Res::IDB_BAUM_BLATT_3,
    Res::IDB_BAUM_BLATT_4, Res::IDB_BAUM_BLATT_5, Res::IDB_BAUM_BLATT_6, Res::IDB_BAUM_BLATT_7,
    Res::IDB_BAUM_ORDNER_2, Res::IDB_BAUM_ORDNER_OFFEN_2, Res::IDB_BAUM_BLATT_2_SATZ };

QImage leer()
{
    QImage bild(CBaumBilder::kGroesse, CBaumBilder::kGroesse, QImage::Format_RGB32);
    bild.fill(Qt::white);
    return bild;
}

} // namespace

QImage CBaumBilder::Bild(int index)
{
    switch (index) {
    case 0:
        return Ordner(qRgb(255, 214, 90), qRgb(168, 120, 16), false);
    case 1:
        return Ordner(qRgb(255, 214, 90), qRgb(168, 120, 16), true);
    case kBildBasis:
        return Ordner(qRgb(130, 176, 240), qRgb(30, 70, 150), false);
    case kBildBasis + 1:
        return Ordner(qRgb(130, 176, 240), qRgb(30, 70, 150), true);
    case kBildBasis + 2:
        return Blatt(8);
    default:
        break;
    }
    if (index >= 2 && index < 10)
        return Blatt(index - 2);
    return {};
}

int CBaumBilder::BitmapId(int index)
{
    return index >= 0 && index < kAnzahl ? kBitmaps[size_t(index)] : 0;
}

QIcon CBaumBilder::Icon(int normal, int selektiert)
{
    // Every item of a tree asks for one of a few pairs: a keyword tree of 20,000 items would
    // otherwise convert 40,000 pictures. The icons are shared copies (GUI thread only).
    static QHash<QPair<int, int>, QIcon> cache;
    const QPair<int, int> schluessel(normal, selektiert);
    if (const auto it = cache.constFind(schluessel); it != cache.constEnd())
        return *it;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(Bild(normal)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(Bild(selektiert)), QIcon::Selected);
    cache.insert(schluessel, icon);
    return icon;
}

QImage CBaumBilder::Ordner(QRgb hell, QRgb dunkel, bool offen)
{
    QImage bild = leer();
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(dunkel));
    // The tab, then the body.
    p.setBrush(QColor(hell).darker(115));
    p.drawRect(1, 3, 5, 2);
    p.setBrush(QColor(hell));
    p.drawRect(1, 5, 13, 8);
    if (offen) {
        // The lid folded forward: a lighter slanted front over the lower part.
        const QPoint deckel[] = { QPoint(3, 8), QPoint(15, 8), QPoint(13, 13), QPoint(1, 13) };
        p.setBrush(QColor(hell).lighter(125));
        p.drawPolygon(deckel, 4);
    }
    return bild;
}

QImage CBaumBilder::Blatt(int art)
{
    // Each leaf kind is a page with a mark of its own colour and shape, so the kinds stay apart
    // also for users who tell colours badly.
    struct Art
    {
        QRgb farbe;
        int form; // 0 none, 1 lines, 2 dot, 3 cross, 4 bar, 5 triangle, 6 square, 7 two dots, 8 diamond
    };
    static constexpr Art kArten[] = {
        { qRgb(90, 90, 90), 1 }, // 241: a plain entry
        { qRgb(0, 128, 0), 2 }, // 242
        { qRgb(200, 0, 0), 3 }, // 239
        { qRgb(0, 64, 200), 4 }, // 240
        { qRgb(200, 120, 0), 5 }, // 252
        { qRgb(128, 0, 160), 6 }, // 250
        { qRgb(0, 150, 150), 7 }, // 253
        { qRgb(160, 40, 90), 0 }, // 251: a filled page
        { qRgb(30, 70, 150), 8 }, // 257: the leaf of the second set
    };
    const Art& a = kArten[art];
    QImage bild = leer();
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(a.form == 0 ? QColor(a.farbe).lighter(160) : QColor(Qt::white));
    p.drawRect(3, 1, 10, 13);
    p.setPen(QColor(a.farbe));
    p.setBrush(QColor(a.farbe));
    switch (a.form) {
    case 1:
        for (int y = 4; y <= 10; y += 3)
            p.drawLine(5, y, 11, y);
        break;
    case 2:
        p.drawRect(6, 6, 4, 4);
        break;
    case 3:
        p.drawLine(5, 4, 11, 11);
        p.drawLine(11, 4, 5, 11);
        break;
    case 4:
        p.drawRect(5, 3, 6, 2);
        p.drawRect(5, 9, 6, 2);
        break;
    case 5: {
        const QPoint dreieck[] = { QPoint(8, 4), QPoint(11, 11), QPoint(5, 11) };
        p.drawPolygon(dreieck, 3);
        break;
    }
    case 6:
        p.setBrush(Qt::NoBrush);
        p.drawRect(5, 4, 6, 7);
        break;
    case 7:
        p.drawRect(5, 5, 2, 2);
        p.drawRect(9, 9, 2, 2);
        break;
    case 8: {
        const QPoint raute[] = { QPoint(8, 3), QPoint(11, 7), QPoint(8, 11), QPoint(5, 7) };
        p.drawPolygon(raute, 4);
        break;
    }
    default:
        break;
    }
    return bild;
}
