/*
 * Maps text numbers to fixed German strings through one switch; it keeps no state, and its one
 * special case is the empty result.
 */
#include "helpers/holvenar/HolvenarTexte.h"

using namespace Qt::StringLiterals;

QString HolvenarTexte::load(int nId)
{
    switch (nId) {
    case TXT_INFO_MENU:
        // The & is Qt's mnemonic mark: in a menu the o after it becomes the access key.
        return u"Inf&o über Holvenar..."_s;
    case TXT_SUCHE:
        return u"Suche nach Software Update ..."_s;
    case TXT_KEINE_VERBINDUNG:
        return u"Zur Zeit ist keine Verbindung zum Updateserver möglich !"_s;
    case TXT_NEUERE_VERSION:
        return u"Es steht eine neuere Version zur Verfügung."_s;
    case TXT_KEINE_NEUERE:
        return u"Es gibt keine neuere Version."_s;
    case TXT_LADE_HERUNTER:
        return u"Die neue Software wird heruntergeladen ..."_s;
    case TXT_ABBRECHEN:
        return u"Abbrechen"_s;
    case TXT_FENSTER_SCHLIESSEN:
        return u"Fenster schließen"_s;
    case TXT_FRAGE_ABBRECHEN:
        return u"Soll die laufende Aktion abgebrochen werden ?"_s;
    case TXT_ABGEBROCHEN:
        return u"Die Aktion wurde abgebrochen."_s;
    case TXT_DOWNLOAD_NICHT_MOEGLICH:
        return u"Download ist nicht möglich !"_s;
    case TXT_HERUNTERGELADEN:
        return u"Die neue Software wurde erfolgreich heruntergeladen."_s;
    case TXT_FEHLER_VERSCHIEBEN:
        return u"Fehler beim Verschieben der Datei"_s;
    case TXT_UMKOPIEREN_NICHT_MOEGLICH:
        return u"Umkopieren der neuen Version nicht möglich !"_s;
    case TXT_HINWEIS_VERSCHIEBEN:
        // The text quotes two button captions, "Fenster schließen" from TXT_FENSTER_SCHLIESSEN and
        // "Neue Software verschieben" from the constructor of CPageDownload; a change to either
        // caption needs the same change here.
        return u"Mit dem Pushbutton \"Neue Software verschieben\" kann die heruntergeladene Datei verschoben "
               u"werden.\n\nWird der Pushbutton \"Fenster schließen\" gedrückt, so wird die heruntergeladene "
               u"Datei gelöscht und das alte Programm wird  wieder aufgerufen."_s;
    case TXT_KEIN_GUELTIGES_PROGRAMM:
        return u"Die heruntergeladene Datei ist kein gültiges Programm."_s;
    case TXT_NICHT_GESPEICHERT:
        return u"Die heruntergeladene Datei kann nicht gespeichert werden."_s;
    default:
        // Gives a null QString, so isEmpty() is true for the caller. The numbers have gaps, such
        // as 114 and 115, which end here too.
        return {};
    }
}
