/*
 * Runs FileThumbnail::Make as jobs of m_queue and turns the queue's callbacks into Qt signals,
 * each result carrying its caller's id.
 */
#include "core/image/ThumbnailMaker.h"

CThumbnailMaker::CThumbnailMaker(int threads, QObject* parent)
    : QObject(parent)
    , m_queue(
          threads, [this](Made& made) { emit thumbnailMade(made.id, made.result); },
          [this] { emit allMade(); })
{
}

CThumbnailMaker::~CThumbnailMaker() = default;

void CThumbnailMaker::queue(qint64 id, const FileThumbnail::Input& input)
{
    // The job captures copies, so it does not refer to the caller's input.
    m_queue.queue([id, input] { return Made { id, FileThumbnail::Make(input) }; });
}

void CThumbnailMaker::cancel()
{
    m_queue.cancel();
}
