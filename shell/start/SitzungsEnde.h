#pragma once
// SitzungsEnde: the end of the desktop session and the termination signals (SIGTERM, SIGHUP)
// run the program's normal close, as the user's "Beenden" does: the texts typed last are
// stored, the window placement and tool bars written, the recent list saved and the
// communication socket removed. Without it a session end kills the program where it stands.
//
// A signal handler may do almost nothing: it writes the signal's number into one end of a
// socket pair (write is async-signal-safe) and returns. The other end is watched by a
// QSocketNotifier on the GUI thread, which reads the number and calls `beenden` from the
// event loop, where every part of the program may be used. The session manager's request
// to save (QGuiApplication::commitDataRequest) calls the same function: the program then
// ends at the session's end, with nothing lost.
//
// One object for the run, made on the GUI thread after the QApplication; it takes the two
// signals from the moment it is made and gives back the handlers it found when it dies.
// Only one may exist at a time (the handler writes to a process-wide descriptor).

#include <QtCore/QObject>

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

class SitzungsEnde : public QObject
{
public:
    /// `beenden` runs on the GUI thread for each signal and each save request; it gets the
    /// signal's number (0 for the session manager's request). A second signal before the
    /// first was handled calls it again: `beenden` must bear being called twice.
    explicit SitzungsEnde(std::function<void(int nSignal)> beenden, QObject* pParent = nullptr);
    ~SitzungsEnde() override;
    SitzungsEnde(const SitzungsEnde&) = delete;
    SitzungsEnde& operator=(const SitzungsEnde&) = delete;

    /// True when the socket pair and both handlers are in place.
    bool IstAktiv() const { return m_bAktiv; }

    /// The signals that end the program through the normal close.
    static constexpr int kSignale[] = { SIGTERM, SIGHUP };

private:
    void lies();

    std::function<void(int)> m_beenden;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    struct sigaction m_alt[std::size(kSignale)] = {};
    bool m_bAktiv = false;
};
