#include "search/GruppentexteAnschluss.h"

#include "resources/BefehlsIds.h"
#include "search/DlgGruppenTexte.h"
#include "search/SucheAnschluss.h"
#include "ui/anschluss/BefehlsAnschluss.h"

void AttachGruppentexte(IBefehlsAnschluss& befehle, const SuchDienste& dienste)
{
    befehle.SetzeDokumentDialog(Res::ID_GRUPPENTEXTE, [&dienste](QWidget* pParent) {
        CDlgGruppenTexte dlg(pParent);
        dlg.m_pBilder = dienste.pListe;
        dlg.m_pKuvo = dienste.pKuvo;
        dlg.m_pHauptfenster = dienste.hauptfenster ? dienste.hauptfenster() : nullptr;
        // Texts stored by an OK after which the dialog stayed open are shown all the same.
        return dlg.DoModal() == QDialog::Accepted || dlg.HatGeschrieben();
    });
}
