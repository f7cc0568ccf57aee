/*
 * Checks that string IDs load their German texts, that format fills a text's placeholders in
 * argument order, and that an ID without an entry gives an empty string.
 */
#include "resources/StringTable.h"
#include "resources/StringIds.h"
#include "shell/ShellIds.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTable, LoadsAndFormatsMessages)
{
    EXPECT_EQ(StringTable::load(Res::IDS_PROGRAMMNAME), QStringLiteral("Korvinax"));
    EXPECT_EQ(StringTable::format(Res::IDS_DATEI_FEHLT, { QStringLiteral("/a/Korvinax.info") }),
        QStringLiteral("Die Datei: \"/a/Korvinax.info\" ist nicht vorhanden."));
    EXPECT_EQ(StringTable::format(262, { 3, 10 }), QStringLiteral("3 von 10"));
    EXPECT_TRUE(StringTable::load(0).isEmpty());
    // contains tells a missing ID from an empty text.
    EXPECT_FALSE(StringTable::contains(0));
    EXPECT_TRUE(StringTable::load(999999).isEmpty());
}

} // namespace
