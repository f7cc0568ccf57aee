#include "core/image/BildAttribute.h"
#include "core/image/BildBaender.h"

#include "tests/core/image/GaussReferenz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

QImage gradient()
{
    QImage image(256, 64, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x, (x * 3 + y * 4) & 255, 255 - x, 255 - y * 2));
    }
    return image;
}

bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
        }
    }
    return true;
}

TEST(BildAttributeTest, NeutralAttributesChangeNothing)
{
    const QImage source = gaussreferenz::noise(40, 30, 5);
    BildAttribute attribute;
    EXPECT_TRUE(samePixels(attribute.Apply(source), source));
    attribute.SetColorMatrix(CColorMatrix());
    attribute.SetGamma(1.0f);
    EXPECT_TRUE(samePixels(attribute.Apply(source), source));
    EXPECT_TRUE(attribute.Apply(QImage()).isNull());
}

TEST(BildAttributeTest, GammaThresholdAndKeyPerChannel)
{
    struct Fall
    {
        const char* was;
        std::optional<float> gamma, threshold;
        int ein, aus;
    };
    const Fall faelle[] = {
        { "gamma 2", 2.0f, std::nullopt, 128, 64 },
        { "gamma 2", 2.0f, std::nullopt, 255, 255 },
        { "gamma 2", 2.0f, std::nullopt, 0, 0 },
        { "gamma 0.5", 0.5f, std::nullopt, 64, 128 },
        { "threshold", std::nullopt, 0.5f, 127, 0 },
        { "threshold", std::nullopt, 0.5f, 128, 255 },
        { "threshold then gamma", 2.0f, 0.5f, 200, 255 },
    };
    for (const Fall& f : faelle) {
        BildAttribute attribute;
        if (f.gamma)
            attribute.SetGamma(*f.gamma);
        if (f.threshold)
            attribute.SetThreshold(*f.threshold);
        QImage source(1, 1, QImage::Format_ARGB32);
        source.setPixel(0, 0, qRgba(f.ein, f.ein, f.ein, 99));
        EXPECT_EQ(attribute.Apply(source).pixel(0, 0), qRgba(f.aus, f.aus, f.aus, 99))
            << f.was << " " << f.ein;
    }

    // The key (0,0,0)..(0,0,0) takes exactly the pure black pixels.
    QImage source(4, 1, QImage::Format_ARGB32);
    const QRgb pixels[4]
        = { qRgba(0, 0, 0, 255), qRgba(1, 0, 0, 255), qRgba(0, 0, 1, 255), qRgba(0, 0, 0, 17) };
    for (int x = 0; x < 4; ++x)
        source.setPixel(x, 0, pixels[x]);
    BildAttribute key;
    key.SetColorKey(qRgb(0, 0, 0), qRgb(0, 0, 0));
    const QImage result = key.Apply(source);
    EXPECT_EQ(qAlpha(result.pixel(0, 0)), 0);
    EXPECT_EQ(result.pixel(1, 0), pixels[1]);
    EXPECT_EQ(result.pixel(2, 0), pixels[2]);
    EXPECT_EQ(qAlpha(result.pixel(3, 0)), 0);
}

// A dialog's whole set (contrast, brightness, saturation, hue, gamma) against a double-precision
// reference of the same steps.
TEST(BildAttributeTest, AGradientFollowsTheReference)
{
    CColorMatrix m;
    m.Scale(1.3f, 1.3f, 1.3f, 1.0f, CColorMatrix::Prepend);
    m.Translate(-0.1f, -0.1f, -0.1f, 0.0f, CColorMatrix::Append);
    m.SetSaturation(0.6f, CColorMatrix::Append);
    m.RotateHue(40.0f);
    m.Scale(1.0f, 1.0f, 1.0f, 0.8f, CColorMatrix::Append);
    BildAttribute attribute;
    attribute.SetColorMatrix(m);
    attribute.SetGamma(1.4f);
    const QImage source = gradient();
    const QImage result = attribute.Apply(source, 8);
    ASSERT_EQ(result.format(), QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb p = source.pixel(x, y);
            const double v[4] = { qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0, qAlpha(p) / 255.0 };
            double o[4];
            for (int j = 0; j < 4; ++j) {
                double sum = m.m[4][j];
                for (int k = 0; k < 4; ++k)
                    sum += v[k] * m.m[k][j];
                o[j] = std::clamp(sum, 0.0, 1.0) * 255.0;
            }
            for (int j = 0; j < 3; ++j)
                o[j] = 255.0 * std::pow(o[j] / 255.0, 1.4);
            const QRgb r = result.pixel(x, y);
            ASSERT_NEAR(qRed(r), o[0], 1.0) << x << "," << y;
            ASSERT_NEAR(qGreen(r), o[1], 1.0) << x << "," << y;
            ASSERT_NEAR(qBlue(r), o[2], 1.0) << x << "," << y;
            ASSERT_NEAR(qAlpha(r), o[3], 1.0) << x << "," << y;
        }
    }
    EXPECT_TRUE(samePixels(attribute.Apply(source, 1), result)) << "one thread or eight";
}

// Scales and shifts alone (contrast and brightness, alpha scaled) go through one table per channel:
// the bytes are those of the pixel-by-pixel sums, which a cross term too small to change any sum
// forces, for every byte value of every channel, with and without gamma.
TEST(BildAttributeTest, ChannelTablesGiveTheBytesOfThePixelSums)
{
    QImage source(256, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x)
            source.setPixel(x, y, qRgba(x, 255 - x, (x * 7) % 256, y * 85));
    const struct
    {
        float k, h, a;
        std::optional<float> gamma;
    } cases[] = { { 1.2f, 0.0f, 1.0f, {} }, { 0.01f, 0.0f, 1.0f, 1.8f }, { 1.37f, -0.21f, 0.8f, 0.45f },
        { 1.0f, 1.0f, 1.0f, {} }, { 2.0f, 0.0f, 1.0f, 0.5f } };
    for (const auto& c : cases) {
        CColorMatrix m;
        m.Scale(c.k, c.k, c.k, c.a, CColorMatrix::Prepend);
        m.Translate(c.h, c.h, c.h, 0.0f, CColorMatrix::Append);
        CColorMatrix gemischt = m;
        gemischt.m[3][0] = 1e-30f;
        BildAttribute tabellen, summen;
        tabellen.SetColorMatrix(m);
        summen.SetColorMatrix(gemischt);
        if (c.gamma) {
            tabellen.SetGamma(*c.gamma);
            summen.SetGamma(*c.gamma);
        }
        EXPECT_TRUE(samePixels(tabellen.Apply(source, 2), summen.Apply(source, 2))) << c.k << " " << c.h;
    }
}

// The channel tables again over rows whose width is no multiple of 16 (the processor may look up
// 16 pixels at once and the rest one by one), opaque or not, with the alpha kept or scaled: the
// same bytes as the pixel-by-pixel sums.
TEST(BildAttributeTest, ChannelTablesGiveTheSumsBytesOverRowsOfAnyWidth)
{
    for (const int width : { 1, 15, 16, 17, 261 }) {
        QImage source(width, 6, QImage::Format_ARGB32);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < width; ++x)
                source.setPixel(x, y,
                    qRgba((x * 37 + y * 11) % 256, (x * 5 + 200) % 256, (x * 91 + y * 3) % 256,
                        y < 3 ? 255 : (x * 13 + y) % 256));
        for (const float a : { 1.0f, 0.6f }) {
            SCOPED_TRACE(std::to_string(width) + " wide, alpha " + std::to_string(a));
            CColorMatrix m;
            m.Scale(1.3f, 0.8f, 1.1f, a, CColorMatrix::Prepend);
            m.Translate(0.05f, -0.1f, 0.2f, 0.0f, CColorMatrix::Append);
            CColorMatrix gemischt = m;
            gemischt.m[3][0] = 1e-30f;
            BildAttribute tabellen, summen;
            tabellen.SetColorMatrix(m);
            summen.SetColorMatrix(gemischt);
            tabellen.SetGamma(0.7f);
            summen.SetGamma(0.7f);
            EXPECT_TRUE(samePixels(tabellen.Apply(source, 3), summen.Apply(source, 1)));
        }
    }
}

// Drawn into a picture the caller keeps: its pixels are written over while nobody else holds them,
// a picture someone still holds keeps what it showed, and the bytes are those of a new picture.
TEST(BildAttributeTest, APictureOfTheCallerIsFilledAgainOnlyWhenNobodyElseHoldsIt)
{
    const QImage source = gradient();
    BildAttribute hell, dunkel;
    CColorMatrix m;
    m.Scale(1.5f, 1.5f, 1.5f, 1.0f, CColorMatrix::Prepend);
    hell.SetColorMatrix(m);
    m.SetIdentity();
    m.Scale(0.5f, 0.5f, 0.5f, 1.0f, CColorMatrix::Prepend);
    dunkel.SetColorMatrix(m);
    imaging::CBandWorkers workers(3);

    QImage ziel;
    hell.Apply(source, ziel, workers);
    EXPECT_EQ(ziel, hell.Apply(source));
    const uchar* pPixel = ziel.constBits();
    dunkel.Apply(source, ziel, workers);
    EXPECT_EQ(ziel.constBits(), pPixel) << "the pixels were not filled again";
    EXPECT_EQ(ziel, dunkel.Apply(source));

    // Someone holds the picture: it keeps its pixels, the caller's gets new ones.
    const QImage gehalten = ziel;
    hell.Apply(source, ziel, 2);
    EXPECT_EQ(gehalten, dunkel.Apply(source));
    EXPECT_EQ(ziel, hell.Apply(source));
    EXPECT_NE(ziel.constBits(), gehalten.constBits());

    // Another size or format, or the source itself: a new picture with the right bytes.
    QImage klein(3, 3, QImage::Format_ARGB32);
    hell.Apply(source, klein, workers);
    EXPECT_EQ(klein, hell.Apply(source));
    QImage rgb(source.size(), QImage::Format_RGB32);
    hell.Apply(source, rgb, workers);
    EXPECT_EQ(rgb, hell.Apply(source));
    QImage selbst = source;
    hell.Apply(selbst, selbst, workers);
    EXPECT_EQ(selbst, hell.Apply(source));
    EXPECT_EQ(source, gradient()) << "the source was written over";
    QImage leer = source;
    hell.Apply(QImage(), leer, workers);
    EXPECT_TRUE(leer.isNull());
}

} // namespace
