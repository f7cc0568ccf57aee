// A ten-minute WAV file (44100 Hz, 16-bit stereo) into an MP3 at constant 128 kbit/s: CKonvertMP3
// against the lame command line on the same file (`lame -b 128 --cbr`), timed as a whole process.
// Goal: ours at most 1.1 times the reference.
//
// The WAV file (a chord over pink noise, so the encoder has real work to describe) is made by the
// ffmpeg command line at the first run and kept in the build tree's bench cache. After the timed
// runs ours checks its result code and that the MP3 has the size of ten minutes at 128 kbit/s, the
// reference its exit status.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaths.h"
#include "presentation/media/KonvertMP3.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

constexpr int kSekunden = 600;
constexpr int kRate = 44100;

int Programm(const QString& strProgramm, const QStringList& args, QString* pFehler)
{
    QProcess p;
    p.start(strProgramm, args);
    const bool fertig = p.waitForFinished(-1);
    if (pFehler)
        *pFehler = QString::fromLocal8Bit(p.readAllStandardError());
    return fertig && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

/// The ten-minute WAV file, made at the first run; empty when ffmpeg could not make it.
QString ZehnMinuten()
{
    static const QString pfad = [] {
        const QString ordner = benchpaths::cacheDir() + QStringLiteral("/audio");
        const QString datei = ordner + QStringLiteral("/zehn-minuten.wav");
        if (QFile::exists(datei))
            return datei;
        QDir().mkpath(ordner);
        const QString neu = datei + QStringLiteral(".neu.wav");
        QString fehler;
        const int nExit = Programm(QStringLiteral("ffmpeg"),
            { "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                QStringLiteral("anoisesrc=duration=%1:color=pink:amplitude=0.2:seed=7").arg(kSekunden), "-f",
                "lavfi", "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(kSekunden), "-f", "lavfi",
                "-i", QStringLiteral("sine=frequency=554:duration=%1").arg(kSekunden), "-filter_complex",
                "[0][1][2]amix=inputs=3", "-ac", "2", "-ar", QString::number(kRate), "-c:a", "pcm_s16le",
                neu },
            &fehler);
        if (nExit != 0 || !QFile::rename(neu, datei)) {
            std::fprintf(stderr, "ffmpeg made no WAV file: %s\n", qPrintable(fehler));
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
    if (!Check(state, !datei.isEmpty(), "no WAV file to convert"))
        return;
    QTemporaryDir dir;
    const QString ziel = dir.filePath(QStringLiteral("ours.mp3"));
    int nErgebnis = -1;
    for (auto _ : state) {
        CKonvertMP3::KONVERT_AUFTRAG a;
        a.strWav = datei;
        a.strMp3 = ziel;
        nErgebnis = CKonvertMP3::Konvert(&a);
    }
    if (Planted("code"))
        nErgebnis = 9;
    CheckEqual(state, nErgebnis, 0, "result code");
    // 128 kbit/s are 16000 bytes a second; frames and the info tag add a little.
    const qint64 nGroesse = QFileInfo(ziel).size();
    Check(state,
        nGroesse > qint64 { kSekunden } * 16000 * 99 / 100
            && nGroesse < qint64 { kSekunden } * 16000 * 101 / 100,
        "MP3 size " + std::to_string(nGroesse));
}

void Reference(benchmark::State& state)
{
    const QString datei = ZehnMinuten();
    if (!Check(state, !datei.isEmpty(), "no WAV file to convert"))
        return;
    QTemporaryDir dir;
    const QString ziel = dir.filePath(QStringLiteral("lame.mp3"));
    int nExit = -1;
    QString fehler;
    for (auto _ : state)
        nExit = Programm(QStringLiteral("lame"), { "--quiet", "-b", "128", "--cbr", datei, ziel }, &fehler);
    Check(state, nExit == 0, "lame failed: " + fehler.toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("wav_mp3_10min/ours", Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("wav_mp3_10min/reference", Reference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return RunRegisteredBenchmarks(argc, argv);
}
