/*
 * Decides which clipboard commands are enabled, in two halves: Erfuellt judges a filled-in state
 * without asking anyone, and the handlers set by Installieren fill that state anew on each update
 * and pass the verdict to the command's UI.
 */
#include "shell/befehle/ZwischenablageRegeln.h"

#include "core/db/Kuvo.h"
#include "resources/BefehlsIds.h"
#include "ui/frame/CmdUI.h"
#include "ui/frame/CommandMap.h"

// Installieren walks this table. An id added here also needs a case in Erfuellt, or its row stays
// disabled, and it is asked about the picture block unless the handler's switch names it.
const unsigned CZwischenablageRegeln::kBefehle[4] = { Res::ID_IMPORT_ZWISCHENABLAGE,
    Res::ID_IMPORT_ZWISCHENABLAGE_KONVERTIERT, Res::ID_ZWISCHENABLAGE_LEEREN, Res::ID_EINFUEGEN };

bool CZwischenablageRegeln::Erfuellt(unsigned nID, const ZWISCHENABLAGE_ZUSTAND& zustand)
{
    const bool bSchreiben = zustand.bOffen && !zustand.bNurLesen;
    switch (nID) {
    case Res::ID_IMPORT_ZWISCHENABLAGE:
        return bSchreiben && zustand.bBlock;
    case Res::ID_IMPORT_ZWISCHENABLAGE_KONVERTIERT:
        // The conversion writes new files into the store: a linking database has none.
        return bSchreiben && zustand.bKopien && zustand.bBlock;
    case Res::ID_ZWISCHENABLAGE_LEEREN:
        return zustand.bEtwas;
    // Only open and read-only together refuse; bNurLesen without an open database does not.
    case Res::ID_EINFUEGEN:
        // Also without a database: the picture is then saved to a file and shown unsaved.
        return !(zustand.bOffen && zustand.bNurLesen) && zustand.bEinfuegen;
    default:
        return false;
    }
}

void CZwischenablageRegeln::Installieren(CCommandMap& map, const CKuvo& kuvo, ZwischenablageFragen fragen)
{
    for (const unsigned nID : kBefehle) {
        // Each handler keeps its own copy of the questions but only references to map and kuvo, so
        // both must outlive the handlers.
        map.OnUpdateCommandUI(nID, [&map, &kuvo, fragen, nID](CCmdUI& cmdUI) {
            // Checked first, so a row without a command never causes a clipboard read.
            if (!map.HasCommand(nID)) {
                cmdUI.Enable(false);
                return;
            }
            ZWISCHENABLAGE_ZUSTAND zustand;
            zustand.bOffen = kuvo.IsOpen();
            zustand.bNurLesen = kuvo.IsReadOnly();
            zustand.bKopien = kuvo.IsDuplikate();
            // Only the question this row needs: each reads the clipboard.
            const auto frage = [](const std::function<bool()>& f) { return f && f(); };
            // The two answers not fetched stay false, which does no harm because Erfuellt reads
            // just the one belonging to nID.
            switch (nID) {
            case Res::ID_ZWISCHENABLAGE_LEEREN:
                zustand.bEtwas = frage(fragen.hatEtwas);
                break;
            case Res::ID_EINFUEGEN:
                zustand.bEinfuegen = frage(fragen.kannEinfuegen);
                break;
            default:
                zustand.bBlock = frage(fragen.hatBlock);
                break;
            }
            cmdUI.Enable(Erfuellt(nID, zustand));
        });
    }
}
