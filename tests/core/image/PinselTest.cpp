/*
 * Follows brush records from profile text to painted pixels. The first tests load and save the
 * four-field text through a temporary ini file and compare records. The next ones turn records
 * into a QBrush for a rectangle, paint with it and probe pixels. Types 0 and 5 are also held to a
 * slow reference renderer in this code, which both the brush picture and Fuellen must match within
 * a small tolerance. CreateBrush keeps recently painted gradient pictures between calls, so some
 * cases depend on the order in which sizes and colours are requested. The texture number table is
 * checked last.
 */
#include "core/image/Pinsel.h"

#include "core/image/Texturen.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/OneCoreScope.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Takes the fields in the order of the saved text: colour 1, colour 2, type, parameter. It sets
// all four, so brush(1, 2, 3) has Param 0 whatever a default record holds.
BRUSHDATEN brush(quint32 c1, quint32 c2, qint32 typ, qint32 param = 0)
{
    BRUSHDATEN b;
    b.Farbe1 = Argb(c1);
    b.Farbe2 = Argb(c2);
    b.Typ = typ;
    b.Param = param;
    return b;
}

// Turns a record into its profile text, so that a failed comparison shows readable numbers rather
// than raw bytes.
std::string text(const BRUSHDATEN& b)
{
    return CPinsel::BrushDatenString(b).toStdString();
}

// A record no profile text of the cases below produces, to see that a failed load leaves it.
const BRUSHDATEN Vorher = brush(0x12345678u, 0x9ABCDEF0u, 77, 55);

// One profile value and what loading it must give. Where geladen is false, erwartet is Vorher,
// because a failed load must leave the caller's record alone.
struct LadeFall
{
    const char* name;
    std::optional<const char*> wert; // nullopt: the key is absent
    bool geladen;
    BRUSHDATEN erwartet;
};

// Loading fails only for an absent or empty value; odd text still loads. Numbers wrap to 32 bits:
// 99999999999 - 23 * 4294967296 = 1215752191, and 4294967302 becomes type 6. Fields that are not
// there read as 0 and do not keep the record's earlier value, as "one field" shows.
TEST(Pinsel, LoadsProfileTextsLikeTheIniEngineReadsNumbers)
{
    const LadeFall faelle[] = {
        { "saved default", "-16777216,-16777216,6,0", true, brush(0xFF000000u, 0xFF000000u, 6, 0) },
        { "three fields: texture number 0", "100,200,3", true, brush(100, 200, 3, 0) },
        { "white to black horizontal", "-1,-16777216,1,0", true, brush(0xFFFFFFFFu, 0xFF000000u, 1, 0) },
        { "absent key", std::nullopt, false, Vorher },
        { "empty value", "", false, Vorher },
        { "one field", "-1", true, brush(0xFFFFFFFFu, 0, 0, 0) },
        { "non-numeric and empty fields read 0 or their leading digits", "abc,12x,,7", true,
            brush(0, 12, 0, 7) },
        { "overlong numbers wrap to 32 bits", "99999999999,-99999999999,4294967302,-4294967297", true,
            brush(1215752191u, quint32(-1215752191), 6, -1) },
        { "blanks around fields", " 5 , 6 ,7,8", true, brush(5, 6, 7, 8) },
        { "fields after the fourth are ignored", "1,2,3,4,5", true, brush(1, 2, 3, 4) },
        { "out-of-range type is kept as read", "0,0,-1,0", true, brush(0, 0, -1, 0) },
    };
    TempTree tmp;
    PrivateProfile ini(tmp.file(QStringLiteral("k.ini")));
    for (const LadeFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The cases share one key, so the previous value has to go first or "absent key" would
        // read it. Deleting must report success even in the first round, when no round has written
        // the key yet.
        ASSERT_TRUE(ini.DeleteKey(QStringLiteral("Farben"), QStringLiteral("B")));
        if (f.wert) {
            ASSERT_TRUE(
                ini.WriteString(QStringLiteral("Farben"), QStringLiteral("B"), QString::fromUtf8(*f.wert)));
        }
        // Starts from the marker record, so both a wrongly changed record after a failed load and
        // a field left unset after a successful one show up.
        BRUSHDATEN b = Vorher;
        EXPECT_EQ(CPinsel::ReadWriteBRUSHDATEN(true, &b, ini, QStringLiteral("Farben"), QStringLiteral("B")),
            f.geladen);
        // Compares the texts for a readable message; the operator== check after it also covers the
        // comparison that other code relies on.
        EXPECT_EQ(text(b), text(f.erwartet));
        EXPECT_TRUE(b == f.erwartet);
    }
}

// The third case fixes the field order: type 8 with texture 19 must be saved as "8,19". Colours
// are written as signed 32-bit numbers, so 0x80FFFFFF = 2164260863 becomes 2164260863 - 4294967296
// = -2130706433, while 0x7F000001 stays positive.
TEST(Pinsel, SavesTypeBeforeTextureNumberAndReadsItBack)
{
    TempTree tmp;
    PrivateProfile ini(tmp.file(QStringLiteral("k.ini")));
    const struct
    {
        BRUSHDATEN b;
        const char* gespeichert;
    } faelle[] = {
        { BRUSHDATEN(), "-16777216,-16777216,6,0" },
        { brush(0xFFFFFFFFu, 0xFF000000u, 1, 0), "-1,-16777216,1,0" },
        { brush(0x80FFFFFFu, 0x7F000001u, 8, 19), "-2130706433,2130706433,8,19" },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.gespeichert);
        BRUSHDATEN b = f.b;
        EXPECT_TRUE(
            CPinsel::ReadWriteBRUSHDATEN(false, &b, ini, QStringLiteral("Farben"), QStringLiteral("B")));
        EXPECT_EQ(ini.GetString(QStringLiteral("Farben"), QStringLiteral("B")).toStdString(), f.gespeichert);
        // Begins with values that differ from the saved ones, so a load that changed nothing could
        // not pass as a round trip.
        BRUSHDATEN zurueck = Vorher;
        EXPECT_TRUE(
            CPinsel::ReadWriteBRUSHDATEN(true, &zurueck, ini, QStringLiteral("Farben"), QStringLiteral("B")));
        EXPECT_TRUE(zurueck == f.b) << text(zurueck);
    }
}

// Saving reports true even though the file cannot be written; the return value therefore does not
// tell a caller that the text reached the disk. The proof is the old value, read back unchanged.
TEST(Pinsel, SavingIntoAReadOnlyProfileChangesNothing)
{
    TempTree tmp;
    const QString path = tmp.write(QStringLiteral("k.ini"), "[Farben]\r\nB=1,2,3,4\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    PrivateProfile ini(path);
    BRUSHDATEN b;
    EXPECT_TRUE(CPinsel::ReadWriteBRUSHDATEN(false, &b, ini, QStringLiteral("Farben"), QStringLiteral("B")));
    EXPECT_EQ(ini.GetString(QStringLiteral("Farben"), QStringLiteral("B")).toStdString(), "1,2,3,4");
    // Gives the owner write access again, since Windows refuses to delete a read-only file. The
    // checks above are EXPECT, not ASSERT, so that this line still runs when one of them fails.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A settings default must become a complete record: two opaque colours, blue then red, with type 3
// and parameter 0.
TEST(Pinsel, DefaultsOfTheSettingsKeysBecomeRecords)
{
    const BRUSHDATEN b = BRUSHDATEN::fromDefault(SettingsKeys::HTML::NavHGDefault);
    EXPECT_TRUE(b == brush(0xFF0000FFu, 0xFFFF0000u, 3, 0));
}

// ---- brushes ----

enum class PinselArt { Keiner, Solid, Textur, Bild };

// One record and rectangle with the kind of brush expected. farbe counts only for Solid and
// resourceId only for Textur; the other cases leave them 0.
struct PinselFall
{
    const char* name;
    BRUSHDATEN daten;
    QRect rect;
    PinselArt art;
    quint32 farbe = 0; // Solid: its colour
    int resourceId = 0; // Textur: the texture picture it tiles
};

// Types 0 to 5 need a picture as large as the rectangle, so an empty rectangle turns them into
// solid colour 1. Types 6, 7 and 8 give the same brush for empty and filled rectangles. Unknown
// types and texture numbers that do not exist also end as solid colour 1; only type 9 gives no
// brush.
TEST(Pinsel, CreateBrushGivesTheBrushOfEachType)
{
    // Blau is half transparent, so the comparison of the whole rgba value also shows that alpha
    // reaches the brush.
    constexpr quint32 Rot = 0xFFFF0000u, Blau = 0x800000FFu;
    const QRect r(10, 20, 30, 40);
    // Width 0 with height 8: one side of zero is enough to make the rectangle empty.
    const QRect leer(5, 5, 0, 8);
    const PinselFall faelle[] = {
        { "type 6 solid colour 1", brush(Rot, Blau, 6), r, PinselArt::Solid, Rot },
        { "type 7 solid colour 2", brush(Rot, Blau, 7), r, PinselArt::Solid, Blau },
        { "type 9 no brush", brush(Rot, Blau, 9), r, PinselArt::Keiner },
        { "type 10 solid colour 1", brush(Rot, Blau, 10), r, PinselArt::Solid, Rot },
        { "type -1 solid colour 1", brush(Rot, Blau, -1), r, PinselArt::Solid, Rot },
        { "type 8 texture 4 does not exist", brush(Rot, Blau, 8, 4), r, PinselArt::Solid, Rot },
        { "type 8 texture 7 does not exist", brush(Rot, Blau, 8, 7), r, PinselArt::Solid, Rot },
        { "type 8 texture 0 does not exist", brush(Rot, Blau, 8, 0), r, PinselArt::Solid, Rot },
        { "type 8 texture 19", brush(Rot, Blau, 8, 19), r, PinselArt::Textur, 0, 281 },
        { "type 8 texture 1", brush(Rot, Blau, 8, 1), r, PinselArt::Textur, 0, 279 },
        { "type 6 empty rectangle", brush(Rot, Blau, 6), leer, PinselArt::Solid, Rot },
        { "type 7 empty rectangle", brush(Rot, Blau, 7), leer, PinselArt::Solid, Blau },
        { "type 8 empty rectangle", brush(Rot, Blau, 8, 12), leer, PinselArt::Textur, 0, 301 },
        { "type 0 is a picture over the rectangle", brush(Rot, Blau, 0), r, PinselArt::Bild },
        { "type 5 is a picture over the rectangle", brush(Rot, Blau, 5), r, PinselArt::Bild },
        { "type 0 over an empty rectangle", brush(Rot, Blau, 0), leer, PinselArt::Solid, Rot },
        { "type 3 over an empty rectangle", brush(Rot, Blau, 3), leer, PinselArt::Solid, Rot },
    };
    for (const PinselFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::optional<QBrush> b = CPinsel::CreateBrush(f.daten, f.rect);
        switch (f.art) {
        case PinselArt::Keiner:
            // No brush is an empty optional, not a QBrush with Qt::NoBrush, so callers have to
            // test it before use.
            EXPECT_FALSE(b.has_value());
            break;
        case PinselArt::Solid:
            ASSERT_TRUE(b.has_value());
            EXPECT_EQ(b->style(), Qt::SolidPattern);
            EXPECT_EQ(b->color().rgba(), f.farbe);
            break;
        case PinselArt::Textur:
            ASSERT_TRUE(b.has_value());
            EXPECT_EQ(b->style(), Qt::TexturePattern);
            EXPECT_EQ(b->textureImage().size(), CTexturen::Size(f.resourceId));
            // Compares the pixels too, because several textures share a size: 279, 282 and 283 are
            // all 70 x 70.
            EXPECT_TRUE(b->textureImage() == CPinsel::LoadTextur(f.resourceId));
            EXPECT_TRUE(b->transform().isIdentity()) << "textures tile from the drawing origin";
            break;
        case PinselArt::Bild:
            ASSERT_TRUE(b.has_value());
            EXPECT_EQ(b->style(), Qt::TexturePattern);
            EXPECT_EQ(b->textureImage().size(), f.rect.size());
            // The gradient picture starts at the rectangle's corner, here (10, 20). Without this
            // shift Qt would tile it from the drawing origin and the colours would sit in the
            // wrong place.
            EXPECT_EQ(b->transform(), QTransform::fromTranslate(f.rect.x(), f.rect.y()));
            break;
        }
    }
}

// The mean is taken per channel, alpha included, and rounded down: (0xFF + 0x80) / 2 = 0xBF and
// (0x00 + 0xFF) / 2 = 0x7F. In the second pair 1, 3, 5 and 7 halve to 0, 1, 2 and 3.
TEST(Pinsel, FourCornerGradientHasTheRoundedDownMeanInItsCentre)
{
    EXPECT_EQ(CPinsel::Mittelwert(Argb(0xFF000000u), Argb(0x80FFFFFFu)).value, 0xBF7F7F7Fu);
    EXPECT_EQ(CPinsel::Mittelwert(Argb(0x01030507u), Argb(0x00000000u)).value, 0x00010203u);
    // An odd-sized rectangle has a pixel whose centre is the rectangle's centre.
    const auto b = CPinsel::CreateBrush(brush(0xFF000000u, 0x80FFFFFFu, 5), QRect(0, 0, 101, 51));
    ASSERT_TRUE(b.has_value());
    // For x = 50 of 101 the pixel centre is 50.5 / 101 = 0.5, and for y = 25 of 51 it is 25.5 / 51
    // = 0.5, so the exact centre colour must appear without any share of the corners.
    EXPECT_EQ(b->textureImage().pixel(50, 25), 0xBF7F7F7Fu);
}

// A pixel to read in the picture painted with this type, and the colour it should have.
struct Probe
{
    int typ;
    QPoint at;
    QRgb farbe;
};

// Reads only a few telling pixels per type, with expected colours written by hand. This catches
// swapped colours, a wrong direction or mixed-up corners without relying on the reference
// renderer.
TEST(Pinsel, GradientsPaintedIntoAPictureHaveTheirColoursWhereExpected)
{
    // Opaque red to opaque blue for types 0-4; white and black for type 5, whose centre is the
    // grey mean. 100 x 50 pixels at (0, 0); probes at corners, edge middles and centre.
    constexpr QRgb R = 0xFFFF0000u, B = 0xFF0000FFu, M = 0xFF7F007Fu;
    constexpr QRgb W = 0xFFFFFFFFu, S = 0xFF000000u, G = 0xFF7F7F7Fu;
    constexpr QRgb RB1 = 0xFFBF003Fu; // a quarter of the way from red to blue
    constexpr QRgb RB3 = 0xFF3F00BFu; // three quarters
    const Probe proben[] = {
        // 0: centre colour 1, the whole outline colour 2
        { 0, { 50, 25 }, R },
        { 0, { 0, 0 }, B },
        { 0, { 99, 0 }, B },
        { 0, { 0, 49 }, B },
        { 0, { 99, 49 }, B },
        { 0, { 50, 0 }, B },
        { 0, { 50, 49 }, B },
        { 0, { 0, 25 }, B },
        { 0, { 99, 25 }, B },
        { 0, { 25, 25 }, M }, // half way out in the left triangle
        // 1: left to right
        { 1, { 0, 0 }, R },
        { 1, { 0, 49 }, R },
        { 1, { 99, 0 }, B },
        { 1, { 99, 49 }, B },
        { 1, { 50, 25 }, M },
        { 1, { 50, 0 }, M },
        { 1, { 50, 49 }, M },
        { 1, { 0, 25 }, R },
        { 1, { 99, 25 }, B },
        // 2: top to bottom
        { 2, { 0, 0 }, R },
        { 2, { 99, 0 }, R },
        { 2, { 0, 49 }, B },
        { 2, { 99, 49 }, B },
        { 2, { 50, 25 }, M },
        { 2, { 0, 25 }, M },
        { 2, { 99, 25 }, M },
        { 2, { 50, 0 }, R },
        { 2, { 50, 49 }, B },
        // 3: top left to bottom right; the other diagonal is the middle colour
        { 3, { 0, 0 }, R },
        { 3, { 99, 49 }, B },
        { 3, { 99, 0 }, M },
        { 3, { 0, 49 }, M },
        { 3, { 50, 25 }, M },
        { 3, { 50, 0 }, RB1 },
        { 3, { 0, 25 }, RB1 },
        { 3, { 99, 25 }, RB3 },
        { 3, { 50, 49 }, RB3 },
        // 4: top right to bottom left
        { 4, { 99, 0 }, R },
        { 4, { 0, 49 }, B },
        { 4, { 0, 0 }, M },
        { 4, { 99, 49 }, M },
        { 4, { 50, 25 }, M },
        { 4, { 50, 0 }, RB1 },
        { 4, { 99, 25 }, RB1 },
        { 4, { 0, 25 }, RB3 },
        { 4, { 50, 49 }, RB3 },
        // 5: corners white, black, white, black clockwise from top left
        { 5, { 0, 0 }, W },
        { 5, { 99, 0 }, S },
        { 5, { 99, 49 }, W },
        { 5, { 0, 49 }, S },
        { 5, { 50, 25 }, G },
        { 5, { 50, 0 }, G },
        { 5, { 50, 49 }, G },
        { 5, { 0, 25 }, G },
        { 5, { 99, 25 }, G },
        { 5, { 25, 12 }, 0xFFBFBFBFu },
        { 5, { 75, 12 }, 0xFF3F3F3Fu },
        { 5, { 75, 37 }, 0xFFBFBFBFu },
    };
    // Each type is painted once and its picture kept, so the probes below can index by type in
    // whatever order they are listed.
    QImage bilder[6];
    for (int typ = 0; typ <= 5; ++typ) {
        const BRUSHDATEN d = typ == 5 ? brush(W, S, 5) : brush(R, B, typ);
        bilder[typ] = QImage(100, 50, QImage::Format_ARGB32);
        // Starts fully transparent: a pixel the brush leaves out keeps alpha 0 and fails the alpha
        // check below.
        bilder[typ].fill(Qt::transparent);
        QPainter p(&bilder[typ]);
        const QRect rect(0, 0, 100, 50);
        const auto b = CPinsel::CreateBrush(d, rect);
        ASSERT_TRUE(b.has_value());
        p.fillRect(rect, *b);
    }
    // Colours are taken at pixel centres, not at the edge itself. In type 0 the centre of row 0 of
    // 50 lies 2 % of the way from the edge to the centre, which already shifts a channel by 255 *
    // 0.02, about 5.
    constexpr int Toleranz = 8;
    for (const Probe& probe : proben) {
        const QRgb ist = bilder[probe.typ].pixel(probe.at);
        SCOPED_TRACE("type " + std::to_string(probe.typ) + " at " + std::to_string(probe.at.x()) + ","
            + std::to_string(probe.at.y()) + ": " + std::to_string(qRed(ist)) + " "
            + std::to_string(qGreen(ist)) + " " + std::to_string(qBlue(ist)) + " "
            + std::to_string(qAlpha(ist)));
        EXPECT_NEAR(qRed(ist), qRed(probe.farbe), Toleranz);
        EXPECT_NEAR(qGreen(ist), qGreen(probe.farbe), Toleranz);
        EXPECT_NEAR(qBlue(ist), qBlue(probe.farbe), Toleranz);
        // Alpha gets no tolerance: both colours are opaque, so no mixture of them may be less than
        // 255.
        EXPECT_EQ(qAlpha(ist), 255);
    }
}

// The path gradients as they were first written, one pixel at a time in doubles: the
// independent reference the rendered brushes are held to (each channel within 1).
QImage referenzPfadVerlauf(int w, int h, quint32 centre, const std::array<quint32, 4>& ecken)
{
    // Mixes one pixel channel by channel: first along the edge from corner a to corner b by s,
    // then from the centre to that edge colour by t. With centre 200, a = 0, b = 100 and s = t =
    // 0.5 the edge is 50 and the result 200 - 75 = 125. Alpha is mixed like the colours, without
    // premultiplying.
    const auto mische = [](quint32 mitte, quint32 a, quint32 b, double t, double s) {
        quint32 result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const double ca = double((a >> shift) & 0xFF), cb = double((b >> shift) & 0xFF);
            const double rand = ca + (cb - ca) * s;
            const double c = double((mitte >> shift) & 0xFF);
            const int n = std::clamp(int(std::lround(c + (rand - c) * t)), 0, 255);
            result |= quint32(n) << shift;
        }
        return result;
    };
    QImage image(w, h, QImage::Format_ARGB32);
    // The corners come clockwise from top left; the triangles below take their edges in the same
    // direction, so a is the corner met first.
    const quint32 tl = ecken[0], tr = ecken[1], br = ecken[2], bl = ecken[3];
    for (int y = 0; y < h; ++y) {
        // Position of the pixel centre relative to the middle of the picture, between -0.5 and 0.5
        // whatever the size. Dividing by the height makes the diagonals run through the corners of
        // rectangles that are not square.
        const double v = (y + 0.5) / h - 0.5;
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w - 0.5;
            double t = 0.0, s = 0.0;
            quint32 a = tl, b = tr;
            // The larger distance from the middle picks the triangle; pixels on a diagonal go to
            // the top or bottom one. In 7 x 5, pixel (0, 0) has u = -0.43 and v = -0.4, so it lies
            // in the left triangle with t = 0.86 and s = 0.97, close to the top left corner.
            if (std::abs(v) >= std::abs(u)) {
                if (v < 0) {
                    t = -2 * v;
                    s = t > 0 ? u / t + 0.5 : 0.5;
                } else {
                    t = 2 * v;
                    a = br, b = bl;
                    // In the exact middle, which odd sizes have, u and t are both 0 and the
                    // division would give NaN. Any s will do there, because t = 0 leaves only the
                    // centre colour.
                    s = t > 0 ? 0.5 - u / t : 0.5;
                }
            } else if (u > 0) {
                // Here |u| is greater than |v|, so t is above 0 in this branch and the next and
                // the division needs no test.
                t = 2 * u;
                a = tr, b = br;
                s = v / t + 0.5;
            } else {
                t = -2 * u;
                a = bl, b = tl;
                s = 0.5 - v / t;
            }
            image.setPixel(x, y, mische(centre, a, b, std::clamp(t, 0.0, 1.0), std::clamp(s, 0.0, 1.0)));
        }
    }
    return image;
}

// Checks the brush picture itself, without a painter. The sizes include single pixels, strips one
// or two pixels thin, odd and even sides, and pictures large enough for bands; translucent colours
// show errors in the alpha channel.
TEST(Pinsel, PathGradientsKeepTheirPixelsOnEverySize)
{
    struct Fall
    {
        int typ;
        quint32 c1, c2;
        QSize groesse;
    };
    const Fall faelle[] = {
        { 0, 0xFFFF0000u, 0xFF0000FFu, { 1, 1 } },
        { 5, 0xFFFF0000u, 0xFF0000FFu, { 1, 1 } },
        { 0, 0xFFFF0000u, 0xFF0000FFu, { 2, 3 } },
        { 5, 0xFFFFFFFFu, 0xFF000000u, { 3, 2 } },
        { 0, 0x80123456u, 0xFFFEDCBAu, { 7, 5 } },
        { 5, 0x80123456u, 0x10FEDCBAu, { 7, 5 } },
        { 5, 0xFFFFFFFFu, 0xFF000000u, { 101, 51 } },
        { 0, 0xFF00FF00u, 0x00FF00FFu, { 1, 200 } },
        { 5, 0xFF00FF00u, 0x00FF00FFu, { 333, 2 } },
        { 0, 0xFFC08040u, 0xFF102030u, { 640, 480 } },
        { 5, 0xFFC08040u, 0xFF102030u, { 641, 479 } },
        { 5, 0xFFFF8000u, 0xFF0080FFu, { 1280, 720 } },
        // a megapixel and more: painted in bands side by side
        { 0, 0xFFFF8000u, 0xFF0080FFu, { 1500, 701 } },
        { 5, 0xFF102030u, 0xFFF0E0D0u, { 1501, 800 } },
        // one size in colours that change: the kept pictures fill up, then the oldest one's
        // memory is painted over
        { 5, 0xFF000000u, 0xFFFFFFFFu, { 97, 61 } },
        { 0, 0xFF000001u, 0xFFFFFFFFu, { 97, 61 } },
        { 5, 0xFF000002u, 0xFFFFFFFFu, { 97, 61 } },
        { 0, 0xFF000003u, 0xFFFFFFFFu, { 97, 61 } },
        { 5, 0xFF000004u, 0xFFFFFFFFu, { 97, 61 } },
        { 0, 0xFF000005u, 0xFFFFFFFFu, { 97, 61 } },
        { 5, 0xFF000000u, 0xFFFFFFFFu, { 97, 61 } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE("type " + std::to_string(f.typ) + " " + std::to_string(f.groesse.width()) + " x "
            + std::to_string(f.groesse.height()));
        // The offset (3, 4) must not show in the picture, whose pixel (0, 0) belongs to the
        // rectangle's corner; it only goes into the brush transform.
        const auto b = CPinsel::CreateBrush(brush(f.c1, f.c2, f.typ), QRect(QPoint(3, 4), f.groesse));
        ASSERT_TRUE(b.has_value());
        const QImage ist = b->textureImage();
        // Type 0 has colour 1 in the centre and colour 2 at all corners, which makes the whole
        // outline colour 2. Type 5 alternates the two colours round the corners and has their
        // rounded-down mean in the centre.
        const QImage soll = f.typ == 0
            ? referenzPfadVerlauf(f.groesse.width(), f.groesse.height(), f.c1, { f.c2, f.c2, f.c2, f.c2 })
            : referenzPfadVerlauf(f.groesse.width(), f.groesse.height(),
                CPinsel::Mittelwert(Argb(f.c1), Argb(f.c2)).value, { f.c1, f.c2, f.c1, f.c2 });
        ASSERT_EQ(ist.size(), soll.size());
        ASSERT_EQ(ist.format(), QImage::Format_ARGB32);
        // Stops after five bad pixels, since a wrong gradient would otherwise report up to a
        // million. The break below counts a pixel once even if several channels are off.
        int nFehler = 0;
        for (int y = 0; y < soll.height() && nFehler < 5; ++y) {
            for (int x = 0; x < soll.width() && nFehler < 5; ++x) {
                const QRgb a = ist.pixel(x, y), e = soll.pixel(x, y);
                for (int shift = 0; shift < 32; shift += 8) {
                    if (std::abs(int((a >> shift) & 0xFF) - int((e >> shift) & 0xFF)) > 1) {
                        ADD_FAILURE()
                            << "pixel " << x << "," << y << ": " << std::hex << a << " instead of " << e;
                        ++nFehler;
                        break;
                    }
                }
            }
        }
    }
}

// Here the pictures must match bit for bit, not just within 1, so the result may not depend on how
// many cores share the work. A band that computed its start row differently would show up at its
// first line.
TEST(Pinsel, LargePathGradientsAreTheSameInOneBandAsInBandsOnAllCores)
{
    struct Fall
    {
        int typ;
        quint32 c1, c2;
        QSize groesse;
    };
    // A megapixel and more: split into up to four bands, one per core; heights that the bands
    // do not divide evenly.
    const Fall faelle[] = {
        { 0, 0xFF3080C0u, 0xFFF0E0D0u, { 1500, 701 } },
        { 5, 0x80123456u, 0xFFFEDCBAu, { 1024, 1024 } },
        { 5, 0xFF0000FFu, 0xFFFFFF00u, { 700, 1503 } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE("type " + std::to_string(f.typ) + " " + std::to_string(f.groesse.width()) + " x "
            + std::to_string(f.groesse.height()));
        QImage einBand;
        {
            const OneCoreScope einKern;
            // Without this check a scope that had no effect would let the test compare two banded
            // pictures and pass.
            ASSERT_TRUE(einKern.active());
            const auto b = CPinsel::CreateBrush(brush(f.c1, f.c2, f.typ), QRect(QPoint(0, 0), f.groesse));
            ASSERT_TRUE(b.has_value());
            // A deep copy: the brush's image may share memory with a kept picture, and the
            // requests below make those be painted over. The block also ends the one-core scope
            // before the second painting.
            einBand = b->textureImage().copy();
        }
        // Four other pictures push the kept one out, so the next one is painted anew.
        for (quint32 i = 1; i <= 4; ++i)
            ASSERT_TRUE(CPinsel::CreateBrush(brush(f.c1 ^ i, f.c2, f.typ), QRect(0, 0, 9, 9)).has_value());
        const auto b = CPinsel::CreateBrush(brush(f.c1, f.c2, f.typ), QRect(QPoint(0, 0), f.groesse));
        ASSERT_TRUE(b.has_value());
        const QImage baender = b->textureImage();
        // Has to hold before the rows are compared, as memcmp reads einBand's width from both
        // pictures.
        ASSERT_EQ(baender.size(), einBand.size());
        for (int y = 0; y < einBand.height(); ++y)
            ASSERT_EQ(
                std::memcmp(baender.constScanLine(y), einBand.constScanLine(y), size_t(einBand.width()) * 4),
                0)
                << "row " << y;
    }
}

TEST(Pinsel, FillingPaintsThePathGradientsWithoutGapsOrSeams)
{
    // Fuellen paints types 0 and 5 as four linear triangles: every pixel of the rectangle has
    // the colour of the rendered gradient (within 2 per channel), nothing outside is touched,
    // and with translucent colours no pixel is left out or painted twice along the seams.
    struct Fall
    {
        int typ;
        QSize groesse;
    };
    const Fall faelle[] = {
        { 0, { 1, 1 } },
        { 5, { 1, 1 } },
        { 0, { 2, 3 } },
        { 5, { 3, 2 } },
        { 0, { 7, 5 } },
        { 5, { 7, 5 } },
        { 0, { 1, 200 } },
        { 5, { 333, 2 } },
        { 5, { 101, 51 } },
        { 0, { 640, 480 } },
        { 5, { 641, 479 } },
    };
    // With the 8 extra pixels per side length this leaves unpainted margins of 3 left, 4 above, 5
    // right and 4 below, where paint outside the rectangle would be seen.
    const QPoint ursprung(3, 4);
    for (const Fall& f : faelle) {
        SCOPED_TRACE("type " + std::to_string(f.typ) + " " + std::to_string(f.groesse.width()) + " x "
            + std::to_string(f.groesse.height()));
        const QRect rect(ursprung, f.groesse);
        const QSize gross = f.groesse + QSize(8, 8);

        constexpr quint32 c1 = 0xFFC08040u, c2 = 0xFF1020F0u;
        QImage deckend(gross, QImage::Format_ARGB32);
        deckend.fill(Qt::transparent);
        {
            QPainter p(&deckend);
            // A caller may have antialiasing on. Softened triangle edges would leave partly
            // covered pixels along the diagonals and the outline; the opaque picture's alpha is
            // compared as well, so they fail.
            p.setRenderHint(QPainter::Antialiasing);
            ASSERT_TRUE(CPinsel::Fuellen(p, brush(c1, c2, f.typ), rect));
        }
        const QImage soll = f.typ == 0
            ? referenzPfadVerlauf(f.groesse.width(), f.groesse.height(), c1, { c2, c2, c2, c2 })
            : referenzPfadVerlauf(f.groesse.width(), f.groesse.height(),
                CPinsel::Mittelwert(Argb(c1), Argb(c2)).value, { c1, c2, c1, c2 });

        // Both colours have alpha 128, so that is the right value everywhere inside. A pixel left
        // out has 0, and one painted twice has about 128 + 128 * 127 / 255 = 192.
        constexpr quint32 d1 = 0x80FF0000u, d2 = 0x800000FFu;
        QImage durchscheinend(gross, QImage::Format_ARGB32_Premultiplied);
        durchscheinend.fill(Qt::transparent);
        {
            QPainter p(&durchscheinend);
            ASSERT_TRUE(CPinsel::Fuellen(p, brush(d1, d2, f.typ), rect));
        }

        int nFehler = 0;
        for (int y = 0; y < gross.height() && nFehler < 5; ++y) {
            for (int x = 0; x < gross.width() && nFehler < 5; ++x) {
                const QPoint pt(x, y);
                const QRgb ist = deckend.pixel(pt);
                const int alpha = qAlpha(durchscheinend.pixel(pt));
                if (!rect.contains(pt)) {
                    if (ist != 0 || alpha != 0) {
                        ADD_FAILURE() << "pixel " << x << "," << y << " outside was painted";
                        ++nFehler;
                    }
                    // The reference covers the rectangle only, so pixels outside it have nothing
                    // to be compared with.
                    continue;
                }
                const QRgb e = soll.pixel(pt - ursprung);
                for (int shift = 0; shift < 32; shift += 8) {
                    if (std::abs(int((ist >> shift) & 0xFF) - int((e >> shift) & 0xFF)) > 2) {
                        ADD_FAILURE()
                            << "pixel " << x << "," << y << ": " << std::hex << ist << " instead of " << e;
                        ++nFehler;
                        break;
                    }
                }
                if (std::abs(alpha - 0x80) > 1) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " has alpha " << alpha << " instead of 128";
                    ++nFehler;
                }
            }
        }
    }
}

// Compares Fuellen with the two steps it must equal: CreateBrush, then fillRect. Types 0 and 5 are
// absent because Fuellen paints them as triangles, which may differ slightly from the brush
// picture.
TEST(Pinsel, FillingWithTheOtherTypesIsFillRectWithTheirBrush)
{
    for (int typ : { 1, 2, 3, 4, 6, 7, 8, 9 }) {
        SCOPED_TRACE(typ);
        BRUSHDATEN d = brush(0xFFFF0000u, 0xFF0000FFu, typ);
        // Gives type 8 a texture that exists: index 0 is texture 1. Param 0 would make it solid
        // colour 1 and no texture would be compared.
        d.Param = CPinsel::TexturNummer(0);
        const QRect rect(5, 6, 40, 30);
        QImage gefuellt(60, 50, QImage::Format_ARGB32), erwartet(60, 50, QImage::Format_ARGB32);
        gefuellt.fill(Qt::transparent);
        erwartet.fill(Qt::transparent);
        {
            QPainter p(&gefuellt);
            // The return value tells whether there was a brush to paint with. For type 9 it is
            // false, erwartet is not painted either, and both pictures must stay transparent.
            EXPECT_EQ(CPinsel::Fuellen(p, d, rect), typ != 9);
        }
        if (const auto b = CPinsel::CreateBrush(d, rect)) {
            QPainter p(&erwartet);
            p.fillRect(rect, *b);
        }
        EXPECT_EQ(gefuellt, erwartet);
    }
}

TEST(Pinsel, GradientsFollowTheRectangleNotTheDrawingOrigin)
{
    // The same horizontal gradient over (40, 10, 20, 10) is red at its own left edge.
    QImage bild(100, 50, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    const QRect rect(40, 10, 20, 10);
    for (int typ : { 1, 0 }) {
        SCOPED_TRACE(typ);
        const auto b = CPinsel::CreateBrush(brush(0xFFFF0000u, 0xFF0000FFu, typ), rect);
        ASSERT_TRUE(b.has_value());
        p.fillRect(rect, *b);
        // The rectangle covers x = 40 to 59 and y = 10 to 19, so these are its first and last
        // column and its middle, in a middle row.
        const QRgb links = bild.pixel(40, 15), rechts = bild.pixel(59, 15), mitte = bild.pixel(50, 15);
        if (typ == 1) {
            EXPECT_GT(qRed(links), 230);
            EXPECT_GT(qBlue(rechts), 230);
        } else {
            // Looser limits than for type 1: with 10 rows, pixel (50, 15) lies a tenth of the way
            // out from the centre, so its red is about 255 * 0.9 = 230.
            EXPECT_GT(qBlue(links), 200);
            EXPECT_GT(qBlue(rechts), 200);
            EXPECT_GT(qRed(mitte), 200);
        }
    }
}

// The index counts the existing textures without gaps while the number skips 4 and 7, so 3, 5, 6
// and 8 have the indices 2, 3, 4 and 5. Numbers that do not exist give resource 0 and index -1.
// Resource ids do not rise with the numbers, so neither can be computed from the other.
TEST(Pinsel, TheTextureTableHasSeventeenTexturesWithoutFourAndSeven)
{
    const struct
    {
        int nummer;
        int resourceId;
        int index;
        QSize size;
    } faelle[] = {
        { 1, 279, 0, { 70, 70 } },
        { 2, 282, 1, { 70, 70 } },
        { 3, 283, 2, { 70, 70 } },
        { 5, 285, 3, { 100, 100 } },
        { 6, 286, 4, { 107, 123 } },
        { 8, 288, 5, { 169, 133 } },
        { 9, 289, 6, { 135, 135 } },
        { 10, 299, 7, { 169, 133 } },
        { 11, 300, 8, { 135, 135 } },
        { 12, 301, 9, { 107, 123 } },
        { 13, 291, 10, { 200, 200 } },
        { 14, 292, 11, { 72, 72 } },
        { 15, 293, 12, { 100, 100 } },
        { 16, 294, 13, { 200, 200 } },
        { 17, 298, 14, { 200, 200 } },
        { 18, 297, 15, { 200, 200 } },
        { 19, 281, 16, { 200, 195 } },
        // no such texture
        { 0, 0, -1, {} },
        { 4, 0, -1, {} },
        { 7, 0, -1, {} },
        { 20, 0, -1, {} },
        { -1, 0, -1, {} },
    };
    EXPECT_EQ(CPinsel::TexturAnzahl(), 17);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nummer);
        EXPECT_EQ(CPinsel::GetTexturResourceID(f.nummer), f.resourceId);
        EXPECT_EQ(CPinsel::GetTexturIndex(f.nummer), f.index);
        if (f.index < 0)
            continue;
        // TexturNummer undoes GetTexturIndex; together the two checks tie number and index in both
        // directions.
        EXPECT_EQ(CPinsel::TexturNummer(f.index), f.nummer);
        const QImage bild = CPinsel::LoadTextur(f.resourceId);
        ASSERT_FALSE(bild.isNull());
        EXPECT_EQ(bild.size(), f.size);
        EXPECT_FALSE(bild.hasAlphaChannel());
        // painted the same every time, and a picture rather than one flat colour
        EXPECT_TRUE(bild == CTexturen::Paint(f.resourceId));
        // Looks for one pixel that differs from the top left one and stops there.
        bool verschieden = false;
        for (int y = 0; y < bild.height() && !verschieden; ++y)
            for (int x = 0; x < bild.width() && !verschieden; ++x)
                verschieden = bild.pixel(x, y) != bild.pixel(0, 0);
        EXPECT_TRUE(verschieden);
    }
    // 280 lies between the used ids 279 and 281 but is no texture. An unknown id, like the 0
    // returned for an unknown number, gives a null image.
    EXPECT_TRUE(CTexturen::Paint(280).isNull());
    EXPECT_TRUE(CPinsel::LoadTextur(0).isNull());
}

} // namespace
