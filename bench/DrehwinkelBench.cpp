// The angle window of the size dialog on a 24-megapixel picture (6000 x 4000), timed by the wall
// clock against libvips doing the same work on the same pixels (libvips uses every core):
//
//   drehwinkel_setbild_24mp   SetBild of the picture: the display bitmap fitted into the picture
//        control, the small copy fitted into a preview and its four turns (0, 180, 90 and -90
//        degrees after the reset) on nearly opaque red, against vips_thumbnail_image of the picture
//        to the same two sizes and vips_rotate of the small one by the same four angles, each
//        written into memory. Goal <= 1.3.
//
// The picture is a colour field under deterministic noise, made once per run. After the timed runs
// each side's result is checked: the display and preview sizes, and the turned previews' sizes.

// GLib names a member "signals": libvips comes before Qt defines that word.
#include <vips/vips.h>

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/record/Bild.h"
#include "imaging/DlgDrehwinkel.h"

#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

namespace {

constexpr int kDwBreite = 6000;
constexpr int kDwHoehe = 4000;

const QImage& DwFoto()
{
    static const QImage bild = [] {
        QImage b(kDwBreite, kDwHoehe, QImage::Format_ARGB32);
        {
            QPainter painter(&b);
            QLinearGradient verlauf(0, 0, kDwBreite, kDwHoehe);
            verlauf.setColorAt(0, QColor(30, 60, 140));
            verlauf.setColorAt(0.5, QColor(220, 180, 60));
            verlauf.setColorAt(1, QColor(40, 120, 50));
            painter.fillRect(b.rect(), verlauf);
        }
        quint32 seed = 4711;
        for (int y = 0; y < kDwHoehe; ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(b.scanLine(y));
            for (int x = 0; x < kDwBreite; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int rauschen = int(seed >> 27) - 16;
                const QRgb p = zeile[x];
                zeile[x] = qRgb(qBound(0, qRed(p) + rauschen, 255), qBound(0, qGreen(p) + rauschen, 255),
                    qBound(0, qBlue(p) + rauschen, 255));
            }
        }
        return b;
    }();
    return bild;
}

VipsImage* DwVipsFoto()
{
    static VipsImage* bild = [] {
        const QImage& f = DwFoto();
        return vips_image_new_from_memory(
            f.constBits(), size_t(f.sizeInBytes()), kDwBreite, kDwHoehe, 4, VIPS_FORMAT_UCHAR);
    }();
    return bild;
}

/// Writes `bild` into memory; its size (empty when libvips failed). Unrefs `bild`.
QSize DwVipsRechnen(VipsImage* bild)
{
    if (!bild)
        return {};
    size_t n = 0;
    void* p = vips_image_write_to_memory(bild, &n);
    const QSize groesse = p ? QSize(bild->Xsize, bild->Ysize) : QSize();
    g_free(p);
    g_object_unref(bild);
    return groesse;
}

// The sizes the window gives at its opening size, read by the first run of ours.
QSize g_anzeige;
int g_nMiniatur = 0;

void setBildOurs(benchmark::State& state)
{
    QWidget eltern;
    CDlgDrehwinkel dlg;
    dlg.ShowModeless(&eltern);
    CBild bild;
    bild.SetBildSize(kDwBreite, kDwHoehe);
    for (auto _ : state)
        dlg.SetBild(&bild, DwFoto());
    g_anzeige = dlg.Anzeige().size();
    g_nMiniatur = dlg.MiniaturGroesse();
    Check(state, !g_anzeige.isEmpty() && g_anzeige.width() * kDwHoehe / kDwBreite <= g_anzeige.height() + 1,
        "the picture is shown at its aspect");
    Check(state, g_nMiniatur > 0 && dlg.Miniatur(0).width() == g_nMiniatur,
        "the first preview fills its width");
    Check(state, dlg.Miniatur(2).height() >= g_nMiniatur, "the preview turned by 90 degrees stands upright");
    dlg.DestroyWindow();
}

void setBildReference(benchmark::State& state)
{
    const QSize anzeige = g_anzeige.isEmpty() ? QSize(630, 420) : g_anzeige;
    const int s = g_nMiniatur > 0 ? g_nMiniatur : 104;
    QSize gross, klein;
    QSize gedreht[4];
    for (auto _ : state) {
        VipsImage* a = nullptr;
        vips_thumbnail_image(DwVipsFoto(), &a, anzeige.width(), "height", anzeige.height(), nullptr);
        gross = DwVipsRechnen(a);
        VipsImage* b = nullptr;
        if (vips_thumbnail_image(DwVipsFoto(), &b, s, "height", s, nullptr) != 0)
            continue;
        const double winkel[4] = { 0.0, 180.0, 90.0, -90.0 };
        for (int i = 0; i < 4; ++i) {
            VipsImage* c = nullptr;
            vips_rotate(b, &c, winkel[i], nullptr);
            gedreht[i] = DwVipsRechnen(c);
        }
        klein = QSize(b->Xsize, b->Ysize);
        g_object_unref(b);
    }
    Check(state, gross.width() == anzeige.width() || gross.height() == anzeige.height(),
        "libvips fits the display size");
    Check(state, klein.width() == s, "libvips fits the preview size");
    Check(state, gedreht[2].height() == s, "libvips turns the preview upright");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (VIPS_INIT(argv[0]))
        return 1;
    DwFoto();
    benchmark::RegisterBenchmark("drehwinkel_setbild_24mp/ours", setBildOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("drehwinkel_setbild_24mp/reference", setBildReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    const int nErgebnis = RunRegisteredBenchmarks(argc, argv);
    vips_shutdown();
    return nErgebnis;
}
