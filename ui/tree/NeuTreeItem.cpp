/*
 * Builds a tree item around its record and gets that record back from a plain QTreeWidgetItem
 * pointer.
 */
#include "ui/tree/NeuTreeItem.h"

#include "ui/tree/BaumBilder.h"

CNeuTreeItem::CNeuTreeItem(
    const QString& label, std::unique_ptr<TREE_ITEMDATEN> daten, int bild, int bildSelektiert)
    : QTreeWidgetItem(kItemTyp)
    , m_pDaten(std::move(daten))
    , m_nBild(bild)
    , m_nBildSelektiert(bildSelektiert)
{
    m_pDaten->hItem = this;
    setText(0, label);
    setIcon(0, CBaumBilder::Icon(bild, bildSelektiert));
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
}

CNeuTreeItem::~CNeuTreeItem() = default;

TREE_ITEMDATEN* CNeuTreeItem::DatenVon(const QTreeWidgetItem* item)
{
    // The type number takes the place of a dynamic cast; without this check the static_cast would
    // misread items of another class.
    if (!item || item->type() != kItemTyp)
        return nullptr;
    return static_cast<const CNeuTreeItem*>(item)->Daten();
}
