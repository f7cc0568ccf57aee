#pragma once
// Read-only access to Jet database files (".mdb", Jet 3 and Jet 4) over libmdb from
// mdbtools. Nothing on Linux can write a Jet file, so this layer has no write path at
// all: libmdb gets the file through a read-only stream and never a writable handle.
//
// Two classes share this pair because neither is usable alone: `MdbDatei` is the
// open file with its catalog, `MdbTabelle` one table of it read row by row. A table
// holds its own libmdb handle (sharing the file), so several tables can be walked
// and searched side by side without disturbing each other's current row, and a table
// may outlive the `MdbDatei` that opened it.
//
// Damaged files. libmdb trusts the file: an empty file "opens" as Jet 3, a garbled
// usage map crashes the row walk, and reading the property blobs of a truncated
// catalog can spin for minutes. This layer therefore:
// - checks the header itself before libmdb sees the file: the Jet signature, version
//   Jet 3 (2,048-byte pages) or Jet 4 (4,096-byte pages), a file size that is a whole
//   number of pages, at least three pages, and a table definition on page 2 where the
//   catalog lives;
// - reads the catalog (table "MSysObjects") itself and never asks libmdb for object
//   properties;
// - checks every table definition libmdb returns (column count, usage map present and
//   of a known kind) before walking it;
// - reads fixed values, texts, memos and long binary values from the row bytes itself,
//   with every offset and length checked against the page, and follows long-value
//   chains only as far as their declared length, which is capped by the file size.
// What remains is libmdb's own parsing of table definitions and rows, which the fuzz
// target exercises. A walk that stops before the table's stored row count, or a value
// that fails a check, marks the table damaged (`MdbTabelle::isDamaged`). No single
// value can make this layer allocate more than the file's size. libmdb prints its own
// warnings about damaged files to stderr.
//
// Text. Jet 4 stores UTF-16 (optionally "compressed": one byte per character with
// 0x00 switching modes); Jet 3 stores the code page named in the header, which is
// 1252 for every database the Windows program created. Both are decoded here,
// Windows-1252 with the stored-text codec. Other Jet 3 code pages go through libmdb's
// iconv conversion, whose target is forced to UTF-8 whatever the environment
// (MDBICONV) says; the environment's MDB_JET3_CHARSET is not honoured. Table and
// column names come out the same way.
//
// Threads: an `MdbDatei` and its tables belong to one thread (the tables share one
// stdio stream).

#include "platform/values/OleDateTime.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class MdbTabelle;
struct MdbDateiKern;

class MdbDatei
{
public:
    enum class Fehler {
        Keiner,
        DateiFehlt, ///< no file at the path
        KeinZugriff, ///< exists but cannot be read (permissions, a folder, I/O error)
        KeineJetDatei, ///< no Jet signature
        VersionNichtUnterstuetzt, ///< a Jet signature but neither Jet 3 nor Jet 4 (for example ACE)
        Beschaedigt, ///< truncated or inconsistent
        TabelleFehlt, ///< `openTable` found no such table
    };

    MdbDatei();
    ~MdbDatei();
    MdbDatei(const MdbDatei&) = delete;
    MdbDatei& operator=(const MdbDatei&) = delete;

    /// Opens `path` read-only and reads its catalog. Closes first. False on failure,
    /// with `fehler()` and `fehlerDetail()` saying why; the file is never written.
    bool open(const QString& path);
    void close();
    bool isOpen() const;

    Fehler fehler() const { return m_fehler; }
    /// Technical detail of the last failure (English, for the debug channel).
    QString fehlerDetail() const { return m_detail; }

    /// The path as given to `open`; empty when closed.
    QString filePath() const;
    /// 3 or 4; 0 when closed.
    int jetVersion() const;
    /// The code page from the header (Jet 3 text); 0 when closed.
    int codePage() const;

    /// Names of the user tables (no system tables, no linked tables), catalog order.
    QStringList tableNames() const;
    /// True when a local table of that name exists (case-insensitive, as Jet matches).
    bool hasTable(const QString& name) const;
    /// Opens the table `name` (case-insensitive; system tables too). Null when the file
    /// is closed, the table does not exist (`fehler()` TabelleFehlt) or its definition
    /// is damaged (Beschaedigt).
    std::unique_ptr<MdbTabelle> openTable(const QString& name);

    /// Header check on the first bytes of a file (at least the first page when the file
    /// has one) and the file's size. Keiner with `jetVersion` 3 or 4 when the file may
    /// be handed to libmdb, else the reason with `detail`. The page-2 check needs the
    /// file and is done by `open`.
    static Fehler pruefeKopf(const QByteArray& kopf, qint64 dateiGroesse, int* jetVersion, QString* detail);

private:
    bool fail(Fehler fehler, const QString& detail);

    std::shared_ptr<MdbDateiKern> m_kern;
    Fehler m_fehler = Fehler::Keiner;
    QString m_detail;
};

class MdbTabelle
{
public:
    /// Jet column types (the numbers are Jet's own).
    enum class Typ {
        Bool = 0x01,
        Byte = 0x02,
        Int = 0x03,
        Long = 0x04,
        Money = 0x05,
        Float = 0x06,
        Double = 0x07,
        DateTime = 0x08,
        Binary = 0x09,
        Text = 0x0a,
        Ole = 0x0b,
        Memo = 0x0c,
        RepId = 0x0f,
        Numeric = 0x10,
        Complex = 0x12,
        Unbekannt = -1,
    };

    ~MdbTabelle();
    MdbTabelle(const MdbTabelle&) = delete;
    MdbTabelle& operator=(const MdbTabelle&) = delete;

    QString name() const;
    int columnCount() const;
    /// Name of column `column` (0-based), empty when out of range.
    QString columnName(int column) const;
    /// Index of the column `name` without regard to case; -1 when missing.
    int columnIndex(const QString& name) const;
    Typ columnType(int column) const;
    /// Rows as the table definition counts them, but never more than the file has room
    /// for (256 rows per page); a stored count beyond that marks the table damaged.
    qint64 rowCount() const;

    /// Back before the first row.
    void rewind();
    /// Moves to the next row. False at the end; when the end came before `rowCount()`
    /// rows were seen, the table is marked damaged.
    bool next();
    /// Positions on the first row whose integer column `column` holds `key`. The first
    /// call walks the table once and keeps a map from key to row, so each later call
    /// reads one page. The position of `next()` is kept: a walk continues where it was.
    /// False when no row holds the key (the current row is then none).
    bool findKey(int column, qint64 key);
    /// True when the current row is a row (after a successful `next` or `findKey`).
    bool hasRow() const;
    /// Something read from this table failed a check (walk cut short, value out of its
    /// page, broken long-value chain). Values that failed read as empty.
    bool isDamaged() const;

    // Values of the current row. Without a current row, or for a column out of range,
    // they give the empty value. A Null column gives 0, the null date, an empty text
    // or an empty array. Jet cannot tell an empty Text value from Null in the row, so
    // both read as Null.
    bool isNull(int column) const;
    /// Bool, Byte, Int, Long and Complex columns; `ok` false (and 0) for other types.
    qint32 integer(int column, bool* ok = nullptr) const;
    /// As `integer`, plus Money as its raw count of 1/10,000 units.
    qint64 integer64(int column, bool* ok = nullptr) const;
    /// DateTime columns: the valid OLE date; the null date for Null; an invalid date for
    /// other types and for stored values outside 01.01.0100 to 31.12.9999.
    COleDateTime date(int column) const;
    /// Text and Memo columns decoded; integer columns as decimal; Money, Float, Double,
    /// Numeric, DateTime and RepId as libmdb formats them (for display only); empty
    /// for Binary and Ole.
    QString text(int column) const;
    /// The stored bytes: the whole value of Ole and Memo columns (following their
    /// long-value pages), the row bytes of every other type (Text undecoded).
    QByteArray blob(int column) const;

    // The same by column name (case-insensitive); a missing column reads as Null.
    bool isNull(const QString& column) const { return isNull(columnIndex(column)); }
    qint32 integer(const QString& column, bool* ok = nullptr) const
    {
        return integer(columnIndex(column), ok);
    }
    qint64 integer64(const QString& column, bool* ok = nullptr) const
    {
        return integer64(columnIndex(column), ok);
    }
    COleDateTime date(const QString& column) const { return date(columnIndex(column)); }
    QString text(const QString& column) const { return text(columnIndex(column)); }
    QByteArray blob(const QString& column) const { return blob(columnIndex(column)); }

private:
    friend class MdbDatei;
    struct Impl;
    explicit MdbTabelle(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> d;
};
