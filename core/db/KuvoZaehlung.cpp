#include "core/db/KuvoZaehlung.h"

#include "core/db/JetTabellen.h"
#include "core/db/Kuvo.h"
#include "core/db/SqliteOpen.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace {

qint64 zaehleSqlite(const QString& strDatei)
{
    sqlite3* db = nullptr;
    // Read-only and without creating: a missing or foreign file never grows a database.
    // A writer holding the file briefly must not make the count fail at once: the open waits
    // for its lock as every connection of the program does.
    const int rc = openSqlite(strDatei, &db, SQLITE_OPEN_READONLY);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> halter(db, &sqlite3_close);
    if (rc != SQLITE_OK)
        return -1;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM [Text]", -1, &stmt, nullptr) != SQLITE_OK)
        return -1;
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> anweisung(stmt, &sqlite3_finalize);
    if (sqlite3_step(stmt) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int64(stmt, 0);
}

qint64 zaehleJet(const QString& strDatei)
{
    JetTabellen::Fehler fehler = JetTabellen::Fehler::Keiner;
    QString detail;
    const std::unique_ptr<JetTabellenQuelle> quelle = JetTabellen::MdbQuelle(strDatei, &fehler, &detail);
    if (!quelle)
        return -1;
    const std::unique_ptr<JetZeilenQuelle> text = quelle->Tabelle(QStringLiteral("Text"));
    return text ? qMax<qint64>(text->ZeilenAnzahl(), 0) : -1;
}

} // namespace

namespace KuvoZaehlung {

qint64 ZaehleBilder(const QString& strVerzeichnis, bool bSQLite)
{
    if (strVerzeichnis.isEmpty())
        return -1;
    const QString strDatei = CKuvo::MakeDatenbankFileName(strVerzeichnis, bSQLite);
    if (!QFileInfo(strDatei).isFile())
        return -1;
    return bSQLite ? zaehleSqlite(strDatei) : zaehleJet(strDatei);
}

} // namespace KuvoZaehlung
