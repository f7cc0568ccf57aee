#pragma once
// The pixel rules of the red-eye tools, one step each over the region a user drew around an eye:
// the newer rule tones the red channel down and fills holes in the pupil; the older one works in
// hue, lightness and saturation with an iris ring, a glint and a softened edge. Each step works in
// place on a 32-bit ARGB picture and gives back what it changed as an UNDO_BEREICH, so steps on one
// copy can be taken back one by one, the latest first.
//
// The region is a QPainterPath in picture coordinates (odd-even fill). Inside and on-the-outline
// tests come from masks of the work rectangle rasterised once per step without anti-aliasing: a
// pixel is inside when its centre is. A region that does not meet the picture changes nothing and
// leaves no record. Plain functions; safe on any thread for pictures nobody else writes.

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>

#include <functional>
#include <optional>
#include <random>

/// One step: the rectangle it changed (picture pixels) and the rectangle's pixels as they were
/// before it, a 32-bit ARGB picture of the rectangle's size.
struct UNDO_BEREICH
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QImage pixel;
};

/// The parameters of the older rule (its seven slider pairs, the two colours and the check box).
struct ROTE_AUGEN_ALT
{
    int nFarbtoleranz = 50;
    int nFarbsaettigung = 50;
    int nIrisgroesse = 50;
    int nPupillenhelligkeit = 50;
    int nGlanzhelligkeit = 50;
    int nGlanzgroesse = 50;
    int nRandunschaerfe = 10;
    /// COLORREF order: red in bits 0-7, green 8-15, blue 16-23.
    quint32 irisFarbe = 0xCCCCCC;
    quint32 festeFarbe = 0xCCCCCC;
    bool bFesteFarbe = false;
};

class CRoteAugenRegel
{
public:
    /// Rows done of all rows, after each row of a pass.
    using Fortschritt = std::function<void(int nZeile, int nZeilen)>;

    CRoteAugenRegel() = delete;

    /// The newer rule with tolerance `t` (0..100) on `bild` (converted to ARGB32 when it is not).
    /// Nothing (no record) when the region is empty or misses the picture.
    static std::optional<UNDO_BEREICH> Neu(
        QImage& bild, const QPainterPath& pfad, int t, const Fortschritt& fortschritt = {});
    /// The older rule; `zufall` gives the 0..2 added to each softened pixel.
    static std::optional<UNDO_BEREICH> Alt(QImage& bild, const QPainterPath& pfad, const ROTE_AUGEN_ALT& p,
        std::mt19937& zufall, const Fortschritt& fortschritt = {});
    /// Writes `undo`'s pixels back into `bild`; a record without pixels or outside the picture
    /// changes nothing.
    static void Zuruecknehmen(QImage& bild, const UNDO_BEREICH& undo);

    /// Whether (R, G, B) counts as red at tolerance `t`, and the toned-down red when it does.
    static bool IstRot(int R, int G, int B, int t);
    static int NeuesRot(int R, int G, int B);
    /// The work rectangle of a region: its bounds (floor and ceiling) grown by `nRand` on each
    /// side, met with the picture; empty when they do not meet.
    static QRect Arbeitsbereich(const QPainterPath& pfad, QSize bild, int nRand = 0);
    /// The mask of `rect`: 255 where a pixel centre lies inside `pfad` or, with `dStrich` above 0,
    /// on its outline stroked at that width.
    static QImage Maske(const QPainterPath& pfad, const QRect& rect, double dStrich = 0);
};
