/*
 * Picks the save or open dialog, which works on a copy of the start path, and returns an empty
 * string on cancel.
 */
#include "shell/services/EigenschaftsDateiDialog.h"

#include "ui/filedialogs/FileDialogs.h"

QString EigenschaftsDateiDialog::Zeige(bool bSpeichern, const QString& strStart, const QString& strFilter)
{
    QString strPfad = strStart;
    const int nGewaehlt = bSpeichern ? FileDialogs::DlgFileSave(strPfad, strFilter)
                                     : FileDialogs::DlgFileOpen(strPfad, strFilter);
    return nGewaehlt ? strPfad : QString();
}
