#pragma once
// What the core tells the user, and what it asks, goes through one small interface
// that the shell implements over the application and the main frame: the program's
// message box with its six kinds, the status-bar text and count pane, the progress bar
// inside the status bar, the Esc poll of long operations and the application's error
// list that they fill. The core never opens a window itself. Tests install a fake.
//
// Every member has a harmless default, so code that runs before the shell installed
// its implementation (or in tests that do not care) shows nothing and is never
// aborted; a question then answers "cancel" (yes/no: "no").
//
// The object is installed as UiServices::feedback (core/services/CoreServices.h).
// Message boxes are the one thing the dispatcher may hold back (MessageHold): their
// public entries (ProgMessageBox, ShowSystemFehler) are not virtual and decide whether
// the box is held or reaches the implementation's showMessageBox / showSystemError.
// Every other member is called on the installed object directly, so a member added
// here later reaches it also while boxes are held.
//
// Main thread only.

#include "resources/PrintfFormat.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <utility>

class CRueckmeldung
{
public:
    /// Kinds of the program's message box.
    enum Art {
        ART_FEHLER = 1, ///< error icon, OK
        ART_AUSRUFEZEICHEN = 2, ///< exclamation icon, OK
        ART_STATUSZEILE = 3, ///< no box: the text goes to the status bar
        ART_INFORMATION = 4, ///< information icon, OK
        ART_JA_NEIN = 5, ///< question, Yes and No
        ART_JA_NEIN_ABBRECHEN = 6, ///< question, Yes, No and Cancel
        /// Added to ART_JA_NEIN or ART_JA_NEIN_ABBRECHEN: "Nein" is the default button
        /// instead of "Ja", for the questions whose "Ja" destroys data, so that a hasty
        /// Enter keeps the data. Ignored with the other kinds.
        ART_VORGABE_NEIN = 0x100,
    };
    /// Results, with the numbers the program always used.
    enum Ergebnis { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

    virtual ~CRueckmeldung() = default;

    /// Shows `text` as a message box of kind `art` (showMessageBox). Returns IDOK for the
    /// boxes with one button, IDYES / IDNO / IDCANCEL for the questions, 0 for kind 3 and
    /// unknown kinds. While a MessageHold is active the box is held instead and the
    /// cautious default answer comes back (IDOK, IDNO, IDCANCEL, 0).
    int ProgMessageBox(int art, const QString& text);

    /// The Esc poll of long operations; true once the user asked to abort.
    virtual bool IsAbbruch() { return false; }
    /// Forgets an earlier Esc before a run that polls again.
    virtual void ResetAbbruch() { }

    /// Text of the status bar's first pane.
    virtual void SetStatusText(const QString&) { }
    /// The picture-count pane.
    virtual void ShowFoundCount(qsizetype) { }

    /// The progress bar inside the status bar: start with a range and a label, move, remove.
    virtual void FortschrittStart(int, const QString&) { }
    virtual void FortschrittPos(int) { }
    virtual void FortschrittEnde() { }

    // The application's error list: a long operation empties it before it starts,
    // appends one line per problem it meets and shows it at its end when it holds lines.
    // The defaults keep nothing and show nothing.

    /// Empties the error list.
    virtual void FehlerListeLeeren() { }
    /// Appends one line to the error list.
    virtual void AddFehlerZeile(const QString&) { }
    /// When the error list holds lines: shows them in the error-list dialog (no repair
    /// button), captioned `titel` (empty = the dialog's own caption), then empties the
    /// list. Nothing happens for an empty list.
    virtual void ZeigeFehlerListe(const QString& titel = QString()) { Q_UNUSED(titel); }

    /// The system's error box for an errno value (showSystemError). While a MessageHold
    /// is active it is held as an error box with the system's text.
    void ShowSystemFehler(int errnoValue);

    // Shorthands over ProgMessageBox.
    void ShowFehler(const QString& text) { ProgMessageBox(ART_FEHLER, text); }
    enum Antwort { Ja, Nein, Abbrechen };
    Antwort FrageJaNeinAbbrechen(const QString& text);

    /// The answer a box of kind `art` gets when nobody is asked (see ProgMessageBox).
    static int defaultAnswer(int art);

protected:
    /// Shows the box; the default answers as defaultAnswer.
    virtual int showMessageBox(int art, const QString& text);
    /// Shows the system's error box; the default shows the system's text for `errnoValue`
    /// as an error box (showMessageBox).
    virtual void showSystemError(int errnoValue);
};

/// Holds back the message boxes of an operation that may be repeated (opening a database
/// that another program has locked), so that the user sees only what the last attempt
/// said. While a hold lives, every ProgMessageBox and ShowSystemFehler is kept in the
/// innermost hold, in order, and answered with CRueckmeldung::defaultAnswer; progress,
/// Esc, status texts, the error list and whatever else the installed object offers reach
/// it as always. Holds nest (the innermost dies first); what a hold keeps is dropped when
/// it dies unreleased. Main thread only.
class MessageHold
{
public:
    MessageHold();
    ~MessageHold();
    MessageHold(const MessageHold&) = delete;
    MessageHold& operator=(const MessageHold&) = delete;

    /// Stops holding and passes on what was held, in order: to the installed object, or
    /// to the hold around this one when there is one. Later boxes are no longer held by
    /// this hold.
    void release();

    /// True while any hold lives and has not been released.
    static bool isHolding();

    /// The texts of the boxes this hold keeps so far, in order (for a caller that turns
    /// them into lines of the error list before the hold dies).
    QStringList heldTexts() const;

private:
    friend class CRueckmeldung;
    void unlink();

    MessageHold* m_outer;
    bool m_linked = true;
    QList<std::pair<int, QString>> m_held;
};

/// The installed implementation (UiServices::feedback), or the silent defaults.
CRueckmeldung& Rueckmeldung();

/// The program's message box with a text from the string table used as a printf
/// format (string 0 gives an empty text).
int ProgMessageBox(int art, int stringId, std::initializer_list<FormatArg> args = {});
