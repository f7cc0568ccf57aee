#pragma once
// Picture metadata through exiv2, spoken in the program's property items: numeric tag
// ids and types as the Windows imaging library reported them (EXIF, GPS, the embedded
// thumbnail tags), so ".krd" files and the program's tag tables keep working.

#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QString>

namespace PropertyItems {

/// The metadata items of a picture file; empty when the file has none or cannot be read.
PropertyItemList read(const QString& path);
/// The same for a file held in memory.
PropertyItemList readFromBuffer(const QByteArray& fileBytes);

/// Replaces the metadata of the picture file at `path` by `items`. The change is made
/// on a copy in the same folder that is read back before it replaces the original;
/// on any failure the original stays untouched and false comes back.
bool write(const QString& path, const PropertyItemList& items);
/// The same for a file held in memory; the changed file comes back in `fileBytes`.
bool writeToBuffer(QByteArray& fileBytes, const PropertyItemList& items);

/// True when `item` can be held and written: a known type (1 to 12) and a value whose
/// length is a whole number of that type's elements.
bool isValid(const PropertyItem& item);

/// Numeric tag ids the program's code names. EXIF, TIFF and GPS ids are the public tag
/// numbers (GPS tags 0 to 31 keep their own numbers); the 0x50xx ids stand for the
/// embedded thumbnail's tags (0x5020 + n for the thumbnail directory's tags, 0x501B
/// for the thumbnail's JPEG bytes).
namespace Tag {
inline constexpr quint32 GpsLatitudeRef = 0x0001;
inline constexpr quint32 GpsLatitude = 0x0002;
inline constexpr quint32 GpsLongitudeRef = 0x0003;
inline constexpr quint32 GpsLongitude = 0x0004;
inline constexpr quint32 ImageDescription = 0x010E; // 270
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
inline constexpr quint32 ThumbnailData = 0x501B; // 20507
inline constexpr quint32 ThumbnailCompression = 0x5023; // 20515
inline constexpr quint32 ThumbnailResolutionX = 0x502D; // 20525
inline constexpr quint32 ThumbnailResolutionY = 0x502E; // 20526
inline constexpr quint32 ThumbnailResolutionUnit = 0x5030; // 20528
} // namespace Tag

} // namespace PropertyItems
