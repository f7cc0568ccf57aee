// The thumbnail maker: a batch made on worker threads gives the pixels the picture record
// makes on the GUI thread, every failure arrives as a reason, and cancel() and the
// destructor leave nothing behind - no delivery after cancel(), no worker after the maker.
// It runs in the thread-test program, so ThreadSanitizer watches the workers.

#include "core/image/ThumbnailMaker.h"
#include "core/image/FileThumbnail.h"
#include "core/record/Bild.h"
#include "tests/platform/wmf/EmfTestDatei.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/ImageBytes.h"
#include "tests/support/TempTree.h"

#include <QtCore/QBuffer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QImageWriter>
#include <atomic>
#include <chrono>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <thread>

#if defined(__SANITIZE_THREAD__)
// Debian's Qt is not built with ThreadSanitizer: its mutexes are futexes it cannot see, so
// memory Qt hands from thread to thread inside its event queue (the queued call that tells
// the GUI thread to look into the maker's outbox) and its helper threads looks like a race.
// What Qt's libraries and its image plugins do is left out; every access of ours is checked.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Gui.so\n"
           "called_from_lib:libqjpeg.so\n";
}

// QProcess starts the metafile child with a vfork-like clone that shares this process's
// memory until the child runs exec, so ThreadSanitizer's after-fork flag lands in this
// process and would kill the next thread it starts (the next test's workers, when the
// program runs all tests at once rather than one per process under CTest).
extern "C" const char* __tsan_default_options()
{
    return "die_after_fork=0";
}
#endif

namespace {

using Reason = FileThumbnail::Reason;

QByteArray encode(const QImage& image, const char* format, int quality = 90)
{
    return EncodeImage(image, format, quality);
}

/// A gradient with a fine deterministic texture, so a decode at reduced size and its
/// averaging show in every pixel (a flat colour would hide a wrong scale). Computed pixel by
/// pixel: the fixtures stay small and never go through Qt's own helper threads.
QImage photo(int width, int height, quint32 seed, QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(width, height, format);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 27) - 16;
            const int r = 30 + 190 * x / width, g = 60 + 120 * y / height,
                      b = 140 - 100 * (x + y) / (width + height);
            const int alpha = format == QImage::Format_RGB32 ? 255 : 128 + 127 * y / height;
            row[x] = qRgba(
                qBound(0, r + noise, 255), qBound(0, g + noise, 255), qBound(0, b - noise, 255), alpha);
        }
    }
    return picture;
}

/// Adds an embedded JPEG thumbnail and an orientation ("turned right") to a JPEG file.
void addExif(const QString& path, const QByteArray& thumbnailJpeg)
{
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    ASSERT_TRUE(image.get());
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Orientation"] = uint16_t(6);
    Exiv2::ExifThumb(exif).setJpegThumbnail(
        reinterpret_cast<const Exiv2::byte*>(thumbnailJpeg.constData()), long(thumbnailJpeg.size()));
    image->writeMetadata();
}

/// What the picture record builds for the file on this thread (CBild::CreateThumbnail
/// with no picture bitmap held); null when it builds none.
QImage recordThumbnail(const QString& path, const QSize& stored)
{
    CBild bild;
    bild.SetText(path, CBild::TEXT_DATEINAME);
    bild.SetBildSize(stored.width(), stored.height());
    bild.CreateThumbnail();
    return bild.HasThumbnail() ? *bild.GetThumbnail() : QImage();
}

/// Everything `maker` delivers until it says allMade (at most a minute), by id. An id
/// delivered twice fails the test.
std::map<qint64, FileThumbnail::Result> collect(CThumbnailMaker& maker)
{
    std::map<qint64, FileThumbnail::Result> got;
    QEventLoop loop;
    QObject::connect(&maker, &CThumbnailMaker::thumbnailMade, &loop,
        [&got](qint64 id, const FileThumbnail::Result& result) {
            EXPECT_TRUE(got.emplace(id, result).second) << "delivered twice: " << id;
        });
    QObject::connect(&maker, &CThumbnailMaker::allMade, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, [&loop] {
        ADD_FAILURE() << "the maker did not finish within a minute";
        loop.quit();
    });
    if (maker.pendingCount() > 0)
        loop.exec();
    return got;
}

/// Serves the GUI thread's events for `ms` milliseconds.
void serveEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class ThumbnailMakerTest : public CoreServicesFixture
{
protected:
    QString write(const QString& name, const QByteArray& bytes) { return m_tree.write(name, bytes); }

    TempTree m_tree;
};

TEST_F(ThumbnailMakerTest, ABatchOnWorkersGivesThePixelsOfThePictureRecord)
{
    const QImage camera = photo(400, 300, 7);
    const QString exifJpeg = write(QStringLiteral("camera.jpg"), encode(camera, "jpeg"));
    addExif(exifJpeg, encode(photo(160, 120, 8), "jpeg", 95));
    ASSERT_FALSE(HasFatalFailure());
    const QString emf = write(QStringLiteral("drawing.emf"), EmfTestDatei::Bild(480, 240));

    struct Case
    {
        QString path;
        QSize stored; ///< as the record stores it; 0 x 0: never measured
        bool intern;
        QSize expected;
    };
    // Sizes where the JPEG decoder reduces by an eighth that is not the final size, so the
    // averaging after the reduced decode counts too.
    const Case cases[] = {
        { write(QStringLiteral("photo.jpg"), encode(photo(360, 270, 1), "jpeg")), { 360, 270 }, false,
            { 200, 150 } },
        { write(QStringLiteral("unmeasured.jpg"), encode(photo(270, 360, 2), "jpeg")), { 0, 0 }, false,
            { 150, 200 } },
        // A record whose stored size differs from the file fits the file into its box.
        { write(QStringLiteral("restored.jpg"), encode(photo(300, 200, 3), "jpeg")), { 400, 400 }, false,
            { 200, 133 } },
        { write(QStringLiteral("alpha.png"), encode(photo(240, 400, 4, QImage::Format_ARGB32), "png")),
            { 240, 400 }, false, { 120, 200 } },
        { write(QStringLiteral("small.jpg"), encode(photo(150, 100, 5), "jpeg")), { 150, 100 }, false,
            { 150, 100 } },
        // The orientation tag is not applied (pictures show as stored); with the Intern
        // switch the embedded thumbnail is stretched to the box.
        { exifJpeg, { 400, 300 }, false, { 200, 150 } },
        { exifJpeg, { 400, 300 }, true, { 200, 150 } },
        // Drawn by the metafile child, started from a worker.
        { emf, { 480, 240 }, false, { 200, 100 } },
    };

    CThumbnailMaker maker(3);
    EXPECT_EQ(maker.threadCount(), 3);
    // Every case twice, so several workers decode the same files at once.
    constexpr qint64 kRounds = 2;
    const qint64 count = qint64(std::size(cases));
    for (qint64 round = 0; round < kRounds; ++round) {
        for (qint64 i = 0; i < count; ++i) {
            const Case& c = cases[i];
            maker.queue(round * 100 + i, { c.path, c.stored, c.intern, 0 });
        }
    }
    EXPECT_EQ(maker.pendingCount(), kRounds * count);
    const auto got = collect(maker);
    EXPECT_EQ(maker.pendingCount(), 0);
    ASSERT_EQ(qint64(got.size()), kRounds * count);

    for (qint64 i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.path.toStdString() + (c.intern ? " intern" : ""));
        changeServices([&c](CoreServices& s) { s.start.thumbnailIntern = c.intern; });
        const QImage expected = recordThumbnail(c.path, c.stored);
        ASSERT_EQ(expected.size(), c.expected);
        for (qint64 round = 0; round < kRounds; ++round) {
            const FileThumbnail::Result& result = got.at(round * 100 + i);
            EXPECT_EQ(result.reason, Reason::Made);
            EXPECT_EQ(result.thumbnail.format(), QImage::Format_ARGB32);
            EXPECT_TRUE(result.thumbnail == expected) << "round " << round;
        }
    }
}

TEST_F(ThumbnailMakerTest, EveryFailureArrivesAsItsReason)
{
    const QByteArray png = encode(photo(300, 200, 11), "png");
    // The pixel data's checksum no longer fits: the header reads, the picture does not.
    QByteArray brokenData = png;
    const qsizetype idat = brokenData.indexOf("IDAT");
    ASSERT_GT(idat, 0);
    brokenData[idat + 20] = char(brokenData[idat + 20] ^ 0x55);
    const QByteArray jpeg = encode(photo(400, 250, 12), "jpeg");

    struct Case
    {
        const char* what;
        QString path;
        qint64 askAbovePixels;
        bool intern;
        Reason reason;
        QSize pictureSize;
    };
    const Case cases[] = {
        { "no path", QString(), 0, false, Reason::Missing, {} },
        { "no file", m_tree.file(QStringLiteral("gone.jpg")), 0, false, Reason::Missing, {} },
        { "no picture", write(QStringLiteral("text.jpg"), "just some words"), 0, false, Reason::Unreadable,
            {} },
        { "cut in the header", write(QStringLiteral("cut.jpg"), jpeg.left(40)), 0, false, Reason::Unreadable,
            {} },
        { "damaged data", write(QStringLiteral("damaged.png"), brokenData), 0, false, Reason::NotDecoded,
            { 300, 200 } },
        { "above the question's limit", write(QStringLiteral("large.jpg"), jpeg), 90000, false,
            Reason::TooLarge, { 400, 250 } },
        { "at the limit", m_tree.file(QStringLiteral("large.jpg")), 100000, false, Reason::Made,
            { 400, 250 } },
        { "asked and queued again", m_tree.file(QStringLiteral("large.jpg")), 0, false, Reason::Made,
            { 400, 250 } },
        { "no question with Intern", m_tree.file(QStringLiteral("large.jpg")), 90000, true, Reason::Made,
            { 400, 250 } },
    };

    CThumbnailMaker maker(2);
    for (qint64 i = 0; i < qint64(std::size(cases)); ++i)
        maker.queue(i, { cases[i].path, QSize(), cases[i].intern, cases[i].askAbovePixels });
    const auto got = collect(maker);
    ASSERT_EQ(got.size(), std::size(cases));
    for (qint64 i = 0; i < qint64(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const FileThumbnail::Result& result = got.at(i);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.pictureSize, c.pictureSize);
        // Made: fitted into the file's own size, as no size is stored.
        EXPECT_EQ(result.thumbnail.size(), c.reason == Reason::Made ? QSize(200, 125) : QSize(0, 0));
        // The same file gives the same answer on this thread.
        const FileThumbnail::Result here
            = FileThumbnail::Make({ c.path, QSize(), c.intern, c.askAbovePixels });
        EXPECT_EQ(here.reason, c.reason);
        EXPECT_TRUE(here.thumbnail == result.thumbnail);
    }
    // The record builds nothing where the maker has no thumbnail.
    EXPECT_TRUE(recordThumbnail(cases[4].path, QSize()).isNull());
    EXPECT_TRUE(recordThumbnail(cases[2].path, QSize()).isNull());
}

std::atomic<int> g_decodesStarted { 0 };

/// Installed as the decode hook: counts the decodes that start and holds each worker for
/// a while, so a batch is still running when the test cancels it or destroys the maker.
void slowDecode(const QString&, const QSize&)
{
    g_decodesStarted.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

/// A batch slow enough to cancel half-way.
class CancelTest : public ThumbnailMakerTest
{
protected:
    void SetUp() override
    {
        ThumbnailMakerTest::SetUp();
        // One file is enough: each job decodes it again.
        m_path = write(QStringLiteral("picture.png"), encode(photo(300, 200, 21), "png"));
        g_decodesStarted = 0;
        changeServices([](CoreServices& s) { s.settings.decodeHook = &slowDecode; });
    }

    FileThumbnail::Input input() const { return { m_path, QSize(300, 200), false, 0 }; }

    QString m_path;
};

TEST_F(CancelTest, NothingQueuedBeforeCancelIsDeliveredAfterIt)
{
    CThumbnailMaker maker(2);
    std::vector<qint64> delivered;
    QObject::connect(&maker, &CThumbnailMaker::thumbnailMade, &maker,
        [&delivered](qint64 id, const FileThumbnail::Result&) { delivered.push_back(id); });
    int allMade = 0;
    QObject::connect(&maker, &CThumbnailMaker::allMade, &maker, [&allMade] { ++allMade; });

    constexpr int kJobs = 40;
    for (int i = 0; i < kJobs; ++i)
        maker.queue(i, input());
    // Half-way: a few delivered, the workers busy with the next ones.
    QEventLoop loop;
    const auto quitAtThree = QObject::connect(&maker, &CThumbnailMaker::thumbnailMade, &loop,
        [&delivered, &loop](qint64, const FileThumbnail::Result&) {
            if (delivered.size() >= 3)
                loop.quit();
        });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(quitAtThree);
    ASSERT_GE(delivered.size(), 3u);
    ASSERT_LT(delivered.size(), size_t(kJobs));

    // Results the workers finish now are posted but not yet delivered while this thread
    // serves no events; cancel() must drop them too.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    maker.cancel();
    const size_t atCancel = delivered.size();
    EXPECT_EQ(maker.pendingCount(), 0);
    serveEvents(1000);
    EXPECT_EQ(delivered.size(), atCancel);
    EXPECT_EQ(allMade, 0);

    // The maker works on for jobs queued afterwards, and delivers only those.
    maker.queue(1000, input());
    maker.queue(1001, input());
    const auto got = collect(maker);
    EXPECT_EQ(got.size(), 2u);
    EXPECT_TRUE(got.count(1000) && got.count(1001));
    ASSERT_EQ(delivered.size(), atCancel + 2);
    EXPECT_EQ(allMade, 1);
    for (size_t i = atCancel; i < delivered.size(); ++i)
        EXPECT_GE(delivered[i], 1000);
}

TEST_F(CancelTest, AReceiverThatCancelsGetsNothingMore)
{
    CThumbnailMaker maker(2);
    std::vector<qint64> delivered;
    int allMade = 0;
    QObject::connect(&maker, &CThumbnailMaker::thumbnailMade, &maker,
        [&delivered, &maker](qint64 id, const FileThumbnail::Result&) {
            delivered.push_back(id);
            maker.cancel(); // the user closed the window on the first thumbnail
        });
    QObject::connect(&maker, &CThumbnailMaker::allMade, &maker, [&allMade] { ++allMade; });
    for (int i = 0; i < 12; ++i)
        maker.queue(i, input());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (delivered.empty() && std::chrono::steady_clock::now() < deadline)
        serveEvents(10);
    // Let the workers finish what they hold and post it; none of it may arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    serveEvents(300);
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_EQ(allMade, 0);
    EXPECT_EQ(maker.pendingCount(), 0);
}

TEST_F(CancelTest, NoWorkerOutlivesAMakerDestroyedWhileItDecodes)
{
    int delivered = 0;
    QObject receiver;
    std::shared_ptr<const std::atomic<int>> alive;
    {
        auto maker = std::make_unique<CThumbnailMaker>(4);
        alive = maker->workersAlive();
        QObject::connect(maker.get(), &CThumbnailMaker::thumbnailMade, &receiver,
            [&delivered](qint64, const FileThumbnail::Result&) { ++delivered; });
        for (int i = 0; i < 40; ++i)
            maker->queue(i, input());
        // Every worker is inside a decode.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (g_decodesStarted.load() < 4 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(g_decodesStarted.load(), 4);
        maker->cancel();
        maker.reset();
    }
    // Destroyed: no worker runs, starts another decode or delivers anything later.
    const int startedAtEnd = g_decodesStarted.load();
    EXPECT_LT(startedAtEnd, 40);
    EXPECT_EQ(alive->load(), 0);
    serveEvents(500);
    EXPECT_EQ(g_decodesStarted.load(), startedAtEnd);
    EXPECT_EQ(delivered, 0);
}

TEST_F(CancelTest, DestroyingAMakerWithoutCancelAlsoJoinsItsWorkers)
{
    // The maker's own workers, counted by themselves: other threads of the process (the
    // runtime's, Qt's, a checker's) come and go as they like.
    std::shared_ptr<const std::atomic<int>> alive;
    {
        CThumbnailMaker maker(3);
        alive = maker.workersAlive();
        EXPECT_EQ(alive->load(), 3);
        for (int i = 0; i < 6; ++i)
            maker.queue(i, input());
    }
    EXPECT_EQ(alive->load(), 0);
    // Without a count: as many workers as cores, at least one.
    CThumbnailMaker defaults;
    EXPECT_GE(defaults.threadCount(), 1);
}

} // namespace
