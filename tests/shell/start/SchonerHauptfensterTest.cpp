// The screen-saver guard through the real main window, offscreen, against a fake
// org.freedesktop.ScreenSaver on the tests' private session bus (a CTest fixture starts it,
// tests/presentation/SessionBus.sh): "DiaShow" with [Allgemein] ScreenSaver 0 holds one
// inhibition until Esc; "Als Vollbild anzeigen" with ScreenSaver 1 ends when the saver starts,
// and the picture view shows the picture where the window stopped, as after Esc; a show from a
// command file takes the mode from its own settings file.

#include "tests/shell/AppFixture.h"

#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/UtilUmgebung.h"
#include "presentation/WndScreen.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/DialogBarZoom.h"
#include "shell/views/BildView.h"
#include "tests/presentation/FakeSchonerDienste.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>

namespace {

QWidget* SchonerVollbildFenster()
{
    for (QWidget* p : QApplication::topLevelWidgets()) {
        if (p->objectName() == u"MAIN_KORVINAX_VOLLBILD"_s && p->isVisible())
            return p;
    }
    return nullptr;
}

class SchonerHauptfensterTest : public apptest::AppFixture
{
protected:
    void SetUp() override
    {
        if (!SchonerTestBus())
            GTEST_SKIP() << "needs the private session bus CTest starts (KORVINAX_TEST_BUS)";
        apptest::AppFixture::SetUp();
    }
};

TEST_F(SchonerHauptfensterTest, TheSlideShowInhibitsTheSaverAndTheFullScreenEndsWhenItStarts)
{
    const MONITORDATEN schirm { u"HDMI-1"_s, QRect(0, 0, 800, 600), QRect(0, 0, 800, 560), true };
    changeServices([schirm](CoreServices& s) {
        s.ui.monitorSource = [schirm] { return QList<MONITORDATEN> { schirm }; };
    });
    QStringList dateien;
    for (int i = 0; i < 3; ++i) {
        QImage bild(320, 240, QImage::Format_RGB32);
        bild.fill(QColor(70 * i, 100, 40));
        dateien.append(m_tmp.file(u"home/Fotos/schoner%1.jpg"_s.arg(i + 1)));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dateien.back()).path()));
        ASSERT_TRUE(bild.save(dateien.back(), "JPEG", 95));
    }
    schreibeIni("[Allgemein]\nScreenSaver=0\n[DIASHOW]\nZeit=60000\nMitSound=0\n");
    SchonerFakes fakes(true, false);
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc& doc = *m_pApp->Dokument();
    pFrame->OnShowFiles(dateien);
    QApplication::processEvents();
    const CBildArray& bilder = doc.GetBilder();
    ASSERT_EQ(bilder.GetSize(), 3);

    // "DiaShow": one inhibition while the show runs, given back by Esc.
    ASSERT_TRUE(pFrame->BefehlsDaten()->Ausfuehren(Res::ID_DIASHOW));
    QWidget* pFenster = SchonerVollbildFenster();
    ASSERT_NE(pFenster, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fakes.freedesktop.log.isEmpty(); }, 5000));
    EXPECT_EQ(fakes.freedesktop.log.join(u'|').toStdString(), "Inhibit Korvinax DiaShow");
    QTest::keyClick(pFenster, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SchonerVollbildFenster(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fakes.freedesktop.log.size() >= 2; }, 5000));
    EXPECT_EQ(fakes.freedesktop.log.join(u'|').toStdString(), "Inhibit Korvinax DiaShow|UnInhibit 41");

    // ScreenSaver 1: the full screen on the second picture ends when the saver starts.
    fakes.freedesktop.log.clear();
    ASSERT_NE(CIniFile::ProgramProfile(), nullptr);
    CIniFile::WriteInt(*CIniFile::ProgramProfile(), SettingsKeys::Allgemein::ScreenSaver, 1);
    for (qsizetype i = 0; i < bilder.GetSize(); ++i)
        doc.SetMarkiert(*bilder[i], i == 1);
    ASSERT_TRUE(pFrame->BefehlsDaten()->Ausfuehren(Res::ID_VOLLBILD));
    QApplication::processEvents();
    CBildView* pView = pFrame->BildView();
    ASSERT_EQ(pView->GetModus(), CBildView::MODUS_EINZELBILD);
    CMyDialogBarZoom* pZoom = pFrame->ZoomBar();
    if (!pZoom->IsVollbild())
        pZoom->VollbildBox()->click();
    QApplication::processEvents();
    ASSERT_NE(SchonerVollbildFenster(), nullptr);
    fakes.freedesktop.bAktiv = true;
    Q_EMIT fakes.freedesktop.ActiveChanged(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return SchonerVollbildFenster() == nullptr; }, 5000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pView->GetModus(), CBildView::MODUS_EINZELBILD);
    EXPECT_EQ(pView->GetBild(), bilder[1]);
    EXPECT_TRUE(fakes.freedesktop.log.filter(u"Inhibit"_s).isEmpty());
    beenden();
}

// A show from a command file reads the screen-saver mode from its own settings file: mode 1
// there ends it when the saver starts, although the program INI says 0 (and stays so).
TEST_F(SchonerHauptfensterTest, AShowFromACommandFileTakesTheSaverModeFromItsOwnSettings)
{
    const MONITORDATEN schirm { u"HDMI-1"_s, QRect(0, 0, 800, 600), QRect(0, 0, 800, 560), true };
    changeServices([schirm](CoreServices& s) {
        s.ui.monitorSource = [schirm] { return QList<MONITORDATEN> { schirm }; };
    });
    const QString strBilder = m_tmp.mkdir(u"home/Dias"_s);
    const QString strPfad = datenbank(
        u"dias"_s, u"Dias"_s, 2,
        [&](int i, CBild& bild) {
            QImage bild1(320, 240, QImage::Format_RGB32);
            bild1.fill(QColor(90 * i, 100, 40));
            const QString strDatei = strBilder + u"/dia%1.jpg"_s.arg(i);
            EXPECT_TRUE(bild1.save(strDatei, "JPEG", 95));
            bild.SetText(strDatei, CBild::TEXT_DATEINAME);
            bild.SetBildSize(320, 240);
        },
        false);
    schreibeIni(QByteArray("[Allgemein]\nScreenSaver=0\n[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2
        + "\n[Datenbank_Alle]\n" + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n"
        + eintrag(apptest::kKey2, u"Dias"_s, strPfad));
    const QString strShowIni
        = m_tmp.write(u"show.ini"_s, "[Allgemein]\r\nScreenSaver=1\r\n[DIASHOW]\r\nMitSound=0\r\n");
    // A minute per picture, without transitions.
    const QString strCmd
        = m_tmp.write(u"show.cmd"_s, "[CMD]\r\nDIA=-60000\r\nSHOW=2\r\nINI=" + strShowIni.toUtf8() + "\r\n");
    SchonerFakes fakes(true, false);
    ASSERT_TRUE(starten({ u"-Cmd="_s + strCmd }));
    auto* pFenster = qobject_cast<CWndScreen*>(SchonerVollbildFenster());
    ASSERT_NE(pFenster, nullptr) << "the command file opened the show";
    EXPECT_TRUE(pFenster->IsKommandodatei());
    fakes.freedesktop.bAktiv = true;
    Q_EMIT fakes.freedesktop.ActiveChanged(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return SchonerVollbildFenster() == nullptr; }, 5000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fakes.freedesktop.log.filter(u"Inhibit"_s).isEmpty())
        << qPrintable(fakes.freedesktop.log.join(u'|'));
    ASSERT_NE(CIniFile::ProgramProfile(), nullptr);
    EXPECT_EQ(CIniFile::GetInt(*CIniFile::ProgramProfile(), SettingsKeys::Allgemein::ScreenSaver), 0);
    beenden();
}

} // namespace
