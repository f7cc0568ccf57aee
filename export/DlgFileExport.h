#pragma once
// CDlgFileExport: "Bilder in eine Datei exportieren" (186) writes the shown or the marked pictures with
// all their texts and values into an exchange-file pair ".krx" (core/exchange/AustauschPaar.h), which
// "Import aus einer Datei ..." reads into another database, here or in the Windows program.
//
// "..." chooses the name, "Export" runs the export and leaves the dialog open, "Schließen" ends it;
// Enter, Esc and the close box do nothing, so a run is never ended by a stray key. Before anything is
// written the name is checked (an absolute path with a title; ".krx" is appended when the name has
// no extension) and the space the pair needs is compared with the free space of the target's
// volume. While the export runs inside the long-operation pump (input: this dialog), Esc ends it
// after the picture under way; the pair then holds the pictures written so far and stays valid.
// Pictures that cannot be written are listed and shown at the end.
//
// GUI thread only.

#include <QtCore/QList>
#include <QtWidgets/QDialog>
#include <functional>

class CBildArray;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

/// What the dialog needs besides the shown list.
struct FileExportDienste
{
    /// The creation time written into both heads, seconds since 1970; empty: the clock.
    std::function<qint64()> uhr;
    /// Free space of a folder's volume in KB, -1 when unknown; empty: the file system's.
    std::function<qint64(const QString& strOrdner)> freierPlatzKB;
    /// The highest position an entry of the data file may start at; 0: the format's (tests).
    qint64 nMaxPosition = 0;
};

class CDlgFileExport : public QDialog
{
    Q_OBJECT

public:
    /// Exports pictures of `liste` (borrowed for the dialog's life); marked are those selected.
    CDlgFileExport(CBildArray& liste, FileExportDienste dienste = {}, QWidget* parent = nullptr);
    ~CDlgFileExport() override;

    void OnInitDialog();
    int DoModal();

    /// "...": the save dialog writes the chosen path into the name.
    void OnWaehlen();
    /// "Export": checks the name and the space, then writes the pair. False when nothing was
    /// written (a refused name, too little space, a file that cannot be created).
    bool OnExport();

    /// The run's parts, also used by OnExport. The required and the free space in KB of the
    /// chosen pictures for a pair in `strOrdner`; false when the free space cannot be found out.
    bool SchaetzeSpeicherbedarf(const QList<qsizetype>& indexe, const QString& strOrdner, qint64& nBenoetigt,
        qint64& nFrei, bool* pbAbbruch = nullptr);

    QLineEdit* NameEdit() const { return m_pName; }
    QRadioButton* AlleButton() const { return m_pAlle; }
    QRadioButton* MarkiertButton() const { return m_pMarkiert; }
    QPushButton* ExportButton() const { return m_pExport; }
    QPushButton* SchliessenButton() const { return m_pSchliessen; }
    QLabel* StatistikText() const { return m_pStatistik; }

public slots:
    // Neither Enter nor Esc ends the dialog; only "Schließen" does.
    void accept() override { }
    void reject() override { }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QList<qsizetype> GewaehlteIndexe() const;
    void Fortschritt(int n, int nGesamt);

    CBildArray& m_liste;
    FileExportDienste m_dienste;
    qsizetype m_nMarkiert = 0;
    QLabel* m_pStatistik = nullptr;
    QLabel* m_pEscHinweis = nullptr;
    QLabel* m_pFortschrittText = nullptr;
    QProgressBar* m_pFortschritt = nullptr;
    QLineEdit* m_pName = nullptr;
    QRadioButton* m_pAlle = nullptr;
    QRadioButton* m_pMarkiert = nullptr;
    QPushButton* m_pWaehlen = nullptr;
    QPushButton* m_pExport = nullptr;
    QPushButton* m_pSchliessen = nullptr;
};
