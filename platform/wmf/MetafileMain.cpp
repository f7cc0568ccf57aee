// korvinax-metafile: draws one metafile for the program in a process of its own, so
// that a crash or a runaway allocation inside the metafile libraries costs this process
// only and the program sees "cannot load". The protocol is in MetafileChild.h.

#include "platform/wmf/MetafileChild.h"
#include "platform/wmf/MetafileRenderer.h"
#include "platform/wmf/WmfBild.h"

#include <QtCore/QtEndian>
#include <QtGui/QGuiApplication>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVINAX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KORVINAX_SANITIZED 1
#endif
#endif

namespace {

bool writeAll(const char* data, qint64 length)
{
    while (length > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size_t(length));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= written;
    }
    return true;
}

/// Standard input up to one byte more than a metafile may have.
QByteArray readInput()
{
    QByteArray data;
    char buffer[65536];
    while (data.size() <= WmfBild::kMaxDateiBytes) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        data.append(buffer, got);
    }
    return data;
}

bool writeSize(const QSize& size)
{
    char head[8];
    qToLittleEndian<qint32>(size.width(), head);
    qToLittleEndian<qint32>(size.height(), head + 4);
    return writeAll(head, sizeof head);
}

int answer(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const QByteArray artArg(argv[1]);
    const QByteArray mode(argv[2]);
    if (artArg != "wmf" && artArg != "emf")
        return 2;
    const MetafileRenderer::Art art
        = artArg == "emf" ? MetafileRenderer::Art::Emf : MetafileRenderer::Art::Wmf;

    const QByteArray data = readInput();
    if (data.isEmpty() || data.size() > WmfBild::kMaxDateiBytes)
        return 1;

    if (mode == "size") {
        const QSize size = MetafileRenderer::NaturalSize(art, data);
        return size.isEmpty() || !writeSize(size) ? 1 : 0;
    }
    if (mode != "render" || argc < 5)
        return 2;
    const QSize wanted(std::atoi(argv[3]), std::atoi(argv[4]));

    // The SVG renderer draws text through Qt's fonts, which need the application object.
    std::unique_ptr<QGuiApplication> app;
    int appArgc = 1;
    if (art == MetafileRenderer::Art::Emf) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(appArgc, argv);
    }

    QImage image = MetafileRenderer::Render(art, data, wanted.isEmpty() ? QSize() : wanted);
    if (image.isNull())
        return 1;
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (!writeSize(image.size()))
        return 1;
    for (int y = 0; y < image.height(); ++y) {
        if (!writeAll(reinterpret_cast<const char*>(image.constScanLine(y)), qint64(image.width()) * 4))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
#ifndef KORVINAX_SANITIZED
    // First of all, before any library allocates: a crafted file that makes a library
    // ask for gigabytes gets a failed allocation here instead of the machine's memory.
    const rlimit limit { rlim_t(MetafileChild::kSpeicherBytes), rlim_t(MetafileChild::kSpeicherBytes) };
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        return 3;
#endif
    const int status = answer(argc, argv);
    // No destructors, no exit handlers: the libraries' leftovers die with the process,
    // and a leak checker of a sanitizer build has nothing to say about them.
    std::fflush(stdout);
    ::_exit(status);
}
