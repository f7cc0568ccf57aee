// The frame player on a clock and a timer the test drives: when each frame is shown, late
// frames, Esc, and the hand-over from the engine.

#include "presentation/UeberblendungPlayer.h"
#include "presentation/Ueberblendung.h"
#include "tests/presentation/UeberblendungFixture.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace ueb_test;

// A target that notes when each frame came and keeps it, as a window keeps its picture.
struct Ziel : IFrameZiel
{
    qint64* uhr = nullptr;
    QList<qint64> zeiten;
    QList<QImage> frames;
    std::function<void(int)> beimZeigen; ///< runs while frame i is shown

    void ZeigeFrame(const QImage& frame) override
    {
        zeiten.append(*uhr);
        frames.append(frame);
        if (beimZeigen)
            beimZeigen(int(frames.size()) - 1);
    }
};

// The fake timer: remembers the one pending wake-up; Laufen moves the clock to it and ticks
// until nothing is pending.
struct Takt
{
    qint64 jetzt = 1000;
    std::optional<qint64> faellig;
    QList<int> anfragen;

    CUeberblendungPlayer::Zeitgeber zeitgeber()
    {
        return { [this] { return jetzt; },
            [this](int ms) {
                anfragen.append(ms);
                faellig = jetzt + ms;
            },
            [this] { faellig.reset(); } };
    }
    void Laufen(CUeberblendungPlayer& player)
    {
        while (faellig) {
            jetzt = std::max(jetzt, *faellig);
            faellig.reset();
            player.Tick();
        }
    }
};

std::vector<QImage> Frames(int anzahl)
{
    std::vector<QImage> frames;
    for (int i = 0; i < anzahl; ++i) {
        QImage f(4, 4, QImage::Format_ARGB32_Premultiplied);
        f.fill(qRgb(i, 0, 0));
        frames.push_back(f);
    }
    return frames;
}

TEST(UeberblendungPlayer, ShowsEachFrameWhenItIsDue)
{
    struct Fall
    {
        int frames;
        quint32 dauer;
        QList<qint64> zeiten; ///< relative to the start
    };
    const Fall faelle[] = {
        { 5, 1000, { 0, 200, 400, 600, 800 } },
        { 3, 1000, { 0, 333, 666 } }, // the interval is an integer division
        { 2, 0, { 0, 0 } },
        { 1, 1000, { 0 } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.frames);
        Takt takt;
        Ziel ziel;
        ziel.uhr = &takt.jetzt;
        CUeberblendungPlayer player(ziel);
        player.SetZeitgeber(takt.zeitgeber());
        QSignalSpy ende(&player, &CUeberblendungPlayer::abgespielt);
        player.Start(Frames(f.frames), f.dauer);
        ASSERT_EQ(ziel.zeiten.size(), 1) << "frame 0 at once";
        takt.Laufen(player);
        QList<qint64> relativ;
        for (qint64 t : ziel.zeiten)
            relativ.append(t - 1000);
        EXPECT_EQ(relativ, f.zeiten);
        EXPECT_EQ(ende.count(), 1);
        EXPECT_FALSE(player.IsAktiv());
        for (int i = 0; i < f.frames; ++i)
            EXPECT_EQ(qRed(ziel.frames[i].pixel(0, 0)), i);
    }
}

TEST(UeberblendungPlayer, ASlowFrameIsFollowedByTheLateOnesAtOnceNoneSkipped)
{
    Takt takt;
    Ziel ziel;
    ziel.uhr = &takt.jetzt;
    ziel.beimZeigen = [&](int i) {
        if (i == 1)
            takt.jetzt += 500; // frame 1 takes half a second to paint
    };
    CUeberblendungPlayer player(ziel);
    player.SetZeitgeber(takt.zeitgeber());
    player.Start(Frames(6), 1200); // every 200 ms
    takt.Laufen(player);
    // Frame 1 at 200 ends at 700: frames 2 (400) and 3 (600) are late and come at once;
    // frame 4 is due at 800 again.
    EXPECT_EQ(ziel.zeiten, (QList<qint64> { 1000, 1200, 1700, 1700, 1800, 2000 }));
    EXPECT_EQ(takt.anfragen, (QList<int> { 200, 0, 0, 100, 200 }));
}

TEST(UeberblendungPlayer, EachFrameIsFreedOnceShown)
{
    Takt takt;
    Ziel ziel;
    ziel.uhr = &takt.jetzt;
    CUeberblendungPlayer player(ziel);
    player.SetZeitgeber(takt.zeitgeber());
    ziel.beimZeigen = [&](int i) {
        // The player let go of the frame it shows: the target holds the only reference.
        EXPECT_EQ(player.GetVerbleibend(), size_t(4 - i - 1));
    };
    player.Start(Frames(4), 400);
    takt.Laufen(player);
    for (QImage& f : ziel.frames)
        EXPECT_TRUE(f.isDetached());
}

TEST(UeberblendungPlayer, EscFreesTheRestAndTellsTheCaller)
{
    struct Fall
    {
        const char* name;
        bool ueberAbfrage; ///< Esc from the poll before a frame, else from the window's key press
    };
    for (const Fall f : { Fall { "poll", true }, Fall { "key press", false } }) {
        SCOPED_TRACE(f.name);
        Takt takt;
        Ziel ziel;
        ziel.uhr = &takt.jetzt;
        CUeberblendungPlayer player(ziel);
        player.SetZeitgeber(takt.zeitgeber());
        int abfragen = 0;
        if (f.ueberAbfrage)
            player.SetEscAbfrage([&] { return ++abfragen >= 3; });
        else
            ziel.beimZeigen = [&](int i) {
                if (i == 1)
                    player.Abbrechen();
            };
        QSignalSpy ende(&player, &CUeberblendungPlayer::abgespielt);
        QSignalSpy abgebrochen(&player, &CUeberblendungPlayer::abgebrochen);
        player.Start(Frames(6), 600);
        takt.Laufen(player);
        EXPECT_EQ(ziel.frames.size(), 2);
        EXPECT_EQ(abgebrochen.count(), 1);
        EXPECT_EQ(ende.count(), 0);
        EXPECT_EQ(player.GetVerbleibend(), 0u);
        EXPECT_FALSE(player.IsAktiv());
        EXPECT_FALSE(takt.faellig.has_value());
    }
}

TEST(UeberblendungPlayer, EngineHandsAnUnknownIdOverToThePlayer)
{
    FakeUmgebung fake;
    CUeberblendung engine(fake.umgebung());
    Takt takt;
    Ziel ziel;
    ziel.uhr = &takt.jetzt;
    CUeberblendungPlayer player(ziel);
    player.SetZeitgeber(takt.zeitgeber());
    QSignalSpy ende(&player, &CUeberblendungPlayer::abgespielt);
    auto auftrag = AuftragFuer(5000, 20, AltesBild(30, 20), NeuesBild(30, 20));
    auftrag.nDauer = 1000;
    EXPECT_TRUE(engine.Berechne(auftrag, &player));
    EXPECT_TRUE(engine.Frames().empty());
    takt.Laufen(player);
    EXPECT_EQ(ziel.zeiten, (QList<qint64> { 1000, 1500 }));
    ASSERT_EQ(ziel.frames.size(), 2);
    EXPECT_EQ(ziel.frames[0], AltesBild(30, 20));
    EXPECT_EQ(ziel.frames[1], NeuesBild(30, 20));
    EXPECT_EQ(ende.count(), 1);
}

TEST(UeberblendungPlayer, EscWhileComputingHandsNothingOver)
{
    FakeUmgebung fake;
    fake.escAbAbfrage = 2;
    CUeberblendung engine(fake.umgebung());
    Takt takt;
    Ziel ziel;
    ziel.uhr = &takt.jetzt;
    CUeberblendungPlayer player(ziel);
    player.SetZeitgeber(takt.zeitgeber());
    auto auftrag = AuftragFuer(1, 20, AltesBild(30, 20), NeuesBild(30, 20));
    auftrag.bTastenabfrage = true;
    EXPECT_FALSE(engine.Berechne(auftrag, &player));
    EXPECT_TRUE(ziel.frames.isEmpty());
    EXPECT_EQ(engine.Frames().size(), 3u); // kept for the caller: old, one frame, new
    // Played later from the paint handler, as the full-screen window does.
    engine.Abspielen(player);
    takt.Laufen(player);
    EXPECT_EQ(ziel.frames.size(), 3);
    EXPECT_TRUE(engine.Frames().empty());
}

TEST(UeberblendungPlayer, RealTimerPlaysThroughTheEventLoop)
{
    qint64 unbenutzt = 0;
    Ziel ziel;
    ziel.uhr = &unbenutzt;
    CUeberblendungPlayer player(ziel);
    QSignalSpy ende(&player, &CUeberblendungPlayer::abgespielt);
    player.Start(Frames(3), 60);
    EXPECT_EQ(ziel.frames.size(), 1);
    EXPECT_TRUE(ende.wait(5000));
    EXPECT_EQ(ziel.frames.size(), 3);
}

} // namespace
