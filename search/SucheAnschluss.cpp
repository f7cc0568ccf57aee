/*
 * Wires the search dialogs to the main window. AttachSearch turns the frame services into a
 * SuchDienste, stores it in a CSucheBefehle on the heap and registers lambdas that point back to
 * that object. Search dialogs are made anew for each request, while the undo list and the three
 * windows beside the grid are made once and reused. The lambdas hold raw pointers and references,
 * so they work only while the CSucheBefehle, the frame and the document's objects live.
 */
#include "search/SucheAnschluss.h"

#include "core/db/DatenbankMarken.h"
#include "core/db/Kuvo.h"
#include "resources/BefehlsIds.h"
#include "search/DlgBildvergleich.h"
#include "search/DlgRechtschreibpruefung.h"
#include "search/DlgSearch.h"
#include "search/DlgSearchBilddaten.h"
#include "search/DlgSearchNachFarben.h"
#include "search/DlgSearchZusatz.h"
#include "search/DlgSuchenErsetzen.h"
#include "search/DlgTextTreeAuswahl.h"
#include "search/DlgTextTreeVerwaltung.h"
#include "search/DlgTextViewZusatz.h"
#include "search/DlgTextliste.h"
#include "search/DlgUndo.h"
#include "search/GruppentexteAnschluss.h"
#include "search/SortierAnschluss.h"
#include "ui/DatenbankWahl.h"
#include "ui/anschluss/BefehlsAnschluss.h"
#include "ui/anschluss/RahmenDienste.h"
#include "ui/anschluss/SuchDialogAnschluss.h"

#include <QtWidgets/QDialog>

// m_dienste is declared first in the class and so is initialised first; the other members must
// read it and not the parameter, which has been moved from by then. The undo list starts with an
// empty hint function, which AttachSearch sets later.
CSucheBefehle::CSucheBefehle(SuchDienste dienste)
    : m_dienste(std::move(dienste))
    , m_pUndo(std::make_unique<CDlgUndo>(
          UndoDienste { .pListe = m_dienste.pListe, .pKuvo = m_dienste.pKuvo, .hinweis = {} }))
    , m_pZusatz(std::make_unique<CDlgTextViewZusatz>(m_dienste))
    , m_pSuchenErsetzen(std::make_unique<CDlgSuchenErsetzen>(m_dienste))
    , m_pRechtschreibung(std::make_unique<CDlgRechtschreibpruefung>(m_dienste))
{
}

// Defined here because the unique_ptr members need the complete dialog classes to delete them, and
// the header only declares those classes.
CSucheBefehle::~CSucheBefehle() = default;

// Each maker captures `this` and reads m_dienste when it is called, so this object must stay alive
// as long as `suche` can call it. The explicit return types turn the pointer to the concrete
// dialog into one to ISuchDialog.
void CSucheBefehle::Anschliessen(ISuchAnschluss& suche)
{
    suche.SetzeSuchDialog(Res::ID_BILDER_SUCHEN, [this](QWidget* pParent) { return NeueTextSuche(pParent); });
    suche.SetzeSuchDialog(Res::ID_SUCHEN_BILDDATEN, [this](QWidget* pParent) -> std::unique_ptr<ISuchDialog> {
        return std::make_unique<CDlgSearchBilddaten>(m_dienste, pParent);
    });
    suche.SetzeSuchDialog(Res::ID_SUCHEN_FARBEN, [this](QWidget* pParent) -> std::unique_ptr<ISuchDialog> {
        return std::make_unique<CDlgSearchNachFarben>(m_dienste, pParent);
    });
    suche.SetzeSuchDialog(
        Res::ID_BILDER_SUCHEN_ERWEITERT, [this](QWidget* pParent) -> std::unique_ptr<ISuchDialog> {
            return std::make_unique<CDlgSearchZusatz>(m_dienste, pParent);
        });
    suche.SetzeSuchDialog(Res::ID_BILDVERGLEICH, [this](QWidget* pParent) -> std::unique_ptr<ISuchDialog> {
        return std::make_unique<CDlgBildvergleich>(m_dienste, pParent);
    });
    suche.SetzeSuchDialog(Res::ID_WORTLISTE, [this](QWidget* pParent) -> std::unique_ptr<ISuchDialog> {
        return std::make_unique<CDlgTextliste>(m_dienste, pParent);
    });
    suche.SetzeSortierDialog(NeuerSortierDialog());
}

std::unique_ptr<ISuchDialog> CSucheBefehle::NeueTextSuche(QWidget* pParent) const
{
    return std::make_unique<CDlgSearch>(m_dienste, pParent);
}

// m_csText carries the keywords both ways: the field's present text goes in before DoModal, and
// the result is copied back only after OK.
bool CSucheBefehle::SchluesselwortAuswahl(QString& strText, QWidget* pParent) const
{
    CDlgTextTreeAuswahl dlg(pParent);
    dlg.m_csText = strText;
    dlg.m_bSuchmodus = false;
    dlg.m_csTitel = QString();
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    strText = dlg.m_csText;
    return true;
}

void CSucheBefehle::Schluesselwortverwaltung(QWidget* pParent) const
{
    {
        // The inner block destroys the dialog before the callback below runs. The callback follows
        // however the dialog was closed, as DoModal's result is not looked at.
        CDlgTextTreeVerwaltung dlg(pParent);
        dlg.DoModal();
    }
    if (m_dienste.schluesselwoerterGeaendert)
        m_dienste.schluesselwoerterGeaendert();
}

SuchDienste SuchDiensteVon(IRahmenDienste& rahmen, const SucheAnschluss& anschluss)
{
    SuchDienste dienste;
    dienste.pListe = anschluss.pListe;
    dienste.pKuvo = anschluss.pKuvo;
    // The lambda below must hold the pointer itself. Capturing `anschluss` by reference would
    // dangle, since AttachSearch passes its own by-value parameter, which ends with that call.
    CKuvo* pKuvo = anschluss.pKuvo;
    dienste.datenbankName = [pKuvo] { return pKuvo && pKuvo->IsOpen() ? pKuvo->GetName() : QString(); };
    // The frame is asked at each call, so the count follows the selection instead of freezing at
    // its value on attaching.
    dienste.anzahlMarkiert = [&rahmen] { return rahmen.MarkierteBilder().size(); };
    dienste.hauptfenster = [&rahmen] { return rahmen.Rahmen(); };
    dienste.datenbankMarkiert = &DatenbankMarken::IsDatenbankMarkiert;
    dienste.markierteDatenbanken = &DatenbankMarken::GetMarkierteDatenbanken;
    // Without a chooser the function stays unset, which callers can test. With one, its bool and
    // output list become one optional: false gives nullopt, while true with no keys gives an empty
    // list.
    if (IDatenbankWahl* pWahl = anschluss.pDatenbankWahl) {
        dienste.datenbankAuswahl = [pWahl](QWidget* pParent) -> std::optional<QStringList> {
            QStringList keys;
            if (!pWahl->WaehleDatenbanken(pParent, keys))
                return std::nullopt;
            return keys;
        };
    }
    dienste.schluesselwoerterGeaendert = anschluss.schluesselwoerterGeaendert;
    dienste.fotograf = anschluss.fotograf;
    dienste.markiereBild = [&rahmen](qsizetype nIndex) { return rahmen.MarkiereBild(nIndex); };
    dienste.hinweis = [&rahmen](int nHint) { rahmen.Hinweis(nHint); };
    dienste.auswahlHinweis = [&rahmen] { rahmen.AuswahlHinweis(); };
    dienste.paneMarkiert = [&rahmen](qsizetype n) { rahmen.SetzePaneMarkiert(n); };
    dienste.zeigeBild = anschluss.zeigeBild;
    return dienste;
}

std::unique_ptr<CSucheBefehle> AttachSearch(
    IRahmenDienste& rahmen, IBefehlsAnschluss& befehle, ISuchAnschluss& suche, SucheAnschluss anschluss)
{
    auto pSuche = std::make_unique<CSucheBefehle>(SuchDiensteVon(rahmen, anschluss));
    pSuche->Anschliessen(suche);
    // The object's address does not change when the unique_ptr is handed to the caller, so the
    // lambdas can keep this plain pointer after the function returns.
    CSucheBefehle* p = pSuche.get();
    befehle.SetzeBefehl(
        Res::ID_SCHLUESSELWORTVERWALTUNG, [p, &rahmen] { p->Schluesselwortverwaltung(rahmen.Rahmen()); });
    // The undo list: enabled while entries of shown pictures remain, checked again after hint
    // 13 has stored pending edits (which may add one).
    p->UndoListe().SetHinweis([&rahmen](int nHint) { rahmen.Hinweis(nHint); });
    befehle.SetzeFreigabe(Res::ID_RUECKGAENGIG, [p] { return p->UndoListe().CheckUndoList(); });
    befehle.SetzeDokumentDialog(Res::ID_RUECKGAENGIG, [p](QWidget* pParent) {
        CDlgUndo& undo = p->UndoListe();
        // The && keeps the dialog closed when the second check finds no entries; the command
        // reports true only when the dialog was shown and accepted.
        return undo.CheckUndoList() && undo.DoModal(pParent) == QDialog::Accepted;
    });
    // 32914 "Bilddaten": the additional-data editor beside the grid; the frame's selection hint
    // after showing it hands it the current picture. Copy sends hint 13 to every view first.
    p->Zusatzfenster().SetHinweis([&rahmen](int nHint) { rahmen.Hinweis(nHint); });
    IBefehlsAnschluss::Fenster zusatz;
    zusatz.zeigen = [p](QWidget* pParent) { p->Zusatzfenster().ShowModeless(pParent); };
    zusatz.existiert = [p] { return p->Zusatzfenster().IstOffen(); };
    // Separate from `existiert`: a window can exist and still be hidden, and GetWindow may give
    // null, so the pointer is tested before isVisible.
    zusatz.sichtbar = [p] {
        const QWidget* pFenster = p->Zusatzfenster().GetWindow();
        return pFenster && pFenster->isVisible();
    };
    zusatz.leerlauf = [p] { p->Zusatzfenster().OnIdleUpdateCmdUI(); };
    befehle.SetzeFenster(Res::ID_BILDDATEN, std::move(zusatz));
    // 32878 and 32935: the two windows beside the grid; a visible one follows the selection
    // in the frame's idle update.
    IBefehlsAnschluss::Fenster ersetzen;
    ersetzen.zeigen = [p](QWidget* pParent) { p->SuchenErsetzen().ShowModeless(pParent); };
    ersetzen.existiert = [p] { return p->SuchenErsetzen().IstOffen(); };
    ersetzen.sichtbar = [p] {
        const QWidget* pFenster = p->SuchenErsetzen().GetWindow();
        return pFenster && pFenster->isVisible();
    };
    // This window gets two idle steps, first the update of its controls and then its own Leerlauf;
    // the other two windows have only the first.
    ersetzen.leerlauf = [p] {
        p->SuchenErsetzen().OnIdleUpdateCmdUI();
        p->SuchenErsetzen().Leerlauf();
    };
    befehle.SetzeFenster(Res::ID_SUCHEN_ERSETZEN, std::move(ersetzen));
    IBefehlsAnschluss::Fenster rechtschreibung;
    rechtschreibung.zeigen = [p](QWidget* pParent) { p->Rechtschreibung().ShowModeless(pParent); };
    rechtschreibung.existiert = [p] { return p->Rechtschreibung().IstOffen(); };
    rechtschreibung.sichtbar = [p] {
        const QWidget* pFenster = p->Rechtschreibung().GetWindow();
        return pFenster && pFenster->isVisible();
    };
    rechtschreibung.leerlauf = [p] { p->Rechtschreibung().OnIdleUpdateCmdUI(); };
    befehle.SetzeFenster(Res::ID_RECHTSCHREIBUNG, std::move(rechtschreibung));
    // Dienste() returns a reference to the member in the heap object. That matters for the group
    // date and sort number commands, whose lambdas keep the reference; a local SuchDienste would
    // be gone when they run.
    AttachGruppentexte(befehle, p->Dienste());
    AttachGruppendatumUndSortiernummern(befehle, rahmen, p->Dienste());
    // The caller must hold the result: dropping it would destroy the dialogs and leave `p`
    // dangling in every lambda registered above.
    return pSuche;
}
