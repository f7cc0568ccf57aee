// The two brightness dialogs through the real main window, offscreen: the program starts on a
// database "Urlaub" of JPEG pictures made with QImage, the user selects the first and opens the
// dialog from the menu. "Bildhelligkeit / Kontrast / Gamma / usw. ..." with contrast 1,20 and
// "normal" sharpening imports its copy: the grid grows by one and the new file holds the expected
// pixels. "Bildhelligkeit / Kontrast ..." with the shadows raised computes, counts its histograms
// and exports the copy as PNG, whose pixels are those of the pass on the decoded source.

#include "core/image/GaussFilter.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBHellKontrast.h"
#include "imaging/DlgBBManipulation.h"
#include "imaging/ImagingIds.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/befehle/MainFrameBefehle.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MyStatusBar.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

using namespace Qt::StringLiterals;

namespace {

// Changes pictures through two dialogs and compares the resulting files with a picture the test
// computes itself. The store files and their records are made before the start; then a cell is
// clicked, the command states are refreshed and the action is triggered with a step waiting.
// Inside the step the expected picture is built from the same source file while the dialog and its
// values still exist. The comparison follows after the dialog has closed. The imported copy is
// checked at three points with a tolerance, the exported PNG as a whole and exactly.
class HelligkeitRahmenTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" as the current database with two JPEG pictures of 320 x 240: a gradient and a
    /// plain colour.
    QString hellUrlaub()
    {
        // Size and extension in the records have to agree with the files written below, which are
        // named by the four-digit key: picture 1 is 0001.jpg.
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 2, [&](int, CBild& bild) {
            bild.SetBildSize(320, 240);
            bild.SetExtention(u"jpg"_s);
        });
        for (int i = 1; i <= 2; ++i) {
            QImage bild(320, 240, QImage::Format_RGB32);
            // In picture 1 red runs from 20 at x = 0 to 220 at x = 319 and blue from 20 to 220
            // down the rows, while green stays at 90. Picture 2 is the plain colour (40, 90, 160).
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    bild.setPixel(
                        x, y, i == 1 ? qRgb(x * 200 / 319 + 20, 90, y * 200 / 239 + 20) : qRgb(40, 90, 160));
            QByteArray bytes;
            QBuffer puffer(&bytes);
            puffer.open(QIODevice::WriteOnly);
            bild.save(&puffer, "JPG", 95);
            m_tmp.write(u"Bilder/Urlaub/0000/%1.jpg"_s.arg(i, 4, 10, QLatin1Char('0')), bytes);
        }
        urlaubEintragen(strPfad);
        return strPfad;
    }
    static void hellKlick(QWidget& d, int nID)
    {
        // QAbstractButton covers push buttons, radio buttons and check boxes, so one helper serves
        // them all. A missing control fails the ASSERT, which leaves just this helper; the calling
        // step goes on.
        auto* p = d.findChild<QAbstractButton*>(u"ctl_%1"_s.arg(nID));
        ASSERT_NE(p, nullptr) << nID;
        // Clicks 4 pixels from the left edge at half height. A radio button or check box reacts on
        // its indicator and label, and the centre of a wide control may lie beyond both.
        QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(4, p->height() / 2));
    }
};

TEST_F(HelligkeitRahmenTest, ContrastWithSharpeningImportsTheAdjustedCopyAsANewPicture)
{
    const QString strUrlaub = hellUrlaub();
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 2);
    // Cell 1 is the second picture, the plain one. Its green of 90 is what the fixed number at the
    // end of the test relies on.
    klickeZelle(1);
    // Brings the enabled states up to date with the new selection before isEnabled() is read
    // straight from the action.
    pFrame->BefehlsDaten()->AktualisiereAlle();
    QAction* pBefehl = pFrame->Aktion(Res::ID_BB_HELLIGKEIT_GAMMA);
    ASSERT_NE(pBefehl, nullptr);
    ASSERT_TRUE(pBefehl->isEnabled());

    QImage erwartet;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBHellKontrast>(
            "Kontrast 1,20, normal, Import, Abbrechen", [&](CDlgBBHellKontrast& d) {
                EXPECT_EQ(d.IDD(), Res::IDD_BB_HELLKONTRAST);
                EXPECT_EQ(d.GetBild(), pDoc->GetBilder()[1]);
                // Twenty steps to the right with the arrow key, as a user moves the slider.
                QSlider* pKontrast = d.GetRegler(CDlgBBHellKontrast::KONTRAST).Slider();
                for (int i = 0; i < 20; ++i)
                    QTest::keyClick(pKontrast, Qt::Key_Right);
                QApplication::processEvents();
                // The slider counts in hundredths: 120 is displayed as 1,20 and corresponds to the
                // 1.2f passed to BaueAttribute below.
                EXPECT_EQ(pKontrast->value(), 120);
                EXPECT_EQ(d.GetRegler(CDlgBBHellKontrast::KONTRAST).Edit()->text(), u"1,20"_s);
                hellKlick(d, Res::IDC_HK_SCHARF_NORMAL);
                // The expected picture starts from the stored file, converted to ARGB32, is
                // sharpened first and then sent through the attributes. The order matters, because
                // each pass rounds and limits its values, so swapping the two could give different
                // pixels.
                const QImage quelle
                    = QImage(d.GetBild()->GetBildPath()).convertToFormat(QImage::Format_ARGB32);
                QGaussFilter filter;
                erwartet = CDlgBBHellKontrast::BaueAttribute(1.2f, 0.0f, 1.0f, 0.0f, 1.0f)
                               .Apply(filter.UnsharpMask(quelle, 1.0f, 1.0f, nullptr, 7));
                // The import comes before the cancel button. Cancelling afterwards must not take
                // the picture back, as the count of three below shows.
                hellKlick(d, Res::IDC_BB_IMPORT);
                DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
            });
        pBefehl->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 3);
    EXPECT_EQ(pFrame->StatusBar()->GetPaneText(Res::ID_PANE_ANZAHL), u"3"_s);
    const QImage neu(pDoc->GetBilder()[2]->GetBildPath());
    ASSERT_EQ(neu.size(), QSize(320, 240));
    ASSERT_EQ(erwartet.size(), QSize(320, 240));
    // Two points lie 5 pixels in from opposite corners, the third in the centre. One step of
    // difference per channel is accepted, as the copy has been saved and read again in between.
    for (const QPoint p : { QPoint(5, 5), QPoint(160, 120), QPoint(314, 234) }) {
        const QColor ist(neu.pixel(p)), soll(erwartet.pixel(p));
        EXPECT_NEAR(ist.red(), soll.red(), 1) << p.x() << "," << p.y();
        EXPECT_NEAR(ist.green(), soll.green(), 1) << p.x() << "," << p.y();
        EXPECT_NEAR(ist.blue(), soll.blue(), 1) << p.x() << "," << p.y();
    }
    // The expected picture was made with the program's own classes, so a mistake there could hide
    // in both pictures. This number is worked out independently of them.
    EXPECT_NEAR(QColor(neu.pixel(160, 120)).green(), 108, 2) << "90 x 1.2";
    beenden();
}

TEST_F(HelligkeitRahmenTest, RaisedShadowsAreExportedWithThePixelsOfThePass)
{
    const QString strUrlaub = hellUrlaub();
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 2);
    // Cell 0 is the gradient, so the pass is tested on many different values and not on a single
    // colour.
    klickeZelle(0);
    pFrame->BefehlsDaten()->AktualisiereAlle();
    QAction* pBefehl = pFrame->Aktion(Res::ID_BB_HELLIGKEIT);
    ASSERT_NE(pBefehl, nullptr);
    ASSERT_TRUE(pBefehl->isEnabled());

    const QString strPng = m_tmp.file(u"export/schatten.png"_s);
    // Creates the "export" folder first, since saving a picture does not create missing folders
    // and the stub merely returns a path.
    QDir().mkpath(QFileInfo(strPng).path());
    FileDialogs::SetRunner([&](const FileDialogAnfrage&) {
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = strPng;
        return e;
    });
    QImage erwartet;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBManipulation>(
            "Schatten +50, Ausführen, Histogramm, Export", [&](CDlgBBManipulation& d) {
                EXPECT_EQ(d.IDD(), Res::IDD_BB_MANIPULATION);
                d.HelligkeitsFeld(CDlgBBManipulation::SCHATTEN)->setText(u"50"_s);
                // Computing comes first: the histogram of the copy, checked below, and the export
                // both follow from this run.
                hellKlick(d, Res::IDC_BB_AUSFUEHREN);
                hellKlick(d, Res::IDC_BM_HISTOGRAMM);
                EXPECT_TRUE(d.HatHistogrammOriginal());
                EXPECT_TRUE(d.HatHistogrammKopie());
                // Pixelpass changes the picture in place and takes its values from the dialog, so
                // this has to happen while the dialog is open. The file is thereby compared with
                // the pass for the values the dialog really holds.
                erwartet = QImage(d.GetBild()->GetBildPath()).convertToFormat(QImage::Format_ARGB32);
                CDlgBBManipulation::Pixelpass(erwartet, d.GetWerte());
                hellKlick(d, Res::IDC_BB_EXPORT);
                DialogSchritte::Druecken(d.findChild<QPushButton*>(u"ctl_2"_s));
            });
        pBefehl->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    FileDialogs::SetRunner({});
    QApplication::processEvents();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    // PNG is lossless, so the whole picture can be compared exactly. The conversion is needed
    // because two QImages of different formats do not compare equal, even with the same colours.
    const QImage datei = QImage(strPng).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(datei.size(), QSize(320, 240));
    EXPECT_EQ(datei, erwartet);
    EXPECT_EQ(pDoc->GetBilder().GetSize(), 2) << "an export adds no picture";
    beenden();
}

} // namespace
