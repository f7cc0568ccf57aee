#pragma once
// The 32 date formats users choose from (full-screen caption, printing, the HTML export and
// the "Auswahl Datumsformat" dialog), by index as the settings store it.
//
// Month and weekday names come from fixed German tables; the process locale is never read
// or changed, so any thread may format at any time and the result does not depend on which
// locales the system has installed.

#include <QtCore/QString>

class COleDateTime;

/// How many formats there are; indexes run from 0 to kAnzahlDatumsformate - 1.
inline constexpr int kAnzahlDatumsformate = 32;

/// `datum` formatted with format `nIndex`: "%d.%m.%Y  %H:%M:%S" for 0, "%c" (German:
/// "%d.%m.%Y %H:%M:%S") for 18, and so on. "%B" and "%A" give the German month and weekday
/// names, "%b" the first three letters of the month ("Mär"), "%a" the first two of the
/// weekday ("Mi"). Empty for an index outside 0..31 and for a date that is not valid.
/// Pure and reentrant.
QString FormatDatum(const COleDateTime& datum, int nIndex);

/// The format text of index `nIndex` in the run-time library's notation; empty outside 0..31.
QString DatumsformatText(int nIndex);
