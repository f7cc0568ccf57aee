/*
 * Checks JetTabellen from opening a Jet database to the picture records, thumbnails and messages
 * it hands out. The tests on made-up data build a small database of three pictures, change a
 * table, column or value where the case needs it, and hand it over to Open. ReadNext then walks
 * the pictures in table order, while ReadBild and ReadThumbnail look them up by key. The rules for
 * codes, dates and thesaurus numbers are also called directly, without a database. The last tests
 * work on copies of a real Jet file, for file errors and for the row source that MdbQuelle builds.
 */
#include "core/db/JetTabellen.h"

#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/core/db/JetSpalten.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QVariant>
#include <gtest/gtest.h>

namespace {

using namespace jettest;

// One row of `Text`, its values in the order of textSpalten(); a column moved there must move here
// too, as nothing but the position ties a value to its column.
QVariantList textZeile(qint64 id, const QString& beschreibung, int n = 16)
{
    // 36526.5 counts days from 30 December 1899: day 36526 is 1 January 2000 and the half is noon.
    // The 17th value belongs to the column of a later program.
    QVariantList z
        = { id, beschreibung, "Herkunft " + beschreibung, "Such1", "Such2", "Bemerkung", QVariant(), 36526.5,
              QVariant(), 1024, 768, "jpg", "K=1;", QVariant(), "Memo " + beschreibung, 3, "neu" };
    // Cut to the same `n` as the columns, so that a shorter table has rows of matching length.
    return z.mid(0, n);
}

// A database of three pictures; picture 2 has additional data, picture 3 no thumbnail.
std::unique_ptr<FakeDatei> beispiel(int textSpaltenAnzahl = 16)
{
    auto f = std::make_unique<FakeDatei>();
    // The count goes to the columns and to all three rows; different counts would leave values
    // without a column or columns without a value.
    f->tabellen["Text"] = { textSpalten(textSpaltenAnzahl),
        { textZeile(1, "eins", textSpaltenAnzahl), textZeile(2, "zwei", textSpaltenAnzahl),
            textZeile(3, "drei", textSpaltenAnzahl) } };
    // Picture 2 has a row with a Null blob, picture 3 has no row at all: ReadThumbnail must tell
    // these two apart. The length 6 is the two marker bytes plus "jpeg".
    f->tabellen["Thumbnail"]
        = { thumbnailSpalten(), { { 1, QByteArray("\xFF\xD8jpeg", 6) }, { 2, QVariant() } } };
    // Empty but present, because Open refuses a file without this table.
    f->tabellen["Bitmap"] = { bitmapSpalten(), {} };
    // The values hit the conversion rules: date 0 is no date, 255 gives 0, 300 keeps its low byte
    // 44, Null gives 0, and "5,0,7" loses its zero.
    f->tabellen["TextZusatz"] = { zusatzSpalten(),
        { { 2, "Sig", "B-42", "anna", "Erfasst", 0.0, 3, 255, 300, QVariant(), 0, 12, "5,0,7" } } };
    return f;
}

// The walk follows the rows of `Text` and joins `TextZusatz` by key, so pictures 1 and 3 still
// come out, with m_bHatZusatz false and the additional fields empty.
TEST(JetTabellen, ReadsEveryPictureWithItsAdditionalDataInTableOrder)
{
    JetTabellen db;
    ASSERT_TRUE(db.Open(beispiel(), "/daten/Korvinax.mdb"));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(db.HatTextZusatz());
    EXPECT_EQ(db.GetTextSpalten(), 16);
    EXPECT_EQ(db.GetAnzahl(), 3);

    QList<JetBildZeile> zeilen;
    JetBildZeile z;
    db.MoveFirst();
    while (db.ReadNext(z))
        zeilen.append(z);
    ASSERT_EQ(zeilen.size(), 3);

    const JetBildZeile& a = zeilen[0];
    EXPECT_EQ(a.m_nKey, 1);
    EXPECT_EQ(a.m_strBeschreibung, "eins");
    EXPECT_EQ(a.m_strHerkunft, "Herkunft eins");
    EXPECT_EQ(a.m_strSuch1, "Such1");
    EXPECT_EQ(a.m_strSuch2, "Such2");
    EXPECT_EQ(a.m_strBemerkung, "Bemerkung");
    EXPECT_TRUE(a.m_strDateiname.isEmpty());
    EXPECT_EQ(a.m_Datum, COleDateTime(2000, 1, 1, 12, 0, 0));
    EXPECT_EQ(a.m_nBildbreite, 1024); // the column is "Bildbreite", the program asks for "BildBreite"
    EXPECT_EQ(a.m_nBildhoehe, 768);
    EXPECT_EQ(a.m_strExtention, "jpg");
    EXPECT_EQ(a.GetOption(), "K=1;");
    EXPECT_EQ(a.m_strMemo1, "Memo eins");
    EXPECT_EQ(a.m_nSort, 3);
    EXPECT_FALSE(a.m_bHatZusatz);
    EXPECT_TRUE(a.m_Zusatz.m_strSignatur.isEmpty());
    EXPECT_TRUE(a.m_Zusatz.m_Thesaurus.isEmpty());

    const JetBildZeile& b = zeilen[1];
    EXPECT_EQ(b.m_nKey, 2);
    ASSERT_TRUE(b.m_bHatZusatz);
    const JetZusatzZeile& zu = b.m_Zusatz;
    EXPECT_EQ(zu.m_strSignatur, "Sig");
    EXPECT_EQ(zu.m_strBestellnummer, "B-42");
    EXPECT_EQ(zu.m_strBenutzername, "anna");
    EXPECT_EQ(zu.m_strErfBemerkung, "Erfasst");
    EXPECT_TRUE(zu.m_ErfDatum.isNull()); // a stored 0 is no date
    EXPECT_EQ(zu.m_nMedium, 3);
    EXPECT_EQ(zu.m_nBildtyp, 0); // 255 means "none"
    EXPECT_EQ(zu.m_nAufnahme, 44); // the low byte of 300
    EXPECT_EQ(zu.m_nBewertung, 0); // Null
    EXPECT_EQ(zu.m_nFotograf, 0);
    EXPECT_EQ(zu.m_nRechte, 12);
    EXPECT_EQ(zu.m_Thesaurus, QList<quint16>({ 5, 7 }));

    EXPECT_EQ(zeilen[2].m_nKey, 3);
    EXPECT_FALSE(zeilen[2].m_bHatZusatz);
    EXPECT_FALSE(db.IsBeschaedigt());
    EXPECT_TRUE(db.GetFehlerText().isEmpty());
}

TEST(JetTabellen, AppliesTheValueRulesOfTheTextTable)
{
    // `spalte` is the position in textSpalten(), counted from 0: 7 is "Datum", 15 is "Sort".
    // `wert` replaces the value there before the database is opened.
    struct Fall
    {
        const char* name;
        int spalte;
        QVariant wert;
        std::function<void(const JetBildZeile&)> pruefe;
    };
    const QString lang255(255, u'a');
    const Fall faelle[] = {
        { "Datum Null", 7, QVariant(), [](const JetBildZeile& z) { EXPECT_TRUE(z.m_Datum.isNull()); } },
        { "Datum 0", 7, 0.0, [](const JetBildZeile& z) { EXPECT_TRUE(z.m_Datum.isNull()); } },
        { "Datum before 1900", 7, -1.25,
            [](const JetBildZeile& z) {
                EXPECT_TRUE(z.m_Datum.isValid());
                // The whole part of a negative date counts back but its fraction still counts
                // forward: -1 is 29 December 1899 and .25 is 6 o'clock on that day, not 18 o'clock
                // on the day before.
                EXPECT_EQ(z.m_Datum, COleDateTime(1899, 12, 29, 6, 0, 0));
            } },
        { "Sort Null", 15, QVariant(), [](const JetBildZeile& z) { EXPECT_EQ(z.m_nSort, 0); } },
        { "Sort negative", 15, -5, [](const JetBildZeile& z) { EXPECT_EQ(z.m_nSort, -5); } },
        { "sizes Null", 9, QVariant(), [](const JetBildZeile& z) { EXPECT_EQ(z.m_nBildbreite, 0); } },
        { "extension cut to 4", 11, "tiffx",
            [](const JetBildZeile& z) { EXPECT_EQ(z.m_strExtention, "tiff"); } },
        { "extension of 4", 11, "jpeg", [](const JetBildZeile& z) { EXPECT_EQ(z.m_strExtention, "jpeg"); } },
        { "Dateiname kept", 6, "D:\\Fotos\\a.jpg",
            [](const JetBildZeile& z) { EXPECT_EQ(z.m_strDateiname, "D:\\Fotos\\a.jpg"); } },
        { "option of 300 characters", 12, lang255,
            [&lang255](const JetBildZeile& z) { EXPECT_EQ(z.GetOption(), lang255 + QString(45, u'b')); } },
    };
    // A new database for each case, since Open takes ownership of the one it is given.
    for (const Fall& f : faelle) {
        auto datei = beispiel();
        QVariantList zeile = textZeile(9, "x");
        zeile[f.spalte] = f.wert;
        // An option longer than one text column goes on in "Option2": 255 characters and these 45
        // must come back from GetOption as one text of 300.
        if (f.spalte == 12)
            zeile[13] = QString(45, u'b');
        // Replaces all three pictures, so the first ReadNext below reaches the changed row.
        datei->tabellen["Text"].zeilen = { zeile };
        JetTabellen db;
        ASSERT_TRUE(db.Open(std::move(datei), "x.mdb")) << f.name;
        JetBildZeile z;
        ASSERT_TRUE(db.ReadNext(z)) << f.name;
        // Names the case in failures raised inside `pruefe`, which has no access to the name.
        SCOPED_TRACE(f.name);
        f.pruefe(z);
    }
}

// Columns missing at the end of `Text` are no error; their fields read as empty or 0.
TEST(JetTabellen, ToleratesTextTablesOfTwelveToSixteenColumns)
{
    // 12 columns end with "Extention"; 13 add "Option1", 15 "Memo1" and 16 "Sort". With 17 the
    // extra column is ignored and the count stays at 16.
    for (int n = 12; n <= 17; ++n) {
        JetTabellen db;
        ASSERT_TRUE(db.Open(beispiel(n), "x.mdb")) << n;
        EXPECT_EQ(db.GetTextSpalten(), qMin(n, 16)) << n;
        JetBildZeile z;
        ASSERT_TRUE(db.ReadNext(z)) << n;
        EXPECT_EQ(z.m_strBeschreibung, "eins");
        EXPECT_EQ(z.m_strExtention, "jpg");
        EXPECT_EQ(z.GetOption(), n >= 13 ? "K=1;" : "") << n;
        EXPECT_EQ(z.m_strMemo1, n >= 15 ? "Memo eins" : "") << n;
        EXPECT_EQ(z.m_nSort, n >= 16 ? 3 : 0) << n;
    }
}

TEST(JetTabellen, ReadsThesaurusNumbersByTheStoredRule)
{
    // The limit of ten counts entries before zeros are dropped, so "0,1,...,10" gives nine numbers
    // and loses the 10. 70000 - 65536 leaves 4464. Entries that are no number drop out like zeros.
    const std::pair<const char*, QList<quint16>> faelle[] = {
        { "", {} }, { "5", { 5 } }, { "5,0,7", { 5, 7 } },
        { "1,2,3,4,5,6,7,8,9,10,11,12", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },
        { "0,1,2,3,4,5,6,7,8,9,10", { 1, 2, 3, 4, 5, 6, 7, 8, 9 } }, // the first 10, then zeros out
        { "65536,3", { 3 } }, // low 16 bits 0
        { "70000", { 4464 } }, // stored numbers are 16 bits
        { " 12 , 13,", { 12, 13 } }, { "a,5,x9", { 5 } },
        { "99999999999999", { 65535 } }, // saturated to 32 bits first
    };
    for (const auto& [text, erwartet] : faelle)
        EXPECT_EQ(JetTabellen::ThesaurusAusText(QString::fromLatin1(text)), erwartet) << text;
}

// Only the low byte of a code counts, and 255 there means none: 511 is 256 + 255 and -1 has all
// bits set, so both give 0, while 256 + 7 gives 7.
TEST(JetTabellen, CodesAndDatesFollowTheStoredRules)
{
    EXPECT_EQ(JetTabellen::CodeAusWert(0), 0);
    EXPECT_EQ(JetTabellen::CodeAusWert(254), 254);
    EXPECT_EQ(JetTabellen::CodeAusWert(255), 0);
    EXPECT_EQ(JetTabellen::CodeAusWert(511), 0);
    EXPECT_EQ(JetTabellen::CodeAusWert(256 + 7), 7);
    EXPECT_EQ(JetTabellen::CodeAusWert(-1), 0);

    EXPECT_TRUE(JetTabellen::DatumAusWert(COleDateTime::Null()).isNull());
    EXPECT_TRUE(JetTabellen::DatumAusWert(COleDateTime(0.0)).isNull());
    EXPECT_EQ(JetTabellen::DatumAusWert(COleDateTime(1.5)).m_dt, 1.5);
    // Its value is 0 as well, but the invalid status must survive instead of turning into Null
    // like a plain 0.
    const COleDateTime ungueltig(0.0, COleDateTime::invalid);
    EXPECT_EQ(JetTabellen::DatumAusWert(ungueltig).GetStatus(), COleDateTime::invalid);
}

// The lookups by key run between two ReadNext calls on purpose: the walk stood on picture 1 and
// must go on with 2, although pictures 3 and 2 were looked up meanwhile.
TEST(JetTabellen, FindsPicturesAndThumbnailsByKeyWithoutDisturbingTheWalk)
{
    JetTabellen db;
    ASSERT_TRUE(db.Open(beispiel(), "x.mdb"));
    JetBildZeile z;
    ASSERT_TRUE(db.ReadNext(z));
    EXPECT_EQ(z.m_nKey, 1);

    JetBildZeile gesucht;
    ASSERT_TRUE(db.ReadBild(3, gesucht));
    EXPECT_EQ(gesucht.m_strBeschreibung, "drei");
    // Going back from 3 to 2 shows that a lookup does not depend on where the one before it ended.
    ASSERT_TRUE(db.ReadBild(2, gesucht));
    EXPECT_TRUE(gesucht.m_bHatZusatz);
    EXPECT_FALSE(db.ReadBild(4, gesucht));
    EXPECT_FALSE(db.ReadBild(0, gesucht));

    const auto jpeg = db.ReadThumbnail(1);
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(*jpeg, QByteArray("\xFF\xD8jpeg", 6));
    const auto leer = db.ReadThumbnail(2); // a row whose blob is Null
    ASSERT_TRUE(leer.has_value());
    EXPECT_TRUE(leer->isEmpty());
    EXPECT_FALSE(db.ReadThumbnail(3).has_value());
    // Key 0 belongs to no row and must be reported as not found, here as in ReadBild.
    EXPECT_FALSE(db.ReadThumbnail(0).has_value());
    EXPECT_TRUE(db.ExistsThumbnail(1));
    EXPECT_TRUE(db.ExistsThumbnail(2));
    EXPECT_FALSE(db.ExistsThumbnail(3));

    ASSERT_TRUE(db.ReadNext(z));
    EXPECT_EQ(z.m_nKey, 2);
    ASSERT_TRUE(db.ReadNext(z));
    EXPECT_EQ(z.m_nKey, 3);
    EXPECT_FALSE(db.ReadNext(z));

    // The walk has run off the end; MoveFirst must make it usable again without a new Open.
    db.MoveFirst();
    ASSERT_TRUE(db.ReadNext(z));
    EXPECT_EQ(z.m_nKey, 1);
}

TEST(JetTabellen, ADatabaseWithoutAdditionalDataOpens)
{
    auto datei = beispiel();
    // `TextZusatz` is the one table of the four that may be absent. Picture 2, which otherwise has
    // additional data, then reads like a picture without it.
    datei->tabellen.remove("TextZusatz");
    JetTabellen db;
    ASSERT_TRUE(db.Open(std::move(datei), "x.mdb"));
    EXPECT_FALSE(db.HatTextZusatz());
    JetBildZeile z;
    ASSERT_TRUE(db.ReadBild(2, z));
    EXPECT_FALSE(z.m_bHatZusatz);
}

TEST(JetTabellen, RefusesFilesWithoutTheProgramsTablesOrColumnsWithAMessage)
{
    const QString pfad = QStringLiteral("/daten/Korvinax.mdb");
    // `aendere` spoils an otherwise complete database in one place, so the expected error and
    // message can come from that change alone.
    struct Fall
    {
        const char* name;
        std::function<void(FakeDatei&)> aendere;
        JetTabellen::Fehler fehler;
        QString meldung;
    };
    const auto ohneSpalte = [](const char* tabelle, const char* spalte) {
        // Captures by copy, because the returned function runs after this call has ended; the
        // copied pointers refer to string literals, which stay valid.
        return [=](FakeDatei& f) {
            auto& t = f.tabellen[tabelle];
            // The column must exist under exactly this name: the index found is used unchecked.
            const int i = int(std::find_if(t.spalten.begin(), t.spalten.end(), [&](const FakeSpalte& s) {
                return s.name == QLatin1String(spalte);
            }) - t.spalten.begin());
            // Renamed instead of removed, so the other columns keep their positions and the rows
            // still fit them.
            t.spalten[i].name = "Anders";
        };
    };
    // Changes only the declared kind, not the stored values, so the refusal has to come from the
    // column's definition.
    const auto alsArt = [](const char* tabelle, int spalte, JetSpaltenArt art) {
        return [=](FakeDatei& f) { f.tabellen[tabelle].spalten[spalte].art = art; };
    };
    // The order of the message arguments differs: a missing column gives table then column, a
    // wrong kind gives column then table. A table listed in `unlesbar` still exists, so it counts
    // as damage and not as a missing table, even for the optional `TextZusatz`.
    const Fall faelle[] = {
        { "no Text", [](FakeDatei& f) { f.tabellen.remove("Text"); }, JetTabellen::Fehler::TabelleFehlt,
            StringTable::format(Res::IDS_JET_TABELLE_FEHLT, { pfad, "Text" }) },
        { "no Thumbnail", [](FakeDatei& f) { f.tabellen.remove("Thumbnail"); },
            JetTabellen::Fehler::TabelleFehlt,
            StringTable::format(Res::IDS_JET_TABELLE_FEHLT, { pfad, "Thumbnail" }) },
        { "no Bitmap", [](FakeDatei& f) { f.tabellen.remove("Bitmap"); }, JetTabellen::Fehler::TabelleFehlt,
            StringTable::format(Res::IDS_JET_TABELLE_FEHLT, { pfad, "Bitmap" }) },
        { "Text unreadable", [](FakeDatei& f) { f.unlesbar << "Text"; }, JetTabellen::Fehler::Beschaedigt,
            StringTable::format(Res::IDS_JET_BESCHAEDIGT, { pfad }) },
        { "TextZusatz unreadable", [](FakeDatei& f) { f.unlesbar << "TextZusatz"; },
            JetTabellen::Fehler::Beschaedigt, StringTable::format(Res::IDS_JET_BESCHAEDIGT, { pfad }) },
        { "no Text.Datum", ohneSpalte("Text", "Datum"), JetTabellen::Fehler::SpalteFehlt,
            StringTable::format(Res::IDS_JET_SPALTE_FEHLT, { pfad, "Text", "Datum" }) },
        { "no Text.ID", ohneSpalte("Text", "ID"), JetTabellen::Fehler::SpalteFehlt,
            StringTable::format(Res::IDS_JET_SPALTE_FEHLT, { pfad, "Text", "ID" }) },
        { "no TextZusatz.Thesaurus", ohneSpalte("TextZusatz", "Thesaurus"), JetTabellen::Fehler::SpalteFehlt,
            StringTable::format(Res::IDS_JET_SPALTE_FEHLT, { pfad, "TextZusatz", "Thesaurus" }) },
        { "no Thumbnail.Thumbnail", ohneSpalte("Thumbnail", "Thumbnail"), JetTabellen::Fehler::SpalteFehlt,
            StringTable::format(Res::IDS_JET_SPALTE_FEHLT, { pfad, "Thumbnail", "Thumbnail" }) },
        { "Datum as text", alsArt("Text", 7, T), JetTabellen::Fehler::SpaltenTyp,
            StringTable::format(Res::IDS_JET_SPALTENTYP, { pfad, "Datum", "Text" }) },
        { "Sort as text", alsArt("Text", 15, T), JetTabellen::Fehler::SpaltenTyp,
            StringTable::format(Res::IDS_JET_SPALTENTYP, { pfad, "Sort", "Text" }) },
        { "Thumbnail as text", alsArt("Thumbnail", 1, T), JetTabellen::Fehler::SpaltenTyp,
            StringTable::format(Res::IDS_JET_SPALTENTYP, { pfad, "Thumbnail", "Thumbnail" }) },
        { "Medium as date", alsArt("TextZusatz", 6, D), JetTabellen::Fehler::SpaltenTyp,
            StringTable::format(Res::IDS_JET_SPALTENTYP, { pfad, "Medium", "TextZusatz" }) },
    };
    for (const Fall& f : faelle) {
        auto datei = beispiel();
        f.aendere(*datei);
        JetTabellen db;
        EXPECT_FALSE(db.Open(std::move(datei), pfad)) << f.name;
        EXPECT_FALSE(db.IsOpen()) << f.name;
        EXPECT_EQ(db.GetFehler(), f.fehler) << f.name;
        EXPECT_EQ(db.GetFehlerText(), f.meldung) << f.name;
        EXPECT_FALSE(f.meldung.isEmpty()) << f.name;
        // After a refused Open the reading methods must still be callable and answer with nothing
        // found.
        JetBildZeile z;
        EXPECT_FALSE(db.ReadNext(z));
        EXPECT_FALSE(db.ReadThumbnail(1).has_value());
        EXPECT_EQ(db.GetAnzahl(), 0);
    }
}

// Damage in a table that can still be opened is no refusal: Open succeeds and GetFehler stays
// Keiner, so a caller learns of it only through IsBeschaedigt and the text.
TEST(JetTabellen, ReportsDamageFoundWhileReading)
{
    auto datei = beispiel();
    datei->tabellen["Thumbnail"].beschaedigt = true;
    JetTabellen db;
    ASSERT_TRUE(db.Open(std::move(datei), "/daten/Korvinax.mdb"));
    EXPECT_TRUE(db.IsBeschaedigt());
    EXPECT_EQ(db.GetFehler(), JetTabellen::Fehler::Keiner);
    EXPECT_EQ(db.GetFehlerText(), StringTable::format(Res::IDS_JET_TEILWEISE, { "/daten/Korvinax.mdb" }));
}

TEST(JetTabellen, TellsTheDaoVersionOfTheFile)
{
    // The character and the number are the same value in two forms: '#' is code 35 for Jet 3, '$'
    // is code 36 for Jet 4.
    for (const auto& [jet, zeichen, nummer] : { std::tuple { 3, '#', 35 }, { 4, '$', 36 } }) {
        auto datei = beispiel();
        datei->version = jet;
        JetTabellen db;
        ASSERT_TRUE(db.Open(std::move(datei), "x.mdb"));
        EXPECT_EQ(db.GetJetVersion(), jet);
        EXPECT_EQ(db.GetDaoVersion(), zeichen);
        EXPECT_EQ(db.GetDaoVersionNummer(), nummer);
    }
    // Never opened, so there is no file version to derive a value from and both answers are 0.
    JetTabellen zu;
    EXPECT_EQ(zu.GetDaoVersion(), 0);
    EXPECT_EQ(zu.GetDaoVersionNummer(), 0);
}

TEST(JetTabellen, WriteRefusalHasAMessage)
{
    const QString text = StringTable::format(Res::IDS_JET_NUR_LESEN, { "/daten/Korvinax.mdb" });
    EXPECT_TRUE(text.contains("\"/daten/Korvinax.mdb\""));
    EXPECT_TRUE(text.contains(QStringLiteral("nur gelesen")));
}

// ---- the real row source ----------------------------------------------------------------

QString fixture(const QString& name)
{
    return testpaths::fixturesDir() + QStringLiteral("/jet/") + name;
}

// Tests on the real sample file. GoogleTest builds a new fixture object for each test, so each has
// its own temporary tree and no copy is left over from another.
class JetTabellenDatei : public ::testing::Test
{
protected:
    void SetUp() override { KORVINAX_REQUIRE_SAMPLE(fixture(QStringLiteral("nwind.mdb"))); }
    QString copy(const QString& name)
    {
        const QString ziel = m_tmp.file(name);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // cannot stand in a function that returns one.
        EXPECT_TRUE(QFile::copy(fixture(name), ziel));
        return ziel;
    }
    TempTree m_tmp;
};

// A readable Jet file is not enough: this one lacks the program's tables, and the message names
// "Text" as the missing one.
TEST_F(JetTabellenDatei, AJetFileOfAnotherProgramIsRefusedByTable)
{
    const QString pfad = copy(QStringLiteral("nwind.mdb"));
    JetTabellen db;
    EXPECT_FALSE(db.Open(pfad));
    EXPECT_EQ(db.GetFehler(), JetTabellen::Fehler::TabelleFehlt);
    EXPECT_EQ(db.GetFehlerText(), StringTable::format(Res::IDS_JET_TABELLE_FEHLT, { pfad, "Text" }));
}

TEST_F(JetTabellenDatei, FileFailuresGiveTheirMessages)
{
    // One object goes through three failed opens, so each failure must replace the error and text
    // of the one before.
    JetTabellen db;
    const QString fehlt = m_tmp.file(QStringLiteral("Korvinax.mdb"));
    EXPECT_FALSE(db.Open(fehlt));
    EXPECT_EQ(db.GetFehler(), JetTabellen::Fehler::DateiFehlt);
    EXPECT_EQ(db.GetFehlerText(), StringTable::format(177, { fehlt }));

    // Long enough to be read, but with nothing of a Jet file in it: this has to be told apart from
    // a damaged database.
    const QString text = m_tmp.write(QStringLiteral("text.mdb"), QByteArray(8192, 'x'));
    EXPECT_FALSE(db.Open(text));
    EXPECT_EQ(db.GetFehlerText(), StringTable::format(Res::IDS_JET_KEINE_JET_DATEI, { text }));

    // The first 100000 bytes keep the real beginning, so the file is still recognised as Jet and
    // the missing rest is reported as damage.
    const QString kurz
        = m_tmp.write(QStringLiteral("kurz.mdb"), TempTree::read(fixture("nwind.mdb")).left(100000));
    EXPECT_FALSE(db.Open(kurz));
    EXPECT_EQ(db.GetFehler(), JetTabellen::Fehler::Beschaedigt);
    EXPECT_EQ(db.GetFehlerText(), StringTable::format(Res::IDS_JET_BESCHAEDIGT, { kurz }));
    EXPECT_FALSE(db.GetFehlerDetail().isEmpty());
}

// The real source behind the mapping's interface: column kinds, lookup by name and
// key, values.
TEST_F(JetTabellenDatei, TheMdbSourceOffersColumnsByNameAndRowsByKey)
{
    // Starts with an error value, so that finding Keiner below proves that MdbQuelle sets it on
    // success too.
    JetTabellen::Fehler fehler = JetTabellen::Fehler::Beschaedigt;
    QString detail;
    auto quelle = JetTabellen::MdbQuelle(copy(QStringLiteral("nwind.mdb")), &fehler, &detail);
    ASSERT_TRUE(quelle) << qPrintable(detail);
    EXPECT_EQ(fehler, JetTabellen::Fehler::Keiner);
    EXPECT_EQ(quelle->JetVersion(), 3);
    // Names of tables and columns are found whatever their case: "employees" here, "EMPLOYEES" and
    // "employeeid" below.
    EXPECT_TRUE(quelle->HatTabelle(QStringLiteral("employees")));
    EXPECT_FALSE(quelle->HatTabelle(QStringLiteral("TextZusatz")));
    EXPECT_FALSE(quelle->Tabelle(QStringLiteral("TextZusatz")));

    auto t = quelle->Tabelle(QStringLiteral("EMPLOYEES"));
    ASSERT_TRUE(t);
    const int id = t->Spalte(QStringLiteral("employeeid"));
    ASSERT_GE(id, 0);
    EXPECT_EQ(t->Art(id), JetSpaltenArt::Ganzzahl);
    EXPECT_EQ(t->Art(t->Spalte(QStringLiteral("BirthDate"))), JetSpaltenArt::Datum);
    EXPECT_EQ(t->Art(t->Spalte(QStringLiteral("LastName"))), JetSpaltenArt::Text);
    EXPECT_EQ(t->Art(t->Spalte(QStringLiteral("Notes"))), JetSpaltenArt::Memo);
    EXPECT_EQ(t->Art(t->Spalte(QStringLiteral("Photo"))), JetSpaltenArt::Binaer);
    // An unknown column gives -1, so an index has to be checked before it is used to read a value.
    EXPECT_EQ(t->Spalte(QStringLiteral("Fehlt")), -1);
    EXPECT_EQ(t->SpaltenAnzahl(), 17);
    EXPECT_EQ(t->ZeilenAnzahl(), 9);

    // A newly opened table stands before its first row; Naechste has to be called before values
    // can be read.
    ASSERT_TRUE(t->Naechste());
    EXPECT_EQ(t->Ganzzahl(id), 1);
    // Suche makes the found row the current one, so the values below are those of employee 8.
    ASSERT_TRUE(t->Suche(id, 8));
    EXPECT_EQ(t->Text(t->Spalte(QStringLiteral("LastName"))), QStringLiteral("Callahan"));
    EXPECT_EQ(t->Datum(t->Spalte(QStringLiteral("BirthDate"))), COleDateTime(1958, 1, 9, 0, 0, 0));
    EXPECT_GT(t->Blob(t->Spalte(QStringLiteral("Photo"))).size(), 4096);
    EXPECT_FALSE(t->IstNull(t->Spalte(QStringLiteral("ReportsTo"))));
    // The walk goes on after employee 1, where Naechste left it, and not after the row found by
    // Suche; JetTabellen's lookups between two ReadNext calls need the same behaviour.
    ASSERT_TRUE(t->Naechste());
    EXPECT_EQ(t->Ganzzahl(id), 2);
    EXPECT_TRUE(t->IstNull(t->Spalte(QStringLiteral("ReportsTo"))));
    EXPECT_FALSE(t->Beschaedigt());
}

} // namespace
