#pragma once
// The database registry: which picture databases the program knows, kept in the program
// INI (CIniFile::ProgramProfile()), plus temporary registrations that live in memory only.
//
// Layout of the registry (format 2):
//   [Datenbank]       Version, AnzDB, DefaultDB, LastDBPath
//   [Datenbank_Alle]  one line "<key>=0" per registered database, in registry order
//   [<key>]           one section per database: DB, Path, ReadOnly, NoDup, DAOVersion,
//                     Knoten, Mark, Link, SQLite, Hide
// A database key is a GUID text in registry form ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}");
// keys are compared without regard to case everywhere. An entry without a display name
// counts as not registered. Folders are stored with the portable device path contracted
// and handed out expanded (CUtil::ReplaceU3DevicePath).
//
// Temporary registrations (databases linked until the program ends) behave like registered
// ones for every reader but are never written. The current database may be a temporary one:
// then its key is held as an override of [Datenbank] DefaultDB, which stays untouched.
//
// Konvert brings older registry formats to format 2 at start-up; it keeps a copy of the INI
// beside it ("<file>.vor-Konvertierung") before it changes anything, and every step is one
// atomic write of the file.
//
// What the registry needs of the database layer (deleting a database's files, counting its
// pictures, the remark of its info file) goes through CKuvoIniDatenbank, which the program
// installs (CKuvo::GetIniDatenbank) as DocumentServices::registryDatabase.
//
// Writes go through the INI engine, which turns every write of a read-only file into a silent
// no-op, so a read-only program INI is never changed. Without a registered program INI the
// registry reads as empty and writes nothing.
//
// Main thread only: the temporary list, the override key, the start-with-Shift flag and the
// database layer are plain process globals without locks.

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

/// One database of the registry, as every reader and writer passes it around.
struct DB_EINTRAG
{
    DB_EINTRAG() = default;
    DB_EINTRAG(const DB_EINTRAG&) = default;
    DB_EINTRAG& operator=(const DB_EINTRAG&) = default;
    virtual ~DB_EINTRAG() = default;

    QString GetDB() const { return m_strDB; }
    QString GetKnoten() const { return m_strKnoten; }

    QString m_strPath; ///< the database folder, device path expanded ("Path")
    QString m_strReadOnly; ///< "0" or "1" ("ReadOnly")
    QString m_strNoDup; ///< "1": links to picture files, "0": keeps copies ("NoDup")
    QString m_strDAOVersion; ///< "35" or "36" ("DAOVersion")
    QString m_strAlt; ///< the raw old-format registry line; only the upgrade sets it
    QString m_strKey; ///< the database key
    bool m_bMark = false; ///< "Mark"
    QString m_strKnoten; ///< folder of the entry in the management tree ("Knoten")
    bool m_bLink = false; ///< the whole database is linked; its files are never deleted here
    QString m_strDB; ///< display name ("DB")
    bool m_bHide = false; ///< hidden entry ("Hide")
    bool m_bSQLite = false; ///< SQLite database file, else Jet ("SQLite")
};

/// What the registry asks of the database layer. The layer implements it and registers it
/// as DocumentServices::registryDatabase; tests install a fake.
class CKuvoIniDatenbank
{
public:
    virtual ~CKuvoIniDatenbank() = default;

    /// Deletes the picture files and the folder of the database `eintrag`. True when they are
    /// gone; false leaves the registration in place.
    virtual bool DeleteDatenbankFiles(const DB_EINTRAG& eintrag) = 0;
    /// Number of pictures of `eintrag`, counted with the database opened read-only for a
    /// moment; -1 when it cannot be counted.
    virtual qint64 GetRecordAnzahl(const DB_EINTRAG& eintrag) = 0;
    /// The remark of the info file in `strFolder`; empty when there is none.
    virtual QString GetBemerkung(const QString& strFolder) = 0;
    /// The engine of the database in `strFolder` as the folder shows it: 1 SQLite, 0 Jet,
    /// -1 when the folder does not tell (no database file and no info file, or no folder).
    /// A layer that cannot look (the default) says -1.
    virtual int GetSQLiteOfFolder(const QString& strFolder)
    {
        (void)strFolder;
        return -1;
    }
};

class CKuvoIni
{
public:
    /// Bits of the write mask of WriteDB_Eintrag and WriteDB_EintragSection. "Hide" is written
    /// (or removed) on every write, whatever the mask. 0x100 selects nothing.
    enum Maske : int {
        MASK_DB = 0x001,
        MASK_PATH = 0x002,
        MASK_READONLY = 0x004,
        MASK_NODUP = 0x008,
        MASK_DAOVERSION = 0x010,
        MASK_KNOTEN = 0x020,
        MASK_MARK = 0x040,
        MASK_LINK = 0x080,
        MASK_SQLITE = 0x200,
        MASK_ALLE = 1023,
    };

    virtual ~CKuvoIni() = default;

    // --- Process state ---------------------------------------------------------------------

    /// The database layer (DocumentServices::registryDatabase; null: none). Without one, a
    /// database that keeps copies cannot be unregistered (its files could not be deleted),
    /// counts read as unknown and remarks as empty.
    static CKuvoIniDatenbank* Datenbank();

    /// The start-with-Shift flag (StartOptions::shiftAtStart): set by start-up when Shift
    /// was held; hidden entries are visible only while it is set.
    static bool IsShiftBeimStart();

    // --- Current database and counters ----------------------------------------------------

    /// The override key when one is set, else [Datenbank] DefaultDB.
    static QString GetDefaultDB();
    /// A key of a temporary entry becomes the override key ([Datenbank] DefaultDB stays); any
    /// other key empties the override and is written to DefaultDB.
    static void SetDefaultDB(const QString& strKey);
    static int GetAnzDB();
    static void SetAnzDB(int nAnzahl);
    /// The folder last used when choosing a database folder, device path expanded.
    static QString GetLastDBPath();
    /// Stores `strPath` with the device path contracted; a text that already holds the
    /// placeholder is stored as it is.
    static void SetLastDBPath(const QString& strPath);

    // --- Registered entries ---------------------------------------------------------------

    /// Replaces the contents of `arrKeys` with the keys of [Datenbank_Alle] in INI order and
    /// returns their number. Comment lines and empty names are skipped, and a key listed twice
    /// (in any case) counts once. When [Datenbank] AnzDB differs from the number it is
    /// corrected, with a line on the debug channel.
    static int GetAllDatenbankPkeys(QStringList& arrKeys);
    /// Reads section [strKey] into `eintrag`: the key is set, every other field reset, then
    /// filled from the section's lines (names without regard to case; a later line wins).
    /// Missing keys give empty texts and false; Mark, Link, SQLite and Hide are set only by
    /// the number 1.
    static void ReadDB_Eintrag(DB_EINTRAG& eintrag, const QString& strKey);
    /// ReadDB_Eintrag, then true when the entry has a display name and is not hidden (hidden
    /// ones count while the start-with-Shift flag is set). The record is filled in every case.
    /// `nMaske` does not restrict what is read.
    static bool GetDB_Eintrag(DB_EINTRAG& eintrag, const QString& strKey, int nMaske = MASK_ALLE);
    /// Writes the fields selected by `nMaske` (and Hide) into section [m_strKey] in one write.
    /// False when the record has no key or a text cannot be stored in an INI line (a line
    /// break, or a key the file cannot hold); nothing is written then. A read-only INI is not
    /// reported: the write is a no-op and the result true.
    static bool WriteDB_Eintrag(const DB_EINTRAG& eintrag, int nMaske);
    /// The same into the section `strSection`, whatever the record's key.
    static bool WriteDB_EintragSection(const DB_EINTRAG& eintrag, const QString& strSection, int nMaske);
    /// Registers a new database: a record without key gets a new key, [Datenbank_Alle] gets
    /// its line, its section gets all fields and AnzDB grows by one, all in one write. False
    /// when no key can be made or the record cannot be stored; nothing is written then.
    static bool AddDB_Eintrag(DB_EINTRAG& eintrag);
    /// Unregisters a database. Unless it is linked, its files are deleted first through the
    /// database layer; when that is not possible (no layer, or the layer fails) the
    /// registration stays and the result is false. A temporary entry is then only removed from
    /// the temporary list. A registered one loses its line in [Datenbank_Alle], its section
    /// (only when the key has the database-key form, so a damaged list can never remove a
    /// settings section) and one from AnzDB. A registered entry on a read-only or missing
    /// program INI is left alone, files included (false).
    static bool DeleteDB_Eintrag(const DB_EINTRAG& eintrag);

    /// True and the display name of `strKey` from the registry (GetDB_Eintrag), else from the
    /// temporary list; false with an empty name when neither knows it.
    static bool GetDBName(const QString& strKey, QString& strName);
    /// True and the mark of `strKey` (registry first, then temporary list); false when unknown.
    static bool GetMark(const QString& strKey, bool& bMark);
    /// Sets the mark of a registered entry (written with MASK_MARK) or of a temporary one (in
    /// memory). False when unknown.
    static bool SetMark(const QString& strKey, bool bMark);
    /// Appends every non-empty tree folder of the named registered entries that `arrKnoten`
    /// does not hold yet (compared without case; the first spelling is kept).
    static void GetKnotenList(QStringList& arrKnoten);
    /// True when a named entry (registered or temporary) has exactly this tree folder and
    /// display name, both non-empty, compared without regard to case.
    static bool ExistsDBName(const QString& strKnoten, const QString& strName);
    /// Inserts tree folder + display name in upper case (per character, so the length is kept)
    /// of every entry, registered and temporary, named or not.
    static void GetNameMap(QSet<QString>& mapNamen);
    /// Empties both lists (either may be null) and fills them with key and folder of every
    /// named entry, registered first, then temporary.
    static void GetAllPkeysAndPaths(QStringList* pKeys, QStringList* pPaths);
    /// 1 when a registered entry that GetDB_Eintrag accepts (named, and not hidden unless the
    /// start-with-Shift flag is set) carries the mark, or any temporary entry does; else 0.
    /// Registered entries are looked at first, in registry order.
    static int IsDatenbankMarkiert();
    /// Empties `arrKeys` and appends the key of every entry of GetAllPkeysAndPaths (registered
    /// first, then temporary) whose mark (GetMark) is set; a hidden entry counts only while
    /// the start-with-Shift flag is set.
    static void GetMarkierteDatenbanken(QStringList& arrKeys);

    /// The information text of a database (the tool tip of the management tree), four lines
    /// each ending in "\r\n": `strLabel` with the info file's remark in "  (...)" when the
    /// entry is known; the folder; "Bildanzahl = n"; how the pictures are kept. The count is
    /// taken from `*pnAnzahl` when given and not -1, else counted through the database layer
    /// and stored there (it stays -1, shown as 0, when it cannot be counted). The entry is
    /// looked for in the registry, then among the temporary ones; a hidden entry without Shift
    /// still shows the data read from its section.
    static QString GetDatenbankInfo(const QString& strLabel, const QString& strKey, qint64* pnAnzahl);
    /// The same text with `strAnzahl` standing for the count ("…" while a worker counts);
    /// nothing is counted.
    static QString GetDatenbankInfo(const QString& strLabel, const QString& strKey, const QString& strAnzahl);

    // --- Temporary entries ------------------------------------------------------------------

    /// Appends `pEintrag` to the temporary list, which owns it from now on. False for null.
    static bool AddTempDB_Eintrag(std::unique_ptr<DB_EINTRAG> pEintrag);
    static int GetTempAnzahl();
    /// Copies temporary entry `n` (1-based) into `eintrag` (all fields but m_bHide and
    /// m_strAlt) and returns the stored record, which stays owned by the list. Null, with
    /// `eintrag` unchanged, when `n` is out of range.
    static DB_EINTRAG* GetTempDB_Eintrag(DB_EINTRAG& eintrag, int n, int nMaske = MASK_ALLE);
    /// The same for the first entry whose key matches; null when none.
    static DB_EINTRAG* FindTempDB_Eintrag(DB_EINTRAG& eintrag, const QString& strKey, int nMaske = MASK_ALLE);
    /// Frees and removes the first entry with this key; empties the override key when it is
    /// this key.
    static void DeleteTempDB_Eintrag(const QString& strKey);
    /// Frees all temporary entries and empties the override key (the main window's closing).
    static void DeleteAllTempDB_Eintrag();

    // --- Upgrade of older formats -------------------------------------------------------

    /// Brings the program INI to registry format 2. True: start-up goes on (also when a
    /// read-only INI could not be changed). False: a message was shown (990 a step failed,
    /// 991 the INI is of a newer format) and start-up must stop. Before the first step the
    /// file is copied to "<file>.vor-Konvertierung" (or "-2", "-3" ... when that name is
    /// taken; an older copy is never overwritten). In portable mode an empty LastDBPath
    /// becomes "%U3_DEVICE_PATH%/Bilder".
    static bool Konvert();
    /// Format 0 (numbered keys holding "name|folder|read-only|no-copies|DAO") to format 1, in
    /// one write. A numbered key that already holds a database key (left by an interrupted
    /// upgrade) is kept as it is. Returns 1, or -1 when no database key can be made.
    static int Konvert_0To1();
    /// Format 1 (numbered keys holding database keys) to format 2 ([Datenbank_Alle]), in one
    /// write. Returns 2.
    static int Konvert_1To2();
};
