// Engines on several threads at once, as the film-making worker computes while the slide show
// computes on the GUI thread: each engine keeps to itself, so with the same seed two threads
// get exactly the frames and the random numbers one thread gets.

#include "presentation/FrameSpeicher.h"
#include "presentation/Ueberblendung.h"
#include "tests/presentation/UeberblendungFixture.h"

#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace ueb_test;

struct Ergebnis
{
    std::vector<std::vector<QImage>> frames;
    std::vector<int> zufall;
};

// Every effect of the table once, on the given pictures, then a few draws of the generator.
Ergebnis Rechnen(const QImage& alt, const QImage& neu, std::atomic<bool>* abbruch)
{
    UeberblendungUmgebung u = UeberblendungUmgebung::FuerWorker(abbruch);
    u.startwert = [] { return 4711u; };
    // The date effect writes "now" for a picture without a date: one fixed moment for all runs.
    u.datumJetzt = [] { return COleDateTime(2007, 12, 24, 18, 30, 5); };
    CUeberblendung engine(u);
    Ergebnis e;
    for (int i = 0; i < CUeberblendung::UEBERBLENDUNG_ANZAHL; ++i) {
        CUeberblendung::Auftrag a = AuftragFuer(CUeberblendung::UEBERBLENDUNG_TABELLE[i].nId, 6, alt, neu);
        a.nAufrufer = CUeberblendung::FILM;
        a.bTastenabfrage = true;
        engine.Berechne(a);
        e.frames.push_back(engine.TakeFrames());
        for (int k = 0; k < 8; ++k)
            e.zufall.push_back(engine.Zufall(1000));
    }
    return e;
}

TEST(UeberblendungThreads, TwoEnginesOnTwoThreadsGiveTheirSingleThreadFrames)
{
    // Both threads read the same pictures (QImage shares them between threads for reading).
    const QImage alt = AltesBild(64, 48);
    const QImage neu = NeuesBild(64, 48);
    std::atomic<bool> nie { false };
    const Ergebnis allein = Rechnen(alt, neu, &nie);

    Ergebnis a, b;
    std::thread t1([&] { a = Rechnen(alt, neu, &nie); });
    std::thread t2([&] { b = Rechnen(alt, neu, &nie); });
    t1.join();
    t2.join();
    for (const Ergebnis* e : { &a, &b }) {
        ASSERT_EQ(e->frames.size(), allein.frames.size());
        for (size_t i = 0; i < allein.frames.size(); ++i) {
            ASSERT_EQ(e->frames[i].size(), allein.frames[i].size()) << i;
            for (size_t k = 0; k < allein.frames[i].size(); ++k)
                ASSERT_EQ(e->frames[i][k], allein.frames[i][k]) << i << " " << k;
        }
        EXPECT_EQ(e->zufall, allein.zufall);
    }
}

TEST(UeberblendungThreads, TheWorkersCancelFlagEndsTheEffect)
{
    const QImage alt = AltesBild(64, 48);
    const QImage neu = NeuesBild(64, 48);
    std::atomic<bool> abbruch { true };
    std::vector<QImage> frames;
    int ergebnis = 0;
    std::thread t([&] {
        CUeberblendung engine(UeberblendungUmgebung::FuerWorker(&abbruch));
        CUeberblendung::Auftrag a = AuftragFuer(1, 20, alt, neu);
        a.bTastenabfrage = true;
        a.pAbbruch = &ergebnis;
        engine.Berechne(a);
        frames = engine.TakeFrames();
    });
    t.join();
    EXPECT_EQ(ergebnis, 1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames.back(), neu);
}

TEST(UeberblendungThreads, FramesFreedOnAnotherThreadReturnTheirMemory)
{
    // The player frees frames on the GUI thread while the next transition may be computed
    // elsewhere: handing memory back and taking it race on the store.
    auto speicher = CFrameSpeicher::Neu();
    speicher->SetGrenze(8);
    std::vector<QImage> frames;
    for (int i = 0; i < 8; ++i)
        frames.push_back(speicher->NeuesBild(1024, 768));
    std::thread freigeber([&] {
        for (QImage& f : frames)
            f = QImage();
    });
    std::vector<QImage> neue;
    for (int i = 0; i < 8; ++i) {
        neue.push_back(speicher->NeuesBild(1024, 768));
        neue.back().fill(0xFF000000u + uint(i));
    }
    freigeber.join();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(neue[size_t(i)].pixel(5, 5), 0xFF000000u + uint(i));
    EXPECT_LE(speicher->GetGehalten(), 8u);
}

} // namespace
