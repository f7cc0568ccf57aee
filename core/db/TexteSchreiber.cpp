#include "core/db/TexteSchreiber.h"

#include "core/db/Kuvo.h"
#include "core/db/RecSetSQLite.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "platform/values/StoredText.h"

#include <QtCore/QByteArray>
#include <array>
#include <iterator>
#include <sqlite3.h>

namespace {

/// The columns of the text slots a writer can write, in parameter order.
struct Spalte
{
    int nSlot;
    const char* pszName;
};
constexpr Spalte kSpalten[] = {
    { CBild::TEXT_BESCHREIBUNG, "Beschreibung" },
    { CBild::TEXT_HERKUNFT, "Herkunft" },
    { CBild::TEXT_SUCH1, "Such1" },
    { CBild::TEXT_SUCH2, "Such2" },
    { CBild::TEXT_BEMERKUNG, "Bemerkung" },
    { CBild::TEXT_MEMO1, "Memo1" },
};

} // namespace

CTexteSchreiber::CTexteSchreiber(CKuvo& kuvo, unsigned nFelder)
    : m_kuvo(kuvo)
    , m_nFelder(nFelder)
{
    m_nParameterVonSlot.fill(-1);
    if (m_kuvo.IsReadOnly())
        return;
    m_pDB = m_kuvo.GetSQLiteVerbindung();
    // Only the columns the edit changes: the others keep what is stored.
    QByteArray sql = "UPDATE [TEXT] SET ";
    int nParameter = 0;
    const auto setze = [&sql, &nParameter](const char* pszSpalte) {
        if (nParameter > 0)
            sql += ", ";
        ++nParameter;
        sql += QByteArray(pszSpalte) + " = ?" + QByteArray::number(nParameter);
    };
    for (const Spalte& spalte : kSpalten) {
        if (!(m_nFelder & (1u << spalte.nSlot)))
            continue;
        if (spalte.nSlot < int(m_nParameterVonSlot.size()))
            m_nParameterVonSlot[size_t(spalte.nSlot)] = nParameter;
        setze(spalte.pszName);
    }
    if (m_nFelder & MARKER) {
        setze("Option1");
        setze("Option2");
    }
    if (nParameter == 0) {
        m_pDB = nullptr;
        return;
    }
    sql += " WHERE ID = ?" + QByteArray::number(nParameter + 1);
    if (m_pDB && sqlite3_prepare_v2(m_pDB, sql.constData(), -1, &m_pUpdate, nullptr) != SQLITE_OK)
        m_pUpdate = nullptr;
}

CTexteSchreiber::~CTexteSchreiber()
{
    sqlite3_finalize(m_pUpdate);
}

bool CTexteSchreiber::Schreiben(CBild& bild, std::unique_ptr<CUndoData> pAlt)
{
    m_strFehler.clear();
    if (bild.m_nKey == 0)
        return true;
    if (!m_pUpdate || !m_kuvo.IsOpenName(bild.TextView(CBild::TEXT_DBKEY)))
        return m_kuvo.UpdateBild(bild);

    // The bytes live in m_werte until the next picture: bound without a copy.
    static_assert(std::size(kSpalten) + 2 <= std::tuple_size_v<decltype(m_werte)>);
    size_t n = 0;
    const auto wert = [this, &n](QStringView text) {
        Wert& w = m_werte[n++];
        if (!w.bGueltig || w.strText != text) {
            w.strText = text.toString();
            w.bytes = StoredText::encode(w.strText);
            w.bGueltig = true;
        }
    };
    for (const Spalte& spalte : kSpalten)
        if (m_nFelder & (1u << spalte.nSlot))
            wert(bild.TextView(spalte.nSlot));
    if (m_nFelder & MARKER) {
        bild.SetOption(u"K=", (bild.m_nFlags & CBild::FLAG_MARKED) ? QStringView(u"1") : QStringView(u"0"));
        QStringView option1;
        QStringView option2;
        CRecSetSQLite::SplitOption(bild.TextView(CBild::TEXT_OPTION), option1, option2);
        wert(option1);
        wert(option2);
    }
    sqlite3_reset(m_pUpdate);
    bool bOk = true;
    for (size_t i = 0; i < n; ++i) {
        const QByteArray& bytes = m_werte[i].bytes;
        bOk = bOk
            && sqlite3_bind_text(m_pUpdate, int(i + 1), bytes.isNull() ? "" : bytes.constData(),
                   int(bytes.size()), SQLITE_STATIC)
                == SQLITE_OK;
    }
    bOk = bOk && sqlite3_bind_int64(m_pUpdate, int(n + 1), bild.m_nKey) == SQLITE_OK;
    bOk = bOk && sqlite3_step(m_pUpdate) == SQLITE_DONE;
    if (!bOk) {
        m_strFehler = QString::fromUtf8(sqlite3_errmsg(m_pDB));
        sqlite3_reset(m_pUpdate);
        return false;
    }
    const bool bZeile = sqlite3_changes(m_pDB) == 1;
    sqlite3_reset(m_pUpdate);
    if (!bZeile)
        return false;
    if (pAlt) {
        // The written texts are those just bound, the others often those of the picture
        // before: offered to SetNeu to share, which copies from the picture what differs.
        const CUndoData* pVorige = m_undo.empty() ? nullptr : m_undo.back().get();
        for (size_t slot = 0; slot < m_nParameterVonSlot.size(); ++slot) {
            if (m_nParameterVonSlot[slot] >= 0)
                pAlt->m_strNeu[slot] = m_werte[size_t(m_nParameterVonSlot[slot])].strText;
            else if (pVorige)
                pAlt->m_strNeu[slot] = pVorige->m_strNeu[slot];
        }
        pAlt->SetNeu(bild);
        // What this writer does not write is stored as it is.
        for (int slot = 0; slot < CUndoData::TEXT_ANZAHL; ++slot)
            if (!(m_nFelder & (1u << slot)))
                pAlt->m_strAlt[size_t(slot)] = pAlt->m_strNeu[size_t(slot)];
        if (!(m_nFelder & MARKER))
            pAlt->m_nMarkerAlt = pAlt->m_nMarkerNeu;
        pAlt->m_nSortAlt = pAlt->m_nSortNeu;
        m_undo.push_back(std::move(pAlt));
    }
    return true;
}

void CTexteSchreiber::Abgeben()
{
    for (std::unique_ptr<CUndoData>& pUndo : m_undo)
        CUndoData::Deliver(std::move(pUndo));
    m_undo.clear();
}
