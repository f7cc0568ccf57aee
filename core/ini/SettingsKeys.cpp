#include "core/ini/SettingsKeys.h"

#include <QtCore/QLatin1StringView>

namespace SettingsKeys {

namespace {

// The lookup table, built from the constants of the header by the same list, so every
// constant is in it exactly once.
constexpr Entry kEntries[] = {
#define SETTINGS_SECTION(section)
#define SETTINGS_INT(section, key, def) Entry(section::key),
#define SETTINGS_TEXT(section, key, def) Entry(section::key),
#define SETTINGS_TEXT_AS(section, ident, name, def) Entry(section::ident),
#define SETTINGS_BRUSH(section, key, colour1, colour2, type) Entry(section::key, &section::key##Default),
#define SETTINGS_WINDOW(section)                                                                             \
    Entry(section::x), Entry(section::y), Entry(section::cx), Entry(section::cy), Entry(section::Maximize),

#include "core/ini/SettingsKeyList.inc"

#undef SETTINGS_SECTION
#undef SETTINGS_INT
#undef SETTINGS_TEXT
#undef SETTINGS_TEXT_AS
#undef SETTINGS_BRUSH
#undef SETTINGS_WINDOW
};

bool equalsIgnoringCase(QStringView a, const char* b)
{
    return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
}

// A numbered key "File%d" also answers to "File0", "File12": the "%d" stands for a
// non-empty run of decimal digits.
bool matchesPattern(QStringView name, const char* pattern)
{
    const QLatin1StringView pat(pattern);
    const qsizetype at = pat.indexOf(QLatin1StringView("%d"));
    if (at < 0)
        return false;
    const QLatin1StringView head = pat.left(at);
    const QLatin1StringView tail = pat.mid(at + 2);
    if (name.size() <= head.size() + tail.size())
        return false;
    if (!name.startsWith(head, Qt::CaseInsensitive) || !name.endsWith(tail, Qt::CaseInsensitive))
        return false;
    const QStringView digits = name.mid(head.size(), name.size() - head.size() - tail.size());
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

std::optional<Entry> find(QStringView section, QStringView key)
{
    for (const Entry& e : kEntries) {
        if (!equalsIgnoringCase(section, e.section))
            continue;
        if (equalsIgnoringCase(key, e.key) || matchesPattern(key, e.key))
            return e;
    }
    return std::nullopt;
}

std::span<const Entry> entries()
{
    return kEntries;
}

} // namespace SettingsKeys
