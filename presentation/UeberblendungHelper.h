#pragma once
// CUeberblendungHelper: the scratch pictures one effect run shares between its frames, built
// on the effect's stack and gone when it returns.
//
// - m_ArbeitsBild: a picture of the frame size holding (as a rule) the old picture at (0, 0)
//   at its pixel size, transparent beyond it. Overdraw frames start as a copy of it (Klon).
// - m_ZweitBild: the picture an effect shows through its clip (as a rule the new picture),
//   laid out exactly like the working picture, so a reveal frame is a per-pixel choice.
// - m_Maske: the clip, a hard-edged Format_Alpha8 mask. Shapes are filled without
//   anti-aliasing (pixel centres decide), replacing, joining or cutting the clip as the
//   effect says; a clip never set is the whole frame.
//
// All three are premultiplied ARGB (the mask Alpha8) and made once per run; a failed
// allocation leaves IsOk false and the effect ends as when memory runs out.

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtGui/QImage>
#include <QtGui/QPainter>

class CFrameSpeicher;
class QPainterPath;

class CUeberblendungHelper
{
public:
    /// Scratch pictures of w x h from `speicher` (which makes the frames as well):
    /// `arbeitsQuelle` and `zweitQuelle` drawn at (0, 0).
    CUeberblendungHelper(
        CFrameSpeicher& speicher, int w, int h, const QImage& arbeitsQuelle, const QImage& zweitQuelle);
    virtual ~CUeberblendungHelper();

    bool IsOk() const { return !m_ArbeitsBild.isNull() && !m_ZweitBild.isNull(); }

    /// A copy of the working picture (an overdraw frame's start); null when out of memory.
    QImage Klon() const;
    /// An overdraw frame: a copy of the working picture that `malen(QPainter&)` paints on;
    /// null when out of memory.
    template<class Malen> QImage Uebermalt(Malen&& malen) const
    {
        QImage frame = Klon();
        if (!frame.isNull()) {
            QPainter painter(&frame);
            malen(painter);
        }
        return frame;
    }

    // The clip. Coordinates are floating point; shapes fill with their own fill rule.
    void ClipLeer(); ///< nothing
    void ClipAlles(); ///< the whole frame
    void ClipErsetzen(const QPainterPath& form);
    void ClipVereinigen(const QPainterPath& form);
    void ClipAusschliessen(const QPainterPath& form);

    /// A reveal frame: the working picture with the second picture drawn over it (source
    /// over) inside the clip. Null when out of memory.
    QImage RevealFrame() const;

    /// Draws the part `quelle` of `bild` into the parallelogram with the corners p0 (upper
    /// left), p1 (upper right) and p2 (lower left); the fourth corner is p1 + p2 - p0. A
    /// parallelogram of no area draws nothing.
    static void ZeichneInPunkte(
        QPainter& painter, const QImage& bild, const QRectF& quelle, QPointF p0, QPointF p1, QPointF p2);
    /// Draws `quelle` of `bild` scaled into the rectangle `ziel` (nothing when it has no area).
    static void ZeichneInRechteck(
        QPainter& painter, const QImage& bild, const QRectF& quelle, const QRectF& ziel);

    /// Source over for one premultiplied pixel: `s` drawn over `d`, with the sums QPainter
    /// uses (within one step).
    static uint QuelleUeber(uint s, uint d)
    {
        const uint a = s >> 24;
        if (a == 255)
            return s;
        if (a == 0)
            return d;
        const uint inv = 255 - a;
        const uint rb = (((d & 0x00FF00FFu) * inv + 0x00800080u) >> 8) & 0x00FF00FFu;
        const uint ag = ((((d >> 8) & 0x00FF00FFu) * inv + 0x00800080u)) & 0xFF00FF00u;
        return s + rb + ag;
    }

    int m_nBreite;
    int m_nHoehe;
    QImage m_ArbeitsBild;
    QImage m_ZweitBild;
    QImage m_Maske;

private:
    CFrameSpeicher& m_rSpeicher;
    bool MaskeBereit();
    void FuelleMaske(const QPainterPath& form, bool setzen);
    bool m_bClipGesetzt = false;
};
