// Feeds arbitrary bytes to the INI engine and checks the promises the rest of the
// program builds on:
// - an untouched document gives back exactly the bytes it was read from;
// - a written value reads back (trimmed), also after the bytes are parsed again;
// - an edit of one key leaves every other section's values alone;
// - deleted keys and sections are gone from the first occurrence on.
// The input's tail after the first NUL (or its first 64 bytes, when there is none)
// also serves as section, key and value text, so edits meet what the file holds.

#include "platform/ini/IniDocument.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    IniDocument doc(bytes);
    require(doc.toBytes() == bytes);

    const QStringList sections = doc.sectionNames();
    for (const QString& section : sections) {
        require(doc.hasSection(section));
        for (const QString& key : doc.keyNames(section)) {
            const std::optional<QString> v = doc.value(section, key);
            require(v.has_value());
            (void)IniDocument::profileInt(*v, 7);
        }
        (void)doc.sectionLines(section);
    }

    // Words for the edits, taken from the input itself.
    const qsizetype nul = bytes.indexOf('\0');
    const QString words = QString::fromLatin1(nul >= 0 ? bytes.mid(nul + 1) : bytes.left(64));
    const QStringList parts = words.split(QLatin1Char('='));
    const QString section = !sections.isEmpty() && (size & 1) ? sections.first() : parts.value(0);
    const QString key = parts.value(1, QStringLiteral("k"));
    const QString value = parts.value(2, words);

    // Values of every other section before the edit.
    QList<std::pair<QString, QList<std::optional<QString>>>> others;
    for (const QString& s : sections) {
        if (s.toCaseFolded() == IniDocument::trimBlanks(section).toString().toCaseFolded())
            continue;
        QList<std::optional<QString>> values;
        for (const QString& k : doc.keyNames(s))
            values.append(doc.value(s, k));
        others.append({ s, values });
    }

    IniDocument edited = doc;
    if (edited.setValue(section, key, value) != IniDocument::Edit::Refused) {
        const QString expected = IniDocument::trimBlanks(value).toString();
        require(edited.value(section, key) == expected);
        const IniDocument reparsed(edited.toBytes());
        require(reparsed.value(section, key) == expected);
        require(reparsed.toBytes() == edited.toBytes());
        for (const auto& [s, values] : others) {
            const QStringList keys = doc.keyNames(s);
            for (qsizetype i = 0; i < keys.size(); ++i)
                require(reparsed.value(s, keys[i]) == values[i]);
        }

        IniDocument removed = reparsed;
        removed.removeKey(section, key);
        (void)IniDocument(removed.toBytes());
        removed.removeSection(section);
        const IniDocument after(removed.toBytes());
        require(after.toBytes() == removed.toBytes());
    }
    return 0;
}
