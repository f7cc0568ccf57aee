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
// - XMP, IPTC and the JPEG comment: one item each (Tag::XmpPacket, Tag::Iptc,
//   Tag::JpegComment), read from exiv2's XMP packet, IPTC data and comment, never from the
//   EXIF tags a TIFF file keeps them in, so that they travel between JPEG and TIFF files.
//
// Threads: exiv2 is used on separate images only; its XMP parser is initialised once
// before the first use, which makes the calls safe from any thread.

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTemporaryFile>
#include <QtCore/QtEndian>
#include <algorithm>
#include <cctype>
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

// EXIF tags of IFD0 that hold other metadata (XMP, IPTC): reported and written as items
// of their own.
bool isSeparateMetadataTag(quint32 tag)
{
    return tag == Tag::XmpPacket || tag == Tag::Iptc;
}

// Tags of a TIFF file that describe how its pixel data are stored; the TIFF writer sets
// what its pixels need, and the values of another file mean nothing there.
bool isTiffLayoutTag(quint32 tag)
{
    switch (tag) {
    case 0x010A: // FillOrder
    case 0x0124: // T4Options
    case 0x0125: // T6Options
    case 0x0129: // PageNumber
    case 0x0141: // HalftoneHints
    case 0x0154: // SMinSampleValue
    case 0x0155: // SMaxSampleValue
    case 0x0156: // TransferRange
    case 0x015A: // Indexed
    case 0x015B: // JPEGTables
    case 0x0200: // JPEGProc
    case 0x0203: // JPEGRestartInterval
    case 0x0205: // JPEGLosslessPredictors
    case 0x0206: // JPEGPointTransforms
    case 0x0207: // JPEGQTables
    case 0x0208: // JPEGDCTables
    case 0x0209: // JPEGACTables
    case 0x0211: // YCbCrCoefficients
    case 0x0212: // YCbCrSubSampling
    case 0x0213: // YCbCrPositioning
    case 0x0214: // ReferenceBlackWhite
        return true;
    default:
        return false;
    }
}

// Tags of a TIFF file's first directory whose values the TIFF writer sets itself (exiv2
// keeps the file's own values for them); an item of another value cannot be kept.
bool isTiffWriterTag(quint32 tag)
{
    switch (tag) {
    case Tag::XResolution:
    case Tag::YResolution:
    case Tag::ResolutionUnit:
    case 0x0122: // GrayResponseUnit
    case 0x0123: // GrayResponseCurve
    case 0x012D: // TransferFunction
    case 0x013E: // WhitePoint
    case 0x013F: // PrimaryChromaticities
    case 0x014C: // InkSet
    case 0x014D: // InkNames
    case 0x014E: // NumberOfInks
    case 0x0150: // DotRange
    case 0x0151: // TargetPrinter
    case 0x0157: // ClipPath
    case 0x0158: // XClipPathUnits
    case 0x0159: // YClipPathUnits
    case 0x828D: // CFARepeatPatternDim
    case 0x828E: // CFAPattern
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

// The elements of an integer item as signed 64-bit numbers; nullopt for other types.
std::optional<QList<qint64>> integerElements(const PropertyItem& item)
{
    const int size = elementSize(item.type);
    if (size == 0 || item.value.size() % size != 0)
        return std::nullopt;
    QList<qint64> values;
    const char* data = item.value.constData();
    for (qsizetype pos = 0; pos < item.value.size(); pos += size) {
        switch (item.type) {
        case PropertyItem::TypeByte:
            values.append(quint8(data[pos]));
            break;
        case 6: // signed byte
            values.append(qint8(data[pos]));
            break;
        case PropertyItem::TypeShort:
            values.append(qFromLittleEndian<quint16>(data + pos));
            break;
        case 8: // signed short
            values.append(qFromLittleEndian<qint16>(data + pos));
            break;
        case PropertyItem::TypeLong:
            values.append(qFromLittleEndian<quint32>(data + pos));
            break;
        case PropertyItem::TypeSLong:
            values.append(qFromLittleEndian<qint32>(data + pos));
            break;
        default:
            return std::nullopt;
        }
    }
    return values;
}

// libtiff refuses to open a file whose MinSampleValue or MaxSampleValue is not a short
// number (0 to 65535) or differs between the samples: the item as SHORT values, nullopt
// when it cannot be one.
std::optional<PropertyItem> asTiffShort(const PropertyItem& item)
{
    const std::optional<QList<qint64>> values = integerElements(item);
    if (!values || values->isEmpty() || values->count(values->first()) != values->size())
        return std::nullopt;
    QByteArray bytes;
    for (qint64 v : *values) {
        if (v < 0 || v > 0xFFFF)
            return std::nullopt;
        char buf[2];
        qToLittleEndian(quint16(v), buf);
        bytes.append(buf, 2);
    }
    return PropertyItem { item.id, PropertyItem::TypeShort, bytes };
}

// The form the tag tables give an item: its type (0: any) and its number of elements
// (0: any).
struct TagForm
{
    quint16 type = 0;
    int count = 0;
};

std::optional<TagForm> formOf(const Exiv2::ExifKey& key)
{
    static std::mutex mutex;
    static QHash<QString, std::optional<TagForm>> cache;
    const QString name = QString::fromStdString(key.key());
    const std::lock_guard<std::mutex> lock(mutex);
    const auto cached = cache.constFind(name);
    if (cached != cache.constEnd())
        return *cached;
    std::optional<TagForm> form;
    try {
        for (const Exiv2::TagInfo* info = Exiv2::ExifTags::tagList(key.groupName());
             info && info->tag_ != 0xFFFF; ++info) {
            if (info->tag_ != key.tag())
                continue;
            TagForm f;
            const int type = int(info->typeId_);
            if (type >= PropertyItem::TypeByte && type <= 12)
                f.type = quint16(type);
            else if (type == int(Exiv2::comment))
                f.type = PropertyItem::TypeUndefined; // a character code and the text
            f.count = info->count_ > 0 ? info->count_ : 0;
            form = f;
            break;
        }
    } catch (const std::exception&) {
    }
    cache.insert(name, form);
    return form;
}

// Tags whose count the tables give for the widest case only.
bool hasVariableCount(quint32 id)
{
    return id == 0x012D || id == 0x5031; // TransferFunction: 256 values per sample
}

// Tags the standard lets be SHORT or LONG; the tables give LONG.
bool isShortOrLong(quint32 id)
{
    switch (id) {
    case 0x0100: // ImageWidth
    case 0x0101: // ImageLength
    case 0x0116: // RowsPerStrip
    case 0x5020: // the thumbnail's ImageWidth
    case 0x5021: // the thumbnail's ImageLength
    case 0x502B: // the thumbnail's RowsPerStrip
    case Tag::PixelXDimension:
    case Tag::PixelYDimension:
        return true;
    default:
        return false;
    }
}

bool isDateTag(quint32 id)
{
    return id == Tag::DateTime || id == Tag::DateTimeOriginal || id == Tag::DateTimeDigitized
        || id == 0x5033; // the thumbnail's DateTime
}

// "YYYY:MM:DD HH:MM:SS" with each field in its range or blank, as EXIF defines a date.
bool isExifDate(const QByteArray& text)
{
    if (text.size() != 19)
        return false;
    static const char pattern[] = "0000:00:00 00:00:00";
    for (int i = 0; i < 19; ++i) {
        const char c = text[i];
        if (pattern[i] == '0' ? !(std::isdigit(uchar(c)) || c == ' ') : c != pattern[i])
            return false;
    }
    struct Field
    {
        int at;
        int width;
        int min;
        int max;
    };
    static constexpr Field fields[] = { { 0, 4, 0, 9999 }, { 5, 2, 1, 12 }, { 8, 2, 1, 31 }, { 11, 2, 0, 23 },
        { 14, 2, 0, 59 }, { 17, 2, 0, 59 } };
    for (const Field& f : fields) {
        const QByteArray part = text.mid(f.at, f.width);
        if (part.trimmed().isEmpty())
            continue;
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || part.contains(' ') || value < f.min || value > f.max)
            return false;
    }
    return true;
}

// The elements of an integer or rational item as numbers (rationals as numerator and
// denominator); nullopt for other types.
std::optional<QList<qint64>> numbersOf(const PropertyItem& item)
{
    if (item.type != PropertyItem::TypeRational && item.type != PropertyItem::TypeSRational)
        return integerElements(item);
    QList<qint64> values;
    const char* data = item.value.constData();
    for (qsizetype pos = 0; pos + 4 <= item.value.size(); pos += 4) {
        if (item.type == PropertyItem::TypeRational)
            values.append(qFromLittleEndian<quint32>(data + pos));
        else
            values.append(qFromLittleEndian<qint32>(data + pos));
    }
    return values;
}

// `values` in `type` (an integer or rational type); nullopt when one does not fit it.
std::optional<QByteArray> numbersAs(const QList<qint64>& values, quint16 type)
{
    qint64 min = 0;
    qint64 max = 0;
    int size = 0;
    switch (type) {
    case PropertyItem::TypeByte:
        max = 0xFF, size = 1;
        break;
    case 6: // signed byte
        min = -0x80, max = 0x7F, size = 1;
        break;
    case PropertyItem::TypeShort:
        max = 0xFFFF, size = 2;
        break;
    case 8: // signed short
        min = -0x8000, max = 0x7FFF, size = 2;
        break;
    case PropertyItem::TypeLong:
    case PropertyItem::TypeRational:
        max = 0xFFFFFFFFLL, size = 4;
        break;
    case PropertyItem::TypeSLong:
    case PropertyItem::TypeSRational:
        min = -0x80000000LL, max = 0x7FFFFFFF, size = 4;
        break;
    default:
        return std::nullopt;
    }
    QByteArray bytes;
    for (qint64 v : values) {
        if (v < min || v > max)
            return std::nullopt;
        char buf[4];
        qToLittleEndian(quint32(v), buf);
        bytes.append(buf, size);
    }
    return bytes;
}

bool isRationalType(quint16 type)
{
    return type == PropertyItem::TypeRational || type == PropertyItem::TypeSRational;
}

bool isIntegerType(quint16 type)
{
    return type == PropertyItem::TypeByte || type == 6 || type == PropertyItem::TypeShort || type == 8
        || type == PropertyItem::TypeLong || type == PropertyItem::TypeSLong;
}

// The properties of an XMP packet as sorted "key=value" lines; nullopt when it does not parse.
std::optional<QStringList> xmpProperties(const QByteArray& packet)
{
    Exiv2::XmpData data;
    try {
        if (Exiv2::XmpParser::decode(data, packet.toStdString()) != 0)
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    QStringList lines;
    for (const Exiv2::Xmpdatum& datum : data)
        lines.append(QString::fromStdString(datum.key() + "=" + datum.toString()));
    lines.sort();
    return lines;
}

// The IIM bytes exiv2 writes for the datasets of `bytes`; nullopt when they do not parse.
std::optional<QByteArray> normalisedIptc(const QByteArray& bytes)
{
    Exiv2::IptcData data;
    if (Exiv2::IptcParser::decode(
            data, reinterpret_cast<const Exiv2::byte*>(bytes.constData()), uint32_t(bytes.size()))
        != 0)
        return std::nullopt;
    const Exiv2::DataBuf encoded = Exiv2::IptcParser::encode(data);
    return QByteArray(reinterpret_cast<const char*>(encoded.pData_), int(std::max(0L, encoded.size_)));
}

// True when `actual` holds what `written` asked for: the same bytes, or for XMP and IPTC the
// same content (exiv2 writes both in its own layout).
bool readsBackAs(const PropertyItem& actual, const PropertyItem& written)
{
    if (actual.id != written.id)
        return false;
    if (written.id == Tag::XmpPacket) {
        const std::optional<QStringList> a = xmpProperties(actual.value);
        return a && a == xmpProperties(written.value);
    }
    if (written.id == Tag::Iptc) {
        const std::optional<QByteArray> a = normalisedIptc(actual.value);
        return a && a == normalisedIptc(written.value);
    }
    return actual == written;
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
            if (!isOffsetTag(tag) && !isSeparateMetadataTag(tag))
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

    std::string xmp = image.xmpPacket();
    if (xmp.empty() && !image.xmpData().empty() && Exiv2::XmpParser::encode(xmp, image.xmpData()) != 0)
        xmp.clear();
    if (!xmp.empty())
        items.append({ Tag::XmpPacket, PropertyItem::TypeByte, QByteArray::fromStdString(xmp) });
    if (!image.iptcData().empty()) {
        const Exiv2::DataBuf iptc = Exiv2::IptcParser::encode(image.iptcData());
        if (iptc.size_ > 0) {
            items.append({ Tag::Iptc, PropertyItem::TypeUndefined,
                QByteArray(reinterpret_cast<const char*>(iptc.pData_), int(iptc.size_)) });
        }
    }
    const std::string comment = image.comment();
    if (!comment.empty())
        items.append({ Tag::JpegComment, PropertyItem::TypeUndefined, QByteArray::fromStdString(comment) });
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

// The embedded thumbnail's items: its JPEG bytes and the tags of its directory.
bool isThumbnailItem(quint32 id)
{
    return id == Tag::ThumbnailData || thumbnailTagOfId(id).has_value();
}

// Where an item goes in the file; nullopt for items that are not written.
std::optional<Exiv2::ExifKey> keyOf(quint32 id)
{
    if (id == Tag::JpegComment || isSeparateMetadataTag(id))
        return std::nullopt;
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
        } else if (item.id == Tag::JpegComment || isSeparateMetadataTag(item.id)) {
            result.append(item);
        } else if (keyOf(item.id)) {
            result.append(item);
        }
    }
    return result;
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

Form fitToTag(PropertyItem& item)
{
    if (!isValid(item))
        return Form::Refused;
    if (item.id == Tag::ThumbnailData || item.id == Tag::JpegComment || isSeparateMetadataTag(item.id))
        return Form::Fits;
    initialiseOnce();
    const std::optional<Exiv2::ExifKey> key = keyOf(item.id);
    const TagForm form = key ? formOf(*key).value_or(TagForm {}) : TagForm {};

    const bool shortForLong = item.type == PropertyItem::TypeShort && form.type == PropertyItem::TypeLong
        && isShortOrLong(item.id);
    if (form.type != 0 && item.type != form.type && !shortForLong) {
        if ((isIntegerType(item.type) && isIntegerType(form.type))
            || (isRationalType(item.type) && isRationalType(form.type))) {
            // The same numbers in the tag's own type, where each of them fits it.
            const std::optional<QList<qint64>> numbers = numbersOf(item);
            const std::optional<QByteArray> bytes = numbers ? numbersAs(*numbers, form.type) : std::nullopt;
            if (!bytes)
                return Form::Refused;
            item.type = form.type;
            item.value = *bytes;
        } else if ((item.type == PropertyItem::TypeByte || item.type == PropertyItem::TypeUndefined)
            && (form.type == PropertyItem::TypeByte || form.type == PropertyItem::TypeUndefined)) {
            item.type = form.type;
        } else if (item.id == Tag::UserComment && item.type == PropertyItem::TypeAscii) {
            // A comment is a character code and the text: 7-bit text as "ASCII", anything else
            // under the code "undefined", its bytes unchanged.
            QByteArray text = item.value.left(
                item.value.indexOf('\0') < 0 ? item.value.size() : item.value.indexOf('\0'));
            const bool plain
                = std::all_of(text.cbegin(), text.cend(), [](char c) { return uchar(c) < 0x80; });
            item.type = PropertyItem::TypeUndefined;
            item.value = (plain ? QByteArray("ASCII\0\0\0", 8) : QByteArray(8, '\0')) + text;
            return Form::Fits;
        } else {
            return Form::Refused;
        }
    }

    if (item.type == PropertyItem::TypeAscii) {
        // One text ending in a NUL: what follows the first NUL is no part of it.
        const qsizetype nul = item.value.indexOf('\0');
        QByteArray text = nul < 0 ? item.value : item.value.left(nul);
        bool cut = nul >= 0
            && std::any_of(item.value.cbegin() + nul, item.value.cend(), [](char c) { return c != '\0'; });
        if (isDateTag(item.id)) {
            if (text.size() > 19 && isExifDate(text.left(19))) {
                text.truncate(19);
                cut = true;
            }
            if (!isExifDate(text))
                return Form::Refused;
        } else if (form.count > 0 && !hasVariableCount(item.id)) {
            if (text.size() < form.count - 1)
                return Form::Refused;
            if (text.size() > form.count - 1) {
                text.truncate(form.count - 1);
                cut = true;
            }
        }
        if (text.isEmpty())
            return Form::Refused;
        item.value = text + '\0';
        return cut ? Form::Cut : Form::Fits;
    }

    if (form.count > 0 && !hasVariableCount(item.id)) {
        const qsizetype count = item.value.size() / elementSize(item.type);
        if (count < form.count)
            return Form::Refused;
        if (count > form.count) {
            item.value.truncate(form.count * elementSize(item.type));
            return Form::Cut;
        }
    }
    return Form::Fits;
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

bool writeEachToBuffer(
    QByteArray& fileBytes, const PropertyItemList& items, QList<quint32>& leftOut, QList<quint32>* cut)
{
    leftOut.clear();
    if (cut)
        cut->clear();
    if (fileBytes.isEmpty())
        return false;
    initialiseOnce();
    QSet<quint32> missing;
    QSet<quint32> shortened;
    PropertyItemList valid;
    for (PropertyItem item : items) {
        // Nothing is written that breaks the form of its tag.
        switch (fitToTag(item)) {
        case Form::Refused:
            missing.insert(item.id);
            continue;
        case Form::Cut:
            shortened.insert(item.id);
            break;
        case Form::Fits:
            break;
        }
        valid.append(item);
    }
    QByteArray result;
    // What each item should read back as, and the items the writer owns, which are only
    // compared.
    PropertyItemList expected;
    PropertyItemList ownedByWriter;
    try {
        const auto* data = reinterpret_cast<const Exiv2::byte*>(fileBytes.constData());
        const int imageType = Exiv2::ImageFactory::getType(data, long(fileBytes.size()));
        const bool tiff = imageType == Exiv2::ImageType::tiff;
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(data, long(fileBytes.size()));
        if (!image.get())
            return false;
        // Reading first keeps the file's other metadata: only the EXIF part is replaced,
        // and XMP, IPTC and the comment only when an item brings them.
        image->readMetadata();

        Exiv2::ExifData exif;
        const PropertyItemList writable = writableItems(valid);
        for (const PropertyItem& item : writable) {
            if (item.id == Tag::ThumbnailData && !tiff) {
                // The thumbnail goes first: setting it also sets its compression tag, which an
                // item of the caller may then override.
                Exiv2::ExifThumb(exif).setJpegThumbnail(
                    reinterpret_cast<const Exiv2::byte*>(item.value.constData()), long(item.value.size()));
                expected.append(item);
            }
        }
        for (const PropertyItem& given : writable) {
            if (given.id == Tag::ThumbnailData)
                continue;
            PropertyItem item = given; // a TIFF file may need another type
            if (item.id == Tag::XmpPacket) {
                // Checked first: a packet that does not parse would leave the file's own XMP
                // half replaced.
                if (!xmpProperties(item.value)) {
                    missing.insert(item.id);
                    continue;
                }
                try {
                    image->setXmpPacket(item.value.toStdString());
                } catch (const std::exception&) {
                    missing.insert(item.id);
                    continue;
                }
                expected.append(item);
                continue;
            }
            if (item.id == Tag::Iptc) {
                Exiv2::IptcData iptc;
                if (Exiv2::IptcParser::decode(iptc,
                        reinterpret_cast<const Exiv2::byte*>(item.value.constData()),
                        uint32_t(item.value.size()))
                    != 0) {
                    missing.insert(item.id);
                    continue;
                }
                image->setIptcData(iptc);
                expected.append(item);
                continue;
            }
            if (item.id == Tag::JpegComment) {
                if (!image->supportsMetadata(Exiv2::mdComment)) {
                    missing.insert(item.id);
                    continue;
                }
                image->setComment(item.value.toStdString());
                expected.append(item);
                continue;
            }
            if (tiff) {
                // The embedded thumbnail's directory would become a second image directory
                // without a size, which other readers refuse: a TIFF file goes without it.
                if (isTiffLayoutTag(item.id) || isThumbnailItem(item.id))
                    continue;
                if (isTiffWriterTag(item.id)) {
                    ownedByWriter.append(item);
                    continue;
                }
                if (item.id == Tag::MinSampleValue || item.id == Tag::MaxSampleValue) {
                    const std::optional<PropertyItem> converted = asTiffShort(item);
                    if (!converted) {
                        missing.insert(item.id);
                        continue;
                    }
                    item = *converted;
                }
            }
            const Exiv2::ExifKey key = *keyOf(item.id);
            Exiv2::Value::AutoPtr value = Exiv2::Value::create(Exiv2::TypeId(item.type));
            if (value->read(reinterpret_cast<const Exiv2::byte*>(item.value.constData()),
                    long(item.value.size()), Exiv2::littleEndian)
                != 0) {
                missing.insert(item.id);
                continue;
            }
            exif[key.key()].setValue(value.get());
            expected.append(item);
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
    // Read the new file back before anyone relies on it: what did not arrive is listed.
    const PropertyItemList back = readFromBuffer(result);
    QHash<quint32, const PropertyItem*> byId;
    for (const PropertyItem& item : back)
        byId.insert(item.id, &item);
    for (const PropertyItemList* list : { &expected, &ownedByWriter }) {
        for (const PropertyItem& item : *list) {
            const PropertyItem* found = byId.value(item.id);
            if (!found || !readsBackAs(*found, item))
                missing.insert(item.id);
        }
    }
    QSet<quint32> listed;
    for (const PropertyItem& item : items) {
        if (missing.contains(item.id) && !listed.contains(item.id)) {
            listed.insert(item.id);
            leftOut.append(item.id);
        }
    }
    if (cut) {
        cut->clear();
        for (const PropertyItem& item : items) {
            if (shortened.contains(item.id) && !missing.contains(item.id) && !cut->contains(item.id))
                cut->append(item.id);
        }
    }
    fileBytes = result;
    return true;
}

bool writeToBuffer(QByteArray& fileBytes, const PropertyItemList& items)
{
    for (const PropertyItem& item : items) {
        if (!isValid(item))
            return false;
    }
    QByteArray bytes = fileBytes;
    QList<quint32> leftOut;
    QList<quint32> cut;
    if (!writeEachToBuffer(bytes, items, leftOut, &cut) || !leftOut.isEmpty() || !cut.isEmpty())
        return false;
    fileBytes = bytes;
    return true;
}

QString tagName(quint32 id)
{
    const QString number
        = QStringLiteral("0x") + QString::number(id, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    QString name;
    if (id == Tag::XmpPacket)
        name = QStringLiteral("XMP");
    else if (id == Tag::Iptc)
        name = QStringLiteral("IPTC");
    else if (id == Tag::JpegComment)
        name = QStringLiteral("Kommentar");
    else if (id == Tag::ThumbnailData)
        name = QStringLiteral("Thumbnail");
    else if (const std::optional<Exiv2::ExifKey> key = keyOf(id)) {
        try {
            name = QString::fromStdString(key->tagName());
        } catch (const std::exception&) {
        }
    } else if (id <= 0xFFFF) {
        try {
            name = QString::fromStdString(Exiv2::ExifKey(quint16(id), "Image").tagName());
        } catch (const std::exception&) {
        }
    }
    // exiv2 names tags it does not know by their number.
    if (name.isEmpty() || name.startsWith(QLatin1String("0x")))
        return number;
    return name + QStringLiteral(" (") + number + QLatin1Char(')');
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
