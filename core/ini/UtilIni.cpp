/*
 * Splits the raw lines of an INI section into parallel key and value lists; the file-name overload
 * opens the profile and delegates to the other.
 */
#include "core/ini/UtilIni.h"

#include "core/ini/IniFile.h"
#include "platform/ini/PrivateProfile.h"

void CUtilIni::ReadIniSection(
    const PrivateProfile& ini, const QString& section, QStringList& keys, QStringList& values)
{
    for (const QString& line : ini.GetSection(section)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Both lists grow together, so indices pair up only if they came in equally long; "=x"
        // gives an empty key.
        keys.append(line.left(eq));
        values.append(line.mid(eq + 1));
    }
}

void CUtilIni::ReadIniSection(
    const QString& section, QStringList& keys, QStringList& values, const QString& fileName)
{
    CIniFile::WithProfile(fileName, true, [&](PrivateProfile& ini) {
        ReadIniSection(ini, section, keys, values);
        return true;
    });
}
