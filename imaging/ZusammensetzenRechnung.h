#pragma once
// The compose dialog's work apart from its widgets: whether a composition of a cell size and a
// grid may be made, the one scaling function that stretches a picture to the cell, and the
// composition itself.
//
// The pictures are loaded and stretched on the work pipeline (ui/work/OrderedPipeline.h), each
// cell a job of its own on copied inputs, at most two per worker in flight so that memory stays
// bounded; the GUI thread places each result into its cell in cell order under the
// long-operation pump (the bar moves, Esc is seen).
//
// GUI thread for everything but the jobs; the jobs touch no widget, record or setting.

#include "core/image/Pinsel.h"

#include <QtCore/QSize>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <functional>

class LongOperationPump;

class CZusammensetzenRechnung
{
public:
    /// Most pixels a side of the composition may have.
    static constexpr int kMaxSeite = 65535;

    /// Rows a grid of `nSpalten` columns needs for `nBilder` pictures.
    static int Zeilen(int nBilder, int nSpalten);
    /// The size of the composition of `nSpalten` x `nZeilen` cells of `zelle`; false (and an
    /// invalid size) when a side would exceed kMaxSeite or the whole the full-picture budget
    /// (CUtilBitmap::kFullPixelBudget), or the cell is empty.
    static bool GesamtGroesse(QSize zelle, int nSpalten, int nZeilen, QSize& gesamt);

    /// `bild` stretched to exactly `zelle` (aspect not kept), high quality; the picture itself
    /// when it has that size already. Any thread.
    static QImage Strecke(const QImage& bild, QSize zelle);
    /// The picture file `strPfad` loaded and stretched to `zelle`; null when it cannot be loaded.
    /// Any thread.
    static QImage LadeZelle(const QString& strPfad, QSize zelle);

    struct Ergebnis
    {
        QImage gesamt; ///< 32-bit ARGB (premultiplied); null when nothing was composed
        QStringList fehlerPfade; ///< pictures that could not be loaded (their cells show the brush)
        bool bAbgebrochen = false; ///< Esc or `fortschritt` stopped the run: no composition
    };
    /// Called in the GUI thread after every cell taken with the number taken so far; false stops.
    using Fortschritt = std::function<bool(int nFertig)>;
    /// Composes the files `pfade` row by row into `nSpalten` columns of cells of `zelle`, each
    /// cell the tile of `brush` with the picture stretched over it; cells after the last picture
    /// stay transparent. `gesamt` must be the size GesamtGroesse gave. Runs on the work pipeline
    /// under `pumpe` (which must not be running already); `nThreads` 0 takes every core.
    static Ergebnis Komponiere(LongOperationPump& pumpe, const QStringList& pfade, QSize zelle, int nSpalten,
        QSize gesamt, const BRUSHDATEN& brush, const Fortschritt& fortschritt = {}, int nThreads = 0);
};
