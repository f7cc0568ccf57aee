// Damaged SQLite databases: a database of some thousand pictures made through the program,
// then one page of a table overwritten in the middle of the file. Reading all pictures and
// searching keep what could be read and tell the user once, with the number read; deleting
// the database's files deletes nothing when the walk did not reach the table's end; counting
// fails instead of giving 0; repair leaves such a file as it is and says so; a thumbnail
// table that refuses writes is told once and not written again. Files that are no database
// of the program (an empty file, another program's tables) are refused unchanged.

#include "core/Util.h"
#include "core/db/BasisSearch.h"
#include "core/db/RecordView.h"
#include "core/db/SqliteEngine.h"
#include "core/diag/MyWaitCursor.h"
#include "core/list/BildArray.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "tests/core/db/KuvoFixture.h"
#include "tests/support/SqliteSchaden.h"

#include <QtCore/QDirIterator>
#include <QtGui/QImage>
#include <memory>
#include <vector>

using namespace kuvotest;

namespace {

constexpr int kBilder = 3000;

// Overwrites the middle leaf page of `pszTabelle` with bytes no page can start with.
void beschaedige(const QString& strDatei, const char* pszTabelle)
{
    sqliteschaden::beschaedigeBlatt(strDatei, pszTabelle);
}

class KuvoSchaden : public KuvoFixture
{
protected:
    void SetUp() override
    {
        KuvoFixture::SetUp();
        changeServices([](CoreServices& s) { s.settings.progressInterval = 0; });
        m_strKey = anlegenUndAuswaehlen(QStringLiteral("db"), QStringLiteral("Gross"), kBilder);
        m_strDatei = CKuvo::MakeDatenbankFileName(ordner(QStringLiteral("db")), true);
    }
    void TearDown() override
    {
        m_liste.DeleteAll(true);
        KuvoFixture::TearDown();
    }

    /// The box a walk ended by the damage shows: the file, the library's text, and the
    /// number of rows read (`nGelesen`; negative: the message without the number).
    QString schadensMeldung(qint64 nGelesen = -1) const
    {
        QString strText = u"1:"_qs
            + StringTable::format(Res::IDS_DATENBANK_TEILWEISE,
                { m_strDatei, QStringLiteral("database disk image is malformed") });
        if (nGelesen >= 0)
            strText += u"\n\n"_qs + StringTable::format(Res::IDS_EINTRAEGE_GELESEN, { nGelesen });
        return strText;
    }

    QString m_strKey;
    QString m_strDatei;
    CBildArray m_liste;
};

} // namespace

TEST_F(KuvoSchaden, ReadingAndSearchingKeepWhatWasReadAndTellOnce)
{
    struct Fall
    {
        const char* tabelle;
        bool alleBilder; ///< a damaged additional-data page loses no picture, only its data
    };
    const Fall faelle[] = { { "TEXT", false }, { "TEXTZUSATZ", true } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tabelle);
        if (&f != faelle) {
            // A fresh database for the next case.
            ASSERT_TRUE(QFile::remove(m_strDatei));
            anlegen(QStringLiteral("db"), QStringLiteral("Gross"), kBilder);
            ASSERT_FALSE(HasFatalFailure());
        }
        beschaedige(m_strDatei, f.tabelle);
        ASSERT_FALSE(HasFatalFailure());
        m_fake.meldungen.clear();
        m_fake.fehlerListe.clear();

        ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));
        EXPECT_TRUE(m_kuvo.ReadAll(m_liste, 0));
        const qsizetype n = m_liste.GetSize();
        if (f.alleBilder) {
            EXPECT_EQ(n, kBilder);
        } else {
            EXPECT_GT(n, 0);
            EXPECT_LT(n, kBilder);
        }
        // The pictures before the damage, in order and whole.
        for (qsizetype i = 0; i < n; ++i) {
            ASSERT_EQ(m_liste.GetAt(i)->m_nKey, i + 1);
            ASSERT_EQ(m_liste.GetAt(i)->GetText(CBild::TEXT_BESCHREIBUNG), QStringLiteral("Bild %1").arg(i));
        }
        EXPECT_EQ(m_fake.meldungen, QStringList { schadensMeldung(n) });
        EXPECT_TRUE(m_fake.fehlerListe.isEmpty());

        // A search tells it in the error list, once, and keeps what it found.
        m_fake.meldungen.clear();
        AlleTreffer suche;
        CMyWaitCursor warten;
        EXPECT_TRUE(m_kuvo.Search(suche, warten));
        EXPECT_EQ(qsizetype(suche.bilder.size()), n);
        EXPECT_TRUE(m_fake.meldungen.isEmpty());
        EXPECT_EQ(m_fake.fehlerListe, QStringList { schadensMeldung(n).mid(2) });
        m_fake.fehlerListe.clear();
        m_liste.DeleteAll(true);
        m_kuvo.Close();
    }
}

// Keeps the pictures whose row it accepts: every fifth by key.
class JedesFuenfte : public CBasisSearch
{
public:
    bool PretestsRows() const override { return true; }
    bool NeedsAdditionalData() const override { return zusatz; }
    bool MatchRow(const RecordView& row) override
    {
        ++gesehen;
        return row.key() % 5 == 0;
    }
    bool AddRecordIfMatch(CBild* pBild) override
    {
        bilder.emplace_back(pBild);
        return true;
    }
    bool MatchPicture(const CBild&) override { return true; }
    bool zusatz = true;
    int gesehen = 0;
    std::vector<std::unique_ptr<CBild>> bilder;
};

TEST_F(KuvoSchaden, APretestingSearchKeepsTheHitsBeforeTheDamageAndTellsOnce)
{
    struct Fall
    {
        const char* tabelle;
        bool zusatz; ///< the search asks for the additional data
        bool alleZeilen; ///< the damage costs no row
        bool meldung; ///< the user learns of the damage
    };
    const Fall faelle[] = {
        { "TEXT", true, false, true },
        { "TEXT", false, false, true },
        { "TEXTZUSATZ", true, true, true },
        // The additional data are not read at all: their damage is not met.
        { "TEXTZUSATZ", false, true, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.tabelle) + (f.zusatz ? " mit" : " ohne"));
        if (&f != faelle) {
            m_kuvo.Close();
            ASSERT_TRUE(QFile::remove(m_strDatei));
            anlegen(QStringLiteral("db"), QStringLiteral("Gross"), kBilder);
            ASSERT_FALSE(HasFatalFailure());
        }
        beschaedige(m_strDatei, f.tabelle);
        ASSERT_FALSE(HasFatalFailure());
        m_fake.meldungen.clear();
        m_fake.fehlerListe.clear();
        ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));

        JedesFuenfte suche;
        suche.zusatz = f.zusatz;
        CMyWaitCursor warten;
        EXPECT_TRUE(m_kuvo.Search(suche, warten));
        if (f.alleZeilen) {
            EXPECT_EQ(suche.gesehen, kBilder);
        } else {
            EXPECT_GT(suche.gesehen, 0);
            EXPECT_LT(suche.gesehen, kBilder);
        }
        // Every fifth of the rows read, whole and in order.
        ASSERT_EQ(qsizetype(suche.bilder.size()), suche.gesehen / 5);
        for (size_t i = 0; i < suche.bilder.size(); ++i) {
            ASSERT_EQ(suche.bilder[i]->m_nKey, qint64(5 * (i + 1)));
            ASSERT_EQ(
                suche.bilder[i]->GetText(CBild::TEXT_BESCHREIBUNG), QStringLiteral("Bild %1").arg(5 * i + 4));
        }
        EXPECT_TRUE(m_fake.meldungen.isEmpty());
        EXPECT_EQ(m_fake.fehlerListe,
            f.meldung ? QStringList { schadensMeldung(suche.gesehen).mid(2) } : QStringList());
    }
}

TEST_F(KuvoSchaden, ADamagedTableIsNoShorterTable)
{
    beschaedige(m_strDatei, "TEXT");
    ASSERT_FALSE(HasFatalFailure());

    // Counting fails rather than giving a number.
    CKuvoSQLite db;
    ASSERT_TRUE(db.Open(m_strDatei, false, true));
    bool bOk = true;
    EXPECT_EQ(db.GetAnzahl(&bOk), 0);
    EXPECT_FALSE(bOk);
    db.Close();
    SqliteEngine engine(QString {});
    ASSERT_FALSE(engine.open(m_strDatei, false, true).isError());
    EXPECT_EQ(engine.count(), -1);
    EXPECT_EQ(CKuvo::ZaehleRecords(ordner(QStringLiteral("db")), true), -1);

    // The cursor tells its end from a failure.
    CRecSetTextSQLite* text = engine.sqlite().GetRecSetText();
    int nZeilen = 0;
    for (bool b = text->MoveFirst(); b; b = text->MoveNext())
        ++nZeilen;
    EXPECT_GT(nZeilen, 0);
    EXPECT_LT(nZeilen, kBilder);
    EXPECT_EQ(text->GetCursorFehler(), QStringLiteral("database disk image is malformed"));
    const DbError fehler = engine.walkEnd();
    EXPECT_EQ(fehler.stringId(), Res::IDS_DATENBANK_TEILWEISE);

    // The walk with a callback says it did not see every picture.
    ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));
    m_fake.meldungen.clear();
    int nAufrufe = 0;
    EXPECT_FALSE(
        m_kuvo.ReadAllEntry([](int*, QString*, qint64, void* p) { ++*static_cast<int*>(p); }, &nAufrufe));
    EXPECT_GT(nAufrufe, 0);
    EXPECT_LT(nAufrufe, kBilder);
    EXPECT_EQ(m_fake.meldungen, QStringList { schadensMeldung(nAufrufe) });
}

TEST_F(KuvoSchaden, DeletingTheFilesOfADamagedDatabaseDeletesNothing)
{
    const QString strOrdner = ordner(QStringLiteral("db"));
    QImage bild(8, 8, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    for (const qint64 nKey : { qint64(1), qint64(kBilder / 2), qint64(kBilder) }) {
        const QString strPfad = strOrdner + CKuvo::GetRelativeBildPath(nKey, u"jpg"_qs);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(strPfad).path()));
        ASSERT_TRUE(bild.save(strPfad, "JPG"));
    }
    beschaedige(m_strDatei, "TEXT");
    ASSERT_FALSE(HasFatalFailure());
    const QStringList vorher = alleDateien(strOrdner);
    const QByteArray datei = TempTree::read(m_strDatei);
    m_fake.meldungen.clear();

    DB_EINTRAG eintrag;
    ASSERT_TRUE(CKuvoIni::GetDB_Eintrag(eintrag, m_strKey));
    EXPECT_FALSE(CKuvo::DeleteDatenbankFiles(eintrag));
    EXPECT_EQ(alleDateien(strOrdner), vorher);
    EXPECT_EQ(TempTree::read(m_strDatei), datei);
    EXPECT_EQ(m_fake.meldungen, QStringList { schadensMeldung() });
}

TEST_F(KuvoSchaden, FilesWithoutTheProgramsTablesAreRefusedUnchanged)
{
    struct Fall
    {
        const char* name;
        const char* sql; ///< what makes the file; null: an empty file
        const char* fehlt;
    };
    const Fall faelle[] = {
        { "leere Datei", nullptr, "TEXT" },
        { "fremde Datenbank", "CREATE TABLE kunden (id INTEGER PRIMARY KEY, name TEXT)", "TEXT" },
        { "ohne Miniaturbilder", "CREATE TABLE [TEXT] (ID INTEGER PRIMARY KEY, Beschreibung char(255))",
            "THUMBNAIL" },
    };
    const QString strDatei = m_tmp.file(u"fremd/Korvinax.db"_qs);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        m_tmp.write(u"fremd/Korvinax.db"_qs, QByteArray());
        if (f.sql) {
            Verbindung v(strDatei);
            ASSERT_EQ(v.exec(f.sql), SQLITE_OK);
        }
        const QByteArray vorher = TempTree::read(strDatei);
        for (const bool bReadOnly : { false, true }) {
            m_fake.meldungen.clear();
            CKuvoSQLite db;
            EXPECT_FALSE(db.Open(strDatei, false, bReadOnly));
            EXPECT_FALSE(db.IsOpen());
            EXPECT_EQ(m_fake.meldungen,
                QStringList { u"1:"_qs
                    + StringTable::format(
                        Res::IDS_KEINE_BILDDATENBANK, { strDatei, QString::fromLatin1(f.fehlt) }) });
            EXPECT_EQ(TempTree::read(strDatei), vorher);
        }
        // Through the registry too: not opened, and not made into an empty database.
        const QString strKey = registrieren(QStringLiteral("fremd"), QStringLiteral("Fremd"));
        EXPECT_FALSE(m_kuvo.OpenDatenbank(strKey));
        EXPECT_FALSE(m_kuvo.IsOpen());
        EXPECT_EQ(TempTree::read(strDatei), vorher);
        EXPECT_FALSE(QFile::exists(strDatei + u"-journal"_qs));
    }
}

TEST_F(KuvoSchaden, RepairOfAFileWithUnreadableRowsChangesNothingAndSaysSo)
{
    const QString strOrdner = ordner(QStringLiteral("db"));
    QImage bild(8, 8, QImage::Format_RGB32);
    bild.fill(Qt::darkGreen);
    for (const qint64 nKey : { qint64(1), qint64(kBilder / 2), qint64(kBilder) }) {
        const QString strPfad = strOrdner + CKuvo::GetRelativeBildPath(nKey, u"jpg"_qs);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(strPfad).path()));
        ASSERT_TRUE(bild.save(strPfad, "JPG"));
    }
    beschaedige(m_strDatei, "TEXT");
    ASSERT_FALSE(HasFatalFailure());
    const QStringList vorher = sqliteschaden::hashes(strOrdner);
    ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));
    m_fake.meldungen.clear();
    m_fake.fehlerListe.clear();

    EXPECT_FALSE(m_kuvo.RepairAndCompact());

    // One box: the file is damaged, was not compacted and is unchanged; the check's lines
    // follow. No question: compacting would lose the rows that cannot be read.
    ASSERT_EQ(m_fake.meldungen.size(), 1) << qPrintable(m_fake.meldungen.join(u'\n'));
    const QString strAnfang
        = u"1:"_qs + StringTable::format(Res::IDS_BESCHAEDIGT_NICHT_KOMPRIMIERT, { m_strDatei, QString() });
    EXPECT_TRUE(m_fake.meldungen[0].startsWith(strAnfang)) << qPrintable(m_fake.meldungen[0]);
    EXPECT_GT(m_fake.meldungen[0].size(), strAnfang.size()) << "the check's lines";
    EXPECT_TRUE(m_fake.fehlerListe.isEmpty());
    EXPECT_EQ(m_fake.abbruchFragen, 0);
    EXPECT_EQ(sqliteschaden::hashes(strOrdner), vorher);
    EXPECT_TRUE(m_kuvo.IsOpenName(m_strKey));
}

TEST_F(KuvoSchaden, AThumbnailTableThatRefusesWritesIsToldOnceAndLeftAlone)
{
    // Sixty pictures with stored thumbnails, so that the table has an interior page.
    ASSERT_TRUE(QFile::remove(m_strDatei));
    anlegen(QStringLiteral("db"), QStringLiteral("Gross"), 60);
    ASSERT_FALSE(HasFatalFailure());
    {
        Verbindung v(m_strDatei);
        ASSERT_EQ(v.exec("INSERT INTO [THUMBNAIL] (ID, Thumbnail) SELECT ID, randomblob(1500) FROM [TEXT]"),
            SQLITE_OK);
    }
    sqliteschaden::beschaedigeWurzel(m_strDatei, "THUMBNAIL");
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray vorher = TempTree::read(m_strDatei);

    ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));
    ASSERT_TRUE(m_kuvo.ReadAll(m_liste, 0));
    ASSERT_EQ(m_liste.GetSize(), 60);
    m_fake.meldungen.clear();
    QImage thumbnail(40, 30, QImage::Format_RGB32);
    thumbnail.fill(Qt::red);
    for (CBild* pBild : m_liste)
        EXPECT_FALSE(m_kuvo.WriteThumbnail(*pBild, thumbnail)) << pBild->m_nKey;

    EXPECT_EQ(m_fake.meldungen,
        QStringList { u"1:"_qs
            + StringTable::format(Res::IDS_VORSCHAUBILDER_NICHT_SPEICHERBAR,
                { m_strDatei, QStringLiteral("database disk image is malformed") }) });
    EXPECT_EQ(TempTree::read(m_strDatei), vorher);
    EXPECT_FALSE(QFile::exists(m_strDatei + u"-journal"_qs));

    // The database stays refused for the session, also when it is opened again.
    m_kuvo.Close();
    ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));
    m_fake.meldungen.clear();
    EXPECT_FALSE(m_kuvo.WriteThumbnail(*m_liste.GetAt(0), thumbnail));
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
    EXPECT_EQ(TempTree::read(m_strDatei), vorher);
}
