/*
 * Exercises a table-style list control through its own row and column calls, its Qt model and
 * simulated mouse presses. Most cases set the columns first, add rows, and compare texts, widths,
 * pictures or alignment with values worked out from the same fonts and margin constant. Callback
 * rows take their text from a provider function that the test installs, and a log of its calls
 * shows when the owner is asked. Other cases cover sorting, a changed font, the report style and a
 * saved picture.
 */
#include "ui/controls/NeuListCtrl.h"

#include "tests/support/Screenshot.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPixmap>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A list that checks its model on every change, as a dialog would use it.
struct Liste
{
    // In Fatal mode a broken model contract ends the whole test program at the faulty change,
    // instead of marking one expectation as failed.
    Liste()
        : tester(liste.model(), QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
    }
    // Must stay declared before the tester: the tester is built from this list's model and has to
    // be destroyed before it.
    CNeuListCtrl liste;
    QAbstractItemModelTester tester;
};

// Expected width of a column for a cell text: the advance in the list's font plus one margin. The
// tests compare for equality, so the control has to measure in the same way.
int TextBreite(const CNeuListCtrl& liste, const QString& text)
{
    return liste.fontMetrics().horizontalAdvance(text) + CNeuListCtrl::kSpaltenRand;
}

int TitelBreite(const CNeuListCtrl& liste, const QString& text)
{
    // The header can have a font of its own, so titles are measured with its metrics and not with
    // those of the list.
    return liste.horizontalHeader()->fontMetrics().horizontalAdvance(text) + CNeuListCtrl::kSpaltenRand;
}

QIcon Symbol(QColor farbe)
{
    QPixmap bild(16, 16);
    bild.fill(farbe);
    return QIcon(bild);
}

// One question of the list to its owner.
struct Frage
{
    int row, column;
    quintptr data;
    // Lets a whole log of questions be compared in one expectation, order included.
    friend bool operator==(const Frage&, const Frage&) = default;
};

} // namespace

TEST(NeuListCtrlTest, ColumnsAreAsWideAsTheirTitles)
{
    Liste l;
    const QStringList titel { u"Beschreibung"_s, u"ID"_s, u"Type"_s, u"Länge"_s, u"Wert"_s };
    // Leaves one row behind, so the count of 0 after SetColumns shows that the row was removed.
    l.liste.AddRow({ u"vorher"_s }, 0); // no columns yet: a row without texts
    l.liste.SetColumns(titel);
    ASSERT_EQ(l.liste.GetColumnCount(), 5);
    EXPECT_EQ(l.liste.GetItemCount(), 0); // the rows go with the columns
    for (int i = 0; i < titel.size(); ++i) {
        EXPECT_EQ(l.liste.model()->headerData(i, Qt::Horizontal).toString(), titel[i]);
        EXPECT_EQ(l.liste.columnWidth(i), TitelBreite(l.liste, titel[i])) << i;
        const auto ausrichtung
            = l.liste.model()->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_TRUE(ausrichtung.testFlag(Qt::AlignLeft));
    }

    // Second round with fewer columns, five down to two: neither the old columns nor the new row
    // may survive, and the width must come from the new title.
    l.liste.AddRow({ u"a"_s, u"b"_s }, 1);
    l.liste.SetColumns({ u"Dateiname"_s, u"Version"_s });
    EXPECT_EQ(l.liste.GetColumnCount(), 2);
    EXPECT_EQ(l.liste.GetItemCount(), 0);
    EXPECT_EQ(l.liste.columnWidth(0), TitelBreite(l.liste, u"Dateiname"_s));
}

TEST(NeuListCtrlTest, RowsWidenNarrowColumnsOnly)
{
    const QString lang = u"C:\\Programme\\Korvinax\\Erweiterungen\\Konverter.dll"_s;
    const struct
    {
        // Each case gets a fresh list, because widths only grow and would carry over. In { 0, -1 }
        // column 0 must fit its text exactly while column 1 keeps its title's width.
        const char* name;
        QStringList texte;
        std::vector<int> breiten; // expected widths of the columns "Datei", "Version"
    } faelle[] = {
        { "shorter texts keep the widths", { u"a"_s, u"1"_s }, { -1, -1 } },
        { "a long first text widens the first column", { lang, u"1"_s }, { 0, -1 } },
        { "a long second text widens the second", { u"a"_s, lang }, { -1, 1 } },
        { "texts beyond the columns are dropped", { u"a"_s, u"1"_s, lang }, { -1, -1 } },
        { "one text for two columns", { lang }, { 0, -1 } },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Liste l;
        l.liste.SetColumns({ u"Datei"_s, u"Version"_s });
        // Read before the row is added, since AddRow may widen the columns.
        const int titel0 = l.liste.columnWidth(0), titel1 = l.liste.columnWidth(1);
        EXPECT_EQ(l.liste.AddRow(fall.texte, 42), 0);
        // -1: the title's width stays; otherwise the width of text i.
        EXPECT_EQ(l.liste.columnWidth(0), fall.breiten[0] < 0 ? titel0 : TextBreite(l.liste, fall.texte[0]));
        EXPECT_EQ(l.liste.columnWidth(1), fall.breiten[1] < 0 ? titel1 : TextBreite(l.liste, fall.texte[1]));
        // With one text for two columns, column 1 has no text of its own and must read as empty.
        for (int spalte = 0; spalte < 2; ++spalte)
            EXPECT_EQ(
                l.liste.GetItemText(0, spalte), spalte < fall.texte.size() ? fall.texte[spalte] : QString());
        // Column 2 does not exist; a third text passed to AddRow must not turn up here.
        EXPECT_EQ(l.liste.GetItemText(0, 2), QString());
        EXPECT_EQ(l.liste.GetItemData(0), 42u);
    }

    // A later, shorter row never narrows a column.
    Liste l;
    l.liste.SetColumns({ u"Datei"_s });
    l.liste.AddRow({ lang }, 0);
    // The short row comes second, so a width taken from the latest row alone would fail the next
    // check.
    l.liste.AddRow({ u"x"_s }, 0);
    EXPECT_EQ(l.liste.columnWidth(0), TextBreite(l.liste, lang));
    EXPECT_EQ(l.liste.GetItemCount(), 2);
}

TEST(NeuListCtrlTest, ImagesOnlyForIndexesFromZero)
{
    Liste l;
    l.liste.SetColumns({ u"Name"_s, u"Wert"_s });
    l.liste.SetImageList({ Symbol(Qt::red), Symbol(Qt::blue) });
    const struct
    {
        // The stored index and the visible picture are separate results: -5 is stored as -1, while
        // 2 is stored unchanged although the two-entry image list has no picture for it.
        int image;
        int gespeichert;
        bool symbol;
    } faelle[] = {
        { -1, -1, false }, { -5, -1, false }, { 0, 0, true }, { 1, 1, true },
        { 2, 2, false }, // not in the image list: nothing shown
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.image);
        // Each pass adds two rows to the same list, so the returned row number is used: the first
        // pass gets rows 0 and 1, the second 2 and 3.
        const int row = l.liste.AddRow({ u"n"_s, u"w"_s }, 0, fall.image);
        EXPECT_EQ(l.liste.GetImage(row), fall.gespeichert);
        const QModelIndex erste = l.liste.model()->index(row, 0);
        EXPECT_EQ(!l.liste.model()->data(erste, Qt::DecorationRole).isNull(), fall.symbol);
        // Only the first column shows the picture.
        EXPECT_TRUE(l.liste.model()->data(l.liste.model()->index(row, 1), Qt::DecorationRole).isNull());
        // Callback rows follow the same rule for the image index as stored rows.
        const int cb = l.liste.AddCallbackItem(0, fall.image);
        EXPECT_EQ(l.liste.GetImage(cb), fall.gespeichert);
    }
}

TEST(NeuListCtrlTest, CallbackRowsAskTheOwnerWhenShown)
{
    Liste l;
    l.liste.SetColumns({ u"Wort"_s, u"Vorkommen"_s, u"Datenbank"_s });
    std::vector<QString> words { u"Baum"_s, u"Haus"_s, u"Zaun"_s };
    std::vector<Frage> fragen;
    // The provider holds words and the log by reference, so a later change to words shows in the
    // next answer. The item data serves as index into words and must stay between 0 and 2.
    l.liste.SetTextProvider([&](int row, int column, quintptr data) {
        fragen.push_back({ row, column, data });
        return QStringLiteral("%1/%2").arg(words[data]).arg(column);
    });
    // The data runs against the row number: row 0 gets 2, row 1 gets 1, row 2 gets 0. A control
    // that passed the row in place of the data would answer "Baum" for row 0, not "Zaun".
    for (quintptr i = 0; i < 3; ++i)
        EXPECT_EQ(l.liste.AddCallbackItem(2 - i), int(i));
    // Drops any questions asked while the rows were added, so that the exact log below starts
    // here.
    fragen.clear();

    // Texts come from the owner each time they are needed, with the row's item data.
    EXPECT_EQ(l.liste.GetItemText(0, 0), u"Zaun/0"_s);
    EXPECT_EQ(l.liste.GetItemText(2, 1), u"Baum/1"_s);
    // The model's display role takes the same way to the owner as GetItemText and adds one
    // question to the log.
    EXPECT_EQ(l.liste.model()->data(l.liste.model()->index(1, 2)).toString(), u"Haus/2"_s);
    EXPECT_EQ(fragen, (std::vector<Frage> { { 0, 0, 2 }, { 2, 1, 0 }, { 1, 2, 1 } }));
    EXPECT_EQ(l.liste.GetItemText(3, 0), QString()); // outside: the owner is not asked
    EXPECT_EQ(l.liste.GetItemText(0, 3), QString());
    EXPECT_EQ(fragen.size(), 3u);

    // The owner changes its records and asks for the rows to be shown again.
    QSignalSpy geaendert(l.liste.model(), &QAbstractItemModel::dataChanged);
    // Row 0 carries the data 2, so this entry is the one it shows.
    words[2] = u"Zweig"_s;
    l.liste.RedrawItems(0, 0);
    ASSERT_EQ(geaendert.count(), 1);
    EXPECT_EQ(geaendert[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(l.liste.GetItemText(0, 0), u"Zweig/0"_s);
    // The range becomes 0 to 2 and is reported with a single signal, which brings the count from 1
    // to 2.
    l.liste.RedrawItems(-3, 99); // clamped to the rows there are
    EXPECT_EQ(geaendert.count(), 2);
    // This range lies wholly behind the last row, 2. It must not be clamped onto that row, so no
    // signal follows.
    l.liste.RedrawItems(5, 9);
    EXPECT_EQ(geaendert.count(), 2);

    // Painting asks too.
    l.liste.resize(400, 200);
    fragen.clear();
    // Renders the widget into a pixmap without showing it, which makes the view fetch the texts of
    // its visible cells.
    l.liste.grab();
    EXPECT_FALSE(fragen.empty());

    // Stored rows never ask; without a provider callback rows are empty.
    l.liste.AddRow({ u"fest"_s }, 0);
    // Cleared again because painting and adding the row may have asked; only the read of the
    // stored row counts here.
    fragen.clear();
    EXPECT_EQ(l.liste.GetItemText(3, 0), u"fest"_s);
    EXPECT_TRUE(fragen.empty());
    l.liste.SetTextProvider({});
    EXPECT_EQ(l.liste.GetItemText(0, 0), QString());
}

TEST(NeuListCtrlTest, DeleteAllRemovesRowsAndColumns)
{
    Liste l;
    l.liste.SetColumns({ u"a"_s, u"b"_s });
    l.liste.AddRow({ u"1"_s, u"2"_s }, 7);
    l.liste.AddCallbackItem(8);
    l.liste.DeleteAll();
    EXPECT_EQ(l.liste.GetItemCount(), 0);
    EXPECT_EQ(l.liste.GetColumnCount(), 0);
    // On the empty list a row number out of range gives the defaults, 0 for the data and -1 for
    // the image.
    EXPECT_EQ(l.liste.GetItemData(0), 0u);
    EXPECT_EQ(l.liste.GetImage(0), -1);
    // Usable again afterwards.
    l.liste.SetColumns({ u"c"_s });
    // Row numbers start at 0 again, so nothing of the two earlier rows is left.
    EXPECT_EQ(l.liste.AddRow({ u"3"_s }, 9), 0);
    EXPECT_EQ(l.liste.GetItemText(0, 0), u"3"_s);
}

TEST(NeuListCtrlTest, NumberColumnsAlignRightUntilTheColumnsAreSetAgain)
{
    Liste l;
    l.liste.SetColumns({ u"Name"_s, u"Größe"_s, u"Anzahl"_s });
    l.liste.AddRow({ u"a"_s, u"2.048"_s, u"12"_s }, 1);
    l.liste.AddCallbackItem(2);
    l.liste.SetColumnRightAligned(1, true);
    l.liste.SetColumnRightAligned(2, true);
    // Takes back the call before it, so column 2 must end up left-aligned like column 0, which was
    // never touched.
    l.liste.SetColumnRightAligned(2, false);
    // The columns end at 2; the number must be ignored without disturbing the others.
    l.liste.SetColumnRightAligned(7, true); // no such column
    // Checks that cell and title agree, then returns the horizontal part alone, because an
    // alignment may also carry a vertical flag that would spoil the comparison with AlignLeft or
    // AlignRight.
    const auto links = [&](int row, int column) {
        const QAbstractItemModel* m = l.liste.model();
        const auto zelle
            = qvariant_cast<Qt::Alignment>(m->data(m->index(row, column), Qt::TextAlignmentRole));
        const auto titel
            = qvariant_cast<Qt::Alignment>(m->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole));
        EXPECT_EQ(zelle, titel) << row << " " << column;
        return zelle & Qt::AlignHorizontal_Mask;
    };
    struct Fall
    {
        int row, column;
        Qt::Alignment erwartet;
    };
    // Row 0 is a stored row and row 1 a callback row; the alignment belongs to the column and must
    // be the same for both.
    const Fall faelle[] = { { 0, 0, Qt::AlignLeft }, { 0, 1, Qt::AlignRight }, { 1, 1, Qt::AlignRight },
        { 0, 2, Qt::AlignLeft }, { 1, 2, Qt::AlignLeft } };
    for (const Fall& f : faelle)
        EXPECT_EQ(links(f.row, f.column), f.erwartet) << f.row << " " << f.column;
    // New columns start left-aligned.
    l.liste.SetColumns({ u"x"_s, u"y"_s });
    l.liste.AddRow({ u"1"_s, u"2"_s }, 3);
    // Column 1 was right-aligned before, so this is the column where a setting left over would
    // show.
    EXPECT_EQ(links(0, 1), Qt::Alignment(Qt::AlignLeft));
}

TEST(NeuListCtrlTest, ReportStyle)
{
    CNeuListCtrl liste;
    // Checked before the call, so that the grid is known to come from SetReportStyle.
    EXPECT_FALSE(liste.showGrid());
    liste.SetReportStyle();
    EXPECT_TRUE(liste.showGrid());
    EXPECT_TRUE(liste.horizontalHeader()->sectionsMovable());
    EXPECT_EQ(liste.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(liste.verticalHeader()->isVisible());
}

TEST(NeuListCtrlTest, MousePressesReachTheOwnerBeforeTheList)
{
    CNeuListCtrl liste;
    liste.SetReportStyle();
    liste.SetColumns({ u"Name"_s, u"Wert"_s });
    for (int i = 0; i < 5; ++i)
        liste.AddRow({ QStringLiteral("Zeile %1").arg(i), u"x"_s }, quintptr(i));
    // Large enough to bring the rows into view; the presses need a point inside the viewport.
    liste.resize(300, 200);
    liste.show();

    const struct
    {
        Qt::MouseButton knopf;
        Qt::KeyboardModifiers tasten;
        int zeile;
    } faelle[] = {
        { Qt::LeftButton, Qt::NoModifier, 2 },
        { Qt::LeftButton, Qt::ControlModifier, 3 },
        { Qt::RightButton, Qt::NoModifier, 1 },
        { Qt::RightButton, Qt::ShiftModifier, 4 },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.zeile);
        // Without this, a row selected by an earlier press could blur what the owner sees at the
        // moment of the signal.
        liste.clearSelection();
        // In viewport coordinates, the same system in which the press is sent and the signal's
        // point is expected.
        const QPoint punkt = liste.visualRect(liste.model()->index(fall.zeile, 1)).center();
        struct Gehoert
        {
            Qt::MouseButton knopf;
            Qt::KeyboardModifiers tasten;
            QPoint punkt;
            int zeile; // the row under the point, as the owner finds it
            bool schonAusgewaehlt;
        };
        std::vector<Gehoert> gehoert;
        // Builds a slot for one button. The button is captured by value because the parameter is
        // gone once this function returns; the log and the case are captured by reference and
        // outlive the connections.
        auto hoeren = [&](Qt::MouseButton knopf) {
            return [&, knopf](Qt::KeyboardModifiers tasten, const QPoint& p) {
                gehoert.push_back({ knopf, tasten, p, liste.indexAt(p).row(),
                    liste.selectionModel()->isRowSelected(fall.zeile, QModelIndex()) });
            };
        };
        const auto links = QObject::connect(&liste, &CNeuListCtrl::LButtonDown, hoeren(Qt::LeftButton));
        const auto rechts = QObject::connect(&liste, &CNeuListCtrl::RButtonDown, hoeren(Qt::RightButton));
        QTest::mousePress(liste.viewport(), fall.knopf, fall.tasten, punkt);
        // The slots refer to variables of this pass, so they are cut off before the pass ends.
        QObject::disconnect(links);
        QObject::disconnect(rechts);
        // Ends the press, so that the next case starts with no button held down.
        QTest::mouseRelease(liste.viewport(), fall.knopf, fall.tasten, punkt);

        // Both signals are connected, so exactly one entry also shows that the other button's
        // signal stayed silent.
        ASSERT_EQ(gehoert.size(), 1u);
        EXPECT_EQ(gehoert[0].knopf, fall.knopf);
        EXPECT_EQ(gehoert[0].tasten, fall.tasten);
        EXPECT_EQ(gehoert[0].punkt, punkt);
        EXPECT_EQ(gehoert[0].zeile, fall.zeile);
        EXPECT_FALSE(gehoert[0].schonAusgewaehlt); // the owner heard first
        if (fall.knopf == Qt::LeftButton) { // then the list's own handling selects the row
            EXPECT_TRUE(liste.selectionModel()->isRowSelected(fall.zeile, QModelIndex()));
        }
    }

    // A middle press goes to the list alone.
    QSignalSpy links(&liste, &CNeuListCtrl::LButtonDown), rechts(&liste, &CNeuListCtrl::RButtonDown);
    QTest::mouseClick(liste.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(links.count() + rechts.count(), 0);
}

TEST(NeuListCtrlTest, ScreenshotOfAReportList)
{
    CNeuListCtrl liste;
    liste.SetReportStyle();
    liste.SetImageList({ Symbol(QColor(40, 120, 200)) });
    liste.SetColumns({ u"Beschreibung"_s, u"ID"_s, u"Type"_s, u"Länge"_s, u"Wert"_s });
    liste.AddRow({ u"Kamerahersteller"_s, u"0x010F"_s, u"ASCII"_s, u"6 Bytes"_s, u"Canon"_s }, 1, 0);
    liste.AddRow(
        { u"Aufnahmedatum"_s, u"0x9003"_s, u"ASCII"_s, u"20 Bytes"_s, u"2019:07:14 16:02:11"_s }, 2, 0);
    liste.AddRow({ u"Belichtungszeit"_s, u"0x829A"_s, u"RATIONAL"_s, u"8 Bytes"_s, u"1/250"_s }, 3);
    // Answers for the callback row alone; the three rows above it keep their stored texts.
    liste.SetTextProvider([](int, int column, quintptr) { return column == 0 ? u"Zusatz"_s : u"–"_s; });
    liste.AddCallbackItem(4);
    liste.resize(520, 140);
    liste.show();
    // Every column shows its stored texts whole, pictures and the item's margins included.
    for (int spalte = 0; spalte < liste.GetColumnCount(); ++spalte) {
        // Stops before row 3, the callback row, whose texts are not stored in the list.
        for (int zeile = 0; zeile < 3; ++zeile) {
            SCOPED_TRACE(testing::Message() << zeile << "," << spalte);
            EXPECT_GE(liste.columnWidth(spalte), TextBreite(liste, liste.GetItemText(zeile, spalte)));
            // The size hint includes the picture, so in column 0 of the first two rows it asks for
            // more than the text alone.
            EXPECT_GE(liste.columnWidth(spalte),
                liste.sizeHintForIndex(liste.model()->index(zeile, spalte)).width());
        }
    }
    EXPECT_TRUE(SaveScreenshot(liste, u"NeuListCtrl_Bericht"_s));
}

namespace {

// Orders even item data by value and puts all odd ones after them as equals; a parameter
// other than 0 turns the direction round.
int VergleicheZahlen(quintptr a, quintptr b, quintptr parameter)
{
    // Turning the sign leaves 0 as it is, so equal items stay equal in both directions.
    const int faktor = parameter ? -1 : 1;
    // Odd data all become 1000, so even data must stay below that. For 4 and 9 the comparison is 4
    // against 1000 and gives -1; for 9 and 7 it is 1000 against 1000 and gives 0.
    const quintptr x = a % 2 ? quintptr(1000) : a;
    const quintptr y = b % 2 ? quintptr(1000) : b;
    // Compares instead of subtracting, because a difference of unsigned values would wrap round
    // when x is smaller.
    return faktor * (x < y ? -1 : x > y ? 1 : 0);
}

// Reads the item data from top to bottom, which shows the row order after a sort.
QList<quintptr> Daten(const CNeuListCtrl& liste)
{
    QList<quintptr> daten;
    for (int row = 0; row < liste.GetItemCount(); ++row)
        daten.append(liste.GetItemData(row));
    return daten;
}

} // namespace

// Sorting moves whole rows (texts, data, picture), keeps equal rows in their order, and the
// selection and the current row go with their rows.
TEST(NeuListCtrlTest, SortItemsMovesRowsWithTheirSelection)
{
    Liste l;
    l.liste.SetColumns({ u"A"_s, u"B"_s });
    // Text, data and picture all derive from one number, so a row torn apart by sorting is
    // noticed: 4 goes with "b4" and picture 4 % 3 = 1.
    for (quintptr daten : { 4, 9, 2, 7, 6, 5 })
        l.liste.AddRow({ QString::number(daten), u"b%1"_s.arg(daten) }, daten, int(daten % 3));
    l.liste.selectRow(2); // data 2
    // Column 1 is chosen so that the check after sorting covers the column of the current cell as
    // well as its row.
    l.liste.setCurrentIndex(l.liste.model()->index(2, 1));

    l.liste.SortItems(&VergleicheZahlen, 0);
    // 2, 4 and 6 come in order, then 9, 7 and 5 as they were added, because they compare as equal.
    EXPECT_EQ(Daten(l.liste), (QList<quintptr> { 2, 4, 6, 9, 7, 5 }));
    EXPECT_EQ(l.liste.GetItemText(1, 1), u"b4"_s);
    EXPECT_EQ(l.liste.GetImage(1), 1);
    EXPECT_EQ(l.liste.selectionModel()->selectedRows(), QModelIndexList { l.liste.model()->index(0, 0) });
    EXPECT_EQ(l.liste.currentIndex(), l.liste.model()->index(0, 1));

    l.liste.SortItems(&VergleicheZahlen, 1);
    // This is not the former order read backwards: 9, 7, 5 keep their sequence and only the even
    // numbers turn round.
    EXPECT_EQ(Daten(l.liste), (QList<quintptr> { 9, 7, 5, 6, 4, 2 }));
    EXPECT_EQ(l.liste.selectionModel()->selectedRows(), QModelIndexList { l.liste.model()->index(5, 0) });
    // Without a comparison function the order must stay as it is.
    l.liste.SortItems(nullptr, 0);
    EXPECT_EQ(Daten(l.liste), (QList<quintptr> { 9, 7, 5, 6, 4, 2 }));

    l.liste.DeleteAllItems();
    EXPECT_EQ(l.liste.GetItemCount(), 0);
    // Unlike DeleteAll, this call keeps the columns.
    EXPECT_EQ(l.liste.GetColumnCount(), 2);
    l.liste.SortItems(&VergleicheZahlen, 0);
    EXPECT_EQ(l.liste.GetItemCount(), 0);
}

// The list measures a text once while its font stays; a new font measures anew.
TEST(NeuListCtrlTest, ColumnsFollowANewFont)
{
    Liste l;
    const QString text = u"Bilddatum (Digitalisierungsdatum)"_s;
    l.liste.SetColumns({ u"A"_s });
    l.liste.AddRow({ text }, 1);
    EXPECT_EQ(l.liste.columnWidth(0), TextBreite(l.liste, text));

    QFont gross = l.liste.font();
    gross.setPointSize(gross.pointSize() * 3);
    l.liste.setFont(gross);
    // Setting the columns again starts from the title's width, so the width checked below is
    // measured with the new font.
    l.liste.SetColumns({ u"A"_s });
    l.liste.AddRow({ text }, 2);
    EXPECT_EQ(l.liste.columnWidth(0), TextBreite(l.liste, text));
    // The font is three times as large; asking for more than twice the default width leaves room
    // for rounding and still rules out a width measured with the old font.
    EXPECT_GT(l.liste.columnWidth(0), 2 * QFontMetrics(QFont()).horizontalAdvance(text));
}
