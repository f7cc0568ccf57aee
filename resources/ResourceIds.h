#pragma once
// Numbered resources (strings, dialogs, controls, commands, bitmaps) keep the numbers
// they always had: settings, command files and tests refer to them. A widget that
// stands for a numbered control carries the object name "ctl_<number>".

namespace Res {

// Strings used by the core's messages.
constexpr int IDS_FORMAT_TEXT = 130;        // "%s"
constexpr int IDS_PROGRAMMNAME = 131;       // caption of every message box
constexpr int IDS_TITEL = 133;
constexpr int IDS_KEINE_DATENBANK = 134;
constexpr int IDS_NICHT_GENUG_SPEICHER = 138;
constexpr int IDS_VERZEICHNIS_ANLEGEN = 141;
constexpr int IDS_FEHLER_BILD_SPEICHERN = 150;
constexpr int IDS_VERZEICHNIS_AUSWAEHLEN = 154;
constexpr int IDS_ZWISCHENABLAGE = 172;
constexpr int IDS_DATEI_FEHLT = 177;
constexpr int IDS_ZU_VIELE_FEHLER = 182;
constexpr int IDS_THUMBNAIL_LESEN = 238;
constexpr int IDS_BILD_EINFUEGEN = 295;
constexpr int IDS_BILD_FEHLT = 304;
constexpr int IDS_KEINE_EIGENSCHAFTSDATEI = 313;
constexpr int IDS_BILD_ANZEIGEN = 342;
constexpr int IDS_DATEI_KOPIEREN = 654;
constexpr int IDS_FEHLER_DATENBANK = 1001;
constexpr int IDS_AKTION_ABBRECHEN = 1002;

} // namespace Res
