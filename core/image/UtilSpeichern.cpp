/*
 * Encodes pictures completely in memory, adds the property items the chosen type can hold, and
 * then hands the bytes to a file or a stream. File saves run through SaveImageToFile and stream
 * saves through SaveEncoded; both choose the encoder by extension and share encodeWithItems. A
 * second group of methods merges property items from a source picture into a copy, corrects those
 * that depend on its size or turn, and builds the embedded thumbnail. That thumbnail has to be set
 * last, because merging items takes thumbnail data out of the target.
 */
#include "core/image/UtilSpeichern.h"

#include "platform/files/AtomicFile.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/KonvertPlugin.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "platform/exif/PropertyItems.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QtEndian>
#include <QtGui/QPainter>
#include <cerrno>
#include <utility>

namespace {

void addFehlerZeile(int stringId, std::initializer_list<FormatArg> args)
{
    Rueckmeldung().AddFehlerZeile(StringTable::format(stringId, args));
}

// The extension of a path: the text after the last "." of its file name.
QStringView extensionOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Comparing with the last slash keeps a dot in a folder name out: "/a.b/name" has its dot at 2
    // and its slash at 4, so it has no extension. The view points into `path` and must not outlive
    // it.
    return dot > slash ? QStringView(path).mid(dot + 1) : QStringView();
}

// Only JPEG and TIFF give EXIF metadata a home; the other writers drop the items, as the
// encoders of the Windows program did.
bool carriesMetadata(int typ)
{
    return typ == CBildEncoder::TYP_JPEG || typ == CBildEncoder::TYP_TIFF;
}

// The resolution the picture's items give in dots per inch (XResolution, YResolution and
// ResolutionUnit, inch when it is missing); 0 each when they give none.
std::pair<double, double> resolutionOf(const PropertyItemList& items)
{
    double x = 0;
    double y = 0;
    // The unit is applied only after the loop, because its item may stand before or after the two
    // resolutions in the list.
    double perInch = 1;
    for (const PropertyItem& item : items) {
        if (item.id == PropertyItems::Tag::ResolutionUnit && item.type == PropertyItem::TypeShort
            && item.value.size() == 2) {
            const quint16 unit = qFromLittleEndian<quint16>(item.value.constData());
            // An inch has 2.54 centimetres, so 100 dots per centimetre come back as 254 dots per
            // inch.
            perInch = unit == 3 ? 2.54 : 1; // 3: centimetres
        }
        if ((item.id == PropertyItems::Tag::XResolution || item.id == PropertyItems::Tag::YResolution)
            && item.type == PropertyItem::TypeRational && item.value.size() == 8) {
            // A rational is two little-endian 32-bit numbers, numerator first. A zero denominator
            // counts as no resolution instead of dividing by it.
            const quint32 numerator = qFromLittleEndian<quint32>(item.value.constData());
            const quint32 denominator = qFromLittleEndian<quint32>(item.value.constData() + 4);
            const double value = denominator == 0 ? 0 : double(numerator) / denominator;
            (item.id == PropertyItems::Tag::XResolution ? x : y) = value;
        }
    }
    return { x * perInch, y * perInch };
}

// The picture's file bytes with as many of its items as the format holds; the ids of the
// items left out come back in `leftOut`, those cut to the form of their tag in `cut`. A file
// that would not load again with its items
// goes without any.
CUtilSpeichern::Status encodeWithItems(const GdiBitmap& bitmap, int typ, CBildEncoder::Parameter parameter,
    QByteArray& bytes, QList<quint32>& leftOut, QList<quint32>& cut)
{
    // Both lists are emptied first, so a second call with the same variables reports only its own
    // result. For types that carry no metadata they stay empty, and the caller then reports
    // nothing.
    leftOut.clear();
    cut.clear();
    const bool withItems = carriesMetadata(typ) && !bitmap.properties.isEmpty();
    // A resolution the caller set on either axis wins over the items. `parameter` is passed by
    // value, so the change stays in this call.
    if (withItems && typ == CBildEncoder::TYP_TIFF && parameter.dpiX <= 0 && parameter.dpiY <= 0) {
        // The TIFF writer owns the resolution tags: it records the items' resolution itself.
        const auto [x, y] = resolutionOf(bitmap.properties);
        parameter.dpiX = x;
        parameter.dpiY = y;
    }
    const CUtilSpeichern::Status status = CBildEncoder::Encode(bitmap.image, typ, parameter, bytes);
    if (status != CUtilSpeichern::Status::Ok || !withItems)
        return status;
    // The items go into a second array, so `bytes` still holds the plain encoded picture if adding
    // them fails.
    QByteArray written = bytes;
    QList<quint32> missing;
    QList<quint32> shortened;
    // The result counts only if the file with its items still reads back as this type at the
    // picture's size; a successful write alone is not enough.
    if (PropertyItems::writeEachToBuffer(written, bitmap.properties, missing, &shortened)
        && CBildEncoder::IsReadable(written, typ, bitmap.image.size())) {
        bytes = written;
        leftOut = missing;
        cut = shortened;
        return status;
    }
    // The plain bytes are kept, so every item counts as left out. An id that occurs twice in the
    // list is named once.
    for (const PropertyItem& item : bitmap.properties) {
        if (!leftOut.contains(item.id))
            leftOut.append(item.id);
    }
    return status;
}

QString tagNames(const QList<quint32>& ids)
{
    // An empty list needs a text of its own, because the line about cut items names the left-out
    // ones even when there are none.
    if (ids.isEmpty())
        return StringTable::load(Res::IDS_EIGENSCHAFTEN_KEINE);
    QStringList names;
    for (quint32 id : ids)
        names.append(PropertyItems::tagName(id));
    return names.join(QStringLiteral(", "));
}

// One error line naming the items a saved file lacks (9420), or, when items were cut to the
// form of their tag, those left out and those cut (9632).
void reportLeftOut(const QString& name, const QList<quint32>& leftOut, const QList<quint32>& cut)
{
    // Cut items take precedence because their line names both lists. With both lists empty no line
    // is written.
    if (!cut.isEmpty())
        addFehlerZeile(Res::IDS_EIGENSCHAFTEN_GEKUERZT, { name, tagNames(leftOut), tagNames(cut) });
    else if (!leftOut.isEmpty())
        addFehlerZeile(Res::IDS_EIGENSCHAFTEN_FEHLEN, { name, tagNames(leftOut) });
}

// Writes the encoded `bytes` to `stream`. An empty memory buffer at its start takes them as
// they are: the array is shared, not copied (a picture of many megabytes would otherwise be
// copied once more into fresh memory); its owner sees the same bytes either way.
bool writeEncoded(QIODevice& stream, const QByteArray& bytes)
{
    auto* buffer = qobject_cast<QBuffer*>(&stream);
    // Sharing is right only when nothing would be overwritten or skipped, hence the test for a
    // writable buffer that is empty and at position 0. Any other device or state takes the
    // ordinary write below.
    if (buffer && buffer->isWritable() && !buffer->isSequential() && buffer->pos() == 0
        && buffer->data().isEmpty()) {
        buffer->buffer() = bytes;
        // Assigning the array does not move the device position, so it is set behind the last
        // byte, where a normal write would have left it.
        return buffer->seek(bytes.size());
    }
    return AtomicFile::writeAll(stream, bytes);
}

// Only a permissions error keeps its own status; all other file errors become Win32Error.
CUtilSpeichern::Status statusOfFileError(QFileDevice::FileError error)
{
    return error == QFileDevice::PermissionsError ? CUtilSpeichern::Status::AccessDenied
                                                  : CUtilSpeichern::Status::Win32Error;
}

// Replaces (or creates) `path` with `bytes` in one step. The old file is only ever
// replaced by a complete new one. A write-protected old file is made writable for the
// replacement (the Windows program reset its attribute); on failure its mode is restored.
CUtilSpeichern::Status writeFileReplacing(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const bool existed = info.exists();
    const QFileDevice::Permissions permissions = existed ? info.permissions() : QFileDevice::Permissions();
    // Only an existing regular file without the owner's write permission is touched; a new path or
    // a folder keeps its mode.
    const bool unprotect = existed && info.isFile() && !(permissions & QFileDevice::WriteOwner);
    if (unprotect)
        QFile::setPermissions(path, permissions | QFileDevice::WriteOwner);

    // The returned status depends on this replacement alone; whether the permission change before
    // it worked is not looked at.
    const QFileDevice::FileError error = AtomicFile::replace(path, bytes);
    const CUtilSpeichern::Status status
        = error == QFileDevice::NoError ? CUtilSpeichern::Status::Ok : statusOfFileError(error);
    if (status != CUtilSpeichern::Status::Ok && unprotect)
        QFile::setPermissions(path, permissions);
    return status;
}

// Chooses the layout CloneBitmap redraws into. QPainter cannot paint on an Indexed8 picture; that
// layout and the one-bit, alpha-only and grey ones become 32-bit ARGB, which brings 16-bit grey
// down to 8 bits per channel. Other layouts stay as they are.
QImage::Format paintableFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Invalid:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
    case QImage::Format_Alpha8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return QImage::Format_ARGB32;
    default:
        return format;
    }
}

} // namespace

int CUtilSpeichern::GetEncoderByMimeType(QStringView mimeType)
{
    return CBildEncoder::TypByMimeType(mimeType);
}

// Takes the extension with or without its dot and in any case, so ".TIF" and "tiff" both give
// TIFF. An unknown or empty extension counts as JPEG, so false means that the chosen type has no
// available encoder, not that the extension is unknown. `typ` is set either way.
bool CUtilSpeichern::GetEncoderByExtension(QStringView extension, int& typ)
{
    if (extension.startsWith(QLatin1Char('.')))
        extension = extension.mid(1);
    auto is
        = [&](const char* name) { return extension.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("bmp"))
        typ = CBildEncoder::TYP_BMP;
    else if (is("gif"))
        typ = CBildEncoder::TYP_GIF;
    else if (is("png"))
        typ = CBildEncoder::TYP_PNG;
    else if (is("tif") || is("tiff"))
        typ = CBildEncoder::TYP_TIFF;
    else
        typ = CBildEncoder::TYP_JPEG;
    return CBildEncoder::IsAvailable(typ);
}

// Encodes first and touches the file only with complete bytes. `status` may be null; the return
// value is true exactly when the status is Ok. With `report` off, failures show only in these two.
bool CUtilSpeichern::SaveImageToFile(
    const QString& path, const GdiBitmap* bitmap, bool report, Status* status, int quality)
{
    auto result = [&](Status s) {
        if (status)
            *status = s;
        return s == Status::Ok;
    };
    if (!bitmap || bitmap->image.isNull() || path.isEmpty())
        return result(Status::InvalidParameter);
    int typ = CBildEncoder::TYP_JPEG;
    if (!GetEncoderByExtension(extensionOf(path), typ)) {
        if (report)
            addFehlerZeile(Res::IDS_UNBEKANNTER_BILDTYP, { path });
        return result(Status::UnknownImageFormat);
    }
    CBildEncoder::Parameter parameter;
    parameter.quality = quality;

    QByteArray bytes;
    QList<quint32> leftOut;
    QList<quint32> cut;
    Status s = encodeWithItems(*bitmap, typ, parameter, bytes, leftOut, cut);
    if (s == Status::Ok)
        s = writeFileReplacing(path, bytes);
    // A failed write leads here as well as a failed encoding. If the copy can be made, the status
    // of the second attempt replaces the first; otherwise the first one stands.
    if (s != Status::Ok) {
        // Once more through a redrawn copy: cures pictures whose pixel layout an encoder
        // rejects.
        if (const std::optional<GdiBitmap> copy = CloneBitmap(*bitmap)) {
            s = encodeWithItems(*copy, typ, parameter, bytes, leftOut, cut);
            if (s == Status::Ok)
                s = writeFileReplacing(path, bytes);
        }
    }
    if (s != Status::Ok && report)
        addFehlerZeile(
            Res::IDS_BILD_NICHT_GESPEICHERT, { path, QString::fromLatin1(CBildEncoder::StatusName(s)) });
    // Left-out or cut items do not make the save fail; they only add a line after a successful
    // one.
    if (s == Status::Ok && report)
        reportLeftOut(path, leftOut, cut);
    return result(s);
}

bool CUtilSpeichern::SaveImage(const QString& path, const GdiBitmap* bitmap, Status* status, int quality)
{
    return SaveImageToFile(path, bitmap, true, status, quality);
}

bool CUtilSpeichern::SaveImageQuiet(const QString& path, const GdiBitmap* bitmap, Status* status, int quality)
{
    return SaveImageToFile(path, bitmap, false, status, quality);
}

// The items are merged into `bitmap` itself, so the caller's picture is changed as well as the
// file. The result of the merge is not checked: a picture that lost some items is still saved.
bool CUtilSpeichern::SaveImageWithProperties(
    const QString& path, GdiBitmap& bitmap, const GdiBitmap* source, bool copyProperties, int quality)
{
    if (copyProperties && source)
        CopyPropertyItemsToCopy(*source, bitmap, false);
    return SaveImage(path, &bitmap, nullptr, quality);
}

// `width` and `height` are the box on entry and the size of the saved picture on return. They are
// overwritten before the new picture is allocated, so they have changed even if a later step
// fails; only a null image leaves them alone.
bool CUtilSpeichern::SaveImageScaled(
    const QString& path, const QImage& image, int& width, int& height, int quality)
{
    if (image.isNull())
        return false;
    int w = image.width();
    int h = image.height();
    ScaleToFit(w, h, width, height);
    // Truncating division can bring a side of a very narrow picture to 0: 4000 x 3 in a box of 800
    // x 800 gives a height of 3 * 800 / 4000 = 0. One pixel is the least a QImage can have.
    width = qMax(w, 1);
    height = qMax(h, 1);
    GdiBitmap scaled;
    scaled.image = QImage(width, height, QImage::Format_ARGB32);
    if (scaled.image.isNull())
        return false;
    scaled.image.fill(Qt::transparent);
    {
        // The block ends the painter before the picture is saved. The quality setter reads the
        // display mode from the INI, which ties this method to the main thread.
        QPainter painter(&scaled.image);
        const GraphicsQuality graphicsQuality = SetGraphicsQuality(painter);
        if (!CUtilBitmap::DrawImage(painter, QRectF(0, 0, width, height), image, graphicsQuality))
            return false;
    }
    // `scaled` starts without property items, so the file gets none of the original's metadata.
    return SaveImageQuiet(path, &scaled, nullptr, quality);
}

// Redraws the pixels into a fresh image and keeps everything else, such as the property items,
// from the copied struct. Gives nullopt when there is no picture, no memory for a new one or no
// way to paint on it.
std::optional<GdiBitmap> CUtilSpeichern::CloneBitmap(const GdiBitmap& bitmap)
{
    if (bitmap.image.isNull())
        return std::nullopt;
    GdiBitmap copy = bitmap;
    copy.image = QImage(bitmap.image.size(), paintableFormat(bitmap.image.format()));
    if (copy.image.isNull())
        return std::nullopt;
    // A new QImage starts with a default resolution, so the original's is carried over by hand.
    copy.image.setDotsPerMeterX(bitmap.image.dotsPerMeterX());
    copy.image.setDotsPerMeterY(bitmap.image.dotsPerMeterY());
    copy.image.fill(Qt::transparent);
    QPainter painter(&copy.image);
    // Source mode writes colour and alpha as they are instead of blending them with the ground.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, bitmap.image);
    // Ending the painter here finishes the drawing before the copy is returned, and gives false if
    // it never became active on this image.
    if (!painter.end())
        return std::nullopt;
    return copy;
}

bool CUtilSpeichern::ExportBitmapCopy(
    const QString& path, GdiBitmap& bitmap, const GdiBitmap* source, bool withProperties, bool turned)
{
    // No path means there is nothing to export and counts as success, without a message.
    if (path.isEmpty())
        return true;
    if (withProperties && source)
        CopyPropertyItemsToCopy(*source, bitmap, turned);
    // SaveImage already adds an error line on failure; the message box below comes on top of it.
    if (SaveImage(path, &bitmap, nullptr, CIniFile::GetProgramInt(SettingsKeys::SaveOptions::SaveQuality)))
        return true;
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FEHLER_BILD_SPEICHERN);
    return false;
}

// The stream is not touched until the whole picture is encoded, so a failed encoding writes
// nothing to it. Unlike SaveImageToFile there is no second attempt through a redrawn copy. `name`
// serves only the error lines.
bool CUtilSpeichern::SaveEncoded(QStringView extension, QIODevice& stream, const GdiBitmap& bitmap,
    const QString& name, Status* status, const SaveParameter& parameter, bool report)
{
    auto result = [&](Status s) {
        if (status)
            *status = s;
        return s == Status::Ok;
    };
    int typ = CBildEncoder::TYP_JPEG;
    if (!GetEncoderByExtension(extension, typ)) {
        if (report)
            addFehlerZeile(Res::IDS_UNBEKANNTER_BILDTYP, { name });
        return result(Status::UnknownImageFormat);
    }
    QByteArray bytes;
    QList<quint32> leftOut;
    QList<quint32> cut;
    Status s = bitmap.image.isNull() ? Status::InvalidParameter
                                     : encodeWithItems(bitmap, typ, parameter, bytes, leftOut, cut);
    if (s == Status::Ok && !writeEncoded(stream, bytes))
        s = Status::Win32Error;
    if (s != Status::Ok && report)
        addFehlerZeile(
            Res::IDS_BILD_NICHT_GESPEICHERT, { name, QString::fromLatin1(CBildEncoder::StatusName(s)) });
    if (s == Status::Ok && report)
        reportLeftOut(name, leftOut, cut);
    return result(s);
}

bool CUtilSpeichern::SaveImageToStreamQuality(
    QStringView extension, QIODevice& stream, const GdiBitmap& bitmap, const QString& name, int quality)
{
    SaveParameter parameter;
    parameter.quality = quality;
    return SaveEncoded(extension, stream, bitmap, name, nullptr, parameter, true);
}

bool CUtilSpeichern::SaveImageToStream(QStringView extension, QIODevice& stream, const GdiBitmap& bitmap,
    const QString& name, Status* status, const SaveParameter* parameter)
{
    // Only the parameters the type understands are passed on.
    SaveParameter passed;
    int typ = CBildEncoder::TYP_JPEG;
    // The result can be ignored here because `typ` is set in either case; SaveEncoded looks the
    // extension up again and reports a missing encoder.
    GetEncoderByExtension(extension, typ);
    if (parameter && typ == CBildEncoder::TYP_JPEG)
        passed.quality = parameter->quality;
    // Types other than JPEG and TIFF go on with default parameters, whatever the caller passed.
    if (parameter && typ == CBildEncoder::TYP_TIFF) {
        passed.compression = parameter->compression;
        passed.colorDepth = parameter->colorDepth;
    }
    return SaveEncoded(extension, stream, bitmap, name, status, passed, true);
}

PropertyItemList CUtilSpeichern::GetAllPropertyItems(const GdiBitmap* bitmap)
{
    return bitmap ? bitmap->properties : PropertyItemList();
}

// Merges by id: an item already held is replaced at its place, a new one is appended, and of two
// with the same id in `items` the later wins. Invalid items are skipped and make the result false,
// but the valid ones are still set.
bool CUtilSpeichern::SetPropertyItems(GdiBitmap& bitmap, const PropertyItemList& items)
{
    if (items.isEmpty())
        return true;
    bool all = true;
    for (const PropertyItem& item : items) {
        if (!PropertyItems::isValid(item)) {
            all = false;
            continue;
        }
        auto it = std::find_if(bitmap.properties.begin(), bitmap.properties.end(),
            [&](const PropertyItem& held) { return held.id == item.id; });
        if (it != bitmap.properties.end())
            *it = item;
        else
            bitmap.properties.append(item);
    }
    // This also removes thumbnail data the target held before the call, so a thumbnail must be set
    // after the merge. An empty `items` returns earlier and leaves it in place.
    bitmap.properties.removeIf(
        [](const PropertyItem& item) { return item.id == PropertyItems::Tag::ThumbnailData; });
    return all;
}

// Copies the items unchanged, including pixel dimensions and orientation; CopyPropertyItemsFitted
// is the variant that adapts them. The result tells about the items only, not about the thumbnail.
bool CUtilSpeichern::CopyPropertyItems(const GdiBitmap& source, GdiBitmap& target)
{
    if (source.properties.isEmpty())
        return false;
    const bool ok = SetPropertyItems(target, source.properties);
    SetThumbnailProperties(target);
    return ok;
}

bool CUtilSpeichern::IsThumbnailItem(quint32 id)
{
    // The two ranges leave gaps: 0x501A and 0x501C to 0x501F are not counted as thumbnail items.
    return (id >= 0x5012 && id <= 0x5019) || id == PropertyItems::Tag::ThumbnailData
        || (id >= 0x5020 && id <= 0x503B);
}

bool CUtilSpeichern::CopyPropertyItemsFitted(const GdiBitmap& source, GdiBitmap& copy, bool turned)
{
    if (source.properties.isEmpty())
        return false;
    const bool ok = SetPropertyItems(copy, source.properties);
    const QSize size = copy.image.size();
    // These items describe a thumbnail of the source picture, so they stay only when the copy has
    // the same size and was not turned. `turned` is needed as well because a half turn leaves the
    // size equal.
    if (turned || source.image.isNull() || source.image.size() != size)
        copy.properties.removeIf([](const PropertyItem& item) { return IsThumbnailItem(item.id); });
    // Only items that are present are corrected; a missing dimension or orientation is not added.
    for (PropertyItem& item : copy.properties) {
        if (item.id == PropertyItems::Tag::PixelXDimension
            || item.id == PropertyItems::Tag::PixelYDimension) {
            const int side = item.id == PropertyItems::Tag::PixelXDimension ? size.width() : size.height();
            // The type stays where the side fits it; a Short too small for the copy becomes a Long.
            if (item.type == PropertyItem::TypeShort && side <= 0xFFFF) {
                item.value = QByteArray(2, '\0');
                qToLittleEndian(quint16(side), item.value.data());
            } else {
                // A side of 40000 fits a Short, but 70000 is above 65535 and needs the four bytes
                // of a Long. An item that is not a Short also ends up as a Long.
                item.type = PropertyItem::TypeLong;
                item.value = QByteArray(4, '\0');
                qToLittleEndian(quint32(side), item.value.data());
            }
        } else if (turned && item.id == PropertyItems::Tag::Orientation) {
            // Orientation 1 means that the pixels are stored upright. The turn is already in the
            // pixels, so keeping the old value would make a viewer turn them once more.
            item.type = PropertyItem::TypeShort;
            // The length is given because the value's second byte is 0, which would otherwise end
            // the string after one byte.
            item.value = QByteArray("\x01\0", 2);
        }
    }
    return ok;
}

bool CUtilSpeichern::CopyPropertyItemsToCopy(const GdiBitmap& source, GdiBitmap& copy, bool turned)
{
    if (source.properties.isEmpty())
        return false;
    const bool ok = CopyPropertyItemsFitted(source, copy, turned);
    // Must follow the fitting, which removes thumbnail items. Its failure does not change the
    // result.
    SetThumbnailProperties(copy);
    return ok;
}

bool CUtilSpeichern::RemoveAllPropertyItems(GdiBitmap& bitmap)
{
    bitmap.properties.clear();
    return true;
}

bool CUtilSpeichern::SetThumbnailProperties(GdiBitmap& bitmap)
{
    // With the setting at 0 the method succeeds without adding a thumbnail, so true does not prove
    // that there is one.
    if (CIniFile::GetProgramInt(SettingsKeys::Allgemein::MitThumbnailProperties) == 0)
        return true;
    return SetThumbnailItems(bitmap);
}

bool CUtilSpeichern::SetThumbnailItems(GdiBitmap& bitmap)
{
    // The JPEG is made before any item is touched, so a failure leaves the picture's items as they
    // were.
    const QByteArray jpeg = MakeThumbnailJpegBytes(bitmap);
    if (jpeg.isEmpty())
        return false;
    auto shortValue = [](quint16 v) {
        char buf[2];
        qToLittleEndian(v, buf);
        return QByteArray(buf, 2);
    };
    // Items hold their numbers in little-endian order: 72/1 becomes the eight bytes 48 00 00 00 01
    // 00 00 00.
    auto rationalValue = [](quint32 numerator, quint32 denominator) {
        char buf[8];
        qToLittleEndian(numerator, buf);
        qToLittleEndian(denominator, buf + 4);
        return QByteArray(buf, 8);
    };
    using namespace PropertyItems;
    const PropertyItemList items {
        { Tag::ThumbnailResolutionUnit, PropertyItem::TypeShort, shortValue(2) }, // inch
        { Tag::ThumbnailCompression, PropertyItem::TypeShort, shortValue(6) }, // JPEG
        { Tag::ThumbnailResolutionX, PropertyItem::TypeRational, rationalValue(72, 1) },
        { Tag::ThumbnailResolutionY, PropertyItem::TypeRational, rationalValue(72, 1) },
        { Tag::ThumbnailData, PropertyItem::TypeByte, jpeg },
    };
    // Set one by one: SetPropertyItems would take the thumbnail data out again.
    for (const PropertyItem& item : items) {
        // Removing all items with the id before appending leaves exactly one of each, even if the
        // list held duplicates.
        bitmap.properties.removeIf([&](const PropertyItem& held) { return held.id == item.id; });
        bitmap.properties.append(item);
    }
    return true;
}

// Draws the picture centred on a black canvas of fixed size, so each thumbnail has the same
// dimensions whatever the picture's shape. Returns an empty array when no JPEG could be made.
QByteArray CUtilSpeichern::MakeThumbnailJpegBytes(const GdiBitmap& bitmap)
{
    const QImage canvas
        = CUtilBitmap::ScaleBitmapCentered(bitmap.image, PROPERTY_THUMBNAIL_BREITE, PROPERTY_THUMBNAIL_HOEHE);
    if (canvas.isNull())
        return {};
    CDll_KorvinaxCx& plugin = CDll_KorvinaxCx::Instance();
    // The plugin is tried first; only when it returns no bytes does the program's own encoder make
    // the JPEG, with default parameters, and the plugin is then asked to convert that to the
    // thumbnail quality.
    QByteArray jpeg = plugin.ConvertBitmap(canvas, CDll_KorvinaxCx::TYPE_JPEG, PROPERTY_THUMBNAIL_QUALITY);
    if (!jpeg.isEmpty())
        return jpeg;
    if (CBildEncoder::Encode(canvas, CBildEncoder::TYP_JPEG, CBildEncoder::Parameter(), jpeg) != Status::Ok)
        return {};
    plugin.ConvertJpeg(jpeg, PROPERTY_THUMBNAIL_QUALITY); // keeps the bytes when it fails
    return jpeg;
}
