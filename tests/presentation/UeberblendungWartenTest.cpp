// The wait that makes a slide-show change last at least half the slide time: through the
// injected waiter, in steps of at most 100 ms, ended by Esc.

#include "presentation/Ueberblendung.h"
#include "tests/presentation/UeberblendungFixture.h"

#include <numeric>

#include <gtest/gtest.h>

namespace {

using namespace ueb_test;
using T = CUeberblendung;

// The expected wait is half of nAnzeigezeit, in whole milliseconds, less the computing time and
// not below 0; slide times under 3000 wait not at all. For 6000 with 2950 ms of computing that is
// 3000 - 2950 = 50, one short step.
TEST(UeberblendungWarten, WaitsForHalfTheSlideTimeLessTheComputingTime)
{
    struct Fall
    {
        const char* name;
        int anzeigezeit;
        qint64 rechenzeit;
        int gewartet; ///< ms in all
    };
    const Fall faelle[] = {
        { "below 3000 never waits", 2999, 0, 0 },
        { "no slides", -1, 0, 0 },
        { "6000 after 1000 ms of computing", 6000, 1000, 2000 },
        { "3000 from the start", 3000, 0, 1500 },
        { "odd slide time, integer half", 3001, 0, 1500 },
        { "computing took longer than half", 6000, 3500, 0 },
        { "uneven rest ends with a short step", 6000, 2950, 50 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        FakeUmgebung fake;
        fake.rechenzeit = f.rechenzeit;
        T engine(fake.umgebung());
        auto auftrag = AuftragFuer(4, 20, AltesBild(30, 20), NeuesBild(30, 20));
        auftrag.nAnzeigezeit = f.anzeigezeit;
        engine.Berechne(auftrag);
        EXPECT_EQ(std::accumulate(fake.gewartet.begin(), fake.gewartet.end(), 0), f.gewartet);
        // Each step is bounded on its own, since the sum alone would also accept one long wait.
        for (int ms : fake.gewartet)
            EXPECT_LE(ms, 100);
        // The 20 steps give 21 frames in each case, so waiting neither adds nor drops a frame.
        EXPECT_EQ(engine.Frames().size(), 21u);
    }
}

// The full wait would be 3000 - 1000 = 2000 ms. The key is polled before each step, so four steps
// pass and the fifth poll ends it with Berechne returning false.
TEST(UeberblendungWarten, EscEndsTheWait)
{
    FakeUmgebung fake;
    fake.rechenzeit = 1000;
    fake.escAbAbfrage = 5; // the effect of an unknown id polls nothing: all polls are the wait's
    T engine(fake.umgebung());
    int abbruch = 0;
    auto auftrag = AuftragFuer(5000, 20, AltesBild(30, 20), NeuesBild(30, 20));
    auftrag.nAnzeigezeit = 6000;
    auftrag.bTastenabfrage = true;
    auftrag.pAbbruch = &abbruch;
    EXPECT_FALSE(engine.Berechne(auftrag));
    EXPECT_EQ(fake.gewartet.size(), 4);
    EXPECT_EQ(abbruch, 1);
    EXPECT_EQ(engine.Frames().size(), 2u);
}

// bTastenabfrage stays unset here, so the Esc that the first poll would report is not asked for
// and all 4000 / 2 = 2000 ms pass.
TEST(UeberblendungWarten, WithoutAnAbortWindowTheWaitRunsToItsEnd)
{
    FakeUmgebung fake;
    fake.escAbAbfrage = 1;
    T engine(fake.umgebung());
    auto auftrag = AuftragFuer(1, 5, AltesBild(30, 20), NeuesBild(30, 20));
    auftrag.nAnzeigezeit = 4000;
    engine.Berechne(auftrag);
    EXPECT_EQ(std::accumulate(fake.gewartet.begin(), fake.gewartet.end(), 0), 2000);
    EXPECT_EQ(fake.tastenAbfragen, 0);
}

} // namespace
