#include "platform/wmf/MetafileRenderer.h"

#include "platform/wmf/WmfBild.h"

#include <QtCore/QRectF>
#include <QtCore/QtEndian>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <limits>

namespace {

constexpr double kDpi = 96.0;

// libwmf draws text with FreeType and looks its fonts up by PostScript name. Without the
// URW Type 1 fonts it asks for, it refuses every metafile, text or not, so the base
// PostScript names are mapped to the DejaVu faces every desktop here has.
char g_dejavuDir[] = "/usr/share/fonts/truetype/dejavu";
char g_urwDir[] = "/usr/share/fonts/type1/urw-base35";
char* g_fontDirs[] = { g_dejavuDir, g_urwDir, nullptr };

struct FontName
{
    const char* postScript;
    const char* file;
};
constexpr FontName kFonts[] = {
    { "Times-Roman", "DejaVuSerif.ttf" },
    { "Times-Bold", "DejaVuSerif-Bold.ttf" },
    { "Times-Italic", "DejaVuSerif-Italic.ttf" },
    { "Times-BoldItalic", "DejaVuSerif-BoldItalic.ttf" },
    { "Helvetica", "DejaVuSans.ttf" },
    { "Helvetica-Bold", "DejaVuSans-Bold.ttf" },
    { "Helvetica-Oblique", "DejaVuSans-Oblique.ttf" },
    { "Helvetica-BoldOblique", "DejaVuSans-BoldOblique.ttf" },
    { "Courier", "DejaVuSansMono.ttf" },
    { "Courier-Bold", "DejaVuSansMono-Bold.ttf" },
    { "Courier-Oblique", "DejaVuSansMono-Oblique.ttf" },
    { "Courier-BoldOblique", "DejaVuSansMono-BoldOblique.ttf" },
    { "Symbol", "DejaVuSans.ttf" },
};

/// The font table handed to libwmf, which wants writable strings; built once.
wmfMapping* psFonts()
{
    static wmfMapping* table = [] {
        static QByteArray names[std::size(kFonts) * 2];
        static wmfMapping mapping[std::size(kFonts) + 1] {};
        for (size_t i = 0; i < std::size(kFonts); ++i) {
            names[2 * i] = kFonts[i].postScript;
            names[2 * i + 1] = kFonts[i].file;
            mapping[i] = { names[2 * i].data(), names[2 * i + 1].data(), FT_ENCODING_UNICODE };
        }
        mapping[std::size(kFonts)] = { nullptr, nullptr, FT_ENCODING_NONE };
        return mapping;
    }();
    return table;
}

int appendToBuffer(void* context, char* buffer, int length)
{
    static_cast<QByteArray*>(context)->append(buffer, length);
    return length;
}

/// One libwmf player on the gd device, reading `data` (which must outlive it).
class Player
{
public:
    explicit Player(QByteArray& data)
    {
        wmfAPI_Options options {};
        options.function = wmf_gd_function;
        options.fontdirs = g_fontDirs;
        options.font.ps = psFonts();
        // Unknown or odd records are skipped as Windows skips them; nothing is printed.
        const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP
            | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&m_api, flags, &options) != wmf_E_None) {
            if (m_api)
                wmf_api_destroy(m_api);
            m_api = nullptr;
            return;
        }
        m_ok = wmf_mem_open(m_api, reinterpret_cast<unsigned char*>(data.data()), long(data.size()))
                == wmf_E_None
            && wmf_scan(m_api, 0, &m_bbox) == wmf_E_None;
    }
    ~Player()
    {
        if (m_api)
            wmf_api_destroy(m_api); // also frees the gd picture
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    bool ok() const { return m_api && m_ok; }

    QSize naturalSize()
    {
        unsigned int width = 0, height = 0;
        if (wmf_display_size(m_api, &width, &height, kDpi, kDpi) != wmf_E_None)
            return {};
        return MetafileRenderer::Capped(QSize(int(std::min(width, unsigned(std::numeric_limits<int>::max()))),
            int(std::min(height, unsigned(std::numeric_limits<int>::max())))));
    }

    QImage render(const QSize& size)
    {
        // The device hands its picture over as PNG bytes: a gd picture taken over
        // directly could not be freed again, libwmf does not export gd's destructor.
        QByteArray png;
        wmf_gd_t* device = WMF_GD_GetData(m_api);
        device->type = wmf_gd_png;
        device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
        device->sink.context = &png;
        device->sink.function = appendToBuffer;
        device->bbox = m_bbox;
        device->width = unsigned(size.width());
        device->height = unsigned(size.height());
        if (wmf_play(m_api, 0, &m_bbox) != wmf_E_None || png.isEmpty())
            return {};
        const QImage image = QImage::fromData(png, "PNG");
        if (image.size() != size)
            return {};
        return image.convertToFormat(QImage::Format_ARGB32);
    }

private:
    wmfAPI* m_api = nullptr;
    wmfD_Rect m_bbox {};
    bool m_ok = false;
};

// ---- enhanced metafiles ----

/// The picture frame of an EMF header (0.01 mm, inclusive) at 96 dpi; the bounds in
/// device pixels when the frame is empty.
QSize emfFrameSize(const QByteArray& data)
{
    if (data.size() < 40)
        return {};
    const auto at = [&](int offset) { return qint64(qFromLittleEndian<qint32>(data.constData() + offset)); };
    const qint64 frameWidth = at(32) - at(24);
    const qint64 frameHeight = at(36) - at(28);
    if (frameWidth > 0 && frameHeight > 0)
        return QSize(int(std::clamp<qint64>(std::llround(frameWidth * kDpi / 2540.0), 1, 1 << 20)),
            int(std::clamp<qint64>(std::llround(frameHeight * kDpi / 2540.0), 1, 1 << 20)));
    const qint64 boundsWidth = at(16) - at(8) + 1;
    const qint64 boundsHeight = at(20) - at(12) + 1;
    if (boundsWidth > 0 && boundsHeight > 0)
        return QSize(
            int(std::min<qint64>(boundsWidth, 1 << 20)), int(std::min<qint64>(boundsHeight, 1 << 20)));
    return {};
}

/// The EMF as SVG text; empty when the converter fails.
QByteArray emfToSvg(const QByteArray& data, const QSize& size)
{
    QByteArray copy(data); // the converter reads through a non-const pointer
    char nameSpace[] = "svg";
    generatorOptions options {};
    options.nameSpace = nameSpace;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = size.width();
    options.imgHeight = size.height();
    char* out = nullptr;
    size_t outLength = 0;
    const int ok = emf2svg(copy.data(), size_t(copy.size()), &out, &outLength, &options);
    QByteArray svg;
    if (ok && out)
        svg = QByteArray(out, qsizetype(outLength));
    std::free(out);
    return svg;
}

QImage renderEmf(const QByteArray& data, const QSize& size)
{
    const QByteArray svg = emfToSvg(data, size);
    if (svg.isEmpty())
        return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QSize MetafileRenderer::Capped(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    const int longest = std::max(size.width(), size.height());
    if (longest <= WmfBild::kMaxKante)
        return size;
    const double factor = double(WmfBild::kMaxKante) / longest;
    return QSize(std::max(1, int(std::lround(size.width() * factor))),
        std::max(1, int(std::lround(size.height() * factor))));
}

QSize MetafileRenderer::NaturalSize(Art art, const QByteArray& data)
{
    if (art == Art::Emf)
        return Capped(emfFrameSize(data));
    QByteArray copy(data); // libwmf reads through a non-const pointer
    Player player(copy);
    return player.ok() ? player.naturalSize() : QSize();
}

QImage MetafileRenderer::Render(Art art, const QByteArray& data, const QSize& size)
{
    if (art == Art::Emf) {
        const QSize target = Capped(size.isEmpty() ? emfFrameSize(data) : size);
        return target.isEmpty() ? QImage() : renderEmf(data, target);
    }
    QByteArray copy(data);
    Player player(copy);
    if (!player.ok())
        return {};
    const QSize target = size.isEmpty() ? player.naturalSize() : Capped(size);
    if (target.isEmpty())
        return {};
    return player.render(target);
}
