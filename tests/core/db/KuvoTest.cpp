// The database access object: creating a database, opening by key and by folder, the
// access modes, switching databases, the Jet stand-in, counts, transactions and file
// names.

#include "core/Util.h"
#include "core/db/JetTabellen.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/core/db/KuvoFixture.h"

#include <QtCore/QFileInfo>
#include <sys/stat.h>

using namespace kuvotest;

namespace {

// The empty subclass only gives the suite its name; m_kuvo, m_tmp, m_fake and m_dokument come from
// KuvoFixture. GoogleTest builds a new fixture object for each TEST_F. The tests drive m_kuvo or
// the static CKuvo calls and then compare what was left on disk, in the registry, in the recorded
// messages and in the document's counters.
class Kuvo : public KuvoFixture
{
};

// chmod for the tests that need a read-only folder or file (root ignores the bits, the
// program reads them).
void setzeModus(const QString& strPfad, mode_t nModus)
{
    // A failing ASSERT leaves only this helper, so the calling test runs on with the old mode.
    ASSERT_EQ(::chmod(QFile::encodeName(strPfad).constData(), nModus), 0);
}

TEST_F(Kuvo, CreatedDatabaseHoldsTheFixedSchemaAndItsInfoFile)
{
    const QString strPfad = ordner(u"neu"_qs);
    ASSERT_TRUE(QDir().mkpath(strPfad));
    ASSERT_TRUE(CKuvo::CreateDatenbank(
        strPfad + u"Korvinax.db"_qs, 36, u"Fotos Müller"_qs, false, u"Sommer 2005"_qs, true));

    Verbindung v(strPfad + u"Korvinax.db"_qs, SQLITE_OPEN_READONLY);
    // Ordering by rowid checks the order of creation along with the SQL text. SQLite adds
    // sqlite_sequence by itself with the first AUTOINCREMENT table, which is why it stands
    // directly behind TEXT.
    const QStringList schema = v.zeilen("SELECT name, sql FROM sqlite_master ORDER BY rowid");
    const QStringList soll = {
        u"TEXT|"_qs + QString::fromUtf8(CRecSetTextSQLite::CREATE_TABLE),
        u"sqlite_sequence|CREATE TABLE sqlite_sequence(name,seq)"_qs,
        u"THUMBNAIL|"_qs + QString::fromUtf8(CRecSetThumbnailSQLite::CREATE_TABLE),
        u"BITMAP|"_qs + QString::fromUtf8(CRecSetBitmapSQLite::CREATE_TABLE),
        u"TEXTZUSATZ|"_qs + QString::fromUtf8(CRecSetTextZusatzSQLite::CREATE_TABLE),
    };
    EXPECT_EQ(schema, soll);

    PrivateProfile info(strPfad + u"Korvinax.info"_qs);
    // The copy flag is stored inverted: the false handed to CreateDatenbank comes out as NoDup=1.
    // The list comparison also pins the order of the lines.
    EXPECT_EQ(info.GetSection(u"Info"_qs),
        QStringList({ u"Version=1"_qs, u"DAOVersion=36"_qs, u"Name=Fotos Müller"_qs, u"NoDup=1"_qs,
            u"Bemerkung=Sommer 2005"_qs, u"SQLite=1"_qs }));
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(Kuvo, JetDatabasesCannotBeCreated)
{
    const QString strPfad = ordner(u"jet"_qs);
    ASSERT_TRUE(QDir().mkpath(strPfad));
    // The folder exists beforehand, so the refusal cannot come from a missing path. The last
    // argument, false, asks for a Jet file instead of an SQLite one.
    EXPECT_FALSE(CKuvo::CreateDatenbank(strPfad + u"Korvinax.mdb"_qs, 35, u"Alt"_qs, true, QString(), false));
    EXPECT_EQ(m_fake.meldungen, QStringList { u"1:"_qs + StringTable::load(Res::IDS_JET_NICHT_ANLEGEN) });
    EXPECT_TRUE(QDir(strPfad).isEmpty());
}

TEST_F(Kuvo, OpensTheCurrentDatabaseOfTheRegistry)
{
    const QString strKey = anlegenUndAuswaehlen(u"urlaub"_qs, u"Urlaub"_qs, 3);
    // An ASSERT that fails inside a helper returns from the helper alone. Without this question
    // the test would go on with a database that was never set up.
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(m_kuvo.Open());
    EXPECT_TRUE(m_kuvo.IsOpen());
    EXPECT_TRUE(m_kuvo.IsSQLite());
    EXPECT_EQ(m_kuvo.GetKey(), strKey);
    EXPECT_EQ(m_kuvo.GetName(), u"Urlaub"_qs);
    EXPECT_EQ(m_kuvo.GetVerzeichnis(), ordner(u"urlaub"_qs));
    EXPECT_EQ(m_kuvo.GetDatenbankFileName(), ordner(u"urlaub"_qs) + u"Korvinax.db"_qs);
    EXPECT_FALSE(m_kuvo.IsReadOnly());
    EXPECT_FALSE(m_kuvo.IsTemp());
    EXPECT_TRUE(m_kuvo.IsDuplikate());
    EXPECT_EQ(m_kuvo.GetAnzahl(), 3);
    // Keys are compared without regard to case, and an empty key stands for whichever database is
    // open.
    EXPECT_TRUE(m_kuvo.IsOpenName(strKey.toLower()));
    EXPECT_TRUE(m_kuvo.IsOpenName(QString()));
    EXPECT_FALSE(m_kuvo.IsOpenName(u"{00000000-0000-0000-0000-000000000000}"_qs));
    EXPECT_EQ(m_dokument.statusAnzeigen, 1);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());

    m_kuvo.Close();
    EXPECT_FALSE(m_kuvo.IsOpen());
    // After Close the getters answer with empty values, not with those of the database that was
    // open last.
    EXPECT_TRUE(m_kuvo.GetKey().isEmpty());
    EXPECT_EQ(m_kuvo.GetAnzahl(), 0);
}

TEST_F(Kuvo, OpenDatenbankMakesTheKeyCurrentAndSelectsIt)
{
    const QString strA = anlegenUndAuswaehlen(u"a"_qs, u"A"_qs);
    // The helper also makes its database the current one, so B is current when A is opened by key
    // below. That way the test sees a real change of the registry's default.
    const QString strB = anlegenUndAuswaehlen(u"b"_qs, u"B"_qs);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(m_kuvo.OpenDatenbank(strA));
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), strA);
    EXPECT_EQ(m_dokument.auswahl, QStringList { strA });
    // The path comes from the registry entry, so B need not be open for the lookup. It is the path
    // without the trailing separator that ordner() supplies.
    EXPECT_EQ(CKuvo::GetDBPath(strB), m_tmp.file(u"b"_qs));

    // An empty key never clears the user's current database.
    ASSERT_TRUE(m_kuvo.OpenDatenbank(QString()));
    EXPECT_EQ(m_kuvo.GetKey(), strA);
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), strA);
}

TEST_F(Kuvo, OpensAFolderByPathAsTemporaryDatabase)
{
    anlegen(u"extern"_qs, u"Extern"_qs, 2);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(m_kuvo.OpenExtern(ordner(u"extern"_qs), true));
    EXPECT_TRUE(m_kuvo.IsTemp());
    // A folder opened by path has no key, because no registry entry belongs to it; IsTemp tells
    // this state from a closed object.
    EXPECT_TRUE(m_kuvo.GetKey().isEmpty());
    EXPECT_TRUE(m_kuvo.IsReadOnly());
    EXPECT_EQ(m_kuvo.GetName(), u"Extern"_qs);
    EXPECT_EQ(m_kuvo.GetAnzahl(), 2);
    EXPECT_TRUE(CKuvo::GetExternPfad().isEmpty());
    EXPECT_GE(m_dokument.auswahlGeleert, 1);

    // A file path names its folder as well.
    ASSERT_TRUE(m_kuvo.OpenExtern(ordner(u"extern"_qs) + u"Korvinax.db"_qs, false));
    // The second argument decides the access mode for this opening alone: the same folder was
    // read-only with true and is writable with false.
    EXPECT_FALSE(m_kuvo.IsReadOnly());

    // A folder without info file is no database: message 177 with the file's path.
    m_fake.meldungen.clear();
    const QString strLeer = ordner(u"leer"_qs);
    ASSERT_TRUE(QDir().mkpath(strLeer));
    EXPECT_FALSE(m_kuvo.OpenExtern(strLeer, false));
    // The folder opened successfully just before is closed too. A failed OpenExtern leaves no
    // database open and does not fall back to the previous one.
    EXPECT_FALSE(m_kuvo.IsOpen());
    EXPECT_EQ(m_fake.meldungen,
        QStringList { u"1:"_qs + StringTable::format(177, { strLeer + u"Korvinax.info"_qs }) });
    EXPECT_TRUE(QDir(strLeer).isEmpty());
}

TEST_F(Kuvo, FilesCopiedFromWindowsAreFoundInAnyCase)
{
    anlegen(u"win"_qs, u"Win"_qs, 2);
    ASSERT_FALSE(HasFatalFailure());
    const QString strPfad = ordner(u"win"_qs);
    // On a case-sensitive file system the fixed names no longer match after these two renames, so
    // the files are found only by a search that ignores case.
    ASSERT_TRUE(QFile::rename(strPfad + u"Korvinax.db"_qs, strPfad + u"KORVINAX.DB"_qs));
    ASSERT_TRUE(QFile::rename(strPfad + u"Korvinax.info"_qs, strPfad + u"korvinax.INFO"_qs));

    ASSERT_TRUE(m_kuvo.OpenExtern(strPfad, false));
    EXPECT_EQ(m_kuvo.GetName(), u"Win"_qs);
    EXPECT_EQ(m_kuvo.GetAnzahl(), 2);
    // The name as it stands on disk is expected, not the fixed spelling; a path built from the
    // constant would point to a file that does not exist.
    EXPECT_EQ(m_kuvo.GetDatenbankFileName(), strPfad + u"KORVINAX.DB"_qs);
    EXPECT_EQ(CKuvo::GetRecordAnzahl(strPfad, 36, true, false), 2);
    // The info file is kept under its own name; no second one appears.
    EXPECT_EQ(QDir(strPfad).entryList(QDir::Files), QStringList({ u"KORVINAX.DB"_qs, u"korvinax.INFO"_qs }));
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(Kuvo, MissingDatabaseFileFailsNamingTheFileUnlessAskedQuietlyAndCreatesNothing)
{
    anlegen(u"weg"_qs, u"Weg"_qs);
    ASSERT_FALSE(HasFatalFailure());
    // Both entries point to the same folder and differ in the engine flag. The first therefore
    // misses Korvinax.db, the second Korvinax.mdb.
    const QString strSQLite = registrieren(u"weg"_qs, u"Weg"_qs);
    // An upgraded registry may call an SQLite folder Jet: the file it looks for is missing.
    const QString strJet = registrieren(u"weg"_qs, u"Weg"_qs, false, u"0"_qs, u"35"_qs);
    ASSERT_TRUE(QFile::remove(ordner(u"weg"_qs) + u"Korvinax.db"_qs));

    struct Fall
    {
        const char* titel;
        QString key;
        bool leise;
        QString datei; // the file the message names; empty: no message
    };
    const Fall faelle[] = {
        { "quiet", strSQLite, true, QString() },
        { "told", strSQLite, false, ordner(u"weg"_qs) + u"Korvinax.db"_qs },
        { "engine flag of another file, quiet", strJet, true, QString() },
        { "engine flag of another file, told", strJet, false, ordner(u"weg"_qs) + u"Korvinax.mdb"_qs },
    };
    for (const Fall& f : faelle) {
        CKuvoIni::SetDefaultDB(f.key);
        m_fake.meldungen.clear();
        // The counter is reset in each round, so the 1 expected below belongs to this one call of
        // Open.
        m_dokument.statusAnzeigen = 0;
        EXPECT_FALSE(m_kuvo.Open(f.leise)) << f.titel;
        EXPECT_FALSE(m_kuvo.IsOpen()) << f.titel;
        const QStringList soll = f.datei.isEmpty()
            ? QStringList()
            : QStringList { u"1:"_qs
                  + StringTable::format(Res::IDS_DATENBANKDATEI_FEHLT, { u"Weg"_qs, f.datei }) };
        EXPECT_EQ(m_fake.meldungen, soll) << f.titel;
        // SQLite creates a missing file when it is opened with the create flag. Only the info file
        // may be left here, which shows that a failed opening leaves no empty database behind.
        EXPECT_EQ(QDir(ordner(u"weg"_qs)).entryList(QDir::Files), QStringList { u"Korvinax.info"_qs })
            << f.titel;
        EXPECT_EQ(m_dokument.statusAnzeigen, 1) << f.titel; // panes and title are refreshed all the same
    }
    // The rounds above build their expected text with the same format call and would accept any
    // wording. This literal pins the text itself and the order of its two values, name first and
    // then path.
    EXPECT_EQ(StringTable::format(Res::IDS_DATENBANKDATEI_FEHLT, { u"Weg"_qs, u"/a/Korvinax.db"_qs }),
        u"Die Datenbank \"Weg\" kann nicht geöffnet werden.\nDie Datei \"/a/Korvinax.db\" ist nicht vorhanden."_qs);

    // No current database at all: false right after closing, nothing else touched.
    CKuvoIni::SetDefaultDB(QString());
    m_fake.meldungen.clear();
    m_dokument.statusAnzeigen = 0;
    EXPECT_FALSE(m_kuvo.Open());
    // Without a current key Open gives up before it refreshes the display, so the counter stays 0;
    // with a key whose file is missing it went to 1.
    EXPECT_EQ(m_dokument.statusAnzeigen, 0);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(Kuvo, OpeningWritesTheInfoFileOnlyWhenAValueOfTheProgramChanged)
{
    // The info file of a Windows-written folder: its own Jet version, a remark and a line the
    // program does not know. Upgraded registries say DAOVersion=35 for every entry.
    const char* const kInfo
        = "[Info]\r\nVersion=1\r\nDAOVersion=36\r\nName=Urlaub\r\nNoDup=0\r\nBemerkung=Sommer\r\n"
          "SQLite=1\r\nKamera=alt\r\n";
    struct Fall
    {
        const char* titel;
        QString name; // the registry's display name
        QString dao; // the registry's DAOVersion
        bool kopien; // NoDup=0 in the registry
        const char* info; // the info file, null: none
        // Whether the bytes of the info file differ after opening and closing.
        bool geschrieben;
        const char* dao_danach; // DAOVersion of the info file afterwards
        const char* name_danach;
    };
    // A differing DAOVersion alone causes no write: with 35 in the registry and 36 in the file,
    // the file stays as it is. Even when a new name forces a write, 36 is kept. The registry's 35
    // gets into the file only in the last row, where there was no info file to keep a value from.
    // A changed name, a changed copy flag or a missing SQLite line each cause a write.
    const Fall faelle[] = {
        { "nothing changed", u"Urlaub"_qs, u"36"_qs, true, kInfo, false, "36", "Urlaub" },
        { "registry says 35", u"Urlaub"_qs, u"35"_qs, true, kInfo, false, "36", "Urlaub" },
        { "renamed", u"Ferien"_qs, u"35"_qs, true, kInfo, true, "36", "Ferien" },
        { "links instead of copies", u"Urlaub"_qs, u"35"_qs, false, kInfo, true, "36", "Urlaub" },
        { "SQLite flag missing", u"Urlaub"_qs, u"36"_qs, true,
            "[Info]\r\nVersion=1\r\nDAOVersion=36\r\nName=Urlaub\r\nNoDup=0\r\nBemerkung=Sommer\r\n", true,
            "36", "Urlaub" },
        { "no info file", u"Urlaub"_qs, u"35"_qs, true, nullptr, true, "35", "Urlaub" },
    };
    for (const Fall& f : faelle) {
        anlegen(u"info"_qs, u"Urlaub"_qs, 1);
        ASSERT_FALSE(HasFatalFailure());
        const QString strInfo = ordner(u"info"_qs) + u"Korvinax.info"_qs;
        // The info file made by anlegen has to go first, so that the row with a null pointer
        // really starts without one.
        QFile::remove(strInfo);
        if (f.info)
            m_tmp.write(u"info/Korvinax.info"_qs, QByteArray(f.info));
        const QByteArray vorher = TempTree::read(strInfo);
        CKuvoIni::SetDefaultDB(registrieren(u"info"_qs, f.name, true, u"0"_qs, f.dao, f.kopien));
        ASSERT_TRUE(m_kuvo.Open()) << f.titel;
        m_kuvo.Close();
        // Read after Close, so that a write while opening and one while closing both count as a
        // change.
        const QByteArray nachher = TempTree::read(strInfo);
        EXPECT_EQ(nachher != vorher, f.geschrieben) << f.titel << "\n" << nachher.constData();
        PrivateProfile info(strInfo);
        EXPECT_EQ(info.GetString(u"Info"_qs, u"DAOVersion"_qs), QString::fromLatin1(f.dao_danach)) << f.titel;
        EXPECT_EQ(info.GetString(u"Info"_qs, u"Name"_qs), QString::fromUtf8(f.name_danach)) << f.titel;
        EXPECT_EQ(info.GetString(u"Info"_qs, u"SQLite"_qs), u"1"_qs) << f.titel;
        // This compares pointers, not text: it holds for the rows that use kInfo itself. Their
        // unknown line Kamera has to survive a rewrite too, as in the row "renamed".
        EXPECT_EQ(info.GetString(u"Info"_qs, u"Kamera"_qs), f.info == kInfo ? u"alt"_qs : QString())
            << f.titel;
        // The next round creates the same folder again and must not find files of this one.
        QDir(ordner(u"info"_qs)).removeRecursively();
    }
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(Kuvo, ANewDatabaseFileGetsTheModeTheUmaskGives)
{
    struct Fall
    {
        mode_t umask;
        mode_t modus;
    };
    // The expected mode is 0666 without the bits of the umask: 022 leaves 0644, 027 leaves 0640
    // and 077 leaves 0600.
    const Fall faelle[] = { { 022, 0644 }, { 002, 0664 }, { 077, 0600 }, { 027, 0640 } };
    int n = 0;
    for (const Fall& f : faelle) {
        // Each round gets a folder of its own (modus1, modus2 and so on), because the mode is
        // decided when a file is created and an existing one would keep its old bits.
        const QString strPfad = ordner(u"modus%1"_qs.arg(++n));
        ASSERT_TRUE(QDir().mkpath(strPfad));
        // The umask belongs to the whole process. It is changed after the folder is made and put
        // back before the first ASSERT, so that a failing round cannot leave later tests with a
        // foreign mask.
        const mode_t alt = ::umask(f.umask);
        const bool bOk
            = CKuvo::CreateDatenbank(strPfad + u"Korvinax.db"_qs, 36, u"Modus"_qs, true, QString(), true);
        ::umask(alt);
        ASSERT_TRUE(bOk) << std::oct << f.umask;
        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(strPfad + u"Korvinax.db"_qs).constData(), &st), 0);
        // st_mode also carries the file type; 07777 keeps only the permission bits and the set-id
        // and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, f.modus) << std::oct << f.umask;
        // The info file beside it is written the same way.
        ASSERT_EQ(::stat(QFile::encodeName(strPfad + u"Korvinax.info"_qs).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, f.modus) << "info " << std::oct << f.umask;
    }
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(Kuvo, ReadOnlyComesFromTheEntryTheSwitchTheFileAndTheFolder)
{
    anlegen(u"ro"_qs, u"RO"_qs, 1);
    ASSERT_FALSE(HasFatalFailure());
    const QString strPfad = ordner(u"ro"_qs);
    const QString strDatei = strPfad + u"Korvinax.db"_qs;

    // Each row after the first switches on exactly one cause of read-only, so a failure points to
    // that cause. The first row has none and must open writable.
    struct Fall
    {
        const char* name;
        QString strReadOnly;
        bool bSchalter;
        mode_t nDateiModus;
    };
    const Fall faelle[] = {
        { "beschreibbar", u"0"_qs, false, 0644 },
        { "Eintrag ReadOnly=1", u"1"_qs, false, 0644 },
        { "Schalter ReadOnly", u"0"_qs, true, 0644 },
        { "Datei ohne Schreibrecht", u"0"_qs, false, 0444 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        CKuvoIni::SetDefaultDB(registrieren(u"ro"_qs, u"RO"_qs, true, fall.strReadOnly));
        // Set in every round, not only where it is true, because the value outlasts the round.
        // After the third row it has to be false again, or the fourth would be read-only through
        // the switch and not through the file mode.
        changeServices([&](CoreServices& s) { s.start.commandLineReadOnly = fall.bSchalter; });
        setzeModus(strDatei, fall.nDateiModus);
        ASSERT_TRUE(m_kuvo.Open());
        EXPECT_EQ(
            m_kuvo.IsReadOnly(), fall.strReadOnly == u"1"_qs || fall.bSchalter || fall.nDateiModus == 0444);
        // Exclusive only on a read-only medium: another program may still write.
        Verbindung andere(strDatei);
        EXPECT_EQ(andere.exec("INSERT INTO [BITMAP] (ID) VALUES (NULL)"), SQLITE_OK);
        m_kuvo.Close();
    }
    setzeModus(strDatei, 0644);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(Kuvo, ReadOnlyFolderOpensReadOnlyAndExclusiveAndKeepsItsInfoFile)
{
    anlegen(u"cd"_qs, u"CD"_qs, 1);
    ASSERT_FALSE(HasFatalFailure());
    const QString strPfad = ordner(u"cd"_qs);
    // Renamed in the registry: a writable database would bring its info file up to date.
    CKuvoIni::SetDefaultDB(registrieren(u"cd"_qs, u"Neuer Name"_qs));
    const QByteArray info = TempTree::read(strPfad + u"Korvinax.info"_qs);
    // From here until the mode is put back nothing may leave the test early: files in a folder
    // without write permission cannot be removed by an ordinary user, and the temporary tree would
    // stay behind. The results are therefore kept in variables and checked afterwards.
    setzeModus(strPfad, 0555);

    const bool bOffen = m_kuvo.Open();
    const bool bReadOnly = m_kuvo.IsReadOnly();
    // Exclusive: the read lock is held from the first read on, so another program cannot
    // commit a change while the database is open.
    Verbindung andere(strPfad + u"Korvinax.db"_qs);
    const int rcSchreiben = andere.exec("INSERT INTO [BITMAP] (ID) VALUES (NULL)");
    m_kuvo.Close();
    const int rcDanach = andere.exec("INSERT INTO [BITMAP] (ID) VALUES (NULL)");
    setzeModus(strPfad, 0755);

    EXPECT_TRUE(bOffen);
    EXPECT_TRUE(bReadOnly);
    EXPECT_EQ(rcSchreiben, SQLITE_BUSY);
    EXPECT_EQ(rcDanach, SQLITE_OK);
    EXPECT_EQ(TempTree::read(strPfad + u"Korvinax.info"_qs), info);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(Kuvo, LockedFileIsTriedAgainAndReportedOnce)
{
    anlegenUndAuswaehlen(u"gesperrt"_qs, u"Gesperrt"_qs, 1);
    ASSERT_FALSE(HasFatalFailure());
    const QString strDatei = ordner(u"gesperrt"_qs) + u"Korvinax.db"_qs;

    {
        // Another program holds the file exclusively.
        Verbindung andere(strDatei);
        // In this locking mode SQLite keeps its locks even after a transaction ends, so the
        // ROLLBACK alone does not free the file. It is released when the connection goes away at
        // the end of the inner block, which has to come before the next Open.
        ASSERT_EQ(andere.exec("PRAGMA locking_mode = EXCLUSIVE"), SQLITE_OK);
        ASSERT_EQ(andere.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
        EXPECT_FALSE(m_kuvo.Open());
        EXPECT_FALSE(m_kuvo.IsOpen());
        // Three attempts (read-write, read-only, read-only exclusive), one message.
        EXPECT_EQ(m_fake.meldungen,
            QStringList { u"1:"_qs
                + StringTable::format(Res::IDS_SQLITE_OEFFNEN, { strDatei, u"database is locked"_qs }) });
        andere.exec("ROLLBACK");
    }
    EXPECT_TRUE(m_kuvo.Open());
    // The failed call had gone on to its read-only attempts. The next one starts with read-write
    // again and does not stay at the weaker mode.
    EXPECT_FALSE(m_kuvo.IsReadOnly());
}

TEST_F(Kuvo, EnsureOpenSwitchesDatabasesAndKeepsTheShownList)
{
    const QString strA = anlegenUndAuswaehlen(u"a"_qs, u"A"_qs, 1);
    const QString strB = anlegenUndAuswaehlen(u"b"_qs, u"B"_qs, 2);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_kuvo.OpenDatenbank(strA));
    // The count after the first opening is the base for the checks below, since that opening may
    // itself have emptied the list.
    const int nGeleert = m_dokument.geleert;

    EXPECT_TRUE(m_kuvo.EnsureOpen(strB));
    EXPECT_EQ(m_kuvo.GetKey(), strB);
    EXPECT_EQ(m_kuvo.GetAnzahl(), 2);
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), strB);
    EXPECT_EQ(m_dokument.auswahl.back(), strB);

    const int nStatus = m_dokument.statusAnzeigen;
    EXPECT_TRUE(m_kuvo.EnsureOpen(strB.toLower())); // the open one: nothing happens
    // An unchanged counter proves that the lower-case key was recognised as the open database and
    // nothing was opened anew.
    EXPECT_EQ(m_dokument.statusAnzeigen, nStatus);

    EXPECT_TRUE(m_kuvo.EnsureOpen(strA));
    EXPECT_EQ(m_kuvo.GetKey(), strA);
    // Two switches, to B and back to A, have each closed a database without emptying the list.
    EXPECT_EQ(m_dokument.geleert, nGeleert);

    // A plain close empties the list again.
    m_kuvo.Close();
    EXPECT_EQ(m_dokument.geleert, nGeleert + 1);

    // "The open database" while none is open cannot be placed; the registry stays.
    EXPECT_FALSE(m_kuvo.EnsureOpen(QString()));
    EXPECT_EQ(CKuvoIni::GetDefaultDB(), strA);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(Kuvo, OnlyTheDocumentsObjectEmptiesTheShownList)
{
    anlegenUndAuswaehlen(u"a"_qs, u"A"_qs);
    ASSERT_FALSE(HasFatalFailure());
    CKuvo andere;
    ASSERT_TRUE(andere.Open());
    andere.Close();
    EXPECT_EQ(m_dokument.geleert, 0);
    ASSERT_TRUE(m_kuvo.Open());
    // Nothing was open in m_kuvo before, and still the list is emptied once, because Open closes
    // before it opens.
    EXPECT_EQ(m_dokument.geleert, 1);
}

TEST_F(Kuvo, SelectDatenbankStartsANewDocumentOnlyForAnotherDatabase)
{
    const QString strA = anlegenUndAuswaehlen(u"a"_qs, u"A"_qs);
    const QString strB = anlegenUndAuswaehlen(u"b"_qs, u"B"_qs);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_kuvo.OpenDatenbank(strA));

    // The call is static but works on the document's object: it returns the folder of B, and
    // afterwards m_kuvo has B open.
    EXPECT_EQ(CKuvo::SelectDatenbank(strB.toLower()), m_tmp.file(u"b"_qs));
    EXPECT_EQ(m_dokument.neueDokumente, 1);
    // Both sides are lowered because the key was passed in lower case; the test does not fix which
    // spelling GetKey returns.
    EXPECT_EQ(m_kuvo.GetKey().toLower(), strB.toLower());
    EXPECT_EQ(m_dokument.titel, 1);

    // Empty key: the registry's current one, which is open already.
    EXPECT_EQ(CKuvo::SelectDatenbank(), m_tmp.file(u"b"_qs));
    EXPECT_EQ(m_dokument.neueDokumente, 1);
    // The title is refreshed even when the database was open already, so it goes from 1 to 2 while
    // the number of new documents stays at 1.
    EXPECT_EQ(m_dokument.titel, 2);
}

TEST_F(Kuvo, UnreadableJetDatabaseIsReportedAndNothingPretendsToWork)
{
    const QString strPfad = ordner(u"jet"_qs);
    // The length has to be given because the text contains zero bytes, and the constructor without
    // it would stop at the first one. It is 4 bytes, the 15 characters of the name and the closing
    // zero, together 20.
    m_tmp.write(u"jet/Korvinax.mdb"_qs, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
    DB_INFO info;
    info.m_strVerzeichnis = strPfad;
    info.m_strName = u"Alt"_qs;
    info.m_cDaoVersion = 35;
    // The info file has to exist; without it OpenExtern below would stop with the message about
    // the missing info file and never reach the Jet file.
    ASSERT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false));
    const QString strKey = registrieren(u"jet"_qs, u"Alt"_qs, false, u"0"_qs, u"35"_qs);
    CKuvoIni::SetDefaultDB(strKey);

    JetTabellen kaputt;
    // The expected text is fetched from the reader itself, so the test checks that CKuvo passes it
    // on unchanged, whatever its wording.
    ASSERT_FALSE(kaputt.Open(strPfad + u"Korvinax.mdb"_qs));
    const QString strMeldung = kaputt.GetFehlerText();
    ASSERT_FALSE(strMeldung.isEmpty());
    EXPECT_FALSE(m_kuvo.Open());
    EXPECT_FALSE(m_kuvo.IsOpen());
    EXPECT_EQ(m_kuvo.GetFehler(), strMeldung);
    EXPECT_EQ(m_fake.meldungen, QStringList { u"1:"_qs + strMeldung });
    EXPECT_EQ(CKuvo::GetDaoVersion(), CKuvo::DAO_35);
    // Nothing pretends to work.
    EXPECT_EQ(m_kuvo.GetAnzahl(), 0);
    EXPECT_FALSE(m_kuvo.ExistsThumbnail(1));
    EXPECT_FALSE(m_kuvo.RepairAndCompact());

    // By folder as well; counting only traces.
    m_fake.meldungen.clear();
    EXPECT_FALSE(m_kuvo.OpenExtern(strPfad, false));
    EXPECT_EQ(m_fake.meldungen, QStringList { u"1:"_qs + strMeldung });
    m_fake.meldungen.clear();
    // ZaehleRecords tells a failure as -1, while GetRecordAnzahl turns it into 0. Callers of the
    // latter cannot tell an unreadable database from an empty one.
    EXPECT_EQ(CKuvo::ZaehleRecords(strPfad, false), -1);
    EXPECT_EQ(CKuvo::GetRecordAnzahl(strPfad, 35, false, false), 0);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(Kuvo, CountsOtherDatabasesForTheRegistry)
{
    const QString strA = anlegenUndAuswaehlen(u"a"_qs, u"A"_qs, 1);
    anlegen(u"b"_qs, u"B"_qs, 4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_kuvo.Open());

    EXPECT_EQ(CKuvo::GetRecordAnzahl(ordner(u"b"_qs), 36, true, true), 4);
    // Counting in another folder must not switch the open database.
    EXPECT_EQ(m_kuvo.GetKey(), strA);
    EXPECT_EQ(CKuvo::GetRecordAnzahl(ordner(u"fehlt"_qs), 36, true, false), 0);

    CKuvoIniDatenbank* pDienst = CKuvo::GetIniDatenbank();
    DB_EINTRAG eintrag;
    eintrag.m_strPath = m_tmp.file(u"b"_qs);
    eintrag.m_bSQLite = true;
    EXPECT_EQ(pDienst->GetRecordAnzahl(eintrag), 4);
    // The entry keeps this missing path for the deletion at the end as well. Pointing it back to b
    // would make that call work on a database that exists.
    eintrag.m_strPath = m_tmp.file(u"fehlt"_qs);
    // The service passes the failure on as -1, where the static call above gives 0 for the same
    // folder.
    EXPECT_EQ(pDienst->GetRecordAnzahl(eintrag), -1);
    EXPECT_EQ(pDienst->GetBemerkung(m_tmp.file(u"b"_qs)), u"Bemerkung von B"_qs);
    EXPECT_EQ(pDienst->GetBemerkung(m_tmp.file(u"fehlt"_qs)), QString());
    // A folder that is gone leaves no files to delete (the record operations' tests cover
    // the deleting itself).
    EXPECT_TRUE(pDienst->DeleteDatenbankFiles(eintrag));
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(Kuvo, FailedCommitIsReportedAndNothingIsKept)
{
    anlegenUndAuswaehlen(u"t"_qs, u"T"_qs, 1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_kuvo.Open());
    CBild bild;
    bild.m_nKey = 1;
    bild.SetExtention(u"jpg");
    QImage thumbnail(8, 8, QImage::Format_RGB32);
    thumbnail.fill(Qt::blue);

    // Nested brackets commit once, at the outermost end.
    ASSERT_TRUE(m_kuvo.BeginTransaction());
    ASSERT_TRUE(m_kuvo.BeginTransaction());
    ASSERT_TRUE(m_kuvo.WriteThumbnail(bild, thumbnail));
    // The inner end reports success but writes nothing yet; the change becomes lasting with the
    // second call, which matches the first BeginTransaction.
    EXPECT_TRUE(m_kuvo.CommitTransaction());
    EXPECT_TRUE(m_kuvo.CommitTransaction());
    EXPECT_TRUE(m_kuvo.ExistsThumbnail(1));
    EXPECT_FALSE(m_kuvo.CommitTransaction()); // none open

    // A reader of another program keeps the COMMIT from getting its lock.
    Verbindung leser(ordner(u"t"_qs) + u"Korvinax.db"_qs);
    sqlite3_stmt* pStmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(leser.pDB, "SELECT ID FROM [TEXT]", -1, &pStmt, nullptr), SQLITE_OK);
    // One step without finalizing keeps the reader's shared lock. It needs a row to stop at, hence
    // the one record the database was created with. SQLite lets a writer prepare its change beside
    // a reader, so WriteThumbnail still succeeds and only the COMMIT, which needs the file alone,
    // fails.
    ASSERT_EQ(sqlite3_step(pStmt), SQLITE_ROW);
    bild.m_nKey = 2;
    ASSERT_TRUE(m_kuvo.BeginTransaction());
    ASSERT_TRUE(m_kuvo.WriteThumbnail(bild, thumbnail));
    EXPECT_FALSE(m_kuvo.CommitTransaction());
    sqlite3_finalize(pStmt);
    EXPECT_EQ(m_fake.meldungen,
        QStringList { u"1:"_qs
            + StringTable::format(Res::IDS_SQLITE_SCHREIBEN,
                { ordner(u"t"_qs) + u"Korvinax.db"_qs, u"database is locked"_qs }) });
    // SQLite leaves the transaction open when a COMMIT is refused as busy, and the same connection
    // would still see the row. That it is gone shows the change was rolled back, while thumbnail 1
    // from the earlier commit stays.
    EXPECT_FALSE(m_kuvo.ExistsThumbnail(2));
    EXPECT_TRUE(m_kuvo.ExistsThumbnail(1));
}

TEST_F(Kuvo, RegistryLookupsAndFileNames)
{
    const QString strKey = registrieren(u"r"_qs, u"R"_qs, true, u"0"_qs);
    // Both start at -1, which is no valid answer, so the 0 expected below proves that the call
    // wrote them.
    int nReadOnly = -1;
    int nNoDup = -1;
    EXPECT_EQ(CKuvo::GetDBPath(strKey, &nReadOnly, &nNoDup), m_tmp.file(u"r"_qs));
    EXPECT_EQ(nReadOnly, 0);
    EXPECT_EQ(nNoDup, 0);
    changeServices([](CoreServices& s) { s.start.commandLineReadOnly = true; });
    CKuvo::GetDBPath(strKey, &nReadOnly);
    // The command line switch wins over the entry, which says 0.
    EXPECT_EQ(nReadOnly, 1);
    EXPECT_EQ(CKuvo::GetDBPath(u"{99999999-0000-0000-0000-000000000000}"_qs, &nReadOnly), QString());
    // For an unknown key the value is reset to 0, although the switch is still on and the variable
    // held 1 from the call before.
    EXPECT_EQ(nReadOnly, 0);

    // A temporary registration is found first.
    auto pTemp = std::make_unique<DB_EINTRAG>();
    pTemp->m_strKey = strKey;
    pTemp->m_strDB = u"R"_qs;
    pTemp->m_strPath = u"/woanders"_qs;
    pTemp->m_bLink = true;
    // The temporary entry carries the same key as the registered one, so only the order of the
    // search decides between the two paths. Ownership goes to CKuvoIni, and pTemp must not be used
    // afterwards.
    ASSERT_TRUE(CKuvoIni::AddTempDB_Eintrag(std::move(pTemp)));
    EXPECT_EQ(CKuvo::GetDBPath(strKey), u"/woanders"_qs);

    EXPECT_EQ(CKuvo::MakeDatenbankFileName(u"/a/b"_qs, true), u"/a/b/Korvinax.db"_qs);
    // A trailing separator is not doubled, and false selects the Jet name.
    EXPECT_EQ(CKuvo::MakeDatenbankFileName(u"/a/b/"_qs, false), u"/a/b/Korvinax.mdb"_qs);
    EXPECT_EQ(CKuvo::MakeInfoFileName(u"/a/b"_qs), u"/a/b/Korvinax.info"_qs);
    EXPECT_EQ(CKuvo::GetInfoFileTitle(), u"Korvinax.info"_qs);
    EXPECT_EQ(CKuvo::GetMdbFileTitle(), u"Korvinax.mdb"_qs);
    EXPECT_EQ(CKuvo::GetSQLiteFileTitle(), u"Korvinax.db"_qs);
    EXPECT_TRUE(m_kuvo.GetDatenbankFileName().isEmpty());
}

TEST_F(Kuvo, IsLinkReadsTheOpenDatabasesEntry)
{
    anlegen(u"l"_qs, u"L"_qs);
    ASSERT_FALSE(HasFatalFailure());
    DB_EINTRAG eintrag;
    eintrag.m_strDB = u"L"_qs;
    eintrag.m_strPath = m_tmp.file(u"l"_qs);
    eintrag.m_strDAOVersion = u"36"_qs;
    eintrag.m_bSQLite = true;
    eintrag.m_bLink = true;
    ASSERT_TRUE(CKuvoIni::AddDB_Eintrag(eintrag));
    // The entry is already marked as a link, but while no database is open there is none to ask
    // about and the answer is false.
    EXPECT_FALSE(m_kuvo.IsLink());
    ASSERT_TRUE(m_kuvo.OpenDatenbank(eintrag.m_strKey));
    EXPECT_TRUE(m_kuvo.IsLink());
}

} // namespace
