// The gradients of "Farbflächen erzeugen ..." at 4000 x 3000, no softening, on every core.
//
// pfad_9punkte/ours: the path gradient of the 9-point layout (eight surround colours, the centre
//     moved off the middle) over an opaque white background, mixed in linear light.
// kreis_2punkte/ours: the circle path gradient of the 2-point layout.
// pfad_9punkte/reference and kreis_2punkte/reference: ImageMagick `convert -size 4000x3000
//     radial-gradient:red-blue` with `-format ... info:` reading back its size and two pixels
//     (start-up included, nothing encoded).
// linear_5farben/ours: the linear gradient of "5 Punkte (Linear)" with its five preset colours.
// linear_5farben/reference: `convert -size 4000x3000 gradient:red-blue` read back the same way.
//
// Wall time on both sides. After the timed runs the pictures are checked on both sides: their
// size and a few pixels (KORVINAX_BENCH_PLANT=count takes a row away before the check).

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "imaging/FarbflaecheRechnung.h"

#include <QtCore/QProcess>
#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kFfbBreite = 4000;
constexpr int kFfbHoehe = 3000;

const std::array<Argb, 9> kFfbFarben { Argb { 0xFFFF0000u }, Argb { 0xFF00FF00u }, Argb { 0xFF0000FFu },
    Argb { 0xFF000000u }, Argb { 0xFF00FFFFu }, Argb { 0xFFFFFF00u }, Argb { 0xFFFF00FFu },
    Argb { 0xFFFFFFFFu }, Argb { 0xFF800080u } };

/// The opaque white ground the dialog lays the gradients over, made as the dialog makes it.
QImage ffbLeer()
{
    return CFarbflaecheRechnung::Flaeche(kFfbBreite, kFfbHoehe, Argb { 0xFFFFFFFFu });
}

void pfadOurs(benchmark::State& state)
{
    const QRect ziel(0, 0, kFfbBreite, kFfbHoehe);
    const QList<QPoint> punkte = CFarbflaecheRechnung::Punkte(1, ziel, 13, 8);
    QList<QPointF> polygon;
    QList<Argb> farben;
    for (int i = 0; i < 8; ++i) {
        polygon.append(QPointF(punkte[i]));
        farben.append(kFfbFarben[size_t(i)]);
    }
    QImage bild;
    for (auto _ : state) {
        bild = ffbLeer();
        CFarbflaecheRechnung::PfadVerlauf(bild, polygon, farben, QPointF(punkte[8]), kFfbFarben[8]);
    }
    CheckEqual(state, bild.height() - (Planted("count") ? 1 : 0), kFfbHoehe, "rows");
    Check(state, qRed(bild.pixel(0, 0)) > 250 && qBlue(bild.pixel(0, 0)) < 30, "the red corner is missing");
    const QRgb mitte = bild.pixel(punkte[8].x(), punkte[8].y());
    Check(state, std::abs(qRed(mitte) - 128) < 8 && qGreen(mitte) < 8, "the centre colour is missing");
}
BENCHMARK(pfadOurs)->Name("pfad_9punkte/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void kreisOurs(benchmark::State& state)
{
    // The circle round the whole picture, as the dialog lays it: r = sqrt(2000² + 1500²) + 1.
    const double r = std::sqrt(2000.0 * 2000.0 + 1500.0 * 1500.0) + 1;
    const int d = 2 * int(r);
    const QPointF mitte(-int(r - 2000) + d / 2.0, -int(r - 1500) + d / 2.0);
    QImage bild;
    for (auto _ : state) {
        bild = ffbLeer();
        CFarbflaecheRechnung::KreisVerlauf(
            bild, mitte, d / 2.0, kFfbFarben[7], QPointF(2600, 1200), kFfbFarben[8]);
    }
    CheckEqual(state, bild.height() - (Planted("count") ? 1 : 0), kFfbHoehe, "rows");
    const QRgb farbeMitte = bild.pixel(2600, 1200);
    Check(state, std::abs(qRed(farbeMitte) - 128) < 8 && qGreen(farbeMitte) < 8,
        "the centre colour is missing");
    Check(state, qRed(bild.pixel(0, 2999)) > 200, "the surround colour is missing");
}
BENCHMARK(kreisOurs)->Name("kreis_2punkte/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void linearOurs(benchmark::State& state)
{
    const auto [start, ende] = CFarbflaecheRechnung::BerechneLinie(kFfbBreite, kFfbHoehe, 10, 10);
    const QList<Argb> farben { kFfbFarben[0], kFfbFarben[1], kFfbFarben[4], kFfbFarben[2], kFfbFarben[3] };
    QImage bild;
    for (auto _ : state) {
        bild = ffbLeer();
        CFarbflaecheRechnung::LinearVerlauf(bild, start, ende, farben, { 0, 0.25, 0.5, 0.75, 1 });
    }
    CheckEqual(state, bild.height() - (Planted("count") ? 1 : 0), kFfbHoehe, "rows");
    Check(state, qRed(bild.pixel(0, 0)) > 250, "the red start is missing");
    Check(state, bild.pixel(2000, 0) == bild.pixel(2000, 2999), "the gradient is not horizontal");
}
BENCHMARK(linearOurs)->Name("linear_5farben/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

/// Runs `convert -size 4000x3000 <quelle>` and reads back the size and two pixels of what it
/// made (`info:` prints them; nothing is encoded): the top-left pixel and the one at `probe`.
void convertReference(
    benchmark::State& state, const char* quelle, QPoint probe, QRgb erwartetEcke, QRgb erwartetProbe)
{
    bool ok = true;
    QString ausgabe;
    for (auto _ : state) {
        QProcess p;
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(QStringLiteral("convert"),
            { QStringLiteral("-size"), QStringLiteral("4000x3000"), QString::fromLatin1(quelle),
                QStringLiteral("-format"),
                QStringLiteral("%w %h %[fx:int(255*p{0,0}.r+0.5)] %[fx:int(255*p{0,0}.b+0.5)] "
                               "%[fx:int(255*p{%1,%2}.r+0.5)] %[fx:int(255*p{%1,%2}.b+0.5)]")
                    .arg(probe.x())
                    .arg(probe.y()),
                QStringLiteral("info:") });
        ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && ok;
        ausgabe = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
        if (!ok)
            break;
    }
    if (!Check(state, ok, "convert failed"))
        return;
    const QStringList werte = ausgabe.split(u' ');
    if (!Check(state, werte.size() == 6, "convert printed " + ausgabe.toStdString()))
        return;
    CheckEqual(state, werte[0].toInt(), kFfbBreite, "columns of convert");
    CheckEqual(state, werte[1].toInt() - (Planted("count") ? 1 : 0), kFfbHoehe, "rows of convert");
    const auto nah = [](const QString& wert, int soll) { return std::abs(wert.toInt() - soll) <= 8; };
    Check(state,
        nah(werte[2], qRed(erwartetEcke)) && nah(werte[3], qBlue(erwartetEcke))
            && nah(werte[4], qRed(erwartetProbe)) && nah(werte[5], qBlue(erwartetProbe)),
        "convert's gradient is not red to blue: " + ausgabe.toStdString());
}
void pfadReference(benchmark::State& state)
{
    convertReference(state, "radial-gradient:red-blue", QPoint(2000, 1500), 0xFF0000FFu, 0xFFFF0000u);
}
BENCHMARK(pfadReference)->Name("pfad_9punkte/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
void kreisReference(benchmark::State& state)
{
    convertReference(state, "radial-gradient:red-blue", QPoint(2000, 1500), 0xFF0000FFu, 0xFFFF0000u);
}
BENCHMARK(kreisReference)->Name("kreis_2punkte/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
void linearReference(benchmark::State& state)
{
    convertReference(state, "gradient:red-blue", QPoint(0, 2999), 0xFFFF0000u, 0xFF0000FFu);
}
BENCHMARK(linearReference)->Name("linear_5farben/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
