#pragma once
// The thesaurus between its file ("Thesaurus.txt", core/search/ThesaurusDatei.h) and a
// CNeuTreeCtrl: loading for the chooser and the thesaurus management, saving for the
// management. Each item's data text is its term's id in decimal; the tree's path separator is
// "|" and its label mode 0x4000 (any character but "|").
//
// Loading inserts each entry's path as CNeuTreeCtrl::InsertPath does (folders found without
// regard to case, made when missing; a term whose label its folder holds already gets "1"
// appended), through hashes of the labels, so tens of thousands of terms load in one pass.
// Values are taken whole and the whole section is read.
//
// Saving writes every item without children in tree order (an empty folder is written like a
// term) and gives new items their ids (see ThesaurusDatei::SpeichereBegriffe); it fails with a
// message and leaves the file and the tree as they were. GUI thread only.

#include <QtCore/QString>
#include <QtCore/QStringList>

class CNeuTreeCtrl;
class QTreeWidgetItem;

class CThesaurusBaum
{
public:
    /// The tree's label mode for thesaurus labels.
    static constexpr quint32 kLabelModus = 0x4000;

    /// Empties `baum`, sets its separator and label mode, and fills it from the thesaurus file,
    /// whose path goes to `strPfad`; `keys` and `values` get the file's entries (as
    /// ThesaurusDatei::ReadSection). With `bMitLeer` a top-level item "[*LEER*]" with id 65535
    /// is added. The tree ends sorted (folders first, then labels without regard to case).
    /// False, with an empty tree, when no keyword folder is set or the file cannot be read
    /// (message 278 shown); a missing file is an empty tree.
    static bool ReadThesaurus(
        CNeuTreeCtrl& baum, QString& strPfad, QStringList& keys, QStringList& values, bool bMitLeer);

    /// Saves `baum` to `strPfad` (see the overview). On success new items carry their ids,
    /// the tree's modified mark is cleared and true comes back.
    static bool WriteThesaurus(CNeuTreeCtrl& baum, const QString& strPfad);

    /// The labels of `item`'s folders and its own label joined by "|"; empty for null.
    static QString Pfad(const QTreeWidgetItem* item);
};
