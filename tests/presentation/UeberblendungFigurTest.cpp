// The figure effects and the date effect: counts at their edges, tiny and odd frame sizes,
// what single frames show, and the faults of small frames and short transitions.

#include "presentation/Ueberblendung.h"
#include "tests/presentation/UeberblendungFigurErwartet.h"
#include "tests/presentation/UeberblendungFixture.h"

#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <functional>
#include <random>

#include <gtest/gtest.h>

namespace {

using namespace ueb_test;
using T = CUeberblendung;

// The ids of the figure family and the date effect.
const int kIds[]
    = { 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 37, 38, 43, 44, 45, 46, 61, 62, 64, 65, 66, 67 };

// Reaches the engine's protected helpers.
struct Zugang : T
{
    using T::DatumText;
    using T::T;
    using T::UmrissStift;
    void SetzeBreite(int w) { m_nBreite = w; }
};

std::vector<QImage> FigurFramesVon(int id, int n, const QImage& alt, const QImage& neu,
    const std::function<void(UeberblendungUmgebung&, T::Auftrag&)>& anpassen = {})
{
    FakeUmgebung fake;
    UeberblendungUmgebung u = fake.umgebung();
    auto auftrag = AuftragFuer(id, n, alt, neu);
    if (anpassen)
        anpassen(u, auftrag);
    T engine(u);
    engine.Berechne(auftrag);
    return engine.TakeFrames();
}

TEST(UeberblendungFigur, TinyAndOddFramesComputeWithoutFault)
{
    // Frames under 28 pixels made the random figure divide by zero; n = 1 made the zooming
    // tiles divide by zero. The sanitizer runs catch any such fault here.
    const QSize groessen[] = { { 3, 3 }, { 30, 20 }, { 1, 1 }, { 2, 200 }, { 200, 2 } };
    for (const QSize g : groessen) {
        const QImage alt = AltesBild(g.width(), g.height()), neu = NeuesBild(g.width(), g.height());
        for (const int id : kIds) {
            for (const int n : { 1, 2, 3, 20 }) {
                SCOPED_TRACE(
                    testing::Message() << "id " << id << " n " << n << " " << g.width() << "x" << g.height());
                const auto frames = FigurFramesVon(id, n, alt, neu);
                ASSERT_EQ(int(frames.size()), 2 + FigurUndDatumFrames(id, n, g.width(), g.height()));
                for (const QImage& f : frames)
                    ASSERT_EQ(f.size(), g);
                EXPECT_EQ(frames.back(), neu);
            }
        }
    }
}

TEST(UeberblendungFigur, SameSeedSameFrames)
{
    const QImage alt = AltesBild(64, 48), neu = NeuesBild(64, 48);
    for (const int id : kIds) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FigurFramesVon(id, 6, alt, neu), FigurFramesVon(id, 6, alt, neu));
    }
}

TEST(UeberblendungFigur, ZoomingTilesMakeFewerFramesForTheShowOnSlowerProcessors)
{
    struct Fall
    {
        const char* name;
        int id;
        int n;
        int aufrufer;
        unsigned mhz;
        int effektFrames;
    };
    const Fall faelle[] = {
        { "show at 2400 MHz: n becomes 16", 61, 20, T::VOLLBILD, 2400, 15 },
        { "test at an unknown clock", 62, 20, T::TEST, 0, 15 },
        { "film keeps n", 61, 20, T::FILM, 2400, 19 },
        { "preview keeps n", 62, 20, T::VORSCHAU, 0, 19 },
        { "3200 MHz keeps n", 61, 20, T::VOLLBILD, 3200, 19 },
        { "n = 1 stays 1 (no frame, no division by 0)", 61, 1, T::VOLLBILD, 0, 0 },
        { "n = 2 becomes 1", 62, 2, T::TEST, 1000, 0 },
        { "n = 5 becomes 4", 61, 5, T::VOLLBILD, 1000, 3 },
        { "growing rectangles never shorten", 37, 20, T::VOLLBILD, 0, 19 },
        { "shrinking rectangles never shorten", 38, 20, T::TEST, 0, 19 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto frames = FigurFramesVon(
            f.id, f.n, AltesBild(60, 30), NeuesBild(60, 30), [&](UeberblendungUmgebung& u, T::Auftrag& a) {
                u.nProzessorMHz = f.mhz;
                a.nAufrufer = f.aufrufer;
            });
        EXPECT_EQ(int(frames.size()), f.effektFrames + 2);
    }
}

TEST(UeberblendungFigur, FirstEffectFrameIsTheOldPicture)
{
    // Figures of no size, whole cells of the old picture, triangles still in place or still
    // outside: the first effect frame shows the old picture alone.
    const QImage alt = AltesBild(90, 60), neu = NeuesBild(90, 60);
    for (const int id : { 27, 28, 29, 30, 43, 44, 64, 65 }) {
        SCOPED_TRACE(id);
        const auto frames = FigurFramesVon(id, 8, alt, neu);
        ASSERT_GE(frames.size(), 3u);
        EXPECT_EQ(frames[1], alt);
    }
    // Shrinking ellipses start as the ellipse in each whole cell: the cells' corners already
    // show the new picture, their centres the old one.
    std::mt19937 gen(42);
    const int spalten = std::uniform_int_distribution<int>(0, 8)(gen) + 2;
    const int reihen = std::uniform_int_distribution<int>(0, 8)(gen) + 2;
    const QPoint mitte(90 / spalten / 2, 60 / reihen / 2);
    for (const int id : { 45, 46 }) {
        SCOPED_TRACE(id);
        const QImage frame = FigurFramesVon(id, 8, alt, neu)[1];
        EXPECT_EQ(frame.pixel(0, 0), neu.pixel(0, 0));
        EXPECT_EQ(frame.pixel(89, 59), neu.pixel(89, 59));
        EXPECT_EQ(frame.pixel(mitte), alt.pixel(mitte));
    }
}

// Checks every pixel whose centre `soll` decides (1 new, 0 old, -1 either).
void PruefePixel(const QImage& frame, const QImage& alt, const QImage& neu,
    const std::function<int(double x, double y)>& soll)
{
    ASSERT_FALSE(frame.isNull());
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const int s = soll(x + 0.5, y + 0.5);
            if (s >= 0) {
                ASSERT_EQ(frame.pixel(x, y), (s ? neu : alt).pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(UeberblendungFigur, GridTakesColumnsRowsAndDirectionFromThreeDraws)
{
    // The same three numbers drawn from the engine's generator with the same seed give the
    // grid; frame f = 1 shows rectangles of half the step's size round each cell's centre.
    const int W = 120, H = 90, n = 4;
    std::mt19937 gen(42);
    auto zufall = [&](int m) { return std::uniform_int_distribution<int>(0, m - 1)(gen); };
    const int spalten = zufall(9) + 2;
    const int reihen = zufall(9) + 2;
    const double cw = double(W) / spalten, ch = double(H) / reihen;
    const double gx = cw / n * 0.5, gy = ch / n * 0.5;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    auto inZelle = [&](double x, double y, double ax, double ay) {
        const double zx = std::fmod(x, cw) - cw / 2, zy = std::fmod(y, ch) - ch / 2;
        const double d = std::max(std::abs(zx) / ax, std::abs(zy) / ay);
        return d < 0.8 ? 1 : (d > 1.2 ? 0 : -1);
    };
    PruefePixel(FigurFramesVon(27, n, alt, neu)[2], alt, neu,
        [&](double x, double y) { return inZelle(x, y, gx, gy); });
    // Shrinking: the old picture in three quarters of each cell, the new one round it.
    PruefePixel(FigurFramesVon(43, n, alt, neu)[2], alt, neu, [&](double x, double y) {
        const int drin = inZelle(x, y, cw / 2 - gx, ch / 2 - gy);
        return drin < 0 ? -1 : 1 - drin;
    });
}

TEST(UeberblendungFigur, FourTrianglesFromTheCentreMoveAtLeastOnePixel)
{
    // W = 100 and n = 60: the horizontal step W / 2n is 0 and counts as 1, so after ten
    // steps the new picture shows as a diamond 10 pixels each way round the centre.
    const int W = 100, H = 40, n = 60;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    const auto frames = FigurFramesVon(31, n, alt, neu);
    ASSERT_EQ(int(frames.size()), n + 2);
    PruefePixel(frames[10], alt, neu, [](double x, double y) {
        const double d = std::abs(x - 50) / 10 + std::abs(y - 20) / 10;
        return d < 0.7 ? 1 : -1;
    });
    // Towards the centre with the same steps: the apexes have come ten pixels in from the
    // edges, the old picture still in the middle.
    PruefePixel(FigurFramesVon(32, n, alt, neu)[10], alt, neu, [](double x, double y) {
        const double d = std::abs(x - 50) / 40 + std::abs(y - 20) / 10;
        return d < 0.5 ? 0 : -1;
    });
}

TEST(UeberblendungFigur, StripsAndGrowingTilesAtAKnownStep)
{
    const int W = 40, H = 20;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    struct Fall
    {
        const char* name;
        int id;
        int n;
        int index;
        std::function<int(double x, double y)> neu;
    };
    // Strips at n = 4, j = 2: sx = 5, sy = 2.5, so 10 columns at both sides of the upper half
    // and 5 rows at the bottom.
    auto streifen = [](double x, double y) { return (y < 10 && (x < 10 || x > 30)) || y > 15 ? 1 : 0; };
    const Fall faelle[] = {
        { "strips growing from the edges", 66, 4, 2, streifen },
        { "old picture withdrawing to the edges", 67, 4, 2,
            [&](double x, double y) { return 1 - streifen(x, y); } },
        { "4 x 3 rectangles half the cell at n = 2", 37, 2, 1,
            [](double x, double y) {
                // cells 10 x 6.67, rectangles 5 x 3.33 round each centre
                const double zx = std::abs(std::fmod(x, 10.0) - 5) / 2.5;
                const double zy = std::abs(std::fmod(y, 20.0 / 3) - 10.0 / 3) / (10.0 / 6);
                const double d = std::max(zx, zy);
                return d < 0.8 ? 1 : (d > 1.2 ? 0 : -1);
            } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        PruefePixel(FigurFramesVon(f.id, f.n, alt, neu)[size_t(f.index)], alt, neu, f.neu);
    }
}

TEST(UeberblendungFigur, ZoomingTilesShowTheirCellScaled)
{
    // 3 x 3 tiles of a picture of flat quarters at n = 2 (film, no shortening): each tile is
    // its cell of the new picture at half size round the cell's centre.
    const int W = 120, H = 120;
    const QImage alt = AltesBild(W, H), neu = Viertel(W, H);
    const auto frames = FigurFramesVon(
        61, 2, alt, neu, [](UeberblendungUmgebung&, T::Auftrag& a) { a.nAufrufer = T::FILM; });
    ASSERT_EQ(frames.size(), 3u);
    const QImage& f = frames[1];
    // Cell (0, 0) lies in the red quarter; its tile covers (10, 10)-(30, 30).
    EXPECT_EQ(f.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(f.pixel(5, 5), alt.pixel(5, 5));
    // The centre cell (40..80) holds all four colours scaled round (60, 60).
    EXPECT_EQ(f.pixel(55, 55), qRgb(255, 0, 0));
    EXPECT_EQ(f.pixel(65, 55), qRgb(0, 255, 0));
    EXPECT_EQ(f.pixel(65, 65), qRgb(0, 0, 255));
    EXPECT_EQ(f.pixel(55, 65), qRgb(255, 255, 0));
    // Shrinking (62): the old picture's tiles over the new picture.
    const auto klein = FigurFramesVon(
        62, 2, alt, neu, [](UeberblendungUmgebung&, T::Auftrag& a) { a.nAufrufer = T::FILM; });
    EXPECT_EQ(klein[1].pixel(5, 5), neu.pixel(5, 5));
}

TEST(UeberblendungFigur, RandomFigureEndsOnceAllPointsHaveLeft)
{
    // Up to 3n frames; on a large picture the points leave it well before.
    for (const unsigned seed : { 1u, 42u, 7777u }) {
        SCOPED_TRACE(seed);
        FakeUmgebung fake;
        fake.startwert = seed;
        T engine(fake.umgebung());
        engine.Berechne(AuftragFuer(25, 20, AltesBild(300, 200), NeuesBild(300, 200)));
        const int effekt = int(engine.Frames().size()) - 2;
        EXPECT_EQ(effekt, FigurUndDatumFrames(25, 20, 300, 200, seed));
        EXPECT_GE(effekt, 1);
        EXPECT_LE(effekt, 60);
    }
}

TEST(UeberblendungFigur, OutlinePenIsOnePixelOnNarrowFrames)
{
    FakeUmgebung fake;
    Zugang engine(fake.umgebung());
    const QList<QRgb> farben
        = { 0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFF00FF, 0xFFFFFF00, 0xFF00FFFF };
    struct Fall
    {
        int breite;
        bool schmal;
        qreal stift;
    };
    for (const Fall f : { Fall { 199, true, 1.0 }, Fall { 200, true, 3.0 }, Fall { 30, false, 3.0 } }) {
        SCOPED_TRACE(f.breite);
        engine.SetzeBreite(f.breite);
        const QPen stift = engine.UmrissStift(f.schmal);
        EXPECT_EQ(stift.widthF(), f.stift);
        EXPECT_TRUE(farben.contains(stift.color().rgba()));
    }
}

TEST(UeberblendungDatum, TextHasTwoDigitYears)
{
    struct Fall
    {
        COleDateTime datum;
        const char* text;
    };
    const Fall faelle[] = {
        { COleDateTime(2007, 12, 24, 18, 30, 5), "24.12.07\n18:30:05" },
        { COleDateTime(1999, 12, 24, 0, 0, 0), "24.12.99\n00:00:00" },
        { COleDateTime(1985, 1, 2, 3, 4, 5), "02.01.85\n03:04:05" },
        { COleDateTime(2105, 7, 1, 23, 59, 59), "01.07.05\n23:59:59" },
        { COleDateTime(2000, 2, 29, 12, 0, 0), "29.02.00\n12:00:00" },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Zugang::DatumText(f.datum), QString::fromLatin1(f.text));
}

TEST(UeberblendungDatum, WithoutAValidDateTheSurroundingsGiveNow)
{
    const QImage alt = AltesBild(240, 160), neu = NeuesBild(240, 160);
    const COleDateTime weihnacht(2007, 12, 24, 18, 30, 5);
    const COleDateTime ostern(2008, 3, 23, 10, 0, 0);
    const COleDateTime ungueltig(0.0, COleDateTime::invalid);
    auto mit = [&](const COleDateTime* datum, const COleDateTime& jetzt) {
        return FigurFramesVon(35, 5, alt, neu, [&](UeberblendungUmgebung& u, T::Auftrag& a) {
            u.datumJetzt = [jetzt] { return jetzt; };
            a.pDatum = datum;
        });
    };
    const auto gegeben = mit(&weihnacht, ostern);
    EXPECT_EQ(mit(nullptr, weihnacht), gegeben);
    EXPECT_EQ(mit(&ungueltig, weihnacht), gegeben);
    EXPECT_NE(mit(nullptr, ostern), gegeben);
}

TEST(UeberblendungDatum, LastFrameShowsTheOldPictureOnlyInTheLetters)
{
    const int W = 240, H = 160, n = 5;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    const COleDateTime datum(2007, 12, 24, 18, 30, 5);
    const auto frames
        = FigurFramesVon(35, n, alt, neu, [&](UeberblendungUmgebung&, T::Auftrag& a) { a.pDatum = &datum; });
    ASSERT_EQ(int(frames.size()), n + 2);
    const QImage& letzter = frames[size_t(n)];
    int altInDerMitte = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const bool mitte = x > W / 5 && x < W - W / 5 && y > H / 4 && y < H - H / 4;
            if (letzter.pixel(x, y) == alt.pixel(x, y)) {
                ASSERT_TRUE(mitte) << x << "," << y; // old only in the letters
                ++altInDerMitte;
            }
        }
    }
    EXPECT_GT(altInDerMitte, 100);
    EXPECT_EQ(letzter.pixel(10, 10), neu.pixel(10, 10));
    // The first frame: a small rectangle of the new picture, the letters cut out of it.
    const QImage& erster = frames[1];
    EXPECT_EQ(erster.pixel(10, 10), alt.pixel(10, 10));
}

} // namespace
