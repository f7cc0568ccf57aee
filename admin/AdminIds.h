#pragma once
// Numbered resources only the administration library uses: its dialogs, controls and strings.
// Numbered resources keep the numbers they always had: settings, command files and tests refer to
// them. A widget that stands for a numbered control carries the object name "ctl_<number>". Each
// header holds the numbers of one owner; a file includes the headers whose numbers it uses, and a
// number is given once within its kind (the layering test checks both).

namespace Res {

// Strings of the messages below the shell, by number. Numbers from 9200 on are the program's own
// additions (messages the Windows program did not have).

// SQLite failures the user sees: the file, then the library's own text (for support).
/// Deleting a database whose files cannot go; each ends "Nur aus der Liste entfernen?": a Jet
/// database (the name), a missing folder (the folder, the name), a missing database file (the
/// file, the name).
constexpr int IDS_LOESCHEN_JET_NUR_LISTE = 9341;
constexpr int IDS_LOESCHEN_ORDNER_FEHLT = 9342;
constexpr int IDS_LOESCHEN_DATEI_FEHLT = 9343;
/// "Die Datenbank '%s' wurde nicht vollständig gelöscht und bleibt in der Liste. ..." with the
/// reasons it can have (the name)
constexpr int IDS_DATENBANK_NICHT_GELOESCHT = 9344;

// Importing pictures from folders, the clipboard and drops.
constexpr int IDS_IMPORT_VERZEICHNIS = 153; // "Verzeichnis für den Bildimport auswählen"
constexpr int IDS_BILD_AUS_ZWISCHENABLAGE = 173; // "Bild ist aus der Zwischenablage"
constexpr int IDS_SUCHE_BILDDATEIEN_IN = 240; // "Suche Bilddateien in %s ..."
constexpr int IDS_TESTE_BILDDATUM = 258; // "Teste Bilddatum ..."
/// "Der zur Verfügung stehende Festplattenspeicher auf Laufwerk '%s' beträgt %d MByte ..." (drive, free MB,
/// minimum MB)
constexpr int IDS_IMPORT_WENIG_PLATZ = 975;
constexpr int IDS_NUR_ANZEIGEN_WARNUNG = 2900; // "ACHTUNG:  Wenn Sie diese Option auswählen, ..."
/// "Bild %s\nkann nicht kopiert werden: %s" (the path, the system's text)
constexpr int IDS_IMPORT_NICHT_KOPIERT = 9960;
/// "%d Bilder liegen außerhalb der angegebenen Bildgröße und wurden nicht importiert."
constexpr int IDS_IMPORT_GEFILTERT = 9961;
/// "Bild %s\nkann nicht gespeichert werden: %s" (the path, the reason; a library's own words after it)
constexpr int IDS_IMPORT_GRUND = 9620;

// The reasons of the import's error list.
constexpr int IDS_IMPORT_GRUND_FEHLT = 9621; // "Die Datei ist nicht vorhanden."
constexpr int IDS_IMPORT_GRUND_FORMAT = 9622; // "Das Dateiformat ist unbekannt oder ..."
constexpr int IDS_IMPORT_GRUND_DATEN = 9623; // "Die Bilddaten sind beschädigt ..."
constexpr int IDS_IMPORT_GRUND_EINTRAG = 9624; // "Der Datenbankeintrag kann nicht angelegt werden."
constexpr int IDS_IMPORT_GRUND_ZIEL_VORHANDEN = 9625; // "Die Zieldatei %s ist schon vorhanden ..." (path)
constexpr int IDS_IMPORT_GRUND_SPEICHERN = 9626; // "Die Bilddatei kann nicht im Datenbankordner ..."
constexpr int IDS_IMPORT_GRUND_COMMIT = 9627; // "Die Datenbank hat die Einträge nicht übernommen."
constexpr int IDS_IMPORT_GRUND_UNERWARTET = 9628; // "Beim Lesen der Datei ist ein unerwarteter ..."
constexpr int IDS_IMPORT_GRUND_ABGEBROCHEN = 9629; // "Der Import wurde vor diesem Bild abgebrochen."
/// "Es sind %d Bilder markiert. In die Zwischenablage passen höchstens %d Bilder." (marked, the most)
constexpr int IDS_ZWISCHENABLAGE_ZU_VIELE = 9962;

// Labels of the progress bar.
constexpr int IDS_IMPORTIERE_BILDER = 224;

// The import of an exchange-file pair ".krx".
/// "Die Importdateien haben falsches Format oder passen nicht zueinander. ..." (text path, data path)
constexpr int IDS_PAAR_FALSCHES_FORMAT = 285;
constexpr int IDS_PAAR_FILEIMPORT = 286; // "Fehler beim Fileimport\n%s"
constexpr int IDS_PAAR_NICHT_IMPORTIERT = 287; // "Folgende Bilder konnten nicht importiert werden"
/// "Bild %d (%s): die Dateiendung '%s' ist nicht zulässig. ..." (number, origin, extension)
constexpr int IDS_PAAR_EXTENSION = 9680;
/// "Bild %d (%s): die Bilddaten liegen außerhalb der Datei '%s'." (number, origin, data file)
constexpr int IDS_PAAR_AUSSERHALB = 9681;
constexpr int IDS_PAAR_ZU_GROSS = 9682; // "Bild %d (%s): die Bilddaten sind mit %s Bytes zu groß."
/// "Die Datei '%s' endet mitten in einem Bild. Die folgenden Bilder fehlen." (text file)
constexpr int IDS_PAAR_ABGESCHNITTEN = 9683;
/// "Bild %d (%s): die Bilddaten können nicht gelesen werden.\n%s" (number, origin, system text)
constexpr int IDS_PAAR_LESEFEHLER = 9685;
constexpr int IDS_PAAR_BILD_GRUND = 9686; // "Bild %d (%s): %s" (number, origin, reason)
constexpr int IDS_PAAR_BILD_NAME = 9687; // "Bild %d (%s)" (number, origin): a picture of the pair

// The picture import's dialogs and their controls.
constexpr int IDD_SHOW_BILDER = 135; // "Bilder anzeigen"
constexpr int IDD_IMPORT = 136; // "Bilder importieren"
constexpr int IDD_IMPORT_ODER_ANZEIGE = 227; // "Import oder Anzeige"
constexpr int IDD_UPDATE_FROM_CLIPBOARD = 346; // "Überschreiben von der Zwischenablage"
constexpr int IDD_BILDKONVERTIERUNG = 355; // "Bildkonvertierung"
constexpr int IDC_IMPORT_VERZEICHNIS = 1012;
constexpr int IDC_IMPORT_REKURSIV = 1013;
constexpr int IDC_IMPORT_JPG = 1014;
constexpr int IDC_IMPORT_BMP = 1015;
constexpr int IDC_IMPORT_TIF = 1016;
constexpr int IDC_IMPORT_GIF = 1017;
constexpr int IDC_IMPORT_PNG = 1018;
constexpr int IDC_IMPORT_WMF = 1019;
constexpr int IDC_IMPORT_ICO = 1020;
constexpr int IDC_IMPORT_PIXEL_VON = 1021;
constexpr int IDC_IMPORT_PIXEL_BIS = 1022;
constexpr int IDC_IMPORT_ALS_ORIGINAL = 1027; // then 1028 BMP, 1029 GIF, 1030 PNG, 1031 TIF, 1032 JPG
constexpr int IDC_IMPORT_DATUM_VON = 1103;
constexpr int IDC_IMPORT_DATUM_BIS = 1104;
constexpr int IDC_IMPORT_ALS_GRUPPE = 1151;
constexpr int IDC_IMPORT_LAUFWERKE = 1155;
constexpr int IDC_IMPORT_DURCHSUCHEN = 3102;
constexpr int IDC_KONV_PROZENT = 1001;
constexpr int IDC_KONV_QUALITAET = 1303;
constexpr int IDC_KONV_EIGENSCHAFTEN = 1387;
constexpr int IDC_KONV_BREITE = 1496;
constexpr int IDC_KONV_HOEHE = 1497;
constexpr int IDC_KONV_MODUS_PROZENT = 1500;
constexpr int IDC_KONV_MODUS_ORIGINAL = 1502;
constexpr int IDC_KONV_MODUS_OPTIONEN = 1536;
constexpr int IDC_KONV_GRUPPE = 2952;
constexpr int IDC_KONV_METHODE_LABEL = 2953;
constexpr int IDC_KONV_METHODE = 3115;
constexpr int IDC_KONV_MODUS_BOX = 8001;
constexpr int IDC_IOA_IMPORTIEREN = 1278;
constexpr int IDC_IOA_ANZEIGEN = 1279;
constexpr int IDC_IOA_DATENBANK = 2507;
constexpr int IDC_IOA_REKURSIV = 2551;
constexpr int IDC_UFC_LISTE = 1075;
constexpr int IDC_UFC_TITEL = 1310;
constexpr int IDC_UFC_ALLE = 1428;
constexpr int IDC_UFC_KEINE = 1429;
constexpr int IDC_UFC_STANDARD = 1430;

// The settings sheet "Einstellungen" and its pages (shell/param/Param*). Pages reuse control numbers
// of other dialogs; each page is its own window, so the names stay unique within it.
constexpr int IDD_PARAM_IMPORT = 450;

// "Import"
constexpr int IDC_IMP_KAMERA = 8128;
constexpr int IDC_IMP_BEISPIELE = 8125;
constexpr int IDC_IMP_HINWEIS = 2537;
constexpr int IDC_IMP_MUSTER_AUDIO = 2693;
constexpr int IDC_IMP_MUSTER_BILD = 2692;
constexpr int IDC_IMP_AUDIO = 8126;
constexpr int IDS_IMP_BEISPIEL = 1000; // "Der Bilddatei: '%s' ist die Audiodatei: '%s' zugeordnet."

// Creating and managing databases and the drive lists (admin/DlgDBNeu, DlgKuvoVerwaltung,
// DlgLaufwerke, DlgFreeSpeicher).
/// "Der Korvinaxname %s ist bereits vorhanden !\nBitte einen anderen Namen eingeben." (the name)
constexpr int IDS_NAME_VORHANDEN_DB = 132;
/// "Das Verzeichnis '%s'\nist schon vorhanden. ..." (the folder)
constexpr int IDS_VERZEICHNIS_VORHANDEN = 135;
constexpr int IDS_NAME_LEER = 143; // "Der Korvinaxname ist leer."
constexpr int IDS_VERZEICHNIS_NEUE_KORVINAX = 152; // title of the folder browser
/// "Wollen Sie die Datenbank '%s' wirklich löschen ? ... einschließlich der Bilder gelöscht." (the name)
constexpr int IDS_DB_LOESCHEN_MIT_BILDERN = 229;
constexpr int IDS_KEINE_DATENBANKVERSION = 243; // "Keine geeignete Datenbankversion ..."
constexpr int IDS_BILDER_ALS_VERKNUEPFUNG = 337; // "Wenn diese Option nicht angekreuzt wird, ..."
/// "Wollen Sie die Datenbank '%s' wirklich löschen ? ... Jedoch keine Bilder." (the name)
constexpr int IDS_DB_LOESCHEN_OHNE_BILDER = 346;
/// "... Es werden nur die zugehörenden Einträge aus der Datei Korvinax.ini gelöscht. ..." (the name)
constexpr int IDS_DB_LOESCHEN_NUR_INI = 347;
constexpr int IDS_KEIN_VERZEICHNIS = 384; // "Kein Verzeichnis angegeben"
constexpr int IDS_ORDNER = 389; // "Ordner": label of a new tree folder
constexpr int IDS_VERZEICHNIS_PUNKT
    = 679; // "Das letzte Zeichen im Verzeichnisnamen darf nicht Punkt '.' sein."
constexpr int IDD_DB_NEU = 132; // "Neue Korvinax anlegen"; its tips are the strings of its control numbers
constexpr int IDC_DBNEU_NAME = 3181;
constexpr int IDC_DBNEU_VERZEICHNIS = 3182; // combo box with the history "DB_NEU_PATH"
constexpr int IDC_DBNEU_DURCHSUCHEN = 3102; // "..." (tip: string 3183)
constexpr int IDC_DBNEU_HISTORIE_LOESCHEN = 3184;
constexpr int IDC_DBNEU_BEMERKUNG = 1056; // tip: string 3185
constexpr int IDC_DBNEU_KOPIE = 1101; // tip: string 3190
constexpr int IDC_DBNEU_DAO35 = 1162; // tips: strings 3186-3188
constexpr int IDC_DBNEU_FREI = 1465; // "Freier Speicher ..." (tip: string 3191)
constexpr int IDD_LAUFWERKE = 171; // "Laufwerke auswählen"
constexpr int IDC_LAUFWERKE_LISTE = 1156;
constexpr int IDD_FREE_SPEICHER = 201; // "Freier Speicher"; its list is 1075, "Schließen" is 2
constexpr int IDD_KUVO_VERWALTUNG = 235; // "Datenbankverwaltung"; its buttons' tips are their strings
constexpr int IDC_VERW_BAUM = 2554;
constexpr int IDC_VERW_NEUE_DB = 3170;
constexpr int IDC_VERW_UMBENENNEN = 3171;
constexpr int IDC_VERW_LOESCHEN = 3172;
constexpr int IDC_VERW_BEMERKUNG = 3173;
constexpr int IDC_VERW_NEUER_ORDNER = 3174;
constexpr int IDC_VERW_NEUER_ORDNER_ROOT = 3175;
constexpr int IDC_VERW_SORTIEREN = 3176;
constexpr int IDC_VERW_ALLE_AUF = 3177; // "++"
constexpr int IDC_VERW_ALLE_ZU = 3178; // "--"
constexpr int IDC_VERW_AUF = 3179; // "+"
constexpr int IDC_VERW_ZU = 3180; // "-"
constexpr int IDC_VERW_UNSICHTBAR = 2939;
constexpr int IDC_VERW_INFO = 1550;
constexpr int IDC_VERW_OK = 2561;
constexpr int IDC_VERW_ABBRECHEN = 1338;
constexpr int IDC_VERW_INFOTIP = 2567;
constexpr int IDD_KUVO_AUSWAHL = 236; // "Datenbank auswählen"; OK is 1, "Abbrechen" 2
constexpr int IDC_AUSW_BAUM = 2554;
constexpr int IDC_AUSW_INFO = 1550;
constexpr int IDC_AUSW_ALLE = 1428; // "Alles markieren"
constexpr int IDC_AUSW_KEINE = 1429; // "Nichts markieren"
constexpr int IDC_AUSW_INFOTIP = 2567;
constexpr int IDS_DATENBANKEN_ANKREUZEN = 388;

// The facts on databases (admin/): the open database, its extra counts, all databases at once,
// and a database's remark.
constexpr int IDD_INFO = 140; // "Informationen zur aktuellen Datenbank"
constexpr int IDC_INFO_NAME = 1077;
constexpr int IDC_INFO_VERZEICHNIS = 1078;
constexpr int IDC_INFO_BEMERKUNG = 1056;
constexpr int IDC_INFO_ANZAHL = 1079;
constexpr int IDC_INFO_GROESSE = 1080;
constexpr int IDC_INFO_FREI = 1084; // on the warning colour below 100 MB
constexpr int IDC_INFO_ANGEZEIGT = 1082;
constexpr int IDC_INFO_MARKIERT = 1083;
constexpr int IDC_INFO_DATEI = 1003;
constexpr int IDC_INFO_DATEIGROESSE = 1085;
constexpr int IDC_INFO_KOPIEN = 1101;
constexpr int IDC_INFO_NURLESEN = 1102;
constexpr int IDC_INFO_VERSION = 1164; // "SQLite", "DAO 3.5", "DAO 3.6" or empty
constexpr int IDC_INFO_ERWEITERT = 1121; // "Erweitert..."
constexpr int IDS_WENIG_FREIER_PLATZ = 228; // "Das Laufwerk, auf dem Ihre Korvinax steht ... %d MBytes. ..."
constexpr int IDS_AKTIVE_BITMAPS = 235; // "Aktive Bitmaps = %d\r\nAktive Miniaturbilder = %d\r\n"
constexpr int IDD_INFO_ERWEITERT = 153; // "Zusätzliche Informationen"
constexpr int IDC_INFO_ERWEITERT_TEXT = 1122;
constexpr int IDD_INFO_KUVO_ALL = 199; // "Alle Datenbanken auf einen Blick"
constexpr int IDC_ALLE_LISTE = 1075;
constexpr int IDC_ALLE_HINWEIS = 1265; // "Aufruf der ausgewählten Datenbank mit Doppelklick" in dark blue
constexpr int IDS_SPALTE_DATENBANK = 661; // column titles 661 to 668
constexpr int IDS_ART_LINK = 670; // "Link"
constexpr int IDS_ART_KOPIE = 671; // "Kopie"
constexpr int IDS_ART_VERKNUEPFUNG = 672; // "Verknüpfung"
constexpr int IDD_BEMERKUNG = 266; // "Bemerkung"
constexpr int IDC_BEMERKUNG_TEXT = 1056; // at most 75 characters
constexpr int IDC_BEMERKUNG_DATENBANK = 2507; // read-only

// The database test (admin/DlgDatenbankTest) with its two result dialogs, and the lines of its
// silent run for the archive.
constexpr int IDD_DATENBANK_TEST = 174; // "Test der Datenbank"
constexpr int IDC_TEST_REPARIEREN = 2669; // "Datenbank reparieren und komprimieren (wird empfohlen)"
constexpr int IDC_TEST_DATEIEN = 1165; // entries without files
constexpr int IDC_TEST_WAISEN = 1166; // files without entries (databases that keep copies)
constexpr int IDC_TEST_LESBARKEIT = 1169; // every picture file decodes
constexpr int IDC_TEST_BILDANZEIGE = 2605; // "Mit Bildanzeige"
constexpr int IDC_TEST_AKTION = 1171; // the step running
constexpr int IDC_TEST_OBJEKT = 1430; // the file or key under test
constexpr int IDC_TEST_ZAEHLER = 1167; // "%d / %d"
constexpr int IDC_TEST_TESTEN = 1168; // "Testen", the default button
constexpr int IDC_TEST_PROGRESS = 1149;
constexpr int IDC_TEST_ANZEIGE = 1268; // the area the pictures are shown in
constexpr int IDD_TEST_ANZEIGE = 175; // "Ergebnis": entries to delete
constexpr int IDD_TEST_ANZEIGE2 = 219; // "Ergebnis": files to delete, or unreadable files
constexpr int IDC_TEST_ERGEBNIS_TEXT = 1332;
constexpr int IDC_TEST_ERGEBNIS_LISTE = 1075;
constexpr int IDC_TEST_ERGEBNIS_LOESCHEN = 1004; // "Ja, alle löschen" / "Löschen ..."
/// "Die Datei: "%s" ist keine erlaubte Bilddatei." (the path)
constexpr int IDS_TEST_KEINE_BILDDATEI = 176;
/// "Die Datei: "%s" steht auf der Festplatte, jedoch nicht in der Datenbank." (the path)
constexpr int IDS_TEST_DATEI_OHNE_EINTRAG = 180;
constexpr int IDS_TEST_KEINE_FEHLER = 244; // "Keine Fehler in der Datenbank gefunden."
constexpr int IDS_TEST_DATEIEN_FEHLEN = 270; // "Die folgenden Dateien stehen in der Korvinax, ..."
constexpr int IDS_TEST_INKONSISTENT = 271; // "Für die folgenden Dateien ist die Datenbank inkonsistent."
constexpr int IDS_TEST_DATEIEXISTENZ = 299; // "Test Dateiexistenz: %s" (the path)
constexpr int IDS_TEST_MINIATURBILD = 300; // "Test Miniaturbild: Key=%I64d" (the key)
constexpr int IDS_TEST_WAISEN = 336; // "Die folgenden Dateien sind auf der Festplatte, ..."
constexpr int IDS_TEST_EINLESEN = 395; // "Einlesen ..."
constexpr int IDS_TEST_TESTE_BILD = 396; // "Teste Bild ..."
constexpr int IDS_TEST_LOESCHEN = 397; // "Löschen ..."
constexpr int IDS_TEST_LESEFEHLER = 399; // "Die unten stehenden Dateien lieferten einen Fehler"
constexpr int IDS_TEST_NICHT_AUSGEFUEHRT
    = 9670; // the checks a result list ended the run before (their names)
constexpr int IDS_TEST_NAME_WAISEN = 9671; // "Bilddateien ohne Eintrag in der Datenbank"
constexpr int IDS_TEST_NAME_LESBARKEIT = 9672; // "Lesbarkeit der Bilddateien"
constexpr int IDS_TEST_GRUND_DATEI_FEHLT = 9673; // why a file is not readable: ...
constexpr int IDS_TEST_GRUND_DATEI_LEER = 9674;
constexpr int IDS_TEST_GRUND_NICHT_ZU_OEFFNEN = 9675;
constexpr int IDS_TEST_GRUND_BESCHAEDIGT = 9676;
constexpr int IDS_TEST_GRUND_FORMAT = 9677;
constexpr int IDS_TEST_GRUND_ZU_GROSS = 9678;
constexpr int IDS_TEST_GRUND_MIT_MELDUNG = 9679; // the reason, the library and its words
constexpr int IDS_TEST_REPARIEREN = 609; // "Reparieren ..."
/// "Die Datenbank: '%s' ist inkonsistent. Datei: '%s', Key: %I64d" (name, path, key)
constexpr int IDS_TEST_DB_INKONSISTENT = 660;
/// "Möchten Sie die %d markierten Bilder von der Festplatte löschen ?" (the count)
constexpr int IDS_TEST_LOESCHEN_FRAGE_N = 2901;
constexpr int IDS_TEST_LOESCHEN_FRAGE_1 = 2902; // "Möchten Sie das 1 markierte Bild ..."
constexpr int IDS_TEST_KEIN_EINTRAG = 2903; // "Kein Eintrag ausgewählt"

// The archive of many databases (admin/DlgArchiv) and its options (admin/DlgArchivOption).
constexpr int IDD_ARCHIV = 319; // "Datenbanken archivieren"
constexpr int IDC_ARCHIV_LISTE = 1075;
constexpr int IDC_ARCHIV_ZIEL = 2692; // the target root, beside "Zielverzeichnis"
constexpr int IDC_ARCHIV_WAEHLEN = 2797; // "..."
constexpr int IDC_ARCHIV_ARCHIVIEREN = 2796; // "Archivieren ..."
constexpr int IDC_ARCHIV_KOMPRIMIEREN = 2807; // "Komprimieren"
constexpr int IDC_ARCHIV_TESTEN = 2808; // "Testen"
constexpr int IDC_ARCHIV_ESC = 2811; // "Abbrechen mit der Taste ESC" in dark blue, while an action runs
constexpr int IDC_ARCHIV_GESAMT = 1491; // the overall bar: one step per database
constexpr int IDC_ARCHIV_GESAMT_TEXT = 2801; // "Gesamtfortschritt"
constexpr int IDC_ARCHIV_EINZELN = 2803; // the item bar: progress within a database
constexpr int IDC_ARCHIV_VERZEICHNIS = 2799; // the folder at work; after an action its result
constexpr int IDC_ARCHIV_NAME = 2802; // the display name at work
constexpr int IDD_ARCHIV_OPTION = 320; // "Einstellungen für das Archivieren (Kopieren)"
constexpr int IDC_ARCHIV_NUR_ARCHIVBIT = 2821; // copy only changed files
constexpr int IDC_ARCHIV_ARCHIVBIT_LOESCHEN = 2822; // nothing to clear on Linux: disabled
constexpr int IDC_ARCHIV_LOESCHHINWEIS = 1265; // " Das Löschen erfolgt ohne weitere Nachfrage!!" in red
constexpr int IDC_ARCHIV_BENENNUNG = 2823; // radios 2823, 2824: naming 0 and 1
constexpr int IDC_ARCHIV_VORHANDEN = 2825; // radios 2825 to 2829: existing target 0 to 4
constexpr int IDS_ARCHIV_ORDNER_WAEHLEN = 349; // "Verzeichnis für das Archiv auswählen"
constexpr int IDS_KEINE_DATENBANK_AUSGEWAEHLT = 645; // "Keine Datenbank ausgewählt !"
constexpr int IDS_ARCHIV_ERGEBNIS = 646; // "%d Datenbank(en) erfolgreich archiviert.\n%d ..." (two counts)
constexpr int IDS_ARCHIV_SCHREIBGESCHUETZT = 648; // "Die Datenbank: '%s' ist schreibgeschützt. ..." (name)
constexpr int IDS_KOMPRIMIERUNG_FEHLER = 650; // "Fehler bei der Komprimierung"
constexpr int IDS_ARCHIV_OHNE_FEHLER = 652; // "Keine Fehler bei der Archivierung aufgetreten."
constexpr int IDS_ARCHIV_FEHLER = 653; // "Fehler bei der Archivierung"
constexpr int IDS_ARCHIV_FEHLERHAFT = 655; // "Die Datenbank: '%s' ist fehlerhaft" (name)
constexpr int IDS_ARCHIV_TEST_FEHLER = 656; // "Fehler beim Testen"
constexpr int IDS_ARCHIV_TEST_OHNE_FEHLER = 657; // "Keine Fehler bem Testen aufgetreten."
constexpr int IDS_ARCHIV_NICHT_ZU_OEFFNEN = 658; // "Die Datenbank: '%s' kann nicht geöffnet werden" (name)
constexpr int IDS_SPALTE_KOPIE_LINK = 669; // "Kopie / Link"
constexpr int IDS_SPALTE_GEAENDERT = 682; // "zuletzt geändert"
/// The target is the database's own folder, lies in it or holds it (name, target).
constexpr int IDS_ARCHIV_ZIEL_IST_QUELLE = 9760;
/// An existing target that is no earlier archive is not deleted (name, target).
constexpr int IDS_ARCHIV_ZIEL_FREMD = 9761;
/// Esc stopped the copy of a database (name, target).
constexpr int IDS_ARCHIV_KOPIE_ABGEBROCHEN = 9762;
/// The database file could not be copied (file, reason).
constexpr int IDS_ARCHIV_SICHERUNG = 9763;
/// The earlier archive could not be emptied (target).
constexpr int IDS_ARCHIV_NICHT_GELEERT = 9764;
constexpr int IDS_ARCHIVBIT_TIPP = 9765; // the tip of 2822: Linux has no archive attribute

// The outside databases: search (317), import (239), link (345).
constexpr int IDD_EXTERNE_SUCHEN = 317; // "Externe Datenbanken suchen"
constexpr int IDD_EXTERNE_IMPORTIEREN = 239; // "Externe Datenbank importieren"
constexpr int IDD_EXTERNE_VERKNUEPFEN = 345; // "Externe Datenbanken verknüpfen"
constexpr int IDC_EXTERN_VERZEICHNIS = 1012;
constexpr int IDC_EXTERN_REKURSIV = 1013;
constexpr int IDC_EXTERN_VERKUERZT = 2772;
constexpr int IDC_EXTERN_READONLY = 2769;
constexpr int IDC_EXTERN_ALLE = 1278;
constexpr int IDC_EXTERN_MARKIERTE = 1279;
constexpr int IDC_EXTERN_DURCHSUCHEN = 3102; // "..."
constexpr int IDC_EXTERN_LAUFWERKE = 1155;
constexpr int IDC_EXTERN_SUCHEN = 2763;
constexpr int IDC_EXTERN_HINWEIS = 2770;
constexpr int IDC_EXTERN_FORTSCHRITT = 1149;
constexpr int IDC_EXTERN_TEMPORAER = 2767;
constexpr int IDC_EXTERN_PERMANENT = 2766;
constexpr int IDC_EXTERN_KOPIEREN = 2668;
constexpr int IDC_EXTERN_LADEN = 2768;
constexpr int IDC_EXTERN_ANZEIGEN = 1181;
constexpr int IDC_EXTERN_NOTIZ = 1265; // dark blue note
constexpr int IDC_EXTERN_TITEL = 1310;
constexpr int IDC_EXTERN_LISTE = 1016;
constexpr int IDC_EXTERN_INFO_TEXT = 1469; // import: "Externer Datenbank (%s) auswählen"
constexpr int IDC_VERK_VERZEICHNIS = 2747;
constexpr int IDC_VERK_ORDNER = 2896;
constexpr int IDC_VERK_READONLY = 1102;
constexpr int IDC_VERK_DURCHSUCHEN = 2897;
constexpr int IDC_VERK_VERKNUEPFEN = 2898;
constexpr int IDS_EXTERN_INFO_WAEHLEN = 308; // "Externer Datenbank (%s) auswählen" (file name)
constexpr int IDS_DAO35_FEHLT = 412;
constexpr int IDS_DAO36_FEHLT = 413;
constexpr int IDS_EXTERN_TEMPORAER = 640; // "%d Datenbank(en) temporär verbunden."
constexpr int IDS_EXTERN_PERMANENT = 641; // "%d Datenbank(en) permanent (dauerhaft) verbunden."
constexpr int IDS_EXTERN_GEFUNDEN = 642; // "Gefundene Datenbanken: %d"
constexpr int IDS_EXTERN_WIRKLICH_PERMANENT = 643; // question with the count
/// The new database folder lies in the outside database or holds it (new folder, outside folder).
constexpr int IDS_EXTERN_IMPORT_IN_SICH = 9813;
/// The records of an outside Jet database could not be taken over (folder, reason).
constexpr int IDS_EXTERN_JET_IMPORT = 9814;

// The screen capture "Schnappschuß" (dialog 315): a window, the screen or an area as a new picture,
// or a timed series of picture files.
constexpr int IDD_SCHNAPPSCHUSS = 315;
constexpr int IDC_SNAP_FENSTER = 2743; // the window list
constexpr int IDC_SNAP_MITCURSOR = 2744;
constexpr int IDC_SNAP_AKTUALISIEREN = 2745;
constexpr int IDC_SNAP_VERZEICHNIS = 2747;
constexpr int IDC_SNAP_DURCHSUCHEN = 2748; // "..."
constexpr int IDC_SNAP_MAXBILDANZ = 2750;
constexpr int IDC_SNAP_AKUSTISCH = 2755;
constexpr int IDC_SNAP_OPTISCH = 2756;
constexpr int IDC_SNAP_OPTIONEN = 2758;
constexpr int IDC_SNAP_INTERVALL = 2655;
constexpr int IDC_SNAP_VERZTIME = 2692;
constexpr int IDC_SNAP_EINZELBILD = 8189;
constexpr int IDC_SNAP_BILDSERIE = 8190;
constexpr int IDC_SNAP_SUCHWERKZEUG = 8191;
constexpr int IDC_SNAP_SUCHWERKZEUG_GRUPPE = 8193;
constexpr int IDC_SNAP_BMP = 1278;
constexpr int IDC_SNAP_JPG = 1279;
constexpr int IDC_SNAP_CACHE_OHNE = 2814;
constexpr int IDC_SNAP_CACHE_SPEICHER = 2815;
constexpr int IDC_SNAP_CACHE_PLATTE = 2816;
constexpr int IDC_SNAP_MS = 2817;
constexpr int IDC_SNAP_SEKUNDEN = 2818;
constexpr int IDC_SNAP_MINUTEN = 2819;
constexpr int IDC_SNAP_QUALITAET = 3128;
constexpr int IDC_SNAP_MODUS = 2537; // the mode description
constexpr int IDC_SNAP_ACHTUNG = 1310;
constexpr int IDC_SNAP_STATISTIK = 1339;
constexpr int IDC_SNAP_FORTSCHRITT = 1149;
constexpr int IDC_SNAP_FORTSCHRITT_TEXT = 1167;
constexpr int IDC_SNAP_HINWEIS = 1265;
constexpr int IDS_SNAP_VERZEICHNIS_WAEHLEN = 246; // "Verzeichnis für die Bilder auswählen"
constexpr int IDS_SNAP_GESAMTER_BILDSCHIRM = 632;
constexpr int IDS_SNAP_HERKUNFT = 634; // "Bild ist Schnappschuß"
constexpr int IDS_SNAP_KEIN_VERZEICHNIS = 635;
constexpr int IDS_SNAP_STATISTIK = 636; // "Gebildete Dateianzahl = %d, benötigte Intervallzeit (ms) = %d"
constexpr int IDS_SNAP_BEREICH = 659;
constexpr int IDS_SNAP_SPEICHER_ZU_KLEIN = 673;
constexpr int IDS_SNAP_FEHLER_TITEL = 674; // "Folgende Fehler sind aufgetreten"
constexpr int IDS_SNAP_DATEI_NICHT_ANLEGBAR = 675; // "Die Datei: %s kann nicht angelegt werden."
constexpr int IDS_SNAP_DATEI_NICHT_OEFFENBAR = 676; // "Die Datei: %s kann nicht geöffnet werden."
constexpr int IDS_SNAP_MODUS_FENSTER = 685;
constexpr int IDS_SNAP_MODUS_BILDSCHIRM = 686;
constexpr int IDS_SNAP_MODUS_BEREICH = 687;
constexpr int IDS_SNAP_MODUS_SUCHWERKZEUG = 688;
constexpr int IDS_SNAP_SUCHWERKZEUG = 689;
/// "Schnappschüsse anderer Programme gehen nur in einer X11-Sitzung ..." (no X11 display)
constexpr int IDS_SNAP_KEIN_X11 = 9970;
/// "Datensatz %d der Zwischendatei ist beschädigt oder unvollständig." (the record's number)
constexpr int IDS_SNAP_DATENSATZ_BESCHAEDIGT = 9971;
// The control list of the capture (dialog 316).
constexpr int IDD_SCHNAPPSCHUSS_OPTIONEN = 316;
constexpr int IDC_SNAPOPT_LISTE = 1075;
constexpr int IDC_SNAPOPT_START = 3129;
constexpr int IDC_SNAPOPT_ZEIGEN = 2760;
constexpr int IDS_SNAP_FENSTERTEXT = 638;
constexpr int IDS_SNAP_FENSTERKLASSE = 639;
/// "Das Fenster hat keine eigenen Unterfenster ..." (the empty control list)
constexpr int IDS_SNAP_KEINE_CONTROLS = 9972;
/// "Das gewählte Fenster ist nicht mehr vorhanden. ..." (a target that vanished before the start)
constexpr int IDS_SNAP_FENSTER_WEG = 9925;

} // namespace Res
