#pragma once
// The row most dialogs end with: OK (the default button) and "Abbrechen" at the right,
// named ctl_1 and ctl_2 as their commands, wired to the dialog's accept and reject (a
// dialog's own accept runs, as it overrides QDialog's).

class QDialog;
class QHBoxLayout;
class QPushButton;

struct DialogKnoepfe
{
    QPushButton* ok = nullptr;
    QPushButton* abbrechen = nullptr;
    /// The row: a stretch, then the two buttons; the caller adds it to its layout.
    QHBoxLayout* zeile = nullptr;
};

DialogKnoepfe OkAbbrechen(QDialog* dialog);
