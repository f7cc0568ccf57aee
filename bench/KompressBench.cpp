// What the compression dialog (198) does on each "Ausführen", on a 24-megapixel picture (6000 x 4000).
// Goals: JPEG at most 1.1 times Qt's writer and reader, TIFF LZW at most 1.2 times tiffcp.
//
// jpeg75 ours:      CUtilSpeichern::SaveImageToStream into a QBuffer as JPEG at quality 75, then
//                   CUtilBitmap::LoadBitmapData of those bytes (the copy the dialog shows).
// jpeg75 reference: QImageWriter into a QBuffer at quality 75, then QImageReader from it.
// tiff_lzw ours:    SaveImageToStream into a QBuffer as TIFF, 24 bits, LZW.
// tiff_lzw reference: tiffcp -c lzw of the same picture stored uncompressed (a process of its own,
//                   so both sides are timed by the wall clock).
//
// After the timed runs the results are checked: the JPEG decodes to the picture's size, and each
// side's TIFF (ours and tiffcp's) is compressed and decodes to the very pixels of the picture.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/image/UtilBitmap.h"
#include "core/image/UtilSpeichern.h"
#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <string>

namespace {

constexpr int kBreite = 6000;
constexpr int kHoehe = 4000;

/// A gradient with a deterministic texture, so the encoders meet detail like a photo's.
const QImage& bild()
{
    static const QImage b = [] {
        QImage bild(kBreite, kHoehe, QImage::Format_RGB32);
        {
            QPainter painter(&bild);
            QLinearGradient verlauf(0, 0, kBreite, kHoehe);
            verlauf.setColorAt(0, QColor(30, 60, 140));
            verlauf.setColorAt(0.5, QColor(220, 180, 60));
            verlauf.setColorAt(1, QColor(40, 120, 50));
            painter.fillRect(bild.rect(), verlauf);
        }
        quint32 seed = 12345;
        for (int y = 0; y < kHoehe; ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
            for (int x = 0; x < kBreite; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int rauschen = int(seed >> 29) - 4;
                const QRgb p = zeile[x];
                zeile[x] = qRgb(qBound(0, qRed(p) + rauschen, 255), qBound(0, qGreen(p) + rauschen, 255),
                    qBound(0, qBlue(p) + rauschen, 255));
            }
        }
        return bild;
    }();
    return b;
}

QTemporaryDir& ordner()
{
    static QTemporaryDir dir;
    return dir;
}

QByteArray kodieren(QStringView endung, const CUtilSpeichern::SaveParameter& parameter)
{
    GdiBitmap bitmap;
    bitmap.image = bild();
    QBuffer puffer;
    puffer.open(QIODevice::ReadWrite);
    CUtilSpeichern::Status status = CUtilSpeichern::Status::GenericError;
    if (!CUtilSpeichern::SaveImageToStream(endung, puffer, bitmap, QString(), &status, &parameter))
        return {};
    return puffer.data();
}

void jpegOurs(benchmark::State& state)
{
    CUtilSpeichern::SaveParameter parameter;
    parameter.quality = 75;
    QSize groesse;
    for (auto _ : state) {
        const QByteArray bytes = kodieren(u".jpg", parameter);
        const QImage kopie = CUtilBitmap::LoadBitmapData(bytes);
        groesse = kopie.size();
        benchmark::DoNotOptimize(kopie.constBits());
    }
    if (Planted("count"))
        groesse.rheight() -= 1;
    Check(state, groesse == QSize(kBreite, kHoehe), "the copy decodes to the picture's size");
}

void jpegReference(benchmark::State& state)
{
    QSize groesse;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        QImageWriter schreiber(&puffer, "jpeg");
        schreiber.setQuality(75);
        schreiber.write(bild());
        puffer.close();
        QBuffer lesen(&bytes);
        lesen.open(QIODevice::ReadOnly);
        QImageReader leser(&lesen, "jpeg");
        const QImage kopie = leser.read();
        groesse = kopie.size();
        benchmark::DoNotOptimize(kopie.constBits());
    }
    if (Planted("count"))
        groesse.rheight() -= 1;
    Check(state, groesse == QSize(kBreite, kHoehe), "the reference decodes the picture");
}

// The TIFF `bytes` are compressed and decode to the very pixels of the picture. KORVINAX_BENCH_PLANT=count
// changes one decoded pixel, to show that the check bites.
void pruefeTiff(benchmark::State& state, const QByteArray& bytes, const char* wer)
{
    QImage zurueck = CUtilBitmap::LoadBitmapData(bytes).convertToFormat(QImage::Format_RGB32);
    if (Planted("count") && !zurueck.isNull())
        zurueck.setPixel(kBreite / 2, kHoehe / 2, ~zurueck.pixel(kBreite / 2, kHoehe / 2));
    if (!Check(state, !bytes.isEmpty() && zurueck == bild(),
            std::string(wer) + ": the TIFF decodes to the picture's pixels"))
        return;
    Check(
        state, bytes.size() < qsizetype(kBreite) * kHoehe * 3, std::string(wer) + ": the TIFF is compressed");
}

void tiffOurs(benchmark::State& state)
{
    CUtilSpeichern::SaveParameter parameter;
    parameter.compression = 2; // LZW
    parameter.colorDepth = 24;
    QByteArray bytes;
    for (auto _ : state) {
        bytes = kodieren(u".tif", parameter);
        benchmark::DoNotOptimize(bytes.constData());
    }
    pruefeTiff(state, bytes, "ours");
}

void tiffReference(benchmark::State& state)
{
    // The same picture uncompressed, as tiffcp's input.
    const QString strEin = ordner().filePath(QStringLiteral("ein.tif"));
    const QString strAus = ordner().filePath(QStringLiteral("aus.tif"));
    {
        CUtilSpeichern::SaveParameter parameter;
        parameter.compression = 6; // none
        parameter.colorDepth = 24;
        QFile f(strEin);
        if (!f.open(QIODevice::WriteOnly) || f.write(kodieren(u".tif", parameter)) <= 0) {
            state.SkipWithError("the uncompressed input cannot be written");
            return;
        }
    }
    bool ok = true;
    for (auto _ : state) {
        QProcess tiffcp;
        tiffcp.start(
            QStringLiteral("tiffcp"), { QStringLiteral("-c"), QStringLiteral("lzw"), strEin, strAus });
        ok = ok && tiffcp.waitForFinished(120000) && tiffcp.exitCode() == 0;
    }
    if (!Check(state, ok, "tiffcp (package libtiff-tools) ran"))
        return;
    QFile aus(strAus);
    pruefeTiff(state, aus.open(QIODevice::ReadOnly) ? aus.readAll() : QByteArray(), "tiffcp");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bild();
    benchmark::RegisterBenchmark("kompress_jpeg75_24mp/ours", jpegOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("kompress_jpeg75_24mp/reference", jpegReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("kompress_tiff_lzw_24mp/ours", tiffOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("kompress_tiff_lzw_24mp/reference", tiffReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return RunRegisteredBenchmarks(argc, argv);
}
