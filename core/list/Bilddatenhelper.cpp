#include "core/list/Bilddatenhelper.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/UtilDatum.h"
#include "platform/ini/PrivateProfile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

QString CBilddatenhelper::GetDefaultKeyWortFolder(const PrivateProfile* programIni)
{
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
    if (folder.isEmpty())
        return {};
    // A folder written by the Windows program ends in "\"; it is kept as it is.
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder + QString::fromLatin1(SettingsKeys::KeyWortIni);
}

QString CBilddatenhelper::GetKeyWortIniPath()
{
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
    list.clear();
    QStringList keys;
    QStringList values;
    CIniFile::ReadSection(keyWortIni, section, &keys, &values);

    // Codes are one byte. A damaged key ("4000000000") must not size the list to
    // billions of entries, so keys outside the byte range are skipped.
    qint64 highest = -1;
    for (const QString& key : keys) {
        const qint64 code = CUtilDatum::AtoI64(key);
        if (code >= 0 && code <= CODE_MAX)
            highest = std::max(highest, code);
    }
    if (highest < 0)
        return;
    list.resize(highest + 1);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qint64 code = CUtilDatum::AtoI64(keys[i]);
        if (code >= 0 && code <= CODE_MAX)
            list[code] = values[i];
    }
}

void CBilddatenhelper::ReadKeyWortSection(const QString& section, QStringList& list)
{
    list.clear();
    const QString path = GetKeyWortIniPath();
    if (path.isEmpty())
        return;
    const PrivateProfile ini(path);
    ReadKeyWortSection(ini, section, list);
}
