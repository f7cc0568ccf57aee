/*
 * Maps each selectable transition to the member function that builds its frames and the variant
 * number that function reads from m_nVariante. Many rows share one function and differ only in the
 * variant, whose meaning belongs to that function alone: variant 1 makes Kreisbogen start at the
 * right and run counter-clockwise, but makes Kreissegment start at the bottom and run clockwise.
 * Effect ids do not follow the row order (id 63 stands between 12 and 13), so an id cannot serve
 * as a row index. Moving a row therefore changes its position in the table but not its id.
 */
#include "presentation/Ueberblendung.h"

#include "presentation/PresentationIds.h"

// The transitions in the order every list offers them (settings page, test dialog, the
// allowed list). The effect id is what settings store, so ids never change; a row whose
// effect comes with a later family holds no function yet and shows old and new picture only.
// Columns: name (string id), effect id, effect, variant; the comment is the row number.
const CUeberblendung::UEBERBLENDUNG_EINTRAG CUeberblendung::UEBERBLENDUNG_TABELLE[] = {
    { Res::IDS_UEB_WEICHE_BLENDE, 1, &CUeberblendung::WeicheBlende, 0 }, // 0
    { Res::IDS_UEB_UESCH_RECHTECK_VON_INNEN_NACH_AUSSEN, 2, &CUeberblendung::RechteckVonInnen, 0 }, // 1
    { Res::IDS_UEB_UESCH_RECHTECK_VON_AUSSEN_NACH_INNEN, 3, &CUeberblendung::RechteckVonAussen, 0 }, // 2
    { Res::IDS_UEB_UESCH_VON_LINKS_NACH_RECHTS, 4, &CUeberblendung::UeberschiebenLinks, 0 }, // 3
    { Res::IDS_UEB_UESCH_VON_LINKS_OBEN_NACH_RECHTS_UNTEN, 5, &CUeberblendung::UeberschiebenLinksOben,
        0 }, // 4
    { Res::IDS_UEB_UESCH_VON_RECHTS_NACH_LINKS, 6, &CUeberblendung::UeberschiebenRechts, 0 }, // 5
    { Res::IDS_UEB_UESCH_VON_RECHTS_UNTEN_NACH_LINKS_OBEN, 7, &CUeberblendung::UeberschiebenRechtsUnten,
        0 }, // 6
    { Res::IDS_UEB_UESCH_VON_OBEN_NACH_UNTEN, 8, &CUeberblendung::UeberschiebenOben, 0 }, // 7
    { Res::IDS_UEB_UESCH_VON_RECHTS_OBEN_NACH_LINKS_UNTEN, 9, &CUeberblendung::UeberschiebenRechtsOben,
        0 }, // 8
    { Res::IDS_UEB_UESCH_VON_UNTEN_NACH_OBEN, 10, &CUeberblendung::UeberschiebenUnten, 0 }, // 9
    { Res::IDS_UEB_UESCH_VON_LINKS_UNTEN_NACH_RECHTS_OBEN, 11, &CUeberblendung::UeberschiebenLinksUnten,
        0 }, // 10
    { Res::IDS_UEB_UESCH_1_RAUTE_VON_INNEN_NACH_AUSSEN, 12, &CUeberblendung::Raute, 1 }, // 11
    { Res::IDS_UEB_UESCH_2_RAUTEN_VON_INNEN_NACH_AUSSEN, 63, &CUeberblendung::Raute, 2 }, // 12
    { Res::IDS_UEB_UESCH_VON_DER_MITTE_NACH_AUSSEN, 13, &CUeberblendung::Mittelstreifen, 0 }, // 13
    { Res::IDS_UEB_UESCH_VON_AUSSEN_ZUR_MITTE, 36, &CUeberblendung::Mittelstreifen, 2 }, // 14
    { Res::IDS_UEB_UESCH_DIAGONAL_VON_INNEN_NACH_AUSSEN_1, 39, &CUeberblendung::Mittelstreifen, 4 }, // 15
    { Res::IDS_UEB_UESCH_DIAGONAL_VON_AUSSEN_NACH_INNEN_1, 40, &CUeberblendung::Mittelstreifen, 6 }, // 16
    { Res::IDS_UEB_UESCH_DIAGONAL_VON_INNEN_NACH_AUSSEN_2, 41, &CUeberblendung::Mittelstreifen, 8 }, // 17
    { Res::IDS_UEB_UESCH_DIAGONAL_VON_AUSSEN_NACH_INNEN_2, 42, &CUeberblendung::Mittelstreifen, 10 }, // 18
    { Res::IDS_UEB_UESCH_VON_DER_MITTE_NACH_LINKS_RECHTS_GROSSE_SAEGEZAEHNE, 300, &CUeberblendung::Zahnnaht,
        0 }, // 19
    { Res::IDS_UEB_UESCH_VON_DER_MITTE_NACH_LINKS_RECHTS_KLEINE_SAEGEZAEHNE, 301, &CUeberblendung::Zahnnaht,
        2 }, // 20
    { Res::IDS_UEB_UESCH_VON_DER_MITTE_NACH_OBEN_UNTEN_GROSSE_SAEGEZAEHNE, 302, &CUeberblendung::Zahnnaht,
        1 }, // 21
    { Res::IDS_UEB_UESCH_VON_DER_MITTE_NACH_OBEN_UNTEN_KLEINE_SAEGEZAEHNE, 303, &CUeberblendung::Zahnnaht,
        3 }, // 22
    { Res::IDS_UEB_UESCH_VON_DER_MITTE_NACH_LINKS_RECHTS_GROSSE_RECHTECKZAEHNE, 304,
        &CUeberblendung::Zahnnaht, 4 }, // 23
    { Res::IDS_UEB_UESCH_VON_DER_MITTE_NACH_LINKS_RECHTS_KLEINE_RECHTECKZAEHNE, 305,
        &CUeberblendung::Zahnnaht, 6 }, // 24
    { Res::IDS_UEB_UESCH_VON_DER_MITTE_NACH_OBEN_UNTEN_GROSSE_RECHTECKZAEHNE, 306, &CUeberblendung::Zahnnaht,
        5 }, // 25
    { Res::IDS_UEB_UESCH_VON_DER_MITTE_NACH_OBEN_UNTEN_KLEINE_RECHTECKZAEHNE, 307, &CUeberblendung::Zahnnaht,
        7 }, // 26
    { Res::IDS_UEB_UESCH_STERN_EINFACH, 310, &CUeberblendung::Stern, 0 }, // 27
    { Res::IDS_UEB_UESCH_STERN_DOPPELT, 311, &CUeberblendung::Stern, 4 }, // 28
    { Res::IDS_UEB_UESCH_STERN_DREIFACH, 312, &CUeberblendung::Stern, 8 }, // 29
    { Res::IDS_UEB_UESCH_STERN_MUSTER1, 313, &CUeberblendung::Stern, 1 }, // 30
    { Res::IDS_UEB_UESCH_STERN_MUSTER2, 314, &CUeberblendung::Stern, 2 }, // 31
    { Res::IDS_UEB_UESCH_STERN_MUSTER3, 315, &CUeberblendung::Stern, 3 }, // 32
    { Res::IDS_UEB_UESCH_4_RECHTECKE, 14, &CUeberblendung::VierRechtecke, 0 }, // 33
    { Res::IDS_UEB_UESCH_4_DREICKE_VON_INNEN_NACH_AUSSEN, 64, &CUeberblendung::VierDreieckeSchieben,
        0 }, // 34
    { Res::IDS_UEB_UESCH_4_DREICKE_VON_AUSSEN_NACH_INNEN, 65, &CUeberblendung::VierDreieckeSchieben,
        2 }, // 35
    { Res::IDS_UEB_UESCH_3_RECHTECKE_VON_AUSSEN_NACH_INNEN, 66, &CUeberblendung::DreiRechtecke, 0 }, // 36
    { Res::IDS_UEB_UESCH_3_RECHTECKE_VON_INNEN_NACH_AUSSEN, 67, &CUeberblendung::DreiRechtecke, 1 }, // 37
    { Res::IDS_UEB_UESCH_KREIS_VON_INNEN_NACH_AUSSEN, 15, &CUeberblendung::Kreis, 0 }, // 38
    { Res::IDS_UEB_UESCH_KREIS_VON_AUSSEN_NACH_INNEN, 16, &CUeberblendung::Kreis, 1 }, // 39
    { Res::IDS_UEB_UESCH_KREISBOGEN_RECHTS_UHRZEIGERRICHTUNG, 17, &CUeberblendung::Kreisbogen, 0 }, // 40
    { Res::IDS_UEB_UESCH_KREISBOGEN_RECHTS_GEGEN_UHRZEIGERRICHTUNG, 18, &CUeberblendung::Kreisbogen,
        1 }, // 41
    { Res::IDS_UEB_UESCH_KREISBOGEN_UNTEN_UHRZEIGERRICHTUNG, 19, &CUeberblendung::Kreisbogen, 2 }, // 42
    { Res::IDS_UEB_UESCH_KREISBOGEN_UNTEN_GEGEN_UHRZEIGERRICHTUNG, 20, &CUeberblendung::Kreisbogen, 3 }, // 43
    { Res::IDS_UEB_UESCH_KREISBOGEN_LINKS_UHRZEIGERRICHTUNG, 21, &CUeberblendung::Kreisbogen, 4 }, // 44
    { Res::IDS_UEB_UESCH_KREISBOGEN_LINKS_GEGEN_UHRZEIGERRICHTUNG, 22, &CUeberblendung::Kreisbogen, 5 }, // 45
    { Res::IDS_UEB_UESCH_KREISBOGEN_OBEN_UHRZEIGERRICHTUNG, 23, &CUeberblendung::Kreisbogen, 6 }, // 46
    { Res::IDS_UEB_UESCH_KREISBOGEN_OBEN_GEGEN_UHRZEIGERRICHTUNG, 24, &CUeberblendung::Kreisbogen, 7 }, // 47
    { Res::IDS_UEB_UESCH_DATUM_UHRZEIT, 35, &CUeberblendung::DatumUhrzeit, 0 }, // 48
    { Res::IDS_UEB_UESCH_AUS_FIGUR, 25, &CUeberblendung::AusFigur, 0 }, // 49
    { Res::IDS_UEB_UESCH_AUS_DREIECK, 26, &CUeberblendung::AusDreieck, 0 }, // 50
    { Res::IDS_UEB_UESCH_MEHRERE_RECHTECKE_AUS_MITTE, 27, &CUeberblendung::MehrereFiguren, 0 }, // 51
    { Res::IDS_UEB_UESCH_MEHRERE_RECHTECKE_MIT_DREHUNG_AUS_MITTE, 28, &CUeberblendung::MehrereFiguren,
        1 }, // 52
    { Res::IDS_UEB_UESCH_MEHRERE_ELLIPSEN_AUS_MITTE, 29, &CUeberblendung::MehrereFiguren, 2 }, // 53
    { Res::IDS_UEB_UESCH_MEHRERE_ELLIPSEN_MIT_DREHUNG_AUS_MITTE, 30, &CUeberblendung::MehrereFiguren,
        3 }, // 54
    { Res::IDS_UEB_UESCH_MEHRERE_RECHTECKE_NACH_MITTE, 43, &CUeberblendung::MehrereFiguren, 4 }, // 55
    { Res::IDS_UEB_UESCH_MEHRERE_RECHTECKE_MIT_DREHUNG_NACH_MITTE, 44, &CUeberblendung::MehrereFiguren,
        5 }, // 56
    { Res::IDS_UEB_UESCH_MEHRERE_ELLIPSEN_NACH_MITTE, 45, &CUeberblendung::MehrereFiguren, 6 }, // 57
    { Res::IDS_UEB_UESCH_MEHRERE_ELLIPSEN_MIT_DREHUNG_NACH_MITTE, 46, &CUeberblendung::MehrereFiguren,
        7 }, // 58
    { Res::IDS_UEB_UESCH_AUS_MITTE, 31, &CUeberblendung::VierDreieckeMitte, 0 }, // 59
    { Res::IDS_UEB_UESCH_NACH_MITTE, 32, &CUeberblendung::VierDreieckeMitte, 1 }, // 60
    { Res::IDS_UEB_UESCH_AUS_MITTE_MIT_DREHUNG, 33, &CUeberblendung::VierDreieckeMitte, 2 }, // 61
    { Res::IDS_UEB_UESCH_NACH_MITTE_MIT_DREHUNG, 34, &CUeberblendung::VierDreieckeMitte, 3 }, // 62
    { Res::IDS_UEB_ZOOM_VON_DER_MITTE_NACH_AUSSEN, 50, &CUeberblendung::RechteckVonInnen, 1 }, // 63
    { Res::IDS_UEB_ZOOM_VON_DER_MITTE_NACH_AUSSEN_VERTIKAL, 51, &CUeberblendung::Mittelstreifen, 1 }, // 64
    { Res::IDS_UEB_ZOOM_4_RECHTECKE, 52, &CUeberblendung::VierRechtecke, 1 }, // 65
    { Res::IDS_UEB_ZOOM_VON_DER_MITTE_NACH_AUSSEN_HORIZONTAL, 68, &CUeberblendung::ZoomHorizontal, 0 }, // 66
    { Res::IDS_UEB_ZOOM_VON_AUSSEN_ZUR_MITTE_HORIZONTAL, 69, &CUeberblendung::ZoomHorizontal, 1 }, // 67
    { Res::IDS_UEB_ZOOM_VON_AUSSEN_ZUR_MITTE_HORIZONTAL_VERZERRT, 70, &CUeberblendung::ZoomHorizontal,
        3 }, // 68
    { Res::IDS_UEB_ZOOM_VON_DER_MITTE_NACH_AUSSEN_HORIZONTAL_VERZERRT, 71, &CUeberblendung::ZoomHorizontal,
        4 }, // 69
    { Res::IDS_UEB_VERSCHIEBEN_VON_LINKS_NACH_RECHTS, 90, &CUeberblendung::Verschieben, 0 }, // 70
    { Res::IDS_UEB_EINSCHIEBEN_VON_LINKS_OBEN_UEBER_SCHWARZ, 92, &CUeberblendung::Einschieben, 0 }, // 71
    { Res::IDS_UEB_EINSCHIEBEN_VON_LINKS_OBEN_UEBER_GRAU, 93, &CUeberblendung::Einschieben, 1 }, // 72
    { Res::IDS_UEB_HERAUSSCHIEBEN_VON_LINKS_NACH_RECHTS, 94, &CUeberblendung::Herausschieben, 0 }, // 73
    { Res::IDS_UEB_HERAUSSCHIEBEN_VON_RECHTS_NACH_LINKS, 95, &CUeberblendung::Herausschieben, 1 }, // 74
    { Res::IDS_UEB_HERAUSSCHIEBEN_VON_OBEN_NACH_UNTEN, 96, &CUeberblendung::Herausschieben, 2 }, // 75
    { Res::IDS_UEB_HERAUSSCHIEBEN_VON_UNTEN_NACH_OBEN, 97, &CUeberblendung::Herausschieben, 3 }, // 76
    { Res::IDS_UEB_WECHSELN, 98, &CUeberblendung::Wechseln, 0 }, // 77
    { Res::IDS_UEB_UEBERBLENDUNG_MIT_DYNAMISCHER_BREITE, 99, &CUeberblendung::DynamischeBreite, 0 }, // 78
    { Res::IDS_UEB_DREHEN_UND_ZOOMEN_AUS_DER_MITTE_GEGEN_UHRZEIGERRICHTUNG, 53, &CUeberblendung::DrehenZoomen,
        0 }, // 79
    { Res::IDS_UEB_DREHEN_UND_ZOOMEN_AUS_DER_MITTE_UHRZEIGERRICHTUNG, 54, &CUeberblendung::DrehenZoomen,
        1 }, // 80
    { Res::IDS_UEB_DREHEN_UND_ZOOMEN_AUS_ECKE_GEGEN_UHRZEIGERRICHTUNG, 55, &CUeberblendung::DrehenZoomen,
        2 }, // 81
    { Res::IDS_UEB_DREHEN_UND_ZOOMEN_AUS_ECKE_UHRZEIGERRICHTUNG, 56, &CUeberblendung::DrehenZoomen, 3 }, // 82
    { Res::IDS_UEB_DREHEN_UND_ZOOMEN_DOPPELT_AUS_DER_MITTE_GEGEN_UHRZEIGERRICHTUNG, 57,
        &CUeberblendung::DrehenZoomen, 4 }, // 83
    { Res::IDS_UEB_DREHEN_UND_ZOOMEN_DOPPELT_AUS_DER_MITTE_UHRZEIGERRICHTUNG, 58,
        &CUeberblendung::DrehenZoomen, 5 }, // 84
    { Res::IDS_UEB_DREHEN_UND_ZOOMEN_DOPPELT_AUS_ECKE_GEGEN_UHRZEIGERRICHTUNG, 59,
        &CUeberblendung::DrehenZoomen, 6 }, // 85
    { Res::IDS_UEB_DREHEN_UND_ZOOMEN_DOPPELT_AUS_ECKE_UHRZEIGERRICHTUNG, 60, &CUeberblendung::DrehenZoomen,
        7 }, // 86
    { Res::IDS_UEB_3D_UMDREHEN_AN_X_UEBER_SCHWARZ, 120, &CUeberblendung::Umdrehen3D, 0 }, // 87
    { Res::IDS_UEB_3D_UMDREHEN_AN_X_UEBER_GRAU, 121, &CUeberblendung::Umdrehen3D, 4 }, // 88
    { Res::IDS_UEB_3D_UMDREHEN_AN_Y_UEBER_SCHWARZ, 122, &CUeberblendung::Umdrehen3D, 1 }, // 89
    { Res::IDS_UEB_3D_UMDREHEN_AN_Y_UEBER_GRAU, 123, &CUeberblendung::Umdrehen3D, 5 }, // 90
    { Res::IDS_UEB_WISCHEN_HORIZONTAL, 150, &CUeberblendung::Wischen, 0 }, // 91
    { Res::IDS_UEB_WISCHEN_HORIZONTAL_ALTERNIEREND, 151, &CUeberblendung::Wischen, 1 }, // 92
    { Res::IDS_UEB_WISCHEN_VERTIKAL, 152, &CUeberblendung::Wischen, 2 }, // 93
    { Res::IDS_UEB_WISCHEN_VERTIKAL_ALTERNIEREND, 153, &CUeberblendung::Wischen, 3 }, // 94
    { Res::IDS_UEB_WISCHEN_RADIAL, 154, &CUeberblendung::Wischen, 4 }, // 95
    { Res::IDS_UEB_MOSAIK_GROB, 155, &CUeberblendung::Wischen, 5 }, // 96
    { Res::IDS_UEB_MOSAIK_FEIN, 156, &CUeberblendung::Wischen, 6 }, // 97
    { Res::IDS_UEB_BAENDER_HORIZONTAL_SCHMAL, 221, &CUeberblendung::Baender, 5 }, // 98
    { Res::IDS_UEB_BAENDER_VERTIKAL_SCHMAL, 222, &CUeberblendung::Baender, 1 }, // 99
    { Res::IDS_UEB_BAENDER_DIAGONAL_SCHMAL_VON_LINKS_OBEN_NACH_RECHTS_UNTEN, 223, &CUeberblendung::Baender,
        3 }, // 100
    { Res::IDS_UEB_BAENDER_DIAGONAL_SCHMAL_VON_RECHTS_OBEN_NACH_LINKS_UNTEN, 224, &CUeberblendung::Baender,
        7 }, // 101
    { Res::IDS_UEB_BAENDER_SCHMAL_IN_UHRZEIGERRICHTUNG_DREHEND, 225, &CUeberblendung::Baender, 11 }, // 102
    { Res::IDS_UEB_BAENDER_SCHMAL_ENTGEGEN_UHRZEIGERRICHTUNG_DREHEND, 226, &CUeberblendung::Baender,
        15 }, // 103
    { Res::IDS_UEB_BAENDER_HORIZONTAL_BREIT, 227, &CUeberblendung::Baender, 4 }, // 104
    { Res::IDS_UEB_BAENDER_VERTIKAL_BREIT, 228, &CUeberblendung::Baender, 0 }, // 105
    { Res::IDS_UEB_BAENDER_DIAGONAL_BREIT_VON_LINKS_OBEN_NACH_RECHTS_UNTEN, 229, &CUeberblendung::Baender,
        2 }, // 106
    { Res::IDS_UEB_BAENDER_DIAGONAL_BREIT_VON_RECHTS_OBEN_NACH_LINKS_UNTEN, 230, &CUeberblendung::Baender,
        6 }, // 107
    { Res::IDS_UEB_BAENDER_BREIT_IN_UHRZEIGERRICHTUNG_DREHEND, 231, &CUeberblendung::Baender, 10 }, // 108
    { Res::IDS_UEB_BAENDER_BREIT_ENTGEGEN_UHRZEIGERRICHTUNG_DREHEND, 232, &CUeberblendung::Baender,
        14 }, // 109
    { Res::IDS_UEB_KREISSEGMENT_RECHTS_BEGINNEND_IN_UHRZEIGERRICHTUNG, 208, &CUeberblendung::Kreissegment,
        0 }, // 110
    { Res::IDS_UEB_KREISSEGMENT_UNTEN_BEGINNEND_IN_UHRZEIGERRICHTUNG, 209, &CUeberblendung::Kreissegment,
        1 }, // 111
    { Res::IDS_UEB_KREISSEGMENT_LINKS_BEGINNEND_IN_UHRZEIGERRICHTUNG, 210, &CUeberblendung::Kreissegment,
        2 }, // 112
    { Res::IDS_UEB_KREISSEGMENT_OBEN_BEGINNEND_IN_UHRZEIGERRICHTUNG, 211, &CUeberblendung::Kreissegment,
        3 }, // 113
    { Res::IDS_UEB_KREISSEGMENT_RECHTS_BEGINNEND_GEGEN_UHRZEIGERRICHTUNG, 212, &CUeberblendung::Kreissegment,
        4 }, // 114
    { Res::IDS_UEB_KREISSEGMENT_UNTEN_BEGINNEND_GEGEN_UHRZEIGERRICHTUNG, 213, &CUeberblendung::Kreissegment,
        5 }, // 115
    { Res::IDS_UEB_KREISSEGMENT_LINKS_BEGINNEND_GEGEN_UHRZEIGERRICHTUNG, 214, &CUeberblendung::Kreissegment,
        6 }, // 116
    { Res::IDS_UEB_KREISSEGMENT_OBEN_BEGINNEND_GEGEN_UHRZEIGERRICHTUNG, 215, &CUeberblendung::Kreissegment,
        7 }, // 117
    { Res::IDS_UEB_MEHRERE_KREISSEGMENTE_RECHTS_BEGINNEND, 216, &CUeberblendung::MehrereKreissegmente,
        0 }, // 118
    { Res::IDS_UEB_MEHRERE_KREISSEGMENTE_UNTEN_BEGINNEND, 217, &CUeberblendung::MehrereKreissegmente,
        1 }, // 119
    { Res::IDS_UEB_MEHRERE_KREISSEGMENTE_LINKS_BEGINNEND, 218, &CUeberblendung::MehrereKreissegmente,
        2 }, // 120
    { Res::IDS_UEB_MEHRERE_KREISSEGMENTE_OBEN_BEGINNEND, 219, &CUeberblendung::MehrereKreissegmente,
        3 }, // 121
    { Res::IDS_UEB_SEITE_AUFROLLEN, 220, &CUeberblendung::SeiteAufrollen, 0 }, // 122
    { Res::IDS_UEB_UESCH_MEHRERE_RECHTECKE_VERGROESSERN, 37, &CUeberblendung::MehrereRechteckeZoom,
        0 }, // 123
    { Res::IDS_UEB_UESCH_MEHRERE_RECHTECKE_VERKLEINERN, 38, &CUeberblendung::MehrereRechteckeZoom, 1 }, // 124
    { Res::IDS_UEB_ZOOMEN_MEHRERE_RECHTECKE_VERGROESSERN, 61, &CUeberblendung::MehrereRechteckeZoom,
        2 }, // 125
    { Res::IDS_UEB_ZOOMEN_MEHRERE_RECHTECKE_VERKLEINERN, 62, &CUeberblendung::MehrereRechteckeZoom,
        3 }, // 126
};

// The array takes its length from its initialisers, so this ties the number of rows to the
// constant declared in the class: adding or removing a row without adjusting UEBERBLENDUNG_ANZAHL
// stops the build. The rows are numbered from 0, so the constant must be one more than the last
// row number, 127 for a last row 126. Only the count is compared. A duplicate effect id, a row
// number comment left stale after an insertion or a variant that does not suit its function still
// compiles, so these need checking by hand when the table changes.
static_assert(std::size(CUeberblendung::UEBERBLENDUNG_TABELLE) == CUeberblendung::UEBERBLENDUNG_ANZAHL);
