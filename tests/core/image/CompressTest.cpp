// The zlib wrapper of the capture cache: round trips at the level the cache uses, the
// cache's destination size rule, zlib's status codes on too little room and damage, and the
// packing on several cores into one stream.

#include "core/image/Compress.h"
#include "core/image/BildBaender.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A captured screen frame in miniature: flat areas with some noise.
Bytes Frame(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = (i / 64) % 3 == 0 ? (unsigned char)(rng() & 0xFF) : (unsigned char)(i / 512);
    return out;
}

// The room the capture cache gives the compressor.
unsigned long CacheRoom(unsigned long n)
{
    return n + (n + 99) / 100 + 12;
}

} // namespace

TEST(CompressTest, RoundTripAtTheCachesLevel)
{
    for (size_t n : { 0, 1, 1000, 300000 }) {
        SCOPED_TRACE(n);
        const Bytes frame = Frame(n, unsigned(n));
        Bytes packed(CacheRoom(n));
        unsigned long packedLen = packed.size();
        ASSERT_EQ(CCompress::Compress(packed.data(), &packedLen, frame.data(), frame.size(), 1),
            CCompress::STATUS_OK);
        EXPECT_LE(packedLen, CCompress::CompressBound(n));

        Bytes back(n + 1);
        unsigned long backLen = back.size();
        ASSERT_EQ(
            CCompress::Uncompress(back.data(), &backLen, packed.data(), packedLen), CCompress::STATUS_OK);
        ASSERT_EQ(backLen, n);
        back.resize(backLen);
        EXPECT_EQ(back, frame);
    }
}

TEST(CompressTest, StatusCodesOnTooLittleRoomAndDamage)
{
    const Bytes frame = Frame(20000, 5);
    Bytes packed(CCompress::CompressBound(frame.size()));
    unsigned long packedLen = packed.size();
    ASSERT_EQ(
        CCompress::Compress(packed.data(), &packedLen, frame.data(), frame.size(), 1), CCompress::STATUS_OK);
    packed.resize(packedLen);

    // Too little room to pack: the cache then keeps the frame unpacked.
    Bytes small(16);
    unsigned long smallLen = small.size();
    EXPECT_EQ(CCompress::Compress(small.data(), &smallLen, frame.data(), frame.size(), 1),
        CCompress::STATUS_BUF_ERROR);

    // Too little room to unpack.
    Bytes back(frame.size() - 1);
    unsigned long backLen = back.size();
    EXPECT_EQ(CCompress::Uncompress(back.data(), &backLen, packed.data(), packed.size()),
        CCompress::STATUS_BUF_ERROR);

    // A stream cut short, and one with a damaged header.
    back.resize(frame.size());
    backLen = back.size();
    EXPECT_EQ(CCompress::Uncompress(back.data(), &backLen, packed.data(), packed.size() / 2),
        CCompress::STATUS_DATA_ERROR);
    Bytes damaged = packed;
    damaged[0] ^= 0xFF;
    backLen = back.size();
    EXPECT_EQ(CCompress::Uncompress(back.data(), &backLen, damaged.data(), damaged.size()),
        CCompress::STATUS_DATA_ERROR);
}

// A large frame packed on several cores is still one zlib stream: zlib's own uncompress reads it
// back whole (header, every band, the Adler-32 of the whole), for any number of bands, sizes that
// do not divide evenly, and incompressible noise; too little room is a buffer error.
TEST(CompressTest, BandsPackOneZlibStream)
{
    struct Fall
    {
        int threads;
        size_t n;
        bool noise;
    };
    const Fall faelle[] = { { 1, 1 << 20, false }, { 2, (1 << 20) + 7, false }, { 3, 3000001, false },
        { 4, 2 << 20, true }, { 8, 5, false }, { 3, 0, false } };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.threads << " threads, " << fall.n << " bytes");
        Bytes frame = Frame(fall.n, 99);
        if (fall.noise) {
            std::mt19937 rng(5);
            for (unsigned char& b : frame)
                b = (unsigned char)(rng() & 0xFF);
        }
        imaging::CBandWorkers workers(fall.threads);
        Bytes packed(CacheRoom(fall.n));
        unsigned long packedLen = packed.size();
        ASSERT_EQ(CCompress::CompressBands(packed.data(), &packedLen, frame.data(), frame.size(), 1, workers),
            CCompress::STATUS_OK);
        EXPECT_EQ(packed[0], 0x78);
        Bytes back(fall.n + 1);
        unsigned long backLen = back.size();
        ASSERT_EQ(
            CCompress::Uncompress(back.data(), &backLen, packed.data(), packedLen), CCompress::STATUS_OK);
        ASSERT_EQ(backLen, fall.n);
        back.resize(backLen);
        EXPECT_TRUE(back == frame);
        if (fall.n > 100) {
            unsigned long kurz = packedLen / 2;
            EXPECT_EQ(CCompress::CompressBands(packed.data(), &kurz, frame.data(), frame.size(), 1, workers),
                CCompress::STATUS_BUF_ERROR);
        }
    }
}
