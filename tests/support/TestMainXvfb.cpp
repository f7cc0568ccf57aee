// Test main for the few widget tests that need a real X server (drags between two programs):
// it starts a private Xvfb, which picks a free display number itself (-displayfd), and runs the
// tests on the xcb platform there; the server ends with the program. Without Xvfb the tests
// run on an X display the environment names, and with neither on the offscreen platform,
// where they skip (XvfbTest::HatXServer). C locale, one application object.

#include "tests/support/TestMainXvfb.h"

#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

/// A private X server for the run; pid 0 when none could be started.
class XvfbServer
{
public:
    XvfbServer()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        // Only the write end goes to the server.
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const std::string fd = std::to_string(fds[1]);
        std::string programm = "Xvfb";
        const char* argv[] = { programm.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24",
            "-nolisten", "tcp", "-noreset", nullptr };
        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", O_WRONLY, 0);
        const int fehler
            = posix_spawnp(&m_pid, "Xvfb", &aktionen, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&aktionen);
        ::close(fds[1]);
        if (fehler != 0) {
            m_pid = 0;
            ::close(fds[0]);
            return;
        }
        // The server writes its display number once it listens.
        std::string nummer;
        pollfd p { fds[0], POLLIN, 0 };
        char c = 0;
        while (::poll(&p, 1, 15000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            nummer += c;
        ::close(fds[0]);
        if (nummer.empty()) {
            Beenden();
            return;
        }
        m_display = ":" + nummer;
    }
    ~XvfbServer() { Beenden(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& Display() const { return m_display; }

private:
    void Beenden()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = 0;
    }

    pid_t m_pid = 0;
    std::string m_display;
};

} // namespace

bool XvfbTest::HatXServer()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

int main(int argc, char** argv)
{
    setenv("LC_ALL", "C", 1);
    ::testing::InitGoogleTest(&argc, argv);
    XvfbServer server;
    if (!server.Display().empty()) {
        setenv("DISPLAY", server.Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else if (const char* display = std::getenv("DISPLAY"); display && *display) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int rc = 0;
    {
        QApplication app(argc, argv);
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
        rc = RUN_ALL_TESTS();
    }
    return rc;
}
