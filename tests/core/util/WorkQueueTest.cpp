// The worker queue: results reach the owner's thread through the outbox, cancel() drops what
// is queued and what waits in the outbox (also when the queued call to deliver it is already
// in the event queue), a cancelled generation's results never arrive, running jobs see their
// stop token, and the destructor leaves no worker behind. It runs in the thread-test program,
// so ThreadSanitizer watches the workers.

#include "core/util/WorkQueue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Ergebnis
{
    int id = 0;
    Qt::HANDLE thread = nullptr;
};

/// Runs the event loop until `done` holds (at most 20 s).
bool serveUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    tick.start(1);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

/// Waits (without serving events) until `done` holds, at most 20 s.
bool waitFor(const std::function<bool()>& done)
{
    const auto bis = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < bis)
        std::this_thread::sleep_for(1ms);
    return done();
}

TEST(WorkQueueTest, ResultsArriveOnTheOwnersThreadOnceEachAndAllDeliveredComesLast)
{
    for (const int threads : { 1, 3 }) {
        SCOPED_TRACE(threads);
        const Qt::HANDLE owner = QThread::currentThreadId();
        std::vector<int> got;
        int allDelivered = 0;
        int pendingAtEnd = -1;
        WorkQueue<Ergebnis> queue(
            threads,
            [&](Ergebnis& e) {
                EXPECT_EQ(QThread::currentThreadId(), owner);
                EXPECT_NE(e.thread, owner) << "the job ran on a worker";
                EXPECT_EQ(allDelivered, 0);
                got.push_back(e.id);
            },
            [&] {
                ++allDelivered;
                pendingAtEnd = queue.pendingCount();
            });
        EXPECT_EQ(queue.threadCount(), threads);
        for (int i = 0; i < 20; ++i)
            queue.queue([i] { return Ergebnis { i, QThread::currentThreadId() }; });
        EXPECT_EQ(queue.pendingCount(), 20);
        ASSERT_TRUE(serveUntil([&] { return allDelivered > 0; }));
        EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), 20u);
        EXPECT_EQ(got.size(), 20u);
        EXPECT_EQ(pendingAtEnd, 0);
        if (threads == 1) { // one worker: finished in the order queued
            for (int i = 0; i < 20; ++i)
                EXPECT_EQ(got[size_t(i)], i);
        }
    }
    EXPECT_GE(WorkQueueBase::Workers(0), 1);
    EXPECT_EQ(WorkQueueBase::Workers(5), 5);
}

TEST(WorkQueueTest, CancelDropsQueuedJobsAndResultsAlreadyInTheOutbox)
{
    std::vector<int> got;
    WorkQueue<int> queue(1, [&](int& n) { got.push_back(n); });
    // The first job holds the only worker until it is let go; the others wait behind it.
    std::atomic<bool> los { false };
    std::atomic<int> fertig { 0 };
    queue.queue([&los, &fertig] {
        while (!los)
            std::this_thread::sleep_for(1ms);
        return fertig++;
    });
    for (int i = 1; i < 5; ++i)
        queue.queue([i, &fertig] {
            ++fertig;
            return i;
        });
    los = true;
    // Every result is in the outbox and the call to deliver it is posted, not yet served.
    ASSERT_TRUE(waitFor([&] { return fertig == 5 && queue.busyCount() == 0; }));
    const quint64 vorher = queue.generation();
    queue.cancel();
    EXPECT_EQ(queue.generation(), vorher + 1);
    EXPECT_EQ(queue.pendingCount(), 0);
    // The new generation is delivered as usual, and nothing of the old one.
    queue.queue([] { return 100; });
    ASSERT_TRUE(serveUntil([&] { return !got.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(got, std::vector<int> { 100 });
}

TEST(WorkQueueTest, ARunningJobSeesItsStopTokenAndItsResultIsDropped)
{
    std::vector<int> got;
    WorkQueue<int> queue(2, [&](int& n) { got.push_back(n); });
    std::atomic<int> laufen { 0 };
    std::atomic<int> gestoppt { 0 };
    for (int i = 0; i < 2; ++i)
        queue.queue([&laufen, &gestoppt](std::stop_token stop) {
            ++laufen;
            while (!stop.stop_requested())
                std::this_thread::sleep_for(1ms);
            ++gestoppt;
            return -1;
        });
    ASSERT_TRUE(waitFor([&] { return laufen == 2; }));
    queue.cancel();
    ASSERT_TRUE(waitFor([&] { return gestoppt == 2 && queue.busyCount() == 0; }));
    // A job of the new generation gets a token that is not stopped.
    queue.queue([](std::stop_token stop) { return stop.stop_requested() ? -2 : 7; });
    ASSERT_TRUE(serveUntil([&] { return !got.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(got, std::vector<int> { 7 });
}

TEST(WorkQueueTest, AReceiverThatCancelsEndsTheDeliveryOfItsGeneration)
{
    std::vector<int> got;
    int allDelivered = 0;
    std::unique_ptr<WorkQueue<int>> queue;
    queue = std::make_unique<WorkQueue<int>>(
        1,
        [&](int& n) {
            got.push_back(n);
            if (n == 2)
                queue->cancel();
        },
        [&] { ++allDelivered; });
    std::atomic<int> fertig { 0 };
    for (int i = 0; i < 6; ++i)
        queue->queue([i, &fertig] {
            ++fertig;
            return i;
        });
    // All six wait in the outbox before the first is delivered.
    ASSERT_TRUE(waitFor([&] { return fertig == 6 && queue->busyCount() == 0; }));
    ASSERT_TRUE(serveUntil([&] { return got.size() >= 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(got, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(allDelivered, 0) << "a cancelled batch is never complete";
}

TEST(WorkQueueTest, AThrowingJobCountsAsDeliveredWithoutReachingTheReceiver)
{
    std::vector<int> got;
    int allDelivered = 0;
    WorkQueue<int> queue(
        1, [&](int& n) { got.push_back(n); }, [&] { ++allDelivered; });
    queue.queue([] { return 1; });
    queue.queue([]() -> int { throw std::runtime_error("kaputt"); });
    queue.queue([] { return 3; });
    ASSERT_TRUE(serveUntil([&] { return allDelivered > 0; }));
    EXPECT_EQ(got, (std::vector<int> { 1, 3 }));
}

/// Warnings Qt logged while it was installed (a notifier made on a thread without an event
/// dispatcher warns).
std::atomic<int> gQtWarnungen { 0 };
void zaehleWarnungen(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        gQtWarnungen.fetch_add(1);
}

TEST(WorkQueueTest, AQueueWithoutResultsRunsOnAPlainThreadAndJoinsItsWorkers)
{
    gQtWarnungen = 0;
    const QtMessageHandler vorher = qInstallMessageHandler(zaehleWarnungen);
    std::atomic<int> fertig { 0 };
    std::shared_ptr<const std::atomic<int>> alive;
    // The owner is a plain thread: no event loop, no event dispatcher.
    std::thread owner([&] {
        WorkQueue<void> queue(3);
        alive = queue.workersAlive();
        EXPECT_EQ(queue.threadCount(), 3);
        for (int i = 0; i < 20; ++i)
            queue.queue([&fertig] { fertig.fetch_add(1); });
        EXPECT_TRUE(waitFor([&] { return fertig == 20; }));
        EXPECT_EQ(queue.pendingCount(), 0) << "nothing waits for a delivery";
    });
    owner.join();
    qInstallMessageHandler(vorher);
    EXPECT_EQ(fertig, 20);
    ASSERT_TRUE(alive);
    EXPECT_EQ(alive->load(), 0) << "no worker outlives the queue";
    EXPECT_EQ(gQtWarnungen.load(), 0);
}

TEST(WorkQueueTest, TheDestructorStopsRunningJobsAndJoinsEveryWorker)
{
    std::atomic<int> laufen { 0 };
    std::atomic<int> beendet { 0 };
    bool delivered = false;
    std::shared_ptr<const std::atomic<int>> alive;
    {
        WorkQueue<int> queue(3, [&](int&) { delivered = true; });
        alive = queue.workersAlive();
        EXPECT_EQ(alive->load(), 3) << "a worker counts from its start";
        for (int i = 0; i < 3; ++i)
            queue.queue([&laufen, &beendet](std::stop_token stop) {
                ++laufen;
                while (!stop.stop_requested())
                    std::this_thread::sleep_for(1ms);
                ++beendet;
                return 0;
            });
        for (int i = 0; i < 10; ++i) // queued behind them, never started
            queue.queue([&laufen] { return ++laufen; });
        ASSERT_TRUE(waitFor([&] { return laufen == 3; }));
    }
    EXPECT_EQ(alive->load(), 0) << "no worker outlives the queue";
    EXPECT_EQ(beendet, 3) << "every running job ended before the queue";
    EXPECT_EQ(laufen, 3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

// requestStop() waits for nothing: idle workers end at once, one inside a job that ignores its
// stop token when the job returns; joinEnded() joins the ended ones only, the job's result is
// dropped, and the destructor joins at once.
TEST(WorkQueueTest, RequestStopEndsIdleWorkersAtOnceAndABusyOneWhenItsJobReturns)
{
    auto los = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> laeuft { false };
    bool delivered = false;
    std::shared_ptr<const std::atomic<int>> alive;
    {
        WorkQueue<int> queue(3, [&](int&) { delivered = true; });
        alive = queue.workersAlive();
        queue.queue([los, &laeuft] {
            laeuft = true;
            while (!*los) // a syscall that hangs: it sees no stop token
                std::this_thread::sleep_for(1ms);
            return 1;
        });
        ASSERT_TRUE(waitFor([&] { return laeuft.load(); }));
        queue.requestStop();
        ASSERT_TRUE(waitFor([&] { return alive->load() == 1; })) << "the idle workers end";
        EXPECT_EQ(queue.busyCount(), 1);
        EXPECT_EQ(queue.joinEnded(), 1) << "the ended ones are joined, the busy one is not waited for";
        *los = true;
        ASSERT_TRUE(waitFor([&] { return alive->load() == 0; })) << "the busy one after its job";
        EXPECT_EQ(queue.joinEnded(), 0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(delivered);
    }
    EXPECT_EQ(alive->load(), 0);
}

} // namespace
