/*
 * Reads and writes profile entries, with line breaks folded into the two characters backslash and
 * n so that a multi-line text fits one entry. Writes go through the checked methods, which answer
 * false without writing when there is no profile or it is read-only; GetProfileText gives an empty
 * string without a profile.
 */
#include "shell/services/ProfileDienste.h"

#include "core/ini/IniFile.h"
#include "platform/ini/PrivateProfile.h"

PrivateProfile* ProfileDienste::profile() const
{
    return m_pProfile ? m_pProfile : CIniFile::ProgramProfile();
}

bool ProfileDienste::WriteProfileStringChecked(
    const QString& section, const QString& entry, const QString& value) const
{
    PrivateProfile* ini = profile();
    if (!ini || ini->isReadOnly())
        return false;
    return ini->WriteString(section, entry, value);
}

bool ProfileDienste::WriteProfileIntChecked(const QString& section, const QString& entry, int value) const
{
    PrivateProfile* ini = profile();
    if (!ini || ini->isReadOnly())
        return false;
    return ini->WriteInt(section, entry, value);
}

// CR LF, a lone CR and a lone LF each become one mark. The text a, CR, LF, b is stored as a\nb and
// comes back from AusProfilText as a, LF, b, so the kind of break is not kept.
QString ProfileDienste::ZuProfilText(const QString& text)
{
    QString stored;
    stored.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            stored += QLatin1String("\\n");
        } else if (c == u'\n') {
            stored += QLatin1String("\\n");
        } else {
            stored += c;
        }
    }
    return stored;
}

QString ProfileDienste::AusProfilText(const QString& stored)
{
    QString text = stored;
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return text;
}

QString ProfileDienste::GetProfileText(const QString& section, const QString& entry) const
{
    const PrivateProfile* ini = profile();
    if (!ini)
        return QString();
    return AusProfilText(ini->GetString(section, entry));
}

bool ProfileDienste::WriteProfileText(const QString& section, const QString& entry, const QString& text) const
{
    return WriteProfileStringChecked(section, entry, ZuProfilText(text));
}
