#pragma once
// The property list of the picture-data windows: five columns ("Beschreibung", "ID",
// "Type", "Länge", "Wert"), one row per property item of a picture, the texts by
// CBildDaten1 (core/image/BildDaten1.h).
//
// Each row's item data is a PROPERTY_EINTRAG made with new that the row owns: whoever fills
// a list with FillPropertyList calls ClearPropertyList before the list goes (the window's
// cancel, close and destruction), or the records leak. The list's sort callback is
// ComparePropertyRows with a parameter from SortParameter. GUI thread only.

#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QtGlobal>

class CNeuListCtrl;

namespace PropertyListe {

/// The columns of the list.
enum Spalte { SPALTE_LABEL = 0, SPALTE_NAME = 1, SPALTE_TYP = 2, SPALTE_LAENGE = 3, SPALTE_WERT = 4 };

/// Deletes the PROPERTY_EINTRAG of every row, then all rows; the columns stay.
void ClearPropertyList(CNeuListCtrl& list);

/// Refills `list` with one row per item of `items`, in their order: remembers the tag of the
/// first selected row, clears the list, stops there without items (`items` null); sets the
/// five columns when the list has none, adds the rows (the length as "1 Byte" or "%d Bytes")
/// and selects the first row with the remembered tag again. The caller sorts afterwards to
/// keep its order (SortItems).
void FillPropertyList(CNeuListCtrl& list, const PropertyItemList* items);

/// The sort parameter of `column` (low 16 bits) in direction `factor` (+1 or -1, the high
/// 16 bits as a signed number).
quintptr SortParameter(int column, int factor);

/// The list's sort callback over two rows' PROPERTY_EINTRAG: the text columns in code-unit
/// order (-1, 0, +1), the length column by the difference of the lengths, times the
/// direction of `parameter`; any other column compares equal.
int ComparePropertyRows(quintptr eintrag1, quintptr eintrag2, quintptr parameter);

} // namespace PropertyListe
