#pragma once
// CKuvoSQLite: the SQLite storage engine of a picture database ("Korvinax.db" in the
// database folder). The database access object holds one while an SQLite database is
// open and forwards its record operations here; it also makes a short-lived second
// one to count the records of another database.
//
// The engine owns the connection and the four record sets (core/db/RecSetSQLite.h), which
// borrow the connection. It creates new files with the fixed schema, counts, reads,
// adds and updates pictures, brackets bulk writes in a transaction,
// checks integrity and compacts.
//
// What the engine leaves to its holder:
// - Which database a picture belongs to. The holder opens the picture's own database
//   (its slot 7) before it forwards an operation; the engine only skips key 0.
// - Thumbnails: encoding a picture's thumbnail (raw or JPEG) is the holder's; it
//   installs a ThumbnailWriter, which ends in CRecSetThumbnailSQLite::Write. Without one
//   AddBild stores no thumbnail and WriteThumbnail fails.
//
// Files: the rollback journal with full synchronisation (journal_mode DELETE,
// synchronous FULL), so older SQLite versions and the Windows program can read every
// file we write. "PRAGMA locking_mode = EXCLUSIVE" only when asked (read-only media).
//
// Transactions: BeginTransaction / CommitTransaction nest by counting. Only the
// outermost pair runs BEGIN and COMMIT; a nested Begin runs nothing and a nested Commit
// only counts down, so an inner bulk writer can never commit its caller's transaction
// half-way. A COMMIT that fails is rolled back and reported (the write error with the
// library's text): nothing is silently half-stored.
//
// Errors of opening, creating tables, inserts, full updates, thumbnail writes,
// transactions and vacuum show a German message naming the file and what failed (open,
// read, write), with the library's text after it (core/db/SqlStatement.h), through
// CRueckmeldung; the other statements report through their results.
//
// Main thread only; the connection is opened with the shared cache off and waits the
// program's busy timeout (core/db/SqliteOpen.h) for a lock another process holds.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

struct sqlite3;
enum class SqlAction;
class CBild;
class CRecSetTextSQLite;
class CRecSetThumbnailSQLite;
class CRecSetBitmapSQLite;
class CRecSetTextZusatzSQLite;

class CKuvoSQLite
{
public:
    /// Writes the thumbnail of `bild` (key set) into `recSet`, as a new row when
    /// `bInsert`, else over the existing one; true when it was stored.
    using ThumbnailWriter = std::function<bool(CBild& bild, CRecSetThumbnailSQLite& recSet, bool bInsert)>;

    /// A closed engine. `strDatenbankKey` is the registry key of the database it will
    /// open (empty for a folder opened by path); FillBild puts it into slot 7.
    explicit CKuvoSQLite(QString strDatenbankKey = {});
    /// Close.
    ~CKuvoSQLite();

    CKuvoSQLite(const CKuvoSQLite&) = delete;
    CKuvoSQLite& operator=(const CKuvoSQLite&) = delete;

    /// Creates the database file `strDatei` with the tables TEXT, THUMBNAIL, BITMAP and
    /// TEXTZUSATZ and closes it again. A new file is made under a temporary name in the
    /// same folder and renamed when all four tables are there; into an existing file the
    /// tables go in one transaction. The first failure is shown (naming the file) and ends
    /// the creation with nothing left behind (no new file, an existing one unchanged).
    /// True when all four tables were made.
    static bool CreateDatenbank(const QString& strDatei);

    /// Opens an existing file (never creates one), read-only or read-write, in exclusive
    /// locking mode when `bExklusiv`, and makes the record sets; TEXTZUSATZ only when the
    /// file has that table. A file that cannot be opened or is no database is shown
    /// (naming the file) and leaves the engine closed; so does a database without the
    /// tables TEXT and THUMBNAIL (an empty file too), with message IDS_KEINE_BILDDATENBANK, and nothing is
    /// written to it. Closes an open file first.
    bool Open(const QString& strDatei, bool bExklusiv, bool bReadOnly);
    /// Rolls back an open transaction, deletes the record sets and closes the
    /// connection. Never fails.
    void Close();
    bool IsOpen() const { return m_pDB != nullptr; }
    /// The connection, for the engine's own statements and functions on it; null while
    /// closed. Main thread only, like every use of the connection.
    sqlite3* GetVerbindung() const { return m_pDB; }
    /// The file passed to Open; empty while closed.
    const QString& GetDateiName() const { return m_strDatei; }
    /// The library's text of the last failure on the connection.
    QString GetFehlerText() const;
    /// The registry key given to the constructor.
    const QString& GetDatenbankKey() const { return m_strDatenbankKey; }

    void SetThumbnailWriter(ThumbnailWriter writer) { m_ThumbnailWriter = std::move(writer); }

    // ---- transactions ----

    /// Starts a transaction (runs BEGIN), or, while one is open, only counts one level
    /// deeper. False when closed or BEGIN failed (shown).
    bool BeginTransaction();
    /// Ends one level. The outermost level runs COMMIT; when that fails the transaction
    /// is rolled back and the failure shown, and the result is false.
    /// Nested levels only count down (true). Without a transaction: false, nothing run.
    bool CommitTransaction();
    /// Rolls back the open transaction whatever its depth; false when none was open.
    bool RollbackTransaction();
    /// Depth of the open transaction; 0 when none.
    int GetTransactionDepth() const { return m_nTransaktion; }

    // ---- records ----

    /// Rows of TEXT; 0 when closed or on error. `pbOk` (when given) tells whether the
    /// table could be counted: a damaged file gives 0 and false, not an empty table.
    int GetAnzahl(bool* pbOk = nullptr);
    /// The highest key of TEXT, read from the end of its b-tree without walking the rows;
    /// 0 for an empty table, when closed and on error (`pbOk` as GetAnzahl). No message.
    int GetHoechsterKey(bool* pbOk = nullptr);

    /// Fills `bild` from the TEXT cursor's row (see CRecSetTextSQLite), sets slot 7 to
    /// this engine's database key and reads the additional data. False without a row.
    bool FillBild(CBild& bild);

    /// A new picture of `nKey` read like FillBild, with slot 7 = `strDatenbankKey`;
    /// null when no row has the key.
    std::unique_ptr<CBild> ReadBild(const QString& strDatenbankKey, qint64 nKey);

    /// Writes the picture's size. True for key 0 and when the picture's row was written;
    /// false when no row has the key.
    bool UpdateBildSize(CBild& bild);
    /// Writes back the five texts, sort number and marker (no undo record). True for
    /// key 0 and when the row was written; a refused statement shows the write error.
    bool RestoreTexte(CBild& bild);
    /// Writes the picture's record (making an undo record first), then its additional
    /// data when the table exists (inserting the row when there was none), both in one
    /// savepoint (a record marked CBild::FLAG_OHNE_ZUSATZ writes its record only). True
    /// for key 0 and when both were written; false, with neither row
    /// changed, when no TEXT row has the key or a write failed (shown).
    bool UpdateBild(CBild& bild);
    /// Adds the picture: TEXT row (its new key is stored in `bild`), thumbnail through the
    /// ThumbnailWriter, additional data when the table exists. Returns the new key, 0
    /// when the TEXT row could not be made (shown). A failed thumbnail or additional-data
    /// write does not change the result.
    qint64 AddBild(CBild& bild);

    /// True when a THUMBNAIL row of `nKey` exists.
    bool ExistsThumbnail(qint64 nKey);
    /// Stores the picture's thumbnail through the ThumbnailWriter, replacing an existing
    /// row. True without writing for key 0 or a picture of another database (slot 7 set
    /// and not this engine's key, compared without regard to case); false without a
    /// writer or when the write failed.
    bool WriteThumbnail(CBild& bild);
    /// True when the file has a table TEXTZUSATZ.
    bool ExistsTextZusatz();

    // ---- maintenance ----

    /// Runs `pszSql` through sqlite3_get_table and appends one QStringList per row, the
    /// header row first (nothing when the result has no columns). Failure: the read error
    /// naming the file is shown, false.
    bool GetTable(const char* pszSql, QList<QStringList>& rows);
    /// "PRAGMA integrity_check": `lines` receives the check's result lines (or the
    /// library's message when the check could not run; nothing is shown). True exactly
    /// when the one line is "ok".
    bool CheckIntegrity(QStringList& lines);
    /// Number of columns of the table [TEXT] as the connection sees it (0 without it).
    int GetTextSpaltenAnzahl();
    /// Compacts the file ("VACUUM"). Failure: the repair error naming the file is shown,
    /// false.
    bool Vacuum();

    // The record sets, for the holder's thumbnail and walking operations; null while
    // closed (TEXTZUSATZ also when the file lacks the table).
    CRecSetTextSQLite* GetRecSetText() const { return m_pRecSetText.get(); }
    CRecSetThumbnailSQLite* GetRecSetThumbnail() const { return m_pRecSetThumbnail.get(); }
    CRecSetBitmapSQLite* GetRecSetBitmap() const { return m_pRecSetBitmap.get(); }
    CRecSetTextZusatzSQLite* GetRecSetTextZusatz() const { return m_pRecSetTextZusatz.get(); }

private:
    /// Open, with the record sets every open engine has (an invariant: checked with
    /// KORVINAX_ASSERT, false when it is broken in a release build).
    bool HatRecordSets() const;
    /// GetTable without the message: false when the statement failed.
    bool LeseTabelle(const char* pszSql, QList<QStringList>& rows);
    /// Runs a statement without rows; false on failure (no message).
    bool Ausfuehren(const char* pszSql);
    /// Makes the four tables in the file `strDatei` (created when `bNeu`) in one
    /// transaction; the first failure is shown, naming `strName` (the file the user asked
    /// for, not the temporary one).
    static bool ErzeugeTabellen(const QString& strDatei, bool bNeu, const QString& strName);
    /// Brings an old [TEXT] table of 12, 14 or 15 columns to 16: read-write by adding the
    /// missing columns, read-only through a temporary view that supplies them empty.
    bool ErgaenzeTextTabelle(bool bReadOnly);
    /// Shows the library's last failure on the connection as the German message of
    /// `aktion` naming `strDatei` (default: the connection's file).
    void MeldeFehler(SqlAction aktion, const QString& strDatei = QString()) const;

    std::unique_ptr<CRecSetTextSQLite> m_pRecSetText;
    std::unique_ptr<CRecSetThumbnailSQLite> m_pRecSetThumbnail;
    sqlite3* m_pDB = nullptr; ///< the connection; null = closed
    std::unique_ptr<CRecSetBitmapSQLite> m_pRecSetBitmap;
    std::unique_ptr<CRecSetTextZusatzSQLite> m_pRecSetTextZusatz;

    QString m_strDatenbankKey;
    QString m_strDatei;
    ThumbnailWriter m_ThumbnailWriter;
    int m_nTransaktion = 0; ///< nesting depth of the open transaction
};
