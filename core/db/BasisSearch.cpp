#include "core/db/BasisSearch.h"
#include "resources/ResourceIds.h"

#include "core/record/Bild.h"
#include "core/list/BildArray.h"
#include "core/db/Kuvo.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "resources/StringTable.h"

#include <QtCore/QElapsedTimer>
#include <climits>

namespace {
}

bool CBasisSearch::Search(CMyWaitCursor& warten)
{
    CSignal sig("CBasisSearch::Search", __FILE__, __LINE__);
    if (!m_pBildArray)
        return true;
    CBildArray& liste = *m_pBildArray;
    const qsizetype n = liste.GetSize();
    const bool bNurMarkierte = m_nSearchScope == SEARCH_MARKIERTE;
    CRueckmeldung& rueck = Rueckmeldung();
    rueck.FortschrittStart(int(qMin<qsizetype>(n, INT_MAX)), StringTable::load(Res::IDS_SUCHE_BILDDATEIEN));
    const QString strTitel = GetHauptfensterTitel();
    QElapsedTimer uhr;
    uhr.start();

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
        if (uhr.elapsed() >= CKuvo::GetFortschrittIntervall()) {
            uhr.restart();
            rueck.SetStatusText(QString::asprintf("%lld/%lld", qlonglong(k), qlonglong(n)));
            rueck.FortschrittPos(int(k));
            if (rueck.IsAbbruch())
                break;
            warten.Restore();
            SetHauptfensterTitel(
                IsHauptfensterMinimiert() ? QString::asprintf("%d%%", int(k * 100 / n)) : strTitel);
        }
    }
    rueck.FortschrittEnde();
    SetHauptfensterTitel(strTitel);
    return true;
}
