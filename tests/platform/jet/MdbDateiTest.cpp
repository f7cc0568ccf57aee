/*
 * Checks a read-only reader for Jet databases that is built on libmdb, against two sample files.
 * An MdbDatei checks the header, opens the file and hands out tables; a table walks its rows with
 * next, jumps with findKey and answers column reads for the row it stands on. The tests for sound
 * files compare names, counts and values with what the samples hold. The damage tests change or
 * cut the bytes in memory, write them to a temporary tree and look at the error code, the table's
 * damage mark or a digest of everything read.
 */
#include "platform/jet/MdbDatei.h"

#include "tests/support/Fixtures.h"
#include "tests/support/JetRowCount.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>
#include <QtGui/QImage>
#include <array>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString fixtureDir()
{
    return testpaths::fixturesDir() + QStringLiteral("/jet");
}

// The sample files are read-only and shared; every test works on its own copy, so
// nothing this layer does can touch the originals.
class MdbDateiTest : public ::testing::Test
{
protected:
    // Asks for nwind.mdb alone; the tests that use the second sample take its presence from this
    // one.
    void SetUp() override { KORVINAX_REQUIRE_SAMPLE(fixtureDir() + QStringLiteral("/nwind.mdb")); }

    QString copy(const QString& name)
    {
        const QString ziel = m_tmp.file(name);
        // EXPECT, because gtest's ASSERT needs a function returning void; a failed copy is
        // reported here and shows again when the path is opened. QFile::copy does not overwrite,
        // so one test can copy a given name once.
        EXPECT_TRUE(QFile::copy(fixtureDir() + QLatin1Char('/') + name, ziel));
        return ziel;
    }

    QString writeBytes(const QString& name, const QByteArray& bytes) { return m_tmp.write(name, bytes); }

    static QByteArray fixtureBytes(const QString& name)
    {
        return TempTree::read(fixtureDir() + QLatin1Char('/') + name);
    }

    TempTree m_tmp;
};

// Every row of every user table, every column read in each of its forms, folded into
// a digest: what a damaged file must survive, and what a damaged file must not
// silently change. `heil` turns false when anything was found damaged.
QByteArray walkEverything(MdbDatei& datei, bool* heil = nullptr)
{
    // Names and values go in as they are read, so two digests agree only if the same tables and
    // rows came in the same order.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    bool ok = true;
    for (const QString& name : datei.tableNames()) {
        digest.addData(name.toUtf8());
        auto t = datei.openTable(name);
        if (!t) {
            // A table that cannot be opened counts as damage, but its name is already in the
            // digest and the walk goes on with the others.
            ok = false;
            continue;
        }
        while (t->next()) {
            for (int c = 0; c < t->columnCount(); ++c) {
                // Each column is read in all four forms whatever its type. A form that does not
                // fit gives an empty value, so this also drives conversions an ordinary caller
                // would avoid.
                digest.addData(QByteArray::number(t->integer64(c)));
                digest.addData(QByteArray::number(t->date(c).m_dt));
                digest.addData(t->text(c).toUtf8());
                digest.addData(t->blob(c));
            }
        }
        // Takes the lookup over the same pages too. Whether key 1 is found does not matter; only
        // the damage it may come across does.
        if (t->columnCount() > 0)
            (void)t->findKey(0, 1);
        // Asked last, because damage may come to light only while rows are read. Once ok is false
        // it stays false for the tables that follow.
        ok = ok && !t->isDamaged();
    }
    if (heil)
        *heil = ok;
    return digest.result();
}

TEST_F(MdbDateiTest, OpensJet3AndListsItsUserTablesWithTheirNamesDecoded)
{
    MdbDatei datei;
    ASSERT_TRUE(datei.open(copy(QStringLiteral("nwind.mdb")))) << qPrintable(datei.fehlerDetail());
    EXPECT_EQ(datei.jetVersion(), 3);
    EXPECT_EQ(datei.codePage(), 1252);

    QStringList namen = datei.tableNames();
    // Sorted, so the test does not depend on the order in which the file lists its tables. The
    // space in "Order Details" puts it before "Orders".
    namen.sort();
    EXPECT_EQ(namen,
        QStringList({ "Categories", "Customers", "Employees", "Order Details", "Orders", "Products",
            "Shippers", "Suppliers", QStringLiteral("Ums\u00e4tze") }));

    // Jet matches names without regard to case, umlauts included.
    EXPECT_TRUE(datei.hasTable(QStringLiteral("UMS\u00c4TZE")));
    EXPECT_TRUE(datei.hasTable(QStringLiteral("order details")));
    // Only case is ignored: a plain "a" in place of "ä" is a different name.
    EXPECT_FALSE(datei.hasTable(QStringLiteral("Umsatze")));
    auto t = datei.openTable(QStringLiteral("ums\u00e4tze"));
    ASSERT_TRUE(t);
    // The table reports its stored name and not the spelling it was asked for.
    EXPECT_EQ(t->name(), QStringLiteral("Ums\u00e4tze"));
    EXPECT_EQ(t->columnIndex(QStringLiteral("shipcity")), t->columnIndex(QStringLiteral("ShipCity")));

    // A name that is not a user table gives an empty pointer, and the reason is kept in the file
    // object.
    EXPECT_FALSE(datei.openTable(QStringLiteral("Text")));
    EXPECT_EQ(datei.fehler(), MdbDatei::Fehler::TabelleFehlt);
}

TEST_F(MdbDateiTest, WalksEveryTableToItsStoredRowCount)
{
    MdbDatei datei;
    ASSERT_TRUE(datei.open(copy(QStringLiteral("nwind.mdb"))));
    const QHash<QString, qint64> erwartet = { { "Order Details", 2155 }, { "Orders", 830 },
        { QStringLiteral("Ums\u00e4tze"), 830 }, { "Customers", 91 }, { "Products", 77 }, { "Suppliers", 29 },
        { "Employees", 9 }, { "Categories", 8 }, { "Shippers", 3 } };
    for (const QString& name : datei.tableNames()) {
        auto t = datei.openTable(name);
        ASSERT_TRUE(t) << qPrintable(name);
        qint64 n = 0;
        while (t->next())
            ++n;
        // The default of -1 makes a table missing from the list fail, since no count is negative.
        EXPECT_EQ(n, erwartet.value(name, -1)) << qPrintable(name);
        // The walk found as many rows as the table itself claims to have.
        EXPECT_EQ(t->rowCount(), n);
        EXPECT_FALSE(t->isDamaged()) << qPrintable(name);
        EXPECT_FALSE(t->next()); // stays at the end
        // After the end only rewind makes rows available again; next alone keeps returning false.
        t->rewind();
        EXPECT_TRUE(t->next());
    }
}

TEST_F(MdbDateiTest, ReadsJet3ValuesInTheirTypes)
{
    MdbDatei datei;
    ASSERT_TRUE(datei.open(copy(QStringLiteral("nwind.mdb"))));
    auto t = datei.openTable(QStringLiteral("Employees"));
    ASSERT_TRUE(t);
    // A freshly opened table stands before its first row. Reading then is allowed and gives null.
    EXPECT_FALSE(t->hasRow());
    EXPECT_TRUE(t->isNull(QStringLiteral("LastName"))); // no row yet

    ASSERT_TRUE(t->next());
    EXPECT_EQ(t->columnType(t->columnIndex(QStringLiteral("EmployeeID"))), MdbTabelle::Typ::Long);
    EXPECT_EQ(t->columnType(t->columnIndex(QStringLiteral("Photo"))), MdbTabelle::Typ::Ole);
    EXPECT_EQ(t->columnType(t->columnIndex(QStringLiteral("Notes"))), MdbTabelle::Typ::Memo);
    bool ok = false;
    EXPECT_EQ(t->integer(QStringLiteral("EmployeeID"), &ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(t->integer64(QStringLiteral("employeeid")), 1);
    EXPECT_EQ(t->text(QStringLiteral("LastName")), QStringLiteral("Davolio"));
    EXPECT_EQ(t->text(QStringLiteral("Address")), QStringLiteral("507 - 20th Ave. E.\r\nApt. 2A"));
    // Numbers can be read as text as well, while the picture column further down gives empty text.
    EXPECT_EQ(t->text(QStringLiteral("EmployeeID")), QStringLiteral("1"));
    EXPECT_EQ(t->date(QStringLiteral("BirthDate")), COleDateTime(1948, 12, 8, 0, 0, 0));
    EXPECT_TRUE(t->date(QStringLiteral("BirthDate")).isValid());
    EXPECT_TRUE(
        t->text(QStringLiteral("Notes")).startsWith(QStringLiteral("Education includes a BA in psychology")));
    EXPECT_EQ(t->integer(QStringLiteral("ReportsTo")), 2);

    // A type that does not fit reads as empty and says so.
    EXPECT_EQ(t->integer(QStringLiteral("LastName"), &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(t->date(QStringLiteral("LastName")).isValid());
    // A date has three states here: valid, null and invalid. Text read as a date is neither valid
    // nor null, so a caller can tell a wrong type from an empty field.
    EXPECT_FALSE(t->date(QStringLiteral("LastName")).isNull());
    EXPECT_TRUE(t->text(QStringLiteral("Photo")).isEmpty());
    // An unknown column reads as null instead of failing, so a misspelt name looks like an empty
    // field.
    EXPECT_TRUE(t->isNull(QStringLiteral("NoSuchColumn")));

    // Null: Fuller reports to nobody.
    ASSERT_TRUE(t->next());
    EXPECT_TRUE(t->isNull(QStringLiteral("ReportsTo")));
    EXPECT_EQ(t->integer(QStringLiteral("ReportsTo"), &ok), 0);
    // A null number reads as 0 with ok still true, because ok tells whether the type fits and not
    // whether a value is there. Only isNull separates a stored 0 from nothing.
    EXPECT_TRUE(ok);
    EXPECT_TRUE(t->text(QStringLiteral("ReportsTo")).isEmpty());
    // Neither null fields nor reads in the wrong type count as damage to the file.
    EXPECT_FALSE(t->isDamaged());
}

TEST_F(MdbDateiTest, DecodesJet3CodePageTextWithUmlauts)
{
    MdbDatei datei;
    ASSERT_TRUE(datei.open(copy(QStringLiteral("nwind.mdb"))));
    auto t = datei.openTable(QStringLiteral("Ums\u00e4tze"));
    ASSERT_TRUE(t);
    // Looked up once before the loop; the index stays the same for every row of the table.
    const int stadt = t->columnIndex(QStringLiteral("ShipCity"));
    const int name = t->columnIndex(QStringLiteral("ShipName"));
    int muenchen = 0;
    // A set, because a ship name can come back in many rows and only its presence is checked.
    QSet<QString> namen;
    while (t->next()) {
        if (t->text(stadt) == QStringLiteral("M\u00fcnchen"))
            ++muenchen;
        namen.insert(t->text(name));
    }
    EXPECT_EQ(muenchen, 15);
    EXPECT_TRUE(namen.contains(QStringLiteral("Ottilies K\u00e4seladen")));
    EXPECT_TRUE(namen.contains(QStringLiteral("Com\u00e9rcio Mineiro")));
    EXPECT_TRUE(namen.contains(QStringLiteral("Berglunds snabbk\u00f6p")));
}

// A Jet 3 file of another code page decodes through that code page. The header is
// stored XOR-ed with a fixed key stream, so flipping the bits in which 1252 and 1250
// differ turns the file's code page into 1250: "ã" (0xE3) then reads as "ă".
TEST_F(MdbDateiTest, DecodesJet3TextInTheCodePageOfTheHeader)
{
    QByteArray bytes = fixtureBytes(QStringLiteral("nwind.mdb"));
    // 1252 is 0x4E4 and 1250 is 0x4E2, so they differ only in the low byte, by 0x06, and one byte
    // is enough. If the stored byte is k ^ 0xE4, flipping 0x06 gives k ^ 0xE2, so the key byte k
    // need not be known.
    bytes[0x3C] = char(bytes[0x3C] ^ (1252 ^ 1250));
    MdbDatei datei;
    ASSERT_TRUE(datei.open(writeBytes(QStringLiteral("cp1250.mdb"), bytes)));
    EXPECT_EQ(datei.codePage(), 1250);
    EXPECT_TRUE(datei.hasTable(QStringLiteral("Ums\u00e4tze"))); // "ä" is the same byte in both
    auto t = datei.openTable(QStringLiteral("Orders"));
    ASSERT_TRUE(t);
    int sao = 0;
    while (t->next()) {
        const QString stadt = t->text(QStringLiteral("ShipCity"));
        // No row may still decode through 1252; the sum below then shows that the same rows did
        // come out in 1250.
        EXPECT_NE(stadt, QStringLiteral("S\u00e3o Paulo"));
        sao += stadt == QStringLiteral("S\u0103o Paulo");
    }
    EXPECT_EQ(sao, 31);
    EXPECT_FALSE(t->isDamaged());
}

TEST_F(MdbDateiTest, ReadsBoolMoneyAndIntColumns)
{
    MdbDatei datei;
    ASSERT_TRUE(datei.open(copy(QStringLiteral("nwind.mdb"))));
    auto t = datei.openTable(QStringLiteral("Products"));
    ASSERT_TRUE(t);
    int eingestellt = 0;
    qint64 ersterPreis = -1;
    qint64 lager = 0;
    while (t->next()) {
        // A true Bool reads as 1, so the sum is the number of discontinued products.
        eingestellt += t->integer(QStringLiteral("Discontinued"));
        // -1 means that no price has been taken yet; the rows after the first leave the value
        // alone.
        if (ersterPreis < 0)
            ersterPreis = t->integer64(QStringLiteral("UnitPrice"));
        lager += t->integer(QStringLiteral("UnitsInStock"));
        // Jet keeps a yes/no value in the bit that marks other columns as null, so a false must
        // not be mistaken for a missing value.
        EXPECT_FALSE(t->isNull(QStringLiteral("Discontinued")));
    }
    EXPECT_EQ(eingestellt, 8);
    // A price of 18 comes back as 180000, which keeps money in exact whole numbers.
    EXPECT_EQ(ersterPreis, 18 * 10000); // Money in 1/10,000 units
    EXPECT_EQ(lager, 3119);
}

TEST_F(MdbDateiTest, ReadsLongBinaryPicturesOverTheirPageChains)
{
    MdbDatei datei;
    ASSERT_TRUE(datei.open(copy(QStringLiteral("nwind.mdb"))));
    for (const auto& [tabelle, spalte] :
        { std::pair { "Employees", "Photo" }, { "Categories", "Picture" } }) {
        auto t = datei.openTable(QString::fromLatin1(tabelle));
        ASSERT_TRUE(t);
        int bilder = 0;
        while (t->next()) {
            const QByteArray blob = t->blob(QString::fromLatin1(spalte));
            // Jet 3 pages are 2048 bytes, so more than 4096 bytes need at least three of them.
            ASSERT_GT(blob.size(), 4096) << tabelle; // spans several long-value pages
            // An OLE object wrapping a bitmap: the bitmap decodes only when every page
            // of the chain came in order.
            const qsizetype bm = blob.indexOf("BM");
            // The OLE wrapper's own header comes first, so the bitmap starts at its "BM" signature
            // and not at byte 0. Without the signature there is nothing to decode, and the test
            // stops here.
            ASSERT_GE(bm, 0) << tabelle;
            const QImage bild = QImage::fromData(blob.mid(bm), "BMP");
            EXPECT_FALSE(bild.isNull()) << tabelle << " row " << bilder;
            ++bilder;
        }
        // Guards against a loop that did not run, which would pass the checks inside it unseen.
        EXPECT_GT(bilder, 0);
        EXPECT_FALSE(t->isDamaged()) << tabelle;
    }
}

TEST_F(MdbDateiTest, FindsRowsByKeyWithoutLosingTheWalk)
{
    MdbDatei datei;
    ASSERT_TRUE(datei.open(copy(QStringLiteral("nwind.mdb"))));
    auto t = datei.openTable(QStringLiteral("Employees"));
    ASSERT_TRUE(t);
    const int id = t->columnIndex(QStringLiteral("EmployeeID"));

    ASSERT_TRUE(t->next());
    EXPECT_EQ(t->integer(id), 1);
    // findKey moves the row that the column reads answer for, but keeps the walk's place, so next
    // can carry on where it was.
    ASSERT_TRUE(t->findKey(id, 5));
    EXPECT_EQ(t->text(QStringLiteral("LastName")), QStringLiteral("Buchanan"));
    EXPECT_EQ(t->date(QStringLiteral("BirthDate")), COleDateTime(1955, 3, 4, 0, 0, 0));
    // Long values have to be reachable from a looked-up row too, not just during a walk.
    EXPECT_GT(t->blob(QStringLiteral("Photo")).size(), 4096);
    ASSERT_TRUE(t->findKey(id, 9));
    EXPECT_EQ(t->text(QStringLiteral("LastName")), QStringLiteral("Dodsworth"));
    EXPECT_FALSE(t->findKey(id, 99));
    // A failed lookup leaves no current row. A caller that ignores the result then reads empty
    // values and not those of Dodsworth, the last hit.
    EXPECT_FALSE(t->hasRow());
    EXPECT_TRUE(t->text(QStringLiteral("LastName")).isEmpty());

    // The walk goes on after row 1.
    ASSERT_TRUE(t->next());
    EXPECT_EQ(t->integer(id), 2);
    // Starts at 1 because the row with key 2 has just been read; the loop adds keys 3 to 9, which
    // makes 8.
    int rest = 1;
    while (t->next())
        ++rest;
    EXPECT_EQ(rest, 8);
    EXPECT_FALSE(t->isDamaged());

    // Every key of a larger table, in reverse order.
    auto orders = datei.openTable(QStringLiteral("Orders"));
    ASSERT_TRUE(orders);
    const int oid = orders->columnIndex(QStringLiteral("OrderID"));
    QList<qint64> keys;
    while (orders->next())
        keys.append(orders->integer(oid));
    ASSERT_EQ(keys.size(), 830);
    // Going backwards, each lookup wants a row before the last hit, so a search that merely ran on
    // from its present place would fail at the second key.
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
        ASSERT_TRUE(orders->findKey(oid, keys[i]));
        ASSERT_EQ(orders->integer(oid), keys[i]);
    }
}

// When a table's page map points at a page the file lacks, libmdb scans the file page
// by page; its page cursor then runs one ahead of the page in its buffer. Keys must
// still lead to their rows, and a walk must resume after a lookup.
TEST_F(MdbDateiTest, FindsRowsByKeyWhenLibmdbScansPagesWithoutAMap)
{
    QByteArray bytes = fixtureBytes(QStringLiteral("DateTestDatabase.mdb"));
    // DateTest's definition is page 18; its page map is row 0 of page 19, at 4027.
    constexpr qsizetype kKarte = 19 * 4096 + 4027;
    // Makes sure the offset, 19 * 4096 + 4027 = 81851, still hits the map before anything is
    // changed there.
    ASSERT_EQ(bytes[kKarte], 0); // a map of kind 0 (inline bitmap)
    bytes[kKarte] = 1; // kind 1: a list of bitmap pages ...
    // The page number is stored low byte first, so FF FF FF 00 reads as 16777215, a page this
    // small file does not have.
    bytes[kKarte + 1] = bytes[kKarte + 2] = bytes[kKarte + 3]
        = char(0xFF); // ... the first far beyond the end
    bytes[kKarte + 4] = 0;
    MdbDatei datei;
    ASSERT_TRUE(datei.open(writeBytes(QStringLiteral("ohne-karte.mdb"), bytes)));
    auto t = datei.openTable(QStringLiteral("DateTest"));
    ASSERT_TRUE(t);
    const int id = t->columnIndex(QStringLiteral("IDCol"));
    const int kurz = t->columnIndex(QStringLiteral("ShortTextCol"));

    ASSERT_TRUE(t->next());
    EXPECT_EQ(t->integer(id), 1);
    // Descending keys force each lookup to go back in the file while the walk is still parked
    // after row 1.
    for (int key = 6; key >= 1; --key) {
        ASSERT_TRUE(t->findKey(id, key)) << key;
        EXPECT_EQ(t->integer(id), key);
    }
    EXPECT_EQ(t->text(kurz), QStringLiteral("Hello"));
    int rest = 0;
    // rest counts from 0, so the ids expected are 2, 3, 4, 5 and 6. A page cursor left wrong by
    // the lookups would skip or repeat rows here.
    while (t->next())
        EXPECT_EQ(t->integer(id), 2 + rest++);
    EXPECT_EQ(rest, 5);
    EXPECT_FALSE(t->isDamaged());
}

TEST_F(MdbDateiTest, ReadsJet4DatesAndUnicodeText)
{
    MdbDatei datei;
    ASSERT_TRUE(datei.open(copy(QStringLiteral("DateTestDatabase.mdb"))));
    EXPECT_EQ(datei.jetVersion(), 4);
    EXPECT_EQ(datei.tableNames(), QStringList({ "DateTest" }));
    auto t = datei.openTable(QStringLiteral("DateTest"));
    ASSERT_TRUE(t);
    // Collected by id, so the checks below do not depend on the order in which the rows are
    // stored.
    QHash<int, QString> kurz;
    QHash<int, QString> lang;
    QHash<int, COleDateTime> datum;
    while (t->next()) {
        const int id = t->integer(QStringLiteral("IDCol"));
        kurz.insert(id, t->text(QStringLiteral("ShortTextCol")));
        lang.insert(id, t->text(QStringLiteral("LongTextCol")));
        datum.insert(id, t->date(QStringLiteral("DateTimeCol")));
    }
    EXPECT_FALSE(t->isDamaged());
    ASSERT_EQ(kurz.size(), 6);
    EXPECT_EQ(kurz[1], QStringLiteral("Hello"));
    EXPECT_EQ(lang[1], QStringLiteral("Hello"));
    EXPECT_EQ(kurz[2], QStringLiteral("Year 1999"));
    EXPECT_EQ(lang[2], QStringLiteral("Year 9999"));
    // The line break inside the field has to survive as the two characters it was stored with.
    EXPECT_EQ(lang[6], QStringLiteral("New line\r\nin field"));
    EXPECT_EQ(kurz[6], QStringLiteral("No new line"));

    EXPECT_EQ(datum[1], COleDateTime(2021, 12, 2, 0, 0, 0));
    EXPECT_EQ(datum[2].GetYear(), 9999);
    EXPECT_LT(datum[3].GetYear(), 1900);
    // OLE dates count days from 30 December 1899, so a date before the year 1000 is a negative
    // number and still has to be valid.
    EXPECT_LT(datum[4].GetYear(), 1000);
    for (int id = 1; id <= 4; ++id)
        EXPECT_TRUE(datum[id].isValid()) << id;
}

TEST_F(MdbDateiTest, ChecksTheHeaderBeforeLibmdbSeesTheFile)
{
    const QByteArray nwind = fixtureBytes(QStringLiteral("nwind.mdb"));
    QByteArray ace = nwind.left(4096);
    // Both format names are 15 characters long, so the swap moves nothing behind them, and the
    // version byte at 0x14 keeps its place.
    ace.replace(4, 15, "Standard ACE DB");
    QByteArray version2 = nwind.left(4096);
    version2[0x14] = 2;
    QByteArray fremd = nwind.left(4096);
    fremd[1] = 0;

    struct Fall
    {
        const char* name;
        QByteArray kopf;
        // The file's size is passed apart from its first bytes, so a row can claim any length
        // without a file being built.
        qint64 groesse;
        MdbDatei::Fehler fehler;
        int version;
    };
    // 1500000 is no whole number of 2048-byte pages: 732 of them make 1499136, and 864 bytes are
    // left over. Two whole pages are still too few and three are enough. The 16-byte head ends
    // before the version byte at 0x14.
    const Fall faelle[] = {
        { "empty", {}, 0, MdbDatei::Fehler::KeineJetDatei, 0 },
        { "short", nwind.left(16), 16, MdbDatei::Fehler::KeineJetDatei, 0 },
        { "text", QByteArray(4096, 'x'), 4096, MdbDatei::Fehler::KeineJetDatei, 0 },
        { "foreign first bytes", fremd, nwind.size(), MdbDatei::Fehler::KeineJetDatei, 0 },
        { "ace", ace, 8 * 4096, MdbDatei::Fehler::VersionNichtUnterstuetzt, 0 },
        { "version 2", version2, 8 * 4096, MdbDatei::Fehler::VersionNichtUnterstuetzt, 0 },
        { "cut mid page", nwind.left(4096), 1500000, MdbDatei::Fehler::Beschaedigt, 0 },
        { "two pages", nwind.left(4096), 2 * 2048, MdbDatei::Fehler::Beschaedigt, 0 },
        { "jet 3", nwind.left(4096), nwind.size(), MdbDatei::Fehler::Keiner, 3 },
        { "jet 3, three pages", nwind.left(4096), 3 * 2048, MdbDatei::Fehler::Keiner, 3 },
    };
    for (const Fall& f : faelle) {
        // Starting at -1 shows that the version is written on failure as well, where it has to be
        // 0.
        int version = -1;
        QString detail;
        EXPECT_EQ(MdbDatei::pruefeKopf(f.kopf, f.groesse, &version, &detail), f.fehler) << f.name;
        EXPECT_EQ(version, f.version) << f.name;
        // A detail text is there exactly when there is an error.
        EXPECT_EQ(detail.isEmpty(), f.fehler == MdbDatei::Fehler::Keiner) << f.name;
    }
}

TEST_F(MdbDateiTest, FailsClearlyOnMissingUnreadableAndForeignFiles)
{
    // One object goes through all the failures, so each open has to replace the error of the one
    // before.
    MdbDatei datei;
    EXPECT_FALSE(datei.open(m_tmp.file(QStringLiteral("fehlt.mdb"))));
    EXPECT_EQ(datei.fehler(), MdbDatei::Fehler::DateiFehlt);
    // The folder does exist, so the answer is "no access" and not "missing".
    EXPECT_FALSE(datei.open(m_tmp.mkdir(QStringLiteral("ordner.mdb"))));
    EXPECT_EQ(datei.fehler(), MdbDatei::Fehler::KeinZugriff);
    EXPECT_FALSE(datei.open(writeBytes(QStringLiteral("leer.mdb"), {})));
    EXPECT_EQ(datei.fehler(), MdbDatei::Fehler::KeineJetDatei);
    // 6144 bytes are exactly three pages of 2048, so the size is fine and the content has to be
    // the reason.
    EXPECT_FALSE(datei.open(writeBytes(QStringLiteral("text.mdb"), QByteArray(6144, 'a'))));
    EXPECT_EQ(datei.fehler(), MdbDatei::Fehler::KeineJetDatei);
    EXPECT_FALSE(datei.isOpen());
    // After a failed open the object stays closed, and asking it for tables gives empty answers.
    EXPECT_TRUE(datei.tableNames().isEmpty());
    EXPECT_FALSE(datei.openTable(QStringLiteral("Orders")));

    if (::geteuid() != 0) { // root reads anything
        const QString gesperrt = copy(QStringLiteral("DateTestDatabase.mdb"));
        // Leaves the owner write permission alone, so the file exists but cannot be read.
        QFile::setPermissions(gesperrt, QFileDevice::WriteOwner);
        EXPECT_FALSE(datei.open(gesperrt));
        EXPECT_EQ(datei.fehler(), MdbDatei::Fehler::KeinZugriff);
        EXPECT_FALSE(datei.fehlerDetail().isEmpty());
    }
}

// Truncated copies at many lengths: each one fails with a clear reason, or opens and
// either reports the damage when walked or reads exactly what the whole file holds.
// None crashes or hangs.
TEST_F(MdbDateiTest, TruncatedCopiesFailOrReportDamage)
{
    for (const QString& name : { QStringLiteral("nwind.mdb"), QStringLiteral("DateTestDatabase.mdb") }) {
        const QByteArray voll = fixtureBytes(name);
        MdbDatei ganz;
        ASSERT_TRUE(ganz.open(copy(name)));
        bool heil = false;
        // The digest of the whole file is what the cut copies are measured against, so the sample
        // has to be free of damage first.
        const QByteArray inhalt = walkEverything(ganz, &heil);
        ASSERT_TRUE(heil);
        const qsizetype seite = name.startsWith(QLatin1String("nwind")) ? 2048 : 4096;
        // Lengths just below, at and just above a page border, together with a few whole pages.
        // 10000 fits neither page size: both 4 * 2048 and 2 * 4096 leave 1808 bytes over.
        QList<qsizetype> laengen = { 1, 100, seite - 1, seite, seite + 1, 2 * seite, 3 * seite, 10000 };
        for (qsizetype s : { 5, 10, 20, 40, 66, 67, 100, 150, 200, 400, 600, 732, 1000, 1200, 1400 })
            if (s * seite < voll.size())
                laengen << s * seite << s * seite + 17;
        for (qsizetype n : laengen) {
            const QString pfad = writeBytes(QStringLiteral("kurz-%1").arg(n), voll.left(n));
            MdbDatei datei;
            if (!datei.open(pfad)) {
                EXPECT_NE(datei.fehler(), MdbDatei::Fehler::Keiner) << qPrintable(name) << " " << n;
                EXPECT_FALSE(datei.fehlerDetail().isEmpty());
                // A partial page has to be refused on opening. Up to 20 bytes the version byte at
                // 0x14 is missing, so a 1-byte file is no Jet file, while a 100-byte one is a
                // damaged one.
                if (n % seite != 0) {
                    EXPECT_EQ(datei.fehler(),
                        n <= 0x14 ? MdbDatei::Fehler::KeineJetDatei : MdbDatei::Fehler::Beschaedigt)
                        << qPrintable(name) << " " << n;
                }
                continue;
            }
            // Whatever did open must have passed the size check, so its length is a whole number
            // of pages.
            EXPECT_EQ(n % seite, 0);
            // What is gone is reported; a cut behind every user table's data changes nothing.
            if (walkEverything(datei, &heil) != inhalt) {
                // heil was set by the walk in the condition above. Different data is allowed, but
                // only together with a damage mark.
                EXPECT_FALSE(heil) << qPrintable(name) << " cut at " << n << " reads different data as whole";
            }
        }
    }
}

// A stored row count is the table definition's word only. One changed byte can make it
// two thousand million; a reader that reserves room by it must not get more than the
// file can hold, the table is marked damaged, and the rows that are there still read.
TEST_F(MdbDateiTest, AStoredRowCountBeyondTheFileIsCappedAndReportsDamage)
{
    struct Fall
    {
        const char* datei;
        const char* tabelle;
        quint32 gespeichert; // the count written into the definition
        qint64 zeilen; // rows really there
        bool sofortBeschaedigt; // known damaged before the walk
    };
    const Fall faelle[] = {
        { "nwind.mdb", "Employees", 0x7F000009, 9, true }, // the top byte changed
        { "nwind.mdb", "Shippers", 0xFFFFFFFF, 3, true },
        { "nwind.mdb", "Employees", 12, 9, false }, // plausible but wrong: found by the walk
        { "DateTestDatabase.mdb", "DateTest", 0x7F000006, 6, true },
    };
    for (const Fall& f : faelle) {
        // Adds the file, the table and the count to any failure message in this pass, since the
        // checks below do not name them.
        SCOPED_TRACE(f.datei + std::string(" ") + f.tabelle + " " + std::to_string(f.gespeichert));
        const QString name = QString::fromLatin1(f.datei);
        QByteArray bytes = fixtureBytes(name);
        const quint32 seite
            = jetschaden::definitionPage(fixtureDir() + u'/' + name, QString::fromLatin1(f.tabelle));
        ASSERT_GT(seite, 2u);
        const int version = name.startsWith(u"nwind") ? 3 : 4;
        // Proves that the page and the position of the count are right before it is overwritten;
        // otherwise the test would damage something else and still seem to work.
        ASSERT_EQ(jetschaden::storedRowCount(bytes, seite, version), quint32(f.zeilen));
        jetschaden::setStoredRowCount(bytes, seite, version, f.gespeichert);
        // The cap is 256 rows for each page of the file: 1 MiB of 2048-byte pages is 512 pages, so
        // at most 131072 rows. A stored 0x7F000009 (2130706441) is cut down to the cap, while 12
        // stays as it is.
        const qint64 hoechstens = bytes.size() / (version == 3 ? 2048 : 4096) * 256;

        MdbDatei datei;
        ASSERT_TRUE(datei.open(writeBytes(QStringLiteral("zahl.mdb"), bytes)));
        auto t = datei.openTable(QString::fromLatin1(f.tabelle));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rowCount(), qMin<qint64>(f.gespeichert, hoechstens));
        EXPECT_EQ(t->isDamaged(), f.sofortBeschaedigt);
        qint64 n = 0;
        while (t->next())
            ++n;
        EXPECT_EQ(n, f.zeilen);
        // By the end every case is known to be damaged, also the count of 12, which looked
        // possible until the walk found 9 rows.
        EXPECT_TRUE(t->isDamaged());
    }
}

// Pages overwritten with zeros or noise (fixed seed): the walk finishes without a crash
// and reads no value from outside its page.
TEST_F(MdbDateiTest, OverwrittenPagesAreSurvived)
{
    const QByteArray voll = fixtureBytes(QStringLiteral("nwind.mdb"));
    // The fixed seed makes a failing run repeat with the same pages and the same noise.
    QRandomGenerator zufall(4711);
    const int seiten = int(voll.size() / 2048);
    for (int fall = 0; fall < 24; ++fall) {
        QByteArray kaputt = voll;
        // The first twelve runs hit chosen pages, the others a random one from 2 up to the last.
        // Page 0 with the header and page 1 stay whole in both cases.
        const int seite = fall < 12
            ? int(std::array { 2, 3, 23, 24, 94, 95, 96, 108, 415, 449, 753, 996 }[fall])
            : 2 + int(zufall.bounded(seiten - 2));
        // Odd runs write noise and even runs zeros.
        for (int i = 0; i < 2048; ++i)
            kaputt[qsizetype(seite) * 2048 + i] = fall % 2 ? char(zufall.bounded(256)) : '\0';
        MdbDatei datei;
        // What the walk reads is not compared; coming to an end is the check. If the file does not
        // open, damage must be given as the reason, because its header is still good.
        if (datei.open(writeBytes(QStringLiteral("kaputt-%1").arg(fall), kaputt)))
            walkEverything(datei);
        else
            EXPECT_EQ(datei.fehler(), MdbDatei::Fehler::Beschaedigt) << "page " << seite;
    }
}

TEST_F(MdbDateiTest, ReadingNeverChangesTheFileAndLibmdbGetsNoWritableHandle)
{
    const QString pfad = copy(QStringLiteral("nwind.mdb"));
    // Without write permission an attempt to open the file for writing would fail for an ordinary
    // user.
    QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const auto hash = [](const QString& p) {
        return QCryptographicHash::hash(TempTree::read(p), QCryptographicHash::Sha256);
    };
    const QByteArray vorher = hash(pfad);
    // Compared along with the hash, because rewriting the same bytes would leave the hash
    // unchanged.
    const QDateTime geaendert = QFileInfo(pfad).lastModified();

    {
        MdbDatei datei;
        ASSERT_TRUE(datei.open(pfad));
        // Every descriptor that names the file is open for reading only.
        int gefunden = 0;
        // The links in /proc/self/fd hold resolved paths, so the file's own path has to be
        // resolved too, or a link in the temporary folder's path would hide the match.
        const QByteArray ziel = QFile::encodeName(QFileInfo(pfad).canonicalFilePath());
        const QDir fds(QStringLiteral("/proc/self/fd"));
        // Descriptors of sockets and pipes appear as links that lead nowhere; the System flag
        // keeps such entries in the listing.
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char link[4096];
            const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), link, sizeof link);
            // readlink adds no terminating null, so the length it returned marks the end of the
            // name.
            if (n <= 0 || QByteArray(link, n) != ziel)
                continue;
            // F_GETFL returns the access mode together with other flags, so it has to be masked
            // out before it is compared.
            EXPECT_EQ(::fcntl(fd.toInt(), F_GETFL) & O_ACCMODE, O_RDONLY);
            ++gefunden;
        }
        // At least one descriptor has to match, or the loop would have checked nothing.
        EXPECT_GE(gefunden, 1);
        bool heil = false;
        walkEverything(datei, &heil);
        EXPECT_TRUE(heil);
    }
    // Taken after the file object is gone, so a write made on closing would show as well.
    EXPECT_EQ(hash(pfad), vorher);
    EXPECT_EQ(QFileInfo(pfad).lastModified(), geaendert);
}

TEST_F(MdbDateiTest, TablesOutliveTheirFileAndCloseIsClean)
{
    // Declared outside the block, so that the table is still there when its file object has been
    // destroyed.
    std::unique_ptr<MdbTabelle> t;
    {
        MdbDatei datei;
        ASSERT_TRUE(datei.open(copy(QStringLiteral("nwind.mdb"))));
        t = datei.openTable(QStringLiteral("Shippers"));
        // Closed by hand and then destroyed at the end of the block, so the destructor meets a
        // file that is already closed.
        datei.close();
        EXPECT_FALSE(datei.isOpen());
        EXPECT_EQ(datei.jetVersion(), 0);
    }
    ASSERT_TRUE(t);
    int n = 0;
    // Counts only rows whose name is not empty, so 3 shows that text can still be decoded and not
    // merely that rows are still found.
    while (t->next())
        n += t->text(QStringLiteral("CompanyName")).isEmpty() ? 0 : 1;
    EXPECT_EQ(n, 3);
}

} // namespace
