#pragma once
// The picture count of a database that is not the open one, for windows that list many
// databases (the database chooser's tips and pane, the list of all databases). It opens the
// database file read-only for the one count and closes it again, touches no process state
// (no CKuvo, no registry, no message box) and may therefore run on a worker thread: each
// call has its own connection or file handle. A mount that does not answer blocks only the
// calling thread.
//
// SQLite: "Korvinax.db" through its own read-only connection (COUNT(*) of table Text).
// Jet: "Korvinax.mdb" through the read-only Jet layer (the row count table Text stores).

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace KuvoZaehlung {

/// Rows of table Text of the database in `strVerzeichnis` (SQLite file when `bSQLite`, else
/// Jet). -1 when the folder is empty, the file is missing, cannot be opened or has no table
/// Text. Any thread; nothing is shown.
qint64 ZaehleBilder(const QString& strVerzeichnis, bool bSQLite);

} // namespace KuvoZaehlung
