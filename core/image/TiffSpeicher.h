#pragma once
// Bytes in memory as a file for libtiff (TIFFClientOpenExt): the encoder writes a TIFF into a byte
// array and reads its own result back, the loader reads a TIFF handed over in memory. Each open
// file has its own position; the TiffSpeicher must outlive the TIFF opened on it. Any thread.

#include <QtCore/QByteArray>
#include <tiffio.h>

struct TiffSpeicher
{
    /// The file's bytes; a write past the end makes them longer.
    QByteArray* data = nullptr;
    qint64 pos = 0;
};

/// `speicher` opened as a TIFF file in `modus` ("w", "rm", ...) with `options` (libtiff's message
/// handlers); null when libtiff refuses it.
TIFF* TiffSpeicherOeffnen(TiffSpeicher& speicher, const char* modus, TIFFOpenOptions* options);
