/*
 * Remembers the shown list as database, key and selection per picture instead of copying records,
 * and rebuilds it later by reading the records anew. Save comes first; Restore depends on
 * CanRestore and leaves the saved entries in place, so it can run again.
 */
#include "core/db/BilderSaveAndRestore.h"

#include "core/db/Kuvo.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <climits>

void CBilderSaveAndRestore::Save(const CBildArray& liste, const CKuvo& kuvo)
{
    CMyWaitCursor warten;
    Clear();
    m_strDBKey = kuvo.GetKey();
    m_strVerzeichnis = kuvo.GetVerzeichnis();
    m_Bilder.reserve(size_t(liste.GetSize()));
    for (const CBild* pBild : liste)
        m_Bilder.push_back({ pBild->GetText(CBild::TEXT_DBKEY), pBild->m_nKey,
            (pBild->m_nFlags & CBild::FLAG_SELECTED) != 0 });
}

bool CBilderSaveAndRestore::CanRestore(const CKuvo& kuvo) const
{
    // A saved empty list counts as nothing saved, so it cannot be restored.
    return !m_Bilder.empty() && kuvo.IsOpen() && m_strDBKey.compare(kuvo.GetKey(), Qt::CaseInsensitive) == 0
        && m_strVerzeichnis == kuvo.GetVerzeichnis();
}

bool CBilderSaveAndRestore::Restore(CBildArray& liste, CKuvo& kuvo) const
{
    CSignal sig("CBilderSaveAndRestore::Restore", __FILE__, __LINE__);
    if (!CanRestore(kuvo))
        return false;
    CMyWaitCursor warten;
    // Comes after the CanRestore check, so a refused restore leaves the list alone. The false
    // keeps the saved entries, which the loop below still reads.
    liste.DeleteAll(false);
    liste.Reserve(qsizetype(m_Bilder.size()));
    ProgressScope::Options optionen;
    optionen.waitCursor = &warten;
    ProgressScope fortschritt(
        qint64(m_Bilder.size()), StringTable::load(Res::IDS_ALLE_BILDER_WIEDER), optionen);
    for (size_t i = 0; i < m_Bilder.size(); ++i) {
        const BILDINFO& info = m_Bilder[i];
        // Pictures of other databases are read through their own connection (CKuvo keeps
        // the open database), so an empty key still means the saved database.
        if (std::unique_ptr<CBild> pBild = kuvo.ReadBild(info.m_strDBKey, info.m_nKey)) {
            if (info.m_bSelected)
                pBild->m_nFlags |= CBild::FLAG_SELECTED;
            else
                pBild->m_nFlags &= ~CBild::FLAG_SELECTED;
            // The list takes over the picture, hence the release.
            liste.Add(pBild.release());
        }
        // Counted outside the if, so pictures that no longer exist still advance the progress:
        // three entries give steps 1, 2 and 3 even when one is gone.
        fortschritt.step(qint64(i + 1));
    }
    fortschritt.end();
    CRueckmeldung& rueck = Rueckmeldung();
    rueck.SetStatusText(QString());
    rueck.ShowFoundCount(liste.GetSize());
    return true;
}

void CBilderSaveAndRestore::Clear()
{
    m_strDBKey.clear();
    m_strVerzeichnis.clear();
    m_Bilder.clear();
    // clear() alone keeps the capacity; this asks for the memory of a long list back.
    m_Bilder.shrink_to_fit();
}
