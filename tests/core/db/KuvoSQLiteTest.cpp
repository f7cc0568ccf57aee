// The SQLite storage engine: creating files with the fixed schema, opening, counting
// and walking, deleting, transactions (also when COMMIT fails), integrity check and
// compaction.

#include "core/db/KuvoSQLite.h"

#include "core/db/RecSetSQLite.h"
#include "core/diag/Rueckmeldung.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

// What the user reads of a failed SQLite call: German, naming the file, the library's own
// text last (as the feedback fake records an error box).
QString sqliteMeldung(int nId, const QString& strDatei, const QString& strText)
{
    // The arguments fill the text in this order, file first. Tests compare the whole string, so a
    // wrong file name or a different library text fails them as well.
    return u"1:"_qs + StringTable::format(nId, { strDatei, strText });
}

// Another connection to the same file, as a second program would have.
struct SqliteVerbindung
{
    explicit SqliteVerbindung(const QString& datei, int flags = SQLITE_OPEN_READWRITE)
    {
        sqlite3_open_v2(QFile::encodeName(datei).constData(), &pDB, flags, nullptr);
    }
    // SQLite refuses to close a connection that still has statements, so whoever prepares one on
    // pDB must finalize it before this object goes.
    ~SqliteVerbindung() { sqlite3_close(pDB); }
    // A statement that cannot be prepared gives the single entry "<Fehler>", to be told apart from
    // the empty list of a query without rows. A row with the values neu and 640 becomes "neu|640".
    QStringList zeilen(const char* pszSql) // all rows, columns joined by "|"
    {
        QStringList ergebnis;
        sqlite3_stmt* p = nullptr;
        if (sqlite3_prepare_v2(pDB, pszSql, -1, &p, nullptr) != SQLITE_OK)
            return { u"<Fehler>"_qs };
        while (sqlite3_step(p) == SQLITE_ROW) {
            QStringList spalten;
            for (int i = 0; i < sqlite3_column_count(p); ++i)
                spalten.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(p, i))));
            ergebnis.append(spalten.join(u'|'));
        }
        sqlite3_finalize(p);
        return ergebnis;
    }
    // Hands back SQLite's own result code. No busy timeout is set on this connection, so a lock
    // held elsewhere shows at once as SQLITE_BUSY.
    int exec(const char* pszSql) { return sqlite3_exec(pDB, pszSql, nullptr, nullptr, nullptr); }
    // Public so that a test can keep a statement of its own open on the connection and with it a
    // lock.
    sqlite3* pDB = nullptr;
};

class KuvoSQLite : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        // The base class comes first, since changeServices() alters the services it has set up.
        // From then on messages land in m_Fake, where tests compare them.
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &m_Fake; });
        m_strDatei = m_Tmp.file(u"Korvinax.db"_qs);
    }

    // A created, opened database with `n` pictures.
    void anlegen(CKuvoSQLite& db, int n = 0)
    {
        // A failing ASSERT_* leaves this helper only, not the test that called it. On a new file
        // the pictures get the keys 1 to n, with "Bild 0" at key 1.
        ASSERT_TRUE(CKuvoSQLite::CreateDatenbank(m_strDatei));
        ASSERT_TRUE(db.Open(m_strDatei, false, false));
        for (int i = 0; i < n; ++i) {
            CBild b;
            b.SetText(u"Bild "_qs + QString::number(i), CBild::TEXT_BESCHREIBUNG);
            b.SetExtention(u"jpg");
            ASSERT_GT(db.AddBild(b), 0);
        }
    }

    TempTree m_Tmp;
    QString m_strDatei;
    // Collects messages until a test clears the list, so each step that checks for exact messages
    // clears it first if earlier ones may be there.
    RecordingFeedback m_Fake;
};

TEST_F(KuvoSQLite, CreatedFileHoldsExactlyTheFixedSchema)
{
    ASSERT_TRUE(CKuvoSQLite::CreateDatenbank(m_strDatei));
    SqliteVerbindung v(m_strDatei, SQLITE_OPEN_READONLY);
    // Ordering by rowid gives the order of creation. SQLite keeps the column part of a CREATE
    // TABLE as it was written, so even the tabs and blanks of the expected text count.
    const QStringList schema = v.zeilen("SELECT type, name, sql FROM sqlite_master ORDER BY rowid");
    const QStringList soll = {
        u"table|TEXT|CREATE TABLE [TEXT] (ID\t\t\t\tINTEGER PRIMARY KEY "
        u"AUTOINCREMENT,Beschreibung\tchar(255),"
        "Herkunft\t\tchar(255),Such1\t\t\tchar(255),Such2\t\t\tchar(255),Bemerkung\t\tchar(255),Dateiname\t\t"
        "char(255),Datum\t\t\tTIMESTAMP,PixelSize\t\tINTEGER,Bildbreite\t\tINTEGER,Bildhoehe\t\tINTEGER,"
        "Extention\t\tchar(4),Option1\t\tchar(255),Option2\t\tchar(255),Memo1\t\t\tTEXT,Sort\t\t\tINTEGER)"_qs,
        // made by SQLite itself for AUTOINCREMENT
        u"table|sqlite_sequence|CREATE TABLE sqlite_sequence(name,seq)"_qs,
        u"table|THUMBNAIL|CREATE TABLE [THUMBNAIL] (ID\t\t\t\tINTEGER PRIMARY KEY,Thumbnail\t\tBLOB)"_qs,
        u"table|BITMAP|CREATE TABLE [BITMAP] (ID\t   \t\tINTEGER PRIMARY KEY,Bitmap\t\tBLOB)"_qs,
        u"table|TEXTZUSATZ|CREATE TABLE [TEXTZUSATZ] (ID\t\t\t\tINTEGER PRIMARY KEY,Signatur\t\tchar(255), "
        "Bestellnummer\tchar(255), Benutzername\tchar(255), ErfBemerkung\tchar(255), ErfDatum\t\tTIMESTAMP, "
        "Medium\t\t\tINTEGER, Bildtyp\t\tINTEGER, Aufnahme\t\tINTEGER, Bewertung\t\tINTEGER, Fotograf\t\t"
        "INTEGER, Rechte\t\t\tINTEGER, Thesaurus\t\tchar(255))"_qs,
    };
    EXPECT_EQ(schema, soll);
    EXPECT_EQ(v.zeilen("PRAGMA journal_mode"), QStringList { u"delete"_qs });
    // File format bytes 18 and 19: 1 = rollback journal (2 would be WAL, unreadable by old versions).
    const QByteArray kopf = TempTree::read(m_strDatei).left(20);
    // The length 16 is given because the signature includes its closing zero byte, which a
    // comparison by C string would drop.
    EXPECT_EQ(kopf.left(16), QByteArray("SQLite format 3\0", 16));
    EXPECT_EQ(int(kopf[18]), 1);
    EXPECT_EQ(int(kopf[19]), 1);
    EXPECT_TRUE(m_Fake.meldungen.isEmpty());

    // Creating over an existing database fails on the first table and says why.
    EXPECT_FALSE(CKuvoSQLite::CreateDatenbank(m_strDatei));
    // One message, not one per table: creation stops at the first failure.
    ASSERT_EQ(m_Fake.meldungen.size(), 1);
    EXPECT_EQ(m_Fake.meldungen.front(),
        sqliteMeldung(Res::IDS_SQLITE_SCHREIBEN, m_strDatei, u"table [TEXT] already exists"_qs));
}

TEST_F(KuvoSQLite, FilesThatCannotBeOpenedAreReportedAndLeaveTheEngineClosed)
{
    struct Fall
    {
        const char* name;
        QString datei;
        bool readOnly;
        const char* meldung; ///< the library's text
    };
    // 4096 bytes without SQLite's signature. sqlite3_open_v2() does not look at the content, so
    // this case passes only if Open() also reads from the file before it reports success.
    const QString kaputt = m_Tmp.write(u"kein/Korvinax.db"_qs, QByteArray(4096, 'x'));
    // SQLite creates a file but no folders, so a path in a folder that does not exist fails for
    // writing as well as for reading.
    const Fall faelle[] = {
        { "fehlt", m_Tmp.file(u"fehlt/Korvinax.db"_qs), false, "unable to open database file" },
        { "fehlt, nur lesen", m_Tmp.file(u"fehlt/Korvinax.db"_qs), true, "unable to open database file" },
        { "keine Datenbank", kaputt, false, "file is not a database" },
    };
    for (const Fall& f : faelle) {
        m_Fake.meldungen.clear();
        CKuvoSQLite db;
        EXPECT_FALSE(db.Open(f.datei, false, f.readOnly)) << f.name;
        EXPECT_FALSE(db.IsOpen()) << f.name;
        EXPECT_EQ(db.GetAnzahl(), 0) << f.name;
        EXPECT_EQ(m_Fake.meldungen,
            QStringList { sqliteMeldung(Res::IDS_SQLITE_OEFFNEN, f.datei, QString::fromUtf8(f.meldung)) })
            << f.name;
    }
    // The failed attempts must not have created the folder or the file.
    EXPECT_FALSE(QFile::exists(m_Tmp.file(u"fehlt/Korvinax.db"_qs)));
    EXPECT_FALSE(QFile::exists(m_Tmp.file(u"fehlt"_qs)));
}

TEST_F(KuvoSQLite, FileWithoutAdditionalDataTableWorksWithoutIt)
{
    {
        // The inner block closes this connection before the engine opens the file. It makes three
        // of the four tables and leaves out [TEXTZUSATZ].
        SqliteVerbindung v(m_strDatei, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_EQ(v.exec(CRecSetTextSQLite::CREATE_TABLE), SQLITE_OK);
        ASSERT_EQ(v.exec(CRecSetThumbnailSQLite::CREATE_TABLE), SQLITE_OK);
        ASSERT_EQ(v.exec(CRecSetBitmapSQLite::CREATE_TABLE), SQLITE_OK);
    }
    CKuvoSQLite db;
    ASSERT_TRUE(db.Open(m_strDatei, false, false));
    EXPECT_FALSE(db.ExistsTextZusatz());
    EXPECT_EQ(db.GetRecSetTextZusatz(), nullptr);
    // Gives the picture a row in [THUMBNAIL], so that the Delete() on that table further down has
    // something to remove.
    db.SetThumbnailWriter([](CBild& b, CRecSetThumbnailSQLite& rs, bool bInsert) {
        return rs.Write(bInsert, b.m_nKey, QByteArray("T"));
    });

    CBild b;
    b.SetText(u"Sig"_qs, CBild::TEXT_SIGNATUR);
    const qint64 nKey = db.AddBild(b);
    ASSERT_GT(nKey, 0);
    // Signatur belongs to [TEXTZUSATZ]. Without that table the picture is still stored, the flag
    // stays off, the value reads back empty and no message appears.
    EXPECT_FALSE(b.m_nFlags & CBild::FLAG_ZUSATZDATEN);
    std::unique_ptr<CBild> p = db.ReadBild({}, nKey);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->GetText(CBild::TEXT_SIGNATUR).isEmpty());
    EXPECT_TRUE(db.UpdateBild(*p));
    EXPECT_TRUE(db.GetRecSetText()->Delete(nKey));
    EXPECT_TRUE(db.GetRecSetThumbnail()->Delete(nKey));
    EXPECT_EQ(db.GetAnzahl(), 0);
    EXPECT_TRUE(m_Fake.meldungen.isEmpty());
}

TEST_F(KuvoSQLite, KeysAreNeverHandedOutAgain)
{
    CKuvoSQLite db;
    anlegen(db);
    // Captured by reference, so the test can switch the writer off between two pictures without
    // setting a new one.
    bool bSchreibtThumbnail = true;
    db.SetThumbnailWriter([&](CBild& b, CRecSetThumbnailSQLite& rs, bool bInsert) {
        // With the switch off nothing is written and the writer reports failure; AddBild() must
        // still return a key for the third picture.
        return bSchreibtThumbnail && rs.Write(bInsert, b.m_nKey, QByteArray("JPEG"));
    });
    CBild a, b, c;
    const qint64 k1 = db.AddBild(a);
    const qint64 k2 = db.AddBild(b);
    bSchreibtThumbnail = false;
    const qint64 k3 = db.AddBild(c); // stored without thumbnail
    EXPECT_EQ(std::vector<qint64>({ k1, k2, k3 }), std::vector<qint64>({ 1, 2, 3 }));
    EXPECT_TRUE(db.ExistsThumbnail(k2));
    EXPECT_FALSE(db.ExistsThumbnail(k3));

    // The last key deleted is not handed out again.
    ASSERT_TRUE(db.GetRecSetText()->Delete(k3));
    // AUTOINCREMENT remembers the highest key ever used, 3, in sqlite_sequence. A plain INTEGER
    // PRIMARY KEY would take the highest key present plus one, 2 + 1, and hand out 3 again.
    CBild d;
    EXPECT_EQ(db.AddBild(d), 4);
}

TEST_F(KuvoSQLite, CountFollowsTheTable)
{
    CKuvoSQLite db(u"K1"_qs);
    anlegen(db);
    EXPECT_EQ(db.GetAnzahl(), 0);

    CBild a;
    a.SetExtention(u"png");
    db.AddBild(a);
    CBild b;
    b.SetText(u"/fremd/bild.gif"_qs, CBild::TEXT_DATEINAME);
    db.AddBild(b);
    SqliteVerbindung v(m_strDatei);
    // Written past the engine and with a far higher key: the count must be 3, so it can be neither
    // a number kept in memory nor the last key.
    ASSERT_EQ(v.exec("INSERT INTO [TEXT] (ID, Extention) VALUES (1234567, 'tif')"), SQLITE_OK);
    bool bOk = false;
    EXPECT_EQ(db.GetAnzahl(&bOk), 3);
    EXPECT_TRUE(bOk);

    db.Close();
    // Closed and empty both give 0; bOk alone tells them apart.
    EXPECT_EQ(db.GetAnzahl(&bOk), 0);
    EXPECT_FALSE(bOk);
}

TEST_F(KuvoSQLite, UpdateKeepsRecordAndAdditionalDataTogether)
{
    CKuvoSQLite db;
    anlegen(db, 1);
    std::unique_ptr<CBild> p = db.ReadBild({}, 1);
    ASSERT_TRUE(p);
    SqliteVerbindung v(m_strDatei);
    // Gives two entries, one row of [TEXT] and one of [TEXTZUSATZ], so a single comparison shows
    // whether either has changed.
    const QStringList vorher = v.zeilen("SELECT Beschreibung, Bildbreite FROM [TEXT] UNION ALL "
                                        "SELECT Signatur, Medium FROM [TEXTZUSATZ]");
    // Makes the write to [TEXTZUSATZ] fail. RAISE(ABORT) takes back only the statement that
    // failed, so a change already made to [TEXT] would stay unless UpdateBild() undoes it itself.
    ASSERT_EQ(
        v.exec(
            "CREATE TRIGGER sperre BEFORE UPDATE ON [TEXTZUSATZ] BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"),
        SQLITE_OK);
    p->SetText(u"neu"_qs, CBild::TEXT_BESCHREIBUNG);
    p->SetText(u"S-1"_qs, CBild::TEXT_SIGNATUR);
    p->m_nMedium = 3;
    p->SetBildSize(640, 480);

    // Outside and inside a bulk writer's transaction: neither row changes, the failure is
    // shown, and the transaction goes on.
    for (const bool bTransaktion : { false, true }) {
        SCOPED_TRACE(bTransaktion ? "in einer Transaktion" : "allein");
        m_Fake.meldungen.clear();
        if (bTransaktion) {
            ASSERT_TRUE(db.BeginTransaction());
        }
        EXPECT_FALSE(db.UpdateBild(*p));
        // The commit must still succeed: the failed update may take back its own changes but must
        // not end the transaction its caller opened.
        if (bTransaktion) {
            ASSERT_TRUE(db.CommitTransaction());
        }
        EXPECT_EQ(m_Fake.meldungen,
            QStringList { sqliteMeldung(Res::IDS_SQLITE_SCHREIBEN, m_strDatei, u"gesperrt"_qs) });
        EXPECT_EQ(v.zeilen("SELECT Beschreibung, Bildbreite FROM [TEXT] UNION ALL "
                           "SELECT Signatur, Medium FROM [TEXTZUSATZ]"),
            vorher);
    }

    // Without the obstacle both rows are written.
    ASSERT_EQ(v.exec("DROP TRIGGER sperre"), SQLITE_OK);
    m_Fake.meldungen.clear();
    EXPECT_TRUE(db.UpdateBild(*p));
    // Both halves arrive: description and width 640 in [TEXT], Signatur and Medium 3 in
    // [TEXTZUSATZ].
    EXPECT_EQ(v.zeilen("SELECT Beschreibung, Bildbreite FROM [TEXT] UNION ALL "
                       "SELECT Signatur, Medium FROM [TEXTZUSATZ]"),
        (QStringList { u"neu|640"_qs, u"S-1|3"_qs }));
    EXPECT_TRUE(m_Fake.meldungen.isEmpty());
}

TEST_F(KuvoSQLite, SizeOfAMissingRowIsNotWritten)
{
    CKuvoSQLite db;
    anlegen(db, 1);
    struct Fall
    {
        qint64 key;
        bool ok;
    };
    // Key 1 has a row and is written. Key 2 has none, which counts as failure. Key 0 stands for a
    // picture that was not stored; there is nothing to write, and that counts as success.
    for (const Fall& f : { Fall { 1, true }, Fall { 2, false }, Fall { 0, true } }) {
        CBild b;
        b.m_nKey = f.key;
        b.SetBildSize(30, 20);
        EXPECT_EQ(db.UpdateBildSize(b), f.ok) << f.key;
    }
    SqliteVerbindung v(m_strDatei, SQLITE_OPEN_READONLY);
    // One row with the new size: the failed update for key 2 has not created a row.
    EXPECT_EQ(v.zeilen("SELECT ID, Bildbreite, Bildhoehe FROM [TEXT]"), QStringList { u"1|30|20"_qs });
}

// Denies creating the table it is given to every connection made while it is installed.
class TabellenSperre
{
public:
    explicit TabellenSperre(const char* pszTabelle)
    {
        // Set before the registration, because pruefen() reads it for every connection opened from
        // then on.
        s_pszTabelle = pszTabelle;
        // The registration holds for the whole process, so it also reaches connections that
        // CreateDatenbank() opens internally. SQLite wants the entry point as void (*)(), hence
        // the cast.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&installieren));
    }
    ~TabellenSperre() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&installieren)); }
    // A copy's destructor would cancel the registration while the original still counts on it.
    TabellenSperre(const TabellenSperre&) = delete;
    TabellenSperre& operator=(const TabellenSperre&) = delete;

private:
    static int installieren(sqlite3* pDB, const char**, const sqlite3_api_routines*)
    {
        sqlite3_set_authorizer(pDB, &pruefen, nullptr);
        return SQLITE_OK;
    }
    // SQLite asks this while it compiles a statement. SQLITE_DENY makes the compilation fail with
    // "not authorized"; the table name is compared without regard to case.
    static int pruefen(void*, int nAktion, const char* pszName, const char*, const char*, const char*)
    {
        return nAktion == SQLITE_CREATE_TABLE && pszName && qstricmp(pszName, s_pszTabelle) == 0 ? SQLITE_DENY
                                                                                                 : SQLITE_OK;
    }
    // Static because SQLite calls installieren() without any user data; hence one TabellenSperre
    // at a time.
    static inline const char* s_pszTabelle = nullptr;
};

TEST_F(KuvoSQLite, AFailingCreateLeavesNoHalfMadeDatabase)
{
    struct Fall
    {
        const char* name;
        bool leereDatei; ///< an empty file lies there already
    };
    const Fall faelle[] = { { "neue Datei", false }, { "leere Datei", true } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The first round ends with a complete database under this name, which would make the
        // second round fail for another reason.
        QFile::remove(m_strDatei);
        if (f.leereDatei)
            m_Tmp.write(u"Korvinax.db"_qs, QByteArray());
        // Hidden files are listed too, so a temporary file left behind under a dot name would
        // show.
        const QStringList vorher = QDir(m_Tmp.path()).entryList(QDir::Files | QDir::Hidden);
        m_Fake.meldungen.clear();
        {
            // [TEXTZUSATZ] is the last table in the fixed schema, so the failure comes when the
            // other tables have already been made: the case in which leftovers are most likely.
            TabellenSperre sperre("TEXTZUSATZ");
            EXPECT_FALSE(CKuvoSQLite::CreateDatenbank(m_strDatei));
        }
        // The file asked for is named, not the temporary one the tables were made in.
        EXPECT_EQ(m_Fake.meldungen,
            QStringList { sqliteMeldung(Res::IDS_SQLITE_SCHREIBEN, m_strDatei, u"not authorized"_qs) });
        EXPECT_EQ(QDir(m_Tmp.path()).entryList(QDir::Files | QDir::Hidden), vorher);
        if (f.leereDatei) {
            EXPECT_EQ(QFileInfo(m_strDatei).size(), 0);
        }

        // Without the obstacle the same call makes the whole database, and nothing else.
        EXPECT_TRUE(CKuvoSQLite::CreateDatenbank(m_strDatei));
        EXPECT_EQ(
            QDir(m_Tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"Korvinax.db"_qs });
        SqliteVerbindung v(m_strDatei, SQLITE_OPEN_READONLY);
        // The four tables of the schema plus sqlite_sequence.
        EXPECT_EQ(
            v.zeilen("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), QStringList { u"5"_qs });
    }
}

TEST_F(KuvoSQLite, TransactionsNestByCountingAndCommitOnlyAtTheOutermostLevel)
{
    CKuvoSQLite db;
    anlegen(db);
    SqliteVerbindung v(m_strDatei, SQLITE_OPEN_READONLY);
    // Counts through a second connection, which sees committed rows only; db itself would also
    // count those of its open transaction.
    auto anzahlDraussen = [&] { return v.zeilen("SELECT count(*) FROM [TEXT]").value(0); };

    EXPECT_FALSE(db.CommitTransaction()); // none open
    ASSERT_TRUE(db.BeginTransaction());
    ASSERT_TRUE(db.BeginTransaction()); // an inner bulk writer
    EXPECT_EQ(db.GetTransactionDepth(), 2);
    CBild a;
    db.AddBild(a);
    EXPECT_TRUE(db.CommitTransaction());
    EXPECT_EQ(db.GetTransactionDepth(), 1);
    EXPECT_EQ(anzahlDraussen(), u"0"_qs); // the inner commit did not commit
    CBild b;
    db.AddBild(b);
    EXPECT_TRUE(db.CommitTransaction());
    EXPECT_EQ(db.GetTransactionDepth(), 0);
    EXPECT_EQ(anzahlDraussen(), u"2"_qs);

    ASSERT_TRUE(db.BeginTransaction());
    CBild c;
    db.AddBild(c);
    EXPECT_TRUE(db.RollbackTransaction());
    // The rollback has ended the transaction, so a second one finds none and returns false, as
    // CommitTransaction() does above.
    EXPECT_FALSE(db.RollbackTransaction());
    EXPECT_EQ(db.GetAnzahl(), 2);

    // Closing with an open transaction throws it away rather than half-storing it.
    ASSERT_TRUE(db.BeginTransaction());
    CBild d;
    db.AddBild(d);
    db.Close();
    // Still the two pictures from the first transaction: neither the one rolled back nor the one
    // open at Close() has reached the file.
    EXPECT_EQ(anzahlDraussen(), u"2"_qs);
    EXPECT_TRUE(m_Fake.meldungen.isEmpty());
}

TEST_F(KuvoSQLite, FailedCommitIsReportedAndRolledBack)
{
    CKuvoSQLite db;
    anlegen(db, 1);
    ASSERT_TRUE(db.BeginTransaction());
    for (int i = 0; i < 5; ++i) {
        CBild b;
        ASSERT_GT(db.AddBild(b), 0);
    }
    {
        // A reader elsewhere keeps its shared lock while COMMIT needs the file alone.
        SqliteVerbindung leser(m_strDatei, SQLITE_OPEN_READONLY);
        sqlite3_stmt* p = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(leser.pDB, "SELECT ID FROM [TEXT]", -1, &p, nullptr), SQLITE_OK);
        // The statement is stepped once and left unfinished on purpose: an open read keeps the
        // shared lock, and finalizing it here would let the COMMIT through.
        ASSERT_EQ(sqlite3_step(p), SQLITE_ROW);

        EXPECT_FALSE(db.CommitTransaction());
        EXPECT_EQ(m_Fake.meldungen,
            QStringList { sqliteMeldung(Res::IDS_SQLITE_SCHREIBEN, m_strDatei, u"database is locked"_qs) });
        // After a COMMIT refused with "database is locked" SQLite keeps the transaction open.
        // Depth 0 therefore requires that CommitTransaction() has rolled back as well.
        EXPECT_EQ(db.GetTransactionDepth(), 0);
        // Must come before `leser` is destroyed, as a connection with an open statement is not
        // closed and would keep its lock.
        sqlite3_finalize(p);
    }
    // Rolled back: the connection sees only the committed picture and works on.
    EXPECT_EQ(db.GetAnzahl(), 1);
    ASSERT_TRUE(db.BeginTransaction());
    CBild b;
    EXPECT_GT(db.AddBild(b), 0);
    EXPECT_TRUE(db.CommitTransaction());
    SqliteVerbindung v(m_strDatei, SQLITE_OPEN_READONLY);
    EXPECT_EQ(v.zeilen("SELECT count(*) FROM [TEXT]"), QStringList { u"2"_qs });
}

TEST_F(KuvoSQLite, ReadOnlyAndExclusiveOpening)
{
    {
        // The block ends the writing connection before the read-only one opens the file.
        CKuvoSQLite db;
        anlegen(db, 2);
    }
    CKuvoSQLite nurLesen;
    ASSERT_TRUE(nurLesen.Open(m_strDatei, false, true));
    EXPECT_EQ(nurLesen.GetAnzahl(), 2);
    CBild b;
    // 0 is the key for "not stored"; the reason goes to the message list.
    EXPECT_EQ(nurLesen.AddBild(b), 0);
    EXPECT_EQ(m_Fake.meldungen,
        QStringList { sqliteMeldung(
            Res::IDS_SQLITE_SCHREIBEN, m_strDatei, u"attempt to write a readonly database"_qs) });
    nurLesen.Close();

    CKuvoSQLite exklusiv;
    ASSERT_TRUE(exklusiv.Open(m_strDatei, true, true));
    EXPECT_EQ(exklusiv.GetAnzahl(), 2);
    // The lock stays after the read: another program cannot write now.
    SqliteVerbindung v(m_strDatei);
    // In SQLite's normal locking mode the shared lock ends with the read and this DELETE would
    // succeed. After Close() the same statement goes through, which shows that the lock was the
    // only obstacle.
    EXPECT_EQ(v.exec("DELETE FROM [TEXT]"), SQLITE_BUSY);
    exklusiv.Close();
    EXPECT_EQ(v.exec("DELETE FROM [TEXT]"), SQLITE_OK);
}

TEST_F(KuvoSQLite, ThumbnailWritesGoOnlyToTheOpenDatabase)
{
    CKuvoSQLite db(u"Reisen"_qs);
    anlegen(db);
    CBild b;
    const qint64 nKey = db.AddBild(b); // no writer: stored without thumbnail
    EXPECT_FALSE(db.ExistsThumbnail(nKey));
    // Without a writer the call fails, although b itself has been stored.
    EXPECT_FALSE(db.WriteThumbnail(b));

    std::vector<bool> aufrufe;
    // Notes for each call whether an insert or an update was asked for; the list at the end shows
    // which calls got through.
    db.SetThumbnailWriter([&](CBild& bild, CRecSetThumbnailSQLite& rs, bool bInsert) {
        aufrufe.push_back(bInsert);
        return rs.Write(bInsert, bild.m_nKey, QByteArray("JPEG"));
    });
    EXPECT_TRUE(db.WriteThumbnail(b));
    // Differs from the name "Reisen" in case only and still counts as the same database. The
    // thumbnail row exists by now, so the writer is asked for an update.
    b.SetText(u"REISEN"_qs, CBild::TEXT_DBKEY);
    EXPECT_TRUE(db.WriteThumbnail(b));
    b.SetText(u"Andere"_qs, CBild::TEXT_DBKEY);
    EXPECT_TRUE(db.WriteThumbnail(b)); // another database's picture: left alone
    CBild nie;
    // `nie` was not added to any database: true, but the writer is not called.
    EXPECT_TRUE(db.WriteThumbnail(nie));
    // Four calls succeeded, two reached the writer: first the insert, then the update.
    EXPECT_EQ(aufrufe, std::vector<bool>({ true, false }));
}

TEST_F(KuvoSQLite, IntegrityCheckAndVacuum)
{
    CKuvoSQLite db;
    anlegen(db);
    ASSERT_TRUE(db.BeginTransaction());
    // 300 texts of 200 characters make 60000 bytes, enough for well over the four pages the damage
    // part below asks for.
    for (int i = 0; i < 300; ++i) {
        CBild b;
        b.SetText(QString(200, QChar(u'a' + i % 26)), CBild::TEXT_MEMO1);
        ASSERT_GT(db.AddBild(b), 0);
    }
    ASSERT_TRUE(db.CommitTransaction());
    QStringList zeilen;
    EXPECT_TRUE(db.CheckIntegrity(zeilen));
    EXPECT_EQ(zeilen, QStringList { u"ok"_qs });

    // VACUUM cannot run inside a transaction: reported, false.
    ASSERT_TRUE(db.BeginTransaction());
    EXPECT_FALSE(db.Vacuum());
    EXPECT_EQ(m_Fake.meldungen,
        QStringList { sqliteMeldung(
            Res::IDS_SQLITE_REPARIEREN, m_strDatei, u"cannot VACUUM from within a transaction"_qs) });
    // The refused VACUUM has left the transaction open, so it can still be committed.
    ASSERT_TRUE(db.CommitTransaction());
    m_Fake.meldungen.clear();

    ASSERT_TRUE(db.BeginTransaction());
    // Removes the odd keys 1 to 299, half of the rows. Deleting does not shrink the file, it just
    // leaves room inside, so the size measured next is still the full one.
    for (int k = 1; k <= 300; k += 2) {
        db.GetRecSetText()->Delete(k);
        db.GetRecSetThumbnail()->Delete(k);
        db.GetRecSetTextZusatz()->Delete(k);
    }
    ASSERT_TRUE(db.CommitTransaction());
    const qint64 vorher = QFileInfo(m_strDatei).size();
    EXPECT_TRUE(db.Vacuum());
    EXPECT_LT(QFileInfo(m_strDatei).size(), vorher);
    EXPECT_TRUE(db.CheckIntegrity(zeilen));
    EXPECT_EQ(zeilen, QStringList { u"ok"_qs });
    db.Close();
    EXPECT_TRUE(m_Fake.meldungen.isEmpty());

    // Two kinds of damage, each in a copy: a table page that lost cells (the check
    // runs and lists what it found) and a page header overwritten with garbage (the
    // check itself cannot run; the library's text is returned). Nothing is shown: the
    // caller tells the user what the check found.
    const QByteArray gut = TempTree::read(m_strDatei);
    // Must equal the page size of the file, since page starts are computed as multiples of it.
    constexpr int kSeite = 4096;
    ASSERT_GT(gut.size(), kSeite * 4);
    int nBlatt = 0; // first table leaf page (type 13) with several cells
    // Starts at the second page: the first carries the 100-byte file header before its own page
    // header, so its type byte is not at offset 0. It also keeps the damage away from the page
    // that is needed to open the file.
    for (int s = 1; s < gut.size() / kSeite && !nBlatt; ++s) {
        const char* p = gut.constData() + s * kSeite;
        // Bytes 3 and 4 hold the cell count, high byte first: 0 and 12 give 12. The casts keep a
        // byte above 127 from turning negative.
        if (p[0] == 13 && ((uchar(p[3]) << 8) | uchar(p[4])) > 1)
            nBlatt = s;
    }
    ASSERT_NE(nBlatt, 0);
    struct Schaden
    {
        const char* name;
        int von, bis;
        char wert;
        bool laeuftNicht; ///< the check itself cannot run
    } schaeden[] = {
        { "Zellen verloren", nBlatt * kSeite + 3, nBlatt * kSeite + 5, 0, false },
        { "Seitenkopf zerstört", nBlatt * kSeite, nBlatt * kSeite + 40, char(0xA5), true },
    };
    for (const Schaden& schaden : schaeden) {
        // Each kind of damage starts from the intact bytes, so the two do not add up.
        QByteArray bytes = gut;
        // `bis` is exclusive. In the first case bytes 3 and 4 of the page become 0, then byte 4 is
        // set to 1: the header now claims one cell where there were several.
        for (int i = schaden.von; i < schaden.bis; ++i)
            bytes[i] = schaden.wert;
        if (!schaden.laeuftNicht)
            bytes[schaden.bis - 1] = 1; // cell count 1
        const QString kopie = m_Tmp.write(u"kaputt.db"_qs, bytes);
        m_Fake.meldungen.clear();
        CKuvoSQLite beschaedigt;
        // Opening must work despite the damage, because the check needs an open database;
        // read-only is enough for it.
        ASSERT_TRUE(beschaedigt.Open(kopie, false, true)) << schaden.name;
        EXPECT_FALSE(beschaedigt.CheckIntegrity(zeilen)) << schaden.name;
        ASSERT_FALSE(zeilen.isEmpty()) << schaden.name;
        EXPECT_NE(zeilen.front(), u"ok"_qs) << schaden.name;
        if (schaden.laeuftNicht) {
            EXPECT_EQ(zeilen, QStringList { u"database disk image is malformed"_qs }) << schaden.name;
        }
        EXPECT_TRUE(m_Fake.meldungen.isEmpty()) << schaden.name;
    }
}

} // namespace
