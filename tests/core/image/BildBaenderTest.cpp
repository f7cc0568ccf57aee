// The band helper every picture pass runs on: progress on the caller's thread in rising order,
// a stop that skips the bands not begun and returns only after every worker is joined, and a
// throwing band whose exception reaches the caller after the join. It runs in the thread-test
// program, so ThreadSanitizer watches the workers.

#include "core/image/BildBaender.h"

#include <QtCore/QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// Rows a run has written, one flag each; any thread.
struct BandZeilen
{
    explicit BandZeilen(int count)
        : rows(std::size_t(count))
    {
    }
    void write(int begin, int end)
    {
        for (int y = begin; y < end; ++y)
            rows[std::size_t(y)].fetch_add(1, std::memory_order_relaxed);
        writes.fetch_add(end - begin, std::memory_order_relaxed);
    }
    int count(int y) const { return rows[std::size_t(y)].load(std::memory_order_relaxed); }
    std::vector<std::atomic<int>> rows;
    std::atomic<int> writes { 0 };
};

/// Counts the threads that ran a band and ended since: a band touches the thread's own object,
/// whose destructor runs when that thread ends.
std::atomic<int> gBandThreadsEnded { 0 };
struct BandThreadEnde
{
    bool touched = false;
    ~BandThreadEnde()
    {
        if (touched)
            gBandThreadsEnded.fetch_add(1, std::memory_order_relaxed);
    }
};
thread_local BandThreadEnde tBandThreadEnde;

TEST(BildBaenderTest, ProgressComesOnTheCallersThreadInRisingOrderAfterTheRowsAheadAreDone)
{
    struct BandFall
    {
        int count, grain, threads;
    };
    const BandFall faelle[] = {
        { 1000, 7, 4 }, // many bands, the last one short
        { 1000, 7, 1 }, // on the caller's thread alone: one call per band
        { 64, 64, 8 }, // one band
        { 5, 1, 8 }, // more threads than bands
        { 300, 1, 3 },
    };
    for (const BandFall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.count) + " rows of " + std::to_string(f.grain) + " on "
            + std::to_string(f.threads));
        BandZeilen zeilen(f.count);
        std::vector<int> gemeldet;
        bool bFremderThread = false;
        int nLuecken = 0;
        const auto aufrufer = QThread::currentThread();
        const imaging::BandRun run = imaging::RunBandsWithProgress(
            f.count, f.grain, f.threads, [&](int begin, int end) { zeilen.write(begin, end); },
            [&](int done) {
                bFremderThread = bFremderThread || QThread::currentThread() != aufrufer;
                gemeldet.push_back(done);
                for (int y = 0; y < done; ++y)
                    nLuecken += zeilen.count(y) != 1;
                return true;
            });
        EXPECT_TRUE(run.complete);
        EXPECT_FALSE(bFremderThread);
        EXPECT_EQ(nLuecken, 0) << "a row ahead of a reported one was not done yet";
        ASSERT_FALSE(gemeldet.empty());
        EXPECT_EQ(gemeldet.back(), f.count);
        for (std::size_t i = 1; i < gemeldet.size(); ++i)
            EXPECT_LT(gemeldet[i - 1], gemeldet[i]);
        for (const int done : gemeldet)
            EXPECT_TRUE(done % f.grain == 0 || done == f.count) << done << " is no band's end";
        for (int y = 0; y < f.count; ++y)
            ASSERT_EQ(zeilen.count(y), 1) << "row " << y;
        if (run.workers > 0) {
            EXPECT_EQ(run.workersAlive->load(), 0);
        }
        const int nBaender = (f.count + f.grain - 1) / f.grain;
        EXPECT_EQ(run.workers, f.threads == 1 || nBaender == 1 ? 0 : std::min(f.threads, nBaender));
    }
}

TEST(BildBaenderTest, EveryRowOnceWithTheCallerWorkingAndNoWorkerLeft)
{
    for (const int threads : { 1, 2, 8 }) {
        SCOPED_TRACE(threads);
        BandZeilen zeilen(997);
        std::mutex mutex;
        std::set<Qt::HANDLE> threadsDie;
        const imaging::BandRun run = imaging::RunBands(997, 10, threads, [&](int begin, int end) {
            zeilen.write(begin, end);
            std::this_thread::sleep_for(100us);
            const std::lock_guard lock(mutex);
            threadsDie.insert(QThread::currentThreadId());
        });
        EXPECT_TRUE(run.complete);
        EXPECT_EQ(run.workers, threads - 1);
        if (run.workers > 0) {
            EXPECT_EQ(run.workersAlive->load(), 0);
        }
        EXPECT_LE(int(threadsDie.size()), threads);
        for (int y = 0; y < 997; ++y)
            ASSERT_EQ(zeilen.count(y), 1) << "row " << y;
    }
}

TEST(BildBaenderTest, AStopSkipsTheBandsNotBegunAndReturnsWithEveryWorkerJoined)
{
    constexpr int kBands = 400;
    BandZeilen zeilen(kBands);
    std::atomic<int> begonnen { 0 }, beendet { 0 };
    const imaging::BandRun run = imaging::RunBandsWithProgress(
        kBands, 1, 4,
        [&](int begin, int end) {
            begonnen.fetch_add(1);
            std::this_thread::sleep_for(2ms);
            zeilen.write(begin, end);
            beendet.fetch_add(1);
        },
        [&](int done) { return done < 12; });
    EXPECT_FALSE(run.complete);
    EXPECT_EQ(run.workers, 4);
    ASSERT_TRUE(run.workersAlive);
    EXPECT_EQ(run.workersAlive->load(), 0) << "a worker outlived the call";
    // The bands that had begun ended before the return, no band begins or writes after it.
    const int nGeschrieben = zeilen.writes.load();
    EXPECT_EQ(begonnen.load(), beendet.load());
    EXPECT_EQ(nGeschrieben, beendet.load());
    EXPECT_GE(nGeschrieben, 12);
    EXPECT_LT(nGeschrieben, kBands / 2) << "the stop skipped nothing";
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(zeilen.writes.load(), nGeschrieben);
    EXPECT_EQ(begonnen.load(), beendet.load());

    // A stop at the very first report, on the caller's thread alone: nothing more is done.
    int nAufrufe = 0;
    const imaging::BandRun allein = imaging::RunBandsWithProgress(
        100, 10, 1, [&](int, int) { ++nAufrufe; }, [](int) { return false; });
    EXPECT_FALSE(allein.complete);
    EXPECT_EQ(nAufrufe, 1);
    // Nothing to do: one report of 0, which may say stop.
    EXPECT_FALSE(imaging::RunBandsWithProgress(
        0, 10, 4, [](int, int) {},
        [](int done) {
            return done != 0;
        }).complete);
}

TEST(BildBaenderTest, AThrowingBandReachesTheCallerAfterEveryWorkerEnded)
{
    for (const bool bMitFortschritt : { false, true }) {
        for (const int threads : { 1, 4 }) {
            SCOPED_TRACE(std::string(bMitFortschritt ? "with progress, " : "without progress, ")
                + std::to_string(threads) + " threads");
            gBandThreadsEnded = 0;
            BandZeilen zeilen(200);
            std::mutex mutex;
            std::set<Qt::HANDLE> workerThreads;
            std::atomic<int> laufend { 0 };
            const Qt::HANDLE aufrufer = QThread::currentThreadId();
            const auto band = [&](int begin, int end) {
                laufend.fetch_add(1);
                if (QThread::currentThreadId() != aufrufer) {
                    tBandThreadEnde.touched = true;
                    const std::lock_guard lock(mutex);
                    workerThreads.insert(QThread::currentThreadId());
                }
                std::this_thread::sleep_for(1ms);
                if (begin <= 50 && 50 < end) {
                    laufend.fetch_sub(1);
                    throw std::runtime_error("Zeile 50");
                }
                zeilen.write(begin, end);
                laufend.fetch_sub(1);
            };
            int nMeldungen = 0;
            try {
                if (bMitFortschritt)
                    imaging::RunBandsWithProgress(200, 5, threads, band, [&](int) {
                        ++nMeldungen;
                        return true;
                    });
                else
                    imaging::RunBands(200, 5, threads, band);
                ADD_FAILURE() << "no exception";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Zeile 50");
            }
            EXPECT_EQ(laufend.load(), 0) << "a band still ran";
            EXPECT_EQ(gBandThreadsEnded.load(), int(workerThreads.size())) << "a worker still ran";
            EXPECT_LE(nMeldungen, 10) << "reports after the throwing band";
            const int nGeschrieben = zeilen.writes.load();
            EXPECT_LT(nGeschrieben, 200);
            std::this_thread::sleep_for(20ms);
            EXPECT_EQ(zeilen.writes.load(), nGeschrieben) << "written after the return";
        }
    }
}

TEST(BildBaenderTest, KeptWorkersRunManyPassesWithoutNewThreadsAndAThrowingBandReachesTheCaller)
{
    imaging::CBandWorkers workers(4);
    EXPECT_EQ(workers.threads(), 4);
    std::mutex mutex;
    std::set<Qt::HANDLE> threadsDie;
    for (int lauf = 0; lauf < 50; ++lauf) {
        SCOPED_TRACE(lauf);
        // Short bands that sleep now and then: workers that wake late find the run closed.
        BandZeilen zeilen(301);
        const imaging::BandRun run = imaging::RunBands(workers, 301, 7, [&](int begin, int end) {
            zeilen.write(begin, end);
            if (begin % 49 == 0)
                std::this_thread::sleep_for(50us);
            const std::lock_guard lock(mutex);
            threadsDie.insert(QThread::currentThreadId());
        });
        EXPECT_TRUE(run.complete);
        EXPECT_EQ(run.workers, 3);
        for (int y = 0; y < 301; ++y)
            ASSERT_EQ(zeilen.count(y), 1) << "row " << y;
        // Nothing is written after the return.
        const int nGeschrieben = zeilen.writes.load();
        std::this_thread::sleep_for(lauf == 0 ? 20ms : 0ms);
        ASSERT_EQ(zeilen.writes.load(), nGeschrieben);
    }
    EXPECT_LE(int(threadsDie.size()), 4) << "threads were started for later passes";

    // One band, or fewer threads than bands: the caller does it alone, as often as asked.
    int nAufrufe = 0;
    imaging::RunBands(workers, 10, 16, [&](int begin, int end) {
        EXPECT_EQ(begin, 0);
        EXPECT_EQ(end, 10);
        ++nAufrufe;
    });
    EXPECT_EQ(nAufrufe, 1);

    // A band that throws: the exception reaches the caller once no band runs any more, and the
    // kept workers still serve the next pass.
    std::atomic<int> laufend { 0 };
    try {
        imaging::RunBands(workers, 200, 5, [&](int begin, int end) {
            laufend.fetch_add(1);
            std::this_thread::sleep_for(200us);
            laufend.fetch_sub(1);
            if (begin <= 50 && 50 < end)
                throw std::runtime_error("Zeile 50");
        });
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Zeile 50");
    }
    EXPECT_EQ(laufend.load(), 0) << "a band still ran";
    BandZeilen danach(100);
    imaging::RunBands(workers, 100, 3, [&](int begin, int end) { danach.write(begin, end); });
    EXPECT_EQ(danach.writes.load(), 100);
}

} // namespace
