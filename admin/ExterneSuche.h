#pragma once
// The folder walk behind "Externe Datenbanken suchen" and "Externe Datenbanken verknüpfen",
// and the text rules the two dialogs share: the search roots of a directory text, the tree
// folder of a linked database and the clipboard table of the found rows.
//
// Threads: SucheInfoDateien runs on a worker of the dialog's WorkQueue and touches nothing
// but its copied inputs and the shared ExterneSucheStand, which the GUI thread reads under
// its mutex (at most ten times a second) and after the job returned. Everything else here is
// pure and runs on any thread.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

class QWidget;
/// What a running search has found so far; shared between its worker and the GUI thread.
struct ExterneSucheStand
{
    mutable std::mutex mutex;
    /// Files ending in ".info" (any case) met so far.
    int nInfoDateien = 0;
    /// Folders entered so far (the roots included).
    int nOrdner = 0;
    /// The folder entered last.
    QString strOrdner;
    /// Every "Korvinax.info" found (any case), full paths, in the order met.
    QStringList dateien;
    /// Called on the worker as each folder is entered, before it is read; set before the walk
    /// starts (tests hold the walk in a folder with it).
    std::function<void(const QString& strOrdner)> betreten;
    /// Set by the worker once it returned.
    std::atomic<bool> fertig { false };
};

/// One found database as the dialogs list it.
struct ExterneZeile
{
    QString strName; ///< `Name` of its info file
    QString strBemerkung; ///< `Bemerkung`
    QString strVerzeichnis; ///< the database folder with a closing "/"
};

/// The search roots of a directory text: the parts between ";", each trimmed and without a
/// closing "/" (the root "/" stays "/"); empty parts are left out.
QStringList ExterneSucheWurzeln(const QString& strText);

/// Walks every root in order and collects the database info files into `stand`. Below a
/// folder holding a "Korvinax.info" no sub-folder is entered when `bVerkuerzt` (the store
/// folders of a database hold no database). Symbolic links to folders are not followed;
/// unreadable folders yield nothing. A stop request ends the walk after the folder it is in;
/// what was found stays in `stand`. Any thread.
void SucheInfoDateien(const QStringList& wurzeln, bool bRekursiv, bool bVerkuerzt, std::stop_token stop,
    ExterneSucheStand& stand);

/// Runs SucheInfoDateien on one worker and waits through the long-operation pump, with
/// `pEingabe` as its input window; Esc or a close asks `stop` to stop. `takt` runs on the GUI
/// thread at most every 100 ms while the walk runs, with the state under its lock held.
/// Returns when the worker has returned. GUI thread.
std::shared_ptr<ExterneSucheStand> ExterneSucheLaufen(QWidget* pEingabe, const QStringList& wurzeln,
    bool bRekursiv, bool bVerkuerzt, std::stop_source& stop,
    const std::function<void(const ExterneSucheStand&)>& takt,
    std::function<void(const QString& strOrdner)> betreten = {});

/// The tree folder of a database found below `strBasis`: `strKnoten` (empty or ending in
/// "/") followed by each folder between `strBasis` and the database folder `strDbOrdner`,
/// each with "/". The base counts only as a leading part of the path ending at a folder
/// boundary (compared without regard to case); a database outside the base (the searched
/// folder is itself a database) gets every folder above it.
QString MakeKnotenFromPath(const QString& strBasis, const QString& strDbOrdner, const QString& strKnoten);

/// The plain-text table of `zeilen` for the clipboard: header, a line of "-", one line per
/// row, each ended by "\r\n". Long texts are cut with "..."; the remark column is left out
/// when every remark is empty; the folder column drops the leading root "/" and the closing
/// "/".
QString ExterneListeAlsText(const std::vector<ExterneZeile>& zeilen);
