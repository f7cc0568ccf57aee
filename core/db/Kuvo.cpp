#include "core/db/Kuvo.h"
#include "resources/ResourceIds.h"

#include "core/record/Bild.h"
#include "core/diag/Debug.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/services/CoreServices.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "platform/jet/JetDatenbank.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtGui/QImage>
#include <climits>
#include <sqlite3.h>

namespace {

/// Longest error text kept from the Jet layer.
constexpr qsizetype FEHLER_MAX = 1024;

bool g_bExternReadOnly = false;
/// The Jet engine version selected last, as a character; 0 before the first selection.
char g_cDaoVersion = 0;

QString& externPfad()
{
    static QString s_strPfad;
    return s_strPfad;
}

// The file as it lies on disk: databases copied from Windows may spell "Korvinax.db" or
// "Korvinax.info" in another case. A name found nowhere stays as built.
QString aufPlatte(const QString& strPfad)
{
    const QString strGefunden = CUtilPfad::FindFileNoCase(strPfad);
    return strGefunden.isEmpty() ? strPfad : strGefunden;
}

int alsInt(qint64 n)
{
    return n <= 0 ? 0 : int(qMin<qint64>(n, INT_MAX));
}

// True when the file cannot be read because another connection holds a lock on it.
// Opens read-only, so nothing is ever created or changed.
bool istGesperrt(const QString& strDatei)
{
    sqlite3* pDB = nullptr;
    bool bGesperrt = false;
    if (sqlite3_open_v2(QFile::encodeName(strDatei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        const int rc
            = sqlite3_exec(pDB, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xff;
        bGesperrt = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
    }
    sqlite3_close(pDB);
    return bGesperrt;
}

// What the registry asks of the database layer.
class KuvoIniDatenbank final : public CKuvoIniDatenbank
{
public:
    bool DeleteDatenbankFiles(const DB_EINTRAG& eintrag) override
    {
        return CKuvo::DeleteDatenbankFiles(eintrag);
    }
    qint64 GetRecordAnzahl(const DB_EINTRAG& eintrag) override
    {
        return CKuvo::ZaehleRecords(eintrag.m_strPath, eintrag.m_bSQLite);
    }
    QString GetBemerkung(const QString& strFolder) override
    {
        DB_INFO info;
        info.m_strVerzeichnis = strFolder;
        return CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, false) ? info.m_strBemerkung : QString();
    }
};

} // namespace

// ---- process state ----------------------------------------------------------------------

IKuvoDokument* CKuvo::GetDokument()
{
    return CoreServices::current().databaseDocument;
}

bool CKuvo::IsKommandozeileReadOnly()
{
    return CoreServices::current().commandLineReadOnly;
}

void CKuvo::SetExternPfad(const QString& strVerzeichnis, bool bReadOnly)
{
    externPfad() = strVerzeichnis;
    g_bExternReadOnly = bReadOnly;
}

const QString& CKuvo::GetExternPfad()
{
    return externPfad();
}

bool CKuvo::IsExternReadOnly()
{
    return g_bExternReadOnly;
}

void CKuvo::SetDaoVersion(char cVersion)
{
    if (cVersion == g_cDaoVersion)
        return;
    // No engine to restart: Jet files are read the same way for either version.
    DEBUG_MELDUNG("SetDaoVersion: %d", int(cVersion));
    g_cDaoVersion = cVersion;
}

char CKuvo::GetDaoVersion()
{
    return g_cDaoVersion;
}

CKuvoIniDatenbank* CKuvo::GetIniDatenbank()
{
    static KuvoIniDatenbank s_Datenbank;
    return &s_Datenbank;
}

// ---- opening and closing ----------------------------------------------------------------

CKuvo::CKuvo() = default;

CKuvo::~CKuvo()
{
    CloseIntern(false);
}

bool CKuvo::ReadCurrentEntry(KUVO_EINTRAG& eintrag)
{
    eintrag = KUVO_EINTRAG();
    if (!externPfad().isEmpty()) {
        DB_INFO info;
        info.m_strVerzeichnis = externPfad();
        if (!ReadWriteInfoFile(INFO_LESEN, info, true))
            return false;
        eintrag.m_strName = info.m_strName;
        eintrag.m_cDaoVersion = char(info.m_cDaoVersion);
        eintrag.m_bDuplikate = info.m_bDuplikate;
        eintrag.m_bSQLite = info.m_nSQLite != 0;
        eintrag.m_strVerzeichnis = externPfad();
        eintrag.m_bReadOnly = g_bExternReadOnly;
        eintrag.m_bTemp = true;
        if (GetDokument())
            GetDokument()->ClearDatenbankCombo();
        return true;
    }

    const QString strKey = CKuvoIni::GetDefaultDB();
    if (strKey.isEmpty())
        return false;
    DB_EINTRAG db;
    const bool bGefunden
        = CKuvoIni::GetDB_Eintrag(db, strKey) || CKuvoIni::FindTempDB_Eintrag(db, strKey) != nullptr;
    if (!bGefunden)
        return false;
    eintrag.m_strKey = strKey;
    eintrag.m_strName = db.m_strDB;
    eintrag.m_bReadOnly = CUtilDatum::AtoI(db.m_strReadOnly) != 0;
    eintrag.m_bDuplikate = CUtilDatum::AtoI(db.m_strNoDup) == 0;
    eintrag.m_strVerzeichnis = db.m_strPath;
    const int nDao = CUtilDatum::AtoI(db.m_strDAOVersion);
    eintrag.m_cDaoVersion = nDao == 0 ? DAO_35 : char(nDao);
    eintrag.m_bSQLite = db.m_bSQLite;
    return true;
}

bool CKuvo::Open()
{
    CMyWaitCursor warten;
    CSignal sig("CKuvo::Open", __FILE__, __LINE__);
    Close();

    KUVO_EINTRAG eintrag;
    if (!ReadCurrentEntry(eintrag))
        return false;
    m_strKey = eintrag.m_strKey;
    m_strName = eintrag.m_strName;
    m_bReadOnly = eintrag.m_bReadOnly;
    m_bDuplikate = eintrag.m_bDuplikate;
    m_bTemp = eintrag.m_bTemp;
    m_bSQLite = eintrag.m_bSQLite;
    m_strVerzeichnis = CUtilPfad::AddSeparator(eintrag.m_strVerzeichnis);
    DEBUG_MELDUNG("Open-Datenbank: %s", qUtf8Printable(m_strName));

    if (!m_bSQLite)
        SetDaoVersion(eintrag.m_cDaoVersion);
    bool bOk = false;
    // An entry without folder would name a file relative to the working folder.
    const QString strDatei = GetDatenbankFileName();
    if (!m_strVerzeichnis.isEmpty() && CUtilPfad::FileExists(strDatei) == 1) {
        bool bExklusiv = false;
        if (CUtilPfad::IsReadOnlyMedium(m_strVerzeichnis)) {
            m_bReadOnly = true;
            bExklusiv = true;
        }
        if (IsKommandozeileReadOnly())
            m_bReadOnly = true;
        // As the INI files: the mode bits decide, since root may write anything.
        if (!(QFileInfo(strDatei).permissions() & QFileDevice::WriteOwner))
            m_bReadOnly = true;
        bOk = m_bSQLite ? OpenSQLite(strDatei, bExklusiv) : OpenJet(strDatei);
        if (bOk && !m_bReadOnly)
            UpdateInfoFile(eintrag.m_cDaoVersion);
    }

    if (GetDokument())
        GetDokument()->UpdateDatenbankStatus();
    return bOk;
}

bool CKuvo::OpenSQLite(const QString& strDatei, bool bExklusiv)
{
    bool bReadOnly = m_bReadOnly;
    for (;;) {
        auto pSQLite = std::make_unique<CKuvoSQLite>(m_strKey);
        bool bWiederholen = false;
        bool bOk = false;
        {
            // The user sees only what the last attempt said.
            MessageHold halten;
            bOk = pSQLite->Open(strDatei, bExklusiv, bReadOnly);
            // A file locked by another program: read-only first, then also exclusively.
            bWiederholen = !bOk && (!bReadOnly || !bExklusiv) && istGesperrt(strDatei);
            if (!bWiederholen)
                halten.release();
        }
        if (bOk) {
            pSQLite->SetThumbnailWriter([](CBild& bild, CRecSetThumbnailSQLite& recSet, bool bInsert) {
                const QImage* pThumbnail = bild.GetThumbnail();
                return pThumbnail
                    && SchreibeThumbnail(bild, *pThumbnail, recSet, bInsert, ThumbnailForm::NachTyp);
            });
            m_pSQLite = std::move(pSQLite);
            m_bReadOnly = bReadOnly;
            return true;
        }
        if (!bWiederholen)
            return false;
        if (!bReadOnly)
            bReadOnly = true;
        else
            bExklusiv = true;
        DEBUG_MELDUNG(
            "Datenbank gesperrt, neuer Versuch: ReadOnly=%d Exklusiv=%d", int(bReadOnly), int(bExklusiv));
    }
}

bool CKuvo::OpenJet(const QString& strDatei)
{
    auto pJet = std::make_unique<JetDatenbank>();
    if (!pJet->Open(strDatei)) {
        m_strFehler = pJet->GetFehler().left(FEHLER_MAX);
        DEBUG_MELDUNG("DaoException=%s", qUtf8Printable(m_strFehler));
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FORMAT_TEXT, { m_strFehler });
        return false;
    }
    // The file's own format decides the engine version; the registry's value may be old.
    if (const char cVersion = pJet->GetDaoVersion(); cVersion != 0)
        SetDaoVersion(cVersion);
    m_pJet = std::move(pJet);
    // Jet files are only ever read: the status panes and the title show it.
    m_bReadOnly = true;
    return true;
}

void CKuvo::UpdateInfoFile(char cDaoVersion)
{
    // The database's own engine version: the one selected last may belong to another
    // database (an SQLite database has none selected for it at all).
    const quint8 nDaoVersion = quint8(cDaoVersion);
    DB_INFO info;
    info.m_strVerzeichnis = m_strVerzeichnis;
    const bool bGelesen = ReadWriteInfoFile(INFO_LESEN, info, false);
    if (bGelesen && info.m_strName == m_strName && info.m_cDaoVersion == nDaoVersion
        && info.m_bDuplikate == m_bDuplikate)
        return;
    if (!bGelesen) {
        info = DB_INFO();
        info.m_strVerzeichnis = m_strVerzeichnis;
    }
    info.m_strName = m_strName;
    info.m_cDaoVersion = nDaoVersion;
    info.m_bDuplikate = m_bDuplikate;
    info.m_nSQLite = m_bSQLite ? 1 : 0;
    if (!ReadWriteInfoFile(INFO_SCHREIBEN, info, false))
        DEBUG_MELDUNG("Info-Datei nicht geschrieben: %s", qUtf8Printable(MakeInfoFileName(m_strVerzeichnis)));
}

void CKuvo::Close()
{
    CloseIntern(true);
}

void CKuvo::CloseIntern(bool bDokument)
{
    if (bDokument && m_bRefresh && GetDokument() && GetDokument()->GetKuvo() == this)
        GetDokument()->LeereBildListe();
    m_bRefresh = true;
    if (m_pSQLite) {
        m_pSQLite->Close();
        m_pSQLite.reset();
    }
    if (m_pJet) {
        m_pJet->Close();
        m_pJet.reset();
    }
    m_strKey.clear();
    m_strName.clear();
    m_strVerzeichnis.clear();
    m_bReadOnly = false;
    m_bTemp = false;
    m_bSQLite = false;
    m_bDuplikate = true;
}

bool CKuvo::IsOpen() const
{
    if (m_bSQLite)
        return m_pSQLite && m_pSQLite->IsOpen();
    return m_pJet && m_pJet->IsOpen();
}

bool CKuvo::IsOpenName(QStringView strKey) const
{
    return IsOpen() && (strKey.isEmpty() || strKey.compare(m_strKey, Qt::CaseInsensitive) == 0);
}

bool CKuvo::OpenDatenbank(const QString& strKey)
{
    // An empty key would clear the user's current database in the registry.
    if (!strKey.isEmpty())
        CKuvoIni::SetDefaultDB(strKey);
    const bool bOk = Open();
    if (bOk && GetDokument())
        GetDokument()->SelectDatenbankCombo(m_strKey);
    return bOk;
}

bool CKuvo::OpenExtern(const QString& strPfad, bool bReadOnly)
{
    const QString strVerzeichnis = CUtilPfad::GetDriveAndDir(strPfad);
    // Without a folder Open would take the registry's database instead.
    if (strVerzeichnis.isEmpty())
        return false;
    SetExternPfad(strVerzeichnis, bReadOnly);
    const bool bOk = Open();
    externPfad().clear();
    if (GetDokument())
        GetDokument()->ClearDatenbankCombo();
    return bOk;
}

bool CKuvo::EnsureOpen(QStringView strKey)
{
    if (IsOpenName(strKey))
        return true;
    if (strKey.isEmpty())
        return false;
    m_bRefresh = false;
    return OpenDatenbank(strKey.toString());
}

QString CKuvo::SelectDatenbank(const QString& strKey)
{
    const QString strNeu = strKey.isEmpty() ? CKuvoIni::GetDefaultDB() : strKey;
    const QString strPfad = GetDBPath(strNeu);
    CKuvoIni::SetDefaultDB(strNeu);
    if (GetDokument()) {
        GetDokument()->SetFensterTitel();
        const CKuvo* pKuvo = GetDokument()->GetKuvo();
        const bool bSchonOffen
            = pKuvo && pKuvo->IsOpen() && strNeu.compare(pKuvo->GetKey(), Qt::CaseInsensitive) == 0;
        if (!bSchonOffen)
            GetDokument()->NeuesDokument();
    }
    return strPfad;
}

QString CKuvo::GetDBPath(const QString& strKey, int* pnReadOnly, int* pnNoDup)
{
    if (pnReadOnly)
        *pnReadOnly = 0;
    if (pnNoDup)
        *pnNoDup = 0;
    if (strKey.isEmpty())
        return QString();
    DB_EINTRAG db;
    if (!CKuvoIni::FindTempDB_Eintrag(db, strKey) && !CKuvoIni::GetDB_Eintrag(db, strKey))
        return QString();
    if (pnReadOnly)
        *pnReadOnly = IsKommandozeileReadOnly() ? 1 : CUtilDatum::AtoI(db.m_strReadOnly);
    if (pnNoDup)
        *pnNoDup = CUtilDatum::AtoI(db.m_strNoDup);
    return db.m_strPath;
}

bool CKuvo::IsLink() const
{
    if (m_strKey.isEmpty())
        return false;
    DB_EINTRAG db;
    if (CKuvoIni::FindTempDB_Eintrag(db, m_strKey))
        return db.m_bLink;
    CKuvoIni::ReadDB_Eintrag(db, m_strKey);
    return db.m_bLink;
}

// ---- transactions and counts -----------------------------------------------------------

bool CKuvo::BeginTransaction()
{
    if (m_bSQLite)
        return m_pSQLite && m_pSQLite->BeginTransaction();
    return true;
}

bool CKuvo::CommitTransaction()
{
    if (m_bSQLite)
        return m_pSQLite && m_pSQLite->CommitTransaction();
    return true;
}

bool CKuvo::RollbackTransaction()
{
    return m_bSQLite && m_pSQLite && m_pSQLite->RollbackTransaction();
}

int CKuvo::GetAnzahl()
{
    CSignal sig("CKuvo::GetAnzahl", __FILE__, __LINE__);
    if (!IsOpen())
        return 0;
    if (m_bSQLite)
        return m_pSQLite->GetAnzahl();
    return alsInt(m_pJet->GetAnzahl());
}

qint64 CKuvo::ZaehleRecords(const QString& strVerzeichnis, bool bSQLite)
{
    const QString strDatei = MakeDatenbankFileName(strVerzeichnis, bSQLite);
    if (strVerzeichnis.isEmpty() || CUtilPfad::FileExists(strDatei) != 1)
        return -1;
    if (bSQLite) {
        CKuvoSQLite db;
        if (!db.Open(strDatei, false, true))
            return -1;
        const qint64 n = db.GetAnzahl();
        db.Close();
        return n;
    }
    JetDatenbank jet;
    if (!jet.Open(strDatei)) {
        DEBUG_MELDUNG("DaoException=%s", qUtf8Printable(jet.GetFehler()));
        return -1;
    }
    return jet.GetAnzahl();
}

int CKuvo::GetRecordAnzahl(const QString& strVerzeichnis, int nDaoVersion, bool bSQLite, bool bReopen)
{
    CKuvo* pDokument = GetDokument() ? GetDokument()->GetKuvo() : nullptr;
    const QString strKey = pDokument ? pDokument->GetKey() : QString();
    if (!bSQLite)
        SetDaoVersion(char(nDaoVersion));
    const qint64 n = ZaehleRecords(strVerzeichnis, bSQLite);
    if (bReopen && pDokument)
        pDokument->EnsureOpen(strKey);
    return alsInt(n);
}

// ---- file names -------------------------------------------------------------------------

QString CKuvo::GetInfoFileTitle()
{
    return QStringLiteral("Korvinax.info");
}

QString CKuvo::GetMdbFileTitle()
{
    return QStringLiteral("Korvinax.mdb");
}

QString CKuvo::GetSQLiteFileTitle()
{
    return QStringLiteral("Korvinax.db");
}

QString CKuvo::GetTmpFileTitle()
{
    return QStringLiteral("Korvinax.tmp");
}

QString CKuvo::GetDatenbankFileName() const
{
    if (m_strVerzeichnis.isEmpty())
        return QString();
    return aufPlatte(m_strVerzeichnis + (m_bSQLite ? GetSQLiteFileTitle() : GetMdbFileTitle()));
}

QString CKuvo::MakeDatenbankFileName(const QString& strVerzeichnis, bool bSQLite)
{
    return aufPlatte(
        CUtilPfad::AddSeparator(strVerzeichnis) + (bSQLite ? GetSQLiteFileTitle() : GetMdbFileTitle()));
}

QString CKuvo::MakeInfoFileName(const QString& strVerzeichnis)
{
    return aufPlatte(CUtilPfad::AddSeparator(strVerzeichnis) + GetInfoFileTitle());
}
