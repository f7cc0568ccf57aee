/*
 * Converts between text and numbers or dates, and tests dates and pictures against filter bounds
 * given as text. AtoI64 is the base of the number reading: AtoI narrows its result, and the date
 * parsers cut a text into pieces for AtoI. The range tests build on ParseDatum and treat a bound
 * it rejects as open. Nothing here keeps state between calls; results come back through return
 * values and reference parameters.
 */
#include "core/util/UtilDatum.h"

#include "core/record/Bild.h"

#include <QtCore/QSize>
#include <climits>
#include <cmath>
#include <limits>

namespace {

bool isCSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

// A date at midnight on the axis the comparisons use; a date that is not valid stands for
// day 0 (30.12.1899), as the stored null date does.
COleDateTime dayOf(const COleDateTime& date)
{
    COleDateTime day(0.0);
    if (date.isValid())
        day.SetDate(date.GetYear(), date.GetMonth(), date.GetDay());
    return day;
}

// Unlike dayOf, this keeps the time of day.
COleDateTime valueOf(const COleDateTime& date)
{
    return date.isValid() ? date : COleDateTime(0.0);
}

} // namespace

qint64 CUtilDatum::AtoI64(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The magnitude saturates one above INT64_MAX, which is exactly -INT64_MIN.
    constexpr quint64 kLimit = quint64(std::numeric_limits<qint64>::max()) + 1;
    quint64 magnitude = 0;
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            break;
        const quint64 digit = u - u'0';
        // The test runs before the multiplication, so the product cannot wrap around. Once at
        // kLimit the value stays there, however many digits follow.
        magnitude = magnitude > (kLimit - digit) / 10 ? kLimit : magnitude * 10 + digit;
    }
    // The minimum is returned directly because its magnitude, 9223372036854775808, has no positive
    // qint64 counterpart to negate.
    if (negative)
        return magnitude >= kLimit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    return magnitude >= kLimit ? std::numeric_limits<qint64>::max() : qint64(magnitude);
}

int CUtilDatum::AtoI(QStringView text)
{
    const qint64 value = AtoI64(text);
    // Clamping instead of a plain cast keeps a huge number huge: "4294967297" gives INT_MAX and
    // not 1.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

bool CUtilDatum::GetToken(QString& out, const QString& text, int n, QChar sep)
{
    out.clear();
    qsizetype start = 0;
    // Fields count from 1, and any n below 2 gives the first. With ";" as separator, "a;b;" has an
    // empty third field and returns true, while asking for a fourth returns false.
    for (int field = 1; field < n; ++field) {
        const qsizetype pos = text.indexOf(sep, start);
        if (pos < 0)
            return false;
        start = pos + 1;
    }
    const qsizetype end = text.indexOf(sep, start);
    out = text.mid(start, end < 0 ? -1 : end - start);
    return true;
}

int CUtilDatum::FindStringNoCase(const QString& text, const QStringList& array)
{
    for (qsizetype i = 0; i < array.size() && i <= INT_MAX; ++i) {
        if (array[i].compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString CUtilDatum::FormatNumber(quint64 number)
{
    QString digits = QString::number(number);
    // Working from the right keeps the remaining positions valid after each insertion: "1234567"
    // becomes "1234.567", then "1.234.567".
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, u'.');
    return digits;
}

int CUtilDatum::Round(double value)
{
    // A NaN passes both limit comparisons below, and converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value); // halves away from zero
    if (rounded >= double(INT_MAX))
        return INT_MAX;
    if (rounded <= double(INT_MIN))
        return INT_MIN;
    return int(rounded);
}

bool CUtilDatum::ParseDatum(const QString& text, COleDateTime& date)
{
    // A text of another length leaves `date` untouched; one of ten characters overwrites it even
    // when the result is invalid.
    if (text.size() != 10)
        return false;
    const QStringView s(text);
    // Fixed columns of "24.12.2023": the year from 6, the month from 3, the day from 0. The
    // characters between them are not checked.
    date.SetDate(AtoI(s.mid(6, 4)), AtoI(s.mid(3, 2)), AtoI(s.mid(0, 2)));
    return date.isValid();
}

bool CUtilDatum::ParseDateTime(const QString& text, COleDateTime& date)
{
    // An empty text is a valid input meaning "no date", so it succeeds with the null date.
    if (text.isEmpty()) {
        date = COleDateTime::Null();
        return true;
    }
    // The longest full form, "31.12.1999 23:59:59", has 19 characters.
    if (text.size() >= 20) {
        date.SetStatus(COleDateTime::invalid);
        return false;
    }

    // Each separator is looked for behind the previous one; the first one missing ends the text.
    const QStringView s(text);
    // Fields the text does not reach stay 0, so "24.12.2023 18" means 18:00:00. Each piece may run
    // to the end of the text because AtoI stops at the first character that is not a digit.
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    const qsizetype dot1 = s.indexOf(u'.');
    if (dot1 >= 0) {
        day = AtoI(s.left(dot1));
        month = AtoI(s.mid(dot1 + 1));
        const qsizetype dot2 = s.indexOf(u'.', dot1 + 1);
        if (dot2 >= 0) {
            year = AtoI(s.mid(dot2 + 1));
            const qsizetype blank = s.indexOf(u' ', dot2 + 1);
            if (blank >= 0) {
                hour = AtoI(s.mid(blank + 1));
                const qsizetype colon1 = s.indexOf(u':', blank + 1);
                if (colon1 >= 0) {
                    minute = AtoI(s.mid(colon1 + 1));
                    const qsizetype colon2 = s.indexOf(u':', colon1 + 1);
                    if (colon2 >= 0)
                        second = AtoI(s.mid(colon2 + 1));
                }
            }
        }
    }
    // Short years up to 30 fall into this century: "30" gives 2030, "31" gives 1931. A missing
    // year is 0 and so becomes 2000.
    if (year < 100)
        year += year <= 30 ? 2000 : 1900;

    date.SetDateTime(year, month, day, hour, minute, second);
    return date.isValid();
}

QString CUtilDatum::FormatDateTime(const COleDateTime& date, bool withTime)
{
    if (!date.isValid())
        return {};
    if (withTime) {
        if (date.GetSecond() != 0)
            return date.Format(QStringLiteral("%d.%m.%Y %H:%M:%S"));
        // Midnight is written without a time, even when one is asked for.
        if (date.GetHour() != 0 || date.GetMinute() != 0)
            return date.Format(QStringLiteral("%d.%m.%Y %H:%M"));
    }
    return date.Format(QStringLiteral("%d.%m.%Y"));
}

bool CUtilDatum::ParseExifDate(const QString& text, COleDateTime& date)
{
    // "YYYY:MM:DD HH:MM:SS": every field is read only from its own columns, whatever stands
    // between them. Columns beyond the end of a short text read as 0.
    const QStringView s = QStringView(text).left(20);
    const int year = AtoI(s.mid(0, 4));
    const int month = AtoI(s.mid(5, 2));
    const int day = AtoI(s.mid(8, 2));
    const int hour = AtoI(s.mid(11, 2));
    const int minute = AtoI(s.mid(14, 2));
    const int second = AtoI(s.mid(17, 2));
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    // A plausible text can still name an impossible moment (30 February, hour 25); the picture
    // keeps its old date then rather than getting an invalid one.
    COleDateTime parsed;
    // SetDateTime returns 0 on success. Parsing into a local object leaves `date` unchanged on
    // failure.
    if (parsed.SetDateTime(year, month, day, hour, minute, second) != 0)
        return false;
    date = parsed;
    return true;
}

// Both bounds are inclusive and compared by day: 24.12.2023 18:00 still lies within a `to` of
// "24.12.2023".
bool CUtilDatum::IsDateInRange(const QString& from, const QString& to, const COleDateTime& date)
{
    const COleDateTime day = dayOf(date);
    COleDateTime bound;
    if (ParseDatum(from, bound) && bound > day)
        return false;
    if (ParseDatum(to, bound) && bound < day)
        return false;
    return true;
}

bool CUtilDatum::IsDateTimeInRange(const QString& from, const QString& to, const COleDateTime& date)
{
    const COleDateTime value = valueOf(date);
    COleDateTime bound;
    // Only ten-character texts count (ParseDatum's rule); one that names no date has nothing to
    // compare with and stays open.
    if (ParseDatum(from, bound) && bound > value)
        return false;
    // The bound is midnight at the start of its day, so 24.12.2023 18:00 is already past a `to` of
    // "24.12.2023", unlike in IsDateInRange.
    if (ParseDatum(to, bound) && bound < value)
        return false;
    return true;
}

bool CUtilDatum::IsPixelCountInRange(
    const QString& minimum, const QString& maximum, const CBild& bild, bool* boundGiven)
{
    // 65535 × 65535 does not fit into 32 bits.
    const QSize size = bild.GetBildSize();
    const qint64 pixels = qint64(size.width()) * qint64(size.height());
    bool inRange = true;
    // An empty text sets no bound, but one without leading digits reads as 0, which as a maximum
    // rejects every picture that has pixels.
    if (!minimum.isEmpty() && pixels < AtoI64(minimum))
        inRange = false;
    if (!maximum.isEmpty() && AtoI64(maximum) < pixels)
        inRange = false;
    // Reported whether or not the picture passes, which is why the tests above do not return
    // early.
    if (boundGiven)
        *boundGiven = !minimum.isEmpty() || !maximum.isEmpty();
    return inRange;
}

bool CUtilDatum::IsOrientation(bool landscape, bool portrait, bool square, const CBild& bild)
{
    const QSize size = bild.GetBildSize();
    const int width = size.width();
    const int height = size.height();
    // The flags add up: landscape and square together accept width >= height, and with none set no
    // picture matches.
    return (landscape && height < width) || (portrait && width < height) || (square && width == height);
}
