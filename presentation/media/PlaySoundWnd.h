#pragma once
// CPlaySoundWnd: the player of a sound thread, or the player a window embeds on its own
// thread. It keeps the play list (in order or in random rounds without repeats), plays one
// file once, records into memory, saves the recording as a WAV file and plays it (or a file)
// in a loop; it reports through notifications (PLAYSOUND_MELDUNG) to the target of the last
// command that named one. CPlaySoundThread::OnThreadMsg dispatches the commands to it. The
// device that makes the sound (ISoundGeraet) comes from a factory and is made by CreateMciWnd,
// so tests play through a fake.
//
// Thread: everything runs on the thread the object lives on. Notifications leave as the
// signal `meldet`; the sound thread passes it on queued to the owner's thread.
//
// Files are opened by their full path; the process's current folder is never changed.

#include "presentation/media/PlaySound.h"
#include "presentation/media/SoundGeraet.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <memory>
#include <optional>
#include <random>

class CPlaySoundWnd : public QObject
{
    Q_OBJECT
public:
    /// `fabrik` makes the device; `seed` fixes the random order (absent: the first random play
    /// list seeds the player's own generator from the system's, once).
    explicit CPlaySoundWnd(SoundGeraetFabrik fabrik, std::optional<quint32> seed = std::nullopt);
    ~CPlaySoundWnd() override;

    /// Takes the notification target of a request (message id and target); it stays in force
    /// for later notifications.
    void ZielUebernehmen(const PLAYSOUND_AUFTRAG& a);
    /// Takes the recording format, the timer period and the style bits of a record request.
    void FormatUebernehmen(const PLAYSOUND_AUFTRAG& a);
    /// The style bits and the timer period of a play request (they count when the device is made).
    void SetStilUndTimer(quint32 nStil, int nTimerMs)
    {
        m_nStil = nStil;
        m_nTimerMs = nTimerMs;
    }

    /// Stores the style bits and the timer period, then CreateMciWnd. For an embedded player.
    bool Create(quint32 nStil, int nTimerMs);
    /// Makes the device when it is missing and starts the position timer when a period is set;
    /// clears the playing flag and the next index. True when the device exists.
    bool CreateMciWnd();
    /// The play command for an embedded player (no device is made here).
    bool Play(const PLAYSOUND_AUFTRAG& a);
    /// Plays one file once. Sets `*pFehler` (when given) to 0, or to 1 when the file cannot
    /// be opened, before it returns.
    bool PlayFile(const QString& strPfad, std::atomic<int>* pFehler);
    /// Starts the next file of the play list; files that cannot be opened leave the list.
    bool PlayNext();
    /// Appends `liste` to the play list and to the not-yet-played list.
    void SetPlayList(const QStringList& liste, bool bZufall);
    bool IsPlaying() const { return m_bPlaying; }
    void Stop();
    void Close();
    void DestroyMciWnd();

    void RecordStart();
    void SetRecordFormat();
    void RecordStop();
    void RecordSave(const QString& strPfad);
    /// Plays the file (when `datei` is given and not empty) or the recording, in a loop.
    void RecordPlay(const std::optional<QString>& datei);
    void RecordPlayStop();
    void RecordPause();
    void RecordResume();

    /// End of play: a play list goes on with its next file, a loop starts over.
    void OnMciStop();
    /// A failure the device reports while it plays or records.
    void OnMciError(const QString& strText);
    /// A position report, when a target is set.
    void OnMciPosition(int nMs);

    const QStringList& PlayList() const { return m_playList; }
    bool HatGeraet() const { return m_pGeraet != nullptr; }

signals:
    /// A notification for `ziel` (see PLAYSOUND_MELDUNG); sent only when a message id is set
    /// and the target exists.
    void meldet(quint32 nMeldung, const QPointer<CSoundZiel>& ziel, int nCode, const PLAYSOUND_MELDUNG& m);

private:
    void Melde(int nCode, const PLAYSOUND_MELDUNG& m);
    void MeldeText(const QString& strText);
    bool Oeffnen(const QString& strPfad);
    void PositionTick();

    SoundGeraetFabrik m_fabrik;
    std::unique_ptr<ISoundGeraet> m_pGeraet;
    QTimer m_positionTimer;
    bool m_bPositionen = false; ///< the device was made with MCIWNDF_NOTIFYPOS
    qint64 m_nLetztePosition = -1;

    bool m_bPlaying = false;
    bool m_bLoop = false;
    bool m_bPause = false;
    QStringList m_playList;
    QStringList m_nochNicht; ///< not yet played in this random round
    int m_nNaechster = 0;
    bool m_bZufall = false;
    std::mt19937 m_zufall;
    bool m_bGesaet = false;

    int m_nSampleRate = 0;
    int m_nKanaele = 0;
    int m_nBits = 0;
    quint32 m_nStil = 0;
    int m_nTimerMs = 0;
    quint32 m_nMeldung = 0;
    QPointer<CSoundZiel> m_ziel;
};
