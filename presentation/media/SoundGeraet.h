#pragma once
// ISoundGeraet: the sound device a player drives, in the role the multimedia control had: one
// file or one recording at a time, opened, played, paused, stopped, sought to its start,
// recorded into memory and handed out for saving. The player (CPlaySoundWnd) keeps the lists,
// the flags and the notifications; the device only makes sound.
//
// SoundGeraetQt is the real one (decoder into a QAudioSink, QAudioSource into memory); the
// tests give a fake, so that no test program touches Qt Multimedia or the sound server unless
// it means to. A device is made on the thread that uses it (by a SoundGeraetFabrik, called on
// the sound thread) and is used and destroyed there only.
//
// Its two reports, `beiEnde` and `beiFehler`, come later from the thread's event loop, never
// from inside a call of the player.

#include "platform/files/WaveFile.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <functional>
#include <memory>

class ISoundGeraet
{
public:
    virtual ~ISoundGeraet() = default;

    /// Called when what plays has reached its end (not after stop or close).
    std::function<void()> beiEnde;
    /// Called with the device's own English text when sound fails while it plays or records.
    std::function<void(const QString&)> beiFehler;

    /// Opens the file at `strPfad` (a full path) for playing, in place of what was open. False
    /// with the reason in `fehler` when it cannot be opened; nothing is open then.
    virtual bool Oeffnen(const QString& strPfad, QString* fehler) = 0;
    /// Closes what is open; a recording is dropped.
    virtual void Schliessen() = 0;
    /// Closes what is open and holds a new, empty recording in its place.
    virtual void Neu() = 0;
    /// True when there is an input to record from.
    virtual bool KannAufnehmen() const = 0;
    /// The format of the next recording. False with the reason when the input cannot take it;
    /// the recording then keeps the format it had (at first 44100 Hz, 2 channels, 16 bits).
    virtual bool SetzeFormat(const WaveFile::Format& format, QString* fehler) = 0;
    /// Records into the new recording from its start.
    virtual void Aufnehmen() = 0;
    /// Plays the open file or the recording from the current position.
    virtual void Abspielen() = 0;
    /// Back to the start of the open file or recording.
    virtual void ZumAnfang() = 0;
    /// Stops playing or recording; the position stays.
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Fortsetzen() = 0;
    /// Milliseconds into what plays or records; -1 when nothing is open.
    virtual qint64 PositionMs() const = 0;
    /// True when a recording holds samples that can be saved.
    virtual bool KannSpeichern() const = 0;
    /// The recording's format and its samples.
    virtual WaveFile::Format AufnahmeFormat() const = 0;
    virtual QByteArray AufnahmeDaten() const = 0;
};

/// Makes the device of a player, on the player's thread. Null: no device can be made.
using SoundGeraetFabrik = std::function<std::unique_ptr<ISoundGeraet>()>;
