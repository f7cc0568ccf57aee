// The navigation buttons' pixels before saving (solid brushes, so every pixel is known): the
// rings of the border, the arrow's corners and notch, the disabled brushes, and the saved files.

#include "export/HtmlNavBilder.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDir>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb kNavBlau = 0xFF0000FFu;
constexpr QRgb kNavGelb = 0xFFFFFF00u;

HtmlNavKnopfDaten NavDaten(int w, int h, qint32 nHgTyp = 6)
{
    HtmlNavKnopfDaten d;
    d.nBreite = w;
    d.nHoehe = h;
    d.hintergrund = BRUSHDATEN { Argb(kNavBlau), Argb(0xFF00FF00u), 5, nHgTyp };
    d.pfeil = BRUSHDATEN { Argb(kNavGelb), Argb(kNavGelb), 0, 6 };
    return d;
}

struct Punkt
{
    int bild; // index in kHtmlNavDateien
    int x, y;
    QRgb farbe;
};

void PruefePunkte(const std::array<QImage, 5>& bilder, std::initializer_list<Punkt> punkte, const char* fall)
{
    for (const Punkt& p : punkte)
        EXPECT_EQ(bilder[size_t(p.bild)].pixel(p.x, p.y), p.farbe)
            << fall << ": " << kHtmlNavDateien[size_t(p.bild)] << " (" << p.x << "," << p.y << ")";
}

TEST(HtmlNavBilder, Pixel)
{
    const auto b32 = ZeichneNavBilder(NavDaten(32, 32));
    PruefePunkte(b32,
        {
            // Border: white and black outside, light and dark grey inside.
            { 1, 0, 16, 0xFFFFFFFFu },
            { 1, 31, 16, 0xFF000000u },
            { 1, 1, 16, 0xFFC0C0C0u },
            { 1, 30, 16, 0xFF808080u },
            { 1, 16, 0, 0xFFFFFFFFu },
            { 1, 16, 31, 0xFF000000u },
            { 1, 2, 16, kNavBlau },
            // Right arrow (6,6), (26,16), (6,26) with its notch at (10,16), outlined in black.
            { 1, 6, 6, 0xFF000000u },
            { 1, 26, 16, 0xFF000000u },
            { 1, 6, 26, 0xFF000000u },
            { 1, 10, 16, 0xFF000000u },
            { 1, 14, 16, kNavGelb },
            { 1, 8, 16, kNavBlau },
            // Left arrow, mirrored: (26,6), (6,16), (26,26), notch (22,16).
            { 0, 26, 6, 0xFF000000u },
            { 0, 6, 16, 0xFF000000u },
            { 0, 22, 16, 0xFF000000u },
            { 0, 18, 16, kNavGelb },
            { 0, 24, 16, kNavBlau },
            // Disabled: grey background, dark grey arrow, light grey outline.
            { 3, 16, 3, 0xFF808080u },
            { 3, 18, 16, 0xFF505050u },
            { 3, 6, 16, 0xFFC8C8C8u },
            { 4, 14, 16, 0xFF505050u },
            { 4, 26, 16, 0xFFC8C8C8u },
        },
        "32 x 32");

    // Both sides must be at least 64 for two rings.
    const auto b6463 = ZeichneNavBilder(NavDaten(64, 63));
    PruefePunkte(b6463,
        { { 2, 0, 30, 0xFFFFFFFFu }, { 2, 1, 30, 0xFFC0C0C0u }, { 2, 2, 30, kNavBlau },
            { 2, 63, 30, 0xFF000000u }, { 2, 62, 30, 0xFF808080u } },
        "64 x 63");

    const auto b90 = ZeichneNavBilder(NavDaten(90, 90));
    PruefePunkte(b90,
        {
            { 2, 0, 45, 0xFFFFFFFFu },
            { 2, 1, 45, 0xFFFFFFFFu },
            { 2, 2, 45, 0xFFC0C0C0u },
            { 2, 3, 45, 0xFFC0C0C0u },
            { 2, 4, 45, kNavBlau },
            { 2, 89, 45, 0xFF000000u },
            { 2, 88, 45, 0xFF000000u },
            { 2, 87, 45, 0xFF808080u },
            { 2, 86, 45, 0xFF808080u },
            // Up arrow (18,72), (45,18), (72,72), notch (45,60).
            { 2, 18, 72, 0xFF000000u },
            { 2, 45, 18, 0xFF000000u },
            { 2, 72, 72, 0xFF000000u },
            { 2, 45, 60, 0xFF000000u },
            { 2, 45, 40, kNavGelb },
            { 2, 45, 66, kNavBlau },
        },
        "90 x 90");

    // A texture background: the disabled buttons keep the type with texture 0, which does not
    // exist, so their background is solid grey.
    const auto bTextur = ZeichneNavBilder(NavDaten(32, 32, 8));
    PruefePunkte(bTextur, { { 3, 16, 3, 0xFF808080u }, { 4, 16, 3, 0xFF808080u }, { 4, 3, 16, 0xFF808080u } },
        "texture");

    // What a user sees in the preview, for a look.
    QImage streifen(5 * 90 + 4 * 5, 90, QImage::Format_ARGB32);
    streifen.fill(Qt::white);
    {
        QPainter p(&streifen);
        for (int i = 0; i < 5; ++i)
            p.drawImage(i * 95, 0, b90[size_t(i)]);
    }
    QDir().mkpath(testpaths::screenshotDir());
    streifen.save(testpaths::screenshotDir() + u"/HtmlNavKnoepfe.png"_s);
}

TEST(HtmlNavBilder, DateienUndFehler)
{
    TempTree tmp;
    ASSERT_TRUE(ErzeugeNavBilder(tmp.path() + u'/', NavDaten(40, 24)));
    for (const char* name : kHtmlNavDateien) {
        QImageReader reader(tmp.file(QString::fromLatin1(name)));
        EXPECT_EQ(reader.format(), "jpeg") << name;
        EXPECT_EQ(reader.size(), QSize(40, 24)) << name;
    }
    // The second file cannot be written (a folder holds its name): the rest are not tried.
    TempTree zweiter;
    zweiter.mkdir(u"navbtnr.jpg"_s);
    EXPECT_FALSE(ErzeugeNavBilder(zweiter.path() + u'/', NavDaten(32, 32)));
    EXPECT_TRUE(QFile::exists(zweiter.file(u"navbtnl.jpg"_s)));
    EXPECT_FALSE(QFile::exists(zweiter.file(u"navbtno.jpg"_s)));
}

} // namespace
