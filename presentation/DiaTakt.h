#pragma once
// The slide show's timers behind one replaceable clock: the picture period, the 200 ms wait for a
// picture's sound and the wait after the last picture are each an IDiaTimer. The window takes
// its timers from a factory in its Anschluss; without one it uses QTimers (DiaTaktQt). Tests hand
// in a fake clock and step a show without waiting.
//
// GUI thread only.

#include <functional>
#include <memory>

class IDiaTimer
{
public:
    virtual ~IDiaTimer() = default;

    /// Calls `abgelaufen` `nMs` milliseconds from now, then every `nMs` unless `bEinmal`. A timer
    /// that runs is started again from now with the new period.
    virtual void Starten(int nMs, bool bEinmal) = 0;
    /// No more calls until the next Starten.
    virtual void Stoppen() = 0;
    virtual bool IsAktiv() const = 0;

    /// What runs when the timer is due (set by the owner before Starten).
    std::function<void()> abgelaufen;
};

/// Makes a new timer; an empty factory stands for DiaTaktQt.
using DiaTimerFabrik = std::function<std::unique_ptr<IDiaTimer>()>;

/// A timer of the real clock, a precise QTimer.
std::unique_ptr<IDiaTimer> DiaTaktQt();
