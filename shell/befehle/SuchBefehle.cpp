/*
 * Ties dialog makers supplied from outside to commands in the command map and runs the chosen
 * search or sort on the document's list. Attaching a maker stores it and installs a handler that
 * calls back into this object; an empty maker withdraws both. A run asks the dialog first, hands
 * its search object to the document and then tells the views through hints what to reload. The
 * hints' order matters, since they bracket the walk and the dialog's own display of its result.
 */
#include "shell/befehle/SuchBefehle.h"
#include "ui/anschluss/RahmenDienste.h"

#include "core/db/BasisSearch.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/list/BildArray.h"
#include "core/services/ViewHints.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/doc/KorvinaxRahmen.h"
#include "ui/frame/CommandMap.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

/// The thumbnail budget after a search filled the list anew: half the free memory.
constexpr int kThumbnailProzent = 50;

constexpr unsigned kSuchen[] = {
    Res::ID_BILDER_SUCHEN,
    Res::ID_BILDER_SUCHEN_ERWEITERT,
    Res::ID_WORTLISTE,
    Res::ID_BILDVERGLEICH,
    Res::ID_SUCHEN_FARBEN,
    Res::ID_SUCHEN_BILDDATEN,
};

} // namespace

CSuchBefehle::CSuchBefehle(CKorvinaxDoc& dokument, CCommandMap& befehle, IRahmenDienste* pRahmen)
    : m_dokument(dokument)
    , m_befehle(befehle)
    , m_pRahmen(pRahmen)
{
}

CSuchBefehle::~CSuchBefehle()
{
    // The map may outlive this object: no handler may point at it afterwards.
    for (auto it = m_fabriken.cbegin(); it != m_fabriken.cend(); ++it)
        m_befehle.OnCommand(it.key(), {});
    // Tested so that a sort handler put into the map by someone else is left alone when no dialog
    // was attached here.
    if (m_sortieren)
        m_befehle.OnCommand(Res::ID_SORTIEREN, {});
}

bool CSuchBefehle::IstSuche(unsigned nID)
{
    return std::find(std::begin(kSuchen), std::end(kSuchen), nID) != std::end(kSuchen);
}

// Ids outside the six searches are ignored, so a wrong id can't displace another command's
// handler. A second maker for the same id replaces the first.
void CSuchBefehle::SetzeSuchDialog(unsigned nID, SuchFabrik fabrik)
{
    if (!IstSuche(nID))
        return;
    if (!fabrik) {
        m_fabriken.remove(nID);
        m_befehle.OnCommand(nID, {});
        return;
    }
    m_fabriken.insert(nID, std::move(fabrik));
    // The handler captures the id, not the maker, so each run looks up whichever maker is current.
    m_befehle.OnCommand(nID, [this, nID] { Suchen(nID); });
}

void CSuchBefehle::SetzeSortierDialog(SortierDialog dialog)
{
    // `dialog` is moved from here; the test below must look at the member.
    m_sortieren = std::move(dialog);
    if (m_sortieren)
        m_befehle.OnCommand(Res::ID_SORTIEREN, [this] { Sortieren(); });
    else
        m_befehle.OnCommand(Res::ID_SORTIEREN, {});
}

QWidget* CSuchBefehle::Rahmen() const
{
    return m_pRahmen ? m_pRahmen->Rahmen() : nullptr;
}

void CSuchBefehle::Hinweis(int nHint)
{
    m_dokument.UpdateAllViews(nullptr, nHint);
}

void CSuchBefehle::Anzahl()
{
    const qsizetype n = m_dokument.GetBilder().GetSize();
    if (m_pRahmen)
        m_pRahmen->SetzePaneAnzahl(n);
    else
        Rueckmeldung().ShowFoundCount(n);
}

void CSuchBefehle::Suchen(unsigned nID)
{
    CSignal sig("CSuchBefehle::Suchen", __FILE__, __LINE__);
    // A copy, so the running maker survives being replaced or removed in the table while the modal
    // dialog is open.
    const SuchFabrik fabrik = m_fabriken.value(nID);
    if (!fabrik)
        return;
    // Sent before the dialog is even made, so pending edits are stored on cancel too; Sortieren
    // sends it only after OK.
    Hinweis(ViewHint::TEXTE_SPEICHERN);
    const std::unique_ptr<ISuchDialog> pDialog = fabrik(Rahmen());
    if (!pDialog || !pDialog->DoModal())
        return;
    if (m_pRahmen)
        m_pRahmen->NeuZeichnen();

    const bool bListe
        = nID == unsigned(Res::ID_BILDER_SUCHEN) || nID == unsigned(Res::ID_BILDER_SUCHEN_ERWEITERT);
    if (bListe)
        Hinweis(ViewHint::RESET);
    // The walk runs on the document's search road: on the pump, and what it met (a damaged
    // database read in part, a database left out) is shown once after the results.
    m_dokument.Durchsuchen(pDialog->GetSearch(), [&](bool bGefunden) {
        // The callback holds `pDialog` and `nID` by reference, so it must run before Suchen
        // returns. Only the two list searches look at `bGefunden`: without a match they just
        // update the count, while the others present their outcome either way.
        switch (int(nID)) {
        case Res::ID_BILDER_SUCHEN:
        case Res::ID_BILDER_SUCHEN_ERWEITERT:
            if (bGefunden) {
                CBildArray::SetMaxThumbnails(kThumbnailProzent);
                Hinweis(ViewHint::RESET);
                pDialog->ShowResult();
                Hinweis(ViewHint::LISTE);
            }
            Anzahl();
            break;
        case Res::ID_WORTLISTE:
            // The word list opens in its own window; the shown list stays as it is.
            Hinweis(ViewHint::RESET);
            pDialog->ShowResult();
            break;
        case Res::ID_BILDVERGLEICH:
            Hinweis(ViewHint::RESET);
            pDialog->CompareBilder();
            Hinweis(ViewHint::LISTE);
            break;
        case Res::ID_SUCHEN_FARBEN:
        case Res::ID_SUCHEN_BILDDATEN:
            Hinweis(ViewHint::RESET);
            pDialog->ShowResult();
            Hinweis(ViewHint::LISTE);
            if (nID == unsigned(Res::ID_SUCHEN_BILDDATEN))
                Anzahl();
            break;
        default:
            break;
        }
    });
}

void CSuchBefehle::Sortieren()
{
    if (!m_sortieren)
        return;
    const std::optional<SortierWahl> wahl = m_sortieren(Rahmen());
    if (!wahl)
        return;
    if (m_pRahmen)
        m_pRahmen->NeuZeichnen();
    Hinweis(ViewHint::TEXTE_SPEICHERN);
    // A key without its direction ascends.
    std::vector<int> codes(wahl->codes.cbegin(), wahl->codes.cend());
    // Three codes with the directions {0} become {0, 1, 1}; surplus directions are dropped. Both
    // arrays thus have the one length passed to Sort.
    std::vector<int> aufsteigend(codes.size(), 1);
    for (size_t i = 0; i < aufsteigend.size() && qsizetype(i) < wahl->aufsteigend.size(); ++i)
        aufsteigend[i] = wahl->aufsteigend[qsizetype(i)];
    m_dokument.GetBilder().Sort(codes.data(), aufsteigend.data(), int(codes.size()));
    IKorvinaxRahmen* pRahmen = m_dokument.GetRahmen();
    // The document's frame is asked only when there are no frame services; with neither, the grid
    // is assumed and the hint goes out.
    const bool bEinzelbild
        = m_pRahmen ? m_pRahmen->IstEinzelbild() : (pRahmen && pRahmen->IsEinzelbildAnzeige());
    if (!bEinzelbild)
        Hinweis(ViewHint::LISTE);
}
