// Reading stored thumbnails the way the grid does: fetch the blob of a key from the
// Thumbnail table and decode it, over a database of 10,000 thumbnails. Two forms: JPEG
// (most pictures) and the raw form (header plus LZ-packed ARGB, for ico/gif/wmf/emf).
// References do the same with the plain sqlite3 API and the decoders a program would
// reach for without our format: Qt's JPEG reader, and zlib (level 1) for raw pixels.
//
// Ours reads as the grid does (CKuvo::LeseThumbnail over the SQLite engine): the record
// set's kept select hands the row's bytes to the decoder in place.
//
// The whole process runs with the program's heap settings (platform/memory/HeapSettings.h),
// the references too, so the ratio compares the reading and not the heap: in the C
// library's defaults every freed image goes back to the kernel, which makes the JPEG
// reference about five times slower than with the settings.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/db/KuvoSQLite.h"
#include "core/db/RecSetSQLite.h"
#include "core/image/ThumbnailBlob.h"
#include "platform/memory/HeapSettings.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <zlib.h>

#include <memory>

namespace {

constexpr int kAnzahl = 10000;
constexpr int kProDurchlauf = 500;

QImage beispiel(int i)
{
    QImage img(200, 150, QImage::Format_ARGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 200, 150);
    g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 180, 220));
    g.setColorAt(1, QColor::fromHsv((i * 91) % 360, 120, 90));
    p.fillRect(img.rect(), g);
    p.drawEllipse(QPoint(60 + i % 80, 75), 30, 20);
    return img;
}

// One database per form, made once and shared by ours and the reference.
struct Datenbank
{
    QTemporaryDir dir;
    QString datei;
    QByteArray zlibPixel; ///< the reference's stored form of the raw thumbnail (one picture)

    explicit Datenbank(bool raw)
    {
        datei = dir.filePath(QStringLiteral("Korvinax.db"));
        CKuvoSQLite::CreateDatenbank(datei);
        CKuvoSQLite db(QString {});
        db.Open(datei, false, false);
        db.BeginTransaction();
        for (int i = 1; i <= kAnzahl; ++i) {
            const QImage img = beispiel(i % 50);
            const QByteArray blob = raw ? ThumbnailBlob::EncodeRaw(img) : ThumbnailBlob::EncodeJpeg(img, 80);
            db.GetRecSetThumbnail()->Write(true, i, blob);
        }
        db.CommitTransaction();
        const QImage img = beispiel(0);
        uLongf n = compressBound(uLong(img.sizeInBytes()));
        zlibPixel.resize(qsizetype(n));
        compress2(
            reinterpret_cast<Bytef*>(zlibPixel.data()), &n, img.constBits(), uLong(img.sizeInBytes()), 1);
        zlibPixel.resize(qsizetype(n));
    }
};

Datenbank& datenbank(bool raw)
{
    static Datenbank jpeg(false);
    static Datenbank rawDb(true);
    return raw ? rawDb : jpeg;
}

/// Checks that every read of the run gave a picture.
void pruefeGelesen(benchmark::State& state, qint64 gelesen)
{
    if (Planted("count"))
        --gelesen;
    CheckEqual(state, gelesen, state.iterations() * kProDurchlauf, "thumbnails read and decoded");
}

void ours(benchmark::State& state, bool raw)
{
    Datenbank& d = datenbank(raw);
    CKuvoSQLite db(QString {});
    db.Open(d.datei, false, true);
    qint64 key = 1;
    qint64 gelesen = 0;
    for (auto _ : state) {
        for (int i = 0; i < kProDurchlauf; ++i) {
            QImage img;
            db.GetRecSetThumbnail()->Read(
                key, [&img](QByteArrayView blob) { ThumbnailBlob::Decode(blob, img); });
            benchmark::DoNotOptimize(img);
            gelesen += !img.isNull();
            key = key % kAnzahl + 1;
        }
    }
    state.SetItemsProcessed(state.iterations() * kProDurchlauf);
    pruefeGelesen(state, gelesen);
}

void reference(benchmark::State& state, bool raw)
{
    Datenbank& d = datenbank(raw);
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(d.datei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(pDB, "SELECT Thumbnail FROM [THUMBNAIL] WHERE ID = ?1", -1, &stmt, nullptr);
    qint64 key = 1;
    qint64 gelesen = 0;
    for (auto _ : state) {
        for (int i = 0; i < kProDurchlauf; ++i) {
            sqlite3_bind_int64(stmt, 1, key);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* data = static_cast<const uchar*>(sqlite3_column_blob(stmt, 0));
                const int size = sqlite3_column_bytes(stmt, 0);
                if (raw) {
                    // The row is fetched (in place, as ours reads it), then the reference's
                    // own unpacking into an image of its own per read, as ours gives.
                    benchmark::DoNotOptimize(data);
                    benchmark::DoNotOptimize(size);
                    QImage pixel(200, 150, QImage::Format_ARGB32);
                    uLongf n = uLongf(pixel.sizeInBytes());
                    gelesen += uncompress(pixel.bits(), &n,
                                   reinterpret_cast<const Bytef*>(d.zlibPixel.constData()),
                                   uLong(d.zlibPixel.size()))
                        == Z_OK;
                    benchmark::DoNotOptimize(pixel);
                } else {
                    QImage img;
                    gelesen += img.loadFromData(data, size, "JPEG");
                    benchmark::DoNotOptimize(img);
                }
            }
            sqlite3_reset(stmt);
            key = key % kAnzahl + 1;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(pDB);
    state.SetItemsProcessed(state.iterations() * kProDurchlauf);
    pruefeGelesen(state, gelesen);
}

BENCHMARK_CAPTURE(ours, jpeg, false)->Name("thumbnail_read_jpeg/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reference, jpeg, false)
    ->Name("thumbnail_read_jpeg/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, raw, true)->Name("thumbnail_read_raw/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reference, raw, true)->Name("thumbnail_read_raw/reference")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // As the program's main does, before anything allocates.
    HeapSettings::applyForProgram();
    return RunRegisteredBenchmarks(argc, argv);
}
