#include "core/db/KuvoIni.h"

#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/ini/UtilIni.h"
#include "core/services/DocumentServices.h"
#include "core/services/StartOptions.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilUmgebung.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/ColorRef.h"
#include "resources/StringTable.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <algorithm>
#include <vector>

namespace {

// The registry's own names. They are not settings: the settings-key table does not hold them.
const QString kDatenbank = QStringLiteral("Datenbank");
const QString kDatenbankAlle = QStringLiteral("Datenbank_Alle");
const QString kVersion = QStringLiteral("Version");
const QString kAnzDB = QStringLiteral("AnzDB");
const QString kDefaultDB = QStringLiteral("DefaultDB");
const QString kLastDBPath = QStringLiteral("LastDBPath");
const QString kDB = QStringLiteral("DB");
const QString kPath = QStringLiteral("Path");
const QString kReadOnly = QStringLiteral("ReadOnly");
const QString kNoDup = QStringLiteral("NoDup");
const QString kDAOVersion = QStringLiteral("DAOVersion");
const QString kKnoten = QStringLiteral("Knoten");
const QString kMark = QStringLiteral("Mark");
const QString kLink = QStringLiteral("Link");
const QString kSQLite = QStringLiteral("SQLite");
const QString kHide = QStringLiteral("Hide");
const QString kVorlage = QStringLiteral("Vorlage"); // [Datenbank] key of format 0, removed
const char* const kNummerFormat = "Datenbank%1"; // numbered keys of formats 0 and 1
const QString kListenWert = QStringLiteral("0"); // value of a [Datenbank_Alle] line
// Portable mode's first database folder: "Bilder" on the device (a Linux path, hence "/").
const QString kLastDBPathPortabel
    = QString::fromLatin1(CUtilUmgebung::U3_PLATZHALTER) + QStringLiteral("/Bilder");
const QString kSicherungEndung = QStringLiteral(".vor-Konvertierung");

constexpr int kAktuellesFormat = 2;

// Process state; main thread only.
std::vector<std::unique_ptr<DB_EINTRAG>> g_tempListe;
QString g_strOverrideKey;

PrivateProfile* programIni()
{
    return CIniFile::ProgramProfile();
}

QString leseText(const QString& section, const QString& key, const QString& def = QString())
{
    const PrivateProfile* ini = programIni();
    return ini ? ini->GetString(section, key, def) : def;
}

int leseInt(const QString& section, const QString& key, int def)
{
    const PrivateProfile* ini = programIni();
    return ini ? ini->GetInt(section, key, def) : def;
}

void schreibeText(const QString& section, const QString& key, const QString& value)
{
    if (PrivateProfile* ini = programIni())
        ini->WriteString(section, key, value);
}

void schreibeInt(const QString& section, const QString& key, int value)
{
    if (PrivateProfile* ini = programIni())
        ini->WriteInt(section, key, value);
}

bool gleicherKey(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Upper case character by character, so "ß" stays one character.
QString grossProZeichen(QString text)
{
    for (QChar& c : text)
        c = c.toUpper();
    return text;
}

// The flags of a section are set only by the number 1 ("2" is not set).
bool istEins(const QString& value)
{
    return CUtilDatum::AtoI(value) == 1;
}

// The shape of a database key: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", hex digits in either case.
bool hatKeyForm(QStringView text)
{
    if (text.size() != 38 || text.front() != u'{' || text.back() != u'}')
        return false;
    for (qsizetype i = 1; i < 37; ++i) {
        const QChar c = text[i];
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'))) {
            return false;
        }
    }
    return true;
}

QString nummerKey(int i)
{
    return QString::fromLatin1(kNummerFormat).arg(i);
}

// The numbers i (1 to nAnzahl) of the numbered keys "Datenbank<i>" among `names`, ascending.
// Taken from the names that exist, so a damaged count cannot make the upgrade loop for long.
QList<int> nummernVorhanden(const QStringList& names, int nAnzahl)
{
    QList<int> result;
    for (const QString& name : names) {
        if (!name.startsWith(kDatenbank, Qt::CaseInsensitive))
            continue;
        const QStringView ziffern = QStringView(name).mid(kDatenbank.size());
        bool ok = false;
        const int i = ziffern.toInt(&ok);
        // Only the spelling nummerKey gives ("Datenbank7", not "Datenbank07" or "Datenbank+7").
        if (ok && i >= 1 && i <= nAnzahl && nummerKey(i).compare(name, Qt::CaseInsensitive) == 0)
            result.append(i);
    }
    std::sort(result.begin(), result.end());
    return result;
}

QString latin1(const char* text)
{
    return QString::fromLatin1(text);
}

// Puts the masked fields of `e` (and Hide) into `section` of `doc`. False when an edit was
// refused (a line break in a text, a name the file cannot hold).
bool setzeFelder(IniDocument& doc, const DB_EINTRAG& e, const QString& section, int nMaske)
{
    bool ok = true;
    auto text = [&](const QString& key, const QString& value) {
        ok = doc.setValue(section, key, value) != IniDocument::Edit::Refused && ok;
    };
    auto zahl = [&](const QString& key, bool value) { text(key, QString::number(value ? 1 : 0)); };

    if (nMaske & CKuvoIni::MASK_DB)
        text(kDB, e.m_strDB);
    if (nMaske & CKuvoIni::MASK_PATH) {
        QString strPath = e.m_strPath;
        CUtilUmgebung::ReplaceU3DevicePath(strPath, true);
        text(kPath, strPath);
    }
    if (nMaske & CKuvoIni::MASK_READONLY)
        text(kReadOnly, e.m_strReadOnly);
    if (nMaske & CKuvoIni::MASK_NODUP)
        text(kNoDup, e.m_strNoDup);
    if (nMaske & CKuvoIni::MASK_DAOVERSION)
        text(kDAOVersion, e.m_strDAOVersion);
    if (nMaske & CKuvoIni::MASK_KNOTEN)
        text(kKnoten, e.m_strKnoten);
    if (nMaske & CKuvoIni::MASK_MARK)
        zahl(kMark, e.m_bMark);
    if (nMaske & CKuvoIni::MASK_LINK)
        zahl(kLink, e.m_bLink);
    if (nMaske & CKuvoIni::MASK_SQLITE)
        zahl(kSQLite, e.m_bSQLite);
    if (e.m_bHide)
        zahl(kHide, true);
    else
        ok = doc.removeKey(section, kHide) != IniDocument::Edit::Refused && ok;
    return ok;
}

// Applies `change` to the program INI in one atomic write. `change` returns false to give the
// edit up; the file then stays as it was and the result is false. A read-only file (or none)
// is not reported: the result is true and nothing changes.
template<typename Change> bool aendere(Change&& change)
{
    PrivateProfile* ini = programIni();
    if (!ini)
        return true;
    bool ok = true;
    const bool written = ini->Update([&](IniDocument& doc) {
        const IniDocument vorher = doc;
        ok = change(doc);
        if (!ok)
            doc = vorher;
    });
    if (ok && !written && !ini->isReadOnly())
        DEBUG_MELDUNG("Registrierung: Schreiben in die INI-Datei fehlgeschlagen");
    return ok;
}

// Copies the stored fields of a temporary entry; m_bHide and m_strAlt stay the caller's.
void kopiereTemp(DB_EINTRAG& ziel, const DB_EINTRAG& quelle)
{
    const bool bHide = ziel.m_bHide;
    const QString strAlt = ziel.m_strAlt;
    ziel = quelle;
    ziel.m_bHide = bHide;
    ziel.m_strAlt = strAlt;
}

DB_EINTRAG* findeTemp(const QString& strKey)
{
    for (const auto& p : g_tempListe) {
        if (gleicherKey(p->m_strKey, strKey))
            return p.get();
    }
    return nullptr;
}

// Registry first, then the temporary list: the lookup order of every single-entry query.
// `eintrag` holds what the registry read when neither knows the key.
bool findeEintrag(DB_EINTRAG& eintrag, const QString& strKey)
{
    if (CKuvoIni::GetDB_Eintrag(eintrag, strKey))
        return true;
    return CKuvoIni::FindTempDB_Eintrag(eintrag, strKey) != nullptr;
}

// The named registered entries, hidden ones included, in registry order.
std::vector<DB_EINTRAG> benannteEintraege()
{
    QStringList arrKeys;
    CKuvoIni::GetAllDatenbankPkeys(arrKeys);
    std::vector<DB_EINTRAG> result;
    result.reserve(size_t(arrKeys.size()));
    for (const QString& strKey : std::as_const(arrKeys)) {
        DB_EINTRAG e;
        CKuvoIni::ReadDB_Eintrag(e, strKey);
        if (!e.m_strDB.isEmpty())
            result.push_back(std::move(e));
    }
    return result;
}

// Keeps the INI as it was before the first upgrade step. An existing copy is never replaced:
// the next free name gets the new one. A failed copy is only traced; every step is one atomic
// write, so the upgrade is safe without it.
void sichereVorKonvertierung(const PrivateProfile& ini)
{
    if (!ini.exists() || ini.isReadOnly())
        return;
    const QString basis = ini.filePath() + kSicherungEndung;
    for (int n = 1; n <= 100; ++n) {
        const QString ziel = n == 1 ? basis : basis + QLatin1Char('-') + QString::number(n);
        if (QFile::exists(ziel))
            continue;
        if (!QFile::copy(ini.filePath(), ziel))
            DEBUG_MELDUNG("Sicherung der INI-Datei fehlgeschlagen: %s", qUtf8Printable(ziel));
        return;
    }
    DEBUG_MELDUNG("Sicherung der INI-Datei: kein freier Name neben %s", qUtf8Printable(basis));
}

// The full-screen text chosen by number in format 0, as the bit of the shown texts.
int checkFlagsAusBildtextNr(int nNr)
{
    static constexpr int kFlags[] = { 8, 16, 2, 4, 64, 256, 1 };
    return nNr >= 1 && nNr <= 7 ? kFlags[nNr - 1] : 0;
}

} // namespace

// --- Process state -------------------------------------------------------------------------

CKuvoIniDatenbank* CKuvoIni::Datenbank()
{
    return DocumentServices::current().registryDatabase;
}

bool CKuvoIni::IsShiftBeimStart()
{
    return StartOptions::current().shiftAtStart;
}

// --- Current database and counters ---------------------------------------------------------

QString CKuvoIni::GetDefaultDB()
{
    if (!g_strOverrideKey.isEmpty())
        return g_strOverrideKey;
    return leseText(kDatenbank, kDefaultDB);
}

void CKuvoIni::SetDefaultDB(const QString& strKey)
{
    if (!strKey.isEmpty() && findeTemp(strKey)) {
        g_strOverrideKey = strKey;
        return;
    }
    g_strOverrideKey.clear();
    schreibeText(kDatenbank, kDefaultDB, strKey);
}

int CKuvoIni::GetAnzDB()
{
    return leseInt(kDatenbank, kAnzDB, 0);
}

void CKuvoIni::SetAnzDB(int nAnzahl)
{
    schreibeInt(kDatenbank, kAnzDB, nAnzahl);
}

QString CKuvoIni::GetLastDBPath()
{
    QString strPath = leseText(kDatenbank, kLastDBPath);
    CUtilUmgebung::ReplaceU3DevicePath(strPath, false);
    return strPath;
}

void CKuvoIni::SetLastDBPath(const QString& strPath)
{
    QString strStored = strPath;
    CUtilUmgebung::ReplaceU3DevicePath(strStored, true);
    schreibeText(kDatenbank, kLastDBPath, strStored);
}

// --- Registered entries --------------------------------------------------------------------

int CKuvoIni::GetAllDatenbankPkeys(QStringList& arrKeys)
{
    CSignal sig("CKuvoIni::GetAllDatenbankPkeys", __FILE__, __LINE__);
    arrKeys.clear();
    const PrivateProfile* ini = programIni();
    if (!ini)
        return 0;

    QStringList keys;
    QStringList values;
    CUtilIni::ReadIniSection(*ini, kDatenbankAlle, keys, values);
    for (const QString& raw : std::as_const(keys)) {
        // The raw read keeps comment lines that hold "="; the engine never sees them as keys.
        const QString strKey = IniDocument::trimBlanks(raw).toString();
        if (strKey.isEmpty() || strKey.startsWith(QLatin1Char(';')))
            continue;
        if (CUtilDatum::FindStringNoCase(strKey, arrKeys) >= 0)
            continue;
        arrKeys.append(strKey);
    }

    const int nNeu = int(arrKeys.size());
    const int nAlt = GetAnzDB();
    if (nAlt != nNeu) {
        DEBUG_MELDUNG("Datenbankanzahl korrigiert: Alt=%d, Neu=%d", nAlt, nNeu);
        SetAnzDB(nNeu);
    }
    return nNeu;
}

void CKuvoIni::ReadDB_Eintrag(DB_EINTRAG& eintrag, const QString& strKey)
{
    CSignal sig("CKuvoIni::ReadDB_Eintrag", __FILE__, __LINE__);
    eintrag = DB_EINTRAG();
    eintrag.m_strKey = strKey;
    const PrivateProfile* ini = programIni();
    if (!ini || strKey.isEmpty())
        return;

    QStringList names;
    QStringList values;
    CUtilIni::ReadIniSection(*ini, strKey, names, values);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QStringView name = IniDocument::trimBlanks(names[i]);
        const QString& value = values[i];
        auto ist = [&](const QString& key) { return name.compare(key, Qt::CaseInsensitive) == 0; };
        if (ist(kDB)) {
            eintrag.m_strDB = value;
        } else if (ist(kPath)) {
            eintrag.m_strPath = value;
            CUtilUmgebung::ReplaceU3DevicePath(eintrag.m_strPath, false);
        } else if (ist(kReadOnly)) {
            eintrag.m_strReadOnly = value;
        } else if (ist(kNoDup)) {
            eintrag.m_strNoDup = value;
        } else if (ist(kDAOVersion)) {
            eintrag.m_strDAOVersion = value;
        } else if (ist(kKnoten)) {
            eintrag.m_strKnoten = value;
        } else if (ist(kHide)) {
            eintrag.m_bHide = istEins(value);
        } else if (ist(kMark)) {
            eintrag.m_bMark = istEins(value);
        } else if (ist(kLink)) {
            eintrag.m_bLink = istEins(value);
        } else if (ist(kSQLite)) {
            eintrag.m_bSQLite = istEins(value);
        }
    }
}

bool CKuvoIni::GetDB_Eintrag(DB_EINTRAG& eintrag, const QString& strKey, int /*nMaske*/)
{
    ReadDB_Eintrag(eintrag, strKey);
    if (eintrag.m_bHide && !IsShiftBeimStart())
        return false;
    return !eintrag.m_strDB.isEmpty();
}

bool CKuvoIni::WriteDB_Eintrag(const DB_EINTRAG& eintrag, int nMaske)
{
    if (eintrag.m_strKey.isEmpty())
        return false;
    return WriteDB_EintragSection(eintrag, eintrag.m_strKey, nMaske);
}

bool CKuvoIni::WriteDB_EintragSection(const DB_EINTRAG& eintrag, const QString& strSection, int nMaske)
{
    if (strSection.isEmpty())
        return false;
    return aendere([&](IniDocument& doc) { return setzeFelder(doc, eintrag, strSection, nMaske); });
}

bool CKuvoIni::AddDB_Eintrag(DB_EINTRAG& eintrag)
{
    if (eintrag.m_strKey.isEmpty())
        eintrag.m_strKey = CUtilUmgebung::NewGuidString();
    if (eintrag.m_strKey.isEmpty())
        return false;
    return aendere([&](IniDocument& doc) {
        const int nAnzahl = IniDocument::profileInt(doc.value(kDatenbank, kAnzDB).value_or(QString()), 0);
        return doc.setValue(kDatenbank, kAnzDB, QString::number(nAnzahl + 1)) != IniDocument::Edit::Refused
            && doc.setValue(kDatenbankAlle, eintrag.m_strKey, kListenWert) != IniDocument::Edit::Refused
            && setzeFelder(doc, eintrag, eintrag.m_strKey, MASK_ALLE);
    });
}

bool CKuvoIni::DeleteDB_Eintrag(const DB_EINTRAG& eintrag)
{
    const QString& strKey = eintrag.m_strKey;
    if (strKey.isEmpty())
        return false;
    const bool bTemp = findeTemp(strKey) != nullptr;
    const PrivateProfile* ini = programIni();
    if (!bTemp && (!ini || ini->isReadOnly())) {
        // The registration could not be removed: deleting the files would leave it pointing
        // at nothing.
        DEBUG_MELDUNG("Registrierung nicht entfernt (INI-Datei schreibgeschuetzt)");
        return false;
    }

    if (!eintrag.m_bLink) {
        CKuvoIniDatenbank* pDatenbank = Datenbank();
        if (!pDatenbank || !pDatenbank->DeleteDatenbankFiles(eintrag)) {
            DEBUG_MELDUNG("Registrierung nicht entfernt: Dateien der Datenbank nicht geloescht");
            return false;
        }
    }

    if (bTemp) {
        DeleteTempDB_Eintrag(strKey);
        return true;
    }
    return aendere([&](IniDocument& doc) {
        // The count goes down only for a key that was listed, so it stays right.
        if (doc.value(kDatenbankAlle, strKey)) {
            doc.removeKey(kDatenbankAlle, strKey);
            const int nAnzahl = IniDocument::profileInt(doc.value(kDatenbank, kAnzDB).value_or(QString()), 0);
            doc.setValue(kDatenbank, kAnzDB, QString::number(nAnzahl - 1));
        }
        // Only a section that bears a database key's name is removed whole: a damaged list
        // must never take a settings section with it.
        if (hatKeyForm(strKey))
            doc.removeSection(strKey);
        return true;
    });
}

bool CKuvoIni::GetDBName(const QString& strKey, QString& strName)
{
    DB_EINTRAG e;
    if (findeEintrag(e, strKey)) {
        strName = e.m_strDB;
        return true;
    }
    strName.clear();
    return false;
}

bool CKuvoIni::GetMark(const QString& strKey, bool& bMark)
{
    DB_EINTRAG e;
    if (!findeEintrag(e, strKey))
        return false;
    bMark = e.m_bMark;
    return true;
}

bool CKuvoIni::SetMark(const QString& strKey, bool bMark)
{
    DB_EINTRAG e;
    if (GetDB_Eintrag(e, strKey)) {
        e.m_bMark = bMark;
        WriteDB_Eintrag(e, MASK_MARK);
        return true;
    }
    if (DB_EINTRAG* pTemp = findeTemp(strKey)) {
        pTemp->m_bMark = bMark;
        return true;
    }
    return false;
}

void CKuvoIni::GetKnotenList(QStringList& arrKnoten)
{
    for (const DB_EINTRAG& e : benannteEintraege()) {
        if (!e.m_strKnoten.isEmpty() && CUtilDatum::FindStringNoCase(e.m_strKnoten, arrKnoten) < 0)
            arrKnoten.append(e.m_strKnoten);
    }
}

bool CKuvoIni::ExistsDBName(const QString& strKnoten, const QString& strName)
{
    auto passt = [&](const DB_EINTRAG& e) {
        return !e.m_strKnoten.isEmpty() && !e.m_strDB.isEmpty() && gleicherKey(e.m_strKnoten, strKnoten)
            && gleicherKey(e.m_strDB, strName);
    };
    for (const DB_EINTRAG& e : benannteEintraege()) {
        if (passt(e))
            return true;
    }
    for (const auto& p : g_tempListe) {
        if (passt(*p))
            return true;
    }
    return false;
}

void CKuvoIni::GetNameMap(QSet<QString>& mapNamen)
{
    QStringList arrKeys;
    GetAllDatenbankPkeys(arrKeys);
    for (const QString& strKey : std::as_const(arrKeys)) {
        DB_EINTRAG e;
        ReadDB_Eintrag(e, strKey);
        mapNamen.insert(grossProZeichen(e.m_strKnoten + e.m_strDB));
    }
    for (const auto& p : g_tempListe)
        mapNamen.insert(grossProZeichen(p->m_strKnoten + p->m_strDB));
}

void CKuvoIni::GetAllPkeysAndPaths(QStringList* pKeys, QStringList* pPaths)
{
    if (pKeys)
        pKeys->clear();
    if (pPaths)
        pPaths->clear();
    auto nimm = [&](const DB_EINTRAG& e) {
        if (e.m_strDB.isEmpty())
            return;
        if (pKeys)
            pKeys->append(e.m_strKey);
        if (pPaths)
            pPaths->append(e.m_strPath);
    };
    for (const DB_EINTRAG& e : benannteEintraege())
        nimm(e);
    for (const auto& p : g_tempListe)
        nimm(*p);
}

int CKuvoIni::IsDatenbankMarkiert()
{
    QStringList arrKeys;
    GetAllDatenbankPkeys(arrKeys);
    for (const QString& strKey : std::as_const(arrKeys)) {
        DB_EINTRAG e;
        if (GetDB_Eintrag(e, strKey) && e.m_bMark)
            return 1;
    }
    for (const auto& p : g_tempListe) {
        if (p->m_bMark)
            return 1;
    }
    return 0;
}

void CKuvoIni::GetMarkierteDatenbanken(QStringList& arrKeys)
{
    arrKeys.clear();
    QStringList alle;
    GetAllPkeysAndPaths(&alle, nullptr);
    for (const QString& strKey : std::as_const(alle)) {
        bool bMark = false;
        if (GetMark(strKey, bMark) && bMark)
            arrKeys.append(strKey);
    }
}

namespace {

// The four lines of the information text with the count line as given.
QString infoText(const QString& strLabel, const DB_EINTRAG& e, bool bGefunden, const QString& strAnzahlZeile)
{
    static const QString kZeilenende = QStringLiteral("\r\n");
    CKuvoIniDatenbank* pDatenbank = CKuvoIni::Datenbank();
    // Texts from the INI and the info file are joined, never used as formats.
    QString strText = strLabel;
    if (bGefunden && pDatenbank) {
        const QString strBemerkung = pDatenbank->GetBemerkung(e.m_strPath);
        if (!strBemerkung.isEmpty())
            strText += QStringLiteral("  (") + strBemerkung + QLatin1Char(')');
    }
    strText += kZeilenende;
    strText += e.m_strPath + kZeilenende;
    strText += strAnzahlZeile + kZeilenende;

    int nArt = 387;
    if (e.m_bLink)
        nArt = 398;
    else if (istEins(e.m_strNoDup))
        nArt = 386;
    strText += StringTable::load(nArt) + kZeilenende;
    return strText;
}

} // namespace

QString CKuvoIni::GetDatenbankInfo(const QString& strLabel, const QString& strKey, qint64* pnAnzahl)
{
    DB_EINTRAG e;
    const bool bGefunden = findeEintrag(e, strKey);
    CKuvoIniDatenbank* pDatenbank = Datenbank();

    qint64 nAnzahl = pnAnzahl ? *pnAnzahl : -1;
    if (nAnzahl == -1) {
        if (pDatenbank && !e.m_strPath.isEmpty())
            nAnzahl = pDatenbank->GetRecordAnzahl(e);
        if (pnAnzahl)
            *pnAnzahl = nAnzahl;
    }
    return infoText(strLabel, e, bGefunden, StringTable::format(385, { qMax<qint64>(nAnzahl, 0) }));
}

QString CKuvoIni::GetDatenbankInfo(const QString& strLabel, const QString& strKey, const QString& strAnzahl)
{
    DB_EINTRAG e;
    const bool bGefunden = findeEintrag(e, strKey);
    return infoText(strLabel, e, bGefunden, StringTable::load(385).replace(QStringLiteral("%d"), strAnzahl));
}

// --- Temporary entries ---------------------------------------------------------------------

bool CKuvoIni::AddTempDB_Eintrag(std::unique_ptr<DB_EINTRAG> pEintrag)
{
    if (!pEintrag)
        return false;
    g_tempListe.push_back(std::move(pEintrag));
    return true;
}

int CKuvoIni::GetTempAnzahl()
{
    return int(g_tempListe.size());
}

DB_EINTRAG* CKuvoIni::GetTempDB_Eintrag(DB_EINTRAG& eintrag, int n, int /*nMaske*/)
{
    if (n < 1 || size_t(n) > g_tempListe.size())
        return nullptr;
    DB_EINTRAG* p = g_tempListe[size_t(n - 1)].get();
    kopiereTemp(eintrag, *p);
    return p;
}

DB_EINTRAG* CKuvoIni::FindTempDB_Eintrag(DB_EINTRAG& eintrag, const QString& strKey, int /*nMaske*/)
{
    DB_EINTRAG* p = findeTemp(strKey);
    if (p)
        kopiereTemp(eintrag, *p);
    return p;
}

void CKuvoIni::DeleteTempDB_Eintrag(const QString& strKey)
{
    for (auto it = g_tempListe.begin(); it != g_tempListe.end(); ++it) {
        if (gleicherKey((*it)->m_strKey, strKey)) {
            g_tempListe.erase(it);
            break;
        }
    }
    if (!g_strOverrideKey.isEmpty() && gleicherKey(g_strOverrideKey, strKey))
        g_strOverrideKey.clear();
}

void CKuvoIni::DeleteAllTempDB_Eintrag()
{
    g_tempListe.clear();
    g_strOverrideKey.clear();
}

// --- Upgrade of older formats ----------------------------------------------------------------

bool CKuvoIni::Konvert()
{
    CSignal sig("CKuvoIni::Konvert ()", __FILE__, __LINE__);
    PrivateProfile* ini = programIni();
    const QString strIniPath = ini ? ini->filePath() : QString();

    int nVersion = leseInt(kDatenbank, kVersion, 0);
    if (nVersion < kAktuellesFormat && ini)
        sichereVorKonvertierung(*ini);
    // A negative version is damage; read as the oldest format, whose upgrade only adds.
    if (nVersion <= 0) {
        nVersion = Konvert_0To1();
        if (nVersion == -1) {
            ProgMessageBox(CRueckmeldung::ART_FEHLER, 990, { strIniPath });
            return false;
        }
    }
    if (nVersion == 1) {
        nVersion = Konvert_1To2();
        if (nVersion == -1) {
            ProgMessageBox(CRueckmeldung::ART_FEHLER, 990, { strIniPath });
            return false;
        }
    }
    if (nVersion > kAktuellesFormat) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 991, { QCoreApplication::applicationFilePath() });
        return false;
    }
    if (CUtilUmgebung::IsU3Mode() && leseText(kDatenbank, kLastDBPath).isEmpty())
        SetLastDBPath(kLastDBPathPortabel);
    return true;
}

int CKuvoIni::Konvert_0To1()
{
    CSignal sig("CKuvoIni::Konvert_0To1", __FILE__, __LINE__);
    const int nAnzahl = GetAnzDB();

    // The keys are made before the file is touched: without them nothing can be converted.
    struct Neu
    {
        int nNummer;
        DB_EINTRAG eintrag;
    };
    std::vector<Neu> neue;
    const PrivateProfile* ini = programIni();
    const QStringList names = ini ? ini->GetKeyNames(kDatenbank) : QStringList();
    for (const int i : nummernVorhanden(names, nAnzahl)) {
        const QString strAlt = leseText(kDatenbank, nummerKey(i));
        // Empty: no database. A database key: converted by an upgrade that was interrupted.
        if (strAlt.isEmpty() || hatKeyForm(strAlt))
            continue;
        Neu neu { i, DB_EINTRAG() };
        DB_EINTRAG& e = neu.eintrag;
        e.m_strAlt = strAlt;
        CUtilDatum::GetToken(e.m_strDB, strAlt, 1, u'|');
        CUtilDatum::GetToken(e.m_strPath, strAlt, 2, u'|');
        CUtilDatum::GetToken(e.m_strReadOnly, strAlt, 3, u'|');
        CUtilDatum::GetToken(e.m_strNoDup, strAlt, 4, u'|');
        CUtilDatum::GetToken(e.m_strDAOVersion, strAlt, 5, u'|');
        if (CUtilDatum::AtoI(e.m_strDAOVersion) == 0)
            e.m_strDAOVersion = QStringLiteral("35");
        if (e.m_strNoDup.isEmpty())
            e.m_strNoDup = QStringLiteral("0");
        // Format 0 has no engine field; a folder copied from a newer Windows program holds
        // an SQLite database, which its files and its info file tell.
        if (CKuvoIniDatenbank* pDatenbank = Datenbank()) {
            QString strOrdner = e.m_strPath;
            CUtilUmgebung::ReplaceU3DevicePath(strOrdner, false);
            e.m_bSQLite = !strOrdner.isEmpty() && pDatenbank->GetSQLiteOfFolder(strOrdner) == 1;
        }
        e.m_strKey = CUtilUmgebung::NewGuidString();
        if (e.m_strKey.isEmpty())
            return -1;
        neue.push_back(std::move(neu));
    }

    aendere([&](IniDocument& doc) {
        for (const Neu& neu : neue) {
            // A line that cannot be stored keeps its old text, so nothing of it is lost.
            IniDocument probe = doc;
            if (probe.setValue(kDatenbank, nummerKey(neu.nNummer), neu.eintrag.m_strKey)
                    != IniDocument::Edit::Refused
                && setzeFelder(probe, neu.eintrag, neu.eintrag.m_strKey, MASK_ALLE))
                doc = std::move(probe);
        }
        doc.removeKey(kDatenbank, kVorlage);
        doc.removeKey(latin1(SettingsKeys::AlleDatenbanken::AlleDatenbanken.section),
            latin1(SettingsKeys::AlleDatenbanken::AlleDatenbanken.key));

        struct Farbe
        {
            const SettingsKeys::IntKey& alt;
            const SettingsKeys::TextKey& neu;
        };
        const Farbe farben[] = {
            { SettingsKeys::Farben::Vollbild, SettingsKeys::Farben::VollbildBrush },
            { SettingsKeys::Farben::Miniatur, SettingsKeys::Farben::ThumbnailBrush },
            { SettingsKeys::Farben::MiniaturSel, SettingsKeys::Farben::ThumbnailSelBrush },
        };
        for (const Farbe& f : farben) {
            const QString section = latin1(f.alt.section);
            const QString key = latin1(f.alt.key);
            const std::optional<QString> value = doc.value(section, key);
            if (!value || value->isEmpty())
                continue;
            const ColorRef alt(quint32(IniDocument::profileInt(*value, 0)));
            const qint32 argb = toArgb(alt).toSigned();
            // Brush text: colour 1, colour 2, type (6: solid), texture number.
            const QString brush = QStringLiteral("%1,%2,6,0").arg(argb).arg(argb);
            doc.setValue(latin1(f.neu.section), latin1(f.neu.key), brush);
            doc.removeKey(section, key);
        }

        const QString vollbild = latin1(SettingsKeys::VOLLBILD::BILDTEXT_NR.section);
        const QString bildtextNr = latin1(SettingsKeys::VOLLBILD::BILDTEXT_NR.key);
        const std::optional<QString> nr = doc.value(vollbild, bildtextNr);
        const int nNr = nr ? IniDocument::profileInt(*nr, 0) : 0;
        if (nNr != 0)
            doc.setValue(latin1(SettingsKeys::VOLLBILD::CHECKFLAGS.section),
                latin1(SettingsKeys::VOLLBILD::CHECKFLAGS.key),
                QString::number(checkFlagsAusBildtextNr(nNr)));
        doc.removeKey(vollbild, bildtextNr);

        doc.removeKey(latin1(SettingsKeys::SeiteEinrichten::ThumbnailUeberschrift.section),
            latin1(SettingsKeys::SeiteEinrichten::ThumbnailUeberschrift.key));

        doc.setValue(kDatenbank, kVersion, QStringLiteral("1"));
        return true;
    });
    return 1;
}

int CKuvoIni::Konvert_1To2()
{
    CSignal sig("CKuvoIni::Konvert_1To2", __FILE__, __LINE__);
    const int nAnzahl = GetAnzDB();
    aendere([&](IniDocument& doc) {
        for (const int i : nummernVorhanden(doc.keyNames(kDatenbank), nAnzahl)) {
            const QString strNummer = nummerKey(i);
            // Format 1 holds database keys only; anything else is left where it is.
            const QString strKey = doc.value(kDatenbank, strNummer).value_or(QString());
            if (!hatKeyForm(strKey))
                continue;
            if (doc.setValue(kDatenbankAlle, strKey, kListenWert) != IniDocument::Edit::Refused)
                doc.removeKey(kDatenbank, strNummer);
        }
        doc.setValue(kDatenbank, kVersion, QString::number(kAktuellesFormat));
        return true;
    });
    return kAktuellesFormat;
}
