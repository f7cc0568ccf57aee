// The screen picture of the full-screen window: a JPEG of 24 megapixels (6000 x 4000) rendered
// at 1920 x 1080, fit to the screen, with the grey background, a caption box and the picture
// number (CVollbildBild::Berechne, the picture loaded afresh every time as on a page turn),
// against decoding the same file with QImageReader and drawing it with QPainter::drawImage
// into the same rectangle of a picture of the same size. Goal: at most 1.3 times the reference.
// After the timed runs both results are checked at the picture's centre.
//
// vollbild_tick_24mp: the GUI thread's part of a slide-show change when the next picture was
// decoded ahead on a worker (CVorausLader) while the current one showed: freeing the picture it
// leaves, taking over the decoded bitmap and rendering the screen picture (no transition). The
// worker's decode runs while the clock is stopped, as it runs while the current picture shows.
// Goal: at most 0.3 times the reference (the same decode plus drawImage as above).

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/JpegStapel.h"
#include "core/record/Bild.h"
#include "presentation/VollbildBild.h"
#include "presentation/VorausLader.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

const QSize kVollbildFoto(6000, 4000);
const QSize kVollbildSchirm(1920, 1080);

struct VollbildDatei
{
    QTemporaryDir dir;
    QString strPfad;
    bool ok = false;

    VollbildDatei()
    {
        strPfad = dir.filePath(u"foto.jpg"_s);
        ok = dir.isValid() && SchreibeJpegStapel({ strPfad }, [](int i) {
            return VerlaufsBild(kVollbildFoto, i, { QColor(30, 80, 160), QColor(220, 180, 90) });
        });
    }
};

VollbildDatei& Datei()
{
    static VollbildDatei datei;
    return datei;
}

ZOOM_INFO FitZoom()
{
    ZOOM_INFO zoom;
    zoom.bFenster = 1;
    return zoom;
}

bool VollbildNahe(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))
        <= 12;
}

QRgb g_vollbildReferenzMitte = 0;

void Ours(benchmark::State& state)
{
    VollbildEinstellungen e = VollbildEinstellungen::Lesen(nullptr);
    e.caption.checkFlags = 2;
    e.bBildnummer = true;
    const CVollbildBild renderer(e);
    CBild bild;
    bild.SetText(Datei().strPfad, CBild::TEXT_DATEINAME);
    bild.SetText(u"Abendlicht über dem Hafen"_s, CBild::TEXT_BESCHREIBUNG);
    bild.SetBildSize(kVollbildFoto.width(), kVollbildFoto.height());
    const ZOOM_INFO zoom = FitZoom();
    const QRect rect = CVollbildBild::BerechneBildRect(bild.GetBildSize(), kVollbildSchirm, zoom);
    QImage schirm;
    for (auto _ : state) {
        bild.FreeBitmap();
        schirm = renderer.Berechne(bild, kVollbildSchirm, rect, QPoint(0, 0), zoom, u"3 / 12"_s);
        benchmark::DoNotOptimize(schirm.constBits());
    }
    Check(state, Datei().ok && !schirm.isNull(), "no screen picture");
    const QRgb mitte = schirm.isNull() ? 0 : schirm.pixel(960, 540);
    Check(state, g_vollbildReferenzMitte == 0 || VollbildNahe(mitte, g_vollbildReferenzMitte),
        "the picture's centre differs from the reference");
}

void TickOurs(benchmark::State& state)
{
    VollbildEinstellungen e = VollbildEinstellungen::Lesen(nullptr);
    e.caption.checkFlags = 2;
    e.bBildnummer = true;
    const CVollbildBild renderer(e);
    // Two records of the same file: the one shown and the one the show changes to.
    CBild bilder[2];
    for (CBild& bild : bilder) {
        bild.SetText(Datei().strPfad, CBild::TEXT_DATEINAME);
        bild.SetText(u"Abendlicht über dem Hafen"_s, CBild::TEXT_BESCHREIBUNG);
        bild.SetBildSize(kVollbildFoto.width(), kVollbildFoto.height());
    }
    const ZOOM_INFO zoom = FitZoom();
    const QRect rect = CVollbildBild::BerechneBildRect(bilder[0].GetBildSize(), kVollbildSchirm, zoom);
    CVorausLader lader;
    bilder[0].MakeBitmap();
    int nGezeigt = 0;
    QImage schirm;
    bool bUebernommen = true;
    for (auto _ : state) {
        state.PauseTiming();
        CBild& naechstes = bilder[1 - nGezeigt];
        lader.Laden(&naechstes);
        // The decoded picture reaches this thread through its event dispatcher.
        while (!lader.IsFertig())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.ResumeTiming();
        bilder[nGezeigt].FreeBitmap();
        bUebernommen = lader.Uebernehmen(&naechstes) && bUebernommen;
        schirm = renderer.Berechne(naechstes, kVollbildSchirm, rect, QPoint(0, 0), zoom, u"3 / 12"_s);
        benchmark::DoNotOptimize(schirm.constBits());
        nGezeigt = 1 - nGezeigt;
    }
    Check(state, Datei().ok && !schirm.isNull(), "no screen picture");
    Check(state, bUebernommen, "a change decoded the picture itself");
    const QRgb mitte = schirm.isNull() ? 0 : schirm.pixel(960, 540);
    Check(state, g_vollbildReferenzMitte == 0 || VollbildNahe(mitte, g_vollbildReferenzMitte),
        "the picture's centre differs from the reference");
}

void Reference(benchmark::State& state)
{
    const QRect rect = CVollbildBild::BerechneBildRect(kVollbildFoto, kVollbildSchirm, FitZoom());
    QImage schirm;
    for (auto _ : state) {
        QImageReader leser(Datei().strPfad);
        const QImage foto = leser.read();
        schirm = QImage(kVollbildSchirm, QImage::Format_ARGB32_Premultiplied);
        schirm.fill(QColor(128, 128, 128));
        QPainter painter(&schirm);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect, foto);
        painter.end();
        benchmark::DoNotOptimize(schirm.constBits());
    }
    Check(state, Datei().ok && !schirm.isNull(), "no reference picture");
    g_vollbildReferenzMitte = schirm.isNull() ? 0 : schirm.pixel(960, 540);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("vollbild_24mp/reference", Reference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("vollbild_24mp/ours", Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("vollbild_tick_24mp/reference", Reference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("vollbild_tick_24mp/ours", TickOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return RunRegisteredBenchmarks(argc, argv);
}
