/*
 * Binds each command number to a lambda that forwards to one method of an object captured by
 * reference; no condition is tested here.
 */
#include "admin/ImportAnschluss.h"

#include "admin/Erfassung.h"
#include "admin/ImportBefehl.h"
#include "resources/BefehlsIds.h"
#include "ui/anschluss/BefehlsAnschluss.h"

void ImportAnschliessen(IBefehlsAnschluss& anschluss, CImportBefehl& befehl, CErfassung& erfassung)
{
    anschluss.SetzeBefehl(Res::ID_BILDER_ANZEIGEN, [&befehl] { befehl.Anzeigen(); });
    anschluss.SetzeBefehl(Res::ID_BILDER_IMPORTIEREN, [&befehl] { befehl.Importieren(); });
    anschluss.SetzeBefehl(Res::ID_EXPORT_ZWISCHENABLAGE, [&erfassung] { erfassung.ExportZwischenablage(); });
    // This command and the next call the same method and differ only in the mode they pass, so a
    // change to ImportZwischenablage affects both.
    anschluss.SetzeBefehl(
        Res::ID_IMPORT_ZWISCHENABLAGE, [&erfassung] { erfassung.ImportZwischenablage(CErfassung::IMPORT); });
    anschluss.SetzeBefehl(Res::ID_IMPORT_ZWISCHENABLAGE_KONVERTIERT,
        [&erfassung] { erfassung.ImportZwischenablage(CErfassung::KONVERTIERUNG); });
    anschluss.SetzeBefehl(Res::ID_ZWISCHENABLAGE_LEEREN, [&erfassung] { erfassung.ZwischenablageLeeren(); });
    anschluss.SetzeBefehl(Res::ID_EINFUEGEN, [&erfassung] { erfassung.Einfuegen(); });
}
