// SqlStatement: the statement is finalised on every way out of its scope (the connection
// then closes cleanly), bound values outlive their callers' temporaries, and failures of
// preparing, binding and stepping come back with the library's text, which
// sqliteError / showSqliteError turn into a German message naming the file and the action.

#include "core/db/SqlStatement.h"

#include "resources/StringIds.h"
#include "tests/core/db/KuvoFixture.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

class Db
{
public:
    Db()
    {
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(
            db, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, data BLOB)", nullptr, nullptr, nullptr);
    }
    ~Db() { sqlite3_close_v2(db); }
    /// True when no statement of the connection is left unfinalised.
    bool keineOffenen() const { return sqlite3_next_stmt(db, nullptr) == nullptr; }
    sqlite3* db = nullptr;
};

TEST(SqlStatement, FinalisesOnEveryWayOut)
{
    Db d;
    { // normal end after a row
        SqlStatement stmt(d.db, "SELECT 1");
        ASSERT_TRUE(stmt.ok());
        EXPECT_TRUE(stmt.stepRow());
        EXPECT_FALSE(d.keineOffenen());
    }
    EXPECT_TRUE(d.keineOffenen());

    // early return in the middle of a walk
    const auto ersteZeile = [&] {
        SqlStatement stmt(d.db, "SELECT 1 UNION ALL SELECT 2");
        while (stmt.stepRow())
            return sqlite3_column_int(stmt.get(), 0);
        return -1;
    };
    EXPECT_EQ(ersteZeile(), 1);
    EXPECT_TRUE(d.keineOffenen());

    // an exception thrown while the statement is half-way
    EXPECT_THROW(
        {
            SqlStatement stmt(d.db, "SELECT 1 UNION ALL SELECT 2");
            stmt.step();
            throw std::runtime_error("weg");
        },
        std::runtime_error);
    EXPECT_TRUE(d.keineOffenen());
    EXPECT_EQ(sqlite3_close(d.db), SQLITE_OK); // no statement holds the connection open
    d.db = nullptr;
}

TEST(SqlStatement, FailuresComeBackWithTheLibrarysText)
{
    Db d;
    struct Fall
    {
        const char* name;
        std::function<bool(SqlStatement&)> tue;
        const char* sql;
        const char* text; // part of errorText()
    };
    const Fall faelle[] = {
        { "preparing", [](SqlStatement& s) { return s.ok(); }, "SELEC 1", "syntax error" },
        { "no such table", [](SqlStatement& s) { return s.ok(); }, "SELECT * FROM fehlt", "no such table" },
        { "bind out of range", [](SqlStatement& s) { return s.bindInt(3, 1); }, "SELECT ?1",
            "column index out of range" },
        { "step: constraint", [](SqlStatement& s) { return s.bindInt64(1, 1) && s.stepDone(); },
            "INSERT INTO t (id) VALUES (?1), (?1)", "UNIQUE constraint failed" },
    };
    for (const Fall& fall : faelle) {
        SqlStatement stmt(d.db, fall.sql);
        EXPECT_FALSE(fall.tue(stmt)) << fall.name;
        EXPECT_TRUE(stmt.errorText().contains(QLatin1String(fall.text)))
            << fall.name << ": " << stmt.errorText().toStdString();
    }
    // A statement that is not ok refuses everything quietly.
    SqlStatement kaputt(d.db, "SELEC");
    EXPECT_FALSE(kaputt.bindText(1, u"x"_qs));
    EXPECT_FALSE(kaputt.bindBlob(1, "x"));
    EXPECT_EQ(kaputt.step(), SQLITE_MISUSE);
    kaputt.reset();
    SqlStatement ohneVerbindung(nullptr, "SELECT 1");
    EXPECT_FALSE(ohneVerbindung.ok());
    EXPECT_EQ(ohneVerbindung.step(), SQLITE_MISUSE);
    EXPECT_FALSE(ohneVerbindung.errorText().isEmpty());
}

TEST(SqlStatement, BoundValuesOutliveTheCallersTemporaries)
{
    Db d;
    {
        SqlStatement insert(d.db, "INSERT INTO t (id, name, data) VALUES (?1, ?2, ?3)");
        ASSERT_TRUE(insert.bindInt64(1, 5));
        ASSERT_TRUE(insert.bindText(2, u"Grüße"_qs + u"!"_qs)); // the temporary dies here
        ASSERT_TRUE(insert.bindBlob(3, QByteArray("\0\1\2", 3)));
        EXPECT_TRUE(insert.stepDone());
    }
    SqlStatement select(d.db, "SELECT name, data FROM t WHERE id = ?1");
    ASSERT_TRUE(select.bindInt(1, 5));
    ASSERT_TRUE(select.stepRow());
    // Stored text: Windows-1252 when it fits.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0))),
        "Gr\xfc\xdf"
        "e!");
    EXPECT_EQ(QByteArray(static_cast<const char*>(sqlite3_column_blob(select.get(), 1)),
                  sqlite3_column_bytes(select.get(), 1)),
        QByteArray("\0\1\2", 3));
    EXPECT_FALSE(select.stepRow());
    select.reset(); // the binding stays: the same row again
    EXPECT_TRUE(select.stepRow());
}

TEST(SqlStatement, TheLibrarysTextBecomesAGermanMessageNamingTheFileAndTheAction)
{
    TempTree tmp;
    const QString strDatei = tmp.file(u"Urlaub/Korvinax.db"_qs);
    ASSERT_TRUE(QDir().mkpath(tmp.file(u"Urlaub"_qs)));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(strDatei).constData(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    {
        SqlStatement stmt(db, "SELECT * FROM fehlt");
        EXPECT_FALSE(stmt.ok());
    }
    EXPECT_EQ(sqliteFileName(db), strDatei);
    EXPECT_EQ(sqliteFileName(nullptr), QString());

    struct Fall
    {
        SqlAction aktion;
        int nId;
        const char* satz; ///< what the user reads before the file's name
    };
    const Fall faelle[] = {
        { SqlAction::Open, Res::IDS_SQLITE_OEFFNEN, "kann nicht geöffnet werden" },
        { SqlAction::Read, Res::IDS_SQLITE_LESEN, "kann nicht gelesen werden" },
        { SqlAction::Write, Res::IDS_SQLITE_SCHREIBEN, "kann nicht geschrieben werden" },
        { SqlAction::Repair, Res::IDS_SQLITE_REPARIEREN, "kann nicht repariert und komprimiert werden" },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.nId);
        const DbError fehler = sqliteError(f.aktion, db);
        EXPECT_EQ(fehler.stringId(), f.nId);
        EXPECT_EQ(fehler.args(), (QStringList { strDatei, u"no such table: fehlt"_qs }));
        const QString strText = fehler.text();
        EXPECT_TRUE(strText.contains(u'"' + strDatei + u'"')) << qPrintable(strText);
        EXPECT_TRUE(strText.contains(QString::fromUtf8(f.satz))) << qPrintable(strText);
        // The library's English comes last, for support, never alone.
        EXPECT_TRUE(strText.endsWith(u"Meldung von SQLite: no such table: fehlt"_qs)) << qPrintable(strText);
        // A text taken earlier and a file named by the caller (the temporary file of a
        // creation is never what the user asked for).
        EXPECT_EQ(sqliteError(f.aktion, u"/a/b.db"_qs, u"disk I/O error"_qs).args(),
            (QStringList { u"/a/b.db"_qs, u"disk I/O error"_qs }));

        RecordingFeedback fake;
        {
            ScopedServicesChange mitFake([&fake](CoreServices& s) { s.ui.feedback = &fake; });
            showSqliteError(f.aktion, db);
        }
        EXPECT_EQ(fake.meldungen, QStringList { u"1:"_qs + strText });
    }
    sqlite3_close(db);
}

} // namespace
