#pragma once
// CBefehlsFamilien: the main frame's side of IBefehlsAnschluss. A handler a library
// attaches is wrapped as its row of the command table says (CBefehlsTabelle): the family
// (plain command, dialog on the current picture, dialog on the document, modeless window),
// the parent (the frame or none), the hint before it (13) and after it (14 after OK, 14
// always, or the selection hint 12 for a window that shows the selection), and whether it
// does nothing while the database is read-only. A dialog on the current picture runs only
// with one (GetAktuellesBild). A modeless window's menu item carries a check mark while
// the window exists, and the frame forwards its idle update while it is visible (Leerlauf),
// in the rows' idle order. Attaching in another family than the row's is reported.
//
// Each library attaches through its own attachment (Fuer): it may attach only the rows it
// owns. A row of another owner is refused (reported and not attached); both mistakes are
// kept in Verweigert, and the frame refuses to start with any.
//
// What the wrapping needs of the frame and the views are the frame services (IRahmenDienste),
// so tests run the families on a document with a recording view. GUI thread only.

#include "ui/anschluss/BefehlsAnschluss.h"

#include <QtCore/QHash>
#include <QtCore/QList>

#include <map>
#include <memory>

class CCommandMap;
class IRahmenDienste;

class CBefehlsFamilien final : public IBefehlsAnschluss
{
public:
    /// `rahmen` gives the current picture, the hints, the parent and the read-only state;
    /// it and `map` must outlive this object.
    CBefehlsFamilien(CCommandMap& map, IRahmenDienste& rahmen);
    ~CBefehlsFamilien();
    CBefehlsFamilien(const CBefehlsFamilien&) = delete;
    CBefehlsFamilien& operator=(const CBefehlsFamilien&) = delete;

    /// Where the library `besitzer` attaches its handlers: like this object, but a row that
    /// belongs to another owner is refused. Lives as long as this object.
    IBefehlsAnschluss& Fuer(BefehlsBesitzer besitzer);
    /// The commands attached by a library that does not own their row, or in another family
    /// than their row's, in the order they were tried. Empty in a correct program.
    const QList<unsigned>& Verweigert() const { return m_verweigert; }

    void SetzeBefehl(unsigned nID, Befehl befehl) override;
    void SetzeBildDialog(unsigned nID, BildDialog dialog) override;
    void SetzeDokumentDialog(unsigned nID, DokumentDialog dialog) override;
    void SetzeFenster(unsigned nID, Fenster fenster) override;
    void SetzeFreigabe(unsigned nID, Freigabe freigabe) override;

    /// The window attached for `nID`, or null.
    const Fenster* GetFenster(unsigned nID) const;
    /// The idle update of every attached window that is visible, in the order the frame
    /// forwards it (picture window, search and replace, film player, additional data),
    /// then any other.
    void Leerlauf() const;

private:
    class CBibliothek;

    /// Reports and keeps a handler attached in another family than its row's.
    void PruefeFamilie(unsigned nID, BefehlsFamilie familie);
    /// False (reported and kept) when `nID`'s row belongs to another owner than `besitzer`.
    bool PruefeBesitzer(unsigned nID, BefehlsBesitzer besitzer);

    CCommandMap& m_map;
    IRahmenDienste& m_rahmen;
    QHash<unsigned, Fenster> m_fenster;
    std::map<BefehlsBesitzer, std::unique_ptr<CBibliothek>> m_bibliotheken;
    QList<unsigned> m_verweigert;
};
