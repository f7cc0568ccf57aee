/*
 * Checks what CMyGraphicElement, CMyBrushCtrl and CMyBitmapCtrl paint by reading single pixels.
 * The pixel tests place a control on a parent from Eltern, filled with kGrund, and grab that
 * parent through Bild, so a probe equal to kGrund means the control left the spot alone. Grabbing
 * renders without a visible window; the repaint test does show its control, because it counts real
 * paint events. The last test writes a picture of the three controls side by side for the eye.
 */
#include "ui/controls/MyBitmapCtrl.h"
#include "ui/controls/MyBrushCtrl.h"
#include "ui/controls/MyGraphicElement.h"

#include "tests/support/CoreServicesFixture.h"
#include "tests/support/Screenshot.h"

#include <QtGui/QImage>
#include <QtGui/QPalette>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// Parents in a colour no control paints, so a probe tells the control's pixels from the
// parent's showing through.
const QRgb kGrund = qRgb(30, 160, 90);

// The caller owns the parent, and the parent owns the controls created on it with new, so a test
// case cleans up when the pointer goes out of scope. Just the Window colour is changed; other
// palette roles keep their defaults, which the brush test relies on.
std::unique_ptr<QWidget> Eltern(QSize groesse)
{
    auto w = std::make_unique<QWidget>();
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(kGrund));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    w->resize(groesse);
    return w;
}

// What the parent shows at the control's place.
QImage Bild(QWidget& eltern)
{
    // Grabbing the parent includes its children. RGB32 pixels read back as opaque, so they compare
    // directly with values from qRgb.
    return eltern.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int Grau(QRgb p)
{
    // Plain mean of the three channels, 0 for black to 255 for white. It says nothing about tint,
    // so the gradient test compares the channels separately.
    return (qRed(p) + qGreen(p) + qBlue(p)) / 3;
}

} // namespace

TEST(SampleControlsTest, GradientBarRunsFromBlackToWhiteInsideABlackOutline)
{
    auto eltern = Eltern(QSize(120, 24));
    auto* element = new CMyGraphicElement(eltern.get());
    // Width 101 puts the outline in columns 0 and 100 and leaves 1 to 99 for the gradient, with
    // column 50 exactly in the middle.
    element->setGeometry(0, 0, 101, 24);
    element->SetTyp(CMyGraphicElement::VerlaufBalken);
    const QImage bild = Bild(*eltern);

    // Along the middle row the grey rises from black to white.
    int vorher = -1;
    for (int x = 1; x < 100; ++x) {
        const QRgb p = bild.pixel(x, 12);
        EXPECT_EQ(qRed(p), qGreen(p));
        EXPECT_EQ(qGreen(p), qBlue(p));
        EXPECT_GE(Grau(p), vorher) << x;
        vorher = Grau(p);
    }
    // The bounds leave room for rounding: an even rise gives about 8 in column 3 and about 247 in
    // column 97.
    EXPECT_LT(Grau(bild.pixel(3, 12)), 20);
    EXPECT_GT(Grau(bild.pixel(97, 12)), 235);
    EXPECT_NEAR(Grau(bild.pixel(50, 12)), 128, 12);
    // The outline on all four sides, the parent right of the bar.
    for (QPoint p : { QPoint(0, 12), QPoint(50, 0), QPoint(100, 12), QPoint(50, 23), QPoint(97, 0) })
        EXPECT_LT(Grau(bild.pixel(p)), 10) << p.x() << "," << p.y();
    EXPECT_EQ(bild.pixel(110, 12), kGrund);
}

TEST(SampleControlsTest, WedgeGrowsFromAWhitePointToABlackSide)
{
    auto eltern = Eltern(QSize(120, 42));
    auto* element = new CMyGraphicElement(eltern.get());
    element->setGeometry(0, 0, 101, 42);
    element->SetTyp(CMyGraphicElement::VerlaufKeil);
    const QImage bild = Bild(*eltern);
    // The enum lives in an unnamed struct, so its values are reached through the type of the
    // array's own member. The rows say whether a probe sees the parent, the light end or the dark
    // end.
    const struct
    {
        int x, y;
        enum { Grund, Hell, Dunkel } was;
    } proben[] = {
        { 10, 20, decltype(proben[0].was)::Hell }, // near the point, on the middle line
        { 95, 20, decltype(proben[0].was)::Dunkel }, // near the wide side
        { 95, 4, decltype(proben[0].was)::Dunkel }, { 95, 37, decltype(proben[0].was)::Dunkel },
        { 10, 3, decltype(proben[0].was)::Grund }, // above the wedge's upper edge
        { 10, 38, decltype(proben[0].was)::Grund }, // below its lower edge
        { 50, 2, decltype(proben[0].was)::Grund },
        { 110, 20, decltype(proben[0].was)::Grund }, // beside the control
    };
    for (const auto& p : proben) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const QRgb farbe = bild.pixel(p.x, p.y);
        switch (p.was) {
        case decltype(proben[0].was)::Grund:
            EXPECT_EQ(farbe, kGrund);
            break;
        case decltype(proben[0].was)::Hell:
            EXPECT_GT(Grau(farbe), 200);
            // An even fade from white to black gives about 230 at x = 10 and about 13 at x = 95,
            // so 200 and 40 leave a margin for edges and rounding.
            break;
        case decltype(proben[0].was)::Dunkel:
            EXPECT_LT(Grau(farbe), 40);
            break;
        }
    }
    // Brighter towards the point along the middle line.
    EXPECT_GT(Grau(bild.pixel(30, 20)), Grau(bild.pixel(70, 20)));
}

TEST(SampleControlsTest, OtherElementTypesPaintNothing)
{
    // None of these is VerlaufBalken or VerlaufKeil. An unknown type is stored and returned as
    // given; it just leads to no painting, not even an outline.
    for (int typ : { 0, 3, -1, 1000 }) {
        SCOPED_TRACE(typ);
        auto eltern = Eltern(QSize(60, 30));
        auto* element = new CMyGraphicElement(eltern.get());
        element->setGeometry(0, 0, 60, 30);
        element->SetTyp(typ);
        EXPECT_EQ(element->GetTyp(), typ);
        const QImage bild = Bild(*eltern);
        for (QPoint p : { QPoint(0, 0), QPoint(30, 15), QPoint(59, 29), QPoint(2, 15) })
            EXPECT_EQ(bild.pixel(p), kGrund);
    }
}

// A suite of its own, because googletest does not allow TEST and TEST_F under one suite name and
// the brush tests run with the core services set up.
class BrushCtrlTest : public CoreServicesFixture
{
};

TEST_F(BrushCtrlTest, SampleFillsTheControlInsideABlackOutline)
{
    // The expected button face comes from a fresh widget. The control inherits the same Button
    // colour, since its parent differs in the Window role alone.
    const QRgb knopf = QWidget().palette().color(QPalette::Button).rgb();
    // The last number of a brush selects how it is painted: with red and blue as the two colours,
    // 6 gives red, 7 gives blue and 9 leaves the button face. A first colour with alpha 0 lets the
    // button face through as well.
    const struct
    {
        const char* name;
        BRUSHDATEN brush;
        QRgb links, rechts; // probes inside the outline; 0: checked by hand below
    } faelle[] = {
        { "constructor default: solid black", BRUSHDATEN {}, qRgb(0, 0, 0), qRgb(0, 0, 0) },
        { "solid colour 1", { Argb(0xFFFF0000u), Argb(0xFF0000FFu), 0, 6 }, qRgb(255, 0, 0),
            qRgb(255, 0, 0) },
        { "solid colour 2", { Argb(0xFFFF0000u), Argb(0xFF0000FFu), 0, 7 }, qRgb(0, 0, 255),
            qRgb(0, 0, 255) },
        { "no brush: the button face", { Argb(0xFFFF0000u), Argb(0xFF0000FFu), 0, 9 }, knopf, knopf },
        { "transparent colour over the button face", { Argb(0x00FF0000u), Argb(0), 0, 6 }, knopf, knopf },
        { "horizontal gradient", { Argb(0xFFFF0000u), Argb(0xFF0000FFu), 0, 1 }, 0, 0 },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        auto eltern = Eltern(QSize(100, 40));
        auto* probe = new CMyBrushCtrl(eltern.get());
        probe->setGeometry(0, 0, 80, 30);
        // The default row must not call SetBrush, so that GetBrush and the pixels show what the
        // constructor set. string_view compares the characters, where a bare pointer comparison
        // would compare addresses.
        if (std::string_view(fall.name) != "constructor default: solid black")
            probe->SetBrush(fall.brush);
        EXPECT_EQ(probe->GetBrush(), fall.brush);
        const QImage bild = Bild(*eltern);
        // Both probes lie four pixels in from their edge of the 80 pixel wide control, clear of
        // the outline and close to the ends of the gradient.
        const QRgb l = bild.pixel(4, 15), r = bild.pixel(75, 15);
        // qRgb(0, 0, 0) is 0xFF000000 and not 0, so the solid black row still gets the exact
        // comparison and the gradient row alone comes here, where bounds replace exact colours.
        if (fall.links == 0) {
            EXPECT_GT(qRed(l), 220);
            EXPECT_LT(qBlue(l), 35);
            EXPECT_GT(qBlue(r), 220);
            EXPECT_LT(qRed(r), 35);
        } else {
            EXPECT_EQ(l, fall.links);
            EXPECT_EQ(r, fall.rechts);
        }
        for (QPoint p : { QPoint(0, 15), QPoint(79, 15), QPoint(40, 0), QPoint(40, 29) })
            EXPECT_EQ(bild.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
        EXPECT_EQ(bild.pixel(90, 15), kGrund);
    }
}

TEST(SampleControlsTest, BitmapAtItsOwnSizeWithAnOptionalSunkenFrame)
{
    // Smaller than the 40 x 30 control on purpose: unscaled it covers columns 0 to 11 and rows 0
    // to 9, so pixel (11, 9) is red and (12, 5) already shows the parent.
    QImage bitmap(12, 10, QImage::Format_RGB32);
    bitmap.fill(qRgb(200, 40, 40));
    const QRgb rot = qRgb(200, 40, 40), schwarz = qRgb(0, 0, 0), weiss = qRgb(255, 255, 255);

    const struct
    {
        const char* name;
        bool mitBild;
        // The frame takes two pixels on each side: columns 0 and 1 are black, 38 and 39 white.
        // Without a picture the inside, from column 2 to 37, stays the parent's colour.
        bool rahmen;
        // Every row fills all eight places. A shorter row would be padded with probes of colour 0,
        // which no opaque pixel equals, so it would fail.
        struct Probe
        {
            int x, y;
            QRgb farbe;
        } proben[8];
    } faelle[] = {
        { "picture", true, false,
            { { 0, 0, rot }, { 11, 9, rot }, { 12, 5, kGrund }, { 5, 10, kGrund }, { 0, 20, kGrund },
                { 39, 29, kGrund }, { 20, 0, kGrund }, { 6, 5, rot } } },
        { "picture in a frame", true, true,
            // black left and top (two pixels), white right and bottom (two pixels), the
            // picture under the frame's inside
            { { 0, 15, schwarz }, { 1, 15, schwarz }, { 20, 0, schwarz }, { 20, 1, schwarz },
                { 39, 15, weiss }, { 38, 15, weiss }, { 20, 29, weiss }, { 5, 5, rot } } },
        { "frame without a picture", false, true,
            { { 0, 15, schwarz }, { 20, 1, schwarz }, { 39, 15, weiss }, { 20, 28, weiss }, { 5, 5, kGrund },
                { 20, 15, kGrund }, { 37, 15, kGrund }, { 2, 15, kGrund } } },
        { "nothing", false, false,
            { { 0, 0, kGrund }, { 5, 5, kGrund }, { 39, 29, kGrund }, { 0, 15, kGrund }, { 20, 0, kGrund },
                { 39, 15, kGrund }, { 20, 29, kGrund }, { 11, 9, kGrund } } },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        auto eltern = Eltern(QSize(50, 40));
        auto* ctrl = new CMyBitmapCtrl(eltern.get());
        ctrl->setGeometry(0, 0, 40, 30);
        // The control hands back the very address it was given, so the image has to live as long
        // as the control may paint it. Here bitmap is declared before the controls.
        ctrl->SetBitmap(&bitmap);
        ctrl->SetRahmen(true);
        // Set last as the case says, so switching off is tested too.
        ctrl->SetBitmap(fall.mitBild ? &bitmap : nullptr);
        ctrl->SetRahmen(fall.rahmen);
        EXPECT_EQ(ctrl->GetBitmap(), fall.mitBild ? &bitmap : nullptr);
        EXPECT_EQ(ctrl->GetRahmen(), fall.rahmen);
        const QImage bild = Bild(*eltern);
        for (const auto& p : fall.proben)
            EXPECT_EQ(bild.pixel(p.x, p.y), p.farbe) << p.x << "," << p.y;
    }
}

TEST(SampleControlsTest, BitmapControlRepaintsAtOnce)
{
    // The owner's preview changes while it still works on the GUI thread: the new picture
    // must be on the widget before the event loop turns.
    QImage erstes(10, 10, QImage::Format_RGB32), zweites(10, 10, QImage::Format_RGB32);
    erstes.fill(qRgb(255, 0, 0));
    zweites.fill(qRgb(0, 0, 255));
    // Counts the paint events and passes them on, so the control still draws as usual.
    struct Zaehler : CMyBitmapCtrl
    {
        int paints = 0;
        void paintEvent(QPaintEvent* e) override
        {
            ++paints;
            CMyBitmapCtrl::paintEvent(e);
        }
    } ctrl;
    ctrl.resize(10, 10);
    ctrl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
    ctrl.SetBitmap(&erstes);
    // From here on no events are processed. A repaint that was merely scheduled would leave the
    // counter unchanged, so an increase proves painting inside the setter.
    const int vorher = ctrl.paints;
    ctrl.SetBitmap(&zweites);
    EXPECT_GT(ctrl.paints, vorher);
    ctrl.SetRahmen(true);
    // At least two paints above the starting count, leaving room for one from the picture and one
    // from the frame.
    EXPECT_GT(ctrl.paints, vorher + 1);
    // The hint equals the size of the 10 x 10 picture, with the frame switched on.
    EXPECT_EQ(ctrl.sizeHint(), QSize(10, 10));
}

TEST_F(BrushCtrlTest, ScreenshotOfTheSamples)
{
    QImage bitmap(60, 40, QImage::Format_RGB32);
    bitmap.fill(qRgb(90, 140, 210));
    QWidget seite;
    seite.resize(300, 70);
    auto* balken = new CMyGraphicElement(&seite);
    balken->setGeometry(10, 10, 120, 20);
    balken->SetTyp(CMyGraphicElement::VerlaufBalken);
    auto* keil = new CMyGraphicElement(&seite);
    keil->setGeometry(10, 38, 120, 24);
    keil->SetTyp(CMyGraphicElement::VerlaufKeil);
    auto* probe = new CMyBrushCtrl(&seite);
    probe->setGeometry(140, 10, 60, 52);
    probe->SetBrush({ Argb(0xFFFFD040u), Argb(0xFF2040C0u), 0, 5 });
    auto* bild = new CMyBitmapCtrl(&seite);
    // Four pixels larger than the picture in both directions, which matches a two-pixel frame on
    // either side.
    bild->setGeometry(210, 10, 64, 44);
    bild->SetBitmap(&bitmap);
    bild->SetRahmen(true);
    seite.show();
    EXPECT_TRUE(SaveScreenshot(seite, u"Muster_Verlauf_Pinsel_Bild"_s));
}
