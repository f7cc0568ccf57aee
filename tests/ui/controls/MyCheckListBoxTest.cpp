#include "ui/controls/MyCheckListBox.h"

#include "resources/StringTable.h"
#include "tests/support/Screenshot.h"

#include <QtTest/QAbstractItemModelTester>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Three fields as the print pages list them; 9505 is a label with a trailing ":".
const CHECKLIST_EINTRAG kTabelle[] = { { 1, 9503, 0 }, { 2, 9504, 7 }, { 4, 9505, 0 } };

std::vector<quintptr> Flags(const CMyCheckListBox& liste)
{
    std::vector<quintptr> flags;
    for (int i = 0; i < liste.count(); ++i)
        flags.push_back(liste.GetItemData(i));
    return flags;
}

QStringList Texte(const CMyCheckListBox& liste)
{
    QStringList texte;
    for (int i = 0; i < liste.count(); ++i)
        texte << liste.item(i)->text();
    return texte;
}

std::vector<bool> Haken(const CMyCheckListBox& liste)
{
    std::vector<bool> haken;
    for (int i = 0; i < liste.count(); ++i)
        haken.push_back(liste.GetCheck(i));
    return haken;
}

// A list of entries "a", "b", ... with item data 10, 11, ...; entry i checked when i is odd.
void Fuellen(CMyCheckListBox& liste, int anzahl)
{
    liste.clear();
    for (int i = 0; i < anzahl; ++i)
        liste.AddItem(QString(QChar(u'a' + i)), i % 2 == 1, quintptr(10 + i));
}

QString Folge(const CMyCheckListBox& liste)
{
    return Texte(liste).join(QString());
}

} // namespace

TEST(MyCheckListBoxTest, FillFromTableFollowsTheStoredOrder)
{
    const struct
    {
        QString order;
        std::vector<quintptr> flags;
    } faelle[] = {
        { u"4,1"_s, { 4, 1, 2 } }, { u"1,2,4"_s, { 1, 2, 4 } }, { u"2,4,1"_s, { 2, 4, 1 } },
        { u"4,2,1"_s, { 4, 2, 1 } }, { u"2"_s, { 2, 1, 4 } }, { QString(), { 1, 2, 4 } },
        { u" 4 , 2 "_s, { 4, 2, 1 } }, // blanks around the numbers
        { u"1,2,4,8,16"_s, { 1, 2, 4 } }, // more numbers than entries
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.order.toStdString());
        CMyCheckListBox liste;
        liste.FillFromTable(kTabelle, 3, 0, fall.order);
        EXPECT_EQ(Flags(liste), fall.flags);
        EXPECT_EQ(liste.GetCurSel(), 0);
    }
}

// Order texts come from the INI: hand edits, older versions with other fields, cut files.
// Whatever they hold, each row of the table shows exactly once.
TEST(MyCheckListBoxTest, DamagedOrderTextsStillListEveryRowOnce)
{
    const struct
    {
        QString order;
        std::vector<quintptr> flags;
    } faelle[] = {
        { u"9,4,1"_s, { 4, 1, 2 } }, // a number without entry takes no place
        { u"4,9,1"_s, { 4, 1, 2 } }, { u"512,2"_s, { 2, 1, 4 } },
        { u"4,4,1"_s, { 4, 1, 2 } }, // a repeated number moves nothing again
        { u"4,1,2,4,1,2"_s, { 4, 1, 2 } }, { u"1,4,1"_s, { 1, 4, 2 } },
        { u"abc,2"_s, { 2, 1, 4 } }, // garbage
        { u"x;4|1"_s, { 1, 2, 4 } }, { u"4x,1"_s, { 4, 1, 2 } }, // the leading number of a field counts
        { u",,,"_s, { 1, 2, 4 } }, // empty fields
        { u","_s, { 1, 2, 4 } }, { u"-1,4"_s, { 4, 1, 2 } }, // negative numbers name nothing
        { u"-4,2"_s, { 2, 1, 4 } }, { u"-0,2"_s, { 2, 1, 4 } },
        { u"99999999999999999999,2"_s, { 2, 1, 4 } }, // huge numbers name nothing
        { u"4294967297,2"_s, { 2, 1, 4 } }, // would be 1 cut to 32 bits
        { u"4294967300,1"_s, { 1, 2, 4 } }, // would be 4 cut to 32 bits
        { u"0,4"_s, { 4, 1, 2 } }, { u"+4,+2"_s, { 4, 2, 1 } },
        { u"\u0664,1"_s, { 1, 2, 4 } }, // an Arabic-Indic four is no decimal digit here
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.order.toStdString());
        CMyCheckListBox liste;
        liste.FillFromTable(kTabelle, 3, 0, fall.order);
        ASSERT_EQ(liste.count(), 3);
        std::vector<quintptr> sortiert = Flags(liste);
        std::sort(sortiert.begin(), sortiert.end());
        EXPECT_EQ(sortiert, (std::vector<quintptr> { 1, 2, 4 }));
        EXPECT_EQ(Flags(liste), fall.flags);
        EXPECT_EQ(liste.GetCurSel(), 0);
    }
}

TEST(MyCheckListBoxTest, FillFromTableTextsChecksAndData)
{
    const QString t1 = StringTable::load(9503), t2 = StringTable::load(9504), t3 = StringTable::load(9505);
    ASSERT_TRUE(t3.endsWith(u':'));
    const struct
    {
        quint32 mask;
        std::vector<bool> haken; // in the order 4, 1, 2
    } faelle[] = {
        { 0, { false, false, false } },
        { 5, { true, true, false } },
        { 2, { false, false, true } },
        { 3, { false, true, true } },
        { 8, { false, false, false } }, // no row's bit
        { 0xFFFFFFFFu, { true, true, true } },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.mask);
        CMyCheckListBox liste;
        liste.FillFromTable(kTabelle, 3, fall.mask, u"4,1"_s);
        EXPECT_EQ(Texte(liste), (QStringList { t3.chopped(1), t1, t2 })); // trailing ":" removed
        EXPECT_EQ(Haken(liste), fall.haken);
        QString text;
        bool checked = false;
        quintptr data = 0;
        ASSERT_TRUE(liste.GetItem(2, text, &checked, &data));
        EXPECT_EQ(text, t2);
        EXPECT_EQ(checked, (fall.mask & 2) != 0);
        EXPECT_EQ(data, 2u);
    }
}

TEST(MyCheckListBoxTest, FillFromTableEdges)
{
    CMyCheckListBox liste;
    Fuellen(liste, 4);
    liste.SetCurSel(3);

    // A refill replaces what was there.
    liste.FillFromTable(kTabelle, 2, 0, u"2"_s);
    EXPECT_EQ(Flags(liste), (std::vector<quintptr> { 2, 1 }));
    EXPECT_EQ(liste.GetCurSel(), 0);

    // No rows: an empty list without selection.
    liste.FillFromTable(kTabelle, 0, 0, u"1,2"_s);
    EXPECT_EQ(liste.count(), 0);
    EXPECT_EQ(liste.GetCurSel(), -1);
    liste.FillFromTable(nullptr, 3, 0, u"1"_s);
    EXPECT_EQ(liste.count(), 0);
    liste.FillFromTable(kTabelle, -2, 0, QString());
    EXPECT_EQ(liste.count(), 0);

    // A row of flag 0 is found by "0" only, never by a field without a number.
    const CHECKLIST_EINTRAG mitNull[] = { { 0, 9503, 0 }, { 8, 9504, 0 } };
    liste.FillFromTable(mitNull, 2, 0, u"x,8"_s);
    EXPECT_EQ(Flags(liste), (std::vector<quintptr> { 8, 0 }));
    liste.FillFromTable(mitNull, 2, 0, u"8,0"_s);
    EXPECT_EQ(Flags(liste), (std::vector<quintptr> { 8, 0 }));

    // Two rows with one flag: each mention places the next of them.
    const CHECKLIST_EINTRAG doppelt[] = { { 4, 9503, 0 }, { 1, 9504, 0 }, { 4, 9505, 0 } };
    liste.FillFromTable(doppelt, 3, 0, u"4,4"_s);
    EXPECT_EQ(Texte(liste),
        (QStringList {
            StringTable::load(9503), StringTable::load(9505).chopped(1), StringTable::load(9504) }));
    liste.FillFromTable(doppelt, 3, 0, u"1,4"_s);
    EXPECT_EQ(Texte(liste),
        (QStringList {
            StringTable::load(9504), StringTable::load(9503), StringTable::load(9505).chopped(1) }));

    // A string number the table lacks gives an empty entry, still listed.
    const CHECKLIST_EINTRAG fehlt[] = { { 1, 1, 0 }, { 2, 9503, 0 } };
    liste.FillFromTable(fehlt, 2, 1, QString());
    EXPECT_EQ(Texte(liste), (QStringList { QString(), StringTable::load(9503) }));
    EXPECT_TRUE(liste.GetCheck(0));
}

TEST(MyCheckListBoxTest, MoveUpAndDownKeepCheckDataAndSelection)
{
    enum Richtung { Auf, Ab };
    const struct
    {
        Richtung richtung;
        int auswahl; // -1: none
        int ergebnis;
        QString folge;
        int auswahlDanach;
    } faelle[] = {
        { Auf, -1, -1, u"abcd"_s, -1 },
        { Auf, 0, 0, u"abcd"_s, 0 }, // the first entry stays
        { Auf, 1, 0, u"bacd"_s, 0 },
        { Auf, 3, 2, u"abdc"_s, 2 },
        { Ab, -1, -1, u"abcd"_s, -1 },
        { Ab, 3, 3, u"abcd"_s, 3 }, // the last entry stays
        { Ab, 0, 1, u"bacd"_s, 1 },
        { Ab, 2, 3, u"abdc"_s, 3 },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message() << (fall.richtung == Auf ? "up " : "down ") << fall.auswahl);
        CMyCheckListBox liste;
        Fuellen(liste, 4);
        liste.SetCurSel(fall.auswahl);
        ASSERT_EQ(liste.GetCurSel(), fall.auswahl);
        EXPECT_EQ(fall.richtung == Auf ? liste.MoveUp() : liste.MoveDown(), fall.ergebnis);
        EXPECT_EQ(Folge(liste), fall.folge);
        EXPECT_EQ(liste.GetCurSel(), fall.auswahlDanach);
        // Every entry keeps its check mark and item data wherever it went.
        for (int i = 0; i < liste.count(); ++i) {
            const int herkunft = liste.item(i)->text()[0].unicode() - u'a';
            EXPECT_EQ(liste.GetItemData(i), quintptr(10 + herkunft));
            EXPECT_EQ(liste.GetCheck(i), herkunft % 2 == 1);
        }
    }
}

TEST(MyCheckListBoxTest, MoveItemCountsTheTargetBeforeTheMove)
{
    const struct
    {
        int von, nach;
        int ergebnis;
        QString folge;
    } faelle[] = {
        { 0, 2, 1, u"bacd"_s }, // inserted before "c", then the old place goes
        { 0, 4, 3, u"bcda"_s }, // the end
        { 3, 0, 0, u"dabc"_s },
        { 2, 1, 1, u"acbd"_s },
        { 1, 1, -1, u"abcd"_s }, // equal indexes do nothing
        { 1, 2, 1, u"abcd"_s }, // before its own successor: back where it was
        { -1, 0, -1, u"abcd"_s },
        { 4, 0, -1, u"abcd"_s },
        { 0, 5, -1, u"abcd"_s },
        { 0, -1, -1, u"abcd"_s },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.von << " -> " << fall.nach);
        CMyCheckListBox liste;
        Fuellen(liste, 4);
        EXPECT_EQ(liste.MoveItem(fall.von, fall.nach), fall.ergebnis);
        EXPECT_EQ(Folge(liste), fall.folge);
        for (int i = 0; i < liste.count(); ++i) {
            const int herkunft = liste.item(i)->text()[0].unicode() - u'a';
            EXPECT_EQ(liste.GetItemData(i), quintptr(10 + herkunft));
            EXPECT_EQ(liste.GetCheck(i), herkunft % 2 == 1);
        }
    }
}

TEST(MyCheckListBoxTest, ItemAccessAndTheModel)
{
    CMyCheckListBox liste;
    QAbstractItemModelTester tester(liste.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(liste.AddItem(u"eins"_s, true, 1), 0);
    EXPECT_EQ(liste.AddItem(u"zwei"_s, false, quintptr(0xFFFFFFFFu)), 1);
    QString text = u"unverändert"_s;
    bool checked = true;
    quintptr data = 99;
    EXPECT_FALSE(liste.GetItem(2, text, &checked, &data));
    EXPECT_FALSE(liste.GetItem(-1, text, &checked, &data));
    EXPECT_EQ(text, u"unverändert"_s);
    EXPECT_TRUE(checked);
    EXPECT_EQ(data, 99u);
    ASSERT_TRUE(liste.GetItem(1, text, nullptr, nullptr));
    EXPECT_EQ(text, u"zwei"_s);
    ASSERT_TRUE(liste.GetItem(1, text, &checked, &data));
    EXPECT_FALSE(checked);
    EXPECT_EQ(data, quintptr(0xFFFFFFFFu));

    liste.SetCheck(1, true);
    liste.SetCheck(0, false);
    liste.SetCheck(5, true); // outside: nothing
    EXPECT_EQ(Haken(liste), (std::vector<bool> { false, true }));
    // The user checks with the check box: the entry must let him.
    EXPECT_TRUE(liste.item(0)->flags().testFlag(Qt::ItemIsUserCheckable));

    liste.SetCurSel(1);
    EXPECT_EQ(liste.MoveUp(), 0);
    liste.SetCurSel(7);
    EXPECT_EQ(liste.GetCurSel(), -1);
}
