/*
 * Checks the German date texts of FormatDatum for each format index, for months and weekdays, and
 * for input that has no text. One table holds the expected text of every index for a single
 * moment. PruefeAlleFormate compares against it and is run again under another time locale and
 * beside a second formatting thread, because the result must depend on neither. The locale test
 * also checks that formatting leaves the process locale as it was.
 */
#include "core/util/FormatDatum.h"

#include "platform/values/OleDateTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <string>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Wednesday, 5 March 2008, 14:07:09.
const COleDateTime kMittwoch(2008, 3, 5, 14, 7, 9);

// Every format for that moment, by index.
const char16_t* const kErwartet[kAnzahlDatumsformate] = {
    u"05.03.2008  14:07:09",
    u"05.03.2008  14:07",
    u"05.03.2008",
    u"05.03.08  14:07:09",
    u"05.03.08  14:07",
    u"05.03.08",
    u"05. März 2008  14:07:09",
    u"05. März 2008  14:07",
    u"05. März 2008",
    u"05. Mär 2008  14:07:09",
    u"05. Mär 2008  14:07",
    u"05. Mär 2008",
    u"05. März 08  14:07:09",
    u"05. März 08  14:07",
    u"05. März 08",
    u"05. Mär 08  14:07:09",
    u"05. Mär 08  14:07",
    u"05. Mär 08",
    u"05.03.2008 14:07:09",
    u"14:07:09",
    u"Mittwoch, 05. März 2008  14:07:09",
    u"Mittwoch, 05. März 2008  14:07",
    u"Mittwoch, 05. März 2008",
    u"Mi, 05. Mär 2008  14:07:09",
    u"Mi, 05. Mär 2008  14:07",
    u"Mi, 05. Mär 2008",
    u"Mittwoch, 05. März 08  14:07:09",
    u"Mittwoch, 05. März 08  14:07",
    u"Mittwoch, 05. März 08",
    u"Mi, 05. Mär 08  14:07:09",
    u"Mi, 05. Mär 08  14:07",
    u"Mi, 05. Mär 08",
};

// The text in wo names the circumstances of the call in the failure message, as the same table is
// checked under several of them.
void PruefeAlleFormate(const char* wo)
{
    for (int i = 0; i < kAnzahlDatumsformate; ++i)
        EXPECT_EQ(FormatDatum(kMittwoch, i), QString::fromUtf16(kErwartet[i])) << wo << ", index " << i;
}

} // namespace

TEST(FormatDatumTest, EveryIndexGivesItsGermanTextForOneMoment)
{
    PruefeAlleFormate("C locale");
}

TEST(FormatDatumTest, IndexesOutsideTheTableAndInvalidDatesGiveNothing)
{
    // The table has 32 formats with the indexes 0 to 31, so 32 is the first one past its end.
    EXPECT_EQ(FormatDatum(kMittwoch, 32), QString());
    EXPECT_EQ(FormatDatum(kMittwoch, -1), QString());
    EXPECT_EQ(FormatDatum(kMittwoch, 1000), QString());
    COleDateTime ungueltig;
    // 31 February does not exist, so the date becomes invalid. Index 2 is a valid format, so the
    // empty text below is owed to the date alone.
    ungueltig.SetDate(2008, 2, 31);
    EXPECT_EQ(FormatDatum(ungueltig, 2), QString());
    EXPECT_EQ(FormatDatum(COleDateTime::Null(), 2), QString());
}

TEST(FormatDatumTest, EveryMonthAndWeekdayHasItsFullAndShortGermanName)
{
    struct Fall
    {
        int monat;
        const char16_t* lang; // index 8
        const char16_t* kurz; // index 11
    };
    // The year differs from the one in the big table, and the first of the month shows the leading
    // zero of the day. Mai is the one month whose long and short names are the same.
    const Fall monate[] = {
        { 1, u"01. Januar 2009", u"01. Jan 2009" },
        { 2, u"01. Februar 2009", u"01. Feb 2009" },
        { 3, u"01. März 2009", u"01. Mär 2009" },
        { 4, u"01. April 2009", u"01. Apr 2009" },
        { 5, u"01. Mai 2009", u"01. Mai 2009" },
        { 6, u"01. Juni 2009", u"01. Jun 2009" },
        { 7, u"01. Juli 2009", u"01. Jul 2009" },
        { 8, u"01. August 2009", u"01. Aug 2009" },
        { 9, u"01. September 2009", u"01. Sep 2009" },
        { 10, u"01. Oktober 2009", u"01. Okt 2009" },
        { 11, u"01. November 2009", u"01. Nov 2009" },
        { 12, u"01. Dezember 2009", u"01. Dez 2009" },
    };
    for (const Fall& f : monate) {
        const COleDateTime tag(2009, f.monat, 1, 0, 0, 0);
        EXPECT_EQ(FormatDatum(tag, 8), QString::fromUtf16(f.lang));
        EXPECT_EQ(FormatDatum(tag, 11), QString::fromUtf16(f.kurz));
    }

    // 2 to 8 March 2008 run from Sunday to Saturday; index 22 gives the full name, 25 the
    // first two letters.
    const char16_t* const tage[]
        = { u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag" };
    // The days run from 2 to 8 and have one digit each, so the zero can stand fixed in the
    // expected text: i = 0 gives "Sonntag, 02. März 2008" and "So, 02. Mär 2008".
    for (int i = 0; i < 7; ++i) {
        const COleDateTime tag(2008, 3, 2 + i, 0, 0, 0);
        const QString name = QString::fromUtf16(tage[i]);
        EXPECT_EQ(FormatDatum(tag, 22), u"%1, 0%2. März 2008"_s.arg(name).arg(2 + i));
        EXPECT_EQ(FormatDatum(tag, 25), u"%1, 0%2. Mär 2008"_s.arg(name.left(2)).arg(2 + i));
    }
}

TEST(FormatDatumTest, TwoDigitYearsAndMidnightKeepTheirLeadingZeros)
{
    // Year 2000 has to give "00" and midnight "00:00:00"; a number written without padding would
    // shorten both.
    const COleDateTime neujahr(2000, 1, 1, 0, 0, 0);
    EXPECT_EQ(FormatDatum(neujahr, 3), u"01.01.00  00:00:00"_s);
    EXPECT_EQ(FormatDatum(neujahr, 19), u"00:00:00"_s);
    // A year of another century: index 18 writes all four digits, index 31 only "05".
    const COleDateTime frueh(1905, 12, 31, 23, 59, 59);
    EXPECT_EQ(FormatDatum(frueh, 18), u"31.12.1905 23:59:59"_s);
    EXPECT_EQ(FormatDatum(frueh, 31), u"So, 31. Dez 05"_s);
}

TEST(FormatDatumTest, TheProcessLocaleIsNeitherReadNorChanged)
{
    // With a null pointer setlocale only asks for the name. The name is copied into a string
    // because a later call may overwrite the buffer it points to.
    const std::string vorher = std::setlocale(LC_TIME, nullptr);
    PruefeAlleFormate("before");
    EXPECT_EQ(std::string(std::setlocale(LC_TIME, nullptr)), vorher);

    // Another time locale, where the system has one, changes nothing in the texts.
    if (std::setlocale(LC_TIME, "en_US.UTF-8") || std::setlocale(LC_TIME, "C.UTF-8")) {
        // Asked for again because either of the two locales may have been set. On a system with
        // neither, setlocale returns null and this block is skipped.
        const std::string anderes = std::setlocale(LC_TIME, nullptr);
        PruefeAlleFormate("other time locale");
        EXPECT_EQ(std::string(std::setlocale(LC_TIME, nullptr)), anderes);
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_TIME, vorher.c_str());
}

TEST(FormatDatumTest, ASecondThreadFormattingAtTheSameTimeChangesNoResult)
{
    std::atomic<bool> stop { false };
    // The second thread only counts its wrong texts; the check is made on the main thread after
    // the join.
    std::atomic<int> falsch { 0 };
    // Differs from kMittwoch in weekday, day, month, year and time, so a text mixed from both
    // threads would match neither expectation.
    const COleDateTime anderer(1999, 12, 31, 23, 59, 58);
    std::thread zweiter([&] {
        while (!stop.load()) {
            for (int i = 0; i < kAnzahlDatumsformate; ++i)
                if (FormatDatum(anderer, 22) != u"Freitag, 31. Dezember 1999"_s)
                    falsch.fetch_add(1);
        }
    });
    for (int runde = 0; runde < 50; ++runde)
        PruefeAlleFormate("while another thread formats");
    // Has to come before the join, because the second thread runs until it sees the flag.
    stop.store(true);
    zweiter.join();
    EXPECT_EQ(falsch.load(), 0);
}
