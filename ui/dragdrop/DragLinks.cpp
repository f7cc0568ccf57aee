#include "ui/dragdrop/DragLinks.h"

#include "ui/Log.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSocketNotifier>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

/// The name pattern of the private folders; QTemporaryDir fills in the X.
const QString ORDNER_VORLAGE = QStringLiteral("korvinax-ziehen-XXXXXX");
const QString ORDNER_MUSTER = QStringLiteral("korvinax-ziehen-*");
/// The lock file in a private folder, held locked by its run.
const QString SPERRE = QStringLiteral(".sperre");
/// A folder without a lock file this old comes from a run that died before it could lock.
constexpr qint64 OHNE_SPERRE_ALT_SEKUNDEN = 60;

constexpr unsigned MASKE_ZUG = IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE;
constexpr unsigned MASKE_BILDER = IN_DELETE | IN_MOVED_FROM;

} // namespace

CDragLinks::Basis::Basis() = default;

CDragLinks::Basis::Basis(Basis&& andere) noexcept
    : strPfad(std::move(andere.strPfad))
    , pOrdner(std::move(andere.pOrdner))
    , nSperre(std::exchange(andere.nSperre, -1))
    , strZug(std::move(andere.strZug))
{
}

CDragLinks::Basis::~Basis()
{
    // The folder goes with pOrdner (the lock file with it); the lock ends with the descriptor.
    pOrdner.reset();
    if (nSperre >= 0)
        ::close(nSperre);
}

CDragLinks::CDragLinks(const QStringList& basen)
{
    QStringList pfade = basen;
    if (pfade.isEmpty()) {
        pfade.append(QDir::tempPath());
        const QString strCache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (!strCache.isEmpty())
            pfade.append(strCache);
    }
    for (const QString& strPfad : pfade) {
        for (const QString& strAlt : VerwaisteOrdner(strPfad)) {
            if (!QDir(strAlt).removeRecursively())
                qCWarning(uiLog) << "could not remove the drag names a crashed run left in" << strAlt;
        }
        Basis basis;
        basis.strPfad = strPfad;
        m_basen.push_back(std::move(basis));
    }
}

CDragLinks::~CDragLinks()
{
    m_zuege.clear();
    if (m_nInotify >= 0) {
        m_pNotifier.reset();
        ::close(m_nInotify);
    }
    // Each base's QTemporaryDir removes its folder with the links.
}

QStringList CDragLinks::VerwaisteOrdner(const QString& strBasis)
{
    QStringList verwaist;
    const QFileInfoList kandidaten = QDir(strBasis).entryInfoList(
        { ORDNER_MUSTER }, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    const qint64 jetzt = QDateTime::currentSecsSinceEpoch();
    for (const QFileInfo& info : kandidaten) {
        const QByteArray pfad = QFile::encodeName(info.absoluteFilePath());
        struct stat st
        {
        };
        if (::lstat(pfad.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        const QByteArray sperre = pfad + '/' + QFile::encodeName(SPERRE);
        const int fd = ::open(sperre.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            if (errno == ENOENT && jetzt - qint64(st.st_mtime) > OHNE_SPERRE_ALT_SEKUNDEN)
                verwaist.append(info.absoluteFilePath());
            continue;
        }
        // The owner holds the lock for as long as it runs; a lock we get means it is gone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            verwaist.append(info.absoluteFilePath());
        ::close(fd);
    }
    return verwaist;
}

QStringList CDragLinks::Ordner() const
{
    QStringList ordner;
    for (const Basis& basis : m_basen) {
        if (basis.pOrdner && basis.pOrdner->isValid())
            ordner.append(basis.pOrdner->path());
    }
    return ordner;
}

QStringList CDragLinks::Links() const
{
    QStringList links;
    for (const auto& [nZug, pZug] : m_zuege)
        links += pZug->original.keys();
    links.sort();
    return links;
}

bool CDragLinks::IstDateiname(const QString& strName)
{
    return !strName.isEmpty() && strName != u"." && strName != u".." && !strName.contains(u'/')
        && !strName.contains(QChar(0));
}

QString CDragLinks::ZugOrdner(Basis& basis)
{
    if (!basis.strZug.isEmpty())
        return basis.strZug;
    if (!basis.pOrdner) {
        if (!QDir().mkpath(basis.strPfad))
            return {};
        basis.pOrdner = std::make_unique<QTemporaryDir>(basis.strPfad + u'/' + ORDNER_VORLAGE);
        if (!basis.pOrdner->isValid()) {
            qCWarning(uiLog) << "no private folder for the drag names in" << basis.strPfad;
        } else {
            // Locked for as long as this run lives: the next start of a crashed run sees the
            // folder unlocked and removes it.
            const QByteArray sperre = QFile::encodeName(basis.pOrdner->filePath(SPERRE));
            basis.nSperre = ::open(sperre.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (basis.nSperre < 0 || ::flock(basis.nSperre, LOCK_EX | LOCK_NB) != 0)
                qCWarning(uiLog) << "the drag names' folder" << basis.pOrdner->path() << "has no lock";
        }
    }
    if (!basis.pOrdner->isValid())
        return {};
    // A subfolder per drag: the names of one drag are distinct, those of two drags need not be.
    const QString strZug = basis.pOrdner->path() + u'/' + QString::number(m_nZug);
    if (QDir().mkdir(strZug))
        basis.strZug = strZug;
    return basis.strZug;
}

int CDragLinks::Beobachten(const QString& strOrdner, unsigned maske)
{
    if (m_nInotify < 0) {
        m_nInotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_nInotify < 0) {
            qCWarning(uiLog) << "no inotify: the drag names stay until the window closes";
            return -1;
        }
        m_pNotifier = std::make_unique<QSocketNotifier>(m_nInotify, QSocketNotifier::Read);
        QObject::connect(
            m_pNotifier.get(), &QSocketNotifier::activated, &m_kontext, [this] { InotifyLesen(); });
    }
    return ::inotify_add_watch(m_nInotify, QFile::encodeName(strOrdner).constData(), maske);
}

QStringList CDragLinks::Anbieten(const QStringList& pfade, const QStringList& namen)
{
    QStringList angeboten = pfade;
    ++m_nZug;
    for (Basis& basis : m_basen)
        basis.strZug.clear();

    auto pZug = std::make_unique<Zug>();
    for (qsizetype i = 0; i < pfade.size() && i < namen.size(); ++i) {
        const QString& strName = namen[i];
        if (!IstDateiname(strName) || pfade[i].isEmpty())
            continue;
        // No stat first: linkat refuses folders and missing files by itself, and a drag of
        // thousands of pictures should not pay for two system calls per file.
        const QByteArray ziel = QFile::encodeName(pfade[i]);
        for (Basis& basis : m_basen) {
            const QString strZug = ZugOrdner(basis);
            if (strZug.isEmpty())
                continue;
            const QString strLink = strZug + u'/' + strName;
            // Follows a symbolic link to the file itself.
            if (::linkat(AT_FDCWD, ziel.constData(), AT_FDCWD, QFile::encodeName(strLink).constData(),
                    AT_SYMLINK_FOLLOW)
                == 0) {
                angeboten[i] = strLink;
                if (!pZug->ordner.contains(strZug))
                    pZug->ordner.append(strZug);
                pZug->original.insert(strLink, QFileInfo(pfade[i]).absoluteFilePath());
                break;
            }
            // Only another file system is worth the next base; a refused link or a name
            // taken twice would fail there too.
            if (errno != EXDEV)
                break;
        }
    }
    if (pZug->original.isEmpty())
        return angeboten;

    // Watched before the drag starts: a receiver may read during the drop.
    const int nZug = m_nZug;
    for (const QString& strOrdner : std::as_const(pZug->ordner)) {
        const int wd = Beobachten(strOrdner, MASKE_ZUG);
        if (wd >= 0)
            m_zugVonWatch.insert(wd, nZug);
    }
    for (const QString& strOriginal : std::as_const(pZug->original)) {
        const QString strBildOrdner = QFileInfo(strOriginal).absolutePath();
        if (m_watchVonBildOrdner.contains(strBildOrdner))
            continue;
        const int wd = Beobachten(strBildOrdner, MASKE_BILDER);
        if (wd >= 0) {
            m_bildOrdnerVonWatch.insert(wd, strBildOrdner);
            m_watchVonBildOrdner.insert(strBildOrdner, wd);
        }
    }
    pZug->ruhe.setSingleShot(true);
    QObject::connect(&pZug->ruhe, &QTimer::timeout, &m_kontext, [this, nZug] {
        // Not from inside the timer's own signal: the removal deletes the timer.
        QMetaObject::invokeMethod(
            &m_kontext, [this, nZug] { EntferneZug(nZug); }, Qt::QueuedConnection);
    });
    m_zuege[nZug] = std::move(pZug);
    return angeboten;
}

void CDragLinks::ZugBeendet(bool bAbgelegt)
{
    const auto it = m_zuege.find(m_nZug);
    if (it == m_zuege.end() || it->second->bBeendet)
        return;
    it->second->bBeendet = true;
    if (!bAbgelegt) {
        EntferneZug(m_nZug);
        return;
    }
    it->second->bAbgelegt = true;
    // What the receiver read during the drop is still waiting in the queue.
    InotifyLesen();
    PruefeZug(m_nZug);
}

void CDragLinks::InotifyLesen()
{
    if (m_nInotify < 0)
        return;
    alignas(struct inotify_event) char puffer[8192];
    for (;;) {
        const ssize_t n = ::read(m_nInotify, puffer, sizeof puffer);
        if (n <= 0)
            return;
        for (ssize_t pos = 0; pos + ssize_t(sizeof(struct inotify_event)) <= n;) {
            const auto* ereignis = reinterpret_cast<const struct inotify_event*>(puffer + pos);
            pos += ssize_t(sizeof(struct inotify_event) + ereignis->len);
            const QString strName = ereignis->len ? QFile::decodeName(QByteArray(ereignis->name)) : QString();
            if (ereignis->mask & IN_IGNORED) {
                m_zugVonWatch.remove(ereignis->wd);
                const QString strOrdner = m_bildOrdnerVonWatch.take(ereignis->wd);
                if (!strOrdner.isEmpty())
                    m_watchVonBildOrdner.remove(strOrdner);
                continue;
            }
            if (strName.isEmpty())
                continue;
            if (const auto zug = m_zugVonWatch.constFind(ereignis->wd); zug != m_zugVonWatch.cend()) {
                const auto it = m_zuege.find(zug.value());
                if (it == m_zuege.end())
                    continue;
                // The event names the file inside the watched subfolder; find which one.
                for (const QString& strOrdner : std::as_const(it->second->ordner)) {
                    const QString strLink = strOrdner + u'/' + strName;
                    if (it->second->original.contains(strLink)) {
                        Gelesen(zug.value(), strLink, ereignis->mask & IN_OPEN);
                        break;
                    }
                }
            } else if (const auto bild = m_bildOrdnerVonWatch.constFind(ereignis->wd);
                       bild != m_bildOrdnerVonWatch.cend()) {
                OriginalWeg(bild.value() + u'/' + strName);
            }
        }
    }
}

void CDragLinks::Gelesen(int nZug, const QString& strLink, bool bGeoeffnet)
{
    const auto it = m_zuege.find(nZug);
    if (it == m_zuege.end())
        return;
    Zug& zug = *it->second;
    zug.ruhe.stop();
    int& nOffen = zug.offen[strLink];
    if (bGeoeffnet) {
        ++nOffen;
    } else {
        // A close of an open from before the watch counts as no reader less.
        nOffen = std::max(0, nOffen - 1);
        zug.gelesen.insert(strLink);
    }
    PruefeZug(nZug);
}

void CDragLinks::PruefeZug(int nZug)
{
    const auto it = m_zuege.find(nZug);
    if (it == m_zuege.end())
        return;
    Zug& zug = *it->second;
    if (!zug.bAbgelegt)
        return;
    for (auto link = zug.original.cbegin(); link != zug.original.cend(); ++link) {
        if (!zug.gelesen.contains(link.key()) || zug.offen.value(link.key()) > 0)
            return;
    }
    zug.ruhe.start(m_nRuheMs);
}

void CDragLinks::OriginalWeg(const QString& strDatei)
{
    std::vector<int> leer;
    for (auto& [nZug, pZug] : m_zuege) {
        for (auto it = pZug->original.begin(); it != pZug->original.end();) {
            if (it.value() != strDatei) {
                ++it;
                continue;
            }
            QFile::remove(it.key());
            pZug->offen.remove(it.key());
            pZug->gelesen.remove(it.key());
            it = pZug->original.erase(it);
        }
        if (pZug->original.isEmpty())
            leer.push_back(nZug);
        else
            PruefeZug(nZug);
    }
    for (int nZug : leer)
        EntferneZug(nZug);
}

void CDragLinks::EntferneZug(int nZug)
{
    const auto it = m_zuege.find(nZug);
    if (it == m_zuege.end())
        return;
    for (auto watch = m_zugVonWatch.begin(); watch != m_zugVonWatch.end();) {
        if (watch.value() == nZug) {
            ::inotify_rm_watch(m_nInotify, watch.key());
            watch = m_zugVonWatch.erase(watch);
        } else {
            ++watch;
        }
    }
    for (const QString& strOrdner : std::as_const(it->second->ordner))
        QDir(strOrdner).removeRecursively();
    m_zuege.erase(it);

    // A picture folder no remaining link comes from is no longer watched.
    QSet<QString> nochGebraucht;
    for (const auto& [n, pZug] : m_zuege)
        for (const QString& strOriginal : std::as_const(pZug->original))
            nochGebraucht.insert(QFileInfo(strOriginal).absolutePath());
    for (auto watch = m_watchVonBildOrdner.begin(); watch != m_watchVonBildOrdner.end();) {
        if (nochGebraucht.contains(watch.key())) {
            ++watch;
            continue;
        }
        ::inotify_rm_watch(m_nInotify, watch.value());
        m_bildOrdnerVonWatch.remove(watch.value());
        watch = m_watchVonBildOrdner.erase(watch);
    }
}
