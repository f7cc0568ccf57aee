#pragma once
// CHtmlPageAllg: page "Allgemein" (dialog 176) of the gallery sheet: the page and picture folders,
// the web address list of the big pictures, which pictures (all shown or the marked ones), the
// encoding, and the run itself (button 1180) with its progress, and "HTML Seite anzeigen" (1181).
// "Laden ..." and "Speichern ..." load and save the settings of all pages as a file.
//
// The address list holds the empty item and at most four addresses; an address typed that the
// list holds already (without regard to case) adds nothing, a fifth pushes out the oldest. An old
// single key WWW is moved into the list when the page loads.
//
// Folder checks before the run: the page folder must not be empty and must exist or be made; the
// picture folder must lie strictly below it (clean absolute paths compared at a "/"). Old files
// there may be deleted, but never in a folder that holds a database or in the home folder.
//
// Owned by the sheet. GUI thread only.

#include "export/HtmlSeite.h"

class CHtmlExport;
class QComboBox;
class QLabel;
class QProgressBar;
class QRadioButton;

class CHtmlPageAllg : public CHtmlSeite
{
    Q_OBJECT

public:
    CHtmlPageAllg(
        CHtmlExport& blatt, const ParamDienste& dienste, HtmlWerte& werte, QWidget* parent = nullptr);
    ~CHtmlPageAllg() override;

    bool OnApply() override;
    void Schreibe(CTobArchiv& ar) override;
    bool Lies(CTobArchiv& ar, std::function<void()>& setzen) override;

    /// The run (button 1180).
    void OnErzeugen();
    /// Opens the start page of the last run (button 1181).
    void OnAnzeigen();
    /// The checks before the run; false when a message told the user what to change.
    bool PruefeVerzeichnisse();
    /// Offers to delete the files lying in the folders (refused for a protected folder); false:
    /// the run stops.
    bool AlteDateienLoeschen();
    /// Takes the typed address into the list (when the box loses the focus).
    void WwwUebernehmen();

    QLineEdit* SeitenEdit() const { return m_pSeiten; }
    QLineEdit* BilderEdit() const { return m_pBilder; }
    QComboBox* WwwBox() const { return m_pWww; }
    QComboBox* CodierungBox() const { return m_pCodierung; }
    QRadioButton* AlleKnopf() const { return m_pAlle; }
    QRadioButton* MarkierteKnopf() const { return m_pMarkierte; }
    QPushButton* ErzeugenKnopf() const { return m_pErzeugen; }
    QPushButton* AnzeigenKnopf() const { return m_pAnzeigen; }
    QPushButton* LadenKnopf() const { return m_pLaden; }
    QPushButton* SpeichernKnopf() const { return m_pSpeichern; }
    QLabel* HinweisText() const { return m_pHinweis; }
    QLabel* ZaehlerText() const { return m_pZaehler; }

protected:
    void OnInitDialog() override;

private:
    void WwwLaden();
    bool OrdnerWaehlen(QLineEdit* pEdit, int nTitel);

    CHtmlExport& m_blatt;
    QLineEdit* m_pSeiten = nullptr;
    QLineEdit* m_pBilder = nullptr;
    QComboBox* m_pWww = nullptr;
    QRadioButton* m_pAlle = nullptr;
    QRadioButton* m_pMarkierte = nullptr;
    QComboBox* m_pCodierung = nullptr;
    QPushButton* m_pErzeugen = nullptr;
    QProgressBar* m_pFortschritt = nullptr;
    QLabel* m_pZaehler = nullptr;
    QPushButton* m_pAnzeigen = nullptr;
    QLabel* m_pHinweis = nullptr;
    QPushButton* m_pLaden = nullptr;
    QPushButton* m_pSpeichern = nullptr;
};

/// True when deleting the files of `strOrdner` must be refused ("Ja" to the old files): the
/// folder (or one it lies in) holds a picture database, or it is the home folder or the root.
/// Keeping the files and writing over them ("Nein") stays possible.
bool HtmlOrdnerGeschuetzt(const QString& strOrdner);
/// True when an export must not write into `strZiel`: a database's folder or one inside it, the
/// home folder, the root. A folder that does not exist yet is judged by the nearest one above it
/// that does, where only a database counts (a new folder below the home folder is the user's own).
bool ExportZielGeschuetzt(const QString& strZiel);
/// True for a picture database's file name ("Korvinax.db" with SQLite's files beside it,
/// "Korvinax.mdb", "Korvinax.info"), in any letter case: such a file is never deleted.
bool HtmlDatenbankDatei(const QString& strName);
