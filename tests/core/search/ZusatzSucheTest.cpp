// The extended search without its dialog: the fifteen criteria with UND and ODER on records
// (codes with "[*LEER*]", medium bits, thesaurus ids with "no term", date bounds by day and by
// time), the same test on the rows of a real database (only hits become records), the stored
// settings and the reading of a stored thesaurus list, the sort of the result.

#include "core/search/ZusatzSuche.h"
#include "core/diag/MyWaitCursor.h"
#include "core/list/BildArray.h"
#include "core/search/ThesaurusDatei.h"
#include "tests/core/db/KuvoFixture.h"
#include "tests/core/search/MatchTabelle.h"

#include <QtCore/QFile>
#include <functional>
#include <map>
#include <set>

using namespace kuvotest;

// A named namespace: the test programs are built in unity batches beside the text search's
// tests, whose helpers have the same names.
namespace zusatzsuche_test {

using K = ZusatzSuchKriterien;

// The id lists are quint16, so the constant is cast to that type. The case names below give its
// value as 65535. It matches a picture whose thesaurus list is empty, here grossdia and leer.
constexpr quint16 LEER = quint16(ThesaurusDatei::LEER_ID);
constexpr quint8 SEHR_GUT = 3;

// One row of the picture table in plain values, from which machBild can make as many fresh records
// as the tests need. The name goes into the description text and is how a result is identified, so
// it has to be unique within kBilder.
struct Bildangabe
{
    const char* name;
    const char* signatur;
    const char* benutzer;
    // The Erfassung bounds compare this date by day: "bis 01.05.2004" finds both 00:00 and 10:30
    // of that day.
    COleDateTime erfDatum;
    // The Quelle bounds compare this date with its time: "bis 01.05.2004" means 00:00, so a
    // picture of 10:30 on that day is already past it.
    COleDateTime datum;
    // Bits, not a code: 1 is Dia, 2 Foto, 4 Großdia, and 3 is Dia and Foto together. One shared
    // bit is enough for a hit, so asking for 1 | 2 finds the media 1, 2 and 3 but not 4 or 0.
    quint8 medium;
    quint8 bildtyp;
    quint8 bewertung;
    QList<quint16> thesaurus;
};

// The missing date. It is defined before kBilder because objects of one file are initialised in
// the order of their definitions, and kBilder copies it.
const COleDateTime kOhne = COleDateTime::Null();

// The order counts: the database keys follow it from 1 on, and sort radio 0 must return it
// unchanged. dia and foto hold the same two moments with the date fields swapped, which tells the
// comparison by day from the one by time. Changing a value here can change the expected names of
// several cases and of the sort test.
const std::vector<Bildangabe> kBilder = {
    { "dia", "A-100", "Meier", COleDateTime(2004, 5, 1, 10, 30, 0), COleDateTime(2004, 5, 1, 0, 0, 0), 1, 2,
        SEHR_GUT, { 12, 17 } },
    { "foto", "B-200", "Schulz", COleDateTime(2004, 5, 1, 0, 0, 0), COleDateTime(2004, 5, 1, 10, 30, 0), 2, 0,
        SEHR_GUT, { 4 } },
    { "beides", "A-300", "Meier", COleDateTime(2004, 5, 2, 8, 0, 0), COleDateTime(2004, 4, 30, 23, 59, 0), 3,
        1, 1, { 17 } },
    { "grossdia", "", "Huber", kOhne, kOhne, 4, 0, 0, {} },
    { "leer", "", "", kOhne, kOhne, 0, 0, 0, {} },
};

// Expected where nothing is asked. A picture added to kBilder has to be added here too.
const std::set<std::string> kAlle = { "dia", "foto", "beides", "grossdia", "leer" };

// Makes a new record on each call, owned by the caller. No key is set here; in the database test
// the keys are those of the records read back.
std::unique_ptr<CBild> machBild(const Bildangabe& a)
{
    auto pBild = std::make_unique<CBild>();
    pBild->SetText(QString::fromUtf8(a.name), CBild::TEXT_BESCHREIBUNG);
    pBild->SetText(QString::fromUtf8(a.signatur), CBild::TEXT_SIGNATUR);
    pBild->SetText(QString::fromUtf8(a.benutzer), CBild::TEXT_BENUTZERNAME);
    pBild->SetErfDatum(a.erfDatum);
    pBild->SetDatum(a.datum);
    pBild->m_nMedium = a.medium;
    pBild->m_nBildtyp = a.bildtyp;
    pBild->m_nBewertung = a.bewertung;
    pBild->m_Thesaurus = a.thesaurus;
    pBild->SetExtention(u"jpg");
    return pBild;
}

// Takes the day first, as the case names write it, while COleDateTime wants the year first. The
// result is midnight, so as a Quelle bound it is the very start of the day.
COleDateTime tag(int d, int m, int y)
{
    return COleDateTime(y, m, d, 0, 0, 0);
}

// One question to the search and the names it must find. The criteria are set by a function, so
// the same case can be applied to any number of search objects, and what it does not set stays at
// its default.
struct Fall
{
    const char* name;
    std::function<void(K&)> setzen;
    std::set<std::string> erwartet;
};

// Shared by the test on records in memory and the test on a database, so a case added here is
// checked on both ways. Unless a case says otherwise, the criteria are joined by UND and the
// thesaurus ids among themselves by ODER.
std::vector<Fall> faelle()
{
    return {
        { "nichts gefragt: jedes Bild", [](K&) {}, kAlle },
        { "nichts gefragt, ODER: jedes Bild", [](K& k) { k.m_oder = true; }, kAlle },
        { "Bildtyp [*LEER*]: nur Code 0", [](K& k) { k.m_bildtyp = ZusatzSuche::LEER_CODE; },
            { "foto", "grossdia", "leer" } },
        { "Bildtyp 2", [](K& k) { k.m_bildtyp = 2; }, { "dia" } },
        { "Dia und Foto", [](K& k) { k.m_medium = 1 | 2; }, { "dia", "foto", "beides" } },
        { "Großdia", [](K& k) { k.m_medium = 4; }, { "grossdia" } },
        { "Thesaurus 65535 allein", [](K& k) { k.m_thesaurus = { LEER }; }, { "grossdia", "leer" } },
        { "Thesaurus 65535 UND 12",
            [](K& k) {
                // No picture can have an empty thesaurus list and hold id 12 at once, so the
                // expected set is empty.
                k.m_thesaurus = { LEER, 12 };
                k.m_thesaurusOder = false;
            },
            {} },
        { "Thesaurus 65535 ODER 12",
            [](K& k) {
                // m_thesaurusOder is left alone because ODER is its default: dia comes in through
                // id 12, grossdia and leer through their empty lists.
                k.m_thesaurus = { LEER, 12 };
            },
            { "dia", "grossdia", "leer" } },
        { "Thesaurus 17", [](K& k) { k.m_thesaurus = { 17 }; }, { "dia", "beides" } },
        { "Thesaurus 12 UND 17",
            [](K& k) {
                // beides holds 17 but not 12 and drops out; with ODER it would be found.
                k.m_thesaurus = { 12, 17 };
                k.m_thesaurusOder = false;
            },
            { "dia" } },
        { "Quelle bis 01.05.2004: 00:00 ja, 10:30 nein", [](K& k) { k.m_quelleBis = tag(1, 5, 2004); },
            { "dia", "beides" } },
        { "Quelle von 01.05.2004", [](K& k) { k.m_quelleVon = tag(1, 5, 2004); }, { "dia", "foto" } },
        { "Erfassung bis 01.05.2004: beide Uhrzeiten", [](K& k) { k.m_erfBis = tag(1, 5, 2004); },
            { "dia", "foto" } },
        { "Erfassung von 01.05.2004", [](K& k) { k.m_erfVon = tag(1, 5, 2004); },
            { "dia", "foto", "beides" } },
        { "Erfassung von nach bis: nichts",
            [](K& k) {
                // Crossed bounds are not swapped. dia and foto of 1 May fail the lower bound,
                // beides of 2 May fails the upper one.
                k.m_erfVon = tag(2, 5, 2004);
                k.m_erfBis = tag(1, 5, 2004);
            },
            {} },
        { "ohne Erfassungsdatum nie gefunden (UND)", [](K& k) { k.m_erfVon = tag(1, 1, 1900); },
            { "dia", "foto", "beides" } },
        { "ohne Erfassungsdatum nie gefunden (ODER)",
            [](K& k) {
                // Even the latest possible upper bound does not let a picture without a date
                // through. With ODER this bound is the only criterion asked, so nothing else could
                // bring grossdia or leer in.
                k.m_oder = true;
                k.m_erfBis = tag(31, 12, 9999);
            },
            { "dia", "foto", "beides" } },
        { "Signatur: Alternativen", [](K& k) { k.m_signatur = u"a-1;b-2"_qs; }, { "dia", "foto" } },
        { "Signatur [*LEER*]", [](K& k) { k.m_signatur = u"[*LEER*]"_qs; }, { "grossdia", "leer" } },
        { "Meier UND sehr gut UND Thesaurus 17",
            [](K& k) {
                // Lower case on purpose, as the text comparison ignores case. beides is also by
                // Meier and holds 17 but is rated 1, and foto is rated 3 but is by Schulz, which
                // leaves dia.
                k.m_benutzername = u"meier"_qs;
                k.m_bewertung = SEHR_GUT;
                k.m_thesaurus = { 17 };
            },
            { "dia" } },
        { "Meier ODER sehr gut",
            [](K& k) {
                // dia meets both criteria, beides only the user and foto only the rating. A
                // criterion that is not asked must not count as met here, or grossdia and leer
                // would appear as well.
                k.m_oder = true;
                k.m_benutzername = u"meier"_qs;
                k.m_bewertung = SEHR_GUT;
            },
            { "dia", "foto", "beides" } },
        { "ODER: Großdia oder Bildtyp 1",
            [](K& k) {
                // grossdia passes by its medium bit 4 and beides by its Bildtyp 1; the medium 3 of
                // beides shares no bit with 4.
                k.m_oder = true;
                k.m_medium = 4;
                k.m_bildtyp = 1;
            },
            { "beides", "grossdia" } },
    };
}

/// An extended search that notes the rows the walk asked about and the records it offered.
class BeobachteteSuche : public ZusatzSuche
{
public:
    using ZusatzSuche::ZusatzSuche;
    // Leaves the decision to the base class and notes it under the row's key. A row asked about
    // twice would still be one entry, so the size of the map counts distinct rows.
    bool MatchRow(const RecordView& row) override
    {
        const bool bTreffer = ZusatzSuche::MatchRow(row);
        zeilen[row.key()] = bTreffer;
        return bTreffer;
    }
    // The key is noted before the base class gets the pointer, so the record is not touched after
    // it has been passed on. It is noted whatever the base class then answers.
    bool AddRecordIfMatch(CBild* pBild) override
    {
        angeboten.push_back(pBild->m_nKey);
        return ZusatzSuche::AddRecordIfMatch(pBild);
    }
    std::map<qint64, bool> zeilen;
    // A vector rather than a set, so that a record offered twice or out of order shows in the
    // comparison.
    std::vector<qint64> angeboten;
};

class ZusatzSucheTest : public KuvoFixture
{
protected:
    // The base class sets up first, then the interval is set to 0 as the starting point of each
    // test. The database test overrides it in its own loop.
    void SetUp() override
    {
        KuvoFixture::SetUp();
        changeServices([](CoreServices& s) { s.settings.progressInterval = 0; });
    }

    /// The database "Zusatz" holding kBilder (keys 1 ... in table order), open.
    void datenbank() { oeffnenMit(u"zusatz"_qs, u"Zusatz"_qs, kBilder, machBild); }

    CMyWaitCursor m_warten;
};

TEST_F(ZusatzSucheTest, MatchRecordTakesTheFifteenCriteriaWithUndAndOder)
{
    // Built once in the order of kBilder and used for all cases, so a match must leave the records
    // as they are.
    std::vector<std::unique_ptr<CBild>> bilder;
    for (const Bildangabe& a : kBilder)
        bilder.push_back(machBild(a));
    for (const Fall& fall : faelle()) {
        SCOPED_TRACE(fall.name);
        pruefeMatchFall<ZusatzSuche>(kBilder, bilder, fall.setzen, fall.erwartet);
    }
}

// The rows of a real database get the same answer as the records read back from it, and only
// the rows that pass become records, in read order.
TEST_F(ZusatzSucheTest, MatchRowAgreesWithMatchRecordOnADatabase)
{
    datenbank();
    // Read back once and used as the reference for every case. The size is asserted because the
    // comparisons below would mean little with records missing.
    CBildArray alle;
    ASSERT_TRUE(m_kuvo.ReadAll(alle, 0));
    ASSERT_EQ(alle.GetSize(), qsizetype(kBilder.size()));
    // The interval must have no influence on the result, so all cases run with 0 and with 600000
    // ms, which is ten minutes.
    for (int nIntervall : { 0, 600000 }) {
        changeServices([&](CoreServices& s) { s.settings.progressInterval = nIntervall; });
        for (bool bUmdrehen : { false, true }) {
            for (const Fall& fall : faelle()) {
                SCOPED_TRACE(std::string(fall.name) + (bUmdrehen ? " umgedreht" : "") + " Intervall "
                    + std::to_string(nIntervall));
                CBildArray liste;
                // A new search for each case: its criteria start at their defaults and its notes
                // start empty.
                BeobachteteSuche suche(liste);
                fall.setzen(suche.Kriterien());
                suche.Kriterien().m_umdrehen = bUmdrehen;
                // Comes after the last change to the criteria and before the first match, since
                // the matches below use what was prepared.
                suche.PrepareSearch();
                std::vector<qint64> erwartet;
                std::set<std::string> namen;
                // The keys are collected in the order of alle, so the vector comparisons below
                // check the read order along with the hits.
                for (const CBild* p : alle) {
                    if (suche.MatchPicture(*p)) {
                        erwartet.push_back(p->m_nKey);
                        namen.insert(p->GetText(CBild::TEXT_BESCHREIBUNG).toStdString());
                    }
                }
                // The records read back answer as the records made in memory.
                if (!bUmdrehen) {
                    // The table lists only the hits of the plain question. For the reversed one
                    // the reference is what MatchPicture answers on the same records.
                    EXPECT_EQ(namen, fall.erwartet);
                }
                ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
                std::vector<qint64> gefunden;
                for (const CBild* p : liste)
                    gefunden.push_back(p->m_nKey);
                EXPECT_EQ(gefunden, erwartet);
                // Every row was asked about, yet only hits were offered as records. For "Bildtyp
                // 2", not reversed, that means five rows asked and the single key 1 offered.
                EXPECT_EQ(suche.zeilen.size(), kBilder.size());
                EXPECT_EQ(suche.angeboten, erwartet);
            }
        }
    }
}

TEST_F(ZusatzSucheTest, AStoredThesaurusListKeepsOnlyIdsAPictureCanHold)
{
    // The numbers out of range are there because cutting them to 16 bits would give valid ids:
    // 70000 would become 4464, and -1 would become 65535, the id for "no term". They have to be
    // dropped instead, as is 0.
    const std::pair<const char*, QList<quint16>> faelle[] = {
        { "17,4", { 17, 4 } }, { "", {} }, { "65535", { LEER } },
        { "17,x,4", { 17, 4 } }, // a field that is no number adds nothing
        { "0,5", { 5 } }, { "70000,3", { 3 } }, { "-1,2", { 2 } }, { " 7, 8", { 7, 8 } },
        { "17,,4", { 17 } }, // the list ends at the first empty field
    };
    for (const auto& [text, ids] : faelle) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ZusatzSuche::ThesaurusIdsAusText(QString::fromUtf8(text)), ids);
    }
    // The ids keep the order of the list and are not sorted, so text and list convert into each
    // other unchanged.
    EXPECT_EQ(ZusatzSuche::ThesaurusIdsAlsText({ 17, 4 }), u"17,4"_qs);
    EXPECT_EQ(ZusatzSuche::ThesaurusIdsAlsText({}), QString());
}

TEST_F(ZusatzSucheTest, SettingsAreStoredUnderTheirKeysAndReadBack)
{
    CBildArray liste;
    ZusatzSuche suche(liste);
    // A reference into the search, so the assignments below are what WriteSettings stores.
    K& k = suche.Kriterien();
    k.m_signatur = u"A-1;B"_qs;
    k.m_bestellnummer = u"b"_qs;
    k.m_benutzername = u"Meier"_qs;
    k.m_erfBemerkung = u"Müller"_qs;
    // The date fields are set as texts here, and these texts are what is stored. The match cases
    // set the separate date values such as m_erfVon directly.
    k.m_erfDatumVon = u"01.01.2000"_qs;
    k.m_erfDatumBis = u"31.12.2001"_qs;
    k.m_quelleDatumVon = u"02.02.2002"_qs;
    k.m_quelleDatumBis = u"03.03.2003"_qs;
    k.m_bildtyp = 2;
    k.m_aufnahme = 255;
    k.m_bewertung = SEHR_GUT;
    k.m_fotograf = 7;
    k.m_rechte = 9;
    k.m_medium = 5;
    k.m_oder = true;
    k.m_umdrehen = true;
    k.m_thesaurus = { 17, 4 };
    k.m_thesaurusOder = false;
    k.m_sortNr = 9;
    k.m_aufsteigend = true;
    suche.WriteSettings();
    // Spells out the stored form, which a mere round trip would not notice: flags are "1" or "0",
    // numbers are decimal, the ids are joined by commas. Fields without an entry here are covered
    // by the round trip below.
    const std::pair<const char*, const char*> erwartet[] = { { "Thesaurus", "17,4" }, { "Bildtyp", "2" },
        { "Aufnahme", "255" }, { "Bewertung", "3" }, { "Fotograf", "7" }, { "Rechte", "9" },
        { "Medium", "5" }, { "UndOderZus", "1" }, { "NotZus", "1" }, { "UndOderThes", "0" },
        { "Signatur", "A-1;B" }, { "ErfDatumVon", "01.01.2000" }, { "QuelleDatumBis", "03.03.2003" } };
    for (const auto& [key, wert] : erwartet)
        EXPECT_EQ(m_pIni->GetString(u"Search"_qs, QString::fromLatin1(key)), QString::fromUtf8(wert)) << key;
    // The sort choice is kept in the section "Sort", apart from the criteria in "Search".
    EXPECT_EQ(m_pIni->GetString(u"Sort"_qs, u"SortNr2"_qs), u"9"_qs);
    EXPECT_EQ(m_pIni->GetString(u"Sort"_qs, u"SortRichtung2"_qs), u"1"_qs);

    // A second search that shares no criteria with the first, so the values it shows after
    // ReadSettings can come only from the INI.
    ZusatzSuche wieder(liste);
    wieder.ReadSettings();
    // Also a reference: the later calls of ReadSettings show through r without fetching the
    // criteria again.
    const K& r = wieder.Kriterien();
    EXPECT_EQ(std::tie(r.m_signatur, r.m_bestellnummer, r.m_benutzername, r.m_erfBemerkung, r.m_erfDatumVon,
                  r.m_erfDatumBis, r.m_quelleDatumVon, r.m_quelleDatumBis, r.m_thesaurus),
        std::tie(k.m_signatur, k.m_bestellnummer, k.m_benutzername, k.m_erfBemerkung, k.m_erfDatumVon,
            k.m_erfDatumBis, k.m_quelleDatumVon, k.m_quelleDatumBis, k.m_thesaurus));
    EXPECT_EQ(std::tie(r.m_bildtyp, r.m_aufnahme, r.m_bewertung, r.m_fotograf, r.m_rechte, r.m_medium),
        std::tie(k.m_bildtyp, k.m_aufnahme, k.m_bewertung, k.m_fotograf, k.m_rechte, k.m_medium));
    EXPECT_EQ(std::tie(r.m_oder, r.m_umdrehen, r.m_thesaurusOder, r.m_sortNr, r.m_aufsteigend),
        std::tie(k.m_oder, k.m_umdrehen, k.m_thesaurusOder, k.m_sortNr, k.m_aufsteigend));

    // Values no dialog writes ask nothing.
    m_pIni->WriteString(u"Search"_qs, u"Bildtyp"_qs, u"300"_qs);
    m_pIni->WriteString(u"Search"_qs, u"Medium"_qs, u"9"_qs);
    m_pIni->WriteString(u"Sort"_qs, u"SortNr2"_qs, u"12"_qs);
    wieder.ReadSettings();
    // 300 does not fit into an 8-bit code; cut down it would be 44 and ask for a type nobody
    // chose. The expected 0 asks nothing.
    EXPECT_EQ(r.m_bildtyp, 0);
    // 9 is made of the bits 1 and 8, and 8 is none of the three media. What is left is Dia.
    EXPECT_EQ(r.m_medium, 1);
    EXPECT_EQ(r.m_sortNr, 0);

    // Nothing stored: the defaults (thesaurus ODER, ascending, no sort).
    ASSERT_TRUE(QFile::remove(m_pIni->filePath()));
    // Reading has to reset the fields and not just skip missing keys: wieder still holds ODER for
    // the criteria, UND for the thesaurus and the ids 17 and 4 from the previous read.
    wieder.ReadSettings();
    EXPECT_TRUE(r.m_thesaurusOder);
    EXPECT_TRUE(r.m_aufsteigend);
    EXPECT_EQ(r.m_sortNr, 0);
    EXPECT_TRUE(r.m_thesaurus.isEmpty());
    EXPECT_FALSE(r.m_oder);
}

// The result is sorted by the extended field of the sort radio (key 100 + n); radio 0 keeps
// the order as read.
TEST_F(ZusatzSucheTest, TheResultIsSortedByTheChosenField)
{
    struct Sortfall
    {
        int sortNr;
        bool aufsteigend;
        QStringList erwartet;
    };
    // Signatur ascending puts the empty ones first, then A-100, A-300, B-200. Erfassung descending
    // gives 2 May, then 1 May 10:30 before 1 May 00:00, so the sort regards the time although the
    // search bounds do not. The pictures without a date come last.
    const Sortfall faelle[] = {
        { 0, true, { "dia", "foto", "beides", "grossdia", "leer" } },
        { 1, true, { "grossdia", "leer", "dia", "beides", "foto" } }, // Signatur
        { 5, false, { "beides", "dia", "foto", "grossdia", "leer" } }, // Datum (Erfassung)
    };
    for (const Sortfall& fall : faelle) {
        SCOPED_TRACE(fall.sortNr);
        CBildArray liste;
        // release() gives up the unique_ptr's ownership, as the list takes plain pointers.
        for (const Bildangabe& a : kBilder)
            liste.Add(machBild(a).release());
        ZusatzSuche suche(liste);
        // Searches the pictures already in the list, which is why this test opens no database. No
        // criterion is set, so all five stay and only their order is at stake.
        suche.m_nSearchScope = SEARCH_ANGEZEIGTE;
        suche.Kriterien().m_sortNr = fall.sortNr;
        suche.Kriterien().m_aufsteigend = fall.aufsteigend;
        suche.PrepareSearch();
        ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
        suche.ShowResult();
        QStringList namen = beschreibungen(liste);
        // Two equal sort keys have no fixed order between them. Only the names of this pair are
        // put in order, so any other picture among the first two still fails the test.
        if (fall.sortNr == 1) {
            // The two without a signature come first in either order.
            std::sort(namen.begin(), namen.begin() + 2);
        }
        EXPECT_EQ(namen, fall.erwartet);
    }
}

} // namespace zusatzsuche_test
