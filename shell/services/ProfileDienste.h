#pragma once
// The profile writers every settings write of the program goes through, and the texts of
// several lines kept in one INI value.
//
// A read-only program INI (its owner's write bit cleared) makes every write a silent no-op
// that reports false: the file keeps its bytes and its modification time.
//
// Several lines go into one value as the two characters backslash, n per line break, since
// an INI line cannot hold a break. WriteProfileText takes any break a text may hold: CR LF
// from old texts, LF from Qt's editors, a lone CR; GetProfileText gives LF breaks back, as
// Qt's widgets expect them. The stored form has no escape for itself, so a text that holds
// the two characters backslash, n comes back with a line break there: INIs written by older
// versions store their breaks exactly so, and an escape of our own would misread them.
//
// The object works on the profile it is given, by default the program INI the application
// installed (CIniFile::ProgramProfile); without one, reads are empty and writes fail. Main
// thread, like the profile object.

#include <QtCore/QString>

class PrivateProfile;

class ProfileDienste
{
public:
    /// Works on the program INI installed at the time of each call.
    ProfileDienste() = default;
    /// Works on `profile`, which must outlive this object.
    explicit ProfileDienste(PrivateProfile& profile)
        : m_pProfile(&profile)
    {
    }

    /// Writes the value unless the INI is read-only. True when the INI holds it afterwards.
    bool WriteProfileStringChecked(const QString& section, const QString& entry, const QString& value) const;
    bool WriteProfileIntChecked(const QString& section, const QString& entry, int value) const;

    /// The value with every backslash-n turned into LF (empty when missing).
    QString GetProfileText(const QString& section, const QString& entry) const;
    /// Writes `text` with every CR LF, LF and CR turned into backslash-n, through
    /// WriteProfileStringChecked.
    bool WriteProfileText(const QString& section, const QString& entry, const QString& text) const;

    /// The stored form of a text and back.
    static QString ZuProfilText(const QString& text);
    static QString AusProfilText(const QString& stored);

private:
    PrivateProfile* profile() const;

    PrivateProfile* m_pProfile = nullptr;
};
