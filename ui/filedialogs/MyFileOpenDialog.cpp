/*
 * Turns the signals and overrides of Qt's file dialog into virtual hooks for deriving classes.
 * Folder, selection and filter signals pass through small relays that store or check the value
 * before the hook sees it, while showing and accepting the dialog go through InitDone and
 * OnFileOK.
 */
#include "ui/filedialogs/MyFileOpenDialog.h"

#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>

CMyFileOpenDialog::CMyFileOpenDialog(const FileDialogAnfrage& anfrage)
    : QFileDialog(anfrage.pParent ? anfrage.pParent : QApplication::activeWindow(), anfrage.strTitel)
{
    // The extra controls need the widget dialog; set before anything builds the native one.
    setOption(QFileDialog::DontUseNativeDialog);
    // Runs before the connects, so signals raised during the setup reach no hook. A virtual call
    // from this constructor would not reach a deriving class anyway; InitDone reports the start
    // folder later.
    FileDialogs::SetupDialog(*this, anfrage);
    connect(this, &QFileDialog::directoryEntered, this, &CMyFileOpenDialog::MeldeFolder);
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
        // Stored first, so File() is already current inside OnSelChanged.
        m_strFile = path;
        OnSelChanged(path);
    });
    connect(this, &QFileDialog::filterSelected, this, &CMyFileOpenDialog::MeldeFilter);
}

CMyFileOpenDialog::~CMyFileOpenDialog() = default;

QGridLayout* CMyFileOpenDialog::Grid() const
{
    return qobject_cast<QGridLayout*>(layout());
}

void CMyFileOpenDialog::InitDone()
{
    if (m_bInitDone)
        return;
    // Set before the hook runs, so an OnInitDone that itself leads back here does not run twice.
    m_bInitDone = true;
    OnInitDone();
    MeldeFolder(directory().absolutePath());
}

void CMyFileOpenDialog::showEvent(QShowEvent* event)
{
    InitDone();
    QFileDialog::showEvent(event);
}

void CMyFileOpenDialog::accept()
{
    bool bVeto = false;
    OnFileOK(bVeto);
    if (!bVeto)
        QFileDialog::accept();
}

void CMyFileOpenDialog::MeldeFolder(const QString& strFolder)
{
    // Exact comparison: two folders whose names differ by case are two folders here.
    if (strFolder.isEmpty() || strFolder == m_strFolder)
        return;
    m_strFolder = strFolder;
    OnFolderChanged(strFolder);
}

void CMyFileOpenDialog::MeldeFilter(const QString& filter)
{
    if (const int index = FileDialogs::FilterIndex(*this, filter); index > 0)
        OnTypeChanged(index);
}
