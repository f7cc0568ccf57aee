// Creating a picture database. The tables and their creation statements belong to the
// SQLite engine (core/KuvoSQLite.h, core/RecSetSQLite.h); here the file is made and the
// folder's info file written. Jet files cannot be created on this platform.

#include "core/Debug.h"
#include "core/Kuvo.h"
#include "core/KuvoSQLite.h"
#include "core/MyWaitCursor.h"
#include "core/Rueckmeldung.h"
#include "core/Signal.h"
#include "core/Util.h"

bool CKuvo::CreateDatenbank(const QString& strDatei, int nDaoVersion, const QString& strName, bool bDuplikate,
    const QString& strBemerkung, bool bSQLite)
{
    CMyWaitCursor warten;
    CSignal sig("CKuvo::CreateDatenbank", __FILE__, __LINE__);
    if (!bSQLite) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, IDS_JET_NICHT_ANLEGEN);
        return false;
    }
    if (!CKuvoSQLite::CreateDatenbank(strDatei))
        return false;

    DB_INFO info;
    info.m_strVerzeichnis = CUtil::GetDriveAndDir(strDatei);
    info.m_strName = strName;
    info.m_cDaoVersion = quint8(nDaoVersion);
    info.m_bDuplikate = bDuplikate;
    info.m_strBemerkung = strBemerkung;
    info.m_nSQLite = 1;
    // Without its info file the folder is no database for anyone who looks for one.
    if (!ReadWriteInfoFile(INFO_SCHREIBEN, info, false)) {
        DEBUG_MELDUNG("CreateDatenbank: Info-Datei nicht geschrieben (%s)",
            qUtf8Printable(MakeInfoFileName(info.m_strVerzeichnis)));
        return false;
    }
    return true;
}
