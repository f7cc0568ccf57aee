/*
 * Turns a date into German text in one of a fixed set of layouts picked by index. The index
 * selects a pattern of percent codes, which is walked once from left to right; each code is
 * replaced by a part of the date and other characters are copied. Month and weekday names come
 * from the tables here, so the text does not depend on the system's locale. An index outside the
 * table gives an empty text.
 */
#include "core/util/FormatDatum.h"

#include "platform/values/OleDateTime.h"

namespace {

// Two blanks separate date and time, as users have always seen it.
constexpr const char16_t* kFormate[kAnzahlDatumsformate] = {
    u"%d.%m.%Y  %H:%M:%S",
    u"%d.%m.%Y  %H:%M",
    u"%d.%m.%Y",
    u"%d.%m.%y  %H:%M:%S",
    u"%d.%m.%y  %H:%M",
    u"%d.%m.%y",
    u"%d. %B %Y  %H:%M:%S",
    u"%d. %B %Y  %H:%M",
    u"%d. %B %Y",
    u"%d. %b %Y  %H:%M:%S",
    u"%d. %b %Y  %H:%M",
    u"%d. %b %Y",
    u"%d. %B %y  %H:%M:%S",
    u"%d. %B %y  %H:%M",
    u"%d. %B %y",
    u"%d. %b %y  %H:%M:%S",
    u"%d. %b %y  %H:%M",
    u"%d. %b %y",
    u"%c",
    u"%X",
    u"%A, %d. %B %Y  %H:%M:%S",
    u"%A, %d. %B %Y  %H:%M",
    u"%A, %d. %B %Y",
    u"%a, %d. %b %Y  %H:%M:%S",
    u"%a, %d. %b %Y  %H:%M",
    u"%a, %d. %b %Y",
    u"%A, %d. %B %y  %H:%M:%S",
    u"%A, %d. %B %y  %H:%M",
    u"%A, %d. %B %y",
    u"%a, %d. %b %y  %H:%M:%S",
    u"%a, %d. %b %y  %H:%M",
    u"%a, %d. %b %y",
};

constexpr const char16_t* kMonate[12] = { u"Januar", u"Februar", u"März", u"April", u"Mai", u"Juni", u"Juli",
    u"August", u"September", u"Oktober", u"November", u"Dezember" };

// By COleDateTime::GetDayOfWeek - 1: Sunday first.
constexpr const char16_t* kWochentage[7]
    = { u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag" };

// Pads to at least two digits and never cuts: 7 gives "07", 123 would stay "123".
QString zweiStellen(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// The name lookups have no range check of their own, so the date must be valid; FormatDatum checks
// that before the first call.
void haengeAn(QString& out, const COleDateTime& d, QChar c)
{
    switch (c.unicode()) {
    case u'd':
        out += zweiStellen(d.GetDay());
        break;
    case u'm':
        out += zweiStellen(d.GetMonth());
        break;
    case u'Y':
        out += QString::number(d.GetYear());
        break;
    case u'y':
        // The remainder is padded too, so 2005 gives "05".
        out += zweiStellen(d.GetYear() % 100);
        break;
    case u'H':
        out += zweiStellen(d.GetHour());
        break;
    case u'M':
        out += zweiStellen(d.GetMinute());
        break;
    case u'S':
        out += zweiStellen(d.GetSecond());
        break;
    case u'B':
        out += QString::fromUtf16(kMonate[d.GetMonth() - 1]);
        break;
    case u'b':
        // Three letters keep the months distinct: "Jun" and "Jul", "Mär" and "Mai".
        out += QString::fromUtf16(kMonate[d.GetMonth() - 1]).left(3);
        break;
    case u'A':
        out += QString::fromUtf16(kWochentage[d.GetDayOfWeek() - 1]);
        break;
    case u'a':
        out += QString::fromUtf16(kWochentage[d.GetDayOfWeek() - 1]).left(2);
        break;
    // Built from the other codes by recursion, with one blank before the time where the table's
    // patterns have two.
    case u'c':
        haengeAn(out, d, u'd');
        out += u'.';
        haengeAn(out, d, u'm');
        out += u'.';
        haengeAn(out, d, u'Y');
        out += u' ';
        haengeAn(out, d, u'X');
        break;
    case u'X':
        haengeAn(out, d, u'H');
        out += u':';
        haengeAn(out, d, u'M');
        out += u':';
        haengeAn(out, d, u'S');
        break;
    default: // "%%" and anything the tables do not use
        out += c;
        break;
    }
}

} // namespace

QString DatumsformatText(int nIndex)
{
    if (nIndex < 0 || nIndex >= kAnzahlDatumsformate)
        return {};
    return QString::fromUtf16(kFormate[nIndex]);
}

QString FormatDatum(const COleDateTime& datum, int nIndex)
{
    if (nIndex < 0 || nIndex >= kAnzahlDatumsformate || !datum.isValid())
        return {};
    const QString format = DatumsformatText(nIndex);
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // The increment skips the code letter; a lone "%" at the end has none and is copied as it
        // stands. Index 25 turns Sunday, 5 March 2023 into "So, 05. Mär 2023".
        if (format[i] == u'%' && i + 1 < format.size())
            haengeAn(out, datum, format[++i]);
        else
            out += format[i];
    }
    return out;
}
