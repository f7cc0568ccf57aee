#include "search/TextTreeLaden.h"

#include "ui/tree/NeuTreeCtrl.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <memory>

namespace TextTreeLaden {

namespace {

/// What one parent holds, by folded label: its folders, and the labels of its words.
struct Kinder
{
    QHash<QString, QTreeWidgetItem*> ordner;
    QSet<QString> woerter;
};

QTreeWidgetItem* neu(CNeuTreeCtrl& baum, const QString& label, int typ, QTreeWidgetItem* parent)
{
    auto daten = std::make_unique<TREE_ITEMDATEN>();
    daten->nTyp = typ;
    return baum.InsertItemWithData(label, std::move(daten), 0, parent);
}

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
    QHash<QTreeWidgetItem*, Kinder> kinder;
    const bool bUpdates = baum.updatesEnabled();
    baum.setUpdatesEnabled(false);
    for (const QString& line : lines) {
        QTreeWidgetItem* parent = nullptr;
        qsizetype start = 0;
        for (qsizetype slash = line.indexOf(u'/'); slash >= 0; slash = line.indexOf(u'/', start)) {
            const QString label = line.mid(start, slash - start);
            Kinder& k = kinder[parent];
            QTreeWidgetItem*& ordner = k.ordner[label.toCaseFolded()];
            if (!ordner)
                ordner = neu(baum, label, TREE_ITEMDATEN::TYP_ORDNER, parent);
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
        neu(baum, label, TREE_ITEMDATEN::TYP_BLATT, parent);
    }
    baum.SortRecursive(baum.RootItem());
    baum.setUpdatesEnabled(bUpdates);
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
