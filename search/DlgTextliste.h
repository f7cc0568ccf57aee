#pragma once
// CDlgTextliste (dialog 215 "Wortliste"): the word list of command 32867. The user chooses the
// text fields ([Textliste] Bemerkung, Beschreibung, Dateiname, Herkunft, Such1, Such2, KeyWort,
// the keyword field only while a keyword tree exists), the minimum word length (MinLen, 1 to 99)
// and, not stored, bounds of the picture date and pixel count. The search hands it every record
// of the scope; it keeps the words (WortListe::AddWords) and ShowResult opens them in a new
// word-list window (CDlgGrid), sorted by word. The shown list is not changed (scope 4's filter
// only drops the unmarked pictures).
//
// GUI thread only; the object lives for one search, the window it opens lives on.

#include "core/db/BasisSearch.h"
#include "search/SearchDialogBase.h"
#include "search/WortListe.h"
#include "ui/anschluss/SuchDialogAnschluss.h"

#include <QtCore/QPointer>
#include <vector>

class CDlgGrid;
class QCheckBox;
class QLineEdit;

class CDlgTextliste : public SearchDialogBase, public CBasisSearch, public ISuchDialog
{
    Q_OBJECT

public:
    explicit CDlgTextliste(const SuchDienste& dienste, QWidget* pParent = nullptr);
    ~CDlgTextliste() override;

    // ---- ISuchDialog ----
    bool DoModal() override;
    CBasisSearch& GetSearch() override { return *this; }
    /// Opens the word-list window with the words found, as a child of the main window (the
    /// dialog's parent).
    void ShowResult() override;

    // ---- CBasisSearch ----
    bool AddRecordIfMatch(CBild* pBild) override;
    bool MatchPicture(const CBild& bild) override;
    bool NeedsAdditionalData() const override { return false; }

    /// The words so far.
    const std::vector<WORT_EINTRAG>& Eintraege() const { return m_eintraege; }
    const WortListe::AUSWAHL& Auswahl() const { return m_auswahl; }
    /// The window ShowResult opened last (it deletes itself; null once closed).
    CDlgGrid* Fenster() const;

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void AddWords(const CBild& bild);

    WortListe::AUSWAHL m_auswahl;
    std::vector<WORT_EINTRAG> m_eintraege;
    QCheckBox* m_pFeld[7] = {};
    QLineEdit* m_pMinLaenge = nullptr;
    QLineEdit* m_pDatum[2] = {};
    QLineEdit* m_pPixel[2] = {};
    QPointer<CDlgGrid> m_pFenster;
};
