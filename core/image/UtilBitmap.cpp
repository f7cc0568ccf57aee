#include "core/image/UtilBitmap.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/services/CoreServices.h"
#include "platform/exif/PropertyItems.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/wmf/WmfBild.h"

#include <QtCore/QFile>
#include <QtGui/QColorSpace>
#include <QtGui/QFont>
#include <QtGui/QImageReader>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QTextOption>
#include <QtGui/QTransform>
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <tiffio.h>
#include <vector>

namespace {

/// GDI+ property tag of the embedded thumbnail's bytes (JPEG in EXIF files).
constexpr quint32 kTagThumbnailData = 0x501B;

/// Largest picture the readers may allocate, in MB: a 512-megapixel picture at 4 bytes a
/// pixel. Qt's own default (128 MB) refuses the photos of today's cameras.
constexpr int kAllocationLimitMb = 2048;

void reportDecode(const QString& path, const QSize& size)
{
    if (const CUtilBitmap::DecodeHook hook = CoreServices::current().decodeHook)
        hook(path, size);
}

void ensureAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const int limit = QImageReader::allocationLimit();
        if (limit != 0 && limit < kAllocationLimitMb)
            QImageReader::setAllocationLimit(kAllocationLimitMb);
    });
}

qint64 clampToInt(qint64 value)
{
    return std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// ---- TIFF through libtiff ----

bool isTiff(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4) || head == QByteArray("II+\0", 4)
        || head == QByteArray("MM\0+", 4);
}

int ignoreTiffMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1; // handled: libtiff prints nothing, failures show in the return values
}

struct TiffCloser
{
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr openTiff(const QString& path)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffMessage, nullptr);
    TiffPtr tif(TIFFOpenExt(QFile::encodeName(path).constData(), "r", options));
    TIFFOpenOptionsFree(options);
    return tif;
}

QSize tiffSize(TIFF* tif)
{
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0 || width > uint32_t(std::numeric_limits<int>::max())
        || height > uint32_t(std::numeric_limits<int>::max()))
        return {};
    return QSize(int(width), int(height));
}

/// The first page of a TIFF file as RGB32 or ARGB32, and the number of pages.
QImage readTiff(const QString& path, int* pages)
{
    TiffPtr tif = openTiff(path);
    if (!tif)
        return {};
    const QSize size = tiffSize(tif.get());
    if (size.isEmpty() || qint64(size.width()) * size.height() * 4 > qint64(kAllocationLimitMb) * 1024 * 1024)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // libtiff fills packed ABGR words (red in the low byte), premultiplied; the QImage
    // rows are contiguous 32-bit words, so it decodes straight into them.
    auto* raster = reinterpret_cast<uint32_t*>(image.bits());
    if (!TIFFReadRGBAImageOriented(
            tif.get(), uint32_t(size.width()), uint32_t(size.height()), raster, ORIENTATION_TOPLEFT, 0))
        return {};
    bool opaque = true;
    const qsizetype count = qsizetype(size.width()) * size.height();
    for (qsizetype i = 0; i < count; ++i) {
        const uint32_t abgr = raster[i];
        const uint32_t alpha = TIFFGetA(abgr);
        opaque = opaque && alpha == 255;
        raster[i] = (alpha << 24) | (TIFFGetR(abgr) << 16) | (TIFFGetG(abgr) << 8) | TIFFGetB(abgr);
    }
    if (pages)
        *pages = std::max<int>(1, TIFFNumberOfDirectories(tif.get()));
    return image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

// ---- metafiles ----

enum class Metafile { Keine, Wmf, Emf };

/// What kind of metafile the file's first bytes show. Content decides, as for the other
/// formats: a WMF under another name still loads, a ".wmf" holding a PNG loads as PNG.
Metafile metafileKind(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Metafile::Keine;
    const QByteArray head = file.read(44);
    if (WmfBild::IsWmf(head))
        return Metafile::Wmf;
    if (WmfBild::IsEmf(head))
        return Metafile::Emf;
    return Metafile::Keine;
}

void configureReader(QImageReader& reader)
{
    // Content decides, as it did for the Windows loader: a PNG named ".jpg" still loads.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
}

} // namespace

// ---- rendering quality ----

GraphicsQuality GraphicsQuality::ForMode(int mode)
{
    GraphicsQuality quality;
    quality.interpolation = mode >= InterpolationModeDefault && mode <= InterpolationModeHighQualityBicubic
        ? mode
        : InterpolationModeDefault;
    return quality;
}

bool GraphicsQuality::prefilter() const
{
    return interpolation == InterpolationModeHighQuality
        || interpolation == InterpolationModeHighQualityBilinear
        || interpolation == InterpolationModeHighQualityBicubic;
}

bool GraphicsQuality::nearest() const
{
    return interpolation == InterpolationModeNearestNeighbor;
}

Qt::TransformationMode GraphicsQuality::transformationMode() const
{
    return nearest() ? Qt::FastTransformation : Qt::SmoothTransformation;
}

GraphicsQuality ApplyInterpolation(QPainter& painter, int mode)
{
    const GraphicsQuality quality = GraphicsQuality::ForMode(mode);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !quality.nearest());
    return quality;
}

GraphicsQuality SetGraphicsQuality(QPainter& painter)
{
    const GraphicsQuality quality
        = ApplyInterpolation(painter, CIniFile::GetProgramInt(SettingsKeys::Anzeige::ModeBig));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    return quality;
}

GraphicsQuality SetThumbnailGraphicsQuality(QPainter& painter)
{
    return ApplyInterpolation(painter, CIniFile::GetProgramInt(SettingsKeys::Anzeige::ModeThumb));
}

GraphicsQuality SetHighQualityInterpolation(QPainter& painter)
{
    return ApplyInterpolation(painter, InterpolationModeHighQualityBicubic);
}

// ---- box fitting ----

// Scales width x height with its aspect ratio so it fits into the box (`fill` false: the
// larger of the two scales that keep it inside) or covers it (`fill` true). At full box
// height first; when that width breaks the rule, at full box width, unless that height
// breaks it too (then the size stays as it was).
static void scaleIntoBox(int& width, int& height, int boxWidth, int boxHeight, bool fill)
{
    if (width == 0 || height == 0)
        return;
    const qint64 w = width, h = height;
    const qint64 atFullHeight = qint64(boxHeight) * w / h;
    if (fill ? atFullHeight < boxWidth : boxWidth < atFullHeight) {
        const qint64 newHeight = qint64(boxWidth) * h / w;
        if (fill ? newHeight < boxHeight : boxHeight < newHeight)
            return;
        height = int(clampToInt(newHeight));
        width = boxWidth;
    } else {
        height = boxHeight;
        width = int(clampToInt(atFullHeight));
    }
}

void ScaleToFit(int& width, int& height, int boxWidth, int boxHeight)
{
    scaleIntoBox(width, height, boxWidth, boxHeight, false);
}

void ScaleToFit(QSize& size, int boxWidth, int boxHeight)
{
    int width = size.width(), height = size.height();
    ScaleToFit(width, height, boxWidth, boxHeight);
    size = QSize(width, height);
}

void ScaleToFill(int& width, int& height, int boxWidth, int boxHeight)
{
    scaleIntoBox(width, height, boxWidth, boxHeight, true);
}

void ScaleToFill(QSize& size, int boxWidth, int boxHeight)
{
    int width = size.width(), height = size.height();
    ScaleToFill(width, height, boxWidth, boxHeight);
    size = QSize(width, height);
}

bool IsRawThumbnailType(QStringView extension)
{
    for (const char* raw : { "ico", "wmf", "gif", "emf" }) {
        if (extension.compare(QLatin1StringView(raw), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QImage MakeErrorBitmap()
{
    constexpr int kEdge = 200;
    constexpr int kFontPixels = 72;
    QImage bitmap = CUtilBitmap::NewBitmap32(kEdge, kEdge);
    if (bitmap.isNull())
        return bitmap;
    bitmap.fill(QColor(255, 0, 0, 255));
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kFontPixels);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 255));
    const qreal top = (kEdge - kFontPixels) / 2;
    painter.drawText(
        QRectF(0, top, kEdge, kEdge - top), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Error"));
    return bitmap;
}

void DrawImagePart(
    const QImage& image, QPainter& painter, const QRect& source, const QRect& target, Argb background)
{
    CUtilBitmap::DrawBitmapBuffered(painter, image, target, source, background);
}

// ---- making and loading ----

QImage CUtilBitmap::NewBitmap32(int width, int height)
{
    return NewBitmap(width, height, QImage::Format_ARGB32);
}

QImage CUtilBitmap::NewBitmap(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0 || format == QImage::Format_Invalid)
        return {};
    QImage bitmap(width, height, format);
    if (!bitmap.isNull())
        bitmap.fill(0);
    return bitmap;
}

bool CUtilBitmap::IsMetafile(const GdiBitmap& bitmap)
{
    const QByteArray format = bitmap.format.toLower();
    return format == "wmf" || format == "emf";
}

bool CUtilBitmap::GetBildSize(const QString& path, QSize& size)
{
    if (path.isEmpty())
        return false;
    switch (metafileKind(path)) {
    case Metafile::Emf:
    case Metafile::Wmf: {
        const QSize natural = WmfBild::NaturalSize(WmfBild::ReadFile(path));
        if (natural.isEmpty())
            return false;
        size = natural;
        return true;
    }
    case Metafile::Keine:
        break;
    }
    if (isTiff(path)) {
        const TiffPtr tif = openTiff(path);
        const QSize tiff = tif ? tiffSize(tif.get()) : QSize();
        if (tiff.isEmpty())
            return false;
        size = tiff;
        return true;
    }
    QImageReader reader(path);
    configureReader(reader);
    QSize found = reader.size();
    if (!found.isValid() && reader.canRead()) {
        reportDecode(path, QSize());
        found = reader.read().size();
    }
    if (found.isEmpty())
        return false;
    size = found;
    return true;
}

std::unique_ptr<GdiBitmap> CUtilBitmap::LoadBitmapFile(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    ensureAllocationLimit();
    auto bitmap = std::make_unique<GdiBitmap>();
    if (const Metafile metafile = metafileKind(path); metafile != Metafile::Keine) {
        // Drawn at its natural size; a metafile carries no property items.
        const QByteArray data = WmfBild::ReadFile(path);
        reportDecode(path, WmfBild::NaturalSize(data));
        bitmap->image = WmfBild::Render(data);
        if (bitmap->image.isNull())
            return nullptr;
        bitmap->format = metafile == Metafile::Emf ? "emf" : "wmf";
        bitmap->sourcePath = path;
        return bitmap;
    }
    if (isTiff(path)) {
        int pages = 1;
        QSize size;
        GetBildSize(path, size);
        reportDecode(path, size);
        bitmap->image = readTiff(path, &pages);
        bitmap->frameCount = pages;
        bitmap->format = "tiff";
    } else {
        QImageReader reader(path);
        configureReader(reader);
        // Frames are counted before decoding: the GIF reader scans the file for them
        // and puts the device back where it was.
        const int frames = reader.imageCount();
        bitmap->format = reader.format(); // known only before the device is read to its end
        reportDecode(path, reader.size());
        bitmap->image = reader.read();
        bitmap->frameCount = std::max(1, frames);
    }
    if (bitmap->image.isNull())
        return nullptr;
    bitmap->properties = PropertyItems::read(path);
    bitmap->sourcePath = path;
    return bitmap;
}

QImage CUtilBitmap::LoadScaledImage(const QString& path, const QSize& size)
{
    if (path.isEmpty() || size.isEmpty())
        return {};
    ensureAllocationLimit();
    const GraphicsQuality quality = GraphicsQuality::ForMode(InterpolationModeHighQualityBicubic);
    if (metafileKind(path) != Metafile::Keine) {
        // Drawn right at the asked size: sharper than scaling the natural size, and no
        // full picture is made.
        reportDecode(path, size);
        QImage image = WmfBild::Render(WmfBild::ReadFile(path), size);
        if (!image.isNull() && image.size() != size)
            image = ScaleImage(image, size, quality); // asked beyond the metafile cap
        return image;
    }
    if (isTiff(path)) {
        QSize full;
        GetBildSize(path, full);
        reportDecode(path, full);
        return ScaleImage(readTiff(path, nullptr), size, quality);
    }
    QImageReader reader(path);
    configureReader(reader);
    // The JPEG reader decodes at the nearest eighth of the size at or above the one
    // asked for (libjpeg's DCT scaling) and area-averages the rest; the other readers
    // decode everything and scale it the same way.
    const bool scaledDecode = reader.format() == "jpeg";
    reportDecode(path, scaledDecode ? size : reader.size());
    reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.size() != size)
        image = ScaleImage(image, size, quality);
    return image;
}

QImage CUtilBitmap::ReadEmbeddedThumbnail(const QList<PropertyItem>& items)
{
    for (const PropertyItem& item : items) {
        if (item.id == kTagThumbnailData && !item.value.isEmpty())
            return QImage::fromData(item.value);
    }
    return {};
}

// ---- scaling and drawing ----

bool CUtilBitmap::DrawImage(QPainter& painter, const QRectF& target, const QImage& image,
    const QRectF& source, const GraphicsQuality& quality)
{
    if (image.isNull() || !painter.isActive())
        return false;
    if (target.isEmpty())
        return true;
    const QRectF sourceRect = source.isNull() ? QRectF(image.rect()) : source;
    const QTransform world = painter.worldTransform();
    if ((!quality.prefilter() && !quality.nearest()) || world.type() > QTransform::TxScale) {
        painter.drawImage(target, image, sourceRect);
        return true;
    }
    // Our own resampling works in device pixels: the target rectangle is snapped to
    // whole device pixels and the result drawn there 1:1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QRectF logical = world.mapRect(target);
    const QPoint topLeft(qRound(logical.left() * ratio), qRound(logical.top() * ratio));
    const QPoint bottomRight(qRound(logical.right() * ratio), qRound(logical.bottom() * ratio));
    const QSize deviceSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y());
    if (deviceSize.isEmpty())
        return true;
    if (quality.prefilter() && deviceSize.width() >= sourceRect.width()
        && deviceSize.height() >= sourceRect.height()) {
        painter.drawImage(target, image, sourceRect); // enlarging: bilinear
        return true;
    }
    const QRect sourcePixels = sourceRect.toAlignedRect();
    const QImage part = sourcePixels == image.rect() ? image : image.copy(sourcePixels);
    QImage scaled = ScaleImage(part, deviceSize, quality);
    if (scaled.isNull())
        return false;
    scaled.setDevicePixelRatio(ratio);
    painter.save();
    painter.setWorldTransform(QTransform());
    painter.drawImage(QPointF(topLeft) / ratio, scaled);
    painter.restore();
    return true;
}

bool CUtilBitmap::DrawImage(
    QPainter& painter, const QRectF& target, const QImage& image, const GraphicsQuality& quality)
{
    return DrawImage(painter, target, image, QRectF(), quality);
}

QImage CUtilBitmap::ScaleImage(const QImage& image, const QSize& size, const GraphicsQuality& quality)
{
    if (image.isNull() || size.isEmpty())
        return {};
    if (size == image.size())
        return image;
    if (quality.nearest())
        return ScaleNearest(image, size);
    if (quality.prefilter())
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Bilinear without prefilter, as the painter draws it.
    QImage scaled(size, image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (scaled.isNull())
        return scaled;
    scaled.fill(0);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(scaled.rect()), image);
    return scaled;
}

QImage CUtilBitmap::ScaleNearest(const QImage& image, const QSize& size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    QImage source = image;
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        source = image.convertToFormat(
            image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QImage scaled(size, source.format());
    if (scaled.isNull())
        return scaled;
    const qint64 sourceWidth = source.width(), sourceHeight = source.height();
    const qint64 width = size.width(), height = size.height();
    // Each target pixel centre falls on exactly one source pixel.
    std::vector<int> columns(static_cast<size_t>(width));
    for (qint64 x = 0; x < width; ++x)
        columns[size_t(x)] = int((2 * x + 1) * sourceWidth / (2 * width));
    for (qint64 y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(
            source.constScanLine(int((2 * y + 1) * sourceHeight / (2 * height))));
        auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x)
            out[x] = in[columns[size_t(x)]];
    }
    scaled.setColorSpace(source.colorSpace());
    return scaled;
}

QImage CUtilBitmap::ScaleBitmap(const QImage& image, int boxWidth, int boxHeight)
{
    if (image.isNull())
        return {};
    QSize fitted = image.size();
    ScaleToFit(fitted, boxWidth, boxHeight);
    const QImage scaled
        = ScaleImage(image, fitted, GraphicsQuality::ForMode(InterpolationModeHighQualityBicubic));
    return scaled.isNull() ? scaled : scaled.convertToFormat(QImage::Format_ARGB32);
}

QImage CUtilBitmap::ScaleBitmapCentered(const QImage& image, int width, int height)
{
    if (image.isNull())
        return {};
    QImage result = NewBitmap(width, height, QImage::Format_RGB888);
    if (result.isNull())
        return result;
    QSize fitted = image.size();
    ScaleToFit(fitted, width, height);
    QPainter painter(&result);
    const GraphicsQuality quality = ApplyInterpolation(painter, InterpolationModeDefault);
    const QRect target(QPoint((width - fitted.width()) / 2, (height - fitted.height()) / 2), fitted);
    if (!DrawImage(painter, QRectF(target), image, quality))
        return {};
    return result;
}

QImage CUtilBitmap::ScaleBitmapToRect(const QImage& image, const QRect& rect)
{
    if (image.isNull())
        return {};
    QSize fitted = image.size();
    ScaleToFit(fitted, rect.width(), rect.height());
    QImage result = NewBitmap(fitted.width(), fitted.height(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    QPainter painter(&result);
    const GraphicsQuality quality = SetGraphicsQuality(painter);
    if (!DrawImage(painter, QRectF(result.rect()), image, quality))
        return {};
    painter.end();
    return result.convertToFormat(QImage::Format_ARGB32);
}

QImage CUtilBitmap::CopyBitmapRect(
    const QImage& image, const QRect& source, const QRect& target, bool tile, int interpolation)
{
    if (image.isNull())
        return {};
    QImage result = NewBitmap(target.width(), target.height(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    QPainter painter(&result);
    SetGraphicsQuality(painter);
    const GraphicsQuality quality = ApplyInterpolation(painter, interpolation);
    if (tile)
        painter.fillRect(result.rect(), QBrush(image));
    else if (!DrawImage(painter, QRectF(result.rect()), image, QRectF(source), quality))
        return {};
    painter.end();
    return result.convertToFormat(QImage::Format_ARGB32);
}

QImage CUtilBitmap::RotateBitmap(const QImage& image, double angle, Argb background)
{
    if (image.isNull())
        return {};
    const double width = image.width(), height = image.height();
    const double theta = angle * 2.0 * std::numbers::pi / 360.0;
    const double cosine = std::cos(theta), sine = std::sin(theta);
    // The picture centred on the origin (by half its size, rounded), three corners
    // turned and moved back by the exact centre.
    const double halfWidth = std::round(width / 2.0), halfHeight = std::round(height / 2.0);
    QPointF corners[3] = { { -halfWidth, -halfHeight }, { width - halfWidth, -halfHeight },
        { -halfWidth, height - halfHeight } };
    for (QPointF& corner : corners) {
        const double x = corner.x(), y = corner.y();
        corner = QPointF(cosine * x + sine * y + width / 2.0, cosine * y - sine * x + height / 2.0);
    }
    // The corners that stick out decide the growth; the last one that does wins (the
    // rectangle is symmetric, so they agree).
    double overX = 0, overY = 0;
    for (const QPointF& corner : corners) {
        if (corner.x() < 0)
            overX = -corner.x();
        else if (corner.x() > width)
            overX = corner.x() - width;
        if (corner.y() < 0)
            overY = -corner.y();
        else if (corner.y() > height)
            overY = corner.y() - height;
    }
    for (QPointF& corner : corners)
        corner += QPointF(overX, overY);
    const int newWidth = int(width) + int(std::lround(2 * overX));
    const int newHeight = int(height) + int(std::lround(2 * overY));
    QImage result = NewBitmap(newWidth, newHeight, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    result.fill(background.toQColor());
    QPainter painter(&result);
    SetGraphicsQuality(painter);
    painter.setTransform(QTransform((corners[1].x() - corners[0].x()) / width,
        (corners[1].y() - corners[0].y()) / width, (corners[2].x() - corners[0].x()) / height,
        (corners[2].y() - corners[0].y()) / height, corners[0].x(), corners[0].y()));
    painter.drawImage(QPointF(0, 0), image);
    painter.end();
    return result.convertToFormat(QImage::Format_ARGB32);
}

QImage CUtilBitmap::KonvertToBitmap(const QImage& image, const QSize& box, Argb background)
{
    const CMyWaitCursor wait;
    if (image.isNull())
        return {};
    QSize fitted = image.size();
    ScaleToFit(fitted, box.width(), box.height());
    QImage result = NewBitmap(fitted.width(), fitted.height(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    {
        QPainter painter(&result);
        const GraphicsQuality quality = SetGraphicsQuality(painter);
        if (!DrawImage(painter, QRectF(result.rect()), image, quality))
            return {};
    }
    result.convertTo(QImage::Format_ARGB32);
    const QRgb replacement = qRgba(background.red(), background.green(), background.blue(), 255);
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (qAlpha(row[x]) < 255)
                row[x] = replacement;
        }
    }
    return result;
}

bool CUtilBitmap::MittelwertFilter(QImage& bitmap, int radiusX, int radiusY, const MittelwertAnzeige& anzeige)
{
    if (anzeige.setPos)
        anzeige.setPos(0);
    if (anzeige.setText)
        anzeige.setText(QString());
    if (radiusX == 0 && radiusY == 0)
        return false;
    if (bitmap.isNull()) {
        Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER, QStringLiteral("InvalidParameter"));
        return false;
    }
    radiusX = std::abs(radiusX);
    radiusY = std::abs(radiusY);
    const QImage::Format original = bitmap.format();
    if (original != QImage::Format_ARGB32)
        bitmap.convertTo(QImage::Format_ARGB32);
    const int width = bitmap.width(), height = bitmap.height();
    if (anzeige.setRange)
        anzeige.setRange(0, height);
    uchar* bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    const auto pixel = [&](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(bits + y * stride)[x]; };

    int step = 0;
    for (int y = 1; y < height; y += 2) {
        const int cy = std::min(y, height - 2);
        for (int x = 1; x < width; x += 2) {
            const int cx = std::min(x, width - 2);
            // Only blocks strictly inside are written; the others need no average.
            if (cx <= 0 || cy <= 0 || cx >= width - 1 || cy >= height - 1)
                continue;
            int red = 0, green = 0, blue = 0, count = 0;
            for (int j = -radiusY; j <= radiusY; ++j) {
                const int sy = cy + 3 * j;
                if (sy < 0 || sy >= height)
                    continue;
                for (int i = -radiusX; i <= radiusX; ++i) {
                    const int sx = cx + 3 * i;
                    if (sx < 0 || sx >= width)
                        continue;
                    const QRgb sample = pixel(sx, sy);
                    red += qRed(sample);
                    green += qGreen(sample);
                    blue += qBlue(sample);
                    ++count;
                }
            }
            // The centre itself is always a sample, so count > 0.
            const QRgb average = qRgba(red / count, green / count, blue / count, 255);
            for (int by = cy - 1; by <= cy + 1; ++by) {
                for (int bx = cx - 1; bx <= cx + 1; ++bx)
                    pixel(bx, by) = average;
            }
        }
        ++step;
        if (anzeige.setPos)
            anzeige.setPos(y + 1);
        if (anzeige.setText)
            anzeige.setText(QStringLiteral("%1%").arg(200 * step / height));
    }
    if (original != QImage::Format_ARGB32)
        bitmap.convertTo(original);
    if (anzeige.setPos)
        anzeige.setPos(0);
    if (anzeige.setText)
        anzeige.setText(QString());
    return true;
}

void CUtilBitmap::DrawBitmapBuffered(
    QPainter& painter, const QImage& image, const QRect& target, const QRect& source, Argb background)
{
    if (target.isEmpty() || !painter.isActive())
        return;
    // The buffer has the device's pixel density, so it is drawn without scaling.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    QImage buffer(target.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (buffer.isNull())
        return;
    buffer.setDevicePixelRatio(ratio);
    buffer.fill(background.toQColor());
    {
        QPainter bufferPainter(&buffer);
        const GraphicsQuality quality = SetGraphicsQuality(bufferPainter);
        DrawImage(
            bufferPainter, QRectF(QPointF(0, 0), QSizeF(target.size())), image, QRectF(source), quality);
    }
    painter.drawImage(target.topLeft(), buffer);
}

void CUtilBitmap::DrawSunkenFrame(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen black(QColor(0, 0, 0), 1);
    const QPen white(QColor(255, 255, 255), 1);
    for (int inset = 0; inset < 2; ++inset) {
        const int left = rect.x() + inset, top = rect.y() + inset;
        const int right = rect.x() + rect.width() - inset, bottom = rect.y() + rect.height() - inset;
        painter.setPen(black);
        painter.drawLine(left, bottom, left, top);
        painter.drawLine(left, top, right, top);
        painter.setPen(white);
        painter.drawLine(right, top, right, bottom);
        painter.drawLine(right, bottom, left, bottom);
    }
    painter.restore();
}

bool CUtilBitmap::DrawString(QPainter& painter, const QRect& rect, const QString& text, const QFont* font,
    const QBrush* brush, const QTextOption* format)
{
    return DrawStringF(painter, QRectF(rect), text, font, brush, format);
}

bool CUtilBitmap::DrawStringF(QPainter& painter, const QRectF& rect, const QString& text, const QFont* font,
    const QBrush* brush, const QTextOption* format)
{
    if (!font || !brush || !painter.isActive())
        return false;
    painter.save();
    painter.setFont(*font);
    painter.setPen(QPen(*brush, 1));
    QTextOption option;
    if (format)
        option = *format;
    else
        option.setWrapMode(QTextOption::WordWrap);
    painter.drawText(rect, text, option);
    painter.restore();
    return true;
}

QBrush CUtilBitmap::CreateGradientBrush(const QSize& size, Argb colour1, Argb colour2)
{
    if (size.isEmpty())
        return QBrush();
    QImage texture(size, QImage::Format_ARGB32_Premultiplied);
    if (texture.isNull())
        return QBrush();
    const qreal middle = size.height() / 2.0;
    QLinearGradient gradient(QPointF(0, middle), QPointF(size.width(), middle));
    gradient.setColorAt(0, colour1.toQColor());
    gradient.setColorAt(1, colour2.toQColor());
    QPainter painter(&texture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(texture.rect(), gradient);
    painter.end();
    return QBrush(texture);
}

QImage CUtilBitmap::LoadBitmapResource(int id, const char* type)
{
    if (!type)
        return {};
    const QString path = QStringLiteral(":/%1/%2").arg(QString::fromLatin1(type).toLower()).arg(id);
    if (!QFile::exists(path))
        return {};
    QImageReader reader(path);
    configureReader(reader);
    return reader.read();
}

// ---- fixed lists ----

QList<std::pair<int, QString>> CUtilBitmap::InterpolationEntries()
{
    return {
        { InterpolationModeDefault, QStringLiteral("Standard") },
        { InterpolationModeLowQuality, QStringLiteral("niedrige Qualität") },
        { InterpolationModeHighQuality, QStringLiteral("hohe Qualität") },
        { InterpolationModeBilinear, QStringLiteral("Bilinear") },
        { InterpolationModeBicubic, QStringLiteral("Bicubic") },
        { InterpolationModeNearestNeighbor, QStringLiteral("Pixel") },
        { InterpolationModeHighQualityBilinear, QStringLiteral("Bilinear (hohe Qualität)") },
        { InterpolationModeHighQualityBicubic, QStringLiteral("Bicubic (hohe Qualität)") },
    };
}

QList<std::pair<int, QString>> CUtilBitmap::FormatEntries(bool withOriginal)
{
    QList<std::pair<int, QString>> entries {
        { 0, QStringLiteral("Windows oder OS/2 Bitmap (*.bmp)") },
        { 1, QStringLiteral("CompuServ Graphics Interchange (*.gif)") },
        { 2, QStringLiteral("JPEG - JFIF-kompatibel (*.jpg)") },
        { 3, QStringLiteral("Portable Network Graphics (*.png)") },
        { 4, QStringLiteral("Tagged Image File Format (*.tif)") },
    };
    if (withOriginal)
        entries.append({ 5, QStringLiteral("Format wie Originaldatei") });
    return entries;
}

QString CUtilBitmap::GetFormatExtension(int format)
{
    static const char* const extensions[] = { ".bmp", ".gif", ".jpg", ".png", ".tif" };
    if (format < 0 || format >= int(std::size(extensions)))
        return {};
    return QString::fromLatin1(extensions[format]);
}

void CUtilBitmap::GetScharfzeichnenFaktor(int level, float& factor1, float& factor2)
{
    switch (level) {
    case 1:
        factor1 = factor2 = 0.5f;
        break;
    case 2:
        factor1 = factor2 = 1.0f;
        break;
    case 3:
        factor1 = factor2 = 1.5f;
        break;
    default:
        factor1 = factor2 = 0.0f;
        break;
    }
}
