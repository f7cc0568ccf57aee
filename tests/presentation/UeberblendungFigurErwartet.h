#pragma once
// The effect frames the figure effects and the date effect make, for the frame-count table.
// The random figure's count depends on its random points, so it is found by drawing the same
// numbers the engine draws (the engine's generator with the fixture's seed) and moving the
// points until none is left in the picture.

#include <algorithm>
#include <random>

namespace ueb_test {

/// The effect frames of `id` for n (at least 1) on W x H with `startwert` as seed, computed
/// by caller kind 1 on a processor of unknown clock; -1 for an id of another family.
inline int FigurUndDatumFrames(int id, int n, int W, int H, unsigned startwert = 42)
{
    switch (id) {
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 43:
    case 44:
    case 45:
    case 46:
    case 64:
    case 65:
        return n;
    case 37:
    case 38:
    case 66:
    case 67:
        return n - 1;
    case 61:
    case 62:
        // The slide show on a processor under 3200 MHz (unknown counts as 0) uses 80 %.
        return std::max(1, int(n * 0.8)) - 1;
    case 25: {
        std::mt19937 gen(startwert);
        auto zufall = [&](int m) { return m <= 1 ? 0 : std::uniform_int_distribution<int>(0, m - 1)(gen); };
        zufall(32768);
        const int e = H / (zufall(10) + 5);
        const int a = zufall(2) + 1;
        const int i = zufall(10) + 5;
        const int cx = W / 2, cy = H / 2, mx = cx / a, my = cy / i;
        int x[4], y[4];
        x[0] = cx - zufall(mx) - e;
        y[0] = cy - zufall(my) - e;
        x[1] = cx + e + zufall(mx);
        y[1] = cy + e + zufall(my);
        x[2] = cx + e + zufall(cx / i);
        y[2] = cy - zufall(cy / a) - e;
        x[3] = cx - zufall(mx) - e;
        y[3] = cy + e - zufall(cy / a);
        const int hx = (W / n) / 2, hy = (H / n) / 2;
        const int dx[4] = { hx, -hx, -hx, hx }, dy[4] = { hy, hy, -hy, -hy };
        for (int k = 1; k <= 3 * n; ++k) {
            bool drin = false;
            for (int p = 0; p < 4; ++p) {
                x[p] += dx[p];
                y[p] += dy[p];
                drin = drin || (x[p] >= 0 && x[p] < W && y[p] >= 0 && y[p] < H);
            }
            if (!drin)
                return k;
        }
        return 3 * n;
    }
    default:
        return -1;
    }
}

} // namespace ueb_test
