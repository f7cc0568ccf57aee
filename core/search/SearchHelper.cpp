#include "core/search/SearchHelper.h"

#include "core/ini/SettingsKeys.h"
#include "platform/values/StoredText.h"

#include <array>

namespace {

// Case is compared by simple per-character folding: a text keeps its length, so "ß" never
// turns into "SS" and 'strasse' never finds 'Straße'.
QString falten(const QString& text)
{
    return text.toCaseFolded();
}

// A term that folding would change holds a letter no folded text contains. Asked only of a
// term a text was found to contain (most texts tested contain none), so units outside the
// surrogate range are looked at one by one (as QString::toCaseFolded folds them) without
// making a copy.
bool istGefaltet(const QString& term)
{
    for (const QChar c : term) {
        if (c.isSurrogate())
            return term == falten(term);
        if (c.toCaseFolded() != c)
            return false;
    }
    return true;
}

// The characters of the Windows-1252 bytes, folded as QString::toCaseFolded folds them.
const std::array<char16_t, 256>& gefaltet1252()
{
    static const std::array<char16_t, 256> tabelle = [] {
        std::array<char16_t, 256> t {};
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            t[size_t(b)] = StoredText::fromWindows1252(&c, 1).at(0).toCaseFolded().unicode();
        }
        return t;
    }();
    return tabelle;
}

// True when the bytes, read as Windows-1252 and folded, contain the folded `term`. A term
// with a surrogate never matches: no byte reads as one.
bool enthaeltGefaltet(QByteArrayView bytes, const QString& term)
{
    const qsizetype m = term.size();
    const qsizetype n = bytes.size();
    if (m == 0)
        return true;
    if (m > n)
        return false;
    const std::array<char16_t, 256>& falte = gefaltet1252();
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const char16_t* t = reinterpret_cast<const char16_t*>(term.utf16());
    for (qsizetype i = 0; i + m <= n; ++i) {
        if (falte[s[i]] != t[0])
            continue;
        qsizetype j = 1;
        while (j < m && falte[s[i + j]] == t[j])
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

// The alternatives of `ausdruck` against one text: `leer` when the text is empty (then
// only "[*LEER*]" holds), `enthaelt` telling whether it contains a compiled term.
template<typename Enthaelt> bool passt(const CSearchHelper::Ausdruck& ausdruck, bool leer, Enthaelt enthaelt)
{
    if (ausdruck.empty())
        return true;
    const QLatin1String leerBegriff(SettingsKeys::LeerSuchbegriff);
    for (const QStringList& terme : ausdruck) {
        bool bAlle = true;
        for (const QString& term : terme) {
            const bool bTreffer = leer ? term.compare(leerBegriff, Qt::CaseInsensitive) == 0 : enthaelt(term);
            if (!bTreffer) {
                bAlle = false;
                break;
            }
        }
        if (bAlle)
            return true;
    }
    return false;
}

} // namespace

void CSearchHelper::Compile(const QString& strText, Ausdruck& ausdruck, bool bUpper)
{
    FreeTerms(ausdruck);
    if (strText.isEmpty())
        return;
    for (const QString& strAlternative : strText.split(u';')) {
        if (std::optional<QStringList> terme = CompileAlternative(strAlternative, bUpper))
            ausdruck.push_back(std::move(*terme));
    }
}

std::optional<QStringList> CSearchHelper::CompileAlternative(const QString& strAlternative, bool bUpper)
{
    QStringList terme;
    for (const QString& feld : strAlternative.split(u'+')) {
        QString term = feld.trimmed();
        if (term.isEmpty())
            continue;
        terme.append(bUpper ? falten(term) : term);
    }
    if (terme.isEmpty())
        return std::nullopt;
    return terme;
}

bool CSearchHelper::Match(const Ausdruck& ausdruck, QStringView text)
{
    // Against the folded text: a term folding would change (compiled keeping its case)
    // never matches; any other is found by the case-insensitive search, which folds unit
    // by unit exactly as the text would be folded.
    return passt(ausdruck, text.isEmpty(),
        [&](const QString& term) { return text.contains(term, Qt::CaseInsensitive) && istGefaltet(term); });
}

bool CSearchHelper::MatchWindows1252(const Ausdruck& ausdruck, QByteArrayView bytes)
{
    return passt(ausdruck, bytes.isEmpty(),
        [&](const QString& term) { return enthaeltGefaltet(bytes, term) && istGefaltet(term); });
}

void CSearchHelper::FreeTerms(Ausdruck& ausdruck)
{
    ausdruck.clear();
}
