// Stored thumbnails in their JPEG form (and any other picture a foreign database may hold
// in the row) through the blob decoder, the way the thumbnail grid reads them:
// - nothing crashes or reads outside the blob (the sanitizers and libFuzzer watch, and
//   libFuzzer's allocation limit catches a blob that makes the decoder allocate a picture);
// - a refused blob gives a null image and a reason, an accepted one an RGB32 picture (or,
//   for the raw form, ARGB32) of at most MAX_RAW_EDGE x MAX_RAW_EDGE;
// - an accepted picture, written as a JPEG blob, decodes again to the same size.
// The raw form's own reader is fuzzed by korvinax_fuzz_thumbnail.
//
// Smoke run: korvinax_fuzz_thumbnailblob -runs=2000 <empty dir> fuzz/corpus/thumbnailblob

#include "core/image/ThumbnailBlob.h"

#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No copy: the fuzzer's buffer has exactly `size` bytes, so a read past them is caught.
    const QByteArray blob = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QImage image;
    ThumbnailBlob::Result why = ThumbnailBlob::Result::Ok;
    if (!ThumbnailBlob::Decode(blob, image, &why)) {
        require(image.isNull() && why != ThumbnailBlob::Result::Ok);
        return 0;
    }
    require(why == ThumbnailBlob::Result::Ok && !image.isNull());
    require(quint32(image.width()) <= ThumbnailBlob::MAX_RAW_EDGE
        && quint32(image.height()) <= ThumbnailBlob::MAX_RAW_EDGE);
    const bool raw = ThumbnailBlob::IsRawBlob(blob);
    require(image.format() == (raw ? QImage::Format_ARGB32 : QImage::Format_RGB32));

    QImage again;
    require(ThumbnailBlob::Decode(ThumbnailBlob::EncodeJpeg(image, 80), again));
    require(again.size() == image.size());
    return 0;
}
