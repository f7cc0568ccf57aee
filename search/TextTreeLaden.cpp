#include "search/TextTreeLaden.h"

#include "ui/tree/NeuTreeCtrl.h"
#include "ui/tree/NeuTreeItem.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <algorithm>
#include <memory>

namespace TextTreeLaden {

QTreeWidgetItem* NeuesItem(
    bool bCheckBoxen, const QString& label, int typ, const QString& daten, QTreeWidgetItem* parent)
{
    auto record = std::make_unique<TREE_ITEMDATEN>();
    record->nTyp = typ;
    record->strDaten = daten;
    const bool ordner = typ == TREE_ITEMDATEN::TYP_ORDNER;
    auto* item = new CNeuTreeItem(label, std::move(record), ordner ? 0 : 2, ordner ? 1 : 2);
    if (bCheckBoxen) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    parent->addChild(item);
    return item;
}

namespace {

/// Folders first, then by label without regard to case (CNeuTreeCtrl::SortRecursive's order).
bool vor(const QTreeWidgetItem* a, const QTreeWidgetItem* b)
{
    const bool ordnerA = CNeuTreeItem::DatenVon(a)->nTyp == TREE_ITEMDATEN::TYP_ORDNER;
    const bool ordnerB = CNeuTreeItem::DatenVon(b)->nTyp == TREE_ITEMDATEN::TYP_ORDNER;
    if (ordnerA != ordnerB)
        return ordnerA;
    return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
}

} // namespace

void Sortieren(QTreeWidgetItem* item)
{
    QList<QTreeWidgetItem*> kinder = item->takeChildren();
    std::stable_sort(kinder.begin(), kinder.end(), vor);
    for (QTreeWidgetItem* kind : std::as_const(kinder)) {
        if (kind->childCount() > 0)
            Sortieren(kind);
    }
    item->addChildren(kinder);
}

namespace {

/// What one parent holds, by folded label: its folders, and the labels of its words.
struct Kinder
{
    QHash<QString, QTreeWidgetItem*> ordner;
    QSet<QString> woerter;
};

void zeilenVon(const QTreeWidgetItem* eltern, const QString& prefix, QStringList& zeilen)
{
    for (int i = 0; i < eltern->childCount(); ++i) {
        const QTreeWidgetItem* kind = eltern->child(i);
        const QString pfad = prefix + kind->text(0);
        if (kind->childCount() > 0)
            zeilenVon(kind, pfad + u'/', zeilen);
        else
            zeilen.append(pfad);
    }
}

} // namespace

void Laden(CNeuTreeCtrl& baum, const QStringList& lines)
{
    // The tree is built below a root of its own and handed to the control at once: item by
    // item, the control's model and view would follow every insertion.
    QTreeWidgetItem wurzel;
    const bool bCheckBoxen = baum.HasCheckBoxes();
    QHash<QTreeWidgetItem*, Kinder> kinder;
    for (const QString& line : lines) {
        QTreeWidgetItem* parent = &wurzel;
        qsizetype start = 0;
        for (qsizetype slash = line.indexOf(u'/'); slash >= 0; slash = line.indexOf(u'/', start)) {
            const QString label = line.mid(start, slash - start);
            Kinder& k = kinder[parent];
            QTreeWidgetItem*& ordner = k.ordner[label.toCaseFolded()];
            if (!ordner)
                ordner = NeuesItem(bCheckBoxen, label, TREE_ITEMDATEN::TYP_ORDNER, QString(), parent);
            parent = ordner;
            start = slash + 1;
        }
        QString label = line.mid(start);
        Kinder& k = kinder[parent];
        QString schluessel = label.toCaseFolded();
        while (k.woerter.contains(schluessel)) {
            label += u'1';
            schluessel += u'1';
        }
        k.woerter.insert(schluessel);
        NeuesItem(bCheckBoxen, label, TREE_ITEMDATEN::TYP_BLATT, QString(), parent);
    }
    Sortieren(&wurzel);
    // Joined behind what the tree holds already, if anything, which is then sorted with it.
    const bool bLeer = baum.topLevelItemCount() == 0;
    baum.addTopLevelItems(wurzel.takeChildren());
    if (!bLeer)
        baum.SortRecursive(baum.RootItem());
}

QStringList Zeilen(const CNeuTreeCtrl& baum)
{
    QStringList zeilen;
    zeilenVon(baum.invisibleRootItem(), QString(), zeilen);
    return zeilen;
}

QString VollerPfad(const QTreeWidgetItem* item)
{
    QString pfad;
    for (const QTreeWidgetItem* p = item; p; p = p->parent())
        pfad = p == item ? p->text(0) : p->text(0) + u'/' + pfad;
    return pfad;
}

} // namespace TextTreeLaden
