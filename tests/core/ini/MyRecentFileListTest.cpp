/*
 * Checks a list of recently used database keys with a fixed number of slots, where an empty string
 * marks an unused slot. CreateFromSettings loads it from a PrivateProfile, Add changes it in
 * memory, and the file changes when WriteList is called. BuildMenu turns the slots into menu
 * entries and also removes keys whose name can't be found, so calling it alters the list.
 */
#include "core/ini/MyRecentFileList.h"

#include "platform/ini/PrivateProfile.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

namespace {

// Copies the empty slots too, so comparisons also cover where the gaps are.
QStringList entries(const CMyRecentFileList& list)
{
    QStringList out;
    for (int i = 0; i < list.GetSize(); ++i)
        out.append(list[i]);
    return out;
}

CMyRecentFileList listOf(const QStringList& keys, int size)
{
    CMyRecentFileList list(0, QStringLiteral("MRU"), QStringLiteral("File%d"), size, 30);
    // Add puts its key on top, so the keys go in backwards to end up in the order given: for DB_1,
    // DB_2 it adds DB_2 first.
    for (auto it = keys.crbegin(); it != keys.crend(); ++it)
        list.Add(*it);
    return list;
}

TEST(MyRecentFileList, AddPutsTheKeyOnTop)
{
    // Both lists show all four slots. In the first case "db_3" matches DB_3, takes the top in its
    // new spelling, and DB_1 and DB_2 move down one slot each.
    struct
    {
        const char* name;
        QStringList before;
        QString added;
        QStringList after;
    } cases[] = {
        { "knownKeyInOtherCaseMovesUp", { "DB_1", "DB_2", "DB_3", "" }, "db_3",
            { "db_3", "DB_1", "DB_2", "" } },
        { "newKeyOnFullListDropsOldest", { "DB_1", "DB_2", "DB_3", "DB_4" }, "DB_9",
            { "DB_9", "DB_1", "DB_2", "DB_3" } },
        { "lastEntryAddedAgainStaysOnce", { "DB_1", "DB_2", "DB_3", "DB_4" }, "DB_4",
            { "DB_4", "DB_1", "DB_2", "DB_3" } },
        { "topKeyStays", { "DB_1", "DB_2", "", "" }, "DB_1", { "DB_1", "DB_2", "", "" } },
        { "emptyKeyIgnored", { "DB_1", "", "", "" }, "", { "DB_1", "", "", "" } },
        { "pathsAreNotTouched", { "", "", "", "" }, "D:\\Fotos\\..\\X", { "D:\\Fotos\\..\\X", "", "", "" } },
    };
    for (const auto& c : cases) {
        QStringList filled;
        for (const QString& k : c.before)
            if (!k.isEmpty())
                filled.append(k);
        CMyRecentFileList list = listOf(filled, 4);
        // Checks the starting state first, so that a fault in the setup isn't mistaken for one in
        // the Add under test.
        ASSERT_EQ(entries(list), c.before) << c.name;
        list.Add(c.added);
        EXPECT_EQ(entries(list), c.after) << c.name;
    }
}

TEST(MyRecentFileList, ReadsAndWritesTheMruSection)
{
    TempTree tree;
    const QString path = tree.write(QStringLiteral("Korvinax.ini"),
        "[Allgemein]\r\nMaxAnzMRU=3\r\n[MRU]\r\nFile1=DB_7\r\nFile3=DB_2\r\nFile4=DB_9\r\n"
        "[Danach]\r\nx=1\r\n");
    PrivateProfile ini(path);
    std::unique_ptr<CMyRecentFileList> list = CMyRecentFileList::CreateFromSettings(ini);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetStartIndex(), 0);
    EXPECT_EQ(list->GetMaxDisplayLength(), 30);
    // Slot 0 comes from File1. The missing File2 leaves a gap instead of moving DB_2 up, and File4
    // lies beyond the three slots that MaxAnzMRU allows.
    EXPECT_EQ(entries(*list), (QStringList { "DB_7", "", "DB_2" }));

    // The new key pushes everything down one slot, so DB_2 falls off the end although the middle
    // slot was empty.
    list->Add(QStringLiteral("DB_5"));
    ASSERT_TRUE(list->WriteList(ini));
    // The oldest entry dropped out; the section is written anew, empty entries left out.
    EXPECT_EQ(TempTree::read(path),
        QByteArray("[Allgemein]\r\nMaxAnzMRU=3\r\n[Danach]\r\nx=1\r\n"
                   "[MRU]\r\nFile1=DB_5\r\nFile2=DB_7\r\n"));

    // A read-only INI keeps its list.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    const QByteArray before = TempTree::read(path);
    list->Add(QStringLiteral("DB_1"));
    // The bytes are compared as well because saving replaces the whole section: a save that
    // removed it and then failed would lose the list.
    EXPECT_FALSE(list->WriteList(ini));
    EXPECT_EQ(TempTree::read(path), before);
}

TEST(MyRecentFileList, SizeComesFromTheSettings)
{
    TempTree tree;
    PrivateProfile none(tree.file(QStringLiteral("fehlt.ini")));
    std::unique_ptr<CMyRecentFileList> standard = CMyRecentFileList::CreateFromSettings(none);
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->GetSize(), 4);

    PrivateProfile off(tree.write(QStringLiteral("aus.ini"), "[Allgemein]\r\nMaxAnzMRU=0\r\n"));
    // A size of 0 gives a null pointer, so callers must test the result before using it.
    EXPECT_FALSE(CMyRecentFileList::CreateFromSettings(off));

    // More entries than the menu has command numbers for are not kept.
    PrivateProfile huge(tree.write(QStringLiteral("viel.ini"), "[Allgemein]\r\nMaxAnzMRU=500\r\n"));
    EXPECT_EQ(CMyRecentFileList::CreateFromSettings(huge)->GetSize(), CMyRecentFileList::MaxSize);
}

TEST(MyRecentFileList, MenuNumbersWrapAndUnknownDatabasesVanish)
{
    QStringList keys;
    for (int i = 1; i <= 10; ++i)
        keys.append(QStringLiteral("DB_%1").arg(i));
    CMyRecentFileList list = listOf(keys, 10);
    // Stands in for the lookup of a database name; nullopt marks a key without a database. mid(3)
    // drops "DB_", so DB_10 becomes "Name 10".
    auto name = [](const QString& key) -> std::optional<QString> {
        if (key == QLatin1String("DB_3") || key == QLatin1String("DB_8"))
            return std::nullopt; // unregistered meanwhile
        return QStringLiteral("Name ") + key.mid(3);
    };

    const QList<CMyRecentFileList::MenuEntry> menu = list.BuildMenu(name);
    QStringList texts;
    for (const auto& e : menu)
        texts.append(e.text);
    // The digits come from the slots before removal, so 3 and 8 are skipped. The tenth entry gets
    // "&0", which keeps the shortcut to one digit.
    EXPECT_EQ(texts,
        (QStringList { "&1 Name 1", "&2 Name 2", "&4 Name 4", "&5 Name 5", "&6 Name 6", "&7 Name 7",
            "&9 Name 9", "&0 Name 10" }));
    // The command counts places in the shortened list: DB_10 moved from place 9 to place 7 once
    // two keys were gone.
    EXPECT_EQ(menu.last().command, 7);
    EXPECT_EQ(entries(list),
        (QStringList { "DB_1", "DB_2", "DB_4", "DB_5", "DB_6", "DB_7", "DB_9", "DB_10", "", "" }));

    // Shown again, the numbers follow the shortened list.
    EXPECT_EQ(list.BuildMenu(name).at(2).text, QStringLiteral("&3 Name 4"));

    CMyRecentFileList empty(0, QStringLiteral("MRU"), QStringLiteral("File%d"), 4, 30);
    EXPECT_TRUE(empty.BuildMenu(name).isEmpty());
}

} // namespace
