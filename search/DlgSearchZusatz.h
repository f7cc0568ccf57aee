#pragma once
// CDlgSearchZusatz (dialog 306 "Bilder suchen (erweiterte Suche)"): the extended search of
// command 32916. The user asks for a picture's additional data: Signatur, Bestellnummer,
// Benutzername and the capture remark (the green fields, which take the search syntax), the
// capture and source date ranges, the five value-list codes, the medium boxes and thesaurus
// terms, joined with UND or ODER and optionally inverted, and for the sort field of the
// result. What a match is, where found pictures go and how the result is sorted is the
// core's ZusatzSuche; this dialog moves its criteria to and from the controls, checks them
// at OK (messages 298, then 629 per date), stores them and prepares the search.
//
// Every opening reads the stored criteria. The value-list combos are filled from
// "KeyWort.ini" with "[*LEER*]" (code 255) added; a combo box left without a selection (a
// list without a code-0 entry) asks nothing. The thesaurus terms are chosen with the
// thesaurus chooser in search use ("Auswahl ..."); field 2701 shows their lines.
//
// Colours by palette: the green fields on RGB(128, 255, 128); with [TVZ] BKCOLOR the dialog
// and its labels on RGB(160, 190, 182), while edits and field 2701 keep their own.
//
// The frame drives it as an ISuchDialog (its maker is attached by CSucheBefehle). GUI thread
// only; the object lives for one search.

#include "core/search/ZusatzSuche.h"
#include "search/SearchDialogBase.h"
#include "ui/anschluss/SuchDialogAnschluss.h"

#include <QtGui/QColor>
#include <functional>
#include <optional>

class CMyEdit;
class CMyStaticTitel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class CDlgSearchZusatz : public SearchDialogBase, public ZusatzSuche, public ISuchDialog
{
    Q_OBJECT

public:
    /// The background of the fields that take the search syntax.
    static constexpr QColor kGruen = QColor(128, 255, 128);
    /// The dialog's background while [TVZ] BKCOLOR is on.
    static constexpr QColor kHintergrund = QColor(160, 190, 182);

    /// What the thesaurus chooser answered: the chosen ids and their lines.
    struct ThesaurusWahl
    {
        QList<qint64> ids;
        QString text;
    };
    /// Opens the thesaurus chooser in search use over `ids`; nothing when it was cancelled.
    using ThesaurusAuswahl
        = std::function<std::optional<ThesaurusWahl>(QWidget* pParent, const QList<qint64>& ids)>;

    /// The dialog over the shown list of `dienste` (which must be set).
    explicit CDlgSearchZusatz(const SuchDienste& dienste, QWidget* pParent = nullptr);
    ~CDlgSearchZusatz() override;

    /// The chooser behind "Auswahl ..."; CDlgThesaurusAuswahl unless replaced.
    ThesaurusAuswahl m_thesaurusAuswahl;

    // ---- ISuchDialog ----
    bool DoModal() override;
    CBasisSearch& GetSearch() override { return *this; }
    void ShowResult() override { ZusatzSuche::ShowResult(); }

    /// The tips of 1278, 1279, 2703 and 2701 (strings 2005 to 2008), else the base's.
    QString GetToolTipText(int nID) const override;

    // ---- the main window's title while the walk runs (SuchDienste::hauptfenster) ----
    QString GetHauptfensterTitel() const override { return hauptfensterTitel(); }
    void SetHauptfensterTitel(const QString& strTitel) override { setzeHauptfensterTitel(strTitel); }
    bool IsHauptfensterMinimiert() const override { return hauptfensterMinimiert(); }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    /// The criteria into the controls (not the combos, which SelectCode sets).
    void datenZeigen();
    /// The controls into the criteria; a combo box without selection gives code 0.
    void datenHolen();
    /// Field 2701: the lines of the chosen ids.
    void thesaurusZeigen();
    /// The colours of the green fields and, with BKCOLOR, of the dialog.
    void farbenSetzen(bool bHintergrund);

    void OnRuecksetzen();
    void OnThesaurusAuswahl();

    CMyStaticTitel* m_pTitel = nullptr;
    /// Signatur, Bestellnummer, Benutzername, Bemerkung (the green fields).
    QLineEdit* m_pText[4] = {};
    /// Capture from and to, source from and to: the order in which OK checks them.
    CMyEdit* m_pDatum[4] = {};
    /// Bildtyp, Aufnahme, Bewertung, Fotograf, Rechte.
    QComboBox* m_pCode[5] = {};
    /// Dia, Foto, Großdia.
    QCheckBox* m_pMedium[3] = {};
    QPlainTextEdit* m_pThesaurus = nullptr;
    QRadioButton* m_pThesUnd = nullptr;
    QRadioButton* m_pThesOder = nullptr;
    QRadioButton* m_pUnd = nullptr;
    QRadioButton* m_pOder = nullptr;
    QCheckBox* m_pUmdrehen = nullptr;
    /// The sort radios 0 to 11.
    QRadioButton* m_pSort[12] = {};
    QCheckBox* m_pAufsteigend = nullptr;
};
