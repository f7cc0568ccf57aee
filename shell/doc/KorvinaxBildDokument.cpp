/*
 * Opens the picture save dialog with the program INI, and without one returns an empty path,
 * leaving withProperties unchanged.
 */
#include "shell/doc/KorvinaxBildDokument.h"

#include "core/services/DocumentServices.h"
#include "ui/filedialogs/FileDialogs.h"

QString CKorvinaxBildDokument::DlgBildSave(bool& withProperties)
{
    PrivateProfile* pIni = DocumentServices::current().programProfile;
    if (!pIni)
        return QString();
    return FileDialogs::DlgBildSave(QString(), *pIni, &withProperties);
}
