/*
 * Converts between calendar fields and the OLE day number, whose plain order breaks below zero.
 * Both directions pass through a continuous day axis: SetDateTime builds a linear value and
 * encodes it with fromLinear, while parts() decodes with linear() and splits the result for the
 * getters, toQDateTime and Format. parts() fails unless the status is valid, and its callers then
 * answer -1 or an empty value.
 */
#include "platform/values/OleDateTime.h"

#include <cmath>

namespace OleDate {

// Howard Hinnant's civil-date algorithms, shifted so day 0 is 1899-12-30.

qint64 daysFromCivil(int year, int month, int day)
{
    // Years start in March here, which puts the leap day last; January and February belong to the
    // year before.
    qint64 y = year - (month <= 2 ? 1 : 0);
    // Integer division truncates towards zero, so a negative year is shifted by 399 to get the
    // floor.
    qint64 era = (y >= 0 ? y : y - 399) / 400;
    qint64 yoe = y - era * 400;
    qint64 mp = (month + 9) % 12;
    // The 153 term gives the days before a month counted from March: 0, 31 and 61 for March, April
    // and May.
    qint64 doy = (153 * mp + 2) / 5 + day - 1;
    qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569; // 1970-01-01 is OLE day 25569
}

void civilFromDays(qint64 days, int& year, int& month, int& day)
{
    qint64 z = days - 25569 + 719468;
    qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    qint64 doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. Day 1460 gives 1459 / 365 = 3, so the leap
    // day still ends year 3 instead of opening year 4.
    qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    qint64 y = yoe + era * 400;
    qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    qint64 mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(y + (month <= 2 ? 1 : 0));
}

} // namespace OleDate

namespace {
bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int daysInMonth(int y, int m)
{
    static const int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}
} // namespace

COleDateTime::COleDateTime(DATE dt, DateTimeStatus status)
    : m_dt(dt)
    , m_status(status)
{
    // Written as a negated range test so that NaN, which fails both comparisons, becomes invalid
    // too.
    if (m_status == valid && !(dt >= OleDate::kMinDate && dt <= OleDate::kMaxDate))
        m_status = invalid;
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // The month is checked before daysInMonth uses it as an array index; the order of these tests
    // matters.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)
        || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    double linearDays
        = double(OleDate::daysFromCivil(year, month, day)) + (hour * 3600 + minute * 60 + second) / 86400.0;
    m_dt = fromLinear(linearDays);
    m_status = valid;
    return 0;
}

double COleDateTime::linear() const
{
    if (m_dt >= 0)
        return m_dt;
    // For -1.25 this gives -1 + 0.25 = -0.75, which is day -1 at 06:00. A value between -1 and 0
    // comes out positive: -0.25 reads as 0.25.
    double days = std::trunc(m_dt);
    return days + (days - m_dt); // fraction runs forwards
}

DATE COleDateTime::fromLinear(double lin)
{
    if (lin >= 0)
        return lin;
    // Floor keeps the fraction positive: -0.75 splits into -1 and 0.25 and is stored as -1.25.
    double days = std::floor(lin);
    double frac = lin - days;
    // Day -1 at 06:00 is -1.25; between -1 and 0 there is no OLE value, those times
    // belong to day 0 and are positive.
    if (days == 0)
        return frac;
    return days - frac;
}

bool COleDateTime::parts(Parts& p) const
{
    if (m_status != valid)
        return false;
    double lin = linear();
    double dayPart = std::floor(lin);
    // Rounded, because most times of day have no exact double and truncation could lose a second.
    auto seconds = qint64(std::llround((lin - dayPart) * 86400.0));
    auto days = qint64(dayPart);
    // A time less than half a second before midnight rounds up to 86400 and must become 00:00:00
    // of the next day.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    OleDate::civilFromDays(days, p.year, p.month, p.day);
    p.hour = int(seconds / 3600);
    p.minute = int(seconds / 60 % 60);
    p.second = int(seconds % 60);
    // 30.12.1899 was a Saturday (7).
    p.dayOfWeek = int(((days % 7) + 7 + 6) % 7) + 1;
    p.dayOfYear = int(days - OleDate::daysFromCivil(p.year, 1, 1)) + 1;
    return true;
}

int COleDateTime::GetYear() const
{
    Parts p;
    return parts(p) ? p.year : -1;
}
int COleDateTime::GetMonth() const
{
    Parts p;
    return parts(p) ? p.month : -1;
}
int COleDateTime::GetDay() const
{
    Parts p;
    return parts(p) ? p.day : -1;
}
int COleDateTime::GetHour() const
{
    Parts p;
    return parts(p) ? p.hour : -1;
}
int COleDateTime::GetMinute() const
{
    Parts p;
    return parts(p) ? p.minute : -1;
}
int COleDateTime::GetSecond() const
{
    Parts p;
    return parts(p) ? p.second : -1;
}
int COleDateTime::GetDayOfWeek() const
{
    Parts p;
    return parts(p) ? p.dayOfWeek : -1;
}
int COleDateTime::GetDayOfYear() const
{
    Parts p;
    return parts(p) ? p.dayOfYear : -1;
}

COleDateTime COleDateTime::GetCurrentTime()
{
    return fromQDateTime(QDateTime::currentDateTime());
}

COleDateTime COleDateTime::fromQDateTime(const QDateTime& dt)
{
    COleDateTime result;
    if (!dt.isValid()) {
        result.m_status = invalid;
        return result;
    }
    QDateTime local = dt.toLocalTime();
    QDate d = local.date();
    QTime t = local.time();
    // Milliseconds are dropped here, and a year outside 100 to 9999 leaves the result invalid.
    result.SetDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
    return result;
}

QDateTime COleDateTime::toQDateTime() const
{
    Parts p;
    if (!parts(p))
        return {};
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

QString COleDateTime::Format(const QString& format) const
{
    Parts p;
    if (!parts(p))
        return {};
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        QChar c = format[i];
        // A percent sign at the very end has no code after it and is copied as it stands.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        QChar f = format[++i];
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        switch (f.unicode()) {
        case 'd':
            out += two(p.day);
            break;
        case 'm':
            out += two(p.month);
            break;
        case 'Y':
            out += QStringLiteral("%1").arg(p.year, 4, 10, QLatin1Char('0'));
            break;
        case 'y':
            out += two(p.year % 100);
            break;
        case 'H':
            out += two(p.hour);
            break;
        case 'M':
            out += two(p.minute);
            break;
        case 'S':
            out += two(p.second);
            break;
        case '%':
            out += u'%';
            break;
        default:
            // An unknown code stays in the text together with its percent sign.
            out += u'%';
            out += f;
            break;
        }
    }
    return out;
}

bool operator==(const COleDateTime& a, const COleDateTime& b)
{
    if (a.m_status != b.m_status)
        return false;
    // Two invalid or two null dates are equal whatever day count they hold.
    if (a.m_status != COleDateTime::valid)
        return true;
    return a.linear() == b.linear();
}

bool operator<(const COleDateTime& a, const COleDateTime& b)
{
    // Needs two valid dates, as the status plays no part. Raw values would put -1.75 (18:00)
    // before -1.25 (06:00) of the same day.
    return a.linear() < b.linear();
}
