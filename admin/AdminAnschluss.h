#pragma once
// How the administration library attaches to the main window: the shell calls AttachAdmin once
// at start-up (from its one list of feature libraries, shell/start/Features.cpp) and keeps the
// returned CAdminBefehle for the window's life. CAdminBefehle holds the import and show
// commands, the clipboard and drop import (the window's acquisition interface), the picture
// import behind the window's "import the selected pictures" and text import, and the overwrite
// of a picture's values from the clipboard, the screen capture (32924, F11), the database chooser (32881
// and, in its check-box mode, IDatenbankWahl for the search) and the scanner commands (32771, 32772, 32883).
// Rows without a handler stay visible and disabled.
//
// What the library needs of the frame comes through IRahmenDienste; AdminAnschluss carries only
// what is particular to this library.
//
// GUI thread only.

#include "admin/DatenbankInfoAnschluss.h"
#include "admin/DatenbankWahl.h"
#include "admin/DlgArchiv.h"
#include "admin/Erfassung.h"
#include "admin/ImportBefehl.h"
#include "admin/KuvoVerwaltungAnschluss.h"
#include "admin/ScannerBefehle.h"

#include <memory>

class CBildArray;
class CKuvo;
class IBefehlsAnschluss;
class IDatenbankAnschluss;
class IEinstellungenAnschluss;
class IRahmenDienste;

/// What the library needs of the main window besides the frame services.
struct AdminAnschluss
{
    /// The document's database access object and shown list (borrowed for the window's life).
    CKuvo* pKuvo = nullptr;
    CBildArray* pListe = nullptr;
    /// The database bar and the renamed database (the management dialog's seams).
    KuvoVerwaltungDienste verwaltung;
    /// The facts on databases; what is left empty is taken from the management's services
    /// and the frame (the selector, a new document, the shown list above).
    DatenbankInfoDienste info;
    /// What the archive of many databases needs of the window (the selector, opening through
    /// the document); what is left empty is taken from the management's services.
    CDlgArchiv::Dienste archiv;
};

class CAdminBefehle
{
public:
    /// Borrows the document's database access object and shown list.
    CAdminBefehle(CKuvo& kuvo, CBildArray& liste, ImportDienste import, ErfassungDienste erfassung);
    ~CAdminBefehle();
    CAdminBefehle(const CAdminBefehle&) = delete;
    CAdminBefehle& operator=(const CAdminBefehle&) = delete;

    /// Attaches the commands of this library to the window's command table and the
    /// imports behind its database commands.
    void Anschliessen(IBefehlsAnschluss& befehle, IDatenbankAnschluss& datenbank);
    /// The window's services for the archive (32927); set before Anschliessen.
    void SetzeArchivDienste(CDlgArchiv::Dienste dienste) { m_archiv = std::move(dienste); }
    /// What the window hands dropped files and picture blocks to.
    CErfassung& Erfassung() { return m_erfassung; }
    /// The chooser in its check-box mode (the search over several databases).
    IDatenbankWahl& DatenbankWahl() { return m_wahl; }
    /// The scanner commands and state; the scanner library stays loaded until this object
    /// dies with the window.
    CScannerBefehle& Scanner() { return m_scanner; }

    /// The chooser's view of the main window: its selector through the document.
    static CDlgKuvoAuswahl::Anschluss AuswahlAnschluss();

private:
    CKuvo& m_kuvo;
    CBildArray& m_liste;
    ImportUmgebung m_umgebung;
    BitmapUmgebung m_bitmap;
    CImportBefehl m_befehl;
    CErfassung m_erfassung;
    CDatenbankWahl m_wahl;
    CDlgArchiv::Dienste m_archiv;
    CScannerBefehle m_scanner;
};

/// The import run's view of the frame, filled from `rahmen` (which must outlive its use).
ImportUmgebung ImportUmgebungVon(IRahmenDienste& rahmen);
/// The bitmap store's view of the frame, filled from `rahmen`.
BitmapUmgebung BitmapUmgebungVon(IRahmenDienste& rahmen);

/// Start-up: links every database below `strOrdner` for this run under the tree folder
/// `strGruppe`, through the link dialog's run on a dialog that is never shown. Writes nothing
/// to the profile.
void VerknuepfeExterneDatenbankenBeimStart(
    const QString& strOrdner, const QString& strGruppe, bool bReadOnly);

/// Attaches the library's page of the settings sheet: "Import" (10).
void AttachAdminSeiten(IEinstellungenAnschluss& einstellungen);

/// Attaches the administration library: its commands, the database commands' dialogs and
/// imports, the management, its settings page (AttachAdminSeiten). The caller keeps the result
/// for the window's life and hands its Erfassung() the window's drops. `anschluss.pKuvo` and
/// `pListe` must be set.
std::unique_ptr<CAdminBefehle> AttachAdmin(IRahmenDienste& rahmen, IBefehlsAnschluss& befehle,
    IDatenbankAnschluss& datenbank, IEinstellungenAnschluss& einstellungen, AdminAnschluss anschluss);
