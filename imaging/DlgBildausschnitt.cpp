/*
 * Lets the user drag a section frame over a scaled-down picture. OnInitDialog saves the caller's
 * section and converts it to window pixels, the mouse handlers move it there, and done converts it
 * back through OnDestroy or restores the saved copy. m_rectAusschnitt holds both forms in turn,
 * and m_bSkaliert records which one is current, so each conversion happens once per run.
 */
#include "imaging/DlgBildausschnitt.h"

#include "imaging/ImagingIds.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double kAusschnittSeite = 300.0;

/// Truncates towards zero as an integer conversion does.
int abgeschnitten(double d)
{
    return static_cast<int>(std::trunc(d));
}

} // namespace

CDlgBildausschnitt::CDlgBildausschnitt(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_BILDAUSSCHNITT));
    setWindowTitle(u"Bildausschnitt"_s);
}

CDlgBildausschnitt::~CDlgBildausschnitt() = default;

bool CDlgBildausschnitt::OnInitDialog()
{
    m_bSkaliert = false;
    m_bZiehen = false;
    // Saved before scaling, because the round trip loses detail: at scale 0.25 a left of 102
    // becomes 25 and comes back as 100.
    m_rectVorher = m_rectAusschnitt;
    const QSize groesse = m_bild.size();
    if (m_bild.isNull() || groesse.width() <= 0 || groesse.height() <= 0)
        return false;
    // A picture of 1200 x 800 gives 0.25 and a window of 300 x 200. At 6000 x 10 the height would
    // truncate to 0, hence the minimum of 1 below.
    m_dScale = kAusschnittSeite / std::max(groesse.width(), groesse.height());
    // At least one pixel a side: a very long, thin picture still shows.
    const QSize client(std::max(1, abgeschnitten(groesse.width() * m_dScale)),
        std::max(1, abgeschnitten(groesse.height() * m_dScale)));
    setFixedSize(client);
    // Centred over the parent's window, else on the screen.
    const QWidget* pUeber = parentWidget() ? parentWidget()->window() : nullptr;
    QRect bereich = pUeber ? pUeber->frameGeometry() : QRect();
    if (bereich.isEmpty())
        if (const QScreen* pSchirm = QGuiApplication::primaryScreen())
            bereich = pSchirm->availableGeometry();
    if (!bereich.isEmpty())
        move(bereich.center() - QPoint(client.width() / 2, client.height() / 2));
    m_rectAusschnitt = CRect(abgeschnitten(m_rectAusschnitt.left * m_dScale),
        abgeschnitten(m_rectAusschnitt.top * m_dScale), abgeschnitten(m_rectAusschnitt.right * m_dScale),
        abgeschnitten(m_rectAusschnitt.bottom * m_dScale));
    m_bSkaliert = true;
    return true;
}

int CDlgBildausschnitt::exec()
{
    if (!OnInitDialog()) {
        // The loop never started, so done does not run and the result is set here.
        setResult(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void CDlgBildausschnitt::OnDestroy()
{
    // A second call, or one after a failed OnInitDialog, must not divide a section that is already
    // in picture pixels.
    if (!m_bSkaliert || m_dScale <= 0.0)
        return;
    m_bSkaliert = false;
    m_bZiehen = false;
    CRect r(abgeschnitten(m_rectAusschnitt.left / m_dScale), abgeschnitten(m_rectAusschnitt.top / m_dScale),
        abgeschnitten(m_rectAusschnitt.right / m_dScale), abgeschnitten(m_rectAusschnitt.bottom / m_dScale));
    // A negative left or top moves the section right or down to 0.
    if (r.left < 0) {
        // Moving both edges keeps the width. A frame over the full 300-pixel window ends a drag at
        // -1 to 299; at scale 0.25 that is -4 to 1196, which becomes 0 to 1200 here.
        r.right -= r.left;
        r.left = 0;
    }
    if (r.top < 0) {
        r.bottom -= r.top;
        r.top = 0;
    }
    m_rectAusschnitt = r;
}

void CDlgBildausschnitt::done(int r)
{
    // Runs before QDialog::done, so the section is back in picture pixels when the finishing
    // signals go out.
    OnDestroy();
    // Cancelled: the caller's section exactly as it came, untouched by the scaling.
    if (r != Accepted && m_dScale > 0.0)
        m_rectAusschnitt = m_rectVorher;
    QDialog::done(r);
}

void CDlgBildausschnitt::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_bild);
    // The frame: 2 pixels of white just inside the section.
    const CRect& r = m_rectAusschnitt;
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    const int nRand = 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Four filled bars without a pen form the frame. The min and max calls keep them inside a
    // section thinner than 2 pixels: with top 10 and bottom 11, both horizontal bars are 1 high
    // and start at 10.
    painter.drawRect(r.left, r.top, r.Width(), std::min(nRand, r.Height()));
    painter.drawRect(r.left, std::max(r.top, r.bottom - nRand), r.Width(), std::min(nRand, r.Height()));
    painter.drawRect(r.left, r.top, std::min(nRand, r.Width()), r.Height());
    painter.drawRect(std::max(r.left, r.right - nRand), r.top, std::min(nRand, r.Width()), r.Height());
}

void CDlgBildausschnitt::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    m_ptLetzter = event->position().toPoint();
    m_bZiehen = true;
}

void CDlgBildausschnitt::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bZiehen)
        return;
    const QPoint pt = event->position().toPoint();
    const QPoint d = pt - m_ptLetzter;
    CRect& r = m_rectAusschnitt;
    r.left += d.x();
    r.right += d.x();
    r.top += d.y();
    r.bottom += d.y();
    // In a window 300 wide, a right edge of 310 is shifted by 11 to 299. The right edge is tested
    // first, so a section as wide as the window may end with a negative left, which OnDestroy
    // evens out.
    if (r.right >= width()) {
        const int nVerschub = r.right - (width() - 1);
        r.left -= nVerschub;
        r.right -= nVerschub;
    } else if (r.left < 0) {
        r.right -= r.left;
        r.left = 0;
    }
    if (r.bottom >= height()) {
        const int nVerschub = r.bottom - (height() - 1);
        r.top -= nVerschub;
        r.bottom -= nVerschub;
    } else if (r.top < 0) {
        r.bottom -= r.top;
        r.top = 0;
    }
    // Taken over even when the frame was stopped at a border, so it moves back as soon as the
    // pointer turns round.
    m_ptLetzter = pt;
    update();
}

void CDlgBildausschnitt::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QDialog::mouseReleaseEvent(event);
    // Ends the run through done, so a click without any movement also accepts the section.
    accept();
}
