// The helper for path questions that may hang: answers come on the GUI thread to an open link
// only, hanging questions hold at most the helper's workers (counted by its queue, not by the
// process's threads), a closed link's questions are skipped, and the end neither waits for a
// stuck worker nor detaches it: the worker is joined once its question returns.

#include "ui/work/PfadAnfrage.h"

#include <QtCore/QThread>
#include <QtTest/QTest>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A path that hangs the way a vanished network mount does: every question on it waits until
// the test lets it go. Shared with the questions, so it outlives what asked.
struct PfadRiegel
{
    std::mutex mutex;
    std::condition_variable cv;
    bool offen = false;
    int gefragt = 0; ///< questions that reached the path
    bool imGuiThread = false; ///< a question ran on the GUI thread

    void fragen(Qt::HANDLE gui)
    {
        std::unique_lock lock(mutex);
        ++gefragt;
        imGuiThread = imGuiThread || QThread::currentThreadId() == gui;
        cv.notify_all();
        cv.wait(lock, [this] { return offen; });
    }
    void loslassen()
    {
        const std::lock_guard lock(mutex);
        offen = true;
        cv.notify_all();
    }
    int anzahl()
    {
        const std::lock_guard lock(mutex);
        return gefragt;
    }
};

} // namespace

TEST(CPfadAnfrage, AnswersComeOnTheGuiThreadToAnOpenLinkOnly)
{
    CPfadAnfrage anfrage(2);
    const Qt::HANDLE gui = QThread::currentThreadId();
    CPfadAnfrage::Kanal kanal;
    CPfadAnfrage::Kanal geschlossen;
    std::vector<std::pair<int, Qt::HANDLE>> antworten;
    auto gefragtVon = std::make_shared<std::vector<Qt::HANDLE>>();
    auto mutex = std::make_shared<std::mutex>();
    for (int i = 0; i < 6; ++i) {
        anfrage.fragen(
            i % 2 ? geschlossen : kanal,
            [i, gefragtVon, mutex] {
                const std::lock_guard lock(*mutex);
                gefragtVon->push_back(QThread::currentThreadId());
                return i * i;
            },
            [&antworten](int n) { antworten.emplace_back(n, QThread::currentThreadId()); });
    }
    geschlossen.schliessen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return anfrage.offeneFragen() == 0; }, 10000));
    QTest::qWait(20);
    std::sort(antworten.begin(), antworten.end());
    ASSERT_EQ(antworten.size(), 3u) << "the closed link gets nothing";
    EXPECT_EQ(antworten[0].first, 0);
    EXPECT_EQ(antworten[1].first, 4);
    EXPECT_EQ(antworten[2].first, 16);
    for (const auto& a : antworten)
        EXPECT_EQ(a.second, gui);
    const std::lock_guard lock(*mutex);
    for (Qt::HANDLE t : *gefragtVon)
        EXPECT_NE(t, gui);
}

// Every worker hangs: further questions wait in the queue, no worker is added, the link closes
// at once, and its questions still waiting are never asked.
TEST(CPfadAnfrage, HangingPathsHoldAtMostTheWorkersAndAClosedLinkGetsNothing)
{
    auto riegel = std::make_shared<PfadRiegel>();
    const Qt::HANDLE gui = QThread::currentThreadId();
    std::shared_ptr<const std::atomic<int>> alive;
    {
        CPfadAnfrage anfrage(2);
        alive = anfrage.workersAlive();
        int antworten = 0;
        {
            CPfadAnfrage::Kanal kanal;
            for (int i = 0; i < 5; ++i)
                anfrage.fragen(
                    kanal,
                    [riegel, gui] {
                        riegel->fragen(gui);
                        return true;
                    },
                    [&antworten](bool) { ++antworten; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return riegel->anzahl() == 2; }, 10000));
            QTest::qWait(30);
            EXPECT_EQ(riegel->anzahl(), 2) << "the others wait for a free worker";
            EXPECT_EQ(anfrage.beschaeftigt(), 2);
            EXPECT_EQ(alive->load(), 2);
            EXPECT_EQ(anfrage.offeneFragen(), 5);
        } // the receiver goes while its paths hang

        // Another receiver is served once a worker is free again.
        CPfadAnfrage::Kanal zweiter;
        int zweiteAntwort = 0;
        anfrage.fragen(
            zweiter, [] { return 7; }, [&zweiteAntwort](int n) { zweiteAntwort = n; });
        riegel->loslassen();
        ASSERT_TRUE(QTest::qWaitFor([&] { return zweiteAntwort == 7; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return anfrage.offeneFragen() == 0; }, 10000));
        EXPECT_EQ(antworten, 0);
        EXPECT_EQ(riegel->anzahl(), 2) << "questions of a closed link are not asked";
        EXPECT_EQ(alive->load(), 2);
        EXPECT_FALSE(riegel->imGuiThread);
    }
    EXPECT_EQ(alive->load(), 0);
}

// The end with a worker stuck in its question: it returns without waiting for it, nothing is
// asked or answered afterwards, the idle worker has ended, and the stuck one is joined (its
// queue freed) once its question returns; no thread was detached.
TEST(CPfadAnfrage, TheEndDoesNotWaitForAStuckWorkerAndJoinsItWhenItReturns)
{
    auto riegel = std::make_shared<PfadRiegel>();
    const Qt::HANDLE gui = QThread::currentThreadId();
    auto anfrage = std::make_unique<CPfadAnfrage>(2);
    const auto alive = anfrage->workersAlive();
    CPfadAnfrage::Kanal kanal;
    int antworten = 0;
    anfrage->fragen(
        kanal,
        [riegel, gui] {
            riegel->fragen(gui);
            return 1;
        },
        [&antworten](int) { ++antworten; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return riegel->anzahl() == 1; }, 10000));

    EXPECT_FALSE(anfrage->beenden(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive->load() == 1; }, 10000)) << "the idle worker ends";
    anfrage->fragen(
        kanal, [] { return 2; }, [&antworten](int) { ++antworten; });
    EXPECT_EQ(anfrage->offeneFragen(), 0) << "nothing is asked after the end";
    anfrage.reset(); // the stuck worker's queue is kept apart, not joined
    EXPECT_EQ(alive->load(), 1);

    riegel->loslassen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive->load() == 0; }, 10000));
    QTest::qWait(20);
    EXPECT_EQ(antworten, 0);
    // A later end of any helper frees the queue kept apart (its join returns at once).
    CPfadAnfrage andere(1);
    EXPECT_TRUE(andere.beenden(10000));
}

// The program's instance at the application's end: a path that never answers does not hold
// the end; the next use makes a new instance that works.
TEST(CPfadAnfrage, TheProgramsInstanceEndsWithoutWaitingForAHangingPath)
{
    auto riegel = std::make_shared<PfadRiegel>();
    const Qt::HANDLE gui = QThread::currentThreadId();
    CPfadAnfrage& alt = CPfadAnfrage::Dienst();
    EXPECT_EQ(&alt, &CPfadAnfrage::Dienst());
    const auto altAlive = alt.workersAlive();
    EXPECT_EQ(altAlive->load(), CPfadAnfrage::kWorker);
    CPfadAnfrage::Kanal kanal;
    alt.fragen(
        kanal,
        [riegel, gui] {
            riegel->fragen(gui);
            return 0;
        },
        [](int) { ADD_FAILURE() << "answered after the end"; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return riegel->anzahl() == 1; }, 10000));

    CPfadAnfrage::DienstBeenden(); // what the application's end runs
    ASSERT_TRUE(QTest::qWaitFor([&] { return altAlive->load() == 1; }, 10000))
        << "only the stuck worker is left";

    CPfadAnfrage& neu = CPfadAnfrage::Dienst();
    int antwort = 0;
    neu.fragen(
        kanal, [] { return 3; }, [&antwort](int n) { antwort = n; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return antwort == 3; }, 10000));

    riegel->loslassen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return altAlive->load() == 0; }, 10000));
    QTest::qWait(20);
}

// The process ends while a path never answers: the end of the program's instance and the exit
// that follows do not wait for the stuck worker (the child would hang, not exit, if they did).
TEST(CPfadAnfrage, TheProcessExitsWhileAPathNeverAnswers)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto riegel = std::make_shared<PfadRiegel>();
            const Qt::HANDLE gui = QThread::currentThreadId();
            CPfadAnfrage::Kanal kanal;
            CPfadAnfrage::Dienst().fragen(
                kanal,
                [riegel, gui] {
                    riegel->fragen(gui);
                    return 0;
                },
                [](int) {});
            while (riegel->anzahl() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            CPfadAnfrage::DienstBeenden();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
