/*
 * Keeps a fixed number of names, newest first, with empty strings in the free slots. Adding,
 * removing and building the menu change only the array in memory; WriteList must run afterwards
 * for the INI to follow. Slot i belongs to the key numbered i + 1.
 */
#include "core/ini/MyRecentFileList.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/PrivateProfile.h"

#include <algorithm>

CMyRecentFileList::CMyRecentFileList(
    int startIndex, QString section, QString entryFormat, int size, int maxDisplayLength)
    : m_nStart(startIndex)
    , m_strSectionName(std::move(section))
    , m_strEntryFormat(std::move(entryFormat))
    , m_nMaxDisplayLength(maxDisplayLength)
{
    m_arrNames.resize(std::clamp(size, 0, MaxSize));
}

std::unique_ptr<CMyRecentFileList> CMyRecentFileList::CreateFromSettings(const PrivateProfile& ini)
{
    using namespace SettingsKeys;
    const int size = CIniFile::GetInt(ini, Allgemein::MaxAnzMRU);
    if (size <= 0)
        return nullptr;
    auto list = std::make_unique<CMyRecentFileList>(
        0, QString::fromLatin1(MRU::File.section), QString::fromLatin1(MRU::File.key), size, 30);
    list->ReadList(ini);
    return list;
}

QString CMyRecentFileList::EntryKey(int index) const
{
    // The format is the program's own constant; only "%d" is ever in it, so it is
    // filled by replacement rather than handed to a printf.
    QString key = m_strEntryFormat;
    return key.replace(QLatin1String("%d"), QString::number(index + 1));
}

void CMyRecentFileList::ReadList(const PrivateProfile& ini)
{
    for (int i = 0; i < GetSize(); ++i)
        m_arrNames[i] = ini.GetString(m_strSectionName, EntryKey(i));
}

bool CMyRecentFileList::WriteList(PrivateProfile& ini) const
{
    // Removing the section first drops the old keys of slots that are now empty.
    return ini.Update([this](IniDocument& doc) {
        doc.removeSection(m_strSectionName);
        for (int i = 0; i < GetSize(); ++i)
            if (!m_arrNames[i].isEmpty())
                doc.setValue(m_strSectionName, EntryKey(i), m_arrNames[i]);
    });
}

void CMyRecentFileList::Add(const QString& key)
{
    if (key.isEmpty() || m_arrNames.isEmpty())
        return;
    const int last = GetSize() - 1;
    int pos = 0;
    // The search stops at the last slot even without a match, so a new name pushes out the oldest:
    // A,B,C plus D gives D,A,B, while adding "b" gives b,A,C.
    while (pos < last && m_arrNames[pos].compare(key, Qt::CaseInsensitive) != 0)
        ++pos;
    for (int i = pos; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = key;
}

void CMyRecentFileList::Remove(int index)
{
    if (index < 0 || index >= GetSize())
        return;
    m_arrNames.removeAt(index);
    // The empty string at the end keeps the list at its fixed length.
    m_arrNames.append(QString());
}

QList<CMyRecentFileList::MenuEntry> CMyRecentFileList::BuildMenu(
    const std::function<std::optional<QString>(const QString& key)>& displayName)
{
    QList<MenuEntry> entries;
    QList<int> gone;
    for (int i = 0; i < GetSize() && !m_arrNames[i].isEmpty(); ++i) {
        const std::optional<QString> name = displayName(m_arrNames[i]);
        if (!name) {
            gone.append(i);
            continue;
        }
        // The digit follows the old slot, the entry's number the position after the removals
        // below: if the second of three names is gone, the third shows 3 but carries 1. With start
        // 0 the tenth slot shows 0.
        const int digit = (m_nStart + i + 1) % 10;
        entries.append({ int(entries.size()), QStringLiteral("&%1 ").arg(digit) + *name });
    }
    // Highest position first, so the positions still to remove stay valid.
    for (auto it = gone.crbegin(); it != gone.crend(); ++it)
        Remove(*it);
    return entries;
}
