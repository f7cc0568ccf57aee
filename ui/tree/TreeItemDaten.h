#pragma once
// The record every item of a CNeuTreeCtrl carries. It is owned by the item it belongs to
// (CNeuTreeItem), so it lives exactly as long as the item: it is freed when the item is
// deleted through the tree or when the tree goes, and it travels with the item when a branch
// is moved. Nobody else frees it. GUI thread only.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class QTreeWidgetItem;

struct TREE_ITEMDATEN
{
    /// Item types.
    enum Typ : int { TYP_BLATT = 0, TYP_ORDNER = 1 };

    /// 0 leaf, 1 folder (CNeuTreeCtrl refuses other types unless the second image set is chosen).
    int nTyp = TYP_BLATT;
    /// The owner's payload of a leaf (a database key, a keyword); empty for folders.
    QString strDaten;
    /// The item that owns this record; set when the item is inserted.
    QTreeWidgetItem* hItem = nullptr;
    /// The number of pictures the tool tip of a database tree counted; -1 until then.
    int nAnzahl = -1;
    /// Bits 0-2 choose the leaf image; 0x4000 or 0x8000 choose the second image set.
    quint32 nFlags = 0;
};
