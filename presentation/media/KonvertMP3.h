#pragma once
// CKonvertMP3: a PCM WAV file into an MP3 file, over libmp3lame (linked, so always there):
// constant 128 kbit/s, MPEG-1 Layer III (the sample rate must be 32000, 44100 or 48000 Hz),
// mono for one channel and stereo otherwise, the original bit set, CRC, copyright and private
// bits clear, bit reservoir off, strict ISO off, and the info tag (length, encoder delay and
// padding) written into the first frame of the finished file.
//
// The WAV file's chunks are walked: the "fmt " chunk may stand anywhere before "data", other
// chunks (LIST, fact, ...) are skipped, and only the samples of "data" are encoded. 8-bit
// samples (unsigned) are widened to 16 bits; 24- and 32-bit samples keep their upper 16 bits.
//
// The MP3 goes to a temporary file beside the target and is renamed over it only when the
// conversion succeeded: a failed or stopped conversion leaves no file of its own and an older
// file of the target's name as it was.
//
// Konvert is a plain function of its request: any thread, several at once. It blocks its
// caller; progress reaches the caller through the request's callback, on the converting thread.

#include <QtCore/QString>
#include <functional>
#include <optional>
#include <stop_token>

class CKonvertMP3
{
public:
    /// The result codes of Konvert.
    enum : int {
        KONVERT_OK = 0,
        /// The encoder library is missing (cannot happen: it is linked).
        KONVERT_KEINE_BIBLIOTHEK = 1,
        /// The WAV file cannot be read, or the MP3 file cannot be made or put in place.
        KONVERT_DATEI = 2,
        KONVERT_KEIN_FMT = 4, ///< no "fmt " chunk before the samples
        KONVERT_KEIN_PCM = 5, ///< format tag not 1, or sample width other than 8, 16, 24, 32
        KONVERT_SAMPLERATE = 6, ///< not 32000, 44100 or 48000 Hz
        KONVERT_INIT = 7, ///< the encoder refused its configuration
        KONVERT_SPEICHER = 8, ///< the buffers cannot be allocated
        KONVERT_ENCODE = 9, ///< the encoder failed on a chunk
        KONVERT_SCHREIBEN = 10, ///< a write to the MP3 file was short
        KONVERT_FLUSH = 11, ///< the encoder failed on its last bytes
        /// Stopped through the request's stop token: no file, the old one intact.
        KONVERT_ABGEBROCHEN = 12,
    };

    /// One conversion, filled by the caller.
    struct KONVERT_AUFTRAG
    {
        QString strWav; ///< the WAV file to read
        QString strMp3; ///< the MP3 file to write
        /// Called with "%0.2f%%" of the sample bytes done, at most every 250 ms and once at the
        /// end ("100.00%" after a whole file), with `pUser`. May be empty.
        std::function<void(const QString& strText, void* pUser)> fortschritt;
        void* pUser = nullptr;
        int nResult = KONVERT_OK; ///< written by Konvert
        /// Asked between chunks; a stop request ends with KONVERT_ABGEBROCHEN.
        std::stop_token stop;
    };

    virtual ~CKonvertMP3() = default;

    /// True when MP3 files can be made: the encoder is linked, so always, unless a test
    /// switched it off (SetLameVorhandenTest).
    static bool IsLameVorhanden();
    /// Test seam: `false` makes IsLameVorhanden answer false, `std::nullopt` restores the truth.
    static void SetLameVorhandenTest(std::optional<bool> bVorhanden);

    /// Converts `pAuftrag->strWav` into `pAuftrag->strMp3`; returns the result code and writes
    /// it into the request.
    static int Konvert(KONVERT_AUFTRAG* pAuftrag);
};
