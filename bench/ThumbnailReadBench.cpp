// Reading stored thumbnails the way the grid does: fetch the blob of a key from the
// Thumbnail table and decode it, over a database of 10,000 thumbnails. Two forms: JPEG
// (most pictures) and the raw form (header plus LZ-packed ARGB, for ico/gif/wmf/emf).
// References do the same with the plain sqlite3 API and the decoders a program would
// reach for without our format: Qt's JPEG reader, and zlib (level 1) for raw pixels, each
// row's pixels packed on their own into a table of the reference's own beside ours. After
// the timed runs each side's last picture must have the size stored for it, and in the raw
// form its very pixels.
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
        db.Close();
        if (!raw)
            return;
        // The reference's stored form of the raw thumbnails: each row's pixels, zlib level 1.
        sqlite3* pDB = nullptr;
        sqlite3_open_v2(QFile::encodeName(datei).constData(), &pDB, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(
            pDB, "CREATE TABLE ZLIB (ID INTEGER PRIMARY KEY, Pixel BLOB); BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(pDB, "INSERT INTO ZLIB (ID, Pixel) VALUES (?1, ?2)", -1, &stmt, nullptr);
        for (int i = 1; i <= kAnzahl; ++i) {
            const QImage img = beispiel(i % 50);
            uLongf n = compressBound(uLong(img.sizeInBytes()));
            QByteArray gepackt(qsizetype(n), Qt::Uninitialized);
            compress2(
                reinterpret_cast<Bytef*>(gepackt.data()), &n, img.constBits(), uLong(img.sizeInBytes()), 1);
            sqlite3_bind_int64(stmt, 1, i);
            sqlite3_bind_blob(stmt, 2, gepackt.constData(), int(n), SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(pDB, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(pDB);
    }
};

Datenbank& datenbank(bool raw)
{
    static Datenbank jpeg(false);
    static Datenbank rawDb(true);
    return raw ? rawDb : jpeg;
}

/// Checks that every read of the run gave a picture, and that the last one, of `key`, has the
/// size stored for it and, in the raw form, its very pixels.
void pruefeGelesen(benchmark::State& state, qint64 gelesen, const QImage& letztes, qint64 key, bool raw)
{
    if (Planted("count"))
        --gelesen;
    if (!CheckEqual(state, gelesen, state.iterations() * kProDurchlauf, "thumbnails read and decoded"))
        return;
    const QImage erwartet = beispiel(int(key % 50));
    bool gleich = letztes.size() == erwartet.size();
    if (gleich && raw)
        gleich = letztes.convertToFormat(QImage::Format_ARGB32) == erwartet;
    Check(state, gleich, "the last thumbnail read is not the one stored for its key");
}

void ours(benchmark::State& state, bool raw)
{
    Datenbank& d = datenbank(raw);
    CKuvoSQLite db(QString {});
    db.Open(d.datei, false, true);
    qint64 key = 1;
    qint64 gelesen = 0;
    QImage letztes;
    qint64 letzterKey = 0;
    for (auto _ : state) {
        for (int i = 0; i < kProDurchlauf; ++i) {
            QImage img;
            db.GetRecSetThumbnail()->Read(
                key, [&img](QByteArrayView blob) { ThumbnailBlob::Decode(blob, img); });
            benchmark::DoNotOptimize(img);
            gelesen += !img.isNull();
            letzterKey = key;
            if (i == kProDurchlauf - 1)
                letztes = img;
            key = key % kAnzahl + 1;
        }
    }
    state.SetItemsProcessed(state.iterations() * kProDurchlauf);
    pruefeGelesen(state, gelesen, letztes, letzterKey, raw);
}

void reference(benchmark::State& state, bool raw)
{
    Datenbank& d = datenbank(raw);
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(d.datei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(pDB,
        raw ? "SELECT Pixel FROM ZLIB WHERE ID = ?1" : "SELECT Thumbnail FROM [THUMBNAIL] WHERE ID = ?1", -1,
        &stmt, nullptr);
    qint64 key = 1;
    qint64 gelesen = 0;
    QImage letztes;
    qint64 letzterKey = 0;
    for (auto _ : state) {
        for (int i = 0; i < kProDurchlauf; ++i) {
            sqlite3_bind_int64(stmt, 1, key);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* data = static_cast<const uchar*>(sqlite3_column_blob(stmt, 0));
                const int size = sqlite3_column_bytes(stmt, 0);
                QImage img;
                if (raw) {
                    // The row's own pixels, read in place as ours reads them, into an image
                    // of its own per read, as ours gives.
                    img = QImage(200, 150, QImage::Format_ARGB32);
                    uLongf n = uLongf(img.sizeInBytes());
                    gelesen += uncompress(img.bits(), &n, data, uLong(size)) == Z_OK;
                } else {
                    gelesen += img.loadFromData(data, size, "JPEG");
                }
                benchmark::DoNotOptimize(img);
                letzterKey = key;
                if (i == kProDurchlauf - 1)
                    letztes = img;
            }
            sqlite3_reset(stmt);
            key = key % kAnzahl + 1;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(pDB);
    state.SetItemsProcessed(state.iterations() * kProDurchlauf);
    pruefeGelesen(state, gelesen, letztes, letzterKey, raw);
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
