/*
 * Serves settings and whole sections from a PrivateProfile, either one the caller passes in or the
 * program INI. The program variants fetch the pointer from DocumentServices on each call, check it
 * for null and then hand over to the variant that takes a profile. No state is kept here, so a
 * change of the installed profile takes effect with the next call.
 */
#include "core/ini/IniFile.h"

#include "core/services/DocumentServices.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/PrivateProfile.h"

PrivateProfile* CIniFile::ProgramProfile()
{
    return DocumentServices::current().programProfile;
}

// Both lists grow by one for each accepted line, so lists that start at equal length stay paired
// by index; two lines with the same key give two entries.
bool CIniFile::ReadSection(
    const PrivateProfile& ini, const QString& section, QStringList* keys, QStringList* values)
{
    // The whole section is taken however long it is: a cut section would lose every
    // entry past the cut at the next "delete section, write it again" (the thesaurus).
    for (const QString& line : ini.GetSection(section)) {
        if (line.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        QStringView value = QStringView(line).mid(eq + 1);
        // Cutting at the last semicolon lets a value contain semicolons as long as one more closes
        // it: "k=a;b;" gives "a;b", while "k=a;b" gives only "a".
        const qsizetype semicolon = value.lastIndexOf(QLatin1Char(';'));
        if (semicolon >= 0)
            value = value.left(semicolon);
        if (keys)
            keys->append(IniDocument::trimBlanks(QStringView(line).left(eq)).toString());
        if (values)
            values->append(IniDocument::trimBlanks(value).toString());
    }
    return true;
}

bool CIniFile::ReadSection(
    const QString& section, QStringList* keys, QStringList* values, const QString& fileName)
{
    // The fallback is true, so a missing program INI looks to the caller like an empty section.
    return WithProfile(
        fileName, true, [&](PrivateProfile& ini) { return ReadSection(ini, section, keys, values); });
}

bool CIniFile::DeleteSection(PrivateProfile& ini, const QString& section)
{
    return ini.DeleteSection(section);
}

bool CIniFile::DeleteSection(const QString& section, const QString& fileName)
{
    // Here the fallback is false: without a program INI nothing was deleted, and the caller can
    // tell.
    return WithProfile(fileName, false, [&](PrivateProfile& ini) { return ini.DeleteSection(section); });
}

int CIniFile::GetInt(const PrivateProfile& ini, const SettingsKeys::IntKey& key)
{
    return ini.GetInt(QString::fromLatin1(key.section), QString::fromLatin1(key.key), key.defaultValue);
}

QString CIniFile::GetString(const PrivateProfile& ini, const SettingsKeys::TextKey& key)
{
    return ini.GetString(QString::fromLatin1(key.section), QString::fromLatin1(key.key),
        QString::fromLatin1(key.defaultValue));
}

int CIniFile::GetProgramInt(const SettingsKeys::IntKey& key)
{
    const PrivateProfile* ini = ProgramProfile();
    return ini ? GetInt(*ini, key) : key.defaultValue;
}

QString CIniFile::GetProgramString(const SettingsKeys::TextKey& key)
{
    const PrivateProfile* ini = ProgramProfile();
    return ini ? GetString(*ini, key) : QString::fromLatin1(key.defaultValue);
}

bool CIniFile::WriteInt(PrivateProfile& ini, const SettingsKeys::IntKey& key, int value)
{
    return ini.WriteInt(QString::fromLatin1(key.section), QString::fromLatin1(key.key), value);
}

bool CIniFile::WriteString(PrivateProfile& ini, const SettingsKeys::TextKey& key, const QString& value)
{
    return ini.WriteString(QString::fromLatin1(key.section), QString::fromLatin1(key.key), value);
}

bool CIniFile::WriteProgramInt(const SettingsKeys::IntKey& key, int value)
{
    PrivateProfile* ini = ProgramProfile();
    // The null test comes first, so without a program INI nothing is dereferenced and the result
    // is false.
    return ini && WriteInt(*ini, key, value);
}

bool CIniFile::WriteProgramString(const SettingsKeys::TextKey& key, const QString& value)
{
    PrivateProfile* ini = ProgramProfile();
    return ini && WriteString(*ini, key, value);
}
