// The size dialog (318) on a 24-megapixel picture (6000 x 4000), each operation against libvips
// doing the same work on the same pixels, timed by the wall clock (libvips uses every core):
//
//   bildgroesse_ausgabe_24mp   the output of row "1920 * 1200 (WUXGA) für Bildschirm" (section
//        6000 x 3750 in the middle) with "Bicubic (hohe Qualität)" (interpolation 7), computed as
//        "Exportieren ..." asks for it (GetBitmapKopie), against vips_resize of the same section to
//        1920 x 1200 with the linear kernel, written into memory. Goal <= 1.0.
//   bildgroesse_drehen_24mp    the free turn of the working picture by 10 degrees (RotateBitmap's
//        picture on the background 0xF0FF0000, painted in bands on all cores as "Ausführen" turns
//        it), against vips_rotate by 10 degrees with
//        the bilinear interpolator, written into memory. Goal <= 1.5.
//
// The picture is a colour field under deterministic noise, made once per run. After the timed runs
// each side's result is checked: the output's size and a pixel of the section, the turned picture's
// size against libvips' and its uncovered corner.

// GLib names a member "signals": libvips comes before Qt defines that word.
#include <vips/vips.h>

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/image/UtilBitmap.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/BildsizeRechnung.h"
#include "imaging/DlgBBBildsize.h"
#include "imaging/ImagingIds.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

namespace {

constexpr int kBreite = 6000;
constexpr int kHoehe = 4000;

const QImage& Foto()
{
    static const QImage bild = [] {
        QImage b(kBreite, kHoehe, QImage::Format_ARGB32);
        {
            QPainter painter(&b);
            QLinearGradient verlauf(0, 0, kBreite, kHoehe);
            verlauf.setColorAt(0, QColor(30, 60, 140));
            verlauf.setColorAt(0.5, QColor(220, 180, 60));
            verlauf.setColorAt(1, QColor(40, 120, 50));
            painter.fillRect(b.rect(), verlauf);
        }
        quint32 seed = 4711;
        for (int y = 0; y < kHoehe; ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(b.scanLine(y));
            for (int x = 0; x < kBreite; ++x) {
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

/// The picture as a 4-band libvips picture over the same bytes.
VipsImage* VipsFoto()
{
    static VipsImage* bild = [] {
        const QImage& f = Foto();
        return vips_image_new_from_memory(
            f.constBits(), size_t(f.sizeInBytes()), kBreite, kHoehe, 4, VIPS_FORMAT_UCHAR);
    }();
    return bild;
}

/// Writes `bild` into memory; its size (empty when libvips failed). Unrefs `bild`.
QSize VipsRechnen(VipsImage* bild)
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

class Dialog : public CDlgBBBildsize
{
public:
    using CDlgBBBildsize::CDlgBBBildsize;
    void Starten() { OnInitDialog(); }
};

const QString& FotoDatei()
{
    static QTemporaryDir dir;
    static const QString pfad = [] {
        const QString p = dir.filePath(QStringLiteral("foto24mp.bmp"));
        Foto().convertToFormat(QImage::Format_RGB32).save(p, "BMP");
        return p;
    }();
    return pfad;
}

void ausgabeOurs(benchmark::State& state)
{
    CBildArray liste;
    auto* pBild = new CBild;
    pBild->SetText(FotoDatei(), CBild::TEXT_DATEINAME);
    pBild->SetBildSize(kBreite, kHoehe);
    liste.Add(pBild);
    Dialog dlg(&liste, ImagingDienste {});
    dlg.SetBild(pBild);
    dlg.Starten();
    auto* pListe = dlg.findChild<QComboBox*>(QStringLiteral("ctl_%1").arg(Res::IDC_BS_AUSGABE_LISTE));
    auto* pMethode = dlg.findChild<QComboBox*>(QStringLiteral("ctl_%1").arg(Res::IDC_BS_METHODE));
    pListe->setCurrentIndex(14);
    emit pListe->activated(14);
    pMethode->setCurrentIndex(7);
    QSize groesse;
    QRgb mitte = 0;
    for (auto _ : state) {
        const GdiBitmap* pAus = dlg.GetBitmapKopie();
        groesse = pAus ? pAus->image.size() : QSize();
        mitte = pAus ? pAus->image.pixel(960, 600) : 0;
    }
    Check(state, dlg.Ausschnitt() == QRect(0, 125, 6000, 3750), "the row places the section 6000 x 3750");
    Check(state, groesse == QSize(1920, 1200), "the output is 1920 x 1200");
    const QRgb quelle = Foto().pixel(3000, 2000);
    Check(state, std::abs(qRed(mitte) - qRed(quelle)) < 24 && std::abs(qGreen(mitte) - qGreen(quelle)) < 24,
        "the output shows the section");
    dlg.reject(); // frees the source's bitmap while the picture still exists
    liste.DeleteAll();
}

void ausgabeReference(benchmark::State& state)
{
    QSize groesse;
    for (auto _ : state) {
        VipsImage* teil = nullptr;
        VipsImage* aus = nullptr;
        if (vips_extract_area(VipsFoto(), &teil, 0, 125, 6000, 3750, nullptr) == 0) {
            vips_resize(teil, &aus, 1920.0 / 6000.0, "vscale", 1200.0 / 3750.0, "kernel", VIPS_KERNEL_LINEAR,
                nullptr);
            g_object_unref(teil);
        }
        groesse = VipsRechnen(aus);
    }
    Check(state, groesse == QSize(1920, 1200), "libvips gives 1920 x 1200");
}

void drehenOurs(benchmark::State& state)
{
    const QImage& foto = Foto();
    QImage eins(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter qualitaet(&eins);
    SetGraphicsQuality(qualitaet);
    const QPainter::RenderHints hints = qualitaet.renderHints();
    qualitaet.end();
    QImage gedreht;
    for (auto _ : state)
        gedreht = CBildsizeRechnung::DreheFrei(foto, -10.0, CBildsizeRechnung::kDrehHintergrund, hints);
    Check(state, gedreht.width() > kBreite && gedreht.height() > kHoehe, "the turned picture is larger");
    Check(state, gedreht.pixel(0, 0) == CBildsizeRechnung::kDrehHintergrund, "its corner is uncovered");
}

void drehenReference(benchmark::State& state)
{
    QSize groesse;
    for (auto _ : state) {
        VipsImage* aus = nullptr;
        vips_rotate(VipsFoto(), &aus, 10.0, nullptr);
        groesse = VipsRechnen(aus);
    }
    Check(state, groesse.width() > kBreite && groesse.height() > kHoehe, "libvips turns it larger");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (VIPS_INIT(argv[0]))
        return 1;
    Foto();
    FotoDatei();
    benchmark::RegisterBenchmark("bildgroesse_ausgabe_24mp/ours", ausgabeOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("bildgroesse_ausgabe_24mp/reference", ausgabeReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("bildgroesse_drehen_24mp/ours", drehenOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("bildgroesse_drehen_24mp/reference", drehenReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    const int nErgebnis = RunRegisteredBenchmarks(argc, argv);
    vips_shutdown();
    return nErgebnis;
}
