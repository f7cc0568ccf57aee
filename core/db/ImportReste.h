#pragma once
// ImportReste: the names under which the import keeps picture files until their records are
// committed, moving such a file to its store name, and clearing what a killed run left.
//
// The import (admin/BildImport.h) copies each file to a temporary name in the database folder
// ("kopie"); once its record is added it renames the copy to a waiting name that carries the
// record's key and extension ("bild"); only after the transaction is committed does the file
// move to its store name ("0001/0234.jpg"). A run that is killed therefore never leaves a file
// under a store name whose record was rolled back, and the next run, which may hand out the
// same keys again, never meets such a file.
//
// Every name starts with ".import-", then the process id and the computer's name of the run
// ("<pid>@<host>~"), so that cleaning up touches only files of runs of this computer whose
// process is gone: a second program importing into the same database (here or from another
// computer over the network) keeps its files. Nothing outside these names is ever removed.
//
// GUI thread, like the database access object; the names themselves may be made on any thread.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class CKuvo;

class ImportReste
{
public:
    /// The temporary name of copy `n` of this process's run in the database folder
    /// `verzeichnis` (with its separator).
    static QString kopieName(const QString& verzeichnis, int n);
    /// The template (QTemporaryFile's "XXXXXX") of a picture file the exchange import writes in
    /// the database folder `verzeichnis` (with its separator) before it is stored; `extension`
    /// is 1-4 letters or digits.
    static QString paarVorlage(const QString& verzeichnis, const QString& extension);
    /// The name in the database folder `verzeichnis` under which the store file of record
    /// `key` with `extension` waits for its commit.
    static QString wartendName(const QString& verzeichnis, qint64 key, const QString& extension);
    /// Moves the waiting file `wartend` to its store name `ziel`, never over an existing file
    /// (also not over one that appears meanwhile). 0, or the errno value (EEXIST: `ziel` is
    /// taken; `wartend` stays then).
    static int einsetzen(const QString& wartend, const QString& ziel);

    /// What a cleanup did.
    struct Ergebnis
    {
        int eingesetzt = 0; ///< waiting files whose record was committed, moved to their store names
        int entfernt = 0; ///< leftovers removed
    };
    /// Clears the leftovers of killed runs in the folder of the database `kuvo` holds open
    /// for writing: a waiting file whose record exists moves to its store name (and stays
    /// where it is when that name is taken); every other leftover of a finished process of
    /// this computer is removed.
    static Ergebnis aufraeumen(CKuvo& kuvo);
};
