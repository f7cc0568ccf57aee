#include "platform/jet/MdbDatei.h"

#include "platform/values/StoredText.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <cmath>
#include <cstring>
#include <iconv.h>
#include <mdbtools.h>

#if !MDBTOOLS_H_HAVE_ICONV_H
#error "libmdb built without iconv: its name conversion cannot be pinned to UTF-8"
#endif

namespace {

constexpr int kKatalogSeite = 2; // MSysObjects' table definition, fixed by the format
constexpr quint32 kSystemFlags = 0x80000002; // MSysObjects.Flags of system tables
constexpr int kOffsetMaske = 0x1FFF; // row offsets carry flag bits above this
constexpr qint64 kVorabMax = 1 << 20; // reserved up front for a long value; a damaged header may lie
// A row is addressed by its page and one byte of row number, so no page holds more rows.
constexpr qint64 kZeilenJeSeite = 256;

quint32 le32(const unsigned char* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// The iconv names libmdb itself uses for the Jet 3 code pages it knows.
const char* jet3Zeichensatz(int codePage)
{
    switch (codePage) {
    case 874:
        return "WINDOWS-874";
    case 932:
        return "SHIFT-JIS";
    case 936:
        return "WINDOWS-936";
    case 950:
        return "BIG-5";
    case 951:
        return "BIG5-HKSCS";
    case 1250:
        return "WINDOWS-1250";
    case 1251:
        return "WINDOWS-1251";
    case 1253:
        return "WINDOWS-1253";
    case 1254:
        return "WINDOWS-1254";
    case 1255:
        return "WINDOWS-1255";
    case 1256:
        return "WINDOWS-1256";
    case 1257:
        return "WINDOWS-1257";
    case 1258:
        return "WINDOWS-1258";
    default:
        return "WINDOWS-1252";
    }
}

// libmdb converts names (and text it formats) with an iconv handle whose target comes
// from the environment (MDBICONV). Everything here reads that output as UTF-8, so the
// handle is replaced by one that always produces UTF-8.
void pinneUtf8(MdbHandle* mdb, int jetVersion, int codePage)
{
    const char* quelle = jetVersion == 4 ? "UCS-2LE" : jet3Zeichensatz(codePage);
    iconv_t neu = iconv_open("UTF-8", quelle);
    if (neu == iconv_t(-1))
        return; // keep libmdb's own; it falls back to '?' for what it cannot convert
    if (mdb->iconv_in != iconv_t(-1))
        iconv_close(mdb->iconv_in);
    mdb->iconv_in = neu;
}

QString fromMdbName(const char* name)
{
    return QString::fromUtf8(name, qsizetype(strnlen(name, MDB_MAX_OBJ_NAME + 1)));
}

} // namespace

// What the file and every table opened from it share. Tables keep it alive, so the
// root handle (and with it the stream) lives until the last of them is gone.
struct MdbDateiKern
{
    struct Tabelle
    {
        QString name;
        quint32 seite = 0;
        bool system = false;
    };

    MdbHandle* mdb = nullptr;
    QString path;
    int jetVersion = 0;
    int seitenGroesse = 0;
    qint64 dateiGroesse = 0;
    int codePage = 0;
    bool windows1252 = true; // Jet 3 text through the stored-text codec
    QList<Tabelle> tabellen;

    MdbDateiKern() = default;
    MdbDateiKern(const MdbDateiKern&) = delete;
    MdbDateiKern& operator=(const MdbDateiKern&) = delete;
    ~MdbDateiKern()
    {
        if (mdb)
            mdb_close(mdb);
    }

    qint64 seitenAnzahl() const { return seitenGroesse ? dateiGroesse / seitenGroesse : 0; }

    const Tabelle* finde(const QString& name) const
    {
        for (const Tabelle& t : tabellen)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return &t;
        return nullptr;
    }
};

struct MdbTabelle::Impl
{
    // Where libmdb's walk stands. `seite` is its next-page cursor, which in its
    // brute-force mode (a table without a usable page map) already points past the page
    // in the buffer; `puffer` is the page the current rows come from.
    struct Position
    {
        guint32 seitenNummer = 0; // libmdb's cur_pg_num: 0 = walk not started
        guint32 seite = 0;
        unsigned int zeile = 0;
        guint32 puffer = 0;
    };
    struct Fundstelle
    {
        guint32 seite;
        unsigned int zeile;
    };

    std::shared_ptr<MdbDateiKern> kern;
    MdbHandle* mdb = nullptr; // own clone of the root handle: own page buffers
    MdbCatalogEntry eintrag {}; // libmdb keeps a pointer to it in the table definition
    MdbTableDef* tabelle = nullptr;
    QString name;
    QStringList spaltenNamen;
    QList<MdbColumn*> spalten;
    QList<MdbTabelle::Typ> typen;

    qint64 zeilenAnzahl = 0; // the definition's row count, at most what the file can hold
    bool zeile = false; // a current row
    bool amEnde = false; // the walk has ended
    qint64 gelesen = 0; // rows the walk has seen since the last rewind
    mutable bool beschaedigt = false;

    bool walkGemerkt = false; // findKey moved libmdb's cursor; `walk` is where next() resumes
    Position walk;
    int schluesselSpalte = -1;
    QHash<qint64, Fundstelle> schluessel;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl()
    {
        if (tabelle)
            mdb_free_tabledef(tabelle);
        if (mdb)
            mdb_close(mdb);
    }

    int seitenGroesse() const { return kern->seitenGroesse; }
    bool jet4() const { return kern->jetVersion == 4; }

    Position position() const
    {
        return { tabelle->cur_pg_num, tabelle->cur_phys_pg, tabelle->cur_row, guint32(mdb->cur_pg) };
    }

    void merkeWalk()
    {
        if (!walkGemerkt) {
            walk = position();
            walkGemerkt = true;
        }
    }

    bool stelleWalkWiederHer()
    {
        walkGemerkt = false;
        tabelle->cur_pg_num = walk.seitenNummer;
        tabelle->cur_phys_pg = walk.seite;
        tabelle->cur_row = walk.zeile;
        if (walk.seitenNummer == 0)
            return true;
        return mdb_read_pg(mdb, walk.puffer) == seitenGroesse();
    }

    // The bytes of column `c` in the current row. False (and damaged) when the row
    // data does not lie inside the page; `len` 0 means Null (or an empty text).
    bool wert(int c, const unsigned char*& p, int& len) const
    {
        if (!zeile || c < 0 || c >= spalten.size())
            return false;
        const MdbColumn* col = spalten[c];
        if (col->col_type == MDB_BOOL) { // the null bit is the value; no bytes
            p = nullptr;
            len = 0;
            return true;
        }
        const int start = col->cur_value_start;
        len = col->cur_value_len;
        if (len == 0) {
            p = nullptr;
            return true;
        }
        if (start < 0 || len < 0 || start > seitenGroesse() - len) {
            beschaedigt = true;
            return false;
        }
        p = mdb->pg_buf + start;
        return true;
    }

    QString dekodiere(const unsigned char* p, int len) const
    {
        if (len <= 0)
            return {};
        if (jet4()) {
            QString out;
            if (len >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
                // Compressed: one byte per character; a 0x00 switches to and from pairs.
                out.reserve(len);
                bool komprimiert = true;
                int i = 2;
                while (i < len) {
                    if (p[i] == 0) {
                        komprimiert = !komprimiert;
                        ++i;
                    } else if (komprimiert) {
                        out.append(QChar(char16_t(p[i])));
                        ++i;
                    } else if (i + 1 < len) {
                        out.append(QChar(char16_t(p[i] | (p[i + 1] << 8))));
                        i += 2;
                    } else {
                        break;
                    }
                }
                return out;
            }
            out.resize(len / 2);
            for (int i = 0; i < len / 2; ++i)
                out[i] = QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
            return out;
        }
        if (kern->windows1252)
            return StoredText::fromWindows1252(reinterpret_cast<const char*>(p), len);
        // Another Jet 3 code page: libmdb's iconv conversion, pinned to UTF-8. UTF-8
        // needs at most three bytes per input byte; '?' replacements need one.
        QByteArray utf8(3 * qsizetype(len) + 4, Qt::Uninitialized);
        const int n = mdb_unicode2ascii(
            mdb, reinterpret_cast<const char*>(p), size_t(len), utf8.data(), size_t(utf8.size()));
        return QString::fromUtf8(utf8.constData(), qBound(0, n, int(utf8.size())));
    }

    // One row of a long-value page: its bytes inside the (alternate) page buffer.
    bool langerWertZeile(quint32 seiteZeile, const unsigned char*& p, int& len) const
    {
        if ((seiteZeile >> 8) == 0 || (seiteZeile >> 8) >= quint64(kern->seitenAnzahl()))
            return false;
        void* buf = nullptr;
        int off = 0;
        size_t n = 0;
        if (mdb_find_pg_row(mdb, int(seiteZeile), &buf, &off, &n) != 0 || !buf)
            return false;
        off &= kOffsetMaske;
        if (n > size_t(seitenGroesse()) || off > seitenGroesse() - int(n))
            return false;
        p = static_cast<const unsigned char*>(buf) + off;
        len = int(n);
        return true;
    }

    // The whole value of a Memo or Ole column from its 12-byte header in the row: kept
    // in the row ("inline"), on one long-value page, or on a chain of them. The header's
    // length bounds the read, and it may not exceed the file.
    QByteArray langerWert(const unsigned char* kopf, int len) const
    {
        if (len == 0)
            return {};
        if (len < MDB_MEMO_OVERHEAD) {
            beschaedigt = true;
            return {};
        }
        const quint32 roh = le32(kopf);
        qint64 laenge = roh & 0x3FFFFFFF;
        if (roh & 0x80000000) {
            const int vorhanden = len - MDB_MEMO_OVERHEAD;
            if (laenge > vorhanden) {
                beschaedigt = true;
                laenge = vorhanden;
            }
            return QByteArray(reinterpret_cast<const char*>(kopf + MDB_MEMO_OVERHEAD), laenge);
        }
        if (laenge > kern->dateiGroesse) {
            beschaedigt = true;
            return {};
        }
        quint32 seiteZeile = le32(kopf + 4);
        const unsigned char* p = nullptr;
        int n = 0;
        if (roh & 0x40000000) {
            if (!langerWertZeile(seiteZeile, p, n)) {
                beschaedigt = true;
                return {};
            }
            if (laenge > n) {
                beschaedigt = true;
                laenge = n;
            }
            return QByteArray(reinterpret_cast<const char*>(p), laenge);
        }
        // A chain: each row starts with the page/row of the next one. Every row must
        // add bytes, so a chain that loops ends when the declared length is reached.
        QByteArray out;
        out.reserve(qMin<qint64>(laenge, kVorabMax));
        while (out.size() < laenge) {
            if (!langerWertZeile(seiteZeile, p, n) || n <= 4) {
                beschaedigt = true;
                break;
            }
            const qint64 teil = qMin<qint64>(n - 4, laenge - out.size());
            out.append(reinterpret_cast<const char*>(p + 4), teil);
            seiteZeile = le32(p);
        }
        return out;
    }

    static int festeLaenge(int typ)
    {
        switch (typ) {
        case MDB_BYTE:
            return 1;
        case MDB_INT:
            return 2;
        case MDB_LONGINT:
        case MDB_COMPLEX:
        case MDB_FLOAT:
            return 4;
        case MDB_MONEY:
        case MDB_DOUBLE:
        case MDB_DATETIME:
            return 8;
        case MDB_REPID:
            return 16;
        case MDB_NUMERIC:
            return 17;
        default:
            return 0;
        }
    }

    static std::unique_ptr<Impl> oeffne(
        const std::shared_ptr<MdbDateiKern>& kern, const QString& name, quint32 seite, QString* detail);

    // Integer value of column `c` in the current row; `ok` false (and 0) when the
    // column has no integer type (Money counts when `money` is set) or its bytes are bad.
    qint64 ganzzahl(int c, bool money, bool* ok) const
    {
        if (ok)
            *ok = false;
        const unsigned char* p = nullptr;
        int len = 0;
        if (!wert(c, p, len))
            return 0;
        const int typ = spalten[c]->col_type;
        const bool ganz = typ == MDB_BOOL || typ == MDB_BYTE || typ == MDB_INT || typ == MDB_LONGINT
            || typ == MDB_COMPLEX || (money && typ == MDB_MONEY);
        if (!ganz)
            return 0;
        if (typ == MDB_BOOL) {
            if (ok)
                *ok = true;
            return spalten[c]->cur_value_len == 0 ? 1 : 0;
        }
        if (len == 0) { // Null
            if (ok)
                *ok = true;
            return 0;
        }
        if (len != festeLaenge(typ)) {
            beschaedigt = true;
            return 0;
        }
        if (ok)
            *ok = true;
        switch (typ) {
        case MDB_BYTE:
            return p[0];
        case MDB_INT:
            return qint16(quint16(p[0] | (p[1] << 8)));
        case MDB_MONEY:
            return qint64(quint64(le32(p)) | (quint64(le32(p + 4)) << 32));
        default:
            return qint32(le32(p));
        }
    }
};

// Opens the table whose definition is on page `seite` with its own clone of the root
// handle. Null when libmdb cannot read the definition or it fails the checks the row
// walk depends on.
std::unique_ptr<MdbTabelle::Impl> MdbTabelle::Impl::oeffne(
    const std::shared_ptr<MdbDateiKern>& kern, const QString& name, quint32 seite, QString* detail)
{
    if (seite < quint32(kKatalogSeite) || seite >= quint64(kern->seitenAnzahl())) {
        *detail = QStringLiteral("table definition page %1 outside the file").arg(seite);
        return nullptr;
    }
    auto d = std::make_unique<MdbTabelle::Impl>();
    d->kern = kern;
    d->name = name;
    d->mdb = mdb_clone_handle(kern->mdb);
    if (!d->mdb) {
        *detail = QStringLiteral("libmdb could not clone its handle");
        return nullptr;
    }
    pinneUtf8(d->mdb, kern->jetVersion, kern->codePage);

    d->eintrag.mdb = d->mdb;
    d->eintrag.object_type = MDB_TABLE;
    d->eintrag.table_pg = seite;
    const QByteArray utf8 = name.toUtf8().left(MDB_MAX_OBJ_NAME);
    std::memcpy(d->eintrag.object_name, utf8.constData(), size_t(utf8.size()));

    d->tabelle = mdb_read_table(&d->eintrag);
    if (!d->tabelle) {
        *detail = QStringLiteral("libmdb cannot read the definition of table \"%1\" on page %2")
                      .arg(name)
                      .arg(seite);
        return nullptr;
    }
    MdbTableDef* t = d->tabelle;
    // The row walk indexes a 256-entry field array by column and reads the usage map
    // without checking its size or kind.
    if (t->num_cols == 0 || t->num_cols > MDB_MAX_COLS) {
        *detail = QStringLiteral("table \"%1\": %2 columns").arg(name).arg(t->num_cols);
        return nullptr;
    }
    if (!t->usage_map || t->map_sz < 5 || (t->usage_map[0] != 0 && t->usage_map[0] != 1)) {
        *detail = QStringLiteral("table \"%1\": no usable page map").arg(name);
        return nullptr;
    }
    if (!mdb_read_columns(t) || !t->columns || t->columns->len != t->num_cols) {
        *detail = QStringLiteral("table \"%1\": columns unreadable").arg(name);
        return nullptr;
    }
    for (unsigned int i = 0; i < t->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        d->spalten.append(col);
        d->spaltenNamen.append(fromMdbName(col->name));
        switch (col->col_type) {
        case MDB_BOOL:
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_DATETIME:
        case MDB_BINARY:
        case MDB_TEXT:
        case MDB_OLE:
        case MDB_MEMO:
        case MDB_REPID:
        case MDB_NUMERIC:
        case MDB_COMPLEX:
            d->typen.append(MdbTabelle::Typ(col->col_type));
            break;
        default:
            d->typen.append(MdbTabelle::Typ::Unbekannt);
        }
    }
    // The stored count is the definition's word only; a damaged one (one changed byte
    // gives two thousand million rows) may not make a reader reserve gigabytes. More rows
    // than the file has room for is damage.
    const qint64 hoechstens = kern->seitenAnzahl() * kZeilenJeSeite;
    d->zeilenAnzahl = qMin<qint64>(t->num_rows, hoechstens);
    if (qint64(t->num_rows) > hoechstens)
        d->beschaedigt = true;
    mdb_rewind_table(t);
    return d;
}

// ---------------------------------------------------------------------------------------------

MdbDatei::MdbDatei() = default;
MdbDatei::~MdbDatei() = default;

bool MdbDatei::fail(Fehler fehler, const QString& detail)
{
    m_kern.reset();
    m_fehler = fehler;
    m_detail = detail;
    return false;
}

MdbDatei::Fehler MdbDatei::pruefeKopf(
    const QByteArray& kopf, qint64 dateiGroesse, int* jetVersion, QString* detail)
{
    static constexpr char kJet[] = "\x00\x01\x00\x00Standard Jet DB";
    static constexpr char kAce[] = "\x00\x01\x00\x00Standard ACE DB";
    constexpr int kSignatur = 20; // the signature with its terminating NUL
    constexpr int kVersion = 0x14;
    *jetVersion = 0;
    if (dateiGroesse <= 0 || kopf.isEmpty()) {
        *detail = QStringLiteral("empty file");
        return Fehler::KeineJetDatei;
    }
    if (kopf.size() <= kVersion) {
        *detail = QStringLiteral("%1 bytes, too short for a Jet header").arg(kopf.size());
        return Fehler::KeineJetDatei;
    }
    if (std::memcmp(kopf.constData(), kAce, kSignatur) == 0) {
        *detail = QStringLiteral("ACE (.accdb) file");
        return Fehler::VersionNichtUnterstuetzt;
    }
    if (std::memcmp(kopf.constData(), kJet, kSignatur) != 0) {
        *detail = QStringLiteral("no Jet signature");
        return Fehler::KeineJetDatei;
    }
    const auto version = static_cast<unsigned char>(kopf[kVersion]);
    if (version > 1) {
        *detail = QStringLiteral("Jet format version byte %1").arg(version);
        return Fehler::VersionNichtUnterstuetzt;
    }
    const int seite = version == 0 ? 2048 : 4096;
    if (dateiGroesse % seite != 0) {
        *detail = QStringLiteral("size %1 is not a whole number of %2-byte pages (truncated)")
                      .arg(dateiGroesse)
                      .arg(seite);
        return Fehler::Beschaedigt;
    }
    if (dateiGroesse < 3 * qint64(seite)) {
        *detail = QStringLiteral("%1 pages, the catalog needs at least 3").arg(dateiGroesse / seite);
        return Fehler::Beschaedigt;
    }
    *jetVersion = version == 0 ? 3 : 4;
    return Fehler::Keiner;
}

bool MdbDatei::open(const QString& path)
{
    close();
    m_fehler = Fehler::Keiner;
    m_detail.clear();

    const QFileInfo info(path);
    if (!info.exists())
        return fail(Fehler::DateiFehlt, QStringLiteral("no such file"));
    if (!info.isFile())
        return fail(Fehler::KeinZugriff, QStringLiteral("not a regular file"));
    QFile datei(info.absoluteFilePath());
    if (!datei.open(QIODevice::ReadOnly))
        return fail(Fehler::KeinZugriff, datei.errorString());
    const qint64 groesse = datei.size();
    const QByteArray kopf = datei.read(4096);
    datei.close();

    int version = 0;
    QString detail;
    const Fehler kopfFehler = pruefeKopf(kopf, groesse, &version, &detail);
    if (kopfFehler != Fehler::Keiner)
        return fail(kopfFehler, detail);

    auto kern = std::make_shared<MdbDateiKern>();
    kern->path = path;
    kern->jetVersion = version;
    kern->seitenGroesse = version == 3 ? 2048 : 4096;
    kern->dateiGroesse = groesse;
    // Read-only stream: libmdb never gets a handle it could write through.
    kern->mdb = mdb_open(QFile::encodeName(info.absoluteFilePath()).constData(), MDB_NOFLAGS);
    if (!kern->mdb)
        return fail(Fehler::Beschaedigt, QStringLiteral("libmdb refused the file"));
    // The file may have changed between the check and libmdb's open.
    if (int(kern->mdb->f->jet_version) != (version == 3 ? MDB_VER_JET3 : MDB_VER_JET4)
        || kern->mdb->fmt->pg_size != kern->seitenGroesse)
        return fail(Fehler::Beschaedigt, QStringLiteral("the file changed while it was opened"));
    kern->codePage = kern->mdb->f->code_page;
    kern->windows1252 = kern->codePage == 1252 || kern->codePage == 0;
    pinneUtf8(kern->mdb, kern->jetVersion, kern->codePage);

    // libmdb decrypts pages of encrypted files, so page 2 is checked through it.
    if (mdb_read_pg(kern->mdb, kKatalogSeite) != kern->seitenGroesse
        || kern->mdb->pg_buf[0] != MDB_PAGE_TABLE)
        return fail(Fehler::Beschaedigt, QStringLiteral("no table definition on page 2"));

    // The catalog, read without object properties (libmdb's own catalog reader parses
    // their blobs and can spin on damaged ones).
    auto katalog = MdbTabelle::Impl::oeffne(kern, QStringLiteral("MSysObjects"), kKatalogSeite, &detail);
    if (!katalog)
        return fail(Fehler::Beschaedigt, detail);
    MdbTabelle tabelle(std::move(katalog));
    const int id = tabelle.columnIndex(QStringLiteral("Id"));
    const int name = tabelle.columnIndex(QStringLiteral("Name"));
    const int typ = tabelle.columnIndex(QStringLiteral("Type"));
    const int flags = tabelle.columnIndex(QStringLiteral("Flags"));
    if (id < 0 || name < 0 || typ < 0 || flags < 0)
        return fail(Fehler::Beschaedigt, QStringLiteral("catalog without Id, Name, Type or Flags"));
    while (tabelle.next()) {
        if ((tabelle.integer(typ) & 0x7F) != MDB_TABLE)
            continue;
        MdbDateiKern::Tabelle t;
        t.name = tabelle.text(name);
        t.seite = quint32(tabelle.integer(id)) & 0x00FFFFFF;
        t.system = (quint32(tabelle.integer(flags)) & kSystemFlags) != 0
            || t.name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
        if (!t.name.isEmpty())
            kern->tabellen.append(t);
    }
    if (tabelle.isDamaged())
        return fail(Fehler::Beschaedigt, QStringLiteral("catalog damaged"));

    m_kern = std::move(kern);
    return true;
}

void MdbDatei::close()
{
    m_kern.reset();
}

bool MdbDatei::isOpen() const
{
    return m_kern != nullptr;
}

QString MdbDatei::filePath() const
{
    return m_kern ? m_kern->path : QString();
}

int MdbDatei::jetVersion() const
{
    return m_kern ? m_kern->jetVersion : 0;
}

int MdbDatei::codePage() const
{
    return m_kern ? m_kern->codePage : 0;
}

QStringList MdbDatei::tableNames() const
{
    QStringList namen;
    if (m_kern)
        for (const auto& t : m_kern->tabellen)
            if (!t.system)
                namen.append(t.name);
    return namen;
}

bool MdbDatei::hasTable(const QString& name) const
{
    return m_kern && m_kern->finde(name);
}

std::unique_ptr<MdbTabelle> MdbDatei::openTable(const QString& name)
{
    if (!m_kern) {
        m_fehler = Fehler::TabelleFehlt;
        m_detail = QStringLiteral("file not open");
        return nullptr;
    }
    const MdbDateiKern::Tabelle* t = m_kern->finde(name);
    if (!t) {
        m_fehler = Fehler::TabelleFehlt;
        m_detail = QStringLiteral("no table \"%1\"").arg(name);
        return nullptr;
    }
    QString detail;
    auto impl = MdbTabelle::Impl::oeffne(m_kern, t->name, t->seite, &detail);
    if (!impl) {
        m_fehler = Fehler::Beschaedigt;
        m_detail = detail;
        return nullptr;
    }
    return std::unique_ptr<MdbTabelle>(new MdbTabelle(std::move(impl)));
}

// ---------------------------------------------------------------------------------------------

MdbTabelle::MdbTabelle(std::unique_ptr<Impl> impl)
    : d(std::move(impl))
{
}

MdbTabelle::~MdbTabelle() = default;

QString MdbTabelle::name() const
{
    return d->name;
}

int MdbTabelle::columnCount() const
{
    return int(d->spalten.size());
}

QString MdbTabelle::columnName(int column) const
{
    return d->spaltenNamen.value(column);
}

int MdbTabelle::columnIndex(const QString& name) const
{
    for (int i = 0; i < d->spaltenNamen.size(); ++i)
        if (d->spaltenNamen[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

MdbTabelle::Typ MdbTabelle::columnType(int column) const
{
    return d->typen.value(column, Typ::Unbekannt);
}

qint64 MdbTabelle::rowCount() const
{
    return d->zeilenAnzahl;
}

void MdbTabelle::rewind()
{
    mdb_rewind_table(d->tabelle);
    d->walkGemerkt = false;
    d->zeile = false;
    d->amEnde = false;
    d->gelesen = 0;
}

bool MdbTabelle::next()
{
    d->zeile = false;
    if (d->amEnde)
        return false;
    if (d->walkGemerkt && !d->stelleWalkWiederHer()) {
        d->amEnde = true;
        d->beschaedigt = true;
        return false;
    }
    if (!mdb_fetch_row(d->tabelle)) {
        d->amEnde = true;
        if (d->gelesen < rowCount())
            d->beschaedigt = true;
        return false;
    }
    ++d->gelesen;
    d->zeile = true;
    return true;
}

bool MdbTabelle::findKey(int column, qint64 key)
{
    d->merkeWalk();
    d->zeile = false;
    if (column < 0 || column >= columnCount())
        return false;
    if (d->schluesselSpalte != column) {
        // One walk over the whole table builds the map; the first row of a key wins.
        d->schluessel.clear();
        d->schluesselSpalte = column;
        mdb_rewind_table(d->tabelle);
        qint64 anzahl = 0;
        while (mdb_fetch_row(d->tabelle)) {
            ++anzahl;
            d->zeile = true;
            bool ok = false;
            const qint64 wert = d->ganzzahl(column, true, &ok);
            d->zeile = false;
            // The row just read lies in the page in the buffer, one before libmdb's row cursor.
            if (ok && !d->schluessel.contains(wert))
                d->schluessel.insert(wert, { guint32(d->mdb->cur_pg), d->tabelle->cur_row - 1 });
        }
        if (anzahl < rowCount())
            d->beschaedigt = true;
    }
    const auto it = d->schluessel.constFind(key);
    if (it == d->schluessel.cend())
        return false;
    if (mdb_read_pg(d->mdb, it->seite) != d->seitenGroesse() || !mdb_read_row(d->tabelle, it->zeile)) {
        d->beschaedigt = true;
        return false;
    }
    d->zeile = true;
    return true;
}

bool MdbTabelle::hasRow() const
{
    return d->zeile;
}

bool MdbTabelle::isDamaged() const
{
    return d->beschaedigt;
}

bool MdbTabelle::isNull(int column) const
{
    const unsigned char* p = nullptr;
    int len = 0;
    if (!d->wert(column, p, len))
        return true;
    return d->spalten[column]->col_type != MDB_BOOL && len == 0;
}

qint32 MdbTabelle::integer(int column, bool* ok) const
{
    bool gut = false;
    const qint64 wert = d->ganzzahl(column, false, &gut);
    if (ok)
        *ok = gut;
    return qint32(wert);
}

qint64 MdbTabelle::integer64(int column, bool* ok) const
{
    return d->ganzzahl(column, true, ok);
}

COleDateTime MdbTabelle::date(int column) const
{
    const COleDateTime ungueltig(0.0, COleDateTime::invalid);
    const unsigned char* p = nullptr;
    int len = 0;
    if (!d->wert(column, p, len) || d->spalten[column]->col_type != MDB_DATETIME)
        return ungueltig;
    if (len == 0)
        return COleDateTime::Null();
    if (len != 8) {
        d->beschaedigt = true;
        return ungueltig;
    }
    const quint64 bits = quint64(le32(p)) | (quint64(le32(p + 4)) << 32);
    double tage = 0;
    std::memcpy(&tage, &bits, sizeof tage);
    if (!std::isfinite(tage) || tage < OleDate::kMinDate || tage > OleDate::kMaxDate)
        return ungueltig;
    return COleDateTime(tage);
}

QString MdbTabelle::text(int column) const
{
    const unsigned char* p = nullptr;
    int len = 0;
    if (!d->wert(column, p, len))
        return {};
    const int typ = d->spalten[column]->col_type;
    switch (typ) {
    case MDB_TEXT:
        return d->dekodiere(p, len);
    case MDB_MEMO: {
        const QByteArray bytes = d->langerWert(p, len);
        return d->dekodiere(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    }
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX: {
        bool ok = false;
        const qint64 wert = d->ganzzahl(column, false, &ok);
        return ok && (typ == MDB_BOOL || len) ? QString::number(wert) : QString();
    }
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_DATETIME:
    case MDB_REPID:
    case MDB_NUMERIC: {
        if (len == 0)
            return {};
        if (len != Impl::festeLaenge(typ)) {
            d->beschaedigt = true;
            return {};
        }
        const MdbColumn* col = d->spalten[column];
        char* s = typ == MDB_NUMERIC
            ? mdb_numeric_to_string(d->mdb, col->cur_value_start, col->col_scale, col->col_prec)
            : mdb_col_to_string(d->mdb, d->mdb->pg_buf, col->cur_value_start, typ, len);
        const QString out = s ? QString::fromUtf8(s) : QString();
        g_free(s);
        return out;
    }
    default:
        return {};
    }
}

QByteArray MdbTabelle::blob(int column) const
{
    const unsigned char* p = nullptr;
    int len = 0;
    if (!d->wert(column, p, len))
        return {};
    const int typ = d->spalten[column]->col_type;
    if (typ == MDB_OLE || typ == MDB_MEMO)
        return d->langerWert(p, len);
    return QByteArray(reinterpret_cast<const char*>(p), len);
}
