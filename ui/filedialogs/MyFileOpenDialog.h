#pragma once
// CMyFileOpenDialog: Qt's own (non-native) file dialog with room for extra controls, whose
// events arrive as virtual operations: initialisation done (first show), file OK with a
// veto, folder changed, selection changed and filter changed. The picture open and save
// dialogs derive from it and add their controls to the dialog's grid (Grid()).
//
// The native dialogs of the desktop cannot take extra controls, so the widget dialog is
// forced. Paths are kept without any length limit. GUI thread only.

#include <QtCore/QString>
#include <QtWidgets/QFileDialog>

struct FileDialogAnfrage;
class QGridLayout;

class CMyFileOpenDialog : public QFileDialog
{
public:
    /// Sets the dialog up for `anfrage` (mode, filters, start folder, proposed name) as the
    /// program's plain file dialogs are. The owner is `anfrage.pParent`, else the active
    /// window.
    explicit CMyFileOpenDialog(const FileDialogAnfrage& anfrage);
    ~CMyFileOpenDialog() override;

    /// The folder the dialog last reported (its start folder after the first show).
    const QString& Folder() const { return m_strFolder; }
    /// The full path last selected in the file list.
    const QString& File() const { return m_strFile; }

    /// Runs OnInitDone once and reports the start folder, as the first show does; tests and
    /// callers that need the controls set up before showing call it themselves.
    void InitDone();

    /// The OK press: asks OnFileOK, and a veto keeps the dialog open.
    void accept() override;

protected:
    /// The grid of Qt's dialog: row 0 the folder line, row 1 the lists, rows 2 and 3 the
    /// name and filter fields with the buttons in column 2. Extra controls go into
    /// column 3 (beside everything) or row 4 (below).
    QGridLayout* Grid() const;

    /// Called once before the first show; the start folder is reported through
    /// OnFolderChanged right after it.
    virtual void OnInitDone() { }
    /// The user confirmed a file: set `bVeto` to keep the dialog open.
    virtual void OnFileOK(bool& bVeto) { (void)bVeto; }
    virtual void OnFolderChanged(const QString& strFolder) { (void)strFolder; }
    virtual void OnSelChanged(const QString& strFile) { (void)strFile; }
    /// `nIndex` is 1-based, as the filter list of the request counts.
    virtual void OnTypeChanged(int nIndex) { (void)nIndex; }

    /// Reports `strFolder` as the current folder (once per change) through OnFolderChanged.
    void MeldeFolder(const QString& strFolder);

    void showEvent(QShowEvent* event) override;

private:
    void MeldeFilter(const QString& filter);

    QString m_strFolder;
    QString m_strFile;
    bool m_bInitDone = false;
};
