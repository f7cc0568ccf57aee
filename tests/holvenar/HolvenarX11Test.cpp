// The update from the update server end to end, with the real binaries on a private X server
// (the Xvfb test main): the built program, copied into a temporary install folder, runs with a
// private configuration and runtime folder and the update server on loopback. xdotool works it as
// a user would: "Hilfe / Suche nach Holvenar ..." from the keyboard, then the focused
// "Zum Download ..." of the version-check program. The served program is a copy of the built one
// with a higher version note.
//
// Without Xvfb or xdotool the tests skip; under CI=true they fail, because CI installs both.

#include "core/util/UtilPfad.h"
#include "tests/holvenar/HolvenarTestHilfen.h"
#include "tests/support/GebautesProgramm.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestMainXvfb.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using holvenartest::RohServer;
using holvenartest::warte;

namespace {

/// The processes running `strProgramm` (or, with `bPraefix`, a program below that path).
QList<qint64> prozesseVon(const QString& strProgramm, bool bPraefix = false)
{
    QList<qint64> pids;
    for (const QString& strPid : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool bZahl = false;
        const qint64 pid = strPid.toLongLong(&bZahl);
        if (!bZahl || pid == QCoreApplication::applicationPid())
            continue;
        const QString strExe = QFile::symLinkTarget(u"/proc/"_s + strPid + u"/exe"_s);
        if (bPraefix ? strExe.startsWith(strProgramm) : strExe == strProgramm)
            pids.append(pid);
    }
    return pids;
}

bool laeuft(qint64 pid)
{
    const QByteArray stat = TempTree::read(u"/proc/%1/stat"_s.arg(pid));
    const qsizetype n = stat.lastIndexOf(')');
    return n > 0 && n + 2 < stat.size() && stat[n + 2] != 'Z' && stat[n + 2] != 'X';
}

void beende(qint64 pid)
{
    if (pid <= 0 || !laeuft(pid))
        return;
    ::kill(pid_t(pid), SIGTERM);
    if (!warte([pid] { return !laeuft(pid); }, 15000))
        ::kill(pid_t(pid), SIGKILL);
}

/// One run: the installed copy, its private folders, the update server with the newer program.
class HolvenarX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strXdotool = QStandardPaths::findExecutable(u"xdotool"_s);
        if (!XvfbTest::HatXServer() || m_strXdotool.isEmpty()) {
            if (qEnvironmentVariable("CI") == u"true")
                FAIL() << "no Xvfb or xdotool: CI installs both (build.sh)";
            GTEST_SKIP() << "needs Xvfb and xdotool";
        }
        const QString strGebaut = gebautesProgramm();
        ASSERT_FALSE(strGebaut.isEmpty()) << "the program is not built beside the tests";
        m_alt = TempTree::read(strGebaut);
        quint32 ms = 0;
        quint32 ls = 0;
        ASSERT_TRUE(CUtilPfad::GetFileVersionNumbers(ms, ls, strGebaut));
        m_version = { (ms >> 16) + 1, ms & 0xFFFF, ls >> 16, ls & 0xFFFF };
        m_neu = holvenartest::mitVersion(m_alt, m_version);
        ASSERT_FALSE(m_neu.isEmpty());
        // The raised note is the one the program's own section walk finds.
        const QString strProbe = m_tmp.write(u"probe/korvinax"_s, m_neu);
        quint32 ms2 = 0;
        quint32 ls2 = 0;
        ASSERT_TRUE(CUtilPfad::GetFileVersionNumbers(ms2, ls2, strProbe));
        EXPECT_EQ(ms2, ms + 0x10000);
        EXPECT_EQ(ls2, ls);
        QFile::remove(strProbe);

        m_strInstalliert = m_tmp.write(u"inst/korvinax"_s, m_alt);
        ASSERT_EQ(::chmod(QFile::encodeName(m_strInstalliert).constData(), 0755), 0);
        m_strLaufzeit = m_tmp.mkdir(u"run"_s);
        QFile::setPermissions(m_strLaufzeit, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The user has turned the short help off: the main window is the program's only window.
        m_tmp.write(u"config/Korvinax/Korvinax.ini"_s,
            ("[Kurzhilfe]\r\nShow=0\r\n[UPDATE]\r\nServer=" + m_server.basis() + "\r\n").toUtf8());
        m_server.seite(u"/software/Korvinax.exe"_s, RohServer::http(200, m_neu));
    }

    void TearDown() override
    {
        for (qint64 pid : prozesseVon(m_strLaufzeit + u'/', true))
            beende(pid);
        for (qint64 pid : prozesseVon(m_strInstalliert))
            beende(pid);
        if (m_prozess.state() != QProcess::NotRunning) {
            m_prozess.kill();
            m_prozess.waitForFinished(5000);
        }
    }

    /// The content list offering the raised version, with `strRest` after it.
    void biete(const QString& strRest = QString())
    {
        const QString strVersion
            = u"%1.%2.%3.%4"_s.arg(m_version[0]).arg(m_version[1]).arg(m_version[2]).arg(m_version[3]);
        m_server.seite(u"/software/inhalt.txt"_s,
            RohServer::http(
                200, (u"Programme\r\nKorvinax.zip|"_s + strVersion + u'|' + strRest + u"\r\n"_s).toLatin1()));
    }

    /// Starts the installed copy and waits for its main window; its window id.
    QString starte()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, m_tmp.mkdir(u"home"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, m_tmp.file(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_tmp.mkdir(u"data"_s));
        env.insert(u"XDG_CACHE_HOME"_s, m_tmp.mkdir(u"cache"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, m_strLaufzeit);
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.remove(u"U3_APP_DATA_PATH"_s);
        env.remove(u"KORVINAX_SCHRITTE"_s);
        if (env.contains(u"ASAN_OPTIONS"_s))
            env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        m_prozess.setProcessEnvironment(env);
        m_prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_prozess.setStandardOutputFile(QProcess::nullDevice());
        m_prozess.start(m_strInstalliert, {});
        if (!m_prozess.waitForStarted(10000))
            return {};
        return fenster(m_prozess.processId());
    }

    /// The visible window of process `pid` (the largest when there are several), once it is
    /// mapped; empty after half a minute.
    QString fenster(qint64 pid)
    {
        QString strId;
        warte(
            [&] {
                const QStringList ids
                    = xdotool({ u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid) })
                          .split(u'\n', Qt::SkipEmptyParts);
                if (!ids.isEmpty())
                    strId = ids.last();
                return !strId.isEmpty();
            },
            30000);
        return strId;
    }

    /// Runs xdotool with `argumente` (ended after 10 s: "--sync" waits for good otherwise); its
    /// output. The update server is served meanwhile.
    QString xdotool(const QStringList& argumente)
    {
        QProcess p;
        p.start(m_strXdotool, argumente);
        QElapsedTimer uhr;
        uhr.start();
        while (!p.waitForFinished(20)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (p.state() == QProcess::NotRunning || uhr.elapsed() > 10000) {
                p.kill();
                p.waitForFinished(1000);
                break;
            }
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    /// Gives `strFenster` the keyboard (there is no window manager) and types `tasten` there.
    void tippe(const QString& strFenster, const QStringList& tasten)
    {
        xdotool({ u"windowfocus"_s, u"--sync"_s, strFenster });
        for (const QString& taste : tasten) {
            xdotool({ u"key"_s, u"--clearmodifiers"_s, taste });
            warte([] { return false; }, 300);
        }
    }

    /// The version check from the menu; the helper's process once its window shows the offer.
    qint64 suche(const QString& strHauptfenster)
    {
        // The window may be mapped before it takes keys: the menu is tried again after a while.
        qint64 pid = 0;
        for (int i = 0; i < 4 && pid == 0; ++i) {
            tippe(strHauptfenster, { u"Escape"_s, u"alt+h"_s, u"Up"_s, u"Return"_s });
            warte(
                [&] {
                    const QList<qint64> pids = prozesseVon(m_strLaufzeit + u"/korvinax/Holvenar-"_s, true);
                    pid = pids.isEmpty() ? 0 : pids.first();
                    return pid != 0;
                },
                8000);
        }
        if (pid == 0)
            return 0;
        if (!warte([this] { return m_server.anfragen().size() >= 1; }, 30000))
            return 0;
        return pid;
    }

    /// The helper's own file (found while it runs).
    QString helferDatei(qint64 pid) const { return QFile::symLinkTarget(u"/proc/%1/exe"_s.arg(pid)); }

    TempTree m_tmp;
    RohServer m_server;
    QProcess m_prozess;
    QString m_strXdotool;
    QString m_strInstalliert;
    QString m_strLaufzeit;
    QByteArray m_alt;
    QByteArray m_neu;
    std::array<quint32, 4> m_version {};
};

TEST_F(HolvenarX11Test, TheDownloadReplacesTheRunningProgramAndStartsTheNewOne)
{
    biete(u"sha256:"_s
        + QString::fromLatin1(QCryptographicHash::hash(m_neu, QCryptographicHash::Sha256).toHex()) + u'|');
    const QString strHaupt = starte();
    ASSERT_FALSE(strHaupt.isEmpty()) << "the program shows no window";
    const qint64 nAltPid = m_prozess.processId();
    const qint64 nHelfer = suche(strHaupt);
    ASSERT_NE(nHelfer, 0) << "the version check did not start or asked nothing";
    const QString strHelfer = helferDatei(nHelfer);
    ASSERT_TRUE(strHelfer.endsWith(u"/Holvenar"_s)) << qPrintable(strHelfer);
    const QString strHelferFenster = fenster(nHelfer);
    ASSERT_FALSE(strHelferFenster.isEmpty());
    // The offer is shown and its button has the focus: the keyboard presses it.
    warte([] { return false; }, 1500);
    tippe(strHelferFenster, { u"space"_s });

    // The old program is asked to close and ends normally.
    ASSERT_TRUE(warte([this] { return m_prozess.state() == QProcess::NotRunning; }, 60000))
        << qPrintable(m_server.anfragen().join(u" / "_s));
    EXPECT_EQ(m_prozess.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_prozess.exitCode(), 0);
    EXPECT_TRUE(m_server.anfragen().contains(u"GET /software/Korvinax.exe HTTP/1.1"_s))
        << qPrintable(m_server.anfragen().join(u" / "_s));

    // The new program runs from the installed file, and it removed the helper and its folder.
    qint64 nNeuPid = 0;
    const bool bFertig = warte(
        [&] {
            const QList<qint64> pids = prozesseVon(m_strInstalliert);
            nNeuPid = pids.isEmpty() ? 0 : pids.first();
            return nNeuPid != 0 && !QFileInfo::exists(strHelfer)
                && !QFileInfo::exists(QFileInfo(strHelfer).absolutePath());
        },
        60000);
    EXPECT_TRUE(bFertig);
    EXPECT_NE(nNeuPid, 0) << "no program runs from the installed file";
    EXPECT_NE(nNeuPid, nAltPid);
    EXPECT_TRUE(TempTree::read(m_strInstalliert) == m_neu) << "the installed file is not the served one";
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(m_strInstalliert).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0755));
    EXPECT_FALSE(QFileInfo::exists(strHelfer));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(strHelfer).absolutePath()));
    EXPECT_EQ(QDir(m_tmp.file(u"inst"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"korvinax"_s });
    beende(nNeuPid);
}

TEST_F(HolvenarX11Test, AWrongHashLeavesTheOldProgramRunningAndUntouched)
{
    biete(u"sha256:"_s + QString(64, u'0') + u'|');
    const QString strHaupt = starte();
    ASSERT_FALSE(strHaupt.isEmpty()) << "the program shows no window";
    const qint64 nHelfer = suche(strHaupt);
    ASSERT_NE(nHelfer, 0) << "the version check did not start or asked nothing";
    const QString strHelferFenster = fenster(nHelfer);
    ASSERT_FALSE(strHelferFenster.isEmpty());
    warte([] { return false; }, 1500);
    tippe(strHelferFenster, { u"space"_s });

    // The file is fetched and refused; the old program is never asked to close.
    ASSERT_TRUE(warte(
        [this] { return m_server.anfragen().contains(u"GET /software/Korvinax.exe HTTP/1.1"_s); }, 30000))
        << qPrintable(m_server.anfragen().join(u" / "_s));
    warte([] { return false; }, 3000);
    EXPECT_EQ(m_prozess.state(), QProcess::Running);
    EXPECT_TRUE(TempTree::read(m_strInstalliert) == m_alt);
    EXPECT_EQ(prozesseVon(m_strInstalliert), QList<qint64> { m_prozess.processId() });
    EXPECT_TRUE(laeuft(nHelfer)) << "the helper ended instead of showing why";
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(helferDatei(nHelfer)).absolutePath() + u"/Korvinax.exe"_s))
        << "the refused download was kept";
    EXPECT_EQ(QDir(m_tmp.file(u"inst"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"korvinax"_s });
}

} // namespace
