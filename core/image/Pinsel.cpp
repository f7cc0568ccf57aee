#include "core/image/Pinsel.h"

#include "core/image/Texturen.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/PrivateProfile.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QTransform>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct TexturZeile
{
    int resourceId;
    int nummer;
};

// The built-in textures in the order of the texture chooser; numbers 4 and 7 do not exist.
constexpr std::array<TexturZeile, 17> TexturTabelle { {
    { 279, 1 },
    { 282, 2 },
    { 283, 3 },
    { 285, 5 },
    { 286, 6 },
    { 288, 8 },
    { 289, 9 },
    { 299, 10 },
    { 300, 11 },
    { 301, 12 },
    { 291, 13 },
    { 292, 14 },
    { 293, 15 },
    { 294, 16 },
    { 298, 17 },
    { 297, 18 },
    { 281, 19 },
} };

QColor farbe(Argb c)
{
    return QColor::fromRgba(c.value);
}

// One channel of `a` and `b` mixed by weight `t` (0 gives a), rounded to nearest.
double kanal(quint32 a, quint32 b, int shift, double t)
{
    const double ca = double((a >> shift) & 0xFF);
    const double cb = double((b >> shift) & 0xFF);
    return ca + (cb - ca) * t;
}

quint32 mische3(quint32 centre, quint32 a, quint32 b, double t, double s)
{
    // centre * (1 - t) + (a * (1 - s) + b * s) * t, channel by channel
    quint32 result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double rand = kanal(a, b, shift, s);
        const double c = double((centre >> shift) & 0xFF);
        const double v = c + (rand - c) * t;
        const int n = std::clamp(int(std::lround(v)), 0, 255);
        result |= quint32(n) << shift;
    }
    return result;
}

// A path gradient over a w x h area: four triangles, each from the centre to one edge, the
// colour mixed from the centre colour and the two corner colours of that edge. Corners are
// given clockwise from top left.
QImage pfadVerlauf(int w, int h, quint32 centre, const std::array<quint32, 4>& ecken)
{
    QImage image(w, h, QImage::Format_ARGB32);
    const quint32 tl = ecken[0], tr = ecken[1], br = ecken[2], bl = ecken[3];
    for (int y = 0; y < h; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double v = (y + 0.5) / h - 0.5;
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w - 0.5;
            // t: 0 at the centre, 1 on the outline; s: position along that edge
            double t = 0.0, s = 0.0;
            quint32 a = tl, b = tr;
            if (std::abs(v) >= std::abs(u)) {
                if (v < 0) {
                    t = -2 * v;
                    a = tl, b = tr;
                    s = t > 0 ? u / t + 0.5 : 0.5;
                } else {
                    t = 2 * v;
                    a = br, b = bl;
                    s = t > 0 ? 0.5 - u / t : 0.5;
                }
            } else if (u > 0) {
                t = 2 * u;
                a = tr, b = br;
                s = v / t + 0.5;
            } else {
                t = -2 * u;
                a = bl, b = tl;
                s = 0.5 - v / t;
            }
            zeile[x] = mische3(centre, a, b, std::clamp(t, 0.0, 1.0), std::clamp(s, 0.0, 1.0));
        }
    }
    return image;
}

QBrush bildPinsel(const QImage& image, const QRect& rect)
{
    QBrush brush(image);
    brush.setTransform(QTransform::fromTranslate(rect.x(), rect.y()));
    return brush;
}

QBrush linearPinsel(const BRUSHDATEN& d, const QRect& rect)
{
    // Laid out on the unit square and scaled onto the rectangle, so the diagonal modes run
    // corner to corner with lines of equal colour parallel to the other diagonal.
    static constexpr std::array<std::array<double, 4>, 4> Enden { {
        { 0, 0, 1, 0 }, // horizontal
        { 0, 0, 0, 1 }, // vertical
        { 0, 0, 1, 1 }, // forward diagonal
        { 1, 0, 0, 1 }, // backward diagonal
    } };
    const auto& e = Enden[size_t(d.Typ - 1)];
    QLinearGradient verlauf(e[0], e[1], e[2], e[3]);
    verlauf.setColorAt(0, farbe(d.Farbe1));
    verlauf.setColorAt(1, farbe(d.Farbe2));
    verlauf.setSpread(QGradient::RepeatSpread);
    QBrush brush(verlauf);
    brush.setTransform(QTransform(rect.width(), 0, 0, rect.height(), rect.x(), rect.y()));
    return brush;
}

} // namespace

BRUSHDATEN BRUSHDATEN::fromDefault(const SettingsKeys::BrushDefault& d)
{
    BRUSHDATEN b;
    b.Farbe1 = d.colour1;
    b.Farbe2 = d.colour2;
    b.Typ = d.type;
    b.Param = 0;
    return b;
}

QString CPinsel::BrushDatenString(const BRUSHDATEN& daten)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(qint32(daten.Farbe1.value))
        .arg(qint32(daten.Farbe2.value))
        .arg(daten.Typ)
        .arg(daten.Param);
}

bool CPinsel::ReadWriteBRUSHDATEN(
    bool laden, BRUSHDATEN* daten, PrivateProfile& ini, const QString& section, const QString& key)
{
    if (!daten)
        return false;
    if (!laden) {
        // A read-only profile turns the write into a no-op; saving still counts as done.
        ini.WriteString(section, key, BrushDatenString(*daten));
        return true;
    }
    const QString text = ini.GetString(section, key);
    if (text.isEmpty())
        return false;
    const QList<QStringView> felder = QStringView(text).split(u',');
    auto feld
        = [&felder](qsizetype i) { return i < felder.size() ? IniDocument::profileInt(felder[i], 0) : 0; };
    daten->Farbe1 = Argb(quint32(feld(0)));
    daten->Farbe2 = Argb(quint32(feld(1)));
    daten->Typ = feld(2);
    daten->Param = feld(3);
    return true;
}

bool CPinsel::ReadWriteBRUSHDATEN(bool laden, BRUSHDATEN* daten, const QString& section, const QString& key)
{
    PrivateProfile* ini = CIniFile::ProgramProfile();
    if (!ini)
        return false;
    return ReadWriteBRUSHDATEN(laden, daten, *ini, section, key);
}

Argb CPinsel::Mittelwert(Argb a, Argb b)
{
    quint32 result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const quint32 m = (((a.value >> shift) & 0xFF) + ((b.value >> shift) & 0xFF)) / 2;
        result |= m << shift;
    }
    return Argb(result);
}

std::optional<QBrush> CPinsel::CreateBrush(const BRUSHDATEN& daten, const QRect& rect)
{
    const QBrush solid1(farbe(daten.Farbe1));
    const bool leer = rect.width() <= 0 || rect.height() <= 0;
    switch (daten.Typ) {
    case 0:
        if (leer)
            return solid1;
        return bildPinsel(
            pfadVerlauf(rect.width(), rect.height(), daten.Farbe1.value,
                { daten.Farbe2.value, daten.Farbe2.value, daten.Farbe2.value, daten.Farbe2.value }),
            rect);
    case 1:
    case 2:
    case 3:
    case 4:
        if (leer)
            return solid1;
        return linearPinsel(daten, rect);
    case 5:
        if (leer)
            return solid1;
        return bildPinsel(
            pfadVerlauf(rect.width(), rect.height(), Mittelwert(daten.Farbe1, daten.Farbe2).value,
                { daten.Farbe1.value, daten.Farbe2.value, daten.Farbe1.value, daten.Farbe2.value }),
            rect);
    case 6:
        return solid1;
    case 7:
        return QBrush(farbe(daten.Farbe2));
    case 8: {
        const int id = GetTexturResourceID(daten.Param);
        const QImage bild = id ? LoadTextur(id) : QImage();
        if (bild.isNull())
            return solid1;
        return QBrush(bild);
    }
    case 9:
        return std::nullopt;
    default:
        return solid1;
    }
}

int CPinsel::GetTexturResourceID(int textur)
{
    for (const TexturZeile& z : TexturTabelle)
        if (z.nummer == textur)
            return z.resourceId;
    return 0;
}

int CPinsel::GetTexturIndex(int textur)
{
    for (size_t i = 0; i < TexturTabelle.size(); ++i)
        if (TexturTabelle[i].nummer == textur)
            return int(i);
    return -1;
}

int CPinsel::TexturAnzahl()
{
    return int(TexturTabelle.size());
}

int CPinsel::TexturNummer(int index)
{
    return index >= 0 && index < TexturAnzahl() ? TexturTabelle[size_t(index)].nummer : 0;
}

QImage CPinsel::LoadTextur(int resourceId)
{
    QImage bild = CUtilBitmap::LoadBitmapResource(resourceId, "TEXTUR");
    if (bild.isNull())
        bild = CTexturen::Paint(resourceId);
    return bild;
}
