#pragma once
// Saving pictures and handling their metadata items: the encoder chosen by extension
// (JPEG for anything unknown), the save path shared by every part of the program, the
// stream variants, the property items of a loaded picture and the small JPEG thumbnail
// saved pictures can carry among them.
//
// Saving over a file never destroys it first: the new file is written beside the old
// one and renamed over it in one step (QSaveFile), so a failed save leaves the user's
// file exactly as it was. Metadata go into the encoded bytes before they are written,
// item by item (platform/exif/PropertyItems): an item the format cannot hold is left
// out, the others are kept. The file with its items must open again as the loader opens
// it; one that does not is saved without items. JPEG and TIFF files carry metadata; PNG,
// GIF and BMP files are saved without them, as the Windows program's encoders did.
//
// Error lines (strings 187 and 608, and 9420 naming the items a saved file lacks) go to
// the application's error list (CRueckmeldung::AddFehlerZeile).
//
// Threads: the quiet save functions and the property functions may run on a worker
// with its own bitmaps; the error list and the INI reads belong to the main thread.

#include "core/image/BildEncoder.h"
#include "platform/gdi/GdiBitmap.h"

#include <QtCore/QString>
#include <QtCore/QStringView>
#include <optional>

class QIODevice;

class CUtilSpeichern
{
public:
    using Status = CBildEncoder::Status;
    /// Encoder parameters of SaveImageToStream: quality, TIFF compression and colour
    /// depth, -1 each = not passed.
    using SaveParameter = CBildEncoder::Parameter;

    /// Size of the JPEG thumbnail carried in the metadata.
    static constexpr int PROPERTY_THUMBNAIL_BREITE = 160;
    static constexpr int PROPERTY_THUMBNAIL_HOEHE = 120;
    /// JPEG quality the conversion plug-in is asked for when making that thumbnail.
    static constexpr int PROPERTY_THUMBNAIL_QUALITY = 70;

    // ---- encoders ----

    /// Type index (CBildEncoder::Typ) of the encoder with exactly this MIME type; -1 when
    /// none.
    static int GetEncoderByMimeType(QStringView mimeType);
    /// Encoder for `extension` (a leading "." is skipped, any case): bmp; jpg and jpeg;
    /// gif; tif and tiff; png. Any other extension, or none, gives JPEG. `typ` receives
    /// the type index; true when that encoder can be used.
    static bool GetEncoderByExtension(QStringView extension, int& typ);

    // ---- saving to a file ----

    /// Saves `bitmap` to `path` with the encoder of the path's extension (the text after
    /// the file name's last "."), at JPEG `quality` 0 to 100 (-1 = encoder default), and
    /// its property items where the format carries metadata (JPEG, TIFF), as many as the
    /// format holds; with `report`, the items left out are named in line 9420. An existing
    /// file is replaced in one step; it stays untouched when saving fails, even if it is
    /// write-protected (a successful save then leaves a writable file). A failed try is
    /// repeated once with a redrawn copy. With `report`, failures add line 187 or 608 to
    /// the error list. `status` (may be null) receives the outcome. False on failure.
    static bool SaveImageToFile(
        const QString& path, const GdiBitmap* bitmap, bool report, Status* status, int quality);
    /// SaveImageToFile with error lines.
    static bool SaveImage(const QString& path, const GdiBitmap* bitmap, Status* status, int quality);
    /// SaveImageToFile without error lines.
    static bool SaveImageQuiet(const QString& path, const GdiBitmap* bitmap, Status* status, int quality);
    /// When `copyProperties`, copies the items of `source` into `bitmap` first, fitted to
    /// `bitmap` as a copy of `source` (CopyPropertyItemsToCopy); then SaveImage.
    static bool SaveImageWithProperties(
        const QString& path, GdiBitmap& bitmap, const GdiBitmap* source, bool copyProperties, int quality);
    /// Fits `image` into the box `width` x `height` (ScaleToFit, a side of 0 becomes 1;
    /// the fitted size comes back in both), draws it into a new 32-bit picture of that
    /// size with the display quality and saves that quietly. False when there is no
    /// picture or saving fails.
    static bool SaveImageScaled(
        const QString& path, const QImage& image, int& width, int& height, int quality);
    /// A copy of `bitmap` with its pixels redrawn (into a paintable 32-bit layout when
    /// the original cannot be painted on) and its property items; nullopt when there is
    /// no picture.
    static std::optional<GdiBitmap> CloneBitmap(const GdiBitmap& bitmap);
    /// The non-dialog part of exporting a copy of an edited picture: `path` is what the
    /// save dialog chose (empty = cancelled: true). With `withProperties` the items of
    /// `source` are copied into `bitmap` first, fitted to the copy (CopyPropertyItemsToCopy;
    /// `turned`: the copy was turned or mirrored). Saves at [SaveOptions] SaveQuality;
    /// failure shows message 150 and gives false.
    static bool ExportBitmapCopy(const QString& path, GdiBitmap& bitmap, const GdiBitmap* source,
        bool withProperties, bool turned = false);

    // ---- saving to a stream ----

    /// Encodes `bitmap` with the encoder of `extension` at `quality` (-1 = no
    /// parameter) and appends the bytes to `stream`. Failures add line 187 or 608 with
    /// `name` to the error list and give false.
    static bool SaveImageToStreamQuality(
        QStringView extension, QIODevice& stream, const GdiBitmap& bitmap, const QString& name, int quality);
    /// As SaveImageToStreamQuality, with the parameters that apply to the type: JPEG its
    /// quality, TIFF compression and colour depth, the others none. Without a parameter
    /// block no parameters are passed. `status` (may be null) receives the outcome.
    static bool SaveImageToStream(QStringView extension, QIODevice& stream, const GdiBitmap& bitmap,
        const QString& name, Status* status, const SaveParameter* parameter);

    // ---- property items ----

    /// All items of `bitmap`; empty for null.
    static PropertyItemList GetAllPropertyItems(const GdiBitmap* bitmap);
    /// Sets each item in `bitmap` (replacing an item of the same id), then removes the
    /// embedded thumbnail data (tag 20507). Items of an unknown type or a length that
    /// does not fit it are not set. True when every item was set. An empty list: true,
    /// nothing happens (the thumbnail data stays).
    static bool SetPropertyItems(GdiBitmap& bitmap, const PropertyItemList& items);
    /// All items of `source` into `target` (SetPropertyItems), then SetThumbnailProperties
    /// on `target`. False when `source` has none.
    static bool CopyPropertyItems(const GdiBitmap& source, GdiBitmap& target);
    /// The items of `source` into `copy`, an edited copy of its picture, so that they tell
    /// the truth about the copy: CopyPropertyItems, except that PixelXDimension and
    /// PixelYDimension (0xA002, 0xA003, where `source` has them) carry the copy's size, and
    /// that the source's embedded thumbnail (IsThumbnailItem) is dropped when the copy's size
    /// differs from the source picture's (or `source` holds no picture) or when `turned`. With
    /// `turned` (the copy was turned or mirrored upright) an Orientation item (0x0112) becomes
    /// 1. False when `source` has no items.
    static bool CopyPropertyItemsToCopy(const GdiBitmap& source, GdiBitmap& copy, bool turned);
    /// CopyPropertyItemsToCopy without the embedded thumbnail of SetThumbnailProperties: reads
    /// no settings, so it may run on a worker (which calls SetThumbnailItems itself when the
    /// setting, read on the main thread, asks for it).
    static bool CopyPropertyItemsFitted(const GdiBitmap& source, GdiBitmap& copy, bool turned);
    /// True for the items of the embedded thumbnail: its JPEG bytes (0x501B), its format and
    /// size items (0x5012-0x5019) and the tags of its directory (0x5020-0x503B).
    static bool IsThumbnailItem(quint32 id);
    /// Removes every item; true.
    static bool RemoveAllPropertyItems(GdiBitmap& bitmap);
    /// With [Allgemein] MitThumbnailProperties on: sets the embedded thumbnail of
    /// `bitmap` (resolution unit, compression, resolutions, the JPEG bytes of
    /// MakeThumbnailJpegBytes). True when the setting is off or all five items were set;
    /// false when no thumbnail could be made.
    static bool SetThumbnailProperties(GdiBitmap& bitmap);
    /// The five items of the embedded thumbnail, whatever the setting says (any thread). False
    /// when no thumbnail could be made.
    static bool SetThumbnailItems(GdiBitmap& bitmap);
    /// JPEG bytes of `bitmap` fitted and centred on a 160 x 120 black canvas; the
    /// conversion plug-in encodes them when present, else the program's encoder. Empty
    /// when there is no picture.
    static QByteArray MakeThumbnailJpegBytes(const GdiBitmap& bitmap);

private:
    static bool SaveEncoded(QStringView extension, QIODevice& stream, const GdiBitmap& bitmap,
        const QString& name, Status* status, const SaveParameter& parameter, bool report);
};
