#pragma once
// The program's implementation of CRueckmeldung (core/diag/Rueckmeldung.h): how the core,
// the widget kit and the features reach the user. The application makes one for the whole
// run and installs it as UiServices::feedback.
//
// - Message boxes: kinds 1, 2, 4 show one "OK" button with the error, exclamation or
//   information icon; kind 5 asks "Ja" / "Nein", kind 6 "Ja" / "Nein" / "Abbrechen", with
//   "Ja" as the default button as users know it, or "Nein" when the caller adds
//   ART_VORGABE_NEIN because its "Ja" destroys data. The caption is string 131, the owner
//   the active window (else the main window). Kind 3 shows no box: the text goes to pane 0
//   of the status bar. Any other kind shows nothing and answers 0. The box itself is a
//   seam (BoxSeam): the program shows a QMessageBox, tests answer with a fake.
// - System errors (ShowSystemFehler) show the system's text for the errno value as kind 1.
// - Status text, count pane and progress go to the status bar (IStatusAnzeige), which the
//   main frame hands in once it exists; without one they go nowhere. The start of a bar and
//   each progress position also serve the running pump as a poll does, so loops that poll
//   no Esc are painted.
// - The Esc polls look at the key presses that KeyMessageQueue recorded for one window while
//   a long operation runs: IsAbbruchFenster takes one, IsAbbruchPeek and IsEscOderLeertaste
//   leave it waiting, RemoveKeyMessages drops them all. A poll first serves pending events
//   through the pump of the running operation (SetPumpe, else the pump that runs now:
//   LongOperationPump::running), whose filter keeps user input
//   away and holds back closes, so nothing a poll serves can free the document under the
//   loop; a held-back close counts as an abort. No poll ever clears a flag: the operation
//   calls ResetAbbruch before its loop, the slide show ResetLeertaste.
// - The error list: FehlerListeLeeren / AddFehlerZeile fill it, ZeigeFehlerListe shows it
//   (CDlgAnzeige through a seam) and empties it.
//
// GUI thread only. The object does not own the main window, the pump or the status bar; it
// holds the windows weakly, the pump and the status bar must be taken back (set to null)
// before they die.

#include "core/diag/Rueckmeldung.h"
#include "shell/services/KeyMessageQueue.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>
#include <functional>

class IStatusAnzeige;
class LongOperationPump;
class QWidget;

class CKorvinaxRueckmeldung : public CRueckmeldung
{
public:
    enum class Symbol { Fehler, Ausrufezeichen, Information, Frage };

    /// One message box as it is to be shown.
    struct BoxAnfrage
    {
        QWidget* owner = nullptr;
        QString caption;
        QString text;
        Symbol symbol = Symbol::Information;
        /// Results of the buttons, left to right (IDOK, IDYES, IDNO, IDCANCEL).
        QList<int> buttons;
        /// The result of the default button (Enter).
        int defaultButton = IDOK;
        /// The result when the box is closed without a button (Esc, close box).
        int escapeResult = IDOK;
    };
    /// Shows a box and returns the result of the button that ended it.
    using BoxSeam = std::function<int(const BoxAnfrage&)>;
    /// Shows the error list (`zeilen`) captioned `titel` (empty = the dialog's own caption).
    using FehlerListeSeam
        = std::function<void(const QStringList& zeilen, const QString& titel, QWidget* owner)>;

    /// The boxes are QMessageBoxes and the error list a CDlgAnzeige, unless tests replace them.
    CKorvinaxRueckmeldung();
    ~CKorvinaxRueckmeldung() override;

    void SetBoxSeam(BoxSeam seam) { m_boxSeam = std::move(seam); }
    void SetFehlerListeSeam(FehlerListeSeam seam) { m_fehlerListeSeam = std::move(seam); }
    /// The main window: owner of boxes when no window is active, window of IsAbbruch.
    void SetHauptfenster(QWidget* window) { m_pHauptfenster = window; }
    /// The status bar (null: none).
    void SetStatusAnzeige(IStatusAnzeige* anzeige) { m_pStatus = anzeige; }
    /// The pump the polls serve events through (null: the one that runs now, if any).
    void SetPumpe(LongOperationPump* pumpe) { m_pPumpe = pumpe; }

    /// The box a kind stands for: null-free request with caption, icon and buttons, or no
    /// buttons at all for kind 3 and unknown kinds. Pure; the seam shows it.
    static BoxAnfrage MakeBoxAnfrage(int art, const QString& text, QWidget* owner);
    /// The seam the program uses: a modal QMessageBox with German button texts.
    static int ZeigeQMessageBox(const BoxAnfrage& anfrage);
    /// The system's text for an errno value.
    static QString SystemFehlerText(int errnoValue);

    // ---- Esc polls ------------------------------------------------------------------------

    /// For loops on the main thread: takes one waiting press of the main window (an Esc sets
    /// the abort flag); a close held back by the pump sets it as well. Returns the flag.
    bool IsAbbruch() override;
    void ResetAbbruch() override { m_bAbbruch = false; }
    /// Takes one waiting press of `window`; an Esc sets the abort flag. Returns the flag.
    bool IsAbbruchFenster(QWidget* window);
    /// As IsAbbruchFenster, but the press stays waiting.
    bool IsAbbruchPeek(QWidget* window);
    /// Looks at one waiting press of `window` and leaves it: Esc sets the abort flag, Space
    /// the space flag; copies both flags to the non-null out-parameters; true when either
    /// flag is set.
    bool IsEscOderLeertaste(QWidget* window, bool* esc, bool* space);
    /// Drops every waiting press of `window` (null: the main window). Returns 0.
    int RemoveKeyMessages(QWidget* window = nullptr);
    void ResetLeertaste() { m_bLeertaste = false; }
    bool abbruch() const { return m_bAbbruch; }
    bool leertaste() const { return m_bLeertaste; }

    // ---- status bar -------------------------------------------------------------------------

    void SetStatusText(const QString& text) override;
    void ShowFoundCount(qsizetype count) override;
    void FortschrittStart(int range, const QString& label) override;
    void FortschrittPos(int pos) override;
    void FortschrittEnde() override;

    // ---- error list ---------------------------------------------------------------------------

    void FehlerListeLeeren() override { m_FehlerListe.clear(); }
    void AddFehlerZeile(const QString& zeile) override { m_FehlerListe.append(zeile); }
    void ZeigeFehlerListe(const QString& titel = QString()) override;
    const QStringList& FehlerListe() const { return m_FehlerListe; }

protected:
    int showMessageBox(int art, const QString& text) override;

private:
    QWidget* owner() const;
    void serve();
    void look(QWidget* window, bool take);

    BoxSeam m_boxSeam;
    FehlerListeSeam m_fehlerListeSeam;
    QPointer<QWidget> m_pHauptfenster;
    IStatusAnzeige* m_pStatus = nullptr;
    LongOperationPump* m_pPumpe = nullptr;
    KeyMessageQueue m_keys;
    QStringList m_FehlerListe;
    bool m_bAbbruch = false;
    bool m_bLeertaste = false;
};
