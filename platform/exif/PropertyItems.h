#pragma once
// Picture metadata through exiv2, spoken in the program's property items: numeric tag
// ids and types as the Windows imaging library reported them (EXIF, GPS, the embedded
// thumbnail tags), so ".krd" files and the program's tag tables keep working.

#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace PropertyItems {

/// The metadata items of a picture file; empty when the file has none or cannot be read.
PropertyItemList read(const QString& path);
/// The same for a file held in memory.
PropertyItemList readFromBuffer(const QByteArray& fileBytes);

/// Writes `items` into the picture file held in memory one by one, as far as the file's
/// format can hold them; the file's other metadata stay. Left out, with their ids in
/// `leftOut` (in item order): items of an unknown type or a length that does not fit it,
/// items the format has no place for or whose type it cannot hold, and items that do not
/// read back as written. Items that only describe the layout of the pixel data (sizes,
/// samples, strips, compression, YCbCr sampling) or positions inside their old file are
/// passed over without being listed: the new file describes its own pixels. In a TIFF file
/// the writer owns the resolution (XResolution, YResolution, ResolutionUnit): those items
/// are not written and listed only when the file's own values differ; MinSampleValue and
/// MaxSampleValue become SHORT values there, or are left out when they do not fit or differ
/// between the samples (libtiff refuses to open such a file). The embedded thumbnail's
/// items (its JPEG bytes and the tags of its directory) are passed over in a TIFF file: they
/// would make a second image directory without a size. Every item is first brought into the
/// form of its tag (fitToTag; an ASCII item ends in its NUL in every format): items that
/// cannot be are left out and listed, items cut to it are written cut and their ids come
/// back in `cut` (when given; in item order).
/// Returns false, with `fileBytes` untouched, only when the bytes are no picture whose
/// metadata can be written at all.
bool writeEachToBuffer(QByteArray& fileBytes, const PropertyItemList& items, QList<quint32>& leftOut,
    QList<quint32>* cut = nullptr);

/// A short name of the item `id` for messages: the tag's name and its number
/// ("Make (0x010F)"), or the number alone.
QString tagName(quint32 id);

/// Replaces the metadata of the picture file at `path` by `items`. The change is made
/// on a copy in the same folder that is read back before it replaces the original;
/// on any failure the original stays untouched and false comes back.
bool write(const QString& path, const PropertyItemList& items);
/// The same for a file held in memory; the changed file comes back in `fileBytes`. All or
/// nothing: an item that cannot be held, that would have to be cut to the form of its tag,
/// or that does not read back, fails the write
/// (items that writeEachToBuffer passes over without listing them are passed over here too).
bool writeToBuffer(QByteArray& fileBytes, const PropertyItemList& items);

/// True when `item` can be held and written: a known type (1 to 12) and a value whose
/// length is a whole number of that type's elements.
bool isValid(const PropertyItem& item);

/// How an item stands to the form its tag defines.
enum class Form {
    Fits, ///< as the tag defines, or brought to it without losing anything
    Cut, ///< shortened to the form: text behind the first NUL, values beyond the tag's count
    Refused, ///< cannot be brought into the form: never written
};
/// Brings `item` into the form the EXIF and TIFF tag tables give its tag: its type (an
/// integer or rational of another type becomes the tag's type where every value fits it;
/// BYTE and UNDEFINED stand for each other; an ASCII UserComment gets its character code),
/// its count, and for ASCII one text ending in a NUL; the dates (DateTime,
/// DateTimeOriginal, DateTimeDigitized) exactly "YYYY:MM:DD HH:MM:SS" with their NUL, each
/// field in its range or blank. Items of unknown tags keep their type and count; ASCII
/// ones still end in their NUL. Items that are not tags of a directory (the thumbnail's
/// JPEG bytes, XMP, IPTC, the JPEG comment) fit as they are. An item of no known type or
/// with a length that does not fit it is refused.
Form fitToTag(PropertyItem& item);

/// Numeric tag ids the program's code names. EXIF, TIFF and GPS ids are the public tag
/// numbers (GPS tags 0 to 31 keep their own numbers); the 0x50xx ids stand for the
/// embedded thumbnail's tags (0x5020 + n for the thumbnail directory's tags, 0x501B
/// for the thumbnail's JPEG bytes).
///
/// Metadata beside EXIF travel as three items of their own, whatever the file kept them
/// in: the XMP packet as XmpPacket (type BYTE, the packet's bytes; a TIFF file's tag
/// 0x02BC, a JPEG file's APP1 XMP segment), the IPTC datasets as Iptc (type UNDEFINED,
/// the IIM bytes; a TIFF file's tag 0x83BB, a JPEG file's Photoshop segment) and a JPEG
/// comment as JpegComment (type UNDEFINED, the comment's bytes; only JPEG files hold one).
namespace Tag {
inline constexpr quint32 GpsLatitudeRef = 0x0001;
inline constexpr quint32 GpsLatitude = 0x0002;
inline constexpr quint32 GpsLongitudeRef = 0x0003;
inline constexpr quint32 GpsLongitude = 0x0004;
inline constexpr quint32 ImageDescription = 0x010E; // 270
inline constexpr quint32 MinSampleValue = 0x0118;
inline constexpr quint32 MaxSampleValue = 0x0119;
inline constexpr quint32 XResolution = 0x011A;
inline constexpr quint32 YResolution = 0x011B;
inline constexpr quint32 ResolutionUnit = 0x0128;
inline constexpr quint32 XmpPacket = 0x02BC;
inline constexpr quint32 Iptc = 0x83BB;
inline constexpr quint32 JpegComment = 0xFFFE; // the JPEG comment marker; no TIFF tag has it
inline constexpr quint32 EquipMake = 0x010F;
inline constexpr quint32 EquipModel = 0x0110;
inline constexpr quint32 Orientation = 0x0112;
inline constexpr quint32 Software = 0x0131;
inline constexpr quint32 DateTime = 0x0132; // 306
inline constexpr quint32 Artist = 0x013B;
inline constexpr quint32 Copyright = 0x8298;
inline constexpr quint32 DateTimeOriginal = 0x9003; // 36867
inline constexpr quint32 DateTimeDigitized = 0x9004; // 36868
inline constexpr quint32 MakerNote = 0x927C;
inline constexpr quint32 UserComment = 0x9286;
inline constexpr quint32 PixelXDimension = 0xA002;
inline constexpr quint32 PixelYDimension = 0xA003;
inline constexpr quint32 ThumbnailData = 0x501B; // 20507
inline constexpr quint32 ThumbnailCompression = 0x5023; // 20515
inline constexpr quint32 ThumbnailResolutionX = 0x502D; // 20525
inline constexpr quint32 ThumbnailResolutionY = 0x502E; // 20526
inline constexpr quint32 ThumbnailResolutionUnit = 0x5030; // 20528
} // namespace Tag

} // namespace PropertyItems
