/*
 * Checks a typed date for the search dialogs; parsing fills a local first, so a rejected text
 * leaves `datum` as it was.
 */
#include "search/SuchFelder.h"

#include "core/Util.h"
#include "core/diag/Rueckmeldung.h"
#include "search/SucheIds.h"

#include <QtWidgets/QLineEdit>

bool SuchFelder::CheckDateEdit(QLineEdit& edit, COleDateTime& datum)
{
    COleDateTime gelesen;
    if (CUtil::ParseDateTime(edit.text(), gelesen)) {
        datum = gelesen;
        return true;
    }
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATUM_FALSCH);
    edit.setFocus();
    return false;
}
