#pragma once
// How the import library offers its commands to the main window: at start-up the shell
// calls ImportAnschliessen once with its command attachment and the acquisition object it
// keeps for the main window's life (the same object the frame hands dropped files and
// blocks to, as its IErfassungsAnschluss). Rows without a handler stay visible and
// disabled; the enable rules of the rows are the shell's (CErfassung offers HatBlock,
// HatEtwas and KannEinfuegen for them).
//
// GUI thread only.

class CErfassung;
class CImportBefehl;
class IBefehlsAnschluss;

/// Attaches "Bilder anzeigen ..." (32777) and "Bilder importieren ..." (32779) to
/// `befehl`, and the clipboard commands 32800, 32801, 32944, 32802 and 32866 to
/// `erfassung`. Both objects must outlive the attachment.
void ImportAnschliessen(IBefehlsAnschluss& anschluss, CImportBefehl& befehl, CErfassung& erfassung);
