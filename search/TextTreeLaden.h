#pragma once
// The keyword tree between its lines ("KeyWort.txt", core/search/TextTreeDatei.h) and a
// CNeuTreeCtrl, for the keyword chooser and the keyword management.
//
// Loading follows CNeuTreeCtrl::InsertPath line by line: the segments before the last "/" are
// folders, found among the folders of the same parent without regard to case and made when
// missing; the last segment is a word whose label gets "1" appended until no word of that parent
// has it (Eiche, Eiche1, Eiche11). Siblings are looked up through hashes of their folded
// labels, so a tree of tens of thousands of lines loads in one pass. Lines are taken whole,
// whatever their length or depth. GUI thread only.

#include <QtCore/QString>
#include <QtCore/QStringList>

class CNeuTreeCtrl;
class QTreeWidgetItem;

namespace TextTreeLaden {

/// Inserts `lines` into `baum` (which should be empty) as told above, then sorts the whole
/// tree (folders first, each group by label without regard to case).
void Laden(CNeuTreeCtrl& baum, const QStringList& lines);

/// The full-path lines ("Natur/Bäume/Eiche") of every item without children, in tree order;
/// an empty folder is a line of its own.
QStringList Zeilen(const CNeuTreeCtrl& baum);

/// A tree item with the pictures CNeuTreeCtrl::InsertItemWithData gives folders (0, 1) and
/// leaves (2) of label flags 0, data text `daten`, added to `parent` outside the tree, so that a
/// branch can join the tree whole. Shared with the thesaurus tree.
QTreeWidgetItem* NeuesItem(
    bool bCheckBoxen, const QString& label, int typ, const QString& daten, QTreeWidgetItem* parent);
/// Sorts the children of `item` and everything below it: folders first, then by label without
/// regard to case (CNeuTreeCtrl::SortRecursive's order); the item is not in a tree yet.
void Sortieren(QTreeWidgetItem* item);

/// The labels of `item`'s folders and its own label joined by "/"; empty for null.
QString VollerPfad(const QTreeWidgetItem* item);

} // namespace TextTreeLaden
