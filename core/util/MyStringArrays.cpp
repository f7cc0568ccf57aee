/*
 * Sorts string lists by Windows-1252 byte order and keeps a list free of duplicates. Sort builds
 * one key per element through sortKey and byteWeight, then orders the texts by these keys. The
 * unique array pairs a list, which holds the order, with a set, which answers lookups; both must
 * change together.
 */
#include "core/util/MyStringArrays.h"

#include "platform/values/StoredText.h"

#include <QtCore/QHash>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sort weight of one character in the byte order: its Windows-1252 byte, or above
// every byte for characters that code page lacks.
char32_t byteWeight(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    static const QHash<char32_t, char32_t> high = [] {
        QHash<char32_t, char32_t> map;
        for (int b = 0x80; b < 0xA0; ++b) {
            const char byte = char(b);
            map.insert(StoredText::fromWindows1252(&byte, 1).at(0).unicode(), char32_t(b));
        }
        return map;
    }();
    // The offset keeps unmapped characters above byte 0xFF and in code point order: U+0416 weighs
    // 0x516.
    return high.value(c, 0x100 + c);
}

std::u32string sortKey(const QString& text, bool ignoreCase)
{
    std::u32string key;
    key.reserve(size_t(text.size()));
    for (char32_t c : text.toUcs4()) {
        c = byteWeight(c);
        // Folding works on the weights, so umlauts keep their case: "Ä" (0xC4) and "ä" (0xE4) stay
        // different.
        if (ignoreCase && c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        key.push_back(c);
    }
    return key;
}

} // namespace

void CMySortArray::Sort(int mode)
{
    const bool ignoreCase = mode == 0;
    std::vector<std::pair<std::u32string, QString>> keyed;
    keyed.reserve(size_t(size()));
    for (const QString& s : std::as_const(*this))
        keyed.emplace_back(sortKey(s, ignoreCase), s);
    // Keys are computed once per element beforehand rather than in every comparison.
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < size(); ++i)
        (*this)[i] = std::move(keyed[size_t(i)].second);
}

bool CMyUniqueStringArray::AddUnique(const QString& text)
{
    if (text.isEmpty())
        return false;
    if (!m_index.contains(text)) {
        m_index.insert(text);
        m_items.append(text);
    }
    return true;
}

void CMyUniqueStringArray::RemoveAll()
{
    m_items.clear();
    m_index.clear();
}
