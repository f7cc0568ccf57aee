#pragma once
// CDlgRechtschreibpruefung: the modeless spelling check "Rechtschreibprüfung" (dialog 344) beside
// the grid. It checks the ticked texts (Beschreibung, Herkunft, Suchbegriff 1 and 2, Bemerkung) of
// the shown pictures one after the other with hunspell's German dictionary, stops at the first
// picture with a wrong field, names the fields in red and selects the picture and brings it into
// view; a run without error ends in green. Esc ends a run; the selection is then cleared.
//
// Words. A text is split into runs of ASCII letters and digits and the letters ÄÖÜßäöü; every
// other character separates words, and a word with a digit is not checked. A text is correct when
// every word that is not in the user's word list is known to hunspell. Expanded, the window also
// checks single words with hunspell's suggestions, adds words to the user's list, and walks the
// words found wrong in the last run.
//
// The user word list is the program's own plain file (one word per line, stored-text codec), never
// a hunspell dictionary: loaded before every run and single-word check, saved when another list is
// loaded and when the window closes, by replacing the file in one step. A list that could not be
// read completely is not saved back (the user is told), so a read error never shortens the file.
//
// hunspell: one dictionary object per window, made when the window opens from "de_DE.aff" and
// "de_DE.dic" in the system's hunspell folder (m_strHunspellOrdner; tests point it elsewhere) and
// freed when it closes. Without them message 130 names the missing files and no window opens.
//
// Settings [Rechtschreibpruefung]: read at opening, written at every run and single-word check.
// Ownership: CSucheBefehle keeps the object for the main window's life; command 32935 makes the
// window, "Abbrechen" or Esc destroys it. GUI thread only.

#include "search/SucheAnschluss.h"
#include "ui/frame/ModelessMain.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>
#include <memory>
#include <set>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class CRechtschreibWoerterbuch;

class CDlgRechtschreibpruefung : public CModelessMain
{
    Q_OBJECT

public:
    /// Result colours of the result edit and the single word's hint.
    static constexpr int FEHLER_R = 200;
    static constexpr int OK_G = 128;

    explicit CDlgRechtschreibpruefung(const SuchDienste& dienste, QObject* owner = nullptr);
    ~CDlgRechtschreibpruefung() override;

    /// Shows the window over `pParent` (one under another parent is made anew). Without the
    /// dictionary files message 130 names them and no window opens.
    void ShowModeless(QWidget* pParent);
    bool IstOffen() const { return GetWindow() != nullptr; }

    /// The words of `strText` that are checked, in order (see the overview).
    static QStringList ZerlegeInWoerter(const QString& strText);

    /// True when every word of `strText` outside the user's list is known to the dictionary;
    /// the others become candidates of "Fehlerhafte Wörter anzeigen". Needs the window.
    bool PruefeText(const QString& strText);
    /// True when `strWort` is known; otherwise `vorschlaege` gets the dictionary's suggestions.
    bool PruefeWort(const QString& strWort, QStringList& vorschlaege);

    /// Loads the list of the path field (saving a list of another file first). False only when
    /// no path is given; a missing file is an empty list.
    bool LoadWoerterbuch();
    /// Saves the loaded list to its file (nothing when none is loaded or it was not read whole).
    bool SaveWoerterbuch();

    /// "Prüfung beginnen" (from the first picture) and "Prüfung fortsetzen" (after the selected).
    void Pruefen(bool bFortsetzen);
    /// "Wort überprüfen", "Wort nicht mehr prüfen, in Wörterbuch eintragen", "Fehlerhafte Wörter
    /// anzeigen", "..." and the toggle "Erweitern" / "Reduzieren".
    void OnWortPruefen();
    void OnEintragen();
    void OnFehlerhafteWoerter();
    void OnDurchsuchen();
    void OnGroesse();

    /// The folder and name of the hunspell dictionary (".aff" and ".dic").
    QString m_strHunspellOrdner = QStringLiteral("/usr/share/hunspell");
    QString m_strHunspellName = QStringLiteral("de_DE");

    /// The window's values (filled from the controls by UpdateData).
    std::array<bool, 5> m_bFeld { true, true, true, true, true };
    QString m_strWort;
    QString m_strWoerterbuch;
    /// 0 neutral, 1 an error was found or the run was ended, 2 no error found.
    int m_nErgebnis = 0;
    /// The single word is wrong (its hint in red).
    bool m_bWortFalsch = false;
    bool m_bErweitert = false;
    /// The user's word list and the file it came from (empty: none loaded).
    QSet<QString> m_woerterbuch;
    QString m_strGeladen;
    /// False when the loaded list could not be read whole.
    bool m_bVollstaendig = true;
    /// The words the last run found wrong, in order, and the last one shown (the walk goes on
    /// after it; at its end it starts again at the first).
    std::set<QString> m_kandidaten;
    QString m_strLetzterKandidat;
    bool m_bKandidatenEnde = true;

protected:
    bool OnInitDialog() override;
    void OnCreateControls(QWidget& inhalt) override;
    bool UpdateData(bool bSaveAndValidate = true) override;
    void OnDestroy() override;

private:
    void LeseEinstellungen();
    void SchreibeEinstellungen() const;
    void SetLayout();
    void Farben();
    qsizetype ErstesMarkiertes() const;

    SuchDienste m_dienste;
    std::unique_ptr<CRechtschreibWoerterbuch> m_pHunspell;

    std::array<QPointer<QCheckBox>, 5> m_pFeld;
    QPointer<QLineEdit> m_pWoerterbuchPfad;
    QPointer<QLabel> m_pFortschritt;
    QPointer<QLineEdit> m_pErgebnis;
    QPointer<QLineEdit> m_pWort;
    QPointer<QLabel> m_pHinweis;
    QPointer<QPlainTextEdit> m_pAlternativen;
    QPointer<QPushButton> m_pGroesse;
    QPointer<QPushButton> m_pAbbrechen;
    QPointer<QWidget> m_pErweitert;
    std::array<QPointer<QWidget>, 4> m_pWortTeile;
};
