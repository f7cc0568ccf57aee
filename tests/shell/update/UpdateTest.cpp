/*
 * Checks the program's self-update against real files in a temporary tree: when a file in the
 * update folder counts as newer, which bytes the updater's job file holds, and what a run leaves
 * on disk after success, refusal or failure. Anlage builds an installation and hands CUpdate its
 * paths and callbacks; run() then either records the start of the updater or, with bEchterStart,
 * leaves the start to CUpdate. In that second case the detached helpers append lines to a protocol
 * file, which warteAuf polls. Each run() uses a new CUpdate, so what one run passes to the next
 * lies in the files.
 */
#include "shell/update/Update.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "tests/support/DateiGroessenGrenze.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Stores the low `width` bytes of `value` with the lowest byte first. The array grows with zero
// bytes when the field reaches past its end, so passing its own size as `at` appends.
void put(QByteArray& b, qsizetype at, quint64 value, int width)
{
    if (b.size() < at + width)
        b.resize(at + width, '\0');
    for (int i = 0; i < width; ++i)
        b[at + i] = char((value >> (8 * i)) & 0xFF);
}

// A 64-bit little-endian ELF file holding only our version note (the same layout the build
// writes); `kaputt` moves the note section past the end of the file.
QByteArray elfMitVersion(quint32 a, quint32 b, quint32 c, quint32 d, bool kaputt = false)
{
    QByteArray note;
    // ELF note header: length of the name, length of the content, type. The name length 9 counts
    // the closing zero byte, and 16 is four 32-bit version numbers.
    put(note, 0, 9, 4);
    put(note, 4, 16, 4);
    put(note, 8, 1, 4);
    // The explicit 9 takes the literal's terminating zero along with its eight letters.
    note += QByteArray("Korvinax", 9);
    // The content must start on a multiple of four: 12 header bytes and 9 name bytes make 21,
    // padded to 24. With the 16 content bytes the note is 40 bytes long.
    while (note.size() % 4)
        note += '\0';
    for (quint32 n : { a, b, c, d })
        put(note, note.size(), n, 4);
    QByteArray elf(64, '\0');
    elf[0] = '\x7F';
    elf[1] = 'E';
    elf[2] = 'L';
    elf[3] = 'F';
    // After the magic bytes: 64-bit class, little-endian data, ELF version 1.
    elf[4] = 2;
    elf[5] = 1;
    elf[6] = 1;
    const qsizetype noteAt = elf.size();
    elf += note;
    const qsizetype table = elf.size();
    // Two section headers of 64 bytes each. The first stays all zero, as ELF reserves entry 0; the
    // second, from byte 64 on, describes the note (type 7).
    QByteArray entries(128, '\0');
    put(entries, 64 + 4, 7, 4);
    // The whole file has 64 + 40 + 128 = 232 bytes. The note lies at 64; the damaged variant
    // claims 64 + 4096 = 4160, while the headers themselves stay well-formed.
    put(entries, 64 + 0x18, quint64(noteAt) + (kaputt ? 4096 : 0), 8);
    put(entries, 64 + 0x20, quint64(note.size()), 8);
    put(entries, 64 + 0x30, 4, 8);
    // Only now is the table's position known (64 + 40 = 104), so the file header is completed
    // last: table offset, size of an entry, number of entries.
    put(elf, 0x28, quint64(table), 8);
    put(elf, 0x3A, 64, 2);
    put(elf, 0x3C, 2, 2);
    return elf + entries;
}

// Sets access and modification time to whole seconds, so two files given the same value compare as
// equal. Call it after the last write, which would change the time again. A failed ASSERT leaves
// only this helper; the calling test goes on.
void setzeZeit(const QString& path, qint64 secsSinceEpoch)
{
    const struct timespec times[2] = { { secsSinceEpoch, 0 }, { secsSinceEpoch, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Lists hidden and special entries too, so a leftover temporary file or broken link shows up. A
// folder that does not exist gives an empty list as well, so an empty result does not prove that
// the folder is there.
QStringList eintraege(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
}

// Waits until the file holds `text` (the helpers run detached).
bool warteAuf(const QString& file, const QByteArray& text, int ms = 10000)
{
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < ms) {
        if (TempTree::read(file).contains(text))
            return true;
        QThread::msleep(20);
    }
    return false;
}

// The id of a process that has ended: the updater does not wait for it.
qint64 beendeterProzess()
{
    QProcess p;
    p.start(QStringLiteral("/bin/true"), {});
    // Must be read before waiting: QProcess reports 0 once the process has finished.
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

// Taken once for the whole test program; file ages are offsets from it, so their order does not
// depend on how long the tests run.
const qint64 kJetzt = QDateTime::currentSecsSinceEpoch();

// An installation, an update folder and the private helper folder in one temporary folder; the
// installed program and the newer one are scripts that leave a line in the protocol.
struct Anlage
{
    // Must stay the first member: the paths below are built from it in declaration order, and it
    // is destroyed after them.
    TempTree tree;
    QString inst = tree.mkdir(QStringLiteral("inst"));
    QString upd = tree.mkdir(QStringLiteral("upd"));
    // Only a path; the folder is not created here, so a test can put something else in its place
    // first.
    QString helfer = tree.file(QStringLiteral("cache/korvinax"));
    QString protokoll = tree.file(QStringLiteral("protokoll.txt"));
    QString programm = inst + QStringLiteral("/korvinax");
    QString hilfe = inst + QStringLiteral("/korvinax.chm");
    QStringList gestartet;
    bool bStartErfolg = true;
    // Read when anschluss() is called, so it has to be set before run().
    bool bEchterStart = false;
    QStringList meldungen;
    QByteArray ressource
        = TempTree::read(testpaths::besideTestProgram(QStringLiteral(KORVINAX_FAKE_WENDRASIL)));
    qint64 pid = beendeterProzess();

    Anlage()
    {
        // The scripts find the protocol through this variable, which started processes inherit.
        qputenv("KORVINAX_TEST_PROTOKOLL", QFile::encodeName(protokoll));
        schreibeProgramm(programm, "alt", kJetzt - 1000);
        tree.write(QStringLiteral("inst/korvinax.chm"), "Hilfe alt");
        setzeZeit(hilfe, kJetzt - 1000);
    }
    ~Anlage() { qunsetenv("KORVINAX_TEST_PROTOKOLL"); }

    void schreibeProgramm(const QString& path, const QByteArray& wort, qint64 zeit)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The shell fills in $0 when the script runs, so the line tells both which content ran
        // (`wort`) and from which path. A new program copied over the installed one logs "neu"
        // with the installed path.
        f.write("#!/bin/sh\necho \"" + wort + " $0\" >> \"$KORVINAX_TEST_PROTOKOLL\"\n");
        f.close();
        ASSERT_TRUE(QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        setzeZeit(path, zeit);
    }

    CUpdate::Anschluss anschluss()
    {
        CUpdate::Anschluss a;
        a.strProgramm = programm;
        a.strHilfe = hilfe;
        a.nProzessId = pid;
        a.strHelferOrdner = helfer;
        // The callbacks capture this Anlage and read its members when called, so the result must
        // not outlive it, and a changed `ressource` takes effect in the next run.
        a.ressource = [this](int nNummer, const QString& strTyp) {
            EXPECT_EQ(nNummer, 254);
            EXPECT_EQ(strTyp, QStringLiteral("PROGRAMM"));
            return ressource;
        };
        a.meldung = [this](const QString& text) { meldungen << text; };
        // Without this callback CUpdate starts the updater itself. The recording one notes the
        // call even when it then reports failure.
        if (!bEchterStart)
            a.starte = [this](const QString& prog, const QStringList& args) {
                gestartet << prog + u' ' + args.join(u' ');
                return bStartErfolg;
            };
        return a;
    }

    // Stands for one start of the program. The tests expect true when the updater was started, and
    // false when nothing was to be done, the help was copied directly, or the update failed.
    bool run()
    {
        CUpdate update(anschluss());
        return update.Run(254, QStringLiteral("PROGRAMM"), upd);
    }

    QByteArray job() const { return TempTree::read(helfer + QStringLiteral("/Wendrasil.ini")); }
};

} // namespace

// Versions decide when both files have a readable one; otherwise the later modification time wins,
// and equality is never newer. Many cases set version and time against each other, so a comparison
// by the wrong one gives the wrong answer.
TEST(CUpdate, IstNeuerComparesVersionsElseTimes)
{
    TempTree tree;
    auto datei = [&](const char* name, const QByteArray& bytes, qint64 zeit) {
        const QString path = tree.write(QString::fromLatin1(name), bytes);
        setzeZeit(path, zeit);
        return path;
    };
    const qint64 alt = kJetzt - 1000;
    const qint64 neu = kJetzt - 10;
    const QString v1234 = datei("v1234", elfMitVersion(1, 2, 3, 4), alt);
    const QString v1234neu = datei("v1234neu", elfMitVersion(1, 2, 3, 4), neu);
    const QString v1235 = datei("v1235", elfMitVersion(1, 2, 3, 5), alt);
    const QString v1233neu = datei("v1233neu", elfMitVersion(1, 2, 3, 3), neu);
    const QString v1300 = datei("v1300", elfMitVersion(1, 3, 0, 0), alt);
    const QString v1199neu = datei("v1199neu", elfMitVersion(1, 1, 9, 9), neu);
    // 0xFFFF sets the top bit of the first number. Compared as signed, the high half would be
    // negative and lose to 1.3.0.0.
    const QString vGross = datei("vGross", elfMitVersion(0xFFFF, 0, 0, 0), alt);
    const QString ohneAlt = datei("ohneAlt", "kein Programm", alt);
    const QString ohneNeu = datei("ohneNeu", "kein Programm", neu);
    const QString kaputtNeu = datei("kaputtNeu", elfMitVersion(9, 9, 9, 9, true), neu);
    const QString kaputtAlt = datei("kaputtAlt", elfMitVersion(9, 9, 9, 9, true), alt);
    const QString fehlt = tree.file(QStringLiteral("fehlt"));
    // A folder has no version, so its time decides, just as for a plain file without one.
    const QString ordnerNeu = tree.mkdir(QStringLiteral("ordner"));
    setzeZeit(ordnerNeu, neu);

    const struct
    {
        const char* what;
        QString quelle;
        QString ziel;
        bool neuer;
    } cases[] = {
        { "no source", fehlt, v1234, false },
        { "no source, no target", fehlt, fehlt, false },
        { "no target", v1234, fehlt, true },
        { "a folder as source, no target", ordnerNeu, fehlt, true },
        { "equal versions, source later in time", v1234neu, v1234, false },
        { "low half higher", v1235, v1234neu, true },
        { "low half lower, source later in time", v1233neu, v1234, false },
        { "high half higher, low half lower", v1300, v1234neu, true },
        { "high half lower, low half higher, later in time", v1199neu, v1234, false },
        { "high half compared unsigned", vGross, v1300, true },
        { "source without version, later", ohneNeu, v1234, true },
        { "source without version, earlier", ohneAlt, v1234neu, false },
        { "target without version, source earlier", v1235, ohneNeu, false },
        { "neither has a version, source later", ohneNeu, ohneAlt, true },
        { "same time", ohneAlt, v1234, false },
        { "damaged note counts as none: later wins", kaputtNeu, v1234, true },
        { "damaged note counts as none: earlier loses", kaputtAlt, v1234neu, false },
        { "a folder as source, later", ordnerNeu, ohneAlt, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUpdate::IstNeuer(c.quelle, c.ziel), c.neuer) << c.what;
}

// The ü fits the single-byte encoding and becomes FC. U+0416 does not, so that value is written as
// UTF-8 with a byte order mark directly after the equals sign. An empty value still gives a line.
TEST(CUpdate, JobLinesEndInCrCrLfAndStoreTextAsTheProgramStoresIt)
{
    const struct
    {
        QString key;
        QString wert;
        QByteArray bytes;
    } cases[] = {
        { "Anzahl", "1", "Anzahl=1\r\r\n" },
        { "CmdLine", "", "CmdLine=\r\r\n" },
        { "UpdateVon0", "/mnt/Büro/korvinax", "UpdateVon0=/mnt/B\xFCro/korvinax\r\r\n" },
        { "Prog", QStringLiteral("/opt/\u0416/k"), "Prog=\xEF\xBB\xBF/opt/\xD0\x96/k\r\r\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUpdate::Zeile(c.key, c.wert), c.bytes) << c.key.toStdString();
}

TEST(CUpdateRun, SameVersionAndOlderHelpWriteNothing)
{
    Anlage a;
    const QByteArray programm = elfMitVersion(2, 0, 0, 7);
    a.tree.write(QStringLiteral("inst/korvinax"), programm);
    a.tree.write(QStringLiteral("upd/korvinax"), programm);
    setzeZeit(a.upd + QStringLiteral("/korvinax"), kJetzt); // later, but the versions decide
    a.tree.write(QStringLiteral("upd/korvinax.chm"), "Hilfe älter");
    // The help has no version, so its age counts: 5000 seconds against 1000 for the installed one,
    // hence older.
    setzeZeit(a.upd + QStringLiteral("/korvinax.chm"), kJetzt - 5000);

    EXPECT_FALSE(a.run());
    EXPECT_TRUE(a.gestartet.isEmpty());
    EXPECT_TRUE(eintraege(a.helfer).isEmpty());
    EXPECT_EQ(TempTree::read(a.hilfe), "Hilfe alt");
}

TEST(CUpdateRun, NewerProgramWithoutVersionIsReplacedAndRestartedByTheUpdater)
{
    Anlage a;
    a.bEchterStart = true;
    const QString neu = a.upd + QStringLiteral("/korvinax");
    a.schreibeProgramm(neu, "neu", kJetzt - 100);

    ASSERT_TRUE(a.run());
    // File pairs are numbered from 0 and come before their count. The process ID belongs to a
    // process that has already ended, so the updater need not wait.
    const QByteArray job
        = ("UpdateVon0=" + neu + "\r\r\nUpdateNach0=" + a.programm + "\r\r\nAnzahl=1\r\r\nCmdLine=\r\r\nProg="
            + a.programm + "\r\r\nProcessID=" + QString::number(a.pid) + "\r\r\n")
              .toUtf8();
    EXPECT_EQ(a.job(), job);
    EXPECT_EQ(eintraege(a.helfer), (QStringList { "Wendrasil", "Wendrasil.ini" }));
    // 0x7000 is the owner's read, write and execute bits in Qt's permission flags.
    EXPECT_EQ(QFileInfo(a.helfer + QStringLiteral("/Wendrasil")).permissions() & 0x7000, 0x7000);

    // The updater copies and starts the program again; the new one runs.
    ASSERT_TRUE(warteAuf(a.protokoll, "neu " + QFile::encodeName(a.programm)))
        << TempTree::read(a.protokoll).constData();
    const QByteArray protokoll = TempTree::read(a.protokoll);
    EXPECT_TRUE(protokoll.startsWith("gestartet " + QFile::encodeName(a.helfer) + "/Wendrasil.ini\n"))
        << protokoll.constData();
    EXPECT_TRUE(
        protokoll.contains("kopiert " + QFile::encodeName(neu) + " -> " + QFile::encodeName(a.programm)));
    EXPECT_EQ(TempTree::read(a.programm), TempTree::read(neu));
    EXPECT_EQ(TempTree::read(a.hilfe), "Hilfe alt");

    // The next start finds both files, deletes them and does not check, although the update
    // folder still looks newer than the (restored) installed file.
    a.bEchterStart = false;
    // Installed file 1000 seconds old, update 100 seconds old: a check would find an update, so
    // the false below can only come from the leftover pair of files.
    setzeZeit(a.programm, kJetzt - 1000);
    EXPECT_FALSE(a.run());
    EXPECT_TRUE(eintraege(a.helfer).isEmpty());
    EXPECT_TRUE(a.gestartet.isEmpty());

    // The start after that checks again.
    EXPECT_TRUE(a.run());
    EXPECT_EQ(a.gestartet,
        QStringList {
            a.helfer + QStringLiteral("/Wendrasil ") + a.helfer + QStringLiteral("/Wendrasil.ini") });
}

TEST(CUpdateRun, NewerHelpIsCopiedAtOnceWithoutUpdater)
{
    Anlage a;
    a.tree.write(QStringLiteral("upd/korvinax.chm"), "Hilfe neu");
    setzeZeit(a.upd + QStringLiteral("/korvinax.chm"), kJetzt - 100);
    // Same age as the installed program, so not newer; only the help is left to update.
    a.schreibeProgramm(a.upd + QStringLiteral("/korvinax"), "gleich alt", kJetzt - 1000);

    EXPECT_FALSE(a.run());
    EXPECT_EQ(TempTree::read(a.hilfe), "Hilfe neu");
    EXPECT_TRUE(a.gestartet.isEmpty());
    EXPECT_TRUE(eintraege(a.helfer).isEmpty());
    // Written beside the old file and renamed: nothing else is left in the folder.
    EXPECT_EQ(eintraege(a.inst), (QStringList { "korvinax", "korvinax.chm" }));
}

TEST(CUpdateRun, HelpThatCannotBeCopiedIsLeftToTheUpdater)
{
    Anlage a;
    a.bEchterStart = true;
    // No program in the update folder; its help is something that cannot be copied.
    const QString quelle = a.tree.mkdir(QStringLiteral("upd/korvinax.chm"));
    // A folder exists and can be newer, so it passes the check, yet copying it as a file fails.
    // That takes the run to the fallback.
    setzeZeit(quelle, kJetzt - 100);

    ASSERT_TRUE(a.run());
    const QByteArray job
        = ("UpdateVon0=" + quelle + "\r\r\nUpdateNach0=" + a.hilfe + "\r\r\nAnzahl=1\r\r\nCmdLine=\r\r\nProg="
            + a.programm + "\r\r\nProcessID=" + QString::number(a.pid) + "\r\r\n")
              .toUtf8();
    EXPECT_EQ(a.job(), job);
    EXPECT_EQ(TempTree::read(a.hilfe), "Hilfe alt");
    // The fake updater starts the program even after a failed copy, and the installed one is still
    // the old script.
    ASSERT_TRUE(warteAuf(a.protokoll, "alt " + QFile::encodeName(a.programm)))
        << TempTree::read(a.protokoll).constData();
    EXPECT_TRUE(TempTree::read(a.protokoll).contains("nicht kopiert " + QFile::encodeName(quelle)));
}

TEST(CUpdateRun, TargetsTheUserCannotReplaceGetNoJob)
{
    const struct
    {
        const char* what;
        bool ordner; // the program's folder instead of the file loses its write bits
    } cases[] = { { "program file read-only", false }, { "program folder read-only", true } };
    for (const auto& c : cases) {
        Anlage a;
        a.schreibeProgramm(a.upd + QStringLiteral("/korvinax"), "neu", kJetzt - 100);
        const QString gesperrt = c.ordner ? a.inst : a.programm;
        // Takes away the write bits. The end of the loop body gives them back, so that the
        // temporary tree can be deleted.
        ASSERT_EQ(::chmod(QFile::encodeName(gesperrt).constData(), 0555), 0);
        EXPECT_FALSE(a.run()) << c.what;
        EXPECT_TRUE(a.gestartet.isEmpty()) << c.what;
        EXPECT_TRUE(eintraege(a.helfer).isEmpty()) << c.what;
        ::chmod(QFile::encodeName(gesperrt).constData(), 0755);
    }
}

TEST(CUpdateRun, AFailureOnTheWayLeavesNoHelperFiles)
{
    const struct
    {
        const char* what;
        bool ressource;
        bool start;
        bool gestartet;
        QStringList meldungen; // a missing updater is told, a failed start is not
    } cases[] = {
        { "the updater's resource is missing", false, true, false,
            { StringTable::load(Res::IDS_HOLVENAR_NICHT_MOEGLICH) } },
        { "the updater cannot be started", true, false, true, {} },
    };
    for (const auto& c : cases) {
        Anlage a;
        a.schreibeProgramm(a.upd + QStringLiteral("/korvinax"), "neu", kJetzt - 100);
        if (!c.ressource)
            a.ressource.clear();
        a.bStartErfolg = c.start;
        EXPECT_FALSE(a.run()) << c.what;
        // In the second case the start was attempted and recorded, though it reported failure.
        EXPECT_EQ(!a.gestartet.isEmpty(), c.gestartet) << c.what;
        EXPECT_EQ(a.meldungen, c.meldungen) << c.what;
        EXPECT_TRUE(eintraege(a.helfer).isEmpty()) << c.what;
        // And the next start checks (no pair was left to make it skip).
        a.ressource = TempTree::read(testpaths::besideTestProgram(QStringLiteral(KORVINAX_FAKE_WENDRASIL)));
        a.bStartErfolg = true;
        EXPECT_TRUE(a.run()) << c.what;
    }
}

TEST(CUpdateRun, NoUpdateWithoutFolderOrWithARefusedHelperFolder)
{
    Anlage a;
    a.schreibeProgramm(a.upd + QStringLiteral("/korvinax"), "neu", kJetzt - 100);
    {
        CUpdate update(a.anschluss());
        EXPECT_FALSE(update.Run(254, QStringLiteral("PROGRAMM"), QString()));
    }

    // A link planted in the place of the helper folder, and a folder others may enter.
    const QString woanders = a.tree.mkdir(QStringLiteral("woanders"));
    // Mode 0700 makes the target itself acceptable, which leaves the link as the reason for the
    // refusal.
    ASSERT_EQ(::chmod(QFile::encodeName(woanders).constData(), 0700), 0);
    a.tree.mkdir(QStringLiteral("cache"));
    ASSERT_TRUE(QFile::link(woanders, a.helfer));
    EXPECT_FALSE(a.run());
    EXPECT_TRUE(eintraege(woanders).isEmpty());

    // Removes the link, not the folder it points to.
    ASSERT_TRUE(QFile::remove(a.helfer));
    a.tree.mkdir(QStringLiteral("cache/korvinax"));
    // Set explicitly, so the mode does not depend on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(a.helfer).constData(), 0755), 0);
    EXPECT_FALSE(a.run());
    EXPECT_TRUE(eintraege(a.helfer).isEmpty());
    // Covers all three runs of this test, since they share one Anlage.
    EXPECT_TRUE(a.gestartet.isEmpty());
}

TEST(CUpdateRun, AnUpdaterThatCannotBeWrittenWholeIsRemoved)
{
    Anlage a;
    a.schreibeProgramm(a.upd + QStringLiteral("/korvinax"), "neu", kJetzt - 100);
    // 64 KiB against a limit of 1 KiB, so the write breaks off after the first part. The content
    // need not be a program, as it must not get as far as being started.
    a.ressource = QByteArray(64 * 1024, 'x');
    // Files may not grow past 1 KiB while the updater is written: the write fails part-way.
    bool bGestartet = true;
    {
        // Confined to this block, so the checks below run without the limit.
        DateiGroessenGrenze grenze(1024);
        ASSERT_TRUE(grenze.IsOk());
        bGestartet = a.run();
    }

    EXPECT_FALSE(bGestartet);
    EXPECT_TRUE(a.gestartet.isEmpty());
    EXPECT_TRUE(eintraege(a.helfer).isEmpty());
}
