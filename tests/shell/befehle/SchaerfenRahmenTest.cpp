// "Scharfzeichnen ...", the section chooser and the angle window through the real main window,
// offscreen: the program starts on a database "Urlaub" of two JPEGs of 800 x 600 with fine detail.
// The user selects the first, opens "Bildbearbeitung" -> "Scharfzeichnen ..." (the main window its
// parent), sets radius and depth to 1,00, executes and imports the copy: the grid gains a picture
// whose store file decodes to the filter's result within the JPEG's error, and the source file stays
// byte for byte. In the same dialog 1128 opens the section chooser, a drag moves both panes to the
// chosen section. The size dialog's "..." opens the angle window, a drawn horizon and a click on the
// first preview put 5.71 into "Winkel (Grad)". On a metafile the command is off.

#include "core/image/GaussFilter.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "imaging/DlgBBBildsize.h"
#include "imaging/DlgBBSchaerfen.h"
#include "imaging/DlgBildausschnitt.h"
#include "imaging/DlgDrehwinkel.h"
#include "imaging/ImagingIds.h"
#include "imaging/MyBBBild.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MyStatusBar.h"
#include "shell/views/BildView.h"
#include "tests/platform/wmf/WmfTestDatei.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "ui/controls/MyBitmapCtrl.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtGui/QAction>
#include <QtGui/QImageReader>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The cases share one order: build the database and its store files, start the main window, select
// a picture by its grid cell, and close with beenden(). Files have to be on disk before the start
// because the program opens on them.
class SchaerfenRahmenTest : public apptest::AppFixture
{
protected:
    /// "Urlaub" with `nBilder` store files that `datei` writes (key i from 1). Its folder.
    QString urlaub(int nBilder, const std::function<QByteArray(int i)>& datei, const QString& strEndung)
    {
        // Each record gets 800 x 600 and the extension no matter what `datei` writes. The
        // extension has to agree with the file name built below.
        const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, nBilder, [&](int, CBild& bild) {
            bild.SetBildSize(800, 600);
            bild.SetExtention(strEndung);
        });
        // Keys count from 1 and are padded to four digits: i = 1 with "jpg" writes 0000/0001.jpg,
        // the file the first case hashes as its source.
        for (int i = 1; i <= nBilder; ++i)
            m_tmp.write(
                u"Bilder/Urlaub/0000/%1.%2"_s.arg(i, 4, 10, QLatin1Char('0')).arg(strEndung), datei(i));
        urlaubEintragen(strPfad);
        return strPfad;
    }
    /// A soft picture with fine detail as a JPEG of quality 92.
    static QByteArray weichesJpeg(int i)
    {
        QImage bild(800, 600, QImage::Format_RGB32);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                // A checkerboard of 16-pixel squares: (0, 0) has the sum 0 and gets 60, (16, 0)
                // has the sum 1 and gets 180.
                const int feld = ((x / 16) + (y / 16)) % 2 ? 180 : 60;
                // `i` shifts the green ramp, so the pictures differ. The modulo adds a hard edge:
                // for i = 1 the ramp reaches 216 + 40 = 256 at x = 677 and drops to 0 there.
                bild.setPixel(x, y, qRgb(feld, (x * 255 / 799 + 40 * i) % 256, y * 255 / 599));
            }
        // Going down to half size and back spreads the edges over several pixels, which leaves the
        // sharpening something to change.
        bild = bild.scaled(400, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .scaled(800, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QByteArray bytes;
        // QBuffer writes straight into `bytes`, so the array is complete after save() without
        // closing the buffer.
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        bild.save(&puffer, "JPG", 92);
        return bytes;
    }
    // The dialogs name their controls "ctl_<id>". nullptr when no push button of that name is
    // below `d`.
    static QPushButton* knopf(QWidget& d, int nID) { return d.findChild<QPushButton*>(u"ctl_%1"_s.arg(nID)); }
    // Empty when the file cannot be opened, which a real digest of 32 bytes never is; a source
    // file lost during the run therefore differs from its earlier hash.
    static QByteArray sha256(const QString& strPfad)
    {
        QFile f(strPfad);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }
    // Refreshes the command states before reading the action, so the answer fits the present
    // selection. False also for an id without an action.
    bool an(int nID)
    {
        CMainFrame* pFrame = m_pApp->Hauptfenster();
        pFrame->BefehlsDaten()->AktualisiereAlle();
        QAction* p = pFrame->Aktion(nID);
        return p && p->isEnabled();
    }
};

TEST_F(SchaerfenRahmenTest, ASharpenedCopyJoinsTheDatabaseAndTheSectionChooserMovesBothPanes)
{
    const QString strUrlaub = urlaub(2, &SchaerfenRahmenTest::weichesJpeg, u"jpg"_s);
    const QString strQuelle = strUrlaub + u"/0000/0001.jpg"_s;
    // Taken before the program starts, so that start, filter and import all lie between the two
    // hashes.
    const QByteArray quellHash = sha256(strQuelle);
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 2);
    EXPECT_FALSE(an(Res::ID_BB_SCHARFZEICHNEN)) << "nothing selected";
    klickeZelle(0);
    ASSERT_TRUE(an(Res::ID_BB_SCHARFZEICHNEN));
    // The item of the menu "Bildbearbeitung".
    QAction* pAktion = pFrame->Aktion(Res::ID_BB_SCHARFZEICHNEN);
    bool bImMenue = false;
    // QAction::text() returns a copy, so removing the mnemonic's '&' leaves the menu itself
    // unchanged.
    for (QAction* pOben : pFrame->menuBar()->actions())
        if (pOben->menu() && pOben->text().remove(u'&') == u"Bildbearbeitung"_s)
            bImMenue = pOben->menu()->actions().contains(pAktion);
    EXPECT_TRUE(bImMenue);
    EXPECT_EQ(pAktion->text().remove(u'&'), u"Scharfzeichnen ..."_s);

    // Declared outside the block: the steps fill both while trigger() runs, and the checks after
    // it still need them.
    QImage erwartet;
    QPoint ptOffset;
    {
        DialogSchritte schritte;
        // Steps are registered before trigger(), since the dialogs only exist while it runs. This
        // dialog class has two steps: one up to opening the section chooser, one for the same
        // dialog after the chooser has closed.
        schritte.Bei<CDlgBBSchaerfen>("Scharfzeichnen: 1,00 / 1,00, Import, 1128", [&](CDlgBBSchaerfen& d) {
            EXPECT_EQ(d.IDD(), Res::IDD_BB_SCHAERFEN);
            EXPECT_EQ(d.parentWidget(), pFrame);
            EXPECT_EQ(d.GetBild(), pDoc->GetBilder()[0]);
            // Positions count hundredths: 100 is the 1.0f that goes into UnsharpMask below.
            d.Radius().SetPos(100);
            d.Tiefe().SetPos(100);
            QTest::mouseClick(knopf(d, Res::IDC_BB_AUSFUEHREN), Qt::LeftButton);
            ASSERT_NE(d.GetBitmapKopie(), nullptr);
            // A QImage copy shares its pixels by reference count, so it stays valid after the
            // dialog and its bitmap are gone.
            erwartet = d.GetBitmapKopie()->image;
            QGaussFilter filter;
            // The same filter run directly on the unchanged picture; the comparison is pixel for
            // pixel, without tolerance, because no JPEG is involved yet.
            const QImage direkt = filter.UnsharpMask(d.GetBild()->GetBitmap()->image, 1.0f, 1.0f, nullptr, 7);
            EXPECT_EQ(erwartet, direkt);
            QTest::mouseClick(knopf(d, Res::IDC_BB_IMPORT), Qt::LeftButton);
            // The section starts at the corner, so the offset read in the last step comes from the
            // drag alone.
            EXPECT_EQ(d.Offset(), QPoint(0, 0));
            ASSERT_TRUE(knopf(d, Res::IDC_BB_AUSSCHNITT)->isEnabled())
                << "the panes show a section of the picture";
            // Opens the chooser, which the next step serves; hence this is the last action here.
            DialogSchritte::Druecken(knopf(d, Res::IDC_BB_AUSSCHNITT));
        });
        schritte.Bei<CDlgBildausschnitt>(
            "Bildausschnitt: 60 / 30 nach rechts unten", [&](CDlgBildausschnitt& d) {
                // 800 x 600 fitted to a width of 300: 600 * 300 / 800 = 225.
                EXPECT_EQ(d.size(), QSize(300, 225));
                // From (50, 50) to (110, 80), a drag of 60 across and 30 down.
                QTest::mousePress(&d, Qt::LeftButton, {}, QPoint(50, 50));
                QTest::mouseMove(&d, QPoint(110, 80));
                QTest::mouseRelease(&d, Qt::LeftButton, {}, QPoint(110, 80));
            });
        schritte.Bei<CDlgBBSchaerfen>(
            "Scharfzeichnen: beide Ausschnitte, Abbrechen", [&](CDlgBBSchaerfen& d) {
                ptOffset = d.Offset();
                for (CMyBBBild* p : { d.OriginalCtrl(), d.KopieCtrl() }) {
                    EXPECT_EQ(p->GetSection().left, ptOffset.x());
                    EXPECT_EQ(p->GetSection().top, ptOffset.y());
                }
                // Button 2 cancels. The copy was imported in the first step and has to survive
                // this, as the count of three below shows.
                DialogSchritte::Druecken(knopf(d, 2));
            });
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    // 60 and 30 window pixels at 300 / 800.
    EXPECT_EQ(ptOffset, QPoint(160, 80));
    QApplication::processEvents();
    // Fatal on failure, because index 2 is read next.
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 3);
    EXPECT_EQ(pFrame->StatusBar()->GetPaneText(Res::ID_PANE_ANZAHL), u"3"_s);
    const QString strNeu = pDoc->GetBilder()[2]->GetBildPath();
    EXPECT_TRUE(strNeu.startsWith(strUrlaub)) << qPrintable(strNeu);
    QImageReader leser(strNeu);
    // An unreadable file gives a null image, which stays null through the conversion and fails the
    // size check before the pixel loops.
    const QImage neu = leser.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(neu.size(), QSize(800, 600)) << qPrintable(leser.errorString());
    // Within the JPEG's error of the filter's result.
    qint64 nSumme = 0;
    int nMax = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const QRgb a = neu.pixel(x, y), b = erwartet.pixel(x, y);
            for (const int d : { qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b) }) {
                nSumme += std::abs(d);
                nMax = std::max(nMax, std::abs(d));
            }
        }
    // Two bounds work together: the mean over 1,440,000 channel values catches a shift of the
    // whole picture, the maximum a local fault that the mean would hide. Single JPEG outliers
    // below 64 pass.
    EXPECT_LT(double(nSumme) / (800.0 * 600.0 * 3.0), 3.0);
    EXPECT_LT(nMax, 64);
    EXPECT_EQ(sha256(strQuelle), quellHash) << "the source file stays as it was";
    beenden();
}

TEST_F(SchaerfenRahmenTest, TheAngleWindowOfTheSizeDialogWritesTheDrawnHorizonsAngle)
{
    urlaub(1, &SchaerfenRahmenTest::weichesJpeg, u"jpg"_s);
    CMainFrame* pFrame = starteFenster();
    klickeZelle(0);
    ASSERT_TRUE(an(Res::ID_BB_GROESSE));
    QString strWinkel;
    bool bFensterWeg = false;
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgBBBildsize>("Bildgröße: freier Winkel, ..., Linie, 8207", [&](CDlgBBBildsize& d) {
            auto* pDrehung = d.findChild<QComboBox*>(u"ctl_%1"_s.arg(Res::IDC_BS_DREHUNG));
            pDrehung->setCurrentIndex(4);
            // setCurrentIndex() does not emit activated(), which Qt sends only for a choice by the
            // user, so the test emits it.
            emit pDrehung->activated(4);
            ASSERT_TRUE(knopf(d, Res::IDC_BS_DREHWINKEL)->isEnabled());
            QTest::mouseClick(knopf(d, Res::IDC_BS_DREHWINKEL), Qt::LeftButton);
            // The angle window does not block the size dialog: both are worked within this one
            // step.
            CDlgDrehwinkel& dw = d.Drehwinkel();
            ASSERT_NE(dw.GetWindow(), nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dw.GetWindow()));
            CMyBitmapCtrl* pBild = dw.BildCtrl();
            // The line runs 100 pixels across and 10 up, and atan(10 / 100) is 5.71 degrees. The
            // move in between, (60, 45), lies on the same line.
            QTest::mousePress(pBild, Qt::LeftButton, {}, QPoint(10, 50));
            QTest::mouseMove(pBild, QPoint(60, 45));
            QTest::mouseMove(pBild, QPoint(110, 40));
            QTest::mouseRelease(pBild, Qt::LeftButton, {}, QPoint(110, 40));
            QTest::mouseClick(dw.MiniaturCtrl(0), Qt::LeftButton, {}, QPoint(4, 4));
            // Read before the dialog is cancelled, while the edit field still exists.
            strWinkel = d.findChild<QLineEdit*>(u"ctl_%1"_s.arg(Res::IDC_BS_WINKEL))->text();
            DialogSchritte::Druecken(knopf(d, 2));
        });
        pFrame->Aktion(Res::ID_BB_GROESSE)->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    QApplication::processEvents();
    bFensterWeg = true;
    // Looks the window up by object name, since a pointer kept from the step could dangle once the
    // size dialog is gone. A hidden window counts as gone too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"dlg_%1"_s.arg(Res::IDD_DREHWINKEL) && w->isVisible())
            bFensterWeg = false;
    EXPECT_EQ(strWinkel, u"5.71"_s);
    EXPECT_TRUE(bFensterWeg) << "the angle window goes with the size dialog";
    beenden();
}

TEST_F(SchaerfenRahmenTest, TheCommandIsOffOnAMetafile)
{
    urlaub(
        1, [](int) { return WmfTestDatei::Rechteck(1440, 1440, 1440, 0x000000FFu); }, u"wmf"_s);
    starteFenster();
    ASSERT_EQ(m_pApp->Dokument()->GetBilder().GetSize(), 1);
    klickeZelle(0);
    EXPECT_FALSE(an(Res::ID_BB_SCHARFZEICHNEN));
    // The counterpart to the check above: it shows that a picture is selected, so the sharpening
    // command is off because of the metafile and not for want of a selection.
    EXPECT_TRUE(an(Res::ID_BB_BILDTEXT)) << "a command that works on metafiles stays on";
    beenden();
}

} // namespace
