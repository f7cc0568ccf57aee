#pragma once
// CFileImport: "Import aus einer Datei ..." (32840) reads an exchange-file pair ".krx"
// (core/exchange/AustauschPaar.h) into the open database, which must keep copies of its pictures:
// every picture becomes a new picture with all texts and values of its record, and the stored file
// is the exported one byte for byte. Either file of the pair may be chosen.
//
// The pair is checked before anything is stored: both heads (magic, version, the same time) and
// every record's length (a head with one NUL up to the 10,000-byte record buffer); a damaged pair is
// refused whole (string 285). Then, in file order, the GUI thread reads each record and its entry
// and streams the picture's bytes into a private temporary file inside the database folder, named
// with the record's extension; the import pipeline (CBildImport::ImportVorbereitet) decodes it at
// thumbnail size on every core and moves it into the store, one transaction per batch. A record
// whose extension is no plain 1-4 letters or digits, whose entry passes the data file's end or
// whose bytes do not decode is listed and left out; nothing is written outside the database
// folder. The shown list is appended to. Esc stops after the picture under way; what is stored
// stays. The lines are shown at the end under "Folgende Bilder konnten nicht importiert werden".
//
// GUI thread only.

#include "admin/BildImport.h"

#include <QtCore/QString>

class CBildArray;
class CKuvo;
class QWidget;

class CFileImport
{
public:
    /// Borrows the database access object and the shown list of the document.
    CFileImport(CKuvo& kuvo, CBildArray& liste, ImportUmgebung umgebung = {});

    /// Asks for either file of a pair (filter "Korvinax Exportdatei (*.krx)") and imports it.
    void Import(QWidget* pParent);

    /// Imports the pair of the chosen file `strGewaehlt`. Nothing happens without an open,
    /// writable database; a linking one is refused with string 279.
    CBildImport::Ergebnis ImportPaar(const QString& strGewaehlt);

    /// Records per transaction and threads of the thumbnail maker (tests).
    void SetBatchGroesse(int n) { m_nBatch = n; }
    void SetThreads(int n) { m_nThreads = n; }

private:
    CKuvo& m_kuvo;
    CBildArray& m_liste;
    ImportUmgebung m_umgebung;
    int m_nBatch = CBildImport::kBatch;
    int m_nThreads = 0;
};
