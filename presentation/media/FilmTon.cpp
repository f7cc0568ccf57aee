#include "presentation/media/FilmTon.h"

#include "core/util/WorkQueue.h"
#include "presentation/media/FilmLeser.h"

#include <QtCore/QFile>
#include <QtCore/QIODevice>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioSink>
#include <QtMultimedia/QMediaDevices>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

/// PCM bytes a job decodes at least (about a quarter second of 44.1 kHz stereo).
constexpr size_t kStueck = 44100;
/// The source asks for the next piece while it holds less than this (about a second).
constexpr size_t kVorrat = 4 * kStueck;

/// The film's sound decoder: packets are read and decoded, each frame converted to 16-bit PCM at
/// the output's rate and channels. Opened on the GUI thread, then used by the source's one
/// worker only.
struct TonDekoder
{
    ~TonDekoder()
    {
        swr_free(&swr);
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
    }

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
        return true;
    }

    /// Decodes on until at least `nBytes` were converted or the stream ended (then what there
    /// was, perhaps nothing).
    std::vector<uint8_t> stueck(size_t nBytes, const std::stop_token& stop)
    {
        std::vector<uint8_t> pcm;
        while (pcm.size() < nBytes && !bEnde && !stop.stop_requested())
            dekodiere(pcm);
        return pcm;
    }

    /// Converts the decoded `frame` and appends it to `pcm`.
    void anhaengen(std::vector<uint8_t>& pcm)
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
    void dekodiere(std::vector<uint8_t>& pcm)
    {
        for (;;) {
            const int r = avcodec_receive_frame(codec, frame);
            if (r == 0) {
                anhaengen(pcm);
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
    bool bEingabeZuEnde = false;
    bool bEnde = false;
};

/// A decoded piece of sound; empty when the stream has ended.
struct TonStueck
{
    std::vector<uint8_t> pcm;
};

} // namespace

/// The film's sound as a sequential device the sink reads on the GUI thread. The decoding runs
/// on the source's own worker, a piece at a time, about a second ahead of what the sink took;
/// the sink only copies.
class CFilmTon::CQuelle : public QIODevice
{
public:
    /// `bereit` runs on the owner's thread when the first piece arrived.
    explicit CQuelle(std::function<void()> bereit)
        : m_bereit(std::move(bereit))
    {
    }
    ~CQuelle() override { m_pQueue.reset(); }

    bool oeffnen(const QString& strPfad, qint64 nAbMs)
    {
        auto pDekoder = std::make_shared<TonDekoder>();
        if (!pDekoder->oeffnen(strPfad, nAbMs))
            return false;
        m_nRate = pDekoder->nRate;
        m_nKanaele = pDekoder->nKanaele;
        m_pDekoder = std::move(pDekoder);
        m_pQueue = std::make_unique<WorkQueue<TonStueck>>(1, [this](TonStueck& s) { angekommen(s); });
        if (!open(QIODevice::ReadOnly))
            return false;
        nachfuellen();
        return true;
    }

    int rate() const { return m_nRate; }
    int kanaele() const { return m_nKanaele; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return qint64(m_pcm.size() - m_nAnfang) + QIODevice::bytesAvailable() + (m_bEnde ? 0 : 4096);
    }
    bool atEnd() const override { return m_bEnde && m_pcm.size() == m_nAnfang; }

protected:
    qint64 readData(char* data, qint64 maxlen) override
    {
        const size_t n = std::min(size_t(std::max<qint64>(0, maxlen)), m_pcm.size() - m_nAnfang);
        if (n > 0)
            std::memcpy(data, m_pcm.data() + m_nAnfang, n);
        m_nAnfang += n;
        if (m_nAnfang == m_pcm.size()) {
            m_pcm.clear();
            m_nAnfang = 0;
        }
        nachfuellen();
        return qint64(n);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void nachfuellen()
    {
        if (m_bImFlug || m_bEnde || !m_pQueue || m_pcm.size() - m_nAnfang >= kVorrat)
            return;
        m_bImFlug = true;
        m_pQueue->queue([pDekoder = m_pDekoder](
                            std::stop_token stop) { return TonStueck { pDekoder->stueck(kStueck, stop) }; });
    }

    void angekommen(TonStueck& stueck)
    {
        m_bImFlug = false;
        if (stueck.pcm.empty()) {
            m_bEnde = true;
        } else {
            if (m_nAnfang > 0) {
                m_pcm.erase(m_pcm.begin(), m_pcm.begin() + qsizetype(m_nAnfang));
                m_nAnfang = 0;
            }
            m_pcm.insert(m_pcm.end(), stueck.pcm.begin(), stueck.pcm.end());
        }
        const bool bErstes = !m_bBereit;
        m_bBereit = true;
        if (bErstes && m_bereit)
            m_bereit();
        else
            emit readyRead();
        nachfuellen();
    }

    std::function<void()> m_bereit;
    std::shared_ptr<TonDekoder> m_pDekoder;
    int m_nRate = 44100;
    int m_nKanaele = 2;
    std::vector<uint8_t> m_pcm;
    size_t m_nAnfang = 0;
    bool m_bImFlug = false;
    bool m_bEnde = false;
    bool m_bBereit = false;
    // Last: destroyed first, so no piece is delivered into a dead source.
    std::unique_ptr<WorkQueue<TonStueck>> m_pQueue;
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
    // The sink starts once the first piece of sound is decoded.
    auto pQuelle = std::make_unique<CQuelle>([this] {
        if (m_pSink && m_pQuelle)
            m_pSink->start(m_pQuelle.get());
    });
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
