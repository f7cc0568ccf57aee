#include "imaging/BildsizeRechnung.h"

#include "core/image/BildBaender.h"
#include "core/image/UtilBitmap.h"
#include "platform/values/MulDiv.h"

#include <QtCore/QLocale>
#include <QtGui/QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr std::array<CBildsizeRechnung::AusgabeZeile, 22> kAusgabe = { {
    { u"1:1 Kopie (Ausgabe=Ausschnitt)", -1, -1 },
    { u"Seitenverhältnis (Breite:Höhe) 1:1", -2, -2 },
    { u"Seitenverhältnis (Breite:Höhe) 3:2", -3, -2 },
    { u"Seitenverhältnis (Breite:Höhe) 4:3", -4, -3 },
    { u"Seitenverhältnis (Breite:Höhe) 2:3", -2, -3 },
    { u"Seitenverhältnis (Breite:Höhe) 3:4", -3, -4 },
    { u"640 * 480 für Bildschirm", 640, 480 },
    { u"800 * 600 für Bildschirm", 800, 600 },
    { u"1024 * 768 für Bildschirm", 1024, 768 },
    { u"1152 * 864 für Bildschirm", 1152, 864 },
    { u"1280 * 1024 für Bildschirm", 1280, 1024 },
    { u"1600 * 1200 für Bildschirm", 1600, 1200 },
    { u"1280 * 800 (WXGA) für Bildschirm", 1280, 800 },
    { u"1680 * 1050 (WSXGA) für Bildschirm", 1680, 1050 },
    { u"1920 * 1200 (WUXGA) für Bildschirm", 1920, 1200 },
    { u"1521 * 1053 für Papierbilder (13* 9cm)", 1521, 1053 },
    { u"1815 * 1210 für Papierbilder (15*10cm)", 1815, 1210 },
    { u"2178 * 1573 für Papierbilder (18*13cm)", 2178, 1573 },
    { u"3630 * 2420 für Papierbilder (30*20cm)", 3630, 2420 },
    { u"768 * 576 für Video (4:3)", 768, 576 },
    { u"1024 * 576 für Video (16:9)", 1024, 576 },
    { u"andere Ausgabegrößen", 0, 0 },
} };

/// Runs `arbeit(von, bis)` over the rows 0 .. nZeilen in bands (at least 64 rows each, at most
/// kBaender of them) on all cores, and waits for all of them. The bands never overlap. Where the bands
/// meet does not follow the machine's cores: the edge pixels of a turned picture depend on it, and a
/// copy must come out the same on every machine.
constexpr int kBaender = 8;
void inBaendern(int nZeilen, const std::function<void(int von, int bis)>& arbeit)
{
    const int nBaender = std::clamp(nZeilen / 64, 1, kBaender);
    imaging::RunBands(nBaender, 1, std::min(nBaender, imaging::BandThreads(0)), [&](int b0, int b1) {
        for (int b = b0; b < b1; ++b)
            arbeit(int(qint64(nZeilen) * b / nBaender), int(qint64(nZeilen) * (b + 1) / nBaender));
    });
}

/// The share of each source pixel in each target pixel along one axis (shares of a target sum to 1).
struct Anteile
{
    std::vector<int> erster; // per target: first source pixel
    std::vector<int> anzahl; // per target: how many
    std::vector<int> beginn; // per target: where its shares start in `gewicht`
    std::vector<float> gewicht;

    Anteile(int nQuelle, int nZiel)
        : erster(size_t(nZiel))
        , anzahl(size_t(nZiel))
        , beginn(size_t(nZiel))
    {
        const double s = double(nQuelle) / nZiel;
        for (int j = 0; j < nZiel; ++j) {
            const double a = j * s, b = std::min(double(nQuelle), (j + 1) * s);
            const int i0 = std::min(nQuelle - 1, int(std::floor(a)));
            const int i1 = std::min(nQuelle, int(std::ceil(b)));
            erster[size_t(j)] = i0;
            beginn[size_t(j)] = int(gewicht.size());
            int n = 0;
            for (int i = i0; i < i1; ++i) {
                const double w = std::min(b, double(i + 1)) - std::max(a, double(i));
                gewicht.push_back(float(std::max(0.0, w) / s));
                ++n;
            }
            anzahl[size_t(j)] = n;
        }
    }
};

} // namespace

std::span<const CBildsizeRechnung::AusgabeZeile> CBildsizeRechnung::AusgabeTabelle()
{
    return kAusgabe;
}

CBildsizeRechnung::Modus CBildsizeRechnung::ModusAusPaar(int a, int b, int& p, int& q)
{
    if (a > 0 && b > 0) {
        p = a;
        q = b;
        return FESTE_GROESSE;
    }
    if (a == 0 && b == 0)
        return ANDERE_GROESSE;
    if (a == -1 && b == -1)
        return KOPIE_1_1;
    if (a < -1 && b < -1) {
        p = -a;
        q = -b;
        return VERHAELTNIS;
    }
    return KEIN_MODUS;
}

int CBildsizeRechnung::RotateFlipTyp(int r, bool bSpiegelX, bool bSpiegelY)
{
    if (r < 0 || r > 3)
        r = 0;
    if (bSpiegelX && bSpiegelY)
        return (r + 2) % 4;
    if (bSpiegelX)
        return r + 4;
    if (bSpiegelY)
        return (r + 2) % 4 + 4;
    return r;
}

QImage CBildsizeRechnung::RotateFlip(const QImage& bild, int nTyp)
{
    if (nTyp <= 0 || nTyp > 7 || bild.isNull())
        return bild;
    QImage ergebnis = bild;
    // Quarter turns take Qt's exact paths (whole pixels moved, nothing sampled).
    if (const int nViertel = nTyp % 4; nViertel != 0)
        ergebnis = ergebnis.transformed(QTransform().rotate(90.0 * nViertel));
    if (nTyp >= 4)
        ergebnis = ergebnis.mirrored(true, false);
    return ergebnis;
}

double CBildsizeRechnung::ReglerFaktor(int nPos)
{
    const int p = nPos - 100;
    return p >= 0 ? 1.0 + 0.05 * p : 1.0 / (1.0 + 0.05 * -p);
}

int CBildsizeRechnung::ReglerPosition(double dFaktorX, double dFaktorY)
{
    const double f = (dFaktorX + dFaktorY) / 2.0;
    double v = 0.0;
    if (f >= 1.0)
        v = 100.0 + (f - 1.0) / 0.05;
    else if (f > 0.0)
        v = 100.0 - (1.0 / f - 1.0) / 0.05;
    if (!std::isfinite(v))
        v = v > 0 ? 200.0 : 0.0;
    v = std::clamp(v + 0.5, 0.0, 200.0);
    return int(v);
}

QRect CBildsizeRechnung::MittigerAusschnitt(int w, int h, int a, int b)
{
    if (w <= 0 || h <= 0 || a <= 0 || b <= 0)
        return {};
    if (h < MulDiv(w, b, a)) {
        const int nBreite = MulDiv(h, a, b);
        return QRect((w - nBreite) / 2, 0, nBreite, h);
    }
    const int nHoehe = MulDiv(w, b, a);
    return QRect(0, (h - nHoehe) / 2, w, nHoehe);
}

CBildsizeRechnung::Flaeche CBildsizeRechnung::GedrehteFlaeche(QSize quelle, double dWinkel)
{
    // Where CUtilBitmap::RotateBitmap draws, from its own placement.
    const CUtilBitmap::RotatedPlacement p = CUtilBitmap::PlaceRotated(quelle, dWinkel);
    Flaeche f;
    f.ursprung = p.origin;
    f.kanteX = p.edgeX;
    f.kanteY = p.edgeY;
    f.groesse = p.size;
    return f;
}

bool CBildsizeRechnung::Flaeche::Deckt(int x, int y) const
{
    const double det = kanteX.x() * kanteY.y() - kanteX.y() * kanteY.x();
    if (std::abs(det) < 1e-12)
        return false;
    constexpr double kEps = 1e-7;
    for (const QPointF ecke :
        { QPointF(x, y), QPointF(x + 1, y), QPointF(x, y + 1), QPointF(x + 1, y + 1) }) {
        const QPointF d = ecke - ursprung;
        const double s = (d.x() * kanteY.y() - d.y() * kanteY.x()) / det;
        const double t = (kanteX.x() * d.y() - kanteX.y() * d.x()) / det;
        if (s < -kEps || s > 1.0 + kEps || t < -kEps || t > 1.0 + kEps)
            return false;
    }
    return true;
}

CBildsizeRechnung::Anpassung CBildsizeRechnung::AusschnittAnpassen(double dGrad, QSize quelle, QSize gedreht)
{
    Anpassung ergebnis;
    if (dGrad == 0.0 || !std::isfinite(dGrad) || quelle.isEmpty() || gedreht.isEmpty())
        return ergebnis;
    // Reduced once into -90 .. 90. A reduction by a quarter turn leaves the picture on its side:
    // its width and height change places for the starting rectangle.
    double theta = dGrad;
    bool bQuer = false;
    if (theta >= 180.0)
        theta -= 180.0;
    else if (theta >= 90.0) {
        theta -= 90.0;
        bQuer = true;
    } else if (theta <= -180.0)
        theta += 180.0;
    else if (theta <= -90.0) {
        theta += 90.0;
        bQuer = true;
    }
    if (std::abs(theta) >= 90.0) {
        ergebnis.ergebnis = Anpassung::WINKEL;
        return ergebnis;
    }
    const double w = bQuer ? quelle.height() : quelle.width();
    const double h = bQuer ? quelle.width() : quelle.height();
    const double rw = gedreht.width(), rh = gedreht.height();
    const double a = theta * std::numbers::pi / 180.0;
    const auto drehe = [a](double x, double y) {
        return QPointF(x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a));
    };
    const QPointF p0 = drehe(-w / 2, -h / 2), p1 = drehe(w / 2, -h / 2);
    const double s = (p1.y() - p0.y()) / (p1.x() - p0.x());
    const double c = p1.y() - s * p1.x();
    const double u = theta > 0 ? -h / w : h / w;
    const double x = u - s != 0.0 ? c / (u - s) : 0.0;
    int left = int(rw / 2 - x), top = int(u * x + rh / 2), right = int(rw / 2 + x),
        bottom = int(rh / 2 - u * x);
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);

    // The turned picture as RotateBitmap drew it (a positive angle of the dialog turns clockwise,
    // which is RotateBitmap's negative). A pixel counts when it lies wholly inside.
    const Flaeche flaeche = GedrehteFlaeche(quelle, -dGrad);
    const int nBreite = gedreht.width(), nHoehe = gedreht.height();
    const auto deckt = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < nBreite && py < nHoehe && flaeche.Deckt(px, py);
    };
    const int mx = nBreite / 2, my = nHoehe / 2;
    // Each corner walks diagonally inward, never past the centre; a shared edge moved by a later
    // corner may uncover an earlier one, so the round repeats until nothing moves.
    for (int nRunde = 0; nRunde < 8; ++nRunde) {
        bool bBewegt = false;
        while (left <= mx && top <= my && !deckt(left, top)) {
            ++left;
            ++top;
            bBewegt = true;
        }
        while (right - 1 >= mx && top <= my && !deckt(right - 1, top)) {
            --right;
            ++top;
            bBewegt = true;
        }
        while (right - 1 >= mx && bottom - 1 >= my && !deckt(right - 1, bottom - 1)) {
            --right;
            --bottom;
            bBewegt = true;
        }
        while (left <= mx && bottom - 1 >= my && !deckt(left, bottom - 1)) {
            ++left;
            --bottom;
            bBewegt = true;
        }
        if (!bBewegt)
            break;
    }
    const bool bGedeckt = left < right && top < bottom && deckt(left, top) && deckt(right - 1, top)
        && deckt(right - 1, bottom - 1) && deckt(left, bottom - 1);
    if (!bGedeckt) {
        ergebnis.ergebnis = Anpassung::LEER;
        return ergebnis;
    }
    ergebnis.ergebnis = Anpassung::OK;
    ergebnis.ausschnitt = QRect(left, top, right - left, bottom - top);
    return ergebnis;
}

bool CBildsizeRechnung::AusgabeErlaubt(qint64 nBreite, qint64 nHoehe)
{
    return nBreite >= 1 && nHoehe >= 1 && nBreite <= kMaxSeite && nHoehe <= kMaxSeite
        && nBreite * nHoehe <= CUtilBitmap::kFullPixelBudget;
}

std::optional<double> CBildsizeRechnung::LeseWinkel(const QString& text)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return 0.0;
    s.replace(u',', u'.');
    bool ok = false;
    const double d = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QImage CBildsizeRechnung::Flaechenmittel(const QImage& bild, QSize ziel)
{
    if (bild.isNull() || ziel.isEmpty() || ziel.width() > bild.width() || ziel.height() > bild.height())
        return {};
    QImage quelle = bild;
    const QImage::Format format = bild.format();
    if (format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied
        && format != QImage::Format_RGB32)
        quelle = bild.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Straight alpha is weighted by its alpha while it is summed, so the result is premultiplied.
    const bool bGerade = quelle.format() == QImage::Format_ARGB32;
    QImage ergebnis(ziel, QImage::Format_ARGB32_Premultiplied);
    if (ergebnis.isNull())
        return ergebnis;
    const int nBreite = quelle.width();
    const Anteile spalten(nBreite, ziel.width()), zeilen(quelle.height(), ziel.height());
    const uchar* pQuelle = quelle.constBits();
    const qsizetype nQuellZeile = quelle.bytesPerLine();
    uchar* pZiel = ergebnis.bits();
    const qsizetype nZielZeile = ergebnis.bytesPerLine();
    inBaendern(ziel.height(), [&](int von, int bis) {
        std::vector<float> summe(size_t(nBreite) * 4);
        for (int y = von; y < bis; ++y) {
            // The source rows of this target row, weighted, into one row of sums.
            std::fill(summe.begin(), summe.end(), 0.0f);
            const size_t jy = size_t(y);
            for (int k = 0; k < zeilen.anzahl[jy]; ++k) {
                const float w = zeilen.gewicht[size_t(zeilen.beginn[jy] + k)];
                const auto* p
                    = reinterpret_cast<const QRgb*>(pQuelle + nQuellZeile * (zeilen.erster[jy] + k));
                if (bGerade) {
                    float* s = summe.data();
                    for (int x = 0; x < nBreite; ++x, s += 4) {
                        const QRgb c = p[x];
                        const float a = float(qAlpha(c)) * w;
                        const float f = a * (1.0f / 255.0f);
                        s[0] += float(qBlue(c)) * f;
                        s[1] += float(qGreen(c)) * f;
                        s[2] += float(qRed(c)) * f;
                        s[3] += a;
                    }
                } else {
                    // Premultiplied or opaque: the bytes are summed as they stand (B, G, R, A in
                    // memory on a little-endian machine).
                    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
                    const auto* b = reinterpret_cast<const uchar*>(p);
                    float* s = summe.data();
                    const int n = nBreite * 4;
                    int i = 0;
#ifdef __SSE2__
                    // Sixteen bytes at a time: widened to four times four floats.
                    const __m128 vw = _mm_set1_ps(w);
                    const __m128i null = _mm_setzero_si128();
                    for (; i + 16 <= n; i += 16) {
                        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
                        const __m128i lo = _mm_unpacklo_epi8(v, null), hi = _mm_unpackhi_epi8(v, null);
                        const __m128i teile[4] = { _mm_unpacklo_epi16(lo, null), _mm_unpackhi_epi16(lo, null),
                            _mm_unpacklo_epi16(hi, null), _mm_unpackhi_epi16(hi, null) };
                        for (int t = 0; t < 4; ++t) {
                            float* pSumme = s + i + 4 * t;
                            _mm_storeu_ps(pSumme,
                                _mm_add_ps(_mm_loadu_ps(pSumme), _mm_mul_ps(_mm_cvtepi32_ps(teile[t]), vw)));
                        }
                    }
#endif
                    for (; i < n; ++i)
                        s[i] += float(b[i]) * w;
                }
            }
            auto* zeile = reinterpret_cast<QRgb*>(pZiel + nZielZeile * y);
            for (int j = 0; j < ergebnis.width(); ++j) {
                const size_t jx = size_t(j);
                float b = 0, g = 0, r = 0, a = 0;
                const float* s = summe.data() + size_t(spalten.erster[jx]) * 4;
                const float* w = spalten.gewicht.data() + spalten.beginn[jx];
                for (int k = 0; k < spalten.anzahl[jx]; ++k, s += 4) {
                    b += s[0] * w[k];
                    g += s[1] * w[k];
                    r += s[2] * w[k];
                    a += s[3] * w[k];
                }
                const int na = std::clamp(int(a + 0.5f), 0, 255);
                zeile[j] = qRgba(std::min(na, int(r + 0.5f)), std::min(na, int(g + 0.5f)),
                    std::min(na, int(b + 0.5f)), na);
            }
        }
    });
    return ergebnis;
}

QImage CBildsizeRechnung::DreheFrei(
    const QImage& bild, double dWinkel, quint32 hintergrund, QPainter::RenderHints hints)
{
    if (bild.isNull())
        return {};
    const Flaeche f = GedrehteFlaeche(bild.size(), dWinkel);
    QImage ergebnis
        = CUtilBitmap::NewBitmap(f.groesse.width(), f.groesse.height(), QImage::Format_ARGB32_Premultiplied);
    if (ergebnis.isNull())
        return ergebnis;
    const double w = bild.width(), h = bild.height();
    const QTransform t(f.kanteX.x() / w, f.kanteX.y() / w, f.kanteY.x() / h, f.kanteY.y() / h, f.ursprung.x(),
        f.ursprung.y());
    const QColor farbe = QColor::fromRgba(hintergrund);
    uchar* pBits = ergebnis.bits();
    const qsizetype nZeile = ergebnis.bytesPerLine();
    const int nBreite = ergebnis.width();
    const int nHoehe = ergebnis.height();
    const QRgb grund = qPremultiply(farbe.rgba());
    // Each band paints the whole picture clipped to its own rows, through its own view on the one
    // buffer: every band sees the same device coordinates, so the edges fall where one painter
    // would put them.
    inBaendern(nHoehe, [&](int von, int bis) {
        for (int y = von; y < bis; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(pBits + nZeile * y), nBreite, grund);
        QImage ganz(pBits, nBreite, nHoehe, nZeile, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&ganz);
        painter.setClipRect(0, von, nBreite, bis - von);
        painter.setRenderHints(hints);
        painter.setTransform(t);
        painter.drawImage(QPointF(0, 0), bild);
        painter.end();
        // Back to straight alpha in place.
        for (int y = von; y < bis; ++y) {
            auto* p = reinterpret_cast<QRgb*>(pBits + nZeile * y);
            for (int x = 0; x < nBreite; ++x)
                p[x] = qUnpremultiply(p[x]);
        }
    });
    // The bytes are straight alpha now: the same buffer read as ARGB32.
    ergebnis.reinterpretAsFormat(QImage::Format_ARGB32);
    return ergebnis;
}
