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

// The gallery sheet's settings file.
/// "Die Datei %s ist keine gültige Einstellungsdatei." (a gallery settings file that is damaged,
/// cut short or of another layout)
constexpr int IDS_HTML_EINSTELLUNGSDATEI = 9700;
/// "Die Datei %s konnte nicht gespeichert werden.\n%s" (the file, the system's words; the earlier
/// file is kept)
constexpr int IDS_HTML_EINSTELLUNGEN_SPEICHERN = 9701;

} // namespace Res
