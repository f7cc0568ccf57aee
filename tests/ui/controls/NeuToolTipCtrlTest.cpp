/*
 * Checks tips attached to whole widgets and to rectangles inside a widget. Tips for whole widgets
 * are read back from the widget's own toolTip property, while rectangle tips are probed by sending
 * the owner a help event and looking at what Qt displays. Expected texts for string numbers are
 * loaded from the string table, so the tests do not depend on their wording.
 */
#include "ui/controls/NeuToolTipCtrl.h"

#include "resources/StringTable.h"

#include <QtGui/QHelpEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What the user sees when the mouse rests at `pos` of `owner`: the tip shown, empty for none.
QString TipBei(QWidget& owner, QPoint pos)
{
    // The displayed tip is shared by the whole application, so one left from an earlier probe is
    // dismissed first.
    QToolTip::hideText();
    // A help event carries the position twice, relative to the widget and on the screen; the
    // rectangles are given in the widget's coordinates.
    QHelpEvent ereignis(QEvent::ToolTip, pos, owner.mapToGlobal(pos));
    QApplication::sendEvent(&owner, &ereignis);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

TEST(NeuToolTipCtrlTest, WindowToolsTakeATextOrAStringNumber)
{
    // The failing cases need a number without a string; if 1 were ever added to the table, they
    // would prove nothing.
    ASSERT_FALSE(StringTable::contains(1));
    QWidget dialog;
    auto* knopf = new QPushButton(u"OK"_s, &dialog);
    CNeuToolTipCtrl tips(&dialog);
    const struct
    {
        const char* name;
        // The cases share one button and depend on their order: each failing call must leave the
        // text of 9503 that the second case set.
        std::function<bool()> hinzufuegen;
        bool ergebnis;
        QString tip; // the button's tip afterwards
    } faelle[] = {
        { "text", [&] { return tips.AddWindowTool(knopf, u"Übernimmt die Einstellungen"_s); }, true,
            u"Übernimmt die Einstellungen"_s },
        { "string number", [&] { return tips.AddWindowTool(knopf, 9503); }, true, StringTable::load(9503) },
        { "missing string keeps the tip", [&] { return tips.AddWindowTool(knopf, 1); }, false,
            StringTable::load(9503) },
        { "no window", [&] { return tips.AddWindowTool(nullptr, u"x"_s); }, false, StringTable::load(9503) },
        { "no window, string", [&] { return tips.AddWindowTool(nullptr, 9504); }, false,
            StringTable::load(9503) },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(fall.hinzufuegen(), fall.ergebnis);
        EXPECT_EQ(knopf->toolTip(), fall.tip);
    }
}

TEST(NeuToolTipCtrlTest, DialogItemsAreFoundByTheirControlNumber)
{
    QWidget dialog;
    // Puts the label one level below the dialog, so a search among direct children alone would
    // miss it.
    auto* gruppe = new QWidget(&dialog);
    auto* feld = new QLabel(gruppe); // a control inside a group still belongs to the dialog
    // The control number is matched through the object name: 1305 stands for "ctl_1305".
    feld->setObjectName(u"ctl_1305"_s);
    auto* anderes = new QLabel(&dialog);
    anderes->setObjectName(u"ctl_1304"_s);
    CNeuToolTipCtrl tips(&dialog);

    EXPECT_TRUE(tips.AddDlgItemTool(&dialog, 1305, 9505));
    EXPECT_EQ(feld->toolTip(), StringTable::load(9505));
    EXPECT_TRUE(anderes->toolTip().isEmpty());
    EXPECT_FALSE(tips.AddDlgItemTool(&dialog, 1306, 9505)); // no such control
    // The control exists here and only the string is missing; the call must fail and leave the tip
    // empty.
    EXPECT_FALSE(tips.AddDlgItemTool(&dialog, 1304, 1)); // no such string
    EXPECT_TRUE(anderes->toolTip().isEmpty());
    EXPECT_FALSE(tips.AddDlgItemTool(nullptr, 1305, 9505));
}

TEST(NeuToolTipCtrlTest, RectangleToolsAnswerInsideTheirRectangles)
{
    QWidget owner;
    owner.setToolTip(u"Das ganze Bild"_s); // the owner's own tip, outside every rectangle
    owner.resize(200, 100);
    owner.show();
    // Held by pointer so that it can be destroyed in mid-test while the owner lives on.
    auto tips = std::make_unique<CNeuToolTipCtrl>();
    EXPECT_TRUE(tips->AddRectTool(&owner, 1, QRect(0, 0, 50, 50), u"Links oben"_s));
    EXPECT_TRUE(tips->AddRectTool(&owner, 2, QRect(100, 0, 100, 100), u"Rechts"_s));
    EXPECT_TRUE(tips->AddRectTool(&owner, 3, QRect(40, 40, 20, 20), u"Mitte"_s)); // overlaps tool 1
    // A rectangle without width contains no point and is refused.
    EXPECT_FALSE(tips->AddRectTool(&owner, 4, QRect(10, 10, 0, 5), u"leer"_s));
    EXPECT_FALSE(tips->AddRectTool(nullptr, 5, QRect(0, 0, 5, 5), u"x"_s));

    const struct
    {
        // Tool 1 covers 0 to 49 in both directions and tool 3 covers 40 to 59. So 49,49 lies in
        // both and goes to tool 1, while 55,55 lies in tool 3 alone.
        QPoint pos;
        QString tip;
    } faelle[] = {
        { { 10, 10 }, u"Links oben"_s },
        { { 49, 49 }, u"Links oben"_s }, // the first added wins where they overlap
        { { 55, 55 }, u"Mitte"_s },
        { { 150, 90 }, u"Rechts"_s },
        { { 75, 80 }, u"Das ganze Bild"_s }, // outside: the owner's own tip
        { { 10, 5 }, u"Links oben"_s },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.pos.x() << "," << fall.pos.y());
        // RectToolText knows the rectangles only and is empty outside them; the help event then
        // falls through to the owner's own tip.
        const QString eigener = fall.tip == u"Das ganze Bild"_s ? QString() : fall.tip;
        EXPECT_EQ(tips->RectToolText(&owner, fall.pos), eigener);
        EXPECT_EQ(TipBei(owner, fall.pos), fall.tip);
    }

    // The same id again replaces the tool.
    EXPECT_TRUE(tips->AddRectTool(&owner, 2, QRect(150, 0, 50, 100), u"Ganz rechts"_s));
    // This point lay in the old rectangle, which began at x = 100; the new one begins at 150, so
    // the old one must no longer answer.
    EXPECT_EQ(TipBei(owner, QPoint(120, 50)), u"Das ganze Bild"_s);
    EXPECT_EQ(TipBei(owner, QPoint(160, 50)), u"Ganz rechts"_s);

    // Once the tool-tip object is gone, the owner is on its own again.
    tips.reset();
    // The point lies in the former tool 1, which must not answer any more.
    EXPECT_EQ(TipBei(owner, QPoint(10, 10)), u"Das ganze Bild"_s);
    QToolTip::hideText();
}

TEST(NeuToolTipCtrlTest, AToolOfADestroyedOwnerIsForgotten)
{
    CNeuToolTipCtrl tips;
    auto owner = std::make_unique<QWidget>();
    // Kept to ask for the old owner after its destruction; the test itself never reads through
    // this pointer.
    const QWidget* alt = owner.get();
    EXPECT_TRUE(tips.AddRectTool(owner.get(), 1, QRect(0, 0, 10, 10), u"weg"_s));
    owner.reset();
    EXPECT_TRUE(tips.RectToolText(alt, QPoint(5, 5)).isEmpty());
    QWidget neu;
    // Uses the same id as the forgotten tool, with a different owner, and must get its own text.
    EXPECT_TRUE(tips.AddRectTool(&neu, 1, QRect(0, 0, 10, 10), u"neu"_s));
    EXPECT_EQ(tips.RectToolText(&neu, QPoint(5, 5)), u"neu"_s);
}
