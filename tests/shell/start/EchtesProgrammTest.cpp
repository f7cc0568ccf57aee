// The real program binary under an X server of its own, as a user meets it on a fresh account:
// no configuration, a new database "Urlaub", a folder of pictures imported, a description
// typed, and the session ends with SIGTERM. The second start shows the description, the
// window where the user left it and the database, and SIGHUP ends that one as well.
//
// The program is worked through its step file (KORVINAX_SCHRITTE, shell/start/
// SchrittSteuerung.h): commands, their dialogs, fields and buttons as the user uses them.
// The test starts Xvfb itself on a free display (-displayfd); without Xvfb it is skipped,
// and under CI=true it fails, because CI installs Xvfb. The update tests at the end run the
// installed copy and the real updater offscreen.

#include "admin/AdminIds.h"
#include "resources/BefehlsIds.h"
#include "search/SucheIds.h"
#include "tests/support/GebautesProgramm.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// One Xvfb for the test program; its display is ":<number>".
class XServer
{
public:
    bool starten()
    {
        const QString strXvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
        if (strXvfb.isEmpty())
            return false;
        // -displayfd 1: Xvfb picks a free display and writes its number to standard output
        // once it accepts clients.
        m_prozess.start(strXvfb,
            { u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s, u"-nolisten"_s, u"tcp"_s });
        if (!m_prozess.waitForStarted(10000))
            return false;
        QElapsedTimer uhr;
        uhr.start();
        while (!m_prozess.canReadLine() && uhr.elapsed() < 20000)
            m_prozess.waitForReadyRead(500);
        bool bOk = false;
        const int nNummer = m_prozess.readLine().trimmed().toInt(&bOk);
        if (bOk)
            m_strDisplay = u":%1"_s.arg(nNummer);
        return bOk;
    }
    ~XServer()
    {
        if (m_prozess.state() != QProcess::NotRunning) {
            m_prozess.terminate();
            m_prozess.waitForFinished(5000);
        }
    }
    const QString& display() const { return m_strDisplay; }

private:
    QProcess m_prozess;
    QString m_strDisplay;
};

class EchtesProgrammTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_pX = std::make_unique<XServer>();
        if (!s_pX->starten())
            s_pX.reset();
    }
    static void TearDownTestSuite() { s_pX.reset(); }

    void SetUp() override
    {
        m_strProgramm = gebautesProgramm();
        ASSERT_FALSE(m_strProgramm.isEmpty()) << "the program is not built beside the tests";
        if (!s_pX) {
            if (qEnvironmentVariable("CI") == u"true")
                FAIL() << "no Xvfb: CI installs it (build.sh)";
            GTEST_SKIP() << "no Xvfb";
        }
        m_tmp.mkdir(u"home"_s);
        m_tmp.mkdir(u"config"_s);
        m_tmp.mkdir(u"data"_s);
        m_tmp.mkdir(u"cache"_s);
        // The private runtime folder must be the user's alone.
        const QString strRun = m_tmp.mkdir(u"run"_s);
        QFile::setPermissions(strRun, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    /// Runs the program with the steps `schritte` (tab-separated fields, one step a line) until
    /// it has done them; then it waits for the end of the run. The log of the steps.
    QString fuehreAus(QProcess& prozess, const QString& strName, const QStringList& schritte)
    {
        const QString strSchritte = m_tmp.write(strName, schritte.join(u'\n').toUtf8() + '\n');
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, m_tmp.file(u"home"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, m_tmp.file(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_tmp.file(u"data"_s));
        env.insert(u"XDG_CACHE_HOME"_s, m_tmp.file(u"cache"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, m_tmp.file(u"run"_s));
        env.insert(u"DISPLAY"_s, s_pX->display());
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.remove(u"U3_APP_DATA_PATH"_s);
        env.insert(u"KORVINAX_SCHRITTE"_s, strSchritte);
        // Under AddressSanitizer the X client libraries keep memory to the end; the program's
        // own leaks are found by the in-process tests of the same build.
        if (env.contains(u"ASAN_OPTIONS"_s))
            env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        prozess.setProcessEnvironment(env);
        prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        prozess.setStandardOutputFile(QProcess::nullDevice());
        prozess.start(m_strProgramm, {});
        if (!prozess.waitForStarted(10000))
            return u"nicht gestartet"_s;
        const QString strLog = strSchritte + u".log"_s;
        QElapsedTimer uhr;
        uhr.start();
        QString strText;
        while (uhr.elapsed() < 120000 && prozess.state() == QProcess::Running) {
            strText = QString::fromUtf8(TempTree::read(strLog));
            if (strText.endsWith(u"ende\n"_s) || strText.contains(u"fehler"_s))
                break;
            QThread::msleep(100);
        }
        return strText;
    }

    /// Ends the program with `nSignal` as the session does; true when it ended normally
    /// with exit code 0 within half a minute.
    static ::testing::AssertionResult beende(QProcess& prozess, int nSignal)
    {
        ::kill(pid_t(prozess.processId()), nSignal);
        if (!prozess.waitForFinished(30000)) {
            prozess.kill();
            prozess.waitForFinished(5000);
            return ::testing::AssertionFailure() << "still running after the signal";
        }
        if (prozess.exitStatus() != QProcess::NormalExit)
            return ::testing::AssertionFailure() << "killed by the signal";
        if (prozess.exitCode() != 0)
            return ::testing::AssertionFailure() << "exit code " << prozess.exitCode();
        return ::testing::AssertionSuccess();
    }

    /// The report a step "bericht" wrote, key -> value.
    QHash<QString, QString> bericht(const QString& strName) const
    {
        QHash<QString, QString> werte;
        for (const QString& zeile : QString::fromUtf8(TempTree::read(m_tmp.file(strName))).split(u'\n')) {
            const qsizetype n = zeile.indexOf(u'=');
            if (n > 0)
                werte.insert(zeile.left(n), zeile.mid(n + 1));
        }
        return werte;
    }

    /// The communication sockets in the runtime folder.
    QStringList sockets() const
    {
        QStringList gefunden;
        QDirIterator it(m_tmp.file(u"run"_s), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileName().startsWith(u"KOMMUNIKATIONSFENSTER_PARENT"_s))
                gefunden.append(it.fileName());
        }
        return gefunden;
    }

    static QString zeile(std::initializer_list<QString> felder) { return QStringList(felder).join(u'\t'); }
    static QString id(int n) { return QString::number(n); }
    static QString ctl(int n) { return u"ctl_%1"_s.arg(n); }
    static QString dlg(int n) { return u"dlg_%1"_s.arg(n); }

    static inline std::unique_ptr<XServer> s_pX;
    QString m_strProgramm;
    TempTree m_tmp;
};

TEST_F(EchtesProgrammTest, TheSessionEndsTheProgramAndTheNextStartShowsWhatWasLeft)
{
    const QString strFotos = m_tmp.mkdir(u"home/Fotos/Sommer"_s);
    for (int i = 0; i < 3; ++i) {
        QImage bild(320, 240, QImage::Format_RGB32);
        bild.fill(QColor::fromHsv(i * 100, 200, 220));
        ASSERT_TRUE(bild.save(strFotos + u"/IMG_%1.jpg"_s.arg(100 + i), "JPG", 90));
    }
    const QString strBilder = m_tmp.mkdir(u"home/Bilder"_s);
    const QString strBeschreibung = u"Strand am Abend"_s;
    const QString strScreens = testpaths::screenshotDir();
    QDir().mkpath(strScreens);

    QProcess erster;
    const QString strLog1 = fuehreAus(erster, u"schritte1.txt"_s,
        {
            zeile({ u"lage"_s, u"60"_s, u"70"_s, u"980"_s, u"700"_s }),
            zeile({ u"befehl"_s, id(Res::ID_DATENBANKVERWALTUNG) }),
            zeile({ u"dialog"_s, dlg(Res::IDD_KUVO_VERWALTUNG) }),
            zeile({ u"knopf"_s, ctl(Res::IDC_VERW_NEUE_DB) }),
            zeile({ u"dialog"_s, dlg(Res::IDD_DB_NEU) }),
            zeile({ u"text"_s, ctl(Res::IDC_DBNEU_VERZEICHNIS), strBilder }),
            zeile({ u"text"_s, ctl(Res::IDC_DBNEU_NAME), u"Urlaub"_s }),
            zeile({ u"knopf"_s, ctl(1) }),
            zeile({ u"dialog"_s, dlg(Res::IDD_KUVO_VERWALTUNG) }),
            zeile({ u"knopf"_s, ctl(Res::IDC_VERW_OK) }),
            zeile({ u"befehl"_s, id(Res::ID_BILDER_IMPORTIEREN) }),
            zeile({ u"dialog"_s, dlg(Res::IDD_IMPORT) }),
            zeile({ u"text"_s, ctl(Res::IDC_IMPORT_VERZEICHNIS), strFotos }),
            zeile({ u"knopf"_s, ctl(1) }),
            zeile({ u"taste"_s, u"bildview"_s, u"Ctrl+Home"_s }),
            zeile({ u"text"_s, ctl(1000), strBeschreibung }),
            zeile({ u"bild"_s, strScreens + u"/real-program-first-run.png"_s }),
            zeile({ u"bericht"_s, m_tmp.file(u"bericht1.txt"_s) }),
        });
    ASSERT_TRUE(strLog1.endsWith(u"ende\n"_s)) << qPrintable(strLog1);
    const auto bericht1 = bericht(u"bericht1.txt"_s);
    EXPECT_EQ(bericht1.value(u"datenbank"_s), u"Urlaub"_s);
    EXPECT_EQ(bericht1.value(u"bilder"_s), u"3"_s);
    EXPECT_EQ(bericht1.value(u"beschreibung"_s), strBeschreibung);
    EXPECT_EQ(sockets().size(), 1) << qPrintable(sockets().join(u' '));
    ASSERT_TRUE(beende(erster, SIGTERM));
    EXPECT_EQ(sockets(), QStringList()) << "the communication socket stays behind";

    QProcess zweiter;
    const QString strLog2 = fuehreAus(zweiter, u"schritte2.txt"_s,
        {
            // The grid starts empty: the user searches the described picture.
            zeile({ u"befehl"_s, id(Res::ID_BILDER_SUCHEN) }),
            zeile({ u"dialog"_s, dlg(Res::IDD_SEARCH) }),
            zeile({ u"text"_s, ctl(Res::IDC_SUCH_BESCHREIBUNG), u"Strand"_s }),
            zeile({ u"knopf"_s, ctl(1) }),
            zeile({ u"taste"_s, u"bildview"_s, u"Ctrl+Home"_s }),
            zeile({ u"bild"_s, strScreens + u"/real-program-second-run.png"_s }),
            zeile({ u"bericht"_s, m_tmp.file(u"bericht2.txt"_s) }),
        });
    ASSERT_TRUE(strLog2.endsWith(u"ende\n"_s)) << qPrintable(strLog2);
    const auto bericht2 = bericht(u"bericht2.txt"_s);
    EXPECT_EQ(bericht2.value(u"datenbank"_s), u"Urlaub"_s);
    EXPECT_EQ(bericht2.value(u"bilder"_s), u"1"_s) << "the search finds the description the first run stored";
    EXPECT_EQ(bericht2.value(u"beschreibung"_s), strBeschreibung) << "the text typed last was lost";
    EXPECT_EQ(bericht2.value(u"lage"_s), bericht1.value(u"lage"_s));
    EXPECT_EQ(bericht2.value(u"titel"_s), bericht1.value(u"titel"_s));
    ASSERT_TRUE(beende(zweiter, SIGHUP));
    EXPECT_EQ(sockets(), QStringList());
}

} // namespace

namespace {

// The update from the update folder with the real binaries, offscreen: the installed program (a
// copy of the built one) finds a copy with a higher version note in its update folder, writes the
// updater and its job, and ends; the updater waits for it, replaces it and starts it again; that
// start removes the updater and its job and does not update again.
QByteArray mitHoehererVersion(QByteArray bytes)
{
    QByteArray kopf(12, '\0');
    kopf[0] = 9;
    kopf[4] = 16;
    kopf[8] = 1;
    const qsizetype n = bytes.indexOf(kopf + QByteArray("Korvinax\0\0\0\0", 12));
    if (n < 0)
        return {};
    bytes[n + 24] = char(bytes[n + 24] + 1); // the major number (little-endian, below 255 here)
    return bytes;
}

qint64 prozessVon(const QString& strProgramm)
{
    for (const QString& strPid : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool bZahl = false;
        const qint64 pid = strPid.toLongLong(&bZahl);
        if (bZahl && pid != QCoreApplication::applicationPid()
            && QFile::symLinkTarget(u"/proc/"_s + strPid + u"/exe"_s) == strProgramm)
            return pid;
    }
    return 0;
}

TEST(EchtesUpdateTest, ANewerProgramInTheUpdateFolderReplacesTheInstalledOneAndStartsAgain)
{
    const QString strGebaut = gebautesProgramm();
    ASSERT_FALSE(strGebaut.isEmpty());
    TempTree tmp;
    const QByteArray alt = TempTree::read(strGebaut);
    const QByteArray neu = mitHoehererVersion(alt);
    ASSERT_FALSE(neu.isEmpty());
    const QString strInstalliert = tmp.write(u"inst/korvinax"_s, alt);
    ASSERT_TRUE(QFile::setPermissions(strInstalliert,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther));
    const QString strUpdate = tmp.mkdir(u"update"_s);
    tmp.write(u"update/korvinax"_s, neu);
    tmp.write(u"config/Korvinax/Korvinax.ini"_s, ("[UPDATE]\r\nPath=" + strUpdate + "\r\n").toUtf8());
    const QString strRun = tmp.mkdir(u"run"_s);
    QFile::setPermissions(strRun, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString strHelfer = strRun + u"/korvinax"_s;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, tmp.file(u"home"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, tmp.file(u"config"_s));
    env.insert(u"XDG_DATA_HOME"_s, tmp.file(u"data"_s));
    env.insert(u"XDG_CACHE_HOME"_s, tmp.file(u"cache"_s));
    env.insert(u"XDG_RUNTIME_DIR"_s, strRun);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.remove(u"U3_APP_DATA_PATH"_s);
    if (env.contains(u"ASAN_OPTIONS"_s))
        env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
    QProcess prozess;
    prozess.setProcessEnvironment(env);
    prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    prozess.setStandardOutputFile(QProcess::nullDevice());
    prozess.start(strInstalliert, {});
    ASSERT_TRUE(prozess.waitForStarted(10000));
    // It hands over and ends at once.
    ASSERT_TRUE(prozess.waitForFinished(30000));
    EXPECT_EQ(prozess.exitStatus(), QProcess::NormalExit);

    // The updater replaces it and starts it again; that start removes the updater and its job.
    QElapsedTimer uhr;
    uhr.start();
    qint64 pid = 0;
    while (uhr.elapsed() < 30000) {
        pid = TempTree::read(strInstalliert) == neu ? prozessVon(strInstalliert) : 0;
        if (pid != 0 && !QFile::exists(strHelfer + u"/Wendrasil.ini"_s)
            && !QFile::exists(strHelfer + u"/Wendrasil"_s))
            break;
        QThread::msleep(50);
    }
    EXPECT_TRUE(TempTree::read(strInstalliert) == neu) << "the installed program was not replaced";
    EXPECT_TRUE(QFileInfo(strInstalliert).isExecutable());
    EXPECT_EQ(QFileInfo(strInstalliert).permissions() & QFile::ExeOther, QFile::ExeOther);
    ASSERT_NE(pid, 0) << "no program runs from the installed file";
    EXPECT_FALSE(QFile::exists(strHelfer + u"/Wendrasil.ini"_s));
    EXPECT_FALSE(QFile::exists(strHelfer + u"/Wendrasil"_s));
    // It runs on (no second update); the session ends it.
    QThread::msleep(300);
    EXPECT_EQ(prozessVon(strInstalliert), pid);
    ::kill(pid_t(pid), SIGTERM);
    uhr.restart();
    while (QFileInfo::exists(u"/proc/%1"_s.arg(pid)) && uhr.elapsed() < 15000)
        QThread::msleep(50);
    if (QFileInfo::exists(u"/proc/%1"_s.arg(pid)))
        ::kill(pid_t(pid), SIGKILL);
    EXPECT_EQ(QDir(tmp.file(u"inst"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"korvinax"_s });
}

} // namespace

namespace {

// An install folder the user cannot write: no job, the program starts normally and stays.
TEST(EchtesUpdateTest, AnUnwritableInstallFolderGetsNoJobAndANormalStart)
{
    const QString strGebaut = gebautesProgramm();
    ASSERT_FALSE(strGebaut.isEmpty());
    TempTree tmp;
    const QByteArray alt = TempTree::read(strGebaut);
    const QString strInstalliert = tmp.write(u"inst/korvinax"_s, alt);
    QFile::setPermissions(
        strInstalliert, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    const QString strInst = tmp.file(u"inst"_s);
    QFile::setPermissions(strInst, QFile::ReadOwner | QFile::ExeOwner);
    const QString strUpdate = tmp.mkdir(u"update"_s);
    tmp.write(u"update/korvinax"_s, mitHoehererVersion(alt));
    tmp.write(u"config/Korvinax/Korvinax.ini"_s, ("[UPDATE]\r\nPath=" + strUpdate + "\r\n").toUtf8());
    const QString strRun = tmp.mkdir(u"run"_s);
    QFile::setPermissions(strRun, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, tmp.file(u"home"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, tmp.file(u"config"_s));
    env.insert(u"XDG_DATA_HOME"_s, tmp.file(u"data"_s));
    env.insert(u"XDG_CACHE_HOME"_s, tmp.file(u"cache"_s));
    env.insert(u"XDG_RUNTIME_DIR"_s, strRun);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.remove(u"U3_APP_DATA_PATH"_s);
    if (env.contains(u"ASAN_OPTIONS"_s))
        env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
    QProcess prozess;
    prozess.setProcessEnvironment(env);
    prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    prozess.setStandardOutputFile(QProcess::nullDevice());
    prozess.start(strInstalliert, {});
    ASSERT_TRUE(prozess.waitForStarted(10000));
    EXPECT_FALSE(prozess.waitForFinished(3000)) << "the program ended instead of starting normally";
    EXPECT_EQ(TempTree::read(strInstalliert), alt);
    EXPECT_FALSE(QFile::exists(strRun + u"/korvinax/Wendrasil.ini"_s));
    EXPECT_FALSE(QFile::exists(strRun + u"/korvinax/Wendrasil"_s));
    prozess.terminate();
    if (!prozess.waitForFinished(15000))
        prozess.kill();
    QFile::setPermissions(strInst, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
