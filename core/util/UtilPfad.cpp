#include "core/util/UtilPfad.h"

#include "core/diag/Debug.h"
#include "core/diag/Log.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/ini/SettingsKeys.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray nativ(const QString& path)
{
    return QFile::encodeName(path);
}

bool isSeparator(QChar c, bool windows)
{
    return c == u'/' || (windows && c == u'\\');
}

struct Teile
{
    QString drive, dir, fname, ext;
};

Teile split(const QString& path, bool windows)
{
    Teile t;
    QStringView rest(path);
    if (windows && rest.size() >= 2 && rest[1] == u':' && rest[0].isLetter() && rest[0].unicode() < 128) {
        t.drive = rest.left(2).toString();
        rest = rest.mid(2);
    }
    qsizetype last = -1;
    for (qsizetype i = rest.size() - 1; i >= 0; --i) {
        if (isSeparator(rest[i], windows)) {
            last = i;
            break;
        }
    }
    t.dir = rest.left(last + 1).toString();
    QStringView file = rest.mid(last + 1);
    qsizetype dot = file.lastIndexOf(u'.');
    if (dot >= 0) {
        t.fname = file.left(dot).toString();
        t.ext = file.mid(dot).toString();
    } else {
        t.fname = file.toString();
    }
    return t;
}

// True when the suffix of a file name (".jpg"), upper-cased per character (so "ß" stays one
// character), stands in `list` (".JPG;.PNG;") as a whole entry with its ';', not as the tail
// of a longer one (".PG" must not match ".JPG;"). No copy: the folder search asks once per file.
bool inExtensionList(const QString& list, QStringView suffix)
{
    const qsizetype n = suffix.size();
    qsizetype from = 0;
    while (from < list.size()) {
        qsizetype end = list.indexOf(u';', from);
        if (end < 0)
            end = list.size();
        if (end - from == n && end < list.size()) {
            bool gleich = true;
            for (qsizetype i = 0; gleich && i < n; ++i)
                gleich = list[from + i] == suffix[i].toUpper();
            if (gleich)
                return true;
        }
        from = end + 1;
    }
    return false;
}

struct OrdnerEintrag
{
    QString name;
    bool folder;
};

// The folder's entries in the order the file system lists them, "." and ".." excepted.
// Symbolic links to folders and anything that is neither a regular file nor a folder are
// left out; a link to a regular file counts as that file. The folder is closed before
// the caller looks at the entries, so deep trees do not hold one descriptor per level.
bool readFolder(const QString& folder, std::vector<OrdnerEintrag>& entries, dev_t& device, ino_t& inode)
{
    DIR* dir = ::opendir(folder.isEmpty() ? "." : nativ(folder).constData());
    if (!dir)
        return false;
    const int fd = ::dirfd(dir);
    struct stat self;
    if (::fstat(fd, &self) != 0) {
        ::closedir(dir);
        return false;
    }
    device = self.st_dev;
    inode = self.st_ino;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        // The entry's type from the folder itself spares a stat per file (a store folder
        // holds a thousand); only links and file systems that give no type are asked.
        if (e->d_type == DT_REG || e->d_type == DT_DIR) {
            entries.push_back({ QFile::decodeName(e->d_name), e->d_type == DT_DIR });
            continue;
        }
        if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK)
            continue;
        struct stat st;
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        bool folderEntry = S_ISDIR(st.st_mode);
        if (S_ISLNK(st.st_mode)) {
            if (::fstatat(fd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                continue;
        } else if (!folderEntry && !S_ISREG(st.st_mode)) {
            continue;
        }
        entries.push_back({ QFile::decodeName(e->d_name), folderEntry });
    }
    ::closedir(dir);
    // Folders list their entries in name order, whatever order the file system keeps them
    // in: a camera folder is imported, shown and numbered as the user sees it.
    std::sort(entries.begin(), entries.end(), [](const OrdnerEintrag& a, const OrdnerEintrag& b) {
        const int n = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return n != 0 ? n < 0 : a.name < b.name;
    });
    return true;
}

using Besucht = QSet<QPair<quint64, quint64>>;

void searchFolder(const QString& folder, DATEISUCHE& suche, DateiSucheMelder& melder, Besucht& besucht)
{
    if (suche.nMeldung != 0 && melder.Meldung(suche.nMeldung, { folder, QString() }) == 1)
        return;

    std::vector<OrdnerEintrag> entries;
    dev_t device = 0;
    ino_t inode = 0;
    if (!readFolder(folder, entries, device, inode))
        return;
    // Links to folders are skipped already; this also ends a cycle made by a bind mount.
    if (besucht.contains({ quint64(device), quint64(inode) }))
        return;
    besucht.insert({ quint64(device), quint64(inode) });

    const QString list = suche.pstrExtensionen ? *suche.pstrExtensionen : QString();
    for (const OrdnerEintrag& e : entries) {
        if (suche.pWaitCursor)
            suche.pWaitCursor->Restore();
        if (suche.bAbbruchMitEsc && melder.IsAbbruch())
            return;
        const QString full = folder + e.name;
        if (e.folder) {
            if (suche.bRekursiv)
                searchFolder(full + u'/', suche, melder, besucht);
            continue;
        }
        if (!list.isEmpty()) {
            const qsizetype dot = e.name.lastIndexOf(u'.');
            if (dot < 0)
                continue;
            if (!inExtensionList(list, QStringView(e.name).mid(dot)))
                continue;
        }
        if (suche.pErgebnis)
            suche.pErgebnis->append(full);
        if (suche.nMeldung != 0 && melder.Meldung(suche.nMeldung, { folder, full }) == 1)
            return;
        if (suche.bAnzahlAnzeigen)
            melder.ShowFoundCount(suche.pErgebnis ? suche.pErgebnis->size() : 0);
    }
}

QString programmOrdner()
{
    if (QCoreApplication::instance())
        return CUtilPfad::AddSeparator(QCoreApplication::applicationDirPath());
    return CUtilPfad::AddSeparator(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The target counts as an up-to-date copy of the source (see KOPIEROPTIONEN::bNurArchiv).
bool istArchiviert(const QString& source, const QString& target)
{
    struct stat s, t;
    if (::stat(nativ(source).constData(), &s) != 0 || ::stat(nativ(target).constData(), &t) != 0)
        return false;
    if (!S_ISREG(t.st_mode) || s.st_size != t.st_size)
        return false;
    const qint64 diffNs = (qint64(s.st_mtim.tv_sec) - qint64(t.st_mtim.tv_sec)) * 1000000000
        + (qint64(s.st_mtim.tv_nsec) - qint64(t.st_mtim.tv_nsec));
    return diffNs < 2000000000LL && diffNs > -2000000000LL;
}

} // namespace

// ---- DateiSucheMelder ---------------------------------------------------------------------

bool DateiSucheMelder::IsAbbruch()
{
    return Rueckmeldung().IsAbbruch();
}

void DateiSucheMelder::ShowFoundCount(qsizetype nAnzahl)
{
    CUtilPfad::ShowFoundCount(nAnzahl);
}

int DateiSucheMelder::Meldung(unsigned, const DATEISUCHE_MELDUNG&)
{
    return 0;
}

// ---- Paths --------------------------------------------------------------------------------

bool CUtilPfad::IsWindowsPath(QStringView path)
{
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128)
        return true;
    return path.startsWith(u'\\');
}

void CUtilPfad::SplitPath(const QString& path)
{
    Teile t = split(path, IsWindowsPath(path));
    m_strDrive = std::move(t.drive);
    m_strDir = std::move(t.dir);
    m_strFname = std::move(t.fname);
    m_strExt = std::move(t.ext);
}

QString CUtilPfad::GetDriveAndDir(const QString& path)
{
    Teile t = split(path, IsWindowsPath(path));
    return t.drive + t.dir;
}

QString CUtilPfad::MakeAbsolutPath(const QString& path, const CUtilPfad& base)
{
    // A Windows base turns a relative path's backslashes into separators as well.
    const bool windows = IsWindowsPath(path) || !base.m_strDrive.isEmpty() || base.m_strDir.startsWith(u'\\');
    Teile t = split(path, windows);
    QString drive = t.drive.isEmpty() ? base.m_strDrive : t.drive;
    QString dir;
    if (t.dir.isEmpty())
        dir = base.m_strDir;
    else if (isSeparator(t.dir[0], windows))
        dir = t.dir;
    else
        dir = base.m_strDir + t.dir;
    return drive + dir + t.fname + t.ext;
}

QString CUtilPfad::FindFileInProgDir(const QString& name)
{
    CUtilPfad teile;
    teile.SplitPath(name);
    if (!teile.m_strDrive.isEmpty() || !teile.m_strDir.isEmpty())
        return name;
    const QString imProgramm = programmOrdner() + name;
    if (FileExists(imProgramm) == 1)
        return imProgramm;
    const QString current = QDir::currentPath();
    if (current.isEmpty())
        return imProgramm;
    const QString imAktuellen = AddSeparator(current) + name;
    return FileExists(imAktuellen) == 1 ? imAktuellen : name;
}

QString CUtilPfad::GetTempDir()
{
    return AddSeparator(QDir::tempPath());
}

QString CUtilPfad::AddSeparator(const QString& path)
{
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

// ---- Files and folders --------------------------------------------------------------------

int CUtilPfad::CreatePath(const QString& folder)
{
    if (IsWindowsPath(folder))
        return 0;
    QString path = folder;
    while (path.endsWith(u'/'))
        path.chop(1);
    if (path.isEmpty())
        return 1; // the root, or the current folder
    const int exists = FileExists(path);
    if (exists == -1)
        return 1;
    if (exists == 1)
        return 0;
    if (!CreatePath(GetDriveAndDir(path)))
        return 0;
    if (::mkdir(nativ(path).constData(), 0777) == 0)
        return 1;
    // Someone else may have made it meanwhile.
    return (errno == EEXIST && FileExists(path) == -1) ? 1 : 0;
}

int CUtilPfad::FileExists(const QString& path)
{
    if (path.isEmpty() || IsWindowsPath(path))
        return 0;
    const QByteArray p = nativ(path);
    struct stat st;
    if (::stat(p.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? -1 : 1;
    // A dangling link is still an entry of that name, as a directory search would list it.
    if (::lstat(p.constData(), &st) == 0)
        return 1;
    return 0;
}

int CUtilPfad::IsDirectory(const QString& path)
{
    if (path.isEmpty() || IsWindowsPath(path))
        return 0;
    const QByteArray p = nativ(path);
    struct stat st;
    if (::stat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    return ::access(p.constData(), X_OK) == 0 ? 1 : 0;
}

int CUtilPfad::IsDirectoryEmpty(const QString& folder)
{
    if (folder.isEmpty() || IsWindowsPath(folder))
        return 0;
    DIR* dir = ::opendir(nativ(folder).constData());
    if (!dir)
        return 0;
    int empty = 1;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            empty = 0;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}

QString CUtilPfad::FindFileNoCase(const QString& path)
{
    if (path.isEmpty() || IsWindowsPath(path))
        return QString();
    if (FileExists(path) != 0)
        return path;
    // Walk the components; where one is missing, look for it without case.
    QString found = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString candidate = found + part;
        if (FileExists(candidate) == 0) {
            candidate.clear();
            QStringList names
                = QDir(found.isEmpty() ? QStringLiteral(".") : found)
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            names.sort();
            for (const QString& name : std::as_const(names)) {
                if (name.compare(part, Qt::CaseInsensitive) == 0) {
                    candidate = found + name;
                    break;
                }
            }
            if (candidate.isEmpty())
                return QString();
        }
        found = candidate + u'/';
    }
    found.chop(1);
    return found;
}

int CUtilPfad::IsReadOnlyMedium(const QString& folder)
{
    if (folder.isEmpty() || IsWindowsPath(folder))
        return 0;
    // The medium: ask the nearest part of the path that exists.
    QString probe = folder;
    struct statvfs vfs;
    while (::statvfs(nativ(probe).constData(), &vfs) != 0) {
        QString parent = GetDriveAndDir(probe.endsWith(u'/') ? probe.chopped(1) : probe);
        if (parent.isEmpty() || parent == probe)
            return 0;
        probe = parent;
    }
    if (vfs.f_flag & ST_RDONLY)
        return 1;
    // Mode bits, not access(): root may write anything.
    struct stat st;
    if (::stat(nativ(folder).constData(), &st) == 0 && !(st.st_mode & S_IWUSR))
        return 1;
    return 0;
}

qint64 CUtilPfad::GetFreeDiskSpaceMB(const QString& path, qint64* pnKB)
{
    if (pnKB)
        *pnKB = 0;
    if (path.isEmpty() || IsWindowsPath(path))
        return -1;
    struct statvfs vfs;
    if (::statvfs(nativ(path).constData(), &vfs) != 0)
        return -1;
    const quint64 bytes = quint64(vfs.f_bavail) * quint64(vfs.f_frsize);
    if (pnKB)
        *pnKB = qint64(bytes / 1024);
    return qint64(bytes / (1024 * 1024));
}

namespace {

/// True when `strPfad`, as QFile::moveToTrash reports where the file went, is an existing
/// entry of the "files" folder of a freedesktop trash: "<data>/Trash/files/<name>",
/// "<top>/.Trash-<uid>/files/<name>" or "<top>/.Trash/<uid>/files/<name>".
bool IstImPapierkorb(const QString& strPfad)
{
    if (!QDir::isAbsolutePath(strPfad))
        return false;
    const QStringList teile = QDir::cleanPath(strPfad).split(u'/');
    const qsizetype n = teile.size();
    if (n < 4 || teile[n - 2] != QLatin1String("files"))
        return false;
    const QString& strTrash = teile[n - 3];
    if (strTrash != QLatin1String("Trash") && !strTrash.startsWith(QLatin1String(".Trash-"))
        && !(n >= 5 && teile[n - 4] == QLatin1String(".Trash")))
        return false;
    const QFileInfo info(strPfad);
    return info.exists() || info.isSymLink();
}

/// Moves `strPfad` to the desktop trash. Qt 6.4 reports success for a move into
/// "./files/..." of the working folder when the home trash cannot be set up (no
/// ~/.local/share): the data folder is made first, and a move that did not end inside a
/// trash is taken back (the file returns to its place, the stray trash-info file and the
/// folders it emptied go). False when the file did not reach a trash.
bool InDenPapierkorb(const QString& strPfad)
{
    const QString strDaten = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!strDaten.isEmpty())
        QDir().mkpath(strDaten);
    QString strImKorb;
    if (!QFile::moveToTrash(strPfad, &strImKorb))
        return false;
    if (IstImPapierkorb(strImKorb))
        return true;
    qCWarning(coreLog) << "the trash took" << strPfad << "to" << strImKorb << "- moved back";
    const QFileInfo gelandet(strImKorb);
    if (!strImKorb.isEmpty() && (gelandet.exists() || gelandet.isSymLink()))
        ::rename(nativ(strImKorb).constData(), nativ(strPfad).constData());
    const QDir files = gelandet.absoluteDir();
    if (files.dirName() == QLatin1String("files")) {
        const QString strWurzel = QFileInfo(files.absolutePath()).absolutePath();
        QFile::remove(
            strWurzel + QLatin1String("/info/") + gelandet.fileName() + QLatin1String(".trashinfo"));
        ::rmdir(nativ(files.absolutePath()).constData());
        ::rmdir(nativ(strWurzel + QLatin1String("/info")).constData());
    }
    return false;
}

} // namespace

bool CUtilPfad::DeleteFileAndDirectory(
    const QString& path, bool bPapierkorb, const QString& strErlaubterOrdner)
{
    CSignal sig("CUtilPfad::DeleteFileAndDirectory", __FILE__, __LINE__);
    bool ok = true;
    if (FileExists(path) == 1) {
        if (bPapierkorb) {
            CSignal sigTrash(
                "CUtilPfad::DeleteFileAndDirectory - Löschen in den Papierkorb", __FILE__, __LINE__);
            // A file the trash cannot take (no trash on its volume) stays where it is.
            ok = InDenPapierkorb(path);
        } else if (::unlink(nativ(path).constData()) != 0) {
            const int err = errno;
            Rueckmeldung().ShowSystemFehler(err);
            ok = false;
        }
    }

    // The folder goes only when it lies inside the folder the caller allows, so a linked
    // picture never takes the user's own folder with it.
    const QString folder = GetDriveAndDir(path);
    if (folder.isEmpty() || strErlaubterOrdner.isEmpty() || IsWindowsPath(folder))
        return ok;
    const QString real = QFileInfo(folder).canonicalFilePath();
    const QString root = QFileInfo(strErlaubterOrdner).canonicalFilePath();
    if (real.isEmpty() || root.isEmpty() || !real.startsWith(AddSeparator(root)) || real == root)
        return ok;
    if (IsDirectoryEmpty(real) && ::rmdir(nativ(real).constData()) != 0) {
        const int err = errno;
        if (err != ENOENT && err != ENOTDIR && err != ENOTEMPTY && err != EEXIST)
            Rueckmeldung().ShowSystemFehler(err);
    }
    return ok;
}

int CUtilPfad::CopyFileReplace(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty() || IsWindowsPath(from) || IsWindowsPath(to))
        return ENOENT;
    const int in = ::open(nativ(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat st;
    int statErr = ::fstat(in, &st) != 0 ? errno : 0;
    if (statErr == 0 && !S_ISREG(st.st_mode))
        statErr = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (statErr != 0) {
        ::close(in);
        return statErr;
    }

    QString folder = GetDriveAndDir(to);
    QByteArray tmpName = nativ(folder.isEmpty() ? QStringLiteral("./") : folder) + ".korvinax-kopie-XXXXXX";
    const int out = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }

    int err = 0;
    // The kernel copies within the file system (sharing blocks where the file system can), as
    // cp does; where it cannot for this pair of files, the bytes go through a buffer.
    bool bPuffer = false;
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0)
            break;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF
            || errno == EPERM) {
            bPuffer = true;
        } else {
            err = errno;
        }
        break;
    }
    std::vector<char> buffer(bPuffer ? 256 * 1024 : 0);
    while (bPuffer && err == 0) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        if (!writeAll(out, buffer.data(), n)) {
            err = errno;
            break;
        }
    }
    ::close(in);
    if (err == 0 && ::fchmod(out, (st.st_mode & 0777) | S_IWUSR) != 0)
        err = errno;
    if (err == 0) {
        const struct timespec times[2] = { st.st_atim, st.st_mtim };
        if (::futimens(out, times) != 0)
            err = errno;
    }
    if (::close(out) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(tmpName.constData(), nativ(to).constData()) != 0)
        err = errno;
    if (err != 0)
        ::unlink(tmpName.constData());
    return err;
}

// ---- Search, copy and clear ---------------------------------------------------------------

void CUtilPfad::SearchFiles(const QString& folder, DATEISUCHE& suche)
{
    if (IsWindowsPath(folder))
        return;
    DateiSucheMelder standard;
    Besucht besucht;
    searchFolder(AddSeparator(folder), suche, suche.pMelder ? *suche.pMelder : standard, besucht);
}

void CUtilPfad::ShowFoundCount(qsizetype nAnzahl)
{
    Rueckmeldung().ShowFoundCount(nAnzahl);
}

void CUtilPfad::SearchBilddateien(const QStringList& folders, QStringList& ergebnis, bool bRekursiv)
{
    Rueckmeldung().ResetAbbruch();
    QString list;
    for (const char* ext : SettingsKeys::BildTypen)
        list += u'.' + QString::fromLatin1(ext) + u';';
    CMyWaitCursor wait;
    DATEISUCHE suche;
    suche.pWaitCursor = &wait;
    suche.pstrExtensionen = &list;
    suche.bRekursiv = bRekursiv;
    suche.pErgebnis = &ergebnis;
    for (const QString& folder : folders)
        SearchFiles(folder, suche);
}

int CUtilPfad::DeleteFolderFiles(const QStringList& folders)
{
    for (const QString& folder : folders) {
        QStringList files;
        DATEISUCHE suche;
        suche.pErgebnis = &files;
        SearchFiles(folder, suche);
        if (files.isEmpty())
            continue;
        const QString frage
            = StringTable::format(Res::IDS_DATEIEN_LOESCHEN, { folder, qint64(files.size()) });
        switch (Rueckmeldung().FrageJaNeinAbbrechen(frage)) {
        case CRueckmeldung::Ja: {
            CMyWaitCursor wait;
            for (const QString& file : std::as_const(files))
                ::unlink(nativ(file).constData());
            break;
        }
        case CRueckmeldung::Nein:
            break;
        case CRueckmeldung::Abbrechen:
            return 0;
        }
    }
    return 1;
}

int CUtilPfad::CopyDirectoryTree(
    const QString& source, const QString& target, bool bInfoDatei, const KOPIEROPTIONEN* pOptionen)
{
    if (source.isEmpty() || target.isEmpty() || IsWindowsPath(source) || IsWindowsPath(target))
        return 0;
    CMyWaitCursor wait;
    const QString from = AddSeparator(source);
    const QString to = AddSeparator(target);

    // The list is made before the first copy, so a target inside the source cannot grow
    // the run.
    QStringList files;
    DATEISUCHE suche;
    suche.bRekursiv = true;
    suche.pErgebnis = &files;
    suche.pWaitCursor = &wait;
    SearchFiles(from, suche);

    KopierMelder* melder = pOptionen ? pOptionen->pWnd : nullptr;
    const unsigned nMeldung = pOptionen ? pOptionen->nMeldung : 0;
    const qint64 anzahl = files.size();
    if (melder)
        melder->Meldung(nMeldung, KopierMelder::KOPIEREN_START, anzahl, QString());
    // The program's bar unless the caller reports the copy itself; either way one update
    // a second.
    ProgressScope::Options options;
    options.showBar = melder == nullptr;
    ProgressScope progress(anzahl, StringTable::load(Res::IDS_KOPIERE_DATEIEN), options);

    int result = 1;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        const QString relative = file.mid(from.size());
        if (!bInfoDatei && relative.compare(u"Korvinax.info", Qt::CaseInsensitive) == 0)
            continue;
        const QString dest = to + relative;
        if (pOptionen && pOptionen->bNurArchiv && istArchiviert(file, dest))
            continue;

        CreatePath(GetDriveAndDir(dest));
        if (const int err = CopyFileReplace(file, dest); err != 0) {
            DEBUG_MELDUNG("Fehler bei CopyFile: %d", err);
            result = 0;
            if (!melder) {
                Rueckmeldung().ShowSystemFehler(err);
                break;
            }
            melder->Meldung(nMeldung, KopierMelder::KOPIEREN_FEHLER, 0,
                StringTable::format(Res::IDS_DATEI_KOPIEREN, { file, qt_error_string(err) }));
        }

        progress.step(i + 1);
        if (melder && progress.updated())
            melder->Meldung(nMeldung, KopierMelder::KOPIEREN_POSITION, i + 1, QString());
    }

    progress.end();
    if (melder)
        melder->Meldung(nMeldung, KopierMelder::KOPIEREN_ENDE, anzahl + 1, QString());
    return result;
}
