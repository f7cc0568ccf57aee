#include "core/db/RecSetSQLite.h"

#include "core/db/LeafRowReader.h"
#include "core/db/SqlStatement.h"
#include "core/db/TableRules.h"
#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "core/util/UtilDatum.h"
#include "platform/values/StoredText.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <utility>

// The statement texts below are those the Windows program runs; they are kept to the
// byte (tabs included) so both programs treat a file alike. Only UpdateSize differs:
// it used to paste the numbers into its text and now binds them.

const char* const CRecSetTextSQLite::CREATE_TABLE
    = "CREATE TABLE [TEXT] (ID\t\t\t\tINTEGER PRIMARY KEY AUTOINCREMENT,Beschreibung\tchar(255),"
      "Herkunft\t\tchar(255),Such1\t\t\tchar(255),Such2\t\t\tchar(255),Bemerkung\t\tchar(255),"
      "Dateiname\t\tchar(255),Datum\t\t\tTIMESTAMP,PixelSize\t\tINTEGER,Bildbreite\t\tINTEGER,"
      "Bildhoehe\t\tINTEGER,Extention\t\tchar(4),Option1\t\tchar(255),Option2\t\tchar(255),"
      "Memo1\t\t\tTEXT,Sort\t\t\tINTEGER)";
const char* const CRecSetThumbnailSQLite::CREATE_TABLE
    = "CREATE TABLE [THUMBNAIL] (ID\t\t\t\tINTEGER PRIMARY KEY,Thumbnail\t\tBLOB)";
const char* const CRecSetBitmapSQLite::CREATE_TABLE
    = "CREATE TABLE [BITMAP] (ID\t   \t\tINTEGER PRIMARY KEY,Bitmap\t\tBLOB)";
const char* const CRecSetTextZusatzSQLite::CREATE_TABLE
    = "CREATE TABLE [TEXTZUSATZ] (ID\t\t\t\tINTEGER PRIMARY KEY,Signatur\t\tchar(255), "
      "Bestellnummer\tchar(255), Benutzername\tchar(255), ErfBemerkung\tchar(255), "
      "ErfDatum\t\tTIMESTAMP, Medium\t\t\tINTEGER, Bildtyp\t\tINTEGER, Aufnahme\t\tINTEGER, "
      "Bewertung\t\tINTEGER, Fotograf\t\tINTEGER, Rechte\t\t\tINTEGER, Thesaurus\t\tchar(255))";

namespace {

constexpr const char* kTextInsert
    = "INSERT INTO [TEXT] (Beschreibung, Herkunft, Such1, Such2,Bemerkung, Dateiname, Datum, PixelSize, "
      "Bildbreite, Bildhoehe, Extention, Option1, Option2, Memo1, Sort) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
      "?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)";
// The same with the key given (copying a database whose store paths hang on its keys).
constexpr const char* kTextInsertMitKey
    = "INSERT INTO [TEXT] (Beschreibung, Herkunft, Such1, Such2,Bemerkung, Dateiname, Datum, PixelSize, "
      "Bildbreite, Bildhoehe, Extention, Option1, Option2, Memo1, Sort, ID) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
      "?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";
constexpr const char* kTextSelectById
    = "SELECT ID, Beschreibung, Herkunft, Such1, Such2, Bemerkung, Dateiname, Datum, PixelSize, Bildbreite, "
      "Bildhoehe, Extention, Option1, Option2, Memo1, Sort FROM [TEXT] WHERE ID=?1";
constexpr const char* kTextSelectAll
    = "SELECT ID, Beschreibung, Herkunft, Such1, Such2, Bemerkung, Dateiname, Datum, PixelSize, Bildbreite, "
      "Bildhoehe, Extention, Option1, Option2, Memo1, Sort FROM [TEXT]";
// The same columns, walked over the additional-data table (see MoveFirstUeberZusatz).
constexpr const char* kTextSelectUeberZusatz
    = "SELECT [TEXT].ID, Beschreibung, Herkunft, Such1, Such2, Bemerkung, Dateiname, Datum, PixelSize, "
      "Bildbreite, Bildhoehe, Extention, Option1, Option2, Memo1, Sort FROM [TEXTZUSATZ] AS z CROSS JOIN "
      "[TEXT] ON [TEXT].ID = z.ID";
constexpr const char* kTextUpdate
    = "UPDATE [TEXT] SET Beschreibung\t= ?1, Herkunft\t\t= ?2, Such1\t\t\t= ?3, Such2\t\t\t= ?4, "
      "Bemerkung\t\t= ?5, Dateiname\t\t= ?6, Datum\t\t\t= ?7, PixelSize\t\t= ?8, Bildbreite\t\t= ?9, "
      "Bildhoehe\t\t= ?10, Extention\t\t= ?11, Option1\t\t= ?12, Option2\t\t= ?13, Memo1\t\t\t= ?14, "
      "Sort\t\t\t= ?15 WHERE ID = ?99";
constexpr const char* kTextUpdateTexte
    = "UPDATE [TEXT] SET Beschreibung\t= ?1, Herkunft\t\t= ?2, Such1\t\t\t= ?3, Such2\t\t\t= ?4, "
      "Bemerkung\t\t= ?5, Option1\t\t= ?12, Option2\t\t= ?13, Sort\t\t\t= ?15 WHERE ID = ?99";
constexpr const char* kTextUpdateSize = "UPDATE [TEXT] SET Bildbreite\t= ?1, Bildhoehe\t= ?2 WHERE ID = ?3";
constexpr const char* kTextDelete = "DELETE FROM [TEXT] WHERE ID = ?1";

constexpr const char* kThumbnailSelect = "SELECT Thumbnail FROM [THUMBNAIL] WHERE ID = ?1";
constexpr const char* kThumbnailInsert = "INSERT INTO [THUMBNAIL] (ID, Thumbnail) VALUES (?1, ?2)";
constexpr const char* kThumbnailUpdate = "UPDATE [THUMBNAIL] SET Thumbnail = ?2 WHERE ID = ?1";
constexpr const char* kThumbnailDelete = "DELETE FROM [THUMBNAIL] WHERE ID = ?1";
constexpr const char* kThumbnailExists = "SELECT ID FROM [THUMBNAIL] WHERE ID = ?1";

constexpr const char* kZusatzSelect
    = "SELECT Signatur, Bestellnummer, Benutzername, ErfBemerkung, ErfDatum, Medium, Bildtyp, Aufnahme, "
      "Bewertung, Fotograf, Rechte, Thesaurus  FROM [TEXTZUSATZ] WHERE ID = ?1";
constexpr const char* kZusatzSelectErfDatum = "SELECT ErfDatum FROM [TEXTZUSATZ] WHERE ID = ?1";
constexpr const char* kZusatzInsert
    = "INSERT INTO [TEXTZUSATZ] (ID, Signatur, Bestellnummer, Benutzername, ErfBemerkung, ErfDatum, Medium, "
      "Bildtyp, Aufnahme, Bewertung, Fotograf, Rechte, Thesaurus)  VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
      "?9, ?10, ?11, ?12, ?13)";
constexpr const char* kZusatzUpdate
    = "UPDATE [TEXTZUSATZ] SET Signatur\t\t= ?2, Bestellnummer\t= ?3, Benutzername\t= ?4, ErfBemerkung\t= "
      "?5, "
      "ErfDatum\t\t= ?6, Medium\t\t\t= ?7, Bildtyp\t\t= ?8, Aufnahme\t\t= ?9, Bewertung\t\t= ?10, "
      "Fotograf\t\t= ?11, Rechte\t\t\t= ?12, Thesaurus\t\t= ?13 WHERE ID = ?1";
constexpr const char* kZusatzDelete = "DELETE FROM [TEXTZUSATZ] WHERE ID = ?1";

/// The temporary table of the rows read from a damaged file's pages (see Retten).
constexpr const char* kGerettet = "korvinax_gerettet";
/// The columns of TEXT.
constexpr int kTextSpalten = 16;

constexpr qsizetype kOptionHaelfte = 255;
constexpr int kThesaurusFelder = 10;
constexpr char16_t kOptionMarker[] = u"K=";
constexpr char16_t kOptionFrames[] = u"F=";

QString columnText(sqlite3_stmt* pStmt, int nSpalte)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, nSpalte));
    return p ? StoredText::decode(p, sqlite3_column_bytes(pStmt, nSpalte)) : QString();
}

QByteArray columnBytes(sqlite3_stmt* pStmt, int nSpalte)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, nSpalte));
    return p ? QByteArray(p, sqlite3_column_bytes(pStmt, nSpalte)) : QByteArray();
}

// Appends the text of a column to `ziel` exactly as columnText reads it, without a string
// per column: a walk fills a record per row, and a string per column was most of what
// filling cost.
void haengeSpalteAn(QString& ziel, sqlite3_stmt* pStmt, int nSpalte)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, nSpalte));
    StoredText::appendDecoded(ziel, p, p ? sqlite3_column_bytes(pStmt, nSpalte) : 0);
}

COleDateTime columnDatum(sqlite3_stmt* pStmt, int nSpalte)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, nSpalte));
    return CRecSetSQLite::DecodeDatum(p, p ? sqlite3_column_bytes(pStmt, nSpalte) : 0);
}

// Each SetText rebuilds the picture's packed text store: a walk over a large database
// skips the empty columns of a fresh record.
void setzeText(CBild& bild, int slot, const QString& text)
{
    if (!text.isEmpty() || !bild.TextView(slot).isEmpty())
        bild.SetText(text, slot);
}

// Option "K=" follows the marked flag in everything that is written.
void setMarkerOption(CBild& bild)
{
    bild.SetOption(QStringView(kOptionMarker),
        (bild.m_nFlags & CBild::FLAG_MARKED) ? QStringView(u"1") : QStringView(u"0"));
}

// ?1 … ?15 of the TEXT insert and update.
bool bindTextWerte(SqlStatement& stmt, const CBild& bild, QByteArray datumText)
{
    QStringView option1;
    QStringView option2;
    CRecSetSQLite::SplitOption(bild.TextView(CBild::TEXT_OPTION), option1, option2);
    const QSize size = bild.GetBildSize();
    bool ok = true;
    for (int slot = CBild::TEXT_BESCHREIBUNG; slot <= CBild::TEXT_DATEINAME; ++slot)
        ok = stmt.bindText(slot + 1, bild.TextView(slot)) && ok;
    ok = stmt.bindBytes(7, std::move(datumText)) && ok;
    ok = stmt.bindInt(8, 0) && ok;
    ok = stmt.bindInt(9, size.width()) && ok;
    ok = stmt.bindInt(10, size.height()) && ok;
    ok = stmt.bindText(11, bild.GetExtention()) && ok;
    ok = stmt.bindText(12, option1) && ok;
    ok = stmt.bindText(13, option2) && ok;
    ok = stmt.bindText(14, bild.TextView(CBild::TEXT_MEMO1)) && ok;
    ok = stmt.bindInt(15, bild.m_nSort) && ok;
    return ok;
}

// ---- date text ----

// A small reader over the bytes of a stored date.
struct DatumLeser
{
    const char* p;
    const char* e;

    bool zeichen(char c)
    {
        if (p < e && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    // 1 to maxZiffern decimal digits.
    bool zahl(int& wert, int maxZiffern)
    {
        int n = 0;
        wert = 0;
        while (p < e && *p >= '0' && *p <= '9' && n < maxZiffern) {
            wert = wert * 10 + (*p++ - '0');
            ++n;
        }
        return n > 0 && !(p < e && *p >= '0' && *p <= '9');
    }
    bool amEnde() const { return p == e; }
};

struct DatumTeile
{
    int jahr = 0, monat = 0, tag = 0, stunde = 0, minute = 0, sekunde = 0;
};

// "HH:MM[:SS[.fff]]" after the date part.
bool leseZeit(DatumLeser& r, DatumTeile& t, bool bmitBruch)
{
    if (!r.zahl(t.stunde, 2) || !r.zeichen(':') || !r.zahl(t.minute, 2))
        return false;
    if (r.zeichen(':')) {
        if (!r.zahl(t.sekunde, 2))
            return false;
        if (bmitBruch && r.zeichen('.')) {
            int bruch = 0;
            if (!r.zahl(bruch, 9))
                return false;
        }
    }
    return r.amEnde();
}

bool leseIso(DatumLeser r, DatumTeile& t)
{
    if (!r.zahl(t.jahr, 6) || !r.zeichen('-') || !r.zahl(t.monat, 2) || !r.zeichen('-') || !r.zahl(t.tag, 2))
        return false;
    if (r.amEnde())
        return true;
    if (!r.zeichen(' ') && !r.zeichen('T'))
        return false;
    return leseZeit(r, t, true);
}

bool leseDeutsch(DatumLeser r, DatumTeile& t)
{
    if (!r.zahl(t.tag, 2) || !r.zeichen('.') || !r.zahl(t.monat, 2) || !r.zeichen('.') || !r.zahl(t.jahr, 6))
        return false;
    if (r.amEnde())
        return true;
    if (!r.zeichen(' '))
        return false;
    return leseZeit(r, t, false);
}

bool isSchaltjahr(int jahr)
{
    return (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
}

// Day, month and time that exist in some year (the year range is checked apart).
bool isMoeglich(const DatumTeile& t)
{
    static constexpr int tage[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (t.monat < 1 || t.monat > 12 || t.tag < 1 || t.tag > tage[t.monat - 1])
        return false;
    if (t.monat == 2 && t.tag == 29 && !isSchaltjahr(t.jahr))
        return false;
    return t.stunde <= 23 && t.minute <= 59 && t.sekunde <= 59;
}

// ---- additional data ----

bool hatZusatzdaten(const CBild& bild)
{
    for (int slot = CBild::TEXT_SIGNATUR; slot <= CBild::TEXT_ERFBEMERKUNG; ++slot) {
        if (!bild.TextView(slot).isEmpty())
            return true;
    }
    return !bild.m_ErfDatum.isNull() || bild.m_nMedium || bild.m_nBildtyp || bild.m_nAufnahme
        || bild.m_nBewertung || bild.m_nFotograf || bild.m_nRechte || !bild.m_Thesaurus.isEmpty();
}

// ?2 … ?13 of the TEXTZUSATZ insert and update (?1 is the key).
bool bindZusatzWerte(SqlStatement& stmt, const CBild& bild, QByteArray erfDatumText)
{
    bool ok = true;
    for (int slot = CBild::TEXT_SIGNATUR; slot <= CBild::TEXT_ERFBEMERKUNG; ++slot)
        ok = stmt.bindText(slot - CBild::TEXT_SIGNATUR + 2, bild.TextView(slot)) && ok;
    ok = stmt.bindBytes(6, std::move(erfDatumText)) && ok;
    const quint8 codes[] = { bild.m_nMedium, bild.m_nBildtyp, bild.m_nAufnahme, bild.m_nBewertung,
        bild.m_nFotograf, bild.m_nRechte };
    for (int i = 0; i < 6; ++i)
        ok = stmt.bindInt(7 + i, codes[i]) && ok;
    ok = stmt.bindBytes(13, CRecSetTextZusatzSQLite::EncodeThesaurus(bild)) && ok;
    return ok;
}

} // namespace

// ---- CRecSetSQLite ----

bool CRecSetSQLite::RunCreate(sqlite3* pDB, const char* pszCreate, const QString& strDatei)
{
    if (!pDB)
        return false;
    if (sqlite3_exec(pDB, pszCreate, nullptr, nullptr, nullptr) != SQLITE_OK) {
        showSqliteError(
            SqlAction::Write, strDatei.isEmpty() ? sqliteFileName(pDB) : strDatei, sqliteErrorText(pDB));
        return false;
    }
    return true;
}

QByteArray CRecSetSQLite::EncodeDatum(const COleDateTime& datum)
{
    if (!datum.isValid())
        return QByteArray();
    return datum.Format(QStringLiteral("%Y-%m-%d %H:%M:%S")).toLatin1();
}

COleDateTime CRecSetSQLite::DecodeDatum(const char* pText, int nBytes)
{
    if (!pText || nBytes <= 0)
        return COleDateTime::Null();
    const char* p = pText;
    const char* e = pText + nBytes;
    while (p < e && (*p == ' ' || *p == '\t'))
        ++p;
    while (e > p && (e[-1] == ' ' || e[-1] == '\t'))
        --e;
    DatumTeile t;
    if (!leseIso(DatumLeser { p, e }, t) && !leseDeutsch(DatumLeser { p, e }, t))
        return COleDateTime::Null();
    if (!isMoeglich(t))
        return COleDateTime::Null();
    if (t.jahr < 100 || t.jahr > 9999)
        return COleDateTime(0.0, COleDateTime::invalid);
    COleDateTime datum;
    if (datum.SetDateTime(t.jahr, t.monat, t.tag, t.stunde, t.minute, t.sekunde) != 0 || datum.m_dt == 0.0)
        return COleDateTime::Null();
    return datum;
}

void CRecSetSQLite::SplitOption(QStringView option, QStringView& option1, QStringView& option2)
{
    // Never cut between the two halves of a surrogate pair: the halves are encoded apart.
    auto schnitt = [](QStringView text, qsizetype laenge) {
        if (text.size() <= laenge)
            return text.size();
        return text[laenge - 1].isHighSurrogate() ? laenge - 1 : laenge;
    };
    const qsizetype n1 = schnitt(option, kOptionHaelfte);
    option1 = option.first(n1);
    const QStringView rest = option.sliced(n1);
    option2 = rest.first(schnitt(rest, kOptionHaelfte));
}

// ---- CRecSetTextSQLite ----

CRecSetTextSQLite::CRecSetTextSQLite(sqlite3* pDB)
    : CRecSetSQLite(pDB)
{
}

CRecSetTextSQLite::~CRecSetTextSQLite()
{
    Finalize();
    sqlite3_finalize(m_pSelectById);
}

qint64 CRecSetTextSQLite::Insert(CBild& bild, int* pnChanges)
{
    if (pnChanges)
        *pnChanges = 0;
    Finalize();
    SqlStatement stmt(m_pDB, kTextInsert);
    if (!stmt.ok()) {
        showSqliteError(SqlAction::Write, m_pDB);
        return 0;
    }
    setMarkerOption(bild);
    if (!bindTextWerte(stmt, bild, EncodeDatum(bild.m_Datum)) || stmt.step() != SQLITE_DONE) {
        showSqliteError(SqlAction::Write, m_pDB);
        return 0;
    }
    if (pnChanges)
        *pnChanges = sqlite3_changes(m_pDB);
    return sqlite3_last_insert_rowid(m_pDB);
}

bool CRecSetTextSQLite::InsertMitKey(CBild& bild)
{
    if (bild.m_nKey <= 0)
        return false;
    Finalize();
    SqlStatement stmt(m_pDB, kTextInsertMitKey);
    if (!stmt.ok()) {
        showSqliteError(SqlAction::Write, m_pDB);
        return false;
    }
    setMarkerOption(bild);
    if (!bindTextWerte(stmt, bild, EncodeDatum(bild.m_Datum)) || !stmt.bindInt64(16, bild.m_nKey)
        || stmt.step() != SQLITE_DONE) {
        showSqliteError(SqlAction::Write, m_pDB);
        return false;
    }
    return true;
}

bool CRecSetTextSQLite::Update(CBild& bild, int* pnChanges)
{
    if (pnChanges)
        *pnChanges = 0;
    if (bild.m_nKey == 0)
        return true;

    std::unique_ptr<CUndoData> pUndo;
    if (!Update(bild, pnChanges, pUndo))
        return false;
    // Only a write that happened can be taken back.
    if (pUndo)
        CUndoData::Deliver(std::move(pUndo));
    return true;
}

bool CRecSetTextSQLite::Update(CBild& bild, int* pnChanges, std::unique_ptr<CUndoData>& pUndo)
{
    pUndo.reset();
    if (pnChanges)
        *pnChanges = 0;
    if (bild.m_nKey == 0)
        return true;

    // The stored row gives the undo record's old values. A row that cannot be read (a lock
    // that outlasted the busy timeout, damage) cannot be written either: the write is not
    // tried, so the user waits for the lock once.
    bool bGespeichert = false;
    {
        SqlStatement select(m_pDB, kTextSelectById);
        const int rc = select.ok() && select.bindInt64(1, bild.m_nKey) ? select.step() : SQLITE_ERROR;
        if (rc == SQLITE_ROW) {
            HoldRow(select.get());
            bGespeichert = true;
        } else if (rc != SQLITE_DONE) {
            showSqliteError(SqlAction::Write, m_pDB);
            return false;
        }
    }

    SqlStatement stmt(m_pDB, kTextUpdate);
    if (!stmt.ok() || !stmt.bindInt64(99, bild.m_nKey)) {
        showSqliteError(SqlAction::Write, m_pDB);
        return false;
    }
    setMarkerOption(bild);
    // A date that did not parse must not wipe the stored one.
    QByteArray datumText = bGespeichert && bild.m_Datum.GetStatus() == COleDateTime::invalid
        ? m_DatumText
        : EncodeDatum(bild.m_Datum);
    if (!bindTextWerte(stmt, bild, std::move(datumText)) || stmt.step() != SQLITE_DONE) {
        showSqliteError(SqlAction::Write, m_pDB);
        return false;
    }
    const int nChanges = sqlite3_changes(m_pDB);
    if (pnChanges)
        *pnChanges = nChanges;
    if (bGespeichert && nChanges == 1) {
        pUndo = std::make_unique<CUndoData>();
        pUndo->m_strAlt = { m_strBeschreibung, m_strHerkunft, m_strSuch1, m_strSuch2, m_strBemerkung };
        pUndo->m_nSortAlt = m_nSort;
        pUndo->m_nMarkerAlt
            = CUtilDatum::AtoI(GetOptionValue(QStringView(kOptionMarker), m_strOption1 + m_strOption2));
        pUndo->SetNeu(bild);
    }
    return true;
}

bool CRecSetTextSQLite::UpdateTexte(CBild& bild)
{
    if (bild.m_nKey == 0)
        return true;
    SqlStatement stmt(m_pDB, kTextUpdateTexte);
    if (!stmt.ok()) {
        showSqliteError(SqlAction::Write, m_pDB);
        return false;
    }
    setMarkerOption(bild);
    QStringView option1;
    QStringView option2;
    SplitOption(bild.TextView(CBild::TEXT_OPTION), option1, option2);
    bool ok = stmt.bindInt64(99, bild.m_nKey);
    for (int slot = CBild::TEXT_BESCHREIBUNG; slot <= CBild::TEXT_BEMERKUNG; ++slot)
        ok = stmt.bindText(slot + 1, bild.TextView(slot)) && ok;
    ok = stmt.bindText(12, option1) && ok;
    ok = stmt.bindText(13, option2) && ok;
    ok = stmt.bindInt(15, bild.m_nSort) && ok;
    // The undo list keeps an entry whose write back fails: the user must hear why.
    if (!ok || stmt.step() != SQLITE_DONE) {
        showSqliteError(SqlAction::Write, m_pDB);
        return false;
    }
    return sqlite3_changes(m_pDB) == 1;
}

bool CRecSetTextSQLite::UpdateSize(const CBild& bild)
{
    if (bild.m_nKey == 0)
        return true;
    SqlStatement stmt(m_pDB, kTextUpdateSize);
    const QSize size = bild.GetBildSize();
    return stmt.ok() && stmt.bindInt(1, size.width()) && stmt.bindInt(2, size.height())
        && stmt.bindInt64(3, bild.m_nKey) && stmt.step() == SQLITE_DONE && sqlite3_changes(m_pDB) == 1;
}

bool CRecSetTextSQLite::Delete(qint64 nKey, int* pnChanges)
{
    if (pnChanges)
        *pnChanges = 0;
    SqlStatement stmt(m_pDB, kTextDelete);
    if (!stmt.ok() || !stmt.bindInt64(1, nKey) || stmt.step() != SQLITE_DONE)
        return false;
    if (pnChanges)
        *pnChanges = sqlite3_changes(m_pDB);
    return true;
}

bool CRecSetTextSQLite::MoveFirst()
{
    return MoveFirst(QByteArray());
}

bool CRecSetTextSQLite::MoveFirst(const QByteArray& bedingung)
{
    Finalize();
    m_bUeberZusatz = false;
    m_bedingung = bedingung;
    return Starten(std::nullopt);
}

bool CRecSetTextSQLite::MoveFirstUeberZusatz(const QByteArray& bedingung)
{
    Finalize();
    // CROSS JOIN keeps TEXTZUSATZ the outer loop: the condition runs on each of its rows
    // before the picture row is sought, and the rows come in its key order.
    m_bUeberZusatz = true;
    m_bedingung = bedingung;
    return Starten(std::nullopt);
}

bool CRecSetTextSQLite::Starten(std::optional<qint64> ab)
{
    // The key column and the tables of the walk: the scans that look for the readable rows
    // after a damaged page read the same tables in the same order, keys only.
    const QByteArray schluessel = m_bUeberZusatz ? QByteArrayLiteral("z.ID") : QByteArrayLiteral("ID");
    QByteArray sql(m_bUeberZusatz ? kTextSelectUeberZusatz : kTextSelectAll);
    // The rows read from the file's pages stand in a table of the connection's own, under
    // the picture table's name.
    if (m_bGerettet) {
        sql.replace("FROM [TEXT]", QByteArray("FROM temp.") + kGerettet + " AS [TEXT]");
        sql.replace("JOIN [TEXT] ON", QByteArray("JOIN temp.") + kGerettet + " AS [TEXT] ON");
    }
    QByteArray bedingung;
    if (ab)
        bedingung = schluessel + " >= ?1";
    if (!m_bedingung.isEmpty())
        bedingung += bedingung.isEmpty() ? m_bedingung : QByteArray(" AND (" + m_bedingung + ')');
    if (!bedingung.isEmpty())
        sql += " WHERE " + bedingung;
    auto pCursor = std::make_unique<SqlStatement>(m_pDB, sql.constData());
    if (!pCursor->ok() || (ab && !pCursor->bindInt64(1, *ab))) {
        // A schema that cannot be read is damage, not an empty table.
        if (m_strCursorFehler.isEmpty())
            m_strCursorFehler = pCursor->errorText();
        m_pCursor.reset();
        m_nLastStep = SQLITE_ERROR;
        return false;
    }
    m_pCursor = std::move(pCursor);
    m_ab = ab;
    m_bZeileSeitAb = false;
    return Schritt();
}

bool CRecSetTextSQLite::MoveNext()
{
    // After the last row the cursor stays at its end: stepping the reset statement
    // again would start the walk over.
    if (!m_pCursor || m_nLastStep != SQLITE_ROW)
        return false;
    return Schritt();
}

bool CRecSetTextSQLite::Schritt()
{
    m_nLastStep = m_pCursor->step();
    if (m_nLastStep == SQLITE_ROW) {
        m_nLetzterKey = sqlite3_column_int64(m_pCursor->get(), 0);
        m_bZeileSeitAb = true;
        return true;
    }
    if (m_nLastStep == SQLITE_DONE) {
        m_pCursor->reset();
        // The rows a damaged page kept from every seek come last.
        return !m_luecken.isEmpty() && !m_bGerettet && Retten();
    }
    // Anything but the end of the table (a damaged page, an I/O error, a file that is no
    // database any more) is an error, with the library's text; the first one is kept for
    // the walk's end.
    if (m_strCursorFehler.isEmpty())
        m_strCursorFehler = m_pCursor->errorText();
    m_pCursor->reset();
    // A damaged page loses its own rows only: the walk goes on with the next row that can
    // be read. Anything else (I/O, locks, memory) ends it.
    if ((m_nLastStep & 0xff) != SQLITE_CORRUPT)
        return false;
    if (m_bGerettet)
        return false;
    const std::optional<qint64> weiter = NaechsterLesbarerKey();
    if (!weiter)
        return Retten();
    return Starten(weiter);
}

bool CRecSetTextSQLite::Retten()
{
    m_bGerettet = true;
    if (m_luecken.isEmpty())
        return false;
    const QString strDatei = sqliteFileName(m_pDB);
    if (strDatei.isEmpty())
        return false;
    // A table of the connection's temporary schema: the database file is never written.
    const QByteArray anlegen = QByteArray("DROP TABLE IF EXISTS temp.") + kGerettet + "; CREATE TEMP TABLE "
        + kGerettet
        + " (ID INTEGER PRIMARY KEY, Beschreibung, Herkunft, Such1, Such2, Bemerkung, Dateiname, Datum, "
          "PixelSize, Bildbreite, Bildhoehe, Extention, Option1, Option2, Memo1, Sort)";
    if (sqlite3_exec(m_pDB, anlegen.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        DEBUG_MELDUNG("Keine Tabelle fuer gerettete Zeilen: %s", qUtf8Printable(sqliteErrorText(m_pDB)));
        return false;
    }
    m_bTabelleGerettet = true;
    SqlStatement einfuegen(m_pDB,
        (QByteArray("INSERT OR IGNORE INTO temp.") + kGerettet
            + " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)")
            .constData());
    if (!einfuegen.ok())
        return false;
    sqlite3_stmt* pStmt = einfuegen.get();
    const auto inLuecke = [this](qint64 nKey) {
        return std::any_of(m_luecken.cbegin(), m_luecken.cend(),
            [nKey](const Luecke& l) { return nKey > l.nach && (!l.vor || nKey < *l.vor); });
    };
    int nGerettet = 0;
    LeafRowReader::read(
        strDatei, kTextSpalten, inLuecke, [&](qint64 nKey, const std::vector<LeafRowReader::Value>& werte) {
            using Art = LeafRowReader::Value::Art;
            sqlite3_reset(pStmt);
            sqlite3_bind_int64(pStmt, 1, nKey);
            for (int i = 1; i < kTextSpalten; ++i) {
                const LeafRowReader::Value& w = werte[size_t(i)];
                switch (w.art) {
                case Art::Null:
                    sqlite3_bind_null(pStmt, i + 1);
                    break;
                case Art::Integer:
                    sqlite3_bind_int64(pStmt, i + 1, w.integer);
                    break;
                case Art::Real:
                    sqlite3_bind_double(pStmt, i + 1, w.real);
                    break;
                case Art::Text:
                    sqlite3_bind_text(
                        pStmt, i + 1, w.bytes.constData(), int(w.bytes.size()), SQLITE_TRANSIENT);
                    break;
                case Art::Blob:
                    sqlite3_bind_blob(
                        pStmt, i + 1, w.bytes.constData(), int(w.bytes.size()), SQLITE_TRANSIENT);
                    break;
                }
            }
            if (sqlite3_step(pStmt) == SQLITE_DONE)
                nGerettet += sqlite3_changes(m_pDB);
            return true;
        });
    DEBUG_MELDUNG("%d Zeilen aus den Seiten der Datei gelesen", nGerettet);
    if (nGerettet == 0)
        return false;
    return Starten(std::nullopt);
}

std::optional<qint64> CRecSetTextSQLite::NaechsterLesbarerKey()
{
    // The scan and the probes read every column of the walk, as the walk does: a row whose
    // own content cannot be read (a garbled overflow page of a long text) fails them there,
    // not only a page of the table's b-tree.
    const QByteArray schluessel = m_bUeberZusatz ? QByteArrayLiteral("z.ID") : QByteArrayLiteral("ID");
    const QByteArray basis(m_bUeberZusatz ? kTextSelectUeberZusatz : kTextSelectAll);
    const QByteArray scanSql = basis + " WHERE " + schluessel + " > ?1 ORDER BY " + schluessel;
    const QByteArray probeSql = basis + " WHERE " + schluessel + " >= ?1 ORDER BY " + schluessel + " LIMIT 1";

    // Where the failed statement stood: at its last row, else before its first. The rows
    // its condition passed over after that are read again (without the condition) up to
    // the damage, so that the walk starts again behind them and no row is tested twice.
    qint64 nLesbar = std::numeric_limits<qint64>::min();
    if (m_bZeileSeitAb)
        nLesbar = m_nLetzterKey;
    else if (m_ab && *m_ab > nLesbar)
        nLesbar = *m_ab - 1;
    {
        SqlStatement scan(m_pDB, scanSql.constData());
        if (!scan.ok() || !scan.bindInt64(1, nLesbar))
            return std::nullopt;
        int rc = SQLITE_ROW;
        while ((rc = scan.step()) == SQLITE_ROW)
            nLesbar = sqlite3_column_int64(scan.get(), 0);
        // The table ended after all (the failure did not come back): nothing more to read.
        if ((rc & 0xff) != SQLITE_CORRUPT)
            return std::nullopt;
    }
    // Whatever lies behind the damage up to the key found is lost to the b-tree.
    m_luecken.append({ nLesbar, std::nullopt });

    // Is a row from `nKey` on readable? A seek into the damaged page fails (as does a row
    // whose content cannot be read); one past it lands on the next row that can be read,
    // or at the end of the table.
    enum class Probe { Fehler, Ende, Zeile };
    SqlStatement probe(m_pDB, probeSql.constData());
    if (!probe.ok())
        return std::nullopt;
    qint64 nGefunden = 0;
    const auto probieren = [&](qint64 nKey) {
        probe.reset();
        if (!probe.bindInt64(1, nKey))
            return Probe::Fehler;
        const int rc = probe.step();
        if (rc == SQLITE_ROW) {
            nGefunden = sqlite3_column_int64(probe.get(), 0);
            return Probe::Zeile;
        }
        return rc == SQLITE_DONE ? Probe::Ende : Probe::Fehler;
    };
    // Doubling steps past the damage, then halving back to the first key behind it: a
    // damaged page costs a few dozen seeks, whatever keys it held.
    qint64 nFehler = nLesbar; // a key known to fail (or the last readable one)
    qint64 nSchritt = 1;
    qint64 nTreffer = 0;
    for (;;) {
        if (nFehler > std::numeric_limits<qint64>::max() - nSchritt)
            return std::nullopt;
        const qint64 nKey = nFehler + nSchritt;
        const Probe p = probieren(nKey);
        if (p != Probe::Fehler) {
            nTreffer = nKey;
            break;
        }
        nFehler = nKey;
        nSchritt = nSchritt > std::numeric_limits<qint64>::max() / 2 ? std::numeric_limits<qint64>::max()
                                                                     : nSchritt * 2;
    }
    while (nTreffer - nFehler > 1) {
        const qint64 nMitte = nFehler + (nTreffer - nFehler) / 2;
        if (probieren(nMitte) == Probe::Fehler)
            nFehler = nMitte;
        else
            nTreffer = nMitte;
    }
    if (probieren(nTreffer) != Probe::Zeile)
        return std::nullopt;
    m_luecken.back().vor = nGefunden;
    DEBUG_MELDUNG("Beschaedigte Seite uebersprungen: Schluessel %lld bis %lld", qlonglong(nLesbar + 1),
        qlonglong(nGefunden - 1));
    return nGefunden;
}

void CRecSetTextSQLite::Finalize()
{
    m_pCursor.reset();
    m_nLastStep = 0;
    m_strCursorFehler.clear();
    m_ab.reset();
    m_bZeileSeitAb = false;
    m_luecken.clear();
    m_bGerettet = false;
    if (std::exchange(m_bTabelleGerettet, false))
        sqlite3_exec(m_pDB, (QByteArray("DROP TABLE IF EXISTS temp.") + kGerettet).constData(), nullptr,
            nullptr, nullptr);
}

bool CRecSetTextSQLite::IsOnRow() const
{
    return m_pCursor && m_nLastStep == SQLITE_ROW;
}

bool CRecSetTextSQLite::FillCurrent(CBild& bild, const std::array<QStringView, 4>* pZusatzTexte)
{
    if (!IsOnRow())
        return false;
    FillBild(bild, m_pCursor->get(), pZusatzTexte);
    return true;
}

sqlite3_stmt* CRecSetTextSQLite::CursorRow() const
{
    return IsOnRow() ? m_pCursor->get() : nullptr;
}

bool CRecSetTextSQLite::ReadCurrentPath()
{
    if (!IsOnRow())
        return false;
    sqlite3_stmt* pStmt = m_pCursor->get();
    m_nKey = sqlite3_column_int64(pStmt, 0);
    m_strDateiname = columnText(pStmt, 6);
    m_strExtention = columnText(pStmt, 11).left(CBild::EXTENTION_MAX);
    return true;
}

bool CRecSetTextSQLite::SelectById(qint64 nKey, CBild& bild)
{
    if (!m_pSelectById
        && sqlite3_prepare_v2(m_pDB, kTextSelectById, -1, &m_pSelectById, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_pSelectById);
        m_pSelectById = nullptr;
        return false;
    }
    const bool bZeile = sqlite3_bind_int64(m_pSelectById, 1, nKey) == SQLITE_OK
        && sqlite3_step(m_pSelectById) == SQLITE_ROW;
    if (bZeile)
        FillBild(bild, m_pSelectById);
    sqlite3_reset(m_pSelectById);
    return bZeile;
}

void CRecSetTextSQLite::FillBild(
    CBild& bild, sqlite3_stmt* pStmt, const std::array<QStringView, 4>* pZusatzTexte)
{
    bild.m_nKey = sqlite3_column_int64(pStmt, 0);
    // All texts of the row are decoded one after the other into one buffer kept for the
    // next row, and go into the picture's text store in one rebuild. Column 13 follows
    // column 12 directly: together they are the option string. The extension comes last.
    thread_local QString t_puffer;
    t_puffer.resize(0);
    constexpr int kSpalten[] = { 1, 2, 3, 4, 5, 6, 12, 13, 14, 11 };
    std::array<qsizetype, std::size(kSpalten) + 1> ende {};
    for (size_t i = 0; i < std::size(kSpalten); ++i) {
        haengeSpalteAn(t_puffer, pStmt, kSpalten[i]);
        ende[i + 1] = t_puffer.size();
    }
    const QStringView puffer(t_puffer);
    const auto teil = [&](size_t von, size_t bis) { return puffer.sliced(ende[von], ende[bis] - ende[von]); };
    if (pZusatzTexte) {
        const std::array<QStringView, 4>& z = *pZusatzTexte;
        bild.SetTexte({ { CBild::TEXT_BESCHREIBUNG, teil(0, 1) }, { CBild::TEXT_HERKUNFT, teil(1, 2) },
            { CBild::TEXT_SUCH1, teil(2, 3) }, { CBild::TEXT_SUCH2, teil(3, 4) },
            { CBild::TEXT_BEMERKUNG, teil(4, 5) }, { CBild::TEXT_DATEINAME, teil(5, 6) },
            { CBild::TEXT_OPTION, teil(6, 8) }, { CBild::TEXT_MEMO1, teil(8, 9) },
            { CBild::TEXT_SIGNATUR, z[0] }, { CBild::TEXT_BESTELLNUMMER, z[1] },
            { CBild::TEXT_BENUTZERNAME, z[2] }, { CBild::TEXT_ERFBEMERKUNG, z[3] } });
    } else {
        bild.SetTexte({ { CBild::TEXT_BESCHREIBUNG, teil(0, 1) }, { CBild::TEXT_HERKUNFT, teil(1, 2) },
            { CBild::TEXT_SUCH1, teil(2, 3) }, { CBild::TEXT_SUCH2, teil(3, 4) },
            { CBild::TEXT_BEMERKUNG, teil(4, 5) }, { CBild::TEXT_DATEINAME, teil(5, 6) },
            { CBild::TEXT_OPTION, teil(6, 8) }, { CBild::TEXT_MEMO1, teil(8, 9) } });
    }
    bild.SetDatum(columnDatum(pStmt, 7));
    bild.SetBildSize(sqlite3_column_int(pStmt, 9), sqlite3_column_int(pStmt, 10));
    bild.SetExtention(teil(9, 10));
    const QStringView gespeichert = bild.TextView(CBild::TEXT_OPTION);
    const int nFrames = CUtilDatum::AtoI(GetOptionView(QStringView(kOptionFrames), gespeichert));
    bild.m_nFrames = quint16(nFrames <= 0 ? 1 : std::min(nFrames, 0xFFFF));
    if (CUtilDatum::AtoI(GetOptionView(QStringView(kOptionMarker), gespeichert)) != 0)
        bild.m_nFlags |= CBild::FLAG_MARKED;
    else
        bild.m_nFlags &= ~CBild::FLAG_MARKED;
    bild.m_nSort = sqlite3_column_int(pStmt, 15);
}

void CRecSetTextSQLite::HoldRow(sqlite3_stmt* pStmt)
{
    m_nKey = sqlite3_column_int64(pStmt, 0);
    m_strBeschreibung = columnText(pStmt, 1);
    m_strHerkunft = columnText(pStmt, 2);
    m_strSuch1 = columnText(pStmt, 3);
    m_strSuch2 = columnText(pStmt, 4);
    m_strBemerkung = columnText(pStmt, 5);
    m_strDateiname = columnText(pStmt, 6);
    m_DatumText = columnBytes(pStmt, 7);
    m_Datum = DecodeDatum(m_DatumText.constData(), int(m_DatumText.size()));
    m_nPixelSize = sqlite3_column_int(pStmt, 8);
    m_nBildbreite = sqlite3_column_int(pStmt, 9);
    m_nBildhoehe = sqlite3_column_int(pStmt, 10);
    m_strExtention = columnText(pStmt, 11).left(CBild::EXTENTION_MAX);
    m_strOption1 = columnText(pStmt, 12);
    m_strOption2 = columnText(pStmt, 13);
    m_strMemo1 = columnText(pStmt, 14);
    m_nSort = sqlite3_column_int(pStmt, 15);
}

// ---- CRecSetThumbnailSQLite ----

CRecSetThumbnailSQLite::CRecSetThumbnailSQLite(sqlite3* pDB)
    : CRecSetSQLite(pDB)
{
}

CRecSetThumbnailSQLite::~CRecSetThumbnailSQLite() = default;

bool CRecSetThumbnailSQLite::Read(qint64 nKey, QByteArray& data)
{
    data.clear();
    return Read(nKey, [&data](QByteArrayView blob) {
        if (!blob.isEmpty())
            data = blob.toByteArray();
    });
}

bool CRecSetThumbnailSQLite::Read(qint64 nKey, const BlobReader& read)
{
    if (!m_pSelect) {
        m_pSelect = std::make_unique<SqlStatement>(m_pDB, kThumbnailSelect);
        if (!m_pSelect->ok()) {
            // Not kept: the next read prepares again.
            m_pSelect.reset();
            return false;
        }
    }
    // Back before the row whatever happens below, so the statement holds no lock between
    // reads.
    struct Zuruecksetzen
    {
        SqlStatement& stmt;
        ~Zuruecksetzen() { stmt.reset(); }
    } zuruecksetzen { *m_pSelect };
    if (!m_pSelect->bindInt64(1, nKey) || m_pSelect->step() != SQLITE_ROW)
        return false;
    sqlite3_stmt* pStmt = m_pSelect->get();
    const auto* p = static_cast<const char*>(sqlite3_column_blob(pStmt, 0));
    const int n = sqlite3_column_bytes(pStmt, 0);
    read(p && n > 0 ? QByteArrayView(p, n) : QByteArrayView());
    return true;
}

bool CRecSetThumbnailSQLite::Write(bool bInsert, qint64 nKey, const QByteArray& data, QString* pFehler)
{
    SqlStatement stmt(m_pDB, bInsert ? kThumbnailInsert : kThumbnailUpdate);
    if (!stmt.ok() || !stmt.bindInt64(1, nKey) || !stmt.bindBlob(2, data) || stmt.step() != SQLITE_DONE) {
        if (pFehler)
            *pFehler = stmt.errorText();
        else
            showSqliteError(SqlAction::Write, m_pDB);
        return false;
    }
    return sqlite3_changes(m_pDB) == 1;
}

bool CRecSetThumbnailSQLite::Delete(qint64 nKey)
{
    SqlStatement stmt(m_pDB, kThumbnailDelete);
    return stmt.ok() && stmt.bindInt64(1, nKey) && stmt.step() == SQLITE_DONE && sqlite3_changes(m_pDB) == 1;
}

bool CRecSetThumbnailSQLite::Exists(qint64 nKey)
{
    SqlStatement stmt(m_pDB, kThumbnailExists);
    return stmt.ok() && stmt.bindInt64(1, nKey) && stmt.step() == SQLITE_ROW;
}

// ---- CRecSetTextZusatzSQLite ----

CRecSetTextZusatzSQLite::~CRecSetTextZusatzSQLite()
{
    sqlite3_finalize(m_pSelect);
}

bool CRecSetTextZusatzSQLite::Read(CBild& bild)
{
    if (!m_pSelect && sqlite3_prepare_v2(m_pDB, kZusatzSelect, -1, &m_pSelect, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_pSelect);
        m_pSelect = nullptr;
    }
    const int rc = m_pSelect && sqlite3_bind_int64(m_pSelect, 1, bild.m_nKey) == SQLITE_OK
        ? sqlite3_step(m_pSelect)
        : SQLITE_ERROR;
    if (rc == SQLITE_ROW)
        DecodeRow(m_pSelect, 0, bild);
    if (m_pSelect)
        sqlite3_reset(m_pSelect);
    if (rc != SQLITE_ROW) {
        bild.m_nFlags &= ~CBild::FLAG_ZUSATZDATEN;
        // No row is no additional data; a failing read is a damaged file.
        return rc == SQLITE_DONE;
    }
    return true;
}

void CRecSetTextZusatzSQLite::DecodeRow(
    sqlite3_stmt* p, int nErste, CBild& bild, std::array<QString, 4>* pTexte)
{
    bild.m_nFlags |= CBild::FLAG_ZUSATZDATEN;
    for (int i = 0; i < 4; ++i) {
        QString text = columnText(p, nErste + i);
        if (pTexte)
            (*pTexte)[size_t(i)] = std::move(text);
        else
            setzeText(bild, CBild::TEXT_SIGNATUR + i, text);
    }
    bild.SetErfDatum(columnDatum(p, nErste + 4));
    quint8* codes[] = { &bild.m_nMedium, &bild.m_nBildtyp, &bild.m_nAufnahme, &bild.m_nBewertung,
        &bild.m_nFotograf, &bild.m_nRechte };
    for (int i = 0; i < 6; ++i)
        *codes[i] = TableRules::codeFromStored(sqlite3_column_int64(p, nErste + 5 + i));
    const auto* pThesaurus = reinterpret_cast<const char*>(sqlite3_column_text(p, nErste + 11));
    DecodeThesaurus(pThesaurus, pThesaurus ? sqlite3_column_bytes(p, nErste + 11) : 0, bild);
}

bool CRecSetTextZusatzSQLite::Insert(CBild& bild)
{
    SqlStatement stmt(m_pDB, kZusatzInsert);
    if (!stmt.ok() || !stmt.bindInt64(1, bild.m_nKey)
        || !bindZusatzWerte(stmt, bild, EncodeDatum(bild.m_ErfDatum)) || stmt.step() != SQLITE_DONE
        || sqlite3_changes(m_pDB) != 1)
        return false;
    bild.m_nFlags |= CBild::FLAG_ZUSATZDATEN;
    return true;
}

bool CRecSetTextZusatzSQLite::Write(bool bInsert, CBild& bild)
{
    if (bInsert)
        return Insert(bild);

    QByteArray erfDatumText = EncodeDatum(bild.m_ErfDatum);
    if (bild.m_ErfDatum.GetStatus() == COleDateTime::invalid) {
        // A date that did not parse must not wipe the stored one.
        SqlStatement select(m_pDB, kZusatzSelectErfDatum);
        if (select.ok() && select.bindInt64(1, bild.m_nKey) && select.step() == SQLITE_ROW)
            erfDatumText = columnBytes(select.get(), 0);
    }
    SqlStatement stmt(m_pDB, kZusatzUpdate);
    if (!stmt.ok() || !stmt.bindInt64(1, bild.m_nKey) || !bindZusatzWerte(stmt, bild, std::move(erfDatumText))
        || stmt.step() != SQLITE_DONE)
        return false;
    switch (sqlite3_changes(m_pDB)) {
    case 1:
        bild.m_nFlags |= CBild::FLAG_ZUSATZDATEN;
        return true;
    case 0:
        // Pictures stored before the table existed (or by a program that skipped it)
        // have no row: the edit gets one instead of being lost.
        return hatZusatzdaten(bild) ? Insert(bild) : true;
    default:
        return false;
    }
}

bool CRecSetTextZusatzSQLite::Delete(qint64 nKey, int* pnChanges)
{
    if (pnChanges)
        *pnChanges = 0;
    SqlStatement stmt(m_pDB, kZusatzDelete);
    if (!stmt.ok() || !stmt.bindInt64(1, nKey) || stmt.step() != SQLITE_DONE)
        return false;
    if (pnChanges)
        *pnChanges = sqlite3_changes(m_pDB);
    return true;
}

QByteArray CRecSetTextZusatzSQLite::EncodeThesaurus(const CBild& bild)
{
    QByteArray text;
    for (quint16 nummer : bild.m_Thesaurus) {
        if (!text.isEmpty())
            text += ',';
        text += QByteArray::number(nummer);
    }
    return text;
}

void CRecSetTextZusatzSQLite::DecodeThesaurus(const char* pText, int nBytes, CBild& bild)
{
    bild.m_Thesaurus = DecodeThesaurusNummern(pText, nBytes);
}

QList<quint16> CRecSetTextZusatzSQLite::DecodeThesaurusNummern(const char* pText, int nBytes)
{
    QList<quint16> nummern;
    if (!pText || nBytes <= 0)
        return nummern;
    const QString text = QString::fromLatin1(pText, nBytes);
    qsizetype pos = 0;
    for (int feld = 0; feld < kThesaurusFelder && pos <= text.size(); ++feld) {
        qsizetype ende = text.indexOf(u',', pos);
        if (ende < 0)
            ende = text.size();
        const auto nummer = quint16(CUtilDatum::AtoI(QStringView(text).sliced(pos, ende - pos)));
        if (nummer != 0)
            nummern.append(nummer);
        pos = ende + 1;
    }
    return nummern;
}
