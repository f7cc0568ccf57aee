#include "core/image/FrameLeser.h"

#include "core/image/UtilBitmap.h"

#include <QtGui/QImageReader>
#include <algorithm>

CFrameLeser::CFrameLeser() = default;
CFrameLeser::~CFrameLeser() = default;

bool CFrameLeser::Oeffnen(const QString& path, bool zeitFrames)
{
    Schliessen();
    if (path.isEmpty())
        return false;
    const CUtilBitmap::DecodePlan plan = CUtilBitmap::PlanDecode(path);
    if (plan.way == CUtilBitmap::DecodePlan::Way::Refused)
        return false;
    m_strPfad = path;
    m_bZeit = zeitFrames;
    if (!m_bZeit) {
        // Pages are read one by one; they carry no animation values.
        m_nAnzahl = CUtilBitmap::CountFrames(path);
        if (m_nAnzahl == 0)
            Schliessen();
        return m_nAnzahl > 0;
    }
    if (!neuerLeser()) {
        Schliessen();
        return false;
    }
    // Counted before anything is decoded: the reader scans the file and puts it back.
    m_nAnzahl = std::max(1, m_pLeser->imageCount());
    const int loop = m_pLeser->loopCount();
    m_nLoopCount = loop > 0 ? loop : 0;
    if (m_pLeser->supportsAnimation()) {
        // The delay belongs to the frame just read.
        if (Frame(0).isNull()) {
            Schliessen();
            return false;
        }
        const int ms = m_pLeser->nextImageDelay();
        m_nFrameDelay = ms >= 0 ? ms / 10 : kStandardDelay;
    }
    return true;
}

void CFrameLeser::Schliessen()
{
    m_pLeser.reset();
    m_strPfad.clear();
    m_nAnzahl = 0;
    m_nGelesen = -1;
    m_nFrameDelay = kStandardDelay;
    m_nLoopCount = 0;
}

bool CFrameLeser::neuerLeser()
{
    m_pLeser = std::make_unique<QImageReader>(m_strPfad);
    m_pLeser->setDecideFormatFromContent(true);
    m_pLeser->setAutoTransform(false);
    m_nGelesen = -1;
    return m_pLeser->canRead();
}

QImage CFrameLeser::Frame(int index)
{
    if (!IsOffen() || index < 0 || index >= m_nAnzahl)
        return {};
    if (!m_bZeit)
        return CUtilBitmap::LoadFrame(m_strPfad, index, false);
    if (index <= m_nGelesen && !neuerLeser())
        return {};
    QImage frame;
    while (m_nGelesen < index) {
        frame = m_pLeser->read();
        if (frame.isNull()) {
            neuerLeser(); // the device is at an unknown place now
            return {};
        }
        ++m_nGelesen;
    }
    return frame;
}
