#pragma once
// CFilmDekoder: decodes the frames of a playing film ahead on a worker, a few at a time, so the
// GUI thread only shows what is due. The decoder keeps its own film reader, opened on the worker
// at the first frame it is asked for; the worker is the only one that touches it (one worker, so
// its jobs run one after the other and the reader decodes on without seeking while the frames
// asked follow each other).
//
// The GUI thread starts it at a frame (Starten), takes the newest decoded frame that is due
// (Nimm) and stops it (Anhalten). At most `kVoraus` frames are asked for or waiting at a time:
// a taken frame makes room for the next. When the decoder falls behind the clock, the next frame
// asked for is the one due, not the one after the last asked, so a slow film skips frames
// instead of drifting.
//
// Threads: every call on the owner's (GUI) thread, which must serve events for frames to arrive;
// the worker sees only the copied path and the reader. Anhalten drops what was asked and what
// waits; a frame under way is thrown away when it ends. The destructor joins the worker.

#include "core/util/WorkQueue.h"

#include <QtCore/QString>
#include <QtGui/QImage>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class CFilmDekoder
{
public:
    /// A decoded frame (0-based number) and its picture (null when it could not be decoded).
    struct Frame
    {
        int nFrame = -1;
        QImage bild;
    };

    /// Frames asked for or waiting at most.
    static constexpr int kVoraus = 4;

    /// `neuerFrame` runs on the owner's thread whenever a frame arrived.
    explicit CFilmDekoder(std::function<void()> neuerFrame = {});
    ~CFilmDekoder();
    CFilmDekoder(const CFilmDekoder&) = delete;
    CFilmDekoder& operator=(const CFilmDekoder&) = delete;

    /// The film `strPfad` with `nFrames` frames; drops what was asked of an earlier film.
    void SetFilm(const QString& strPfad, int nFrames);
    /// Drops what was asked and waits, and asks for the frames from `nAbFrame` on.
    void Starten(int nAbFrame);
    /// Drops what was asked and waits; nothing is asked until the next Starten.
    void Anhalten();
    /// The newest waiting frame at or before `nFaellig` (the ones before it are dropped), and
    /// asks for more; nothing when no such frame has arrived yet.
    std::optional<Frame> Nimm(int nFaellig);

    /// Frames that arrived and wait to be taken.
    int Wartend() const { return int(m_warten.size()); }
    /// Frames asked for and not yet arrived.
    int ImFlug() const { return m_nImFlug; }
    /// The next frame that will be asked for.
    int Naechster() const { return m_nNaechster; }

private:
    struct Leser;
    void auffuellen(int nAb);
    void angekommen(Frame& frame);

    std::function<void()> m_neuerFrame;
    std::shared_ptr<Leser> m_pLeser;
    int m_nFrames = 0;
    int m_nNaechster = 0;
    int m_nImFlug = 0;
    bool m_bLaeuft = false;
    std::deque<Frame> m_warten;
    // Last: destroyed first, so no job outlives the reader or delivers into a dead object.
    std::unique_ptr<WorkQueue<Frame>> m_pQueue;
};
