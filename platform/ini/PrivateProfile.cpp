/*
 * Serves reads and edits of one INI file from a parsed copy in memory. Each lookup first goes
 * through document(), which compares a fresh file stamp with the stored one and reads the bytes
 * again only when they may have changed. Edits pass through editWith(), which refreshes that
 * cache, applies the change to a copy and hands it to store(). The cached document, bytes, stamp
 * and flags describe the same look at the file, so they are updated together.
 */
#include "platform/ini/PrivateProfile.h"

#include "platform/files/AtomicFile.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileDevice>
#include <sys/stat.h>

PrivateProfile::PrivateProfile(QString filePath)
    : m_path(std::move(filePath))
{
}

// Uses stat, which follows symbolic links, so the stamp describes the target. On failure the
// default stamp comes back, so two looks at a missing file compare equal.
PrivateProfile::Stamp PrivateProfile::stampOf(const QString& path, bool* regularFile)
{
    Stamp s;
    struct stat st
    {
    };
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0) {
        if (regularFile)
            *regularFile = false;
        return s;
    }
    s.exists = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    if (regularFile)
        *regularFile = S_ISREG(st.st_mode);
    return s;
}

bool PrivateProfile::isRacy(const Stamp& stamp)
{
    // File times come from a coarse kernel clock: a file rewritten within the same
    // tick after we looked keeps size, inode and times. While the file's time is that
    // close to now, the stamp alone cannot be trusted and the bytes are compared.
    constexpr qint64 margin = 2'000'000'000; // ns, far above any clock tick
    const qint64 nowNs = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    // A file modified 1.5 s ago gives 1'500'000'000 and is racy; at 3 s it is not. A time in the
    // future gives a negative difference and counts as racy too.
    return stamp.exists && nowNs - stamp.mtimeNs < margin;
}

// The reference points at the cache itself, so a later call or write may change what it shows.
const IniDocument& PrivateProfile::document() const
{
    bool regular = false;
    const Stamp now = stampOf(m_path, &regular);
    // m_racy dates from the previous look. A file first read when 1 s old is therefore read once
    // more at the next look, however late, before the stamp alone suffices.
    if (m_loaded && now == m_stamp && !m_racy)
        return m_doc;

    // The stamp is taken before reading: a change racing with the read makes the
    // next look read again rather than keep a stale document.
    QByteArray bytes;
    // Stays true for a missing file, which lets the first write create it.
    bool readable = true;
    if (now.exists) {
        QFile file(m_path);
        // Never open a FIFO or device: reading could block or never end.
        if (regular && file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        else
            readable = false;
    }
    // An unreadable file and an empty one both leave no bytes, so the flag is compared as well.
    if (!m_loaded || readable != m_readable || bytes != m_bytes) {
        m_doc = readable ? IniDocument(bytes) : IniDocument();
        m_bytes = readable ? bytes : QByteArray();
        m_readable = readable;
    }
    m_stamp = now;
    m_racy = isRacy(now);
    m_loaded = true;
    return m_doc;
}

bool PrivateProfile::exists() const
{
    return stampOf(m_path).exists;
}

bool PrivateProfile::isReadOnly() const
{
    if (!QFile::exists(m_path))
        return false;
    return !(QFile::permissions(m_path) & QFileDevice::WriteOwner);
}

bool PrivateProfile::writable() const
{
    // Called for its side effect: it brings m_readable up to date, and m_doc for editWith().
    document();
    return m_readable && !isReadOnly();
}

QString PrivateProfile::GetString(
    const QString& section, const QString& key, const QString& defaultValue) const
{
    return document().value(section, key).value_or(defaultValue);
}

int PrivateProfile::GetInt(const QString& section, const QString& key, int defaultValue) const
{
    const std::optional<QString> v = document().value(section, key);
    return v ? IniDocument::profileInt(*v, defaultValue) : defaultValue;
}

bool PrivateProfile::HasKey(const QString& section, const QString& key) const
{
    return document().value(section, key).has_value();
}

QStringList PrivateProfile::GetSection(const QString& section) const
{
    return document().sectionLines(section);
}

QStringList PrivateProfile::GetSectionNames() const
{
    return document().sectionNames();
}

QStringList PrivateProfile::GetKeyNames(const QString& section) const
{
    return document().keyNames(section);
}

bool PrivateProfile::store(const IniDocument& changed)
{
    const QByteArray bytes = changed.toBytes();
    if (AtomicFile::replace(m_path, bytes) != QFileDevice::NoError)
        return false;
    // Reached only after the replacement succeeded, so a failed write leaves the cache matching
    // the old file.
    m_doc = changed;
    m_bytes = bytes;
    m_stamp = stampOf(m_path);
    m_racy = isRacy(m_stamp);
    m_loaded = true;
    m_readable = true;
    return true;
}

bool PrivateProfile::editWith(const std::function<IniDocument::Edit(IniDocument&)>& change)
{
    if (!writable())
        return false;
    // Working on a copy keeps a refused edit or failed write out of m_doc.
    IniDocument copy = m_doc;
    switch (change(copy)) {
    case IniDocument::Edit::Refused:
        return false;
    case IniDocument::Edit::Unchanged:
        return true;
    case IniDocument::Edit::Changed:
        break;
    }
    return store(copy);
}

bool PrivateProfile::WriteString(const QString& section, const QString& key, const QString& value)
{
    return editWith([&](IniDocument& doc) { return doc.setValue(section, key, value); });
}

bool PrivateProfile::WriteInt(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool PrivateProfile::DeleteKey(const QString& section, const QString& key)
{
    return editWith([&](IniDocument& doc) { return doc.removeKey(section, key); });
}

bool PrivateProfile::DeleteSection(const QString& section)
{
    return editWith([&](IniDocument& doc) { return doc.removeSection(section); });
}

bool PrivateProfile::Update(const std::function<void(IniDocument&)>& change)
{
    return editWith([&](IniDocument& doc) {
        // The callback reports nothing, so the serialised bytes decide: edits that cancel out
        // cause no write.
        const QByteArray before = doc.toBytes();
        change(doc);
        return doc.toBytes() == before ? IniDocument::Edit::Unchanged : IniDocument::Edit::Changed;
    });
}
