#pragma once
// CBefehlsFamilien: the main frame's side of IBefehlsAnschluss. A handler a library
// attaches is wrapped in the family of its command and put into the frame's command map:
//
// - dialogs on the current picture: nothing without a picture (GetAktuellesBild); the
//   frame as parent for 32926, 32911 and 32912, none for the others;
// - dialogs on the document: hint 13 before the dialog for 32775, 32832, 32839, 32930,
//   32952, 32967, 32945, 32813 and 32938; after it hint 14 for 32813 only when confirmed,
//   for 32938 whatever the result; 32910 does nothing while the database is read-only;
//   plain dialogs get no hint; the frame is the parent except for 32813 and 32938;
// - modeless windows: shown with the frame as parent; 32809, 32844, 32914 and 32947 then
//   send the selection hint 12, so the window receives the current selection. The menu
//   item carries a check mark while the window exists, and the frame forwards its idle
//   update while it is visible (Leerlauf).
//
// What the wrapping needs of the frame and the views are the frame services (IRahmenDienste),
// so tests run the families on a document with a recording view. GUI thread only.

#include "ui/BefehlsAnschluss.h"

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
