#pragma once
// Numbered resources only the export library uses: its dialogs, controls and strings.
// Numbered resources keep the numbers they always had: settings, command files and tests refer to
// them. A widget that stands for a numbered control carries the object name "ctl_<number>". Each
// header holds the numbers of one owner; a file includes the headers whose numbers it uses, and a
// number is given once within its kind (the layering test checks both).

namespace Res {

// The print choice "Drucken / Seitenansicht" and its controls.
constexpr int IDD_PRINT_PREVIEW = 193;
constexpr int IDC_PP_ALLE = 1176; // "Alle angezeigten Bilder (Anzahl = %d)"
constexpr int IDC_PP_MARKIERT = 1177; // "Alle markierten Bilder (Anzahl = %d)"
constexpr int IDC_PP_DRUCKEREINRICHTUNG = 1360;
constexpr int IDC_PP_DRUCKEN = 1374;
constexpr int IDC_PP_SEITENANSICHT = 1375;
constexpr int IDC_PP_MINIATUREN = 1377;
constexpr int IDC_PP_GROSSE_BILDER = 1378;
constexpr int IDC_PP_SEITE_EINRICHTEN = 1383;

// The page set-up sheet "Seite einrichten" and its pages "Allgemein", "Große Bilder" and
// "Miniaturbilder" (the caption list 1075 and the hint 1310 are shared numbers).
/// "Seite einrichten"
constexpr int IDS_SEITE_EINRICHTEN = 291;
constexpr int IDC_SP_RAND_LINKS = 1048;
constexpr int IDC_SP_RAND_OBEN = 1049;
constexpr int IDC_SP_RAND_RECHTS = 1050;
constexpr int IDC_SP_RAND_UNTEN = 1051;
constexpr int IDC_SP_THUMBNAILS = 1052;
constexpr int IDC_SP_THUMBNAILS_SPIN = 1053;
constexpr int IDC_SP_RAND_LINKS_SPIN = 1055;
constexpr int IDC_SP_RAND_OBEN_SPIN = 1056;
constexpr int IDC_SP_RAND_RECHTS_SPIN = 1057;
constexpr int IDC_SP_RAND_UNTEN_SPIN = 1058;
constexpr int IDC_SP_MAXCHAR_SPIN = 1189;
constexpr int IDC_SP_MINFONT_SPIN = 1190;
constexpr int IDC_SP_MAXCHAR = 1195;
constexpr int IDC_SP_MINFONT = 1196;
constexpr int IDC_SP_FREIER_TEXT = 1222;
constexpr int IDC_SP_SCHRIFT = 1270;
constexpr int IDC_SP_FARBE = 1313;
constexpr int IDC_SP_MUSTER = 1314; // the place of the colour and font sample
constexpr int IDC_SP_PAPIER = 1361; // the place of the paper picture and the layout schematic
constexpr int IDC_SP_EIN_BILD = 1362;
constexpr int IDC_SP_ZWEI_BILDER = 1363;
constexpr int IDC_SP_VIER_BILDER = 1364;
constexpr int IDC_SP_MIT_RAHMEN = 1379;
constexpr int IDC_SP_MIT_KOPF_FUSS = 1380;
constexpr int IDC_SP_BILD_ZENTRIEREN = 1381;
constexpr int IDC_SP_TEXT_ZENTRIEREN = 1382;
constexpr int IDC_SP_BILD_BREITE = 1496;
constexpr int IDC_SP_BILD_HOEHE = 1497;
constexpr int IDC_SP_MIT_TEXT = 2713;
constexpr int IDC_SP_AUF = 2787;
constexpr int IDC_SP_AB = 2788;
constexpr int IDC_SP_DYNAMISCH = 2995;
constexpr int IDC_SP_MILLIMETER = 2996;
// "Bilder in eine Datei exportieren": the exchange-file pair ".krx" and its dialog. Its choice of
// pictures is the print choice's pair of radios, IDC_PP_ALLE and IDC_PP_MARKIERT.
constexpr int IDD_FILE_EXPORT = 186;
constexpr int IDC_FE_FORTSCHRITT = 1149;
constexpr int IDC_FE_FORTSCHRITT_TEXT = 1167; // "%d / %d"
constexpr int IDC_FE_NAME = 1003; // "Exportdateiname (*.krx) mit Verzeichnis"
constexpr int IDC_FE_ESC_HINWEIS = 1302; // "Abbrechen mit Taste Esc"
constexpr int IDC_FE_SCHLIESSEN = 1338; // "Schließen"
constexpr int IDC_FE_STATISTIK = 1339;
constexpr int IDC_FE_WAEHLEN = 3102; // "..."
constexpr int IDC_FE_EXPORT = 3109; // "Export"
/// "Nicht genügend freier Speicherplatz ... %d KByte ... Laufwerk %s  %d KByte. " (need, folder, free)
constexpr int IDS_FE_KEIN_PLATZ = 273;
/// "Der freie Speicherplatz ... kann nicht bestimmt werden.\nSoll der Export fortgesetzt werden?"
constexpr int IDS_FE_PLATZ_UNBEKANNT = 274;
constexpr int IDS_FE_NAME_UNZULAESSIG = 275; // "Der Dateiname: '%s' ist nicht erlaubt."
constexpr int IDS_FE_EXPORT_NICHT_MOEGLICH = 277; // "%s - Dateiexport nicht möglich.\n%s"
/// "Die Bilddatei: '%s' kann nicht gelesen werden.\nDie Datei ist wahrscheinlich beschädigt."
constexpr int IDS_FE_BILD_UNLESBAR = 280;
constexpr int IDS_FE_NICHT_EXPORTIERT = 282; // "Folgende Bilder konnten nicht exportiert werden"
/// "%s - Die Datendatei hat die größte mögliche Größe von 4 GByte erreicht." (the picture's path)
constexpr int IDS_FE_PAAR_VOLL = 9684;

// Deleting pictures, their confirmation box and rebuilding thumbnails.
/// "Der Druck ist fehlgeschlagen.\n%s" (what the printer said: the file and its reason, or the printer)
constexpr int IDS_DRUCK_FEHLGESCHLAGEN = 9870;
/// "Es ist kein Drucker eingerichtet." (a print with neither a printer nor a file)
constexpr int IDS_KEIN_DRUCKER = 9871;

// The gallery sheet's settings file.
/// "Die Datei %s ist keine gültige Einstellungsdatei." (a gallery settings file that is damaged,
/// cut short or of another layout)
constexpr int IDS_HTML_EINSTELLUNGSDATEI = 9700;
/// "Die Datei %s konnte nicht gespeichert werden.\n%s" (the file, the system's words; the earlier
/// file is kept)
constexpr int IDS_HTML_EINSTELLUNGEN_SPEICHERN = 9701;
// "Datenbankexport als Textdatei" (226) and the text import that reads its file back; its
// title is IDC_TITEL, its radios those of the print choice (IDC_PP_ALLE, IDC_PP_MARKIERT).
constexpr int IDD_EXPORT_ALS_TEXTDATEI = 226;
constexpr int IDC_TD_FORTSCHRITT_TEXT = 1167;
constexpr int IDC_TD_ESC_HINWEIS = 1302; // "Abbrechen mit Taste Esc"
constexpr int IDC_TD_FORTSCHRITT = 1149;
constexpr int IDC_TD_MINIATUREN = 2504;
constexpr int IDC_TD_GROSSE_BILDER = 2506;
constexpr int IDC_TD_ZIELVERZEICHNIS = 1412;
constexpr int IDC_TD_BEMERKUNG = 1056;
constexpr int IDC_TD_DURCHSUCHEN = 1413;
constexpr int IDS_FALSCHE_DATEIVERSION = 354; // "Fehler in der Textdatei\nFalsche Dateiversion"
constexpr int IDS_UPDATE_SEKTION_FEHLER = 356; // "Fehler beim Update der Texte aus Sektion [%08d]"
/// "Update der Texte aus Sektion [%08d] nicht möglich,\nweil Datenbankname oder Schlüssel fehlen."
constexpr int IDS_UPDATE_SEKTION_UNMOEGLICH = 357;
/// The target folder belongs to a database or is the home folder or the root (the folder).
constexpr int IDS_TEXTDATEI_ZIEL_GESCHUETZT = 9690;
/// A date of a section that is no real date in the file's form (section number, the text).
constexpr int IDS_TEXTDATEI_DATUM_UNGUELTIG = 9691;
/// A picture type that could name a path outside the picture folder (section number, the text).
constexpr int IDS_TEXTDATEI_TYP_UNGUELTIG = 9692;

// "Batch Konvertierung" (204) and its progress dialog (205). The choice of pictures is the print
// choice's pair of radios (IDC_PP_ALLE, IDC_PP_MARKIERT); the target folder's edit is 1412, its
// "..." 3102, the box's edits 1496 and 1497 as on the page set-up sheet.
constexpr int IDD_BATCH_KONVERT = 204;
constexpr int IDC_BK_PROZENT = 1001;
constexpr int IDC_BK_EIGENSCHAFTEN = 1387; // "Speichern mit allen Bildeigenschaften"
constexpr int IDC_BK_ZIEL = 1412;
constexpr int IDC_BK_PREFIX = 1417;
constexpr int IDC_BK_NUMMER = 1439; // "laufende Nummer"
constexpr int IDC_BK_STELLEN = 1440;
constexpr int IDC_BK_STELLEN_SPIN = 1441;
constexpr int IDC_BK_FORMAT = 1482;
constexpr int IDC_BK_BREITE = 1496;
constexpr int IDC_BK_HOEHE = 1497;
constexpr int IDC_BK_MODUS_PROZENT = 1500; // "Prozent"
constexpr int IDC_BK_MODUS_QUELLE = 1502; // "wie Quelldatei"
constexpr int IDC_BK_BEISPIEL = 1526;
constexpr int IDC_BK_MODUS_DVD = 1536; // "Bilder für DVD (Texthöhe ca. 36)"
constexpr int IDC_BK_SCHARF_OHNE = 2633; // 2633-2636: "ohne", "wenig", "normal", "stark"
constexpr int IDC_BK_WIE_QUELLE = 2716; // "wie Quelldateiname"
constexpr int IDC_BK_GEKACHELT = 2955; // "gekachelt"
constexpr int IDC_BK_WAEHLEN = 3102; // "..."
constexpr int IDC_BK_INTERPOLATION = 3115;
constexpr int IDC_BK_QUALITAET = 3128;
constexpr int IDC_BK_START = 3129; // "Start"
constexpr int IDC_BK_BILDTEXT = 3130; // "Bildtext ..."
constexpr int IDC_BK_MODUS_BOX = 8001; // "Breite, Höhe"
constexpr int IDC_BK_SCHLIESSEN = 2; // "Schließen"
constexpr int IDD_BATCH_PROGRESS = 205;
constexpr int IDC_BP_LOG = 1122;
constexpr int IDC_BP_ZAEHLER = 1167; // "%d von %d"
constexpr int IDC_BP_EINZEL = 1490; // "Einzelfortschritt", 0..3
constexpr int IDC_BP_GESAMT = 1491; // "Gesamtfortschritt", 0..N
constexpr int IDC_BP_ABBRECHEN = 1493; // "Abbrechen"
constexpr int IDC_BP_SCHLIESSEN = 1; // "Schließen"
constexpr int IDS_BATCH_LESE = 309; // "Lese: %s\r\n"
constexpr int IDS_BATCH_SCHREIBE = 310; // "Schreibe: %s\r\n"
constexpr int IDS_BATCH_OK = 311; // "Ok"
constexpr int IDS_BATCH_NICHT_OK = 312; // "Nicht Ok"
/// "Das neue Bild wäre mit %d × %d Pixeln zu groß." (a result beyond the loader's budget)
constexpr int IDS_BATCH_ZU_GROSS = 9741;
/// The target folder belongs to a database or is the home folder or the root (the folder).
constexpr int IDS_BATCH_ZIEL_GESCHUETZT = 9742;
/// "Die Datei '%s' wurde in diesem Lauf schon geschrieben und wird nicht überschrieben."
constexpr int IDS_BATCH_SCHON_GESCHRIEBEN = 9743;
/// "Die Zieldatei '%s' ist eine der Quelldateien und wird nicht überschrieben."
constexpr int IDS_BATCH_ZIEL_IST_QUELLE = 9744;

// "Bilderexport" (195), opened by "Export in ein Verzeichnis ..." (32846): the shown or marked
// pictures into one folder under numbered names. Its radios are the print choice's pair
// (IDC_PP_ALLE, IDC_PP_MARKIERT); the folder row is that of the text export (IDC_TD_ZIELVERZEICHNIS,
// IDC_TD_DURCHSUCHEN), as are the bar, the counter and the Esc hint.
constexpr int IDD_BILDEREXPORT = 195;
constexpr int IDC_BX_EIGENSCHAFTEN = 1414; // "Speichern mit allen Bildeigenschaften"
constexpr int IDC_BX_FORMAT = 1416;
constexpr int IDC_BX_PREFIX = 1417;
constexpr int IDC_BX_NUMMER = 1418; // "laufende Nummer"
constexpr int IDC_BX_BEISPIEL = 1419;
constexpr int IDC_BX_STELLEN = 1420;
constexpr int IDC_BX_STELLEN_SPIN = 1421;
constexpr int IDC_BX_KLEINBUCHSTABEN = 1422; // "Dateinamen in Kleinbuchstaben"
constexpr int IDC_BX_QUALITAET = 3128;
/// A target name that is the file of a picture of the same run (the target).
constexpr int IDS_BX_ZIEL_IST_QUELLE = 9751;

// "Bilden der notwendigen Dateien für eine externe Diashow" (348): the command file and the
// settings file of a slide show that a later start of the program runs.
constexpr int IDD_WRITE_EXT_DIASHOW = 348;
constexpr int IDC_XD_KOMMANDODATEI = 2692;
constexpr int IDC_XD_INFODATEI = 2915;
constexpr int IDC_XD_ZEIT = 2916;
constexpr int IDC_XD_AUDIO = 2917;
constexpr int IDC_XD_INIDATEI = 2918;
constexpr int IDC_XD_KOMMANDODATEI_WAEHLEN = 2919;
constexpr int IDC_XD_INFODATEI_WAEHLEN = 2920;
constexpr int IDC_XD_INIDATEI_WAEHLEN = 2921;
constexpr int IDC_XD_AUDIO_WAEHLEN = 2922;
constexpr int IDC_XD_BEENDEN = 2923; // "Korvinax am Ende der Diashow beenden"
constexpr int IDC_XD_ZUFALL = 1097;
constexpr int IDS_XD_AUDIO_WAEHLEN = 351; // "Verzeichnis der Audiodateien auswählen"
/// "Keine INFO-Datei angegeben oder die INFO-Datei hat kein Verzeichnis."
constexpr int IDS_XD_KEINE_INFODATEI = 1493;
/// A file of the slide show that could not be written (the file).
constexpr int IDS_XD_NICHT_GESCHRIEBEN = 9752;
/// A file of the slide show that is write-protected and stays as it is (the file).
constexpr int IDS_XD_SCHREIBGESCHUETZT = 9753;

} // namespace Res
