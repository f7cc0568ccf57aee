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
// How long links live. A drag that ends without a drop takes its links away at once. After a
// drop the receiver has the paths and reads the files when it likes (a file manager copies
// after the drop has returned); the drag's links go once the receiver has had the data: every
// link of the drag opened and closed again, then a quiet while with no reader (SetRuhe), so a
// receiver that looks into a file before it copies it still finds it. A link goes at the
// latest when its picture's file leaves its folder (deleted, moved to the trash): it would
// keep the bytes of a deleted picture alive. A receiver that takes only the paths and reads
// nothing leaves the links until then or until the object ends, which removes the whole
// private folder. Reads and deletions are noticed through inotify on the drag's folders and
// the pictures' folders, served by the GUI thread's event loop.
//
// A run that crashed leaves its private folder behind. Each private folder holds a lock file
// that its run keeps locked (flock) while it lives; the constructor removes the folders of the
// same name pattern in its bases whose lock nobody holds, and those without a lock file that
// are older than a minute (made by a run that died before it could lock). Folders of other
// users and of running programs stay.
//
// One object lives as long as the main window; GUI thread.

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;
class QTemporaryDir;

class CDragLinks
{
public:
    /// `basen`: the folders that receive a private folder, tried in this order; empty = the
    /// system's temporary folder and the user's cache folder. Removes what crashed runs left
    /// in them; nothing else is created before a drag needs it.
    explicit CDragLinks(const QStringList& basen = QStringList());
    ~CDragLinks();
    CDragLinks(const CDragLinks&) = delete;
    CDragLinks& operator=(const CDragLinks&) = delete;

    /// The paths to offer for the files `pfade` under the names `namen` (same order): a link
    /// named after the name in a new folder of this drag, or the file's path where no link
    /// can be made. Names missing at the end count as not given (the path is offered).
    QStringList Anbieten(const QStringList& pfade, const QStringList& namen);

    /// The drag of the last Anbieten has ended; `bAbgelegt`: a target took it. Without a
    /// drop its links are removed now; after one, once the receiver has read them all. A
    /// second call for the same drag, or one after an Anbieten that made no link, does nothing.
    void ZugBeendet(bool bAbgelegt);

    /// The quiet while after the last read of a dropped drag before its links go
    /// (milliseconds; 2000 unless set).
    void SetRuhe(int nMs) { m_nRuheMs = nMs; }

    /// The private folders made so far, in the order of their bases.
    QStringList Ordner() const;

    /// The links that still exist, over all drags.
    QStringList Links() const;

    /// True when `strName` can be a file name inside a folder: not empty, not "." or "..",
    /// no "/" and no NUL.
    static bool IstDateiname(const QString& strName);

    /// The leftovers of crashed runs in `strBasis` that the constructor removes: folders of
    /// this object's name pattern, of this user, whose lock file nobody holds (or that have
    /// none and are older than a minute). Their paths.
    static QStringList VerwaisteOrdner(const QString& strBasis);

private:
    struct Basis
    {
        Basis();
        Basis(Basis&&) noexcept;
        ~Basis();
        QString strPfad;
        std::unique_ptr<QTemporaryDir> pOrdner; ///< made at first use; may be invalid
        int nSperre = -1; ///< the locked lock file in pOrdner while it lives
        QString strZug; ///< this drag's subfolder; empty until a link goes there
    };
    /// One drag's links.
    struct Zug
    {
        QStringList ordner; ///< its subfolders (one per base used)
        QHash<QString, QString> original; ///< link -> picture file
        QHash<QString, int> offen; ///< link -> readers that have it open now
        QSet<QString> gelesen; ///< links opened and closed again
        bool bBeendet = false; ///< ZugBeendet was called
        bool bAbgelegt = false; ///< ended with a drop
        QTimer ruhe; ///< the quiet while before the links go
    };
    /// The subfolder of the current drag in `basis`, made when missing; empty on failure.
    QString ZugOrdner(Basis& basis);
    /// Watches (inotify) `strOrdner` for `maske`; its watch descriptor, or -1.
    int Beobachten(const QString& strOrdner, unsigned maske);
    void InotifyLesen();
    /// The link `strLink` of the drag `nZug` was opened (+1) or closed (-1).
    void Gelesen(int nZug, const QString& strLink, bool bGeoeffnet);
    /// The file `strDatei` left its folder: its links go.
    void OriginalWeg(const QString& strDatei);
    /// Arms the quiet while of a dropped drag whose links have all been read.
    void PruefeZug(int nZug);
    /// Removes every link and folder of drag `nZug`.
    void EntferneZug(int nZug);

    std::vector<Basis> m_basen;
    int m_nZug = 0; ///< number of the current drag's subfolders
    std::map<int, std::unique_ptr<Zug>> m_zuege;
    int m_nInotify = -1;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    QHash<int, int> m_zugVonWatch; ///< watch of a drag's subfolder -> drag number
    QHash<int, QString> m_bildOrdnerVonWatch; ///< watch of a picture folder -> its path
    QHash<QString, int> m_watchVonBildOrdner;
    int m_nRuheMs = 2000;
    /// Context of the queued removals; dies with the object, and with it what is still queued.
    QObject m_kontext;
};
