#pragma once
// Commands that more than one library names: the main window's menus, tool bars and keys,
// the framework's own commands, and the commands the feature libraries attach to.
// Numbered resources keep the numbers they always had: settings, command files and tests refer to
// them. A widget that stands for a numbered control carries the object name "ctl_<number>". Each
// header holds the numbers of one owner; a file includes the headers whose numbers it uses, and a
// number is given once within its kind (the layering test checks both).

namespace Res {

// The framework's own strings and commands of every window with bars. A command's string
// holds its status-bar prompt, a line feed and its tool tip.
constexpr int ID_VIEW_TOOLBAR = 59392; // also the tool bar's own id
constexpr int ID_VIEW_STATUS_BAR = 59393; // also the status bar's own id

// The main window's status-bar panes, left of pane 0 to the right. Each pane's string holds its
// initial text, a line feed and its tool tip.
constexpr int ID_PANE_READONLY = 147; // colour only: red read-only, green writable
constexpr int ID_PANE_LEER = 451; // no content

// The application's own commands (the main window's menu routes them to the application).
constexpr int ID_FILE_NEW = 57600; // reopen the document after the current database changed
constexpr int ID_FILE_OPEN = 57601;

// "&Datei"
constexpr int ID_DRUCKEN = 32841; // the menu item; Ctrl+P sends ID_FILE_PRINT
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_HTML_SEITE = 32832;
constexpr int ID_BATCH_KONVERTIERUNG = 32859; // "Batch Konvertierung ..."
constexpr int ID_SEITE_EINRICHTEN = 32788; // "Seite einrichten ..."
constexpr int ID_BILDER_IMPORTIEREN = 32779;
constexpr int ID_BILDER_ANZEIGEN = 32777;
constexpr int ID_SCANNER_QUELLE = 32771;
constexpr int ID_SCANNEN_DATENBANK = 32772;
constexpr int ID_SCANNEN_DATEI = 32883;
constexpr int ID_SCHLUESSELWORTVERWALTUNG = 32902; // "Schlüsselwortverwaltung ...", kept in "Datei"

// "Datenban&k"
constexpr int ID_DATENBANKVERWALTUNG = 32880;
constexpr int ID_DATENBANK_AUSWAEHLEN = 32881;
constexpr int ID_DATENBANK_TESTEN = 32797;
constexpr int ID_ALLE_DATENBANKEN = 32853; // "Alle Datenbanken auf einen Blick ..."
constexpr int ID_DATENBANKEN_ARCHIVIEREN = 32927; // "Datenbanken archivieren ..."
constexpr int ID_EXTERNE_DB_IMPORTIEREN = 32885; // "Externe Datenbank importieren ..."
constexpr int ID_EXTERNE_DB_VERKNUEPFEN = 32936; // "Externe Datenbanken verknüpfen ..."

// "&Suchen"
constexpr int ID_BILDER_SUCHEN = 32776;
constexpr int ID_BILDER_SUCHEN_ERWEITERT = 32916;
constexpr int ID_SUCHEN_FARBEN = 32870;
constexpr int ID_SUCHEN_BILDDATEN = 32871;
constexpr int ID_WORTLISTE = 32867; // "Sortierte Wortliste ..."
constexpr int ID_BILDVERGLEICH = 32868; // "Bildvergleich ..."

// "&Bearbeiten"
constexpr int ID_EXPORT_DATEI = 32839; // "Export in eine Datei ..."
constexpr int ID_EXPORT_VERZEICHNIS = 32846; // "Export in ein Verzeichnis ..."
constexpr int ID_IMPORT_DATEI = 32840; // "Import aus einer Datei ..."
constexpr int ID_RUECKGAENGIG = 32945;
constexpr int ID_EINFUEGEN = 32866;
constexpr int ID_EXPORT_ZWISCHENABLAGE = 32800;
constexpr int ID_IMPORT_ZWISCHENABLAGE = 32801;
constexpr int ID_IMPORT_ZWISCHENABLAGE_KONVERTIERT = 32944;
constexpr int ID_ZWISCHENABLAGE_LEEREN = 32802;
constexpr int ID_GRUPPENTEXTE = 32813;
constexpr int ID_GRUPPENDATUM = 32938;
constexpr int ID_SORTIERNUMMERN = 32910;
constexpr int ID_BILDEIGENSCHAFTEN = 32814;
constexpr int ID_EXPORT_TEXTDATEI = 32873;
constexpr int ID_SUCHEN_ERSETZEN = 32878; // the search-and-replace window
constexpr int ID_RECHTSCHREIBUNG = 32935; // the spelling-check window

// "&Datei"
constexpr int ID_FILM_DIASHOW = 32930; // "Filmerstellung (DiaShow) ..."
constexpr int ID_FILM_FILMFAHRT = 32951; // "Filmerstellung (Filmfahrt) ..."

// "&Ansicht"
constexpr int ID_BILDFENSTER = 32809;
constexpr int ID_FILMFENSTER = 32886;
constexpr int ID_BILDAUDIOFENSTER = 32947; // "Bildaudiofenster (bildspezifische Audiodateien)"
constexpr int ID_DETAILANSICHT = 32844; // "Bildeigenschaften (Detailansicht)"
constexpr int ID_BILDDATEN = 32914; // the additional-data editor "Weitere Bilddaten"
constexpr int ID_FELDANSICHT = 32904; // "Vergrößerte Feldansicht ...", also on that editor's tool bar
constexpr int ID_DIASHOW = 32806;
constexpr int ID_DIASHOW_MARKIERT = 32932; // starts at the first selected picture
// The context menu's "Bild unter dem Mauszeiger als Hintergrundbild"
constexpr int ID_MAUS_HINTERGRUNDBILD = 32860;

// "Bildbearbeitun&g"
constexpr int ID_BB_FARBEN = 32811;
constexpr int ID_BB_GROESSE = 32926; // size, cut-out and rotation
constexpr int ID_BB_HELLIGKEIT = 32843; // shadows, highlights and histograms
constexpr int ID_BB_HELLIGKEIT_GAMMA = 32966; // contrast, brightness, saturation, hue, gamma
constexpr int ID_BB_BILDTEXT_ERWEITERT = 32837; // text and picture objects laid over the picture
constexpr int ID_BB_ROTE_AUGEN = 32933; // red eyes toned down in drawn regions
constexpr int ID_BB_ROTE_AUGEN_ALT = 32884; // the older red-eye tool with iris ring and glint
constexpr int ID_BB_BILDTEXT = 32959; // one caption box written into the picture
constexpr int ID_BB_TRANSPARENZ = 32812; // colour ranges replaced by a brush
constexpr int ID_BB_FARBEN_REDUZIEREN = 32949; // the copy as a palette picture
constexpr int ID_BB_MEHRERE_DREHEN = 32967; // the shown or marked pictures turned into new ones
constexpr int ID_BB_SCHARFZEICHNEN = 32911; // the copy sharpened by radius and depth
constexpr int ID_BB_ZERLEGEN = 32912; // the picture cut into tile files
constexpr int ID_BB_KOMPRIMIERUNG = 32852; // what a file type and its options do to the picture
constexpr int ID_BB_EXTERN = 32877; // the picture edited in another program through the clipboard
constexpr int ID_ICL_ZERLEGEN = 32875; // icon libraries split into icon files
constexpr int ID_BB_ZUSAMMENSETZEN = 32952; // pictures composed into one
constexpr int ID_FARBFLAECHEN = 32939; // a new picture from colour gradients ("Datei")
constexpr int ID_DATEIFORMATE = 32876; // pictures of other formats read and converted ("Extras")

// "&Datei" > "Import"
constexpr int ID_SCHNAPPSCHUSS = 32924; // screen capture (F11)

// "&Extras"
constexpr int ID_FREIER_SPEICHER = 32855;

// "&Hilfe"
constexpr int ID_HELP_FINDER = 57667;

// Commands only the accelerators (and tool bar 1) send.
constexpr int ID_FILE_PRINT = 57607; // the picture view's print

} // namespace Res
