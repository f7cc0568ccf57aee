#pragma once
// The command routing of one window: command handlers and update handlers by command id.
//
// A window that owns menus or tool bars fills its map once (usually in its constructor);
// menu items and tool-bar buttons call OnCmdMsg when triggered, and the update pass (a menu
// opening, the idle timer) calls OnUpdateCmdMsg through CCmdUI::DoUpdate. Handlers are
// called on the GUI thread; a handler may add or replace entries of the map while it runs.

#include <QtCore/QHash>

#include <functional>

class CCmdUI;

class CCommandMap
{
public:
    using Befehl = std::function<void()>;
    using Aktualisierung = std::function<void(CCmdUI&)>;

    /// Sets (or replaces) the command handler of `nID`; an empty function removes it.
    void OnCommand(unsigned nID, Befehl befehl);
    /// Sets (or replaces) the update handler of `nID`; an empty function removes it.
    void OnUpdateCommandUI(unsigned nID, Aktualisierung aktualisierung);

    bool HasCommand(unsigned nID) const { return m_befehle.contains(nID); }
    bool HasUpdate(unsigned nID) const { return m_aktualisierungen.contains(nID); }

    /// Runs the command handler of `nID`; false when there is none.
    bool OnCmdMsg(unsigned nID) const;
    /// Runs the update handler of `nID` with `cmdUI`; false when there is none.
    bool OnUpdateCmdMsg(unsigned nID, CCmdUI& cmdUI) const;

private:
    QHash<unsigned, Befehl> m_befehle;
    QHash<unsigned, Aktualisierung> m_aktualisierungen;
};
