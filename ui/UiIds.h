#pragma once
// Numbered resources only the widgets library uses: its dialogs, controls, strings and pictures.
// Numbered resources keep the numbers they always had: settings, command files and tests refer to
// them. A widget that stands for a numbered control carries the object name "ctl_<number>". Each
// header holds the numbers of one owner; a file includes the headers whose numbers it uses, and a
// number is given once within its kind (the layering test checks both).

namespace Res {

// Strings of the messages below the shell, by number. Numbers from 9200 on are the program's own
// additions (messages the Windows program did not have).
constexpr int IDS_ZU_VIELE_FEHLER = 182;
constexpr int IDS_DATEITYP_GEAENDERT = 260;
constexpr int IDS_BILDQUALITAET = 293; // "Bildqualität = %d"
constexpr int IDS_BILDQUALITAET_STANDARD = 352; // "Bildqualität = Standard"
constexpr int IDS_ZAHL_ZWISCHEN = 449; // "Bitte geben Sie eine Zahl zwischen %s und %s ein." (decimal commas)
constexpr int IDS_AKTION_ABBRECHEN = 1002;
/// "Hinweis: Mit gedrückter ALT-Taste können die Bilder verschoben werden." (status hint of a drag that may
/// move)
constexpr int IDS_HINWEIS_ALT_VERSCHIEBT = 1491;
/// "Hinweis: Die Bilder werden verschoben." (status hint of a moving drag)
constexpr int IDS_HINWEIS_VERSCHIEBEN = 1492;

// The tree control's refusals.
constexpr int IDS_BAUM_UNERLAUBT = 382; // "Diese Aktion ist unerlaubt"
constexpr int IDS_BAUM_ORDNER_NICHT_LEER = 383; // "Der Ordner ist nicht leer.\nNur leere Ordner ..."
/// "Ein Eintrag mit dem Namen '%s' ist bereits in '%s' vorhanden." (label, folder label)
constexpr int IDS_BAUM_NAME_IN_ORDNER = 417;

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

// Labels of the progress bar.
constexpr int IDS_BILDGROESSE = 261; // "Bildgröße: %d * %d" (the preview's tip)
constexpr int IDS_D_VON_D = 262; // "%d von %d" (the preview's progress)
constexpr int IDS_NUR_BILDER_ANGEZEIGT = 263; // "Im Verzeichnis stehen %d Bilder. ... nur %d Bilder ..."

// Dialogs and their numbered controls.
constexpr int IDD_ANZEIGE = 139; // the error list "Protokoll"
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
constexpr int IDD_BILD_OEFFNEN = 180; // the picture open dialog's preview controls
constexpr int IDC_VORSCHAU_PANE = 1122; // the preview pane
constexpr int IDC_VORSCHAU_SCROLL = 1260;
constexpr int IDC_VORSCHAU_PROGRESS = 1149;
constexpr int IDC_VORSCHAU_PROGRESS_TEXT = 1167; // "%d von %d"
constexpr int IDC_VORSCHAU_VERZEICHNISSE = 1264; // combo box of the recently previewed folders
constexpr int IDC_VORSCHAU_HINWEIS = 1265; // "Im Verzeichnis stehen ..." in dark red
constexpr int IDD_BILD_SPEICHERN = 183; // the picture save dialog's extra controls
constexpr int IDC_SPEICHER_QUALITAETSKNOPF = 1303;
constexpr int IDC_MIT_EIGENSCHAFTEN = 1387; // "Speichern mit allen Bildeigenschaften"

// The item pictures of the tree control (painted by ui/tree/BaumBilder), in the order of its image list.
constexpr int IDB_BAUM_ORDNER = 236;
constexpr int IDB_BAUM_ORDNER_OFFEN = 237; // the selected folder
constexpr int IDB_BAUM_BLATT_0 = 241; // leaves by item flags & 7
constexpr int IDB_BAUM_BLATT_1 = 242;
constexpr int IDB_BAUM_BLATT_2 = 239;
constexpr int IDB_BAUM_BLATT_3 = 240;
constexpr int IDB_BAUM_BLATT_4 = 252;
constexpr int IDB_BAUM_BLATT_5 = 250;
constexpr int IDB_BAUM_BLATT_6 = 253;
constexpr int IDB_BAUM_BLATT_7 = 251;
constexpr int IDB_BAUM_ORDNER_2 = 256; // the second set (item flags 0x4000 or 0x8000)
constexpr int IDB_BAUM_ORDNER_OFFEN_2 = 258;
constexpr int IDB_BAUM_BLATT_2_SATZ = 257;

// Deleting pictures, their confirmation box and rebuilding thumbnails.
constexpr int IDS_HINWEIS_PAPIERKORB = 683; // "Wenn die Bilder in den Papierkorb gelöscht wurden, ..."
constexpr int IDD_MSGBOX_LOESCHEN = 343; // caption "Korvinax"
constexpr int IDC_LOESCHEN_TEXT = 1469; // the question
constexpr int IDC_LOESCHEN_SYMBOL = 2875; // where the question icon stands
constexpr int IDC_LOESCHEN_JA = 2873;
constexpr int IDC_LOESCHEN_NEIN = 2874;
constexpr int IDC_LOESCHEN_PAPIERKORB = 2876; // "In den Papierkorb löschen"
constexpr int IDC_LOESCHEN_HINWEIS = 2877; // "Hinweis ..."
constexpr int IDC_LOESCHEN_VERLINKTE = 8174; // "Auch verlinkte Bilder löschen (ACHTUNG: ...)"

// The settings sheet "Einstellungen" and its pages (shell/param/Param*). Pages reuse control numbers
// of other dialogs; each page is its own window, so the names stay unique within it.
constexpr int IDS_POSITIVE_ZAHL = 9750; // "Bitte geben Sie eine positive ganze Zahl ein."

// The brush dialog "Pinsel", the texture chooser "Textur Pinsel" and its zoom view
constexpr int IDD_PINSEL = 182;
constexpr int IDC_PINSEL_PROBE_FARBE1 = 1273; // sample areas in the groups "Farbe 1", "Farbe 2",
constexpr int IDC_PINSEL_PROBE_FARBE2 = 1274; // "Textur" and "Ergebnis"
constexpr int IDC_PINSEL_PROBE_TEXTUR = 1289;
constexpr int IDC_PINSEL_PROBE_ERGEBNIS = 1277;
constexpr int IDC_PINSEL_FARBE1 = 1271; // "Ändern ..."
constexpr int IDC_PINSEL_FARBE2 = 1275; // "Ändern ..."
constexpr int IDC_PINSEL_TEXTUR = 1290; // "Ändern ..."
constexpr int IDC_PINSEL_ALPHA1 = 1272; // with spin 1042, 0..255
constexpr int IDC_PINSEL_SPIN1 = 1042;
constexpr int IDC_PINSEL_ALPHA2 = 1276; // with spin 1044, 0..255
constexpr int IDC_PINSEL_SPIN2 = 1044;
constexpr int IDC_PINSEL_TYP0 = 1278; // radios 1278..1287 = types 0..9 ("Radio10" hidden)
constexpr int IDC_PINSEL_VERTAUSCHEN = 1288; // "Farben vertauschen"
constexpr int IDD_TEXTUR_PINSEL = 280;
constexpr int IDC_TEXTUR_RASTER = 1268; // the grid of the textures
constexpr int IDC_TEXTUR_SCROLL = 2690;
constexpr int IDC_TEXTUR_ZOOM = 2630; // "Zoom ..."
constexpr int IDD_TEXTUR_PINSEL_ZOOM = 302;

// The rename dialog "Name ändern" (ui/dialogs/DlgChangeName): the opener checks the new name.
constexpr int IDD_CHANGENAME = 455;
constexpr int IDC_ALTER_NAME = 2692;
constexpr int IDC_NEUER_NAME = 2693;
constexpr int IDS_NAME_VORHANDEN = 466; // "Der neue Name %s ist bereits vorhanden."
constexpr int IDS_NEUER_NAME_LEER = 9721; // "Bitte geben Sie einen neuen Namen ein."

// "Auswahl Datumsformat" (ui/dialogs/DlgDatumsformat): the settings pages and the batch caption.
constexpr int IDD_DATUMSFORMAT = 208;
constexpr int IDC_DATUMSFORMAT = 1523; // drop-down list of the 32 formats

} // namespace Res
