#pragma once
// CWriteAvi: writes a film as an AVI file: one video stream made of pictures, each shown for its
// time, and optionally one PCM sound track taken from WAV files. Over FFmpeg's AVI muxer and its
// encoders (headers stay in the source file).
//
// A picture shown for n samples of the video stream is stored as at most three key frames (its
// first, second and last sample); the samples in between are empty chunks, so players keep showing
// the picture and long times do not grow the file. Pictures are stored as 24-bit bottom-up rows
// (uncompressed), Motion JPEG or MPEG-4 Part 2 (every frame intra), as the kept options say.
//
// The sound arrives after the last picture, but the muxer needs every stream before the header:
// the encoded pictures and the sound are spooled to a temporary file beside the film, and `Close`
// writes the AVI into a second temporary file, which replaces the target only once its index is
// written. A failed `CreateFilm` leaves no file; an older film of that name stays until then.
//
// Threads: one object belongs to one caller at a time, on any thread (film making writes from its
// worker). Errors are shown as the program's error boxes; on a thread other than the application's
// the box is queued to the application's thread and the call goes on. The options dialog is
// widgets and runs on the GUI thread only: a worker's caller asks `FrageOptionen` first and hands
// the choice in with `SetOptionen`.
//
// Calling order for a film: `Init` → `CreateFilm` → `AddBild` … (the last one flagged) →
// `AddAudio` (zero or more times) → `Close`.

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <QtGui/QImage>
#include <memory>

class QWidget;

/// The compression the user chose for a film.
struct AviOptionen
{
    enum Komprimierer {
        VOLLBILDER = 0, ///< uncompressed 24-bit rows
        MOTION_JPEG = 1,
        MPEG4 = 2,
    };
    int nKomprimierer = VOLLBILDER;
    int nQualitaet = 75; ///< 1 (smallest) to 100 (best)

    bool operator==(const AviOptionen&) const = default;
};

/// The first 20 bytes of a WAV file's "fmt " chunk (a WAVEFORMATEX and the first word after
/// it), little-endian fields read out; what a shorter chunk lacks is 0.
struct WaveFormatBlock
{
    quint16 wFormatTag = 0;
    quint16 nChannels = 0;
    quint32 nSamplesPerSec = 0;
    quint32 nAvgBytesPerSec = 0;
    quint16 nBlockAlign = 0;
    quint16 wBitsPerSample = 0;
    quint16 cbSize = 0;
    quint16 wZusatz = 0; ///< the first word of the extra bytes (samples per block for ADPCM)
};

class CWriteAvi
{
public:
    /// The result codes the error message names (text through `AviErrName`).
    enum AviErr {
        AVIERR_OK = 0,
        AVIERR_UNSUPPORTED,
        AVIERR_BADFORMAT,
        AVIERR_MEMORY,
        AVIERR_INTERNAL,
        AVIERR_BADFLAGS,
        AVIERR_BADPARAM,
        AVIERR_BADSIZE,
        AVIERR_BADHANDLE,
        AVIERR_FILEREAD,
        AVIERR_FILEWRITE,
        AVIERR_FILEOPEN,
        AVIERR_COMPRESSOR,
        AVIERR_NOCOMPRESSOR,
        AVIERR_READONLY,
        AVIERR_NODATA,
        AVIERR_BUFFERTOOSMALL,
        AVIERR_CANTCOMPRESS,
        AVIERR_USERABORT,
        AVIERR_ERROR,
    };

    /// The dialog that asks for the options, on the GUI thread: true with `optionen` filled when
    /// the user confirmed. The presentation window library registers its dialog at attach time.
    using OptionenFrage = bool (*)(QWidget* pParent, AviOptionen& optionen);

    CWriteAvi();
    virtual ~CWriteAvi();
    CWriteAvi(const CWriteAvi&) = delete;
    CWriteAvi& operator=(const CWriteAvi&) = delete;

    /// Before each film: the dialog's owner, pictures per second (at least 1), whether the sound
    /// is cut to the film's length. Frees kept options.
    void Init(QWidget* pOwner, int nFps, bool bAudioKuerzen);

    /// Creates the film `strPfad` with `bild` as its first picture shown for `nZeitMs`. Asks for
    /// the compression when no options are kept (first freeing them when `bNeueOptionen`); such
    /// new options serve this film only. False after an error box, or silently when the user
    /// cancelled the dialog; nothing is then left open and no file is made.
    bool CreateFilm(const QString& strPfad, const QImage& bild, int nZeitMs, bool bNeueOptionen);

    /// Appends `bild` shown for `nZeitMs` (the last picture with `bLetztes`). A picture of another
    /// size than the first is refused with "Bildfehler". False after an error box.
    bool AddBild(const QImage& bild, int nZeitMs, bool bLetztes);

    /// Ends the picture written last with its closing sample, as `AddBild` with `bLetztes` does
    /// (for a film whose only picture came with `CreateFilm`). False without an open film or
    /// picture, after an error box.
    bool BeendeBild();

    /// Appends the samples of the WAV file `strPfad` to the film's sound track. The first file
    /// fixes the track's format; later files in another format are converted to it. With cutting
    /// on the sound ends where the film ends, and `pbGekuerzt` (when given) is set when this file
    /// had to be cut. False after an error box (a format of more than 18 bytes or not PCM:
    /// "Nicht unterstütztes Audioformat").
    bool AddAudio(const QString& strPfad, bool* pbGekuerzt = nullptr);

    /// Finishes what was written (also after a failed `AddBild` or `AddAudio`): writes the AVI and
    /// puts it in place of the target; then releases everything. Without an open film it only
    /// releases. The kept options survive.
    void Close();

    /// Frees kept options.
    void FreeOptionen();

    /// Keeps `optionen` for the next films as if the user had chosen them in the dialog (for a
    /// caller that asked `FrageOptionen` on the GUI thread and writes on a worker).
    void SetOptionen(const AviOptionen& optionen);
    bool HatOptionen() const { return m_bOptionen; }
    const AviOptionen& Optionen() const { return m_Optionen; }

    /// Shows message 1338 with the name of `nErr` and the failed step.
    void GetAviErrorText(AviErr nErr, int nSchritt);
    static QString AviErrName(AviErr nErr);

    /// The format of the WAV file `strPfad` from its "fmt " chunk. False when the file cannot be
    /// read or is not a RIFF WAVE file with such a chunk.
    static bool GetAudioInfo(const QString& strPfad, WaveFormatBlock* pFormat);

    /// Shows the registered options dialog (GUI thread only). False when the user cancelled or
    /// no dialog is registered.
    static bool FrageOptionen(QWidget* pParent, AviOptionen& optionen);
    static void SetOptionenFrage(OptionenFrage pFrage);

    int m_nSamples = 0; ///< video samples written; after the last picture the stream's length
    int m_nFilmLaenge = 0; ///< the film's length in ms, set by the last picture
    int m_nBytes = 0; ///< the bytes of all video samples written
    int m_nPosition = 0; ///< the sample where the next picture starts
    int m_nAudioPosition = 0; ///< sound samples written so far
    int m_nFilmSamples = 0; ///< the film's length in sound samples, fixed by the first AddAudio

private:
    struct Daten;

    bool BildToDib(const QImage& bild);
    bool SchreibeSample(qint64 nPos);
    void Verwerfen();
    static void Melde(const QString& strText);

    std::unique_ptr<Daten> d;
    AviOptionen m_Optionen;
    bool m_bOptionen = false;
    int m_nFps = 25;
    QWidget* m_pOwner = nullptr;
    bool m_bAudioKuerzen = true;
};
