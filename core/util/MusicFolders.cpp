/*
 * Reads the music folders of slide shows from the [Sound] keys of an INI object and gathers the
 * audio files in them. The numbered keys are found by pathKeys, split into path and flag by read,
 * filtered by GetAudioVerzeichnisse and expanded to files by AddAudioDateien. Nothing is cached,
 * so each call sees the current INI values and folder contents.
 */
#include "core/util/MusicFolders.h"

#include "core/ini/IniFile.h"
#include "core/util/UtilDatum.h"
#include "platform/ini/PrivateProfile.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

namespace MusicFolders {

namespace {

QString SoundSection()
{
    return QString::fromLatin1(Sound::Section);
}

void SortiereOhneFall(QStringList& liste)
{
    std::stable_sort(liste.begin(), liste.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

} // namespace

std::map<qint64, QString> pathKeys(const PrivateProfile& ini, qint64 below)
{
    // Numbers with leading zeros such as "Path007" do not match, and at most ten digits are taken,
    // so the conversion to qint64 cannot overflow.
    static const QRegularExpression kPfad(
        u"^path(0|[1-9][0-9]{0,9})$"_s, QRegularExpression::CaseInsensitiveOption);
    std::map<qint64, QString> keys;
    for (const QString& strKey : ini.GetKeyNames(SoundSection())) {
        const QRegularExpressionMatch treffer = kPfad.match(strKey);
        if (!treffer.hasMatch())
            continue;
        const qint64 n = treffer.captured(1).toLongLong();
        if (below >= 0 && n >= below)
            continue;
        keys.emplace(n, strKey); // the first spelling wins, as the first key does on reading
    }
    return keys;
}

QList<Folder> read(const PrivateProfile& ini)
{
    const int nAnzahl = CIniFile::GetInt(ini, Sound::PathCount);
    QList<Folder> ordner;
    // A negative count must not reach pathKeys, where a negative limit means no limit at all.
    if (nAnzahl <= 0)
        return ordner;
    // The map is ordered by number, so "Path10" follows "Path9" and not "Path1".
    for (const auto& [n, strKey] : pathKeys(ini, nAnzahl)) {
        const QString strWert = ini.GetString(SoundSection(), strKey);
        const qsizetype nStrich = strWert.lastIndexOf(u'|');
        Folder o;
        if (nStrich < 0) {
            o.path = strWert;
        } else {
            o.path = strWert.left(nStrich);
            // "/music/a|b|1" gives the path "/music/a|b" and used = true; an empty or non-numeric
            // flag reads as 0 and leaves the folder unused.
            o.used = CUtilDatum::AtoI(QStringView(strWert).mid(nStrich + 1)) != 0;
        }
        ordner.append(o);
    }
    return ordner;
}

void GetAudioVerzeichnisse(const PrivateProfile& ini, QStringList& ordner, bool bNurAngekreuzt)
{
    for (const Folder& o : read(ini))
        if (o.used || !bNurAngekreuzt)
            ordner.append(o.path);
}

void GetAudioDateien(const PrivateProfile& ini, QStringList& dateien)
{
    dateien.clear();
    QStringList ordner;
    GetAudioVerzeichnisse(ini, ordner, true);
    QStringList gesammelt;
    // Gathered unsorted, because one sort at the end covers all folders together.
    for (const QString& strOrdner : ordner)
        AddAudioDateien(strOrdner, gesammelt, true);
    if (CIniFile::GetInt(ini, Sound::RandomSound) == 0)
        SortiereOhneFall(gesammelt);
    dateien.append(gesammelt);
}

void GetAudioDateien(QStringList& dateien)
{
    dateien.clear();
    if (const PrivateProfile* ini = CIniFile::ProgramProfile())
        GetAudioDateien(*ini, dateien);
}

void AddAudioDateien(const QString& strOrdner, QStringList& dateien, bool bNoSort)
{
    // An empty path would make QDir list the current directory.
    if (!strOrdner.isEmpty()) {
        const QDir dir(strOrdner);
        const QStringList namen = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
        for (const QString& strName : namen) {
            if (strName.endsWith(u".wav"_s, Qt::CaseInsensitive)
                || strName.endsWith(u".mp3"_s, Qt::CaseInsensitive))
                dateien.append(dir.filePath(strName));
        }
    }
    if (!bNoSort)
        SortiereOhneFall(dateien);
}

} // namespace MusicFolders
