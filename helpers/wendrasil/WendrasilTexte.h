#pragma once
// The updater's own German string table. Its numbers are its own: they repeat numbers of the main
// program's table with other texts, so they live apart from the program's ids headers.

#include <QtCore/QString>

namespace WendrasilTexte {

enum Nummer : int {
    TXT_FEHLER = 100, ///< "Fehler", the caption of every message
    TXT_NICHT_AKTUALISIERBAR = 101,
    TXT_KOPIERFEHLER = 102,
    TXT_NICHT_GEOEFFNET = 103,
    TXT_NICHT_GELOESCHT = 105,
    TXT_LOESCHEN = 106,
    TXT_KOPIEREN = 107,
    TXT_PROZENT = 108,
};

/// Text of string `nId`; empty for numbers the table does not hold.
QString load(int nId);

} // namespace WendrasilTexte
