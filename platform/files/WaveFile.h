#pragma once
// RIFF WAVE files of PCM samples: the 44-byte header the recorder writes before its samples,
// and a reader that walks the chunks of a file from outside with every size checked against
// the bytes there are. The recorder saves through it, the players and the sound tests read.
//
// Only PCM (format tag 1) with 8, 16, 24 or 32 bits is read; everything else is refused with
// a reason. Pure functions of their arguments; any thread.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace WaveFile {

/// The format of the samples.
struct Format
{
    int nSampleRate = 44100; ///< samples per second and channel
    int nKanaele = 2; ///< channels
    int nBits = 16; ///< bits per sample
    /// Bytes of one sample over all channels.
    int blockAlign() const { return nBits / 8 * nKanaele; }
    /// Bytes per second; 64 bits wide, as a file may claim any rate up to 2^31 - 1.
    qint64 bytesProSekunde() const { return qint64(blockAlign()) * nSampleRate; }
};

/// The 44-byte header of a file that holds `nDatenBytes` bytes of samples in `format`:
/// "RIFF", 36 + data size, "WAVE", "fmt " 16, tag 1, channels, rate, bytes per second, block
/// align, bits, "data", data size (all little-endian).
QByteArray header(const Format& format, quint32 nDatenBytes);

/// What the reader found.
struct Inhalt
{
    Format format;
    qsizetype nDatenStart = 0; ///< offset of the first sample byte
    qsizetype nDatenBytes = 0; ///< sample bytes (whole blocks only)
};

/// Reads `bytes` as a WAVE file. True with `inhalt` filled when the file holds a "fmt " chunk
/// of PCM before its "data" chunk and every chunk lies within the bytes (a data chunk cut short
/// by a broken recording counts with what is there). Otherwise false with the reason in
/// `fehler`; `inhalt` is then untouched.
bool lesen(const QByteArray& bytes, Inhalt& inhalt, QString* fehler = nullptr);

} // namespace WaveFile
