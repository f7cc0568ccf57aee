#pragma once
// How the program opens an SQLite file. Every connection it makes (the open database, the
// short-lived readers of another database, the copies of a compaction, the counts of the
// database lists) opens here, so all of them wait the same time for a lock that another
// process holds (another copy of the program, a backup, an sqlite3 shell) before a statement
// fails with "database is locked". Without a wait a writer that holds the file for a moment
// would make every write of a bulk edit fail at once.
//
// Any thread: each call makes its own connection, which belongs to the caller.

#include <QtCore/QString>

struct sqlite3;

/// How long, in milliseconds, a statement of any of the program's connections waits for a
/// lock of another connection before it gives up with SQLITE_BUSY.
inline constexpr int kSqliteBusyTimeoutMs = 5000;

/// sqlite3_open_v2 of `file` (a path in the program's own encoding) with `flags`, then the
/// busy timeout above. `*db` receives the handle as sqlite3_open_v2 gives it: the caller
/// closes it on success and on failure (a failed open may still return a handle). Returns the
/// library's result code.
int openSqlite(const QString& file, sqlite3** db, int flags);
