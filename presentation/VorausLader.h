#pragma once
// CVorausLader: decodes the next picture of a slide show on a worker while the current one
// shows, so that the change itself only draws. The GUI thread names the picture (Laden); the
// loader's own work queue (core/util/WorkQueue.h, one worker) loads a copy of its file path
// (CUtilBitmap::LoadBitmapFile), and the bitmap comes back on the GUI thread, where it waits
// until the change hands the record over (Uebernehmen), which takes the bitmap when the
// record holds none.
//
// Threads: Laden, Uebernehmen and Verwerfen run on the GUI thread (the records belong to the
// shown list); the worker sees only the copied path. Dropping a load never waits: the queue
// turns its generation over, so the dropped load's bitmap is never delivered. Uebernehmen of
// the loading picture waits for the worker when it is not done yet (the change would
// otherwise decode the same file once more), through the long-operation pump: paint and
// timers are served, user input is kept out. A load that fails (an unreadable file, a decoder
// that throws) ends the wait with nothing taken: the record loads its bitmap itself.
//
// Memory: at most one bitmap is loaded ahead; it counts as held from Laden until it is taken
// or dropped (HatBitmap). The destructor drops the load and joins the worker.

#include "core/util/WorkQueue.h"

#include <QtCore/QString>
#include <atomic>
#include <functional>
#include <memory>

class CBild;
struct GdiBitmap;

class CVorausLader
{
public:
    /// Loads the bitmap of a file on the worker (null: not readable).
    using Decoder = std::function<std::unique_ptr<GdiBitmap>(const QString& strPfad)>;

    CVorausLader();
    ~CVorausLader();
    CVorausLader(const CVorausLader&) = delete;
    CVorausLader& operator=(const CVorausLader&) = delete;

    /// Starts loading the file of `pBild` on the worker, dropping an earlier load of another
    /// picture. Nothing (and the earlier load dropped) when `pBild` is null or already holds
    /// its bitmap; an earlier load of the same picture goes on.
    void Laden(CBild* pBild);
    /// At the change to `pBild`: when it is the picture loading ahead and holds no bitmap,
    /// waits for the worker and gives the record the bitmap (CBild::AdoptBitmap); true when
    /// the record took one. Any other picture drops the load. Nothing is loaded afterwards.
    bool Uebernehmen(CBild* pBild);
    /// Drops the load (the show moved elsewhere or ends).
    void Verwerfen();

    /// The picture loading ahead, or null.
    CBild* GetBild() const { return m_pBild; }
    /// A bitmap is loading or loaded ahead and not yet taken or dropped.
    bool HatBitmap() const { return m_pBild != nullptr; }
    /// The current load has come back to the GUI thread (false without one).
    bool IsFertig() const { return m_pBild && m_bFertig; }

    /// Replaces the decoder for later loads (tests: one held on a latch, one that throws).
    void SetDecoder(Decoder decoder);
    /// The worker threads not yet ended; stays readable after the loader is gone.
    std::shared_ptr<const std::atomic<int>> ArbeiterZaehler() const { return m_queue.workersAlive(); }

private:
    /// What the worker hands back: the bitmap, or nothing for a file that failed.
    struct Geladen
    {
        std::unique_ptr<GdiBitmap> bitmap;
    };

    CBild* m_pBild = nullptr;
    QString m_strPfad;
    bool m_bFertig = false;
    std::unique_ptr<GdiBitmap> m_bitmap;
    Decoder m_decoder;
    /// Last: its worker is joined before the members its receiver fills go.
    WorkQueue<Geladen> m_queue;
};
