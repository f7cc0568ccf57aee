// Feeds arbitrary bytes to the WAVE reader: whatever it accepts lies within the bytes, in
// whole blocks of a usable PCM format, and a header written for that format reads back the same.

#include "platform/files/WaveFile.h"

#include <QtCore/QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    WaveFile::Inhalt inhalt;
    if (!WaveFile::lesen(bytes, inhalt))
        return 0;
    const int nBlock = inhalt.format.blockAlign();
    if (nBlock <= 0 || inhalt.nDatenStart < 0 || inhalt.nDatenBytes < 0
        || inhalt.nDatenStart + inhalt.nDatenBytes > bytes.size() || inhalt.nDatenBytes % nBlock != 0)
        std::abort();
    const QByteArray eigen = WaveFile::header(inhalt.format, quint32(inhalt.nDatenBytes))
        + bytes.mid(inhalt.nDatenStart, inhalt.nDatenBytes);
    WaveFile::Inhalt wieder;
    if (!WaveFile::lesen(eigen, wieder) || wieder.nDatenStart != 44
        || wieder.nDatenBytes != inhalt.nDatenBytes || wieder.format.nSampleRate != inhalt.format.nSampleRate
        || wieder.format.nBits != inhalt.format.nBits || wieder.format.nKanaele != inhalt.format.nKanaele)
        std::abort();
    return 0;
}
