#pragma once
// CImportKopierer: the copy stage of the import's pipeline (ui/work/OrderedPipeline.h). For one
// picture file it copies the file to a temporary name inside the database folder (same file
// system as the store, so the GUI thread can later rename it into place in one step) and
// reads the file's metadata items and frame count, which the picture record takes over
// without a full decode (CBild::TakeFileMetadata). The stage runs on one worker: copying is
// bound by the disk, and the decoding stage uses the cores meanwhile.
//
// Ausfuehren is a pure function of its copied job and runs on the pipeline's worker. A copy
// under way when the run stops is finished; the caller removes the temporary names it
// handed out once the run has returned (its workers are joined then): no file is written
// after that.

#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QString>

class CImportKopierer
{
public:
    /// Workers of the copy stage.
    static constexpr int kThreads = 1;

    struct Auftrag
    {
        QString quelle; ///< the picture file
        QString ziel; ///< the temporary copy; empty: only read the metadata
    };

    struct Ergebnis
    {
        /// 0 when the copy is complete at `ziel` (or none was asked), else the errno value.
        int fehler = 0;
        /// Items and frame count of the source; `image` stays null.
        GdiBitmap metadaten;
    };

    /// The work of one job, on any thread: copies (never over an existing `ziel`) and
    /// reads the metadata. A failed copy leaves no file at `ziel`.
    static Ergebnis Ausfuehren(const Auftrag& auftrag);
};
