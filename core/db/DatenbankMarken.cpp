#include "core/db/DatenbankMarken.h"

#include "core/db/KuvoIni.h"

namespace DatenbankMarken {

QStringList GetMarkierteDatenbanken()
{
    QStringList keys;
    CKuvoIni::GetAllPkeysAndPaths(&keys, nullptr);
    QStringList markiert;
    for (const QString& strKey : std::as_const(keys)) {
        bool bMark = false;
        if (CKuvoIni::GetMark(strKey, bMark) && bMark)
            markiert.append(strKey);
    }
    return markiert;
}

bool IsDatenbankMarkiert()
{
    return !GetMarkierteDatenbanken().isEmpty();
}

} // namespace DatenbankMarken
