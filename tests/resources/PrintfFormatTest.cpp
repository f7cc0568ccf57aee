/*
 * Checks formatPrintf, which expands a printf-style QString with a list of typed arguments,
 * against exact result strings. One table covers arguments that suit their directives; the second
 * test covers arguments that don't fit, are missing or meet a broken directive, where a plain text
 * result is still required.
 */
#include "resources/PrintfFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintfFormat, DirectivesOfTheStringTable)
{
    // The "%5.1f" row yields "  2.2" because 2.25 is an exact binary tie and rounds to the even
    // digit; in "%05d" the sign counts towards the width, so -42 becomes "-0042".
    struct
    {
        QString format;
        std::initializer_list<FormatArg> args;
        QString expected;
    } cases[] = {
        { QStringLiteral("%d * %d (%d)"), { 640, 480, 3 }, QStringLiteral("640 * 480 (3)") },
        { QStringLiteral("Datei: '%s' fehlt"), { QStringLiteral("ä.jpg") },
            QStringLiteral("Datei: 'ä.jpg' fehlt") },
        { QStringLiteral("%04d/%04d.%s"), { 12, 345, "jpg" }, QStringLiteral("0012/0345.jpg") },
        { QStringLiteral("%I64d"), { -9000000000LL }, QStringLiteral("-9000000000") },
        { QStringLiteral("%u"), { 4000000000U }, QStringLiteral("4000000000") },
        { QStringLiteral("%5.1f|%-4d|%x"), { 2.25, 7, 255 }, QStringLiteral("  2.2|7   |ff") },
        { QStringLiteral("%c%c"), { 65, "bc" }, QStringLiteral("Ab") },
        { QStringLiteral("100%%"), {}, QStringLiteral("100%") },
        { QStringLiteral("%.3s"), { "abcdef" }, QStringLiteral("abc") },
        { QStringLiteral("%+d %05d"), { 5, -42 }, QStringLiteral("+5 -0042") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatPrintf(c.format, c.args), c.expected) << c.format.toStdString();
}

TEST(PrintfFormat, MismatchedOrMissingArgumentsNeverCrash)
{
    // A text where a number is expected, a number where text is expected, too few.
    EXPECT_EQ(formatPrintf(QStringLiteral("%d"), { "12" }), QStringLiteral("12"));
    EXPECT_EQ(formatPrintf(QStringLiteral("%s"), { 7 }), QStringLiteral("7"));
    // Missing arguments act as empty text for %s and as 0 for %d.
    EXPECT_EQ(formatPrintf(QStringLiteral("%s und %d"), {}), QStringLiteral(" und 0"));
    EXPECT_EQ(formatPrintf(QStringLiteral("Rest %"), {}), QStringLiteral("Rest %"));
    EXPECT_EQ(formatPrintf(QStringLiteral("%y"), { 1 }), QStringLiteral("%y"));
}

} // namespace
