#include "platform/values/MulDiv.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct MulDivFall
{
    int number, numerator, denominator, expected;
    const char* why;
};

// Each row checks one rule of the Windows function: exact quotients, rounding of halves away
// from zero in every sign combination, the 64-bit product, and -1 for a zero divisor or a
// quotient an int cannot hold.
const MulDivFall kMulDivFaelle[] = {
    { 6000, 1200, 24000, 300, "exact quotient" },
    { 1, 3, 2, 2, "half rounds up for positive" },
    { -1, 3, 2, -2, "half rounds away from zero for negative product" },
    { 1, 3, -2, -2, "half rounds away from zero for negative divisor" },
    { -1, -3, -2, -2, "three negatives give a negative half, away from zero" },
    { 1, -3, -2, 2, "two negatives give a positive half" },
    { 10, 1, 3, 3, "below half truncates" },
    { 20, 1, 3, 7, "above half rounds up" },
    { -20, 1, 3, -7, "above half rounds away from zero when negative" },
    { 6000, 4000, 3, 8000000, "product beyond 32 bits still exact" },
    { INT_MAX, INT_MAX, INT_MAX, INT_MAX, "largest product fits 64 bits" },
    { INT_MIN, 1, 1, INT_MIN, "smallest int comes back unchanged" },
    { 5, 7, 0, -1, "divisor 0 gives -1" },
    { 0, 7, 0, -1, "divisor 0 gives -1 even for a zero product" },
    { INT_MAX, 4, 2, -1, "quotient beyond int gives -1" },
    { INT_MIN, -1, 1, -1, "negated smallest int does not fit" },
    { 0, 5, 3, 0, "zero product" },
};

TEST(MulDivTest, RoundsHalfAwayFromZeroAndReportsMinusOne)
{
    for (const MulDivFall& f : kMulDivFaelle)
        EXPECT_EQ(MulDiv(f.number, f.numerator, f.denominator), f.expected) << f.why;
}

// An independent reference over many small values: the exact rational rounded half away from zero
// by comparing twice the remainder with the divisor.
TEST(MulDivTest, AgreesWithExactRationalOverSmallRange)
{
    for (int a = -30; a <= 30; ++a)
        for (int b = -7; b <= 7; ++b)
            for (int c = -9; c <= 9; ++c) {
                if (c == 0)
                    continue;
                const long long p = (long long)a * b;
                long long q = p / c, r = p % c;
                if (2 * (r < 0 ? -r : r) >= (c < 0 ? -c : c))
                    q += ((p < 0) != (c < 0)) ? -1 : 1;
                ASSERT_EQ(MulDiv(a, b, c), q) << a << " * " << b << " / " << c;
            }
}

} // namespace
