/*
 * Builds each dialog on the stack when its lambda runs: the two document commands fill its members
 * before DoModal, while the sort dialog is read after OK and its levels are handed back by value.
 */
#include "search/SortierAnschluss.h"

#include "resources/BefehlsIds.h"
#include "search/DlgGruppenDatum.h"
#include "search/DlgSortieren.h"
#include "search/DlgSortnrVerwaltung.h"
#include "search/SucheAnschluss.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/RahmenDienste.h"

void AttachGruppendatumUndSortiernummern(
    IBefehlsAnschluss& befehle, IRahmenDienste& rahmen, const SuchDienste& dienste)
{
    befehle.SetzeDokumentDialog(Res::ID_GRUPPENDATUM, [&dienste](QWidget* pParent) {
        CDlgGruppenDatum dlg(pParent);
        dlg.m_pBilder = dienste.pListe;
        dlg.m_pKuvo = dienste.pKuvo;
        dlg.DoModal();
        // True whatever DoModal returned, so a cancelled dialog is reported like a confirmed one.
        return true;
    });
    befehle.SetzeDokumentDialog(Res::ID_SORTIERNUMMERN, [&dienste, &rahmen](QWidget* pParent) {
        CDlgSortnrVerwaltung dlg(pParent);
        dlg.m_pBilder = dienste.pListe;
        dlg.m_pKuvo = dienste.pKuvo;
        dlg.m_hinweis = [&rahmen](int nHint) { rahmen.Hinweis(nHint); };
        dlg.m_einzelbild = [&rahmen] { return rahmen.IstEinzelbild(); };
        dlg.DoModal();
        return true;
    });
}

ISuchAnschluss::SortierDialog NeuerSortierDialog()
{
    return [](QWidget* pParent) -> std::optional<ISuchAnschluss::SortierWahl> {
        CDlgSortieren dlg(pParent);
        if (dlg.DoModal() != QDialog::Accepted)
            return std::nullopt;
        ISuchAnschluss::SortierWahl wahl;
        // Codes and directions stay parallel: with m_nAnzahl 2, entries 0 and 1 of both arrays are
        // copied. With 0 the caller gets an empty choice, which differs from the nullopt of a
        // cancel.
        for (int i = 0; i < dlg.m_nAnzahl; ++i) {
            wahl.codes.append(dlg.m_nCodes[size_t(i)]);
            wahl.aufsteigend.append(dlg.m_nRichtung[size_t(i)]);
        }
        return wahl;
    };
}
