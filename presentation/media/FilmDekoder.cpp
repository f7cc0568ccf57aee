#include "presentation/media/FilmDekoder.h"

#include "presentation/media/FilmLeser.h"

#include <algorithm>

/// The worker's reader and the film it reads; touched only by the one worker's jobs.
struct CFilmDekoder::Leser
{
    QString strPfad;
    CFilmLeser leser;
    bool bVersucht = false;
};

CFilmDekoder::CFilmDekoder(std::function<void()> neuerFrame)
    : m_neuerFrame(std::move(neuerFrame))
    , m_pQueue(std::make_unique<WorkQueue<Frame>>(1, [this](Frame& frame) { angekommen(frame); }))
{
}

CFilmDekoder::~CFilmDekoder()
{
    m_pQueue.reset();
}

void CFilmDekoder::SetFilm(const QString& strPfad, int nFrames)
{
    Anhalten();
    m_nFrames = std::max(0, nFrames);
    // A new reader: a job of the old film still under way keeps its own until it ends.
    m_pLeser = std::make_shared<Leser>();
    m_pLeser->strPfad = strPfad;
}

void CFilmDekoder::Starten(int nAbFrame)
{
    Anhalten();
    if (!m_pLeser || m_nFrames <= 0)
        return;
    m_bLaeuft = true;
    m_nNaechster = std::clamp(nAbFrame, 0, m_nFrames);
    auffuellen(m_nNaechster);
}

void CFilmDekoder::Anhalten()
{
    m_pQueue->cancel();
    m_warten.clear();
    m_nImFlug = 0;
    m_bLaeuft = false;
}

std::optional<CFilmDekoder::Frame> CFilmDekoder::Nimm(int nFaellig)
{
    std::optional<Frame> frame;
    while (!m_warten.empty() && m_warten.front().nFrame <= nFaellig) {
        frame = std::move(m_warten.front());
        m_warten.pop_front();
    }
    if (m_bLaeuft)
        auffuellen(nFaellig);
    return frame;
}

void CFilmDekoder::auffuellen(int nAb)
{
    // Behind the clock: go on at the frame due, not at the next one asked.
    m_nNaechster = std::max(m_nNaechster, nAb);
    while (m_nImFlug + int(m_warten.size()) < kVoraus && m_nNaechster < m_nFrames) {
        const int nFrame = m_nNaechster++;
        ++m_nImFlug;
        m_pQueue->queue([pLeser = m_pLeser, nFrame](std::stop_token stop) {
            Frame frame;
            frame.nFrame = nFrame;
            if (stop.stop_requested())
                return frame;
            if (!pLeser->bVersucht) {
                pLeser->bVersucht = true;
                pLeser->leser.Oeffnen(pLeser->strPfad);
            }
            if (pLeser->leser.IstOffen())
                frame.bild = pLeser->leser.Bild(nFrame);
            return frame;
        });
    }
}

void CFilmDekoder::angekommen(Frame& frame)
{
    m_nImFlug = std::max(0, m_nImFlug - 1);
    // Frames arrive in the order asked; one the clock has already passed is still kept, as the
    // newest there is, until Nimm finds a later one.
    m_warten.push_back(std::move(frame));
    if (m_neuerFrame)
        m_neuerFrame();
}
