// The picture window's two costly moments.
//
// bildanzeige_5zu1: one paint of the picture area (1280 x 800) showing a 24-megapixel picture
// (6000 x 4000) enlarged 5:1 and scrolled into its middle: the background and the visible part
// drawn by BildAnzeigeZoom::ZeichneSichtbarenTeil, against QPainter::drawImage of just the
// visible source rectangle into the area. Goal: at most 1.5 times the reference. Scaling the
// whole enlargement (600 megapixels) would take seconds and gigabytes. Both results are compared
// at the area's centre afterwards.
//
// bildanzeige_gif_100: stepping through the 100 frames of a 1000 x 1000 GIF with the window's
// frame reader (CFrameLeser, opened afresh), against QMovie::jumpToNextFrame over the same file.
// Goal: at most 1.2 times the reference. The last frames of both are compared.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/image/FrameLeser.h"
#include "presentation/BildAnzeigeZoom.h"
#include "tests/support/MehrfachBilder.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QMovie>
#include <QtGui/QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {

const QSize kFoto(6000, 4000);
const QSize kFlaeche(1280, 800);
constexpr int kFaktor = 5;
const QColor kHintergrund(240, 240, 240);

const QImage& Foto()
{
    static const QImage foto = [] {
        QImage bild(kFoto, QImage::Format_RGB32);
        for (int y = 0; y < bild.height(); ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
            for (int x = 0; x < bild.width(); ++x)
                zeile[x] = qRgb((x * 255) / kFoto.width(), (y * 255) / kFoto.height(), (x ^ y) & 0xff);
        }
        return bild;
    }();
    return foto;
}

/// The enlargement scrolled so that the picture's centre lies in the area's centre.
QRect Ziel()
{
    const QSize gross = kFoto * kFaktor;
    return QRect(
        QPoint(kFlaeche.width() / 2 - gross.width() / 2, kFlaeche.height() / 2 - gross.height() / 2), gross);
}

QRgb g_referenzMitte = 0;

bool nahe(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) <= 6;
}

void ZoomOurs(benchmark::State& state)
{
    const QImage& foto = Foto();
    QImage flaeche(kFlaeche, QImage::Format_ARGB32_Premultiplied);
    const QRect ziel = Ziel();
    for (auto _ : state) {
        QPainter painter(&flaeche);
        painter.fillRect(flaeche.rect(), kHintergrund);
        BildAnzeigeZoom::ZeichneSichtbarenTeil(painter, foto, ziel, flaeche.rect());
        painter.end();
        benchmark::DoNotOptimize(flaeche.constBits());
    }
    const QRgb mitte = flaeche.pixel(kFlaeche.width() / 2 + 2, kFlaeche.height() / 2 + 2);
    Check(state, g_referenzMitte == 0 || nahe(mitte, g_referenzMitte),
        "the area's centre differs from the reference");
}

void ZoomReference(benchmark::State& state)
{
    const QImage& foto = Foto();
    QImage flaeche(kFlaeche, QImage::Format_ARGB32_Premultiplied);
    // The source pixels under the area, by hand.
    const QRect ziel = Ziel();
    const QRectF quelle(double(-ziel.left()) / kFaktor, double(-ziel.top()) / kFaktor,
        double(kFlaeche.width()) / kFaktor, double(kFlaeche.height()) / kFaktor);
    for (auto _ : state) {
        QPainter painter(&flaeche);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(flaeche.rect(), kHintergrund);
        painter.drawImage(QRectF(flaeche.rect()), foto, quelle);
        painter.end();
        benchmark::DoNotOptimize(flaeche.constBits());
    }
    g_referenzMitte = flaeche.pixel(kFlaeche.width() / 2 + 2, kFlaeche.height() / 2 + 2);
}

// ---- the frames of a GIF ----

constexpr int kFrames = 100;

struct GifDatei
{
    QTemporaryDir dir;
    QString strPfad;
    bool ok = false;

    GifDatei()
    {
        strPfad = dir.filePath(u"anim.gif"_s);
        QList<QColor> palette;
        for (int i = 0; i < 64; ++i)
            palette.append(QColor::fromHsv(i * 360 / 64, 200, 100 + i * 2));
        ok = dir.isValid()
            && mehrfach::SchreibeGif(
                strPfad, QSize(1000, 1000), kFrames, palette,
                [](int f, int x, int y) { return ((x + 7 * f) / 8 + y / 8) % 64; }, 5, 0);
    }
};

GifDatei& Gif()
{
    static GifDatei datei;
    return datei;
}

QRgb g_referenzLetztes = 0;

void FramesOurs(benchmark::State& state)
{
    QImage letztes;
    int nGelesen = 0;
    for (auto _ : state) {
        CFrameLeser leser;
        leser.Oeffnen(Gif().strPfad, true);
        nGelesen = 0;
        for (int i = 0; i < leser.Anzahl(); ++i) {
            letztes = leser.Frame(i);
            nGelesen += !letztes.isNull();
        }
        benchmark::DoNotOptimize(letztes.constBits());
    }
    if (Planted("count"))
        --nGelesen;
    CheckEqual(state, nGelesen, kFrames, "frames read");
    Check(state,
        !letztes.isNull() && (g_referenzLetztes == 0 || letztes.pixel(500, 500) == g_referenzLetztes),
        "the last frame differs from the reference");
}

void FramesReference(benchmark::State& state)
{
    QImage letztes;
    for (auto _ : state) {
        QMovie film(Gif().strPfad);
        film.setCacheMode(QMovie::CacheNone);
        // The file loops for ever: QMovie would start again after the last frame.
        int n = 0;
        while (n < kFrames && film.jumpToNextFrame()) {
            letztes = film.currentImage();
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    Check(state, Gif().ok && !letztes.isNull(), "no reference frames");
    g_referenzLetztes = letztes.isNull() ? 0 : letztes.pixel(500, 500);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("bildanzeige_5zu1/reference", ZoomReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("bildanzeige_5zu1/ours", ZoomOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("bildanzeige_gif_100/reference", FramesReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("bildanzeige_gif_100/ours", FramesOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return RunRegisteredBenchmarks(argc, argv);
}
