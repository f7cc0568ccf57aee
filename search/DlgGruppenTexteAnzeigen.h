#pragma once
// CDlgGruppenTexteAnzeigen (dialog 449): the distinct values one field of the group texts has
// among the marked pictures, sorted, so that the user can take one of them ("Übernehmen").
// The group texts open it from "Anzeigen..." with the caption "Alle Einträge des Feldes ..."
// and the field's value array; on QDialog::Accepted m_strWert holds the chosen value (empty
// when nothing was selected).
//
// The list sorts as a Windows list box with its sort style does: without regard to letter
// case, ties in code-point order, so the order does not depend on the machine's locale. An
// empty list leaves "Übernehmen" disabled. The list box fills the window (2 pixels to the
// sides), the two buttons stand 4 pixels below it, "Übernehmen" at the left, "Abbrechen" at
// the right. GUI thread only.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class CMyUniqueStringArray;
class QListWidget;
class QPushButton;

class CDlgGruppenTexteAnzeigen : public QDialog
{
    Q_OBJECT

public:
    static constexpr int IDD = 449;
    static constexpr int IDC_LISTE = 1075;

    explicit CDlgGruppenTexteAnzeigen(QWidget* parent = nullptr);
    ~CDlgGruppenTexteAnzeigen() override;

    /// The caption; set before DoModal.
    QString m_strTitel;
    /// The values shown (borrowed, not owned); null shows an empty list.
    const CMyUniqueStringArray* m_pWerte = nullptr;
    /// Out, after OK: the selected value.
    QString m_strWert;

    /// Fills the window from the members (DoModal runs it; tests call it directly).
    void InitDialog();
    /// InitDialog, then the dialog: QDialog::Accepted or Rejected.
    int DoModal();

    QListWidget* Liste() const { return m_pListe; }
    QPushButton* Uebernehmen() const { return m_pOk; }

    void accept() override;

private:
    QListWidget* m_pListe = nullptr;
    QPushButton* m_pOk = nullptr;
};
