#pragma once
// CDlgSearch (dialog 134 "Bilder suchen"): the text search of command 32776. The user asks
// for texts (Beschreibung, Herkunft, Suchbegriff 1 and 2, Bemerkung, Dateiname), a date range
// or a day and month window (the options dialog, CDlgSearchOption), a pixel-count range, the
// formats and the Kurzfassung mark, joined with UND or ODER and optionally inverted, and for
// the sort key of the result. What a match is, where found pictures go and how the result is
// sorted is the core's TextSuche; this dialog moves its criteria to and from the controls,
// checks them at OK (messages 292, 677, 678, 298), stores them and prepares the search.
//
// Every opening reads the stored criteria; the Schlüsselwort text and the windows start
// empty and off. The keyword row (label 1483, field 1067, button 2627) shows while the keyword
// tree file exists; "S" fills the field from the keyword chooser in search mode ("+" or ";"). Button 2759
// starts the desktop's calculator (Rechner) and is disabled when none is installed.
//
// The frame drives it as an ISuchDialog (its maker is attached by CSucheBefehle). GUI thread
// only; the object lives for one search.

#include "core/search/TextSuche.h"
#include "search/SearchDialogBase.h"
#include "ui/anschluss/SuchDialogAnschluss.h"

class CMyStaticTitel;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDlgSearch : public SearchDialogBase, public TextSuche, public ISuchDialog
{
    Q_OBJECT

public:
    /// The dialog over the shown list of `dienste` (which must be set).
    explicit CDlgSearch(const SuchDienste& dienste, QWidget* pParent = nullptr);
    ~CDlgSearch() override;

    // ---- ISuchDialog ----
    bool DoModal() override;
    CBasisSearch& GetSearch() override { return *this; }
    void ShowResult() override { TextSuche::ShowResult(); }

    QString GetToolTipText(int nID) const override;

    // ---- the main window's title while the walk runs (SuchDienste::hauptfenster) ----
    QString GetHauptfensterTitel() const override { return hauptfensterTitel(); }
    void SetHauptfensterTitel(const QString& strTitel) override { setzeHauptfensterTitel(strTitel); }
    bool IsHauptfensterMinimiert() const override { return hauptfensterMinimiert(); }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    /// The criteria into the controls.
    void datenZeigen();
    /// The controls into the criteria (the dates hold at most ten characters, so nothing
    /// fails here).
    void datenHolen();
    /// The date edits are enabled while neither window is on.
    void fensterAus();

    void OnRuecksetzen();
    void OnKopieren();
    void OnOptionen();
    void OnKalender(QLineEdit* pFeld);
    void OnRechner();
    /// "S": the keyword chooser in search mode over the Schlüsselwort text.
    void OnSchluesselwortAuswahl();

    CMyStaticTitel* m_pTitel = nullptr;
    /// Beschreibung, Herkunft, Such1, Such2, Bemerkung, Dateiname.
    QLineEdit* m_pText[6] = {};
    QLabel* m_pSchluesselwortLabel = nullptr;
    QLineEdit* m_pSchluesselwort = nullptr;
    QPushButton* m_pSchluesselwortWahl = nullptr;
    QLineEdit* m_pDatumVon = nullptr;
    QLineEdit* m_pDatumBis = nullptr;
    QLineEdit* m_pPixelVon = nullptr;
    QLineEdit* m_pPixelBis = nullptr;
    /// The sort radios by key 0 to 10.
    QRadioButton* m_pSort[11] = {};
    QCheckBox* m_pAufsteigend = nullptr;
    QRadioButton* m_pUnd = nullptr;
    QRadioButton* m_pOder = nullptr;
    QCheckBox* m_pUmdrehen = nullptr;
    QCheckBox* m_pHochformat = nullptr;
    QCheckBox* m_pQuerformat = nullptr;
    QCheckBox* m_pQuadratisch = nullptr;
    QCheckBox* m_pKurzfassung = nullptr;
    QPushButton* m_pRechner = nullptr;
    /// The calculator found when the dialog was made; empty: none.
    QString m_strRechner;
};
