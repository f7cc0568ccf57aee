#pragma once
// What a dialog and the worker threads it starts share (free space, picture counts). A worker
// holds it as long as it runs, so it may outlive the dialog; the dialog pointer is set and
// cleared on the GUI thread under the lock, and a worker posts to the dialog only while holding
// the lock.
//
// Posted calls run on the GUI thread only while the link is still in place: a dialog that was
// closed (not yet deleted) gets no late results, and a deleted one takes its pending calls with
// it.

#include <QtCore/QMetaObject>
#include <atomic>
#include <mutex>

template<typename Dialog> struct DialogLauf
{
    std::mutex lock;
    Dialog* pDialog = nullptr;
    std::atomic<bool> bStop { false };

    /// Posts `call` (taking the dialog) to the dialog while it still listens.
    template<typename Call> void Melden(Call call)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!pDialog)
            return;
        Dialog* dlg = pDialog;
        QMetaObject::invokeMethod(
            dlg,
            [this, dlg, call] {
                if (pDialog == dlg)
                    call(dlg);
            },
            Qt::QueuedConnection);
    }
};
