#pragma once
// CUeberblendungPlayer: plays the frames of one transition on its target within the
// transition's duration, without blocking the event loop between frames.
//
// Timing: with c frames and the duration d (ms), the interval is d / c (unsigned integer
// division); frame i is due at t0 + i x interval, t0 being the start. Frame 0 is shown at
// once from Start. Each tick of a precise single-shot timer shows one frame; a frame that is
// late is shown at the next tick without waiting, and no frame is ever skipped, so a slow
// target makes the transition longer, never shorter. Each frame is freed once shown, so the
// memory shrinks while playing.
//
// Esc: the Esc poll (if given) is asked before each frame; a true answer, or Abbrechen (the
// window's own key press), frees the remaining frames unshown and emits abgebrochen: the
// caller then shows the new picture itself. Played to the end: abgespielt.
//
// GUI thread. The player does not own its target; the target must outlive a running
// playback or stop it (Abbrechen) first. Clock and timer are replaceable for tests.

#include "presentation/FrameZiel.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <functional>
#include <vector>

class CUeberblendungPlayer : public QObject
{
    Q_OBJECT

public:
    /// The clock (monotonic ms) and the single-shot timer: `wecken` asks for one call of
    /// Tick after `ms` (0: as soon as the event loop runs), replacing an earlier request;
    /// `anhalten` cancels it.
    struct Zeitgeber
    {
        std::function<qint64()> jetzt;
        std::function<void(int ms)> wecken;
        std::function<void()> anhalten;
    };

    explicit CUeberblendungPlayer(IFrameZiel& ziel, QObject* parent = nullptr);
    ~CUeberblendungPlayer() override;

    /// Replaces the steady clock and the precise QTimer (tests drive Tick by hand).
    void SetZeitgeber(Zeitgeber zeitgeber);
    /// The Esc poll before each frame (the application's IsAbbruchPeek for the window).
    void SetEscAbfrage(std::function<bool()> abfrage) { m_EscAbfrage = std::move(abfrage); }

    /// Plays `frames` over `nDauer` ms; a playback still running is dropped first (without a
    /// signal). No frames: abgespielt at once.
    void Start(std::vector<QImage> frames, quint32 nDauer);
    /// Ends a running playback: frees the remaining frames and emits abgebrochen. Nothing
    /// when none runs.
    void Abbrechen();
    /// Shows the frame that is due (or asks to be woken when it is). Called by the timer.
    void Tick();

    bool IsAktiv() const { return m_bAktiv; }
    /// Frames not shown yet.
    std::size_t GetVerbleibend() const { return m_arrFrames.size() - m_nNaechster; }
    /// The interval between two frames of the running (or last) playback.
    quint32 GetIntervall() const { return m_nIntervall; }

Q_SIGNALS:
    void abgespielt();
    void abgebrochen();

private:
    void Beenden();

    IFrameZiel& m_Ziel;
    Zeitgeber m_Zeitgeber;
    QTimer m_Timer;
    std::function<bool()> m_EscAbfrage;
    std::vector<QImage> m_arrFrames;
    std::size_t m_nNaechster = 0;
    qint64 m_nFaellig = 0;
    quint32 m_nIntervall = 0;
    bool m_bAktiv = false;
};
