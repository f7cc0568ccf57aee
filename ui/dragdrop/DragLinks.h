#pragma once
// CDragLinks: the readable names under which a drag offers picture files to a file manager.
//
// A database's store files are named by number ("0012/0345.jpg"), and two pictures from
// different folders may both be "Bild.jpg". The document renders a target name for each
// file (distinct within one drag); Linux drags carry only paths, so the names must exist in
// the file system. For each drag this object makes a fresh subfolder of one private
// temporary folder (mode 0700, under the system's temporary folder) and puts a hard link
// under the target name into it for every file. A hard link costs no copy and no space,
// shows the same bytes, and whatever a receiver does with it (even moves or deletes it)
// leaves the picture's own file and directory entry alone. Where a link cannot be made
// (another file system, permissions, not a regular file, a name that is no plain file name
// or taken twice), the file's own path is offered instead.
//
// The folders stay until the object dies (a receiver may copy long after the drop), then
// the whole private folder is removed. One object lives as long as the program; GUI thread.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

class QTemporaryDir;

class CDragLinks
{
public:
    /// `basen`: the folders that receive a private folder, tried in this order; empty = the
    /// system's temporary folder and the user's cache folder. Nothing is created before a
    /// drag needs it.
    explicit CDragLinks(const QStringList& basen = QStringList());
    ~CDragLinks();
    CDragLinks(const CDragLinks&) = delete;
    CDragLinks& operator=(const CDragLinks&) = delete;

    /// The paths to offer for the files `pfade` under the names `namen` (same order): a link
    /// named after the name in a new folder of this drag, or the file's path where no link
    /// can be made. Names missing at the end count as not given (the path is offered).
    QStringList Anbieten(const QStringList& pfade, const QStringList& namen);

    /// The private folders made so far, in the order of their bases.
    QStringList Ordner() const;

    /// True when `strName` can be a file name inside a folder: not empty, not "." or "..",
    /// no "/" and no NUL.
    static bool IstDateiname(const QString& strName);

private:
    struct Basis
    {
        QString strPfad;
        std::unique_ptr<QTemporaryDir> pOrdner; ///< made at first use; may be invalid
        QString strZug; ///< this drag's subfolder; empty until a link goes there
    };
    /// The subfolder of the current drag in `basis`, made when missing; empty on failure.
    QString ZugOrdner(Basis& basis);

    std::vector<Basis> m_basen;
    int m_nZug = 0; ///< number of the current drag's subfolders
};
