/*
 * Ties the controls of a fixed tool bar to numbers through their object names. ControlId reads the
 * number back, for UpdateToolTips, which fills missing tips at each show, and for HitTest, which
 * turns a point into a help id.
 */
#include "ui/frame/MyDialogBar.h"

#include "ui/frame/BarResources.h"

using namespace Qt::StringLiterals;

CMyDialogBar::CMyDialogBar(QWidget* parent, unsigned nID)
    : QToolBar(parent)
    , m_nID(nID)
{
    if (nID != 0)
        setObjectName(u"ctl_%1"_s.arg(nID));
    setMovable(false);
    setFloatable(false);
    m_pInhalt = new QWidget(this);
    m_pInhalt->setObjectName(u"inhalt"_s);
    addWidget(m_pInhalt);
}

CMyDialogBar::~CMyDialogBar() = default;

unsigned CMyDialogBar::ControlId(const QWidget* widget)
{
    if (!widget)
        return 0;
    const QString name = widget->objectName();
    if (!name.startsWith(u"ctl_"))
        return 0;
    bool ok = false;
    // The whole rest must be a number: "ctl_120" gives 120, "ctl_12a" gives 0.
    const unsigned nID = QStringView(name).mid(4).toUInt(&ok);
    return ok ? nID : 0;
}

void CMyDialogBar::UpdateToolTips()
{
    const QList<QWidget*> kinder = m_pInhalt->findChildren<QWidget*>();
    for (QWidget* kind : kinder) {
        const unsigned nID = ControlId(kind);
        // A tip already set stays, so repeated shows change nothing.
        if (nID != 0 && kind->toolTip().isEmpty())
            kind->setToolTip(CBarResources::Tip(nID));
    }
}

unsigned CMyDialogBar::HitTest(const QPoint& punkt) const
{
    // The innermost widget under the point, then up to the first numbered one inside the bar.
    for (const QWidget* w = childAt(punkt); w && w != this; w = w->parentWidget()) {
        // The content widget, named "inhalt", yields 0, so the climb passes it and ends at the
        // bar.
        const unsigned nID = ControlId(w);
        if (nID != 0)
            return nID + 0x10000;
    }
    return m_nID != 0 ? m_nID + 0x50000 : 0;
}

void CMyDialogBar::showEvent(QShowEvent* event)
{
    QToolBar::showEvent(event);
    UpdateToolTips();
}
