/*
 * Paints one line of text on white; SetText() stores it, and sizeHint() and paintEvent() both work
 * from that stored text and the widget's font.
 */
#include "helpers/holvenar/StatusLine.h"

#include "helpers/holvenar/HolvenarTexte.h"

#include <QtGui/QPainter>

CStatusLine::CStatusLine(QWidget* pParent)
    : QWidget(pParent)
{
    setObjectName(QStringLiteral("ctl_1000"));
    QFont schrift = font();
    schrift.setPixelSize(13);
    schrift.setBold(true);
    setFont(schrift);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CStatusLine::SetText(const QString& strText)
{
    m_strText = strText;
    setAccessibleName(strText);
    update();
    // update() alone would wait for the event loop; repaint() shows the text even if the caller
    // keeps the thread busy next.
    repaint();
}

void CStatusLine::SetText(int nId)
{
    SetText(HolvenarTexte::load(nId));
}

QSize CStatusLine::sizeHint() const
{
    const QFontMetrics fm(font());
    return { fm.horizontalAdvance(m_strText) + 6, fm.height() + 12 };
}

// Width 0 lets a layout squeeze the line; paintEvent() then shortens the text with an ellipsis.
QSize CStatusLine::minimumSizeHint() const
{
    return { 0, QFontMetrics(font()).height() + 12 };
}

void CStatusLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, Qt::white);
    r.adjust(3, 3, -3, -3);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        p.fontMetrics().elidedText(m_strText, Qt::ElideRight, r.width()));
}
