// The text search without its dialog: the thirteen criteria with UND and ODER on records,
// the same test on the rows of a real database (only hits become records), the stored
// settings with their swapped format keys, a show's settings file read alone and defended
// against bad values, the filter over the shown list (order, Esc), the records gathered
// from several databases (their order and their freeing) and the database marks.

#include "core/search/TextSuche.h"
#include "core/db/DatenbankMarken.h"
#include "core/diag/MyWaitCursor.h"
#include "core/image/BildBaender.h"
#include "core/list/BildArray.h"
#include "tests/core/db/KuvoFixture.h"
#include "tests/core/search/MatchTabelle.h"

#include <QtCore/QFile>
#include <climits>
#include <functional>
#include <map>
#include <set>

using namespace kuvotest;

namespace {

/// One picture of the table, known by its description-independent name.
struct Bildangabe
{
    const char* name;
    const char* beschreibung;
    const char* herkunft;
    const char* such1;
    const char* such2;
    const char* bemerkung;
    const char* dateiname;
    const char* memo;
    int breite;
    int hoehe;
    COleDateTime datum;
    bool kurzfassung;
};

const COleDateTime kOhneDatum = COleDateTime::Null();

const std::vector<Bildangabe> kTabellenBilder = {
    { "hoch", "Haus am See", "", "", "", "", "", "", 600, 800, COleDateTime(2004, 5, 1, 13, 0, 0), true },
    { "quer", "Rotes HAUS", "", "", "", "", "", "", 800, 600, COleDateTime(2003, 12, 25, 10, 0, 0), false },
    { "quadrat", "Garten", "Rom", "", "", "", "", "", 1000, 1000, COleDateTime(2004, 5, 2, 0, 0, 0), false },
    { "ohneDatum", "", "", "", "", "bild 9999", "", "Urlaub;Meer", 2000, 600, kOhneDatum, false },
    { "weihnacht", "Baum", "", "fest", "Kerzen", "", "/home/a/Weihnacht.jpg", "", 640, 480,
        COleDateTime(1999, 12, 24, 20, 0, 0), false },
    { "april", "", "", "", "", "", "", "", 480, 640, COleDateTime(2004, 4, 30, 23, 59, 0), false },
};

std::unique_ptr<CBild> machBild(const Bildangabe& a)
{
    auto pBild = std::make_unique<CBild>();
    pBild->SetText(QString::fromUtf8(a.beschreibung), CBild::TEXT_BESCHREIBUNG);
    pBild->SetText(QString::fromUtf8(a.herkunft), CBild::TEXT_HERKUNFT);
    pBild->SetText(QString::fromUtf8(a.such1), CBild::TEXT_SUCH1);
    pBild->SetText(QString::fromUtf8(a.such2), CBild::TEXT_SUCH2);
    pBild->SetText(QString::fromUtf8(a.bemerkung), CBild::TEXT_BEMERKUNG);
    pBild->SetText(QString::fromUtf8(a.dateiname), CBild::TEXT_DATEINAME);
    pBild->SetText(QString::fromUtf8(a.memo), CBild::TEXT_MEMO1);
    pBild->SetBildSize(a.breite, a.hoehe);
    pBild->SetDatum(a.datum);
    pBild->SetExtention(u"jpg");
    if (a.kurzfassung)
        pBild->m_nFlags |= CBild::FLAG_MARKED;
    return pBild;
}

/// The criteria of one case, the names of the pictures MatchRecord takes.
struct KriterienFall
{
    const char* name;
    std::function<void(TextSuchKriterien&)> setzen;
    std::set<std::string> erwartet;
};

void nurFormat(TextSuchKriterien& k, bool hoch, bool quer, bool quadrat)
{
    k.m_hochformat = hoch;
    k.m_querformat = quer;
    k.m_quadratisch = quadrat;
}

const std::set<std::string> kAlle = { "hoch", "quer", "quadrat", "ohneDatum", "weihnacht", "april" };

std::vector<KriterienFall> kriterienFaelle()
{
    using K = TextSuchKriterien;
    return {
        { "alles leer, UND", [](K&) {}, kAlle },
        { "alles leer, ODER", [](K& k) { k.m_oder = true; }, kAlle },
        { "nur Hochformat, UND", [](K& k) { nurFormat(k, true, false, false); }, { "hoch", "april" } },
        { "nur Hochformat, ODER",
            [](K& k) {
                nurFormat(k, true, false, false);
                k.m_oder = true;
            },
            { "hoch", "april" } },
        { "nur Querformat", [](K& k) { nurFormat(k, false, true, false); },
            { "quer", "ohneDatum", "weihnacht" } },
        { "nur Quadratisch", [](K& k) { nurFormat(k, false, false, true); }, { "quadrat" } },
        // ODER: a criterion that holds wins whatever the format.
        { "ODER haus, nur Hochformat",
            [](K& k) {
                nurFormat(k, true, false, false);
                k.m_oder = true;
                k.m_beschreibung = "haus";
            },
            { "hoch", "quer" } },
        { "UND haus, nur Hochformat",
            [](K& k) {
                nurFormat(k, true, false, false);
                k.m_beschreibung = "haus";
            },
            { "hoch" } },
        { "Datum von 01.05.2004 allein", [](K& k) { k.m_datumVon = "01.05.2004"; }, { "hoch", "quadrat" } },
        { "Datum bis 01.05.2004 allein: undatierte auch", [](K& k) { k.m_datumBis = "01.05.2004"; },
            { "hoch", "quer", "ohneDatum", "weihnacht", "april" } },
        { "Datum von mit neun Zeichen gilt nicht", [](K& k) { k.m_datumVon = "1.05.2004"; }, kAlle },
        { "ungültiges Datum ist offen", [](K& k) { k.m_datumVon = "31.02.2005"; }, kAlle },
        { "Weihnachten jedes Jahres",
            [](K& k) {
                k.m_tagFenster = true;
                k.m_tagVon = 24;
                k.m_tagBis = 26;
                k.m_monatFenster = true;
                k.m_monatVon = 12;
                k.m_monatBis = 12;
            },
            { "quer", "weihnacht" } },
        { "Monat 4 bis 5",
            [](K& k) {
                k.m_monatFenster = true;
                k.m_monatVon = 4;
                k.m_monatBis = 5;
            },
            { "hoch", "quadrat", "april" } },
        { "Pixel ab 1000000", [](K& k) { k.m_pixelVon = "1000000"; }, { "quadrat", "ohneDatum" } },
        { "Pixel bis 480000", [](K& k) { k.m_pixelBis = "480000"; },
            { "hoch", "quer", "weihnacht", "april" } },
        { "Herkunft", [](K& k) { k.m_herkunft = "rom"; }, { "quadrat" } },
        { "Suchbegriffe",
            [](K& k) {
                k.m_such1 = "FEST;x";
                k.m_such2 = "kerze";
            },
            { "weihnacht" } },
        { "Bemerkung", [](K& k) { k.m_bemerkung = "bild 9999"; }, { "ohneDatum" } },
        { "Dateiname: der ganze Pfad", [](K& k) { k.m_dateiname = "a/weih"; }, { "weihnacht" } },
        { "Schlüsselwort im Memotext", [](K& k) { k.m_schluesselwort = "meer"; }, { "ohneDatum" } },
        { "Kurzfassung", [](K& k) { k.m_kurzfassung = true; }, { "hoch" } },
        { "leere Beschreibung", [](K& k) { k.m_beschreibung = "[*LEER*]"; }, { "ohneDatum", "april" } },
        { "UND: haus und bis 2003",
            [](K& k) {
                k.m_beschreibung = "haus";
                k.m_datumBis = "31.12.2003";
            },
            { "quer" } },
        // ODER without any criterion of 1 to 11 holding: the format, then the size decides.
        { "ODER, nichts gilt, Pixel gilt",
            [](K& k) {
                k.m_oder = true;
                k.m_beschreibung = "zzz";
                k.m_pixelVon = "1000000";
            },
            { "quadrat", "ohneDatum" } },
        { "ODER haus, nur Hochformat, Pixel ab 1000000",
            [](K& k) {
                k.m_oder = true;
                nurFormat(k, true, false, false);
                k.m_beschreibung = "haus";
                k.m_pixelVon = "1000000";
            },
            { "hoch", "quer" } },
        { "ODER, nur Pixel gegeben",
            [](K& k) {
                k.m_oder = true;
                k.m_pixelBis = "307200";
            },
            { "weihnacht", "april" } },
        { "ODER Kurzfassung",
            [](K& k) {
                k.m_oder = true;
                k.m_kurzfassung = true;
            },
            { "hoch" } },
        { "ODER Beschreibung oder Herkunft",
            [](K& k) {
                k.m_oder = true;
                k.m_beschreibung = "baum";
                k.m_herkunft = "rom";
            },
            { "weihnacht", "quadrat" } },
        { "Leerzeichen und Trenner: jedes Bild", [](K& k) { k.m_beschreibung = " ; + "; }, kAlle },
    };
}

// Esc is pressed once `nach` polls have answered no.
class EscNachZeilen : public FakeRueckmeldung
{
public:
    bool IsAbbruch() override { return ++abbruchFragen > nach; }
    int nach = INT_MAX;
};

/// A text search that notes what the walk asked of each row and which records it was offered.
class BeobachteteSuche : public TextSuche
{
public:
    using TextSuche::TextSuche;
    bool MatchRow(const RecordView& row) override
    {
        const bool bTreffer = TextSuche::MatchRow(row);
        zeilen[row.key()] = bTreffer;
        return bTreffer;
    }
    bool AddRecordIfMatch(CBild* pBild) override
    {
        angeboten.push_back(pBild->m_nKey);
        return TextSuche::AddRecordIfMatch(pBild);
    }
    std::map<qint64, bool> zeilen;
    std::vector<qint64> angeboten;
};

class TextSucheTest : public KuvoFixture
{
protected:
    void SetUp() override
    {
        KuvoFixture::SetUp();
        changeServices([this](CoreServices& s) {
            s.ui.feedback = &m_esc;
            s.settings.progressInterval = 0;
        });
    }

    /// The database "Tabelle" holding kTabellenBilder (keys 1 ... in table order), open.
    void tabellenDatenbank() { oeffnenMit(u"tabelle"_qs, u"Tabelle"_qs, kTabellenBilder, machBild); }

    EscNachZeilen m_esc;
    CMyWaitCursor m_warten;
};

} // namespace

TEST_F(TextSucheTest, MatchRecordTakesTheCriteriaWithUndAndOder)
{
    std::vector<std::unique_ptr<CBild>> bilder;
    for (const Bildangabe& a : kTabellenBilder)
        bilder.push_back(machBild(a));
    for (const KriterienFall& fall : kriterienFaelle()) {
        SCOPED_TRACE(fall.name);
        pruefeMatchFall<TextSuche>(kTabellenBilder, bilder, fall.setzen, fall.erwartet);
    }
}

// The rows of a real database get the same answer as the records made of them, and only the
// rows that pass become records: with the bar moving at every row (each row comes back to the
// walk), and with a long interval (the database drops the rows that fail, having read only
// the columns the criteria need).
TEST_F(TextSucheTest, MatchRowAgreesWithMatchRecordOnADatabase)
{
    tabellenDatenbank();
    CBildArray alle;
    ASSERT_TRUE(m_kuvo.ReadAll(alle, 0));
    ASSERT_EQ(alle.GetSize(), qsizetype(kTabellenBilder.size()));
    std::vector<KriterienFall> faelle = kriterienFaelle();
    for (int nIntervall : { 0, 600000 }) {
        changeServices([&](CoreServices& s) { s.settings.progressInterval = nIntervall; });
        for (bool bUmdrehen : { false, true }) {
            for (const KriterienFall& fall : faelle) {
                SCOPED_TRACE(std::string(fall.name) + (bUmdrehen ? " umgedreht" : "") + " Intervall "
                    + std::to_string(nIntervall));
                CBildArray liste;
                BeobachteteSuche suche(liste);
                fall.setzen(suche.Kriterien());
                suche.Kriterien().m_umdrehen = bUmdrehen;
                suche.PrepareSearch();
                std::vector<qint64> erwartet;
                for (const CBild* p : alle) {
                    if (suche.MatchPicture(*p))
                        erwartet.push_back(p->m_nKey);
                }
                ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
                std::vector<qint64> gefunden;
                for (const CBild* p : liste)
                    gefunden.push_back(p->m_nKey);
                EXPECT_EQ(gefunden, erwartet);
                if (suche.PretestsRows()) {
                    EXPECT_EQ(suche.zeilen.size(), kTabellenBilder.size());
                    EXPECT_EQ(suche.angeboten, erwartet);
                    for (const auto& [nKey, bTreffer] : suche.zeilen)
                        EXPECT_EQ(bTreffer, std::count(erwartet.begin(), erwartet.end(), nKey) == 1) << nKey;
                } else {
                    // The store path needs the record: every row is offered.
                    EXPECT_FALSE(suche.Kriterien().m_dateiname.isEmpty());
                    EXPECT_EQ(suche.angeboten.size(), kTabellenBilder.size());
                }
            }
        }
    }
}

// A table whose keys lie far apart is walked in bands side by side, each on a connection of
// its own: every case finds what the records show, in the table's order, and each hit comes
// as whole as the record ReadAll makes of its row (texts, additional data, flags).
TEST_F(TextSucheTest, AWideTableIsSearchedInBandsWithTheSameHits)
{
    tabellenDatenbank();
    {
        Verbindung db(CKuvo::MakeDatenbankFileName(ordner(u"tabelle"_qs), true));
        // Keys 20,011 apart: the table spans several bands; a signature marks the additional
        // data of the third picture.
        ASSERT_EQ(db.exec("UPDATE [TEXT] SET ID = ID * 20011; UPDATE [TEXTZUSATZ] SET ID = ID * 20011; "
                          "UPDATE [THUMBNAIL] SET ID = ID * 20011; "
                          "UPDATE [TEXTZUSATZ] SET Signatur = 'S-3', Bewertung = 4 WHERE ID = 60033"),
            SQLITE_OK);
    }
    // Read on one thread (no walk is split inside a transaction): the records to compare with.
    CBildArray alle;
    ASSERT_TRUE(m_kuvo.BeginTransaction());
    ASSERT_TRUE(m_kuvo.ReadAll(alle, 0));
    ASSERT_TRUE(m_kuvo.RollbackTransaction());
    ASSERT_EQ(alle.GetSize(), qsizetype(kTabellenBilder.size()));
    ASSERT_EQ(alle[2]->GetText(CBild::TEXT_SIGNATUR), u"S-3"_qs);
    std::map<qint64, const CBild*> gelesen;
    for (const CBild* p : alle)
        gelesen[p->m_nKey] = p;
    const bool bBaender = imaging::BandThreads(0) > 1;
    for (bool bUmdrehen : { false, true }) {
        for (const KriterienFall& fall : kriterienFaelle()) {
            SCOPED_TRACE(std::string(fall.name) + (bUmdrehen ? " umgedreht" : ""));
            CBildArray liste;
            BeobachteteSuche suche(liste);
            fall.setzen(suche.Kriterien());
            suche.Kriterien().m_umdrehen = bUmdrehen;
            suche.PrepareSearch();
            std::vector<qint64> erwartet;
            for (const CBild* p : alle) {
                if (suche.MatchPicture(*p))
                    erwartet.push_back(p->m_nKey);
            }
            ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
            if (suche.PretestsRows()) {
                EXPECT_EQ(suche.angeboten, erwartet);
                // Rows tested in the bands never pass MatchRow of the object.
                EXPECT_TRUE(!bBaender || suche.zeilen.empty());
            } else {
                // The store path needs the record: every row is offered.
                EXPECT_EQ(suche.angeboten.size(), kTabellenBilder.size());
            }
            std::vector<qint64> gefunden;
            for (const CBild* p : liste) {
                gefunden.push_back(p->m_nKey);
                const CBild& r = *gelesen.at(p->m_nKey);
                for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot)
                    EXPECT_EQ(p->GetText(slot), r.GetText(slot)) << p->m_nKey << " slot " << slot;
                EXPECT_EQ(p->m_nFlags & ~CBild::FLAG_SELECTED, r.m_nFlags & ~CBild::FLAG_SELECTED)
                    << p->m_nKey;
                EXPECT_EQ(p->m_nBewertung, r.m_nBewertung) << p->m_nKey;
                EXPECT_EQ(p->GetBildSize(), r.GetBildSize()) << p->m_nKey;
                EXPECT_EQ(p->m_Datum, r.m_Datum) << p->m_nKey;
            }
            EXPECT_EQ(gefunden, erwartet);
        }
    }
}

// Reading all pictures of a wide table splits it over the cores, every row taken: the list is the
// one the walk on one thread makes, in the table's order, each record as whole (texts, additional
// data, marks, the picture asked to be selected). The walk on one thread takes the additional data
// from one pass over their table when reading a narrow table, and row by row inside a transaction
// (where nothing is split): the bands must give what both give.
TEST_F(TextSucheTest, ReadAllOfAWideTableInBandsGivesTheRecordsOfOneThread)
{
    tabellenDatenbank();
    const QString strDatei = CKuvo::MakeDatenbankFileName(ordner(u"tabelle"_qs), true);
    {
        Verbindung db(strDatei);
        ASSERT_EQ(db.exec("UPDATE [TEXTZUSATZ] SET Signatur = 'S-3', Bewertung = 4, Medium = 2, "
                          "ErfDatum = '2004-05-06 07:08:09', Thesaurus = '3,17' WHERE ID = 3; "
                          "DELETE FROM [TEXTZUSATZ] WHERE ID = 4"),
            SQLITE_OK);
    }
    constexpr qint64 kAbstand = 20011;
    CBildArray schmal;
    ASSERT_TRUE(m_kuvo.ReadAll(schmal, 5));
    {
        Verbindung db(strDatei);
        ASSERT_EQ(db.exec("UPDATE [TEXT] SET ID = ID * 20011; UPDATE [TEXTZUSATZ] SET ID = ID * 20011; "
                          "UPDATE [THUMBNAIL] SET ID = ID * 20011"),
            SQLITE_OK);
    }
    CBildArray transaktion;
    ASSERT_TRUE(m_kuvo.BeginTransaction());
    ASSERT_TRUE(m_kuvo.ReadAll(transaktion, 5 * kAbstand));
    ASSERT_TRUE(m_kuvo.RollbackTransaction());
    CBildArray baender;
    ASSERT_TRUE(m_kuvo.ReadAll(baender, 5 * kAbstand));
    ASSERT_EQ(schmal.GetSize(), qsizetype(kTabellenBilder.size()));
    ASSERT_EQ(schmal[2]->m_nBewertung, 4);
    ASSERT_EQ(schmal[2]->m_Thesaurus, (QList<quint16> { 3, 17 }));
    ASSERT_FALSE(schmal[3]->m_nFlags & CBild::FLAG_ZUSATZDATEN);
    ASSERT_TRUE(schmal[4]->m_nFlags & CBild::FLAG_ZUSATZDATEN);
    const auto gleich = [&](const CBildArray& eins, qint64 nFaktor, const char* was) {
        SCOPED_TRACE(was);
        ASSERT_EQ(baender.GetSize(), eins.GetSize());
        for (qsizetype i = 0; i < eins.GetSize(); ++i) {
            const CBild& e = *eins[i];
            const CBild& b = *baender[i];
            SCOPED_TRACE(testing::Message() << "key " << b.m_nKey);
            ASSERT_EQ(b.m_nKey, e.m_nKey * nFaktor);
            for (int slot = 0; slot < CBild::TEXT_ANZAHL; ++slot)
                EXPECT_EQ(b.GetText(slot), e.GetText(slot)) << "slot " << slot;
            EXPECT_EQ(b.m_nFlags, e.m_nFlags);
            EXPECT_EQ((b.m_nFlags & CBild::FLAG_SELECTED) != 0, b.m_nKey == 5 * kAbstand);
            EXPECT_EQ(std::tie(b.m_nSort, b.m_nFrames, b.m_nMedium, b.m_nBildtyp, b.m_nAufnahme,
                          b.m_nBewertung, b.m_nFotograf, b.m_nRechte),
                std::tie(e.m_nSort, e.m_nFrames, e.m_nMedium, e.m_nBildtyp, e.m_nAufnahme, e.m_nBewertung,
                    e.m_nFotograf, e.m_nRechte));
            EXPECT_EQ(b.m_Thesaurus, e.m_Thesaurus);
            EXPECT_EQ(b.m_Datum, e.m_Datum);
            EXPECT_EQ(b.m_ErfDatum, e.m_ErfDatum);
            EXPECT_EQ(b.GetBildSize(), e.GetBildSize());
            EXPECT_EQ(b.GetExtention(), e.GetExtention());
        }
    };
    gleich(schmal, kAbstand, "one pass over the additional data");
    gleich(transaktion, 1, "additional data row by row");
}

// Texts as other writers stored them: Windows-1252 bytes, UTF-8 behind the mark, unmarked
// UTF-8 of another script, a NUL inside, NULL. A search finds in each what the record made of
// the row shows, whether the row is tested on its stored bytes or on its decoded text.
TEST_F(TextSucheTest, RowsAreTestedOnTheirTextsAsTheRecordsShowThem)
{
    tabellenDatenbank();
    {
        Verbindung db(CKuvo::MakeDatenbankFileName(ordner(u"tabelle"_qs), true));
        ASSERT_EQ(
            db.exec("INSERT INTO [TEXT] (ID, Beschreibung, Memo1, Bildbreite, Bildhoehe, Extention) VALUES "
                    "(101, X'53747261DF65', X'8C55565245', 800, 600, 'jpg'), "
                    "(102, X'EFBBBF"
                    "CEA96D6567612073747261C39F65', NULL, 800, 600, 'jpg'), "
                    "(103, X'CE91CE98CE97CE9DCE91', X'B56D', 800, 600, 'jpg'), "
                    "(104, X'4861757300426F6F74', X'00426F6F74', 800, 600, 'jpg'), "
                    "(105, NULL, NULL, 800, 600, 'jpg')"),
            SQLITE_OK);
    }
    CBildArray alle;
    ASSERT_TRUE(m_kuvo.ReadAll(alle, 0));
    ASSERT_EQ(alle.GetSize(), qsizetype(kTabellenBilder.size() + 5));
    ASSERT_EQ(alle[kTabellenBilder.size()]->GetText(CBild::TEXT_BESCHREIBUNG), u"Straße"_qs);
    ASSERT_EQ(alle[kTabellenBilder.size() + 3]->GetText(CBild::TEXT_BESCHREIBUNG), u"Haus"_qs);

    struct Fall
    {
        const char* beschreibung;
        const char* schluesselwort;
        std::vector<qint64> erwartet; ///< among the keys from 101 on
    };
    const Fall faelle[] = {
        { "straße", "", { 101, 102 } },
        { "STRASSE", "", {} },
        { "ωmega", "", { 102 } },
        { "αθηνα", "", { 103 } },
        { "haus", "", { 104 } },
        { "boot", "", {} },
        { "[*LEER*]", "", { 105 } },
        { "", "œuvre", { 101 } },
        { "", "μm", { 103 } },
        { "", "boot", {} },
        { "", "[*LEER*]", { 102, 104, 105 } },
    };
    for (int nIntervall : { 0, 600000 }) {
        changeServices([&](CoreServices& s) { s.settings.progressInterval = nIntervall; });
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(fall.beschreibung) + "/" + fall.schluesselwort + " Intervall "
                + std::to_string(nIntervall));
            CBildArray liste;
            TextSuche suche(liste);
            suche.Kriterien().m_beschreibung = QString::fromUtf8(fall.beschreibung);
            suche.Kriterien().m_schluesselwort = QString::fromUtf8(fall.schluesselwort);
            suche.PrepareSearch();
            std::vector<qint64> erwartet;
            for (const CBild* p : alle) {
                if (suche.MatchPicture(*p))
                    erwartet.push_back(p->m_nKey);
            }
            ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
            std::vector<qint64> gefunden;
            std::vector<qint64> neue;
            for (const CBild* p : liste) {
                gefunden.push_back(p->m_nKey);
                if (p->m_nKey > 100)
                    neue.push_back(p->m_nKey);
            }
            EXPECT_EQ(gefunden, erwartet);
            EXPECT_EQ(neue, fall.erwartet);
        }
    }
}

TEST_F(TextSucheTest, TakeAllAndKurzfassungOnTheWalk)
{
    tabellenDatenbank();
    struct Fall
    {
        const char* name;
        std::function<void(TextSuche&)> setzen;
        QStringList erwartet;
        bool vortest;
    };
    const Fall faelle[] = {
        // Take-all keeps every record, untested even when the criteria would reject.
        { "alles nehmen",
            [](TextSuche& s) {
                s.Kriterien().m_beschreibung = "zzz";
                s.PrepareSearch();
                s.SetTakeAll();
            },
            { "Haus am See", "Rotes HAUS", "Garten", "", "Baum", "" }, false },
        { "nur Kurzfassung",
            [](TextSuche& s) {
                s.SetTakeAll();
                s.SetOnlyKurzfassung();
            },
            { "Haus am See" }, true },
        // Sort by description, ascending: case folded, the empty ones first.
        { "sortiert",
            [](TextSuche& s) {
                s.SetTakeAll();
                s.SetSortKey(CBildArray::SORT_BESCHREIBUNG);
            },
            { "", "", "Baum", "Garten", "Haus am See", "Rotes HAUS" }, false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        CBildArray liste;
        TextSuche suche(liste);
        suche.InitResultArray();
        fall.setzen(suche);
        EXPECT_EQ(suche.PretestsRows(), fall.vortest);
        ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
        m_esc.statusTexts.clear();
        suche.ShowResult();
        EXPECT_EQ(beschreibungen(liste), fall.erwartet);
        EXPECT_EQ(m_esc.statusTexts, QStringList({ u"Sortieren ..."_qs, QString() }));
    }
}

// The "Quadratisch" box is stored under "Querformat" and the other way round, as every
// stored file holds them; what is stored reads back, windows and Schlüsselwort aside.
TEST_F(TextSucheTest, SettingsAreStoredUnderTheirKeys)
{
    CBildArray liste;
    TextSuche suche(liste);
    nurFormat(suche.Kriterien(), false, false, true);
    suche.WriteSettings();
    EXPECT_EQ(m_pIni->GetString(u"Search"_qs, u"Querformat"_qs), u"1"_qs);
    EXPECT_EQ(m_pIni->GetString(u"Search"_qs, u"Quadratisch"_qs), u"0"_qs);
    EXPECT_EQ(m_pIni->GetString(u"Search"_qs, u"Hochformat"_qs), u"0"_qs);

    TextSuchKriterien& k = suche.Kriterien();
    k = TextSuchKriterien();
    k.m_beschreibung = "Haus;Rom";
    k.m_herkunft = "h";
    k.m_such1 = "s1";
    k.m_such2 = "s2";
    k.m_bemerkung = "b";
    k.m_dateiname = "d";
    k.m_schluesselwort = "nicht gespeichert";
    k.m_datumVon = "01.01.2000";
    k.m_datumBis = "31.12.2001";
    k.m_pixelVon = "100";
    k.m_pixelBis = "200";
    k.m_sortKey = 8;
    k.m_aufsteigend = true;
    k.m_oder = true;
    k.m_umdrehen = true;
    nurFormat(k, true, true, false);
    k.m_kurzfassung = true;
    k.m_tagFenster = true;
    k.m_monatFenster = true;
    suche.WriteSettings();
    EXPECT_EQ(m_pIni->GetString(u"Search"_qs, u"Querformat"_qs), u"0"_qs);
    EXPECT_EQ(m_pIni->GetString(u"Search"_qs, u"Quadratisch"_qs), u"1"_qs);
    EXPECT_EQ(m_pIni->GetString(u"Sort"_qs, u"SortNr"_qs), u"8"_qs);

    TextSuche wieder(liste);
    wieder.SetTakeAll();
    wieder.ReadSettings();
    EXPECT_TRUE(wieder.PretestsRows() == false); // a Dateiname text is given
    TextSuchKriterien erwartet = k;
    erwartet.m_schluesselwort.clear();
    erwartet.m_tagFenster = false;
    erwartet.m_monatFenster = false;
    const TextSuchKriterien& r = wieder.Kriterien();
    EXPECT_EQ(std::tie(r.m_beschreibung, r.m_herkunft, r.m_such1, r.m_such2, r.m_bemerkung, r.m_dateiname,
                  r.m_schluesselwort, r.m_datumVon, r.m_datumBis, r.m_pixelVon, r.m_pixelBis),
        std::tie(erwartet.m_beschreibung, erwartet.m_herkunft, erwartet.m_such1, erwartet.m_such2,
            erwartet.m_bemerkung, erwartet.m_dateiname, erwartet.m_schluesselwort, erwartet.m_datumVon,
            erwartet.m_datumBis, erwartet.m_pixelVon, erwartet.m_pixelBis));
    EXPECT_EQ(std::tie(r.m_sortKey, r.m_aufsteigend, r.m_oder, r.m_umdrehen, r.m_hochformat, r.m_querformat,
                  r.m_quadratisch, r.m_kurzfassung, r.m_tagFenster, r.m_monatFenster),
        std::tie(erwartet.m_sortKey, erwartet.m_aufsteigend, erwartet.m_oder, erwartet.m_umdrehen,
            erwartet.m_hochformat, erwartet.m_querformat, erwartet.m_quadratisch, erwartet.m_kurzfassung,
            erwartet.m_tagFenster, erwartet.m_monatFenster));

    // Nothing stored: the table's defaults (date, ascending).
    ASSERT_TRUE(QFile::remove(m_pIni->filePath()));
    wieder.ReadSettings();
    EXPECT_EQ(wieder.Kriterien().m_sortKey, CBildArray::SORT_DATUM);
    EXPECT_TRUE(wieder.Kriterien().m_aufsteigend);
    EXPECT_TRUE(wieder.Kriterien().m_hochformat && wieder.Kriterien().m_querformat
        && wieder.Kriterien().m_quadratisch);
    EXPECT_TRUE(wieder.Kriterien().m_beschreibung.isEmpty());
}

// A show's settings file is read alone (the program's profile is neither read nor pointed
// at it) and defended: it comes from outside.
TEST_F(TextSucheTest, ASettingsFileIsReadAloneAndDefended)
{
    ASSERT_TRUE(m_pIni->WriteString(u"Search"_qs, u"Herkunft"_qs, u"aus dem Profil"_qs));
    struct Fall
    {
        const char* sortNr;
        const char* von;
        const char* bis;
        const char* datum;
        int sortErwartet;
        const char* vonErwartet;
        const char* bisErwartet;
    };
    const Fall faelle[] = {
        { "10", "100", "200", "01.05.2004", 10, "100", "200" },
        { "11", "-5", "99999999999999999999", "31.02.2005", 0, "0", "4294836225" },
        { "-1", "12abc", "", "kein Datum", 0, "12", "" },
        { "1x", "", "4294836226", "", 1, "", "4294836225" },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.sortNr);
        const QString strDatei = m_tmp.file(u"Show.ini"_qs);
        QFile::remove(strDatei);
        {
            PrivateProfile datei(strDatei);
            ASSERT_TRUE(datei.WriteString(u"Sort"_qs, u"SortNr"_qs, QString::fromUtf8(fall.sortNr)));
            ASSERT_TRUE(datei.WriteString(u"Search"_qs, u"BildsizeVon"_qs, QString::fromUtf8(fall.von)));
            ASSERT_TRUE(datei.WriteString(u"Search"_qs, u"BildsizeBis"_qs, QString::fromUtf8(fall.bis)));
            ASSERT_TRUE(datei.WriteString(u"Search"_qs, u"BilddatumVon"_qs, QString::fromUtf8(fall.datum)));
        }
        CBildArray liste;
        TextSuche suche(liste);
        suche.SetTakeAll();
        suche.ReadSettings(strDatei);
        const TextSuchKriterien& k = suche.Kriterien();
        EXPECT_EQ(k.m_sortKey, fall.sortErwartet);
        EXPECT_EQ(k.m_pixelVon, QString::fromUtf8(fall.vonErwartet));
        EXPECT_EQ(k.m_pixelBis, QString::fromUtf8(fall.bisErwartet));
        // Read as it stands; a bound that is no date stays open in the test.
        EXPECT_EQ(k.m_datumVon, QString::fromUtf8(fall.datum));
        EXPECT_TRUE(k.m_herkunft.isEmpty());
        EXPECT_TRUE(suche.PretestsRows());
        EXPECT_EQ(CIniFile::ProgramProfile(), m_pIni.get());
    }
    EXPECT_EQ(m_pIni->GetString(u"Search"_qs, u"Herkunft"_qs), u"aus dem Profil"_qs);
    EXPECT_FALSE(m_pIni->HasKey(u"Sort"_qs, u"SortNr"_qs));
}

// Scopes 3 and 4 filter the shown list in place, in one pass: what stays keeps its order,
// and Esc leaves the pictures not walked yet (the front of the list) untouched.
TEST_F(TextSucheTest, TheFilterKeepsOrderAndStopsAtEsc)
{
    struct Fall
    {
        const char* name;
        int scope;
        const char* beschreibung; ///< the search text; empty: every picture matches
        int escNach; ///< Esc after this many polls
        QStringList erwartet;
    };
    // Pictures "0" ... "9"; 1, 4, 5 and 8 selected.
    const Fall faelle[] = {
        { "markierte, alle passen", SEARCH_MARKIERTE, "", INT_MAX, { "1", "4", "5", "8" } },
        { "angezeigte, alle passen", SEARCH_ANGEZEIGTE, "", INT_MAX,
            { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" } },
        { "angezeigte, gerade", SEARCH_ANGEZEIGTE, "0;2;4;6;8", INT_MAX, { "0", "2", "4", "6", "8" } },
        { "markierte, gerade", SEARCH_MARKIERTE, "0;2;4;6;8", INT_MAX, { "4", "8" } },
        // Four polls answer no: the last five pictures are walked.
        { "Esc, keines passt", SEARCH_ANGEZEIGTE, "x", 4, { "0", "1", "2", "3", "4" } },
        { "Esc, gerade", SEARCH_ANGEZEIGTE, "0;2;4;6;8", 4, { "0", "1", "2", "3", "4", "6", "8" } },
        { "Esc, markierte", SEARCH_MARKIERTE, "", 4, { "0", "1", "2", "3", "4", "5", "8" } },
        { "Esc beim ersten", SEARCH_ANGEZEIGTE, "x", 0, { "0", "1", "2", "3", "4", "5", "6", "7", "8" } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        CBildArray liste;
        for (int i = 0; i < 10; ++i) {
            auto* pBild = new CBild;
            pBild->SetText(QString::number(i), CBild::TEXT_BESCHREIBUNG);
            if (i == 1 || i == 4 || i == 5 || i == 8)
                pBild->m_nFlags |= CBild::FLAG_SELECTED;
            liste.Add(pBild);
        }
        TextSuche suche(liste);
        suche.m_nSearchScope = fall.scope;
        suche.Kriterien().m_beschreibung = QString::fromUtf8(fall.beschreibung);
        suche.PrepareSearch();
        ASSERT_EQ(liste.GetSize(), 10); // filtered in place, not emptied
        m_esc.nach = fall.escNach;
        m_esc.abbruchFragen = 0;
        const quint64 nStand = liste.GetStand();
        ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
        EXPECT_EQ(beschreibungen(liste), fall.erwartet);
        if (liste.GetSize() != 10) {
            EXPECT_NE(liste.GetStand(), nStand);
        }
        suche.ShowResult(); // sort key 0: the order stays
        EXPECT_EQ(beschreibungen(liste), fall.erwartet);
    }
}

TEST_F(TextSucheTest, RemoveWhereKeepsTheRestInOrder)
{
    struct Fall
    {
        std::vector<bool> raus;
        QStringList bleibt;
        QStringList entfernt;
    };
    const Fall faelle[] = {
        { {}, { "a", "b", "c", "d" }, {} },
        { { true, false, true, false }, { "b", "d" }, { "a", "c" } },
        { { false, true }, { "a", "c", "d" }, { "b" } },
        { { true, true, true, true, true }, {}, { "a", "b", "c", "d" } },
    };
    for (const Fall& fall : faelle) {
        CBildArray liste;
        for (const char* t : { "a", "b", "c", "d" }) {
            auto* p = new CBild;
            p->SetText(QString::fromUtf8(t), CBild::TEXT_BESCHREIBUNG);
            liste.Add(p);
        }
        QStringList entfernt;
        for (CBild* p : liste.RemoveWhere(fall.raus)) {
            entfernt.append(p->GetText(CBild::TEXT_BESCHREIBUNG));
            delete p;
        }
        EXPECT_EQ(beschreibungen(liste), fall.bleibt);
        EXPECT_EQ(entfernt, fall.entfernt);
    }
}

// Scope 2: the records of several databases wait in the gathered list and follow in the
// order of the chosen databases; one object destroyed without ShowResult frees them.
TEST_F(TextSucheTest, RecordsOfSeveralDatabasesAreGatheredAndOwned)
{
    const QString strEins = anlegenUndAuswaehlen(u"eins"_qs, u"Eins"_qs, 3);
    anlegen(u"zwei"_qs, u"Zwei"_qs, 2);
    const QString strZwei = registrieren(u"zwei"_qs, u"Zwei"_qs);
    ASSERT_TRUE(m_kuvo.OpenDatenbank(strEins));

    CBildArray liste;
    liste.Add(new CBild); // freed by InitResultArray
    {
        TextSuche suche(liste);
        suche.m_nSearchScope = SEARCH_MEHRERE_DB;
        suche.m_csaDatenbanken = QStringList { strZwei, strEins };
        suche.Kriterien().m_beschreibung = "bild 0;bild 1";
        suche.PrepareSearch();
        EXPECT_TRUE(liste.IsEmpty());
        ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
        EXPECT_TRUE(liste.IsEmpty());
        suche.ShowResult();
        QStringList gefunden;
        for (const CBild* p : liste)
            gefunden.append(p->GetText(CBild::TEXT_BESCHREIBUNG) + u'@' + p->GetText(CBild::TEXT_DBKEY));
        EXPECT_EQ(gefunden,
            QStringList({ u"Bild 0@"_qs + strZwei, u"Bild 1@"_qs + strZwei, u"Bild 0@"_qs + strEins,
                u"Bild 1@"_qs + strEins }));
    }
    EXPECT_EQ(liste.GetSize(), 4);

    // Without ShowResult the gathered records go with the object (the sanitizer build sees
    // a leak otherwise), and the shown list is not touched.
    {
        TextSuche suche(liste);
        suche.m_nSearchScope = SEARCH_MEHRERE_DB;
        suche.m_csaDatenbanken = QStringList { strZwei };
        suche.PrepareSearch();
        ASSERT_TRUE(m_kuvo.Search(suche, m_warten));
        suche.AddRecordIfMatch(new CBild);
    }
    EXPECT_TRUE(liste.IsEmpty());
}

TEST_F(TextSucheTest, ResultListIsPreparedOnce)
{
    struct Fall
    {
        int scope;
        qsizetype bleibt;
    };
    for (const Fall& fall :
        { Fall { SEARCH_AKTUELLE_DB, 0 }, Fall { SEARCH_MEHRERE_DB, 0 }, Fall { SEARCH_ANGEZEIGTE, 2 },
            Fall { SEARCH_MARKIERTE, 2 }, Fall { SEARCH_VERZEICHNISSE, 0 } }) {
        SCOPED_TRACE(fall.scope);
        CBildArray liste;
        liste.Add(new CBild);
        liste.Add(new CBild);
        TextSuche suche(liste);
        suche.m_nSearchScope = fall.scope;
        suche.InitResultArray();
        EXPECT_EQ(liste.GetSize(), fall.bleibt);
        liste.Add(new CBild);
        suche.PrepareSearch(); // the second time leaves the list alone
        EXPECT_EQ(liste.GetSize(), fall.bleibt + 1);
    }
}

// The databases a search over several looks in: registered ones in registry order, then the
// temporarily linked ones, each only when it carries the mark.
TEST_F(TextSucheTest, MarkedDatabases)
{
    anlegen(u"a"_qs, u"A"_qs);
    anlegen(u"b"_qs, u"B"_qs);
    anlegen(u"c"_qs, u"C"_qs);
    const QString strA = registrieren(u"a"_qs, u"A"_qs);
    const QString strB = registrieren(u"b"_qs, u"B"_qs);
    const QString strC = registrieren(u"c"_qs, u"C"_qs);
    EXPECT_FALSE(DatenbankMarken::IsDatenbankMarkiert());
    EXPECT_EQ(DatenbankMarken::GetMarkierteDatenbanken(), QStringList());

    auto temp = std::make_unique<DB_EINTRAG>();
    temp->m_strKey = u"TEMP_1"_qs;
    temp->m_strDB = u"Temp"_qs;
    temp->m_strPath = ordner(u"t"_qs);
    temp->m_bMark = true;
    ASSERT_TRUE(CKuvoIni::AddTempDB_Eintrag(std::move(temp)));
    EXPECT_TRUE(DatenbankMarken::IsDatenbankMarkiert());
    EXPECT_EQ(DatenbankMarken::GetMarkierteDatenbanken(), QStringList({ u"TEMP_1"_qs }));

    ASSERT_TRUE(CKuvoIni::SetMark(strC, true));
    ASSERT_TRUE(CKuvoIni::SetMark(strA, true));
    EXPECT_EQ(DatenbankMarken::GetMarkierteDatenbanken(), QStringList({ strA, strC, u"TEMP_1"_qs }));
    ASSERT_TRUE(CKuvoIni::SetMark(strA, false));
    ASSERT_TRUE(CKuvoIni::SetMark(u"TEMP_1"_qs, false));
    EXPECT_EQ(DatenbankMarken::GetMarkierteDatenbanken(), QStringList({ strC }));
    Q_UNUSED(strB);
}
