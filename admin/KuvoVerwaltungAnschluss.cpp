/*
 * Attaches two dialog handlers to the commands: the database management as a choice dialog whose
 * OK is the handler's result, and the free-space view as a document dialog. The management dialog
 * receives its services as callbacks, two passed through from the caller and one built here. That
 * one opens the remark dialog for a folder, after looking the folder up among the registered
 * databases to decide whether its remark may be edited.
 */
#include "admin/KuvoVerwaltungAnschluss.h"

#include "admin/DlgBemerkung.h"
#include "admin/DlgFreeSpeicher.h"
#include "admin/DlgKuvoVerwaltung.h"
#include "core/db/KuvoIni.h"
#include "core/util/UtilPfad.h"
#include "resources/BefehlsIds.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/DatenbankAnschluss.h"

namespace {

/// True when the entry of folder `strVerzeichnis` is read-only or linked: its info file is
/// someone else's, so its remark is only shown.
bool istFremd(const QString& strVerzeichnis)
{
    QStringList keys;
    QStringList pfade;
    CKuvoIni::GetAllPkeysAndPaths(&keys, &pfade);
    const QString strOrdner = CUtilPfad::AddSeparator(strVerzeichnis);
    for (qsizetype i = 0; i < keys.size() && i < pfade.size(); ++i) {
        if (CUtilPfad::AddSeparator(pfade[i]) != strOrdner)
            continue;
        DB_EINTRAG e;
        // The stored entry is read only when no temporary one is found for the key.
        if (!CKuvoIni::FindTempDB_Eintrag(e, keys[i]))
            CKuvoIni::ReadDB_Eintrag(e, keys[i]);
        // An own entry does not end the search, since another key may name the same folder as
        // linked or read-only. A folder under no key counts as own.
        if (e.m_strReadOnly == QStringLiteral("1") || e.m_bLink)
            return true;
    }
    return false;
}

} // namespace

void KuvoVerwaltungAnschliessen(
    IBefehlsAnschluss& anschluss, IDatenbankAnschluss& datenbank, KuvoVerwaltungDienste dienste)
{
    // The services are captured by value, because the handler runs after this function has
    // returned.
    datenbank.SetzeAuswahlDialog(Res::ID_DATENBANKVERWALTUNG, [dienste](QWidget* pParent) {
        CDlgKuvoVerwaltung::Anschluss a;
        a.datenbankComboFuellen = dienste.datenbankComboFuellen;
        a.umbenannt = dienste.umbenannt;
        a.bemerkung = [](const QString& strVerzeichnis, const QString& strName, QWidget* pEltern) {
            CDlgBemerkung dlg(pEltern);
            dlg.m_strVerzeichnis = strVerzeichnis;
            dlg.m_strName = strName;
            dlg.SetNurLesen(istFremd(strVerzeichnis));
            return dlg.DoModal() == QDialog::Accepted;
        };
        CDlgKuvoVerwaltung dlg(pParent, a);
        return dlg.DoModal() == QDialog::Accepted;
    });
    anschluss.SetzeDokumentDialog(Res::ID_FREIER_SPEICHER, [](QWidget* pParent) {
        CDlgFreeSpeicher dlg(pParent);
        dlg.DoModal();
        return false;
    });
}
