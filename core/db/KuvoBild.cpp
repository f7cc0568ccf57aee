// The record operations of the database access object and the places of picture files.
//
// Which database: a picture names its database by slot 7 (empty = the open one). The
// Windows program switched the open database to the picture's own before each
// operation. Here a picture of another database goes through a second connection that
// CKuvo keeps for the next call (FremdeDatenbank): a switch would make every picture
// with an empty slot 7 point into the wrong database, would roll back the transaction
// of a bulk writer running on the open database, and would rewrite the registry's
// current database and the window title for every picture of a group edit. The
// connection is checked before each use: a file replaced meanwhile (compaction) or a
// changed registration opens it again, and a folder that is the open database's own
// always goes through the open connection.
//
// Writes are refused before anything happens when the database is read-only: a Jet file
// (which this program only reads), a registration or medium without write access, the
// command line's switch, or a folder a search opened by path.
//
// Store files lie at <folder>/NNNN/MMMM.<ext> (key / 1000 and key % 1000, four digits at
// least). Files copied from Windows may differ in case ("0005.JPG"): reading paths look
// for them, new paths use the stored extension as it is.

#include "core/db/JetTabellen.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/diag/Debug.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/ProgressScope.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/image/UtilBitmap.h"
#include "core/record/Bild.h"
#include "core/util/UtilAudio.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "platform/gdi/GdiBitmap.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtGui/QImage>
#include <climits>
#include <sys/stat.h>

namespace {

// The same folder, also when one of the two paths goes through a symbolic link.
bool gleicherOrdner(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return CUtilPfad::AddSeparator(a) == CUtilPfad::AddSeparator(b);
}

// The registration of `strKey`: a temporary one first, then the registry (hidden
// entries only while Shift was held at the start, as everywhere).
bool findeTempOderEintrag(DB_EINTRAG& eintrag, const QString& strKey)
{
    if (strKey.isEmpty())
        return false;
    return CKuvoIni::FindTempDB_Eintrag(eintrag, strKey) != nullptr
        || CKuvoIni::GetDB_Eintrag(eintrag, strKey);
}

// A store file as it lies on disk: the exact name, else one that differs only in case.
// Store folders are named by digits, so a missing folder means a missing file and is not
// searched (sorting by path asks this of every shown picture).
QString findeDatei(const QString& strPfad)
{
    if (CUtilPfad::FileExists(strPfad) != 0)
        return strPfad;
    if (CUtilPfad::IsDirectory(CUtilPfad::GetDriveAndDir(strPfad)) != 1)
        return strPfad;
    const QString strGefunden = CUtilPfad::FindFileNoCase(strPfad);
    return strGefunden.isEmpty() ? strPfad : strGefunden;
}

} // namespace

struct CKuvo::Ziel
{
    DatabaseEngine* pEngine = nullptr; ///< the engine to use; null when none is available
    /// An engine made for this call only (another Jet database: no connection is kept);
    /// opened when a read needs it.
    std::unique_ptr<DatabaseEngine> pEigene;
    bool bReadOnly = false;
    QString strName; ///< display name, for messages
    QString strDatei; ///< the database file, for messages
};

struct CKuvo::FremdeDatenbank
{
    explicit FremdeDatenbank(const QString& strRegistryKey)
        : strKey(strRegistryKey)
        , pEngine(makeEngine(EngineKind::Sqlite, strRegistryKey))
    {
    }
    QString strKey;
    QString strDatei;
    bool bReadOnly = false;
    dev_t nGeraet = 0; ///< identity of the file when it was opened
    ino_t nInode = 0;
    std::unique_ptr<DatabaseEngine> pEngine;
};

bool CKuvo::FindeZiel(QStringView strDBKey, Ziel& ziel)
{
    ziel = Ziel();
    if (IsOpenName(strDBKey)) {
        ziel.pEngine = m_engine.get();
        ziel.bReadOnly = m_bReadOnly;
        ziel.strName = m_strName.isEmpty() ? m_strVerzeichnis : m_strName;
        // The file's name is looked up on the disk: only an engine that must be opened needs
        // it, not every read and write of a bulk run.
        if (!m_engine || !m_engine->isOpen())
            ziel.strDatei = GetDatenbankFileName();
        return true;
    }
    if (strDBKey.isEmpty())
        return false;

    const QString strKey = strDBKey.toString();
    DB_EINTRAG eintrag;
    if (!findeTempOderEintrag(eintrag, strKey) || eintrag.m_strPath.isEmpty())
        return false;
    const EngineKind kind = engineKindOf(eintrag);
    const QString strVerzeichnis = CUtilPfad::AddSeparator(eintrag.m_strPath);
    bool bReadOnly = CUtilDatum::AtoI(eintrag.m_strReadOnly) != 0 || IsKommandozeileReadOnly();
    ziel.strName = eintrag.m_strDB.isEmpty() ? strVerzeichnis : eintrag.m_strDB;
    ziel.strDatei = MakeDatenbankFileName(strVerzeichnis, kind == EngineKind::Sqlite);

    // The open database under another key (a temporary registration of its folder):
    // one file, one connection, or the two would lock each other out.
    if (IsOpen() && gleicherOrdner(strVerzeichnis, m_strVerzeichnis) && kind == m_kind) {
        ziel.pEngine = m_engine.get();
        ziel.bReadOnly = m_bReadOnly || bReadOnly;
        return true;
    }
    // Another database whose engine keeps no connection: made for this call.
    if (kind != EngineKind::Sqlite) {
        ziel.pEigene = makeEngine(kind, strKey);
        ziel.pEigene->assignFile(ziel.strDatei);
        ziel.pEngine = ziel.pEigene.get();
        ziel.bReadOnly = true;
        return true;
    }

    const QString& strDatei = ziel.strDatei;
    struct stat st;
    if (::stat(QFile::encodeName(strDatei).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (CUtilPfad::IsReadOnlyMedium(strVerzeichnis) || !(st.st_mode & S_IWUSR))
        bReadOnly = true;

    FremdeDatenbank* p = m_pFremd.get();
    const bool bGleich = p && p->pEngine->isOpen() && p->strKey.compare(strKey, Qt::CaseInsensitive) == 0
        && p->strDatei == strDatei && p->bReadOnly == bReadOnly && p->nGeraet == st.st_dev
        && p->nInode == st.st_ino;
    if (!bGleich) {
        m_pFremd.reset();
        auto pNeu = std::make_shared<FremdeDatenbank>(strKey);
        if (pNeu->pEngine->open(strDatei, false, bReadOnly).isError())
            return false;
        pNeu->strDatei = strDatei;
        pNeu->bReadOnly = bReadOnly;
        pNeu->nGeraet = st.st_dev;
        pNeu->nInode = st.st_ino;
        m_pFremd = std::move(pNeu);
    }
    ziel.pEngine = m_pFremd->pEngine.get();
    ziel.bReadOnly = bReadOnly;
    return true;
}

bool CKuvo::IstSchreibbar(const Ziel& ziel)
{
    if (!ziel.pEngine)
        return Zeige(DbError(Res::IDS_SCHREIBGESCHUETZT, { ziel.strName }));
    return Zeige(ziel.pEngine->checkWritable(ziel.bReadOnly, ziel.strName));
}

DatabaseEngine* CKuvo::LeseEngine(Ziel& ziel)
{
    DatabaseEngine* pEngine = ziel.pEngine;
    if (!pEngine)
        return nullptr;
    if (!pEngine->isOpen()) {
        const DbError fehler = pEngine->open(ziel.strDatei, false, true);
        if (fehler.isError()) {
            DEBUG_MELDUNG("DaoException=%s", qUtf8Printable(fehler.text()));
            return nullptr;
        }
    }
    return pEngine;
}

// ---- adding, updating, deleting -------------------------------------------------------

qint64 CKuvo::AddBild(CBild& bild)
{
    CSignal sig("CKuvo::AddBild", __FILE__, __LINE__);
    Ziel ziel;
    if (!FindeZiel(bild.TextView(CBild::TEXT_DBKEY), ziel) || !IstSchreibbar(ziel))
        return 0;
    const DbResult<qint64> neu = ziel.pEngine->addRecord(bild);
    return Zeige(neu.error) ? neu.value : 0;
}

bool CKuvo::UpdateBild(CBild& bild)
{
    CSignal sig("CKuvo::UpdateBild", __FILE__, __LINE__);
    if (bild.m_nKey == 0)
        return true;
    Ziel ziel;
    if (!FindeZiel(bild.TextView(CBild::TEXT_DBKEY), ziel) || !IstSchreibbar(ziel))
        return false;
    return Zeige(ziel.pEngine->updateRecord(bild));
}

bool CKuvo::RestoreTexte(CBild& bild)
{
    if (bild.m_nKey == 0)
        return true;
    Ziel ziel;
    if (!FindeZiel(bild.TextView(CBild::TEXT_DBKEY), ziel) || !IstSchreibbar(ziel))
        return false;
    return Zeige(ziel.pEngine->restoreTexts(bild));
}

bool CKuvo::UpdateBildSize(CBild& bild)
{
    if (bild.m_nKey == 0)
        return true;
    Ziel ziel;
    if (!FindeZiel(bild.TextView(CBild::TEXT_DBKEY), ziel) || !IstSchreibbar(ziel))
        return false;
    return Zeige(ziel.pEngine->updateSize(bild));
}

bool CKuvo::DeleteBild(const CBild& bild)
{
    return DeleteBild(bild.m_nKey, bild.GetText(CBild::TEXT_DBKEY));
}

bool CKuvo::DeleteBild(qint64 nKey, const QString& strDBKey)
{
    CSignal sig("CKuvo::DeleteBild", __FILE__, __LINE__);
    if (nKey == 0)
        return true;
    Ziel ziel;
    if (!FindeZiel(strDBKey, ziel) || !IstSchreibbar(ziel))
        return false;
    return Zeige(ziel.pEngine->deleteRecord(nKey));
}

// ---- reading ---------------------------------------------------------------------------

void CKuvo::JetZeileInBild(const JetBildZeile& zeile, CBild& bild, const QString& strDBKey)
{
    bild.m_nKey = zeile.m_nKey;
    const QString option = zeile.GetOption();
    // Slots 9 to 12 are set from the row in every case, so a reused record keeps no
    // additional data of another picture.
    bild.SetTexte({ { CBild::TEXT_BESCHREIBUNG, zeile.m_strBeschreibung },
        { CBild::TEXT_HERKUNFT, zeile.m_strHerkunft }, { CBild::TEXT_SUCH1, zeile.m_strSuch1 },
        { CBild::TEXT_SUCH2, zeile.m_strSuch2 }, { CBild::TEXT_BEMERKUNG, zeile.m_strBemerkung },
        { CBild::TEXT_DATEINAME, zeile.m_strDateiname }, { CBild::TEXT_OPTION, option },
        { CBild::TEXT_DBKEY, strDBKey }, { CBild::TEXT_MEMO1, zeile.m_strMemo1 },
        { CBild::TEXT_SIGNATUR, zeile.m_Zusatz.m_strSignatur },
        { CBild::TEXT_BESTELLNUMMER, zeile.m_Zusatz.m_strBestellnummer },
        { CBild::TEXT_BENUTZERNAME, zeile.m_Zusatz.m_strBenutzername },
        { CBild::TEXT_ERFBEMERKUNG, zeile.m_Zusatz.m_strErfBemerkung } });
    bild.SetDatum(zeile.m_Datum);
    bild.SetBildSize(zeile.m_nBildbreite, zeile.m_nBildhoehe);
    bild.SetExtention(zeile.m_strExtention);
    bild.m_nSort = zeile.m_nSort;
    const QStringView gespeichert = bild.TextView(CBild::TEXT_OPTION);
    const int nFrames = CUtilDatum::AtoI(GetOptionValue(u"F=", gespeichert));
    bild.m_nFrames = quint16(nFrames <= 0 ? 1 : qMin(nFrames, 0xFFFF));
    if (CUtilDatum::AtoI(GetOptionValue(u"K=", gespeichert)) != 0)
        bild.m_nFlags |= CBild::FLAG_MARKED;
    else
        bild.m_nFlags &= ~CBild::FLAG_MARKED;

    const JetZusatzZeile& z = zeile.m_Zusatz;
    if (zeile.m_bHatZusatz)
        bild.m_nFlags |= CBild::FLAG_ZUSATZDATEN;
    else
        bild.m_nFlags &= ~CBild::FLAG_ZUSATZDATEN;
    bild.SetErfDatum(z.m_ErfDatum);
    bild.m_nMedium = z.m_nMedium;
    bild.m_nBildtyp = z.m_nBildtyp;
    bild.m_nAufnahme = z.m_nAufnahme;
    bild.m_nBewertung = z.m_nBewertung;
    bild.m_nFotograf = z.m_nFotograf;
    bild.m_nRechte = z.m_nRechte;
    bild.m_Thesaurus = z.m_Thesaurus;
}

std::unique_ptr<CBild> CKuvo::ReadBild(const QString& strDBKey, qint64 nKey)
{
    if (nKey == 0)
        return nullptr;
    Ziel ziel;
    if (!FindeZiel(strDBKey, ziel))
        return nullptr;
    DatabaseEngine* pEngine = LeseEngine(ziel);
    return pEngine ? pEngine->readRecord(strDBKey, nKey) : nullptr;
}

bool CKuvo::FillBild(CBild& bild)
{
    return IsOpen() && m_engine->fillCurrent(bild, m_strKey);
}

bool CKuvo::Seek(qint64 nKey)
{
    return nKey != 0 && IsOpen() && m_engine->exists(nKey);
}

IBildDokument::ThumbnailStatus CKuvo::ReadThumbnailOhneWechsel(const CBild& bild, QImage& thumbnail)
{
    using Status = IBildDokument::ThumbnailStatus;
    const QStringView strDBKey = bild.TextView(CBild::TEXT_DBKEY);
    if (IsOpenName(strDBKey))
        return ReadThumbnail(bild, thumbnail);
    thumbnail = QImage();
    Ziel ziel;
    if (bild.m_nKey == 0 || !FindeZiel(strDBKey, ziel))
        return Status::Fehlt;
    DatabaseEngine* pEngine = LeseEngine(ziel);
    if (!pEngine)
        return Status::Fehlt;
    // As for the open database: a raw blob whose stride does not fit its width shows the
    // error bitmap.
    return LeseThumbnail(*pEngine, bild.m_nKey, thumbnail);
}

// ---- picture files ---------------------------------------------------------------------

QString CKuvo::GetRelativeBildPath(qint64 nKey, const QString& strExtention)
{
    if (nKey == 0)
        return QString();
    return QString::asprintf("%04lld/%04lld.", qlonglong(nKey / 1000), qlonglong(nKey % 1000)) + strExtention;
}

QString CKuvo::GetBildPath(const QString& strDBKey, qint64 nKey, const QString& strExtention) const
{
    if (nKey == 0)
        return QString();
    const QString strVerzeichnis = strDBKey.isEmpty() ? m_strVerzeichnis : GetDBPath(strDBKey);
    if (strVerzeichnis.isEmpty())
        return QString();
    return findeDatei(CUtilPfad::AddSeparator(strVerzeichnis) + GetRelativeBildPath(nKey, strExtention));
}

QString CKuvo::MakeBildPath(qint64 nKey, const QString& strExtention, QString* pstrFehler)
{
    if (nKey == 0 || m_strVerzeichnis.isEmpty())
        return QString();
    const QString strOrdner = m_strVerzeichnis + QString::asprintf("%04lld", qlonglong(nKey / 1000));
    if (!CUtilPfad::CreatePath(strOrdner)) {
        if (pstrFehler)
            *pstrFehler = StringTable::format(Res::IDS_VERZEICHNIS_ANLEGEN, { strOrdner });
        else
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_VERZEICHNIS_ANLEGEN, { strOrdner });
        return QString();
    }
    return m_strVerzeichnis + GetRelativeBildPath(nKey, strExtention);
}

std::unique_ptr<GdiBitmap> CKuvo::LoadBitmap(
    const QString& strDBKey, qint64 nKey, const QString& strExtention, const QString& strPfad) const
{
    const QString strDatei = strPfad.isEmpty() ? GetBildPath(strDBKey, nKey, strExtention) : strPfad;
    if (strDatei.isEmpty())
        return nullptr;
    return CUtilBitmap::LoadBitmapFile(strDatei);
}

// ---- deleting a database's files ---------------------------------------------------------

bool CKuvo::DeleteDatenbankFiles(const QString& strDBKey)
{
    DB_EINTRAG eintrag;
    if (CKuvoIni::FindTempDB_Eintrag(eintrag, strDBKey) == nullptr) {
        CKuvoIni::ReadDB_Eintrag(eintrag, strDBKey);
        if (eintrag.m_strPath.isEmpty())
            return true;
    }
    return LoescheDatenbankDateien(eintrag, this);
}

bool CKuvo::DeleteDatenbankFiles(const DB_EINTRAG& eintrag)
{
    IKuvoDokument* pDokument = GetDokument();
    return LoescheDatenbankDateien(eintrag, pDokument ? pDokument->GetKuvo() : nullptr);
}

bool CKuvo::LoescheDatenbankDateien(const DB_EINTRAG& eintrag, CKuvo* pKuvo)
{
    CMyWaitCursor warten;
    CSignal sig("CKuvo::DeleteDatenbankFiles", __FILE__, __LINE__);
    DB_EINTRAG temp;
    // Temporary registrations and linked databases point at folders the program does
    // not own; unregistering them leaves every file alone.
    if (eintrag.m_bLink
        || (!eintrag.m_strKey.isEmpty() && CKuvoIni::FindTempDB_Eintrag(temp, eintrag.m_strKey))) {
        DEBUG_MELDUNG("DeleteDatenbankFiles: Dateien bleiben (temporaer oder verlinkt): %s",
            qUtf8Printable(eintrag.m_strPath));
        return true;
    }
    if (eintrag.m_strPath.isEmpty() || CUtilPfad::IsDirectory(eintrag.m_strPath) != 1)
        return true;
    const QString strVerzeichnis = CUtilPfad::AddSeparator(eintrag.m_strPath);
    const EngineKind kind = engineKindOf(eintrag);
    const QString strDatei = MakeDatenbankFileName(strVerzeichnis, kind == EngineKind::Sqlite);
    const bool bDateiDa = CUtilPfad::FileExists(strDatei) == 1;
    const std::unique_ptr<DatabaseEngine> pEngine = makeEngine(kind, eintrag.m_strKey);
    pEngine->assignFile(strDatei);
    // Nothing of a database the program cannot write (Jet) is deleted: its rows, which
    // alone say which files are its own, may be read, but such a database is never
    // changed at all.
    if (bDateiDa && !pEngine->canWrite())
        return Zeige(pEngine->checkWritable(false, QString()));
    if (pKuvo) {
        if (pKuvo->IsOpen() && gleicherOrdner(strVerzeichnis, pKuvo->GetVerzeichnis()))
            pKuvo->Close();
        pKuvo->m_pFremd.reset();
    }

    CRueckmeldung& rueck = Rueckmeldung();
    rueck.SetStatusText(StringTable::load(Res::IDS_SUCHE_BILDDATEIEN));
    QStringList dateien;
    QSet<QString> ordner; // store folders of the rows
    bool bGelesen = false;
    // Which picture files are the database's own only its rows can say: a folder may hold
    // the user's files beside them.
    if (bDateiDa && !pEngine->open(strDatei, false, true).isError()) {
        RecordPath pfad;
        for (bool bZeile = pEngine->walkFirst(DatabaseEngine::Walk::Paths); bZeile;
             bZeile = pEngine->walkNext()) {
            if (!pEngine->walkPath(pfad) || !pfad.fileName.isEmpty())
                continue;
            const qint64 nKey = pfad.key;
            if (nKey <= 0)
                continue;
            const QString strBild
                = CUtilPfad::FindFileNoCase(strVerzeichnis + GetRelativeBildPath(nKey, pfad.extension));
            if (!strBild.isEmpty() && CUtilPfad::FileExists(strBild) == 1) {
                dateien.append(strBild);
                const QString strAudio = CUtilAudio::GetAudioFile(strBild);
                if (!strAudio.isEmpty())
                    dateien.append(strAudio);
            }
            ordner.insert(strVerzeichnis + QString::asprintf("%04lld", qlonglong(nKey / 1000)));
        }
        // A walk a damaged file ended early does not know all the database's files:
        // deleting only some of them would leave a database that cannot be repaired.
        const DbError schaden = pEngine->walkEnd();
        pEngine->close();
        bGelesen = !schaden.isError();
        Zeige(schaden);
    }
    rueck.SetStatusText(QString());
    if (!bGelesen) {
        DEBUG_MELDUNG(
            "DeleteDatenbankFiles: Datensaetze nicht lesbar, nichts geloescht: %s", qUtf8Printable(strDatei));
        return false;
    }
    const QStringList eigene = QDir(strVerzeichnis).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& strName : eigene) {
        if (strName.startsWith(QLatin1String("korvinax."), Qt::CaseInsensitive))
            dateien.append(strVerzeichnis + strName);
    }

    ProgressScope::Options optionen;
    optionen.waitCursor = &warten;
    ProgressScope fortschritt(dateien.size(), StringTable::load(Res::IDS_LOESCHE_DATEIEN), optionen);
    bool bOk = true;
    for (qsizetype i = 0; i < dateien.size() && bOk; ++i) {
        // The store folder goes as soon as its last file did, never the database folder.
        bOk = CUtilPfad::DeleteFileAndDirectory(dateien[i], false, strVerzeichnis);
        fortschritt.step(i + 1);
    }
    fortschritt.end();
    if (!bOk)
        return false;
    for (const QString& strOrdner : std::as_const(ordner)) {
        if (CUtilPfad::IsDirectoryEmpty(strOrdner))
            QDir().rmdir(strOrdner);
    }
    if (CUtilPfad::IsDirectoryEmpty(strVerzeichnis))
        QDir().rmdir(strVerzeichnis);
    return true;
}
