/*
 * Swaps a program file for a copy of another file and keeps the old one for an undo. Ersetze
 * writes the copy beside the target, gives the old file a second, hidden name and renames the copy
 * over the target. The returned Ersetzung must then go to either Behalte, which drops the old
 * file, or SetzeZurueck, which puts it back; after one of them the hidden name is used up.
 */
#include "platform/files/ProgrammErsetzen.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProgrammErsetzen {

namespace {

// Reads errno, so it has to run before any clean-up call that could change it.
QString fehlerText(const QString& strWas)
{
    return strWas + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// A hidden name beside `strZiel` that is free now: ".<name>.<art>-XXXXXX".
QByteArray versteckterName(const QString& strZiel, const char* art)
{
    const QFileInfo info(strZiel);
    static const char kZeichen[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray endung(6, 'x');
    // The array's size counts its closing NUL, so 63 - 1 = 62 characters can be drawn. A clash is
    // not looked for here; the callers notice it as EEXIST and draw again.
    for (char& c : endung)
        c = kZeichen[QRandomGenerator::system()->bounded(int(sizeof kZeichen - 1))];
    return QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + '.' + art + '-'
        + endung;
}

// Syncing the folder puts the rename itself on disk, which syncing the file does not cover. The
// swap already stands at this point, so the callers do not treat false as a failure.
bool syncOrdner(const QString& strZiel)
{
    const int fd = ::open(
        QFile::encodeName(QFileInfo(strZiel).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bOk = ::fsync(fd) == 0;
    ::close(fd);
    return bOk;
}

bool kopiere(int quelle, int ziel)
{
    char puffer[65536];
    for (;;) {
        const ssize_t n = ::read(quelle, puffer, sizeof puffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take less than asked: if 4096 of 65536 bytes go out, the next round starts at
        // offset 4096 with 61440 left.
        for (ssize_t geschrieben = 0; geschrieben < n;) {
            const ssize_t w = ::write(ziel, puffer + geschrieben, size_t(n - geschrieben));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            geschrieben += w;
        }
    }
}

} // namespace

std::optional<Ersetzung> Ersetze(const QString& strQuelle, const QString& strZiel, QString* pstrFehler)
{
    auto fehler = [pstrFehler](const QString& text) {
        if (pstrFehler)
            *pstrFehler = text;
        return std::nullopt;
    };
    const QByteArray ziel = QFile::encodeName(strZiel);
    struct stat st = {};
    if (::lstat(ziel.constData(), &st) != 0)
        return fehler(fehlerText(strZiel));
    // lstat does not follow links, so a link as target is refused; the rename would otherwise
    // replace the link and not its file. errno is set because fehlerText builds its message from
    // it.
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return fehler(fehlerText(strZiel));
    }
    const int quelle = ::open(QFile::encodeName(strQuelle).constData(), O_RDONLY | O_CLOEXEC);
    if (quelle < 0)
        return fehler(fehlerText(strQuelle));

    // 1. The new file beside the target, whole and synced, with the target's mode.
    QByteArray neu;
    int fd = -1;
    for (int i = 0; i < 100 && fd < 0; ++i) {
        neu = versteckterName(strZiel, "neu");
        // The file stays private with 0600 until its contents are complete and fchmod gives it the
        // target's mode.
        fd = ::open(neu.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const QString text = fehlerText(QFile::decodeName(neu));
        ::close(quelle);
        return fehler(text);
    }
    // The mode is set before fsync so that it is synced along with the contents.
    bool bOk = kopiere(quelle, fd) && ::fchmod(fd, st.st_mode & 07777) == 0 && ::fsync(fd) == 0;
    QString text = bOk ? QString() : fehlerText(QFile::decodeName(neu));
    ::close(quelle);
    // A late write error can surface at close, so it counts as well; an earlier failure keeps its
    // own text.
    if (::close(fd) != 0 && bOk) {
        bOk = false;
        text = fehlerText(QFile::decodeName(neu));
    }
    if (!bOk) {
        ::unlink(neu.constData());
        return fehler(text);
    }

    // 2. The old file stays reachable under a hidden name until the caller decides.
    QByteArray alt;
    bOk = false;
    for (int i = 0; i < 100 && !bOk; ++i) {
        alt = versteckterName(strZiel, "alt");
        // A hard link adds a name without copying, and the target never goes missing. link refuses
        // an existing name, so no other file is overwritten.
        bOk = ::link(ziel.constData(), alt.constData()) == 0;
        if (!bOk && errno != EEXIST)
            break;
    }
    if (!bOk) {
        text = fehlerText(strZiel);
        ::unlink(neu.constData());
        return fehler(text);
    }

    // 3. One step.
    if (::rename(neu.constData(), ziel.constData()) != 0) {
        // The target is still the old file here; removing both hidden names restores the starting
        // state.
        text = fehlerText(strZiel);
        ::unlink(neu.constData());
        ::unlink(alt.constData());
        return fehler(text);
    }
    syncOrdner(strZiel);
    return Ersetzung { strZiel, QFile::decodeName(alt) };
}

bool Behalte(const Ersetzung& ersetzung)
{
    return ::unlink(QFile::encodeName(ersetzung.strAlt).constData()) == 0;
}

bool SetzeZurueck(const Ersetzung& ersetzung)
{
    // The rename puts the old file over the new one in one step and consumes the hidden name; on
    // failure the new file stays in place.
    const bool bOk = ::rename(QFile::encodeName(ersetzung.strAlt).constData(),
                         QFile::encodeName(ersetzung.strZiel).constData())
        == 0;
    syncOrdner(ersetzung.strZiel);
    return bOk;
}

} // namespace ProgrammErsetzen
