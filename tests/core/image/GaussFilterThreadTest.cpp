#include "core/image/GaussFilter.h"

#include "tests/core/image/GaussReferenz.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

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
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(bytes(a), bytes(b)) << radius;
    }
    // A small picture against the plain loops, on eight threads.
    const QImage small = gaussreferenz::noise(61, 37, 22);
    QGaussFilter eight;
    eight.SetThreadCount(8);
    QGaussFilter kern;
    ASSERT_TRUE(kern.MakeKernel(2.0f));
    EXPECT_EQ(bytes(eight.UnsharpMask(small, 2.0f, 1.5f)),
        bytes(gaussreferenz::unsharp(small, kern.Kernel(), 1.5f)));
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
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = bytes(imaging::UnsharpMask(source, 1.5f, 1.0f)); });
    for (std::thread& t : threads)
        t.join();
    for (const QByteArray& r : results)
        EXPECT_EQ(r, expected);
}

} // namespace
