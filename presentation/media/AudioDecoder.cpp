#include "presentation/media/AudioDecoder.h"

// Placeholder until the FFmpeg decoder lands: every file is refused.

struct AudioDecoder::Daten
{
    Ausgabe ausgabe;
};

AudioDecoder::AudioDecoder()
    : d(std::make_unique<Daten>())
{
}

AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::oeffnen(const QString&, const Ausgabe& ausgabe, QString* fehler)
{
    d->ausgabe = ausgabe;
    if (fehler)
        *fehler = QStringLiteral("no audio decoder built");
    return false;
}

bool AudioDecoder::istOffen() const
{
    return false;
}

void AudioDecoder::schliessen() { }

const AudioDecoder::Ausgabe& AudioDecoder::ausgabe() const
{
    return d->ausgabe;
}

qint64 AudioDecoder::dauerMs() const
{
    return -1;
}

qint64 AudioDecoder::lesen(char*, qint64)
{
    return 0;
}

bool AudioDecoder::zumAnfang()
{
    return false;
}

qint64 AudioDecoder::positionMs() const
{
    return 0;
}
