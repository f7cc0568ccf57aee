// The camera-data search and the colour search over realistic amounts of pictures.
//
// bilddaten_suche/ours: 2,000 camera JPEGs (640 x 480 with a camera's metadata) tested for
//     "Blende 5,6 bis 8" as the search tests them (BilddatenSuche::MatchDatei: header and
//     metadata only), on the GUI thread. Goal: at most 1.0 times the reference.
// bilddaten_suche_alle_kerne/ours: the same with the files read on one worker per core in
//     read order (the ordered pipeline's walk, as the dialog runs it). Goal: at most 0.4 times.
// .../reference: one `exiv2 -g Exif.Photo.FNumber -Pv` over the same 2,000 files, its output
//     read to the end (a single process).
// bilddaten_suche_alle_kerne/reference_ein_thread: ours on the GUI thread alone (our own code;
//     goal: all cores at most 0.4 times one thread), its hits checked as ours.
//
// farbsuche/ours: 100,000 stored JPEG thumbnails (160 x 120) read from the Thumbnail table by
//     key, decoded and counted against the pass table (filled in the timed run: once per
//     search), on one thread. Goal: at most 1.2 times the reference.
// farbsuche_alle_kerne/ours: the blobs read on the calling thread, decoded and counted on one
//     worker per core in batches of 32, as the dialog hands them over. Goal: at most 0.4 times.
// .../reference: a plain sqlite3 loop over the same keys whose blobs Qt's reader decodes
//     (QImage::loadFromData): the decode floor of any colour search over stored thumbnails.
//
// All are timed by the wall clock. Afterwards ours must have found exactly the pictures the
// direct rule finds, and the references must have read every file and blob.
//
// The inputs are made once in the build tree's bench-cache ("suche-bilddaten-2000",
// "suche-farben-100000"; delete a folder to make it again).

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaths.h"
#include "core/db/KuvoSQLite.h"
#include "core/db/RecSetSQLite.h"
#include "core/image/ThumbnailBlob.h"
#include "platform/exif/PropertyItems.h"
#include "platform/memory/HeapSettings.h"
#include "search/BilddatenSuche.h"
#include "search/FarbFenster.h"
#include "search/SearchDialogBase.h"
#include "ui/work/LongOperationPump.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kDateien = 2000;
constexpr int kThumbnails = 100000;
constexpr int kMuster = 100;

/// The pipeline's item of one camera file and of one batch of thumbnails.
struct Treffer
{
    bool ja = false;
};
struct Anzahl
{
    int n = 0;
};

// ---- camera JPEGs ----

PropertyItem rational(quint32 id, quint32 z, quint32 n)
{
    PropertyItem item { id, PropertyItem::TypeRational, QByteArray(8, '\0') };
    qToLittleEndian(z, item.value.data());
    qToLittleEndian(n, item.value.data() + 4);
    return item;
}

PropertyItem kurz(quint32 id, quint16 wert)
{
    PropertyItem item { id, PropertyItem::TypeShort, QByteArray(2, '\0') };
    qToLittleEndian(wert, item.value.data());
    return item;
}

/// The f-number of file `i` in tenths: 2.8 to 11 in turn.
quint32 blende(int i)
{
    static constexpr quint32 kBlenden[] = { 28, 40, 56, 71, 80, 90, 110 };
    return kBlenden[i % 7];
}

QStringList kameraDateien()
{
    const QString ordner = benchpaths::cacheDir() + QStringLiteral("/suche-bilddaten-2000");
    QStringList dateien;
    for (int i = 0; i < kDateien; ++i)
        dateien.append(ordner + QStringLiteral("/%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    if (QFile::exists(dateien.last()))
        return dateien;
    QDir().mkpath(ordner);
    for (int i = 0; i < kDateien; ++i) {
        QImage bild(640, 480, QImage::Format_RGB32);
        QPainter p(&bild);
        QLinearGradient g(0, 0, 640, 480);
        g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 220));
        g.setColorAt(1, QColor::fromHsv((i * 91) % 360, 120, 80));
        p.fillRect(bild.rect(), g);
        p.end();
        QByteArray jpeg;
        {
            QBuffer puffer(&jpeg);
            puffer.open(QIODevice::WriteOnly);
            bild.save(&puffer, "JPEG", 88);
        }
        const PropertyItemList items = {
            PropertyItem { 0x010F, PropertyItem::TypeAscii, QByteArray("Leuchtwerk\0", 11) },
            PropertyItem { 0x0110, PropertyItem::TypeAscii, QByteArray("LW Alpha 24\0", 12) },
            rational(0x829A, 1, 60 + 10 * quint32(i % 20)),
            rational(0x829D, blende(i), 10),
            kurz(0x8827, quint16(100u << (i % 5))),
            kurz(0x9209, quint16(16 + i % 2)),
            rational(0x920A, 24 + quint32(i % 50), 1),
        };
        PropertyItems::writeToBuffer(jpeg, items);
        QFile datei(dateien[i]);
        if (datei.open(QIODevice::WriteOnly))
            datei.write(jpeg);
    }
    return dateien;
}

BilddatenSuche blendeSuche()
{
    BilddatenSuche suche;
    SUCH_KRITERIUM& k = suche.m_kriterien[BilddatenSuche::BLENDE];
    k.bVon = k.bBis = true;
    k.dVon = 5.6;
    k.dBis = 8;
    return suche;
}

long long erwarteteBlenden()
{
    long long n = 0;
    for (int i = 0; i < kDateien; ++i)
        n += blende(i) >= 56 && blende(i) <= 80;
    return n;
}

void bilddatenOurs(benchmark::State& state, int nArbeiter)
{
    const QStringList dateien = kameraDateien();
    const BilddatenSuche suche = blendeSuche();
    long long gefunden = 0;
    for (auto _ : state) {
        gefunden = 0;
        LongOperationPump pumpe;
        const int threads = SearchDialogBase::arbeiterThreads(nArbeiter);
        OrderedPipeline<Treffer> arbeit(pumpe, { threads }, SearchDialogBase::arbeiterUnterwegs(threads));
        arbeit.take = [&gefunden](int, Treffer& t, std::exception_ptr) {
            gefunden += t.ja;
            return true;
        };
        pumpe.run([&] {
            arbeit.begin();
            for (int i = 0; i < dateien.size(); ++i)
                arbeit.push([&](int, Treffer&, OrderedPipeline<Treffer>::Jobs& jobs) {
                    jobs.add(
                        0, [suche, pfad = dateien[i]] { return suche.MatchDatei(pfad); }, &Treffer::ja);
                });
            arbeit.finish();
        });
    }
    if (Planted("count"))
        --gefunden;
    CheckEqual(state, gefunden, erwarteteBlenden(), "pictures at f/5.6 to f/8");
}

void bilddatenEinThread(benchmark::State& state, int nArbeiter)
{
    EigeneReferenz(state);
    bilddatenOurs(state, nArbeiter);
}

void bilddatenReference(benchmark::State& state)
{
    const QStringList dateien = kameraDateien();
    const QString exiv2 = QStandardPaths::findExecutable(QStringLiteral("exiv2"));
    if (exiv2.isEmpty()) {
        state.SkipWithError("the exiv2 program is not installed");
        return;
    }
    long long zeilen = 0;
    for (auto _ : state) {
        QProcess p;
        p.start(exiv2,
            QStringList { QStringLiteral("-g"), QStringLiteral("Exif.Photo.FNumber"), QStringLiteral("-Pv") }
                + dateien);
        p.waitForFinished(-1);
        zeilen = p.readAllStandardOutput().count('\n');
    }
    CheckEqual(state, zeilen, kDateien, "f-numbers printed by exiv2");
}

// ---- stored thumbnails ----

QImage muster(int i)
{
    QImage img(160, 120, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 160, 120);
    g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 200, 220));
    g.setColorAt(1, QColor::fromHsv((i * 91) % 360, 120, 90));
    p.fillRect(img.rect(), g);
    p.fillRect(20, 20, 40 + i % 60, 60, QColor(20, 40, 220));
    return img;
}

QString thumbnailDatenbank()
{
    const QString ordner = benchpaths::cacheDir() + QStringLiteral("/suche-farben-100000");
    const QString datei = ordner + QStringLiteral("/Korvinax.db");
    if (QFile::exists(datei))
        return datei;
    QDir().mkpath(ordner);
    const QString neu = datei + QStringLiteral(".neu");
    QFile::remove(neu);
    CKuvoSQLite::CreateDatenbank(neu);
    {
        CKuvoSQLite db(QString {});
        db.Open(neu, false, false);
        db.BeginTransaction();
        QList<QByteArray> blobs;
        for (int i = 0; i < kMuster; ++i)
            blobs.append(ThumbnailBlob::EncodeJpeg(muster(i), 80));
        for (int k = 1; k <= kThumbnails; ++k)
            db.GetRecSetThumbnail()->Write(true, k, blobs[k % kMuster]);
        db.CommitTransaction();
    }
    QFile::rename(neu, datei);
    return datei;
}

/// The window of the search: blue, every tolerance "normal".
FarbFenster blauFenster()
{
    HLSDATEN blau;
    CRGBtoHLS::RGBtoHLS(0xFF0000u, blau);
    return FarbFenster::Berechne(blau, 30, 50);
}

/// The hits the direct rule gives over the stored thumbnails at 15 percent.
long long erwarteteTreffer(const QString& datei)
{
    static long long n = -1;
    if (n >= 0)
        return n;
    const FarbFenster f = blauFenster();
    CKuvoSQLite db(QString {});
    db.Open(datei, false, true);
    long long proMuster[kMuster] = {};
    for (int m = 0; m < kMuster; ++m) {
        QByteArray blob;
        db.GetRecSetThumbnail()->Read(m == 0 ? kMuster : m, blob);
        QImage img;
        ThumbnailBlob::Decode(blob, img);
        img = img.convertToFormat(QImage::Format_RGB32);
        long long treffer = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                treffer
                    += f.PasstFarbe(quint32(qRed(c)) | (quint32(qGreen(c)) << 8) | (quint32(qBlue(c)) << 16));
            }
        proMuster[m] = treffer * 100 / (img.width() * img.height()) >= 15;
    }
    n = 0;
    for (int k = 1; k <= kThumbnails; ++k)
        n += proMuster[k % kMuster];
    return n;
}

void farbeOurs(benchmark::State& state, int nArbeiter)
{
    const QString datei = thumbnailDatenbank();
    const long long erwartet = erwarteteTreffer(datei);
    CKuvoSQLite db(QString {});
    db.Open(datei, false, true);
    long long treffer = 0;
    for (auto _ : state) {
        auto pTabelle = std::make_shared<FarbTabelle>();
        pTabelle->Fuellen(blauFenster(), nArbeiter > 0);
        std::shared_ptr<const FarbTabelle> tabelle = pTabelle;
        treffer = 0;
        // As the dialog hands them over: batches of 32 blobs read here, decoded and counted
        // on the workers.
        LongOperationPump pumpe;
        const int threads = SearchDialogBase::arbeiterThreads(nArbeiter);
        OrderedPipeline<Anzahl> arbeit(pumpe, { threads }, SearchDialogBase::arbeiterUnterwegs(threads));
        arbeit.take = [&treffer](int, Anzahl& a, std::exception_ptr) {
            treffer += a.n;
            return true;
        };
        std::vector<QByteArray> stapel;
        const auto losschicken = [&] {
            arbeit.push([&](int, Anzahl&, OrderedPipeline<Anzahl>::Jobs& jobs) {
                jobs.add(
                    0,
                    [tabelle, blobs = std::move(stapel)] {
                        int n = 0;
                        for (const QByteArray& blob : blobs) {
                            QImage img;
                            n += ThumbnailBlob::Decode(blob, img) && tabelle->Anteil(img) >= 15;
                        }
                        return n;
                    },
                    &Anzahl::n);
            });
            stapel.clear();
        };
        pumpe.run([&] {
            arbeit.begin();
            for (int k = 1; k <= kThumbnails; ++k) {
                QByteArray blob;
                db.GetRecSetThumbnail()->Read(k, blob);
                stapel.push_back(std::move(blob));
                if (stapel.size() == 32)
                    losschicken();
            }
            if (!stapel.empty())
                losschicken();
            arbeit.finish();
        });
    }
    if (Planted("count"))
        --treffer;
    CheckEqual(state, treffer, erwartet, "thumbnails with 15 percent blue");
}

void farbeReference(benchmark::State& state)
{
    const QString datei = thumbnailDatenbank();
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(pDB, "SELECT Thumbnail FROM [THUMBNAIL] WHERE ID = ?1", -1, &stmt, nullptr);
    long long gelesen = 0;
    for (auto _ : state) {
        gelesen = 0;
        for (int k = 1; k <= kThumbnails; ++k) {
            sqlite3_bind_int64(stmt, 1, k);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                QImage img;
                gelesen += img.loadFromData(static_cast<const uchar*>(sqlite3_column_blob(stmt, 0)),
                    sqlite3_column_bytes(stmt, 0), "JPEG");
                benchmark::DoNotOptimize(img);
            }
            sqlite3_reset(stmt);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(pDB);
    CheckEqual(state, gelesen, kThumbnails, "thumbnails decoded");
}

int alleKerne()
{
    return SearchDialogBase::arbeiterThreads(-1);
}

BENCHMARK_CAPTURE(bilddatenOurs, eins, 0)
    ->Name("bilddaten_suche/ours")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bilddatenReference)
    ->Name("bilddaten_suche/reference")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bilddatenOurs, alle, alleKerne())
    ->Name("bilddaten_suche_alle_kerne/ours")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(bilddatenReference)
    ->Name("bilddaten_suche_alle_kerne/reference")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bilddatenEinThread, eins, 0)
    ->Name("bilddaten_suche_alle_kerne/reference_ein_thread")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(farbeOurs, eins, 0)->Name("farbsuche/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(farbeReference)->Name("farbsuche/reference")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(farbeOurs, alle, alleKerne())
    ->Name("farbsuche_alle_kerne/ours")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(farbeReference)
    ->Name("farbsuche_alle_kerne/reference")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    HeapSettings::applyForProgram();
    // The pipeline's results reach this thread through its event dispatcher, and its waits go
    // through the long-operation pump.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
