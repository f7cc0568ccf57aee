/*
 * Works out where a picture is cut into tiles and writes those tiles as numbered files.
 * BerechneRaster turns a tile size or a tile count into ascending lists of right and bottom edges;
 * SortLinien, Rest and HitLinie work on such lists, and SchreibeKacheln turns them back into
 * rectangles. An edge is exclusive throughout: it is the first pixel of the next tile. KachelName
 * and the pattern in MusterDateien describe the same file names, so a change to one needs the same
 * change in the other.
 */
#include "imaging/ZerlegenRechnung.h"

#include "core/image/UtilSpeichern.h"
#include "platform/gdi/GdiBitmap.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Edges 0 < e <= n in steps of `schritt`, the last one n.
QList<qint32> kanten(int n, int schritt)
{
    QList<qint32> arr;
    if (n <= 0)
        return arr;
    schritt = std::max(1, schritt);
    qint64 x = 0;
    do {
        // The sum is formed in 64 bits, so a step near the int limit cannot overflow before it is
        // cut to n. With n = 10 and schritt = 4 the edges are 4, 8 and 10.
        x = std::min<qint64>(x + schritt, n);
        arr.append(qint32(x));
    } while (x < n);
    return arr;
}

// ceil(n / teile) for n >= 0, teile >= 1.
int aufgerundet(int n, int teile)
{
    // Testing the remainder avoids the usual n + teile - 1, which could overflow for a large n. 10
    // in 6 parts: 1, remainder 4, so 2.
    return n / teile + (n % teile != 0 ? 1 : 0);
}

// What comes back from one tile's job.
struct KachelPlatz
{
    // Starts as a failure, so a slot that no job filled is reported and not counted as written.
    CBildEncoder::Status status = CBildEncoder::Status::GenericError;
};

} // namespace

ZerlegenRaster CZerlegenRechnung::BerechneRaster(
    QSize bild, int nModus, int nBreite, int nHoehe, int nAnzahlX, int nAnzahlY)
{
    ZerlegenRaster r;
    const int w = std::max(0, bild.width());
    const int h = std::max(0, bild.height());
    if (nModus == MODUS_ANZAHL) {
        // The inner max prevents a division by zero; the outer one keeps the tile size at 1 for an
        // empty picture, where the quotient is 0.
        r.nKachelBreite = std::max(1, aufgerundet(w, std::max(1, nAnzahlX)));
        r.nKachelHoehe = std::max(1, aufgerundet(h, std::max(1, nAnzahlY)));
    } else {
        r.nKachelBreite = std::max(1, nBreite);
        r.nKachelHoehe = std::max(1, nHoehe);
    }
    r.arrX = kanten(w, r.nKachelBreite);
    r.arrY = kanten(h, r.nKachelHoehe);
    return r;
}

void CZerlegenRechnung::SortLinien(QList<qint32>& arr)
{
    // An edge at 0 would cut a tile of no pixels: it goes, as a duplicate does.
    arr.removeIf([](qint32 e) { return e <= 0; });
    if (arr.size() < 2)
        return;
    std::sort(arr.begin(), arr.end());
    // std::unique drops only equal neighbours, so the sort has to come first. {8, 0, 4, 8} ends as
    // {4, 8}.
    arr.erase(std::unique(arr.begin(), arr.end()), arr.end());
}

int CZerlegenRechnung::Rest(const QList<qint32>& arr, int nKachel)
{
    if (arr.size() < 2)
        return 0;
    // Edges 4, 8, 10 with nKachel 4 give 10 - 8 = 2; edges 4, 8 give 4, a full tile, and so 0.
    const int nLetzte = arr.last() - arr[arr.size() - 2];
    return nLetzte != nKachel ? nLetzte : 0;
}

bool CZerlegenRechnung::ToBildPoint(QPoint pos, const QRect& rectBild, QSize bild, QPoint& bildPunkt)
{
    // An empty area shows nothing: there is no picture point to divide out.
    if (rectBild.width() <= 0 || bild.width() <= 0)
        return false;
    const qint64 nGezeigt = rectBild.width();
    // Multiplying before dividing keeps the precision, and 64 bits hold the product. In a picture
    // 1000 pixels wide shown 250 wide, 10 pixels from the left edge is picture column 10 * 1000 /
    // 250 = 40. Nothing is clamped: a position outside the shown area can give a point outside the
    // picture.
    bildPunkt.setX(int(qint64(pos.x() - rectBild.left()) * bild.width() / nGezeigt));
    bildPunkt.setY(int(qint64(pos.y() - rectBild.top()) * bild.width() / nGezeigt));
    return true;
}

bool CZerlegenRechnung::HitLinie(const ZerlegenRaster& raster, QPoint p, int& nSpalte, int& nZeile)
{
    constexpr int kFang = 5;
    nSpalte = nZeile = -1;
    // Both comparisons are strict, so an edge at 100 is hit from 96 to 104. Where two lines cross,
    // the column wins because its loop returns first.
    for (qsizetype i = 0; i < raster.arrX.size(); ++i)
        if (raster.arrX[i] - kFang < p.x() && p.x() < raster.arrX[i] + kFang) {
            nSpalte = int(i);
            return true;
        }
    for (qsizetype i = 0; i < raster.arrY.size(); ++i)
        if (raster.arrY[i] - kFang < p.y() && p.y() < raster.arrY[i] + kFang) {
            nZeile = int(i);
            return true;
        }
    return false;
}

QString CZerlegenRechnung::KachelName(const QString& strBasis, int nZaehler, const QString& strExt)
{
    return u"%1[%2]%3"_s.arg(strBasis).arg(nZaehler, 5, 10, QLatin1Char('0')).arg(strExt);
}

QStringList CZerlegenRechnung::MusterDateien(
    const QString& strOrdner, const QString& strName, const QString& strExt)
{
    QStringList ergebnis;
    if (strOrdner.isEmpty())
        return ergebnis;
    // Only this save's own names: the user's other files in the folder are none of its business.
    // The name is taken literally, the extension in any case.
    const QRegularExpression muster(QRegularExpression::anchoredPattern(QRegularExpression::escape(strName)
        + uR"(\[\d{5}\])"_s + u"(?i:"_s + QRegularExpression::escape(strExt) + u")"_s));
    // Hidden is needed for names that begin with a dot, which the listing would otherwise leave
    // out.
    const QFileInfoList eintraege
        = QDir(strOrdner).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& info : eintraege)
        if (!info.isSymLink() && muster.match(info.fileName()).hasMatch())
            ergebnis.append(info.filePath());
    return ergebnis;
}

QImage CZerlegenRechnung::Kachel(const QImage& quelle, const QRect& rect)
{
    return quelle.copy(rect).convertToFormat(QImage::Format_ARGB32);
}

CZerlegenRechnung::Ergebnis CZerlegenRechnung::SchreibeKacheln(LongOperationPump& pumpe, const QImage& quelle,
    const QList<qint32>& arrX, const QList<qint32>& arrY, const QString& strBasis, const QString& strExt,
    int nQualitaet, const Fortschritt& fortschritt, int nThreads)
{
    Ergebnis ergebnis;
    // The tiles in writing order: rows top to bottom, within a row the columns left to right.
    QList<QRect> kacheln;
    int y0 = 0;
    for (const qint32 y1 : arrY) {
        int x0 = 0;
        for (const qint32 x1 : arrX) {
            // Edges 4, 8, 10 give the columns 0-3, 4-7 and 8-9. The intersection cuts off what
            // lies beyond the picture; a tile wholly outside becomes a null rectangle but stays in
            // the list, so the numbers of later tiles do not shift.
            const QRect r = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(quelle.rect());
            kacheln.append(r);
            x0 = x1;
        }
        y0 = y1;
    }
    if (kacheln.isEmpty() || quelle.isNull())
        return ergebnis;

    OrderedPipeline<KachelPlatz> pipeline(pumpe, { nThreads });
    pipeline.send = [&](int n, KachelPlatz&, OrderedPipeline<KachelPlatz>::Jobs& jobs) {
        const QRect rect = kacheln[n];
        const QString strPfad = KachelName(strBasis, n + 1, strExt);
        jobs.add(
            0,
            [quelle, rect, strPfad, nQualitaet] {
                // This test must come before Kachel: QImage::copy takes a null rectangle to mean
                // the whole picture, which would then be written as a tile.
                if (rect.isEmpty())
                    return CBildEncoder::Status::InvalidParameter;
                GdiBitmap kachel;
                kachel.image = Kachel(quelle, rect);
                CBildEncoder::Status status = CBildEncoder::Status::GenericError;
                CUtilSpeichern::SaveImageQuiet(strPfad, &kachel, &status, nQualitaet);
                return status;
            },
            &KachelPlatz::status);
    };
    pipeline.take = [&](int n, KachelPlatz& platz, std::exception_ptr fehler) {
        // Failed tiles count here too, so nFertig equals nGeschrieben plus the number of entries
        // in fehler. An exception from the job is reported as OutOfMemory, whatever its kind, and
        // a failure does not end the run.
        ++ergebnis.nFertig;
        if (!fehler && platz.status == CBildEncoder::Status::Ok)
            ++ergebnis.nGeschrieben;
        else
            ergebnis.fehler.append(Fehler { KachelName(strBasis, n + 1, strExt),
                fehler ? CBildEncoder::Status::OutOfMemory : platz.status });
        return true;
    };
    pipeline.tick = [&](int nGenommen) {
        // Esc is tested first, so fortschritt is not called again once the user has stopped the
        // run.
        if (pumpe.escPressed() || pumpe.abortRequested()) {
            ergebnis.bAbgebrochen = true;
            return false;
        }
        if (fortschritt && !fortschritt(nGenommen)) {
            ergebnis.bAbgebrochen = true;
            return false;
        }
        return true;
    };
    pipeline.run(int(kacheln.size()));
    return ergebnis;
}
