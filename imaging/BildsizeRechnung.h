#pragma once
// The arithmetic of the size dialog (CDlgBBBildsize), apart from its widgets so that tests and
// benchmarks reach it directly: the output table and what its rows select, the combined turn and
// mirror of the working picture, the factor slider's scale, the largest centred section of a
// ratio, the section that fits inside a freely turned picture, and the limits of an output size.
//
// Everything here is static and pure; any thread.

#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <optional>
#include <span>

class CBildsizeRechnung
{
public:
    /// One row of the output list 3114: its text and the pair (a, b) that selects the mode.
    struct AusgabeZeile
    {
        const char16_t* text;
        int a;
        int b;
    };
    /// The 22 rows in list order.
    static std::span<const AusgabeZeile> AusgabeTabelle();

    /// The output modes.
    enum Modus { KEIN_MODUS = 0, FESTE_GROESSE = 1, ANDERE_GROESSE = 2, KOPIE_1_1 = 3, VERHAELTNIS = 4 };
    /// The mode a pair selects: both positive 1 (size a x b), both 0 mode 2, both -1 mode 3, both
    /// below -1 mode 4 with the ratio (-a) : (-b) in `p` : `q`; any other pair KEIN_MODUS. `p`
    /// and `q` are set for modes 1 and 4 only.
    static Modus ModusAusPaar(int a, int b, int& p, int& q);

    /// The item data of the rotation rows: 0, 1, 2, 3 quarter turns clockwise, or free.
    static constexpr int kFreierWinkel = 0xFFFF;
    /// The background of a free turn: red at alpha 240, the corners the picture does not cover.
    static constexpr quint32 kDrehHintergrund = 0xF0FF0000u;

    /// The turn-and-flip type of rotation row `r` (0..3; the free row counts as 0) with the
    /// mirrors: 0..3 turn by r quarters clockwise, 4..7 the same followed by a left-right flip.
    static int RotateFlipTyp(int r, bool bSpiegelX, bool bSpiegelY);
    /// `bild` turned and flipped by `nTyp` (0..7), pixel for pixel (no interpolation); type 0
    /// and any other number give `bild` itself.
    static QImage RotateFlip(const QImage& bild, int nTyp);

    /// The factor of slider position `nPos` (0..200): 1 + 0.05 (nPos - 100) from 100 up, its
    /// reciprocal mirror below, so 1/6 .. 6.
    static double ReglerFaktor(int nPos);
    /// The slider position of the average of two factors (the inverse of ReglerFaktor),
    /// rounded and clamped to 0..200; 0 for an average of 0 or less.
    static int ReglerPosition(double dFaktorX, double dFaktorY);

    /// The largest rectangle of ratio a : b centred in a W x H picture (integer MulDiv, as the
    /// rows of the output list place it). Empty when a side or a ratio term is not positive.
    static QRect MittigerAusschnitt(int nBreite, int nHoehe, int a, int b);

    /// Where RotateBitmap(bild of `quelle`, `dWinkel`) draws the picture: the picture's origin
    /// and its two edge vectors, in the turned picture's pixels.
    struct Flaeche
    {
        QPointF ursprung;
        QPointF kanteX;
        QPointF kanteY;
        /// The size of the turned picture.
        QSize groesse;
        /// True when the whole pixel (x, y) .. (x + 1, y + 1) lies inside.
        bool Deckt(int x, int y) const;
    };
    static Flaeche GedrehteFlaeche(QSize quelle, double dWinkel);

    /// The section fitted into a picture of size `quelle` turned clockwise by `dGrad` degrees
    /// (the working picture of size `gedreht`).
    struct Anpassung
    {
        enum Ergebnis {
            NICHTS, ///< the angle is 0 or a size is empty: nothing to fit
            WINKEL, ///< the angle stays at 90 degrees or more after reducing it once
            LEER, ///< no rectangle lies fully inside the turned picture
            OK,
        };
        Ergebnis ergebnis = NICHTS;
        QRect ausschnitt;
    };
    /// Starts from the largest rectangle of the picture's ratio whose corners touch the turned
    /// top edge, then walks each corner inward until its pixel is wholly covered by the turned
    /// picture (never past the centre). Every pixel of an OK section is covered wholly, so no
    /// background and no edge blended with it lies inside.
    static Anpassung AusschnittAnpassen(double dGrad, QSize quelle, QSize gedreht);

    /// `bild` shrunk to `ziel` by area averaging (each target pixel the mean of the source area
    /// it covers, partly covered pixels by their share), premultiplied, bands of rows on all
    /// cores. The result is ARGB32 premultiplied; null when `ziel` is empty or larger than `bild`
    /// in a direction. Pure: any thread; `bild` is only read.
    static QImage Flaechenmittel(const QImage& bild, QSize ziel);
    /// The picture CUtilBitmap::RotateBitmap(bild, dWinkel, hintergrund) makes (same size, same
    /// place, same painter), painted in bands of rows on all cores with `hints` (the caller reads
    /// the display quality on the GUI thread). Pixels wholly inside the turned picture are
    /// RotateBitmap's exactly; a few that its edge crosses may differ. ARGB32; null on failure.
    static QImage DreheFrei(
        const QImage& bild, double dWinkel, quint32 hintergrund, QPainter::RenderHints hints);

    /// The largest side and the most pixels an output may have.
    static constexpr int kMaxSeite = 65535;
    /// True for 1 <= width, height <= kMaxSeite within the full-picture budget.
    static bool AusgabeErlaubt(qint64 nBreite, qint64 nHoehe);

    /// The angle text: "," or "." as decimal point, read in the C locale; empty is 0. Nullopt
    /// for anything that is not a finite number.
    static std::optional<double> LeseWinkel(const QString& text);
};
