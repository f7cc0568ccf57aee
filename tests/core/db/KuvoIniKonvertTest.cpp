/*
 * Checks CKuvoIni::Konvert(), which brings the program INI from registry format 0 or 1 to format
 * 2. A test writes the old INI as raw bytes, runs the upgrade and then reads the file back from
 * disk, either comparing its whole text or asking for single keys through a new PrivateProfile.
 * The fixture puts the INI in a temporary tree and makes it the program profile, with a recorder
 * taking the user's messages. Keys made by the upgrade are not known beforehand, so expected texts
 * hold placeholders that iniText fills after the run.
 */
#include "core/Util.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/StoredText.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

const QString KONV_K1 = QStringLiteral("{11111111-AAAA-4BBB-8CCC-111111111111}");
const QString KONV_K2 = QStringLiteral("{22222222-AAAA-4BBB-8CCC-222222222222}");

// "\n" in the literal becomes CR LF; "{KONV_K1}", "{KONV_K2}" stand for the keys above, "{N1}", "{N2}"
// for the keys the upgrade made (handed in once known).
QByteArray iniText(const char* text, const QStringList& neu = {})
{
    QString s = QString::fromUtf8(text);
    s.replace(QStringLiteral("{KONV_K1}"), KONV_K1);
    s.replace(QStringLiteral("{KONV_K2}"), KONV_K2);
    // neu[0] replaces "{N1}", neu[1] replaces "{N2}" and so on. With an empty list these
    // placeholders stay in the text.
    for (qsizetype i = 0; i < neu.size(); ++i)
        s.replace(QStringLiteral("{N%1}").arg(i + 1), neu[i]);
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return StoredText::encode(s);
}

class KuvoIniKonvert : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        path = tree.file(QStringLiteral("Korvinax.ini"));
        profile = std::make_unique<PrivateProfile>(path);
        changeServices([this](CoreServices& s) {
            s.document.programProfile = profile.get();
            s.ui.feedback = &meldungen;
        });
    }

    /// Portable mode on the device "/media/stick", or off.
    void setzePortabel(bool on)
    {
        changeServices([on](CoreServices& s) {
            s.start.portableMode = on;
            s.start.portableDevicePath = on ? QStringLiteral("/media/stick") : QString();
        });
    }

    void writeIni(const QByteArray& bytes) { tree.write(QStringLiteral("Korvinax.ini"), bytes); }
    QByteArray bytes() const { return TempTree::read(path); }
    QStringList registeredKeys() const
    {
        return PrivateProfile(path).GetKeyNames(QStringLiteral("Datenbank_Alle"));
    }

    TempTree tree;
    QString path;
    std::unique_ptr<PrivateProfile> profile;
    RecordingFeedback meldungen;
};

// Format 0 as the first versions wrote it, with the settings that have moved since.
const char* const kFormat0 = R"([Allgemein]
Maximize=1
[Datenbank]
AnzDB=2
Datenbank1=Urlaub|D:\Bilder\Urlaub|0||0
Datenbank2=Familie|/home/anna/Familie|1|1|36
Vorlage=D:\Vorlage
DefaultDB=
[AlleDatenbanken]
AlleDatenbanken=1,2
x=10
[Farben]
Vollbild=255
Miniatur=16711680
MiniaturSel=
RandNormal=5
[VOLLBILD]
BILDTEXT_NR=5
TEXT_COLOR=0
[SeiteEinrichten]
ThumbnailUeberschrift=Titel
RandLinks=25
)";

// The text kFormat0 turns into. Colours were stored with red in the low byte and become signed
// ARGB: 16711680 is 0xFF0000, blue, hence 0xFF0000FF or -16776961. The entry for Urlaub ends in
// "0||0": its empty NoDup becomes 0 and its version 0 becomes 35. The numbered keys, Vorlage, the
// AlleDatenbanken list and ThumbnailUeberschrift go, while unrelated keys keep their place and the
// empty MiniaturSel stays without a brush.
const char* const kFormat0Nachher = R"([Allgemein]
Maximize=1
[Datenbank]
AnzDB=2
DefaultDB=
Version=2
[AlleDatenbanken]
x=10
[Farben]
MiniaturSel=
RandNormal=5
VollbildBrush=-65536,-65536,6,0
ThumbnailBrush=-16776961,-16776961,6,0
[VOLLBILD]
TEXT_COLOR=0
CHECKFLAGS=64
[SeiteEinrichten]
RandLinks=25
[{N1}]
DB=Urlaub
Path=D:\Bilder\Urlaub
ReadOnly=0
NoDup=0
DAOVersion=35
Knoten=
Mark=0
Link=0
SQLite=0
[{N2}]
DB=Familie
Path=/home/anna/Familie
ReadOnly=1
NoDup=1
DAOVersion=36
Knoten=
Mark=0
Link=0
SQLite=0
[Datenbank_Alle]
{N1}=0
{N2}=0
)";

TEST_F(KuvoIniKonvert, Format0BecomesFormat2WithBrushesAndCaptionFlags)
{
    writeIni(iniText(kFormat0));
    const QByteArray vorher = bytes();
    ASSERT_TRUE(CKuvoIni::Konvert());
    EXPECT_TRUE(meldungen.shown.isEmpty());

    // The upgrade makes a key for each of the two entries; the expected text can be completed with
    // them only now.
    const QStringList neu = registeredKeys();
    ASSERT_EQ(neu.size(), 2);
    EXPECT_NE(neu[0], neu[1]);
    EXPECT_EQ(QString::fromUtf8(bytes()), QString::fromUtf8(iniText(kFormat0Nachher, neu)));

    // The registry reads it back.
    DB_EINTRAG e;
    ASSERT_TRUE(CKuvoIni::GetDB_Eintrag(e, neu[0]));
    EXPECT_EQ(e.m_strDB, QStringLiteral("Urlaub"));
    EXPECT_EQ(e.m_strPath, QStringLiteral("D:\\Bilder\\Urlaub"));

    // The file as it was lies beside it; a second start changes nothing.
    EXPECT_EQ(TempTree::read(path + QStringLiteral(".vor-Konvertierung")), vorher);
    const QByteArray konvertiert = bytes();
    ASSERT_TRUE(CKuvoIni::Konvert());
    EXPECT_EQ(bytes(), konvertiert);
    // A second backup would mean that the second run had taken the file for an old format again.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".vor-Konvertierung-2")));
}

TEST_F(KuvoIniKonvert, Format1BecomesFormat2AndKeepsItsBrushes)
{
    // In format 1 the numbered keys already name a section for each database. The upgrade just
    // moves them into the list [Datenbank_Alle]; the keys, the default database and the short
    // sections stay as they are, with no missing fields filled in.
    const char* vorher = R"([Datenbank]
Version=1
AnzDB=2
Datenbank1={KONV_K1}
Datenbank2={KONV_K2}
DefaultDB={KONV_K2}
[{KONV_K1}]
DB=Urlaub
Path=/bilder/urlaub
[{KONV_K2}]
DB=Archiv
Path=/bilder/archiv
[Farben]
VollbildBrush=-65536,-65536,6,0
)";
    writeIni(iniText(vorher));
    ASSERT_TRUE(CKuvoIni::Konvert());
    EXPECT_EQ(bytes(), iniText(R"([Datenbank]
Version=2
AnzDB=2
DefaultDB={KONV_K2}
[{KONV_K1}]
DB=Urlaub
Path=/bilder/urlaub
[{KONV_K2}]
DB=Archiv
Path=/bilder/archiv
[Farben]
VollbildBrush=-65536,-65536,6,0
[Datenbank_Alle]
{KONV_K1}=0
{KONV_K2}=0
)"));
    EXPECT_EQ(TempTree::read(path + QStringLiteral(".vor-Konvertierung")), iniText(vorher));
}

TEST_F(KuvoIniKonvert, OldColoursBecomeOpaqueSolidBrushes)
{
    // Example: 8421504 is 0x808080; with full opacity it is 0xFF808080, as a signed number
    // -8355712. 33554687 is 0x020000FF, whose top byte 0x02 is dropped, leaving the red of 255. An
    // empty value yields no brush and its key is kept.
    struct
    {
        const char* alt; // [Farben] Miniatur; null: missing
        const char* brush; // ThumbnailBrush afterwards; null: not written
        bool altBleibt;
    } faelle[] = {
        { "255", "-65536,-65536,6,0", false }, // red
        { "0", "-16777216,-16777216,6,0", false }, // black
        { "16777215", "-1,-1,6,0", false }, // white
        { "8421504", "-8355712,-8355712,6,0", false }, // grey 0x808080
        { "33554687", "-65536,-65536,6,0", false }, // a stray high byte is no alpha
        { "", nullptr, true },
        { nullptr, nullptr, false },
    };
    for (const auto& f : faelle) {
        QByteArray text = "[Datenbank]\r\nAnzDB=0\r\n[Farben]\r\n";
        if (f.alt)
            text += "Miniatur=" + QByteArray(f.alt) + "\r\n";
        // Replaces the whole INI, so no brush of an earlier case is left. Without a Version key it
        // counts as format 0 again.
        writeIni(text);
        ASSERT_TRUE(CKuvoIni::Konvert());
        PrivateProfile ini(path);
        const QString farben = QStringLiteral("Farben");
        EXPECT_EQ(ini.HasKey(farben, QStringLiteral("ThumbnailBrush")), f.brush != nullptr) << f.alt;
        if (f.brush) {
            EXPECT_EQ(ini.GetString(farben, QStringLiteral("ThumbnailBrush")), QString::fromLatin1(f.brush));
        }
        EXPECT_EQ(ini.HasKey(farben, QStringLiteral("Miniatur")), f.altBleibt) << f.alt;
    }
}

TEST_F(KuvoIniKonvert, CaptionNumberBecomesCheckFlags)
{
    // Numbers 1 to 7 each map to one bit, in no regular order. An unknown number such as 9 or -1
    // writes CHECKFLAGS=0, while 0 or a missing number writes nothing.
    struct
    {
        const char* nr; // null: missing
        int flags; // -1: CHECKFLAGS not written
    } faelle[] = {
        { "1", 8 },
        { "2", 16 },
        { "3", 2 },
        { "4", 4 },
        { "5", 64 },
        { "6", 256 },
        { "7", 1 },
        { "9", 0 },
        { "-1", 0 },
        { "0", -1 },
        { nullptr, -1 },
    };
    for (const auto& f : faelle) {
        QByteArray text = "[Datenbank]\r\nAnzDB=0\r\n[VOLLBILD]\r\n";
        if (f.nr)
            text += "BILDTEXT_NR=" + QByteArray(f.nr) + "\r\n";
        writeIni(text);
        ASSERT_TRUE(CKuvoIni::Konvert());
        PrivateProfile ini(path);
        const QString vollbild = QStringLiteral("VOLLBILD");
        // The default -1 tells a CHECKFLAGS that is absent from one that holds 0.
        EXPECT_EQ(ini.GetInt(vollbild, QStringLiteral("CHECKFLAGS"), -1), f.flags) << f.nr;
        // The old key goes in each case, even for 0 where nothing replaces it, unlike an empty
        // colour.
        EXPECT_FALSE(ini.HasKey(vollbild, QStringLiteral("BILDTEXT_NR"))) << f.nr;
    }
}

TEST_F(KuvoIniKonvert, ANewerFormatStopsTheStartWithMessage991)
{
    writeIni("[Datenbank]\r\nVersion=3\r\nAnzDB=0\r\n");
    const QByteArray vorher = bytes();
    EXPECT_FALSE(CKuvoIni::Konvert());
    ASSERT_EQ(meldungen.shown.size(), 1);
    EXPECT_EQ(meldungen.shown[0].first, CRueckmeldung::ART_FEHLER);
    EXPECT_EQ(
        meldungen.shown[0].second, StringTable::format(991, { QCoreApplication::applicationFilePath() }));
    EXPECT_TRUE(meldungen.shown[0].second.startsWith(QStringLiteral("Die Korvinax:\n")));
    EXPECT_EQ(bytes(), vorher);
    // The version is judged before anything is saved or written: a refused file gets no backup.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".vor-Konvertierung")));
}

TEST_F(KuvoIniKonvert, AnOlderBackupIsNeverOverwritten)
{
    const QString backup = tree.write(QStringLiteral("Korvinax.ini.vor-Konvertierung"), "alt");
    writeIni("[Datenbank]\r\nVersion=1\r\nAnzDB=0\r\n");
    const QByteArray vorher = bytes();
    ASSERT_TRUE(CKuvoIni::Konvert());
    EXPECT_EQ(TempTree::read(backup), QByteArray("alt"));
    // With the plain backup name taken, the copy goes to the same name with "-2".
    EXPECT_EQ(TempTree::read(backup + QStringLiteral("-2")), vorher);

    // A missing INI has nothing to keep; it starts in the current format.
    QFile::remove(path);
    QFile::remove(backup);
    ASSERT_TRUE(CKuvoIni::Konvert());
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_EQ(PrivateProfile(path).GetInt(QStringLiteral("Datenbank"), QStringLiteral("Version"), 0), 2);
}

TEST_F(KuvoIniKonvert, AnInterruptedUpgradeIsFinished)
{
    // The first numbered key was converted with its section, then the old program stopped.
    writeIni(iniText(R"([Datenbank]
AnzDB=3
Datenbank1={KONV_K1}
Datenbank2=Familie|/home/anna/Familie|0|1|36
[{KONV_K1}]
DB=Urlaub
Path=D:\Bilder\Urlaub
ReadOnly=0
NoDup=0
DAOVersion=35
Knoten=
Mark=0
Link=0
SQLite=0
)"));
    // Without Version the file counts as format 0, yet Datenbank1 already holds a key. The upgrade
    // must take that key over instead of splitting it as an old row, convert Datenbank2 and pass
    // over the Datenbank3 that the count of 3 promises but the file lacks.
    ASSERT_TRUE(CKuvoIni::Konvert());
    const QStringList keys = registeredKeys();
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0], KONV_K1);
    // keys holds both entries, so "{N2}" is the key just made; the first one is written as
    // "{KONV_K1}". AnzDB still says 3 here, as the upgrade leaves the count alone.
    EXPECT_EQ(QString::fromUtf8(bytes()),
        QString::fromUtf8(iniText(R"([Datenbank]
AnzDB=3
Version=2
[{KONV_K1}]
DB=Urlaub
Path=D:\Bilder\Urlaub
ReadOnly=0
NoDup=0
DAOVersion=35
Knoten=
Mark=0
Link=0
SQLite=0
[{N2}]
DB=Familie
Path=/home/anna/Familie
ReadOnly=0
NoDup=1
DAOVersion=36
Knoten=
Mark=0
Link=0
SQLite=0
[Datenbank_Alle]
{KONV_K1}=0
{N2}=0
)",
            keys)));
    // The next read of the list puts the count right.
    QStringList gelesen;
    EXPECT_EQ(CKuvoIni::GetAllDatenbankPkeys(gelesen), 2);
    // Asked after GetAllDatenbankPkeys, because that call is what corrects the stored count from 3
    // to 2.
    EXPECT_EQ(CKuvoIni::GetAnzDB(), 2);
}

TEST_F(KuvoIniKonvert, AReadOnlyIniStaysByteForByteAndTheStartGoesOn)
{
    for (const bool portabel : { false, true }) {
        writeIni(iniText(kFormat0));
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        const QByteArray vorher = bytes();
        setzePortabel(portabel);
        // True although nothing was converted: a file that cannot be written is no reason to stop
        // the start.
        EXPECT_TRUE(CKuvoIni::Konvert());
        EXPECT_EQ(bytes(), vorher);
        EXPECT_TRUE(meldungen.shown.isEmpty());
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".vor-Konvertierung")));
        // Gives the write permission back so that the next pass can write its INI.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(KuvoIniKonvert, PortableModeGivesAnEmptyLastFolderThePicturesFolderOfTheDevice)
{
    struct
    {
        bool portabel;
        const char* vorher; // LastDBPath before; null: missing
        const char* nachher; // null: missing
    } faelle[] = {
        { true, nullptr, "%U3_DEVICE_PATH%/Bilder" },
        { true, "", "%U3_DEVICE_PATH%/Bilder" },
        { true, "%U3_DEVICE_PATH%/Andere", "%U3_DEVICE_PATH%/Andere" },
        { false, nullptr, nullptr },
        { false, "", "" },
    };
    for (const auto& f : faelle) {
        // The file already has format 2, so this shows that the folder is set apart from any
        // format upgrade.
        QByteArray text = "[Datenbank]\r\nVersion=2\r\nAnzDB=0\r\n";
        if (f.vorher)
            text += "LastDBPath=" + QByteArray(f.vorher) + "\r\n";
        writeIni(text);
        setzePortabel(f.portabel);
        ASSERT_TRUE(CKuvoIni::Konvert());
        PrivateProfile ini(path);
        // The fallback "<fehlt>" separates a missing key from an empty one, which outside portable
        // mode must stay empty.
        const QString nachher = ini.GetString(
            QStringLiteral("Datenbank"), QStringLiteral("LastDBPath"), QStringLiteral("<fehlt>"));
        EXPECT_EQ(nachher, f.nachher ? QString::fromLatin1(f.nachher) : QStringLiteral("<fehlt>"))
            << f.portabel << " " << (f.vorher ? f.vorher : "<fehlt>");
        // The file keeps the variable and not the device path; GetLastDBPath puts in the current
        // device, so "%U3_DEVICE_PATH%/Bilder" reads as "/media/stick/Bilder".
        if (f.portabel && !f.vorher) {
            EXPECT_EQ(CKuvoIni::GetLastDBPath(), QStringLiteral("/media/stick/Bilder"));
        }
    }
}

TEST_F(KuvoIniKonvert, ADamagedCountOnlyReachesTheNumberedKeysThatExist)
{
    // A count near the int limit must not make the upgrade walk two billion keys.
    writeIni(iniText(R"([Datenbank]
AnzDB=2147483647
Datenbank7=Sieben|/sieben|0|1|35
Datenbank07=kein Schluessel
)"));
    // Datenbank7 is within the count and is converted although 1 to 6 are absent. "Datenbank07" is
    // no spelling the numbering makes, so it stays as a foreign key.
    ASSERT_TRUE(CKuvoIni::Konvert());
    const QStringList keys = registeredKeys();
    ASSERT_EQ(keys.size(), 1);
    DB_EINTRAG e;
    ASSERT_TRUE(CKuvoIni::GetDB_Eintrag(e, keys[0]));
    EXPECT_EQ(e.m_strDB, QStringLiteral("Sieben"));
    PrivateProfile ini(path);
    EXPECT_EQ(ini.GetString(QStringLiteral("Datenbank"), QStringLiteral("Datenbank07")),
        QStringLiteral("kein Schluessel"));
    EXPECT_FALSE(ini.HasKey(QStringLiteral("Datenbank"), QStringLiteral("Datenbank7")));
}

TEST_F(KuvoIniKonvert, TheUpgradeTakesTheEngineFromTheFolderItNames)
{
    // Format 0 has no engine field. A folder copied from a newer Windows program holds an
    // SQLite file and an info file saying so; the upgraded entry must name that engine, or
    // the database would be looked for as "Korvinax.mdb" and never open.
    struct Fall
    {
        const char* titel;
        bool db; // "Korvinax.db" in the folder
        bool mdb; // "Korvinax.mdb" in the folder
        const char* info; // the info file's [Info] lines, null: none
        bool ordner; // the folder exists
        const char* sqlite; // the entry's SQLite afterwards
    };
    // The file in the folder decides: a lone "Korvinax.db" gives 1 and a lone "Korvinax.mdb" gives
    // 0, whatever the info file says. The info file counts when both files or neither exist; with
    // neither file nor info the result is 0.
    const Fall faelle[] = {
        { "SQLite file, info says so", true, false, "Version=1\nDAOVersion=36\nSQLite=1\n", true, "1" },
        { "SQLite file, info of an old program", true, false, "Version=1\nDAOVersion=36\n", true, "1" },
        { "SQLite file without info", true, false, nullptr, true, "1" },
        { "Jet file, info says SQLite", false, true, "Version=1\nSQLite=1\n", true, "0" },
        { "Jet file without info", false, true, nullptr, true, "0" },
        { "both files, info says SQLite", true, true, "Version=1\nSQLite=1\n", true, "1" },
        { "both files, Jet info", true, true, "Version=1\nDAOVersion=35\n", true, "0" },
        { "no file, info says SQLite", false, false, "Version=1\nSQLite=1\n", true, "1" },
        { "no file, no info", false, false, nullptr, true, "0" },
        { "no folder", false, false, nullptr, false, "0" },
    };
    changeServices([](CoreServices& s) { s.document.registryDatabase = CKuvo::GetIniDatenbank(); });
    int n = 0;
    for (const Fall& f : faelle) {
        const QString ordner = tree.file(QStringLiteral("db%1").arg(++n));
        if (f.ordner) {
            tree.mkdir(QStringLiteral("db%1").arg(n));
            // Length 16 takes in the literal's closing zero byte, which is part of the header
            // string at the start of an SQLite file.
            if (f.db)
                tree.write(QStringLiteral("db%1/Korvinax.db").arg(n), QByteArray("SQLite format 3", 16));
            // The Jet file is 2048 zero bytes, so its presence counts here and not its content.
            if (f.mdb)
                tree.write(QStringLiteral("db%1/Korvinax.mdb").arg(n), QByteArray(2048, '\0'));
            if (f.info) {
                QByteArray info = QByteArray("[Info]\n") + f.info;
                info.replace("\n", "\r\n");
                tree.write(QStringLiteral("db%1/Korvinax.info").arg(n), info);
            }
        }
        // A format 0 row: name, folder, ReadOnly 0, NoDup 0 and an empty engine version, which
        // becomes 35.
        writeIni(iniText(QStringLiteral("[Datenbank]\nAnzDB=1\nDatenbank1=Fall|%1|0|0|\n")
                             .arg(ordner)
                             .toUtf8()
                             .constData()));
        ASSERT_TRUE(CKuvoIni::Konvert()) << f.titel;
        const QStringList keys = registeredKeys();
        ASSERT_EQ(keys.size(), 1) << f.titel;
        PrivateProfile ini(path);
        EXPECT_EQ(ini.GetString(keys[0], QStringLiteral("SQLite")), QString::fromLatin1(f.sqlite)) << f.titel;
        // The rest of the entry is what format 0 said, whatever the engine.
        EXPECT_EQ(ini.GetString(keys[0], QStringLiteral("Path")), ordner) << f.titel;
        // Stays 35 even where the info file says 36: the folder contributes the engine but not the
        // version.
        EXPECT_EQ(ini.GetString(keys[0], QStringLiteral("DAOVersion")), QStringLiteral("35")) << f.titel;
        // The folder is only looked at.
        if (f.info) {
            EXPECT_TRUE(TempTree::read(ordner + QStringLiteral("/Korvinax.info")).startsWith("[Info]\r\n"))
                << f.titel;
        }
        QFile::remove(path + QStringLiteral(".vor-Konvertierung"));
    }
}

} // namespace
