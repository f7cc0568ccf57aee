#pragma once
// CDlgTextTreeAuswahl (dialog 244 "Schlüsselwörter auswählen"): the keyword chooser. The text
// pane, the group texts and the text search open it from their "S" buttons to fill a keyword
// field. The tree of "KeyWort.txt" is shown with check boxes; every checked word (checking a
// folder checks what lies below it) appears in the list on the right, where the user can
// deselect entries to leave them out. OK joins the selected entries: one per line (CR LF) for
// a keyword field; in search mode with "+" (all must be there, UND) or ";" (one is enough,
// ODER), the search syntax.
//
// The caller sets the members before DoModal and reads m_csText after OK; on cancel nothing
// changes. A missing keyword folder or an unreadable tree ends the dialog cancelled (the read
// error has been shown, message 278); a missing file shows an empty tree.
//
// Its window rectangle is kept in [AuswahlTextTree]. GUI thread only.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class CNeuTreeCtrl;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

class CDlgTextTreeAuswahl : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMinBreite = 402;
    static constexpr int kMinHoehe = 300;

    explicit CDlgTextTreeAuswahl(QWidget* parent = nullptr);
    ~CDlgTextTreeAuswahl() override;

    /// In: the caller's keyword text (entries joined by CR LF). Out, after OK: the chosen
    /// keywords joined (see the overview); empty when none is selected.
    QString m_csText;
    /// Search mode: shows "Suchkriterium" with UND and ODER and joins with "+" or ";".
    bool m_bSuchmodus = false;
    /// Window caption; empty keeps "Schlüsselwörter auswählen".
    QString m_csTitel;
    /// Takes chosen words without their folder path and keeps the list at its own width.
    bool m_bNurWort = false;
    /// The link chosen: 0 UND, 1 ODER; 0 whenever the dialog opens.
    int m_nVerknuepfung = 0;

    /// The opening steps: reads the tree and checks the entries of m_csText. False when the
    /// dialog must end cancelled (no keyword folder, unreadable tree). DoModal runs it; tests
    /// call it directly.
    bool InitDialog();
    /// InitDialog, then the dialog: QDialog::Accepted or Rejected.
    int DoModal();

    /// Refills the list of chosen keywords from the tree's checks (all selected).
    void ListeNeuAufbauen();

    CNeuTreeCtrl* Baum() const { return m_pBaum; }
    QListWidget* Liste() const { return m_pListe; }
    QPushButton* Knopf(int nId) const;

public slots:
    /// OK: builds m_csText from the selected entries of the list.
    void accept() override;
    /// Keeps the window rectangle on every end.
    void done(int r) override;

private:
    void KnoepfeAktualisieren();

    CNeuTreeCtrl* m_pBaum = nullptr;
    QListWidget* m_pListe = nullptr;
    QGroupBox* m_pGruppe = nullptr;
    QRadioButton* m_pUnd = nullptr;
    QRadioButton* m_pOder = nullptr;
    QList<QPushButton*> m_knoepfe;
};
