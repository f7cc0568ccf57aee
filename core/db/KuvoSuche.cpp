// Reading every record of a database: filling the shown list, the walk with a callback of
// the test and repair dialogs, and the search driver with its scopes.
//
// Every walk reads the TEXT rows in the table's order until the cursor ends; the row
// count only sizes the progress bar. The additional data come from their own table row
// by row. Progress, Esc and the wait cursor are served at most once per
// GetFortschrittIntervall().
//
// A search over several databases closes the open one and opens each chosen one in turn
// (keeping the shown list after the first close). It remembers what was open before, a
// folder opened by path included, and the registry's current database, and puts both
// back at the end. Pictures found in folders opened by path carry the key of a read-only
// temporary registration of their folder in slot 7, so that nothing later takes them for
// pictures of the open database and writes them there.

#include "core/db/BasisSearch.h"
#include "resources/ResourceIds.h"
#include "core/record/Bild.h"
#include "core/list/BildArray.h"
#include "core/diag/Debug.h"
#include "core/ini/IniFile.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/diag/MyWaitCursor.h"
#include "core/db/RecSetSQLite.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/services/CoreServices.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "core/util/UtilUmgebung.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/jet/JetDatenbank.h"
#include "platform/values/StoredText.h"
#include "resources/StringTable.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <sqlite3.h>
#include <vector>

namespace {

void fehlerZeile(const QString& strZeile)
{
    DEBUG_MELDUNG("%s", qUtf8Printable(strZeile));
    Rueckmeldung().AddFehlerZeile(strZeile);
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
            || eintrag.m_bSQLite != kuvo.IsSQLite())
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
    pEintrag->m_bSQLite = kuvo.IsSQLite();
    // Not the program's folder: unregistering it must never delete a file there.
    pEintrag->m_bLink = true;
    return CKuvoIni::AddTempDB_Eintrag(std::move(pEintrag)) ? strKey : QString();
}

// The additional data of every picture, read in one pass before a walk over TEXT. The
// record set reads a picture's row with a statement of its own, prepared anew for each
// picture, which costs a walk over a large database more than all the rest together. The
// rows are read through a connection of their own that is closed again before the walk
// starts, so no lock of it is held while the walk hands pictures to a caller that may
// write. The values are taken exactly as CRecSetTextZusatzSQLite::Read takes them.
class ZusatzVorrat
{
public:
    /// Reads the table of the database file `strDatei`. False when it cannot be read as a
    /// whole (the walk then reads row by row).
    bool Lesen(const QString& strDatei)
    {
        m_Zeilen.clear();
        m_Daten.clear();
        sqlite3* pDB = nullptr;
        sqlite3_stmt* pStmt = nullptr;
        bool bOk
            = sqlite3_open_v2(QFile::encodeName(strDatei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr)
                == SQLITE_OK
            && sqlite3_prepare_v2(pDB, kSelect, -1, &pStmt, nullptr) == SQLITE_OK;
        int rc = SQLITE_DONE;
        while (bOk && (rc = sqlite3_step(pStmt)) == SQLITE_ROW) {
            Zeile zeile;
            zeile.nKey = sqlite3_column_int64(pStmt, 0);
            for (int i = 0; i < FELDER; ++i) {
                const int nSpalte = i < 5 ? i + 1 : 12; // four texts, ErfDatum, Thesaurus
                zeile.nAnfang[size_t(i)] = quint32(m_Daten.size());
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, nSpalte));
                if (p)
                    m_Daten.append(p, sqlite3_column_bytes(pStmt, nSpalte));
            }
            zeile.nAnfang[FELDER] = quint32(m_Daten.size());
            for (int i = 0; i < 6; ++i)
                zeile.nCodes[size_t(i)] = quint8(sqlite3_column_int(pStmt, 6 + i));
            if (m_Daten.size() > qsizetype(UINT32_MAX / 2))
                bOk = false;
            m_Zeilen.push_back(zeile);
        }
        bOk = bOk && rc == SQLITE_DONE;
        sqlite3_finalize(pStmt);
        sqlite3_close(pDB);
        if (!bOk) {
            m_Zeilen.clear();
            m_Daten.clear();
        }
        m_nNaechste = 0;
        return bOk;
    }

    /// Fills the additional data of `bild` from the row of its key and sets the
    /// additional-data flag, or clears the flag when there is no row.
    void Fuellen(CBild& bild)
    {
        const Zeile* pZeile = Finde(bild.m_nKey);
        if (!pZeile) {
            bild.m_nFlags &= ~CBild::FLAG_ZUSATZDATEN;
            return;
        }
        bild.m_nFlags |= CBild::FLAG_ZUSATZDATEN;
        const QString texte[4] = { Text(*pZeile, 0), Text(*pZeile, 1), Text(*pZeile, 2), Text(*pZeile, 3) };
        if (!texte[0].isEmpty() || !texte[1].isEmpty() || !texte[2].isEmpty() || !texte[3].isEmpty()
            || !bild.TextView(CBild::TEXT_SIGNATUR).isEmpty()
            || !bild.TextView(CBild::TEXT_BESTELLNUMMER).isEmpty()
            || !bild.TextView(CBild::TEXT_BENUTZERNAME).isEmpty()
            || !bild.TextView(CBild::TEXT_ERFBEMERKUNG).isEmpty()) {
            bild.SetTexte({ { CBild::TEXT_SIGNATUR, texte[0] }, { CBild::TEXT_BESTELLNUMMER, texte[1] },
                { CBild::TEXT_BENUTZERNAME, texte[2] }, { CBild::TEXT_ERFBEMERKUNG, texte[3] } });
        }
        const QByteArrayView datum = Bytes(*pZeile, 4);
        bild.SetErfDatum(CRecSetSQLite::DecodeDatum(datum.data(), int(datum.size())));
        bild.m_nMedium = pZeile->nCodes[0];
        bild.m_nBildtyp = pZeile->nCodes[1];
        bild.m_nAufnahme = pZeile->nCodes[2];
        bild.m_nBewertung = pZeile->nCodes[3];
        bild.m_nFotograf = pZeile->nCodes[4];
        bild.m_nRechte = pZeile->nCodes[5];
        const QByteArrayView thesaurus = Bytes(*pZeile, 5);
        CRecSetTextZusatzSQLite::DecodeThesaurus(thesaurus.data(), int(thesaurus.size()), bild);
    }

private:
    static constexpr int FELDER
        = 6; // Signatur, Bestellnummer, Benutzername, ErfBemerkung, ErfDatum, Thesaurus
    static constexpr const char* kSelect
        = "SELECT ID, Signatur, Bestellnummer, Benutzername, ErfBemerkung, ErfDatum, Medium, Bildtyp, "
          "Aufnahme, "
          "Bewertung, Fotograf, Rechte, Thesaurus FROM [TEXTZUSATZ] ORDER BY ID";

    struct Zeile
    {
        qint64 nKey = 0;
        std::array<quint32, FELDER + 1> nAnfang {}; // where each field starts in m_Daten; the last is the end
        std::array<quint8, 6> nCodes {};
    };

    // The walk comes in key order, so the next row is nearly always the one; anything else
    // is looked up.
    const Zeile* Finde(qint64 nKey)
    {
        if (m_nNaechste < m_Zeilen.size() && m_Zeilen[m_nNaechste].nKey == nKey)
            return &m_Zeilen[m_nNaechste++];
        const auto it = std::lower_bound(m_Zeilen.begin(), m_Zeilen.end(), nKey,
            [](const Zeile& zeile, qint64 n) { return zeile.nKey < n; });
        if (it == m_Zeilen.end() || it->nKey != nKey)
            return nullptr;
        m_nNaechste = size_t(it - m_Zeilen.begin()) + 1;
        return &*it;
    }
    QByteArrayView Bytes(const Zeile& zeile, int nFeld) const
    {
        return QByteArrayView(m_Daten).sliced(
            zeile.nAnfang[size_t(nFeld)], zeile.nAnfang[size_t(nFeld) + 1] - zeile.nAnfang[size_t(nFeld)]);
    }
    QString Text(const Zeile& zeile, int nFeld) const
    {
        const QByteArrayView bytes = Bytes(zeile, nFeld);
        return bytes.isEmpty() ? QString() : StoredText::decode(bytes.data(), bytes.size());
    }

    std::vector<Zeile> m_Zeilen; // in key order
    QByteArray m_Daten; // the text fields of all rows back to back
    size_t m_nNaechste = 0;
};

} // namespace

int CKuvo::GetFortschrittIntervall()
{
    return qMax(0, CoreServices::current().progressInterval);
}

template<typename Nimm> void CKuvo::LeseAlle(CMyWaitCursor* pWarten, Nimm nimm, CBasisSearch* pTitel)
{
    // A Jet file has one reader for both tables; the SQLite walk below has its own
    // for the additional data.
    JetDatenbank* pJet = m_bSQLite ? nullptr : m_pJet.get();
    CRecSetTextSQLite* pText = pJet ? nullptr : m_pSQLite->GetRecSetText();
    CRecSetTextZusatzSQLite* pZusatz = pJet ? nullptr : m_pSQLite->GetRecSetTextZusatz();
    CRueckmeldung& rueck = Rueckmeldung();
    const int n = GetAnzahl();
    // Inside a transaction the open connection may hold rows no other connection sees.
    ZusatzVorrat vorrat;
    const bool bVorrat
        = pZusatz && n > 0 && m_pSQLite->GetTransactionDepth() == 0 && vorrat.Lesen(GetDatenbankFileName());
    const auto erste = [&] {
        if (!pJet)
            return pText->MoveFirst();
        pJet->MoveFirst();
        return pJet->ReadNext() != nullptr;
    };
    const auto naechste = [&] { return pJet ? pJet->ReadNext() != nullptr : pText->MoveNext(); };
    rueck.FortschrittStart(n, StringTable::load(Res::IDS_SUCHE_BILDDATEIEN));
    const QString strTitel = pTitel ? pTitel->GetHauptfensterTitel() : QString();
    bool bTitelGeaendert = false;
    QElapsedTimer uhr;
    uhr.start();
    int i = 0;
    for (bool bZeile = erste(); bZeile; bZeile = naechste()) {
        auto pBild = std::make_unique<CBild>(CBild::Fuellen::AusDatensatz);
        if (pJet)
            JetZeileInBild(*pJet->GetAktuell(), *pBild, QString());
        else
            pText->FillCurrent(*pBild);
        if (bVorrat)
            vorrat.Fuellen(*pBild);
        else if (pZusatz)
            pZusatz->Read(*pBild);
        ++i;
        if (!nimm(std::move(pBild)))
            break;
        if (uhr.elapsed() >= GetFortschrittIntervall()) {
            uhr.restart();
            rueck.FortschrittPos(qMin(i, n));
            if (rueck.IsAbbruch())
                break;
            if (pWarten)
                pWarten->Restore();
            if (pTitel) {
                const bool bMinimiert = pTitel->IsHauptfensterMinimiert();
                if (bMinimiert || bTitelGeaendert) {
                    pTitel->SetHauptfensterTitel(bMinimiert
                            ? QString::asprintf("%d%%", int(qint64(qMin(i, n)) * 100 / qMax(n, 1)))
                            : strTitel);
                    bTitelGeaendert = bMinimiert;
                }
            }
        }
    }
    if (pText)
        pText->Finalize();
    rueck.FortschrittEnde();
    if (bTitelGeaendert)
        pTitel->SetHauptfensterTitel(strTitel);
    // A damaged Jet file gave what could be read; the user learns that it was not all.
    if (const QString strSchaden = pJet ? pJet->FehlerNachLesen() : QString(); !strSchaden.isEmpty()) {
        if (pTitel)
            fehlerZeile(strSchaden);
        else
            rueck.ProgMessageBox(CRueckmeldung::ART_FEHLER, strSchaden);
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
    liste.Reserve(GetAnzahl());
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

bool CKuvo::ReadAllEntry(ReadAllEntryFunc pCallback, void* pUser)
{
    CSignal sig("CKuvo::ReadAllEntry", __FILE__, __LINE__);
    if (!IsOpen())
        return false;
    if (!m_bSQLite) {
        const int n = GetAnzahl();
        m_pJet->MoveFirst();
        int i = 0;
        for (const JetBildZeile* pZeile = m_pJet->ReadNext(); pZeile; pZeile = m_pJet->ReadNext(), ++i) {
            QString strPfad = pZeile->m_strDateiname;
            if (strPfad.isEmpty())
                strPfad = GetBildPath(QString(), pZeile->m_nKey, pZeile->m_strExtention);
            int nIndex = i;
            if (pCallback)
                pCallback(&nIndex, &strPfad, pZeile->m_nKey, pUser);
            if (nIndex != i && nIndex >= n)
                break;
        }
        return true;
    }
    CRecSetTextSQLite* pText = m_pSQLite->GetRecSetText();
    const int n = GetAnzahl();
    int i = 0;
    for (bool bZeile = pText->MoveFirst(); bZeile && pText->ReadCurrentPath();
         bZeile = pText->MoveNext(), ++i) {
        const qint64 nKey = pText->GetKey();
        QString strPfad = pText->GetDateiname();
        if (strPfad.isEmpty())
            strPfad = GetBildPath(QString(), nKey, pText->GetExtention());
        int nIndex = i;
        if (pCallback)
            pCallback(&nIndex, &strPfad, nKey, pUser);
        // The callback stops the walk by moving the index past the end.
        if (nIndex != i && nIndex >= n)
            break;
    }
    pText->Finalize();
    return true;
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
                bOffen = !strDatenbank.isEmpty() && OpenDatenbank(strDatenbank);
                CKuvoIni::GetDBName(strDatenbank, strName);
            } else {
                bOffen = !strDatenbank.isEmpty() && OpenExtern(CUtilPfad::AddSeparator(strDatenbank), true);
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
