// Reading every record of a database: filling the shown list, the walk with a callback of
// the test and repair dialogs, and the search driver with its scopes.
//
// Every walk reads the TEXT rows in the table's order until the cursor ends. The bar is
// sized by the engine's estimate of the rows (the highest key of an SQLite file), which
// costs no pass over the table: a count would read it all once more before the walk. The
// additional data come with the records, unless a search says it needs none. A search
// that tests rows sees each one through the engine's row view first, and only the rows it
// accepts become records (a Tested walk: the additional data of those rows only). Progress, Esc and the wait
// cursor are served at most once per GetFortschrittIntervall().
//
// A search over several databases closes the open one and opens each chosen one in turn
// (keeping the shown list after the first close). It remembers what was open before, a
// folder opened by path included, and the registry's current database, and puts both
// back at the end. Pictures found in folders opened by path carry the key of a read-only
// temporary registration of their folder in slot 7, so that nothing later takes them for
// pictures of the open database and writes them there.

#include "core/db/BasisSearch.h"
#include "core/db/DatabaseEngine.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/diag/Assert.h"
#include "core/diag/Debug.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/ini/IniFile.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "core/util/UtilUmgebung.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <climits>
#include <cstdio>
#include <optional>

namespace {

void fehlerZeile(const QString& strZeile)
{
    DEBUG_MELDUNG("%s", qUtf8Printable(strZeile));
    Rueckmeldung().AddFehlerZeile(strZeile);
}

// The message of a walk a damaged file ended early, with the number of rows it read.
QString schadensText(const DbError& schaden, int nGelesen)
{
    return schaden.text() + QStringLiteral("\n\n")
        + StringTable::format(Res::IDS_EINTRAEGE_GELESEN, { nGelesen });
}

// [Datenbank] DefaultDB as the INI holds it, beside the current key the registry reports
// (a temporary registration's key overrides the INI's without being written).
struct RegistryStand
{
    QString strIni;
    QString strAktuell;

    static QString iniWert()
    {
        const PrivateProfile* pIni = CIniFile::ProgramProfile();
        return pIni ? pIni->GetString(QStringLiteral("Datenbank"), QStringLiteral("DefaultDB"), QString())
                    : QString();
    }
    static RegistryStand lesen() { return { iniWert(), CKuvoIni::GetDefaultDB() }; }

    // Never writes an empty key: that would leave the user without a current database.
    void zurueck() const
    {
        if (!strIni.isEmpty() && iniWert() != strIni)
            CKuvoIni::SetDefaultDB(strIni);
        if (!strAktuell.isEmpty() && CKuvoIni::GetDefaultDB() != strAktuell)
            CKuvoIni::SetDefaultDB(strAktuell);
    }
};

// The key of a read-only temporary registration of the folder open in `kuvo`: an
// existing one of that folder, else a new one. Empty when no key can be made.
QString nurLesenRegistrierung(const CKuvo& kuvo)
{
    QString strOrdner = kuvo.GetVerzeichnis();
    if (strOrdner.size() > 1 && strOrdner.endsWith(u'/'))
        strOrdner.chop(1);
    const QString strKanonisch = QFileInfo(strOrdner).canonicalFilePath();
    for (int n = 1; n <= CKuvoIni::GetTempAnzahl(); ++n) {
        DB_EINTRAG eintrag;
        if (!CKuvoIni::GetTempDB_Eintrag(eintrag, n) || CUtilDatum::AtoI(eintrag.m_strReadOnly) == 0
            || (engineKindOf(eintrag) == EngineKind::Sqlite) != kuvo.IsSQLite())
            continue;
        const QString strPfad = QFileInfo(eintrag.m_strPath).canonicalFilePath();
        if (strPfad.isEmpty() ? eintrag.m_strPath == strOrdner : strPfad == strKanonisch)
            return eintrag.m_strKey;
    }
    auto pEintrag = std::make_unique<DB_EINTRAG>();
    pEintrag->m_strKey = CUtilUmgebung::NewGuidString();
    if (pEintrag->m_strKey.isEmpty())
        return QString();
    const QString strKey = pEintrag->m_strKey;
    pEintrag->m_strDB = kuvo.GetName().isEmpty() ? strOrdner : kuvo.GetName();
    pEintrag->m_strPath = strOrdner;
    pEintrag->m_strReadOnly = QStringLiteral("1");
    pEintrag->m_strNoDup = kuvo.IsDuplikate() ? QStringLiteral("0") : QStringLiteral("1");
    pEintrag->m_strDAOVersion = QStringLiteral("36");
    setEngineKind(*pEintrag, engineKind(kuvo.IsSQLite()));
    // Not the program's folder: unregistering it must never delete a file there.
    pEintrag->m_bLink = true;
    return CKuvoIni::AddTempDB_Eintrag(std::move(pEintrag)) ? strKey : QString();
}

/// Pictures ReadAll makes room for before the walk (half a megabyte of pointers).
constexpr int kVorabBilder = 1 << 16;

} // namespace

int CKuvo::GetFortschrittIntervall()
{
    return ProgressScope::Interval();
}

template<typename Nimm> void CKuvo::LeseAlle(CMyWaitCursor* pWarten, Nimm nimm, CBasisSearch* pTitel)
{
    if (!KORVINAX_ASSERT(m_engine))
        return;
    // Only sizes the bar: a damaged file may claim any number of rows.
    const qint64 n = m_engine->countEstimate();
    const bool bVortest = pTitel && pTitel->PretestsRows();
    // A search that tests the rows makes records of its hits only: their additional data
    // are read one by one, not the whole table before the first row.
    auto walk = DatabaseEngine::Walk::Records;
    if (pTitel && !pTitel->NeedsAdditionalData())
        walk = DatabaseEngine::Walk::Texts;
    else if (bVortest)
        walk = DatabaseEngine::Walk::Tested;
    ProgressScope::Options optionen;
    optionen.pollEsc = true;
    optionen.waitCursor = pWarten;
    ProgressScope fortschritt(n, StringTable::load(Res::IDS_SUCHE_BILDDATEIEN), optionen);
    const QString strTitel = pTitel ? pTitel->GetHauptfensterTitel() : QString();
    bool bTitelGeaendert = false;
    int i = 0;
    // A test that may run on several threads at once lets the engine split the table over
    // the cores; the hits come back in the table's order and are handed on as the walk on
    // one thread hands them. An engine that cannot (or a band that met damage) leaves the
    // walk to the one thread below, which reports what it meets.
    // Reading all pictures (no search object) splits the table the same way, every row taken.
    const bool bAlleZeilen = !pTitel && walk == DatabaseEngine::Walk::Records;
    if (bAlleZeilen || (bVortest && walk == DatabaseEngine::Walk::Tested && pTitel->MakeThreadRowTest())) {
        DatabaseEngine::BandWalk baender;
        if (bAlleZeilen) {
            baender.everyRow = true;
        } else {
            baender.makeTest = [pTitel] { return pTitel->MakeThreadRowTest(); };
            baender.parts = pTitel->RowParts();
        }
        baender.progress = [&](qint64 nKeys) { return fortschritt.step(nKeys); };
        if (std::optional<DatabaseEngine::BandHits> treffer = m_engine->walkTestedOnBands(baender)) {
            for (std::unique_ptr<CBild>& pBild : treffer->records) {
                if (pTitel)
                    pTitel->RowAccepted(pBild->m_nKey);
                if (!nimm(std::move(pBild)))
                    break;
            }
            fortschritt.end();
            return;
        }
    }
    // An engine that runs the test where it reads the rows stops only on hits, and on a
    // row when the bar is due to move: Esc and the bar are served as often as before, and
    // the counter still counts every row.
    bool bTreffer = false;
    const bool bImEngine = bVortest
        && m_engine->testNextWalk({ [&](const RecordView& zeile) {
                                       ++i;
                                       bTreffer = pTitel->MatchRow(zeile);
                                       return bTreffer || fortschritt.due();
                                   },
            pTitel->RowParts(), pTitel->MatchesOnlyRowsWithAdditionalData(), pTitel->RowAdditionalParts() });
    for (bool bZeile = m_engine->walkFirst(walk); bZeile; bZeile = m_engine->walkNext()) {
        if (!bImEngine) {
            ++i;
            const RecordView* pZeile = bVortest ? m_engine->walkView() : nullptr;
            bTreffer = !pZeile || pTitel->MatchRow(*pZeile);
        }
        if (bTreffer) {
            auto pBild = std::make_unique<CBild>(CBild::Fuellen::AusDatensatz);
            m_engine->walkRecord(*pBild);
            if (!nimm(std::move(pBild)))
                break;
        }
        if (!fortschritt.step(i))
            break;
        if (fortschritt.updated() && pTitel) {
            const bool bMinimiert = pTitel->IsHauptfensterMinimiert();
            if (bMinimiert || bTitelGeaendert) {
                pTitel->SetHauptfensterTitel(
                    bMinimiert ? QString::asprintf("%d%%", fortschritt.percent()) : strTitel);
                bTitelGeaendert = bMinimiert;
            }
        }
    }
    const DbError schaden = m_engine->walkEnd();
    fortschritt.end();
    if (bTitelGeaendert)
        pTitel->SetHauptfensterTitel(strTitel);
    // A damaged file gave what could be read; the user learns that it was not all, and how
    // much was.
    if (schaden.hasMessage()) {
        if (pTitel)
            fehlerZeile(schadensText(schaden, i));
        else
            Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER, schadensText(schaden, i));
    }
}

bool CKuvo::ReadAll(CBildArray& liste, qint64 nSelectKey)
{
    CMyWaitCursor warten;
    CSignal sig("CKuvo::ReadAll", __FILE__, __LINE__);
    CRueckmeldung& rueck = Rueckmeldung();
    rueck.ResetAbbruch();
    liste.DeleteAll(true);
    if (!IsOpen())
        return false;
    // The count is the table's own word; a damaged file may claim far more rows than it
    // has. Room is reserved for a first part only, and the list grows as rows arrive.
    liste.Reserve(qMin(m_engine->countEstimate(), qint64(kVorabBilder)));
    LeseAlle(
        &warten,
        [&](std::unique_ptr<CBild> pBild) {
            if (pBild->m_nKey == nSelectKey)
                pBild->m_nFlags |= CBild::FLAG_SELECTED;
            liste.Add(pBild.release());
            return true;
        },
        nullptr);
    rueck.ShowFoundCount(liste.GetSize());
    rueck.SetStatusText(QString());
    CBildArray::SetMaxThumbnails(50);
    return true;
}

bool CKuvo::ReadAllEntry(ReadAllEntryFunc pCallback, void* pUser, bool bOhneDateisuche)
{
    CSignal sig("CKuvo::ReadAllEntry", __FILE__, __LINE__);
    if (!IsOpen())
        return false;
    const int n = GetAnzahl();
    const QString strOrdner = CUtilPfad::AddSeparator(m_strVerzeichnis);
    int i = 0;
    RecordPath pfad;
    for (bool bZeile = m_engine->walkFirst(DatabaseEngine::Walk::Paths); bZeile && m_engine->walkPath(pfad);
         bZeile = m_engine->walkNext(), ++i) {
        QString strPfad = pfad.fileName;
        if (strPfad.isEmpty()) {
            if (!bOhneDateisuche)
                strPfad = GetBildPath(QString(), pfad.key, pfad.extension);
            else if (pfad.key != 0 && !m_strVerzeichnis.isEmpty()) {
                // GetRelativeBildPath's "%04lld/%04lld." in one allocation.
                char ziffern[48];
                const int nZiffern = std::snprintf(ziffern, sizeof ziffern, "%04lld/%04lld.",
                    qlonglong(pfad.key / 1000), qlonglong(pfad.key % 1000));
                strPfad.reserve(strOrdner.size() + nZiffern + pfad.extension.size());
                strPfad.append(strOrdner).append(QLatin1StringView(ziffern, nZiffern)).append(pfad.extension);
            }
        }
        int nIndex = i;
        if (pCallback)
            pCallback(&nIndex, &strPfad, pfad.key, pUser);
        // The callback stops the walk by moving the index past the end.
        if (nIndex != i && nIndex >= n)
            break;
    }
    // A damaged file ended the walk early: the callback did not see every record.
    const DbError schaden = m_engine->walkEnd();
    if (schaden.hasMessage())
        Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER, schadensText(schaden, i));
    return !schaden.isError();
}

bool CKuvo::SearchCurrent(CBasisSearch& search, CMyWaitCursor& warten)
{
    CSignal sig("CKuvo::SearchCurrent", __FILE__, __LINE__);
    if (Rueckmeldung().IsAbbruch())
        return true;
    warten.Restore();
    if (!IsOpen())
        return true;
    const int nScope = search.m_nSearchScope;
    QString strKennung = m_strKey;
    if (nScope == SEARCH_AKTUELLE_DB) {
        strKennung.clear();
    } else if (nScope == SEARCH_VERZEICHNISSE) {
        strKennung = nurLesenRegistrierung(*this);
        if (strKennung.isEmpty()) {
            fehlerZeile(StringTable::format(Res::IDS_DATENBANK_UEBERSPRUNGEN, { m_strVerzeichnis }));
            return true;
        }
    }
    LeseAlle(
        &warten,
        [&](std::unique_ptr<CBild> pBild) {
            if (!strKennung.isEmpty())
                pBild->SetText(strKennung, CBild::TEXT_DBKEY);
            // A picture of a linked database keeps the path of its file.
            if (nScope == SEARCH_VERZEICHNISSE && pBild->TextView(CBild::TEXT_DATEINAME).isEmpty())
                pBild->SetText(
                    GetBildPath(QString(), pBild->m_nKey, pBild->GetExtention()), CBild::TEXT_DATEINAME);
            search.AddRecordIfMatch(pBild.release());
            return true;
        },
        &search);
    return true;
}

void CKuvo::OeffneWieder(const QString& strKey, const QString& strVerzeichnis, bool bTemp, bool bReadOnly)
{
    // Like EnsureOpen: the shown list now holds the results and must stay.
    if (bTemp) {
        m_bRefresh = false;
        OpenExtern(strVerzeichnis, bReadOnly);
    } else if (!strKey.isEmpty()) {
        EnsureOpen(strKey);
    }
}

bool CKuvo::Search(CBasisSearch& search, CMyWaitCursor& warten)
{
    CSignal sig("CKuvo::Search", __FILE__, __LINE__);
    CRueckmeldung& rueck = Rueckmeldung();
    rueck.ResetAbbruch();
    const int nScope = search.m_nSearchScope;
    switch (nScope) {
    case SEARCH_AKTUELLE_DB:
        SearchCurrent(search, warten);
        break;
    case SEARCH_ANGEZEIGTE:
    case SEARCH_MARKIERTE:
        search.Search(warten);
        break;
    case SEARCH_MEHRERE_DB:
    case SEARCH_VERZEICHNISSE: {
        const bool bWarOffen = IsOpen();
        const QString strKeyVorher = m_strKey;
        const QString strVerzeichnisVorher = m_strVerzeichnis;
        const bool bTempVorher = m_bTemp;
        const bool bReadOnlyVorher = m_bReadOnly;
        const RegistryStand registry = RegistryStand::lesen();

        // The first close empties the shown list; results reach it through the dialog.
        Close();
        if (IKuvoDokument* pDokument = GetDokument())
            pDokument->ClearDatenbankCombo();
        search.SetHauptfensterTitel(StringTable::load(Res::IDS_ALLE_AUSGEWAEHLTEN));
        const QStringList datenbanken = search.m_csaDatenbanken;
        if (datenbanken.isEmpty() && nScope == SEARCH_MEHRERE_DB)
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_KEINE_DATENBANKEN);
        for (const QString& strDatenbank : datenbanken) {
            // After Esc the remaining databases would only be opened to be closed again.
            if (rueck.IsAbbruch())
                break;
            m_bRefresh = false;
            bool bOffen = false;
            QString strName = strDatenbank;
            if (nScope == SEARCH_MEHRERE_DB) {
                // A database left out is noted in the error list, not in a box of its own.
                bOffen = !strDatenbank.isEmpty() && OpenDatenbank(strDatenbank, true);
                CKuvoIni::GetDBName(strDatenbank, strName);
            } else {
                bOffen = !strDatenbank.isEmpty()
                    && OpenExtern(CUtilPfad::AddSeparator(strDatenbank), true, true);
            }
            m_bRefresh = true;
            if (!bOffen) {
                fehlerZeile(StringTable::format(
                    Res::IDS_DATENBANK_UEBERSPRUNGEN, { strName.isEmpty() ? strDatenbank : strName }));
                m_bRefresh = false;
                Close();
                continue;
            }
            SearchCurrent(search, warten);
            m_bRefresh = false;
            Close();
        }
        rueck.FortschrittEnde();
        registry.zurueck();
        if (bWarOffen)
            OeffneWieder(strKeyVorher, strVerzeichnisVorher, bTempVorher, bReadOnlyVorher);
        break;
    }
    default:
        break;
    }
    rueck.FortschrittEnde();
    if (IKuvoDokument* pDokument = GetDokument())
        pDokument->UpdateDatenbankStatus();
    return true;
}
