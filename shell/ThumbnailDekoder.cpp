#include "shell/ThumbnailDekoder.h"

#include <algorithm>

CThumbnailDekoder::CThumbnailDekoder(QObject* parent)
    : QObject(parent)
    , m_pAbbruchBis(std::make_shared<std::atomic<quint64>>(0))
{
    // Two decodes at a time keep a page of pictures moving without starving the GUI.
    m_pool.setMaxThreadCount(2);
}

CThumbnailDekoder::~CThumbnailDekoder()
{
    Abbrechen();
    m_pool.waitForDone();
}

void CThumbnailDekoder::Starte(quint64 nGeneration, quintptr nKennung, FileThumbnail::Input input)
{
    // The job captures copies only: the input, the generation, the cancel flag's owner and
    // the decoder itself, which outlives every job (the destructor waits).
    m_nHoechste = std::max(m_nHoechste, nGeneration);
    std::shared_ptr<std::atomic<quint64>> pAbbruchBis = m_pAbbruchBis;
    m_pool.start([this, pAbbruchBis, nGeneration, nKennung, input = std::move(input)]() {
        QImage bild;
        if (nGeneration > pAbbruchBis->load(std::memory_order_acquire))
            bild = FileThumbnail::Make(input).thumbnail;
        emit fertig(nGeneration, nKennung, bild);
    });
}

void CThumbnailDekoder::Abbrechen()
{
    m_pool.clear();
    // Every generation handed out so far counts as cancelled; the caller's next one is
    // higher.
    quint64 nAlt = m_pAbbruchBis->load();
    m_pAbbruchBis->store(std::max<quint64>(nAlt, m_nHoechste), std::memory_order_release);
}

void CThumbnailDekoder::Warte()
{
    m_pool.waitForDone();
}
