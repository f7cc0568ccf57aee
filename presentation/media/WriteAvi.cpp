/*
 * Writes pictures and WAV sound into an AVI film with FFmpeg's muxer. CreateFilm opens a spool
 * file beside the target, sets up an encoder for a compressed film and adds the first picture.
 * AddBild makes one packet of a picture and lists the samples that show it; AddAudio appends PCM
 * in the track's format. Both fill only the spool and the two lists of Eintrag, which Close
 * interleaves into a temporary film that is renamed over the target. The order is Init,
 * CreateFilm, further pictures, the closing sample (bLetztes or BeendeBild), AddAudio, Close.
 */
#include "presentation/media/WriteAvi.h"

#include "core/diag/Rueckmeldung.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/WaveFile.h"
#include "presentation/PresentationIds.h"
#include "resources/StringTable.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtCore/QThread>
#include <QtCore/QtEndian>
#include <QtGui/QPainter>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// The muxer writes at most this many empty chunks between two written samples.
constexpr qint64 kMaxLuecke = 60000;
// Sound is copied in pieces of at most this many samples, and stored in chunks of one second.
constexpr qint64 kAudioHappen = 1000000;
// The run-time libavformat must be at least the one this was built against.
constexpr unsigned kAvformatMajor = LIBAVFORMAT_VERSION_MAJOR;

// Shared by all writers, and atomic because a film may be written on another thread than the one
// that sets the callback.
std::atomic<CWriteAvi::OptionenFrage> g_pFrage { nullptr };

/// One packet of the spool: where its bytes lie and when it plays (in samples of its stream).
struct Eintrag
{
    // Several entries may share one nOffset: a picture shown for a while lies in the spool once
    // and is listed several times.
    qint64 nPts = 0;
    qint64 nOffset = 0;
    qint32 nBytes = 0;
};

/// The "fmt " chunk of a RIFF WAVE file in `bytes`; false when there is none within the bytes.
bool LeseFmt(const QByteArray& bytes, QByteArray& fmt)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 n = bytes.size();
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return false;
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE". The size in that head is not
    // looked at; only the bytes present count.
    qint64 nPos = 12;
    while (nPos + 8 <= n) {
        const qint64 nGroesse = qFromLittleEndian<quint32>(p + nPos + 4);
        if (std::memcmp(p + nPos, "fmt ", 4) == 0) {
            // The chunk must reach at least to the end of nBlockAlign (14 bytes) and lie wholly
            // within the bytes.
            if (nGroesse < 14 || nPos + 8 + nGroesse > n)
                return false;
            // This copies the chunk, so fmt stays valid after the file and its mapping are gone.
            fmt = QByteArray(bytes.constData() + nPos + 8, qsizetype(nGroesse));
            return true;
        }
        // RIFF pads odd chunks to an even length: 5 bytes of data at position 12 put the next
        // chunk at 12 + 8 + 5 + 1 = 26. The sum is 64 bits wide, so a size near 4 GB cannot wrap
        // it round.
        nPos += 8 + nGroesse + (nGroesse & 1);
    }
    return false;
}

/// The file's bytes, mapped where possible (the QFile must outlive the result).
QByteArray DateiBytes(QFile& datei)
{
    if (datei.size() <= 0)
        return QByteArray();
    // The array only points into the mapping, so a long WAV file is not copied into memory. If
    // mapping fails, the file is read as a whole.
    if (uchar* p = datei.map(0, datei.size()))
        return QByteArray::fromRawData(reinterpret_cast<const char*>(p), qsizetype(datei.size()));
    return datei.readAll();
}

WaveFormatBlock BlockAus(const QByteArray& fmt)
{
    // The copy starts out zeroed and takes at most 20 bytes, so a chunk of 14 or 16 bytes gives 0
    // for the fields it lacks, and a longer one does not overrun.
    uchar roh[20] = {};
    std::memcpy(roh, fmt.constData(), size_t(std::min<qsizetype>(fmt.size(), 20)));
    WaveFormatBlock b;
    b.wFormatTag = qFromLittleEndian<quint16>(roh);
    b.nChannels = qFromLittleEndian<quint16>(roh + 2);
    b.nSamplesPerSec = qFromLittleEndian<quint32>(roh + 4);
    b.nAvgBytesPerSec = qFromLittleEndian<quint32>(roh + 8);
    b.nBlockAlign = qFromLittleEndian<quint16>(roh + 12);
    b.wBitsPerSample = qFromLittleEndian<quint16>(roh + 14);
    b.cbSize = qFromLittleEndian<quint16>(roh + 16);
    b.wZusatz = qFromLittleEndian<quint16>(roh + 18);
    return b;
}

bool IstSchreibfehler(int nErr)
{
    return nErr == AVERROR(EFBIG) || nErr == AVERROR(ENOSPC) || nErr == AVERROR(EIO)
        || nErr == AVERROR(EDQUOT) || nErr == AVERROR(EPIPE);
}

/// The result code an FFmpeg error stands for.
CWriteAvi::AviErr AviErrAus(int nErr)
{
    // The order decides only between the groups; an error in none of them ends as AVIERR_ERROR.
    if (nErr == AVERROR(ENOMEM))
        return CWriteAvi::AVIERR_MEMORY;
    if (IstSchreibfehler(nErr))
        return CWriteAvi::AVIERR_FILEWRITE;
    if (nErr == AVERROR(ENOENT) || nErr == AVERROR(EACCES) || nErr == AVERROR(EPERM) || nErr == AVERROR(EROFS)
        || nErr == AVERROR(EISDIR) || nErr == AVERROR(ENOTDIR))
        return CWriteAvi::AVIERR_FILEOPEN;
    if (nErr == AVERROR_ENCODER_NOT_FOUND)
        return CWriteAvi::AVIERR_NOCOMPRESSOR;
    if (nErr == AVERROR_INVALIDDATA || nErr == AVERROR(EINVAL))
        return CWriteAvi::AVIERR_BADFORMAT;
    return CWriteAvi::AVIERR_ERROR;
}

/// qscale of FFmpeg's encoders (2 best, 31 smallest) for a quality of 1 to 100.
int QScale(int nQualitaet)
{
    // Maps linearly with rounding: 1 gives 31 - 49 / 99 = 31, 50 gives 31 - 1470 / 99 = 17, 100
    // gives 31 - 2920 / 99 = 2. Values outside 1 to 100 are clamped first.
    const int q = std::clamp(nQualitaet, 1, 100);
    return 31 - ((q - 1) * 29 + 49) / 99;
}

AVCodecID PcmCodec(int nBits)
{
    // 8-bit PCM is unsigned, the wider ones signed little-endian, as in WAV files. Any width other
    // than 8, 16 or 24 counts as 32 here, just as in ZuS32 and VonS32.
    switch (nBits) {
    case 8:
        return AV_CODEC_ID_PCM_U8;
    case 16:
        return AV_CODEC_ID_PCM_S16LE;
    case 24:
        return AV_CODEC_ID_PCM_S24LE;
    default:
        return AV_CODEC_ID_PCM_S32LE;
    }
}

// Sound in another format is converted over 32-bit samples: every PCM width maps to and from them
// without loss of the narrower one, and libswresample changes rate and channels between them.
void ZuS32(const char* pQuelle, qint64 nWerte, int nBits, qint32* pZiel)
{
    const auto* p = reinterpret_cast<const uchar*>(pQuelle);
    for (qint64 i = 0; i < nWerte; ++i) {
        switch (nBits) {
        case 8:
            // Unsigned 8-bit sound has its silence at 128: 128 becomes 0, 0 becomes -2147483648
            // and 255 becomes 2130706432.
            pZiel[i] = qint32((int(p[i]) - 128) * (1 << 24));
            break;
        case 16:
            pZiel[i] = qint32(qFromLittleEndian<qint16>(p + 2 * i)) * (1 << 16);
            break;
        case 24:
            // The three bytes fill the upper 24 bits, so the top bit of the third becomes the
            // sign: FF FF FF, which is -1, turns into -256, that is -1 times 2 to the 8th.
            pZiel[i]
                = qint32(quint32(p[3 * i]) << 8 | quint32(p[3 * i + 1]) << 16 | quint32(p[3 * i + 2]) << 24);
            break;
        default:
            pZiel[i] = qFromLittleEndian<qint32>(p + 4 * i);
            break;
        }
    }
}

void VonS32(const qint32* pQuelle, qint64 nWerte, int nBits, char* pZiel)
{
    // The reverse of ZuS32: the upper bits are kept and the rest is dropped without rounding, so
    // at 16 bits 236608 (3 * 65536 + 40000) gives 3. Values that ZuS32 widened from the same width
    // come back unchanged.
    auto* p = reinterpret_cast<uchar*>(pZiel);
    for (qint64 i = 0; i < nWerte; ++i) {
        const qint32 v = pQuelle[i];
        switch (nBits) {
        case 8:
            p[i] = uchar((v >> 24) + 128);
            break;
        case 16:
            qToLittleEndian<qint16>(qint16(v >> 16), p + 2 * i);
            break;
        case 24:
            p[3 * i] = uchar(v >> 8);
            p[3 * i + 1] = uchar(v >> 16);
            p[3 * i + 2] = uchar(v >> 24);
            break;
        default:
            qToLittleEndian<qint32>(v, p + 4 * i);
            break;
        }
    }
}

/// Writes the image size of the first stream's BITMAPINFOHEADER in the AVI file `strPfad`: the
/// muxer states w × h × 3, without the padding of every row to four bytes that our frames carry.
bool BildgroesseEintragen(const QString& strPfad, quint32 nBildgroesse)
{
    QFile datei(strPfad);
    if (!datei.open(QIODevice::ReadWrite))
        return false;
    // The header list lies at the file's start, ahead of the frames.
    const QByteArray kopf = datei.read(64 * 1024);
    // The first "strl" list is the video's, because Close creates that stream first. Its "LIST"
    // mark must stand 8 bytes ahead, with the list's size between them, which rules out a chance
    // match.
    const qsizetype nStrl = kopf.indexOf("strl");
    const qsizetype nStrf = nStrl >= 8 && kopf.mid(nStrl - 8, 4) == "LIST" ? kopf.indexOf("strf", nStrl) : -1;
    // After the 8 bytes of chunk head, the image size takes bytes 20 to 23 of the
    // BITMAPINFOHEADER, so 24 of its bytes must lie within what was read.
    if (nStrf < 0 || nStrf + 8 + 24 > kopf.size())
        return false;
    uchar wert[4];
    qToLittleEndian<quint32>(nBildgroesse, wert);
    return datei.seek(nStrf + 8 + 20) && datei.write(reinterpret_cast<const char*>(wert), 4) == 4
        && datei.flush();
}

bool AufGuiThread()
{
    // Without an application object the answer is false, so nobody is asked for options then.
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

// Everything that belongs to the film in progress; Verwerfen empties it again after success as
// after failure. The spool is declared after spoolName and is therefore closed before its file is
// removed.
struct CWriteAvi::Daten
{
    bool bOffen = false; ///< a film is being written (CreateFilm succeeded up to its first picture)
    QString strZiel; ///< the film's path
    AviOptionen optionen; ///< the compression of this film
    std::unique_ptr<QTemporaryFile> spoolName; ///< owns the spool's name; removes the file at its end
    std::unique_ptr<QFile> spool; ///< the spool, unbuffered: every write's count is the truth
    qint64 nSpoolEnde = 0;
    std::vector<Eintrag> video;
    std::vector<Eintrag> audio;
    int nBreite = 0;
    int nHoehe = 0;

    // The current picture: its 24-bit rows (top-down), and its packet once made.
    bool bBildBereit = false;
    QImage bild;
    QByteArray paket;
    qint64 nPaketOffset = -1; ///< where the packet lies in the spool once written

    // The encoder of a compressed film.
    AVCodecContext* enc = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* pkt = nullptr;
    // Numbers the encoded pictures as pts for the encoder. A picture's place in the film is kept
    // in Eintrag::nPts.
    qint64 nFrameNr = 0;

    // The sound track's format, fixed by the first WAV file.
    bool bAudio = false;
    WaveFile::Format audioFormat;

    ~Daten() { FreiEncoder(); }

    void FreiEncoder()
    {
        // Each of these calls accepts null, so FreiEncoder may run repeatedly. The other three
        // clear the pointer themselves; sws_freeContext does not, hence the assignment.
        avcodec_free_context(&enc);
        sws_freeContext(sws);
        sws = nullptr;
        av_frame_free(&frame);
        av_packet_free(&pkt);
        nFrameNr = 0;
    }

    /// Appends `bytes` to the spool; false on a failed or short write.
    bool Spoolen(const char* p, qint64 n, qint64& nOffset)
    {
        // Writing goes to nSpoolEnde, which moves on only after a complete write. The remains of a
        // failed one are thus overwritten by the next and never listed.
        if (!spool || !spool->seek(nSpoolEnde))
            return false;
        if (!AtomicFile::writeAll(*spool, QByteArray::fromRawData(p, qsizetype(n))))
            return false;
        nOffset = nSpoolEnde;
        nSpoolEnde += n;
        return true;
    }
};

CWriteAvi::CWriteAvi()
    : d(std::make_unique<Daten>())
{
}

CWriteAvi::~CWriteAvi()
{
    // A film still open is finished here and put in its place, not dropped.
    Close();
    FreeOptionen();
}

void CWriteAvi::Init(QWidget* pOwner, int nFps, bool bAudioKuerzen)
{
    m_pOwner = pOwner;
    // At least 1, because film lengths are divided by the frame rate. The kept options are cleared
    // too, so SetOptionen has to follow Init.
    m_nFps = std::max(1, nFps);
    m_bAudioKuerzen = bAudioKuerzen;
    m_nAudioPosition = 0;
    FreeOptionen();
}

void CWriteAvi::FreeOptionen()
{
    m_Optionen = AviOptionen();
    m_bOptionen = false;
}

void CWriteAvi::SetOptionen(const AviOptionen& optionen)
{
    // With m_bOptionen set, CreateFilm uses these options without asking, which is the only way to
    // get a film started off the application's thread.
    m_Optionen = optionen;
    m_Optionen.nQualitaet = std::clamp(m_Optionen.nQualitaet, 1, 100);
    m_bOptionen = true;
}

void CWriteAvi::SetOptionenFrage(OptionenFrage pFrage)
{
    g_pFrage.store(pFrage);
}

bool CWriteAvi::FrageOptionen(QWidget* pParent, AviOptionen& optionen)
{
    // The callback is loaded once, so the pointer tested is the one called. Without a callback, or
    // off the application's thread, the answer is false, the same as a cancelled question.
    const OptionenFrage pFrage = g_pFrage.load();
    return pFrage && AufGuiThread() && pFrage(pParent, optionen);
}

void CWriteAvi::Melde(const QString& strText)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // The program's boxes live on the application's thread; the writer goes on meanwhile.
        QMetaObject::invokeMethod(
            app, [strText] { Rueckmeldung().ShowFehler(strText); }, Qt::QueuedConnection);
        return;
    }
    Rueckmeldung().ShowFehler(strText);
}

QString CWriteAvi::AviErrName(AviErr nErr)
{
    // Indexed by the result code itself, so the names must stand in the order of the enum's
    // values. AVIERR_OK and codes outside the table give "AVIERR_ERROR".
    static const char* const kNamen[] = { "AVIERR_OK", "AVIERR_UNSUPPORTED", "AVIERR_BADFORMAT",
        "AVIERR_MEMORY", "AVIERR_INTERNAL", "AVIERR_BADFLAGS", "AVIERR_BADPARAM", "AVIERR_BADSIZE",
        "AVIERR_BADHANDLE", "AVIERR_FILEREAD", "AVIERR_FILEWRITE", "AVIERR_FILEOPEN", "AVIERR_COMPRESSOR",
        "AVIERR_NOCOMPRESSOR", "AVIERR_READONLY", "AVIERR_NODATA", "AVIERR_BUFFERTOOSMALL",
        "AVIERR_CANTCOMPRESS", "AVIERR_USERABORT" };
    if (nErr > AVIERR_OK && nErr < AVIERR_ERROR)
        return QString::fromLatin1(kNamen[nErr]);
    return QStringLiteral("AVIERR_ERROR");
}

void CWriteAvi::GetAviErrorText(AviErr nErr, int nSchritt)
{
    // The step number goes into the message beside the code, so that the same error from different
    // places can be told apart.
    Melde(StringTable::format(Res::IDS_AVI_FEHLER, { AviErrName(nErr), nSchritt }));
}

bool CWriteAvi::GetAudioInfo(const QString& strPfad, WaveFormatBlock* pFormat)
{
    // Needs no open film and leaves the writer's state alone. The target of pFormat is written
    // only on success.
    QFile datei(strPfad);
    if (!pFormat || !datei.open(QIODevice::ReadOnly))
        return false;
    QByteArray fmt;
    if (!LeseFmt(DateiBytes(datei), fmt))
        return false;
    *pFormat = BlockAus(fmt);
    return true;
}

void CWriteAvi::Verwerfen()
{
    // The spool is closed before spoolName removes its file. The counters m_nSamples, m_nBytes and
    // m_nFilmLaenge are left alone, so they can still be read after Close; CreateFilm sets them
    // back.
    d->FreiEncoder();
    d->spool.reset();
    d->spoolName.reset(); // removes the spool file
    d->nSpoolEnde = 0;
    d->video.clear();
    d->audio.clear();
    d->bAudio = false;
    d->bBildBereit = false;
    d->bild = QImage();
    d->paket.clear();
    d->nPaketOffset = -1;
    d->bOffen = false;
    d->strZiel.clear();
}

bool CWriteAvi::CreateFilm(const QString& strPfad, const QImage& bild, int nZeitMs, bool bNeueOptionen)
{
    m_nBytes = 0;
    m_nSamples = 0;
    m_nFilmLaenge = 0;
    if (unsigned(avformat_version() >> 16) < kAvformatMajor) {
        Melde(StringTable::load(Res::IDS_AVI_FALSCHE_VERSION));
        return false;
    }
    // A film still open is completed first. From the moment d holds the new spool, each failure
    // below goes through Verwerfen, which removes it again.
    Close();

    // The spool beside the film: the target itself is touched only when the film is complete.
    const QFileInfo ziel(strPfad);
    auto spool = std::make_unique<QTemporaryFile>(
        ziel.absolutePath() + QStringLiteral("/.") + ziel.fileName() + QStringLiteral(".XXXXXX.spool"));
    if (strPfad.isEmpty() || ziel.isDir() || !spool->open()) {
        GetAviErrorText(AVIERR_FILEOPEN, 1);
        return false;
    }
    // Opening has created the file under a unique name. Closing keeps both the file and its
    // removal on destruction, and the spool proper is opened by that name below.
    spool->close();
    auto spoolDatei = std::make_unique<QFile>(spool->fileName());
    d->spoolName = std::move(spool);
    if (!spoolDatei->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        GetAviErrorText(AVIERR_FILEOPEN, 1);
        Verwerfen();
        return false;
    }
    d->spool = std::move(spoolDatei);
    d->strZiel = ziel.absoluteFilePath();

    // The first picture fixes the size of the film. Its converted form stays ready, so the AddBild
    // at the end does not convert it again.
    if (!BildToDib(bild)) {
        Melde(StringTable::load(Res::IDS_AVI_BILDFEHLER));
        Verwerfen();
        return false;
    }
    d->nBreite = d->bild.width();
    d->nHoehe = d->bild.height();

    // With bNeueOptionen the kept options are dropped before and after: no earlier choice is used,
    // and this one is not kept for the next film. The film works from its own copy in d->optionen.
    if (bNeueOptionen)
        FreeOptionen();
    if (!m_bOptionen) {
        if (!AufGuiThread()) {
            // Nobody can be asked here: the caller should have handed options in.
            GetAviErrorText(AVIERR_BADPARAM, 3);
            Verwerfen();
            return false;
        }
        // The question works on a copy, so a cancelled one leaves m_Optionen unchanged. Cancelling
        // ends the film without a message.
        AviOptionen gewaehlt = m_Optionen;
        if (!FrageOptionen(m_pOwner, gewaehlt)) {
            Verwerfen();
            return false;
        }
        SetOptionen(gewaehlt);
    }
    d->optionen = m_Optionen;
    if (bNeueOptionen)
        FreeOptionen();

    // An uncompressed film gets no encoder; AddBild and Close tell the two kinds apart by whether
    // d->enc is null.
    if (d->optionen.nKomprimierer != AviOptionen::VOLLBILDER) {
        const bool bMjpeg = d->optionen.nKomprimierer == AviOptionen::MOTION_JPEG;
        const AVCodec* codec = avcodec_find_encoder(bMjpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG4);
        if (!codec) {
            GetAviErrorText(AVIERR_NOCOMPRESSOR, 3);
            Verwerfen();
            return false;
        }
        d->enc = avcodec_alloc_context3(codec);
        d->frame = av_frame_alloc();
        d->pkt = av_packet_alloc();
        if (!d->enc || !d->frame || !d->pkt) {
            GetAviErrorText(AVIERR_MEMORY, 3);
            Verwerfen();
            return false;
        }
        AVCodecContext* enc = d->enc;
        enc->width = d->nBreite;
        enc->height = d->nHoehe;
        enc->time_base = AVRational { 1, m_nFps };
        enc->framerate = AVRational { m_nFps, 1 };
        // Motion JPEG takes full-range YUV (libswscale warns that the J formats are deprecated, but
        // only they make it convert to full range), MPEG-4 video range.
        enc->pix_fmt = bMjpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
        enc->color_range = bMjpeg ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
        // The flag makes the encoder hold a fixed quantiser instead of aiming at a bit rate. The
        // value is in lambda units: quality 50 gives qscale 17, and 17 * 118 = 2006.
        enc->flags |= AV_CODEC_FLAG_QSCALE;
        enc->global_quality = FF_QP2LAMBDA * QScale(d->optionen.nQualitaet);
        enc->gop_size = 0; // every frame intra: each written sample is a key frame
        enc->max_b_frames = 0;
        int nErr = avcodec_open2(enc, codec, nullptr);
        if (nErr >= 0) {
            // Format and size have to be set before av_frame_get_buffer, which works out the size
            // of the planes from them.
            d->frame->format = enc->pix_fmt;
            d->frame->color_range = enc->color_range;
            d->frame->width = enc->width;
            d->frame->height = enc->height;
            nErr = av_frame_get_buffer(d->frame, 0);
        }
        if (nErr >= 0) {
            d->sws = sws_getContext(d->nBreite, d->nHoehe, AV_PIX_FMT_BGR24, d->nBreite, d->nHoehe,
                enc->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
            if (!d->sws)
                nErr = AVERROR(EINVAL);
        }
        if (nErr < 0) {
            GetAviErrorText(AviErrAus(nErr), 3);
            Verwerfen();
            return false;
        }
    }

    // Has to be set before AddBild, which refuses pictures for a film that is not open.
    d->bOffen = true;
    m_nPosition = 0;
    if (!AddBild(bild, nZeitMs, false)) {
        Verwerfen();
        return false;
    }
    return true;
}

bool CWriteAvi::BildToDib(const QImage& bild)
{
    // The former picture's packet is forgotten even if the conversion then fails, so old bytes
    // cannot be listed for a new picture.
    d->bBildBereit = false;
    d->paket.clear();
    d->nPaketOffset = -1;
    if (bild.isNull())
        return false;
    QImage rgb;
    if (bild.hasAlphaChannel()) {
        // Transparent parts show black, as on a fresh bitmap.
        QImage schwarz(bild.size(), QImage::Format_RGB32);
        if (schwarz.isNull())
            return false;
        schwarz.fill(Qt::black);
        QPainter painter(&schwarz);
        painter.drawImage(0, 0, bild);
        painter.end();
        // BGR888 has the byte order of 24-bit DIB rows and of AV_PIX_FMT_BGR24, so AddBild can
        // copy the rows or hand them to the scaler as they are.
        rgb = schwarz.convertToFormat(QImage::Format_BGR888);
    } else {
        rgb = bild.convertToFormat(QImage::Format_BGR888);
    }
    if (rgb.isNull())
        return false;
    d->bild = std::move(rgb);
    d->bBildBereit = true;
    return true;
}

bool CWriteAvi::SchreibeSample(qint64 nPos)
{
    // Only the first sample of a picture writes its bytes; later ones refer to the same place in
    // the spool. m_nBytes still grows each time, because Close writes the packet once per entry.
    if (d->nPaketOffset < 0) {
        qint64 nOffset = 0;
        if (!d->Spoolen(d->paket.constData(), d->paket.size(), nOffset)) {
            GetAviErrorText(AVIERR_FILEWRITE, 5);
            return false;
        }
        d->nPaketOffset = nOffset;
    }
    d->video.push_back(Eintrag { nPos, d->nPaketOffset, qint32(d->paket.size()) });
    ++m_nSamples;
    m_nBytes += int(d->paket.size());
    return true;
}

// Shows a picture for nZeitMs from m_nPosition on. Only a few samples are listed and the muxer
// fills the places between with empty chunks: at 25 frames per second, 2000 ms from position 0 are
// n = 50 places with samples at 0, 1 and 49, and the next picture starts at 50.
bool CWriteAvi::AddBild(const QImage& bild, int nZeitMs, bool bLetztes)
{
    if (!d->bOffen) {
        GetAviErrorText(AVIERR_BADHANDLE, 5);
        return false;
    }
    // A picture that BildToDib has already made ready is used as it is, and the argument is then
    // not looked at.
    if (!d->bBildBereit && !BildToDib(bild)) {
        Melde(StringTable::load(Res::IDS_AVI_BILDFEHLER));
        return false;
    }
    // All pictures of a film have the first one's size.
    if (d->bild.width() != d->nBreite || d->bild.height() != d->nHoehe) {
        d->bBildBereit = false;
        d->bild = QImage();
        Melde(StringTable::load(Res::IDS_AVI_BILDFEHLER));
        return false;
    }

    // The picture's packet: the bottom-up rows as they are, or the encoder's frame.
    const int w = d->nBreite;
    const int h = d->nHoehe;
    bool bOk = true;
    if (!d->enc) {
        // Rows are padded to a multiple of 4 bytes: 101 pixels need 303 bytes and get 304. The
        // zeros from the constructor form the padding, and row 0 of the picture goes to the end of
        // the packet.
        const qsizetype nZeile = qsizetype((24 * w + 31) / 32 * 4);
        d->paket = QByteArray(nZeile * h, '\0');
        for (int y = 0; y < h; ++y)
            std::memcpy(
                d->paket.data() + qsizetype(h - 1 - y) * nZeile, d->bild.constScanLine(y), size_t(3 * w));
    } else {
        // The encoder may still hold a reference to the last picture's buffers; this call then
        // gives the frame new ones, so that the scaler does not write into them.
        int nErr = av_frame_make_writable(d->frame);
        if (nErr >= 0) {
            const uint8_t* quelle[1] = { d->bild.constBits() };
            const int quellZeile[1] = { int(d->bild.bytesPerLine()) };
            sws_scale(d->sws, quelle, quellZeile, 0, h, d->frame->data, d->frame->linesize);
            d->frame->pts = d->nFrameNr++;
            d->frame->quality = d->enc->global_quality;
            d->frame->pict_type = AV_PICTURE_TYPE_I;
            nErr = avcodec_send_frame(d->enc, d->frame);
        }
        // One picture must yield its packet at once. If the encoder held it back (EAGAIN), there
        // would be nothing to list for this place, so that counts as a failure.
        if (nErr >= 0)
            nErr = avcodec_receive_packet(d->enc, d->pkt);
        if (nErr >= 0) {
            // The bytes are copied because the unref below releases the packet's own.
            d->paket = QByteArray(reinterpret_cast<const char*>(d->pkt->data), d->pkt->size);
            av_packet_unref(d->pkt);
        } else {
            GetAviErrorText(nErr == AVERROR(EAGAIN) ? AVIERR_CANTCOMPRESS : AviErrAus(nErr), 5);
            bOk = false;
        }
    }

    const qint64 s = m_nPosition;
    // 64 bits: frames per second times a long time exceeds 32 bits.
    const qint64 n = std::max<qint64>(1, qint64(m_nFps) * nZeitMs / 1000);
    // The 1 more leaves room for the closing sample, so that positions and counts fit the int
    // members.
    if (bOk && s + n + 1 > INT_MAX) {
        GetAviErrorText(AVIERR_BADSIZE, 5);
        bOk = false;
    }
    if (bOk) {
        bOk = SchreibeSample(s);
        // From 3 places on, s, s + 1 and s + n - 1 are all different. With n = 2 the last two
        // would coincide and be listed twice; a shorter picture has just its first sample.
        if (bOk && n >= 3) {
            bOk = SchreibeSample(s + 1);
            // The muxer fills at most kMaxLuecke empty samples between two written ones.
            for (qint64 k = s + 1 + kMaxLuecke; bOk && k < s + n - 1; k += kMaxLuecke)
                bOk = SchreibeSample(k);
            // For s = 0 and n = 150000 the loop above adds 60001 and 120001, and this line ends
            // the picture at 149999.
            if (bOk)
                bOk = SchreibeSample(s + n - 1);
        }
    }
    // The position moves on even if the picture failed at encoding or writing; the next one then
    // starts where it would have started anyway.
    m_nPosition = int(std::min<qint64>(s + n, INT_MAX));
    if (bOk && bLetztes) {
        // The closing sample ends the film one place after the last picture. In the example of 50
        // places it lies at 50, m_nSamples becomes 51 and the length 2040 ms. Up to here
        // m_nSamples counted listed samples; now it counts places, gaps included.
        bOk = SchreibeSample(s + n);
        if (bOk) {
            m_nSamples = int(s + n + 1);
            m_nFilmLaenge = int((s + n + 1) * 1000 / m_nFps);
        }
    }
    // Cleared on success and failure alike, so that the next call converts its own picture instead
    // of taking this one again.
    d->bBildBereit = false;
    d->bild = QImage();
    d->paket.clear();
    d->nPaketOffset = -1;
    return bOk;
}

bool CWriteAvi::BeendeBild()
{
    // For a caller that learns only afterwards that the last picture has been added: it does the
    // work of bLetztes. Nothing is written to the spool. m_nPosition stays where it is, so this
    // belongs once, after the last AddBild.
    if (!d->bOffen || d->video.empty()) {
        GetAviErrorText(AVIERR_BADHANDLE, 5);
        return false;
    }
    // The closing sample repeats the picture's last packet one sample after its end.
    const Eintrag letzter = d->video.back();
    const qint64 s = m_nPosition;
    d->video.push_back(Eintrag { s, letzter.nOffset, letzter.nBytes });
    m_nBytes += int(letzter.nBytes);
    m_nSamples = int(s + 1);
    m_nFilmLaenge = int((s + 1) * 1000 / m_nFps);
    return true;
}

bool CWriteAvi::AddAudio(const QString& strPfad, bool* pbGekuerzt)
{
    if (!d->bOffen) {
        GetAviErrorText(AVIERR_BADHANDLE, 10);
        return false;
    }
    QFile datei(strPfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        GetAviErrorText(AVIERR_FILEOPEN, 7);
        return false;
    }
    // The bytes may lie in the file's mapping, so datei has to stay open until the samples are
    // copied into the spool.
    const QByteArray bytes = DateiBytes(datei);
    QByteArray fmt;
    if (!LeseFmt(bytes, fmt)) {
        GetAviErrorText(AVIERR_NODATA, 8);
        return false;
    }
    const WaveFormatBlock block = BlockAus(fmt);
    WaveFile::Inhalt inhalt;
    // Only the plain chunk of up to 18 bytes with tag 1 counts as PCM; a longer, extended one is
    // refused even if it describes PCM.
    const bool bPcm = fmt.size() <= 18 && block.wFormatTag == 1;
    if (!bPcm || !WaveFile::lesen(bytes, inhalt)) {
        // Only PCM of 8 to 32 bits can be carried or converted.
        if (!bPcm
            || (block.wBitsPerSample != 8 && block.wBitsPerSample != 16 && block.wBitsPerSample != 24
                && block.wBitsPerSample != 32)
            || block.nChannels == 0 || block.nSamplesPerSec == 0)
            Melde(StringTable::load(Res::IDS_AVI_AUDIOFORMAT));
        else
            GetAviErrorText(AVIERR_NODATA, 8);
        return false;
    }
    const WaveFile::Format quelle = inhalt.format;
    if (quelle.nKanaele < 1 || quelle.nKanaele > 8 || quelle.nSampleRate < 1) {
        Melde(StringTable::load(Res::IDS_AVI_AUDIOFORMAT));
        return false;
    }

    // The first WAV file fixes the track's format and is stored unchanged; later ones are
    // converted to it where they differ. The film's length in samples is also worked out only now:
    // 2040 ms at 44100 Hz are 89964. The closing sample must therefore come before the first
    // sound, as m_nFilmLaenge is 0 until then.
    const bool bErste = !d->bAudio;
    const WaveFile::Format ziel = bErste ? quelle : d->audioFormat;
    if (bErste)
        m_nFilmSamples = int(std::min<qint64>(qint64(m_nFilmLaenge) * ziel.nSampleRate / 1000, INT_MAX));
    const bool bGleich = quelle.nSampleRate == ziel.nSampleRate && quelle.nKanaele == ziel.nKanaele
        && quelle.nBits == ziel.nBits;

    // Samples of this file in the track's rate, and how many of them go in.
    const qint64 nQuelle = inhalt.nDatenBytes / quelle.blockAlign();
    // Rounded up so that the tail of the sound is not cut: 1000 samples at 44100 Hz are 1088.4 at
    // 48000 Hz and count as 1089.
    qint64 nL
        = bGleich ? nQuelle : av_rescale_rnd(nQuelle, ziel.nSampleRate, quelle.nSampleRate, AV_ROUND_UP);
    // Cuts at the film's end, counted from the sound already stored. Once the film is full, nL is
    // 0 and nothing more is added.
    if (m_bAudioKuerzen && qint64(m_nAudioPosition) + nL > m_nFilmSamples) {
        nL = std::max<qint64>(0, qint64(m_nFilmSamples) - m_nAudioPosition);
        if (pbGekuerzt)
            *pbGekuerzt = true;
    }
    nL = std::min<qint64>(nL, INT_MAX - qint64(m_nAudioPosition));

    SwrContext* swr = nullptr;
    // The converter changes only rate and channels, with 32-bit samples on both sides; ZuS32 and
    // VonS32 deal with the width. The layouts can be released straight after it is set up.
    if (!bGleich) {
        AVChannelLayout ein {};
        AVChannelLayout aus {};
        av_channel_layout_default(&ein, quelle.nKanaele);
        av_channel_layout_default(&aus, ziel.nKanaele);
        int nErr = swr_alloc_set_opts2(&swr, &aus, AV_SAMPLE_FMT_S32, ziel.nSampleRate, &ein,
            AV_SAMPLE_FMT_S32, quelle.nSampleRate, 0, nullptr);
        if (nErr >= 0)
            nErr = swr_init(swr);
        av_channel_layout_uninit(&ein);
        av_channel_layout_uninit(&aus);
        if (nErr < 0) {
            swr_free(&swr);
            Melde(StringTable::load(Res::IDS_AVI_AUDIOFORMAT));
            return false;
        }
    }
    d->bAudio = true;
    d->audioFormat = ziel;

    // Stores `nSamples` of the track's format in chunks of one second.
    const qint64 nZielBlock = ziel.blockAlign();
    // What may still be stored of this file. The resampler can deliver a little more than nL, and
    // speichern cuts it off here.
    qint64 nRest = nL;
    auto speichern = [&](const char* p, qint64 nSamples) {
        nSamples = std::min(nSamples, nRest);
        while (nSamples > 0) {
            // At 44100 Hz, 100000 samples become pieces of 44100, 44100 and 11800. Each is an
            // entry with its own time, which lets Close place sound and pictures close together.
            const qint64 nStueck = std::min<qint64>(nSamples, ziel.nSampleRate);
            qint64 nOffset = 0;
            if (!d->Spoolen(p, nStueck * nZielBlock, nOffset)) {
                GetAviErrorText(AVIERR_FILEWRITE, 11);
                return false;
            }
            d->audio.push_back(Eintrag { m_nAudioPosition, nOffset, qint32(nStueck * nZielBlock) });
            m_nAudioPosition += int(nStueck);
            nRest -= nStueck;
            p += nStueck * nZielBlock;
            nSamples -= nStueck;
        }
        return true;
    };

    const char* pDaten = bytes.constData() + inhalt.nDatenStart;
    bool bOk = true;
    if (bGleich) {
        for (qint64 nPos = 0; bOk && nRest > 0 && nPos < nQuelle; nPos += kAudioHappen)
            bOk = speichern(pDaten + nPos * quelle.blockAlign(), std::min(kAudioHappen, nQuelle - nPos));
    } else {
        std::vector<qint32> ein;
        std::vector<qint32> aus;
        // Runs on past the end of the source with an empty piece, which empties the resampler, and
        // then stops; it stops earlier if nRest is used up.
        for (qint64 nPos = 0; bOk && nRest > 0; nPos += kAudioHappen) {
            const qint64 nHappen = std::clamp<qint64>(nQuelle - nPos, 0, kAudioHappen);
            ein.resize(size_t(std::max<qint64>(1, nHappen * quelle.nKanaele)));
            ZuS32(pDaten + nPos * quelle.blockAlign(), nHappen * quelle.nKanaele, quelle.nBits, ein.data());
            // An upper bound that includes samples held back from earlier pieces. The buffers have
            // at least one element, so their pointers stay valid for the empty piece.
            const int nPlatz = swr_get_out_samples(swr, int(nHappen));
            aus.resize(size_t(std::max(1, nPlatz) * ziel.nKanaele));
            const uint8_t* pEin = reinterpret_cast<const uint8_t*>(ein.data());
            uint8_t* pAus = reinterpret_cast<uint8_t*>(aus.data());
            // An empty piece after the end drains what the resampler holds back.
            const int nAus
                = swr_convert(swr, &pAus, std::max(1, nPlatz), nHappen > 0 ? &pEin : nullptr, int(nHappen));
            if (nAus < 0) {
                GetAviErrorText(AviErrAus(nAus), 9);
                bOk = false;
                break;
            }
            QByteArray gewandelt(qsizetype(nAus) * nZielBlock, '\0');
            VonS32(aus.data(), qint64(nAus) * ziel.nKanaele, ziel.nBits, gewandelt.data());
            bOk = speichern(gewandelt.constData(), nAus);
            if (nHappen == 0)
                break;
        }
    }
    swr_free(&swr);
    return bOk;
}

void CWriteAvi::Close()
{
    // Without an open film that has pictures, nothing is written and the target is not touched;
    // only the clearing at the end takes place.
    if (d->bOffen && !d->video.empty()) {
        // Write the film into a file beside the target, which takes the target's place once its
        // index is written.
        const QFileInfo ziel(d->strZiel);
        QTemporaryFile film(
            ziel.absolutePath() + QStringLiteral("/.") + ziel.fileName() + QStringLiteral(".XXXXXX.avi"));
        AVFormatContext* oc = nullptr;
        AviErr nFehler = AVIERR_OK;
        int nSchritt = 1;
        // Keeps the first error and its step, so that errors following from it do not hide the
        // cause. The later stages run only while nFehler is AVIERR_OK.
        auto fehler = [&](int nErr, int nBeiSchritt) {
            if (nFehler == AVIERR_OK) {
                nFehler = AviErrAus(nErr);
                nSchritt = nBeiSchritt;
            }
        };
        if (!film.open()) {
            nFehler = AVIERR_FILEOPEN;
        } else {
            // Only the name is needed; avio_open writes the file by it below.
            film.close();
            int nErr = avformat_alloc_output_context2(&oc, nullptr, "avi", nullptr);
            AVStream* vs = nullptr;
            AVStream* as = nullptr;
            if (nErr < 0 || !oc) {
                fehler(nErr < 0 ? nErr : AVERROR(ENOMEM), 1);
            } else {
                // The video stream has to be created first, because BildgroesseEintragen changes
                // the first stream header it finds.
                vs = avformat_new_stream(oc, nullptr);
                if (vs && d->bAudio)
                    as = avformat_new_stream(oc, nullptr);
                if (!vs || (d->bAudio && !as))
                    fehler(AVERROR(ENOMEM), 2);
            }
            const AVRational vZeit { 1, m_nFps };
            if (nFehler == AVIERR_OK) {
                vs->time_base = vZeit;
                vs->avg_frame_rate = AVRational { m_nFps, 1 };
                vs->r_frame_rate = vs->avg_frame_rate;
                AVCodecParameters* par = vs->codecpar;
                if (d->enc) {
                    nErr = avcodec_parameters_from_context(par, d->enc);
                    // A tag of 0 lets the muxer choose the one that fits AVI.
                    par->codec_tag = 0;
                    if (nErr < 0)
                        fehler(nErr, 2);
                } else {
                    // 24-bit rows bottom-up; the marker keeps the frame height positive.
                    par->codec_type = AVMEDIA_TYPE_VIDEO;
                    par->codec_id = AV_CODEC_ID_RAWVIDEO;
                    par->codec_tag = 0;
                    par->format = AV_PIX_FMT_BGR24;
                    par->bits_per_coded_sample = 24;
                    par->width = d->nBreite;
                    par->height = d->nHoehe;
                    static const char kMarke[] = "BottomUp"; // with its terminating zero: 9 bytes
                    // Allocated with FFmpeg's own function, since avformat_free_context releases
                    // it, and with the zeroed padding FFmpeg demands behind extradata. The padding
                    // does not count in extradata_size.
                    par->extradata
                        = static_cast<uint8_t*>(av_mallocz(sizeof kMarke + AV_INPUT_BUFFER_PADDING_SIZE));
                    if (!par->extradata) {
                        fehler(AVERROR(ENOMEM), 2);
                    } else {
                        std::memcpy(par->extradata, kMarke, sizeof kMarke);
                        par->extradata_size = int(sizeof kMarke);
                    }
                }
            }
            if (nFehler == AVIERR_OK && as) {
                const WaveFile::Format& f = d->audioFormat;
                as->time_base = AVRational { 1, f.nSampleRate };
                AVCodecParameters* par = as->codecpar;
                par->codec_type = AVMEDIA_TYPE_AUDIO;
                par->codec_id = PcmCodec(f.nBits);
                par->codec_tag = 0;
                par->sample_rate = f.nSampleRate;
                av_channel_layout_default(&par->ch_layout, f.nKanaele);
                par->block_align = f.blockAlign();
                par->bits_per_coded_sample = f.nBits;
                par->bit_rate = f.bytesProSekunde() * 8;
            }
            if (nFehler == AVIERR_OK) {
                // The prefix keeps FFmpeg from taking a colon in the path for the end of a
                // protocol name.
                const QByteArray url = "file:" + QFile::encodeName(film.fileName());
                nErr = avio_open(&oc->pb, url.constData(), AVIO_FLAG_WRITE);
                if (nErr < 0)
                    fehler(nErr, 1);
            }
            if (nFehler == AVIERR_OK) {
                nErr = avformat_write_header(oc, nullptr);
                if (nErr < 0)
                    fehler(nErr, 2);
            }
            AVPacket* pkt = nFehler == AVIERR_OK ? av_packet_alloc() : nullptr;
            if (nFehler == AVIERR_OK && !pkt)
                fehler(AVERROR(ENOMEM), 5);
            // Video and sound interleaved by time, read back from the spool.
            size_t i = 0;
            size_t j = 0;
            // Without sound the rate of 1 only keeps the fraction valid; the comparison below is
            // then not reached.
            const AVRational aZeit { 1, d->bAudio ? d->audioFormat.nSampleRate : 1 };
            while (nFehler == AVIERR_OK && (i < d->video.size() || j < d->audio.size())) {
                // The earlier entry goes first, and on a tie the picture: sample 25 at 25 frames
                // per second and sound sample 44100 at 44100 Hz both lie at 1 s. When one list is
                // used up, the other is written to its end.
                const bool bVideo = j >= d->audio.size()
                    || (i < d->video.size()
                        && av_compare_ts(d->video[i].nPts, vZeit, d->audio[j].nPts, aZeit) <= 0);
                const Eintrag& e = bVideo ? d->video[i++] : d->audio[j++];
                nErr = av_new_packet(pkt, e.nBytes);
                if (nErr < 0) {
                    fehler(nErr, bVideo ? 5 : 11);
                    break;
                }
                if (e.nBytes > 0
                    && (!d->spool->seek(e.nOffset)
                        || d->spool->read(reinterpret_cast<char*>(pkt->data), e.nBytes) != e.nBytes)) {
                    nFehler = AVIERR_FILEREAD;
                    nSchritt = bVideo ? 5 : 11;
                    break;
                }
                pkt->stream_index = bVideo ? vs->index : as->index;
                pkt->pts = pkt->dts = e.nPts;
                pkt->flags |= AV_PKT_FLAG_KEY;
                // Writing the header may have given the streams other time bases than those asked
                // for, so the times are converted to what they have now.
                av_packet_rescale_ts(pkt, bVideo ? vZeit : aZeit, bVideo ? vs->time_base : as->time_base);
                // The muxer takes over the packet's data and leaves pkt blank, so the same one
                // serves for the next entry. After a break, av_packet_free releases what it still
                // holds.
                nErr = av_interleaved_write_frame(oc, pkt);
                if (nErr < 0)
                    fehler(nErr, bVideo ? 5 : 11);
            }
            av_packet_free(&pkt);
            if (nFehler == AVIERR_OK) {
                // The trailer writes the index. A write error that the muxer did not return shows
                // in oc->pb->error and is checked as well.
                nErr = av_write_trailer(oc);
                if (nErr < 0)
                    fehler(nErr, 5);
                else if (oc->pb->error < 0)
                    fehler(oc->pb->error, 5);
            }
            if (oc && oc->pb) {
                // Closing flushes what is still buffered, so a full disk may show only here and
                // has to count as a failure.
                nErr = avio_closep(&oc->pb);
                if (nErr < 0)
                    fehler(nErr, 5);
            }
            avformat_free_context(oc);
        }
        // Only uncompressed rows carry the padding. For 101 × 100 pixels 304 * 100 = 30400 is
        // entered in place of 30300. The file must already be closed by FFmpeg at this point.
        if (nFehler == AVIERR_OK && !d->enc
            && !BildgroesseEintragen(
                film.fileName(), quint32((24 * d->nBreite + 31) / 32 * 4) * quint32(d->nHoehe))) {
            nFehler = AVIERR_FILEWRITE;
            nSchritt = 4;
        }
        if (nFehler == AVIERR_OK) {
            // QTemporaryFile creates files for the owner alone and renaming keeps the permissions,
            // so without this others could not read the film.
            QFile::setPermissions(film.fileName(),
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                    | QFileDevice::ReadOther);
            // Both names lie in one directory, so the rename replaces an older film in a single
            // step. If it fails, that film stays as it was and the destructor of film removes the
            // new one; after success there is nothing left to remove under the old name.
            if (std::rename(
                    QFile::encodeName(film.fileName()).constData(), QFile::encodeName(d->strZiel).constData())
                == 0)
                film.setAutoRemove(false);
            else {
                nSchritt = 5;
                nFehler = errno == EACCES || errno == EROFS || errno == EISDIR ? AVIERR_FILEOPEN
                                                                               : AVIERR_FILEWRITE;
            }
        }
        if (nFehler != AVIERR_OK)
            GetAviErrorText(nFehler, nSchritt);
    }
    // Also reached after a failed write. The spool is gone then, so a film that could not be
    // written has to be made again from CreateFilm on.
    Verwerfen();
    m_nAudioPosition = 0;
}
