#pragma once
// CFilmTon: the sound of a film, decoded from the film's first sound stream over FFmpeg (with the
// film reader's limits: local files, film demuxers only), converted by libswresample to 16-bit PCM
// and played through a QAudioSink on the default output. The sink pulls the samples on the GUI
// thread; they are decoded about a second ahead on a worker of the sound's own, and the sink
// starts when the first piece is there.
//
// Every call on the GUI thread, which must serve events for the sound to start.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <memory>

class QAudioSink;

class CFilmTon : public QObject
{
    Q_OBJECT

public:
    explicit CFilmTon(QObject* parent = nullptr);
    ~CFilmTon() override;

    /// Plays the sound of `strPfad` from `nAbMs` at `dLautstaerke` (0 to 1). False when the film
    /// has no sound that can be decoded or no output takes it; nothing plays then.
    bool Starten(const QString& strPfad, qint64 nAbMs, double dLautstaerke);
    /// Stops and releases the sound.
    void Anhalten();
    void SetLautstaerke(double dLautstaerke);
    /// The sink while sound plays, else null.
    QAudioSink* Sink() const;

private:
    class CQuelle;
    std::unique_ptr<CQuelle> m_pQuelle;
    std::unique_ptr<QAudioSink> m_pSink;
};
