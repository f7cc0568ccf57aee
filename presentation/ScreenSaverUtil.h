#pragma once
// CScreenSaverUtil: the full-screen window's screen-saver guard, after [Allgemein] ScreenSaver,
// over the desktop's screen saver on the session bus.
//
// Mode 0: no screen saver while the window is open. The guard asks once for an inhibition,
// org.freedesktop.ScreenSaver.Inhibit("Korvinax", reason), or where that service is missing
// org.gnome.SessionManager.Inhibit with flag 8 (the session is not marked idle), and gives its
// cookie back (UnInhibit, Uninhibit) at Beenden. The saver is never switched off for the whole
// system: the inhibition belongs to this program's bus connection, so the desktop drops it when
// the program dies, and a crash cannot leave the user's saver off.
//
// Any other mode: the saver ends the window. The guard notes the service's ActiveChanged and
// every second closes the window (as Esc would, through `schliessen`) when the saver was seen
// to start, or else asks GetActive and closes at a true answer.
//
// Without a session bus, or without the services, nothing happens and nothing is reported.
// Calls never start a service and never block: answers arrive later on the GUI thread, and an
// inhibition granted after Beenden is given back as soon as its cookie arrives.
//
// Owned by the window; GUI thread only. Its clock is the window's (DiaTakt.h).

#include "presentation/DiaTakt.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class CScreenSaverDienst;

class CScreenSaverUtil
{
public:
    /// Starts guarding at once: `nModus` is [Allgemein] ScreenSaver, `strGrund` the reason the
    /// desktop may show for an inhibition, `schliessen` closes the window (called at most once,
    /// never after Beenden), `neuerTimer` the clock (empty: QTimers).
    CScreenSaverUtil(int nModus, const QString& strGrund, std::function<void()> schliessen,
        const DiaTimerFabrik& neuerTimer);
    /// Beenden.
    ~CScreenSaverUtil();
    CScreenSaverUtil(const CScreenSaverUtil&) = delete;
    CScreenSaverUtil& operator=(const CScreenSaverUtil&) = delete;

    /// Ends the guard: the inhibition is given back, the watching stops. Again: nothing.
    void Beenden();

    int Modus() const { return m_nModus; }

private:
    struct Zustand;
    /// Checks once a second whether the saver runs (modes other than 0).
    void Pruefen();

    int m_nModus = 0;
    /// Shared with the answers still on their way, which may outlive the guard.
    std::shared_ptr<Zustand> m_z;
    std::unique_ptr<IDiaTimer> m_pTimer;
    std::unique_ptr<CScreenSaverDienst> m_pDienst;
};
