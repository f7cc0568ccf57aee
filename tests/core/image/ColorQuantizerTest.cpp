/*
 * Checks the reduction of pictures to 8-bit palettes in three ways: the fixed colour cube, an
 * octree built from the picture, and grey levels. Fixed tables pin the rounding borders, and plain
 * reference code (a formula per pixel for cube and grey, a simple octree for the other) is run
 * over noise and soft gradients and must agree in every index. In all of them a pixel is first
 * drawn over black, value × alpha / 255 truncated, before anything else is computed. Progress
 * reports and refused inputs are checked as well.
 */
#include "core/image/ColorQuantizer.h"

#include "tests/core/image/GaussReferenz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

QImage filled(int width, int height, QRgb colour)
{
    // ARGB32 is not premultiplied and fill writes the value as it is, so a colour of alpha 0 keeps
    // its red, green and blue for the quantiser to deal with.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

/// Records every percent reported.
struct Fortschritt
{
    std::vector<int> werte;
    QColorQuantizer::Progress Funktion()
    {
        // The callback holds a pointer to this recorder, so the recorder has to outlive the call
        // it is passed to and must not be moved meanwhile.
        return [this](int percent) { werte.push_back(percent); };
    }
};

/// Rising strictly (so each value once) and ending at 100.
void expectRisingTo100(const std::vector<int>& werte, const char* was)
{
    SCOPED_TRACE(was);
    // Stops this helper here on an empty list, since back() and front() below need an element.
    ASSERT_FALSE(werte.empty());
    EXPECT_EQ(werte.back(), 100);
    for (std::size_t i = 1; i < werte.size(); ++i)
        EXPECT_LT(werte[i - 1], werte[i]) << "at " << i;
    EXPECT_GE(werte.front(), 0);
}

TEST(ColorQuantizerTest, CubeIndexAndTableEntry)
{
    struct Fall
    {
        QRgb pixel;
        int index;
    };
    // A channel's cube level is (value + 1) / 43 truncated, 0 to 5. So 41 gives 42 / 43 = 0 and 42
    // gives 43 / 43 = 1; 213 gives 4 and 214 gives 5. The index is 40 + 36 × red + 6 × green +
    // blue, which makes white 40 + 180 + 30 + 5 = 255.
    const Fall faelle[] = {
        { qRgb(255, 255, 255), 255 },
        { qRgb(0, 0, 0), 40 },
        { qRgb(42, 0, 0), 76 },
        { qRgb(41, 0, 0), 40 },
        { qRgb(0, 42, 0), 46 },
        { qRgb(0, 0, 42), 41 },
        { qRgb(84, 85, 213), 40 + 36 * 1 + 6 * 2 + 4 },
        { qRgb(127, 128, 214), 40 + 36 * 2 + 6 * 3 + 5 },
        // Alpha counts as drawn over black: 255 × 128 / 255 = 128, 200 × 64 / 255 = 50.
        { qRgba(255, 255, 255, 128), 40 + 36 * 3 + 6 * 3 + 3 },
        { qRgba(200, 0, 255, 64), 40 + 36 * 1 + 6 * 0 + 1 },
        { qRgba(255, 255, 255, 0), 40 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(testing::Message() << std::hex << fall.pixel);
        QColorQuantizer quantizer;
        const QImage out = quantizer.Quantize(filled(3, 2, fall.pixel), QColorQuantizer::Cube);
        ASSERT_EQ(out.format(), QImage::Format_Indexed8);
        ASSERT_EQ(out.size(), QSize(3, 2));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(out.pixelIndex(x, y), fall.index);
        }
    }
}

TEST(ColorQuantizerTest, CubeTableIsTheSixLevelCubeBehindFortyBlacks)
{
    QColorQuantizer quantizer;
    // The colour count of 7 has no effect on the cube, whose table keeps 256 entries; the octree
    // refuses the same number.
    const QImage out = quantizer.Quantize(filled(1, 1, qRgb(1, 2, 3)), QColorQuantizer::Cube, 7);
    const QList<QRgb> table = out.colorTable();
    ASSERT_EQ(table.size(), 256);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(table[i], qRgb(0, 0, 0)) << i;
    for (int i = 40; i < 256; ++i) {
        // The place within the cube, written in base 6 as red, green, blue. Entry 76 has c = 36,
        // so red 51 and nothing else; entry 255 has c = 215, so 5, 5, 5 and white. Entry 40 is
        // black too, the one black that pixels are given.
        const int c = i - 40;
        EXPECT_EQ(table[i], qRgb(51 * (c / 36), 51 * (c / 6 % 6), 51 * (c % 6))) << i;
    }
}

TEST(ColorQuantizerTest, CubeMatchesPlainLoopOnNoise)
{
    const QImage source = gaussreferenz::noise(61, 37, 11);
    QColorQuantizer quantizer;
    const QImage out = quantizer.Quantize(source, QColorQuantizer::Cube);
    ASSERT_EQ(out.size(), source.size());
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb p = source.pixel(x, y);
            const int a = qAlpha(p);
            // The order of the integer steps matters: alpha is applied and truncated first, and
            // only then is the level taken.
            const int r = (qRed(p) * a / 255 + 1) / 43, g = (qGreen(p) * a / 255 + 1) / 43,
                      b = (qBlue(p) * a / 255 + 1) / 43;
            ASSERT_EQ(out.pixelIndex(x, y), 40 + 36 * r + 6 * g + b) << x << "," << y;
        }
    }
}

TEST(ColorQuantizerTest, RefusedInputsGiveNull)
{
    struct Fall
    {
        const char* was;
        QImage source;
        int mode, colors;
    };
    const QImage bild = filled(4, 4, qRgb(10, 20, 30));
    // The octree takes 8 to 256 colours, so 7 and 257 are the nearest values outside.
    const Fall faelle[] = {
        { "null source, cube", QImage(), 0, 256 },
        { "null source, octree", QImage(), 1, 256 },
        { "mode 2", bild, 2, 256 },
        { "mode -1", bild, -1, 256 },
        { "octree 7", bild, 1, 7 },
        { "octree 257", bild, 1, 257 },
        { "octree 0", bild, 1, 0 },
    };
    for (const Fall& fall : faelle) {
        Fortschritt fortschritt;
        QColorQuantizer quantizer;
        EXPECT_TRUE(quantizer.Quantize(fall.source, fall.mode, fall.colors, fortschritt.Funktion()).isNull())
            << fall.was;
        // A refusal comes before any work, so not even a first percent may reach the caller.
        EXPECT_TRUE(fortschritt.werte.empty()) << fall.was;
    }
    EXPECT_TRUE(ReduceToGreyPalette(QImage(), 2).isNull());
    // The second argument is 0 in the calls that give a picture; 1 is refused although the source
    // is valid.
    EXPECT_TRUE(CreatePaletteBitmap(bild, 1, false, 2).isNull());
}

/// The grey index of the plain formula, in double precision.
int greyIndex(QRgb p, int n)
{
    const int a = qAlpha(p);
    // The divisions are integer ones, so each channel is truncated before it becomes a double.
    // White at alpha 127 enters as exactly 127.
    const double r = qRed(p) * a / 255, g = qGreen(p) * a / 255, b = qBlue(p) * a / 255;
    return int((0.299 * r + 0.587 * g + 0.114 * b) * (n - 1) / 255 + 0.5);
}

TEST(ColorQuantizerTest, GreyLevelsTableAndIndex)
{
    struct Fall
    {
        int levels;
        int tableSize;
        QRgb pixel;
        int index;
    };
    // Level counts are held within 2 to 256, so 1 and -5 act as 2 and 300 acts as 256. With two
    // levels the border lies between 127 (127 / 255 + 0.5 = 0.998, index 0) and 128 (1.002, index
    // 1). With three it lies between 63 (0.994) and 64 (1.002).
    const Fall faelle[] = {
        { 2, 2, qRgb(127, 127, 127), 0 },
        { 2, 2, qRgb(128, 128, 128), 1 },
        { 2, 2, qRgb(0, 0, 0), 0 },
        { 2, 2, qRgb(255, 255, 255), 1 },
        { 1, 2, qRgb(128, 128, 128), 1 },
        { -5, 2, qRgb(127, 127, 127), 0 },
        { 300, 256, qRgb(200, 200, 200), 200 },
        { 256, 256, qRgb(255, 0, 0), 76 },
        { 256, 256, qRgb(0, 255, 0), 150 },
        { 256, 256, qRgb(0, 0, 255), 29 },
        { 3, 3, qRgb(64, 64, 64), 1 },
        { 3, 3, qRgb(63, 63, 63), 0 },
        // Drawn over black: white at alpha 128 is grey 128.
        { 2, 2, qRgba(255, 255, 255, 128), 1 },
        { 2, 2, qRgba(255, 255, 255, 127), 0 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(testing::Message() << "levels " << fall.levels << " pixel " << std::hex << fall.pixel);
        const QImage out = ReduceToGreyPalette(filled(2, 3, fall.pixel), fall.levels);
        ASSERT_EQ(out.format(), QImage::Format_Indexed8);
        ASSERT_EQ(out.size(), QSize(2, 3));
        const QList<QRgb> table = out.colorTable();
        ASSERT_EQ(table.size(), fall.tableSize);
        for (int i = 0; i < table.size(); ++i) {
            // Spreads the greys from 0 to 255 with truncation: three levels give 0, 127 and 255.
            const int grey = i * 255 / (fall.tableSize - 1);
            EXPECT_EQ(table[i], qRgb(grey, grey, grey)) << i;
        }
        EXPECT_EQ(out.pixelIndex(1, 2), fall.index);
        // Ties the plain formula to the hand-written indices, because the noise test below relies
        // on it. It takes the table size, not the requested count, as it does no clamping itself.
        EXPECT_EQ(greyIndex(fall.pixel, fall.tableSize), fall.index);
    }
}

TEST(ColorQuantizerTest, GreyLevelsMatchPlainLoopOnNoise)
{
    const QImage source = gaussreferenz::noise(53, 29, 3);
    for (int levels : { 2, 5, 16, 256 }) {
        const QImage out = ReduceToGreyPalette(source, levels);
        // The same reduction with a transparent entry: only table entry 0 differs, and the pixel
        // indices must not shift.
        const QImage transparent = CreatePaletteBitmap(source, 0, true, levels);
        ASSERT_EQ(transparent.colorTable().value(0), qRgba(0, 0, 0, 0));
        EXPECT_EQ(transparent.colorTable().mid(1), out.colorTable().mid(1));
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                const int expected = greyIndex(source.pixel(x, y), levels);
                ASSERT_EQ(out.pixelIndex(x, y), expected) << levels << ": " << x << "," << y;
                ASSERT_EQ(transparent.pixelIndex(x, y), expected) << levels << ": " << x << "," << y;
            }
        }
    }
}

/// The octree as a plain loop: the reducible list is a vector walked from each node's place to the
/// first node of greater (level, count), exactly as the quantiser's sorted list must end up.
class OctreeReferenz
{
public:
    // The root starts at level 7, the top bit of a channel, and is the only node of that level. It
    // therefore stays at the end of the list for good.
    explicit OctreeReferenz(int maxColors)
        : m_max(maxColors)
    {
        m_root = make(7);
        m_list.push_back(m_root);
    }

    // Walks one pixel down from bit 7, creating the nodes it lacks, then merges nodes until the
    // leaves fit the limit. Since merging happens between pixels, the final tree depends on their
    // order, and the caller must add them in the quantiser's order.
    void Add(int r, int g, int b)
    {
        Node* node = m_root;
        for (;;) {
            // Counted on every node of the path, not just the leaf, so an inner node already knows
            // its pixel total when it is merged later.
            ++node->count;
            if (node->leaf)
                break;
            // The higher count may put the node behind others of its level. The root is last
            // anyway and needs no move.
            if (node != m_list.back())
                reposition(node);
            // One bit of each channel picks the child: red 4, green 2, blue 1. Level 0 nodes are
            // leaves, so bits 7 to 1 decide and bit 0 never does.
            const int i
                = ((r >> node->level) & 1) * 4 + ((g >> node->level) & 1) * 2 + ((b >> node->level) & 1);
            if (!node->kids[i]) {
                node->kids[i] = make(node->level - 1);
                if (node->kids[i]->leaf) {
                    ++m_leaves;
                } else {
                    // A new inner node goes in at the front with count 0, and reposition carries
                    // it behind the lower levels. Leaves are not listed, as they cannot be
                    // reduced.
                    m_list.insert(m_list.begin(), node->kids[i]);
                    reposition(node->kids[i]);
                }
            }
            node = node->kids[i];
        }
        node->r += r;
        node->g += g;
        node->b += b;
        // The root is never merged. Once it is the only inner node left, the leaves are its
        // children, at most eight, so any limit from 8 up can be met.
        while (m_leaves > m_max && m_list.size() > 1) {
            // The front has the lowest level of all inner nodes, so its children are all leaves
            // and their sums can simply be added up. A node with k children lowers the leaf count
            // by k - 1; a single child frees nothing and the loop goes on.
            Node* first = m_list.front();
            m_list.erase(m_list.begin());
            for (Node*& kid : first->kids) {
                if (!kid)
                    continue;
                first->r += kid->r;
                first->g += kid->g;
                first->b += kid->b;
                // Only unlinks the child; m_nodes keeps owning it until the reference is
                // destroyed.
                kid = nullptr;
                --m_leaves;
            }
            first->leaf = true;
            ++m_leaves;
        }
    }

    // Numbers the leaves while collecting their colours, so it has to run after the last Add and
    // before the first Index.
    QList<QRgb> Palette()
    {
        QList<QRgb> table;
        fill(m_root, table);
        return table;
    }

    // Valid only for colours that were added: the walk relies on each child on the way being
    // there. Bits are read as in Add, but it ends early at a node that was merged into a leaf.
    int Index(int r, int g, int b) const
    {
        const Node* node = m_root;
        while (!node->leaf)
            node = node->kids[((r >> node->level) & 1) * 4 + ((g >> node->level) & 1) * 2
                + ((b >> node->level) & 1)];
        return node->index;
    }

private:
    struct Node
    {
        bool leaf;
        int level;
        std::uint64_t count = 0, r = 0, g = 0, b = 0;
        int index = -1;
        Node* kids[8] = {};
    };

    Node* make(int level)
    {
        // The nodes live on the heap one by one, so the raw pointers in kids and m_list stay good
        // when the vector grows.
        m_nodes.push_back(std::make_unique<Node>(Node { level == 0, level }));
        return m_nodes.back().get();
    }

    void reposition(Node* node)
    {
        // The node must be in the list. Looking only towards the back is enough because counts
        // only grow. It ends up behind nodes of equal level and count: with counts 4, 5, 5, 7 on
        // one level, the 4 raised to 5 moves behind both fives.
        auto pos = std::find(m_list.begin(), m_list.end(), node);
        auto q = pos + 1;
        while (q != m_list.end()
            && !((*q)->level > node->level || ((*q)->level == node->level && (*q)->count > node->count)))
            ++q;
        // Moves the node to just before q and shifts those between forward by one, leaving their
        // order as it was.
        std::rotate(pos, pos + 1, q);
    }

    void fill(Node* node, QList<QRgb>& table)
    {
        if (node->leaf) {
            // Depth first through children 0 to 7, so the palette follows the child index and not
            // the order in which colours appeared.
            node->index = int(table.size());
            // The mean is truncated. A leaf has a count of at least 1, as it is made on the way of
            // a pixel that is then counted in it.
            table.append(
                qRgb(int(node->r / node->count), int(node->g / node->count), int(node->b / node->count)));
            return;
        }
        for (Node* kid : node->kids) {
            if (kid)
                fill(kid, table);
        }
    }

    int m_max;
    int m_leaves = 0;
    Node* m_root;
    std::vector<Node*> m_list;
    std::vector<std::unique_ptr<Node>> m_nodes;
};

/// Soft colour areas with a little noise: many colours, many equal counts.
QImage foto(int width, int height, unsigned seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A fixed seed gives the same sequence on each run, so a failing picture can be made again.
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int n = int(random() % 9);
            image.setPixel(x, y,
                qRgb(std::min(255, x * 255 / width + n), std::min(255, y * 255 / height + n),
                    std::min(255, (x + y) * 128 / (width + height) + 64 + n)));
        }
    }
    return image;
}

/// The quantiser's octree palette and every pixel's index against the plain loop's.
void expectOctreeAsReference(const QImage& source, int colors)
{
    OctreeReferenz referenz(colors);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb p = source.pixel(x, y);
            const int a = qAlpha(p);
            // Row by row from the top left, with alpha applied as the quantiser does it; another
            // order could reduce other nodes.
            referenz.Add(qRed(p) * a / 255, qGreen(p) * a / 255, qBlue(p) * a / 255);
        }
    }
    const QList<QRgb> table = referenz.Palette();
    QColorQuantizer quantizer;
    const QImage out = quantizer.Quantize(source, QColorQuantizer::Octree, colors);
    ASSERT_EQ(out.format(), QImage::Format_Indexed8);
    ASSERT_EQ(out.size(), source.size());
    EXPECT_LE(out.colorCount(), colors);
    // The table is compared before the pixels: if the palettes differ, the indices have nothing in
    // common to be checked against.
    ASSERT_EQ(out.colorTable(), table);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb p = source.pixel(x, y);
            const int a = qAlpha(p);
            ASSERT_EQ(out.pixelIndex(x, y),
                referenz.Index(qRed(p) * a / 255, qGreen(p) * a / 255, qBlue(p) * a / 255))
                << x << "," << y;
        }
    }
}

TEST(ColorQuantizerTest, OctreeMatchesPlainLoop)
{
    struct Fall
    {
        const char* was;
        QImage source;
        int colors;
    };
    // 8 and 256 are the limits of the accepted range. The single colour leaves the palette far
    // below its limit.
    const Fall faelle[] = {
        { "noise 8", gaussreferenz::noise(64, 48, 2), 8 },
        { "noise 9", gaussreferenz::noise(64, 48, 4), 9 },
        { "noise 37", gaussreferenz::noise(23, 17, 9), 37 },
        { "noise 100", gaussreferenz::noise(64, 48, 6), 100 },
        { "noise 256", gaussreferenz::noise(96, 80, 8), 256 },
        { "photo 8", foto(120, 90, 1), 8 },
        { "photo 64", foto(120, 90, 2), 64 },
        { "photo 256", foto(160, 120, 3), 256 },
        { "one colour", filled(7, 5, qRgb(9, 99, 199)), 8 },
        // Hundreds of rows: the indices are looked up in many bands on every core.
        { "photo 256, many bands", foto(400, 300, 5), 256 },
        { "noise 200, many bands", gaussreferenz::noise(240, 300, 11), 200 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        expectOctreeAsReference(fall.source, fall.colors);
    }
}

/// Small pictures of a dozen colours: few nodes per level, so the order of equal counts and of the
/// levels' boundaries in the reducible list decides which node is reduced.
TEST(ColorQuantizerTest, OctreeMatchesPlainLoopOnFewColours)
{
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        // Draws 9 to 16 colours against a limit of 8, so reductions are likely even in a picture
        // of a few pixels.
        std::vector<QRgb> farben(9 + random() % 8);
        for (QRgb& farbe : farben)
            farbe = QRgb(random()) | 0xFF000000u;
        QImage source(int(3 + random() % 9), int(1 + random() % 6), QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, farben[random() % farben.size()]);
        }
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        expectOctreeAsReference(source, 8);
        // An ASSERT inside the helper ends only the helper. Without this check the remaining seeds
        // would run on and bury the first failure.
        if (testing::Test::HasFatalFailure())
            return;
    }
}

TEST(ColorQuantizerTest, OctreeKeepsFewColoursInChildIndexOrder)
{
    struct Fall
    {
        const char* was;
        std::vector<QRgb> farben;
        QList<QRgb> palette;
        std::vector<int> indexe;
    };
    // With a limit of 256 nothing is merged here, so the palettes show the plain leaf order. In
    // the shared leaf the sums are 602, 31 and 32 over three pixels, giving 200, 10 and 10.
    const Fall faelle[] = {
        // Top bits: red 4, green 2, blue 1.
        { "primaries", { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255) },
            { qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 0) }, { 2, 1, 0 } },
        // Only bit 1 of red parts the first two: the level-1 nodes' children are the leaves.
        { "neighbours", { qRgb(202, 10, 10), qRgb(200, 10, 10), qRgb(0, 10, 10) },
            { qRgb(0, 10, 10), qRgb(200, 10, 10), qRgb(202, 10, 10) }, { 2, 1, 0 } },
        // Bit 0 is never looked at: those colours share a leaf, whose colour is their mean, truncated.
        { "bit 0 shares a leaf", { qRgb(201, 10, 11), qRgb(200, 10, 10), qRgb(201, 11, 11) },
            { qRgb(200, 10, 10) }, { 0, 0, 0 } },
        { "over black", { qRgba(255, 255, 255, 128), qRgb(0, 0, 0) }, { qRgb(0, 0, 0), qRgb(128, 128, 128) },
            { 1, 0 } },
        { "one pixel", { qRgb(1, 2, 3) }, { qRgb(1, 2, 3) }, { 0 } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        QImage source(int(fall.farben.size()), 1, QImage::Format_ARGB32);
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, 0, fall.farben[std::size_t(x)]);
        QColorQuantizer quantizer;
        const QImage out = quantizer.Quantize(source, QColorQuantizer::Octree, 256);
        ASSERT_EQ(out.colorTable(), fall.palette);
        for (int x = 0; x < source.width(); ++x)
            EXPECT_EQ(out.pixelIndex(x, 0), fall.indexe[std::size_t(x)]) << x;
    }
}

TEST(ColorQuantizerTest, OnePixelInEveryMode)
{
    const QImage pixel = filled(1, 1, qRgb(90, 180, 30));
    QColorQuantizer quantizer;
    for (int colors : { 8, 256 }) {
        const QImage out = quantizer.Quantize(pixel, QColorQuantizer::Octree, colors);
        ASSERT_EQ(out.size(), QSize(1, 1));
        // The palette holds the one colour used and is not filled up to the limit.
        EXPECT_EQ(out.colorTable(), QList<QRgb> { qRgb(90, 180, 30) });
        EXPECT_EQ(out.pixelIndex(0, 0), 0);
    }
    // 91 / 43 = 2, 181 / 43 = 4 and 31 / 43 = 0, index 136.
    EXPECT_EQ(quantizer.Quantize(pixel, QColorQuantizer::Cube).pixelIndex(0, 0), 40 + 36 * 2 + 6 * 4 + 0);
    for (int levels : { 2, 256 }) {
        const QImage grey = ReduceToGreyPalette(pixel, levels);
        ASSERT_EQ(grey.size(), QSize(1, 1));
        EXPECT_EQ(grey.pixelIndex(0, 0), greyIndex(qRgb(90, 180, 30), levels));
    }
}

TEST(ColorQuantizerTest, ProgressRisesOnceEachToHundred)
{
    struct Fall
    {
        const char* was;
        int width, height;
        std::function<QImage(const QImage&, QColorQuantizer::Progress)> reduce;
    };
    // Few rows make the percent jump, while more than a hundred rows make several share one
    // percent, which must still be reported only once.
    const Fall faelle[] = {
        { "cube", 9, 7,
            [](const QImage& s, QColorQuantizer::Progress p) {
                return QColorQuantizer().Quantize(s, QColorQuantizer::Cube, 256, p);
            } },
        { "octree, few rows", 9, 7,
            [](const QImage& s, QColorQuantizer::Progress p) {
                return QColorQuantizer().Quantize(s, QColorQuantizer::Octree, 16, p);
            } },
        { "octree, many rows", 4, 301,
            [](const QImage& s, QColorQuantizer::Progress p) {
                return QColorQuantizer().Quantize(s, QColorQuantizer::Octree, 8, p);
            } },
        { "octree, 1 × 1", 1, 1,
            [](const QImage& s, QColorQuantizer::Progress p) {
                return QColorQuantizer().Quantize(s, QColorQuantizer::Octree, 8, p);
            } },
        { "grey, few rows", 9, 7,
            [](const QImage& s, QColorQuantizer::Progress p) { return ReduceToGreyPalette(s, 4, p); } },
        { "grey, many rows", 3, 333,
            [](const QImage& s, QColorQuantizer::Progress p) {
                return CreatePaletteBitmap(s, 0, true, 4, p);
            } },
        { "grey, 1 × 1", 1, 1,
            [](const QImage& s, QColorQuantizer::Progress p) { return ReduceToGreyPalette(s, 2, p); } },
    };
    for (const Fall& fall : faelle) {
        Fortschritt fortschritt;
        const QImage out
            = fall.reduce(gaussreferenz::noise(fall.width, fall.height, 1), fortschritt.Funktion());
        ASSERT_FALSE(out.isNull()) << fall.was;
        expectRisingTo100(fortschritt.werte, fall.was);
    }
    Fortschritt wuerfel;
    // The cube reports a single 100 at the end, and a colour count of 0 does not make it refuse.
    QColorQuantizer().Quantize(filled(5, 5, 0), QColorQuantizer::Cube, 0, wuerfel.Funktion());
    EXPECT_EQ(wuerfel.werte, std::vector<int> { 100 });
}

TEST(ColorQuantizerTest, OtherSourceFormatsAreReadAsColour)
{
    QImage rgb(2, 2, QImage::Format_RGB888);
    rgb.fill(QColor(42, 0, 214));
    QColorQuantizer quantizer;
    // 42 is level 1, 0 is level 0 and 214 is level 5, so the index is 81. A source without alpha
    // counts as opaque.
    EXPECT_EQ(quantizer.Quantize(rgb, QColorQuantizer::Cube).pixelIndex(1, 1), 40 + 36 + 5);
    EXPECT_EQ(ReduceToGreyPalette(rgb, 256).pixelIndex(0, 0), greyIndex(qRgb(42, 0, 214), 256));
    // Both reductions must leave the caller's picture as it was.
    EXPECT_EQ(rgb.pixelColor(0, 0), QColor(42, 0, 214));
}

} // namespace
