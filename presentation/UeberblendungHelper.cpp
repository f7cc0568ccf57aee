/*
 * Builds the frames of one effect run from two pictures of the same size. The Clip methods paint
 * shapes into a mask made on first need, and RevealFrame merges the pictures through it. Mask and
 * m_bClipGesetzt survive from frame to frame, so a frame that starts with ClipVereinigen or
 * ClipAusschliessen changes the clip of the frame before. The two static drawing functions ignore
 * the clip.
 */
#include "presentation/UeberblendungHelper.h"

#include "presentation/FrameSpeicher.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTransform>

CUeberblendungHelper::CUeberblendungHelper(
    CFrameSpeicher& speicher, int w, int h, const QImage& arbeitsQuelle, const QImage& zweitQuelle)
    : m_nBreite(w)
    , m_nHoehe(h)
    , m_ArbeitsBild(speicher.MachFrame(w, h, arbeitsQuelle))
    , m_ZweitBild(speicher.MachFrame(w, h, zweitQuelle))
    , m_rSpeicher(speicher)
{
}

CUeberblendungHelper::~CUeberblendungHelper() = default;

QImage CUeberblendungHelper::Klon() const
{
    return m_rSpeicher.Kopie(m_ArbeitsBild);
}

bool CUeberblendungHelper::MaskeBereit()
{
    if (m_Maske.isNull()) {
        m_Maske = QImage(m_nBreite, m_nHoehe, QImage::Format_Alpha8);
        if (m_Maske.isNull())
            return false;
        // QImage leaves new pixels uninitialised; without this the first shape would join random
        // coverage.
        m_Maske.fill(0);
    }
    return true;
}

void CUeberblendungHelper::ClipLeer()
{
    if (MaskeBereit())
        m_Maske.fill(0);
    // Set even when the mask could not be made: RevealFrame takes a clear flag as the whole frame
    // and would show the second picture everywhere.
    m_bClipGesetzt = true;
}

void CUeberblendungHelper::ClipAlles()
{
    if (MaskeBereit())
        m_Maske.fill(255);
    m_bClipGesetzt = true;
}

void CUeberblendungHelper::FuelleMaske(const QPainterPath& form, bool setzen)
{
    if (!MaskeBereit())
        return;
    QPainter p(&m_Maske);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Source mode writes the brush's alpha as it is. Under the default source-over, the alpha 0
    // brush that cuts a shape out would change nothing.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, setzen ? 255 : 0));
    p.drawPath(form);
}

void CUeberblendungHelper::ClipErsetzen(const QPainterPath& form)
{
    ClipLeer();
    FuelleMaske(form, true);
}

void CUeberblendungHelper::ClipVereinigen(const QPainterPath& form)
{
    // An unset clip counts as the whole frame, to which a union could add nothing, so joining
    // starts from an empty mask.
    if (!m_bClipGesetzt)
        ClipLeer();
    FuelleMaske(form, true);
}

void CUeberblendungHelper::ClipAusschliessen(const QPainterPath& form)
{
    // Cutting starts from the full mask instead; an empty one would have nothing to cut.
    if (!m_bClipGesetzt)
        ClipAlles();
    FuelleMaske(form, false);
}

QImage CUeberblendungHelper::RevealFrame() const
{
    const bool ganz = !m_bClipGesetzt;
    if (!ganz && m_Maske.isNull())
        return m_rSpeicher.Kopie(
            m_ArbeitsBild); // the mask could not be made: nothing of the second picture shows
    // One pass writes the frame: the working picture, and over it the second one where the
    // clip lets it through.
    QImage frame = m_rSpeicher.NeuesBild(m_nBreite, m_nHoehe);
    if (frame.isNull())
        return frame;
    for (int y = 0; y < m_nHoehe; ++y) {
        auto* ziel = reinterpret_cast<uint*>(frame.scanLine(y));
        const auto* grund = reinterpret_cast<const uint*>(m_ArbeitsBild.constScanLine(y));
        const auto* quelle = reinterpret_cast<const uint*>(m_ZweitBild.constScanLine(y));
        if (ganz) {
            for (int x = 0; x < m_nBreite; ++x)
                ziel[x] = QuelleUeber(quelle[x], grund[x]);
            continue;
        }
        const uchar* maske = m_Maske.constScanLine(y);
        for (int x = 0; x < m_nBreite; ++x)
            ziel[x] = maske[x] ? QuelleUeber(quelle[x], grund[x]) : grund[x];
    }
    return frame;
}

void CUeberblendungHelper::ZeichneInPunkte(
    QPainter& painter, const QImage& bild, const QRectF& quelle, QPointF p0, QPointF p1, QPointF p2)
{
    const QPointF u = p1 - p0;
    const QPointF v = p2 - p0;
    // The cross product of the two edges is the signed area. At zero they are parallel or one has
    // no length; the size tests also guard the divisions below.
    if (bild.isNull() || quelle.width() <= 0 || quelle.height() <= 0 || u.x() * v.y() - u.y() * v.x() == 0.0)
        return;
    const qreal m11 = u.x() / quelle.width();
    const qreal m12 = u.y() / quelle.width();
    const qreal m21 = v.x() / quelle.height();
    const qreal m22 = v.y() / quelle.height();
    // The offset makes the source's upper left corner land on p0. Source (10, 0) of 100 x 50 with
    // p0 (20, 30), p1 (70, 30), p2 (20, 130) gives m11 0.5, m22 2 and offset (15, 30), so x 10
    // maps to 20 and x 110 to 70.
    const QTransform t(m11, m12, m21, m22, p0.x() - m11 * quelle.x() - m21 * quelle.y(),
        p0.y() - m12 * quelle.x() - m22 * quelle.y());
    painter.save();
    // Combines with the painter's own transform instead of replacing it.
    painter.setTransform(t, true);
    painter.drawImage(quelle, bild, quelle);
    painter.restore();
}

void CUeberblendungHelper::ZeichneInRechteck(
    QPainter& painter, const QImage& bild, const QRectF& quelle, const QRectF& ziel)
{
    if (bild.isNull() || ziel.width() <= 0 || ziel.height() <= 0 || quelle.width() <= 0
        || quelle.height() <= 0)
        return;
    painter.drawImage(ziel, bild, quelle);
}
