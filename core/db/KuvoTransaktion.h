#pragma once
// Whether the database a CKuvo holds open is inside a transaction, for a writer that stores in
// one go between events (the scanner's batch) and must not end up inside another writer's
// transaction, whose commit or rollback would then decide on its records. GUI thread, like the
// database access object.

class CKuvo;

namespace KuvoTransaktion {

/// True while a transaction of the open SQLite database is open; false without one, for a Jet
/// database (which has none here) and with nothing open.
bool offen(const CKuvo& kuvo);

} // namespace KuvoTransaktion
