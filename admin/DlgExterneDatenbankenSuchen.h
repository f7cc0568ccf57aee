#pragma once
// CDlgExterneDatenbankenSuchen (dialog 317 "Externe Datenbanken suchen"): finds picture
// databases that are not registered (a USB disk, a DVD, a network share) by their info files
// "Korvinax.info", lists them and links them for this run ("*** TempOrdner ***/") or for good
// ("*** PermOrdner ***/"), copies the list to the clipboard, or ends with the folder of one of
// them for the frame to open ("Datenbank laden" = 1, "Datenbank anzeigen" = 2).
//
// The walk runs on one worker (admin/ExterneSuche.h) while the dialog waits through the
// long-operation pump with itself as input window: the notice shows the count of ".info"
// files and the folder at most ten times a second; Esc and "Abbrechen" stop the walk after the
// folder it is in and keep the databases found so far (the dialog stays open). A mount that
// does not answer keeps the walk in its folder, never the window.
//
// Jet databases are only read here: one of engine 35 or 36 is linked read-only whatever the
// read-only box says; other engine numbers are refused (412 / 413). SQLite databases are linked
// as the box says.
//
// The static ReadInfo, LinkTemporary and LinkPermanent serve CDlgExterneDatenbankVerknuepfen
// too. GUI thread only.

#include "admin/ExterneSuche.h"

#include <QtCore/QSet>
#include <QtWidgets/QDialog>
#include <functional>
#include <stop_token>
#include <vector>

struct DB_INFO;
class CMyStaticTitel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class CDlgExterneDatenbankenSuchen : public QDialog
{
    Q_OBJECT

public:
    /// What the dialog needs outside itself; an empty member falls back to the program's own.
    struct Anschluss
    {
        /// The folder browser: true and the folder replaced when the user chose one.
        std::function<bool(const QString& strTitel, QString& strOrdner, QWidget* pParent)> ordnerWaehlen;
        /// The drive dialog: true and the list replaced ("root;root;...") on OK.
        std::function<bool(QWidget* pParent, QString& strListe)> laufwerkWahl;
        /// Refills the main window's database selector (after a permanent link).
        std::function<void()> datenbankComboFuellen;
    };

    /// The tree folders of linked databases.
    static const QString kTempOrdner; ///< "*** TempOrdner ***/"
    static const QString kPermOrdner; ///< "*** PermOrdner ***/"

    explicit CDlgExterneDatenbankenSuchen(QWidget* parent = nullptr, Anschluss anschluss = {});
    ~CDlgExterneDatenbankenSuchen() override;

    /// Reads the info file `strInfoDatei` ("<folder>/Korvinax.info"); message 177 and false
    /// when it is missing or has no version.
    static bool ReadInfo(const QString& strInfoDatei, DB_INFO& info);
    /// Links the database of `info` for this program run under the tree folder `strKnoten`
    /// with a new key; its name gets "1" appended while `mapNamen` (upper-case folder + name
    /// of every registered and temporary database; filled from the registry when empty) holds
    /// it. False (412 / 413 shown) for a Jet engine that cannot be read.
    static bool LinkTemporary(
        const DB_INFO& info, bool bReadOnly, const QString& strKnoten, QSet<QString>& mapNamen);
    /// Registers the database of `info` for good, linked, under `strKnoten` (may be empty); the
    /// name gets "1" appended while a database of that folder has it. False for an engine that
    /// cannot be read (412 / 413) or when the registry cannot be written.
    static bool LinkPermanent(const DB_INFO& info, bool bReadOnly, const QString& strKnoten);

    /// Sets up the controls from the profile (DoModal calls it; tests call it after show()).
    void InitDialog();
    int DoModal();

    // The commands (tests call them as the buttons do).
    void Suchen();
    void TemporaerVerbinden();
    void PermanentVerbinden();
    void CopyListToClipboard();
    void DatenbankLaden(int nModus);
    /// The info files the actions work on: the selected rows with "den markierten Einträgen",
    /// else every row, in list order.
    QStringList GetChosenInfoFiles() const;
    /// Asks a running search to stop after its current folder (Esc, "Abbrechen").
    void SucheAbbrechen();

    // After the dialog ended.
    int m_nModus = 0; ///< 1 "Datenbank laden", 2 "Datenbank anzeigen", else 0
    QString m_strGewaehlt; ///< the chosen database folder with a closing "/"
    bool IsReadOnly() const;

    // For tests and the layout.
    const std::vector<ExterneZeile>& Zeilen() const { return m_zeilen; }
    QTreeWidget* Liste() const { return m_pListe; }
    QLineEdit* VerzeichnisFeld() const { return m_pVerzeichnis; }
    QCheckBox* Rekursiv() const { return m_pRekursiv; }
    QCheckBox* Verkuerzt() const { return m_pVerkuerzt; }
    QCheckBox* ReadOnly() const { return m_pReadOnly; }
    QRadioButton* Markierte() const { return m_pMarkierte; }
    QLabel* Hinweis() const { return m_pHinweis; }
    QPushButton* Knopf(int nID) const;
    bool IsSuche() const { return m_bSuche; }
    /// Folders the last search entered.
    int OrdnerGezaehlt() const { return m_nOrdner; }
    /// Called on the GUI thread each time the search's notice is shown (tests stop a walk
    /// midway through it).
    std::function<void()> m_hinweisGezeigt;
    /// Called on the search's worker as it enters each folder (tests slow the walk down).
    std::function<void(const QString& strOrdner)> m_ordnerBetreten;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int r) override;

private:
    void UpdateControls();
    void ClearList();
    void FillList(const QStringList& dateien);
    void ZeilenAnzeigen();
    void Sortieren(int nSpalte);
    bool RememberLink(const QString& strPfad, bool bReadOnly, const QString& strKnoten);
    void Durchsuchen();
    void Laufwerke();

    struct Link
    {
        QString strPfad;
        bool bReadOnly = false;
        QString strKnoten;
    };

    Anschluss m_anschluss;
    std::vector<ExterneZeile> m_zeilen;
    std::vector<Link> m_links;
    int m_richtung[3] = { 1, 1, 1 };
    bool m_bSuche = false;
    std::stop_source m_stop;
    int m_nOrdner = 0;

    QLineEdit* m_pVerzeichnis = nullptr;
    QCheckBox* m_pRekursiv = nullptr;
    QCheckBox* m_pVerkuerzt = nullptr;
    QCheckBox* m_pReadOnly = nullptr;
    QRadioButton* m_pAlle = nullptr;
    QRadioButton* m_pMarkierte = nullptr;
    QLabel* m_pHinweis = nullptr;
    QLabel* m_pNotiz = nullptr;
    CMyStaticTitel* m_pTitel = nullptr;
    QProgressBar* m_pFortschritt = nullptr;
    QTreeWidget* m_pListe = nullptr;
    QPushButton* m_pSuchen = nullptr;
    QPushButton* m_pDurchsuchen = nullptr;
    QPushButton* m_pLaufwerke = nullptr;
    QPushButton* m_pTemporaer = nullptr;
    QPushButton* m_pPermanent = nullptr;
    QPushButton* m_pKopieren = nullptr;
    QPushButton* m_pLaden = nullptr;
    QPushButton* m_pAnzeigen = nullptr;
    QPushButton* m_pAbbrechen = nullptr;
};
