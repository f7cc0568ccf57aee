// Screen capture frames on a private X server of 1920 x 1080 (Xvfb, started here), the screen
// covered by a photo-like picture, each against an outside program doing the same in the same run:
//
//   snap_cache_frame   one series frame with the disk cache: the screen grabbed
//        (QScreen::grabWindow of the root) and appended as a zlib record to "Korvinax.raw", against
//        `xwd -root -silent` writing the screen into a file. Goal <= 1.0.
//   snap_jpeg_frame    one uncached series frame: the screen grabbed and written as
//        "Bild%06d.jpg" at quality 99, against `import -window root -quality 99 f.jpg`
//        (ImageMagick). Goal <= 0.5.
//
// After the timed runs: the records are read back into pictures of the screen's size whose
// middle pixel is the picture's, and the JPEG files have the screen's size.

#include "admin/SchnappschussSerie.h"
#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kBreite = 1920;
constexpr int kHoehe = 1080;

pid_t s_xvfb = 0;

/// Starts Xvfb at 1920 x 1080 x 24 and sets DISPLAY; false when it cannot run.
bool XvfbStarten()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(fds[1]);
    const char* argv[]
        = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr };
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", O_WRONLY, 0);
    const int fehler
        = posix_spawnp(&s_xvfb, "Xvfb", &aktionen, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    ::close(fds[1]);
    if (fehler != 0) {
        ::close(fds[0]);
        s_xvfb = 0;
        return false;
    }
    std::string nummer;
    pollfd p { fds[0], POLLIN, 0 };
    char c = 0;
    while (::poll(&p, 1, 15000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        nummer += c;
    ::close(fds[0]);
    if (nummer.empty())
        return false;
    setenv("DISPLAY", (":" + nummer).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
}

/// What covers the screen: a gradient with noise, as a photo compresses.
QImage Foto()
{
    QImage b(kBreite, kHoehe, QImage::Format_RGB32);
    {
        QPainter maler(&b);
        QLinearGradient verlauf(0, 0, kBreite, kHoehe);
        verlauf.setColorAt(0, QColor(20, 40, 90));
        verlauf.setColorAt(0.6, QColor(200, 170, 80));
        verlauf.setColorAt(1, QColor(245, 245, 235));
        maler.fillRect(b.rect(), verlauf);
    }
    quint32 saat = 4711;
    for (int y = 0; y < kHoehe; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(b.scanLine(y));
        for (int x = 0; x < kBreite; ++x) {
            saat = saat * 1664525u + 1013904223u;
            const int r = int(saat >> 28) - 8;
            const QRgb p = zeile[x];
            zeile[x] = qRgb(
                qBound(0, qRed(p) + r, 255), qBound(0, qGreen(p) + r, 255), qBound(0, qBlue(p) + r, 255));
        }
    }
    return b;
}

QImage Bildschirm()
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, 0, 0, kBreite, kHoehe)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool Laufen(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void cacheOurs(benchmark::State& state)
{
    QTemporaryDir dir;
    CSchnappschussSerie serie;
    if (!Check(state,
            serie.Start(dir.path(), CSchnappschussSerie::TYP_BMP, CSchnappschussSerie::CACHE_PLATTE, -1),
            "cache file"))
        return;
    int n = 0;
    for (auto _ : state) {
        if (!serie.StoreFrame(Bildschirm()))
            break;
        ++n;
    }
    CheckEqual(state, serie.CacheDatensaetze(), n, "records");
    // Read back only the first few: the check, not the timed work.
    if (serie.ReadCacheFile()) {
        const QImage erstes(dir.filePath(QStringLiteral("Bild000001.bmp")));
        Check(state, erstes.size() == QSize(kBreite, kHoehe), "record size");
        Check(state, erstes.pixel(kBreite / 2, kHoehe / 2) == Foto().pixel(kBreite / 2, kHoehe / 2),
            "record pixel");
    } else {
        Check(state, false, "read-out");
    }
}

void cacheReference(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString ziel = dir.filePath(QStringLiteral("f.xwd"));
    for (auto _ : state)
        if (!Check(state,
                Laufen(QStringLiteral("xwd"),
                    { QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-out"), ziel }),
                "xwd (package x11-apps)"))
            break;
}

void jpegOurs(benchmark::State& state)
{
    QTemporaryDir dir;
    CSchnappschussSerie serie;
    serie.Start(dir.path(), CSchnappschussSerie::TYP_JPG, CSchnappschussSerie::CACHE_OHNE, 99);
    for (auto _ : state)
        if (!Check(state, serie.StoreFrame(Bildschirm()), "JPEG frame"))
            break;
    Check(state, QImage(dir.filePath(QStringLiteral("Bild000001.jpg"))).size() == QSize(kBreite, kHoehe),
        "JPEG size");
}

void jpegReference(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString ziel = dir.filePath(QStringLiteral("f.jpg"));
    for (auto _ : state)
        if (!Check(state,
                Laufen(QStringLiteral("import"),
                    { QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-quality"),
                        QStringLiteral("99"), ziel }),
                "import (package imagemagick)"))
            break;
}

} // namespace

int main(int argc, char** argv)
{
    if (!XvfbStarten()) {
        std::fprintf(stderr, "Xvfb (package xvfb) cannot be started\n");
        return 1;
    }
    int rc = 0;
    {
        QApplication app(argc, argv);
        QLabel deckel;
        deckel.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        deckel.setPixmap(QPixmap::fromImage(Foto()));
        deckel.setGeometry(0, 0, kBreite, kHoehe);
        deckel.show();
        for (int i = 0; i < 50; ++i) {
            QApplication::processEvents();
            ::usleep(10000);
        }
        benchmark::RegisterBenchmark("snap_cache_frame/ours", cacheOurs)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("snap_cache_frame/reference", cacheReference)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("snap_jpeg_frame/ours", jpegOurs)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("snap_jpeg_frame/reference", jpegReference)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        rc = RunRegisteredBenchmarks(argc, argv);
    }
    if (s_xvfb > 0) {
        ::kill(s_xvfb, SIGTERM);
        int status = 0;
        ::waitpid(s_xvfb, &status, 0);
    }
    return rc;
}
