#include "core/util/MyStringArrays.h"

#include <gtest/gtest.h>

namespace {

TEST(MySortArray, SortsAsTheCComparisonsDo)
{
    const QStringList input { "beta", "_unter", "Alpha", QStringLiteral("Äpfel"), "alpha", "Zebra", "a",
        QStringLiteral("€uro"), QStringLiteral("łódź") };
    struct
    {
        int mode;
        QStringList expected;
    } cases[] = {
        // Only A-Z fold, to lower case: "_" (0x5F) comes before the letters, the
        // Windows-1252 bytes of € (0x80) and Ä (0xC4) after them, then what that code
        // page lacks. Equal texts keep their order ("Alpha" before "alpha").
        { 0,
            { "_unter", "a", "Alpha", "alpha", "beta", "Zebra", QStringLiteral("€uro"),
                QStringLiteral("Äpfel"), QStringLiteral("łódź") } },
        // Plain byte order: capitals before "_" before small letters.
        { 1,
            { "Alpha", "Zebra", "_unter", "a", "alpha", "beta", QStringLiteral("€uro"),
                QStringLiteral("Äpfel"), QStringLiteral("łódź") } },
    };
    for (const auto& c : cases) {
        CMySortArray array(input);
        array.Sort(c.mode);
        EXPECT_EQ(QStringList(array), c.expected) << "mode " << c.mode;
    }
}

TEST(MyUniqueStringArray, TakesEachTextOnceInFirstOrder)
{
    CMyUniqueStringArray array;
    EXPECT_TRUE(array.AddUnique(QStringLiteral("abc")));
    EXPECT_TRUE(array.AddUnique(QStringLiteral("ABC"))) << "case matters";
    EXPECT_TRUE(array.AddUnique(QStringLiteral("abc"))) << "a repeat is no error";
    EXPECT_FALSE(array.AddUnique(QString()));
    EXPECT_FALSE(array.AddUnique(QStringLiteral("")));
    EXPECT_TRUE(array.AddUnique(QStringLiteral("x")));
    EXPECT_EQ(array.Items(), (QStringList { "abc", "ABC", "x" }));
    EXPECT_EQ(array.GetSize(), 3);
    EXPECT_TRUE(array.Contains(QStringLiteral("ABC")));

    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_TRUE(array.AddUnique(QStringLiteral("abc")));
    EXPECT_EQ(array.Items(), QStringList { "abc" });
}

} // namespace
