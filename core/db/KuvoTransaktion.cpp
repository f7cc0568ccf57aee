/*
 * Reads transaction state from SQLite's autocommit flag, which BEGIN switches off.
 */
#include "core/db/KuvoTransaktion.h"

#include "core/db/Kuvo.h"

#include <sqlite3.h>

bool KuvoTransaktion::offen(const CKuvo& kuvo)
{
    sqlite3* pDB = kuvo.GetSQLiteVerbindung();
    return pDB && sqlite3_get_autocommit(pDB) == 0;
}
