#include "presentation/media/AudioDecoder.h"

// The decoder reads packets of the file's first audio stream, decodes them and converts every
// frame at once into the caller's PCM, which waits in `pcm` until `lesen` takes it. libswresample
// is set up from the first decoded frame (a WAV's layout is only sure there) and again when a
// frame's rate, sample format or layout changes.
//
// Opening decodes the first frame already: a file whose demuxer finds no decodable sound (a text
// file that calls itself .mp3) is refused by `oeffnen`, not by the first `lesen`.
//
// What FFmpeg may touch is narrowed three times: the protocol whitelist ("file", and the path
// always carries the "file:" prefix, so a colon in a name is never a protocol), the demuxer
// whitelist (wav, mp3; nothing else is probed) and the decoder whitelist (the PCM, ADPCM and
// MPEG audio decoders a WAV or MP3 file holds). avformat_find_stream_info is not called, so no
// other decoder ever runs.

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

/// The decoders a WAV or MP3 file may need (libavcodec's names).
constexpr const char* kAudioDecoderErlaubt
    = "pcm_u8,pcm_s8,pcm_s16le,pcm_s16be,pcm_s24le,pcm_s32le,pcm_s64le,"
      "pcm_f32le,pcm_f64le,pcm_alaw,pcm_mulaw,adpcm_ms,adpcm_ima_wav,"
      "gsm_ms,mp1,mp1float,mp2,mp2float,mp3,mp3float";

/// Packets in a row that the decoder may reject before the file counts as broken. A single bad
/// frame (a damaged spot, junk between two MPEG frames) is skipped as players do.
constexpr int kAudioDecoderFehlerInFolge = 32;

QString AudioDecoderFehlertext(int nFehler)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(nFehler, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace

struct AudioDecoder::Daten
{
    /// What the next step of decoding brought.
    enum class Schritt {
        Pcm, ///< a frame was converted (possibly into zero samples)
        Ende, ///< the stream is decoded to its end and the converter emptied
        Kaputt, ///< reading or decoding failed
    };

    Ausgabe ausgabe;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
    int nStream = -1;

    // The input the converter was set up for.
    int nSwrRate = 0;
    int nSwrFormat = -1;
    AVChannelLayout swrLayout {};

    /// Converted PCM not yet handed out: bytes [nPcmAnfang, pcm.size()).
    std::vector<uint8_t> pcm;
    size_t nPcmAnfang = 0;

    qint64 nDauerMs = -1; ///< the length, as the header states it or estimated at opening

    bool bEingabeZuEnde = false; ///< the end of the file was sent to the decoder
    bool bDekodiertBisEnde = false; ///< no more frames and the converter emptied
    bool bKaputt = false; ///< a read or decode failure ended the stream early
    bool bGemeldet = false; ///< `lesen` returned 0 or -1; only `zumAnfang` goes on
    int nFehlerInFolge = 0;
    qint64 nBytesAus = 0;

    ~Daten() { schliessen(); }

    void schliessen()
    {
        swr_free(&swr);
        av_channel_layout_uninit(&swrLayout);
        nSwrRate = 0;
        nSwrFormat = -1;
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
        nStream = -1;
        nDauerMs = -1;
        zuruecksetzen();
    }

    /// Forgets everything decoded, as at the start of the stream.
    void zuruecksetzen()
    {
        pcm.clear();
        nPcmAnfang = 0;
        bEingabeZuEnde = bDekodiertBisEnde = bKaputt = bGemeldet = false;
        nFehlerInFolge = 0;
        nBytesAus = 0;
    }

    /// The length the container's header states; -1 when it states none.
    qint64 dauerAusKopf() const
    {
        const AVStream* st = fmt->streams[nStream];
        if (st->duration != AV_NOPTS_VALUE && st->duration >= 0)
            return av_rescale_q(st->duration, st->time_base, AVRational { 1, 1000 });
        if (fmt->duration != AV_NOPTS_VALUE && fmt->duration >= 0)
            return av_rescale(fmt->duration, 1000, AV_TIME_BASE);
        return -1;
    }

    size_t gepuffert() const { return pcm.size() - nPcmAnfang; }

    /// Room for `nBytes` more behind the waiting PCM; returns where to write.
    uint8_t* platzFuer(size_t nBytes)
    {
        if (nPcmAnfang > 0) {
            pcm.erase(pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(nPcmAnfang));
            nPcmAnfang = 0;
        }
        const size_t nAlt = pcm.size();
        pcm.resize(nAlt + nBytes);
        return pcm.data() + nAlt;
    }

    bool swrPasst(const AVFrame& f, const AVChannelLayout& layout) const
    {
        return swr && nSwrRate == f.sample_rate && nSwrFormat == f.format
            && av_channel_layout_compare(&swrLayout, &layout) == 0;
    }

    /// Sets the converter up for frames like `f` with the channels `layout` (not changed; FFmpeg 5.1
    /// takes it by a non-const pointer). A changed input drops what the old converter held back.
    bool swrEinrichten(const AVFrame& f, AVChannelLayout& layout)
    {
        swr_free(&swr);
        av_channel_layout_uninit(&swrLayout);
        AVChannelLayout aus {};
        av_channel_layout_default(&aus, ausgabe.nKanaele);
        const int r = swr_alloc_set_opts2(&swr, &aus, AV_SAMPLE_FMT_S16, ausgabe.nSampleRate, &layout,
            static_cast<AVSampleFormat>(f.format), f.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&aus);
        if (r < 0 || swr_init(swr) < 0) {
            swr_free(&swr);
            return false;
        }
        nSwrRate = f.sample_rate;
        nSwrFormat = f.format;
        return av_channel_layout_copy(&swrLayout, &layout) == 0;
    }

    /// Converts `nEin` input samples at `ein` (nullptr: empty the converter) behind the waiting PCM.
    bool wandeln(const uint8_t** ein, int nEin)
    {
        const int nPlatz = swr_get_out_samples(swr, nEin);
        if (nPlatz < 0)
            return false;
        if (nPlatz == 0)
            return true;
        const size_t nBlock = static_cast<size_t>(ausgabe.blockAlign());
        uint8_t* ziel = platzFuer(static_cast<size_t>(nPlatz) * nBlock);
        const int n = swr_convert(swr, &ziel, nPlatz, ein, nEin);
        if (n < 0) {
            pcm.resize(pcm.size() - static_cast<size_t>(nPlatz) * nBlock);
            return false;
        }
        pcm.resize(pcm.size() - static_cast<size_t>(nPlatz - n) * nBlock);
        return true;
    }

    bool frameWandeln(const AVFrame& f)
    {
        if (f.sample_rate <= 0 || f.ch_layout.nb_channels <= 0 || f.nb_samples < 0)
            return false;
        AVChannelLayout layout {};
        if (f.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&layout, f.ch_layout.nb_channels);
        else if (av_channel_layout_copy(&layout, &f.ch_layout) < 0)
            return false;
        bool ok = swrPasst(f, layout) || swrEinrichten(f, layout);
        av_channel_layout_uninit(&layout);
        if (ok && f.nb_samples > 0)
            ok = wandeln(const_cast<const uint8_t**>(f.extended_data), f.nb_samples);
        return ok;
    }

    /// One step of decoding: reads packets until the decoder gives a frame, then converts it.
    Schritt weiter()
    {
        for (;;) {
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0) {
                nFehlerInFolge = 0;
                const bool ok = frameWandeln(*frame);
                av_frame_unref(frame);
                return ok ? Schritt::Pcm : Schritt::Kaputt;
            }
            if (r == AVERROR_EOF) {
                if (swr && !wandeln(nullptr, 0))
                    return Schritt::Kaputt;
                return Schritt::Ende;
            }
            if (r != AVERROR(EAGAIN)) {
                if (r != AVERROR_INVALIDDATA || ++nFehlerInFolge > kAudioDecoderFehlerInFolge)
                    return Schritt::Kaputt;
                continue;
            }
            if (bEingabeZuEnde)
                return Schritt::Kaputt; // the decoder wants input after its end: cannot happen
            r = av_read_frame(fmt, pkt);
            if (r == AVERROR_EOF) {
                bEingabeZuEnde = true;
                if (avcodec_send_packet(codec, nullptr) < 0)
                    return Schritt::Kaputt;
                continue;
            }
            if (r < 0)
                return Schritt::Kaputt;
            if (pkt->stream_index == nStream) {
                r = avcodec_send_packet(codec, pkt);
                if (r == AVERROR_INVALIDDATA) {
                    if (++nFehlerInFolge > kAudioDecoderFehlerInFolge) {
                        av_packet_unref(pkt);
                        return Schritt::Kaputt;
                    }
                } else if (r < 0 && r != AVERROR(EAGAIN)) {
                    av_packet_unref(pkt);
                    return Schritt::Kaputt;
                }
            }
            av_packet_unref(pkt);
        }
    }

    /// Decodes until `nBytes` wait or the stream ended.
    void fuellen(size_t nBytes)
    {
        while (gepuffert() < nBytes && !bDekodiertBisEnde && !bKaputt) {
            switch (weiter()) {
            case Schritt::Pcm:
                break;
            case Schritt::Ende:
                bDekodiertBisEnde = true;
                break;
            case Schritt::Kaputt:
                bKaputt = true;
                break;
            }
        }
    }
};

AudioDecoder::AudioDecoder()
    : d(std::make_unique<Daten>())
{
}

AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::oeffnen(const QString& strPfad, const Ausgabe& ausgabe, QString* fehler)
{
    schliessen();
    const auto scheitern = [&](const QString& grund) {
        if (fehler)
            *fehler = grund;
        d->schliessen();
        return false;
    };

    if (ausgabe.nKanaele < 1 || ausgabe.nKanaele > 2)
        return scheitern(
            QStringLiteral("%1 output channels asked for (1 or 2 possible)").arg(ausgabe.nKanaele));
    if (ausgabe.nSampleRate < 8000 || ausgabe.nSampleRate > 384000)
        return scheitern(QStringLiteral("output rate %1 Hz is out of range").arg(ausgabe.nSampleRate));
    d->ausgabe = ausgabe;
    if (!QDir::isAbsolutePath(strPfad))
        return scheitern(QStringLiteral("%1: not an absolute path of a local file").arg(strPfad));
    const QFileInfo info(strPfad);
    if (!info.exists())
        return scheitern(QStringLiteral("%1: no such file").arg(strPfad));
    if (info.isDir())
        return scheitern(QStringLiteral("%1: is a folder").arg(strPfad));
    if (!info.isFile())
        return scheitern(QStringLiteral("%1: not a regular file").arg(strPfad));

    const QByteArray url = QByteArrayLiteral("file:") + QFile::encodeName(strPfad);
    AVDictionary* optionen = nullptr;
    av_dict_set(&optionen, "protocol_whitelist", "file", 0);
    av_dict_set(&optionen, "format_whitelist", "wav,mp3", 0);
    av_dict_set(&optionen, "codec_whitelist", kAudioDecoderErlaubt, 0);
    int r = avformat_open_input(&d->fmt, url.constData(), nullptr, &optionen);
    av_dict_free(&optionen);
    if (r < 0)
        return scheitern(
            QStringLiteral("%1: not opened as WAV or MP3 (%2)").arg(strPfad, AudioDecoderFehlertext(r)));
    const qint64 nKopfBytes = avio_tell(d->fmt->pb); // where the sound starts, behind the tags
    // No avformat_find_stream_info: the decoder learns rate and channels from the frames, and
    // the stream info would open a decoder for every stream, and read on for megabytes when it
    // may not (an MP3's cover picture). The length comes from the container's header, or else
    // from the first frame's bit rate (nDauerMs).
    // The first audio stream (av_find_best_stream would pass over an MP3's, whose rate and
    // channels only the frames tell).
    for (unsigned i = 0; i < d->fmt->nb_streams && d->nStream < 0; ++i)
        if (d->fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            d->nStream = static_cast<int>(i);
    if (d->nStream < 0)
        return scheitern(QStringLiteral("%1: no audio stream").arg(strPfad));
    // Every other stream (the cover picture of an MP3) is dropped by the demuxer already.
    for (unsigned i = 0; i < d->fmt->nb_streams; ++i)
        if (static_cast<int>(i) != d->nStream)
            d->fmt->streams[i]->discard = AVDISCARD_ALL;
    const AVCodecParameters* par = d->fmt->streams[d->nStream]->codecpar;
    const AVCodec* dekoder = avcodec_find_decoder(par->codec_id);
    if (!dekoder)
        return scheitern(
            QStringLiteral("%1: no decoder for codec %2").arg(strPfad, avcodec_get_name(par->codec_id)));
    d->codec = avcodec_alloc_context3(dekoder);
    if (!d->codec || avcodec_parameters_to_context(d->codec, par) < 0)
        return scheitern(QStringLiteral("%1: decoder not set up").arg(strPfad));
    d->codec->thread_count = 1;
    d->codec->pkt_timebase = d->fmt->streams[d->nStream]->time_base;
    av_dict_set(&optionen, "codec_whitelist", kAudioDecoderErlaubt, 0);
    r = avcodec_open2(d->codec, dekoder, &optionen);
    av_dict_free(&optionen);
    if (r < 0)
        return scheitern(QStringLiteral("%1: decoder %2 not opened (%3)")
                             .arg(strPfad, QString::fromUtf8(dekoder->name), AudioDecoderFehlertext(r)));
    d->pkt = av_packet_alloc();
    d->frame = av_frame_alloc();
    if (!d->pkt || !d->frame)
        return scheitern(QStringLiteral("out of memory"));

    // The first PCM now, so that a file without decodable sound is refused here.
    d->fuellen(1);
    if (d->gepuffert() == 0)
        return scheitern(QStringLiteral("%1: no decodable sound").arg(strPfad));
    d->nDauerMs = d->dauerAusKopf();
    if (d->nDauerMs < 0 && d->codec->bit_rate > 0) {
        // A constant bit rate MP3 without a header that states its length: the bytes of sound at
        // the first frame's bit rate.
        d->nDauerMs = av_rescale(qMax<qint64>(0, info.size() - nKopfBytes), 8000, d->codec->bit_rate);
    }
    return true;
}

bool AudioDecoder::istOffen() const
{
    return d->fmt != nullptr;
}

void AudioDecoder::schliessen()
{
    d->schliessen();
}

const AudioDecoder::Ausgabe& AudioDecoder::ausgabe() const
{
    return d->ausgabe;
}

qint64 AudioDecoder::dauerMs() const
{
    return d->fmt ? d->nDauerMs : -1;
}

qint64 AudioDecoder::lesen(char* pZiel, qint64 nMax)
{
    if (!d->fmt || d->bGemeldet || nMax <= 0)
        return 0;
    const qint64 nBlock = d->ausgabe.blockAlign();
    const size_t nWollen = static_cast<size_t>(nMax - nMax % nBlock);
    if (nWollen == 0)
        return 0;
    d->fuellen(nWollen);
    const size_t n = std::min(nWollen, d->gepuffert());
    if (n == 0) {
        d->bGemeldet = true;
        return d->bKaputt ? -1 : 0;
    }
    std::memcpy(pZiel, d->pcm.data() + d->nPcmAnfang, n);
    d->nPcmAnfang += n;
    d->nBytesAus += static_cast<qint64>(n);
    return static_cast<qint64>(n);
}

bool AudioDecoder::zumAnfang()
{
    if (!d->fmt)
        return false;
    if (av_seek_frame(d->fmt, d->nStream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
        d->schliessen();
        return false;
    }
    avcodec_flush_buffers(d->codec);
    // What the converter held back belongs to the old position.
    swr_free(&d->swr);
    av_channel_layout_uninit(&d->swrLayout);
    d->nSwrRate = 0;
    d->nSwrFormat = -1;
    d->zuruecksetzen();
    return true;
}

qint64 AudioDecoder::positionMs() const
{
    const qint64 nBlock = d->ausgabe.blockAlign();
    return d->nBytesAus / nBlock * 1000 / d->ausgabe.nSampleRate;
}
