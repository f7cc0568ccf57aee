/*
 * Turns a PCM WAV file into a 128 kbit/s MP3 with LAME. The job runs through konvertieren: the
 * chunk walk finds format and sample range, then each block is read, brought to 16 bits, encoded
 * and written. At the end the order matters: the flush writes the last frames, the info tag goes
 * over the start, and the commit puts the file in place. Errors and a stop request inside the job
 * come back as KONVERT codes. Jobs share only the atomic test switch; encoder, buffers and files
 * belong to one call.
 */
#include "presentation/media/KonvertMP3.h"

#include "platform/files/AtomicFile.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <lame/lame.h>

namespace {

// -1 follows the truth (linked: there), 0 off, 1 on.
std::atomic<int> s_nLameTest { -1 };

// Lets each early return in konvertieren release the encoder; unique_ptr does not call it for
// null, so a failed lame_init needs no extra care.
struct LameSchliessen
{
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};
using LamePtr = std::unique_ptr<lame_global_flags, LameSchliessen>;

// What the chunk walk found in the WAV file.
struct WavFormat
{
    int nTag = 0;
    int nKanaele = 0;
    int nRate = 0;
    int nBits = 0;
    // Offset of the first sample from the start of the file; the file size when there is no "data"
    // chunk.
    qint64 nDatenStart = 0;
    qint64 nDatenBytes = 0;
};

quint32 le32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 le16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

// Walks the RIFF chunks: "fmt " may stand anywhere before "data"; every other chunk is
// skipped (chunks are padded to an even size). A file that ends without a "data" chunk after
// its "fmt " holds no samples. KONVERT_OK or KONVERT_KEIN_FMT.
int kettenLesen(QFile& wav, WavFormat& format)
{
    const qint64 nGroesse = wav.size();
    char kopf[12];
    if (wav.read(kopf, 12) != 12)
        return CKonvertMP3::KONVERT_KEIN_FMT;
    bool bFmt = false;
    qint64 nPos = 12;
    while (nPos + 8 <= nGroesse) {
        char chunk[8];
        if (!wav.seek(nPos) || wav.read(chunk, 8) != 8)
            break;
        // Kept in 64 bits, so a length near 4 GiB neither turns negative nor overflows the
        // position.
        const qint64 nLaenge = le32(chunk + 4);
        const qint64 nInhalt = nPos + 8;
        if (memcmp(chunk, "fmt ", 4) == 0) {
            // The first 16 bytes hold all that is needed. A longer chunk does no harm, since the
            // next seek is absolute.
            char fmt[16];
            if (nLaenge < 16 || wav.read(fmt, 16) != 16)
                return CKonvertMP3::KONVERT_KEIN_FMT;
            format.nTag = le16(fmt);
            format.nKanaele = le16(fmt + 2);
            format.nRate = int(le32(fmt + 4));
            format.nBits = le16(fmt + 14);
            bFmt = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (!bFmt)
                return CKonvertMP3::KONVERT_KEIN_FMT;
            format.nDatenStart = nInhalt;
            // A recording cut short counts with what is there.
            format.nDatenBytes = std::min(nLaenge, nGroesse - nInhalt);
            return CKonvertMP3::KONVERT_OK;
        }
        // A chunk at 12 with length 17 has its content at 20, so the next one starts at 20 + 17 +
        // 1 = 38.
        nPos = nInhalt + nLaenge + (nLaenge & 1);
    }
    if (!bFmt)
        return CKonvertMP3::KONVERT_KEIN_FMT;
    format.nDatenStart = nGroesse;
    format.nDatenBytes = 0;
    return CKonvertMP3::KONVERT_OK;
}

// Widens or narrows `nWerte` samples of `nBits` bits at `pRoh` to 16 bits in `pZiel`.
void nach16Bit(const char* pRoh, qsizetype nWerte, int nBits, qint16* pZiel)
{
    switch (nBits) {
    case 8:
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        for (qsizetype i = 0; i < nWerte; ++i)
            pZiel[i] = qint16((int(quint8(pRoh[i])) - 128) * 256);
        break;
    case 16:
        for (qsizetype i = 0; i < nWerte; ++i)
            pZiel[i] = qFromLittleEndian<qint16>(pRoh + 2 * i);
        break;
    case 24:
        // Skips the low byte and keeps the upper two, without rounding: the bytes 56 34 12 (hex)
        // give 0x1234.
        for (qsizetype i = 0; i < nWerte; ++i)
            pZiel[i] = qFromLittleEndian<qint16>(pRoh + 3 * i + 1);
        break;
    default: // 32
        for (qsizetype i = 0; i < nWerte; ++i)
            pZiel[i] = qFromLittleEndian<qint16>(pRoh + 4 * i + 2);
        break;
    }
}

int konvertieren(CKonvertMP3::KONVERT_AUFTRAG& a)
{
    QFile wav(a.strWav);
    if (!wav.open(QIODevice::ReadOnly))
        return CKonvertMP3::KONVERT_DATEI;
    // The MP3 goes to a temporary file beside the target; only a finished file replaces it.
    QSaveFile mp3(a.strMp3);
    // Without the fallback, open fails where no temporary file can be made, instead of writing
    // straight into the target.
    mp3.setDirectWriteFallback(false);
    if (!mp3.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return CKonvertMP3::KONVERT_DATEI;
    const auto fehler = [&mp3](int nCode) {
        mp3.cancelWriting();
        mp3.commit(); // removes the temporary file
        return nCode;
    };

    WavFormat format;
    if (const int nCode = kettenLesen(wav, format); nCode != CKonvertMP3::KONVERT_OK)
        return fehler(nCode);
    if (format.nTag != 1
        || !(format.nBits == 8 || format.nBits == 16 || format.nBits == 24 || format.nBits == 32))
        return fehler(CKonvertMP3::KONVERT_KEIN_PCM);
    if (format.nRate != 32000 && format.nRate != 44100 && format.nRate != 48000)
        return fehler(CKonvertMP3::KONVERT_SAMPLERATE);

    LamePtr gf(lame_init());
    if (!gf)
        return fehler(CKonvertMP3::KONVERT_INIT);
    lame_set_num_channels(gf.get(), format.nKanaele);
    lame_set_in_samplerate(gf.get(), format.nRate);
    lame_set_out_samplerate(gf.get(), 0);
    lame_set_mode(gf.get(), format.nKanaele == 1 ? MONO : STEREO);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_brate(gf.get(), 128);
    lame_set_emphasis(gf.get(), 0);
    lame_set_copyright(gf.get(), 0);
    lame_set_original(gf.get(), 1);
    lame_set_error_protection(gf.get(), 0);
    lame_set_extension(gf.get(), 0);
    lame_set_strict_ISO(gf.get(), 0);
    lame_set_disable_reservoir(gf.get(), 1);
    lame_set_bWriteVbrTag(gf.get(), 1);
    // The channel count must be checked before nBlock is formed, because zero channels would make
    // it a divisor of zero below.
    if (format.nKanaele < 1 || format.nKanaele > 2 || lame_init_params(gf.get()) < 0)
        return fehler(CKonvertMP3::KONVERT_INIT);

    // A few frames per chunk: fewer calls, the same output.
    const int nProKanal = lame_get_framesize(gf.get()) * 8;
    // Bytes of one sample over all channels: 24-bit stereo gives 3 * 2 = 6.
    const int nBlock = format.nBits / 8 * format.nKanaele;
    std::vector<char> roh;
    std::vector<qint16> pcm;
    std::vector<unsigned char> aus;
    try {
        roh.resize(size_t(nProKanal) * nBlock);
        pcm.resize(size_t(nProKanal) * format.nKanaele);
        // LAME's worst case for one call, 1.25 * samples + 7200: with 1152 samples a frame, 9216
        // samples need 11520 + 7200 = 18720 bytes.
        aus.resize(size_t(nProKanal) * 5 / 4 + 7200);
    } catch (const std::bad_alloc&) {
        return fehler(CKonvertMP3::KONVERT_SPEICHER);
    }
    // Zero bytes count as success, since the encoder may hold samples back. Negative results are
    // error codes and must be caught before this call. The array wraps `aus` without copying it.
    const auto schreiben = [&mp3, &aus](int nBytes) {
        return nBytes <= 0
            || AtomicFile::writeAll(
                mp3, QByteArray::fromRawData(reinterpret_cast<const char*>(aus.data()), nBytes));
    };

    QElapsedTimer uhr;
    uhr.start();
    qint64 nLetzte = 0;
    const auto melden = [&](qint64 nGelesen) {
        if (!a.fortschritt)
            return;
        // An empty recording reports 100 percent instead of dividing by zero.
        const double dProzent
            = format.nDatenBytes > 0 ? double(nGelesen) * 100.0 / double(format.nDatenBytes) : 100.0;
        a.fortschritt(QString::asprintf("%0.2f%%", dProzent), a.pUser);
        nLetzte = uhr.elapsed();
    };

    if (!wav.seek(format.nDatenStart))
        return fehler(CKonvertMP3::KONVERT_DATEI);
    qint64 nGelesen = 0;
    while (nGelesen < format.nDatenBytes) {
        if (a.stop.stop_requested())
            return fehler(CKonvertMP3::KONVERT_ABGEBROCHEN);
        // Stops at the end of the samples, so chunks after "data" are not encoded as sound.
        const qint64 nWill = std::min<qint64>(qint64(roh.size()), format.nDatenBytes - nGelesen);
        const qint64 nBytes = wav.read(roh.data(), nWill);
        if (nBytes < 0)
            return fehler(CKonvertMP3::KONVERT_DATEI);
        // Whole samples over all channels only; a broken last block is dropped.
        const int nSamples = int(nBytes / nBlock);
        if (nSamples == 0)
            break;
        nach16Bit(roh.data(), qsizetype(nSamples) * format.nKanaele, format.nBits, pcm.data());
        // Both calls take the count per channel, not the total number of values.
        const int nMp3 = format.nKanaele == 1
            ? lame_encode_buffer(gf.get(), pcm.data(), nullptr, nSamples, aus.data(), int(aus.size()))
            : lame_encode_buffer_interleaved(gf.get(), pcm.data(), nSamples, aus.data(), int(aus.size()));
        if (nMp3 < 0)
            return fehler(CKonvertMP3::KONVERT_ENCODE);
        if (!schreiben(nMp3))
            return fehler(CKonvertMP3::KONVERT_SCHREIBEN);
        nGelesen += nBytes;
        // At most about four reports a second; the clock mark is set after the callback, so its
        // own run time does not count.
        if (uhr.elapsed() - nLetzte > 250)
            melden(nGelesen);
        if (nBytes < nWill)
            break;
    }
    melden(nGelesen);

    const int nRest = lame_encode_flush(gf.get(), aus.data(), int(aus.size()));
    if (nRest < 0)
        return fehler(CKonvertMP3::KONVERT_FLUSH);
    if (!schreiben(nRest))
        return fehler(CKonvertMP3::KONVERT_SCHREIBEN);
    // The info tag goes over the first frame the encoder kept free for it.
    const size_t nTag = lame_get_lametag_frame(gf.get(), aus.data(), aus.size());
    // Zero means there is no tag; a value above the buffer size means LAME copied nothing, and the
    // file then stays without one.
    if (nTag > 0 && nTag <= aus.size()) {
        if (!mp3.seek(0) || !schreiben(int(nTag)))
            return fehler(CKonvertMP3::KONVERT_SCHREIBEN);
    }
    gf.reset();
    // Does not go through `fehler`: a failed commit has already ended the save and left the target
    // alone.
    if (!mp3.commit())
        return CKonvertMP3::KONVERT_DATEI;
    return CKonvertMP3::KONVERT_OK;
}

} // namespace

bool CKonvertMP3::IsLameVorhanden()
{
    // Both -1 and 1 count as there; only an explicit 0 hides the encoder.
    return s_nLameTest.load() != 0;
}

void CKonvertMP3::SetLameVorhandenTest(std::optional<bool> bVorhanden)
{
    s_nLameTest.store(bVorhanden ? int(*bVorhanden) : -1);
}

int CKonvertMP3::Konvert(KONVERT_AUFTRAG* pAuftrag)
{
    if (!pAuftrag)
        return KONVERT_DATEI;
    // The code is also kept in the job, for a caller that looks only there; a null job has no
    // place for it.
    pAuftrag->nResult = konvertieren(*pAuftrag);
    return pAuftrag->nResult;
}
