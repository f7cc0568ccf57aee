#pragma once
// Where the program INI lives. Normally in the user's configuration folder:
// "$XDG_CONFIG_HOME/Korvinax/Korvinax.ini", "$HOME/.config/Korvinax/Korvinax.ini" when that
// variable is unset, empty or relative (relative values are invalid for it and ignored). The
// folder is created when missing; nothing is moved, because no older location exists on Linux.
// In portable mode ("U3_APP_DATA_PATH" set) the INI lies in that folder under the program's
// name, as on the removable drives of the Windows program; when that folder cannot be made the
// normal location is taken. When no location is usable (no home, a file where the folder
// should be) there is no INI: the caller traces it and runs on the settings' defaults.
//
// choose decides from the folders it is given and touches the disk only to look for the INI
// and to create its folder, so tests run it on temporary folders; fromEnvironment collects the
// folders of this process. A "Ini=" switch replaces the result later (CMyCommandLineInfo).

#include <QtCore/QString>

class IniLocation
{
public:
    struct Inputs
    {
        /// Portable mode is on ("U3_APP_DATA_PATH" is set, see CUtilUmgebung::IsU3Mode).
        bool portableMode = false;
        /// The value of "U3_APP_DATA_PATH".
        QString portableFolder;
        /// The value of "XDG_CONFIG_HOME" (may be empty).
        QString xdgConfigHome;
        /// The user's home folder.
        QString home;
        /// The program file; its name names the portable INI.
        QString programFile;
    };

    struct Result
    {
        /// The program INI's path; empty when no location is usable.
        QString iniFile;
        /// The configuration folder when the INI lies there (without a trailing "/");
        /// empty in portable mode and when no location is usable.
        QString iniFolder;
        /// The folder that could not be created when no location is usable (for the trace);
        /// empty otherwise.
        QString failedFolder;

        bool operator==(const Result&) const = default;
    };

    /// The INI location for `eingaben` (see the overview). Creates the configuration folder
    /// (with its parents) when the INI is not there yet; never creates the INI itself.
    static Result choose(const Inputs& inputs);

    /// The inputs of this process: its environment, QDir::homePath and the program file.
    static Inputs fromEnvironment();
};
