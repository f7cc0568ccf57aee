#pragma once
// CAudio: the sound of a picture. Its static functions find, copy and delete the audio file
// beside a picture (they forward to CUtilAudio, which the core, the shell and the import use
// directly). An object is also the front end of one sound thread (CPlaySoundThread) for the
// picture-audio window: each recording or playback operation fills the object's request and
// posts one command (RecordStop two); orders the object cannot serve show string 997 as an
// error box and post nothing.
//
// The thread starts with the first command that needs it and ends with EndThread or the
// destructor (bounded wait of 5000 ms; the thread deletes itself). Every command carries its
// own copy of the request. Recording requests ask for position notifications once a second.
//
// GUI thread (the owner's thread, which must run an event loop for the notifications).

#include "core/util/UtilAudio.h"
#include "presentation/media/PlaySound.h"
#include "presentation/media/PlaySoundThread.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <functional>

class CAudio
{
public:
    /// Starts the sound thread; empty: CPlaySoundThread::Starten with the real device.
    using ThreadStarter = std::function<CPlaySoundThread*()>;

    explicit CAudio(ThreadStarter starter = {});
    virtual ~CAudio();
    CAudio(const CAudio&) = delete;
    CAudio& operator=(const CAudio&) = delete;

    // The audio file of a picture (see CUtilAudio).
    static QString GetAudioFile(const QString& strBildPfad);
    static QString GetAudioFileMuster(const QString& strBildPfad);
    /// With `bLesen`, reads [ParamImport] AudioImport, MusterBild, MusterAudio from the program
    /// INI into the class-wide import parameters; without, nothing happens.
    static void ReadImportParam(bool bLesen);
    static bool CopyAudioFile(const QString& strQuelle, const QString& strZiel);
    static bool DeleteAudioFile(
        const QString& strBildPfad, bool bPapierkorb, const QString& strErlaubterOrdner);

    /// The target of all later notifications.
    void SetNotify(quint32 nMeldung, CSoundZiel* pZiel);
    void RecordStart(int nSampleRate, int nKanaele, int nBits);
    void RecordStop();
    void RecordSave(const QString& strPfad);
    void RecordPlay();
    void RecordPlayFile(const QString& strPfad);
    void RecordPlayStop();
    void RecordPause();
    void RecordResume();
    void Close();
    void Stop();
    void EndThread();

    bool IsPlaying() const { return m_bPlaying; }
    bool IsRecording() const { return m_bRecording; }
    bool IsPaused() const { return m_bPaused; }
    bool IsRecordAvailable() const { return m_bRecordAvailable; }
    bool HatThread() const { return m_pThread != nullptr; }

private:
    void ThreadStarten();
    void RecordAuftragFuellen();
    void PostRecord(int nCmd);

    ThreadStarter m_starter;
    CPlaySoundThread* m_pThread = nullptr; ///< not owned: it deletes itself when it ends
    PLAYSOUND_AUFTRAG m_playAuftrag;
    PLAYSOUND_AUFTRAG m_recordAuftrag;
    bool m_bPlaying = false;
    bool m_bRecording = false;
    bool m_bPaused = false;
    bool m_bRecordAvailable = false;
    quint32 m_nMeldung = 0;
    QPointer<CSoundZiel> m_ziel;

    static CUtilAudio::ImportParam s_importParam;
};
