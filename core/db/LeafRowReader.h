#pragma once
// LeafRowReader: the rows of one table of an SQLite file, read straight from the file's table
// leaf pages instead of through the table's b-tree. A damaged root or interior page keeps
// every seek from the rows beneath it, although their leaf pages are whole; this reader finds
// them by their page headers. It only ever reads the file (opened read-only, never through a
// connection that could write), checks every offset and length against the page and the file
// (a damaged file may claim anything), skips the pages of the free list, and takes a leaf
// page's rows only when every record on it decodes with the table's column count. Deleted rows
// are never brought back: only the cells a page's pointer array names are read.
//
// Used by the picture walk (CRecSetTextSQLite) after it met a damaged page; runs on the
// caller's thread, one pass over the file.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <functional>
#include <vector>

class LeafRowReader
{
public:
    /// One column value as the file stores it.
    struct Value
    {
        enum class Art { Null, Integer, Real, Text, Blob };
        Art art = Art::Null;
        qint64 integer = 0;
        double real = 0.0;
        QByteArray bytes; ///< the text's or blob's bytes as stored
    };

    /// Called for each row found: its key and its `columnCount` values (the key column of
    /// an INTEGER PRIMARY KEY table is stored as NULL: the key stands for it). Return false
    /// to stop.
    using RowSink = std::function<bool(qint64 key, const std::vector<Value>& values)>;

    /// Reads the table leaf pages of `file` whose records all have `columnCount` columns
    /// and hands every row whose key `wanted` accepts to `sink`, in the file's page order.
    /// False when the file cannot be opened or is no SQLite file (nothing was handed then).
    static bool read(const QString& file, int columnCount, const std::function<bool(qint64 key)>& wanted,
        const RowSink& sink);
};
