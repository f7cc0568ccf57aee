// The picture-audio window through the real main window, offscreen: the program starts on a
// database "Urlaub" of two JPEGs, the first with its own sound "0001.wav" beside it.
// "Bildaudiofenster" (32947) opens the window with its item checked and the selected picture's
// sound in it; a click on another picture in the grid shows that one's (none); a chosen file
// attached to it lands beside it and its cell gets the audio mark.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "presentation/PresentationIds.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "ui/dialogs/ControlName.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

class BildaudioRahmenTest : public apptest::AppFixture
{
protected:
    QString urlaub()
    {
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 2, [&](int, CBild& bild) {
            bild.SetBildSize(160, 120);
            bild.SetExtention(u"jpg"_s);
        });
        for (int i = 1; i <= 2; ++i) {
            QImage bild(160, 120, QImage::Format_RGB32);
            bild.fill(QColor(40 * i, 120, 200));
            QByteArray bytes;
            QBuffer puffer(&bytes);
            puffer.open(QIODevice::WriteOnly);
            bild.save(&puffer, "JPG", 95);
            m_tmp.write(u"Bilder/Urlaub/0000/%1.jpg"_s.arg(i, 4, 10, QLatin1Char('0')), bytes);
        }
        m_tmp.write(u"Bilder/Urlaub/0000/0001.wav"_s, "RIFF");
        urlaubEintragen(strPfad);
        return strPfad;
    }
    QDialog* fenster() { return m_pApp->Hauptfenster()->findChild<QDialog*>(u"dlg_358"_s); }
    QLineEdit* datei() { return fenster()->findChild<QLineEdit*>(ctlName(Res::IDC_BA_DATEI)); }
    QImage zelle(qsizetype k)
    {
        CBildView* pView = m_pApp->Hauptfenster()->BildView();
        pView->viewport()->repaint();
        return pView->viewport()
            ->grab(pView->GetZellRect(k).translated(-pView->GetScrollPosition()))
            .toImage();
    }
};

TEST_F(BildaudioRahmenTest, TheMenuOpensTheWindowOnTheSelectedPictureAndItFollowsTheGrid)
{
    const QString strPfad = urlaub();
    starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 2);
    klickeZelle(0);
    QAction* pAudio = aktion(Res::ID_BILDAUDIOFENSTER);
    ASSERT_NE(pAudio, nullptr);
    ASSERT_TRUE(pAudio->isEnabled());
    pAudio->trigger();
    QApplication::processEvents();
    ASSERT_NE(fenster(), nullptr);
    EXPECT_TRUE(fenster()->isVisible());
    EXPECT_TRUE(aktion(Res::ID_BILDAUDIOFENSTER)->isChecked());
    EXPECT_EQ(datei()->text(), strPfad + u"/0000/0001.wav"_s);

    // Another picture in the grid: its sound (none).
    klickeZelle(1);
    EXPECT_TRUE(datei()->text().isEmpty()) << qPrintable(datei()->text());

    // A file from elsewhere attached to it: beside the picture, and the cell shows the audio mark.
    aktion(Res::ID_BILDAUDIO_KENNZEICHNEN)->trigger();
    QApplication::processEvents();
    const QImage vorher = zelle(1);
    const QString strFremd = m_tmp.write(u"Fremd/ton.wav"_s, "RIFF fremd");
    datei()->setText(strFremd);
    emit datei()->editingFinished();
    auto* pVerwenden = fenster()->findChild<QPushButton*>(ctlName(Res::IDC_BA_VERWENDEN));
    ASSERT_TRUE(pVerwenden->isEnabled());
    pVerwenden->click();
    QApplication::processEvents();
    EXPECT_EQ(TempTree::read(strPfad + u"/0000/0002.wav"_s), QByteArray("RIFF fremd"));
    EXPECT_EQ(datei()->text(), strPfad + u"/0000/0002.wav"_s);
    EXPECT_NE(zelle(1), vorher) << "the audio mark";

    // Closed: the item loses its check mark.
    fenster()->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fenster(), nullptr);
    EXPECT_FALSE(aktion(Res::ID_BILDAUDIOFENSTER)->isChecked());
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

} // namespace
