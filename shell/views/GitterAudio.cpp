#include "shell/views/GitterAudio.h"

#include "core/util/UtilAudio.h"

#include <QtCore/QFile>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

/// A folder changed less than this ago is not listed: a file added within the same tick of
/// the file system's clock leaves the time as it was.
constexpr qint64 kGitterAudioUnsicherNs = 2'000'000'000;

qint64 gitterAudioNs(const timespec& ts)
{
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

bool gitterAudioHatTon(const QString& strBildPfad)
{
    return !CUtilAudio::GetAudioFile(strBildPfad).isEmpty();
}

} // namespace

bool CGitterAudio::HatAudio(const QString& strBildPfad)
{
    const qsizetype n = strBildPfad.lastIndexOf(u'/');
    if (n < 0)
        return gitterAudioHatTon(strBildPfad);
    const QString strOrdner = n == 0 ? QStringLiteral("/") : strBildPfad.left(n);
    auto it = m_ordner.find(strOrdner);
    if (it == m_ordner.end() || it->nDurchgang != m_nDurchgang) {
        struct stat st;
        if (::stat(QFile::encodeName(strOrdner).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            // Perhaps the folder differs in case from the stored path: the full lookup knows.
            if (it != m_ordner.end())
                m_ordner.erase(it);
            return gitterAudioHatTon(strBildPfad);
        }
        if (it == m_ordner.end())
            it = m_ordner.insert(strOrdner, Ordner {});
        const qint64 nMtime = gitterAudioNs(st.st_mtim);
        if (it->nMtime != nMtime || !it->bVerlaesslich) {
            it->nMtime = nMtime;
            Liste(strOrdner, *it);
        }
        it->nDurchgang = m_nDurchgang;
    }
    if (!it->bVerlaesslich)
        return gitterAudioHatTon(strBildPfad);
    QString basis = strBildPfad.mid(n + 1);
    if (const qsizetype p = basis.lastIndexOf(u'.'); p >= 0)
        basis.truncate(p);
    return it->basen.contains(basis.toCaseFolded());
}

void CGitterAudio::Liste(const QString& strOrdner, Ordner& ordner)
{
    ordner.basen.clear();
    ordner.bVerlaesslich = false;
    timespec jetzt {};
    ::clock_gettime(CLOCK_REALTIME, &jetzt);
    if (gitterAudioNs(jetzt) - ordner.nMtime < kGitterAudioUnsicherNs)
        return;
    DIR* dir = ::opendir(QFile::encodeName(strOrdner).constData());
    if (!dir)
        return;
    ++m_nAuflistungen;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_type == DT_DIR)
            continue;
        const qsizetype nLaenge = qsizetype(std::strlen(e->d_name));
        if (nLaenge < 4 || e->d_name[nLaenge - 4] != '.')
            continue;
        const QString name = QFile::decodeName(e->d_name).toCaseFolded();
        if (!name.endsWith(u".wav") && !name.endsWith(u".mp3"))
            continue;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            // A link counts as what it points to; a dangling one as a file.
            struct stat st;
            if (::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode))
                continue;
        }
        ordner.basen.insert(name.chopped(4));
    }
    ::closedir(dir);
    ordner.bVerlaesslich = true;
}
