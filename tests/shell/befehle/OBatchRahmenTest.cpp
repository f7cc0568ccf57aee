// "Erweiterte Dateiformate einlesen ..." through the real main window, offscreen, started without
// any database: the "Extras" item is enabled, the dialog (the main window as parent) converts a
// folder of two WMF files through the conversion options into JPEG files of the chosen size, and
// [OBATCH] and [KonvBitmap] hold the run's values. "Bildtext ..." on a metafile of a database asks
// the conversion options with the metafile's size and opens on the raster copy; "Abbrechen" there
// ends the command quietly.

#include "core/list/BildArray.h"
#include "imaging/DlgBildtext.h"
#include "imaging/DlgKonvertToBitmap.h"
#include "imaging/DlgOBatch.h"
#include "imaging/ImagingIds.h"
#include "resources/BefehlsIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/MainFrame.h"
#include "tests/platform/wmf/WmfTestDatei.h"
#include "tests/shell/AppFixture.h"
#include "tests/shell/DialogSchritte.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QImageReader>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Drives the running program's menu commands and answers the dialogs they open. Both tests queue
// their dialog steps in a DialogSchritte first and trigger the action afterwards, since the check
// with Fertig() follows directly on trigger(). The steps are lambdas that fill in controls found
// through ctl() and press a button; what they learn reaches the test through captured locals.
// Results are then read from outside the dialogs: image files on disk, ini values and the
// collected boxes.
class OBatchRahmenTest : public apptest::AppFixture
{
protected:
    // Controls are found by object name, "ctl_" plus the resource number, so number 2 gives
    // "ctl_2". T must match the control's class, because findChild returns null when no child has
    // both the name and the type. In these dialogs 1 is OK and 2 is "Abbrechen" or "Schließen".
    template<class T> static T* ctl(QWidget& d, int nID) { return d.findChild<T*>(u"ctl_%1"_s.arg(nID)); }
};

} // namespace

TEST_F(OBatchRahmenTest, ExtrasConvertsAFolderOfTwoMetafilesWithoutADatabase)
{
    ASSERT_TRUE(starten());
    CMainFrame* pFrame = m_pApp->Hauptfenster();
    ASSERT_NE(pFrame, nullptr);
    pFrame->show();
    m_tmp.write(u"wmf/eins.wmf"_s, WmfTestDatei::Rechteck(800, 600, 96, 0x0000FFu));
    m_tmp.write(u"wmf/zwei.wmf"_s, WmfTestDatei::Rechteck(1500, 900, 96, 0xFF0000u));
    const QString strQuelle = m_tmp.file(u"wmf"_s);
    // The test writes nothing under this path itself, so the directory listing at the end shows
    // what the run produced.
    const QString strZiel = m_tmp.file(u"neu/jpeg"_s);

    QAction* pAktion = aktion(Res::ID_DATEIFORMATE);
    ASSERT_NE(pAktion, nullptr);
    EXPECT_EQ(pAktion->text(), u"Erweiterte Dateiformate einlesen ..."_s);
    ASSERT_TRUE(pAktion->isEnabled());
    EXPECT_TRUE(imMenu(u"Extras"_s, pAktion));

    DialogSchritte schritte;
    schritte.Bei<CDlgOBatch>("Ordner, JPEG, Starten (WMF)", [&](CDlgOBatch& d) {
        EXPECT_EQ(d.parentWidget(), pFrame);
        ctl<QLineEdit>(d, Res::IDC_OB_ZIEL)->setText(strZiel);
        ctl<QLineEdit>(d, Res::IDC_OB_QUELLE)->setText(strQuelle);
        // Index 2 is the JPEG entry: the run then writes .jpg files, and the same index is stored
        // as ZielTyp.
        ctl<QComboBox>(d, Res::IDC_OB_TYP)->setCurrentIndex(2);
        DialogSchritte::Druecken(ctl<QPushButton>(d, Res::IDC_OB_START_WMF));
    });
    schritte.Bei<CDlgKonvertToBitmap>("Konvertierung: 1000 x 1000, OK", [&](CDlgKonvertToBitmap& d) {
        // A whole folder has no single metafile size to show, so the field is empty here; the
        // "Bildtext" test finds 96 in it.
        EXPECT_TRUE(ctl<QLineEdit>(d, Res::IDC_KB_VEKTOR_BREITE)->text().isEmpty());
        EXPECT_TRUE(ctl<QCheckBox>(d, Res::IDC_KB_ORIGINAL)->isChecked());
        ctl<QLineEdit>(d, Res::IDC_KB_BREITE)->setText(u"1000"_s);
        ctl<QLineEdit>(d, Res::IDC_KB_HOEHE)->setText(u"1000"_s);
        DialogSchritte::Druecken(ctl<QPushButton>(d, 1));
    });
    // The labels are copied into these locals while the dialog is open and compared after
    // trigger() has returned.
    QString strAktion, strZaehler, strProzent;
    schritte.Bei<CDlgOBatch>("nach dem Lauf: Schließen", [&](CDlgOBatch& d) {
        // The step may come while the run still goes: "Schließen" waits for its end.
        auto* pWarten = new QTimer(&d);
        pWarten->setInterval(20);
        // The pointer is captured by value because the step's local variable is gone when the
        // timer fires, while the three strings belong to the test and outlive the dialog. With the
        // dialog as parent and context, timer and connection end with it.
        QObject::connect(pWarten, &QTimer::timeout, &d, [&, pWarten] {
            QPushButton* pSchliessen = ctl<QPushButton>(d, 2);
            // Both conditions matter: the pump must be idle, and click() on a disabled button
            // would do nothing.
            if (LongOperationPump::isBusy() || !pSchliessen->isEnabled())
                return;
            // Stopping before the click keeps a further tick from clicking a second time while the
            // dialog closes.
            pWarten->stop();
            strAktion = ctl<QLabel>(d, Res::IDC_OB_AKTION)->text();
            strZaehler = ctl<QLabel>(d, Res::IDC_OB_ZAEHLER)->text();
            strProzent = ctl<QLabel>(d, Res::IDC_OB_PROZENT)->text();
            pSchliessen->click();
        });
        pWarten->start();
    });
    pAktion->trigger();
    EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    EXPECT_EQ(strAktion, u"*** Fertig ***"_s);
    EXPECT_EQ(strZaehler, u"2 / 2"_s);
    EXPECT_EQ(strProzent, u"100 %"_s);

    // Sorting by name makes the comparison independent of the file system's order. The extra
    // parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(
        QDir(strZiel).entryList(QDir::Files, QDir::Name), (QStringList { u"eins.jpg"_s, u"zwei.jpg"_s }));
    // 800 x 600 fits 1000 x 1000 and keeps its size; 1500 x 900 does not and is fitted.
    EXPECT_EQ(QImageReader(strZiel + u"/eins.jpg"_s).size(), QSize(800, 600));
    // The width decides: 1000 / 1500 is smaller than 1000 / 900, and 900 * 2 / 3 gives 600.
    EXPECT_EQ(QImageReader(strZiel + u"/zwei.jpg"_s).size(), QSize(1000, 600));
    EXPECT_EQ(iniWert(u"OBATCH"_s, u"ZielPath"_s), strZiel);
    EXPECT_EQ(iniWert(u"OBATCH"_s, u"QuellPath"_s), strQuelle);
    EXPECT_EQ(iniWert(u"OBATCH"_s, u"ZielTyp"_s), u"2"_s);
    EXPECT_EQ(iniWert(u"KonvBitmap"_s, u"Breite"_s), u"1000"_s);
}

TEST_F(OBatchRahmenTest, BildtextOnAMetafileWorksOnTheRasterCopyTheOptionsAskFor)
{
    const QString strPfad = datenbank(u"Bilder/Urlaub"_s, u"Urlaub"_s, 2, [&](int, CBild& bild) {
        bild.SetBildSize(96, 96);
        bild.SetExtention(u"wmf"_s);
    });
    // The files are named 0001.wmf and 0002.wmf. 1440 units at 1440 to the inch make one inch,
    // which is 96 pixels at 96 dpi and agrees with the size set in the records.
    for (int i = 1; i <= 2; ++i)
        m_tmp.write(u"Bilder/Urlaub/0000/%1.wmf"_s.arg(i, 4, 10, QLatin1Char('0')),
            WmfTestDatei::Rechteck(1440, 1440, 1440, 0x000000FFu));
    // Records, files and this entry have to be in place before the window starts, because the
    // document is expected to hold both pictures straight away.
    urlaubEintragen(strPfad);
    CMainFrame* pFrame = starteFenster();
    CKorvinaxDoc* pDoc = m_pApp->Dokument();
    ASSERT_EQ(pDoc->GetBilder().GetSize(), 2);
    klickeZelle(0);
    // The command states are refreshed by hand after the selection, so that isEnabled() below
    // reflects the selected cell.
    pFrame->BefehlsDaten()->AktualisiereAlle();
    QAction* pAktion = pFrame->Aktion(Res::ID_BB_BILDTEXT);
    ASSERT_NE(pAktion, nullptr);
    ASSERT_TRUE(pAktion->isEnabled());
    {
        DialogSchritte schritte;
        schritte.Bei<CDlgKonvertToBitmap>(
            "Konvertierung: 400 x 300 ohne Beibehalten, OK", [&](CDlgKonvertToBitmap& d) {
                EXPECT_EQ(ctl<QLineEdit>(d, Res::IDC_KB_VEKTOR_BREITE)->text(), u"96"_s);
                EXPECT_EQ(ctl<QLineEdit>(d, Res::IDC_KB_VEKTOR_HOEHE)->text(), u"96"_s);
                ctl<QLineEdit>(d, Res::IDC_KB_BREITE)->setText(u"400"_s);
                ctl<QLineEdit>(d, Res::IDC_KB_HOEHE)->setText(u"300"_s);
                // With the box left checked, a 96 x 96 picture would fit into 400 x 300 and keep
                // its size, as eins.wmf does in the batch run. Unchecked, it is enlarged.
                ctl<QCheckBox>(d, Res::IDC_KB_ORIGINAL)->setChecked(false);
                DialogSchritte::Druecken(ctl<QPushButton>(d, 1));
            });
        schritte.Bei<CDlgBildtext>("Bildtext auf der Rasterkopie, Abbrechen", [&](CDlgBildtext& d) {
            EXPECT_EQ(d.GetBild(), pDoc->GetBilder()[0]);
            // The height limits the square: 300 / 96 is 3.125, less than 400 / 96, so 96 x 96
            // becomes 300 x 300.
            EXPECT_EQ(d.BildGroesse(), QSize(300, 300));
            const QImage quelle = d.QuellBild();
            // The metafile colour 0x000000FF has red in its lowest byte, whereas the QImage pixel
            // has it above green and blue, hence 0xFFFF0000.
            EXPECT_EQ(quelle.pixel(150, 150), 0xFFFF0000u) << "the metafile's red, drawn at that size";
            ASSERT_NE(d.GetBitmapKopie(), nullptr);
            EXPECT_EQ(d.GetBitmapKopie()->image.size(), QSize(300, 300));
            DialogSchritte::Druecken(ctl<QPushButton>(d, 2));
        });
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
    }
    {
        SCOPED_TRACE("Abbrechen in the options: the command ends without a word");
        DialogSchritte schritte;
        schritte.Bei<CDlgKonvertToBitmap>("Konvertierung: Abbrechen",
            [&](CDlgKonvertToBitmap& d) { DialogSchritte::Druecken(ctl<QPushButton>(d, 2)); });
        pAktion->trigger();
        EXPECT_TRUE(schritte.Fertig()) << qPrintable(schritte.Offen());
        // Pending events are handled first, so that a dialog opened with a delay would be noticed
        // by the loop.
        QApplication::processEvents();
        // The list also contains hidden windows, so the type alone proves nothing; a "Bildtext"
        // dialog counts when it is visible.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<CDlgBildtext*>(w) && w->isVisible());
    }
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join(u"\n---\n"_s));
    // This is the width confirmed in the first round; the cancelled round leaves it as it was.
    EXPECT_EQ(iniWert(u"KonvBitmap"_s, u"Breite"_s), u"400"_s);
    beenden();
}
