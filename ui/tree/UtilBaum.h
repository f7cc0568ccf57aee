#pragma once
// The tree side of the database information text (CKuvoIni::GetDatenbankInfo): the tool tip
// of the database-management tree, whose leaves carry a database key as their data text.
// GUI thread only (it reads the tree's items).

#include <QtCore/QString>

class CNeuTreeCtrl;
class QTreeWidgetItem;

class CUtilBaum
{
public:
    /// Empty for null, for items without record and for folders. For a database leaf: the
    /// four lines of CKuvoIni::GetDatenbankInfo for its label and key. The picture count
    /// comes from `*pnAnzahl` when given and not -1; otherwise it is counted and stored there
    /// (it stays -1 when it cannot be counted).
    static QString GetDatenbankInfo(const CNeuTreeCtrl& tree, QTreeWidgetItem* item, int* pnAnzahl);
};
