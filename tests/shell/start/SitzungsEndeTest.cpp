// The end of the run from outside and what the start shows around the main window, in-process:
// SIGTERM and SIGHUP run the main window's normal close (also in the middle of a long
// operation), the named-file start shows the waiting window only while the folder loads, and
// the text pane's logo runs after the start.

#include "shell/start/SitzungsEnde.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoSQLite.h"
#include "core/ini/MyRecentFileList.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MainFrame.h"
#include "shell/start/KorvinaxApp.h"
#include "shell/start/StartAnschluss.h"
#include "shell/views/TextView.h"
#include "tests/shell/AppFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/anim/AnimWnd.h"
#include "ui/work/LongOperationPump.h"
#include "ui/work/WaitFenster.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <csignal>

using namespace Qt::StringLiterals;

namespace {

class SitzungsEndeTest : public apptest::AppFixture
{
protected:
    /// Runs the event loop as main does until the program ends it; `nach` runs first, from
    /// the loop. The loop's result, or -1 when nothing ended it within ten seconds.
    static int laufen(const std::function<void()>& nach)
    {
        QTimer::singleShot(0, qApp, nach);
        QTimer notbremse;
        notbremse.setSingleShot(true);
        QObject::connect(&notbremse, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
        notbremse.start(10000);
        return QApplication::exec();
    }

    /// Types `strText` into the description of the picture the text pane shows.
    void beschreibe(const QString& strText)
    {
        auto* pFeld = m_pApp->Hauptfenster()->findChild<QWidget*>(u"ctl_1000"_s);
        ASSERT_NE(pFeld, nullptr);
        ASSERT_TRUE(pFeld->isEnabled()) << "the text pane shows no picture";
        pFeld->setFocus();
        QTest::keyClick(pFeld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pFeld, strText);
    }

    static struct sigaction handler(int nSignal)
    {
        struct sigaction jetzt = {};
        ::sigaction(nSignal, nullptr, &jetzt);
        return jetzt;
    }
};

TEST_F(SitzungsEndeTest, ATerminationSignalClosesTheWindowAsTheUserDoes)
{
    for (const int nSignal : SitzungsEnde::kSignale) {
        SCOPED_TRACE(nSignal);
        const auto vorher = handler(nSignal);
        const QString strPfad = iniMitDatenbank(u"db%1"_s.arg(nSignal), u"Urlaub"_s, 3);
        ASSERT_TRUE(starten());
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        CKorvinaxDoc* pDoc = m_pApp->Dokument();
        ASSERT_TRUE(pDoc->GetKuvo()->IsOpen());
        // Every picture in the grid, the first one in the text pane.
        pDoc->LadenUndAnzeigen(true);
        QApplication::processEvents();
        pFrame->setGeometry(40, 50, 900, 640);
        beschreibe(u"Zuletzt getippt"_s);
        ASSERT_NE(pFrame->TextView()->GetBild(), nullptr);
        const qint64 nKey = pFrame->TextView()->GetBild()->m_nKey;

        EXPECT_EQ(laufen([nSignal] { ::raise(nSignal); }), 0) << "the loop was not ended";

        // The close stored the text typed last, the placement and the tool bar, put the
        // database on the recent list and closed it.
        EXPECT_FALSE(pFrame->isVisible());
        EXPECT_EQ(iniWert(u"Allgemein"_s, u"cx"_s), u"900"_s);
        EXPECT_EQ(iniWert(u"Allgemein"_s, u"cy"_s), u"640"_s);
        EXPECT_FALSE(iniWert(u"Allgemein"_s, u"Toolbar2"_s).isEmpty());
        EXPECT_FALSE(pDoc->GetKuvo()->IsOpen());
        ASSERT_NE(m_pApp->RecentDB(), nullptr);
        EXPECT_EQ((*m_pApp->RecentDB())[0], QString::fromLatin1(apptest::kKey2));
        m_pApp->ExitInstance();
        m_pApp.reset();
        CKuvoSQLite db;
        ASSERT_TRUE(db.Open(CKuvo::MakeDatenbankFileName(strPfad + u'/', true), false, true));
        QList<QStringList> zeilen;
        ASSERT_TRUE(db.GetTable(
            QByteArray("SELECT Beschreibung FROM [TEXT] WHERE ID=" + QByteArray::number(nKey)).constData(),
            zeilen));
        ASSERT_EQ(zeilen.size(), 2) << "the header row and the picture's";
        EXPECT_EQ(zeilen[1].value(0), u"Zuletzt getippt"_s) << "the text typed last was lost";
        // The handler the process had before the run is back.
        EXPECT_EQ(handler(nSignal).sa_handler, vorher.sa_handler);
    }
}

TEST_F(SitzungsEndeTest, ASignalDuringALongOperationStopsItAndClosesAfterIt)
{
    iniMitDatenbank(u"db"_s, u"Urlaub"_s, 3);
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    bool bAbbruchGesehen = false;
    bool bOffenWaehrendDerArbeit = false;
    const int nErgebnis = laufen([&] {
        LongOperationPump pumpe;
        pumpe.run([&] {
            ::raise(SIGTERM);
            QElapsedTimer uhr;
            uhr.start();
            while (!pumpe.abortRequested() && uhr.elapsed() < 5000)
                pumpe.poll();
            bAbbruchGesehen = pumpe.abortRequested();
            bOffenWaehrendDerArbeit = pFrame->isVisible() && m_pApp->Dokument()->GetKuvo()->IsOpen();
        });
    });
    EXPECT_EQ(nErgebnis, 0);
    EXPECT_TRUE(bAbbruchGesehen) << "the work was not told to stop";
    EXPECT_TRUE(bOffenWaehrendDerArbeit) << "the close ran under the work";
    EXPECT_FALSE(pFrame->isVisible());
    EXPECT_FALSE(m_pApp->Dokument()->GetKuvo()->IsOpen());
    beenden();
}

TEST_F(SitzungsEndeTest, TheWaitingWindowStandsWhileANamedFileLoads)
{
    struct Fall
    {
        const char* name;
        bool bDatei;
    };
    const Fall faelle[] = {
        { "a named file: shown during the load", true },
        { "the current database: not shown", false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString strPfad = iniMitDatenbank(u"stick/%1"_s.arg(fall.bDatei), u"Stick"_s, 2);

        // What the window met: the pictures listed when it showed and when it closed.
        struct Beobachter : QObject
        {
            const std::unique_ptr<CKorvinaxApp>* pApp = nullptr;
            QList<qsizetype> beimZeigen, beimSchliessen;
            bool bHauptfensterSichtbar = false;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                auto* pWarten = dynamic_cast<CWaitFenster*>(o);
                if (!pWarten || !*pApp || !(*pApp)->Dokument())
                    return false;
                const qsizetype n = (*pApp)->Dokument()->GetBilder().GetSize();
                if (e->type() == QEvent::Show) {
                    beimZeigen.append(n);
                    bHauptfensterSichtbar = (*pApp)->Hauptfenster()->isVisible();
                    SaveScreenshot(*pWarten, u"start-warten"_s);
                } else if (e->type() == QEvent::Close) {
                    beimSchliessen.append(n);
                }
                return false;
            }
        } beobachter;
        beobachter.pApp = &m_pApp;
        qApp->installEventFilter(&beobachter);
        ASSERT_TRUE(starten(fall.bDatei ? QStringList { strPfad + u"/Korvinax.info"_s } : QStringList {}));
        qApp->removeEventFilter(&beobachter);

        if (fall.bDatei) {
            EXPECT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 2);
            EXPECT_EQ(beobachter.beimZeigen, QList<qsizetype> { 0 }) << "shown once, before the load";
            EXPECT_FALSE(beobachter.bHauptfensterSichtbar);
            EXPECT_EQ(beobachter.beimSchliessen, QList<qsizetype> { 2 }) << "closed once, after the load";
        } else {
            EXPECT_TRUE(beobachter.beimZeigen.isEmpty());
        }
        for (QWidget* pFenster : QApplication::topLevelWidgets())
            EXPECT_FALSE(dynamic_cast<CWaitFenster*>(pFenster) && pFenster->isVisible());
        beenden();
    }
}

TEST_F(SitzungsEndeTest, TheTextPaneRunsItsLogoAfterTheStart)
{
    // The hand-over of the program, with the recording one's answers for everything else.
    struct LogoAnschluss : apptest::RecordingAnschluss
    {
        void StarteLogo() override { StartAnschluss().StarteLogo(); }
    };
    struct Fall
    {
        const char* animation; // [Allgemein] Animation, null: not set
        int nStil; // the style shown, 0: none
    };
    const Fall faelle[] = { { nullptr, 1 }, { "3", 3 }, { "0", 0 } };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.animation ? fall.animation : "unset");
        iniMitDatenbank(u"db%1"_s.arg(fall.nStil), u"Urlaub"_s, 1, 0,
            fall.animation ? QByteArray("[Allgemein]\nAnimation=") + fall.animation + "\n" : QByteArray());
        LogoAnschluss logo;
        CKorvinaxApp::Umgebung u = umgebung();
        u.anschluss = &logo;
        m_pApp = std::make_unique<CKorvinaxApp>(std::move(u));
        ASSERT_TRUE(m_pApp->InitInstance());
        CTextView* pText = m_pApp->Hauptfenster()->TextView();
        ASSERT_NE(pText, nullptr);
        EXPECT_EQ(pText->GetLogo(), -1) << "the logo waits for the shown window";
        QApplication::processEvents();
        EXPECT_EQ(pText->GetLogo(), fall.nStil);
        EXPECT_EQ(pText->GetLogoFenster() != nullptr, fall.nStil != 0);
        if (fall.nStil == 3)
            SaveScreenshot(*m_pApp->Hauptfenster(), u"start-logo"_s);
        beenden();
    }
}

} // namespace
