#include "core/db/BasisSearch.h"

#include "core/db/Kuvo.h"
#include "core/db/RecordView.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <climits>
#include <vector>

bool CBasisSearch::MatchRow(const RecordView&)
{
    return true;
}

quint32 CBasisSearch::RowParts() const
{
    return RecordView::TEIL_ALLES;
}

quint32 CBasisSearch::RowAdditionalParts() const
{
    return RecordView::ZUSATZ_ALLE;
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

    // Walked from the end, the rejected ones are only noted; one stable pass takes them out
    // afterwards (erasing each at once would move the rest of the list every time). Esc
    // leaves the pictures not walked yet, at the front, as they were.
    std::vector<bool> raus(size_t(n), false);
    bool bRaus = false;
    qsizetype k = 0;
    for (qsizetype i = n - 1; i >= 0; --i) {
        const CBild* pBild = liste.GetAt(i);
        if ((bNurMarkierte && !(pBild->m_nFlags & CBild::FLAG_SELECTED)) || !MatchPicture(*pBild)) {
            raus[size_t(i)] = true;
            bRaus = true;
        }
        ++k;
        if (!fortschritt.step(k))
            break;
        if (fortschritt.updated())
            SetHauptfensterTitel(
                IsHauptfensterMinimiert() ? QString::asprintf("%d%%", fortschritt.percent()) : strTitel);
    }
    if (bRaus) {
        for (CBild* pBild : liste.RemoveWhere(raus))
            delete pBild;
    }
    fortschritt.end();
    SetHauptfensterTitel(strTitel);
    return true;
}
