#pragma once
// The OLE date: days since 30 December 1899 as a double, the time of day as the
// fraction, plus a status. This is the value databases, exchange files and the
// picture record store; QDateTime appears only at the edges.
//
// Dates before 1899-12-30 follow the OLE convention: the integer part counts days
// backwards and the fraction still runs forwards (-1.25 is 29.12.1899 06:00).
// Valid dates lie between 1 January 100 and 31 December 9999.

#include <QtCore/QDateTime>
#include <QtCore/QString>

using DATE = double;

class COleDateTime
{
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    /// A valid date of 0 (30.12.1899 00:00), as the Windows type starts.
    COleDateTime() = default;
    explicit COleDateTime(DATE dt, DateTimeStatus status = valid);
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    static COleDateTime GetCurrentTime();
    static COleDateTime Null() { return COleDateTime(0.0, null); }
    static COleDateTime fromQDateTime(const QDateTime& dt);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    bool isValid() const { return m_status == valid; }
    bool isNull() const { return m_status == null; }

    /// The raw day count (meaningful only while valid).
    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;

    /// Sets the date; an impossible date (31.2., month 13, year 99) makes the status
    /// invalid and the result 1, else the status valid and the result 0.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }

    // Parts of a valid date; -1 when the status is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    /// 1 = Sunday … 7 = Saturday.
    int GetDayOfWeek() const;
    /// 1 … 366.
    int GetDayOfYear() const;

    /// Local wall-clock time; an invalid QDateTime when not valid.
    QDateTime toQDateTime() const;

    /// strftime-like: %d %m %Y %y %H %M %S %%. Empty when not valid.
    QString Format(const QString& format) const;

    /// Chronological comparison of two valid dates (the OLE encoding of dates
    /// before 1899 does not order as plain doubles).
    friend bool operator==(const COleDateTime& a, const COleDateTime& b);
    friend bool operator<(const COleDateTime& a, const COleDateTime& b);
    friend bool operator!=(const COleDateTime& a, const COleDateTime& b) { return !(a == b); }
    friend bool operator>(const COleDateTime& a, const COleDateTime& b) { return b < a; }
    friend bool operator<=(const COleDateTime& a, const COleDateTime& b) { return !(b < a); }
    friend bool operator>=(const COleDateTime& a, const COleDateTime& b) { return !(a < b); }

    /// Days on a continuous axis (chronological order), for arithmetic and comparison.
    double linear() const;
    static DATE fromLinear(double linear);

private:
    struct Parts
    {
        int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
    };
    bool parts(Parts& p) const;
};

namespace OleDate {
constexpr DATE kMinDate = -657434.0; // 01.01.0100
constexpr DATE kMaxDate = 2958465.99999; // 31.12.9999 23:59:59
/// Days from 30.12.1899 to the civil date (proleptic Gregorian).
qint64 daysFromCivil(int year, int month, int day);
void civilFromDays(qint64 days, int& year, int& month, int& day);
} // namespace OleDate
