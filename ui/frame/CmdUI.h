#pragma once
// The state of one command's user-interface element while its update handler runs: the
// handler calls Enable, SetCheck or SetText, and the element (a menu item, a tool-bar button,
// a status pane) takes that state. Menu items and tool-bar buttons are QActions carrying the
// command id; status panes use their own subclass (ui/frame/DlgStatusBar.cpp).
//
// An object lives for one update of one element on the GUI thread; it does not own the
// action.

#include <QtCore/QString>

class QAction;
class CCommandMap;

class CCmdUI
{
public:
    /// `pAction` may be null (a status pane); it must outlive the object.
    CCmdUI(unsigned nID, QAction* pAction);
    virtual ~CCmdUI();

    CCmdUI(const CCmdUI&) = delete;
    CCmdUI& operator=(const CCmdUI&) = delete;

    /// Enables or disables the element.
    virtual void Enable(bool bOn = true);
    /// 0 removes the check mark, any other value sets it.
    virtual void SetCheck(int nCheck = 1);
    /// Replaces the element's text.
    virtual void SetText(const QString& strText);

    /// Runs the update handler of `target` for m_nID. Without one, and when
    /// `bDisableIfNoHndler` is set, the element is enabled exactly when `target` has a
    /// command handler for it. True when an update handler ran. Id 0 is skipped (true).
    bool DoUpdate(const CCommandMap& target, bool bDisableIfNoHndler);

    unsigned m_nID = 0;
    /// The menu item or button; null for a status pane.
    QAction* m_pAction = nullptr;
    /// Set by Enable: the handler decided the enabled state itself.
    bool m_bEnableChanged = false;
    /// The element is the entry of a sub-menu: it can be enabled but carries no check mark,
    /// and its text is its own.
    bool m_bUntermenue = false;
};
