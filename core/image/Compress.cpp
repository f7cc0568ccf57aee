/*
 * Packs and unpacks memory blocks with zlib, either through its one-shot calls or in bands on
 * several cores. In the banded way each worker fills only its own band record with packed bytes,
 * checksum, source length and status. After the bands have run, the caller's thread joins the
 * records in source order between one header and one trailer, so the output does not depend on
 * which band finishes first.
 */
#include "core/image/Compress.h"

#include "core/image/BildBaender.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <cstring>
#include <type_traits>
#include <zlib.h>

static_assert(std::is_same_v<uLong, unsigned long> && std::is_same_v<uLongf, unsigned long>,
    "CCompress passes lengths to zlib unchanged");
// The header repeats these values because it does not include zlib; a mismatch stops the build
// here.
static_assert(CCompress::STATUS_OK == Z_OK && CCompress::STATUS_MEM_ERROR == Z_MEM_ERROR
    && CCompress::STATUS_BUF_ERROR == Z_BUF_ERROR && CCompress::STATUS_DATA_ERROR == Z_DATA_ERROR);

int CCompress::Compress(unsigned char* pDest, unsigned long* pnDestLen, const unsigned char* pSource,
    unsigned long nSourceLen, int nLevel)
{
    return compress2(pDest, pnDestLen, pSource, nSourceLen, nLevel);
}

int CCompress::Uncompress(
    unsigned char* pDest, unsigned long* pnDestLen, const unsigned char* pSource, unsigned long nSourceLen)
{
    return uncompress(pDest, pnDestLen, pSource, nSourceLen);
}

unsigned long CCompress::CompressBound(unsigned long nSourceLen)
{
    return compressBound(nSourceLen);
}

int CCompress::CompressBands(unsigned char* pDest, unsigned long* pnDestLen, const unsigned char* pSource,
    unsigned long nSourceLen, int nLevel, imaging::CBandWorkers& workers)
{
    // Bands of at least 64 KiB: each sync flush costs a few bytes, each band its own window.
    const int nBaender = int(
        qBound<unsigned long>(1, nSourceLen >> 16, static_cast<unsigned long>(qMax(1, workers.threads()))));
    // Rounded up so that the bands cover the whole source: 200000 bytes with 8 threads give 3
    // bands of 66667, 66667 and 66666 bytes.
    const unsigned long nBand = (nSourceLen + nBaender - 1) / nBaender;
    struct Band
    {
        QByteArray daten;
        uLong adler = 1;
        uLong laenge = 0;
        int status = Z_OK;
    };
    QList<Band> baender(nBaender);
    imaging::RunBands(workers, nBaender, 1, [&](int nVon, int nBis) {
        for (int i = nVon; i < nBis; ++i) {
            Band& band = baender[i];
            const unsigned long nAnfang = qMin(nSourceLen, nBand * static_cast<unsigned long>(i));
            const unsigned long nLaenge = qMin(nSourceLen - nAnfang, nBand);
            const bool bLetzter = i == nBaender - 1;
            band.laenge = nLaenge;
            band.adler = adler32(1, pSource + nAnfang, static_cast<uInt>(nLaenge));
            z_stream zs {};
            // Negative window bits give raw deflate without header or trailer, which would
            // otherwise sit in the middle of the joined stream.
            if (deflateInit2(&zs, nLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
                band.status = Z_MEM_ERROR;
                continue;
            }
            band.daten.resize(qsizetype(deflateBound(&zs, nLaenge) + 16));
            zs.next_in = const_cast<Bytef*>(pSource + nAnfang);
            zs.avail_in = static_cast<uInt>(nLaenge);
            zs.next_out = reinterpret_cast<Bytef*>(band.daten.data());
            zs.avail_out = static_cast<uInt>(band.daten.size());
            // A sync flush ends on a byte boundary without a final block, so the next band's bytes
            // can simply follow; only the last band may close the stream.
            const int rc = deflate(&zs, bLetzter ? Z_FINISH : Z_SYNC_FLUSH);
            const bool ok = bLetzter ? rc == Z_STREAM_END : rc == Z_OK && zs.avail_in == 0;
            band.daten.resize(band.daten.size() - qsizetype(zs.avail_out));
            deflateEnd(&zs);
            if (!ok)
                band.status = Z_MEM_ERROR;
        }
    });
    // zlib header: deflate with a 32 KiB window, the fastest level's flag, no dictionary.
    unsigned long nPos = 0;
    // *pnDestLen stays the capacity until everything is written, so each piece is checked against
    // it before copying.
    const auto schreiben = [&](const void* p, unsigned long n) {
        if (nPos + n > *pnDestLen)
            return false;
        std::memcpy(pDest + nPos, p, n);
        nPos += n;
        return true;
    };
    // Read as one big-endian number, the two bytes must be divisible by 31: 0x7801 = 30721 = 31 ×
    // 991.
    const unsigned char kopf[2] = { 0x78, 0x01 };
    if (!schreiben(kopf, 2))
        return Z_BUF_ERROR;
    uLong adler = 1;
    for (const Band& band : std::as_const(baender)) {
        if (band.status != Z_OK)
            return band.status;
        if (!schreiben(band.daten.constData(), static_cast<unsigned long>(band.daten.size())))
            return Z_BUF_ERROR;
        // Combining needs the unpacked length of the band being appended, and the bands in source
        // order.
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.laenge));
    }
    // zlib stores the checksum with its most significant byte first.
    const unsigned char ende[4]
        = { static_cast<unsigned char>(adler >> 24), static_cast<unsigned char>(adler >> 16),
              static_cast<unsigned char>(adler >> 8), static_cast<unsigned char>(adler) };
    if (!schreiben(ende, 4))
        return Z_BUF_ERROR;
    *pnDestLen = nPos;
    return Z_OK;
}
