#include "platform/ipc/ProzessEnde.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child of this test that ends after `nMs` (negative: runs until killed). Not collected until
// `sammle`, so an ended child stays a zombie as long as the test wants.
struct Kind
{
    pid_t pid = -1;
    explicit Kind(int nMs)
    {
        pid = ::fork();
        if (pid == 0) {
            if (nMs >= 0)
                ::usleep(useconds_t(nMs) * 1000);
            else
                ::pause();
            ::_exit(0);
        }
    }
    ~Kind()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    void sammle()
    {
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

TEST(ProzessEndeTest, TheEndOfAProcessIsHeardWhenItComes)
{
    // No process with that number: ended from the start, for the descriptor and the look alike.
    {
        Kind k(0);
        const pid_t pid = k.pid;
        k.sammle();
        const ProzessEnde ende(pid);
        EXPECT_FALSE(ende.Gueltig());
        EXPECT_TRUE(ende.Beendet());
        EXPECT_FALSE(ProzessEnde::Laeuft(pid));
        EXPECT_TRUE(ProzessEnde(0).Beendet());
    }
    // A zombie: ended, though its number still stands.
    {
        Kind k(0);
        QElapsedTimer uhr;
        uhr.start();
        while (ProzessEnde::Laeuft(k.pid) && uhr.elapsed() < 10000)
            QThread::msleep(10);
        EXPECT_FALSE(ProzessEnde::Laeuft(k.pid));
        EXPECT_EQ(::kill(k.pid, 0), 0) << "the zombie was collected";
        const ProzessEnde ende(k.pid);
        ASSERT_TRUE(ende.Gueltig()) << "pidfd_open is missing";
        EXPECT_TRUE(ende.Beendet());
    }
    // A running process: not ended, and a short wait runs out.
    {
        Kind k(-1);
        const ProzessEnde ende(k.pid);
        ASSERT_TRUE(ende.Gueltig());
        EXPECT_TRUE(ProzessEnde::Laeuft(k.pid));
        EXPECT_FALSE(ende.Beendet());
        EXPECT_FALSE(ende.Warte(100));
        // The descriptor wakes a poll of the caller's own, as the event loop's watcher does.
        ::kill(k.pid, SIGTERM);
        pollfd p { ende.Fd(), POLLIN, 0 };
        EXPECT_EQ(::poll(&p, 1, 10000), 1);
        EXPECT_TRUE(ende.Beendet());
    }
    // One that ends during a long wait: the wait ends with it, not at its limit.
    {
        Kind k(300);
        const ProzessEnde ende(k.pid);
        QElapsedTimer uhr;
        uhr.start();
        EXPECT_TRUE(ende.Warte(60000));
        EXPECT_LT(uhr.elapsed(), 30000);
    }
}

} // namespace
