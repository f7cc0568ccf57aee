/*
 * Runs a player on its own thread and feeds it commands through the event loop. Starten blocks
 * until run has built the player and published it in m_pWnd; from then on Post queues a copy of
 * each request to the player, and OnThreadMsg turns the code into player calls. Notifications
 * travel the other way, queued to the thread object. Both sides share m_pWnd, so it is touched
 * only under m_mutex.
 */
#include "presentation/media/PlaySoundThread.h"

#include "presentation/media/PlaySoundWnd.h"
#include "presentation/media/SoundGeraetQt.h"

#include "core/diag/Signal.h"

#include <QtCore/QDeadlineTimer>

CPlaySoundThread::CPlaySoundThread(Einstellungen einstellungen)
    : m_einstellungen(std::move(einstellungen))
{
    if (!m_einstellungen.fabrik)
        m_einstellungen.fabrik = [] { return std::make_unique<SoundGeraetQt>(); };
    // Called on the sound thread as its last act; deleteLater is safe from there and the
    // deletion runs on the owner's thread (QThread waits out the rest of its finish).
    connect(this, &QThread::finished, this, &QObject::deleteLater, Qt::DirectConnection);
}

CPlaySoundThread::~CPlaySoundThread() = default;

CPlaySoundThread* CPlaySoundThread::Starten(Einstellungen einstellungen)
{
    auto* pThread = new CPlaySoundThread(std::move(einstellungen));
    pThread->start();
    // Waits for the release in run; without it a Post right after Starten could find m_pWnd null
    // and drop its command.
    pThread->m_bereit.acquire();
    return pThread;
}

void CPlaySoundThread::run()
{
    CPlaySoundWnd wnd(m_einstellungen.fabrik, m_einstellungen.seed);
    // Notifications leave the sound thread queued, to this object on the owner's thread.
    connect(
        &wnd, &CPlaySoundWnd::meldet, this,
        [](quint32 nMeldung, const QPointer<CSoundZiel>& ziel, int nCode, const PLAYSOUND_MELDUNG& m) {
            CSoundZiel::Zustellen(ziel, nMeldung, nCode, m);
        },
        Qt::QueuedConnection);
    {
        QMutexLocker lock(&m_mutex);
        m_pWnd = &wnd;
    }
    m_bereit.release();
    exec();
    // The lock is declared after wnd and so released before it is destroyed: by then m_pWnd is
    // null and Post can no longer reach the player.
    QMutexLocker lock(&m_mutex);
    m_pWnd = nullptr;
}

void CPlaySoundThread::Post(int nMsg, int nCmd, const PLAYSOUND_AUFTRAG* pAuftrag)
{
    Q_UNUSED(nMsg);
    PLAYSOUND_AUFTRAG kopie = pAuftrag ? *pAuftrag : PLAYSOUND_AUFTRAG {};
    // Under the lock the player cannot go away between the check and the post; an event posted
    // to it is dropped with it when the thread ends first.
    QMutexLocker lock(&m_mutex);
    if (!m_pWnd)
        return;
    CPlaySoundWnd* pWnd = m_pWnd;
    QMetaObject::invokeMethod(
        pWnd,
        [this, pWnd, nCmd, kopie = std::move(kopie)] {
            if (!OnThreadMsg(*pWnd, nCmd, kopie))
                this->exit(0);
        },
        Qt::QueuedConnection);
}

bool CPlaySoundThread::Warten(int nMs)
{
    // On the owner's thread the object outlives this wait, because its deferred deletion needs
    // that thread's event loop.
    return wait(QDeadlineTimer(nMs));
}

bool CPlaySoundThread::OnThreadMsg(CPlaySoundWnd& wnd, int nCmd, const PLAYSOUND_AUFTRAG& a)
{
    CSignal sig("CPlaySoundThread::OnThreadMsg", __FILE__, __LINE__);
    switch (nCmd) {
    case SOUND_QUIT:
        wnd.Stop();
        wnd.DestroyMciWnd();
        return false;
    // The style bits and the period must be stored before CreateMciWnd, which reads them. A play
    // list wins over a file and leaves the error word untouched.
    case SOUND_PLAY:
        wnd.ZielUebernehmen(a);
        wnd.SetStilUndTimer(a.nStil, a.nTimerMs);
        wnd.CreateMciWnd();
        if (a.playList) {
            wnd.SetPlayList(*a.playList, a.bZufall);
            wnd.PlayNext();
        } else if (a.datei) {
            wnd.PlayFile(*a.datei, a.pFehler.get());
        }
        break;
    case SOUND_STOP:
        wnd.Stop();
        break;
    case SOUND_CLOSE:
        wnd.ZielUebernehmen(a);
        wnd.Close();
        break;
    case SOUND_RECORD_START:
        wnd.ZielUebernehmen(a);
        wnd.FormatUebernehmen(a);
        wnd.CreateMciWnd();
        wnd.RecordStart();
        break;
    case SOUND_RECORD_STOP:
        wnd.ZielUebernehmen(a);
        wnd.RecordStop();
        break;
    case SOUND_RECORD_SAVE:
        wnd.ZielUebernehmen(a);
        wnd.RecordSave(a.datei.value_or(QString()));
        break;
    case SOUND_RECORD_PLAY:
        wnd.ZielUebernehmen(a);
        wnd.FormatUebernehmen(a);
        // The recording is held by the existing device, so only a named file calls for making one
        // here. Without a device RecordPlay reports a text instead.
        if (a.datei && !a.datei->isEmpty())
            wnd.CreateMciWnd();
        wnd.RecordPlay(a.datei);
        break;
    case SOUND_RECORD_PLAYSTOP:
        wnd.ZielUebernehmen(a);
        wnd.RecordPlayStop();
        break;
    case SOUND_RECORD_PAUSE:
        wnd.ZielUebernehmen(a);
        wnd.RecordPause();
        break;
    case SOUND_RECORD_RESUME:
        wnd.ZielUebernehmen(a);
        wnd.RecordResume();
        break;
    default:
        break;
    }
    return true;
}
