/*
 * Hands the database commands two callbacks that build their dialog anew on each call and run it
 * modally.
 */
#include "admin/DatenbankInfoAnschluss.h"

#include "admin/DlgInfo.h"
#include "admin/DlgInfoKuvoAll.h"
#include "resources/BefehlsIds.h"
#include "ui/anschluss/DatenbankAnschluss.h"

void DatenbankInfoAnschliessen(IDatenbankAnschluss& datenbank, DatenbankInfoDienste dienste)
{
    // The pointer is copied out because the callback outlives the parameter dienste; the list
    // itself must outlive the callback.
    const CBildArray* pListe = dienste.pListe;
    datenbank.SetzeInfoDialog([pListe](const INFODLG_DATEN& daten, QWidget* pParent) {
        CDlgInfo dlg(pParent, daten, pListe);
        dlg.DoModal();
    });
    CDlgInfoKuvoAll::Dienste alle;
    alle.datenbankComboFuellen = std::move(dienste.datenbankComboFuellen);
    alle.neuesDokument = std::move(dienste.neuesDokument);
    datenbank.SetzeDialog(Res::ID_ALLE_DATENBANKEN, [alle](QWidget* pParent) {
        CDlgInfoKuvoAll dlg(pParent, alle);
        dlg.DoModal();
    });
}
