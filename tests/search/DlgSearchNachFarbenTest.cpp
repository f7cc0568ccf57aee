// The colour search: the window around the chosen colour, the pixel rule and the pass table
// that stands for it, the share and the threshold on thumbnails the tests paint, and the
// dialog's settings, change handler and painted places.

#include "search/DlgSearchNachFarben.h"
#include "core/image/ThumbnailBlob.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/StringIds.h"
#include "search/FarbFenster.h"
#include "search/SucheIds.h"
#include "tests/search/SuchDialogFixture.h"
#include "tests/support/Screenshot.h"

#include "resources/StringTable.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QRadioButton>
#include <atomic>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;
using namespace suchtest;

namespace {

// Checks the colour search from the inside out. Berechne turns a colour and two tolerances into a
// window of hue, lightness and saturation, and Passt judges a pixel by it. FarbTabelle, once
// filled from a window, must give the same answers faster, for single colours, for counts over
// whole images and for the percentage. The dialog tests then follow the settings from the ini file
// and the radios into window and threshold, and the pictures through sampling in batches to the
// list of hits.
class OffenerDlgSearchNachFarben : public CDlgSearchNachFarben
{
public:
    using CDlgSearchNachFarben::CDlgSearchNachFarben;
    using CDlgSearchNachFarben::OnInitDialog;
};

// Takes hue, lightness and saturation in that order. The tests stay within 0 to 240, the scale on
// which the windows wrap and clamp.
HLSDATEN hls(int h, int l, int s)
{
    HLSDATEN d;
    d.hue = std::uint16_t(h);
    d.lightness = std::uint16_t(l);
    d.saturation = std::uint16_t(s);
    return d;
}

// Packs red into the lowest byte and blue into bits 16 to 23, the reverse of Qt's own order: (10,
// 20, 200) becomes 0xC8140A.
quint32 colorref(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// The inverse of colorref; anything above bit 23 is dropped.
QColor ausColorref(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TEST(FarbFenster, WindowWrapsTheHueAndClampsLightnessAndSaturation)
{
    struct Fall
    {
        const char* name;
        HLSDATEN farbe;
        int nFarb;
        int nHell;
        // A hueLow greater than hueHigh is a valid result: it marks a range that runs across 0.
        int hueLow, hueHigh, lLow, lHigh, sLow, sHigh;
    };
    // Hue wraps by 240: 0 - 10 gives 230, and 235 + 10 = 245 gives 5, while 230 + 10 = 240 stays.
    // Lightness and saturation are cut off instead: 20 - 30 gives 0, and 230 + 30 gives 240. The
    // saturation range has no setting of its own; it is 50 to either side, so 191 gives 141 to 240
    // and 40 gives 0 to 90.
    const Fall faelle[] = {
        { "red +-10 wraps below 0", hls(0, 120, 240), 10, 50, 230, 10, 70, 170, 190, 240 },
        { "lightness 20 +-30, saturation 40", hls(80, 20, 40), 20, 30, 60, 100, 0, 50, 0, 90 },
        { "hue 235 +-10 wraps above 240", hls(235, 120, 100), 10, 10, 225, 5, 110, 130, 50, 150 },
        { "hue 230 +10 is 240, no wrap", hls(230, 120, 100), 10, 10, 220, 240, 110, 130, 50, 150 },
        { "light colour clamps at 240", hls(120, 230, 190), 50, 30, 70, 170, 200, 240, 140, 240 },
        { "saturation 191", hls(120, 120, 191), 50, 90, 70, 170, 30, 210, 141, 240 },
        { "saturation 50", hls(120, 120, 50), 50, 90, 70, 170, 30, 210, 0, 100 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const FarbFenster w = FarbFenster::Berechne(f.farbe, f.nFarb, f.nHell);
        EXPECT_EQ(w.hueLow, f.hueLow);
        EXPECT_EQ(w.hueHigh, f.hueHigh);
        EXPECT_EQ(w.lightnessLow, f.lLow);
        EXPECT_EQ(w.lightnessHigh, f.lHigh);
        EXPECT_EQ(w.saturationLow, f.sLow);
        EXPECT_EQ(w.saturationHigh, f.sHigh);
    }
}

TEST(FarbFenster, PixelRuleTestsHueOnlyForColoursNotForGreys)
{
    // The window is hue 230 to 10 across 0, lightness 70 to 170, saturation 190 to 240; the rows
    // for `rot` sit on and next to these bounds.
    const FarbFenster rot = FarbFenster::Berechne(hls(0, 120, 240), 10, 50);
    HLSDATEN grau;
    CRGBtoHLS::RGBtoHLS(colorref(QColor(128, 128, 128)), grau);
    const FarbFenster grauFenster = FarbFenster::Berechne(grau, 10, 50);
    struct Fall
    {
        const char* name;
        // Only refers to one of the two windows above, which outlive the table.
        const FarbFenster& fenster;
        HLSDATEN pixel;
        bool bPasst;
    };
    // For a grey colour the hue is left out up to a pixel saturation of 5, since a hue says
    // nothing there: hue 40 passes at 5 and fails at 6, whereas hue 160, close to the hue that the
    // conversion gives the grey, still passes at 6. Lightness is tested in either case.
    const Fall faelle[] = {
        { "hue 235", rot, hls(235, 120, 220), true },
        { "hue 5", rot, hls(5, 120, 220), true },
        { "hue 20", rot, hls(20, 120, 220), false },
        { "hue 230, the low bound", rot, hls(230, 120, 220), true },
        { "hue 10, the high bound", rot, hls(10, 120, 220), true },
        { "hue 229", rot, hls(229, 120, 220), false },
        { "hue 11", rot, hls(11, 120, 220), false },
        { "lightness 70, 170 inclusive", rot, hls(0, 70, 200), true },
        { "lightness 171", rot, hls(0, 171, 200), false },
        { "saturation 189", rot, hls(0, 120, 189), false },
        { "grey colour, grey pixel at any hue", grauFenster, hls(40, 130, 5), true },
        { "grey colour, saturation 6 tests the hue", grauFenster, hls(40, 130, 6), false },
        { "grey colour, saturation 6 at its hue", grauFenster, hls(160, 130, 6), true },
        { "grey colour, too dark", grauFenster, hls(160, 60, 0), false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.fenster.Passt(f.pixel), f.bPasst);
    }
}

TEST(FarbTabelle, GivesTheRulesAnswerForEveryColourAndRandomOnes)
{
    // Every 24-bit colour against a wrapping window (its corners among them) and a grey's
    // window, where near-greys of every hue pass.
    HLSDATEN grau;
    CRGBtoHLS::RGBtoHLS(colorref(QColor(128, 128, 128)), grau);
    for (const FarbFenster& w :
        { FarbFenster::Berechne(hls(0, 120, 240), 10, 50), FarbFenster::Berechne(grau, 10, 50) }) {
        FarbTabelle tabelle;
        tabelle.Fuellen(w);
        qint64 nFalsch = 0;
        qint64 nPasst = 0;
        // All 16,777,216 colours. Differences are counted and checked once at the end, because an
        // assertion per colour would be far too slow.
        for (quint32 rgb = 0; rgb < (1u << 24); ++rgb) {
            // Swaps red and blue: the table takes 0xRRGGBB, the rule 0xBBGGRR, so 0xFF0000 becomes
            // 0x0000FF. Green stays in place.
            const quint32 cref = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
            const bool bRegel = w.PasstFarbe(cref);
            nPasst += bRegel;
            // Sets the top byte here, while the random part below leaves it 0; the table has to
            // ignore it in both.
            nFalsch += tabelle.Passt(0xFF000000u | rgb) != bRegel;
        }
        EXPECT_EQ(nFalsch, 0);
        // Without a single passing colour, a table that says no to everything would agree as well.
        EXPECT_GT(nPasst, 0);
    }
    // 100,000 random colours against random windows, filled on one thread and on all.
    std::mt19937 zufall(4711);
    // A fixed seed, so a failure can be repeated. The range covers the whole scale, 0 and 240
    // included, so windows may wrap or be cut off.
    std::uniform_int_distribution<int> wert(0, 240);
    std::uniform_int_distribution<int> stufe(0, 4);
    std::uniform_int_distribution<quint32> farbe(0, 0xFFFFFF);
    for (int nFenster = 0; nFenster < 4; ++nFenster) {
        // The tolerances come from the same step tables as the dialog's five settings; `stufe`
        // draws an index from 0 to 4.
        const FarbFenster w = FarbFenster::Berechne(hls(wert(zufall), wert(zufall), wert(zufall)),
            FarbStufen::kFarbToleranz[stufe(zufall)], FarbStufen::kHellToleranz[stufe(zufall)]);
        FarbTabelle tabelle;
        // The second argument alternates, so two of the four windows are filled each way.
        tabelle.Fuellen(w, nFenster % 2 == 0);
        for (int i = 0; i < 25000; ++i) {
            const quint32 rgb = farbe(zufall);
            const quint32 cref = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
            // Stops at the first difference and names the window and the colour in hex.
            ASSERT_EQ(tabelle.Passt(rgb), w.PasstFarbe(cref)) << nFenster << " " << std::hex << rgb;
        }
    }
}

/// A 100 x 100 thumbnail with `nTreffer` red pixels, the rest blue.
QImage thumbnail(int nTreffer, QImage::Format format = QImage::Format_RGB32)
{
    QImage bild(100, 100, format);
    bild.fill(QColor(0, 0, 255));
    // Fills row by row from the top left: 1500 reds are rows 0 to 14. Of 10,000 pixels, 100 make
    // one percent; `nTreffer` must not exceed 10,000.
    for (int i = 0; i < nTreffer; ++i)
        bild.setPixelColor(i % 100, i / 100, QColor(255, 0, 0));
    return bild;
}

TEST(FarbTabelle, ShareIsAnIntegerPercentOfThePixels)
{
    FarbTabelle tabelle;
    tabelle.Fuellen(FarbFenster::Berechne(hls(0, 120, 240), 10, 50));
    struct Fall
    {
        QImage bild;
        int nAnteil;
    };
    // 1500 is an exact 15 percent. If the transparent red pixel were left out, 1499 would give 14.
    QImage durchsichtig = thumbnail(1500, QImage::Format_ARGB32);
    durchsichtig.setPixelColor(0, 0, QColor(255, 0, 0, 0)); // alpha is ignored
    // The share is cut, not rounded: 499 pixels are 4.99 percent and give 4, and 2550 give 25. The
    // null image has no pixels to divide by and must give 0.
    const Fall faelle[] = {
        { thumbnail(500), 5 },
        { thumbnail(499), 4 },
        { thumbnail(0), 0 },
        { thumbnail(10000), 100 },
        { thumbnail(2550).convertToFormat(QImage::Format_Indexed8), 25 },
        { durchsichtig, 15 },
        { QImage(), 0 },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(tabelle.Anteil(f.bild), f.nAnteil);

    // A grey picture matches a grey colour of similar lightness whatever the hue of its
    // near-grey pixels.
    HLSDATEN grau;
    CRGBtoHLS::RGBtoHLS(colorref(QColor(128, 128, 128)), grau);
    FarbTabelle grauTabelle;
    grauTabelle.Fuellen(FarbFenster::Berechne(grau, 10, 50));
    // One neutral pixel and three with a slight red, green or blue cast. Their hues lie far apart,
    // so 100 percent is reached only if the hue is left out for such weak colours.
    QImage grauBild(4, 1, QImage::Format_RGB32);
    grauBild.setPixelColor(0, 0, QColor(100, 100, 100));
    grauBild.setPixelColor(1, 0, QColor(101, 100, 100));
    grauBild.setPixelColor(2, 0, QColor(100, 101, 100));
    grauBild.setPixelColor(3, 0, QColor(100, 100, 102));
    EXPECT_EQ(grauTabelle.Anteil(grauBild), 100);
}

/// Colours right at the edges of the blue window (hue 130 .. 190, lightness 70 .. 170,
/// saturation 190 .. 240) and a few far from it, with the rule's answer.
struct Randfarbe
{
    const char* name;
    QColor farbe;
    // The answer expected from blauFenster(). The count test confirms it against the rule before
    // it relies on it.
    bool bPasst;
};
// Most rows come in pairs, one colour just inside an edge and its neighbour just outside: blue 148
// has lightness 70 and passes, 147 has 69 and fails. The upper saturation edge has no pair because
// 240 is the end of the scale. Rows can be added freely: randIndex takes the size from the array,
// and the expected counts are summed from bPasst.
const Randfarbe kBlauRaender[] = {
    { "lightness 70", QColor(0, 0, 148), true },
    { "lightness 69", QColor(0, 0, 147), false },
    { "pure blue", QColor(0, 0, 255), true },
    { "lightness 170", QColor(107, 107, 255), true },
    { "lightness 171", QColor(108, 108, 255), false },
    { "hue 130", QColor(0, 194, 255), true },
    { "hue 129", QColor(0, 195, 255), false },
    { "hue 190", QColor(194, 0, 255), true },
    { "hue 191", QColor(195, 0, 255), false },
    { "saturation 190", QColor(23, 23, 200), true },
    { "saturation 189", QColor(24, 24, 200), false },
    { "grey", QColor(128, 128, 128), false },
    { "red", QColor(255, 0, 0), false },
    { "black", QColor(0, 0, 0), false },
    { "white", QColor(255, 255, 255), false },
};

// Pure blue has hue 160, lightness 120 and saturation 240. With 30 and 50 that gives 130 to 190
// and 70 to 170, and for the saturation 190 to 240 after cutting off 290.
FarbFenster blauFenster()
{
    HLSDATEN blau;
    CRGBtoHLS::RGBtoHLS(colorref(QColor(0, 0, 255)), blau);
    return FarbFenster::Berechne(blau, 30, 50);
}

/// The count of `tabelle` over `bild` on every instruction set; they must agree.
qint64 zaehle(const FarbTabelle& tabelle, const QImage& bild)
{
    // The basic instruction set is the reference and its count is returned, so the caller's
    // comparison with the expected number covers both ways of counting.
    const qint64 n = tabelle.ZaehleTreffer(bild, FarbTabelle::Befehlssatz::Basis);
    EXPECT_EQ(tabelle.ZaehleTreffer(bild, FarbTabelle::Befehlssatz::Bester), n)
        << "the fastest count differs";
    return n;
}

/// The edge colour of pixel (x, y) in the count fixtures: every colour appears at row starts,
/// row ends and on both sides of every multiple of 4, 8 and 16 of some width.
int randIndex(int x, int y)
{
    // In a row, x * 5 modulo the 15 colours would yield only three different ones; x / 7 shifts
    // the pattern by one every seven columns and y * 3 shifts it from row to row. For example, x =
    // 7, y = 1 gives 39 % 15 = 9.
    return (x * 5 + y * 3 + x / 7) % int(std::size(kBlauRaender));
}

TEST(FarbTabelle, CountsEveryPassingPixelWhateverTheWidthFormatOrRowLayout)
{
    const FarbFenster w = blauFenster();
    // Stops the test if a colour is not on the side of the edge that its row claims; the sums
    // below would then mean nothing.
    for (const Randfarbe& r : kBlauRaender)
        ASSERT_EQ(w.PasstFarbe(colorref(r.farbe)), r.bPasst) << r.name << ": the fixture's own premise";
    FarbTabelle tabelle;
    tabelle.Fuellen(w, false);

    // Widths just below, at and above multiples of 4, 8 and 16 leave every kind of remainder to a
    // count that works in blocks. 1031 = 64 * 16 + 7 does so after a long run.
    for (const int nBreite : { 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 160, 1031 }) {
        SCOPED_TRACE(nBreite);
        constexpr int nHoehe = 3;
        QImage bild(nBreite, nHoehe, QImage::Format_RGB32);
        qint64 nErwartet = 0;
        for (int y = 0; y < nHoehe; ++y)
            for (int x = 0; x < nBreite; ++x) {
                const Randfarbe& r = kBlauRaender[randIndex(x, y)];
                bild.setPixelColor(x, y, r.farbe);
                nErwartet += r.bPasst;
            }
        EXPECT_EQ(zaehle(tabelle, bild), nErwartet) << "RGB32";

        // Alpha never counts: the same colours with every kind of alpha byte.
        QImage alpha = bild.convertToFormat(QImage::Format_ARGB32);
        // Writes the alpha byte directly and leaves the colour bits alone. Pixel (0, 0) gets alpha
        // 0, so even a fully transparent pixel has to count.
        for (int y = 0; y < nHoehe; ++y) {
            auto* pZeile = reinterpret_cast<quint32*>(alpha.scanLine(y));
            for (int x = 0; x < nBreite; ++x)
                pZeile[x] = (pZeile[x] & 0xFFFFFFu) | (quint32((x * 37 + y * 101) & 0xFF) << 24);
        }
        EXPECT_EQ(zaehle(tabelle, alpha), nErwartet) << "ARGB32";

        // Converts the opaque `bild`, not `alpha`: premultiplying by real alpha values would
        // change the colours and with them the expected count. The at most fifteen colours fit an
        // 8-bit palette.
        for (const QImage::Format format : { QImage::Format_RGB888, QImage::Format_ARGB32_Premultiplied,
                 QImage::Format_RGBA8888, QImage::Format_Indexed8 })
            EXPECT_EQ(zaehle(tabelle, bild.convertToFormat(format)), nErwartet) << format;

        // Rows wider than the picture, their spare pixels of a passing colour: only the
        // picture's own pixels count.
        const int nZeile = (nBreite + 3) * 4;
        // Each row has three spare pixels: width 5 gives 8 pixels, or 32 bytes. They are pure
        // blue, which passes, so counting even one pixel too far raises the result.
        std::vector<quint32> puffer(std::size_t(nZeile / 4 * nHoehe), 0xFF0000FFu);
        for (int y = 0; y < nHoehe; ++y)
            std::memcpy(puffer.data() + y * (nZeile / 4), bild.constScanLine(y), std::size_t(nBreite) * 4);
        // This constructor does not copy the pixels; `puffer` has to outlive the image.
        const QImage gepolstert(
            reinterpret_cast<const uchar*>(puffer.data()), nBreite, nHoehe, nZeile, QImage::Format_RGB32);
        EXPECT_EQ(zaehle(tabelle, gepolstert), nErwartet) << "padded rows";
    }

    // Solid pictures of each edge colour: all or nothing.
    for (const Randfarbe& r : kBlauRaender) {
        // 37 is no multiple of 4, 8 or 16, so whole blocks and remainder both hold the same
        // colour: 185 hits or none.
        QImage voll(37, 5, QImage::Format_RGB32);
        voll.fill(r.farbe);
        EXPECT_EQ(zaehle(tabelle, voll), r.bPasst ? 37 * 5 : 0) << r.name;
        EXPECT_EQ(tabelle.Anteil(voll), r.bPasst ? 100 : 0) << r.name;
    }
}

TEST(FarbTabelle, CountOfDecodedThumbnailsIsThePixelRulesCount)
{
    // JPEG thumbnails as the database stores them: gradients and their noise put pixels on
    // both sides of every edge of the window, many of them in mixed cells of the table.
    struct Fall
    {
        const char* name;
        FarbFenster fenster;
        QColor von, bis;
        // The count on the decoded pixels as once recorded. It guards the pictures themselves: if
        // the decoded pixels change, table and rule can still agree while this number moves.
        qint64 nGepinnt;
    };
    HLSDATEN grau;
    CRGBtoHLS::RGBtoHLS(colorref(QColor(128, 128, 128)), grau);
    const Fall faelle[] = {
        { "blue over blue", blauFenster(), QColor(0, 40, 120), QColor(160, 120, 255), 645 },
        { "blue over red", blauFenster(), QColor(255, 40, 0), QColor(40, 0, 255), 5829 },
        { "grey over greys", FarbFenster::Berechne(grau, 10, 50), QColor(40, 40, 48), QColor(230, 220, 220),
            2268 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The diagonal gradient set pixel by pixel: Qt's painter would fill it on threads of
        // its own, which the thread checker cannot see into.
        QImage gemalt(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < gemalt.height(); ++y)
            for (int x = 0; x < gemalt.width(); ++x) {
                const int t = x + y; // 0 .. 278
                // Integer blend from `a` at t = 0 to `b` at t = 159 + 119 = 278. It also works
                // downwards: red from 255 to 40 at t = 139 is 255 - 107 = 148.
                const auto mische = [t](int a, int b) { return a + (b - a) * t / 278; };
                gemalt.setPixel(x, y,
                    qRgb(mische(f.von.red(), f.bis.red()), mische(f.von.green(), f.bis.green()),
                        mische(f.von.blue(), f.bis.blue())));
            }
        QImage bild;
        // Quality 80 leaves the small deviations wanted here. Without a decoded picture the loops
        // below would count nothing, so a failure ends the test.
        ASSERT_TRUE(ThumbnailBlob::Decode(ThumbnailBlob::EncodeJpeg(gemalt, 80), bild));
        // The slow count, pixel by pixel through the rule, is independent of the table and serves
        // as its yardstick.
        qint64 nRegel = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                nRegel += f.fenster.PasstFarbe(colorref(bild.pixelColor(x, y)));
        FarbTabelle tabelle;
        tabelle.Fuellen(f.fenster);
        EXPECT_EQ(zaehle(tabelle, bild), nRegel);
        EXPECT_EQ(nRegel, f.nGepinnt) << "the decoder's pixels as they were when the count was pinned";
    }
}

// Adds ways to open the dialog and to make pictures whose thumbnail is already in memory, so that
// no files or database reads are needed.
class DlgSearchNachFarbenTest : public SuchDialogFixture
{
protected:
    // 0 workers means that the thumbnails are sampled on the GUI thread. The dialog is not
    // executed, so its controls are set up by the explicit OnInitDialog.
    std::unique_ptr<OffenerDlgSearchNachFarben> oeffnenSF(int nArbeiter = 0)
    {
        auto pDlg = std::make_unique<OffenerDlgSearchNachFarben>(dienste(), nullptr, nArbeiter);
        pDlg->OnInitDialog();
        return pDlg;
    }
    /// A picture of the open database with key `nKey` holding `bild` as its thumbnail.
    static CBild* bildMit(qint64 nKey, const QImage& bild)
    {
        // The caller has to pass the pointer on to the dialog or to the shown list, which then
        // owns the picture.
        auto* p = new CBild;
        p->m_nKey = nKey;
        EXPECT_TRUE(p->AdoptThumbnail(bild));
        return p;
    }
};

TEST_F(DlgSearchNachFarbenTest, RadiosStartAtNormalAndColoursComeFromTheIni)
{
    m_pIni->WriteInt(u"Such_Farben"_s, u"Color1"_s, int(colorref(QColor(10, 20, 200))));
    // Counts from 0, so 1 selects the second colour, as the radio check below confirms.
    m_pIni->WriteInt(u"Such_Farben"_s, u"ColorVerwenden"_s, 1);
    {
        auto pDlg = oeffnenSF();
        EXPECT_EQ(pDlg->Farbe(0), colorref(QColor(10, 20, 200)));
        EXPECT_EQ(pDlg->Farbe(1), 0x80FF80u) << "the default of Color2";
        EXPECT_TRUE(ctl<QRadioButton>(*pDlg, Res::IDC_SF_VERWENDEN2)->isChecked());
        // Each group has five radios with consecutive ids; + 2 is the middle one, the normal
        // setting.
        for (int nID :
            { Res::IDC_SF_HAEUFIGKEIT + 2, Res::IDC_SF_FARBABWEICHUNG + 2, Res::IDC_SF_HELLIGKEIT + 2 })
            EXPECT_TRUE(ctl<QRadioButton>(*pDlg, nID)->isChecked()) << nID;
        EXPECT_EQ(pDlg->Schwelle(), 15);
        // The change handler: colour 1 and the narrowest tolerances make the window.
        klick(*pDlg, Res::IDC_SF_VERWENDEN1);
        // The offset within a group is the step: 0 for the hue gives a tolerance of 10, and 4 for
        // the lightness gives 90. Those are the values from which the expected window is built.
        klick(*pDlg, Res::IDC_SF_FARBABWEICHUNG);
        klick(*pDlg, Res::IDC_SF_HELLIGKEIT + 4);
        klick(*pDlg, Res::IDC_SF_HAEUFIGKEIT + 4);
        HLSDATEN farbe;
        CRGBtoHLS::RGBtoHLS(colorref(QColor(10, 20, 200)), farbe);
        const FarbFenster erwartet = FarbFenster::Berechne(farbe, 10, 90);
        // One bound for each of the two tolerances, enough to show that both clicks reached the
        // window.
        EXPECT_EQ(pDlg->Fenster().hueLow, erwartet.hueLow);
        EXPECT_EQ(pDlg->Fenster().lightnessHigh, erwartet.lightnessHigh);
        // "Auswählen" with the colour dialog's answer.
        pDlg->farbDialog = [](QWidget*, quint32 start) -> std::optional<quint32> {
            // The colour dialog has to open at the present second colour, here still its default.
            EXPECT_EQ(start, colorref(QColor(128, 255, 128)));
            return colorref(QColor(0, 160, 0));
        };
        klick(*pDlg, Res::IDC_SF_AUSWAHL2);
        EXPECT_EQ(pDlg->Farbe(1), colorref(QColor(0, 160, 0)));
        klick(*pDlg, 1);
        ASSERT_EQ(pDlg->result(), int(QDialog::Accepted));
        EXPECT_EQ(pDlg->Schwelle(), 5);
    }
    // Read only after the accepted dialog is gone, so the values must have been stored by then.
    EXPECT_EQ(m_pIni->GetInt(u"Such_Farben"_s, u"Color2"_s, 0), int(colorref(QColor(0, 160, 0))));
    // The fallback 9 differs from the expected 0, so a missing entry cannot pass for the first
    // colour.
    EXPECT_EQ(m_pIni->GetInt(u"Such_Farben"_s, u"ColorVerwenden"_s, 9), 0);
    // Only the colours and the choice between them survive a closing; the three groups of steps
    // start afresh.
    auto pDlg = oeffnenSF();
    for (int nID :
        { Res::IDC_SF_HAEUFIGKEIT + 2, Res::IDC_SF_FARBABWEICHUNG + 2, Res::IDC_SF_HELLIGKEIT + 2 })
        EXPECT_TRUE(ctl<QRadioButton>(*pDlg, nID)->isChecked()) << "every opening at normal " << nID;
    EXPECT_EQ(pDlg->Farbe(1), colorref(QColor(0, 160, 0)));
}

TEST_F(DlgSearchNachFarbenTest, PaintsTheSwatchesAndThePreviewOfTheWindow)
{
    m_pIni->WriteInt(u"Such_Farben"_s, u"Color1"_s, int(colorref(QColor(0, 90, 200))));
    auto pDlg = oeffnenSF();
    klick(*pDlg, Res::IDC_SF_FARBABWEICHUNG + 4); // hue +-50
    pDlg->show();
    // Grabbed pixels are compared below, so the window has to be on screen with its final layout
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg.get()));
    SaveScreenshot(*pDlg, u"suche-farben-dialog"_s);

    const QImage swatch = ctl<QWidget>(*pDlg, Res::IDC_SF_FARBE1)->grab().toImage();
    ASSERT_GT(swatch.width(), 4);
    // Black corners show the frame, the middle shows the colour itself. The width check before
    // keeps the middle clear of the frame.
    EXPECT_EQ(swatch.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(swatch.pixelColor(swatch.width() - 1, swatch.height() - 1), QColor(Qt::black));
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(0, 90, 200));
    const QImage swatch2 = ctl<QWidget>(*pDlg, Res::IDC_SF_FARBE2)->grab().toImage();
    EXPECT_EQ(swatch2.pixelColor(swatch2.width() / 2, swatch2.height() / 2), QColor(128, 255, 128));

    const QImage vorschau = ctl<QWidget>(*pDlg, Res::IDC_SF_VORSCHAU)->grab().toImage();
    ASSERT_GT(vorschau.width(), 10);
    const FarbFenster& f = pDlg->Fenster();
    // The preview keeps the saturation of the chosen colour. Hue and lightness both start at their
    // low bounds at the top left and reach the high ones at the bottom right.
    const int s = pDlg->GewaehlteFarbe().saturation;
    EXPECT_EQ(vorschau.pixelColor(0, 0), ausColorref(CRGBtoHLS::HLStoRGB(hls(f.hueLow, f.lightnessLow, s))));
    EXPECT_EQ(vorschau.pixelColor(vorschau.width() - 1, vorschau.height() - 1),
        ausColorref(CRGBtoHLS::HLStoRGB(hls(f.hueHigh, f.lightnessHigh, s))));
}

TEST_F(DlgSearchNachFarbenTest, KeepsThePicturesThatReachTheThresholdWithTheirShare)
{
    m_pIni->WriteInt(u"Such_Farben"_s, u"Color1"_s, int(colorref(QColor(255, 0, 0))));
    // Once on the GUI thread and once on three workers; hits, shares and order must be the same.
    for (int nArbeiter : { 0, 3 }) {
        SCOPED_TRACE(nArbeiter);
        auto pDlg = oeffnenSF(nArbeiter);
        klick(*pDlg, Res::IDC_SF_HAEUFIGKEIT + 4); // "sehr niedrig (5 %)"
        klick(*pDlg, 1);
        ASSERT_EQ(pDlg->result(), int(QDialog::Accepted));
        // The threshold is 5 percent and counts as reached when met: 500 of 10,000 pixels stay,
        // 499 give 4 and drop out, 3000 give 30. Key 0 is dropped in spite of its 90 percent.
        pDlg->AddRecordIfMatch(bildMit(1, thumbnail(500)));
        pDlg->AddRecordIfMatch(bildMit(2, thumbnail(499)));
        pDlg->AddRecordIfMatch(bildMit(3, thumbnail(3000)));
        pDlg->AddRecordIfMatch(bildMit(0, thumbnail(9000))); // no database: cannot be shown
        auto* pFremd = bildMit(4, thumbnail(700));
        // A picture of another database: its hit has to carry this key along with the number,
        // since the number alone would not tell where it belongs.
        pFremd->SetText(u"{B}"_s, CBild::TEXT_DBKEY);
        pDlg->AddRecordIfMatch(pFremd);
        // Five pictures do not fill a batch, so waiting has to include one that is only partly
        // filled.
        pDlg->Abwarten();
        QList<std::tuple<QString, qint64, int>> treffer;
        for (const FARB_TREFFER& t : pDlg->Treffer())
            treffer.append({ t.strDBKey, t.nKey, t.nAnteil });
        const QList<std::tuple<QString, qint64, int>> erwartet
            = { { QString(), 1, 5 }, { QString(), 3, 30 }, { u"{B}"_s, 4, 7 } };
        EXPECT_EQ(treffer, erwartet);
    }
}

TEST_F(DlgSearchNachFarbenTest, NoHitEmptiesTheListAndSaysSo)
{
    // Scope 3 over shown pictures: none passes, one of no database would; the list ends
    // empty in every scope and message 335 tells it.
    m_pIni->WriteInt(u"Such_Farben"_s, u"Color1"_s, int(colorref(QColor(255, 0, 0))));
    m_liste.DeleteAll();
    // Entirely red, so only the missing key keeps it out. The second picture has 10 red pixels of
    // 10,000, which is cut to 0 percent.
    m_liste.Add(bildMit(0, thumbnail(10000)));
    m_liste.Add(bildMit(7, thumbnail(10)));
    auto pDlg = oeffnenSF();
    klick(*pDlg, Res::IDC_SUCH_ANGEZEIGTE);
    klick(*pDlg, 1);
    ASSERT_EQ(pDlg->result(), int(QDialog::Accepted));
    // True here does not mean a hit: both pictures are answered with true, and which of them stay
    // is settled only in ShowResult.
    for (const CBild* p : m_liste)
        EXPECT_TRUE(pDlg->MatchPicture(*p));
    // Unlike the camera-data search, this one replaces the shown list in the scope of shown
    // pictures too, even by nothing.
    pDlg->ShowResult();
    EXPECT_EQ(m_liste.GetSize(), 0);
    EXPECT_EQ(boxen(), QStringList { StringTable::load(Res::IDS_KEINE_BILDER_GEFUNDEN) });
    EXPECT_EQ(m_feedback.shown.value(0).first, int(CRueckmeldung::ART_INFORMATION));
}

/// A window that counts its paint events: the repaints the pump serves while a search waits.
class FarbZaehlFenster : public QWidget
{
public:
    int nGemalt = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++nGemalt; }
};

TEST_F(DlgSearchNachFarbenTest, EscAndRepaintsAreServedWhileABatchIsHeldAndAFailedBatchIsListed)
{
    // 96 pictures in three batches of 32, walked inside a pump as the search road runs them.
    // Each thumbnail is as wide as its key. The second batch's sampling waits on a latch (Esc
    // stops the search while it waits), or the third batch's sampling fails.
    enum class Art { Esc, Wirft };
    struct Fall
    {
        const char* name;
        int nArbeiter;
        Art art;
    };
    // Holding a batch needs workers; on the GUI thread the wait would also stop the timer that is
    // to end it.
    const Fall faelle[] = {
        { "Esc while a batch is held", 2, Art::Esc },
        { "a failing batch on the workers", 2, Art::Wirft },
        { "a failing batch on the GUI thread", 0, Art::Wirft },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_feedback = RecordingFeedback();
        auto pDlg = oeffnenSF(f.nArbeiter);
        klick(*pDlg, 1);
        ASSERT_EQ(pDlg->result(), int(QDialog::Accepted));
        auto frei = std::make_shared<std::atomic<bool>>(false);
        auto gehalten = std::make_shared<std::atomic<bool>>(false);
        // Stands in for the real count and must be set before the first picture is added. The
        // flags are shared pointers held by value, so the workers use nothing of the test's own
        // stack.
        pDlg->anteilZaehlen = [frei, gehalten, art = f.art](const FarbTabelle&, const QImage& thumbnail) {
            // Key 70 lies in the third batch, 65 to 96, and key 40 further down in the second, 33
            // to 64.
            if (art == Art::Wirft && thumbnail.width() == 70)
                throw std::runtime_error("Dekodierfehler");
            if (art == Art::Esc && thumbnail.width() == 40) {
                gehalten->store(true);
                // Bounds the wait, so a latch that stays shut makes the test fail and not hang.
                const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (!frei->load() && std::chrono::steady_clock::now() < bis)
                    QThread::msleep(1);
            }
            // Well above the normal threshold of 15, so every picture that is sampled without
            // failing becomes a hit.
            return 50;
        };

        FarbZaehlFenster fenster;
        fenster.resize(40, 30);
        fenster.show();
        LongOperationPump pumpe(&fenster);
        QTimer zeitgeber;
        int nTicks = 0;
        int nGemaltBeimEsc = -1;
        QObject::connect(&zeitgeber, &QTimer::timeout, [&] {
            ++nTicks;
            fenster.update();
            // True only when the first batch has been taken and the second is held. The third may
            // be done on the other worker, but it has to wait its turn, so the count stays at 32.
            if (f.art == Art::Esc && nGemaltBeimEsc < 0 && nTicks >= 5 && gehalten->load()
                && pDlg->Treffer().size() == 32) {
                nGemaltBeimEsc = fenster.nGemalt;
                QCoreApplication::postEvent(
                    &fenster, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                frei->store(true);
            }
        });
        int nArbeiterNachher = -1;
        pumpe.run([&] {
            zeitgeber.start(5);
            for (int nKey = 1; nKey <= 96; ++nKey) {
                // The width tells the hook which picture it has been given; it sees only the
                // thumbnail, not the key.
                QImage bild(nKey, 1, QImage::Format_RGB32);
                bild.fill(Qt::red);
                CBild* pBild = bildMit(nKey, bild);
                // The path is what the error list shows for a picture whose batch failed.
                pBild->SetText(u"/bilder/farbe%1.jpg"_s.arg(nKey), CBild::TEXT_DATEINAME);
                pDlg->AddRecordIfMatch(pBild);
            }
            // The walk has ended; the last batch is still on its way when the pump is.
            if (f.art == Art::Esc) {
                // Held until Esc: waited for through the pump.
                pDlg->Abwarten();
                nArbeiterNachher = pDlg->ArbeiterAktiv();
            }
            zeitgeber.stop();
        });
        // Here the last batches may still be out when the pump ends, so Abwarten has to collect
        // hits and errors without a pump around it.
        if (f.art == Art::Wirft) {
            // As the search's ShowResult does after the walk's pump has ended.
            pDlg->Abwarten();
            nArbeiterNachher = pDlg->ArbeiterAktiv();
        }
        frei->store(true);
        EXPECT_EQ(nArbeiterNachher, 0) << "every worker is joined when the search returns";
        // Gives a late result from a worker the chance to arrive before the hits are compared.
        QCoreApplication::processEvents();
        QList<qint64> schluessel;
        for (const FARB_TREFFER& t : pDlg->Treffer())
            schluessel.append(t.nKey);
        QList<qint64> erwartet;
        QStringList fehler;
        // After Esc only the first batch counts, and the loop ends at 32 without an expected
        // error. Otherwise keys 1 to 64 are hits and all of 65 to 96 are listed as errors: one
        // failing thumbnail costs its whole batch, and each picture in it is named.
        for (qint64 nKey = 1; nKey <= (f.art == Art::Esc ? 32 : 96); ++nKey) {
            if (nKey > 64)
                fehler.append(
                    StringTable::format(Res::IDS_SUCHE_DATEI_FEHLER, { u"/bilder/farbe%1.jpg"_s.arg(nKey) }));
            else
                erwartet.append(nKey);
        }
        EXPECT_EQ(schluessel, erwartet);
        EXPECT_EQ(m_feedback.fehlerListe, fehler);
        if (f.art == Art::Esc) {
            EXPECT_GT(nGemaltBeimEsc, 0) << "a repaint was served while the batch was held";
        }
    }
}

} // namespace
