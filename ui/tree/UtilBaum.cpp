#include "ui/tree/UtilBaum.h"

#include "core/db/KuvoIni.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <limits>

QString CUtilBaum::GetDatenbankInfo(const CNeuTreeCtrl& tree, QTreeWidgetItem* item, int* pnAnzahl)
{
    const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(item);
    if (!daten || tree.IsFolderItem(item))
        return {};
    qint64 nAnzahl = pnAnzahl ? *pnAnzahl : -1;
    const QString text = CKuvoIni::GetDatenbankInfo(item->text(0), daten->strDaten, &nAnzahl);
    // The item keeps its count in 32 bits; a larger count is shown but counted again next time.
    if (pnAnzahl)
        *pnAnzahl = nAnzahl <= std::numeric_limits<int>::max() ? int(nAnzahl) : -1;
    return text;
}
