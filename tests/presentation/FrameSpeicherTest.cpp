// The frames' memory: what a freed frame hands back serves the next frame of the same size,
// within the bound, and a frame that outlives its store still frees itself.

#include "presentation/FrameSpeicher.h"
#include "presentation/Ueberblendung.h"
#include "tests/presentation/UeberblendungFixture.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

namespace {

using namespace ueb_test;

constexpr int kW = 1024, kH = 768; // 3 MB: large enough to be kept

TEST(FrameSpeicher, FreedFramesServeTheNextOnesWithinTheBound)
{
    struct Fall
    {
        const char* name;
        std::size_t grenze;
        int frames;
        std::size_t gehalten; ///< kept after all frames were freed
    };
    const Fall faelle[] = {
        { "nothing kept without a bound", 0, 3, 0 },
        { "all kept within the bound", 5, 3, 3 },
        { "the bound caps what is kept", 2, 4, 2 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto speicher = CFrameSpeicher::Neu();
        speicher->SetGrenze(f.grenze);
        QSet<const uchar*> adressen;
        {
            std::vector<QImage> frames;
            for (int i = 0; i < f.frames; ++i) {
                frames.push_back(speicher->NeuesBild(kW, kH));
                ASSERT_FALSE(frames.back().isNull());
                frames.back().fill(0xFF102030u);
                adressen.insert(frames.back().constBits());
            }
            EXPECT_EQ(speicher->GetGehalten(), 0u);
        }
        EXPECT_EQ(speicher->GetGehalten(), f.gehalten);
        // The next frames take the kept memory first.
        std::vector<QImage> wieder;
        for (std::size_t i = 0; i < f.gehalten; ++i) {
            wieder.push_back(speicher->NeuesBild(kW, kH));
            EXPECT_TRUE(adressen.contains(wieder.back().constBits()));
        }
        EXPECT_EQ(speicher->GetGehalten(), 0u);
    }
}

TEST(FrameSpeicher, AnotherSizeDropsWhatIsKept)
{
    auto speicher = CFrameSpeicher::Neu();
    speicher->SetGrenze(4);
    QImage alt = speicher->NeuesBild(kW, kH);
    speicher->NeuesBild(kW, kH); // freed at once: kept
    EXPECT_EQ(speicher->GetGehalten(), 1u);
    QImage anders = speicher->NeuesBild(kW + 8, kH);
    EXPECT_EQ(speicher->GetGehalten(), 0u);
    alt = QImage(); // of the old size, back late: not kept
    EXPECT_EQ(speicher->GetGehalten(), 0u);
    anders = QImage();
    EXPECT_EQ(speicher->GetGehalten(), 1u);
    speicher->Leeren();
    EXPECT_EQ(speicher->GetGehalten(), 0u);
}

TEST(FrameSpeicher, PicturesAndCopiesBehaveLikeOrdinaryImages)
{
    auto speicher = CFrameSpeicher::Neu();
    speicher->SetGrenze(2);
    const QImage muster = NeuesBild(kW, kH);
    const QImage kopie = speicher->Kopie(muster);
    EXPECT_EQ(kopie, muster);
    EXPECT_NE(kopie.constBits(), muster.constBits());
    // Writing into a copy of a frame detaches it; the frame stays as it was.
    QImage zweite = kopie;
    zweite.setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(kopie, muster);
    // A small picture is an ordinary one and never kept.
    const QImage klein = speicher->NeuesBild(30, 20);
    EXPECT_EQ(klein.size(), QSize(30, 20));
    EXPECT_EQ(speicher->MachFrame(30, 20, AltesBild(10, 10), 0xFF000000u).pixel(20, 15), 0xFF000000u);
}

TEST(FrameSpeicher, AFrameOutlivingItsStoreFreesItself)
{
    QImage frame;
    {
        auto speicher = CFrameSpeicher::Neu();
        speicher->SetGrenze(3);
        frame = speicher->NeuesBild(kW, kH);
        frame.fill(0xFFFFFFFFu);
    }
    EXPECT_EQ(frame.pixel(kW - 1, kH - 1), 0xFFFFFFFFu);
    frame = QImage(); // no store to go back to: freed, which AddressSanitizer would check
}

TEST(FrameSpeicher, AnEngineReusesTheMemoryOfItsLastTransition)
{
    FakeUmgebung fake;
    CUeberblendung engine(fake.umgebung());
    const QImage alt = AltesBild(kW, kH), neu = NeuesBild(kW, kH);
    engine.Berechne(AuftragFuer(4, 6, alt, neu));
    QSet<const uchar*> vorher;
    for (const QImage& f : engine.Frames())
        vorher.insert(f.constBits());
    engine.DeleteFrames();
    engine.Berechne(AuftragFuer(13, 6, alt, neu));
    int wieder = 0;
    for (const QImage& f : engine.Frames())
        wieder += vorher.contains(f.constBits()) ? 1 : 0;
    EXPECT_GE(wieder, 6);
    EXPECT_EQ(engine.Frames().back(), neu);
}

} // namespace
