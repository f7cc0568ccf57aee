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

// Deleting pictures, their confirmation box and rebuilding thumbnails.
/// "Der Druck ist fehlgeschlagen.\n%s" (what the printer said: the file and its reason, or the printer)
constexpr int IDS_DRUCK_FEHLGESCHLAGEN = 9870;
/// "Es ist kein Drucker eingerichtet." (a print with neither a printer nor a file)
constexpr int IDS_KEIN_DRUCKER = 9871;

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
constexpr int IDS_ZIELVERZEICHNIS_WAEHLEN = 296; // "Zielverzeichnis für den Bilderexport auswählen"
constexpr int IDS_NICHT_EXPORTIERT = 297; // "Folgende Bilder konnten nicht exportiert werden"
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

} // namespace Res
