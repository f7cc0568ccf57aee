// The info file "Korvinax.info": its exact text, reading with defaults and the name made
// from the folder, what counts as missing, and how opening a database keeps it up to date.

#include "resources/StringTable.h"
#include "tests/core/db/KuvoFixture.h"

#include <sys/stat.h>

using namespace kuvotest;

namespace {

class KuvoInfo : public KuvoFixture
{
protected:
    QString infoDatei(const QString& strOrdner) const { return ordner(strOrdner) + u"Korvinax.info"_qs; }
};

TEST_F(KuvoInfo, WritesTheKeysInOrderAndReadsThemBack)
{
    ASSERT_TRUE(QDir().mkpath(ordner(u"db"_qs)));
    DB_INFO info;
    info.m_strVerzeichnis = m_tmp.file(u"db"_qs); // without "/": it is added
    info.m_strName = u"Fotos Müller"_qs;
    info.m_cDaoVersion = 36;
    // The flag is stored inverted: m_bDuplikate false becomes NoDup=1 in the file, and NoDup=1
    // reads back as false.
    info.m_bDuplikate = false;
    info.m_strBemerkung = u"Sommer 2005, Rügen"_qs;
    info.m_nSQLite = 1;
    ASSERT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false));
    // Windows-1252 where every character fits, CR LF as the Windows program writes it.
    EXPECT_EQ(TempTree::read(infoDatei(u"db"_qs)),
        QByteArray("[Info]\r\nVersion=1\r\nDAOVersion=36\r\nName=Fotos M\xfcller\r\nNoDup=1\r\n"
                   "Bemerkung=Sommer 2005, R\xfcgen\r\nSQLite=1\r\n"));

    // A fresh DB_INFO with just the folder set. The values 36, false and 1 differ from the
    // defaults 35, true and 0, so one that was not read would show.
    DB_INFO gelesen;
    gelesen.m_strVerzeichnis = ordner(u"db"_qs);
    ASSERT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, gelesen, true));
    EXPECT_EQ(gelesen.m_strName, info.m_strName);
    EXPECT_EQ(gelesen.m_cDaoVersion, 36);
    EXPECT_FALSE(gelesen.m_bDuplikate);
    EXPECT_EQ(gelesen.m_strBemerkung, info.m_strBemerkung);
    EXPECT_EQ(gelesen.m_nSQLite, 1);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(KuvoInfo, MissingValuesReadAsTheirDefaultsAndTheNameComesFromTheFolder)
{
    // Version alone makes the file count as present, so the read succeeds and the other values
    // fall back to their defaults.
    m_tmp.write(u"Fotos/Urlaub/Korvinax.info"_qs, "[Info]\r\nVersion=1\r\n");
    DB_INFO info;
    info.m_strVerzeichnis = ordner(u"Fotos/Urlaub"_qs);
    ASSERT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, false));
    EXPECT_EQ(info.m_cDaoVersion, 35);
    EXPECT_TRUE(info.m_bDuplikate);
    EXPECT_EQ(info.m_strBemerkung, QString());
    EXPECT_EQ(info.m_nSQLite, 0);
    // The folder's directory part without its first and last separator.
    const QString strOhneSlash = ordner(u"Fotos/Urlaub"_qs).mid(1).chopped(1);
    // With the tree at "/t" the folder "/t/Fotos/Urlaub/" gives the name "t/Fotos/Urlaub".
    EXPECT_EQ(info.m_strName, strOhneSlash);

    // Without the trailing separator the last component counts as a name, not a folder.
    info.m_strVerzeichnis = m_tmp.file(u"Fotos/Urlaub"_qs);
    // The info file is still found in "Urlaub", but the name now stops one level higher:
    // "/t/Fotos/Urlaub" gives "t/Fotos".
    ASSERT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, false));
    EXPECT_EQ(info.m_strName, m_tmp.file(u"Fotos"_qs).mid(1));
}

TEST_F(KuvoInfo, AFileWithoutVersionCountsAsMissing)
{
    struct Fall
    {
        const char* name;
        const char* inhalt; // null: no file
    };
    // The second case has usable values beside the absent Version and still fails; the last has a
    // Version that does not count because it is outside [Info].
    const Fall faelle[] = {
        { "keine Datei", nullptr },
        { "Version fehlt", "[Info]\r\nDAOVersion=36\r\nName=X\r\nSQLite=1\r\n" },
        { "Version leer", "[Info]\r\nVersion=\r\nName=X\r\n" },
        { "andere Sektion", "[Sonst]\r\nVersion=1\r\n" },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempTree tmp;
        if (fall.inhalt)
            tmp.write(u"Korvinax.info"_qs, fall.inhalt);
        DB_INFO info;
        info.m_strVerzeichnis = tmp.path();
        info.m_strName = u"unverändert"_qs;
        m_fake.meldungen.clear();
        // The last argument decides whether a missing file is reported: false fails without a
        // message, true fails with one message 177 naming the full path.
        EXPECT_FALSE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, false));
        EXPECT_TRUE(m_fake.meldungen.isEmpty());
        EXPECT_FALSE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, true));
        EXPECT_EQ(m_fake.meldungen,
            QStringList { u"1:"_qs + StringTable::format(177, { tmp.path() + u"/Korvinax.info"_qs }) });
        // A failed read leaves the caller's name alone and does not derive one from the folder.
        EXPECT_EQ(info.m_strName, u"unverändert"_qs);
    }
}

TEST_F(KuvoInfo, WritingKeepsWhatItDoesNotOwn)
{
    const QString strDatei = m_tmp.write(
        u"db/Korvinax.info"_qs, "; von Hand\r\n[Info]\r\nSQLite=1\r\nEigenes=ja\r\n[Mehr]\r\nx=1\r\n");
    DB_INFO info;
    info.m_strVerzeichnis = ordner(u"db"_qs);
    info.m_strName = u"N"_qs;
    info.m_cDaoVersion = 35;
    info.m_nSQLite = 0; // does not remove the engine the file names
    ASSERT_TRUE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false));
    // Keys already in [Info] keep their place, so SQLite stays first; the others are appended at
    // the end of the section, before [Mehr]. NoDup=0 comes from the untouched m_bDuplikate, and an
    // empty remark is still written as a key.
    EXPECT_EQ(TempTree::read(strDatei),
        QByteArray(
            "; von Hand\r\n[Info]\r\nSQLite=1\r\nEigenes=ja\r\nVersion=1\r\nDAOVersion=35\r\nName=N\r\n"
            "NoDup=0\r\nBemerkung=\r\n[Mehr]\r\nx=1\r\n"));
}

TEST_F(KuvoInfo, AValueTheFileCannotHoldOrAReadOnlyFileChangesNothing)
{
    const QByteArray vorher = "[Info]\r\nVersion=1\r\nName=Alt\r\n";
    const QString strDatei = m_tmp.write(u"db/Korvinax.info"_qs, vorher);
    DB_INFO info;
    info.m_strVerzeichnis = ordner(u"db"_qs);
    info.m_strName = u"Zwei\nZeilen"_qs;
    // A line break in the name would split the entry into two lines. The write is refused as a
    // whole, so DAOVersion, which would fit, is not added either.
    EXPECT_FALSE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false));
    EXPECT_EQ(TempTree::read(strDatei), vorher);

    info.m_strName = u"Neu"_qs;
    ASSERT_EQ(::chmod(QFile::encodeName(strDatei).constData(), 0444), 0);
    EXPECT_FALSE(CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false));
    ::chmod(QFile::encodeName(strDatei).constData(), 0644);
    EXPECT_EQ(TempTree::read(strDatei), vorher);
    EXPECT_TRUE(m_fake.meldungen.isEmpty());
}

TEST_F(KuvoInfo, OpeningWritesAMissingInfoFile)
{
    anlegenUndAuswaehlen(u"db"_qs, u"Urlaub"_qs);
    // An ASSERT inside a helper leaves just that helper, so the test has to ask whether it failed
    // before going on.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QFile::remove(infoDatei(u"db"_qs)));
    ASSERT_TRUE(m_kuvo.Open());
    PrivateProfile ini(infoDatei(u"db"_qs));
    // Name and engine version come back, but the remark given at creation is lost with the deleted
    // file and is written empty.
    EXPECT_EQ(ini.GetSection(u"Info"_qs),
        QStringList({ u"Version=1"_qs, u"DAOVersion=36"_qs, u"Name=Urlaub"_qs, u"NoDup=0"_qs,
            u"Bemerkung="_qs, u"SQLite=1"_qs }));
}

TEST_F(KuvoInfo, OpeningComparesWithTheDatabasesOwnEngineVersion)
{
    // An SQLite database registered with version 36, right after a Jet database of version
    // 35 was used: its info file must neither be rewritten nor take the other's version.
    anlegenUndAuswaehlen(u"db"_qs, u"Urlaub"_qs);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray vorher = TempTree::read(infoDatei(u"db"_qs));
    // SetDaoVersion is static and holds for the whole program, not for m_kuvo; opening must not
    // mistake it for this database's version.
    CKuvo::SetDaoVersion(CKuvo::DAO_35);
    ASSERT_TRUE(m_kuvo.Open());
    EXPECT_EQ(TempTree::read(infoDatei(u"db"_qs)), vorher);

    // Renamed in the registry: rewritten with the new name and still its own version.
    m_kuvo.Close();
    // The same folder registered under another name: the registry now says Ferien while the info
    // file says Urlaub, and that difference triggers the rewrite.
    CKuvoIni::SetDefaultDB(registrieren(u"db"_qs, u"Ferien"_qs));
    ASSERT_TRUE(m_kuvo.Open());
    PrivateProfile ini(infoDatei(u"db"_qs));
    EXPECT_EQ(ini.GetString(u"Info"_qs, u"Name"_qs), u"Ferien"_qs);
    EXPECT_EQ(ini.GetString(u"Info"_qs, u"DAOVersion"_qs), u"36"_qs);
    EXPECT_EQ(ini.GetString(u"Info"_qs, u"Bemerkung"_qs), u"Bemerkung von Urlaub"_qs);
    EXPECT_EQ(ini.GetString(u"Info"_qs, u"SQLite"_qs), u"1"_qs);
    EXPECT_EQ(CKuvo::GetDaoVersion(), CKuvo::DAO_35);
}

TEST_F(KuvoInfo, AReadOnlyDatabaseNeverRewritesItsInfoFile)
{
    anlegen(u"db"_qs, u"Urlaub"_qs);
    ASSERT_FALSE(HasFatalFailure());
    // Registered read-only and under a name that differs from the info file, the difference that
    // makes a writable database rewrite it.
    CKuvoIni::SetDefaultDB(registrieren(u"db"_qs, u"Anders"_qs, true, u"1"_qs));
    const QByteArray vorher = TempTree::read(infoDatei(u"db"_qs));
    ASSERT_TRUE(m_kuvo.Open());
    EXPECT_TRUE(m_kuvo.IsReadOnly());
    EXPECT_EQ(TempTree::read(infoDatei(u"db"_qs)), vorher);
}

} // namespace
