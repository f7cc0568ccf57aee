#pragma once
// SqlStatement: one prepared SQLite statement, finalised when the object goes, whatever
// path leaves the scope. Every SQLite caller of the core prepares through it; only
// sqlite3_exec one-liners and the backup API go to the library directly.
//
// Bound texts and blobs are kept inside the object until it dies, so they are bound
// without a copy (SQLITE_STATIC) and can never dangle. Texts are bound through the
// stored-text codec (platform/values/StoredText.h), as every column the program writes.
//
// A statement that failed to prepare is "not ok": binds fail, step() gives SQLITE_MISUSE,
// and errorText() holds the library's message of the preparation. Nothing here shows a
// message; sqliteError() and showSqliteError() below turn the library's text into a German
// message naming the file and the action, for the callers that must tell the user (never
// while painting).
//
// One object belongs to one thread, like the connection it was prepared on.

#include "core/db/DbResult.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtCore/QtGlobal>
#include <deque>

struct sqlite3;
struct sqlite3_stmt;

class SqlStatement
{
public:
    /// Prepares `sql` on `db`; a null connection or a failing preparation leaves the
    /// statement not ok.
    SqlStatement(sqlite3* db, const char* sql);
    /// Finalises the statement.
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    /// The statement for the library's column functions; null when not ok.
    sqlite3_stmt* get() const { return m_stmt; }

    // Binds: false when the statement is not ok or the library refuses (an index out of
    // range, a value too big). Parameters count from 1.
    bool bindBytes(int param, QByteArray bytes);
    bool bindText(int param, const QString& text);
    bool bindText(int param, QStringView text) { return bindText(param, text.toString()); }
    bool bindBlob(int param, const QByteArray& data);
    bool bindInt(int param, int value);
    bool bindInt64(int param, qint64 value);

    /// The library's step result (SQLITE_ROW, SQLITE_DONE or an error code);
    /// SQLITE_MISUSE when not ok.
    int step();
    /// step() == SQLITE_ROW.
    bool stepRow();
    /// step() == SQLITE_DONE.
    bool stepDone();
    /// Back before the first row; the bindings stay.
    void reset();

    /// The library's text of the last failure on the connection (or of the preparation
    /// when there is no connection to ask).
    QString errorText() const;

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_prepareError;
    std::deque<QByteArray> m_kept; // a deque keeps its elements in place while it grows
};

/// The library's text of the last failure on `db` ("out of memory" for a null handle, as
/// the library itself says).
QString sqliteErrorText(sqlite3* db);
/// The file of the connection's main database; empty for a null handle.
QString sqliteFileName(sqlite3* db);

/// What the program was doing when the library failed: it chooses the German sentence the
/// user reads.
enum class SqlAction {
    Open, ///< IDS_SQLITE_OEFFNEN
    Read, ///< IDS_SQLITE_LESEN
    Write, ///< IDS_SQLITE_SCHREIBEN
    Repair, ///< IDS_SQLITE_REPARIEREN
};
/// The message of `action` naming `file`, with the library's text after it for support.
/// Every SQLite failure the user sees is one of these: never the library's English alone.
DbError sqliteError(SqlAction action, const QString& file, const QString& libraryText);
/// The same for the last failure on `db`, naming the connection's own file.
DbError sqliteError(SqlAction action, sqlite3* db);
/// Shows sqliteError(action, db) as an error box, the form every writing SQLite statement
/// of the program reports its failure in (through showDatabaseMessage).
void showSqliteError(SqlAction action, sqlite3* db);
void showSqliteError(SqlAction action, const QString& file, const QString& libraryText);
/// Shows `text` as an error box; while a paint scope is active (CPaintScope) it goes to
/// the debug channel instead, since a box would open inside the paint.
void showDatabaseMessage(const QString& text);
