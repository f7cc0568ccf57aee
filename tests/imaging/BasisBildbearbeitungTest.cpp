// The editing dialogs' base, through the colour dialog on real widgets offscreen: the zoom read
// from and written to the INI, the slider and the buttons; panning with the mouse and its clamps;
// the section button; navigation through the shown list with its enables and focus; Enter; a
// missing file and a metafile; and the copy leaving by import and export, checked by outside
// readers (exiv2, ImageMagick's identify).

#include "imaging/ImagingIds.h"
#include "imaging/MyBBBild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "tests/imaging/BildbearbeitungFixture.h"
#include "ui/controls/BildButton.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

using namespace Qt::StringLiterals;

namespace {

// Helpers that work the dialog through its real widgets, as a user would. Their ASSERTs leave only
// the helper, so after a failure the calling test still runs on.
class BasisBildbearbeitungTest : public BildbearbeitungFixture
{
protected:
    // Controls carry their ID in the object name, so ID 7 would be "ctl_7". Gives null when the
    // dialog has no such control.
    static QWidget* ctl(QWidget& dlg, int nID) { return dlg.findChild<QWidget*>(u"ctl_%1"_s.arg(nID)); }
    // Reads the label without a null check, so it is only for a dialog that has been set up.
    static QString zoomText(QWidget& dlg)
    {
        return qobject_cast<QLabel*>(ctl(dlg, Res::IDC_BB_ZOOM_TEXT))->text();
    }
    static void klick(QWidget& dlg, int nID)
    {
        QWidget* p = ctl(dlg, nID);
        ASSERT_NE(p, nullptr) << nID;
        QTest::mouseClick(p, Qt::LeftButton);
    }
    /// A drag in the pane `pane` from its middle by `weg` (press, one move, release).
    static void ziehen(CMyBBBild* pane, QPoint weg)
    {
        // The weg may lead far outside the pane, as with -5000 pixels: the events go straight to
        // the pane and are not routed by position.
        const QPoint start = pane->rect().center();
        QTest::mousePress(pane, Qt::LeftButton, {}, start);
        // Built by hand so that it looks like a move during a drag: no button changed by this
        // event, the left one still held. The global position is computed to match the local one.
        QMouseEvent bewegt(QEvent::MouseMove, QPointF(start + weg), pane->mapToGlobal(QPointF(start + weg)),
            Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(pane, &bewegt);
        QTest::mouseRelease(pane, Qt::LeftButton, {}, start + weg);
    }
    /// Moves the zoom slider to `nPos` as a user does (one key step onto it).
    static void reglerAuf(QWidget& dlg, int nPos)
    {
        auto* pSlider = qobject_cast<QSlider*>(ctl(dlg, Res::IDC_BB_ZOOM_REGLER));
        ASSERT_NE(pSlider, nullptr);
        // The slider is first put beside the target and then stepped onto it with an arrow key, so
        // the last change comes from the keyboard. For -4 it is set to -5 and moved right. The
        // minimum has no neighbour on its left and is reached from the right.
        const bool bVonLinks = nPos > pSlider->minimum();
        pSlider->setValue(bVonLinks ? nPos - 1 : nPos + 1);
        QTest::keyClick(pSlider, bVonLinks ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(pSlider->value(), nPos);
        QApplication::processEvents(); // the pair announces queued
    }
    // Prints all metadata of the file as exiv2 lists it. When the tool cannot run, the text is
    // empty and a search in it fails.
    static QString exiv2(const QString& pfad)
    {
        QProcess p;
        p.start(u"exiv2"_s, { u"-pa"_s, pfad });
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// The zoom is stored as two numbers of which at least one is 1. Each case writes them to the INI,
// opens the dialog and compares the label, the two buttons and the values written back.
TEST_F(BasisBildbearbeitungTest, TheZoomIsReadClampedAndWrittenBack)
{
    struct Fall
    {
        const char* name;
        const char* zaehler; ///< null: the key is missing
        const char* nenner;
        const char* text;
        bool bInAn, bOutAn;
    };
    // Each number is brought into 1 to 15 by itself and the pair is judged afterwards. -4 and 3
    // become 1 and 3, so "1 : 3"; 4 and 3 are both in range but both above 1, so the pair falls
    // back to "1 : 1". 300 cut to a byte would be 44.
    const Fall faelle[] = {
        { "nothing stored", nullptr, nullptr, "1 : 1", true, true },
        { "zero counts as 1", "0", "0", "1 : 1", true, true },
        { "15 : 1 cannot zoom in", "15", "1", "15 : 1", false, true },
        { "1 : 15 cannot zoom out", "1", "15", "1 : 15", true, false },
        { "300 is 15, not a wrapped byte", "300", "1", "15 : 1", false, true },
        { "200 : 1 shows more than a pixel", "1", "200", "1 : 15", true, false },
        { "negative counts as 1", "-4", "3", "1 : 3", true, true },
        { "a pair the buttons never make is 1 : 1", "4", "3", "1 : 1", true, true },
    };
    CBild* pBild = neuesBild(u"a.png"_s, einfarbig(64, 48, Qt::red));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The dialog writes its zoom back, so without this the case before would leave its numbers
        // to one that stores none.
        QFile::remove(m_pIni->filePath());
        // A null leaves the key out altogether, which is a different case from a stored "0".
        if (f.zaehler)
            m_pIni->WriteString(u"BasisBildbearbeitung"_s, u"ZoomZaehler"_s, QString::fromLatin1(f.zaehler));
        if (f.nenner)
            m_pIni->WriteString(u"BasisBildbearbeitung"_s, u"ZoomNenner"_s, QString::fromLatin1(f.nenner));
        // The dialog reads the zoom when it starts, so the INI has to be complete by now.
        auto dlg = dialog(pBild);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(zoomText(*dlg), QString::fromLatin1(f.text));
        EXPECT_EQ(ctl(*dlg, Res::IDC_BB_ZOOM_IN)->isEnabled(), f.bInAn);
        EXPECT_EQ(ctl(*dlg, Res::IDC_BB_ZOOM_OUT)->isEnabled(), f.bOutAn);
        // What the dialog uses is in the INI at once.
        EXPECT_EQ(
            u"%1 : %2"_s.arg(iniWert("ZoomZaehler"), iniWert("ZoomNenner")), QString::fromLatin1(f.text));
    }
}

TEST_F(BasisBildbearbeitungTest, TheSliderAndTheButtonsSetTheZoomAndTheINIFollowsEveryChange)
{
    CBild* pBild = neuesBild(u"a.png"_s, einfarbig(640, 480, Qt::blue));
    auto dlg = dialog(pBild);
    ASSERT_TRUE(dlg);
    struct Fall
    {
        int nPos;
        const char* text;
    };
    // Negative positions stand for n : 1 and positive ones for 1 : n. -1, 0 and 1 all mean "1 :
    // 1". The last case leaves the zoom at 15 : 1, where the button checks after the loop begin.
    for (const Fall& f : { Fall { -4, "4 : 1" }, Fall { -1, "1 : 1" }, Fall { 0, "1 : 1" },
             Fall { 1, "1 : 1" }, Fall { 6, "1 : 6" }, Fall { -15, "15 : 1" } }) {
        SCOPED_TRACE(f.nPos);
        reglerAuf(*dlg, f.nPos);
        EXPECT_EQ(zoomText(*dlg), QString::fromLatin1(f.text));
        EXPECT_EQ(
            u"%1 : %2"_s.arg(iniWert("ZoomZaehler"), iniWert("ZoomNenner")), QString::fromLatin1(f.text));
    }
    // At 15 : 1 the button is off; zooming out steps back through n : 1 to 1 : n.
    EXPECT_FALSE(ctl(*dlg, Res::IDC_BB_ZOOM_IN)->isEnabled());
    auto* pSlider = qobject_cast<QSlider*>(ctl(*dlg, Res::IDC_BB_ZOOM_REGLER));
    // 14 clicks lead from 15 : 1 to 1 : 1, and the next one already gives 1 : 2. The three slider
    // positions that mean 1 : 1 cost no extra click.
    for (int i = 0; i < 14; ++i)
        klick(*dlg, Res::IDC_BB_ZOOM_OUT);
    EXPECT_EQ(zoomText(*dlg), u"1 : 1"_s);
    klick(*dlg, Res::IDC_BB_ZOOM_OUT);
    EXPECT_EQ(zoomText(*dlg), u"1 : 2"_s);
    EXPECT_EQ(pSlider->value(), 2) << "the slider follows the buttons";
    EXPECT_EQ(iniWert("ZoomNenner"), u"2"_s);
    // Two clicks back: 1 : 2 to 1 : 1, then to 2 : 1, which the slider shows as -2.
    klick(*dlg, Res::IDC_BB_ZOOM_IN);
    klick(*dlg, Res::IDC_BB_ZOOM_IN);
    EXPECT_EQ(zoomText(*dlg), u"2 : 1"_s);
    EXPECT_EQ(pSlider->value(), -2);
    EXPECT_EQ(iniWert("ZoomZaehler"), u"2"_s);

    // A read-only INI keeps its bytes; the dialog still zooms.
    const QByteArray vorher = [&] {
        // Read before the write permission goes, and compared byte for byte after the next zoom
        // step.
        QFile f(m_pIni->filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_TRUE(QFile::setPermissions(m_pIni->filePath(), QFile::ReadOwner | QFile::ReadGroup));
    klick(*dlg, Res::IDC_BB_ZOOM_IN);
    EXPECT_EQ(zoomText(*dlg), u"3 : 1"_s);
    QFile f(m_pIni->filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), vorher);
    // Gives the permission back so that the INI can be written and removed again afterwards.
    QFile::setPermissions(m_pIni->filePath(), QFile::ReadOwner | QFile::WriteOwner);
}

// Starts one dialog object twice. Were the signals connected again at the second start, one click
// would act twice: the zoom would go from 1 : 1 to 3 : 1 and the picture from index 1 to 3. The
// fourth picture is there so that such a double step has somewhere to land.
TEST_F(BasisBildbearbeitungTest, ASecondRunOfTheSameDialogStepsOnceAndShowsItsPanes)
{
    neuesBild(u"1.png"_s, einfarbig(60, 40, Qt::red));
    CBild* p2 = neuesBild(u"2.png"_s, einfarbig(60, 40, Qt::green));
    neuesBild(u"3.png"_s, einfarbig(60, 40, Qt::blue));
    neuesBild(u"4.png"_s, einfarbig(60, 40, Qt::black));
    FarbenPruefling dlg(&m_liste, ImagingDienste {});
    for (int nLauf = 0; nLauf < 2; ++nLauf) {
        SCOPED_TRACE(nLauf);
        // The first run leaves 2 : 1 in the INI; both runs have to begin at 1 : 1.
        QFile::remove(m_pIni->filePath());
        dlg.SetBild(p2);
        ASSERT_TRUE(dlg.Starten());
        dlg.show();
        ASSERT_NE(dlg.OriginalCtrl(), nullptr);
        // A green pixel shows that the second run loaded the picture given to SetBild and did not
        // keep the blue one the first run ended on.
        EXPECT_EQ(QColor(dlg.OriginalCtrl()->GetBild()->pixel(1, 1)), QColor(Qt::green));
        klick(dlg, Res::IDC_BB_ZOOM_IN);
        EXPECT_EQ(zoomText(dlg), u"2 : 1"_s) << "one step per click";
        klick(dlg, Res::IDC_BB_NAECHSTES);
        EXPECT_EQ(dlg.BildIndex(), 2) << "one picture per click";
        dlg.reject();
        // After the step the dialog shows index 2, and ending it has to free that picture's
        // bitmap.
        EXPECT_EQ(m_liste[2]->GetBitmap(), nullptr);
    }
}

// The offset is the picture point shown in the pane's upper left corner. It moves against the
// drag: pulling the picture 100 to the left raises x by 100.
TEST_F(BasisBildbearbeitungTest, PanningMovesTheVisiblePartOnlyBeyondTwoPixelsAndStopsAtTheEdges)
{
    CBild* pGross = neuesBild(u"gross.png"_s, einfarbig(800, 600, Qt::green));
    CBild* pKlein = neuesBild(u"klein.png"_s, einfarbig(100, 80, Qt::green));
    struct Schritt
    {
        const char* name;
        CBild* pBild;
        bool bKopie; ///< drag in the copy's pane, else in the source's
        QPoint weg;
        QPoint offset; ///< afterwards
    };
    auto dlgGross = dialog(pGross);
    ASSERT_TRUE(dlgGross);
    const QSize sichtbar = dlgGross->GetAusschnittGroesse();
    ASSERT_EQ(sichtbar, dlgGross->OriginalCtrl()->size()) << "1 : 1 shows a pixel per pixel";
    // The largest offset that still fills the pane. With a pane of 300 x 200 it would be (500,
    // 400).
    const QPoint rand(800 - sichtbar.width(), 600 - sichtbar.height());
    // The steps run in one dialog and build on each other, so their order counts: the drag by 3
    // turns the 100 of the first step into 97, and the last one starts from the far edge.
    const Schritt schritte[] = {
        { "the picture follows the hand", pGross, false, QPoint(-100, -50), QPoint(100, 50) },
        { "2 pixels each way change nothing", pGross, true, QPoint(2, -2), QPoint(100, 50) },
        { "3 pixels do", pGross, true, QPoint(3, 0), QPoint(97, 50) },
        { "beyond the right and bottom edge stops there", pGross, false, QPoint(-5000, -5000), rand },
        { "beyond the left and top edge stops at 0", pGross, true, QPoint(5000, 5000), QPoint(0, 0) },
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.name);
        ziehen(s.bKopie ? dlgGross->KopieCtrl() : dlgGross->OriginalCtrl(), s.weg);
        EXPECT_EQ(dlgGross->Offset(), s.offset);
        // Both panes show the same part.
        EXPECT_EQ(dlgGross->OriginalCtrl()->GetSection().toQRect().topLeft(), s.offset);
        EXPECT_EQ(dlgGross->KopieCtrl()->GetSection().toQRect().topLeft(), s.offset);
    }
    EXPECT_EQ(dlgGross->cursor().shape(), Qt::ArrowCursor) << "the release gives the cursor back";

    auto dlgKlein = dialog(pKlein);
    ASSERT_TRUE(dlgKlein);
    // Picture size minus pane size is negative here, so the upper limit must not win over 0.
    ziehen(dlgKlein->OriginalCtrl(), QPoint(-40, -30));
    EXPECT_EQ(dlgKlein->Offset(), QPoint(0, 0)) << "a picture smaller than the pane stays at its corner";
}

// Zooming out at the edge would show an area beyond the picture. The dialog's offset stays as it
// is, and only the section given to the panes is pushed back inside.
TEST_F(BasisBildbearbeitungTest, ZoomingKeepsTheOffsetAndThePanesInsideThePicture)
{
    CBild* pBild = neuesBild(u"a.png"_s, einfarbig(900, 700, Qt::yellow));
    auto dlg = dialog(pBild);
    ASSERT_TRUE(dlg);
    ziehen(dlg->OriginalCtrl(), QPoint(-5000, 0)); // at the right edge
    const QPoint offset = dlg->Offset();
    ASSERT_GT(offset.x(), 0);
    // At 1 : 2 the panes show twice their width in picture pixels. Were a pane 300 wide, the
    // offset would be 600 and the section would reach 1200; to end at 900 it has to start at 300.
    klick(*dlg, Res::IDC_BB_ZOOM_OUT);
    EXPECT_EQ(zoomText(*dlg), u"1 : 2"_s);
    EXPECT_EQ(dlg->Offset(), offset);
    for (CMyBBBild* pane : { dlg->OriginalCtrl(), dlg->KopieCtrl() }) {
        ASSERT_NE(pane->GetBild(), nullptr);
        const CRect s = pane->GetSection();
        EXPECT_LE(s.right, 900) << "the section lies inside the picture";
        EXPECT_GE(s.left, 0);
        EXPECT_EQ(s.Width(), 2 * pane->width());
        // The pane shows picture, not its grey background, at its right edge.
        const QImage gesehen = pane->grab().toImage();
        // Looks at what is really painted near the right edge, halfway down, where a section that
        // reached too far would leave background.
        EXPECT_EQ(QColor(gesehen.pixel(gesehen.width() - 3, gesehen.height() / 2)), QColor(Qt::yellow));
    }
}

// The button needs two things: a hidden part of the picture and an attached section dialog. The
// last case takes away only the second.
TEST_F(BasisBildbearbeitungTest, TheSectionButtonIsOnOnlyWhilePartOfThePictureIsHidden)
{
    CBild* pKlein = neuesBild(u"klein.png"_s, einfarbig(200, 150, Qt::red));
    CBild* pGross = neuesBild(u"gross.png"_s, einfarbig(1200, 900, Qt::red));
    struct Fall
    {
        const char* name;
        CBild* pBild;
        bool bFrage;
        int nZoomOut; ///< clicks on 3105
        bool bAn;
    };
    // Four clicks lead from 1 : 1 to 1 : 5, where 1200 x 900 shrinks to 240 x 180 and fits the
    // pane.
    const Fall faelle[] = {
        { "all visible", pKlein, true, 0, false },
        { "part hidden", pGross, true, 0, true },
        { "zoomed out until all is visible", pGross, true, 4, false },
        { "no section dialog attached", pGross, false, 0, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The case before leaves 1 : 5 in the INI. With that zoom the last case would find the
        // button off because all is visible, and not because no section dialog is attached.
        QFile::remove(m_pIni->filePath());
        // Built by hand because the section dialog has to be attached before Starten. The callback
        // is never run here; that one is set is enough.
        auto dlg = std::make_unique<FarbenPruefling>(&m_liste, ImagingDienste {});
        dlg->SetBild(f.pBild);
        if (f.bFrage)
            dlg->SetAusschnittFrage([](CBild&, QRect&, QWidget*) { return false; });
        ASSERT_TRUE(dlg->Starten());
        for (int i = 0; i < f.nZoomOut; ++i)
            klick(*dlg, Res::IDC_BB_ZOOM_OUT);
        EXPECT_EQ(ctl(*dlg, Res::IDC_BB_AUSSCHNITT)->isEnabled(), f.bAn);
    }
}

// The buttons must match the place in the list, and the focus must not stay on a button that has
// just been switched off. The first part opens a dialog at each place, the second steps through
// the list, and the third has one picture only.
TEST_F(BasisBildbearbeitungTest, NavigationEnablesItsButtonsAndMovesTheFocusToTheWayLeft)
{
    CBild* p1 = neuesBild(u"1.png"_s, einfarbig(60, 40, Qt::red));
    CBild* p2 = neuesBild(u"2.png"_s, einfarbig(60, 40, Qt::green));
    CBild* p3 = neuesBild(u"3.png"_s, einfarbig(60, 40, Qt::blue));
    // Has the file of the first picture, so it can be loaded, but is an object of its own that
    // m_liste does not hold.
    CBild fremd; // not in the shown list
    fremd.SetText(m_tmp.filePath(u"1.png"_s), CBild::TEXT_DATEINAME);
    struct Fall
    {
        const char* name;
        CBild* pBild;
        qsizetype nIndex;
        bool bZurueck, bVor;
        int nFokus; ///< 0: none of the four
    };
    const Fall faelle[] = {
        { "first", p1, 0, false, true, Res::IDC_BB_NAECHSTES },
        { "middle", p2, 1, true, true, 0 },
        { "last", p3, 2, true, false, Res::IDC_BB_VORHERIGES },
        { "not in the list counts as the first", &fremd, 0, false, true, Res::IDC_BB_NAECHSTES },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto dlg = dialog(f.pBild);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->BildIndex(), f.nIndex);
        EXPECT_EQ(ctl(*dlg, Res::IDC_BB_ERSTES)->isEnabled(), f.bZurueck);
        EXPECT_EQ(ctl(*dlg, Res::IDC_BB_VORHERIGES)->isEnabled(), f.bZurueck);
        EXPECT_EQ(ctl(*dlg, Res::IDC_BB_NAECHSTES)->isEnabled(), f.bVor);
        EXPECT_EQ(ctl(*dlg, Res::IDC_BB_LETZTES)->isEnabled(), f.bVor);
        // In the middle all four buttons are on, and where the focus lies is not checked.
        if (f.nFokus) {
            EXPECT_EQ(dlg->focusWidget(), ctl(*dlg, f.nFokus));
        }
    }

    // Stepping: the source changes, the bitmap left behind is freed; the base makes no new copy,
    // and the copy of the picture left behind goes with it (its pane empties).
    auto dlg = dialog(p1);
    ASSERT_TRUE(dlg);
    ASSERT_NE(dlg->GetBitmapKopie(), nullptr);
    // From the first straight to the last picture. The button just clicked goes off with that, so
    // the focus has to move to the way back.
    klick(*dlg, Res::IDC_BB_LETZTES);
    EXPECT_EQ(dlg->GetBild(), p3);
    EXPECT_EQ(p1->GetBitmap(), nullptr);
    EXPECT_EQ(QColor(dlg->OriginalCtrl()->GetBild()->pixel(5, 5)), QColor(Qt::blue));
    EXPECT_EQ(dlg->GetBitmapKopie(), nullptr) << "no copy of the picture left behind";
    EXPECT_EQ(dlg->KopieCtrl()->GetBild(), nullptr);
    EXPECT_EQ(dlg->focusWidget(), ctl(*dlg, Res::IDC_BB_VORHERIGES));
    klick(*dlg, Res::IDC_BB_VORHERIGES);
    EXPECT_EQ(dlg->GetBild(), p2);
    klick(*dlg, Res::IDC_BB_ERSTES);
    EXPECT_EQ(dlg->GetBild(), p1);
    EXPECT_EQ(p2->GetBitmap(), nullptr);

    // One picture alone: no way to go.
    dlg.reset(); // the dialog borrows the list's pictures
    // Deletes the pictures behind p1, p2 and p3; from here on those pointers must not be used.
    m_liste.DeleteAll();
    CBild* pAllein = neuesBild(u"allein.png"_s, einfarbig(60, 40, Qt::red));
    auto dlgAllein = dialog(pAllein);
    ASSERT_TRUE(dlgAllein);
    for (int nID : { Res::IDC_BB_ERSTES, Res::IDC_BB_VORHERIGES, Res::IDC_BB_NAECHSTES, Res::IDC_BB_LETZTES })
        EXPECT_FALSE(ctl(*dlgAllein, nID)->isEnabled()) << nID;
}

// A QDialog by default lets Enter press a button. The middle picture is open and one of the
// focused widgets is the button for the next one, so a press that got through would change the
// picture.
TEST_F(BasisBildbearbeitungTest, EnterNeitherClosesTheDialogNorClicksTheFocusedButton)
{
    neuesBild(u"1.png"_s, einfarbig(60, 40, Qt::red));
    CBild* p2 = neuesBild(u"2.png"_s, einfarbig(60, 40, Qt::green));
    neuesBild(u"3.png"_s, einfarbig(60, 40, Qt::blue));
    auto dlg = dialog(p2);
    ASSERT_TRUE(dlg);
    // Keyboard focus belongs to the active window, so setFocus takes effect only once the dialog
    // is active.
    QApplication::setActiveWindow(dlg.get());
    for (QWidget* pFokus : { ctl(*dlg, Res::IDC_BB_NAECHSTES), ctl(*dlg, Res::IDC_FARBEN_GAMMA_EDIT),
             static_cast<QWidget*>(dlg.get()) }) {
        pFokus->setFocus();
        for (Qt::Key taste : { Qt::Key_Return, Qt::Key_Enter }) {
            QTest::keyClick(pFokus, taste);
            // Runs whatever the key has queued, so that a delayed close or step would be seen by
            // the checks.
            QApplication::processEvents();
            EXPECT_TRUE(dlg->isVisible()) << qPrintable(pFokus->objectName());
            EXPECT_EQ(dlg->GetBild(), p2) << qPrintable(pFokus->objectName());
        }
    }
    // Esc is "Abbrechen".
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(p2->GetBitmap(), nullptr) << "the end frees the source's bitmap";
}

// Four ways to meet a picture that needs refusing or converting. The blocks share m_feedback,
// which is cleared between them so that each counts only its own messages.
TEST_F(BasisBildbearbeitungTest, APictureThatCannotBeEditedEndsTheDialogWithItsMessage)
{
    CBild* pFehlt = bildMitDatei(m_tmp.filePath(u"fehlt.jpg"_s), QSize(10, 10));
    {
        SCOPED_TRACE("missing file at the start");
        FarbenPruefling dlg(&m_liste, ImagingDienste {});
        dlg.SetBild(pFehlt);
        // exec has to return by itself: nobody is there to close the dialog, and an entered event
        // loop would hang the test.
        EXPECT_EQ(dlg.exec(), QDialog::Rejected) << "ends before the loop";
        EXPECT_TRUE(dlg.Abbruch());
        ASSERT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_FEHLER);
        EXPECT_EQ(m_feedback.shown[0].second, StringTable::load(Res::IDS_BILD_FEHLT));
    }
    m_feedback.shown.clear();
    // With the list emptied, the PNG becomes index 0 and the metafile index 1, so one click on the
    // next button reaches it.
    m_liste.DeleteAll();

    CBild* pBild = neuesBild(u"a.png"_s, einfarbig(60, 40, Qt::red));
    CBild* pWmf = bildMitDatei(wmfDatei(u"zeichnung.wmf"_s), QSize(100, 100));
    // Proves that the file can be read, so the refusal below is due to its kind. The bitmap is
    // freed again so that the later null check speaks about the dialog.
    ASSERT_TRUE(pWmf->MakeBitmap()) << "the metafile loads";
    pWmf->FreeBitmap();
    {
        SCOPED_TRACE("a metafile reached by navigation");
        auto dlg = dialog(pBild);
        ASSERT_TRUE(dlg);
        klick(*dlg, Res::IDC_BB_NAECHSTES);
        EXPECT_TRUE(dlg->Abbruch());
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        ASSERT_EQ(m_feedback.shown.size(), 1);
        // An information and not an error: the file is fine, but this dialog does not edit
        // metafiles.
        EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_INFORMATION);
        EXPECT_EQ(m_feedback.shown[0].second, StringTable::load(Res::IDS_VEKTORGRAPHIK));
        EXPECT_EQ(pWmf->GetBitmap(), nullptr);
    }
    m_feedback.shown.clear();
    {
        SCOPED_TRACE("a dialog that allows metafiles asks for the conversion; cancelled, it ends quietly");
        FarbenPruefling dlg(&m_liste, ImagingDienste {});
        dlg.m_bVektorErlaubt = true;
        QSize gefragt;
        // Returning false is the user's cancel. Only the proposed size is kept.
        dlg.SetVektorFrage([&](CBasisBildbearbeitung::VektorWahl& wahl, QWidget*) {
            gefragt = QSize(wahl.nBreite, wahl.nHoehe);
            return false;
        });
        dlg.SetBild(pWmf);
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);
        // A default QSize is empty, so this proves both that the question was asked and that it
        // came with a width and a height above 0.
        EXPECT_FALSE(gefragt.isEmpty());
        EXPECT_TRUE(m_feedback.shown.isEmpty());
    }
    {
        SCOPED_TRACE("converted at the chosen size on the chosen background");
        FarbenPruefling dlg(&m_liste, ImagingDienste {});
        dlg.m_bVektorErlaubt = true;
        // 50 x 50 differs from the 100 x 100 the picture was entered with, so the sizes checked
        // below can only come from this choice.
        dlg.SetVektorFrage([](CBasisBildbearbeitung::VektorWahl& wahl, QWidget*) {
            wahl.nBreite = 50;
            wahl.nHoehe = 50;
            wahl.hintergrund = ColorRef::fromRgb(0, 0, 255);
            return true;
        });
        dlg.SetBild(pWmf);
        // Starten and not exec, because the conversion succeeds and exec would then wait in its
        // loop.
        ASSERT_TRUE(dlg.Starten());
        EXPECT_EQ(dlg.BildGroesse(), QSize(50, 50));
        ASSERT_NE(dlg.GetBitmapKopie(), nullptr);
        EXPECT_EQ(dlg.GetBitmapKopie()->image.size(), QSize(50, 50));
    }
}

// Imports the same copy twice without closing the dialog. Each import has to append a picture of
// its own with its own file, and the source's text has to go along.
TEST_F(BasisBildbearbeitungTest, ImportStoresNewPicturesAndKeepsTheCopy)
{
    CBild* pBild = neuesBild(u"a.jpg"_s, einfarbig(120, 90, Qt::red), 95);
    pBild->SetText(u"Herkunft"_s, CBild::TEXT_HERKUNFT);
    m_dok.keepsCopies = true;
    m_dok.nextKey = 7;
    auto dlg = dialog(pBild);
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(ctl(*dlg, Res::IDC_BB_IMPORT)->isEnabled());
    klick(*dlg, Res::IDC_BB_IMPORT);
    // The stored file's path is made from the key, so 7 and 8 give two files.
    m_dok.nextKey = 8;
    klick(*dlg, Res::IDC_BB_IMPORT);
    ASSERT_EQ(m_dok.appended.size(), 2u);
    for (const auto& neu : m_dok.appended) {
        EXPECT_EQ(neu->GetText(CBild::TEXT_HERKUNFT), u"Herkunft"_s);
        EXPECT_EQ(neu->GetBildSize(), QSize(120, 90));
    }
    EXPECT_TRUE(QFile::exists(m_dok.MakeBildPath(7, u"jpg"_s)));
    EXPECT_TRUE(QFile::exists(m_dok.MakeBildPath(8, u"jpg"_s)));
    EXPECT_NE(dlg->GetBitmapKopie(), nullptr) << "the dialog keeps its copy";
    EXPECT_TRUE(m_feedback.shown.isEmpty());

    // A read-only database offers no import.
    m_dok.writable = false;
    auto dlgNurLesen = dialog(pBild);
    ASSERT_TRUE(dlgNurLesen);
    EXPECT_FALSE(ctl(*dlgNurLesen, Res::IDC_BB_IMPORT)->isEnabled());
}

// Exports a changed copy and has outside tools confirm the three things that have to come
// together: the pixels of the copy, the metadata of the source and the quality chosen in the save
// dialog.
TEST_F(BasisBildbearbeitungTest, ExportWritesTheCopyAtTheSaveQualityWithTheSourcesItems)
{
    const QString quelle = m_tmp.filePath(u"quelle.jpg"_s);
    // Saved at 95, so the 60 found in the exported file cannot come from the source.
    ASSERT_TRUE(einfarbig(160, 120, QColor(40, 90, 200)).save(quelle, "JPG", 95));
    QProcess exiv2Schreiben;
    // Puts a tag into the source that a bitmap does not carry; in the exported file it can only
    // have been taken over from the source file.
    exiv2Schreiben.start(u"exiv2"_s, { u"-M"_s, u"set Exif.Image.Artist Tester"_s, quelle });
    ASSERT_TRUE(exiv2Schreiben.waitForFinished(20000));
    ASSERT_EQ(exiv2Schreiben.exitCode(), 0);
    const QByteArray quellBytes = [&] {
        QFile f(quelle);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    CBild* pBild = bildMitDatei(quelle, QSize(160, 120));

    const QString ziel = m_tmp.filePath(u"kopie.jpg"_s);
    int nDialoge = 0;
    // Stands in for the save dialog and answers at once with the path and the quality. It refers
    // to locals of this test, so the empty runner set after the export has to take it out again.
    FileDialogs::SetRunner([&](const FileDialogAnfrage&) {
        ++nDialoge;
        FileDialogErgebnis e;
        e.bOk = true;
        e.strPfad = ziel;
        e.nQualitaet = 60; // the quality box of the save dialog
        return e;
    });
    auto dlg = dialog(pBild);
    ASSERT_TRUE(dlg);
    // Raises red from the source's 40 to nearly full, which tells the copy from the source. The
    // change reaches the copy through OnAusfuehren, so that call has to come before the export.
    dlg->GetRegler(CDlgBBFarben::ADD_ROT).SetPos(100);
    dlg->OnAusfuehren();
    klick(*dlg, Res::IDC_BB_EXPORT);
    FileDialogs::SetRunner({});
    EXPECT_EQ(nDialoge, 1);
    EXPECT_EQ(m_pIni->GetString(u"SaveOptions"_s, u"SaveQuality"_s), u"60"_s);
    ASSERT_TRUE(QFile::exists(ziel));
    EXPECT_TRUE(exiv2(ziel).contains(u"Exif.Image.Artist"_s)) << qPrintable(exiv2(ziel));
    EXPECT_TRUE(exiv2(ziel).contains(u"Tester"_s));
    QProcess identify;
    // Asks for quality, width and height in this order, which gives "60 160 120".
    identify.start(u"identify"_s, { u"-format"_s, u"%Q %w %h"_s, ziel });
    ASSERT_TRUE(identify.waitForFinished(20000));
    EXPECT_EQ(QString::fromLatin1(identify.readAllStandardOutput()).trimmed(), u"60 160 120"_s);
    const QImage geschrieben(ziel);
    // The middle of the 160 x 120 picture. JPEG does not keep colours exactly, so 250 is enough.
    EXPECT_GE(qRed(geschrieben.pixel(80, 60)), 250) << "the copy, not the source";
    // The source file is untouched.
    QFile f(quelle);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), quellBytes);
}

} // namespace
