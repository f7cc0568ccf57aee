/*
 * Plays a list of finished frames against a clock reached only through the three functions of
 * m_Zeitgeber. Start takes the frames over and calls Tick, which shows one frame, moves the due
 * time on and asks to be woken again. Beenden resets everything before either signal goes out, so
 * a receiver may call Start at once.
 */
#include "presentation/UeberblendungPlayer.h"

#include <algorithm>
#include <chrono>

CUeberblendungPlayer::CUeberblendungPlayer(IFrameZiel& ziel, QObject* parent)
    : QObject(parent)
    , m_Ziel(ziel)
{
    m_Timer.setSingleShot(true);
    m_Timer.setTimerType(Qt::PreciseTimer);
    connect(&m_Timer, &QTimer::timeout, this, &CUeberblendungPlayer::Tick);
    m_Zeitgeber.jetzt = [] {
        using namespace std::chrono;
        return qint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    m_Zeitgeber.wecken = [this](int ms) { m_Timer.start(std::max(ms, 0)); };
    m_Zeitgeber.anhalten = [this] { m_Timer.stop(); };
}

CUeberblendungPlayer::~CUeberblendungPlayer()
{
    m_Timer.stop();
}

void CUeberblendungPlayer::SetZeitgeber(Zeitgeber zeitgeber)
{
    // Stops the old clock while its function is still held, so no wake-up ordered from it stays
    // pending.
    if (m_Zeitgeber.anhalten)
        m_Zeitgeber.anhalten();
    m_Zeitgeber = std::move(zeitgeber);
}

void CUeberblendungPlayer::Beenden()
{
    if (m_Zeitgeber.anhalten)
        m_Zeitgeber.anhalten();
    m_arrFrames.clear();
    m_arrFrames.shrink_to_fit();
    m_nNaechster = 0;
    m_bAktiv = false;
}

void CUeberblendungPlayer::Start(std::vector<QImage> frames, quint32 nDauer)
{
    Beenden();
    if (frames.empty()) {
        emit abgespielt();
        return;
    }
    m_arrFrames = std::move(frames);
    // Whole milliseconds, rounded down: 1000 ms over 30 frames gives 33 each. More frames than
    // milliseconds gives 0, and they follow without a pause.
    m_nIntervall = nDauer / quint32(m_arrFrames.size());
    // Due at once, so the first frame is shown inside Start.
    m_nFaellig = m_Zeitgeber.jetzt();
    m_bAktiv = true;
    Tick();
}

void CUeberblendungPlayer::Abbrechen()
{
    if (!m_bAktiv)
        return;
    Beenden();
    emit abgebrochen();
}

void CUeberblendungPlayer::Tick()
{
    if (!m_bAktiv)
        return;
    const qint64 rest = m_nFaellig - m_Zeitgeber.jetzt();
    // Woken too early: waits for the remainder without showing or counting a frame.
    if (rest > 0) {
        m_Zeitgeber.wecken(int(std::min<qint64>(rest, INT32_MAX)));
        return;
    }
    if (m_EscAbfrage && m_EscAbfrage()) {
        Abbrechen();
        return;
    }
    // The frame leaves the list before it is shown: one owner, freed when the call returns.
    const QImage frame = std::move(m_arrFrames[m_nNaechster]);
    m_arrFrames[m_nNaechster] = QImage();
    ++m_nNaechster;
    m_Ziel.ZeigeFrame(frame);
    if (!m_bAktiv)
        return; // the target stopped the playback while showing
    if (m_nNaechster >= m_arrFrames.size()) {
        Beenden();
        emit abgespielt();
        return;
    }
    // Counts from the last due time, not from now, so delays don't add up. Due at 1000 with
    // interval 40 but finished at 1055, the next frame is due at 1040 and waits 0; none is
    // skipped.
    m_nFaellig += m_nIntervall;
    m_Zeitgeber.wecken(int(std::clamp<qint64>(m_nFaellig - m_Zeitgeber.jetzt(), 0, INT32_MAX)));
}
