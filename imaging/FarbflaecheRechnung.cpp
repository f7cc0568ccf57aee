#include "imaging/FarbflaecheRechnung.h"

#include "core/image/BildBaender.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kFfGamma = 2.2;

struct FfTabellen
{
    std::array<double, 256> linear {};
    std::array<double, 256> schwellen {}; // linear value where rounding moves up from v to v + 1
    // The value at the start of each of kFaecher equal slices of 0..1. The slices are narrower
    // than the closest two thresholds (those of 0 and 1, 1.1e-5 apart), so at most one lies
    // ahead.
    static constexpr int kFaecher = 1 << 17;
    std::array<quint8, kFaecher + 1> start {};
    FfTabellen()
    {
        for (int v = 0; v < 256; ++v)
            linear[size_t(v)] = std::pow(v / 255.0, kFfGamma);
        for (int v = 0; v < 255; ++v)
            schwellen[size_t(v)] = std::pow((v + 0.5) / 255.0, kFfGamma);
        schwellen[255] = 2.0; // never passed
        int v = 0;
        for (int i = 0; i <= kFaecher; ++i) {
            const double l = double(i) / kFaecher;
            while (v < 255 && l >= schwellen[size_t(v)])
                ++v;
            start[size_t(i)] = quint8(v);
        }
    }
};

const FfTabellen& ffTabellen()
{
    static const FfTabellen t;
    return t;
}

/// Colours ready for mixing: each channel in the space the mix runs in.
struct FfMischfarbe
{
    double a = 0, r = 0, g = 0, b = 0;
};

/// A channel rounded to 0..255: as std::lround then clamped (half away from zero), without the
/// library call in the pixel loops.
inline int ffRunden(double v)
{
    return v <= 0 ? 0 : v >= 255 ? 255 : int(v + 0.5);
}

/// CFarbflaecheRechnung::AusLinear with the tables at hand, inlined in the pixel loops.
Q_ALWAYS_INLINE int ffAusLinear(const FfTabellen& t, double dWert)
{
    if (!(dWert > 0))
        return 0;
    if (dWert >= 1)
        return 255;
    // Every value from the slice's start on is at least the start's; at most one threshold
    // lies ahead of it, passed or not without a branch.
    const int v = t.start[size_t(dWert * FfTabellen::kFaecher)];
    return v + int(dWert >= t.schwellen[size_t(v)]);
}

FfMischfarbe ffZerlegen(Argb farbe, bool bGamma)
{
    const QRgb c = farbe.value;
    if (!bGamma)
        return { double(qAlpha(c)), double(qRed(c)), double(qGreen(c)), double(qBlue(c)) };
    const auto& t = ffTabellen();
    return { double(qAlpha(c)), t.linear[size_t(qRed(c))], t.linear[size_t(qGreen(c))],
        t.linear[size_t(qBlue(c))] };
}

Q_ALWAYS_INLINE QRgb ffZusammensetzen(const FfMischfarbe& m, bool bGamma, const FfTabellen& t = ffTabellen())
{
    const int a = ffRunden(m.a);
    if (!bGamma)
        return qRgba(ffRunden(m.r), ffRunden(m.g), ffRunden(m.b), a);
    return qRgba(ffAusLinear(t, m.r), ffAusLinear(t, m.g), ffAusLinear(t, m.b), a);
}

inline FfMischfarbe ffMischen3(
    const FfMischfarbe& c0, double w0, const FfMischfarbe& c1, double w1, const FfMischfarbe& c2, double w2)
{
    return { c0.a * w0 + c1.a * w1 + c2.a * w2, c0.r * w0 + c1.r * w1 + c2.r * w2,
        c0.g * w0 + c1.g * w1 + c2.g * w2, c0.b * w0 + c1.b * w1 + c2.b * w2 };
}

/// Rows per band when the gradients run on every core.
constexpr int kFfZeilenJeBand = 16;

/// The pixels of a picture for the bands: taken once, before the bands start, so that no band
/// detaches the picture.
struct FfPixel
{
    uchar* bits;
    qsizetype stride;
    explicit FfPixel(QImage& bild)
        : bits(bild.bits())
        , stride(bild.bytesPerLine())
    {
    }
};

Q_ALWAYS_INLINE void ffLegen(const FfPixel& pixel, int x, int y, QRgb farbe)
{
    QRgb* zeile = reinterpret_cast<QRgb*>(pixel.bits + y * pixel.stride);
    // An opaque colour covers the pixel; only the others are mixed.
    zeile[x] = qAlpha(farbe) == 255 ? farbe : CFarbflaecheRechnung::Ueber(farbe, zeile[x]);
}

/// Narrows [lo, hi] to where f0 + f1 * x >= 0 (with a small tolerance for shared edges).
void ffEingrenzen(double f0, double f1, double& lo, double& hi)
{
    constexpr double eps = 1e-9;
    if (std::abs(f1) < 1e-15) {
        if (f0 < -eps)
            hi = lo - 1;
        return;
    }
    const double x = (-eps - f0) / f1;
    if (f1 > 0)
        lo = std::max(lo, x);
    else
        hi = std::min(hi, x);
}

} // namespace

int CFarbflaecheRechnung::CodeVonRadio(int nRadio)
{
    static constexpr int codes[kAnzahlAnordnungen] = { 1, 2, 4, 3, 5 };
    return nRadio >= 0 && nRadio < kAnzahlAnordnungen ? codes[nRadio] : 1;
}

int CFarbflaecheRechnung::RadioVonCode(int nCode)
{
    for (int i = 0; i < kAnzahlAnordnungen; ++i)
        if (CodeVonRadio(i) == nCode)
            return i;
    return 0;
}

int CFarbflaecheRechnung::PunktAnzahl(int nCode)
{
    switch (nCode) {
    case 2:
    case 4:
        return 5;
    case 3:
        return 3;
    case 5:
        return 2;
    default:
        return 9;
    }
}

QList<QPoint> CFarbflaecheRechnung::Punkte(int nCode, const QRect& ziel, int nH, int nV)
{
    const int W = ziel.width(), H = ziel.height();
    const int L = ziel.left(), T = ziel.top(), R = L + W, B = T + H;
    const int cx = L + W / 2, cy = T + H / 2;
    QList<QPoint> p;
    switch (nCode) {
    case 2:
        p = { { L, T }, { R, T }, { R, B }, { L, B }, { cx, cy } };
        break;
    case 4:
        p = { { L, cy }, { L + W / 4, cy }, { L + 3 * W / 4, cy }, { R, cy }, { cx, cy } };
        break;
    case 3:
        p = { { L, cy }, { R, cy }, { cx, cy } };
        break;
    case 5:
        p = { { L, cy }, { cx, cy } };
        break;
    default:
        p = { { L, T }, { cx, T }, { R, T }, { R, cy }, { R, B }, { cx, B }, { L, B }, { L, cy },
            { cx, cy } };
        break;
    }
    if (HatMittelpunkt(nCode))
        p.last() = QPoint(cx + W * (nH - 10) / 20, cy + H * (nV - 10) / 20);
    return p;
}

std::array<Argb, 9> CFarbflaecheRechnung::Uebertragen(int nCode, const std::array<Argb, 9>& farben)
{
    // Pairs (to, from), 1-based; every source is read from the unchanged slots.
    struct Paar
    {
        int nZiel, nQuelle;
    };
    static const std::vector<Paar> zu2 { { 2, 3 }, { 3, 5 }, { 4, 7 }, { 5, 9 } };
    static const std::vector<Paar> zu4 { { 1, 8 }, { 5, 9 } };
    static const std::vector<Paar> zu3 { { 1, 8 }, { 2, 4 }, { 3, 9 } };
    static const std::vector<Paar> zu5 { { 1, 8 }, { 2, 9 } };
    static const std::vector<Paar> keine;
    const std::vector<Paar>& paare = nCode == 2 ? zu2
        : nCode == 4                            ? zu4
        : nCode == 3                            ? zu3
        : nCode == 5                            ? zu5
                                                : keine;
    std::array<Argb, 9> neu = farben;
    for (const Paar& p : paare)
        neu[size_t(p.nZiel - 1)] = farben[size_t(p.nQuelle - 1)];
    return neu;
}

std::pair<QPointF, QPointF> CFarbflaecheRechnung::BerechneLinie(int w, int h, int nH, int nV)
{
    const int e = nH - 10, g = nV - 10;
    QPointF start(-1, h / 2), ende(w + 1, h / 2);
    start.rx() += w * e / 20;
    ende.rx() -= w * e / 20;
    start.ry() += h * g * 2 / 20;
    ende.ry() -= h * g * 2 / 20;
    return { start, ende };
}

double CFarbflaecheRechnung::Linear(int nWert)
{
    return ffTabellen().linear[size_t(std::clamp(nWert, 0, 255))];
}

int CFarbflaecheRechnung::AusLinear(double dWert)
{
    return ffAusLinear(ffTabellen(), dWert);
}

QRgb CFarbflaecheRechnung::Ueber(QRgb oben, QRgb unten)
{
    const int ao = qAlpha(oben);
    if (ao == 255)
        return oben;
    if (ao == 0)
        return unten;
    const double as = ao / 255.0, ad = qAlpha(unten) / 255.0;
    const double a = as + ad * (1 - as);
    const auto kanal = [&](int s, int d) {
        return std::clamp(int(std::lround((s * as + d * ad * (1 - as)) / a)), 0, 255);
    };
    return qRgba(kanal(qRed(oben), qRed(unten)), kanal(qGreen(oben), qGreen(unten)),
        kanal(qBlue(oben), qBlue(unten)), std::clamp(int(std::lround(a * 255)), 0, 255));
}

QImage CFarbflaecheRechnung::Flaeche(int w, int h, Argb hintergrund)
{
    if (w <= 0 || h <= 0)
        return QImage();
    QImage bild(w, h, QImage::Format_ARGB32);
    if (bild.isNull())
        return bild;
    const FfPixel pixel(bild);
    imaging::RunBands(h, kFfZeilenJeBand, 0, [&](int nVon, int nBis) {
        for (int y = nVon; y < nBis; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(pixel.bits + y * pixel.stride), w, hintergrund.value);
    });
    return bild;
}

void CFarbflaecheRechnung::PfadVerlauf(QImage& bild, const QList<QPointF>& polygon, const QList<Argb>& farben,
    QPointF mitte, Argb mitteFarbe, bool bGamma)
{
    const qsizetype n = polygon.size();
    if (bild.isNull() || n < 2 || farben.size() < n)
        return;
    const FfMischfarbe cm = ffZerlegen(mitteFarbe, bGamma);
    std::vector<FfMischfarbe> rand;
    for (qsizetype i = 0; i < n; ++i)
        rand.push_back(ffZerlegen(farben[i], bGamma));
    const int W = bild.width(), H = bild.height();
    const FfPixel pixel(bild);
    const FfTabellen& t = ffTabellen();
    imaging::RunBands(H, kFfZeilenJeBand, 0, [&](int nVon, int nBis) {
        std::vector<char> fertig(static_cast<size_t>(W));
        for (int y = nVon; y < nBis; ++y) {
            std::fill(fertig.begin(), fertig.end(), 0);
            const double py = y + 0.5;
            for (qsizetype i = 0; i < n; ++i) {
                const QPointF e1 = polygon[i] - mitte;
                const QPointF e2 = polygon[(i + 1) % n] - mitte;
                const double det = e1.x() * e2.y() - e1.y() * e2.x();
                if (std::abs(det) < 1e-12)
                    continue;
                // a = (e2y * dx - e2x * dy) / det, b = (e1x * dy - e1y * dx) / det, dx = px - mx.
                const double dy = py - mitte.y();
                const double a1 = e2.y() / det, a0 = (-e2.x() * dy - e2.y() * mitte.x()) / det;
                const double b1 = -e1.y() / det, b0 = (e1.x() * dy + e1.y() * mitte.x()) / det;
                double lo = 0.5, hi = W - 0.5;
                ffEingrenzen(a0, a1, lo, hi);
                ffEingrenzen(b0, b1, lo, hi);
                ffEingrenzen(1 - a0 - b0, -a1 - b1, lo, hi);
                if (hi < lo)
                    continue;
                const int x0 = std::max(0, int(std::ceil(lo - 0.5)));
                const int x1 = std::min(W - 1, int(std::floor(hi - 0.5)));
                if (x0 > x1)
                    continue;
                // Within the triangle the mix is affine in x: its value at the run's first pixel
                // (weights clamped as at every pixel, against the rounding of the bounds) and its
                // step per pixel; each pixel is start + k * step, so no error adds up.
                const FfMischfarbe& ci = rand[size_t(i)];
                const FfMischfarbe& cj = rand[size_t((i + 1) % n)];
                const double a = std::clamp(a0 + a1 * (x0 + 0.5), 0.0, 1.0);
                const double b = std::clamp(b0 + b1 * (x0 + 0.5), 0.0, 1.0 - a);
                const FfMischfarbe m0 = ffMischen3(cm, 1 - a - b, ci, a, cj, b);
                const FfMischfarbe dm { (ci.a - cm.a) * a1 + (cj.a - cm.a) * b1,
                    (ci.r - cm.r) * a1 + (cj.r - cm.r) * b1, (ci.g - cm.g) * a1 + (cj.g - cm.g) * b1,
                    (ci.b - cm.b) * a1 + (cj.b - cm.b) * b1 };
                for (int x = x0; x <= x1; ++x) {
                    if (fertig[size_t(x)])
                        continue;
                    fertig[size_t(x)] = 1;
                    const double k = x - x0;
                    ffLegen(pixel, x, y,
                        ffZusammensetzen(
                            { m0.a + dm.a * k, m0.r + dm.r * k, m0.g + dm.g * k, m0.b + dm.b * k }, bGamma,
                            t));
                }
            }
        }
    });
}

void CFarbflaecheRechnung::KreisVerlauf(
    QImage& bild, QPointF kreisMitte, double radius, Argb rand, QPointF mitte, Argb mitteFarbe, bool bGamma)
{
    if (bild.isNull() || radius <= 0)
        return;
    const FfMischfarbe cr = ffZerlegen(rand, bGamma);
    const FfMischfarbe cm = ffZerlegen(mitteFarbe, bGamma);
    const QPointF w = mitte - kreisMitte;
    const double ww = w.x() * w.x() + w.y() * w.y() - radius * radius;
    const FfPixel pixel(bild);
    const FfTabellen& t = ffTabellen();
    const int W = bild.width();
    const double r2 = radius * radius;
    // With the centre inside the circle (ww < 0), u = 1 / k = (wv + sqrt(wv² - vv ww)) / -ww:
    // one square root and no division per pixel.
    const bool bInnen = ww < 0;
    const double nachU = bInnen ? -1.0 / ww : 0.0;
    const FfMischfarbe dc { cr.a - cm.a, cr.r - cm.r, cr.g - cm.g, cr.b - cm.b };
    imaging::RunBands(bild.height(), kFfZeilenJeBand, 0, [&](int nVon, int nBis) {
        for (int y = nVon; y < nBis; ++y) {
            const double py = y + 0.5;
            const double oy = py - kreisMitte.y();
            const auto drin = [&](int x) {
                const double ox = x + 0.5 - kreisMitte.x();
                return ox * ox + oy * oy <= r2;
            };
            // The row's pixels inside the circle: the chord from the formula, its ends moved
            // until the test of each pixel agrees.
            const double rest = r2 - oy * oy;
            if (rest < 0)
                continue;
            const double halb = std::sqrt(rest);
            int x0 = int(std::clamp(std::ceil(kreisMitte.x() - halb - 0.5), 0.0, double(W)));
            int x1 = int(std::clamp(std::floor(kreisMitte.x() + halb - 0.5), -1.0, double(W - 1)));
            while (x0 > 0 && drin(x0 - 1))
                --x0;
            while (x0 <= x1 && !drin(x0))
                ++x0;
            while (x1 < W - 1 && drin(x1 + 1))
                ++x1;
            while (x1 >= x0 && !drin(x1))
                --x1;
            const double vy = py - mitte.y();
            const double vy2 = vy * vy, wvy = w.y() * vy;
            for (int x = x0; x <= x1; ++x) {
                const double vx = x + 0.5 - mitte.x();
                const double vv = vx * vx + vy2;
                double u = 0;
                if (vv > 0) {
                    // The boundary point is mitte + k v with |w + k v| = radius; u = 1 / k.
                    const double wv = w.x() * vx + wvy;
                    const double wurzel = std::sqrt(std::max(0.0, wv * wv - vv * ww));
                    if (bInnen) {
                        u = std::clamp((wv + wurzel) * nachU, 0.0, 1.0);
                    } else {
                        const double k = (-wv + wurzel) / vv;
                        u = k > 0 ? std::clamp(1.0 / k, 0.0, 1.0) : 1.0;
                    }
                }
                ffLegen(pixel, x, y,
                    ffZusammensetzen(
                        { cm.a + dc.a * u, cm.r + dc.r * u, cm.g + dc.g * u, cm.b + dc.b * u }, bGamma, t));
            }
        }
    });
}

void CFarbflaecheRechnung::LinearVerlauf(QImage& bild, QPointF start, QPointF ende, const QList<Argb>& farben,
    const QList<double>& positionen, bool bGamma)
{
    const qsizetype n = std::min(farben.size(), positionen.size());
    const QPointF d = ende - start;
    const double l2 = d.x() * d.x() + d.y() * d.y();
    if (bild.isNull() || n < 1 || l2 <= 0)
        return;
    std::vector<FfMischfarbe> c;
    for (qsizetype i = 0; i < n; ++i)
        c.push_back(ffZerlegen(farben[i], bGamma));
    // Between two preset colours the mix is affine in t: c[j] + (t - p[j]) * steigung[j].
    std::vector<FfMischfarbe> steigung(static_cast<size_t>(n));
    for (qsizetype j = 0; j + 1 < n; ++j) {
        const double breite = positionen[j + 1] - positionen[j];
        if (breite > 0) {
            const FfMischfarbe& c0 = c[size_t(j)];
            const FfMischfarbe& c1 = c[size_t(j + 1)];
            steigung[size_t(j)] = { (c1.a - c0.a) / breite, (c1.r - c0.r) / breite, (c1.g - c0.g) / breite,
                (c1.b - c0.b) / breite };
        }
    }
    const FfPixel pixel(bild);
    const FfTabellen& tab = ffTabellen();
    const int W = bild.width();
    const double dt = d.x() / l2;
    imaging::RunBands(bild.height(), kFfZeilenJeBand, 0, [&](int nVon, int nBis) {
        // The colours of a row depend on t at its first pixel and t's step only: a row with the
        // same start as the one before (a gradient across the rows) takes its colours again and
        // is only laid over the bitmap.
        std::vector<QRgb> farbZeile(static_cast<size_t>(W));
        double tZeile = std::numeric_limits<double>::quiet_NaN();
        for (int y = nVon; y < nBis; ++y) {
            const double t0 = ((0.5 - start.x()) * d.x() + (y + 0.5 - start.y()) * d.y()) / l2;
            if (t0 != tZeile) {
                tZeile = t0;
                for (int x = 0; x < W; ++x) {
                    double t = t0 + dt * x;
                    t -= std::floor(t);
                    FfMischfarbe m = c.front();
                    if (t >= positionen[n - 1]) {
                        m = c[size_t(n - 1)];
                    } else if (t > positionen[0]) {
                        qsizetype j = 0;
                        while (j + 2 < n && t > positionen[j + 1])
                            ++j;
                        if (positionen[j + 1] > positionen[j]) {
                            const double f = t - positionen[j];
                            const FfMischfarbe& c0 = c[size_t(j)];
                            const FfMischfarbe& s = steigung[size_t(j)];
                            m = { c0.a + s.a * f, c0.r + s.r * f, c0.g + s.g * f, c0.b + s.b * f };
                        } else {
                            m = c[size_t(j + 1)];
                        }
                    }
                    farbZeile[size_t(x)] = ffZusammensetzen(m, bGamma, tab);
                }
            }
            for (int x = 0; x < W; ++x)
                ffLegen(pixel, x, y, farbZeile[size_t(x)]);
        }
    });
}
