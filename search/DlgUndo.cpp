/*
 * Keeps the list of text changes that can be undone and writes the old values back on request.
 * AddUndoData appends entries, oldest first, and Kuerzen cuts the oldest ones. Entries hold no
 * picture, only its key and database key; AktualisiereBilder finds the matching pictures in the
 * current list and caches them in m_bilder, which runs parallel to m_eintraege. The stamps in
 * m_stand tell whether that cache still holds, so code that changes the entries must either drop
 * m_bilder or change it in step and take over the new stamp. CheckUndoList, GetBild and
 * Rueckgaengig refresh the cache before they use it.
 */
#include "search/DlgUndo.h"

#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "core/services/ViewHints.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "search/UndoFenster.h"

#include <QtCore/QHash>
#include <QtCore/QVarLengthArray>

#include <algorithm>
#include <array>

CDlgUndo::CDlgUndo(UndoDienste dienste)
    : m_dienste(std::move(dienste))
{
    ReadSettings();
}

CDlgUndo::~CDlgUndo() = default;

void CDlgUndo::ReadSettings()
{
    // The settings page allows 0 to 1000; a hand-edited INI may hold anything.
    m_nAnzUndo = std::max(0, CIniFile::GetProgramInt(SettingsKeys::Undo::AnzUndo));
    m_bMitBilderUndo = CIniFile::GetProgramInt(SettingsKeys::Undo::MitBilderUndo) != 0;
    // The list may grow to one and a half times the limit before it is cut, so that not every new
    // entry causes a cut: with a limit of 10 the 16th entry brings it back to 10. With 0 even the
    // first entry is removed at once.
    if (GetAnzahl() > qsizetype(m_nAnzUndo) + m_nAnzUndo / 2)
        Kuerzen(m_nAnzUndo);
}

QString CDlgUndo::OffenerKey() const
{
    const CKuvo* pKuvo = m_dienste.pKuvo;
    return pKuvo && pKuvo->IsOpen() ? pKuvo->GetKey() : QString();
}

QString CDlgUndo::OffeneDatenbankName() const
{
    const CKuvo* pKuvo = m_dienste.pKuvo;
    return pKuvo && pKuvo->IsOpen() ? pKuvo->GetName() : QString();
}

// Takes ownership of the record; one without a change is dropped here and leaves the list and the
// cache as they are.
void CDlgUndo::AddUndoData(std::unique_ptr<CUndoData> pUndo)
{
    if (!pUndo)
        return;
    // The picture the record was made from is alive only during this call.
    QString strKey = pUndo->m_pBild ? pUndo->m_pBild->GetText(CBild::TEXT_DBKEY) : QString();
    pUndo->m_pBild = nullptr;
    if (strKey.isEmpty())
        strKey = OffenerKey();
    pUndo->m_strDBKey = strKey;
    if (!pUndo->IsGeaendert())
        return;
    m_eintraege.push_back(std::move(pUndo));
    // The cached pictures no longer match the entries in number, so the next AktualisiereBilder
    // makes a new pass.
    m_bilder.clear();
    EintraegeGeaendert();
    if (GetAnzahl() > qsizetype(m_nAnzUndo) + m_nAnzUndo / 2)
        Kuerzen(m_nAnzUndo);
}

void CDlgUndo::Kuerzen(qsizetype nAnzahl)
{
    nAnzahl = std::max<qsizetype>(0, nAnzahl);
    if (GetAnzahl() <= nAnzahl)
        return;
    const auto nWeg = std::ptrdiff_t(GetAnzahl() - nAnzahl);
    m_eintraege.erase(m_eintraege.begin(), m_eintraege.begin() + nWeg);
    // Cutting the cache along is right only while it belongs to the present entries; a cleared or
    // outdated one is dropped instead.
    if (qsizetype(m_bilder.size()) >= nWeg && m_stand.nEintraege == m_nEintragsStand) {
        // The pictures of the remaining entries stay known: no new pass for a cut.
        m_bilder.erase(m_bilder.begin(), m_bilder.begin() + nWeg);
        EintraegeGeaendert();
        // Taken over after EintraegeGeaendert, so that the cache counts as current for the
        // shortened list.
        m_stand.nEintraege = m_nEintragsStand;
    } else {
        m_bilder.clear();
        EintraegeGeaendert();
    }
}

void CDlgUndo::AktualisiereBilder()
{
    const CBildArray* pListe = m_dienste.pListe;
    const quint64 nListe = pListe ? pListe->GetStand() : 0;
    const QString strOffen = OffenerKey();
    // The pointers in m_bilder are reused only while the list, its state, the entries and the open
    // database are all unchanged. The size test catches a cache that was cleared.
    if (m_stand.pListe == pListe && m_stand.nListe == nListe && m_stand.nEintraege == m_nEintragsStand
        && m_stand.strOffen == strOffen && m_bilder.size() == m_eintraege.size())
        return;

    m_bilder.assign(m_eintraege.size(), nullptr);
    m_stand = { pListe, nListe, m_nEintragsStand, strOffen };
    // A new pass may leave other entries without a picture, so EntferneOhneBild has to run again.
    m_bBereinigt = false;
    if (!pListe || m_eintraege.empty())
        return;
    ++m_nDurchlaeufe;
    // The few entries by picture key; the many pictures are walked once, and only a picture
    // whose key matches has its database key read.
    QHash<qint64, QVarLengthArray<qsizetype, 2>> nachKey;
    nachKey.reserve(qsizetype(m_eintraege.size()));
    // One picture can have several entries, for example after two edits, so each key maps to a
    // list of indexes.
    for (size_t i = 0; i < m_eintraege.size(); ++i)
        nachKey[m_eintraege[i]->m_nKey].append(qsizetype(i));
    qsizetype nOffen = qsizetype(m_eintraege.size());
    for (CBild* pBild : *pListe) {
        const auto it = nachKey.constFind(pBild->m_nKey);
        if (it == nachKey.cend())
            continue;
        QString strDB = pBild->GetText(CBild::TEXT_DBKEY);
        if (strDB.isEmpty())
            strDB = strOffen;
        for (const qsizetype i : it.value()) {
            CBild*& pTreffer = m_bilder[size_t(i)];
            // The first picture that fits is kept. The database key is compared too, because
            // pictures of different databases can share the same m_nKey.
            if (!pTreffer && strDB.compare(m_eintraege[size_t(i)]->m_strDBKey, Qt::CaseInsensitive) == 0) {
                pTreffer = pBild;
                --nOffen;
            }
        }
        // Every entry has its picture, so the rest of the list need not be walked.
        if (nOffen == 0)
            break;
    }
}

// Moves the entries that have a picture to the front, in unchanged order, and cuts off the rest.
// It relies on m_bilder being as long as m_eintraege, so AktualisiereBilder must run first.
void CDlgUndo::EntferneOhneBild()
{
    if (m_bBereinigt)
        return;
    m_bBereinigt = true;
    size_t nZiel = 0;
    for (size_t i = 0; i < m_eintraege.size(); ++i) {
        if (!m_bilder[i])
            continue;
        // Skips the move onto itself; with the pictures {A, null, B} only the third entry moves,
        // to index 1, and the size becomes 2.
        if (nZiel != i) {
            m_eintraege[nZiel] = std::move(m_eintraege[i]);
            m_bilder[nZiel] = m_bilder[i];
        }
        ++nZiel;
    }
    if (nZiel == m_eintraege.size())
        return;
    m_eintraege.resize(nZiel);
    m_bilder.resize(nZiel);
    // The pictures of the remaining entries are known: the next test needs no pass.
    EintraegeGeaendert();
    m_stand.nEintraege = m_nEintragsStand;
}

// Has a side effect: entries whose picture is not in the current list are removed for good, so
// indexes taken before the call may no longer fit.
bool CDlgUndo::CheckUndoList()
{
    if (m_nAnzUndo == 0)
        return false;
    AktualisiereBilder();
    EntferneOhneBild();
    return !m_eintraege.empty();
}

CBild* CDlgUndo::GetBild(qsizetype i)
{
    AktualisiereBilder();
    return i >= 0 && i < qsizetype(m_bilder.size()) ? m_bilder[size_t(i)] : nullptr;
}

// Gives two lines, old and new, for each changed value. An index out of range or an entry without
// differences gives an empty list, without the heading lines.
QStringList CDlgUndo::BuildUndoText(qsizetype i)
{
    QStringList zeilen;
    if (i < 0 || i >= GetAnzahl())
        return zeilen;
    const CUndoData& u = GetEintrag(i);
    const QString strAlt = StringTable::load(Res::IDS_UNDO_ALT);
    const QString strNeu = StringTable::load(Res::IDS_UNDO_NEU);
    const QString strJa = StringTable::load(Res::IDS_UNDO_JA);
    const QString strNein = StringTable::load(Res::IDS_UNDO_NEIN);
    for (int slot = 0; slot < CUndoData::TEXT_ANZAHL; ++slot) {
        const QString& alt = u.m_strAlt[size_t(slot)];
        const QString& neu = u.m_strNeu[size_t(slot)];
        if (alt == neu)
            continue;
        // The text's string id is computed from the slot, so the ids from IDS_UNDO_BESCHREIBUNG on
        // must follow the order of the slots.
        zeilen.append(StringTable::format(Res::IDS_UNDO_BESCHREIBUNG + slot, { strAlt, alt }));
        zeilen.append(StringTable::format(Res::IDS_UNDO_BESCHREIBUNG + slot, { strNeu, neu }));
    }
    if (u.m_nSortAlt != u.m_nSortNeu) {
        zeilen.append(StringTable::format(Res::IDS_UNDO_SORTNR, { strAlt, u.m_nSortAlt }));
        zeilen.append(StringTable::format(Res::IDS_UNDO_SORTNR, { strNeu, u.m_nSortNeu }));
    }
    if (u.m_nMarkerAlt != u.m_nMarkerNeu) {
        zeilen.append(
            StringTable::format(Res::IDS_UNDO_KURZFASSUNG, { strAlt, u.m_nMarkerAlt ? strJa : strNein }));
        zeilen.append(
            StringTable::format(Res::IDS_UNDO_KURZFASSUNG, { strNeu, u.m_nMarkerNeu ? strJa : strNein }));
    }
    if (zeilen.isEmpty())
        return zeilen;
    const CBild* pBild = GetBild(i);
    // Both headings are prepended, so the database name, added last, stands above the file name.
    zeilen.prepend(
        StringTable::format(Res::IDS_UNDO_DATEINAME, { pBild ? pBild->GetBildPath() : QString() }));
    QString strName;
    if (!u.m_strDBKey.isEmpty())
        CKuvoIni::GetDBName(u.m_strDBKey, strName);
    if (strName.isEmpty())
        strName = OffeneDatenbankName();
    if (!strName.isEmpty())
        zeilen.prepend(StringTable::format(Res::IDS_UNDO_DATENBANKNAME, { strName }));
    return zeilen;
}

// Returns the number of entries written. Chosen entries that have no picture are not counted but
// leave the list as well; only those with a failed write stay.
int CDlgUndo::Rueckgaengig(QList<qsizetype> auswahl)
{
    // Sorted, unique and in range, as the loops below index and erase without further tests: {3,
    // 1, 3, 9} with 5 entries becomes {1, 3}.
    std::sort(auswahl.begin(), auswahl.end());
    auswahl.erase(std::unique(auswahl.begin(), auswahl.end()), auswahl.end());
    auswahl.removeIf([this](qsizetype i) { return i < 0 || i >= GetAnzahl(); });
    AktualisiereBilder();
    int nGeschrieben = 0;
    // The entries whose write failed: they stay, and so does their picture.
    QList<qsizetype> bleiben;
    // Newest first: the pictures are known for the whole loop, the entries go afterwards.
    for (auto it = auswahl.crbegin(); it != auswahl.crend(); ++it) {
        const CUndoData& u = GetEintrag(*it);
        CBild* pBild = m_bilder[size_t(*it)];
        if (!pBild)
            continue;
        // What the picture holds now is what is stored: it comes back when the write fails, so
        // the text pane never shows texts that are not stored.
        std::array<QString, CUndoData::TEXT_ANZAHL> texteVorher;
        for (int slot = 0; slot < CUndoData::TEXT_ANZAHL; ++slot)
            texteVorher[size_t(slot)] = pBild->GetText(slot);
        const QString strOptionVorher = pBild->GetText(CBild::TEXT_OPTION);
        const qint32 nSortVorher = pBild->m_nSort;
        const quint32 nFlagsVorher = pBild->m_nFlags;
        // Only the fields this entry changed are set back, so later edits of other fields survive.
        // With two entries for one picture, A to B and then B to C, going backwards ends at A.
        for (int slot = 0; slot < CUndoData::TEXT_ANZAHL; ++slot)
            if (u.m_strAlt[size_t(slot)] != u.m_strNeu[size_t(slot)])
                pBild->SetText(u.m_strAlt[size_t(slot)], slot);
        if (u.m_nSortAlt != u.m_nSortNeu)
            pBild->m_nSort = u.m_nSortAlt;
        if (u.m_nMarkerAlt != u.m_nMarkerNeu) {
            if (u.m_nMarkerAlt)
                pBild->m_nFlags |= CBild::FLAG_MARKED;
            else
                pBild->m_nFlags &= ~CBild::FLAG_MARKED;
        }
        // Without a database nothing can be stored, so this case takes the same way back as a
        // failed write.
        if (m_dienste.pKuvo && m_dienste.pKuvo->RestoreTexte(*pBild)) {
            ++nGeschrieben;
            continue;
        }
        for (int slot = 0; slot < CUndoData::TEXT_ANZAHL; ++slot)
            pBild->SetText(texteVorher[size_t(slot)], slot);
        pBild->SetText(strOptionVorher, CBild::TEXT_OPTION);
        pBild->m_nSort = nSortVorher;
        pBild->m_nFlags = nFlagsVorher;
        bleiben.append(*it);
    }
    auswahl.removeIf([&bleiben](qsizetype i) { return bleiben.contains(i); });
    // Erases from the highest index down, since each erase shifts the entries behind it: for {1,
    // 3} removing 1 first would make 3 point to the wrong entry.
    for (auto it = auswahl.crbegin(); it != auswahl.crend(); ++it) {
        m_eintraege.erase(m_eintraege.begin() + std::ptrdiff_t(*it));
        m_bilder.erase(m_bilder.begin() + std::ptrdiff_t(*it));
    }
    if (!auswahl.isEmpty()) {
        EintraegeGeaendert();
        m_stand.nEintraege = m_nEintragsStand;
    }
    // Sent even if nothing was written, because failed entries have also changed their pictures
    // and set them back.
    if (m_dienste.hinweis)
        m_dienste.hinweis(ViewHint::TEXTE_NEU);
    return nGeschrieben;
}

// The window works on this object by reference and lives only for this call; OnInitDialog has to
// run before exec shows it.
int CDlgUndo::DoModal(QWidget* pParent)
{
    CUndoFenster fenster(*this, pParent);
    fenster.OnInitDialog();
    return fenster.exec();
}
