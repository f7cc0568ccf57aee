#pragma once
// CDlgTestDatenbankAnzeige2 (dialog 219 "Ergebnis"): files the database test found, one per row:
// files no entry names (with "Löschen ...") or files that cannot be read (with a column "Fehler"
// and without "Löschen ..."). Every row starts selected.
//
// "Löschen ..." asks through CMsgBoxLoeschen and hands each selected row, from the last to the
// first, to the caller's delete function; a row whose file was deleted leaves the list, one
// whose deletion failed stays. What may be deleted is the caller's rule (the database test
// confines it to the database folder).
//
// GUI thread only; modal.

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

class CDlgTestDatenbankAnzeige2 : public QDialog
{
    Q_OBJECT

public:
    /// Deletes the file `strPfad` (to the trash when `bPapierkorb`) with its audio file; true
    /// when it is gone.
    using Loescher = std::function<bool(const QString& strPfad, bool bPapierkorb)>;

    /// The text is string `nTextId`, the rows `pfade`; with `fehler` (one per path) the second
    /// column shows them and "Löschen ..." is hidden.
    CDlgTestDatenbankAnzeige2(QWidget* parent, int nTextId, const QStringList& pfade,
        const QStringList& fehler = {}, Loescher loescher = {});
    ~CDlgTestDatenbankAnzeige2() override;

    int DoModal() { return exec(); }

    /// Adds `strHinweis` below the text, after an empty line (nothing when it is empty).
    void SetHinweis(const QString& strHinweis);

    /// "Löschen ...": see the overview.
    void OnLoeschen();

    QTreeWidget* Liste() const { return m_pListe; }
    QPushButton* LoeschenKnopf() const { return m_pLoeschen; }

private:
    QLabel* m_pText = nullptr;
    Loescher m_loescher;
    QTreeWidget* m_pListe = nullptr;
    QPushButton* m_pLoeschen = nullptr;
};
