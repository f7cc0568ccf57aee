// The picture view's grid at 1280 x 800 with thumbnails of edge 100 (about 88 cells a page),
// painted offscreen into an image as the window system would have it painted.
//
// seite_gehalten: a page whose thumbnails are all held. Reference: the same thumbnails
//   drawn with QPainter::drawImage at the same places into an image of the same size.
// erste_seite: the first paint of a page whose thumbnails are not held yet, so each is read
//   from the (in-memory) store and decoded. Reference: decoding the same stored thumbnails
//   with the core's reader (ThumbnailBlob::Decode) and drawing them.
// seite_ab: Page Down through 100,000 pictures, each page painted (ours), against the same
//   pages through 1,000 pictures (reference). Counters: "gelesen_je_seite" (thumbnails read
//   per page, never more than a page's cells: nothing is read for an invisible cell),
//   "ueber_budget" (pages after which the list held more than its budget, must be 0) and
//   "rss_mb" (growth of the resident memory over the run).
// markieren: select all and invert on 100,000 pictures through the view (goal: 20 ms).
//   Reference: setting and flipping the flag of every picture in a plain loop.
//
// The store is an in-memory table of JPEG thumbnails as the database keeps them, handed out
// by a picture document that counts every read; the budget of held thumbnails is fixed at
// 300 thumbnails of 100 x 75 pixels, fewer than the short list holds, so both lists read
// every page anew.

#include "bench/BenchMain.h"
#include "core/image/ThumbnailBlob.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "core/services/CoreServices.h"
#include "shell/BildView.h"
#include "shell/KorvinaxDoc.h"
#include "ui/ViewHints.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr QSize kFenster(1280, 800);
constexpr QSize kKante(100, 100);
constexpr QSize kThumbnail(100, 75);
constexpr int kVorrat = 97; // different stored thumbnails, handed out by key
constexpr qint64 kBudget = 300LL * 100 * 75 * 4;

QImage thumbnail(int i)
{
    QImage bild(kThumbnail, QImage::Format_RGB32);
    QPainter p(&bild);
    QLinearGradient verlauf(0, 0, kThumbnail.width(), kThumbnail.height());
    verlauf.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 200));
    verlauf.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 200, 120));
    p.fillRect(bild.rect(), verlauf);
    p.setBrush(QColor::fromHsv((i * 53) % 360, 220, 240));
    p.drawEllipse(QPoint(20 + i % 60, 37), 18, 14);
    return bild;
}

/// The thumbnails the database would hand out, and the list's limit applied as the program
/// applies it.
class Speicher : public IBildDokument
{
public:
    Speicher()
    {
        for (int i = 0; i < kVorrat; ++i)
            blobs.push_back(ThumbnailBlob::EncodeJpeg(thumbnail(i), 85));
    }

    bool DeleteBild(qint64, const QString&) override { return false; }
    bool RemoveBild(CBild*) override { return false; }
    QString GetBildPath(const QString&, qint64, const QString&) const override { return QString(); }
    QString GetDBPath(const QString&) const override { return QString(); }
    bool IsDatenbankWritable() const override { return false; }
    bool DeleteFile(const QString&, bool, const QString&) override { return false; }
    bool DeleteAudioFile(const QString&, bool) override { return false; }

    ThumbnailStatus ReadThumbnail(const CBild& bild, QImage& out) override
    {
        ++gelesen;
        return ThumbnailBlob::Decode(blobs[size_t(bild.m_nKey % kVorrat)], out) ? ThumbnailStatus::Gelesen
                                                                                : ThumbnailStatus::Fehlt;
    }
    bool WriteThumbnail(const CBild&, const QImage&) override { return true; }
    void LimitThumbnails(CBild* pBild) override
    {
        if (pListe)
            pListe->LimitThumbnails(pBild);
    }
    void ThumbnailFreigegeben(CBild* pBild) override
    {
        if (pListe)
            pListe->ThumbnailFreigegeben(pBild);
    }

    std::vector<QByteArray> blobs;
    CBildArray* pListe = nullptr;
    qint64 gelesen = 0;
};

qint64 rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& zeile : status.readAll().split('\n')) {
        if (zeile.startsWith("VmRSS:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

/// A document with `n` pictures in its shown list and a picture view over it, laid out as
/// a grid in a window of kFenster.
struct Aufbau
{
    Speicher speicher;
    CoreServices dienste;
    std::unique_ptr<CoreServices::Scope> scope;
    std::unique_ptr<CKorvinaxDoc> doc;
    std::unique_ptr<CBildView> view;
    QImage ziel { kFenster, QImage::Format_ARGB32_Premultiplied };

    explicit Aufbau(qsizetype n)
    {
        dienste = CoreServices::current();
        dienste.pictureDocument = &speicher;
        dienste.thumbnailBudget = kBudget;
        scope = std::make_unique<CoreServices::Scope>(dienste);
        doc = std::make_unique<CKorvinaxDoc>();
        CBildArray& bilder = doc->GetBilder();
        speicher.pListe = &bilder;
        bilder.Reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            auto* pBild = new CBild;
            pBild->m_nKey = i + 1;
            pBild->SetThumbnailSize(kThumbnail.width(), kThumbnail.height());
            bilder.Add(pBild);
        }
        view = std::make_unique<CBildView>(*doc);
        CBildView::Anschluss a;
        a.thumbnailZelle = [] { return kKante; };
        view->SetAnschluss(a);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->resize(kFenster);
        view->show();
        doc->AddView(view.get());
        view->OnInitialUpdate();
        doc->UpdateAllViews(nullptr, ViewHint::LISTE);
    }

    ~Aufbau()
    {
        view.reset();
        speicher.pListe = nullptr;
        doc.reset();
    }

    // As the window system has the viewport paint: no extra background fill by render().
    void malen() { view->viewport()->render(&ziel, QPoint(), QRegion(), QWidget::DrawChildren); }
    QScrollBar& leiste() { return *view->verticalScrollBar(); }
};

/// The places of the cells of the first page, as the grid lays them out.
std::vector<QRect> seitenZellen()
{
    std::vector<QRect> zellen;
    const int px = kKante.width() + 9;
    const int py = kKante.height() + 9;
    for (int y = 0; y + py <= kFenster.height() + py - 1; y += py)
        for (int x = 0; x + px <= kFenster.width(); x += px)
            zellen.push_back(
                QRect(QPoint(x + 4, y + 1 + (kKante.height() + 7 - kThumbnail.height()) / 2), kThumbnail));
    return zellen;
}

void BM_seite_gehalten_ours(benchmark::State& state)
{
    Aufbau a(2000);
    a.malen(); // the page's thumbnails are read once and held
    for (auto _ : state) {
        a.malen();
        benchmark::DoNotOptimize(a.ziel.constBits());
    }
}

void BM_seite_gehalten_reference(benchmark::State& state)
{
    const std::vector<QRect> zellen = seitenZellen();
    std::vector<QImage> bilder;
    for (size_t i = 0; i < zellen.size(); ++i)
        bilder.push_back(thumbnail(int(i) % kVorrat));
    QImage ziel(kFenster, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&ziel);
        for (size_t i = 0; i < zellen.size(); ++i)
            p.drawImage(zellen[i], bilder[i]);
        p.end();
        benchmark::DoNotOptimize(ziel.constBits());
    }
}

void BM_erste_seite_ours(benchmark::State& state)
{
    Aufbau a(2000);
    CBildArray& bilder = a.doc->GetBilder();
    for (auto _ : state) {
        state.PauseTiming();
        for (CBild* pBild : bilder)
            pBild->FreeThumbnail();
        state.ResumeTiming();
        a.malen();
        benchmark::DoNotOptimize(a.ziel.constBits());
    }
}

void BM_erste_seite_reference(benchmark::State& state)
{
    Speicher speicher;
    const std::vector<QRect> zellen = seitenZellen();
    QImage ziel(kFenster, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&ziel);
        for (size_t i = 0; i < zellen.size(); ++i) {
            QImage bild;
            ThumbnailBlob::Decode(speicher.blobs[(i + 1) % kVorrat], bild);
            p.drawImage(zellen[i], bild);
        }
        p.end();
        benchmark::DoNotOptimize(ziel.constBits());
    }
}

void blaettern(benchmark::State& state, qsizetype n)
{
    const qint64 rssVorher = rssKb();
    Aufbau a(n);
    a.malen();
    const qint64 gelesenVorher = a.speicher.gelesen;
    qint64 ueber = 0;
    qint64 seiten = 0;
    for (auto _ : state) {
        QScrollBar& leiste = a.leiste();
        leiste.setValue(leiste.value() >= leiste.maximum() ? 0 : leiste.value() + leiste.pageStep());
        a.malen();
        state.PauseTiming();
        ++seiten;
        ueber += a.doc->GetBilder().GetThumbnailBytes() > kBudget;
        state.ResumeTiming();
    }
    state.counters["gelesen_je_seite"]
        = double(a.speicher.gelesen - gelesenVorher) / double(std::max<qint64>(seiten, 1));
    state.counters["ueber_budget"] = double(ueber);
    state.counters["rss_mb"] = double(rssKb() - rssVorher) / 1024.0;
}

void BM_blaettern_ours(benchmark::State& state)
{
    blaettern(state, 100000);
}

void BM_blaettern_reference(benchmark::State& state)
{
    blaettern(state, 1000);
}

void BM_markieren_ours(benchmark::State& state)
{
    Aufbau a(100000);
    for (auto _ : state) {
        a.view->SetMarkierung(0, a.doc->GetBilder().GetSize() - 1, true);
        a.view->InvertMarkierung();
    }
}

void BM_markieren_reference(benchmark::State& state)
{
    std::vector<std::unique_ptr<CBild>> bilder;
    for (int i = 0; i < 100000; ++i)
        bilder.push_back(std::make_unique<CBild>());
    for (auto _ : state) {
        for (auto& pBild : bilder)
            pBild->m_nFlags |= CBild::FLAG_SELECTED;
        for (auto& pBild : bilder)
            pBild->m_nFlags ^= CBild::FLAG_SELECTED;
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_seite_gehalten_ours)->Name("seite_gehalten/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_seite_gehalten_reference)->Name("seite_gehalten/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_erste_seite_ours)->Name("erste_seite/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_erste_seite_reference)->Name("erste_seite/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_blaettern_ours)->Name("seite_ab/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_blaettern_reference)->Name("seite_ab/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_markieren_ours)->Name("markieren/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_markieren_reference)->Name("markieren/reference")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
