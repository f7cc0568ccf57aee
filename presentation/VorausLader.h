#pragma once
// CVorausLader: decodes the next picture of a slide show on a worker while the current one
// shows, so that the change itself only draws. The GUI thread names the picture (Laden); a
// pool thread loads a copy of its file path (CUtilBitmap::LoadBitmapFile); at the change the
// GUI thread hands the record over (Uebernehmen), which takes the bitmap when it holds none.
//
// Threads: Laden, Uebernehmen and Verwerfen run on the GUI thread (the records belong to the
// shown list); the worker sees only the copied path and a shared slot it fills once, under a
// mutex. Dropping a load never waits: the worker finishes on its own and its bitmap dies with
// the slot. Uebernehmen of the loading picture waits for the worker when it is not done yet
// (the change would otherwise decode the same file once more).
//
// Memory: at most one bitmap is loaded ahead; it counts as held from Laden until it is taken
// or dropped (HatBitmap).

#include <QtCore/QString>
#include <memory>

class CBild;

class CVorausLader
{
public:
    CVorausLader();
    ~CVorausLader();
    CVorausLader(const CVorausLader&) = delete;
    CVorausLader& operator=(const CVorausLader&) = delete;

    /// Starts loading the file of `pBild` on a worker, dropping an earlier load of another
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
    /// The worker has finished the current load (false without one).
    bool IsFertig() const;

private:
    struct Platz;

    CBild* m_pBild = nullptr;
    QString m_strPfad;
    std::shared_ptr<Platz> m_pPlatz;
};
