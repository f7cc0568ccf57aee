#include "admin/ImportKopierer.h"

#include "platform/exif/PropertyItems.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>
#include <cerrno>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies `from` to the new file `to` (O_EXCL: a name handed out twice must not clobber),
// in kernel space where the file systems allow it. 0 or the errno value; on failure `to`
// is removed.
int kopiere(const QString& from, const QString& to)
{
    const QByteArray quelle = QFile::encodeName(from);
    const QByteArray ziel = QFile::encodeName(to);
    const int in = ::open(quelle.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat st
    {
    };
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int fehler = errno ? errno : EINVAL;
        ::close(in);
        return fehler;
    }
    const int out = ::open(ziel.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int fehler = errno;
        ::close(in);
        return fehler;
    }
    int fehler = 0;
    off_t rest = st.st_size;
    while (rest > 0) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(rest), 0);
        if (n > 0) {
            rest -= n;
            continue;
        }
        if (n == 0)
            break; // the file shrank meanwhile: what is there is copied
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) {
            // A file system without kernel copy: plain reads and writes.
            char puffer[1 << 16];
            for (;;) {
                const ssize_t gelesen = ::read(in, puffer, sizeof puffer);
                if (gelesen < 0 && errno == EINTR)
                    continue;
                if (gelesen < 0) {
                    fehler = errno;
                    break;
                }
                if (gelesen == 0)
                    break;
                ssize_t geschrieben = 0;
                while (geschrieben < gelesen) {
                    const ssize_t w = ::write(out, puffer + geschrieben, size_t(gelesen - geschrieben));
                    if (w < 0 && errno == EINTR)
                        continue;
                    if (w < 0) {
                        fehler = errno;
                        break;
                    }
                    geschrieben += w;
                }
                if (fehler)
                    break;
            }
            break;
        }
        fehler = errno;
        break;
    }
    if (::close(out) != 0 && !fehler)
        fehler = errno;
    ::close(in);
    if (fehler)
        ::unlink(ziel.constData());
    return fehler;
}

int zaehleFrames(const QString& pfad)
{
    QImageReader reader(pfad);
    // JPEG and PNG hold one picture; asking the reader would parse the whole file.
    const QByteArray format = reader.format();
    if (format == "jpeg" || format == "jpg" || format == "png" || format == "bmp")
        return 1;
    return std::max(1, reader.imageCount());
}

} // namespace

CImportKopierer::Ergebnis CImportKopierer::Ausfuehren(const Auftrag& auftrag)
{
    Ergebnis ergebnis;
    if (!auftrag.ziel.isEmpty())
        ergebnis.fehler = kopiere(auftrag.quelle, auftrag.ziel);
    if (ergebnis.fehler == 0) {
        ergebnis.metadaten.properties = PropertyItems::read(auftrag.quelle);
        ergebnis.metadaten.frameCount = zaehleFrames(auftrag.quelle);
        ergebnis.metadaten.sourcePath = auftrag.quelle;
    }
    return ergebnis;
}
