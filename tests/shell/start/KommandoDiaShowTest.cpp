// A slide show started from a command file, through the whole program offscreen on a fake
// screen: the command file's SHOW=2 loads the current database and opens the full-screen show
// on its first picture; an outside starter waiting on the ready event (a listener of its own in
// a private runtime folder) hears of it exactly once, after a picture was painted; with
// CLOSE=1 Esc ends the show and the program with it; closing the main window closes the show
// first.

#include "tests/shell/AppFixture.h"

#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/util/UtilUmgebung.h"
#include "platform/ipc/NamedEvent.h"
#include "presentation/WndScreen.h"
#include "shell/doc/KorvinaxDoc.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtTest/QTest>

namespace {

class KommandoDiaShowTest : public apptest::AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        const QString strLaufzeit = m_tmp.mkdir(u"laufzeit"_s);
        ASSERT_TRUE(
            QFile::setPermissions(strLaufzeit, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_laufzeit = std::make_unique<EnvGuard>("XDG_RUNTIME_DIR", strLaufzeit.toUtf8());
        const MONITORDATEN schirm { u"HDMI-1"_s, QRect(0, 0, 1600, 1200), QRect(0, 0, 1600, 1160), true };
        changeServices([schirm](CoreServices& s) {
            s.ui.monitorSource = [schirm] { return QList<MONITORDATEN> { schirm }; };
        });
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        m_laufzeit.reset();
    }

    /// The current database "Dias" with three pictures in three colours, files linked from
    /// the database.
    void diaDatenbank()
    {
        const QString strBilder = m_tmp.mkdir(u"home/Dias"_s);
        const QString strPfad = datenbank(
            u"dias"_s, u"Dias"_s, 3,
            [&](int i, CBild& bild) {
                QImage bild1(320, 240, QImage::Format_RGB32);
                bild1.fill(kFarben[i - 1]);
                const QString strDatei = strBilder + u"/dia%1.jpg"_s.arg(i);
                EXPECT_TRUE(bild1.save(strDatei, "JPEG", 95));
                bild.SetText(strDatei, CBild::TEXT_DATEINAME);
                bild.SetBildSize(320, 240);
            },
            false);
        schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
            + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n" + eintrag(apptest::kKey2, u"Dias"_s, strPfad));
    }

    static CWndScreen* Fenster() { return CWndScreen::Aktives(); }

    static bool Nahe(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
            < 40;
    }

    const QColor kFarben[3] = { QColor(200, 40, 40), QColor(40, 160, 40), QColor(40, 40, 200) };
    std::unique_ptr<EnvGuard> m_laufzeit;
};

TEST_F(KommandoDiaShowTest, TheReadyEventComesOnceAfterTheFirstPictureAndCloseEndsTheProgram)
{
    diaDatenbank();
    struct Fall
    {
        const char* name;
        int nClose;
        bool bHauptfensterOffen; ///< after Esc
    };
    const Fall faelle[] = {
        { "CLOSE=1: Esc ends the program", 1, false },
        { "CLOSE=0: the main window stays", 0, true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The outside starter waits before the program starts.
        NamedEvent bereit(QString::fromLatin1(SettingsKeys::EventReadyForDiaShow));
        ASSERT_TRUE(bereit.isValid()) << qPrintable(bereit.errorString());
        const QString strShowIni = m_tmp.write(u"show.ini"_s, "[DIASHOW]\r\nMitSound=0\r\n");
        const QString strCmd = m_tmp.write(u"show.cmd"_s,
            "[CMD]\r\nDIA=1500\r\nSHOW=2\r\nDiaText=B,D\r\nFont=|Courier New\r\nCLOSE="
                + QByteArray::number(f.nClose) + "\r\nINI=" + strShowIni.toUtf8() + "\r\n");
        ASSERT_TRUE(starten({ u"-Cmd="_s + strCmd }));
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        ASSERT_NE(pFrame, nullptr);
        const CBildArray& bilder = m_pApp->Dokument()->GetBilder();
        ASSERT_EQ(bilder.GetSize(), 3);
        CWndScreen* pFenster = Fenster();
        ASSERT_NE(pFenster, nullptr) << "hint 16 opened the show";
        EXPECT_TRUE(pFenster->IsKommandodatei());
        EXPECT_EQ(pFenster->Zeit(), 1500);
        ASSERT_NE(pFenster->Einstellungen(), nullptr);
        EXPECT_EQ(pFenster->Einstellungen()->caption.order, u"2,256"_s);
        EXPECT_EQ(pFenster->Einstellungen()->caption.checkFlags, 258u);
        EXPECT_EQ(pFenster->Einstellungen()->font.lfFaceName, u"Courier New"_s);
        EXPECT_EQ(m_pApp->CmdInfo().m_nDia, -1) << "the show used the time up";
        EXPECT_TRUE(m_pApp->CmdInfo().m_strIni.isEmpty());

        // Set once the first picture is on screen.
        int nGesetzt = 0;
        QColor mitte;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (!bereit.wait(0))
                    return false;
                ++nGesetzt;
                mitte = QColor(pFenster->ScreenBitmap().pixel(800, 600));
                return true;
            },
            5000));
        EXPECT_TRUE(Nahe(mitte, kFarben[0])) << qPrintable(mitte.name());
        if (f.nClose)
            SaveScreenshot(*pFenster, u"KommandoDiaShow"_s);
        // The next picture is painted too, and the event stays quiet.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Fenster() && Fenster()->GetBild() == bilder[1]; }, 10000));
        QTest::qWait(50);
        while (bereit.wait(0))
            ++nGesetzt;
        EXPECT_EQ(nGesetzt, 1);

        QTest::keyClick(Fenster(), Qt::Key_Escape);
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Fenster(), nullptr);
        EXPECT_EQ(pFrame->isVisible(), f.bHauptfensterOffen);
        beenden();
    }
}

TEST_F(KommandoDiaShowTest, ClosingTheMainWindowClosesTheShowBeforeTheListGoes)
{
    diaDatenbank();
    const QString strCmd = m_tmp.write(u"show.cmd"_s, "[CMD]\r\nDIA=300\r\nSHOW=2\r\n");
    ASSERT_TRUE(starten({ u"-Cmd="_s + strCmd }));
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    QPointer<CWndScreen> pFenster = Fenster();
    ASSERT_FALSE(pFenster.isNull());
    // As the session's end closes every window: the main window first.
    pFrame->close();
    EXPECT_FALSE(pFrame->isVisible());
    EXPECT_EQ(Fenster(), nullptr) << "the show closed with the main window";
    // No tick of the show may reach the emptied list.
    QTest::qWait(700);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pFenster.isNull());
    beenden();
}

} // namespace
