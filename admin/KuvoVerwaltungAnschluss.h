#pragma once
// How the main window reaches the database management, the new-database dialog and the
// free-space dialog: the shell calls KuvoVerwaltungAnschliessen once at start-up with its
// command attachments and the services below, and the commands get their handlers.
//
//   32880 "Datenbankverwaltung ..."  a choice dialog of the database commands; true when the
//                                      user pressed OK on a database, which is then current
//                                      in the registry: the main window opens it
//                                      (CKuvo::SelectDatenbank).
//   32855 "Freier Speicher ..."       a document dialog that never asks for an update.
//
// The new-database dialog has no command of its own; it opens from the management.
// GUI thread only.

#include <QtCore/QString>
#include <functional>

class IBefehlsAnschluss;
class IDatenbankAnschluss;

/// What the management needs of the main window.
struct KuvoVerwaltungDienste
{
    /// Refills the database selector of the database bar and the title and status panes
    /// (CMainFrame::FillDatenbankCombo).
    std::function<void()> datenbankComboFuellen;
    /// Database `strKey` was renamed to `strName`: when it is the document's open database
    /// the document takes the new display name; then the window title is set again.
    std::function<void(const QString& strKey, const QString& strName)> umbenannt;
};

/// Attaches the handlers of 32880 and 32855.
void KuvoVerwaltungAnschliessen(
    IBefehlsAnschluss& anschluss, IDatenbankAnschluss& datenbank, KuvoVerwaltungDienste dienste);
