/*
 * Composes the full-screen view of one picture as an image of the screen's size. Lesen gathers the
 * settings, and the constructor turns them into a font and, if wanted, a marker image.
 * BerechneBildRect turns the zoom mode into a target rectangle, which the caller hands to
 * Berechne. Berechne then paints from back to front: background and picture, picture number,
 * marker, caption, so the caption lies over everything else.
 */
#include "presentation/VollbildBild.h"

#include "core/image/UtilBitmap.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/Bild.h"
#include "core/search/ThesaurusDatei.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/ini/PrivateProfile.h"
#include "presentation/VollbildSymbole.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPen>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The caption box keeps this far from the screen's top or bottom edge.
constexpr qreal kVollbildTextRand = 20;
/// The box's area is shrunk by this on the left and the right.
constexpr int kVollbildTextEinzug = 5;

} // namespace

// Works without an ini too: `zahl` then returns each key's default, and font and brushes take the
// fallbacks below.
VollbildEinstellungen VollbildEinstellungen::Lesen(PrivateProfile* ini, int nDpiY)
{
    namespace V = SettingsKeys::VOLLBILD;
    VollbildEinstellungen e;
    const auto zahl = [ini](const SettingsKeys::IntKey& key) {
        return ini ? CIniFile::GetInt(*ini, key) : key.defaultValue;
    };
    if (ini)
        e.caption = CaptionLines::readSettings(*ini);
    e.textFarbe = ColorRef(quint32(zahl(V::TEXT_COLOR)));
    e.bMultiline = zahl(V::MULTILINE) != 0;
    e.bTextUnten = zahl(V::TEXTUNTEN) != 0;
    e.bBildnummer = zahl(V::BILDNUMMER) != 0;
    e.bKurzfassung = zahl(V::KURZFASSUNG) != 0;
    CUtilBitmap::GetScharfzeichnenFaktor(zahl(V::SCHARFZEICHNEN), e.fScharf1, e.fScharf2);

    const QString strSection = QString::fromLatin1(V::Section);
    // Replaces the whole font, so nothing from a failed read remains. The negative height asks for
    // the character height in pixels: 16 points at 96 dpi give -21.
    if (!ini || !CUtilUmgebung::ReadWriteLOGFONT(true, e.font, *ini, strSection, u"Font"_s)) {
        e.font = LogFont();
        e.font.lfHeight = -qRound(16.0 * nDpiY / 72.0);
        e.font.lfFaceName = u"Arial"_s;
    }
    e.brushBk = BRUSHDATEN::fromDefault(V::BrushBkDefault);
    e.hintergrund = BRUSHDATEN::fromDefault(SettingsKeys::Farben::VollbildBrushDefault);
    if (ini) {
        CPinsel::ReadWriteBRUSHDATEN(true, &e.brushBk, *ini, strSection, u"BrushBk"_s);
        CPinsel::ReadWriteBRUSHDATEN(true, &e.hintergrund, *ini,
            QString::fromLatin1(SettingsKeys::Farben::Section), u"VollbildBrush"_s);
    }
    return e;
}

// The font is made from the member because the parameter has already been moved from. This needs
// m_einstellungen declared before m_font, since members are initialised in order of declaration.
CVollbildBild::CVollbildBild(VollbildEinstellungen einstellungen)
    : m_einstellungen(std::move(einstellungen))
    , m_font(CUtilUmgebung::LogFontToQFont(m_einstellungen.font))
{
    // Without the setting the image stays null, which is how Kurzfassungausgabe knows to draw
    // nothing.
    if (m_einstellungen.bKurzfassung)
        m_kurzfassungBild = CVollbildSymbole::KurzfassungMarker();
}

// The first zoom flag set in the order tested here wins; with none set, the ratio nZaehler :
// nNenner applies. The result is centred and may be larger than the screen.
QRect CVollbildBild::BerechneBildRect(QSize bild, QSize client, const ZOOM_INFO& zoom)
{
    int w = bild.width();
    int h = bild.height();
    const int W = client.width();
    const int H = client.height();
    if (zoom.bOriginalMaxBildschirm) {
        // Only shrinks; a picture that fits keeps its own size.
        if (w > W || h > H)
            ScaleToFit(w, h, W, H);
    } else if (zoom.bFensterhoehe) {
        if (h > 0) {
            // The width is computed before h is overwritten, and in 64 bits so that the product
            // cannot overflow. A 6000 x 4000 picture on a height of 1080 becomes 1620 wide.
            w = int(qint64(H) * w / h);
            h = H;
        }
    } else if (zoom.bFensterbreite) {
        if (w > 0) {
            h = int(qint64(W) * h / w);
            w = W;
        }
    } else if (zoom.bFenster) {
        ScaleToFit(w, h, W, H);
    } else if (zoom.bGekachelt) {
        w = W;
        h = H;
    } else {
        // Unsigned, as the zoom bar's ratios always were; a denominator of 0 would divide by
        // zero and counts as 1 : 1.
        const quint32 zaehler = zoom.nNenner == 0 ? 1u : quint32(zoom.nZaehler);
        const quint32 nenner = zoom.nNenner == 0 ? 1u : quint32(zoom.nNenner);
        // Multiplied before dividing: 1 : 3 takes 1000 pixels to 333, while dividing first would
        // give 0.
        w = int(zaehler * quint32(w) / nenner);
        h = int(zaehler * quint32(h) / nenner);
    }
    // Negative for a picture wider than the screen: 3000 on 1920 starts at -540, cutting both
    // sides equally.
    const int links = (W - w) / 2;
    const int oben = (H - h) / 2;
    return QRect(links, oben, w, h);
}

// Returns a null image when the screen image cannot be made, for instance for an empty size. In
// the tiled mode `bildRect` and `offset` have no effect.
QImage CVollbildBild::Berechne(CBild& bild, QSize client, const QRect& bildRect, QPoint offset,
    const ZOOM_INFO& zoom, const QString& nummer) const
{
    QImage schirm(client, QImage::Format_ARGB32_Premultiplied);
    if (schirm.isNull())
        return schirm;
    schirm.fill(Qt::transparent);
    QPainter painter(&schirm);
    SetGraphicsQuality(painter);
    const QRect clientRect(QPoint(0, 0), client);
    if (zoom.bGekachelt) {
        // The tiled fill draws no background: the copies cover the whole picture.
        const bool bGeladen = bild.GetBitmap() != nullptr;
        // A bitmap made just for this fill is released again; one that was there before stays with
        // the picture.
        if (bild.MakeBitmap() && bild.GetBitmap()) {
            painter.fillRect(clientRect, QBrush(bild.GetBitmap()->image));
            if (!bGeladen)
                bild.FreeBitmap();
        }
    } else {
        const std::optional<QBrush> hintergrund
            = CPinsel::CreateBrush(m_einstellungen.hintergrund, clientRect);
        bild.DrawSharpened(painter, bildRect.translated(offset), clientRect, m_einstellungen.fScharf1,
            m_einstellungen.fScharf2, hintergrund ? &*hintergrund : nullptr);
    }
    Bildnummernausgabe(painter, client, nummer);
    Kurzfassungausgabe(painter, client, &bild);
    Textausgabe(painter, clientRect, &bild);
    // The painter must let go of the image before it is returned.
    painter.end();
    return schirm;
}

QString CVollbildBild::BildText(const CBild* pBild) const
{
    QStringList zeilen;
    CaptionLines::Sources quellen;
    quellen.thesaurusText
        = [](const CBild& bild) { return ThesaurusDatei::GetThesaurusText(bild.m_Thesaurus); };
    CaptionLines::GetBildtextZeilen(pBild, m_einstellungen.caption, nullptr, zeilen, quellen);
    QString text = zeilen.join(u'\n');
    // Trailing line breaks would make the measured box taller by empty lines.
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

QSizeF CVollbildBild::BerechneTextRect(const QString& text, const QRectF& rect) const
{
    const QFontMetricsF metrik(m_font);
    if (m_einstellungen.bMultiline)
        return metrik.boundingRect(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text).size();
    // The empty rectangle sets no width limit and nothing wraps, but line breaks in the text still
    // start new lines.
    return metrik.boundingRect(QRectF(), Qt::AlignHCenter | Qt::AlignTop, text).size();
}

void CVollbildBild::Textausgabe(QPainter& painter, const QRect& client, const CBild* pBild) const
{
    Textausgabe(painter, client, BildText(pBild), kVollbildTextEinzug, int(kVollbildTextRand));
}

// Measures the text, then draws box and text at the same place. Only the size of `client` enters
// the position, so it must begin at (0, 0), as it does in Berechne.
void CVollbildBild::Textausgabe(
    QPainter& painter, const QRect& client, const QString& text, int nOffsetX, int nOffsetY) const
{
    if (text.isEmpty())
        return;
    const QRect schmal = client.adjusted(nOffsetX, 0, -nOffsetX, 0);
    const QSizeF groesse = BerechneTextRect(text, QRectF(schmal));
    // Adding the inset back keeps the box centred on the screen: with 1920 pixels, an inset of 5
    // and a text 400 wide, x is 755 + 5 = 760.
    const qreal x = (schmal.width() - groesse.width()) * 0.5 + nOffsetX;
    const qreal y = m_einstellungen.bTextUnten ? client.height() - groesse.height() - nOffsetY : nOffsetY;
    const QRectF box(x, y, groesse.width(), groesse.height());
    // A gradient is laid out over the whole width, not over the box; type 9 gives no box.
    if (const std::optional<QBrush> brush = CPinsel::CreateBrush(m_einstellungen.brushBk, schmal)) {
        painter.fillRect(box, *brush);
        painter.setPen(QPen(QColor(0, 0, 0), 1.0));
        // Leaves drawRect only the outline, so it does not paint over the fill.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
    painter.setFont(m_font);
    // Set after the box, whose outline changed the pen to black.
    painter.setPen(m_einstellungen.textFarbe.toQColor());
    // Wrapped as it was measured; the box is widened by a pixel so that rounding never
    // wraps a line the measurement kept whole.
    const int nFlags = Qt::AlignHCenter | Qt::AlignTop | (m_einstellungen.bMultiline ? Qt::TextWordWrap : 0);
    painter.drawText(box.adjusted(-0.5, 0, 0.5, 0), nFlags, text);
}

void CVollbildBild::Bildnummernausgabe(QPainter& painter, QSize client, const QString& text) const
{
    if (!m_einstellungen.bBildnummer || text.isEmpty())
        return;
    // All measures follow the screen height: at 1920 x 1080 `a` is 27 and the number sits in a 270
    // x 54 field in the lower right corner. Below 40 pixels `a` is 0, which is no valid font size,
    // so nothing is drawn.
    const int a = client.height() / 40;
    if (a <= 0)
        return;
    const QRect rect(client.width() - 10 * a, client.height() - 2 * a, 10 * a, 2 * a);
    QFont font(u"Arial"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(a);
    painter.setFont(font);
    painter.setPen(QColor(0x00, 0xC0, 0x00));
    painter.drawText(rect, Qt::AlignCenter, text);
}

// Draws the marker in the lower left corner, crossed out in red when the picture lacks the flag or
// there is no picture. Returns the area covered, empty when no marker is shown.
QRect CVollbildBild::Kurzfassungausgabe(QPainter& painter, QSize client, const CBild* pBild) const
{
    if (m_kurzfassungBild.isNull())
        return {};
    const int w = m_kurzfassungBild.width();
    const int h = m_kurzfassungBild.height();
    const int y = client.height() - h;
    painter.drawImage(QPoint(0, y), m_kurzfassungBild);
    if (!pBild || !(pBild->m_nFlags & FLAG_KURZFASSUNG)) {
        painter.setPen(QPen(QColor(0xFF, 0, 0), 3.0));
        painter.drawLine(QPointF(5, y + 5), QPointF(w - 5, y + h - 5));
        painter.drawLine(QPointF(w - 5, y + 5), QPointF(5, y + h - 5));
    }
    return QRect(0, y, w, h);
}
