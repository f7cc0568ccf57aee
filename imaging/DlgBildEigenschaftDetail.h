#pragma once
// CDlgBildEigenschaftDetail (dialog 189): every property item of one picture in a sortable
// five-column list (1075, PropertyListe). Modal from the editor's "Detail ..." for the picture it
// edits, or modeless as the main window's window of command 32844 "Bildeigenschaften
// (Detailansicht)", where it follows the current picture (SetBild from the text view's
// aktuellesBild) and drops a picture that dies (IBildObserver).
//
// The window never loads or frees a picture's bitmap: the modeless list reads the items from
// the file (PropertyItems::read, no pixel decode); the modal list shows the items of the loaded
// bitmap when its caller holds one (the editor's edits), else the file's. A click on a column
// header negates that column's direction (the first click sorts descending) and sorts; a refill
// keeps the sort. GUI thread only.

#include "core/record/BildServices.h"

#include <QtWidgets/QDialog>

#include <array>

class CBild;
class CNeuListCtrl;

class CDlgBildEigenschaftDetail : public QDialog, public IBildObserver
{
    Q_OBJECT

public:
    explicit CDlgBildEigenschaftDetail(QWidget* pParent = nullptr);
    ~CDlgBildEigenschaftDetail() override;

    /// The picture of modal use (before exec); without one, or with one whose items cannot
    /// be read because its file is missing, exec ends at once with Rejected.
    void SetModalBild(CBild* pBild) { m_pBild = pBild; }
    int exec() override;

    /// Makes the window modeless and shows it with `pParent` as parent; the caller made it
    /// with that parent (a window with another parent is made anew by its owner).
    void ShowModeless();

    /// Modeless only: `pBild` becomes the shown picture (null: none). Ignored in modal use,
    /// when both are null or when it is the shown one. The title becomes the picture's path
    /// or "Bildeigenschaften" (294), the list is refilled and sorted as before.
    void SetBild(CBild* pBild);
    /// The shown picture dies: the list empties (SetBild with null).
    void RemoveBild(CBild* pBild) override;

    CBild* GetBild() const { return m_pBild; }
    bool IstModal() const { return m_bModal; }
    CNeuListCtrl* Liste() const { return m_pListe; }
    /// The column sorted last (-1: none) and the current direction of every column.
    int SortSpalte() const { return m_nSortSpalte; }
    int SortRichtung(int nSpalte) const { return m_aSortRichtung.at(size_t(nSpalte)); }

    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Fuellen();
    void SpalteGeklickt(int nSpalte);
    void Sortieren();

    CBild* m_pBild = nullptr;
    bool m_bModal = true;
    int m_nSortSpalte = -1;
    std::array<int, 5> m_aSortRichtung { 1, 1, 1, 1, 1 };
    CNeuListCtrl* m_pListe = nullptr;
};
