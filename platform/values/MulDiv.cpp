/*
 * Scales on unsigned magnitudes and puts the sign back last, so halves round away from zero on
 * both sides.
 */
#include "platform/values/MulDiv.h"

#include <climits>
#include <cstdint>

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const std::int64_t product = std::int64_t(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // Magnitudes as unsigned: |product| <= 2^62, so 2 x |product| + |denominator| cannot overflow.
    const std::uint64_t p = product < 0 ? std::uint64_t(-product) : std::uint64_t(product);
    const std::uint64_t d
        = denominator < 0 ? std::uint64_t(-std::int64_t(denominator)) : std::uint64_t(denominator);
    // Adding half the divisor first rounds halves up: 1 x 3 / 2 gives (6 + 2) / 4 = 2.
    const std::uint64_t q = (2 * p + d) / (2 * d);
    if (negative) {
        // A negative result may reach 2^31, the magnitude of INT_MIN.
        if (q > std::uint64_t(INT_MAX) + 1)
            return -1;
        return int(-std::int64_t(q));
    }
    if (q > std::uint64_t(INT_MAX))
        return -1;
    return int(q);
}
