/*
 * Forwards picture-sound file work to CUtilAudio and turns recording and playback calls into
 * commands for one sound thread. A recording command rebuilds the shared request, adds its own
 * values and then posts it, so the order fill, set, post matters. The state flags change on the
 * calling thread when a command is posted, not when the device has carried it out, and they decide
 * which later calls get through.
 */
#include "presentation/media/Audio.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"

// Shared by all objects; holds the defaults until ReadImportParam(true) has run, and steers both
// the pattern search and copying.
CUtilAudio::ImportParam CAudio::s_importParam;

CAudio::CAudio(ThreadStarter starter)
    : m_starter(std::move(starter))
{
}

CAudio::~CAudio()
{
    EndThread();
}

QString CAudio::GetAudioFile(const QString& strBildPfad)
{
    return CUtilAudio::GetAudioFile(strBildPfad);
}

QString CAudio::GetAudioFileMuster(const QString& strBildPfad)
{
    return CUtilAudio::GetAudioFileMuster(strBildPfad, s_importParam);
}

void CAudio::ReadImportParam(bool bLesen)
{
    if (!bLesen)
        return;
    const PrivateProfile* pIni = CIniFile::ProgramProfile();
    // Without a program profile the parameters fall back to defaults, so values read earlier do
    // not survive.
    s_importParam = pIni ? CUtilAudio::ReadImportParam(*pIni) : CUtilAudio::ImportParam {};
}

bool CAudio::CopyAudioFile(const QString& strQuelle, const QString& strZiel)
{
    return CUtilAudio::CopyAudioFile(strQuelle, strZiel, s_importParam);
}

bool CAudio::DeleteAudioFile(const QString& strBildPfad, bool bPapierkorb, const QString& strErlaubterOrdner)
{
    return CUtilAudio::DeleteAudioFile(strBildPfad, bPapierkorb, strErlaubterOrdner);
}

void CAudio::SetNotify(quint32 nMeldung, CSoundZiel* pZiel)
{
    m_nMeldung = nMeldung;
    // Requests already posted keep their old target; the new one enters with the next
    // RecordAuftragFuellen.
    m_ziel = pZiel;
}

void CAudio::ThreadStarten()
{
    if (m_pThread)
        return;
    m_pThread = m_starter ? m_starter() : CPlaySoundThread::Starten();
}

void CAudio::RecordAuftragFuellen()
{
    // Starts from a blank request so that no path or format of an earlier command leaks in: a path
    // left by RecordSave would otherwise travel with the next RecordPlay.
    m_recordAuftrag = PLAYSOUND_AUFTRAG {};
    m_recordAuftrag.nTimerMs = 1000;
    m_recordAuftrag.nStil = MCIWNDF_NOTIFYPOS;
    m_recordAuftrag.nMeldung = m_nMeldung;
    m_recordAuftrag.pZiel = m_ziel;
}

void CAudio::PostRecord(int nCmd)
{
    // Callers must have checked m_pThread, as it is dereferenced here unchecked.
    m_pThread->Post(MSG_SOUNDRECORD, nCmd, &m_recordAuftrag);
}

void CAudio::RecordStart(int nSampleRate, int nKanaele, int nBits)
{
    ThreadStarten();
    if (!m_pThread)
        return;
    RecordAuftragFuellen();
    m_recordAuftrag.nSampleRate = nSampleRate;
    m_recordAuftrag.nKanaele = nKanaele;
    m_recordAuftrag.nBits = nBits;
    m_bRecording = true;
    PostRecord(SOUND_RECORD_START);
}

void CAudio::RecordStop()
{
    if (!m_bRecording || !m_pThread)
        return;
    // Must come before m_bRecording is cleared, because RecordPause posts only while playing or
    // recording; the thread thus receives pause, then stop.
    RecordPause();
    RecordAuftragFuellen();
    PostRecord(SOUND_RECORD_STOP);
    m_bRecording = false;
    m_bRecordAvailable = true;
}

void CAudio::RecordSave(const QString& strPfad)
{
    if (!m_pThread) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 997);
        return;
    }
    RecordAuftragFuellen();
    m_recordAuftrag.datei = strPfad;
    PostRecord(SOUND_RECORD_SAVE);
}

void CAudio::RecordPlay()
{
    if (!m_pThread || !m_bRecordAvailable) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 997);
        return;
    }
    RecordAuftragFuellen();
    m_bPlaying = true;
    PostRecord(SOUND_RECORD_PLAY);
}

void CAudio::RecordPlayFile(const QString& strPfad)
{
    // An empty path needs a running thread and posts the same request as RecordPlay, but without
    // asking for m_bRecordAvailable; only a real path may start the thread.
    if (strPfad.isEmpty() && !m_pThread) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, 997);
        return;
    }
    if (!strPfad.isEmpty())
        ThreadStarten();
    if (!m_pThread)
        return;
    RecordAuftragFuellen();
    m_recordAuftrag.datei = strPfad;
    m_bPlaying = true;
    PostRecord(SOUND_RECORD_PLAY);
}

void CAudio::RecordPlayStop()
{
    if (!m_bPlaying || !m_pThread)
        return;
    RecordAuftragFuellen();
    PostRecord(SOUND_RECORD_PLAYSTOP);
    m_bPlaying = false;
}

void CAudio::RecordPause()
{
    if (!(m_bPlaying || m_bRecording) || !m_pThread)
        return;
    RecordAuftragFuellen();
    PostRecord(SOUND_RECORD_PAUSE);
    m_bPaused = true;
}

void CAudio::RecordResume()
{
    if (!m_bPaused || !m_pThread)
        return;
    RecordAuftragFuellen();
    PostRecord(SOUND_RECORD_RESUME);
    m_bPaused = false;
}

void CAudio::Close()
{
    if (!m_pThread)
        return;
    RecordAuftragFuellen();
    PostRecord(SOUND_CLOSE);
}

void CAudio::Stop()
{
    if (!m_bPlaying || !m_pThread)
        return;
    // Shares m_bPlaying with RecordPlayStop, so after either one the other posts nothing until
    // playback starts again.
    m_pThread->Post(MSG_SOUNDTHREAD, SOUND_STOP, &m_playAuftrag);
    m_bPlaying = false;
}

void CAudio::EndThread()
{
    if (!m_pThread)
        return;
    m_pThread->Post(MSG_SOUNDTHREAD, SOUND_QUIT, nullptr);
    m_pThread->Warten(5000);
    // The thread object deletes itself, so the pointer must not be kept; null also makes a second
    // call harmless and lets ThreadStarten create a new thread.
    m_pThread = nullptr;
}
