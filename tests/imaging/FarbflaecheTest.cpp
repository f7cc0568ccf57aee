// "Farbige Flächen bilden" offscreen: the points of the five layouts and the centre sliders, the
// line of the linear gradients, the colour carry-over between layouts, the gradients against
// double-precision references of their rules written here (fan triangles and circle rays in
// linear light), softening passes counted, Esc during a full-size softening, the right-click
// menu's states and commands, the size check, the settings written on closing.
// Screenshot: build/screenshots/farbflaeche.png (9 points).

#include "core/image/Pinsel.h"
#include "core/record/BildServices.h"
#include "imaging/DlgFarbflaeche.h"
#include "imaging/FarbflaecheRechnung.h"
#include "imaging/ImagingIds.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "tests/support/Screenshot.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using FfR = CFarbflaecheRechnung;

// ---- references of the rules, in doubles ----

double ffLin(int v)
{
    // A plain power of 2.2 and not the piecewise sRGB curve; the renderer under test is held to
    // exactly this rule.
    return std::pow(v / 255.0, 2.2);
}
double ffGam(double l)
{
    // The inverse of `ffLin`. The clamp catches values that rounding pushes slightly outside 0..1,
    // where a negative base would give NaN.
    return 255.0 * std::pow(std::clamp(l, 0.0, 1.0), 1 / 2.2);
}

// The channels are not multiplied by alpha. Alpha itself is not converted to linear light, as it
// is a share and not a brightness.
struct FfFarbe
{
    double a, r, g, b; // alpha 0..255, channels in linear light
};
FfFarbe ffZerlege(QRgb c)
{
    return { double(qAlpha(c)), ffLin(qRed(c)), ffLin(qGreen(c)), ffLin(qBlue(c)) };
}
// `t` runs from 0 for `x` to 1 for `y` and is not clamped here. Alpha and channels are mixed
// separately, so a transparent colour still tints the mixture with its channels.
FfFarbe ffMische(const FfFarbe& x, const FfFarbe& y, double t)
{
    return { x.a + (y.a - x.a) * t, x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t };
}
/// The brush's colour (8 bits a channel, as a brush hands it out) laid straight-alpha over
/// `unten`, each channel as a double 0..255.
std::array<double, 4> ffUeber(const FfFarbe& f, QRgb unten)
{
    // Alpha and channels are rounded to 8 bits before they are laid over the ground, because the
    // brush's colour has that precision. Over an opaque ground the formula becomes s * as + d * (1
    // - as): 255 at alpha 128 over 0 gives 128. The test for `a > 0` avoids dividing by zero when
    // both layers are transparent.
    const double as = std::round(f.a) / 255.0, ad = qAlpha(unten) / 255.0;
    const double a = as + ad * (1 - as);
    const auto k
        = [&](double s, int d) { return a > 0 ? (std::round(s) * as + d * ad * (1 - as)) / a : 0.0; };
    return { a * 255, k(ffGam(f.r), qRed(unten)), k(ffGam(f.g), qGreen(unten)), k(ffGam(f.b), qBlue(unten)) };
}

/// The fan rule by ray casting: the ray from the centre through the pixel meets the polygon's
/// boundary at B (the colour interpolated along that edge); the pixel is the distance fraction
/// of the way from the centre colour to B's colour. Nothing when the pixel lies outside.
std::optional<FfFarbe> ffFan(
    QPointF p, const QList<QPointF>& poly, const QList<QRgb>& farben, QPointF c, QRgb mitte)
{
    // At the centre itself the ray has no direction, so the centre colour is returned before any
    // edge is examined.
    const QPointF v = p - c;
    if (std::hypot(v.x(), v.y()) < 1e-12)
        return ffZerlege(mitte);
    for (qsizetype i = 0; i < poly.size(); ++i) {
        const QPointF a = poly[i], b = poly[(i + 1) % poly.size()];
        // c + lambda v = a + s (b - a)
        const QPointF e = b - a, w = a - c;
        // Cramer's rule for the two unknowns of the equation above: `lambda` is the position along
        // the ray, `s` the position along the edge. A determinant near zero means that the edge
        // runs parallel to the ray and cannot be hit in a single point.
        const double det = v.x() * (-e.y()) - v.y() * (-e.x());
        if (std::abs(det) < 1e-12)
            continue;
        const double lambda = (w.x() * (-e.y()) - w.y() * (-e.x())) / det;
        const double s = (v.x() * w.y() - v.y() * w.x()) / det;
        // `s` outside 0..1 misses the edge. `lambda` below 1 means that the edge lies behind the
        // centre or between the centre and the pixel, so the pixel is not inside through this
        // edge. The small tolerances keep rays through a corner and pixels on the boundary from
        // falling through every edge.
        if (s < -1e-9 || s > 1 + 1e-9 || lambda < 1 - 1e-9)
            continue;
        const FfFarbe rand = ffMische(
            ffZerlege(farben[i]), ffZerlege(farben[(i + 1) % poly.size()]), std::clamp(s, 0.0, 1.0));
        // The pixel is at distance 1 along the ray and the boundary at `lambda`, so 1 / lambda is
        // the share of the way: with lambda 4 the pixel takes a quarter of the edge colour. The
        // first matching edge suffices when the polygon is star-shaped as seen from the centre.
        return ffMische(ffZerlege(mitte), rand, 1 / lambda);
    }
    return std::nullopt;
}

// The channels are compared in the order of `ffUeber`: alpha, red, green, blue. One step of
// tolerance allows for a different rounding. The ASSERT ends this helper at the first bad channel;
// the calling loop goes on to the next pixel.
void ffErwarteNah(QRgb ist, const std::array<double, 4>& soll, int x, int y)
{
    const int werte[4] = { qAlpha(ist), qRed(ist), qGreen(ist), qBlue(ist) };
    for (int k = 0; k < 4; ++k)
        ASSERT_NEAR(werte[k], soll[size_t(k)], 1.0) << "pixel " << x << "," << y << " channel " << k;
}

// ---- the arithmetic ----

TEST(FarbflaecheRechnungTest, PointsOfTheFiveLayoutsOnA1024x768Target)
{
    const QRect ziel(0, 0, 1024, 768);
    // Radio positions and codes are not in the same order: positions 2 and 3 belong to codes 4 and
    // 3. The centre is the last point of each layout. The right and bottom points lie at 1024 and
    // 768, the left or top edge plus the size, and not at the last pixel as QRect::right() would
    // give.
    const struct
    {
        int nRadio, nCode;
        QList<QPoint> punkte;
    } faelle[] = {
        { 0, 1,
            { { 0, 0 }, { 512, 0 }, { 1024, 0 }, { 1024, 384 }, { 1024, 768 }, { 512, 768 }, { 0, 768 },
                { 0, 384 }, { 512, 384 } } },
        { 1, 2, { { 0, 0 }, { 1024, 0 }, { 1024, 768 }, { 0, 768 }, { 512, 384 } } },
        { 2, 4, { { 0, 384 }, { 256, 384 }, { 768, 384 }, { 1024, 384 }, { 512, 384 } } },
        { 3, 3, { { 0, 384 }, { 1024, 384 }, { 512, 384 } } },
        { 4, 5, { { 0, 384 }, { 512, 384 } } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nCode);
        EXPECT_EQ(FfR::CodeVonRadio(f.nRadio), f.nCode);
        EXPECT_EQ(FfR::RadioVonCode(f.nCode), f.nRadio);
        EXPECT_EQ(FfR::PunktAnzahl(f.nCode), f.punkte.size());
        EXPECT_EQ(FfR::Punkte(f.nCode, ziel, 10, 10), f.punkte);
    }
}

TEST(FarbflaecheRechnungTest, CentreFollowsTheSlidersToTheEdgesAndOnlyWhereThereIsOne)
{
    // An offset target: edges L 30, T 20, R 430, B 320; cx 230, cy 170.
    const QRect ziel(30, 20, 400, 300);
    // Position 10 is the middle, and each step moves the centre by a twentieth of the size. For
    // 13, 7 that is 230 + 400 * 3 / 20 = 290 and 170 - 300 * 3 / 20 = 125; positions 0 and 20 land
    // exactly on the edges.
    const struct
    {
        int nH, nV;
        QPoint mitte;
    } faelle[] = { { 10, 10, { 230, 170 } }, { 0, 10, { 30, 170 } }, { 20, 10, { 430, 170 } },
        { 10, 0, { 230, 20 } }, { 10, 20, { 230, 320 } }, { 0, 20, { 30, 320 } }, { 13, 7, { 290, 125 } } };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.nH << "," << f.nV);
        for (int nCode : { 1, 2, 5 })
            EXPECT_EQ(FfR::Punkte(nCode, ziel, f.nH, f.nV).last(), f.mitte) << nCode;
        // The linear layouts keep their middle point: the sliders move the line instead.
        for (int nCode : { 3, 4 })
            EXPECT_EQ(FfR::Punkte(nCode, ziel, f.nH, f.nV).last(), QPoint(230, 170)) << nCode;
    }
    // Products before the division: 3 x 10 / 20 is 1, not 0.
    EXPECT_EQ(FfR::Punkte(1, QRect(0, 0, 3, 3), 20, 0).last(), QPoint(1 + 1, 1 - 1));
}

TEST(FarbflaecheRechnungTest, LineEndsForEveryHorizontalAndVerticalExtreme)
{
    // w 1024, h 768: e and g in {-10, 0, 10}.
    const struct
    {
        // With e and g as the slider positions minus 10, x starts at -1 + e * w / 20 and ends at w
        // + 1 - e * w / 20; y starts at h / 2 + g * h / 10 and ends at h / 2 - g * h / 10. For 0,
        // 10 this gives -1 - 512 = -513 and 1025 + 512 = 1537. Even at e = 10 the ends stay 2
        // apart, so the line does not shrink to a point.
        int nH, nV;
        QPointF start, ende;
    } faelle[] = {
        { 10, 10, { -1, 384 }, { 1025, 384 } },
        { 0, 10, { -513, 384 }, { 1537, 384 } },
        { 20, 10, { 511, 384 }, { 513, 384 } },
        { 10, 0, { -1, -384 }, { 1025, 1152 } },
        { 10, 20, { -1, 1152 }, { 1025, -384 } },
        { 0, 0, { -513, -384 }, { 1537, 1152 } },
        { 20, 20, { 511, 1152 }, { 513, -384 } },
        { 0, 20, { -513, 1152 }, { 1537, -384 } },
        { 20, 0, { 511, -384 }, { 513, 1152 } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.nH << "," << f.nV);
        const auto [start, ende] = FfR::BerechneLinie(1024, 768, f.nH, f.nV);
        EXPECT_EQ(start, f.start);
        EXPECT_EQ(ende, f.ende);
    }
}

TEST(FarbflaecheRechnungTest, LinearLightConversionRoundsLikeTheFormula)
{
    // Each 8-bit value must survive the way to linear light and back, otherwise an area of one
    // colour would change when it is rendered.
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(FfR::AusLinear(FfR::Linear(v)), v);
    for (double l : { 0.0, 1e-6, 0.001, 0.2176, 0.5, 0.73, 0.999, 1.0 })
        EXPECT_EQ(FfR::AusLinear(l), int(std::lround(ffGam(l)))) << l;
    // Densely over 0..1, thickest near black where the values crowd together, and just either
    // side of every rounding threshold.
    const auto pruefe = [](double l) {
        const double g = ffGam(l);
        if (std::abs(g - std::floor(g) - 0.5) < 1e-9)
            return; // exactly on a threshold either way is right
        ASSERT_EQ(FfR::AusLinear(l), int(std::lround(g))) << l;
    };
    // The fourth power moves the samples towards 0, where the curve is steepest and a small step
    // in linear light passes several 8-bit values.
    for (int i = 0; i <= 200000; ++i) {
        pruefe(i / 200000.0);
        pruefe(std::pow(i / 200000.0, 4));
    }
    for (int v = 0; v < 255; ++v) {
        const double schwelle = std::pow((v + 0.5) / 255.0, 2.2);
        pruefe(schwelle * (1 - 1e-12));
        pruefe(schwelle * (1 + 1e-12));
    }
    // Input outside 0..1 is limited to the ends of the range and does not wrap around.
    EXPECT_EQ(FfR::AusLinear(-0.5), 0);
    EXPECT_EQ(FfR::AusLinear(1.5), 255);
}

/// A ground that differs at every pixel, so a renderer that lays one row's colours over the
/// wrong pixels or skips a pixel shows.
QRgb ffGrund(int x, int y)
{
    // One step to the right changes red by 7 and blue by 1, one row down changes green by 13 and
    // blue by 1, so neighbouring pixels differ. The colour is opaque, which keeps the expected
    // alpha at 255.
    return qRgb((x * 7) % 256, (y * 13) % 256, (x + y) % 256);
}

QImage ffGrundBild(int w, int h)
{
    QImage bild(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(x, y, ffGrund(x, y));
    return bild;
}

TEST(FarbflaecheRechnungTest, GradientsFollowTheirRulesAlongLongRowsOverAVaryingGround)
{
    // Long rows: a colour carried along a row by steps must still be the rule's colour at the
    // far end. Half-transparent colours, so the ground under every pixel counts.
    const QList<QRgb> farben { 0xFFFF0000u, 0x8000FF00u, 0xFF0000FFu, 0xC0FFFF00u, 0xFF00FFFFu, 0x40FFFFFFu };

    // The fan: a star-shaped hexagon larger than the picture, the centre well off the middle.
    {
        // The polygon encloses the whole picture, so the reference must find a colour for each
        // pixel. The centre's y of 9.25 is not the middle of a pixel row, so no pixel coincides
        // with the centre.
        const int w = 1500, h = 24;
        QImage bild = ffGrundBild(w, h);
        const QList<QPointF> poly { { -40, -30 }, { 700, -5 }, { 1540, -20 }, { 1530, 50 }, { 600, 45 },
            { -10, 60 } };
        const QPointF mitte(1100.5, 9.25);
        QList<Argb> argb;
        for (QRgb c : farben)
            argb.append(Argb { c });
        FfR::PfadVerlauf(bild, poly, argb, mitte, Argb { 0xFF402010u });
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Colours are sampled at the middle of the pixel, hence the 0.5; the renderer must
                // use the same position to stay within one step.
                const auto f = ffFan(QPointF(x + 0.5, y + 0.5), poly, farben, mitte, 0xFF402010u);
                ASSERT_TRUE(f.has_value()) << x << "," << y;
                ffErwarteNah(bild.pixel(x, y), ffUeber(*f, ffGrund(x, y)), x, y);
            }
    }

    // The circle: smaller than the picture, so rows end inside it and pixels outside keep the
    // ground exactly; the centre off the circle's middle.
    {
        // Horizontally the circle reaches from 120.25 to 720.25 of 900 pixels, so each row has
        // pixels outside on both sides. Its radius of 300 covers all 70 rows vertically.
        const int w = 900, h = 70;
        QImage bild = ffGrundBild(w, h);
        const QPointF kreis(420.25, 30.5), mitte(500, 20);
        const double r = 300.0;
        FfR::KreisVerlauf(bild, kreis, r, Argb { farben[1] }, mitte, Argb { farben[0] });
        const QPointF wM = mitte - kreis;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QPointF p(x + 0.5, y + 0.5), o = p - kreis, v = p - mitte;
                if (QPointF::dotProduct(o, o) > r * r) {
                    ASSERT_EQ(bild.pixel(x, y), ffGrund(x, y)) << x << "," << y;
                    continue;
                }
                // Solves |wM + k v| = r for the positive `k`, the factor by which the ray from the
                // colour centre through the pixel reaches the circle; 1 / k is then the mixing
                // share. The root is real because the centre lies inside the circle. `vv` cannot
                // be 0, as the centre has whole coordinates and the pixels are sampled at halves.
                const double vv = QPointF::dotProduct(v, v), wv = QPointF::dotProduct(wM, v);
                const double k = (-wv + std::sqrt(wv * wv - vv * (QPointF::dotProduct(wM, wM) - r * r))) / vv;
                const FfFarbe f = ffMische(ffZerlege(farben[0]), ffZerlege(farben[1]), 1 / k);
                ffErwarteNah(bild.pixel(x, y), ffUeber(f, ffGrund(x, y)), x, y);
            }
    }

    // The linear gradient: across the rows (every row alike) and tilted over several repeats,
    // with uneven stops.
    const QList<double> stellen { 0.1, 0.25, 0.3, 0.8, 0.9 };
    const auto linear = [&](double t) {
        // Only the fractional part of the position counts, so the gradient repeats beyond both
        // ends of the line: -0.2 becomes 0.8. Before the first stop and after the last one the
        // colour is constant.
        t -= std::floor(t);
        if (t <= stellen.first())
            return ffZerlege(farben[0]);
        for (qsizetype j = 0; j + 1 < stellen.size(); ++j)
            if (t <= stellen[j + 1])
                return ffMische(ffZerlege(farben[j]), ffZerlege(farben[j + 1]),
                    (t - stellen[j]) / (stellen[j + 1] - stellen[j]));
        return ffZerlege(farben[stellen.size() - 1]);
    };
    // The first line is longer than the picture and shows a single run. The second is tilted and
    // about 200 wide, so it repeats several times over 1200 pixels. The third runs from right to
    // left.
    const struct
    {
        QPointF start, ende;
    } linien[]
        = { { { -1, 12 }, { 1201, 12 } }, { { -30, 5 }, { 170, 60 } }, { { 1300, 40 }, { 1100, -3 } } };
    for (const auto& l : linien) {
        SCOPED_TRACE(testing::Message() << l.start.x() << "," << l.start.y());
        const int w = 1200, h = 30;
        QImage bild = ffGrundBild(w, h);
        QList<Argb> argb;
        for (qsizetype i = 0; i < stellen.size(); ++i)
            argb.append(Argb { farben[i] });
        FfR::LinearVerlauf(bild, l.start, l.ende, argb, stellen);
        const QPointF d = l.ende - l.start;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QPointF p(x + 0.5, y + 0.5);
                // The position is the projection of the pixel onto the line: 0 at the start, 1 at
                // the end. Pixels at right angles to the line share one colour.
                const double t = QPointF::dotProduct(p - l.start, d) / QPointF::dotProduct(d, d);
                ffErwarteNah(bild.pixel(x, y), ffUeber(linear(t), ffGrund(x, y)), x, y);
            }
    }
}

TEST(FarbflaecheRechnungTest, BrushPathGradientsFollowTheSameFanRuleWithoutGammaCorrection)
{
    // The brushes' path gradients (types 0 and 5) are the same fan over the rectangle, mixed in
    // sRGB as a brush without gamma correction mixes: the program's brushes and this renderer
    // with gamma correction off must paint the same picture.
    const struct
    {
        int nTyp;
        QRgb c1, c2;
        QSize groesse;
    } faelle[] = {
        { 0, 0xFFFF8000u, 0xFF0020C0u, { 97, 61 } },
        { 0, 0xFF000000u, 0xFFFFFFFFu, { 300, 40 } },
        { 5, 0xFFFF0000u, 0xFF00FF80u, { 97, 61 } },
        { 5, 0xFFFFFFFFu, 0xFF808080u, { 41, 160 } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(
            testing::Message() << "type " << f.nTyp << " " << f.groesse.width() << "x" << f.groesse.height());
        const QRect rect(QPoint(0, 0), f.groesse);
        BRUSHDATEN daten;
        daten.Typ = f.nTyp;
        daten.Farbe1 = Argb { f.c1 };
        daten.Farbe2 = Argb { f.c2 };
        QImage pinsel(f.groesse, QImage::Format_ARGB32);
        pinsel.fill(Qt::black);
        {
            QPainter painter(&pinsel);
            const auto brush = CPinsel::CreateBrush(daten, rect);
            ASSERT_TRUE(brush.has_value());
            painter.fillRect(rect, *brush);
        }
        QImage verlauf(f.groesse, QImage::Format_ARGB32);
        verlauf.fill(Qt::black);
        // The corners come from a QRectF because its right and bottom are left plus width and top
        // plus height. Those of the integer QRect lie one pixel short, and the fan would not reach
        // the last column and row.
        const QRectF r(rect);
        const QList<QPointF> ecken { r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft() };
        // Type 0 has the second colour at all four corners and the first in the centre. Type 5
        // alternates both colours around the corners and has their mean in the centre.
        const QList<Argb> farben = f.nTyp == 0
            ? QList<Argb> { daten.Farbe2, daten.Farbe2, daten.Farbe2, daten.Farbe2 }
            : QList<Argb> { daten.Farbe1, daten.Farbe2, daten.Farbe1, daten.Farbe2 };
        const Argb mitte = f.nTyp == 0 ? daten.Farbe1 : CPinsel::Mittelwert(daten.Farbe1, daten.Farbe2);
        // The last argument turns the gamma correction off; the other direct calls of the renderer
        // in these tests leave it on.
        FfR::PfadVerlauf(verlauf, ecken, farben, r.center(), mitte, false);
        for (int y = 0; y < f.groesse.height(); ++y)
            for (int x = 0; x < f.groesse.width(); ++x) {
                const QRgb a = pinsel.pixel(x, y), b = verlauf.pixel(x, y);
                ASSERT_LE(std::abs(qRed(a) - qRed(b)), 1) << x << "," << y;
                ASSERT_LE(std::abs(qGreen(a) - qGreen(b)), 1) << x << "," << y;
                ASSERT_LE(std::abs(qBlue(a) - qBlue(b)), 1) << x << "," << y;
                ASSERT_EQ(qAlpha(a), 255) << x << "," << y;
            }
    }
}

// ---- the dialog ----

class FarbflaecheTest : public BildbearbeitungFixture
{
protected:
    // The default services contain no picture window. The colour chooser is replaced: it records
    // the colour it is opened with and returns `m_farbAntwort`, where an empty optional stands for
    // Cancel. The lambda holds the fixture's `this`, so the dialog must not outlive the test.
    std::unique_ptr<CDlgFarbflaeche> dialog()
    {
        auto dlg = std::make_unique<CDlgFarbflaeche>(ImagingDienste {});
        dlg->SetFarbWahl([this](QColor start, QWidget*) -> std::optional<QColor> {
            m_farbStarts.append(start);
            return m_farbAntwort;
        });
        return dlg;
    }
    template<class T> static T* ctl(QWidget& d, int nID) { return d.findChild<T*>(u"ctl_%1"_s.arg(nID)); }
    static void radio(CDlgFarbflaeche& d, int nID) { ctl<QRadioButton>(d, nID)->click(); }
    static void setze(CDlgFarbflaeche& d, int nID, int n) { ctl<QSlider>(d, nID)->setValue(n); }

    QList<QColor> m_farbStarts;
    std::optional<QColor> m_farbAntwort;
};

TEST_F(FarbflaecheTest, StartsFreshWithTheStoredSizeAndBackground)
{
    // The settings must be written before `dialog()`, because the dialog takes them over while it
    // is built.
    m_pIni->WriteString(u"Farbflaeche"_s, u"Breite"_s, u"800"_s);
    m_pIni->WriteString(u"Farbflaeche"_s, u"Hoehe"_s, u"200"_s);
    m_pIni->WriteString(u"Farbflaeche"_s, u"BkColor"_s, u"-16776961"_s); // 0xFF0000FF
    auto dlg = dialog();
    EXPECT_EQ(dlg->windowTitle(), u"Farbige Flächen bilden"_s);
    EXPECT_EQ(dlg->Code(), 1);
    EXPECT_EQ(dlg->Anzahl(), 9);
    EXPECT_EQ(dlg->Farben(), CDlgFarbflaeche::kStartFarben);
    EXPECT_EQ(dlg->Hintergrund().value, 0xFF0000FFu);
    EXPECT_EQ(ctl<QLineEdit>(*dlg, Res::IDC_FF_BREITE)->text(), u"800"_s);
    EXPECT_EQ(ctl<QLineEdit>(*dlg, Res::IDC_FF_HOEHE)->text(), u"200"_s);
    // The preview area is 480 x 360 at (12, 12). For 800 x 200 the width decides: 480 / 800 = 0.6
    // gives 480 x 120.
    EXPECT_EQ(dlg->VorschauRect(), QRect(12, 12, 480, 120)) << "fitted at the frame's top-left corner";
    EXPECT_EQ(dlg->Auswahl(), 0);
    EXPECT_EQ(ctl<QGroupBox>(*dlg, Res::IDC_FF_PUNKT_GRUPPE)->title(), u"Informationen für den Punkt 1"_s);
    EXPECT_TRUE(ctl<QRadioButton>(*dlg, Res::IDC_FF_RADIO_9)->isChecked());
    // The position sliders start at 10, the middle of 0..20, and the transparency slider at 255,
    // which means fully opaque.
    const struct
    {
        int nID, nMin, nMax, nPos;
    } regler[] = { { Res::IDC_FF_HORIZONTAL, 0, 20, 10 }, { Res::IDC_FF_VERTIKAL, 0, 20, 10 },
        { Res::IDC_FF_TRANSPARENZ, 0, 255, 255 }, { Res::IDC_FF_WEICH, 0, 8, 2 } };
    for (const auto& r : regler) {
        SCOPED_TRACE(r.nID);
        auto* p = ctl<QSlider>(*dlg, r.nID);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->minimum(), r.nMin);
        EXPECT_EQ(p->maximum(), r.nMax);
        EXPECT_EQ(p->value(), r.nPos);
    }
    EXPECT_EQ(ctl<QSpinBox>(*dlg, Res::IDC_FF_WIEDERHOLUNG)->maximum(), 3);
    EXPECT_TRUE(ctl<QPushButton>(*dlg, Res::IDC_BB_IMPORT)->isEnabled());
    EXPECT_FALSE(ctl<QPushButton>(*dlg, Res::IDC_BB_VORSCHAU)->isEnabled()) << "no picture window";
}

TEST_F(FarbflaecheTest, ImportIsOffWithoutAWritableDatabase)
{
    // Each check builds a new dialog after the change, since the state of the import button is
    // looked at directly after construction. Both a write-protected document and a missing one
    // must switch it off.
    m_dok.writable = false;
    EXPECT_FALSE(ctl<QPushButton>(*dialog(), Res::IDC_BB_IMPORT)->isEnabled());
    changeServices([](CoreServices& s) { s.document.pictureDocument = nullptr; });
    EXPECT_FALSE(ctl<QPushButton>(*dialog(), Res::IDC_BB_IMPORT)->isEnabled());
}

TEST_F(FarbflaecheTest, LayoutChangeCarriesTheColoursOverAndResetsSlidersAndSelection)
{
    auto dlg = dialog();
    const auto& c = CDlgFarbflaeche::kStartFarben;
    // The colours follow the place in the picture. The 5-point layout takes its corners from
    // points 1, 3, 5, 7 and its centre from 9. The row of five takes its left end from 8 and its
    // centre from 9, while its right end is already in slot 4. Slots the new layout does not use
    // keep their colour, so all nine are compared.
    const struct
    {
        int nID, nCode, nAnzahl;
        std::array<int, 9> quellen; // 1-based slot each slot is taken from
    } faelle[] = {
        { Res::IDC_FF_RADIO_5, 2, 5, { 1, 3, 5, 7, 9, 6, 7, 8, 9 } },
        { Res::IDC_FF_RADIO_5L, 4, 5, { 8, 2, 3, 4, 9, 6, 7, 8, 9 } },
        { Res::IDC_FF_RADIO_3L, 3, 3, { 8, 4, 9, 4, 5, 6, 7, 8, 9 } },
        { Res::IDC_FF_RADIO_2K, 5, 2, { 8, 9, 3, 4, 5, 6, 7, 8, 9 } },
        { Res::IDC_FF_RADIO_9, 1, 9, { 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nCode);
        // From the 9 points with fresh colours, the sliders moved and point 3 selected.
        radio(*dlg, Res::IDC_FF_RADIO_9);
        // Without fresh colours the second case would start from slots the first one has already
        // rearranged, and the table's source numbers would no longer fit.
        dlg->SetFarben(c);
        setze(*dlg, Res::IDC_FF_HORIZONTAL, 3);
        setze(*dlg, Res::IDC_FF_VERTIKAL, 17);
        dlg->ZeigePunktInfo(2);
        radio(*dlg, f.nID);
        EXPECT_EQ(dlg->Code(), f.nCode);
        EXPECT_EQ(dlg->Anzahl(), f.nAnzahl);
        for (size_t i = 0; i < 9; ++i)
            EXPECT_EQ(dlg->Farben()[i].value, c[size_t(f.quellen[i] - 1)].value) << "slot " << i + 1;
        EXPECT_EQ(ctl<QSlider>(*dlg, Res::IDC_FF_HORIZONTAL)->value(), 10);
        EXPECT_EQ(ctl<QSlider>(*dlg, Res::IDC_FF_VERTIKAL)->value(), 10);
        EXPECT_EQ(dlg->Auswahl(), 0);
        EXPECT_EQ(dlg->Punkte().size(), f.nAnzahl);
    }
    // 9 -> 5 (Rand) -> 9: the corners were C1, C3, C5, C7 and the centre C9; the slots stay.
    radio(*dlg, Res::IDC_FF_RADIO_9);
    const auto vorher = dlg->Farben();
    radio(*dlg, Res::IDC_FF_RADIO_5);
    const auto fuenf = dlg->Farben();
    radio(*dlg, Res::IDC_FF_RADIO_9);
    // Going back to nine points does not undo the rearrangement: the slots stay as the 5-point
    // layout left them.
    EXPECT_EQ(dlg->Farben(), fuenf);
    EXPECT_EQ(fuenf[0], vorher[0]);
    EXPECT_EQ(fuenf[4], vorher[8]);
}

TEST_F(FarbflaecheTest, PathGradientsMatchTheFanRuleInLinearLight)
{
    auto dlg = dialog();
    // Softening is switched off, since it would blur the gradient and the pixels could not be
    // compared with the rule.
    setze(*dlg, Res::IDC_FF_WEICH, 0);
    const QRect ziel(0, 0, 64, 48);
    const QRgb bg = 0xFFFFFFFFu;
    for (int nID : { Res::IDC_FF_RADIO_9, Res::IDC_FF_RADIO_5, Res::IDC_FF_RADIO_2K }) {
        for (bool bOhne : { false, true }) {
            // The layout must be chosen before the sliders are moved, because choosing a layout
            // puts them back to 10.
            radio(*dlg, nID);
            ctl<QCheckBox>(*dlg, Res::IDC_FF_OHNE_MITTE)->setChecked(bOhne);
            setze(*dlg, Res::IDC_FF_HORIZONTAL, 13);
            setze(*dlg, Res::IDC_FF_VERTIKAL, 6);
            // One half-transparent colour (surround of the polygons, centre of the circle).
            auto farben = dlg->Farben();
            // Index 1 is an edge point of the polygons but the centre of the circle, so
            // transparency is tested in both places.
            farben[1] = Argb { 0x8000FF00u };
            dlg->SetFarben(farben);
            const QImage bild = dlg->ErzeugeFarbflaeche(ziel);
            ASSERT_EQ(bild.size(), ziel.size());
            const int n = dlg->Anzahl();
            QList<QPointF> pkt;
            for (const QPoint& p : dlg->Punkte())
                pkt.append(QPointF(p));
            // With the box for no centre colour ticked, these layouts are expected to use opaque
            // white in the centre instead of the colour of the last point.
            const QRgb mitte = bOhne ? 0xFFFFFFFFu : farben[size_t(n - 1)].value;
            SCOPED_TRACE(testing::Message() << "code " << dlg->Code() << " ohne " << bOhne);
            if (dlg->Code() == 5) {
                // The integer division happens last: 64 * 3 / 20 and 48 * 4 / 20 are both 9, so
                // the centre is (41, 15).
                EXPECT_EQ(pkt[1], QPointF(32 + 64 * 3 / 20, 24 - 48 * 4 / 20));
                // r = sqrt(32² + 24²) + 1 = 41: the box (-9, -17, 82, 82).
                const QPointF o(-9 + 41, -17 + 41);
                for (int y = 0; y < 48; ++y)
                    for (int x = 0; x < 64; ++x) {
                        const QPointF p(x + 0.5, y + 0.5), v = p - pkt[1], w = pkt[1] - o;
                        const double vv = QPointF::dotProduct(v, v), wv = QPointF::dotProduct(w, v);
                        // The same quadratic equation as for the circle in the arithmetic tests:
                        // `k` stretches the ray from the colour centre to the circle's edge. With
                        // radius 41 around (32, 24) the circle encloses the corners, which are 40
                        // away, so no pixel lies outside.
                        const double k
                            = (-wv + std::sqrt(wv * wv - vv * (QPointF::dotProduct(w, w) - 41.0 * 41.0)))
                            / vv;
                        const FfFarbe f = ffMische(ffZerlege(mitte), ffZerlege(farben[0].value), 1 / k);
                        ffErwarteNah(bild.pixel(x, y), ffUeber(f, bg), x, y);
                    }
                continue;
            }
            QList<QRgb> rand;
            for (int i = 0; i < n - 1; ++i)
                rand.append(farben[size_t(i)].value);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    // The first n - 1 points form the polygon and the last one is its centre. The
                    // polygon runs along the edge of the target, so the middle of each pixel lies
                    // inside it.
                    const auto f
                        = ffFan(QPointF(x + 0.5, y + 0.5), pkt.mid(0, n - 1), rand, pkt[n - 1], mitte);
                    ASSERT_TRUE(f.has_value()) << x << "," << y;
                    ffErwarteNah(bild.pixel(x, y), ffUeber(*f, bg), x, y);
                }
        }
    }
}

TEST_F(FarbflaecheTest, AnInvisiblePointLetsTheBackgroundShowWhereItDominates)
{
    m_pIni->WriteString(u"Farbflaeche"_s, u"BkColor"_s, u"-16776961"_s); // opaque blue
    auto dlg = dialog();
    setze(*dlg, Res::IDC_FF_WEICH, 0);
    radio(*dlg, Res::IDC_FF_RADIO_5);
    // The replaced menu run returns the second item, the one for an invisible point, without
    // opening a menu that would wait for the mouse.
    dlg->SetMenuLauf([](QMenu& menu, QPoint) { return menu.actions().at(1); });
    // P1 (top-left corner, red) becomes invisible through the menu.
    dlg->OnKontextMenu(dlg->Punkte()[0]);
    // Only the alpha is cleared. The red stays in the colour, so making the point visible again
    // can bring it back.
    EXPECT_EQ(dlg->Farben()[0].value, 0x00FF0000u);
    const QImage bild = dlg->ErzeugeFarbflaeche(QRect(0, 0, 64, 48));
    // The middle of this pixel lies half a pixel inside the corner, at 31.5 / 32 or about 98 % of
    // the way from the centre to the edge. The centre colour therefore still adds a few steps of
    // alpha, which is why small deviations from pure blue are allowed.
    const QRgb ecke = bild.pixel(0, 0);
    EXPECT_LE(qRed(ecke), 8);
    EXPECT_GE(qBlue(ecke), 247);
    EXPECT_EQ(qAlpha(ecke), 255);
    // The opposite corner keeps its own colour (C3 from the 9-point slot C5, cyan).
    const QRgb gegenueber = bild.pixel(63, 47);
    EXPECT_LE(qRed(gegenueber), 40);
    EXPECT_GE(qGreen(gegenueber), 230);
    EXPECT_GE(qBlue(gegenueber), 230);
}

TEST_F(FarbflaecheTest, ThreePointsWithoutCentreIsAPlainHorizontalGradient)
{
    m_pIni->WriteString(u"Farbflaeche"_s, u"Breite"_s, u"256"_s);
    auto dlg = dialog();
    setze(*dlg, Res::IDC_FF_WEICH, 0);
    radio(*dlg, Res::IDC_FF_RADIO_3L);
    // Without its centre the 3-point layout mixes its two outer colours directly. The sliders stay
    // in the middle, so the line is horizontal and all rows are alike.
    ctl<QCheckBox>(*dlg, Res::IDC_FF_OHNE_MITTE)->setChecked(true);
    // C1 and C2 after the carry-over: C8 (white) and C4 (black); make them red and green.
    auto farben = dlg->Farben();
    farben[0] = Argb { 0xFFFF0000u };
    farben[1] = Argb { 0xFF00FF00u };
    dlg->SetFarben(farben);
    const QImage bild = dlg->ErzeugeFarbflaeche(QRect(0, 0, 256, 6));
    ASSERT_EQ(bild.size(), QSize(256, 6));
    for (int x = 0; x < 256; ++x) {
        // From (-1, 3) to (257, 3): t = (x + 1.5) / 258, mixed in linear light.
        const double t = (x + 1.5) / 258.0;
        const FfFarbe f = ffMische(ffZerlege(0xFFFF0000u), ffZerlege(0xFF00FF00u), t);
        for (int y = 0; y < 6; ++y)
            ffErwarteNah(bild.pixel(x, y), ffUeber(f, 0xFFFFFFFFu), x, y);
    }
    // At the first pixel t is 1.5 / 258, about 0.006, and red is still 254. Green is already near
    // 25 there, since small amounts of linear light become clearly visible 8-bit values. For that
    // reason only the dominant channel and blue are checked at the ends.
    EXPECT_GE(qRed(bild.pixel(0, 0)), 254);
    EXPECT_EQ(qBlue(bild.pixel(0, 0)), 0);
    EXPECT_GE(qGreen(bild.pixel(255, 0)), 254);
    EXPECT_EQ(qBlue(bild.pixel(255, 0)), 0);
}

TEST_F(FarbflaecheTest, SofteningRunsRepetitionsPlusOnePassesAndNoneAtLevelZero)
{
    auto dlg = dialog();
    int nAufrufe = 0;
    QSize groesse;
    dlg->SetFilter([&](QImage& bild, int rx, int ry, const CUtilBitmap::MittelwertAnzeige&) {
        ++nAufrufe;
        groesse = QSize(rx, ry);
        Q_UNUSED(bild)
        return true;
    });
    // The number of passes is the repetitions plus one, but 0 at level 0 whatever the repetitions
    // say. The strength is the level in percent of each side: level 1 on 400 x 300 gives 4 and 3,
    // level 8 gives 32 and 24.
    const struct
    {
        int nStufe, nWiederholung, nPaesse;
        QSize staerke; // on 400 x 300
    } faelle[] = { { 0, 0, 0, {} }, { 0, 3, 0, {} }, { 1, 0, 1, { 4, 3 } }, { 1, 1, 2, { 4, 3 } },
        { 8, 3, 4, { 32, 24 } } };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.nStufe << "/" << f.nWiederholung);
        setze(*dlg, Res::IDC_FF_WEICH, f.nStufe);
        ctl<QSpinBox>(*dlg, Res::IDC_FF_WIEDERHOLUNG)->setValue(f.nWiederholung);
        // Reset after the controls are set, because the preview uses the same filter and changing
        // a control may call it.
        nAufrufe = 0;
        groesse = QSize();
        EXPECT_FALSE(dlg->ErzeugeFarbflaeche(QRect(0, 0, 400, 300)).isNull());
        EXPECT_EQ(nAufrufe, f.nPaesse);
        EXPECT_EQ(groesse, f.staerke);
    }
}

TEST_F(FarbflaecheTest, EscDuringAFullSizeSofteningStoresNothing)
{
    m_pIni->WriteString(u"Farbflaeche"_s, u"Breite"_s, u"300"_s);
    m_pIni->WriteString(u"Farbflaeche"_s, u"Hoehe"_s, u"200"_s);
    m_dok.keepsCopies = true;
    m_dok.nextKey = 7;
    auto dlg = dialog();
    dlg->show();
    int nPaesse = 0;
    // The preview passes through this filter too and is told apart by its size, so that Esc is
    // sent during the full-size picture alone.
    dlg->SetFilter([&](QImage& bild, int, int, const CUtilBitmap::MittelwertAnzeige& anzeige) {
        if (bild.size() != QSize(300, 200))
            return true; // the preview
        ++nPaesse;
        // The key is posted and not sent: it waits in the queue until the progress display lets
        // the dialog process events, as happens with a real key press during a long calculation.
        // The queue takes ownership of the event.
        QCoreApplication::postEvent(
            dlg.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        anzeige.setPos(1);
        return true;
    });
    // Three repetitions would mean four passes. The single pass counted below shows that the
    // remaining ones were dropped, although the filter itself reported success.
    ctl<QSpinBox>(*dlg, Res::IDC_FF_WIEDERHOLUNG)->setValue(3);
    QTest::mouseClick(ctl<QPushButton>(*dlg, Res::IDC_BB_IMPORT), Qt::LeftButton);
    EXPECT_TRUE(dlg->LetzterAbbruch());
    EXPECT_EQ(nPaesse, 1) << "stopped in the first pass";
    EXPECT_EQ(m_dok.addCalls, 0);
    EXPECT_TRUE(dlg->isVisible()) << "Esc stopped the command, not the dialog";
    EXPECT_TRUE(m_feedback.meldungen.isEmpty()) << qPrintable(m_feedback.meldungen.join(u'\n'));
}

TEST_F(FarbflaecheTest, MenuStatesFollowThePointUnderTheRightClick)
{
    auto dlg = dialog();
    const QPoint p1 = dlg->Punkte()[0];
    // Off any point: both off.
    dlg->MenuAktualisieren(p1 + QPoint(40, 40));
    EXPECT_FALSE(dlg->AktionPunktFarbe()->isEnabled());
    EXPECT_FALSE(dlg->AktionUnsichtbar()->isEnabled());
    // The hit square: from (x - 6, y - 6) to (x + 6, y + 6), right and bottom edges excluded.
    const struct
    {
        QPoint d;
        int nTreffer;
    } treffer[] = { { { 0, 0 }, 0 }, { { -6, -6 }, 0 }, { { 5, 5 }, 0 }, { { 6, 0 }, -1 }, { { 0, 6 }, -1 },
        { { -7, 0 }, -1 } };
    for (const auto& t : treffer)
        EXPECT_EQ(dlg->FindePunkt(p1 + t.d), t.nTreffer) << t.d.x() << "," << t.d.y();
    // `MenuAktualisieren` decides the state of both items from the position it is given, not from
    // the selected point, so it must run again before each look at the actions.
    dlg->MenuAktualisieren(p1);
    EXPECT_TRUE(dlg->AktionPunktFarbe()->isEnabled());
    EXPECT_TRUE(dlg->AktionUnsichtbar()->isEnabled());
    EXPECT_FALSE(dlg->AktionUnsichtbar()->isChecked());

    // 32941 toggles between 0 and 255 and is checked at 0.
    QAction* pWahl = dlg->AktionUnsichtbar();
    // `pWahl` is captured by reference; assigning another action to it later changes what the menu
    // returns without setting a new menu run.
    dlg->SetMenuLauf([&](QMenu&, QPoint) { return pWahl; });
    dlg->OnKontextMenu(p1);
    EXPECT_EQ(qAlpha(dlg->Farben()[0].value), 0);
    EXPECT_EQ(ctl<QSlider>(*dlg, Res::IDC_FF_TRANSPARENZ)->value(), 0) << "the selection display follows";
    dlg->MenuAktualisieren(p1);
    EXPECT_TRUE(dlg->AktionUnsichtbar()->isChecked());
    // The second run of the same command restores alpha 255 and with it the start colour, opaque
    // red.
    dlg->OnKontextMenu(p1);
    EXPECT_EQ(dlg->Farben()[0].value, 0xFFFF0000u);

    // 32940 makes the chosen colour opaque; "Farbe ..." keeps the alpha.
    dlg->ZeigePunktInfo(1);
    // The slider acts on the selected point, here index 1. 77 is 0x4D, which becomes the top byte,
    // while the green below it stays.
    setze(*dlg, Res::IDC_FF_TRANSPARENZ, 77);
    EXPECT_EQ(dlg->Farben()[1].value, 0x4D00FF00u);
    m_farbAntwort = QColor(10, 20, 30);
    pWahl = dlg->AktionPunktFarbe();
    dlg->OnKontextMenu(dlg->Punkte()[1]);
    EXPECT_EQ(dlg->Farben()[1].value, 0xFF0A141Eu);
    setze(*dlg, Res::IDC_FF_TRANSPARENZ, 77);
    m_farbAntwort = QColor(1, 2, 3);
    // The button keeps the transparency just set: 0x4D stays in front of the new 01 02 03. The
    // menu command above replaced the same 0x4D with 0xFF.
    ctl<QPushButton>(*dlg, Res::IDC_FF_FARBE)->click();
    EXPECT_EQ(dlg->Farben()[1].value, 0x4D010203u);
    // Cancelled: nothing changes.
    m_farbAntwort.reset();
    ctl<QPushButton>(*dlg, Res::IDC_FF_FARBE)->click();
    EXPECT_EQ(dlg->Farben()[1].value, 0x4D010203u);
    // The background becomes the chosen colour, opaque.
    m_farbAntwort = QColor(9, 8, 7);
    ctl<QPushButton>(*dlg, Res::IDC_FF_HINTERGRUNDFARBE)->click();
    EXPECT_EQ(dlg->Hintergrund().value, 0xFF090807u);
    EXPECT_EQ(m_farbStarts.size(), 4) << "32940, two of \"Farbe ...\", the background";
}

TEST_F(FarbflaecheTest, MouseClicksSelectAPointAndOpenItsMenu)
{
    auto dlg = dialog();
    dlg->show();
    QWidget* pFlaeche = dlg->VorschauWidget();
    // The points are in the coordinates of the preview widget, so they can be used as mouse
    // positions. An offset of (-5, 5) is still inside the hit square.
    QTest::mouseClick(pFlaeche, Qt::LeftButton, {}, dlg->Punkte()[3] + QPoint(-5, 5));
    EXPECT_EQ(dlg->Auswahl(), 3);
    EXPECT_EQ(ctl<QGroupBox>(*dlg, Res::IDC_FF_PUNKT_GRUPPE)->title(), u"Informationen für den Punkt 4"_s);
    // A left click beside every point keeps the selection.
    QTest::mouseClick(pFlaeche, Qt::LeftButton, {}, dlg->Punkte()[3] + QPoint(30, 30));
    EXPECT_EQ(dlg->Auswahl(), 3);
    // The right button runs the menu's update pass first, then the chosen item.
    QStringList gesehen;
    // The states are noted when the menu would appear, before its command takes effect. So the
    // item for an invisible point is still unchecked, although the point has alpha 0 afterwards.
    dlg->SetMenuLauf([&](QMenu& menu, QPoint) -> QAction* {
        for (QAction* p : menu.actions())
            gesehen.append(u"%1 %2 %3"_s.arg(p->text()).arg(p->isEnabled()).arg(p->isChecked()));
        return menu.actions().at(1);
    });
    QTest::mouseClick(pFlaeche, Qt::RightButton, {}, dlg->Punkte()[6]);
    EXPECT_EQ(gesehen,
        QStringList(
            { u"Farbe für den Punkt einstellen 1 0"_s, u"Punkt ist unsichtbar (Transparenz=0) 1 0"_s }));
    EXPECT_EQ(qAlpha(dlg->Farben()[6].value), 0);
    EXPECT_EQ(dlg->Auswahl(), 3) << "the menu acts on the point under the mouse, not the selection";
}

TEST_F(FarbflaecheTest, PreviewLendsTheFullSizePictureAndItsRecordDiesWithTheDialog)
{
    m_pIni->WriteString(u"Farbflaeche"_s, u"Breite"_s, u"200"_s);
    m_pIni->WriteString(u"Farbflaeche"_s, u"Hoehe"_s, u"100"_s);
    struct Beobachter : IBildObserver
    {
        QList<CBild*> tote;
        void RemoveBild(CBild* pBild) override { tote.append(pBild); }
    } beobachter;
    BildServices::AddObserver(&beobachter);
    CBild* pGezeigt = nullptr;
    QWidget* pEltern = nullptr;
    QSize groesse;
    ImagingDienste dienste;
    // With this callback present the preview button is enabled. The callback notes the picture,
    // its parent window and the size of its bitmap while the dialog is calling it.
    dienste.bildfensterZeigen = [&](CBild& bild, QWidget* pParent) {
        pGezeigt = &bild;
        pEltern = pParent;
        groesse = bild.GetBitmap() ? bild.GetBitmap()->image.size() : QSize();
    };
    auto dlg = std::make_unique<CDlgFarbflaeche>(dienste);
    ASSERT_TRUE(ctl<QPushButton>(*dlg, Res::IDC_BB_VORSCHAU)->isEnabled());
    ctl<QPushButton>(*dlg, Res::IDC_BB_VORSCHAU)->click();
    ASSERT_EQ(pGezeigt, &dlg->VorschauBild());
    EXPECT_EQ(pEltern, dlg.get());
    EXPECT_EQ(groesse, QSize(200, 100));
    EXPECT_EQ(pGezeigt->GetBildSize(), QSize(200, 100));
    EXPECT_FALSE(dlg->Punkte().isEmpty());
    // Rendering at full size works with points for 200 x 100 at the origin. They must be set back
    // to the preview rectangle afterwards, or markers and mouse hits would be in the wrong place.
    EXPECT_EQ(dlg->Punkte()[0], dlg->VorschauRect().topLeft()) << "the points are back on the preview";
    // The window learns of the record's death when the dialog goes.
    dlg.reset();
    // The observer is a local object and must be removed before the test ends. `pGezeigt` points
    // to a destroyed record by now, so it is compared as an address and not dereferenced.
    BildServices::RemoveObserver(&beobachter);
    EXPECT_TRUE(beobachter.tote.contains(pGezeigt));
}

TEST_F(FarbflaecheTest, SizeCheckRefusesZeroTooLargeAndNonNumbers)
{
    auto dlg = dialog();
    // Size alone can refuse a picture in two ways: 65536 x 10 has a small area but too long a
    // side, while 16385 x 16385 fails although 16384 x 16384 passes. Accepted sizes are fitted
    // into 480 x 360: 2000 x 1000 by its width to 480 x 240, 800 x 1200 by its height to 240 x
    // 360.
    const struct
    {
        const char16_t *b, *h;
        bool bOk;
        int nMeldung;
        QRect vorschau;
    } faelle[] = {
        { u"0", u"768", false, Res::IDS_FF_ZU_KLEIN, {} },
        { u"1024", u"0", false, Res::IDS_FF_ZU_KLEIN, {} },
        { u"60000", u"60000", false, Res::IDS_FF_ZU_GROSS, {} },
        { u"65536", u"10", false, Res::IDS_FF_ZU_GROSS, {} },
        { u"16385", u"16385", false, Res::IDS_FF_ZU_GROSS, {} },
        { u"-5", u"10", false, Res::IDS_FF_GANZE_ZAHL, {} },
        { u"abc", u"10", false, Res::IDS_FF_GANZE_ZAHL, {} },
        { u"16384", u"16384", true, 0, { 12, 12, 360, 360 } },
        { u"2000", u"1000", true, 0, { 12, 12, 480, 240 } },
        { u"800", u"1200", true, 0, { 12, 12, 240, 360 } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(QString::fromUtf16(f.b).toStdString() + " x " + QString::fromUtf16(f.h).toStdString());
        m_feedback.meldungen.clear();
        ctl<QLineEdit>(*dlg, Res::IDC_FF_BREITE)->setText(QString::fromUtf16(f.b));
        ctl<QLineEdit>(*dlg, Res::IDC_FF_HOEHE)->setText(QString::fromUtf16(f.h));
        EXPECT_EQ(dlg->PruefeBildgroesse(), f.bOk);
        if (f.bOk) {
            EXPECT_TRUE(m_feedback.meldungen.isEmpty());
            EXPECT_EQ(dlg->VorschauRect().size(), f.vorschau.size());
        } else {
            ASSERT_EQ(m_feedback.meldungen.size(), 1);
            // The end of the message is compared because the recorder may put a prefix before the
            // text.
            EXPECT_TRUE(m_feedback.meldungen[0].endsWith(StringTable::load(f.nMeldung)))
                << qPrintable(m_feedback.meldungen[0]);
        }
    }
    // A refused size runs no full-size command.
    m_dok.keepsCopies = true;
    // The document is ready to store a picture, so the count of 0 after the import comes from the
    // refused size and not from a missing target.
    m_dok.nextKey = 3;
    ctl<QLineEdit>(*dlg, Res::IDC_FF_BREITE)->setText(u"60000"_s);
    ctl<QLineEdit>(*dlg, Res::IDC_FF_HOEHE)->setText(u"60000"_s);
    dlg->OnImport();
    EXPECT_EQ(m_dok.addCalls, 0);
    EXPECT_EQ(StringTable::load(Res::IDS_FF_ZU_KLEIN), u"Die Bildbreite oder die Bildhöhe sind zu klein"_s);
}

TEST_F(FarbflaecheTest, EnterClosesNothingAndClosingWritesTheSettings)
{
    auto dlg = dialog();
    dlg->show();
    ctl<QLineEdit>(*dlg, Res::IDC_FF_BREITE)->setText(u"640"_s);
    ctl<QLineEdit>(*dlg, Res::IDC_FF_HOEHE)->setText(u"480"_s);
    ASSERT_TRUE(dlg->PruefeBildgroesse());
    m_farbAntwort = QColor(0, 0, 255);
    ctl<QPushButton>(*dlg, Res::IDC_FF_HINTERGRUNDFARBE)->click();
    // In a Qt dialog Return normally presses the default button. Here it must leave the dialog
    // open, and the empty setting checked next shows that nothing has been written yet.
    QTest::keyClick(dlg.get(), Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(m_pIni->GetString(u"Farbflaeche"_s, u"Breite"_s, QString()).isEmpty());
    // The button with id 2 closes the dialog, and this is the moment when size and background are
    // written. The opaque blue 0xFF0000FF is stored as a signed number, the same form the dialog
    // reads at its start.
    ctl<QPushButton>(*dlg, 2)->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(m_pIni->GetString(u"Farbflaeche"_s, u"Breite"_s, QString()), u"640"_s);
    EXPECT_EQ(m_pIni->GetString(u"Farbflaeche"_s, u"Hoehe"_s, QString()), u"480"_s);
    EXPECT_EQ(m_pIni->GetString(u"Farbflaeche"_s, u"BkColor"_s, QString()), u"-16776961"_s);
}

TEST_F(FarbflaecheTest, ScreenshotWithNinePoints)
{
    auto dlg = dialog();
    dlg->show();
    dlg->ZeigePunktInfo(4);
    // Pending paint events are handled first, so the picture shows the selected fifth point and
    // the finished preview.
    QApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(*dlg, u"farbflaeche"_s));
    // The preview shows the gradient: the top-left corner is red, the centre purple.
    const QImage vorschau = dlg->VorschauWidget()->grab().toImage();
    const QRect r = dlg->VorschauRect();
    // The pixel lies on the left edge, 20 below the corner and so clear of the hit square of point
    // 1. The edge runs from red at point 1 to white at point 8; both have full red, so the channel
    // stays high along the way.
    EXPECT_GE(qRed(vorschau.pixel(r.left() + 1, r.top() + 20)), 200);
}

} // namespace
