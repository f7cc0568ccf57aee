// The picture window through the real main window, offscreen: the program starts on a database
// "Urlaub" of three JPEGs of three colours. "Bildfenster" (32809) opens the window from the menu
// with its item checked and the selected picture in it; a click on another picture in the grid
// shows that one; a temporary record dying elsewhere leaves it alone, the shown list emptied
// empties it; closed, the item loses its check mark.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "presentation/PresentationIds.h"
#include "resources/BefehlsIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"

#include <QtCore/QBuffer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>

using namespace Qt::StringLiterals;

namespace {

const QColor kFarben[] = { QColor(200, 40, 40), QColor(40, 180, 60), QColor(40, 60, 200) };

class BildFensterRahmenTest : public apptest::AppFixture
{
protected:
    void urlaub()
    {
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 3, [&](int, CBild& bild) {
            bild.SetBildSize(160, 120);
            bild.SetExtention(u"jpg"_s);
        });
        for (int i = 1; i <= 3; ++i) {
            QImage bild(160, 120, QImage::Format_RGB32);
            bild.fill(kFarben[i - 1]);
            QByteArray bytes;
            QBuffer puffer(&bytes);
            puffer.open(QIODevice::WriteOnly);
            bild.save(&puffer, "JPG", 95);
            m_tmp.write(u"Bilder/Urlaub/0000/%1.jpg"_s.arg(i, 4, 10, QLatin1Char('0')), bytes);
        }
        urlaubEintragen(strPfad);
    }
    QDialog* bildFenster() { return m_pApp->Hauptfenster()->findChild<QDialog*>(u"dlg_146"_s); }
    /// The colour in the middle of the window's picture area.
    QColor mitte()
    {
        QWidget* pFlaeche = bildFenster()->findChild<QWidget*>(u"bildflaeche"_s);
        const QImage bild = pFlaeche->grab().toImage();
        return bild.pixelColor(bild.width() / 2, bild.height() / 2);
    }
    static bool nahe(const QColor& a, const QColor& b)
    {
        return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12
            && std::abs(a.blue() - b.blue()) < 12;
    }
};

TEST_F(BildFensterRahmenTest, TheMenuOpensTheWindowOnTheSelectedPictureAndItFollowsTheGrid)
{
    urlaub();
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 3);
    klickeZelle(0);
    QAction* pBildFenster = aktion(Res::ID_BILDFENSTER);
    ASSERT_NE(pBildFenster, nullptr);
    ASSERT_TRUE(pBildFenster->isEnabled());
    EXPECT_FALSE(pBildFenster->isChecked());

    pBildFenster->trigger();
    QApplication::processEvents();
    QDialog* pFenster = bildFenster();
    ASSERT_NE(pFenster, nullptr);
    EXPECT_TRUE(pFenster->isVisible());
    EXPECT_TRUE(aktion(Res::ID_BILDFENSTER)->isChecked()) << "checked while the window exists";
    const QString strErstes = pDoc->GetBilder()[0]->GetBildPath();
    EXPECT_TRUE(pFenster->windowTitle().startsWith(strErstes)) << qPrintable(pFenster->windowTitle());
    EXPECT_TRUE(nahe(mitte(), kFarben[0])) << qPrintable(mitte().name());

    // Another picture in the grid: the window shows it.
    klickeZelle(2);
    EXPECT_TRUE(pFenster->windowTitle().startsWith(pDoc->GetBilder()[2]->GetBildPath()))
        << qPrintable(pFenster->windowTitle());
    EXPECT_TRUE(nahe(mitte(), kFarben[2])) << qPrintable(mitte().name());
    for (const CBild* p : pDoc->GetBilder())
        EXPECT_EQ(p->GetBitmap(), nullptr) << "the window keeps only its copy's bitmap";

    // A temporary record dies elsewhere: nothing changes. The shown list emptied: the window
    // empties.
    delete new CBild();
    EXPECT_TRUE(pFenster->windowTitle().startsWith(pDoc->GetBilder()[2]->GetBildPath()));
    pDoc->GetBilder().DeleteAll();
    QApplication::processEvents();
    EXPECT_EQ(pFenster->windowTitle(), u"Bildanzeige"_s);

    // Closed: the item loses its check mark.
    pFenster->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bildFenster(), nullptr);
    EXPECT_FALSE(aktion(Res::ID_BILDFENSTER)->isChecked());
    EXPECT_FALSE(pFrame->Befehle().HasCommand(Res::ID_ZOOM_ORIGINAL))
        << "the zoom items are the window's own";
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    beenden();
}

} // namespace
