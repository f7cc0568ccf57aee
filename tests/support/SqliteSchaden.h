#pragma once
// Known kinds of damage to an SQLite database file, made by the tests themselves: the b-tree
// pages of a table are found through the schema (SQLite's C API) and the file's page headers,
// then one page is overwritten with bytes no page can start with. Shared by the core's and
// the main window's tests of damaged databases.

#include "tests/support/TempTree.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace sqliteschaden {

/// Page size and root page of the table `pszTabelle` of `strDatei`; the root 0 when the
/// table is missing.
struct TabellenWurzel
{
    qint64 nSeitengroesse = 0;
    qint64 nWurzel = 0;
};

inline TabellenWurzel wurzel(const QString& strDatei, const char* pszTabelle)
{
    TabellenWurzel w;
    sqlite3* pDB = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(strDatei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* p = nullptr;
        if (sqlite3_prepare_v2(pDB, "PRAGMA page_size", -1, &p, nullptr) == SQLITE_OK
            && sqlite3_step(p) == SQLITE_ROW)
            w.nSeitengroesse = sqlite3_column_int64(p, 0);
        sqlite3_finalize(p);
        p = nullptr;
        if (sqlite3_prepare_v2(
                pDB, "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &p, nullptr)
                == SQLITE_OK
            && sqlite3_bind_text(p, 1, pszTabelle, -1, SQLITE_STATIC) == SQLITE_OK
            && sqlite3_step(p) == SQLITE_ROW)
            w.nWurzel = sqlite3_column_int64(p, 0);
        sqlite3_finalize(p);
    }
    sqlite3_close(pDB);
    return w;
}

inline quint32 be16(const QByteArray& b, qsizetype at)
{
    return (quint32(quint8(b[at])) << 8) | quint8(b[at + 1]);
}

inline quint32 be32(const QByteArray& b, qsizetype at)
{
    return (be16(b, at) << 16) | be16(b, at + 2);
}

/// The b-tree page type at the start of page `nSeite` (0x05 interior, 0x0D leaf of a
/// table); 0 outside the file.
inline int seitenTyp(const QByteArray& datei, qint64 nSeite, qint64 nSeitengroesse)
{
    const qint64 nKopf = (nSeite - 1) * nSeitengroesse + (nSeite == 1 ? 100 : 0);
    return nSeite > 0 && nKopf < datei.size() ? quint8(datei[nKopf]) : 0;
}

/// Which leaf page of a table: the first, the one in the middle, the last.
enum class Lage { Erste, Mitte, Letzte };

/// The number of a leaf page of the table b-tree of `pszTabelle` at `lage`: from the root down
/// through the first, middle or last child of each interior page. 0 when the table has no
/// interior page (too small to have more than one leaf).
inline qint64 blattseite(const QString& strDatei, const char* pszTabelle, qint64& nSeitengroesse, Lage lage)
{
    const TabellenWurzel w = wurzel(strDatei, pszTabelle);
    nSeitengroesse = w.nSeitengroesse;
    qint64 nSeite = w.nWurzel;
    const QByteArray datei = TempTree::read(strDatei);
    bool bInnen = false;
    for (;;) {
        const qsizetype nAnfang = (nSeite - 1) * nSeitengroesse;
        const qsizetype nKopf = nAnfang + (nSeite == 1 ? 100 : 0);
        if (nSeite <= 0 || nAnfang + nSeitengroesse > datei.size())
            return 0;
        const auto nTyp = quint8(datei[nKopf]);
        if (nTyp == 0x0D)
            return bInnen ? nSeite : 0;
        if (nTyp != 0x05)
            return 0;
        bInnen = true;
        // Interior table page: 12-byte header whose last four bytes are the right-most
        // child, then the cell pointers; each cell starts with the child's page number.
        const quint32 nZellen = be16(datei, nKopf + 3);
        if (lage == Lage::Letzte) {
            nSeite = be32(datei, nKopf + 8);
            continue;
        }
        const quint32 nZelle = be16(datei, nKopf + 12 + 2 * (lage == Lage::Erste ? 0 : nZellen / 2));
        nSeite = be32(datei, nAnfang + nZelle);
    }
}

/// Overwrites page `nSeite` of `strDatei` with bytes no page can start with.
inline void ueberschreibe(const QString& strDatei, qint64 nSeite, qint64 nSeitengroesse)
{
    QFile f(strDatei);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((nSeite - 1) * nSeitengroesse));
    ASSERT_EQ(f.write(QByteArray(int(nSeitengroesse), '\xEE')), nSeitengroesse);
}

/// A varint of the file format at `at` (moved past it).
inline qint64 varint(const QByteArray& b, qsizetype& at)
{
    quint64 n = 0;
    for (int i = 0; i < 9 && at < b.size(); ++i) {
        const auto c = quint8(b[at++]);
        if (i == 8)
            return qint64((n << 8) | c);
        n = (n << 7) | (c & 0x7f);
        if (!(c & 0x80))
            break;
    }
    return qint64(n);
}

/// The row keys held by the table leaf page `nSeite`, in the page's order.
inline QList<qint64> blattSchluessel(const QByteArray& datei, qint64 nSeite, qint64 nSeitengroesse)
{
    QList<qint64> schluessel;
    const qsizetype nAnfang = (nSeite - 1) * nSeitengroesse;
    const qsizetype nKopf = nAnfang + (nSeite == 1 ? 100 : 0);
    if (seitenTyp(datei, nSeite, nSeitengroesse) != 0x0D)
        return schluessel;
    const quint32 nZellen = be16(datei, nKopf + 3);
    for (quint32 i = 0; i < nZellen; ++i) {
        qsizetype at = nAnfang + be16(datei, nKopf + 8 + 2 * i);
        varint(datei, at); // the payload's length
        schluessel.append(varint(datei, at));
    }
    return schluessel;
}

/// The first overflow page of the row `nKey` of `pszTabelle` (a row too long for its leaf
/// page); 0 when the row is not found or fits its page.
inline qint64 ueberlaufseite(const QString& strDatei, const char* pszTabelle, qint64 nKey)
{
    const TabellenWurzel w = wurzel(strDatei, pszTabelle);
    const qint64 nGroesse = w.nSeitengroesse;
    const QByteArray datei = TempTree::read(strDatei);
    qint64 nSeite = w.nWurzel;
    for (int nTiefe = 0; nTiefe < 10 && nSeite > 0; ++nTiefe) {
        const qsizetype nAnfang = (nSeite - 1) * nGroesse;
        const qsizetype nKopf = nAnfang + (nSeite == 1 ? 100 : 0);
        if (nAnfang + nGroesse > datei.size())
            return 0;
        const quint32 nZellen = be16(datei, nKopf + 3);
        if (quint8(datei[nKopf]) == 0x05) {
            // The first child whose divider key is not below the key, else the right-most.
            qint64 nKind = be32(datei, nKopf + 8);
            for (quint32 i = 0; i < nZellen; ++i) {
                qsizetype at = nAnfang + be16(datei, nKopf + 12 + 2 * i);
                const qint64 nLinks = be32(datei, at);
                at += 4;
                if (nKey <= varint(datei, at)) {
                    nKind = nLinks;
                    break;
                }
            }
            nSeite = nKind;
            continue;
        }
        if (quint8(datei[nKopf]) != 0x0D)
            return 0;
        for (quint32 i = 0; i < nZellen; ++i) {
            qsizetype at = nAnfang + be16(datei, nKopf + 8 + 2 * i);
            const qint64 nLaenge = varint(datei, at);
            if (varint(datei, at) != nKey)
                continue;
            // How much of a long record stays on its leaf page before the rest moves to overflow
            // pages (a file without reserved bytes per page): all of it up to the page size less 35.
            const qint64 nMax = nGroesse - 35;
            if (nLaenge <= nMax)
                return 0;
            const qint64 nMin = ((nGroesse - 12) * 32 / 255) - 23;
            const qint64 k = nMin + ((nLaenge - nMin) % (nGroesse - 4));
            return be32(datei, at + (k <= nMax ? k : nMin));
        }
        return 0;
    }
    return 0;
}

/// Overwrites the leaf page of `pszTabelle` at `lage` (the middle one by default): the rows
/// on it are lost, those before and behind it stay readable. The keys of the lost rows go
/// into `pVerloren`.
inline void beschaedigeBlatt(const QString& strDatei, const char* pszTabelle,
    QList<qint64>* pVerloren = nullptr, Lage lage = Lage::Mitte)
{
    qint64 nSeitengroesse = 0;
    const qint64 nSeite = blattseite(strDatei, pszTabelle, nSeitengroesse, lage);
    ASSERT_GT(nSeite, 1) << pszTabelle;
    if (pVerloren) {
        *pVerloren = blattSchluessel(TempTree::read(strDatei), nSeite, nSeitengroesse);
        ASSERT_FALSE(pVerloren->isEmpty()) << pszTabelle;
    }
    ueberschreibe(strDatei, nSeite, nSeitengroesse);
}

/// Overwrites the root page of `pszTabelle`, which must be an interior page (the table
/// outgrew one page): no row of the table can be reached or written any more.
inline void beschaedigeWurzel(const QString& strDatei, const char* pszTabelle)
{
    const TabellenWurzel w = wurzel(strDatei, pszTabelle);
    ASSERT_GT(w.nWurzel, 1) << pszTabelle;
    ASSERT_EQ(seitenTyp(TempTree::read(strDatei), w.nWurzel, w.nSeitengroesse), 0x05)
        << "no interior page: " << pszTabelle;
    ueberschreibe(strDatei, w.nWurzel, w.nSeitengroesse);
}

/// Every file below `strOrdner` (which ends in "/") with the SHA-256 of its bytes: a change,
/// a removal or a new file shows in the comparison.
inline QStringList hashes(const QString& strOrdner)
{
    QStringList dateien;
    QDirIterator it(strOrdner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        dateien.append(it.next());
    dateien.sort();
    QStringList ergebnis;
    for (const QString& strDatei : std::as_const(dateien))
        ergebnis.append(strDatei.mid(strOrdner.size()) + u' '
            + QString::fromLatin1(
                QCryptographicHash::hash(TempTree::read(strDatei), QCryptographicHash::Sha256).toHex()));
    return ergebnis;
}

} // namespace sqliteschaden
