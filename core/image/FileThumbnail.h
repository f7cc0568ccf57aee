#pragma once
// The thumbnail of one picture file, made by a pure function on copied inputs. The picture
// record builds its thumbnail from a file through it on the GUI thread
// (CBild::CreateThumbnail), the workers of the thumbnail maker (CThumbnailMaker) on their
// threads, so both give the same pixels.
//
// What it does: probes the file's size (CUtilBitmap::GetBildSize), fits the box (the
// stored picture size or, for a record never measured, the file's own, into
// CBild::THUMBNAIL_MAX), then either stretches the camera's embedded EXIF thumbnail to the
// box (the [Write] Intern switch, when the file has one) or decodes the picture right at
// the fitted size (CUtilBitmap::LoadScaledImage: JPEG DCT scaling, the thumbnail decode
// budget, TIFF reduced, metafiles drawn by their child process).
//
// The large-picture question ([Allgemein] WarnSize) cannot be asked here: the function
// never asks and never reads settings. The caller copies the limit into
// Input::askAbovePixels; a picture above it is probed but not decoded and comes back as
// Reason::TooLarge with its size. A caller that must ask (the import) asks the user on the
// GUI thread with that size and, when the user wants the thumbnail, runs the input again
// with askAbovePixels 0. A caller that must not ask (painting) passes 0 at once.
//
// Threads: any thread. It reads no settings, no document and no picture record, only the
// file: Qt's image readers (reentrant, one reader per call), libtiff (one handle per call),
// exiv2 (initialised once under a lock, one image per call), the metafile child (a process
// of its own per call, waited for without an event loop) and the debug channel (locked).

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <QtGui/QImage>

class FileThumbnail
{
public:
    /// Why a thumbnail is there or not.
    enum class Reason {
        Made, ///< the thumbnail is there
        Missing, ///< an empty path, or no file at the path
        Unreadable, ///< the file is there, but no reader knows it or its header tells no size
        TooLarge, ///< more pixels than Input::askAbovePixels: probed, not decoded
        NotDecoded, ///< the header was read, the picture not (damaged data, beyond the decode budget)
    };

    /// Everything the function reads besides the file, copied on the GUI thread.
    struct Input
    {
        /// The picture file (CBild::GetBildPath).
        QString path;
        /// The picture size the record stores; with a side of 0 or less (never measured,
        /// or QSize()) the file's own size.
        QSize storedSize;
        /// The [Write] Intern switch (CBild::IsThumbnailIntern): take the embedded EXIF
        /// thumbnail when the file has one. No size question is asked in this mode.
        bool intern = false;
        /// [Allgemein] WarnSize in pixels (megapixels x 1,000,000) for a caller that asks
        /// about large pictures; 0: never stop (painting, after the user said yes).
        qint64 askAbovePixels = 0;
    };

    struct Result
    {
        /// The thumbnail, ARGB32, fitted into THUMBNAIL_MAX x THUMBNAIL_MAX; null unless
        /// `reason` is Made.
        QImage thumbnail;
        Reason reason = Reason::Missing;
        /// The file's picture size as probed; invalid when it could not be probed.
        QSize pictureSize;
    };

    /// The thumbnail of `input.path`: probe, size limit, decode.
    static Result Make(const Input& input);
    /// The thumbnail of `input.path` whose size `pictureSize` the caller has probed
    /// (CUtilBitmap::GetBildSize) and, if it asks, asked about: decodes without looking
    /// at askAbovePixels. An empty `pictureSize` gives Unreadable.
    static Result MakeProbed(const Input& input, const QSize& pictureSize);

    /// The box a thumbnail is fitted into: `storedSize`, or `pictureSize` when a side of
    /// the stored size is 0 or less, fitted into THUMBNAIL_MAX (CBild::FitThumbnailSize).
    static QSize Box(const QSize& storedSize, const QSize& pictureSize);
    /// True when a picture of `pictureSize` is above `askAbovePixels` (never for 0 or
    /// less).
    static bool IsAboveLimit(const QSize& pictureSize, qint64 askAbovePixels);
};
