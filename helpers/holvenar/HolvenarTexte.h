#pragma once
// The version-check program's own German string table. Its numbers are its own: they repeat
// numbers of the main program's table with other texts, so they live apart from the program's
// ids headers.

#include <QtCore/QString>

namespace HolvenarTexte {

enum Nummer : int {
    TXT_INFO_MENU = 101, ///< "Inf&o über Holvenar..."
    TXT_SUCHE = 102, ///< "Suche nach Software Update ..."
    TXT_KEINE_VERBINDUNG = 103,
    TXT_NEUERE_VERSION = 104,
    TXT_KEINE_NEUERE = 105,
    TXT_LADE_HERUNTER = 106,
    TXT_ABBRECHEN = 107,
    TXT_FENSTER_SCHLIESSEN = 108,
    TXT_FRAGE_ABBRECHEN = 109,
    TXT_ABGEBROCHEN = 110,
    TXT_DOWNLOAD_NICHT_MOEGLICH = 111,
    TXT_HERUNTERGELADEN = 112,
    TXT_FEHLER_VERSCHIEBEN = 113,
    TXT_UMKOPIEREN_NICHT_MOEGLICH = 116,
    TXT_HINWEIS_VERSCHIEBEN = 117,
    TXT_KEIN_GUELTIGES_PROGRAMM = 9980, ///< a download that may not replace the program
    TXT_NICHT_GESPEICHERT = 9981, ///< the download could not be written here
};

/// Text of string `nId`; empty for numbers the table does not hold.
QString load(int nId);

} // namespace HolvenarTexte
