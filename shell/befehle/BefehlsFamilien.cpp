/*
 * Turns the handlers that libraries attach into closures in the command map, shaped by the
 * command's table row. A library comes in through Fuer; its CBibliothek asks PruefeBesitzer and
 * then calls the setter of the same name, which checks the family and registers the wrapper. The
 * wrappers read the row and ask the frame services when the command runs, not when it is attached.
 * Windows are also kept in m_fenster, which the show command, GetFenster and Leerlauf share.
 */
#include "shell/befehle/BefehlsFamilien.h"

#include "core/services/ViewHints.h"
#include "shell/befehle/BefehlsTabelle.h"
#include "ui/anschluss/RahmenDienste.h"
#include "ui/frame/CmdUI.h"
#include "ui/frame/CommandMap.h"

#include <QtCore/QtGlobal>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

/// The row of `nID`; a command without one is a plain shell command with no hints.
const BEFEHL_ZEILE& zeileVon(unsigned nID)
{
    // A static default row, so the returned reference stays valid and callers need no null test.
    static const BEFEHL_ZEILE ohne;
    const BEFEHL_ZEILE* pZeile = CBefehlsTabelle::Zeile(nID);
    return pZeile ? *pZeile : ohne;
}

} // namespace

/// One library's attachment: passes on what the library owns, refuses the rest.
class CBefehlsFamilien::CBibliothek final : public IBefehlsAnschluss
{
public:
    CBibliothek(CBefehlsFamilien& familien, BefehlsBesitzer besitzer)
        : m_familien(familien)
        , m_besitzer(besitzer)
    {
    }

    void SetzeBefehl(unsigned nID, Befehl befehl) override
    {
        weiter(&CBefehlsFamilien::SetzeBefehl, nID, std::move(befehl));
    }
    void SetzeBildDialog(unsigned nID, BildDialog dialog) override
    {
        weiter(&CBefehlsFamilien::SetzeBildDialog, nID, std::move(dialog));
    }
    void SetzeDokumentDialog(unsigned nID, DokumentDialog dialog) override
    {
        weiter(&CBefehlsFamilien::SetzeDokumentDialog, nID, std::move(dialog));
    }
    void SetzeFenster(unsigned nID, Fenster fenster) override
    {
        weiter(&CBefehlsFamilien::SetzeFenster, nID, std::move(fenster));
    }
    void SetzeFreigabe(unsigned nID, Freigabe freigabe) override
    {
        weiter(&CBefehlsFamilien::SetzeFreigabe, nID, std::move(freigabe));
    }

private:
    /// Hands the attachment on only for a row this library owns; the families log and keep a
    /// refusal.
    template<typename Handler>
    void weiter(void (CBefehlsFamilien::*setzen)(unsigned, Handler), unsigned nID, Handler handler)
    {
        // An unowned row ends here, so the setter is not reached and an earlier handler of that
        // command stays in place.
        if (m_familien.PruefeBesitzer(nID, m_besitzer))
            (m_familien.*setzen)(nID, std::move(handler));
    }

    // The families own this object through m_bibliotheken, so the reference does not outlive its
    // target.
    CBefehlsFamilien& m_familien;
    const BefehlsBesitzer m_besitzer;
};

CBefehlsFamilien::CBefehlsFamilien(CCommandMap& map, IRahmenDienste& rahmen)
    : m_map(map)
    , m_rahmen(rahmen)
{
}

// Defined here because destroying the map's unique_ptr members needs the complete CBibliothek,
// which the header only declares.
CBefehlsFamilien::~CBefehlsFamilien() = default;

IBefehlsAnschluss& CBefehlsFamilien::Fuer(BefehlsBesitzer besitzer)
{
    // The first call for an owner creates an empty entry, filled below. The object lives on the
    // heap, so its address stays the same when further owners are added.
    std::unique_ptr<CBibliothek>& pBibliothek = m_bibliotheken[besitzer];
    if (!pBibliothek)
        pBibliothek = std::make_unique<CBibliothek>(*this, besitzer);
    return *pBibliothek;
}

// A handler attached in another family than its row's is a mistake of the attaching
// library: said loudly, kept for the frame's check, and wrapped as the row says.
void CBefehlsFamilien::PruefeFamilie(unsigned nID, BefehlsFamilie familie)
{
    // This reports without stopping: the setter that called it still registers the handler. A
    // command without a row has no family to contradict and passes.
    if (const BEFEHL_ZEILE* pZeile = CBefehlsTabelle::Zeile(nID); pZeile && pZeile->familie != familie) {
        qCritical(
            "command %u is attached in family %d, its row says %d", nID, int(familie), int(pZeile->familie));
        m_verweigert.append(nID);
    }
}

// A library that attaches a row of another library would take its command: refused, said
// loudly and kept for the frame's check.
bool CBefehlsFamilien::PruefeBesitzer(unsigned nID, BefehlsBesitzer besitzer)
{
    const BEFEHL_ZEILE* pZeile = CBefehlsTabelle::Zeile(nID);
    // A command without a row belongs to nobody, so any library may attach it.
    if (!pZeile || pZeile->besitzer == besitzer)
        return true;
    qCritical("command %u is attached by %s, its row belongs to %s; refused", nID,
        CBefehlsTabelle::Name(besitzer), CBefehlsTabelle::Name(pZeile->besitzer));
    m_verweigert.append(nID);
    return false;
}

void CBefehlsFamilien::SetzeBefehl(unsigned nID, Befehl befehl)
{
    PruefeFamilie(nID, BefehlsFamilie::Befehl);
    m_map.OnCommand(nID, std::move(befehl));
}

void CBefehlsFamilien::SetzeBildDialog(unsigned nID, BildDialog dialog)
{
    PruefeFamilie(nID, BefehlsFamilie::BildDialog);
    // Tested before wrapping, because a lambda around an empty dialog would itself count as a
    // handler. The empty handler goes to the map instead.
    if (!dialog) {
        m_map.OnCommand(nID, {});
        return;
    }
    m_map.OnCommand(nID, [this, nID, dialog = std::move(dialog)] {
        CBild* pBild = m_rahmen.AktuellesBild();
        if (!pBild)
            return;
        // The dialog gets a null parent unless the row names the frame.
        QWidget* pParent = zeileVon(nID).eltern == BefehlsEltern::Rahmen ? m_rahmen.Rahmen() : nullptr;
        dialog(*pBild, pParent);
    });
}

void CBefehlsFamilien::SetzeDokumentDialog(unsigned nID, DokumentDialog dialog)
{
    PruefeFamilie(nID, BefehlsFamilie::DokumentDialog);
    if (!dialog) {
        m_map.OnCommand(nID, {});
        return;
    }
    m_map.OnCommand(nID, [this, nID, dialog = std::move(dialog)] {
        const BEFEHL_ZEILE& zeile = zeileVon(nID);
        // The read-only test comes before the first hint, so a blocked command leaves the views
        // undisturbed.
        if (zeile.bNurSchreibbar && m_rahmen.NurLesen())
            return;
        const auto hinweis = [this](int nHint) { m_rahmen.Hinweis(nHint); };
        // Zero means that the row asks for no hint before the dialog.
        if (zeile.nHinweisVorher)
            hinweis(zeile.nHinweisVorher);
        QWidget* pParent = zeile.eltern == BefehlsEltern::Rahmen ? m_rahmen.Rahmen() : nullptr;
        const bool bOk = dialog(pParent);
        // After a cancelled dialog (bOk false) a TexteNeuNachOk row sends nothing, while a
        // TexteNeu row still sends TEXTE_NEU.
        if ((zeile.danach == HinweisDanach::TexteNeuNachOk && bOk) || zeile.danach == HinweisDanach::TexteNeu)
            hinweis(ViewHint::TEXTE_NEU);
    });
}

void CBefehlsFamilien::SetzeFenster(unsigned nID, Fenster fenster)
{
    PruefeFamilie(nID, BefehlsFamilie::Fenster);
    // A window without zeigen counts as taken away, and leaves both the window list and the map so
    // that the two agree.
    if (!fenster.zeigen) {
        m_fenster.remove(nID);
        m_map.OnCommand(nID, {});
        return;
    }
    // The closure below holds just the id and looks the window up here, so the command, GetFenster
    // and Leerlauf work on the same entry.
    m_fenster.insert(nID, fenster);
    m_map.OnCommand(nID, [this, nID] {
        const auto it = m_fenster.constFind(nID);
        if (it == m_fenster.cend())
            return;
        // A copy: showing may attach or take away windows.
        const Fenster f = it.value();
        f.zeigen(m_rahmen.Rahmen());
        if (zeileVon(nID).danach == HinweisDanach::Auswahl)
            m_rahmen.AuswahlHinweis();
    });
}

void CBefehlsFamilien::SetzeFreigabe(unsigned nID, Freigabe freigabe)
{
    // An enable test is accepted just for a row whose rule is Eigen; other rows are judged by
    // CBefehlsRegeln.
    const BEFEHL_ZEILE* pZeile = CBefehlsTabelle::Zeile(nID);
    if (!pZeile || pZeile->regel != Regel::Eigen) {
        qCritical("command %u gets an enable test, but its row has a rule of its own", nID);
        return;
    }
    m_map.OnUpdateCommandUI(nID, [this, nID, freigabe = std::move(freigabe)](CCmdUI& cmdUI) {
        // HasCommand is asked at each update, so the item follows a handler attached later. An
        // empty test counts as yes.
        cmdUI.Enable(m_map.HasCommand(nID) && (!freigabe || freigabe()));
    });
}

const IBefehlsAnschluss::Fenster* CBefehlsFamilien::GetFenster(unsigned nID) const
{
    // The pointer leads into the hash: use it at once, since attaching or removing a window can
    // invalidate it.
    const auto it = m_fenster.constFind(nID);
    return it == m_fenster.cend() ? nullptr : &it.value();
}

void CBefehlsFamilien::Leerlauf() const
{
    // The rows' idle order first (1, 2, ...), then the other windows by id.
    QList<unsigned> reihe = m_fenster.keys();
    // Rows without an idle position get the largest int and sort behind the numbered ones.
    const auto rang = [](unsigned nID) {
        const int n = zeileVon(nID).nLeerlauf;
        return n > 0 ? n : std::numeric_limits<int>::max();
    };
    // The id breaks ties. With position 2 for id 100, 1 for id 200 and none for id 50, the order
    // is 200, 100, 50.
    std::sort(reihe.begin(), reihe.end(),
        [&rang](unsigned a, unsigned b) { return std::pair(rang(a), a) < std::pair(rang(b), b); });
    for (const unsigned nID : std::as_const(reihe)) {
        // Looked up afresh because an earlier idle update may have taken this window away. Without
        // a sichtbar test the window counts as not visible.
        const Fenster* pFenster = GetFenster(nID);
        if (pFenster && pFenster->leerlauf && pFenster->sichtbar && pFenster->sichtbar())
            pFenster->leerlauf();
    }
}
