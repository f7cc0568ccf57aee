// The version-check program's dialog in-process, offscreen: its end talks to a recording server
// in a temporary helper folder (as the main program's would), the update server is a raw server
// on loopback.

#include "helpers/holvenar/HolvenarDlg.h"
#include "core/util/UtilPfad.h"
#include "helpers/holvenar/HolvenarApp.h"
#include "helpers/holvenar/HolvenarTexte.h"
#include "helpers/holvenar/PageDownload.h"
#include "helpers/holvenar/PageVersionstest.h"
#include "helpers/holvenar/StatusLine.h"
#include "tests/holvenar/HolvenarTestHilfen.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace Qt::StringLiterals;
using holvenartest::RohServer;
using holvenartest::warte;

namespace {

// The main program's end as the helper sees it: a local server named after this process that
// records every frame it gets.
struct Hauptprogramm
{
    // The order of the members matters: the folder is made inside the tree and the module path is
    // built from the folder, and members are initialised in the order they are declared.
    TempTree tree;
    QString ordner = tree.mkdir(u"korvinax"_s);
    QString modul = ordner + u"/Holvenar-abcdef/Holvenar"_s;
    QLocalServer server;
    QList<QLocalSocket*> verbindungen;
    QList<HolvenarKomm::Rahmen> rahmen;
    // One reader collects the bytes of all connections, which suits a single dialog per server;
    // frames of two senders arriving in parts would run into each other.
    HolvenarKomm::CRahmenLeser leser;

    Hauptprogramm()
    {
        // The name comes from the same folder and process number that Aufbau hands to the dialog.
        // The server has to listen before the dialog is built, which holds because Aufbau declares
        // this object first.
        server.listen(CMyCommWndChild::ServerPfad(ordner, QCoreApplication::applicationPid()));
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            // One newConnection signal may stand for several waiting connections, so all are
            // taken. The sockets belong to the server and go with it.
            while (QLocalSocket* p = server.nextPendingConnection()) {
                verbindungen.append(p);
                QObject::connect(p, &QLocalSocket::readyRead, [this, p] {
                    // A read may end in the middle of a frame or hold several. The reader keeps
                    // the rest, and the loop takes out whatever is complete.
                    leser.Nimm(p->readAll());
                    while (auto r = leser.Naechster())
                        rahmen.append(*r);
                });
            }
        });
    }
    void sende(quint32 nCode, const QByteArray& daten)
    {
        // A failed ASSERT only leaves this function, not the test that called it. Wait for
        // verbunden() first, as otherwise there may be no connection to write to.
        ASSERT_FALSE(verbindungen.isEmpty());
        verbindungen.last()->write(HolvenarKomm::Baue(nCode, daten));
        verbindungen.last()->flush();
    }
    int anzahl(quint32 nCode) const
    {
        return int(std::count_if(
            rahmen.cbegin(), rahmen.cend(), [nCode](const auto& r) { return r.code == nCode; }));
    }
};

struct Aufbau
{
    // Members are destroyed in reverse order, so the dialog, declared last, goes first. Its
    // callbacks use the lists and answers of this object, and both servers are still there while
    // it ends.
    Hauptprogramm haupt;
    RohServer update;
    QStringList hinweise;
    QStringList fragen;
    // The answer to every question the dialog asks; false stands for "Nein". It is read when the
    // question comes, so a test can change it between two of them.
    bool bJa = false;
    QString programmZiel; ///< what the peer's process runs, as the download page asks
    QString speichernZiel; ///< the save-as answer
    std::unique_ptr<CHolvenarDlg> dlg;

    // The answer is what the update server gives until a test sets another. With the default user
    // number the tests connect normally; geteuid() + 1 makes the peer a foreign one, which is
    // refused.
    explicit Aufbau(const QByteArray& antwort, uid_t peerUid = uid_t(-1))
        : update(antwort)
    {
        CHolvenarDlg::Anschluss a;
        a.komm.strHelferOrdner = haupt.ordner;
        a.komm.nParentPid = QCoreApplication::applicationPid();
        a.komm.strModulPfad = haupt.modul;
        a.komm.peerUid = peerUid;
        a.komm.nPauseMs = 10;
        // The limit of the wait for the peer's end, in milliseconds. The peer is this process and
        // stays alive, so a test that runs into the limit has to sit it out.
        a.komm.nWarteEndeMs = 1000;
        a.strServer = update.basis();
        // Messages and questions are recorded and answered here instead of in a box, which would
        // block the test until someone closed it.
        a.hinweis = [this](const QString& text) { hinweise << text; };
        a.frage = [this](const QString& text) {
            fragen << text;
            return bJa;
        };
        // The value is read when the page asks, not when the dialog is built, so tests may still
        // set it afterwards. The process number is ignored: the answer stays the same when a test
        // swaps the peer for a child process.
        a.programmVon = [this](qint64) { return programmZiel; };
        a.speichernUnter = [this](const QString&) { return speichernZiel; };
        dlg = std::make_unique<CHolvenarDlg>(a);
        dlg->show();
    }

    bool verbunden()
    {
        // Both ends are needed: the dialog may already be connected while the server has not yet
        // taken the connection from its queue, and sende() uses the server's end.
        return warte([this] { return dlg->Komm().IstVerbunden() && !haupt.verbindungen.isEmpty(); });
    }
    QString status() const { return dlg->StatusLine()->Text(); }
    CPageVersionstest& seite() const { return *dlg->Versionstest(); }
    /// Sends the block and waits until the test has ended.
    void pruefe(const holvenartest::Block& block = {})
    {
        ASSERT_TRUE(verbunden());
        haupt.sende(HolvenarKomm::CODE_COMMDATA, block.bytes());
        // The request has to be seen first. Before the block is handled the page is not busy
        // either, so waiting for the idle page alone could succeed before the test began. With a
        // request already recorded from an earlier run this wait passes at once, so a second block
        // needs its own condition.
        ASSERT_TRUE(warte([this] { return !update.anfragen().isEmpty(); }));
        ASSERT_TRUE(warte([this] { return !seite().IstBeschaeftigt(); }));
    }
};

TEST(HolvenarDlgTest, ShowsTheResultOfTheTest)
{
    struct Fall
    {
        const char* name;
        QByteArray antwort;
        int nStatus;
        bool bDownload;
    };
    const Fall faelle[] = {
        { "newer", RohServer::http(200, "Korvinax.zip|1.0.0.10|"), HolvenarTexte::TXT_NEUERE_VERSION, true },
        { "equal", RohServer::http(200, "Korvinax.zip|1.0.0.3|"), HolvenarTexte::TXT_KEINE_NEUERE, false },
        { "not found", RohServer::http(404, "nicht da"), HolvenarTexte::TXT_KEINE_VERBINDUNG, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Aufbau a(f.antwort);
        EXPECT_EQ(a.dlg->windowTitle(), u"Software-Update"_s);
        // Title and status are checked before the block is sent, so they are the dialog's own and
        // not the block's.
        EXPECT_EQ(a.status(), u"Suche nach Software Update ..."_s);
        EXPECT_EQ(a.seite().CancelKnopf()->text(), u"Fenster schließen"_s);
        EXPECT_TRUE(a.dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        holvenartest::Block block;
        block.titel = u"Holvenar für Korvinax"_s;
        a.pruefe(block);
        EXPECT_EQ(a.dlg->windowTitle(), block.titel);
        EXPECT_EQ(a.update.anfragen(), QStringList { u"GET /software/inhalt.txt HTTP/1.1"_s });
        EXPECT_EQ(a.status(), HolvenarTexte::load(f.nStatus));
        EXPECT_EQ(a.seite().DownloadKnopf()->isVisible(), f.bDownload);
        EXPECT_EQ(a.seite().CancelKnopf()->text(), u"Fenster schließen"_s);
        EXPECT_EQ(a.seite().Fortschritt()->value(), 0);
        EXPECT_TRUE(a.hinweise.isEmpty()); // no debug flag, no trace
        if (f.bDownload) {
            // The pages take the window's rectangle, moved below the status line and 4 pixels
            // to the right, also after a resize.
            a.dlg->resize(a.dlg->width() + 40, a.dlg->height() + 30);
            // Moves the frame's rectangle into the coordinates of the window's inside, in which
            // the pages are placed. With a frame of 2 pixels at the left its left edge becomes -2.
            const QRect fenster = a.dlg->frameGeometry().translated(-a.dlg->geometry().topLeft());
            const QRect r = a.seite().geometry();
            // The top moves down while the bottom stays, so the page gets shorter by that amount:
            // with a status line of 20 pixels it starts 56 below the frame's top. The width is
            // kept, so the right edge lies 4 pixels further out.
            EXPECT_EQ(r.top(), fenster.top() + a.dlg->StatusLine()->height() + 36);
            EXPECT_EQ(r.left(), fenster.left() + 4);
            EXPECT_EQ(r.width(), fenster.width());
            EXPECT_EQ(r.bottom(), fenster.bottom());
            EXPECT_EQ(a.dlg->Download()->geometry(), r);
            EXPECT_TRUE(SaveScreenshot(*a.dlg, u"Holvenar"_s));
            // Until the download is built, its page says it cannot download.
            QTest::mouseClick(a.seite().DownloadKnopf(), Qt::LeftButton);
            EXPECT_TRUE(a.seite().isHidden());
            EXPECT_TRUE(a.dlg->Download()->isVisible());
            EXPECT_EQ(a.status(), u"Download ist nicht möglich !"_s);
            // Nothing is being transferred, so the button closes the dialog without a question,
            // and the helper's path goes to the main program on the way out.
            QTest::mouseClick(a.dlg->Download()->CancelKnopf(), Qt::LeftButton);
            EXPECT_TRUE(warte([&] { return a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD) == 1; }));
            EXPECT_FALSE(a.dlg->isVisible());
        }
    }
}

TEST(HolvenarDlgTest, CancelWhileBusyAsksAndNoKeepsItRunning)
{
    // With an empty answer the request stays open, so the page remains busy for as long as the
    // test needs.
    Aufbau a({}); // the update server takes its time
    ASSERT_TRUE(a.verbunden());
    a.haupt.sende(HolvenarKomm::CODE_COMMDATA, holvenartest::Block().bytes());
    ASSERT_TRUE(warte([&] { return !a.update.anfragen().isEmpty(); }));
    EXPECT_TRUE(a.seite().IstBeschaeftigt());
    EXPECT_EQ(a.seite().CancelKnopf()->text(), u"Abbrechen"_s);
    // The bar moves and starts over past its end.
    ASSERT_TRUE(warte([&] { return a.seite().Fortschritt()->value() >= 20; }));

    // Enter closes nothing.
    QTest::keyClick(a.dlg.get(), Qt::Key_Return);
    QTest::keyClick(a.seite().CancelKnopf(), Qt::Key_Enter);
    // Lets a close that was only queued by the keys take effect before the dialog is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(a.dlg->isVisible());
    EXPECT_TRUE(a.fragen.isEmpty());

    // Esc asks; "Nein" keeps it running.
    QTest::keyClick(a.dlg.get(), Qt::Key_Escape);
    ASSERT_TRUE(warte([&] { return a.fragen.size() == 1; }));
    EXPECT_EQ(a.fragen.first(), u"Soll die laufende Aktion abgebrochen werden ?"_s);
    EXPECT_TRUE(a.dlg->isVisible());
    EXPECT_TRUE(a.seite().IstBeschaeftigt());
    // The frame with the helper's path belongs to the way out, so none may have been sent while
    // the dialog stays open.
    EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD), 0);

    // "Ja" ends the fetch, sends the file once and closes.
    a.bJa = true;
    QTest::mouseClick(a.seite().CancelKnopf(), Qt::LeftButton);
    // The question is answered inside the click, which is why bJa is set before it.
    ASSERT_TRUE(warte([&] { return !a.dlg->isVisible(); }));
    EXPECT_EQ(a.fragen.size(), 2);
    EXPECT_TRUE(a.dlg->m_bClosing);
    ASSERT_TRUE(warte([&] { return a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD) == 1; }));
    const auto it = std::find_if(a.haupt.rahmen.cbegin(), a.haupt.rahmen.cend(),
        [](const auto& r) { return r.code == HolvenarKomm::CODE_HELFERPFAD; });
    // The main program gets the path of the helper's module as UTF-16 with its closing NUL,
    // exactly as it was handed over when the dialog was built.
    EXPECT_EQ(it->daten, HolvenarKomm::Utf16MitNul(a.haupt.modul));
    // A second way out sends nothing more.
    a.dlg->Schliessen();
    // A condition that is never true makes this a plain wait with the event loop running, which
    // gives an unwanted second frame 100 ms to arrive.
    warte([] { return false; }, 100);
    EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD), 1);
}

TEST(HolvenarDlgTest, ClosingIdleSendsOneFileFrame)
{
    Aufbau a(RohServer::http(200, "Korvinax.zip|1.0.0.3|"));
    // Returns only once the test has ended, so the page is idle when Esc is pressed.
    a.pruefe();
    QTest::keyClick(a.dlg.get(), Qt::Key_Escape);
    ASSERT_TRUE(warte([&] { return !a.dlg->isVisible(); }));
    EXPECT_TRUE(a.fragen.isEmpty()); // idle: no question
    ASSERT_TRUE(warte([&] { return a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD) == 1; }));
    warte([] { return false; }, 100);
    EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD), 1);
    // Counts frames of every code: a plain close sends the helper's path and nothing else, above
    // all no request to end the main program.
    EXPECT_EQ(a.haupt.rahmen.size(), 1);
}

TEST(HolvenarDlgTest, StartsOnlyOnAFullBlockFromTheRightPeer)
{
    {
        SCOPED_TRACE("code other than 1, a short block, a block without NUL");
        Aufbau a(RohServer::http(200, "Korvinax.zip|1.0.0.10|"));
        ASSERT_TRUE(a.verbunden());
        // Codes 3 and 7 are passed over without a trace, even with a good block inside. The two
        // damaged blocks under the right code leave one trace each, hence the size of 2 further
        // down: the first names the length 2000, the second the field without its NUL.
        a.haupt.sende(3, {});
        a.haupt.sende(7, holvenartest::Block().bytes());
        a.haupt.sende(HolvenarKomm::CODE_COMMDATA, holvenartest::Block().bytes().left(2000));
        a.haupt.sende(HolvenarKomm::CODE_COMMDATA, holvenartest::Block().bytes(3));
        warte([] { return false; }, 300);
        EXPECT_TRUE(a.update.anfragen().isEmpty());
        EXPECT_FALSE(a.dlg->Komm().HatBlock());
        EXPECT_EQ(a.dlg->windowTitle(), u"Software-Update"_s);
        EXPECT_EQ(a.status(), u"Suche nach Software Update ..."_s);
        ASSERT_EQ(a.dlg->Komm().Spur().size(), 2);
        EXPECT_TRUE(a.dlg->Komm().Spur().at(0).contains(u"2000"_s));
        EXPECT_TRUE(a.dlg->Komm().Spur().at(1).contains(u"szTestModule"_s));
        // The peer stays recorded, and a good block still works.
        EXPECT_EQ(a.dlg->Komm().m_dwParentProcessId, QCoreApplication::applicationPid());
        // Uses the same connection again, which shows that the bad frames neither closed it nor
        // put the reader out of step.
        a.pruefe();
        EXPECT_EQ(a.status(), u"Es steht eine neuere Version zur Verfügung."_s);
    }
    {
        SCOPED_TRACE("a peer of another user");
        // The server runs as this user, so expecting the next number makes it a foreign peer
        // without needing a second account.
        Aufbau a(RohServer::http(200, "Korvinax.zip|1.0.0.10|"), ::geteuid() + 1);
        // verbunden() would only run into its limit here, so the trace of the refusal is what is
        // waited for.
        ASSERT_TRUE(warte([&] { return !a.dlg->Komm().Spur().isEmpty(); }));
        EXPECT_TRUE(a.dlg->Komm().Spur().first().contains(u"abgewiesen"_s));
        EXPECT_FALSE(a.dlg->Komm().IstVerbunden());
        // Whatever the server would send reaches nobody; closing sends nothing.
        warte([] { return false; }, 100);
        // The list may hold the connection the server accepted before the dialog refused it, or
        // nothing; either way no block may get through.
        for (QLocalSocket* p : a.haupt.verbindungen)
            p->write(HolvenarKomm::Baue(1, holvenartest::Block().bytes()));
        warte([] { return false; }, 200);
        EXPECT_FALSE(a.dlg->Komm().HatBlock());
        EXPECT_TRUE(a.update.anfragen().isEmpty());
        a.dlg->Schliessen();
        warte([] { return false; }, 100);
        EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD), 0);
    }
}

TEST(HolvenarDlgTest, DebugFlagShowsTheFieldsOncePerBlock)
{
    Aufbau a(RohServer::http(200, "Korvinax.zip|1.0.0.3|"));
    holvenartest::Block block;
    block.bDebug = 1;
    a.pruefe(block);
    ASSERT_EQ(a.hinweise.size(), 1);
    EXPECT_TRUE(a.hinweise.first().startsWith(u"szFenstertitel: Holvenar\r\nszCmdLine: "_s));
    EXPECT_TRUE(a.hinweise.first().endsWith(u"szZielPathFile: /opt/korvinax/korvinax\r\n"_s));
    a.update.setzeAntwort(RohServer::http(200, "Korvinax.zip|1.0.0.3|"));
    a.haupt.sende(HolvenarKomm::CODE_COMMDATA, block.bytes());
    // The first run has already left one request, so the wait asks for the second. pruefe() would
    // pass its first wait at once and could see the page idle before the new test began.
    ASSERT_TRUE(warte([&] { return a.update.anfragen().size() == 2 && !a.seite().IstBeschaeftigt(); }));
    EXPECT_EQ(a.hinweise.size(), 2);
}

TEST(HolvenarDlgTest, InfoBoxFromTheContextMenuAndF1)
{
    Aufbau a(RohServer::http(200, ""));
    QAction* pInfo = a.dlg->findChild<QAction*>(u"cmd_16"_s);
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->text(), u"Inf&o über Holvenar..."_s);
    EXPECT_EQ(pInfo->shortcut(), QKeySequence(Qt::Key_F1));
    QString strVersion;
    QString strHinweis;
    QString strTitel;
    // trigger() returns only after the box is closed, so the look at it has to be planned
    // beforehand and runs inside the box's own event loop. The Esc at the end is what lets the
    // test go on. The texts are copied out because the box is gone when they are compared.
    QTimer::singleShot(50, [&] {
        QWidget* pBox = QApplication::activeModalWidget();
        ASSERT_NE(pBox, nullptr);
        strTitel = pBox->windowTitle();
        for (QLabel* p : pBox->findChildren<QLabel*>()) {
            if (p->text().startsWith(u"Holvenar Version"_s))
                strVersion = p->text();
        }
        if (auto* p = pBox->findChild<QLabel*>(u"ctl_1004"_s))
            strHinweis = p->text();
        EXPECT_TRUE(SaveScreenshot(*pBox, u"Holvenar_Info"_s));
        QTest::keyClick(pBox, Qt::Key_Escape);
    });
    pInfo->trigger();
    EXPECT_EQ(strTitel, u"Info über Holvenar"_s);
    EXPECT_EQ(strVersion, u"Holvenar Version 1.0.0.3"_s);
    EXPECT_EQ(strHinweis, u"UNICODE, Release"_s);
    // The Esc went to the box and must not have closed the dialog behind it.
    EXPECT_TRUE(a.dlg->isVisible());
}

TEST(HolvenarDlgTest, ASignalTakesTheWayOutAndAbortsTheFetch)
{
    Aufbau a({}); // a fetch that would hang
    // Has to come before the signal is raised: without a handler SIGTERM would end the whole test
    // program.
    ASSERT_TRUE(CHolvenarApp::BeobachteSignale(*a.dlg));
    ASSERT_TRUE(a.verbunden());
    a.haupt.sende(HolvenarKomm::CODE_COMMDATA, holvenartest::Block().bytes());
    // Waits until the request is really on its way, so the signal meets a running fetch and not an
    // idle page.
    ASSERT_TRUE(warte([&] { return a.seite().IstBeschaeftigt() && !a.update.anfragen().isEmpty(); }));
    ::raise(SIGTERM);
    ASSERT_TRUE(warte([&] { return !a.dlg->isVisible(); }));
    EXPECT_TRUE(a.fragen.isEmpty()); // a session's end asks nothing
    EXPECT_FALSE(a.seite().IstBeschaeftigt());
    ASSERT_TRUE(warte([&] { return a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD) == 1; }));
}

// ---- The download page ----

// The version test found a newer version; the block names this test's own helper folder, so the
// page may download.
struct DownloadAufbau : Aufbau
{
    std::array<quint32, 4> installiert {};
    std::array<quint32, 4> neu {};
    QString eigenerOrdner;
    holvenartest::Block block;

    // bOffen leaves the connection open after the answer. If fewer bytes were sent than announced,
    // the transfer then stalls; without it the server closes and the transfer fails.
    // strListeZusatz follows the last bar of the list entry and can carry a hash.
    explicit DownloadAufbau(
        const QByteArray& download, bool bOffen = false, const QString& strListeZusatz = {})
        : Aufbau(QByteArray())
    {
        quint32 ms = 0;
        quint32 ls = 0;
        CUtilPfad::GetFileVersionNumbers(ms, ls, QCoreApplication::applicationFilePath());
        installiert = { ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF };
        // One above the test program's own version in the first part, so the list offers a higher
        // one whatever that version is.
        neu = { installiert[0] + 1, installiert[1], installiert[2], installiert[3] };
        // The same folder that haupt.modul names. The slash at the end is needed because the file
        // name is appended directly.
        eigenerOrdner = haupt.tree.mkdir(u"korvinax/Holvenar-abcdef"_s) + u'/';
        // List and program are answered by their paths. Setting them after the dialog is shown is
        // early enough, since it requests nothing before the block arrives.
        update.seite(u"/software/inhalt.txt"_s,
            RohServer::http(200,
                u"Korvinax.zip|%1.%2.%3.%4|%5"_s.arg(neu[0])
                    .arg(neu[1])
                    .arg(neu[2])
                    .arg(neu[3])
                    .arg(strListeZusatz)
                    .toLatin1()));
        update.seite(u"/software/Korvinax.exe"_s, download, bOffen);
        // The block carries the installed version with commas, while the list above writes the
        // offered one with dots.
        block.version = u"%1,%2,%3,%4"_s.arg(installiert[0])
                            .arg(installiert[1])
                            .arg(installiert[2])
                            .arg(installiert[3]);
        block.tempPath = eigenerOrdner;
        // Without a target there is no program to replace; tests that want one replaced set it
        // themselves before lade().
        block.ziel.clear();
    }
    QString datei() const { return eigenerOrdner + u"Korvinax.exe"_s; }
    CPageDownload& seiteDl() const { return *dlg->Download(); }
    /// Runs the version test and presses "Zum Download ...".
    void lade()
    {
        pruefe(block);
        ASSERT_TRUE(seite().DownloadKnopf()->isVisible());
        // The button takes the keyboard focus when it appears, so the download can also be started
        // without the mouse.
        EXPECT_TRUE(seite().DownloadKnopf()->hasFocus());
        QTest::mouseClick(seite().DownloadKnopf(), Qt::LeftButton);
    }
    bool fertig()
    {
        // An idle page also counts as done, so this belongs after the press that starts the
        // transfer.
        return warte([this] { return !seiteDl().IstBeschaeftigt(); });
    }
    QString text(const char* name) const
    {
        auto* p = seiteDl().findChild<QLabel*>(QString::fromLatin1(name));
        // A missing label gives a text no expectation matches, so the test fails with a readable
        // message instead of crashing.
        return p ? p->text() : u"<fehlt>"_s;
    }
};

TEST(PageDownloadTest, WithoutATargetTheDownloadIsOfferedToSaveElsewhere)
{
    // These bytes are no program, yet the download succeeds: with no target nothing is going to be
    // replaced, and the file is only offered for saving.
    const QByteArray inhalt(1536, 'k');
    DownloadAufbau a(RohServer::http(200, inhalt));
    a.lade();
    ASSERT_TRUE(a.fertig());
    EXPECT_EQ(a.status(), u"Die neue Software wurde erfolgreich heruntergeladen."_s);
    EXPECT_EQ(a.text("ctl_1007"), u"Dateigröße: 1 KB"_s);
    EXPECT_EQ(a.text("ctl_1003"), u"0 %"_s);
    EXPECT_EQ(a.text("ctl_1015"), u"Geschwindigkeit: 0.0 KB/Sec"_s);
    EXPECT_EQ(a.seiteDl().findChild<QLineEdit*>(u"ctl_1012"_s)->text(), a.datei());
    EXPECT_EQ(a.seiteDl().CancelKnopf()->text(), u"Fenster schließen"_s);
    EXPECT_TRUE(a.seiteDl().VerschiebenKnopf()->isVisible());
    EXPECT_EQ(TempTree::read(a.datei()), inhalt);
    // With nothing to replace, the main program is not asked to end.
    EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_SCHLIESSEN), 0);

    // A folder that does not exist: message 113, the download stays.
    a.speichernZiel = a.haupt.tree.file(u"fehlt/ordner/Korvinax.exe"_s);
    // The failed move must not use up the download: the file stays and the button remains enabled,
    // so another place can be chosen.
    QTest::mouseClick(a.seiteDl().VerschiebenKnopf(), Qt::LeftButton);
    EXPECT_EQ(a.hinweise, QStringList { u"Fehler beim Verschieben der Datei"_s });
    EXPECT_TRUE(QFile::exists(a.datei()));
    EXPECT_TRUE(a.seiteDl().VerschiebenKnopf()->isEnabled());
    // A chosen place: the file there, runnable; the download gone; the button done.
    a.speichernZiel = a.haupt.tree.file(u"gerettet"_s);
    QTest::mouseClick(a.seiteDl().VerschiebenKnopf(), Qt::LeftButton);
    EXPECT_EQ(TempTree::read(a.speichernZiel), inhalt);
    EXPECT_TRUE(QFileInfo(a.speichernZiel).isExecutable());
    EXPECT_FALSE(QFile::exists(a.datei()));
    EXPECT_FALSE(a.seiteDl().VerschiebenKnopf()->isEnabled());
}

TEST(PageDownloadTest, FailedTransfersLeaveNothingAndAskNothingOfTheProgram)
{
    // Announces 4000 bytes but holds 1000; the server then closes, and the shortfall must count as
    // a failed transfer.
    QByteArray cut = RohServer::http(200, QByteArray(1000, 'k'), 4000);
    quint16 nZu = 0;
    {
        // Borrows a free port and gives it back at the end of the block, which leaves a number
        // nobody listens on.
        RohServer weg;
        nZu = weg.port();
    }
    const struct
    {
        const char* what;
        QByteArray antwort;
        bool bZuPort;
        int nStatus;
        bool bOrdnerImWeg = false; ///< the download's place is taken by a folder: it cannot be written
    } faelle[] = {
        { "404", RohServer::http(404, "nicht da"), false, HolvenarTexte::TXT_KEINE_VERBINDUNG },
        { "closed in the middle", cut, false, HolvenarTexte::TXT_KEINE_VERBINDUNG },
        { "closed port", RohServer::http(200, "x"), true, HolvenarTexte::TXT_KEINE_VERBINDUNG },
        { "without its length", RohServer::http(200, "abc", -1), false, 9980 },
        { "cannot be written", RohServer::http(200, "abc"), false, 9981, true },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.what);
        DownloadAufbau a(f.antwort);
        // Not lade(), because the address or the folder has to be changed between the version test
        // and the press of the button.
        a.pruefe(a.block);
        if (f.bZuPort) // the list came from the server, the file is asked of a closed port
            a.dlg->SetServerAdresse(u"http://127.0.0.1:%1/"_s.arg(nZu));
        if (f.bOrdnerImWeg) {
            // A folder with the download's own name lets the transfer start but keeps the file
            // from being opened for writing.
            ASSERT_TRUE(QDir().mkpath(a.datei()));
        }
        QTest::mouseClick(a.seite().DownloadKnopf(), Qt::LeftButton);
        ASSERT_TRUE(a.fertig());
        EXPECT_EQ(a.status(), HolvenarTexte::load(f.nStatus));
        // The folder must survive the failure, and in the other cases neither a folder nor a
        // partial file may be there.
        EXPECT_EQ(QFileInfo(a.datei()).isDir(), f.bOrdnerImWeg);
        EXPECT_FALSE(QFileInfo(a.datei()).isFile());
        EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_SCHLIESSEN), 0);
        EXPECT_EQ(a.seiteDl().CancelKnopf()->text(), u"Fenster schließen"_s);
    }
}

TEST(PageDownloadTest, CancelDuringASlowTransferAsksOnce)
{
    // The server announces 100,000 bytes, sends 3,000 and stalls.
    DownloadAufbau a(RohServer::http(200, QByteArray(3000, 'k'), 100000), true);
    a.lade();
    // Once the 3000 bytes are on the disk the transfer is surely under way, and it cannot end by
    // itself because the rest never comes.
    ASSERT_TRUE(warte([&] { return QFile(a.datei()).size() == 3000; }));
    EXPECT_TRUE(a.seiteDl().IstBeschaeftigt());
    EXPECT_EQ(a.seiteDl().CancelKnopf()->text(), u"Abbrechen"_s);
    EXPECT_EQ(a.text("ctl_1007"), u"Dateigröße: 97 KB"_s);

    // "Nein": it goes on.
    QTest::mouseClick(a.seiteDl().CancelKnopf(), Qt::LeftButton);
    EXPECT_EQ(a.fragen, QStringList { u"Soll die laufende Aktion abgebrochen werden ?"_s });
    // Gives a transfer that was stopped in spite of the "Nein" time to show itself.
    warte([] { return false; }, 100);
    EXPECT_TRUE(a.seiteDl().IstBeschaeftigt());
    EXPECT_TRUE(a.dlg->isVisible());
    // "Ja": stopped at once, nothing left, the page stays open.
    a.bJa = true;
    // Esc takes the same way as the button. Unlike during the version test, a "Ja" here stops only
    // the transfer and leaves the dialog open, so closing takes a second step.
    QTest::keyClick(a.dlg.get(), Qt::Key_Escape);
    ASSERT_TRUE(a.fertig());
    EXPECT_EQ(a.fragen.size(), 2);
    EXPECT_EQ(a.status(), u"Die Aktion wurde abgebrochen."_s);
    EXPECT_FALSE(QFile::exists(a.datei()));
    EXPECT_EQ(a.seiteDl().CancelKnopf()->text(), u"Fenster schließen"_s);
    EXPECT_TRUE(a.dlg->isVisible());
    // Closing now: no restart, one file frame.
    QTest::mouseClick(a.seiteDl().CancelKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warte([&] { return !a.dlg->isVisible(); }));
    ASSERT_TRUE(warte([&] { return a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD) == 1; }));
    EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_SCHLIESSEN), 0);
}

TEST(PageDownloadTest, ReplacesTheProgramOnlyWithACheckedFileAfterItEnded)
{
    // The installed program gets a tree of its own, so that the listing at the end sees only what
    // the replacement leaves there.
    TempTree inst;
    const QByteArray alt = "altes Programm";
    const QString ziel = inst.write(u"korvinax"_s, alt);
    // An unusual mode on purpose: a replaced file that merely got common rights such as 0755 would
    // not match it later.
    ASSERT_EQ(::chmod(QFile::encodeName(ziel).constData(), 0751), 0);

    {
        SCOPED_TRACE("an HTML page is no program");
        DownloadAufbau a(RohServer::http(200, "<html>Korvinax</html>"));
        a.block.ziel = ziel;
        // The target is accepted only if it is the program the peer's process runs, so both have
        // to name the same file.
        a.programmZiel = ziel;
        a.lade();
        ASSERT_TRUE(a.fertig());
        EXPECT_EQ(a.status(), u"Die heruntergeladene Datei ist kein gültiges Programm."_s);
        EXPECT_FALSE(QFile::exists(a.datei()));
        EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_SCHLIESSEN), 0);
        EXPECT_EQ(TempTree::read(ziel), alt);
    }
    {
        SCOPED_TRACE("a target that is not the peer's program");
        DownloadAufbau a(RohServer::http(200, "egal"));
        a.block.ziel = ziel;
        a.programmZiel = inst.file(u"anderes"_s);
        a.lade();
        EXPECT_EQ(a.status(), u"Download ist nicht möglich !"_s);
        // The one request is that for the list; the page refuses before it asks for the program.
        EXPECT_TRUE(a.update.anfragen().size() == 1);
    }
    const QByteArray neuesProgramm = [] {
        // Built only to learn the version the list will offer. It is gone again before the next
        // case starts, and the program made here fits them all because the test program's own
        // version does not change.
        DownloadAufbau probe({});
        return holvenartest::programmMitVersion(probe.neu);
    }();
    ASSERT_FALSE(neuesProgramm.isEmpty());
    {
        SCOPED_TRACE("the old program does not end: nothing replaced, the download kept");
        DownloadAufbau a(RohServer::http(200, neuesProgramm));
        a.block.ziel = ziel;
        a.programmZiel = ziel;
        a.lade();
        ASSERT_TRUE(a.fertig());
        // The peer is this very process, which goes on running. So the close request is sent, the
        // wait runs out after its 1000 ms and the replacement is given up.
        ASSERT_TRUE(warte([&] { return a.seiteDl().DownloadBehalten(); }, 15000));
        EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_SCHLIESSEN), 1);
        EXPECT_EQ(a.status(), u"Umkopieren der neuen Version nicht möglich !"_s);
        EXPECT_TRUE(a.seiteDl().VerschiebenKnopf()->isVisible());
        EXPECT_TRUE(a.seiteDl().Hinweis()->text().contains(u"wird  wieder aufgerufen"_s));
        EXPECT_EQ(TempTree::read(ziel), alt);
        // The checked download is kept for as long as the page is open, so that it can still be
        // saved elsewhere.
        EXPECT_EQ(TempTree::read(a.datei()), neuesProgramm);
        EXPECT_TRUE(SaveScreenshot(*a.dlg, u"Holvenar_Download"_s));
        // Closing deletes the download and starts no second program while the old one runs.
        QTest::mouseClick(a.seiteDl().CancelKnopf(), Qt::LeftButton);
        ASSERT_TRUE(warte([&] { return !a.dlg->isVisible(); }));
        EXPECT_FALSE(QFile::exists(a.datei()));
        EXPECT_TRUE(a.dlg->Komm().IstVerbunden());
    }
    {
        SCOPED_TRACE("a wrong hash");
        // A well-formed hash of 64 digits, so it is really compared. Version and program are
        // right, which leaves the hash as the only ground for refusal.
        DownloadAufbau a(RohServer::http(200, neuesProgramm), false, u"sha256:"_s + QString(64, u'0') + u'|');
        a.block.ziel = ziel;
        a.programmZiel = ziel;
        a.lade();
        ASSERT_TRUE(a.fertig());
        EXPECT_EQ(a.status(), u"Die heruntergeladene Datei ist kein gültiges Programm."_s);
        // The check comes before the close request: a bad file must not cost the user the running
        // program.
        EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_SCHLIESSEN), 0);
        EXPECT_EQ(TempTree::read(ziel), alt);
    }
    {
        SCOPED_TRACE("all correct, the old program ended: replaced, mode kept, new program started");
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(neuesProgramm, QCryptographicHash::Sha256).toHex());
        DownloadAufbau a(RohServer::http(200, neuesProgramm), false, u"sha256:"_s + hash + u'|');
        a.block.ziel = ziel;
        a.block.cmdLine = u"/bin/true"_s;
        a.programmZiel = ziel;
        // The version test still needs the connection to this process as its peer, so the number
        // is changed only afterwards.
        a.pruefe(a.block);
        // The peer has ended by the time the download is done: a finished child not yet collected
        // (a zombie counts as ended) stands in.
        const pid_t kind = ::fork();
        // The child must leave with _exit: a normal exit would run the handlers and flush the
        // buffers it shares with the test program.
        if (kind == 0)
            ::_exit(0);
        ASSERT_GT(kind, 0);
        ASSERT_TRUE(warte([kind] {
            // The name in brackets may itself hold spaces and brackets, so the state is looked for
            // after the last one: in "12 (a) b) Z 1" two characters on from it stands the Z.
            const QByteArray stat = TempTree::read(u"/proc/%1/stat"_s.arg(kind));
            return stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
        }));
        // From here on the page waits for the child's end, which has already happened. This has to
        // come before the press.
        a.dlg->Komm().m_dwParentProcessId = kind;
        QTest::mouseClick(a.seite().DownloadKnopf(), Qt::LeftButton);
        ASSERT_TRUE(warte([&] { return !a.dlg->isVisible(); }, 20000));
        EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_SCHLIESSEN), 1);
        EXPECT_EQ(TempTree::read(ziel), neuesProgramm);
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(ziel).constData(), &st), 0);
        // The mask drops the bits for the file type and leaves the rights, to be compared with the
        // mode set at the start.
        EXPECT_EQ(st.st_mode & 07777, mode_t(0751));
        EXPECT_FALSE(QFile::exists(a.datei()));
        // Hidden entries are listed too, so a temporary file or a backup left beside the program
        // would be noticed.
        EXPECT_EQ(QDir(inst.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { u"korvinax"_s });
        ::waitpid(kind, nullptr, 0);
    }
}

// The transfer on its own: asked to, it sums the bytes as they arrive over many pieces, and a sum
// is only ever that of the file the last complete download wrote.
TEST(PageDownloadTest, SumsTheBytesAsTheyArriveOnlyForACompleteDownload)
{
    // Large enough to arrive in many reads, and the odd 17 bytes keep the end off any round block
    // size.
    QByteArray gross(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < gross.size(); ++i)
        gross[i] = char((i * 7919) >> 5);
    const QByteArray klein = "Korvinax";
    RohServer server;
    CHolvenarDlg::Anschluss a;
    // No main program takes part: the dialog is never shown, and the page's Download is called
    // directly.
    a.komm.nParentPid = 0;
    a.strServer = server.basis();
    CHolvenarDlg dlg(a);
    CPageDownload& seite = *dlg.Download();
    TempTree tree;
    const QString ziel = tree.file(u"Korvinax.exe"_s);
    const struct
    {
        const char* what;
        QByteArray antwort;
        bool bSummieren;
        int nErgebnis;
    } faelle[] = {
        { "3 MB summed", RohServer::http(200, gross), true, CPageDownload::FERTIG },
        { "not asked to sum", RohServer::http(200, gross), false, CPageDownload::FERTIG },
        { "a small one summed", RohServer::http(200, klein), true, CPageDownload::FERTIG },
        { "cut after a sum", RohServer::http(200, gross.left(100000), gross.size()), true,
            CPageDownload::KEINE_VERBINDUNG },
    };
    // The order of the cases matters. Page and target file stay the same, so the second and the
    // last case each start with the sum and the file of the case before.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.what);
        server.seite(u"/software/Korvinax.exe"_s, f.antwort);
        std::optional<int> ergebnis;
        seite.Download(
            u"Korvinax.exe"_s, ziel, [&](int r) { ergebnis = r; }, f.bSummieren);
        ASSERT_TRUE(warte([&] { return ergebnis.has_value(); }));
        EXPECT_EQ(*ergebnis, f.nErgebnis);
        if (f.nErgebnis != CPageDownload::FERTIG) {
            EXPECT_FALSE(QFile::exists(ziel));
            // The earlier case left a valid sum and a file. After a failed transfer both must be
            // gone, or the old sum would be taken for that of the new file.
            EXPECT_FALSE(seite.DateiSumme().has_value());
            continue;
        }
        const QByteArray datei = TempTree::read(ziel);
        // The body starts 4 bytes after the blank line begins: with that at 60 in an answer of 72
        // bytes the file has 8. Length and matching end together mean the file is exactly the
        // body.
        EXPECT_EQ(datei.size(), f.antwort.size() - f.antwort.indexOf("\r\n\r\n") - 4);
        EXPECT_TRUE(f.antwort.endsWith(datei));
        if (f.bSummieren)
            EXPECT_EQ(seite.DateiSumme(), QCryptographicHash::hash(datei, QCryptographicHash::Sha256));
        else
            EXPECT_FALSE(seite.DateiSumme().has_value());
    }
}

// The wait for the main program's end, on its own: without a connection it sends nothing and
// only waits; the answer comes from the event loop.
TEST(MyCommWndChildTest, WaitParentEndAnswersWhenTheProcessEnds)
{
    struct Fall
    {
        const char* name;
        int nKindMs; ///< the peer ends after this long; -1: it stays
        bool bSammeln; ///< collected before the wait: its number is gone
        int nFristMs;
        bool bBeendet;
    };
    // The limit of 60000 ms lies beyond the 30000 the test waits, so a "true" can only come from
    // noticing the end. For the process that stays the limit is 300 ms, and running out gives
    // "false".
    const Fall faelle[] = {
        { "gone before the wait", 0, true, 60000, true },
        { "a zombie", 0, false, 60000, true },
        { "ends during a long wait", 300, false, 60000, true },
        { "stays", -1, false, 300, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const pid_t kind = ::fork();
        if (kind == 0) {
            // Stays until a signal ends it, which is the SIGKILL at the end of the loop.
            if (f.nKindMs < 0)
                ::pause();
            ::usleep(useconds_t(f.nKindMs) * 1000);
            ::_exit(0);
        }
        ASSERT_GT(kind, 0);
        // Blocks until the child has ended and removes its entry. Without this step it stays a
        // zombie, whose number still exists and which must count as ended all the same.
        if (f.bSammeln)
            ::waitpid(kind, nullptr, 0);
        CMyCommWndChild::Anschluss a;
        // Number 0 leaves the object without a connection; the process to wait for is then set
        // directly.
        a.nParentPid = 0;
        a.nWarteEndeMs = f.nFristMs;
        CMyCommWndChild komm(a);
        komm.m_dwParentProcessId = kind;
        std::optional<bool> antwort;
        int nAntworten = 0;
        komm.WaitParentEnd([&](bool bBeendet) {
            antwort = bBeendet;
            ++nAntworten;
        });
        // Even if the process is long gone, the answer must not come from inside the call, so a
        // caller can finish its own step first.
        EXPECT_FALSE(antwort.has_value()) << "answered before the event loop ran";
        QElapsedTimer uhr;
        uhr.start();
        ASSERT_TRUE(warte([&] { return antwort.has_value(); }, 30000));
        EXPECT_EQ(*antwort, f.bBeendet);
        EXPECT_LT(uhr.elapsed(), 30000);
        // One answer only, also when the limit passes later.
        warte([] { return false; }, f.nFristMs < 1000 ? f.nFristMs + 200 : 100);
        // In the case that stays the pause was 300 + 200 ms, well past the limit, so a second
        // answer would have been counted.
        EXPECT_EQ(nAntworten, 1);
        ::kill(kind, SIGKILL);
        ::waitpid(kind, nullptr, 0);
    }
}

} // namespace
