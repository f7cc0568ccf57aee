#include "presentation/media/FilmTon.h"

#include "presentation/media/FilmLeser.h"

#include <QtCore/QFile>
#include <QtCore/QIODevice>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioSink>
#include <QtMultimedia/QMediaDevices>

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

/// The film's sound as a sequential device the sink reads: packets are read and decoded as the sink
/// asks, each frame converted to 16-bit PCM at the output's rate and channels.
class CFilmTon::CQuelle : public QIODevice
{
public:
    ~CQuelle() override { schliessen(); }

    bool oeffnen(const QString& strPfad, qint64 nAbMs)
    {
        const QByteArray url = QByteArrayLiteral("file:") + QFile::encodeName(strPfad);
        AVDictionary* optionen = nullptr;
        av_dict_set(&optionen, "protocol_whitelist", "file", 0);
        av_dict_set(&optionen, "format_whitelist", CFilmLeser::DemuxerListe(), 0);
        const int r = avformat_open_input(&fmt, url.constData(), nullptr, &optionen);
        av_dict_free(&optionen);
        if (r < 0) {
            fmt = nullptr;
            return false;
        }
        if (avformat_find_stream_info(fmt, nullptr) < 0)
            return false;
        const AVCodec* decoder = nullptr;
        nStream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (nStream < 0 || !decoder)
            return false;
        codec = avcodec_alloc_context3(decoder);
        if (!codec || avcodec_parameters_to_context(codec, fmt->streams[nStream]->codecpar) < 0
            || avcodec_open2(codec, decoder, nullptr) < 0)
            return false;
        nRate = codec->sample_rate > 0 ? codec->sample_rate : 44100;
        nKanaele = std::clamp(codec->ch_layout.nb_channels, 1, 2);
        pkt = av_packet_alloc();
        frame = av_frame_alloc();
        if (!pkt || !frame)
            return false;
        if (nAbMs > 0) {
            const AVStream* st = fmt->streams[nStream];
            const qint64 ts = av_rescale_q(nAbMs, AVRational { 1, 1000 }, st->time_base)
                + (st->start_time != AV_NOPTS_VALUE ? st->start_time : 0);
            av_seek_frame(fmt, nStream, ts, AVSEEK_FLAG_BACKWARD);
        }
        return open(QIODevice::ReadOnly);
    }

    int rate() const { return nRate; }
    int kanaele() const { return nKanaele; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return qint64(pcm.size() - nAnfang) + QIODevice::bytesAvailable() + (bEnde ? 0 : 4096);
    }

protected:
    qint64 readData(char* data, qint64 maxlen) override
    {
        while (pcm.size() - nAnfang < size_t(maxlen) && !bEnde)
            dekodiere();
        const size_t n = std::min(size_t(maxlen), pcm.size() - nAnfang);
        std::memcpy(data, pcm.data() + nAnfang, n);
        nAnfang += n;
        if (nAnfang == pcm.size()) {
            pcm.clear();
            nAnfang = 0;
        }
        return qint64(n);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void schliessen()
    {
        swr_free(&swr);
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
    }

    /// Converts the decoded `frame` and appends it.
    void anhaengen()
    {
        if (!swr) {
            AVChannelLayout aus {};
            av_channel_layout_default(&aus, nKanaele);
            if (swr_alloc_set_opts2(&swr, &aus, AV_SAMPLE_FMT_S16, nRate, &frame->ch_layout,
                    static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr)
                    < 0
                || swr_init(swr) < 0) {
                swr_free(&swr);
                bEnde = true;
                return;
            }
        }
        const int nMax = swr_get_out_samples(swr, frame->nb_samples);
        if (nMax <= 0)
            return;
        const size_t nAlt = pcm.size();
        pcm.resize(nAlt + size_t(nMax) * size_t(nKanaele) * 2);
        uint8_t* ziel = pcm.data() + nAlt;
        const int n = swr_convert(
            swr, &ziel, nMax, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        pcm.resize(nAlt + size_t(std::max(0, n)) * size_t(nKanaele) * 2);
    }

    /// Decodes on until at least one frame was converted or the stream ended.
    void dekodiere()
    {
        for (;;) {
            const int r = avcodec_receive_frame(codec, frame);
            if (r == 0) {
                anhaengen();
                av_frame_unref(frame);
                return;
            }
            if (r != AVERROR(EAGAIN) || bEingabeZuEnde) {
                bEnde = true;
                return;
            }
            if (av_read_frame(fmt, pkt) < 0) {
                bEingabeZuEnde = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (pkt->stream_index == nStream && pkt->size > 0)
                avcodec_send_packet(codec, pkt);
            av_packet_unref(pkt);
        }
    }

    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
    int nStream = -1;
    int nRate = 44100;
    int nKanaele = 2;
    std::vector<uint8_t> pcm;
    size_t nAnfang = 0;
    bool bEingabeZuEnde = false;
    bool bEnde = false;
};

CFilmTon::CFilmTon(QObject* parent)
    : QObject(parent)
{
}

CFilmTon::~CFilmTon()
{
    Anhalten();
}

bool CFilmTon::Starten(const QString& strPfad, qint64 nAbMs, double dLautstaerke)
{
    Anhalten();
    auto pQuelle = std::make_unique<CQuelle>();
    if (!pQuelle->oeffnen(strPfad, nAbMs))
        return false;
    QAudioFormat format;
    format.setSampleRate(pQuelle->rate());
    format.setChannelCount(pQuelle->kanaele());
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice geraet = QMediaDevices::defaultAudioOutput();
    if (geraet.isNull() || !geraet.isFormatSupported(format))
        return false;
    m_pQuelle = std::move(pQuelle);
    m_pSink = std::make_unique<QAudioSink>(geraet, format);
    m_pSink->setVolume(std::clamp(dLautstaerke, 0.0, 1.0));
    m_pSink->start(m_pQuelle.get());
    return true;
}

void CFilmTon::Anhalten()
{
    if (m_pSink)
        m_pSink->stop();
    m_pSink.reset();
    m_pQuelle.reset();
}

void CFilmTon::SetLautstaerke(double dLautstaerke)
{
    if (m_pSink)
        m_pSink->setVolume(std::clamp(dLautstaerke, 0.0, 1.0));
}

QAudioSink* CFilmTon::Sink() const
{
    return m_pSink.get();
}
