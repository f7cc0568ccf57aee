#include "core/search/SearchHelper.h"

#include "core/ini/SettingsKeys.h"

namespace {

// Case is compared by simple per-character folding: a text keeps its length, so "ß" never
// turns into "SS" and 'strasse' never finds 'Straße'.
QString falten(const QString& text)
{
    return text.toCaseFolded();
}

// A term that folding would change holds a letter no folded text contains. Asked for every
// text tested, so units outside the surrogate range are looked at one by one (as
// QString::toCaseFolded folds them) without making a copy.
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
    if (ausdruck.empty())
        return true;
    const QLatin1String leer(SettingsKeys::LeerSuchbegriff);
    for (const QStringList& terme : ausdruck) {
        bool bAlle = true;
        for (const QString& term : terme) {
            // Against the folded text: a term folding would change (compiled keeping its
            // case) never matches; any other is found by the case-insensitive search, which
            // folds unit by unit exactly as the text would be folded.
            const bool bTreffer = text.isEmpty()
                ? term.compare(leer, Qt::CaseInsensitive) == 0
                : istGefaltet(term) && text.contains(term, Qt::CaseInsensitive);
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

void CSearchHelper::FreeTerms(Ausdruck& ausdruck)
{
    ausdruck.clear();
}
