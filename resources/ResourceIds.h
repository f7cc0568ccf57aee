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
constexpr int IDS_SORTIEREN = 169; // "Sortieren ..." (status text while a search result is sorted)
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
constexpr int IDS_BILDEIGENSCHAFTEN = 294; // "Bildeigenschaften"
constexpr int IDS_BILD_EINFUEGEN = 295;
constexpr int IDS_KEINE_DATENBANKEN = 298;
constexpr int IDS_BILD_FEHLT = 304;
constexpr int IDS_KEIN_PLATZ = 306;
constexpr int IDS_KEINE_EIGENSCHAFTSDATEI = 313;
constexpr int IDS_ALLE_AUSGEWAEHLTEN = 314;
constexpr int IDS_BILD_ANZEIGEN = 342;
constexpr int IDS_BILDQUALITAET_STANDARD = 352; // "Bildqualität = Standard"
constexpr int IDS_ALLE_BILDER_WIEDER = 353;
constexpr int IDS_AKTION_ABGEBROCHEN = 366; // "*** Die Aktion wurde abgebrochen ***" (status bar)
constexpr int IDS_FERTIG = 367; // "*** Fertig ***" (status bar)
constexpr int IDS_GANZE_ZAHL_ZWISCHEN = 390; // "Bitte geben Sie eine ganze Zahl zwischen %d und %d ein."
constexpr int IDS_KOPIERE_DATEIEN = 394;
constexpr int IDS_ZAHL_ZWISCHEN = 449; // "Bitte geben Sie eine Zahl zwischen %s und %s ein." (decimal commas)
constexpr int IDS_BILD_NICHT_GESPEICHERT = 608; // "Bild "%s" kann nicht gespeichert werden. Fehler: %s"
/// "Die Datenbank: '%s' konnte nicht komprimiert werden." (the database's display name)
constexpr int IDS_NICHT_KOMPRIMIERT = 649;
constexpr int IDS_KOMPRIMIERT_OHNE_FEHLER = 651; // "Keine Fehler bei der Komprimierung aufgetreten."
constexpr int IDS_DATEI_KOPIEREN = 654;
constexpr int IDS_FEHLER_DATENBANK = 1001;
constexpr int IDS_AKTION_ABBRECHEN = 1002;
/// "Hinweis: Mit gedrückter ALT-Taste können die Bilder verschoben werden." (status hint of a drag that may
/// move)
constexpr int IDS_HINWEIS_ALT_VERSCHIEBT = 1491;
/// "Hinweis: Die Bilder werden verschoben." (status hint of a moving drag)
constexpr int IDS_HINWEIS_VERSCHIEBEN = 1492;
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
/// "%d Miniaturbilder gehören zu Bildern einer anderen Datenbank ..." (the count)
constexpr int IDS_MINIATUREN_FREMDE_DATENBANK = 9247;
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
/// Deleting a database whose files cannot go; each ends "Nur aus der Liste entfernen?": a Jet
/// database (the name), a missing folder (the folder, the name), a missing database file (the
/// file, the name).
constexpr int IDS_LOESCHEN_JET_NUR_LISTE = 9341;
constexpr int IDS_LOESCHEN_ORDNER_FEHLT = 9342;
constexpr int IDS_LOESCHEN_DATEI_FEHLT = 9343;
/// "Die Datenbank '%s' wurde nicht vollständig gelöscht und bleibt in der Liste. ..." with the
/// reasons it can have (the name)
constexpr int IDS_DATENBANK_NICHT_GELOESCHT = 9344;
/// "Beim Speichern von "%s" wurden nicht alle Bildeigenschaften übernommen. Es fehlen: %s" (the file, the
/// items' names)
constexpr int IDS_EIGENSCHAFTEN_FEHLEN = 9420;
/// Items left out of a saved file and items cut to the form of their tag (file, both lists).
constexpr int IDS_EIGENSCHAFTEN_GEKUERZT = 9632;
/// "keine": an empty list of items in 9632.
constexpr int IDS_EIGENSCHAFTEN_KEINE = 9633;
constexpr int IDS_EIGENSCHAFT_NICHT_GESETZT = 239; // "Neue Eigenschaft kann nicht gesetzt werden."
// The tree control's refusals.
/// "Ein Eintrag mit dem Namen '%s' ist bereits vorhanden." (label)
constexpr int IDS_BAUM_NAME_VORHANDEN = 380;
constexpr int IDS_BAUM_UNERLAUBT = 382; // "Diese Aktion ist unerlaubt"
constexpr int IDS_BAUM_ORDNER_NICHT_LEER = 383; // "Der Ordner ist nicht leer.\nNur leere Ordner ..."
/// "Ein Eintrag mit dem Namen '%s' ist bereits in '%s' vorhanden." (label, folder label)
constexpr int IDS_BAUM_NAME_IN_ORDNER = 417;

// Importing pictures from folders, the clipboard and drops.
constexpr int IDS_IMPORT_VERZEICHNIS = 153; // "Verzeichnis für den Bildimport auswählen"
constexpr int IDS_IMPORT_NICHT_GESPEICHERT = 157; // "Bild %s\nkann nicht gespeichert werden." (the path)
constexpr int IDS_BILD_VOM_SCANNER = 167; // "Bild ist vom Scanner" (origin of a scanned picture)
constexpr int IDS_BILD_AUS_ZWISCHENABLAGE = 173; // "Bild ist aus der Zwischenablage"
constexpr int IDS_SUCHE_BILDDATEIEN_IN = 240; // "Suche Bilddateien in %s ..."
constexpr int IDS_TESTE_BILDDATUM = 258; // "Teste Bilddatum ..."
/// "Der zur Verfügung stehende Festplattenspeicher auf Laufwerk '%s' beträgt %d MByte ..." (drive, free MB,
/// minimum MB)
constexpr int IDS_IMPORT_WENIG_PLATZ = 975;
constexpr int IDS_KEIN_EINTRAG_AUSGEWAEHLT = 1341; // "Es ist kein Eintrag ausgewählt."
constexpr int IDS_NUR_ANZEIGEN_WARNUNG = 2900; // "ACHTUNG:  Wenn Sie diese Option auswählen, ..."
/// "Bild %s\nkann nicht kopiert werden: %s" (the path, the system's text)
constexpr int IDS_IMPORT_NICHT_KOPIERT = 9960;
/// "%d Bilder liegen außerhalb der angegebenen Bildgröße und wurden nicht importiert."
constexpr int IDS_IMPORT_GEFILTERT = 9961;
/// "Die Datei \"%s\" konnte bei der Suche nicht untersucht werden ...": a picture search's read of
/// one file failed unexpectedly (path).
constexpr int IDS_SUCHE_DATEI_FEHLER = 9600;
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

// Names of the transitions as the user sees them (850-987), in number order; the transition table
// (presentation/UeberblendungTabelle.cpp) says which effect each one names and in which order they
// are offered. "UESCH" stands for "Überschieben".
constexpr int IDS_UEB_WEICHE_BLENDE = 850;
constexpr int IDS_UEB_UESCH_RECHTECK_VON_INNEN_NACH_AUSSEN = 851;
constexpr int IDS_UEB_UESCH_RECHTECK_VON_AUSSEN_NACH_INNEN = 852;
constexpr int IDS_UEB_UESCH_VON_LINKS_NACH_RECHTS = 853;
constexpr int IDS_UEB_UESCH_VON_LINKS_OBEN_NACH_RECHTS_UNTEN = 854;
constexpr int IDS_UEB_UESCH_VON_RECHTS_NACH_LINKS = 855;
constexpr int IDS_UEB_UESCH_VON_RECHTS_UNTEN_NACH_LINKS_OBEN = 856;
constexpr int IDS_UEB_UESCH_VON_RECHTS_OBEN_NACH_LINKS_UNTEN = 857;
constexpr int IDS_UEB_UESCH_VON_OBEN_NACH_UNTEN = 858;
constexpr int IDS_UEB_UESCH_VON_UNTEN_NACH_OBEN = 859;
constexpr int IDS_UEB_UESCH_VON_LINKS_UNTEN_NACH_RECHTS_OBEN = 860;
constexpr int IDS_UEB_UESCH_1_RAUTE_VON_INNEN_NACH_AUSSEN = 861;
constexpr int IDS_UEB_UESCH_VON_DER_MITTE_NACH_AUSSEN = 862;
constexpr int IDS_UEB_ZOOM_VON_DER_MITTE_NACH_AUSSEN_VERTIKAL = 863;
constexpr int IDS_UEB_ZOOM_VON_DER_MITTE_NACH_AUSSEN = 864;
constexpr int IDS_UEB_UESCH_4_RECHTECKE = 865;
constexpr int IDS_UEB_ZOOM_4_RECHTECKE = 866;
constexpr int IDS_UEB_VERSCHIEBEN_VON_LINKS_NACH_RECHTS = 868;
constexpr int IDS_UEB_EINSCHIEBEN_VON_LINKS_OBEN_UEBER_SCHWARZ = 869;
constexpr int IDS_UEB_UESCH_KREIS_VON_INNEN_NACH_AUSSEN = 870;
constexpr int IDS_UEB_UESCH_KREIS_VON_AUSSEN_NACH_INNEN = 871;
constexpr int IDS_UEB_EINSCHIEBEN_VON_LINKS_OBEN_UEBER_GRAU = 872;
constexpr int IDS_UEB_UESCH_KREISBOGEN_RECHTS_UHRZEIGERRICHTUNG = 873;
constexpr int IDS_UEB_UESCH_KREISBOGEN_RECHTS_GEGEN_UHRZEIGERRICHTUNG = 874;
constexpr int IDS_UEB_UESCH_KREISBOGEN_UNTEN_UHRZEIGERRICHTUNG = 875;
constexpr int IDS_UEB_UESCH_KREISBOGEN_UNTEN_GEGEN_UHRZEIGERRICHTUNG = 876;
constexpr int IDS_UEB_UESCH_KREISBOGEN_LINKS_UHRZEIGERRICHTUNG = 877;
constexpr int IDS_UEB_UESCH_KREISBOGEN_LINKS_GEGEN_UHRZEIGERRICHTUNG = 878;
constexpr int IDS_UEB_UESCH_KREISBOGEN_OBEN_UHRZEIGERRICHTUNG = 879;
constexpr int IDS_UEB_UESCH_KREISBOGEN_OBEN_GEGEN_UHRZEIGERRICHTUNG = 880;
constexpr int IDS_UEB_DREHEN_UND_ZOOMEN_AUS_DER_MITTE_GEGEN_UHRZEIGERRICHTUNG = 881;
constexpr int IDS_UEB_DREHEN_UND_ZOOMEN_AUS_DER_MITTE_UHRZEIGERRICHTUNG = 882;
constexpr int IDS_UEB_DREHEN_UND_ZOOMEN_AUS_ECKE_GEGEN_UHRZEIGERRICHTUNG = 883;
constexpr int IDS_UEB_DREHEN_UND_ZOOMEN_AUS_ECKE_UHRZEIGERRICHTUNG = 884;
constexpr int IDS_UEB_DREHEN_UND_ZOOMEN_DOPPELT_AUS_DER_MITTE_GEGEN_UHRZEIGERRICHTUNG = 885;
constexpr int IDS_UEB_DREHEN_UND_ZOOMEN_DOPPELT_AUS_DER_MITTE_UHRZEIGERRICHTUNG = 886;
constexpr int IDS_UEB_DREHEN_UND_ZOOMEN_DOPPELT_AUS_ECKE_GEGEN_UHRZEIGERRICHTUNG = 887;
constexpr int IDS_UEB_DREHEN_UND_ZOOMEN_DOPPELT_AUS_ECKE_UHRZEIGERRICHTUNG = 888;
constexpr int IDS_UEB_3D_UMDREHEN_AN_X_UEBER_SCHWARZ = 889;
constexpr int IDS_UEB_3D_UMDREHEN_AN_X_UEBER_GRAU = 890;
constexpr int IDS_UEB_3D_UMDREHEN_AN_Y_UEBER_SCHWARZ = 891;
constexpr int IDS_UEB_3D_UMDREHEN_AN_Y_UEBER_GRAU = 892;
constexpr int IDS_UEB_WISCHEN_HORIZONTAL = 893;
constexpr int IDS_UEB_WISCHEN_HORIZONTAL_ALTERNIEREND = 894;
constexpr int IDS_UEB_WISCHEN_VERTIKAL = 895;
constexpr int IDS_UEB_WISCHEN_VERTIKAL_ALTERNIEREND = 896;
constexpr int IDS_UEB_WISCHEN_RADIAL = 897;
constexpr int IDS_UEB_MOSAIK_GROB = 898;
constexpr int IDS_UEB_UESCH_AUS_FIGUR = 899;
constexpr int IDS_UEB_UESCH_AUS_DREIECK = 900;
constexpr int IDS_UEB_UESCH_MEHRERE_RECHTECKE_AUS_MITTE = 901;
constexpr int IDS_UEB_UESCH_MEHRERE_RECHTECKE_MIT_DREHUNG_AUS_MITTE = 902;
constexpr int IDS_UEB_UESCH_MEHRERE_ELLIPSEN_AUS_MITTE = 903;
constexpr int IDS_UEB_UESCH_MEHRERE_ELLIPSEN_MIT_DREHUNG_AUS_MITTE = 904;
constexpr int IDS_UEB_UESCH_AUS_MITTE = 905;
constexpr int IDS_UEB_UESCH_NACH_MITTE = 906;
constexpr int IDS_UEB_UESCH_AUS_MITTE_MIT_DREHUNG = 907;
constexpr int IDS_UEB_UESCH_NACH_MITTE_MIT_DREHUNG = 908;
constexpr int IDS_UEB_KREISSEGMENT_RECHTS_BEGINNEND_IN_UHRZEIGERRICHTUNG = 917;
constexpr int IDS_UEB_SEITE_AUFROLLEN = 918;
constexpr int IDS_UEB_UESCH_DATUM_UHRZEIT = 919;
constexpr int IDS_UEB_KREISSEGMENT_UNTEN_BEGINNEND_IN_UHRZEIGERRICHTUNG = 920;
constexpr int IDS_UEB_KREISSEGMENT_LINKS_BEGINNEND_IN_UHRZEIGERRICHTUNG = 921;
constexpr int IDS_UEB_KREISSEGMENT_OBEN_BEGINNEND_IN_UHRZEIGERRICHTUNG = 922;
constexpr int IDS_UEB_KREISSEGMENT_RECHTS_BEGINNEND_GEGEN_UHRZEIGERRICHTUNG = 923;
constexpr int IDS_UEB_KREISSEGMENT_UNTEN_BEGINNEND_GEGEN_UHRZEIGERRICHTUNG = 924;
constexpr int IDS_UEB_KREISSEGMENT_LINKS_BEGINNEND_GEGEN_UHRZEIGERRICHTUNG = 925;
constexpr int IDS_UEB_KREISSEGMENT_OBEN_BEGINNEND_GEGEN_UHRZEIGERRICHTUNG = 926;
constexpr int IDS_UEB_MEHRERE_KREISSEGMENTE_RECHTS_BEGINNEND = 927;
constexpr int IDS_UEB_MEHRERE_KREISSEGMENTE_UNTEN_BEGINNEND = 928;
constexpr int IDS_UEB_MEHRERE_KREISSEGMENTE_LINKS_BEGINNEND = 929;
constexpr int IDS_UEB_MEHRERE_KREISSEGMENTE_OBEN_BEGINNEND = 930;
constexpr int IDS_UEB_UESCH_VON_AUSSEN_ZUR_MITTE = 931;
constexpr int IDS_UEB_UESCH_MEHRERE_RECHTECKE_VERGROESSERN = 932;
constexpr int IDS_UEB_UESCH_MEHRERE_RECHTECKE_VERKLEINERN = 933;
constexpr int IDS_UEB_ZOOMEN_MEHRERE_RECHTECKE_VERGROESSERN = 934;
constexpr int IDS_UEB_ZOOMEN_MEHRERE_RECHTECKE_VERKLEINERN = 935;
constexpr int IDS_UEB_UESCH_DIAGONAL_VON_INNEN_NACH_AUSSEN_1 = 936;
constexpr int IDS_UEB_UESCH_DIAGONAL_VON_INNEN_NACH_AUSSEN_2 = 937;
constexpr int IDS_UEB_UESCH_DIAGONAL_VON_AUSSEN_NACH_INNEN_1 = 938;
constexpr int IDS_UEB_UESCH_DIAGONAL_VON_AUSSEN_NACH_INNEN_2 = 939;
constexpr int IDS_UEB_UESCH_MEHRERE_RECHTECKE_NACH_MITTE = 940;
constexpr int IDS_UEB_UESCH_MEHRERE_RECHTECKE_MIT_DREHUNG_NACH_MITTE = 941;
constexpr int IDS_UEB_UESCH_MEHRERE_ELLIPSEN_NACH_MITTE = 942;
constexpr int IDS_UEB_UESCH_MEHRERE_ELLIPSEN_MIT_DREHUNG_NACH_MITTE = 943;
constexpr int IDS_UEB_UESCH_2_RAUTEN_VON_INNEN_NACH_AUSSEN = 944;
constexpr int IDS_UEB_UESCH_4_DREICKE_VON_INNEN_NACH_AUSSEN = 945;
constexpr int IDS_UEB_UESCH_4_DREICKE_VON_AUSSEN_NACH_INNEN = 946;
constexpr int IDS_UEB_UESCH_3_RECHTECKE_VON_AUSSEN_NACH_INNEN = 947;
constexpr int IDS_UEB_UESCH_3_RECHTECKE_VON_INNEN_NACH_AUSSEN = 948;
constexpr int IDS_UEB_MOSAIK_FEIN = 949;
constexpr int IDS_UEB_UESCH_VON_DER_MITTE_NACH_LINKS_RECHTS_GROSSE_SAEGEZAEHNE = 950;
constexpr int IDS_UEB_UESCH_VON_DER_MITTE_NACH_LINKS_RECHTS_KLEINE_SAEGEZAEHNE = 951;
constexpr int IDS_UEB_UESCH_VON_DER_MITTE_NACH_OBEN_UNTEN_GROSSE_SAEGEZAEHNE = 952;
constexpr int IDS_UEB_UESCH_VON_DER_MITTE_NACH_OBEN_UNTEN_KLEINE_SAEGEZAEHNE = 953;
constexpr int IDS_UEB_UESCH_VON_DER_MITTE_NACH_LINKS_RECHTS_GROSSE_RECHTECKZAEHNE = 954;
constexpr int IDS_UEB_UESCH_VON_DER_MITTE_NACH_LINKS_RECHTS_KLEINE_RECHTECKZAEHNE = 955;
constexpr int IDS_UEB_UESCH_VON_DER_MITTE_NACH_OBEN_UNTEN_GROSSE_RECHTECKZAEHNE = 956;
constexpr int IDS_UEB_UESCH_VON_DER_MITTE_NACH_OBEN_UNTEN_KLEINE_RECHTECKZAEHNE = 957;
constexpr int IDS_UEB_UESCH_STERN_EINFACH = 958;
constexpr int IDS_UEB_UESCH_STERN_DOPPELT = 959;
constexpr int IDS_UEB_UESCH_STERN_MUSTER1 = 960;
constexpr int IDS_UEB_UESCH_STERN_DREIFACH = 961;
constexpr int IDS_UEB_UESCH_STERN_MUSTER2 = 962;
constexpr int IDS_UEB_UESCH_STERN_MUSTER3 = 963;
constexpr int IDS_UEB_ZOOM_VON_DER_MITTE_NACH_AUSSEN_HORIZONTAL = 964;
constexpr int IDS_UEB_ZOOM_VON_AUSSEN_ZUR_MITTE_HORIZONTAL = 965;
constexpr int IDS_UEB_ZOOM_VON_AUSSEN_ZUR_MITTE_HORIZONTAL_VERZERRT = 966;
constexpr int IDS_UEB_ZOOM_VON_DER_MITTE_NACH_AUSSEN_HORIZONTAL_VERZERRT = 967;
constexpr int IDS_UEB_HERAUSSCHIEBEN_VON_LINKS_NACH_RECHTS = 968;
constexpr int IDS_UEB_HERAUSSCHIEBEN_VON_RECHTS_NACH_LINKS = 969;
constexpr int IDS_UEB_HERAUSSCHIEBEN_VON_OBEN_NACH_UNTEN = 970;
constexpr int IDS_UEB_HERAUSSCHIEBEN_VON_UNTEN_NACH_OBEN = 971;
constexpr int IDS_UEB_WECHSELN = 972;
constexpr int IDS_UEB_UEBERBLENDUNG_MIT_DYNAMISCHER_BREITE = 973;
constexpr int IDS_UEB_BAENDER_HORIZONTAL_SCHMAL = 976;
constexpr int IDS_UEB_BAENDER_VERTIKAL_SCHMAL = 977;
constexpr int IDS_UEB_BAENDER_DIAGONAL_SCHMAL_VON_LINKS_OBEN_NACH_RECHTS_UNTEN = 978;
constexpr int IDS_UEB_BAENDER_DIAGONAL_SCHMAL_VON_RECHTS_OBEN_NACH_LINKS_UNTEN = 979;
constexpr int IDS_UEB_BAENDER_SCHMAL_IN_UHRZEIGERRICHTUNG_DREHEND = 980;
constexpr int IDS_UEB_BAENDER_SCHMAL_ENTGEGEN_UHRZEIGERRICHTUNG_DREHEND = 981;
constexpr int IDS_UEB_BAENDER_HORIZONTAL_BREIT = 982;
constexpr int IDS_UEB_BAENDER_VERTIKAL_BREIT = 983;
constexpr int IDS_UEB_BAENDER_DIAGONAL_BREIT_VON_LINKS_OBEN_NACH_RECHTS_UNTEN = 984;
constexpr int IDS_UEB_BAENDER_DIAGONAL_BREIT_VON_RECHTS_OBEN_NACH_LINKS_UNTEN = 985;
constexpr int IDS_UEB_BAENDER_BREIT_IN_UHRZEIGERRICHTUNG_DREHEND = 986;
constexpr int IDS_UEB_BAENDER_BREIT_ENTGEGEN_UHRZEIGERRICHTUNG_DREHEND = 987;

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

// The main window's status-bar panes, left of pane 0 to the right. Each pane's string holds its
// initial text, a line feed and its tool tip.
constexpr int ID_PANE_ANZAHL = 144; // picture count, or the progress count "done/total"
constexpr int ID_PANE_GROESSE = 145; // size of the picture under the mouse
constexpr int ID_PANE_MARKIERT = 146; // number of selected pictures
constexpr int ID_PANE_READONLY = 147; // colour only: red read-only, green writable
constexpr int ID_PANE_NUMMER = 148; // number of the picture under the mouse
constexpr int ID_PANE_DATENBANKART = 269; // "L", "K", "V"
constexpr int ID_PANE_LEER = 451; // no content
// Labels of the progress bar.
constexpr int IDS_IMPORTIERE_BILDER = 224;
constexpr int IDS_LADE_BILDER = 225;
constexpr int IDS_LOESCHE_BILDER = 226;
constexpr int IDS_MODIFIZIERE_TEXTE = 250;
constexpr int IDS_MINIATUREN_ERZEUGEN = 302;
constexpr int IDS_SUCHE_AEHNLICHE = 322;
constexpr int IDS_BILDE_DRUCKSEITEN = 628;
constexpr int IDS_BILDGROESSE = 261; // "Bildgröße: %d * %d" (the preview's tip)
constexpr int IDS_D_VON_D = 262; // "%d von %d" (the preview's progress)
constexpr int IDS_NUR_BILDER_ANGEZEIGT = 263; // "Im Verzeichnis stehen %d Bilder. ... nur %d Bilder ..."

// The application's own commands (the main window's menu routes them to the application).
constexpr int ID_FILE_NEW = 57600; // reopen the document after the current database changed
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_PRINT_SETUP = 57606; // "Drucker&einrichtung..."
constexpr int ID_FILE_MRU_FIRST = 57616; // first of the 16 recent databases
constexpr int ID_FILE_MRU_LAST = 57631;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665; // "&Beenden"
constexpr int ID_KURZHILFE = 32934; // the short help at the first start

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
constexpr int IDC_DB_COMBO = 3103; // the database selector on the main window's database bar
constexpr int IDD_ZOOMLEISTE = 103; // the main window's zoom bar
constexpr int IDC_ZOOM_MODUS = 3100; // combo box of the zoom modes
constexpr int IDC_ZOOM_REGLER = 2632; // slider: thumbnail size or scale
constexpr int IDC_VOLLBILD = 3101; // check box "Vollbild"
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

// Bitmaps of the text pane's logo: the turning logo on the magenta key colour and the
// background strips that slide beneath it (painted by ui/anim/AnimBilder, not stored as files).
constexpr int IDB_LOGO_HINTERGRUND_2 = 131; // 205 steps of 1 pixel to the right, window 145 x 69
constexpr int IDB_LOGO = 148; // 13 frames in 13 columns and 1 row
constexpr int IDB_LOGO_HINTERGRUND_1 = 149; // 100 steps of 1 pixel to the right, window 100 x 100
constexpr int IDB_LOGO_HINTERGRUND_3 = 151; // 232 steps of 1 pixel to the right, window 145 x 69
constexpr int IDB_LOGO_HINTERGRUND_4 = 152; // 190 steps of 1 pixel downwards, window 145 x 69

// The text pane (shell/views/TextView): its strings; its controls are named in CTextView.
constexpr int IDS_BILDGROESSE_FORMAT = 227; // "%d * %d (%d)": width, height, pixels
constexpr int IDS_SCHLUESSELWORT = 600; // "Schlüsselwort", the keyword label
/// "Die Sortiernummer muss eine ganze Zahl zwischen 0 und %d sein. ..." (the largest number)
constexpr int IDS_SORTNR_UNGUELTIG = 9740;
// The update hand-off to the helper programs (shell/update/Update, shell/update/MyCommWndParent).
constexpr int IDS_ERST_CREATEMYWINDOW = 9800; // "Erst muss CreateMyWindow aufgerufen werden"
constexpr int IDS_HOLVENAR_NICHT_MOEGLICH = 9801; // "Holvenar nicht möglich"
constexpr int IDS_HOLVENAR_PFAD_ZU_LANG = 9802; // a path does not fit its field of the block (the path)
constexpr int IDR_WENDRASIL = 254; // the updater, resource type "PROGRAMM"
constexpr int IDR_HOLVENAR = 466; // the version-check program, resource type "EXE"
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
// The picture view's mark on a cell whose picture has a sound (painted by shell/views/AudioSymbol).
constexpr int IDB_AUDIO_SYMBOL = 365;

// The main window's commands: its menu bar, the picture view's context menu, its accelerators
// and its two tool bars (shell/befehle/MainFrameBefehle). The application's own commands above
// (57606, 57616-57631, 57664, 57665), the help command 32934 and the bar commands 59392 and
// 59393 belong to the same menus.
constexpr int IDR_MAINFRAME = 128; // the main menu, the accelerator table and tool bar 1
constexpr int IDR_KONTEXTMENUE = 137; // the picture view's context menu
constexpr int IDR_TOOLBAR2 = 262; // tool bar 2
// "&Datei"
constexpr int ID_BILD_EXPORTIEREN = 32774;
constexpr int ID_BILD_KOPIEREN_DATEI = 32836; // "Bild kopieren (Dateicopy) ..."
constexpr int ID_SEITE_EINRICHTEN = 32788;
constexpr int ID_DRUCKEN = 32841; // the menu item; Ctrl+P sends ID_FILE_PRINT
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_HTML_SEITE = 32832;
constexpr int ID_FILM_DIASHOW = 32930;
constexpr int ID_FILM_FILMFAHRT = 32951;
constexpr int ID_EINSTELLUNGEN = 32775;
constexpr int ID_SCANNER_QUELLE = 32771;
constexpr int ID_SCANNEN_DATENBANK = 32772;
constexpr int ID_SCANNEN_DATEI = 32883;
constexpr int ID_BILDER_IMPORTIEREN = 32779;
constexpr int ID_SCHNAPPSCHUSS = 32924;
constexpr int ID_BILDER_ANZEIGEN = 32777;
constexpr int ID_BATCH_KONVERTIERUNG = 32859;
constexpr int ID_SCHLUESSELWORTVERWALTUNG = 32902; // "Schlüsselwortverwaltung ...", kept in "Datei"
constexpr int ID_FARBFLAECHEN = 32939;
// "Datenban&k"
constexpr int ID_DATENBANKVERWALTUNG = 32880;
constexpr int ID_DATENBANK_AUSWAEHLEN = 32881;
constexpr int ID_EXTERNE_DB_IMPORTIEREN = 32885;
constexpr int ID_EXTERNE_DB_SUCHEN = 32925;
constexpr int ID_EXTERNE_DB_VERKNUEPFEN = 32936;
constexpr int ID_DATENBANKEN_ARCHIVIEREN = 32927;
constexpr int ID_DATENBANK_REPARIEREN = 32793;
constexpr int ID_BILDER_LOESCHEN = 32794;
constexpr int ID_DATENBANK_TESTEN = 32797;
constexpr int ID_DATENBANK_INFO = 32798;
constexpr int ID_MINIATUREN_NEU = 32848;
constexpr int ID_ALLE_DATENBANKEN = 32853; // "Alle Datenbanken auf einen Blick ..."
// "&Suchen"
constexpr int ID_BILDER_SUCHEN = 32776;
constexpr int ID_BILDER_SUCHEN_ERWEITERT = 32916;
constexpr int ID_WORTLISTE = 32867;
constexpr int ID_BILDVERGLEICH = 32868;
constexpr int ID_SUCHEN_FARBEN = 32870;
constexpr int ID_SUCHEN_BILDDATEN = 32871;
constexpr int ID_GEHE_ZU_BILDNUMMER = 32946;
constexpr int ID_SUCHEN_ERSETZEN = 32878;
// "&Bearbeiten"
constexpr int ID_RUECKGAENGIG = 32945;
constexpr int ID_KOPIEREN = 32865; // the current picture to the clipboard
constexpr int ID_EINFUEGEN = 32866;
constexpr int ID_EXPORT_ZWISCHENABLAGE = 32800;
constexpr int ID_IMPORT_ZWISCHENABLAGE = 32801;
constexpr int ID_IMPORT_ZWISCHENABLAGE_KONVERTIERT = 32944;
constexpr int ID_UEBERSCHREIBEN_ZWISCHENABLAGE = 32937;
constexpr int ID_ZWISCHENABLAGE_LEEREN = 32802;
constexpr int ID_EXPORT_DATEI = 32839;
constexpr int ID_IMPORT_DATEI = 32840;
constexpr int ID_EXPORT_TEXTDATEI = 32873;
constexpr int ID_IMPORT_TEXTDATEI = 32874;
constexpr int ID_EXPORT_VERZEICHNIS = 32846;
constexpr int ID_ALLE_MARKIEREN = 32795;
constexpr int ID_MARKIERUNG_ENTFERNEN = 32851;
constexpr int ID_MARKIERUNG_UMDREHEN = 32850;
constexpr int ID_SORTIEREN = 32807;
constexpr int ID_SORTIERNUMMERN = 32910;
constexpr int ID_GRUPPENTEXTE = 32813;
constexpr int ID_GRUPPENDATUM = 32938;
constexpr int ID_BILDEIGENSCHAFTEN = 32814;
constexpr int ID_EXPORT_BILDEIGENSCHAFTEN = 32863;
constexpr int ID_IMPORT_BILDEIGENSCHAFTEN = 32864;
constexpr int ID_FELDANSICHT = 32904; // "Vergrößerte Feldansicht ..."
constexpr int ID_RECHTSCHREIBUNG = 32935;
// "&Ansicht"
constexpr int ID_SYMBOLLEISTE2 = 32905;
constexpr int ID_ZOOMLEISTE = 32803;
constexpr int ID_DATENBANKLEISTE = 32804;
constexpr int ID_BILDDATEN = 32914;
constexpr int ID_BILDFENSTER = 32809;
constexpr int ID_FILMFENSTER = 32886;
constexpr int ID_DETAILANSICHT = 32844; // "Bildeigenschaften (Detailansicht)"
constexpr int ID_BILDAUDIOFENSTER = 32947;
constexpr int ID_BILDAUDIO_KENNZEICHNEN = 32948;
constexpr int ID_WINDOW_SPLIT = 57653;
constexpr int ID_KLEINE_SCHRIFT = 32857;
constexpr int ID_GROSSE_SCHRIFT = 32858;
constexpr int ID_MINIATURBILDER = 32773;
constexpr int ID_VOLLBILD = 32780; // "Als Vollbild anzeigen": show the current picture again
constexpr int ID_DIASHOW = 32806;
constexpr int ID_DIASHOW_MARKIERT = 32932; // starts at the first selected picture
constexpr int ID_ZEIGE_AUSGEWAEHLTES = 32792;
constexpr int ID_NUR_MARKIERTE = 32869;
constexpr int ID_ALLE_WIEDER = 32970;
// "&Navigation"
constexpr int ID_ERSTES_BILD = 32783;
constexpr int ID_VORHERIGES_BILD = 32784;
constexpr int ID_NAECHSTES_BILD = 32785;
constexpr int ID_LETZTES_BILD = 32786;
// "Bildbearbeitun&g"
constexpr int ID_BB_FARBEN = 32811;
constexpr int ID_BB_TRANSPARENZ = 32812;
constexpr int ID_BB_HELLIGKEIT = 32843;
constexpr int ID_BB_HELLIGKEIT_GAMMA = 32966;
constexpr int ID_BB_BILDTEXT = 32959;
constexpr int ID_BB_BILDTEXT_ERWEITERT = 32837;
constexpr int ID_BB_GROESSE = 32926; // size, cut-out and rotation
constexpr int ID_BB_KOMPRIMIERUNG = 32852;
constexpr int ID_BB_ROTE_AUGEN_ALT = 32884; // taken out of the menu; nothing sends it
constexpr int ID_BB_ROTE_AUGEN = 32933;
constexpr int ID_BB_SCHARFZEICHNEN = 32911;
constexpr int ID_BB_ZERLEGEN = 32912;
constexpr int ID_BB_ZUSAMMENSETZEN = 32952;
constexpr int ID_BB_FARBEN_REDUZIEREN = 32949;
constexpr int ID_BB_MEHRERE_DREHEN = 32967;
constexpr int ID_BB_EXTERN = 32877;
// "&Extras"
constexpr int ID_ICL_ZERLEGEN = 32875;
constexpr int ID_DATEIFORMATE = 32876;
constexpr int ID_FREIER_SPEICHER = 32855;
// "&Hilfe"
constexpr int ID_HELP_FINDER = 57667;
constexpr int ID_INTERNE_INFO = 32872;
constexpr int ID_SYSTEM_INFO = 32879;
constexpr int ID_SYSTEMINFO_PROGRAMM = 32901; // the desktop's own system-information program
constexpr int ID_HOLVENAR_SUCHEN = 32968;
// The context menu's commands on the picture under the mouse.
constexpr int ID_MAUS_BILD_EXPORTIEREN = 32787;
constexpr int ID_MAUS_BILD_KOPIEREN = 32835;
constexpr int ID_MAUS_HINTERGRUNDBILD = 32860;
constexpr int ID_AUSGEWAEHLTE_IMPORTIEREN = 32790;
// Commands only the accelerators (and tool bar 1) send.
constexpr int ID_EDIT_COPY = 57634; // the text pane's copy
constexpr int ID_EDIT_PASTE = 57637; // the text pane's paste
constexpr int ID_FILE_PRINT = 57607; // the picture view's print
constexpr int ID_HELP = 57670;
constexpr int ID_CONTEXT_HELP = 57669;
constexpr int ID_HELP_INDEX = 57671; // help topics, from the help windows

// The shell's small dialogs, the two information sheets, the short help and the about box.
constexpr int IDS_KURZHILFE_TITEL = 201; // "Kurzhilfe der Korvinax"
constexpr int IDS_INTERNE_INFORMATIONEN = 340; // caption of the codec sheet
constexpr int IDS_SYSTEMINFORMATIONEN = 379; // caption of the system sheet
constexpr int IDS_NAME_VORHANDEN = 466; // "Der neue Name %s ist bereits vorhanden."
constexpr int IDS_DATEINAME = 800; // column titles of the about box's module list
constexpr int IDS_VERSION = 801;
constexpr int IDS_BILDNUMMER_BEREICH = 992; // "Die Bildnummer muß zwischen %d und %d liegen!"
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDC_BETRIEBSSYSTEM = 1100; // the operating-system line
constexpr int IDC_INI_PFAD = 1524; // the INI line; a double click opens the INI
constexpr int IDC_MODUL_LISTE = 2832;
constexpr int IDC_AUFRUFPARAMETER = 2833; // "Aufrufparameter ..."
constexpr int IDD_DATUMSFORMAT = 208;
constexpr int IDC_DATUMSFORMAT = 1523; // drop-down list of the 32 formats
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
constexpr int IDD_CHANGENAME = 455;
constexpr int IDC_ALTER_NAME = 2692;
constexpr int IDC_NEUER_NAME = 2693;

// Deleting pictures, their confirmation box and rebuilding thumbnails.
constexpr int IDS_LOESCHEN_KOPIEN = 204; // "Möchten Sie ... löschen?\nAnzahl = %d" (all copies)
constexpr int IDS_LOESCHEN_LINKS = 205; // the same, all links (the number)
constexpr int IDS_LOESCHEN_GEMISCHT = 206; // the same, mixed (total, copies, links)
constexpr int IDS_HINWEIS_PAPIERKORB = 683; // "Wenn die Bilder in den Papierkorb gelöscht wurden, ..."
/// "Das Bild \"%s\" wurde nicht aus der Datenbank gelöscht und bleibt in der Liste." (its path or
/// description)
constexpr int IDS_BILD_NICHT_GELOESCHT = 9850;
/// "Die Datei \"%s\" konnte nicht gelöscht werden." (the path)
constexpr int IDS_DATEI_NICHT_GELOESCHT = 9851;
/// "Die Datei \"%s\" konnte nicht in den Papierkorb verschoben werden." (the path)
constexpr int IDS_DATEI_NICHT_IM_PAPIERKORB = 9852;
/// "Die Datenbank \"%s\" ist schreibgeschützt." (the display name; a line of the error list)
constexpr int IDS_LOESCHEN_SCHREIBGESCHUETZT = 9853;
/// "Der Druck ist fehlgeschlagen.\n%s" (what the printer said: the file and its reason, or the printer)
constexpr int IDS_DRUCK_FEHLGESCHLAGEN = 9870;
/// "Es ist kein Drucker eingerichtet." (a print with neither a printer nor a file)
constexpr int IDS_KEIN_DRUCKER = 9871;
constexpr int IDD_MSGBOX_LOESCHEN = 343; // caption "Korvinax"
constexpr int IDC_LOESCHEN_TEXT = 1469; // the question
constexpr int IDC_LOESCHEN_SYMBOL = 2875; // where the question icon stands
constexpr int IDC_LOESCHEN_JA = 2873;
constexpr int IDC_LOESCHEN_NEIN = 2874;
constexpr int IDC_LOESCHEN_PAPIERKORB = 2876; // "In den Papierkorb löschen"
constexpr int IDC_LOESCHEN_HINWEIS = 2877; // "Hinweis ..."
constexpr int IDC_LOESCHEN_VERLINKTE = 8174; // "Auch verlinkte Bilder löschen (ACHTUNG: ...)"
// The database commands: the imports from an exchange file and from a text file.
/// "Die aktuelle Korvinax '%s' ist für den Import der Bilder\naus einer Datei nicht geeignet, ..." (the
/// display name of a database that links its pictures)
constexpr int IDS_IMPORT_NICHT_GEEIGNET = 279;
/// "Es sind keine Bilder zum Importieren vorhanden.\n... Sollen die Bildtexte modifiziert werden ?"
constexpr int IDS_KEINE_BILDER_ZUM_IMPORT = 355;
// The settings sheet "Einstellungen" and its pages (shell/param/Param*). Pages reuse control numbers
// of other dialogs; each page is its own window, so the names stay unique within it.
constexpr int IDS_EINSTELLUNGEN = 129; // the sheet's caption
constexpr int IDS_MINIATUR_AUS_DATEI = 303; // the hint beside check box 1438
constexpr int IDS_VERZEICHNIS_NICHT_ANLEGBAR = 249; // "Verzeichnis '%s' kann nicht angelegt werden !"
constexpr int IDS_POSITIVE_ZAHL = 9750; // "Bitte geben Sie eine positive ganze Zahl ein."
constexpr int IDD_PARAM_ALLGEMEIN = 107;
constexpr int IDD_PARAM_SCHREIBEN = 137;
constexpr int IDD_PARAM_FARBEN = 142;
constexpr int IDD_PARAM_DIASHOW = 143;
constexpr int IDD_PARAM_MUSIK = 323;
constexpr int IDD_PARAM_THUMBNAIL = 145;
constexpr int IDD_PARAM_VOLLBILD = 187;
constexpr int IDD_PARAM_ANZEIGE = 202;
constexpr int IDD_PARAM_UPDATE = 241;
constexpr int IDD_PARAM_PATH = 243;
constexpr int IDD_PARAM_IMPORT = 450;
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
// "Dia Show"
constexpr int IDC_DIA_ZEIT = 1095; // ms per picture, with spin 1096
constexpr int IDC_DIA_ZEIT_SPIN = 1096;
constexpr int IDC_DIA_RANDOM = 1097;
constexpr int IDC_DIA_MANUELL = 2863;
constexpr int IDC_DIA_ENDE = 2914;
constexpr int IDC_DIA_USPEED = 1304; // slider, frames per transition
constexpr int IDC_DIA_USPEED_MIN = 2951; // the three labels under the slider
constexpr int IDC_DIA_USPEED_MITTE = 2952;
constexpr int IDC_DIA_USPEED_MAX = 2953;
constexpr int IDC_DIA_DAUER = 2692;
constexpr int IDC_DIA_OHNE_AUDIO = 3150; // value 0; 3151 value 1, 3152 value 2 (also their tips)
constexpr int IDC_DIA_MIT_AUDIO = 3151;
constexpr int IDC_DIA_BILDAUDIO = 3152;
constexpr int IDC_DIA_LISTE = 1075;
constexpr int IDC_DIA_VORSCHAU_FELD = 1268; // the preview area
constexpr int IDC_DIA_VORSCHAU = 3161;
constexpr int IDC_DIA_TEST = 2950;
constexpr int IDC_DIA_EXTERN = 2920;
constexpr int IDC_LISTE_ALLE = 2838; // "Alle" and "Keine" beside a check list
constexpr int IDC_LISTE_KEINE = 2839;
// "Audio"
constexpr int IDC_MUSIK_LISTE = 1075;
constexpr int IDC_MUSIK_RANDOM = 1097;
constexpr int IDC_MUSIK_NEU = 1003;
constexpr int IDC_MUSIK_ENTFERNEN = 3138;
constexpr int IDC_MUSIK_TEST = 2808;
// "Vollbild"
constexpr int IDC_VB_LISTE = 1075;
constexpr int IDC_VB_AUF = 2787;
constexpr int IDC_VB_AB = 2788;
constexpr int IDB_VB_AUF = 318;
constexpr int IDB_VB_AB = 319;
constexpr int IDC_VB_HINWEIS = 1315;
constexpr int IDC_VB_MONITOR = 2864;
constexpr int IDC_VB_MAX_CHAR_SPIN = 1189;
constexpr int IDC_VB_MAX_CHAR = 1195;
constexpr int IDC_VB_FREI = 1222;
constexpr int IDC_VB_DATUMSFORMAT = 1520;
constexpr int IDC_VB_MULTILINE = 2795;
constexpr int IDC_VB_TEXTUNTEN = 2855;
constexpr int IDC_VB_BILDNUMMER = 2856;
constexpr int IDC_VB_KURZFASSUNG = 2893;
constexpr int IDC_VB_SCHRIFT = 1270;
constexpr int IDC_VB_FARBE = 1313;
constexpr int IDC_VB_HINTERGRUND = 1289;
constexpr int IDC_VB_BILDAUDIO = 3145; // also its tip
constexpr int IDC_VB_ALS_SYMBOL = 8138;
constexpr int IDC_VB_SCHARF_ERSTE = 2633; // radios 2633 (0, "ohne") to 2636 (3, "stark")
constexpr int IDC_VB_CUSTOM = 2774;
constexpr int IDC_VB_BREITE = 2692;
constexpr int IDC_VB_HOEHE = 2693;
constexpr int IDC_VB_MON_BREITE = 2775;
constexpr int IDC_VB_MON_HOEHE = 2776;
constexpr int IDC_VB_MON_X = 2960;
constexpr int IDC_VB_MON_Y = 2961;
constexpr int IDC_VB_VORSCHAU = 1314;
constexpr int IDS_VB_BESCHREIBUNG = 700; // the caption field names 700-724
constexpr int IDS_VB_HERKUNFT = 701;
constexpr int IDS_VB_SUCH1 = 702;
constexpr int IDS_VB_SUCH2 = 703;
constexpr int IDS_VB_DATEINAME = 706;
constexpr int IDS_VB_FREI = 718;
constexpr int IDS_VB_BILDDATUM = 724;
constexpr int IDS_VB_BILDGROESSE = 627; // "%d * %d"
// "Import"
constexpr int IDC_IMP_KAMERA = 8128;
constexpr int IDC_IMP_BEISPIELE = 8125;
constexpr int IDC_IMP_HINWEIS = 2537;
constexpr int IDC_IMP_MUSTER_AUDIO = 2693;
constexpr int IDC_IMP_MUSTER_BILD = 2692;
constexpr int IDC_IMP_AUDIO = 8126;
constexpr int IDS_IMP_BEISPIEL = 1000; // "Der Bilddatei: '%s' ist die Audiodatei: '%s' zugeordnet."
// The transition test "Testen der Überblendungen (für Diashow)" (presentation/DlgTestUeberblendung),
// opened from the slide-show page.
constexpr int IDS_TEST_UEBERBLENDUNG_CAPTION = 9516;
/// "Es werden zwei Bilder ... bei jedem Durchlauf %d-mal überblendet. ..." (the frames of a run)
constexpr int IDS_TEST_UEBERBLENDUNG_HINWEIS = 974;
constexpr int IDS_TEST_SPALTE_UEBERBLENDUNG = 5022; // column titles of the list
constexpr int IDS_TEST_SPALTE_ZEIT = 5023;
constexpr int IDS_TEST_SPALTE_DURCHLAUF = 5024;
constexpr int IDD_TEST_UEBERBLENDUNG = 352;
constexpr int IDC_TEST_BILDBREITE = 1496; // edit, 100 to 3000
constexpr int IDC_TEST_BILDHOEHE = 1497; // edit, 100 to 3000
constexpr int IDC_TEST_LISTE = 1075;
constexpr int IDC_TEST_START = 3129;
constexpr int IDC_TEST_STOPP = 3139;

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
constexpr int IDS_UNBESTIMMT = 307; // "unbestimmt" (free space that cannot be read)
constexpr int IDS_BILDER_ALS_VERKNUEPFUNG = 337; // "Wenn diese Option nicht angekreuzt wird, ..."
/// "Wollen Sie die Datenbank '%s' wirklich löschen ? ... Jedoch keine Bilder." (the name)
constexpr int IDS_DB_LOESCHEN_OHNE_BILDER = 346;
/// "... Es werden nur die zugehörenden Einträge aus der Datei Korvinax.ini gelöscht. ..." (the name)
constexpr int IDS_DB_LOESCHEN_NUR_INI = 347;
constexpr int IDS_KEIN_VERZEICHNIS = 384; // "Kein Verzeichnis angegeben"
constexpr int IDS_ORDNER = 389; // "Ordner": label of a new tree folder
constexpr int IDS_LW_WECHSEL = 614; // drive kinds: "Diskette / Wechselplatte"
constexpr int IDS_LW_FEST = 615; // "lokale Festplatte"
constexpr int IDS_LW_NETZ = 616; // "Netzwerklaufwerk"
constexpr int IDS_LW_CD = 617; // "CD / DVD  Laufwerk"
constexpr int IDS_LW_RAM = 618; // "RAM Laufwerk"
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
constexpr int IDC_DBNEU_DAO36 = 1163;
constexpr int IDC_DBNEU_SQLITE = 1164;
constexpr int IDC_DBNEU_FREI = 1465; // "Freier Speicher ..." (tip: string 3191)
constexpr int IDS_DBNEU_TIP_OK = 3189;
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
constexpr int IDS_SPALTE_SCHREIBGESCHUETZT = 668;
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

// The search dialogs (search/): the shared scope controls of every search dialog, the text
// search "Bilder suchen" and its options, and their messages.
constexpr int IDC_SUCH_AKTUELLE_DB = 2580; // scope radios 2580 to 2583, scopes 1 to 4
constexpr int IDC_SUCH_MEHRERE_DB = 2581;
constexpr int IDC_SUCH_ANGEZEIGTE = 2582; // "In allen angezeigten Bildern (Anzahl = %d)"
constexpr int IDC_SUCH_MARKIERTE = 2583; // "In allen markierten Bildern (Anzahl = %d)"
constexpr int IDC_SUCH_DB_AUSWAHL = 1427; // "Auswahl der Datenbanken ..."
constexpr int IDC_SUCH_DB_NAME = 1600; // read-only: the open database's name
constexpr int IDD_SEARCH = 134; // "Bilder suchen"
constexpr int IDC_SUCH_BESCHREIBUNG = 1000;
constexpr int IDC_SUCH_DATEINAME = 1003;
constexpr int IDC_SUCH_HERKUNFT = 1004;
constexpr int IDC_SUCH_SUCH1 = 1006;
constexpr int IDC_SUCH_SUCH2 = 1007;
constexpr int IDC_SUCH_BEMERKUNG = 1056;
constexpr int IDC_SUCH_SCHLUESSELWORT = 1067; // read-only
constexpr int IDC_SUCH_SCHLUESSELWORT_LABEL = 1483;
constexpr int IDC_SUCH_SCHLUESSELWORT_WAHL = 2627; // "S"
constexpr int IDC_SUCH_DATUM_VON = 1010;
constexpr int IDC_SUCH_DATUM_BIS = 1011;
constexpr int IDC_SUCH_PIXEL_VON = 1012;
constexpr int IDC_SUCH_PIXEL_BIS = 1013;
constexpr int IDC_SUCH_KALENDER_VON = 2865; // "..."
constexpr int IDC_SUCH_KALENDER_BIS = 2866;
constexpr int IDC_SUCH_SORT_KEINE = 1058; // sort radios: 1058, 1057, 1059 to 1066, 1068 = keys 0 to 10
constexpr int IDC_SUCH_AUFSTEIGEND = 1088;
constexpr int IDC_SUCH_UND = 1090;
constexpr int IDC_SUCH_ODER = 1091;
constexpr int IDC_SUCH_UMDREHEN = 1533; // "Suchergebnis umdrehen"
constexpr int IDC_SUCH_HOCHFORMAT = 1384;
constexpr int IDC_SUCH_QUERFORMAT = 1385;
constexpr int IDC_SUCH_QUADRATISCH = 1386;
constexpr int IDC_SUCH_KURZFASSUNG = 2894;
constexpr int IDC_SUCH_RUECKSETZEN = 1127;
constexpr int IDC_SUCH_KOPIEREN = 2825; // "C"
constexpr int IDC_SUCH_OPTIONEN = 2758;
constexpr int IDC_SUCH_RECHNER = 2759;
constexpr int IDD_SEARCH_OPTION = 321; // "Suchoptionen"
constexpr int IDC_SUCHOPT_TAG = 2831;
constexpr int IDC_SUCHOPT_TAG_VON = 2692;
constexpr int IDC_SUCHOPT_TAG_BIS = 2693;
constexpr int IDC_SUCHOPT_TAG_VON_SPIN = 2829;
constexpr int IDC_SUCHOPT_TAG_BIS_SPIN = 2827;
constexpr int IDC_SUCHOPT_MONAT = 2832;
constexpr int IDC_SUCHOPT_MONAT_VON = 2694;
constexpr int IDC_SUCHOPT_MONAT_BIS = 2695;
constexpr int IDC_SUCHOPT_MONAT_VON_SPIN = 1043;
constexpr int IDC_SUCHOPT_MONAT_BIS_SPIN = 2828;
constexpr int IDC_SUCHOPT_TITEL = 2537;
constexpr int IDS_BILDFORMAT_FEHLT = 292; // "Mindestens ein Bildformat muß angekreuzt werden."
constexpr int IDS_DATUM_FALSCH = 629; // "Datum ist falsch"
constexpr int IDS_DATUMSFORMAT_FALSCH = 677; // "Falsches Datumsformat oder kein erlaubtes Datum. ..."
constexpr int IDS_DATUM_VON_GROESSER = 678; // "Datum von ist größer als Datum bis."
constexpr int IDS_TAG_VON_GROESSER = 680; // "'Tag von' ist größer als 'Tag bis'"
constexpr int IDS_MONAT_VON_GROESSER = 681; // "'Monat von' ist größer als 'Monat bis'"
constexpr int IDS_TIP_BESCHREIBUNG_KOPIEREN = 2000; // tips of 2825, 1127, 1, 1600, 1427: 2000 to 2004
constexpr int IDS_TIP_RUECKSETZEN = 2001;
constexpr int IDS_TIP_SUCHEN = 2002;
constexpr int IDS_TIP_DATENBANKNAME = 2003;
constexpr int IDS_TIP_DATENBANKAUSWAHL = 2004;

// The image-editing dialogs (imaging/): the controls every dialog on CBasisBildbearbeitung shares,
// the pictures of its buttons and its panning cursor (painted by imaging/BBSymbole, not stored as
// files), its message, and the colour dialog "Farben".
constexpr int IDS_VEKTORGRAPHIK = 363; // a metafile in a dialog that works on pixels
constexpr int IDB_BB_ZOOM_IN = 161; // bitmap buttons on the magenta key: normal, then disabled
constexpr int IDB_BB_ZOOM_OUT = 162;
constexpr int IDB_BB_ZOOM_IN_AUS = 163;
constexpr int IDB_BB_ZOOM_OUT_AUS = 164;
constexpr int IDB_BB_AUSSCHNITT = 165;
constexpr int IDB_BB_AUSSCHNITT_AUS = 166;
constexpr int IDC_CURSOR_VERSCHIEBEN = 158; // panning cursor
constexpr int IDC_BB_ORIGINAL = 1123; // pane of the source picture
constexpr int IDC_BB_KOPIE = 1124; // pane of the copy
constexpr int IDC_BB_ZOOM_TEXT = 1147; // "%d : %d"
constexpr int IDC_BB_ZOOM_REGLER = 2632; // -15 .. 15
constexpr int IDC_BB_ZOOM_IN = 3104;
constexpr int IDC_BB_ZOOM_OUT = 3105;
constexpr int IDC_BB_AUSSCHNITT = 1128; // the visible part in the section dialog
constexpr int IDC_BB_ERSTES = 3121; // "|<"
constexpr int IDC_BB_VORHERIGES = 3122; // "<"
constexpr int IDC_BB_NAECHSTES = 3123; // ">"
constexpr int IDC_BB_LETZTES = 3124; // ">|"
constexpr int IDC_BB_RUECKSETZEN = 1127; // "Rücksetzen"
constexpr int IDC_BB_EXPORT = 3109; // "Kopie exportieren ..."
constexpr int IDC_BB_VORSCHAU = 3161; // "Vorschau"
constexpr int IDC_BB_IMPORT = 3127; // "Import in Datenbank"
constexpr int IDC_BB_QUALITAET = 3128; // [Write] BitmapQuality
constexpr int IDC_BB_AUSFUEHREN = 1389; // "Ausführen"
constexpr int IDC_BB_PROGRESS = 1149;
constexpr int IDC_BB_PROGRESS_TEXT = 1167; // "%d%%"
constexpr int IDD_BB_FARBEN = 156; // "Farben"
constexpr int IDD_BILDEIGENSCHAFT_DETAIL = 189; // the property list of a picture
constexpr int IDD_BILDEIGENSCHAFT = 169; // "Bildeigenschaften": the editor of 16 tags
constexpr int IDC_EIG_KOMMENTAR = 1152; // user comment (37510)
constexpr int IDC_EIG_TITEL = 1153; // picture title (800)
constexpr int IDC_EIG_DATUM_ORIGINAL = 1154; // capture date (36867)
constexpr int IDC_EIG_DATUM_DIGITAL = 1155; // date digitised (36868)
constexpr int IDC_EIG_HERSTELLUNGSDATUM = 1156; // date and time (306)
constexpr int IDC_EIG_BESCHREIBUNG = 1157; // image description (270)
constexpr int IDC_EIG_HERSTELLER = 1158; // equipment maker (271)
constexpr int IDC_EIG_MODELL = 1159; // equipment model (272)
constexpr int IDC_EIG_DOKUMENTNAME = 1161; // document name (269)
constexpr int IDC_EIG_KUENSTLER = 1162; // artist (315)
constexpr int IDC_EIG_COPYRIGHT = 1163; // rights notice (33432)
constexpr int IDC_EIG_SOFTWARE = 1164; // software (305)
constexpr int IDC_EIG_GPS_BREITE = 2692; // "Breite", degrees minutes seconds
constexpr int IDC_EIG_GPS_LAENGE = 8119; // "Länge"
constexpr int IDC_EIG_GPS_LAENGE_REF = 8120; // "Ost" (E), "West" (W)
constexpr int IDC_EIG_GPS_BREITE_REF = 8121; // "Nord" (N), "Süd" (S)
constexpr int IDC_EIG_WAHL_DIGITAL = 8168; // "..." beside 1155
constexpr int IDC_EIG_WAHL_ORIGINAL = 8169; // "..." beside 1154
constexpr int IDC_EIG_WAHL_HERSTELLUNG = 8170; // "..." beside 1156
constexpr int IDC_EIG_DETAIL = 1348; // "Detail ..."
constexpr int IDC_EIG_TEXT = 1310;
constexpr int IDC_EIG_GPS_TEXT = 2537;
constexpr int IDC_DETAIL_LISTE = 1075;
constexpr int IDC_FARBEN_ADD_ROT = 1129; // sliders; their fields 1432 to 1434
constexpr int IDC_FARBEN_ADD_GRUEN = 1130;
constexpr int IDC_FARBEN_ADD_BLAU = 1131;
constexpr int IDC_FARBEN_ADD_ROT_EDIT = 1432;
constexpr int IDC_FARBEN_ADD_GRUEN_EDIT = 1433;
constexpr int IDC_FARBEN_ADD_BLAU_EDIT = 1434;
constexpr int IDC_FARBEN_MUL_ROT = 1135; // fields 1437 to 1439
constexpr int IDC_FARBEN_MUL_GRUEN = 1136;
constexpr int IDC_FARBEN_MUL_BLAU = 1137;
constexpr int IDC_FARBEN_MUL_ROT_EDIT = 1437;
constexpr int IDC_FARBEN_MUL_GRUEN_EDIT = 1438;
constexpr int IDC_FARBEN_MUL_BLAU_EDIT = 1439;
constexpr int IDC_FARBEN_ROT_RG = 1138; // "Rot nach Grün"; fields 1440 to 1442
constexpr int IDC_FARBEN_ROT_GB = 1139; // "Grün nach Blau"
constexpr int IDC_FARBEN_ROT_BR = 1140; // "Blau nach Rot"
constexpr int IDC_FARBEN_ROT_RG_EDIT = 1440;
constexpr int IDC_FARBEN_ROT_GB_EDIT = 1441;
constexpr int IDC_FARBEN_ROT_BR_EDIT = 1442;
constexpr int IDC_FARBEN_GAMMA = 1132;
constexpr int IDC_FARBEN_GAMMA_EDIT = 1435;
constexpr int IDC_FARBEN_SCHWELLE = 1133;
constexpr int IDC_FARBEN_SCHWELLE_EDIT = 1436;
constexpr int IDC_FARBEN_SCHWELLE_AN = 1134; // "Schwellwert"
constexpr int IDC_FARBEN_SCHWARZWEISS = 2906; // "Schwarz-Weiss Bild"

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

// The size dialog "Bildgröße / Bildausschnitt" (imaging/DlgBBBildsize): its messages, controls and
// the pictures of its corner and zoom buttons (painted by the dialog, not stored as files).
constexpr int IDD_BB_BILDSIZE = 318;
constexpr int IDS_ANPASSEN_WINKEL = 200; // "Ausschnitt anpassen" only between -90 and +90 degrees
constexpr int IDS_WERT_NICHT_ERLAUBT = 644; // a refused value; the previous one comes back
constexpr int IDB_BS_LINKS_OBEN = 312; // 3134 normal, then disabled
constexpr int IDB_BS_LINKS_OBEN_AUS = 313;
constexpr int IDB_BS_RECHTS_UNTEN_AUS = 314; // 3135 disabled, then normal
constexpr int IDB_BS_RECHTS_UNTEN = 315;
constexpr int IDB_BS_ZOOM_11 = 316; // 3106, both states
constexpr int IDB_BS_ZOOM_GANZ = 317; // 3107, both states
constexpr int IDC_BS_ZOOM_11 = 3106;
constexpr int IDC_BS_ZOOM_GANZ = 3107;
constexpr int IDC_BS_EINS = 3108; // "1.0"
constexpr int IDC_BS_ORIGINAL_BREITE = 3110;
constexpr int IDC_BS_ORIGINAL_HOEHE = 3111;
constexpr int IDC_BS_AUSGABE_BREITE = 3112;
constexpr int IDC_BS_AUSGABE_HOEHE = 3113;
constexpr int IDC_BS_AUSGABE_LISTE = 3114;
constexpr int IDC_BS_METHODE = 3115; // "Änderungsmethode"
constexpr int IDC_BS_DREHUNG = 3116;
constexpr int IDC_BS_SPIEGEL_X = 3117;
constexpr int IDC_BS_WINKEL = 3118; // "Winkel (Grad)"
constexpr int IDC_BS_AUSFUEHREN = 3119;
constexpr int IDC_BS_SPIEGEL_Y = 3120;
constexpr int IDC_BS_X = 3125;
constexpr int IDC_BS_Y = 3126;
constexpr int IDC_BS_BREITE = 3132;
constexpr int IDC_BS_HOEHE = 3133;
constexpr int IDC_BS_LINKS_OBEN = 3134;
constexpr int IDC_BS_RECHTS_UNTEN = 3135;
constexpr int IDC_BS_PRAEZISION = 3136; // "Präzisionsrahmen"
constexpr int IDC_BS_REGLER = 3137; // the factor slider
constexpr int IDC_BS_ANPASSEN = 3141; // "Ausschnitt anpassen"
constexpr int IDC_BS_DREHWINKEL = 3192; // "..."
constexpr int IDC_BS_FAKTOR_X = 1322;
constexpr int IDC_BS_FAKTOR_Y = 1323;
constexpr int IDC_BS_PIXEL = 2793;
constexpr int IDC_BS_TRACKER = 1268;
constexpr int IDC_BS_VSCROLL = 2776;
constexpr int IDC_BS_HSCROLL = 2777;
constexpr int IDC_BS_HINWEIS = 2537; // how to draw and move the section
constexpr int IDC_BS_PAPIER = 1310; // the sizes for paper pictures
constexpr int IDC_BS_GRUPPE_RECHTS = 8117; // invisible frames whose controls move together
constexpr int IDC_BS_GRUPPE_UNTEN = 8118;
// The picture window "Bildanzeige" (presentation/DlgBildAnzeige): its dialog, its tool bar for
// pictures of several frames, the frame and animation commands, the zoom items of its popup
// (the second popup of menu 137) and its texts.
constexpr int IDD_BILDANZEIGE = 146;
constexpr int IDR_BILDANZEIGE_TOOLBAR = 172;
constexpr int ID_BILD_ERSTES_FRAME = 32821; // "Erstes Bild anzeigen"
constexpr int ID_BILD_VORHERIGES_FRAME = 32822; // "Vorhergehendes Bild anzeigen"
constexpr int ID_BILD_NAECHSTES_FRAME = 32823; // "nächstes Bild anzeigen"
constexpr int ID_BILD_LETZTES_FRAME = 32824; // "Letztes Bild anzeigen"
constexpr int ID_ANIMATION_START = 32827; // in original size
constexpr int ID_ANIMATION_START_FENSTER = 32830; // fitted to the window
constexpr int ID_ANIMATION_ENDE = 32828;
constexpr int ID_FRAME_SPEICHERN = 32831; // "Bild speichern"
constexpr int ID_FRAMES_SPEICHERN = 32834; // "alle Bilder speichern"
constexpr int ID_ZOOM_ORIGINAL = 16; // "Originalgröße (1:1)"
constexpr int ID_ZOOM_FENSTER = 32; // "An Fenster anpassen"
constexpr int ID_ZOOM_FENSTERHOEHE = 32953;
constexpr int ID_ZOOM_FENSTERBREITE = 32954;
constexpr int ID_ZOOM_2_1 = 48;
constexpr int ID_ZOOM_3_1 = 64;
constexpr int ID_ZOOM_4_1 = 80;
constexpr int ID_ZOOM_5_1 = 96;
constexpr int ID_ZOOM_1_2 = 32955;
constexpr int ID_ZOOM_1_3 = 32957;
constexpr int ID_ZOOM_1_4 = 32958;
constexpr int ID_ZOOM_1_5 = 32956;
constexpr int IDS_BILDANZEIGE = 234; // "Bildanzeige"
constexpr int IDS_BILD_VON_BILDERN = 241; // "Bild %d von %d Bildern"
constexpr int IDS_WECHSELZEIT = 242; // "Wechselzeit %d (%d) ms"
constexpr int IDS_DATEINAMEN_GEBILDET = 256; // "Die folgenden Dateinamen wurden gebildet:\n%s"
constexpr int IDS_SPEICHERE_BILD = 257; // "Speichere Bild %d von %d ..."
constexpr int IDS_BILDANZEIGE_MASSSTAB = 266; // "   [Maßstab: %.2f]"
constexpr int IDS_BILD_NICHT_GEBILDET = 348; // "Das Bild kann nicht gebildet werden."
constexpr int IDS_DATEI_UEBERSCHREIBEN = 5011; // "Die Datei: %s\nist bereits vorhanden. ..."
// The keywords: the value lists, the keyword tree, its chooser and its management.
constexpr int IDS_LESEFEHLER_DATEI = 278; // "Lesefehler in der Datei: %s\n%s" (path, system text)
constexpr int IDS_DATEI_NICHT_OEFFNEN = 284; // "Die Datei: '%s' kann nicht geöffnet werden.\n\n%s"
constexpr int IDS_NEUES_WORT = 414; // "Neues Wort"
constexpr int IDS_EINTRAG_HAT_UNTEREINTRAEGE = 415; // "Der Eintrag enthält Untereinträge ..."
constexpr int IDS_EINTRAEGE_GEAENDERT = 416; // "Es wurden Einträge geändert. ... gespeichert werden?"
constexpr int IDS_NEUES_BUCH = 418; // "Neues Buch"
/// "In der Liste '%s' ist kein Code mehr frei ..." (the section): a value list holds code 254
constexpr int IDS_WERTELISTE_VOLL = 9571;
constexpr int IDD_TEXTTREE_VERWALTUNG = 242; // "Schlüsselwortverwaltung"
constexpr int IDD_TEXTTREE_AUSWAHL = 244; // "Schlüsselwörter auswählen"
constexpr int IDC_TT_BAUM = 1001; // the tree of both dialogs
constexpr int IDC_TT_NEUES_WORT = 1003;
constexpr int IDC_TT_LOESCHEN = 1004;
constexpr int IDC_TT_UMBENENNEN = 1005;
constexpr int IDC_TT_SPEICHERN = 1006;
constexpr int IDC_TT_NEUES_BUCH = 1007;
constexpr int IDC_TT_UND = 1278; // "Alle Schlüsselwörter müssen vorhanden sein (UND)"
constexpr int IDC_TT_ODER = 1279; // "Mindestens ein Schlüsselwort muß vorhanden sein (ODER)"
constexpr int IDC_TT_TITEL = 1310; // the chooser's note under the list
constexpr int IDC_TT_NICHTS_MARKIEREN = 1429;
constexpr int IDC_TT_LISTE = 1550; // the chooser's list, the management's path line
constexpr int IDC_TT_ALLE_AUF = 2559; // "++"
constexpr int IDC_TT_ALLE_ZU = 2560; // "--"
constexpr int IDC_TT_OK = 2561; // the management's "OK"
constexpr int IDC_TT_SORTIEREN = 2563;
constexpr int IDC_TT_AUF = 2564; // "+"
constexpr int IDC_TT_ZU = 2565; // "-"
constexpr int IDC_TT_INFOTIP = 2567;
constexpr int IDC_TT_GRUPPE = 2614; // "Suchkriterium"
constexpr int IDC_TT_ABBRECHEN = 1338; // the management's "Abbrechen"
// The camera-data search "Bilder aus den Bilddaten suchen" and the colour search "Bilder nach
// Farben durchsuchen" (search/), and their messages.
constexpr int IDD_SEARCH_BILDDATEN = 221;
constexpr int IDC_BD_BLENDE_VON = 1583; // "von" / "bis" edits: Blende 1583/1584,
constexpr int IDC_BD_BLENDE_BIS = 1584; // Belichtungszeit 1585/1586, Brennweite (Kleinbild)
constexpr int IDC_BD_BELICHTUNG_VON = 1585; // 1587/1588, Brennweite (Digital) 1589/1590, ISO
constexpr int IDC_BD_BELICHTUNG_BIS = 1586; // 1602/1603
constexpr int IDC_BD_BRENNWEITE_KB_VON = 1587;
constexpr int IDC_BD_BRENNWEITE_KB_BIS = 1588;
constexpr int IDC_BD_BRENNWEITE_VON = 1589;
constexpr int IDC_BD_BRENNWEITE_BIS = 1590;
constexpr int IDC_BD_MODELL = 1591;
constexpr int IDC_BD_HERSTELLER = 1592;
constexpr int IDC_BD_ISO_VON = 1602;
constexpr int IDC_BD_ISO_BIS = 1603;
constexpr int IDC_BD_SPALTE_VON = 1593; // column labels "von", "bis", "Beispiele" in RGB(0, 0, 128)
constexpr int IDC_BD_SPALTE_BIS = 1594;
constexpr int IDC_BD_SPALTE_BEISPIELE = 1595;
constexpr int IDC_BD_BLITZ_EGAL = 1596; // "egal", "mit Blitz", "ohne Blitz"
constexpr int IDC_BD_BLITZ_MIT = 1597;
constexpr int IDC_BD_BLITZ_OHNE = 1598;
constexpr int IDD_SEARCH_FARBEN = 218;
constexpr int IDC_SF_FARBE1 = 1556; // the place of swatch 1, painted by the dialog
constexpr int IDC_SF_AUSWAHL1 = 1557; // "Auswählen"
constexpr int IDC_SF_FARBE2 = 1558;
constexpr int IDC_SF_AUSWAHL2 = 1559;
constexpr int IDC_SF_VORSCHAU = 1580; // the place of the preview
constexpr int IDC_SF_HAEUFIGKEIT = 1563; // radios 1563 to 1567: threshold choice 0 to 4
constexpr int IDC_SF_FARBABWEICHUNG = 1568; // radios 1568 to 1572: hue tolerance choice 0 to 4
constexpr int IDC_SF_HELLIGKEIT = 1573; // radios 1573 to 1577: lightness tolerance choice 0 to 4
constexpr int IDC_SF_VERWENDEN1 = 1578; // "Diese Farbe verwenden"
constexpr int IDC_SF_VERWENDEN2 = 1579;
constexpr int IDS_KEINE_BILDER_GEFUNDEN = 335; // "Keine Bilder gefunden"
constexpr int IDS_WERT_UNERLAUBT = 338; // "Der eingegebene Wert ist unerlaubt"
constexpr int IDS_VON_GROESSER_BIS = 339; // "Der Wert im Feld 'von' muß kleiner gleich ..."

// The undo list (dialog 356) and its entry texts.
constexpr int IDD_UNDO = 356; // "Alle ausgewählten Änderungen rückgängig machen"
constexpr int IDC_UNDO_TITEL = 1310;
constexpr int IDC_UNDO_LISTE = 1075;
constexpr int IDC_UNDO_ANZAHL = 2959;
constexpr int IDS_UNDO_BESCHREIBUNG = 730; // "Beschreibung (%s):  %s"; 731-734 the other texts
constexpr int IDS_UNDO_SORTNR = 735; // "Sortiernummer (%s):  %d"
constexpr int IDS_UNDO_KURZFASSUNG = 736; // "Kurzfassung (%s):  %s"
constexpr int IDS_UNDO_ALT = 737;
constexpr int IDS_UNDO_NEU = 738;
constexpr int IDS_UNDO_JA = 739;
constexpr int IDS_UNDO_NEIN = 740;
constexpr int IDS_UNDO_DATEINAME = 741; // "Dateiname:  %s"
constexpr int IDS_UNDO_DATENBANKNAME = 742; // "Datenbankname:  %s"
constexpr int IDS_UNDO_FRAGE = 988; // "Sollen die ausgewählten Änderungen (Anzahl=%d) ..."
constexpr int IDS_UNDO_ANZAHL = 989; // "Anzahl der Listeneinträge: %d"
// The thesaurus: its chooser "Thesaurusauswahl" and search "Suchen im Thesaurus" (search/), the
// file's messages (core/search/ThesaurusDatei.h). The chooser's tree, list, note and buttons have
// the keyword chooser's numbers (IDC_TT_*).
constexpr int IDD_THESAURUS_AUSWAHL = 305;
constexpr int IDC_TH_SUCHEN = 3102; // "Suchen ...", search use only
constexpr int IDD_SUCHEN_THESAURUS = 314;
constexpr int IDC_STH_TEXT = 2542; // "Suchen nach"
constexpr int IDC_STH_CASE = 2547; // "Groß-/Kleinschreibung beachten"
constexpr int IDC_STH_HINWEIS = 1310;
/// "Achtung: Es werden nur die markierten Zeilen verwendert ! Maximal %d Zeilen !"
constexpr int IDS_THESAURUS_HINWEIS_MAX = 630;
/// "Achtung: Es werden nur die markierten Zeilen verwendert !"
constexpr int IDS_THESAURUS_HINWEIS = 631;
/// No keyword folder set: the thesaurus has no file to be saved to.
constexpr int IDS_THESAURUS_KEIN_ORDNER = 9900;
/// Every id up to %d has been issued: new terms cannot be saved.
constexpr int IDS_THESAURUS_VOLL = 9901;
/// No keyword folder set: the chooser has no thesaurus to show.
constexpr int IDS_THESAURUS_KEIN_ORDNER_AUSWAHL = 9902;
/// One line of the thesaurus file cannot be decoded (path, line number): left out until saved.
constexpr int IDS_THESAURUS_ZEILE_BESCHAEDIGT = 9630;
/// Several lines of the thesaurus file cannot be decoded (path, their numbers).
constexpr int IDS_THESAURUS_ZEILEN_BESCHAEDIGT = 9631;
// The group texts of the marked pictures (search library).
constexpr int IDS_GRUPPENTEXTE_TITEL = 237; // "Gruppentexte für alle %d markierten Bilder"
constexpr int IDS_ALLE_EINTRAEGE_DES_FELDES = 1503; // "Alle Einträge des Feldes %s"
constexpr int IDS_GRUPPENTEXTE_LEEREN = 9890; // differing fields now empty (names, count): clear them?
constexpr int IDS_GRUPPENTEXTE_NICHT_GESPEICHERT = 9891; // one picture not written (key, description)
constexpr int IDS_GRUPPENTEXTE_VERWORFEN = 9892; // the COMMIT failed
/// Another program held the database longer than the busy timeout (seconds).
constexpr int IDS_GRUPPENTEXTE_GESPERRT = 9610;
/// Not every changed picture was written (written, changed): the dialog stays open.
constexpr int IDS_GRUPPENTEXTE_TEILWEISE = 9611;
// The text pane's store that failed (shell/views/TextView.h).
constexpr int IDS_TEXTE_NICHT_GESPEICHERT = 9612; // the picture's file name
constexpr int IDS_TEXTE_BLEIBEN_ERHALTEN = 9613; // ... and are written again at the next change
// The extended search "Bilder suchen (erweiterte Suche)" (search/) and its tips.
constexpr int IDD_SEARCH_ZUSATZ = 306;
constexpr int IDC_ZUS_SIGNATUR = 2693; // the four green fields that take the search syntax
constexpr int IDC_ZUS_BESTELLNUMMER = 2694;
constexpr int IDC_ZUS_BENUTZERNAME = 2695;
constexpr int IDC_ZUS_BEMERKUNG = 2698;
constexpr int IDC_ZUS_ERF_VON = 2720; // "Datum von" (ERFASSUNGSDATEN)
constexpr int IDC_ZUS_ERF_BIS = 2697;
constexpr int IDC_ZUS_QUELLE_VON = 2721; // "Datum von" (QUELLE)
constexpr int IDC_ZUS_QUELLE_BIS = 2699;
constexpr int IDC_ZUS_THESAURUS = 2701; // read-only: the lines of the chosen ids
constexpr int IDC_ZUS_THESAURUS_WAHL = 2703; // "Auswahl ..."
constexpr int IDC_ZUS_DIA = 2704; // medium checks 2704 to 2706: Dia, Foto, Großdia
constexpr int IDC_ZUS_FOTO = 2705;
constexpr int IDC_ZUS_GROSSDIA = 2706;
constexpr int IDC_ZUS_BILDTYP = 2707; // value-list combos 2707 to 2711
constexpr int IDC_ZUS_AUFNAHME = 2708;
constexpr int IDC_ZUS_BEWERTUNG = 2709;
constexpr int IDC_ZUS_FOTOGRAF = 2710;
constexpr int IDC_ZUS_RECHTE = 2711;
constexpr int IDC_ZUS_SORT0 = 2722; // sort radios 2722 to 2733: radio 0 to 11
constexpr int IDC_ZUS_THES_UND = 1278;
constexpr int IDC_ZUS_THES_ODER = 1279;
constexpr int IDS_TIP_THES_UND = 2005; // "Verknüpfung aller Thesauruszeilen mit UND"
constexpr int IDS_TIP_THES_ODER = 2006;
constexpr int IDS_TIP_THES_AUSWAHL = 2007; // "Neue Thesauruszeilen auswählen"
constexpr int IDS_TIP_THES_ZEILEN = 2008; // "Ausgewählte Thesauruszeilen"

} // namespace Res
