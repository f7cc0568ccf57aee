/*
 * Stores functions by command id and runs them on request, reporting a missing entry as false.
 * Both run methods call a copy of the stored function.
 */
#include "ui/frame/CommandMap.h"

#include "ui/frame/CmdUI.h"

void CCommandMap::OnCommand(unsigned nID, Befehl befehl)
{
    // Empty functions are not stored, so HasCommand is true only for something that can be called,
    // and OnCmdMsg does not run into the exception an empty std::function throws.
    if (befehl)
        m_befehle.insert(nID, std::move(befehl));
    else
        m_befehle.remove(nID);
}

void CCommandMap::OnUpdateCommandUI(unsigned nID, Aktualisierung aktualisierung)
{
    if (aktualisierung)
        m_aktualisierungen.insert(nID, std::move(aktualisierung));
    else
        m_aktualisierungen.remove(nID);
}

bool CCommandMap::OnCmdMsg(unsigned nID) const
{
    const auto it = m_befehle.constFind(nID);
    if (it == m_befehle.cend())
        return false;
    // A copy: the handler may change the map (and so free the stored function) while it runs.
    const Befehl befehl = it.value();
    befehl();
    return true;
}

bool CCommandMap::OnUpdateCmdMsg(unsigned nID, CCmdUI& cmdUI) const
{
    const auto it = m_aktualisierungen.constFind(nID);
    if (it == m_aktualisierungen.cend())
        return false;
    const Aktualisierung aktualisierung = it.value();
    aktualisierung(cmdUI);
    return true;
}
