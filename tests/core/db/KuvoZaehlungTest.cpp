// Counting a database's pictures from its file alone, as the lists of databases do on their
// workers: SQLite files made with the SQLite C API, damaged and missing files, and several
// threads counting the same files at once.

#include "core/db/KuvoZaehlung.h"

#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// An SQLite file at `strDatei` made by `sql`.
void sqliteDatei(const QString& strDatei, const QByteArray& sql)
{
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(strDatei).constData(), &pDb), SQLITE_OK);
    char* pFehler = nullptr;
    EXPECT_EQ(sqlite3_exec(pDb, sql.constData(), nullptr, nullptr, &pFehler), SQLITE_OK) << pFehler;
    sqlite3_free(pFehler);
    sqlite3_close(pDb);
}

QByteArray zeilen(int n)
{
    QByteArray sql = "CREATE TABLE [TEXT] (ID INTEGER PRIMARY KEY, Beschreibung TEXT);BEGIN;";
    for (int i = 0; i < n; ++i)
        sql += "INSERT INTO [TEXT] (Beschreibung) VALUES ('Bild " + QByteArray::number(i) + "');";
    return sql + "COMMIT;";
}

TEST(KuvoZaehlungTest, CountsTheRowsOfTheFileAndMinusOneForWhatIsNoDatabase)
{
    TempTree tree;
    tree.mkdir(u"leer"_s);
    sqliteDatei(tree.file(u"null.db"_s), zeilen(0));
    sqliteDatei(tree.file(u"drei.db"_s), zeilen(3));
    sqliteDatei(tree.file(u"tausend.db"_s), zeilen(1000));
    sqliteDatei(tree.file(u"ohne.db"_s), "CREATE TABLE THUMBNAIL (ID INTEGER);");
    tree.write(u"kaputt.db"_s, QByteArray(4096, 'x'));
    tree.write(u"kaputt.mdb"_s, QByteArray(8192, 'x'));
    struct Fall
    {
        QString datei;
        bool bSQLite;
        qint64 erwartet;
    };
    const Fall faelle[] = {
        { u"null.db"_s, true, 0 }, { u"drei.db"_s, true, 3 }, { u"tausend.db"_s, true, 1000 },
        { u"ohne.db"_s, true, -1 }, // no picture table
        { u"kaputt.db"_s, true, -1 }, { u"kaputt.mdb"_s, false, -1 }, { u"fehlt.db"_s, true, -1 },
        { u"fehlt.mdb"_s, false, -1 }, { u"leer"_s, true, -1 }, // a folder
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(CKuvoZaehlung::Zaehlen(tree.file(f.datei), f.bSQLite), f.erwartet) << qPrintable(f.datei);
    EXPECT_EQ(CKuvoZaehlung::Zaehlen(QString(), true), -1);
    // Counting never made a file.
    EXPECT_FALSE(QFile::exists(tree.file(u"fehlt.db"_s)));
}

TEST(KuvoZaehlungTest, SeveralThreadsCountTheSameFilesAtOnce)
{
    TempTree tree;
    for (int i = 0; i < 4; ++i)
        sqliteDatei(tree.file(u"db%1.db"_s.arg(i)), zeilen(10 * (i + 1)));
    std::atomic<int> falsch { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&tree, &falsch] {
            for (int runde = 0; runde < 20; ++runde)
                for (int i = 0; i < 4; ++i)
                    if (CKuvoZaehlung::Zaehlen(tree.file(u"db%1.db"_s.arg(i)), true) != 10 * (i + 1))
                        ++falsch;
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(falsch, 0);
}

} // namespace
