#include "core/db/KuvoZaehlung.h"

#include "core/db/JetDatenbank.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <sqlite3.h>

namespace {

qint64 zaehleSQLite(const QString& strDatei)
{
    sqlite3* pDb = nullptr;
    // Read-only and without creating: a file that vanished stays vanished.
    const int rc = sqlite3_open_v2(
        QFile::encodeName(strDatei).constData(), &pDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(pDb);
        return -1;
    }
    sqlite3_busy_timeout(pDb, 1000);
    qint64 n = -1;
    sqlite3_stmt* pStmt = nullptr;
    if (sqlite3_prepare_v2(pDb, "SELECT count(*) FROM [TEXT]", -1, &pStmt, nullptr) == SQLITE_OK
        && sqlite3_step(pStmt) == SQLITE_ROW)
        n = sqlite3_column_int64(pStmt, 0);
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    return n;
}

} // namespace

qint64 CKuvoZaehlung::Zaehlen(const QString& strDatei, bool bSQLite)
{
    if (strDatei.isEmpty() || !QFileInfo(strDatei).isFile())
        return -1;
    if (bSQLite)
        return zaehleSQLite(strDatei);
    // A reader of its own: it shares nothing with the open database's.
    JetDatenbank jet;
    if (!jet.Open(strDatei))
        return -1;
    const qint64 n = jet.GetAnzahl();
    jet.Close();
    return n;
}
