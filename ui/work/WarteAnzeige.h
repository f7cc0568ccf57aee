#pragma once
// Shows the waiting window (CWaitFenster) for a long load and ends it, guarded by one state:
// not started, shown, ended. The window is shown at most once in the life of this object
// (the owner keeps one for the whole run); an end before the start is remembered, so a later
// start shows nothing. Everything on the GUI thread: no thread and no message queue is
// involved, so an end can never be lost.

#include <QtCore/QPointer>

class CWaitFenster;
class QWidget;

class WarteAnzeige
{
public:
    enum class Zustand { NichtGestartet, Gezeigt, Beendet };

    /// `hauptfenster` owns the window and is what it is centred on (may be null).
    explicit WarteAnzeige(QWidget* hauptfenster);
    ~WarteAnzeige();
    WarteAnzeige(const WarteAnzeige&) = delete;
    WarteAnzeige& operator=(const WarteAnzeige&) = delete;

    /// Shows the window, centred on the main window, or on the screen while the main window
    /// is hidden or minimised. Only from "not started"; false otherwise.
    bool start();
    /// Closes the window if it is shown; from then on nothing is shown. Any state.
    void ende();

    Zustand zustand() const { return m_zustand; }
    /// The shown window; null before the start and after the end.
    CWaitFenster* fenster() const { return m_fenster; }

private:
    QPointer<QWidget> m_hauptfenster;
    QPointer<CWaitFenster> m_fenster;
    Zustand m_zustand = Zustand::NichtGestartet;
};
