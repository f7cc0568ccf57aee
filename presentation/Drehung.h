#pragma once
// CDrehung: turns the four corners of a flat sheet in space and projects them onto the
// screen, for the turn-over transition. Pure arithmetic on doubles, no state; any thread.

#include <QtCore/QPoint>
#include <array>

class CDrehung
{
public:
    struct Punkt3D
    {
        double x = 0;
        double y = 0;
        double z = 0;
    };

    /// For each of the four points: add z1 to z, turn about the x axis by `winkelX`, then about
    /// the y axis by `winkelY`, then about the z axis by `winkelZ` (whole degrees), add z2 to
    /// z, and project with the viewing distance `d` (d != 0): X = trunc(x (z + d) / d), Y
    /// likewise, so points nearer the viewer (larger z) lie farther out. The screen points are
    /// (cx + X, cy + Y).
    static std::array<QPoint, 4> Berechne(const std::array<Punkt3D, 4>& punkte, int cx, int cy, int z1,
        int winkelX, int winkelY, int winkelZ, int d, int z2);
};
