// The LZ codec of raw thumbnails: its blocks are stored in databases, so the tests pin
// exact bytes where they can be worked out by hand, check round trips over inputs that
// reach every branch and boundary of the compressor, and feed the decompressor damaged
// blocks. Buffers are std::vector of exact size, so the sanitizer run sees any access
// past them.

#include "core/image/LempelZiv.h"

#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using LzBytes = std::vector<quint8>;

LzBytes Compress(const LzBytes& input)
{
    // Exactly the size the codec asks for: nothing beyond it may be written.
    LzBytes out(input.size() + CLempelZiv::MAX_EXPANSION);
    quint32 len = 0;
    quint8 method = 0;
    CLempelZiv codec;
    EXPECT_TRUE(codec.Process(CLempelZiv::MODE_COMPRESS, input.data(), quint32(input.size()), out.data(),
        quint32(out.size()), &len, &method));
    EXPECT_EQ(method, CLempelZiv::METHOD);
    EXPECT_LE(len, out.size());
    out.resize(len);
    return out;
}

std::optional<LzBytes> Decompress(const LzBytes& block, size_t capacity)
{
    // Copy the block into a buffer of its own exact size (a vector's data may be null
    // when empty, so keep at least one byte allocated but pass the true length).
    std::vector<quint8> src(block.begin(), block.end());
    src.reserve(1);
    LzBytes out(capacity);
    quint32 len = 0xDEADBEEF;
    CLempelZiv codec;
    if (!codec.Process(CLempelZiv::MODE_DECOMPRESS, src.data(), quint32(src.size()), out.data(),
            quint32(out.size()), &len, nullptr))
        return std::nullopt;
    EXPECT_LE(len, capacity);
    out.resize(len);
    return out;
}

LzBytes Repeat(quint8 byte, size_t n)
{
    return LzBytes(n, byte);
}

LzBytes FromText(const std::string& text)
{
    return LzBytes(text.begin(), text.end());
}

LzBytes Random(size_t n, unsigned seed, int alphabet = 256)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> dist(0, alphabet - 1);
    LzBytes out(n);
    for (auto& b : out)
        b = quint8(alphabet == 256 ? dist(rng) : 'a' + dist(rng));
    return out;
}

// A raw thumbnail as the program stores them: a drawing with flat colours, a gradient and
// transparent corners, 200 x 150, 32-bit ARGB.
LzBytes ThumbnailPixels()
{
    QImage image(200, 150, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 200, 150);
    gradient.setColorAt(0, QColor(20, 80, 200));
    gradient.setColorAt(1, QColor(250, 220, 40, 180));
    painter.setBrush(gradient);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(10, 10, 180, 130);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawRect(60, 50, 80, 40);
    painter.end();
    const auto* bits = image.constBits();
    return LzBytes(bits, bits + image.sizeInBytes());
}

void ExpectRoundTrip(const LzBytes& input)
{
    const LzBytes block = Compress(input);
    ASSERT_GE(block.size(), CLempelZiv::FLAG_BYTES);
    EXPECT_LE(block.size(), input.size() + CLempelZiv::FLAG_BYTES);
    EXPECT_EQ(block[1] | block[2] | block[3], 0);
    if (block[0] == CLempelZiv::FLAG_COPY) {
        EXPECT_EQ(block.size(), input.size() + CLempelZiv::FLAG_BYTES);
        EXPECT_TRUE(std::equal(input.begin(), input.end(), block.begin() + CLempelZiv::FLAG_BYTES));
    } else {
        EXPECT_EQ(block[0], CLempelZiv::FLAG_COMPRESS);
        EXPECT_LE(block.size(), input.size());
    }

    const auto output = Decompress(block, input.size());
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(*output, input);
    if (!input.empty()) {
        EXPECT_FALSE(Decompress(block, input.size() - 1).has_value()) << "one byte too little room";
    }
}

} // namespace

TEST(LempelZivTest, RoundTripsOverEveryKindOfInput)
{
    struct Case
    {
        const char* name;
        LzBytes input;
    };
    std::vector<Case> cases = {
        { "empty", {} },
        { "one byte", { 0x42 } },
        { "five bytes, always the copy form", FromText("abcab") },
        { "six equal bytes", Repeat('x', 6) },
        { "100 zeros", Repeat(0, 100) },
        { "the start string itself", FromText("123456789012345678xyzw") },
        { "random bytes", Random(4096, 1) },
        { "random over four letters", Random(5000, 2, 4) },
        { "random over two letters, long", Random(60000, 3, 2) },
        { "repeated sentence",
            FromText("                                        Urlaub am See, Urlaub am Berg, Urlaub am Meer. "
                     "Urlaub am See, Urlaub am Berg, Urlaub am Meer. Ende") },
        { "painted 200 x 150 ARGB thumbnail", ThumbnailPixels() },
    };
    // Sizes around the compressor's switches: literals only at 18 bytes or fewer left, single
    // items up to 288, whole groups of 16 beyond; the 16-bit control word every 16 items.
    for (size_t n :
        { 17, 18, 19, 20, 21, 36, 37, 38, 39, 40, 287, 288, 289, 290, 305, 306, 307, 576, 577, 578 }) {
        cases.push_back({ "equal bytes at a boundary", Repeat('a', n) });
        cases.push_back({ "four letters at a boundary", Random(n, unsigned(n), 4) });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.input.size()) + " bytes");
        ExpectRoundTrip(c.input);
    }
}

TEST(LempelZivTest, ExactBlocksOfSmallInputs)
{
    // Empty input: flag 1 (copy form), three zero bytes, nothing after them.
    EXPECT_EQ(Compress({}), (LzBytes { 1, 0, 0, 0 }));

    // 100 zero bytes. The three bytes 00 00 00 hash to set 0 (x = 0). The first three
    // positions find only the start string "1234..." and become literals; the third
    // literal stores position 0 into set 0, slot 0 (cycle 0). Position 3 then matches
    // position 0 for the longest copy, 18 bytes: index 0, so the item is
    // (0 >> 4 & 0xF0) | (18 - 3) = 0x0F, 0 & 0xFF = 0x00. Four more such copies reach
    // position 93; the last 7 bytes (18 or fewer left) are literals without a search.
    // 15 items: bits 3..7 are copies, bit 15 unused and set: 0x80F8, low byte first.
    LzBytes zeros = { 0, 0, 0, 0, 0xF8, 0x80, 0, 0, 0 };
    for (int i = 0; i < 5; ++i) {
        zeros.push_back(0x0F);
        zeros.push_back(0x00);
    }
    zeros.insert(zeros.end(), 7, 0);
    EXPECT_EQ(zeros.size(), 26u);
    EXPECT_EQ(Compress(Repeat(0, 100)), zeros);

    // The same for 100 bytes 'a' (0x61): x = 0x6100 ^ 0x0610 ^ 0x61 = 0x6771;
    // 0x6771 * 40543 = 0x3FFE20EF, >> 4 and & 0x1FF gives set 14, index 14 * 8 = 0x70:
    // copy item 0x0F, 0x70.
    LzBytes as = { 0, 0, 0, 0, 0xF8, 0x80, 'a', 'a', 'a' };
    for (int i = 0; i < 5; ++i) {
        as.push_back(0x0F);
        as.push_back(0x70);
    }
    as.insert(as.end(), 7, 'a');
    EXPECT_EQ(Compress(Repeat('a', 100)), as);

    // 39 bytes 'a': after the first copy 18 bytes are left, and with 18 or fewer left the
    // compressor searches no more: 18 literals follow, although one copy would cover them.
    // 22 items: the first group has its copy at bit 3 (0x0008); the second group holds 6
    // literals, bits 6..15 unused and set (0xFFC0).
    LzBytes tail = { 0, 0, 0, 0, 0x08, 0x00, 'a', 'a', 'a', 0x0F, 0x70 };
    tail.insert(tail.end(), 12, 'a');
    tail.push_back(0xC0);
    tail.push_back(0xFF);
    tail.insert(tail.end(), 6, 'a');
    EXPECT_EQ(Compress(Repeat('a', 39)), tail);

    // Input that starts with the start string: every pointer of the set of "123"
    // (x = 0x3213, * 40543 = 0x1EFA4F0D, set 240, index 0x780) points at it, so the first
    // item is a copy of 18 bytes from slot 0: ((0x780 >> 4) & 0xF0) | 15 = 0x7F, 0x80.
    // Four literals follow; control bits: copy, 4 literals, 11 unused ones = 0xFFE1.
    EXPECT_EQ(Compress(FromText("123456789012345678xyzw")),
        (LzBytes { 0, 0, 0, 0, 0xE1, 0xFF, 0x7F, 0x80, 'x', 'y', 'z', 'w' }));
}

TEST(LempelZivTest, IncompressibleInputIsStoredAsItIs)
{
    for (size_t n : { 1, 5, 6, 100, 289, 4096, 160000 }) {
        SCOPED_TRACE(n);
        const LzBytes input = Random(n, unsigned(n) + 7);
        const LzBytes block = Compress(input);
        ASSERT_EQ(block.size(), n + 4);
        EXPECT_EQ(block[0], CLempelZiv::FLAG_COPY);
        EXPECT_TRUE(std::equal(input.begin(), input.end(), block.begin() + 4));
    }
    // Below 6 bytes even equal bytes take the copy form: the header and the first control
    // word are already longer than the input.
    EXPECT_EQ(Compress(Repeat('a', 5)), (LzBytes { 1, 0, 0, 0, 'a', 'a', 'a', 'a', 'a' }));
}

TEST(LempelZivTest, DamagedBlocksFailWithoutLeavingTheirBuffers)
{
    struct Case
    {
        const char* name;
        LzBytes block;
        size_t capacity;
    };
    const std::vector<Case> cases = {
        { "no bytes", {}, 100 },
        { "flag bytes cut short", { 0, 0, 0 }, 100 },
        { "unknown flag", { 2, 0, 0, 0, 0xFF, 0xFF, 'a' }, 100 },
        { "reserved flag byte not zero", { 0, 0, 1, 0, 0xFE, 0xFF, 'a' }, 100 },
        { "copy form larger than the room", { 1, 0, 0, 0, 'a', 'b', 'c' }, 2 },
        { "control word cut short", { 0, 0, 0, 0, 0x00 }, 100 },
        { "control word without items", { 0, 0, 0, 0, 0x00, 0x00 }, 100 },
        { "copy item cut short", { 0, 0, 0, 0, 0xFF, 0xFF, 0x0F }, 100 },
        { "literal beyond the room", { 0, 0, 0, 0, 0xF8, 0xFF, 'a', 'b', 'c' }, 2 },
        { "copy beyond the room", { 0, 0, 0, 0, 0xFF, 0xFF, 0x0F, 0x00 }, 17 },
        { "second group's control word cut short",
            { 0, 0, 0, 0, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n',
                'o', 'p', 0xFF },
            100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Decompress(c.block, c.capacity).has_value());
    }

    // A copy item whose pointer was never replaced copies the start string: that is how
    // the compressor encodes input beginning with it, not damage.
    const auto start = Decompress({ 0, 0, 0, 0, 0xFF, 0xFF, 0x3F, 0x21 }, 18);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(*start, FromText("123456789012345678"));

    // Every cut and every flipped byte of a real block: either a clean failure or some
    // output inside the room; never an access outside the buffers.
    const LzBytes input = Random(3000, 11, 3);
    const LzBytes block = Compress(input);
    ASSERT_EQ(block[0], CLempelZiv::FLAG_COMPRESS);
    for (size_t len = 0; len < block.size(); ++len) {
        const auto out = Decompress(LzBytes(block.begin(), block.begin() + len), input.size());
        if (out) {
            EXPECT_LT(out->size(), input.size()) << "cut at " << len;
        }
    }
    for (size_t i = 0; i < block.size(); ++i) {
        LzBytes damaged = block;
        damaged[i] ^= 0xA5;
        (void)Decompress(damaged, input.size());
    }
}

TEST(LempelZivTest, ProcessModesAndRoom)
{
    const LzBytes input = Repeat('z', 50);
    LzBytes out(input.size() + CLempelZiv::MAX_EXPANSION, 0xEE);
    quint32 len = 7;
    quint8 method = 9;
    CLempelZiv codec;

    // Unknown modes touch nothing.
    EXPECT_TRUE(codec.Process(
        3, input.data(), quint32(input.size()), out.data(), quint32(out.size()), &len, &method));
    EXPECT_EQ(len, 7u);
    EXPECT_EQ(method, 9);
    EXPECT_EQ(out, LzBytes(out.size(), 0xEE));

    // A compression destination without the room the codec may need is refused up front.
    EXPECT_FALSE(codec.Process(CLempelZiv::MODE_COMPRESS, input.data(), quint32(input.size()), out.data(),
        quint32(out.size() - 1), &len, &method));
    EXPECT_EQ(out, LzBytes(out.size(), 0xEE));

    // Decompression needs no method byte.
    const LzBytes block = Compress(input);
    LzBytes back(input.size());
    ASSERT_TRUE(codec.Process(CLempelZiv::MODE_DECOMPRESS, block.data(), quint32(block.size()), back.data(),
        quint32(back.size()), &len, nullptr));
    EXPECT_EQ(len, input.size());
    EXPECT_EQ(back, input);
}

namespace {

// First table index of the set of three bytes, as the format defines it (worked out here
// on its own, not taken from the codec).
quint32 SetIndex(quint8 a, quint8 b, quint8 c)
{
    const quint32 x = (quint32(a) << 8) ^ (quint32(b) << 4) ^ quint32(c);
    return (((x * 40543u) >> 4) & 0x1FFu) * 8;
}

// A block of the given literals followed by one copy item, in groups of 16 items.
LzBytes LiteralsThenCopy(const LzBytes& literals, quint32 index, quint32 len)
{
    struct Item
    {
        bool copy;
        quint8 a, b;
    };
    std::vector<Item> items;
    for (quint8 l : literals)
        items.push_back({ false, l, 0 });
    items.push_back({ true, quint8(((index >> 4) & 0xF0u) | (len - 3)), quint8(index & 0xFFu) });
    LzBytes block = { 0, 0, 0, 0 };
    for (size_t g = 0; g < items.size(); g += 16) {
        quint32 control = 0xFFFF;
        for (size_t i = g; i < std::min(items.size(), g + 16); ++i)
            if (!items[i].copy)
                control &= ~(1u << (i - g));
        block.push_back(quint8(control & 0xFF));
        block.push_back(quint8(control >> 8));
        for (size_t i = g; i < std::min(items.size(), g + 16); ++i) {
            block.push_back(items[i].a);
            if (items[i].copy)
                block.push_back(items[i].b);
        }
    }
    return block;
}

} // namespace

TEST(LempelZivTest, CopiesNearAndFarBehindTheirOutput)
{
    // Three literals in a row store the position of the first of them in its set, slot
    // (stores so far) & 7; so after literals l0 l1 l2 ... position 0 sits at the first
    // index of the set of l0 l1 l2. A copy from there `gap` = number of literals bytes
    // behind its output: shorter than its length, it repeats the bytes it is producing.
    struct Case
    {
        const char* name;
        std::string literals;
        quint32 len;
        size_t room;
    };
    const std::vector<Case> cases = {
        { "run: 3 behind, 18 long", "abc", 18, 21 },
        { "run: 3 behind, 4 long", "xyz", 4, 7 },
        { "adjacent: 3 behind, 3 long", "abc", 3, 6 },
        { "overlapping by one byte: 17 behind, 18 long", "abcdefghijklmnopq", 18, 35 },
        { "adjacent: 18 behind, 18 long", "abcdefghijklmnopqr", 18, 36 },
        { "far behind: 20 behind, 4 long, more room than needed", "ABCDEFGHIJKLMNOPQRST", 4, 40 },
        { "far behind: 20 behind, 18 long, room ends with it", "ABCDEFGHIJKLMNOPQRST", 18, 38 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LzBytes literals = FromText(c.literals);
        const LzBytes block
            = LiteralsThenCopy(literals, SetIndex(literals[0], literals[1], literals[2]), c.len);
        // Byte by byte, as a copy is defined: out[i] = out[i - gap].
        LzBytes expected = literals;
        for (quint32 i = 0; i < c.len; ++i)
            expected.push_back(expected[i]);

        // LzBytes past the room are watched: nothing may be written there.
        LzBytes out(c.room + 32, 0xEE);
        quint32 len = 0;
        CLempelZiv codec;
        ASSERT_TRUE(codec.Process(CLempelZiv::MODE_DECOMPRESS, block.data(), quint32(block.size()),
            out.data(), quint32(c.room), &len, nullptr));
        ASSERT_EQ(len, expected.size());
        EXPECT_EQ(LzBytes(out.begin(), out.begin() + len), expected);
        EXPECT_EQ(LzBytes(out.begin() + qsizetype(c.room), out.end()), LzBytes(32, 0xEE));
        // One byte less room: refused, still nothing written past the room.
        LzBytes tight(c.room + 32, 0xEE);
        const quint32 room = quint32(expected.size() - 1);
        EXPECT_FALSE(codec.Process(CLempelZiv::MODE_DECOMPRESS, block.data(), quint32(block.size()),
            tight.data(), room, &len, nullptr));
        EXPECT_EQ(LzBytes(tight.begin() + room, tight.end()), LzBytes(tight.size() - room, 0xEE));
    }

    // Copies of the start string, whose every pointer starts there, up to the room's end.
    for (quint32 n : { 3u, 5u, 17u, 18u }) {
        SCOPED_TRACE(n);
        const LzBytes block = LiteralsThenCopy({}, SetIndex('q', 'r', 's'), n);
        LzBytes out(n + 32, 0xEE);
        quint32 len = 0;
        CLempelZiv codec;
        ASSERT_TRUE(codec.Process(
            CLempelZiv::MODE_DECOMPRESS, block.data(), quint32(block.size()), out.data(), n, &len, nullptr));
        ASSERT_EQ(len, n);
        EXPECT_EQ(LzBytes(out.begin(), out.begin() + n), FromText(std::string("123456789012345678", n)));
        EXPECT_EQ(LzBytes(out.begin() + n, out.end()), LzBytes(32, 0xEE));
    }
}

TEST(LempelZivTest, OneCodecServesManyBlocksAlike)
{
    // The codec keeps its table between calls; every block must still start from the start
    // string, whatever the block before it left in the table.
    const LzBytes first = ThumbnailPixels();
    const LzBytes second = Random(5000, 3, 4);
    const LzBytes startString = FromText("123456789012345678123456789012345678xy");
    CLempelZiv codec;
    for (const LzBytes* input : { &first, &second, &startString, &first, &startString }) {
        LzBytes block(input->size() + CLempelZiv::MAX_EXPANSION);
        quint32 blockLen = 0;
        ASSERT_TRUE(codec.Process(CLempelZiv::MODE_COMPRESS, input->data(), quint32(input->size()),
            block.data(), quint32(block.size()), &blockLen, nullptr));
        block.resize(blockLen);
        EXPECT_EQ(block, Compress(*input)) << "same block as from a fresh codec";
        LzBytes back(input->size());
        quint32 backLen = 0;
        ASSERT_TRUE(codec.Process(CLempelZiv::MODE_DECOMPRESS, block.data(), quint32(block.size()),
            back.data(), quint32(back.size()), &backLen, nullptr));
        EXPECT_EQ(backLen, input->size());
        EXPECT_EQ(back, *input);
    }
}
