// "Filmerstellung (DiaShow) ..." through the real main window, offscreen: the command opens the
// dialog over the window on the shown list; "Erstellen" asks the compression in the program's
// dialog and makes a film of the shown pictures that ffprobe plays to its end; "Film anzeigen"
// plays it in the film player; the dialog's settings go into [Filmerstellung].

#include "tests/shell/AppFixture.h"

#include "core/list/BildArray.h"
#include "resources/BefehlsIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

class FilmerstellungRahmenTest : public apptest::AppFixture
{
};

TEST_F(FilmerstellungRahmenTest, CommandMakesAFilmOfTheShownPictures)
{
    QStringList dateien;
    for (int i = 0; i < 3; ++i) {
        QImage bild(200, 150, QImage::Format_RGB32);
        bild.fill(QColor(80 * i, 60, 200 - 80 * i));
        dateien.append(m_tmp.file(u"home/Fotos/film%1.jpg"_s.arg(i + 1)));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dateien.back()).path()));
        ASSERT_TRUE(bild.save(dateien.back(), "JPEG", 95));
    }
    schreibeIni("[DIASHOW]\nMitSound=0\nUSpeed=20\n"
                "[Filmerstellung]\nFilmgroesse=2\nBreite=160\nHoehe=120\nZeit=400\n");
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    pFrame->OnShowFiles(dateien);
    QApplication::processEvents();
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 3);

    const QString film = m_tmp.file(u"home/Filme/Ferien"_s);
    QStringList gesehen;
    QTimer::singleShot(0, [&] {
        QWidget* dlg = QApplication::activeModalWidget();
        if (!dlg) {
            ADD_FAILURE() << "no dialog";
            return;
        }
        gesehen << dlg->windowTitle();
        EXPECT_EQ(dlg->parentWidget(), pFrame);
        gesehen << dlg->findChild<QWidget*>(u"ctl_1176"_s)->property("text").toString();
        dlg->findChild<QLineEdit*>(u"ctl_8002"_s)->setText(film);
        // The compression dialog of the film writer, asked before the work starts.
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
        // "Film anzeigen": the program's film player beside the main window plays the new film.
        auto* pAnzeigen = dlg->findChild<QPushButton*>(u"ctl_2856"_s);
        gesehen << (pAnzeigen->isEnabled() ? u"anzeigen"_s : u"kein Player"_s);
        QTest::mouseClick(pAnzeigen, Qt::LeftButton);
        for (QWidget* pFenster : QApplication::topLevelWidgets())
            if (pFenster->isVisible() && pFenster->windowTitle().startsWith(u"Filmanzeige"_s))
                gesehen << pFenster->windowTitle();
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    ASSERT_TRUE(pFrame->BefehlsDaten()->Ausfuehren(Res::ID_FILM_DIASHOW));
    EXPECT_EQ(gesehen,
        (QStringList { u"Filmerstellung (DiaShow)"_s, u"Alle angezeigten Bilder (Anzahl = 3)"_s,
            u"Videokomprimierung"_s, u"3 von 3"_s, u"anzeigen"_s, u"Filmanzeige  (Ferien.avi)"_s }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    const QString avi = film + u".avi"_s;
    ASSERT_TRUE(QFileInfo::exists(avi));
    QProcess probe;
    probe.start(u"ffprobe"_s,
        { "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=codec_name,width,height", "-of",
            "default=noprint_wrappers=1", avi });
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed(),
        u"codec_name=mjpeg\nwidth=160\nheight=120"_s);
    EXPECT_EQ(iniWert(u"Filmerstellung"_s, u"Datei"_s), avi);
    EXPECT_EQ(iniWert(u"Filmerstellung"_s, u"Zeit"_s), u"400"_s);
    beenden();
}

} // namespace
