/*
 * Pins down how the CUtil helpers read numbers, fields and dates from text, write them back, and
 * decide whether a date or a picture passes a filter. Most tests walk a table of inputs and
 * expected results and name the failing row through a trace or message. Expected dates are held as
 * plain calendar fields, turned into COleDateTime by at() and compared field by field by
 * expectMoment(). Where a helper reports through an output argument, the test fills that argument
 * beforehand with a recognisable value, so that "set", "cleared" and "left alone" can be told
 * apart.
 */
#include "core/Util.h"
#include "core/record/Bild.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Calendar fields as a plain aggregate, so that the tables can write dates as bare lists. The
// initialisers are positional, so the member order must stay year to second. Rows that expect no
// date write {}, which gives zeros that are not compared.
struct Moment
{
    int year, month, day, hour, minute, second;
};

// Hands the fields on unchecked; callers pass real calendar days.
COleDateTime at(const Moment& m)
{
    return COleDateTime(m.year, m.month, m.day, m.hour, m.minute, m.second);
}

// Compares fields, not the stored number, so a failure names the part that differs. The function
// must return void because ASSERT_TRUE leaves it with a plain return.
void expectMoment(const COleDateTime& date, const Moment& m)
{
    // A failure here ends only this helper: the calling loop goes on with its next row, and the
    // field comparisons are skipped for a date that holds none.
    ASSERT_TRUE(date.isValid());
    EXPECT_EQ(date.GetYear(), m.year);
    EXPECT_EQ(date.GetMonth(), m.month);
    EXPECT_EQ(date.GetDay(), m.day);
    EXPECT_EQ(date.GetHour(), m.hour);
    EXPECT_EQ(date.GetMinute(), m.minute);
    EXPECT_EQ(date.GetSecond(), m.second);
}

// A value no parser in these tests produces, to see whether a call left its output alone.
const Moment kSentinel { 1999, 12, 31, 23, 59, 58 };

// Picture records cannot be copied; tests make them in place with their pixel size.
struct SizedBild : CBild
{
    // Sets the dimensions alone; no picture file is loaded. That is enough for the filters on
    // pixel count and shape.
    SizedBild(int width, int height) { SetBildSize(width, height); }
};

} // namespace

// Leading white space, then at most one sign, then digits up to the first other character: "-7x"
// gives -7, "- 5" and "--5" give 0 because no digit follows the sign directly. Values beyond the
// int range stop at its ends, so 2147483648 gives 2147483647.
TEST(UtilDatumAtoI, ReadsLikeTheCLibrary)
{
    const struct
    {
        const char16_t* text;
        int expected;
    } cases[] = {
        { u"", 0 }, { u"abc", 0 }, { u"42", 42 }, { u"  \t\n42", 42 }, { u"+5", 5 }, { u"-7x", -7 },
        { u"12.03", 12 }, { u"- 5", 0 }, { u"--5", 0 }, { u"007", 7 }, { u"2147483647", INT_MAX },
        { u"2147483648", INT_MAX }, { u"99999999999999999999999", INT_MAX }, { u"-2147483648", INT_MIN },
        { u"-99999999999", INT_MIN },
        { u"\u0664\u0662", 0 }, // Arabic-Indic digits are no decimal digits for atoi
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(CUtil::AtoI(QStringView(c.text)), c.expected);
    }
}

// Each limit is tested exactly and beyond. The minimum needs its own row because its magnitude,
// 9223372036854775808, is one more than the largest positive qint64, so digits gathered as a
// positive number would overflow there.
TEST(UtilDatumAtoI, SixtyFourBitsClampWithoutOverflow)
{
    EXPECT_EQ(CUtil::AtoI64(u"4294967295"), Q_INT64_C(4294967295));
    EXPECT_EQ(CUtil::AtoI64(u"9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(CUtil::AtoI64(u"9223372036854775808"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(CUtil::AtoI64(u"-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(CUtil::AtoI64(u"-99999999999999999999999999"), std::numeric_limits<qint64>::min());
}

// Fields count from 1, and an n below 1 is taken as 1. The return value says whether the field
// exists, which is the only way to tell an empty field from a missing one: "a|b|" has two
// separators and so three fields, the third empty (true), the fourth missing (false). An empty
// text still has one empty field.
TEST(UtilDatumGetToken, FieldsAndMissingFields)
{
    const struct
    {
        const char16_t* text;
        int n;
        char16_t sep;
        bool found;
        const char16_t* field;
    } cases[] = {
        { u"a|b|", 1, u'|', true, u"a" },
        { u"a|b|", 2, u'|', true, u"b" },
        { u"a|b|", 3, u'|', true, u"" }, // a trailing separator opens an empty last field
        { u"a|b|", 4, u'|', false, u"" },
        { u"a|b|", 0, u'|', true, u"a" },
        { u"a|b|", -5, u'|', true, u"a" },
        { u"a|b|", INT_MAX, u'|', false, u"" },
        { u"abc", 1, u'|', true, u"abc" },
        { u"abc", 2, u'|', false, u"" },
        { u"", 1, u'|', true, u"" },
        { u"", 2, u'|', false, u"" },
        { u"||", 2, u'|', true, u"" },
        { u"|x", 1, u'|', true, u"" },
        { u"Arial,12,0,700", 4, u',', true, u"700" },
        { u"Arial|12", 2, u',', false, u"" },
        { u"line 1\nline 2", 2, u'\n', true, u"line 2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + " n=" + std::to_string(c.n));
        // Starts out filled, so the rows with a missing field also prove that the call clears its
        // output.
        QString out = QStringLiteral("left over");
        EXPECT_EQ(CUtil::GetToken(out, QString::fromUtf16(c.text), c.n, QChar(c.sep)), c.found);
        EXPECT_EQ(out, QString::fromUtf16(c.field));
    }
}

// The result is a zero-based index, or -1 for no match or an empty list.
TEST(UtilDatumFindStringNoCase, FirstMatchIgnoringCase)
{
    const QStringList list { u"Alpha"_s, u"beta"_s, u"BETA"_s, u"äpfel"_s, u"straße"_s };
    // Entries 1 and 2 both match; the lower index must win.
    EXPECT_EQ(CUtil::FindStringNoCase(u"Beta"_s, list), 1);
    EXPECT_EQ(CUtil::FindStringNoCase(u"ALPHA"_s, list), 0);
    EXPECT_EQ(CUtil::FindStringNoCase(u"ÄPFEL"_s, list), 3);
    EXPECT_EQ(CUtil::FindStringNoCase(u"STRASSE"_s, list), -1); // folding keeps the length
    EXPECT_EQ(CUtil::FindStringNoCase(u"STRAẞE"_s, list), 4);
    EXPECT_EQ(CUtil::FindStringNoCase(u"gamma"_s, list), -1);
    // The whole entry has to match, a beginning is not enough.
    EXPECT_EQ(CUtil::FindStringNoCase(u"Alph"_s, list), -1);
    EXPECT_EQ(CUtil::FindStringNoCase(u"a"_s, {}), -1);
}

// Groups are counted from the right: 1234567 becomes 1.234.567, while 999 gets no dot. The last
// row is the largest quint32, which a signed int could not hold.
TEST(UtilDatumFormatNumber, DotsBetweenGroupsOfThree)
{
    const struct
    {
        quint32 number;
        const char* text;
    } cases[] = {
        { 0, "0" },
        { 7, "7" },
        { 999, "999" },
        { 1000, "1.000" },
        { 12345, "12.345" },
        { 999999, "999.999" },
        { 1234567, "1.234.567" },
        { 4294967295u, "4.294.967.295" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUtil::FormatNumber(c.number), QLatin1String(c.text)) << c.number;
}

// Values outside the int range, infinity included, end at INT_MAX or INT_MIN, and NaN gives 0.
// This has to be settled before any cast, as converting such a double to int is undefined in C++.
TEST(UtilDatumRound, HalvesAwayFromZero)
{
    const struct
    {
        double value;
        int expected;
    } cases[] = {
        { 0.0, 0 },
        { 2.5, 3 },
        { -2.5, -3 },
        { 0.5, 1 },
        { -0.5, -1 },
        { 1.4999, 1 },
        { -1.4999, -1 },
        { 1.5001, 2 },
        { 0.49999999999999994, 0 }, // adding 0.5 first would give 1
        { 1e12, INT_MAX },
        { -1e12, INT_MIN },
        { std::numeric_limits<double>::infinity(), INT_MAX },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUtil::Round(c.value), c.expected) << c.value;
}

// Day, month and year are taken from fixed places (0, 3 and 6), so the text must be exactly ten
// characters long. Any other length leaves the date untouched; ten characters that name no day
// make it invalid.
TEST(UtilDatumParseDatum, TenCharacterDayTexts)
{
    // Invalid and Unchanged both return false; a caller can tell them apart only by looking at the
    // date afterwards.
    enum Outcome { Valid, Invalid, Unchanged };
    const struct
    {
        const char* text;
        Outcome outcome;
        Moment moment;
    } cases[] = {
        { "05.03.2004", Valid, { 2004, 3, 5, 0, 0, 0 } },
        { "29.02.2004", Valid, { 2004, 2, 29, 0, 0, 0 } },
        { "31.12.9999", Valid, { 9999, 12, 31, 0, 0, 0 } },
        { "01.01.0100", Valid, { 100, 1, 1, 0, 0, 0 } },
        { "05-03/2004", Valid, { 2004, 3, 5, 0, 0, 0 } }, // the characters between are not read
        { " 5. 3.2004", Valid, { 2004, 3, 5, 0, 0, 0 } },
        { "29.02.2003", Invalid, {} },
        { "31.02.2004", Invalid, {} },
        { "05.13.2004", Invalid, {} },
        { "00.03.2004", Invalid, {} },
        { "05.03.0004", Invalid, {} }, // no two-digit-year rule here
        { "ab.cd.efgh", Invalid, {} },
        { "", Unchanged, {} },
        { "5.3.2004", Unchanged, {} },
        { "05.03.04", Unchanged, {} },
        { "05.03.2004 ", Unchanged, {} },
        { "05.03.2004 14:30", Unchanged, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A valid date to begin with, so that an invalid status afterwards must come from the call
        // and an unchanged one is recognised by its fields.
        COleDateTime date = at(kSentinel);
        const bool ok = CUtil::ParseDatum(QString::fromLatin1(c.text), date);
        EXPECT_EQ(ok, c.outcome == Valid);
        if (c.outcome == Valid)
            expectMoment(date, c.moment);
        else if (c.outcome == Invalid)
            EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
        else
            expectMoment(date, kSentinel);
    }
}

// Day and month are required, year and time optional. Years 0 to 30 become 2000 to 2030, 31 to 99
// become 1931 to 1999, and from 100 on they stand as typed; a missing year reads as 0 and so gives
// 2000. Texts over 19 characters, the length of "05.03.2004 14:30:07", are refused. Unlike
// ParseDatum, a refusal here sets the date invalid whatever the length.
TEST(UtilDatumParseDateTime, TypedTexts)
{
    const struct
    {
        const char* text;
        bool ok;
        Moment moment;
    } cases[] = {
        { "5.3.04", true, { 2004, 3, 5, 0, 0, 0 } },
        { "5.3.30", true, { 2030, 3, 5, 0, 0, 0 } },
        { "5.3.31", true, { 1931, 3, 5, 0, 0, 0 } },
        { "5.3.99", true, { 1999, 3, 5, 0, 0, 0 } },
        { "5.3.00", true, { 2000, 3, 5, 0, 0, 0 } },
        { "5.3", true, { 2000, 3, 5, 0, 0, 0 } },
        { "5.3.", true, { 2000, 3, 5, 0, 0, 0 } },
        { "5.3.100", true, { 100, 3, 5, 0, 0, 0 } },
        { "05.03.2004", true, { 2004, 3, 5, 0, 0, 0 } },
        { "5.3.2004 14", true, { 2004, 3, 5, 14, 0, 0 } },
        { "5.3.2004 14:30", true, { 2004, 3, 5, 14, 30, 0 } },
        { "5.3.2004 14:30:07", true, { 2004, 3, 5, 14, 30, 7 } },
        { "05.03.2004 14:30:07", true, { 2004, 3, 5, 14, 30, 7 } }, // 19 characters
        { "5.3 14:30", true, { 2000, 3, 5, 0, 0, 0 } }, // no second dot: the time is not read
        { "5.3.04 7:5:3", true, { 2004, 3, 5, 7, 5, 3 } },
        { "5. 3.2004 14:30", true, { 2004, 3, 5, 14, 30, 0 } }, // the time blank comes after the year
        { "29.2.2004", true, { 2004, 2, 29, 0, 0, 0 } },
        { "05.03.2004  14:30:07", false, {} }, // 20 characters
        { "5.3.2004 14:30:07 plus more", false, {} },
        { "5032004", false, {} },
        { "heute", false, {} },
        { "31.2.2004", false, {} },
        { "29.2.2003", false, {} },
        { "5.13.2004", false, {} },
        { "0.3.2004", false, {} },
        { "5.3.2004 24:00", false, {} },
        { "5.3.2004 14:60", false, {} },
        { "5.3.2004 14:30:60", false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        COleDateTime date = at(kSentinel);
        EXPECT_EQ(CUtil::ParseDateTime(QString::fromLatin1(c.text), date), c.ok);
        if (c.ok)
            expectMoment(date, c.moment);
        else
            EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
    }
}

// No text is a successful answer, "no date", and differs from the invalid status that unreadable
// text leaves. A null QString and an empty one count alike.
TEST(UtilDatumParseDateTime, EmptyTextIsTheNullDate)
{
    COleDateTime date = at(kSentinel);
    EXPECT_TRUE(CUtil::ParseDateTime(QString(), date));
    EXPECT_EQ(date.GetStatus(), COleDateTime::null);
    // Put back to a valid date, otherwise the null left by the first call would satisfy the second
    // check.
    date = at(kSentinel);
    EXPECT_TRUE(CUtil::ParseDateTime(u""_s, date));
    EXPECT_EQ(date.GetStatus(), COleDateTime::null);
}

// The time is dropped when it is midnight or not asked for, and the seconds when they are zero.
// Seconds alone bring back the full form: 00:00:07 is written out, 00:01:00 becomes "00:01". Years
// are padded to four digits, as in "01.01.0100".
TEST(UtilDatumFormatDateTime, ChoosesTheShortestFormat)
{
    const struct
    {
        Moment moment;
        bool withTime;
        const char* text;
    } cases[] = {
        { { 2004, 3, 5, 0, 0, 0 }, false, "05.03.2004" },
        { { 2004, 3, 5, 0, 0, 0 }, true, "05.03.2004" },
        { { 2004, 3, 5, 0, 0, 7 }, true, "05.03.2004 00:00:07" },
        { { 2004, 3, 5, 0, 0, 7 }, false, "05.03.2004" },
        { { 2004, 3, 5, 0, 1, 0 }, true, "05.03.2004 00:01" },
        { { 2004, 3, 5, 14, 0, 0 }, true, "05.03.2004 14:00" },
        { { 2004, 3, 5, 14, 30, 0 }, true, "05.03.2004 14:30" },
        { { 2004, 3, 5, 14, 30, 7 }, true, "05.03.2004 14:30:07" },
        { { 2004, 3, 5, 23, 59, 59 }, false, "05.03.2004" },
        { { 100, 1, 1, 0, 0, 0 }, false, "01.01.0100" },
        { { 1899, 12, 29, 6, 0, 0 }, true, "29.12.1899 06:00" },
        { { 9999, 12, 31, 23, 59, 59 }, true, "31.12.9999 23:59:59" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUtil::FormatDateTime(at(c.moment), c.withTime), QLatin1String(c.text)) << c.text;

    // Only the status is changed after a good date was set, so the empty text must follow from the
    // status and not from the stored value.
    COleDateTime invalid = at(kSentinel);
    invalid.SetStatus(COleDateTime::invalid);
    for (bool withTime : { false, true }) {
        EXPECT_TRUE(CUtil::FormatDateTime(COleDateTime::Null(), withTime).isEmpty());
        EXPECT_TRUE(CUtil::FormatDateTime(invalid, withTime).isEmpty());
    }
}

// Works because the longest output has 19 characters, just what ParseDateTime still accepts, and
// because years are written in full: 1931 and 0100 do not fall under the two-digit rule.
TEST(UtilDatumFormatDateTime, ParseDateTimeReadsItsOutputBack)
{
    const Moment moments[] = {
        { 2004, 3, 5, 0, 0, 0 },
        { 2004, 3, 5, 14, 30, 0 },
        { 2004, 3, 5, 0, 0, 7 },
        { 1931, 1, 1, 23, 59, 59 },
        { 100, 2, 28, 12, 0, 0 },
    };
    for (const Moment& m : moments) {
        const QString text = CUtil::FormatDateTime(at(m), true);
        SCOPED_TRACE(text.toStdString());
        COleDateTime back;
        // Stops the whole test, since it stands in the test body: without a parsed date the
        // comparison below would say nothing.
        ASSERT_TRUE(CUtil::ParseDateTime(text, back));
        EXPECT_EQ(back, at(m));
    }
}

// A missing time reads as midnight and text after the seconds is ignored. Years below 100,
// impossible days and hours out of range are refused as a whole: with hour 25 the good date part
// is not used either. A refusal leaves the caller's date as it was.
TEST(UtilDatumParseExifDate, SetsOnlyPlausibleDates)
{
    const struct
    {
        const char* text;
        bool set;
        Moment moment;
    } cases[] = {
        { "2004:03:05 14:30:07", true, { 2004, 3, 5, 14, 30, 7 } },
        { "2004:03:05 14:30:07 trailing text", true, { 2004, 3, 5, 14, 30, 7 } },
        { "2004-03-05T14:30:07", true, { 2004, 3, 5, 14, 30, 7 } }, // read by position only
        { "2004:03:05", true, { 2004, 3, 5, 0, 0, 0 } },
        { "0100:01:01 00:00:00", true, { 100, 1, 1, 0, 0, 0 } },
        { "0000:00:00 00:00:00", false, {} },
        { "0000:03:05 14:30:07", false, {} },
        { "0099:03:05 14:30:07", false, {} },
        { "2004:13:05 14:30:07", false, {} },
        { "2004:00:05 14:30:07", false, {} },
        { "2004:03:00 14:30:07", false, {} },
        { "2004:03:32 14:30:07", false, {} },
        { "2004:02:30 12:00:00", false, {} }, // plausible fields, impossible day
        { "2004:03:05 25:00:00", false, {} },
        { "    :  :     :  :  ", false, {} }, // the EXIF form of an unknown date
        { "2004", false, {} },
        { "", false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        COleDateTime date = at(kSentinel);
        EXPECT_EQ(CUtil::ParseExifDate(QString::fromLatin1(c.text), date), c.set);
        expectMoment(date, c.set ? c.moment : kSentinel);

        // Second run from a null date: a refused text must leave it null, so a caller can start
        // with null and test for it afterwards.
        COleDateTime none = COleDateTime::Null();
        CUtil::ParseExifDate(QString::fromLatin1(c.text), none);
        EXPECT_EQ(none.isNull(), !c.set);
    }
}

TEST(UtilDatumRange, DayAndDateTimeBounds)
{
    const COleDateTime afternoon = at({ 2004, 3, 5, 14, 0, 0 });
    const COleDateTime midnight = at({ 2004, 3, 5, 0, 0, 0 });
    const struct
    {
        const char* from;
        const char* to;
        bool dayAfternoon;
        bool dateTimeAfternoon;
        bool dateTimeMidnight;
    } cases[] = {
        { "", "", true, true, true },
        { "05.03.2004", "05.03.2004", true, false,
            true }, // the to-day: only its midnight counts for date-time
        { "", "05.03.2004", true, false, true },
        { "05.03.2004", "", true, true, true },
        { "01.01.2004", "31.12.2004", true, true, true },
        { "06.03.2004", "", false, false, false },
        { "", "04.03.2004", false, false, false },
        { "", "06.03.2004", true, true, true },
        { "31.02.2004", "", true, true, true }, // a bound that names no day is open
        { "", "31.02.2004", true, true, true },
        { "6.3.2004", "4.3.2004", true, true, true }, // not ten characters: open
        { "", "05.03.2004 ", true, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " .. " + c.to);
        const QString from = QString::fromLatin1(c.from);
        const QString to = QString::fromLatin1(c.to);
        EXPECT_EQ(CUtil::IsDateInRange(from, to, afternoon), c.dayAfternoon);
        // Shares the afternoon's column, because the day check must not depend on the time.
        EXPECT_EQ(CUtil::IsDateInRange(from, to, midnight), c.dayAfternoon);
        EXPECT_EQ(CUtil::IsDateTimeInRange(from, to, afternoon), c.dateTimeAfternoon);
        EXPECT_EQ(CUtil::IsDateTimeInRange(from, to, midnight), c.dateTimeMidnight);
    }
}

// A null date is not left out of a filter; it is compared as 30.12.1899 00:00, day zero of the OLE
// count. A lower bound of 01.01.1900 therefore excludes it, while an open lower bound lets it in.
TEST(UtilDatumRange, NullDateCountsAsTheFirstOleDay)
{
    const COleDateTime none = COleDateTime::Null();
    EXPECT_FALSE(CUtil::IsDateInRange(u"01.01.1900"_s, QString(), none));
    EXPECT_TRUE(CUtil::IsDateInRange(QString(), u"01.01.1900"_s, none));
    EXPECT_TRUE(CUtil::IsDateInRange(u"30.12.1899"_s, u"30.12.1899"_s, none));
    EXPECT_FALSE(CUtil::IsDateInRange(QString(), u"29.12.1899"_s, none));
    EXPECT_FALSE(CUtil::IsDateTimeInRange(u"01.01.1900"_s, QString(), none));
    EXPECT_TRUE(CUtil::IsDateTimeInRange(u"30.12.1899"_s, u"30.12.1899"_s, none));
}

TEST(UtilDatumRange, DatesBefore1899CompareByCalendar)
{
    // The OLE encoding of these days runs backwards in its integer part; the time of day must not
    // push a date across the day bounds.
    const COleDateTime morning = at({ 1899, 12, 29, 6, 0, 0 });
    // 29.12.1899 06:00 is stored as -1.25, numerically below -1.0, the midnight of the same day. A
    // comparison of the raw numbers would put it before its own day and fail here.
    EXPECT_TRUE(CUtil::IsDateInRange(u"29.12.1899"_s, u"29.12.1899"_s, morning));
    EXPECT_FALSE(CUtil::IsDateInRange(u"30.12.1899"_s, QString(), morning));
    EXPECT_TRUE(CUtil::IsDateTimeInRange(u"29.12.1899"_s, u"30.12.1899"_s, morning));
    // The opposite trap: -1.25 is below the bound's -1.0, yet 06:00 comes after that midnight and
    // must be outside.
    EXPECT_FALSE(CUtil::IsDateTimeInRange(QString(), u"29.12.1899"_s, morning));
}

// The bounds are inclusive texts, read as numbers, and an empty one does not limit. Text without
// digits reads as 0, which is harmless as a minimum but as a maximum shuts out a picture with any
// pixels. Swapped bounds are not put in order, so 20000000 to 1000 fits nothing. The flag reports
// that a bound was given, whatever the result.
TEST(UtilDatumPixelCount, BoundsAndFlag)
{
    const SizedBild photo(4000, 3000); // 12.000.000 pixels
    const struct
    {
        const char* minimum;
        const char* maximum;
        bool inRange;
        bool flag;
    } cases[] = {
        { "", "", true, false },
        { "12000000", "", true, true },
        { "12000001", "", false, true },
        { "", "12000000", true, true },
        { "", "11999999", false, true },
        { "1000", "20000000", true, true },
        { "20000000", "1000", false, true },
        { "abc", "", true, true }, // reads as 0
        { "", "abc", false, true },
        { " 12000000 Pixel", "", true, true },
        { "-5", "", true, true },
    };
    for (const auto& c : cases) {
        // The flag is set both ways: whatever it held before (a caller's earlier filter)
        // never shows through.
        for (const bool before : { false, true }) {
            SCOPED_TRACE(
                std::string(c.minimum) + " .. " + c.maximum + (before ? ", flag raised before" : ""));
            bool flag = before;
            EXPECT_EQ(CUtil::IsPixelCountInRange(
                          QString::fromLatin1(c.minimum), QString::fromLatin1(c.maximum), photo, &flag),
                c.inRange);
            EXPECT_EQ(flag, c.flag);
        }
        // The flag argument may be left out; the result must stay the same.
        EXPECT_EQ(
            CUtil::IsPixelCountInRange(QString::fromLatin1(c.minimum), QString::fromLatin1(c.maximum), photo),
            c.inRange);
    }

    bool keep = true; // a raised flag is lowered again when no bound is given
    EXPECT_TRUE(CUtil::IsPixelCountInRange(QString(), QString(), photo, &keep));
    EXPECT_FALSE(keep);
}

// The count exceeds INT_MAX. Kept in a signed 32-bit int it would wrap to -131071, pass the
// maximum of 2147483647 and miss the minimum of 2147483648, the reverse of what is expected here.
TEST(UtilDatumPixelCount, LargestPictureNeedsSixtyFourBits)
{
    const SizedBild huge(65535, 65535); // 4.294.836.225 pixels
    // Makes sure the record holds both sides unshortened, since the bounds below are worked out
    // from exactly this size.
    ASSERT_EQ(huge.GetBildSize(), QSize(65535, 65535));
    EXPECT_TRUE(CUtil::IsPixelCountInRange(u"4294836225"_s, u"4294836225"_s, huge));
    EXPECT_FALSE(CUtil::IsPixelCountInRange(QString(), u"4294836224"_s, huge));
    EXPECT_FALSE(CUtil::IsPixelCountInRange(QString(), u"2147483647"_s, huge));
    EXPECT_TRUE(CUtil::IsPixelCountInRange(u"2147483648"_s, QString(), huge));
    EXPECT_FALSE(CUtil::IsPixelCountInRange(u"4294836226"_s, QString(), huge));
}

// Each flag admits one shape and several add up; with none set, nothing passes, so "no selection"
// does not mean "all shapes".
TEST(UtilDatumOrientation, SelectedShapes)
{
    const SizedBild landscape(400, 300);
    const SizedBild portrait(300, 400);
    const SizedBild square(300, 300);
    const SizedBild empty(0, 0);
    const struct
    {
        // The first three columns are the selection passed in, the next three the answers expected
        // for a picture of each shape.
        bool landscape, portrait, square;
        bool forLandscape, forPortrait, forSquare;
    } cases[] = {
        { false, false, false, false, false, false },
        { true, false, false, true, false, false },
        { false, true, false, false, true, false },
        { false, false, true, false, false, true },
        { true, true, false, true, true, false },
        { true, false, true, true, false, true },
        { false, true, true, false, true, true },
        { true, true, true, true, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.landscape << c.portrait << c.square);
        EXPECT_EQ(CUtil::IsOrientation(c.landscape, c.portrait, c.square, landscape), c.forLandscape);
        EXPECT_EQ(CUtil::IsOrientation(c.landscape, c.portrait, c.square, portrait), c.forPortrait);
        EXPECT_EQ(CUtil::IsOrientation(c.landscape, c.portrait, c.square, square), c.forSquare);
        // Equal sides make a square, and 0 by 0 has equal sides, so a picture without a size
        // follows the square flag.
        EXPECT_EQ(CUtil::IsOrientation(c.landscape, c.portrait, c.square, empty), c.forSquare);
    }
}
