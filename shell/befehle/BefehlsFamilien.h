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
// What the wrapping needs of the frame and the views are the frame services (IRahmenDienste),
// so tests run the families on a document with a recording view. GUI thread only.

#include "ui/anschluss/BefehlsAnschluss.h"

#include <QtCore/QHash>

class CCommandMap;
class IRahmenDienste;

class CBefehlsFamilien : public IBefehlsAnschluss
{
public:
    /// `rahmen` gives the current picture, the hints, the parent and the read-only state;
    /// it and `map` must outlive this object.
    CBefehlsFamilien(CCommandMap& map, IRahmenDienste& rahmen);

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
    CCommandMap& m_map;
    IRahmenDienste& m_rahmen;
    QHash<unsigned, Fenster> m_fenster;
};
