#pragma once
// The start options: what the command line, the keyboard at start and the environment decided.
// One group of what the program installs into the core (CoreServices::start); a file that
// reads only this group includes only this header and reads it through current().

#include <QtCore/QString>

struct StartOptions
{
    /// Shift was held at start: hidden registry entries are visible (CKuvoIni).
    bool shiftAtStart = false;
    /// The command line's "ReadOnly" switch: every database opens read-only (CKuvo).
    bool commandLineReadOnly = false;
    /// The [Write] Intern switch: thumbnails from the embedded EXIF thumbnail (CBild).
    bool thumbnailIntern = false;
    /// Portable mode (CUtilUmgebung::InitPortableModeFromEnvironment fills both) and the
    /// device path "%U3_DEVICE_PATH%" stands for; ignored while portableMode is off.
    bool portableMode = false;
    QString portableDevicePath;

    /// This group of the installed set (CoreServices::current().start).
    static const StartOptions& current();
};
