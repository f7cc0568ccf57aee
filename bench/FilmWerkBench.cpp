// Film making on twenty 12-megapixel JPEGs (4000 × 3000) into a 1024 × 576 Motion JPEG film, 5 s a
// picture at 25 per second, with transitions of id 1 (soft blend, USpeed 20) between them: the
// whole work (decoding, fitting, captions, transitions, writing) against the ffmpeg command line
// making a slide show of the same files (scaled and padded to 1024 × 576, Motion JPEG at the same
// qscale, 25 per second, 5 s each, no transitions). Goal: ours at most 1.0 times the reference.
//
// The pictures (gradients with discs and a fixed noise) are written once per run into the build
// tree's bench cache and removed with the films at the end. Both films are checked afterwards.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaths.h"
#include "presentation/FilmWerk.h"
#include "presentation/media/WriteAvi.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <atomic>
#include <vector>

namespace {

constexpr int kBilder = 20;
constexpr int kZeit = 5000;

QString FilmOrdner()
{
    static const QString ordner = [] {
        const QString o = benchpaths::cacheDir() + QStringLiteral("/filmwerk");
        QDir().mkpath(o);
        return o;
    }();
    return ordner;
}

/// The twenty JPEG files, written once per run.
const std::vector<FilmBildEintrag>& FilmBilder()
{
    static const std::vector<FilmBildEintrag> bilder = [] {
        std::vector<FilmBildEintrag> r;
        QRandomGenerator zufall(86);
        QImage rauschen(400, 300, QImage::Format_ARGB32);
        for (int y = 0; y < rauschen.height(); ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(rauschen.scanLine(y));
            for (int x = 0; x < rauschen.width(); ++x) {
                const int g = int(zufall.bounded(256));
                zeile[x] = qRgba(g, g, g, 30);
            }
        }
        for (int i = 0; i < kBilder; ++i) {
            QImage bild(4000, 3000, QImage::Format_RGB32);
            QPainter p(&bild);
            QLinearGradient verlauf(0, 0, 4000, 3000);
            verlauf.setColorAt(0, QColor::fromHsv((i * 17) % 360, 180, 220));
            verlauf.setColorAt(1, QColor::fromHsv((i * 17 + 150) % 360, 200, 90));
            p.fillRect(bild.rect(), verlauf);
            for (int k = 0; k < 8; ++k) {
                p.setBrush(QColor::fromHsv((k * 45 + i * 7) % 360, 230, 240));
                p.setPen(Qt::NoPen);
                p.drawEllipse(QPointF((k * 530 + i * 90) % 4000, 300 + k * 320), 250.0, 250.0);
            }
            for (int y = 0; y < 3000; y += 300)
                for (int x = 0; x < 4000; x += 400)
                    p.drawImage(x, y, rauschen);
            p.end();
            FilmBildEintrag e;
            e.strPfad = FilmOrdner() + QStringLiteral("/bild%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
            bild.save(e.strPfad, "JPEG", 90);
            e.groesse = bild.size();
            e.strText = QStringLiteral("Bild %1").arg(i + 1);
            r.push_back(e);
        }
        return r;
    }();
    return bilder;
}

/// Samples of the film's video stream as ffprobe counts its packets; -1 on failure.
int FilmPakete(const QString& pfad)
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

void FilmOurs(benchmark::State& state)
{
    FilmEinstellungen e;
    e.strDatei = FilmOrdner() + QStringLiteral("/ours.avi");
    e.nBreite = 1024;
    e.nHoehe = 576;
    e.nZeit = kZeit;
    e.ueberblendungen = { 1 };
    e.nUSpeed = 20;
    FilmErgebnis ergebnis;
    for (auto _ : state) {
        CWriteAvi avi;
        const auto schreiber = CFilmWerk::AviSchreiber(avi, AviOptionen { AviOptionen::MOTION_JPEG, 75 });
        std::atomic<bool> abbruch { false };
        LongOperationPump pumpe;
        ergebnis = CFilmWerk::Erstellen(pumpe, e, FilmBilder(), *schreiber, abbruch, {}, {});
    }
    if (Check(state, ergebnis.bOk, "the film failed"))
        CheckEqual(state, ergebnis.nBilder, kBilder, "pictures");
}

void FilmReference(benchmark::State& state)
{
    FilmBilder();
    const QString ziel = FilmOrdner() + QStringLiteral("/reference.avi");
    int nExit = -1;
    QString fehler;
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("ffmpeg"),
            { "-nostdin", "-v", "error", "-y", "-framerate", "1/5", "-i",
                FilmOrdner() + QStringLiteral("/bild%02d.jpg"), "-vf",
                "scale=1024:576:force_original_aspect_ratio=decrease,pad=1024:576:(ow-iw)/2:(oh-ih)/2,fps=25",
                "-c:v", "mjpeg", "-q:v", "9", "-f", "avi", ziel });
        const bool fertig = p.waitForFinished(-1);
        nExit = fertig && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        fehler = QString::fromLocal8Bit(p.readAllStandardError());
    }
    if (Check(state, nExit == 0, "ffmpeg failed: " + fehler.toStdString()))
        Check(state, FilmPakete(ziel) >= kBilder * 125 - 1, "frames");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FilmBilder();
    benchmark::RegisterBenchmark("film_diashow/ours", FilmOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(2);
    benchmark::RegisterBenchmark("film_diashow/reference", FilmReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(2);
    const int nErgebnis = RunRegisteredBenchmarks(argc, argv);
    QDir(FilmOrdner()).removeRecursively();
    return nErgebnis;
}
