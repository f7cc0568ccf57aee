#pragma once
// CUndoFenster: dialog 356 "Alle ausgewählten Änderungen rückgängig machen", the window of the
// undo list (CDlgUndo). It exists only while CDlgUndo::DoModal runs and reads and changes the
// store it was made with:
// - opening: cuts the store to the newest AnzUndo, drops the entries whose picture left the
//   shown list, fills the list (item i = entry i), shows the count (989), takes the window
//   rectangle of the last opening in this run, and selects and focuses the newest entry,
//   scrolled to the top of the list's view;
// - OK: an empty list does nothing; without a selection message 1341; otherwise question 988
//   (yes / no / cancel) with the number selected: cancel stays, no closes, yes takes the
//   selected entries back (CDlgUndo::Rueckgaengig) and closes;
// - layout: the hint title on top, the list below it over the whole width, OK with the count
//   beside it and "Abbrechen" at the right at the bottom; at least 380 x 300 pixels.
//
// GUI thread only.

#include <QtWidgets/QDialog>

class CDlgUndo;
class CMyListBox;
class CMyStaticTitel;
class QLabel;
class QPushButton;

class CUndoFenster : public QDialog
{
    Q_OBJECT

public:
    CUndoFenster(CDlgUndo& undo, QWidget* parent = nullptr);
    ~CUndoFenster() override;

    /// The opening steps (DoModal runs them before exec; tests call them directly).
    void OnInitDialog();

    CMyListBox* Liste() const { return m_pListe; }
    QLabel* Anzahl() const { return m_pAnzahl; }
    QPushButton* OkKnopf() const { return m_pOk; }

public slots:
    void accept() override;
    void done(int nErgebnis) override;

private:
    CDlgUndo& m_undo;
    CMyStaticTitel* m_pTitel = nullptr;
    CMyListBox* m_pListe = nullptr;
    QLabel* m_pAnzahl = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pAbbrechen = nullptr;
};
