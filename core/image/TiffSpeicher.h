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

/// Reserves room for a file of about `bytes` in `speicher`'s array before it is written, so a
/// growing file is never copied to a larger array. A large reservation is backed by large pages
/// where the system offers them: writing a file of many megabytes into fresh memory then takes
/// a page fault per 2 MB instead of per 4 KB. Pages never written are never touched.
void TiffSpeicherReservieren(TiffSpeicher& speicher, qint64 bytes);

/// `speicher` opened as a TIFF file in `modus` ("w", "rm", ...) with `options` (libtiff's message
/// handlers); null when libtiff refuses it.
TIFF* TiffSpeicherOeffnen(TiffSpeicher& speicher, const char* modus, TIFFOpenOptions* options);
