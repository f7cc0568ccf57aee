#pragma once
// Bitmap helpers shared by the picture record, the thumbnail code, the full-screen and
// picture windows, the image-editing dialogs and the exports: loading picture files
// into a GdiBitmap, decoding at a reduced size for thumbnails, the box-fitting rules,
// the rendering quality of painters, scaling, copying, rotating, flattening, a soften
// pass, text, frames, gradient brushes and the fixed lists the dialogs offer.
//
// Bitmaps are QImage values owned by whoever holds them; there is nothing to delete.
// Every function that makes a new picture returns a null QImage on failure, never a
// half-drawn one. "ARGB" means QImage::Format_ARGB32 (straight alpha, the layout the
// stored raw thumbnails and the pixel loops use); buffers that are only drawn on are
// Format_ARGB32_Premultiplied, Qt's fastest layout.
//
// Loading: Qt's readers decide the format from the file's content (so a PNG named
// ".jpg" still loads), TIFF goes through libtiff (Qt has no TIFF reader here; the usual
// layouts row by row into the result, the others through libtiff's RGBA reader), every
// decode within the budget of its purpose (see PlanDecode below), metafiles (WMF, EMF)
// are drawn by WmfBild in its child process at their natural size (thumbnails right at
// theirs), property items come from PropertyItems::read. EXIF orientation is
// not applied: pictures show as they are stored, as they always did.
//
// Threads: loading, scaling and the pixel functions keep no state (apart from the
// decode hook) and may run on any thread, such as a preview worker; a QPainter and the
// image it paints on belong to one thread at a time. What reads the program INI (the
// quality setters and everything that draws with the display quality) or may show a
// message (MittelwertFilter) belongs to the main thread.
//
// ---------------------------------------------------------------------------------------
// Interpolation modes: how the eight GDI+ modes stored in [Anzeige] ModeBig and
// ModeThumb (and offered by the interpolation combo) are drawn with Qt.
//
// SetGraphicsQuality and its siblings set the painter's render hints and return a
// GraphicsQuality that carries the mode; the picture drawing code passes it on to
// CUtilBitmap::DrawImage / ScaleImage, which do what the hints alone cannot.
//
//  mode                   smooth hint  QImage::scaled        shrinking               enlarging
//  0 Default              on           SmoothTransformation  bilinear, no prefilter  bilinear
//  1 LowQuality           on           SmoothTransformation  bilinear, no prefilter  bilinear
//  2 HighQuality          on           SmoothTransformation  area average            bilinear
//  3 Bilinear             on           SmoothTransformation  bilinear, no prefilter  bilinear
//  4 Bicubic              on           SmoothTransformation  bilinear, no prefilter  bilinear
//  5 NearestNeighbor      off          FastTransformation    nearest (ScaleNearest)  nearest (ScaleNearest)
//  6 HighQualityBilinear  on           SmoothTransformation  area average            bilinear
//  7 HighQualityBicubic   on           SmoothTransformation  area average            bilinear
//
// ("smooth hint" is QPainter::SmoothPixmapTransform; "QImage::scaled" the
// Qt::TransformationMode GraphicsQuality::transformationMode() gives.)
//
// - "No prefilter" modes (0, 1, 3, 4) draw straight through QPainter with
//   SmoothPixmapTransform: each target pixel samples its 2 x 2 source neighbours. Like
//   GDI+'s bilinear mode this is fast and aliases when a picture shrinks below half its
//   size. Qt has no bicubic filter; 4 draws bilinear.
// - Prefiltered modes (2, 6, 7) shrink with QImage::scaled(SmoothTransformation), which
//   averages every source pixel into the target (Qt's area-averaging scaler), to the
//   exact device size, and draw the result 1:1 at a whole device pixel. Enlarging draws
//   bilinear through the painter. High-quality bicubic (7) is what thumbnails and
//   CUtil::ScaleBitmap use; when enlarging it is a little softer than GDI+'s bicubic.
// - Nearest neighbour (5) needs our own code: QPainter without SmoothPixmapTransform
//   picks nearest pixels only on the raster engine, and where a pixel edge falls at a
//   fractional scale depends on the engine; printers and PDF writers hand the image to
//   the viewer, which smooths it. ScaleNearest maps each target pixel centre to the
//   source pixel under it (source = (2 x target + 1) x source size / (2 x target size))
//   and DrawImage draws the result 1:1 at a whole device pixel, so "Pixel" mode shows
//   the same hard pixel blocks on screen, in prints and in PDFs.
// - A painter with rotation or shear draws straight through QPainter in every mode.
// - Text: SetGraphicsQuality switches TextAntialiasing on (GDI+ hint 3, anti-aliased
//   and grid-fitted; Qt's glyph rendering does the hinting itself).
// - Modes outside 0..7 read from the INI count as 0.
// ---------------------------------------------------------------------------------------

#include "platform/values/ColorRef.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtGui/QBrush>
#include <QtGui/QImage>
#include <functional>
#include <memory>
#include <utility>

class QFont;
class QPainter;
class QTextOption;
struct GdiBitmap;
struct PropertyItem;

/// The GDI+ interpolation modes, numbered as the INI and the combo store them.
enum InterpolationMode : int {
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};

/// The interpolation chosen for one painter (see the table above).
struct GraphicsQuality
{
    int interpolation = InterpolationModeDefault;

    /// The quality of `mode`; a mode outside 0..7 gives mode 0.
    static GraphicsQuality ForMode(int mode);
    /// Shrinking averages the source first (modes 2, 6, 7).
    bool prefilter() const;
    /// Hard pixels through our own scaler (mode 5).
    bool nearest() const;
    /// The QImage::scaled mode that matches.
    Qt::TransformationMode transformationMode() const;
};

/// Sets `painter`'s interpolation hints for `mode` and returns the quality to draw with.
GraphicsQuality ApplyInterpolation(QPainter& painter, int mode);
/// Display quality of pictures: [Anzeige] ModeBig (read now), anti-aliased text.
GraphicsQuality SetGraphicsQuality(QPainter& painter);
/// Quality of thumbnails in the grid: [Anzeige] ModeThumb (read now).
GraphicsQuality SetThumbnailGraphicsQuality(QPainter& painter);
/// High-quality bicubic (mode 7); used by the bitmap scaler.
GraphicsQuality SetHighQualityInterpolation(QPainter& painter);

/// Fits `width` x `height` into the box, aspect kept, touching it on one side; may
/// enlarge. Integer arithmetic with truncating division. A size with a 0 side is left
/// alone, and so is one where the fitted height would still not fit.
void ScaleToFit(int& width, int& height, int boxWidth, int boxHeight);
void ScaleToFit(QSize& size, int boxWidth, int boxHeight);
/// As ScaleToFit, but the result covers the box (used by the full-screen fill modes).
void ScaleToFill(int& width, int& height, int boxWidth, int boxHeight);
void ScaleToFill(QSize& size, int boxWidth, int boxHeight);

/// The stand-in for a stored thumbnail that cannot be shown: 200 x 200 ARGB, opaque red,
/// the word "Error" in opaque white, font "Arial" 72 pixels, from the left edge at
/// y = (200 - 72) / 2.
QImage MakeErrorBitmap();

/// Draws the `source` part of `image` into `target` on `painter` through an off-screen
/// picture of the target's size cleared to `background`, so the screen sees one
/// finished picture (display quality).
void DrawImagePart(
    const QImage& image, QPainter& painter, const QRect& source, const QRect& target, Argb background);

class CUtilBitmap
{
public:
    // ---- making and loading ----

    /// A new ARGB picture, fully transparent; null for a non-positive size.
    static QImage NewBitmap32(int width, int height);
    /// A new picture of `format`, cleared to 0 (transparent or black).
    static QImage NewBitmap(int width, int height, QImage::Format format);
    /// True when the picture came from a metafile (WMF, EMF).
    static bool IsMetafile(const GdiBitmap& bitmap);
    /// The pixel size of a picture file without decoding its pixels where the format
    /// allows; false when it cannot be read.
    static bool GetBildSize(const QString& path, QSize& size);

    // ---- what a decode may cost ----
    //
    // A few hundred bytes of file can announce a picture of billions of pixels, so the
    // loader asks the file's header first and decides before it decodes anything: what
    // the decode will hold at its peak (the raster it fills plus the decoder's own
    // buffers) must fit into the budget of its purpose, counted in pixels of 4 bytes.
    // - A full load (LoadBitmapFile) may hold kFullPixelBudget: 256 megapixels, 1 GiB.
    //   Beyond that the file does not load, as a damaged file does not.
    // - A thumbnail (LoadScaledImage) may hold kThumbnailPixelBudget (48 megapixels,
    //   192 MiB) and read a picture of at most kThumbnailSourceLimit pixels (1 gigapixel;
    //   decoding time grows with it even where memory does not). It is decoded reduced:
    //   a JPEG by libjpeg's DCT scaling to the nearest eighth at or above the size asked
    //   for; a TIFF row by row (or tile by tile) through libtiff, each row averaged into
    //   the small picture as it arrives, so the full raster never exists.
    // A progressive (or multi-scan) JPEG keeps all its DCT coefficients while it decodes,
    // at every scale; the plan counts them. A file whose size the header does not tell is
    // left to Qt's allocation limit, which is held at the full budget.

    static constexpr qint64 kFullPixelBudget = qint64(256) << 20;
    static constexpr qint64 kThumbnailPixelBudget = qint64(48) << 20;
    static constexpr qint64 kThumbnailSourceLimit = qint64(1) << 30;

    /// What the loader decided for one file after reading its header only.
    struct DecodePlan
    {
        enum class Way {
            Refused, ///< beyond the budget of its purpose, or no reader knows the file
            Reader, ///< Qt's reader at the picture's own size
            ReaderScaled, ///< Qt's reader reducing while it decodes (JPEG DCT scaling)
            TiffRows, ///< libtiff row by row or tile by tile, straight into the result
            TiffRgba, ///< libtiff's RGBA reader into one full-size raster (unusual layouts)
        };
        Way way = Way::Refused;
        QSize pictureSize; ///< as the header announces; invalid when it does not tell
        QSize decodeSize; ///< the raster the decoder fills
        qint64 peakBytes = 0; ///< what the decode holds at its peak (estimate from the header)
    };
    /// The plan for decoding `path` at `size`, or at its own size (a full load) when `size`
    /// is empty. Reads the header only. Metafiles are not planned here (they are drawn,
    /// not decoded; the metafile renderer keeps its own limits).
    static DecodePlan PlanDecode(const QString& path, const QSize& size = QSize());

    /// Loads a picture file: first frame, property items, frame count over all frames
    /// or pages, format name, path. Null when the file cannot be read, is damaged or is
    /// larger than the full-load budget (see above; the header decides before decoding).
    static std::unique_ptr<GdiBitmap> LoadBitmapFile(const QString& path);
    /// Decodes the first picture of an encoded file held in memory (TIFF through libtiff,
    /// the other formats through Qt's readers, the format taken from the content) under
    /// the full-load budget: the header decides before anything is decoded. Null when the
    /// bytes are no picture, are damaged or announce a picture beyond the budget.
    static QImage LoadBitmapData(const QByteArray& bytes);
    /// Decodes `path` right at `size` within the thumbnail budget: a JPEG at the nearest
    /// eighth at or above it, a TIFF averaged row by row while it is read, then
    /// area-averaged to the size; other formats are decoded whole and scaled with the
    /// same quality. Null on failure, an empty size or a picture beyond the budget.
    static QImage LoadScaledImage(const QString& path, const QSize& size);
    /// Frame `index` (0-based) of a picture file with several frames, at full size. With
    /// `zeitFrames` (an animation: ".gif") the frames are read in order from the start by Qt's
    /// reader, each composited as the animation shows it; otherwise `index` is a page: a
    /// directory of a TIFF through libtiff, or the reader's image `index` for other formats.
    /// Each frame is planned and decoded within the full-load budget. Null for a negative or
    /// missing index, a file that cannot be read and a frame beyond the budget. Stateless;
    /// any thread. Reading many frames in order is cheaper with CFrameLeser
    /// (core/image/FrameLeser.h), which keeps its reader.
    static QImage LoadFrame(const QString& path, int index, bool zeitFrames);
    /// The frames of a picture file as LoadBitmapFile counts them (TIFF directories, the
    /// reader's image count), without decoding pixels; 0 when the file cannot be read.
    static int CountFrames(const QString& path);
    /// The embedded EXIF thumbnail among `items` (tag 0x501B, JPEG), or a null image.
    static QImage ReadEmbeddedThumbnail(const QList<PropertyItem>& items);

    /// Diagnostics: called with the path and the pixel size at which a file is decoded,
    /// by LoadBitmapFile (full size) and LoadScaledImage (the requested size when the
    /// decoder reduces while reading, else the full size), when installed as
    /// ProcessSettings::decodeHook. The tests use it to see that thumbnails never decode
    /// full pictures. A refused file is not decoded and not reported.
    using DecodeHook = void (*)(const QString& path, const QSize& decodeSize);

    // ---- scaling and drawing ----

    /// Draws the `source` part (null: all) of `image` into `target` with `quality`
    /// (see the table above). False when nothing could be drawn (null image, inactive
    /// painter).
    static bool DrawImage(QPainter& painter, const QRectF& target, const QImage& image, const QRectF& source,
        const GraphicsQuality& quality);
    static bool DrawImage(
        QPainter& painter, const QRectF& target, const QImage& image, const GraphicsQuality& quality);
    /// `image` resampled to exactly `size` with `quality`; null for an empty size.
    static QImage ScaleImage(const QImage& image, const QSize& size, const GraphicsQuality& quality);
    /// `image` resampled to exactly `size` by nearest neighbour (pixel centres).
    static QImage ScaleNearest(const QImage& image, const QSize& size);

    /// A new ARGB picture of `image` fitted into the box (ScaleToFit), high-quality
    /// bicubic. Null on failure.
    static QImage ScaleBitmap(const QImage& image, int boxWidth, int boxHeight);
    /// A new 24-bit picture of exactly `width` x `height`, black, with `image` fitted
    /// into it and centred (integer division). Null on failure.
    static QImage ScaleBitmapCentered(const QImage& image, int width, int height);
    /// A new ARGB picture of `image` fitted into the rectangle's size, display quality.
    static QImage ScaleBitmapToRect(const QImage& image, const QRect& rect);
    /// A new ARGB picture of the target's size: tiled with `image` when `tile`,
    /// otherwise the `source` part drawn onto all of it with `interpolation` (0..7).
    static QImage CopyBitmapRect(
        const QImage& image, const QRect& source, const QRect& target, bool tile, int interpolation);
    /// A new ARGB picture holding `image` turned by `angle` degrees (positive turns
    /// counter-clockwise on the screen) on `background`; never smaller than the picture.
    static QImage RotateBitmap(const QImage& image, double angle, Argb background);
    /// Where RotateBitmap puts a picture of size `source` turned by `angle`: the picture's
    /// origin and its two edge vectors in the turned picture's pixels, and that picture's size.
    struct RotatedPlacement
    {
        QPointF origin;
        QPointF edgeX;
        QPointF edgeY;
        QSize size;
    };
    static RotatedPlacement PlaceRotated(QSize source, double angle);
    /// A new opaque ARGB picture of `image` fitted into `box`: every pixel that is not
    /// fully opaque becomes `background` (not blended).
    static QImage KonvertToBitmap(const QImage& image, const QSize& box, Argb background);

    /// Where MittelwertFilter reports; every member may be empty.
    struct MittelwertAnzeige
    {
        std::function<void(int minimum, int maximum)> setRange;
        std::function<void(int position)> setPos;
        std::function<void(const QString& text)> setText;
    };
    /// Softens `bitmap` in place: 3 x 3 blocks set to the average of samples 3 pixels
    /// apart within the radii. False with both radii 0 (nothing changed) and for a null
    /// picture (reported as an error).
    static bool MittelwertFilter(
        QImage& bitmap, int radiusX, int radiusY, const MittelwertAnzeige& anzeige = {});

    /// Draws the `source` part of `image` scaled onto all of `target` through an
    /// off-screen picture cleared to `background` (display quality).
    static void DrawBitmapBuffered(
        QPainter& painter, const QImage& image, const QRect& target, const QRect& source, Argb background);
    /// A two-pixel sunken frame along the edges of `rect` (x, y, width, height): black
    /// left and top, white right and bottom, the right and bottom lines at x + width and
    /// y + height.
    static void DrawSunkenFrame(QPainter& painter, const QRect& rect);
    /// Draws `text` into the layout rectangle. A missing font or brush draws nothing and
    /// gives false; a missing format means top-left, word-wrapped.
    static bool DrawString(QPainter& painter, const QRect& rect, const QString& text, const QFont* font,
        const QBrush* brush, const QTextOption* format);
    static bool DrawStringF(QPainter& painter, const QRectF& rect, const QString& text, const QFont* font,
        const QBrush* brush, const QTextOption* format);
    /// A texture brush of `size` with a horizontal gradient from `colour1` at the left
    /// edge to `colour2` at the right; Qt::NoBrush for an empty size.
    static QBrush CreateGradientBrush(const QSize& size, Argb colour1, Argb colour2);
    /// Where the picture resource `id` of `type` lives among the program's Qt resources:
    /// ":/bitmaps/<type in lower case>/<id>.png" (":/bitmaps/textur/4711.png"). The file's
    /// content decides its format, the ".png" is only the name. Empty for a negative id
    /// or a type that is empty or holds anything but ASCII letters, digits and "_" (so no
    /// type reaches outside its folder).
    static QString BitmapResourcePath(int id, const char* type);
    /// The picture resource `id` of `type` (such as "TEXTUR" or "PNG") decoded from
    /// BitmapResourcePath; null when there is none or it does not decode.
    static QImage LoadBitmapResource(int id, const char* type);

    // ---- fixed lists of the dialogs ----

    /// The eight interpolation entries (mode, text) in combo order.
    static QList<std::pair<int, QString>> InterpolationEntries();
    /// The save formats (number, text): five, six with "Format wie Originaldatei".
    static QList<std::pair<int, QString>> FormatEntries(bool withOriginal);
    /// Extension of save format 0..4 (".bmp" ...); empty for any other number.
    static QString GetFormatExtension(int format);
    /// Radius and depth of sharpening level 1..3 (0.5, 1.0, 1.5 each); 0 and 0 else.
    static void GetScharfzeichnenFaktor(int level, float& factor1, float& factor2);
};
