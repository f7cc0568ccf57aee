/*
 * Finds table rows by walking the file page by page and decoding table leaf pages one at a time.
 * The page size and the free list must be known before that scan begins. For each cell the scan
 * reads two varints, gathers the payload through its overflow chain and hands it to the record
 * decoder. Pages carry no table name, so the column count alone ties a page to the wanted table.
 */
#include "core/db/LeafRowReader.h"

#include <QtCore/QFile>
#include <QtCore/QSet>
#include <cstring>
#include <optional>

namespace {

constexpr qsizetype kKopfDatei = 100; ///< the file header before page 1's own header
constexpr quint8 kTabellenBlatt = 0x0D;
constexpr qint64 kSperrSeiteAb = 1073741824; ///< the byte the locking page starts at

/// The bytes of the file, bounds-checked: a damaged file may name any offset.
class Bytes
{
public:
    Bytes(const uchar* p, qint64 n)
        : m_p(p)
        , m_n(n)
    {
    }
    qint64 size() const { return m_n; }
    bool has(qint64 at, qint64 n) const { return at >= 0 && n >= 0 && at <= m_n && n <= m_n - at; }
    // The readers from here to data() do not check: a caller must have proved the range, with
    // has() or a page number within the file. Numbers are big-endian, so bytes 0x10 0x00 give
    // 4096.
    quint32 u8(qint64 at) const { return m_p[at]; }
    quint32 u16(qint64 at) const { return (quint32(m_p[at]) << 8) | m_p[at + 1]; }
    quint32 u32(qint64 at) const { return (u16(at) << 16) | u16(at + 2); }
    const uchar* data(qint64 at) const { return m_p + at; }

    /// A varint of the file format at `at` within [.., end); moves `at` past it.
    std::optional<quint64> varint(qint64& at, qint64 end) const
    {
        quint64 n = 0;
        for (int i = 0; i < 9; ++i) {
            if (at >= end || at >= m_n)
                return std::nullopt;
            const quint32 c = m_p[at++];
            // Eight bytes bring 7 bits each and the ninth all 8, which makes 64. Bytes 0x81 0x00
            // give 128.
            if (i == 8)
                return (n << 8) | c;
            n = (n << 7) | (c & 0x7f);
            if (!(c & 0x80))
                return n;
        }
        return std::nullopt;
    }

private:
    const uchar* m_p;
    qint64 m_n;
};

/// A varint read from a payload held in memory.
std::optional<quint64> varint(const QByteArray& b, qsizetype& at)
{
    const Bytes bytes(reinterpret_cast<const uchar*>(b.constData()), b.size());
    qint64 pos = at;
    const std::optional<quint64> n = bytes.varint(pos, b.size());
    at = qsizetype(pos);
    return n;
}

/// The values of the record `payload` when it holds exactly `nSpalten` columns.
bool dekodiere(const QByteArray& payload, int nSpalten, std::vector<LeafRowReader::Value>& werte)
{
    using Art = LeafRowReader::Value::Art;
    qsizetype at = 0;
    const std::optional<quint64> kopf = varint(payload, at);
    // The header length counts its own varint, so it cannot be below at. Comparing unsigned before
    // the cast keeps a huge value from turning negative.
    if (!kopf || *kopf < quint64(at) || *kopf > quint64(payload.size()))
        return false;
    const auto kopfEnde = qsizetype(*kopf);
    std::vector<quint64> typen;
    while (at < kopfEnde) {
        const std::optional<quint64> t = varint(payload, at);
        // Types 10 and 11 are reserved by the format. The varint may run on into the body, hence
        // the second look at kopfEnde.
        if (!t || at > kopfEnde || *t == 10 || *t == 11 || int(typen.size()) >= nSpalten)
            return false;
        typen.push_back(*t);
    }
    if (int(typen.size()) != nSpalten)
        return false;
    werte.assign(size_t(nSpalten), {});
    qsizetype rumpf = kopfEnde;
    for (int i = 0; i < nSpalten; ++i) {
        const quint64 t = typen[size_t(i)];
        LeafRowReader::Value& w = werte[size_t(i)];
        static constexpr int kGroesse[10] = { 0, 1, 2, 3, 4, 6, 8, 8, 0, 0 };
        // From 12 on the type carries the length: 19 is a text of (19 - 12) / 2 = 3 bytes, 18 a
        // blob of 3.
        const quint64 n = t >= 12 ? (t - 12) / 2 : quint64(kGroesse[t]);
        if (n > quint64(payload.size() - rumpf))
            return false;
        const auto* p = reinterpret_cast<const uchar*>(payload.constData()) + rumpf;
        if (t == 0) {
            w.art = Art::Null;
        } else if (t <= 6) {
            // Big-endian two's complement of 1 to 8 bytes.
            quint64 v = (p[0] & 0x80) ? ~quint64(0) : 0;
            // v starts as all ones for a negative number, so the sign survives: the single byte
            // 0xFE gives -2.
            for (quint64 k = 0; k < n; ++k)
                v = (v << 8) | p[k];
            w.art = Art::Integer;
            w.integer = qint64(v);
        } else if (t == 7) {
            quint64 v = 0;
            for (int k = 0; k < 8; ++k)
                v = (v << 8) | p[k];
            w.art = Art::Real;
            std::memcpy(&w.real, &v, sizeof v);
        } else if (t == 8 || t == 9) {
            w.art = Art::Integer;
            w.integer = t == 9 ? 1 : 0;
        } else {
            w.art = (t % 2) ? Art::Text : Art::Blob;
            w.bytes = QByteArray(reinterpret_cast<const char*>(p), qsizetype(n));
        }
        rumpf += qsizetype(n);
    }
    return true;
}

} // namespace

bool LeafRowReader::read(
    const QString& file, int columnCount, const std::function<bool(qint64 key)>& wanted, const RowSink& sink)
{
    QFile datei(file);
    if (columnCount <= 0 || !datei.open(QIODevice::ReadOnly))
        return false;
    const qint64 nDatei = datei.size();
    QByteArray gelesen;
    const uchar* p = nDatei > 0 ? datei.map(0, nDatei) : nullptr;
    if (!p && nDatei > 0) {
        gelesen = datei.readAll();
        if (gelesen.size() != nDatei)
            return false;
        p = reinterpret_cast<const uchar*>(gelesen.constData());
    }
    if (!p)
        return false;
    const Bytes b(p, nDatei);
    if (!b.has(0, kKopfDatei) || std::memcmp(p, "SQLite format 3", 16) != 0)
        return false;
    const quint32 nRoh = b.u16(16);
    const qint64 nSeite = nRoh == 1 ? 65536 : nRoh;
    const qint64 nNutzbar = nSeite - qint64(b.u8(20));
    // Only UTF-8 files: the program writes no other (the texts are bound as UTF-8 bytes).
    if (nSeite < 512 || (nSeite & (nSeite - 1)) != 0 || nNutzbar < 480 || b.u32(56) > 1)
        return false;
    // A cut-off last page is not counted, so pages 1 to nSeiten lie whole in the file and their
    // fixed fields can be read without has().
    const qint64 nSeiten = nDatei / nSeite;

    // The free list's pages hold no live rows, though a leaf page freed whole keeps its
    // old cells: its trunks and their leaves are left out.
    QSet<qint64> frei;
    // A trunk holds the next trunk's number, a leaf count and the leaf numbers. The contains test
    // ends a list that runs in a circle.
    for (qint64 nTrunk = b.u32(32); nTrunk > 0 && nTrunk <= nSeiten && !frei.contains(nTrunk);) {
        frei.insert(nTrunk);
        const qint64 at = (nTrunk - 1) * nSeite;
        const qint64 nBlaetter = b.u32(at + 4);
        for (qint64 k = 0; k < nBlaetter && 8 + 4 * (k + 1) <= nNutzbar; ++k)
            frei.insert(b.u32(at + 8 + 4 * k));
        nTrunk = b.u32(at);
    }

    // The payload of a cell: the page's own part, then the overflow chain.
    const qint64 nMax = nNutzbar - 35;
    const qint64 nMin = ((nNutzbar - 12) * 32 / 255) - 23;
    const auto payload = [&](qint64 at, qint64 nSeitenEnde, quint64 nLaenge, QByteArray& ziel) {
        if (nLaenge > quint64(nDatei))
            return false;
        const auto n = qint64(nLaenge);
        qint64 nLokal = n;
        if (n > nMax) {
            // With 4096 usable bytes nMax is 4061 and nMin 489. A payload of 5000 bytes gives k =
            // 489 + 4511 % 4092 = 908, which leaves 4092 bytes, exactly one full overflow page.
            const qint64 k = nMin + ((n - nMin) % (nNutzbar - 4));
            nLokal = k <= nMax ? k : nMin;
        }
        if (at + nLokal > nSeitenEnde || !b.has(at, nLokal))
            return false;
        ziel = QByteArray(reinterpret_cast<const char*>(b.data(at)), nLokal);
        if (nLokal == n)
            return true;
        if (!b.has(at + nLokal, 4) || at + nLokal + 4 > nSeitenEnde)
            return false;
        qint64 nNaechste = b.u32(at + nLokal);
        for (qint64 nSchritte = 0; ziel.size() < n; ++nSchritte) {
            // Page 1 holds the file header, so a link to 0 or 1 before the payload is complete is
            // a broken chain.
            if (nNaechste <= 1 || nNaechste > nSeiten || nSchritte > nSeiten)
                return false;
            const qint64 nAnfang = (nNaechste - 1) * nSeite;
            const qint64 nTeil = qMin(n - ziel.size(), nNutzbar - 4);
            if (!b.has(nAnfang + 4, nTeil))
                return false;
            ziel.append(reinterpret_cast<const char*>(b.data(nAnfang + 4)), nTeil);
            nNaechste = b.u32(nAnfang);
        }
        return true;
    };

    struct Zeile
    {
        qint64 key;
        std::vector<Value> werte;
    };
    std::vector<Zeile> zeilen;
    QByteArray daten;
    // Page 1 is the root of the schema table, so the scan starts behind it.
    for (qint64 nNr = 2; nNr <= nSeiten; ++nNr) {
        const qint64 nAnfang = (nNr - 1) * nSeite;
        if (frei.contains(nNr) || (nAnfang <= kSperrSeiteAb && kSperrSeiteAb < nAnfang + nSeite)
            || b.u8(nAnfang) != kTabellenBlatt)
            continue;
        const qint64 nEnde = nAnfang + nNutzbar;
        const quint32 nZellen = b.u16(nAnfang + 3);
        if (nZellen == 0 || 8 + 2 * qint64(nZellen) > nNutzbar)
            continue;
        // A page counts only whole: each of its cells must be a record of the table.
        zeilen.clear();
        bool bSeiteGut = true;
        for (quint32 i = 0; i < nZellen && bSeiteGut; ++i) {
            const qint64 nZelle = b.u16(nAnfang + 8 + 2 * qint64(i));
            qint64 at = nAnfang + nZelle;
            // Offsets count from the page's start. A cell may not begin inside the 8-byte header
            // or the pointer array: with 10 cells, anything below 28 is refused.
            if (nZelle < 8 + 2 * qint64(nZellen) || at >= nEnde) {
                bSeiteGut = false;
                break;
            }
            // The length comes before the key in the cell, and each call moves at, so the order of
            // these two lines is fixed.
            const std::optional<quint64> nLaenge = b.varint(at, nEnde);
            const std::optional<quint64> nKey = b.varint(at, nEnde);
            Zeile zeile;
            bSeiteGut = nLaenge && nKey && payload(at, nEnde, *nLaenge, daten)
                && dekodiere(daten, columnCount, zeile.werte);
            if (bSeiteGut) {
                zeile.key = qint64(*nKey);
                zeilen.push_back(std::move(zeile));
            }
        }
        if (!bSeiteGut)
            continue;
        for (const Zeile& zeile : zeilen) {
            if (wanted && !wanted(zeile.key))
                continue;
            // A sink that wants no more rows ends the read as a success. The values belong to
            // zeilen and are gone with the next page, so a sink that keeps them must copy.
            if (!sink(zeile.key, zeile.werte))
                return true;
        }
    }
    return true;
}
