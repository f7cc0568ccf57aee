// Feeds arbitrary bytes to the two readers of stored thumbnails that see database
// contents: the LZ decompressor and the raw-blob reader. The first byte chooses:
// - even: an LZ block. Bytes 1 and 2 give the destination's size (little-endian); the
//   rest is the block. The decompressor must stay inside both buffers and never report
//   more output than the room. The same bytes, compressed, must decompress to themselves
//   into a destination of exactly their length, in a block of at most length + 4 bytes.
// - odd: a raw thumbnail blob (the rest, with its version forced to 1). A blob the reader
//   accepts gives an image of the header's size, and writing that image raw and reading it
//   again gives the same pixels.

#include "core/image/LempelZiv.h"
#include "core/image/ThumbnailBlob.h"

#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void FuzzLempelZiv(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const quint32 room = quint32(data[0]) | (quint32(data[1]) << 8);
    const uint8_t* block = data + 2;
    const auto blockLen = quint32(size - 2);

    CLempelZiv codec;
    std::vector<quint8> out(room);
    quint32 outLen = 0;
    if (codec.Process(CLempelZiv::MODE_DECOMPRESS, block, blockLen, out.data(), room, &outLen, nullptr))
        require(outLen <= room);

    std::vector<quint8> packed(blockLen + CLempelZiv::MAX_EXPANSION);
    quint32 packedLen = 0;
    require(codec.Process(CLempelZiv::MODE_COMPRESS, block, blockLen, packed.data(), quint32(packed.size()),
        &packedLen, nullptr));
    require(packedLen <= blockLen + CLempelZiv::FLAG_BYTES);
    std::vector<quint8> back(blockLen);
    quint32 backLen = 0;
    require(codec.Process(
        CLempelZiv::MODE_DECOMPRESS, packed.data(), packedLen, back.data(), blockLen, &backLen, nullptr));
    require(backLen == blockLen);
    require(blockLen == 0 || std::memcmp(back.data(), block, blockLen) == 0);
}

void FuzzRawBlob(const uint8_t* data, size_t size)
{
    // A buffer of exactly the blob's size: no NUL behind it to hide a read past the end.
    std::vector<char> bytes(data, data + size);
    if (bytes.size() >= 4) {
        bytes[0] = 1;
        bytes[1] = bytes[2] = bytes[3] = 0;
    }
    const QByteArray blob = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QImage image;
    ThumbnailBlob::Result why = ThumbnailBlob::Result::Ok;
    if (!ThumbnailBlob::DecodeRaw(blob, image, &why)) {
        require(image.isNull() && why != ThumbnailBlob::Result::Ok);
        return;
    }
    THUMB_HEADER header;
    require(ThumbnailBlob::ReadHeader(blob, header));
    require(image.width() == int(header.nWidth) && image.height() == int(header.nHeight));
    require(image.format() == QImage::Format_ARGB32);

    QImage again;
    require(ThumbnailBlob::Decode(ThumbnailBlob::EncodeRaw(image), again));
    require(again == image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1)
        FuzzRawBlob(data + 1, size - 1);
    else
        FuzzLempelZiv(data + 1, size - 1);
    return 0;
}
