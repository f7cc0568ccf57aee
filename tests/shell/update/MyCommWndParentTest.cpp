/*
 * Drives the communication end that writes out and starts a helper program, hands it a fixed-size
 * data block over a local socket, and acts on the codes it sends back. Tests that start a helper
 * build an Aufbau, call CreateMyWindow, then starte, and run the event loop until a signal or the
 * helper's log shows the outcome. Messages come either from a real child process, whose steps are
 * set through the environment, or from sende, which writes raw frames from the test process. The
 * data block's layout and the carried helper programs are checked on their own. Results are read
 * from the helper folder, the log and the public members of the communication end.
 */
#include "shell/update/MyCommWndParent.h"
#include "core/util/UtilPfad.h"
#include "platform/files/HelferOrdner.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/update/CommData.h"
#include "shell/update/Update.h"
#include "tests/support/DateiGroessenGrenze.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestPaths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtCore/QtEndian>
#include <QtGui/QCloseEvent>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes each UTF-16 unit low byte first, whatever the byte order of the host, so "ü" becomes FC
// 00. Characters outside the basic plane come out as two units, four bytes. With mitNul false the
// two closing zero bytes are left off, which gives a frame the receiver must refuse.
QByteArray utf16(const QString& text, bool mitNul = true)
{
    QByteArray bytes;
    for (QChar c : text) {
        char zwei[2];
        qToLittleEndian<quint16>(c.unicode(), zwei);
        bytes.append(zwei, 2);
    }
    if (mitNul)
        bytes.append(2, '\0');
    return bytes;
}

// Builds a message frame: four bytes of code, four bytes of data length, both little-endian, then
// the data. A negative groesse announces the true length; any other value is announced as it
// stands, so the header can promise 5000 bytes while far fewer follow.
QByteArray rahmen(quint32 code, const QByteArray& daten, qint64 groesse = -1)
{
    QByteArray frame(8, '\0');
    qToLittleEndian<quint32>(code, frame.data());
    qToLittleEndian<quint32>(quint32(groesse < 0 ? daten.size() : groesse), frame.data() + 4);
    return frame + daten;
}

// Polls the file every 10 ms for a piece of text and gives up after ms. Events are processed
// between the looks because the communication end lives in this thread: without them it could not
// answer the helper whose log is being watched.
bool warteAufDatei(const QString& file, const QByteArray& text, int ms = 10000)
{
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < ms) {
        if (TempTree::read(file).contains(text))
            return true;
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return false;
}

// System and Hidden are needed for a full picture: without System, Qt leaves out sockets and
// broken links, and a before-and-after comparison of the folder would miss them.
QStringList ordnerEintraege(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
}

// Counts close requests, so a test can tell one close from none or from several, which visibility
// alone would not show.
class Fenster : public QWidget
{
public:
    int nGeschlossen = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++nGeschlossen;
        event->accept();
    }
};

// The main window's stand-in, the communication end on a private helper folder in a temporary
// folder, and the stand-in of the version-check program as the resource.
struct Aufbau
{
    // The order of these members matters: helfer and protokoll are initialised from tree, so tree
    // has to be declared before them.
    TempTree tree;
    QString helfer = tree.file(QStringLiteral("h/korvinax"));
    QString protokoll = tree.file(QStringLiteral("protokoll.txt"));
    QStringList meldungen;
    // The communication end gets these bytes through a callback that reads this member at each
    // call. A test can therefore replace them after construction and the next start uses the new
    // ones.
    QByteArray ressource
        = TempTree::read(testpaths::besideTestProgram(QStringLiteral(KORVINAX_FAKE_HOLVENAR)));
    Fenster fenster;
    std::unique_ptr<CMyCommWndParent> comm;

    explicit Aufbau(const QByteArray& schritte = {}, int nVerbindungMs = 10000)
    {
        // The child process inherits both variables, so they have to be set before starte. The
        // first tells it where to write its log, the second lists its steps separated by commas,
        // as in "block,pfad".
        qputenv("KORVINAX_TEST_PROTOKOLL", QFile::encodeName(protokoll));
        qputenv("KORVINAX_TEST_HOLVENAR", schritte);
        CMyCommWndParent::Anschluss a;
        a.ressource = [this](int nNummer, const QString& strTyp) {
            EXPECT_EQ(nNummer, 466);
            EXPECT_EQ(strTyp, QStringLiteral("EXE"));
            return ressource;
        };
        a.meldung = [this](const QString& text) { meldungen << text; };
        a.strProgramm = tree.write(QStringLiteral("inst/korvinax"), "kein Programm");
        a.strArgumente = QStringLiteral("-x");
        a.strHelferOrdner = helfer;
        // With 0 the time for the helper to connect is over at once, which is how the late-helper
        // test gets its case without waiting.
        a.nVerbindungMs = nVerbindungMs;
        a.nLoeschPauseMs = 10;
        comm = std::make_unique<CMyCommWndParent>(a, &fenster);
    }
    ~Aufbau()
    {
        // The communication end goes first, while the window and the members its callbacks reach
        // through this still exist. The variables are then cleared so that the next test does not
        // inherit this one's steps.
        comm.reset();
        qunsetenv("KORVINAX_TEST_PROTOKOLL");
        qunsetenv("KORVINAX_TEST_HOLVENAR");
    }

    // Starts with fixed names; the number 466 and the type "EXE" come back in the resource
    // callback, which checks them. False means that the start was refused or failed.
    bool starte(const QString& strHelferPfad = QString())
    {
        return comm->StarteUpdate(QStringLiteral("Korvinax.zip"), QStringLiteral("Korvinax.exe"), 466,
            QString(), QString(), QStringLiteral("Holvenar"), QStringLiteral("EXE"), strHelferPfad);
    }

    QStringList helferordner() const
    {
        return QDir(helfer).entryList({ QStringLiteral("Holvenar-*") }, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    /// Sends `frame` from this process (a stray one: not the helper that was started) and
    /// waits until it was dealt with; the result of nachrichtBearbeitet.
    std::optional<bool> sende(const QByteArray& frame)
    {
        // The spy has to exist before the connection is made, or a quickly handled message would
        // go unnoticed. The signal carries the code as argument 0 and the result as argument 1.
        QSignalSpy spy(comm.get(), &CMyCommWndParent::nachrichtBearbeitet);
        QLocalSocket socket;
        socket.connectToServer(comm->ServerPfad());
        // No connection and no answer both give nullopt, not false. A test that expects false
        // therefore fails when the server is silent, instead of taking silence for a refusal.
        if (!socket.waitForConnected(3000))
            return std::nullopt;
        socket.write(frame);
        socket.flush();
        // wait only notices signals that arrive after it is called, so a signal already recorded
        // must be looked for first; otherwise the call would sit out its three seconds and report
        // a failure.
        if (spy.isEmpty() && !spy.wait(3000))
            return std::nullopt;
        return spy.first().at(1).toBool();
    }
};

// A helper folder as StarteUpdate makes it, with its program.
QString helferDatei(const QString& helfer, const QByteArray& inhalt = "Holvenar")
{
    // Each call makes a folder of its own, so several helper files can lie side by side in one
    // test.
    const QString ordner = HelferOrdner(helfer).ErzeugeUnterordner(QStringLiteral("Holvenar-"));
    const QString datei = ordner + QStringLiteral("/Holvenar");
    QFile f(datei);
    if (f.open(QIODevice::WriteOnly))
        f.write(inhalt);
    return datei;
}

} // namespace

// Fills every field with a different text and compares the whole block. The fields follow each
// other without gaps: 4 bytes for the number, then 200 bytes (100 units) or 520 bytes (260 units)
// per text, for example 204 + 520 = 724, up to 1844 + 520 = 2364.
TEST(CommData, FieldsLieAtTheirOffsetsAsUtf16WithNul)
{
    CommData data;
    // Four different bytes show the byte order: little-endian storage puts 04 first and 01 last.
    data.nDebug = 0x01020304;
    data.strFenstertitel = QStringLiteral("Holvenar");
    data.strCmdLine = QStringLiteral("\"/opt/korvinax/korvinax\" ");
    data.strTestVersion = QStringLiteral("1,2,3,4");
    data.strTestModule = QStringLiteral("Korvinax.zip");
    data.strLoadModule = QStringLiteral("Korvinax.exe");
    data.strTempPath = QStringLiteral("/run/user/7/korvinax/Holvenar-aBc123/");
    data.strZielPathFile = QStringLiteral("/opt/Büro/korvinax");

    // Starting from zeros means the comparison also covers the unused rest of each field, which
    // has to be zero.
    QByteArray expected(2364, '\0');
    expected[0] = 4;
    expected[1] = 3;
    expected[2] = 2;
    expected[3] = 1;
    for (const auto& [offset, text] :
        std::initializer_list<std::pair<int, QString>> { { 4, data.strFenstertitel },
            { 204, data.strCmdLine }, { 724, data.strTestVersion }, { 924, data.strTestModule },
            { 1124, data.strLoadModule }, { 1324, data.strTempPath }, { 1844, data.strZielPathFile } }) {
        const QByteArray bytes = utf16(text);
        expected.replace(offset, bytes.size(), bytes);
    }
    const std::optional<QByteArray> block = data.Bytes();
    ASSERT_TRUE(block);
    EXPECT_EQ(*block, expected);
    // "/opt/B" takes six units, so the "ü" starts 12 bytes into the field at 1844, at byte 1856.
    EXPECT_EQ(block->mid(1844 + 2 * 6, 2), QByteArray("\xFC\x00", 2)); // "ü" as one UTF-16 unit
}

// A shortened title or version does little harm, but a shortened path would name another file. So
// the first two are cut to 99 units plus NUL, while for the command line, modules and paths the
// whole block is refused and the text that was too long is handed back.
TEST(CommData, OnlyTitleAndVersionAreCutAndPathsThatDoNotFitAreRefused)
{
    const QString x99 = QString(99, u'x');
    const QString x259 = QString(259, u'x');
    // This is 100 units long, one more than fits. A plain cut at 99 would keep the first half of
    // the pair, an invalid text, so the cut has to fall back to 98.
    const QString paar = QString(98, u't') + QStringLiteral("\U0001F600"); // a pair at 98..99
    const struct
    {
        const char* what;
        // A pointer to member lets one loop set a different field in each case while the others
        // stay empty.
        QString CommData::*feld;
        QString text;
        int offset;
        QString gespeichert; // what the field holds; null: the block is refused
    } cases[] = {
        { "title that fits exactly", &CommData::strFenstertitel, x99, 4, x99 },
        { "long title is cut", &CommData::strFenstertitel, QString(150, u'T'), 4, QString(99, u'T') },
        { "title is cut before a surrogate pair", &CommData::strFenstertitel, paar, 4, QString(98, u't') },
        { "long version is cut", &CommData::strTestVersion, QString(120, u'9'), 724, QString(99, u'9') },
        { "command line that fits exactly", &CommData::strCmdLine, x259, 204, x259 },
        { "command line too long", &CommData::strCmdLine, x259 + u'x', 204, QString() },
        { "test module too long", &CommData::strTestModule, x99 + u'x', 924, QString() },
        { "load module too long", &CommData::strLoadModule, x99 + u'x', 1124, QString() },
        { "helper folder too long", &CommData::strTempPath, x259 + u'/', 1324, QString() },
        { "target path too long", &CommData::strZielPathFile, u'/' + x259, 1844, QString() },
    };
    for (const auto& c : cases) {
        CommData data;
        data.*c.feld = c.text;
        QString zuLang;
        const std::optional<QByteArray> block = data.Bytes(&zuLang);
        // A null QString marks the refused cases; an empty but non-null text would count as a
        // stored value.
        if (c.gespeichert.isNull()) {
            EXPECT_FALSE(block) << c.what;
            EXPECT_EQ(zuLang, c.text) << c.what;
            continue;
        }
        ASSERT_TRUE(block) << c.what;
        // Reads one unit past the text, so the NUL is checked too: for 99 units that is 200 bytes,
        // the whole field.
        EXPECT_EQ(block->mid(c.offset, 2 * c.gespeichert.size() + 2), utf16(c.gespeichert)) << c.what;
        EXPECT_EQ(block->size(), 2364) << c.what;
    }
}

TEST(CMyCommWndParent, TheBuiltHelperProgramsAreCarriedWithTheirVersionNote)
{
    // The version-check program and the updater, as the program writes them out.
    const std::pair<int, QString> helfer[]
        = { { 466, QStringLiteral("EXE") }, { 254, QStringLiteral("PROGRAMM") } };
    for (const auto& [nNummer, strTyp] : helfer) {
        const QByteArray programm = CUpdate::HelferRessource(nNummer, strTyp);
        ASSERT_GT(programm.size(), 1024) << nNummer;
        EXPECT_EQ(programm.left(4),
            QByteArray("\x7F"
                       "ELF"))
            << nNummer;
        TempTree tree;
        const QString datei = tree.write(QStringLiteral("Helfer"), programm);
        quint32 ms = 0;
        quint32 ls = 0;
        // The version is read from a file path, hence the copy on disk. Each of the two numbers
        // packs two parts: ms = 0x00010002 gives "1,2", and ls supplies the third and fourth part
        // in the same way.
        ASSERT_TRUE(CUtilPfad::GetFileVersionNumbers(ms, ls, datei)) << nNummer;
        EXPECT_EQ(QStringLiteral("%1,%2,%3,%4").arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF),
            QStringLiteral(KORVINAX_TEST_VERSION))
            << nNummer;
    }
}

// Leaves out CreateMyWindow on purpose. The start has to stop before it makes a helper folder,
// with a single message.
TEST(CMyCommWndParent, StartWithoutTheCommunicationEndIsRefused)
{
    Aufbau a;
    EXPECT_FALSE(a.starte());
    EXPECT_EQ(a.meldungen, QStringList { QStringLiteral("Erst muss CreateMyWindow aufgerufen werden") });
    EXPECT_TRUE(a.helferordner().isEmpty());
}

// The link points to a folder with mode 0700, so the link itself is the only ground for refusing
// it; the other folder is a real one, but its mode 0755 lets other users in. Nothing may be
// created in either.
TEST(CMyCommWndParent, RefusedHelperFolderMeansNoCommunicationEnd)
{
    TempTree tree;
    const QString woanders = tree.mkdir(QStringLiteral("woanders"));
    ASSERT_EQ(::chmod(QFile::encodeName(woanders).constData(), 0700), 0);
    const QString link = tree.file(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(woanders, link));
    const QString offen = tree.mkdir(QStringLiteral("offen"));
    ASSERT_EQ(::chmod(QFile::encodeName(offen).constData(), 0755), 0);
    for (const QString& ordner : { link, offen }) {
        CMyCommWndParent::Anschluss a;
        a.strHelferOrdner = ordner;
        CMyCommWndParent comm(a);
        EXPECT_FALSE(comm.CreateMyWindow(nullptr)) << ordner.toStdString();
        EXPECT_FALSE(comm.IsCreated());
    }
    EXPECT_TRUE(ordnerEintraege(woanders).isEmpty());
    EXPECT_TRUE(ordnerEintraege(offen).isEmpty());
}

TEST(CMyCommWndParent, HelperGetsTheBlockAndItsFileAndFolderAreRemovedOnCode2)
{
    Aufbau a("block,pfad");
    ASSERT_TRUE(a.comm->CreateMyWindow(&a.fenster));
    EXPECT_EQ(a.comm->ServerPfad(),
        a.helfer + QStringLiteral("/KOMMUNIKATIONSFENSTER_PARENT-")
            + QString::number(QCoreApplication::applicationPid()));
    // Set up before the start so that a quick helper cannot finish unseen. Its arguments are the
    // path, whether the file went and whether the folder went.
    QSignalSpy entfernt(a.comm.get(), &CMyCommWndParent::helferEntfernt);
    ASSERT_TRUE(a.starte());
    // Looked at before the event loop runs again: the helper's code 2 is handled there, and after
    // it the folder would be gone.
    const QStringList ordner = a.helferordner();
    ASSERT_EQ(ordner.size(), 1);
    const QString programm = a.helfer + u'/' + ordner[0] + QStringLiteral("/Holvenar");
    EXPECT_EQ(TempTree::read(programm), a.ressource);

    ASSERT_TRUE(entfernt.wait(10000)) << TempTree::read(a.protokoll).constData();
    EXPECT_EQ(entfernt.first().at(0).toString(), programm);
    EXPECT_TRUE(entfernt.first().at(1).toBool());
    EXPECT_TRUE(entfernt.first().at(2).toBool());
    EXPECT_TRUE(a.helferordner().isEmpty());
    EXPECT_EQ(a.comm->m_strHelferPfad, programm);

    // Started without arguments; the block it received is the one built for it.
    const QByteArray protokoll = TempTree::read(a.protokoll);
    EXPECT_TRUE(protokoll.contains("gestartet " + QFile::encodeName(programm) + " args=0"))
        << protokoll.constData();
    EXPECT_TRUE(protokoll.contains("Block 1 mit 2364 Bytes")) << protokoll.constData();
    const QByteArray block = TempTree::read(a.protokoll + QStringLiteral(".commdata"));
    EXPECT_EQ(block, a.comm->m_commData);
    CommData erwartet;
    erwartet.strFenstertitel = QStringLiteral("Holvenar");
    erwartet.strCmdLine = u'"' + a.tree.file(QStringLiteral("inst/korvinax")) + QStringLiteral("\" -x");
    erwartet.strTestModule = QStringLiteral("Korvinax.zip");
    erwartet.strLoadModule = QStringLiteral("Korvinax.exe");
    // The folder is passed with its closing slash, unlike the program paths; a block without it
    // would differ.
    erwartet.strTempPath = a.helfer + u'/' + ordner[0] + u'/';
    erwartet.strZielPathFile = a.tree.file(QStringLiteral("inst/korvinax"));
    EXPECT_EQ(block, erwartet.Bytes().value_or(QByteArray()));
}

TEST(CMyCommWndParent, Code3ClosesTheWindowOnlyFromTheStartedHelper)
{
    Aufbau a("block,schliessen");
    ASSERT_TRUE(a.comm->CreateMyWindow(&a.fenster));
    a.fenster.show();

    // From another process of this user: nothing happens.
    EXPECT_EQ(a.sende(rahmen(3, {})), false);
    // Gives a close that was only queued the chance to arrive; without this the count could be 0
    // merely because it was read too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(a.fenster.nGeschlossen, 0);

    // Created after the stray message, so the first entry is the one from the started helper.
    QSignalSpy spy(a.comm.get(), &CMyCommWndParent::nachrichtBearbeitet);
    ASSERT_TRUE(a.starte());
    ASSERT_TRUE(spy.wait(10000)) << TempTree::read(a.protokoll).constData();
    EXPECT_EQ(spy.first().at(0).toUInt(), 3u);
    EXPECT_TRUE(spy.first().at(1).toBool());
    QCoreApplication::processEvents();
    EXPECT_EQ(a.fenster.nGeschlossen, 1);
    EXPECT_FALSE(a.fenster.isVisible());
}

TEST(CMyCommWndParent, AHelperThatConnectsLateGetsNoBlock)
{
    Aufbau a("block", 0);
    ASSERT_TRUE(a.comm->CreateMyWindow(&a.fenster));
    QSignalSpy gesendet(a.comm.get(), &CMyCommWndParent::blockGesendet);
    ASSERT_TRUE(a.starte());
    // The helper's last log entry shows that it has given up waiting. Only then do the missing
    // block and the empty spy prove anything.
    ASSERT_TRUE(warteAufDatei(a.protokoll, "fertig")) << TempTree::read(a.protokoll).constData();
    EXPECT_TRUE(TempTree::read(a.protokoll).contains("kein Block"));
    EXPECT_TRUE(gesendet.isEmpty());
}

TEST(CMyCommWndParent, TwoStartsUseTwoFoldersAndTwoProcesses)
{
    Aufbau a("block");
    ASSERT_TRUE(a.comm->CreateMyWindow(&a.fenster));
    QSignalSpy gesendet(a.comm.get(), &CMyCommWndParent::blockGesendet);
    ASSERT_TRUE(a.starte());
    const qint64 erster = a.comm->m_dwProcessIdChild;
    ASSERT_TRUE(a.starte());
    EXPECT_NE(a.comm->m_dwProcessIdChild, erster);
    EXPECT_EQ(a.helferordner().size(), 2);
    // The two blocks may arrive in one wait or in two, so the loop goes on until both are there,
    // for at most 100 times 100 ms. The size check in the condition avoids waiting once they have
    // come.
    for (int i = 0; i < 100 && gesendet.size() < 2; ++i)
        gesendet.wait(100);
    ASSERT_EQ(gesendet.size(), 2);
    EXPECT_NE(gesendet[0].at(0).toLongLong(), gesendet[1].at(0).toLongLong());
}

// Every failure has to leave the same state: one message, no helper folder and process id 0.
TEST(CMyCommWndParent, FailedStartsLeaveNothingBehind)
{
    const struct
    {
        const char* what;
        QByteArray ressource;
        int langerPfad; // characters of the program path (0: a short one)
        QStringList meldungen;
    } cases[] = {
        { "missing resource", {}, 0, { StringTable::load(Res::IDS_HOLVENAR_NICHT_MOEGLICH) } },
        { "resource that is no program", "kein Programm", 0,
            { StringTable::load(Res::IDS_HOLVENAR_NICHT_MOEGLICH) } },
        { "target path longer than its field", "x", 300, { QStringLiteral("Der Pfad") } },
    };
    for (const auto& c : cases) {
        Aufbau a;
        if (c.langerPfad > 0) {
            CMyCommWndParent::Anschluss anschluss;
            // Keeps only the first eight characters, "Der Pfad", because the rest of the message
            // is not what this case compares.
            anschluss.meldung = [&a](const QString& text) { a.meldungen << text.left(8); };
            // The slash and 300 letters make 301 units, beyond the 259 the field holds. The
            // resource "x" is no program either, so the single expected message also shows that
            // the start stops at the path.
            anschluss.strProgramm = u'/' + QString(c.langerPfad, u'p');
            anschluss.strHelferOrdner = a.helfer;
            anschluss.ressource = [](int, const QString&) { return QByteArray("x"); };
            // Replaced before CreateMyWindow is called, so the old and the new communication end
            // never compete for the same socket path.
            a.comm = std::make_unique<CMyCommWndParent>(anschluss, &a.fenster);
        } else {
            a.ressource = c.ressource;
        }
        ASSERT_TRUE(a.comm->CreateMyWindow(&a.fenster)) << c.what;
        EXPECT_FALSE(a.starte()) << c.what;
        EXPECT_EQ(a.meldungen, c.meldungen) << c.what;
        EXPECT_TRUE(a.helferordner().isEmpty()) << c.what;
        EXPECT_EQ(a.comm->m_dwProcessIdChild, 0) << c.what;
    }
}

// Sends one bad message after another and checks after each that nothing was touched, then two
// good ones. Code 2 is accepted here from a process that is not the started helper, unlike code 3,
// so the path in the message has to decide.
TEST(CMyCommWndParent, Code2DeletesOnlyAHelperFileOfOurs)
{
    Aufbau a;
    ASSERT_TRUE(a.comm->CreateMyWindow(&a.fenster));
    const QString gueltig = helferDatei(a.helfer);
    const QString aussen = a.tree.write(QStringLiteral("aussen/Holvenar"), "fremd");
    const QString andererName = QFileInfo(helferDatei(a.helfer)).absolutePath() + QStringLiteral("/Anders");
    QFile::rename(QFileInfo(andererName).absolutePath() + QStringLiteral("/Holvenar"), andererName);
    const QString mitLink = QFileInfo(helferDatei(a.helfer)).absolutePath() + QStringLiteral("/Holvenar");
    QFile::remove(mitLink);
    ASSERT_TRUE(QFile::link(aussen, mitLink));
    // The name has the right prefix and the file behind it exists, so only the check for a link
    // can refuse it.
    const QString ordnerLink = a.helfer + QStringLiteral("/Holvenar-linked");
    ASSERT_TRUE(QFile::link(QFileInfo(aussen).absolutePath(), ordnerLink));
    const QString fremderOrdner = a.tree.write(QStringLiteral("h/korvinax/Fremder-abcdef/Holvenar"), "fremd");
    // Once the ".." is resolved this would be a well-formed name inside the helper folder, so it
    // has to be refused for its form or because no such file exists.
    const QString fehlt = QFileInfo(gueltig).absolutePath() + QStringLiteral("/../Holvenar-zzzzzz/Holvenar");

    QByteArray ungerade = utf16(gueltig);
    ungerade.append('\0');
    // Each part brings its own NUL, so the text has one after five characters and one at the end.
    // Reading only up to the first would yield a different path from the one sent.
    QByteArray nulInnen = utf16(gueltig.left(5)) + utf16(gueltig.mid(5));

    const struct
    {
        const char* what;
        QByteArray frame;
    } cases[] = {
        { "a path outside the helper folder", rahmen(2, utf16(aussen)) },
        { "another name in a helper folder", rahmen(2, utf16(andererName)) },
        { "a link named like the helper", rahmen(2, utf16(mitLink)) },
        { "a helper folder that is a link", rahmen(2, utf16(ordnerLink + QStringLiteral("/Holvenar"))) },
        { "a folder not made for a helper", rahmen(2, utf16(fremderOrdner)) },
        { "a path through \"..\"", rahmen(2, utf16(fehlt)) },
        { "a relative path", rahmen(2, utf16(QStringLiteral("Holvenar-abcdef/Holvenar"))) },
        { "odd length", rahmen(2, ungerade) },
        { "without NUL", rahmen(2, utf16(gueltig, false)) },
        { "a NUL inside", rahmen(2, nulInnen) },
        { "no data", rahmen(2, {}) },
        { "more data than a frame may hold", rahmen(2, utf16(gueltig), 5000) },
        { "a file that does not exist",
            rahmen(2, utf16(a.helfer + QStringLiteral("/Holvenar-nichts/Holvenar"))) },
        { "an unknown code", rahmen(7, utf16(gueltig)) },
    };
    // Taken after all the decoys and the socket are in place, so any later difference comes from a
    // handled message.
    const QStringList vorher = ordnerEintraege(a.helfer);
    for (const auto& c : cases) {
        EXPECT_EQ(a.sende(c.frame), false) << c.what;
        EXPECT_EQ(ordnerEintraege(a.helfer), vorher) << c.what;
        EXPECT_TRUE(QFileInfo::exists(gueltig)) << c.what;
        EXPECT_EQ(TempTree::read(aussen), "fremd") << c.what;
        EXPECT_TRUE(QFileInfo(mitLink).isSymLink()) << c.what;
        EXPECT_TRUE(QFileInfo::exists(andererName)) << c.what;
        EXPECT_TRUE(QFileInfo::exists(fremderOrdner)) << c.what;
    }
    // The path is stored only for an accepted message, so after all the refusals it is still
    // empty.
    EXPECT_TRUE(a.comm->m_strHelferPfad.isEmpty());

    // A helper file of ours goes; its folder only when nothing else is in it.
    QSignalSpy entfernt(a.comm.get(), &CMyCommWndParent::helferEntfernt);
    const QString zweiteDatei = helferDatei(a.helfer);
    // The temporary tree takes paths relative to its root, so the root and the slash after it are
    // cut off first. The extra file keeps the folder from being empty.
    a.tree.write(
        QFileInfo(zweiteDatei).absolutePath().mid(a.tree.path().size() + 1) + QStringLiteral("/bleibt"), "x");
    EXPECT_EQ(a.sende(rahmen(2, utf16(zweiteDatei))), true);
    EXPECT_FALSE(QFileInfo::exists(zweiteDatei));
    EXPECT_TRUE(QFileInfo(QFileInfo(zweiteDatei).absolutePath()).isDir());
    EXPECT_EQ(a.sende(rahmen(2, utf16(gueltig))), true);
    EXPECT_FALSE(QFileInfo::exists(gueltig));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(gueltig).absolutePath()));
    // The signals come in the order of the two messages: the first reports a folder that stayed
    // because of the extra file, the second one that was removed.
    ASSERT_EQ(entfernt.size(), 2);
    EXPECT_FALSE(entfernt[0].at(2).toBool());
    EXPECT_TRUE(entfernt[1].at(2).toBool());
    EXPECT_EQ(a.comm->m_strHelferPfad, gueltig);
}

TEST(CMyCommWndParent, ConnectionsOfAnotherUserAreDropped)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user id needs root";
    Aufbau a;
    ASSERT_TRUE(a.comm->CreateMyWindow(&a.fenster));
    const QString gueltig = helferDatei(a.helfer);
    // The same kind of frame deletes the file when this user sends it, so the sender's user id is
    // the only reason for it to fail here.
    const QByteArray frame = rahmen(2, utf16(gueltig));
    const QByteArray pfad = QFile::encodeName(a.comm->ServerPfad());
    sockaddr_un adresse {};
    adresse.sun_family = AF_UNIX;
    // Strictly less leaves room for the closing NUL, which the zeroed structure already supplies.
    ASSERT_LT(size_t(pfad.size()), sizeof adresse.sun_path);
    std::memcpy(adresse.sun_path, pfad.constData(), size_t(pfad.size()));

    QSignalSpy spy(a.comm.get(), &CMyCommWndParent::nachrichtBearbeitet);
    // Path, address and frame are ready before the fork, so the child needs little more than
    // system calls. A forked copy of a process with threads must not rely on Qt or on locks that
    // another thread may have held.
    const pid_t kind = ::fork();
    if (kind == 0) {
        // Effective id "nobody"; the file-system id stays root's, so the private folder can still
        // be entered and only the peer's id tells the stranger apart.
        if (::setresuid(uid_t(-1), 65534, uid_t(-1)) != 0)
            _exit(2);
        ::setfsuid(0);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0)
            _exit(3);
        // The server may drop the stranger before the block is written: no SIGPIPE then, and
        // a refused write is as good as a taken one.
        (void)::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL);
        ::sleep(1);
        // _exit skips destructors and exit handlers; a normal return would let the child delete
        // the temporary tree and the socket the parent still uses.
        _exit(0);
    }
    ASSERT_GT(kind, 0);
    ASSERT_TRUE(spy.wait(5000));
    int status = 0;
    ::waitpid(kind, &status, 0);
    // Exit code 2 means the change of user failed and 3 that no connection was made. Without this
    // check a child that never connected as the stranger could pass for a refused one.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The code is 0, not the 2 that was sent: the connection was dropped before its frame was
    // taken as a message.
    EXPECT_EQ(spy.first().at(0).toUInt(), 0u);
    EXPECT_FALSE(spy.first().at(1).toBool());
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(gueltig));
}

TEST(CMyCommWndParent, AHalfWrittenHelperIsRemovedAndNeverStarted)
{
    Aufbau a("block");
    ASSERT_TRUE(a.comm->CreateMyWindow(&a.fenster));
    // 64 KiB is far above the limit of 1 KiB, so the write begins and then breaks off, leaving a
    // partial file to clear away.
    a.ressource = QByteArray(64 * 1024, 'x');
    // Files may not grow past 1 KiB while the helper is written: the write fails part-way.
    bool bGestartet = true;
    {
        // The limit holds for this block only, so that it covers the start and is gone before the
        // results are checked.
        DateiGroessenGrenze grenze(1024);
        ASSERT_TRUE(grenze.IsOk());
        bGestartet = a.starte();
    }

    EXPECT_FALSE(bGestartet);
    ASSERT_EQ(a.meldungen.size(), 1);
    EXPECT_TRUE(a.meldungen[0].contains(QStringLiteral("Datei-Schreibfehler")))
        << a.meldungen[0].toStdString();
    EXPECT_TRUE(a.helferordner().isEmpty());
    EXPECT_EQ(a.comm->m_dwProcessIdChild, 0);
}
