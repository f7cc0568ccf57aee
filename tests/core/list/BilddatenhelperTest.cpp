#include "core/list/Bilddatenhelper.h"

#include "core/ini/IniFile.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Registers a program INI in a temporary folder for one test and removes it again.
class ProgramIni
{
public:
    explicit ProgramIni(const QByteArray& content)
        : m_path(m_tree.write(QStringLiteral("config/Korvinax/Korvinax.ini"), content))
        , m_ini(std::make_unique<PrivateProfile>(m_path))
        , m_installiert([this](CoreServices& s) { s.document.programProfile = m_ini.get(); })
    {
    }

    TempTree& tree() { return m_tree; }
    QString folder() const { return m_tree.file(QStringLiteral("config/Korvinax")); }

private:
    TempTree m_tree;
    QString m_path;
    std::unique_ptr<PrivateProfile> m_ini;
    ScopedServicesChange m_installiert;
};

// A value-list file as users keep it: Windows line ends, Windows-1252 umlauts, comment
// lines, a comment after a text, codes with gaps, a code given twice, damaged keys.
const QByteArray kKeyWortIni = "[BILDTYP]\r\n"
                               "; Bildtypen\r\n"
                               "2=Dia\r\n"
                               "5=Negativ\r\n"
                               "[AUFNAHME]\r\n"
                               "1 = Landschaft ; alt\r\n"
                               "3=Portr\xE4t\r\n"
                               "3=Portr\xE4t neu\r\n"
                               "0=ohne Angabe\r\n"
                               "ohne Gleichheitszeichen\r\n"
                               "[FOTOGRAF]\r\n"
                               "-1=negativ\r\n"
                               "256=zu gro\xDF\r\n"
                               "4000000000=viel zu gro\xDF\r\n"
                               "abc=kein Code\r\n"
                               "7=M\xFCller\r\n"
                               "[RECHTE]\r\n"
                               "; leer\r\n";

TEST(Bilddatenhelper, KeyWortIniPathFollowsTextTreePath)
{
    struct Case
    {
        const char* ini;
        QString expected; // "<config>" stands for the program INI's folder
    };
    const Case cases[] = {
        { "[SharedPath]\r\nTextTreePath=/daten\r\n", QStringLiteral("/daten/KeyWort.ini") },
        { "[SharedPath]\r\nTextTreePath=/daten/\r\n", QStringLiteral("/daten/KeyWort.ini") },
        { "[sharedpath]\r\ntexttreepath = /mnt/netz/Korvinax \r\n",
            QStringLiteral("/mnt/netz/Korvinax/KeyWort.ini") },
        // A folder written by the Windows program keeps its separator.
        { "[SharedPath]\r\nTextTreePath=C:\\Daten\\\r\n", QStringLiteral("C:\\Daten\\KeyWort.ini") },
        // Present but empty: no value lists at all.
        { "[SharedPath]\r\nTextTreePath=\r\n", QString() },
        // Missing key or section: the program INI's own folder.
        { "[SharedPath]\r\nAndererSchluessel=1\r\n", QStringLiteral("<config>/KeyWort.ini") },
        { "", QStringLiteral("<config>/KeyWort.ini") },
    };
    for (const Case& c : cases) {
        ProgramIni program(c.ini);
        QString expected = c.expected;
        expected.replace(QStringLiteral("<config>"), program.folder());
        EXPECT_EQ(CBilddatenhelper::GetKeyWortIniPath(), expected) << c.ini;
        EXPECT_EQ(CBilddatenhelper::GetKeyWortIniPath(*CIniFile::ProgramProfile()), expected) << c.ini;
    }
}

TEST(Bilddatenhelper, KeyWortIniPathWithoutProgramIniIsInTheConfigFolder)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    TempTree tree;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tree.path()));
    EXPECT_EQ(CBilddatenhelper::GetKeyWortIniPath(), tree.path() + QStringLiteral("/Korvinax/KeyWort.ini"));
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

TEST(Bilddatenhelper, ReadKeyWortSectionIndexesByCode)
{
    ProgramIni program("");
    program.tree().write(QStringLiteral("config/Korvinax/KeyWort.ini"), kKeyWortIni);

    QStringList list { QStringLiteral("alt") };
    CBilddatenhelper::ReadKeyWortSection(QStringLiteral("BILDTYP"), list);
    EXPECT_EQ(list, (QStringList { "", "", "Dia", "", "", "Negativ" }));

    // Text cut at its last ";", the later of two equal codes wins, code 0 is an entry.
    CBilddatenhelper::ReadKeyWortSection(QStringLiteral("aufnahme"), list);
    EXPECT_EQ(list, (QStringList { "ohne Angabe", "Landschaft", "", QStringLiteral("Porträt neu") }));

    // Negative and out-of-byte keys are skipped; a key without digits reads as code 0.
    CBilddatenhelper::ReadKeyWortSection(QStringLiteral("FOTOGRAF"), list);
    ASSERT_EQ(list.size(), 8);
    EXPECT_EQ(list[0], QStringLiteral("kein Code"));
    EXPECT_EQ(list[7], QStringLiteral("Müller"));
    for (int code = 1; code < 7; ++code)
        EXPECT_TRUE(list[code].isEmpty()) << code;

    // A section with only comments, a missing section: empty lists.
    list = QStringList { QStringLiteral("alt") };
    CBilddatenhelper::ReadKeyWortSection(QStringLiteral("RECHTE"), list);
    EXPECT_TRUE(list.isEmpty());
    list = QStringList { QStringLiteral("alt") };
    CBilddatenhelper::ReadKeyWortSection(QStringLiteral("BEWERTUNG"), list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(Bilddatenhelper, GetKeyWortTextReadsOneCode)
{
    ProgramIni program("");
    program.tree().write(QStringLiteral("config/Korvinax/KeyWort.ini"), kKeyWortIni);

    EXPECT_EQ(CBilddatenhelper::GetKeyWortText(QStringLiteral("BILDTYP"), 5), QStringLiteral("Negativ"));
    EXPECT_EQ(CBilddatenhelper::GetKeyWortText(QStringLiteral("fotograf"), 7), QStringLiteral("Müller"));
    // The first of two equal keys, as every profile read.
    EXPECT_EQ(CBilddatenhelper::GetKeyWortText(QStringLiteral("AUFNAHME"), 3), QStringLiteral("Porträt"));
    EXPECT_EQ(CBilddatenhelper::GetKeyWortText(QStringLiteral("BILDTYP"), 3), QString());
    EXPECT_EQ(CBilddatenhelper::GetKeyWortText(QStringLiteral("BEWERTUNG"), 1), QString());

    const PrivateProfile ini(program.tree().file(QStringLiteral("config/Korvinax/KeyWort.ini")));
    EXPECT_EQ(CBilddatenhelper::GetKeyWortText(ini, QStringLiteral("BILDTYP"), 2), QStringLiteral("Dia"));
}

TEST(Bilddatenhelper, MissingFileOrEmptyFolderSettingReadsEmpty)
{
    {
        ProgramIni program(""); // no KeyWort.ini beside it
        QStringList list { QStringLiteral("alt") };
        CBilddatenhelper::ReadKeyWortSection(QStringLiteral("BILDTYP"), list);
        EXPECT_TRUE(list.isEmpty());
        EXPECT_EQ(CBilddatenhelper::GetKeyWortText(QStringLiteral("BILDTYP"), 2), QString());
    }
    {
        // An empty TextTreePath switches the lists off even with a file beside the INI.
        ProgramIni program("[SharedPath]\r\nTextTreePath=\r\n");
        program.tree().write(QStringLiteral("config/Korvinax/KeyWort.ini"), kKeyWortIni);
        QStringList list { QStringLiteral("alt") };
        CBilddatenhelper::ReadKeyWortSection(QStringLiteral("BILDTYP"), list);
        EXPECT_TRUE(list.isEmpty());
        EXPECT_EQ(CBilddatenhelper::GetKeyWortText(QStringLiteral("BILDTYP"), 2), QString());
    }
    {
        // TextTreePath names another folder.
        ProgramIni program("");
        const QString shared = program.tree().mkdir(QStringLiteral("geteilt"));
        program.tree().write(QStringLiteral("geteilt/KeyWort.ini"), "[BILDTYP]\r\n1=Geteilt\r\n");
        CIniFile::ProgramProfile()->WriteString(
            QStringLiteral("SharedPath"), QStringLiteral("TextTreePath"), shared);
        EXPECT_EQ(CBilddatenhelper::GetKeyWortText(QStringLiteral("BILDTYP"), 1), QStringLiteral("Geteilt"));
    }
}

// The code of a new entry comes from the file as it is at the moment of writing and from the
// caller's loaded list, whichever is higher: another user may have added to the shared file.
TEST(Bilddatenhelper, NaechsterCodeTakesTheHigherOfFileAndLoadedList)
{
    struct Fall
    {
        const char* name;
        QByteArray datei;
        int geladen;
        int erwartet;
    };
    const Fall faelle[] = {
        { "empty list", "", -1, 1 },
        { "only code 0", "[BILDTYP]\r\n0=ohne\r\n", 0, 1 },
        { "code 3 deleted by hand", "[BILDTYP]\r\n1=a\r\n2=b\r\n7=c\r\n", 7, 8 },
        { "another user wrote 9", "[BILDTYP]\r\n1=a\r\n9=neu\r\n", 7, 10 },
        { "loaded list higher", "[BILDTYP]\r\n1=a\r\n", 12, 13 },
        { "keys outside the byte", "[BILDTYP]\r\n-4=a\r\n300=b\r\n4000000000=c\r\n2=d\r\n", -1, 3 },
        { "full list", "[BILDTYP]\r\n254=voll\r\n", -1, 255 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        TempTree tree;
        const PrivateProfile ini(tree.write(QStringLiteral("KeyWort.ini"), fall.datei));
        EXPECT_EQ(
            CBilddatenhelper::NaechsterCode(ini, QStringLiteral("bildtyp"), fall.geladen), fall.erwartet);
    }
}

TEST(Bilddatenhelper, WritesReportFailureAndLeaveTheFileAsItWas)
{
    TempTree tree;
    const QByteArray vorher = "[FOTOGRAF]\r\n1=M\xFCller\r\n";
    const QString pfad = tree.write(QStringLiteral("KeyWort.ini"), vorher);
    {
        PrivateProfile ini(pfad);
        ASSERT_TRUE(
            CBilddatenhelper::WriteKeyWortEntry(ini, QStringLiteral("FOTOGRAF"), 2, QStringLiteral("Özil")));
        ASSERT_TRUE(CBilddatenhelper::SetLastSignatur(ini, QStringLiteral("A-0042")));
    }
    EXPECT_EQ(TempTree::read(pfad),
        QByteArray("[FOTOGRAF]\r\n1=M\xFCller\r\n2=\xD6zil\r\n[SIGNATUR]\r\nSIGNATUR=A-0042\r\n"));
    {
        const PrivateProfile ini(pfad);
        EXPECT_EQ(CBilddatenhelper::GetLastSignatur(ini), QStringLiteral("A-0042"));
    }

    // Read-only: nothing written, and the reason is the system's.
    QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QByteArray geschuetzt = TempTree::read(pfad);
    {
        PrivateProfile ini(pfad);
        QString fehler;
        EXPECT_FALSE(CBilddatenhelper::WriteKeyWortEntry(
            ini, QStringLiteral("FOTOGRAF"), 3, QStringLiteral("Neu"), &fehler));
        EXPECT_FALSE(fehler.isEmpty());
        EXPECT_FALSE(CBilddatenhelper::SetLastSignatur(ini, QStringLiteral("B")));
    }
    EXPECT_EQ(TempTree::read(pfad), geschuetzt);
    QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A missing folder.
    PrivateProfile fehlt(tree.file(QStringLiteral("gibt-es-nicht/KeyWort.ini")));
    QString fehler;
    EXPECT_FALSE(CBilddatenhelper::WriteKeyWortEntry(
        fehlt, QStringLiteral("FOTOGRAF"), 1, QStringLiteral("X"), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_FALSE(QFile::exists(fehlt.filePath()));
}

TEST(Bilddatenhelper, SignatureGoesToTheValueListFileOfTheProgramIni)
{
    {
        ProgramIni program("");
        EXPECT_EQ(CBilddatenhelper::GetLastSignatur(), QString());
        EXPECT_TRUE(CBilddatenhelper::SetLastSignatur(QStringLiteral("S-17")));
        EXPECT_EQ(CBilddatenhelper::GetLastSignatur(), QStringLiteral("S-17"));
        EXPECT_TRUE(QFile::exists(program.folder() + QStringLiteral("/KeyWort.ini")));
    }
    {
        // No keyword folder: nothing to write to.
        ProgramIni program("[SharedPath]\r\nTextTreePath=\r\n");
        EXPECT_FALSE(CBilddatenhelper::SetLastSignatur(QStringLiteral("S-18")));
        EXPECT_EQ(CBilddatenhelper::GetLastSignatur(), QString());
    }
}

} // namespace
