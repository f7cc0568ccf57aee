#pragma once
// CColorMatrix: the 5 × 5 colour matrix of the editing dialogs' brightness, contrast, saturation and hue
// controls. 25 floats, row-major, m[row][column], rows and columns red, green, blue, alpha and the
// constant 1; colours are row vectors (R, G, B, A, 1) multiplied from the left, row 4 is the
// translation (1.0 = full intensity). Operations return 0 (Ok) or 2 (a required pointer is null or an
// axis is out of range). Order 1 appends (M = M · T, T acts after M), order 0 prepends (M = T · M).
//
// A matrix belongs to its caller and one thread. The pre- and post-hue matrices that RotateHue uses
// are built once per process, on the first hue rotation of any thread (std::call_once: export workers
// rotate hues side by side), and never change afterwards.

class CColorMatrix
{
public:
    static constexpr int Ok = 0;
    static constexpr int InvalidParameter = 2;
    static constexpr int Prepend = 0;
    static constexpr int Append = 1;

    float m[5][5];

    /// The identity.
    CColorMatrix() { SetIdentity(); }

    int SetIdentity();
    /// M = M · T (order 1) or T · M (order 0), summed in extended precision; only columns 0..3 are
    /// computed and stored, column 4 stays. A null T: 2, M unchanged.
    int Multiply(const CColorMatrix* t, int order = Prepend);
    int Scale(float sr, float sg, float sb, float sa, int order = Prepend);
    int Translate(float tr, float tg, float tb, float ta, int order = Prepend);
    /// Saturation s with the luminance weights 0.3086, 0.6094, 0.082 (s 1: identity, 0: grey).
    int SetSaturation(float s, int order = Prepend);
    /// A rotation by `angle` degrees in the plane of the axes x and y (0..2).
    int Rotate(float angle, int x, int y, int order = Prepend);
    /// Column c gets v1 in row r1 and v2 in row r2 (rows 0..4, column 0..4).
    int Shear(int c, int r1, float v1, int r2, float v2, int order = Prepend);
    /// A hue rotation by `angle` degrees that keeps the luminance; always appends.
    int RotateHue(float angle);
    /// v (R, G, B, A) becomes v · m[0..3][0..3] + m[4][0..3]; null: 2. M is unchanged.
    int TransformVector(float* v) const;

    /// Builds the pre- and post-hue matrices (once per process; any thread).
    static void InitHue();
    static const CColorMatrix& PreHue();
    static const CColorMatrix& PostHue();
    /// π / 180 in single precision, as every angle here is converted.
    static float DegreeFactor();
};
