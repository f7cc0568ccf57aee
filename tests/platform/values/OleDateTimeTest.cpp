/*
 * Checks COleDateTime against known day counts from 30 December 1899, converting calendar fields
 * to the double and back. Further tests cover rejected fields, the null value, ordering before the
 * epoch, and the exchange with QDateTime and text.
 */
#include "platform/values/OleDateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(OleDateTime, KnownDayCounts)
{
    struct
    {
        int y, mo, d, h, mi, s;
        double dt;
    } cases[] = {
        { 1899, 12, 30, 0, 0, 0, 0.0 },
        { 1899, 12, 31, 0, 0, 0, 1.0 },
        { 1900, 1, 1, 0, 0, 0, 2.0 },
        { 1899, 12, 29, 6, 0, 0, -1.25 }, // fraction runs forwards before the epoch
        { 1899, 12, 30, 12, 0, 0, 0.5 },
        { 2004, 3, 5, 14, 30, 0, 38051.0 + 14.5 / 24.0 },
        { 100, 1, 1, 0, 0, 0, -657434.0 },
        { 9999, 12, 31, 0, 0, 0, 2958465.0 },
    };
    for (const auto& c : cases) {
        COleDateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_EQ(dt.GetStatus(), COleDateTime::valid);
        // Fractions such as 14.5 / 24 have no exact binary form, so the comparison allows a few
        // units in the last place.
        EXPECT_DOUBLE_EQ(dt.m_dt, c.dt) << c.y << "-" << c.mo << "-" << c.d;
        COleDateTime back(c.dt);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.mo);
        EXPECT_EQ(back.GetDay(), c.d);
        EXPECT_EQ(back.GetHour(), c.h);
        EXPECT_EQ(back.GetMinute(), c.mi);
        EXPECT_EQ(back.GetSecond(), c.s);
    }
}

TEST(OleDateTime, ImpossibleDatesAreInvalid)
{
    struct
    {
        int y, mo, d, h, mi, s;
    } cases[] = {
        { 2003, 2, 29, 0, 0, 0 },
        { 2004, 13, 1, 0, 0, 0 },
        { 2004, 0, 1, 0, 0, 0 },
        { 2004, 4, 31, 0, 0, 0 },
        { 99, 1, 1, 0, 0, 0 },
        { 10000, 1, 1, 0, 0, 0 },
        { 2004, 1, 1, 24, 0, 0 },
        { 2004, 1, 1, 0, 60, 0 },
        { 2004, 1, 0, 0, 0, 0 },
    };
    // Each row puts one field out of range; the years 99 and 10000 lie just outside the accepted
    // 100 to 9999.
    for (const auto& c : cases) {
        COleDateTime dt;
        // The setter reports failure as 1 and success as 0, and the fields of an invalid value
        // read as -1.
        EXPECT_EQ(dt.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 1);
        EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(dt.GetYear(), -1);
    }
    COleDateTime leap;
    EXPECT_EQ(leap.SetDate(2000, 2, 29), 0);
    // Days of the week count from Sunday as 1.
    EXPECT_EQ(leap.GetDayOfWeek(), 3); // Tuesday
}

TEST(OleDateTime, NullAndOrdering)
{
    COleDateTime n = COleDateTime::Null();
    EXPECT_TRUE(n.isNull());
    EXPECT_TRUE(n.Format(QStringLiteral("%d.%m.%Y")).isEmpty());
    EXPECT_FALSE(n.toQDateTime().isValid());

    // Chronological order holds across the epoch, where raw doubles would not order.
    COleDateTime a(1899, 12, 29, 6, 0, 0); // -1.25
    COleDateTime b(1899, 12, 29, 18, 0, 0); // -1.75
    EXPECT_LT(a, b);
    EXPECT_GT(a.m_dt, b.m_dt);
    // The sign belongs to the day part only, so with day 0 both values mean noon on 30 December
    // 1899.
    EXPECT_EQ(COleDateTime(0.5), COleDateTime(-0.5));
}

TEST(OleDateTime, QDateTimeEdgesAndFormat)
{
    COleDateTime dt(2004, 3, 5, 14, 30, 7);
    EXPECT_EQ(dt.toQDateTime(), QDateTime(QDate(2004, 3, 5), QTime(14, 30, 7)));
    EXPECT_EQ(COleDateTime::fromQDateTime(dt.toQDateTime()), dt);
    EXPECT_EQ(dt.Format(QStringLiteral("%d.%m.%Y %H:%M:%S")), QStringLiteral("05.03.2004 14:30:07"));
    // 31 + 29 + 5, as 2004 is a leap year.
    EXPECT_EQ(dt.GetDayOfYear(), 65);
    // A fraction just below midnight rounds to the next day, not to 24:00.
    COleDateTime nearly(38051.0 + 86399.6 / 86400.0);
    // 86399.6 seconds round to 86400, a full day, which carries 5 March over to 6 March.
    EXPECT_EQ(nearly.GetDay(), 6);
    EXPECT_EQ(nearly.GetHour(), 0);
    // 3000000 lies past 2958465, the day count of 31 December 9999.
    EXPECT_EQ(COleDateTime(3.0e6).GetStatus(), COleDateTime::invalid);
}

} // namespace
