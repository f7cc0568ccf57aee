// The film writer on 250 pictures of 1024 × 576 (ten seconds at 25 per second, each picture its
// own frame) against the ffmpeg command line encoding the same frames from a raw BGR file into
// an AVI, timed as a whole process: Motion JPEG at the same qscale (quality 75 → -q:v 9), and
// uncompressed rows (-c:v rawvideo). Goal: ours at most 1.2 times the reference.
//
// The pictures (soft gradients with moving discs and a fixed noise, so the encoder has real work)
// are painted once per run; the raw file for the reference is written beside them into the build
// tree's bench cache and removed with the films at the end. After the timed runs both films are
// checked for their frames.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaths.h"
#include "presentation/media/WriteAvi.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kBilder = 250;
constexpr int kBreite = 1024;
constexpr int kHoehe = 576;
constexpr int kQualitaet = 75;
constexpr int kQScale = 9; // what quality 75 gives

const std::vector<QImage>& Bilder()
{
    static const std::vector<QImage> bilder = [] {
        std::vector<QImage> r;
        QRandomGenerator zufall(84);
        QImage rauschen(kBreite, kHoehe, QImage::Format_ARGB32);
        for (int y = 0; y < kHoehe; ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(rauschen.scanLine(y));
            for (int x = 0; x < kBreite; ++x) {
                const int g = int(zufall.bounded(256));
                zeile[x] = qRgba(g, g, g, 24);
            }
        }
        for (int i = 0; i < kBilder; ++i) {
            QImage bild(kBreite, kHoehe, QImage::Format_RGB32);
            QPainter p(&bild);
            QLinearGradient verlauf(0, 0, kBreite, kHoehe);
            verlauf.setColorAt(0, QColor::fromHsv((i * 3) % 360, 180, 220));
            verlauf.setColorAt(1, QColor::fromHsv((i * 3 + 150) % 360, 200, 90));
            p.fillRect(bild.rect(), verlauf);
            p.setRenderHint(QPainter::Antialiasing);
            for (int k = 0; k < 6; ++k) {
                p.setBrush(QColor::fromHsv((k * 60 + i) % 360, 230, 240));
                p.setPen(Qt::NoPen);
                p.drawEllipse(QPointF((k * 170 + i * 4) % kBreite, 100 + k * 70), 60.0, 60.0);
            }
            p.drawImage(0, 0, rauschen);
            p.end();
            r.push_back(bild);
        }
        return r;
    }();
    return bilder;
}

QString Ordner()
{
    static const QString ordner = [] {
        const QString o = benchpaths::cacheDir() + QStringLiteral("/film");
        QDir().mkpath(o);
        return o;
    }();
    return ordner;
}

/// The frames as one raw BGR file for the reference, written once per run.
QString RohDatei()
{
    static const QString pfad = [] {
        const QString datei = Ordner() + QStringLiteral("/bilder.bgr");
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        for (const QImage& bild : Bilder()) {
            const QImage bgr = bild.convertToFormat(QImage::Format_BGR888);
            for (int y = 0; y < kHoehe; ++y)
                if (f.write(reinterpret_cast<const char*>(bgr.constScanLine(y)), 3 * kBreite) != 3 * kBreite)
                    return QString();
        }
        return datei;
    }();
    return pfad;
}

/// Frames of the film's video stream as ffprobe counts them by decoding; -1 on failure.
int Frames(const QString& pfad)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
        { "-v", "error", "-count_packets", "-select_streams", "v:0", "-show_entries",
            "stream=nb_read_packets", "-of", "csv=p=0", pfad });
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    bool ok = false;
    const int n = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toInt(&ok);
    return ok ? n : -1;
}

void Ours(benchmark::State& state, int nKomprimierer)
{
    const std::vector<QImage>& bilder = Bilder();
    const QString ziel = Ordner() + QStringLiteral("/ours.avi");
    bool bOk = true;
    for (auto _ : state) {
        CWriteAvi avi;
        avi.Init(nullptr, 25, true);
        avi.SetOptionen(AviOptionen { nKomprimierer, kQualitaet });
        bOk = avi.CreateFilm(ziel, bilder[0], 40, false);
        for (int i = 1; bOk && i < kBilder; ++i)
            bOk = avi.AddBild(bilder[size_t(i)], 40, i == kBilder - 1);
        avi.Close();
    }
    if (!Check(state, bOk, "the writer failed"))
        return;
    // 250 pictures of one sample each and the last one's closing sample.
    CheckEqual(state, Frames(ziel) - (Planted("count") ? 1 : 0), kBilder + 1, "frames");
}

void Reference(benchmark::State& state, const QStringList& codec)
{
    const QString roh = RohDatei();
    if (!Check(state, !roh.isEmpty(), "no raw frames"))
        return;
    const QString ziel = Ordner() + QStringLiteral("/reference.avi");
    int nExit = -1;
    QString fehler;
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("ffmpeg"),
            QStringList { "-nostdin", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgr24", "-s",
                QStringLiteral("%1x%2").arg(kBreite).arg(kHoehe), "-r", "25", "-i", roh }
                + codec + QStringList { "-f", "avi", ziel });
        const bool fertig = p.waitForFinished(-1);
        nExit = fertig && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        fehler = QString::fromLocal8Bit(p.readAllStandardError());
    }
    if (Check(state, nExit == 0, "ffmpeg failed: " + fehler.toStdString()))
        CheckEqual(state, Frames(ziel), kBilder, "frames");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bilder();
    RohDatei();
    benchmark::RegisterBenchmark("avi_mjpeg/ours", Ours, int(AviOptionen::MOTION_JPEG))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        "avi_mjpeg/reference", Reference, QStringList { "-c:v", "mjpeg", "-q:v", QString::number(kQScale) })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("avi_raw/ours", Ours, int(AviOptionen::VOLLBILDER))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("avi_raw/reference", Reference, QStringList { "-c:v", "rawvideo" })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    const int nErgebnis = RunRegisteredBenchmarks(argc, argv);
    // Over a gigabyte of frames and films: not kept between runs.
    QDir(Ordner()).removeRecursively();
    return nErgebnis;
}
