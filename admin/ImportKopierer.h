#pragma once
// CImportKopierer: the import's copy worker. The GUI thread queues one job per picture
// file; a single worker thread copies the file to a temporary name inside the database
// folder (same file system as the store, so the GUI thread can later rename it into place
// in one step) and reads the file's metadata items and frame count, which the picture
// record takes over without a full decode (CBild::TakeFileMetadata). One thread is
// enough: copying is bound by the disk, and the decoding threads of the thumbnail maker
// use the cores meanwhile.
//
// Who owns what: the kopierer lives on the GUI thread, which must serve events for results
// to arrive. A job holds only copied inputs; the result comes back through the outbox
// under the mutex, and the queued signal only says that there is something to look at.
// cancel() drops queued jobs and results not yet delivered; a copy under way is finished
// and its result thrown away, so the caller removes the temporary names it handed out only
// after the destructor (which joins the worker) has run: no file is written after that.

#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class CImportKopierer : public QObject
{
    Q_OBJECT

public:
    struct Auftrag
    {
        qint64 id = 0;
        QString quelle; ///< the picture file
        QString ziel; ///< the temporary copy; empty: only read the metadata
    };

    struct Ergebnis
    {
        qint64 id = 0;
        /// 0 when the copy is complete at `ziel` (or none was asked), else the errno value.
        int fehler = 0;
        /// Items and frame count of the source; `image` stays null.
        GdiBitmap metadaten;
    };

    explicit CImportKopierer(QObject* parent = nullptr);
    /// Cancels and joins the worker.
    ~CImportKopierer() override;
    CImportKopierer(const CImportKopierer&) = delete;
    CImportKopierer& operator=(const CImportKopierer&) = delete;

    void queue(const Auftrag& auftrag);
    void cancel();

    /// The work of one job, on any thread: copies (never over an existing `ziel`) and
    /// reads the metadata. A failed copy leaves no file at `ziel`.
    static Ergebnis Ausfuehren(const Auftrag& auftrag);

signals:
    /// A finished job, on the kopierer's thread.
    void kopiert(const CImportKopierer::Ergebnis& ergebnis);
    void ergebnisWartet(QPrivateSignal);

private:
    void work(std::stop_token stop);
    void deliver();

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Auftrag> m_auftraege;
    std::deque<Ergebnis> m_outbox;
    /// Turned over by cancel() under the mutex; a result of an older generation is dropped.
    quint64 m_generation = 0;
    std::jthread m_worker;
};
