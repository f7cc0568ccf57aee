#include "core/db/BasisSearch.h"

#include "core/db/Kuvo.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"

#include <climits>

bool CBasisSearch::MatchRow(const RecordView&)
{
    return true;
}

bool CBasisSearch::Search(CMyWaitCursor& warten)
{
    CSignal sig("CBasisSearch::Search", __FILE__, __LINE__);
    if (!m_pBildArray)
        return true;
    CBildArray& liste = *m_pBildArray;
    const qsizetype n = liste.GetSize();
    const bool bNurMarkierte = m_nSearchScope == SEARCH_MARKIERTE;
    ProgressScope::Options optionen;
    optionen.pollEsc = true;
    optionen.countInStatus = true;
    optionen.waitCursor = &warten;
    ProgressScope fortschritt(n, StringTable::load(Res::IDS_SUCHE_BILDDATEIEN), optionen);
    const QString strTitel = GetHauptfensterTitel();

    qsizetype k = 0;
    for (qsizetype i = n - 1; i >= 0; --i) {
        CBild* pBild = liste.GetAt(i);
        const bool bRaus
            = (bNurMarkierte && !(pBild->m_nFlags & CBild::FLAG_SELECTED)) || !MatchPicture(*pBild);
        if (bRaus) {
            liste.RemoveAt(i);
            delete pBild;
        }
        ++k;
        if (!fortschritt.step(k))
            break;
        if (fortschritt.updated())
            SetHauptfensterTitel(
                IsHauptfensterMinimiert() ? QString::asprintf("%d%%", fortschritt.percent()) : strTitel);
    }
    fortschritt.end();
    SetHauptfensterTitel(strTitel);
    return true;
}
