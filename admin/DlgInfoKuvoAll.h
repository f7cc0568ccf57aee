#pragma once
// CDlgInfoKuvoAll (dialog 199 "Alle Datenbanken auf einen Blick"): every visible registered
// database, then every visible temporary one, as a row of a sortable list (1075): display
// name, how the pictures are kept, size of the database file in KB, picture count, folder,
// remark, engine and write protection. Hidden entries show only when Shift was held at the
// program's start. A double click on a row makes that database the current one, refills the
// database bar, opens it as a new document and closes the dialog.
//
// Sizes and counts: asking a database file means opening it read-only for a moment, and a
// folder on a mount that no longer answers would hold the window for minutes. So each row's
// question runs on the program's path-question workers (CPfadAnfrage) over copies of the folder
// and file name (KuvoZaehlung::ZaehleBilder, never CKuvo, which is main-thread only), and its
// figures come back on the GUI thread; the row shows "…" until they come, and whatever comes
// after the dialog closed is dropped (the dialog's link is closed). The remark is read on the
// GUI thread from the info file.
//
// Counting never closes the open database, also for Jet files of another DAO version (they
// are read through libmdb, which has no engine to switch): the question whether the open
// database may be closed and its reopening afterwards are never needed here.
//
// Sorting: a header click negates that column's direction (every column starts ascending, so
// the first click sorts descending) and sorts by it; name, folder, remark, version and
// write-protection texts compare without regard to case, kind, size and count as numbers.
// The dialog opens sorted by name, at its parent's size less 50 pixels, centred on it.
// GUI thread; the questions run on the workers.

#include "ui/work/PfadAnfrage.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <functional>
#include <vector>

class CNeuListCtrl;
class QLabel;
class QPushButton;

class CDlgInfoKuvoAll : public QDialog
{
    Q_OBJECT

public:
    /// What the double click needs of the main window.
    struct Dienste
    {
        /// Refills the database selector of the database bar (CMainFrame::FillDatenbankCombo).
        std::function<void()> datenbankComboFuellen;
        /// Opens the registry's current database as a new document (CKorvinaxApp::OnFileNew).
        std::function<void()> neuesDokument;
    };
    /// Pictures of the database in folder `strVerzeichnis`; -1 when it cannot be counted. Runs
    /// on a worker: it must hold only copies. Empty: KuvoZaehlung::ZaehleBilder.
    using Zaehler = std::function<qint64(const QString& strVerzeichnis, bool bSQLite)>;

    /// The columns.
    enum Spalte {
        SPALTE_NAME = 0,
        SPALTE_ART,
        SPALTE_GROESSE,
        SPALTE_ANZAHL,
        SPALTE_VERZEICHNIS,
        SPALTE_BEMERKUNG,
        SPALTE_VERSION,
        SPALTE_NURLESEN,
        SPALTEN
    };

    /// One database.
    struct Zeile
    {
        QString strKey;
        QString strName;
        QString strVerzeichnis;
        QString strReadOnly; ///< "0", "1" or anything the registry holds
        int nArt = 0; ///< 0 copies, 1 links, 2 linked database
        QString strDAOVersion;
        qint64 nGroesseKB = -1; ///< -1 until its question is answered
        qint64 nAnzahl = -1; ///< -1 until its question is answered; 0 when it cannot be counted
        bool bGezaehlt = false; ///< size and count have come
        QString strBemerkung;
        bool bSQLite = false;
        QString strDatei; ///< the database file (for the question)
    };

    explicit CDlgInfoKuvoAll(QWidget* parent = nullptr, Dienste dienste = {}, Zaehler zaehler = {});
    ~CDlgInfoKuvoAll() override;

    /// Fills the rows, sorts them by name, asks their figures, sizes and centres the dialog
    /// (DoModal calls it; tests call it).
    void InitDialog();
    int DoModal();

    /// A header click on `nSpalte`.
    void Sortieren(int nSpalte);
    /// The double click on list row `nZeile` (outside the rows: nothing).
    void OnDoppelklick(int nZeile);
    /// Places list, button and hint for the client size.
    void LayoutControls();

    /// The text of `nSpalte` of list row `nZeile` as shown.
    QString Text(int nZeile, int nSpalte) const;
    static QString Text(const Zeile& zeile, int nSpalte);
    /// The record of list row `nZeile`; null outside the rows.
    const Zeile* GetZeile(int nZeile) const;
    /// The record behind each row, in shown order (tests set them up through it).
    std::vector<Zeile>& Zeilen() { return m_zeilen; }
    /// Shows the records of Zeilen() again in their order (after a test changed them).
    void ZeilenNeuAnzeigen();
    bool IsZaehlungFertig() const { return m_bFertig; }
    CNeuListCtrl* Liste() const { return m_pListe; }
    QLabel* Hinweis() const { return m_pHinweis; }

signals:
    /// Every row's size and count have come (not sent after the dialog was closed).
    void ZaehlungFertig();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Einlesen();
    void Gezaehlt(const QString& strDatei, qint64 nGroesseKB, qint64 nAnzahl);
    void WorkerFertig();

    Dienste m_dienste;
    Zaehler m_zaehler;
    CNeuListCtrl* m_pListe = nullptr;
    QPushButton* m_pSchliessen = nullptr;
    QLabel* m_pHinweis = nullptr;
    std::vector<Zeile> m_zeilen;
    signed char m_richtung[SPALTEN] = {};
    bool m_bFertig = false;
    /// Questions not answered yet.
    int m_nOffen = 0;
    CPfadAnfrage::Kanal m_kanal;
};
