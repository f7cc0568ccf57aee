/*
 * Composes colour transforms by filling a few cells of a temporary identity matrix and folding it
 * into the caller's matrix through Multiply, where the order argument decides which side it lands
 * on. Hue rotation instead chains three products around two process-wide matrices, which must be
 * built before they are read. TransformVector applies the finished matrix to a single colour.
 */
#include "core/image/ColorMatrix.h"

#include <cmath>
#include <mutex>

namespace {

CColorMatrix g_preHue;
CColorMatrix g_postHue;
std::once_flag g_hueOnce;

bool axis(int a, int limit)
{
    return a >= 0 && a <= limit;
}

} // namespace

float CColorMatrix::DegreeFactor()
{
    const float pi = float(4.0 * std::atan(1.0));
    return pi * 0.0055555557f;
}

int CColorMatrix::SetIdentity()
{
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j)
            m[i][j] = i == j ? 1.0f : 0.0f;
    }
    return Ok;
}

int CColorMatrix::Multiply(const CColorMatrix* t, int order)
{
    if (!t)
        return InvalidParameter;
    const CColorMatrix& left = order == Append ? *this : *t;
    const CColorMatrix& right = order == Append ? *t : *this;
    // The product is gathered apart because one factor is this matrix itself; writing into m
    // directly would feed finished cells into later sums.
    float product[5][4];
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 4; ++j) {
            long double sum = 0;
            for (int k = 0; k < 5; ++k)
                sum += (long double)left.m[i][k] * right.m[k][j];
            product[i][j] = float(sum);
        }
    }
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 4; ++j)
            m[i][j] = product[i][j];
    }
    return Ok;
}

int CColorMatrix::Scale(float sr, float sg, float sb, float sa, int order)
{
    CColorMatrix t;
    t.m[0][0] = sr;
    t.m[1][1] = sg;
    t.m[2][2] = sb;
    t.m[3][3] = sa;
    return Multiply(&t, order);
}

int CColorMatrix::Translate(float tr, float tg, float tb, float ta, int order)
{
    // With Prepend the offset still passes through the existing matrix: 0.1 put before a scale by
    // 2 ends up as 0.2 in row 4, while Append adds it as 0.1.
    CColorMatrix t;
    t.m[4][0] = tr;
    t.m[4][1] = tg;
    t.m[4][2] = tb;
    t.m[4][3] = ta;
    return Multiply(&t, order);
}

int CColorMatrix::SetSaturation(float s, int order)
{
    // The weights add up to 1, so each colour column does too and greys keep their value. At s =
    // 0.5 pure red becomes about (0.654, 0.154, 0.154).
    const float wr = 0.3086f, wg = 0.6094f, wb = 0.082f;
    const float rest = 1.0f - s;
    CColorMatrix t;
    const float w[3] = { wr, wg, wb };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            t.m[row][col] = rest * w[row] + (row == col ? s : 0.0f);
    }
    return Multiply(&t, order);
}

int CColorMatrix::Rotate(float angle, int x, int y, int order)
{
    if (!axis(x, 2) || !axis(y, 2))
        return InvalidParameter;
    const float phi = angle * DegreeFactor();
    const auto c = float(std::cos(double(phi)));
    const auto s = float(std::sin(double(phi)));
    CColorMatrix t;
    t.m[x][x] = c;
    t.m[y][y] = c;
    // A positive angle turns axis y towards axis x: Rotate(90, 1, 0) sends red to green.
    t.m[y][x] = s;
    t.m[x][y] = -s;
    return Multiply(&t, order);
}

int CColorMatrix::Shear(int c, int r1, float v1, int r2, float v2, int order)
{
    if (!axis(c, 4) || !axis(r1, 4) || !axis(r2, 4))
        return InvalidParameter;
    CColorMatrix t;
    t.m[r1][c] = v1;
    t.m[r2][c] = v2;
    return Multiply(&t, order);
}

int CColorMatrix::TransformVector(float* v) const
{
    if (!v)
        return InvalidParameter;
    float out[4];
    for (int j = 0; j < 4; ++j) {
        long double sum = m[4][j];
        for (int k = 0; k < 4; ++k)
            sum += (long double)v[k] * m[k][j];
        out[j] = float(sum);
    }
    for (int j = 0; j < 4; ++j)
        v[j] = out[j];
    return Ok;
}

void CColorMatrix::InitHue()
{
    // Concurrent first callers wait here until both matrices are assigned, so later reads need no
    // lock.
    std::call_once(g_hueOnce, [] {
        CColorMatrix pre;
        pre.Rotate(45.0f, 2, 1, Prepend);
        // Grey (1, 1, 1) now lies almost on the blue axis, at about (0.01, 0, 1.73).
        pre.Rotate(-35.0f, 0, 2, Append);
        float lum[4] = { 0.3086f, 0.6094f, 0.082f, 1.0f };
        pre.TransformVector(lum);
        const float zsx = lum[0] / lum[2];
        const float zsy = lum[1] / lum[2];
        // After this shear the blue channel equals the luminance divided by lum[2], which a turn
        // in the red-green plane can't alter.
        pre.Shear(2, 0, zsx, 1, zsy, Append);

        CColorMatrix post;
        // The inverse of pre: the same steps with opposite signs, in reverse order.
        post.Shear(2, 0, -zsx, 1, -zsy, Prepend);
        post.Rotate(35.0f, 0, 2, Append);
        post.Rotate(-45.0f, 2, 1, Append);
        g_preHue = pre;
        g_postHue = post;
    });
}

const CColorMatrix& CColorMatrix::PreHue()
{
    InitHue();
    return g_preHue;
}

const CColorMatrix& CColorMatrix::PostHue()
{
    InitHue();
    return g_postHue;
}

int CColorMatrix::RotateHue(float angle)
{
    InitHue();
    // The turn has to sit between the two matrices; with angle 0 they cancel out, up to rounding.
    Multiply(&g_preHue, Append);
    Rotate(angle, 1, 0, Append);
    return Multiply(&g_postHue, Append);
}
