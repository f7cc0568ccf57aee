#pragma once
// How many effect frames the seam, star, sweep, tile, ribbon, turn-over and page-roll effects
// make, worked out from their geometry rather than from their loops. The coarse mosaic picks
// its grid by the engine's first random draw, which the fake environment's seed decides; the
// engine draws uniformly from a std::mt19937 seeded with it.

#include <algorithm>
#include <cmath>
#include <random>

namespace ueb_test {

/// Effect frames of `id` for n >= 1 on a W x H picture, -1 for an id of another family.
inline int ErwarteteStreifenFrames(int id, int n, int W, int H, unsigned startwert = 42)
{
    if ((id >= 300 && id <= 307) || (id >= 310 && id <= 315) || (id >= 208 && id <= 219)
        || (id >= 221 && id <= 232))
        return n;
    if ((id >= 17 && id <= 24) || (id >= 120 && id <= 123))
        return n - 1;
    if (id == 220)
        return n + n / 10;
    const int g = int(std::sqrt(double(n)) + 1.5);
    if (id >= 150 && id <= 154)
        return g * g;
    if (id == 155 || id == 156) {
        int kacheln = 0;
        if (id == 155) {
            std::mt19937 zufall(startwert);
            const bool doppelt = std::uniform_int_distribution<int>(0, 1)(zufall) == 1;
            kacheln = doppelt ? 4 * g * g : g * g;
        } else {
            kacheln = std::max(1, W / 4) * std::max(1, H / 4);
        }
        const int k = kacheln / n;
        return k == 0 ? kacheln : kacheln / k;
    }
    return -1;
}

} // namespace ueb_test
