#pragma once
// Decodes a WAV or MP3 file into interleaved signed 16-bit PCM at the rate and channel count the
// caller asks for, over libavformat, libavcodec and libswresample. Only local files are opened
// (protocol whitelist "file") and only the wav and mp3 demuxers are allowed: a file that claims to
// be anything else is refused instead of being probed by every demuxer the library has.
//
// One object per file and per thread: the sound thread owns its decoder and nothing else touches
// it. The FFmpeg headers stay in the source file.

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <memory>

class AudioDecoder
{
public:
    /// The PCM the decoder hands out: always signed 16-bit samples, interleaved.
    struct Ausgabe
    {
        int nSampleRate = 44100; ///< samples per second and channel
        int nKanaele = 2; ///< channels (1 or 2)
        /// Bytes of one sample over all channels.
        int blockAlign() const { return 2 * nKanaele; }
    };

    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    /// Opens `strPfad` (an absolute path; no URL) for decoding into `ausgabe` (pass `Ausgabe()`
    /// for 44100 Hz stereo). False when the file
    /// is missing or unreadable, is no WAV or MP3 file, has no audio stream or no decoder for it;
    /// the reason (English, for the debug channel) is then in `fehler` and the decoder is closed.
    /// Opening a second file closes the first.
    bool oeffnen(const QString& strPfad, const Ausgabe& ausgabe, QString* fehler = nullptr);
    bool istOffen() const;
    void schliessen();
    const Ausgabe& ausgabe() const;

    /// Length of the file in milliseconds as its container states it; -1 when unknown or closed.
    qint64 dauerMs() const;

    /// Decodes the next PCM into `pZiel`, at most `nMax` bytes and whole blocks only. Returns the
    /// bytes written: 0 at the end of the file (and when closed or `nMax` holds no whole block),
    /// -1 when the file turns out broken; after 0 or -1 further calls return 0 until
    /// `zumAnfang`.
    qint64 lesen(char* pZiel, qint64 nMax);

    /// Starts over from the first sample (a loop). False when the file cannot seek; the
    /// decoder is then closed.
    bool zumAnfang();

    /// Milliseconds of PCM handed out by `lesen` since opening or the last `zumAnfang`.
    qint64 positionMs() const;

private:
    struct Daten;
    std::unique_ptr<Daten> d;
};
