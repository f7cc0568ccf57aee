// The syntax of the search fields: alternatives and terms as compiled, and which texts an
// expression matches (case folded per character, the empty marker, empty alternatives).

#include "core/search/SearchHelper.h"
#include "core/ini/SettingsKeys.h"
#include "platform/values/StoredText.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchHelper, CompilesAlternativesAndTerms)
{
    struct Fall
    {
        const char* text;
        bool upper;
        CSearchHelper::Ausdruck erwartet;
    };
    const Fall faelle[] = {
        { "", true, {} },
        { "rose + garten ; tulpe", true, { { "rose", "garten" }, { "tulpe" } } },
        { "Rote Rose", true, { { "rote rose" } } },
        { "a;;b", true, { { "a" }, { "b" } } },
        { ";a;b", true, { { "a" }, { "b" } } },
        { "a;b;", true, { { "a" }, { "b" } } },
        { " ; + ; ", true, {} },
        { "++x+ +y", true, { { "x", "y" } } },
        // Folding keeps the length: no "SS" for "ß".
        { "Straße", true, { { "straße" } } },
        { "ÄRGER", true, { { "ärger" } } },
        { "Haus+Rom", false, { { "Haus", "Rom" } } },
        { "[*LEER*]", true, { { "[*leer*]" } } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        CSearchHelper::Ausdruck ausdruck { { "alt" } };
        CSearchHelper::Compile(QString::fromUtf8(fall.text), ausdruck, fall.upper);
        EXPECT_EQ(ausdruck, fall.erwartet);
    }
    EXPECT_EQ(CSearchHelper::CompileAlternative(u" + "_qs, true), std::nullopt);
    EXPECT_EQ(CSearchHelper::CompileAlternative(u" A +b "_qs, true), QStringList({ "a", "b" }));
    CSearchHelper::Ausdruck ausdruck { { "a" } };
    CSearchHelper::FreeTerms(ausdruck);
    EXPECT_TRUE(ausdruck.empty());
}

TEST(SearchHelper, MatchesTexts)
{
    struct Fall
    {
        const char* suche;
        const char* text;
        bool treffer;
    };
    const Fall faelle[] = {
        // The empty marker finds empty fields only, in any case.
        { "[*LEER*]", "", true },
        { "[*LEER*]", "Haus", false },
        { "[*leer*]", "", true },
        { "[*leer*]", "x", false },
        // An empty field fails every other term; a filled one never holds the marker.
        { "abc+[*LEER*]", "", false },
        { "abc+[*LEER*]", "abc", false },
        { "abc", "", false },
        // The empty last alternative adds nothing.
        { "Haus;", "Mein HAUS", true },
        { "Haus;", "Garten", false },
        { "Haus;", "", false },
        // No term at all: every text.
        { " ; + ; ", "irgendwas", true },
        { " ; + ; ", "", true },
        { "", "", true },
        { "rot+haus", "Rotes Haus", true },
        { "rot+haus", "HAUS ROT", true },
        { "rot+haus", "rot", false },
        { "rom", "rom", true },
        { "Rom", "ROM", true },
        { "Rom", "Cromwell", true },
        { "rom", "Rose", false },
        { "tulpe;rose+garten", "Rosengarten", true },
        { "tulpe;rose+garten", "Rosenbeet", false },
        { "tulpe;rose+garten", "TULPEN", true },
        // Per-character folding: "ß" is not "ss", umlauts fold to their small letter.
        { "strasse", "Straße", false },
        { "STRASSE", "Hauptstraße", false },
        { "straße", "HAUPTSTRAßE", true },
        { "ärger", "ÄRGERLICH", true },
        { "Ä", "a", false },
        { "rote rose", "Eine ROTE ROSE", true },
        { "rote rose", "rote  rose", false },
        // Letters of Windows-1252 beyond Latin-1 fold like any other; the micro sign folds
        // to the Greek small mu, as a typed mu does.
        { "œuvre", "ŒUVRE", true },
        { "šekel", "ŠEKEL", true },
        { "ÿ", "Ÿ", true },
        { "µm", "µM", true },
        { "μm", "µm", true },
        { "€", "100 €", true },
        // A term of a script stored texts cannot hold never matches them.
        { "ωmega", "Omega", false },
        { "𝄞", "Noten", false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.suche) + " / " + fall.text);
        CSearchHelper::Ausdruck ausdruck;
        CSearchHelper::Compile(QString::fromUtf8(fall.suche), ausdruck, true);
        const QString text = QString::fromUtf8(fall.text);
        EXPECT_EQ(CSearchHelper::Match(ausdruck, text), fall.treffer);
        // The same text as Windows-1252 bytes, compared without decoding.
        ASSERT_TRUE(StoredText::fitsWindows1252(text));
        EXPECT_EQ(CSearchHelper::MatchWindows1252(ausdruck, StoredText::toWindows1252(text)), fall.treffer);
    }
}

// Every byte is one character of the stored text: the byte matcher and the matcher on the
// decoded text agree on each of them, alone and inside a text, in both cases of the term.
TEST(SearchHelper, EveryWindows1252ByteMatchesAsItsCharacter)
{
    for (int b = 1; b < 256; ++b) {
        const char byte = char(b);
        const QString zeichen = StoredText::fromWindows1252(&byte, 1);
        const QByteArray text = QByteArray("a") + byte + "b";
        const QString dekodiert = StoredText::fromWindows1252(text.constData(), text.size());
        for (const QString& term : { zeichen, zeichen.toUpper(), zeichen.toLower(), u"a"_qs + zeichen }) {
            if (term.trimmed().isEmpty() || term.contains(u';') || term.contains(u'+'))
                continue;
            SCOPED_TRACE(QString::number(b, 16).toStdString() + " / " + term.toStdString());
            CSearchHelper::Ausdruck ausdruck;
            CSearchHelper::Compile(term, ausdruck, true);
            EXPECT_EQ(
                CSearchHelper::MatchWindows1252(ausdruck, text), CSearchHelper::Match(ausdruck, dekodiert));
            EXPECT_TRUE(CSearchHelper::Match(ausdruck, dekodiert) || term != zeichen);
        }
    }
}

// Compiled without folding (the thesaurus filter), a term keeps its case and the text is
// still folded: a capital letter never matches a filled text, the marker still finds empty.
TEST(SearchHelper, TermsKeepingTheirCase)
{
    struct Fall
    {
        const char* suche;
        const char* text;
        bool treffer;
    };
    const Fall faelle[] = {
        { "haus", "HAUS", true },
        { "Haus", "Haus", false },
        { "Haus;garten", "Garten", true },
        { "[*LEER*]", "", true },
        { "[*LEER*]", "[*LEER*]", false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.suche) + " / " + fall.text);
        CSearchHelper::Ausdruck ausdruck;
        CSearchHelper::Compile(QString::fromUtf8(fall.suche), ausdruck, false);
        EXPECT_EQ(CSearchHelper::Match(ausdruck, QString::fromUtf8(fall.text)), fall.treffer);
    }
    EXPECT_STREQ(SettingsKeys::LeerSuchbegriff, "[*LEER*]");
}

} // namespace
