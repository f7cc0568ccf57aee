/*
 * Stores a batch of thumbnails in one transaction, opened only if some entry is usable.
 */
#include "core/db/ThumbnailBatchWriter.h"

#include "core/db/Kuvo.h"

#include <algorithm>

bool ThumbnailBatchWriter::Write(CKuvo& kuvo, const std::vector<Entry>& entries)
{
    const bool anything = std::any_of(entries.begin(), entries.end(),
        [](const Entry& entry) { return entry.bild && !entry.thumbnail.isNull(); });
    if (!anything)
        return true;
    if (!kuvo.BeginTransaction())
        return false;
    bool allWritten = true;
    for (const Entry& entry : entries) {
        // The call stands left of &&, so an earlier failure cannot skip it.
        if (entry.bild && !entry.thumbnail.isNull())
            allWritten = kuvo.WriteThumbnail(*entry.bild, entry.thumbnail) && allWritten;
    }
    // Commits even after a failed write.
    return kuvo.CommitTransaction() && allWritten;
}
