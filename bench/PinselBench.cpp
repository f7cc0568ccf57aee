// Path-gradient brushes (types 0 and 5) over a 3840 x 2160 full-screen background against the
// linear gradient (type 1) of the same size, each made by CPinsel::CreateBrush and painted
// with QPainter::fillRect into one target faulted in before. Goal: a path-gradient fill costs
// at most three times the linear one.
//
// "pfad0/ours" and "pfad5/ours" paint the same brush again and again, as a background is
// repainted (the rendered gradient is kept per size and colours); "pfad0_neu/ours" and
// "pfad5_neu/ours" change a colour on every fill, so each one renders its gradient afresh
// (first paint, memory of the new picture included). Each "/reference" is the type-1 fill.
// "pfad0_direkt/ours" and "pfad5_direkt/ours" paint with CPinsel::Fuellen, which draws the path
// gradients as four linear triangles, in a new colour on every fill (nothing kept).
// After the timed runs every fill is checked at its centre and its corners. Qt's raster engine
// spreads large fills over its own threads, so both sides are timed by the wall clock.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/image/Pinsel.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr int kBreite = 3840;
constexpr int kHoehe = 2160;
constexpr quint32 kRot = 0xFFFF0000u;
constexpr quint32 kBlau = 0xFF0000FFu;

QImage& Ziel()
{
    static QImage bild = [] {
        QImage b(kBreite, kHoehe, QImage::Format_ARGB32_Premultiplied);
        b.fill(Qt::white);
        return b;
    }();
    return bild;
}

BRUSHDATEN Daten(int typ, quint32 c1, quint32 c2)
{
    BRUSHDATEN d;
    d.Typ = typ;
    d.Farbe1 = Argb(c1);
    d.Farbe2 = Argb(c2);
    return d;
}

void Fuellen(const BRUSHDATEN& d)
{
    const QRect rect(0, 0, kBreite, kHoehe);
    const std::optional<QBrush> brush = CPinsel::CreateBrush(d, rect);
    QPainter p(&Ziel());
    p.fillRect(rect, *brush);
}

void FuellenDirekt(const BRUSHDATEN& d)
{
    QPainter p(&Ziel());
    CPinsel::Fuellen(p, d, QRect(0, 0, kBreite, kHoehe));
}

bool Nahe(QRgb ist, quint32 soll)
{
    const auto d = [](int a, int b) { return std::abs(a - b) <= 2; };
    return d(qRed(ist), qRed(soll)) && d(qGreen(ist), qGreen(soll)) && d(qBlue(ist), qBlue(soll));
}

/// Centre and corners of the target after a fill of `typ` from colour 1 `c1` to blue.
void Pruefen(benchmark::State& state, int typ, quint32 c1)
{
    const QImage& z = Ziel();
    const QRgb mitte = z.pixel(kBreite / 2, kHoehe / 2), ecke = z.pixel(0, 0),
               gegenueber = z.pixel(kBreite - 1, 0);
    bool ok = true;
    switch (typ) {
    case 0: // centre colour 1, outline colour 2
        ok = Nahe(mitte, c1) && Nahe(ecke, kBlau) && Nahe(gegenueber, kBlau);
        break;
    case 1: // left colour 1, right colour 2
        ok = Nahe(ecke, c1) && Nahe(gegenueber, kBlau);
        break;
    case 5: // corners 1, 2 clockwise, centre the mean
        ok = Nahe(ecke, c1) && Nahe(gegenueber, kBlau)
            && Nahe(mitte, CPinsel::Mittelwert(Argb(c1), Argb(kBlau)).value);
        break;
    }
    Check(state, ok, "type " + std::to_string(typ) + ": the filled colours are wrong");
}

void Wiederholt(benchmark::State& state, int typ)
{
    const BRUSHDATEN d = Daten(typ, kRot, kBlau);
    Fuellen(d);
    for (auto _ : state)
        Fuellen(d);
    Pruefen(state, typ, kRot);
}

// A new colour 1 on every fill, so nothing kept can serve it; `fuellen` paints one fill.
void Neu(benchmark::State& state, int typ, void (*fuellen)(const BRUSHDATEN&))
{
    quint32 nRot = 0x80;
    for (auto _ : state) {
        nRot = nRot == 0xFF ? 0x80 : nRot + 1;
        fuellen(Daten(typ, 0xFF000000u | nRot << 16, kBlau));
    }
    Pruefen(state, typ, 0xFF000000u | nRot << 16);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    struct Fall
    {
        const char* name;
        std::function<void(benchmark::State&)> ours;
    };
    const Fall faelle[] = {
        { "pfad0", [](benchmark::State& st) { Wiederholt(st, 0); } },
        { "pfad5", [](benchmark::State& st) { Wiederholt(st, 5); } },
        { "pfad0_neu", [](benchmark::State& st) { Neu(st, 0, Fuellen); } },
        { "pfad5_neu", [](benchmark::State& st) { Neu(st, 5, Fuellen); } },
        { "pfad0_direkt", [](benchmark::State& st) { Neu(st, 0, FuellenDirekt); } },
        { "pfad5_direkt", [](benchmark::State& st) { Neu(st, 5, FuellenDirekt); } },
    };
    for (const Fall& f : faelle) {
        benchmark::RegisterBenchmark((std::string(f.name) + "/ours").c_str(), f.ours)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string(f.name) + "/reference").c_str(),
            [](benchmark::State& st) {
                EigeneReferenz(st);
                Wiederholt(st, 1);
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return RunRegisteredBenchmarks(argc, argv);
}
