/*
 * Carries out play and record commands on one device object and reports to a single notification
 * target. Files come from a play list, which PlayNext walks, or singly through PlayFile; the
 * record methods work on the recording the device holds. When the device reports the end of play,
 * OnMciStop uses m_bPlaying and m_bLoop to choose between the next file, another pass of the loop
 * and silence. CreateMciWnd must have made the device before anything can sound, and it reads the
 * style bits and timer period stored beforehand.
 */
#include "presentation/media/PlaySoundWnd.h"

#include "core/diag/Debug.h"
#include "core/diag/Signal.h"
#include "platform/files/AtomicFile.h"
#include "resources/StringTable.h"

#include <QtCore/QRandomGenerator>
#include <limits>

CPlaySoundWnd::CPlaySoundWnd(SoundGeraetFabrik fabrik, std::optional<quint32> seed)
    : m_fabrik(std::move(fabrik))
{
    if (seed) {
        m_zufall.seed(*seed);
        // Keeps SetPlayList from seeding over the given seed.
        m_bGesaet = true;
    }
    m_positionTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_positionTimer, &QTimer::timeout, this, &CPlaySoundWnd::PositionTick);
}

CPlaySoundWnd::~CPlaySoundWnd()
{
    // The device's callbacks hold `this`, and m_pGeraet is declared before the timer and the
    // lists, so by itself it would be destroyed after them. Dropping it here ends it while they
    // still exist.
    Close();
    DestroyMciWnd();
}

void CPlaySoundWnd::ZielUebernehmen(const PLAYSOUND_AUFTRAG& a)
{
    m_nMeldung = a.nMeldung;
    m_ziel = a.pZiel;
}

void CPlaySoundWnd::FormatUebernehmen(const PLAYSOUND_AUFTRAG& a)
{
    m_nSampleRate = a.nSampleRate;
    m_nKanaele = a.nKanaele;
    m_nBits = a.nBits;
    m_nTimerMs = a.nTimerMs;
    m_nStil = a.nStil;
}

bool CPlaySoundWnd::Create(quint32 nStil, int nTimerMs)
{
    m_nStil = nStil;
    m_nTimerMs = nTimerMs;
    return CreateMciWnd();
}

bool CPlaySoundWnd::CreateMciWnd()
{
    // An existing device is kept along with its recording, so changed style bits take effect only
    // after DestroyMciWnd.
    if (!m_pGeraet && m_fabrik) {
        m_pGeraet = m_fabrik();
        if (m_pGeraet) {
            // The style bits count when the device is made, as they did for the control.
            m_bPositionen = (m_nStil & MCIWNDF_NOTIFYPOS) != 0;
            m_pGeraet->beiEnde = [this] { OnMciStop(); };
            m_pGeraet->beiFehler = [this](const QString& strText) { OnMciError(strText); };
        }
    }
    // A period of 0 does not stop a timer that is already running; DestroyMciWnd does.
    if (m_nTimerMs > 0 && m_pGeraet && m_bPositionen)
        m_positionTimer.start(m_nTimerMs);
    m_bPlaying = false;
    m_nNaechster = 0;
    return m_pGeraet != nullptr;
}

bool CPlaySoundWnd::Play(const PLAYSOUND_AUFTRAG& a)
{
    ZielUebernehmen(a);
    if (a.playList) {
        SetPlayList(*a.playList, a.bZufall);
        return PlayNext();
    }
    // A request with neither list nor file only changes the target and counts as success.
    if (a.datei)
        return PlayFile(*a.datei, a.pFehler.get());
    return true;
}

bool CPlaySoundWnd::Oeffnen(const QString& strPfad)
{
    QString strFehler;
    if (m_pGeraet->Oeffnen(strPfad, &strFehler))
        return true;
    DEBUG_MELDUNG("Fehler beim Abspielen der Sounddatei: %s", qUtf8Printable(strPfad));
    return false;
}

bool CPlaySoundWnd::PlayFile(const QString& strPfad, std::atomic<int>* pFehler)
{
    // Cleared first, so a reused error word does not keep an earlier failure.
    if (pFehler)
        pFehler->store(0);
    if (!m_pGeraet)
        return false;
    m_pGeraet->Schliessen();
    if (!Oeffnen(strPfad)) {
        if (pFehler)
            pFehler->store(1);
        return false;
    }
    m_bPlaying = true;
    m_nLetztePosition = -1;
    m_pGeraet->Abspielen();
    return true;
}

bool CPlaySoundWnd::PlayNext()
{
    // A file that fails to open is removed and the next one tried, until one plays or none is
    // left. Example in order, with b unreadable in a, b, c: after a the index is 1, taking b makes
    // it 2, b is removed from place 1, the index drops to 1, and c now stands there.
    while (m_pGeraet && !m_playList.isEmpty()) {
        QString strDatei;
        if (m_bZufall) {
            // An empty remainder starts a new round from the files still in m_playList. takeAt
            // removes each draw at once, so no entry comes up twice in a round.
            if (m_nochNicht.isEmpty())
                m_nochNicht = m_playList;
            strDatei = m_nochNicht.takeAt(qsizetype(m_zufall() % quint32(m_nochNicht.size())));
        } else {
            // Wrapping to the start makes the list repeat until it is stopped.
            if (m_nNaechster >= m_playList.size())
                m_nNaechster = 0;
            strDatei = m_playList.at(m_nNaechster++);
        }
        DEBUG_MELDUNG("Sounddatei: %s", qUtf8Printable(strDatei));
        if (Oeffnen(strDatei)) {
            m_bPlaying = true;
            m_nLetztePosition = -1;
            m_pGeraet->Abspielen();
            return true;
        }
        // A file that cannot be opened leaves the list for good. In order, the files after it
        // move up one place: the index follows, so the next file is not skipped.
        qsizetype i = 0;
        while (i < m_playList.size() && m_playList.at(i).compare(strDatei, Qt::CaseInsensitive) != 0)
            ++i;
        if (i == m_playList.size())
            return false;
        m_playList.removeAt(i);
        if (!m_bZufall && i < m_nNaechster)
            --m_nNaechster;
    }
    return false;
}

void CPlaySoundWnd::SetPlayList(const QStringList& liste, bool bZufall)
{
    m_bZufall = bZufall;
    m_playList.append(liste);
    m_nochNicht.append(liste);
    // One generator per player, seeded once: players on other threads draw their own numbers.
    if (bZufall && !m_bGesaet) {
        m_zufall.seed(QRandomGenerator::system()->generate());
        m_bGesaet = true;
    }
}

void CPlaySoundWnd::Stop()
{
    CSignal sig("CPlaySoundWnd::Stop", __FILE__, __LINE__);
    Close();
}

void CPlaySoundWnd::Close()
{
    if (m_pGeraet)
        m_pGeraet->Schliessen();
    m_bPlaying = false;
    m_bLoop = false;
    m_bPause = false;
}

void CPlaySoundWnd::DestroyMciWnd()
{
    m_positionTimer.stop();
    m_pGeraet.reset();
    m_bPlaying = false;
    m_bLoop = false;
    m_bPause = false;
}

void CPlaySoundWnd::RecordStart()
{
    CSignal sig("CPlaySoundWnd::RecordStart", __FILE__, __LINE__);
    if (!m_pGeraet) {
        MeldeText(StringTable::load(997));
        return;
    }
    m_pGeraet->Neu();
    if (!m_pGeraet->KannAufnehmen()) {
        MeldeText(StringTable::load(994));
        return;
    }
    SetRecordFormat();
    m_pGeraet->ZumAnfang();
    m_bLoop = false;
    m_bPause = false;
    m_nLetztePosition = -1;
    m_pGeraet->Aufnehmen();
}

void CPlaySoundWnd::SetRecordFormat()
{
    if (!m_pGeraet) {
        MeldeText(StringTable::load(997));
        return;
    }
    WaveFile::Format format;
    // Each zero is replaced on its own: 0, 1, 0 gives 44100 Hz, one channel, 16 bits.
    format.nSampleRate = m_nSampleRate ? m_nSampleRate : 44100;
    format.nKanaele = m_nKanaele ? m_nKanaele : 2;
    format.nBits = m_nBits ? m_nBits : 16;
    QString strFehler;
    if (!m_pGeraet->SetzeFormat(format, &strFehler))
        MeldeText(StringTable::format(996, { strFehler }));
}

void CPlaySoundWnd::RecordStop()
{
    CSignal sig("CPlaySoundWnd::RecordStop", __FILE__, __LINE__);
    if (m_pGeraet)
        m_pGeraet->Stop();
}

void CPlaySoundWnd::RecordSave(const QString& strPfad)
{
    CSignal sig("CPlaySoundWnd::RecordSave", __FILE__, __LINE__);
    if (!m_pGeraet) {
        MeldeText(StringTable::load(997));
        return;
    }
    m_pGeraet->Stop();
    PLAYSOUND_MELDUNG m;
    m.strDatei = strPfad;
    if (!m_pGeraet->KannSpeichern()) {
        MeldeText(StringTable::load(999));
    } else {
        const QByteArray daten = m_pGeraet->AufnahmeDaten();
        QString strFehler;
        // The 32-bit RIFF size also counts 36 header bytes, which leaves 4294967295 - 36 =
        // 4294967259 bytes for samples.
        if (daten.size() > qsizetype(std::numeric_limits<quint32>::max() - 36)) {
            strFehler = QStringLiteral("recording too long for a WAV file");
        } else {
            // Written beside the target and renamed over it: a failure leaves an older
            // sound of that name as it was.
            const QByteArray bytes
                = WaveFile::header(m_pGeraet->AufnahmeFormat(), quint32(daten.size())) + daten;
            if (AtomicFile::replace(strPfad, bytes, &strFehler) == QFileDevice::NoError)
                m.nOk = 1;
        }
        if (!m.nOk)
            MeldeText(StringTable::format(998, { strFehler }));
    }
    // Sent after success and failure alike; on failure nOk is still 0 and a text has gone out
    // first.
    Melde(MELDUNG_GESPEICHERT, m);
}

void CPlaySoundWnd::RecordPlay(const std::optional<QString>& datei)
{
    CSignal sig("CPlaySoundWnd::RecordPlay", __FILE__, __LINE__);
    if (!m_pGeraet) {
        MeldeText(StringTable::load(997));
        return;
    }
    if (datei && !datei->isEmpty()) {
        // Not checked here: a file that does not open reports as the device's error.
        QString strFehler;
        if (!m_pGeraet->Oeffnen(*datei, &strFehler))
            OnMciError(strFehler);
    }
    m_pGeraet->ZumAnfang();
    m_bLoop = true;
    m_bPause = false;
    m_nLetztePosition = -1;
    m_pGeraet->Abspielen();
}

void CPlaySoundWnd::RecordPlayStop()
{
    CSignal sig("CPlaySoundWnd::RecordPlayStop", __FILE__, __LINE__);
    if (!m_pGeraet) {
        MeldeText(StringTable::load(997));
        return;
    }
    // Cleared before the device stops, so that an end of play reported by the stop does not start
    // the loop again.
    m_bLoop = false;
    m_bPause = false;
    m_pGeraet->Stop();
}

void CPlaySoundWnd::RecordPause()
{
    CSignal sig("CPlaySoundWnd::RecordPause", __FILE__, __LINE__);
    if (!m_pGeraet) {
        MeldeText(StringTable::load(997));
        return;
    }
    m_bPause = true;
    m_pGeraet->Pause();
}

void CPlaySoundWnd::RecordResume()
{
    CSignal sig("CPlaySoundWnd::RecordResume", __FILE__, __LINE__);
    if (!m_pGeraet) {
        MeldeText(StringTable::load(997));
        return;
    }
    m_bPause = false;
    m_pGeraet->Fortsetzen();
}

void CPlaySoundWnd::OnMciStop()
{
    CSignal sig("CPlaySoundWnd::OnMciMessage", __FILE__, __LINE__);
    // Stop clears both m_bPlaying and m_bLoop; PlayNext sets m_bPlaying again only if it starts a
    // file. After PlayFile with no play list held it finds nothing, so that file plays once.
    if (m_bPlaying) {
        Stop();
        PlayNext();
    }
    if (m_bLoop && m_pGeraet) {
        m_pGeraet->ZumAnfang();
        m_pGeraet->Abspielen();
    }
}

void CPlaySoundWnd::OnMciError(const QString& strText)
{
    MeldeText(strText);
    DEBUG_MELDUNG("CPlaySoundWnd::OnMciError = %s", qUtf8Printable(strText));
}

void CPlaySoundWnd::OnMciPosition(int nMs)
{
    Melde(MELDUNG_POSITION, PLAYSOUND_MELDUNG::Position(nMs));
}

void CPlaySoundWnd::PositionTick()
{
    if (!m_pGeraet)
        return;
    const qint64 nPos = m_pGeraet->PositionMs();
    // A position already reported is not sent again. Each new play or recording resets the last
    // one to -1, so position 0 gets through.
    if (nPos < 0 || nPos == m_nLetztePosition)
        return;
    m_nLetztePosition = nPos;
    // Positions above 2147483647 ms, almost 25 days, are reported as that value.
    OnMciPosition(int(qMin<qint64>(nPos, std::numeric_limits<int>::max())));
}

void CPlaySoundWnd::MeldeText(const QString& strText)
{
    PLAYSOUND_MELDUNG m;
    m.strText = strText;
    Melde(MELDUNG_TEXT, m);
}

void CPlaySoundWnd::Melde(int nCode, const PLAYSOUND_MELDUNG& m)
{
    // The target may still vanish while the signal is queued, so Zustellen checks it once more on
    // arrival.
    if (m_nMeldung == 0 || m_ziel.isNull())
        return;
    emit meldet(m_nMeldung, m_ziel, nCode, m);
}
