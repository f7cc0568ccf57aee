#include "core/image/Pinsel.h"

#include "core/image/BildBaender.h"
#include "core/image/Texturen.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/PrivateProfile.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <QtGui/QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <list>
#include <mutex>
#include <utility>
#include <vector>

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

// Where pixel centre (u, v) of the unit square around the rectangle's centre lies: t is 0 at
// the centre and 1 on the outline, s the position along the edge of its triangle, a and b
// that edge's corner colours.
struct Lage
{
    double t, s;
    quint32 a, b;
};

Lage lage(double u, double v, bool bMitte, const std::array<quint32, 4>& ecken)
{
    const quint32 tl = ecken[0], tr = ecken[1], br = ecken[2], bl = ecken[3];
    Lage l { 0.0, 0.0, tl, tr };
    if (bMitte) {
        if (v < 0) {
            l.t = -2 * v;
            l.s = l.t > 0 ? u / l.t + 0.5 : 0.5;
        } else {
            l.t = 2 * v;
            l.a = br, l.b = bl;
            l.s = l.t > 0 ? 0.5 - u / l.t : 0.5;
        }
    } else if (u > 0) {
        l.t = 2 * u;
        l.a = tr, l.b = br;
        l.s = v / l.t + 0.5;
    } else {
        l.t = -2 * u;
        l.a = bl, l.b = tl;
        l.s = 0.5 - v / l.t;
    }
    l.t = std::clamp(l.t, 0.0, 1.0);
    l.s = std::clamp(l.s, 0.0, 1.0);
    return l;
}

double kanalWert(quint32 centre, const Lage& l, int shift)
{
    const double ca = double((l.a >> shift) & 0xFF);
    const double cb = double((l.b >> shift) & 0xFF);
    const double rand = ca + (cb - ca) * l.s;
    const double c = double((centre >> shift) & 0xFF);
    return c + (rand - c) * l.t;
}

// 16 fractional bits; the run is anchored afresh on the exact line every kAbschnitt pixels,
// so the steps' rounding never adds up to more than 2^-8.
constexpr int kBruch = 16;
constexpr double kEins = double(1 << kBruch);
constexpr int kAbschnitt = 256;

// Fills pixels [x0, x1) of one row whose colour is linear in x (one triangle of the
// gradient): the exact colours at both ends, the steps between them in fixed point.
void fuelleStrecke(QRgb* zeile, int x0, int x1, double v, bool bMitte, quint32 centre,
    const std::array<quint32, 4>& ecken, const std::vector<double>& us)
{
    if (x0 >= x1)
        return;
    const Lage anfang = lage(us[size_t(x0)], v, bMitte, ecken);
    const Lage ende = lage(us[size_t(x1 - 1)], v, bMitte, ecken);
    const int n = x1 - x0;
    double w0[4], dw[4];
    qint32 schritt[4];
    for (int k = 0; k < 4; ++k) {
        w0[k] = kanalWert(centre, anfang, 8 * k) + 0.5; // + 0.5: rounding becomes a shift
        dw[k] = n > 1 ? (kanalWert(centre, ende, 8 * k) + 0.5 - w0[k]) / (n - 1) : 0.0;
        schritt[k] = qint32(std::lround(dw[k] * kEins));
    }
    for (int i0 = 0; i0 < n; i0 += kAbschnitt) {
        qint32 wert[4];
        for (int k = 0; k < 4; ++k)
            wert[k] = qint32(std::floor((w0[k] + dw[k] * i0) * kEins));
        QRgb* p = zeile + x0 + i0;
        const int nAbschnitt = std::min(kAbschnitt, n - i0);
        for (int i = 0; i < nAbschnitt; ++i) {
            // Every value lies between the two exact ends, 0.5 to 255.5 before the shift.
            p[i] = quint32(wert[0] >> kBruch) | quint32(wert[1] >> kBruch) << 8
                | quint32(wert[2] >> kBruch) << 16 | quint32(wert[3] >> kBruch) << 24;
            for (int k = 0; k < 4; ++k)
                wert[k] += schritt[k];
        }
    }
}

// `image`: a picture of w x h pixels no one else holds, to be painted over (its memory is
// already faulted in), or null.
QImage pfadVerlauf(int w, int h, quint32 centre, const std::array<quint32, 4>& ecken, QImage image = {})
{
    if (image.size() != QSize(w, h) || image.format() != QImage::Format_ARGB32)
        image = QImage(w, h, QImage::Format_ARGB32);
    std::vector<double> us(static_cast<size_t>(w)), betrag(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        us[size_t(x)] = (x + 0.5) / w - 0.5;
        betrag[size_t(x)] = std::abs(us[size_t(x)]);
    }
    // The rows are independent: a large picture is split into bands painted side by side (as
    // Qt's raster engine spreads its own large fills), each band on one thread.
    uchar* const pBits = image.bits();
    const qsizetype nZeile = image.bytesPerLine();
    const auto baender = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(pBits + y * nZeile);
            const double v = (y + 0.5) / h - 0.5;
            const double av = std::abs(v);
            // Left of the centre triangle (|u| > |v|, u < 0), inside it (|u| <= |v|), right of it.
            // Both borders by bisection: each test holds for a first run of x and fails after.
            const auto grenze = [w](int x, auto&& gilt) {
                int bis = w;
                while (x < bis) {
                    const int m = x + (bis - x) / 2;
                    if (gilt(size_t(m)))
                        x = m + 1;
                    else
                        bis = m;
                }
                return x;
            };
            const int xMitte = grenze(0, [&](size_t i) { return betrag[i] > av && us[i] < 0; });
            const int xRechts = grenze(xMitte, [&](size_t i) { return betrag[i] <= av; });
            fuelleStrecke(zeile, 0, xMitte, v, false, centre, ecken, us);
            fuelleStrecke(zeile, xMitte, xRechts, v, true, centre, ecken, us);
            fuelleStrecke(zeile, xRechts, w, v, false, centre, ecken, us);
        }
    };
    const int nBaender = qint64(w) * h >= (1 << 20) ? std::clamp(imaging::BandThreads(0), 1, 4) : 1;
    imaging::RunBands(nBaender, 1, nBaender, [&](int b0, int b1) {
        for (int b = b0; b < b1; ++b)
            baender(int(qint64(h) * b / nBaender), int(qint64(h) * (b + 1) / nBaender));
    });
    return image;
}

// The last path gradients rendered, newest first: a background painted again and again (the
// full-screen show, a dialog's sample) is computed once per size and colours. At most four
// pictures and 66 MB (two of 3840 x 2160); guarded by a mutex, as any thread may paint.
struct VerlaufSchluessel
{
    int typ;
    quint32 c1, c2;
    QSize groesse;
    friend bool operator==(const VerlaufSchluessel&, const VerlaufSchluessel&) = default;
};

QImage pfadVerlaufGemerkt(const VerlaufSchluessel& schluessel)
{
    static std::mutex sperre;
    static std::list<std::pair<VerlaufSchluessel, QImage>> gemerkt;
    constexpr qint64 kMaxBytes = qint64(2) * 3840 * 2160 * 4;
    QImage frei;
    {
        const std::lock_guard<std::mutex> lock(sperre);
        for (auto it = gemerkt.begin(); it != gemerkt.end(); ++it) {
            if (it->first == schluessel) {
                gemerkt.splice(gemerkt.begin(), gemerkt, it);
                return gemerkt.front().second;
            }
        }
        // When the new picture would push the oldest one out and that one has the same size
        // and no brush holds it any more, its memory is painted over instead of new memory
        // being faulted in (a colour changed in a settings page, a show's new background).
        qint64 nBytes = qint64(schluessel.groesse.width()) * schluessel.groesse.height() * 4;
        for (const auto& eintrag : gemerkt)
            nBytes += eintrag.second.sizeInBytes();
        if (!gemerkt.empty() && (gemerkt.size() >= 4 || nBytes > kMaxBytes)
            && gemerkt.back().first.groesse == schluessel.groesse && gemerkt.back().second.isDetached()) {
            frei = std::move(gemerkt.back().second);
            gemerkt.pop_back();
        }
    }
    const int w = schluessel.groesse.width(), h = schluessel.groesse.height();
    const Argb c1(schluessel.c1), c2(schluessel.c2);
    QImage bild = schluessel.typ == 0
        ? pfadVerlauf(w, h, c1.value, { c2.value, c2.value, c2.value, c2.value }, std::move(frei))
        : pfadVerlauf(w, h, CPinsel::Mittelwert(c1, c2).value, { c1.value, c2.value, c1.value, c2.value },
            std::move(frei));
    const std::lock_guard<std::mutex> lock(sperre);
    gemerkt.emplace_front(schluessel, bild);
    qint64 nBytes = 0;
    for (auto it = gemerkt.begin(); it != gemerkt.end();) {
        nBytes += it->second.sizeInBytes();
        if (it != gemerkt.begin() && (nBytes > kMaxBytes || std::distance(gemerkt.begin(), it) >= 4))
            it = gemerkt.erase(it);
        else
            ++it;
    }
    return bild;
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
            pfadVerlaufGemerkt({ 0, daten.Farbe1.value, daten.Farbe2.value, rect.size() }), rect);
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
            pfadVerlaufGemerkt({ 5, daten.Farbe1.value, daten.Farbe2.value, rect.size() }), rect);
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

bool CPinsel::Fuellen(QPainter& painter, const BRUSHDATEN& daten, const QRect& rect)
{
    if ((daten.Typ != 0 && daten.Typ != 5) || rect.isEmpty()) {
        const std::optional<QBrush> brush = CreateBrush(daten, rect);
        if (brush)
            painter.fillRect(rect, *brush);
        return brush.has_value();
    }
    // Corners and centre on the pixel edges, so each pixel takes the colour at its centre, as
    // the rendered picture of CreateBrush does.
    const QRectF r(rect);
    const QPointF lo = r.topLeft(), ro = r.topRight(), ru = r.bottomRight(), lu = r.bottomLeft();
    const QPointF m = r.center();
    const QColor c1 = farbe(daten.Farbe1), c2 = farbe(daten.Farbe2);
    struct Dreieck
    {
        QPointF a, b; // the two corners beside the centre
        QPointF von, bis; // where the gradient runs
        QColor farbeVon, farbeBis;
    };
    std::array<Dreieck, 4> dreiecke;
    if (daten.Typ == 0) {
        // Colour 1 at the centre, colour 2 on the outline: each triangle runs from the centre
        // straight to its side.
        dreiecke = { {
            { lo, ro, m, { m.x(), r.top() }, c1, c2 },
            { ro, ru, m, { r.right(), m.y() }, c1, c2 },
            { ru, lu, m, { m.x(), r.bottom() }, c1, c2 },
            { lu, lo, m, { r.left(), m.y() }, c1, c2 },
        } };
    } else {
        // Colour 1 top left and bottom right, colour 2 at the other corners, their mean at the
        // centre: on each triangle the colour changes along its side only.
        dreiecke = { {
            { lo, ro, lo, ro, c1, c2 },
            { ro, ru, ro, ru, c2, c1 },
            { ru, lu, ru, lu, c1, c2 },
            { lu, lo, lu, lo, c2, c1 },
        } };
    }
    painter.save();
    // Without smoothing the triangles meet without a gap and without a pixel painted twice,
    // which matters for colours that let the ground show through.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (const Dreieck& d : dreiecke) {
        QLinearGradient verlauf(d.von, d.bis);
        verlauf.setColorAt(0, d.farbeVon);
        verlauf.setColorAt(1, d.farbeBis);
        painter.setBrush(verlauf);
        painter.drawPolygon(QPolygonF({ d.a, d.b, m }));
    }
    painter.restore();
    return true;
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
