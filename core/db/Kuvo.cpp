#include "core/db/Kuvo.h"

#include "core/db/ImportReste.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/db/SqliteEngine.h"
#include "core/diag/Debug.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/record/Bild.h"
#include "core/services/DocumentServices.h"
#include "core/services/StartOptions.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "resources/StringIds.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtGui/QImage>
#include <climits>

namespace {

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
        return CKuvo::ZaehleRecords(eintrag.m_strPath, engineKindOf(eintrag) == EngineKind::Sqlite);
    }
    QString GetBemerkung(const QString& strFolder) override
    {
        DB_INFO info;
        info.m_strVerzeichnis = strFolder;
        return CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, false) ? info.m_strBemerkung : QString();
    }
    int GetSQLiteOfFolder(const QString& strFolder) override
    {
        if (CUtilPfad::IsDirectory(strFolder) != 1)
            return -1;
        // The file actually there decides; with both or neither, the info file does.
        const bool bDb = CUtilPfad::FileExists(CKuvo::MakeDatenbankFileName(strFolder, true)) == 1;
        const bool bMdb = CUtilPfad::FileExists(CKuvo::MakeDatenbankFileName(strFolder, false)) == 1;
        if (bDb != bMdb)
            return bDb ? 1 : 0;
        DB_INFO info;
        info.m_strVerzeichnis = strFolder;
        if (!CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, false))
            return -1;
        return info.m_nSQLite != 0 ? 1 : 0;
    }
};

} // namespace

// ---- process state ----------------------------------------------------------------------

IKuvoDokument* CKuvo::GetDokument()
{
    return DocumentServices::current().databaseDocument;
}

bool CKuvo::IsKommandozeileReadOnly()
{
    return StartOptions::current().commandLineReadOnly;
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
        eintrag.m_kind = engineKindOf(info);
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
    eintrag.m_kind = engineKindOf(db);
    return true;
}

bool CKuvo::Open(bool bLeise)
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
    m_kind = eintrag.m_kind;
    m_strVerzeichnis = CUtilPfad::AddSeparator(eintrag.m_strVerzeichnis);
    DEBUG_MELDUNG("Open-Datenbank: %s", qUtf8Printable(m_strName));

    if (m_kind == EngineKind::Jet)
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
        bOk = OpenEngine(strDatei, bExklusiv);
        if (bOk && !m_bReadOnly) {
            UpdateInfoFile(eintrag.m_cDaoVersion);
            // An import killed midway left its copies beside the store.
            if (m_bDuplikate)
                ImportReste::aufraeumen(*this);
        }
    } else if (!bLeise) {
        // A folder copied without its database file, or an entry whose engine does not
        // match the file there: the user learns which file is missing.
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATENBANKDATEI_FEHLT,
            { m_strName, strDatei.isEmpty() ? eintrag.m_strVerzeichnis : strDatei });
    }

    if (GetDokument())
        GetDokument()->UpdateDatenbankStatus();
    return bOk;
}

bool CKuvo::Zeige(const DbError& fehler)
{
    if (fehler.hasMessage())
        Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER, fehler.text());
    return !fehler.isError();
}

bool CKuvo::OpenEngine(const QString& strDatei, bool bExklusiv)
{
    bool bReadOnly = m_bReadOnly;
    for (;;) {
        std::unique_ptr<DatabaseEngine> pEngine = makeEngine(m_kind, m_strKey);
        bool bWiederholen = false;
        DbError fehler;
        {
            // The user sees only what the last attempt said.
            MessageHold halten;
            fehler = pEngine->open(strDatei, bExklusiv, bReadOnly);
            // A file locked by another program: read-only first, then also exclusively.
            bWiederholen
                = fehler.isError() && (!bReadOnly || !bExklusiv) && pEngine->isLockedByOther(strDatei);
            if (!bWiederholen)
                halten.release();
        }
        if (!fehler.isError()) {
            // The file's own format decides the Jet engine version; the registry's value
            // may be old.
            if (const char cVersion = pEngine->daoVersion(); cVersion != 0)
                SetDaoVersion(cVersion);
            // A file the engine cannot write is shown read-only in the panes and the title.
            m_bReadOnly = bReadOnly || !pEngine->canWrite();
            m_engine = std::move(pEngine);
            return true;
        }
        if (!bWiederholen) {
            if (fehler.hasMessage()) {
                m_strFehler = fehler.text();
                DEBUG_MELDUNG("DaoException=%s", qUtf8Printable(m_strFehler));
            }
            return Zeige(fehler);
        }
        if (!bReadOnly)
            bReadOnly = true;
        else
            bExklusiv = true;
        DEBUG_MELDUNG(
            "Datenbank gesperrt, neuer Versuch: ReadOnly=%d Exklusiv=%d", int(bReadOnly), int(bExklusiv));
    }
}

void CKuvo::UpdateInfoFile(char cDaoVersion)
{
    // The database's own engine version: the one selected last may belong to another
    // database (an SQLite database has none selected for it at all).
    quint8 nDaoVersion = quint8(cDaoVersion);
    DB_INFO info;
    info.m_strVerzeichnis = m_strVerzeichnis;
    const bool bGelesen = ReadWriteInfoFile(INFO_LESEN, info, false);
    // An SQLite file has no Jet version: the number its info file holds (36 from the
    // Windows program) is not the program's to change, whatever the registry's entry says
    // (an upgraded registry says 35).
    if (bGelesen && IsSQLite())
        nDaoVersion = info.m_cDaoVersion;
    if (bGelesen && info.m_strName == m_strName && info.m_cDaoVersion == nDaoVersion
        && info.m_bDuplikate == m_bDuplikate && (info.m_nSQLite != 0) == IsSQLite())
        return;
    if (!bGelesen) {
        info = DB_INFO();
        info.m_strVerzeichnis = m_strVerzeichnis;
    }
    info.m_strName = m_strName;
    info.m_cDaoVersion = nDaoVersion;
    info.m_bDuplikate = m_bDuplikate;
    info.m_nSQLite = IsSQLite() ? 1 : 0;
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
    if (m_engine) {
        m_engine->close();
        m_engine.reset();
    }
    m_strKey.clear();
    m_strName.clear();
    m_strVerzeichnis.clear();
    m_bReadOnly = false;
    m_bTemp = false;
    m_kind = EngineKind::Jet;
    m_bDuplikate = true;
}

bool CKuvo::IsOpen() const
{
    return m_engine && m_engine->isOpen();
}

bool CKuvo::IsOpenName(QStringView strKey) const
{
    return IsOpen() && (strKey.isEmpty() || strKey.compare(m_strKey, Qt::CaseInsensitive) == 0);
}

sqlite3* CKuvo::GetSQLiteVerbindung() const
{
    if (m_kind != EngineKind::Sqlite || !m_engine || !m_engine->isOpen())
        return nullptr;
    return static_cast<SqliteEngine&>(*m_engine).sqlite().GetVerbindung();
}

bool CKuvo::OpenDatenbank(const QString& strKey, bool bLeise)
{
    // An empty key would clear the user's current database in the registry.
    if (!strKey.isEmpty())
        CKuvoIni::SetDefaultDB(strKey);
    const bool bOk = Open(bLeise);
    if (bOk && GetDokument())
        GetDokument()->SelectDatenbankCombo(m_strKey);
    return bOk;
}

bool CKuvo::OpenExtern(const QString& strPfad, bool bReadOnly, bool bLeise)
{
    const QString strVerzeichnis = CUtilPfad::GetDriveAndDir(strPfad);
    // Without a folder Open would take the registry's database instead.
    if (strVerzeichnis.isEmpty())
        return false;
    SetExternPfad(strVerzeichnis, bReadOnly);
    const bool bOk = Open(bLeise);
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

// Without an engine there is nothing to bracket; only an SQLite database that failed to
// open says so.
bool CKuvo::BeginTransaction()
{
    return m_engine ? Zeige(m_engine->beginTransaction()) : !IsSQLite();
}

bool CKuvo::CommitTransaction()
{
    return m_engine ? Zeige(m_engine->commitTransaction()) : !IsSQLite();
}

bool CKuvo::RollbackTransaction()
{
    return m_engine && m_engine->rollbackTransaction();
}

int CKuvo::GetAnzahl()
{
    CSignal sig("CKuvo::GetAnzahl", __FILE__, __LINE__);
    if (!IsOpen())
        return 0;
    return alsInt(m_engine->count());
}

qint64 CKuvo::ZaehleRecords(const QString& strVerzeichnis, bool bSQLite)
{
    const QString strDatei = MakeDatenbankFileName(strVerzeichnis, bSQLite);
    if (strVerzeichnis.isEmpty() || CUtilPfad::FileExists(strDatei) != 1)
        return -1;
    // A failing SQLite file has shown its message; a Jet failure is only traced.
    const std::unique_ptr<DatabaseEngine> pEngine = makeEngine(engineKind(bSQLite));
    if (const DbError fehler = pEngine->open(strDatei, false, true); fehler.isError()) {
        if (fehler.hasMessage())
            DEBUG_MELDUNG("DaoException=%s", qUtf8Printable(fehler.text()));
        return -1;
    }
    const qint64 n = pEngine->count();
    pEngine->close();
    return n;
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
    return aufPlatte(m_strVerzeichnis + databaseFileTitle(m_kind));
}

QString CKuvo::MakeDatenbankFileName(const QString& strVerzeichnis, bool bSQLite)
{
    return aufPlatte(CUtilPfad::AddSeparator(strVerzeichnis) + databaseFileTitle(engineKind(bSQLite)));
}

QString CKuvo::MakeInfoFileName(const QString& strVerzeichnis)
{
    return aufPlatte(CUtilPfad::AddSeparator(strVerzeichnis) + GetInfoFileTitle());
}
