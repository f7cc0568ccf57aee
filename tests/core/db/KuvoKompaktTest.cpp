// Checking and compacting: the data survives, and every way the work can stop half-way
// (Esc, a full disk, a damaged file, too little space) leaves the database file exactly
// as it was, without a copy lying about.

#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/core/db/KuvoFixture.h"

#include <QtCore/QFileInfo>
#include <csignal>
#include <sys/resource.h>

using namespace kuvotest;

namespace {

const QString kFrage = u"5:"_qs + StringTable::load(2015);
// A compaction that went through says so (an information box).
const QString kGeschafft = u"4:"_qs + StringTable::load(651);
// The start of the box of a compaction that failed: the database's display name, then why.
const QString kMisslungen = u"1:"_qs + StringTable::format(649, { u"DB"_qs }) + u"\n\n"_qs;

// The free space the fake query reports.
qint64 g_nFreiMB = -1;
qint64 g_nFreiKB = 0;
qint64 fakeFreiplatz(const QString&, qint64* pnKB)
{
    if (pnKB)
        *pnKB = g_nFreiKB;
    return g_nFreiMB;
}

class KuvoKompakt : public KuvoFixture
{
protected:
    void SetUp() override
    {
        KuvoFixture::SetUp();
        m_strDatei = ordner(u"db"_qs) + u"Korvinax.db"_qs;
        m_strKopie = ordner(u"db"_qs) + u"Korvinax.tmp"_qs;
    }

    // A database with pictures, thumbnails and additional data, of which every second
    // picture was deleted again, so compacting has something to gain.
    void fuellen(int nBilder = 300)
    {
        m_strKey = anlegenUndAuswaehlen(u"db"_qs, u"DB"_qs);
        ASSERT_FALSE(HasFatalFailure());
        CKuvoSQLite db;
        ASSERT_TRUE(db.Open(m_strDatei, false, false));
        ASSERT_TRUE(db.BeginTransaction());
        for (int i = 0; i < nBilder; ++i) {
            CBild bild;
            bild.SetText(QStringLiteral("Bild Nummer %1 mit Umlauten äöü").arg(i), CBild::TEXT_BESCHREIBUNG);
            bild.SetText(QStringLiteral("Signatur %1").arg(i), CBild::TEXT_SIGNATUR);
            bild.SetExtention(u"jpg");
            const qint64 nKey = db.AddBild(bild);
            ASSERT_GT(nKey, 0);
            QByteArray blob(1500 + (i % 7) * 100, Qt::Uninitialized);
            for (qsizetype b = 0; b < blob.size(); ++b)
                blob[b] = char((b * 31 + i * 17) & 0xff);
            ASSERT_TRUE(db.GetRecSetThumbnail()->Write(true, nKey, blob));
        }
        for (qint64 nKey = 2; nKey <= nBilder; nKey += 2) {
            ASSERT_TRUE(db.GetRecSetText()->Delete(nKey));
            ASSERT_TRUE(db.GetRecSetThumbnail()->Delete(nKey));
            ASSERT_TRUE(db.GetRecSetTextZusatz()->Delete(nKey));
        }
        ASSERT_TRUE(db.CommitTransaction());
        db.Close();
    }

    // Every row of every table, in key order.
    QStringList inhalt() const
    {
        Verbindung v(m_strDatei, SQLITE_OPEN_READONLY);
        QStringList alles;
        for (const char* pszSql : { "SELECT * FROM [TEXT] ORDER BY ID",
                 "SELECT * FROM [THUMBNAIL] ORDER BY ID", "SELECT * FROM [TEXTZUSATZ] ORDER BY ID",
                 "SELECT * FROM sqlite_sequence", "SELECT name, sql FROM sqlite_master ORDER BY name" })
            alles += v.zeilen(pszSql);
        return alles;
    }

    QString m_strKey;
    QString m_strDatei;
    QString m_strKopie;
};

TEST_F(KuvoKompakt, KeepsEveryRowAndShrinksTheFile)
{
    fuellen();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList vorher = inhalt();
    const qint64 nGroesseVorher = QFileInfo(m_strDatei).size();
    m_tmp.write(u"db/Korvinax.tmp"_qs, "Rest eines abgebrochenen Laufs");
    ASSERT_TRUE(m_kuvo.Open());
    const int nGeleert = m_dokument.geleert;

    EXPECT_TRUE(m_kuvo.RepairAndCompact());

    EXPECT_EQ(m_fake.meldungen, (QStringList { kFrage, kGeschafft }));
    EXPECT_LT(QFileInfo(m_strDatei).size(), nGroesseVorher * 3 / 4);
    EXPECT_EQ(inhalt(), vorher);
    EXPECT_FALSE(QFile::exists(m_strKopie));
    EXPECT_FALSE(QFile::exists(m_strKopie + u"-journal"_qs));
    EXPECT_FALSE(QFile::exists(m_strDatei + u"-journal"_qs));
    // Open again, the shown list kept, and new keys continue after the old ones.
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strKey));
    EXPECT_EQ(m_kuvo.GetAnzahl(), 150);
    EXPECT_EQ(m_dokument.geleert, nGeleert);
    Verbindung v(m_strDatei, SQLITE_OPEN_READONLY);
    EXPECT_EQ(v.zeilen("PRAGMA integrity_check"), QStringList { u"ok"_qs });
    EXPECT_EQ(v.zeilen("SELECT seq FROM sqlite_sequence WHERE name = 'TEXT'"), QStringList { u"300"_qs });
}

TEST_F(KuvoKompakt, AnsweringNoOnlyChecks)
{
    fuellen(20);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray vorher = TempTree::read(m_strDatei);
    ASSERT_TRUE(m_kuvo.Open());
    m_fake.answer = CRueckmeldung::IDNO;
    EXPECT_TRUE(m_kuvo.RepairAndCompact()); // the check passed
    EXPECT_EQ(m_fake.meldungen, QStringList { kFrage });
    EXPECT_EQ(TempTree::read(m_strDatei), vorher);
    EXPECT_TRUE(m_kuvo.IsOpen());
}

TEST_F(KuvoKompakt, EscWhileCopyingLeavesTheOriginalByteForByte)
{
    fuellen();
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray vorher = TempTree::read(m_strDatei);
    ASSERT_TRUE(m_kuvo.Open());
    m_fake.abbruch = true;

    EXPECT_FALSE(m_kuvo.RepairAndCompact());

    EXPECT_GE(m_fake.abbruchFragen, 1);
    EXPECT_EQ(m_fake.meldungen, QStringList { kFrage }); // the user's own Esc needs no box
    EXPECT_EQ(TempTree::read(m_strDatei), vorher);
    EXPECT_FALSE(QFile::exists(m_strKopie));
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strKey));
    EXPECT_EQ(m_kuvo.GetAnzahl(), 150);
}

TEST_F(KuvoKompakt, FullDiskHalfWayLeavesTheOriginalByteForByte)
{
    fuellen();
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray vorher = TempTree::read(m_strDatei);
    ASSERT_TRUE(m_kuvo.Open());

    // A file-size limit makes the copy's writes fail part of the way, as a full disk does.
    rlimit alt {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &alt), 0);
    const auto pAlterHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit grenze = alt;
    grenze.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &grenze), 0);
    const bool bOk = m_kuvo.RepairAndCompact();
    setrlimit(RLIMIT_FSIZE, &alt);
    std::signal(SIGXFSZ, pAlterHandler);

    EXPECT_FALSE(bOk);
    ASSERT_EQ(m_fake.meldungen.size(), 2);
    EXPECT_EQ(m_fake.meldungen[0], kFrage);
    // Not compacted, the file unchanged and named, the library's text after it.
    const QString strRepariert = StringTable::format(Res::IDS_SQLITE_REPARIEREN, { m_strDatei, QString() });
    EXPECT_TRUE(m_fake.meldungen[1].startsWith(kMisslungen + strRepariert))
        << m_fake.meldungen[1].toStdString();
    EXPECT_GT(m_fake.meldungen[1].size(), (kMisslungen + strRepariert).size()) << "the library's text";
    EXPECT_EQ(TempTree::read(m_strDatei), vorher);
    EXPECT_FALSE(QFile::exists(m_strKopie));
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strKey));

    // Without the limit the same run succeeds.
    m_fake.meldungen.clear();
    EXPECT_TRUE(m_kuvo.RepairAndCompact());
    EXPECT_EQ(m_fake.meldungen, (QStringList { kFrage, kGeschafft }));
    EXPECT_LT(QFileInfo(m_strDatei).size(), vorher.size());
}

TEST_F(KuvoKompakt, DamagedDatabaseIsShownAndNeverReplacedByABadCopy)
{
    fuellen();
    ASSERT_FALSE(HasFatalFailure());
    // Garbage over a page in the middle of the file; the schema on page 1 stays readable.
    {
        QFile datei(m_strDatei);
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        const qint64 nSeiten = datei.size() / 4096;
        ASSERT_TRUE(datei.seek((nSeiten / 2) * 4096));
        ASSERT_EQ(datei.write(QByteArray(4096, char(0xff))), 4096);
    }
    const QByteArray vorher = TempTree::read(m_strDatei);
    ASSERT_TRUE(m_kuvo.Open());

    EXPECT_FALSE(m_kuvo.RepairAndCompact());

    // The check itself cannot run through such a page. When the page holds rows, the file
    // is not offered for compaction: one box says so. A page only the copy reads (a blob's
    // overflow) lets the user try, and the copy's failure says that nothing was done.
    // Never the library's English alone.
    const QString strNichtKomprimiert = u"1:"_qs
        + StringTable::format(
            Res::IDS_BESCHAEDIGT_NICHT_KOMPRIMIERT, { m_strDatei, u"database disk image is malformed"_qs });
    if (m_fake.meldungen.size() == 1) {
        EXPECT_EQ(m_fake.meldungen[0], strNichtKomprimiert);
    } else {
        ASSERT_EQ(m_fake.meldungen.size(), 3) << m_fake.meldungen.join(u"\n").toStdString();
        EXPECT_TRUE(m_fake.meldungen[0].startsWith(u"Liste:Fehler in der Datenbank\n\n"_qs));
        EXPECT_EQ(m_fake.meldungen[1], kFrage);
        EXPECT_TRUE(m_fake.meldungen[2].startsWith(kMisslungen)) << m_fake.meldungen[2].toStdString();
        EXPECT_TRUE(m_fake.meldungen[2].contains(m_strDatei)) << m_fake.meldungen[2].toStdString();
    }
    EXPECT_EQ(TempTree::read(m_strDatei), vorher);
    EXPECT_FALSE(QFile::exists(m_strKopie));
    EXPECT_TRUE(m_kuvo.IsOpen());
}

TEST_F(KuvoKompakt, ADamagedFreeListIsRepairedByTheCopy)
{
    fuellen();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList vorher = inhalt();
    // The header's count of free pages (offset 36, big-endian) no longer fits the list.
    {
        QFile datei(m_strDatei);
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        ASSERT_TRUE(datei.seek(36));
        ASSERT_EQ(datei.write(QByteArray("\x00\x00\x10\x00", 4)), 4);
    }
    ASSERT_TRUE(m_kuvo.Open());
    m_fake.AddFehlerZeile(u"von vorher"_qs);

    EXPECT_TRUE(m_kuvo.RepairAndCompact());

    // The check's lines alone are shown under its caption, and the list is empty again.
    ASSERT_EQ(m_fake.meldungen.size(), 3) << m_fake.meldungen.join(u"\n").toStdString();
    EXPECT_TRUE(m_fake.meldungen[0].startsWith(u"Liste:Fehler in der Datenbank\n\n"_qs));
    EXPECT_FALSE(m_fake.meldungen[0].contains(u"von vorher"_qs));
    EXPECT_TRUE(m_fake.fehlerListe.isEmpty());
    EXPECT_EQ(m_fake.meldungen[1], kFrage);
    EXPECT_EQ(m_fake.meldungen.value(2), kGeschafft);
    EXPECT_EQ(inhalt(), vorher);
    Verbindung v(m_strDatei, SQLITE_OPEN_READONLY);
    EXPECT_EQ(v.zeilen("PRAGMA integrity_check"), QStringList { u"ok"_qs });
}

TEST_F(KuvoKompakt, TooLittleSpaceIsRefusedBeforeAnythingElse)
{
    fuellen(20);
    ASSERT_FALSE(HasFatalFailure());
    const qint64 nGroesseKB = QFileInfo(m_strDatei).size() / 1024;
    ASSERT_GT(nGroesseKB, 0);
    ASSERT_TRUE(m_kuvo.Open());
    changeServices([](CoreServices& s) { s.settings.freeSpaceQuery = &fakeFreiplatz; });
    const QString strKeinPlatz = u"1:"_qs + StringTable::format(306, { ordner(u"db"_qs) });

    struct Fall
    {
        const char* name;
        qint64 nFreiMB;
        qint64 nFreiKB;
        bool bAbgelehnt;
    };
    // Twice the file's size is needed (the Windows rule with its whole megabytes).
    const Fall faelle[] = {
        { "unbekannt", -1, 0, false },
        { "knapp zu wenig", 0, 2 * nGroesseKB - 1, true },
        { "gerade genug", 0, 2 * nGroesseKB, false },
        { "reichlich", 1000, 1000 * 1024, false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        g_nFreiMB = fall.nFreiMB;
        g_nFreiKB = fall.nFreiKB;
        m_fake.meldungen.clear();
        m_fake.answer = CRueckmeldung::IDNO;
        const bool bOk = m_kuvo.RepairAndCompact();
        EXPECT_EQ(bOk, !fall.bAbgelehnt);
        EXPECT_EQ(m_fake.meldungen, QStringList { fall.bAbgelehnt ? strKeinPlatz : kFrage });
        EXPECT_TRUE(m_kuvo.IsOpen());
    }
}

TEST_F(KuvoKompakt, LargeDatabaseNeedsTwiceItsSizeInWholeMegabytes)
{
    // 600 MB of database with 1 GB free is refused; the size comes from the file, so the
    // file is made sparse.
    m_strKey = anlegenUndAuswaehlen(u"db"_qs, u"DB"_qs);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_kuvo.Open());
    changeServices([](CoreServices& s) { s.settings.freeSpaceQuery = &fakeFreiplatz; });
    g_nFreiMB = 1024;
    g_nFreiKB = 1024 * 1024;
    {
        QFile datei(m_strDatei);
        ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
        // Beyond the database's pages: the library ignores what lies past its page count.
        ASSERT_TRUE(datei.resize(qint64(600) * 1024 * 1024));
    }
    EXPECT_FALSE(m_kuvo.RepairAndCompact());
    EXPECT_EQ(m_fake.meldungen, QStringList { u"1:"_qs + StringTable::format(306, { ordner(u"db"_qs) }) });
    EXPECT_TRUE(m_kuvo.IsOpen());
}

TEST_F(KuvoKompakt, ReadOnlyDatabaseIsOnlyChecked)
{
    fuellen(20);
    ASSERT_FALSE(HasFatalFailure());
    CKuvoIni::SetDefaultDB(registrieren(u"db"_qs, u"DB"_qs, true, u"1"_qs));
    const QByteArray vorher = TempTree::read(m_strDatei);
    ASSERT_TRUE(m_kuvo.Open());
    EXPECT_TRUE(m_kuvo.RepairAndCompact());
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
    EXPECT_EQ(TempTree::read(m_strDatei), vorher);
}

} // namespace
