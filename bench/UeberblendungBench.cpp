// Transitions at full-HD size: every effect of the table computes 20 frames (n = 20) from one
// 1920 x 1080 picture to another, one after the other on one core. The figure that matters is
// per effect, so one run of "alle/ours" times each id by itself and reports the median over
// the effects as its time, the slowest and the median over all ids as counters (goals: median
// under 300 ms, slowest under 2.5 s, half the default slide time). The engine's first
// transition, which faults its frames' memory in, is timed apart ("first_cold_ms"). The reference is the
// plainest transition one can write with the same library: copy the old picture and blend the new one over
// it, 19 times, keeping the frames. Frame memory of ours: 21 frames x W x H x 4 bytes, plus at most two
// scratch pictures and a mask while an effect runs.

#include "BenchMain.h"
#include "presentation/Ueberblendung.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kBreite = 1920;
constexpr int kHoehe = 1080;
constexpr int kFrames = 20;

// A photo-like picture: smooth gradients with fine detail, opaque.
QImage Bild(int seed)
{
    QImage bild(kBreite, kHoehe, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHoehe; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < kBreite; ++x)
            zeile[x] = qRgb((x / 8 + seed * 40) & 0xFF, (y / 5 + ((x * y + seed) & 15)) & 0xFF,
                (x + y + seed * 90) & 0xFF);
    }
    return bild;
}

const QImage& Alt()
{
    static const QImage bild = Bild(1);
    return bild;
}

const QImage& Neu()
{
    static const QImage bild = Bild(2);
    return bild;
}

double Sekunden(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> werte)
{
    if (werte.empty())
        return 0;
    std::nth_element(werte.begin(), werte.begin() + werte.size() / 2, werte.end());
    return werte[werte.size() / 2];
}

void UeberblendungAlle(benchmark::State& state)
{
    CUeberblendung engine;
    auto auftrag = [](int id) {
        CUeberblendung::Auftrag a;
        a.nId = id;
        a.nAufrufer = CUeberblendung::TEST;
        a.bildAlt = Alt();
        a.bildNeu = Neu();
        a.nFrames = kFrames;
        return a;
    };
    // The first transition of an engine faults its frames' memory in; later ones of the same
    // size reuse it, as in a running slide show. The first is timed apart.
    const auto kalt = std::chrono::steady_clock::now();
    engine.Berechne(auftrag(1));
    const double ersteKalt = Sekunden(std::chrono::steady_clock::now() - kalt);
    engine.DeleteFrames();
    std::vector<double> zeiten(CUeberblendung::UEBERBLENDUNG_ANZAHL);
    double medianAlle = 0;
    double langsamste = 0;
    int langsamsteId = 0;
    size_t frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < CUeberblendung::UEBERBLENDUNG_ANZAHL; ++i) {
            const CUeberblendung::Auftrag a = auftrag(CUeberblendung::UEBERBLENDUNG_TABELLE[i].nId);
            const auto start = std::chrono::steady_clock::now();
            engine.Berechne(a);
            zeiten[size_t(i)] = Sekunden(std::chrono::steady_clock::now() - start);
            frames = std::max(frames, engine.Frames().size());
            benchmark::DoNotOptimize(engine.Frames().data());
            engine.DeleteFrames();
        }
        // Each effect's own time on stderr (bench/run keeps it out of its table).
        for (int i = 0; i < CUeberblendung::UEBERBLENDUNG_ANZAHL; ++i)
            std::fprintf(stderr, "id %3d: %8.1f ms\n", CUeberblendung::UEBERBLENDUNG_TABELLE[i].nId,
                zeiten[size_t(i)] * 1000.0);
        const auto groesste = std::max_element(zeiten.begin(), zeiten.end());
        langsamste = *groesste;
        langsamsteId = CUeberblendung::UEBERBLENDUNG_TABELLE[groesste - zeiten.begin()].nId;
        // The median over the effects there are; the rows of later families (old and new
        // picture only) would pull it down to a copy.
        std::vector<double> effekte;
        for (int i = 0; i < CUeberblendung::UEBERBLENDUNG_ANZAHL; ++i)
            if (CUeberblendung::UEBERBLENDUNG_TABELLE[i].pEffekt)
                effekte.push_back(zeiten[size_t(i)]);
        state.SetIterationTime(Median(effekte));
        medianAlle = Median(zeiten);
    }
    state.counters["median_all_ids_ms"] = medianAlle * 1000.0;
    state.counters["first_cold_ms"] = ersteKalt * 1000.0;
    state.counters["slowest_ms"] = langsamste * 1000.0;
    state.counters["slowest_id"] = langsamsteId;
    state.counters["frames"] = double(frames);
    state.counters["frame_MB"] = double(frames) * double(CUeberblendung::FrameBytes(kBreite, kHoehe)) / 1e6;
}

void UeberblendungReferenz(benchmark::State& state)
{
    std::vector<QImage> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kFrames - 1; ++k) {
            QImage frame = Alt().copy();
            QPainter p(&frame);
            p.setOpacity(double(k) / kFrames);
            p.drawImage(0, 0, Neu());
            p.end();
            frames.push_back(std::move(frame));
        }
        state.SetIterationTime(Sekunden(std::chrono::steady_clock::now() - start));
        benchmark::DoNotOptimize(frames.data());
        frames.clear();
    }
}

// The fine mosaic (4 x 4 pixel tiles drawn at random, 129,600 of them at full HD and 518,400
// at 3840 x 2160) at its own size, beside the least any 20-frame transition does: write 20
// frames of that size (into memory already faulted in, as the engine's is). Its tile list must
// not cost more than the frames.
QImage GrossesBild(int w, int h, int seed)
{
    QImage bild(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < w; ++x)
            zeile[x] = qRgb((x / 8 + seed * 40) & 0xFF, (y / 5 + ((x * y + seed) & 15)) & 0xFF,
                (x + y + seed * 90) & 0xFF);
    }
    return bild;
}

void MosaikFein(benchmark::State& state, int w, int h)
{
    const QImage alt = GrossesBild(w, h, 1), neu = GrossesBild(w, h, 2);
    CUeberblendung engine;
    CUeberblendung::Auftrag a;
    a.nId = 156;
    a.nAufrufer = CUeberblendung::TEST;
    a.bildAlt = alt;
    a.bildNeu = neu;
    a.nFrames = kFrames;
    // Fault the frames' memory in once, as a running slide show has.
    engine.Berechne(a);
    engine.DeleteFrames();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Berechne(a);
        state.SetIterationTime(Sekunden(std::chrono::steady_clock::now() - start));
        benchmark::DoNotOptimize(engine.Frames().data());
        engine.DeleteFrames();
    }
    state.counters["tiles"] = double((w / 4) * (h / 4));
}

void MosaikReferenz(benchmark::State& state, int w, int h)
{
    const QImage alt = GrossesBild(w, h, 1);
    // Frames made once and written over in every run, as the engine reuses its frames' memory.
    std::vector<QImage> frames(kFrames, QImage(w, h, QImage::Format_ARGB32_Premultiplied));
    for (QImage& frame : frames)
        frame.fill(0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (QImage& frame : frames)
            std::memcpy(frame.bits(), alt.constBits(), size_t(alt.sizeInBytes()));
        state.SetIterationTime(Sekunden(std::chrono::steady_clock::now() - start));
        benchmark::DoNotOptimize(frames.data());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The date transition lays out its letters with the application's fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Alt();
    Neu();
    benchmark::RegisterBenchmark("Ueberblendung/alle/ours", UeberblendungAlle)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Ueberblendung/alle/reference", UeberblendungReferenz)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (const auto& [w, h] : { std::pair { 1920, 1080 }, std::pair { 3840, 2160 } }) {
        const std::string groesse = std::to_string(w) + "x" + std::to_string(h);
        benchmark::RegisterBenchmark(
            ("Ueberblendung/mosaik_fein_" + groesse + "/ours").c_str(), MosaikFein, w, h)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("Ueberblendung/mosaik_fein_" + groesse + "/reference").c_str(), MosaikReferenz, w, h)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return RunRegisteredBenchmarks(argc, argv);
}
