#pragma once
// Strings of the messages that more than one library shows, by number.
// Numbered resources keep the numbers they always had: settings, command files and tests refer to
// them. A widget that stands for a numbered control carries the object name "ctl_<number>". Each
// header holds the numbers of one owner; a file includes the headers whose numbers it uses, and a
// number is given once within its kind (the layering test checks both).

namespace Res {

// Strings of the messages below the shell, by number. Numbers from 9200 on are the program's own
// additions (messages the Windows program did not have).
constexpr int IDS_FORMAT_TEXT = 130; // "%s"
constexpr int IDS_NICHT_GENUG_SPEICHER = 138;
constexpr int IDS_VERZEICHNIS_ANLEGEN = 141;
constexpr int IDS_FEHLER_BILD_SPEICHERN = 150;
constexpr int IDS_VERZEICHNIS_AUSWAEHLEN = 154;
constexpr int IDS_SORTIEREN = 169; // "Sortieren ..." (status text while a search result is sorted)
constexpr int IDS_ZWISCHENABLAGE = 172;
constexpr int IDS_DATEI_FEHLT = 177;
constexpr int IDS_UNBEKANNTER_BILDTYP = 187; // "Datei "%s" kann nicht gespeichert werden. ..."
constexpr int IDS_SUCHE_BILDDATEIEN = 191;
constexpr int IDS_SPEICHERFREIGABE = 223; // "Speicherfreigabe ..."
constexpr int IDS_LOESCHE_DATEIEN = 230;
constexpr int IDS_THUMBNAIL_LESEN = 238;
/// "In den angegebenen Verzeichnissen befinden sich bereits Dateien (Anzahl = %d). ..." (the picture
/// export into a folder, the tiles of a split)
constexpr int IDS_ALTE_DATEIEN = 254;
constexpr int IDS_DATEIEN_LOESCHEN = 259;
/// "Die Datei: '%s' kann nicht angelegt werden.\n\n%s" (path, system text)
constexpr int IDS_DATEI_NICHT_ANGELEGT = 272;
constexpr int IDS_DATEI_SCHREIBFEHLER = 276; // "%s - Datei-Schreibfehler\n%s"
/// "Für die Datei: '%s' können die Exportdaten nicht gebildet werden." (the picture's path)
constexpr int IDS_EXPORTDATEN_NICHT_GEBILDET = 281;
/// "Die aktuelle Korvinax '%s' ist für den Import der Bilder\naus einer Datei nicht geeignet, ..." (the
/// display name of a database that links its pictures)
constexpr int IDS_IMPORT_NICHT_GEEIGNET = 279;
constexpr int IDS_FEHLER_KOPIEREN = 288; // "Fehler beim Kopieren von %s nach %s"
constexpr int IDS_BILD_EINFUEGEN = 295;
constexpr int IDS_ZIELVERZEICHNIS_WAEHLEN = 296; // "Zielverzeichnis für den Bilderexport auswählen"
constexpr int IDS_NICHT_EXPORTIERT = 297; // "Folgende Bilder konnten nicht exportiert werden"
constexpr int IDS_KEINE_DATENBANKEN = 298;
constexpr int IDS_BILD_FEHLT = 304;
constexpr int IDS_KEIN_PLATZ = 306;
constexpr int IDS_KEINE_EIGENSCHAFTSDATEI = 313;
constexpr int IDS_ALLE_AUSGEWAEHLTEN = 314;
constexpr int IDS_BILD_ANZEIGEN = 342;
constexpr int IDS_ALLE_BILDER_WIEDER = 353;
constexpr int IDS_AKTION_ABGEBROCHEN = 366; // "*** Die Aktion wurde abgebrochen ***" (status bar)
constexpr int IDS_FERTIG = 367; // "*** Fertig ***" (status bar)
constexpr int IDS_KEIN_ZIELVERZEICHNIS = 370; // "Kein Zielverzeichnis angegeben"
constexpr int IDS_VERZEICHNIS_NICHT_ANLEGBAR = 249; // "Verzeichnis '%s' kann nicht angelegt werden !"
constexpr int IDS_GANZE_ZAHL_ZWISCHEN = 390; // "Bitte geben Sie eine ganze Zahl zwischen %d und %d ein."
constexpr int IDS_KOPIERE_DATEIEN = 394;
constexpr int IDS_FILM_BILD = 403; // "Bild %d" (a film's frame, a capture series' frame in the title)
constexpr int IDS_BILD_NICHT_GESPEICHERT = 608; // "Bild "%s" kann nicht gespeichert werden. Fehler: %s"
/// "Die Datenbank: '%s' konnte nicht komprimiert werden." (the database's display name)
constexpr int IDS_NICHT_KOMPRIMIERT = 649;
constexpr int IDS_KOMPRIMIERT_OHNE_FEHLER = 651; // "Keine Fehler bei der Komprimierung aufgetreten."
constexpr int IDS_DATEI_KOPIEREN = 654;
constexpr int IDS_FEHLER_DATENBANK = 1001;
constexpr int IDS_VERDICHTEN = 2015;
/// "Die übergebenen Bilddaten sind beschädigt und können nicht übernommen werden."
constexpr int IDS_BILDDATEN_BESCHAEDIGT = 9200;
/// "Die Datenbank "%s" ist eine Jet-Datenbank ... noch nicht geöffnet werden." (%s: the file) Kept for builds
/// without a Jet reader; this one always has it.
constexpr int IDS_JET_NICHT_VERFUEGBAR = 9210;
/// "Eine Jet-Datenbank (Korvinax.mdb) kann nicht angelegt werden. ..."
constexpr int IDS_JET_NICHT_ANLEGEN = 9211;
/// "Eine Jet-Datenbank (Korvinax.mdb) kann nicht repariert und komprimiert werden."
constexpr int IDS_JET_NICHT_KOMPRIMIEREN = 9212;
/// "Die verdichtete Kopie der Datenbank ist fehlerhaft ..." (%s: the check's lines)
constexpr int IDS_KOPIE_FEHLERHAFT = 9213;
/// "Die Anzahl der Datensätze weicht ab." (a line of IDS_KOPIE_FEHLERHAFT)
constexpr int IDS_ANZAHL_WEICHT_AB = 9214;
constexpr int IDS_SCHREIBGESCHUETZT = 9220;
constexpr int IDS_DATENBANK_UEBERSPRUNGEN = 9221;
/// "Die Datei "%s" ist keine Korvinax-Datenbank: ihr fehlt die Tabelle "%s". ..." (the file, the table)
constexpr int IDS_KEINE_BILDDATENBANK = 9222;
/// "Die Datenbank "%s" ist beschädigt. Nicht alle Einträge konnten gelesen werden. ..." (the file, the
/// library's text)
constexpr int IDS_DATENBANK_TEILWEISE = 9223;

// SQLite failures the user sees: the file, then the library's own text (for support).
/// "Die Datenbank "%s" kann nicht geöffnet werden. ..." (the file, the library's text)
constexpr int IDS_SQLITE_OEFFNEN = 9240;
/// "Die Datenbank "%s" kann nicht gelesen werden. ..." (the file, the library's text)
constexpr int IDS_SQLITE_LESEN = 9241;
/// "In die Datenbank "%s" kann nicht geschrieben werden. ..." (the file, the library's text)
constexpr int IDS_SQLITE_SCHREIBEN = 9242;
/// "Die Datenbank "%s" kann nicht repariert und komprimiert werden. ..." (the file, the library's text)
constexpr int IDS_SQLITE_REPARIEREN = 9243;
/// "Die Vorschaubilder der Datenbank "%s" können nicht gespeichert werden; ..." (the file, the library's
/// text): shown once a session per database
constexpr int IDS_VORSCHAUBILDER_NICHT_SPEICHERBAR = 9244;
/// "Die Datenbank "%s" ist beschädigt und wurde nicht komprimiert. ..." (the file, the check's lines)
constexpr int IDS_BESCHAEDIGT_NICHT_KOMPRIMIERT = 9245;
/// "Gelesen wurden %d Einträge." (a line of IDS_DATENBANK_TEILWEISE after a walk)
constexpr int IDS_EINTRAEGE_GELESEN = 9246;
/// "Die Datenbank "%s" ist eine Jet-Datenbank (Korvinax.mdb) und kann nur gelesen werden. ..." for every
/// write the user attempts.
constexpr int IDS_JET_NUR_LESEN = 9300;
constexpr int IDS_JET_KEINE_JET_DATEI = 9301; // "Die Datei "%s" ist keine Jet-Datenbank."
/// "Die Datenbank "%s" hat ein Format, das nicht gelesen werden kann. ..."
constexpr int IDS_JET_VERSION = 9302;
/// "Die Jet-Datenbank "%s" ist beschädigt oder unvollständig und kann nicht gelesen werden."
constexpr int IDS_JET_BESCHAEDIGT = 9303;
constexpr int IDS_JET_TABELLE_FEHLT = 9304; // "In der Jet-Datenbank "%s" fehlt die Tabelle "%s"."
/// "In der Jet-Datenbank "%s" fehlt in der Tabelle "%s" die Spalte "%s"."
constexpr int IDS_JET_SPALTE_FEHLT = 9305;
/// "In der Jet-Datenbank "%s" hat die Spalte "%s" der Tabelle "%s" einen unerwarteten Datentyp."
constexpr int IDS_JET_SPALTENTYP = 9306;
/// "Die Jet-Datenbank "%s" kann nicht gelesen werden. ..." (no read permission)
constexpr int IDS_JET_KEIN_ZUGRIFF = 9307;
/// "Die Jet-Datenbank "%s" ist beschädigt. Nicht alle Einträge konnten gelesen werden."
constexpr int IDS_JET_TEILWEISE = 9308;
/// "Die Datenbank "%s" kann nicht geöffnet werden. Die Datei "%s" ist nicht vorhanden." (the name,
/// the database file)
constexpr int IDS_DATENBANKDATEI_FEHLT = 9340;
/// "Beim Speichern von "%s" wurden nicht alle Bildeigenschaften übernommen. Es fehlen: %s" (the file, the
/// items' names)
constexpr int IDS_EIGENSCHAFTEN_FEHLEN = 9420;
/// Items left out of a saved file and items cut to the form of their tag (file, both lists).
constexpr int IDS_EIGENSCHAFTEN_GEKUERZT = 9632;
/// "keine": an empty list of items in 9632.
constexpr int IDS_EIGENSCHAFTEN_KEINE = 9633;

// The tree control's refusals.
/// "Ein Eintrag mit dem Namen '%s' ist bereits vorhanden." (label)
constexpr int IDS_BAUM_NAME_VORHANDEN = 380;

// Importing pictures from folders, the clipboard and drops.
constexpr int IDS_IMPORT_NICHT_GESPEICHERT = 157; // "Bild %s\nkann nicht gespeichert werden." (the path)
constexpr int IDS_BILD_VOM_SCANNER = 167; // "Bild ist vom Scanner" (origin of a scanned picture)
constexpr int IDS_KEIN_EINTRAG_AUSGEWAEHLT = 1341; // "Es ist kein Eintrag ausgewählt."

// Labels of the progress bar.
constexpr int IDS_LADE_BILDER = 225;
constexpr int IDS_MODIFIZIERE_TEXTE = 250;
constexpr int IDS_SUCHE_AEHNLICHE = 322;

// The picture comparison and the word list.
constexpr int IDS_KEIN_FELD = 319; // "Kein Feld ausgewählt."
constexpr int IDS_WORTLISTE = 320; // "Wortliste"
constexpr int IDS_LISTE_FUELLEN = 321; // "Liste füllen ..."
constexpr int IDS_KEINE_AEHNLICHEN = 323; // "Keine ähnlichen Bilder gefunden"
constexpr int IDS_BILDE_DRUCKSEITEN = 628;

// The text pane (shell/views/TextView): its strings; its controls are named in CTextView.
constexpr int IDS_SCHLUESSELWORT = 600; // "Schlüsselwort", the keyword label

// "Vollbild"
constexpr int IDS_VB_BILDGROESSE = 627; // "%d * %d"

// Creating and managing databases and the drive lists (admin/DlgDBNeu, DlgKuvoVerwaltung,
// DlgLaufwerke, DlgFreeSpeicher).
constexpr int IDS_UNBESTIMMT = 307; // "unbestimmt" (free space that cannot be read)
constexpr int IDS_LW_WECHSEL = 614; // drive kinds: "Diskette / Wechselplatte"
constexpr int IDS_LW_FEST = 615; // "lokale Festplatte"
constexpr int IDS_LW_NETZ = 616; // "Netzwerklaufwerk"
constexpr int IDS_LW_CD = 617; // "CD / DVD  Laufwerk"
constexpr int IDS_LW_RAM = 618; // "RAM Laufwerk"
constexpr int IDS_DBNEU_TIP_OK = 3189;

// The facts on databases (admin/): the open database, its extra counts, all databases at once,
// and a database's remark.
constexpr int IDS_SPALTE_SCHREIBGESCHUETZT = 668;

// The keywords: the value lists, the keyword tree, its chooser and its management.
constexpr int IDS_LESEFEHLER_DATEI = 278; // "Lesefehler in der Datei: %s\n%s" (path, system text)
constexpr int IDS_DATEI_NICHT_OEFFNEN = 284; // "Die Datei: '%s' kann nicht geöffnet werden.\n\n%s"

// The camera-data search "Bilder aus den Bilddaten suchen" and the colour search "Bilder nach
// Farben durchsuchen" (search/), and their messages.
constexpr int IDS_KEINE_BILDER_GEFUNDEN = 335; // "Keine Bilder gefunden"

// The thesaurus: its chooser "Thesaurusauswahl" and search "Suchen im Thesaurus" (search/), the
// file's messages (core/search/ThesaurusDatei.h). The chooser's tree, list, note and buttons have
// the keyword chooser's numbers (IDC_TT_*).
/// No keyword folder set: the thesaurus has no file to be saved to.
constexpr int IDS_THESAURUS_KEIN_ORDNER = 9900;
/// Every id up to %d has been issued: new terms cannot be saved.
constexpr int IDS_THESAURUS_VOLL = 9901;
/// One line of the thesaurus file cannot be decoded (path, line number): left out until saved.
constexpr int IDS_THESAURUS_ZEILE_BESCHAEDIGT = 9630;
/// Several lines of the thesaurus file cannot be decoded (path, their numbers).
constexpr int IDS_THESAURUS_ZEILEN_BESCHAEDIGT = 9631;

// Why an edited picture whose file a worker wrote could not join the database
// (CBild::AddBitmapAsNewBild with an encoded file).
constexpr int IDS_NEU_ORDNER_SCHREIBGESCHUETZT = 9921; // "Der Datenbankordner ist schreibgeschützt."
constexpr int IDS_NEU_EINTRAG = 9922; // "Der Datenbankeintrag kann nicht angelegt werden."
/// "Die Bilddatei kann nicht im Datenbankordner gespeichert werden: %s" (the reason)
constexpr int IDS_NEU_DATEI = 9923;
/// "Die Zieldatei %s ist schon vorhanden und wird nicht überschrieben." (the store path)
constexpr int IDS_NEU_ZIEL_VORHANDEN = 9924;

} // namespace Res
