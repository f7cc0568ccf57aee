#pragma once
// CPlaySoundThread: one sound thread per owner (the full-screen window's music, the
// picture-audio window, the audio-file test), with its own event loop and one player
// (CPlaySoundWnd) that lives and dies on it.
//
// Owners command it only by Post: the command and a copy of the request travel as a queued
// call, so the owner may refill its own request at once. Notifications come back as queued
// signals through this object (which lives on the owner's thread) to the target named in the
// request (CSoundZiel). The quit command (0) ends the event loop; the owner waits for it with
// Warten, bounded, and then forgets the object: a finished thread deletes itself (through the
// owner's event loop, where it lives).

#include "presentation/media/PlaySound.h"
#include "presentation/media/SoundGeraet.h"

#include <QtCore/QMutex>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <optional>

class CPlaySoundWnd;

class CPlaySoundThread : public QThread
{
    Q_OBJECT
public:
    struct Einstellungen
    {
        /// Makes the player's device on the sound thread; empty: the real one over Qt
        /// Multimedia (SoundGeraetQt).
        SoundGeraetFabrik fabrik;
        /// Fixes the random order of play lists (tests).
        std::optional<quint32> seed;
    };

    /// Starts a sound thread whose player is ready when this returns. Call on a thread with an
    /// event loop (it delivers the notifications and deletes the object after the thread ended).
    static CPlaySoundThread* Starten(Einstellungen einstellungen = {});

    /// Posts command `nCmd` with a copy of `pAuftrag` (null: an empty request) to the thread.
    /// `nMsg` (MSG_SOUNDTHREAD or MSG_SOUNDRECORD) does not matter: the code decides. Any
    /// thread. After the thread ended nothing happens.
    void Post(int nMsg, int nCmd, const PLAYSOUND_AUFTRAG* pAuftrag);

    /// Waits until the thread has ended, at most `nMs` milliseconds; true when it has.
    bool Warten(int nMs);

    /// The dispatcher: runs command `nCmd` with its request on `wnd` (on the player's thread).
    /// The message id does not come in: the code alone decides. False for the quit command (0),
    /// after which the caller ends the thread's event loop; true otherwise.
    static bool OnThreadMsg(CPlaySoundWnd& wnd, int nCmd, const PLAYSOUND_AUFTRAG& a);

protected:
    void run() override;

private:
    explicit CPlaySoundThread(Einstellungen einstellungen);
    ~CPlaySoundThread() override;

    Einstellungen m_einstellungen;
    QSemaphore m_bereit;
    QMutex m_mutex;
    CPlaySoundWnd* m_pWnd = nullptr; ///< guarded by m_mutex; null before start and after the end
};
