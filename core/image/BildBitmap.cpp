// The bitmap members of CBild: loading the picture, the thumbnail from the database or
// built from the file, drawing (plain, cached, sharpened, in parts), the clipboard and
// the frame count.
//
// Thumbnails are built at thumbnail size: when the picture bitmap is not held, the file
// is decoded right at the size wanted (CUtil::LoadScaledImage), so a 24-megapixel JPEG
// costs an eighth-size decode and never sits in memory whole.
//
// Paint path: the on-demand work may run inside a paint handler (the grid asks for a
// thumbnail size, draws a thumbnail). A modal box there would run an event loop that
// paints again and asks again, so inside a CPaintScope nothing asks: the size question
// is logged and the thumbnail built, a damaged stored thumbnail is logged and built
// again, a failed draw goes to the status bar.

#include "core/diag/Debug.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/FileThumbnail.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "core/services/StartOptions.h"
#include "platform/gdi/GdiBitmap.h"
#include "resources/StringTable.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <cmath>

namespace {

constexpr int kStringClipboard = 172;
constexpr int kStringThumbnailBeschaedigt = 238;
constexpr int kStringBildSehrGross = 341;
constexpr int kStringBildNichtAnzeigbar = 342;

/// Painting on a window happens only inside its paint handler.
bool paintsWindow(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device && device->devType() == QInternal::Widget;
}

/// True when no pixel of the 32-bit ARGB `image` lets anything through.
bool allOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

/// The thumbnail as the record keeps it: 32-bit ARGB. `opaque` tells whether every pixel is
/// opaque (always so for pictures without alpha, such as the stored JPEG thumbnails).
std::unique_ptr<QImage> asThumbnail(QImage image, bool& opaque)
{
    opaque = false;
    if (image.isNull())
        return nullptr;
    const bool hadAlpha = image.hasAlphaChannel();
    // RGB32 pixels are 0xffRRGGBB, already what ARGB32 holds for them (the stored JPEG
    // thumbnails come so): renamed, not copied.
    if (image.format() == QImage::Format_RGB32)
        image.reinterpretAsFormat(QImage::Format_ARGB32);
    else if (image.format() != QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32);
    opaque = !hadAlpha || allOpaque(image);
    return std::make_unique<QImage>(std::move(image));
}

/// The large-picture question ([Allgemein] WarnSize, read now) for a picture of `real`
/// pixels named `name`: true when the thumbnail is to be built. Never asked while
/// painting (logged, built); "no" builds it, as the question is worded.
bool mayBuildLargeThumbnail(const QString& name, const QSize& real)
{
    const int warnSize = CIniFile::GetProgramInt(SettingsKeys::Allgemein::WarnSize);
    if (!FileThumbnail::IsAboveLimit(real, qint64(warnSize) * 1000000))
        return true;
    if (CPaintScope::IsPainting()) {
        DEBUG_MELDUNG("Sehr grosses Bild beim Zeichnen: %dx%d, Miniaturbild wird ohne Frage erstellt",
            real.width(), real.height());
        return true;
    }
    return ProgMessageBox(
               CRueckmeldung::ART_JA_NEIN, kStringBildSehrGross, { name, real.width(), real.height() })
        == CRueckmeldung::IDNO;
}

/// Pixels around a part that the sharpening filter needs to see, so the part looks as it
/// does in the sharpened whole picture.
int sharpenMargin(float radius)
{
    return int(std::ceil(radius * 4.0f)) + 2;
}

} // namespace

// ---- loading ----

bool CBild::MakeBitmap()
{
    if (m_pBitmap)
        return true;
    const QString path = GetBildPath();
    m_pBitmap = CUtilBitmap::LoadBitmapFile(path);
    if (!m_pBitmap)
        DEBUG_MELDUNG("Bitmap == NULL in CBild::MakeBitmap (%s)", qUtf8Printable(path));
    return m_pBitmap != nullptr;
}

bool CBild::LoadBitmap(const QString& path, bool makeThumbnail)
{
    FreeBitmap();
    m_pBitmap = CUtilBitmap::LoadBitmapFile(path);
    if (!m_pBitmap || m_pBitmap->image.width() == 0 || m_pBitmap->image.height() == 0) {
        FreeBitmap();
        return false;
    }
    SetBildSize(m_pBitmap->image.width(), m_pBitmap->image.height());
    if (makeThumbnail) {
        MakeThumbnail(path);
        if (m_pThumbnail)
            SetThumbnailSize(m_pThumbnail->width(), m_pThumbnail->height());
    }
    SetDatumFromProperty(TAG_DATUM_DIGITALISIERT);
    return true;
}

bool CBild::SetBitmap(const QImage& image)
{
    FreeBitmap();
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return false;
    m_pBitmap = std::make_unique<GdiBitmap>();
    m_pBitmap->image = image;
    SetBildSize(image.width(), image.height());
    MakeThumbnail();
    if (m_pThumbnail)
        SetThumbnailSize(m_pThumbnail->width(), m_pThumbnail->height());
    return true;
}

void CBild::FreeBitmap()
{
    m_pBitmap.reset();
    m_pCachedBitmap.reset();
}

bool CBild::AdoptBitmap(std::unique_ptr<GdiBitmap> bitmap)
{
    if (m_pBitmap || !bitmap || bitmap->image.isNull())
        return false;
    m_pBitmap = std::move(bitmap);
    return true;
}

void CBild::FreeCachedBitmap()
{
    m_pCachedBitmap.reset();
}

void CBild::CountFrames()
{
    if (!m_pBitmap)
        return;
    m_nFrames = quint16(std::clamp(m_pBitmap->frameCount, 1, 0xFFFF));
    SetOption(QStringLiteral("F="), QString::number(m_nFrames));
}

// ---- thumbnails ----

bool CBild::IsThumbnailIntern()
{
    return StartOptions::current().thumbnailIntern;
}

QSize CBild::GetThumbnailSize()
{
    if (m_nThumbBreite == 0 && m_nThumbHoehe == 0)
        MakeThumbnail();
    return ThumbnailSize();
}

void CBild::FitThumbnailSize(int& width, int& height)
{
    if (width > THUMBNAIL_MAX || height > THUMBNAIL_MAX)
        ScaleToFit(width, height, THUMBNAIL_MAX, THUMBNAIL_MAX);
    if (width == 0)
        width = 1;
    if (height == 0)
        height = 1;
}

void CBild::MakeThumbnail(const QString& name)
{
    if (m_pThumbnail)
        return;
    IBildDokument* pDokument = BildServices::GetDokument();
    if (pDokument) {
        QImage stored;
        const auto status = pDokument->ReadThumbnail(*this, stored);
        if (status == IBildDokument::ThumbnailStatus::Gelesen && !stored.isNull()) {
            m_pThumbnail = asThumbnail(std::move(stored), m_bThumbnailOpaque);
            SetThumbnailSize(m_pThumbnail->width(), m_pThumbnail->height());
            return;
        }
        if (status == IBildDokument::ThumbnailStatus::Beschaedigt) {
            if (CPaintScope::IsPainting())
                DEBUG_MELDUNG("Miniaturbild von Pkey=%lld beschaedigt, wird neu erstellt", m_nKey);
            else
                ProgMessageBox(CRueckmeldung::ART_FEHLER, kStringThumbnailBeschaedigt);
        }
    }
    CreateThumbnail(name);
    if (m_pThumbnail && pDokument)
        pDokument->WriteThumbnail(*this, *m_pThumbnail);
}

void CBild::CreateThumbnail(const QString& name)
{
    if (m_pThumbnail)
        return;
    if (!m_pBitmap) {
        // The file is only probed here and decoded at thumbnail size by the same function
        // the thumbnail maker's workers run, after the question that only this thread may
        // ask.
        FileThumbnail::Input input;
        input.path = GetBildPath();
        input.storedSize = GetBildSize();
        input.intern = IsThumbnailIntern();
        QSize real;
        if (input.path.isEmpty() || !CUtilBitmap::GetBildSize(input.path, real)) {
            DEBUG_MELDUNG("CBild::CreateThumbnail: kein Bild (%s)", qUtf8Printable(input.path));
            return;
        }
        if (real.isEmpty() || (!input.intern && !mayBuildLargeThumbnail(name, real)))
            return;
        FileThumbnail::Result made = FileThumbnail::MakeProbed(input, real);
        m_pThumbnail = asThumbnail(std::move(made.thumbnail), m_bThumbnailOpaque);
        if (m_pThumbnail)
            SetThumbnailSize(m_pThumbnail->width(), m_pThumbnail->height());
        return;
    }

    // The held picture is scaled.
    const QSize real = m_pBitmap->image.size();
    if (real.isEmpty())
        return;
    const bool intern = IsThumbnailIntern();
    if (!intern && !CUtilBitmap::IsMetafile(*m_pBitmap) && !mayBuildLargeThumbnail(name, real))
        return;
    m_pThumbnail = asThumbnail(ThumbnailAusBitmap(*m_pBitmap, GetBildSize(), intern), m_bThumbnailOpaque);
    if (m_pThumbnail)
        SetThumbnailSize(m_pThumbnail->width(), m_pThumbnail->height());
}

QImage CBild::ThumbnailAusBitmap(const GdiBitmap& bitmap, const QSize& storedSize, bool intern)
{
    const QSize real = bitmap.image.size();
    if (real.isEmpty())
        return QImage();
    const QSize box = FileThumbnail::Box(storedSize, real);
    const GraphicsQuality quality = GraphicsQuality::ForMode(InterpolationModeHighQualityBicubic);
    if (intern) {
        // The camera's own thumbnail, stretched to the box like the Windows loader did;
        // without one the picture itself is scaled to the box.
        const QImage embedded = CUtilBitmap::ReadEmbeddedThumbnail(bitmap.properties);
        return embedded.isNull() ? CUtilBitmap::ScaleImage(bitmap.image, box, quality)
                                 : embedded.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // CUtil::ScaleBitmap's fit, with a side that truncates to 0 kept at 1.
    QSize fitted = real;
    ScaleToFit(fitted, box.width(), box.height());
    return CUtilBitmap::ScaleImage(bitmap.image, fitted.expandedTo(QSize(1, 1)), quality);
}

void CBild::FreeThumbnail()
{
    if (!m_pThumbnail)
        return;
    m_pThumbnail.reset();
    // The shown list counts the thumbnail bytes it holds.
    if (IBildDokument* pDokument = BildServices::GetDokument())
        pDokument->ThumbnailFreigegeben(this);
}

bool CBild::AdoptThumbnail(QImage thumbnail)
{
    if (m_pThumbnail || thumbnail.isNull())
        return false;
    m_pThumbnail = asThumbnail(std::move(thumbnail), m_bThumbnailOpaque);
    SetThumbnailSize(m_pThumbnail->width(), m_pThumbnail->height());
    return true;
}

void CBild::RenewThumbnail()
{
    FreeThumbnail();
    CreateThumbnail();
}

void CBild::LimitThumbnails()
{
    if (IBildDokument* pDokument = BildServices::GetDokument())
        pDokument->LimitThumbnails(this);
}

// ---- drawing ----

void CBild::ReportDrawFailure(const char* status) const
{
    DEBUG_MELDUNG("CBild::Draw Pkey=%lld: %s", m_nKey, status);
    if (CPaintScope::IsPainting()) {
        Rueckmeldung().ProgMessageBox(
            CRueckmeldung::ART_STATUSZEILE, StringTable::load(kStringBildNichtAnzeigbar));
        return;
    }
    Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER,
        StringTable::load(kStringBildNichtAnzeigbar) + QStringLiteral("\r\n") + QString::fromLatin1(status));
}

bool CBild::Draw(QPainter& painter, const QRectF& rect, bool keepBitmap)
{
    const CPaintScope scope(paintsWindow(painter));
    const CMyWaitCursor wait;
    const GraphicsQuality quality = SetGraphicsQuality(painter);
    const char* status = nullptr;
    if (!MakeBitmap())
        status = "InvalidParameter";
    else if (!CUtilBitmap::DrawImage(painter, rect, m_pBitmap->image, quality))
        status = "WrongState";
    if (status) {
        m_pBitmap.reset();
        ReportDrawFailure(status);
        return false;
    }
    if (!keepBitmap)
        m_pBitmap.reset();
    return true;
}

bool CBild::MakeCachedBitmap(QPainter& target, const QRect& box)
{
    const CPaintScope scope(paintsWindow(target));
    const CMyWaitCursor wait;
    m_pCachedBitmap.reset();
    if (!MakeBitmap())
        return false;
    const QSize picture = m_pBitmap->image.size();
    if (box.width() >= picture.width() && box.height() >= picture.height())
        return false;
    if (box.isEmpty())
        return false;
    // Made at the target's pixel density, so it is drawn 1:1 at the box's position.
    const qreal ratio = target.device() ? target.device()->devicePixelRatio() : 1.0;
    QImage cached(box.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (cached.isNull()) {
        m_pBitmap.reset();
        return false;
    }
    cached.setDevicePixelRatio(ratio);
    cached.fill(Qt::transparent);
    {
        QPainter painter(&cached);
        const GraphicsQuality quality = SetGraphicsQuality(painter);
        if (!CUtilBitmap::DrawImage(
                painter, QRectF(QPointF(0, 0), QSizeF(box.size())), m_pBitmap->image, quality)) {
            m_pBitmap.reset();
            return false;
        }
    }
    m_pCachedBitmap = std::make_unique<QImage>(std::move(cached));
    return true;
}

bool CBild::DrawBitmap(QPainter& painter, const QRectF& rect)
{
    const CPaintScope scope(paintsWindow(painter));
    bool drawn = false;
    if (MakeBitmap()) {
        const GraphicsQuality quality = SetGraphicsQuality(painter);
        drawn = CUtilBitmap::DrawImage(painter, rect, m_pBitmap->image, quality);
    }
    m_pBitmap.reset();
    return drawn;
}

void CBild::DrawThumbnail(QPainter& painter, const QRectF& rect)
{
    const CPaintScope scope(paintsWindow(painter));
    MakeThumbnail();
    if (m_pThumbnail) {
        const GraphicsQuality quality = SetThumbnailGraphicsQuality(painter);
        if (m_bThumbnailOpaque) {
            // Opaque ARGB pixels are RGB32 pixels: seen as such (no copy), the painter copies
            // whole rows instead of premultiplying every pixel on the way.
            const QImage rgb(m_pThumbnail->constBits(), m_pThumbnail->width(), m_pThumbnail->height(),
                m_pThumbnail->bytesPerLine(), QImage::Format_RGB32);
            CUtilBitmap::DrawImage(painter, rect, rgb, quality);
        } else {
            CUtilBitmap::DrawImage(painter, rect, *m_pThumbnail, quality);
        }
    }
    LimitThumbnails();
}

void CBild::DrawMaybeSharpened(
    QPainter& painter, const QRectF& target, const QRect& source, float radius, float depth)
{
    const QImage& image = m_pBitmap->image;
    const QRect part = source.isNull() ? image.rect() : source;
    const GraphicsQuality quality = SetGraphicsQuality(painter);
    const UnsharpMaskFunction unsharpMask = BildServices::GetUnsharpMask();
    if (radius > 0 && depth > 0 && unsharpMask) {
        // Only the part and the margin the filter reads around it are sharpened.
        const int margin = sharpenMargin(radius);
        const QRect area = part.adjusted(-margin, -margin, margin, margin).intersected(image.rect());
        if (!area.isEmpty()) {
            const QImage sharpened
                = unsharpMask(area == image.rect() ? image : image.copy(area), radius, depth);
            if (!sharpened.isNull()) {
                CUtilBitmap::DrawImage(
                    painter, target, sharpened, QRectF(part.translated(-area.topLeft())), quality);
                return;
            }
        }
    }
    CUtilBitmap::DrawImage(painter, target, image, QRectF(part), quality);
}

void CBild::DrawSharpened(QPainter& painter, const QRect& target, const QRect& background, float radius,
    float depth, const QBrush* brush)
{
    const CPaintScope scope(paintsWindow(painter));
    if (brush)
        painter.fillRect(background, *brush);
    if (!MakeBitmap())
        return;
    DrawMaybeSharpened(painter, QRectF(target), QRect(), radius, depth);
}

void CBild::DrawSharpenedPart(QPainter& painter, const QRect& source, const QRect& target, float radius,
    float depth, const QBrush* brush)
{
    const CPaintScope scope(paintsWindow(painter));
    if (brush)
        painter.fillRect(target, *brush);
    if (!MakeBitmap() || source.isEmpty())
        return;
    DrawMaybeSharpened(painter, QRectF(target), source, radius, depth);
}

QImage CBild::MakeHBitmap()
{
    if (!MakeBitmap())
        return {};
    QImage bitmap(m_pBitmap->image.size(), QImage::Format_RGB32);
    if (bitmap.isNull()) {
        m_pBitmap.reset();
        return bitmap;
    }
    bitmap.fill(Qt::black);
    QPainter painter(&bitmap);
    if (!DrawBitmap(painter, QRectF(bitmap.rect())))
        return {};
    painter.end();
    return bitmap;
}

bool CBild::CopyToClipboard()
{
    const QImage bitmap = MakeHBitmap();
    if (bitmap.isNull())
        return false;
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::clipboard()
        : nullptr;
    if (clipboard) {
        clipboard->setImage(bitmap);
        const QMimeData* data = clipboard->mimeData();
        if (data && data->hasImage())
            return true;
    }
    ProgMessageBox(CRueckmeldung::ART_FEHLER, kStringClipboard);
    return false;
}
