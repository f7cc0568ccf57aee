/*
 * Turns CKuvoIni's out-parameter and integer answers into a returned list and a bool, keeping no
 * state.
 */
#include "core/db/DatenbankMarken.h"

#include "core/db/KuvoIni.h"

namespace DatenbankMarken {

QStringList GetMarkierteDatenbanken()
{
    QStringList markiert;
    CKuvoIni::GetMarkierteDatenbanken(markiert);
    return markiert;
}

bool IsDatenbankMarkiert()
{
    return CKuvoIni::IsDatenbankMarkiert() != 0;
}

} // namespace DatenbankMarken
