// Record sets of the SQLite engine: how a picture's values land in the columns of the
// file (the bytes other readers of the file see) and come back, and the undo records
// an update hands out.

#include "core/db/RecSetSQLite.h"

#include "core/db/KuvoSQLite.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/ThumbnailBlob.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "platform/values/StoredText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtGui/QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

// A second, independent connection: what another program would find in the file.
class RohDB
{
public:
    // Opened without SQLITE_OPEN_CREATE, so the database must already exist: a wrong path leads to
    // failing statements, not to a new empty file that would answer queries.
    explicit RohDB(const QString& datei)
    {
        sqlite3_open_v2(QFile::encodeName(datei).constData(), &m_pDB, SQLITE_OPEN_READWRITE, nullptr);
    }
    // sqlite3_close refuses to close while a statement is still open, so wert and execMitText
    // finalize theirs before they return.
    ~RohDB() { sqlite3_close(m_pDB); }

    // First column of the first row as bytes; "<NULL>" for NULL, "<keine Zeile>" without a row.
    QByteArray wert(const char* pszSql, qint64 nKey = 0)
    {
        sqlite3_stmt* p = nullptr;
        // This value survives only if the statement cannot be prepared, for example because a
        // column name is wrong; a comparison with it then fails visibly instead of passing as an
        // empty text.
        QByteArray ergebnis("<Fehler>");
        if (sqlite3_prepare_v2(m_pDB, pszSql, -1, &p, nullptr) == SQLITE_OK) {
            // The result is ignored on purpose of use: a query without ?1, such as a count(*),
            // makes the bind fail with a range error and still runs, which is why nKey may be left
            // out.
            sqlite3_bind_int64(p, 1, nKey);
            if (sqlite3_step(p) == SQLITE_ROW) {
                // SQLite converts numbers to text here, so integer columns are compared as strings
                // such as "255" or "0".
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
                // The text has to be fetched before the byte count, because the conversion can
                // change the size. The explicit length also keeps bytes behind an embedded NUL.
                ergebnis = t ? QByteArray(t, sqlite3_column_bytes(p, 0)) : QByteArray("<NULL>");
            } else {
                ergebnis = "<keine Zeile>";
            }
        }
        // Reached on every path; finalizing a null pointer after a failed prepare does nothing.
        sqlite3_finalize(p);
        return ergebnis;
    }
    bool exec(const char* pszSql)
    {
        return sqlite3_exec(m_pDB, pszSql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Runs `pszSql` with ?1 = key and ?2 = a text given as raw bytes.
    bool execMitText(const char* pszSql, qint64 nKey, const QByteArray& text)
    {
        sqlite3_stmt* p = nullptr;
        if (sqlite3_prepare_v2(m_pDB, pszSql, -1, &p, nullptr) != SQLITE_OK)
            return false;
        sqlite3_bind_int64(p, 1, nKey);
        // The length is passed explicitly so that a NUL inside the text reaches the column: "ab",
        // NUL, "cd" is stored as 5 bytes. SQLITE_TRANSIENT makes SQLite take its own copy.
        sqlite3_bind_text(p, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        // An UPDATE that matches no row also ends with SQLITE_DONE, so true means the statement
        // ran, not that a row changed. Callers pass the key AddBild has just returned.
        const bool ok = sqlite3_step(p) == SQLITE_DONE;
        sqlite3_finalize(p);
        return ok;
    }

private:
    sqlite3* m_pDB = nullptr;
};

// Gives each test a new database file with an open connection, and catches what the code under
// test would show or hand on: messages land in m_Fake, undo records in m_Undo. Tests look at the
// stored bytes through a separate RohDB on m_strDatei.
class RecSetSQLite : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // The services are changed before the database is created and opened, so that messages
        // from those two steps are recorded as well. The sink takes ownership of each record and
        // keeps it until the fixture is destroyed.
        changeServices([this](CoreServices& s) {
            s.ui.feedback = &m_Fake;
            s.features.undoSink = [this](std::unique_ptr<CUndoData> p) { m_Undo.push_back(std::move(p)); };
        });
        m_strDatei = m_Tmp.file(QStringLiteral("Korvinax.db"));
        ASSERT_TRUE(CKuvoSQLite::CreateDatenbank(m_strDatei));
        ASSERT_TRUE(m_DB.Open(m_strDatei, false, false));
    }
    void TearDown() override
    {
        // The database is closed before the base class takes its services down, so closing still
        // runs with the recording feedback in place.
        m_DB.Close();
        CoreServicesFixture::TearDown();
    }

    // A stored picture with some of everything.
    static std::unique_ptr<CBild> beispiel()
    {
        // Returns the same values on every call, which the round trip test relies on: it builds
        // one picture to store and a second, untouched one to compare with. Option text, marker
        // and additional data are left unset, so a case that needs them sets them itself.
        auto p = std::make_unique<CBild>();
        p->SetText(QStringLiteral("Beschreibung"), CBild::TEXT_BESCHREIBUNG);
        p->SetText(QStringLiteral("Herkunft"), CBild::TEXT_HERKUNFT);
        p->SetText(QStringLiteral("Such eins"), CBild::TEXT_SUCH1);
        p->SetText(QStringLiteral("Such zwei"), CBild::TEXT_SUCH2);
        p->SetText(QStringLiteral("Bemerkung"), CBild::TEXT_BEMERKUNG);
        p->SetText(QStringLiteral("Memo"), CBild::TEXT_MEMO1);
        p->SetDatum(COleDateTime(2021, 6, 30, 18, 45, 12));
        p->SetBildSize(1024, 768);
        p->SetExtention(u"jpg");
        p->m_nSort = 42;
        return p;
    }

    // Members are destroyed in reverse order, so the tree is declared before m_DB and outlives the
    // connection to the file inside it.
    TempTree m_Tmp;
    QString m_strDatei;
    CKuvoSQLite m_DB { QStringLiteral("DB1") };
    RecordingFeedback m_Fake;
    std::vector<std::unique_ptr<CUndoData>> m_Undo;
};

// Empty for a date that is not valid.
QString iso(const COleDateTime& datum)
{
    return datum.Format(u"%Y-%m-%d %H:%M:%S"_qs);
}

// Everything a record keeps in the file, compared field by field.
void erwarteGleich(const CBild& soll, const CBild& ist, const char* fall)
{
    // Slot 7 is not compared. The database key is checked separately by the caller, since it comes
    // from the ReadBild call and not from the file.
    for (int slot : { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12 })
        EXPECT_EQ(ist.GetText(slot), soll.GetText(slot)) << fall << " slot " << slot;
    // The status is compared beside the text because iso gives an empty string for a null date and
    // for an invalid one alike.
    EXPECT_EQ(ist.m_Datum.GetStatus(), soll.m_Datum.GetStatus()) << fall;
    EXPECT_EQ(iso(ist.m_Datum), iso(soll.m_Datum)) << fall;
    EXPECT_EQ(ist.m_ErfDatum.GetStatus(), soll.m_ErfDatum.GetStatus()) << fall;
    EXPECT_EQ(iso(ist.m_ErfDatum), iso(soll.m_ErfDatum)) << fall;
    EXPECT_EQ(ist.GetBildSize(), soll.GetBildSize()) << fall;
    EXPECT_EQ(ist.GetExtention(), soll.GetExtention()) << fall;
    EXPECT_EQ(ist.m_nSort, soll.m_nSort) << fall;
    EXPECT_EQ(ist.m_nFrames, soll.m_nFrames) << fall;
    // Only the marker bit is compared. Other bits describe the object's state: a stored picture
    // carries FLAG_ZUSATZDATEN, while the expected picture was never stored and lacks it.
    EXPECT_EQ(ist.m_nFlags & CBild::FLAG_MARKED, soll.m_nFlags & CBild::FLAG_MARKED) << fall;
    EXPECT_EQ(ist.m_nMedium, soll.m_nMedium) << fall;
    EXPECT_EQ(ist.m_nBildtyp, soll.m_nBildtyp) << fall;
    EXPECT_EQ(ist.m_nAufnahme, soll.m_nAufnahme) << fall;
    EXPECT_EQ(ist.m_nBewertung, soll.m_nBewertung) << fall;
    EXPECT_EQ(ist.m_nFotograf, soll.m_nFotograf) << fall;
    EXPECT_EQ(ist.m_nRechte, soll.m_nRechte) << fall;
    EXPECT_EQ(ist.m_Thesaurus, soll.m_Thesaurus) << fall;
}

// Each case stores a changed sample picture, checks the raw column bytes through the second
// connection, reads the picture back and compares it with an expected one. The byte check matters
// on its own: a write and a read that were wrong in the same way would still agree with each
// other.
TEST_F(RecSetSQLite, PicturesRoundTripThroughTheStoredColumns)
{
    // 2 + 293 + 5 characters. It already contains K=0, so storing the unmarked picture adds
    // nothing and the split stays at exactly 255 and 45.
    const QString option300 = u"A="_qs + QString(293, u'o') + u";K=0;"_qs; // 300 characters
    // 2 + 598 characters, longer than the two option columns hold together (2 x 255 = 510), so the
    // last 90 are cut off.
    const QString option600 = u"A="_qs + QString(598, u'o');
    // The first 254 characters fill positions 0 to 253, and the emoji takes two UTF-16 units at
    // 254 and 255. A cut after 255 units would fall between the two, so Option1 has to end at 254
    // and the whole emoji moves to Option2.
    const QString emojiAnDerGrenze
        = u"A="_qs + QString(252, u'o') + QString::fromUtf8("\xF0\x9F\x93\xB7") + u";K=0;"_qs;
    // The dash and the euro sign exist in Windows-1252 but not in Latin-1, so this text tells the
    // two encodings apart.
    const QString umlaute = QStringLiteral("Größe über Äpfel – 5 €");
    // These letters and the emoji have no place in Windows-1252, so the text has to be stored as
    // UTF-8 with the three marker bytes in front.
    const QString polnisch = QString::fromUtf8("Zażółć gęślą jaźń \xF0\x9F\x93\xB7");

    struct Spalte
    {
        const char* sql; // ?1 = key
        QByteArray bytes;
    };
    struct Fall
    {
        const char* name;
        std::function<void(CBild&)> setzen; // the picture to store
        std::function<void(CBild&)> erwartet; // what reading gives instead, where it differs
        std::vector<Spalte> spalten;
    };
    // An empty `erwartet` means that the picture must come back as it was set. It is filled where
    // storing or reading changes a value: the option cut at 510 characters, an invalid date that
    // becomes null, the frame count taken from F=, and the rights code 255 that reads as 0.
    const std::vector<Fall> faelle = {
        { "Umlaute als Windows-1252", [&](CBild& b) { b.SetText(umlaute, CBild::TEXT_BESCHREIBUNG); }, {},
            { { "SELECT Beschreibung FROM [TEXT] WHERE ID=?1", StoredText::toWindows1252(umlaute) } } },
        { "Polnisch und Emoji als UTF-8", [&](CBild& b) { b.SetText(polnisch, CBild::TEXT_HERKUNFT); }, {},
            { { "SELECT Herkunft FROM [TEXT] WHERE ID=?1", "\xEF\xBB\xBF" + polnisch.toUtf8() } } },
        { "SQL im Text bleibt Text",
            [](CBild& b) { b.SetText(u"x'); DROP TABLE [TEXT]; --"_qs, CBild::TEXT_BEMERKUNG); }, {},
            { { "SELECT Bemerkung FROM [TEXT] WHERE ID=?1", "x'); DROP TABLE [TEXT]; --" } } },
        { "Option mit 300 Zeichen: 255 + 45", [&](CBild& b) { b.SetText(option300, CBild::TEXT_OPTION); }, {},
            { { "SELECT Option1 FROM [TEXT] WHERE ID=?1", option300.left(255).toLatin1() },
                { "SELECT Option2 FROM [TEXT] WHERE ID=?1", option300.mid(255).toLatin1() } } },
        { "Option mit 600 Zeichen endet bei 510", [&](CBild& b) { b.SetText(option600, CBild::TEXT_OPTION); },
            [&](CBild& b) { b.SetText(option600.left(510), CBild::TEXT_OPTION); },
            { { "SELECT length(Option2) FROM [TEXT] WHERE ID=?1", "255" } } },
        { "Emoji an der Grenze wird nicht zerteilt",
            [&](CBild& b) { b.SetText(emojiAnDerGrenze, CBild::TEXT_OPTION); }, {},
            { { "SELECT Option1 FROM [TEXT] WHERE ID=?1", emojiAnDerGrenze.left(254).toLatin1() } } },
        { "Markiert: K=1, Bildanzahl F=",
            [](CBild& b) {
                // The marker is held as a flag in memory and as K= in the option text in the file.
                // Only the flag is set here, so the K=1 found in Option1 has to come from storing.
                b.m_nFlags |= CBild::FLAG_MARKED;
                b.SetText(u"F=3;"_qs, CBild::TEXT_OPTION);
            },
            [](CBild& b) { b.m_nFrames = 3; }, { { "SELECT Option1 FROM [TEXT] WHERE ID=?1", "F=3;K=1;" } } },
        { "Datum null", [](CBild& b) { b.SetDatum(COleDateTime::Null()); }, {},
            { { "SELECT Datum FROM [TEXT] WHERE ID=?1", "" } } },
        { "Datum ungültig wird leer", [](CBild& b) { b.m_Datum.SetDateTime(2021, 2, 30, 0, 0, 0); },
            [](CBild& b) { b.SetDatum(COleDateTime::Null()); },
            { { "SELECT Datum FROM [TEXT] WHERE ID=?1", "" } } },
        { "Datum mit Zeit", [](CBild& b) { b.SetDatum(COleDateTime(1955, 11, 5, 6, 7, 8)); }, {},
            { { "SELECT Datum FROM [TEXT] WHERE ID=?1", "1955-11-05 06:07:08" } } },
        { "Zusatzdaten",
            [](CBild& b) {
                b.SetText(u"Sig 1"_qs, CBild::TEXT_SIGNATUR);
                b.SetText(u"B-77"_qs, CBild::TEXT_BESTELLNUMMER);
                b.SetText(u"Jürgen"_qs, CBild::TEXT_BENUTZERNAME);
                b.SetText(u"erfasst"_qs, CBild::TEXT_ERFBEMERKUNG);
                b.SetErfDatum(COleDateTime(2004, 3, 5, 14, 30, 7));
                // The codes from here to m_nFotograf all differ, so two columns mixed up while
                // writing or reading would show.
                b.m_nMedium = 1;
                b.m_nBildtyp = 2;
                b.m_nAufnahme = 3;
                b.m_nBewertung = 4;
                b.m_nFotograf = 5;
                b.m_nRechte = 255;
                // Deliberately unsorted: the list has to keep its order in the column and on
                // reading.
                b.m_Thesaurus = { 12, 7, 30 };
            },
            [](CBild& b) { b.m_nRechte = 0; }, // stored as written, read as "no value"
            { { "SELECT Thesaurus FROM [TEXTZUSATZ] WHERE ID=?1", "12,7,30" },
                { "SELECT Rechte FROM [TEXTZUSATZ] WHERE ID=?1", "255" },
                { "SELECT ErfDatum FROM [TEXTZUSATZ] WHERE ID=?1", "2004-03-05 14:30:07" },
                { "SELECT Benutzername FROM [TEXTZUSATZ] WHERE ID=?1", "J\xFCrgen" } } },
        { "Ohne Zusatzdaten", [](CBild&) {}, {},
            { { "SELECT Thesaurus FROM [TEXTZUSATZ] WHERE ID=?1", "" },
                { "SELECT ErfDatum FROM [TEXTZUSATZ] WHERE ID=?1", "" },
                { "SELECT PixelSize FROM [TEXT] WHERE ID=?1", "0" } } },
    };

    RohDB roh(m_strDatei);
    for (const Fall& fall : faelle) {
        // AddBild changes the picture it is given: it sets the key and FLAG_ZUSATZDATEN. The flag
        // is expected even in the case without additional data, since a TEXTZUSATZ row is written
        // for it too.
        auto pBild = beispiel();
        fall.setzen(*pBild);
        const qint64 nKey = m_DB.AddBild(*pBild);
        ASSERT_GT(nKey, 0) << fall.name;
        EXPECT_EQ(pBild->m_nKey, nKey) << fall.name;
        EXPECT_TRUE(pBild->m_nFlags & CBild::FLAG_ZUSATZDATEN) << fall.name;
        for (const Spalte& s : fall.spalten)
            EXPECT_EQ(roh.wert(s.sql, nKey), s.bytes) << fall.name << ": " << s.sql;

        // The expected picture is built anew instead of reusing pBild, which AddBild has already
        // changed.
        auto pSoll = beispiel();
        fall.setzen(*pSoll);
        // Storing writes the marker into the option text in either state, so a sample without any
        // option text reads back as "K=0;" and the expected text needs the same entry. This has to
        // come before `erwartet`, which may replace the whole option text, as the 600 character
        // case does.
        pSoll->SetOption(u"K="_qs, (pSoll->m_nFlags & CBild::FLAG_MARKED) ? u"1"_qs : u"0"_qs);
        if (fall.erwartet)
            fall.erwartet(*pSoll);
        // A key other than the fixture's DB1 is passed to show that the picture carries the key
        // the caller gave.
        std::unique_ptr<CBild> pGelesen = m_DB.ReadBild(u"DB2"_qs, nKey);
        ASSERT_TRUE(pGelesen) << fall.name;
        EXPECT_EQ(pGelesen->m_nKey, nKey) << fall.name;
        EXPECT_EQ(pGelesen->GetText(CBild::TEXT_DBKEY), u"DB2"_qs) << fall.name;
        erwarteGleich(*pSoll, *pGelesen, fall.name);
    }
    EXPECT_TRUE(m_Fake.meldungen.isEmpty()) << m_Fake.meldungen.join(u'\n').toStdString();
}

// Each case adds a sample, overwrites one column through the second connection with bytes this
// program would not write itself, and reads the picture through the database object. Damaged
// values must never make the read fail: they fall back to null, to a default or to a shortened
// value.
TEST_F(RecSetSQLite, ValuesWrittenByOtherProgramsReadAsTheRulesSay)
{
    struct Fall
    {
        const char* name;
        const char* spalte; // "UPDATE ... SET <col> = ?2 WHERE ID = ?1"
        QByteArray roh;
        std::function<void(const CBild&)> pruefen;
    };
    // Builds a check from the expected status and text. The text pointer is captured as it is,
    // which holds because callers pass string literals.
    auto datumIst = [](int status, const char* text = "") {
        return [status, text](const CBild& b) {
            EXPECT_EQ(int(b.m_Datum.GetStatus()), status);
            EXPECT_EQ(iso(b.m_Datum), QString::fromLatin1(text));
        };
    };
    // Unreadable or impossible dates and the zero point 1899-12-30 00:00:00 read as null. A date
    // that is well formed but outside the range of COleDateTime, such as year 10000, reads as
    // invalid instead.
    const std::vector<Fall> faelle = {
        { "Datum kein Datum", "UPDATE [TEXT] SET Datum = ?2 WHERE ID = ?1", "gestern",
            datumIst(COleDateTime::null) },
        { "Datum 30.02.", "UPDATE [TEXT] SET Datum = ?2 WHERE ID = ?1", "2021-02-30 10:00:00",
            datumIst(COleDateTime::null) },
        { "Datum 0", "UPDATE [TEXT] SET Datum = ?2 WHERE ID = ?1", "1899-12-30 00:00:00",
            datumIst(COleDateTime::null) },
        { "Datum außerhalb", "UPDATE [TEXT] SET Datum = ?2 WHERE ID = ?1", "10000-01-01 00:00:00",
            datumIst(COleDateTime::invalid) },
        { "Datum ohne Zeit", "UPDATE [TEXT] SET Datum = ?2 WHERE ID = ?1", "2001-09-09",
            datumIst(COleDateTime::valid, "2001-09-09 00:00:00") },
        { "Datum deutsch", "UPDATE [TEXT] SET Datum = ?2 WHERE ID = ?1", "09.09.2001 03:46",
            datumIst(COleDateTime::valid, "2001-09-09 03:46:00") },
        { "Datum mit Bruchteil", "UPDATE [TEXT] SET Datum = ?2 WHERE ID = ?1", " 2001-09-09T03:46:40.250 ",
            datumIst(COleDateTime::valid, "2001-09-09 03:46:40") },
        { "Thesaurus 12 Felder, 0 und Text übersprungen",
            "UPDATE [TEXTZUSATZ] SET Thesaurus = ?2 WHERE ID = ?1", "1,0,abc,4,5,6,7,8,9,10,11,12",
            [](const CBild& b) {
                // Of the twelve fields, 0 and "abc" yield nothing, and 11 and 12 at the end are no
                // longer taken, which leaves 1 and 4 to 10.
                EXPECT_EQ(b.m_Thesaurus, (QList<quint16> { 1, 4, 5, 6, 7, 8, 9, 10 }));
            } },
        { "Thesaurus wie atoi, 16 Bit", "UPDATE [TEXTZUSATZ] SET Thesaurus = ?2 WHERE ID = ?1",
            " 5x,65536,65537,-1,",
            [](const CBild& b) {
                // " 5x" gives 5, as leading blanks and trailing text are ignored. 65536 becomes 0
                // in 16 bits and is skipped, 65537 becomes 1, -1 becomes 65535, and the empty
                // field after the last comma adds nothing.
                EXPECT_EQ(b.m_Thesaurus, (QList<quint16> { 5, 1, 65535 }));
            } },
        { "F=0 ist ein Bild", "UPDATE [TEXT] SET Option1 = ?2 WHERE ID = ?1", "F=0;K=7;",
            [](const CBild& b) {
                // A frame count of 0 is raised to 1, so a reader can rely on at least one frame.
                EXPECT_EQ(b.m_nFrames, 1);
                // K=7 counts as marked although storing writes only 0 or 1.
                EXPECT_TRUE(b.m_nFlags & CBild::FLAG_MARKED);
            } },
        { "Text in Windows-1252", "UPDATE [TEXT] SET Such1 = ?2 WHERE ID = ?1",
            "Stra\xDF"
            "e",
            [](const CBild& b) { EXPECT_EQ(b.GetText(CBild::TEXT_SUCH1), u"Straße"_qs); } },
        { "Endung nur 4 Zeichen", "UPDATE [TEXT] SET Extention = ?2 WHERE ID = ?1", "jpeg2",
            [](const CBild& b) { EXPECT_EQ(b.GetExtention(), u"jpeg"_qs); } },
        { "Code wird auf 8 Bit gekürzt", "UPDATE [TEXTZUSATZ] SET Medium = CAST(?2 AS INTEGER) WHERE ID = ?1",
            "257", [](const CBild& b) { EXPECT_EQ(b.m_nMedium, 1); } },
    };
    RohDB roh(m_strDatei);
    for (const Fall& fall : faelle) {
        auto pBild = beispiel();
        const qint64 nKey = m_DB.AddBild(*pBild);
        ASSERT_TRUE(roh.execMitText(fall.spalte, nKey, fall.roh)) << fall.name;
        std::unique_ptr<CBild> pGelesen = m_DB.ReadBild({}, nKey);
        ASSERT_TRUE(pGelesen) << fall.name;
        // The checks run inside a lambda that does not know its case; the trace adds the name to
        // their failure messages.
        SCOPED_TRACE(fall.name);
        fall.pruefen(*pGelesen);
    }

    // NULL everywhere (a row from a program that wrote only the key).
    ASSERT_TRUE(roh.exec("INSERT INTO [TEXT] (ID) VALUES (500)"));
    // Both tables get a bare row, so the NULL columns of the additional data are read too, not
    // just a missing row.
    ASSERT_TRUE(roh.exec("INSERT INTO [TEXTZUSATZ] (ID) VALUES (500)"));
    std::unique_ptr<CBild> pLeer = m_DB.ReadBild({}, 500);
    ASSERT_TRUE(pLeer);
    EXPECT_TRUE(pLeer->m_Datum.isNull());
    EXPECT_TRUE(pLeer->m_ErfDatum.isNull());
    EXPECT_EQ(pLeer->m_nSort, 0);
    EXPECT_TRUE(pLeer->GetText(CBild::TEXT_OPTION).isEmpty());
    EXPECT_TRUE(pLeer->m_Thesaurus.isEmpty());
    // A missing F= entry gives one frame, the same as F=0 above.
    EXPECT_EQ(pLeer->m_nFrames, 1);
}

// StoredText::decode is the reference here: the test does not say which encoding a byte sequence
// has, only that each text column reads the same as the codec does. Each of the 9 byte sequences
// goes through 5 columns, every time on a new row.
TEST_F(RecSetSQLite, EveryTextColumnReadsAsTheCodecReadsItsBytes)
{
    struct Fall
    {
        const char* name;
        QByteArray roh;
    };
    // The NUL case is given with its length, because a plain literal would end at the NUL and test
    // only "ab".
    const Fall faelle[] = {
        { "ASCII", "Hafen bei Nacht" },
        { "Windows-1252 oben",
            "Stra\xDF"
            "e \xC4\xD6\xDC" },
        { "Windows-1252 80 bis 9F", "\x80 \x8A\x8C\x99\x9F \x81" },
        { "UTF-8 mit Marke", "\xEF\xBB\xBF\xC3\x84\xE2\x82\xAC" },
        { "Marke vor Unsinn", "\xEF\xBB\xBF\xFF\xFE" },
        { "UTF-8 kyrillisch", "\xD0\x9F\xD1\x80\xD0\xB8" },
        { "UTF-8 drei Bytes", "\xE2\x82\xAC 5" },
        { "Spaß wie Windows-1252", "Spa\xC3\x9F" },
        { "mit NUL", QByteArray("ab\0cd", 5) },
    };
    struct Spalte
    {
        const char* sql;
        int slot;
    };
    // The option statement also fills Option2, so that the joining of the two columns is checked
    // together with the decoding.
    const Spalte spalten[] = {
        { "UPDATE [TEXT] SET Beschreibung = ?2 WHERE ID = ?1", CBild::TEXT_BESCHREIBUNG },
        { "UPDATE [TEXT] SET Such2 = ?2 WHERE ID = ?1", CBild::TEXT_SUCH2 },
        { "UPDATE [TEXT] SET Dateiname = ?2 WHERE ID = ?1", CBild::TEXT_DATEINAME },
        { "UPDATE [TEXT] SET Option1 = ?2, Option2 = 'X=1;' WHERE ID = ?1", CBild::TEXT_OPTION },
        { "UPDATE [TEXT] SET Memo1 = ?2 WHERE ID = ?1", CBild::TEXT_MEMO1 },
    };
    RohDB roh(m_strDatei);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QString soll = StoredText::decode(fall.roh);
        // Picture texts end at the first NUL, so the five bytes of the last case are expected as
        // "ab".
        if (const qsizetype nul = soll.indexOf(QChar(u'\0')); nul >= 0)
            soll.truncate(nul);
        for (const Spalte& spalte : spalten) {
            auto pBild = beispiel();
            const qint64 nKey = m_DB.AddBild(*pBild);
            ASSERT_TRUE(roh.execMitText(spalte.sql, nKey, fall.roh)) << spalte.sql;
            ASSERT_TRUE(roh.execMitText("UPDATE [TEXT] SET Extention = ?2 WHERE ID = ?1", nKey, fall.roh));
            std::unique_ptr<CBild> pGelesen = m_DB.ReadBild({}, nKey);
            ASSERT_TRUE(pGelesen);
            // Option1 and Option2 are joined before the text is cut. Without a NUL the result ends
            // in "X=1;"; with one, everything behind it goes, including Option2. Comparing the
            // lengths (2 against 5 in the NUL case) tells whether `soll` was cut.
            const QString erwartet
                = spalte.slot == CBild::TEXT_OPTION && soll.size() == StoredText::decode(fall.roh).size()
                ? soll + u"X=1;"_qs
                : soll;
            EXPECT_EQ(pGelesen->GetText(spalte.slot), erwartet) << spalte.sql;
            // The other texts stay whole beside it.
            EXPECT_EQ(pGelesen->GetText(CBild::TEXT_HERKUNFT), u"Herkunft"_qs);
            // The extension follows a different rule: it takes the first EXTENTION_MAX characters
            // of the decoded text and is not cut at a NUL.
            EXPECT_EQ(pGelesen->GetExtention(), StoredText::decode(fall.roh).left(CBild::EXTENTION_MAX));
        }
    }
}

TEST_F(RecSetSQLite, DateTextsEncodeAndDecode)
{
    EXPECT_EQ(CRecSetSQLite::EncodeDatum(COleDateTime(2023, 5, 17, 10, 20, 30)), "2023-05-17 10:20:30");
    // The year is padded to four digits, so each stored date has the same width.
    EXPECT_EQ(CRecSetSQLite::EncodeDatum(COleDateTime(200, 1, 2, 0, 0, 0)), "0200-01-02 00:00:00");
    EXPECT_EQ(CRecSetSQLite::EncodeDatum(COleDateTime::Null()), "");
    // Null and invalid dates both encode to an empty text, so the difference is lost in the file:
    // an invalid date comes back as null.
    EXPECT_EQ(CRecSetSQLite::EncodeDatum(COleDateTime(1.0, COleDateTime::invalid)), "");

    struct Fall
    {
        const char* text;
        COleDateTime::DateTimeStatus status;
        const char* formatiert;
    };
    // A text that cannot be a date (29 February 2023, hour 24, a trailing character, a lone
    // number) gives null, while year 99 is readable but lies below the range that starts at year
    // 100 and gives invalid. 1899-12-30 is null only at exactly midnight, the zero value; one
    // second later it is a valid date.
    const Fall faelle[] = {
        { "", COleDateTime::null, "" },
        { "   ", COleDateTime::null, "" },
        { "2023-05-17 10:20:30", COleDateTime::valid, "2023-05-17 10:20:30" },
        { "2024-02-29 23:59:59", COleDateTime::valid, "2024-02-29 23:59:59" },
        { "2023-02-29", COleDateTime::null, "" },
        { "2023-05-17 24:00:00", COleDateTime::null, "" },
        { "2023-05-17 10:20:30x", COleDateTime::null, "" },
        { "17.05.2023", COleDateTime::valid, "2023-05-17 00:00:00" },
        { "0099-12-31 00:00:00", COleDateTime::invalid, "" },
        { "9999-12-31 23:59:59", COleDateTime::valid, "9999-12-31 23:59:59" },
        { "1899-12-30 00:00:01", COleDateTime::valid, "1899-12-30 00:00:01" },
        { "1899-12-30 00:00:00", COleDateTime::null, "" },
        { "12", COleDateTime::null, "" },
    };
    for (const Fall& f : faelle) {
        const COleDateTime d = CRecSetSQLite::DecodeDatum(f.text, int(qstrlen(f.text)));
        EXPECT_EQ(d.GetStatus(), f.status) << f.text;
        EXPECT_EQ(iso(d), QString::fromLatin1(f.formatiert)) << f.text;
    }
    // A null pointer with length 0 is what an SQL NULL column delivers.
    EXPECT_TRUE(CRecSetSQLite::DecodeDatum(nullptr, 0).isNull());
}

// Follows one update from the picture to the file and the undo record, then shows that
// RestoreTexte, the way back, writes texts without producing another record.
TEST_F(RecSetSQLite, UpdateHandsOutUndoRecordWithTheStoredValuesOnceWritten)
{
    auto pBild = beispiel();
    // Option text and flag both say "marked" at the start, so the update below can show which of
    // them decides.
    pBild->SetText(u"K=1;"_qs, CBild::TEXT_OPTION);
    pBild->m_nFlags |= CBild::FLAG_MARKED;
    const qint64 nKey = m_DB.AddBild(*pBild);
    ASSERT_GT(nKey, 0);
    ASSERT_TRUE(m_Undo.empty()); // adding is no change to undo

    RohDB roh(m_strDatei);
    // The sink sees the file after the update: only a stored write is handed on, and the
    // record still carries the old row's values.
    QByteArray beschreibungBeiAbgabe;
    // Replaces the fixture's sink for the rest of this test. It captures locals by reference, so
    // no update may hand on a record once the test body has ended.
    changeServices([&](CoreServices& s) {
        s.features.undoSink = [&](std::unique_ptr<CUndoData> p) {
            // Another connection sees only committed data, so reading "neu" here proves that the
            // update was committed before the record was handed on.
            beschreibungBeiAbgabe = roh.wert("SELECT Beschreibung FROM [TEXT] WHERE ID=?1", nKey);
            m_Undo.push_back(std::move(p));
        };
    });

    pBild->SetText(u"neu"_qs, CBild::TEXT_BESCHREIBUNG);
    pBild->SetText(u"Neue Bemerkung"_qs, CBild::TEXT_BEMERKUNG);
    pBild->SetText(u"Neues Memo"_qs, CBild::TEXT_MEMO1);
    pBild->m_nSort = 7;
    // Only the flag is cleared; the option text still says K=1. The column is expected as "K=0;",
    // so on storing the flag wins over the text.
    pBild->m_nFlags &= ~CBild::FLAG_MARKED;
    ASSERT_TRUE(m_DB.UpdateBild(*pBild));

    ASSERT_EQ(m_Undo.size(), 1u);
    const CUndoData& u = *m_Undo.front();
    EXPECT_EQ(beschreibungBeiAbgabe, "neu");
    // The indexes are the picture's text slots: 0 description, 1 origin, 4 remark.
    EXPECT_EQ(u.m_strAlt[0], u"Beschreibung"_qs);
    EXPECT_EQ(u.m_strAlt[1], u"Herkunft"_qs);
    EXPECT_EQ(u.m_strAlt[4], u"Bemerkung"_qs);
    EXPECT_EQ(u.m_nSortAlt, 42);
    EXPECT_EQ(u.m_nMarkerAlt, 1);
    EXPECT_EQ(u.m_strNeu[0], u"neu"_qs);
    EXPECT_EQ(u.m_strNeu[4], u"Neue Bemerkung"_qs);
    EXPECT_EQ(u.m_nSortNeu, 7);
    EXPECT_EQ(u.m_nMarkerNeu, 0);
    EXPECT_EQ(u.m_nKey, nKey);
    // The record points to the caller's own picture and not to a copy, so the pointer is good only
    // as long as that picture exists.
    EXPECT_EQ(u.m_pBild, pBild.get());
    EXPECT_TRUE(u.m_strDBKey.isEmpty());
    EXPECT_TRUE(u.IsGeaendert());

    EXPECT_EQ(roh.wert("SELECT Beschreibung FROM [TEXT] WHERE ID=?1", nKey), "neu");
    EXPECT_EQ(roh.wert("SELECT Memo1 FROM [TEXT] WHERE ID=?1", nKey), "Neues Memo");
    EXPECT_EQ(roh.wert("SELECT Option1 FROM [TEXT] WHERE ID=?1", nKey), "K=0;");

    // Writing back the old texts (undo) makes no undo record and leaves the memo.
    pBild->SetText(u"zurück"_qs, CBild::TEXT_BESCHREIBUNG);
    pBild->SetText(u"anderes Memo"_qs, CBild::TEXT_MEMO1);
    EXPECT_TRUE(m_DB.RestoreTexte(*pBild));
    EXPECT_EQ(m_Undo.size(), 1u);
    // The literal is split after the escape because a "c" directly behind it would be read as
    // another hex digit.
    EXPECT_EQ(roh.wert("SELECT Beschreibung FROM [TEXT] WHERE ID=?1", nKey),
        "zur\xFC"
        "ck");
    EXPECT_EQ(roh.wert("SELECT Memo1 FROM [TEXT] WHERE ID=?1", nKey), "Neues Memo");

    pBild->SetBildSize(640, 480);
    EXPECT_TRUE(m_DB.UpdateBildSize(*pBild));
    EXPECT_EQ(roh.wert("SELECT Bildbreite || 'x' || Bildhoehe FROM [TEXT] WHERE ID=?1", nKey), "640x480");
}

// A write the database refuses (a trigger of the text row, of the additional data, which
// takes the text row back with it) fails, leaves the row as stored and hands on no record.
TEST_F(RecSetSQLite, ARefusedUpdateHandsOnNoUndoRecord)
{
    // The first trigger stops the text row itself. The second lets that row through and fails at
    // the additional data, so the stored description survives only if both writes are rolled back
    // together.
    const char* const faelle[] = {
        "CREATE TRIGGER sperre BEFORE UPDATE ON [TEXT] BEGIN SELECT RAISE(ABORT, 'nein'); END",
        "CREATE TRIGGER sperre BEFORE UPDATE ON [TEXTZUSATZ] BEGIN SELECT RAISE(ABORT, 'nein'); END",
    };
    for (const char* pszSperre : faelle) {
        SCOPED_TRACE(pszSperre);
        auto pBild = beispiel();
        const qint64 nKey = m_DB.AddBild(*pBild);
        ASSERT_GT(nKey, 0);
        pBild->SetText(u"Zusatz"_qs, CBild::TEXT_SIGNATUR);
        ASSERT_TRUE(m_DB.UpdateBild(*pBild));
        // The successful update before the trigger has handed on a record of its own, which must
        // not be counted below.
        m_Undo.clear();
        RohDB roh(m_strDatei);
        // Set up only after the picture is stored and updated once, so that nothing but the update
        // under test is refused.
        ASSERT_TRUE(roh.exec(pszSperre));

        pBild->SetText(u"abgelehnt"_qs, CBild::TEXT_BESCHREIBUNG);
        pBild->SetText(u"auch abgelehnt"_qs, CBild::TEXT_SIGNATUR);
        EXPECT_FALSE(m_DB.UpdateBild(*pBild));
        EXPECT_TRUE(m_Undo.empty()) << "a write that never happened cannot be taken back";
        EXPECT_EQ(roh.wert("SELECT Beschreibung FROM [TEXT] WHERE ID=?1", nKey), "Beschreibung");
        // The user is told exactly once, even when the failure comes from the second table.
        EXPECT_EQ(m_Fake.modalCount(), 1) << qPrintable(m_Fake.meldungen.join(u'\n'));
        // Both triggers use the same name, and the next round needs an update that works, so the
        // trigger has to go before the loop continues.
        ASSERT_TRUE(roh.exec("DROP TRIGGER sperre"));
        m_Fake.meldungen.clear();
        m_Fake.shown.clear();
    }
}

TEST_F(RecSetSQLite, UpdateOfAMissingRowWritesNothingAndFails)
{
    CBild bild;
    bild.m_nKey = 999;
    // Gives the picture additional data to store. Without it an empty TEXTZUSATZ would prove
    // nothing, as empty additional data are not inserted anyway.
    bild.SetText(u"Sig"_qs, CBild::TEXT_SIGNATUR);
    EXPECT_FALSE(m_DB.UpdateBild(bild));
    EXPECT_FALSE(m_DB.RestoreTexte(bild));
    EXPECT_TRUE(m_Undo.empty());
    RohDB roh(m_strDatei);
    // No orphaned additional data may be left behind for a picture whose text row does not exist.
    EXPECT_EQ(roh.wert("SELECT count(*) FROM [TEXTZUSATZ]"), "0");

    // Key 0 was never stored: nothing to do, nothing fails.
    CBild neu;
    EXPECT_TRUE(m_DB.UpdateBild(neu));
    EXPECT_TRUE(m_DB.RestoreTexte(neu));
    EXPECT_TRUE(m_DB.UpdateBildSize(neu));
    EXPECT_TRUE(m_Fake.meldungen.isEmpty());
}

TEST_F(RecSetSQLite, AdditionalDataOfAPictureWithoutRowAreInsertedOnUpdate)
{
    auto pBild = beispiel();
    const qint64 nKey = m_DB.AddBild(*pBild);
    RohDB roh(m_strDatei);
    // AddBild writes a TEXTZUSATZ row for each picture, so a picture without one can only be had
    // by deleting it.
    ASSERT_TRUE(roh.exec("DELETE FROM [TEXTZUSATZ]"));

    std::unique_ptr<CBild> pGelesen = m_DB.ReadBild({}, nKey);
    ASSERT_TRUE(pGelesen);
    // Reading leaves the flag unset when no row was found, so the picture itself knows whether its
    // additional data exist in the file.
    EXPECT_FALSE(pGelesen->m_nFlags & CBild::FLAG_ZUSATZDATEN);

    // Nothing to keep: no empty row is made.
    EXPECT_TRUE(m_DB.UpdateBild(*pGelesen));
    EXPECT_EQ(roh.wert("SELECT count(*) FROM [TEXTZUSATZ]"), "0");

    pGelesen->SetText(u"Signatur 9"_qs, CBild::TEXT_SIGNATUR);
    pGelesen->m_Thesaurus = { 3 };
    EXPECT_TRUE(m_DB.UpdateBild(*pGelesen));
    // The flag is set in the caller's picture as soon as the row is inserted, so the object
    // matches the file again without being read anew.
    EXPECT_TRUE(pGelesen->m_nFlags & CBild::FLAG_ZUSATZDATEN);
    EXPECT_EQ(
        roh.wert("SELECT Signatur || '|' || Thesaurus FROM [TEXTZUSATZ] WHERE ID=?1", nKey), "Signatur 9|3");

    // The row is there now: a second update changes it in place.
    pGelesen->SetText(u"Signatur 10"_qs, CBild::TEXT_SIGNATUR);
    EXPECT_TRUE(m_DB.UpdateBild(*pGelesen));
    EXPECT_EQ(roh.wert("SELECT count(*) FROM [TEXTZUSATZ]"), "1");
    EXPECT_EQ(roh.wert("SELECT Signatur FROM [TEXTZUSATZ] WHERE ID=?1", nKey), "Signatur 10");
}

TEST_F(RecSetSQLite, InvalidDatesOnUpdateKeepTheStoredDates)
{
    auto pBild = beispiel();
    pBild->SetErfDatum(COleDateTime(2010, 1, 2, 3, 4, 5));
    const qint64 nKey = m_DB.AddBild(*pBild);
    // Written straight into the members: month 13 and 31 February give status invalid, as a date
    // typed wrongly would.
    pBild->m_Datum.SetDateTime(2021, 13, 1, 0, 0, 0);
    pBild->m_ErfDatum.SetDateTime(2021, 2, 31, 0, 0, 0);
    ASSERT_EQ(pBild->m_Datum.GetStatus(), COleDateTime::invalid);
    pBild->SetText(u"geändert"_qs, CBild::TEXT_BESCHREIBUNG);
    EXPECT_TRUE(m_DB.UpdateBild(*pBild));

    RohDB roh(m_strDatei);
    // Unlike AddBild, which stores an invalid date as empty, an update leaves the column alone,
    // while the other columns of the same row are still written.
    EXPECT_EQ(roh.wert("SELECT Datum FROM [TEXT] WHERE ID=?1", nKey), "2021-06-30 18:45:12");
    EXPECT_EQ(roh.wert("SELECT ErfDatum FROM [TEXTZUSATZ] WHERE ID=?1", nKey), "2010-01-02 03:04:05");
    EXPECT_EQ(roh.wert("SELECT Beschreibung FROM [TEXT] WHERE ID=?1", nKey), "ge\xE4ndert");

    // A null date is a wish to have none, and is written.
    pBild->SetDatum(COleDateTime::Null());
    EXPECT_TRUE(m_DB.UpdateBild(*pBild));
    EXPECT_EQ(roh.wert("SELECT Datum FROM [TEXT] WHERE ID=?1", nKey), "");
}

TEST_F(RecSetSQLite, CursorWalksAllRowsOnceAndStaysAtItsEnd)
{
    std::vector<qint64> keys;
    for (int i = 0; i < 3; ++i) {
        auto p = beispiel();
        // The sort number doubles as the position, so the loop below can check that the rows come
        // in the order they were inserted.
        p->m_nSort = i;
        keys.push_back(m_DB.AddBild(*p));
    }
    CRecSetTextSQLite* pText = m_DB.GetRecSetText();
    std::vector<qint64> gelesen;
    for (bool ok = pText->MoveFirst(); ok; ok = pText->MoveNext()) {
        CBild b;
        // Fills the picture from the row the cursor stands on. No key is passed, so the database
        // key is the one m_DB was constructed with.
        ASSERT_TRUE(m_DB.FillBild(b));
        EXPECT_EQ(b.GetText(CBild::TEXT_DBKEY), u"DB1"_qs);
        EXPECT_EQ(b.m_nSort, int(gelesen.size()));
        gelesen.push_back(b.m_nKey);
    }
    EXPECT_EQ(gelesen, keys);
    // Past the end nothing starts over.
    EXPECT_FALSE(pText->MoveNext());
    CBild b;
    // Without a current row both calls fail instead of giving the values of the last row again.
    EXPECT_FALSE(pText->FillCurrent(b));
    EXPECT_FALSE(pText->ReadCurrentPath());

    // An insert ends a walk in progress.
    ASSERT_TRUE(pText->MoveFirst());
    auto p = beispiel();
    m_DB.AddBild(*p);
    // The cursor must be moved with MoveFirst again after an insert; MoveNext neither carries on
    // nor starts over.
    EXPECT_FALSE(pText->IsOnRow());
    EXPECT_FALSE(pText->MoveNext());
}

TEST_F(RecSetSQLite, ThumbnailRowsAreWrittenReadAndDeleted)
{
    CRecSetThumbnailSQLite* pThumb = m_DB.GetRecSetThumbnail();
    // The length is explicit because the data begin with a NUL: 4 bytes plus the 6 of " thumb".
    const QByteArray blob = QByteArray("\x00\x01\xFF\xD8 thumb", 10);
    QByteArray gelesen;
    EXPECT_FALSE(pThumb->Exists(5));
    EXPECT_FALSE(pThumb->Read(5, gelesen));
    // The first argument chooses between inserting (true) and replacing (false). Replacing a
    // missing row returns false and, as checked below, shows no message.
    EXPECT_FALSE(pThumb->Write(false, 5, blob)); // no row to replace
    EXPECT_TRUE(pThumb->Write(true, 5, blob));
    EXPECT_TRUE(pThumb->Exists(5));
    ASSERT_TRUE(pThumb->Read(5, gelesen));
    EXPECT_EQ(gelesen, blob);
    EXPECT_TRUE(pThumb->Write(false, 5, QByteArray("neu")));
    ASSERT_TRUE(pThumb->Read(5, gelesen));
    EXPECT_EQ(gelesen, QByteArray("neu"));
    EXPECT_TRUE(m_Fake.meldungen.isEmpty());

    // A second insert of the same key breaks the primary key and is reported.
    EXPECT_FALSE(pThumb->Write(true, 5, blob));
    ASSERT_EQ(m_Fake.meldungen.size(), 1);
    // German, naming the file, the library's text last.
    const QString strAnfang = u"1:"_qs
        + StringTable::format(Res::IDS_SQLITE_SCHREIBEN, { m_strDatei, u"UNIQUE constraint failed"_qs });
    // Only the beginning is compared, because SQLite appends the table and column to its text.
    EXPECT_TRUE(m_Fake.meldungen.front().startsWith(strAnfang)) << m_Fake.meldungen.front().toStdString();

    EXPECT_TRUE(pThumb->Delete(5));
    EXPECT_FALSE(pThumb->Delete(5));
    EXPECT_FALSE(pThumb->Exists(5));
}

namespace {

// The pixels of a raw blob as the grid reads it: in place, through the kept select.
QImage leseRaw(CRecSetThumbnailSQLite& recSet, qint64 nKey, int* pnAufrufe = nullptr)
{
    QImage bild;
    // The blob is decoded inside the callback, since the view is only meant to be used while the
    // statement stands on the row. Without a row the callback is not called and a null image is
    // returned.
    const bool bZeile = recSet.Read(nKey, [&bild, pnAufrufe](QByteArrayView blob) {
        if (pnAufrufe)
            ++*pnAufrufe;
        ThumbnailBlob::Decode(blob, bild);
    });
    return bZeile ? bild : QImage();
}

QImage rawBild(QRgb farbe)
{
    // Width and height differ, so mixing them up cannot go unnoticed.
    QImage bild(40, 30, QImage::Format_ARGB32);
    bild.fill(farbe);
    // One pixel with four different, very small channel values and almost no opacity: swapped
    // channels, a wrong position or a conversion through premultiplied alpha would change it.
    bild.setPixel(3, 4, qRgba(1, 2, 3, 4));
    return bild;
}

} // namespace

TEST_F(RecSetSQLite, ThumbnailsAreReadInPlaceThroughTheKeptSelect)
{
    // One opaque and one half transparent image, so that the alpha channel is tested as well.
    const QImage rot = rawBild(qRgba(200, 10, 10, 255));
    const QImage blau = rawBild(qRgba(10, 10, 200, 128));
    CRecSetThumbnailSQLite* pThumb = m_DB.GetRecSetThumbnail();
    int nAufrufe = 0;
    EXPECT_TRUE(leseRaw(*pThumb, 7, &nAufrufe).isNull());
    EXPECT_EQ(nAufrufe, 0) << "no row, no call";
    ASSERT_TRUE(pThumb->Write(true, 7, ThumbnailBlob::EncodeRaw(rot)));
    // A row with an empty blob is something other than no row: the callback does run for it, with
    // an empty view.
    ASSERT_TRUE(pThumb->Write(true, 8, QByteArray()));

    // Read twice, and the other row in between: the statement starts afresh each time.
    EXPECT_EQ(leseRaw(*pThumb, 7, &nAufrufe), rot);
    EXPECT_EQ(nAufrufe, 1);
    bool bLeer = false;
    EXPECT_TRUE(pThumb->Read(8, [&bLeer](QByteArrayView blob) { bLeer = blob.isEmpty(); }));
    EXPECT_TRUE(bLeer) << "an empty blob reads as an empty view";
    EXPECT_EQ(leseRaw(*pThumb, 7), rot);

    // Written over after a read: the next read sees the new blob.
    ASSERT_TRUE(pThumb->Write(false, 7, ThumbnailBlob::EncodeRaw(blau)));
    EXPECT_EQ(leseRaw(*pThumb, 7), blau);
    QByteArray kopie;
    ASSERT_TRUE(pThumb->Read(7, kopie));
    EXPECT_EQ(kopie, ThumbnailBlob::EncodeRaw(blau));

    // Between reads the kept statement holds no lock: another connection can write, and
    // the file can be compacted.
    {
        // The inner block closes the other connection before the file is compacted.
        RohDB andere(m_strDatei);
        EXPECT_TRUE(andere.exec("UPDATE [THUMBNAIL] SET Thumbnail = X'00' WHERE ID = 8"));
    }
    // SQLite refuses to compact while a statement of the connection is still running, so this
    // succeeds only if each read has reset the kept one.
    EXPECT_TRUE(m_DB.Vacuum());
    EXPECT_EQ(leseRaw(*pThumb, 7), blau);

    // Closed and opened again: new record sets, a new statement on the new connection.
    m_DB.Close();
    ASSERT_TRUE(m_DB.Open(m_strDatei, false, true));
    // The pointer has to be fetched again after every Open; the one from before Close must not be
    // used any more.
    pThumb = m_DB.GetRecSetThumbnail();
    EXPECT_EQ(leseRaw(*pThumb, 7), blau);
    // The second read goes through the statement that the first one prepared on the new
    // connection.
    EXPECT_EQ(leseRaw(*pThumb, 7), blau);
    m_DB.Close();
    ASSERT_TRUE(m_DB.Open(m_strDatei, false, false));
    EXPECT_EQ(leseRaw(*m_DB.GetRecSetThumbnail(), 7), blau);
    EXPECT_TRUE(m_Fake.meldungen.isEmpty());
}

// Needs the services but no database: the undo records are filled by hand here.
class UndoData : public CoreServicesFixture
{
};

TEST_F(UndoData, SinkReceivesRecordsAndChangesAreDetected)
{
    std::vector<std::unique_ptr<CUndoData>> empfangen;
    changeServices([&](CoreServices& s) {
        s.features.undoSink = [&](std::unique_ptr<CUndoData> p) { empfangen.push_back(std::move(p)); };
    });

    CBild bild;
    bild.m_nKey = 77;
    bild.SetText(u"a"_qs, 0);
    auto pUndo = std::make_unique<CUndoData>();
    // -1 marks a record that belongs to no picture yet; SetNeu below takes over key and picture
    // pointer.
    EXPECT_EQ(pUndo->m_nKey, -1);
    // The old text is set to the picture's own, and sort number and marker are equal on both sides
    // by default, so the record shows no change.
    pUndo->m_strAlt[0] = u"a"_qs;
    pUndo->SetNeu(bild);
    EXPECT_FALSE(pUndo->IsGeaendert());
    struct
    {
        const char* name;
        std::function<void(CUndoData&)> aendern;
    } faelle[] = {
        { "Text", [](CUndoData& u) { u.m_strNeu[3] = u"x"_qs; } },
        { "Sortiernummer", [](CUndoData& u) { u.m_nSortAlt = 1; } },
        { "Markierung", [](CUndoData& u) { u.m_nMarkerNeu = 1; } },
    };
    // Each case starts from a record whose two sides are equal, so the one field it alters has to
    // be enough for IsGeaendert.
    for (auto& f : faelle) {
        CUndoData u;
        u.m_strAlt = pUndo->m_strAlt;
        u.m_strNeu = pUndo->m_strNeu;
        f.aendern(u);
        EXPECT_TRUE(u.IsGeaendert()) << f.name;
    }
    // Passes ownership to the sink that is current at the moment of the call; pUndo is empty
    // afterwards.
    CUndoData::Deliver(std::move(pUndo));
    ASSERT_EQ(empfangen.size(), 1u);
    EXPECT_EQ(empfangen.front()->m_nKey, 77);
    EXPECT_EQ(empfangen.front()->m_pBild, &bild);

    // Without a sink a record is dropped (and freed: the sanitizer run would tell).
    const CUndoData::Sink meine = FeatureSlots::current().undoSink;
    changeServices([](CoreServices& s) { s.features.undoSink = {}; });
    EXPECT_TRUE(bool(meine));
    CUndoData::Deliver(std::make_unique<CUndoData>());
    EXPECT_EQ(empfangen.size(), 1u);
}

} // namespace
