#include "core/image/ColorMatrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

// Export workers rotate hues side by side: the first rotations of several threads build the hue
// matrices once and all see them whole.
TEST(ColorMatrixThreadTest, FirstHueRotationsOnSeveralThreads)
{
    std::vector<CColorMatrix> results(6);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] { results[i].RotateHue(180.0f); });
    for (std::thread& t : threads)
        t.join();
    for (const CColorMatrix& r : results) {
        EXPECT_NEAR(r.m[0][0], -0.386976f, 1e-5);
        EXPECT_EQ(std::memcmp(r.m, results[0].m, sizeof r.m), 0);
    }
}

} // namespace
