#pragma once
// CUtil's INI helpers. The database registry reads its sections raw through
// ReadIniSection; the trimmed read that keyword and thesaurus files use is
// CIniFile::ReadSection.

#include <QtCore/QString>
#include <QtCore/QStringList>

class PrivateProfile;

class CUtilIni
{
public:
    /// Appends every line of `section` that holds "=" to `keys` and `values`, split at
    /// its first "=": nothing is trimmed inside the line and ";" has no meaning, so
    /// "Name = Wert ; alt" gives "Name " and " Wert ; alt", and a comment line holding
    /// "=" is taken as well. Lines without "=" are skipped. A missing file or section
    /// leaves the lists unchanged.
    static void ReadIniSection(
        const PrivateProfile& ini, const QString& section, QStringList& keys, QStringList& values);
    /// The same on a file; an empty name means the program INI (DocumentServices::programProfile).
    static void ReadIniSection(
        const QString& section, QStringList& keys, QStringList& values, const QString& fileName = QString());
};
