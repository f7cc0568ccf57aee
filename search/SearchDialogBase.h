#pragma once
// SearchDialogBase: the widget base every search dialog shares. Each dialog derives from it
// and from the core's search object (CBasisSearch, or a search built on it), and hands this
// base its search object, so the base sets the scope and the list of chosen databases the
// database walk reads after the dialog closed.
//
// What it owns: the group "In welchen Datenbanken / Bildern soll gesucht werden ?" with the
// scope radios 2580 to 2583, button 1427 "Auswahl der Datenbanken ..." and the read-only name
// of the open database (1600); the check at OK that a search over several databases has
// databases to search (message 298); the tool tips of the shared controls.
//
// Every opening starts at scope 1 (the scope is never stored). Radios 2582 and 2583 show the
// number of shown and of selected pictures and are disabled at 0. Button 1427 is enabled only
// for scope 2 and only while the database chooser is attached (SuchDienste::datenbankAuswahl).
//
// The derived dialog builds its controls in its constructor and places bereichGruppe() in
// its layout; its OnInitDialog calls this one first; its OnOK calls CheckDatenbankAuswahl at
// its step and ends with SearchDialogBase::OnOK. OK (control 1) runs OnOK.
//
// GUI thread only; the object lives for one search.

#include "search/SucheAnschluss.h"

#include <QtWidgets/QDialog>

class CBasisSearch;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class SearchDialogBase : public QDialog
{
    Q_OBJECT

public:
    /// At most this many characters of a tool tip are shown.
    static constexpr int kMaxTipLaenge = 79;

    /// A dialog of template `nTemplate` whose scope and database list are those of `suche`
    /// (the derived object itself; not used before OnInitDialog).
    SearchDialogBase(int nTemplate, CBasisSearch& suche, SuchDienste dienste, QWidget* pParent);
    ~SearchDialogBase() override;

    int Template() const { return m_nTemplate; }

    /// Runs OnInitDialog, then the dialog modally; true when it ended with OK.
    bool ausfuehren();

    /// Scope 2 (or 5) without any database carrying the mark: message 298 and false.
    bool CheckDatenbankAuswahl();

    /// The tool tip of control `nID`: the shared controls' texts (1127, 1, 1600, 1427);
    /// empty for others. Derived dialogs add their own.
    virtual QString GetToolTipText(int nID) const;

    QGroupBox* bereichGruppe() const { return m_pBereich; }

    // The picture searches' workers (the ordered pipeline's walk, ui/work/OrderedPipeline.h).
    /// The pipeline's workers for a request: `nArbeiter` itself when above 0, none (jobs run
    /// on the GUI thread) for 0, and for -1 one per core, none on a machine with one core.
    static int arbeiterThreads(int nArbeiter);
    /// Pictures in flight at most for `threads` workers: two per worker.
    static int arbeiterUnterwegs(int threads);
    /// Asked while a search waits for its workers: false once the user pressed Esc or closed
    /// the main window (the running pump saw it) or the search's Esc poll says to stop.
    static bool arbeitWeiter();

protected:
    /// Fills the counts and the name, checks radio 2580 (scope 1), runs the radio handler and
    /// gives every numbered control its tool tip.
    virtual void OnInitDialog();
    /// For scope 2 (or 5) the database list becomes the keys of the marked databases; then
    /// the dialog closes with OK.
    virtual void OnOK();

    const SuchDienste& dienste() const { return m_dienste; }
    CBasisSearch& suche() const { return m_suche; }

    // The main window (SuchDienste::hauptfenster) while the walk runs: its title and whether
    // it is minimised, for the searches' own hooks. Without a main window: empty, nothing, no.
    QString hauptfensterTitel() const;
    void setzeHauptfensterTitel(const QString& strTitel) const;
    bool hauptfensterMinimiert() const;
    /// The main window, or null.
    QWidget* hauptfenster() const;

    void accept() override;

private:
    void OnBereich();
    void OnDatenbankAuswahl();

    int m_nTemplate;
    CBasisSearch& m_suche;
    SuchDienste m_dienste;
    QGroupBox* m_pBereich = nullptr;
    QRadioButton* m_pBereichKnopf[4] = {};
    /// The radios' texts as made: 2582 and 2583 hold the count's "%d".
    QString m_strBereichText[4];
    QPushButton* m_pAuswahl = nullptr;
    QLineEdit* m_pName = nullptr;
};
