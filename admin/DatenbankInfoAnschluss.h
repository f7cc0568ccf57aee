#pragma once
// How the main window reaches the facts on databases: the shell's AttachAdmin calls
// DatenbankInfoAnschliessen once at start-up with the database commands and the services
// below.
//
//   32798 "Datenbankinformationen ..."          CDlgInfo on the block the frame filled, with
//                                                 the shown list behind "Erweitert...".
//   32853 "Alle Datenbanken auf einen Blick ..." CDlgInfoKuvoAll; its double click opens a
//                                                 database through the services.
//
// The remark dialog has no command of its own; the management opens it
// (KuvoVerwaltungAnschliessen). GUI thread only.

#include <functional>

class CBildArray;
class IDatenbankAnschluss;

/// What the facts on databases need of the main window.
struct DatenbankInfoDienste
{
    /// Refills the database selector of the database bar (CMainFrame::FillDatenbankCombo).
    std::function<void()> datenbankComboFuellen;
    /// Opens the registry's current database as a new document.
    std::function<void()> neuesDokument;
    /// The shown list (borrowed for the window's life; may be null).
    const CBildArray* pListe = nullptr;
};

/// Attaches the dialogs of 32798 and 32853.
void DatenbankInfoAnschliessen(IDatenbankAnschluss& datenbank, DatenbankInfoDienste dienste);
