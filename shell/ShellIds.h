#pragma once
// Numbered resources only the shell uses: its dialogs, controls, strings and pictures.
// Numbered resources keep the numbers they always had: settings, command files and tests refer to
// them. A widget that stands for a numbered control carries the object name "ctl_<number>". Each
// header holds the numbers of one owner; a file includes the headers whose numbers it uses, and a
// number is given once within its kind (the layering test checks both).

namespace Res {

// Strings of the messages below the shell, by number. Numbers from 9200 on are the program's own
// additions (messages the Windows program did not have).
constexpr int IDS_PROGRAMMNAME = 131; // caption of every message box
constexpr int IDS_TITEL = 133;
constexpr int IDS_KEINE_DATENBANK = 134;
/// "Es sind %d Bilder markiert. ..." (the number selected, the most one drag or copy carries)
constexpr int IDS_ZU_VIELE_BILDER_MARKIERT = 9230;

// SQLite failures the user sees: the file, then the library's own text (for support).
/// "%d Miniaturbilder gehören zu Bildern einer anderen Datenbank ..." (the count)
constexpr int IDS_MINIATUREN_FREMDE_DATENBANK = 9247;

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

// The main window's status-bar panes, left of pane 0 to the right. Each pane's string holds its
// initial text, a line feed and its tool tip.
constexpr int ID_PANE_ANZAHL = 144; // picture count, or the progress count "done/total"
constexpr int ID_PANE_GROESSE = 145; // size of the picture under the mouse
constexpr int ID_PANE_MARKIERT = 146; // number of selected pictures
constexpr int ID_PANE_NUMMER = 148; // number of the picture under the mouse
constexpr int ID_PANE_DATENBANKART = 269; // "L", "K", "V"

// Labels of the progress bar.
constexpr int IDS_LOESCHE_BILDER = 226;
constexpr int IDS_MINIATUREN_ERZEUGEN = 302;

// The application's own commands (the main window's menu routes them to the application).
constexpr int ID_FILE_PRINT_SETUP = 57606; // "Drucker&einrichtung..."
constexpr int ID_FILE_MRU_FIRST = 57616; // first of the 16 recent databases
constexpr int ID_FILE_MRU_LAST = 57631;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665; // "&Beenden"
constexpr int ID_KURZHILFE = 32934; // the short help at the first start

// Dialogs and their numbered controls.
constexpr int IDC_DB_COMBO = 3103; // the database selector on the main window's database bar
constexpr int IDC_ZOOM_MODUS = 3100; // combo box of the zoom modes
constexpr int IDC_ZOOM_REGLER = 2632; // slider: thumbnail size or scale
constexpr int IDC_VOLLBILD = 3101; // check box "Vollbild"

// The text pane (shell/views/TextView): its strings; its controls are named in CTextView.
constexpr int IDS_BILDGROESSE_FORMAT = 227; // "%d * %d (%d)": width, height, pixels
/// "Die Sortiernummer muss eine ganze Zahl zwischen 0 und %d sein. ..." (the largest number)
constexpr int IDS_SORTNR_UNGUELTIG = 9740;

// The update hand-off to the helper programs (shell/update/Update, shell/update/MyCommWndParent).
constexpr int IDS_ERST_CREATEMYWINDOW = 9800; // "Erst muss CreateMyWindow aufgerufen werden"
constexpr int IDS_HOLVENAR_NICHT_MOEGLICH = 9801; // "Holvenar nicht möglich"
constexpr int IDS_HOLVENAR_PFAD_ZU_LANG = 9802; // a path does not fit its field of the block (the path)
constexpr int IDR_WENDRASIL = 254; // the updater, resource type "PROGRAMM"
constexpr int IDR_HOLVENAR = 466; // the version-check program, resource type "EXE"

// The main window's commands: its menu bar, the picture view's context menu, its accelerators
// and its two tool bars (shell/befehle/MainFrameBefehle). The application's own commands above
// (57606, 57616-57631, 57664, 57665), the help command 32934 and the bar commands 59392 and
// 59393 belong to the same menus.
constexpr int IDR_MAINFRAME = 128; // the main menu, the accelerator table and tool bar 1
constexpr int IDR_TOOLBAR2 = 262; // tool bar 2

// "&Datei"
constexpr int ID_BILD_EXPORTIEREN = 32774;
constexpr int ID_BILD_KOPIEREN_DATEI = 32836; // "Bild kopieren (Dateicopy) ..."
constexpr int ID_EINSTELLUNGEN = 32775;

// "Datenban&k"
constexpr int ID_EXTERNE_DB_SUCHEN = 32925;
constexpr int ID_DATENBANK_REPARIEREN = 32793;
constexpr int ID_BILDER_LOESCHEN = 32794;
constexpr int ID_DATENBANK_INFO = 32798;
constexpr int ID_MINIATUREN_NEU = 32848;

// "&Suchen"
constexpr int ID_GEHE_ZU_BILDNUMMER = 32946;

// "&Bearbeiten"
constexpr int ID_KOPIEREN = 32865; // the current picture to the clipboard
constexpr int ID_UEBERSCHREIBEN_ZWISCHENABLAGE = 32937;
constexpr int ID_IMPORT_TEXTDATEI = 32874;
constexpr int ID_ALLE_MARKIEREN = 32795;
constexpr int ID_MARKIERUNG_ENTFERNEN = 32851;
constexpr int ID_MARKIERUNG_UMDREHEN = 32850;
constexpr int ID_SORTIEREN = 32807;
constexpr int ID_EXPORT_BILDEIGENSCHAFTEN = 32863;
constexpr int ID_IMPORT_BILDEIGENSCHAFTEN = 32864;

// "&Ansicht"
constexpr int ID_SYMBOLLEISTE2 = 32905;
constexpr int ID_ZOOMLEISTE = 32803;
constexpr int ID_DATENBANKLEISTE = 32804;
constexpr int ID_BILDAUDIO_KENNZEICHNEN = 32948;
constexpr int ID_WINDOW_SPLIT = 57653;
constexpr int ID_KLEINE_SCHRIFT = 32857;
constexpr int ID_GROSSE_SCHRIFT = 32858;
constexpr int ID_MINIATURBILDER = 32773;
constexpr int ID_VOLLBILD = 32780; // "Als Vollbild anzeigen": show the current picture again
constexpr int ID_ZEIGE_AUSGEWAEHLTES = 32792;
constexpr int ID_NUR_MARKIERTE = 32869;
constexpr int ID_ALLE_WIEDER = 32970;

// "&Navigation"
constexpr int ID_ERSTES_BILD = 32783;
constexpr int ID_VORHERIGES_BILD = 32784;
constexpr int ID_NAECHSTES_BILD = 32785;
constexpr int ID_LETZTES_BILD = 32786;

// "&Hilfe"
constexpr int ID_INTERNE_INFO = 32872;
constexpr int ID_SYSTEM_INFO = 32879;
constexpr int ID_SYSTEMINFO_PROGRAMM = 32901; // the desktop's own system-information program
constexpr int ID_HOLVENAR_SUCHEN = 32968;

// The context menu's commands on the picture under the mouse.
constexpr int ID_MAUS_BILD_EXPORTIEREN = 32787;
constexpr int ID_MAUS_BILD_KOPIEREN = 32835;
constexpr int ID_AUSGEWAEHLTE_IMPORTIEREN = 32790;

// Commands only the accelerators (and tool bar 1) send.
constexpr int ID_EDIT_COPY = 57634; // the text pane's copy
constexpr int ID_EDIT_PASTE = 57637; // the text pane's paste
constexpr int ID_HELP = 57670;
constexpr int ID_CONTEXT_HELP = 57669;
constexpr int ID_HELP_INDEX = 57671; // help topics, from the help windows

// The shell's small dialogs, the two information sheets, the short help and the about box.
constexpr int IDS_KURZHILFE_TITEL = 201; // "Kurzhilfe der Korvinax"
constexpr int IDS_INTERNE_INFORMATIONEN = 340; // caption of the codec sheet
constexpr int IDS_SYSTEMINFORMATIONEN = 379; // caption of the system sheet
constexpr int IDS_DATEINAME = 800; // column titles of the about box's module list
constexpr int IDS_VERSION = 801;
constexpr int IDS_BILDNUMMER_BEREICH = 992; // "Die Bildnummer muß zwischen %d und %d liegen!"
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDC_BETRIEBSSYSTEM = 1100; // the operating-system line
constexpr int IDC_INI_PFAD = 1524; // the INI line; a double click opens the INI
constexpr int IDC_MODUL_LISTE = 2832;
constexpr int IDC_AUFRUFPARAMETER = 2833; // "Aufrufparameter ..."
constexpr int IDD_PAGE_ENCODER = 222;
constexpr int IDD_PAGE_DECODER = 223;
constexpr int IDC_CODEC_LISTE = 1075;
constexpr int IDC_PARAMETER_LISTE = 1603;
constexpr int IDD_SYSPAGE_PROZ = 233;
constexpr int IDD_SYSPAGE_MEM = 234;
constexpr int IDC_PROZ_MHZ = 2552;
constexpr int IDC_PROZ_HERSTELLER = 2553;
constexpr int IDC_PROZ_BEZEICHNER = 2554;
constexpr int IDC_MEM_PHYS_GESAMT = 2553;
constexpr int IDC_MEM_PHYS_FREI = 2554;
constexpr int IDC_MEM_LAST = 2555;
constexpr int IDC_MEM_DATEI_GESAMT = 2556;
constexpr int IDC_MEM_DATEI_FREI = 2557;
constexpr int IDC_MEM_VIRT_GESAMT = 2558;
constexpr int IDC_MEM_VIRT_FREI = 2559;
constexpr int IDC_MEM_NUTZUNG = 2560;
constexpr int IDD_FOTOGRAF = 312;
constexpr int IDC_FOTOGRAF_NEU = 1003;
constexpr int IDC_FOTOGRAF_AENDERN = 1004;
constexpr int IDC_FOTOGRAF_NAME = 2619;
constexpr int IDD_AUFRUFPARAMETER = 322;
constexpr int IDC_AUFRUFPARAMETER_TEXT = 1122;
constexpr int IDD_HTMLVIEW = 328;
constexpr int IDR_HTML_KURZHILFE = 333; // the short help's page
constexpr int IDC_HTML_PLATZ = 2870; // where the page is shown
constexpr int IDC_NICHT_WIEDER_ANZEIGEN = 2871;
constexpr int IDD_GOTO_BILDNUMMER = 357;
constexpr int IDC_BILDNUMMER = 2692;

// Deleting pictures, their confirmation box and rebuilding thumbnails.
constexpr int IDS_LOESCHEN_KOPIEN = 204; // "Möchten Sie ... löschen?\nAnzahl = %d" (all copies)
constexpr int IDS_LOESCHEN_LINKS = 205; // the same, all links (the number)
constexpr int IDS_LOESCHEN_GEMISCHT = 206; // the same, mixed (total, copies, links)
/// "Das Bild \"%s\" wurde nicht aus der Datenbank gelöscht und bleibt in der Liste." (its path or
/// description)
constexpr int IDS_BILD_NICHT_GELOESCHT = 9850;
/// "Die Datei \"%s\" konnte nicht gelöscht werden." (the path)
constexpr int IDS_DATEI_NICHT_GELOESCHT = 9851;
/// "Die Datei \"%s\" konnte nicht in den Papierkorb verschoben werden." (the path)
constexpr int IDS_DATEI_NICHT_IM_PAPIERKORB = 9852;
/// "Die Datenbank \"%s\" ist schreibgeschützt." (the display name; a line of the error list)
constexpr int IDS_LOESCHEN_SCHREIBGESCHUETZT = 9853;

// The database commands: the imports from an exchange file and from a text file.
/// "Es sind keine Bilder zum Importieren vorhanden.\n... Sollen die Bildtexte modifiziert werden ?"
constexpr int IDS_KEINE_BILDER_ZUM_IMPORT = 355;

// The settings sheet "Einstellungen" and its pages (shell/param/Param*). Pages reuse control numbers
// of other dialogs; each page is its own window, so the names stay unique within it.
constexpr int IDS_EINSTELLUNGEN = 129; // the sheet's caption
constexpr int IDS_MINIATUR_AUS_DATEI = 303; // the hint beside check box 1438
constexpr int IDD_PARAM_ALLGEMEIN = 107;
constexpr int IDD_PARAM_SCHREIBEN = 137;
constexpr int IDD_PARAM_FARBEN = 142;
constexpr int IDD_PARAM_THUMBNAIL = 145;
constexpr int IDD_PARAM_ANZEIGE = 202;
constexpr int IDD_PARAM_UPDATE = 241;
constexpr int IDD_PARAM_PATH = 243;

// "Allgemein"
constexpr int IDC_MRU_ANZAHL = 2692; // the edit beside the spin
constexpr int IDC_MRU_SPIN = 2907;
constexpr int IDC_MIN_FREE_DISK = 2954;
constexpr int IDC_ANZ_UNDO = 2957;
constexpr int IDC_MIT_BILDER_UNDO = 2958;
constexpr int IDC_SCREENSAVER_AUS = 8137; // value 0
constexpr int IDC_SCREENSAVER_ENDE = 8138; // value 1
constexpr int IDC_WARN_SIZE = 8195;
constexpr int IDC_THUMBNAIL_PROPERTIES = 8198;

// "Bildqualität"
constexpr int IDC_QUALITAET_VOLLBILD = 1308;
constexpr int IDC_QUALITAET_MINIATUR = 1310;
constexpr int IDC_QUALITAET_HINWEIS = 2537;
constexpr int IDC_MINIATUR_HINWEIS = 1265;
constexpr int IDC_MINIATUR_AUS_DATEI = 1438;

// "Miniaturbilder": radio buttons 1104 (index 0, 200 pixels) to 1116 (index 12, 25 pixels)
constexpr int IDC_THUMB_GROESSE_ERSTE = 1104;

// "Anzeigemode"
constexpr int IDC_MODE_THUMB = 1466;
constexpr int IDC_MODE_BIG = 1463;

// "Update" and "Verzeichnisse"
constexpr int IDC_UPDATE_PFAD = 1012;
constexpr int IDC_UPDATE_WAEHLEN = 3102;
constexpr int IDC_UPDATE_SERVER = 1013;
constexpr int IDC_SHARED_PFAD = 2623;
constexpr int IDC_SHARED_WAEHLEN = 2624;

// "Farben": the samples (placeholders) and their buttons
constexpr int IDC_PROBE_VOLLBILD = 1092;
constexpr int IDC_PROBE_THUMB = 1094;
constexpr int IDC_PROBE_THUMB_SEL = 1100;
constexpr int IDC_PROBE_RAND_NORMAL = 1096;
constexpr int IDC_PROBE_RAND_SEL = 1098;
constexpr int IDC_WAEHLE_VOLLBILD = 1093;
constexpr int IDC_WAEHLE_THUMB = 1095;
constexpr int IDC_WAEHLE_THUMB_SEL = 1101;
constexpr int IDC_WAEHLE_RAND_NORMAL = 1097;
constexpr int IDC_WAEHLE_RAND_SEL = 1099;
constexpr int IDC_TITEL_HINTERGRUND = 1289;
constexpr int IDC_TITEL_SCHRIFT = 1291;
constexpr int IDC_TITEL_BEISPIEL = 2537;

// The text pane's store that failed (shell/views/TextView.h).
constexpr int IDS_TEXTE_NICHT_GESPEICHERT = 9612; // the picture's file name
constexpr int IDS_TEXTE_BLEIBEN_ERHALTEN = 9613; // ... and are written again at the next change

} // namespace Res
