// What must survive on disk: old [TEXT] tables written by earlier versions are
// completed (or read through a view when the file may not change), and a writer that is
// killed in the middle of a transaction leaves a sound file holding exactly what was
// committed.

#include "core/db/KuvoSQLite.h"
#include "core/db/RecordView.h"
#include "core/db/SqliteEngine.h"
#include "core/record/Bild.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs SQL on the file through a connection of its own, as a second program would.
QString sqlText(const QString& datei, const char* sql, int flags = SQLITE_OPEN_READWRITE)
{
    // Both sqlite3_finalize() and sqlite3_close() accept a null pointer, so the cleanup below runs
    // on every path. A failed open or prepare ends in an empty string, which no expected value
    // here equals, so the caller's comparison fails.
    sqlite3* pDB = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(datei).constData(), &pDB, flags, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(pDB, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                if (!result.isEmpty())
                    result += u'|';
                result += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(pDB);
    return result;
}

// ASSERT_* needs a function returning void, and it leaves this helper only: the calling test is
// marked as failed but runs on.
void execSql(const QString& datei, const char* sql)
{
    sqlite3* pDB = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(datei).constData(), &pDB,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    char* fehler = nullptr;
    // sqlite3_exec() works through all statements of the string, so the three CREATE TABLE and the
    // INSERT of alteTextTabelle() need one call.
    const int rc = sqlite3_exec(pDB, sql, nullptr, nullptr, &fehler);
    EXPECT_EQ(rc, SQLITE_OK) << (fehler ? fehler : "");
    sqlite3_free(fehler);
    sqlite3_close(pDB);
}

// The [TEXT] table as earlier versions created it: 12 base columns plus `extra`.
QByteArray alteTextTabelle(const char* extra)
{
    // `extra` is pasted straight behind the last column, so it must be empty or start with a
    // comma. The inserted row is the first in an AUTOINCREMENT table and gets ID 1, the key both
    // tests read.
    return QByteArray("CREATE TABLE [TEXT] (ID INTEGER PRIMARY KEY AUTOINCREMENT, Beschreibung char(255), "
                      "Herkunft char(255), Such1 char(255), Such2 char(255), Bemerkung char(255), "
                      "Dateiname char(255), Datum TIMESTAMP, PixelSize INTEGER, Bildbreite INTEGER, "
                      "Bildhoehe INTEGER, Extention char(4)")
        + extra
        + ");"
          "CREATE TABLE [THUMBNAIL] (ID INTEGER PRIMARY KEY, Thumbnail BLOB);"
          "CREATE TABLE [BITMAP] (ID INTEGER PRIMARY KEY, Bitmap BLOB);"
          "INSERT INTO [TEXT] (Beschreibung, Herkunft, Extention) VALUES ('Alt', 'Scanner', 'jpg');";
}

struct AlteTabelle
{
    // Becomes the suffix of the test name, where googletest takes letters, digits and underscores
    // but no spaces.
    const char* name;
    const char* extra;
    // Columns of [TEXT] before the engine has opened the file.
    int spalten;
};

class KuvoSQLiteAlteTabelle : public ::testing::TestWithParam<AlteTabelle>
{
};

TEST_P(KuvoSQLiteAlteTabelle, ReadWriteOpenAddsTheMissingColumnsAndKeepsTheRows)
{
    TempTree tree;
    const QString datei = tree.file(QStringLiteral("Korvinax.db"));
    execSql(datei, alteTextTabelle(GetParam().extra).constData());
    ASSERT_EQ(sqlText(datei, "SELECT count(*) FROM pragma_table_info('TEXT')"),
        QString::number(GetParam().spalten));

    CKuvoSQLite db(QString {});
    ASSERT_TRUE(db.Open(datei, false, false));
    // 12 base columns plus Option1, Option2, Memo1 and Sort. None of the three old layouts has
    // Sort, so Open() has something to add in each case.
    EXPECT_EQ(db.GetTextSpaltenAnzahl(), 16);
    std::unique_ptr<CBild> alt = db.ReadBild(QString {}, 1);
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->GetText(CBild::TEXT_BESCHREIBUNG), QStringLiteral("Alt"));
    // The row is older than the Sort column and has no value there; it must read as 0.
    EXPECT_EQ(alt->m_nSort, 0);

    // The completed table takes new pictures with every column.
    CBild neu;
    neu.SetText(QStringLiteral("Neu"), CBild::TEXT_BESCHREIBUNG);
    neu.SetText(QStringLiteral("Notiz"), CBild::TEXT_MEMO1);
    neu.m_nSort = 7;
    const qint64 key = db.AddBild(neu);
    ASSERT_GT(key, 0);
    std::unique_ptr<CBild> zurueck = db.ReadBild(QString {}, key);
    ASSERT_TRUE(zurueck);
    EXPECT_EQ(zurueck->GetText(CBild::TEXT_MEMO1), QStringLiteral("Notiz"));
    EXPECT_EQ(zurueck->m_nSort, 7);
    // Closed first, so that the check through a second connection sees the file as the engine
    // leaves it.
    db.Close();
    EXPECT_EQ(sqlText(datei, "PRAGMA integrity_check"), QStringLiteral("ok"));
}

TEST_P(KuvoSQLiteAlteTabelle, ReadOnlyOpenReadsEmptyValuesAndLeavesTheFileAlone)
{
    TempTree tree;
    const QString datei = tree.file(QStringLiteral("Korvinax.db"));
    execSql(datei, alteTextTabelle(GetParam().extra).constData());
    // Taken after execSql() has closed its connection, so the bytes are final; the comparison at
    // the end covers both CKuvoSQLite and SqliteEngine.
    const QByteArray vorher = TempTree::read(datei);

    CKuvoSQLite db(QString {});
    ASSERT_TRUE(db.Open(datei, false, true));
    std::unique_ptr<CBild> alt = db.ReadBild(QString {}, 1);
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->GetText(CBild::TEXT_HERKUNFT), QStringLiteral("Scanner"));
    EXPECT_EQ(alt->m_nSort, 0);
    EXPECT_EQ(db.GetAnzahl(), 1);
    db.Close();

    // A search's walk that tests the rows in the statement reads the supplied columns too.
    SqliteEngine engine(QString {});
    ASSERT_FALSE(engine.open(datei, false, true).hasMessage());
    QString strGesehen;
    // The callback gets each row while the walk's statement runs; returning true lets the row
    // through. It reads Option1, Memo1 and Sort, which the 12-column table lacks. The mask leaves
    // out TEIL_ZUSATZ, and alteTextTabelle() makes no [TEXTZUSATZ] table.
    ASSERT_TRUE(engine.testNextWalk({ [&](const RecordView& zeile) {
                                         strGesehen = zeile.text(CBild::TEXT_BESCHREIBUNG) + u'|'
                                             + zeile.text(CBild::TEXT_OPTION) + u'|'
                                             + zeile.text(CBild::TEXT_MEMO1) + u'|'
                                             + QString::number(zeile.sort());
                                         return true;
                                     },
        RecordView::TEIL_ALLES & ~RecordView::TEIL_ZUSATZ }));
    ASSERT_TRUE(engine.walkFirst(DatabaseEngine::Walk::Tested));
    CBild bild;
    ASSERT_TRUE(engine.walkRecord(bild));
    EXPECT_EQ(bild.GetText(CBild::TEXT_HERKUNFT), QStringLiteral("Scanner"));
    // The table holds one row, so the walk stops here; walkEnd() without a message tells a regular
    // end from a failure.
    EXPECT_FALSE(engine.walkNext());
    EXPECT_FALSE(engine.walkEnd().hasMessage());
    // "Alt", an empty Option1, an empty Memo1 and Sort 0, joined by three bars. The string is
    // filled during the walk, so it can be compared only now.
    EXPECT_EQ(strGesehen, QStringLiteral("Alt|||0"));
    engine.close();
    EXPECT_EQ(TempTree::read(datei), vorher);
}

INSTANTIATE_TEST_SUITE_P(Spalten, KuvoSQLiteAlteTabelle,
    ::testing::Values(AlteTabelle { "zwoelf", "", 12 },
        AlteTabelle { "vierzehn", ", Option1 char(255), Option2 char(255)", 14 },
        AlteTabelle { "fuenfzehn", ", Option1 char(255), Option2 char(255), Memo1 TEXT", 15 }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- a writer killed mid-transaction --------------------------------------------------

constexpr int kErsterStapel = 40; // committed before the second transaction starts
// Must stay above 37, the "mittendrin" point, or the parent would wait for an insert that never
// comes.
constexpr int kZweiterStapel = 60;

bool schreibe(int fd, char c)
{
    return ::write(fd, &c, 1) == 1;
}

// Blocks until a byte arrives. read() returns 0 once all write ends are closed, so a child that
// died makes this false instead of hanging the parent; that is why each process closes the pipe
// ends it does not use.
bool lies(int fd, char& c)
{
    return ::read(fd, &c, 1) == 1;
}

// The child: one committed batch, then a second transaction whose every step waits for
// the parent's go, so the parent can kill it at an exact point.
[[noreturn]] void schreiber(const QString& datei, int nachEltern, int vonEltern)
{
    // The child opens its own connection after the fork, because SQLite connections must not be
    // carried across one. It leaves through _exit(), which skips the exit handlers and buffers
    // inherited from the test program; codes 2 to 5 tell which step failed.
    CKuvoSQLite db(QString {});
    if (!db.Open(datei, false, false))
        _exit(2);
    auto stapel = [&](int anzahl, bool warten) {
        for (int i = 0; i < anzahl; ++i) {
            CBild b;
            b.SetText(QStringLiteral("Bild %1").arg(i), CBild::TEXT_BESCHREIBUNG);
            if (db.AddBild(b) <= 0)
                _exit(3);
            char c = 0;
            // 'i' goes out after AddBild() has returned, so the parent can count inserts that are
            // really in the open transaction. The child then stands still until the answer comes.
            if (warten && (!schreibe(nachEltern, 'i') || !lies(vonEltern, c)))
                _exit(4);
        }
    };
    db.BeginTransaction();
    stapel(kErsterStapel, false);
    if (!db.CommitTransaction())
        _exit(5);
    // Sent after the COMMIT has returned: from here on the 40 pictures must survive any kill.
    schreibe(nachEltern, 'C');
    char c = 0;
    lies(vonEltern, c);
    db.BeginTransaction();
    stapel(kZweiterStapel, true);
    db.CommitTransaction();
    schreibe(nachEltern, 'D');
    lies(vonEltern, c); // wait to be killed or released
    _exit(0);
}

struct Abbruchpunkt
{
    const char* name;
    int nachEinfuegungen; ///< kill after this many inserts of the second batch; -1 = after its COMMIT
    // Rows in [TEXT] after the kill.
    int erwartet;
};

class KuvoSQLiteAbsturz : public ::testing::TestWithParam<Abbruchpunkt>
{
};

TEST_P(KuvoSQLiteAbsturz, KilledWriterLeavesASoundFileWithExactlyTheCommittedPictures)
{
    TempTree tree;
    const QString datei = tree.file(QStringLiteral("Korvinax.db"));
    ASSERT_TRUE(CKuvoSQLite::CreateDatenbank(datei));

    int kindZuEltern[2], elternZuKind[2];
    ASSERT_EQ(::pipe(kindZuEltern), 0);
    ASSERT_EQ(::pipe(elternZuKind), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // schreiber() does not return, so the child never reaches the parent's assertions below.
    if (pid == 0) {
        ::close(kindZuEltern[0]);
        ::close(elternZuKind[1]);
        schreiber(datei, kindZuEltern[1], elternZuKind[0]);
    }
    ::close(kindZuEltern[1]);
    ::close(elternZuKind[0]);

    char c = 0;
    ASSERT_TRUE(lies(kindZuEltern[0], c));
    ASSERT_EQ(c, 'C');
    const Abbruchpunkt& punkt = GetParam();
    ASSERT_TRUE(schreibe(elternZuKind[1], 'g'));
    if (punkt.nachEinfuegungen >= 0) {
        // The last insert gets no answer, which leaves the child blocked inside its transaction.
        // For 37 the parent reads 37 times 'i' and sends 36 times 'g'; for 60 the child waits just
        // before COMMIT. For 0 the kill follows the first go directly: the child may have got as
        // far as its first insert, but not to COMMIT.
        for (int i = 0; i < punkt.nachEinfuegungen; ++i) {
            ASSERT_TRUE(lies(kindZuEltern[0], c));
            ASSERT_EQ(c, 'i');
            if (i + 1 < punkt.nachEinfuegungen) {
                ASSERT_TRUE(schreibe(elternZuKind[1], 'g'));
            }
        }
    } else {
        // Here each insert is answered, the last one too, so the child goes on to COMMIT; 'D'
        // shows that the call has returned.
        for (int i = 0; i < kZweiterStapel; ++i) {
            ASSERT_TRUE(lies(kindZuEltern[0], c));
            ASSERT_TRUE(schreibe(elternZuKind[1], 'g'));
        }
        ASSERT_TRUE(lies(kindZuEltern[0], c));
        ASSERT_EQ(c, 'D');
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(kindZuEltern[0]);
    ::close(elternZuKind[1]);
    // False if the child ended through one of its own _exit() calls, in which case the kill point
    // was not tested.
    ASSERT_TRUE(WIFSIGNALED(status));

    // If the child left a hot journal, SQLite rolls it back at this first read. That takes a
    // writable connection, which the default flags of sqlText() provide.
    EXPECT_EQ(sqlText(datei, "PRAGMA integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(sqlText(datei, "SELECT count(*) FROM [TEXT]"), QString::number(punkt.erwartet));
    CKuvoSQLite db(QString {});
    ASSERT_TRUE(db.Open(datei, false, false));
    EXPECT_EQ(db.GetAnzahl(), punkt.erwartet);
}

// Four points lie before the second COMMIT and keep 40 pictures; the last lies behind it and keeps
// 40 + 60 = 100.
INSTANTIATE_TEST_SUITE_P(Punkte, KuvoSQLiteAbsturz,
    ::testing::Values(Abbruchpunkt { "nachBegin", 0, kErsterStapel },
        Abbruchpunkt { "nachErstemBild", 1, kErsterStapel }, Abbruchpunkt { "mittendrin", 37, kErsterStapel },
        Abbruchpunkt { "vorCommit", kZweiterStapel, kErsterStapel },
        Abbruchpunkt { "nachCommit", -1, kErsterStapel + kZweiterStapel }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
