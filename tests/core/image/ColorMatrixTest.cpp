/*
 * Holds CColorMatrix against worked-out numbers: hue rotation, saturation, scale, shift and
 * refused calls. The matrix is five by five and works on row vectors, so a shift stands in row 4
 * and Append puts a step after those already there. A return of 0 means done, 2 means refused with
 * the matrix unchanged.
 */
#include "core/image/ColorMatrix.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Zeilen = float[3][3];

void expectRows(const CColorMatrix& m, const Zeilen& rows, double tolerance, const char* was)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.m[i][j], rows[i][j], tolerance) << was << " [" << i << "][" << j << "]";
    }
    // Rows 3 and 4 and columns 3 and 4 are the identity's.
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            if (i < 3 && j < 3)
                continue;
            EXPECT_NEAR(m.m[i][j], i == j ? 1.0 : 0.0, tolerance) << was << " [" << i << "][" << j << "]";
        }
    }
}

TEST(ColorMatrixTest, HueMatrices)
{
    // Column 2 is the luminance weights times about 1.7316 (0.3086 × 1.7316 = 0.5344), so turning
    // the first two components leaves luminance alone.
    const Zeilen pre = { { 0.819152f, 0.0f, 0.534387f }, { -0.405580f, 0.707107f, 1.055267f },
        { -0.405580f, -0.707107f, 0.141995f } };
    // The inverse of pre, so an angle of 0 gives the identity: entry [0][0] of pre × post is
    // 0.819152 × 0.846593 + 0.534387 × 0.573577 = 1.
    const Zeilen post = { { 0.846593f, -0.377869f, -0.377869f }, { -0.370405f, 0.333052f, -1.081161f },
        { 0.573577f, 0.579228f, 0.579228f } };
    expectRows(CColorMatrix::PreHue(), pre, 1e-6, "pre-hue");
    expectRows(CColorMatrix::PostHue(), post, 1e-6, "post-hue");

    struct Fall
    {
        float winkel;
        Zeilen rows;
        double tolerance;
    };
    // Half a turn negates the first two components between pre and post and keeps the third: entry
    // [0][0] is -0.693488 + 0.306512 = -0.386976.
    const Fall faelle[] = {
        { 0.0f, { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }, 1e-7 },
        { 180.0f,
            { { -0.386976f, 0.619064f, 0.619064f }, { 1.210553f, 0.222481f, 1.222480f },
                { 0.162890f, 0.164495f, -0.835505f } },
            1e-5 },
    };
    for (const Fall& f : faelle) {
        CColorMatrix m;
        EXPECT_EQ(m.RotateHue(f.winkel), 0);
        expectRows(m, f.rows, f.tolerance, "hue");
    }

    // Any hue rotation keeps a colour's luminance (0.3086 R + 0.6094 G + 0.082 B).
    for (float winkel : { 30.0f, 77.0f, 200.0f }) {
        CColorMatrix m;
        m.RotateHue(winkel);
        float farbe[4] = { 0.8f, 0.3f, 0.1f, 1.0f };
        const float vorher = 0.3086f * farbe[0] + 0.6094f * farbe[1] + 0.082f * farbe[2];
        m.TransformVector(farbe);
        EXPECT_NEAR(0.3086f * farbe[0] + 0.6094f * farbe[1] + 0.082f * farbe[2], vorher, 1e-5) << winkel;
    }
}

TEST(ColorMatrixTest, BuildingBlocksInTheirOrder)
{
    CColorMatrix grau;
    // Without saturation each colour channel becomes the luminance: 255 × 0.3086 = 78.69 for pure
    // red.
    EXPECT_EQ(grau.SetSaturation(0.0f, CColorMatrix::Append), 0);
    float rot[4] = { 255.0f, 0.0f, 0.0f, 1.0f };
    EXPECT_EQ(grau.TransformVector(rot), 0);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(rot[c], 78.69f, 0.01f) << c;
    EXPECT_FLOAT_EQ(rot[3], 1.0f);

    // A contrast c and a brightness b: the scale first, then the shift.
    const float c = 1.7f, b = -0.2f;
    CColorMatrix m;
    m.Scale(c, c, c, 1.0f, CColorMatrix::Prepend);
    m.Translate(b, b, b, 0.0f, CColorMatrix::Append);
    const float diagonal[5] = { c, c, c, 1, 1 };
    const float zeile4[5] = { b, b, b, 0, 1 };
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(m.m[i][i], diagonal[i]) << i;
        EXPECT_FLOAT_EQ(m.m[4][i], zeile4[i]) << i;
    }
    // The other way round the shift is scaled too.
    CColorMatrix n;
    n.Translate(b, b, b, 0.0f, CColorMatrix::Prepend);
    n.Scale(c, c, c, 1.0f, CColorMatrix::Append);
    // This gives -0.2 × 1.7 = -0.34, where the first order left -0.2.
    EXPECT_FLOAT_EQ(n.m[4][0], b * c);

    // Kept to show that a refused call changes nothing, not even part of the matrix.
    CColorMatrix unveraendert = m;
    EXPECT_EQ(m.Multiply(nullptr, CColorMatrix::Append), 2);
    EXPECT_EQ(m.TransformVector(nullptr), 2);
    EXPECT_EQ(m.Rotate(10.0f, 3, 0), 2);
    EXPECT_EQ(m.Shear(5, 0, 1.0f, 1, 1.0f), 2);
    EXPECT_EQ(std::memcmp(m.m, unveraendert.m, sizeof m.m), 0);

    // Column 4 of a product is M's own, whatever T holds there.
    CColorMatrix spalte;
    CColorMatrix t;
    // A full product of the identity with t would carry this 5 into [0][4].
    t.m[0][4] = 5.0f;
    spalte.Multiply(&t, CColorMatrix::Append);
    EXPECT_FLOAT_EQ(spalte.m[0][4], 0.0f);
}

} // namespace
