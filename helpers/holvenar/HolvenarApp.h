#pragma once
// CHolvenarApp: the version-check program's application object. It reads no command line and
// no settings: the main program's pid and the update server come in its environment
// (KORVINAX_PID, KORVINAX_UPDATE_SERVER). It runs the one dialog and ends with it.
//
// SIGTERM, SIGHUP and SIGINT (a session that ends, a closed terminal, Ctrl+C) take the dialog's
// way out: a running fetch ends and the main program learns this program's file, so that it
// deletes it. The handler only writes the signal into a socket pair; the dialog's thread reads it.
//
// GUI thread only; one object per process.

#include "helpers/holvenar/HolvenarDlg.h"

class CHolvenarApp
{
public:
    CHolvenarApp();
    ~CHolvenarApp();
    CHolvenarApp(const CHolvenarApp&) = delete;
    CHolvenarApp& operator=(const CHolvenarApp&) = delete;

    /// Runs the dialog; the program's exit code.
    int Run();

    /// Sends the dialog's way out to `dlg` when one of the three signals arrives while it lives;
    /// false when the signals cannot be watched.
    static bool BeobachteSignale(CHolvenarDlg& dlg);
};
