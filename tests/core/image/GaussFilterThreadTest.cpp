/*
 * Checks that sharpening gives the same picture whatever the thread count. Images are flattened to
 * byte arrays, so one differing channel value fails a comparison; the yardstick is a one-thread
 * run or the plain loops of gaussreferenz. The callback test passes a recorder through the
 * filter's user value and reads it once the run has returned.
 */
#include "core/image/GaussFilter.h"

#include "tests/core/image/GaussReferenz.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

// Takes width * 4 bytes from each scan line, so the image must have 32 bits per pixel. A null
// image has height 0 and yields an empty array.
QByteArray bytes(const QImage& image)
{
    QByteArray out;
    for (int y = 0; y < image.height(); ++y)
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    return out;
}

TEST(GaussFilterThreadTest, OneAndEightThreadsGiveTheSameBytes)
{
    const QImage source = gaussreferenz::noise(301, 203, 21);
    for (float radius : { 0.16f, 1.0f, 5.0f }) {
        QGaussFilter one;
        one.SetThreadCount(1);
        QGaussFilter eight;
        eight.SetThreadCount(8);
        const QImage a = one.UnsharpMask(source, radius, 1.0f);
        const QImage b = eight.UnsharpMask(source, radius, 1.0f);
        // Two null results would flatten to equal empty arrays, so a failed run has to be caught
        // first.
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(bytes(a), bytes(b)) << radius;
    }
    // A small picture against the plain loops, on eight threads.
    const QImage small = gaussreferenz::noise(61, 37, 22);
    QGaussFilter eight;
    eight.SetThreadCount(8);
    // Supplies the weights for the plain loops, so the comparison covers how weights are applied,
    // not how they are built.
    QGaussFilter kern;
    ASSERT_TRUE(kern.MakeKernel(2.0f));
    EXPECT_EQ(bytes(eight.UnsharpMask(small, 2.0f, 1.5f)),
        bytes(gaussreferenz::unsharp(small, kern.Kernel(), 1.5f)));
}

struct Meldungen
{
    const QGaussFilter* filter = nullptr;
    int stopBei = 0; // 0: never stop
    std::vector<int> zeilen;
    std::vector<std::thread::id> threads;
};

int melde(std::intptr_t user)
{
    auto* m = reinterpret_cast<Meldungen*>(user);
    m->zeilen.push_back(m->filter->RowsDone());
    m->threads.push_back(std::this_thread::get_id());
    // The count includes the current call: 1 stops at the first one, and 0 never matches.
    return int(m->zeilen.size()) == m->stopBei ? 1 : 0;
}

// On eight threads the callbacks come on the caller's thread while the bands run, the rows done
// only grow, and a stop ends the run with the null result; the same filter then runs whole again.
TEST(GaussFilterThreadTest, CallbacksComeOnTheCallersThreadAndAStopEndsTheBands)
{
    const QImage source = gaussreferenz::noise(900, 1300, 24);
    QGaussFilter one;
    one.SetThreadCount(1);
    const QByteArray expected = bytes(one.UnsharpMask(source, 2.0f, 1.0f));
    QGaussFilter eight;
    eight.SetThreadCount(8);
    for (const int stopBei : { 1, 6, 0 }) {
        Meldungen m { &eight, stopBei, {}, {} };
        eight.m_pCallback = &melde;
        eight.m_lUser = reinterpret_cast<std::intptr_t>(&m);
        const QImage result = eight.UnsharpMask(source, 2.0f, 1.0f);
        ASSERT_EQ(int(m.zeilen.size()), stopBei == 0 ? 10 : stopBei);
        for (std::size_t i = 0; i < m.zeilen.size(); ++i) {
            EXPECT_EQ(m.threads[i], std::this_thread::get_id());
            // The k-th callback has at least k tenths of the rows behind it: of 1300 rows, 130 at
            // the first and 1300 at the tenth.
            EXPECT_GE(m.zeilen[i], int(i + 1) * source.height() / 10) << "callback " << i + 1;
            if (i > 0) {
                EXPECT_GE(m.zeilen[i], m.zeilen[i - 1]);
            }
        }
        if (stopBei == 0) {
            EXPECT_EQ(eight.RowsDone(), source.height());
            EXPECT_EQ(bytes(result), expected);
        } else {
            EXPECT_TRUE(result.isNull()) << stopBei;
        }
    }
}

// Export workers sharpen side by side, each with its own filter, while the bands share one pool.
TEST(GaussFilterThreadTest, FiltersOnSeveralThreadsAtOnce)
{
    const QImage source = gaussreferenz::noise(120, 90, 23);
    QGaussFilter reference;
    reference.SetThreadCount(1);
    const QByteArray expected = bytes(reference.UnsharpMask(source, 1.5f, 1.0f));
    std::vector<QByteArray> results(4);
    std::vector<std::thread> threads;
    // results has its full size before a thread starts, so no element moves while the threads
    // write, each to its own one. i is captured by value because the loop changes it.
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = bytes(imaging::UnsharpMask(source, 1.5f, 1.0f)); });
    for (std::thread& t : threads)
        t.join();
    for (const QByteArray& r : results)
        EXPECT_EQ(r, expected);
}

} // namespace
