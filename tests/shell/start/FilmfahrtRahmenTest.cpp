// "Filmerstellung (Filmfahrt) ..." through the real main window, offscreen: the program starts on a
// database "Urlaub" of one JPEG picture; the command waits for a selected picture, then opens the
// dialog on it with its start and end frames; "Erstellen" asks the compression in the program's
// dialog and writes the ride that ffprobe plays for 5.04 s at the own film size; "Film anzeigen"
// plays it in the film player; the keys go into [Filmfahrt].

#include "tests/shell/AppFixture.h"

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/BefehlsIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"

#include <QtCore/QBuffer>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

class FilmfahrtRahmenTest : public apptest::AppFixture
{
protected:
    bool an(int nID)
    {
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        pFrame->BefehlsDaten()->AktualisiereAlle();
        QAction* p = pFrame->Aktion(nID);
        return p && p->isEnabled();
    }
};

TEST_F(FilmfahrtRahmenTest, CommandMakesTheRideOverTheSelectedPicture)
{
    const QString strUrlaub = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 1, [](int, CBild& bild) {
        bild.SetBildSize(320, 240);
        bild.SetExtention(u"jpg"_s);
    });
    QImage bild(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            bild.setPixel(x, y, y < 120 ? (x < 160 ? qRgb(255, 0, 0) : qRgb(0, 255, 0)) : qRgb(0, 0, 255));
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "JPG", 95);
    m_tmp.write(u"Bilder/Urlaub/0000/0001.jpg"_s, bytes);
    urlaubEintragen(strUrlaub);
    schreibeIni(ini() + "[Filmfahrt]\nFilmgroesse=2\nBreite=160\nHoehe=120\n");
    CMainFrame* pFrame = starteFenster();
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 1);
    EXPECT_FALSE(an(Res::ID_FILM_FILMFAHRT)) << "no picture selected";
    klickeZelle(0);
    ASSERT_TRUE(an(Res::ID_FILM_FILMFAHRT));

    const QString film = m_tmp.file(u"home/Filme/Fahrt"_s);
    QStringList gesehen;
    QTimer::singleShot(0, [&] {
        QWidget* dlg = QApplication::activeModalWidget();
        if (!dlg) {
            ADD_FAILURE() << "no dialog";
            return;
        }
        gesehen << dlg->windowTitle();
        gesehen << dlg->findChild<QLabel*>(u"ctl_1122"_s)->text().section(u',', 2, 3).trimmed();
        dlg->findChild<QLineEdit*>(u"ctl_8002"_s)->setText(film);
        QTimer::singleShot(0, [&] {
            QWidget* frage = QApplication::activeModalWidget();
            if (!frage) {
                ADD_FAILURE() << "no compression dialog";
                return;
            }
            gesehen << frage->windowTitle();
            frage->findChild<QListWidget*>(u"ctl_9711"_s)->setCurrentRow(1);
            QTest::mouseClick(frage->findChild<QPushButton*>(u"ctl_1"_s), Qt::LeftButton);
        });
        QTest::mouseClick(dlg->findChild<QPushButton*>(u"ctl_2849"_s), Qt::LeftButton);
        gesehen << dlg->findChild<QLabel*>(u"ctl_1167"_s)->text();
        QTest::mouseClick(dlg->findChild<QPushButton*>(u"ctl_2856"_s), Qt::LeftButton);
        for (QWidget* pFenster : QApplication::topLevelWidgets())
            if (pFenster->isVisible() && pFenster->windowTitle().startsWith(u"Filmanzeige"_s))
                gesehen << pFenster->windowTitle();
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    pFrame->Aktion(Res::ID_FILM_FILMFAHRT)->trigger();
    // The end frame was placed last: the information line shows its size in picture pixels.
    EXPECT_EQ(gesehen,
        (QStringList { u"Filmerstellung (Filmfahrt)"_s, gesehen.value(1), u"Videokomprimierung"_s,
            u"125 von 125"_s, u"Filmanzeige  (Fahrt.avi)"_s }));
    EXPECT_TRUE(gesehen.value(1).startsWith(u"Breite="_s)) << qPrintable(gesehen.value(1));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    const QString avi = film + u".avi"_s;
    ASSERT_TRUE(QFileInfo::exists(avi));
    QProcess probe;
    probe.start(u"ffprobe"_s,
        { "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=codec_name,width,height,duration",
            "-of", "default=noprint_wrappers=1", avi });
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed(),
        u"codec_name=mjpeg\nwidth=160\nheight=120\nduration=5.040000"_s);
    EXPECT_EQ(iniWert(u"Filmfahrt"_s, u"Datei"_s), avi);
    EXPECT_EQ(iniWert(u"Filmfahrt"_s, u"Filmgroesse"_s), u"2"_s);
    beenden();
}

} // namespace
