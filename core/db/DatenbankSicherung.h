#pragma once
// CDatenbankSicherung: a consistent copy of an SQLite database file while another program may
// be writing it, for the archive. A file with a rollback journal (the program's own) is copied
// byte for byte inside a read transaction, whose shared lock keeps every writer from changing
// the file meanwhile; a file in write-ahead-log mode is copied through the library's online
// backup, which reads one snapshot. Either way the copy is one state of the file, never a mix
// of two. It is written under a temporary name beside the target and takes the target's name
// only when complete; an Esc (asked between blocks) or a failure leaves the target as it was.
//
// The copy carries the source's modification time, so the incremental rule of the archive
// (CUtilPfad::IsArchiviert) sees an unchanged file as archived.
//
// Any thread: each call makes its own connections.

#include <QtCore/QString>
#include <functional>

class CDatenbankSicherung
{
public:
    enum Ergebnis { KOPIERT, UNVERAENDERT, ABGEBROCHEN, FEHLER };

    /// Copies the SQLite file `strQuelle` to `strZiel` (whose folder must exist). With
    /// `bNurGeaendert` an archived target (CUtilPfad::IsArchiviert) stays and UNVERAENDERT
    /// comes back. `abbruch` (may be empty) is asked between steps; true ends the copy with
    /// ABGEBROCHEN. FEHLER with the library's or the system's words in `strFehler`.
    static Ergebnis Sichern(const QString& strQuelle, const QString& strZiel, bool bNurGeaendert,
        const std::function<bool()>& abbruch, QString& strFehler);
};
