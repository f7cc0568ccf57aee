#pragma once
// The picture window's zoom: its modes, the commands of its zoom menu, and the displayed size
// and scroll ranges of a picture in the window's picture area. Pure arithmetic, so the table of
// modes is tested without a window.
//
// Modes: 1 original size, 2 fit to the area, 3 fit the height, 4 fit the width, 6 to 9 enlarge
// 2:1 to 5:1, 10 to 13 reduce 1:2 to 1:5 (5 is not used).
//
// Scroll ranges are kept as the Windows scroll bar counts them: positions 0 … nMax with a page
// of nPage, where nMax = displayed size + page − area and the page is half the area (integer
// division). A scroll bar without room to scroll (nMax below the page) is shown disabled.
// QtScrollMaximum turns this into the largest position a QScrollBar takes: the picture's far
// edge at the area's far edge.

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>

class QImage;
class QPainter;

namespace BildAnzeigeZoom {

enum Modus {
    ORIGINAL = 1,
    FENSTER = 2,
    FENSTERHOEHE = 3,
    FENSTERBREITE = 4,
    VERGROESSERN_2 = 6,
    VERGROESSERN_5 = 9,
    VERKLEINERN_2 = 10,
    VERKLEINERN_5 = 13,
};

/// One item of the zoom menu: a command with its text and mode, or a separator (id 0).
struct Eintrag
{
    unsigned nID = 0;
    QString strText;
    int nModus = 0;
};

/// The zoom menu in its order, separators included.
const QList<Eintrag>& Menue();
/// The mode of zoom command `nID`; 0 for any other id.
int ModusVonBefehl(unsigned nID);
/// The factor of a factor mode (1, 6 to 13); 1.0 for the fitting modes and unknown ones.
double Faktor(int nModus);

/// One scroll bar, Windows style.
struct Balken
{
    int nMax = 0; ///< 0 … nMax, page included; 0 when the picture is exactly as large as the area
    int nPage = 0;
    bool bAufNull = false; ///< the mode puts the position back to 0

    /// The largest position of the equivalent QScrollBar (never negative).
    int QtScrollMaximum() const { return nMax > nPage ? nMax - nPage : 0; }
    /// True when there is something to scroll.
    bool IstAktiv() const { return QtScrollMaximum() > 0; }
};

/// What the window shows for a picture of `bild` in an area of `flaeche` in mode `nModus`.
struct Anzeige
{
    QSize groesse; ///< the displayed size (m_nBildBreite x m_nBildHoehe)
    Balken horizontal;
    Balken vertikal;
};

/// The displayed size and the scroll ranges (see above). A picture with a side of 0 keeps its
/// size in the fitting modes.
Anzeige Berechne(int nModus, QSize bild, QSize flaeche);

/// The piece of `ziel` (the whole displayed picture, in area coordinates) that lies inside
/// `sichtbar`, as the source rectangle of the picture of `bild` it shows (whole pixels, widened
/// to the next pixel at each edge) and the target rectangle that source maps to. Empty
/// rectangles when nothing is visible. Painting only this piece keeps an enlargement's cost at
/// the size of the area, however large the enlargement.
struct Ausschnitt
{
    QRect quelle;
    QRectF ziel;
};
Ausschnitt SichtbarerTeil(QSize bild, const QRect& ziel, const QRect& sichtbar);

/// Draws `bild`, displayed as `ziel`, as far as it lies inside `sichtbar` (SichtbarerTeil), with
/// the display quality ([Anzeige] ModeBig: main thread). Nothing for a null picture.
void ZeichneSichtbarenTeil(QPainter& painter, const QImage& bild, const QRect& ziel, const QRect& sichtbar);

} // namespace BildAnzeigeZoom
