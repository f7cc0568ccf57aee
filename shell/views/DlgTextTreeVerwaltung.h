#pragma once
// CDlgTextTreeVerwaltung: the keyword-tree administration. Of it the shell needs only the
// question whether the shared keyword tree file exists, which decides whether the text pane
// shows its keyword rows. The file lies in the keyword folder ([SharedPath] TextTreePath; a
// missing key stands for the program INI's folder, an empty value for no keyword folder at
// all, as for the value lists beside it). Main thread (it reads the program INI).

#include <QtCore/QString>

class PrivateProfile;

class CDlgTextTreeVerwaltung
{
public:
    /// Path of "KeyWort.txt" in the keyword folder named by `programIni`; empty when the
    /// INI names no keyword folder.
    static QString GetTextTreeFile(const PrivateProfile& programIni);
    /// True when the keyword tree file of the installed program INI exists.
    static bool ExistTextTreeFile();
};
