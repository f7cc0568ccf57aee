#pragma once
// SoundGeraetQt: the real sound device of a player. Files are decoded by AudioDecoder into
// 44100 Hz stereo 16-bit PCM that a QAudioSink pulls from the default output; recordings come
// from the default input through a QAudioSource into memory and play from there. Qt
// Multimedia speaks to the sound server (PulseAudio on Debian's Qt 6.4).
//
// Made, used and destroyed on one thread with an event loop (the sound thread): the sink and
// the source report their states through it, and the end of a file or recording is reported
// (beiEnde) from there.

#include "presentation/media/SoundGeraet.h"

#include <QtCore/QObject>
#include <memory>

class SoundGeraetQt : public QObject, public ISoundGeraet
{
    Q_OBJECT
public:
    SoundGeraetQt();
    ~SoundGeraetQt() override;

    bool Oeffnen(const QString& strPfad, QString* fehler) override;
    void Schliessen() override;
    void Neu() override;
    bool KannAufnehmen() const override;
    bool SetzeFormat(const WaveFile::Format& format, QString* fehler) override;
    void Aufnehmen() override;
    void Abspielen() override;
    void ZumAnfang() override;
    void Stop() override;
    void Pause() override;
    void Fortsetzen() override;
    qint64 PositionMs() const override;
    bool KannSpeichern() const override;
    WaveFile::Format AufnahmeFormat() const override;
    QByteArray AufnahmeDaten() const override;

private:
    struct Daten;
    std::unique_ptr<Daten> d;

    void SinkZustand();
    void SourceZustand();
    void SinkWeg();
    void SourceWeg();
    void AufnahmeLesen();
};
