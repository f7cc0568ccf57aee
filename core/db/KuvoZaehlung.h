#pragma once
// CKuvoZaehlung: how many pictures a database holds, read from its file alone. The lists of
// databases (the chooser's tips and pane, the table of all databases) count every entry, and
// a database may lie on a mount that no longer answers, so they count on a worker; CKuvo is
// main-thread only and reports through message boxes, so it cannot serve there.
//
// Each call opens the file read-only for the count and closes it again: it never touches the
// open database, the registry or the user interface, and shows no message. Any thread.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class CKuvoZaehlung
{
public:
    CKuvoZaehlung() = delete;

    /// Rows of the picture table of the database file `strDatei` (as
    /// CKuvo::MakeDatenbankFileName names it; an SQLite file when `bSQLite`, else a Jet
    /// file). -1 when the file is missing, cannot be opened or lacks the table. A busy
    /// SQLite file is waited for at most a second.
    static qint64 Zaehlen(const QString& strDatei, bool bSQLite);
};
