#pragma once
// The file dialog of the picture-property files ("Exportieren/Importieren Bildeigenschaften ..."),
// installed by the application as UiServices::propertyFileDialog: the core's property-file
// reader and writer (core/image/BildEigenschaftDatei.h) ask through it for the file when they
// are called without a path. It is the program's generic save or open dialog (FileDialogs,
// with the remembered filter index of its family), so a test that installs a FileDialogs
// runner answers it like every other file dialog of the program.
//
// GUI thread only.

#include <QtCore/QString>

class EigenschaftsDateiDialog
{
public:
    EigenschaftsDateiDialog() = delete;

    /// The save (`bSpeichern`) or open dialog, starting at `strStart` (the last file used;
    /// a path ending in "/" is the folder), with `strFilter` in the "Text|*.ext||" form. The
    /// chosen path; empty when cancelled.
    static QString Zeige(bool bSpeichern, const QString& strStart, const QString& strFilter);
};
