/*
 * Runs the dialog and turns process signals into ordinary events of its loop. The socket pair and
 * the handlers are set up once per process, while each watched dialog gets its own notifier, which
 * dies with it.
 */
#include "helpers/holvenar/HolvenarApp.h"

#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtNetwork/QNetworkProxyFactory>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPaar[2] = { -1, -1 };

void signalHandler(int nSignal)
{
    const unsigned char c = static_cast<unsigned char>(nSignal);
    // The handler may interrupt code between a failed call and its look at errno, so the value is
    // put back after the write.
    const int nErrno = errno;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPaar[0], &c, 1);
    errno = nErrno;
}

} // namespace

CHolvenarApp::CHolvenarApp() = default;

CHolvenarApp::~CHolvenarApp() = default;

bool CHolvenarApp::BeobachteSignale(CHolvenarDlg& dlg)
{
    if (g_signalPaar[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPaar) != 0)
            return false;
        ::fcntl(g_signalPaar[0], F_SETFL, O_NONBLOCK);
        ::fcntl(g_signalPaar[1], F_SETFL, O_NONBLOCK);
        struct sigaction sa = {};
        sa.sa_handler = signalHandler;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (int nSignal : { SIGTERM, SIGHUP, SIGINT })
            ::sigaction(nSignal, &sa, nullptr);
    }
    auto* pNotifier = new QSocketNotifier(g_signalPaar[1], QSocketNotifier::Read, &dlg);
    QPointer<CHolvenarDlg> pDlg = &dlg;
    QObject::connect(pNotifier, &QSocketNotifier::activated, &dlg, [pDlg] {
        unsigned char puffer[16];
        // The socket is non-blocking, so the loop ends when it is empty instead of hanging the GUI
        // thread. Several waiting signals are thus taken together and close the dialog once.
        while (::read(g_signalPaar[1], puffer, sizeof puffer) > 0) { }
        if (pDlg)
            pDlg->Schliessen();
    });
    return true;
}

int CHolvenarApp::Run()
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    CHolvenarDlg dlg;
    BeobachteSignale(dlg);
    dlg.exec();
    return 0;
}
