/*
 * Derives a leaf's flags from its database entry and hangs leaves into the tree. Einfuegen walks
 * down the folder path from the root, making what is missing, then settles a free label and
 * inserts the leaf with its key and flags.
 */
#include "admin/DatenbankBaum.h"

#include "core/db/KuvoIni.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <memory>

namespace DatenbankBaum {

quint32 Flags(const DB_EINTRAG& e)
{
    quint32 flags = 0;
    if (e.m_strReadOnly == QLatin1String("1"))
        flags |= FLAG_NURLESEN;
    // Just the exact text "0" sets the flag; an empty value does not.
    if (e.m_strNoDup == QLatin1String("0"))
        flags |= FLAG_KOPIEN;
    if (e.m_bLink)
        flags |= FLAG_LINK;
    return flags;
}

QTreeWidgetItem* Einfuegen(CNeuTreeCtrl& baum, const QString& strKnoten, const QString& strName,
    const QString& strKey, quint32 nFlags)
{
    QTreeWidgetItem* parent = baum.RootItem();
    for (const QString& ordner : strKnoten.split(u'/', Qt::SkipEmptyParts)) {
        QTreeWidgetItem* kind = baum.FindChild(ordner, TREE_ITEMDATEN::TYP_ORDNER, parent);
        if (!kind) {
            auto daten = std::make_unique<TREE_ITEMDATEN>();
            daten->nTyp = TREE_ITEMDATEN::TYP_ORDNER;
            kind = baum.InsertItemWithData(ordner, std::move(daten), 0, parent);
        }
        parent = kind;
    }
    QString label = strName;
    // The digit is appended, not counted up: beside "A" and "A1" a third "A" becomes "A11".
    while (baum.FindChild(label, TREE_ITEMDATEN::TYP_BLATT, parent))
        label += u'1';
    auto daten = std::make_unique<TREE_ITEMDATEN>();
    daten->nTyp = TREE_ITEMDATEN::TYP_BLATT;
    daten->strDaten = strKey;
    daten->nFlags = nFlags;
    return baum.InsertItemWithData(label, std::move(daten), nFlags, parent);
}

} // namespace DatenbankBaum
