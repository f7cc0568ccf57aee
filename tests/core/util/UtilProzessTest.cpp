/*
 * Starts real programs such as touch and judges a start by the file it leaves in a TempTree,
 * because Start returns without waiting for the program. The tests fill a STARTPROGDATEN and pass
 * it to CStartProg::Start, which returns a code, stores the same code in result and puts the
 * process id in processId. Program mode reports errno values, while document mode, chosen by mode
 * 1, reports SE_ERR values. The last test reads the list of loaded modules through CMyPsapi.
 */
#include "core/Util.h"
#include "tests/support/TempTree.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// The started program runs detached; wait (bounded) until it has left its trace.
bool waitForFile(const QString& path)
{
    // Ten seconds is only the upper limit; the loop normally ends as soon as the file appears, and
    // a file that never comes gives false instead of a hang.
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

QStringList entries(const TempTree& tree)
{
    return QDir(tree.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(StartProg, ArgumentWithBlanksQuotesAndShellCharactersArrivesAsOneArgument)
{
    TempTree tree;
    // A shell would split this name at the blanks, expand $HOME in it and end the command at the
    // semicolon.
    const QString name = QStringLiteral("Datei mit \"Anführung\" und 'Apostroph' $HOME * ; | >x");
    CStartProg::STARTPROGDATEN daten;
    daten.program = QStringLiteral("touch");
    daten.arguments = { tree.file(name) };
    ASSERT_EQ(CStartProg::Start(daten), 0);
    EXPECT_EQ(daten.result, 0);
    EXPECT_GT(daten.processId, 0);
    ASSERT_TRUE(waitForFile(tree.file(name)));
    EXPECT_EQ(entries(tree), QStringList { name });
}

TEST(StartProg, CommandLineIsSplitIntoWordsWithoutAShell)
{
    TempTree tree;
    const QString dir = tree.path();
    CStartProg::STARTPROGDATEN daten;
    // Quotes group words, three quotes give one quote; "$HOME", ";" and "*" stay plain text.
    daten.command
        = QStringLiteral("touch \"%1/zwei Worte\" \"%1/x \"\"\"y\"\"\" z\" %1/$HOME %1/a;b %1/*").arg(dir);
    ASSERT_EQ(CStartProg::Start(daten), 0);
    // touch handles its arguments in order, so once the last one exists the other files do too.
    ASSERT_TRUE(waitForFile(tree.file(QStringLiteral("*"))));
    EXPECT_EQ(entries(tree),
        (QStringList { QStringLiteral("$HOME"), QStringLiteral("*"), QStringLiteral("a;b"),
            QStringLiteral("x \"y\" z"), QStringLiteral("zwei Worte") }));
}

TEST(StartProg, WorkingFolderAndEnvironmentReachTheProgram)
{
    TempTree tree;
    CStartProg::STARTPROGDATEN daten;
    daten.program = QStringLiteral("touch");
    // A relative name lands in the tree only if the program runs in the given folder.
    daten.arguments = { QStringLiteral("relativ") };
    daten.folder = tree.path();
    daten.environment = { QStringLiteral("PATH=/usr/bin:/bin"), QStringLiteral("LC_ALL=C") };
    ASSERT_EQ(CStartProg::Start(daten), 0);
    EXPECT_TRUE(waitForFile(tree.file(QStringLiteral("relativ"))));
}

TEST(StartProg, ProgramStartFailuresGiveErrnoValues)
{
    TempTree tree;
    const QString notExecutable = tree.write(QStringLiteral("skript"), "#!/bin/sh\n");
    // Without an execute bit the start is refused even for root.
    QFile::setPermissions(notExecutable, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Program and command both empty, or a command of blanks only, count as no such file, and so
    // does a folder given as the program. A missing working folder gives ENOTDIR even though touch
    // itself would be found.
    struct Case
    {
        QString program;
        QString command;
        QString folder;
        int result;
    } cases[] = {
        { {}, {}, {}, ENOENT },
        { {}, QStringLiteral("   "), {}, ENOENT },
        { QStringLiteral("korvinax-gibt-es-nicht"), {}, {}, ENOENT },
        { tree.file(QStringLiteral("fehlt")), {}, {}, ENOENT },
        { tree.path(), {}, {}, ENOENT },
        { notExecutable, {}, {}, EACCES },
        { QStringLiteral("touch"), {}, tree.file(QStringLiteral("kein Ordner")), ENOTDIR },
    };
    for (const Case& c : cases) {
        CStartProg::STARTPROGDATEN daten;
        daten.program = c.program;
        daten.command = c.command;
        daten.folder = c.folder;
        EXPECT_EQ(CStartProg::Start(daten), c.result) << c.program.toStdString() << c.command.toStdString();
        EXPECT_EQ(daten.result, c.result);
        EXPECT_EQ(daten.processId, 0);
    }
    EXPECT_EQ(entries(tree), QStringList { QStringLiteral("skript") });
}

TEST(StartProg, DocumentModeFailuresGiveShellErrorValues)
{
    TempTree tree;
    const QString document = tree.write(QStringLiteral("Film.avi"), "RIFF");
    // Film.avi exists in the tree, but the second case names no folder, so it is not found. In the
    // last case the missing folder is reported rather than the missing file.
    struct Case
    {
        QString command;
        QString verb;
        QString folder;
        int result;
    } cases[] = {
        { tree.file(QStringLiteral("fehlt.avi")), {}, {}, CStartProg::SE_ERR_FNF },
        { QStringLiteral("Film.avi"), {}, {}, CStartProg::SE_ERR_FNF }, // relative to the current folder
        { {}, {}, {}, CStartProg::SE_ERR_FNF },
        { document, QStringLiteral("print"), {}, CStartProg::SE_ERR_NOASSOC },
        { QStringLiteral("Film.avi"), {}, tree.file(QStringLiteral("weg")), CStartProg::SE_ERR_PNF },
    };
    for (const Case& c : cases) {
        CStartProg::STARTPROGDATEN daten;
        daten.mode = 1;
        daten.command = c.command;
        daten.verb = c.verb;
        daten.folder = c.folder;
        EXPECT_EQ(CStartProg::Start(daten), c.result) << c.command.toStdString();
        EXPECT_EQ(daten.result, c.result);
    }
}

TEST(StartProg, StartShellIgnoresProgramMode)
{
    CStartProg::STARTPROGDATEN daten;
    // Start would launch this command and report a process id. The id 0 shows that StartShell
    // started nothing, yet it returns 0, the code for success.
    daten.command = QStringLiteral("touch /nirgends/datei");
    EXPECT_EQ(CStartProg::StartShell(daten), 0);
    EXPECT_EQ(daten.processId, 0);
}

TEST(MyPsapi, ModuleListNamesTheProgramFirstAndItsLibraries)
{
    CMyPsapi psapi;
    psapi.m_Modules = QStringList { QStringLiteral("schon da") };
    ASSERT_TRUE(psapi.ReadModules());
    const QStringList modules = psapi.m_Modules;
    ASSERT_GE(modules.size(), 3);
    EXPECT_EQ(modules[0], QStringLiteral("schon da")); // appended, not replaced
    EXPECT_EQ(QFileInfo(modules[1]).canonicalFilePath(),
        QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    const QStringList loaded = modules.mid(1);
    // A set drops repeats, so equal sizes mean that each module is listed once.
    EXPECT_EQ(QSet<QString>(loaded.begin(), loaded.end()).size(), loaded.size());
    bool qtCore = false;
    for (const QString& m : loaded) {
        EXPECT_TRUE(QDir::isAbsolutePath(m)) << m.toStdString();
        EXPECT_TRUE(QFileInfo::exists(m)) << m.toStdString();
        qtCore = qtCore || QFileInfo(m).fileName().startsWith(QStringLiteral("libQt6Core.so"));
    }
    EXPECT_TRUE(qtCore);
    // Free clears the whole list, including the entry that was there before.
    psapi.Free();
    EXPECT_TRUE(psapi.m_Modules.isEmpty());
}
