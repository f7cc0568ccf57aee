#pragma once
// The INI engine: one INI file read and written with the rules of the Windows
// private-profile functions. Every INI-shaped file of the program goes through it
// (the program INI, "Korvinax.info", command files, "KeyWort.ini", "Thesaurus.txt",
// job files, exported settings); QSettings is not used because its rules differ.
//
// Rules (the parsing rules are in IniDocument.h):
// - Section and key names match without regard to case; the first occurrence wins.
// - Values are raw text, trimmed of blanks when read. Unlike GetPrivateProfileString
//   no surrounding quotes are removed: what was written comes back.
// - A missing file reads as empty. The first write creates the file, never its folder.
// - A file without its owner's write bit is read-only: every write is a silent no-op
//   that returns false. The mode bits are tested rather than access(), because root
//   may write anything.
// - Writes replace the whole file atomically (a temporary file beside it, then a
//   rename), so an interrupted write leaves the old file whole. A symbolic link is
//   followed and its target replaced; the file's permissions are kept.
// - Lines keep their own line endings; new lines take the style of the file's first
//   line, CR LF for a new file, as the Windows program writes them.
// - Text goes through the stored-text codec line by line; a file that starts with a
//   byte-order mark keeps its encoding (UTF-8, or UTF-16 as Windows writes it). Numbers
//   are written in the C locale.
//
// Reads are cheap: the parsed file is kept and parsed again only when the file's
// identity, size, modification or change time differ from the last look. File times
// have a coarse clock, so while a file's modification time is less than two seconds
// old its bytes are read and compared as well. So one object can be asked for one
// key at every trace without reparsing.
//
// An object belongs to one thread at a time (the cache is not locked). Separate
// objects on one file are fine: each notices the other's writes.

#include "platform/ini/IniDocument.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class PrivateProfile
{
public:
    /// Binds to `filePath`; nothing is read until the first call.
    explicit PrivateProfile(QString filePath);
    PrivateProfile(const PrivateProfile&) = delete;
    PrivateProfile& operator=(const PrivateProfile&) = delete;

    const QString& filePath() const { return m_path; }
    bool exists() const;
    /// True when the file exists and its owner's write bit is clear.
    bool isReadOnly() const;

    /// The value of `key` in `section`, trimmed; `defaultValue` when the key is missing.
    QString GetString(
        const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    /// The leading integer of the value (see IniDocument::profileInt); `defaultValue`
    /// when the key is missing or its value is empty, 0 when the value starts with no
    /// number.
    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    bool HasKey(const QString& section, const QString& key) const;

    /// Every non-blank line of `section` as written (trimmed at both ends), comments and
    /// lines without "=" included; empty when the section is missing.
    QStringList GetSection(const QString& section) const;
    /// Section names in file order, each once.
    QStringList GetSectionNames() const;
    /// Key names of `section` in file order, each once.
    QStringList GetKeyNames(const QString& section) const;

    /// Writes `value` (a null QString is written as an empty value; deleting is
    /// DeleteKey's job). True when the file holds the value afterwards. False, with the
    /// file untouched, when the file is read-only, the write failed (missing folder,
    /// disk full, no permission), or the names or value cannot be stored (empty names,
    /// line breaks, a key holding "=" or starting with ";" or "[").
    bool WriteString(const QString& section, const QString& key, const QString& value);
    /// Writes `value` in decimal.
    bool WriteInt(const QString& section, const QString& key, int value);
    /// Removes the key's first entry. True when it is gone afterwards (also when it was
    /// never there); false for a read-only file or a failed write.
    bool DeleteKey(const QString& section, const QString& key);
    /// Removes the first section of that name with all its lines; results as DeleteKey.
    bool DeleteSection(const QString& section);

    /// Applies several edits in one atomic write (for example "delete the section, then
    /// write its keys again"). `change` works on a copy of the current document; the file
    /// is written only when the copy differs. Results as WriteString: a refused edit inside
    /// `change` is the caller's to notice through the document's return values.
    bool Update(const std::function<void(IniDocument&)>& change);

private:
    struct Stamp
    {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 mtimeNs = 0;
        qint64 ctimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };

    static Stamp stampOf(const QString& path, bool* regularFile = nullptr);
    static bool isRacy(const Stamp& stamp);
    const IniDocument& document() const;
    bool writable() const;
    bool store(const IniDocument& changed);
    bool editWith(const std::function<IniDocument::Edit(IniDocument&)>& change);

    QString m_path;
    mutable IniDocument m_doc;
    mutable QByteArray m_bytes; // the file as last read or written
    mutable bool m_racy = false;
    mutable Stamp m_stamp;
    mutable bool m_loaded = false;
    // False while the file exists but could not be read (no permission, not a regular
    // file): writing then would replace it with a fragment, so writes are refused.
    mutable bool m_readable = true;
};
