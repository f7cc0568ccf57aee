#pragma once
// The split dialog's work apart from its widgets: the grid of tile edges (by tile size or by
// number of columns and rows), the grid lines a drag moved put back in order, the tile names
// "<name>[ddddd]<ext>", the files of an earlier split of the same name in a folder, and the
// writing of all tiles.
//
// The tiles are cut and encoded on the work pipeline (ui/work/OrderedPipeline.h): every tile
// is a job of its own on copied inputs (the source picture is shared read-only), the GUI thread
// takes the results in tile order under the long-operation pump, so the bar moves and Esc is
// seen. A tile that cannot be written is reported, never skipped in silence.
//
// GUI thread for everything but the jobs; the jobs touch no widget and no settings.

#include "core/image/BildEncoder.h"

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <functional>

class LongOperationPump;

struct ZerlegenRaster
{
    /// The right edge of every tile column and the bottom edge of every tile row, ascending, the
    /// last one the picture's width or height; empty for an empty picture.
    QList<qint32> arrX;
    QList<qint32> arrY;
    /// The tile size the grid was cut with.
    int nKachelBreite = 0;
    int nKachelHoehe = 0;
};

class CZerlegenRechnung
{
public:
    /// Modes of the grid: by tile size, or by the number of columns and rows.
    enum Modus { MODUS_GROESSE = 0, MODUS_ANZAHL = 1 };

    /// The grid of a picture of `bild` pixels. MODUS_GROESSE cuts tiles of `nBreite` x `nHoehe`;
    /// MODUS_ANZAHL takes the tile size ceil(w / nAnzahlX) x ceil(h / nAnzahlY), which may give
    /// fewer columns or rows than asked (10 pixels in 6 columns: 5 columns of 2). The last tile of
    /// a row or column keeps what is left. Sizes and counts below 1 count as 1.
    static ZerlegenRaster BerechneRaster(
        QSize bild, int nModus, int nBreite, int nHoehe, int nAnzahlX, int nAnzahlY);
    /// Edges after a drag: ascending, without duplicates, without edges at or before 0 (a tile of
    /// no pixels). A list of one edge stays as it is unless that edge is at or before 0.
    static void SortLinien(QList<qint32>& arr);
    /// Pixels the last tile of `arr` keeps when it differs from `nKachel` and there are at least
    /// two tiles; else 0.
    static int Rest(const QList<qint32>& arr, int nKachel);

    /// The picture point of `pos` (widget coordinates) over a picture of `nBildBreite` pixels
    /// shown at `rectBild`; x and y both use the horizontal factor's division (the shown picture
    /// keeps the aspect). False when nothing is shown (an empty rectangle or picture).
    static bool ToBildPoint(QPoint pos, const QRect& rectBild, QSize bild, QPoint& bildPunkt);
    /// The line under picture point `p`: the first column edge within 5 pixels of p.x (the last
    /// edge included) gives its index in `nSpalte`, else the first row edge within 5 pixels of
    /// p.y its index in `nZeile`; the other stays -1. False when neither is hit.
    static bool HitLinie(const ZerlegenRaster& raster, QPoint p, int& nSpalte, int& nZeile);

    /// "<base>[<counter, 5 digits>]<ext>", `ext` with its dot.
    static QString KachelName(const QString& strBasis, int nZaehler, const QString& strExt);
    /// The files directly in `strOrdner` (no sub-folders, no symbolic links followed) whose names
    /// are `strName` taken literally, "[", five digits, "]" and `strExt` (the extension compared
    /// without regard to case), sorted by name.
    static QStringList MusterDateien(const QString& strOrdner, const QString& strName, const QString& strExt);

    /// One tile of `quelle`: the area `rect` 1:1 in a new 32-bit ARGB picture.
    static QImage Kachel(const QImage& quelle, const QRect& rect);

    /// A tile that could not be written.
    struct Fehler
    {
        QString strPfad;
        CBildEncoder::Status status = CBildEncoder::Status::GenericError;
    };
    struct Ergebnis
    {
        int nGeschrieben = 0; ///< tiles written
        int nFertig = 0; ///< tiles taken so far (written or failed)
        bool bAbgebrochen = false; ///< Esc or `fortschritt` stopped the run
        QList<Fehler> fehler; ///< in tile order
    };
    /// Called in the GUI thread after every tile taken with the number taken so far; false stops.
    using Fortschritt = std::function<bool(int nFertig)>;
    /// Writes every tile of `quelle` cut by the edges (rows top to bottom, within each row the
    /// columns left to right) to KachelName(strBasis, 1..n, strExt) at `nQualitaet`, on the work
    /// pipeline under `pumpe` (which must not be running already; Esc stops). `nThreads` 0 takes
    /// every core. What was written stays written when the run stops; every file written is
    /// whole (replaced in one step).
    static Ergebnis SchreibeKacheln(LongOperationPump& pumpe, const QImage& quelle, const QList<qint32>& arrX,
        const QList<qint32>& arrY, const QString& strBasis, const QString& strExt, int nQualitaet,
        const Fortschritt& fortschritt = {}, int nThreads = 0);
};
