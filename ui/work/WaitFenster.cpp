#include "ui/work/WaitFenster.h"

#include "resources/StringTable.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPen>

namespace {

constexpr int IdBitteWarten = 626;
// The text's layout box starts this far below the top; its brush leaves this much room left
// and right.
constexpr int TextOben = 28;
constexpr int TextRand = 20;

Argb brush(quint32 value)
{
    return Argb(value);
}

// Adds `delta` to one 8-bit channel, wrapping around.
quint32 verschiebe(quint32 farbe, int shift, int delta)
{
    const quint32 kanal = quint32((int((farbe >> shift) & 0xFF) + delta) & 0xFF);
    return (farbe & ~(0xFFu << shift)) | (kanal << shift);
}

} // namespace

CWaitFenster::CWaitFenster(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setFixedSize(Breite, Hoehe);
    // The timer redraws only the text over what is already there.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_hintergrund = { brush(0xFFFFFFFFu), brush(0xFF808080u), 0, 5 };
    m_rahmenBrush = { brush(0xFFFF0000u), brush(0xFF0000FFu), 0, 5 };
    m_textBrush = { brush(0xFFFF0000u), brush(0xFF0000FFu), 0, 1 };

    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPointSize(28);
    m_font.setBold(true);
    // Where no font with Arial's widths is installed, the substitute may be wider than the
    // window: the text is made smaller until it fits inside the frame, never cut.
    const QString text = StringTable::load(IdBitteWarten);
    const int platz = width() - 16;
    while (m_font.pointSize() > 8 && QFontMetrics(m_font).horizontalAdvance(text) > platz)
        m_font.setPointSize(m_font.pointSize() - 1);

    m_timer.setInterval(TimerPeriodeMs);
    QObject::connect(&m_timer, &QTimer::timeout, this, &CWaitFenster::tick);
}

CWaitFenster::~CWaitFenster() = default;

void CWaitFenster::drawWait(QPainter& painter, bool erase)
{
    const QRect client(0, 0, width(), height());
    m_letzte = {};
    if (erase) {
        if (CPinsel::Fuellen(painter, m_hintergrund, client))
            m_letzte.hintergrund = true;
    }

    const QRect textPinselRect = client.adjusted(TextRand, 0, -TextRand, 0);
    if (auto b = CPinsel::CreateBrush(m_textBrush, textPinselRect)) {
        painter.setFont(m_font);
        painter.setPen(QPen(*b, 1));
        painter.drawText(QRect(0, TextOben, client.width(), client.height() - TextOben),
            Qt::AlignHCenter | Qt::AlignTop, StringTable::load(IdBitteWarten));
        m_letzte.text = true;
    }

    if (erase && m_rahmenBreite > 0) {
        if (auto b = CPinsel::CreateBrush(m_rahmenBrush, client)) {
            QPen pen(*b, m_rahmenBreite);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(2, 2, client.width() - 4, client.height() - 4));
            m_letzte.rahmen = true;
        }
    }

    // Colour 1: red -15, blue +10; colour 2: green +10, blue -15; opaque.
    quint32 c1 = m_textBrush.Farbe1.value;
    c1 = verschiebe(verschiebe(c1, 16, -15), 0, 10);
    quint32 c2 = m_textBrush.Farbe2.value;
    c2 = verschiebe(verschiebe(c2, 8, 10), 0, -15);
    m_textBrush.Farbe1 = Argb(c1 | 0xFF000000u);
    m_textBrush.Farbe2 = Argb(c2 | 0xFF000000u);
}

void CWaitFenster::tick()
{
    if (!isVisible())
        return;
    m_nurText = true;
    repaint(0, TextOben, width(), height() - TextOben);
    m_nurText = false;
}

void CWaitFenster::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawWait(painter, !m_nurText);
}

void CWaitFenster::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void CWaitFenster::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}
