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
// Main thread only: the installed object is a plain process-wide pointer.

#include "resources/PrintfFormat.h"

#include <QtCore/QString>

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
    };
    /// Results, with the numbers the program always used.
    enum Ergebnis { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

    virtual ~CRueckmeldung() = default;

    /// Shows `text` as a message box of kind `art`. Returns IDOK for the boxes with one
    /// button, IDYES / IDNO / IDCANCEL for the questions, 0 for kind 3 and unknown kinds.
    virtual int ProgMessageBox(int art, const QString& text);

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

    /// The system's error box for an errno value.
    virtual void ShowSystemFehler(int errnoValue);

    // Shorthands over ProgMessageBox.
    void ShowFehler(const QString& text) { ProgMessageBox(ART_FEHLER, text); }
    enum Antwort { Ja, Nein, Abbrechen };
    Antwort FrageJaNeinAbbrechen(const QString& text);
};

/// The installed implementation, or the silent defaults.
CRueckmeldung& Rueckmeldung();
/// Installs `p` (not owned); null returns to the silent defaults. The shell calls it at
/// start-up and with null before its object dies; tests do the same with their fake.
void SetRueckmeldung(CRueckmeldung* p);

/// The program's message box with a text from the string table used as a printf
/// format (string 0 gives an empty text).
int ProgMessageBox(int art, int stringId, std::initializer_list<FormatArg> args = {});
