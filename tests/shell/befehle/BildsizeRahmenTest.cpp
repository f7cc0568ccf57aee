// "Bildgröße / Bildausschnitt / Bilddrehen..." through the real main window, offscreen: the program
// starts on a database "Urlaub" holding one camera JPEG of 4000 x 3000 whose EXIF says Orientation
// 6 and PixelXDimension 4000 (written by exiv2). The user selects it, opens the size dialog from
// the menu, picks "1280 * 800 (WXGA) für Bildschirm" and "90° im Uhrzeigersinn", executes, imports
// the output (the way forward then leads to it), exports it as PNG and shows it in the picture
// window ("Vorschau"), then leaves with "Abbrechen", which takes the picture window along. The
// outside readers see the new record at 1280 x 800 (sqlite3), the new file upright with its size
// in the EXIF (exiv2), the PNG at 1280 x 800; [BildSize] keeps the row.

#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBBildsize.h"
#include "imaging/ImagingIds.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MyStatusBar.h"
#include "shell/views/BildView.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "tests/support/Screenshot.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QBuffer>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

class BildsizeRahmenTest : public apptest::AppFixture
{
protected:
    static QString ausgabe(const QString& programm, const QStringList& argumente)
    {
        QProcess p;
        p.start(programm, argumente);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    static void waehle(QWidget& dlg, int nID, const QString& text)
    {
        auto* c = dlg.findChild<QComboBox*>(u"ctl_%1"_s.arg(nID));
        ASSERT_NE(c, nullptr);
        const int n = c->findText(text);
        ASSERT_GE(n, 0) << qPrintable(text);
        c->setCurrentIndex(n);
        emit c->activated(n);
    }
    static void klick(QWidget& dlg, int nID)
    {
        auto* p = dlg.findChild<QPushButton*>(u"ctl_%1"_s.arg(nID));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->isEnabled()) << nID;
        QTest::mouseClick(p, Qt::LeftButton);
    }
};

TEST_F(BildsizeRahmenTest, AWxgaCopyTurnedUprightJoinsTheDatabaseAndLeavesAsPng)
{
    const QString strUrlaub = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 1, [&](int, CBild& bild) {
        bild.SetText(u"Herkunft 1"_s, CBild::TEXT_HERKUNFT);
        bild.SetBildSize(4000, 3000);
        bild.SetExtention(u"jpg"_s);
    });
    QImage foto(4000, 3000, QImage::Format_RGB32);
    {
        QPainter p(&foto);
        p.fillRect(foto.rect(), QColor(60, 110, 170));
        p.fillRect(0, 0, 400, 300, Qt::red); // the top-left corner, to see where it goes
    }
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(foto.save(&puffer, "JPG", 85));
    const QString strQuelle = m_tmp.write(u"Bilder/Urlaub/0000/0001.jpg"_s, bytes);
    ASSERT_EQ(
        QProcess::execute(u"exiv2"_s,
            { u"-M"_s, u"set Exif.Image.Orientation 6"_s, u"-M"_s, u"set Exif.Photo.PixelXDimension 4000"_s,
                u"-M"_s, u"set Exif.Photo.PixelYDimension 3000"_s, strQuelle }),
        0);
    schreibeIni(QByteArray("[Datenbank]\nVersion=2\nDefaultDB=") + apptest::kKey2 + "\n[Datenbank_Alle]\n"
        + apptest::kKey2 + "=0\n[Kurzhilfe]\nShow=0\n"
        + eintrag(apptest::kKey2, u"Urlaub"_s, strUrlaub + u'/'));
    const QString strZeigen = m_tmp.write(u"zeigen.cmd"_s, "[CMD]\r\nSHOW=1\r\n");

    ASSERT_TRUE(starten({ u"-Cmd="_s + strZeigen }));
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    pFrame->resize(1100, 760);
    pFrame->show();
    pFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pFrame));
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 1);
    CBildView* pView = pFrame->BildView();
    QTest::mouseClick(
        pView->viewport(), Qt::LeftButton, {}, pView->GetZellRect(0).center() - pView->GetScrollPosition());
    pFrame->BefehlsDaten()->AktualisiereAlle();
    QAction* pGroesse = pFrame->Aktion(Res::ID_BB_GROESSE);
    ASSERT_NE(pGroesse, nullptr);
    ASSERT_TRUE(pGroesse->isEnabled());

    const QString strPng = m_tmp.file(u"export/wxga.png"_s);
    QDir().mkpath(QFileInfo(strPng).path());
    FileDialogs::SetRunner([&](const FileDialogAnfrage&) {
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = strPng;
        return e;
    });
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBBildsize>(
            "WXGA, 90°, Ausführen, Import, Export, Abbrechen", [&](CDlgBBBildsize& d) {
                EXPECT_EQ(d.parentWidget(), pFrame) << "the main window is the parent";
                EXPECT_EQ(d.IDD(), Res::IDD_BB_BILDSIZE);
                waehle(d, Res::IDC_BS_AUSGABE_LISTE, u"1280 * 800 (WXGA) für Bildschirm"_s);
                waehle(d, Res::IDC_BS_DREHUNG, u"90° im Uhrzeigersinn"_s);
                klick(d, Res::IDC_BS_AUSFUEHREN);
                EXPECT_EQ(d.Arbeitsbild().size(), QSize(3000, 4000));
                EXPECT_EQ(d.AusgabeGroesse(), QSize(1280, 800));
                EXPECT_EQ(d.Ausschnitt(), QRect(0, 1062, 3000, 1875));
                auto* pVor = d.findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_NAECHSTES));
                ASSERT_NE(pVor, nullptr);
                EXPECT_FALSE(pVor->isEnabled()) << "one picture";
                klick(d, Res::IDC_BB_IMPORT);
                EXPECT_TRUE(pVor->isEnabled()) << "the imported picture follows";
                klick(d, Res::IDC_BB_EXPORT);

                // "Vorschau": the picture window, the dialog's own, shows the 16:10 output fitted
                // to its width, not the 4:3 source, which would fill the area to its bottom.
                klick(d, Res::IDC_BB_VORSCHAU);
                QApplication::processEvents();
                auto* pFenster = d.findChild<QDialog*>(u"dlg_146"_s);
                ASSERT_NE(pFenster, nullptr);
                EXPECT_TRUE(pFenster->isVisible());
                auto* pFlaeche = pFenster->findChild<QWidget*>(u"bildflaeche"_s);
                ASSERT_NE(pFlaeche, nullptr);
                const QImage gezeigt = pFlaeche->grab().toImage();
                ASSERT_GT(gezeigt.height(), 100);
                const int nBreite = gezeigt.width();
                const int nHoehe = nBreite * 800 / 1280;
                const QColor blau(60, 110, 170);
                const auto nahe = [](const QColor& a, const QColor& b) {
                    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12
                        && std::abs(a.blue() - b.blue()) < 12;
                };
                for (const QPoint p : { QPoint(nBreite / 2, nHoehe / 2), QPoint(5, nHoehe - 5) })
                    EXPECT_TRUE(nahe(gezeigt.pixelColor(p), blau))
                        << qPrintable(gezeigt.pixelColor(p).name());
                if (nHoehe + 10 < gezeigt.height()) {
                    const QColor unten = gezeigt.pixelColor(nBreite / 2, gezeigt.height() - 3);
                    EXPECT_FALSE(nahe(unten, blau)) << qPrintable(unten.name());
                } else {
                    ADD_FAILURE() << "the area is too flat to tell 16:10 from 4:3: " << gezeigt.width() << "x"
                                  << gezeigt.height();
                }
                SaveScreenshot(*pFenster, u"bb_bildsize_vorschau"_s);
                DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
            });
        pGroesse->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    FileDialogs::SetRunner({});
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    for (QWidget* w : QApplication::allWidgets())
        EXPECT_NE(w->objectName(), u"dlg_146"_s) << "the picture window went with the dialog";

    // One more picture in the grid and the pane; the record as sqlite3 reads it.
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 2);
    EXPECT_EQ(pFrame->StatusBar()->GetPaneText(Res::ID_PANE_ANZAHL), u"2"_s);
    EXPECT_EQ(ausgabe(u"sqlite3"_s,
                  { strUrlaub + u"/Korvinax.db"_s,
                      u"SELECT Bildbreite, Bildhoehe FROM [TEXT] ORDER BY ID DESC LIMIT 1"_s }),
        u"1280|800"_s);
    // The new file stands upright and its EXIF tells its size.
    const QString strNeu = pDoc->GetBilder()[1]->GetBildPath();
    const QString strExif = ausgabe(u"exiv2"_s, { u"-pv"_s, strNeu });
    const auto wert = [&](const QString& tag) {
        return ausgabe(u"exiv2"_s, { u"-K"_s, tag, u"-Pv"_s, strNeu });
    };
    EXPECT_EQ(wert(u"Exif.Image.Orientation"_s), u"1"_s) << qPrintable(strExif);
    EXPECT_EQ(wert(u"Exif.Photo.PixelXDimension"_s), u"1280"_s) << qPrintable(strExif);
    EXPECT_EQ(wert(u"Exif.Photo.PixelYDimension"_s), u"800"_s);
    const QImage neu(strNeu);
    ASSERT_EQ(neu.size(), QSize(1280, 800));
    // The PNG export.
    ASSERT_TRUE(QFile::exists(strPng));
    EXPECT_EQ(ausgabe(u"identify"_s, { u"-format"_s, u"%m %w %h"_s, strPng }), u"PNG 1280 800"_s);
    // The row lasts.
    EXPECT_EQ(iniWert(u"BildSize"_s, u"Size"_s), u"12"_s);
    beenden();
}

} // namespace
