#pragma once
// CKuvo: the database access object. The document owns exactly one; every other part of
// the program reaches the picture database through it. It has one database open at a
// time: the current database of the registry (core/db/KuvoIni.h) or a folder opened by path
// (a temporary database, no registry key).
//
// A database folder holds the database file, the info file "Korvinax.info" and the
// picture files. The file is "Korvinax.db" (SQLite) or "Korvinax.mdb" (Jet, made by the
// Windows program). Which one a database uses is its SQLite flag, from its registry entry
// or its info file; the engine factory (core/db/DatabaseEngine.h) turns it into the
// engine held while the database is open, and every operation forwards to that engine
// without asking its kind:
//   SqliteEngine  over CKuvoSQLite, read and written;
//   JetEngine     over JetDatenbank, read-only by nature. Creating, writing and
//                 compacting Jet files is not possible here and says so.
// The engines hand back their result with an error (DbResult); the members here decide
// what the user is shown. See core/db/README.md.
//
// The members are spread over files by theme:
//   Kuvo.cpp           process state, opening and closing, transactions, counts, file
//                      names, the registry's view of the layer (CKuvoIniDatenbank)
//   KuvoSchema.cpp     creating a database
//   KuvoInfo.cpp       the info file
//   KuvoKompakt.cpp    checking and compacting
//   KuvoThumbnail.cpp  stored thumbnails
// The record operations (adding, updating, deleting, reading, searching, picture paths)
// go into further source files of their own, declared in the marked section below.
//
// Failures are told to the user through CRueckmeldung (core/diag/Rueckmeldung.h); what the
// object needs of the document and the main frame (the shown list, the status panes, the
// database selector, the window title, a new document) goes through IKuvoDokument, which
// the program installs as DocumentServices::databaseDocument. Without one nothing is shown there.
//
// Main thread only. The document, the command-line read-only switch and the free-space
// query come from the installed CoreServices; the extern folder and the selected Jet engine
// version are the layer's own run state.

#include "core/db/DatabaseEngine.h"
#include "core/record/BildServices.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <QtCore/QtGlobal>
#include <memory>

class CBild;
class CKuvo;
class CKuvoIniDatenbank;
struct JetBildZeile;
class QImage;
struct sqlite3;

/// The record of a database folder's info file "Korvinax.info" (section "Info").
struct DB_INFO
{
    QString m_strVerzeichnis; ///< the database folder; set by the caller before reading or writing
    QString m_strName; ///< "Name": display name
    quint8 m_cDaoVersion = 0; ///< "DAOVersion": Jet engine version, 35 or 36
    bool m_bDuplikate = true; ///< pictures are kept as copies ("NoDup" inverted)
    QString m_strBemerkung; ///< "Bemerkung": remark
    int m_nSQLite = 0; ///< "SQLite": 1 = SQLite database file
};

/// The description of the database that CKuvo::Open is to open (CKuvo::ReadCurrentEntry).
struct KUVO_EINTRAG
{
    QString m_strKey; ///< registry key; empty for a folder opened by path
    QString m_strVerzeichnis; ///< database folder as registered or given (no separator added)
    QString m_strName; ///< display name
    bool m_bReadOnly = false;
    bool m_bDuplikate = true; ///< pictures are kept as copies
    char m_cDaoVersion = 0; ///< Jet engine version as a character: '#' (35) or '$' (36)
    bool m_bTemp = false; ///< opened by path, not from the registry
    EngineKind m_kind = EngineKind::Jet; ///< the engine of its database file
};

/// What the database access object needs of the document and the main frame. The
/// document implements it; it is installed as DocumentServices::databaseDocument, in tests a fake.
/// Every member has a harmless default. Called on the main thread only.
class IKuvoDokument
{
public:
    virtual ~IKuvoDokument() = default;

    /// The document's database access object: the one whose open database counts as "the
    /// document's", and the only one whose closing empties the shown list.
    virtual CKuvo* GetKuvo() = 0;
    /// Empties the shown list and the saved list: the document's database is being
    /// closed and its pictures would point into nothing. Not called when a record
    /// operation switches databases (CKuvo::EnsureOpen).
    virtual void LeereBildListe() { }
    /// Shows the open database's read-only state and kind in the status panes and sets
    /// the main window's title; called after every opening attempt.
    virtual void UpdateDatenbankStatus() { }
    /// Selects `strKey` in the database selector.
    virtual void SelectDatenbankCombo(const QString& strKey) { Q_UNUSED(strKey); }
    /// Leaves the database selector without a selection (a folder opened by path).
    virtual void ClearDatenbankCombo() { }
    /// Sets the main window's title from the current database.
    virtual void SetFensterTitel() { }
    /// The current database of the registry changed: store pending text edits, then start
    /// a new document, which opens the current database.
    virtual void NeuesDokument() { }
};

class CKuvo
{
public:
    /// Modes of ReadWriteInfoFile.
    enum InfoModus { INFO_SCHREIBEN = 0, INFO_LESEN = 1 };

    /// Jet engine versions as characters (the low byte of 35 and 36).
    static constexpr char DAO_35 = '#';
    static constexpr char DAO_36 = '$';

    // Strings of the database layer that the Windows program did not have.

    /// Closed, with no database; copies are kept and closing empties the shown list.
    CKuvo();
    /// Closes the database without touching the document (which is going away).
    virtual ~CKuvo();

    CKuvo(const CKuvo&) = delete;
    CKuvo& operator=(const CKuvo&) = delete;

    // ---- process state (Kuvo.cpp) ----------------------------------------------------

    /// The document's services (DocumentServices::databaseDocument), or null.
    static IKuvoDokument* GetDokument();
    /// The command line's "ReadOnly" switch (StartOptions::commandLineReadOnly): every
    /// database opens read-only.
    static bool IsKommandozeileReadOnly();
    /// The folder Open opens as a temporary database instead of the registry's current
    /// one, while it is not empty (the application's hand-over; OpenExtern sets it for
    /// one call). `bReadOnly` opens it read-only.
    static void SetExternPfad(const QString& strVerzeichnis, bool bReadOnly);
    static const QString& GetExternPfad();
    static bool IsExternReadOnly();
    /// Selects the Jet engine version ('#' or '$'); 0 until the first selection. Jet files
    /// are read whatever the version; it is kept because info files and the registry
    /// carry it.
    static void SetDaoVersion(char cVersion);
    static char GetDaoVersion();
    /// The registry's view of the database layer, for DocumentServices::registryDatabase.
    /// Lives as long as the program.
    static CKuvoIniDatenbank* GetIniDatenbank();

    // ---- opening and closing (Kuvo.cpp) ------------------------------------------------

    /// Opens the current database (ReadCurrentEntry), closing first. False when the
    /// database file does not exist (a file is never created here): with a message naming
    /// the file, silently when `bLeise` is set (the start-up's reopen of the last database,
    /// a search that notes what it skipped). False after message 177 when a folder opened
    /// by path has no info file, with the engine's message when the file cannot be opened. A folder on a
    /// read-only medium or without write permission, a database file without write permission and the command
    /// line's switch open read-only; a read-only medium also exclusively. A file locked by another program is
    /// tried again read-only, then read-only and exclusively. A writable database brings
    /// its info file up to date. Jet files open read-only or not at all.
    bool Open(bool bLeise = false);
    /// Closes whatever is open; never fails. Empties the document's shown list unless
    /// EnsureOpen asked to keep it.
    void Close();
    bool IsOpen() const;
    /// Open, and `strKey` is empty or the open database's key (without regard to case).
    bool IsOpenName(QStringView strKey) const;
    /// The connection of the open SQLite database, for a bulk writer of the core that runs
    /// its own prepared statements inside this object's transaction (core/db/TexteSchreiber.h);
    /// null while no SQLite database is open. Borrowed until the database closes.
    sqlite3* GetSQLiteVerbindung() const;
    /// Makes `strKey` current in the registry, opens it and selects it in the database
    /// selector. An empty key leaves the registry alone and opens the current database.
    /// `bLeise` as for Open.
    bool OpenDatenbank(const QString& strKey, bool bLeise = false);
    /// Opens the folder of `strPfad` (its directory part; a folder path must end in "/")
    /// as a temporary database and leaves the selector without a selection. `bLeise` as
    /// for Open.
    bool OpenExtern(const QString& strPfad, bool bReadOnly, bool bLeise = false);
    /// True at once when IsOpenName(strKey); otherwise switches to that database keeping
    /// the shown list. An empty key with nothing open is false: a picture of "the open
    /// database" cannot be placed then.
    bool EnsureOpen(QStringView strKey);

    /// Makes a registered database current and returns its folder; an empty key stands
    /// for the registry's current key. Sets the window title and, when the key is not the
    /// document's open database, asks the document for a new document (which opens it).
    static QString SelectDatenbank(const QString& strKey = QString());
    /// The description of the database Open is to open: the extern folder's info file
    /// (message 177 when missing) while SetExternPfad holds one, else the registry's
    /// current entry (registered, then temporary). False when there is none.
    static bool ReadCurrentEntry(KUVO_EINTRAG& eintrag);
    /// The folder of `strKey` (temporary registrations first, then the registry); empty
    /// when unknown. `pnReadOnly`: 1 with the command line's switch, else the entry's
    /// "ReadOnly"; `pnNoDup`: the entry's "NoDup".
    static QString GetDBPath(const QString& strKey, int* pnReadOnly = nullptr, int* pnNoDup = nullptr);
    /// The "Link" value of the open database's entry (temporary first, then registry);
    /// false when there is none.
    bool IsLink() const;

    const QString& GetKey() const { return m_strKey; }
    /// The database folder, ending in "/" once opened.
    const QString& GetVerzeichnis() const { return m_strVerzeichnis; }
    const QString& GetName() const { return m_strName; }
    /// The open database was renamed in the registry: it shows the new name from now on.
    void SetName(const QString& strName) { m_strName = strName; }
    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsDuplikate() const { return m_bDuplikate; }
    bool IsTemp() const { return m_bTemp; }
    bool IsSQLite() const { return m_kind == EngineKind::Sqlite; }
    /// Text of the last failure of the Jet layer (shown when it happened).
    const QString& GetFehler() const { return m_strFehler; }

    // ---- transactions and counts (Kuvo.cpp) -------------------------------------------

    /// Brackets a bulk write. SQLite: the engine's transaction, which nests by counting;
    /// false when it could not start (shown). Jet: nothing to do, true.
    bool BeginTransaction();
    /// Ends one level; the outermost runs COMMIT. False when the COMMIT failed (shown, and
    /// the transaction rolled back) or none was open. Jet: true.
    bool CommitTransaction();
    /// Drops the open transaction with all its levels; false when none was open.
    bool RollbackTransaction();

    /// Rows of table Text of the open database; 0 when not open or on error.
    int GetAnzahl();
    /// Rows of table Text of the database in `strVerzeichnis`, opened read-only for the
    /// count (a missing file counts 0 without a message). With `bReopen` the document's
    /// database is made sure to be open afterwards.
    static int GetRecordAnzahl(const QString& strVerzeichnis, int nDaoVersion, bool bSQLite, bool bReopen);
    /// Rows of table Text of the database in `strVerzeichnis`, opened read-only for the
    /// count; -1 when there is no such file or it cannot be opened (an SQLite file that
    /// cannot be opened is shown, a Jet failure only traced).
    static qint64 ZaehleRecords(const QString& strVerzeichnis, bool bSQLite);

    // ---- file names (Kuvo.cpp) --------------------------------------------------------

    // The file names below are spelled as on disk when a file of that name exists in
    // another case (a database copied from Windows), else as built.

    /// The open database's file: folder + "Korvinax.db" or "Korvinax.mdb"; empty while
    /// no folder is set.
    QString GetDatenbankFileName() const;
    /// `strVerzeichnis` ("/" added when missing) + "Korvinax.db" or "Korvinax.mdb".
    static QString MakeDatenbankFileName(const QString& strVerzeichnis, bool bSQLite);
    /// `strVerzeichnis` ("/" added when missing) + "Korvinax.info".
    static QString MakeInfoFileName(const QString& strVerzeichnis);
    static QString GetInfoFileTitle();
    static QString GetMdbFileTitle();
    static QString GetSQLiteFileTitle();
    /// "Korvinax.tmp", the compacted copy while compacting.
    static QString GetTmpFileTitle();

    // ---- creation (KuvoSchema.cpp) ----------------------------------------------------

    /// Creates a new database: the file `strDatei` (its folder + "Korvinax.db") with the
    /// four tables, then its info file with the given values. The folder must exist. Jet
    /// files cannot be created (`bSQLite` false: message, false). True when the database
    /// file and the info file were written; a failure is shown and a partly made file
    /// stays.
    static bool CreateDatenbank(const QString& strDatei, int nDaoVersion, const QString& strName,
        bool bDuplikate, const QString& strBemerkung, bool bSQLite);

    // ---- info file (KuvoInfo.cpp) ------------------------------------------------------

    /// INFO_LESEN: reads the info file of `info.m_strVerzeichnis` into `info`. A missing
    /// file or an empty "Version" counts as missing: false, `info` unchanged, and with
    /// `bMelden` message 177 with the file's path. An empty "Name" reads as a name made
    /// from the folder.
    /// INFO_SCHREIBEN: writes `info` in one step ("SQLite" only when not 0; an "SQLite"
    /// already in the file stays). False when the file could not be written (a read-only
    /// folder or file keeps the old one); nothing is shown.
    static bool ReadWriteInfoFile(int nModus, DB_INFO& info, bool bMelden);

    // ---- checking and compacting (KuvoKompakt.cpp) ------------------------------------

    /// Checks and compacts the open database. Needs twice the file's size free on its
    /// volume (else message 306, the database stays open and untouched). SQLite: the
    /// integrity check (its lines are shown when it fails), then, for a writable database,
    /// question 2015; on "yes" a compacted copy "Korvinax.tmp" is written beside the
    /// file and checked, and only then written back over the file in one transaction,
    /// after which the database opens again with the shown list kept. On any failure or
    /// Esc the file stays as it was; the copy is removed in every case. Jet: a message,
    /// false. True when the file was compacted, or, without compaction, when the
    /// integrity check passed.
    /// `bStapel`: one database of a run over many that the user started to compact them:
    /// no question 2015 and no box 651 (the run reports once at its end); what the check
    /// found and why a compaction failed go to the application's error list, which is
    /// neither emptied nor shown here.
    bool RepairAndCompact(bool bStapel = false);
    /// Free space of the volume of a path in MB, KB into the second argument; -1 when
    /// unknown (CUtil::GetFreeDiskSpaceMB's contract).
    using FreiplatzAbfrage = qint64 (*)(const QString& strPfad, qint64* pnKB);
    /// RepairAndCompact asks ProcessSettings::freeSpaceQuery when one is installed (tests).

    // ---- stored thumbnails (KuvoThumbnail.cpp) ----------------------------------------

    /// Reads the stored thumbnail of `bild` (its key, in the database of its slot 7, which
    /// is opened when needed keeping the shown list). Gelesen with `thumbnail` set; a raw
    /// thumbnail whose stride does not fit its width reads as the error bitmap. Fehlt for
    /// key 0, no row, or a database that cannot be opened. Beschaedigt for a row that
    /// cannot be decoded; nothing is shown (the caller may be painting) and the caller
    /// builds the thumbnail again.
    IBildDokument::ThumbnailStatus ReadThumbnail(const CBild& bild, QImage& thumbnail);
    /// Stores `thumbnail` as the thumbnail of `bild`, inserting or replacing its row: raw
    /// for the types ThumbnailBlob::IsRawThumbnailType names, else JPEG with [Write]
    /// ThumbnailQuality. True without writing for key 0 and for a picture of another
    /// database (no switch here); false when nothing is open, the database is Jet or
    /// read-only (nothing is written then: the picture keeps the thumbnail in memory) or
    /// the thumbnail cannot be encoded (a line in the error list) or written.
    /// The first file that refuses a write (a damaged thumbnail table) is told once, in a
    /// message naming it; for the rest of the session no thumbnail is written to that file
    /// (false, a line in the debug channel) until a compaction of it succeeded.
    bool WriteThumbnail(const CBild& bild, const QImage& thumbnail);
    /// The same with the thumbnail the picture holds; false when it holds none.
    bool WriteThumbnail(const CBild& bild);
    /// Writes the held thumbnail in the raw form (or JPEG) as a new row (`bInsert`) or
    /// over the existing one, whatever its type. False without thumbnail, open SQLite
    /// database or on failure.
    bool WriteThumbnailRaw(const CBild& bild, bool bInsert);
    bool WriteThumbnailJpeg(const CBild& bild, bool bInsert);
    /// True when the open database holds a thumbnail row of `nKey`.
    bool ExistsThumbnail(qint64 nKey);
    /// The stored thumbnail blob of `nKey` in the open database as it stands (ThumbnailBlob
    /// decodes it, on any thread). False, with `blob` empty, when nothing is open or there
    /// is no row. Never writes.
    bool ReadThumbnailBlob(qint64 nKey, QByteArray& blob);

    // ---- records and picture files (KuvoBild.cpp) --------------------------------------
    // A picture names its database by slot 7: empty for the open database, else a
    // registry key (registered or temporary). A picture of another database is read and
    // written through a connection of its own, held for the next call: the open database
    // never changes for a record operation, so an empty slot 7 always means the
    // document's database and a bulk writer's transaction on it is never cut short by a
    // switch. Writes to a read-only database (every Jet database among them, and the
    // pictures a search found in folders opened by path) are refused with a message.

    /// Adds `bild` as a new record of its database: TEXT row, thumbnail (the one the
    /// picture holds, raw or JPEG by its type) and, where the table exists, a TEXTZUSATZ
    /// row, all or nothing. Writes the marker into the option string first. Returns the
    /// new key, also stored in `bild`; 0 when anything failed (nothing is stored then,
    /// `bild` keeps its key): no database, read-only (message), no thumbnail, or a
    /// failed write (shown).
    qint64 AddBild(CBild& bild);
    /// Writes texts, date, memo, sort number, marker and additional data of `bild` (an
    /// undo record is made first, CUndoData). True for key 0 without doing anything.
    /// False when its database is not available, read-only (message) or holds no such
    /// row, or the write failed.
    bool UpdateBild(CBild& bild);
    /// Writes back the five texts, sort number and marker (an undo of an edit; no undo
    /// record). Results as UpdateBild.
    bool RestoreTexte(CBild& bild);
    /// Writes the picture's pixel size. Results as UpdateBild.
    bool UpdateBildSize(CBild& bild);
    /// A new picture read by key from the database `strDBKey` (empty: the open one),
    /// its slot 7 set to `strDBKey`; null when there is no such database or row.
    std::unique_ptr<CBild> ReadBild(const QString& strDBKey, qint64 nKey);
    /// Fills `bild` from the current row of the open database's record walk; slot 7 gets
    /// the open database's key. False without a current row.
    bool FillBild(CBild& bild);
    /// Deletes the rows of `bild` (DeleteBild by key and slot 7).
    bool DeleteBild(const CBild& bild);
    /// Deletes the TEXT, THUMBNAIL and TEXTZUSATZ rows of `nKey` in the database
    /// `strDBKey` in one step. True for key 0 and when the TEXT row was deleted (a
    /// missing thumbnail or additional-data row does not matter); false when there was
    /// no such row, the database is not available or read-only (message), or the delete
    /// failed. Files are not touched.
    bool DeleteBild(qint64 nKey, const QString& strDBKey);
    /// True when the open database holds a TEXT row of `nKey` (false for key 0).
    bool Seek(qint64 nKey);
    /// Fills `bild` from a picture row of a Jet file: texts, option string, date, size,
    /// extension, sort number, frame count ("F=", at least 1), marker flag ("K="),
    /// additional data with FLAG_ZUSATZDATEN and slot 7 = `strDBKey`. Selection stays.
    static void JetZeileInBild(const JetBildZeile& zeile, CBild& bild, const QString& strDBKey);

    /// Full path of the store file of `nKey` in the database `strDBKey` (empty: the open
    /// one): folder + "%04d/%04d.ext" with key / 1000 and key % 1000. When no file has
    /// that exact name but one differs only in case (copied from Windows), that one.
    /// Never creates anything. Empty for key 0 or an unknown database.
    QString GetBildPath(const QString& strDBKey, qint64 nKey, const QString& strExtention) const;
    /// "%04d/%04d.ext" relative to the database folder; empty for key 0.
    static QString GetRelativeBildPath(qint64 nKey, const QString& strExtention);
    /// Full path for a new store file of `nKey` in the open database, its folder created
    /// with all parents. Empty for key 0, without an open database, and when the folder
    /// cannot be made: message 141 with the folder, or its text in `pstrFehler` when given
    /// (a run over many files lists it once instead of a box per file).
    QString MakeBildPath(qint64 nKey, const QString& strExtention, QString* pstrFehler = nullptr);
    /// Loads the picture file `strPfad`, or, when that is empty, the store file
    /// (GetBildPath). Null when it cannot be read.
    std::unique_ptr<struct GdiBitmap> LoadBitmap(const QString& strDBKey, qint64 nKey,
        const QString& strExtention, const QString& strPfad = QString()) const;

    /// Reads the stored thumbnail of `bild` as ReadThumbnail does, but a picture of
    /// another database is read through its own connection: the open database stays.
    IBildDokument::ThumbnailStatus ReadThumbnailOhneWechsel(const CBild& bild, QImage& thumbnail);

    /// Deletes the files of the registered database `strDBKey` (DeleteDatenbankFiles of
    /// its entry); true when the key is unknown.
    bool DeleteDatenbankFiles(const QString& strDBKey);
    /// Deletes the database's own files and nothing else: its store files (the rows of
    /// its table TEXT without Dateiname, found also when their names differ in case) with
    /// their audio files (".wav", ".mp3"), the files "Korvinax.*" at the top of its folder,
    /// the store folders left empty and the folder itself when it is empty then. The
    /// document's database is closed first when it lies there. The files of a temporary
    /// registration and of a linked database are never deleted (true, nothing done). True
    /// when nothing of the database is left or there was nothing; false, with the rest
    /// left in place, when a file could not be deleted (shown), and false with nothing
    /// deleted at all when its rows cannot be read to their end (a Jet or damaged file;
    /// the damage is shown).
    static bool DeleteDatenbankFiles(const struct DB_EINTRAG& eintrag);

    // ---- reading all records and searching (KuvoSuche.cpp) --------------------------
    // The walks read the rows in the table's order until the cursor ends, move the
    // progress bar and poll Esc at most once per GetFortschrittIntervall().

    /// Replaces the content of `liste` (DeleteAll, the saved list cleared too) with every
    /// picture of the open database (slot 7 empty); the picture with key `nSelectKey` is
    /// selected, all others not. After Esc the list holds what was read so far. False
    /// when no database is open. A file found damaged on the way (Jet or SQLite) is shown
    /// once after the walk; what could be read is in the list.
    bool ReadAll(class CBildArray& liste, qint64 nSelectKey);
    /// Called by ReadAllEntry once per record: running index (the callback may move it,
    /// past the end to stop), the picture file's path (Dateiname, else the store path as
    /// GetBildPath gives it), key and the caller's value.
    using ReadAllEntryFunc = void (*)(int* pnIndex, QString* pstrPfad, qint64 nKey, void* pUser);
    /// Walks every record of the open database with `pCallback`; creates nothing. False
    /// when no database is open, and when a damaged file ended the walk early (shown).
    /// With `bOhneDateisuche` a record without Dateiname gets its store path as it is
    /// spelt (folder + GetRelativeBildPath), without the file-system look-up GetBildPath
    /// makes for a case twin: for callers that match the paths against a file list
    /// themselves, where one call to the file system per record would cost more than
    /// the whole walk.
    bool ReadAllEntry(ReadAllEntryFunc pCallback, void* pUser, bool bOhneDateisuche = false);
    /// Runs `search` over its scope (CBasisSearch, core/db/BasisSearch.h). Scope 1 walks the
    /// open database (slot 7 empty); 2 closes it and walks each chosen registered database
    /// (slot 7 = its key; message 298 when none is chosen); 5 walks each chosen folder
    /// opened by path and read-only (slot 7 = a read-only temporary registration of the
    /// folder, slot 5 = the store path unless the row has a Dateiname); 3 and 4 call the
    /// object's Search. Databases that cannot be opened are skipped with a line in the
    /// error list. Afterwards the database open before (by key or by path) is open again,
    /// the registry's current database is what it was, and the document's panes are
    /// refreshed. Always true.
    bool Search(class CBasisSearch& search, class CMyWaitCursor& warten);
    /// Walks the open database for `search` (see Search); returns at once when Esc was
    /// pressed before. Always true.
    bool SearchCurrent(class CBasisSearch& search, class CMyWaitCursor& warten);

    /// The shortest time between two progress updates and Esc polls of the walks, in
    /// ms (ProcessSettings::progressInterval: 1000; tests set 0).
    static int GetFortschrittIntervall();

private:
    /// The database a record operation goes to (FindeZiel).
    struct Ziel;
    /// The connection to a database other than the open one, kept for the next call.
    struct FremdeDatenbank;
    /// Finds the database named by a picture's slot 7; for another database opens (or
    /// reuses) its own connection. False when it is unknown or cannot be opened.
    bool FindeZiel(QStringView strDBKey, Ziel& ziel);
    /// False, after the message, when `ziel` must not be written.
    static bool IstSchreibbar(const Ziel& ziel);
    /// The engine that reads for `ziel`, opened when it is another database's; null when
    /// it cannot be opened.
    static DatabaseEngine* LeseEngine(Ziel& ziel);
    /// Walks every row of the open database's table TEXT and hands each filled picture
    /// to `nimm` (false from it stops the walk); progress with the label 191. A search
    /// in `pTitel` (null for ReadAll) also decides whether rows are pretested and whether
    /// the additional data are read (CBasisSearch::PretestsRows, NeedsAdditionalData).
    template<typename Nimm> void LeseAlle(CMyWaitCursor* pWarten, Nimm nimm, class CBasisSearch* pTitel);
    /// Reopens the database open before a search over several databases.
    void OeffneWieder(const QString& strKey, const QString& strVerzeichnis, bool bTemp, bool bReadOnly);
    static bool LoescheDatenbankDateien(const struct DB_EINTRAG& eintrag, CKuvo* pDokument);

    std::shared_ptr<FremdeDatenbank> m_pFremd; ///< connection to another database; null when none

private:
    /// Close; `bDokument` false leaves the document's shown list alone (destructor).
    void CloseIntern(bool bDokument);
    /// Opens the file with an engine of m_kind, retrying in another access mode while
    /// another program holds a lock; sets m_bReadOnly to the mode that succeeded (always
    /// for an engine that cannot write). Failures are shown.
    bool OpenEngine(const QString& strDatei, bool bExklusiv);
    /// Shows what an engine call reported; false when it was an error.
    static bool Zeige(const DbError& fehler);
    /// Brings the info file of a writable, just opened database up to date.
    void UpdateInfoFile(char cDaoVersion);
    /// Reads the stored thumbnail of `nKey` from `engine` into `thumbnail`, decoding the
    /// engine's row in place (ReadThumbnail's statuses, for any engine).
    static IBildDokument::ThumbnailStatus LeseThumbnail(
        DatabaseEngine& engine, qint64 nKey, QImage& thumbnail);
    /// Writes the held thumbnail of `bild` to the open database in `nForm`.
    bool SchreibeGehaltenesThumbnail(const CBild& bild, bool bInsert, ThumbnailForm nForm);
    /// Compacts the open SQLite file through "Korvinax.tmp" (see RepairAndCompact).
    bool KomprimiereSQLite(const QString& strDatei, bool bStapel);
    /// Opens the database again as it was before compacting (the shown list kept).
    bool Wiedereroeffnen(const KUVO_EINTRAG& vorher);
    /// The database files that refused a thumbnail write in this session (main thread).
    static QStringList& ThumbnailsGesperrt();

    QString m_strFehler; ///< text of the last Jet failure
    /// The engine while a database is open (also after a failed open until Close); null
    /// when closed.
    std::unique_ptr<DatabaseEngine> m_engine;
    QString m_strKey; ///< registry key of the open database; empty for a folder opened by path
    QString m_strVerzeichnis; ///< database folder, ending in "/" once opened
    QString m_strName; ///< display name
    bool m_bReadOnly = false;
    bool m_bDuplikate = true; ///< pictures are kept as copies in the store
    bool m_bRefresh = true; ///< closing empties the document's shown list
    bool m_bTemp = false; ///< opened by path
    EngineKind m_kind = EngineKind::Jet; ///< the engine kind of the database being opened or open
};
