// Transitions at full-HD size: every effect of the table computes 20 frames (n = 20) from one
// 1920 x 1080 picture to another, one after the other on one core. The figure that matters is
// per effect, so one run of "alle/ours" times each id by itself and reports the median over
// the effects as its time, the slowest and the median over all ids as counters (goals: median
// under 300 ms, slowest under 2.5 s, half the default slide time). The engine's first
// transition, which faults its frames' memory in, is timed apart ("first_cold_ms"). The reference is the
// plainest transition one can write with the same library: copy the old picture and blend the new one over
// it, 19 times, keeping the frames. Frame memory of ours: 21 frames x W x H x 4 bytes, plus at most two
// scratch pictures and a mask while an effect runs.
//
// Both sides write into frames whose memory was faulted in before (the engine keeps its frames'
// memory from one transition to the next; the reference reuses its 21 frames), and the engine
// seeds its generator with a fixed number, so two runs compute the same frames. After the timed
// part every effect is checked: its frames have the new picture's size, the first is the old
// picture and the last the new one, an effect row makes frames between them, and an id makes the
// same number of frames in every run; the reference makes old, 19 blends and new.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "presentation/Ueberblendung.h"
#include "presentation/UeberblendungUmgebung.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kBreite = 1920;
constexpr int kHoehe = 1080;
constexpr int kFrames = 20;
constexpr int kMosaikFein = 156; // the fine random mosaic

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

/// Effect `id` at kFrames frames from `alt` to `neu`, as the transition test asks for it.
CUeberblendung::Auftrag AuftragFuer(int id, const QImage& alt, const QImage& neu)
{
    CUeberblendung::Auftrag a;
    a.nId = id;
    a.nAufrufer = CUeberblendung::TEST;
    a.bildAlt = alt;
    a.bildNeu = neu;
    a.nFrames = kFrames;
    return a;
}

/// The system's surroundings with a fixed seed: the random effects draw the same in every run.
UeberblendungUmgebung FesteUmgebung()
{
    UeberblendungUmgebung umgebung = UeberblendungUmgebung::System();
    umgebung.startwert = [] { return 4711u; };
    return umgebung;
}

/// Checks the frames of effect `id` (of table row `zeile`, UEBERBLENDUNG_ANZAHL for none):
/// old first, new last, all of the new picture's size, effect frames between them when the row
/// has an effect, no end of memory, and the same count as the id's earlier runs. The error
/// names the id; empty when all is well.
std::string PruefeFrames(
    const CUeberblendung& engine, int id, bool effekt, const QImage& alt, const QImage& neu)
{
    static std::map<int, size_t> bisher;
    const std::vector<QImage>& frames = engine.Frames();
    size_t anzahl = frames.size();
    if (Planted("frames"))
        --anzahl;
    const std::string name = "id " + std::to_string(id) + ": ";
    if (engine.IsSpeicherEnde())
        return name + "the frames ran out of memory";
    if (anzahl < (effekt ? 3u : 2u) || anzahl > frames.size())
        return name + std::to_string(anzahl) + " frames";
    for (size_t i = 0; i < anzahl; ++i)
        if (frames[i].size() != neu.size())
            return name + "frame " + std::to_string(i) + " is not of the new picture's size";
    if (frames.front() != alt || frames[anzahl - 1] != neu)
        return name + "the first frame is not the old picture or the last not the new one";
    const auto [frueher, eingetragen] = bisher.emplace(id, anzahl);
    if (!eingetragen && frueher->second != anzahl)
        return name + std::to_string(anzahl) + " frames after " + std::to_string(frueher->second)
            + " in a run before";
    return {};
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
    CUeberblendung engine(FesteUmgebung());
    // The first transition of an engine faults its frames' memory in; later ones of the same
    // size reuse it, as in a running slide show. The first is timed apart.
    const auto kalt = std::chrono::steady_clock::now();
    engine.Berechne(AuftragFuer(1, Alt(), Neu()));
    const double ersteKalt = Sekunden(std::chrono::steady_clock::now() - kalt);
    engine.DeleteFrames();
    std::vector<double> zeiten(CUeberblendung::UEBERBLENDUNG_ANZAHL);
    double medianAlle = 0;
    double langsamste = 0;
    int langsamsteId = 0;
    size_t frames = 0;
    size_t framesAlle = 0;
    std::string fehler;
    for (auto _ : state) {
        framesAlle = 0;
        for (int i = 0; i < CUeberblendung::UEBERBLENDUNG_ANZAHL; ++i) {
            const auto& zeile = CUeberblendung::UEBERBLENDUNG_TABELLE[i];
            const CUeberblendung::Auftrag a = AuftragFuer(zeile.nId, Alt(), Neu());
            const auto start = std::chrono::steady_clock::now();
            engine.Berechne(a);
            zeiten[size_t(i)] = Sekunden(std::chrono::steady_clock::now() - start);
            frames = std::max(frames, engine.Frames().size());
            framesAlle += engine.Frames().size();
            benchmark::DoNotOptimize(engine.Frames().data());
            if (fehler.empty())
                fehler = PruefeFrames(engine, zeile.nId, zeile.pEffekt != nullptr, Alt(), Neu());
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
    state.counters["frames_all_ids"] = double(framesAlle);
    state.counters["frame_MB"] = double(frames) * double(CUeberblendung::FrameBytes(kBreite, kHoehe)) / 1e6;
    Check(state, fehler.empty(), fehler);
}

// Old, the new picture blended over the old one at 1/20 ... 19/20, and new: the 21 frames of
// a transition, written into frames made once (their memory faulted in before the timed part,
// as the engine's is).
void UeberblendungReferenz(benchmark::State& state)
{
    std::vector<QImage> frames(kFrames + 1, QImage(kBreite, kHoehe, QImage::Format_ARGB32_Premultiplied));
    for (QImage& frame : frames)
        frame.fill(0);
    const auto kopiere = [](QImage& frame, const QImage& bild) {
        std::memcpy(frame.bits(), bild.constBits(), size_t(bild.sizeInBytes()));
    };
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kopiere(frames.front(), Alt());
        for (int k = 1; k < kFrames; ++k) {
            QImage& frame = frames[size_t(k)];
            kopiere(frame, Alt());
            QPainter p(&frame);
            p.setOpacity(double(k) / kFrames);
            p.drawImage(0, 0, Neu());
        }
        kopiere(frames.back(), Neu());
        state.SetIterationTime(Sekunden(std::chrono::steady_clock::now() - start));
        benchmark::DoNotOptimize(frames.data());
    }
    size_t anzahl = frames.size();
    if (Planted("frames"))
        --anzahl;
    if (CheckEqual(state, qint64(anzahl), kFrames + 1, "frames of the reference"))
        Check(state, frames.front() == Alt() && frames.back() == Neu(),
            "the reference's first frame is not the old picture or its last not the new one");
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
    CUeberblendung engine(FesteUmgebung());
    const CUeberblendung::Auftrag a = AuftragFuer(kMosaikFein, alt, neu);
    // Fault the frames' memory in once, as a running slide show has.
    engine.Berechne(a);
    engine.DeleteFrames();
    std::string fehler;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Berechne(a);
        state.SetIterationTime(Sekunden(std::chrono::steady_clock::now() - start));
        benchmark::DoNotOptimize(engine.Frames().data());
        if (fehler.empty())
            fehler = PruefeFrames(engine, kMosaikFein * 100000 + w, true, alt, neu);
        engine.DeleteFrames();
    }
    state.counters["tiles"] = double((w / 4) * (h / 4));
    Check(state, fehler.empty(), fehler);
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
    CheckEqual(
        state, qint64(frames.size()) - (Planted("frames") ? 1 : 0), kFrames, "frames of the reference");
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
