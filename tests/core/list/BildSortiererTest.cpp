// The sort of the shown list against the plainest sort there is: std::stable_sort of the
// pictures with CBildArray::Compare. Both must give the same order, picture for picture,
// for every key code, direction and mix of keys.

#include "core/list/BildSortierer.h"

#include "core/list/BildArray.h"
#include "core/list/Bilddatenhelper.h"
#include "core/record/Bild.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/FakeBildDokument.h"
#include "tests/support/TempTree.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kSektionen[] = { "BILDTYP", "AUFNAHME", "BEWERTUNG", "FOTOGRAF", "RECHTE" };

// Value lists with equal folded texts ("abend" / "Abend"), an empty entry, an umlaut and
// gaps; codes beyond them have the empty text. The document lays out store paths.
class BildSortierer : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        const QString ini = m_tree.write(QStringLiteral("Korvinax.ini"), "[Allgemein]\r\n");
        std::string keyWort;
        for (const char* sektion : kSektionen) {
            keyWort += std::string("[") + sektion + "]\r\n";
            keyWort += "1=Portr\xE4t\r\n2=abend\r\n3=Zebra\r\n4=Abend\r\n5=\xC4ther\r\n6=\r\n8=zebra\r\n";
        }
        m_tree.write(QStringLiteral("KeyWort.ini"), keyWort.c_str());
        m_profile = std::make_unique<PrivateProfile>(ini);
        changeServices([this](CoreServices& s) {
            s.document.programProfile = m_profile.get();
            s.document.pictureDocument = &m_dokument;
        });
    }

    // The order the plain comparison gives.
    static std::vector<CBild*> referenz(
        const CBildArray& liste, const std::vector<int>& codes, const std::vector<int>& richtung)
    {
        CBildArray::SortKeys keys;
        for (size_t i = 0; i < codes.size(); ++i)
            keys.keys.push_back({ codes[i], richtung[i] != 0 });
        for (int code = CBildArray::SORT_BILDTYP; code <= CBildArray::SORT_RECHTE; ++code)
            CBilddatenhelper::ReadKeyWortSection(
                QString::fromLatin1(kSektionen[code - CBildArray::SORT_BILDTYP]),
                keys.valueLists[size_t(code - CBildArray::SORT_BILDTYP)]);
        std::vector<CBild*> bilder(liste.begin(), liste.end());
        std::stable_sort(bilder.begin(), bilder.end(),
            [&](const CBild* a, const CBild* b) { return CBildArray::Compare(*a, *b, keys) < 0; });
        return bilder;
    }

    // Sorts `liste` and expects the plain comparison's order; `was` names the case.
    static void erwarteReferenz(CBildArray& liste, const std::vector<int>& codes,
        const std::vector<int>& richtung, const std::string& was)
    {
        const std::vector<CBild*> erwartet = referenz(liste, codes, richtung);
        liste.Sort(codes.data(), richtung.data(), int(codes.size()));
        const std::vector<CBild*> sortiert(liste.begin(), liste.end());
        ASSERT_EQ(sortiert.size(), erwartet.size()) << was;
        for (size_t i = 0; i < sortiert.size(); ++i)
            ASSERT_EQ(sortiert[i], erwartet[i]) << was << ", position " << i;
    }

    TempTree m_tree;
    std::unique_ptr<PrivateProfile> m_profile;
    FakeBildDokument m_dokument;
};

std::string beschreibe(const std::vector<int>& codes, const std::vector<int>& richtung)
{
    std::string s = "codes";
    for (size_t i = 0; i < codes.size(); ++i)
        s += " " + std::to_string(codes[i]) + (richtung[i] ? "+" : "-");
    return s;
}

COleDateTime datum(int y, int m, int d, int h = 0)
{
    return COleDateTime(y, m, d, h, 0, 0);
}

// Pictures whose every field is drawn from a small table of awkward values, so that long
// lists hold many pictures equal in some keys and different in others.
void fuelleGemischt(CBildArray& liste, int anzahl, unsigned seed)
{
    static const char16_t* const texte[] = { u"", u"apfel", u"Apfel", u"APFEL", u"Äpfel", u"äpfel", u"Straße",
        u"STRASSE", u"Strasse", u"STRAẞE", u"Zebra", u"zebra 10", u"Zebra 9", u"Übersee", u"Ölberg",
        u"ölberg", u"a", u"ab", u"abc", u"abcd", u"abcde", u"ABCDEFGH", u"abcdefghi",
        u"Urlaub 2019 Wörthersee", u"Urlaub 2019 Wörthersee Bild 12", u"urlaub 2019 WÖRTHERSEE bild 12",
        u"Urlaub 2019 Wörthersee Bild 2", u"Σίσυφος", u"ΣΊΣΥΦΟΣ", u"ǅ", u"Ǆ", u"K", u"k", u"İstanbul",
        u"istanbul", u"\U00010400", u"\U00010428", u"x\U0001D504", u"x\uFFFD", u"\uE000", u"ÿ", u"Ÿ" };
    static const char16_t* const pfade[] = { u"", u"", u"/b/x.jpg", u"/A/y.jpg", u"/a/Y.JPG", u"/c.jpg",
        u"/Ä.jpg", u"/B/X.jpg", u"/db/0000/0001.jpg", u"/DB/0000/0001.JPG" };
    static const qint32 nummern[] = { INT_MIN, -1, 0, 1, 7, INT_MAX };
    static const quint16 frames[] = { 0, 1, 2, 65535 };
    static const QSize groessen[] = { { 0, 0 }, { 100, 100 }, { 65535, 65535 }, { 1, 65535 }, { 200, 50 } };
    const COleDateTime daten[] = { COleDateTime::Null(), COleDateTime(0.0, COleDateTime::invalid),
        datum(2020, 5, 1), datum(2020, 5, 1, 12), datum(1850, 6, 1, 6), datum(1850, 6, 1, 12),
        datum(1899, 12, 30), datum(1899, 12, 29, 18), datum(2000, 1, 31),
        // -0 is the same moment as 0; a valid date holding no number has no date.
        COleDateTime(-0.0), COleDateTime(0.0), COleDateTime(std::nan("")) };
    static const quint8 codes[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 200 };

    std::mt19937 zufall(seed);
    const auto wahl = [&](const auto& tabelle) { return tabelle[zufall() % std::size(tabelle)]; };
    const int textSlots[] = { CBild::TEXT_BESCHREIBUNG, CBild::TEXT_HERKUNFT, CBild::TEXT_SUCH1,
        CBild::TEXT_SUCH2, CBild::TEXT_BEMERKUNG, CBild::TEXT_SIGNATUR, CBild::TEXT_BESTELLNUMMER,
        CBild::TEXT_BENUTZERNAME, CBild::TEXT_ERFBEMERKUNG };
    for (int i = 0; i < anzahl; ++i) {
        auto* pBild = new CBild;
        for (int slot : textSlots)
            pBild->SetText(QString::fromUtf16(wahl(texte)), slot);
        pBild->SetText(QString::fromUtf16(wahl(pfade)), CBild::TEXT_DATEINAME);
        pBild->m_nKey = zufall() % 3 == 0 ? 0 : qint64(zufall() % 5000);
        pBild->SetExtention(zufall() % 2 ? u"jpg" : u"JPG");
        pBild->m_nSort = wahl(nummern);
        pBild->m_nFrames = wahl(frames);
        const QSize groesse = wahl(groessen);
        pBild->SetBildSize(groesse.width(), groesse.height());
        pBild->m_Datum = wahl(daten);
        pBild->m_ErfDatum = wahl(daten);
        pBild->m_nBildtyp = wahl(codes);
        pBild->m_nAufnahme = wahl(codes);
        pBild->m_nBewertung = wahl(codes);
        pBild->m_nFotograf = wahl(codes);
        pBild->m_nRechte = wahl(codes);
        liste.Add(pBild);
    }
}

const std::vector<int> kAlleCodes
    = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111 };

TEST_F(BildSortierer, EveryCodeAndMixOfKeysGivesThePlainComparisonsOrder)
{
    struct Fall
    {
        std::vector<int> codes;
        std::vector<int> richtung;
    };
    std::vector<Fall> faelle;
    for (int code : kAlleCodes) {
        faelle.push_back({ { code }, { 1 } });
        faelle.push_back({ { code }, { 0 } });
    }
    const std::vector<Fall> mischungen = {
        { { 10, 1 }, { 1, 1 } },
        { { 10, 1 }, { 0, 1 } },
        { { 10, 1 }, { 1, 0 } },
        { { 1, 10 }, { 0, 1 } },
        { { 10, 8, 9, 1 }, { 1, 0, 1, 0 } }, // numbers beyond the entry's words
        { { 1, 2, 3, 4, 5 }, { 1, 0, 1, 0, 1 } }, // texts beyond the first
        { { 7, 105, 6 }, { 0, 1, 0 } },
        { { 6, 1 }, { 1, 0 } },
        { { 6, 0, 2 }, { 1, 1, 1 } }, // after a path key a 0 compares equal
        { { 107, 1, 10 }, { 1, 0, 1 } },
        { { 11, 12, 1 }, { 0, 1, 1 } },
        { { 13, 1 }, { 1, 1 } }, // an unknown code compares equal
        { { 1, 13, 10 }, { 0, 0, 0 } },
        { { 9, 9, 9, 10 }, { 1, 0, 1, 0 } },
        { { 101, 102, 103, 104, 5 }, { 0, 0, 1, 1, 0 } },
        { { 108, 110, 111, 109 }, { 1, 0, 1, 0 } },
        { { 10, 6 }, { 0, 1 } },
        { { 12, 6, 10 }, { 1, 0, 0 } },
        { { 8, 1, 2 }, { 0, 1, 0 } },
        { { 106, 7, 105 }, { 1, 0, 1 } },
    };
    faelle.insert(faelle.end(), mischungen.begin(), mischungen.end());
    // Mixes drawn at random (fixed seed), one to five keys.
    std::mt19937 zufall(20240607);
    for (int i = 0; i < 40; ++i) {
        Fall fall;
        const int n = 1 + int(zufall() % 5);
        for (int k = 0; k < n; ++k) {
            fall.codes.push_back(kAlleCodes[zufall() % kAlleCodes.size()]);
            fall.richtung.push_back(int(zufall() % 2));
        }
        faelle.push_back(fall);
    }

    // A short list decided mostly by the first key, a long one with many ties that takes
    // the merging paths of the sort.
    for (const int anzahl : { 12, 1500 }) {
        for (const Fall& fall : faelle) {
            CBildArray liste;
            fuelleGemischt(liste, anzahl, unsigned(anzahl));
            erwarteReferenz(liste, fall.codes, fall.richtung,
                std::to_string(anzahl) + " pictures, " + beschreibe(fall.codes, fall.richtung));
        }
    }
}

TEST_F(BildSortierer, EveryCharacterFoldsAsThePlainComparisonFoldsIt)
{
    // Every UTF-16 unit outside the surrogates as a text of its own, then some surrogate
    // pairs and lone surrogates; each once more behind "x" so that it is not the first
    // unit the sort compares.
    CBildArray liste;
    const auto neu = [&](const QString& text) {
        auto* pBild = new CBild;
        pBild->SetText(text, CBild::TEXT_BESCHREIBUNG);
        pBild->SetText(QStringLiteral("/ordner/") + text, CBild::TEXT_DATEINAME);
        liste.Add(pBild);
    };
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        neu(QString(QChar(char16_t(c))));
        neu(QStringLiteral("x") + QChar(char16_t(c)));
    }
    for (const char16_t* text : { u"\U00010400", u"\U00010428", u"\U0001D504", u"\U0001E900", u"\U0001E922",
             u"\xD800", u"x\xDC00", u"\xDBFF\xDBFF", u"A\xD801" }) {
        neu(QString::fromUtf16(text));
    }
    for (const int code : { CBildArray::SORT_BESCHREIBUNG, CBildArray::SORT_PFAD }) {
        for (const int richtung : { 1, 0 })
            erwarteReferenz(liste, { code }, { richtung }, beschreibe({ code }, { richtung }));
    }
}

TEST_F(BildSortierer, TextsSharingTheirBeginningCompareFromWhereTheyDiffer)
{
    // The sort skips what all texts of a key begin with and carries the next units in its
    // entries; differences and ends just before, at and after those units must still
    // decide as the plain comparison decides.
    const QString stamm = QStringLiteral("/Bilder/Sammlung/");
    const QString rest = QStringLiteral("0123456789abcdefghij");
    struct Fall
    {
        const char* name;
        std::vector<QString> texte;
    };
    std::vector<Fall> faelle;
    {
        Fall f { "prefixes of one text", {} };
        for (qsizetype l = 0; l <= rest.size(); ++l)
            f.texte.push_back(stamm + rest.left(l));
        faelle.push_back(f);
    }
    {
        Fall f { "one unit changed", {} };
        for (qsizetype i = 0; i < rest.size(); ++i) {
            for (const QChar c : { QChar(u'!'), QChar(u'Z'), QChar(u'ä'), QChar(u'Ä'), QChar(u'~') }) {
                QString t = stamm + rest;
                t[stamm.size() + i] = c;
                f.texte.push_back(t);
                f.texte.push_back(t.left(stamm.size() + i + 1));
            }
        }
        faelle.push_back(f);
    }
    faelle.push_back({ "all texts equal but for case",
        { stamm + QStringLiteral("ABC"), stamm + QStringLiteral("abc"), stamm + QStringLiteral("aBc") } });
    faelle.push_back({ "one text is the shared beginning",
        { stamm, stamm + QStringLiteral("a"), stamm + QStringLiteral("A"), stamm } });
    faelle.push_back({ "one text empty", { QString(), stamm + QStringLiteral("a"), stamm } });
    faelle.push_back(
        { "beginning shared only in folding", { QStringLiteral("ÄÖÜ1"), QStringLiteral("äöü0") } });

    for (const Fall& fall : faelle) {
        // Each text twice, in an order of their own, so that ties are in the list.
        CBildArray liste;
        std::vector<QString> texte = fall.texte;
        texte.insert(texte.end(), fall.texte.begin(), fall.texte.end());
        std::mt19937 zufall(7);
        std::shuffle(texte.begin(), texte.end(), zufall);
        for (const QString& text : texte) {
            auto* pBild = new CBild;
            pBild->SetText(text, CBild::TEXT_SIGNATUR);
            pBild->SetText(text, CBild::TEXT_DATEINAME);
            pBild->m_nSort = int(zufall() % 2);
            liste.Add(pBild);
        }
        for (const std::vector<int>& codes :
            std::vector<std::vector<int>> { { 101 }, { 6 }, { 10, 101 }, { 101, 10 } }) {
            for (const int richtung : { 1, 0 }) {
                const std::vector<int> richtungen(codes.size(), richtung);
                erwarteReferenz(
                    liste, codes, richtungen, std::string(fall.name) + ", " + beschreibe(codes, richtungen));
            }
        }
    }
}

TEST_F(BildSortierer, TextsAfterALeadingNumberDecideOnlyAmongItsTies)
{
    // After leading numbers the other keys are copied out only for the pictures that tie in
    // them. The tied texts here share a longer beginning than all texts do, runs lie at the
    // start, in the middle and at the end, and some lists tie nowhere or everywhere.
    struct Fall
    {
        const char* name;
        std::vector<std::pair<int, const char16_t*>> bilder; // sort number, text
    };
    const std::vector<Fall> faelle = {
        { "runs between single pictures",
            { { 2, u"Stamm/ab" }, { 1, u"Zebra" }, { 2, u"stamm/AA" }, { 0, u"" }, { 5, u"Stamm/b" },
                { 2, u"Stamm/a" }, { 3, u"x" }, { 5, u"STAMM/ab" }, { 2, u"stamm/a" }, { 9, u"Stamm/" },
                { 0, u"Ä" }, { 9, u"stamm/" }, { 5, u"Stamm/ä" } } },
        { "no ties", { { 4, u"d" }, { 1, u"Z" }, { 3, u"a" }, { -2, u"" }, { 7, u"A" } } },
        { "all tied", { { 3, u"Stamm/c" }, { 3, u"stamm/B" }, { 3, u"Stamm/a" }, { 3, u"STAMM/" } } },
        { "one run and one single picture", { { 1, u"b" }, { 1, u"A" }, { 2, u"" } } },
    };
    for (const Fall& fall : faelle) {
        CBildArray liste;
        int nr = 0;
        for (const auto& [sortNr, text] : fall.bilder) {
            auto* pBild = new CBild;
            pBild->m_nSort = sortNr;
            pBild->SetText(QString::fromUtf16(text), CBild::TEXT_BESCHREIBUNG);
            // A second text and a second number, both in columns, reversed against the first.
            pBild->SetText(QString::fromUtf16(text).toUpper(), CBild::TEXT_SIGNATUR);
            pBild->m_nFrames = quint16(100 - nr++ % 3);
            pBild->SetText(QStringLiteral("/db/%1.jpg").arg(nr), CBild::TEXT_DATEINAME);
            liste.Add(pBild);
        }
        for (const std::vector<int>& codes : std::vector<std::vector<int>> {
                 { 10, 1 }, { 10, 101, 1 }, { 10, 8, 1 }, { 10, 12, 6 }, { 10, 1, 8, 101 } }) {
            for (const int richtung : { 1, 0 }) {
                std::vector<int> richtungen(codes.size(), richtung);
                richtungen.back() = 1 - richtung;
                erwarteReferenz(
                    liste, codes, richtungen, std::string(fall.name) + ", " + beschreibe(codes, richtungen));
            }
        }
    }
}

TEST_F(BildSortierer, PathsFromTheDocumentAndFromTheRecordMix)
{
    // Pictures in the store get their path from the document, the others carry it; key
    // 0 in the store has no path at all (the empty text).
    CBildArray liste;
    const struct
    {
        qint64 key;
        const char16_t* dateiname;
        const char16_t* ext;
    } bilder[] = {
        { 1234, u"", u"jpg" },
        { 0, u"", u"jpg" },
        { 5, u"/db/0000/0005.JPG", u"jpg" },
        { 5, u"", u"JPG" },
        { 1234, u"", u"JPG" },
        { 999999, u"", u"tif" },
        { 7, u"/other/0000/0007.jpg", u"jpg" },
        { 0, u"", u"png" },
        { 1000, u"", u"jpg" },
    };
    for (const auto& b : bilder) {
        auto* pBild = new CBild;
        pBild->m_nKey = b.key;
        pBild->SetText(QString::fromUtf16(b.dateiname), CBild::TEXT_DATEINAME);
        pBild->SetExtention(b.ext);
        liste.Add(pBild);
    }
    for (const int richtung : { 1, 0 })
        erwarteReferenz(liste, { 6 }, { richtung }, beschreibe({ 6 }, { richtung }));
}

} // namespace
