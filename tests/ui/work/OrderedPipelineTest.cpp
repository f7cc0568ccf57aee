// The ordered pipeline: items are taken in list order even when later ones finish first, no
// more than the bound are in flight, a stop (Esc, a callback, cancel) keeps what was taken and
// ends the rest with every worker joined, and a job's exception reaches its own item in its
// place. It runs in a thread-test program, so ThreadSanitizer watches the stages.

#include "ui/work/OrderedPipeline.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_THREAD__)
// Debian's Qt is not built with ThreadSanitizer: the queued calls that carry the workers'
// results through Qt's event queue look like races to it. Every access of ours is checked.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Gui.so\n"
           "called_from_lib:libQt6Widgets.so\n";
}
#endif

namespace {

using namespace std::chrono_literals;

struct Teil
{
    int quadrat = -1; ///< stage 0
    int kopie = -1; ///< stage 1
    Qt::HANDLE thread = nullptr;
};

/// Sleeps `ms` on a worker unless the job is asked to stop first; true when it was stopped.
bool schlafe(int ms, const std::stop_token& stop)
{
    const auto bis = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < bis) {
        if (stop.stop_requested())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

TEST(OrderedPipelineTest, ItemsAreTakenInListOrderWhenLaterOnesFinishFirst)
{
    constexpr int kAnzahl = 24;
    LongOperationPump pump;
    OrderedPipeline<Teil> pipeline(pump, { 4, 1 });
    EXPECT_EQ(pipeline.inFlight(), 8);
    const Qt::HANDLE gui = QThread::currentThreadId();
    std::vector<int> genommen;
    bool busyInside = false;
    pipeline.send = [&](int n, Teil&, OrderedPipeline<Teil>::Jobs& jobs) {
        // The first of every four sleeps longest: the three after it finish before it.
        const int ms = n % 4 == 0 ? 40 : 1;
        jobs.add(
            0,
            [n, ms](std::stop_token stop) {
                schlafe(ms, stop);
                return n * n;
            },
            &Teil::quadrat);
        jobs.add(
            1, [n] { return n + 1000; }, &Teil::kopie);
    };
    pipeline.take = [&](int n, Teil& teil, std::exception_ptr fehler) {
        EXPECT_EQ(QThread::currentThreadId(), gui);
        EXPECT_FALSE(fehler);
        EXPECT_EQ(teil.quadrat, n * n);
        EXPECT_EQ(teil.kopie, n + 1000);
        busyInside = LongOperationPump::isBusy();
        genommen.push_back(n);
        return true;
    };
    EXPECT_EQ(pipeline.run(kAnzahl), kAnzahl);
    EXPECT_TRUE(busyInside) << "the run serves events through the pump";
    EXPECT_FALSE(LongOperationPump::isBusy());
    ASSERT_EQ(genommen.size(), size_t(kAnzahl));
    for (int i = 0; i < kAnzahl; ++i)
        EXPECT_EQ(genommen[size_t(i)], i);
    // Nothing to do: nothing sent, nothing taken.
    EXPECT_EQ(pipeline.run(0), 0);
}

TEST(OrderedPipelineTest, NoMoreThanTheBoundAreInFlightAndItemsWithoutJobsPassAtOnce)
{
    for (const int bound : { 1, 3 }) {
        SCOPED_TRACE(bound);
        LongOperationPump pump;
        OrderedPipeline<Teil> pipeline(pump, { 3 }, bound);
        EXPECT_EQ(pipeline.inFlight(), bound);
        int gesendet = 0;
        int genommen = 0;
        int hoechstens = 0;
        std::atomic<int> gleichzeitig { 0 };
        std::atomic<int> gleichzeitigMax { 0 };
        pipeline.send = [&](int n, Teil&, OrderedPipeline<Teil>::Jobs& jobs) {
            ++gesendet;
            hoechstens = std::max(hoechstens, gesendet - genommen);
            if (n % 5 == 4)
                return; // no jobs
            jobs.add(
                0,
                [n, &gleichzeitig, &gleichzeitigMax](std::stop_token stop) {
                    const int jetzt = ++gleichzeitig;
                    int alt = gleichzeitigMax;
                    while (jetzt > alt && !gleichzeitigMax.compare_exchange_weak(alt, jetzt)) { }
                    schlafe(3, stop);
                    --gleichzeitig;
                    return n;
                },
                &Teil::quadrat);
        };
        std::vector<int> ohneJobs;
        pipeline.take = [&](int n, Teil& teil, std::exception_ptr) {
            ++genommen;
            if (teil.quadrat < 0)
                ohneJobs.push_back(n);
            else
                EXPECT_EQ(teil.quadrat, n);
            return true;
        };
        EXPECT_EQ(pipeline.run(20), 20);
        EXPECT_EQ(hoechstens, bound);
        EXPECT_LE(gleichzeitigMax.load(), bound);
        EXPECT_EQ(ohneJobs, (std::vector<int> { 4, 9, 14, 19 }));
    }
}

TEST(OrderedPipelineTest, AStopKeepsWhatWasTakenAndEndsTheRestWithEveryWorkerJoined)
{
    enum class Weg { Esc, TakeFalse, Cancel, TickFalse };
    for (const Weg weg : { Weg::Esc, Weg::TakeFalse, Weg::Cancel, Weg::TickFalse }) {
        SCOPED_TRACE(int(weg));
        QWidget fenster;
        LongOperationPump pump(&fenster);
        OrderedPipeline<Teil> pipeline(pump, { 2 });
        pipeline.setWakeMs(5);
        std::atomic<int> laufend { 0 };
        std::atomic<int> gestoppt { 0 };
        pipeline.send = [&](int n, Teil&, OrderedPipeline<Teil>::Jobs& jobs) {
            // The first four are quick (none when a tick stops the run); the ones after would
            // take a minute unless stopped.
            const int ms = n < 4 && weg != Weg::TickFalse ? 1 : 60000;
            jobs.add(
                0,
                [n, ms, &laufend, &gestoppt](std::stop_token stop) {
                    ++laufend;
                    if (schlafe(ms, stop))
                        ++gestoppt;
                    --laufend;
                    return n;
                },
                &Teil::quadrat);
        };
        std::vector<int> genommen;
        pipeline.take = [&](int n, Teil&, std::exception_ptr) {
            genommen.push_back(n);
            if (n == 3) {
                // Items 4 and 5 are sent: wait until both workers run them.
                const auto bis = std::chrono::steady_clock::now() + 20s;
                while (laufend < 2 && std::chrono::steady_clock::now() < bis)
                    std::this_thread::sleep_for(1ms);
                if (weg == Weg::Esc) {
                    QCoreApplication::postEvent(
                        &fenster, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                } else if (weg == Weg::TakeFalse) {
                    return false;
                } else if (weg == Weg::Cancel) {
                    pipeline.cancel();
                }
            }
            return !pump.escPressed();
        };
        pipeline.tick = [&](int) {
            // A tick stops the run once both workers hold a job.
            if (weg == Weg::TickFalse)
                return laufend < 2;
            return !pump.escPressed();
        };
        const int taken = pipeline.run(10);
        if (weg == Weg::TickFalse) {
            EXPECT_TRUE(genommen.empty());
        } else {
            EXPECT_EQ(genommen, (std::vector<int> { 0, 1, 2, 3 }));
        }
        EXPECT_EQ(taken, int(genommen.size()));
        EXPECT_EQ(laufend.load(), 0) << "every worker is joined when run returns";
        EXPECT_GT(gestoppt.load(), 0) << "running jobs were asked to stop";
        // Nothing of the stopped run arrives afterwards.
        QCoreApplication::processEvents();
        EXPECT_EQ(taken, int(genommen.size()));
    }
}

TEST(OrderedPipelineTest, AJobsExceptionReachesItsOwnItemInItsPlace)
{
    LongOperationPump pump;
    OrderedPipeline<Teil> pipeline(pump, { 3, 1 });
    pipeline.send = [&](int n, Teil&, OrderedPipeline<Teil>::Jobs& jobs) {
        jobs.add(
            0,
            [n](std::stop_token stop) {
                schlafe((7 - n) * 2, stop);
                if (n % 3 == 1)
                    throw std::runtime_error("Bild " + std::to_string(n));
                return n * n;
            },
            &Teil::quadrat);
        jobs.add(
            1, [n] { return n + 1000; }, &Teil::kopie);
    };
    std::vector<std::string> zeilen;
    pipeline.take = [&](int n, Teil& teil, std::exception_ptr fehler) {
        std::string zeile
            = std::to_string(n) + ":" + std::to_string(teil.quadrat) + ":" + std::to_string(teil.kopie);
        if (fehler) {
            try {
                std::rethrow_exception(fehler);
            } catch (const std::exception& e) {
                zeile += std::string(" ") + e.what();
            }
        }
        zeilen.push_back(zeile);
        return true;
    };
    EXPECT_EQ(pipeline.run(7), 7);
    const std::vector<std::string> erwartet = { "0:0:1000", "1:-1:1001 Bild 1", "2:4:1002", "3:9:1003",
        "4:-1:1004 Bild 4", "5:25:1005", "6:36:1006" };
    EXPECT_EQ(zeilen, erwartet);
}

} // namespace

namespace {

/// What a walk test saw: the items taken with their values or errors, the most in flight.
struct WalkLauf
{
    std::vector<std::string> zeilen;
    int meisteUnterwegs = 0;
    int genommen = 0;
    int alive = -1;
};

/// Walks `anzahl` items (a count the pipeline never sees) through a pipeline of `threads`
/// workers, bound 3; item 4 throws.
WalkLauf walk(int threads, int anzahl)
{
    LongOperationPump pump;
    OrderedPipeline<Teil> pipeline(pump, { threads }, 3);
    pipeline.setWakeMs(5);
    WalkLauf lauf;
    int gesendet = 0;
    pipeline.take = [&](int n, Teil& teil, std::exception_ptr fehler) {
        std::string zeile = std::to_string(n) + ":" + std::to_string(teil.quadrat);
        if (fehler) {
            try {
                std::rethrow_exception(fehler);
            } catch (const std::exception& e) {
                zeile += std::string(" ") + e.what();
            }
        }
        lauf.zeilen.push_back(zeile);
        return true;
    };
    pump.run([&] {
        pipeline.begin();
        for (int i = 0; i < anzahl; ++i) {
            const bool weiter = pipeline.push([&](int n, Teil&, OrderedPipeline<Teil>::Jobs& jobs) {
                ++gesendet;
                lauf.meisteUnterwegs = std::max(lauf.meisteUnterwegs, gesendet - int(lauf.zeilen.size()));
                jobs.add(
                    0,
                    [n](std::stop_token stop) {
                        // Later items finish first.
                        schlafe((n % 3 == 0) ? 15 : 1, stop);
                        if (n == 4)
                            throw std::runtime_error("Bild 4");
                        return n * n;
                    },
                    &Teil::quadrat);
            });
            EXPECT_TRUE(weiter);
        }
        lauf.genommen = pipeline.finish();
    });
    lauf.alive = pipeline.workersAlive();
    return lauf;
}

} // namespace

TEST(OrderedPipelineTest, AWalkTakesItsItemsInStartOrderBoundedAndReportsAThrowingJobsItem)
{
    struct Fall
    {
        const char* name;
        int threads;
        int anzahl;
    };
    const Fall faelle[] = {
        { "workers", 3, 9 },
        { "inline", OrderedPipeline<Teil>::Inline, 9 },
        { "fewer items than the bound", 2, 2 },
        { "an empty walk", 2, 0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const WalkLauf lauf = walk(f.threads, f.anzahl);
        std::vector<std::string> erwartet;
        for (int n = 0; n < f.anzahl; ++n)
            erwartet.push_back(n == 4 ? "4:-1 Bild 4" : std::to_string(n) + ":" + std::to_string(n * n));
        EXPECT_EQ(lauf.zeilen, erwartet)
            << "start order; the throwing job's item is reported, the walk goes on";
        EXPECT_EQ(lauf.genommen, f.anzahl);
        EXPECT_LE(lauf.meisteUnterwegs, 3) << "a push first takes the oldest when the bound is reached";
        if (f.threads == OrderedPipeline<Teil>::Inline) {
            EXPECT_EQ(lauf.meisteUnterwegs, 1) << "inline jobs are taken as they are pushed";
        }
        EXPECT_EQ(lauf.alive, 0) << "finish joined every worker";
    }
}

TEST(OrderedPipelineTest, AStoppedWalkJoinsEveryWorkerAndTakesNothingAfterwards)
{
    enum class Weg { Esc, TakeFalse, Cancel };
    for (const Weg weg : { Weg::Esc, Weg::TakeFalse, Weg::Cancel }) {
        SCOPED_TRACE(int(weg));
        QWidget fenster;
        LongOperationPump pump(&fenster);
        OrderedPipeline<Teil> pipeline(pump, { 2 }, 4);
        pipeline.setWakeMs(5);
        std::atomic<bool> frei { false };
        std::atomic<int> gestoppt { 0 };
        std::vector<int> genommen;
        int ticks = 0;
        int wiederholungen = 0;
        pipeline.take = [&](int n, Teil&, std::exception_ptr) {
            genommen.push_back(n);
            return !(weg == Weg::TakeFalse && n == 1);
        };
        // The stop comes once the quick items 0 and 1 are taken and the walk waits for the held one
        // (however slowly a checked build runs them).
        pipeline.tick = [&](int) {
            ++ticks;
            if (weg == Weg::Cancel && ticks >= 3 && genommen.size() == 2)
                pipeline.cancel();
            return !pump.escPressed();
        };
        // A timer that fires while the walk waits: it is served, and it presses Esc.
        QTimer zeitgeber;
        bool escGedrueckt = false;
        QObject::connect(&zeitgeber, &QTimer::timeout, [&] {
            ++wiederholungen;
            if (weg == Weg::Esc && wiederholungen >= 2 && genommen.size() == 2 && !escGedrueckt) {
                escGedrueckt = true;
                QCoreApplication::postEvent(
                    &fenster, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            }
        });
        int gepusht = 0;
        bool gestopptGemeldet = false;
        pump.run([&] {
            zeitgeber.start(5);
            pipeline.begin();
            for (int i = 0; i < 50; ++i) {
                const bool weiter = pipeline.push([&](int n, Teil&, OrderedPipeline<Teil>::Jobs& jobs) {
                    ++gepusht;
                    jobs.add(
                        0,
                        [n, &frei, &gestoppt](std::stop_token stop) {
                            // Items 0 and 1 are quick; item 2 waits on a latch that never
                            // opens unless the walk stops it.
                            if (n >= 2) {
                                const auto bis = std::chrono::steady_clock::now() + 60s;
                                while (
                                    !frei && !stop.stop_requested() && std::chrono::steady_clock::now() < bis)
                                    std::this_thread::sleep_for(1ms);
                                if (stop.stop_requested())
                                    ++gestoppt;
                            }
                            return n;
                        },
                        &Teil::quadrat);
                });
                if (!weiter) {
                    gestopptGemeldet = true;
                    EXPECT_EQ(pipeline.workersAlive(), 0) << "push returned with every worker joined";
                    break;
                }
            }
            pipeline.finish();
            zeitgeber.stop();
        });
        EXPECT_TRUE(gestopptGemeldet);
        EXPECT_FALSE(pipeline.walking());
        EXPECT_LE(gepusht, 2 + 4) << "no more than the bound ahead of the held item";
        EXPECT_EQ(genommen, (std::vector<int> { 0, 1 })) << "the held item is never taken";
        if (weg == Weg::Esc) {
            EXPECT_GE(wiederholungen, 2) << "the timer ran while the walk waited";
        }
        EXPECT_EQ(pipeline.workersAlive(), 0);
        // Nothing of the stopped walk arrives afterwards, even once the latch opens.
        frei = true;
        QCoreApplication::processEvents();
        EXPECT_EQ(pipeline.taken(), int(genommen.size()));
        if (weg != Weg::TakeFalse) {
            EXPECT_GT(gestoppt.load(), 0) << "the held job was asked to stop";
        }
    }
}
