/*
 * Draws a small text popup at the cursor and closes it by polling. Show stores owner and area, has
 * SetText size and place the window, then starts the timer; each tick maps the cursor into the
 * owner's coordinates and calls Schliessen once it is outside.
 */
#include "ui/filedialogs/InfoWnd.h"

#include <QtCore/QTimerEvent>
#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QToolTip>

CInfoWnd::CInfoWnd()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_cursor([] { return QCursor::pos(); })
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The system's tool-tip font at the 12 pixels the popup always had.
    QFont schrift = QToolTip::font();
    schrift.setPixelSize(12);
    schrift.setWeight(QFont::Normal);
    setFont(schrift);
    setPalette(QToolTip::palette());
}

CInfoWnd::~CInfoWnd() = default;

// An empty function restores the real cursor, so m_cursor can be called without a check.
void CInfoWnd::SetCursorQuelle(CursorQuelle quelle)
{
    m_cursor = quelle ? std::move(quelle) : CursorQuelle([] { return QCursor::pos(); });
}

bool CInfoWnd::Show(QWidget* owner, const QRect& area, const QString& text)
{
    if (m_bAktiv)
        return true;
    if (!owner)
        return false;
    m_pOwner = owner;
    m_area = area;
    m_bAktiv = true;
    // Sized and placed before show, so the popup does not appear first at an old position.
    SetText(text);
    show();
    m_timer.start(kTimerMs, this);
    return true;
}

void CInfoWnd::SetText(const QString& text)
{
    m_strText = text;
    if (text.isEmpty()) {
        m_groesse = QSize(0, 0);
    } else {
        // The huge rectangle keeps the text from being limited; a text of 80 x 15 pixels gives a
        // popup of 86 x 19.
        const QRect box = QFontMetrics(font()).boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, text);
        m_groesse = QSize(box.width() + 2 * kRandX, box.height() + 2 * kRandY);
    }
    const QPoint ziel = m_cursor() + QPoint(kXOffset, kYOffset);
    setGeometry(QRect(ziel, m_groesse));
    if (m_bAktiv)
        repaint();
}

void CInfoWnd::Schliessen()
{
    m_timer.stop();
    m_bAktiv = false;
    hide();
}

void CInfoWnd::timerEvent(QTimerEvent* event)
{
    // Timers of the base class arrive here too and are passed on.
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // Gone with its owner, or the cursor left the area.
    if (!m_pOwner || !m_area.contains(m_pOwner->mapFromGlobal(m_cursor())))
        Schliessen();
}

void CInfoWnd::paintEvent(QPaintEvent*)
{
    if (m_groesse.isEmpty())
        return;
    QPainter painter(this);
    const QPalette& farben = palette();
    painter.fillRect(rect(), farben.color(QPalette::ToolTipBase));
    painter.setPen(farben.color(QPalette::ToolTipText));
    // A one-pixel pen draws the outline one pixel beyond the rectangle's size, so right and bottom
    // are pulled in to stay visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(
        rect().adjusted(kRandX, kRandY, -kRandX, -kRandY), Qt::AlignLeft | Qt::AlignTop, m_strText);
}
