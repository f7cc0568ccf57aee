// The one place where the SQLite flag of a registry entry, an opening description or an
// info file becomes an engine kind, and an engine kind an engine.

#include "core/db/DatabaseEngine.h"
#include "core/db/JetEngine.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/db/SqliteEngine.h"
#include "core/record/Bild.h"
#include "resources/StringIds.h"

// Engine ability is tested before the flag, so an engine that cannot write reports its own message
// with m_file even when readOnly is also set.
DbError DatabaseEngine::checkWritable(bool readOnly, const QString& name) const
{
    if (!canWrite())
        return DbError(Res::IDS_JET_NUR_LESEN, { m_file });
    if (readOnly)
        return DbError(Res::IDS_SCHREIBGESCHUETZT, { name });
    return {};
}

// Default for engines without an override: nullopt means no walk took place, which callers must
// keep apart from a BandHits result.
std::optional<DatabaseEngine::BandHits> DatabaseEngine::walkTestedOnBands(const BandWalk& walk)
{
    Q_UNUSED(walk);
    return std::nullopt;
}

std::unique_ptr<DatabaseEngine> makeEngine(EngineKind kind, const QString& dbKey)
{
    if (kind == EngineKind::Sqlite)
        return std::make_unique<SqliteEngine>(dbKey);
    // Every kind other than Sqlite ends here, and dbKey is dropped.
    return std::make_unique<JetEngine>();
}

EngineKind engineKind(bool sqliteFlag)
{
    return sqliteFlag ? EngineKind::Sqlite : EngineKind::Jet;
}

EngineKind engineKindOf(const DB_EINTRAG& entry)
{
    return engineKind(entry.m_bSQLite);
}

EngineKind engineKindOf(const DB_INFO& info)
{
    // Any nonzero number counts as SQLite, so 2 and -1 both give EngineKind::Sqlite.
    return engineKind(info.m_nSQLite != 0);
}

void setEngineKind(DB_EINTRAG& entry, EngineKind kind)
{
    entry.m_bSQLite = kind == EngineKind::Sqlite;
}

QString databaseFileTitle(EngineKind kind)
{
    return kind == EngineKind::Sqlite ? CKuvo::GetSQLiteFileTitle() : CKuvo::GetMdbFileTitle();
}

DbError createDatabaseFile(EngineKind kind, const QString& file)
{
    if (kind != EngineKind::Sqlite)
        return DbError(Res::IDS_JET_NICHT_ANLEGEN, {});
    // A failed creation carries no message of its own: isError() is true, but hasMessage() is
    // false and text() is empty.
    return CKuvoSQLite::CreateDatenbank(file) ? DbError() : DbError::failed();
}
