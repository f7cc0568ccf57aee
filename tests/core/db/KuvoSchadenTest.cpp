// Damaged SQLite databases: a database of some thousand pictures made through the program,
// then one page of a table overwritten in the middle of the file. Reading all pictures and
// searching keep what could be read and tell the user once, with the number read; deleting
// the database's files deletes nothing when the walk did not reach the table's end; counting
// fails instead of giving 0; repair leaves such a file as it is and says so; a thumbnail
// table that refuses writes is told once and not written again. Files that are no database
// of the program (an empty file, another program's tables) are refused unchanged.

#include "core/Util.h"
#include "core/db/BasisSearch.h"
#include "core/db/LeafRowReader.h"
#include "core/db/RecordView.h"
#include "core/db/SqliteEngine.h"
#include "core/diag/MyWaitCursor.h"
#include "core/list/BildArray.h"
#include "core/search/TextSuche.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/core/db/KuvoFixture.h"
#include "tests/support/SqliteSchaden.h"

#include <QtCore/QDirIterator>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtGui/QImage>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <vector>

using namespace kuvotest;

namespace {

constexpr int kBilder = 3000;

// Overwrites the middle leaf page of `pszTabelle` with bytes no page can start with; the
// keys of the rows it held go into `pVerloren`.
void beschaedige(const QString& strDatei, const char* pszTabelle, QList<qint64>* pVerloren = nullptr)
{
    sqliteschaden::beschaedigeBlatt(strDatei, pszTabelle, pVerloren);
}

// What a walk gives of a picture: key, texts, date, size, sort number and marks.
QString abbild(const CBild& bild)
{
    QStringList teile { QString::number(bild.m_nKey) };
    for (int slot = CBild::TEXT_BESCHREIBUNG; slot <= CBild::TEXT_MEMO1; ++slot)
        teile.append(bild.GetText(slot));
    teile << bild.m_Datum.Format(QStringLiteral("%Y-%m-%d %H:%M:%S"))
          << QString::number(bild.GetBildSize().width()) << QString::number(bild.GetBildSize().height())
          << QString::number(bild.m_nSort) << bild.GetExtention()
          << QString::number(bild.m_nFlags & CBild::FLAG_MARKED);
    return teile.join(u'|');
}

// The keys 1 ... kBilder that `bHalten` keeps, without those of `verloren`.
QList<qint64> schluesselOhne(const QList<qint64>& verloren, const std::function<bool(qint64)>& bHalten)
{
    QList<qint64> keys;
    for (qint64 n = 1; n <= kBilder; ++n) {
        if (!verloren.contains(n) && bHalten(n))
            keys.append(n);
    }
    return keys;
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

TEST_F(KuvoSchaden, ReadingAndSearchingKeepEveryReadableRowAndTellOnce)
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
        QList<qint64> verloren;
        beschaedige(m_strDatei, f.tabelle, &verloren);
        ASSERT_FALSE(HasFatalFailure());
        if (f.alleBilder)
            verloren.clear();
        m_fake.meldungen.clear();
        m_fake.fehlerListe.clear();

        ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));
        EXPECT_TRUE(m_kuvo.ReadAll(m_liste, 0));
        const qsizetype n = m_liste.GetSize();
        // Every picture but those of the damaged page, in order and whole: the walk goes on
        // behind the damage.
        const QList<qint64> erwartet = schluesselOhne(verloren, [](qint64) { return true; });
        ASSERT_EQ(n, erwartet.size());
        for (qsizetype i = 0; i < n; ++i) {
            ASSERT_EQ(m_liste.GetAt(i)->m_nKey, erwartet[i]);
            ASSERT_EQ(m_liste.GetAt(i)->GetText(CBild::TEXT_BESCHREIBUNG),
                QStringLiteral("Bild %1").arg(erwartet[i] - 1));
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
    bool MatchesOnlyRowsWithAdditionalData() const override { return ueberZusatz; }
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
    bool ueberZusatz = false;
    int gesehen = 0;
    std::vector<std::unique_ptr<CBild>> bilder;
};

TEST_F(KuvoSchaden, APretestingSearchKeepsEveryReadableHitAndTellsOnce)
{
    struct Fall
    {
        const char* tabelle;
        bool zusatz; ///< the search asks for the additional data
        bool ueberZusatz; ///< the walk goes over the additional-data table
        bool alleZeilen; ///< the damage costs no row
        bool meldung; ///< the user learns of the damage
    };
    const Fall faelle[] = {
        { "TEXT", true, false, false, true },
        { "TEXT", false, false, false, true },
        { "TEXT", true, true, false, true },
        { "TEXTZUSATZ", true, false, true, true },
        // The additional data are not read at all: their damage is not met.
        { "TEXTZUSATZ", false, false, true, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(
            std::string(f.tabelle) + (f.zusatz ? " mit" : " ohne") + (f.ueberZusatz ? " ueber" : ""));
        if (&f != faelle) {
            m_kuvo.Close();
            ASSERT_TRUE(QFile::remove(m_strDatei));
            anlegen(QStringLiteral("db"), QStringLiteral("Gross"), kBilder);
            ASSERT_FALSE(HasFatalFailure());
        }
        QList<qint64> verloren;
        beschaedige(m_strDatei, f.tabelle, &verloren);
        ASSERT_FALSE(HasFatalFailure());
        if (f.alleZeilen)
            verloren.clear();
        m_fake.meldungen.clear();
        m_fake.fehlerListe.clear();
        ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));

        JedesFuenfte suche;
        suche.zusatz = f.zusatz;
        suche.ueberZusatz = f.ueberZusatz;
        CMyWaitCursor warten;
        EXPECT_TRUE(m_kuvo.Search(suche, warten));
        // Every row that can be read is tested once; every fifth of them is kept, whole and
        // in order.
        EXPECT_EQ(suche.gesehen, kBilder - verloren.size());
        const QList<qint64> erwartet = schluesselOhne(verloren, [](qint64 n) { return n % 5 == 0; });
        ASSERT_EQ(qsizetype(suche.bilder.size()), erwartet.size());
        for (size_t i = 0; i < suche.bilder.size(); ++i) {
            ASSERT_EQ(suche.bilder[i]->m_nKey, erwartet[qsizetype(i)]);
            ASSERT_EQ(suche.bilder[i]->GetText(CBild::TEXT_BESCHREIBUNG),
                QStringLiteral("Bild %1").arg(erwartet[qsizetype(i)] - 1));
        }
        EXPECT_TRUE(m_fake.meldungen.isEmpty());
        EXPECT_EQ(m_fake.fehlerListe,
            f.meldung ? QStringList { schadensMeldung(suche.gesehen).mid(2) } : QStringList());
    }
}

// A text search over a table wide enough to be walked in bands on the cores: a band that
// meets the damaged page gives up, and the walk on one thread finds every readable hit, in
// order, and tells the user once, as it does for a narrower table.
TEST_F(KuvoSchaden, AWalkInBandsLeavesADamagedTableToTheWalkOnOneThread)
{
    constexpr int kBreit = 9000;
    m_kuvo.Close();
    ASSERT_TRUE(QFile::remove(m_strDatei));
    anlegen(QStringLiteral("db"), QStringLiteral("Gross"), kBreit);
    ASSERT_FALSE(HasFatalFailure());
    // Keys 4 apart: the table spans as many keys as one the walk splits over the cores.
    constexpr qint64 kAbstand = 4;
    {
        Verbindung db(m_strDatei);
        for (const char* pszTabelle : { "TEXT", "TEXTZUSATZ", "THUMBNAIL" }) {
            const QByteArray sql = QByteArray("UPDATE [") + pszTabelle + "] SET ID = -ID; UPDATE ["
                + pszTabelle + "] SET ID = -ID * 4";
            ASSERT_EQ(db.exec(sql.constData()), SQLITE_OK) << pszTabelle;
        }
    }
    QList<qint64> verloren;
    beschaedige(m_strDatei, "TEXT", &verloren);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(verloren.isEmpty());
    m_fake.meldungen.clear();
    m_fake.fehlerListe.clear();
    ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));

    TextSuche suche(m_liste);
    suche.Kriterien().m_beschreibung = QStringLiteral("bild 1");
    suche.PrepareSearch();
    ASSERT_TRUE(suche.MakeThreadRowTest());
    CMyWaitCursor warten;
    EXPECT_TRUE(m_kuvo.Search(suche, warten));
    suche.ShowResult();
    QList<qint64> erwartet;
    for (qint64 n = 1; n <= kBreit; ++n) {
        if (!verloren.contains(n * kAbstand) && QString::number(n - 1).startsWith(u'1'))
            erwartet.append(n * kAbstand);
    }
    QList<qint64> gefunden;
    for (const CBild* p : m_liste)
        gefunden.append(p->m_nKey);
    EXPECT_EQ(gefunden, erwartet);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
    ASSERT_EQ(m_fake.fehlerListe.size(), 1);
    EXPECT_TRUE(m_fake.fehlerListe.front().startsWith(schadensMeldung().mid(2)))
        << qPrintable(m_fake.fehlerListe.front());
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

TEST_F(KuvoSchaden, TheWalkReadsEveryRowOutsideTheDamagedPagesWithoutWritingTheFile)
{
    using sqliteschaden::Lage;
    struct Fall
    {
        const char* name;
        std::vector<Lage> blaetter; ///< leaf pages of TEXT overwritten
        bool wurzel; ///< the root page of TEXT overwritten: no row can be sought, all are read from the pages
        qint64 ueberlauf; ///< the first overflow page of this row's memo overwritten: the row is lost
    };
    const Fall faelle[] = {
        { "erste Seite", { Lage::Erste }, false, 0 },
        { "letzte Seite", { Lage::Letzte }, false, 0 },
        { "drei Seiten", { Lage::Erste, Lage::Mitte, Lage::Letzte }, false, 0 },
        { "Wurzel", {}, true, 0 },
        { "Ueberlaufseite", {}, false, 700 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (&f != faelle) {
            m_kuvo.Close();
            ASSERT_TRUE(QFile::remove(m_strDatei));
            anlegen(QStringLiteral("db"), QStringLiteral("Gross"), kBilder);
            ASSERT_FALSE(HasFatalFailure());
        }
        // Every seventh picture with a date, a size, a sort number and a memo longer than a
        // page (its row goes on in overflow pages); then every record as the intact file
        // gives it.
        {
            sqlite3* pDB = nullptr;
            ASSERT_EQ(sqlite3_open_v2(
                          QFile::encodeName(m_strDatei).constData(), &pDB, SQLITE_OPEN_READWRITE, nullptr),
                SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(pDB,
                          "UPDATE [TEXT] SET Memo1 = 'Über ' || ID || printf('%.*c', 9000, 'm'), "
                          "Datum = '2024-05-17 10:11:12', PixelSize = 24, Bildbreite = 4000 + ID, "
                          "Bildhoehe = 3000, Sort = -ID WHERE ID % 7 = 0",
                          nullptr, nullptr, nullptr),
                SQLITE_OK);
            sqlite3_close(pDB);
        }
        QHash<qint64, QString> vorlage;
        ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));
        EXPECT_TRUE(m_kuvo.ReadAll(m_liste, 0));
        for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
            vorlage.insert(m_liste.GetAt(i)->m_nKey, abbild(*m_liste.GetAt(i)));
        ASSERT_EQ(vorlage.size(), kBilder);
        m_liste.DeleteAll(true);
        m_kuvo.Close();

        QList<qint64> verloren;
        for (const Lage lage : f.blaetter) {
            QList<qint64> seite;
            sqliteschaden::beschaedigeBlatt(m_strDatei, "TEXT", &seite, lage);
            ASSERT_FALSE(HasFatalFailure());
            verloren += seite;
        }
        if (f.wurzel) {
            sqliteschaden::beschaedigeWurzel(m_strDatei, "TEXT");
            ASSERT_FALSE(HasFatalFailure());
        }
        if (f.ueberlauf) {
            const qint64 nSeite = sqliteschaden::ueberlaufseite(m_strDatei, "TEXT", f.ueberlauf);
            ASSERT_GT(nSeite, 1);
            sqliteschaden::ueberschreibe(
                m_strDatei, nSeite, sqliteschaden::wurzel(m_strDatei, "TEXT").nSeitengroesse);
            ASSERT_FALSE(HasFatalFailure());
            verloren.append(f.ueberlauf);
        }
        const QByteArray vorher = TempTree::read(m_strDatei);
        m_fake.meldungen.clear();

        ASSERT_TRUE(m_kuvo.OpenDatenbank(m_strKey));
        EXPECT_TRUE(m_kuvo.ReadAll(m_liste, 0));
        QList<qint64> gelesen;
        for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
            gelesen.append(m_liste.GetAt(i)->m_nKey);
        const QList<qint64> erwartet = schluesselOhne(verloren, [](qint64) { return true; });
        EXPECT_EQ(gelesen, erwartet);
        // Each record as the intact file gave it, whichever way it was read.
        for (qsizetype i = 0; i < m_liste.GetSize(); ++i)
            ASSERT_EQ(abbild(*m_liste.GetAt(i)), vorlage.value(m_liste.GetAt(i)->m_nKey));
        EXPECT_EQ(m_fake.meldungen, QStringList { schadensMeldung(gelesen.size()) });

        // The path walk goes the same way.
        m_fake.meldungen.clear();
        QList<qint64> pfade;
        EXPECT_FALSE(m_kuvo.ReadAllEntry(
            [](int*, QString*, qint64 nKey, void* p) { static_cast<QList<qint64>*>(p)->append(nKey); },
            &pfade));
        EXPECT_EQ(pfade, erwartet);
        EXPECT_EQ(m_fake.meldungen.size(), 1);
        m_liste.DeleteAll(true);
        m_kuvo.Close();
        EXPECT_EQ(TempTree::read(m_strDatei), vorher);
    }
}

TEST_F(KuvoSchaden, ReadingRowsFromThePagesTakesOnlyWholeRecordsOfTheTable)
{
    // Keys of the rows read from the pages, with their description.
    const auto lesen = [](const QString& strDatei, int nSpalten, bool& bOk) {
        QMap<qint64, QByteArray> zeilen;
        bOk = LeafRowReader::read(
            strDatei, nSpalten, {}, [&](qint64 nKey, const std::vector<LeafRowReader::Value>& w) {
                EXPECT_EQ(int(w.size()), nSpalten);
                zeilen.insert(nKey, w.size() > 1 ? w[1].bytes : QByteArray());
                return true;
            });
        return zeilen;
    };
    bool bOk = false;
    const QMap<qint64, QByteArray> ganz = lesen(m_strDatei, 16, bOk);
    EXPECT_TRUE(bOk);
    ASSERT_EQ(ganz.size(), kBilder);
    EXPECT_EQ(ganz.value(1), QByteArray("Bild 0"));
    EXPECT_EQ(ganz.value(kBilder), QByteArray("Bild %1").replace("%1", QByteArray::number(kBilder - 1)));
    // The additional-data table has other columns: none of its pages counts.
    EXPECT_TRUE(lesen(m_strDatei, 14, bOk).isEmpty());

    const QByteArray datei = TempTree::read(m_strDatei);
    const qint64 nSeite = sqliteschaden::wurzel(m_strDatei, "TEXT").nSeitengroesse;
    qint64 nGroesse = 0;
    const qint64 nBlatt = sqliteschaden::blattseite(m_strDatei, "TEXT", nGroesse, sqliteschaden::Lage::Mitte);
    ASSERT_GT(nBlatt, 1);
    const QList<qint64> blatt = sqliteschaden::blattSchluessel(datei, nBlatt, nSeite);
    struct Fall
    {
        const char* name;
        QByteArray inhalt;
        bool ok; ///< read as an SQLite file
        qsizetype zeilen; ///< rows found
    };
    // A leaf page header over garbage: cell pointers and lengths that lead anywhere.
    QByteArray muell = datei;
    QByteArray seite(int(nSeite), '\xEE');
    seite[0] = 0x0D;
    seite[3] = 0x00;
    seite[4] = 0x40;
    muell.replace((nBlatt - 1) * nSeite, nSeite, seite);
    QByteArray utf16 = datei;
    utf16[59] = 2;
    const Fall faelle[] = {
        { "ganz", datei, true, kBilder },
        { "Blatt voller Muell", muell, true, kBilder - blatt.size() },
        { "abgeschnitten mitten im Blatt", datei.left((nBlatt - 1) * nSeite + nSeite / 2), true,
            qsizetype(ganz.keys().indexOf(blatt.front())) },
        { "nur der Kopf", datei.left(100), true, 0 },
        { "UTF-16", utf16, false, 0 },
        { "keine SQLite-Datei", QByteArray(8192, 'x'), false, 0 },
        { "leer", QByteArray(), false, 0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString strKopie = m_tmp.file(QStringLiteral("kopie.db"));
        QFile kopie(strKopie);
        ASSERT_TRUE(kopie.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(kopie.write(f.inhalt), f.inhalt.size());
        kopie.close();
        const QMap<qint64, QByteArray> zeilen = lesen(strKopie, 16, bOk);
        EXPECT_EQ(bOk, f.ok);
        EXPECT_EQ(zeilen.size(), f.zeilen);
        // What is found is the table's rows, unchanged.
        for (auto it = zeilen.cbegin(); it != zeilen.cend(); ++it)
            ASSERT_EQ(it.value(), ganz.value(it.key())) << it.key();
        EXPECT_EQ(TempTree::read(strKopie), f.inhalt);
    }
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
