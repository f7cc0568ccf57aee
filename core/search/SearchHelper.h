#pragma once
// CSearchHelper: the syntax of every text field of the search dialogs. What the user types
// is compiled once into an expression and every text is then tested against it:
//
//   ';' separates alternatives (a text matches when one alternative matches),
//   '+' joins the terms of one alternative (all of them must match),
//   a term matches when the text contains it, case aside,
//   "[*LEER*]" (SettingsKeys::LeerSuchbegriff) matches an empty text and nothing else.
//
// Empty alternatives and empty terms vanish ('a;;b', ';a;b' and 'a;b;' compile alike); blanks
// inside a term stay ('rote rose' is one term). Case is compared by per-character folding,
// which keeps the length of a text: 'strasse' never matches 'Straße'.
//
// Everything is static and reentrant.

#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <optional>
#include <vector>

class CSearchHelper
{
public:
    /// A compiled expression: its alternatives in the order typed, each with at least one
    /// term. Empty: the text had no term, and the expression matches every text.
    using Ausdruck = std::vector<QStringList>;

    /// Empties `ausdruck`, then compiles `strText` into it. With `bUpper` the terms are
    /// folded for a comparison that ignores case (every caller but the thesaurus filter);
    /// without it they keep their case, and a term with a capital letter then never
    /// matches a non-empty text.
    static void Compile(const QString& strText, Ausdruck& ausdruck, bool bUpper);
    /// The terms of one alternative (split at '+', trimmed, empty ones dropped); nothing
    /// when no term is left.
    static std::optional<QStringList> CompileAlternative(const QString& strAlternative, bool bUpper);
    /// True when `text` matches `ausdruck` (see the overview).
    static bool Match(const Ausdruck& ausdruck, QStringView text);
    /// Match on Windows-1252 bytes, one character each, without decoding them: the same
    /// answer as Match on StoredText::fromWindows1252 of the bytes.
    static bool MatchWindows1252(const Ausdruck& ausdruck, QByteArrayView bytes);
    /// Empties `ausdruck`.
    static void FreeTerms(Ausdruck& ausdruck);
};
