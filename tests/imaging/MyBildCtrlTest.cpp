// The text-object picture control on a stand-in dialog with real scroll bars, offscreen: where new
// objects go, which object a click takes, panning, sizing limits, the zoom fitting the objects,
// the full-size rendering against the one at 1 : 1, the scroll codes and the ".tob" files (unique
// names, old versions, failures shown with their reason and the user's file kept).

#include "imaging/MyBildCtrl.h"
#include "imaging/TextobjektDatei.h"
#include "tests/imaging/BildbearbeitungFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <cmath>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

/// The dialog's part: the control (640 x 480) and its two scroll bars; every notification noted.
class BildCtrlStandIn : public QWidget
{
public:
    BildCtrlStandIn()
    {
        resize(700, 540);
        auto* statik = new QWidget(this);
        statik->setObjectName(u"ctl_1268"_s);
        statik->setGeometry(10, 10, 640, 480);
        // The control replaces `statik`, so only the returned pointer is valid from here on. The
        // bars are created afterwards and handed over together.
        ctrl = CMyBildCtrl::Subclass(statik);
        vScroll = new QScrollBar(Qt::Vertical, this);
        vScroll->setGeometry(652, 10, 16, 480);
        hScroll = new QScrollBar(Qt::Horizontal, this);
        hScroll->setGeometry(10, 492, 640, 16);
        ctrl->SetScrollBars(vScroll, hScroll);
        QObject::connect(ctrl, &CMyBildCtrl::MsgMyBildCtrl, ctrl, [this](int w, CRectItem* p) {
            // The name is copied at once, because a test may delete or rename the object before it
            // compares the list. "<null>" stands for a notification without an object, which an
            // empty name could not be told from.
            meldungen.push_back({ w, p ? p->m_strName : u"<null>"_s });
        });
        show();
    }
    CMyBildCtrl* ctrl;
    QScrollBar* vScroll;
    QScrollBar* hScroll;
    // Code and object name in the order of arrival. The tests below see 1 for a changed selection,
    // 3 for a right click and 4 for an object read from a file.
    std::vector<std::pair<int, QString>> meldungen;
};

// Presses, moves in four equal steps and releases. The last step lands exactly on `nach`, so the
// release brings no further way.
void bildCtrlZiehen(QWidget* w, QPoint von, QPoint nach)
{
    QTest::mousePress(w, Qt::LeftButton, {}, von);
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = von + (nach - von) * i / 4;
        // In a move event no button is the cause, hence NoButton, while the held left button is
        // given in the button state. That state is what marks the move as a drag.
        QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, nach);
}

QImage bildCtrlBild(int w, int h)
{
    // Red grows with x and green with y, so a shifted or scaled picture shows in its colours. Both
    // stop at 254 at these sizes because x stays below w.
    QImage bild(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 90));
    return bild;
}

/// A plain object: solid background in `farbe`, no text, no border.
void bildCtrlFlaeche(CMyBildCtrl& ctrl, const QString& name, QRgb farbe)
{
    BRUSHDATEN b;
    b.Farbe1 = Argb(farbe);
    b.Typ = 6;
    ctrl.SetBrush(name, CMyBildCtrl::PINSEL_BK, b);
    // With no text over the fill, a pixel inside the object has the brush's colour. A border,
    // where wanted, is set by the caller afterwards.
    ctrl.SetText(name, QString());
}

// Adds nothing to the fixture; it gives these tests a suite name of their own. The temporary
// folder m_tmp and the recorded messages in m_feedback come from the base.
class MyBildCtrlTest : public BildbearbeitungFixture
{
};

TEST_F(MyBildCtrlTest, NewObjectsGoToTheCornerOrFivePercentFromTheSelection)
{
    BildCtrlStandIn d;
    const QImage bild = bildCtrlBild(400, 300);
    ASSERT_TRUE(d.ctrl->SetBild(&bild));
    // Mode 2 sets the factor given, mode 1 chooses the one that fits; the return value is the
    // factor in force.
    EXPECT_EQ(d.ctrl->SetZoom(2, 1.0), 1.0);

    EXPECT_EQ(d.ctrl->AddNew(u"A"_s), u"A"_s);
    EXPECT_EQ(d.ctrl->Find(u"A"_s)->GetRect(), QRect(0, 0, 100, 30));
    EXPECT_EQ(d.ctrl->GetSelected()->m_strName, u"A"_s);
    d.ctrl->AddNew(u"B"_s);
    EXPECT_EQ(d.ctrl->Find(u"B"_s)->GetRect(), QRect(20, 15, 100, 30)) << "5 % of 400 x 300 below and right";
    // The copy is placed relative to the selected B: 20 + 20 and 15 + 15. It becomes the selection
    // itself.
    d.ctrl->Duplicate(u"C"_s);
    const CRectItem* c = d.ctrl->Find(u"C"_s);
    EXPECT_EQ(c->GetRect(), QRect(40, 30, 100, 30));
    EXPECT_EQ(c->m_nLayoutBreite, 400);
    EXPECT_EQ(d.ctrl->GetSelected(), c);
    // Without a selection, a copy is nothing; the next new object is at the corner again.
    d.ctrl->Select(nullptr);
    EXPECT_TRUE(d.ctrl->Duplicate(u"D"_s).isNull());
    d.ctrl->AddNew(u"E"_s);
    EXPECT_EQ(d.ctrl->Find(u"E"_s)->GetRect().topLeft(), QPoint(0, 0));
    EXPECT_EQ(d.ctrl->GetCount(), 4);

    // Every selection change was reported, the deselection with null.
    const std::vector<std::pair<int, QString>> erwartet
        = { { 1, u"A"_s }, { 1, u"B"_s }, { 1, u"C"_s }, { 1, u"<null>"_s }, { 1, u"E"_s } };
    // D is missing on purpose: a Duplicate that makes nothing reports nothing. SetBild and SetZoom
    // leave no entry either.
    EXPECT_EQ(d.meldungen, erwartet);
}

TEST_F(MyBildCtrlTest, TheTopmostObjectTakesAClickAndSendingItBackLetsTheOtherWin)
{
    BildCtrlStandIn d;
    const QImage bild = bildCtrlBild(400, 300);
    d.ctrl->SetBild(&bild);
    d.ctrl->AddNew(u"unten"_s);
    // The four numbers are changes, not a new rectangle: 100 x 30 at (0, 0) grows by 100 each way
    // and moves by 10.
    d.ctrl->MoveResize(u"unten"_s, 10, 10, 100, 100); // 10,10 200 x 130
    d.ctrl->AddNew(u"oben"_s);
    d.ctrl->GetSelected()->SetRect(QRect(60, 60, 100, 100));
    d.ctrl->Select(nullptr);
    const QPoint ueberlappung(100, 100);
    ASSERT_TRUE(d.ctrl->Find(u"unten"_s)->GetRect().contains(ueberlappung));
    ASSERT_TRUE(d.ctrl->Find(u"oben"_s)->GetRect().contains(ueberlappung));

    QTest::mouseClick(d.ctrl, Qt::LeftButton, {}, ueberlappung);
    EXPECT_EQ(d.ctrl->GetSelected()->m_strName, u"oben"_s);
    EXPECT_TRUE(d.ctrl->SendToBack());
    // Index 0 is the bottom of the stack, and the highest index is drawn on top and asked first by
    // a click. SendToBack without a name works on the selected object.
    EXPECT_EQ(d.ctrl->Objekt(0)->m_strName, u"oben"_s);
    d.ctrl->Select(nullptr);
    QTest::mouseClick(d.ctrl, Qt::LeftButton, {}, ueberlappung);
    EXPECT_EQ(d.ctrl->GetSelected()->m_strName, u"unten"_s);
    // Raising an object by name does not select it: "unten" stays selected, which the FindIndex
    // call without a name shows by returning 0.
    EXPECT_TRUE(d.ctrl->BringToFront(u"oben"_s));
    EXPECT_EQ(d.ctrl->FindIndex(u"oben"_s), 1);
    EXPECT_EQ(d.ctrl->FindIndex(), 0) << "the selected one";
    EXPECT_EQ(d.ctrl->FindIndex(u"fehlt"_s), -1);

    // Dragging the inside moves the object by the mouse's way, the grab point kept.
    const QRect vorher = d.ctrl->Find(u"oben"_s)->GetRect();
    // The press lies in both objects; "oben", now in front again, is taken although "unten" was
    // the selected one.
    bildCtrlZiehen(d.ctrl, ueberlappung, ueberlappung + QPoint(30, 12));
    EXPECT_EQ(d.ctrl->Find(u"oben"_s)->GetRect(), vorher.translated(30, 12));
    // The right button asks the owner for the menu.
    QTest::mouseClick(d.ctrl, Qt::RightButton, {}, QPoint(5, 5));
    // The point (5, 5) lies beside both objects, yet the selected one is reported: unlike the left
    // button, the right one does not drop the selection.
    EXPECT_EQ(d.meldungen.back(), std::make_pair(3, u"oben"_s));
}

TEST_F(MyBildCtrlTest, AClickBesideDeselectsAndADragPansWithTheBarsFollowing)
{
    BildCtrlStandIn d;
    const QImage bild = bildCtrlBild(1200, 900);
    d.ctrl->SetBild(&bild);
    d.ctrl->SetZoom(2, 1.0);
    // The range is what the window cannot show: 560 across and 420 down.
    EXPECT_EQ(d.hScroll->maximum(), 1200 - 640);
    EXPECT_EQ(d.vScroll->maximum(), 900 - 480);
    EXPECT_TRUE(d.hScroll->isEnabled());
    d.ctrl->AddNew(u"A"_s);
    d.meldungen.clear();

    // The press lies beside A, which covers 100 x 30 at the corner, so it first deselects. The
    // same drag then pans by (-100, -60). The bars hold the offset with its sign reversed.
    bildCtrlZiehen(d.ctrl, QPoint(400, 300), QPoint(300, 240));
    ASSERT_FALSE(d.meldungen.empty());
    EXPECT_EQ(d.meldungen.front(), std::make_pair(1, u"<null>"_s));
    EXPECT_EQ(d.ctrl->GetSelected(), nullptr);
    EXPECT_EQ(d.ctrl->ScrollOffset(), QPoint(-100, -60));
    EXPECT_EQ(d.hScroll->value(), 100);
    EXPECT_EQ(d.vScroll->value(), 60);
    // The object stays where it is on the picture; it is shown moved by the offset.
    EXPECT_EQ(d.ctrl->Find(u"A"_s)->GetRect().topLeft(), QPoint(0, 0));
    // GetRect is relative to the picture and does not change by panning; TrackerRect adds the
    // offset: 0 - 100.
    EXPECT_EQ(d.ctrl->TrackerRect(*d.ctrl->Find(u"A"_s)).left, -100);
    // Never beyond the picture's corner.
    bildCtrlZiehen(d.ctrl, QPoint(300, 300), QPoint(600, 450));
    EXPECT_EQ(d.ctrl->ScrollOffset(), QPoint(0, 0));
}

TEST_F(MyBildCtrlTest, SizingNeverGoesBelowEightPixels)
{
    BildCtrlStandIn d;
    const QImage bild = bildCtrlBild(400, 300);
    d.ctrl->SetBild(&bild);
    d.ctrl->AddNew(u"A"_s);
    // Changes of position and size. 50 - 100 is held at 8, while 50 - 42 and 40 - 32 reach the
    // limit exactly.
    struct Fall
    {
        int dx, dy, dw, dh;
        QRect erwartet;
    };
    // Starting each time from 10,10 50 x 40.
    const Fall faelle[] = {
        { 0, 0, -100, 0, QRect(10, 10, 8, 40) },
        { 0, 0, 0, -100, QRect(10, 10, 50, 8) },
        { 0, 0, -42, -32, QRect(10, 10, 8, 8) },
        { 0, 0, 5, 0, QRect(10, 10, 55, 40) },
        { -3, 4, 0, 0, QRect(7, 14, 50, 40) },
    };
    for (const Fall& f : faelle) {
        // Set anew each time because MoveResize is relative; otherwise the cases would add up. The
        // empty name below means the selected object.
        d.ctrl->GetSelected()->SetRect(QRect(10, 10, 50, 40));
        EXPECT_TRUE(d.ctrl->MoveResize(QString(), f.dx, f.dy, f.dw, f.dh));
        EXPECT_EQ(d.ctrl->GetSelected()->GetRect(), f.erwartet) << f.dw << " " << f.dh;
    }
    EXPECT_FALSE(d.ctrl->MoveResize(u"fehlt"_s, 1, 1, 1, 1));

    // A handle drag stops at 8 x 8 too.
    CRectItem* a = d.ctrl->GetSelected();
    a->SetRect(QRect(100, 100, 60, 40));
    const QPoint griff(100 + 60 + 2, 100 + 40 + 2); // the bottom-right handle, outside
    // The target lies beyond the object's top-left corner, so the size would turn negative. It
    // stops at 8 x 8 with the corner (100, 100) fixed, and the object does not flip over.
    bildCtrlZiehen(d.ctrl, griff, QPoint(20, 20));
    EXPECT_EQ(a->GetRect(), QRect(100, 100, 8, 8));
}

TEST_F(MyBildCtrlTest, PropertiesOfUnknownNamesReadAsTheDefaults)
{
    BildCtrlStandIn d;
    const QString fehlt = u"fehlt"_s;
    // Setting a property of an unknown name must not create an object: the reads that follow still
    // find none and return the defaults.
    d.ctrl->SetText(fehlt, u"x"_s);
    EXPECT_EQ(d.ctrl->GetFont(fehlt), LogFont());
    EXPECT_EQ(d.ctrl->GetBrush(fehlt, CMyBildCtrl::PINSEL_BK), BRUSHDATEN());
    EXPECT_EQ(d.ctrl->GetRandBreite(fehlt), 0);
    EXPECT_TRUE(d.ctrl->GetText(fehlt).isNull());
    EXPECT_TRUE(d.ctrl->GetBildDatei(fehlt).isNull());
    EXPECT_EQ(d.ctrl->GetSeitenverhaeltnis(fehlt), 1);
    EXPECT_EQ(d.ctrl->GetFitMode(fehlt), 1);
    EXPECT_EQ(d.ctrl->GetAlignment(fehlt), 1);
    EXPECT_EQ(d.ctrl->GetTransparenz(fehlt), 255);
    EXPECT_EQ(d.ctrl->Rename(fehlt, u"neu"_s), 0);

    d.ctrl->AddNew(u"A"_s);
    BRUSHDATEN rand;
    rand.Farbe1 = Argb(0xFF112233u);
    rand.Typ = 6;
    d.ctrl->SetBrush(u"A"_s, CMyBildCtrl::PINSEL_RAND, rand);
    // The empty name addresses the selected object, here A, as the read by name confirms below.
    d.ctrl->SetTransparenz(QString(), 80);
    EXPECT_EQ(d.ctrl->GetBrush(u"A"_s, CMyBildCtrl::PINSEL_RAND), rand);
    EXPECT_EQ(d.ctrl->GetBrush(u"A"_s, 7), BRUSHDATEN()) << "another selector";
    EXPECT_EQ(d.ctrl->GetTransparenz(u"A"_s), 80);
    EXPECT_EQ(d.ctrl->Rename(u"A"_s, u"B"_s), 1);
    EXPECT_TRUE(d.ctrl->NameExists(u"B"_s));
    EXPECT_FALSE(d.ctrl->NameExists(u"A"_s));
    // B is also the selected object, so its deletion has to drop the selection too; a pointer kept
    // there would be left without its object.
    EXPECT_TRUE(d.ctrl->Delete(u"B"_s));
    EXPECT_EQ(d.ctrl->GetSelected(), nullptr);
    EXPECT_FALSE(d.ctrl->Delete(u"B"_s));
}

TEST_F(MyBildCtrlTest, FittingAPictureOfTwiceTheWindowHalvesEveryObject)
{
    BildCtrlStandIn d;
    const QImage bild = bildCtrlBild(1280, 960);
    d.ctrl->SetBild(&bild);
    d.ctrl->SetZoom(2, 1.0);
    d.ctrl->AddNew(u"A"_s);
    d.ctrl->GetSelected()->SetRect(QRect(100, 200, 400, 120));
    d.ctrl->AddNew(u"B"_s);
    d.ctrl->GetSelected()->SetRect(QRect(640, 480, 320, 240));

    // In mode 1 the factor passed is ignored. The window of 640 x 480 is half of 1280 x 960, so
    // 0.5 is chosen and returned.
    EXPECT_DOUBLE_EQ(d.ctrl->SetZoom(1, 0.0), 0.5);
    EXPECT_EQ(d.ctrl->ZoomModus(), 1);
    EXPECT_EQ(d.ctrl->Find(u"A"_s)->GetRect(), QRect(50, 100, 200, 60));
    EXPECT_EQ(d.ctrl->Find(u"B"_s)->GetRect(), QRect(320, 240, 160, 120));
    for (const QString& n : { u"A"_s, u"B"_s }) {
        // Each object remembers the zoom and picture width its rectangle belongs to: 1280 x 0.5 =
        // 640. Later changes of size start from these values.
        EXPECT_DOUBLE_EQ(d.ctrl->Find(n)->m_dScale, 0.5);
        EXPECT_EQ(d.ctrl->Find(n)->m_nLayoutBreite, 640);
    }
    EXPECT_FALSE(d.hScroll->isEnabled());
    EXPECT_EQ(d.hScroll->maximum(), 0);
}

TEST_F(MyBildCtrlTest, TheRenderingAfterZoomingIsTheOneAtOneToOne)
{
    const QImage bild = bildCtrlBild(600, 400);
    // The objects are placed at 1 : 1 in each control, so the zoom set afterwards is the only
    // difference between the renderings. The half-transparent blue overlaps the red in 150..233 x
    // 90..145, so the blending order is compared as well.
    const auto mitObjekten = [&](BildCtrlStandIn& d) {
        d.ctrl->SetBild(&bild);
        d.ctrl->SetZoom(2, 1.0);
        d.ctrl->AddNew(u"rot"_s);
        d.ctrl->GetSelected()->SetRect(QRect(33, 47, 201, 99));
        bildCtrlFlaeche(*d.ctrl, u"rot"_s, 0xFFFF0000u);
        d.ctrl->SetRandBreite(u"rot"_s, 6);
        d.ctrl->AddNew(u"halb"_s);
        d.ctrl->GetSelected()->SetRect(QRect(150, 90, 300, 250));
        bildCtrlFlaeche(*d.ctrl, u"halb"_s, 0x800000FFu);
    };
    BildCtrlStandIn eins;
    mitObjekten(eins);
    const QImage referenz = eins.ctrl->RenderItems();
    ASSERT_EQ(referenz.size(), bild.size());
    EXPECT_EQ(referenz.pixel(100, 80), 0xFFFF0000u) << "inside the red object's border";

    // 0.37 does not divide evenly: the width 201 becomes 74.37. Rounded to 74 it would return as
    // 200 in the full-size rendering, so this factor shows whether an object keeps its fractions.
    for (const double faktor : { 0.37, 2.0, 3.0 }) {
        BildCtrlStandIn d;
        mitObjekten(d);
        d.ctrl->SetZoom(2, faktor);
        if (faktor == 0.37)
            d.ctrl->SetZoom(1, 0.0); // and the fitted factor on the way
        const QImage gezoomt = d.ctrl->RenderItems();
        ASSERT_EQ(gezoomt.size(), bild.size());
        // Equal wherever no object edge lies within a pixel.
        const QRect kanten[] = { QRect(33, 47, 201, 99), QRect(150, 90, 300, 250) };
        int nAnders = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                bool bKante = false;
                for (const QRect& r : kanten)
                    for (const int rand : { 0, 6 }) {
                        // Both outlines are left out, the outer one and the one 6 pixels further
                        // in where the red border ends. Around the red object's left edge at 33
                        // this skips columns 31 to 34; the rest must match to the exact colour.
                        const QRect innen = r.adjusted(rand, rand, -rand, -rand);
                        bKante = bKante
                            || (innen.adjusted(-2, -2, 2, 2).contains(x, y)
                                && !innen.adjusted(2, 2, -2, -2).contains(x, y));
                    }
                if (!bKante && gezoomt.pixel(x, y) != referenz.pixel(x, y))
                    ++nAnders;
            }
        EXPECT_EQ(nAnders, 0) << "factor " << faktor;
    }
}

TEST_F(MyBildCtrlTest, ScrollCodesMoveWithinTheRange)
{
    BildCtrlStandIn d;
    const QImage bild = bildCtrlBild(1000, 800);
    d.ctrl->SetBild(&bild);
    ASSERT_EQ(d.vScroll->maximum(), 320);
    ASSERT_EQ(d.vScroll->pageStep(), 480);
    // A page is 480, more than the range of 320, so one page down from 100 ends at 320 and one up
    // from 300 at 0. nPos counts only for the two thumb codes; SB_ENDSCROLL ignores it and leaves
    // 100.
    struct Fall
    {
        int nStart, nCode, nPos, nErwartet;
    };
    using C = CMyBildCtrl;
    const Fall faelle[] = {
        { 100, C::SB_LINEDOWN, 0, 101 },
        { 100, C::SB_LINEUP, 0, 99 },
        { 0, C::SB_LINEUP, 0, 0 },
        { 320, C::SB_LINEDOWN, 0, 320 },
        { 100, C::SB_PAGEDOWN, 0, 320 },
        { 300, C::SB_PAGEUP, 0, 0 },
        { 100, C::SB_TOP, 0, 0 },
        { 100, C::SB_BOTTOM, 0, 320 },
        { 100, C::SB_THUMBPOSITION, 250, 250 },
        { 100, C::SB_THUMBTRACK, 17, 17 },
        { 100, C::SB_THUMBTRACK, 999, 320 },
        { 100, C::SB_ENDSCROLL, 250, 100 },
    };
    for (const Fall& f : faelle) {
        // The start is set through the control and not on the bar, so that offset and bar agree
        // before the code under test arrives.
        d.ctrl->Scroll(C::SB_THUMBPOSITION, f.nStart, d.vScroll);
        d.ctrl->Scroll(f.nCode, f.nPos, d.vScroll);
        EXPECT_EQ(d.vScroll->value(), f.nErwartet) << f.nCode;
        EXPECT_EQ(d.ctrl->ScrollOffset().y(), -f.nErwartet) << f.nCode;
    }
    // The bar passed in selects the direction. Across, the range is 1000 - 640 = 360, less than
    // one page.
    d.ctrl->Scroll(C::SB_PAGEDOWN, 0, d.hScroll);
    EXPECT_EQ(d.ctrl->ScrollOffset().x(), -360);
}

TEST_F(MyBildCtrlTest, ReadObjectsGetUniqueNamesAndTheCurrentZoom)
{
    BildCtrlStandIn d;
    const QImage bild = bildCtrlBild(800, 600);
    d.ctrl->SetBild(&bild);
    d.ctrl->SetZoom(2, 1.0);
    d.ctrl->AddNew(u"N"_s);
    d.ctrl->GetSelected()->SetRect(QRect(80, 60, 160, 60));
    d.ctrl->AddNew(u"M"_s);
    const QString datei = m_tmp.filePath(u"satz.tob"_s);
    ASSERT_TRUE(d.ctrl->SchreibeDatei(datei));

    // Read at half size: the stored layout of 800 x 600 becomes 400 x 300.
    d.ctrl->SetZoom(2, 0.5);
    d.ctrl->Select(nullptr);
    d.meldungen.clear();
    ASSERT_TRUE(d.ctrl->LiesDatei(datei));
    // The second reading meets N and N.1 as taken. The next number is added to the name already
    // tried, so the result is N.1.2 and not N.2.
    ASSERT_TRUE(d.ctrl->LiesDatei(datei));
    QStringList namen;
    for (int i = 0; i < d.ctrl->GetCount(); ++i)
        namen << d.ctrl->Objekt(i)->m_strName;
    EXPECT_EQ(namen, QStringList({ u"N"_s, u"M"_s, u"N.1"_s, u"M.1"_s, u"N.1.2"_s, u"M.1.2"_s }));
    EXPECT_EQ(d.ctrl->Find(u"N.1"_s)->GetRect(), QRect(40, 30, 80, 30));
    EXPECT_DOUBLE_EQ(d.ctrl->Find(u"N.1.2"_s)->m_dScale, 0.5);
    EXPECT_EQ(d.ctrl->GetSelected(), nullptr) << "read objects are not selected";
    // One notification for each object read, in file order and already with its unique name.
    const std::vector<std::pair<int, QString>> erwartet
        = { { 4, u"N.1"_s }, { 4, u"M.1"_s }, { 4, u"N.1.2"_s }, { 4, u"M.1.2"_s } };
    EXPECT_EQ(d.meldungen, erwartet);
    EXPECT_TRUE(m_feedback.shown.isEmpty());
}

TEST_F(MyBildCtrlTest, AVersionOneFileGivesEveryObjectFullOpacity)
{
    CRectItem objekt;
    objekt.m_strName = u"alt"_s;
    objekt.SetRect(QRect(1, 2, 30, 40));
    objekt.SetLayout(1.0, 100, 100);
    // A value other than 255, so full opacity below cannot come from the stored record.
    objekt.m_nTransparenz = 17;
    QByteArray bytes = TextobjektDatei::Schreiben({ objekt, objekt });
    // Version 1: no transparency at the end of each record.
    const qsizetype nRecord = (bytes.size() - 8) / 2;
    QByteArray alt = bytes.left(8);
    alt[0] = 1;
    // The last 4 bytes of each record are cut off. A reader that still expected them would run
    // into the second record, which the count of 2 and the name "alt.1" rule out.
    alt += bytes.mid(8, nRecord - 4) + bytes.mid(8 + nRecord, nRecord - 4);
    const QString datei = m_tmp.filePath(u"alt.tob"_s);
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(alt);
    f.close();

    BildCtrlStandIn d;
    ASSERT_TRUE(d.ctrl->LiesDatei(datei));
    ASSERT_EQ(d.ctrl->GetCount(), 2);
    EXPECT_EQ(d.ctrl->GetTransparenz(u"alt"_s), 255);
    EXPECT_EQ(d.ctrl->GetTransparenz(u"alt.1"_s), 255);
    // Without a picture the stored layout stays: the first picture fits the objects to it.
    EXPECT_EQ(d.ctrl->Find(u"alt"_s)->m_nLayoutBreite, 100);
    const QImage bild = bildCtrlBild(200, 200);
    d.ctrl->SetBild(&bild);
    // The layout of 100 x 100 meets a picture of 200 x 200, so position and size double.
    EXPECT_EQ(d.ctrl->Find(u"alt"_s)->GetRect(), QRect(2, 4, 60, 80));
}

TEST_F(MyBildCtrlTest, AFileThatCannotBeWrittenIsReportedWithItsReasonAndTheOldOneStays)
{
    BildCtrlStandIn d;
    const QImage bild = bildCtrlBild(200, 100);
    d.ctrl->SetBild(&bild);
    d.ctrl->AddNew(u"A"_s);

    // A read-only folder holding the user's good file.
    const QString ordner = m_tmp.filePath(u"nurlesen"_s);
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString gut = ordner + u"/gut.tob"_s;
    {
        QFile f(gut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("GUTE DATEN");
    }
    // Only the folder is locked; gut.tob itself stays writable, and opening it in place would
    // succeed and empty it. The failure expected below therefore requires a save that first
    // creates a new file in the folder and replaces the old one only at the end.
    ASSERT_TRUE(QFile::setPermissions(ordner, QFile::ReadOwner | QFile::ExeOwner));
    const bool bRoot = ::geteuid() == 0; // root writes into read-only folders anyway
    struct Fall
    {
        QString pfad;
        bool bPruefen;
    };
    // The second path fails for root as well, since its folder does not exist, so at least one
    // case runs under any user.
    const Fall faelle[] = { { gut, !bRoot }, { m_tmp.filePath(u"fehlt/ordner/x.tob"_s), true } };
    for (const Fall& f : faelle) {
        if (!f.bPruefen)
            continue;
        m_feedback.shown.clear();
        EXPECT_FALSE(d.ctrl->SchreibeDatei(f.pfad)) << qPrintable(f.pfad);
        ASSERT_EQ(m_feedback.shown.size(), 1);
        EXPECT_EQ(m_feedback.shown[0].first, CRueckmeldung::ART_FEHLER);
        const QStringList zeilen = m_feedback.shown[0].second.split(u'\n');
        ASSERT_EQ(zeilen.size(), 2);
        EXPECT_EQ(zeilen[0], f.pfad + u" - Datei-Schreibfehler"_s);
        // The wording depends on the system and its language, so only its presence is checked.
        EXPECT_FALSE(zeilen[1].isEmpty()) << "the system's reason";
    }
    // Write permission is given back so that the temporary folder can be emptied after the test.
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile f(gut);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "GUTE DATEN");
}

TEST_F(MyBildCtrlTest, AFileThatCannotBeReadIsReportedAndAddsNothing)
{
    BildCtrlStandIn d;
    const QString kaputt = m_tmp.filePath(u"kaputt.tob"_s);
    {
        QFile f(kaputt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Nine bytes, one more than the header: the file opens but breaks off inside the first
        // record.
        f.write(QByteArray::fromHex("020000000500000003"));
    }
    struct Fall
    {
        QString pfad;
        bool bGrund;
    };
    // Only the missing file has a system error to quote. The broken one opens without error, so
    // its second line is empty, but split still returns it and the message has two lines in both
    // cases.
    const Fall faelle[] = { { m_tmp.filePath(u"fehlt.tob"_s), true }, { kaputt, false } };
    for (const Fall& f : faelle) {
        m_feedback.shown.clear();
        EXPECT_FALSE(d.ctrl->LiesDatei(f.pfad));
        EXPECT_EQ(d.ctrl->GetCount(), 0);
        ASSERT_EQ(m_feedback.shown.size(), 1);
        const QStringList zeilen = m_feedback.shown[0].second.split(u'\n');
        ASSERT_EQ(zeilen.size(), 2);
        EXPECT_EQ(zeilen[0], u"Lesefehler in der Datei: "_s + f.pfad);
        EXPECT_EQ(zeilen[1].isEmpty(), !f.bGrund) << qPrintable(zeilen[1]);
    }
}

TEST_F(MyBildCtrlTest, ObjectsMadeBeforeAPictureGetNoBrokenRectangles)
{
    BildCtrlStandIn d;
    d.ctrl->AddNew(u"A"_s);
    d.ctrl->AddNew(u"B"_s);
    // 0 marks an object without a layout yet. The first picture must not scale by dividing by it,
    // which would give infinite or undefined coordinates.
    EXPECT_EQ(d.ctrl->Find(u"A"_s)->m_nLayoutBreite, 0);
    const QImage bild = bildCtrlBild(300, 200);
    d.ctrl->SetBild(&bild);
    d.ctrl->SetZoom(2, 2.0);
    for (const QString& n : { u"A"_s, u"B"_s }) {
        const CRectItem* p = d.ctrl->Find(n);
        // isfinite rejects infinity and NaN alike. The coordinates are floats, so neither would
        // stop the program by itself.
        for (const float v : { p->m_x, p->m_y, p->m_fBreite, p->m_fHoehe })
            EXPECT_TRUE(std::isfinite(v)) << qPrintable(n);
        EXPECT_EQ(p->m_nLayoutBreite, 600);
    }
    EXPECT_FALSE(d.ctrl->RenderItems().isNull());
    // Paints at once instead of waiting for the event loop. Nothing is compared; it has to get
    // through with these objects.
    d.ctrl->repaint();
}

} // namespace
