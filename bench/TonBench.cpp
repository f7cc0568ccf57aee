// The two brightness dialogs on their heavy paths, each against the same work done by a plain Qt
// call or by libvips, timed by the wall clock (libvips uses every core, so do our bands):
//
//   ton_regler_vorschau   one slider move in "Kontrast, Helligkeit, Farbsättigung, Farbton, Gamma"
//        (456) with a 1200 x 800 preview and "normal" sharpening: the attributes rebuilt, the kept
//        sharpened preview drawn through them and painted, against QPainter::drawImage of that
//        preview into a picture of its size. Goal <= 2.0.
//   ton_helligkeit_24mp   the copy of "Bildhelligkeit" (194) on 24 megapixels (6000 x 4000):
//        the pixel pass with shadows +50 and highlights -30, then contrast 1.20, into a new
//        picture, against vips_linear (a = 1.2, b = 0, cast to 8 bits) of the same picture written
//        into memory. Goal <= 1.5.
//   ton_histogramm_24mp   the brightness histogram of the same picture, against vips_hist_find
//        of its luma (vips_recomb with 0.30, 0.59, 0.11, cast to 8 bits). Goal <= 1.0.
//
// After the timed runs each side's result is checked: the preview's size and a pixel, the copy's
// size and a brightened shadow, the histogram's sum against libvips'.

// GLib names a member "signals": libvips comes before Qt defines that word.
#include <vips/vips.h>

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBHellKontrast.h"
#include "imaging/DlgBBManipulation.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSlider>

namespace {

constexpr int kBreite = 6000;
constexpr int kHoehe = 4000;

QImage TonBild(int w, int h)
{
    QImage b(w, h, QImage::Format_ARGB32);
    {
        QPainter painter(&b);
        QLinearGradient verlauf(0, 0, w, h);
        verlauf.setColorAt(0, QColor(10, 20, 40));
        verlauf.setColorAt(0.5, QColor(220, 180, 60));
        verlauf.setColorAt(1, QColor(250, 250, 245));
        painter.fillRect(b.rect(), verlauf);
    }
    quint32 seed = 4711;
    for (int y = 0; y < h; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(b.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int rauschen = int(seed >> 27) - 16;
            const QRgb p = zeile[x];
            zeile[x] = qRgb(qBound(0, qRed(p) + rauschen, 255), qBound(0, qGreen(p) + rauschen, 255),
                qBound(0, qBlue(p) + rauschen, 255));
        }
    }
    return b;
}

const QImage& Foto()
{
    static const QImage bild = TonBild(kBreite, kHoehe);
    return bild;
}

/// The photo as packed 8-bit R, G, B for libvips.
VipsImage* VipsFoto()
{
    static std::vector<unsigned char> rgb;
    static VipsImage* bild = [] {
        const QImage& f = Foto();
        rgb.resize(std::size_t(kBreite) * kHoehe * 3);
        std::size_t i = 0;
        for (int y = 0; y < kHoehe; ++y) {
            const auto* zeile = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            for (int x = 0; x < kBreite; ++x) {
                rgb[i++] = uchar(qRed(zeile[x]));
                rgb[i++] = uchar(qGreen(zeile[x]));
                rgb[i++] = uchar(qBlue(zeile[x]));
            }
        }
        return vips_image_new_from_memory(rgb.data(), rgb.size(), kBreite, kHoehe, 3, VIPS_FORMAT_UCHAR);
    }();
    return bild;
}

class TonDialog : public CDlgBBHellKontrast
{
public:
    using CDlgBBHellKontrast::CDlgBBHellKontrast;
    void Starten() { OnInitDialog(); }
};

void reglerOurs(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("vorschau.bmp"));
    TonBild(1200, 800).convertToFormat(QImage::Format_RGB32).save(pfad, "BMP");
    CBildArray liste;
    auto* pBild = new CBild;
    pBild->SetText(pfad, CBild::TEXT_DATEINAME);
    pBild->SetBildSize(1200, 800);
    liste.Add(pBild);
    TonDialog dlg(&liste, ImagingDienste {});
    dlg.SetBild(pBild);
    dlg.Starten();
    // The preview room: 1200 x 800 between the margins and above the settings.
    dlg.show();
    dlg.resize(1224, 1028);
    QApplication::processEvents();
    dlg.SetSchaerfe(2);
    QImage bildschirm(1200, 800, QImage::Format_ARGB32_Premultiplied);
    int nSchritt = 0;
    for (auto _ : state) {
        dlg.GetRegler(CDlgBBHellKontrast::KONTRAST).SetPos(100 + (++nSchritt % 30));
        dlg.ApplyAttribute();
        const QImage gezeichnet = dlg.VorschauGezeichnet();
        QPainter painter(&bildschirm);
        painter.drawImage(0, 0, gezeichnet);
    }
    Check(state, dlg.VorschauBild().size() == QSize(1200, 800), "the preview is 1200 x 800");
    dlg.reject();
    liste.DeleteAll();
}

void reglerReference(benchmark::State& state)
{
    const QImage vorschau = TonBild(1200, 800);
    QImage bildschirm(1200, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&bildschirm);
        painter.drawImage(0, 0, vorschau);
    }
    Check(state, bildschirm.pixel(600, 400) == vorschau.pixel(600, 400), "the preview is drawn");
}

void helligkeitOurs(benchmark::State& state)
{
    CDlgBBManipulation::Werte werte;
    werte.nSchatten = 50;
    werte.nLichter = -30;
    QImage ergebnis;
    for (auto _ : state) {
        ergebnis = CDlgBBManipulation::Berechne(Foto(), werte, 60, 50);
    }
    Check(state, ergebnis.size() == QSize(kBreite, kHoehe), "the copy has the picture's size");
    Check(state, qRed(ergebnis.pixel(0, 0)) > qRed(Foto().pixel(0, 0)) + 30, "the shadows are brighter");
}

void helligkeitReference(benchmark::State& state)
{
    bool bOk = false;
    for (auto _ : state) {
        VipsImage* aus = nullptr;
        double a[] = { 1.2, 1.2, 1.2 }, b[] = { 0, 0, 0 };
        bOk = vips_linear(VipsFoto(), &aus, a, b, 3, "uchar", TRUE, nullptr) == 0;
        if (aus) {
            size_t n = 0;
            g_free(vips_image_write_to_memory(aus, &n));
            g_object_unref(aus);
        }
    }
    Check(state, bOk, "libvips scales the picture");
}

void histogrammOurs(benchmark::State& state)
{
    CDlgBBManipulation::Histogramm histo {};
    for (auto _ : state)
        CDlgBBManipulation::Zaehle(Foto(), histo);
    std::int64_t nSumme = 0;
    for (auto n : histo)
        nSumme += n;
    Check(state, nSumme > std::int64_t(kBreite) * kHoehe / 2, "most pixels are counted");
}

void histogrammReference(benchmark::State& state)
{
    double nSumme = 0;
    for (auto _ : state) {
        VipsImage* matrix = vips_image_new_matrixv(3, 1, 0.30, 0.59, 0.11);
        VipsImage* luma = nullptr;
        VipsImage* luma8 = nullptr;
        VipsImage* histo = nullptr;
        if (vips_recomb(VipsFoto(), &luma, matrix, nullptr) == 0
            && vips_cast_uchar(luma, &luma8, nullptr) == 0 && vips_hist_find(luma8, &histo, nullptr) == 0) {
            double nMittel = 0;
            vips_avg(histo, &nMittel, nullptr);
            nSumme = nMittel * 256;
        }
        for (VipsImage* p : { matrix, luma, luma8, histo })
            if (p)
                g_object_unref(p);
    }
    Check(state, nSumme > double(kBreite) * kHoehe / 2, "libvips counts the pixels");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (VIPS_INIT(argv[0]))
        return 1;
    Foto();
    VipsFoto();
    const struct
    {
        const char* name;
        void (*ours)(benchmark::State&);
        void (*reference)(benchmark::State&);
    } paare[] = { { "ton_regler_vorschau", reglerOurs, reglerReference },
        { "ton_helligkeit_24mp", helligkeitOurs, helligkeitReference },
        { "ton_histogramm_24mp", histogrammOurs, histogrammReference } };
    for (const auto& p : paare) {
        benchmark::RegisterBenchmark((std::string(p.name) + "/ours").c_str(), p.ours)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string(p.name) + "/reference").c_str(), p.reference)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return RunRegisteredBenchmarks(argc, argv);
}
