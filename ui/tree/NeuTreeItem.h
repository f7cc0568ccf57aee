#pragma once
// The item of a CNeuTreeCtrl: a tree-widget item that owns its TREE_ITEMDATEN and knows the
// numbers of its two images (normal and selected, indices of CBaumBilder). Owning the record in
// the item gives every record exactly one owner for its whole life, also while a branch moves.
// GUI thread only.

#include "ui/tree/TreeItemDaten.h"

#include <QtWidgets/QTreeWidgetItem>
#include <memory>

class CNeuTreeItem : public QTreeWidgetItem
{
public:
    /// The type number of these items among QTreeWidgetItem types.
    static constexpr int kItemTyp = QTreeWidgetItem::UserType + 110;

    /// Takes `daten` (not null) and points its item handle at the new item.
    CNeuTreeItem(const QString& label, std::unique_ptr<TREE_ITEMDATEN> daten, int bild, int bildSelektiert);
    ~CNeuTreeItem() override;

    TREE_ITEMDATEN* Daten() const { return m_pDaten.get(); }
    int Bild() const { return m_nBild; }
    int BildSelektiert() const { return m_nBildSelektiert; }

    /// The item's record when `item` is one of these items, else null.
    static TREE_ITEMDATEN* DatenVon(const QTreeWidgetItem* item);

private:
    std::unique_ptr<TREE_ITEMDATEN> m_pDaten;
    int m_nBild;
    int m_nBildSelektiert;
};
