#include "core/record/UndoData.h"

#include "core/record/Bild.h"
#include "core/services/FeatureSlots.h"

void CUndoData::SetNeu(CBild& bild)
{
    // A text the caller already put in holds the picture's text: kept without a copy.
    for (int slot = 0; slot < TEXT_ANZAHL; ++slot)
        if (QString& strNeu = m_strNeu[size_t(slot)]; strNeu.isNull() || strNeu != bild.TextView(slot))
            strNeu = bild.GetText(slot);
    m_nSortNeu = bild.m_nSort;
    m_nMarkerNeu = (bild.m_nFlags & CBild::FLAG_MARKED) ? 1 : 0;
    m_nKey = bild.m_nKey;
    m_pBild = &bild;
}

bool CUndoData::IsGeaendert() const
{
    return m_strAlt != m_strNeu || m_nSortAlt != m_nSortNeu || m_nMarkerAlt != m_nMarkerNeu;
}

void CUndoData::Deliver(std::unique_ptr<CUndoData> pUndo)
{
    // Copy first: the sink may change the installed set while it runs.
    if (Sink sink = FeatureSlots::current().undoSink; pUndo && sink)
        sink(std::move(pUndo));
}
