// The property list filled from a picture's items, sorted by its columns and refilled, on a
// real list widget; the screenshot shows what the detail window's list looks like.

#include "imaging/PropertyListe.h"

#include "core/image/BildDaten1.h"
#include "platform/exif/PropertyItems.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtCore/QItemSelectionModel>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtTest/QAbstractItemModelTester>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the property list on a real CNeuListCtrl: what a fill shows in the five columns, how two
// rows compare, and what a refill does to the selection. Small builders make items from raw bytes
// as picture metadata holds them, and spalte() reads a column back as text. Each row carries the
// address of its PROPERTY_EINTRAG as item data, and the comparison receives two such addresses as
// plain numbers, together with a sort parameter that packs column and direction.
PropertyItem ascii(quint32 id, const QByteArray& text)
{
    // The closing zero counts towards the length, so "Canon EOS 5D" with its 12 characters shows
    // as 13 bytes.
    return PropertyItem { id, PropertyItem::TypeAscii, text + '\0' };
}

PropertyItem rational(quint32 id, quint32 numerator, quint32 denominator)
{
    PropertyItem item { id, PropertyItem::TypeRational, QByteArray(8, '\0') };
    // Numerator first, then denominator, each as 32 bits in little-endian order whatever the
    // machine's own byte order.
    qToLittleEndian(numerator, item.value.data());
    qToLittleEndian(denominator, item.value.data() + 4);
    return item;
}

PropertyItem oneByte(quint32 id, char value)
{
    return PropertyItem { id, PropertyItem::TypeByte, QByteArray(1, value) };
}

// A camera's items: lengths 8, 13, 1, 6 and 4 bytes.
const PropertyItemList kKamera {
    rational(33437, 56, 10),
    ascii(272, "Canon EOS 5D"),
    oneByte(0x9c9b, 'x'),
    ascii(315, "Anna"),
    PropertyItem { 36864, PropertyItem::TypeUndefined, "0230" },
};

QStringList spalte(const CNeuListCtrl& list, int column)
{
    // Reads the rows in their present order, so after SortItems() the result shows the sorting.
    QStringList texte;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texte.append(list.GetItemText(row, column));
    return texte;
}

// A list that checks its model on every change.
struct Liste
{
    // In Fatal mode the first broken model rule ends the whole test program instead of failing one
    // expectation.
    Liste()
        : tester(list.model(), QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
    }
    // The body runs before the members are destroyed, so list and tester are both still alive
    // while the rows are cleared.
    ~Liste() { PropertyListe::ClearPropertyList(list); }
    // Declared before the tester, so the model exists when the tester is built and outlives it on
    // the way out.
    CNeuListCtrl list;
    QAbstractItemModelTester tester;
};

} // namespace

TEST(PropertyListe, FillsOneRowPerItem)
{
    Liste l;
    PropertyListe::FillPropertyList(l.list, &kKamera);
    ASSERT_EQ(l.list.GetColumnCount(), 5);
    QStringList titel;
    for (int c = 0; c < 5; ++c)
        titel.append(l.list.model()->headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(titel, (QStringList { u"Beschreibung"_s, u"ID"_s, u"Type"_s, u"Länge"_s, u"Wert"_s }));
    // A tag without a label leaves this cell empty. The name column falls back to the hexadecimal
    // ID where there is no name either, as for 0x9c9b.
    EXPECT_EQ(
        spalte(l.list, 0), (QStringList { u"Blende"_s, u"Modell"_s, QString(), u"Künstler"_s, QString() }));
    EXPECT_EQ(spalte(l.list, 1),
        (QStringList { u"ExifFNumber"_s, u"EquipModel"_s, u"0x9c9b"_s, u"Artist"_s, u"ExifVer"_s }));
    EXPECT_EQ(spalte(l.list, 2),
        (QStringList { u"Rational"_s, u"ASCII"_s, u"Byte"_s, u"ASCII"_s, u"Undefined"_s }));
    // A length of 1 takes the singular "Byte". "Anna" counts 5: four letters and the closing zero.
    EXPECT_EQ(spalte(l.list, 3),
        (QStringList { u"8 Bytes"_s, u"13 Bytes"_s, u"1 Byte"_s, u"5 Bytes"_s, u"4 Bytes"_s }));
    // The f-number 56/10 is shown as the ratio "1 : 5.6", a single byte as hexadecimal value and
    // character, and text without its closing zero.
    EXPECT_EQ(spalte(l.list, 4),
        (QStringList { u"1 : 5.6"_s, u"Canon EOS 5D"_s, u"0x78   \"x\""_s, u"Anna"_s, u"0230"_s }));
    // Row 3 is "Anna". Its entry keeps tag and length as numbers beside the shown texts, so the
    // length column can be sorted by value.
    const auto* eintrag = reinterpret_cast<const PROPERTY_EINTRAG*>(l.list.GetItemData(3));
    ASSERT_NE(eintrag, nullptr);
    EXPECT_EQ(eintrag->tag, 315u);
    EXPECT_EQ(eintrag->laenge, 5);

    l.list.resize(640, 200);
    l.list.show();
    EXPECT_TRUE(SaveScreenshot(l.list, u"property_liste"_s));

    // Without items the list empties and keeps its columns; a picture without metadata gives
    // the five columns and no row.
    PropertyListe::FillPropertyList(l.list, nullptr);
    EXPECT_EQ(l.list.GetItemCount(), 0);
    EXPECT_EQ(l.list.GetColumnCount(), 5);

    TempTree tree;
    QImage bild(20, 20, QImage::Format_RGB32);
    bild.fill(Qt::white);
    const QString ohne = tree.path() + u"/ohne.jpg"_s;
    ASSERT_TRUE(bild.save(ohne, "JPEG"));
    CNeuListCtrl neu;
    const PropertyItemList keine = PropertyItems::read(ohne);
    // Here the pointer is valid and the list behind it is empty, the other way to end up without
    // rows.
    PropertyListe::FillPropertyList(neu, &keine);
    EXPECT_EQ(neu.GetColumnCount(), 5);
    EXPECT_EQ(neu.GetItemCount(), 0);
}

TEST(PropertyListe, ComparesByColumnAndDirection)
{
    PROPERTY_EINTRAG kurz { u"Blende"_s, u"ExifFNumber"_s, u"Rational"_s, 8, u"1 : 5.6"_s, 33437 };
    PROPERTY_EINTRAG lang { u"Modell"_s, u"EquipModel"_s, u"ASCII"_s, 13, u"Canon"_s, 272 };
    PROPERTY_EINTRAG ohneLabel { QString(), u"0x9c9b"_s, u"Byte"_s, 1, u"Ä"_s, 0x9c9b };
    // Passes the entries the way the list stores item data. They are locals of this test and stay
    // alive until the loop is done.
    const auto p = [](const PROPERTY_EINTRAG& e) { return reinterpret_cast<quintptr>(&e); };
    struct Fall
    {
        const PROPERTY_EINTRAG* a;
        const PROPERTY_EINTRAG* b;
        int spalte;
        int faktor;
        // Text columns give -1, 0 or 1, but the length column gives the difference times the
        // factor: (8 - 13) × 1 = -5, and 5 with factor -1. Columns that do not exist give 0.
        int erwartet;
    };
    const Fall faelle[] = {
        { &kurz, &lang, PropertyListe::SPALTE_LABEL, 1, -1 },
        { &kurz, &lang, PropertyListe::SPALTE_LABEL, -1, 1 },
        { &ohneLabel, &kurz, PropertyListe::SPALTE_LABEL, 1, -1 },
        { &kurz, &lang, PropertyListe::SPALTE_NAME, 1, 1 }, // "ExifFNumber" after "EquipModel"
        { &ohneLabel, &lang, PropertyListe::SPALTE_NAME, 1, -1 }, // digits before letters
        { &kurz, &lang, PropertyListe::SPALTE_TYP, 1, 1 }, // upper-case "ASCII" before "Rational"
        { &kurz, &lang, PropertyListe::SPALTE_LAENGE, 1, -5 },
        { &kurz, &lang, PropertyListe::SPALTE_LAENGE, -1, 5 },
        { &lang, &ohneLabel, PropertyListe::SPALTE_LAENGE, 1, 12 },
        { &kurz, &lang, PropertyListe::SPALTE_WERT, 1, -1 }, // "1" before "C"
        { &ohneLabel, &lang, PropertyListe::SPALTE_WERT, 1, 1 }, // "Ä" after ASCII letters
        { &kurz, &kurz, PropertyListe::SPALTE_WERT, -1, 0 },
        { &kurz, &lang, 5, 1, 0 },
        { &kurz, &lang, 0xFFFF, -1, 0 },
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(PropertyListe::ComparePropertyRows(
                      p(*fall.a), p(*fall.b), PropertyListe::SortParameter(fall.spalte, fall.faktor)),
            fall.erwartet)
            << fall.a->name.toStdString() << " " << fall.spalte << " " << fall.faktor;
    // The column sits in the low 16 bits and the factor in the 16 above. -1 becomes 0xFFFF there
    // and must not spread into the upper half of a 64-bit value.
    EXPECT_EQ(PropertyListe::SortParameter(3, -1), quintptr(0xFFFF0003u));
    EXPECT_EQ(PropertyListe::SortParameter(4, 1), quintptr(0x00010004u));
}

// The length column with factor -1 puts the longest values first; sorting and refilling keep
// the selected tag selected.
TEST(PropertyListe, SortsAndKeepsTheSelectedTagOnRefill)
{
    Liste l;
    PropertyListe::FillPropertyList(l.list, &kKamera);
    l.list.SortItems(
        &PropertyListe::ComparePropertyRows, PropertyListe::SortParameter(PropertyListe::SPALTE_LAENGE, -1));
    EXPECT_EQ(spalte(l.list, 3),
        (QStringList { u"13 Bytes"_s, u"8 Bytes"_s, u"5 Bytes"_s, u"4 Bytes"_s, u"1 Byte"_s }));
    l.list.SortItems(
        &PropertyListe::ComparePropertyRows, PropertyListe::SortParameter(PropertyListe::SPALTE_NAME, 1));
    EXPECT_EQ(spalte(l.list, 1),
        (QStringList { u"0x9c9b"_s, u"Artist"_s, u"EquipModel"_s, u"ExifFNumber"_s, u"ExifVer"_s }));

    l.list.selectRow(1); // Artist
    // Tag 315 was selected in row 1 and comes first in the new items, so a selection kept by row
    // number would end up on the wrong tag.
    const PropertyItemList andere { ascii(315, "Bert"), rational(33437, 8, 1), ascii(272, "Nikon") };
    PropertyListe::FillPropertyList(l.list, &andere);
    const QModelIndexList gewaehlt = l.list.selectionModel()->selectedRows();
    ASSERT_EQ(gewaehlt.size(), 1);
    EXPECT_EQ(gewaehlt[0].row(), 0);
    EXPECT_EQ(l.list.GetItemText(0, 4), u"Bert"_s);

    // A tag the new picture lacks selects nothing.
    l.list.selectRow(1); // ExifFNumber
    // The selected tag 33437 has no row any more, and the selection must not pass to the row that
    // is left.
    const PropertyItemList ohneBlende { ascii(315, "Cleo") };
    PropertyListe::FillPropertyList(l.list, &ohneBlende);
    EXPECT_TRUE(l.list.selectionModel()->selectedRows().isEmpty());
}
