#pragma once
// One record of a CNeuTreeCtrl's leaf list (BuildItemList): an item without children with the
// folders above it. The list owns its records; the owners read them to save the whole tree.

#include <QtCore/QString>

class QTreeWidgetItem;

struct TREE_PFAD
{
    /// The item; it stays owned by the tree.
    QTreeWidgetItem* hItem = nullptr;
    /// The item's data text.
    QString strDaten;
    /// The labels of all ancestors from the top, each followed by the separator ("A/B/");
    /// empty for a top-level item.
    QString strPfad;
    /// The item's label.
    QString strLabel;
};
