/*
 * Builds one large picture from many files laid out in a grid of equal cells. A caller gets the
 * row count from Zeilen, has GesamtGroesse check and compute the total size, and passes that size
 * to Komponiere. There LadeZelle runs as a job per file and hands back a stretched picture or a
 * null one, while the painter on the result is used only when results are taken, so the jobs never
 * touch the shared canvas.
 */
#include "imaging/ZusammensetzenRechnung.h"

#include "core/image/UtilBitmap.h"
#include "platform/gdi/GdiBitmap.h"
#include "ui/work/OrderedPipeline.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace {

// What comes back from one cell's job.
struct ZellPlatz
{
    // Null means that the file could not be loaded.
    QImage bild;
};

} // namespace

int CZusammensetzenRechnung::Zeilen(int nBilder, int nSpalten)
{
    if (nBilder <= 0 || nSpalten <= 0)
        return 0;
    // 7 pictures in 3 columns: 2 full rows and a remainder of 1, so 3 rows.
    return nBilder / nSpalten + (nBilder % nSpalten != 0 ? 1 : 0);
}

bool CZusammensetzenRechnung::GesamtGroesse(QSize zelle, int nSpalten, int nZeilen, QSize& gesamt)
{
    gesamt = QSize();
    if (zelle.isEmpty() || nSpalten <= 0 || nZeilen <= 0)
        return false;
    const qint64 w = qint64(zelle.width()) * nSpalten;
    const qint64 h = qint64(zelle.height()) * nZeilen;
    // The area is multiplied only once both sides are within kMaxSeite; 65535 * 65535 fits 64 bits
    // but not an int.
    if (w > kMaxSeite || h > kMaxSeite || w * h > CUtilBitmap::kFullPixelBudget)
        return false;
    gesamt = QSize(int(w), int(h));
    return true;
}

QImage CZusammensetzenRechnung::Strecke(const QImage& bild, QSize zelle)
{
    if (bild.isNull() || zelle.isEmpty())
        return {};
    if (bild.size() == zelle)
        return bild;
    return bild.scaled(zelle, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage CZusammensetzenRechnung::LadeZelle(const QString& strPfad, QSize zelle)
{
    const std::unique_ptr<GdiBitmap> bitmap = CUtilBitmap::LoadBitmapFile(strPfad);
    if (!bitmap || bitmap->image.isNull())
        return {};
    return Strecke(bitmap->image, zelle);
}

CZusammensetzenRechnung::Ergebnis CZusammensetzenRechnung::Komponiere(LongOperationPump& pumpe,
    const QStringList& pfade, QSize zelle, int nSpalten, QSize gesamt, const BRUSHDATEN& brush,
    const Fortschritt& fortschritt, int nThreads)
{
    Ergebnis ergebnis;
    if (pfade.isEmpty() || zelle.isEmpty() || nSpalten <= 0 || gesamt.isEmpty())
        return ergebnis;
    QImage bild(gesamt, QImage::Format_ARGB32_Premultiplied);
    if (bild.isNull())
        return ergebnis;
    bild.fill(Qt::transparent);

    // The brush's tile, laid out over one cell: under every picture.
    QImage hintergrund(zelle, QImage::Format_ARGB32_Premultiplied);
    if (hintergrund.isNull())
        return ergebnis;
    hintergrund.fill(Qt::transparent);
    {
        // The block ends this painter before hintergrund is used as a source for the cells.
        QPainter painter(&hintergrund);
        CPinsel::Fuellen(painter, brush, QRect(QPoint(0, 0), zelle));
    }

    QPainter painter(&bild);
    OrderedPipeline<ZellPlatz> pipeline(pumpe, { nThreads });
    pipeline.send = [&](int n, ZellPlatz&, OrderedPipeline<ZellPlatz>::Jobs& jobs) {
        const QString strPfad = pfade[n];
        jobs.add(
            0, [strPfad, zelle] { return LadeZelle(strPfad, zelle); }, &ZellPlatz::bild);
    };
    pipeline.take = [&](int n, ZellPlatz& platz, std::exception_ptr fehler) {
        // Picture 7 in 3 columns goes to column 1, row 2; with cells of 100 x 80 its corner is at
        // (100, 160).
        const QRect zellRect(QPoint((n % nSpalten) * zelle.width(), (n / nSpalten) * zelle.height()), zelle);
        const QImage& zellBild = platz.bild;
        if (fehler || zellBild.isNull())
            ergebnis.fehlerPfade.append(pfade[n]);
        // Source mode puts the brush into the cell unblended, even where it is translucent;
        // SourceOver then blends the picture on top. A failed picture leaves just the brush.
        if (fehler || zellBild.isNull() || zellBild.hasAlphaChannel()) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(zellRect.topLeft(), hintergrund);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            if (!fehler && !zellBild.isNull())
                painter.drawImage(zellRect.topLeft(), zellBild);
        } else {
            // An opaque picture covers its background entirely.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(zellRect.topLeft(), zellBild);
        }
        platz.bild = QImage(); // the cell's pixels go at once: memory stays bounded
        return true;
    };
    pipeline.tick = [&](int nGenommen) {
        // The order matters: fortschritt is not called once Esc or an abort request is seen.
        if (pumpe.escPressed() || pumpe.abortRequested() || (fortschritt && !fortschritt(nGenommen))) {
            ergebnis.bAbgebrochen = true;
            return false;
        }
        return true;
    };
    pipeline.run(int(pfade.size()));
    // The painter still refers to bild, so it has to end before the image is moved into the
    // result.
    painter.end();
    // The half-filled picture is dropped and gesamt stays null, but fehlerPfade keeps the failures
    // met so far.
    if (ergebnis.bAbgebrochen)
        return ergebnis;
    ergebnis.gesamt = std::move(bild);
    return ergebnis;
}
