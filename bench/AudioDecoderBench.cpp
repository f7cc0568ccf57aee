// Decoding a ten-minute MP3 (128 kbit/s, 44100 Hz stereo) to 16-bit PCM: the sound thread's
// decoder read to the end in 64 KiB calls, against the ffmpeg command line decoding the same file
// into its null muxer (`ffmpeg -i x.mp3 -f null -`, which converts to 16-bit PCM as well), timed
// as a whole process. Goal: ours at most 1.2 times the reference.
//
// The MP3 (a chord over pink noise, so the encoder has real work to describe) is made by the
// ffmpeg command line at the first run and kept in the build tree's bench cache. After the timed
// runs ours checks the PCM's length against the ten minutes, the reference its exit status.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaths.h"
#include "presentation/media/AudioDecoder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSekunden = 600;
constexpr int kRate = 44100;

QString MachFfmpeg(const QStringList& args, int* pExit)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList { "-nostdin", "-v", "error" } + args);
    const bool fertig = p.waitForFinished(-1);
    *pExit = fertig && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardError());
}

/// The ten-minute MP3, made at the first run; empty when ffmpeg could not make it.
QString ZehnMinuten()
{
    static const QString pfad = [] {
        const QString ordner = benchpaths::cacheDir() + QStringLiteral("/audio");
        const QString datei = ordner + QStringLiteral("/zehn-minuten.mp3");
        if (QFile::exists(datei))
            return datei;
        QDir().mkpath(ordner);
        const QString neu = datei + QStringLiteral(".neu.mp3");
        int nExit = -1;
        const QString fehler = MachFfmpeg(
            { "-y", "-f", "lavfi", "-i",
                QStringLiteral("anoisesrc=duration=%1:color=pink:amplitude=0.2:seed=7").arg(kSekunden), "-f",
                "lavfi", "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(kSekunden), "-f", "lavfi",
                "-i", QStringLiteral("sine=frequency=554:duration=%1").arg(kSekunden), "-filter_complex",
                "[0][1][2]amix=inputs=3", "-ac", "2", "-ar", QString::number(kRate), "-c:a", "libmp3lame",
                "-b:a", "128k", neu },
            &nExit);
        if (nExit != 0 || !QFile::rename(neu, datei)) {
            std::fprintf(stderr, "ffmpeg made no MP3: %s\n", qPrintable(fehler));
            QFile::remove(neu);
            return QString();
        }
        return datei;
    }();
    return pfad;
}

void Ours(benchmark::State& state)
{
    const QString datei = ZehnMinuten();
    if (!Check(state, !datei.isEmpty(), "no MP3 to decode"))
        return;
    std::vector<char> puffer(64 * 1024);
    qint64 nBytes = 0;
    for (auto _ : state) {
        AudioDecoder dec;
        QString fehler;
        if (!Check(state, dec.oeffnen(datei, AudioDecoder::Ausgabe(), &fehler), fehler.toStdString()))
            break;
        nBytes = 0;
        for (;;) {
            const qint64 n = dec.lesen(puffer.data(), static_cast<qint64>(puffer.size()));
            if (n <= 0)
                break;
            nBytes += n;
        }
        benchmark::DoNotOptimize(puffer.data());
    }
    if (Planted("count"))
        nBytes -= 4;
    // The encoder's delay and padding are cut off again; what is left is the source's length.
    CheckEqual(state, nBytes, qint64 { kSekunden } * kRate * 4, "bytes of PCM");
}

void Reference(benchmark::State& state)
{
    const QString datei = ZehnMinuten();
    if (!Check(state, !datei.isEmpty(), "no MP3 to decode"))
        return;
    int nExit = -1;
    QString fehler;
    for (auto _ : state)
        fehler = MachFfmpeg({ "-i", datei, "-f", "null", "-" }, &nExit);
    Check(state, nExit == 0, "ffmpeg failed: " + fehler.toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("mp3_10min/ours", Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("mp3_10min/reference", Reference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return RunRegisteredBenchmarks(argc, argv);
}
