// The red-eye tool's step (the newer rule) over a region as large as a 24-megapixel photo, against
// libvips choosing between two pictures of the same size by a mask, timed by the wall clock:
//
//   rote_augen_schritt_24mp   one step over a 6000 x 4000 rectangle of a photo with red patches:
//        the undo record, the region's mask, the red test and new red for every pixel inside, and
//        the hole filling over the marked area; on a fresh copy of the photo each time (the copy is
//        made outside the timing). Against vips_ifthenelse of the photo and a grey picture by a
//        one-band mask of the same size, written into memory. Goal <= 3.0.
//
// After the timed runs each side's result is checked: a red patch toned down and skin kept by the
// step, the chosen pixels by libvips.

// GLib names a member "signals": libvips comes before Qt defines that word.
#include <vips/vips.h>

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "imaging/RoteAugenRegel.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

constexpr int kBreite = 6000;
constexpr int kHoehe = 4000;

/// Skin under noise with a red disc of radius 60 every 400 pixels.
const QImage& Foto()
{
    static const QImage bild = [] {
        QImage b(kBreite, kHoehe, QImage::Format_ARGB32);
        quint32 seed = 4711;
        for (int y = 0; y < kHoehe; ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(b.scanLine(y));
            for (int x = 0; x < kBreite; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int rauschen = int(seed >> 28) - 8;
                const int dx = x % 400 - 200, dy = y % 400 - 200;
                zeile[x] = dx * dx + dy * dy <= 3600 ? qRgb(200 + rauschen, 60 + rauschen, 60 + rauschen)
                                                     : qRgb(230 + rauschen, 190 + rauschen, 160 + rauschen);
            }
        }
        return b;
    }();
    return bild;
}

void schrittOurs(benchmark::State& state)
{
    QPainterPath pfad;
    pfad.addRect(0, 0, kBreite, kHoehe);
    QImage kopie;
    std::optional<UNDO_BEREICH> undo;
    for (auto _ : state) {
        state.PauseTiming();
        kopie = Foto().copy();
        undo.reset();
        state.ResumeTiming();
        undo = CRoteAugenRegel::Neu(kopie, pfad, 0);
    }
    Check(state, undo && undo->width == kBreite && undo->height == kHoehe, "the record covers the region");
    Check(state, qRed(kopie.pixel(200, 200)) < 120, "a red patch is toned down");
    Check(state, kopie.pixel(10, 10) == Foto().pixel(10, 10), "skin stays");
}

void schrittReference(benchmark::State& state)
{
    const QImage& foto = Foto();
    VipsImage* bild = vips_image_new_from_memory(
        foto.constBits(), size_t(foto.sizeInBytes()), kBreite, kHoehe, 4, VIPS_FORMAT_UCHAR);
    VipsImage* grau = nullptr;
    VipsImage* maske = nullptr;
    vips_black(&grau, kBreite, kHoehe, "bands", 4, nullptr);
    // The same discs as a one-band mask.
    VipsImage* xy = nullptr;
    vips_xyz(&xy, kBreite, kHoehe, nullptr);
    VipsImage* rest = nullptr;
    vips_remainder_const1(xy, &rest, 400, nullptr);
    VipsImage* mitte = nullptr;
    vips_linear1(rest, &mitte, 1.0, -200.0, nullptr);
    VipsImage* quadrat = nullptr;
    vips_multiply(mitte, mitte, &quadrat, nullptr);
    VipsImage* summe = nullptr;
    vips_bandmean(quadrat, &summe, nullptr);
    vips_lesseq_const1(summe, &maske, 1800.0, nullptr);
    VipsImage* speicher = vips_image_copy_memory(maske);
    for (VipsImage* v : { xy, rest, mitte, quadrat, summe, maske })
        g_object_unref(v);
    QSize groesse;
    for (auto _ : state) {
        VipsImage* aus = nullptr;
        if (vips_ifthenelse(speicher, grau, bild, &aus, nullptr) == 0) {
            size_t n = 0;
            void* p = vips_image_write_to_memory(aus, &n);
            groesse = p ? QSize(aus->Xsize, aus->Ysize) : QSize();
            g_free(p);
            g_object_unref(aus);
        }
    }
    Check(state, groesse == QSize(kBreite, kHoehe), "libvips chose every pixel");
    g_object_unref(speicher);
    g_object_unref(grau);
    g_object_unref(bild);
}

} // namespace

int main(int argc, char** argv)
{
    if (VIPS_INIT(argv[0]))
        return 1;
    Foto();
    benchmark::RegisterBenchmark("rote_augen_schritt_24mp/ours", schrittOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("rote_augen_schritt_24mp/reference", schrittReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    const int nErgebnis = RunRegisteredBenchmarks(argc, argv);
    vips_shutdown();
    return nErgebnis;
}
