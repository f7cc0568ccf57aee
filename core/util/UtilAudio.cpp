#include "core/util/UtilAudio.h"
#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/util/NamePattern.h"
#include "core/util/UtilPfad.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>

namespace {

/// The extensions of a picture's sound, in the order they are looked for.
constexpr const char16_t* kEndungen[] = { u".wav", u".mp3" };

/// A listing younger than this after the folder's last change is taken again on the next
/// miss: a file added within the same tick of the file system's clock leaves the time as it was.
constexpr qint64 kUnsicherNs = 2'000'000'000;
/// More folders than this and every listing is dropped (a grid shows a few folders at once).
constexpr qsizetype kMaxOrdner = 256;

qint64 nanos(const timespec& ts)
{
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

struct Listing
{
    qint64 nMtime = 0;
    bool bUnsicher = true;
    QHash<QString, QString> namen; ///< folded name → name as on disk (no folders)
};

struct OrdnerCache
{
    std::mutex mutex;
    QHash<QString, Listing> ordner;
};

OrdnerCache& cache()
{
    static OrdnerCache c;
    return c;
}

/// Lists `ordner` (its files and links, not its folders) into `listing`. False when the folder
/// cannot be read.
bool liste(const QByteArray& ordner, qint64 nMtime, Listing& listing)
{
    DIR* dir = ::opendir(ordner.constData());
    if (!dir)
        return false;
    listing.namen.clear();
    listing.nMtime = nMtime;
    timespec jetzt {};
    ::clock_gettime(CLOCK_REALTIME, &jetzt);
    listing.bUnsicher = nanos(jetzt) - nMtime < kUnsicherNs;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        if (e->d_type == DT_DIR)
            continue;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            // A link counts as what it points to; a dangling one as a file.
            struct stat st;
            if (::fstatat(fd, n, &st, 0) == 0 && S_ISDIR(st.st_mode))
                continue;
        }
        const QString name = QFile::decodeName(n);
        const QString schluessel = name.toCaseFolded();
        auto it = listing.namen.find(schluessel);
        if (it == listing.namen.end())
            listing.namen.insert(schluessel, name);
        else if (name < it.value())
            it.value() = name;
    }
    ::closedir(dir);
    return true;
}

/// Folder (without the final "/", "" for the current one) and file name of `pfad`.
std::pair<QString, QString> teile(const QString& pfad)
{
    const qsizetype n = pfad.lastIndexOf(u'/');
    if (n < 0)
        return { QString(), pfad };
    return { n == 0 ? QStringLiteral("/") : pfad.left(n), pfad.mid(n + 1) };
}

QString verbinde(const QString& ordner, const QString& name)
{
    if (ordner.isEmpty())
        return name;
    return ordner.endsWith(u'/') ? ordner + name : ordner + u'/' + name;
}

/// `name` itself when it exists in `ordner` as a file, else its case variant, else empty.
QString findeDatei(const QString& ordner, const QString& name)
{
    const QString pfad = verbinde(ordner, name);
    if (CUtilPfad::FileExists(pfad) == 1)
        return pfad;
    const QString gefunden = CUtilAudio::FindeImOrdner(ordner, name);
    return gefunden.isEmpty() ? QString() : verbinde(ordner, gefunden);
}

/// The base name of a file name: without its last extension.
QString ohneEndung(const QString& name)
{
    const qsizetype n = name.lastIndexOf(u'.');
    return n < 0 ? name : name.left(n);
}

} // namespace

QString CUtilAudio::FindeImOrdner(const QString& strOrdner, const QString& strName)
{
    if (strName.isEmpty() || CUtilPfad::IsWindowsPath(strOrdner))
        return QString();
    const QString ordner = strOrdner.isEmpty() ? QStringLiteral(".") : strOrdner;
    const QByteArray nativ = QFile::encodeName(ordner);
    struct stat st;
    if (::stat(nativ.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QString();
    const qint64 nMtime = nanos(st.st_mtim);

    OrdnerCache& c = cache();
    std::lock_guard lock(c.mutex);
    auto it = c.ordner.find(ordner);
    if (it == c.ordner.end() || it->nMtime != nMtime || it->bUnsicher) {
        Listing listing;
        if (!liste(nativ, nMtime, listing)) {
            c.ordner.remove(ordner);
            return QString();
        }
        if (it == c.ordner.end() && c.ordner.size() >= kMaxOrdner)
            c.ordner.clear();
        it = c.ordner.insert(ordner, std::move(listing));
    }
    return it->namen.value(strName.toCaseFolded());
}

QString CUtilAudio::GetAudioFile(const QString& strBildPfad)
{
    if (strBildPfad.isEmpty() || CUtilPfad::IsWindowsPath(strBildPfad))
        return QString();
    auto [ordner, name] = teile(strBildPfad);
    if (name.isEmpty())
        return QString();
    if (!ordner.isEmpty() && CUtilPfad::IsDirectory(ordner) != 1) {
        // The folder itself differs in case from the stored path.
        ordner = CUtilPfad::FindFileNoCase(ordner);
        if (ordner.isEmpty())
            return QString();
    }
    const QString basis = ohneEndung(name);
    for (const char16_t* endung : kEndungen) {
        QString gefunden = findeDatei(ordner, basis + QString::fromUtf16(endung));
        if (!gefunden.isEmpty())
            return gefunden;
    }
    return QString();
}

CUtilAudio::ImportParam CUtilAudio::ReadImportParam(const PrivateProfile& ini)
{
    ImportParam param;
    param.bAudioImport = CIniFile::GetInt(ini, SettingsKeys::ParamImport::AudioImport) != 0;
    param.strMusterAudio = CIniFile::GetString(ini, SettingsKeys::ParamImport::MusterAudio);
    const QString strMusterBild = CIniFile::GetString(ini, SettingsKeys::ParamImport::MusterBild);
    NamePattern::FindMusterPlatzhalter(strMusterBild, param.nBildErstes, param.nBildAnzahl);
    NamePattern::FindMusterPlatzhalter(param.strMusterAudio, param.nAudioErstes, param.nAudioAnzahl);
    return param;
}

QString CUtilAudio::GetAudioFileMuster(const QString& strBildPfad, const ImportParam& param)
{
    if (!param.bAudioImport || strBildPfad.isEmpty())
        return QString();
    const auto [ordner, name] = teile(strBildPfad);
    const QString strAudio = NamePattern::SetzeMusterNummer(name, param.nBildErstes, param.nBildAnzahl,
        param.strMusterAudio, param.nAudioErstes, param.nAudioAnzahl);
    if (strAudio.isEmpty())
        return QString();
    return findeDatei(ordner, strAudio);
}

bool CUtilAudio::CopyAudioFile(const QString& strQuelle, const QString& strZiel, const ImportParam& param)
{
    QString strAudio = GetAudioFile(strQuelle);
    if (strAudio.isEmpty())
        strAudio = GetAudioFileMuster(strQuelle, param);
    if (strAudio.isEmpty())
        return true;
    const QString strAudioName = teile(strAudio).second;
    const qsizetype nPunkt = strAudioName.lastIndexOf(u'.');
    const QString strEndung = nPunkt < 0 ? QString() : strAudioName.mid(nPunkt);
    const auto [zielOrdner, zielName] = teile(strZiel);
    QString strZielAudio = ohneEndung(zielName) + strEndung;
    // An older sound of the target in another letter case is the file to replace.
    const QString strVorhanden = FindeImOrdner(zielOrdner, strZielAudio);
    if (!strVorhanden.isEmpty())
        strZielAudio = strVorhanden;
    const int nFehler = CUtilPfad::CopyFileReplace(strAudio, verbinde(zielOrdner, strZielAudio));
    if (nFehler == 0)
        return true;
    DEBUG_MELDUNG("Fehler bei CopyFile (Audiofile): %d", nFehler);
    Rueckmeldung().ShowSystemFehler(nFehler);
    return false;
}

bool CUtilAudio::DeleteAudioFile(
    const QString& strBildPfad, bool bPapierkorb, const QString& strErlaubterOrdner)
{
    const QString strAudio = GetAudioFile(strBildPfad);
    if (strAudio.isEmpty())
        return true;
    return CUtilPfad::DeleteFileAndDirectory(strAudio, bPapierkorb, strErlaubterOrdner);
}
