#include "core/db/TexteSchreiber.h"

#include "core/db/Kuvo.h"
#include "core/db/RecSetSQLite.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "platform/values/StoredText.h"

#include <QtCore/QByteArray>
#include <array>
#include <charconv>
#include <iterator>
#include <sqlite3.h>
#include <unordered_set>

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
    QByteArray setzen;
    int nParameter = 0;
    const auto setze = [&setzen, &nParameter](const char* pszSpalte) {
        if (nParameter > 0)
            setzen += ", ";
        ++nParameter;
        setzen += QByteArray(pszSpalte) + " = ?" + QByteArray::number(nParameter);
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
    if (m_nFelder & DATUM) {
        // Null stands for a date that is not valid: the stored one stays.
        m_nParameterDatum = nParameter;
        if (nParameter > 0)
            setzen += ", ";
        ++nParameter;
        setzen += "Datum = ifnull(?" + QByteArray::number(nParameter) + ", Datum)";
    }
    if (m_nFelder & SORT)
        setze("Sort");
    if (m_pDB && (m_nFelder & ZUSATZ)) {
        sqlite3_stmt* pTabelle = nullptr;
        if (sqlite3_prepare_v2(m_pDB,
                "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'TEXTZUSATZ'", -1, &pTabelle,
                nullptr)
                == SQLITE_OK
            && sqlite3_step(pTabelle) == SQLITE_ROW)
            m_pZusatz = std::make_unique<CRecSetTextZusatzSQLite>(m_pDB);
        sqlite3_finalize(pTabelle);
    }
    if (nParameter == 0) {
        m_pDB = nullptr;
        return;
    }
    m_setzen = "UPDATE [TEXT] SET " + setzen;
    m_nWerte = size_t(nParameter);
    const QByteArray sql = m_setzen + " WHERE ID = ?" + QByteArray::number(nParameter + 1);
    if (m_pDB && sqlite3_prepare_v2(m_pDB, sql.constData(), -1, &m_pUpdate, nullptr) != SQLITE_OK)
        m_pUpdate = nullptr;
}

CTexteSchreiber::~CTexteSchreiber()
{
    sqlite3_finalize(m_pUpdate);
    sqlite3_finalize(m_pZusatzUpdate);
}

CTexteSchreiber::Ansicht CTexteSchreiber::Ansichten(const CBild& bild) const
{
    static_assert(std::size(kSpalten) + 4 <= std::tuple_size_v<Ansicht>);
    Ansicht ansichten;
    size_t n = 0;
    for (const Spalte& spalte : kSpalten)
        if (m_nFelder & (1u << spalte.nSlot))
            ansichten[n++] = bild.TextView(spalte.nSlot);
    if (m_nFelder & MARKER) {
        CRecSetSQLite::SplitOption(bild.TextView(CBild::TEXT_OPTION), ansichten[n], ansichten[n + 1]);
        n += 2;
    }
    if (m_nFelder & DATUM) {
        // As every write of the picture record stores it: a null date as an empty text.
        if (bild.m_Datum.GetStatus() == COleDateTime::invalid) {
            ansichten[n] = QStringView();
        } else {
            m_strDatum = QString::fromLatin1(CRecSetSQLite::EncodeDatum(bild.m_Datum));
            // An empty date text must not read as null (kept): a view of a literal.
            ansichten[n] = m_strDatum.isEmpty() ? QStringView(u"") : QStringView(m_strDatum);
        }
        ++n;
    }
    if (m_nFelder & SORT) {
        m_strSort = QString::number(bild.m_nSort);
        ansichten[n++] = m_strSort;
    }
    return ansichten;
}

void CTexteSchreiber::Setzen(Werte& werte, const Ansicht& ansichten) const
{
    for (size_t i = 0; i < m_nWerte; ++i) {
        Wert& w = werte[i];
        const bool bNull = IstNull(i, ansichten);
        if (!w.bGueltig || w.bNull != bNull || w.strText != ansichten[i]) {
            w.strText = ansichten[i].toString();
            w.bytes = StoredText::encode(w.strText);
            w.bGueltig = true;
            w.bNull = bNull;
        }
    }
}

bool CTexteSchreiber::ZeileSchreiben(const Ansicht& ansichten, qint64 nKey)
{
    // The bytes live in m_werte until the next picture: bound without a copy.
    Setzen(m_werte, ansichten);
    sqlite3_reset(m_pUpdate);
    bool bOk = true;
    for (size_t i = 0; i < m_nWerte; ++i)
        bOk = bOk && Binden(m_pUpdate, i, m_werte[i]);
    bOk = bOk && sqlite3_bind_int64(m_pUpdate, int(m_nWerte + 1), nKey) == SQLITE_OK;
    const int rc = bOk ? sqlite3_step(m_pUpdate) : SQLITE_ERROR;
    bOk = bOk && rc == SQLITE_DONE;
    if (!bOk) {
        MerkeSperre(rc);
        m_strFehler = QString::fromUtf8(sqlite3_errmsg(m_pDB));
        sqlite3_reset(m_pUpdate);
        return false;
    }
    const bool bZeile = sqlite3_changes(m_pDB) == 1;
    sqlite3_reset(m_pUpdate);
    return bZeile;
}

bool CTexteSchreiber::Binden(sqlite3_stmt* pStmt, size_t i, const Wert& wert)
{
    if (wert.bNull)
        return sqlite3_bind_null(pStmt, int(i + 1)) == SQLITE_OK;
    const QByteArray& bytes = wert.bytes;
    return sqlite3_bind_text(
               pStmt, int(i + 1), bytes.isNull() ? "" : bytes.constData(), int(bytes.size()), SQLITE_STATIC)
        == SQLITE_OK;
}

bool CTexteSchreiber::Schreiben(CBild& bild, std::unique_ptr<CUndoData> pAlt)
{
    m_strFehler.clear();
    if (bild.m_nKey == 0)
        return true;
    if (!m_pUpdate || !m_kuvo.IsOpenName(bild.TextView(CBild::TEXT_DBKEY)))
        return m_kuvo.UpdateBild(bild);
    if (m_bGesperrt) {
        // The lock outlasted the busy timeout once: every further picture would wait as long
        // again, and the database stays as it is for all of them.
        m_strFehler = m_strSperre;
        return false;
    }

    if (m_nFelder & MARKER)
        bild.SetOption(u"K=", (bild.m_nFlags & CBild::FLAG_MARKED) ? QStringView(u"1") : QStringView(u"0"));
    const Ansicht ansichten = Ansichten(bild);
    // The values of the first picture decide which ones are written together.
    bool bNotieren = m_notiert.empty();
    if (bNotieren) {
        Setzen(m_gemeinsam, ansichten);
    } else {
        bNotieren = true;
        for (size_t i = 0; i < m_nWerte && bNotieren; ++i)
            bNotieren
                = m_gemeinsam[i].strText == ansichten[i] && m_gemeinsam[i].bNull == IstNull(i, ansichten);
    }
    if (bNotieren)
        m_notiert.push_back({ &bild, pAlt ? std::ptrdiff_t(m_undo.size()) : -1 });
    else if (!ZeileSchreiben(ansichten, bild.m_nKey))
        return false;
    if (m_pZusatz && !ZusatzSchreiben(bild)) {
        MerkeSperre(sqlite3_errcode(m_pDB));
        m_strFehler = QString::fromUtf8(sqlite3_errmsg(m_pDB));
        return false;
    }
    if (pAlt) {
        // The written texts are shared with the values bound. A text slot this writer leaves
        // alone stays empty on both sides: the undo list shows and takes back only the slots
        // whose texts differ, and a group edit makes thousands of records.
        const Werte& werte = bNotieren ? m_gemeinsam : m_werte;
        for (size_t slot = 0; slot < m_nParameterVonSlot.size(); ++slot) {
            if (m_nParameterVonSlot[slot] >= 0)
                pAlt->m_strNeu[slot] = werte[size_t(m_nParameterVonSlot[slot])].strText;
            else
                pAlt->m_strAlt[slot].clear();
        }
        // A writer of the sort number keeps the caller's old one; the others leave it alone.
        if (!(m_nFelder & SORT))
            pAlt->m_nSortAlt = bild.m_nSort;
        pAlt->m_nSortNeu = bild.m_nSort;
        pAlt->m_nMarkerNeu = (bild.m_nFlags & CBild::FLAG_MARKED) ? 1 : 0;
        if (!(m_nFelder & MARKER))
            pAlt->m_nMarkerAlt = pAlt->m_nMarkerNeu;
        pAlt->m_nKey = bild.m_nKey;
        pAlt->m_pBild = &bild;
        m_undo.push_back(std::move(pAlt));
    }
    return true;
}

bool CTexteSchreiber::GesammeltSchreiben(std::vector<size_t>& fehlend)
{
    // The keys go in as one JSON array: the statement walks them and rebuilds each row. A
    // key takes at most 20 characters and its comma.
    QByteArray schluessel(qsizetype(m_notiert.size()) * 21 + 2, Qt::Uninitialized);
    char* p = schluessel.data();
    char* const pEnde = p + schluessel.size();
    *p++ = '[';
    for (const Notiert& notiert : m_notiert) {
        p = std::to_chars(p, pEnde, notiert.pBild->m_nKey).ptr;
        *p++ = ',';
    }
    p[-1] = ']'; // in place of the last comma: there is at least one key
    schluessel.truncate(p - schluessel.data());
    const size_t n = m_nWerte;
    const QByteArray sql = m_setzen + " WHERE ID IN (SELECT value FROM json_each(?"
        + QByteArray::number(qsizetype(n) + 1) + "))";
    sqlite3_stmt* pStmt = nullptr;
    bool bOk = sqlite3_prepare_v2(m_pDB, sql.constData(), -1, &pStmt, nullptr) == SQLITE_OK;
    for (size_t i = 0; i < n && bOk; ++i)
        bOk = Binden(pStmt, i, m_gemeinsam[i]);
    bOk = bOk
        && sqlite3_bind_text(pStmt, int(n + 1), schluessel.constData(), int(schluessel.size()), SQLITE_STATIC)
            == SQLITE_OK;
    const int rc = bOk ? sqlite3_step(pStmt) : SQLITE_ERROR;
    bOk = bOk && rc == SQLITE_DONE;
    if (!bOk) {
        MerkeSperre(rc);
        m_strFehler = QString::fromUtf8(sqlite3_errmsg(m_pDB));
    }
    const bool bAlle = bOk && size_t(sqlite3_changes64(m_pDB)) == m_notiert.size();
    sqlite3_finalize(pStmt);
    if (!bOk || bAlle)
        return bOk;

    // Fewer rows than pictures: those whose row is gone are not written (a key listed twice
    // counts once and is no loss).
    std::unordered_set<qint64> weg;
    pStmt = nullptr;
    if (sqlite3_prepare_v2(m_pDB,
            "SELECT value FROM json_each(?1) WHERE value NOT IN (SELECT ID FROM [TEXT])", -1, &pStmt, nullptr)
            == SQLITE_OK
        && sqlite3_bind_text(pStmt, 1, schluessel.constData(), int(schluessel.size()), SQLITE_STATIC)
            == SQLITE_OK) {
        while (sqlite3_step(pStmt) == SQLITE_ROW)
            weg.insert(sqlite3_column_int64(pStmt, 0));
    }
    sqlite3_finalize(pStmt);
    for (size_t i = 0; i < m_notiert.size(); ++i)
        if (weg.count(m_notiert[i].pBild->m_nKey))
            fehlend.push_back(i);
    return true;
}

void CTexteSchreiber::Abschliessen(const std::function<void(CBild&, const QString&)>& nichtGeschrieben)
{
    if (m_notiert.empty())
        return;
    m_strFehler.clear();
    std::vector<size_t> fehlend;
    std::vector<QString> gruende;
    if (!GesammeltSchreiben(fehlend)) {
        const QString strFehler = m_strFehler;
        // A refused statement changed nothing. While the transaction stands, each picture is
        // tried on its own: only those the database refuses stay unwritten. A transaction the
        // database ended itself (a full disk) takes all of them, and so does a lock of
        // another process that outlasted the busy timeout (each try would wait that long).
        const bool bTransaktion = sqlite3_get_autocommit(m_pDB) == 0 && !m_bGesperrt;
        for (size_t i = 0; i < m_notiert.size(); ++i) {
            m_strFehler.clear();
            const CBild& bild = *m_notiert[i].pBild;
            if (bTransaktion) {
                if (ZeileSchreiben(Ansichten(bild), bild.m_nKey))
                    continue;
            } else {
                m_strFehler = strFehler;
            }
            fehlend.push_back(i);
            gruende.push_back(m_strFehler);
        }
    }
    for (size_t k = 0; k < fehlend.size(); ++k) {
        const Notiert& notiert = m_notiert[fehlend[k]];
        if (notiert.nUndo >= 0)
            m_undo[size_t(notiert.nUndo)].reset();
        nichtGeschrieben(*notiert.pBild, k < gruende.size() ? gruende[k] : QString());
    }
    m_notiert.clear();
}

bool CTexteSchreiber::ZusatzSchreiben(CBild& bild)
{
    // The update is prepared once for the whole run; a picture without its row yet goes
    // through the record set, which makes the row when the picture carries any data.
    if (!m_pZusatzUpdate
        && sqlite3_prepare_v2(m_pDB,
               "UPDATE [TEXTZUSATZ] SET Signatur = ?2, Bestellnummer = ?3, Benutzername = ?4, ErfBemerkung = "
               "?5, "
               "ErfDatum = ifnull(?6, ErfDatum), Medium = ?7, Bildtyp = ?8, Aufnahme = ?9, Bewertung = ?10, "
               "Fotograf = ?11, Rechte = ?12, Thesaurus = ?13 WHERE ID = ?1",
               -1, &m_pZusatzUpdate, nullptr)
            != SQLITE_OK) {
        sqlite3_finalize(m_pZusatzUpdate);
        m_pZusatzUpdate = nullptr;
        return m_pZusatz->Write(false, bild);
    }
    sqlite3_stmt* p = m_pZusatzUpdate;
    const auto text = [p](int nParameter, const QByteArray& bytes) {
        return sqlite3_bind_text(p, nParameter, bytes.isNull() ? "" : bytes.constData(), int(bytes.size()),
                   SQLITE_TRANSIENT)
            == SQLITE_OK;
    };
    bool bOk = sqlite3_bind_int64(p, 1, bild.m_nKey) == SQLITE_OK;
    for (int slot = CBild::TEXT_SIGNATUR; slot <= CBild::TEXT_ERFBEMERKUNG; ++slot)
        bOk = bOk && text(slot - CBild::TEXT_SIGNATUR + 2, StoredText::encode(bild.GetText(slot)));
    if (bild.m_ErfDatum.GetStatus() == COleDateTime::invalid)
        bOk = bOk && sqlite3_bind_null(p, 6) == SQLITE_OK;
    else
        bOk = bOk && text(6, CRecSetSQLite::EncodeDatum(bild.m_ErfDatum));
    const quint8 codes[] = { bild.m_nMedium, bild.m_nBildtyp, bild.m_nAufnahme, bild.m_nBewertung,
        bild.m_nFotograf, bild.m_nRechte };
    for (int i = 0; i < 6; ++i)
        bOk = bOk && sqlite3_bind_int(p, 7 + i, codes[i]) == SQLITE_OK;
    bOk = bOk && text(13, CRecSetTextZusatzSQLite::EncodeThesaurus(bild));
    const int rc = bOk ? sqlite3_step(p) : SQLITE_ERROR;
    const int nGeaendert = rc == SQLITE_DONE ? sqlite3_changes(m_pDB) : -1;
    sqlite3_reset(p);
    if (nGeaendert == 1) {
        bild.m_nFlags |= CBild::FLAG_ZUSATZDATEN;
        return true;
    }
    return nGeaendert == 0 && m_pZusatz->Write(false, bild);
}

void CTexteSchreiber::MerkeSperre(int rc)
{
    const int nPrimaer = rc & 0xff;
    if (nPrimaer != SQLITE_BUSY && nPrimaer != SQLITE_LOCKED)
        return;
    m_bGesperrt = true;
    m_strSperre = QString::fromUtf8(sqlite3_errmsg(m_pDB));
}

void CTexteSchreiber::Abgeben()
{
    for (std::unique_ptr<CUndoData>& pUndo : m_undo)
        if (pUndo)
            CUndoData::Deliver(std::move(pUndo));
    m_undo.clear();
}
