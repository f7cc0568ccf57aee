#pragma once
// Numbered resources only the presentation libraries use: their dialogs, controls,
// strings and transition names.
// Numbered resources keep the numbers they always had: settings, command files and tests refer to
// them. A widget that stands for a numbered control carries the object name "ctl_<number>". Each
// header holds the numbers of one owner; a file includes the headers whose numbers it uses, and a
// number is given once within its kind (the layering test checks both).

namespace Res {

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

// The settings sheet "Einstellungen" and its pages (shell/param/Param*). Pages reuse control numbers
// of other dialogs; each page is its own window, so the names stay unique within it.
constexpr int IDD_PARAM_DIASHOW = 143;
constexpr int IDD_PARAM_MUSIK = 323;
constexpr int IDD_PARAM_VOLLBILD = 187;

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
constexpr int IDS_VB_BESCHREIBUNG = 700; // the caption field names 700-724
constexpr int IDS_VB_HERKUNFT = 701;
constexpr int IDS_VB_SUCH1 = 702;
constexpr int IDS_VB_SUCH2 = 703;
constexpr int IDS_VB_DATEINAME = 706;
constexpr int IDS_VB_FREI = 718;
constexpr int IDS_VB_BILDDATUM = 724;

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

// The film writer (presentation/media/WriteAvi) and its compression dialog
// (presentation/DlgVideokomprimierung).
constexpr int IDS_AVI_FALSCHE_VERSION = 1322; // "Falsche AVI-Version"
constexpr int IDS_AVI_BILDFEHLER = 1323; // "Bildfehler"
constexpr int IDS_AVI_AUDIOFORMAT = 1337; // "Nicht unterstütztes Audioformat"
constexpr int IDS_AVI_FEHLER = 1338; // "Fehler beim Bilden des Filmes: %s (%d)"
constexpr int IDS_VIDEOKOMPRIMIERUNG = 9710; // the dialog's caption
constexpr int IDD_VIDEOKOMPRIMIERUNG = 9710;
constexpr int IDC_VK_KOMPRIMIERER = 9711; // list "Komprimierer"
constexpr int IDC_VK_QUALITAET = 9712; // slider "Qualität", 1 to 100

// The film reader (presentation/media/FilmLeser): why a film does not open.
constexpr int IDS_FILM_NICHT_LESBAR = 9770; // "Der Film \"%s\" kann nicht geöffnet werden."
constexpr int IDS_FILM_FORMAT = 9771; // "Das Format des Films \"%s\" wird nicht unterstützt."
constexpr int IDS_FILM_KEIN_BILD = 9772; // "Die Datei \"%s\" enthält keinen lesbaren Film."
constexpr int IDS_FILM_ZU_GROSS = 9773; // "Die Bilder des Films \"%s\" sind zu groß (%d × %d)."

// The film player "Filmanzeige" (presentation/DlgFilmanzeige).
constexpr int IDD_FILMANZEIGE = 238;
constexpr int IDR_FILMANZEIGE_MENUE = 249;
constexpr int IDR_FILMANZEIGE_TOOLBAR = 173;
constexpr int IDC_FILM_POSITION = 2612;
constexpr int IDC_FILM_POSITION_EDIT = 2613;
constexpr int IDC_FILM_GRUPPE = 2614;
constexpr int IDC_FILM_KEIL_LAUTSTAERKE = 2615;
constexpr int IDC_FILM_TEXT_LAUTSTAERKE = 2616;
constexpr int IDC_FILM_LAUTSTAERKE = 2617;
constexpr int IDC_FILM_TEXT_GESCHWINDIGKEIT = 2618;
constexpr int IDC_FILM_GESCHWINDIGKEIT = 2619;
constexpr int IDC_FILM_KEIL_GESCHWINDIGKEIT = 2620;
constexpr int ID_FILM_OEFFNEN = 32887;
constexpr int ID_FILM_ENDE = 32888;
constexpr int ID_FILM_START = 32889;
constexpr int ID_FILM_STOP = 32890;
constexpr int ID_FILM_ZOOM_1_1 = 32891;
constexpr int ID_FILM_ZOOM_2_1 = 32893;
constexpr int ID_FILM_ZOOM_3_1 = 32894;
constexpr int ID_FILM_ZOOM_1_3 = 32895;
constexpr int ID_FILM_ZOOM_1_2 = 32896;
constexpr int ID_FILM_STEUERELEMENTE = 32897;
constexpr int ID_FILM_ZURUECKSETZEN = 32899;
constexpr int ID_FILM_BREITWAND = 32928;
constexpr int ID_FILM_TV = 32931;
constexpr int IDS_BILD_NICHT_SPEICHERBAR_URSACHE = 188; // "Bild \"%s\" kann nicht gespeichert werden. ..."
constexpr int IDS_FEHLER_SPEICHERN_BILD = 199; // "Fehler beim Speichern des Bildes\n%s"
constexpr int IDS_FILM_BILDNUMMER = 400; // pane: current frame
constexpr int IDS_FILM_BILDANZAHL = 401; // pane: frames
constexpr int IDS_FILM_BILDER = 402; // "%d Bilder"
constexpr int IDS_FILM_LAUFZEIT = 404; // pane: length
constexpr int IDS_FILM_SEK = 405; // "%0.2f Sek"
constexpr int IDS_NUR_EINE_DATEI = 406; // "Es ist nur eine Datei erlaubt !"
constexpr int IDS_DATEIFORMAT_NICHT_UNTERSTUETZT = 407; // "Dieses Dateiformat wird nicht unterstützt."
constexpr int IDS_FILMANZEIGE = 408; // "Filmanzeige"
constexpr int IDS_FILMANZEIGE_DATEI = 409; // "Filmanzeige  (%s)"
constexpr int IDS_FILM_ZOOM = 411; // pane: zoom
constexpr int IDS_FILM_GROESSE = 465; // pane: display size
constexpr int IDS_ABBRECHEN_MIT_ESC = 301; // "Abbrechen mit Taste Esc"

// Film making from the shown pictures (presentation/DlgFilmerstellung, presentation/FilmWerk).
constexpr int IDD_FILMERSTELLUNG = 325;
constexpr int IDS_FILM_INFO1 = 721; // what the other settings pages add
constexpr int IDS_FILM_INFO2 = 722; // the sound: WAV files in PCM only
constexpr int IDS_FILM_INFO3 = 723; // the 2 GB limit
constexpr int IDS_FUEGE_AUDIO_HINZU = 1339; // "Füge Audio hinzu ..."
constexpr int IDS_KEIN_DATEINAME = 5000; // "Kein Dateiname angegeben"
constexpr int IDC_FILM_ZEIT = 1095; // change time in ms, 20 to 20000
constexpr int IDC_FILM_ZEIT_SPIN = 1096;
constexpr int IDC_FILM_FORTSCHRITT_TEXT = 1167;
constexpr int IDC_FILM_ALLE = 1176;
constexpr int IDC_FILM_MARKIERTE = 1177;
constexpr int IDC_FILM_VERZEICHNIS_HINWEIS = 1265;
constexpr int IDC_FILM_HINWEIS = 1302; // "Abbrechen mit Taste Esc" while working
constexpr int IDC_FILM_TITEL = 1310;
constexpr int IDC_FILM_BREITE = 1496;
constexpr int IDC_FILM_HOEHE = 1497;
constexpr int IDC_FILM_KEINE_BILDAUDIO = 2537;
constexpr int IDC_FILM_ERSTELLEN = 2849;
constexpr int IDC_FILM_TV43 = 2850;
constexpr int IDC_FILM_TV169 = 2851;
constexpr int IDC_FILM_FORTSCHRITT = 2852;
constexpr int IDC_FILM_DIASHOW = 2853;
constexpr int IDC_FILM_VOLLBILD = 2854;
constexpr int IDC_FILM_ANZEIGEN = 2856;
constexpr int IDC_FILM_INTERN = 2857;
constexpr int IDC_FILM_AUDIO_KUERZEN = 2858;
constexpr int IDC_FILM_FPS = 2859;
constexpr int IDC_FILM_FPS_SPIN = 2860;
constexpr int IDC_FILM_AUDIO = 2861;
constexpr int IDC_FILM_KEIN_AUDIO = 2862;
constexpr int IDC_FILM_DATEI_KNOPF = 3102;
constexpr int IDC_FILM_INTERPOLATION = 3115;
constexpr int IDC_FILM_OFFSET_X = 3163;
constexpr int IDC_FILM_OFFSET_Y = 3164;
constexpr int IDC_FILM_EIGEN = 8001;
constexpr int IDC_FILM_DATEI = 8002;
constexpr int IDC_FILM_ZUSCHNEIDEN = 8003;

// The camera-ride film "Filmerstellung (Filmfahrt)" (presentation/DlgFilmfahrt, FilmfahrtWerk,
// the drawing area and its trackers). It shares the numbers of the film-making dialog above
// for its film size, file, progress and buttons.
constexpr int IDD_FILMFAHRT = 369;
constexpr int IDS_FAHRT_INFO = 684; // "x=%d, y=%d, Breite=%d, Höhe=%d, Zoom=%0.3f"
constexpr int IDS_FAHRT_HINWEIS1 = 1500; // start, key and end frames
constexpr int IDS_FAHRT_HINWEIS2 = 1501; // "Standzeit", "Filmzeit"
constexpr int IDS_FAHRT_HINWEIS3 = 1502; // "X,Y"
constexpr int IDS_FAHRT_SCHNITT_FEHLER = 9903; // a film picture that cannot be cut
constexpr int IDS_FAHRT_ZEIT = 9904; // "Bitte geben Sie eine Zeit zwischen %d und %d Sekunden ein."
constexpr int IDS_FAHRT_BILD_FEHLT = 9905; // "Das Bild \"%s\" kann nicht geladen werden: ..."
constexpr int IDC_FAHRT_INFO = 1122; // the information line
constexpr int IDC_FAHRT_BILD = 1268; // the drawing area
constexpr int IDC_FAHRT_START_X = 2692;
constexpr int IDC_FAHRT_START_Y = 2693;
constexpr int IDC_FAHRT_START_STAND = 2694;
constexpr int IDC_FAHRT_START_FILM = 2695;
constexpr int IDC_FAHRT_S1_X = 2696;
constexpr int IDC_FAHRT_S1_Y = 2697;
constexpr int IDC_FAHRT_S1_STAND = 2698;
constexpr int IDC_FAHRT_S1_FILM = 2699;
constexpr int IDC_FAHRT_S2_X = 2700;
constexpr int IDC_FAHRT_S2_Y = 2701;
constexpr int IDC_FAHRT_S2_STAND = 2702;
constexpr int IDC_FAHRT_S2_FILM = 2703;
constexpr int IDC_FAHRT_ENDE_X = 2704;
constexpr int IDC_FAHRT_ENDE_Y = 2705;
constexpr int IDC_FAHRT_ENDE_STAND = 2706;
constexpr int IDC_FAHRT_S1_GRUPPE = 2998;
constexpr int IDC_FAHRT_START_GRUPPE = 2999;
constexpr int IDC_FAHRT_S1_VERWENDEN = 3000;
constexpr int IDC_FAHRT_S2_GRUPPE = 3001;
constexpr int IDC_FAHRT_S2_VERWENDEN = 3002;
constexpr int IDC_FAHRT_ENDE_GRUPPE = 3003;
constexpr int IDC_FAHRT_RECHTS = 8205; // the frames' column, moves right with the width
constexpr int IDC_FAHRT_UNTEN = 8206; // the film settings and buttons, move down with the height

// The picture-audio window "Bildaudio (bildspezifische Audiodateien)" and its recording options
// "Aufnahme Einstellungen". The window's tool tips are the strings of its control numbers.
constexpr int IDD_BILDAUDIO = 358;
constexpr int IDD_AUFNAHME_EINSTELLUNGEN = 367;
constexpr int IDS_MP3_FEHLER = 430; // "Fehler beim Bilden der MP3-Datei"
constexpr int IDS_AUDIODATEI_LOESCHEN = 1489; // "Soll die Audiodatei: %s\ngelöscht werden ?"
constexpr int IDS_AUDIODATEI_ERSETZEN = 1490; // "Es existiert bereits die Audiodatei: %s. ..."
constexpr int IDC_BA_MELDUNG = 2979; // the playing position, the conversion's progress
constexpr int IDC_AR_SAMPLERATE = 2980;
constexpr int IDC_AR_KANAELE = 2981;
constexpr int IDC_AR_BITS = 2982;
constexpr int IDC_AR_HINWEIS = 1310; // "Die Einträge mit (*) sind die Standardwerte."
constexpr int IDC_BA_FORMAT = 2983; // the recording format as text
constexpr int IDC_BA_WAV = 2984;
constexpr int IDC_BA_MP3 = 2985;
constexpr int IDC_BA_AUTOSTOPP = 2987; // "Aufnahme beenden"
constexpr int IDC_BA_SEKUNDEN = 2692;
constexpr int IDC_BA_GRUPPE = 2973; // "Aufnahme einer Audiodatei"
constexpr int IDC_BA_DATEI = 3153;
constexpr int IDC_BA_SUCHEN = 3102;
constexpr int IDC_BA_PLAY = 3146;
constexpr int IDC_BA_STOPP = 3139;
constexpr int IDC_BA_VERWENDEN = 3148;
constexpr int IDC_BA_LOESCHEN = 3138;
constexpr int IDC_BA_ERWEITERN = 3154;
constexpr int IDC_BA_AUFNAHME_START = 3155;
constexpr int IDC_BA_AUFNAHME_STOPP = 3156;
constexpr int IDC_BA_AUFNAHME_VERWENDEN = 3149;
constexpr int IDC_BA_SPEICHERN_UNTER = 3157;
constexpr int IDC_BA_AUFNAHME_PLAY = 3147;
constexpr int IDC_BA_AUFNAHME_PLAYSTOPP = 3140;
constexpr int IDC_BA_PAUSE = 3159;
constexpr int IDC_BA_FORTSETZEN = 3160;
constexpr int IDC_BA_EINSTELLUNG = 3158;

// The wallpaper dialog "Hintergrundbild" (presentation/DlgHintergrundbild), command 32860 on the
// picture under the mouse. The radios 1278 to 1282 are the ways 0 to 4 of building the bitmap.
constexpr int IDD_HINTERGRUNDBILD = 206;
constexpr int IDC_HB_VERSCHNITT = 1278; // cut to cover the screen (strings 360, 361)
constexpr int IDC_HB_RAND = 1279; // fitted with a border (strings 358, 359)
constexpr int IDC_HB_STRECKEN = 1280;
constexpr int IDC_HB_ORIGINAL = 1281; // own size, tiled (string 373)
constexpr int IDC_HB_OHNE = 1282;
constexpr int IDC_HB_TITEL = 1310;
constexpr int IDS_HB_RAND_LR = 358; // "Bild mit Rand rechts und links jeweils %d Pixel (%d %%)"
constexpr int IDS_HB_RAND_OU = 359;
constexpr int IDS_HB_VERSCHNITT_LR = 360;
constexpr int IDS_HB_VERSCHNITT_OU = 361;
constexpr int IDS_HB_ORIGINAL = 373; // "Originalgröße (%d * %d) beibehalten, ..."
/// "Das Hintergrundbild konnte nicht gesetzt werden.\n%s" (the reason)
constexpr int IDS_HB_NICHT_GESETZT = 9860;
constexpr int IDS_HB_NICHT_UNTERSTUETZT = 9861; // the desktop offers no way to set it
constexpr int IDS_HB_NICHT_LADBAR = 9862; // reasons of 9860: the picture (its path)
constexpr int IDS_HB_NICHT_GESCHRIEBEN = 9863; // the bitmap file (its path)

// The audio-file test "Test der ausgewählten Audiodateien" (presentation/DlgMusikTest), opened by
// "Test ..." of the page "Audio".
constexpr int IDD_MUSIK_TEST = 324;
constexpr int IDC_MT_LISTE = 1075;
constexpr int IDC_MT_FEHLER = 2848; // the last file that could not be played, in red
constexpr int IDC_MT_START = 3129;
constexpr int IDC_MT_STOPP = 3139;
constexpr int IDC_MT_SEKUNDEN = 2692; // play time per file, 2 to 99
constexpr int IDC_MT_HINWEIS = 1265; // the selected WAV file's format

} // namespace Res
