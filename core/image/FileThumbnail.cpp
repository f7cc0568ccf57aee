#include "core/image/FileThumbnail.h"

#include "core/image/UtilBitmap.h"
#include "core/record/Bild.h"
#include "platform/exif/PropertyItems.h"

#include <QtCore/QFileInfo>

FileThumbnail::Result FileThumbnail::Make(const Input& input)
{
    Result result;
    if (input.path.isEmpty())
        return result;
    QSize picture;
    if (!CUtilBitmap::GetBildSize(input.path, picture)) {
        // Only a failed probe pays for the second look.
        result.reason = QFileInfo::exists(input.path) ? Reason::Unreadable : Reason::Missing;
        return result;
    }
    if (!input.intern && IsAboveLimit(picture, input.askAbovePixels)) {
        result.reason = Reason::TooLarge;
        result.pictureSize = picture;
        return result;
    }
    return MakeProbed(input, picture);
}

FileThumbnail::Result FileThumbnail::MakeProbed(const Input& input, const QSize& pictureSize)
{
    Result result;
    result.pictureSize = pictureSize;
    if (pictureSize.isEmpty()) {
        result.reason = Reason::Unreadable;
        return result;
    }
    const QSize box = Box(input.storedSize, pictureSize);
    QImage thumbnail;
    if (input.intern) {
        // The camera's own thumbnail, stretched to the box like the Windows loader did;
        // without one the picture itself is scaled to the box.
        const QImage embedded = CUtilBitmap::ReadEmbeddedThumbnail(PropertyItems::read(input.path));
        thumbnail = embedded.isNull() ? CUtilBitmap::LoadScaledImage(input.path, box)
                                      : embedded.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        // CUtil::ScaleBitmap's fit, with a side that truncates to 0 kept at 1.
        QSize fitted = pictureSize;
        ScaleToFit(fitted, box.width(), box.height());
        thumbnail = CUtilBitmap::LoadScaledImage(input.path, fitted.expandedTo(QSize(1, 1)));
    }
    if (thumbnail.isNull()) {
        result.reason = Reason::NotDecoded;
        return result;
    }
    // The thumbnail as the record keeps it: 32-bit ARGB.
    if (thumbnail.format() != QImage::Format_ARGB32)
        thumbnail.convertTo(QImage::Format_ARGB32);
    result.thumbnail = std::move(thumbnail);
    result.reason = Reason::Made;
    return result;
}

QSize FileThumbnail::Box(const QSize& storedSize, const QSize& pictureSize)
{
    // A record that was never measured takes the file's own size instead of shrinking to
    // 1 x 1; so does a caller without a stored size (QSize(), -1 x -1).
    int width = storedSize.width(), height = storedSize.height();
    if (width <= 0 || height <= 0) {
        width = pictureSize.width();
        height = pictureSize.height();
    }
    CBild::FitThumbnailSize(width, height);
    return QSize(width, height);
}

bool FileThumbnail::IsAboveLimit(const QSize& pictureSize, qint64 askAbovePixels)
{
    return askAbovePixels > 0 && askAbovePixels < qint64(pictureSize.width()) * pictureSize.height();
}
