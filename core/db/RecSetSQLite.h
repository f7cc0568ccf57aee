#pragma once
// The record sets of the SQLite storage engine: one object per table of a picture
// database file ("Korvinax.db"). They hold every statement the engine runs on rows,
// bind the values of a CBild into them and fill a CBild from a result row.
//
//   CRecSetTextSQLite        TEXT        one row per picture; also the whole-table cursor
//   CRecSetThumbnailSQLite   THUMBNAIL   the stored thumbnail blob of a picture
//   CRecSetBitmapSQLite      BITMAP      created with every file, never filled
//   CRecSetTextZusatzSQLite  TEXTZUSATZ  the optional additional data of a picture
//
// The table layout and the value encodings are part of the file format that the
// Windows program reads too:
// - Texts go through the stored-text codec (platform/values/StoredText.h); a NULL
//   column reads as an empty text.
// - Dates are stored as the text "%Y-%m-%d %H:%M:%S" when valid and as the empty text
//   otherwise (see EncodeDatum / DecodeDatum).
// - The option string is split into Option1 (the first 255 characters) and Option2
//   (the next 255); anything beyond 510 characters is dropped. A surrogate pair is
//   never split, so a half may hold one character less.
// - PixelSize is written as 0 and never read; the six additional-data codes are
//   written as 0 … 255 and read back cut to 8 bits; thesaurus numbers are joined by ","
//   and read back from the first 10 fields, zeros and non-numbers skipped.
//
// Every value is bound as a statement parameter; no text of a record ever becomes
// part of an SQL text.
//
// Each record set borrows the connection of its engine (CKuvoSQLite), which outlives
// it. Failures of writing statements that the engine reports show the write error with
// the library's text through CRueckmeldung; reads that fail count as "no row".
// Main thread only.

#include "platform/values/OleDateTime.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <array>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;
class CBild;
class CUndoData;
class SqlStatement;

/// What all four record sets share: the borrowed connection and table creation.
class CRecSetSQLite
{
public:
    explicit CRecSetSQLite(sqlite3* pDB)
        : m_pDB(pDB)
    {
    }
    virtual ~CRecSetSQLite() = default;

    CRecSetSQLite(const CRecSetSQLite&) = delete;
    CRecSetSQLite& operator=(const CRecSetSQLite&) = delete;

    /// Runs `pszCreate` on `pDB`; a failure shows the write error with the library's text.
    /// `strDatei` names the file in the message (default: the connection's file).
    static bool RunCreate(sqlite3* pDB, const char* pszCreate, const QString& strDatei = QString());

    /// The stored text of a date: "%Y-%m-%d %H:%M:%S" when `datum` is valid, else empty.
    static QByteArray EncodeDatum(const COleDateTime& datum);
    /// Reads a stored date text. "YYYY-MM-DD" with an optional time "HH:MM[:SS[.fff]]"
    /// (blank or "T" between) and the German "DD.MM.YYYY [HH:MM[:SS]]" are dates.
    /// Empty text, a text that is no date and the value 0 (30.12.1899 00:00) give the
    /// null date; a well-formed date whose year lies outside 100 … 9999 gives an
    /// invalid date.
    static COleDateTime DecodeDatum(const char* pText, int nBytes);

    /// Splits an option string into its two stored halves (see the overview).
    static void SplitOption(QStringView option, QStringView& option1, QStringView& option2);

protected:
    sqlite3* m_pDB; ///< borrowed from the engine
};

/// Table TEXT: the picture records, and the cursor that walks them all.
class CRecSetTextSQLite : public CRecSetSQLite
{
public:
    explicit CRecSetTextSQLite(sqlite3* pDB);
    /// Finalizes the pending cursor statement.
    ~CRecSetTextSQLite() override;

    /// The creation statement of TEXT.
    static const char* const CREATE_TABLE;
    bool CreateTable() { return RunCreate(m_pDB, CREATE_TABLE); }

    /// Inserts the picture as a new row. Sets option "K=" from the marked flag first
    /// (this changes `bild`). Returns the new row id (the new picture key), 0 on failure
    /// (the write error shown). `pnChanges` receives the change count.
    qint64 Insert(CBild& bild, int* pnChanges = nullptr);
    /// Inserts the picture as a new row under its own key (`bild.m_nKey`, above 0), as
    /// Insert does otherwise. False on failure (a key already taken included; the write
    /// error shown).
    bool InsertMitKey(CBild& bild);

    /// Writes every column of the picture's row (except the key). Before writing, the
    /// stored row is read; when it exists and the row was written, an undo record with the
    /// stored and the new texts, sort number and marker goes to CUndoData::Deliver (a
    /// refused write adds none). A picture date with the invalid status keeps the stored
    /// date. Sets option "K=" from the marked flag (this changes `bild`). True for key 0 at
    /// once, and whenever the statement ran (also when no row has the key: `pnChanges`
    /// then receives 0); false with the write error when the stored row could not be read
    /// or preparing, binding or stepping failed.
    bool Update(CBild& bild, int* pnChanges = nullptr);
    /// The same, but the undo record of a written row goes to `pUndo` (empty when none), for
    /// a caller whose write can still be rolled back: it delivers the record once the write
    /// is kept.
    bool Update(CBild& bild, int* pnChanges, std::unique_ptr<CUndoData>& pUndo);

    /// Writes back the five texts, the option halves and the sort number (undoing an
    /// edit; no undo record). Sets option "K=" from the marked flag. True for key 0 and
    /// when exactly one row changed; false without a message when no row has the key, and
    /// with the write error when the database refused the statement (a lock, a trigger).
    bool UpdateTexte(CBild& bild);

    /// Writes the picture's pixel size into its row. True for key 0 and when exactly one
    /// row changed (false when no row has the key); no message.
    bool UpdateSize(const CBild& bild);

    /// Deletes the row of `nKey`. True when the statement ran (also when no row had the
    /// key; `pnChanges` tells); false when it could not run. No message.
    bool Delete(qint64 nKey, int* pnChanges = nullptr);

    // ---- the whole-table cursor ----

    /// Starts the cursor over all rows in the table's order (ending any earlier one)
    /// and steps to the first row. True when a row came. False at the end of the table
    /// and when the cursor failed (GetCursorFehler tells the two apart).
    ///
    /// A damaged page of the table costs only its own rows: the cursor goes on with the
    /// first row behind it that can be read (found by seeking keys, nothing is written),
    /// and GetCursorFehler keeps the library's text of the damage for the walk's end. Any
    /// other failure (I/O, a lock, memory) ends the cursor.
    bool MoveFirst();
    /// The same over the rows for which `bedingung` holds: an SQL condition of the
    /// program's own (never outside input) on the table's columns.
    bool MoveFirst(const QByteArray& bedingung);
    /// The same over the rows that have an additional-data row, walked in key order from
    /// that table (the other rows are never read): `bedingung` is a condition of the
    /// program's own on the columns of TEXTZUSATZ, qualified as "z." (z.ID, z.Bildtyp ...).
    bool MoveFirstUeberZusatz(const QByteArray& bedingung);
    /// Steps the cursor. True when a row came; at the end, and when the step failed, the
    /// cursor is reset and false returned (also without a started cursor).
    bool MoveNext();
    /// Ends the cursor (finalizes its statement) and forgets its failure.
    void Finalize();
    /// The library's text of the first failure the cursor met (a damaged page it went
    /// past, or the failure that ended it: a damaged file, an I/O error); empty when it
    /// met none.
    const QString& GetCursorFehler() const { return m_strCursorFehler; }
    /// True while the cursor stands on a row.
    bool IsOnRow() const;

    /// Fills `bild` from the cursor's row (see FillBild); false when there is none. With
    /// `pZusatzTexte` the texts of slots 9 to 12 go into the same rebuild of the picture's
    /// text store (a walk that has the additional data at hand).
    bool FillCurrent(CBild& bild, const std::array<QStringView, 4>* pZusatzTexte = nullptr);
    /// The cursor's row as the library holds it (columns in the order of FillBild's
    /// selects), for a look at single columns; null when there is none. Valid until the
    /// cursor moves.
    sqlite3_stmt* CursorRow() const;
    /// Takes key, `Dateiname` and `Extention` of the cursor's row into GetKey,
    /// GetDateiname, GetExtention; false when there is none.
    bool ReadCurrentPath();

    /// Reads the row of `nKey` into `bild` (as FillBild). False when no row has the key
    /// or the select failed; `bild` is then unchanged. The statement is prepared once and
    /// kept (reset after each read, so it holds no lock): bulk runs read many rows by key.
    bool SelectById(qint64 nKey, CBild& bild);

    // Values of the row last read by ReadCurrentPath or Update.
    qint64 GetKey() const { return m_nKey; }
    const QString& GetDateiname() const { return m_strDateiname; }
    const QString& GetExtention() const { return m_strExtention; }

private:
    /// The select of SelectById, prepared once and reset after each read.
    sqlite3_stmt* m_pSelectById = nullptr;
    /// Copies a TEXT result row (column order of the selects) into `bild`: key, texts
    /// of slots 0 to 5 and 8, `Datum`, size, extension, option string, frame count from
    /// "F=" (0 as 1), the marked flag from "K=", `Sort`.
    static void FillBild(
        CBild& bild, sqlite3_stmt* pStmt, const std::array<QStringView, 4>* pZusatzTexte = nullptr);
    /// Holds the stored row of a select (all columns) in the members.
    void HoldRow(sqlite3_stmt* pStmt);
    /// One step of the cursor; notes a failure in m_strCursorFehler and goes on behind a
    /// damaged page.
    bool Schritt();
    /// Prepares the cursor's statement (from key `ab` on, when given) and steps it once.
    bool Starten(std::optional<qint64> ab);
    /// The first key behind the damage that ended the cursor's statement whose row can be
    /// read; none when nothing behind it can be, or the table ended. Notes the keys passed
    /// over as a gap.
    std::optional<qint64> NaechsterLesbarerKey();
    /// After the b-tree gave what it could: reads the rows of the gaps straight from the
    /// file's leaf pages (LeafRowReader) into a temporary table of the connection and goes
    /// on over them. False when there are none.
    bool Retten();

    // The row last read.
    qint64 m_nKey = 0;
    QString m_strBeschreibung;
    QString m_strHerkunft;
    QString m_strSuch1;
    QString m_strSuch2;
    QString m_strBemerkung;
    QString m_strDateiname;
    COleDateTime m_Datum;
    QByteArray m_DatumText; ///< the stored date text as it was, rebound for an invalid date
    qint32 m_nPixelSize = 0;
    qint32 m_nBildbreite = 0;
    qint32 m_nBildhoehe = 0;
    QString m_strExtention;
    QString m_strOption1;
    QString m_strOption2;
    QString m_strMemo1;
    qint32 m_nSort = 0;

    std::unique_ptr<SqlStatement> m_pCursor; ///< the walk's statement; null when no walk runs
    int m_nLastStep = 0; ///< result of the cursor's last step
    QString m_strCursorFehler; ///< the first failure the cursor met; empty when none
    QByteArray m_bedingung; ///< the walk's own condition (MoveFirst)
    bool m_bUeberZusatz = false; ///< the walk goes over TEXTZUSATZ (MoveFirstUeberZusatz)
    std::optional<qint64> m_ab; ///< the lowest key of the running statement (after a damaged page)
    qint64 m_nLetzterKey = 0; ///< key of the last row the cursor stood on
    bool m_bZeileSeitAb = false; ///< the running statement gave a row
    /// Keys the b-tree could not reach: those above `nach` and below `vor` (no bound: to the end).
    struct Luecke
    {
        qint64 nach = 0;
        std::optional<qint64> vor;
    };
    QList<Luecke> m_luecken; ///< the gaps of the running walk, in key order
    bool m_bGerettet = false; ///< the cursor runs over the rows read from the pages
    bool m_bTabelleGerettet = false; ///< the temporary table of those rows exists
};

/// Table THUMBNAIL: one blob per picture (a raw thumbnail or JPEG bytes).
///
/// The grid reads hundreds of rows a second, so the select is prepared once, on the first
/// read, and kept with the record set; it is reset after every read (a kept statement that
/// stood on its row would hold the read lock and block VACUUM and writers). The engine
/// destroys its record sets before it closes the connection, which finalises it.
class CRecSetThumbnailSQLite : public CRecSetSQLite
{
public:
    /// Called with the stored bytes of a row; the view points into the library's row and is
    /// valid only during the call (empty for an empty or NULL blob).
    using BlobReader = std::function<void(QByteArrayView blob)>;

    explicit CRecSetThumbnailSQLite(sqlite3* pDB);
    /// Finalizes the kept select.
    ~CRecSetThumbnailSQLite() override;

    static const char* const CREATE_TABLE;
    bool CreateTable() { return RunCreate(m_pDB, CREATE_TABLE); }

    /// The blob of `nKey` into `data`; false and `data` emptied when there is no row.
    bool Read(qint64 nKey, QByteArray& data);
    /// Hands the blob of `nKey` to `read` without copying it. False (and `read` not called)
    /// when there is no row or the select failed. `read` must not read this record set
    /// again: the kept statement still stands on the row while it runs.
    bool Read(qint64 nKey, const BlobReader& read);
    /// Inserts (`bInsert`) or replaces the blob of `nKey`. True when exactly one row
    /// changed. A failing step shows the write error naming the file; when `pFehler` is
    /// given it shows nothing and hands the library's text out there instead.
    bool Write(bool bInsert, qint64 nKey, const QByteArray& data, QString* pFehler = nullptr);
    /// True when exactly one row was deleted.
    bool Delete(qint64 nKey);
    /// True when a row of `nKey` exists.
    bool Exists(qint64 nKey);

private:
    std::unique_ptr<SqlStatement> m_pSelect; ///< the kept select; null until the first read
};

/// Table BITMAP: kept for the file format; no row is ever written or read.
class CRecSetBitmapSQLite : public CRecSetSQLite
{
public:
    using CRecSetSQLite::CRecSetSQLite;

    static const char* const CREATE_TABLE;
    bool CreateTable() { return RunCreate(m_pDB, CREATE_TABLE); }
};

/// Table TEXTZUSATZ: the additional data, at most one row per picture.
class CRecSetTextZusatzSQLite : public CRecSetSQLite
{
public:
    using CRecSetSQLite::CRecSetSQLite;

    static const char* const CREATE_TABLE;
    bool CreateTable() { return RunCreate(m_pDB, CREATE_TABLE); }

    /// Reads the row of the picture's key into slots 9 to 12, `ErfDatum`, the six codes
    /// and the thesaurus numbers and sets the additional-data flag. Without a row only
    /// that flag is cleared. False (the flag cleared) when the row could not be read (a
    /// damaged file); true otherwise.
    bool Read(CBild& bild);

    /// Inserts (`bInsert`) or updates the row of the picture's key. An update that finds
    /// no row inserts one, when the picture carries any additional data. An
    /// `ErfDatum` with the invalid status keeps the stored date on update. On success the
    /// additional-data flag is set. True when exactly one row changed (and for an update
    /// of a picture without row and without additional data, where nothing is to be
    /// kept); no message.
    bool Write(bool bInsert, CBild& bild);

    /// Deletes the row of `nKey`. True when the statement ran, also when there was no
    /// row (pictures stored without additional data have none); `pnChanges` tells.
    bool Delete(qint64 nKey, int* pnChanges = nullptr);

    /// The stored thesaurus text: the numbers joined by ",".
    static QByteArray EncodeThesaurus(const CBild& bild);
    /// Reads a stored thesaurus text into `bild.m_Thesaurus` (first 10 fields, each read
    /// like atoi, non-zero 16-bit values kept in order).
    static void DecodeThesaurus(const char* pText, int nBytes, CBild& bild);
    /// The numbers DecodeThesaurus would put into a record.
    static QList<quint16> DecodeThesaurusNummern(const char* pText, int nBytes);

    /// Fills `bild` from a stored row whose columns, from `nErste` on, are those of Read's
    /// select (the four texts, ErfDatum, the six codes, the thesaurus) and sets the
    /// additional-data flag. The texts go into `pTexte` when given (a caller that puts them
    /// into the record's text store with the others), else into the record.
    static void DecodeRow(
        sqlite3_stmt* pStmt, int nErste, CBild& bild, std::array<QString, 4>* pTexte = nullptr);

    ~CRecSetTextZusatzSQLite() override;

private:
    bool Insert(CBild& bild);
    /// The select of Read, prepared once and reset after each read.
    sqlite3_stmt* m_pSelect = nullptr;
};
