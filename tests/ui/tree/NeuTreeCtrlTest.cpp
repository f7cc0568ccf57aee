/*
 * Drives the tree control as a user and its owner dialog would and compares the outcome as text.
 * Trees are built from a compact notation and read back in the same notation, so a table row can
 * state the tree before and after in one string. Mouse and key events are sent straight to the
 * viewport or the editor and are handled before the helper returns; what the tree posts or queues
 * has to be flushed by the test. The fixture owns one tree with a model checker and a recorder for
 * messages, while many table tests build a fresh tree for each row so that the rows do not
 * influence each other. Drag ticks are fired by hand, so nothing waits for a timer.
 */
#include "ui/tree/NeuTreeCtrl.h"

#include "core/db/KuvoIni.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/StoredText.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/tree/BaumBilder.h"
#include "ui/tree/TreeEdit.h"
#include "ui/tree/UtilBaum.h"

#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QToolTip>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// --- Building and reading trees ------------------------------------------------------------
//
// A tree is written "A{B{x} y} E{}": a label followed by braces is a folder with the items
// inside them, a bare label a leaf. Leaves built this way carry their path ("A/B/x") as data.

void bauen(CNeuTreeCtrl& baum, QTreeWidgetItem* parent, const QString& text, qsizetype& i, const QString& weg)
{
    // `i` is shared by the whole recursion. In "A{B{x} y}" the call for B reads x, consumes the
    // first closing brace and returns; the call for A goes on with y from there. A space merely
    // separates items, so labels cannot contain spaces or braces.
    while (i < text.size()) {
        if (text[i] == u' ') {
            ++i;
            continue;
        }
        if (text[i] == u'}') {
            ++i;
            return;
        }
        QString label;
        while (i < text.size() && text[i] != u'{' && text[i] != u'}' && text[i] != u' ')
            label += text[i++];
        const QString pfad = weg.isEmpty() ? label : weg + u'/' + label;
        auto daten = std::make_unique<TREE_ITEMDATEN>();
        if (i < text.size() && text[i] == u'{') {
            ++i;
            // Only folders set a type; a leaf relies on the default of the record. The folder's
            // data stays empty, whereas a leaf carries its path so that a lookup by data can tell
            // equal labels apart.
            daten->nTyp = TREE_ITEMDATEN::TYP_ORDNER;
            QTreeWidgetItem* ordner = baum.InsertItemWithData(label, std::move(daten), 0, parent);
            bauen(baum, ordner, text, i, pfad);
        } else {
            daten->strDaten = pfad;
            baum.InsertItemWithData(label, std::move(daten), 0, parent);
        }
    }
}

// Items are appended at the top level behind what the tree already holds. A test that calls this
// twice on one tree gets both texts in a row.
void bauen(CNeuTreeCtrl& baum, const QString& text)
{
    qsizetype i = 0;
    bauen(baum, nullptr, text, i, QString());
}

// The reverse of bauen. Braces follow the type in the record and not the number of children, so an
// empty folder reads "E{}" and a leaf of the same label "E"; a move that emptied a folder still
// shows it as one.
QString bild(const QTreeWidgetItem* parent)
{
    QStringList teile;
    for (int i = 0; i < parent->childCount(); ++i) {
        const QTreeWidgetItem* kind = parent->child(i);
        const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(kind);
        if (daten && daten->nTyp == TREE_ITEMDATEN::TYP_ORDNER)
            teile.append(kind->text(0) + u'{' + bild(kind) + u'}');
        else
            teile.append(kind->text(0));
    }
    return teile.join(u' ');
}

QString bild(const CNeuTreeCtrl& baum)
{
    return bild(baum.RootItem());
}

// The item at "A/B/x" (labels as written; the first of equal labels).
QTreeWidgetItem* finde(const CNeuTreeCtrl& baum, const QString& weg)
{
    // The walk starts at the invisible root, so the first label is looked up among the top-level
    // items. The comparison respects case, unlike the finders of the tree, and a label that is
    // missing on the way gives null.
    QTreeWidgetItem* item = baum.RootItem();
    for (const QString& label : weg.split(u'/')) {
        QTreeWidgetItem* gefunden = nullptr;
        for (int i = 0; i < item->childCount() && !gefunden; ++i) {
            if (item->child(i)->text(0) == label)
                gefunden = item->child(i);
        }
        if (!gefunden)
            return nullptr;
        item = gefunden;
    }
    return item;
}

// The labels from the top down to `item`, joined by "/".
QString weg(const QTreeWidgetItem* item)
{
    // Qt returns null as the parent of a top-level item, which ends the loop without the invisible
    // root getting into the path. A null `item` gives an empty string, so a failed insert shows up
    // as a wrong path and not as a crash.
    QStringList labels;
    for (; item; item = item->parent())
        labels.prepend(item->text(0));
    return labels.join(u'/');
}

// Pre-order: an item comes before its children and these before its next sibling. `parent` itself
// is not included, and collapsed branches are walked like open ones.
void alle(QTreeWidgetItem* parent, std::vector<QTreeWidgetItem*>& items)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        items.push_back(parent->child(i));
        alle(parent->child(i), items);
    }
}

std::vector<QTreeWidgetItem*> alle(const CNeuTreeCtrl& baum)
{
    std::vector<QTreeWidgetItem*> items;
    alle(baum.RootItem(), items);
    return items;
}

// The checked labels in the order of the tree, not in the order of checking, e.g. "B x y W".
// Comparing the whole string also catches boxes that should have stayed clear.
QString haken(const CNeuTreeCtrl& baum)
{
    QStringList an;
    for (QTreeWidgetItem* item : alle(baum)) {
        if (baum.GetCheck(item))
            an.append(item->text(0));
    }
    return an.join(u' ');
}

// --- Input ---------------------------------------------------------------------------------

void maus(QWidget* ziel, QEvent::Type typ, QPoint pos, Qt::MouseButton knopf, Qt::MouseButtons knoepfe)
{
    // `pos` is in the coordinates of `ziel` and may lie outside it, as it does during a drag.
    // `knopf` is the button that caused the event and `knoepfe` those held afterwards: a move
    // passes NoButton with the left button held, a release the left button with none held.
    QMouseEvent ereignis(typ, QPointF(pos), QPointF(ziel->mapToGlobal(pos)), knopf, knoepfe, Qt::NoModifier);
    QApplication::sendEvent(ziel, &ereignis);
}

void klick(QWidget* ziel, QPoint pos)
{
    maus(ziel, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    maus(ziel, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

// Types every character of `text` as a key with that text.
void tippe(QWidget* ziel, const QString& text)
{
    // Key_unknown leaves the text as the one thing to go by, so umlauts and punctuation need no
    // key code. One event per character matters because the editor refuses and beeps character by
    // character.
    for (QChar c : text) {
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(ziel, &druck);
        QKeyEvent los(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(ziel, &los);
    }
}

// Viewport coordinates. The item needs a row on screen: inside a collapsed folder its rectangle is
// empty and the point useless, which is why zeigen expands the tree.
QPoint mitte(const CNeuTreeCtrl& baum, const QTreeWidgetItem* item)
{
    return baum.visualItemRect(item).center();
}

// The check box of an item as the style lays out the row.
QPoint kaestchen(const CNeuTreeCtrl& baum, const QTreeWidgetItem* item)
{
    // The style is asked instead of assuming an offset, because the place of the box depends on
    // the platform style. The features name the parts of a row; leaving out the check indicator
    // would give no rectangle for the box.
    QStyleOptionViewItem option;
    option.initFrom(baum.viewport());
    option.rect = baum.visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay
        | QStyleOptionViewItem::HasDecoration;
    option.decorationSize = baum.iconSize();
    option.text = item->text(0);
    return baum.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &baum).center();
}

// Drags `item` from its middle to `nach`: the press, a move past the drag distance, the move to
// the target and the release there.
void ziehe(CNeuTreeCtrl& baum, QTreeWidgetItem* item, QPoint nach)
{
    QWidget* v = baum.viewport();
    const QPoint von = mitte(baum, item);
    maus(v, QEvent::MouseButtonPress, von, Qt::LeftButton, Qt::LeftButton);
    // Two pixels beyond the start distance make this a drag and not a shaky click. The pointer
    // goes sideways, so it stays in the row of the dragged item and the target comes with the next
    // move.
    maus(v, QEvent::MouseMove, von + QPoint(QApplication::startDragDistance() + 2, 0), Qt::NoButton,
        Qt::LeftButton);
    maus(v, QEvent::MouseMove, nach, Qt::NoButton, Qt::LeftButton);
    maus(v, QEvent::MouseButtonRelease, nach, Qt::LeftButton, Qt::NoButton);
}

// A drag timer the test fires by hand.
struct FalscherZeitgeber
{
    std::vector<int> starts;
    int stops = 0;
    // True between a start and the next stop. `periode` is not reset by a stop, so it says
    // something about the running timer only while `aktiv` is true.
    bool aktiv = false;
    int periode = 0;

    CNeuTreeCtrl::Zeitgeber zeitgeber()
    {
        return { [this](int ms) {
                    starts.push_back(ms);
                    aktiv = true;
                    periode = ms;
                },
            [this] {
                ++stops;
                aktiv = false;
            } };
    }
};

// Every test's tree has the model checker attached and error boxes recorded.
class BaumTest : public CoreServicesFixture
{
protected:
    // The feedback is replaced before the tree exists, so that a message from the tree ends up in
    // the recorder. The tester watches the model from the empty tree on, and in Fatal mode a
    // broken model signal ends the run at the operation that caused it.
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        changeServices([this](CoreServices& s) { s.ui.feedback = &feedback; });
        baum = std::make_unique<CNeuTreeCtrl>();
        tester = std::make_unique<QAbstractItemModelTester>(
            baum->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void TearDown() override
    {
        // The tester refers to the tree's model and therefore goes first; the tree goes next,
        // before the base class takes the services down.
        tester.reset();
        baum.reset();
        CoreServicesFixture::TearDown();
    }

    // Expanding gives each item a row to aim the mouse at. The height matters to the drag tests:
    // 150 makes 40 rows scroll. A test that needs a collapsed folder has to show the tree by
    // itself.
    void zeigen(int hoehe = 400)
    {
        baum->resize(300, hoehe);
        baum->show();
        baum->expandAll();
    }

    RecordingFeedback feedback;
    std::unique_ptr<CNeuTreeCtrl> baum;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// --- Inserting -------------------------------------------------------------------------------

TEST_F(BaumTest, InsertPathReusesFoldersAndMakesLeafLabelsUnique)
{
    struct Fall
    {
        const char* name;
        const char* vorher;
        // Only the first character separates: with "\;" the path "A\B;x" is split at the backslash
        // alone and the semicolon stays in the label.
        QString trenner;
        QString pfad;
        const char* nachher;
        // The label the leaf really got. A clash appends "1" until the label is free, which gives
        // x, x1, x11 and not x2. Only leaves clash with leaves; a folder of the same label does
        // not count.
        QString label;
    } faelle[] = {
        { "empty tree", "", u"/"_s, u"A/B/x"_s, "A{B{x}}", u"x"_s },
        { "same path again", "A{B{x}}", u"/"_s, u"A/B/x"_s, "A{B{x x1}}", u"x1"_s },
        { "third time", "A{B{x x1}}", u"/"_s, u"A/B/x"_s, "A{B{x x1 x11}}", u"x11"_s },
        { "no separator", "A{B{x}}", u"/"_s, u"x"_s, "A{B{x}} x", u"x"_s },
        { "folder without children", "A{}", u"/"_s, u"A/B/x"_s, "A{B{x}}", u"x"_s },
        { "folders in other case", "a{b{}}", u"/"_s, u"A/B/x"_s, "a{b{x}}", u"x"_s },
        { "a leaf is no folder", "A", u"/"_s, u"A/x"_s, "A A{x}", u"x"_s },
        { "a folder does not clash with a leaf", "A{x{}}", u"/"_s, u"A/x"_s, "A{x{} x}", u"x"_s },
        { "only the separator's first character", "", u"\\;"_s, u"A\\B;x"_s, "A{B;x}", u"B;x"_s },
        { "slash is text under another separator", "", u"\\"_s, u"AC/DC"_s, "AC/DC", u"AC/DC"_s },
    };
    for (const Fall& f : faelle) {
        CNeuTreeCtrl t;
        QAbstractItemModelTester pruefer(t.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        bauen(t, QString::fromUtf8(f.vorher));
        t.SetSeparator(f.trenner);
        QTreeWidgetItem* blatt = t.InsertPath(f.pfad, u"daten"_s, 0x8001);
        EXPECT_EQ(bild(t), QString::fromUtf8(f.nachher)) << f.name;
        ASSERT_TRUE(blatt) << f.name;
        EXPECT_EQ(blatt->text(0), f.label) << f.name;
        const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(blatt);
        EXPECT_EQ(daten->nTyp, TREE_ITEMDATEN::TYP_BLATT) << f.name;
        EXPECT_EQ(daten->strDaten, u"daten"_s) << f.name;
        // -1 means not counted yet. The tool tip replaces it by the number of records when it is
        // first needed.
        EXPECT_EQ(daten->nAnzahl, -1) << f.name;
        EXPECT_EQ(daten->nFlags, 0x8001u) << f.name;
        // The record points back at its item. The finders and the leaf list hand out items through
        // this pointer, so an insert that forgot it would break them later.
        EXPECT_EQ(daten->hItem, blatt) << f.name;
    }
}

TEST_F(BaumTest, InsertPathMakesFoldersWithTheFlagsAndHasNoLimits)
{
    baum->InsertPath(u"A/x"_s, u"k"_s, 0x4000);
    const TREE_ITEMDATEN* ordner = CNeuTreeCtrl::GetItemDaten(finde(*baum, u"A"_s));
    ASSERT_TRUE(ordner);
    EXPECT_EQ(ordner->nTyp, TREE_ITEMDATEN::TYP_ORDNER);
    EXPECT_TRUE(ordner->strDaten.isEmpty());
    EXPECT_EQ(ordner->nAnzahl, -1);
    // Folders made on the way take over the flags of the leaf but not its data: "k" belongs to x
    // alone.
    EXPECT_EQ(ordner->nFlags, 0x4000u);

    // 150 folders and more than 8,000 characters: everything arrives, nothing is cut.
    QStringList teile;
    // The folder labels have 58 to 60 characters: 10 of 58, 90 of 59 and 50 of 60 make 8890. With
    // 150 separators and the 5 letters of "blatt" the path has 9045 characters.
    for (int i = 0; i < 150; ++i)
        teile.append(u"Ordner%1_"_s.arg(i) + QString(50, u'x'));
    teile.append(u"blatt"_s);
    const QString pfad = teile.join(u'/');
    ASSERT_GT(pfad.size(), 8000);
    QTreeWidgetItem* blatt = baum->InsertPath(pfad, u"tief"_s, 0);
    ASSERT_TRUE(blatt);
    int tiefe = 0;
    for (QTreeWidgetItem* p = blatt->parent(); p; p = p->parent())
        ++tiefe;
    EXPECT_EQ(tiefe, 150);
    // strPfad ends with the separator, so path and label join without adding one. The caller owns
    // the returned record.
    const std::unique_ptr<TREE_PFAD> record = baum->GetItemRecord(blatt);
    EXPECT_EQ(record->strPfad + record->strLabel, pfad);
}

TEST_F(BaumTest, AddNewItemPlacesByWhereAndSelection)
{
    struct Fall
    {
        const char* name;
        const char* vorher;
        QString auswahl; // empty: nothing selected
        // 1 makes a folder and 0 a leaf, the same numbers the finders take as type.
        int typ;
        // 0 puts the item beside the selected one; 1 puts it into a selected folder, but beside a
        // selected leaf; 2 and unknown values such as 7 put it at the top level. Without a
        // selection the three lead to the top level as well.
        int wo;
        const char* nachher;
        QString neu; // path of the new item
    } faelle[] = {
        { "empty tree, where 0", "", {}, 0, 0, "n", u"n"_s },
        { "empty tree, where 1", "", {}, 1, 1, "n{}", u"n"_s },
        { "empty tree, where 2", "", {}, 0, 2, "n", u"n"_s },
        { "no selection, where 0", "A{x}", {}, 0, 0, "A{x} n", u"n"_s },
        { "no selection, where 1", "A{x}", {}, 0, 1, "A{x} n", u"n"_s },
        { "leaf selected, where 0", "A{x}", u"A/x"_s, 0, 0, "A{x n}", u"A/n"_s },
        { "leaf selected, where 1", "A{x}", u"A/x"_s, 0, 1, "A{x n}", u"A/n"_s },
        { "leaf selected, where 2", "A{x}", u"A/x"_s, 0, 2, "A{x} n", u"n"_s },
        { "folder selected, where 0", "A{B{}}", u"A/B"_s, 0, 0, "A{B{} n}", u"A/n"_s },
        { "folder selected, where 1", "A{B{}}", u"A/B"_s, 0, 1, "A{B{n}}", u"A/B/n"_s },
        { "folder selected, where 2", "A{B{}}", u"A/B"_s, 0, 2, "A{B{}} n", u"n"_s },
        { "folder selected, unknown where", "A{B{}}", u"A/B"_s, 0, 7, "A{B{}} n", u"n"_s },
        { "one suffix", "n", {}, 0, 2, "n n1", u"n1"_s },
        { "two suffixes", "n n1", {}, 0, 2, "n n1 n11", u"n11"_s },
        { "other case clashes", "N", {}, 0, 2, "N n1", u"n1"_s },
        { "a folder beside a leaf of the label", "n", {}, 1, 2, "n n{}", u"n"_s },
    };
    for (const Fall& f : faelle) {
        CNeuTreeCtrl t;
        QAbstractItemModelTester pruefer(t.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        bauen(t, QString::fromUtf8(f.vorher));
        if (!f.auswahl.isEmpty())
            t.setCurrentItem(finde(t, f.auswahl));
        QTreeWidgetItem* item = t.AddNewItem(u"n"_s, u"d"_s, f.typ, f.wo, 0);
        EXPECT_EQ(bild(t), QString::fromUtf8(f.nachher)) << f.name;
        EXPECT_EQ(weg(item), f.neu) << f.name;
        // The new item becomes the selected one, and its parent is opened so that it can be seen
        // and renamed at once. A second insert therefore starts from the first new item and not
        // from the old selection.
        EXPECT_EQ(t.GetSelectedItem(), item) << f.name;
        if (item && item->parent()) {
            EXPECT_TRUE(item->parent()->isExpanded()) << f.name;
        }
        const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(item);
        ASSERT_TRUE(daten) << f.name;
        EXPECT_EQ(daten->nTyp, f.typ) << f.name;
        EXPECT_EQ(daten->strDaten, u"d"_s) << f.name;
        EXPECT_EQ(daten->nAnzahl, -1) << f.name;
    }
}

TEST_F(BaumTest, InsertItemWithDataPlacesAfterASiblingOrLast)
{
    bauen(*baum, u"A{x y} z"_s);
    baum->SetCheckBoxes(true);
    struct Fall
    {
        const char* name;
        QString parent; // empty: top level
        QString nach; // empty: none
        // The rows work on one tree, so each result contains the items of the rows before it;
        // reordering or dropping a row changes those that follow. Where labels are equal, finde
        // returns the first.
        const char* nachher;
    } faelle[] = {
        { "after the first child", u"A"_s, u"A/x"_s, "A{x n y} z" },
        { "last without a sibling", u"A"_s, {}, "A{x n y n} z" },
        { "a foreign sibling counts as none", {}, u"A/x"_s, "A{x n y n} z n" },
        { "after a top-level item", {}, u"A"_s, "A{x n y n} n z n" },
    };
    for (const Fall& f : faelle) {
        auto daten = std::make_unique<TREE_ITEMDATEN>();
        // A sibling that does not belong to the given parent is ignored and the item goes to the
        // end: A/x is no top-level item, so the third row appends behind z.
        QTreeWidgetItem* item = baum->InsertItemWithData(u"n"_s, std::move(daten), 0,
            f.parent.isEmpty() ? nullptr : finde(*baum, f.parent),
            f.nach.isEmpty() ? nullptr : finde(*baum, f.nach));
        EXPECT_EQ(bild(*baum), QString::fromUtf8(f.nachher)) << f.name;
        ASSERT_TRUE(item) << f.name;
        EXPECT_EQ(CNeuTreeCtrl::GetItemDaten(item)->hItem, item) << f.name;
        EXPECT_EQ(item->checkState(0), Qt::Unchecked) << f.name; // new items get a box too
    }

    // Switching the boxes off takes them from every item.
    baum->SetCheckBoxes(false);
    // The role is checked and not checkState(), which reads a missing value as unchecked and could
    // not tell "no box" from "empty box".
    for (QTreeWidgetItem* item : alle(*baum))
        EXPECT_FALSE(item->data(0, Qt::CheckStateRole).isValid()) << item->text(0).toStdString();
}

TEST_F(BaumTest, ImagesFollowTypeAndFlagsAndUnknownTypesAreRefused)
{
    struct Fall
    {
        int typ;
        quint32 flags;
        // A leaf's picture is 2 plus the lowest three flag bits: flags 5 give 7, and 0x0F counts
        // as 7 and gives 9. With 0x4000 or 0x8000 set these bits no longer matter: a leaf gets 12
        // and a folder 10, or 11 when selected.
        int bild; // -1: refused
        int bildSelektiert;
    } faelle[] = {
        { 1, 0, 0, 1 },
        { 0, 0, 2, 2 },
        { 0, 1, 3, 3 },
        { 0, 5, 7, 7 },
        { 0, 7, 9, 9 },
        { 0, 0x0F, 9, 9 }, // only bits 0-2
        { 1, 0x4000, 10, 11 },
        { 1, 0x8000, 10, 11 },
        { 0, 0x4000, 12, 12 },
        { 0, 0x8003, 12, 12 },
        { 2, 0x4000, 0, 0 },
        { 2, 0, -1, -1 },
        { -1, 7, -1, -1 },
    };
    for (const Fall& f : faelle) {
        auto daten = std::make_unique<TREE_ITEMDATEN>();
        daten->nTyp = f.typ;
        QTreeWidgetItem* item = baum->InsertItemWithData(u"i"_s, std::move(daten), f.flags, nullptr);
        const std::string name = "type " + std::to_string(f.typ) + " flags " + std::to_string(f.flags);
        if (f.bild < 0) {
            // A refused record gives null, and the tree must not keep half an item. The count at
            // the end checks that: 13 rows less 2 refusals are 11 items.
            EXPECT_EQ(item, nullptr) << name;
            continue;
        }
        ASSERT_TRUE(item) << name;
        int bildNormal = -1;
        int bildAuswahl = -1;
        ASSERT_TRUE(CNeuTreeCtrl::GetItemImage(item, bildNormal, bildAuswahl)) << name;
        EXPECT_EQ(bildNormal, f.bild) << name;
        EXPECT_EQ(bildAuswahl, f.bildSelektiert) << name;
    }
    EXPECT_EQ(baum->topLevelItemCount(), 11);
}

TEST_F(BaumTest, TheThirteenPicturesAreDistinctAndNumbered)
{
    // Ordered by picture number, the index that GetItemImage reports. The loop reads one entry per
    // picture, so a new picture needs an entry here too.
    const int ids[] = { 236, 237, 241, 242, 239, 240, 252, 250, 253, 251, 256, 258, 257 };
    QSet<QByteArray> gesehen;
    for (int i = 0; i < CBaumBilder::kAnzahl; ++i) {
        const QImage b = CBaumBilder::Bild(i);
        EXPECT_EQ(b.size(), QSize(16, 16)) << i;
        EXPECT_FALSE(b.hasAlphaChannel()) << i;
        EXPECT_EQ(CBaumBilder::BitmapId(i), ids[i]) << i;
        EXPECT_EQ(b, CBaumBilder::Bild(i)) << i; // painted the same every time
        // The raw pixels go into the set as bytes. Two equal pictures would collapse into one
        // entry, and the set would end up smaller than the number of pictures.
        gesehen.insert(QByteArray(reinterpret_cast<const char*>(b.constBits()), int(b.sizeInBytes())));
    }
    EXPECT_EQ(gesehen.size(), CBaumBilder::kAnzahl);
    // An index past the end gives a null image and one below zero the id 0, so callers may ask
    // without checking the range first.
    EXPECT_TRUE(CBaumBilder::Bild(13).isNull());
    EXPECT_EQ(CBaumBilder::BitmapId(-1), 0);
}

// --- Finding ---------------------------------------------------------------------------------

TEST_F(BaumTest, TheLeafListHoldsLeavesAndEmptyFoldersWithTheirFolderPaths)
{
    struct Fall
    {
        const char* name;
        const char* baum;
        QString trenner;
        // A folder with children gives no entry of its own and shows only in the paths below it;
        // an empty folder is listed like a leaf, with no data. A path ends with the separator, and
        // at the top level it is empty.
        QStringList erwartet; // "path|label|data"
    } faelle[] = {
        { "folder with leaf and empty folder", "A{x} E{}", u"/"_s, { u"A/|x|A/x"_s, u"|E|"_s } },
        { "two levels", "A{B{y} z}", u"/"_s, { u"A/B/|y|A/B/y"_s, u"A/|z|A/z"_s } },
        { "top-level leaf", "x", u"/"_s, { u"|x|x"_s } },
        { "separator's first character", "A{B{y}}", u"::"_s, { u"A:B:|y|A/B/y"_s } },
        { "empty tree", "", u"/"_s, {} },
    };
    for (const Fall& f : faelle) {
        CNeuTreeCtrl t;
        bauen(t, QString::fromUtf8(f.baum));
        t.SetSeparator(f.trenner);
        t.BuildItemList(QString(), nullptr);
        QStringList liste;
        for (const auto& p : t.GetItemList()) {
            liste.append(p->strPfad + u'|' + p->strLabel + u'|' + p->strDaten);
            EXPECT_EQ(p->hItem->text(0), p->strLabel) << f.name;
        }
        EXPECT_EQ(liste, f.erwartet) << f.name;
        // The list is appended to, and emptied only by ClearItemList.
        t.BuildItemList(QString(), t.RootItem());
        // Null and the root item mean the same start, so the second call adds the same entries
        // again: two for "A{x} E{}" become four.
        EXPECT_EQ(t.GetItemList().size(), 2 * size_t(f.erwartet.size())) << f.name;
        t.ClearItemList();
        EXPECT_TRUE(t.GetItemList().empty()) << f.name;
    }

    // A branch below a prefix, from one item on with its following siblings.
    bauen(*baum, u"A{B{y} z w}"_s);
    // The start item is A/z, so B with y before it is left out and w behind it is included. The
    // prefix is taken as the path so far and gets its separator; the label A above the start item
    // does not appear.
    baum->BuildItemList(u"Wurzel"_s, finde(*baum, u"A/z"_s));
    QStringList liste;
    for (const auto& p : baum->GetItemList())
        liste.append(p->strPfad + p->strLabel);
    EXPECT_EQ(liste, (QStringList { u"Wurzel/z"_s, u"Wurzel/w"_s }));

    // A label that holds the separator (an edited INI, an outside info file) stays whole,
    // and the path is its folders' alone.
    CNeuTreeCtrl t;
    bauen(t, u"A{x}"_s);
    finde(t, u"A/x"_s)->setText(0, u"Ski/Rodel"_s);
    t.BuildItemList(QString(), nullptr);
    ASSERT_EQ(t.GetItemList().size(), 1u);
    EXPECT_EQ(t.GetItemList()[0]->strPfad, u"A/"_s);
    EXPECT_EQ(t.GetItemList()[0]->strLabel, u"Ski/Rodel"_s);
}

TEST_F(BaumTest, FindersIgnoreCase)
{
    baum->SetCheckBoxes(true);
    baum->InsertPath(u"Reisen/Urlaub/Strand"_s, u"k1"_s, 0);
    baum->InsertPath(u"Reisen/Berg"_s, u"k2"_s, 0);
    baum->InsertPath(u"Zoo"_s, u"k3"_s, 0);
    QTreeWidgetItem* reisen = finde(*baum, u"Reisen"_s);
    QTreeWidgetItem* strand = finde(*baum, u"Reisen/Urlaub/Strand"_s);
    QTreeWidgetItem* berg = finde(*baum, u"Reisen/Berg"_s);
    QTreeWidgetItem* zoo = finde(*baum, u"Zoo"_s);

    // The second argument is the type, so the same label is found as a folder and not as a leaf.
    // Null and the root item both stand for the top level, whereas a real item without children
    // finds nothing.
    EXPECT_EQ(baum->FindChild(u"REISEN"_s, 1, nullptr), reisen);
    EXPECT_EQ(baum->FindChild(u"reisen"_s, 1, baum->RootItem()), reisen);
    EXPECT_EQ(baum->FindChild(u"reisen"_s, 0, nullptr), nullptr);
    EXPECT_EQ(baum->FindChild(u"BERG"_s, 0, reisen), berg);
    EXPECT_EQ(baum->FindChild(u"x"_s, 0, zoo), nullptr); // a real item without children
    // The parent passed in decides where the search runs, not the place of the item: Berg lies in
    // Reisen, yet with a null parent Zoo is found at the top level.
    EXPECT_EQ(baum->FindSibling(u"zOO"_s, berg, nullptr), zoo);
    EXPECT_EQ(baum->FindSibling(u"urlaub"_s, berg, reisen), nullptr); // Urlaub is a folder

    EXPECT_EQ(baum->SelectByData(u"K2"_s), berg);
    EXPECT_EQ(baum->GetSelectedItem(), berg);
    // A lookup that fails returns null. Selecting lookups also move the selection, which the line
    // after each hit checks.
    EXPECT_EQ(baum->SelectByData(u"k9"_s), nullptr);
    EXPECT_EQ(baum->SelectByPathAndLabel(u"reisen/URLAUB/"_s, u"STRAND"_s), strand);
    EXPECT_EQ(baum->GetSelectedItem(), strand);
    EXPECT_EQ(baum->SelectByPathAndLabel(QString(), u"zoo"_s), zoo);
    // The folder path has to match completely: Strand lies one level deeper, in Reisen/Urlaub/. An
    // empty label matches nothing, even though the path names a real folder.
    EXPECT_EQ(baum->SelectByPathAndLabel(u"Reisen/"_s, u"Strand"_s), nullptr);
    EXPECT_EQ(baum->SelectByPathAndLabel(u"Reisen/"_s, QString()), nullptr);
    EXPECT_EQ(baum->FindItemByLabel(u"berg"_s), berg);
    // Reisen exists but has children, and the search by label goes for leaves.
    EXPECT_EQ(baum->FindItemByLabel(u"Reisen"_s), nullptr);
    EXPECT_EQ(baum->CheckByFullPath(u"REISEN/berg"_s), berg);
    EXPECT_EQ(baum->CheckByData(u"K3"_s), zoo);
    EXPECT_EQ(baum->CheckByFullPath(u"Berg"_s), nullptr);
    // The failed CheckByFullPath left nothing behind. "Berg" without its folder is not a full
    // path, and the two ticks come from the two hits before it.
    EXPECT_EQ(haken(*baum), u"Berg Zoo"_s);
    EXPECT_TRUE(baum->GetItemList().empty()); // every lookup empties the list again

    EXPECT_TRUE(baum->IsFolderItem(reisen));
    EXPECT_FALSE(baum->IsFolderItem(zoo));
    EXPECT_FALSE(baum->IsFolderItem(nullptr));
    EXPECT_TRUE(baum->HasRootFolder());
    const std::unique_ptr<TREE_PFAD> record = baum->GetItemRecord(strand);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->strPfad, u"Reisen/Urlaub/"_s);
    EXPECT_EQ(record->strLabel, u"Strand"_s);
    EXPECT_EQ(record->strDaten, u"k1"_s);
    EXPECT_EQ(record->hItem, strand);
    // A folder with children has no record, just like null, so callers have to test the pointer
    // before using it.
    EXPECT_EQ(baum->GetItemRecord(reisen), nullptr);
    EXPECT_EQ(baum->GetItemRecord(nullptr), nullptr);

    CNeuTreeCtrl nurBlaetter;
    bauen(nurBlaetter, u"a b"_s);
    EXPECT_FALSE(nurBlaetter.HasRootFolder());
}

// --- Changing --------------------------------------------------------------------------------

TEST_F(BaumTest, SortRecursivePutsFoldersFirstAndIgnoresCase)
{
    struct Fall
    {
        const char* name;
        QString start; // empty: null
        // Folders come first and each group is ordered by label without regard to case: "B y{} a"
        // at the top level becomes "y{} a B". In the second row z keeps its inner order because
        // null does not descend; in the third the top level keeps its order.
        const char* nachher;
    } faelle[] = {
        { "whole tree from the root", u"<root>"_s, "y{} z{a{} b C} a B" },
        { "null sorts the top level alone", {}, "y{} z{b a{} C} a B" },
        { "one branch", u"z"_s, "z{a{} b C} B y{} a" },
    };
    for (const Fall& f : faelle) {
        CNeuTreeCtrl t;
        QAbstractItemModelTester pruefer(t.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        bauen(t, u"z{b a{} C} B y{} a"_s);
        QTreeWidgetItem* z = finde(t, u"z"_s);
        QTreeWidgetItem* b = finde(t, u"z/b"_s);
        // Items taken out of a QTreeWidget and put back lose their open state, and the selection
        // can move with them. A sort has to restore both, so one folder is opened and an item
        // inside it selected beforehand.
        z->setExpanded(true);
        t.setCurrentItem(b);
        QTreeWidgetItem* start = f.start.isEmpty() ? nullptr
            : f.start == u"<root>"_s               ? t.RootItem()
                                                   : finde(t, f.start);
        t.SortRecursive(start);
        EXPECT_EQ(bild(t), QString::fromUtf8(f.nachher)) << f.name;
        EXPECT_TRUE(z->isExpanded()) << f.name;
        EXPECT_EQ(t.GetSelectedItem(), b) << f.name;
    }
}

TEST_F(BaumTest, DeleteTreeItemRefusesFoldersWithChildren)
{
    bauen(*baum, u"A{x} E{}"_s);
    EXPECT_FALSE(baum->DeleteTreeItem(finde(*baum, u"A"_s)));
    // The recorder keeps the kind of box and the text as "1:…". The refusal tells the user by
    // itself, so callers need not add a message of their own.
    EXPECT_EQ(feedback.meldungen,
        QStringList { u"1:Der Ordner ist nicht leer.\nNur leere Ordner können entfernt werden."_s });
    EXPECT_EQ(bild(*baum), u"A{x} E{}"_s);
    EXPECT_FALSE(baum->IsModified());

    // Null counts as done but does not mark the tree as modified; only a deletion that took place
    // does.
    EXPECT_TRUE(baum->DeleteTreeItem(nullptr));
    EXPECT_FALSE(baum->IsModified());
    EXPECT_TRUE(baum->DeleteTreeItem(finde(*baum, u"E"_s)));
    EXPECT_TRUE(baum->DeleteTreeItem(finde(*baum, u"A/x"_s)));
    // A lost its last leaf but remains a folder, and could now be deleted itself.
    EXPECT_EQ(bild(*baum), u"A{}"_s);
    EXPECT_TRUE(baum->IsModified());
    EXPECT_EQ(feedback.meldungen.size(), 1);
}

TEST_F(BaumTest, CheckAndExpandWholeBranches)
{
    baum->SetCheckBoxes(true);
    bauen(*baum, u"A{B{x} y} C{z} w"_s);
    struct Fall
    {
        const char* name;
        QString item; // empty: null
        // 0 takes the item with its branch; 1 adds the siblings after it with their branches.
        // A/B/x has no sibling behind it, so 1 ticks x alone, while A with 1 reaches the whole
        // tree.
        int tiefe;
        const char* an;
    } faelle[] = {
        { "one branch", u"A/B"_s, 0, "B x" },
        { "with the following siblings", u"A"_s, 1, "A B x y C z w" },
        { "leaf and its siblings", u"A/B/x"_s, 1, "x" },
        { "every branch", {}, 0, "A B x y C z w" },
    };
    for (const Fall& f : faelle) {
        // The rows share one tree, so the ticks of the previous row are cleared first.
        baum->SetCheckRecursive(nullptr, false, 0);
        baum->SetCheckRecursive(f.item.isEmpty() ? nullptr : finde(*baum, f.item), true, f.tiefe);
        EXPECT_EQ(haken(*baum), QString::fromUtf8(f.an)) << f.name;
    }

    auto offen = [this] {
        QStringList namen;
        for (QTreeWidgetItem* item : alle(*baum)) {
            if (item->isExpanded())
                namen.append(item->text(0));
        }
        return namen.join(u' ');
    };
    // Without recursion a null item opens the first top-level item alone: A opens, while C beside
    // it stays closed.
    baum->ExpandRecursive(nullptr, CNeuTreeCtrl::AUFKLAPPEN, false);
    EXPECT_EQ(offen(), u"A"_s);
    baum->ExpandRecursive(nullptr, CNeuTreeCtrl::AUFKLAPPEN, true);
    EXPECT_EQ(offen(), u"A B C"_s);
    // Collapsing with recursion closes B inside A as well. The toggle after it opens A alone, and
    // B stays closed, which "A C" shows.
    baum->ExpandRecursive(finde(*baum, u"A"_s), CNeuTreeCtrl::ZUKLAPPEN, true);
    EXPECT_EQ(offen(), u"C"_s);
    baum->ExpandRecursive(finde(*baum, u"A"_s), CNeuTreeCtrl::UMSCHALTEN, false);
    EXPECT_EQ(offen(), u"A C"_s);
}

// --- Widget behaviour ------------------------------------------------------------------------

TEST_F(BaumTest, CheckingAFolderChecksItsBranchAndTellsTheOwnerOnce)
{
    baum->SetCheckBoxes(true);
    bauen(*baum, u"A{B{x y} z} W"_s);
    zeigen();
    QSignalSpy check(baum.get(), &CNeuTreeCtrl::TreeCheck);
    QTreeWidgetItem* a = finde(*baum, u"A"_s);

    klick(baum->viewport(), kaestchen(*baum, a));
    // One click changes five boxes but sends one signal. An owner that recounts on TreeCheck thus
    // does so once per click and sees the finished state.
    EXPECT_EQ(haken(*baum), u"A B x y z"_s);
    EXPECT_EQ(check.count(), 1);

    klick(baum->viewport(), kaestchen(*baum, a));
    EXPECT_EQ(haken(*baum), QString());
    EXPECT_EQ(check.count(), 2);

    // A click on the label changes no box.
    klick(baum->viewport(), mitte(*baum, finde(*baum, u"W"_s)));
    EXPECT_EQ(check.count(), 2);

    // Space on the current item.
    baum->setCurrentItem(finde(*baum, u"A/B"_s));
    QTest::keyClick(baum.get(), Qt::Key_Space);
    // Ticking B reaches down to x and y but not up: A stays clear, although it contains the ticked
    // branch.
    EXPECT_EQ(haken(*baum), u"B x y"_s);
    EXPECT_EQ(check.count(), 3);

    // A leaf changes alone.
    klick(baum->viewport(), kaestchen(*baum, finde(*baum, u"W"_s)));
    EXPECT_EQ(haken(*baum), u"B x y W"_s);
    EXPECT_EQ(check.count(), 4);
}

TEST_F(BaumTest, LabelEditingFiltersCharacters)
{
    // Longer than both limits, so the same text is cut to 25 characters in the normal mode and to
    // 40 in free text.
    const QString lang(45, u'a');
    struct Fall
    {
        const char* name;
        quint32 flags;
        QString trenner;
        QString getippt;
        QString text;
        // Each refused character beeps once: "a.b,c!" loses three and beeps three times.
        // Characters beyond the length limit are dropped without a beep.
        int beeps;
    } faelle[] = {
        { "umlauts, digits, space, underscore", 0, u"/"_s, u"Müller_ 1 ÄÖÜß"_s, u"Müller_ 1 ÄÖÜß"_s, 0 },
        { "punctuation refused", 0, u"/"_s, u"a.b,c!"_s, u"abc"_s, 3 },
        { "bar and separator refused", 0, u"/"_s, u"a|b/c"_s, u"abc"_s, 2 },
        { "25 characters", 0, u"/"_s, lang, QString(25, u'a'), 0 },
        { "free text takes punctuation and umlauts", 0x4000, u"/"_s, u"AC.DC, Öl (ß)!"_s, u"AC.DC, Öl (ß)!"_s,
            0 },
        { "free text refuses the bar", 0x4000, u"/"_s, u"a|b"_s, u"ab"_s, 1 },
        { "free text refuses the separator", 0x4000, u"/"_s, u"AC/DC"_s, u"ACDC"_s, 1 },
        { "another separator", 0x4000, u"\\"_s, u"AC/DC\\x"_s, u"AC/DCx"_s, 1 },
        { "40 characters", 0x4000, u"/"_s, lang, QString(40, u'a'), 0 },
    };
    bauen(*baum, u"x"_s);
    zeigen();
    for (const Fall& f : faelle) {
        // Mode and separator are set before the editor is opened, since the editor applies them to
        // each typed key and reports the mode it was given.
        baum->SetLabelMode(f.flags);
        baum->SetSeparator(f.trenner);
        baum->setCurrentItem(finde(*baum, u"x"_s));
        CTreeEdit* edit = baum->EditSelectedLabel();
        ASSERT_TRUE(edit) << f.name;
        EXPECT_EQ(edit->GetLabelMode(), f.flags) << f.name;
        // The editor opens with the label "x" in it; without clearing, the typed text would be
        // mixed with it and count towards the limit.
        edit->clear();
        tippe(edit, f.getippt);
        EXPECT_EQ(edit->text(), f.text) << f.name;
        EXPECT_EQ(edit->GetBeepCount(), f.beeps) << f.name;
        // True discards the edit. The item keeps the label x, which the next row needs to find it
        // and the last check confirms.
        baum->EndEditLabelNow(true);
        EXPECT_EQ(baum->GetEditControl(), nullptr) << f.name;
    }
    EXPECT_EQ(bild(*baum), u"x"_s);
}

TEST_F(BaumTest, ARefusedLabelRevertsWhetherTheOwnerChecksOrNot)
{
    struct Fall
    {
        const char* name;
        QString item;
        QString text; // null: Esc
        // What CheckLabelEdit returns: 0 accepted, 1 label taken by a sibling, 2 empty, 3
        // cancelled. An item does not clash with itself, so x may become X, and a leaf may carry
        // the label of a folder.
        int ergebnis;
        const char* nachher;
    } faelle[] = {
        { "applied", u"A/x"_s, u"q"_s, 0, "A{q y} W" },
        { "sibling's label", u"A/x"_s, u"y"_s, 1, "A{x y} W" },
        { "sibling's label in other case", u"A/x"_s, u"Y"_s, 1, "A{x y} W" },
        { "own label in other case", u"A/x"_s, u"X"_s, 0, "A{X y} W" },
        { "empty", u"A/x"_s, u""_s, 2, "A{x y} W" },
        { "cancelled", u"A/x"_s, QString(), 3, "A{x y} W" },
        { "a folder's label for a leaf", u"W"_s, u"A"_s, 0, "A{x y} A" },
    };
    // Run once with an owner that calls CheckLabelEdit and once with one that merely listens. The
    // tree text has to be the same, so the revert cannot depend on the owner's call.
    for (const bool eigner : { true, false }) {
        for (const Fall& f : faelle) {
            CNeuTreeCtrl t;
            QAbstractItemModelTester pruefer(
                t.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
            bauen(t, u"A{x y} W"_s);
            t.resize(300, 300);
            t.show();
            t.expandAll();
            std::vector<int> ergebnisse;
            int enden = 0;
            QObject::connect(&t, &CNeuTreeCtrl::TreeEndEdit, &t, [&](const CNeuTreeCtrl::EditEnde& ende) {
                ++enden;
                if (eigner)
                    ergebnisse.push_back(t.CheckLabelEdit(ende));
            });
            t.setCurrentItem(finde(t, f.item));
            CTreeEdit* edit = t.EditSelectedLabel();
            ASSERT_TRUE(edit) << f.name;
            EXPECT_EQ(edit->text(), finde(t, f.item)->text(0)) << f.name;
            // Null and empty differ here: a null text presses Esc, while the empty one is entered
            // and confirmed with Return, which leads to result 2 instead of 3.
            if (f.text.isNull()) {
                QTest::keyClick(edit, Qt::Key_Escape);
            } else {
                // setText does not go through the key filter, so the text reaches the check at the
                // end of the edit as it stands.
                edit->setText(f.text);
                QTest::keyClick(edit, Qt::Key_Return);
                // The delegate commits a confirmed edit by a queued call.
                QCoreApplication::sendPostedEvents();
            }
            const std::string name = std::string(f.name) + (eigner ? " (owner checks)" : " (no owner)");
            EXPECT_EQ(enden, 1) << name;
            EXPECT_EQ(t.GetEditControl(), nullptr) << name;
            EXPECT_EQ(bild(t), QString::fromUtf8(f.nachher)) << name;
            // Holds in each row, the cancelled and refused ones included: the end of an edit marks
            // the tree as modified whether or not the label changed.
            EXPECT_TRUE(t.IsModified()) << name;
            if (eigner) {
                EXPECT_EQ(ergebnisse, std::vector<int> { f.ergebnis }) << name;
            }
        }
    }
}

TEST_F(BaumTest, F2EditsDoubleClickAndDeleteGoToTheOwner)
{
    bauen(*baum, u"A{x} W"_s);
    zeigen();
    QSignalSpy doppel(baum.get(), &CNeuTreeCtrl::TreeDblClk);
    QSignalSpy entf(baum.get(), &CNeuTreeCtrl::TreeEntf);

    EXPECT_EQ(baum->EditSelectedLabel(), nullptr); // nothing selected

    QTreeWidgetItem* w = finde(*baum, u"W"_s);
    maus(baum->viewport(), QEvent::MouseButtonDblClick, mitte(*baum, w), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(doppel.count(), 1);
    EXPECT_EQ(doppel.at(0).at(0).value<QTreeWidgetItem*>(), w);
    // Near the lower edge, below the last row. The signal is still sent, with a null item, so an
    // owner has to check the item before using it.
    const QPoint leer(5, baum->viewport()->height() - 5);
    maus(baum->viewport(), QEvent::MouseButtonDblClick, leer, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(doppel.count(), 2);
    EXPECT_EQ(doppel.at(1).at(0).value<QTreeWidgetItem*>(), nullptr);

    baum->setCurrentItem(w);
    QTest::keyClick(baum.get(), Qt::Key_Delete);
    EXPECT_EQ(entf.count(), 0); // posted
    // The key press only posts the request; the signal comes when the posted events are delivered.
    // An owner that deletes the item does so after the key event has ended.
    QCoreApplication::sendPostedEvents(baum.get());
    EXPECT_EQ(entf.count(), 1);
    EXPECT_EQ(bild(*baum), u"A{x} W"_s); // the owner deletes

    QTest::keyClick(baum.get(), Qt::Key_F2);
    ASSERT_TRUE(baum->GetEditControl());
    EXPECT_EQ(baum->GetEditControl()->text(), u"W"_s);
    baum->GetEditControl()->setText(u"V"_s);
    // False keeps the text and applies it without Return, the opposite of the true that
    // LabelEditingFiltersCharacters passes.
    baum->EndEditLabelNow(false);
    EXPECT_EQ(bild(*baum), u"A{x} V"_s);
}

// --- Moving branches -------------------------------------------------------------------------

TEST_F(BaumTest, DropsAreCheckedAndAValidMoveKeepsEveryRecord)
{
    struct Fall
    {
        const char* name;
        QString item;
        QString ziel; // "<leer>": empty space below the items, "<aussen>": outside the tree
        // A drop on a leaf counts as a drop into the leaf's folder, and empty space as the top
        // level. Moved items are sorted in at their new place: w dropped on C/y stands before y.
        // Dropping a folder below itself is refused with a message, while dropping it onto itself
        // does nothing.
        const char* nachher;
        QStringList meldungen;
        bool modified;
        QString auswahl; // the selection after the drop (empty: unchecked)
    } faelle[] = {
        { "folder onto its own child", u"A"_s, u"A/B/x"_s, "A{B{x} w y z} C{y} z",
            { u"1:Diese Aktion ist unerlaubt"_s }, false, {} },
        { "folder onto itself", u"A"_s, u"A"_s, "A{B{x} w y z} C{y} z", {}, false, {} },
        // A drop into the item's own folder moves nothing and reports no clash with itself.
        { "leaf onto a leaf in its folder", u"A/y"_s, u"A/w"_s, "A{B{x} w y z} C{y} z", {}, false, {} },
        { "leaf onto its own folder", u"A/y"_s, u"A"_s, "A{B{x} w y z} C{y} z", {}, false, {} },
        { "top-level leaf onto empty space", u"z"_s, u"<leer>"_s, "A{B{x} w y z} C{y} z", {}, false, {} },
        { "folder onto a leaf beside it", u"A/B"_s, u"A/w"_s, "A{B{x} w y z} C{y} z", {}, false, {} },
        { "leaf into a folder holding its label", u"A/y"_s, u"C"_s, "A{B{x} w y z} C{y} z",
            { u"1:Ein Eintrag mit dem Namen 'y' ist bereits in 'C' vorhanden."_s }, false, {} },
        { "leaf to the top level holding its label", u"A/z"_s, u"<leer>"_s, "A{B{x} w y z} C{y} z",
            { u"1:Ein Eintrag mit dem Namen 'z' ist bereits vorhanden."_s }, false, {} },
        { "outside the tree", u"A/w"_s, u"<aussen>"_s, "A{B{x} w y z} C{y} z", {}, false, {} },
        { "folder into another folder", u"A/B"_s, u"C"_s, "A{w y z} C{B{x} y} z", {}, true, u"C/B"_s },
        { "leaf onto a leaf elsewhere", u"A/w"_s, u"C/y"_s, "A{B{x} y z} C{w y} z", {}, true, u"C/w"_s },
        { "leaf to the top level", u"A/w"_s, u"<leer>"_s, "A{B{x} y z} C{y} w z", {}, true, u"w"_s },
    };
    for (const Fall& f : faelle) {
        // The recorder belongs to the fixture and outlives the row's tree, so messages of the
        // previous row are cleared here.
        feedback.meldungen.clear();
        CNeuTreeCtrl t;
        QAbstractItemModelTester pruefer(t.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        t.SetCheckBoxes(true);
        bauen(t, u"A{B{x} w y z} C{y} z"_s);
        t.resize(300, 400);
        t.show();
        t.expandAll();
        t.SetCheck(finde(t, u"A/B/x"_s), true);
        // Addresses are noted, not labels: a move has to carry over the same items with the same
        // records. Copies would leave an owner that keeps item pointers with dangling ones.
        std::vector<std::pair<QTreeWidgetItem*, TREE_ITEMDATEN*>> vorher;
        for (QTreeWidgetItem* item : alle(t))
            vorher.emplace_back(item, CNeuTreeCtrl::GetItemDaten(item));

        // The points are worked out before the press, while the rows are at rest. The negative
        // space at the bottom edge needs a window tall enough for nine rows, hence the height of
        // 400.
        QPoint nach;
        if (f.ziel == u"<leer>"_s)
            nach = QPoint(20, t.viewport()->height() - 20);
        else if (f.ziel == u"<aussen>"_s)
            nach = QPoint(20, t.viewport()->height() + 40);
        else
            nach = mitte(t, finde(t, f.ziel));
        ziehe(t, finde(t, f.item), nach);

        // Checked for refused, empty and successful drops alike: the release ends the drag and
        // removes the highlight.
        EXPECT_FALSE(t.IsDragging()) << f.name;
        EXPECT_EQ(t.GetDropHilite(), nullptr) << f.name;
        EXPECT_EQ(bild(t), QString::fromUtf8(f.nachher)) << f.name;
        EXPECT_EQ(feedback.meldungen, f.meldungen) << f.name;
        EXPECT_EQ(t.IsModified(), f.modified) << f.name;
        if (!f.auswahl.isEmpty()) {
            EXPECT_EQ(t.GetSelectedItem(), finde(t, f.auswahl)) << f.name;
        }
        // Every item is still there with the record it had; the record points back at it.
        const std::vector<QTreeWidgetItem*> nachher = alle(t);
        ASSERT_EQ(nachher.size(), vorher.size()) << f.name;
        for (const auto& [item, daten] : vorher) {
            EXPECT_NE(std::find(nachher.begin(), nachher.end(), item), nachher.end()) << f.name;
            EXPECT_EQ(CNeuTreeCtrl::GetItemDaten(item), daten) << f.name;
            EXPECT_EQ(daten->hItem, item) << f.name;
        }
        // x was ticked before the drag. The tick has to travel with its folder B, and no other box
        // may gain one.
        EXPECT_EQ(haken(t), u"x"_s) << f.name;
    }
}

TEST_F(BaumTest, AMovedBranchStaysOpenAndTheNewParentIsSorted)
{
    bauen(*baum, u"A{B{x{q} a}} C{m d{}}"_s);
    zeigen();
    QTreeWidgetItem* b = finde(*baum, u"A/B"_s);
    ziehe(*baum, b, mitte(*baum, finde(*baum, u"C/m"_s)));
    // The drop on the leaf m leads into its folder C, which is then sorted: the folders B and d,
    // then m. The order inside the moved branch is left alone, and A stays as an empty folder.
    EXPECT_EQ(bild(*baum), u"A{} C{B{x{q} a} d{} m}"_s);
    EXPECT_TRUE(b->isExpanded());
    EXPECT_TRUE(finde(*baum, u"C/B/x"_s)->isExpanded());
}

TEST_F(BaumTest, AutoScrollStepsOneLinePerTickInTheMargins)
{
    QStringList blaetter;
    // Two digits with a leading zero, b00 to b39, so that the labels are unique and of equal
    // length.
    for (int i = 0; i < 40; ++i)
        blaetter.append(u"b%1"_s.arg(i, 2, 10, QChar(u'0')));
    bauen(*baum, blaetter.join(u' '));
    FalscherZeitgeber zeit;
    // From here on the tree starts and stops the fake instead of a real timer, and the test calls
    // OnDragTimer itself as often as it wants a tick.
    baum->SetZeitgeber(zeit.zeitgeber());
    zeigen(150);
    QScrollBar* leiste = baum->verticalScrollBar();
    ASSERT_GT(leiste->maximum(), 10);
    // Ten lines from the top leave room to scroll both ways in the rows below.
    leiste->setValue(10);

    QWidget* v = baum->viewport();
    const QPoint start = mitte(*baum, baum->itemAt(QPoint(5, v->height() / 2)));
    maus(v, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    maus(v, QEvent::MouseMove, start + QPoint(QApplication::startDragDistance() + 2, 0), Qt::NoButton,
        Qt::LeftButton);
    ASSERT_TRUE(baum->IsDragging());
    EXPECT_FALSE(zeit.aktiv); // over a leaf away from the margins

    struct Fall
    {
        const char* name;
        int y; // -1: the last pixel row of the margin at the bottom
        // The positions carry on from row to row: three ticks take 10 to 7, one more at the upper
        // edge gives 6, and two at the bottom lead back to 8.
        std::vector<int> werte; // the scroll position after each tick
    } faelle[] = {
        { "top margin", 4, { 9, 8, 7 } },
        { "top edge", 0, { 6 } },
        { "bottom margin", -1, { 7, 8 } },
    };
    for (const Fall& f : faelle) {
        const int y = f.y >= 0 ? f.y : v->height() - 3;
        maus(v, QEvent::MouseMove, QPoint(20, y), Qt::NoButton, Qt::LeftButton);
        ASSERT_TRUE(zeit.aktiv) << f.name;
        // Each move into a margin starts with the longer delay, and the first tick switches to the
        // scroll period. Passing through the margin quickly therefore does not scroll.
        EXPECT_EQ(zeit.periode, CNeuTreeCtrl::kExpandVerzoegerung) << f.name;
        for (int wert : f.werte) {
            baum->OnDragTimer();
            EXPECT_EQ(leiste->value(), wert) << f.name;
            EXPECT_TRUE(zeit.aktiv) << f.name;
            EXPECT_EQ(zeit.periode, CNeuTreeCtrl::kScrollPeriode) << f.name;
            // The pointer rests while the rows move beneath it, so the highlight has to be worked
            // out again after each step.
            EXPECT_EQ(baum->GetDropHilite(), baum->itemAt(QPoint(20, y))) << f.name;
        }
    }

    // At the top nothing is left to scroll: over a leaf the timer keeps running.
    leiste->setValue(0);
    maus(v, QEvent::MouseMove, QPoint(20, 4), Qt::NoButton, Qt::LeftButton);
    baum->OnDragTimer();
    EXPECT_EQ(leiste->value(), 0);
    EXPECT_TRUE(zeit.aktiv);

    // Away from the margins the next move stops it.
    maus(v, QEvent::MouseMove, QPoint(20, v->height() / 2), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(zeit.aktiv);
    maus(v, QEvent::MouseButtonRelease, QPoint(20, v->height() / 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(baum->IsDragging());
}

TEST_F(BaumTest, RestingOnACollapsedFolderOpensIt)
{
    // The dragged leaf is away from the top margin.
    bauen(*baum, u"a b w F{x y} G{}"_s);
    // Shown without zeigen, which would expand F and leave nothing to open.
    baum->resize(300, 300);
    baum->show();
    QTreeWidgetItem* f = finde(*baum, u"F"_s);
    QTreeWidgetItem* g = finde(*baum, u"G"_s);
    ASSERT_FALSE(f->isExpanded());
    QWidget* v = baum->viewport();
    // Found as a child of the tree; the test reads its state and interval but calls the tick
    // itself.
    QTimer* timer = baum->findChild<QTimer*>();
    ASSERT_TRUE(timer);

    // The tree's own timer: started with the hover delay, nothing is waited for.
    const QPoint von = mitte(*baum, finde(*baum, u"w"_s));
    maus(v, QEvent::MouseButtonPress, von, Qt::LeftButton, Qt::LeftButton);
    maus(v, QEvent::MouseMove, von + QPoint(QApplication::startDragDistance() + 2, 0), Qt::NoButton,
        Qt::LeftButton);
    // The pointer is still over w, a leaf, so there is nothing to open. G is a folder but has no
    // children, and the timer stays off there too.
    EXPECT_FALSE(timer->isActive());
    maus(v, QEvent::MouseMove, mitte(*baum, g), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(timer->isActive()); // a folder without children
    maus(v, QEvent::MouseMove, mitte(*baum, f), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), CNeuTreeCtrl::kExpandVerzoegerung);
    EXPECT_EQ(baum->GetDropHilite(), f);
    // Over a permitted target the cursor is a bitmap one; outside the viewport it turns into the
    // forbidden sign and the highlight goes.
    EXPECT_EQ(v->cursor().shape(), Qt::BitmapCursor);

    // Its tick opens the folder and stops it.
    baum->OnDragTimer();
    EXPECT_TRUE(f->isExpanded());
    EXPECT_FALSE(timer->isActive());

    maus(v, QEvent::MouseMove, QPoint(20, v->height() + 30), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(v->cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_EQ(baum->GetDropHilite(), nullptr);
    maus(v, QEvent::MouseButtonRelease, QPoint(20, v->height() + 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(timer->isActive());
    // The release outside cancels the move. The folder opened on the way stays open, which the
    // tree text does not show.
    EXPECT_EQ(bild(*baum), u"a b w F{x y} G{}"_s);
}

// --- Tool tips -------------------------------------------------------------------------------

const QString kSchluessel = u"{11111111-AAAA-4BBB-8CCC-111111111111}"_s;

// A registry database that answers each count with 42 and notes the path asked for. The length of
// the list tells a cached tool tip from one that counted again.
class ZaehlendeDatenbank : public CKuvoIniDatenbank
{
public:
    bool DeleteDatenbankFiles(const DB_EINTRAG&) override { return false; }
    qint64 GetRecordAnzahl(const DB_EINTRAG& eintrag) override
    {
        gezaehlt.append(eintrag.m_strPath);
        return 42;
    }
    QString GetBemerkung(const QString&) override { return {}; }

    QStringList gezaehlt;
};

TEST_F(BaumTest, ToolTipsAskTheOwnerFirstThenShowTheDatabaseText)
{
    TempTree ordner;
    // The key names the section of one database and is entered in the list of databases with its
    // position 0; arg replaces each %1. The leaf below carries the same key as its data, which is
    // how the tip finds the name and the path.
    QString ini = u"[Datenbank]\nVersion=2\nAnzDB=1\n[Datenbank_Alle]\n%1=0\n[%1]\nDB=Urlaub\n"
                  u"Path=/bilder/urlaub\nNoDup=0\nLink=0\n"_s.arg(kSchluessel);
    ini.replace(u"\n"_s, u"\r\n"_s);
    PrivateProfile profil(ordner.write(u"Korvinax.ini"_s, StoredText::encode(ini)));
    ZaehlendeDatenbank datenbank;
    changeServices([&](CoreServices& s) {
        s.document.programProfile = &profil;
        s.document.registryDatabase = &datenbank;
    });

    baum->InsertPath(u"Reisen/Urlaub"_s, kSchluessel, 0);
    QTreeWidgetItem* blatt = finde(*baum, u"Reisen/Urlaub"_s);
    QTreeWidgetItem* ordnerItem = finde(*baum, u"Reisen"_s);
    const QString text
        = u"Urlaub\r\n/bilder/urlaub\r\nBildanzahl = 42\r\nBilder stehen als Kopie in der Datenbank\r\n"_s;

    // Without an owner's text: the database text, counted once and then from the item's cache.
    EXPECT_EQ(baum->GetInfoTip(blatt), text);
    // The count replaced the -1 in the record. The second tip leaves the list of counted paths at
    // one entry.
    EXPECT_EQ(CNeuTreeCtrl::GetItemDaten(blatt)->nAnzahl, 42);
    EXPECT_EQ(baum->GetInfoTip(blatt), text);
    EXPECT_EQ(datenbank.gezaehlt, QStringList { u"/bilder/urlaub"_s });
    // A number that the database would not return shows that the tip takes the count from the
    // record.
    CNeuTreeCtrl::GetItemDaten(blatt)->nAnzahl = 7;
    EXPECT_TRUE(baum->GetInfoTip(blatt).contains(u"Bildanzahl = 7\r\n"_s));
    EXPECT_EQ(baum->GetInfoTip(ordnerItem), QString());
    EXPECT_EQ(baum->GetInfoTip(nullptr), QString());

    // The owner's text wins; a null text leaves it to the tree.
    baum->SetInfoTipQuelle(
        [&](QTreeWidgetItem* item) { return item == blatt ? u"vom Dialog"_s : QString(); });
    EXPECT_EQ(baum->GetInfoTip(blatt), u"vom Dialog"_s);
    EXPECT_EQ(baum->GetInfoTip(ordnerItem), QString());

    // The wrapper itself: folders and null give nothing; without a cache it counts each time.
    int anzahl = -1;
    EXPECT_EQ(CUtilBaum::GetDatenbankInfo(*baum, blatt, &anzahl), text);
    EXPECT_EQ(anzahl, 42);
    EXPECT_EQ(CUtilBaum::GetDatenbankInfo(*baum, blatt, nullptr), text);
    // Three counts: one for the first tip, one with `anzahl` at -1, which then holds 42, and one
    // without a cache to look into.
    EXPECT_EQ(datenbank.gezaehlt.size(), 3);
    EXPECT_EQ(CUtilBaum::GetDatenbankInfo(*baum, ordnerItem, &anzahl), QString());
    EXPECT_EQ(CUtilBaum::GetDatenbankInfo(*baum, nullptr, &anzahl), QString());

    // A tool-tip event over the leaf shows the owner's text.
    zeigen();
    QHelpEvent hilfe(
        QEvent::ToolTip, mitte(*baum, blatt), baum->viewport()->mapToGlobal(mitte(*baum, blatt)));
    QApplication::sendEvent(baum->viewport(), &hilfe);
    EXPECT_EQ(QToolTip::text(), u"vom Dialog"_s);
    // The tip is global to the application, so it is hidden before another test can find its text.
    QToolTip::hideText();
}

// --- What the user sees ----------------------------------------------------------------------

TEST_F(BaumTest, Screenshot)
{
    baum->SetCheckBoxes(true);
    // The flags 0 to 7 bring up the eight leaf pictures 2 to 9 in one folder.
    for (quint32 art = 0; art < 8; ++art)
        baum->InsertPath(u"Schlüsselwörter/Art %1"_s.arg(art), {}, art);
    baum->InsertPath(u"Reisen/Urlaub 2026/Strand"_s, {}, 0);
    baum->InsertPath(u"Reisen/Berge"_s, {}, 1);
    // 0x4000 gives the folder and its leaves the other set of pictures. The folder is selected
    // below, so its selected picture 11 is in the screenshot as well.
    baum->InsertPath(u"Datenbanken/Archiv"_s, {}, 0x4000);
    baum->InsertPath(u"Datenbanken/Familie"_s, {}, 0x4000);
    baum->InsertPath(u"Ohne Ordner"_s, {}, 2);
    baum->SortRecursive(baum->RootItem());
    zeigen(520);
    // Only Reisen and its branch are ticked, so ticked and clear boxes appear side by side.
    baum->SetCheckRecursive(finde(*baum, u"Reisen"_s), true, 0);
    baum->setCurrentItem(finde(*baum, u"Datenbanken"_s));
    EXPECT_TRUE(SaveScreenshot(*baum, u"baum"_s));
}

} // namespace
