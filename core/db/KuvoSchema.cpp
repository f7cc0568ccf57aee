// Creating a picture database. The tables and their creation statements belong to the
// SQLite engine (core/db/KuvoSQLite.h, core/db/RecSetSQLite.h), made through the engine
// factory; here the folder's info file is written. Jet files cannot be created on this platform.

#include "core/db/Kuvo.h"
#include "core/diag/Debug.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/util/UtilPfad.h"

bool CKuvo::CreateDatenbank(const QString& strDatei, int nDaoVersion, const QString& strName, bool bDuplikate,
    const QString& strBemerkung, bool bSQLite)
{
    CMyWaitCursor warten;
    CSignal sig("CKuvo::CreateDatenbank", __FILE__, __LINE__);
    if (!Zeige(createDatabaseFile(engineKind(bSQLite), strDatei)))
        return false;

    DB_INFO info;
    info.m_strVerzeichnis = CUtilPfad::GetDriveAndDir(strDatei);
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
