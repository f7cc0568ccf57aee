#include "platform/exif/PropertyItems.h"

// exiv2 stays inside this file. Mapping between exiv2's groups and the program's ids:
// - "Image" (IFD0) and "Photo" (EXIF directory): the tag number is the id;
// - "GPSInfo": the GPS tag number (0 to 31) is the id;
// - "Thumbnail" (IFD1): ids 0x5020 and up by the table below, the thumbnail's JPEG
//   bytes as id 0x501B;
// - interoperability, maker-note and sub-image groups are not reported (their tag
//   numbers would clash with the GPS ids) and cannot be written.
// Pointer and offset tags (directory pointers, strip and tile offsets) are never
// reported or written: they only make sense inside the file they came from.
//
// Threads: exiv2 is used on separate images only; its XMP parser is initialised once
// before the first use, which makes the calls safe from any thread.

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTemporaryFile>
#include <cstdio>
#include <exiv2/exiv2.hpp>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace PropertyItems {

namespace {

struct ThumbnailTag
{
    quint16 exifTag; // tag number inside the thumbnail directory (IFD1)
    quint32 id; // the program's id
};

// Thumbnail directory tags and the ids the program uses for them.
constexpr ThumbnailTag kThumbnailTags[] = {
    { 0x0100, 0x5020 }, // ImageWidth
    { 0x0101, 0x5021 }, // ImageLength
    { 0x0102, 0x5022 }, // BitsPerSample
    { 0x0103, 0x5023 }, // Compression
    { 0x0106, 0x5024 }, // PhotometricInterpretation
    { 0x010E, 0x5025 }, // ImageDescription
    { 0x010F, 0x5026 }, // Make
    { 0x0110, 0x5027 }, // Model
    { 0x0112, 0x5029 }, // Orientation
    { 0x0115, 0x502A }, // SamplesPerPixel
    { 0x0116, 0x502B }, // RowsPerStrip
    { 0x011A, 0x502D }, // XResolution
    { 0x011B, 0x502E }, // YResolution
    { 0x011C, 0x502F }, // PlanarConfiguration
    { 0x0128, 0x5030 }, // ResolutionUnit
    { 0x012D, 0x5031 }, // TransferFunction
    { 0x0131, 0x5032 }, // Software
    { 0x0132, 0x5033 }, // DateTime
    { 0x013B, 0x5034 }, // Artist
    { 0x013E, 0x5035 }, // WhitePoint
    { 0x013F, 0x5036 }, // PrimaryChromaticities
    { 0x0211, 0x5037 }, // YCbCrCoefficients
    { 0x0212, 0x5038 }, // YCbCrSubSampling
    { 0x0213, 0x5039 }, // YCbCrPositioning
    { 0x0214, 0x503A }, // ReferenceBlackWhite
    { 0x8298, 0x503B }, // Copyright
};

constexpr quint32 kGpsLastTag = 0x1F;

std::optional<quint32> idOfThumbnailTag(quint16 exifTag)
{
    for (const ThumbnailTag& t : kThumbnailTags) {
        if (t.exifTag == exifTag)
            return t.id;
    }
    return std::nullopt;
}

std::optional<quint16> thumbnailTagOfId(quint32 id)
{
    for (const ThumbnailTag& t : kThumbnailTags) {
        if (t.id == id)
            return t.exifTag;
    }
    return std::nullopt;
}

// Values that are positions inside the file they came from.
bool isOffsetTag(quint32 tag)
{
    switch (tag) {
    case 0x0111: // StripOffsets
    case 0x0117: // StripByteCounts
    case 0x0144: // TileOffsets
    case 0x0145: // TileByteCounts
    case 0x014A: // SubIFDs
    case 0x0201: // JPEGInterchangeFormat
    case 0x0202: // JPEGInterchangeFormatLength
    case 0x8769: // EXIF directory pointer
    case 0x8825: // GPS directory pointer
    case 0xA005: // interoperability directory pointer
        return true;
    default:
        return false;
    }
}

// Tags that describe the layout of the pixel data; written into another file they
// would contradict (or, in a TIFF file, break) that file's own image.
bool isImageLayoutTag(quint32 tag)
{
    switch (tag) {
    case 0x00FE: // NewSubfileType
    case 0x00FF: // SubfileType
    case 0x0100: // ImageWidth
    case 0x0101: // ImageLength
    case 0x0102: // BitsPerSample
    case 0x0103: // Compression
    case 0x0106: // PhotometricInterpretation
    case 0x0115: // SamplesPerPixel
    case 0x0116: // RowsPerStrip
    case 0x011C: // PlanarConfiguration
    case 0x013D: // Predictor
    case 0x0140: // ColorMap
    case 0x0142: // TileWidth
    case 0x0143: // TileLength
    case 0x0152: // ExtraSamples
    case 0x0153: // SampleFormat
        return true;
    default:
        return false;
    }
}

int elementSize(quint16 type)
{
    switch (type) {
    case PropertyItem::TypeByte:
    case PropertyItem::TypeAscii:
    case 6: // signed byte
    case PropertyItem::TypeUndefined:
        return 1;
    case PropertyItem::TypeShort:
    case 8: // signed short
        return 2;
    case PropertyItem::TypeLong:
    case PropertyItem::TypeSLong:
    case 11: // float
        return 4;
    case PropertyItem::TypeRational:
    case PropertyItem::TypeSRational:
    case 12: // double
        return 8;
    default:
        return 0;
    }
}

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        // Damaged metadata is common in the wild; the caller learns of it through the
        // result, not through lines on stderr.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    });
}

bool isJpeg(const QByteArray& bytes)
{
    return bytes.size() > 2 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8;
}

PropertyItemList itemsOf(Exiv2::Image& image)
{
    PropertyItemList items;
    QSet<quint32> seen;
    const Exiv2::ExifData& exif = image.exifData();
    for (const Exiv2::Exifdatum& datum : exif) {
        const std::string group = datum.groupName();
        const quint16 tag = datum.tag();
        std::optional<quint32> id;
        if (group == "Image" || group == "Photo") {
            if (!isOffsetTag(tag))
                id = tag;
        } else if (group == "GPSInfo") {
            if (tag <= kGpsLastTag)
                id = tag;
        } else if (group == "Thumbnail") {
            id = idOfThumbnailTag(tag);
        }
        const int type = int(datum.typeId());
        if (!id || type < 1 || type > 12 || seen.contains(*id))
            continue;
        const long size = datum.size();
        if (size < 0 || size > 0x7FFFFFFF)
            continue;
        QByteArray value(int(size), Qt::Uninitialized);
        if (size > 0)
            datum.copy(reinterpret_cast<Exiv2::byte*>(value.data()), Exiv2::littleEndian);
        PropertyItem item;
        item.id = *id;
        item.type = quint16(type);
        item.value = value;
        if (!isValid(item))
            continue;
        seen.insert(*id);
        items.append(item);
    }

    const Exiv2::ExifThumbC thumb(exif);
    const Exiv2::DataBuf data = thumb.copy();
    if (data.size_ > 0 && std::string(thumb.mimeType()) == "image/jpeg") {
        PropertyItem item;
        item.id = Tag::ThumbnailData;
        item.type = PropertyItem::TypeByte;
        item.value = QByteArray(reinterpret_cast<const char*>(data.pData_), int(data.size_));
        items.append(item);
    }
    return items;
}

PropertyItemList readImage(Exiv2::Image::AutoPtr image)
{
    if (!image.get())
        return {};
    image->readMetadata();
    return itemsOf(*image);
}

// The groups tags of the EXIF directory are looked up in; everything else goes to IFD0.
const QSet<quint16>& photoTags()
{
    static const QSet<quint16> tags = [] {
        QSet<quint16> set;
        for (const Exiv2::TagInfo* info = Exiv2::ExifTags::tagList("Photo"); info && info->tag_ != 0xFFFF;
             ++info)
            set.insert(info->tag_);
        return set;
    }();
    return tags;
}

// Where an item goes in the file; nullopt for items that are not written.
std::optional<Exiv2::ExifKey> keyOf(quint32 id)
{
    if (id <= kGpsLastTag)
        return Exiv2::ExifKey(quint16(id), "GPSInfo");
    if (id >= 0x5000 && id <= 0x5FFF) {
        // Ids of the imaging library's own: the thumbnail directory by the table, the
        // rest (quantisation tables, pixel units, frame delays) has no place in a file.
        const std::optional<quint16> tag = thumbnailTagOfId(id);
        if (tag && !isOffsetTag(*tag))
            return Exiv2::ExifKey(*tag, "Thumbnail");
        return std::nullopt;
    }
    if (id > 0xFFFF || isOffsetTag(id) || isImageLayoutTag(id))
        return std::nullopt;
    if (photoTags().contains(quint16(id)))
        return Exiv2::ExifKey(quint16(id), "Photo");
    return Exiv2::ExifKey(quint16(id), "Image");
}

// The items that will be written, last one of each id winning, in their order.
PropertyItemList writableItems(const PropertyItemList& items)
{
    QHash<quint32, qsizetype> last;
    for (qsizetype i = 0; i < items.size(); ++i)
        last[items[i].id] = i;
    PropertyItemList result;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PropertyItem& item = items[i];
        if (last.value(item.id) != i || item.value.isEmpty())
            continue;
        if (item.id == Tag::ThumbnailData) {
            if (isJpeg(item.value))
                result.append(item);
        } else if (keyOf(item.id)) {
            result.append(item);
        }
    }
    return result;
}

// True when every item of `expected` comes back unchanged in `actual`.
bool containsAll(const PropertyItemList& actual, const PropertyItemList& expected)
{
    QHash<quint32, const PropertyItem*> byId;
    for (const PropertyItem& item : actual)
        byId.insert(item.id, &item);
    for (const PropertyItem& item : expected) {
        const PropertyItem* found = byId.value(item.id);
        if (!found || !(*found == item))
            return false;
    }
    return true;
}

bool writeAllChecked(QFileDevice& file, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return file.flush() && ::fsync(file.handle()) == 0;
}

} // namespace

bool isValid(const PropertyItem& item)
{
    const int size = elementSize(item.type);
    return size > 0 && item.value.size() % size == 0;
}

PropertyItemList read(const QString& path)
{
    initialiseOnce();
    try {
        // A FileIo of our own: ImageFactory::open(path) would treat "http://..." as an URL.
        Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(QFile::encodeName(path).toStdString()));
        return readImage(Exiv2::ImageFactory::open(io));
    } catch (const std::exception&) {
        return {};
    }
}

PropertyItemList readFromBuffer(const QByteArray& fileBytes)
{
    if (fileBytes.isEmpty())
        return {};
    initialiseOnce();
    try {
        return readImage(Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte*>(fileBytes.constData()), long(fileBytes.size())));
    } catch (const std::exception&) {
        return {};
    }
}

bool writeToBuffer(QByteArray& fileBytes, const PropertyItemList& items)
{
    if (fileBytes.isEmpty())
        return false;
    for (const PropertyItem& item : items) {
        if (!isValid(item))
            return false;
    }
    initialiseOnce();
    const PropertyItemList expected = writableItems(items);
    QByteArray result;
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte*>(fileBytes.constData()), long(fileBytes.size()));
        if (!image.get())
            return false;
        // Reading first keeps the file's other metadata (XMP, IPTC, comment): only the
        // EXIF part is replaced.
        image->readMetadata();

        Exiv2::ExifData exif;
        // The thumbnail goes first: setting it also sets its compression tag, which an
        // item of the caller may then override.
        for (const PropertyItem& item : expected) {
            if (item.id == Tag::ThumbnailData) {
                Exiv2::ExifThumb(exif).setJpegThumbnail(
                    reinterpret_cast<const Exiv2::byte*>(item.value.constData()), long(item.value.size()));
            }
        }
        for (const PropertyItem& item : expected) {
            if (item.id == Tag::ThumbnailData)
                continue;
            const Exiv2::ExifKey key = *keyOf(item.id);
            Exiv2::Value::AutoPtr value = Exiv2::Value::create(Exiv2::TypeId(item.type));
            if (value->read(reinterpret_cast<const Exiv2::byte*>(item.value.constData()),
                    long(item.value.size()), Exiv2::littleEndian)
                != 0)
                return false;
            exif[key.key()].setValue(value.get());
        }
        image->setExifData(exif);
        image->writeMetadata();

        Exiv2::BasicIo& io = image->io();
        if (io.open() != 0)
            return false;
        const long size = long(io.size());
        result.resize(size);
        const long got = io.read(reinterpret_cast<Exiv2::byte*>(result.data()), size);
        io.close();
        if (got != size)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // Read the new file back before anyone relies on it.
    if (!containsAll(readFromBuffer(result), expected))
        return false;
    fileBytes = result;
    return true;
}

bool write(const QString& path, const PropertyItemList& items)
{
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = original.readAll();
    const bool readOk = original.error() == QFileDevice::NoError && bytes.size() == original.size();
    const QFileDevice::Permissions permissions = original.permissions();
    original.close();
    if (!readOk || !writeToBuffer(bytes, items))
        return false;

    const QFileInfo info(path);
    QTemporaryFile copy(info.absolutePath() + QLatin1Char('/') + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!copy.open() || !writeAllChecked(copy, bytes))
        return false;
    copy.close();
    // The copy must hold exactly the bytes that were checked.
    QFile check(copy.fileName());
    if (!check.open(QIODevice::ReadOnly) || check.readAll() != bytes)
        return false;
    check.close();
    copy.setPermissions(permissions);
    // rename(2) replaces the original in one step; QFile::rename refuses an existing target.
    if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    copy.setAutoRemove(false);
    return true;
}

} // namespace PropertyItems
