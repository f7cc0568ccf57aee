#include "admin/KuvoVerwaltungAnschluss.h"

#include "admin/DlgFreeSpeicher.h"
#include "admin/DlgKuvoVerwaltung.h"
#include "resources/ResourceIds.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/DatenbankAnschluss.h"

void KuvoVerwaltungAnschliessen(
    IBefehlsAnschluss& anschluss, IDatenbankAnschluss& datenbank, KuvoVerwaltungDienste dienste)
{
    datenbank.SetzeAuswahlDialog(Res::ID_DATENBANKVERWALTUNG, [dienste](QWidget* pParent) {
        CDlgKuvoVerwaltung::Anschluss a;
        a.datenbankComboFuellen = dienste.datenbankComboFuellen;
        a.umbenannt = dienste.umbenannt;
        CDlgKuvoVerwaltung dlg(pParent, a);
        return dlg.DoModal() == QDialog::Accepted;
    });
    anschluss.SetzeDokumentDialog(Res::ID_FREIER_SPEICHER, [](QWidget* pParent) {
        CDlgFreeSpeicher dlg(pParent);
        dlg.DoModal();
        return false;
    });
}
