#pragma once
// DatabaseEngine: what a storage engine of a picture database does for CKuvo. CKuvo holds
// exactly one while a database is open (and a second one for a picture of another
// database, see KuvoBild.cpp) and forwards every record operation to it without asking
// which kind it is. The two kinds:
//   SqliteEngine  "Korvinax.db" through CKuvoSQLite and its record sets, read and written;
//   JetEngine     "Korvinax.mdb" through JetDatenbank, read-only by nature.
// makeEngine() (DatabaseEngineFactory.cpp) is the one place that turns the SQLite flag of
// a registry entry or info file into an engine; everything else holds an EngineKind or an
// engine.
//
// Writes: every writing member first asks checkWritable(), the one place where a Jet
// engine refuses ("not writable", message 9300 with the file) and a read-only database
// says message 9220. A refused write changes nothing on disk.
//
// Errors come back as DbError (core/db/DbResult.h); the engine shows nothing itself,
// except what CKuvoSQLite's own contract shows (a German message naming the file), which comes back as
// DbError::failed().
//
// Main thread only, like CKuvo.

#include "core/db/DbResult.h"
#include "core/db/RecordView.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CBild;
class QImage;
struct DB_EINTRAG;
struct DB_INFO;

/// The storage engine of a database file.
enum class EngineKind { Sqlite, Jet };

/// How a stored thumbnail is encoded when written.
enum class ThumbnailForm {
    ByType, ///< raw for the types ThumbnailBlob::IsRawThumbnailType names, else JPEG
    Raw,
    Jpeg,
};

/// The path columns of the walk's current row (a path-only walk).
struct RecordPath
{
    qint64 key = 0;
    QString fileName; ///< `Dateiname`; empty when the file lies in the store
    QString extension;
};

class DatabaseEngine
{
public:
    /// What a walk reads of each row.
    enum class Walk {
        Records, ///< whole records with their additional data (walkRecord)
        /// whole records without their additional data: the additional-data table need not
        /// be read (records and views carry none; an engine that reads them anyway at no
        /// cost may give them)
        Texts,
        /// whole records with their additional data, of rows the caller tests through
        /// walkView first and reads with walkRecord only where it accepts them: the
        /// engine reads a row's additional data when the view or the record asks for
        /// them, not the whole table up front. Records and views are a Records walk's.
        Tested,
        Paths, ///< only key, file name and extension (walkPath)
    };

    virtual ~DatabaseEngine() = default;

    virtual EngineKind kind() const = 0;

    // ---- opening -------------------------------------------------------------------

    /// Opens the existing file `file` (never creates one); closes an open one first.
    /// `exclusive` and `readOnly` are the access mode asked for (Jet: always read-only,
    /// never exclusive).
    virtual DbError open(const QString& file, bool exclusive, bool readOnly) = 0;
    /// Closes whatever is open; never fails.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    /// The database file: the one given to open or named with assignFile (also after a
    /// failed open, for the messages that name it).
    const QString& fileName() const { return m_file; }
    /// Names the file before it is opened (a write to a database that is not open is
    /// refused with the file's name).
    void assignFile(const QString& file) { m_file = file; }
    /// True when `file` could not be opened only because another connection holds a lock
    /// on it (the caller may try again in another access mode). Opens nothing for writing.
    virtual bool isLockedByOther(const QString& file) const = 0;
    /// The Jet engine version the file's format stands for ('#' or '$'); 0 for SQLite
    /// and while closed.
    virtual char daoVersion() const { return 0; }

    // ---- reading -------------------------------------------------------------------

    /// Rows of the picture table; 0 while closed, -1 when the table cannot be counted
    /// (a damaged file).
    virtual qint64 count() = 0;
    /// The rows of the picture table as far as they can be told without a pass over it:
    /// only for sizing a progress bar or a first reservation (it may be more or less
    /// than the rows a walk gives; a damaged file may claim anything). -1 when nothing
    /// can be told. The default is count().
    virtual qint64 countEstimate() { return count(); }
    /// Starts a walk over the picture table in the table's order and moves to its first
    /// row; false when there is none (or the walk cannot start).
    virtual bool walkFirst(Walk walk) = 0;
    /// Moves the walk on; false at the end, and when the file ends it early (walkEnd
    /// tells the two apart).
    virtual bool walkNext() = 0;
    /// A test of the rows of a Tested walk, with what it reads of a row (RecordView::Teil).
    struct RowTest
    {
        std::function<bool(const RecordView& row)> accepts;
        quint32 parts = 0;
        /// The test never accepts a picture without additional data: an engine may then
        /// walk only the pictures that have them (and call `accepts` for those only).
        bool onlyWithAdditionalData = false;
        /// Which additional-data values `accepts` reads (RecordView::ZusatzTeil), when
        /// `parts` holds TEIL_ZUSATZ.
        quint32 additionalParts = RecordView::ZUSATZ_ALLE;
    };
    /// Asks the next walkFirst of a Tested or Texts walk to run `test` itself, where the
    /// rows are read:
    /// that walk then stands only on rows it accepted (and walkView is not needed), and
    /// reads of the rows it drops only the values the test asks for. `test.accepts` is
    /// called for every row in the walk's order, and must not call the engine. False when
    /// the engine cannot (the default): the caller tests each row through walkView. The
    /// test lasts until walkEnd.
    virtual bool testNextWalk(RowTest test)
    {
        Q_UNUSED(test);
        return false;
    }
    /// A Tested walk of the whole picture table split into ranges of keys that run side by
    /// side on the cores, for a test that several threads may run at once (each band its own
    /// test, made by `makeTest` on the calling thread before the bands start).
    struct BandWalk
    {
        std::function<std::function<bool(const RecordView& row)>()> makeTest;
        /// Every row is taken, untested (`makeTest` is not asked): the records of the whole
        /// table, as a Records walk makes them.
        bool everyRow = false;
        /// What the tests read of a row (RecordView::Teil); never the additional data.
        quint32 parts = 0;
        /// Runs on the calling thread as the bands end, with the keys walked so far (from the
        /// first, in the table's order); false stops the walk after the bands under way.
        std::function<bool(qint64 keysDone)> progress;
    };
    /// The records of the rows a band walk accepted, filled as walkRecord fills those of a
    /// Tested walk, in the table's order. `complete` false: `progress` stopped the walk, and
    /// the records are those of the keys before the first band that did not run.
    struct BandHits
    {
        std::vector<std::unique_ptr<CBild>> records;
        bool complete = true;
    };
    /// Runs `walk` when the engine can split its table (a file on disk, no open transaction,
    /// more than one core and rows enough to share); no walk may be running. Empty when it
    /// cannot, and when any band could not read its rows whole (a damaged file, a lock): the
    /// caller then walks on one thread, which reports what it meets.
    virtual std::optional<BandHits> walkTestedOnBands(const BandWalk& walk);
    /// Fills `bild` from the current row of a Records or Tested walk: texts, date, size, extension,
    /// sort number, frames, marker and additional data. Slot 7 is left as it is. False
    /// without a current row. In a Texts walk the additional data may stay unread: the
    /// record then has FLAG_OHNE_ZUSATZ set and FLAG_ZUSATZDATEN cleared.
    virtual bool walkRecord(CBild& bild) = 0;
    /// A view of the current row of a Records, Tested or Texts walk (core/db/RecordView.h), valid
    /// until the walk moves or ends; null without a current row. Its values are those
    /// walkRecord would give the record.
    virtual const RecordView* walkView() = 0;
    /// The path columns of the current row; false without a current row.
    virtual bool walkPath(RecordPath& path) = 0;
    /// Ends the walk (releasing what it holds). A damaged file that gave only part of
    /// its rows says so here (a message of its own); otherwise none.
    virtual DbError walkEnd() = 0;
    /// Fills `bild` from the current row as walkRecord does and sets slot 7 to `dbKey`.
    virtual bool fillCurrent(CBild& bild, const QString& dbKey) = 0;

    /// A new picture of `key` with slot 7 = `dbKey`; null when there is no such row.
    virtual std::unique_ptr<CBild> readRecord(const QString& dbKey, qint64 key) = 0;
    /// True when the picture table holds a row of `key`.
    virtual bool exists(qint64 key) = 0;
    /// The stored thumbnail blob of `key`; false (blob empty) when there is no row.
    virtual bool readThumbnail(qint64 key, QByteArray& blob) = 0;
    /// Called with a stored thumbnail blob; the view is valid only during the call.
    using ThumbnailReader = std::function<void(QByteArrayView blob)>;
    /// Hands the stored thumbnail blob of `key` to `read`, without a copy where the engine
    /// can lend its row's bytes (the grid's path); false (`read` not called) when there is
    /// no row. `read` must not call the engine.
    virtual bool readThumbnailView(qint64 key, const ThumbnailReader& read) = 0;
    virtual bool existsThumbnail(qint64 key) = 0;

    // ---- writing -------------------------------------------------------------------

    /// False for an engine that cannot write its files at all (Jet).
    virtual bool canWrite() const = 0;
    /// The one check before every write: message 9300 (IDS_JET_NUR_LESEN, the file) for
    /// an engine that cannot write, message 9220 (IDS_SCHREIBGESCHUETZT, `name`) when the
    /// database is read-only; none when the write may go ahead.
    DbError checkWritable(bool readOnly, const QString& name) const;

    /// Adds the picture: record, thumbnail (the one it holds, encoded by type) and
    /// additional data, all or nothing. The new key (also in `bild`); 0 on failure,
    /// `bild` unchanged then.
    virtual DbResult<qint64> addRecord(CBild& bild) = 0;
    /// Writes the record and its additional data (an undo record is made first).
    virtual DbError updateRecord(CBild& bild) = 0;
    /// Writes back the five texts, sort number and marker.
    virtual DbError restoreTexts(CBild& bild) = 0;
    virtual DbError updateSize(CBild& bild) = 0;
    /// Deletes the record, thumbnail and additional data of `key` in one step; an error
    /// when there was no such record.
    virtual DbError deleteRecord(qint64 key) = 0;
    /// Stores `thumbnail` of `bild` in the form asked; `insert` makes a new row, else the
    /// existing one is replaced. Shows nothing: a file that refuses the row comes back as
    /// message IDS_VORSCHAUBILDER_NICHT_SPEICHERBAR (the file, the library's text).
    virtual DbError writeThumbnail(
        const CBild& bild, const QImage& thumbnail, ThumbnailForm form, bool insert)
        = 0;

    /// Bulk-write brackets; they nest by counting (see CKuvoSQLite). Jet: nothing to do.
    virtual DbError beginTransaction() = 0;
    virtual DbError commitTransaction() = 0;
    /// False when no transaction was open.
    virtual bool rollbackTransaction() = 0;
    virtual int transactionDepth() const = 0;

    // ---- maintenance ---------------------------------------------------------------

    /// Whether the file can be checked and compacted here at all (Jet: message 9212).
    virtual DbError checkCompactable() const = 0;
    /// The integrity check; `lines` receives its result lines. True when it passed.
    virtual bool checkIntegrity(QStringList& lines) = 0;

protected:
    QString m_file;
};

// ---- the factory (DatabaseEngineFactory.cpp) -------------------------------------------

/// A closed engine of `kind`; `dbKey` is the registry key of the database it will open
/// (empty for a folder opened by path).
std::unique_ptr<DatabaseEngine> makeEngine(EngineKind kind, const QString& dbKey = QString());
/// The engine kind a stored SQLite flag stands for.
EngineKind engineKind(bool sqliteFlag);
EngineKind engineKindOf(const DB_EINTRAG& entry);
EngineKind engineKindOf(const DB_INFO& info);
/// Writes `kind` into a registry entry's SQLite flag.
void setEngineKind(DB_EINTRAG& entry, EngineKind kind);
/// "Korvinax.db" or "Korvinax.mdb".
QString databaseFileTitle(EngineKind kind);
/// Creates an empty database file of `kind` with the program's tables; Jet files cannot
/// be created (message 9211).
DbError createDatabaseFile(EngineKind kind, const QString& file);
