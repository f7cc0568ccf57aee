#pragma once
// CAdminBefehle: what the administration library offers the main window, made once at
// start-up and kept for the window's life: the import and show commands, the clipboard
// and drop import (the window's acquisition interface), the picture import behind the
// window's "import the selected pictures" and text import, and the overwrite of a
// picture's values from the clipboard. Anschliessen attaches the handlers; rows without a
// handler stay visible and disabled.
//
// GUI thread only.

#include "admin/Erfassung.h"
#include "admin/ImportBefehl.h"

class CBildArray;
class CKuvo;
class IBefehlsAnschluss;
class IDatenbankAnschluss;

/// What the library needs of the main window.
struct AdminDienste
{
    ImportDienste import;
    ErfassungDienste erfassung;
};

class CAdminBefehle
{
public:
    /// Borrows the document's database access object and shown list.
    CAdminBefehle(CKuvo& kuvo, CBildArray& liste, AdminDienste dienste);
    ~CAdminBefehle();
    CAdminBefehle(const CAdminBefehle&) = delete;
    CAdminBefehle& operator=(const CAdminBefehle&) = delete;

    /// Attaches the commands of this library to the window's command table and the
    /// imports behind its database commands.
    void Anschliessen(IBefehlsAnschluss& befehle, IDatenbankAnschluss& datenbank);
    /// What the window hands dropped files and picture blocks to.
    CErfassung& Erfassung() { return m_erfassung; }

private:
    CKuvo& m_kuvo;
    CBildArray& m_liste;
    ImportUmgebung m_umgebung;
    CImportBefehl m_befehl;
    CErfassung m_erfassung;
};
