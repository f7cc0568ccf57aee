// The picture view's grid at 1280 x 800 with thumbnails of edge 100 (about 88 cells a page),
// painted offscreen into an image as the window system would have it painted.
//
// seite_gehalten: a page whose thumbnails are all held. Reference: the least any painter
//   of the same page does, writing each pixel of the page once: around each thumbnail the
//   parts of the cell's background and frame it leaves free (copied from a cell template
//   of the page's colours), the same decoded thumbnails with QPainter::drawImage at the
//   same places, and the background right of the last column. The page must come out
//   equal to ours, pixel for pixel.
// erste_seite: the first paint of a page whose thumbnails are not held yet, so each is read
//   from the (in-memory) store and decoded. Reference: decoding the same stored thumbnails
//   with the core's reader (ThumbnailBlob::Decode) and drawing them and the backgrounds as
//   above. Each paint must read each visible cell's thumbnail once.
// seite_ab: Page Down through 100,000 pictures, each page painted (ours), against the same
//   pages through 1,000 pictures (reference). Counters, checked after the run:
//   "gelesen_je_seite" (thumbnails read per page, never more than a page's cells: nothing
//   is read for an invisible cell), "ueber_budget" (pages after which the list held more
//   than its budget, must be 0) and "rss_mb" (growth of the resident memory over the
//   paging, at most the thumbnail budget and kRssSpielraumMb beside it).
// markieren: select all and invert on 100,000 pictures through the view (goal: 20 ms).
//   Reference: setting and flipping the flag of every picture in a plain loop. Both must
//   leave every picture selected after the select and none after the invert.
//
// The store is an in-memory table of JPEG thumbnails as the database keeps them, handed out
// by a picture document that counts every read; the budget of held thumbnails is fixed at
// 300 thumbnails of 100 x 75 pixels, fewer than the short list holds, so both lists read
// every page anew.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/ThumbnailVorrat.h"
#include "core/image/ThumbnailBlob.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "core/services/CoreServices.h"
#include "core/services/ViewHints.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/BildView.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr QSize kFenster(1280, 800);
constexpr QSize kKante(100, 100);
constexpr QSize kThumbnail(100, 75);
constexpr int kVorrat = ThumbnailVorrat::kVorrat; // different stored thumbnails, handed out by key
constexpr qint64 kBudget = 300LL * 100 * 75 * 4;
// Resident memory the paging may grow by beyond the thumbnail budget (the allocator's and
// the painter's own).
constexpr double kRssSpielraumMb = 24;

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
    ThumbnailVorrat speicher { thumbnail };
    CoreServices dienste;
    std::unique_ptr<CoreServices::Scope> scope;
    std::unique_ptr<CKorvinaxDoc> doc;
    std::unique_ptr<CBildView> view;
    QImage ziel { kFenster, QImage::Format_ARGB32_Premultiplied };

    explicit Aufbau(qsizetype n)
    {
        dienste = CoreServices::current();
        dienste.document.pictureDocument = &speicher;
        dienste.settings.thumbnailBudget = kBudget;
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

/// A cell of the first page as the grid lays it out: its raster place (frame, background
/// and gap) and the place of its thumbnail.
struct Zelle
{
    QRect raster;
    QRect bild;
};

/// The cells of the first page of a viewport of size `seite`, row by row.
std::vector<Zelle> seitenZellen(QSize seite)
{
    std::vector<Zelle> zellen;
    const int px = kKante.width() + 9;
    const int py = kKante.height() + 9;
    for (int y = 0; y < seite.height(); y += py)
        for (int x = 0; x + px <= seite.width(); x += px)
            zellen.push_back({ QRect(x, y, px, py),
                QRect(QPoint(x + 4, y + 1 + (kKante.height() + 7 - kThumbnail.height()) / 2), kThumbnail) });
    return zellen;
}

/// What the reference paints a page with: the page's size and background, a cell template
/// (background, cell colour and frame of an unselected cell, as the page shows them), the
/// cells and the decoded thumbnails of the first page's pictures.
struct ReferenzSeite
{
    QSize seite;
    QColor hintergrund;
    QImage vorlage;
    std::vector<Zelle> zellen;
    std::vector<QImage> bilder;
    QImage ziel;

    /// Taken from `a`'s first page as painted: the template is its first cell's raster
    /// place (the reference never copies the area under the thumbnail).
    explicit ReferenzSeite(Aufbau& a)
        : seite(a.view->viewport()->size())
        , hintergrund(a.view->palette().color(QPalette::Button))
        , zellen(seitenZellen(seite))
        , ziel(seite, QImage::Format_ARGB32_Premultiplied)
    {
        a.view->verticalScrollBar()->setValue(0);
        a.malen();
        vorlage = a.ziel.copy(zellen.front().raster);
        for (size_t i = 0; i < zellen.size(); ++i)
            bilder.push_back(dekodiert(a.speicher, i));
        ziel.fill(0);
    }

    /// The stored thumbnail of the picture in cell `i` (key i + 1), decoded.
    static QImage dekodiert(const ThumbnailVorrat& speicher, size_t i)
    {
        QImage bild;
        ThumbnailBlob::Decode(speicher.blobs[(i + 1) % kVorrat], bild);
        return bild;
    }

    /// One page: each pixel written once. `bild(i)` gives cell i's thumbnail.
    template<typename Bild> void malen(Bild&& bild)
    {
        QPainter p(&ziel);
        const int rechts = zellen.empty() ? 0 : zellen.back().raster.right() + 1;
        if (rechts < seite.width())
            p.fillRect(QRect(rechts, 0, seite.width() - rechts, seite.height()), hintergrund);
        const QRect innen(zellen.front().bild.topLeft() - zellen.front().raster.topLeft(), kThumbnail);
        const QRect oben(0, 0, vorlage.width(), innen.top());
        const QRect unten(0, innen.bottom() + 1, vorlage.width(), vorlage.height() - innen.bottom() - 1);
        const QRect links(0, innen.top(), innen.left(), innen.height());
        const QRect rechtsDavon(
            innen.right() + 1, innen.top(), vorlage.width() - innen.right() - 1, innen.height());
        for (size_t i = 0; i < zellen.size(); ++i) {
            const QPoint o = zellen[i].raster.topLeft();
            for (const QRect& teil : { oben, unten, links, rechtsDavon })
                p.drawImage(o + teil.topLeft(), vorlage, teil);
            p.drawImage(zellen[i].bild.topLeft(), bild(i));
        }
    }

    /// Empty when `page` (ours, painted into an image at least the viewport's size) shows
    /// the same pixels as the reference's last page, else where they differ first.
    std::string vergleiche(const QImage& page) const
    {
        const QImage eigene = page.copy(QRect(QPoint(0, 0), seite));
        for (int y = 0; y < seite.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(eigene.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(ziel.constScanLine(y));
            for (int x = 0; x < seite.width(); ++x)
                if (a[x] != b[x])
                    return "the page differs from the reference's at (" + std::to_string(x) + ", "
                        + std::to_string(y) + ")";
        }
        return {};
    }
};

/// A wrong page to show that the comparison sees it: one thumbnail left out.
void pflanzeFehlendesBild(QImage& page, const ReferenzSeite& referenz)
{
    if (Planted("count")) {
        QPainter p(&page);
        p.fillRect(referenz.zellen.back().bild, referenz.hintergrund);
    }
}

void BM_seite_gehalten_ours(benchmark::State& state)
{
    Aufbau a(2000);
    a.malen(); // the page's thumbnails are read once and held
    for (auto _ : state) {
        a.malen();
        benchmark::DoNotOptimize(a.ziel.constBits());
    }
    QImage page = a.ziel;
    ReferenzSeite referenz(a);
    referenz.malen([&referenz](size_t i) -> const QImage& { return referenz.bilder[i]; });
    pflanzeFehlendesBild(page, referenz);
    const std::string fehler = referenz.vergleiche(page);
    Check(state, fehler.empty(), fehler);
}

void BM_seite_gehalten_reference(benchmark::State& state)
{
    Aufbau a(2000);
    ReferenzSeite referenz(a);
    for (auto _ : state) {
        referenz.malen([&referenz](size_t i) -> const QImage& { return referenz.bilder[i]; });
        benchmark::DoNotOptimize(referenz.ziel.constBits());
    }
    const std::string fehler = referenz.vergleiche(a.ziel);
    Check(state, fehler.empty(), fehler);
}

void BM_erste_seite_ours(benchmark::State& state)
{
    Aufbau a(2000);
    CBildArray& bilder = a.doc->GetBilder();
    const qint64 gelesenVorher = a.speicher.gelesen;
    for (auto _ : state) {
        state.PauseTiming();
        for (CBild* pBild : bilder)
            pBild->FreeThumbnail();
        state.ResumeTiming();
        a.malen();
        benchmark::DoNotOptimize(a.ziel.constBits());
    }
    const double jeSeite
        = double(a.speicher.gelesen - gelesenVorher) / double(std::max<qint64>(state.iterations(), 1));
    state.counters["gelesen_je_seite"] = jeSeite;
    QImage page = a.ziel;
    ReferenzSeite referenz(a);
    if (!CheckEqual(state, qint64(jeSeite + (Planted("budget") ? 1 : 0)), qint64(referenz.zellen.size()),
            "thumbnails read per first page"))
        return;
    referenz.malen([&referenz](size_t i) -> const QImage& { return referenz.bilder[i]; });
    pflanzeFehlendesBild(page, referenz);
    const std::string fehler = referenz.vergleiche(page);
    Check(state, fehler.empty(), fehler);
}

void BM_erste_seite_reference(benchmark::State& state)
{
    Aufbau a(2000);
    ReferenzSeite referenz(a);
    QImage bild;
    for (auto _ : state) {
        referenz.malen([&](size_t i) -> const QImage& {
            ThumbnailBlob::Decode(a.speicher.blobs[(i + 1) % kVorrat], bild);
            return bild;
        });
        benchmark::DoNotOptimize(referenz.ziel.constBits());
    }
    const std::string fehler = referenz.vergleiche(a.ziel);
    Check(state, fehler.empty(), fehler);
}

void blaettern(benchmark::State& state, qsizetype n)
{
    Aufbau a(n);
    a.malen();
    const qint64 gelesenVorher = a.speicher.gelesen;
    const qint64 rssVorher = rssKb();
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
    const double rssMb = double(rssKb() - rssVorher) / 1024.0;
    const double jeSeite = double(a.speicher.gelesen - gelesenVorher) / double(std::max<qint64>(seiten, 1));
    state.counters["gelesen_je_seite"] = jeSeite;
    state.counters["ueber_budget"] = double(ueber);
    state.counters["rss_mb"] = rssMb;
    if (Planted("budget"))
        ++ueber;
    const double zellen = double(seitenZellen(a.view->viewport()->size()).size());
    CheckAtMost(state, double(ueber), 0, "pages after which the list held more than its budget")
        && CheckAtMost(state, jeSeite, zellen, "thumbnails read per page")
        && CheckAtMost(state, rssMb, double(kBudget) / 1048576.0 + kRssSpielraumMb, "growth of resident MB");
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
    CBildArray& bilder = a.doc->GetBilder();
    const auto markiert = [&bilder] {
        qint64 n = 0;
        for (const CBild* pBild : bilder)
            n += (pBild->m_nFlags & CBild::FLAG_SELECTED) != 0;
        return n;
    };
    qint64 nachAuswahl = 0;
    for (auto _ : state) {
        a.view->SetMarkierung(0, bilder.GetSize() - 1, true);
        state.PauseTiming();
        nachAuswahl = markiert();
        state.ResumeTiming();
        a.view->InvertMarkierung();
    }
    if (Planted("count"))
        --nachAuswahl;
    CheckEqual(state, nachAuswahl, bilder.GetSize(), "pictures selected by select all")
        && CheckEqual(state, markiert(), 0, "pictures selected after inverting");
}

void BM_markieren_reference(benchmark::State& state)
{
    std::vector<std::unique_ptr<CBild>> bilder;
    for (int i = 0; i < 100000; ++i)
        bilder.push_back(std::make_unique<CBild>());
    const auto markiert = [&bilder] {
        qint64 n = 0;
        for (const auto& pBild : bilder)
            n += (pBild->m_nFlags & CBild::FLAG_SELECTED) != 0;
        return n;
    };
    for (auto _ : state) {
        for (auto& pBild : bilder)
            pBild->m_nFlags |= CBild::FLAG_SELECTED;
        for (auto& pBild : bilder)
            pBild->m_nFlags ^= CBild::FLAG_SELECTED;
        benchmark::ClobberMemory();
    }
    CheckEqual(state, markiert(), 0, "pictures selected after inverting");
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
