#pragma once
// Path, file and folder helpers of CUtil: the split path, folder creation, existence and
// medium queries, deletion (to the desktop trash on request), the recursive file search,
// tree copying and folder clearing. The file dialogs live in ui/filedialogs/FileDialogs.h.
//
// Paths are Linux paths with "/". A folder path that these helpers return ends with "/".
// Windows paths kept as text in old data ("D:\Fotos\a.jpg", "\\server\share\a.jpg",
// "\Fotos\a.jpg") are split and made absolute as text, with "\" and "/" both taken as
// separators; they are never opened: every helper that touches the disk treats them as
// missing (a drive-to-folder mapping elsewhere turns them into Linux paths first).
//
// Folder searches and copies never follow a symbolic link to a folder, so a link that
// points back up the tree cannot make them run forever.
//
// Threads: GUI thread only. What the helpers must tell the user (Esc poll, count pane,
// progress bar, error boxes, questions) goes through CRueckmeldung (core/diag/Rueckmeldung.h),
// which the shell installs once at start-up; without it nothing is shown, Esc is never
// pressed and questions are answered "Abbrechen". The search and the copy report their
// progress to an object the caller hands in (DateiSucheMelder, KopierMelder).

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

class CMyWaitCursor;

/// Number of the progress messages that long helpers send to a receiver their caller
/// names (WM_USER + 1 in the Windows program; kept because callers switch on it).
constexpr unsigned MSG_FORTSCHRITT = 0x0400 + 1;

/// The record a folder search reports: the folder being scanned and the file just found
/// (its full path; empty when the message announces the folder).
struct DATEISUCHE_MELDUNG
{
    QString strVerzeichnis;
    QString strDatei;
};

/// What a folder search asks while it runs. The defaults ask the installed
/// CRueckmeldung and send no messages; a caller that wants progress messages overrides
/// Meldung, tests override everything.
class DateiSucheMelder
{
public:
    virtual ~DateiSucheMelder() = default;

    /// The Esc poll, asked before each folder entry when DATEISUCHE::bAbbruchMitEsc is
    /// set; true ends the scan of the current folder.
    virtual bool IsAbbruch();
    /// Shows how many files were found so far (when DATEISUCHE::bAnzahlAnzeigen is set).
    virtual void ShowFoundCount(qsizetype nAnzahl);
    /// Message `nMeldung` (sent only when DATEISUCHE::nMeldung is not 0). For a folder
    /// announcement an answer of 1 skips that folder entirely; for a file found, 1 ends
    /// the scan of the current folder (a receiver that wants to stop the whole search
    /// answers 1 to every later message as well). Any other answer goes on.
    virtual int Meldung(unsigned nMeldung, const DATEISUCHE_MELDUNG& meldung);
};

/// Parameter block of CUtilPfad::SearchFiles, filled by the caller.
struct DATEISUCHE
{
    /// Wanted extensions in upper case, each with its dot and followed by ";"
    /// (".JPG;.PNG;"). Null or empty takes every file.
    const QString* pstrExtensionen = nullptr;
    /// Descend into sub-folders (never through a symbolic link).
    bool bRekursiv = false;
    /// Receives the full path of every file found, appended at its end. Must be set.
    QStringList* pErgebnis = nullptr;
    /// The caller's wait cursor, shown again before each folder entry; may be null.
    CMyWaitCursor* pWaitCursor = nullptr;
    /// Show the result count after each file found.
    bool bAnzahlAnzeigen = false;
    /// Ask the Esc poll before each folder entry.
    bool bAbbruchMitEsc = false;
    /// Receiver of the polls and messages; null = the defaults of DateiSucheMelder.
    DateiSucheMelder* pMelder = nullptr;
    /// Message number handed to pMelder->Meldung (callers pass MSG_FORTSCHRITT);
    /// 0 = no messages.
    unsigned nMeldung = 0;
};

/// Receiver of the progress messages of CUtilPfad::CopyDirectoryTree.
class KopierMelder
{
public:
    /// wParam values of the messages.
    enum { KOPIEREN_START = 1, KOPIEREN_POSITION = 2, KOPIEREN_ENDE = 3, KOPIEREN_FEHLER = 4 };

    virtual ~KopierMelder() = default;
    /// One message: START with lParam = number of files, POSITION with the 1-based number
    /// of the current file (at most once a second), ENDE with the number of files + 1,
    /// FEHLER with lParam 0 and the German error text of one file that failed.
    virtual void Meldung(unsigned nMeldung, int wParam, qint64 lParam, const QString& strText) = 0;
    /// Asked before each file: true stops the copy there. The files copied so far stay
    /// and CopyDirectoryTree gives 0.
    virtual bool IsAbbruch() { return false; }
    /// The file `strZiel` was written (not for a file left out as already archived).
    virtual void Kopiert(const QString& strZiel) { Q_UNUSED(strZiel); }
};

/// Optional parameter block of CUtilPfad::CopyDirectoryTree.
struct KOPIEROPTIONEN
{
    /// Receiver of the progress messages; null = the main frame's progress bar and an
    /// error box that ends the copy at the first failure.
    KopierMelder* pWnd = nullptr;
    unsigned nMeldung = 0;
    /// Copy only files changed since the last copy. Linux keeps no archive attribute:
    /// a file counts as unchanged when the target exists with the same size and a
    /// modification time within two seconds of the source's (every copy carries the
    /// source's time over).
    bool bNurArchiv = false;
    /// Clearing the archive attribute has nothing to clear on Linux: the target's
    /// modification time is the mark. Kept so callers' blocks stay as they are.
    bool bArchivLoeschen = false;
    /// Files at the top of the tree that the caller copies itself (names, compared
    /// without regard to case), such as a database file that needs a consistent copy.
    QStringList auslassen;
};

class CUtilPfad
{
public:
    CUtilPfad() = default;
    virtual ~CUtilPfad() = default;

    // The split path: empty after construction, filled by SplitPath.
    QString m_strDrive; ///< "C:" for a Windows path with a drive letter, else empty
    QString m_strDir; ///< the directory with its trailing separator; empty when none
    QString m_strFname; ///< the file name without extension
    QString m_strExt; ///< the extension with its dot (".jpg"); empty when none

    // ---- Paths --------------------------------------------------------------------------

    /// Splits `path` into the four fields: the extension is the text from the last dot of
    /// the last component, the directory everything up to and including the last
    /// separator. Nothing is cut short (Linux paths may be longer than Windows limits).
    void SplitPath(const QString& path);
    /// Drive + directory of `path`: its folder with the trailing separator; empty for a
    /// bare name.
    static QString GetDriveAndDir(const QString& path);
    /// Makes `path` absolute against `base` (a split path): its drive or else the base's,
    /// its directory when that starts with a separator, appended to the base's directory
    /// when relative, the base's directory when empty; name and extension unchanged.
    static QString MakeAbsolutPath(const QString& path, const CUtilPfad& base);
    /// Where to find a bare file name: the program folder when the file is there, else
    /// the current folder when it is there, else the bare name (the program-folder path
    /// when the current folder cannot be read). A name with a directory part comes back
    /// unchanged.
    static QString FindFileInProgDir(const QString& name);
    /// The system's temporary folder with a trailing "/".
    static QString GetTempDir();
    /// `path` with a trailing "/" (unchanged when empty or already ending in one).
    static QString AddSeparator(const QString& path);

    // ---- Files and folders --------------------------------------------------------------

    /// 1 when the folder exists or was created with all missing parents, 0 on failure
    /// (also when the path or a parent names an existing file, and for Windows paths).
    static int CreatePath(const QString& folder);
    /// 1 = a file of that name exists (a dangling symbolic link counts as a file),
    /// -1 = a folder exists, 0 = nothing (or a Windows path).
    static int FileExists(const QString& path);
    /// 1 when `path` names an existing folder that can be entered, else 0.
    static int IsDirectory(const QString& path);
    /// 1 when the folder can be read and holds no entries, else 0.
    static int IsDirectoryEmpty(const QString& folder);
    /// The path as it exists on disk when only the case of its names differs (files
    /// copied from Windows); `path` itself when it exists exactly; empty when neither.
    /// Where several names match without case, the first in sorted order wins.
    static QString FindFileNoCase(const QString& path);
    /// 1 when the folder lies on a read-only mounted file system (a CD-ROM, a
    /// write-protected medium) or lacks its owner's write bit, else 0.
    static int IsReadOnlyMedium(const QString& folder);
    /// Space available to the caller on the volume of `path` in MB, with the same in KB
    /// in `*pnKB`; -1 (KB 0) when the volume cannot be queried (also when `path` does
    /// not exist).
    static qint64 GetFreeDiskSpaceMB(const QString& path, qint64* pnKB = nullptr);

    /// Deletes the file `path` when one exists (to the desktop trash with
    /// `bPapierkorb`), then removes its folder when that is empty and lies strictly
    /// inside `strErlaubterOrdner` (compared after resolving symbolic links); folders
    /// elsewhere, and that folder itself, are never removed, and an empty
    /// `strErlaubterOrdner` removes none. A failed plain delete shows the system error
    /// box and gives false; a failed move to the trash gives false silently (the file
    /// stays). A move counts only when the file landed inside a trash folder; the user's
    /// data folder (~/.local/share) is made first when missing. True when there was no
    /// file or it was deleted.
    static bool DeleteFileAndDirectory(
        const QString& path, bool bPapierkorb, const QString& strErlaubterOrdner);

    /// Copies `from` to `to`, replacing `to` atomically (a temporary file beside it,
    /// then a rename). The copy carries the source's modification time and permissions
    /// with the owner's write bit set. 0 on success, else the errno value; nothing is
    /// left behind on failure.
    static int CopyFileReplace(const QString& from, const QString& to);
    /// The incremental rule of KOPIEROPTIONEN::bNurArchiv: `target` is a regular file of
    /// the size of `source` whose modification time lies within two seconds of the
    /// source's. False when either cannot be read.
    static bool IsArchiviert(const QString& source, const QString& target);

    // ---- Version and times --------------------------------------------------------------

    /// The file version of one of our programs: TRUE with major << 16 | minor in `dwMS`
    /// and release << 16 | build in `dwLS`, read from the version note the build puts
    /// into each program (core/util/VersionNote.h). An empty `path` means the running
    /// program's file. FALSE (both 0) for every other file: a program without the note,
    /// a picture, a text, a damaged or unreadable file, a folder, a Windows path. The
    /// file is read piece by piece with every offset checked, never as a whole.
    static bool GetFileVersionNumbers(quint32& dwMS, quint32& dwLS, const QString& path = QString());
    /// The times of the file `path` in UTC: `creation` is its birth time where the file
    /// system records one, else the time of its last status change (Linux keeps no
    /// other creation time); `lastAccess` and `lastWrite` as the file system keeps them.
    /// TRUE when the file could be opened for reading and its times read; FALSE (outs
    /// unchanged) for a missing or unreadable file, a folder or other non-regular file
    /// and a Windows path.
    static bool GetFileTimes(
        const QString& path, QDateTime& creation, QDateTime& lastAccess, QDateTime& lastWrite);

    // ---- Search, copy and clear ---------------------------------------------------------

    /// Appends the files below `folder` that `suche` asks for to `suche.pErgebnis`, in
    /// the order the file system lists them. An unreadable folder yields nothing.
    static void SearchFiles(const QString& folder, DATEISUCHE& suche);
    /// Shows `nAnzahl` in the main window's picture-count pane.
    static void ShowFoundCount(qsizetype nAnzahl);
    /// Appends every picture file (SettingsKeys::BildTypen) below each folder to `ergebnis`.
    static void SearchBilddateien(const QStringList& folders, QStringList& ergebnis, bool bRekursiv);
    /// For each folder holding files, asks whether to delete them (string 259): Ja
    /// deletes its own files (not those of sub-folders; failures are ignored), Nein leaves
    /// them. 0 when the user answered Abbrechen, else 1.
    static int DeleteFolderFiles(const QStringList& folders);
    /// Copies every file below `source` to the same place below `target`, creating
    /// folders. "Korvinax.info" at the top of the tree is skipped unless `bInfoDatei`.
    /// With a receiver in `pOptionen` each failure is reported and the copy goes on;
    /// without one the first failure shows the system error box and ends the copy.
    /// 1 when every file was copied, else 0.
    static int CopyDirectoryTree(const QString& source, const QString& target, bool bInfoDatei,
        const KOPIEROPTIONEN* pOptionen = nullptr);

    /// True for a Windows path kept as text: drive letter, UNC or leading "\".
    static bool IsWindowsPath(QStringView path);
};
