#pragma once
// CBildFileDialoge: the runner of FileDialogs that shows the picture dialogs with their
// extra controls: template 180 the picture open dialog with previews, template 183 the
// picture save dialog with quality and "Speichern mit allen Bildeigenschaften". Every
// other request goes to the plain QFileDialog. The application installs it once at
// start-up (Install); tests that fake the dialogs install their own runner instead.
// GUI thread only.

struct FileDialogAnfrage;
struct FileDialogErgebnis;
class CBildFileOpenDialog;
class CBildFileSaveDialog;

class CBildFileDialoge
{
public:
    /// Makes this the runner of FileDialogs.
    static void Install();
    /// Shows the dialog `anfrage` asks for (modal) and returns what the user did.
    static FileDialogErgebnis Run(const FileDialogAnfrage& anfrage);

    /// The answer of a closed picture open dialog (`bOk`: it was accepted).
    static FileDialogErgebnis Ergebnis(const CBildFileOpenDialog& dialog, bool bOk);
    /// The answer of a closed picture save dialog; quality and the properties flag come
    /// back on Cancel too.
    static FileDialogErgebnis Ergebnis(const CBildFileSaveDialog& dialog, bool bOk);
};
