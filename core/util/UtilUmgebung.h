#pragma once
// CUtil's helpers that tie the program to its surroundings: the portable mode with its
// device placeholder, the writable working copy of a read-only INI file, database keys
// (GUIDs), the processor clock, the system-information program, the screens and the
// stored window positions that must stay visible when screens change, fonts stored in
// one INI value, the clipboard and tool-tip tables.
//
// Everything here is static. Window positions are pure functions on rectangles and a
// list of screens (MONITORDATEN) that the caller may hand in, so placement works (and
// is tested) without a display; the QWidget side lives in ui/dialogs/FensterPosition.h.
//
// Portable mode: the program runs from a removable drive when "U3_APP_DATA_PATH" is set
// at start. Its device path ("U3_DEVICE_PATH") is either a Windows drive such as "E:"
// (old data, or a stick shared with the Windows program) or, on Linux, the folder the
// medium is mounted at ("/media/stick"). Folder paths of the database registry carry
// "%U3_DEVICE_PATH%" in place of the device path, so they stay valid when the medium
// gets another drive letter or mount point.
//
// Threads: GUI thread only. The portable state and the screen source come from the
// installed CoreServices; the list of INI copies is process-wide and unlocked.

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <span>

class PrivateProfile;
class QFont;
struct CoreServices;

/// One screen as the window placement sees it.
struct MONITORDATEN
{
    QString strDevice; ///< the screen's name (connector name, e.g. "HDMI-1")
    QRect rcMonitor; ///< whole screen in virtual-desktop coordinates
    QRect rcWork; ///< the part panels and docks leave free (equal to rcMonitor when unknown)
    bool bPrimary = false;
};

/// The fields of a Windows logical font, as the INI stores them in one value
/// ("height,width,escapement,orientation,weight,italic,underline,strikeout,charset,
/// outprecision,clipprecision,quality,pitchandfamily,face"). Heights are pixels: negative
/// = character (em) height, positive = cell height, 0 = default size.
struct LogFont
{
    static constexpr int FACESIZE = 31; ///< longest face name kept

    qint32 lfHeight = 0;
    qint32 lfWidth = 0;
    qint32 lfEscapement = 0;
    qint32 lfOrientation = 0;
    qint32 lfWeight = 0; ///< 0 = don't care, 400 normal, 700 bold
    quint8 lfItalic = 0;
    quint8 lfUnderline = 0;
    quint8 lfStrikeOut = 0;
    quint8 lfCharSet = 0;
    quint8 lfOutPrecision = 0;
    quint8 lfClipPrecision = 0;
    quint8 lfQuality = 0;
    quint8 lfPitchAndFamily = 0;
    QString lfFaceName;

    bool operator==(const LogFont&) const = default;
};

/// One row of a tool-tip table: the control's number and the number of its string.
struct TOOLTIP_EINTRAG
{
    int nControl;
    int nString;
};

class CUtilUmgebung
{
public:
    /// The placeholder that stands for the device path in stored paths.
    static constexpr const char* U3_PLATZHALTER = "%U3_DEVICE_PATH%";

    // ---- Portable mode ------------------------------------------------------------------

    /// True when the program runs in portable mode (StartOptions::portableMode).
    static bool IsU3Mode();
    /// The device path as given at start-up ("E:" or "/media/stick"); empty outside
    /// portable mode.
    static QString GetU3DevicePath();
    /// Fills the portable state of `services` from the environment (start-up, before the
    /// set is installed): portable mode is on when "U3_APP_DATA_PATH" is set; the device
    /// path is then the value of "U3_DEVICE_PATH", else empty.
    static void InitPortableModeFromEnvironment(CoreServices& services);
    /// In portable mode, expands (`bContract` false) every placeholder in `path` into the
    /// device path, or contracts (`bContract` true) a path that lies on the device: the
    /// device path at its start (a drive compared without regard to case and followed by
    /// anything, a mount folder compared exactly and followed by "/" or nothing) becomes
    /// the placeholder, the rest is kept. True when `path` changed. Nothing happens (false)
    /// outside portable mode, for an empty path, or while the device path is empty (so a
    /// stored placeholder is never lost). Other drives, other folders and UNC paths stay.
    static bool ReplaceU3DevicePath(QString& path, bool bContract);
    /// Portable mode's program INI: "<U3_APP_DATA_PATH>/<program name>.ini", its folder
    /// created (one level). A file there whose name differs only in case (the Windows
    /// program's "Korvinax.ini") is taken as it is. Empty when "U3_APP_DATA_PATH" is not
    /// set or the folder cannot be created; the caller then keeps its INI.
    static QString SetProfilePath();
    /// The same for a given folder and program file (the testable part of SetProfilePath).
    static QString MakeProfilePath(const QString& appDataFolder, const QString& programFile);

    // ---- INI working copy ---------------------------------------------------------------

    /// For an existing INI file without its owner's write bit: the path of a fresh copy in
    /// the temporary folder named "<GUID>.ini", private to the user and writable, made
    /// without overwriting anything. Otherwise (writable, missing, or the copy failed) the
    /// given path. Every copy made is remembered for DeleteWritableIniCopies.
    static QString GetWritableIniFile(const QString& iniPath);
    /// Deletes the copies GetWritableIniFile made in this run (each only while its path
    /// still names a regular file) and forgets them. Any other INI file, also one lying in
    /// the temporary folder, is never touched. Called at program end.
    static void DeleteWritableIniCopies();

    // ---- Keys, processor, system information ----------------------------------------

    /// A new database key: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, 38
    /// characters; empty when no GUID can be made.
    static QString NewGuidString();
    /// The first processor's highest clock in MHz: cpufreq's "cpuinfo_max_freq" (kHz),
    /// else the first "cpu MHz" line of /proc/cpuinfo; 0 when neither can be read.
    static unsigned GetProcessorMHz();
    /// The same from the given files (tests hand in fakes; an empty path is skipped).
    static unsigned GetProcessorMHz(const QString& cpuFreqFile, const QString& cpuInfoFile);
    /// Whether a processor of `mhz` meets `minMhz`. An unknown clock (0) counts as fast
    /// enough: a machine whose clock cannot be read must not lose features.
    static bool IsProzessorSchnellGenug(unsigned mhz, unsigned minMhz);
    /// The system-information program: the first of "hardinfo2", "hardinfo",
    /// "kinfocenter", "gnome-system-monitor" found in PATH. True with its full path in
    /// `path`; false with `path` empty when none is installed.
    static bool GetMsInfoPath(QString& path);
    /// The same, searching only `folders` (tests).
    static bool GetMsInfoPath(QString& path, const QStringList& folders);

    // ---- Screens and window positions -------------------------------------------------

    /// The system's screens (QGuiApplication::screens, the primary first); empty without
    /// a GUI application. Tests replace the source (UiServices::monitorSource).
    static QList<MONITORDATEN> GetMonitorList();
    /// Screen `index` of GetMonitorList: true with its name, whole rectangle and primary
    /// flag; false (outputs unchanged) for an index out of range.
    static bool GetMonitorData(int index, QString& device, QRect& rect, bool& primary);

    /// The rectangle that stands for "no position stored" (its left is 0x80000000).
    static QRect MissingWindowRect();
    static bool IsMissingWindowRect(const QRect& rect);

    /// Turns a stored rectangle (workspace coordinates: counted from the top-left corner
    /// of its screen's work area) into a visible rectangle in virtual-desktop coordinates:
    /// the screen nearest to its top-left corner is taken, the corner moved by the offset
    /// of that screen's work area; a corner outside the work area becomes the work area's
    /// top-left corner. The size never changes. A missing rectangle and an empty screen
    /// list leave it as it is.
    static void KeepOnMonitor(QRect& rect, const QList<MONITORDATEN>& screens);
    static void KeepOnMonitor(QRect& rect);
    /// The inverse step for saving: a window's rectangle in virtual-desktop coordinates
    /// turned into workspace coordinates of the screen nearest to its top-left corner.
    static QRect ToWorkspaceRect(const QRect& rect, const QList<MONITORDATEN>& screens);

    /// Writes "x", "y", "cx", "cy" (the workspace rectangle of `normalRect`, the window's
    /// rectangle while not maximised, in virtual-desktop coordinates) and "Maximize" into
    /// `section`, in one write. False when nothing was written because the rectangle is
    /// empty (no placement known) or the write failed; a read-only INI is skipped
    /// silently and gives true.
    static bool WriteWindowRect(PrivateProfile& ini, const QString& section, const QRect& normalRect,
        bool bMaximized, const QList<MONITORDATEN>& screens);
    /// Reads "x", "y", "cx", "cy" of `section` and keeps the rectangle on a screen.
    /// MissingWindowRect when a key is missing or the size is not positive.
    /// ("Maximize" is the caller's to read.)
    static QRect ReadWindowRect(
        const PrivateProfile& ini, const QString& section, const QList<MONITORDATEN>& screens);

    // ---- Fonts --------------------------------------------------------------------------

    /// The INI text of a font: 13 numbers and the face name, comma-separated.
    static QString FormatLogFont(const LogFont& lf);
    /// Reads an INI font text. Fields 1-5 are 32-bit numbers, 6-13 bytes (the low 8 bits
    /// of the number), field 14 the face name up to the next comma, cut to 31 characters.
    /// False with an all-zero `lf` when the text has fewer than 14 fields.
    static bool ParseLogFont(const QString& text, LogFont& lf);
    /// Reads (`bRead`) or writes the font value `key` of `section`. Reading a missing or
    /// damaged value gives an all-zero font and false. Writing gives true when written or
    /// when the INI is read-only (skipped by design), false when the write failed.
    static bool ReadWriteLOGFONT(
        bool bRead, LogFont& lf, PrivateProfile& ini, const QString& section, const QString& key);
    /// The same on the program INI (false without one).
    static bool ReadWriteLOGFONT(bool bRead, LogFont& lf, const QString& section, const QString& key);
    /// The Qt font of a logical font: pixel size from the height (a cell height is
    /// turned into the em height through the font's metrics), weight, italic, underline,
    /// strike-out, face, fixed pitch and family, antialiasing from the quality. Width,
    /// escapement, orientation, character set and precisions have no counterpart.
    static QFont LogFontToQFont(const LogFont& lf);
    /// The logical font of a Qt font: em height in pixels as a negative height (a point
    /// size is converted at 96 dpi, as on a standard Windows screen), weight, italic,
    /// underline, strike-out, face, quality, pitch and family; the other fields 0.
    static LogFont QFontToLogFont(const QFont& font);

    // ---- Clipboard and tool tips ----------------------------------------------------------

    /// Puts `text` on the clipboard as plain text. Without a clipboard (no GUI application)
    /// shows string 172 as an error and gives false.
    static bool CopyTextToClipboard(const QString& text);
    /// The text of string number of `nControl`'s row in `table` (which ends at its end or
    /// at a row with control 0); empty when the control has no row.
    static QString GetToolTipText(std::span<const TOOLTIP_EINTRAG> table, int nControl);
};
