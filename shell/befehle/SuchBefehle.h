#pragma once
// CSuchBefehle: the frame's side of the six search commands and of sorting the shown list.
// The dialogs belong to the search library, which attaches their makers through
// ISuchAnschluss (implemented here); a command's row stays disabled until its maker is
// attached, then follows its rule (a database is open; sorting: the list is not empty).
//
// Every search: hint 13 (store pending text edits), the dialog modal with the frame as
// parent; after OK the frame is painted, a wait cursor lives to the end and the walk runs
// through CKuvo::Search with the dialog's search object. Then, per command:
//
//   32776, 32916  hint 15, search; after it: thumbnail budget 50 percent, hint 15, the
//                 dialog shows its result, hint 11; pane 144 = list length in every case
//   32867         search, hint 15, the word list (the shown list is not changed)
//   32868         search, hint 15, the comparison, hint 11
//   32870         search, hint 15, the result, hint 11
//   32871         search, hint 15, the result, hint 11, pane 144 = list length
//
// Sorting: the dialog; unless cancelled the frame is painted, hint 13, the shown list is
// sorted by the chosen keys, and in the grid hint 11 redraws it.
//
// What it needs of the main window are the frame services (IRahmenDienste).
// Lives as long as the frame (its handlers point at it). Main thread only.

#include "ui/anschluss/SuchDialogAnschluss.h"

#include <QtCore/QHash>
#include <functional>

class CCommandMap;
class CKorvinaxDoc;
class IRahmenDienste;
class QWidget;

class CSuchBefehle : public ISuchAnschluss
{
public:
    /// `pRahmen` (the frame's services; parent, repaint, single-picture state, pane 144) may
    /// be null: then no parent and no repaint, the document's frame and the feedback's pane.
    CSuchBefehle(CKorvinaxDoc& dokument, CCommandMap& befehle, IRahmenDienste* pRahmen = nullptr);
    CSuchBefehle(const CSuchBefehle&) = delete;
    CSuchBefehle& operator=(const CSuchBefehle&) = delete;
    virtual ~CSuchBefehle();

    void SetzeSuchDialog(unsigned nID, SuchFabrik fabrik) override;
    void SetzeSortierDialog(SortierDialog dialog) override;

    /// Runs search command `nID` (see the overview); nothing without its maker.
    void Suchen(unsigned nID);
    /// Runs the sort command.
    void Sortieren();

    /// Whether `nID` is one of the six search commands.
    static bool IstSuche(unsigned nID);

private:
    QWidget* Rahmen() const;
    void Hinweis(int nHint);
    void Anzahl();

    CKorvinaxDoc& m_dokument;
    CCommandMap& m_befehle;
    IRahmenDienste* m_pRahmen;
    QHash<unsigned, SuchFabrik> m_fabriken;
    SortierDialog m_sortieren;
};
