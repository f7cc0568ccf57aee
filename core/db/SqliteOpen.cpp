/*
 * Opens one SQLite connection and gives it its lock wait.
 */
#include "core/db/SqliteOpen.h"

#include <QtCore/QFile>
#include <sqlite3.h>

int openSqlite(const QString& file, sqlite3** db, int flags)
{
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), db, flags, nullptr);
    // A failed open can leave `*db` null, so the timeout needs success.
    if (rc == SQLITE_OK)
        sqlite3_busy_timeout(*db, kSqliteBusyTimeoutMs);
    return rc;
}
