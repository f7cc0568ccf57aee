// The count of another database that windows run on a worker: the same number the database
// access object counts, -1 for everything that is not a readable picture database, nothing
// shown, the file left as it was, and the same answers from several threads at once.

#include "core/db/KuvoZaehlung.h"
#include "core/db/SqliteOpen.h"
#include "tests/core/db/KuvoFixture.h"
#include "tests/support/ForeignSqliteLock.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFileInfo>
#include <functional>
#include <future>
#include <string_view>
#include <vector>

using namespace kuvotest;

namespace {

class KuvoZaehlungTest : public KuvoFixture
{
public:
    // The case tables reach the fixture through a reference.
    using KuvoFixture::ordner;
    CKuvo& kuvo() { return m_kuvo; }

protected:
    static QByteArray pruefsumme(const QString& strDatei)
    {
        QFile f(strDatei);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

TEST_F(KuvoZaehlungTest, CountsWhatTheDatabaseLayerCountsAndNothingElse)
{
    anlegen(u"leer"_qs, u"Leer"_qs, 0);
    anlegen(u"drei"_qs, u"Drei"_qs, 3);
    anlegen(u"viele"_qs, u"Viele"_qs, 250);
    ASSERT_FALSE(HasFatalFailure());
    m_tmp.write(u"kaputt/Korvinax.db"_qs, QByteArray("SQLite format 3\0 und dann nichts mehr", 38));
    m_tmp.mkdir(u"ohneDatei"_qs);
    {
        // An SQLite file of another program: no table Text.
        QDir().mkpath(ordner(u"fremd"_qs));
        Verbindung v(ordner(u"fremd"_qs) + u"Korvinax.db"_qs, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_EQ(v.exec("CREATE TABLE Adressen (ID INTEGER PRIMARY KEY, Name TEXT)"), SQLITE_OK);
    }
    // Jet files: a damaged one, and one of another program (readable, without the picture
    // tables) where the sample files lie beside the clone.
    m_tmp.write(u"jetKaputt/Korvinax.mdb"_qs, QByteArray(4096, 'J'));
    const QString strNwind = testpaths::fixturesDir() + u"/jet/nwind.mdb"_qs;
    QDir().mkpath(ordner(u"jet"_qs));
    if (QFileInfo::exists(strNwind)) {
        ASSERT_TRUE(QFile::copy(strNwind, ordner(u"jet"_qs) + u"Korvinax.mdb"_qs));
    }

    struct Fall
    {
        QString strOrdner;
        bool bSQLite;
        qint64 nErwartet;
    };
    const Fall faelle[] = {
        { ordner(u"leer"_qs), true, 0 },
        { ordner(u"drei"_qs), true, 3 },
        { m_tmp.file(u"drei"_qs), true, 3 }, // without the closing separator
        { ordner(u"viele"_qs), true, 250 },
        { ordner(u"drei"_qs), false, -1 }, // asked for the Jet file of an SQLite database
        { ordner(u"kaputt"_qs), true, -1 },
        { ordner(u"fremd"_qs), true, -1 },
        { ordner(u"ohneDatei"_qs), true, -1 },
        { ordner(u"gibtsnicht"_qs), true, -1 },
        { ordner(u"jet"_qs), false, -1 },
        { ordner(u"jetKaputt"_qs), false, -1 },
        { QString(), true, -1 },
    };
    for (const Fall& f : faelle) {
        const QString strDatei = CKuvo::MakeDatenbankFileName(f.strOrdner, f.bSQLite);
        const QByteArray vorher = pruefsumme(strDatei);
        EXPECT_EQ(KuvoZaehlung::ZaehleBilder(f.strOrdner, f.bSQLite), f.nErwartet) << qPrintable(f.strOrdner);
        // The database layer's own count (on this thread, through the engines) agrees.
        if (f.nErwartet >= 0) {
            EXPECT_EQ(CKuvo::ZaehleRecords(f.strOrdner, f.bSQLite), f.nErwartet) << qPrintable(f.strOrdner);
        }
        // Read-only: the file is unchanged, and no file appears where there was none.
        EXPECT_EQ(pruefsumme(strDatei), vorher) << qPrintable(f.strOrdner);
        EXPECT_EQ(QFileInfo::exists(strDatei), !vorher.isEmpty()) << qPrintable(strDatei);
    }
    EXPECT_TRUE(m_fake.meldungen.isEmpty()) << qPrintable(m_fake.meldungen.join(u" | "_qs));
}

TEST_F(KuvoZaehlungTest, WorkersCountSideBySideWhileTheDatabaseIsOpenHere)
{
    anlegen(u"a"_qs, u"A"_qs, 7);
    anlegen(u"b"_qs, u"B"_qs, 11);
    ASSERT_FALSE(HasFatalFailure());
    // The open database stays open and usable meanwhile.
    ASSERT_TRUE(m_kuvo.OpenExtern(ordner(u"a"_qs), false));

    std::vector<std::future<qint64>> laeufe;
    for (int i = 0; i < 16; ++i) {
        const QString strOrdner = ordner(i % 2 ? u"b"_qs : u"a"_qs);
        laeufe.push_back(std::async(
            std::launch::async, [strOrdner] { return KuvoZaehlung::ZaehleBilder(strOrdner, true); }));
    }
    for (size_t i = 0; i < laeufe.size(); ++i) {
        EXPECT_EQ(laeufe[i].get(), i % 2 ? 11 : 7) << i;
    }
    EXPECT_TRUE(m_kuvo.IsOpen());
    EXPECT_EQ(m_kuvo.GetAnzahl(), 7);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

} // namespace

// Another program holds the file with BEGIN EXCLUSIVE for one second, shorter than the busy
// timeout every connection of the program shares: the count, the opening, a read and a write
// of the open database wait for it instead of failing at once.
TEST_F(KuvoZaehlungTest, EveryConnectionWaitsForAShortLockOfAnotherProgram)
{
    ASSERT_GT(kSqliteBusyTimeoutMs, 1000) << "the lock must end within the wait";
    const QString strKey = anlegenUndAuswaehlen(u"urlaub"_qs, u"Urlaub"_qs, 3);
    ASSERT_FALSE(HasFatalFailure());
    const QString strDatei = CKuvo::MakeDatenbankFileName(ordner(u"urlaub"_qs), true);
    struct Fall
    {
        const char* name;
        std::function<bool(KuvoZaehlungTest&)> tun;
    };
    const Fall faelle[] = {
        { "count",
            [](KuvoZaehlungTest& t) {
                return KuvoZaehlung::ZaehleBilder(t.ordner(u"urlaub"_qs), true) == 3;
            } },
        { "open", [strKey](KuvoZaehlungTest& t) { return t.kuvo().OpenDatenbank(strKey); } },
        { "read", [](KuvoZaehlungTest& t) { return t.kuvo().ReadBild(QString(), 2) != nullptr; } },
        { "write",
            [](KuvoZaehlungTest& t) {
                const std::unique_ptr<CBild> pBild = t.kuvo().ReadBild(QString(), 2);
                if (!pBild)
                    return false;
                pBild->SetText(u"Neu"_qs, CBild::TEXT_BESCHREIBUNG);
                return t.kuvo().UpdateBild(*pBild);
            } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (std::string_view(f.name) != "open")
            ASSERT_TRUE(m_kuvo.OpenDatenbank(strKey));
        else
            m_kuvo.Close();
        m_fake.meldungen.clear();
        ForeignSqliteLock sperre(strDatei, 1000);
        ASSERT_TRUE(sperre.gesperrt());
        EXPECT_TRUE(f.tun(*this));
        EXPECT_TRUE(m_fake.meldungen.isEmpty()) << qPrintable(m_fake.meldungen.join(u'\n'));
    }
    Verbindung v(strDatei, SQLITE_OPEN_READONLY);
    EXPECT_EQ(v.zeilen("SELECT Beschreibung FROM [TEXT] WHERE ID = 2"), QStringList { u"Neu"_qs });
}
