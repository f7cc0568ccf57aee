#pragma once
// The list of recently used databases. It holds database keys, not file paths:
// newest first, stored in the program INI as [MRU] File1, File2, ... and shown in
// the database menu under the databases' display names.
//
// The menu itself belongs to the main frame; this class gives it the entries to show
// (BuildMenu) and forgets the databases that no longer exist while doing so.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>

class PrivateProfile;

class CMyRecentFileList
{
public:
    /// The most entries a list holds: the menu has 16 command numbers for it.
    static constexpr int MaxSize = 16;

    /// `entryFormat` holds one "%d" for the 1-based entry number ("File%d"). `size` is
    /// kept between 0 and MaxSize. `maxDisplayLength` is kept for the menu's sake; the
    /// database names are shown unshortened.
    CMyRecentFileList(int startIndex, QString section, QString entryFormat, int size, int maxDisplayLength);

    /// The program's list: [Allgemein] MaxAnzMRU entries (default 4) in [MRU] "File%d",
    /// start index 0, display length 30, read from `ini`. Null when the size is 0 or less.
    static std::unique_ptr<CMyRecentFileList> CreateFromSettings(const PrivateProfile& ini);

    /// Replaces the entries with those stored in `ini` (missing keys give empty entries).
    void ReadList(const PrivateProfile& ini);
    /// Replaces the section with the non-empty entries, in one write. False when the
    /// file is read-only or the write failed.
    bool WriteList(PrivateProfile& ini) const;

    /// Puts `key` at the top. An empty key is ignored. The key is looked for among the
    /// first size - 1 entries without regard to case; the entries above it (or all but
    /// the oldest, when it is not there) move down by one. The key is kept as given.
    void Add(const QString& key);
    /// Removes entry `index`; the later ones move up and the last becomes empty.
    void Remove(int index);

    int GetSize() const { return int(m_arrNames.size()); }
    int GetStartIndex() const { return m_nStart; }
    int GetMaxDisplayLength() const { return m_nMaxDisplayLength; }
    const QString& operator[](int index) const { return m_arrNames.at(index); }
    const QString& section() const { return m_strSectionName; }
    /// The INI key of entry `index` ("File1" for 0).
    QString EntryKey(int index) const;

    struct MenuEntry
    {
        int command; ///< offset from the list's first command number
        QString text; ///< "&1 Urlaub": accelerator digit, blank, display name
    };
    /// The menu entries, in list order up to the first empty entry. `displayName` gives a
    /// database's display name, or nullopt when the key is neither registered nor a
    /// temporary database; such entries get no menu item and are removed from the list.
    /// The digit is (start index + list position + 1) modulo 10. An empty result with an
    /// empty first entry means: show the placeholder, disabled.
    QList<MenuEntry> BuildMenu(const std::function<std::optional<QString>(const QString& key)>& displayName);

private:
    int m_nStart;
    QString m_strSectionName;
    QString m_strEntryFormat;
    int m_nMaxDisplayLength;
    QStringList m_arrNames;
};
