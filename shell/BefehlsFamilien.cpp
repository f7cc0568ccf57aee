/*
 * Puts attached handlers into the frame's command map, wrapped with what their kind of command
 * needs: a current picture, a parent, hints before or after, or a place among the modeless
 * windows. The wrappers ask the frame services when the command runs, not when it is attached.
 * Windows are also kept in m_fenster, which the window commands, GetFenster and Leerlauf share.
 */
#include "shell/BefehlsFamilien.h"

#include "resources/ResourceIds.h"
#include "ui/CommandMap.h"
#include "ui/RahmenDienste.h"
#include "ui/ViewHints.h"

#include <algorithm>

namespace {

bool mitRahmenBild(unsigned nID)
{
    return nID == unsigned(Res::ID_BB_GROESSE) || nID == unsigned(Res::ID_BB_SCHARFZEICHNEN)
        || nID == unsigned(Res::ID_BB_ZERLEGEN);
}

bool speichertVorher(unsigned nID)
{
    switch (int(nID)) {
    case Res::ID_EINSTELLUNGEN:
    case Res::ID_HTML_SEITE:
    case Res::ID_EXPORT_DATEI:
    case Res::ID_FILM_DIASHOW:
    case Res::ID_BB_ZUSAMMENSETZEN:
    case Res::ID_BB_MEHRERE_DREHEN:
    case Res::ID_RUECKGAENGIG:
    case Res::ID_GRUPPENTEXTE:
    case Res::ID_GRUPPENDATUM:
        return true;
    default:
        return false;
    }
}

bool mitAuswahlHint(unsigned nID)
{
    return nID == unsigned(Res::ID_BILDFENSTER) || nID == unsigned(Res::ID_DETAILANSICHT)
        || nID == unsigned(Res::ID_BILDDATEN) || nID == unsigned(Res::ID_BILDAUDIOFENSTER);
}

} // namespace

// The wrappers put into the map capture this object, so the map must not run them once it is gone.
CBefehlsFamilien::CBefehlsFamilien(CCommandMap& map, IRahmenDienste& rahmen)
    : m_map(map)
    , m_rahmen(rahmen)
{
}

void CBefehlsFamilien::SetzeBefehl(unsigned nID, Befehl befehl)
{
    m_map.OnCommand(nID, std::move(befehl));
}

void CBefehlsFamilien::SetzeBildDialog(unsigned nID, BildDialog dialog)
{
    // A wrapper around an empty dialog would not itself be empty, so detaching has to pass an
    // empty handler on to the map.
    if (!dialog) {
        m_map.OnCommand(nID, {});
        return;
    }
    m_map.OnCommand(nID, [this, nID, dialog = std::move(dialog)] {
        CBild* pBild = m_rahmen.AktuellesBild();
        if (!pBild)
            return;
        QWidget* pParent = mitRahmenBild(nID) ? m_rahmen.Rahmen() : nullptr;
        dialog(*pBild, pParent);
    });
}

void CBefehlsFamilien::SetzeDokumentDialog(unsigned nID, DokumentDialog dialog)
{
    if (!dialog) {
        m_map.OnCommand(nID, {});
        return;
    }
    m_map.OnCommand(nID, [this, nID, dialog = std::move(dialog)] {
        // Checked before the first hint, so a read-only database gets neither hint nor dialog.
        if (nID == unsigned(Res::ID_SORTIERNUMMERN) && m_rahmen.NurLesen())
            return;
        const auto hinweis = [this](int nHint) { m_rahmen.Hinweis(nHint); };
        if (speichertVorher(nID))
            hinweis(ViewHint::TEXTE_SPEICHERN);
        // The group dialogs run without parent, as they always did.
        const bool bOhneParent
            = nID == unsigned(Res::ID_GRUPPENTEXTE) || nID == unsigned(Res::ID_GRUPPENDATUM);
        QWidget* pParent = !bOhneParent ? m_rahmen.Rahmen() : nullptr;
        const bool bOk = dialog(pParent);
        // A cancelled ID_GRUPPENTEXTE thus sends only TEXTE_SPEICHERN, a cancelled ID_GRUPPENDATUM
        // both hints.
        if ((nID == unsigned(Res::ID_GRUPPENTEXTE) && bOk) || nID == unsigned(Res::ID_GRUPPENDATUM))
            hinweis(ViewHint::TEXTE_NEU);
    });
}

void CBefehlsFamilien::SetzeFenster(unsigned nID, Fenster fenster)
{
    if (!fenster.zeigen) {
        m_fenster.remove(nID);
        m_map.OnCommand(nID, {});
        return;
    }
    m_fenster.insert(nID, fenster);
    // Only the id is captured; the window is looked up at each run, so m_fenster stays the one
    // place that holds it.
    m_map.OnCommand(nID, [this, nID] {
        const auto it = m_fenster.constFind(nID);
        if (it == m_fenster.cend())
            return;
        // A copy: showing may attach or take away windows.
        const Fenster f = it.value();
        f.zeigen(m_rahmen.Rahmen());
        if (mitAuswahlHint(nID))
            m_rahmen.AuswahlHinweis();
    });
}

// The pointer leads into the hash and may dangle after the next SetzeFenster.
const IBefehlsAnschluss::Fenster* CBefehlsFamilien::GetFenster(unsigned nID) const
{
    const auto it = m_fenster.constFind(nID);
    return it == m_fenster.cend() ? nullptr : &it.value();
}

void CBefehlsFamilien::Leerlauf() const
{
    QList<unsigned> ids = m_fenster.keys();
    // QHash keeps no fixed order; sorting makes the order of the windows not named in vorne
    // repeatable.
    std::sort(ids.begin(), ids.end());
    const unsigned vorne[] = { unsigned(Res::ID_BILDFENSTER), unsigned(Res::ID_SUCHEN_ERSETZEN),
        unsigned(Res::ID_FILMFENSTER), unsigned(Res::ID_BILDDATEN) };
    QList<unsigned> reihe(std::begin(vorne), std::end(vorne));
    for (const unsigned nID : std::as_const(ids))
        if (!reihe.contains(nID))
            reihe.append(nID);
    for (const unsigned nID : std::as_const(reihe)) {
        // Looked up anew for each id, because an earlier idle update may have detached a window;
        // ids in vorne without a window are skipped here too.
        const Fenster* pFenster = GetFenster(nID);
        if (pFenster && pFenster->leerlauf && pFenster->sichtbar && pFenster->sichtbar())
            pFenster->leerlauf();
    }
}
