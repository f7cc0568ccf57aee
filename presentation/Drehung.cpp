#include "presentation/Drehung.h"

#include <cmath>

namespace {

// Degrees to radians with the constants the turn-over was tuned with.
double bogenmass(int grad)
{
    return double(grad) * 3.1415926535 * 0.005555555555555556;
}

} // namespace

std::array<QPoint, 4> CDrehung::Berechne(const std::array<Punkt3D, 4>& punkte, int cx, int cy, int z1,
    int winkelX, int winkelY, int winkelZ, int d, int z2)
{
    const double a = bogenmass(winkelX), b = bogenmass(winkelY), c = bogenmass(winkelZ);
    const double ca = std::cos(a), sa = std::sin(a);
    const double cb = std::cos(b), sb = std::sin(b);
    const double cc = std::cos(c), sc = std::sin(c);
    std::array<QPoint, 4> bild;
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        double x = punkte[i].x, y = punkte[i].y, z = punkte[i].z + z1;
        // About the x axis.
        const double yNeu = y * ca - z * sa;
        z = y * sa + z * ca;
        y = yNeu;
        // About the y axis.
        const double x3 = x * cb + z * sb;
        z = z * cb - x * sb;
        x = x3;
        // About the z axis.
        const double x4 = x * cc - y * sc;
        y = x * sc + y * cc;
        x = x4;
        z += z2;
        bild[i] = QPoint(cx + int(std::trunc(x * (z + d) / d)), cy + int(std::trunc(y * (z + d) / d)));
    }
    return bild;
}
