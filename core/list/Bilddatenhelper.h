#pragma once
// CBilddatenhelper: the value lists of the additional data, reading side.
//
// Five fields of a picture's additional data (Bildtyp, Aufnahme, Bewertung, Fotograf,
// Rechte) hold a one-byte code whose text lies in a value list shared by every database:
// the file "KeyWort.ini", one section per field ("BILDTYP", "AUFNAHME", "BEWERTUNG",
// "FOTOGRAF", "RECHTE"), one line "<code>=<text>" per entry.
//
// Where the file lies: the folder in the program INI's [SharedPath] TextTreePath, or,
// when that key is missing, the folder of the program INI itself ($XDG_CONFIG_HOME/Korvinax
// in normal mode, the portable folder in portable mode). A key that is present but empty
// means "no value lists": the path is empty and every read gives nothing. The folder may
// be shared by several users (a network mount); it is read fresh at every call.
//
// Lives in the core because the shown list's sort orders pictures by these texts; the
// combo-box side (filling, adding, renaming) belongs to the search library
// (search/BilddatenhelperDlg.h), which writes entries through the functions here.
//
// Everything is static. Reading: a missing file or section reads as empty, never as an
// error. Writing goes through the INI engine (atomic replace; a file without its owner's
// write bit is never written) and reports failure to the caller. New codes are taken from
// the file as it is at the moment of writing, not from a list loaded earlier, because
// several users may add to the same shared file. Main thread only (the program INI object
// is not locked).

#include <QtCore/QString>
#include <QtCore/QStringList>

class PrivateProfile;

class CBilddatenhelper
{
public:
    CBilddatenhelper() = default;
    virtual ~CBilddatenhelper() = default;

    /// Highest code a picture can carry (one unsigned byte); also the search's code for
    /// an empty field ("[*LEER*]").
    static constexpr int CODE_MAX = 255;
    static constexpr int LEER_CODE = 255;
    /// Highest code a new entry may get: 255 is the search's empty field and the stored
    /// "none", and 256 does not fit the picture's byte.
    static constexpr int CODE_NEU_MAX = 254;
    /// Section and key of the last signature handed out.
    static constexpr const char* SIGNATUR = "SIGNATUR";

    /// Folder of the value lists when [SharedPath] TextTreePath is missing: the folder of
    /// `programIni`'s file, or $XDG_CONFIG_HOME/Korvinax when no program INI is given.
    static QString GetDefaultKeyWortFolder(const PrivateProfile* programIni);

    /// Full path of "KeyWort.ini" from the program INI `programIni`: the TextTreePath
    /// folder (or the default folder when the key is missing) with a "/" appended unless
    /// it ends in "/" or "\", then "KeyWort.ini". Empty when TextTreePath is present but
    /// empty. Does not look at the disk.
    static QString GetKeyWortIniPath(const PrivateProfile& programIni);
    /// The same from the program INI (DocumentServices::programProfile); without
    /// one, the default folder.
    static QString GetKeyWortIniPath();

    /// Text of `code` in `section` of the value-list file `keyWortIni`: the value of the
    /// key written as the decimal code, trimmed; empty when the file, section or key is
    /// missing.
    static QString GetKeyWortText(const PrivateProfile& keyWortIni, const QString& section, int code);
    /// The same on the file GetKeyWortIniPath() names.
    static QString GetKeyWortText(const QString& section, int code);

    /// Empties `list`, then fills it from `section` indexed by code: its size is the
    /// highest code of the section + 1, codes without an entry hold an empty text, and of
    /// two lines with the same code the later one wins. Lines are taken as
    /// CIniFile::ReadSection reads them (comments and lines without "=" skipped, value cut
    /// at its last ";", both trimmed); a key is read like atol (non-numeric = 0). Keys
    /// below 0 or above CODE_MAX are skipped: no picture can carry them. A missing file or
    /// section leaves the list empty.
    static void ReadKeyWortSection(
        const PrivateProfile& keyWortIni, const QString& section, QStringList& list);
    /// The same on the file GetKeyWortIniPath() names.
    static void ReadKeyWortSection(const QString& section, QStringList& list);

    /// The code a new entry of `section` gets: one above the highest code of the file as
    /// it is now and of `hoechsterGeladen` (the highest code the caller's loaded list
    /// holds; -1 for none), 1 for an empty list. Keys outside 0..CODE_MAX are not codes and
    /// are passed over. A result above CODE_NEU_MAX means no code is left: the caller
    /// refuses the entry.
    static int NaechsterCode(const PrivateProfile& keyWortIni, const QString& section, int hoechsterGeladen);

    /// Writes the entry "<code>=<text>" into `section`. False, with the file unchanged and
    /// the reason in `fehler` (when given), when the file could not be written: no owner
    /// write bit, a missing folder, a full disk, a text holding a line break.
    static bool WriteKeyWortEntry(PrivateProfile& keyWortIni, const QString& section, int code,
        const QString& text, QString* fehler = nullptr);

    /// The value of key "SIGNATUR" in section "SIGNATUR"; empty when missing.
    static QString GetLastSignatur(const PrivateProfile& keyWortIni);
    static QString GetLastSignatur();
    /// Writes that value; false when the file could not be written (see WriteKeyWortEntry)
    /// or GetKeyWortIniPath() is empty.
    static bool SetLastSignatur(PrivateProfile& keyWortIni, const QString& text);
    static bool SetLastSignatur(const QString& text);

    /// The system's text for a failed write of `path` (read-only file, missing folder),
    /// for message 276.
    static QString SchreibfehlerText(const QString& path);
};
