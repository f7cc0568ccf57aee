// The version-check program's dialog in-process, offscreen: its end talks to a recording server
// in a temporary helper folder (as the main program's would), the update server is a raw server
// on loopback.

#include "helpers/holvenar/HolvenarDlg.h"
#include "helpers/holvenar/HolvenarApp.h"
#include "helpers/holvenar/HolvenarTexte.h"
#include "helpers/holvenar/PageDownload.h"
#include "helpers/holvenar/PageVersionstest.h"
#include "helpers/holvenar/StatusLine.h"
#include "tests/holvenar/HolvenarTestHilfen.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <csignal>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using holvenartest::RohServer;
using holvenartest::warte;

namespace {

// The main program's end as the helper sees it: a local server named after this process that
// records every frame it gets.
struct Hauptprogramm
{
    TempTree tree;
    QString ordner = tree.mkdir(u"korvinax"_s);
    QString modul = ordner + u"/Holvenar-abcdef/Holvenar"_s;
    QLocalServer server;
    QList<QLocalSocket*> verbindungen;
    QList<HolvenarKomm::Rahmen> rahmen;
    HolvenarKomm::RahmenLeser leser;

    Hauptprogramm()
    {
        server.listen(CMyCommWndChild::ServerPfad(ordner, QCoreApplication::applicationPid()));
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* p = server.nextPendingConnection()) {
                verbindungen.append(p);
                QObject::connect(p, &QLocalSocket::readyRead, [this, p] {
                    leser.Nimm(p->readAll());
                    while (auto r = leser.Naechster())
                        rahmen.append(*r);
                });
            }
        });
    }
    void sende(quint32 nCode, const QByteArray& daten)
    {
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
    Hauptprogramm haupt;
    RohServer update;
    QStringList hinweise;
    QStringList fragen;
    bool bJa = false;
    std::unique_ptr<CHolvenarDlg> dlg;

    explicit Aufbau(const QByteArray& antwort, uid_t peerUid = uid_t(-1))
        : update(antwort)
    {
        CHolvenarDlg::Anschluss a;
        a.komm.strHelferOrdner = haupt.ordner;
        a.komm.nParentPid = QCoreApplication::applicationPid();
        a.komm.strModulPfad = haupt.modul;
        a.komm.peerUid = peerUid;
        a.komm.nPauseMs = 10;
        a.strServer = update.basis();
        a.hinweis = [this](const QString& text) { hinweise << text; };
        a.frage = [this](const QString& text) {
            fragen << text;
            return bJa;
        };
        dlg = std::make_unique<CHolvenarDlg>(a);
        dlg->show();
    }

    bool verbunden()
    {
        return warte([this] { return dlg->Komm().IstVerbunden() && !haupt.verbindungen.isEmpty(); });
    }
    QString status() const { return dlg->StatusLine()->Text(); }
    CPageVersionstest& seite() const { return *dlg->Versionstest(); }
    /// Sends the block and waits until the test has ended.
    void pruefe(const holvenartest::Block& block = {})
    {
        ASSERT_TRUE(verbunden());
        haupt.sende(HolvenarKomm::CODE_COMMDATA, block.bytes());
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
            const QRect fenster = a.dlg->frameGeometry().translated(-a.dlg->geometry().topLeft());
            const QRect r = a.seite().geometry();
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
            QTest::mouseClick(a.dlg->Download()->CancelKnopf(), Qt::LeftButton);
            EXPECT_TRUE(warte([&] { return a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD) == 1; }));
            EXPECT_FALSE(a.dlg->isVisible());
        }
    }
}

TEST(HolvenarDlgTest, CancelWhileBusyAsksAndNoKeepsItRunning)
{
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
    QCoreApplication::processEvents();
    EXPECT_TRUE(a.dlg->isVisible());
    EXPECT_TRUE(a.fragen.isEmpty());

    // Esc asks; "Nein" keeps it running.
    QTest::keyClick(a.dlg.get(), Qt::Key_Escape);
    ASSERT_TRUE(warte([&] { return a.fragen.size() == 1; }));
    EXPECT_EQ(a.fragen.first(), u"Soll die laufende Aktion abgebrochen werden ?"_s);
    EXPECT_TRUE(a.dlg->isVisible());
    EXPECT_TRUE(a.seite().IstBeschaeftigt());
    EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD), 0);

    // "Ja" ends the fetch, sends the file once and closes.
    a.bJa = true;
    QTest::mouseClick(a.seite().CancelKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warte([&] { return !a.dlg->isVisible(); }));
    EXPECT_EQ(a.fragen.size(), 2);
    EXPECT_TRUE(a.dlg->m_bClosing);
    ASSERT_TRUE(warte([&] { return a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD) == 1; }));
    const auto it = std::find_if(a.haupt.rahmen.cbegin(), a.haupt.rahmen.cend(),
        [](const auto& r) { return r.code == HolvenarKomm::CODE_HELFERPFAD; });
    EXPECT_EQ(it->daten, HolvenarKomm::Utf16MitNul(a.haupt.modul));
    // A second way out sends nothing more.
    a.dlg->Schliessen();
    warte([] { return false; }, 100);
    EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD), 1);
}

TEST(HolvenarDlgTest, ClosingIdleSendsOneFileFrame)
{
    Aufbau a(RohServer::http(200, "Korvinax.zip|1.0.0.3|"));
    a.pruefe();
    QTest::keyClick(a.dlg.get(), Qt::Key_Escape);
    ASSERT_TRUE(warte([&] { return !a.dlg->isVisible(); }));
    EXPECT_TRUE(a.fragen.isEmpty()); // idle: no question
    ASSERT_TRUE(warte([&] { return a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD) == 1; }));
    warte([] { return false; }, 100);
    EXPECT_EQ(a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD), 1);
    EXPECT_EQ(a.haupt.rahmen.size(), 1);
}

TEST(HolvenarDlgTest, StartsOnlyOnAFullBlockFromTheRightPeer)
{
    {
        SCOPED_TRACE("code other than 1, a short block, a block without NUL");
        Aufbau a(RohServer::http(200, "Korvinax.zip|1.0.0.10|"));
        ASSERT_TRUE(a.verbunden());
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
        a.pruefe();
        EXPECT_EQ(a.status(), u"Es steht eine neuere Version zur Verfügung."_s);
    }
    {
        SCOPED_TRACE("a peer of another user");
        Aufbau a(RohServer::http(200, "Korvinax.zip|1.0.0.10|"), ::geteuid() + 1);
        ASSERT_TRUE(warte([&] { return !a.dlg->Komm().Spur().isEmpty(); }));
        EXPECT_TRUE(a.dlg->Komm().Spur().first().contains(u"abgewiesen"_s));
        EXPECT_FALSE(a.dlg->Komm().IstVerbunden());
        // Whatever the server would send reaches nobody; closing sends nothing.
        warte([] { return false; }, 100);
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
    EXPECT_TRUE(a.dlg->isVisible());
}

TEST(HolvenarDlgTest, ASignalTakesTheWayOutAndAbortsTheFetch)
{
    Aufbau a({}); // a fetch that would hang
    ASSERT_TRUE(CHolvenarApp::BeobachteSignale(*a.dlg));
    ASSERT_TRUE(a.verbunden());
    a.haupt.sende(HolvenarKomm::CODE_COMMDATA, holvenartest::Block().bytes());
    ASSERT_TRUE(warte([&] { return a.seite().IstBeschaeftigt() && !a.update.anfragen().isEmpty(); }));
    ::raise(SIGTERM);
    ASSERT_TRUE(warte([&] { return !a.dlg->isVisible(); }));
    EXPECT_TRUE(a.fragen.isEmpty()); // a session's end asks nothing
    EXPECT_FALSE(a.seite().IstBeschaeftigt());
    ASSERT_TRUE(warte([&] { return a.haupt.anzahl(HolvenarKomm::CODE_HELFERPFAD) == 1; }));
}

} // namespace
