/*
 * Runs one SQLite statement from preparation to finalising and turns the library's failures into
 * messages for the user. The constructor either yields a usable statement or keeps the
 * preparation's error text, and every later call checks which of the two it has. Binds park their
 * bytes in the object so that SQLite can read them during the steps. The free functions below
 * build on each other: library text and file name become a DbError, whose text ends in a box or,
 * while painting, in the debug output.
 */
#include "core/db/SqlStatement.h"

#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/record/BildServices.h"
#include "platform/values/StoredText.h"
#include "resources/StringIds.h"

#include <QtCore/QFile>
#include <sqlite3.h>

namespace {

// A pointer SQLite takes as a value, never null (null would bind NULL).
const char* nonNull(const QByteArray& bytes)
{
    return bytes.constData() ? bytes.constData() : "";
}

} // namespace

SqlStatement::SqlStatement(sqlite3* db, const char* sql)
    : m_db(db)
{
    if (!db) {
        m_prepareError = sqliteErrorText(nullptr);
        return;
    }
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        // Copied at once, because the next call on the connection may replace the library's
        // message.
        m_prepareError = sqliteErrorText(db);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_stmt);
}

bool SqlStatement::bindBytes(int param, QByteArray bytes)
{
    if (!m_stmt)
        return false;
    // Binding again after reset() adds another element; the earlier bytes stay until the object
    // goes.
    const QByteArray& kept = m_kept.emplace_back(std::move(bytes));
    return sqlite3_bind_text(m_stmt, param, nonNull(kept), int(kept.size()), SQLITE_STATIC) == SQLITE_OK;
}

bool SqlStatement::bindText(int param, const QString& text)
{
    return bindBytes(param, StoredText::encode(text));
}

bool SqlStatement::bindBlob(int param, const QByteArray& data)
{
    if (!m_stmt)
        return false;
    const QByteArray& kept = m_kept.emplace_back(data);
    // An empty array binds a blob of length zero, not NULL, because the pointer is never null.
    return sqlite3_bind_blob(m_stmt, param, nonNull(kept), int(kept.size()), SQLITE_STATIC) == SQLITE_OK;
}

bool SqlStatement::bindInt(int param, int value)
{
    return m_stmt && sqlite3_bind_int(m_stmt, param, value) == SQLITE_OK;
}

bool SqlStatement::bindInt64(int param, qint64 value)
{
    return m_stmt && sqlite3_bind_int64(m_stmt, param, sqlite3_int64(value)) == SQLITE_OK;
}

int SqlStatement::step()
{
    return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE;
}

bool SqlStatement::stepRow()
{
    // False means the end of the rows as well as an error; a caller that must tell them apart uses
    // step().
    return step() == SQLITE_ROW;
}

bool SqlStatement::stepDone()
{
    return step() == SQLITE_DONE;
}

void SqlStatement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

QString SqlStatement::errorText() const
{
    // A prepared statement asks the connection for its current message; a failed one gives the
    // text kept at construction, which later calls on the connection cannot change.
    return m_stmt || m_prepareError.isEmpty() ? sqliteErrorText(m_db) : m_prepareError;
}

QString sqliteErrorText(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

QString sqliteFileName(sqlite3* db)
{
    // An in-memory database has no file, so its name comes back empty.
    const char* pszDatei = db ? sqlite3_db_filename(db, "main") : nullptr;
    return pszDatei ? QFile::decodeName(pszDatei) : QString();
}

DbError sqliteError(SqlAction action, const QString& file, const QString& libraryText)
{
    int nId = Res::IDS_SQLITE_SCHREIBEN;
    switch (action) {
    case SqlAction::Open:
        nId = Res::IDS_SQLITE_OEFFNEN;
        break;
    case SqlAction::Read:
        nId = Res::IDS_SQLITE_LESEN;
        break;
    case SqlAction::Write:
        nId = Res::IDS_SQLITE_SCHREIBEN;
        break;
    case SqlAction::Repair:
        nId = Res::IDS_SQLITE_REPARIEREN;
        break;
    }
    return DbError(nId, { file, libraryText });
}

DbError sqliteError(SqlAction action, sqlite3* db)
{
    return sqliteError(action, sqliteFileName(db), sqliteErrorText(db));
}

void showSqliteError(SqlAction action, sqlite3* db)
{
    showDatabaseMessage(sqliteError(action, db).text());
}

void showSqliteError(SqlAction action, const QString& file, const QString& libraryText)
{
    showDatabaseMessage(sqliteError(action, file, libraryText).text());
}

void showDatabaseMessage(const QString& text)
{
    // A box runs an event loop, which repaints, which reads (and may fail) again.
    if (CPaintScope::IsPainting()) {
        DEBUG_MELDUNG("Datenbankfehler beim Zeichnen: %s", qUtf8Printable(text));
        return;
    }
    Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER, text);
}
