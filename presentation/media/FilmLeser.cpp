#include "presentation/media/FilmLeser.h"

// The reader keeps two decoded pictures: `aktuell`, the picture of the frame asked last, and
// `naechstes`, the picture decoded after it whose frame lies beyond that one (decoded ahead to
// learn where the current picture ends). A frame is shown until a later picture's stamp is reached,
// so frames without a picture of their own (empty samples) repeat the one before them. Empty packets
// are dropped before the decoder: libavcodec would take one as the end of the stream.

#include "core/image/UtilBitmap.h"
#include "presentation/PresentationIds.h"
#include "resources/StringTable.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

/// The container demuxers a film may come in (libavformat's names). Playlists (hls, dash),
/// concatenation lists and image sequences, which open further files or addresses, are not here.
constexpr const char* kFilmLeserDemuxer = "avi,mpeg,mpegts,asf,mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";

/// Frames a forward request may lie beyond the current one and still be decoded on rather than
/// sought: decoding a second of pictures is cheaper than seeking back to a key frame.
constexpr int kFilmLeserVorlauf = 50;

/// Packets in a row the decoder may reject before the film counts as ending there.
constexpr int kFilmLeserFehlerInFolge = 64;

} // namespace

struct CFilmLeser::Daten
{
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* aktuell = nullptr;
    AVFrame* naechstes = nullptr;
    int nStream = -1;
    bool bTon = false;

    AVRational zeitBasis { 1, 25 };
    AVRational frameBasis { 1, 25 }; ///< one frame
    qint64 nStart = 0; ///< the stream's first stamp, in its time base
    int nFrames = 0;
    qint64 nLaengeMs = 0;
    double dFps = 25.0;
    QSize groesse;

    int nAktuell = -1; ///< frame of `aktuell` (-1: none)
    int nNaechstes = -1; ///< frame of `naechstes` (-1: none)
    int nPosition = -1; ///< frame asked last
    QImage bild; ///< `aktuell` converted, for `nBildVon`
    int nBildVon = -1;

    bool bEingabeZuEnde = false; ///< the end was sent to the decoder
    bool bDekodiertBisEnde = false; ///< the decoder has no more pictures

    ~Daten() { schliessen(); }

    void schliessen()
    {
        sws_freeContext(sws);
        sws = nullptr;
        av_frame_free(&aktuell);
        av_frame_free(&naechstes);
        av_packet_free(&pkt);
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
        nStream = -1;
        bTon = false;
        nFrames = 0;
        nLaengeMs = 0;
        groesse = QSize();
        nAktuell = nNaechstes = nPosition = nBildVon = -1;
        bild = QImage();
        bEingabeZuEnde = bDekodiertBisEnde = false;
    }

    /// The frame a decoded picture belongs to; `nVorher` when it carries no stamp.
    int frameVon(const AVFrame* f, int nVorher) const
    {
        qint64 ts = f->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE)
            ts = f->pts;
        if (ts == AV_NOPTS_VALUE)
            return nVorher + 1;
        const qint64 n = av_rescale_q_rnd(ts - nStart, zeitBasis, frameBasis,
            static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
        return static_cast<int>(std::clamp<qint64>(n, 0, INT_MAX / 2));
    }

    /// Decodes the next picture into `ziel`. False at the end of the stream.
    bool dekodiere(AVFrame* ziel)
    {
        int nFehler = 0;
        for (;;) {
            const int r = avcodec_receive_frame(codec, ziel);
            if (r == 0)
                return true;
            if (r != AVERROR(EAGAIN) || bEingabeZuEnde) {
                bDekodiertBisEnde = true;
                return false;
            }
            const int l = av_read_frame(fmt, pkt);
            if (l < 0) {
                // The end of the file, or a read error: the decoder gives what it still holds.
                bEingabeZuEnde = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (pkt->stream_index != nStream || pkt->size <= 0) {
                av_packet_unref(pkt);
                continue;
            }
            const int s = avcodec_send_packet(codec, pkt);
            av_packet_unref(pkt);
            if (s < 0 && s != AVERROR(EAGAIN) && ++nFehler > kFilmLeserFehlerInFolge) {
                bEingabeZuEnde = true;
                avcodec_send_packet(codec, nullptr);
            } else if (s == 0) {
                nFehler = 0;
            }
        }
    }

    /// Decodes on from the current picture until the picture of `nFrame` is current.
    void vorwaerts(int nFrame)
    {
        for (;;) {
            if (nNaechstes < 0) {
                if (bDekodiertBisEnde || !dekodiere(naechstes))
                    return;
                nNaechstes = frameVon(naechstes, nAktuell);
                if (nAktuell >= 0 && nNaechstes <= nAktuell) {
                    // Behind the current picture: a picture that leans on one before a seek.
                    av_frame_unref(naechstes);
                    nNaechstes = -1;
                    continue;
                }
            }
            if (nAktuell >= 0 && nNaechstes > nFrame)
                return;
            std::swap(aktuell, naechstes);
            av_frame_unref(naechstes);
            nAktuell = nNaechstes;
            nNaechstes = -1;
        }
    }

    /// Seeks to the key frame at or before `nFrame` and decodes forward to it. Where the demuxer
    /// lands behind the frame (MPEG streams are sought by their time stamps, which only narrows
    /// down), it seeks further back, and at last to the start of the file.
    void suche(int nFrame)
    {
        const int nSekunde = std::max(1, static_cast<int>(dFps + 0.5));
        for (const int nZurueck : { 0, nSekunde, 5 * nSekunde, -1 }) {
            const int nZiel = nZurueck < 0 ? 0 : nFrame - nZurueck;
            if (nZurueck > 0 && nZiel <= 0)
                continue;
            bool bOk;
            if (nZurueck < 0 && (fmt->iformat->flags & AVFMT_TS_DISCONT))
                bOk = av_seek_frame(fmt, -1, 0, AVSEEK_FLAG_BYTE) >= 0;
            else
                bOk = av_seek_frame(fmt, nStream, nStart + av_rescale_q(nZiel, frameBasis, zeitBasis),
                          AVSEEK_FLAG_BACKWARD)
                    >= 0;
            if (!bOk)
                continue;
            neuAnfangen();
            vorwaerts(nFrame);
            if (nAktuell >= 0 && nAktuell <= nFrame)
                return;
        }
    }

    void neuAnfangen()
    {
        avcodec_flush_buffers(codec);
        av_frame_unref(aktuell);
        av_frame_unref(naechstes);
        nAktuell = nNaechstes = -1;
        nBildVon = -1;
        bEingabeZuEnde = bDekodiertBisEnde = false;
    }

    QImage alsBild()
    {
        if (nAktuell < 0 || aktuell->width <= 0 || aktuell->height <= 0)
            return QImage();
        if (nBildVon == nAktuell && !bild.isNull())
            return bild;
        sws = sws_getCachedContext(sws, aktuell->width, aktuell->height,
            static_cast<AVPixelFormat>(aktuell->format), aktuell->width, aktuell->height, AV_PIX_FMT_RGB32,
            SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws)
            return QImage();
        // The last picture's memory is used again when no caller holds it any more.
        QImage neu;
        if (bild.size() == QSize(aktuell->width, aktuell->height) && bild.isDetached())
            neu = std::move(bild);
        else
            neu = QImage(aktuell->width, aktuell->height, QImage::Format_RGB32);
        if (neu.isNull())
            return QImage();
        uint8_t* ziel[4] = { neu.bits(), nullptr, nullptr, nullptr };
        const int zeile[4] = { static_cast<int>(neu.bytesPerLine()), 0, 0, 0 };
        sws_scale(sws, aktuell->data, aktuell->linesize, 0, aktuell->height, ziel, zeile);
        bild = neu;
        nBildVon = nAktuell;
        return bild;
    }
};

const char* CFilmLeser::DemuxerListe()
{
    return kFilmLeserDemuxer;
}

CFilmLeser::CFilmLeser()
    : d(std::make_unique<Daten>())
{
}

CFilmLeser::~CFilmLeser() = default;

bool CFilmLeser::Oeffnen(const QString& strPfad, QString* pstrFehler)
{
    Schliessen();
    const QString strName = QFileInfo(strPfad).fileName();
    auto fehler = [&](int nText, std::initializer_list<FormatArg> args) {
        if (pstrFehler)
            *pstrFehler = StringTable::format(nText, args);
        d->schliessen();
        return false;
    };
    if (!QFileInfo(strPfad).isFile())
        return fehler(Res::IDS_FILM_NICHT_LESBAR, { strName });

    const QByteArray url = QByteArrayLiteral("file:") + QFile::encodeName(strPfad);
    AVDictionary* optionen = nullptr;
    av_dict_set(&optionen, "protocol_whitelist", "file", 0);
    av_dict_set(&optionen, "format_whitelist", kFilmLeserDemuxer, 0);
    const int r = avformat_open_input(&d->fmt, url.constData(), nullptr, &optionen);
    av_dict_free(&optionen);
    if (r < 0) {
        d->fmt = nullptr;
        return fehler(r == AVERROR(EINVAL) || r == AVERROR_INVALIDDATA ? Res::IDS_FILM_FORMAT
                                                                       : Res::IDS_FILM_NICHT_LESBAR,
            { strName });
    }
    // The sizes the headers announce, before any decoder runs on them.
    for (unsigned i = 0; i < d->fmt->nb_streams; ++i) {
        const AVCodecParameters* par = d->fmt->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO
            && qint64(par->width) * par->height > CUtilBitmap::kFullPixelBudget)
            return fehler(Res::IDS_FILM_ZU_GROSS, { strName, par->width, par->height });
    }
    if (avformat_find_stream_info(d->fmt, nullptr) < 0)
        return fehler(Res::IDS_FILM_KEIN_BILD, { strName });

    const AVCodec* decoder = nullptr;
    d->nStream = av_find_best_stream(d->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (d->nStream < 0 || !decoder)
        return fehler(
            d->nStream == AVERROR_DECODER_NOT_FOUND ? Res::IDS_FILM_FORMAT : Res::IDS_FILM_KEIN_BILD,
            { strName });
    d->bTon = av_find_best_stream(d->fmt, AVMEDIA_TYPE_AUDIO, -1, d->nStream, nullptr, 0) >= 0;

    AVStream* st = d->fmt->streams[d->nStream];
    const int nBreite = st->codecpar->width;
    const int nHoehe = st->codecpar->height;
    if (nBreite <= 0 || nHoehe <= 0)
        return fehler(Res::IDS_FILM_KEIN_BILD, { strName });
    if (qint64(nBreite) * nHoehe > CUtilBitmap::kFullPixelBudget)
        return fehler(Res::IDS_FILM_ZU_GROSS, { strName, nBreite, nHoehe });

    d->codec = avcodec_alloc_context3(decoder);
    if (!d->codec || avcodec_parameters_to_context(d->codec, st->codecpar) < 0)
        return fehler(Res::IDS_FILM_KEIN_BILD, { strName });
    d->codec->thread_count = 0;
    d->codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(d->codec, decoder, nullptr) < 0)
        return fehler(Res::IDS_FILM_FORMAT, { strName });
    d->pkt = av_packet_alloc();
    d->aktuell = av_frame_alloc();
    d->naechstes = av_frame_alloc();
    if (!d->pkt || !d->aktuell || !d->naechstes)
        return fehler(Res::IDS_FILM_NICHT_LESBAR, { strName });

    AVRational fps = st->avg_frame_rate;
    if (fps.num <= 0 || fps.den <= 0)
        fps = st->r_frame_rate;
    if (fps.num <= 0 || fps.den <= 0)
        fps = AVRational { 25, 1 };
    d->dFps = av_q2d(fps);
    d->frameBasis = av_inv_q(fps);
    d->zeitBasis = st->time_base;
    d->nStart = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    d->groesse = QSize(nBreite, nHoehe);

    qint64 nFrames = 0;
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
        nFrames = av_rescale_q_rnd(st->duration, d->zeitBasis, d->frameBasis, AV_ROUND_NEAR_INF);
        d->nLaengeMs = av_rescale_q(st->duration, d->zeitBasis, AVRational { 1, 1000 });
    } else if (d->fmt->duration != AV_NOPTS_VALUE && d->fmt->duration > 0) {
        nFrames = av_rescale_q_rnd(
            d->fmt->duration, AVRational { 1, AV_TIME_BASE }, d->frameBasis, AV_ROUND_NEAR_INF);
        d->nLaengeMs = av_rescale(d->fmt->duration, 1000, AV_TIME_BASE);
    } else if (st->nb_frames > 0) {
        nFrames = st->nb_frames;
        d->nLaengeMs = av_rescale_q(nFrames, d->frameBasis, AVRational { 1, 1000 });
    }
    d->nFrames = static_cast<int>(std::clamp<qint64>(nFrames, 1, INT_MAX / 2));
    if (d->nLaengeMs <= 0)
        d->nLaengeMs = av_rescale_q(d->nFrames, d->frameBasis, AVRational { 1, 1000 });

    d->vorwaerts(0);
    if (d->nAktuell < 0)
        return fehler(Res::IDS_FILM_KEIN_BILD, { strName });
    d->nPosition = 0;
    return true;
}

void CFilmLeser::Schliessen()
{
    d->schliessen();
}

bool CFilmLeser::IstOffen() const
{
    return d->fmt != nullptr;
}

QSize CFilmLeser::Groesse() const
{
    return d->groesse;
}

int CFilmLeser::Frames() const
{
    return d->nFrames;
}

qint64 CFilmLeser::LaengeMs() const
{
    return d->nLaengeMs;
}

double CFilmLeser::Fps() const
{
    return d->dFps;
}

bool CFilmLeser::HatTon() const
{
    return d->bTon;
}

QImage CFilmLeser::Bild(int nFrame)
{
    if (!d->fmt)
        return QImage();
    nFrame = std::clamp(nFrame, 0, d->nFrames - 1);
    const bool bVorwaerts = d->nAktuell >= 0 && nFrame >= d->nAktuell
        && nFrame <= std::max(d->nPosition, d->nAktuell) + kFilmLeserVorlauf;
    if (bVorwaerts)
        d->vorwaerts(nFrame);
    else
        d->suche(nFrame);
    d->nPosition = nFrame;
    return d->alsBild();
}

int CFilmLeser::Position() const
{
    return d->nPosition;
}
