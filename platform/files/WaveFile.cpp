/*
 * Builds the fixed 44-byte PCM header in memory and finds the samples in the bytes of a WAVE file.
 * The reader walks the chunks from offset 12, must accept a format chunk before the data chunk,
 * and stops at the first data chunk. It copies no samples: the caller gets an offset and a length
 * into its own bytes.
 */
#include "platform/files/WaveFile.h"

#include <QtCore/QtEndian>
#include <algorithm>
#include <cstring>

namespace WaveFile {

namespace {

void le16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void le32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

quint16 liesLe16(const char* p)
{
    // Checks no bounds; the caller makes sure that two bytes exist at `p`, which may be unaligned.
    return qFromLittleEndian<quint16>(p);
}

quint32 liesLe32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

// Always false, so a failing check can set the reason and return in one statement.
bool nein(QString* fehler, const char* grund)
{
    if (fehler)
        *fehler = QString::fromLatin1(grund);
    return false;
}

} // namespace

QByteArray header(const Format& format, quint32 nDatenBytes)
{
    QByteArray b;
    b.reserve(44);
    b.append("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's head make 36.
    le32(b, 36 + nDatenBytes);
    b.append("WAVE", 4);
    b.append("fmt ", 4);
    le32(b, 16);
    le16(b, 1);
    le16(b, quint16(format.nKanaele));
    le32(b, quint32(format.nSampleRate));
    le32(b, quint32(std::min<qint64>(format.bytesProSekunde(), 0xffffffff)));
    le16(b, quint16(format.blockAlign()));
    le16(b, quint16(format.nBits));
    b.append("data", 4);
    le32(b, nDatenBytes);
    return b;
}

bool lesen(const QByteArray& bytes, Inhalt& inhalt, QString* fehler)
{
    const qsizetype n = bytes.size();
    const char* p = bytes.constData();
    if (n < 12 || memcmp(p, "RIFF", 4) != 0 || memcmp(p + 8, "WAVE", 4) != 0)
        return nein(fehler, "no RIFF WAVE header");
    // The RIFF size may claim more than is there (a recording cut short); the chunks are
    // walked within the bytes that exist.
    const qsizetype nEnde = std::min<qsizetype>(n, 8 + qsizetype(liesLe32(p + 4)));
    bool bFormat = false;
    // Kept local until the data chunk is found, so a later failure leaves `inhalt` as it was.
    Format format;
    qsizetype pos = 12;
    while (pos + 8 <= nEnde) {
        const char* chunk = p + pos;
        const qsizetype nGroesse = qsizetype(liesLe32(chunk + 4));
        const qsizetype nRest = nEnde - pos - 8;
        if (memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at chunk + 24, which is 8 bytes of head and 16 of content.
            if (nGroesse < 16 || nGroesse > nRest)
                return nein(fehler, "format chunk too short");
            const quint16 nTag = liesLe16(chunk + 8);
            format.nKanaele = liesLe16(chunk + 10);
            format.nSampleRate = int(std::min<quint32>(liesLe32(chunk + 12), 0x7fffffff));
            format.nBits = liesLe16(chunk + 22);
            const int nBlock = liesLe16(chunk + 20);
            if (nTag != 1)
                return nein(fehler, "not PCM");
            // This also keeps blockAlign() above zero for the modulo below.
            if (format.nKanaele < 1 || format.nSampleRate < 1
                || (format.nBits != 8 && format.nBits != 16 && format.nBits != 24 && format.nBits != 32)
                || nBlock != format.blockAlign())
                return nein(fehler, "unusable PCM format");
            bFormat = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (!bFormat)
                return nein(fehler, "data before format");
            const qsizetype nDaten = std::min(nGroesse, nRest);
            inhalt.format = format;
            inhalt.nDatenStart = pos + 8;
            // A cut last block is dropped: 10 bytes left at 4 bytes a block give 8.
            inhalt.nDatenBytes = nDaten - nDaten % format.blockAlign();
            return true;
        }
        // Only a data chunk may run past the end; it has returned above.
        if (nGroesse > nRest)
            return nein(fehler, "chunk beyond the end");
        // Chunks are padded to an even size.
        pos += 8 + nGroesse + (nGroesse & 1);
    }
    return nein(fehler, "no data chunk");
}

} // namespace WaveFile
