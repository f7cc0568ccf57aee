#pragma once
// CDlgArchiv (dialog 319 "Datenbanken archivieren"): every registered, then every temporary
// database that keeps copies of its pictures or is linked as a whole (hidden ones too), one row
// each, and three actions over the selected rows, one database at a time:
//
//   "Archivieren ..."  copies each database folder into a folder below the target root, named
//                      after the source folder or the display name (CDlgArchivOption asks how,
//                      and what happens to an existing target). The SQLite file is copied with
//                      the library's online backup (CDatenbankSicherung), so a program writing
//                      it meanwhile cannot leave a torn copy; the rest, a Jet file included, by
//                      the tree copy (CUtilPfad::CopyDirectoryTree).
//   "Komprimieren"     makes each database current, opens it through the main window and
//                      compacts it without asking each time (CKuvo::RepairAndCompact in its
//                      batch mode); read-only and Jet databases are left alone with a line.
//   "Testen"           makes each database current, opens it and runs the silent test
//                      (CDatenbankPruefung::StillerTest) with one test object for the run.
//
// Opening the dialog closes the open database (the shown list empties); closing it opens that
// database again through the main window's services. Each action runs in the program's pump
// (LongOperationPump) with the dialog as its input window: Esc stops the run after the database
// at work, and stops a copy between two files (what was copied stays; the database counts as
// not archived, with a line). Problems become lines of the application's error list, shown
// once at the end under the action's title; without any the folder text shows the success text.
//
// What an existing target may lose: only an earlier archive is ever emptied (a folder holding
// "Korvinax.info" that is no database's folder of the registry and holds none), and a target
// that is the database's own folder, lies in it or holds it is refused whatever the option;
// paths compare after resolving symbolic links. A display name becomes one path component:
// separators in it are replaced, so a target never leaves the root.
//
// Sorting: a header click negates that column's direction (all start ascending; the dialog
// opens sorted newest first by "zuletzt geändert") and sorts by it; texts compare without
// regard to case, kind, size and count as numbers, a row without a valid time before every
// row with one (ascending).
//
// GUI thread only.

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <functional>
#include <memory>
#include <vector>

class CKuvo;
class CNeuListCtrl;
class LongOperationPump;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class CDlgArchiv : public QDialog
{
    Q_OBJECT

public:
    /// The choices of CDlgArchivOption.
    struct Optionen
    {
        int nBenennung = 0; ///< 0 source folder's name, 1 display name
        int nVorhanden = 0; ///< 0 empty an earlier archive, 1 overwrite, 2 "_n", 3 date and time, 4 skip
        bool bNurGeaenderte = false; ///< copy only files changed since the last copy (2821)
    };

    /// What the dialog needs of the main window; empty members take plain defaults.
    struct Dienste
    {
        /// Refills the database selector (CMainFrame::FillDatenbankCombo).
        std::function<void()> datenbankComboFuellen;
        /// Opens the registry's current database through the document, silently; true when
        /// it is open. Empty: CKuvo::Open.
        std::function<bool()> oeffnen;
        /// Opens the database that was open before the dialog again, with its pictures.
        /// Empty: `oeffnen`.
        std::function<void()> wiederOeffnen;
        /// Asks for the options before an archiving run; false cancels it. Empty:
        /// CDlgArchivOption.
        std::function<bool(Optionen& optionen, QWidget* pParent)> optionen;
        /// The time now, local (the names of option 3). Empty: the system clock.
        std::function<QDateTime()> jetzt;
        /// Asks for a folder, starting at the given one; false when cancelled. Empty:
        /// FileDialogs::BrowseForFolder.
        std::function<bool(const QString& strTitel, QString& strOrdner, QWidget* pParent)> ordnerWahl;
    };

    /// The columns, in their order.
    enum Spalte {
        SPALTE_NAME = 0,
        SPALTE_GEAENDERT,
        SPALTE_ART,
        SPALTE_GROESSE,
        SPALTE_ANZAHL,
        SPALTE_VERZEICHNIS,
        SPALTE_BEMERKUNG,
        SPALTE_VERSION,
        SPALTE_NURLESEN,
        SPALTEN
    };

    /// One row's record.
    struct Zeile
    {
        QString strKey;
        QString strName;
        QString strVerzeichnis;
        QString strReadOnly; ///< "0", "1" or whatever the registry holds
        int nArt = 0; ///< 0 pictures copied, 1 pictures linked, 2 linked database
        int nAnzahl = 0;
        qint64 nGroesseKB = 0;
        QString strDAOVersion; ///< "35" or "36"
        QString strBemerkung;
        QDateTime geaendert; ///< invalid when the database file is missing
        bool bSQLite = false;
        bool bVersteckt = false; ///< hidden in the registry: opened by its folder
    };

    CDlgArchiv(QWidget* parent, CKuvo& kuvo, Dienste dienste = {});
    ~CDlgArchiv() override;

    /// Closes the open database, fills and sorts the rows, restores the window (DoModal calls
    /// it; tests call it).
    void InitDialog();
    int DoModal();

    /// A header click on `nSpalte`.
    void Sortieren(int nSpalte);
    /// The three actions and "..." (the buttons call them; tests call them).
    void OnArchivieren();
    void OnKomprimieren();
    void OnTesten();
    void OnWaehlen();
    /// Places the controls for the client size.
    void LayoutControls();

    /// The target folder of a database for `optionen`, before an existing one is looked at:
    /// `strWurzel` + "/" + the last component of `strVerzeichnis` or `strName` (its
    /// separators replaced). Empty when no component remains.
    static QString ZielName(
        const QString& strWurzel, const QString& strVerzeichnis, const QString& strName, int nBenennung);
    /// The row texts as shown.
    static QString Text(const Zeile& zeile, int nSpalte);
    QString Text(int nZeile, int nSpalte) const;
    const Zeile* GetZeile(int nZeile) const;
    std::vector<Zeile>& Zeilen() { return m_zeilen; }
    /// Shows the records of Zeilen() again in their order (after a test changed them).
    void ZeilenNeuAnzeigen();
    /// Selects exactly the rows `zeilen` of the list.
    void Auswaehlen(const QList<int>& zeilen);

    CNeuListCtrl* Liste() const { return m_pListe; }
    QLineEdit* ZielFeld() const { return m_pZiel; }
    QLabel* VerzeichnisText() const { return m_pVerzeichnis; }
    QLabel* NameText() const { return m_pName; }
    QLabel* EscHinweis() const { return m_pEsc; }
    QProgressBar* GesamtBalken() const { return m_pGesamt; }
    QProgressBar* EinzelBalken() const { return m_pEinzeln; }
    QPushButton* Knopf(int nID) const;
    /// Counters of the last archiving run.
    int Archiviert() const { return m_nArchiviert; }
    int NichtArchiviert() const { return m_nNichtArchiviert; }

signals:
    /// A file was written into a target (by the tree copy or the database backup).
    void DateiKopiert(const QString& strZiel);
    /// A database of an action is about to be processed (its row's display name).
    void DatenbankBeginnt(const QString& strName);

public slots:
    void done(int r) override;
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Melder;
    friend class Melder;

    void Einlesen();
    /// The common frame of the three actions: `zeile` runs for each selected row in list order.
    void Aktion(const std::function<void(const Zeile& zeile)>& zeile, bool bListeLeeren,
        const std::function<void()>& vorher, int nErfolg, int nTitel);
    bool Archivieren(const Zeile& zeile, const Optionen& optionen);
    void Komprimieren(const Zeile& zeile);
    void Testen(const Zeile& zeile);
    /// Empties an earlier archive, or says why `strZiel` is left alone (false).
    bool FrueheresArchivLeeren(const Zeile& zeile, const QString& strZiel);
    /// True once Esc or a close asked the run to stop (serves the pump's events first).
    bool Abbruch();
    bool Oeffnen();
    /// Makes the row's database current and opens it (a hidden one by its folder).
    bool Oeffnen(const Zeile& zeile);
    void OnDestroy();
    /// Appends a line to the application's error list and counts it.
    void FehlerZeile(const QString& strText);

    CKuvo& m_kuvo;
    Dienste m_dienste;
    CNeuListCtrl* m_pListe = nullptr;
    QLabel* m_pZielText = nullptr;
    QLineEdit* m_pZiel = nullptr;
    QPushButton* m_pWaehlen = nullptr;
    QLabel* m_pGesamtText = nullptr;
    QProgressBar* m_pGesamt = nullptr;
    QLabel* m_pName = nullptr;
    QProgressBar* m_pEinzeln = nullptr;
    QLabel* m_pVerzeichnis = nullptr;
    QPushButton* m_pArchivieren = nullptr;
    QPushButton* m_pKomprimieren = nullptr;
    QPushButton* m_pTesten = nullptr;
    QPushButton* m_pSchliessen = nullptr;
    QLabel* m_pEsc = nullptr;
    std::vector<Zeile> m_zeilen;
    signed char m_richtung[SPALTEN] = {};
    bool m_bVorherOffen = false;
    QString m_strVorherKey;
    bool m_bZerstoert = false;
    LongOperationPump* m_pPumpe = nullptr;
    /// Enables the buttons and the target while no action runs.
    void Sperren(bool bLaeuft);
    bool m_bAbbruch = false;
    QElapsedTimer m_pollUhr;
    int m_nFehlerZeilen = 0;
    int m_nArchiviert = 0;
    int m_nNichtArchiviert = 0;
};
