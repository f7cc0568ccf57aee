/*
 * Keeps a list of panes and rewrites a pane's label after each change to its text or on/off state.
 * SetIndicators builds the row; an update pass then makes a short-lived CStatusCmdUI for a pane,
 * and what the handler calls on it comes back through SetPaneOn and SetPaneText. Text and state
 * are stored apart, so a pane switched off and on again shows its text without loading it anew.
 */
#include "ui/frame/DlgStatusBar.h"

#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "ui/frame/BarResources.h"
#include "ui/frame/CmdUI.h"

#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace {

// The state an update handler gives a pane: on/off and text; a check mark has no counterpart.
class CStatusCmdUI : public CCmdUI
{
public:
    CStatusCmdUI(unsigned nID, CDlgStatusBar& bar, int nIndex)
        : CCmdUI(nID, nullptr)
        , m_bar(bar)
        , m_nIndex(nIndex)
    {
    }

    void Enable(bool bOn) override
    {
        // The base Enable is not called, so the flag is set here to tell DoUpdate that the handler
        // has decided.
        m_bEnableChanged = true;
        m_bar.SetPaneOn(m_nIndex, bOn);
    }
    void SetCheck(int) override { }
    void SetText(const QString& strText) override { m_bar.SetPaneText(m_nIndex, strText); }

private:
    CDlgStatusBar& m_bar;
    // An index into the bar's current panes; it loses its meaning once SetIndicators rebuilds
    // them.
    int m_nIndex;
};

} // namespace

CDlgStatusBar::CDlgStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    setObjectName(u"ctl_%1"_s.arg(Res::ID_VIEW_STATUS_BAR));
    setSizeGripEnabled(false);
}

CDlgStatusBar::~CDlgStatusBar() = default;

bool CDlgStatusBar::SetIndicators(const QList<unsigned>& indicators)
{
    for (const Pane& pane : std::as_const(m_panes)) {
        // removeWidget only takes the label out of the row and hides it. It remains a child of the
        // bar, so it is deleted separately.
        removeWidget(pane.pLabel);
        delete pane.pLabel;
    }
    m_panes.clear();
    if (indicators.isEmpty())
        return false;

    for (int i = 0; i < indicators.size(); ++i) {
        Pane pane;
        pane.nID = indicators[i];
        const auto [prompt, tip] = CBarResources::SplitPromptTip(StringTable::load(int(pane.nID)));
        pane.strText = pane.nID != 0 ? prompt : QString();
        pane.pLabel = new QLabel(this);
        pane.pLabel->setObjectName(u"pane_%1"_s.arg(i));
        pane.pLabel->setFrameShape(QFrame::Panel);
        pane.pLabel->setFrameShadow(QFrame::Sunken);
        pane.pLabel->setToolTip(tip);
        if (i == 0) {
            addWidget(pane.pLabel, 1);
        } else {
            // As wide as the indicator's text, whether the pane is on or off.
            const int rand = 2 * pane.pLabel->frameWidth() + 8;
            // The minimum keeps the place when the text is blanked. A text 40 pixels wide in a
            // frame of width 1 gives 40 + 2 + 8 = 50. The frame is set further up because
            // frameWidth depends on it.
            pane.pLabel->setMinimumWidth(pane.pLabel->fontMetrics().horizontalAdvance(pane.strText) + rand);
            pane.pLabel->setAlignment(Qt::AlignCenter);
            addWidget(pane.pLabel, 0);
        }
        zeige(pane);
        m_panes.append(pane);
    }
    return true;
}

unsigned CDlgStatusBar::GetItemID(int nIndex) const
{
    // A pane without an indicator also has id 0, so the result alone does not reveal a bad index.
    return nIndex >= 0 && nIndex < m_panes.size() ? m_panes[nIndex].nID : 0;
}

int CDlgStatusBar::CommandToIndex(unsigned nID) const
{
    for (int i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].nID == nID)
            return i;
    }
    return -1;
}

QString CDlgStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_panes.size() ? m_panes[nIndex].strText : QString();
}

void CDlgStatusBar::SetPaneText(int nIndex, const QString& strText)
{
    if (nIndex < 0 || nIndex >= m_panes.size())
        return;
    // The text is stored even while the pane is off and appears once it is switched on.
    m_panes[nIndex].strText = strText;
    zeige(m_panes[nIndex]);
}

void CDlgStatusBar::SetPaneOn(int nIndex, bool bOn)
{
    if (nIndex < 0 || nIndex >= m_panes.size())
        return;
    m_panes[nIndex].bOn = bOn;
    zeige(m_panes[nIndex]);
}

bool CDlgStatusBar::IsPaneOn(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_panes.size() && m_panes[nIndex].bOn;
}

QLabel* CDlgStatusBar::PaneLabel(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_panes.size() ? m_panes[nIndex].pLabel : nullptr;
}

void CDlgStatusBar::OnUpdateCmdUI(const CCommandMap& target)
{
    // isHidden asks about the bar itself, not whether its window is on screen.
    if (isHidden())
        return;
    for (int i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].nID == 0)
            continue;
        CStatusCmdUI cmdUI(m_panes[i].nID, *this, i);
        cmdUI.DoUpdate(target, false);
    }
}

void CDlgStatusBar::zeige(const Pane& pane)
{
    pane.pLabel->setText(pane.bOn ? pane.strText : QString());
}
