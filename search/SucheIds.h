#pragma once
// Numbered resources only the search library uses: its dialogs, controls and strings.
// Numbered resources keep the numbers they always had: settings, command files and tests refer to
// them. A widget that stands for a numbered control carries the object name "ctl_<number>". Each
// header holds the numbers of one owner; a file includes the headers whose numbers it uses, and a
// number is given once within its kind (the layering test checks both).

namespace Res {

// Importing pictures from folders, the clipboard and drops.
/// "Die Datei \"%s\" konnte bei der Suche nicht untersucht werden ...": a picture search's read of
/// one file failed unexpectedly (path).
constexpr int IDS_SUCHE_DATEI_FEHLER = 9600;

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

// The keywords: the value lists, the keyword tree, its chooser and its management.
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
constexpr int IDD_THESAURUS_VERWALTUNG = 304; // "Thesaurusverwaltung"
constexpr int IDC_TH_SUCHEN = 3102; // "Suchen ...", search use only
constexpr int IDD_SUCHEN_THESAURUS = 314;
constexpr int IDC_STH_TEXT = 2542; // "Suchen nach"
constexpr int IDC_STH_CASE = 2547; // "Groß-/Kleinschreibung beachten"
constexpr int IDC_STH_HINWEIS = 1310;
/// "Achtung: Es werden nur die markierten Zeilen verwendert ! Maximal %d Zeilen !"
constexpr int IDS_THESAURUS_HINWEIS_MAX = 630;
/// "Achtung: Es werden nur die markierten Zeilen verwendert !"
constexpr int IDS_THESAURUS_HINWEIS = 631;
/// No keyword folder set: the chooser has no thesaurus to show.
constexpr int IDS_THESAURUS_KEIN_ORDNER_AUSWAHL = 9902;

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

// The group date, the sort dialog and the sort-number management (search/).
constexpr int IDS_SORT_BESCHREIBUNG = 324; // the labels of the sort keys 1 to 9 and 0: 324 to 333
constexpr int IDS_SORT_HERKUNFT = 325;
constexpr int IDS_SORT_SUCH1 = 326;
constexpr int IDS_SORT_SUCH2 = 327;
constexpr int IDS_SORT_BEMERKUNG = 328;
constexpr int IDS_SORT_DATEINAME = 329;
constexpr int IDS_SORT_BILDDATUM = 330;
constexpr int IDS_SORT_BILDGROESSE = 331;
constexpr int IDS_SORT_BILDANZAHL = 332;
constexpr int IDS_SORT_KEINER = 333; // " "
constexpr int IDS_SORT_SORTNR = 443;
constexpr int IDS_SORT_SIGNATUR = 452; // "Zusatz - Signatur"; 453 to 462 the other additional data
constexpr int IDS_SORT_BESTELLNUMMER = 453;
constexpr int IDS_SORT_BENUTZERNAME = 454;
constexpr int IDS_SORT_ERFBEMERKUNG = 455;
constexpr int IDS_SORT_ERFDATUM = 456;
constexpr int IDS_SORT_QUELLDATUM = 457;
constexpr int IDS_SORT_BILDTYP = 458;
constexpr int IDS_SORT_AUFNAHME = 459;
constexpr int IDS_SORT_BEWERTUNG = 460;
constexpr int IDS_SORT_FOTOGRAF = 461;
constexpr int IDS_SORT_RECHTE = 462;
constexpr int IDS_SORT_NUR_TAG = 463;
constexpr int IDS_SORT_NUR_MONAT = 464;
constexpr int IDS_GRUPPENDATUM_TITEL = 350; // "Gruppendatum für alle %d markierten Bilder"
constexpr int IDS_NICHT_VORHANDEN = 2904; // "Nicht vorhanden !"
constexpr int IDS_HINWEIS_JAHR = 5012; // the hint line of the group date: 5012 to 5021
constexpr int IDS_HINWEIS_MINUTE = 5013;
constexpr int IDS_HINWEIS_TAG = 5014;
constexpr int IDS_HINWEIS_MONAT = 5015;
constexpr int IDS_HINWEIS_STUNDE = 5016;
constexpr int IDS_HINWEIS_SEKUNDE = 5017;
constexpr int IDS_HINWEIS_TAGE = 5018;
constexpr int IDS_HINWEIS_STUNDEN = 5019;
constexpr int IDS_HINWEIS_MINUTEN = 5020;
constexpr int IDS_HINWEIS_SEKUNDEN = 5021;
constexpr int IDS_SORTNR_FORTSCHRITT = 444; // "%d / %d"
constexpr int IDS_INTERVALL_NULL = 445; // "Das Intervall darf nicht 0 sein."
constexpr int IDS_KEIN_BILD_MARKIERT = 446;
constexpr int IDS_SORTIERT = 447; // "Bilder sind nach der Sortiernummer sortiert."
constexpr int IDS_NICHT_SORTIERT = 448;
/// A signed field holds no whole number.
constexpr int IDS_GANZE_ZAHL = 9702;
/// Renumbering would leave the range of the sort number (last number, lowest, highest).
constexpr int IDS_SORTNR_UEBERLAUF = 9704;
/// The group date skipped a picture: no picture file (key, description, path).
constexpr int IDS_DATUM_KEINE_DATEI = 9705;
/// The group date skipped a picture: its file lacks the chosen date (key, description, date).
constexpr int IDS_DATUM_KEINE_EIGENSCHAFT = 9706;
/// A picture's date or sort number was not written (key, description).
constexpr int IDS_DATUM_SORTNR_NICHT_GESPEICHERT = 9707;
/// The COMMIT failed: nothing of the run is stored.
constexpr int IDS_AENDERUNGEN_VERWORFEN = 9708;
/// The group date's count (changed, marked, skipped, not written).
constexpr int IDS_GRUPPENDATUM_BILANZ = 9709;
// The additional-data editor "Weitere Bilddaten" (dialog 303, command 32914) with its tool bar,
// parameters and messages.
constexpr int IDD_TEXTVIEW_ZUSATZ = 303;
constexpr int IDR_TEXTVIEW_ZUSATZ = 310; // its tool bar
constexpr int IDB_HEUTE = 308; // button 2726: today's date and time, normal
constexpr int IDB_HEUTE_AUS = 309; // and disabled
constexpr int ID_TVZ_KOPIEREN = 32918; // "Kopieren zur Zwischenablage"
constexpr int ID_TVZ_EINFUEGEN = 32919; // "Einfügen aus der Zwischenablage"
constexpr int ID_TVZ_PARAMETER = 32923; // "Parameter"
constexpr int IDC_TVZ_SIGNATUR = 2693;
constexpr int IDC_TVZ_BESTELLNUMMER = 2694;
constexpr int IDC_TVZ_BENUTZERNAME = 2695;
constexpr int IDC_TVZ_ERFDATUM = 2696; // the record date
constexpr int IDC_TVZ_BEMERKUNG = 2698;
constexpr int IDC_TVZ_DATUM = 2700; // the picture date
constexpr int IDC_TVZ_THESAURUS = 2701; // read-only: the text of the ids
constexpr int IDC_TVZ_THESAURUS_WAHL = 2703; // "Auswahl ..."
constexpr int IDC_TVZ_DIA = 2704; // medium checks 2704 to 2706: Dia, Foto, Großdia
constexpr int IDC_TVZ_FOTO = 2705;
constexpr int IDC_TVZ_GROSSDIA = 2706;
constexpr int IDC_TVZ_BILDTYP = 2707; // value-list combos 2707 to 2711
constexpr int IDC_TVZ_AUFNAHME = 2708;
constexpr int IDC_TVZ_BEWERTUNG = 2709;
constexpr int IDC_TVZ_FOTOGRAF = 2710;
constexpr int IDC_TVZ_RECHTE = 2711;
constexpr int IDC_TVZ_THESAURUS_VERWALTUNG = 2715; // "Verwaltung ..."
constexpr int IDC_TVZ_HEUTE = 2726; // bitmap button beside the record date
constexpr int IDC_TVZ_SIGNATUR_WAHL = 2736; // "..." beside the signature
constexpr int IDC_TVZ_FOTOGRAF_WAHL = 2737; // "..." beside the photographer
constexpr int IDC_TVZ_MEDIUM = 2738; // the label "Medium", blue
/// "Daten wurden geändert.\nSollen die geänderten Daten gespeichert werden?\n"
constexpr int IDS_DATEN_GEAENDERT = 633;
/// The clipboard's additional data are damaged: nothing was pasted.
constexpr int IDS_ZUSATZBLOCK_BESCHAEDIGT = 9730;

// The search-and-replace window "Suchen und Ersetzen" (dialog 232) and the spelling check
// "Rechtschreibprüfung" (dialog 344), beside the grid. Both tick the five fields with 1537 to 1541.
constexpr int IDD_SUCHEN_ERSETZEN = 232;
constexpr int IDC_SE_SUCHEN = 2542; // "Suchen nach"
constexpr int IDC_SE_ERSETZEN = 2543; // "Ersetzen durch"
constexpr int IDC_SE_GROSSKLEIN = 2547; // "Groß-/Kleinschreibung beachten"
constexpr int IDC_SE_WOERTER = 2548; // "Nur ganze Wörter suchen"
constexpr int IDC_FELD_BESCHREIBUNG = 1537;
constexpr int IDC_FELD_HERKUNFT = 1538;
constexpr int IDC_FELD_SUCH1 = 1539;
constexpr int IDC_FELD_SUCH2 = 1540;
constexpr int IDC_FELD_BEMERKUNG = 1541;
constexpr int IDC_SE_SUCHEN_KNOPF = 2549; // "Suchen"
constexpr int IDC_SE_WEITERSUCHEN = 2534; // "Weitersuchen", the default button
constexpr int IDC_SE_ERSETZEN_KNOPF = 2545; // "Ersetzen", only with a selected picture
constexpr int IDC_SE_ALLE_ERSETZEN = 2546; // "Alle ersetzen"
constexpr int IDS_SUCHE_BEENDET = 374; // "Suche ist beendet.\nKein weiteres Bild gefunden."
constexpr int IDS_ANZAHL_MODIFIZIERT = 375; // "Anzahl der modifizierten Bilder = %d"
constexpr int IDS_ERSETZEN_FRAGE = 376; // search string, replacement
constexpr int IDS_ALLE_ERSETZEN_FRAGE = 377; // search string, replacement
constexpr int IDS_NICHTS_ERSETZT = 378; // "Es gab Nichts zu ersetzen !"
/// "Bild %d (\"%s\") konnte nicht gespeichert werden.": one line of the error list of "Alle
/// ersetzen" (key, Beschreibung).
constexpr int IDS_ERSETZEN_NICHT_GESPEICHERT = 9823;
/// "Die Änderungen wurden nicht gespeichert (die Datenbank hat sie verworfen)."
constexpr int IDS_ERSETZEN_VERWORFEN = 9824;

constexpr int IDD_RECHTSCHREIBUNG = 344;
constexpr int IDC_RS_FORTSCHRITT = 1167; // "%d von %d"
constexpr int IDC_RS_GROESSE = 3142; // "Reduzieren" / "Erweitern"
constexpr int IDC_RS_ERGEBNIS = 2848; // read-only: the labels of the wrong fields
constexpr int IDC_RS_WORT = 2882; // "Zu prüfendes Wort"
constexpr int IDC_RS_WOERTERBUCH = 3131; // the user word list's path
constexpr int IDC_RS_DURCHSUCHEN = 3102; // "..."
constexpr int IDC_RS_HINWEIS = 1265; // the single word's verdict
constexpr int IDC_RS_ALTERNATIVEN = 2887; // the suggestions, one a line
constexpr int IDC_RS_BEGINNEN = 3129; // "Prüfung beginnen", the default button
constexpr int IDC_RS_FORTSETZEN = 3130; // "Prüfung fortsetzen"
constexpr int IDC_RS_WORT_PRUEFEN = 3143; // "Wort überprüfen"
constexpr int IDC_RS_EINTRAGEN = 3162; // "Wort nicht mehr prüfen,\nin Wörterbuch eintragen"
constexpr int IDC_RS_FEHLERHAFTE = 3144; // "Fehlerhafte Wörter anzeigen"
constexpr int IDS_RS_BEMERKUNG = 601;
constexpr int IDS_RS_BESCHREIBUNG = 602;
constexpr int IDS_RS_HERKUNFT = 604;
constexpr int IDS_RS_SUCH1 = 605;
constexpr int IDS_RS_SUCH2 = 606;
constexpr int IDS_RS_KEIN_FEHLER = 1340; // "Prüfung beendet. Kein Rechtschreibfehler gefunden."
constexpr int IDS_RS_REDUZIEREN = 5001;
constexpr int IDS_RS_ERWEITERN = 5002;
constexpr int IDS_RS_WORT_FALSCH = 5003; // "Wort ist nicht Ok"
constexpr int IDS_RS_WORT_OK = 5004; // "Wort ist Ok"
constexpr int IDS_RS_TITEL1 = 5005;
constexpr int IDS_RS_TITEL2 = 5006;
constexpr int IDS_RS_EIGENES_WORT = 5007; // "Das Wort steht im eigenen Wörterbuch"
constexpr int IDS_RS_KEIN_WOERTERBUCH = 5008;
constexpr int IDS_RS_CAPTION = 5009; // "Rechtschreibprüfung"
constexpr int IDS_RS_ESC = 5010; // "(Abbrechen mit Taste Esc)"
/// "Das Wörterbuch für die Rechtschreibprüfung fehlt:\n%s": the hunspell files (their paths).
constexpr int IDS_RS_HUNSPELL_FEHLT = 9825;
/// "Das eigene Wörterbuch \"%s\" konnte nicht vollständig gelesen werden ..."
constexpr int IDS_RS_LISTE_UNVOLLSTAENDIG = 9826;

// The picture comparison "Bildvergleich" (dialog 217, command 32868).
constexpr int IDD_BILDVERGLEICH = 217;
constexpr int IDC_BV_ALLE = 1176; // mode 0: every picture with every other
constexpr int IDC_BV_MARKIERTE = 1177; // mode 1: the marked pictures with all others
constexpr int IDC_BV_MINIATUR = 1278; // "Miniaturbilder"
constexpr int IDC_BV_GROSS = 1279; // "Große Bilder"
constexpr int IDC_BV_GENAUIGKEIT = 1545; // accuracy radios 1545 to 1549
constexpr int IDC_BV_HINWEIS = 1550; // the note on the computing time

// The word list "Wortliste" (dialog 215, command 32867) and its window (dialog 216).
constexpr int IDD_TEXTLISTE = 215; // fields 1537 to 1541 as IDC_FELD_..., dates and sizes as IDC_SUCH_...
constexpr int IDC_TL_DATEINAME = 1542;
constexpr int IDC_TL_MINLEN = 1543;
constexpr int IDC_TL_SCHLUESSELWORT = 2631;
constexpr int IDD_GRID = 216;
constexpr int IDC_GRID_LISTE = 1075;
constexpr int IDC_GRID_AKTION = 1171;
constexpr int IDC_GRID_FORTSCHRITT = 1167;
constexpr int IDC_GRID_BALKEN = 1149;
constexpr int IDC_GRID_SCHLIESSEN = 1338;
constexpr int IDC_GRID_HINWEIS = 1265; // "Doppelklick zeigt Bild an"

} // namespace Res
