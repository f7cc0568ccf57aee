// The info file "Korvinax.info" of a database folder: what a folder is without opening
// its database (name, engine, copies or links, remark). One INI section "Info", read and
// written through the INI engine, so files of the Windows program read and keep their
// other lines.

#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/util/UtilPfad.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"

namespace {

const QString kSektion = QStringLiteral("Info");
const QString kInfoVersion = QStringLiteral("Version");
const QString kDaoVersion = QStringLiteral("DAOVersion");
const QString kName = QStringLiteral("Name");
const QString kInfoNoDup = QStringLiteral("NoDup");
const QString kBemerkung = QStringLiteral("Bemerkung");
const QString kInfoSQLite = QStringLiteral("SQLite");

constexpr int DAO_VERSION_STANDARD = 35;

// The name of a folder whose info file names none: its directory part without one leading
// and one trailing separator, else its drive ("D:\Fotos\Urlaub\" gives "Fotos\Urlaub",
// "D:\Fotos\Urlaub" gives "Fotos", "D:\" gives "D:").
QString nameAusVerzeichnis(const QString& strVerzeichnis)
{
    CUtilPfad pfad;
    pfad.SplitPath(strVerzeichnis);
    QString strName = pfad.m_strDir;
    if (strName.startsWith(u'/') || strName.startsWith(u'\\'))
        strName.remove(0, 1);
    if (strName.endsWith(u'/') || strName.endsWith(u'\\'))
        strName.chop(1);
    if (strName.isEmpty())
        strName = pfad.m_strDrive;
    return strName;
}

} // namespace

bool CKuvo::ReadWriteInfoFile(int nModus, DB_INFO& info, bool bMelden)
{
    const QString strDatei = MakeInfoFileName(info.m_strVerzeichnis);
    PrivateProfile ini(strDatei);

    if (nModus == INFO_LESEN) {
        if (ini.GetString(kSektion, kInfoVersion).isEmpty()) {
            if (bMelden)
                ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_FEHLT, { strDatei });
            return false;
        }
        info.m_cDaoVersion = quint8(ini.GetInt(kSektion, kDaoVersion, DAO_VERSION_STANDARD));
        info.m_bDuplikate = ini.GetInt(kSektion, kInfoNoDup, 0) == 0;
        info.m_strBemerkung = ini.GetString(kSektion, kBemerkung);
        info.m_nSQLite = ini.GetInt(kSektion, kInfoSQLite, 0);
        info.m_strName = ini.GetString(kSektion, kName);
        if (info.m_strName.isEmpty())
            info.m_strName = nameAusVerzeichnis(info.m_strVerzeichnis);
        return true;
    }

    // One write for all keys; a value the file cannot hold (a line break) leaves the file
    // as it was rather than half written.
    bool bAbgelehnt = false;
    const bool bGeschrieben = ini.Update([&](IniDocument& doc) {
        const IniDocument vorher = doc;
        const auto setzen = [&](const QString& strKey, const QString& strWert) {
            if (doc.setValue(kSektion, strKey, strWert) == IniDocument::Edit::Refused)
                bAbgelehnt = true;
        };
        setzen(kInfoVersion, QStringLiteral("1"));
        setzen(kDaoVersion, QString::number(info.m_cDaoVersion));
        setzen(kName, info.m_strName);
        setzen(kInfoNoDup, QString::number(info.m_bDuplikate ? 0 : 1));
        setzen(kBemerkung, info.m_strBemerkung);
        if (info.m_nSQLite != 0)
            setzen(kInfoSQLite, QString::number(info.m_nSQLite));
        if (bAbgelehnt)
            doc = vorher;
    });
    return bGeschrieben && !bAbgelehnt;
}
