// Feeds a picture database written by someone else to the database access object: the
// input becomes rows of a fresh "Korvinax.db" (values of any storage class in every column
// of TEXT, TEXTZUSATZ and THUMBNAIL, keys included), or, when its first byte is odd, the
// database file itself. The folder is opened through CKuvo as a folder opened by path,
// read-only or read-write as the first byte says, read whole with ReadAll and walked by a
// search of the open database. The promises checked:
// - nothing crashes, reads outside its buffers or hangs (the sanitizers and libFuzzer's
//   timeout watch);
// - a file of the program's schema opens whatever its values, and the rows written here
//   are all handed out, by both walks alike;
// - every picture read keeps the record's limits (extension, frames, thesaurus fields).

#include "core/db/BasisSearch.h"
#include "core/db/Kuvo.h"
#include "core/diag/MyWaitCursor.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sqlite3.h>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads the input front to back; past its end every read gives zeros.
class Leser
{
public:
    Leser(const uint8_t* data, size_t size)
        : m_p(data)
        , m_end(data + size)
    {
    }
    bool leer() const { return m_p >= m_end; }
    uint8_t byte() { return m_p < m_end ? *m_p++ : 0; }
    QByteArray bytes(size_t n)
    {
        n = std::min(n, size_t(m_end - m_p));
        QByteArray b(reinterpret_cast<const char*>(m_p), qsizetype(n));
        m_p += n;
        return b;
    }
    qint64 zahl()
    {
        quint64 v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | byte();
        return qint64(v);
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

struct Tabelle
{
    const char* insert;
    int spalten;
};

// The tables a foreign writer fills, with every column of the program's schema.
constexpr Tabelle kTabellen[] = {
    { "INSERT OR IGNORE INTO [TEXT] (ID, Beschreibung, Herkunft, Such1, Such2, Bemerkung, Dateiname, Datum, "
      "PixelSize, Bildbreite, Bildhoehe, Extention, Option1, Option2, Memo1, Sort) VALUES (?1, ?2, ?3, ?4, "
      "?5, "
      "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)",
        16 },
    { "INSERT OR IGNORE INTO [TEXTZUSATZ] (ID, Signatur, Bestellnummer, Benutzername, ErfBemerkung, "
      "ErfDatum, "
      "Medium, Bildtyp, Aufnahme, Bewertung, Fotograf, Rechte, Thesaurus) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
      "?7, "
      "?8, ?9, ?10, ?11, ?12, ?13)",
        13 },
    { "INSERT OR IGNORE INTO [THUMBNAIL] (ID, Thumbnail) VALUES (?1, ?2)", 2 },
};

// One value of the storage class the input picks. Keys stay small, so rows of the
// three tables meet.
void binde(sqlite3_stmt* stmt, int param, Leser& in)
{
    const uint8_t art = in.byte();
    switch (art % 5) {
    case 0:
        sqlite3_bind_null(stmt, param);
        break;
    case 1:
        sqlite3_bind_int64(stmt, param, param == 1 ? qint64(int8_t(in.byte())) : in.zahl());
        break;
    case 2: {
        double d = 0;
        const qint64 bits = in.zahl();
        std::memcpy(&d, &bits, sizeof d);
        sqlite3_bind_double(stmt, param, d);
        break;
    }
    case 3: {
        const QByteArray text = in.bytes(in.byte() % 80);
        sqlite3_bind_text(stmt, param, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray blob = in.bytes(in.byte() % 80);
        sqlite3_bind_blob(stmt, param, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Writes the rows the input describes into `datei` (a fresh database); false when the
// rows cannot be written at all.
bool fuelle(const QString& datei, Leser& in)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        == SQLITE_OK;
    // A scratch file: no journal on disk, no waiting for the disk.
    ok = ok
        && sqlite3_exec(
               db, "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr)
            == SQLITE_OK;
    for (int zeile = 0; ok && zeile < 24 && !in.leer(); ++zeile) {
        const Tabelle& t = kTabellen[in.byte() % std::size(kTabellen)];
        sqlite3_stmt* stmt = nullptr;
        ok = sqlite3_prepare_v2(db, t.insert, -1, &stmt, nullptr) == SQLITE_OK;
        for (int param = 1; ok && param <= t.spalten; ++param)
            binde(stmt, param, in);
        if (ok)
            sqlite3_step(stmt); // a value the table refuses leaves the row out
        sqlite3_finalize(stmt);
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

class AlleTreffer : public CBasisSearch
{
public:
    bool AddRecordIfMatch(CBild* pBild) override
    {
        pruefe(*pBild);
        ++gefunden;
        delete pBild;
        return true;
    }
    bool MatchPicture(const CBild&) override { return true; }

    static void pruefe(const CBild& bild)
    {
        require(bild.GetExtention().size() <= CBild::EXTENTION_MAX);
        require(bild.m_nFrames >= 1);
        require(bild.m_Thesaurus.size() <= 10);
    }

    qsizetype gefunden = 0;
};

qint64 zeilenImText(const QString& datei)
{
    sqlite3* db = nullptr;
    qint64 n = -1;
    if (sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM main.[TEXT]", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir ordner;
    static const QString datei = ordner.filePath(QStringLiteral("Korvinax.db"));
    // The services for the whole run: nothing shown, progress without pause.
    static CoreServices::Scope dienste([] {
        CoreServices s;
        s.settings.progressInterval = 0;
        return s;
    }());
    // A database as the program makes it, with its info file, made once.
    static const QByteArray leer = [] {
        require(ordner.isValid());
        require(CKuvo::CreateDatenbank(datei, 36, QStringLiteral("Fuzz"), true, QString(), true));
        QFile f(datei);
        require(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    if (size == 0)
        return 0;

    Leser in(data, size);
    const uint8_t modus = in.byte();
    {
        QFile::remove(datei + QStringLiteral("-journal"));
        QFile f(datei);
        require(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray inhalt = (modus & 1) ? in.bytes(size) : leer;
        require(f.write(inhalt) == inhalt.size());
    }
    if (!(modus & 1) && !fuelle(datei, in))
        return 0;
    // TEXT as the rows above made it (the walks must hand out exactly these).
    const qint64 nZeilen = zeilenImText(datei);

    // A whole file from the input may hold views whose rows differ from walk to walk;
    // rows written here do not.
    const bool bZeilen = !(modus & 1);
    CKuvo kuvo;
    const bool bOffen = kuvo.OpenExtern(datei, (modus & 2) == 0);
    // Whatever the values, a file of the program's own schema opens.
    require(!bZeilen || bOffen);
    if (bOffen) {
        CBildArray liste;
        kuvo.ReadAll(liste, 1);
        require(!bZeilen || liste.GetSize() == nZeilen);
        for (qsizetype i = 0; i < liste.GetSize(); ++i)
            AlleTreffer::pruefe(*liste.GetAt(i));
        AlleTreffer suche;
        CMyWaitCursor warten;
        kuvo.SearchCurrent(suche, warten);
        require(!bZeilen || suche.gefunden == liste.GetSize());
        liste.DeleteAll(true);
    }
    kuvo.Close();
    return 0;
}
