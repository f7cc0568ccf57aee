// The reading rules both storage engines share (core/db/TableRules.h), checked through the
// database access object on each engine with the same stored rows: SQLite files made
// with sqlite3 as older versions left them, Jet files made up in memory (nothing on Linux
// writes Jet files; the mapping above the generic reader is what is checked).

#include "core/db/JetTabellen.h"
#include "core/list/BildArray.h"
#include "tests/core/db/JetSpalten.h"
#include "tests/core/db/KuvoFixture.h"

#include <QtCore/QVariant>
#include <QtGui/QImage>
#include <array>

using namespace kuvotest;

namespace {

using namespace jettest;

// The three ways in which stored rows are opened. Read-only differs from writable only in the
// second argument of OpenExtern; both files are made alike. The test of the codes uses just the
// other two.
enum class Art { SqliteSchreibbar, SqliteNurLesen, Jet };

// Labels a failure and also gives the folder name in both tests, so the texts must differ, or two
// engines would share one folder.
const char* name(Art art)
{
    switch (art) {
    case Art::SqliteSchreibbar:
        return "SQLite";
    case Art::SqliteNurLesen:
        return "SQLite read-only";
    case Art::Jet:
        return "Jet";
    }
    return "";
}

// ---- an old [TEXT] table of 13 columns: the base columns and Option1 ----------------------

struct AlteZeile
{
    qint64 key;
    const char* beschreibung;
    const char* extention;
    const char* option1;
};
// Keys ascend from 1 in array order because the test compares list position i with entry i. The
// Option1 texts cover a marked picture with three frames and an unmarked one that names no frame
// count.
constexpr AlteZeile kAlteZeilen[] = { { 1, "Hafen", "jpg", "K=1;F=3;" }, { 2, "Wald", "png", "K=0;" } };

// Row source for jetOrdner, a plain function as the setting takes it; the path passed in is not
// used. Every call builds a new FakeDatei, so one opening cannot see changes from another.
std::unique_ptr<JetTabellenQuelle> dreizehnSpalten(const QString&)
{
    auto f = std::make_unique<FakeDatei>();
    f->version = 3;
    QList<QVariantList> zeilen;
    // Thirteen values in column order: key, description, seven empty fields, width, height,
    // extension, Option1. The SQL rows of the test leave the same seven columns NULL.
    for (const AlteZeile& z : kAlteZeilen)
        zeilen.append({ z.key, z.beschreibung, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
            QVariant(), QVariant(), 640, 480, z.extention, z.option1 });
    f->tabellen[u"Text"_qs] = { textSpalten(13), zeilen };
    f->tabellen[u"Thumbnail"_qs] = { thumbnailSpalten(), {} };
    f->tabellen[u"Bitmap"_qs] = { bitmapSpalten(), {} };
    return f;
}

// ---- the six codes of the additional data -------------------------------------------------

struct CodeFall
{
    qint64 gespeichert;
    quint8 gelesen;
};
// Picture i + 1 holds the stored value of case i in all six code columns.
constexpr CodeFall kCodes[] = {
    { 0, 0 }, { 1, 1 }, { 7, 7 }, { 254, 254 }, { 255, 0 }, // the search's code for an empty field: no value
    { 256 + 7, 7 }, // the low byte
    { 511, 0 }, // low byte 255
};

// Row source for the seven stored codes. Text and TextZusatz get one row per case under the same
// key, which ties them together: case 5 stores 263 under key 6 and should read as 7.
std::unique_ptr<JetTabellenQuelle> codeDatei(const QString&)
{
    auto f = std::make_unique<FakeDatei>();
    f->version = 4;
    QList<QVariantList> text;
    QList<QVariantList> zusatz;
    for (int i = 0; i < int(std::size(kCodes)); ++i) {
        const qint64 key = i + 1;
        text.append({ key, u"Bild %1"_qs.arg(i), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
            QVariant(), QVariant(), 10, 10, u"jpg"_qs, u"K=0;"_qs, QVariant(), QVariant(), 0 });
        const qint64 v = kCodes[i].gespeichert;
        zusatz.append({ key, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), v, v, v, v, v, v,
            QVariant() });
    }
    f->tabellen[u"Text"_qs] = { textSpalten(), text };
    f->tabellen[u"Thumbnail"_qs] = { thumbnailSpalten(), {} };
    f->tabellen[u"Bitmap"_qs] = { bitmapSpalten(), {} };
    f->tabellen[u"TextZusatz"_qs] = { zusatzSpalten(), zusatz };
    return f;
}

// Follows the column order of the INSERT in the test below; one comparison then covers all six and
// a failure prints them together.
std::array<int, 6> codes(const CBild& bild)
{
    return { bild.m_nMedium, bild.m_nBildtyp, bild.m_nAufnahme, bild.m_nBewertung, bild.m_nFotograf,
        bild.m_nRechte };
}

// Prepares the same rows for either engine. The helpers only fill a folder and return its path;
// opening, reading and closing through m_kuvo stay with the test.
class GemeinsameRegeln : public KuvoFixture
{
protected:
    void SetUp() override
    {
        KuvoFixture::SetUp();
        changeServices([](CoreServices& s) { s.settings.progressInterval = 0; });
    }

    /// A folder holding a Jet database whose rows come from `quelle`; returns the folder.
    QString jetOrdner(const QString& strOrdner, std::unique_ptr<JetTabellenQuelle> (*quelle)(const QString&))
    {
        changeServices([quelle](CoreServices& s) { s.settings.jetRowSource = quelle; });
        const QString strPfad = ordner(strOrdner);
        // The bytes are no Jet data. The rows come from the function set above, while the file
        // only has to exist and stay unchanged.
        m_tmp.write(strOrdner + u"/Korvinax.mdb"_qs, "made up");
        DB_INFO info;
        info.m_strVerzeichnis = strPfad;
        info.m_strName = strOrdner;
        info.m_cDaoVersion = 35;
        // EXPECT and not ASSERT: a failing ASSERT of GoogleTest returns without a value and
        // therefore needs a void function. The same applies in sqliteOrdner.
        EXPECT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false));
        return strPfad;
    }

    /// A new SQLite database in `strOrdner` whose tables are then changed by `sql`.
    QString sqliteOrdner(const QString& strOrdner, const char* sql, int nBilder = 0)
    {
        // Starts from a database in the current shape and edits it over a separate connection, so
        // only what the script names differs from a newly created one.
        anlegen(strOrdner, strOrdner, nBilder);
        const QString strPfad = ordner(strOrdner);
        Verbindung v(CKuvo::MakeDatenbankFileName(strPfad, true));
        EXPECT_EQ(v.exec(sql), SQLITE_OK) << sqlite3_errmsg(v.pDB);
        return strPfad;
    }
};

TEST_F(GemeinsameRegeln, OldTextTablesOfThirteenColumnsReadTheirPicturesOnBothEngines)
{
    QByteArray sql = "DROP TABLE [TEXT]; CREATE TABLE [TEXT] (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                     "Beschreibung char(255), Herkunft char(255), Such1 char(255), Such2 char(255), "
                     "Bemerkung char(255), Dateiname char(255), Datum TIMESTAMP, PixelSize INTEGER, "
                     "Bildbreite INTEGER, Bildhoehe INTEGER, Extention char(4), Option1 char(255));";
    // Columns not listed in the INSERT stay NULL, like the empty QVariants of dreizehnSpalten.
    for (const AlteZeile& z : kAlteZeilen)
        sql += QByteArray("INSERT INTO [TEXT] (ID, Beschreibung, Bildbreite, Bildhoehe, Extention, Option1) "
                          "VALUES (")
            + QByteArray::number(z.key) + ", '" + z.beschreibung + "', 640, 480, '" + z.extention + "', '"
            + z.option1 + "');";

    for (const Art art : { Art::SqliteSchreibbar, Art::SqliteNurLesen, Art::Jet }) {
        SCOPED_TRACE(name(art));
        const QString strOrdner = QString::fromLatin1(name(art)).replace(u' ', u'-');
        const QString strPfad = art == Art::Jet ? jetOrdner(strOrdner, &dreizehnSpalten)
                                                : sqliteOrdner(strOrdner, sql.constData());
        const QString strDatei = CKuvo::MakeDatenbankFileName(strPfad, art != Art::Jet);
        // Taken after the file is prepared but before it is opened, so a difference found later
        // can only come from opening, reading or closing.
        const QByteArray vorher = TempTree::read(strDatei);

        m_fake.meldungen.clear();
        ASSERT_TRUE(m_kuvo.OpenExtern(strPfad, art == Art::SqliteNurLesen)) << qPrintable(m_kuvo.GetFehler());
        EXPECT_EQ(m_kuvo.GetAnzahl(), 2);
        CBildArray liste;
        ASSERT_TRUE(m_kuvo.ReadAll(liste, 0));
        ASSERT_EQ(liste.GetSize(), 2);
        for (int i = 0; i < 2; ++i) {
            const CBild& bild = *liste.GetAt(i);
            const AlteZeile& z = kAlteZeilen[i];
            EXPECT_EQ(bild.m_nKey, z.key);
            EXPECT_EQ(bild.GetText(CBild::TEXT_BESCHREIBUNG), QString::fromLatin1(z.beschreibung));
            EXPECT_EQ(bild.GetExtention(), QString::fromLatin1(z.extention));
            EXPECT_EQ(bild.GetText(CBild::TEXT_OPTION), QString::fromLatin1(z.option1)); // Option1 only
            EXPECT_TRUE(bild.GetText(CBild::TEXT_MEMO1).isEmpty());
            EXPECT_EQ(bild.m_nSort, 0);
        }
        // The first row's K=1;F=3; has to arrive as the mark and three frames, the second row's
        // K=0; as no mark.
        EXPECT_EQ(liste.GetAt(0)->m_nFrames, 3);
        EXPECT_TRUE(liste.GetAt(0)->m_nFlags & CBild::FLAG_MARKED);
        EXPECT_FALSE(liste.GetAt(1)->m_nFlags & CBild::FLAG_MARKED);
        liste.DeleteAll(true);
        // Reads one picture by its key, a second way in besides ReadAll, which has to cope with
        // the missing columns as well.
        std::unique_ptr<CBild> pBild = m_kuvo.ReadBild(QString(), 1);
        ASSERT_TRUE(pBild);
        EXPECT_EQ(pBild->GetText(CBild::TEXT_OPTION), QString::fromLatin1(kAlteZeilen[0].option1));

        if (art == Art::SqliteSchreibbar) {
            // Completed to the current shape like the 12-, 14- and 15-column tables: a new
            // picture keeps its memo and sort number.
            EXPECT_EQ(Verbindung(strDatei).zeilen("SELECT count(*) FROM pragma_table_info('TEXT')"),
                QStringList { u"16"_qs });
            CBild neu;
            neu.SetText(u"Neu"_qs, CBild::TEXT_BESCHREIBUNG);
            neu.SetText(u"Notiz"_qs, CBild::TEXT_MEMO1);
            neu.m_nSort = 7;
            neu.SetExtention(u"jpg");
            QImage pixel(8, 6, QImage::Format_ARGB32);
            pixel.fill(Qt::darkGreen);
            ASSERT_TRUE(neu.SetBitmap(pixel)); // a picture is stored with its thumbnail
            const qint64 nKey = m_kuvo.AddBild(neu);
            ASSERT_GT(nKey, 0);
            std::unique_ptr<CBild> pNeu = m_kuvo.ReadBild(QString(), nKey);
            ASSERT_TRUE(pNeu);
            EXPECT_EQ(pNeu->GetText(CBild::TEXT_MEMO1), u"Notiz"_qs);
            EXPECT_EQ(pNeu->m_nSort, 7);
        }
        m_kuvo.Close();
        // The writable opening is excepted because it extends the table from 13 to 16 columns.
        // Comparing after Close also catches a write that happens only while closing.
        if (art != Art::SqliteSchreibbar) {
            EXPECT_EQ(TempTree::read(strDatei), vorher); // the file stays as it was
        }
        EXPECT_TRUE(m_fake.meldungen.isEmpty()) << qPrintable(m_fake.meldungen.join(u'\n'));
    }
}

TEST_F(GemeinsameRegeln, StoredCodesReadAlikeOnBothEngines)
{
    QByteArray sql;
    for (int i = 0; i < int(std::size(kCodes)); ++i) {
        const QByteArray v = QByteArray::number(kCodes[i].gespeichert);
        // OR REPLACE lets the script run whether or not creating the pictures already left a row
        // with that ID. Case 5 becomes VALUES (6, 263, 263, 263, 263, 263, 263), equal to the row
        // of codeDatei.
        sql += "INSERT OR REPLACE INTO [TEXTZUSATZ] (ID, Medium, Bildtyp, Aufnahme, Bewertung, Fotograf, "
               "Rechte) "
               "VALUES ("
            + QByteArray::number(i + 1) + ", " + v + ", " + v + ", " + v + ", " + v + ", " + v + ", " + v
            + ");";
    }

    for (const Art art : { Art::SqliteSchreibbar, Art::Jet }) {
        SCOPED_TRACE(name(art));
        const QString strOrdner = QString::fromLatin1(name(art));
        const QString strPfad = art == Art::Jet
            ? jetOrdner(strOrdner, &codeDatei)
            : sqliteOrdner(strOrdner, sql.constData(), int(std::size(kCodes)));
        ASSERT_TRUE(m_kuvo.OpenExtern(strPfad, false)) << qPrintable(m_kuvo.GetFehler());
        CBildArray liste;
        ASSERT_TRUE(m_kuvo.ReadAll(liste, 0));
        ASSERT_EQ(liste.GetSize(), qsizetype(std::size(kCodes)));
        for (int i = 0; i < int(std::size(kCodes)); ++i) {
            const CodeFall& fall = kCodes[i];
            SCOPED_TRACE(fall.gespeichert);
            const std::array<int, 6> erwartet { fall.gelesen, fall.gelesen, fall.gelesen, fall.gelesen,
                fall.gelesen, fall.gelesen };
            // Position i must hold key i + 1, otherwise the codes below would be compared with the
            // expectation of another case.
            ASSERT_EQ(liste.GetAt(i)->m_nKey, i + 1);
            EXPECT_EQ(codes(*liste.GetAt(i)), erwartet) << "ReadAll";
            // The same row once more through the single read, since list and single picture have
            // to apply the same rule to the codes.
            std::unique_ptr<CBild> pBild = m_kuvo.ReadBild(QString(), i + 1);
            ASSERT_TRUE(pBild);
            EXPECT_EQ(codes(*pBild), erwartet) << "ReadBild";
        }
        liste.DeleteAll(true);
        m_kuvo.Close();
    }
}

} // namespace
