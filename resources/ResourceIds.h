#pragma once
// Numbered resources (strings, dialogs, controls, commands, bitmaps) keep the numbers
// they always had: settings, command files and tests refer to them. A widget that
// stands for a numbered control carries the object name "ctl_<number>".

namespace Res {

// Strings of the messages below the shell, by number. Numbers from 9200 on are the program's own
// additions (messages the Windows program did not have).
constexpr int IDS_FORMAT_TEXT = 130; // "%s"
constexpr int IDS_PROGRAMMNAME = 131; // caption of every message box
constexpr int IDS_TITEL = 133;
constexpr int IDS_KEINE_DATENBANK = 134;
constexpr int IDS_NICHT_GENUG_SPEICHER = 138;
constexpr int IDS_VERZEICHNIS_ANLEGEN = 141;
constexpr int IDS_FEHLER_BILD_SPEICHERN = 150;
constexpr int IDS_VERZEICHNIS_AUSWAEHLEN = 154;
constexpr int IDS_ZWISCHENABLAGE = 172;
constexpr int IDS_DATEI_FEHLT = 177;
constexpr int IDS_ZU_VIELE_FEHLER = 182;
constexpr int IDS_UNBEKANNTER_BILDTYP = 187; // "Datei "%s" kann nicht gespeichert werden. ..."
constexpr int IDS_SUCHE_BILDDATEIEN = 191;
constexpr int IDS_SPEICHERFREIGABE = 223; // "Speicherfreigabe ..."
constexpr int IDS_LOESCHE_DATEIEN = 230;
constexpr int IDS_THUMBNAIL_LESEN = 238;
constexpr int IDS_DATEIEN_LOESCHEN = 259;
constexpr int IDS_DATEITYP_GEAENDERT = 260;
constexpr int IDS_DATEI_SCHREIBFEHLER = 276; // "%s - Datei-Schreibfehler\n%s"
/// "Für die Datei: '%s' können die Exportdaten nicht gebildet werden." (the picture's path)
constexpr int IDS_EXPORTDATEN_NICHT_GEBILDET = 281;
constexpr int IDS_BILDQUALITAET = 293; // "Bildqualität = %d"
constexpr int IDS_BILD_EINFUEGEN = 295;
constexpr int IDS_KEINE_DATENBANKEN = 298;
constexpr int IDS_BILD_FEHLT = 304;
constexpr int IDS_KEIN_PLATZ = 306;
constexpr int IDS_KEINE_EIGENSCHAFTSDATEI = 313;
constexpr int IDS_ALLE_AUSGEWAEHLTEN = 314;
constexpr int IDS_BILD_ANZEIGEN = 342;
constexpr int IDS_BILDQUALITAET_STANDARD = 352; // "Bildqualität = Standard"
constexpr int IDS_ALLE_BILDER_WIEDER = 353;
constexpr int IDS_GANZE_ZAHL_ZWISCHEN = 390; // "Bitte geben Sie eine ganze Zahl zwischen %d und %d ein."
constexpr int IDS_KOPIERE_DATEIEN = 394;
constexpr int IDS_ZAHL_ZWISCHEN = 449; // "Bitte geben Sie eine Zahl zwischen %s und %s ein." (decimal commas)
constexpr int IDS_BILD_NICHT_GESPEICHERT = 608; // "Bild "%s" kann nicht gespeichert werden. Fehler: %s"
constexpr int IDS_DATEI_KOPIEREN = 654;
constexpr int IDS_FEHLER_DATENBANK = 1001;
constexpr int IDS_AKTION_ABBRECHEN = 1002;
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
/// "Es sind %d Bilder markiert. ..." (the number selected, the most one drag or copy carries)
constexpr int IDS_ZU_VIELE_BILDER_MARKIERT = 9230;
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
/// "Beim Speichern von "%s" wurden nicht alle Bildeigenschaften übernommen. Es fehlen: %s" (the file, the
/// items' names)
constexpr int IDS_EIGENSCHAFTEN_FEHLEN = 9420;

// The zoom bar: the texts of its zoom modes (419-429), the hint of each mode in the status
// bar while its row is highlighted (2800-2810), and the slider's tool tips (440-442).
constexpr int IDS_ZOOM_ORIGINAL = 419; // "Originalgröße"
constexpr int IDS_ZOOM_ORIGINAL_MAX = 420; // "Originalgröße max. Bildschirm"
constexpr int IDS_ZOOM_FENSTER = 421; // "An Fenster anpassen"
constexpr int IDS_ZOOM_VERKLEINERN_2 = 422; // "Verkleinern 1:2"
constexpr int IDS_ZOOM_VERKLEINERN_3 = 423; // "Verkleinern 1:3"
constexpr int IDS_ZOOM_VERGROESSERN_2 = 424; // "Vergrößern 2:1"
constexpr int IDS_ZOOM_VERGROESSERN_3 = 425; // "Vergrößern 3:1"
constexpr int IDS_ZOOM_REGLER = 426; // "Reglerposition"
constexpr int IDS_ZOOM_FENSTERHOEHE = 427; // "An Fensterhöhe anpassen"
constexpr int IDS_ZOOM_FENSTERBREITE = 428; // "An Fensterbreite anpassen"
constexpr int IDS_ZOOM_GEKACHELT = 429; // "Originalgröße gekachelt"
constexpr int IDS_MINIATURBILDGROESSE = 440; // "Miniaturbildgröße = %d * %d" (width, height)
constexpr int IDS_REGLER_OHNE_FUNKTION = 441; // "In dieser Darstellung hat der Regler keine Funktion"
constexpr int IDS_MASSSTAB = 442; // "Maßstab (%d : %d)"
constexpr int IDS_ZOOM_HINWEIS_ORIGINAL = 2800;
constexpr int IDS_ZOOM_HINWEIS_ORIGINAL_MAX = 2801;
constexpr int IDS_ZOOM_HINWEIS_FENSTER = 2802;
constexpr int IDS_ZOOM_HINWEIS_FENSTERHOEHE = 2803;
constexpr int IDS_ZOOM_HINWEIS_FENSTERBREITE = 2804;
constexpr int IDS_ZOOM_HINWEIS_VERKLEINERN_2 = 2805;
constexpr int IDS_ZOOM_HINWEIS_VERKLEINERN_3 = 2806;
constexpr int IDS_ZOOM_HINWEIS_VERGROESSERN_2 = 2807;
constexpr int IDS_ZOOM_HINWEIS_VERGROESSERN_3 = 2808;
constexpr int IDS_ZOOM_HINWEIS_REGLER = 2809;
constexpr int IDS_ZOOM_HINWEIS_GEKACHELT = 2810;

// Texts of the program's own dialogs (captions and buttons).
constexpr int IDS_PROTOKOLL = 9500; // "Protokoll"
constexpr int IDS_REPARIEREN_DER_DATENBANK = 9501;
constexpr int IDS_SCHLIESSEN = 9502;
constexpr int IDS_SPEICHEROPTIONEN = 9503; // "Speicheroptionen"
constexpr int IDS_STANDARDKOMPRIMIERUNG = 9504; // "Standardkomprimierung (gute Qualität)"
constexpr int IDS_JPEG_QUALITAET = 9505; // "JPEG-Qualität (0 bis 100):"

// The framework's own strings and commands of every window with bars. A command's string
// holds its status-bar prompt, a line feed and its tool tip.
constexpr int IDS_LEERLAUF = 57345; // " ": the status bar's first pane while no command is tracked
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;
constexpr int ID_INDICATOR_SCRL = 59139;
constexpr int ID_VIEW_TOOLBAR = 59392; // also the tool bar's own id
constexpr int ID_VIEW_STATUS_BAR = 59393; // also the status bar's own id

// The application's own commands (the main window's menu routes them to the application).
constexpr int ID_FILE_NEW = 57600; // reopen the document after the current database changed
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_PRINT_SETUP = 57606; // "Drucker&einrichtung..."
constexpr int ID_FILE_MRU_FIRST = 57616; // first of the 16 recent databases
constexpr int ID_FILE_MRU_LAST = 57631;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665; // "&Beenden"
constexpr int ID_KURZHILFE = 32934; // the short help at the first start
constexpr int ID_ALS_VOLLBILD_ANZEIGEN = 32780; // "Als Vollbild anzeigen": show the current picture again

// Dialogs and their numbered controls.
constexpr int IDD_ANZEIGE = 139; // the error list "Protokoll"
constexpr int IDC_ANZEIGE_LISTE = 1075;
constexpr int IDC_ANZEIGE_REPARIEREN = 1076;
constexpr int IDD_KALENDER = 327; // the date picker
constexpr int IDC_KALENDER = 2866;
constexpr int IDD_PROGRESS = 465;
constexpr int IDC_PROGRESS_TEXT = 1167; // "%3d%%   %d von %d"
constexpr int IDC_PROGRESS_BAR = 2852;
constexpr int IDD_SPEICHEROPTIONEN = 184; // the JPEG quality "Speicheroptionen"
constexpr int IDC_SPEICHER_SLIDER = 1304;
constexpr int IDC_SPEICHER_QUALITAET = 1305; // edit, -1 to 100
constexpr int IDC_STANDARDKOMPRIMIERUNG = 8197; // check box
constexpr int IDC_TITEL = 1310; // the title and hint static at the top of most dialogs
constexpr int IDD_ZOOMLEISTE = 103; // the main window's zoom bar
constexpr int ID_ZOOMLEISTE = 32803; // the zoom bar's own id (context help on the bar)
constexpr int IDC_ZOOM_MODUS = 3100; // combo box of the zoom modes
constexpr int IDC_ZOOM_REGLER = 2632; // slider: thumbnail size or scale
constexpr int IDC_VOLLBILD = 3101; // check box "Vollbild"

// Bitmaps of the text pane's logo: the turning logo on the magenta key colour and the
// background strips that slide beneath it (painted by ui/AnimBilder, not stored as files).
constexpr int IDB_LOGO_HINTERGRUND_2 = 131; // 205 steps of 1 pixel to the right, window 145 x 69
constexpr int IDB_LOGO = 148; // 13 frames in 13 columns and 1 row
constexpr int IDB_LOGO_HINTERGRUND_1 = 149; // 100 steps of 1 pixel to the right, window 100 x 100
constexpr int IDB_LOGO_HINTERGRUND_3 = 151; // 232 steps of 1 pixel to the right, window 145 x 69
constexpr int IDB_LOGO_HINTERGRUND_4 = 152; // 190 steps of 1 pixel downwards, window 145 x 69

} // namespace Res
