/*
 * Checks how CMyCommandLineInfo turns the program's arguments and an optional command file into
 * its members. Most tests are tables: a row's arguments go through parse() into a fresh object,
 * and expectSame() compares it with an expected object on which the row has set just the members
 * that should differ. Command-file tests write a Start.cmd into a temporary tree and name it with
 * /Cmd, or call EinlesenCmdDatei directly to see its flag or the keys it asks for. The INI tests
 * send temporary files to a folder of their own. Current folder, environment and services are
 * shared by the whole process, so a test that changes them has to put them back.
 */
#include "shell/start/MyCommandLineInfo.h"

#include "core/util/UtilUmgebung.h"
#include "platform/debugchannel/DebugTransport.h"
#include "platform/values/StoredText.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/RecordingDebugTransport.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Lets gtest print readable text when a comparison fails. A null and an empty QString both become
// "", so a comparison made through s() does not tell the two apart.
std::string s(const QString& text)
{
    return text.toStdString();
}

// Builds the argument list from UTF-8 literals. It holds the arguments alone, with no program path
// in front, because the parser already treats the first entry as an argument.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList result;
    for (const char* item : items)
        result.append(QString::fromUtf8(item));
    return result;
}

// Each call starts from a new object, so nothing carries over from an earlier row. A command file
// named by /Cmd has been read by the time ParseCommandLine returns, so the result already holds
// its values.
CMyCommandLineInfo parse(const QStringList& arguments)
{
    CMyCommandLineInfo info;
    info.ParseCommandLine(arguments);
    return info;
}

// Every member compared, so a row also proves that nothing else changed.
void expectSame(const CMyCommandLineInfo& actual, const CMyCommandLineInfo& expected)
{
    // The checks are EXPECT, not ASSERT, so one run reports each member that differs. A member
    // added to the class needs a line here too, or the tables will not notice when it changes
    // unexpectedly.
    EXPECT_EQ(actual.m_nShellCommand, expected.m_nShellCommand);
    EXPECT_EQ(s(actual.m_strFileName), s(expected.m_strFileName));
    EXPECT_EQ(actual.m_aBilddateien, expected.m_aBilddateien);
    EXPECT_EQ(actual.m_bReadOnly, expected.m_bReadOnly);
    EXPECT_EQ(actual.m_nDia, expected.m_nDia);
    EXPECT_EQ(s(actual.m_strAudio), s(expected.m_strAudio));
    EXPECT_EQ(s(actual.m_strFont), s(expected.m_strFont));
    EXPECT_EQ(actual.m_bKurz, expected.m_bKurz);
    EXPECT_EQ(s(actual.m_strDiaText), s(expected.m_strDiaText));
    EXPECT_EQ(s(actual.m_strDatumFormat), s(expected.m_strDatumFormat));
    EXPECT_EQ(s(actual.m_strIni), s(expected.m_strIni));
    EXPECT_EQ(actual.m_nShow, expected.m_nShow);
    EXPECT_EQ(actual.m_bClose, expected.m_bClose);
    EXPECT_EQ(s(actual.m_strImportPath), s(expected.m_strImportPath));
    EXPECT_EQ(s(actual.m_strImportGruppe), s(expected.m_strImportGruppe));
    EXPECT_EQ(actual.m_bImportReadOnly, expected.m_bImportReadOnly);
    EXPECT_EQ(actual.m_bMusik, expected.m_bMusik);
    EXPECT_EQ(s(actual.m_strCmdDatei), s(expected.m_strCmdDatei));
    EXPECT_EQ(s(actual.m_iniFile), s(expected.m_iniFile));
}

// Adds nothing to CoreServicesFixture; it names the suite and is the common base of CmdDateiTest
// and IniSchalterTest.
class MyCommandLineInfoTest : public CoreServicesFixture
{
};

// ---- Arguments ------------------------------------------------------------------------------

struct ArgumentFall
{
    // Goes into SCOPED_TRACE, so a failure inside expectSame names its row.
    const char* name;
    QStringList arguments;
    // Applied to a default object to give the expected result.
    std::function<void(CMyCommandLineInfo&)> expect;
};

// Each row states just the difference from a default object. A row with an empty function, such as
// "-nologo", therefore proves that the argument is accepted and changes nothing.
TEST_F(MyCommandLineInfoTest, ArgumentsTable)
{
    using Info = CMyCommandLineInfo;
    // Gives a function that marks `file` as the file to open. The command and the name are set
    // together, as a named file also changes m_nShellCommand. The pointer is captured as it is,
    // which works because the callers pass string literals.
    const auto open = [](const char* file) {
        return [file](Info& e) {
            e.m_nShellCommand = Info::FileOpen;
            e.m_strFileName = QString::fromUtf8(file);
        };
    };
    // For /Dia the number is read from the start of the value and the rest is ignored: " 42ms"
    // gives 42, and "schnell" has no digits and gives 0. Values outside int stop at its limits
    // instead of wrapping, so 99999999999 becomes INT_MAX. The rows capture `open` by reference,
    // so they must run inside this function.
    const std::vector<ArgumentFall> faelle = {
        { "no arguments", {}, [](Info&) {} },
        // Switches in any case, after "/" or "-".
        { "ReadOnly after slash", list({ "/READONLY" }), [](Info& e) { e.m_bReadOnly = true; } },
        { "ReadOnly after dash", list({ "-readonly" }), [](Info& e) { e.m_bReadOnly = true; } },
        { "ReadOnly without slash is also the file to open", list({ "ReadOnly" }),
            [&](Info& e) {
                // The bare word has two effects: it sets the flag and, having no slash or dash,
                // also counts as a plain argument that names the file.
                e.m_bReadOnly = true;
                open("ReadOnly")(e);
            } },
        { "Ini", list({ "/iNi=/nicht/da/Korvinax.ini" }),
            [](Info& e) { e.m_iniFile = u"/nicht/da/Korvinax.ini"_s; } },
        { "Info", list({ "/INFO=/home/a/Urlaub/Korvinax.info" }), open("/home/a/Urlaub/Korvinax.info") },
        { "Info with a picture's name is the file, not a picture", list({ "-Info=Haus.jpg" }),
            open("Haus.jpg") },
        { "Dia and Info", list({ "/dia=5000", "/Info=/home/a/Korvinax.info" }),
            [&](Info& e) {
                // /Dia and /Info are independent of each other; without /Musik the pair does not
                // fill in an audio folder.
                e.m_nDia = 5000;
                open("/home/a/Korvinax.info")(e);
            } },
        { "Dia negative", list({ "/Dia=-200" }), [](Info& e) { e.m_nDia = -200; } },
        { "Dia leading digits", list({ "/Dia= 42ms" }), [](Info& e) { e.m_nDia = 42; } },
        { "Dia without digits", list({ "/Dia=schnell" }), [](Info& e) { e.m_nDia = 0; } },
        { "Dia beyond int is clamped", list({ "/Dia=99999999999" }), [](Info& e) { e.m_nDia = INT_MAX; } },
        { "Dia below int is clamped", list({ "/Dia=-99999999999" }), [](Info& e) { e.m_nDia = INT_MIN; } },
        { "Dia at the int limits", list({ "/Dia=2147483647" }), [](Info& e) { e.m_nDia = INT_MAX; } },
        { "Dia far beyond int", list({ "/Dia=184467440737095516160000" }),
            [](Info& e) { e.m_nDia = INT_MAX; } },
        { "Font", list({ "/FONT=20|Times New Roman" }),
            [](Info& e) { e.m_strFont = u"20|Times New Roman"_s; } },
        { "Musik", list({ "/musik" }), [](Info& e) { e.m_bMusik = true; } },
        { "Audio", list({ "-AUDIO" }), [](Info& e) { e.m_bMusik = true; } },
        { "Musik with a folder", list({ "/Musik=../Lieder" }),
            [](Info& e) { e.m_strAudio = u"../Lieder"_s; } },
        { "Audio with a folder", list({ "/audio=/srv/Klang" }),
            [](Info& e) { e.m_strAudio = u"/srv/Klang"_s; } },
        { "Audio with an empty folder", list({ "/Audio=" }), [](Info&) {} },
        { "Cmd", list({ "/CMD=/nicht/da/Start.cmd" }),
            [](Info& e) { e.m_strCmdDatei = u"/nicht/da/Start.cmd"_s; } },
        // "/" starts a path unless one of the switches follows; "-" is always a switch.
        { "absolute picture path", list({ "/home/a/Haus1.jpg" }),
            [](Info& e) { e.m_aBilddateien = { u"/home/a/Haus1.jpg"_s }; } },
        { "absolute file path", list({ "/home/a/Korvinax.info" }), open("/home/a/Korvinax.info") },
        { "path beginning like a switch", list({ "/Musik/Lied.info" }), open("/Musik/Lied.info") },
        { "path named like a switch without its value", list({ "/Info" }), open("/Info") },
        { "path below a folder named like a whole-word switch", list({ "/ReadOnly/Korvinax.info" }),
            open("/ReadOnly/Korvinax.info") },
        { "dash makes any argument a switch", list({ "-home/a/Korvinax.info" }), [](Info&) {} },
        { "unknown switch after dash", list({ "-nologo" }), [](Info&) {} },
        // Picture files by the text after their last ".".
        { "upper-case JPG", list({ "BILD.JPG" }), [](Info& e) { e.m_aBilddateien = { u"BILD.JPG"_s }; } },
        { "jpeg.txt is no picture", list({ "Bild.jpeg.txt" }), open("Bild.jpeg.txt") },
        { "every picture extension, in order",
            list({ "a.bmp", "b.GIF", "c.Ico", "d.png", "e.tif", "f.TIFF", "g.wmf", "h.emf", "i.jpg",
                "j.JpEg" }),
            [](Info& e) {
                // The names are kept as typed, including their case, and in the order of the
                // arguments. No file is named, so the shell command stays at its default.
                e.m_aBilddateien = { u"a.bmp"_s, u"b.GIF"_s, u"c.Ico"_s, u"d.png"_s, u"e.tif"_s, u"f.TIFF"_s,
                    u"g.wmf"_s, u"h.emf"_s, u"i.jpg"_s, u"j.JpEg"_s };
            } },
        { "near misses are no pictures", list({ "a.jpgx" }), open("a.jpgx") },
        { "dot only in a folder name", list({ "/home/a.jpg/Korvinax" }), open("/home/a.jpg/Korvinax") },
        { "no extension", list({ "Korvinax" }), open("Korvinax") },
        { "picture after a dash", list({ "-Haus.png" }),
            [](Info& e) { e.m_aBilddateien = { u"Haus.png"_s }; } },
        // The first plain argument that is no picture names the file.
        { "first file wins", list({ "eins.info", "zwei.info" }), open("eins.info") },
        { "picture before the file", list({ "Haus.jpg", "/home/a/Korvinax.info" }),
            [&](Info& e) {
                // A picture goes to its own list and does not use up the place of the first plain
                // file, so the later argument still becomes the file to open.
                e.m_aBilddateien = { u"Haus.jpg"_s };
                open("/home/a/Korvinax.info")(e);
            } },
        { "picture after the file", list({ "/home/a/Korvinax.info", "Haus.jpg" }),
            [&](Info& e) {
                // The result is the same as with the picture in front: the order of pictures and
                // file does not matter.
                e.m_aBilddateien = { u"Haus.jpg"_s };
                open("/home/a/Korvinax.info")(e);
            } },
        { "Info before a plain file keeps Info's file", list({ "/Info=eins.info", "zwei.info" }),
            open("eins.info") },
        // The "Audio" folder of a show with music but no audio folder.
        { "Musik, Dia and a file give Audio", list({ "/Musik", "/Dia=5000", "/home/a/Korvinax.info" }),
            [&](Info& e) {
                // Three conditions meet here: music is on, a show time is set and a file is named.
                e.m_bMusik = true;
                e.m_nDia = 5000;
                open("/home/a/Korvinax.info")(e);
                // No argument gave this folder. It is filled in after the three conditions are
                // met; the next rows drop one of them at a time and the folder stays empty.
                e.m_strAudio = u"Audio"_s;
            } },
        { "Musik and Dia without a file", list({ "/Musik", "/Dia=5000" }),
            [](Info& e) {
                // Without a file there is no "Audio" folder to derive, so m_strAudio keeps its
                // default.
                e.m_bMusik = true;
                e.m_nDia = 5000;
            } },
        { "Musik and a file without Dia", list({ "/Musik", "/Info=a.info" }),
            [&](Info& e) {
                // A file given by /Info counts like a plain one, so it is the missing /Dia that
                // keeps the folder empty here.
                e.m_bMusik = true;
                open("a.info")(e);
            } },
        { "Dia -1 is no show", list({ "/Audio", "/Dia=-1", "a.info" }),
            [&](Info& e) {
                // m_nDia is not set in the expectation: "/Dia=-1" must leave the value a default
                // object has. Other negative numbers, such as -200 above, are stored as they are.
                e.m_bMusik = true;
                open("a.info")(e);
            } },
        { "Dia and a file without Musik", list({ "/Dia=5000", "a.info" }),
            [&](Info& e) {
                // The show and its file are set, but m_bMusik is not, so the audio folder stays
                // empty.
                e.m_nDia = 5000;
                open("a.info")(e);
            } },
        { "an audio folder is kept", list({ "/Musik", "/Dia=5000", "/Audio=Klang", "a.info" }),
            [&](Info& e) {
                e.m_bMusik = true;
                e.m_nDia = 5000;
                // The folder given by the switch stays; "Audio" is filled in just where no folder
                // was given.
                e.m_strAudio = u"Klang"_s;
                open("a.info")(e);
            } },
    };
    // The rows are independent of each other: both the expected object and the parsed one are
    // created anew for each row.
    for (const ArgumentFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        CMyCommandLineInfo expected;
        fall.expect(expected);
        expectSame(parse(fall.arguments), expected);
    }
}

// The parser tells ParseParam which arguments are flags and which is the last.
TEST_F(MyCommandLineInfoTest, WalkMarksFlagsAndTheLastArgument)
{
    // One call of ParseParam as the recorder saw it.
    struct Aufruf
    {
        QString param;
        bool bFlag;
        bool bLast;
        // The defaulted comparison covers the three members and is what lets the two vectors be
        // compared with ==.
        bool operator==(const Aufruf&) const = default;
    };
    // Replaces ParseParam without calling the base version, so the base's walk over the list is
    // seen on its own, with no argument interpreted or stored.
    class Recorder : public CCommandLineInfo
    {
    public:
        void ParseParam(const QString& param, bool bFlag, bool bLast) override
        {
            calls.push_back({ param, bFlag, bLast });
        }
        std::vector<Aufruf> calls;
    };
    // The base knows no switches: after "/" there is always a path.
    Recorder base;
    // The list mixes the edge cases: a slash argument that looks like a switch, an empty argument,
    // and a lone "/" and "-". The plain "a" at the end is the one that must carry bLast.
    base.ParseCommandLine(list({ "/Dia=5", "-x", "", "/", "-", "a" }));
    // A dash is removed and sets bFlag, so "-x" arrives as "x" and "-" as an empty flag. A slash
    // stays in the text and sets no flag here. The empty argument is passed on too, so there are
    // six calls for six arguments.
    const std::vector<Aufruf> expected = {
        { u"/Dia=5"_s, false, false },
        { u"x"_s, true, false },
        { QString(), false, false },
        { u"/"_s, false, false },
        { QString(), true, false },
        { u"a"_s, false, true },
    };
    // A failure here says that the sequences differ, but not at which call.
    EXPECT_TRUE(base.calls == expected);
}

// ---- Command file ---------------------------------------------------------------------------

class CmdDateiTest : public MyCommandLineInfoTest
{
protected:
    // Writes the command file and returns its path. The content is raw bytes, so a test decides on
    // encoding and line ends itself. The path is the same on each call: a loop over several
    // contents relies on the new file replacing the one of the row before.
    QString cmd(const QByteArray& content) { return m_tree.write(u"Urlaub/Start.cmd"_s, content); }
    // gtest builds a new fixture object for each test, so each test gets its own tree.
    TempTree m_tree;
};

// Section and key names are written in mixed case, and each value differs from the default, so a
// key that is not found shows up as a wrong member.
TEST_F(CmdDateiTest, ReadsEveryKeyWithoutRegardToCase)
{
    // An existing file with its full path, so the expected name is exactly the text in the INFO
    // line.
    const QString info = m_tree.write(u"Urlaub/Korvinax.info"_s, "[Info]\r\n");
    const QString datei = cmd("[cmd]\r\n"
                              "dia=6000\r\n"
                              "info="
        + info.toUtf8()
        + "\r\n"
          "FONT=20|Times New Roman\r\n"
          "audio=../Lieder\r\n"
          "KURZ=1\r\n"
          "close=1\r\n"
          "IMPORT_PATH=/srv/Bilder\r\n"
          "import_gruppe=G\xE4"
          "ste\r\n" // Windows-1252, as the Windows program writes it
          "Import_ReadOnly=1\r\n"
          "diatext=b,h,1,2,d\r\n"
          "DATUMFORMAT=2\r\n"
          "Ini=Show.ini\r\n"
          "show=2\r\n");
    CMyCommandLineInfo expected;
    // The INFO key sets the shell command as well as the name, just as /Info does on the command
    // line.
    expected.m_nShellCommand = CCommandLineInfo::FileOpen;
    expected.m_strFileName = info;
    expected.m_nDia = 6000;
    expected.m_strFont = u"20|Times New Roman"_s;
    // A relative audio folder is stored as written; it is not resolved against the command file
    // here.
    expected.m_strAudio = u"../Lieder"_s;
    expected.m_bKurz = 1;
    expected.m_bClose = 1;
    expected.m_strImportPath = u"/srv/Bilder"_s;
    // The file holds the single byte E4 for the umlaut, which is not valid UTF-8 at that place.
    // Reading the file as UTF-8 would spoil the name.
    expected.m_strImportGruppe = u"Gäste"_s;
    expected.m_bImportReadOnly = 1;
    // The member holds codes, not the letters of the file: b, h, 1, 2, d become 2, 4, 8, 16, 256.
    expected.m_strDiaText = u"2,4,8,16,256"_s;
    expected.m_strDatumFormat = u"2"_s;
    // The Ini key of the command file goes to m_strIni. The /Ini switch sets m_iniFile, a
    // different member, which stays at its default here.
    expected.m_strIni = u"Show.ini"_s;
    expected.m_nShow = 2;
    expected.m_strCmdDatei = datei;
    expectSame(parse({ u"-cMd="_s + datei }), expected);
}

// Each row starts from what the four switches give and states what the command file changes in it.
TEST_F(CmdDateiTest, CommandFileWinsOverSwitches)
{
    // One switch for each value that the command file can also set. The values differ from those
    // in the rows, so it is clear which source won.
    const QStringList schalter
        = { u"/Dia=3000"_s, u"/Info=/a/eins.info"_s, u"/Font=10|Arial"_s, u"/Audio=Schalter"_s };
    struct Fall
    {
        const char* name;
        QByteArray content;
        // Applied to an object that already holds the switches' values, not to a default one as in
        // ArgumentFall.
        std::function<void(CMyCommandLineInfo&)> expect;
    };
    // A missing key and an empty one are not the same. Without an AUDIO line the folder stays
    // "Schalter"; with "AUDIO=" it becomes the value of the Musik key, or empty if there is none.
    const std::vector<Fall> faelle = {
        { "every key given", "[CMD]\r\nDIA=5000\r\nINFO=/b/zwei.info\r\nFont=22|Arial\r\nAUDIO=Datei\r\n",
            [](CMyCommandLineInfo& e) {
                e.m_nDia = 5000;
                e.m_strFileName = u"/b/zwei.info"_s;
                e.m_strFont = u"22|Arial"_s;
                e.m_strAudio = u"Datei"_s;
            } },
        // Missing keys keep what the switches gave.
        { "no keys", "[CMD]\r\n", [](CMyCommandLineInfo&) {} },
        { "other section only", "[Info]\r\nDIA=1\r\nINFO=/c/drei.info\r\n", [](CMyCommandLineInfo&) {} },
        // Empty values: the number keeps its value, an empty INFO names nothing, an empty
        // audio folder falls back to the "Musik" key.
        { "empty values", "[CMD]\r\nDIA=\r\nINFO=\r\nAUDIO=\r\nMusik=Lieder\r\n",
            [](CMyCommandLineInfo& e) { e.m_strAudio = u"Lieder"_s; } },
        { "empty audio without Musik", "[CMD]\r\nAUDIO=\r\n",
            [](CMyCommandLineInfo& e) { e.m_strAudio.clear(); } },
        { "Musik is read only when AUDIO is empty", "[CMD]\r\nAUDIO=Klang\r\nMusik=Lieder\r\n",
            [](CMyCommandLineInfo& e) { e.m_strAudio = u"Klang"_s; } },
        { "Musik alone does not replace the switch's folder", "[CMD]\r\nMusik=Lieder\r\n",
            [](CMyCommandLineInfo&) {} },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString datei = cmd(fall.content);
        CMyCommandLineInfo expected;
        // From here to m_strCmdDatei the expected object is given the result of the switches
        // alone, so a row with an empty function proves that the file changed nothing.
        expected.m_nDia = 3000;
        expected.m_nShellCommand = CCommandLineInfo::FileOpen;
        expected.m_strFileName = u"/a/eins.info"_s;
        expected.m_strFont = u"10|Arial"_s;
        expected.m_strAudio = u"Schalter"_s;
        expected.m_strCmdDatei = datei;
        // Must come after the values above, because the row overwrites some of them.
        fall.expect(expected);
        expectSame(parse(schalter + QStringList { u"/Cmd="_s + datei }), expected);
    }
}

// Parses the same show both ways and compares the two results with each other, rather than with
// values written out here.
TEST_F(CmdDateiTest, SwitchesAndCommandFileGiveTheSameShow)
{
    const QString info = m_tree.write(u"Urlaub/Korvinax.info"_s, "[Info]\r\n");
    const CMyCommandLineInfo perSchalter = parse({ u"/Dia=5000"_s, u"/Info="_s + info });
    const QString datei = cmd("[CMD]\r\nDIA=5000\r\nINFO=" + info.toUtf8() + "\r\n");
    CMyCommandLineInfo perDatei = parse({ u"/Cmd="_s + datei });
    // The path of the command file is the one member that must differ, since the switches name no
    // such file. Cleared, the rest has to match.
    perDatei.m_strCmdDatei.clear();
    expectSame(perDatei, perSchalter);
}

// A bare INFO name (as the external slide show's files carry it) is looked for beside the command
// file before the current folder, so the show starts from any folder.
TEST_F(CmdDateiTest, BareInfoNameIsFoundBesideTheCommandFileBeforeTheCurrentFolder)
{
    // The current folder belongs to the whole process; it is kept here and set again at the end,
    // so later tests start where they expect to.
    const QString strAlt = QDir::currentPath();
    const QString strAnderswo = m_tree.mkdir(u"anderswo"_s);
    ASSERT_TRUE(QDir::setCurrent(strAnderswo));
    // The command file lies in Urlaub while the current folder is "anderswo", so the path found
    // shows which of the two was searched first.
    const QString datei = cmd("[CMD]\r\nINFO=Korvinax.info\r\nDIA=5000\r\n");
    struct Fall
    {
        const char* name;
        // Whether Korvinax.info lies beside the command file (bNeben) and in the current folder
        // (bAktuell) when the row runs.
        bool bNeben;
        bool bAktuell;
        QString erwartet;
    };
    // With both files present the one beside the command file wins. A name found in either place
    // becomes a full path; one found in neither is left bare, and it is still the file to open.
    const Fall faelle[] = {
        { "beside the command file and in the current folder", true, true,
            m_tree.file(u"Urlaub/Korvinax.info"_s) },
        { "only in the current folder", false, true, strAnderswo + u"/Korvinax.info"_s },
        { "nowhere: the bare name", false, false, u"Korvinax.info"_s },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Both files are removed first, so that a row does not find one left by the row before.
        // Removing a file that is not there just returns false, which does not matter here.
        QFile::remove(m_tree.file(u"Urlaub/Korvinax.info"_s));
        QFile::remove(strAnderswo + u"/Korvinax.info"_s);
        if (f.bNeben)
            m_tree.write(u"Urlaub/Korvinax.info"_s, "[Info]\r\n");
        if (f.bAktuell)
            m_tree.write(u"anderswo/Korvinax.info"_s, "[Info]\r\n");
        const CMyCommandLineInfo info = parse({ u"/Cmd="_s + datei });
        EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
        EXPECT_EQ(s(info.m_strFileName), s(f.erwartet));
        EXPECT_EQ(info.m_nDia, 5000);
    }
    // Reached even after a failed row, because the checks in the loop do not end the test.
    QDir::setCurrent(strAlt);
}

// A command file that does not exist is no error: the other members stay as they were.
TEST_F(CmdDateiTest, MissingCommandFileLeavesTheDefaults)
{
    const QString fehlt = m_tree.file(u"fehlt/Start.cmd"_s);
    CMyCommandLineInfo expected;
    // The path is kept although nothing could be read from it.
    expected.m_strCmdDatei = fehlt;
    expectSame(parse({ u"/Cmd="_s + fehlt }), expected);

    // What the switches set stays as well.
    expected.m_nDia = 4000;
    // `expected` is used again and still holds the path of the missing file, so these two values
    // are the whole difference from the first check.
    expected.m_strFont = u"12|Arial"_s;
    expectSame(parse({ u"/Dia=4000"_s, u"/Font=12|Arial"_s, u"/Cmd="_s + fehlt }), expected);
}

// The values are 419, 304 and 283 characters long, so reading them through a buffer of 256 or 260
// characters would cut them and fail the test.
TEST_F(CmdDateiTest, LongValuesAreKeptWhole)
{
    const QString lang = u"/srv/"_s + QString(400, u'x') + u"/Korvinax.info"_s;
    const QString ini = QString(300, u'i') + u".ini"_s;
    const QString font = u"20|"_s + QString(280, u'F');
    const QString datei = cmd(
        "[CMD]\r\nINFO=" + lang.toUtf8() + "\r\nINI=" + ini.toUtf8() + "\r\nFont=" + font.toUtf8() + "\r\n");
    const CMyCommandLineInfo info = parse({ u"/Cmd="_s + datei });
    EXPECT_EQ(s(info.m_strFileName), s(lang));
    EXPECT_EQ(s(info.m_strIni), s(ini));
    EXPECT_EQ(s(info.m_strFont), s(font));
}

TEST_F(CmdDateiTest, DiaNumbersTable)
{
    // 2147483648 is one more than INT_MAX and is clamped, while -2147483648 is INT_MIN itself and
    // fits exactly.
    const std::vector<std::pair<QByteArray, int>> faelle = {
        { "5000", 5000 },
        { "-300", -300 },
        { "99999999999", INT_MAX },
        { "-99999999999", INT_MIN },
        { "2147483648", INT_MAX },
        { "-2147483648", INT_MIN },
        { "6000 ms", 6000 },
        { "0x10", 16 }, // the profile functions' hex form
        { "schnell", 0 },
    };
    for (const auto& [wert, erwartet] : faelle) {
        SCOPED_TRACE(wert.toStdString());
        const QString datei = cmd("[CMD]\r\nDIA=" + wert + "\r\n");
        // The switch sets 1000 first, so "schnell" giving 0 shows that text without a number
        // replaces the switch's value. An empty DIA is different: it keeps that value.
        EXPECT_EQ(parse({ u"/Dia=1000"_s, u"/Cmd="_s + datei }).m_nDia, erwartet);
    }
}

// Calls EinlesenCmdDatei directly, because its output flag cannot be seen in the parsed object.
TEST_F(CmdDateiTest, InfoFlagSaysWhetherTheFileNamedOne)
{
    struct Fall
    {
        const char* name;
        std::optional<QByteArray> content; // nullopt: no command file named
        bool bInfo;
    };
    const std::vector<Fall> faelle = {
        { "no command file", std::nullopt, false },
        { "INFO set", "[CMD]\r\nINFO=/a/Korvinax.info\r\n", true },
        { "INFO empty", "[CMD]\r\nINFO=\r\nDIA=5\r\n", false },
        { "INFO missing", "[CMD]\r\nDIA=5\r\n", false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        CMyCommandLineInfo info;
        // Without content m_strCmdDatei stays empty, which is the case of no command file. The
        // call must set the flag then as well.
        if (fall.content)
            info.m_strCmdDatei = cmd(*fall.content);
        bool bInfo = !fall.bInfo; // must be overwritten either way
        info.EinlesenCmdDatei(&bInfo);
        EXPECT_EQ(bInfo, fall.bInfo);
        // The command changes to FileOpen exactly when INFO named a file, so the flag and the
        // command must agree in each row.
        EXPECT_EQ(info.m_nShellCommand == CCommandLineInfo::FileOpen, fall.bInfo);
    }
}

TEST_F(CmdDateiTest, BareNameIsFoundInTheCurrentFolder)
{
    m_tree.write(u"Start.cmd"_s, "[CMD]\r\nSHOW=1\r\n");
    const QString vorher = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_tree.path()));
    const CMyCommandLineInfo info = parse({ u"/Cmd=Start.cmd"_s });
    // Set back before the checks, so the current folder is right again whatever they find.
    QDir::setCurrent(vorher);
    // The bare name has been replaced by the full path, so it stays valid after the current folder
    // changes.
    EXPECT_EQ(s(info.m_strCmdDatei), s(m_tree.file(u"Start.cmd"_s)));
    // Shows that the file was really read, not just found.
    EXPECT_EQ(info.m_nShow, 1);
}

// The keys are asked in the program's order, each once, with the current values as defaults
// where a switch may have set one.
TEST_F(CmdDateiTest, KeysAreReadInOrderWithTheirDefaults)
{
    // One question put to the reader. The default is kept as text for numbers too, so a single
    // list can hold both kinds in the order they came.
    struct Frage
    {
        QString key;
        QString defaultValue;
        bool operator==(const Frage&) const = default;
    };
    // Runs one reading in which AUDIO is answered with `audio` and returns the questions asked.
    // Only the answer to AUDIO varies, as it decides whether Musik is asked for.
    const auto ablauf = [](const QString& audio) {
        std::vector<Frage> fragen;
        // Takes the place of a real file: EinlesenCmdDatei gets its values from these two
        // functions, even though no command file is named here.
        CMyCommandLineInfo::CommandFileReader reader;
        reader.text = [&fragen, audio](const QString& key, const QString& defaultValue) {
            fragen.push_back({ key, defaultValue });
            // Answering with the default acts like a file that lacks the key.
            return key == u"AUDIO" ? audio : defaultValue;
        };
        reader.number = [&fragen](const QString& key, int defaultValue) {
            fragen.push_back({ key, QString::number(defaultValue) });
            return defaultValue;
        };
        CMyCommandLineInfo info = parse(list({ "/Dia=3000", "/Font=10|Arial", "/Audio=Schalter" }));
        // Set by hand, so that the list can show that the current value is handed on as the
        // default for DiaText.
        info.m_strDiaText = u"4"_s;
        bool bInfo = true;
        info.EinlesenCmdDatei(&bInfo, reader);
        // INFO was answered with its empty default, so no file was named and the flag, true before
        // the call, must become false.
        EXPECT_FALSE(bInfo);
        return fragen;
    };
    // DIA is asked with an empty default, not with the switch's 3000, so an empty answer can mean
    // "no value given". Font and AUDIO do get the switch's value as their default.
    const std::vector<Frage> mitAudio = {
        { u"DIA"_s, QString() },
        { u"INFO"_s, QString() },
        { u"Font"_s, u"10|Arial"_s },
        { u"AUDIO"_s, u"Schalter"_s },
        { u"Kurz"_s, u"0"_s },
        { u"CLOSE"_s, u"0"_s },
        { u"Import_Path"_s, QString() },
        { u"Import_Gruppe"_s, QString() },
        { u"Import_ReadOnly"_s, u"0"_s },
        { u"DiaText"_s, u"4"_s },
        { u"DatumFormat"_s, QString() },
        { u"INI"_s, QString() },
        { u"SHOW"_s, u"0"_s },
    };
    EXPECT_TRUE(ablauf(u"Klang"_s) == mitAudio);
    std::vector<Frage> ohneAudio = mitAudio;
    // Index 4 is the place right after DIA, INFO, Font and AUDIO: Musik is asked for at once when
    // AUDIO comes back empty, before Kurz.
    ohneAudio.insert(ohneAudio.begin() + 4, Frage { u"Musik"_s, QString() });
    EXPECT_TRUE(ablauf(QString()) == ohneAudio);
}

// Reading the command file leaves a trace of the file and of the values that decide the show.
TEST_F(CmdDateiTest, ReadingIsTraced)
{
    // This INI switches the debug output on; it is handed to the services below as their debug
    // profile.
    const QString debugIni = m_tree.write(u"Korvinax.ini"_s, "[Debug]\r\nDebug=1\r\n");
    // Shared between the test and the transport, so the lines can still be read after the
    // transport has been released.
    auto aufzeichnung = std::make_shared<Aufzeichnung>();
    changeServices([&](CoreServices& s) {
        s.settings.debugTransport = std::make_shared<AufzeichnenderTransport>(aufzeichnung);
        s.settings.debugProfile = debugIni;
    });
    const QString datei = cmd("[CMD]\r\nINFO=/a/Korvinax.info\r\nAUDIO=Klang\r\nINI=Show.ini\r\n");
    // The result is dropped, since only the trace counts. The first call reads a command file; the
    // second names none and must leave its own line saying so.
    parse({ u"/Cmd="_s + datei });
    parse({ u"/ReadOnly"_s });
    // Takes the recording out of the services before the checks, so that it does not stay in use
    // after this test.
    changeServices([](CoreServices& s) {
        s.settings.debugProfile.clear();
        s.settings.debugTransport.reset();
    });

    std::lock_guard lock(aufzeichnung->mutex);
    const QString alle = aufzeichnung->lines.join(u'\n');
    for (const QString& erwartet :
        { u"CSignal (CMyCommandLineInfo::EinlesenCmdDatei)"_s, datei, u"INFO=/a/Korvinax.info"_s,
            u"AUDIO=Klang"_s, u"INI=Show.ini"_s, u"Keine Kommandodatei angegeben"_s }) {
        // Passes if at least one line contains the text; neither order nor number of lines is
        // checked. The whole trace is printed on failure, to show what was written instead.
        EXPECT_FALSE(aufzeichnung->lines.filter(erwartet).isEmpty()) << s(erwartet) << "\n" << s(alle);
    }
}

// ---- DiaText --------------------------------------------------------------------------------

TEST_F(MyCommandLineInfoTest, diaTextCodesTable)
{
    // Upper and lower case count the same. Order and repeats are kept: "d,b" gives "256,2" and
    // "1,1" gives "8,8". A token must match as a whole, so in "b, h" the second one, a blank and
    // an h, gives nothing and "2" is left.
    const std::vector<std::pair<const char*, const char*>> faelle = {
        { "b,x,2", "2,16" },
        { "B,H,D", "2,4,256" },
        { "B,H,1,2,D", "2,4,8,16,256" },
        { "d,b", "256,2" }, // the order of the value
        { "1,1", "8,8" },
        { "x,y", "" },
        { "b,,2", "2,16" }, // an empty token gives nothing
        { "b, h", "2" }, // tokens are not trimmed
        { "bh", "" }, // whole tokens only
        { "12", "" },
        { "d,", "256" },
        { ",,", "" },
        { "", "" },
    };
    for (const auto& [wert, codes] : faelle) {
        SCOPED_TRACE(wert);
        EXPECT_EQ(s(CMyCommandLineInfo::diaTextCodes(QString::fromUtf8(wert))), codes);
    }
}

TEST_F(CmdDateiTest, DiaTextOfTheCommandFile)
{
    // Each object starts without a text, so a value with only unknown letters and a missing key
    // look the same here. The check after the loop starts from a value already set.
    const std::vector<std::tuple<const char*, QByteArray, const char*>> faelle = {
        { "translated", "DiaText=b,x,2", "2,16" },
        { "only unknown letters", "DiaText=x,y", "" },
        { "missing", "DIA=1", "" },
    };
    for (const auto& [name, zeile, erwartet] : faelle) {
        SCOPED_TRACE(name);
        const QString datei = cmd("[CMD]\r\n" + zeile + "\r\n");
        EXPECT_EQ(s(parse({ u"/Cmd="_s + datei }).m_strDiaText), erwartet);
    }
    // Only unknown letters leave a value that is already there unchanged.
    CMyCommandLineInfo info;
    info.m_strDiaText = u"8"_s;
    // q and z give no code at all. The empty result must not replace the "8" set above.
    info.m_strCmdDatei = cmd("[CMD]\r\nDIATEXT=q,z\r\n");
    bool bInfo = false;
    info.EinlesenCmdDatei(&bInfo);
    EXPECT_EQ(s(info.m_strDiaText), "8");
}

// ---- Ini= -----------------------------------------------------------------------------------

class IniSchalterTest : public MyCommandLineInfoTest
{
protected:
    // The base comes first, then TMPDIR is pointed at m_tmp, so copies of INI files land in a
    // folder that belongs to this test.
    void SetUp() override
    {
        MyCommandLineInfoTest::SetUp();
        m_tmpEnv.emplace("TMPDIR", QFile::encodeName(m_tmp.path()));
    }
    // Undoes SetUp in reverse. The copies go first, while their folder still exists; this also
    // clears a copy left by a test that stopped early.
    void TearDown() override
    {
        CUtilUmgebung::DeleteWritableIniCopies();
        m_tmpEnv.reset();
        MyCommandLineInfoTest::TearDown();
    }

    TempTree m_tmp; // the temporary folder copies go to
    TempTree m_daten; // where the user's INI files lie
    // Optional, so that the guard can begin in SetUp and end in TearDown, ahead of the base's
    // TearDown, instead of living as long as the fixture.
    std::optional<EnvGuard> m_tmpEnv;
};

// The path must come back unchanged in the three cases; a different one would mean that a copy had
// been made.
TEST_F(IniSchalterTest, WritableOrMissingIniIsUsedInPlace)
{
    const QString beschreibbar = m_daten.write(u"Eigene.ini"_s, "[Allgemein]\r\n");
    EXPECT_EQ(s(parse({ u"/Ini="_s + beschreibbar }).m_iniFile), s(beschreibbar));
    const QString fehlt = m_daten.file(u"fehlt.ini"_s);
    EXPECT_EQ(s(parse({ u"/INI="_s + fehlt }).m_iniFile), s(fehlt));
    // A user's own INI lying in the temporary folder is used in place as well.
    const QString imTemp = m_tmp.write(u"meine.ini"_s, "[Allgemein]\r\n");
    // Lying in the temporary folder does not make a file one of the program's copies.
    EXPECT_EQ(s(parse({ u"-ini="_s + imTemp }).m_iniFile), s(imTemp));
}

TEST_F(IniSchalterTest, ReadOnlyIniIsReplacedByACopyDeletedAtExit)
{
    const QByteArray inhalt = "[Allgemein]\r\nMaxAnzMRU=8\r\n";
    const QString original = m_daten.write(u"cd/Korvinax.ini"_s, inhalt);
    // Write permission is taken away for everyone; this is what makes the parser use a copy. It is
    // an ASSERT because the rest means nothing if the call failed.
    ASSERT_EQ(::chmod(QFile::encodeName(original).constData(), 0444), 0);
    // A bystander in the folder of the copies. It must survive the clean-up, which may delete just
    // what the program put there itself.
    const QString imTemp = m_tmp.write(u"meine.ini"_s, "[Allgemein]\r\n");

    const QString kopie = parse({ u"/Ini="_s + original }).m_iniFile;
    // ASSERT, because with equal paths the checks below would be looking at the original.
    ASSERT_NE(s(kopie), s(original));
    EXPECT_EQ(s(QFileInfo(kopie).absolutePath()), s(QFileInfo(m_tmp.path()).absoluteFilePath()));
    // The copy matches byte for byte, including the line ends.
    EXPECT_EQ(TempTree::read(kopie), inhalt);

    // Called by hand here, so the test can see what it deletes: the copy goes, while the original
    // and the bystander stay.
    CUtilUmgebung::DeleteWritableIniCopies();
    EXPECT_FALSE(QFileInfo::exists(kopie));
    EXPECT_EQ(TempTree::read(original), inhalt);
    EXPECT_TRUE(QFileInfo::exists(imTemp));
}

TEST_F(IniSchalterTest, BareNameIsFoundInTheCurrentFolder)
{
    m_daten.write(u"Show.ini"_s, "[Allgemein]\r\n");
    const QString vorher = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_daten.path()));
    const QString ini = parse({ u"/Ini=Show.ini"_s }).m_iniFile;
    QDir::setCurrent(vorher);
    // The bare name is found and turned into a full path. The file is writable, so it is used in
    // place and not copied.
    EXPECT_EQ(s(ini), s(m_daten.file(u"Show.ini"_s)));
}

// ---- Usage text -----------------------------------------------------------------------------

TEST_F(MyCommandLineInfoTest, UsageTextByteForByte)
{
    // UTF-8 of the text; "\r\n" between lines, none after the last.
    const QByteArray expected
        = "Korvinax.exe [Parameter]\r\n"
          "\r\n"
          "Parameter:\r\n"
          "/INI=\t\tVerzeichnis und Name einer neuen *.ini-Datei.\r\n"
          "\t\tWird kein absolutes Verzeichnis angegeben, so wird das\r\n"
          "\t\taktuelle Arbeitsverzeichnis als Grundlage genommen.\r\n"
          "\r\n"
          "/CMD=\t\tVerzeichnis und Name einer Kommandodatei.\r\n"
          "\r\n"
          "\t\tAufbau einer Kommandodatei:\r\n"
          "\t\t[CMD]\r\n"
          "\t\tINFO=xxxx\r\n"
          "\t\tDIA=xxxx\r\n"
          "\t\tAUDIO=xxxx\r\n"
          "\t\tFONT=xxxx\r\n"
          "\t\tKURZ=1\r\n"
          "\t\tDIATEXT=B,H,1,2,D\r\n"
          "\t\tINI=xxxx\r\n"
          "\t\tCLOSE=1\r\n"
          "\r\n"
          "Die Zeile [CMD] muss die erste Zeile in einer Kommandodatei sein.\r\n"
          "INFO=\t\tVerzeichnis und Name einer *.info-Datei.\r\n"
          "\r\n"
          "DIA=\t\tDiawechselzeit in Millisekunden.\r\n"
          "\r\n"
          "\t\tDer Parameter /DIA ist nur sinnvoll in Verbindung mit INFO\r\n"
          "\t\tWenn die Zeit positiv ist, so wird mit Bild\xC3\xBC"
          "berblendung gearbeitet.\r\n"
          "\t\tWenn die Zeit negativ ist, so wird keine Bild\xC3\xBC"
          "berblendung verwendet.\r\n"
          "\t\tWenn der Prozessor < 1,5 MHz hat, so wird keine Bild\xC3\xBC"
          "berblendung verwendet.\r\n"
          "\r\n"
          "AUDIO=xxx\txxx ist das Verzeichnis mit Audiodateien (*.wav,*,mp3)\r\n"
          "\r\n"
          "AUDIO=\t\tEs wird das Verzeichnis \"Audio\" auf der Ebene der *.info-Datei verwendet.\r\n"
          "\r\n"
          "\t\tDie Parameter AUDIO= oder AUDIO=xxx sind nur sinnvoll in Verbindung mit DIA\r\n"
          "\t\tEs darf nur ein Parameter AUDIO angegeben werden.\r\n"
          "\r\n"
          "FONT=\t\tSchrifth\xC3\xB6he|Schriftname\t(Standard sind H\xC3\xB6he=16 und Name=Arial).\r\n"
          "\t\tDer Schriftname kann auch fehlen, dann wird \"Arial\" genommen.\r\n"
          "\r\n"
          "KURZ=1\t\tEs werden nur die Bilder mit dem Kennzeichen \"Kurzfassung\" genommen.\r\n"
          "DIATEXT=B,H,1,2,D\tDie Buchstaben und Ziffern geben an, welche Texte in welcher\r\n"
          "\t\tReihenfolge angezeigt werden.\r\n"
          "\t\tB=Beschreibung, H=Herkunft, 1=Suchstring1, 2=Suchstring2, D=Bilddatum.\r\n"
          "DATUMFORMAT=0\tDatumsformat\r\n"
          "CLOSE=1\t\tNach dem Ende der Diashow wird auch die Korvinax beendet.\r\n"
          "\t\tWird nur ausgewertet bei einer DiaShow.\r\n"
          "INI=\t\tVerzeichnis und Name einer *.ini-Datei.\r\n"
          "\t\tWird kein absolutes Verzeichnis angegeben, so wird das\r\n"
          "\t\tVerzeichnis der Datei Korvinax.info als Grundlage genommen.\r\n"
          "\t\tWird nur verwendet, wenn das Schl\xC3\xBCsselwort DIA=xxx vorhanden ist.\r\n"
          "\t\tD.h. Nur bei einer Diashow.\r\n"
          "\t\tAus dieser INI-Datei werden nur folgende Eintr\xC3\xA4ge verwendet:\r\n"
          "\r\n"
          "\t\t[Vollbild]\r\n"
          "\t\tCHECKFLAGS=\r\n"
          "\t\tSORTIERREIHENFOLGE=\r\n"
          "\t\tDatumFormat=\r\n"
          "\t\tTEXT_COLOR=\r\n"
          "\t\tMAX_CHAR=\r\n"
          "\t\tBILDTEXT_FREI=\r\n"
          "\t\tMULTILINE=\r\n"
          "\t\tTEXTUNTEN=\r\n"
          "\t\tFont=\r\n"
          "\t\tBrushBk=\r\n"
          "\t\tSCHARFZEICHNEN=\r\n"
          "\r\n"
          "\t\t[Farben]\r\n"
          "\t\tVollbildBrush=\r\n"
          "\r\n"
          "\t\t[DiaShow]\r\n"
          "\t\tUSpeed=\r\n"
          "\t\tEndeLetztesBild=\r\n"
          "\r\n"
          "\t\t[Sort]\r\n"
          "\t\tSortNr=\r\n"
          "\t\tSortRichtung=\r\n"
          "\r\n"
          "\t\t[Search]\r\n"
          "\t\tBeschreibung=\r\n"
          "\t\tHerkunft=\r\n"
          "\t\tSuch1=\r\n"
          "\t\tSuch2=\r\n"
          "\t\tBemerkung=\r\n"
          "\t\tDateiname=\r\n"
          "\t\tBilddatumVon=\r\n"
          "\t\tBilddatumBis=\r\n"
          "\t\tBildsizeVon=\r\n"
          "\t\tBildsizeBis=\r\n"
          "\t\tUndOder=\r\n"
          "\t\tNot=\r\n"
          "\t\tHochformat=\r\n"
          "\t\tQuerformat=\r\n"
          "\t\tQuadratisch=\r\n"
          "\t\tKurzfassung=\r\n"
          "\r\n"
          "Bilddatei1 Bilddatei2 Bilddatei3 usw.  Anzeigen der angegebenen Bilder.\r\n"
          "\r\n"
          "=============================================================================\r\n"
          "Beispiele:\r\n"
          "Aufruf der Korvinax ohne Anzeige von Bildern:\r\n"
          "Korvinax.exe\r\n"
          "\r\n"
          "Aufruf der Korvinax mit einer Kommandodatei:\r\n"
          "Korvinax.exe /CMD=\"c:\\Bilder\\Start.ini\"\r\n"
          "\r\n"
          "Beispiele f\xC3\xBCr Kommandodateien:\r\n"
          "\r\n"
          "Kommandodatei zum Anzeigen einer Diashow mit 5 Sekunden Bildwechselzeit:\r\n"
          "[CMD]\r\n"
          "INFO=c:\\Bilder\\Urlaub\\Korvinax.info\r\n"
          "DIA=5000\r\n"
          "\r\n"
          "Kommandodatei zum Anzeigen einer Diashow mit 6 Sekunden Bildwechselzeit\r\n"
          "und Audioausgabe aus dem Verzeichnis \"Audio\":\r\n"
          "[CMD]\r\n"
          "INFO=c:\\Bilder\\Urlaub\\Korvinax.info\r\n"
          "DIA=6000\r\n"
          "AUDIO=\r\n"
          "\r\n"
          "Kommandodatei zum Anzeigen einer Diashow mit 6 Sekunden Bildwechselzeit\r\n"
          "und Audioausgabe aus dem Verzeichnis \"c:\\Test\\Audio\":\r\n"
          "[CMD]\r\n"
          "INFO=c:\\Bilder\\Urlaub\\Korvinax.info\r\n"
          "DIA=6000\r\n"
          "AUDIO=c:\\Test\\Audio\r\n"
          "\r\n"
          "Kommandodatei zum Anzeigen einer Diashow mit 6 Sekunden Bildwechselzeit\r\n"
          "und Audioausgabe aus dem relativen Verzeichnis \"..\\..\\Korvinaxen\\Audio\".\r\n"
          "Das Verzeichnis ist relativ zur Datei Korvinax.exe.\r\n"
          "Die Bildunterschriften sollen in der Gr\xC3\xB6\xC3\x9F"
          "e 22 mit dem Font \"Times New Roman\"\r\n"
          "erfolgen. Es soll nur die Kurzfassung angezeigt werden.\r\n"
          "[CMD]\r\n"
          "INFO=c:\\Bilder\\Urlaub\\Korvinax.info\r\n"
          "DIA=6000\r\n"
          "AUDIO=..\\..\\Korvinaxen\\Audio\r\n"
          "FONT=20|Times New Roman\r\n"
          "KURZ=1\r\n"
          "\r\n"
          "Aufruf der Korvinax mit Anzeige der beiden Bilder:\r\n"
          "Korvinax.exe \"c:\\Bilder\\Haus1.jpg\" \"d:\\Urlaub\\Hotel.bmp\"\r\n"
          "\r\n"
          "=============================================================================\r\n"
          "HINWEIS:\tAlle Verzeichnisse die nicht absolut angegeben werden\r\n"
          "\t\tsind immer relativ zur Datei Korvinax.info!!!";
    // Compared as UTF-8 bytes, so a changed tab, line end or umlaut fails as well. In the expected
    // text some literals are split after an escape such as \xBC because the next letter, b or e,
    // is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(CMyCommandLineInfo::GetAufrufparameterText().toUtf8(), expected);
}

} // namespace
