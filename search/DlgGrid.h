#pragma once
// CDlgGrid (dialog 216): the word list's window. A modeless window of the main frame with a
// four-column list ("Wort", "Vorkommen", "Datenbank", "Bilddatum") whose rows it owns and whose
// texts the list asks for when it shows them; several may be open at once, and each deletes
// itself when closed (Esc or "Schließen"), storing its rectangle under "Grid".
//
// A click on a column title flips that column's direction and sorts by it (the first click
// sorts descending); equal values fall back to the word (WortListe::Vergleiche). A double click
// shows the row's picture in its database: the row's database becomes the current one for the
// step and the old current key is put back on every path, also when the picture cannot be
// shown.
//
// GUI thread only.

#include "search/WortListe.h"

#include <QtWidgets/QDialog>
#include <functional>
#include <vector>

class CNeuListCtrl;
class QLabel;
class QProgressBar;

class CDlgGrid : public QDialog
{
    Q_OBJECT

public:
    /// Shows picture `nKey` of the registry's current database (SuchDienste::zeigeBild).
    using ZeigeBild = std::function<bool(qint64 nKey)>;

    /// The window as a child of `pParent`; it deletes itself when closed.
    explicit CDlgGrid(ZeigeBild zeigeBild, QWidget* pParent = nullptr);
    ~CDlgGrid() override;

    CNeuListCtrl* Liste() const { return m_pListe; }
    /// Texts of the action and progress statics and the bar's value.
    void SetAktion(const QString& strText);
    void SetFortschritt(const QString& strText, int nWert, int nMaximum);

    /// Takes the rows (the list gets one callback row per row, in this order).
    void SetZeilen(std::vector<GRID_ZEILE> zeilen);
    const std::vector<GRID_ZEILE>& Zeilen() const { return m_zeilen; }
    /// Appends one row.
    void AddZeile(GRID_ZEILE zeile);
    /// Sorts by `nSpalte` in direction `d` (+1 ascending).
    void Sortieren(int nSpalte, int d);
    /// The column title click: the column's direction is negated and the list sorted by it.
    void OnSpaltenKlick(int nSpalte);
    /// The double click on row `nZeile` of the list (as shown).
    void OnDoppelklick(int nZeile);
    /// The row shown at `nZeile`, or null.
    const GRID_ZEILE* ZeileBei(int nZeile) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Freigeben();

    ZeigeBild m_zeigeBild;
    std::vector<GRID_ZEILE> m_zeilen;
    int m_richtung[4] = { 1, 1, 1, 1 };
    CNeuListCtrl* m_pListe = nullptr;
    QLabel* m_pAktion = nullptr;
    QLabel* m_pFortschritt = nullptr;
    QProgressBar* m_pBalken = nullptr;
    bool m_bGespeichert = false;
};
