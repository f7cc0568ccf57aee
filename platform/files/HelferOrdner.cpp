/*
 * Picks, creates and checks a private folder for helper programs, and creates and removes entries
 * in it. Standardpfad chooses the place and Oeffne makes it; the later operations need only the
 * stored path, because oeffneGeprueft repeats the check on each call, so they fail while the
 * folder is missing. Helper files sit one level deeper: ErzeugeUnterordner makes their subfolder,
 * LoescheHelferdatei removes the file, and EntferneHelferordner then removes the empty subfolder.
 * Both removals take a full path and act only when unterordnerVon recognises its form.
 */
#include "platform/files/HelferOrdner.h"

#include "platform/Log.h"
#include "platform/ipc/NamedEvent.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Closes a descriptor when it goes out of scope.
class Fd
{
public:
    // Takes ownership of the descriptor; a negative value from a failed open is allowed and is
    // never closed.
    explicit Fd(int fd)
        : m_fd(fd)
    {
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same number twice, perhaps after it was given to another file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// True for one plain path component. A slash or ".." could lead out of the folder, and a NUL would
// cut the name short in the system calls.
bool istEinzelnerName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool istPrivat(const struct stat& st)
{
    // The mask includes the setuid, setgid and sticky bits, so 02700 is refused as well as 0755. A
    // symbolic link fails S_ISDIR because the callers use lstat or open with O_NOFOLLOW.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

} // namespace

QString HelferOrdner::WaehlePfad(const QString& xdgValue, bool xdgUsable, const QString& cacheFolder)
{
    const QString basis = xdgUsable ? xdgValue : cacheFolder;
    if (!QDir::isAbsolutePath(basis))
        return {};
    return QDir::cleanPath(basis) + QLatin1Char('/') + QLatin1String(kName);
}

bool HelferOrdner::IstAusfuehrbar(const QString& pfad)
{
    struct statvfs vfs = {};
    if (pfad.isEmpty() || ::statvfs(QFile::encodeName(pfad).constData(), &vfs) != 0)
        return true;
    return (vfs.f_flag & ST_NOEXEC) == 0;
}

QString HelferOrdner::Standardpfad()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    NamedEvent::FolderFacts facts;
    struct stat st = {};
    const QByteArray native = QFile::encodeName(xdg);
    // With lstat a link counts as a link, not as the directory behind it. For a relative path or a
    // failed lstat the facts keep their defaults.
    if (QDir::isAbsolutePath(xdg) && ::lstat(native.constData(), &st) == 0) {
        facts.exists = true;
        facts.isDirectory = S_ISDIR(st.st_mode);
        facts.owner = st.st_uid;
        facts.mode = st.st_mode & 07777;
    }
    // A runtime folder where no program may run would make every helper's start fail.
    return WaehlePfad(xdg, NamedEvent::isUsableRuntimeDir(xdg, facts, ::geteuid()) && IstAusfuehrbar(xdg),
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
}

// Cleaning drops a trailing slash, with which lstat would follow a link at that place;
// unterordnerVon also relies on adding exactly one separator.
HelferOrdner::HelferOrdner(const QString& pfad)
    : m_pfad(QDir::cleanPath(pfad))
{
}

bool HelferOrdner::Oeffne(bool bAnlegen)
{
    m_fehler.clear();
    if (!QDir::isAbsolutePath(m_pfad)) {
        m_fehler = QStringLiteral("no private folder for the update helpers");
        return false;
    }
    const QByteArray native = QFile::encodeName(m_pfad);
    struct stat st = {};
    if (::lstat(native.constData(), &st) != 0) {
        // Only a missing entry may be created; another lstat error, such as a denied parent, ends
        // here even with bAnlegen.
        if (errno != ENOENT || !bAnlegen) {
            m_fehler = QStringLiteral("%1 is missing").arg(m_pfad);
            return false;
        }
        // The result is not needed: without the parent, the mkdir below fails and reports the
        // reason.
        QDir().mkpath(QFileInfo(m_pfad).absolutePath());
        if (::mkdir(native.constData(), 0700) == 0) {
            // The umask may have taken bits away; the check wants exactly 0700.
            ::chmod(native.constData(), 0700);
        } else if (errno != EEXIST) {
            m_fehler = QStringLiteral("cannot create %1: %2")
                           .arg(m_pfad, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        // EEXIST arrives here too: somebody else made the entry between lstat and mkdir. It is
        // read afresh and must pass the same check as a folder that was there from the start.
        if (::lstat(native.constData(), &st) != 0) {
            m_fehler = QStringLiteral("%1 is missing").arg(m_pfad);
            return false;
        }
    }
    if (!istPrivat(st)) {
        m_fehler = QStringLiteral("refusing %1: not a directory of this user with mode 0700").arg(m_pfad);
        qCWarning(platformLog) << "update helpers:" << m_fehler;
        return false;
    }
    return true;
}

// The check runs with fstat on the opened descriptor, so the folder that passes is the very one
// the caller works in, even if the path is renamed meanwhile. The caller closes the descriptor.
int HelferOrdner::oeffneGeprueft() const
{
    if (!QDir::isAbsolutePath(m_pfad))
        return -1;
    const int fd
        = ::open(QFile::encodeName(m_pfad).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st = {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !istPrivat(st))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int HelferOrdner::ErzeugeDatei(const QString& name, mode_t mode) const
{
    if (!istEinzelnerName(name))
        return -1;
    const Fd ordner(oeffneGeprueft());
    if (ordner.get() < 0)
        return -1;
    // O_EXCL makes an existing name an error, whether it is a file or a link. The caller owns the
    // returned descriptor.
    const int fd = ::openat(ordner.get(), QFile::encodeName(name).constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0)
        ::fchmod(fd, mode); // the umask may have taken bits away
    return fd;
}

int HelferOrdner::EntferneEintrag(const QString& name) const
{
    if (!istEinzelnerName(name))
        return -1;
    const Fd ordner(oeffneGeprueft());
    if (ordner.get() < 0)
        return -1;
    const QByteArray native = QFile::encodeName(name);
    struct stat st = {};
    if (::fstatat(ordner.get(), native.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : -1;
    // Folders are turned away here; EntferneHelferordner handles the subfolders.
    if (S_ISDIR(st.st_mode))
        return -1;
    // An entry that vanished since fstatat counts as not there, the same answer as above.
    if (::unlinkat(ordner.get(), native.constData(), 0) != 0)
        return errno == ENOENT ? 0 : -1;
    // The type comes from before the removal: a link, for instance, was removed but yields 0.
    return S_ISREG(st.st_mode) ? 1 : 0;
}

QString HelferOrdner::ErzeugeUnterordner(const QString& praefix) const
{
    if (!istEinzelnerName(praefix))
        return {};
    const Fd ordner(oeffneGeprueft());
    if (ordner.get() < 0)
        return {};
    // mkdtemp works on a path; the folder's own check above and its mode 0700 keep others from
    // changing anything between the check and the creation.
    QByteArray muster = QFile::encodeName(m_pfad + QLatin1Char('/') + praefix) + "XXXXXX";
    // mkdtemp replaces the six X characters inside the buffer, so muster holds the real name
    // afterwards.
    if (::mkdtemp(muster.data()) == nullptr)
        return {};
    return QFile::decodeName(muster);
}

// Works on the text alone, without touching the disk. With the folder "/c/korvinax" and the prefix
// "run-", the path "/c/korvinax/run-a1B2c3/tool" splits into "run-a1B2c3" and "tool"; the first
// has 4 + 6 = 10 characters and is returned. An empty dateiname accepts any file name.
QString HelferOrdner::unterordnerVon(
    const QString& pfad, const QString& praefix, const QString& dateiname) const
{
    if (!QDir::isAbsolutePath(pfad) || pfad.contains(QChar(0)))
        return {};
    // Compared as written: "..", "." or doubled separators make the path another form.
    const QString anfang = m_pfad + QLatin1Char('/');
    if (!pfad.startsWith(anfang))
        return {};
    const QStringList teile = pfad.mid(anfang.size()).split(QLatin1Char('/'));
    if (teile.size() != 2 || !istEinzelnerName(teile[0]) || !istEinzelnerName(teile[1]))
        return {};
    if (!teile[0].startsWith(praefix) || teile[0].size() != praefix.size() + 6)
        return {};
    if (!dateiname.isEmpty() && teile[1] != dateiname)
        return {};
    return teile[0];
}

HelferOrdner::Loeschen HelferOrdner::LoescheHelferdatei(
    const QString& pfad, const QString& praefix, const QString& dateiname) const
{
    const QString unter = unterordnerVon(pfad, praefix, dateiname);
    // The empty name is refused here because unterordnerVon would take it as a wildcard, and this
    // method must delete one known file only.
    if (unter.isEmpty() || dateiname.isEmpty())
        return Loeschen::Abgelehnt;
    const Fd ordner(oeffneGeprueft());
    if (ordner.get() < 0)
        return Loeschen::Abgelehnt;
    const Fd sub(::openat(
        ordner.get(), QFile::encodeName(unter).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st = {};
    if (sub.get() < 0)
        return errno == ENOENT ? Loeschen::Fehlt : Loeschen::Abgelehnt;
    // O_DIRECTORY has already settled the type, so only the owner is left to compare.
    if (::fstat(sub.get(), &st) != 0 || st.st_uid != ::geteuid())
        return Loeschen::Abgelehnt;
    const QByteArray name = QFile::encodeName(dateiname);
    if (::fstatat(sub.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Loeschen::Fehlt : Loeschen::Abgelehnt;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return Loeschen::Abgelehnt;
    // Every check has passed by now, so a failure other than a vanished file is the one case
    // reported as worth another try.
    if (::unlinkat(sub.get(), name.constData(), 0) != 0)
        return errno == ENOENT ? Loeschen::Fehlt : Loeschen::Fehlgeschlagen;
    return Loeschen::Geloescht;
}

bool HelferOrdner::EntferneHelferordner(const QString& pfad, const QString& praefix) const
{
    // The file name is left open: only the subfolder matters, and the file itself is normally gone
    // by this time.
    const QString unter = unterordnerVon(pfad, praefix, QString());
    if (unter.isEmpty())
        return false;
    const Fd ordner(oeffneGeprueft());
    if (ordner.get() < 0)
        return false;
    const QByteArray name = QFile::encodeName(unter);
    struct stat st = {};
    // A link in the subfolder's place is not S_ISDIR here and stays where it is.
    if (::fstatat(ordner.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
        || st.st_uid != ::geteuid())
        return false;
    // Fails while the folder holds anything: only what the helper left empty goes.
    return ::unlinkat(ordner.get(), name.constData(), AT_REMOVEDIR) == 0;
}
