/*
 * Maps fixed message numbers to the German texts the user sees and fills in their placeholders.
 * The rows are a compile-time array; the first request copies them into one hash keyed by number,
 * and later requests read that same hash. load and contains query the hash directly, while format
 * goes through load and hands the text, together with its arguments, to formatPrintf. No set-up
 * call is needed, because whichever function runs first builds the hash. After that nothing here
 * changes it, so the answer for a number stays the same for the whole run.
 */
#include "resources/StringTable.h"

#include "resources/ResourceIds.h"

#include <QtCore/QHash>

namespace {

// One row of the table: a number and its text. It stays a plain aggregate of an int and a pointer
// so that the rows can be written as brace pairs in a constexpr array, with nothing to construct
// at startup. A QString member would not fit, since the array could then no longer be a
// compile-time constant. The conversion to QString happens later, in table(). Rows hold no
// argument count or type, so the placeholders inside the text are the only record of what format
// must be given.
struct Entry
{
    // Lookup key, and the number callers pass to load, contains and format. The rows run from 129
    // to 59393 with wide gaps, for example from 135 straight to 138 and from 9962 to 32775, so a
    // number must not be used as an array index or counted upwards without checking contains.
    // Numbers have to be unique, but the compiler does not check that. Renumbering a row breaks
    // callers without a compile error wherever they pass the number as a plain int.
    int id;
    // Points to a UTF-16 literal with static storage, so the pointer stays valid for the whole run
    // and nobody frees it. The text must end at its first zero character, because no length is
    // stored beside it. Adjacent literals in a row are joined by the compiler without a separator,
    // so a wrapped text needs its space inside one of the pieces: in 141 the first piece ends in
    // "Zeichen " for that reason. Line breaks vary by row: 132 uses \n, 235 uses \r\n, and 3171
    // mixes \n with a bare \r.
    const char16_t* text;
};

// Kept in number order. Texts stay exactly as users know them, typing slips included.
constexpr Entry kStrings[] = {
    { 129, u"Einstellungen" },
    { 130, u"%s" },
    { 131, u"Korvinax" },
    { 132, u"Der Korvinaxname %s ist bereits vorhanden !\nBitte einen anderen Namen eingeben." },
    { 133, u"Korvinax" },
    { 134, u"Keine Korvinax vorhanden" },
    { 135, u"Das Verzeichnis '%s'\nist schon vorhanden. Bitte ein neues Verzeichnis wählen." },
    { 138, u"Nicht genug Speicher" },
    { 141,
        u"Das Verzeichnis: '%s' kann nicht angelegt werden.\nWahrscheinlich sind unerlaubte Zeichen "
        u"angegeben." },
    { 143, u"Der Korvinaxname ist leer." },
    { 144, u"0\nAnzahl der Bilder in der aktuellen Datenbank" },
    { 145, u" \nBildgröße, wenn die Maus über dem Bild steht" },
    { 146, u"0\nAnzahl der markierten Bilder" },
    { 147, u" \nROT wenn die Datenbank schreibgeschützt ist." },
    { 148, u"\nBildnummer, wenn die Maus über dem Bild steht" },
    { 150, u"Fehler beim Speichern des Bildes" },
    { 152, u"Verzeichnis für neue Korvinax auswählen" },
    { 153, u"Verzeichnis für den Bildimport auswählen" },
    { 154, u"Verzeichnis auswählen" },
    { 157, u"Bild %s\nkann nicht gespeichert werden." },
    { 167, u"Bild ist vom Scanner" },
    { 169, u"Sortieren ..." },
    { 172, u"Die Zwischenablage kann nicht geöffnet werden." },
    { 173, u"Bild ist aus der Zwischenablage" },
    { 177, u"Die Datei: \"%s\" ist nicht vorhanden." },
    { 182, u"**************** Zu viele Fehler *****************" },
    { 187, u"Datei \"%s\" kann nicht gespeichert werden. Unbekannter Bildtyp." },
    { 191, u"Suche Bilddateien ..." },
    { 201, u"Kurzhilfe der Korvinax" },
    { 204, u"Möchten Sie die markierten Bilder aus der Datenbank löschen?\nAnzahl = %d" },
    { 205,
        u"Möchten Sie die markierten Bilder aus der Datenbank löschen?\nAnzahl = %d\n\nAlle zu löschenden "
        u"Bilder stehen als Link in der Datenbank (d.h. Verweise zu den Originalbildern)" },
    { 206,
        u"Möchten Sie die markierten Bilder aus der Datenbank löschen?\nAnzahl = %d\n\nAnzahl der Bilder als "
        u"Kopie = %d\nAnzahl der Bilder als Link = %d.\nVerlinkte Bilder sind Originalbilder. " },
    { 223, u"Speicherfreigabe ..." },
    { 224, u"Importiere Bilder ..." },
    { 225, u"Lade Bilder ..." },
    { 226, u"Lösche Bilder ..." },
    { 227, u"%d * %d (%d)" },
    { 228,
        u"Das Laufwerk, auf dem Ihre Korvinax steht hat sehr wenig freien Festplattenspeicher.\nDer freie "
        u"Festplattenspeicher beträgt nur %d MBytes.\nDurch löschen nicht mehr benötigter Dateien sollten "
        u"Sie "
        u"den freien Festplattenspeicher erhöhen. " },
    { 229,
        u"Wollen Sie die Datenbank '%s' wirklich löschen ?\n\nEs werden alle zu dieser Datenbank gehörenden "
        u"Dateien einschließlich der Bilder gelöscht." },
    { 230, u"Lösche Dateien ..." },
    { 235, u"Aktive Bitmaps = %d\r\nAktive Miniaturbilder = %d\r\n" },
    { 238, u"Miniaturbild kann nicht aus der Datenbank gelesen werden." },
    { 240, u"Suche Bilddateien in %s ..." },
    { 243,
        u"Keine geeignete Datenbankversion auf diesem Rechner installiert.\nEs muß DAO 3.5 oder DAO 3.6 "
        u"installiert werden." },
    { 249, u"Verzeichnis '%s' kann nicht angelegt werden !" },
    { 250, u"Modifiziere Bildertexte ..." },
    { 258, u"Teste Bilddatum ..." },
    { 259,
        u"In dem Verzeichnis \'%s\'\nbefinden sich bereits Dateien (Anzahl = %d).\nEs wird empfohlen diese "
        u"zu löschen.\nSollen alle Dateien gelöscht werden ?" },
    { 260, u"Der Dateityp darf nicht geändert werden." },
    { 261, u"Bildgröße: %d * %d" },
    { 262, u"%d von %d" },
    { 263, u"Im Verzeichnis stehen %d Bilder. Es werden jedoch nur %d Bilder angezeigt." },
    { 269, u" \nV=Bilder sind verknüpft, K=Bilder sind als Kopie vorhanden, L=Datenbank als Link" },
    { 276, u"%s - Datei-Schreibfehler\n%s" },
    { 279,
        u"Die aktuelle Korvinax '%s' ist für den Import der Bilder\naus einer Datei nicht geeignet, "
        u"weil sie die Bilder verknüpft.\nEs wird jedoch eine Korvinax benötigt,\ndie die Bilder als "
        u"Kopie ablegt.\nIn der Statuszeile rechts unten muß ein 'K' stehen." },
    { 281, u"Für die Datei: '%s' können die Exportdaten nicht gebildet werden." },
    { 292, u"Mindestens ein Bildformat muß angekreuzt werden." },
    { 293, u"Bildqualität = %d" },
    { 295, u"Bild kann nicht in die Datenbank eingefügt werden." },
    { 298, u"Es sind noch keine Datenbanken ausgewählt. Pushbutton \"Auswahl der Datenbanken \" betätigen." },
    { 302, u"Miniaturbilder erzeugen ..." },
    { 303,
        u"In den Bilddateien können die Miniaturbilder integriert sein. Diese Miniaturbilder haben in der "
        u"Regel eine schlechtere Qualität. Sie können jedoch schnell ausgelesen werden. Werden sie neu "
        u"gebildet, ist die Qualität besser, es dauert jedoch beim Import länger.\n" },
    { 304, u"Das Bild ist nicht vorhanden." },
    { 306,
        u"Die Datenbank kann nicht repariert und komprimiert werden,\nweil auf dem Laufwerk: '%s' nicht "
        u"genug "
        u"Speicherplatz zur Verfügung steht." },
    { 307, u"unbestimmt" },
    { 313, u"Keine Bildeigenschaftendatei" },
    { 314, u"Alle ausgewählten Datenbanken" },
    { 322, u"Suche ähnliche Bilder ..." },
    { 337,
        u"Wenn diese Option nicht angekreuzt wird, so werden die Bilder als Verknüpfung in die Datenbank "
        u"aufgenommen.\nWenn dann die Originalbilder gelöscht werden, so kann die Datenbank sie nicht mehr "
        u"anzeigen !" },
    { 340, u"Interne Informationen" },
    { 341,
        u"Die Bildatei: '%s' ist sehr groß !\n\nBildbreite: %d Pixel,   Bildhoehe: %d Pixel.\n\nDer "
        u"Bildimport "
        u"kann deshalb sehr lange dauern.\nSoll der Vorgang abgebrochen werden ?" },
    { 342, u"Bild kann nicht angezeigt werden." },
    { 346,
        u"Wollen Sie die Datenbank '%s' wirklich löschen ?\n\nEs werden alle zu dieser Datenbank gehörenden "
        u"Dateien gelöscht.\nJedoch keine Bilder." },
    { 347,
        u"Wollen Sie die Datenbank '%s' wirklich löschen ?\n\nEs werden nur die zugehörenden Einträge aus "
        u"der "
        u"Datei Korvinax.ini gelöscht.\nJedoch keine Bilder." },
    { 352, u"Bildqualität = Standard" },
    { 353, u"Alle Bilder wieder anzeigen..." },
    { 355,
        u"Es sind keine Bilder zum Importieren vorhanden.\nEs können jedoch die Bildtexte modifiziert "
        u"werden.\n\nSollen die Bildtexte modifiziert werden ?" },
    { 366, u"*** Die Aktion wurde abgebrochen ***" },
    { 367, u"*** Fertig ***" },
    { 379, u"Systeminformationen" },
    { 380, u"Ein Eintrag mit dem Namen '%s' ist bereits vorhanden." },
    { 382, u"Diese Aktion ist unerlaubt" },
    { 383, u"Der Ordner ist nicht leer.\nNur leere Ordner können entfernt werden." },
    { 384, u"Kein Verzeichnis angegeben" },
    { 385, u"Bildanzahl = %d" },
    { 386, u"Bilder stehen als Verknüpfung in der Datenbank" },
    { 387, u"Bilder stehen als Kopie in der Datenbank" },
    { 388, u"Datenbanken auswählen   (In allen angekreuzten Datenbanken wird gesucht)" },
    { 389, u"Ordner" },
    { 390, u"Bitte geben Sie eine ganze Zahl zwischen %d und %d ein." },
    { 394, u"Kopiere Dateien ..." },
    { 398, u"Die gesamte Datenbank ist verknüpft" },
    { 417, u"Ein Eintrag mit dem Namen '%s' ist bereits in '%s' vorhanden." },
    { 419, u"Originalgröße" },
    { 420, u"Originalgröße max. Bildschirm" },
    { 421, u"An Fenster anpassen" },
    { 422, u"Verkleinern 1:2" },
    { 423, u"Verkleinern 1:3" },
    { 424, u"Vergrößern 2:1" },
    { 425, u"Vergrößern 3:1" },
    { 426, u"Reglerposition" },
    { 427, u"An Fensterhöhe anpassen" },
    { 428, u"An Fensterbreite anpassen" },
    { 429, u"Originalgröße gekachelt" },
    { 440, u"Miniaturbildgröße = %d * %d" },
    { 441, u"In dieser Darstellung hat der Regler keine Funktion" },
    { 442, u"Maßstab (%d : %d)" },
    { 449, u"Bitte geben Sie eine Zahl zwischen %s und %s ein." },
    { 451, u" " },
    { 466, u"Der neue Name %s ist bereits vorhanden." },
    { 600, u"Schlüsselwort" },
    { 608, u"Bild \"%s\" kann nicht gespeichert werden. Fehler: %s" },
    { 614, u"Diskette / Wechselplatte" },
    { 615, u"lokale Festplatte" },
    { 616, u"Netzwerklaufwerk" },
    { 617, u"CD / DVD  Laufwerk" },
    { 618, u"RAM Laufwerk" },
    { 626, u"Bitte warten ..." },
    { 627, u"%d * %d" },
    { 628, u"Bilde Druckseiten ..." },
    { 629, u"Datum ist falsch" },
    { 649, u"Die Datenbank: '%s' konnte nicht komprimiert werden." },
    { 651, u"Keine Fehler bei der Komprimierung aufgetreten." },
    { 654, u"Datei: '%s' konnte nicht kopiert werden. %s" },
    { 661, u"Datenbank" },
    { 662, u"Kopie / Verknüpfung" },
    { 663, u"Größe (KByte)" },
    { 664, u"Bildanzahl" },
    { 665, u"Verzeichnis" },
    { 666, u"Bemerkung" },
    { 667, u"DAO-Version" },
    { 668, u"Schreibgeschützt" },
    { 670, u"Link" },
    { 671, u"Kopie" },
    { 672, u"Verknüpfung" },
    { 677,
        u"Falsches Datumsformat oder kein erlaubtes Datum.\nBitte das Datum im Format: TT.MM.JJJJ "
        u"eingeben." },
    { 678, u"Datum von ist größer als Datum bis." },
    { 679, u"Das letzte Zeichen im Verzeichnisnamen darf nicht Punkt '.' sein." },
    { 680, u"'Tag von' ist größer als 'Tag bis'" },
    { 681, u"'Monat von' ist größer als 'Monat bis'" },
    { 683,
        u"Wenn die Bilder in den Papierkorb gelöscht wurden, so können sie bei Bedarf mit Drag and Drop "
        u"(gedrückte linke Maustaste) wieder in die Datenbank gezogen werden.\n\nACHTUNG: Eingegebene "
        u"Bildtexte können jedoch nicht wieder hergestellt werden." },
    { 700, u"Beschreibung:" },
    { 701, u"Herkunft:" },
    { 702, u"Suchbegriff1:" },
    { 703, u"Suchbegriff2:" },
    { 704, u"Bemerkung:" },
    { 706, u"Dateiname:" },
    { 708, u"Datum:" },
    { 709, u"Signatur:" },
    { 710, u"Bestellnummer:" },
    { 711, u"Bemerkung (Erf.):" },
    { 712, u"Bildtyp:" },
    { 713, u"Aufnahme:" },
    { 714, u"Bewertung:" },
    { 715, u"Fotograf:" },
    { 716, u"Rechte:" },
    { 717, u"Thesaurus:" },
    { 718, u"freier Text:" },
    { 724, u"Bilddatum" },
    { 725, u"Sortiernummer:" },
    { 726, u"Kurzfassung:" },
    { 727, u"Medium:" },
    { 728, u"Benutzername (Erf.):" },
    { 729, u"Datum (Erf.):" },
    { 800, u"Dateiname" },
    { 801, u"Version" },
    { 850, u"Weiche Blende" },
    { 851, u"Überschieben Rechteck von innen nach außen" },
    { 852, u"Überschieben Rechteck von außen nach innen" },
    { 853, u"Überschieben von links nach rechts" },
    { 854, u"Überschieben von links oben nach rechts unten" },
    { 855, u"Überschieben von rechts nach links" },
    { 856, u"Überschieben von rechts unten nach links oben" },
    { 857, u"Überschieben von rechts oben nach links unten" },
    { 858, u"Überschieben von oben nach unten" },
    { 859, u"Überschieben von unten nach oben" },
    { 860, u"Überschieben von links unten nach rechts oben" },
    { 861, u"Überschieben 1 Raute von innen nach außen" },
    { 862, u"Überschieben von der Mitte nach außen" },
    { 863, u"Zoom von der Mitte nach außen (vertikal)" },
    { 864, u"Zoom von der Mitte nach außen" },
    { 865, u"Überschieben 4 Rechtecke" },
    { 866, u"Zoom 4 Rechtecke" },
    { 868, u"Verschieben von links nach rechts" },
    { 869, u"Einschieben von links oben (über schwarz)" },
    { 870, u"Überschieben Kreis von innen nach außen" },
    { 871, u"Überschieben Kreis von außen nach innen" },
    { 872, u"Einschieben von links oben (über grau)" },
    { 873, u"Überschieben Kreisbogen rechts (Uhrzeigerrichtung)" },
    { 874, u"Überschieben Kreisbogen rechts (gegen Uhrzeigerrichtung)" },
    { 875, u"Überschieben Kreisbogen unten (Uhrzeigerrichtung)" },
    { 876, u"Überschieben Kreisbogen unten (gegen Uhrzeigerrichtung)" },
    { 877, u"Überschieben Kreisbogen links (Uhrzeigerrichtung)" },
    { 878, u"Überschieben Kreisbogen links (gegen Uhrzeigerrichtung)" },
    { 879, u"Überschieben Kreisbogen oben (Uhrzeigerrichtung)" },
    { 880, u"Überschieben Kreisbogen oben (gegen Uhrzeigerrichtung)" },
    { 881, u"Drehen und Zoomen aus der Mitte (gegen Uhrzeigerrichtung)" },
    { 882, u"Drehen und Zoomen aus der Mitte (Uhrzeigerrichtung)" },
    { 883, u"Drehen und Zoomen aus Ecke (gegen Uhrzeigerrichtung)" },
    { 884, u"Drehen und Zoomen aus Ecke (Uhrzeigerrichtung)" },
    { 885, u"Drehen und Zoomen doppelt aus der Mitte  (gegen Uhrzeigerrichtung)" },
    { 886, u"Drehen und Zoomen doppelt aus der Mitte (Uhrzeigerrichtung)" },
    { 887, u"Drehen und Zoomen doppelt aus Ecke (gegen Uhrzeigerrichtung)" },
    { 888, u"Drehen und Zoomen doppelt aus Ecke (Uhrzeigerrichtung)" },
    { 889, u"3D Umdrehen an X über schwarz" },
    { 890, u"3D Umdrehen an X über grau" },
    { 891, u"3D Umdrehen an Y über schwarz" },
    { 892, u"3D Umdrehen an Y über grau" },
    { 893, u"Wischen horizontal" },
    { 894, u"Wischen horizontal alternierend" },
    { 895, u"Wischen vertikal" },
    { 896, u"Wischen vertikal alternierend" },
    { 897, u"Wischen radial" },
    { 898, u"Mosaik (grob)" },
    { 899, u"Überschieben aus Figur" },
    { 900, u"Überschieben aus Dreieck" },
    { 901, u"Überschieben mehrere Rechtecke (aus Mitte)" },
    { 902, u"Überschieben mehrere Rechtecke mit Drehung (aus Mitte)" },
    { 903, u"Überschieben mehrere Ellipsen (aus Mitte)" },
    { 904, u"Überschieben mehrere Ellipsen mit Drehung (aus Mitte)" },
    { 905, u"Überschieben aus Mitte" },
    { 906, u"Überschieben nach Mitte" },
    { 907, u"Überschieben aus Mitte mit Drehung" },
    { 908, u"Überschieben nach Mitte mit Drehung" },
    { 917, u"Kreissegment, rechts beginnend in Uhrzeigerrichtung" },
    { 918, u"Seite aufrollen" },
    { 919, u"Überschieben Datum Uhrzeit" },
    { 920, u"Kreissegment, unten beginnend in Uhrzeigerrichtung" },
    { 921, u"Kreissegment, links beginnend in Uhrzeigerrichtung" },
    { 922, u"Kreissegment, oben beginnend in Uhrzeigerrichtung" },
    { 923, u"Kreissegment, rechts beginnend gegen Uhrzeigerrichtung" },
    { 924, u"Kreissegment, unten beginnend gegen Uhrzeigerrichtung" },
    { 925, u"Kreissegment, links beginnend gegen Uhrzeigerrichtung" },
    { 926, u"Kreissegment, oben beginnend gegen Uhrzeigerrichtung" },
    { 927, u"Mehrere Kreissegmente, rechts beginnend" },
    { 928, u"Mehrere Kreissegmente, unten beginnend" },
    { 929, u"Mehrere Kreissegmente, links beginnend" },
    { 930, u"Mehrere Kreissegmente, oben beginnend" },
    { 931, u"Überschieben von außen zur Mitte" },
    { 932, u"Überschieben mehrere Rechtecke vergrößern" },
    { 933, u"Überschieben mehrere Rechtecke verkleinern" },
    { 934, u"Zoomen mehrere Rechtecke vergrößern" },
    { 935, u"Zoomen mehrere Rechtecke verkleinern" },
    { 936, u"Überschieben diagonal von innen nach außen (1)" },
    { 937, u"Überschieben diagonal von innen nach außen (2)" },
    { 938, u"Überschieben diagonal von außen nach innen (1)" },
    { 939, u"Überschieben diagonal von außen nach innen (2)" },
    { 940, u"Überschieben mehrere Rechtecke (nach Mitte)" },
    { 941, u"Überschieben mehrere Rechtecke mit Drehung (nach Mitte)" },
    { 942, u"Überschieben mehrere Ellipsen (nach Mitte)" },
    { 943, u"Überschieben mehrere Ellipsen mit Drehung (nach Mitte)" },
    { 944, u"Überschieben 2 Rauten von innen nach außen" },
    { 945, u"Überschieben 4 Dreicke von innen nach außen" },
    { 946, u"Überschieben 4 Dreicke von außen nach innen" },
    { 947, u"Überschieben 3 Rechtecke von außen nach innen" },
    { 948, u"Überschieben 3 Rechtecke von innen nach außen" },
    { 949, u"Mosaik (fein)" },
    { 950, u"Überschieben von der Mitte nach links/rechts, große Sägezähne" },
    { 951, u"Überschieben von der Mitte nach links/rechts, kleine Sägezähne" },
    { 952, u"Überschieben von der Mitte nach oben/unten, große Sägezähne" },
    { 953, u"Überschieben von der Mitte nach oben/unten, kleine Sägezähne" },
    { 954, u"Überschieben von der Mitte nach links/rechts, große Rechteckzähne" },
    { 955, u"Überschieben von der Mitte nach links/rechts, kleine Rechteckzähne" },
    { 956, u"Überschieben von der Mitte nach oben/unten, große Rechteckzähne" },
    { 957, u"Überschieben von der Mitte nach oben/unten, kleine Rechteckzähne" },
    { 958, u"Überschieben Stern einfach" },
    { 959, u"Überschieben Stern doppelt" },
    { 960, u"Überschieben Stern Muster1" },
    { 961, u"Überschieben Stern dreifach" },
    { 962, u"Überschieben Stern Muster2" },
    { 963, u"Überschieben Stern Muster3" },
    { 964, u"Zoom von der Mitte nach außen (horizontal)" },
    { 965, u"Zoom von außen zur Mitte (horizontal)" },
    { 966, u"Zoom von außen zur Mitte (horizontal verzerrt)" },
    { 967, u"Zoom von der Mitte nach außen (horizontal verzerrt)" },
    { 968, u"Herausschieben von links nach rechts" },
    { 969, u"Herausschieben von rechts nach links" },
    { 970, u"Herausschieben von oben nach unten" },
    { 971, u"Herausschieben von unten nach oben" },
    { 972, u"Wechseln" },
    { 973, u"Überblendung mit dynamischer Breite" },
    { 974,
        u"Es werden zwei Bilder mit der unten angegebenen Größe gebildet und bei jedem Durchlauf %d-mal "
        u"überblendet.\nDie Zeitangabe ist der Durchschnittswert in Millisekunden." },
    { 975,
        u"Der zur Verfügung stehende Festplattenspeicher auf Laufwerk '%s' beträgt %d MByte\nund ist "
        u"weniger als die geforderte  Mindestgröße von %d MByte.\n\nSoll der laufende Vorgang jetzt "
        u"abgebrochen werden (wird empfohlen)?" },
    { 976, u"Bänder horizontal schmal" },
    { 977, u"Bänder vertikal schmal" },
    { 978, u"Bänder diagonal schmal (von links oben nach rechts unten)" },
    { 979, u"Bänder diagonal schmal (von rechts oben nach links unten)" },
    { 980, u"Bänder schmal in Uhrzeigerrichtung drehend" },
    { 981, u"Bänder schmal entgegen Uhrzeigerrichtung drehend" },
    { 982, u"Bänder horizontal breit" },
    { 983, u"Bänder vertikal breit" },
    { 984, u"Bänder diagonal breit (von links oben nach rechts unten)" },
    { 985, u"Bänder diagonal breit (von rechts oben nach links unten)" },
    { 986, u"Bänder breit in Uhrzeigerrichtung drehend" },
    { 987, u"Bänder breit entgegen Uhrzeigerrichtung drehend" },
    { 990, u"Fehler bei der Konvertierung der Datei:\n%s" },
    { 991, u"Die Korvinax:\n%s\nist veraltet.\nSie benötigen eine neuere Version." },
    { 992, u"Die Bildnummer muß zwischen %d und %d liegen!" },
    { 1000, u"Der Bilddatei: '%s' ist die Audiodatei: '%s' zugeordnet." },
    { 1001, u"Fehler in der Datenbank" },
    { 1002, u"Soll die laufende Aktion abgebrochen werden ?" },
    { 1341, u"Es ist kein Eintrag ausgewählt." },
    { 1491, u"Hinweis: Mit gedrückter ALT-Taste können die Bilder verschoben werden." },
    { 1492, u"Hinweis: Die Bilder werden verschoben." },
    { 2000, u"Den Eintrag des Feldes Beschreibung in die anderen Textfelder kopieren." },
    { 2001, u"Inhalt aller Felder löschen" },
    { 2002, u"Suche beginnen" },
    { 2003, u"Name der aktuellen Datenbank" },
    { 2004, u"Auswahl der Datenbanken für die Suche" },
    { 2015,
        u"Soll die Datenbank verdichtet werden ?\nDadurch wird die Datenbankdatei verkleinert.\n\nACHTUNG: "
        u"Dieser Vorgang kann mehrere Minuten dauern." },
    { 2627, u"Schlüsselwortauswahl\nSchlüsselwörter aus dem Schlüsselwortbaum auswählen" },
    { 2651,
        u"Sortiernummer\nSortiernummer des Bildes (nur Ziffern); bestimmt die Reihenfolge beim Sortieren "
        u"nach Sortiernummer" },
    { 2800, u"Das Bild wird in der Originalgröße ausgegeben." },
    { 2801, u"Das Bild wird in der Originalgröße ausgegeben, jedoch nicht größer als die Anzeigefläche." },
    { 2802, u"Das Bild wird an die Anzeigefläche angepaßt. D.h. entsprechend vergrößert oder verkleinert." },
    { 2803,
        u"Das Bild wird an die Höhe der Anzeigefläche angepaßt. D.h. entsprechend vergrößert oder "
        u"verkleinert." },
    { 2804,
        u"Das Bild wird an die Breite der Anzeigefläche angepaßt. D.h. entsprechend vergrößert oder "
        u"verkleinert." },
    { 2805, u"Das Bild wird in halber Größe angezeigt." },
    { 2806, u"Das Bild wird in drittel Größe angezeigt." },
    { 2807, u"Das Bild wird in doppelter Größe angezeigt." },
    { 2808, u"Das Bild wird in dreifacher Größe angezeigt." },
    { 2809, u"Die Bildgröße wird durch die Stellung des Regler rechts daneben bestimmt." },
    { 2810,
        u"Das Bild wird in Originalgröße ausgegeben. Ist es kleiner als die Anzeigefläche, so wird es "
        u"gekachelt." },
    { 2893, u"Kurzfassung\nDas Bild gehört zur Kurzfassung (z. B. für eine kurze Diashow)" },
    { 2900,
        u"ACHTUNG:  Wenn Sie diese Option auswählen, werden die Bilder in KEINE Datenbank "
        u"importiert.\nDiese Option sollte nur gewählt werden, wenn Sie die Bilder ansehen wollen.\n" },
    { 3145, u"\nAudiodateien müssen den gleichen Namen wie die Bilddateien haben (*.wav oder *.mp3)." },
    { 3150, u"\nDie Diashow/Filmerstellung verwendet kein Audio." },
    { 3151,
        u"\nDie Diashow/Filmerstellung verwendet alle ausgewählten Audiodatein der Registerseite "
        u"\"Audio\"." },
    { 3152,
        u"\nDie Diashow verwendet bildspezifische Audiodateien.\rDie Audiodateien müssen den gleichen Namen "
        u"wie "
        u"die Bilddateien haben (*.wav oder *.mp3)." },
    { 3161, u"\nNeues Bild anzeigen" },
    { 3170, u"Neue Datenbank\nEs wird eine neue Datenbank im markierten Ordner angelegt." },
    { 3171,
        u"Umbenennen\nDer markierte Eintrag (Ordner oder Datenbank) kann umbenannt werden.\rAufruf dieser "
        u"Funktion "
        u"auch mit der Taste F2." },
    { 3172,
        u"Löschen\nDer markierte Eintrag kann gelöscht werden.\rEs können nur leere Ordner gelöscht werden.\r"
        u"Aufruf dieser Funktion auch mit der Taste Entf." },
    { 3173,
        u"Bemerkung\nAn den markierten Datenbank-Eintrag kann eine Bemerkung geschrieben oder geändert "
        u"werden." },
    { 3174, u"Neuer Ordner\nEs wird ein neuer Ordner innerhalb des markierten Eintrages angelegt." },
    { 3175, u"Neuer Ordner in Root\nEs wird ein neuer Ordner in der Root (oberste Ebene) angelegt." },
    { 3176, u"Sortieren\nAlle Einträge werden alphabetisch aufsteigend sortiert." },
    { 3177, u"Aufklappen\nAlle Ordner werden aufgeklappt." },
    { 3178, u"Zuklappen\nAlle Ordner werden zugeklappt." },
    { 3179, u"Aufklappen\nDer markierte Ordner und alle Unterordner werden aufgeklappt." },
    { 3180, u"Zuklappen\nDer markierte Ordner wird zugeklappt." },
    { 3181, u"Name\nName der neuen Korvinax" },
    { 3182,
        u"Verzeichnis\nVerzeichnis für die neue Datenbank.\rRote Verzeichnisnamen kennzeichnen noch nicht "
        u"vorhandene Verzeichnisse. " },
    { 3183, u"Suchen\nVerzeichnis suchen" },
    { 3184,
        u"Entfernen\nDer Verzeichnisname wird aus der Combobox entfernt.\rEs werden keine Verzeichnisse von "
        u"der "
        u"Festplatte gelöscht !!" },
    { 3185, u"Bemerkung\nHier kann eine Bemerkung für die Datenbank eingetragen werden" },
    { 3186, u"DAO 3.5\nAnlegen einer Access-Datenbank mit der DAO-Version 3.50" },
    { 3187, u"DAO 3.6\nAnlegen einer Access-Datenbank mit der DAO-Version 3.60" },
    { 3188, u"SQLite\nAnlegen einer SQLite-Datenbank" },
    { 3189, u"OK\nAnlegen der neuen Datenbank" },
    { 3190,
        u"Kopie\nAlle Bilder werden als Kopie in das Datenbankverzeichnis abgelegt.\rDas sollte der "
        u"Normalfall sein" },
    { 3191, u"Freier Speicher\nAnzeigen des noch freien Festplattenspeichers für alle Laufwerke." },
    { 5022, u"Überblendung" },
    { 5023, u"Zeit (ms)" },
    { 5024, u"Durchlauf" },
    { 9200, u"Die übergebenen Bilddaten sind beschädigt und können nicht übernommen werden." },
    { 9210,
        u"Die Datenbank \"%s\" ist eine Jet-Datenbank (Korvinax.mdb).\nJet-Datenbanken können in dieser "
        u"Version noch nicht geöffnet werden." },
    { 9211,
        u"Eine Jet-Datenbank (Korvinax.mdb) kann nicht angelegt werden.\nBitte legen Sie eine "
        u"SQLite-Datenbank "
        u"an." },
    { 9212, u"Eine Jet-Datenbank (Korvinax.mdb) kann nicht repariert und komprimiert werden." },
    { 9213, u"Die verdichtete Kopie der Datenbank ist fehlerhaft.\nDie Datenbank bleibt unverändert.\n\n%s" },
    { 9214, u"Die Anzahl der Datensätze weicht ab." },
    { 9220, u"Die Datenbank \"%s\" ist schreibgeschützt.\nDie Änderung kann nicht gespeichert werden." },
    { 9221, u"Die Datenbank \"%s\" kann nicht geöffnet werden und wurde bei der Suche übersprungen." },
    { 9222,
        u"Die Datei \"%s\" ist keine Korvinax-Datenbank: ihr fehlt die Tabelle \"%s\".\nDie Datei wird "
        u"nicht geöffnet und bleibt unverändert." },
    { 9223, u"Die Datenbank \"%s\" ist beschädigt.\nNicht alle Einträge konnten gelesen werden.\n\n%s" },
    { 9230,
        u"Es sind %d Bilder markiert. Auf einmal können höchstens %d Bilder übertragen werden.\nBitte "
        u"markieren Sie weniger Bilder." },
    { 9240, u"Die Datenbank \"%s\" kann nicht geöffnet werden.\n\nMeldung von SQLite: %s" },
    { 9241, u"Die Datenbank \"%s\" kann nicht gelesen werden.\n\nMeldung von SQLite: %s" },
    { 9242,
        u"In die Datenbank \"%s\" kann nicht geschrieben werden. Die Änderung wurde nicht "
        u"gespeichert.\n\nMeldung von SQLite: %s" },
    { 9243,
        u"Die Datenbank \"%s\" kann nicht repariert und komprimiert werden. Die Datei bleibt "
        u"unverändert.\n\nMeldung von SQLite: %s" },
    { 9244,
        u"Die Vorschaubilder der Datenbank \"%s\" können nicht gespeichert werden; sie werden bei jeder "
        u"Anzeige neu erstellt.\n\nMeldung von SQLite: %s" },
    { 9245,
        u"Die Datenbank \"%s\" ist beschädigt und wurde nicht komprimiert: beim Komprimieren gingen die "
        u"Einträge verloren, die nicht mehr gelesen werden können.\nDie Datei bleibt unverändert. Bitte "
        u"sichern Sie sie, bevor Sie weiter damit arbeiten.\n\n%s" },
    { 9246, u"Gelesen wurden %d Einträge." },
    { 9247, u"%d Miniaturbilder gehören zu Bildern einer anderen Datenbank und wurden nicht gespeichert." },
    { 9300,
        u"Die Datenbank \"%s\" ist eine Jet-Datenbank (Korvinax.mdb) und kann nur gelesen "
        u"werden.\nÄnderungen "
        u"können nicht gespeichert werden." },
    { 9301, u"Die Datei \"%s\" ist keine Jet-Datenbank." },
    { 9302,
        u"Die Datenbank \"%s\" hat ein Format, das nicht gelesen werden kann.\nGelesen werden "
        u"Jet-Datenbanken "
        u"der Versionen 3 und 4 (DAO 3.5 und 3.6)." },
    { 9303, u"Die Jet-Datenbank \"%s\" ist beschädigt oder unvollständig und kann nicht gelesen werden." },
    { 9304, u"In der Jet-Datenbank \"%s\" fehlt die Tabelle \"%s\"." },
    { 9305, u"In der Jet-Datenbank \"%s\" fehlt in der Tabelle \"%s\" die Spalte \"%s\"." },
    { 9306,
        u"In der Jet-Datenbank \"%s\" hat die Spalte \"%s\" der Tabelle \"%s\" einen unerwarteten "
        u"Datentyp." },
    { 9307, u"Die Jet-Datenbank \"%s\" kann nicht gelesen werden.\nBitte prüfen Sie die Zugriffsrechte." },
    { 9308, u"Die Jet-Datenbank \"%s\" ist beschädigt.\nNicht alle Einträge konnten gelesen werden." },
    { 9340, u"Die Datenbank \"%s\" kann nicht geöffnet werden.\nDie Datei \"%s\" ist nicht vorhanden." },
    { 9341,
        u"Die Datenbank '%s' ist eine Jet-Datenbank (Korvinax.mdb); ihre Dateien können nicht gelöscht "
        u"werden.\n\nNur aus der Liste entfernen? Alle Dateien bleiben unverändert." },
    { 9342,
        u"Das Verzeichnis \"%s\" der Datenbank '%s' ist nicht vorhanden.\n\nNur aus der Liste "
        u"entfernen?" },
    { 9343,
        u"Die Datei \"%s\" der Datenbank '%s' ist nicht vorhanden; ihre Dateien können nicht gelöscht "
        u"werden.\n\nNur aus der Liste entfernen? Alle Dateien bleiben unverändert." },
    { 9344,
        u"Die Datenbank '%s' wurde nicht vollständig gelöscht und bleibt in der Liste.\nIhre Einträge "
        u"waren nicht alle lesbar, eine ihrer Dateien konnte nicht gelöscht werden, oder die Datei "
        u"Korvinax.ini ist schreibgeschützt." },
    { 9420, u"Beim Speichern von \"%s\" wurden nicht alle Bildeigenschaften übernommen. Es fehlen: %s" },
    { 9500, u"Protokoll" },
    { 9501, u"Reparieren der Datenbank" },
    { 9502, u"Schließen" },
    { 9503, u"Speicheroptionen" },
    { 9504, u"Standardkomprimierung (gute Qualität)" },
    { 9505, u"JPEG-Qualität (0 bis 100):" },
    { 9516, u"Testen der Überblendungen (für Diashow)" },
    { 9740,
        u"Die Sortiernummer muss eine ganze Zahl zwischen 0 und %d sein. Der alte Wert bleibt erhalten." },
    { 9750, u"Bitte geben Sie eine positive ganze Zahl ein." },
    { 9800, u"Erst muss CreateMyWindow aufgerufen werden" },
    { 9801, u"Holvenar nicht möglich" },
    { 9802, u"Der Pfad \"%s\" ist zu lang für die Übergabe an Holvenar." },
    { 9850, u"Das Bild \"%s\" wurde nicht aus der Datenbank gelöscht und bleibt in der Liste." },
    { 9851, u"Die Datei \"%s\" konnte nicht gelöscht werden." },
    { 9852, u"Die Datei \"%s\" konnte nicht in den Papierkorb verschoben werden." },
    { 9853, u"Die Datenbank \"%s\" ist schreibgeschützt." },
    { 9960, u"Bild %s\nkann nicht kopiert werden: %s" },
    { 9961, u"%d Bilder liegen außerhalb der angegebenen Bildgröße und wurden nicht importiert." },
    { 9962, u"Es sind %d Bilder markiert. In die Zwischenablage passen höchstens %d Bilder." },
    { 32775, u"Einstellen von Parametern\nEinstellungen" },
    { 32785, u"nächstes Bild anzeigen\nnächstes Bild (F7)" },
    { 32872, u"Interne Informationen\nInterne Informationen" },
    { 32879, u"Systeminformationen\nSysteminformationen" },
    { 57345, u" " },
    { 59137, u"UF" },
    { 59138, u"NUM" },
    { 59139, u"RF" },
    { 59392, u"Blendet die Symbolleiste ein oder aus.\nSymbolleiste ein/aus" },
    { 59393, u"Blendet die Statusleiste ein oder aus.\nStatusleiste ein/aus" },
};

// Gives the lookups their shared hash, building it from kStrings on the first call. A hash suits
// the sparse numbers: an array indexed by number would need 59394 slots to reach the last row, for
// only a few hundred texts. The result is a const reference, so load and contains can read but not
// insert, and no call copies the hash. It has internal linkage, which leaves the StringTable
// functions as the way in for other code.
const QHash<int, QString>& table()
{
    // The static is initialised when control first passes here, not at program start, so code that
    // runs during the start-up of other translation units can already ask for texts. Since C++11
    // the language runs the lambda once even if several threads arrive together; the others wait
    // until it has finished. The lambda must therefore not call load, contains or format, as that
    // would re-enter this initialisation while it is still in progress. The trailing parentheses
    // call the lambda, so t holds the hash and not the function.
    static const QHash<int, QString> t = [] {
        // The rows are collected in a separate, writable hash because t is const from the moment
        // it exists and could not take inserts. The half-filled state stays inside the lambda, and
        // other callers see the hash only once it is complete.
        QHash<int, QString> h;
        // Makes room for the rows up front so that the hash need not grow and rehash repeatedly
        // while it is filled. std::size takes the count from the array type at compile time, so
        // adding or removing a row needs no second edit here. The cast turns the unsigned size_t
        // into a signed value explicitly; a few hundred rows are far below the int limit. The
        // reservation affects speed only, and the contents would be the same without it.
        h.reserve(int(std::size(kStrings)));
        // Each text is converted once here, so later lookups do no UTF-16 conversion. fromUtf16
        // gets no length and reads up to the terminating zero, copying the characters into a
        // QString of its own. The sorted order of the rows has no influence on lookups. It would
        // matter only for a repeated number: insert replaces the value of an existing key, so the
        // later of two rows would win and the earlier text would be lost without any message.
        for (const Entry& e : kStrings)
            h.insert(e.id, QString::fromUtf16(e.text));
        // Returning the local by name lets it be moved or built directly in t, so the texts are
        // not copied again. Even a copy would be cheap, since QHash shares its data implicitly.
        return h;
    }();
    // The reference is to the function's static and stays valid until static objects are destroyed
    // at program exit. A static object whose constructor finished before the first call here is
    // destroyed after t, so its destructor must not ask for texts.
    return t;
}

} // namespace

namespace StringTable {

// Returns the raw text for a number, with placeholders and line breaks left as they stand in the
// row. For 132 the caller gets a text that still contains %s, so rows with placeholders should go
// through format before they are shown. Rows with several parts are not split either: 144 comes
// back as "0", a line break and the description in a single string, and a caller that wants one
// part must cut it out. Different numbers may yield the same text, as 131 and 133 do, so a text
// cannot be traced back to its number.
QString load(int id)
{
    // value returns a default-constructed, null QString when the number has no row, and it does
    // not add an entry for it. Asking for 136, 0 or a negative number thus gives an empty result
    // without an error or a log entry. No row has an empty text, so isEmpty on the result does
    // reveal an unknown number. Rows 451 and 57345 are not exceptions: they hold one space, which
    // is not empty, although it looks blank on screen. The returned QString shares its characters
    // with the hash until one side is changed, so a caller may edit its copy without altering the
    // table.
    return table().value(id);
}

// Tells whether a number has a row, for callers that must choose another text or report an unknown
// number instead of showing nothing. load gives no such signal beyond an empty string. The answer
// depends on the number alone and says nothing about placeholders: contains(132) is true, yet the
// text still needs an argument. Because the hash does not change after it is built, a result stays
// valid, and a later load of the same number will find its row.
bool contains(int id)
{
    // Tests for the key without fetching the text, so no QString is created. With the rows as they
    // are, 135 gives true, 136 falls into a gap and gives false, and 451 gives true although its
    // text is just a space. Like load, this builds the hash if it is the first request of the run.
    return table().contains(id);
}

// Produces a finished message from a row and the values for its placeholders, which are %s and %d
// in this table. The caller must supply values that fit the row in number, type and order; the
// compiler cannot check this, because the text is picked by a run-time number. Order needs
// particular care between similar rows: 9305 names the database, then the table, then the column,
// while 9306 names the database, then the column, then the table. Anyone who changes the
// placeholders of a row must therefore change its callers as well.
QString format(int id, std::initializer_list<FormatArg> args)
{
    // The lookup comes first and its result is passed on unchecked, so for a number without a row
    // formatPrintf receives an empty format while the arguments are still passed along. Callers
    // that cannot be sure of the number should ask contains beforehand. For 262, "%d von %d", the
    // arguments 3 and 10 are meant to give "3 von 10". Both the temporary text and the array
    // behind args live until formatPrintf has returned. Copying an initializer_list copies only a
    // view of that array and not its elements, so it must not be kept for use after the call.
    return formatPrintf(load(id), args);
}

} // namespace StringTable
