// The full-screen window through the real main window, offscreen on a fake 1600 x 1200
// screen: "Als Vollbild anzeigen" with "Vollbild" ticked opens it on the current picture, its
// keys and a double click move the main window's selection, Esc closes it and the picture view shows the
// picture where it stopped, without opening the window again. The two slide-show commands run a show over the
// main window's navigation.

#include "tests/shell/AppFixture.h"

#include "core/list/BildArray.h"
#include "core/util/UtilUmgebung.h"
#include "presentation/WndScreen.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/DialogBarZoom.h"
#include "shell/views/BildView.h"
#include "tests/support/Screenshot.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>

namespace {

QWidget* VollbildFenster()
{
    for (QWidget* p : QApplication::topLevelWidgets()) {
        if (p->objectName() == u"MAIN_KORVINAX_VOLLBILD"_s && p->isVisible())
            return p;
    }
    return nullptr;
}

class VollbildTest : public apptest::AppFixture
{
};

TEST_F(VollbildTest, ShowAsFullScreenOpensTheWindowAndEscBringsThePictureBack)
{
    const MONITORDATEN schirm { u"HDMI-1"_s, QRect(0, 0, 1600, 1200), QRect(0, 0, 1600, 1160), true };
    changeServices([schirm](CoreServices& s) {
        s.ui.monitorSource = [schirm] { return QList<MONITORDATEN> { schirm }; };
    });
    const QColor farben[] = { QColor(200, 40, 40), QColor(40, 160, 40), QColor(40, 40, 200) };
    QStringList dateien;
    for (int i = 0; i < 3; ++i) {
        QImage bild(640, 480, QImage::Format_RGB32);
        bild.fill(farben[i]);
        dateien.append(m_tmp.file(u"home/Fotos/urlaub%1.jpg"_s.arg(i + 1)));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dateien.back()).path()));
        ASSERT_TRUE(bild.save(dateien.back(), "JPEG", 95));
    }
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(m_pApp->Dokument(), nullptr);
    CKorvinaxDoc& doc = *m_pApp->Dokument();
    // The files shown as pictures of no database, as when named on the command line.
    pFrame->OnShowFiles(dateien);
    QApplication::processEvents();
    ASSERT_EQ(doc.GetBilder().GetSize(), 3);
    CBildView* pView = pFrame->BildView();
    CMyDialogBarZoom* pZoom = pFrame->ZoomBar();
    ASSERT_TRUE(pZoom->VollbildBox()->isEnabled())
        << "the full-screen window is available " << pZoom->isEnabled()
        << pZoom->VollbildBox()->isEnabledTo(pZoom);

    // The first picture alone in the picture view, then "Vollbild" ticked: the bar asks for
    // the picture again, and the window opens on it.
    ASSERT_TRUE(doc.SetMarkiert(*doc.GetBilder()[0], true));
    // "Als Vollbild anzeigen" as the menu and the tool bar run it.
    ASSERT_TRUE(pFrame->BefehlsDaten()->Ausfuehren(Res::ID_VOLLBILD));
    QApplication::processEvents();
    ASSERT_EQ(pView->GetModus(), CBildView::MODUS_EINZELBILD);
    EXPECT_EQ(VollbildFenster(), nullptr);
    pZoom->VollbildBox()->click();
    QApplication::processEvents();
    QWidget* pFenster = VollbildFenster();
    ASSERT_NE(pFenster, nullptr);
    EXPECT_EQ(pFenster->geometry(), QRect(0, 0, 1600, 1200));
    const auto mitte = [&] { return QColor(pFenster->grab().toImage().pixel(800, 600)); };
    const auto nahe = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
            < 30;
    };
    EXPECT_TRUE(nahe(mitte(), farben[0])) << qPrintable(mitte().name());

    // A double click pages once, by its first press (through the window system, as a user's
    // comes): the right button on to the second picture, the left one back to the first.
    QTest::mouseDClick(pFenster->windowHandle(), Qt::RightButton, Qt::NoModifier, QPoint(800, 600));
    EXPECT_TRUE(nahe(mitte(), farben[1])) << qPrintable(mitte().name());
    EXPECT_EQ(doc.GetErstesMarkiertesBild(), doc.GetBilder()[1]);
    QTest::mouseDClick(pFenster->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(800, 600));
    EXPECT_TRUE(nahe(mitte(), farben[0])) << qPrintable(mitte().name());
    EXPECT_EQ(doc.GetErstesMarkiertesBild(), doc.GetBilder()[0]);

    // Page Down moves the main window's selection along.
    QTest::keyClick(pFenster, Qt::Key_PageDown);
    EXPECT_TRUE(nahe(mitte(), farben[1])) << qPrintable(mitte().name());
    EXPECT_EQ(doc.GetErstesMarkiertesBild(), doc.GetBilder()[1]);
    SaveScreenshot(*pFenster, u"Vollbild-Hauptfenster"_s);

    // Esc: the window goes, the view shows the second picture alone and opens nothing.
    QTest::keyClick(pFenster, Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(VollbildFenster(), nullptr);
    EXPECT_EQ(pView->GetModus(), CBildView::MODUS_EINZELBILD);
    EXPECT_EQ(pView->GetBild(), doc.GetBilder()[1]);
    EXPECT_TRUE(pZoom->IsVollbild()) << "the box stays ticked";
    EXPECT_FALSE(pFrame->isMinimized());
    beenden();
}

TEST_F(VollbildTest, TheSlideShowCommandsRunAShowThroughTheMainWindowsSelection)
{
    const MONITORDATEN schirm { u"HDMI-1"_s, QRect(0, 0, 1600, 1200), QRect(0, 0, 1600, 1160), true };
    changeServices([schirm](CoreServices& s) {
        s.ui.monitorSource = [schirm] { return QList<MONITORDATEN> { schirm }; };
    });
    QStringList dateien;
    for (int i = 0; i < 4; ++i) {
        QImage bild(320, 240, QImage::Format_RGB32);
        bild.fill(QColor(60 * i, 100, 40));
        dateien.append(m_tmp.file(u"home/Fotos/dia%1.jpg"_s.arg(i + 1)));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dateien.back()).path()));
        ASSERT_TRUE(bild.save(dateien.back(), "JPEG", 95));
    }
    // A short period (long enough that no change slips between two looks); random order, which
    // the marked start turns off.
    schreibeIni("[DIASHOW]\nZeit=400\nRandom=1\nMitSound=0\nEndeLetztesBild=1\n");
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc& doc = *m_pApp->Dokument();
    pFrame->OnShowFiles(dateien);
    QApplication::processEvents();
    const CBildArray& bilder = doc.GetBilder();
    ASSERT_EQ(bilder.GetSize(), 4);
    const auto gezeigt = [&]() -> qsizetype {
        auto* p = qobject_cast<CWndScreen*>(VollbildFenster());
        return p ? bilder.Find(p->GetBild()) : -1;
    };

    // 32932 from the second picture: the third and the fourth follow in order, then the show
    // ends with the last one selected.
    for (qsizetype i = 0; i < bilder.GetSize(); ++i)
        doc.SetMarkiert(*bilder[i], i == 1);
    ASSERT_TRUE(pFrame->BefehlsDaten()->Ausfuehren(Res::ID_DIASHOW_MARKIERT));
    QApplication::processEvents();
    ASSERT_EQ(gezeigt(), 1);
    QList<qsizetype> folge { 1 };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const qsizetype n = gezeigt();
            if (n >= 0 && n != folge.back())
                folge.append(n);
            return n < 0;
        },
        10000));
    EXPECT_EQ(folge, (QList<qsizetype> { 1, 2, 3 }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(doc.GetErstesMarkiertesBild(), bilder[3]) << "the grid's selection followed the show";

    // 32806 with random order: a random first picture, Esc ends the show.
    ASSERT_TRUE(pFrame->BefehlsDaten()->Ausfuehren(Res::ID_DIASHOW));
    QApplication::processEvents();
    QWidget* pFenster = VollbildFenster();
    ASSERT_NE(pFenster, nullptr);
    EXPECT_GE(gezeigt(), 0);
    QTest::keyClick(pFenster, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(VollbildFenster(), nullptr);
    beenden();
}

} // namespace
