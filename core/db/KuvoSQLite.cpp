#include "core/db/KuvoSQLite.h"

#include "core/db/RecSetSQLite.h"
#include "core/db/SqlStatement.h"
#include "core/db/SqliteOpen.h"
#include "core/db/TableRules.h"
#include "core/diag/Assert.h"
#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kCount = "SELECT count(*) FROM [TEXT]";
constexpr const char* kExistsTextZusatz
    = "SELECT count(*) FROM SQLITE_MASTER WHERE (type='table') AND (tbl_name='TEXTZUSATZ')";
// Reading the schema proves that the file is a database at all: opening alone reads
// nothing.
constexpr const char* kSchemaLesen = "SELECT count(*) FROM SQLITE_MASTER";
// Rollback journal with full synchronisation: every SQLite version (and the Windows
// program) can read the file, and a crash never leaves a half-written transaction.
constexpr const char* kJournal = "PRAGMA journal_mode = DELETE";
// Table names match without regard to case, as the library matches them.
constexpr const char* kTabelleDa
    = "SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE";
constexpr const char* kSynchron = "PRAGMA synchronous = FULL";

// The process's umask, read without changing it (umask() can only be read by setting it,
// which would race with files other threads create meanwhile).
mode_t aktuelleUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray zeile = status.readLine(); !zeile.isEmpty(); zeile = status.readLine()) {
            if (!zeile.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint nMaske = zeile.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(nMaske);
            break;
        }
    }
    const mode_t nMaske = ::umask(022);
    ::umask(nMaske);
    return nMaske;
}

// The first column of the first row as an integer; `nFehlt` when no row came.
int leseZahl(sqlite3* pDB, const char* pszSql, int nFehlt, bool* pbOk = nullptr)
{
    int nWert = nFehlt;
    bool bOk = false;
    SqlStatement stmt(pDB, pszSql);
    if (stmt.ok()) {
        const int rc = stmt.step();
        if (rc == SQLITE_ROW)
            nWert = sqlite3_column_int(stmt.get(), 0);
        bOk = rc == SQLITE_ROW || rc == SQLITE_DONE;
    }
    if (pbOk)
        *pbOk = bOk;
    return nWert;
}

} // namespace

CKuvoSQLite::CKuvoSQLite(QString strDatenbankKey)
    : m_strDatenbankKey(std::move(strDatenbankKey))
{
}

CKuvoSQLite::~CKuvoSQLite()
{
    Close();
}

bool CKuvoSQLite::CreateDatenbank(const QString& strDatei)
{
    sqlite3_enable_shared_cache(0);
    // A file that is there already is never replaced: the tables go into it in one
    // transaction, so a failing CREATE (a table it has already) leaves it as it was.
    if (QFileInfo::exists(strDatei))
        return ErzeugeTabellen(strDatei, false, strDatei);
    // A new file is made under a temporary name beside it and takes its name only when
    // every table is there: a failing CREATE leaves no half-made database behind.
    const QFileInfo ziel(strDatei);
    QTemporaryFile temp(ziel.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(true);
    if (!temp.open()) {
        showSqliteError(SqlAction::Write, strDatei, temp.errorString());
        return false;
    }
    // A temporary file is made for its owner alone; the database gets the mode every other
    // file of the program gets, so a folder shared by a group works.
    if (::fchmod(temp.handle(), 0666 & ~aktuelleUmask()) != 0)
        DEBUG_MELDUNG("CreateDatenbank: Rechte nicht gesetzt: %s", std::strerror(errno));
    temp.close();
    if (!ErzeugeTabellen(temp.fileName(), true, strDatei))
        return false;
    // rename() would replace a file made meanwhile under the name; a hard link never does.
    const QByteArray von = QFile::encodeName(temp.fileName());
    const QByteArray nach = QFile::encodeName(strDatei);
    if (::link(von.constData(), nach.constData()) != 0) {
        const int nFehler = errno;
        // File systems without hard links: the name is checked just before.
        if ((nFehler != EPERM && nFehler != ENOTSUP && nFehler != EXDEV) || QFileInfo::exists(strDatei)
            || ::rename(von.constData(), nach.constData()) != 0) {
            showSqliteError(SqlAction::Write, strDatei, QString::fromLocal8Bit(std::strerror(nFehler)));
            return false;
        }
        temp.setAutoRemove(false);
    }
    return true;
}

bool CKuvoSQLite::ErzeugeTabellen(const QString& strDatei, bool bNeu, const QString& strName)
{
    sqlite3* pDB = nullptr;
    if (openSqlite(strDatei, &pDB, SQLITE_OPEN_READWRITE | (bNeu ? SQLITE_OPEN_CREATE : 0)) != SQLITE_OK) {
        showSqliteError(SqlAction::Write, strName, sqliteErrorText(pDB));
        sqlite3_close(pDB);
        return false;
    }
    sqlite3_exec(pDB, kJournal, nullptr, nullptr, nullptr);
    sqlite3_exec(pDB, kSynchron, nullptr, nullptr, nullptr);
    bool bOk = sqlite3_exec(pDB, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!bOk)
        showSqliteError(SqlAction::Write, strName, sqliteErrorText(pDB));
    bOk = bOk && CRecSetSQLite::RunCreate(pDB, CRecSetTextSQLite::CREATE_TABLE, strName)
        && CRecSetSQLite::RunCreate(pDB, CRecSetThumbnailSQLite::CREATE_TABLE, strName)
        && CRecSetSQLite::RunCreate(pDB, CRecSetBitmapSQLite::CREATE_TABLE, strName)
        && CRecSetSQLite::RunCreate(pDB, CRecSetTextZusatzSQLite::CREATE_TABLE, strName);
    if (bOk && sqlite3_exec(pDB, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        showSqliteError(SqlAction::Write, strName, sqliteErrorText(pDB));
        bOk = false;
    }
    if (!bOk && !sqlite3_get_autocommit(pDB))
        sqlite3_exec(pDB, "ROLLBACK", nullptr, nullptr, nullptr);
    if (sqlite3_close(pDB) != SQLITE_OK) {
        showSqliteError(SqlAction::Write, strName, sqliteErrorText(pDB));
        sqlite3_close_v2(pDB);
        bOk = false;
    }
    return bOk;
}

bool CKuvoSQLite::Open(const QString& strDatei, bool bExklusiv, bool bReadOnly)
{
    Close();
    sqlite3_enable_shared_cache(0);
    // The connection is used by the main thread alone: without the library's mutex every
    // step and every column read of a walk saves a lock and an unlock.
    const int nFlags = (bReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (openSqlite(strDatei, &m_pDB, nFlags) != SQLITE_OK) {
        MeldeFehler(SqlAction::Open, strDatei);
        Close();
        return false;
    }
    if (bExklusiv)
        Ausfuehren("PRAGMA locking_mode = EXCLUSIVE");
    bool bLesbar = false;
    leseZahl(m_pDB, kSchemaLesen, 0, &bLesbar);
    if (!bLesbar) {
        MeldeFehler(SqlAction::Open, strDatei);
        Close();
        return false;
    }
    // A file without the program's tables (an empty file, another program's database)
    // is refused as it is: nothing may be created in it.
    for (const char* pszTabelle : { "TEXT", "THUMBNAIL" }) {
        SqlStatement tabelle(m_pDB, kTabelleDa);
        const bool bGelesen = tabelle.bindBytes(1, QByteArray(pszTabelle)) && tabelle.step() == SQLITE_ROW;
        if (!bGelesen || sqlite3_column_int(tabelle.get(), 0) == 0) {
            if (bGelesen)
                showDatabaseMessage(StringTable::format(
                    Res::IDS_KEINE_BILDDATENBANK, { strDatei, QString::fromLatin1(pszTabelle) }));
            else
                MeldeFehler(SqlAction::Open, strDatei);
            Close();
            return false;
        }
    }
    // On a read-only connection the journal mode cannot change; a file we did not
    // write keeps its mode then, which is harmless for reading.
    Ausfuehren(kJournal);
    Ausfuehren(kSynchron);
    // The text table of 100,000 pictures takes about 14 MB: with room for it, a second
    // search or walk of the same database reads no page from the disk again (the pages
    // are taken only as they are read, and dropped when another connection writes).
    Ausfuehren("PRAGMA cache_size = -32768");
    // Walks read the pages where the system maps the file: no copy of each page into the
    // cache, no page buffer taken from the heap while a search of a large table runs.
    Ausfuehren("PRAGMA mmap_size = 2147418112");
    if (!ErgaenzeTextTabelle(bReadOnly)) {
        MeldeFehler(SqlAction::Open, strDatei);
        Close();
        return false;
    }

    m_strDatei = strDatei;
    m_pRecSetText = std::make_unique<CRecSetTextSQLite>(m_pDB);
    m_pRecSetThumbnail = std::make_unique<CRecSetThumbnailSQLite>(m_pDB);
    m_pRecSetBitmap = std::make_unique<CRecSetBitmapSQLite>(m_pDB);
    if (ExistsTextZusatz())
        m_pRecSetTextZusatz = std::make_unique<CRecSetTextZusatzSQLite>(m_pDB);
    return true;
}

namespace {

// Columns an old [TEXT] table may lack, in the order later versions added them, with
// the declarations of the current CREATE text.
struct SpaeteSpalte
{
    const char* name;
    const char* deklaration;
    const char* leerwert; ///< what a read of an old table gives for the missing column
};
constexpr SpaeteSpalte kSpaeteSpalten[] = {
    { "Option1", "char(255)", "''" },
    { "Option2", "char(255)", "''" },
    { "Memo1", "TEXT", "''" },
    { "Sort", "INTEGER", "0" },
};
constexpr int kBasisSpalten = 12;

} // namespace

int CKuvoSQLite::GetTextSpaltenAnzahl()
{
    return IsOpen() ? leseZahl(m_pDB, "SELECT count(*) FROM pragma_table_info('TEXT')", 0) : 0;
}

bool CKuvoSQLite::ErgaenzeTextTabelle(bool bReadOnly)
{
    const int n = GetTextSpaltenAnzahl();
    // Only the shapes earlier versions wrote (12 to 15 columns) are completed; any other
    // table (complete, missing, or of a shape this program never wrote) stays as it is.
    if (!TableRules::isOldTextTable(n))
        return true;
    const int nFehlend = kBasisSpalten + int(std::size(kSpaeteSpalten)) - n;
    const int nErste = int(std::size(kSpaeteSpalten)) - nFehlend;
    if (!bReadOnly) {
        // Older versions of the program wrote 12 to 15 columns; add what is
        // missing in one transaction, so the table never ends half upgraded.
        if (!Ausfuehren("BEGIN"))
            return false;
        for (int i = nErste; i < int(std::size(kSpaeteSpalten)); ++i) {
            const QByteArray sql = QByteArray("ALTER TABLE [TEXT] ADD COLUMN ") + kSpaeteSpalten[i].name
                + "\t\t" + kSpaeteSpalten[i].deklaration;
            if (!Ausfuehren(sql.constData())) {
                Ausfuehren("ROLLBACK");
                return false;
            }
        }
        if (!Ausfuehren("COMMIT")) {
            Ausfuehren("ROLLBACK");
            return false;
        }
        DEBUG_MELDUNG("CKuvoSQLite: Tabelle TEXT von %d auf 16 Spalten ergaenzt", n);
        return true;
    }
    // Read-only: the file cannot change. A temporary view of the same name, which
    // SQLite finds before the table, supplies the missing columns as empty values, so
    // an old table reads an empty option string, empty memo and sort number 0.
    QByteArray sql = "CREATE TEMP VIEW [TEXT] AS SELECT *";
    for (int i = nErste; i < int(std::size(kSpaeteSpalten)); ++i)
        sql += QByteArray(", ") + kSpaeteSpalten[i].leerwert + " AS " + kSpaeteSpalten[i].name;
    sql += " FROM main.[TEXT]";
    return Ausfuehren(sql.constData());
}

void CKuvoSQLite::Close()
{
    if (m_pDB && m_nTransaktion > 0) {
        DEBUG_MELDUNG("CKuvoSQLite::Close: offene Transaktion verworfen (Tiefe %d)", m_nTransaktion);
        RollbackTransaction();
    }
    // The record sets finalize their statements; the connection closes only after.
    m_pRecSetTextZusatz.reset();
    m_pRecSetBitmap.reset();
    m_pRecSetThumbnail.reset();
    m_pRecSetText.reset();
    if (m_pDB && sqlite3_close(m_pDB) != SQLITE_OK) {
        DEBUG_MELDUNG("CKuvoSQLite::Close: %s", sqlite3_errmsg(m_pDB));
        sqlite3_close_v2(m_pDB);
    }
    m_pDB = nullptr;
    m_strDatei.clear();
    m_nTransaktion = 0;
}

bool CKuvoSQLite::HatRecordSets() const
{
    // Open makes the record sets of TEXT and THUMBNAIL before it counts as open.
    return IsOpen() && KORVINAX_ASSERT(m_pRecSetText && m_pRecSetThumbnail);
}

// ---- transactions ----

bool CKuvoSQLite::BeginTransaction()
{
    CSignal sig("CKuvoSQLite::BeginTransaction", __FILE__, __LINE__);
    if (!IsOpen())
        return false;
    if (m_nTransaktion > 0) {
        ++m_nTransaktion;
        return true;
    }
    if (!Ausfuehren("BEGIN")) {
        MeldeFehler(SqlAction::Write);
        return false;
    }
    m_nTransaktion = 1;
    return true;
}

bool CKuvoSQLite::CommitTransaction()
{
    CSignal sig("CKuvoSQLite::CommitTransaction", __FILE__, __LINE__);
    if (!IsOpen() || m_nTransaktion == 0)
        return false;
    if (m_nTransaktion > 1) {
        --m_nTransaktion;
        return true;
    }
    m_nTransaktion = 0;
    if (Ausfuehren("COMMIT"))
        return true;
    // The library's text first: the rollback replaces it. A COMMIT that failed on a
    // lock leaves the transaction open; an I/O error may already have ended it.
    const QString strFehler = sqliteErrorText(m_pDB);
    if (!sqlite3_get_autocommit(m_pDB))
        Ausfuehren("ROLLBACK");
    showSqliteError(SqlAction::Write, m_strDatei, strFehler);
    return false;
}

bool CKuvoSQLite::RollbackTransaction()
{
    if (!IsOpen() || m_nTransaktion == 0)
        return false;
    m_nTransaktion = 0;
    if (!sqlite3_get_autocommit(m_pDB))
        Ausfuehren("ROLLBACK");
    return true;
}

// ---- records ----

int CKuvoSQLite::GetAnzahl(bool* pbOk)
{
    bool bOk = false;
    const int n = IsOpen() ? leseZahl(m_pDB, kCount, 0, &bOk) : 0;
    if (pbOk)
        *pbOk = bOk;
    return bOk ? n : 0;
}

int CKuvoSQLite::GetHoechsterKey(bool* pbOk)
{
    bool bOk = false;
    const int n = IsOpen() ? leseZahl(m_pDB, "SELECT max(ID) FROM [TEXT]", 0, &bOk) : 0;
    if (pbOk)
        *pbOk = bOk;
    return bOk ? n : 0;
}

bool CKuvoSQLite::FillBild(CBild& bild)
{
    if (!HatRecordSets() || !m_pRecSetText->FillCurrent(bild))
        return false;
    bild.SetText(m_strDatenbankKey, CBild::TEXT_DBKEY);
    if (m_pRecSetTextZusatz)
        m_pRecSetTextZusatz->Read(bild);
    return true;
}

std::unique_ptr<CBild> CKuvoSQLite::ReadBild(const QString& strDatenbankKey, qint64 nKey)
{
    if (!HatRecordSets())
        return nullptr;
    auto pBild = std::make_unique<CBild>(CBild::Fuellen::AusDatensatz);
    pBild->m_nKey = nKey;
    if (!m_pRecSetText->SelectById(nKey, *pBild))
        return nullptr;
    if (m_pRecSetTextZusatz)
        m_pRecSetTextZusatz->Read(*pBild);
    pBild->SetText(strDatenbankKey, CBild::TEXT_DBKEY);
    return pBild;
}

bool CKuvoSQLite::UpdateBildSize(CBild& bild)
{
    if (bild.m_nKey == 0)
        return true;
    return HatRecordSets() && m_pRecSetText->UpdateSize(bild);
}

bool CKuvoSQLite::RestoreTexte(CBild& bild)
{
    if (bild.m_nKey == 0)
        return true;
    return HatRecordSets() && m_pRecSetText->UpdateTexte(bild);
}

bool CKuvoSQLite::UpdateBild(CBild& bild)
{
    if (bild.m_nKey == 0)
        return true;
    if (!HatRecordSets())
        return false;
    // Record and additional data are one edit: both rows are kept, or neither. A
    // savepoint nests inside a bulk writer's transaction without ending it.
    if (!Ausfuehren("SAVEPOINT kuvo_update")) {
        MeldeFehler(SqlAction::Write);
        return false;
    }
    int nChanges = 0;
    // Update shows its own failure. Its undo record goes out only once the savepoint is
    // released: a rolled-back edit cannot be taken back.
    std::unique_ptr<CUndoData> pUndo;
    bool bOk = m_pRecSetText->Update(bild, &nChanges, pUndo);
    QString strFehler;
    // No TEXT row: the picture is gone from the database; its edit cannot be kept, and
    // an additional-data row without its record would only be an orphan.
    bOk = bOk && nChanges == 1;
    // A record read without its additional data must not wipe the stored ones.
    if (bOk && m_pRecSetTextZusatz && !(bild.m_nFlags & CBild::FLAG_OHNE_ZUSATZ)
        && !m_pRecSetTextZusatz->Write(false, bild)) {
        strFehler = sqliteErrorText(m_pDB);
        bOk = false;
    }
    if (bOk && Ausfuehren("RELEASE kuvo_update")) {
        if (pUndo)
            CUndoData::Deliver(std::move(pUndo));
        return true;
    }
    if (bOk)
        strFehler = sqliteErrorText(m_pDB);
    // The library's text is taken before the rollback replaces it.
    Ausfuehren("ROLLBACK TO kuvo_update");
    Ausfuehren("RELEASE kuvo_update");
    if (!strFehler.isEmpty())
        showSqliteError(SqlAction::Write, m_strDatei, strFehler);
    return false;
}

qint64 CKuvoSQLite::AddBild(CBild& bild)
{
    if (!HatRecordSets())
        return 0;
    const qint64 nKey = m_pRecSetText->Insert(bild);
    if (nKey == 0)
        return 0;
    bild.m_nKey = nKey;
    if (m_ThumbnailWriter)
        m_ThumbnailWriter(bild, *m_pRecSetThumbnail, true);
    if (m_pRecSetTextZusatz)
        m_pRecSetTextZusatz->Write(true, bild);
    return nKey;
}

bool CKuvoSQLite::ExistsThumbnail(qint64 nKey)
{
    return HatRecordSets() && m_pRecSetThumbnail->Exists(nKey);
}

bool CKuvoSQLite::WriteThumbnail(CBild& bild)
{
    if (bild.m_nKey == 0)
        return true;
    const QStringView dbKey = bild.TextView(CBild::TEXT_DBKEY);
    if (!dbKey.isEmpty() && dbKey.compare(m_strDatenbankKey, Qt::CaseInsensitive) != 0)
        return true;
    if (!HatRecordSets() || !m_ThumbnailWriter)
        return false;
    return m_ThumbnailWriter(bild, *m_pRecSetThumbnail, !m_pRecSetThumbnail->Exists(bild.m_nKey));
}

bool CKuvoSQLite::ExistsTextZusatz()
{
    return IsOpen() && leseZahl(m_pDB, kExistsTextZusatz, 0) == 1;
}

// ---- maintenance ----

bool CKuvoSQLite::GetTable(const char* pszSql, QList<QStringList>& rows)
{
    if (!IsOpen())
        return false;
    if (!LeseTabelle(pszSql, rows)) {
        MeldeFehler(SqlAction::Read);
        return false;
    }
    return true;
}

bool CKuvoSQLite::LeseTabelle(const char* pszSql, QList<QStringList>& rows)
{
    char** ppErgebnis = nullptr;
    int nZeilen = 0;
    int nSpalten = 0;
    if (sqlite3_get_table(m_pDB, pszSql, &ppErgebnis, &nZeilen, &nSpalten, nullptr) != SQLITE_OK) {
        sqlite3_free_table(ppErgebnis);
        return false;
    }
    if (nSpalten > 0) {
        rows.reserve(rows.size() + nZeilen + 1);
        for (int z = 0; z <= nZeilen; ++z) {
            QStringList zeile;
            zeile.reserve(nSpalten);
            for (int s = 0; s < nSpalten; ++s)
                zeile.append(QString::fromUtf8(ppErgebnis[z * nSpalten + s]));
            rows.append(std::move(zeile));
        }
    }
    sqlite3_free_table(ppErgebnis);
    return true;
}

bool CKuvoSQLite::CheckIntegrity(QStringList& lines)
{
    lines.clear();
    if (!IsOpen())
        return false;
    QList<QStringList> rows;
    // Not shown: the caller tells the user what the check found, this line included.
    if (!LeseTabelle("PRAGMA integrity_check", rows)) {
        lines.append(sqliteErrorText(m_pDB));
        return false;
    }
    for (qsizetype z = 1; z < rows.size(); ++z) {
        if (rows[z].size() == 1)
            lines.append(rows[z].front());
    }
    return lines.size() == 1 && lines.front().compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0;
}

bool CKuvoSQLite::Vacuum()
{
    if (!IsOpen())
        return false;
    if (!Ausfuehren("VACUUM")) {
        MeldeFehler(SqlAction::Repair);
        return false;
    }
    return true;
}

bool CKuvoSQLite::Ausfuehren(const char* pszSql)
{
    return m_pDB && sqlite3_exec(m_pDB, pszSql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString CKuvoSQLite::GetFehlerText() const
{
    return sqliteErrorText(m_pDB);
}

void CKuvoSQLite::MeldeFehler(SqlAction aktion, const QString& strDatei) const
{
    showSqliteError(aktion, strDatei.isEmpty() ? sqliteFileName(m_pDB) : strDatei, sqliteErrorText(m_pDB));
}
