#include "shell/doc/KorvinaxBildDokument.h"

#include "core/services/CoreServices.h"
#include "ui/filedialogs/FileDialogs.h"

QString CKorvinaxBildDokument::DlgBildSave(bool& withProperties)
{
    PrivateProfile* pIni = CoreServices::current().programProfile;
    if (!pIni)
        return QString();
    return FileDialogs::DlgBildSave(QString(), *pIni, &withProperties);
}
