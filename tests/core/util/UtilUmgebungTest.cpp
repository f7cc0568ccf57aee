/*
 * Covers how CUtil deals with its surroundings: portable mode paths, INI copies, processor clock,
 * window places, fonts, clipboard and a search for helper programs. The tests mostly replace these
 * surroundings with changed CoreServices, environment variables, files in a TempTree and made-up
 * screens. Writable INI copies are remembered between calls until DeleteWritableIniCopies runs, so
 * their fixture cleans up after each test. Window places and fonts have a stored form, and their
 * tests follow a value out and back. Damaged stored data has to end in a defined result, such as 0
 * MHz or a missing rectangle.
 */
#include "core/util/UtilUmgebung.h"

#include "core/Util.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringTable.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtGui/QClipboard>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <climits>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

std::string s(const QString& text)
{
    return text.toStdString();
}

// ASSERT inside a helper leaves only the helper: a failed chmod is reported, but the calling test
// goes on.
void setzeModus(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// ---- Portable mode -------------------------------------------------------------------------

class PortableTest : public CoreServicesFixture
{
protected:
    // Sets the mode and the device path independently, so a test can also combine portable mode
    // with an unknown device. The lambda's s is the services object and hides the helper s().
    void portable(bool on, const QString& device)
    {
        changeServices([&](CoreServices& s) {
            s.start.portableMode = on;
            s.start.portableDevicePath = device;
        });
    }
};

struct PfadFall
{
    const char* device;
    const char* stored; // the path as the registry holds it
    bool contract; // direction tested
    const char* expected; // nullptr: unchanged
};

TEST_F(PortableTest, ContractsAndExpandsDevicePaths)
{
    // Drive letters match in either case, mount folders only exactly. A trailing separator on the
    // device is not counted, so "E:\" and "E:" give the same result. Only the start of a path is
    // contracted, and a path that already holds the placeholder stays as it is, but expanding
    // replaces every placeholder, as the row with the semicolon list shows.
    const PfadFall faelle[] = {
        // A Windows drive, as U3 gives it and old data holds it.
        { "E:", "E:\\Bilder\\Urlaub", true, "%U3_DEVICE_PATH%\\Bilder\\Urlaub" },
        { "E:", "%U3_DEVICE_PATH%\\Bilder\\Urlaub", false, "E:\\Bilder\\Urlaub" },
        { "E:", "e:\\bilder\\", true, "%U3_DEVICE_PATH%\\bilder\\" },
        { "e:", "E:\\Bilder", true, "%U3_DEVICE_PATH%\\Bilder" },
        { "E:", "E:\\Fotos.alt", true, "%U3_DEVICE_PATH%\\Fotos.alt" },
        { "E:", "E:", true, "%U3_DEVICE_PATH%" },
        { "E:", "D:\\Bilder", true, nullptr },
        { "E:", "\\\\server\\E:\\Bilder", true, nullptr },
        { "E:", "%U3_DEVICE_PATH%\\Bilder", true, nullptr },
        { "E:", "D:\\Bilder", false, nullptr },
        { "E:\\", "E:\\Bilder", true, "%U3_DEVICE_PATH%\\Bilder" },
        { "E:\\", "%U3_DEVICE_PATH%\\Bilder", false, "E:\\Bilder" },
        // A Linux mount folder: exact names, and only the folder itself or below it.
        { "/media/stick", "/media/stick/Bilder/Urlaub", true, "%U3_DEVICE_PATH%/Bilder/Urlaub" },
        { "/media/stick", "%U3_DEVICE_PATH%/Bilder/Urlaub", false, "/media/stick/Bilder/Urlaub" },
        { "/media/stick", "/media/stick", true, "%U3_DEVICE_PATH%" },
        { "/media/stick", "/media/stick/", true, "%U3_DEVICE_PATH%/" },
        { "/media/stick", "/media/stick2/Bilder", true, nullptr },
        { "/media/stick", "/media/Stick/Bilder", true, nullptr },
        { "/media/stick", "/home/anna/Bilder", true, nullptr },
        { "/media/stick/", "/media/stick/Bilder", true, "%U3_DEVICE_PATH%/Bilder" },
        { "/media/stick/", "%U3_DEVICE_PATH%/Bilder", false, "/media/stick/Bilder" },
        { "/media/stick", "%U3_DEVICE_PATH%/a;%U3_DEVICE_PATH%/b", false, "/media/stick/a;/media/stick/b" },
        { "/media/stick", "/home/anna/Bilder", false, nullptr },
        // The root folder as device would swallow every path.
        { "/", "/home/anna", true, nullptr },
    };
    for (const PfadFall& f : faelle) {
        SCOPED_TRACE(std::string(f.device) + " | " + f.stored + (f.contract ? " contract" : " expand"));
        portable(true, QString::fromUtf8(f.device));
        QString path = QString::fromUtf8(f.stored);
        const bool changed = CUtil::ReplaceU3DevicePath(path, f.contract);
        const QString expected = QString::fromUtf8(f.expected ? f.expected : f.stored);
        EXPECT_EQ(s(path), s(expected));
        EXPECT_EQ(changed, f.expected != nullptr);
    }
}

TEST_F(PortableTest, ContractThenExpandGivesThePathBack)
{
    for (const char* device : { "E:", "/media/stick" }) {
        portable(true, QString::fromUtf8(device));
        // The part after the device uses slashes even for "E:", so the drive is also recognised
        // before a slash: "E:/Bilder" becomes "%U3_DEVICE_PATH%/Bilder" and comes back unchanged.
        const QString original = QString::fromUtf8(device) + u"/Bilder/Urlaub 2004/Fotos.alt"_s;
        QString path = original;
        ASSERT_TRUE(CUtil::ReplaceU3DevicePath(path, true));
        EXPECT_TRUE(path.startsWith(QString::fromLatin1(CUtil::U3_PLATZHALTER)));
        ASSERT_TRUE(CUtil::ReplaceU3DevicePath(path, false));
        EXPECT_EQ(s(path), s(original));
    }
}

TEST_F(PortableTest, NothingChangesOutsidePortableModeOrWithoutDevice)
{
    const QString stored = u"%U3_DEVICE_PATH%\\Bilder"_s;
    // A device path is set here although the mode is off; GetU3DevicePath still has to return
    // nothing.
    portable(false, u"E:"_s);
    EXPECT_FALSE(CUtil::IsU3Mode());
    EXPECT_TRUE(CUtil::GetU3DevicePath().isEmpty());
    for (const QString& original : { stored, u"E:\\Bilder"_s, u"/media/stick/Bilder"_s }) {
        for (bool contract : { false, true }) {
            QString path = original;
            EXPECT_FALSE(CUtil::ReplaceU3DevicePath(path, contract));
            EXPECT_EQ(s(path), s(original));
        }
    }
    // Portable, but the device path is unknown: the placeholder must survive.
    portable(true, QString());
    // Expanding with an empty device would leave "\Bilder", and the knowledge that the path lay on
    // the device would be lost.
    QString path = stored;
    EXPECT_FALSE(CUtil::ReplaceU3DevicePath(path, false));
    EXPECT_EQ(s(path), s(stored));
    QString empty;
    EXPECT_FALSE(CUtil::ReplaceU3DevicePath(empty, true));
}

TEST_F(PortableTest, StartUpReadsTheEnvironment)
{
    {
        // The app data path switches portable mode on, and the device path is then taken along.
        // The guards have to outlive the call, which reads the environment and fills the services.
        EnvGuard appData("U3_APP_DATA_PATH", QByteArray("/media/stick/System/Apps/Korvinax/Data"));
        EnvGuard device("U3_DEVICE_PATH", QByteArray("/media/stick"));
        changeServices([](CoreServices& s) { CUtil::InitPortableModeFromEnvironment(s); });
        EXPECT_TRUE(CUtil::IsU3Mode());
        EXPECT_EQ(s(CUtil::GetU3DevicePath()), "/media/stick");
    }
    {
        // The device path alone does not make a portable run.
        EnvGuard appData("U3_APP_DATA_PATH", std::nullopt);
        EnvGuard device("U3_DEVICE_PATH", QByteArray("E:"));
        changeServices([](CoreServices& s) { CUtil::InitPortableModeFromEnvironment(s); });
        EXPECT_FALSE(CUtil::IsU3Mode());
        EXPECT_TRUE(CUtil::GetU3DevicePath().isEmpty());
        EXPECT_TRUE(CUtil::SetProfilePath().isEmpty());
    }
}

TEST_F(PortableTest, ProfilePathLiesInTheAppDataFolder)
{
    TempTree tree;
    const QString folder = tree.file(u"Data"_s);
    // The file name is the program's base name plus ".ini". The folder does not exist before this
    // call, which creates it.
    const QString ini = CUtil::MakeProfilePath(folder, u"/opt/korvinax/bin/korvinax"_s);
    EXPECT_EQ(s(ini), s(folder + u"/korvinax.ini"_s));
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // The Windows program's INI on the same stick is taken as it is named.
    tree.write(u"Data/Korvinax.ini"_s, "[Info]\r\n");
    EXPECT_EQ(
        s(CUtil::MakeProfilePath(folder, u"/opt/korvinax/bin/korvinax"_s)), s(folder + u"/Korvinax.ini"_s));
    // The base name ends at the dot, and KORVINAX matches the existing Korvinax.ini regardless of
    // case.
    EXPECT_EQ(s(CUtil::MakeProfilePath(folder, u"/usr/lib/korvinax/KORVINAX.bin"_s)),
        s(folder + u"/Korvinax.ini"_s));

    // One level only: a missing medium is not created from nothing.
    EXPECT_TRUE(CUtil::MakeProfilePath(tree.file(u"fehlt/Data"_s), u"korvinax"_s).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(tree.file(u"fehlt"_s)));
    EXPECT_TRUE(CUtil::MakeProfilePath(QString(), u"korvinax"_s).isEmpty());
}

// ---- GUID ----------------------------------------------------------------------------------

TEST(GuidTest, RegistryFormUpperCaseAndUnique)
{
    const QRegularExpression form(u"^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"_s);
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString guid = CUtil::NewGuidString();
        ASSERT_EQ(guid.size(), 38);
        ASSERT_TRUE(form.match(guid).hasMatch()) << s(guid);
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 1000);
}

// ---- INI working copy ----------------------------------------------------------------------

class UtilUmgebungIniKopieTest : public ::testing::Test
{
protected:
    // Pointing TMPDIR at m_tmp makes the copies land in a folder of this test alone, where they
    // can be counted.
    void SetUp() override { m_tmpEnv.emplace("TMPDIR", QFile::encodeName(m_tmp.path())); }
    void TearDown() override
    {
        // Has to come first, while the copies' folder still exists; it also empties the list of
        // remembered copies, so nothing carries over to the next test.
        CUtil::DeleteWritableIniCopies();
        m_tmpEnv.reset();
    }

    QStringList iniFilesInTemp() const
    {
        return QDir(m_tmp.path()).entryList({ u"*.ini"_s }, QDir::Files | QDir::System, QDir::Name);
    }

    TempTree m_tmp; // the temporary folder the copies go to
    TempTree m_daten; // where the user's INI files lie
    std::optional<EnvGuard> m_tmpEnv;
};

TEST_F(UtilUmgebungIniKopieTest, ReadOnlyFileGetsAPrivateWritableCopy)
{
    const QByteArray inhalt = "[Allgemein]\r\nMaxAnzMRU=8\r\n";
    const QString original = m_daten.write(u"cd/Korvinax.ini"_s, inhalt);
    setzeModus(original, 0444);

    const QString kopie = CUtil::GetWritableIniFile(original);
    ASSERT_NE(s(kopie), s(original));
    EXPECT_EQ(s(QFileInfo(kopie).absolutePath()), s(QFileInfo(m_tmp.path()).absoluteFilePath()));
    EXPECT_TRUE(
        QRegularExpression(u"^\\{[0-9A-F-]{36}\\}\\.ini$"_s).match(QFileInfo(kopie).fileName()).hasMatch());
    EXPECT_EQ(TempTree::read(kopie), inhalt);
    // The mode is not taken over from the original: a copy with 0444 could not be written. Other
    // users get no access to the settings in it.
    EXPECT_EQ(modeOf(kopie), mode_t(0600));
    EXPECT_EQ(modeOf(original), mode_t(0444));

    // The program writes its settings into the copy.
    PrivateProfile ini(kopie);
    EXPECT_FALSE(ini.isReadOnly());
    EXPECT_TRUE(ini.WriteInt(u"Allgemein"_s, u"MaxAnzMRU"_s, 4));
    EXPECT_EQ(TempTree::read(original), inhalt);

    // A second call makes a second, separate copy.
    const QString zweite = CUtil::GetWritableIniFile(original);
    EXPECT_NE(s(zweite), s(kopie));
    EXPECT_EQ(iniFilesInTemp().size(), 2);
}

TEST_F(UtilUmgebungIniKopieTest, WritableOrMissingFileIsUsedAsItIs)
{
    const QString beschreibbar = m_daten.write(u"Korvinax.ini"_s, "[Info]\r\n");
    EXPECT_EQ(s(CUtil::GetWritableIniFile(beschreibbar)), s(beschreibbar));
    const QString fehlt = m_daten.file(u"fehlt.ini"_s);
    EXPECT_EQ(s(CUtil::GetWritableIniFile(fehlt)), s(fehlt));
    const QString ordner = m_daten.mkdir(u"ordner.ini"_s);
    // A folder without write permission looks like a read-only file, but there is nothing to copy,
    // so the path comes back as given.
    setzeModus(ordner, 0555);
    EXPECT_EQ(s(CUtil::GetWritableIniFile(ordner)), s(ordner));
    setzeModus(ordner, 0755);
    EXPECT_TRUE(iniFilesInTemp().isEmpty());
}

TEST_F(UtilUmgebungIniKopieTest, CleanupDeletesOnlyTheCopiesOfThisRun)
{
    // The user's own INI files in the temporary folder: one named on the command line
    // (writable, so used in place), one read-only lying there as well.
    const QString eigene = m_tmp.write(u"meine.ini"_s, "[Info]\r\n");
    // The name has the same form as a real copy's name. Cleanup by file name pattern would delete
    // it, so the copies have to be remembered one by one.
    const QString eigeneReadOnly = m_tmp.write(u"{00000000-0000-0000-0000-000000000000}.ini"_s, "[Info]\r\n");
    setzeModus(eigeneReadOnly, 0444);
    EXPECT_EQ(s(CUtil::GetWritableIniFile(eigene)), s(eigene));

    const QString original = m_daten.write(u"Korvinax.ini"_s, "[Info]\r\n");
    setzeModus(original, 0400);
    const QString kopie1 = CUtil::GetWritableIniFile(original);
    const QString kopie2 = CUtil::GetWritableIniFile(eigeneReadOnly); // a copy of a file in temp
    ASSERT_NE(s(kopie1), s(original));
    ASSERT_NE(s(kopie2), s(eigeneReadOnly));
    // Written through the INI engine, which replaces the file by a rename.
    PrivateProfile(kopie1).WriteString(u"Info"_s, u"Version"_s, u"7"_s);

    // After the rename kopie1 is a different file on disk under the same name, and it still has to
    // be deleted.
    CUtil::DeleteWritableIniCopies();
    EXPECT_FALSE(QFileInfo::exists(kopie1));
    EXPECT_FALSE(QFileInfo::exists(kopie2));
    EXPECT_TRUE(QFileInfo::exists(eigene));
    EXPECT_TRUE(QFileInfo::exists(eigeneReadOnly));
    EXPECT_TRUE(QFileInfo::exists(original));

    // Forgotten after the cleanup: a file at the same place later is not touched.
    m_tmp.write(QFileInfo(kopie1).fileName(), "neu");
    CUtil::DeleteWritableIniCopies();
    EXPECT_TRUE(QFileInfo::exists(kopie1));
}

TEST_F(UtilUmgebungIniKopieTest, CleanupLeavesWhatReplacedACopy)
{
    const QString original = m_daten.write(u"Korvinax.ini"_s, "[Info]\r\n");
    setzeModus(original, 0444);
    const QString kopie = CUtil::GetWritableIniFile(original);
    ASSERT_NE(s(kopie), s(original));
    // Someone put a link to another file in the copy's place.
    const QString ziel = m_daten.write(u"wichtig.txt"_s, "bleibt");
    ASSERT_TRUE(QFile::remove(kopie));
    ASSERT_EQ(::symlink(QFile::encodeName(ziel).constData(), QFile::encodeName(kopie).constData()), 0);

    // Removing a path deletes the link, not its target, so both are checked: the link has to stay
    // as well, since it is not the copy that was made.
    CUtil::DeleteWritableIniCopies();
    EXPECT_TRUE(QFileInfo(kopie).isSymLink());
    EXPECT_EQ(TempTree::read(ziel), QByteArray("bleibt"));
}

// ---- Processor -----------------------------------------------------------------------------

struct ProzessorFall
{
    const char* name;
    const char* cpufreq; // nullptr: no file
    const char* cpuinfo; // nullptr: no file
    unsigned expected;
};

TEST(UtilUmgebungProzessorTest, ClockFromCpufreqElseCpuinfo)
{
    const char* x86
        = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Fake CPU\n"
          "cpu MHz\t\t: 2893.202\ncache size\t: 8192 KB\n\nprocessor\t: 1\ncpu MHz\t\t: 1200.000\n";
    // cpufreq comes first, in kHz: 3400000 gives 3400 and 2899999 rounds up to 2900. A value that
    // is no number, zero or too large makes the function fall back to cpuinfo. There a bad or
    // negative clock gives 0, and BogoMIPS is not taken for a clock.
    const ProzessorFall faelle[] = {
        { "max_freq in kHz", "3400000\n", x86, 3400 },
        { "kHz rounded", "2899999", nullptr, 2900 },
        { "no cpufreq", nullptr, x86, 2893 },
        { "damaged cpufreq", "abc\n", x86, 2893 },
        { "zero cpufreq", "0\n", x86, 2893 },
        { "huge cpufreq", "99999999999999999\n", x86, 2893 },
        { "first processor only", nullptr, "cpu MHz : 799.6\ncpu MHz : 3000.0\n", 800 },
        { "arm without clock", nullptr, "processor\t: 0\nBogoMIPS\t: 108.00\nFeatures\t: fp asimd\n", 0 },
        { "damaged cpuinfo", nullptr, "cpu MHz\t\t: unknown\n", 0 },
        { "negative", nullptr, "cpu MHz\t\t: -5\n", 0 },
        { "nothing", nullptr, nullptr, 0 },
    };
    for (const ProzessorFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A new tree in each round, so no file of an earlier case is still there when a path is
        // meant to lead nowhere.
        TempTree tree;
        const QString freq
            = f.cpufreq ? tree.write(u"cpuinfo_max_freq"_s, f.cpufreq) : tree.file(u"fehlt1"_s);
        const QString info = f.cpuinfo ? tree.write(u"cpuinfo"_s, f.cpuinfo) : tree.file(u"fehlt2"_s);
        EXPECT_EQ(CUtil::GetProcessorMHz(freq, info), f.expected);
    }
    // The real files: whatever they say, reading them must not fail.
    (void)CUtil::GetProcessorMHz();
}

// /proc/cpuinfo reports a size of 0 and gives its text only when read. Two files of that
// kind: a /proc file this test may write (the name of its own thread, at most 15
// characters) and a pipe fed by a second thread.
TEST(UtilUmgebungProzessorTest, ClockFromAFileWhoseSizeReadsZero)
{
    struct Fall
    {
        const char* name;
        bool bPipe;
        QByteArray text;
        unsigned expected;
    };
    const Fall faelle[] = {
        { "this thread's /proc name", false, "cpu MHz:2893", 2893 },
        { "a pipe", true,
            "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu MHz\t\t: 1995.312\n\nprocessor\t: 1\n", 1995 },
        { "a pipe without a clock line", true, "processor\t: 0\nBogoMIPS\t: 108.00\n", 0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TempTree tree;
        const QString ohneFreq = tree.file(u"fehlt"_s);
        // Starts at 1, which no case expects, so a 0 has to come from the function.
        unsigned mhz = 1;
        if (f.bPipe) {
            const QString fifo = tree.file(u"cpuinfo"_s);
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            // Opening either end waits for the other: the writer runs beside the reader.
            std::thread schreiber([&] {
                QFile out(fifo);
                if (out.open(QIODevice::WriteOnly))
                    out.write(f.text);
            });
            // The pipe must be opened here for the writer to get past its own open. The end of the
            // text comes when the writer's QFile is destroyed and closes the pipe.
            mhz = CUtil::GetProcessorMHz(ohneFreq, fifo);
            // The thread uses fifo and f by reference, so it has to end before this block does;
            // destroying a thread that is still joinable would also end the program.
            schreiber.join();
        } else {
            // A thread of its own, so the test program keeps its name.
            std::thread leser([&] {
                const QString comm = u"/proc/thread-self/comm"_s;
                QFile name(comm);
                if (!name.open(QIODevice::WriteOnly) || name.write(f.text) != f.text.size()) {
                    ADD_FAILURE() << "cannot name the thread";
                    return;
                }
                // Closing flushes QFile's buffer, so the name is set before it is read back.
                name.close();
                // A failed ASSERT leaves only this lambda. mhz then keeps its 1, and the
                // comparison after the join fails too.
                ASSERT_EQ(QFileInfo(comm).size(), 0) << "the /proc file reports its size";
                // thread-self means the thread that opens the file, so the call has to run in this
                // same thread.
                mhz = CUtil::GetProcessorMHz(ohneFreq, comm);
            });
            leser.join();
        }
        EXPECT_EQ(mhz, f.expected);
    }
}

TEST(UtilUmgebungProzessorTest, UnknownClockCountsAsFastEnough)
{
    // A clock exactly at the limit is fast enough, and a clock of 0 passes whatever the limit,
    // because 0 means unknown.
    struct
    {
        unsigned mhz, min;
        bool fast;
    } const faelle[] = { { 0, 1000, true }, { 0, 0, true }, { 999, 1000, false }, { 1000, 1000, true },
        { 3000, 1000, true }, { 1, UINT_MAX, false } };
    for (const auto& f : faelle)
        EXPECT_EQ(CUtil::IsProzessorSchnellGenug(f.mhz, f.min), f.fast) << f.mhz << " / " << f.min;
}

// ---- Screens -------------------------------------------------------------------------------

MONITORDATEN screen(QRect monitor, QRect work, bool primary = false)
{
    return MONITORDATEN { u"FAKE"_s, monitor, work, primary };
}

// Rectangles are x, y, width, height. Here the work area ends 40 pixels above the bottom but
// starts at 0, so stored and real positions agree.
const MONITORDATEN kHaupt = screen({ 0, 0, 1920, 1080 }, { 0, 0, 1920, 1040 }, true);
const MONITORDATEN kRechts = screen({ 1920, 0, 1280, 1024 }, { 1920, 0, 1280, 1024 });
const MONITORDATEN kLinks = screen({ -1280, 0, 1280, 1024 }, { -1280, 0, 1280, 1024 });
// Panel at the top: the work area starts 40 pixels down.
const MONITORDATEN kPanelOben = screen({ 0, 0, 1920, 1080 }, { 0, 40, 1920, 1040 }, true);

struct PlatzFall
{
    const char* name;
    QList<MONITORDATEN> screens;
    // Shifted by the work area's offset on its monitor, as stored positions are: with a 40 pixel
    // panel at the top, y 100 here means y 140 on the screen.
    QRect stored;
    QRect expected;
};

TEST(KeepOnMonitorTest, StoredRectangleComesBackOntoAPresentScreen)
{
    // A position on a present screen is only moved by the panel offset. One that starts off every
    // screen goes to the top left of the nearest work area: x 5000 lies nearest to the right
    // screen and becomes 1920, 0. Starting above the screen is enough for that, even where the
    // rectangle still overlaps it. The size is kept, even when it exceeds the screen.
    const PlatzFall faelle[] = {
        { "on the screen", { kHaupt }, { 100, 100, 800, 600 }, { 100, 100, 800, 600 } },
        { "work area offset", { kPanelOben }, { 100, 100, 800, 600 }, { 100, 140, 800, 600 } },
        { "second screen present", { kHaupt, kRechts }, { 2020, 50, 800, 600 }, { 2020, 50, 800, 600 } },
        { "second screen gone", { kHaupt }, { 2020, 50, 800, 600 }, { 0, 0, 800, 600 } },
        { "gone, panel on the rest", { kPanelOben }, { 2020, 50, 800, 600 }, { 0, 40, 800, 600 } },
        { "left screen present", { kHaupt, kLinks }, { -1000, 100, 640, 480 }, { -1000, 100, 640, 480 } },
        { "left screen gone", { kHaupt }, { -1000, 100, 640, 480 }, { 0, 0, 640, 480 } },
        { "above the desktop", { kHaupt }, { 300, -50, 640, 480 }, { 0, 0, 640, 480 } },
        { "nearest of two", { kLinks, kRechts }, { 5000, 10, 640, 480 }, { 1920, 0, 640, 480 } },
        { "larger than the screen", { kHaupt }, { 10, 10, 4000, 3000 }, { 10, 10, 4000, 3000 } },
    };
    for (const PlatzFall& f : faelle) {
        SCOPED_TRACE(f.name);
        QRect r = f.stored;
        CUtil::KeepOnMonitor(r, f.screens);
        EXPECT_EQ(r, f.expected);
    }
}

TEST(KeepOnMonitorTest, MissingRectangleOrNoScreenChangesNothing)
{
    // The missing marker is not a position. Moving it onto a screen would turn "no position
    // stored" into a real one.
    QRect missing = CUtil::MissingWindowRect();
    EXPECT_TRUE(CUtil::IsMissingWindowRect(missing));
    CUtil::KeepOnMonitor(missing, { kHaupt });
    EXPECT_TRUE(CUtil::IsMissingWindowRect(missing));

    QRect r(5000, 5000, 100, 100);
    CUtil::KeepOnMonitor(r, {});
    EXPECT_EQ(r, QRect(5000, 5000, 100, 100));

    // Extreme stored numbers never wrap around.
    QRect extrem(QPoint(INT_MAX - 10, INT_MAX - 10), QPoint(INT_MAX, INT_MAX));
    // Adding the 40 pixels of the panel to a top of INT_MAX - 10 would overflow an int.
    CUtil::KeepOnMonitor(extrem, { kPanelOben });
    EXPECT_EQ(extrem.topLeft(), QPoint(0, 40));
}

TEST(KeepOnMonitorTest, WorkspaceConversionIsUndoneOnRestore)
{
    for (const QList<MONITORDATEN>& screens :
        { QList<MONITORDATEN> { kPanelOben }, QList<MONITORDATEN> { kHaupt, kRechts } }) {
        // ToWorkspaceRect takes the panel offset off and KeepOnMonitor puts it back: y 240 becomes
        // 200 and then 240 again. With the second set the offset is 0 and both leave the rectangle
        // as it is.
        const QRect fenster(150, 240, 700, 500);
        QRect r = CUtil::ToWorkspaceRect(fenster, screens);
        CUtil::KeepOnMonitor(r, screens);
        EXPECT_EQ(r, fenster);
    }
    EXPECT_EQ(CUtil::ToWorkspaceRect(QRect(150, 240, 700, 500), { kPanelOben }), QRect(150, 200, 700, 500));
}

TEST(KeepOnMonitorTest, WindowRectInTheIni)
{
    TempTree tree;
    PrivateProfile ini(tree.file(u"Korvinax.ini"_s));
    const QString section = u"BildFenster"_s;

    EXPECT_TRUE(CUtil::IsMissingWindowRect(CUtil::ReadWindowRect(ini, section, { kHaupt })));
    // An empty rectangle is refused before anything is written, so not even an empty INI comes
    // into being.
    EXPECT_FALSE(CUtil::WriteWindowRect(ini, section, QRect(), false, { kHaupt }));
    EXPECT_FALSE(ini.exists());

    // The window's y of 140 is stored as 100, because the top panel's 40 pixels are taken off.
    // Reading with the same screens adds them again.
    ASSERT_TRUE(CUtil::WriteWindowRect(ini, section, QRect(100, 140, 800, 600), true, { kPanelOben }));
    EXPECT_EQ(ini.GetInt(section, u"x"_s, -1), 100);
    EXPECT_EQ(ini.GetInt(section, u"y"_s, -1), 100);
    EXPECT_EQ(ini.GetInt(section, u"cx"_s, -1), 800);
    EXPECT_EQ(ini.GetInt(section, u"cy"_s, -1), 600);
    EXPECT_EQ(ini.GetInt(section, u"Maximize"_s, -1), 1);
    EXPECT_EQ(CUtil::ReadWindowRect(ini, section, { kPanelOben }), QRect(100, 140, 800, 600));

    // Incomplete or damaged positions count as none.
    struct
    {
        const char* key;
        const char* value;
    } const schaeden[] = { { "cx", "0" }, { "cy", "-20" }, { "x", "" }, { "x", "2147483000" } };
    for (const auto& d : schaeden) {
        SCOPED_TRACE(std::string(d.key) + "=" + d.value);
        PrivateProfile kaputt(tree.file(u"kaputt.ini"_s));
        // A complete valid entry is written first, so that only the one key set afterwards is
        // damaged. The width of 5000 matters for the last case: 2147483000 + 5000 lies beyond
        // INT_MAX, 2147483647, so the right edge could not be held in an int.
        ASSERT_TRUE(CUtil::WriteWindowRect(kaputt, section, QRect(10, 10, 5000, 300), false, {}));
        ASSERT_TRUE(kaputt.WriteString(section, QString::fromUtf8(d.key), QString::fromUtf8(d.value)));
        EXPECT_TRUE(CUtil::IsMissingWindowRect(CUtil::ReadWindowRect(kaputt, section, { kHaupt })));
    }

    // A read-only INI is left alone without complaint.
    const QByteArray vorher = TempTree::read(ini.filePath());
    setzeModus(ini.filePath(), 0444);
    // Returns true although nothing is written, so a caller can't tell a skipped write from a done
    // one by the result.
    EXPECT_TRUE(CUtil::WriteWindowRect(ini, section, QRect(1, 2, 3, 4), false, { kHaupt }));
    EXPECT_EQ(TempTree::read(ini.filePath()), vorher);
}

// ---- Fonts ---------------------------------------------------------------------------------

TEST(LogfontTest, ReadsTheStoredText)
{
    LogFont lf;
    ASSERT_TRUE(CUtil::ParseLogFont(u"-16,0,0,0,400,0,0,0,0,0,0,0,0,Arial"_s, lf));
    LogFont expected;
    expected.lfHeight = -16;
    expected.lfWeight = 400;
    expected.lfFaceName = u"Arial"_s;
    EXPECT_EQ(lf, expected);
    EXPECT_EQ(s(CUtil::FormatLogFont(lf)), "-16,0,0,0,400,0,0,0,0,0,0,0,0,Arial");

    // Every field in its place; bytes keep their low 8 bits.
    ASSERT_TRUE(CUtil::ParseLogFont(u"1,-2,3,4,700,1,1,1,256,300,-1,5,49,Times New Roman"_s, lf));
    EXPECT_EQ(lf.lfHeight, 1);
    EXPECT_EQ(lf.lfWidth, -2);
    EXPECT_EQ(lf.lfEscapement, 3);
    EXPECT_EQ(lf.lfOrientation, 4);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    // The fields of one byte keep the remainder: 256 becomes 0, 300 becomes 44 and -1 becomes 255.
    // FormatLogFont then writes these reduced values, so text that was out of range does not come
    // back the same.
    EXPECT_EQ(lf.lfCharSet, 0);
    EXPECT_EQ(lf.lfOutPrecision, 44);
    EXPECT_EQ(lf.lfClipPrecision, 255);
    EXPECT_EQ(lf.lfQuality, 5);
    EXPECT_EQ(lf.lfPitchAndFamily, 49);
    EXPECT_EQ(s(lf.lfFaceName), "Times New Roman");
    EXPECT_EQ(s(CUtil::FormatLogFont(lf)), "1,-2,3,4,700,1,1,1,0,44,255,5,49,Times New Roman");
}

TEST(LogfontTest, ShortOrOverlongValues)
{
    const QString junk = u"9,9,9,9,9,9,9,9,9,9,9,9,9,Junk"_s;
    // Thirteen numbers without a face, an empty text and a bare name are all too short. Each round
    // fills lf with junk first, because failure has to reset it to the defaults, not keep old or
    // half-read values.
    for (const QString& text : { u"-16,0,0,0,400,0,0,0,0,0,0,0,0"_s, QString(), u"Arial"_s }) {
        SCOPED_TRACE(s(text));
        LogFont lf;
        ASSERT_TRUE(CUtil::ParseLogFont(junk, lf));
        EXPECT_FALSE(CUtil::ParseLogFont(text, lf));
        EXPECT_EQ(lf, LogFont());
    }

    LogFont lf;
    const QString face40 = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"_s;
    ASSERT_EQ(face40.size(), 40);
    // The face name field of the Windows structure holds 32 characters including the terminating
    // zero, so 31 remain.
    ASSERT_TRUE(CUtil::ParseLogFont(u"-12,0,0,0,400,0,0,0,0,0,0,0,0,"_s + face40, lf));
    EXPECT_EQ(s(lf.lfFaceName), s(face40.left(31)));

    // A face name holding a comma is cut at it; an empty face is a face all the same.
    ASSERT_TRUE(CUtil::ParseLogFont(u"-12,0,0,0,400,0,0,0,0,0,0,0,0,Arial,Fett"_s, lf));
    EXPECT_EQ(s(lf.lfFaceName), "Arial");
    // The comma after the last number is what counts: with it there is a face field, even if
    // empty.
    ASSERT_TRUE(CUtil::ParseLogFont(u"-12,0,0,0,400,0,0,0,0,0,0,0,0,"_s, lf));
    EXPECT_TRUE(lf.lfFaceName.isEmpty());

    // Never half a character at the cut.
    const QString emoji = QString(30, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80");
    // 30 letters and one emoji, a surrogate pair in UTF-16, make 32 units. A plain cut at 31 would
    // keep the first half of the pair, so the whole emoji goes.
    ASSERT_TRUE(CUtil::ParseLogFont(u"0,0,0,0,0,0,0,0,0,0,0,0,0,"_s + emoji, lf));
    EXPECT_EQ(s(lf.lfFaceName), s(QString(30, u'x')));
}

TEST(LogfontTest, ReadWriteThroughTheIni)
{
    TempTree tree;
    PrivateProfile ini(tree.file(u"Korvinax.ini"_s));
    LogFont lf;
    lf.lfHeight = -21;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfFaceName = u"Liberation Serif"_s;
    ASSERT_TRUE(CUtil::ReadWriteLOGFONT(false, lf, ini, u"DIASHOW"_s, u"Font"_s));
    EXPECT_EQ(s(ini.GetString(u"DIASHOW"_s, u"Font"_s)), "-21,0,0,0,700,1,0,0,0,0,0,0,0,Liberation Serif");

    LogFont gelesen;
    ASSERT_TRUE(CUtil::ReadWriteLOGFONT(true, gelesen, ini, u"DIASHOW"_s, u"Font"_s));
    EXPECT_EQ(gelesen, lf);
    // A missing key gives false and resets the font, so old contents are not mistaken for read
    // ones.
    EXPECT_FALSE(CUtil::ReadWriteLOGFONT(true, gelesen, ini, u"DIASHOW"_s, u"Fehlt"_s));
    EXPECT_EQ(gelesen, LogFont());

    // The program INI; without one nothing is read.
    {
        ScopedServicesChange programmIni([&](CoreServices& s) { s.document.programProfile = &ini; });
        EXPECT_TRUE(CUtil::ReadWriteLOGFONT(true, gelesen, u"DIASHOW"_s, u"Font"_s));
        EXPECT_EQ(gelesen, lf);
    }
    EXPECT_FALSE(CUtil::ReadWriteLOGFONT(true, gelesen, u"DIASHOW"_s, u"Font"_s));

    // Read-only: skipped, as every settings write of the program.
    setzeModus(ini.filePath(), 0444);
    LogFont anders = lf;
    anders.lfHeight = -8;
    // The skipped write returns true; reading back -21 instead of -8 shows that the file was left
    // alone.
    EXPECT_TRUE(CUtil::ReadWriteLOGFONT(false, anders, ini, u"DIASHOW"_s, u"Font"_s));
    ASSERT_TRUE(CUtil::ReadWriteLOGFONT(true, gelesen, ini, u"DIASHOW"_s, u"Font"_s));
    EXPECT_EQ(gelesen.lfHeight, -21);
}

TEST(LogfontTest, RoundTripWithQFont)
{
    struct
    {
        qint32 height, weight;
        quint8 italic;
        const char* face;
    } const faelle[] = { { -16, 400, 0, "Arial" }, { -21, 700, 1, "Liberation Serif" },
        { -9, 300, 0, "DejaVu Sans Mono" }, { -48, 900, 1, "Times New Roman" } };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.face);
        LogFont lf;
        lf.lfHeight = f.height;
        lf.lfWeight = f.weight;
        lf.lfItalic = f.italic;
        lf.lfFaceName = QString::fromUtf8(f.face);
        const QFont font = CUtil::LogFontToQFont(lf);
        // A negative lfHeight is the em height in pixels, so -16 becomes a pixel size of 16.
        // Weights are taken over one to one, since both scales have 400 for normal and 700 for
        // bold.
        EXPECT_EQ(font.pixelSize(), -f.height);
        EXPECT_EQ(int(font.weight()), f.weight);
        EXPECT_EQ(font.italic(), f.italic != 0);
        EXPECT_EQ(s(font.family()), f.face);
        EXPECT_EQ(CUtil::QFontToLogFont(font), lf);
    }

    // Underline, strike-out, quality, pitch and family survive as well.
    LogFont lf;
    lf.lfHeight = -13;
    lf.lfWeight = 400;
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    lf.lfQuality = 3;
    lf.lfPitchAndFamily = 0x31; // fixed pitch, modern
    lf.lfFaceName = u"Courier New"_s;
    const QFont font = CUtil::LogFontToQFont(lf);
    EXPECT_TRUE(font.underline());
    EXPECT_TRUE(font.strikeOut());
    EXPECT_TRUE(font.fixedPitch());
    EXPECT_EQ(font.styleHint(), QFont::TypeWriter);
    EXPECT_EQ(CUtil::QFontToLogFont(font), lf);
}

TEST(LogfontTest, HeightsFromQtAndCellHeights)
{
    QFont punkt(u"Arial"_s);
    punkt.setPointSize(12);
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels, negative because it is an em
    // height.
    EXPECT_EQ(CUtil::QFontToLogFont(punkt).lfHeight, -16);

    // A positive height is the cell; the em inside it is not larger.
    LogFont zelle;
    zelle.lfHeight = 20;
    zelle.lfFaceName = u"Liberation Sans"_s;
    const QFont font = CUtil::LogFontToQFont(zelle);
    // The exact size depends on the installed font's metrics, so only a range can be checked.
    EXPECT_GT(font.pixelSize(), 0);
    EXPECT_LE(font.pixelSize(), 20);

    // All zero: Qt's default font, weight normal, nothing set.
    const QFont standard = CUtil::LogFontToQFont(LogFont());
    EXPECT_EQ(standard.weight(), QFont::Normal);
    EXPECT_FALSE(standard.italic());

    // Damaged extremes are bounded.
    LogFont extrem;
    // INT_MIN has no positive counterpart in an int, so simply negating the height would overflow.
    // The weight is held at 1000, the largest that QFont accepts.
    extrem.lfHeight = INT_MIN;
    extrem.lfWeight = INT_MAX;
    const QFont gross = CUtil::LogFontToQFont(extrem);
    EXPECT_GT(gross.pixelSize(), 0);
    EXPECT_EQ(int(gross.weight()), 1000);
}

// ---- Clipboard, tool tips, system information -------------------------------------------

TEST(UtilUmgebungTest, CopyTextToClipboard)
{
    RecordingFeedback fake;
    // Catches messages that would otherwise be shown, so an empty list proves that copying
    // succeeded without one. The change is undone before fake is destroyed, because it is declared
    // after it.
    ScopedServicesChange installiert([&](CoreServices& s) { s.ui.feedback = &fake; });
    const QString text = u"Größe: 1024 * 768\nÜberblick"_s;
    ASSERT_TRUE(CUtil::CopyTextToClipboard(text));
    EXPECT_EQ(s(QGuiApplication::clipboard()->text()), s(text));
    EXPECT_TRUE(fake.shown.isEmpty());
}

TEST(UtilUmgebungTest, ToolTipTextFromTheTable)
{
    const TOOLTIP_EINTRAG tabelle[] = { { 1001, 131 }, { 1002, 172 }, { 0, 0 }, { 1003, 131 } };
    EXPECT_EQ(s(CUtil::GetToolTipText(tabelle, 1002)), s(StringTable::load(172)));
    EXPECT_EQ(s(CUtil::GetToolTipText(tabelle, 1001)), s(StringTable::load(131)));
    EXPECT_TRUE(CUtil::GetToolTipText(tabelle, 1003).isEmpty()); // behind the end row
    EXPECT_TRUE(CUtil::GetToolTipText(tabelle, 999).isEmpty());
    EXPECT_TRUE(CUtil::GetToolTipText({}, 1001).isEmpty());
}

TEST(UtilUmgebungTest, SystemInformationProgramFromPath)
{
    TempTree tree;
    // Writes a small script and sets its mode, since only the execute bit makes it count as a
    // program in the search.
    const auto programm = [&](const QString& relative, mode_t mode) {
        const QString p = tree.write(relative, "#!/bin/sh\n");
        setzeModus(p, mode);
        return p;
    };
    programm(u"a/hardinfo2"_s, 0644); // not executable: skipped
    const QString kinfo = programm(u"a/kinfocenter"_s, 0755);
    const QString hardinfo = programm(u"b/hardinfo"_s, 0755);

    QString path = u"alt"_s;
    // The preferred program wins over the folder order.
    EXPECT_TRUE(CUtil::GetMsInfoPath(path, { tree.file(u"a"_s), tree.file(u"b"_s) }));
    EXPECT_EQ(s(path), s(hardinfo));
    EXPECT_TRUE(CUtil::GetMsInfoPath(path, { tree.file(u"a"_s) }));
    EXPECT_EQ(s(path), s(kinfo));
    // A failed search clears the path, so the hit of the search before does not linger.
    EXPECT_FALSE(CUtil::GetMsInfoPath(path, { tree.mkdir(u"leer"_s) }));
    EXPECT_TRUE(path.isEmpty());
}

} // namespace
