#pragma once
// Window positions stored in the INI and the frame-wise enabling of dialog controls.
//
// A window's position is kept in five keys of a section the caller names ("x", "y",
// "cx", "cy", "Maximize"; see SettingsKeys' window sections). The numbers are the window's
// normal (not maximised) rectangle in workspace coordinates, counted from the top-left
// corner of its screen's work area, as the Windows program stored them; restoring keeps
// the window on a screen that is still there (CUtilUmgebung::KeepOnMonitor). The
// rectangle is the window's own area without the frame the window manager adds: that
// frame is not known before a window is shown, and counting it would let the window
// grow with every save and restore.
//
// The arithmetic lives in core (CUtilUmgebung), which takes its screens from
// CUtilUmgebung::GetMonitorList, so tests hand in fake screens.
//
// GUI thread only.

#include <QtCore/QRect>
#include <QtCore/QString>

class PrivateProfile;
class QWidget;

class CFensterPosition
{
public:
    /// Writes the position of the top-level `window` into `section`. Nothing is written
    /// (false) for a null or non-top-level widget or one without a known normal rectangle,
    /// or when the write failed; a read-only INI is skipped silently (true).
    static bool SaveWindowRect(PrivateProfile& ini, const QString& section, const QWidget* window);
    /// The same on the program INI (CIniFile::ProgramProfile); false without one.
    static bool SaveWindowRect(const QString& section, const QWidget* window);

    /// Reads the stored position of `section`, keeps it on a screen and, when one was
    /// stored and `window` is given, moves and sizes the window to it (its stacking order
    /// and state stay as they are). Returns the rectangle in virtual-desktop coordinates,
    /// or CUtilUmgebung::MissingWindowRect() when none is stored. "Maximize" is the
    /// caller's to read.
    static QRect RestoreWindowRect(const PrivateProfile& ini, const QString& section, QWidget* window);
    /// The same on the program INI; the missing rectangle without one.
    static QRect RestoreWindowRect(const QString& section, QWidget* window);

    /// Enables or disables every descendant of `parent` (child windows excepted) whose
    /// rectangle lies wholly inside `frame`'s, the frame itself included, and has it
    /// repainted. Used by dialogs that switch a group of controls inside a group box.
    /// Nothing happens when either is null or `frame` is not `parent` or below it.
    static void EnableWindowsInRect(QWidget* parent, QWidget* frame, bool enable);
};
