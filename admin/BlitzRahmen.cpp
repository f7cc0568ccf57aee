/*
 * Puts a border around a screen rectangle out of four thin parentless windows. The first Zeigen
 * creates them, later calls only move and show the same four, and Verbergen keeps them for the
 * next use. Having no parent, they are deleted by the destructor.
 */
#include "admin/BlitzRahmen.h"

#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

CBlitzRahmen::~CBlitzRahmen()
{
    qDeleteAll(m_balken);
}

void CBlitzRahmen::Zeigen(const QRect& rect)
{
    if (m_balken.isEmpty())
        for (int i = 0; i < 4; ++i) {
            auto* w = new QWidget(nullptr,
                Qt::ToolTip | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint
                    | Qt::WindowStaysOnTopHint);
            w->setAttribute(Qt::WA_ShowWithoutActivating);
            w->setAutoFillBackground(true);
            QPalette p = w->palette();
            p.setColor(QPalette::Window, Qt::white);
            w->setPalette(p);
            m_balken.append(w);
        }
    const QRect aussen = rect.adjusted(-kRand, -kRand, kRand, kRand);
    m_balken[0]->setGeometry(aussen.left(), aussen.top(), aussen.width(), kRand);
    // QRect::bottom() is top + height - 1: for top 10 and height 20 it is 29, so this bar covers
    // 30 to 32.
    m_balken[1]->setGeometry(aussen.left(), rect.bottom() + 1, aussen.width(), kRand);
    m_balken[2]->setGeometry(aussen.left(), rect.top(), kRand, rect.height());
    m_balken[3]->setGeometry(rect.right() + 1, rect.top(), kRand, rect.height());
    for (QWidget* w : std::as_const(m_balken))
        w->show();
}

void CBlitzRahmen::Verbergen()
{
    for (QWidget* w : std::as_const(m_balken))
        w->hide();
}

bool CBlitzRahmen::IstSichtbar() const
{
    return !m_balken.isEmpty() && m_balken.first()->isVisible();
}
