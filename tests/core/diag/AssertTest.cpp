// KORVINAX_ASSERT: a kept invariant costs nothing and says nothing; a broken one names the
// condition and the place, aborts in a debug build and lets a release build go on (once
// reported per place) through the caller's way out.

#include "core/diag/Assert.h"

#include <gtest/gtest.h>
#include <string>

namespace {

int liesWert(const int* p)
{
    if (!KORVINAX_ASSERT(p != nullptr))
        return -1;
    return *p;
}

TEST(KorvinaxAssert, KeptInvariantPassesSilently)
{
    int wert = 7;
    testing::internal::CaptureStderr();
    EXPECT_EQ(liesWert(&wert), 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

#ifdef NDEBUG
TEST(KorvinaxAssert, ReleaseBuildReportsOncePerPlaceAndTakesTheWayOut)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(liesWert(nullptr), -1);
    EXPECT_EQ(liesWert(nullptr), -1);
    const std::string ausgabe = testing::internal::GetCapturedStderr();
    EXPECT_NE(ausgabe.find("KORVINAX_ASSERT failed: p != nullptr (" __FILE__ ":"), std::string::npos)
        << ausgabe;
    EXPECT_EQ(ausgabe.find("KORVINAX_ASSERT", 1), std::string::npos) << "reported twice: " << ausgabe;
}
#else
TEST(KorvinaxAssert, DebugBuildAbortsWithThePlace)
{
    EXPECT_DEATH(liesWert(nullptr), "KORVINAX_ASSERT failed: p != nullptr");
}
#endif

} // namespace
