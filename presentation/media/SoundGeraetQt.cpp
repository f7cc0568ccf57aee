/*
 * Plays sound files and recordings through a QAudioSink and records from the default input through
 * a QAudioSource, with one thing open at a time. Oeffnen or Neu decides what is open, and
 * Abspielen picks the matching supply for the sink: the decoder wrapped as a sequential device, or
 * a buffer over the recorded bytes. While recording, AufnahmeLesen gathers the samples, and
 * SourceWeg fetches the rest before the source goes. State changes arrive in SinkZustand and
 * SourceZustand, which queue beiEnde and beiFehler for the event loop.
 */
#include "presentation/media/SoundGeraetQt.h"

#include "presentation/media/AudioDecoder.h"

#include <QtCore/QBuffer>
#include <QtCore/QIODevice>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioSink>
#include <QtMultimedia/QAudioSource>
#include <QtMultimedia/QMediaDevices>

namespace {

// The decoder as a device the sink pulls from: sequential, at its end once the decoder has
// handed out everything (or found the file broken).
class DecoderQuelle : public QIODevice
{
public:
    explicit DecoderQuelle(AudioDecoder& decoder)
        : m_decoder(decoder)
    {
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_bEnde; }
    bool amEnde() const { return m_bEnde; }
    void vonVorn() { m_bEnde = false; }

protected:
    // The sink pulls through here. A decoder result of 0 or less sets the end flag, and the
    // decoder is not asked again until vonVorn clears it.
    qint64 readData(char* pZiel, qint64 nMax) override
    {
        if (m_bEnde)
            return 0;
        const qint64 n = m_decoder.lesen(pZiel, nMax);
        if (n <= 0) {
            m_bEnde = true;
            return 0;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    AudioDecoder& m_decoder;
    bool m_bEnde = false;
};

// A width without a Qt sample type, 24 bits for example, becomes Unknown, by which SetzeFormat
// turns the format down.
QAudioFormat QtFormatVon(const WaveFile::Format& format)
{
    QAudioFormat f;
    f.setSampleRate(format.nSampleRate);
    f.setChannelCount(format.nKanaele);
    switch (format.nBits) {
    case 8:
        f.setSampleFormat(QAudioFormat::UInt8);
        break;
    case 16:
        f.setSampleFormat(QAudioFormat::Int16);
        break;
    case 32:
        f.setSampleFormat(QAudioFormat::Int32);
        break;
    default:
        f.setSampleFormat(QAudioFormat::Unknown);
        break;
    }
    return f;
}

} // namespace

struct SoundGeraetQt::Daten
{
    enum class Art { Nichts, Datei, Aufnahme };
    Art art = Art::Nichts;

    // The order of declaration matters: quelle refers to decoder and so comes after it, and sink
    // and source come last so that they are destroyed before the devices they work with.
    AudioDecoder decoder;
    DecoderQuelle quelle { decoder };

    WaveFile::Format format; ///< of the recording
    QByteArray aufnahme;
    QIODevice* pAufnahmeQuelle = nullptr; ///< the source's own device while it records
    QBuffer aufnahmeLesen; ///< the sink reads the recording from here

    std::unique_ptr<QAudioSink> sink;
    std::unique_ptr<QAudioSource> source;
    // Limits beiEnde to one report per sink, however often the sink signals Idle; Abspielen clears
    // it.
    bool bEndeGemeldet = false;
};

SoundGeraetQt::SoundGeraetQt()
    : d(std::make_unique<Daten>())
{
}

SoundGeraetQt::~SoundGeraetQt()
{
    // Both must go while d still exists: SourceWeg puts the last samples into it, and both cut
    // their connections before anything is destroyed.
    SinkWeg();
    SourceWeg();
}

void SoundGeraetQt::SinkWeg()
{
    // Disconnecting comes before stop(), because stopping changes the state and would otherwise
    // call SinkZustand for a sink that is being dropped.
    if (d->sink) {
        d->sink->disconnect(this);
        d->sink->stop();
        d->sink.reset();
    }
}

void SoundGeraetQt::SourceWeg()
{
    // The last samples are read first, because the device they come from belongs to the source and
    // goes with it. The pointer is cleared for the same reason.
    if (d->source) {
        AufnahmeLesen();
        if (d->pAufnahmeQuelle)
            d->pAufnahmeQuelle->disconnect(this);
        d->source->disconnect(this);
        d->source->stop();
        d->source.reset();
    }
    d->pAufnahmeQuelle = nullptr;
}

bool SoundGeraetQt::Oeffnen(const QString& strPfad, QString* fehler)
{
    Schliessen();
    if (!d->decoder.oeffnen(strPfad, AudioDecoder::Ausgabe(), fehler))
        return false;
    // Schliessen has set art to Nichts, and it becomes Datei only once the decoder has accepted
    // the file. After a failure Abspielen therefore finds nothing to play and PositionMs gives -1.
    d->quelle.vonVorn();
    d->art = Daten::Art::Datei;
    return true;
}

void SoundGeraetQt::Schliessen()
{
    // Sink and source go before the decoder and the buffer are closed, as the sink may still be
    // pulling from them.
    SinkWeg();
    SourceWeg();
    d->decoder.schliessen();
    if (d->quelle.isOpen())
        d->quelle.close();
    if (d->aufnahmeLesen.isOpen())
        d->aufnahmeLesen.close();
    d->aufnahme.clear();
    d->art = Daten::Art::Nichts;
}

void SoundGeraetQt::Neu()
{
    Schliessen();
    // The format falls back to its default, so SetzeFormat has to come after Neu and before
    // Aufnehmen to count.
    d->format = WaveFile::Format();
    d->art = Daten::Art::Aufnahme;
}

bool SoundGeraetQt::KannAufnehmen() const
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

bool SoundGeraetQt::SetzeFormat(const WaveFile::Format& format, QString* fehler)
{
    const QAudioDevice eingang = QMediaDevices::defaultAudioInput();
    const QAudioFormat f = QtFormatVon(format);
    if (f.sampleFormat() == QAudioFormat::Unknown || format.nKanaele < 1 || format.nSampleRate < 1
        || !eingang.isFormatSupported(f)) {
        if (fehler)
            *fehler = QStringLiteral("%1 Hz, %2 channels, %3 bits not supported by %4")
                          .arg(format.nSampleRate)
                          .arg(format.nKanaele)
                          .arg(format.nBits)
                          .arg(eingang.description());
        return false;
    }
    d->format = format;
    return true;
}

void SoundGeraetQt::Aufnehmen()
{
    SinkWeg();
    SourceWeg();
    d->art = Daten::Art::Aufnahme;
    d->aufnahme.clear();
    d->source = std::make_unique<QAudioSource>(QMediaDevices::defaultAudioInput(), QtFormatVon(d->format));
    connect(d->source.get(), &QAudioSource::stateChanged, this, &SoundGeraetQt::SourceZustand);
    // The source hands its samples out through a device of its own; they are collected here
    // (writing into a device of ours, Qt 6.4's PulseAudio source counts the time but the
    // bytes never arrive).
    // A tenth of a second per delivery, so that a stop loses little.
    d->source->setBufferSize(qsizetype(qMax<qint64>(4096, d->format.bytesProSekunde() / 10)));
    // At 176400 bytes per second (44100 Hz, 2 channels, 16 bits) the buffer set above is 17640
    // bytes; 4096 is the floor for slow formats. The size must be set before start(). A null
    // device means that the start failed.
    d->pAufnahmeQuelle = d->source->start();
    if (d->pAufnahmeQuelle)
        connect(d->pAufnahmeQuelle, &QIODevice::readyRead, this, &SoundGeraetQt::AufnahmeLesen);
}

void SoundGeraetQt::AufnahmeLesen()
{
    // Runs on readyRead and once more from SourceWeg, so samples that came in after the last
    // signal are kept.
    if (d->pAufnahmeQuelle)
        d->aufnahme.append(d->pAufnahmeQuelle->readAll());
}

void SoundGeraetQt::Abspielen()
{
    // After Stop or Pause the same sink goes on where it was. In the other cases a new sink is
    // made, while decoder and buffer keep their place; after the end of a file ZumAnfang must come
    // first, or the end flag is still set.
    if (d->sink && d->sink->state() == QAudio::SuspendedState) {
        d->sink->resume();
        return;
    }
    SinkWeg();
    QIODevice* pQuelle = nullptr;
    QAudioFormat f;
    if (d->art == Daten::Art::Datei) {
        // Unbuffered: after a seek to the start nothing read before may come again.
        if (!d->quelle.isOpen())
            d->quelle.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        pQuelle = &d->quelle;
        f = QtFormatVon({ d->decoder.ausgabe().nSampleRate, d->decoder.ausgabe().nKanaele, 16 });
    } else if (d->art == Daten::Art::Aufnahme) {
        // A recording still running is ended here, which also brings in its last samples before it
        // is played.
        SourceWeg();
        if (!d->aufnahmeLesen.isOpen()) {
            d->aufnahmeLesen.setData(AufnahmeDaten());
            d->aufnahmeLesen.open(QIODevice::ReadOnly);
        }
        pQuelle = &d->aufnahmeLesen;
        f = QtFormatVon(d->format);
    } else {
        return;
    }
    d->bEndeGemeldet = false;
    d->sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), f);
    connect(d->sink.get(), &QAudioSink::stateChanged, this, &SoundGeraetQt::SinkZustand);
    d->sink->start(pQuelle);
}

void SoundGeraetQt::ZumAnfang()
{
    // Dropping the sink discards sound it has buffered but not played, and makes the next
    // Abspielen start a new sink instead of resuming a suspended one.
    SinkWeg();
    if (d->art == Daten::Art::Datei) {
        d->decoder.zumAnfang();
        d->quelle.vonVorn();
    } else if (d->aufnahmeLesen.isOpen()) {
        d->aufnahmeLesen.seek(0);
    }
}

void SoundGeraetQt::Stop()
{
    // The sink is only suspended so that Abspielen can resume it, whereas a recording really ends
    // here; KannSpeichern refuses as long as a source exists.
    if (d->sink)
        d->sink->suspend();
    SourceWeg();
}

void SoundGeraetQt::Pause()
{
    if (d->sink)
        d->sink->suspend();
    if (d->source)
        d->source->suspend();
}

void SoundGeraetQt::Fortsetzen()
{
    if (d->sink)
        d->sink->resume();
    if (d->source)
        d->source->resume();
}

qint64 SoundGeraetQt::PositionMs() const
{
    // A running recording counts first. A file's position comes from the decoder and a played
    // recording's from the sink, whose count begins at 0 with each new sink.
    if (d->source)
        return d->source->processedUSecs() / 1000;
    if (d->art == Daten::Art::Datei)
        return d->decoder.positionMs();
    if (d->sink)
        return d->sink->processedUSecs() / 1000;
    return d->art == Daten::Art::Nichts ? -1 : 0;
}

bool SoundGeraetQt::KannSpeichern() const
{
    // At least one whole block is needed, 4 bytes for 16-bit stereo, and no recording may be
    // running, since its data still grows.
    return d->art == Daten::Art::Aufnahme && !d->source && d->aufnahme.size() >= d->format.blockAlign();
}

WaveFile::Format SoundGeraetQt::AufnahmeFormat() const
{
    return d->format;
}

QByteArray SoundGeraetQt::AufnahmeDaten() const
{
    // Cuts off an incomplete last block: with blocks of 4 bytes, 10 recorded bytes give 8. The
    // qMax keeps the division from meeting a zero.
    const int nBlock = qMax(1, d->format.blockAlign());
    return d->aufnahme.left(d->aufnahme.size() / nBlock * nBlock);
}

void SoundGeraetQt::SinkZustand()
{
    if (!d->sink)
        return;
    // Idle only says that the sink has run out of data. It is the end when the supply is exhausted
    // too; otherwise the data is merely late and nothing is reported.
    const bool bQuelleLeer = d->art == Daten::Art::Datei ? d->quelle.amEnde() : d->aufnahmeLesen.atEnd();
    if (d->sink->state() == QAudio::IdleState && bQuelleLeer && !d->bEndeGemeldet) {
        d->bEndeGemeldet = true;
        // Reported from the event loop, never inside a call of the player.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (beiEnde)
                    beiEnde();
            },
            Qt::QueuedConnection);
        return;
    }
    if (d->sink->state() == QAudio::StoppedState && d->sink->error() != QAudio::NoError
        && d->sink->error() != QAudio::UnderrunError) {
        // The text is built now, because the sink may be gone when the queued call runs. With this
        // object as context, Qt drops the call if the device is destroyed first.
        const QString strText = QStringLiteral("sound output failed (error %1)").arg(int(d->sink->error()));
        QMetaObject::invokeMethod(
            this,
            [this, strText] {
                if (beiFehler)
                    beiFehler(strText);
            },
            Qt::QueuedConnection);
    }
}

void SoundGeraetQt::SourceZustand()
{
    // Only failures are reported for a recording; SourceWeg disconnects before it stops the
    // source, so an ordinary stop does not get here.
    if (!d->source)
        return;
    if (d->source->state() == QAudio::StoppedState && d->source->error() != QAudio::NoError) {
        const QString strText = QStringLiteral("sound input failed (error %1)").arg(int(d->source->error()));
        QMetaObject::invokeMethod(
            this,
            [this, strText] {
                if (beiFehler)
                    beiFehler(strText);
            },
            Qt::QueuedConnection);
    }
}
