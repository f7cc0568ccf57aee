/*
 * Applies what an update handler decides to a QAction at once, and afterwards settles the enabled
 * state if the handler left it open.
 */
#include "ui/frame/CmdUI.h"

#include "ui/frame/CommandMap.h"

#include <QtGui/QAction>

CCmdUI::CCmdUI(unsigned nID, QAction* pAction)
    : m_nID(nID)
    , m_pAction(pAction)
{
}

CCmdUI::~CCmdUI() = default;

void CCmdUI::Enable(bool bOn)
{
    m_bEnableChanged = true;
    if (m_pAction)
        m_pAction->setEnabled(bOn);
}

void CCmdUI::SetCheck(int nCheck)
{
    if (!m_pAction || m_bUntermenue)
        return;
    // Qt ignores setChecked on an action that is not checkable, so this has to come first.
    m_pAction->setCheckable(true);
    m_pAction->setChecked(nCheck != 0);
}

void CCmdUI::SetText(const QString& strText)
{
    if (m_pAction && !m_bUntermenue)
        m_pAction->setText(strText);
}

bool CCmdUI::DoUpdate(const CCommandMap& target, bool bDisableIfNoHndler)
{
    if (m_nID == 0)
        return true;
    m_bEnableChanged = false;
    const bool bResult = target.OnUpdateCmdMsg(m_nID, *this);
    // A handler that sets only a check mark leaves the flag clear, so HasCommand still decides
    // here.
    if (bDisableIfNoHndler && !m_bEnableChanged)
        Enable(target.HasCommand(m_nID));
    return bResult;
}
