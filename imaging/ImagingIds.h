#pragma once
// Numbered resources only the picture-editing library uses: its dialogs, controls, strings
// and pictures.
// Numbered resources keep the numbers they always had: settings, command files and tests refer to
// them. A widget that stands for a numbered control carries the object name "ctl_<number>". Each
// header holds the numbers of one owner; a file includes the headers whose numbers it uses, and a
// number is given once within its kind (the layering test checks both).

namespace Res {

// Strings of the messages below the shell, by number. Numbers from 9200 on are the program's own
// additions (messages the Windows program did not have).
constexpr int IDS_BILDEIGENSCHAFTEN = 294; // "Bildeigenschaften"

// SQLite failures the user sees: the file, then the library's own text (for support).
constexpr int IDS_EIGENSCHAFT_NICHT_GESETZT = 239; // "Neue Eigenschaft kann nicht gesetzt werden."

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

// "Kontrast, Helligkeit, Farbsättigung, Farbton, Gamma" (imaging/DlgBBHellKontrast): five scaled
// slider rows with Zoom boxes and reset buttons, the sharpening choice and one live preview.
constexpr int IDD_BB_HELLKONTRAST = 456;
constexpr int IDC_HK_KONTRAST = 1133; // sliders; their fields 1436, 1391, 1438, 1439, 1435
constexpr int IDC_HK_HELLIGKEIT = 1390;
constexpr int IDC_HK_SAETTIGUNG = 1135;
constexpr int IDC_HK_FARBTON = 1136;
constexpr int IDC_HK_GAMMA = 1132;
constexpr int IDC_HK_KONTRAST_EDIT = 1436;
constexpr int IDC_HK_HELLIGKEIT_EDIT = 1391;
constexpr int IDC_HK_SAETTIGUNG_EDIT = 1438;
constexpr int IDC_HK_FARBTON_EDIT = 1439;
constexpr int IDC_HK_GAMMA_EDIT = 1435;
constexpr int IDC_HK_ZOOM_KONTRAST = 8180; // "Zoom" boxes
constexpr int IDC_HK_ZOOM_HELLIGKEIT = 8179;
constexpr int IDC_HK_ZOOM_SAETTIGUNG = 8182;
constexpr int IDC_HK_ZOOM_FARBTON = 8183;
constexpr int IDC_HK_ZOOM_GAMMA = 8181;
constexpr int IDC_HK_RESET_KONTRAST = 8170; // "Rücksetzen" of one row
constexpr int IDC_HK_RESET_HELLIGKEIT = 8168;
constexpr int IDC_HK_RESET_SAETTIGUNG = 8172;
constexpr int IDC_HK_RESET_FARBTON = 8173;
constexpr int IDC_HK_RESET_GAMMA = 8171;
constexpr int IDC_HK_SCHARF_OHNE = 8185; // "ohne", "wenig", "normal", "stark"
constexpr int IDC_HK_SCHARF_WENIG = 8186;
constexpr int IDC_HK_SCHARF_NORMAL = 8187;
constexpr int IDC_HK_SCHARF_STARK = 8188;
constexpr int IDC_HK_GRUPPE_EINSTELLUNGEN = 8176; // "Bildeinstellungen"
constexpr int IDC_HK_GRUPPE_NAVIGATION = 8169; // "Navigation (Bildwechsel)"
constexpr int IDC_HK_GRUPPE_SCHARF = 8184; // "Scharfzeichnen"
constexpr int IDC_HK_VORSCHAU = 1268; // placeholder of the preview, removed at opening

// "Bildhelligkeit" (imaging/DlgBBManipulation): brightness of the whole picture, of its shadows or
// its highlights, contrast and gamma, and the brightness histograms of source and copy.
constexpr int IDD_BB_MANIPULATION = 194;
constexpr int IDC_BM_GESAMT = 1390; // "Gesamtbild", field 1391
constexpr int IDC_BM_GESAMT_EDIT = 1391;
constexpr int IDC_BM_SCHATTEN = 1392; // "nur Schatten", field 1393
constexpr int IDC_BM_SCHATTEN_EDIT = 1393;
constexpr int IDC_BM_LICHTER = 1394; // "nur Lichter", field 1395
constexpr int IDC_BM_LICHTER_EDIT = 1395;
constexpr int IDC_BM_SCHWELLE_SCHATTEN = 1396; // spin box; its arrows stand for 1398
constexpr int IDC_BM_SCHWELLE_SCHATTEN_SPIN = 1398;
constexpr int IDC_BM_SCHWELLE_LICHTER = 1397; // spin box; its arrows stand for 1045
constexpr int IDC_BM_SCHWELLE_LICHTER_SPIN = 1045;
constexpr int IDC_BM_BEREICH_SCHATTEN = 1400; // "0 - %d"
constexpr int IDC_BM_BEREICH_LICHTER = 1401; // "%d - 100"
constexpr int IDC_BM_GAMMA = 1132; // field 1435
constexpr int IDC_BM_GAMMA_EDIT = 1435;
constexpr int IDC_BM_KONTRAST = 1133; // field 1436
constexpr int IDC_BM_KONTRAST_EDIT = 1436;
constexpr int IDC_BM_SKALA = 1399; // scale bar over the brightness sliders (placeholder)
constexpr int IDC_BM_HISTOGRAMM_FLAECHE = 1404; // histogram area (placeholder)
constexpr int IDC_BM_HISTOGRAMM_SKALA = 1407; // scale bar above the histogram (placeholder)
constexpr int IDC_BM_ORIGINAL_TEXT = 1405; // "Original", navy
constexpr int IDC_BM_KOPIE_TEXT = 1406; // "Kopie", red
constexpr int IDC_BM_HISTOGRAMM = 1403; // "Histogramm"

// "Bildtexte" (imaging/DlgBBBildtext, command 32837): text and picture objects laid over the
// picture in the text-object control (imaging/MyBildCtrl), and the text-source window
// "Auswahl Bildtext" (imaging/DlgBildtextHelper).
constexpr int IDD_BB_BILDTEXT = 453;
constexpr int IDD_BILDTEXT_HELPER = 188;
constexpr int IDS_BT_HINWEIS1 = 467; // how to select and the context menu
constexpr int IDS_BT_HINWEIS2 = 468; // the arrow keys over the picture
constexpr int IDS_BT_HINWEIS3 = 469; // Entf and Einf
constexpr int IDS_BT_LOESCHEN = 470; // "Soll das Textrechteck \"%s\" gelöscht werden ?"
constexpr int IDS_BT_ALLES_LOESCHEN = 471; // "Sollen alle Textrechtecke gelöscht werden ?"
constexpr int IDS_BT_BILD_NICHT_GEBILDET = 9720; // "Bild kann nicht gebildet werden"
constexpr int IDC_BT_BILD = 1268; // the text-object control
constexpr int IDC_BT_NEU = 8143; // "Neu" (also the context menu's)
constexpr int IDC_BT_LOESCHEN = 8144; // "Löschen"
constexpr int IDC_BT_KOPIEREN = 8145; // "Kopieren"
constexpr int IDC_BT_OBJEKTE = 8146; // the object combo, first row empty
constexpr int IDC_BT_SCHRIFT = 8148; // "Schrift ..."
constexpr int IDC_BT_PINSEL_BK = 8150; // brush samples: background, border, text
constexpr int IDC_BT_PINSEL_RAND = 8151;
constexpr int IDC_BT_PINSEL_SCHRIFT = 8152;
constexpr int IDC_BT_ANPASSEN = 8154; // "Schriftgröße anpassen"
constexpr int IDC_BT_GRUPPE_EINSTELLUNGEN = 8155; // "Einstellungen für das selektierte Textrechteck"
constexpr int IDC_BT_LINKS = 8156; // "linksbündig", "zentriert", "rechtsbündig"
constexpr int IDC_BT_ZENTRIERT = 8157;
constexpr int IDC_BT_RECHTS = 8158;
constexpr int IDC_BT_BILDDATEI = 8160; // "Hintergrundbild" and its "..." 8161
constexpr int IDC_BT_BILDDATEI_WAHL = 8161;
constexpr int IDC_BT_GRUPPE_AKTIONEN = 8162; // "Aktionen"
constexpr int IDC_BT_ASPEKT = 8163; // "Seitenverhältnis beibehalten"
constexpr int IDC_BT_UMBENENNEN = 8164; // "..." beside the combo
constexpr int IDC_BT_STATUS = 8165; // status line
constexpr int IDC_BT_GRUPPE_NAVIGATION = 8169; // "Navigation (Bildwechsel)"
constexpr int IDC_BT_SPEICHERN = 8170; // "Speichern": the defaults of new objects
constexpr int IDC_BT_TRANSPARENZ = 8171; // slider, its field 8172
constexpr int IDC_BT_TRANSPARENZ_EDIT = 8172;
constexpr int IDC_BT_RANDBREITE = 1292; // spin box 0..99; its arrows stand for 1293
constexpr int IDC_BT_RANDBREITE_SPIN = 1293;
constexpr int IDC_BT_TEXT = 2692; // the object's text
constexpr int IDC_BT_TEXTQUELLE = 1345; // "Bildtext ..."
constexpr int IDC_BT_HINWEIS = 1310; // "#467;468;469;"
constexpr int IDC_BT_VSCROLL = 2776;
constexpr int IDC_BT_HSCROLL = 2777;
constexpr int IDC_BT_ZOOM_11 = 3106;
constexpr int IDC_BT_ZOOM_GANZ = 3107;
// The control's context menu (the fourth popup of menu 137) and its commands.
constexpr int ID_BT_ALLES_LOESCHEN = 32961;
constexpr int ID_BT_VORDERGRUND = 32962;
constexpr int ID_BT_HINTERGRUND = 32963;
constexpr int ID_BT_DATEI_SCHREIBEN = 32964;
constexpr int ID_BT_DATEI_LESEN = 32965;
// The text-source window: which field gives the text (radios 1278 to 1283) and the five fields.
constexpr int IDC_BTH_BESCHREIBUNG = 1278;
constexpr int IDC_BTH_HERKUNFT = 1279;
constexpr int IDC_BTH_SUCH1 = 1280;
constexpr int IDC_BTH_SUCH2 = 1281;
constexpr int IDC_BTH_BEMERKUNG = 1282;
constexpr int IDC_BTH_KEINES = 1283; // "aus keinem der Felder"
constexpr int IDC_BTH_TEXT_BESCHREIBUNG = 1000;
constexpr int IDC_BTH_TEXT_HERKUNFT = 1004;
constexpr int IDC_BTH_TEXT_SUCH1 = 1006;
constexpr int IDC_BTH_TEXT_SUCH2 = 1007;
constexpr int IDC_BTH_TEXT_BEMERKUNG = 1056;

// The red-eye tools: "Rote Augen entfernen" (326) and its older variant (237).
constexpr int IDD_BB_ROTE_AUGEN_NEU = 326;
constexpr int IDD_BB_ROTE_AUGEN = 237;
constexpr int IDC_RA_ZURUECK = 2591; // "Zurücknehmen"
constexpr int IDC_RA_HINWEIS = 1310; // how to draw the region
constexpr int IDC_RA_FREIHAND = 1281; // "Strichtyp": 1281 to 1284, the shapes 0 to 3
constexpr int IDC_RA_ELLIPSE = 1282;
constexpr int IDC_RA_KREIS = 1283;
constexpr int IDC_RA_RECHTECK = 1284;
constexpr int IDC_RA_GRUEN = 1278; // "Strichfarbe": 1278 to 1280
constexpr int IDC_RA_BLAU = 1279;
constexpr int IDC_RA_GELB = 1280;
constexpr int IDC_RA_TOLERANZ = 2593; // "Toleranz" ("Farbtoleranz" in 237); field 2594
constexpr int IDC_RA_TOLERANZ_EDIT = 2594;
constexpr int IDC_RA_SAETTIGUNG = 2595; // the older variant's pairs
constexpr int IDC_RA_SAETTIGUNG_EDIT = 2596;
constexpr int IDC_RA_GLANZHELL = 2599;
constexpr int IDC_RA_GLANZHELL_EDIT = 2600;
constexpr int IDC_RA_GLANZGROESSE = 2601;
constexpr int IDC_RA_GLANZGROESSE_EDIT = 2602;
constexpr int IDC_RA_RAND = 2603;
constexpr int IDC_RA_RAND_EDIT = 2604;
constexpr int IDC_RA_IRIS = 2605;
constexpr int IDC_RA_IRIS_EDIT = 2606;
constexpr int IDC_RA_PUPILLE = 2607;
constexpr int IDC_RA_PUPILLE_EDIT = 2608;
constexpr int IDC_RA_FEST_AN = 2609; // "Diese Farbe verwenden"
constexpr int IDC_RA_FEST_FELD = 2610; // swatch of the fixed colour
constexpr int IDC_RA_IRIS_FELD = 2611; // swatch of the iris colour
constexpr int IDC_RA_FEST_WAHL = 2522; // "..."
constexpr int IDC_RA_IRIS_WAHL = 2523; // "..."

// "Bildtext" (imaging/DlgBildtext, command 32959): one caption box written into the picture.
constexpr int IDD_BILDTEXT = 181;
constexpr int IDC_BTX_FLAECHE = 1268; // the drawing area
constexpr int IDC_BTX_TEXT = 1269; // the text, at most 999 characters
constexpr int IDC_BTX_SCHRIFT = 1270; // "Schrift ..."
constexpr int IDC_BTX_HINTERGRUND = 1289; // "Hintergrundfarbe ..."
constexpr int IDC_BTX_RANDFARBE = 1290; // "Randfarbe ..."
constexpr int IDC_BTX_SCHRIFTFARBE = 1291; // "Schriftfarbe ..."
constexpr int IDC_BTX_RANDBREITE = 1292; // spin box 0..99; its arrows stand for 1293
constexpr int IDC_BTX_LINKS = 1294; // "linksbündig", "zentriert", "rechtsbündig"
constexpr int IDC_BTX_ZENTRIERT = 1295;
constexpr int IDC_BTX_RECHTS = 1296;
constexpr int IDC_BTX_POSITION0 = 1297; // top left; positions 1 to 8 are 1279 to 1286
constexpr int IDC_BTX_POSITION1 = 1279;
constexpr int IDC_BTX_OFFSET_X = 1298; // "Textoffset" "Breite", 0..1000 (arrows 1300)
constexpr int IDC_BTX_OFFSET_Y = 1299; // "Höhe", 0..1000 (arrows 1301)
constexpr int IDC_BTX_XPOS = 2692; // "Offset" "X", no range
constexpr int IDC_BTX_YPOS = 2693; // "Y"
constexpr int IDC_BTX_TEXTQUELLE = 1345; // "Bildtext ..."

// "Text in Bild kopieren" (imaging/DlgBatchText): the batch conversion's caption box.
constexpr int IDD_BATCH_TEXT = 207;
constexpr int IDC_BTB_VORSCHAU_FLAECHE = 1268; // the preview area
constexpr int IDC_BTB_FEST = 1222; // the fixed text
constexpr int IDC_BTB_QUELLE0 = 1505; // the eight text sources, 1505 to 1512
constexpr int IDC_BTB_DATUMSFORMAT = 1520; // "Datumsformat"
constexpr int IDC_BTB_RAND_X = 1302; // "Textabstand" "links/rechts" (arrows 1303)
constexpr int IDC_BTB_RAND_Y = 1304; // "oben/unten" (arrows 1305)

// "Farben reduzieren" (imaging/DlgBBFarbenReduzieren, command 32949): the copy as a palette picture.
constexpr int IDD_BB_FARBEN_REDUZIEREN = 368;
constexpr int IDC_FR_ANZAHL = 2990; // "Anzahl der Farben": slider, its field 2991
constexpr int IDC_FR_ANZAHL_EDIT = 2991;
constexpr int IDC_FR_OCTREE = 2992; // "Octree (Farben 8 bis 256)"
constexpr int IDC_FR_STANDARD = 2993; // "Standard / Websicher (immer 256 Farben )"
constexpr int IDC_FR_GRAU = 2994; // "Grauton (Farben 2 bis 256)"

// "Transparenz" (imaging/DlgBBColorKey, command 32812): colour ranges replaced by a brush.
constexpr int IDD_BB_COLORKEY = 157;
constexpr int IDS_FARBWERTE_UNGUELTIG = 236; // "Die Farbwerte müssen zwischen 0 und 255 liegen ..."
constexpr int IDC_CK_ROT_VON = 1135; // spin boxes 0..255 (their arrows stand for 1137, 1043, ...)
constexpr int IDC_CK_ROT_BIS = 1136;
constexpr int IDC_CK_GRUEN_VON = 1138;
constexpr int IDC_CK_GRUEN_BIS = 1140;
constexpr int IDC_CK_BLAU_VON = 1141;
constexpr int IDC_CK_BLAU_BIS = 1143;
constexpr int IDC_CK_PINSEL = 1144; // sample of the replacement brush
constexpr int IDC_CK_AUSWAEHLEN = 1145; // "Auswählen": the brush dialog
constexpr int IDC_CK_HINWEIS = 1310; // PNG keeps the transparency
constexpr int IDC_CK_F2 = 2537; // "Mit der Taste F2 übernehmen"
constexpr int IDC_CK_ROT = 1432; // the colour under the mouse, read only
constexpr int IDC_CK_GRUEN = 1433;
constexpr int IDC_CK_BLAU = 1434;
constexpr int IDC_CK_ROT_TEXT = 8134; // "Rot", "Grün", "Blau"
constexpr int IDC_CK_GRUEN_TEXT = 8135;
constexpr int IDC_CK_BLAU_TEXT = 8136;

// "Mehrere Bilder drehen" (imaging/DlgBBDrehen, command 32967): the shown or marked pictures turned
// and mirrored into new pictures in one run.
constexpr int IDD_BB_DREHEN = 464;
constexpr int IDS_DREHEN_FEHLER = 9920; // "%s: %s" (the source's path, why it was not stored)
constexpr int IDC_DR_ALLE = 1176; // "Alle angezeigten Bilder (Anzahl = %d)"
constexpr int IDC_DR_MARKIERT = 1177; // "Alle markierten Bilder (Anzahl = %d)"
constexpr int IDC_DR_KEINE = 8199; // "keine Drehung"; 8200 to 8202 the quarter turns
constexpr int IDC_DR_90 = 8200;
constexpr int IDC_DR_180 = 8201;
constexpr int IDC_DR_270 = 8202;
constexpr int IDC_DR_SPIEGEL_X = 3117; // "Spiegeln um X-Achse"
constexpr int IDC_DR_SPIEGEL_Y = 3120; // "Spiegeln um Y-Achse"
constexpr int IDC_DR_FORMAT = 1482; // "Zieldateityp"
constexpr int IDC_DR_VORSCHAU = 8203; // the first eligible picture, turned
// "Scharfzeichnen" (imaging/DlgBBSchaerfen, command 32911): the copy sharpened by radius and depth.
constexpr int IDD_BB_SCHAERFEN = 265;
constexpr int IDS_BILDKOPIE_NICHT_GEBILDET = 450; // "Die Bildkopie kann nicht gebildet werden"
constexpr int IDC_SCH_RADIUS = 2663; // "Radius": slider, its field 2664
constexpr int IDC_SCH_RADIUS_EDIT = 2664;
constexpr int IDC_SCH_TIEFE = 2665; // "Tiefe": slider, its field 2666
constexpr int IDC_SCH_TIEFE_EDIT = 2666;

// "Bildausschnitt" (imaging/DlgBildausschnitt): the whole picture and the panes' section, behind 1128.
constexpr int IDD_BILDAUSSCHNITT = 167;

// "Drehwinkel bestimmen" (imaging/DlgDrehwinkel): a horizon drawn over the picture gives the size
// dialog's angle; its cursors are painted by imaging/BBSymbole.
constexpr int IDD_DREHWINKEL = 467;
constexpr int IDS_DW_HINWEIS = 9944; // the instruction text 1310
constexpr int IDC_DW_BILD = 1268; // the picture control
constexpr int IDC_DW_HINWEIS = 1310;
constexpr int IDC_DW_MINIATUR0 = 8207; // the previews in index order: angle, +180, +90, -90
constexpr int IDC_DW_MINIATUR1 = 8210;
constexpr int IDC_DW_MINIATUR2 = 8208;
constexpr int IDC_DW_MINIATUR3 = 8209;
constexpr int IDC_DW_CURSOR_LINIE = 244; // cursor while drawing
constexpr int IDC_DW_CURSOR_MINIATUR = 461; // cursor over a preview
// "Bild zerlegen" (imaging/DlgBBZerlegen, command 32912): the picture cut into a grid of tiles.
constexpr int IDD_BB_ZERLEGEN = 267;
constexpr int IDC_ZL_FLAECHE = 1268; // the drawing area, removed at opening
constexpr int IDC_ZL_ROT = 1278; // "Farbe der Gitterlinien": "rot", "grün", "blau"
constexpr int IDC_ZL_GRUEN = 1279;
constexpr int IDC_ZL_BLAU = 1280;
constexpr int IDC_ZL_MODUS_GROESSE = 2685; // "Breite / Höhe"
constexpr int IDC_ZL_MODUS_ANZAHL = 2686; // "Anzahl"
constexpr int IDC_ZL_BREITE = 2679; // 2..9999
constexpr int IDC_ZL_HOEHE = 2680;
constexpr int IDC_ZL_ANZAHL_X = 2682; // "in X", 1..9999
constexpr int IDC_ZL_ANZAHL_Y = 2687; // "in Y"
constexpr int IDC_ZL_INFO = 2681; // strings 622 / 623, dark blue
constexpr int IDC_ZL_REST_X = 2683; // string 624, dark green
constexpr int IDC_ZL_REST_Y = 2684;
constexpr int IDC_ZL_MAUS = 2688; // string 625: the picture point under the mouse
constexpr int IDC_ZL_BILDGROESSE = 1001; // "%d * %d"
constexpr int IDC_ZL_HINWEIS = 1310; // how the lines are moved
constexpr int IDC_ZL_SPEICHERN = 2675; // "Einzelbilder abspeichern ..."
constexpr int IDCUR_ZL_SPALTE = 270; // dragging a column edge
constexpr int IDCUR_ZL_ZEILE = 271; // dragging a row edge
constexpr int IDS_ZL_TEILBILDER = 622; // "Die gewählte Einstellung liefert %d Teilbilder. (%d * %d)"
constexpr int IDS_ZL_TEILBILD = 623; // the same for one tile
constexpr int IDS_ZL_REST = 624; // "%d Pixel Rest"
constexpr int IDS_ZL_POSITION = 625; // "(%d, %d)"
constexpr int IDS_ZL_NICHT_IM_PAPIERKORB = 9936; // files the trash could not take

// "Bild zusammensetzen" (imaging/DlgBBZusammensetzen, command 32952): pictures composed into one.
constexpr int IDD_BB_ZUSAMMENSETZEN = 451;
constexpr int IDC_ZS_ANGEZEIGT = 1176; // "Alle angezeigten Bilder (Anzahl = %d)"
constexpr int IDC_ZS_MARKIERT = 1177; // "Alle markierten Bilder (Anzahl = %d)"
constexpr int IDC_ZS_SPALTEN = 2692; // "Spaltenanzahl" 1..32 (its arrows stand for 8129)
constexpr int IDC_ZS_ZEILEN = 2693; // "Zeilenanzahl" 1..32 (its arrows stand for 8130)
constexpr int IDC_ZS_PINSEL = 8132; // the background brush's sample
constexpr int IDC_ZS_AUSWAEHLEN = 1093; // "Auswählen": the brush dialog
constexpr int IDC_ZS_ZELLE = 8133; // "%d * %d" of each cell, dark blue
constexpr int IDC_ZS_GESAMT = 8134; // "%d * %d" of the composition, dark blue
constexpr int IDC_ZS_BILD = 1268; // the bitmap control showing the composition
constexpr int IDC_ZS_GRUPPE = 8118; // hidden frame: what lies inside moves down with the height
constexpr int IDC_ZS_HINWEIS = 1310; // the explanation
constexpr int IDS_ZS_NICHT_GELADEN = 9937; // a picture of the composition that cannot be loaded

// "Farbige Flächen bilden" (imaging/DlgFarbflaeche, command 32939): a new picture from gradients.
constexpr int IDD_FARBFLAECHE = 349;
constexpr int IDC_FF_VORSCHAU = 2924; // the preview frame
constexpr int IDC_FF_HINTERGRUND_PROBE = 2932; // the background colour's sample
constexpr int IDC_FF_PUNKT_PROBE = 2934; // the selected point's colour sample
constexpr int IDC_FF_RADIO_9 = 2928; // "9 Punkte (Rand)", code 1
constexpr int IDC_FF_RADIO_5 = 2929; // "5 Punkte (Rand)", code 2
constexpr int IDC_FF_RADIO_5L = 2935; // "5 Punkte (Linear)", code 4
constexpr int IDC_FF_RADIO_3L = 2931; // "3 Punkte (Linear)", code 3
constexpr int IDC_FF_RADIO_2K = 2936; // "2 Punkte (Kreis)", code 5
constexpr int IDC_FF_OHNE_MITTE = 2930; // "Ohne Mittelpunkt"
constexpr int IDC_FF_BREITE = 3110; // picture width
constexpr int IDC_FF_HOEHE = 3111; // picture height
constexpr int IDC_FF_WIEDERHOLUNG = 2692; // repetitions 0..3
constexpr int IDC_FF_WIEDERHOLUNG_SPIN = 2988;
constexpr int IDC_FF_WEICH = 2937; // softening 0..8
constexpr int IDC_FF_TRANSPARENZ = 2927; // the selected point's alpha 0..255
constexpr int IDC_FF_VERTIKAL = 2926; // the centre's vertical position 0..20
constexpr int IDC_FF_HORIZONTAL = 2925; // the centre's horizontal position 0..20
constexpr int IDC_FF_PROGRESS_WIEDERHOLUNG = 1491;
constexpr int IDC_FF_PROGRESS_DURCHGANG = 2989;
constexpr int IDC_FF_HINWEIS = 1310;
constexpr int IDC_FF_PUNKT_GRUPPE = 2933; // "Informationen für den Punkt %d"
constexpr int IDC_FF_FARBE = 1290; // "Farbe ..."
constexpr int IDC_FF_HINTERGRUNDFARBE = 1289; // "Hintergrundfarbe ..."
constexpr int ID_FF_PUNKT_FARBE = 32940; // "Farbe für den Punkt einstellen"
constexpr int ID_FF_PUNKT_UNSICHTBAR = 32941; // "Punkt ist unsichtbar (Transparenz=0)"
constexpr int IDS_FF_ZU_KLEIN = 1342; // "Die Bildbreite oder die Bildhöhe sind zu klein"
constexpr int IDS_FF_PUNKT_INFO = 1343; // "Informationen für den Punkt %d"
constexpr int IDS_FF_ZU_GROSS = 9913; // the size beyond what a picture may hold
constexpr int IDS_FF_GANZE_ZAHL = 9914; // a size that is no whole number
// "Zerlegen von Symbolbibliotheken in Symboldateien" (imaging/DlgIconLibrary, command 32875).
constexpr int IDD_ICON_LIBRARY = 229;
constexpr int IDC_IL_QUELLE = 2524; // the folder of the libraries
constexpr int IDC_IL_QUELLE_WAEHLEN = 2525; // "..."
constexpr int IDC_IL_UNTERVERZ_ICL = 2526; // "Mit Unterverzeichnissen"
constexpr int IDC_IL_ZIEL = 2527; // the folder of the icon files
constexpr int IDC_IL_ZIEL_WAEHLEN = 2528; // "..."
constexpr int IDC_IL_UNTERVERZ_ICO = 2529; // one subfolder per library
constexpr int IDC_IL_PROZENT = 2531; // "%d %%"
constexpr int IDC_IL_GROSS = 2532; // "Große Symbole (32*32 Pixel)"
constexpr int IDC_IL_KLEIN = 2533; // "Kleine Symbole (16*16 Pixel)"
constexpr int IDC_IL_HINWEIS = 1310; // what icon libraries are
constexpr int IDC_IL_AKTION = 1171; // the library being split, then 366 or 367
constexpr int IDC_IL_PROGRESS = 1149;
constexpr int IDS_IL_ZIEL_WAEHLEN = 334;
constexpr int IDS_IL_QUELLE_WAEHLEN = 343;
constexpr int IDS_IL_FEHLERLISTE = 344;
constexpr int IDS_IL_KEINE_QUELLE = 364;
constexpr int IDS_IL_KEIN_ZIEL = 365;
constexpr int IDS_IL_NICHT_ALLE = 368;
constexpr int IDS_IL_SYMBOL_FEHLER = 369;

// "Kompression" (198): the picture encoded in memory with a file type and its options, the copy
// decoded again from those bytes.
constexpr int IDD_BB_KOMPRESS = 198;
constexpr int IDS_KONVERTIEREN_FEHLER = 362; // "Fehler beim Konvertieren"
constexpr int IDC_KP_QUALITAET_TEXT = 1388; // "Bildqualität = %d"
constexpr int IDC_KP_QUALITAET = 1439; // slider -1 .. 100
constexpr int IDC_KP_QUALITAET_EDIT = 1305;
constexpr int IDC_KP_GROESSE_DATEI = 1440; // the source file's size in bytes
constexpr int IDC_KP_GROESSE_KODIERT = 1441; // the encoded size in bytes
constexpr int IDC_KP_TYP_BMP = 1453; // the type radios 1453 .. 1457
constexpr int IDC_KP_TYP_GIF = 1454;
constexpr int IDC_KP_TYP_JPEG = 1455;
constexpr int IDC_KP_TYP_PNG = 1456;
constexpr int IDC_KP_TYP_TIFF = 1457;
constexpr int IDC_KP_TIEFE_2 = 2508; // TIFF colour depth 2508 .. 2512
constexpr int IDC_KP_TIEFE_32 = 2512;
constexpr int IDC_KP_KOMPRESSION_LZW = 2513; // TIFF compression 2513 .. 2517
constexpr int IDC_KP_KOMPRESSION_OHNE = 2517;

// "Externe Bildbearbeitung" (231): the picture edited in another program through the clipboard.
constexpr int IDD_BB_EXTERN = 231;
constexpr int IDC_EX_ORIGINAL_KOPIEREN = 2539; // "Originalbild zur Zwischenablage kopieren"
constexpr int IDC_EX_HOLEN = 2540; // "Bearbeitetes Bild von der Zwischenablage holen"
constexpr int IDC_EX_AUTO = 2541; // "Bild automatisch von der Zwischenablage holen"
constexpr int IDC_EX_KOPIE_KOPIEREN = 2542; // "Kopie zur Zwischenablage kopieren"
// "Konvertierung" (imaging/DlgKonvertToBitmap): size and background of a vector picture's bitmap.
constexpr int IDD_KONVERT_TO_BITMAP = 228;
constexpr int IDC_KB_HINWEIS = 1310; // why the vector picture becomes a bitmap
constexpr int IDC_KB_VEKTOR_BREITE = 2518; // the metafile's width as the caller gives it (read-only)
constexpr int IDC_KB_VEKTOR_HOEHE = 2519;
constexpr int IDC_KB_BREITE = 2520; // [KonvBitmap] Breite
constexpr int IDC_KB_HOEHE = 2521; // [KonvBitmap] Hoehe
constexpr int IDC_KB_FARBE = 2522; // "Hintergrundfarbe"
constexpr int IDC_KB_PROBE = 2523; // the colour sample
constexpr int IDC_KB_ORIGINAL = 2538; // keep a smaller picture's own size
// "Einlesen und Konvertieren" (imaging/DlgOBatch, command 32876).
constexpr int IDD_OBATCH = 230;
constexpr int IDC_OB_ZIEL = 1412; // "Zielverzeichnis"
constexpr int IDC_OB_QUELLE = 1413; // "Quellverzeichnis"
constexpr int IDC_OB_ZIEL_WAEHLEN = 2534; // "..."
constexpr int IDC_OB_QUELLE_WAEHLEN = 2535; // "..."
constexpr int IDC_OB_TYP = 1482; // "Zieldateityp": BMP, GIF, JPEG, PNG, TIFF
constexpr int IDC_OB_QUALITAET = 3128; // [OBATCH] Quality
constexpr int IDC_OB_AKTION = 1171; // the file being converted, then 366 or 367
constexpr int IDC_OB_PROGRESS = 1149;
constexpr int IDC_OB_PROZENT = 2531; // "%d %%"
constexpr int IDC_OB_ZAEHLER = 2536; // "%d / %d"
constexpr int IDC_OB_HINWEIS = 1310;
constexpr int IDC_OB_HINWEIS_ZIEL = 1265; // the target folder is made when missing
constexpr int IDC_OB_START_DLL = 3129; // "Starten ..." through the outside open dialog
constexpr int IDC_OB_START_WMF = 3; // "Starten ..." for the metafiles of the source folder
constexpr int IDS_OB_QUELLE_WAEHLEN = 345;
constexpr int IDS_OB_QUELLE_FEHLT = 371; // "Quellverzeichnis ist nicht vorhanden"
constexpr int IDS_OB_NICHT_KONVERTIERT = 372; // "Datei: '%s' kann nicht konvertiert werden"

} // namespace Res
