/*
 * Takes captured frames and turns them into numbered picture files, either at once or after the
 * series. Start sets the mode and must come first; StoreFrame then sends each frame to a file, to
 * m_frames or to the cache file. Held-back frames are turned into files by WriteMemoryFrames or
 * ReadCacheFile, and all three ways end in SaveSeriesPicture, which alone advances
 * m_nNaechsteDatei. For the cache file, m_nCacheEnde and m_nDatensaetze cover complete records
 * only, and the read-out goes by that count. Freigeben drops whatever is held, both before a new
 * series and at destruction.
 */
#include "admin/SchnappschussSerie.h"

#include "admin/AdminIds.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/BildBaender.h"
#include "core/image/Compress.h"
#include "core/image/UtilBitmap.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QtEndian>
#include <QtGui/QImageWriter>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

/// From this block size on a frame is packed on every core (one zlib stream all the same).
constexpr qsizetype kSnapBandGrenze = qsizetype(1) << 20;

/// A record's pixel block holds at most what a full load of a picture may hold.
constexpr qint64 kSnapBlockBudget = CUtilBitmap::kFullPixelBudget * 4;

// Every row but the last takes the full stride; the last takes as many whole bytes per pixel as
// the stride has room for. Width 5, height 4, stride 16: 16 * 3 + (16 / 5) * 5 = 63. nBreite must
// not be 0. DatensatzLesen computes the same size from the record's header, so the two formulas
// must stay alike.
qsizetype BlockGroesse(qint64 nStride, qint64 nBreite, qint64 nHoehe)
{
    const qint64 s = nStride < 0 ? -nStride : nStride;
    return qsizetype(s * (nHoehe - 1) + (s / nBreite) * nBreite);
}

void SnapFehlerZeile(const QString& strPfad, const QString& strGrund)
{
    Rueckmeldung().AddFehlerZeile(
        StringTable::format(Res::IDS_BILD_NICHT_GESPEICHERT, { strPfad, strGrund }));
}

} // namespace

CSchnappschussSerie::CSchnappschussSerie(Umgebung umgebung)
    : m_umgebung(std::move(umgebung))
{
    // Filled in once here, so CheckMemory and Start can call it without a test. An empty
    // kompressor stays empty and is handled in WriteCacheRecord.
    if (!m_umgebung.speicher)
        m_umgebung.speicher = &CSchnappschussSerie::SpeicherLesen;
}

CSchnappschussSerie::~CSchnappschussSerie()
{
    Freigeben();
}

QString CSchnappschussSerie::CachePfad() const
{
    return QDir(m_strVerzeichnis).filePath(QString::fromLatin1(kCacheName));
}

QString CSchnappschussSerie::DateiPfad(int nNummer) const
{
    const QString name
        = u"Bild%1.%2"_s.arg(nNummer, 6, 10, QChar(u'0')).arg(m_nDateityp == TYP_BMP ? u"bmp"_s : u"jpg"_s);
    return QDir(m_strVerzeichnis).filePath(name);
}

bool CSchnappschussSerie::IstSerienDatei(const QString& strName)
{
    // Exactly six digits and a lower-case extension are required, so "Bild12.jpg" and
    // "Bild000012.JPG" are not taken for files of the series.
    static const QRegularExpression muster(u"^Bild[0-9]{6}\\.(jpg|bmp)$"_s);
    return muster.match(strName).hasMatch() || strName == QLatin1String(kCacheName);
}

QStringList CSchnappschussSerie::SerienDateien(const QString& strVerzeichnis)
{
    QStringList dateien;
    const QDir dir(strVerzeichnis);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (IstSerienDatei(name))
            dateien.append(dir.filePath(name));
    return dateien;
}

// A line such as "MemTotal: 16000000 kB" is split at its blanks and the second part, in units of
// 1024 bytes, is converted to bytes. If the file cannot be opened both values stay 0, which
// CheckMemory counts as short memory.
SpeicherStand CSchnappschussSerie::SpeicherLesen()
{
    SpeicherStand stand;
    QFile datei(u"/proc/meminfo"_s);
    if (!datei.open(QIODevice::ReadOnly))
        return stand;
    const QList<QByteArray> zeilen = datei.readAll().split('\n');
    for (const QByteArray& zeile : zeilen) {
        const QList<QByteArray> teile = zeile.simplified().split(' ');
        if (teile.size() < 2)
            continue;
        const quint64 kb = teile.at(1).toULongLong();
        if (teile.at(0) == "MemAvailable:")
            stand.verfuegbar = kb * 1024;
        else if (teile.at(0) == "MemTotal:")
            stand.gesamt = kb * 1024;
    }
    return stand;
}

bool CSchnappschussSerie::Start(const QString& strVerzeichnis, int nDateityp, int nCache, int nQualitaet)
{
    // Must run before the members are set anew: it still needs the old m_strCachePfad to delete
    // the earlier cache file.
    Freigeben();
    m_strVerzeichnis = strVerzeichnis;
    // Every value other than TYP_BMP is taken as JPEG.
    m_nDateityp = nDateityp == TYP_BMP ? TYP_BMP : TYP_JPG;
    m_nCache = nCache;
    m_nQualitaet = nQualitaet;
    m_nNaechsteDatei = 1;
    m_bFehler = false;
    m_nGroessterBlock = 0;
    m_nDatensaetze = 0;
    m_nCacheEnde = 0;
    if (m_nCache == CACHE_SPEICHER)
        m_nStartVerfuegbar = m_umgebung.speicher().verfuegbar;
    if (m_nCache != CACHE_PLATTE)
        return true;
    // Room for a block of about 9.9 million bytes. A 1920 x 1080 frame needs 6,220,800 + 62,208 +
    // 12 bytes and fits; for larger ones WriteCacheRecord makes a bigger buffer.
    m_puffer.resize(kStartPuffer);
    m_strCachePfad = CachePfad();
    m_cache.setFileName(m_strCachePfad);
    // Unbuffered, so a failed write shows up at the record it belongs to and not at a later flush.
    if (!m_cache.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_SNAP_DATEI_NICHT_ANLEGBAR, { m_strCachePfad });
        // With the path empty, Freigeben does not try to delete a file that this series never
        // opened.
        m_strCachePfad.clear();
        m_puffer = QByteArray();
        return false;
    }
    return true;
}

bool CSchnappschussSerie::StoreFrame(const QImage& frame)
{
    switch (m_nCache) {
    case CACHE_SPEICHER:
        // The frame is kept before the limit is checked, so the one that reaches the limit is
        // still written by WriteMemoryFrames.
        m_frames.append(frame);
        m_nGehalten += quint64(frame.sizeInBytes());
        return CheckMemory();
    case CACHE_PLATTE:
        return WriteCacheRecord(frame);
    default:
        return SaveSeriesPicture(frame);
    }
}

// With 16 GB in total and 6 GB available at the start, the series ends once less than 1.6 GB is
// available or 3 GB of frames are held. The second limit also ends it when the memory could not be
// read: the start value is 0 then, and any held size reaches it.
bool CSchnappschussSerie::CheckMemory()
{
    const SpeicherStand stand = m_umgebung.speicher();
    const bool knapp = stand.verfuegbar < stand.gesamt / 10 || m_nGehalten >= m_nStartVerfuegbar / 2;
    if (knapp)
        m_bFehler = true;
    return !knapp;
}

bool CSchnappschussSerie::SaveSeriesPicture(const QImage& frame)
{
    const QString pfad = DateiPfad(m_nNaechsteDatei);
    QImageWriter writer(pfad, m_nDateityp == TYP_BMP ? "bmp" : "jpg");
    if (m_nDateityp == TYP_JPG && m_nQualitaet != -1)
        writer.setQuality(m_nQualitaet);
    // The same pixels give the same file whether they came from memory or the cache file.
    if (!writer.write(frame.convertToFormat(QImage::Format_RGB32))) {
        SnapFehlerZeile(pfad, writer.errorString());
        return false;
    }
    // Advanced only after a successful write, so the numbers have no gaps and Dateien() counts
    // finished files.
    ++m_nNaechsteDatei;
    return true;
}

bool CSchnappschussSerie::WriteCacheRecord(const QImage& frame)
{
    if (!m_cache.isOpen() || frame.isNull()) {
        SnapFehlerZeile(m_strCachePfad, m_cache.errorString());
        return false;
    }
    // Three bytes per pixel in the order the record format wants; QImage pads each row to a
    // multiple of four bytes.
    const QImage bgr = frame.convertToFormat(QImage::Format_BGR888);
    const qint32 nBreite = bgr.width();
    const qint32 nHoehe = bgr.height();
    const qint32 nStride = qint32(bgr.bytesPerLine());
    const qsizetype n = BlockGroesse(nStride, nBreite, nHoehe);
    // The rows' padding bytes belong to the block: they are written as zeros, never as
    // whatever the picture's memory held.
    if (m_block.size() < n)
        m_block = QByteArray(n, Qt::Uninitialized);
    for (qint32 y = 0; y < nHoehe; ++y) {
        char* pZeile = m_block.data() + qsizetype(y) * nStride;
        // The last row may be shorter than the stride. Width 5 gives stride 16 and a last row of
        // 15 bytes without padding; width 2 gives stride 8 and a last row of 8 bytes, 2 of them
        // padding that must be zeroed.
        const qsizetype nLaenge = qMin<qsizetype>(nStride, n - qsizetype(y) * nStride);
        std::memcpy(pZeile, bgr.constScanLine(y), size_t(nBreite) * 3);
        if (nLaenge > qsizetype(nBreite) * 3)
            std::memset(pZeile + nBreite * 3, 0, size_t(nLaenge - qsizetype(nBreite) * 3));
    }
    const auto* pBlock = reinterpret_cast<const unsigned char*>(m_block.constData());
    // Packed data can be larger than its source, so one percent (rounded up) and 12 bytes are
    // added: 63 bytes need 63 + 1 + 12 = 76.
    const qsizetype nBedarf = n + (n + 99) / 100 + 12;
    if (m_puffer.size() < nBedarf)
        m_puffer = QByteArray(nBedarf, Qt::Uninitialized);
    // Goes in as the room in the buffer and comes back as the packed length.
    unsigned long nGepackt = static_cast<unsigned long>(m_puffer.size());
    auto* pZiel = reinterpret_cast<unsigned char*>(m_puffer.data());
    int rc = CCompress::STATUS_OK;
    if (m_umgebung.kompressor) {
        rc = m_umgebung.kompressor(pZiel, &nGepackt, pBlock, static_cast<unsigned long>(n), 1);
    } else if (n >= kSnapBandGrenze && imaging::BandThreads(0) > 1) {
        // The interval is kept best when the frame is packed on every core.
        if (!m_pArbeiter)
            m_pArbeiter = std::make_unique<imaging::CBandWorkers>();
        rc = CCompress::CompressBands(
            pZiel, &nGepackt, pBlock, static_cast<unsigned long>(n), 1, *m_pArbeiter);
    } else {
        rc = CCompress::Compress(pZiel, &nGepackt, pBlock, static_cast<unsigned long>(n), 1);
    }
    m_nGroessterBlock = qMax(m_nGroessterBlock, n);

    // A frame that could not be packed is not lost: its block is written raw.
    const bool bZlib = rc == CCompress::STATUS_OK;
    char kopf[kKopfGroesse];
    // The fields lie at offsets 0, 4, 8, 12 and 13 without gaps, 17 bytes in all. DatensatzLesen
    // reads the same offsets, so both must change together.
    qToLittleEndian<quint32>(quint32(nBreite), kopf);
    qToLittleEndian<quint32>(quint32(nHoehe), kopf + 4);
    qToLittleEndian<qint32>(nStride, kopf + 8);
    kopf[12] = char(bZlib ? ART_ZLIB : ART_ROH);
    const quint32 nLaenge = bZlib ? quint32(nGepackt) : quint32(n);
    qToLittleEndian<quint32>(nLaenge, kopf + 13);
    const char* pDaten = bZlib ? m_puffer.constData() : m_block.constData();

    const bool ok = m_cache.write(kopf, kKopfGroesse) == kKopfGroesse
        && m_cache.write(pDaten, nLaenge) == qint64(nLaenge);
    if (!ok) {
        // Only complete records count: cut a partial one off so the read-out never meets it.
        SnapFehlerZeile(m_strCachePfad, m_cache.errorString());
        // m_nCacheEnde still points behind the last complete record here. The position is set back
        // too, so a further record would follow on directly.
        m_cache.resize(m_nCacheEnde);
        m_cache.seek(m_nCacheEnde);
        return false;
    }
    m_nCacheEnde += kKopfGroesse + qint64(nLaenge);
    ++m_nDatensaetze;
    return true;
}

// Reads one record from the current position. The error text is set in advance, so each early
// return carries it; it means something only when the result is false.
bool CSchnappschussSerie::DatensatzLesen(QFile& datei, int nNummer, QImage& bild, QString& strFehler)
{
    strFehler = StringTable::format(Res::IDS_SNAP_DATENSATZ_BESCHAEDIGT, { nNummer });
    char kopf[kKopfGroesse];
    if (datei.read(kopf, kKopfGroesse) != kKopfGroesse)
        return false;
    const quint32 nBreite = qFromLittleEndian<quint32>(kopf);
    const quint32 nHoehe = qFromLittleEndian<quint32>(kopf + 4);
    const qint32 nStride = qFromLittleEndian<qint32>(kopf + 8);
    const quint8 nArt = quint8(kopf[12]);
    const quint32 nLaenge = qFromLittleEndian<quint32>(kopf + 13);
    const qint64 nRest = datei.size() - datei.pos();
    const qint64 nBetrag = nStride < 0 ? -qint64(nStride) : qint64(nStride);
    // Checked before anything is allocated by these values. The width must not be 0 because it
    // divides below, and a stride of at least three bytes per pixel keeps the row copies inside
    // the block.
    if (nBreite == 0 || nHoehe == 0 || (nArt != ART_ZLIB && nArt != ART_ROH) || qint64(nLaenge) > nRest
        || nBetrag < 3 * qint64(nBreite))
        return false;
    // Cannot overflow: a stride of at most 2^31 times fewer than 2^32 rows stays below 2^63.
    const qint64 n = nBetrag * (qint64(nHoehe) - 1) + (nBetrag / nBreite) * nBreite;
    if (n > kSnapBlockBudget)
        return false;
    const QByteArray daten = datei.read(nLaenge);
    if (daten.size() != qsizetype(nLaenge))
        return false;
    QByteArray block;
    if (nArt == ART_ZLIB) {
        block = QByteArray(qsizetype(n), Qt::Uninitialized);
        unsigned long nEntpackt = static_cast<unsigned long>(n);
        // The unpacked length must match the header exactly; with a shorter result the rest of the
        // block would be uninitialized memory.
        if (CCompress::Uncompress(reinterpret_cast<unsigned char*>(block.data()), &nEntpackt,
                reinterpret_cast<const unsigned char*>(daten.constData()), nLaenge)
                != CCompress::STATUS_OK
            || qint64(nEntpackt) != n)
            return false;
    } else {
        if (qint64(nLaenge) != n)
            return false;
        block = daten;
    }
    bild = QImage(int(nBreite), int(nHoehe), QImage::Format_BGR888);
    if (bild.isNull())
        return false;
    for (quint32 y = 0; y < nHoehe; ++y) {
        // Rows run from the top; a negative stride starts the block with the bottom row.
        const qint64 nZeile = nStride >= 0 ? qint64(y) * nBetrag : qint64(nHoehe - 1 - y) * nBetrag;
        std::memcpy(bild.scanLine(int(y)), block.constData() + nZeile, size_t(nBreite) * 3);
    }
    return true;
}

bool CSchnappschussSerie::ReadCacheFile()
{
    // The writing handle is closed first; the records are read through a separate one.
    if (m_cache.isOpen())
        m_cache.close();
    QFile datei(m_strCachePfad);
    if (m_strCachePfad.isEmpty() || !datei.open(QIODevice::ReadOnly)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_SNAP_DATEI_NICHT_OEFFENBAR, { m_strCachePfad });
        // The path is kept here, so Freigeben can still delete the file.
        return false;
    }
    m_nNaechsteDatei = 1;
    bool ok = true;
    // Goes by the count of complete records, not by the end of the file.
    for (int i = 1; i <= m_nDatensaetze; ++i) {
        QImage bild;
        QString strFehler;
        if (!DatensatzLesen(datei, i, bild, strFehler)) {
            SnapFehlerZeile(m_strCachePfad, strFehler);
            ok = false;
            break;
        }
        if (!SaveSeriesPicture(bild)) {
            ok = false;
            break;
        }
        if (m_umgebung.fortschritt)
            m_umgebung.fortschritt(i, m_nDatensaetze);
    }
    datei.close();
    // Reached after a break as well: the file goes even if records were left unread, and the
    // pictures written before stay.
    QFile::remove(m_strCachePfad);
    m_strCachePfad.clear();
    m_nDatensaetze = 0;
    m_puffer = QByteArray();
    return ok;
}

// Numbering goes on from the 1 set by Start, since nothing is written to files while frames are
// held in memory. The first failed write ends the loop, and the frames are freed either way.
bool CSchnappschussSerie::WriteMemoryFrames()
{
    bool ok = true;
    const int nAnzahl = int(m_frames.size());
    for (int i = 0; i < nAnzahl && ok; ++i) {
        ok = SaveSeriesPicture(m_frames.at(i));
        if (m_umgebung.fortschritt)
            m_umgebung.fortschritt(i + 1, nAnzahl);
    }
    m_frames.clear();
    m_nGehalten = 0;
    return ok;
}

// May be called repeatedly. m_nNaechsteDatei is left alone, so Dateien() still answers afterwards,
// and the packing workers stay for the next series.
void CSchnappschussSerie::Freigeben()
{
    m_frames.clear();
    m_nGehalten = 0;
    m_puffer = QByteArray();
    // Closed before it is deleted, because some platforms refuse to remove an open file.
    if (m_cache.isOpen())
        m_cache.close();
    if (!m_strCachePfad.isEmpty())
        QFile::remove(m_strCachePfad);
    m_strCachePfad.clear();
    m_nDatensaetze = 0;
    m_nCacheEnde = 0;
    m_block = QByteArray();
}
