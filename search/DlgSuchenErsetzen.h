#pragma once
// CDlgSuchenErsetzen: the modeless window "Suchen und Ersetzen" (dialog 232) beside the grid. It
// finds the next shown picture whose ticked text fields (Beschreibung, Herkunft, Suchbegriff 1
// and 2, Bemerkung) contain a string, selects it alone and brings it into view; it replaces the
// string in the selected picture or in every shown picture and writes the changed pictures.
// Matching is plain substring search, not the search dialogs' expressions.
//
// Finding (FindeInText). Without "Groß-/Kleinschreibung beachten" the text itself is searched
// with a case folding that keeps every length, so a position found is a position in the text
// (an upper-cased copy is not: "ß" becomes "SS"). With "Nur ganze Wörter suchen" an occurrence
// whose neighbours are word characters (letters and digits of any script, "_") is passed over
// and the search goes on to the next one. Replacing (ErsetzeInText) goes on after the inserted
// replacement, which is never searched again.
//
// Writing. "Ersetzen" writes the one selected picture through CKuvo::UpdateBild (which records
// its undo entry). "Alle ersetzen" writes every changed picture in one transaction whose COMMIT
// is checked (CTexteSchreiber): a picture that could not be written keeps its old texts and
// gets a line in the error list, and the count shown at the end is of the pictures stored.
//
// Settings [SuchenErsetzen]: read at opening, written at every search and after a confirmed
// replacement. The window sends hint 13 at opening (pending edits of the text pane are stored)
// and hint 14 after a replacement changed pictures.
//
// Ownership: CSucheBefehle keeps the object for the main window's life; command 32878 makes the
// window, "Abbrechen" or Esc destroys it. GUI thread only.

#include "search/SucheAnschluss.h"
#include "ui/frame/ModelessMain.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <array>

class CBild;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CDlgSuchenErsetzen : public CModelessMain
{
    Q_OBJECT

public:
    /// `dienste`: the shown list, the database object, the hints and the selection service;
    /// kept by the owner for the object's life.
    explicit CDlgSuchenErsetzen(const SuchDienste& dienste, QObject* owner = nullptr);
    ~CDlgSuchenErsetzen() override;

    /// Shows the window over `pParent`: one under another parent is made anew, an existing one
    /// is shown, a missing one is made.
    void ShowModeless(QWidget* pParent);
    bool IstOffen() const { return GetWindow() != nullptr; }
    /// The idle update: "Ersetzen" only while a picture is selected.
    void Leerlauf();

    /// The first occurrence of `strSuchen` in `strText` at or after `nStart` (see the overview);
    /// -1 when there is none or either string is empty.
    static qsizetype FindeInText(
        const QString& strText, const QString& strSuchen, qsizetype nStart, bool bGrossKlein, bool bWoerter);
    /// Replaces every occurrence in `strText`; true when at least one was replaced.
    static bool ErsetzeInText(QString& strText, const QString& strSuchen, const QString& strErsetzen,
        bool bGrossKlein, bool bWoerter);

    /// Replaces in the ticked fields of `bild` and writes it once when any changed (its undo
    /// entry with it). True when a field changed and the picture was written; a picture whose
    /// write failed keeps its old texts.
    bool ErsetzeInBild(CBild& bild);

    /// "Suchen" (from the first picture) and "Weitersuchen" (after the selected one).
    void Suchen(bool bWeiter);
    /// "Ersetzen" and "Alle ersetzen", each after its question.
    void OnErsetzen();
    void OnAlleErsetzen();

    /// The window's values (filled from the controls by UpdateData).
    QString m_strSuchen;
    QString m_strErsetzen;
    bool m_bGrossKlein = true;
    bool m_bWoerter = false;
    /// Beschreibung, Herkunft, Suchbegriff 1, Suchbegriff 2, Bemerkung.
    std::array<bool, 5> m_bFeld { true, true, true, true, false };

protected:
    bool OnInitDialog() override;
    void OnCreateControls(QWidget& inhalt) override;
    bool UpdateData(bool bSaveAndValidate = true) override;

private:
    void LeseEinstellungen();
    void SchreibeEinstellungen() const;
    /// Index of the first selected picture of the shown list, or -1.
    qsizetype ErstesMarkiertes() const;
    /// Selects picture `i` alone (outside the list: none) and shows it; sends the selection hint.
    void Markiere(qsizetype i);
    void Hinweis(int nHint) const;

    SuchDienste m_dienste;

    // The controls, owned by the window.
    QPointer<QLineEdit> m_pSuchen;
    QPointer<QLineEdit> m_pErsetzen;
    QPointer<QCheckBox> m_pGrossKlein;
    QPointer<QCheckBox> m_pWoerter;
    std::array<QPointer<QCheckBox>, 5> m_pFeld;
    QPointer<QPushButton> m_pErsetzenKnopf;
};
