#pragma once
// Date, text and number helpers of CUtil. Search dialogs, imports, the text pane and the
// settings use them to cut texts into fields, read and write the program's date texts,
// test a picture's date, size and orientation against a filter and format numbers. The
// date texts typed into search fields and shown in lists follow these rules, so users see
// them: "05.03.2004", "05.03.2004 14:30", "05.03.2004 14:30:07".
//
// Everything here is static, pure and reentrant; callers write CUtil::ParseDatum and so on.

#include "platform/values/OleDateTime.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

class CBild;

class CUtilDatum
{
public:
    /// Reads a number the way the C library's atoi does: leading white space, an optional
    /// sign, then ASCII digits up to the first other character; 0 when there are no digits.
    /// Values beyond the int range are clamped to INT_MIN / INT_MAX (never undefined).
    static int AtoI(QStringView text);
    /// The same, read into 64 bits and clamped to the qint64 range.
    static qint64 AtoI64(QStringView text);

    /// Field n (counted from 1; n <= 0 counts as 1) of text cut at sep. Field 1 is the text up to
    /// the first separator or the whole text; a text ending in sep has an empty last field, and an
    /// empty text has one empty field. Returns true with the field in out, or false with out
    /// emptied when the text has fewer than n fields.
    static bool GetToken(QString& out, const QString& text, int n, QChar sep);

    /// Index of the first element equal to text without regard to case (simple per-character
    /// folding, so "ß" never matches "SS"); -1 when none.
    static int FindStringNoCase(const QString& text, const QStringList& array);

    /// Decimal text with "." between groups of three digits: 1234567 gives "1.234.567". 64 bits
    /// wide, for file sizes and memory figures.
    static QString FormatNumber(quint64 number);

    /// Nearest integer, halves away from zero (2.5 → 3, -2.5 → -3). Values beyond the int range
    /// are clamped to INT_MIN / INT_MAX; NaN gives 0.
    static int Round(double value);

    /// Reads a day text of exactly ten characters: day in characters 1-2, month in 4-5, year in
    /// 7-10, the characters between ignored ("05.03.2004"). Returns true when they form a valid
    /// date, then date holds it at midnight. A text of another length leaves date unchanged; a
    /// ten-character text that gives no valid date leaves date with the invalid status.
    static bool ParseDatum(const QString& text, COleDateTime& date);

    /// Reads a date typed by the user: day.month.year, optionally a blank and
    /// hours:minutes:seconds, each part optional from the right and 0 when missing. Years below
    /// 100 (a missing year included) become 2000 + year up to 30 and 1900 + year above. An empty
    /// text sets the null date and returns true; a text of 20 or more characters, a text without
    /// any dot and parts that form no valid date set the invalid status and return false.
    static bool ParseDateTime(const QString& text, COleDateTime& date);

    /// "%d.%m.%Y"; with withTime, "%d.%m.%Y %H:%M:%S" when the seconds are not 0, else
    /// "%d.%m.%Y %H:%M" unless the time is exactly midnight. Empty for a null or invalid date.
    static QString FormatDateTime(const COleDateTime& date, bool withTime);

    /// Reads an EXIF date text ("2004:03:05 14:30:07", fields by position) into date. The date is
    /// changed only when year (100..9999), month (1..12) and day (1..31) are plausible and the
    /// whole date-time is valid; otherwise it keeps its old value. Returns whether it was set.
    static bool ParseExifDate(const QString& text, COleDateTime& date);

    /// True when the day of date lies within the day texts from and to (both inclusive). A bound
    /// that is empty or that ParseDatum does not accept is open. A null or invalid date counts as
    /// 30.12.1899.
    static bool IsDateInRange(const QString& from, const QString& to, const COleDateTime& date);

    /// True when the date-time value lies within the bounds, each bound being a day text of
    /// exactly ten characters taken at midnight; any other bound is open. The value keeps its
    /// time, so a time after midnight on the to-day lies outside. A null or invalid date counts
    /// as 30.12.1899 00:00.
    static bool IsDateTimeInRange(const QString& from, const QString& to, const COleDateTime& date);

    /// True when the picture's width × height (computed in 64 bits) is at least the number in a
    /// non-empty minimum text and at most the number in a non-empty maximum text. *boundGiven
    /// (may be null) tells whether either text is non-empty: it is set to true or to false, so a
    /// flag left over from an earlier filter never survives a call without bounds.
    static bool IsPixelCountInRange(
        const QString& minimum, const QString& maximum, const CBild& bild, bool* boundGiven = nullptr);

    /// True when the picture is wider than high and landscape is selected, higher than wide and
    /// portrait is selected, or square and square is selected.
    static bool IsOrientation(bool landscape, bool portrait, bool square, const CBild& bild);
};
