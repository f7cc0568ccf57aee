// The film reader on a film of 60 seconds of 1024 × 576 in MPEG-4 Part 2 (1500 frames at 25 per
// second, made once per run by the ffmpeg command line from its moving test picture), against the
// ffmpeg command line on the same film, timed as a whole process:
// - every frame decoded (ours: each frame as a picture of the window) against
//   `ffmpeg -i film.avi -f null -`; goal: at most 1.2 times the reference;
// - the first 250 frames saved as JPEG files (ours: the film player's way, quality 100) against
//   `ffmpeg -i film.avi -frames:v 250 -q:v 2 out%06d.jpg`; goal: at most 1.3 times;
// - 100 steps to the next frame from the middle of the film (what 100 presses of "Nächstes Bild
//   anzeigen" cost) against one sequential decode of the same 100 frames by ffmpeg; goal: at most
//   1.5 times.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaths.h"
#include "core/image/UtilSpeichern.h"
#include "platform/gdi/GdiBitmap.h"
#include "presentation/media/FilmLeser.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QProcess>

#include <string>

namespace {

constexpr int kFrames = 1500;
constexpr int kGespeichert = 250;
constexpr int kSchrittVon = 750;
constexpr int kSchritte = 100;

QString FilmOrdner()
{
    static const QString ordner = [] {
        const QString o = benchpaths::cacheDir() + QStringLiteral("/filmleser");
        QDir().mkpath(o);
        return o;
    }();
    return ordner;
}

QString Film()
{
    static const QString pfad = [] {
        const QString datei = FilmOrdner() + QStringLiteral("/film.avi");
        QProcess p;
        p.start(QStringLiteral("ffmpeg"),
            { "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                "testsrc2=size=1024x576:rate=25:duration=60", "-c:v", "mpeg4", "-q:v", "4", "-g", "50",
                datei });
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            return QString();
        return datei;
    }();
    return pfad;
}

bool FfmpegLauf(const QStringList& args, QString* pFehler)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList { "-nostdin", "-v", "error", "-y" } + args);
    const bool bOk = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!bOk && pFehler)
        *pFehler = QString::fromLocal8Bit(p.readAllStandardError());
    return bOk;
}

void DecodeOurs(benchmark::State& state)
{
    int nGelesen = 0;
    for (auto _ : state) {
        CFilmLeser leser;
        nGelesen = 0;
        if (!leser.Oeffnen(Film()))
            break;
        for (int i = 0; i < leser.Frames(); ++i)
            nGelesen += !leser.Bild(i).isNull();
    }
    CheckEqual(state, nGelesen, kFrames, "frames");
}

void DecodeReference(benchmark::State& state)
{
    bool bOk = true;
    QString fehler;
    for (auto _ : state)
        bOk = FfmpegLauf({ "-i", Film(), "-f", "null", "-" }, &fehler);
    Check(state, bOk, "ffmpeg failed: " + fehler.toStdString());
}

void SaveOurs(benchmark::State& state)
{
    const QString ordner = FilmOrdner() + QStringLiteral("/ours");
    QDir().mkpath(ordner);
    int nGespeichert = 0;
    for (auto _ : state) {
        CFilmLeser leser;
        nGespeichert = 0;
        if (!leser.Oeffnen(Film()))
            break;
        for (int i = 0; i < kGespeichert; ++i) {
            GdiBitmap bitmap;
            bitmap.image = leser.Bild(i);
            nGespeichert += CUtilSpeichern::SaveImageQuiet(
                ordner + QString::asprintf("/clip[%06d].jpg", i + 1), &bitmap, nullptr, 100);
        }
    }
    CheckEqual(state, nGespeichert, kGespeichert, "files");
}

void SaveReference(benchmark::State& state)
{
    const QString ordner = FilmOrdner() + QStringLiteral("/reference");
    QDir().mkpath(ordner);
    bool bOk = true;
    QString fehler;
    for (auto _ : state)
        bOk = FfmpegLauf({ "-i", Film(), "-frames:v", QString::number(kGespeichert), "-q:v", "2",
                             ordner + QStringLiteral("/out%06d.jpg") },
            &fehler);
    Check(state, bOk, "ffmpeg failed: " + fehler.toStdString());
}

void StepOurs(benchmark::State& state)
{
    CFilmLeser leser;
    if (!Check(state, leser.Oeffnen(Film()), "film does not open"))
        return;
    int nGelesen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        leser.Bild(kSchrittVon);
        state.ResumeTiming();
        nGelesen = 0;
        for (int i = 1; i <= kSchritte; ++i)
            nGelesen += !leser.Bild(kSchrittVon + i).isNull();
    }
    CheckEqual(state, nGelesen, kSchritte, "frames");
}

void StepReference(benchmark::State& state)
{
    bool bOk = true;
    QString fehler;
    for (auto _ : state)
        bOk = FfmpegLauf({ "-ss", QString::number(kSchrittVon / 25.0), "-i", Film(), "-frames:v",
                             QString::number(kSchritte), "-f", "null", "-" },
            &fehler);
    Check(state, bOk, "ffmpeg failed: " + fehler.toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (Film().isEmpty()) {
        std::fprintf(stderr, "ffmpeg could not make the film\n");
        return 1;
    }
    const auto ms
        = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
    ms(benchmark::RegisterBenchmark("film_decode/ours", DecodeOurs));
    ms(benchmark::RegisterBenchmark("film_decode/reference", DecodeReference));
    ms(benchmark::RegisterBenchmark("film_save250/ours", SaveOurs));
    ms(benchmark::RegisterBenchmark("film_save250/reference", SaveReference));
    ms(benchmark::RegisterBenchmark("film_step100/ours", StepOurs));
    ms(benchmark::RegisterBenchmark("film_step100/reference", StepReference));
    const int nErgebnis = RunRegisteredBenchmarks(argc, argv);
    QDir(FilmOrdner()).removeRecursively();
    return nErgebnis;
}
