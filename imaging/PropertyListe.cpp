/*
 * Shows a picture's property items as list rows and orders those rows. FillPropertyList hands each
 * row a heap record as its item data. ComparePropertyRows reads the records back when sorting, and
 * ClearPropertyList deletes them. The sort column and direction reach the comparison packed into
 * one number by SortParameter.
 */
#include "imaging/PropertyListe.h"

#include "core/image/BildDaten1.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtCore/QItemSelectionModel>
#include <QtCore/QStringList>
#include <algorithm>
#include <memory>
#include <optional>

namespace PropertyListe {

void ClearPropertyList(CNeuListCtrl& list)
{
    // The item data is the only pointer to a record, so the records go first; once the rows are
    // gone they could not be reached.
    for (int row = 0; row < list.GetItemCount(); ++row)
        delete reinterpret_cast<PROPERTY_EINTRAG*>(list.GetItemData(row));
    list.DeleteAllItems();
}

void FillPropertyList(CNeuListCtrl& list, const PropertyItemList* items)
{
    // Kept as a copy of the tag, because the selected row's record is deleted by the clearing
    // below.
    std::optional<quint32> gewaehlterTag;
    if (const QItemSelectionModel* auswahl = list.selectionModel()) {
        QModelIndexList zeilen = auswahl->selectedRows();
        // The selection model promises no row order; sorted, the first index is the topmost
        // selected row.
        std::sort(zeilen.begin(), zeilen.end());
        if (!zeilen.isEmpty()) {
            if (const auto* eintrag
                = reinterpret_cast<const PROPERTY_EINTRAG*>(list.GetItemData(zeilen[0].row())))
                gewaehlterTag = eintrag->tag;
        }
    }
    ClearPropertyList(list);
    if (!items)
        return;
    if (list.GetColumnCount() == 0)
        list.SetColumns({ QStringLiteral("Beschreibung"), QStringLiteral("ID"), QStringLiteral("Type"),
            QStringLiteral("Länge"), QStringLiteral("Wert") });

    CBildDaten1 daten;
    daten.ReadPropertyItems(*items);
    for (int i = 0; i < daten.GetCount(); ++i) {
        auto eintrag = std::make_unique<PROPERTY_EINTRAG>(daten.MakeEintrag(i));
        const QString laenge = eintrag->laenge == 1 ? QStringLiteral("%1 Byte").arg(eintrag->laenge)
                                                    : QStringLiteral("%1 Bytes").arg(eintrag->laenge);
        const QStringList texte { eintrag->label, eintrag->name, eintrag->typName, laenge, eintrag->wert };
        list.AddRow(texte, reinterpret_cast<quintptr>(eintrag.release()));
    }
    daten.FreePropertyItems();

    if (!gewaehlterTag)
        return;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const auto* eintrag = reinterpret_cast<const PROPERTY_EINTRAG*>(list.GetItemData(row));
        if (eintrag && eintrag->tag == *gewaehlterTag) {
            list.selectRow(row);
            break;
        }
    }
}

quintptr SortParameter(int column, int factor)
{
    // Column 3 with factor -1 gives 0xFFFF0003. The 16-bit casts keep the sign of the factor from
    // spreading over the column or the upper half of a 64-bit value.
    return quintptr((quint32(quint16(qint16(factor))) << 16) | quint16(column));
}

int ComparePropertyRows(quintptr eintrag1, quintptr eintrag2, quintptr parameter)
{
    const auto* a = reinterpret_cast<const PROPERTY_EINTRAG*>(eintrag1);
    const auto* b = reinterpret_cast<const PROPERTY_EINTRAG*>(eintrag2);
    if (!a || !b)
        return 0;
    const int spalte = int(parameter & 0xFFFF);
    // The cast to a signed 16-bit number turns 0xFFFF back into -1.
    const int faktor = qint16(quint16((parameter >> 16) & 0xFFFF));
    auto vergleiche = [](const QString& x, const QString& y) {
        const int c = QString::compare(x, y, Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    };
    switch (spalte) {
    case SPALTE_LABEL:
        return faktor * vergleiche(a->label, b->label);
    case SPALTE_NAME:
        return faktor * vergleiche(a->name, b->name);
    case SPALTE_TYP:
        return faktor * vergleiche(a->typName, b->typName);
    case SPALTE_LAENGE:
        // Lengths 4 and 10 give -6 ascending and 6 descending, so the longer one then comes first.
        return faktor * (a->laenge - b->laenge);
    case SPALTE_WERT:
        return faktor * vergleiche(a->wert, b->wert);
    default:
        return 0;
    }
}

} // namespace PropertyListe
