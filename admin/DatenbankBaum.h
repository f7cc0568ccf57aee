#pragma once
// The database leaves of the trees that show the registry (the management and the
// chooser): a leaf's flags from its entry, and its insertion under the folders "Knoten"
// names. The folders come from "Knoten" alone; the display name is one label whatever it
// holds, so a name with "/" (an info file from elsewhere, an edited INI) never turns into
// folders. GUI thread only (it works on the tree's items).

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class CNeuTreeCtrl;
class QTreeWidgetItem;
struct DB_EINTRAG;

namespace DatenbankBaum {

/// Leaf flags of a database entry (the tree's leaf images follow them).
enum : quint32 {
    FLAG_NURLESEN = 0x1, ///< "ReadOnly" is "1"
    FLAG_KOPIEN = 0x2, ///< "NoDup" is "0": the pictures are kept as copies
    FLAG_LINK = 0x4, ///< the whole database is linked
};

quint32 Flags(const DB_EINTRAG& e);

/// Inserts the leaf `strName` (key `strKey`, `nFlags`) under the folders of `strKnoten`
/// ("/"-separated; missing ones are made, existing ones reused by exact label); a label that
/// the target folder's leaves already hold gets "1" appended until it is free. The new leaf.
QTreeWidgetItem* Einfuegen(CNeuTreeCtrl& baum, const QString& strKnoten, const QString& strName,
    const QString& strKey, quint32 nFlags);

} // namespace DatenbankBaum
