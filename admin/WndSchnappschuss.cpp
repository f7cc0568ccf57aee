/*
 * Takes a still of one screen at construction and paints it as the background for choosing an
 * area. A left press goes to the lasting tracker if that holds a big enough rectangle and is hit;
 * otherwise it starts a temporary band, whose rectangle is copied into the tracker when its drag
 * ends uncancelled. Painting, hit testing and Space all ask Ergebnis(), so a rectangle below the
 * minimum counts as none.
 */
#include "admin/WndSchnappschuss.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

/// The rubber band: outside handles and a hatched border while it is drawn.
class CWndSchnappschuss::CGummiband : public CRectTracker
{
public:
    explicit CGummiband(CWndSchnappschuss& fenster, QPoint punkt)
        : CRectTracker(CRect(punkt.x(), punkt.y(), punkt.x(), punkt.y()), resizeOutside | hatchedBorder)
        , m_fenster(fenster)
    {
    }

protected:
    void OnTrackFinished(bool cancelled) override { m_fenster.BandFertig(cancelled); }

private:
    CWndSchnappschuss& m_fenster;
};

CWndSchnappschuss::CWndSchnappschuss(QScreen* screen)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint)
    , m_tracker(CRect(), CRectTracker::solidLine | CRectTracker::resizeInside)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // close() also deletes the window, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    if (screen) {
        const QRect g = screen->geometry();
        m_ursprung = g.topLeft();
        // Grabbed before the window is shown, so it is not in its own picture.
        m_bild = screen->grabWindow(0, g.x(), g.y(), g.width(), g.height())
                     .toImage()
                     .convertToFormat(QImage::Format_RGB32);
        setGeometry(g);
    }
}

// Defined here because the unique_ptr needs the complete CGummiband to delete it.
CWndSchnappschuss::~CWndSchnappschuss() = default;

QRect CWndSchnappschuss::Ergebnis() const
{
    const CRect r = m_tracker.GetTrueRect();
    // Normalized, because a drag up or left gives negative sizes.
    if (m_tracker.m_rect.Normalized().Width() < m_tracker.m_sizeMin.width()
        || m_tracker.m_rect.Normalized().Height() < m_tracker.m_sizeMin.height() || r.IsRectEmpty())
        return QRect();
    // Window to screen coordinates: with the screen at (1920, 0), a left-top of (10, 20) becomes
    // (1930, 20).
    return r.toQRect().translated(m_ursprung);
}

void CWndSchnappschuss::paintEvent(QPaintEvent*)
{
    QPainter maler(this);
    maler.drawImage(0, 0, m_bild);
    if (!Ergebnis().isEmpty())
        m_tracker.Draw(maler);
    if (m_pBand && m_pBand->IsTracking())
        m_pBand->Draw(maler);
}

void CWndSchnappschuss::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_bBeendet)
        return;
    const QPoint p = event->position().toPoint();
    if (!Ergebnis().isEmpty() && m_tracker.HitTest(p) != CRectTracker::hitNothing) {
        m_tracker.Track(this, p, false);
        return;
    }
    m_pBand = std::make_unique<CGummiband>(*this, p);
    m_pBand->TrackRubberBand(this, p, true);
}

void CWndSchnappschuss::mouseMoveEvent(QMouseEvent* event)
{
    // A running drag keeps its cursor; the cross returns only where the tracker sets none.
    if (!(m_pBand && m_pBand->IsTracking()) && !m_tracker.IsTracking()
        && !(!Ergebnis().isEmpty() && m_tracker.SetCursor(this, event->position().toPoint())))
        setCursor(Qt::CrossCursor);
}

void CWndSchnappschuss::BandFertig(bool bAbgebrochen)
{
    // A cancelled band leaves the earlier rectangle standing.
    if (!bAbgebrochen)
        m_tracker.m_rect = m_pBand->m_rect.Normalized();
    // The band is dropped once its own call has returned.
    QTimer::singleShot(0, this, [this] { m_pBand.reset(); });
    update();
}

void CWndSchnappschuss::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space)
        Beenden(Ergebnis());
    else if (event->key() == Qt::Key_Escape)
        Beenden(QRect());
}

void CWndSchnappschuss::Beenden(const QRect& rect)
{
    if (m_bBeendet)
        return;
    // Set before the signal, so a slot that leads back here cannot emit a second result.
    m_bBeendet = true;
    emit Fertig(rect);
    close();
}
