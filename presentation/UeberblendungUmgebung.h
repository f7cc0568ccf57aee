#pragma once
// What the transition engine needs of its surroundings, in one value: the clock, the key poll,
// the waiter that lets a slide-show change last half the slide time, the seed of its random
// generator, the processor clock, the calendar clock and the memory the frames may take. The
// engine itself holds no global state; everything outside it comes through here, so tests hand
// it fakes.
//
// Two kinds of callers fill it:
// - on the GUI thread (full-screen window, settings preview, transition test) the shell's one
//   long-operation pump: `tasten` asks the application's Esc and Space flags for the abort
//   window (its IsEscOderLeertaste), `warten` serves paint and timer events through the pump
//   for the given time (Esc reaches the flags meanwhile, nothing re-enters the show because
//   the pump's busy flag is set);
// - on a worker (film making) FuerWorker: an atomic cancel flag stands for Esc, Space is never
//   set, and `warten` is a plain sleep.
//
// The value is copied into the engine; the functions run on the engine's thread only.

#include "platform/values/OleDateTime.h"

#include <QtCore/QtGlobal>
#include <atomic>
#include <functional>

struct UeberblendungUmgebung
{
    /// Monotonic milliseconds (any origin).
    std::function<qint64()> uhr;
    /// The key poll while computing: sets `esc` and `space` to the application's flags. Only
    /// called when the caller asked for key watching. Empty: no key is ever seen.
    std::function<void(bool& esc, bool& space)> tasten;
    /// Waits `ms` milliseconds (at most 100 at a time; the engine polls the keys between calls).
    std::function<void(int ms)> warten;
    /// The seed of the engine's random generator, asked at every computation.
    std::function<quint32()> startwert;
    /// The processor clock in MHz recorded at program start (0: unknown). The zooming tile
    /// grids of the slide show and the transition test make fewer frames below 3200 MHz.
    unsigned nProzessorMHz = 0;
    /// The local date and time now, for the date effect of a picture without a date. Empty:
    /// the system's.
    std::function<COleDateTime()> datumJetzt;
    /// Bytes the frames of one transition may take. Asked at every computation.
    std::function<qint64()> speicherBudget;

    /// What the system offers: steady clock, no key poll, plain sleep, a seed from the clock
    /// and the thread, the processor clock read now, and StandardBudget.
    static UeberblendungUmgebung System();
    /// As System, with `abbruch` (may be null; owned by the caller and alive as long as the
    /// engine computes) read as Esc. For engines on a worker thread.
    static UeberblendungUmgebung FuerWorker(const std::atomic<bool>* abbruch);
    /// As System, with the GUI thread's key poll and pump-serving waiter.
    static UeberblendungUmgebung FuerGuiThread(
        std::function<void(bool& esc, bool& space)> tasten, std::function<void(int ms)> warten);

    /// A quarter of the physical memory available now: four transitions may be held at
    /// once (the full-screen window's, the preview's, the test's and one on a worker)
    /// before the pictures themselves compete for the rest.
    static qint64 StandardBudget();
};
