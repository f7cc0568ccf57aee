/*
 * Finds the file of value-list texts, reads texts and whole sections from it and writes entries
 * back. Most operations come in two forms: one works on a profile the caller passes in, the other
 * finds the path through GetKeyWortIniPath, opens a profile for that single call and hands over to
 * the first. No state is kept between calls, so a changed folder setting or file is picked up by
 * the next call. An empty path means the lists are switched off, and each path-finding form then
 * returns early with an empty result or false.
 */
#include "core/list/Bilddatenhelper.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/UtilDatum.h"
#include "platform/ini/PrivateProfile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <cerrno>

QString CBilddatenhelper::GetDefaultKeyWortFolder(const PrivateProfile* programIni)
{
    // A profile without a file path has no folder to offer, so it is treated like a null pointer
    // and the per-user configuration folder is used.
    if (programIni && !programIni->filePath().isEmpty())
        return QFileInfo(programIni->filePath()).absolutePath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Korvinax"));
}

QString CBilddatenhelper::GetKeyWortIniPath(const PrivateProfile& programIni)
{
    using SettingsKeys::SharedPath::TextTreePath;
    // The default stands only for a missing key: an empty value switches the lists off.
    QString folder = programIni.GetString(QString::fromLatin1(TextTreePath.section),
        QString::fromLatin1(TextTreePath.key), GetDefaultKeyWortFolder(&programIni));
    // Must come before the separator is appended: an empty folder would otherwise become "/" and
    // name a file in the root directory.
    if (folder.isEmpty())
        return {};
    // A folder written by the Windows program ends in "\"; it is kept as it is.
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder + QString::fromLatin1(SettingsKeys::KeyWortIni);
}

QString CBilddatenhelper::GetKeyWortIniPath()
{
    // Without a program profile there is no TextTreePath to ask for, so the default folder is used
    // directly and the result is never empty here.
    if (const PrivateProfile* program = CIniFile::ProgramProfile())
        return GetKeyWortIniPath(*program);
    return QDir(GetDefaultKeyWortFolder(nullptr)).filePath(QString::fromLatin1(SettingsKeys::KeyWortIni));
}

QString CBilddatenhelper::GetKeyWortText(const PrivateProfile& keyWortIni, const QString& section, int code)
{
    return keyWortIni.GetString(section, QString::number(code), QString());
}

QString CBilddatenhelper::GetKeyWortText(const QString& section, int code)
{
    const QString path = GetKeyWortIniPath();
    if (path.isEmpty())
        return {};
    const PrivateProfile ini(path);
    return GetKeyWortText(ini, section, code);
}

void CBilddatenhelper::ReadKeyWortSection(
    const PrivateProfile& keyWortIni, const QString& section, QStringList& list)
{
    // Cleared before anything can return, so a missing section leaves no texts of an earlier call
    // behind.
    list.clear();
    QStringList keys;
    QStringList values;
    CIniFile::ReadSection(keyWortIni, section, &keys, &values);

    // Codes are one byte. A damaged key ("4000000000") must not size the list to
    // billions of entries, so keys outside the byte range are skipped.
    qint64 highest = -1;
    // The first pass only finds the size. With the keys 1, 3 and 900 the highest code is 3, the
    // list gets four entries, and indexes 0 and 2 stay empty.
    for (const QString& key : keys) {
        const qint64 code = CUtilDatum::AtoI64(key);
        if (code >= 0 && code <= CODE_MAX)
            highest = std::max(highest, code);
    }
    if (highest < 0)
        return;
    list.resize(highest + 1);
    // `keys` and `values` run in parallel, so the index pairs them. The range test has to match
    // the one in the first pass: it keeps `code` inside the size set above.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qint64 code = CUtilDatum::AtoI64(keys[i]);
        if (code >= 0 && code <= CODE_MAX)
            list[code] = values[i];
    }
}

void CBilddatenhelper::ReadKeyWortSection(const QString& section, QStringList& list)
{
    // The other overload clears too, but it is not reached when the path is empty.
    list.clear();
    const QString path = GetKeyWortIniPath();
    if (path.isEmpty())
        return;
    const PrivateProfile ini(path);
    ReadKeyWortSection(ini, section, list);
}

int CBilddatenhelper::NaechsterCode(
    const PrivateProfile& keyWortIni, const QString& section, int hoechsterGeladen)
{
    // The file as it is now: another user of the shared folder may have added entries
    // since the caller loaded its list.
    QStringList keys;
    CIniFile::ReadSection(keyWortIni, section, &keys, nullptr);
    // Starting at 0 or above means a new code is never below 1, even when the caller passes -1.
    // With 7 loaded and 12 in the file the result is 13; a 255 in the file gives 256, which the
    // caller has to refuse.
    qint64 highest = std::max(hoechsterGeladen, 0);
    for (const QString& key : std::as_const(keys)) {
        const qint64 code = CUtilDatum::AtoI64(key);
        if (code >= 0 && code <= CODE_MAX)
            highest = std::max(highest, code);
    }
    return int(highest + 1);
}

// Works out a likely reason afterwards from the state of the path, since the write itself only
// reports true or false. The tests run from specific to general, and EIO stands for whatever none
// of them explains, such as a full disk.
QString CBilddatenhelper::SchreibfehlerText(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return qt_error_string(EACCES);
    if (!info.absoluteDir().exists())
        return qt_error_string(ENOENT);
    if (info.isDir())
        return qt_error_string(EISDIR);
    return qt_error_string(EIO);
}

bool CBilddatenhelper::WriteKeyWortEntry(
    PrivateProfile& keyWortIni, const QString& section, int code, const QString& text, QString* fehler)
{
    const bool ok = keyWortIni.WriteString(section, QString::number(code), text);
    // A line break in the text is checked first because it is a fault of the input, about which
    // the state of the file says nothing. `fehler` is left untouched on success.
    if (!ok && fehler)
        *fehler = text.contains(u'\n') || text.contains(u'\r') ? qt_error_string(EINVAL)
                                                               : SchreibfehlerText(keyWortIni.filePath());
    return ok;
}

QString CBilddatenhelper::GetLastSignatur(const PrivateProfile& keyWortIni)
{
    // The same constant names both the section and the key.
    return keyWortIni.GetString(QString::fromLatin1(SIGNATUR), QString::fromLatin1(SIGNATUR), QString());
}

QString CBilddatenhelper::GetLastSignatur()
{
    const QString path = GetKeyWortIniPath();
    if (path.isEmpty())
        return {};
    const PrivateProfile ini(path);
    return GetLastSignatur(ini);
}

bool CBilddatenhelper::SetLastSignatur(PrivateProfile& keyWortIni, const QString& text)
{
    return keyWortIni.WriteString(QString::fromLatin1(SIGNATUR), QString::fromLatin1(SIGNATUR), text);
}

bool CBilddatenhelper::SetLastSignatur(const QString& text)
{
    // Unlike the reading form, an empty path is reported as a failure here, because the text was
    // not stored.
    const QString path = GetKeyWortIniPath();
    if (path.isEmpty())
        return false;
    PrivateProfile ini(path);
    return SetLastSignatur(ini, text);
}
