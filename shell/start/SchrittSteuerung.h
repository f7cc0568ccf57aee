#pragma once
// SchrittSteuerung: works the running program from a file of steps, as a user would at the
// keyboard: it triggers commands, waits for their dialogs, types into fields and presses
// buttons, and writes what the main window shows into a report. It exists for the tests
// that start the real program binary under an X server (tests/shell/start/
// EchtesProgrammTest.cpp) and is off unless the environment variable KORVINAX_SCHRITTE
// names a step file; a normal start never reads that variable's file or does anything else.
//
// The step file has one step per line, its fields separated by tabs; empty lines and lines
// starting with "#" are skipped. A widget is named by its object name ("ctl_1000",
// "bildview"); it is looked for in the active modal dialog first, then in the main window.
//   befehl <id>                 triggers command <id> of the main window (its dialog may stay
//                               open: the following steps run inside it)
//   dialog <object name>        waits until the active modal dialog has that object name
//   text <widget> <text>        focuses the field, selects all and types <text> key by key
//                               (an editable combo box gets <text> as its edit text)
//   knopf <widget>              clicks the button
//   taste <widget> <key>        presses and releases <key> (a QKeySequence name: "Home")
//   lage <x> <y> <w> <h>        moves and sizes the main window as a user dragging it does
//   bild <file>                 saves what the main window shows as a PNG
//   bericht <file>              writes what the main window shows, one "key=value" a line
// No step runs while a long operation runs; a step that waits gives up after 30 seconds.
// Every step done, and a failure, is appended to "<step file>.log" (the last line is
// "ende" or "fehler ..."), so the caller knows when the program has finished the steps.
//
// GUI thread only; one object for the run, owned by the application.

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <functional>
#include <memory>

class CMainFrame;
class QWidget;

class SchrittSteuerung : public QObject
{
public:
    /// The environment variable that names the step file.
    static constexpr char kVariable[] = "KORVINAX_SCHRITTE";

    /// The control of this process: null unless KORVINAX_SCHRITTE names a readable file.
    /// `rahmen` gives the main window at each step (it may not exist yet).
    static std::unique_ptr<SchrittSteuerung> AusUmgebung(std::function<CMainFrame*()> rahmen);

    SchrittSteuerung(const QString& strDatei, std::function<CMainFrame*()> rahmen);

    /// Starts working the steps from the event loop.
    void Starte();

private:
    enum class Ergebnis { Erledigt, Warten, Fehler };

    void tick();
    Ergebnis schritt(const QStringList& felder, QString& strFehler);
    QWidget* widget(const QString& strName) const;
    void protokoll(const QString& strZeile) const;
    static QString bericht(CMainFrame& rahmen);

    QString m_strDatei;
    std::function<CMainFrame*()> m_rahmen;
    QList<QStringList> m_schritte;
    qsizetype m_nSchritt = 0;
    QTimer m_timer;
    QElapsedTimer m_seitSchritt;
};
