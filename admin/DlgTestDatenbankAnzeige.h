#pragma once
// CDlgTestDatenbankAnzeige (dialog 175 "Ergebnis"): the entries the database test found
// faulty, one path per row, and the question what to do with them. "Ja, alle löschen" (1004)
// ends with Accepted, "Abbrechen" with Rejected; the caller carries out the answer.
//
// Entries whose picture file is gone are offered for deletion. Entries whose file is there but
// whose thumbnail row is missing are not: their picture is good, so the button offers to build
// the thumbnails again instead ("Ja, Miniaturbilder neu erstellen").
//
// GUI thread only; modal.

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

class CDlgTestDatenbankAnzeige : public QDialog
{
    Q_OBJECT

public:
    /// What "Ja" does for the listed entries.
    enum Aktion { AKTION_LOESCHEN, AKTION_NEU_ERSTELLEN };

    /// The text is string `nTextId`, the rows are `pfade`.
    CDlgTestDatenbankAnzeige(QWidget* parent, int nTextId, const QStringList& pfade, Aktion aktion);
    ~CDlgTestDatenbankAnzeige() override;

    int DoModal() { return exec(); }

    /// Adds `strHinweis` below the text, after an empty line (nothing when it is empty).
    void SetHinweis(const QString& strHinweis);

    QTreeWidget* Liste() const { return m_pListe; }
    QPushButton* JaKnopf() const { return m_pJa; }

private:
    QLabel* m_pText = nullptr;
    QTreeWidget* m_pListe = nullptr;
    QPushButton* m_pJa = nullptr;
};
