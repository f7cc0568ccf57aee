/*
 * Checks how CResizeDialog moves and stretches its controls when the dialog grows, following a
 * table that gives each edge a percentage of the growth. A test builds a TestDialog with controls
 * at absolute rectangles, registers a table with InitResize while the dialog still has its start
 * size, shows it, resizes it and compares geometries. One case table supplies controls, rules and
 * expected rectangles to several tests, so a changed row affects them all. An event counter tells
 * a control that was left alone from one that was moved to the same place again.
 */
#include "ui/dialogs/ResizeDialog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Growth is measured from this size: 457 x 331 is a growth of 57 x 31. The rectangles in the
// tables lie inside it.
constexpr QSize kStart { 400, 300 };

struct Steuer
{
    std::uint32_t id;
    QRect rect;
};

// A dialog laid out like a template: absolute rectangles, object names ctl_<id>.
class TestDialog : public CResizeDialog
{
public:
    explicit TestDialog(const std::vector<Steuer>& steuer)
    {
        // The size is set before a test can call InitResize, which takes the current size as the
        // starting point.
        resize(kStart);
        for (const Steuer& s : steuer)
            add(s.id, s.rect);
    }

    QWidget* add(std::uint32_t id, const QRect& rect, QWidget* parent = nullptr)
    {
        // The parent owns the widget, and rect is relative to that parent. Group rows are tested
        // with push buttons too, so the flag in the table makes a box, not the widget's class.
        auto* w = new QPushButton(parent ? parent : this);
        w->setObjectName(u"ctl_%1"_s.arg(id));
        w->setGeometry(rect);
        return w;
    }

    QWidget* ctl(std::uint32_t id) const { return findChild<QWidget*>(u"ctl_%1"_s.arg(id)); }
};

// Resizes the shown dialog and lets the platform deliver the change.
void setzeGroesse(QWidget& dlg, QSize groesse)
{
    dlg.resize(groesse);
    QCoreApplication::processEvents();
}

// Counts moves, resizes and paints per watched widget.
class EreignisZaehler : public QObject
{
public:
    void beobachte(QWidget* w) { w->installEventFilter(this); }
    // A pair that was not counted gives 0, the default of QHash::value.
    int anzahl(QObject* w, QEvent::Type typ) const { return m_zahl.value({ w, typ }); }
    int summe() const
    {
        int n = 0;
        for (int z : m_zahl)
            n += z;
        return n;
    }
    void leeren() { m_zahl.clear(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Paint)
            ++m_zahl[{ o, e->type() }];
        // The event goes on to the widget, so counting does not change what is counted.
        return false;
    }

private:
    QHash<std::pair<QObject*, QEvent::Type>, int> m_zahl;
};

struct RegelFall
{
    const char* name;
    // Id, group flag, then the percentages for the left, top, right and bottom edge. Each edge
    // moves on its own and the size follows: for id 6 the left edge goes from 220 to 220 + 18 =
    // 238 and the right from 280 to 280 + 38 = 318, which makes the width 80.
    RESIZE_EINTRAG regel;
    QRect start;
    QRect erwartet; // after growing by 57 x 31
};

// Expected rectangles are worked out by hand from the edges (right and bottom just outside).
const RegelFall kRegelFaelle[] = {
    { "waechstMit", { 1, 0, 0, 0, 100, 100 }, { 10, 10, 200, 150 }, { 10, 10, 257, 181 } },
    { "bleibtUnten", { 2, 0, 0, 100, 0, 100 }, { 10, 260, 80, 25 }, { 10, 291, 80, 25 } },
    { "bleibtRechts", { 3, 0, 100, 0, 100, 0 }, { 300, 10, 80, 25 }, { 357, 10, 80, 25 } },
    { "rechtsUndHoeher", { 4, 0, 100, 0, 100, 100 }, { 380, 50, 16, 200 }, { 437, 50, 16, 231 } },
    { "festeEcke", { 5, 0, 0, 0, 0, 0 }, { 220, 50, 40, 20 }, { 220, 50, 40, 20 } },
    // 57 * 33 / 100 = 18, 31 * 50 / 100 = 15, 57 * 67 / 100 = 38, 31 * 25 / 100 = 7
    { "anteilig", { 6, 0, 33, 50, 67, 25 }, { 220, 100, 60, 40 }, { 238, 115, 80, 32 } },
};

std::vector<Steuer> steuerDerFaelle()
{
    std::vector<Steuer> steuer;
    for (const RegelFall& f : kRegelFaelle)
        steuer.push_back({ f.regel.nId, f.start });
    return steuer;
}

std::vector<RESIZE_EINTRAG> tabelleDerFaelle(bool mitFehlendem)
{
    std::vector<RESIZE_EINTRAG> tabelle;
    for (const RegelFall& f : kRegelFaelle) {
        tabelle.push_back(f.regel);
        // The row without a control sits in the middle, after id 2. If it ended the walk instead
        // of being skipped, ids 3 to 6 would stay unregistered.
        if (mitFehlendem && f.regel.nId == 2)
            tabelle.push_back({ 999, 0, 100, 100, 100, 100 });
    }
    // Id 0 ends the table when InitResize is given no count.
    tabelle.push_back({ 0, 0, 0, 0, 0, 0 });
    return tabelle;
}

TEST(ResizeDialogTest, EdgesFollowTheirPercentagesAndMissingRowsAreSkipped)
{
    for (bool mitFehlendem : { false, true }) {
        SCOPED_TRACE(mitFehlendem ? "with a row for a missing control" : "all controls present");
        TestDialog dlg(steuerDerFaelle());
        const auto tabelle = tabelleDerFaelle(mitFehlendem);
        dlg.InitResize(tabelle.data());
        // Six in both passes: the row for 999 is not registered.
        EXPECT_EQ(dlg.RegisteredCount(), qsizetype(std::size(kRegelFaelle)));
        dlg.show();
        setzeGroesse(dlg, kStart + QSize(57, 31));
        // The expected rectangles hold for exactly this size, so any other outcome of the resize
        // makes the comparison pointless.
        ASSERT_EQ(dlg.size(), kStart + QSize(57, 31));
        for (const RegelFall& f : kRegelFaelle) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ(dlg.ctl(f.regel.nId)->geometry(), f.erwartet);
        }
    }
}

TEST(ResizeDialogTest, CountLimitsTheRowsVisitedMissingOnesIncluded)
{
    TestDialog dlg({ { 1, { 10, 10, 50, 20 } }, { 3, { 10, 40, 50, 20 } } });
    // No terminating row: the count alone must stop the walk; row 2 is missing and still counts.
    const RESIZE_EINTRAG tabelle[]
        = { { 1, 0, 100, 0, 100, 0 }, { 2, 0, 100, 0, 100, 0 }, { 3, 0, 100, 0, 100, 0 } };
    dlg.InitResize(tabelle, 2);
    EXPECT_EQ(dlg.RegisteredCount(), 1);
    dlg.show();
    setzeGroesse(dlg, kStart + QSize(20, 0));
    EXPECT_EQ(dlg.ctl(1)->geometry(), QRect(30, 10, 50, 20));
    // Control 3 has the same rule as control 1 but stands in the third row, past the count of 2,
    // so it stays at x 10 while control 1 moves from 10 to 30.
    EXPECT_EQ(dlg.ctl(3)->geometry(), QRect(10, 40, 50, 20));
}

TEST(ResizeDialogTest, CannotShrinkBelowTheStartSizeOnceRegistered)
{
    struct Fall
    {
        const char* name;
        bool registrieren;
        QSize erwartet;
    };
    const Fall faelle[] = {
        { "plain dialog before registration", false, QSize(300, 200) },
        { "registered", true, kStart },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TestDialog dlg(steuerDerFaelle());
        if (f.registrieren) {
            const auto tabelle = tabelleDerFaelle(false);
            // Registration makes the current size the minimum, and a later resize to 300 x 200 is
            // held at 400 x 300.
            dlg.InitResize(tabelle.data());
        }
        dlg.show();
        setzeGroesse(dlg, QSize(300, 200));
        EXPECT_EQ(dlg.size(), f.erwartet);
        // The rectangles stay put in both cases: without a table no rule runs, and with one the
        // dialog has not changed its size.
        for (const RegelFall& fall : kRegelFaelle)
            EXPECT_EQ(dlg.ctl(fall.regel.nId)->geometry(), fall.start) << fall.name;
    }
}

TEST(ResizeDialogTest, GrowingThenShrinkingBackRestoresEveryRectangle)
{
    TestDialog dlg(steuerDerFaelle());
    const auto tabelle = tabelleDerFaelle(true);
    dlg.InitResize(tabelle.data());
    dlg.show();
    // Odd steps so that the truncated shares differ from step to step.
    const QSize schritte[] = { { 401, 301 }, { 457, 333 }, { 999, 777 }, { 433, 303 }, { 523, 419 } };
    for (QSize s : schritte) {
        setzeGroesse(dlg, s);
        ASSERT_EQ(dlg.size(), s);
    }
    // This fails if shares are added up from step to step instead of being taken from the start
    // rectangle. For the 33 percent edge of id 6 the width changes 1, 56, 542, -566, 90 and -123
    // would give 0 + 18 + 178 - 186 + 29 - 40 = -1, leaving the control at x 219 instead of 220.
    setzeGroesse(dlg, kStart);
    for (const RegelFall& f : kRegelFaelle)
        EXPECT_EQ(dlg.ctl(f.regel.nId)->geometry(), f.start) << f.name;
}

TEST(ResizeDialogTest, GroupRowCarriesTheControlsInsideTheBox)
{
    // Group box 10 keeps to the right; 11 also has its own row that keeps it at the bottom.
    const RESIZE_EINTRAG gruppe { 10, 1, 100, 0, 100, 0 };
    const RESIZE_EINTRAG eigene { 11, 0, 0, 100, 0, 100 };
    const QRect start11(210, 30, 50, 20);
    struct Fall
    {
        const char* name;
        std::vector<RESIZE_EINTRAG> tabelle;
        QRect erwartet11;
    };
    // The later row wins, because each rule works from the start rectangle. For a growth of 30 x
    // 40 the group row puts control 11 at (240, 30) and its own row at (210, 70); the two shifts
    // are not added up to (240, 70).
    const Fall faelle[] = {
        { "own row after the group", { gruppe, eigene, { 0, 0, 0, 0, 0, 0 } }, start11.translated(0, 40) },
        { "own row before the group", { eigene, gruppe, { 0, 0, 0, 0, 0, 0 } }, start11.translated(30, 0) },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The box covers x 200 to 350 and y 10 to 110. Controls 11 and 12 lie wholly inside, while
        // 14 begins at x 190 and is therefore not carried along.
        TestDialog dlg({ { 10, { 200, 10, 150, 100 } }, { 11, start11 }, { 12, { 210, 60, 50, 20 } },
            { 13, { 10, 10, 50, 20 } }, // outside the box
            { 14, { 190, 80, 30, 20 } } }); // only partly inside
        auto* gruppenBox = dlg.ctl(10);
        // A widget nested in the box moves with it, not a second time by the rule.
        QWidget* innen = dlg.add(15, { 5, 5, 20, 10 }, gruppenBox);
        dlg.InitResize(f.tabelle.data());
        // The box, 11 and 12 by the group row and 11 by its own.
        EXPECT_EQ(dlg.RegisteredCount(), 4);
        dlg.show();
        // Events from showing the dialog are used up before the counter is attached.
        QCoreApplication::processEvents();

        EreignisZaehler zaehler;
        zaehler.beobachte(dlg.ctl(11));
        setzeGroesse(dlg, kStart + QSize(30, 40));

        EXPECT_EQ(dlg.ctl(10)->geometry(), QRect(230, 10, 150, 100));
        EXPECT_EQ(dlg.ctl(11)->geometry(), f.erwartet11);
        EXPECT_EQ(dlg.ctl(12)->geometry(), QRect(240, 60, 50, 20));
        EXPECT_EQ(dlg.ctl(13)->geometry(), QRect(10, 10, 50, 20));
        EXPECT_EQ(dlg.ctl(14)->geometry(), QRect(190, 80, 30, 20));
        // Geometry is relative to the parent, so unchanged numbers mean that it moved along with
        // the box.
        EXPECT_EQ(innen->geometry(), QRect(5, 5, 20, 10));
        // Both rules moved it in turn.
        EXPECT_EQ(zaehler.anzahl(dlg.ctl(11), QEvent::Move), 2);
    }
}

TEST(ResizeDialogTest, ControlsAlreadyInPlaceAreNeitherMovedNorRepainted)
{
    TestDialog dlg(steuerDerFaelle());
    const auto tabelle = tabelleDerFaelle(false);
    dlg.InitResize(tabelle.data());
    dlg.show();
    setzeGroesse(dlg, kStart + QSize(57, 31));
    // Paints still due from the resize have to be delivered before counting starts.
    QCoreApplication::processEvents();

    EreignisZaehler zaehler;
    for (const RegelFall& f : kRegelFaelle)
        zaehler.beobachte(dlg.ctl(f.regel.nId));
    // The rules run again for the size the dialog already has: every control is in place.
    QResizeEvent gleich(dlg.size(), dlg.size());
    // The event is sent by hand because resize() to the current size would not produce one.
    QCoreApplication::sendEvent(&dlg, &gleich);
    // Repaints are posted, not sent at once; without this a needless paint would be missed.
    QCoreApplication::processEvents();
    EXPECT_EQ(zaehler.summe(), 0);
    for (const RegelFall& f : kRegelFaelle)
        EXPECT_EQ(dlg.ctl(f.regel.nId)->geometry(), f.erwartet) << f.name;
}

} // namespace
