/*
 * Turns the session manager's save request and the termination signals into calls of one function
 * on the GUI thread. The constructor builds socket pair and notifier before it installs the
 * handlers, so a signal finds its way to lies from the start; the destructor takes them down in
 * the opposite order.
 */
#include "shell/start/SitzungsEnde.h"

#include "core/diag/Debug.h"

#include <QtCore/QSocketNotifier>
#include <QtGui/QGuiApplication>
#include <QtGui/QSessionManager>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The pair's ends: [0] is written by the handler, [1] read on the GUI thread. -1: none.
int s_fd[2] = { -1, -1 };

extern "C" void signalAnPaar(int nSignal)
{
    // Only async-signal-safe calls; errno belongs to the interrupted code.
    const int nErrno = errno;
    // One byte is enough: SIGTERM is 15 and SIGHUP is 1.
    const unsigned char c = static_cast<unsigned char>(nSignal);
    if (s_fd[0] >= 0) {
        const ssize_t n = ::write(s_fd[0], &c, 1);
        (void)n; // a full pair already holds a wake-up
    }
    errno = nErrno;
}

} // namespace

SitzungsEnde::SitzungsEnde(std::function<void(int nSignal)> beenden, QObject* pParent)
    : QObject(pParent)
    , m_beenden(std::move(beenden))
{
    if (QGuiApplication* pApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(pApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            DEBUG_MELDUNG("Sitzungsende: Die Sitzung endet, das Programm schließt");
            m_beenden(0);
        });

    Q_ASSERT(s_fd[0] < 0);
    // Non-blocking matters at both ends: the handler must not hang on a full pair, and the loop in
    // lies ends once the pair is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, s_fd) != 0) {
        DEBUG_MELDUNG(
            "Sitzungsende: kein Socketpaar (%s), Signale beenden das Programm sofort", std::strerror(errno));
        // The destructor takes -1 to mean that no handlers were installed. The save request stays
        // connected.
        s_fd[0] = s_fd[1] = -1;
        return;
    }
    m_pNotifier = std::make_unique<QSocketNotifier>(s_fd[1], QSocketNotifier::Read);
    connect(m_pNotifier.get(), &QSocketNotifier::activated, this, &SitzungsEnde::lies);

    struct sigaction neu = {};
    neu.sa_handler = signalAnPaar;
    sigemptyset(&neu.sa_mask);
    // Interrupted system calls resume: the rest of the program need not expect EINTR.
    neu.sa_flags = SA_RESTART;
    bool bOk = true;
    // The call stands left of &&, so a failure for one signal does not skip the next.
    for (std::size_t i = 0; i < std::size(kSignale); ++i)
        bOk = ::sigaction(kSignale[i], &neu, &m_alt[i]) == 0 && bOk;
    m_bAktiv = bOk;
}

SitzungsEnde::~SitzungsEnde()
{
    if (s_fd[0] < 0)
        return;
    // The old handlers return first; otherwise a signal could write to a closed descriptor.
    for (std::size_t i = 0; i < std::size(kSignale); ++i)
        ::sigaction(kSignale[i], &m_alt[i], nullptr);
    m_pNotifier.reset();
    const int fdSchreiben = s_fd[0];
    const int fdLesen = s_fd[1];
    s_fd[0] = s_fd[1] = -1;
    ::close(fdSchreiben);
    ::close(fdLesen);
}

void SitzungsEnde::lies()
{
    unsigned char puffer[16];
    ssize_t n = 0;
    while ((n = ::read(s_fd[1], puffer, sizeof puffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            DEBUG_MELDUNG("Sitzungsende: Signal %d, das Programm schließt", int(puffer[i]));
            m_beenden(int(puffer[i]));
        }
    }
}
