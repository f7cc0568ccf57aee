#pragma once
// The program's standard file and folder dialogs. Every part of the program opens them
// through these functions, which keep the German filters of the Windows program (stored
// in the "Text|*.ext|...||" form) and the three filter indexes it remembers for the
// program's lifetime: picture save (3 at first), file save (1) and file open (1).
//
// The dialogs themselves are Qt's file dialogs. What the wrappers decide (filters,
// start folder, remembered indexes, what happens with the answer) is kept apart from
// showing the dialog: each wrapper fills a FileDialogAnfrage and hands it to the
// runner, which shows the dialog and fills a FileDialogErgebnis. The default runner
// uses QFileDialog; the picture dialogs with preview and quality controls install their
// own, tests install a fake.
//
// No dialog starts in the process's working folder: each starts in the folder its caller
// names (the folder given, else the folder of the proposed path), else in the folder it
// was last accepted in during this run, else in the user's picture folder, else in the
// home folder (StartOrdner). Callers that keep a dialog's last folder in the INI pass it
// as the folder or path they give.
//
// GUI thread only; the remembered indexes, folders and the runner are process-wide and
// unlocked.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class PrivateProfile;
class QFileDialog;
class QWidget;

/// What one dialog is to show.
struct FileDialogAnfrage
{
    enum Art { Oeffnen, Speichern, Ordner };

    Art art = Oeffnen;
    /// Owner window; null = the active window.
    QWidget* pParent = nullptr;
    QString strTitel;
    /// Dialog template of the Windows program (180 picture open with preview, 183 picture
    /// save with quality), 0 for the plain dialogs; a runner picks its dialog by it.
    int nTemplate = 0;
    /// Folder the dialog starts in (empty, missing or a Windows path: see
    /// FileDialogs::StartOrdner).
    QString strStartOrdner;
    /// File name (or full path) the dialog proposes.
    QString strDateiname;
    /// Filters in Qt's form ("Text (*.jpg *.jpeg)"), see FileDialogs::ConvertFilter.
    QStringList filter;
    /// 1-based index of the filter shown first.
    int nFilterIndex = 1;
    /// Appended when the user types a name without extension (no dot); empty = none.
    QString strDefaultSuffix;
    bool bUeberschreibenFragen = false;
    bool bDateiMussExistieren = false;
    /// Picture save dialog: JPEG quality and "save with all picture properties".
    int nQualitaet = 100;
    bool bEigenschaften = false;
    /// Picture save dialog: the INI that "save with all picture properties" is read from and
    /// written to; null = the program INI.
    PrivateProfile* pIni = nullptr;
    /// Names the dialog whose last folder is remembered; empty = the kind, template and
    /// filters of the request (see FileDialogs::OrdnerSchluessel).
    QString strOrdnerSchluessel;
};

/// What the user did in the dialog.
struct FileDialogErgebnis
{
    bool bOk = false;
    /// The chosen file or folder (folders without trailing "/").
    QString strPfad;
    /// 1-based index of the filter chosen.
    int nFilterIndex = 1;
    /// Picture save dialog: the values when the dialog closed (on Cancel too).
    int nQualitaet = 100;
    bool bEigenschaften = false;
};

class FileDialogs
{
public:
    /// The three dialog families whose last filter index is remembered.
    enum Familie { BildSpeichern, DateiSpeichern, DateiOeffnen };

    using Runner = std::function<FileDialogErgebnis(const FileDialogAnfrage&)>;

    // ---- Pieces without a dialog ----------------------------------------------------------

    /// Turns a filter of the Windows form ("Text|*.a;*.b|Text2|*.c||") into Qt filters
    /// ("Text (*.a *.b)"). Pairs are read up to two bars in a row (the end of a Windows
    /// filter list); a description without pattern at the end is dropped. "*.*" becomes "*" (on Linux "*.*"
    /// misses names without a dot), and "*.jpg" and "*.tif" bring "*.jpeg" and "*.tiff" along, which the
    /// Windows dialog matched through short names and the descriptions promise. The description keeps its own
    /// text; the dialog hides the added pattern part.
    static QStringList ConvertFilter(const QString& strFilter);
    /// The filter index the picture save dialog starts with for `strPfad`: 1 ".bmp",
    /// 2 ".gif", 3 ".jpg"/".jpeg", 4 ".png", 5 ".tif"/".tiff" (without case), else the
    /// remembered index.
    static int BildSaveFilterIndex(const QString& strPfad);
    /// The remembered index of a family.
    static int RememberedFilterIndex(Familie familie);
    /// Back to the start values (3, 1, 1), as at program start.
    static void ResetFilterIndexes();

    /// The folder the dialog of `anfrage` starts in, an existing folder without trailing "/":
    /// `strStartOrdner`; else the folder of an absolute `strDateiname`; else the folder the
    /// same dialog (OrdnerSchluessel) was last accepted in during this run; else the user's
    /// picture folder; else the home folder. Folders that do not exist and Windows paths of
    /// old data are passed over.
    static QString StartOrdner(const FileDialogAnfrage& anfrage);
    /// Which dialog `anfrage` is, for its remembered folder: `strOrdnerSchluessel` when set,
    /// else made of the kind, the template, the title of a folder chooser and the filters.
    static QString OrdnerSchluessel(const FileDialogAnfrage& anfrage);
    /// Notes that the dialog of `anfrage` was accepted with `strPfad` (a file, or the folder
    /// chosen by a folder chooser): its folder is where that dialog starts next time.
    static void MerkeOrdner(const FileDialogAnfrage& anfrage, const QString& strPfad);
    /// Forgets every remembered folder, as at program start.
    static void ResetOrdner();

    /// Installs the runner that shows the dialogs; an empty function brings back the
    /// default (QFileDialog). Whatever the runner, an accepted answer is noted with
    /// MerkeOrdner.
    static void SetRunner(Runner runner);
    /// The QFileDialog the default runner shows for `anfrage`, set up but not shown.
    static std::unique_ptr<QFileDialog> CreateDialog(const FileDialogAnfrage& anfrage);
    /// Sets up `dialog` for `anfrage` as CreateDialog does (mode, filters, start folder from
    /// StartOrdner, proposed name, suffix); the dialogs with extra controls set up
    /// themselves with it.
    static void SetupDialog(QFileDialog& dialog, const FileDialogAnfrage& anfrage);
    /// The 1-based index of `filter` among `dialog`'s name filters, or 0. The widget dialog
    /// reports the chosen filter without its pattern part when the details are hidden
    /// ("Text (*.a)" for "Text (*.a) (*.a *.b)"), so both forms are recognised.
    static int FilterIndex(const QFileDialog& dialog, const QString& filter);
    /// The 1-based index of the filter `dialog` shows now, or 0.
    static int FilterIndex(const QFileDialog& dialog);
    /// Shows `anfrage` in a plain QFileDialog, whatever runner is installed: a runner that
    /// only takes some templates hands the others back here.
    static FileDialogErgebnis RunDefault(const FileDialogAnfrage& anfrage);

    // ---- The dialogs ----------------------------------------------------------------------

    /// Lets the user choose a folder, starting at `strOrdner` (a trailing "/" is
    /// ignored). True and `strOrdner` replaced by the chosen folder (no trailing "/");
    /// false and `strOrdner` unchanged when cancelled.
    static bool BrowseForFolder(const QString& strTitel, QString& strOrdner, QWidget* pParent = nullptr);
    /// The picture open dialog (filter "Alle Bilddateien" first); the chosen path or empty.
    static QString DlgBildOpen(const QString& strDateiname, QWidget* pParent = nullptr);
    /// The picture save dialog; its filter follows the extension of `strPfad`. The JPEG
    /// quality starts at [SaveOptions] SaveQuality of `ini` (100) and is written back after
    /// the dialog, on Cancel too (nothing is written to a read-only INI). `pbEigenschaften`
    /// (may be null = off) gives the start of "save with all properties" and receives the
    /// choice on OK. The chosen path, or empty when cancelled.
    static QString DlgBildSave(const QString& strPfad, PrivateProfile& ini, bool* pbEigenschaften = nullptr,
        QWidget* pParent = nullptr);
    /// The generic save dialog. `nFilterIndex` other than -1 becomes the family's
    /// remembered index first. A path ending in "/" is the start folder and is emptied.
    /// 1 and `strPfad` replaced when chosen, 0 when cancelled.
    static int DlgFileSave(
        QString& strPfad, const QString& strFilter, int nFilterIndex = -1, QWidget* pParent = nullptr);
    /// The generic open dialog; as DlgFileSave, the file must exist.
    static int DlgFileOpen(
        QString& strPfad, const QString& strFilter, int nFilterIndex = -1, QWidget* pParent = nullptr);
    /// Open dialog for sound files; the chosen path or empty.
    static QString DlgWavOpen(const QString& strDateiname, QWidget* pParent = nullptr);
    /// Asks where to save a copy of `strQuelle` (same type only) and copies it there,
    /// replacing an existing file. The path of the copy, or empty when cancelled, when the
    /// user chose another extension (string 260) or when the copy failed (system error box).
    static QString DlgSaveCopy(const QString& strQuelle, QWidget* pParent = nullptr);

private:
    static FileDialogErgebnis run(const FileDialogAnfrage& anfrage);
    static int dlgFile(FileDialogAnfrage::Art art, Familie familie, QString& strPfad,
        const QString& strFilter, int nFilterIndex, QWidget* pParent);
};
