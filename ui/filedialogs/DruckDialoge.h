#pragma once
// The program's print dialogs: the choice of printer and pages before a print, and the printer
// set-up ("Druckereinrichtung ..."). Both work on a QPrinter the caller owns (the program's one
// printer), which keeps what the user chose for the next print.
//
// As with the file dialogs (FileDialogs.h), showing the dialog is kept apart from the callers:
// each call fills a DruckDialogAnfrage and hands it to the runner. The default runner shows
// QPrintDialog and QPageSetupDialog; tests install a runner that sets the printer up (a PDF
// file, say) and answers, so no test ever shows a print dialog.
//
// GUI thread only; the runner is process-wide and unlocked.

#include <functional>

class QPrinter;
class QWidget;

/// What one print dialog is to show.
struct DruckDialogAnfrage
{
    enum Art { Drucken, Einrichten };

    Art art = Drucken;
    /// The printer the dialog sets up (never null).
    QPrinter* pDrucker = nullptr;
    /// Owner window; null = the active window.
    QWidget* pParent = nullptr;
};

class DruckDialoge
{
public:
    /// Shows the dialog of `anfrage`; true when the user confirmed it.
    using Runner = std::function<bool(const DruckDialogAnfrage&)>;

    /// Installs the runner that shows the dialogs; an empty function brings back the default.
    static void SetRunner(Runner runner);
    /// Shows `anfrage` in Qt's own dialog, whatever runner is installed.
    static bool RunDefault(const DruckDialogAnfrage& anfrage);

    /// The print dialog for `drucker`: true when the user asked to print, with the printer
    /// set as chosen; false when cancelled (the printer keeps its settings).
    static bool DruckDialog(QPrinter& drucker, QWidget* pParent = nullptr);
    /// The printer set-up for `drucker` (paper, orientation, margins of the device); true on OK.
    static bool DruckerEinrichten(QPrinter& drucker, QWidget* pParent = nullptr);
};
