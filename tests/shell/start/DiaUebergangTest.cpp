// A slide show's transition through the real main window, offscreen on a fake 320 x 240 screen:
// from a slide time of 3000 ms on the change's computation lasts half of it, on the program's
// long-operation pump, whose waits serve timer events and keep the keys from the window until the
// computation has ended; then the keys act and the frames play.

#include "tests/shell/AppFixture.h"

#include "core/list/BildArray.h"
#include "core/util/UtilUmgebung.h"
#include "presentation/WndScreen.h"
#include "resources/BefehlsIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>

namespace {

CWndScreen* DiaUebergangFenster()
{
    CWndScreen* p = CWndScreen::Aktives();
    return p && p->isVisible() ? p : nullptr;
}

class DiaUebergangTest : public apptest::AppFixture
{
};

TEST_F(DiaUebergangTest, KeysWaitForTheTransitionsComputationThenPauseOrEndTheShow)
{
    const MONITORDATEN schirm { u"HDMI-1"_s, QRect(0, 0, 320, 240), QRect(0, 0, 320, 240), true };
    changeServices([schirm](CoreServices& s) {
        s.ui.monitorSource = [schirm] { return QList<MONITORDATEN> { schirm }; };
    });
    QStringList dateien;
    for (int i = 0; i < 3; ++i) {
        QImage bild(160, 120, QImage::Format_RGB32);
        bild.fill(QColor(80 * i, 60, 200 - 80 * i));
        dateien.append(m_tmp.file(u"home/Fotos/uebergang%1.jpg"_s.arg(i + 1)));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dateien.back()).path()));
        ASSERT_TRUE(bild.save(dateien.back(), "JPEG", 95));
    }
    schreibeIni("[DIASHOW]\nZeit=3000\nRandom=0\nMitSound=0\nEndeLetztesBild=1\nUSpeed=5\n"
                "Ueberblendungsdauer=200\n");
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    CKorvinaxDoc& doc = *m_pApp->Dokument();
    pFrame->OnShowFiles(dateien);
    QApplication::processEvents();
    const CBildArray& bilder = doc.GetBilder();
    ASSERT_EQ(bilder.GetSize(), 3);

    ASSERT_TRUE(pFrame->BefehlsDaten()->Ausfuehren(Res::ID_DIASHOW));
    QApplication::processEvents();
    CWndScreen* w = DiaUebergangFenster();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GetBild(), bilder[0]);

    // Space while the first change is computed: a timer of the main loop presses it once the
    // pump runs, which it only can when the pump's waits serve timer events.
    bool bGedrueckt = false;
    QTimer beobachter;
    QObject::connect(&beobachter, &QTimer::timeout, [&] {
        if (!bGedrueckt && LongOperationPump::isBusy() && DiaUebergangFenster()) {
            bGedrueckt = true;
            QTest::keyClick(DiaUebergangFenster(), Qt::Key_Space);
            EXPECT_FALSE(DiaUebergangFenster()->IsPause()) << "the key waits for the computation";
        }
    });
    beobachter.start(5);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return w->GetBild() == bilder[1] && !LongOperationPump::isBusy(); }, 10000));
    beobachter.stop();
    EXPECT_TRUE(bGedrueckt);
    EXPECT_TRUE(w->IsPause()) << "Space paused the show once the change was computed";
    EXPECT_FALSE(w->IsTimerLaeuft());
    EXPECT_GE(w->UebergangFrames(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->IsUebergangAktiv(); }, 5000)) << "the frames play";
    EXPECT_EQ(doc.GetErstesMarkiertesBild(), bilder[1]) << "the grid's selection followed the show";

    // Esc ends the show and leaves the main window.
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DiaUebergangFenster(), nullptr);
    EXPECT_TRUE(pFrame->isVisible());
    beenden();
}

} // namespace
