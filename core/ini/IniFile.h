#pragma once
// Whole-section helpers over the INI engine: the trimmed section read that keyword
// lists, the thesaurus and import parameters use, and removing a section.
//
// Each operation exists twice: on a PrivateProfile the caller holds (preferred; tests
// point it at a temporary file), and on a file name, where an empty name means the
// program INI (DocumentServices::programProfile).

#include "core/ini/SettingsKeys.h"
#include "platform/ini/PrivateProfile.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class CIniFile
{
public:
    virtual ~CIniFile() = default;

    /// Appends the entries of `section` to `keys` and `values` (either may be null).
    /// Comment lines (";") and lines without "=" are skipped; the key is the text before
    /// the first "=", the value the rest cut at its last ";"; both are trimmed of blanks.
    /// A missing file or section leaves the lists unchanged. Always true.
    static bool ReadSection(
        const PrivateProfile& ini, const QString& section, QStringList* keys, QStringList* values);
    static bool ReadSection(
        const QString& section, QStringList* keys, QStringList* values, const QString& fileName = QString());

    /// Removes `section` with all its lines. False when the file is read-only or the
    /// write failed (nothing changed then).
    static bool DeleteSection(PrivateProfile& ini, const QString& section);
    static bool DeleteSection(const QString& section, const QString& fileName = QString());

    /// The program INI that an empty file name stands for (DocumentServices::programProfile,
    /// installed by the application); without one, an empty file name reads nothing and
    /// writes nothing.
    static PrivateProfile* ProgramProfile();

    /// A setting of the table read from `ini`, or from the program INI: its default when
    /// the key is missing or no program INI is registered.
    static int GetInt(const PrivateProfile& ini, const SettingsKeys::IntKey& key);
    static QString GetString(const PrivateProfile& ini, const SettingsKeys::TextKey& key);
    static int GetProgramInt(const SettingsKeys::IntKey& key);
    static QString GetProgramString(const SettingsKeys::TextKey& key);
    /// Writes a setting of the table into `ini`, or into the program INI (false when none
    /// is registered, the file is read-only or the write failed).
    static bool WriteInt(PrivateProfile& ini, const SettingsKeys::IntKey& key, int value);
    static bool WriteString(PrivateProfile& ini, const SettingsKeys::TextKey& key, const QString& value);
    static bool WriteProgramInt(const SettingsKeys::IntKey& key, int value);
    static bool WriteProgramString(const SettingsKeys::TextKey& key, const QString& value);

    /// Runs `work` on the program INI for an empty `fileName`, else on a profile of that
    /// file. Returns `fallback` when the name is empty and no program INI is registered.
    template<typename Work, typename Result>
    static Result WithProfile(const QString& fileName, Result fallback, Work&& work);
};

template<typename Work, typename Result>
Result CIniFile::WithProfile(const QString& fileName, Result fallback, Work&& work)
{
    if (fileName.isEmpty()) {
        PrivateProfile* program = ProgramProfile();
        return program ? work(*program) : fallback;
    }
    PrivateProfile ini(fileName);
    return work(ini);
}
