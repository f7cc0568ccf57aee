#include "core/db/SqliteEngine.h"

#include "core/db/KuvoSQLite.h"
#include "core/db/RecSetSQLite.h"
#include "core/db/RecordView.h"
#include "core/db/SqlStatement.h"
#include "core/db/SqliteOpen.h"
#include "core/db/TableRules.h"
#include "core/diag/Assert.h"
#include "core/diag/Debug.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/BildBaender.h"
#include "core/image/ThumbnailBlob.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/Bild.h"
#include "platform/values/StoredText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace {

constexpr char kSavepoint[] = "SAVEPOINT kuvo_bild";
constexpr char kRelease[] = "RELEASE kuvo_bild";
constexpr char kRollbackTo[] = "ROLLBACK TO kuvo_bild";

int thumbnailQuality()
{
    return CIniFile::GetProgramInt(SettingsKeys::Write::ThumbnailQuality);
}

// The rows of an insert or delete go in together or not at all. A savepoint nests inside a
// bulk writer's transaction without ending it; outside one it is a transaction of its own.
// The engine runs the statements (GetTable shows a failure).
class Savepoint
{
public:
    explicit Savepoint(CKuvoSQLite& db)
        : m_db(db)
    {
        QList<QStringList> rows;
        m_open = m_db.GetTable(kSavepoint, rows);
    }
    ~Savepoint()
    {
        if (m_open)
            rollBack();
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    bool isOpen() const { return m_open; }

    /// Keeps what was written; false (and everything undone) when that failed.
    bool release()
    {
        QList<QStringList> rows;
        if (!m_db.GetTable(kRelease, rows))
            return false; // the destructor undoes it
        m_open = false;
        return true;
    }

private:
    void rollBack()
    {
        QList<QStringList> rows;
        m_db.GetTable(kRollbackTo, rows);
        m_db.GetTable(kRelease, rows);
        m_open = false;
    }

    CKuvoSQLite& m_db;
    bool m_open = false;
};

// True when the file cannot be read because another connection holds a lock on it.
// Opens read-only, so nothing is ever created or changed. The probe runs after an opening
// that already waited the program's busy timeout for the lock: it asks whether the lock is
// there now and does not wait a second time.
bool lockedByOther(const QString& file)
{
    sqlite3* db = nullptr;
    bool locked = false;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        const int rc
            = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xff;
        locked = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
    }
    sqlite3_close(db);
    return locked;
}

} // namespace

// The additional data of every picture, read in one pass before a walk over TEXT. The
// record set reads a picture's row with a statement of its own, prepared anew for each
// picture, which costs a walk over a large database more than all the rest together. The
// rows are read through a connection of their own that is closed again before the walk
// starts, so no lock of it is held while the walk hands pictures to a caller that may
// write. The values are taken exactly as CRecSetTextZusatzSQLite::Read takes them.
class SqliteEngine::AdditionalDataCache
{
public:
    /// Reads the table of the database file `file`. False when it cannot be read as a
    /// whole (the walk then reads row by row).
    bool read(const QString& file)
    {
        m_rows.clear();
        m_data.clear();
        m_next = 0;
        m_last = nullptr;
        sqlite3* db = nullptr;
        // Read here and closed again: no other thread ever sees it.
        bool ok = openSqlite(file, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) == SQLITE_OK;
        if (ok) {
            // One pass from the first row to the last: a page is never read twice, so a
            // small cache does, and the walk's peak memory stays the records'.
            sqlite3_exec(db, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
            {
                // The highest key bounds the rows (read from the end of the b-tree).
                SqlStatement max(db, "SELECT max(ID) FROM [TEXTZUSATZ]");
                if (max.ok() && max.step() == SQLITE_ROW)
                    m_rows.reserve(
                        size_t(std::clamp<sqlite3_int64>(sqlite3_column_int64(max.get(), 0), 0, 1 << 24)));
            }
            SqlStatement stmt(db, kSelect);
            ok = stmt.ok();
            int rc = SQLITE_DONE;
            while (ok && (rc = stmt.step()) == SQLITE_ROW) {
                sqlite3_stmt* p = stmt.get();
                Row row;
                row.key = sqlite3_column_int64(p, 0);
                for (int i = 0; i < FIELDS; ++i) {
                    const int column = i < 5 ? i + 1 : 12; // four texts, ErfDatum, Thesaurus
                    row.start[size_t(i)] = quint32(m_data.size());
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(p, column));
                    if (text)
                        m_data.append(text, sqlite3_column_bytes(p, column));
                }
                row.start[FIELDS] = quint32(m_data.size());
                for (int i = 0; i < 6; ++i)
                    row.codes[size_t(i)] = TableRules::codeFromStored(sqlite3_column_int64(p, 6 + i));
                if (m_data.size() > qsizetype(UINT32_MAX / 2))
                    ok = false;
                m_rows.push_back(row);
            }
            ok = ok && rc == SQLITE_DONE;
        }
        sqlite3_close(db);
        if (!ok) {
            m_rows.clear();
            m_data.clear();
        }
        return ok;
    }

    static constexpr int FIELDS
        = 6; // Signatur, Bestellnummer, Benutzername, ErfBemerkung, ErfDatum, Thesaurus

    struct Row
    {
        qint64 key = 0;
        std::array<quint32, FIELDS + 1> start {}; // where each field starts in m_data; the last is the end
        std::array<quint8, 6> codes {};
    };

    /// Everything of `row` but its four texts (those the caller puts into the record's
    /// text store with the others): sets the additional-data flag, or clears it when
    /// there is no row. The values are taken exactly as CRecSetTextZusatzSQLite::Read
    /// takes them.
    void fillRest(CBild& bild, const Row* row)
    {
        if (!row) {
            bild.m_nFlags &= ~CBild::FLAG_ZUSATZDATEN;
            return;
        }
        bild.m_nFlags |= CBild::FLAG_ZUSATZDATEN;
        const QByteArrayView date = bytes(*row, 4);
        bild.SetErfDatum(CRecSetSQLite::DecodeDatum(date.data(), int(date.size())));
        bild.m_nMedium = row->codes[0];
        bild.m_nBildtyp = row->codes[1];
        bild.m_nAufnahme = row->codes[2];
        bild.m_nBewertung = row->codes[3];
        bild.m_nFotograf = row->codes[4];
        bild.m_nRechte = row->codes[5];
        const QByteArrayView thesaurus = bytes(*row, 5);
        CRecSetTextZusatzSQLite::DecodeThesaurus(thesaurus.data(), int(thesaurus.size()), bild);
    }

    // The walk comes in key order, so the next row is nearly always the one; anything else
    // is looked up. The row last found is found again at once (a row view asks first, the
    // record is filled after).
    const Row* find(qint64 key)
    {
        if (m_last && m_last->key == key)
            return m_last;
        if (m_next < m_rows.size() && m_rows[m_next].key == key)
            return m_last = &m_rows[m_next++];
        const auto it = std::lower_bound(
            m_rows.begin(), m_rows.end(), key, [](const Row& row, qint64 k) { return row.key < k; });
        if (it == m_rows.end() || it->key != key)
            return nullptr;
        m_next = size_t(it - m_rows.begin()) + 1;
        return m_last = &*it;
    }
    QByteArrayView bytes(const Row& row, int field) const
    {
        return QByteArrayView(m_data).sliced(
            row.start[size_t(field)], row.start[size_t(field) + 1] - row.start[size_t(field)]);
    }
    QString text(const Row& row, int field) const
    {
        const QByteArrayView b = bytes(row, field);
        return b.isEmpty() ? QString() : StoredText::decode(b.data(), b.size());
    }

private:
    static constexpr const char* kSelect
        = "SELECT ID, Signatur, Bestellnummer, Benutzername, ErfBemerkung, ErfDatum, Medium, Bildtyp, "
          "Aufnahme, Bewertung, Fotograf, Rechte, Thesaurus FROM [TEXTZUSATZ] ORDER BY ID";

    std::vector<Row> m_rows; // in key order
    QByteArray m_data; // the text fields of all rows back to back
    size_t m_next = 0;
    const Row* m_last = nullptr;
};

namespace {

// The records a walk makes come from the heap, a few small blocks each. When the shown list
// lets them go, the top of the heap would be handed back to the system at once and faulted
// in again, page by page, by the next walk (a fault costs more than filling the record); a
// pad at the top keeps what a walk of a large table needs. The records of a walk in bands
// are made on the band threads, in their own heaps, which keep the same pad.
void heapPolster()
{
    static std::once_flag polster;
    std::call_once(polster, [] { mallopt(M_TOP_PAD, 32 << 20); });
}

// A text as the picture's store would hold it: up to its first NUL.
QString bisNul(QString text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

} // namespace

// The additional data of one key at a time, through one statement prepared when the walk
// starts (CRecSetTextZusatzSQLite::Read prepares its statement for every picture, which
// costs more than the row). A walk whose caller tests the rows reads the rows of its hits
// only: a search with few hits would spend most of its time reading the whole table up
// front. The statement reads the table in key order from the key asked for. A key a little
// ahead of the row it stands on is reached by stepping on: the rows in between are passed
// over by the statement's own condition, through the function kZusatzAb (the key asked for
// lies in the variable the engine registered it with), without their columns being read,
// so a search with a hit in every few rows costs a step, not a new seek. Any other key,
// one the walk comes back to included, is sought anew. So any order of keys reads the
// right rows. Where the function is missing (it could not be registered) every key that
// is not the next row is sought. It runs on the walk's own connection, so inside a
// transaction it sees what the transaction wrote, and it holds no lock the walk's cursor
// does not hold already. The values are taken exactly as CRecSetTextZusatzSQLite::Read
// takes them.
class SqliteEngine::AdditionalDataReader
{
public:
    AdditionalDataReader(sqlite3* db, qint64* ab)
        : m_stmt(std::make_unique<SqlStatement>(db, ab ? kSelectAb : kSelect))
        , m_ab(ab)
    {
        if (!m_stmt->ok() && ab) {
            m_stmt = std::make_unique<SqlStatement>(db, kSelect);
            m_ab = nullptr;
        }
    }

    /// Reads the row of `key` into `bild` as CRecSetTextZusatzSQLite::Read does: the
    /// additional-data flag, `ErfDatum`, the six codes, the thesaurus numbers and the four
    /// texts (into `texts` instead of slots 9 to 12 when given). Without a row only the
    /// flag is cleared. False (the flag cleared, error() telling why) when the row could
    /// not be read; true otherwise.
    bool read(qint64 key, CBild& bild, std::array<QString, 4>* texts)
    {
        bool ok = true;
        sqlite3_stmt* p = place(key, ok);
        if (!p) {
            // No row is no additional data; a failing read is a damaged file.
            bild.m_nFlags &= ~CBild::FLAG_ZUSATZDATEN;
            return ok;
        }
        CRecSetTextZusatzSQLite::DecodeRow(p, 1, bild, texts);
        return true;
    }

    /// Places the statement on the row of `key` and returns it (columns as in kSelect),
    /// valid until the reader is asked for another key. Null when the key has no row, or
    /// when the row could not be read (`ok` false then, error() telling why).
    sqlite3_stmt* place(qint64 key, bool& ok)
    {
        int rc = SQLITE_ROW;
        if (m_onRow && m_rowKey < key && key - m_rowKey <= (m_ab ? kUeberspringen : 1)) {
            if (m_ab)
                *m_ab = key;
            rc = m_stmt->step();
            if (rc == SQLITE_ROW)
                m_rowKey = sqlite3_column_int64(m_stmt->get(), 0);
        } else if (!m_onRow || m_rowKey != key) {
            m_stmt->reset();
            if (m_ab)
                *m_ab = key;
            rc = m_stmt->bindInt64(1, key) ? m_stmt->step() : SQLITE_ERROR;
            if (rc == SQLITE_ROW)
                m_rowKey = sqlite3_column_int64(m_stmt->get(), 0);
        }
        m_onRow = rc == SQLITE_ROW;
        if (!m_onRow) {
            if (rc != SQLITE_DONE)
                m_error = m_stmt->errorText();
            m_stmt->reset();
        }
        ok = m_onRow || rc == SQLITE_DONE;
        return m_onRow && m_rowKey == key ? m_stmt->get() : nullptr;
    }

    /// The library's text of the last read that failed.
    const QString& error() const { return m_error; }

    /// Registers kZusatzAb on `db`; the connection owns the variable it returns (null when
    /// the function could not be registered). Only SQL of the program may call it: a
    /// view or trigger of the file never can.
    static qint64* registrieren(sqlite3* db)
    {
        auto* ab = new qint64(0);
        // On failure the library deletes the variable through the destructor given.
        const int rc = sqlite3_create_function_v2(
            db, kZusatzAb, 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, ab,
            [](sqlite3_context* context, int, sqlite3_value** argv) {
                const auto* schwelle = static_cast<const qint64*>(sqlite3_user_data(context));
                sqlite3_result_int(context, sqlite3_value_int64(argv[0]) >= *schwelle ? 1 : 0);
            },
            nullptr, nullptr, [](void* p) { delete static_cast<qint64*>(p); });
        return rc == SQLITE_OK ? ab : nullptr;
    }

private:
    /// True when its argument is at least the key the engine's variable holds.
    static constexpr const char* kZusatzAb = "korvinax_zusatz_ab";
    static constexpr const char* kSelect
        = "SELECT ID, Signatur, Bestellnummer, Benutzername, ErfBemerkung, ErfDatum, Medium, Bildtyp, "
          "Aufnahme, Bewertung, Fotograf, Rechte, Thesaurus FROM [TEXTZUSATZ] WHERE ID >= ?1 ORDER BY ID";
    static constexpr const char* kSelectAb
        = "SELECT ID, Signatur, Bestellnummer, Benutzername, ErfBemerkung, ErfDatum, Medium, Bildtyp, "
          "Aufnahme, Bewertung, Fotograf, Rechte, Thesaurus FROM [TEXTZUSATZ] WHERE ID >= ?1 AND "
          "korvinax_zusatz_ab(ID) ORDER BY ID";
    /// How far ahead a key may lie to be reached by stepping: passing over a row costs
    /// about a twentieth of a seek.
    static constexpr qint64 kUeberspringen = 16;

    std::unique_ptr<SqlStatement> m_stmt;
    qint64* m_ab = nullptr; ///< the key kZusatzAb compares with; null: the plain statement
    bool m_onRow = false; ///< the statement stands on the row of m_rowKey
    qint64 m_rowKey = 0;
    QString m_error;
};

namespace {

// The additional data of a row view read straight from the reader's row (the columns of its
// select: ID, the four texts, ErfDatum, the six codes, Thesaurus), by the rules
// CRecSetTextZusatzSQLite::DecodeRow applies to a record. Null: the picture has none.
QString zusatzSpaltenText(sqlite3_stmt* p, int slot)
{
    if (!p || slot < CBild::TEXT_SIGNATUR || slot > CBild::TEXT_ERFBEMERKUNG)
        return QString();
    const int column = 1 + slot - CBild::TEXT_SIGNATUR;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(p, column));
    return text ? bisNul(StoredText::decode(text, sqlite3_column_bytes(p, column))) : QString();
}
COleDateTime zusatzErfDatum(sqlite3_stmt* p)
{
    if (!p)
        return COleDateTime::Null();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(p, 5));
    return CRecSetSQLite::DecodeDatum(text, text ? sqlite3_column_bytes(p, 5) : 0);
}
quint8 zusatzCode(sqlite3_stmt* p, RecordView::Code code)
{
    const int i = int(code);
    return p && i >= 0 && i < 6 ? TableRules::codeFromStored(sqlite3_column_int64(p, 6 + i)) : 0;
}
QList<quint16> zusatzThesaurus(sqlite3_stmt* p)
{
    if (!p)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(p, 12));
    return CRecSetTextZusatzSQLite::DecodeThesaurusNummern(text, text ? sqlite3_column_bytes(p, 12) : 0);
}

// The values of a row view, read from the columns of the walk's select (in the order of
// CRecSetTextSQLite::FillBild's selects: ID, the six texts, Datum, PixelSize, width,
// height, extension, the option halves, Memo1, Sort), decoded when asked by the rules
// FillBild and the walk's records apply. Where the columns come from, and the additional
// data, are the derived view's.
class SpaltenAnsicht : public RecordView
{
public:
    qint64 key() const override { return zahl(0); }
    QString text(int slot) const override
    {
        if (slot < 0 || slot >= CBild::TEXT_ANZAHL)
            return QString();
        if (slot <= CBild::TEXT_DATEINAME)
            return bisNul(spaltenText(slot + 1));
        if (slot == CBild::TEXT_OPTION)
            return bisNul(spaltenText(12) + spaltenText(13));
        if (slot == CBild::TEXT_MEMO1)
            return bisNul(spaltenText(14));
        if (slot >= CBild::TEXT_SIGNATUR && slot <= CBild::TEXT_ERFBEMERKUNG)
            return zusatzText(slot);
        return QString();
    }
    bool windows1252Text(int slot, QByteArrayView& bytes) const override
    {
        int column = 0;
        if (slot >= 0 && slot <= CBild::TEXT_DATEINAME)
            column = slot + 1;
        else if (slot == CBild::TEXT_MEMO1)
            column = 14;
        qsizetype size = 0;
        const char* text = column ? spalte(column, size) : nullptr;
        if (!text || !StoredText::readsAsWindows1252(text, size))
            return false;
        // Cut as bisNul cuts the decoded text: a NUL byte is the character NUL.
        const void* nul = size > 0 ? std::memchr(text, 0, size_t(size)) : nullptr;
        bytes = QByteArrayView(text, nul ? static_cast<const char*>(nul) - text : size);
        return true;
    }
    COleDateTime datum() const override
    {
        qsizetype size = 0;
        const char* text = spalte(7, size);
        return text ? CRecSetSQLite::DecodeDatum(text, int(size)) : COleDateTime::Null();
    }
    QSize bildSize() const override
    {
        // Read as the record's 32-bit columns are read.
        return QSize(std::clamp(int(zahl(9)), 0, 0xFFFF), std::clamp(int(zahl(10)), 0, 0xFFFF));
    }
    qint32 sort() const override { return qint32(zahl(15)); }
    QString extension() const override
    {
        // As CBild::SetExtention cuts it: never half a surrogate pair.
        QString text = spaltenText(11);
        if (text.size() > CBild::EXTENTION_MAX) {
            text.truncate(CBild::EXTENTION_MAX);
            if (text.back().isHighSurrogate())
                text.chop(1);
        }
        return text;
    }

protected:
    /// The bytes of column `column` of the row and their number; null without a row (a
    /// NULL value gives empty bytes, as the library does).
    virtual const char* spalte(int column, qsizetype& size) const = 0;
    /// The column as a 64-bit integer as the library converts it; 0 without a row.
    virtual qint64 zahl(int column) const = 0;
    /// Slots 9 to 12.
    virtual QString zusatzText(int slot) const = 0;

private:
    QString spaltenText(int column) const
    {
        qsizetype size = 0;
        const char* text = spalte(column, size);
        return text ? StoredText::decode(text, size) : QString();
    }
};

// The row a test sees inside the walk's statement, before the library reads its other
// columns: the arguments of the test function, the columns the test asked for. Columns not
// asked for read as empty. The additional data come from the reader's row of the key, which
// `zusatz` places (a statement of its own on the same connection, stepped from inside the
// function); without it, as none.
class ArgumentAnsicht final : public SpaltenAnsicht
{
public:
    /// Argument index of each column of the select; -1: not passed.
    std::array<int, 16> index {};
    sqlite3_value** argv = nullptr; ///< while the test runs
    /// The additional-data row of a key (null: none); empty while the walk has no reader.
    std::function<sqlite3_stmt*(qint64 key)> zusatz;
    /// A walk over the additional-data table passes its twelve columns (Signatur ...
    /// Thesaurus, in the reader's order) from this argument on; -1: it does not.
    int zusatzArg = -1;

    bool hasAdditionalData() const override { return zusatzArg >= 0 || zusatzZeile() != nullptr; }
    COleDateTime erfDatum() const override
    {
        if (zusatzArg >= 0) {
            qsizetype size = 0;
            const char* text = zusatzWert(4, size);
            return CRecSetSQLite::DecodeDatum(text, int(size));
        }
        return zusatzErfDatum(zusatzZeile());
    }
    quint8 code(Code code) const override
    {
        const int i = int(code);
        if (zusatzArg >= 0)
            return argv && i >= 0 && i < 6
                ? TableRules::codeFromStored(sqlite3_value_int64(argv[zusatzArg + 5 + i]))
                : 0;
        return zusatzCode(zusatzZeile(), code);
    }
    QList<quint16> thesaurus() const override
    {
        if (zusatzArg >= 0) {
            qsizetype size = 0;
            const char* text = zusatzWert(11, size);
            return CRecSetTextZusatzSQLite::DecodeThesaurusNummern(text, int(size));
        }
        return zusatzThesaurus(zusatzZeile());
    }

protected:
    const char* spalte(int column, qsizetype& size) const override
    {
        sqlite3_value* v = wert(column);
        if (!v)
            return nullptr;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        size = text ? sqlite3_value_bytes(v) : 0;
        return text ? text : "";
    }
    qint64 zahl(int column) const override
    {
        sqlite3_value* v = wert(column);
        return v ? sqlite3_value_int64(v) : 0;
    }
    QString zusatzText(int slot) const override
    {
        if (zusatzArg >= 0) {
            if (slot < CBild::TEXT_SIGNATUR || slot > CBild::TEXT_ERFBEMERKUNG)
                return QString();
            qsizetype size = 0;
            const char* text = zusatzWert(slot - CBild::TEXT_SIGNATUR, size);
            return text ? bisNul(StoredText::decode(text, size)) : QString();
        }
        return zusatzSpaltenText(zusatzZeile(), slot);
    }

private:
    /// The text of additional-data column `i` (0: Signatur ... 11: Thesaurus) as passed;
    /// null for NULL.
    const char* zusatzWert(int i, qsizetype& size) const
    {
        size = 0;
        if (!argv)
            return nullptr;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[zusatzArg + i]));
        size = text ? sqlite3_value_bytes(argv[zusatzArg + i]) : 0;
        return text;
    }
    // Placing the reader on the row it stands on already costs no step.
    sqlite3_stmt* zusatzZeile() const { return zusatz && argv ? zusatz(key()) : nullptr; }
    sqlite3_value* wert(int column) const
    {
        const int i = column >= 0 && column < int(index.size()) ? index[size_t(column)] : -1;
        return argv && i >= 0 ? argv[i] : nullptr;
    }
};

} // namespace

// The test of a Tested walk run inside the walk's statement: a function in its condition,
// registered on the connection at open (which owns this object), given the key and the
// columns the test asks for. The library reads the other columns of a row only when the
// function accepted it: most rows of a search are dropped, and for those the columns no
// test looks at are never read.
struct SqliteEngine::ZeilenTest
{
    static constexpr const char* kName = "korvinax_zeile";

    RowTest test;
    ArgumentAnsicht ansicht;

    /// True when the walk goes over the additional-data table: the test accepts only rows
    /// that have additional data and reads nothing of the picture row but its key.
    bool ueberZusatz() const
    {
        constexpr quint32 kZusatzTeile = RecordView::TEIL_ZUSATZ | RecordView::TextTeil(CBild::TEXT_SIGNATUR)
            | RecordView::TextTeil(CBild::TEXT_BESTELLNUMMER) | RecordView::TextTeil(CBild::TEXT_BENUTZERNAME)
            | RecordView::TextTeil(CBild::TEXT_ERFBEMERKUNG);
        return test.onlyWithAdditionalData && (test.parts & ~kZusatzTeile) == 0;
    }

    /// The condition for the walk's select, from `test.parts`: the function with the key and
    /// the columns those values need; with `bUeberZusatz` (only when ueberZusatz()) on the
    /// columns of TEXTZUSATZ for MoveFirstUeberZusatz. Fills ansicht.index and
    /// ansicht.zusatzArg.
    QByteArray bedingung(bool bUeberZusatz)
    {
        ansicht.zusatzArg = -1;
        if (bUeberZusatz) {
            ansicht.index.fill(-1);
            ansicht.index[0] = 0;
            ansicht.zusatzArg = 1;
            // The four texts only when asked for by their slots: the function's arguments
            // are read for every row, and most rows are dropped.
            static constexpr const char* kTexte[4]
                = { "z.Signatur", "z.Bestellnummer", "z.Benutzername", "z.ErfBemerkung" };
            QByteArray sql = QByteArray(kName) + "(z.ID";
            for (int i = 0; i < 4; ++i) {
                sql += ", ";
                sql += (test.parts & RecordView::TextTeil(CBild::TEXT_SIGNATUR + i)) ? kTexte[i] : "NULL";
            }
            // The same for ErfDatum, the six codes and Thesaurus: a NULL reads as none.
            static constexpr const char* kWerte[8] = { "z.ErfDatum", "z.Medium", "z.Bildtyp", "z.Aufnahme",
                "z.Bewertung", "z.Fotograf", "z.Rechte", "z.Thesaurus" };
            static constexpr quint32 kWertTeile[8]
                = { RecordView::ZUSATZ_ERFDATUM, RecordView::ZusatzCodeTeil(RecordView::Code::Medium),
                      RecordView::ZusatzCodeTeil(RecordView::Code::Bildtyp),
                      RecordView::ZusatzCodeTeil(RecordView::Code::Aufnahme),
                      RecordView::ZusatzCodeTeil(RecordView::Code::Bewertung),
                      RecordView::ZusatzCodeTeil(RecordView::Code::Fotograf),
                      RecordView::ZusatzCodeTeil(RecordView::Code::Rechte), RecordView::ZUSATZ_THESAURUS };
            for (int i = 0; i < 8; ++i) {
                sql += ", ";
                sql += (test.additionalParts & kWertTeile[i]) ? kWerte[i] : "NULL";
            }
            return sql + ')';
        }
        static constexpr const char* kSpalten[16] = { "ID", "Beschreibung", "Herkunft", "Such1", "Such2",
            "Bemerkung", "Dateiname", "Datum", "PixelSize", "Bildbreite", "Bildhoehe", "Extention", "Option1",
            "Option2", "Memo1", "Sort" };
        std::array<bool, 16> noetig {};
        noetig[0] = true;
        const quint32 teile = test.parts;
        for (int slot = CBild::TEXT_BESCHREIBUNG; slot <= CBild::TEXT_DATEINAME; ++slot)
            noetig[size_t(slot + 1)] = (teile & RecordView::TextTeil(slot)) != 0;
        noetig[7] = (teile & RecordView::TEIL_DATUM) != 0;
        noetig[9] = noetig[10] = (teile & RecordView::TEIL_GROESSE) != 0;
        noetig[11] = (teile & RecordView::TEIL_EXTENSION) != 0;
        noetig[12] = noetig[13] = (teile & RecordView::TextTeil(CBild::TEXT_OPTION)) != 0;
        noetig[14] = (teile & RecordView::TextTeil(CBild::TEXT_MEMO1)) != 0;
        noetig[15] = (teile & RecordView::TEIL_SORT) != 0;
        QByteArray sql = QByteArray(kName) + '(';
        int n = 0;
        for (size_t column = 0; column < noetig.size(); ++column) {
            ansicht.index[column] = noetig[column] ? n : -1;
            if (!noetig[column])
                continue;
            if (n++ > 0)
                sql += ", ";
            sql += kSpalten[column];
        }
        return sql + ')';
    }

    /// Registers the function on `db`; the connection owns the object returned (null when
    /// it could not be registered). Only SQL of the program may call it.
    static ZeilenTest* registrieren(sqlite3* db)
    {
        auto* zeilenTest = new ZeilenTest;
        // On failure the library deletes the object through the destructor given.
        const int rc = sqlite3_create_function_v2(
            db, kName, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, zeilenTest,
            [](sqlite3_context* context, int, sqlite3_value** argv) {
                auto* t = static_cast<ZeilenTest*>(sqlite3_user_data(context));
                bool ok = true;
                if (t->test.accepts) {
                    t->ansicht.argv = argv;
                    ok = t->test.accepts(t->ansicht);
                    t->ansicht.argv = nullptr;
                }
                sqlite3_result_int(context, ok ? 1 : 0);
            },
            nullptr, nullptr, [](void* p) { delete static_cast<ZeilenTest*>(p); });
        return rc == SQLITE_OK ? zeilenTest : nullptr;
    }
};

// The view of the walk's current TEXT row, with the additional data of its key from the
// one-pass cache (or, without one, from the table row by row).
class SqliteEngine::RowView final : public SpaltenAnsicht
{
public:
    explicit RowView(SqliteEngine& engine)
        : m_engine(engine)
    {
    }

    /// Forgets what was looked up of the row before.
    void next()
    {
        m_zusatzKey.reset();
        m_platziertKey.reset();
    }

    bool hasAdditionalData() const override
    {
        if (m_engine.m_cache)
            return cacheRow() != nullptr;
        if (platziert())
            return platzierteZeile() != nullptr;
        const CBild* b = gelesen();
        return b && (b->m_nFlags & CBild::FLAG_ZUSATZDATEN);
    }
    COleDateTime erfDatum() const override
    {
        if (const AdditionalDataCache::Row* z = cacheRow()) {
            const QByteArrayView date = m_engine.m_cache->bytes(*z, 4);
            return CRecSetSQLite::DecodeDatum(date.data(), int(date.size()));
        }
        if (platziert())
            return zusatzErfDatum(platzierteZeile());
        const CBild* b = gelesen();
        return b ? b->m_ErfDatum : COleDateTime::Null();
    }
    quint8 code(Code code) const override
    {
        const auto i = size_t(code);
        if (const AdditionalDataCache::Row* z = cacheRow())
            return i < z->codes.size() ? z->codes[i] : 0;
        if (platziert())
            return zusatzCode(platzierteZeile(), code);
        const CBild* b = gelesen();
        if (!b)
            return 0;
        const quint8 codes[]
            = { b->m_nMedium, b->m_nBildtyp, b->m_nAufnahme, b->m_nBewertung, b->m_nFotograf, b->m_nRechte };
        return i < std::size(codes) ? codes[i] : 0;
    }
    QList<quint16> thesaurus() const override
    {
        if (const AdditionalDataCache::Row* z = cacheRow()) {
            const QByteArrayView t = m_engine.m_cache->bytes(*z, 5);
            return CRecSetTextZusatzSQLite::DecodeThesaurusNummern(t.data(), int(t.size()));
        }
        if (platziert())
            return zusatzThesaurus(platzierteZeile());
        const CBild* b = gelesen();
        return b ? b->m_Thesaurus : QList<quint16>();
    }

protected:
    const char* spalte(int column, qsizetype& size) const override
    {
        sqlite3_stmt* p = row();
        if (!p)
            return nullptr;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(p, column));
        size = text ? sqlite3_column_bytes(p, column) : 0;
        return text ? text : "";
    }
    qint64 zahl(int column) const override
    {
        sqlite3_stmt* p = row();
        return p ? sqlite3_column_int64(p, column) : 0;
    }
    QString zusatzText(int slot) const override
    {
        if (const AdditionalDataCache::Row* z = cacheRow())
            return bisNul(m_engine.m_cache->text(*z, slot - CBild::TEXT_SIGNATUR));
        if (platziert())
            return zusatzSpaltenText(platzierteZeile(), slot);
        const CBild* b = gelesen();
        return b ? b->GetText(slot) : QString();
    }

private:
    sqlite3_stmt* row() const
    {
        CRecSetTextSQLite* text = m_engine.m_db->GetRecSetText();
        return text ? text->CursorRow() : nullptr;
    }
    const AdditionalDataCache::Row* cacheRow() const
    {
        return m_engine.m_cache && row() ? m_engine.m_cache->find(key()) : nullptr;
    }
    // Without the cache, a Records or Tested walk reads the row's additional data once
    // through the reader (a damaged row shows none; the record of a hit tells); a Texts
    // walk has none to give.
    const CBild* gelesen() const
    {
        if (m_engine.m_cache || (m_engine.m_walk != Walk::Records && m_engine.m_walk != Walk::Tested)
            || !row())
            return nullptr;
        const qint64 k = key();
        if (m_zusatzKey != k) {
            m_zusatz = std::make_unique<CBild>(CBild::Fuellen::AusDatensatz);
            m_zusatz->m_nKey = k;
            if (m_engine.m_reader)
                m_engine.m_reader->read(k, *m_zusatz, nullptr);
            m_zusatzKey = k;
        }
        return m_zusatz.get();
    }

    // A Tested walk without the cache reads the date, the codes and the thesaurus numbers
    // a test asks for straight from the reader's row: most rows of a search are dropped, and
    // decoding the whole row into a record for each would cost more than the test. The texts
    // still come through a record (gelesen), read from the same row.
    bool platziert() const
    {
        return !m_engine.m_cache && m_engine.m_walk == Walk::Tested && m_engine.m_reader && row();
    }
    /// The reader's statement on this row's additional data; null when there is none (or it
    /// could not be read: the record of a hit tells). Valid while the walk stands here.
    sqlite3_stmt* platzierteZeile() const
    {
        const qint64 k = key();
        if (m_platziertKey != k) {
            bool ok = true;
            m_platziert = m_engine.m_reader->place(k, ok);
            m_platziertKey = k;
        }
        return m_platziert;
    }

    SqliteEngine& m_engine;
    mutable std::optional<qint64> m_zusatzKey; ///< the key m_zusatz was read for
    mutable std::unique_ptr<CBild> m_zusatz;
    mutable std::optional<qint64> m_platziertKey; ///< the key m_platziert was placed for
    mutable sqlite3_stmt* m_platziert = nullptr;
};

SqliteEngine::SqliteEngine(const QString& dbKey)
    : m_db(std::make_unique<CKuvoSQLite>(dbKey))
{
}

SqliteEngine::~SqliteEngine()
{
    m_bandVerbindungen.clear();
}

DbError SqliteEngine::open(const QString& file, bool exclusive, bool readOnly)
{
    m_bandVerbindungen.clear();
    m_cache.reset();
    m_reader.reset();
    m_file = file;
    m_zusatzAb = nullptr;
    m_zeilenTest = nullptr;
    m_testAngemeldet = false;
    if (!m_db->Open(file, exclusive, readOnly))
        return DbError::failed();
    m_zusatzAb = AdditionalDataReader::registrieren(m_db->GetVerbindung());
    m_zeilenTest = ZeilenTest::registrieren(m_db->GetVerbindung());
    m_db->SetThumbnailWriter([](CBild& bild, CRecSetThumbnailSQLite& recSet, bool insert) {
        const QImage* thumbnail = bild.GetThumbnail();
        return thumbnail && writeThumbnailRow(bild, *thumbnail, recSet, insert, ThumbnailForm::ByType);
    });
    return {};
}

void SqliteEngine::close()
{
    m_bandVerbindungen.clear();
    m_cache.reset();
    m_reader.reset();
    m_zusatzAb = nullptr;
    m_zeilenTest = nullptr;
    m_testAngemeldet = false;
    m_db->Close();
}

bool SqliteEngine::isOpen() const
{
    return m_db->IsOpen();
}

bool SqliteEngine::isLockedByOther(const QString& file) const
{
    return lockedByOther(file);
}

qint64 SqliteEngine::count()
{
    bool ok = false;
    const int n = m_db->GetAnzahl(&ok);
    // A table that cannot be counted is damaged, not empty.
    return ok || !isOpen() ? n : -1;
}

qint64 SqliteEngine::countEstimate()
{
    // The highest key, from the end of the table's b-tree: counting every row would read
    // the whole table once more before the walk reads it. Keys only grow, so the rows
    // are at most that many; deleted pictures make the bar end short of its end.
    bool ok = false;
    const int n = m_db->GetHoechsterKey(&ok);
    return ok || !isOpen() ? n : -1;
}

bool SqliteEngine::testNextWalk(RowTest test)
{
    // A test of the additional data reads them inside the walk's statement, through the
    // reader that walkFirst makes before the statement's first step.
    if (!m_zeilenTest || !test.accepts)
        return false;
    m_zeilenTest->test = std::move(test);
    m_testAngemeldet = true;
    return true;
}

bool SqliteEngine::walkFirst(Walk walk)
{
    if (walk == Walk::Records || walk == Walk::Tested)
        heapPolster();
    m_cache.reset();
    m_reader.reset();
    m_damage.clear();
    m_walk = walk;
    if (m_view)
        m_view->next();
    // Any walk that gives views may test inside its statement.
    const bool bTest = m_testAngemeldet && (walk == Walk::Tested || walk == Walk::Texts);
    m_testAngemeldet = false;
    if (!bTest && m_zeilenTest)
        m_zeilenTest->test = {};
    CRecSetTextSQLite* text = m_db->GetRecSetText();
    if (!text)
        return false;
    // A Tested walk's reader is made before the first step: a test inside the statement
    // reads the additional data through it from the first row on.
    if (walk == Walk::Tested && m_db->GetRecSetTextZusatz())
        m_reader = std::make_unique<AdditionalDataReader>(m_db->GetVerbindung(), m_zusatzAb);
    if (m_zeilenTest) {
        m_zeilenTest->ansicht.zusatz = {};
        // Only a test that asked for the additional data sees them.
        if (bTest && m_reader && (m_zeilenTest->test.parts & RecordView::TEIL_ZUSATZ)) {
            AdditionalDataReader* reader = m_reader.get();
            m_zeilenTest->ansicht.zusatz = [reader](qint64 key) {
                bool ok = true;
                return reader->place(key, ok);
            };
        }
    }
    // A test that accepts only pictures with additional data walks that table: the other
    // pictures are never read.
    const bool bUeberZusatz = bTest && m_db->GetRecSetTextZusatz() && m_zeilenTest->ueberZusatz();
    const QByteArray bedingung = bTest ? m_zeilenTest->bedingung(bUeberZusatz) : QByteArray();
    if (!(bUeberZusatz ? text->MoveFirstUeberZusatz(bedingung) : text->MoveFirst(bedingung))) {
        m_damage = text->GetCursorFehler();
        return false;
    }
    // Inside a transaction the open connection may hold rows no other connection sees.
    if (walk == Walk::Records && m_db->GetRecSetTextZusatz() && m_db->GetTransactionDepth() == 0) {
        auto cache = std::make_unique<AdditionalDataCache>();
        if (cache->read(m_file))
            m_cache = std::move(cache);
    }
    if (walk == Walk::Records && !m_cache && m_db->GetRecSetTextZusatz())
        m_reader = std::make_unique<AdditionalDataReader>(m_db->GetVerbindung(), m_zusatzAb);
    return true;
}

bool SqliteEngine::walkNext()
{
    if (m_view)
        m_view->next();
    CRecSetTextSQLite* text = m_db->GetRecSetText();
    if (!text)
        return false;
    if (text->MoveNext())
        return true;
    if (m_damage.isEmpty())
        m_damage = text->GetCursorFehler();
    return false;
}

bool SqliteEngine::walkRecord(CBild& bild)
{
    CRecSetTextSQLite* text = m_db->GetRecSetText();
    if (!text)
        return false;
    if (m_walk == Walk::Records && m_cache) {
        // The additional texts go into the record's text store with the others, in one
        // rebuild instead of two.
        sqlite3_stmt* p = text->CursorRow();
        if (!p)
            return false;
        const AdditionalDataCache::Row* row = m_cache->find(sqlite3_column_int64(p, 0));
        if (row) {
            const QString texts[4] = { m_cache->text(*row, 0), m_cache->text(*row, 1), m_cache->text(*row, 2),
                m_cache->text(*row, 3) };
            const std::array<QStringView, 4> views { texts[0], texts[1], texts[2], texts[3] };
            text->FillCurrent(bild, &views);
        } else {
            text->FillCurrent(bild);
        }
        bild.m_nFlags &= ~CBild::FLAG_OHNE_ZUSATZ;
        m_cache->fillRest(bild, row);
        return true;
    }
    if (m_walk != Walk::Texts && m_reader) {
        sqlite3_stmt* p = text->CursorRow();
        if (!p)
            return false;
        std::array<QString, 4> texts;
        if (!m_reader->read(sqlite3_column_int64(p, 0), bild, &texts)) {
            // The record is kept without its additional data; the walk's end tells.
            if (m_damage.isEmpty())
                m_damage = m_reader->error();
        }
        // As with the cache: the additional texts go in with the others, in one rebuild.
        if (bild.m_nFlags & CBild::FLAG_ZUSATZDATEN) {
            const std::array<QStringView, 4> views { texts[0], texts[1], texts[2], texts[3] };
            text->FillCurrent(bild, &views);
        } else {
            text->FillCurrent(bild);
        }
        bild.m_nFlags &= ~CBild::FLAG_OHNE_ZUSATZ;
        return true;
    }
    if (!text->FillCurrent(bild))
        return false;
    if (m_walk == Walk::Texts) {
        // Not read: the record must not pass for one without additional data.
        bild.m_nFlags = (bild.m_nFlags & ~CBild::FLAG_ZUSATZDATEN) | CBild::FLAG_OHNE_ZUSATZ;
        return true;
    }
    // A file without the additional-data table: there is nothing to read.
    bild.m_nFlags &= ~CBild::FLAG_OHNE_ZUSATZ;
    return true;
}

const RecordView* SqliteEngine::walkView()
{
    CRecSetTextSQLite* text = m_db->GetRecSetText();
    if (!text || !text->CursorRow())
        return nullptr;
    if (!m_view)
        m_view = std::make_unique<RowView>(*this);
    return m_view.get();
}

bool SqliteEngine::walkPath(RecordPath& path)
{
    CRecSetTextSQLite* text = m_db->GetRecSetText();
    if (!text || !text->ReadCurrentPath())
        return false;
    path.key = text->GetKey();
    path.fileName = text->GetDateiname();
    path.extension = text->GetExtention();
    return true;
}

DbError SqliteEngine::walkEnd()
{
    m_cache.reset();
    m_reader.reset();
    if (m_zeilenTest) {
        m_zeilenTest->test = {};
        m_zeilenTest->ansicht.zusatz = {};
    }
    m_testAngemeldet = false;
    if (m_view)
        m_view->next();
    if (CRecSetTextSQLite* text = m_db->GetRecSetText()) {
        if (m_damage.isEmpty())
            m_damage = text->GetCursorFehler();
        text->Finalize();
    }
    // A damaged file gave the rows before the damage; the caller tells the user once.
    const QString damage = std::exchange(m_damage, QString());
    if (damage.isEmpty())
        return {};
    DEBUG_MELDUNG("Datenbank beschaedigt: %s: %s", qUtf8Printable(m_file), qUtf8Printable(damage));
    return DbError(Res::IDS_DATENBANK_TEILWEISE, { m_file, damage });
}

namespace {

/// Keys a band of a split walk covers at least: opening its connection and reading the
/// schema must stay small beside its rows.
constexpr qint64 kBandKeys = 2048;
/// Keys a table spans at least to be split for a search: below, the walk on one thread tests
/// its rows in less time than starting and joining the band threads costs.
constexpr qint64 kBandSpanne = 16 * kBandKeys;
/// The same for reading every row: a record costs many times a row's test.
constexpr qint64 kBandSpanneAlle = 2 * kBandKeys;

} // namespace

// A read-only connection of the file for the bands of split walks, with the functions a
// Tested walk runs inside its statement. Kept from walk to walk (their page caches too) until
// the engine closes; one band uses it at a time.
struct SqliteEngine::BandVerbindung
{
    sqlite3* db = nullptr;
    ZeilenTest* zeilenTest = nullptr;
    qint64* ab = nullptr;

    ~BandVerbindung() { sqlite3_close(db); }

    /// A connection of `file`; null when it cannot be opened with its test function.
    static std::unique_ptr<BandVerbindung> oeffnen(const QString& file)
    {
        auto v = std::make_unique<BandVerbindung>();
        if (openSqlite(file, &v->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) != SQLITE_OK)
            return nullptr;
        // The file's pages are read where the system maps them, not copied into a cache of
        // each connection's own (a band reads another range on each walk). A writer of the
        // file waits for the band's read to end, so the mapping never outlives its pages.
        sqlite3_exec(v->db, "PRAGMA mmap_size = 2147418112", nullptr, nullptr, nullptr);
        // A band that meets a lock gives up at once: the walk on one thread waits for it.
        sqlite3_busy_timeout(v->db, 0);
        v->zeilenTest = ZeilenTest::registrieren(v->db);
        v->ab = AdditionalDataReader::registrieren(v->db);
        return v->zeilenTest ? std::move(v) : nullptr;
    }
};

// Each band takes a kept connection (or opens one), walks its range of keys with its own test
// inside the statement, as a Tested walk does (or takes every row of it when reading all), and
// fills the records of its hits with their additional data through a reader of its own.
// Nothing of the walk's connection is touched while the bands run. The bands are those of the
// picture filters' band helper: the calling thread waits and reports as they end.
std::optional<DatabaseEngine::BandHits> SqliteEngine::walkTestedOnBands(const BandWalk& walk)
{
    // Inside a transaction the open connection may hold rows no other connection sees.
    if ((!walk.makeTest && !walk.everyRow) || !isOpen() || m_file.isEmpty()
        || m_db->GetTransactionDepth() != 0 || (walk.parts & RecordView::TEIL_ZUSATZ)
        || !m_db->GetRecSetText())
        return std::nullopt;
    const int nThreads = imaging::BandThreads(0);
    if (nThreads < 2)
        return std::nullopt;
    heapPolster();
    qint64 nErster = 0;
    qint64 nLetzter = 0;
    // Each bound from its end of the b-tree (asked together, the library would scan).
    for (const auto& [pszSql, pnKey] : { std::pair { "SELECT min(ID) FROM [TEXT]", &nErster },
             std::pair { "SELECT max(ID) FROM [TEXT]", &nLetzter } }) {
        SqlStatement grenze(m_db->GetVerbindung(), pszSql);
        if (!grenze.ok() || grenze.step() != SQLITE_ROW
            || sqlite3_column_type(grenze.get(), 0) == SQLITE_NULL)
            return std::nullopt;
        *pnKey = sqlite3_column_int64(grenze.get(), 0);
    }
    const qint64 nSpanne = nLetzter - nErster + 1;
    if (nSpanne < (walk.everyRow ? kBandSpanneAlle : kBandSpanne))
        return std::nullopt;
    // Several bands a thread, so that a slow band does not leave the others idle.
    const qint64 nBaender = std::clamp<qint64>(nSpanne / kBandKeys, 2, qint64(nThreads) * 4);
    const qint64 nBreite = (nSpanne + nBaender - 1) / nBaender;
    const bool bZusatz = m_db->GetRecSetTextZusatz() != nullptr;

    struct Band
    {
        std::function<bool(const RecordView&)> test;
        std::vector<std::unique_ptr<CBild>> records;
        bool ok = false;
    };
    std::vector<Band> baender(static_cast<size_t>(nBaender));
    if (!walk.everyRow) {
        for (Band& band : baender)
            band.test = walk.makeTest();
    }

    std::mutex mutex; // guards m_bandVerbindungen while the bands run
    const auto lauf = [&](int nBand) {
        Band& band = baender[size_t(nBand)];
        const qint64 nVon = nErster + nBand * nBreite;
        const qint64 nBis = std::min(nLetzter, nVon + nBreite - 1);
        std::unique_ptr<BandVerbindung> v;
        {
            std::lock_guard lock(mutex);
            if (!m_bandVerbindungen.empty()) {
                v = std::move(m_bandVerbindungen.back());
                m_bandVerbindungen.pop_back();
            }
        }
        if (!v)
            v = BandVerbindung::oeffnen(m_file);
        if (!v)
            return;
        // Taking every row needs no function in the statement.
        QByteArray bedingung = "ID >= " + QByteArray::number(nVon) + " AND ID <= " + QByteArray::number(nBis);
        if (band.test) {
            v->zeilenTest->test = { band.test, walk.parts };
            bedingung += " AND " + v->zeilenTest->bedingung(false);
        }
        {
            CRecSetTextSQLite text(v->db);
            std::unique_ptr<AdditionalDataReader> reader;
            if (bZusatz)
                reader = std::make_unique<AdditionalDataReader>(v->db, v->ab);
            bool ok = true;
            for (bool bZeile = text.MoveFirst(bedingung); ok && bZeile; bZeile = text.MoveNext()) {
                auto pBild = std::make_unique<CBild>(CBild::Fuellen::AusDatensatz);
                sqlite3_stmt* p = text.CursorRow();
                ok = p != nullptr;
                if (ok && reader) {
                    std::array<QString, 4> texts;
                    ok = reader->read(sqlite3_column_int64(p, 0), *pBild, &texts);
                    if (ok && (pBild->m_nFlags & CBild::FLAG_ZUSATZDATEN)) {
                        const std::array<QStringView, 4> views { texts[0], texts[1], texts[2], texts[3] };
                        ok = text.FillCurrent(*pBild, &views);
                    } else if (ok) {
                        ok = text.FillCurrent(*pBild);
                    }
                } else if (ok) {
                    ok = text.FillCurrent(*pBild);
                }
                pBild->m_nFlags &= ~CBild::FLAG_OHNE_ZUSATZ;
                band.records.push_back(std::move(pBild));
            }
            // A damaged page, a lock or a failed read: the walk on one thread reports it.
            band.ok = ok && text.GetCursorFehler().isEmpty();
            text.Finalize();
        }
        v->zeilenTest->test = {};
        std::lock_guard lock(mutex);
        m_bandVerbindungen.push_back(std::move(v));
    };

    BandHits hits;
    int nFertig = 0;
    const imaging::BandRun run = imaging::RunBandsWithProgress(
        int(nBaender), 1, nThreads,
        [&](int nVon, int nBis) {
            for (int b = nVon; b < nBis; ++b)
                lauf(b);
        },
        [&](int nBis) {
            nFertig = nBis;
            return !walk.progress || walk.progress(std::min(nSpanne, qint64(nBis) * nBreite));
        });
    hits.complete = run.complete;
    for (int b = 0; b < nFertig; ++b) {
        if (!baender[size_t(b)].ok)
            return std::nullopt;
    }
    size_t nAnzahl = 0;
    for (int b = 0; b < nFertig; ++b)
        nAnzahl += baender[size_t(b)].records.size();
    hits.records.reserve(nAnzahl);
    for (int b = 0; b < nFertig; ++b) {
        for (std::unique_ptr<CBild>& pBild : baender[size_t(b)].records)
            hits.records.push_back(std::move(pBild));
    }
    return hits;
}

bool SqliteEngine::fillCurrent(CBild& bild, const QString& dbKey)
{
    if (!m_db->FillBild(bild))
        return false;
    if (dbKey != m_db->GetDatenbankKey())
        bild.SetText(dbKey, CBild::TEXT_DBKEY);
    return true;
}

std::unique_ptr<CBild> SqliteEngine::readRecord(const QString& dbKey, qint64 key)
{
    return m_db->ReadBild(dbKey, key);
}

bool SqliteEngine::exists(qint64 key)
{
    CRecSetTextSQLite* text = m_db->GetRecSetText();
    if (!isOpen() || !KORVINAX_ASSERT(text))
        return false;
    CBild bild;
    return text->SelectById(key, bild);
}

bool SqliteEngine::readThumbnail(qint64 key, QByteArray& blob)
{
    blob.clear();
    CRecSetThumbnailSQLite* thumbnails = m_db->GetRecSetThumbnail();
    return thumbnails && thumbnails->Read(key, blob);
}

bool SqliteEngine::readThumbnailView(qint64 key, const ThumbnailReader& read)
{
    CRecSetThumbnailSQLite* thumbnails = m_db->GetRecSetThumbnail();
    return thumbnails && thumbnails->Read(key, read);
}

bool SqliteEngine::existsThumbnail(qint64 key)
{
    return m_db->ExistsThumbnail(key);
}

DbResult<qint64> SqliteEngine::addRecord(CBild& bild)
{
    CRecSetTextSQLite* text = m_db->GetRecSetText();
    CRecSetThumbnailSQLite* thumbnails = m_db->GetRecSetThumbnail();
    if (!isOpen() || !KORVINAX_ASSERT(text && thumbnails))
        return { 0, DbError::failed() };
    Savepoint savepoint(*m_db);
    if (!savepoint.isOpen())
        return { 0, DbError::failed() };
    const qint64 keyBefore = bild.m_nKey;
    const quint32 flagsBefore = bild.m_nFlags;
    const qint64 key = text->Insert(bild);
    if (key == 0)
        return { 0, DbError::failed() };
    bild.m_nKey = key;
    // A record without its thumbnail would be drawn as an empty cell forever; one
    // without its additional-data row would read differently in the Windows program.
    const QImage* thumbnail = bild.GetThumbnail();
    bool ok = thumbnail && writeThumbnailRow(bild, *thumbnail, *thumbnails, true, ThumbnailForm::ByType);
    if (!thumbnail)
        DEBUG_MELDUNG("CKuvo::AddBild: kein Miniaturbild");
    if (ok && m_db->GetRecSetTextZusatz())
        ok = m_db->GetRecSetTextZusatz()->Write(true, bild);
    if (ok && savepoint.release())
        return { key, {} };
    bild.m_nKey = keyBefore;
    bild.m_nFlags = flagsBefore;
    return { 0, DbError::failed() };
}

DbError SqliteEngine::addRecordMitKey(CBild& bild, const QByteArray& thumbnail)
{
    CRecSetTextSQLite* text = m_db->GetRecSetText();
    CRecSetThumbnailSQLite* thumbnails = m_db->GetRecSetThumbnail();
    if (!isOpen() || !KORVINAX_ASSERT(text && thumbnails))
        return DbError::failed();
    Savepoint savepoint(*m_db);
    if (!savepoint.isOpen() || !text->InsertMitKey(bild))
        return DbError::failed();
    bool ok = thumbnail.isEmpty() || thumbnails->Write(true, bild.m_nKey, thumbnail);
    if (ok && m_db->GetRecSetTextZusatz() && (bild.m_nFlags & CBild::FLAG_ZUSATZDATEN))
        ok = m_db->GetRecSetTextZusatz()->Write(true, bild);
    if (ok && savepoint.release())
        return {};
    return DbError::failed();
}

DbError SqliteEngine::updateRecord(CBild& bild)
{
    return m_db->UpdateBild(bild) ? DbError() : DbError::failed();
}

DbError SqliteEngine::restoreTexts(CBild& bild)
{
    return m_db->RestoreTexte(bild) ? DbError() : DbError::failed();
}

DbError SqliteEngine::updateSize(CBild& bild)
{
    return m_db->UpdateBildSize(bild) ? DbError() : DbError::failed();
}

DbError SqliteEngine::deleteRecord(qint64 key)
{
    CRecSetTextSQLite* text = m_db->GetRecSetText();
    CRecSetThumbnailSQLite* thumbnails = m_db->GetRecSetThumbnail();
    if (!isOpen() || !KORVINAX_ASSERT(text && thumbnails))
        return DbError::failed();
    Savepoint savepoint(*m_db);
    if (!savepoint.isOpen())
        return DbError::failed();
    int deleted = 0;
    if (!text->Delete(key, &deleted) || deleted != 1)
        return DbError::failed();
    // A picture stored without thumbnail or additional-data row is gone all the same;
    // the THUMBNAIL delete does not tell a missing row from a failure, and a row it left
    // would only be an orphan.
    thumbnails->Delete(key);
    if (CRecSetTextZusatzSQLite* zusatz = m_db->GetRecSetTextZusatz(); zusatz && !zusatz->Delete(key))
        return DbError::failed();
    return savepoint.release() ? DbError() : DbError::failed();
}

DbError SqliteEngine::writeThumbnail(
    const CBild& bild, const QImage& thumbnail, ThumbnailForm form, bool insert)
{
    CRecSetThumbnailSQLite* thumbnails = m_db->GetRecSetThumbnail();
    if (!thumbnails || thumbnail.isNull())
        return DbError::failed();
    // Thumbnails are written on the side of drawing the grid: the caller decides how often
    // the user hears of a file that refuses them.
    QString libraryError;
    if (writeThumbnailRow(bild, thumbnail, *thumbnails, insert, form, &libraryError))
        return {};
    if (libraryError.isEmpty())
        return DbError::failed();
    return DbError(Res::IDS_VORSCHAUBILDER_NICHT_SPEICHERBAR, { m_file, libraryError });
}

bool SqliteEngine::writeThumbnailRow(const CBild& bild, const QImage& thumbnail,
    CRecSetThumbnailSQLite& recSet, bool insert, ThumbnailForm form, QString* libraryError)
{
    QString why;
    QByteArray blob;
    switch (form) {
    case ThumbnailForm::ByType:
        blob = ThumbnailBlob::Encode(thumbnail, bild.GetExtention(), thumbnailQuality(), &why);
        break;
    case ThumbnailForm::Raw:
        blob = ThumbnailBlob::EncodeRaw(thumbnail, &why);
        break;
    case ThumbnailForm::Jpeg:
        blob = ThumbnailBlob::EncodeJpeg(thumbnail, thumbnailQuality(), &why);
        break;
    }
    if (blob.isEmpty()) {
        const QString name = bild.GetText(CBild::TEXT_HERKUNFT);
        DEBUG_MELDUNG("Miniaturbild von \"%s\" nicht kodiert: %s", qUtf8Printable(name), qUtf8Printable(why));
        // The error list, not a box: thumbnails are written while loading and painting.
        // An empty reason means there is no encoder at all.
        Rueckmeldung().AddFehlerZeile(why.isEmpty()
                ? StringTable::format(Res::IDS_UNBEKANNTER_BILDTYP, { name })
                : StringTable::format(Res::IDS_BILD_NICHT_GESPEICHERT, { name, why }));
        return false;
    }
    return recSet.Write(insert, bild.m_nKey, blob, libraryError);
}

DbError SqliteEngine::beginTransaction()
{
    return m_db->BeginTransaction() ? DbError() : DbError::failed();
}

DbError SqliteEngine::commitTransaction()
{
    return m_db->CommitTransaction() ? DbError() : DbError::failed();
}

bool SqliteEngine::rollbackTransaction()
{
    return m_db->RollbackTransaction();
}

int SqliteEngine::transactionDepth() const
{
    return m_db->GetTransactionDepth();
}

bool SqliteEngine::checkIntegrity(QStringList& lines)
{
    return m_db->CheckIntegrity(lines);
}
