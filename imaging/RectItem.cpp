/*
 * Lays out, paints and stores one text object. Draw first asks Planen for the integer rectangle,
 * the fitted font and the text box, then paints picture, background, text and border in that
 * order. Planen gets the font from FitFont, which tries heights with MessText until one suits the
 * box. A cache passed in by the caller spares repeated fitting and decoding. Schreibe and Lies are
 * a pair: they must handle the same fields in the same order.
 */
#include "imaging/RectItem.h"

#include "core/image/UtilBitmap.h"
#include "core/util/UtilPfad.h"
#include "imaging/TextobjektDatei.h"
#include "platform/values/StoredText.h"

#include <QtCore/QFileInfo>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextOption>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSchriftEintraege = 256;
constexpr size_t kBildEintraege = 8;
// The old measuring layout; lines do not wrap, so it only anchors the measurement.
constexpr double kMessBreite = 10000.0;

// Any value other than 0 and 2 centres, which matches how Planen places the text box.
Qt::Alignment Ausrichtung(int nAlignment)
{
    switch (nAlignment) {
    case 0:
        return Qt::AlignLeft;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignHCenter;
    }
}

/// The picture with every colour raised by 51 and the constant alpha `nTransparenz`, whatever
/// its own alpha (the old colour matrix: alpha row 0, translation 0.2, 0.2, 0.2, t / 255).
QImage Transparent(const QImage& quelle, int nTransparenz)
{
    // Straight alpha, not premultiplied, so the colours can be raised independently of the alpha.
    // The first scanLine call detaches shared pixels, so the source picture stays unchanged.
    QImage bild = quelle.convertToFormat(QImage::Format_ARGB32);
    const quint32 alpha = quint32(qBound(0, nTransparenz, 255)) << 24;
    for (int y = 0; y < bild.height(); ++y) {
        auto* zeile = reinterpret_cast<quint32*>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x) {
            const quint32 p = zeile[x];
            // A component of 100 becomes 151; 230 would become 281 and is held at 255, since a
            // carry would spill into the neighbouring component.
            const quint32 r = std::min(255u, ((p >> 16) & 0xFF) + 51);
            const quint32 g = std::min(255u, ((p >> 8) & 0xFF) + 51);
            const quint32 b = std::min(255u, (p & 0xFF) + 51);
            zeile[x] = alpha | (r << 16) | (g << 8) | b;
        }
    }
    return bild;
}

/// The text with Windows line ends ("\r\n", as the old edit fields stored them) as plain breaks.
QString Zeilen(const QString& text)
{
    QString zeilen = text;
    // The pairs must go first: replacing single returns first would turn one "\r\n" into two
    // breaks.
    zeilen.replace(u"\r\n"_s, u"\n"_s);
    zeilen.replace(u'\r', u'\n');
    return zeilen;
}

// Builds the cache key of a fitted font. The doubles are written with 17 digits, enough to tell
// any two different values apart. The text is filled in last, so a "%1" inside it is not taken for
// a placeholder.
QString SchriftSchluessel(const CRectItem& o, double bw, double bh, int nMode)
{
    const LogFont& f = o.m_font;
    return u"%1|%2|%3|%4|%5|%6|%7|%8|%9"_s.arg(f.lfFaceName)
        .arg(f.lfHeight)
        .arg(f.lfWeight)
        .arg(int(f.lfItalic) | int(f.lfUnderline) << 1 | int(f.lfStrikeOut) << 2 | int(f.lfQuality) << 8
            | int(f.lfPitchAndFamily) << 16)
        .arg(bw, 0, 'g', 17)
        .arg(bh, 0, 'g', 17)
        .arg(nMode)
        .arg(o.m_dScale, 0, 'g', 17)
        .arg(o.m_strText);
}

} // namespace

CRectItem::CRectItem()
{
    m_font.lfHeight = -16;
    m_font.lfWeight = 400;
    m_font.lfCharSet = 1;
    m_font.lfFaceName = u"Arial"_s;
}

CRectItem::~CRectItem() = default;

bool CRectItem::operator==(const CRectItem& o) const
{
    // The floating-point fields are compared exactly, so an object with a NaN coordinate is not
    // even equal to itself.
    return m_x == o.m_x && m_y == o.m_y && m_fBreite == o.m_fBreite && m_fHoehe == o.m_fHoehe
        && m_nLayoutBreite == o.m_nLayoutBreite && m_nLayoutHoehe == o.m_nLayoutHoehe
        && m_nFitMode == o.m_nFitMode && m_strText == o.m_strText && m_nAlignment == o.m_nAlignment
        && m_strName == o.m_strName && m_font == o.m_font && m_brushText == o.m_brushText
        && m_brushBk == o.m_brushBk && m_brushRand == o.m_brushRand && m_nRandBreite == o.m_nRandBreite
        && m_strBildDatei == o.m_strBildDatei && m_nSeitenverhaeltnis == o.m_nSeitenverhaeltnis
        && m_nTransparenz == o.m_nTransparenz && m_dScale == o.m_dScale;
}

// ---- geometry ----

namespace {

// Coordinates far beyond any picture (from a damaged or hostile file) are held to this, so no
// conversion or sum overflows.
constexpr double kGrenze = 1 << 28;

/// `v` truncated toward zero and held to ±kGrenze (NaN gives 0).
int Ganz(double v)
{
    // Written as a negated comparison because every comparison with NaN is false; NaN thus lands
    // here and never reaches the cast to int.
    if (!(v > -kGrenze))
        return std::isnan(v) ? 0 : -int(kGrenze);
    if (!(v < kGrenze))
        return int(kGrenze);
    return int(v);
}

} // namespace

QRect CRectItem::GetRect() const
{
    const int l = Ganz(m_x), t = Ganz(m_y);
    // Position and size are truncated separately, so the size does not change while an object is
    // moved by fractions. Left 10.7 and width 5.6 give left 10 and width 5, that is pixels 10 to
    // 14. Both parts are at most 2^28, so the sum fits an int.
    const int r = l + Ganz(m_fBreite), b = t + Ganz(m_fHoehe);
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

void CRectItem::SetRect(const QRect& rect)
{
    m_x = float(rect.left());
    m_y = float(rect.top());
    m_fBreite = float(rect.width());
    m_fHoehe = float(rect.height());
}

void CRectItem::Offset(int dx, int dy)
{
    m_x += float(dx);
    m_y += float(dy);
}

void CRectItem::SetLayout(double dScale, int nBreite, int nHoehe)
{
    m_dScale = dScale;
    m_nLayoutBreite = nBreite;
    m_nLayoutHoehe = nHoehe;
}

void CRectItem::Rescale(double dScale, int nBreite, int nHoehe)
{
    // Without an old layout size there is no ratio, and only the new layout is stored. From width
    // 400 to 800 an x of 50 becomes 100. Font height and border width are left alone, because they
    // follow m_dScale when drawn.
    if (m_nLayoutBreite > 0 && m_nLayoutHoehe > 0) {
        const double fx = double(nBreite) / m_nLayoutBreite;
        const double fy = double(nHoehe) / m_nLayoutHoehe;
        m_x = float(m_x * fx);
        m_fBreite = float(m_fBreite * fx);
        m_y = float(m_y * fy);
        m_fHoehe = float(m_fHoehe * fy);
    }
    SetLayout(dScale, nBreite, nHoehe);
}

// ---- fonts ----

QFont CRectItem::QtSchrift(const LogFont& font, int nHoehe)
{
    // Works on a copy, so the object's nominal height survives every fitting.
    LogFont lf = font;
    lf.lfHeight = nHoehe;
    return CUtilUmgebung::LogFontToQFont(lf);
}

QSizeF CRectItem::MessText(const QString& text, const LogFont& font, int nHoehe)
{
    // Measured on a 96-dpi picture, so the result does not depend on the screen.
    static const QImage messBild = [] {
        // One pixel is enough, since only the resolution is used; the picture is created on the
        // first call and shared by all later ones.
        QImage bild(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 96 dots per inch are 96 / 0.0254 = 3779.5 dots per metre, rounded up.
        bild.setDotsPerMeterX(3780);
        bild.setDotsPerMeterY(3780);
        return bild;
    }();
    const QFontMetricsF fm(QtSchrift(font, nHoehe), &messBild);
    // Lines break where the text breaks them (as it is drawn), never by the measuring width.
    const QRectF r = fm.boundingRect(QRectF(0, 0, kMessBreite, kMessBreite), Qt::AlignLeft, Zeilen(text));
    return r.size();
}

CRectItem::Schrift CRectItem::FitFont(double bw, double bh, int nMode) const
{
    Schrift ergebnis;
    if (m_strText.isEmpty())
        return ergebnis;
    // Height -16 at scale 1.5 starts the search at -24. The sign stays through all steps, so the
    // tests on size use the absolute value.
    const int nNominal = Ganz(m_font.lfHeight * m_dScale);
    double s = nNominal;
    if (std::fabs(s) < 2)
        return ergebnis;
    // With a nonzero mode the first measurement sets the direction. If it fits, the font grows
    // until one step fails, and the last fitting size is returned. If it fails, the font shrinks
    // to the first size that fits. The two flags keep the search from turning round.
    bool bGepasst = false, bVersagt = false;
    Schrift gemerkt;
    for (;;) {
        const double step = s * 0.1;
        // The search value keeps its fraction and only the measured height is whole. In whole
        // pixels a height of 9 would grow to 9.9, be cut to 9 again and never move on.
        const int nHoehe = int(s);
        const QSizeF groesse = MessText(m_strText, m_font, nHoehe);
        // A text exactly as large as the box does not count as fitting.
        const bool bPasst = groesse.height() < bh && groesse.width() < bw;
        const Schrift jetzt { true, nHoehe, groesse.width(), groesse.height() };
        if (nMode == 0) {
            if (bPasst)
                return jetzt;
            s -= step;
        } else if (bPasst && !bVersagt) {
            bGepasst = true;
            // Starting at -24, the next try is -26.4, measured at -26. If that fits and the
            // following -29.04, measured at -29, does not, the result is height -26.
            gemerkt = jetzt;
            // A font higher than the box cannot fit: growing stops there, also where the
            // measurement would not say so (a box larger than the measuring layout).
            if (std::fabs(s + step) > bh)
                return gemerkt;
            s += step;
        } else if (bPasst) {
            return jetzt;
        } else if (!bGepasst) {
            bVersagt = true;
            s -= step;
        } else {
            return gemerkt;
        }
        // Ends the shrinking when even a tiny font is too large; the empty result makes Draw leave
        // the text out.
        if (std::fabs(s) < 2)
            return Schrift();
    }
}

// ---- drawing ----

CRectItem::Plan CRectItem::Planen(CRectItemCache* cache) const
{
    Plan plan;
    plan.rect = GetRect();
    const int W = plan.rect.width(), H = plan.rect.height();
    const double B = m_nRandBreite * m_dScale;
    plan.dRand = B;
    // When the border takes up the whole width or height, no font is fitted and the plan has no
    // text. With width 20 and a border of 10 nothing is left inside; the border is still drawn.
    if (W - 2 * B > 0 && H - 2 * B > 0) {
        const double bw = W - 2 * B, bh = H - 2 * B;
        // Every nonzero mode behaves alike, so they share one cache key.
        const int nMode = m_nFitMode != 0 ? 1 : 0;
        if (cache) {
            const QString strSchluessel = SchriftSchluessel(*this, bw, bh, nMode);
            if (const Schrift* pSchrift = cache->FindeSchrift(strSchluessel)) {
                plan.schrift = *pSchrift;
            } else {
                plan.schrift = FitFont(bw, bh, nMode);
                // A result without text is stored too, so a text that fits nowhere is not measured
                // again on each drawing.
                cache->MerkeSchrift(strSchluessel, plan.schrift);
                ++cache->nGefittet;
            }
        } else {
            plan.schrift = FitFont(bw, bh, nMode);
        }
    }
    if (plan.schrift.bText) {
        const double tw = plan.schrift.dBreite, th = plan.schrift.dHoehe;
        const double y = plan.rect.top() + (H - th) / 2;
        double x = plan.rect.left() + (W - tw) / 2;
        // Left and right alignment keep clear of the border. With left 10, width 200, text width
        // 60 and border 5, x is 15 for left, 145 for right and 80 for centred.
        if (m_nAlignment == 0)
            x = plan.rect.left() + B;
        else if (m_nAlignment == 2)
            x = plan.rect.left() + W - tw - B;
        plan.textBox = QRectF(x, y, tw, th);
    }
    return plan;
}

void CRectItem::Draw(QPainter& painter, CRectItemCache* cache) const
{
    const Plan plan = Planen(cache);
    const QRect& r = plan.rect;
    const int W = r.width(), H = r.height();

    // The picture, anchored at the top-left corner; a Windows path from an old file is missing.
    if (!m_strBildDatei.isEmpty() && CUtilPfad::FileExists(m_strBildDatei) == 1 && W > 0 && H > 0) {
        const QFileInfo info(m_strBildDatei);
        // Time and size of the file are part of the cache key, so a picture file that changed on
        // disk is decoded anew.
        const QDateTime zeit = info.lastModified();
        const qint64 nGroesse = info.size();
        // The picture is stretched over the whole rectangle unless the aspect ratio is wanted and
        // the file's picture size can be read.
        QSize groesse(W, H);
        QSize bildGroesse;
        if (m_nSeitenverhaeltnis != 0 && CUtilBitmap::GetBildSize(m_strBildDatei, bildGroesse)) {
            ScaleToFit(bildGroesse, W, H);
            groesse = bildGroesse;
        }
        QImage bild;
        if (cache)
            bild = cache->FindeBild(m_strBildDatei, zeit, nGroesse, groesse, m_nTransparenz);
        if (bild.isNull() && !groesse.isEmpty()) {
            // Decoded right at the drawn size within the loader's budget: a huge file is reduced
            // while it is read.
            bild = CUtilBitmap::LoadScaledImage(m_strBildDatei, groesse);
            // At 255 the picture keeps its own colours and alpha. From 254 down it goes through
            // Transparent, which also brightens it by 51 per colour.
            if (!bild.isNull() && m_nTransparenz != 255)
                bild = Transparent(bild, m_nTransparenz);
            else if (!bild.isNull())
                bild = bild.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // A failed decoding is not remembered, so the next drawing tries the file again.
            if (cache && !bild.isNull()) {
                cache->MerkeBild(m_strBildDatei, zeit, nGroesse, groesse, m_nTransparenz, bild);
                ++cache->nDekodiert;
            }
        }
        if (!bild.isNull())
            painter.drawImage(QRect(r.topLeft(), groesse), bild);
    }

    // The background after the picture: opaque hides it, partly transparent tints it.
    CPinsel::Fuellen(painter, m_brushBk, QRect(r.left(), r.top(), W, H));

    if (plan.schrift.bText) {
        const QRectF& box = plan.textBox;
        // QRect counts its last pixel in, hence the -1: x 80.5 and width 60 cover pixels 80 to
        // 139. The brush is made for the text box, not for the whole object.
        const QRect brushRect(QPoint(int(box.x()), int(box.y())),
            QPoint(int(box.x() + box.width()) - 1, int(box.y() + box.height()) - 1));
        const std::optional<QBrush> brush = CPinsel::CreateBrush(m_brushText, brushRect);
        if (brush) {
            // Font, pen and brush are put back afterwards, so the caller's painter keeps its
            // settings.
            painter.save();
            painter.setFont(QtSchrift(m_font, plan.schrift.nHoehe));
            // Qt fills text with the pen's brush, so the text brush has to travel inside a pen.
            painter.setPen(QPen(*brush, 0));
            painter.setBrush(Qt::NoBrush);
            QTextOption option(Ausrichtung(m_nAlignment) | Qt::AlignTop);
            // The font was measured without wrapping; a wrap here could push lines out of the
            // fitted box.
            option.setWrapMode(QTextOption::NoWrap);
            painter.drawText(box, Zeilen(m_strText), option);
            painter.restore();
        }
    }

    if (plan.dRand > 0) {
        const double B = plan.dRand;
        const std::optional<QBrush> brush = CPinsel::CreateBrush(m_brushRand, r);
        if (brush) {
            painter.save();
            QPen pen(*brush, B);
            // Mitred joins give the border sharp corners.
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // A pen paints half its width on each side of the line, so the line is moved in by
            // half the border. With left 10, width 100 and border 4 the line runs from 12 to 108
            // and the stroke covers 10 to 110, the object's full width.
            painter.drawRect(QRectF(r.left() + B / 2, r.top() + B / 2, W - B, H - B));
            painter.restore();
        }
    }
}

// ---- the record ----

bool CRectItem::Serialize(CTobArchiv& ar)
{
    if (ar.IsStoring()) {
        Schreibe(ar);
        return true;
    }
    return Lies(ar);
}

namespace {

void SchreibePinsel(CTobArchiv& ar, const BRUSHDATEN& b)
{
    ar.SchreibePinsel(TextobjektDatei::kPinselTag, b);
}

// The tag has to be read even though it is dropped, because the brush data follows it in the
// stream.
bool LiesPinsel(CTobArchiv& ar, BRUSHDATEN& b)
{
    quint32 tag = 0; // ignored when read
    return ar.LiesPinsel(tag, b);
}

/// The face name as stored: at most 31 bytes of the codec and a zero, cut at a whole character.
QByteArray FaceBytes(const QString& name)
{
    QString text = name;
    QByteArray bytes = StoredText::encode(text);
    while (bytes.size() > LogFont::FACESIZE && !text.isEmpty()) {
        text.chop(1);
        // If the removed unit was the second half of a surrogate pair, its first half goes too;
        // alone it would not be a character.
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        bytes = StoredText::encode(text);
    }
    // Pads with zeros to the fixed field size: "Arial" becomes 5 bytes and 27 zeros. At least one
    // zero remains, which Lies insists on.
    bytes.resize(32, '\0');
    return bytes;
}

} // namespace

void CRectItem::Schreibe(CTobArchiv& ar) const
{
    // The order of these calls is the file format. A field moved here must move in Lies as well,
    // or every value after it is read from the wrong place.
    ar.SchreibeFloat(m_x);
    ar.SchreibeFloat(m_y);
    ar.SchreibeFloat(m_fBreite);
    ar.SchreibeFloat(m_fHoehe);
    ar.SchreibeInt(m_nFitMode);
    ar.SchreibeString(m_strText);
    ar.SchreibeInt(m_nAlignment);
    ar.SchreibeString(m_strName);
    ar.SchreibeInt(m_font.lfHeight);
    ar.SchreibeInt(m_font.lfWidth);
    ar.SchreibeInt(m_font.lfEscapement);
    ar.SchreibeInt(m_font.lfOrientation);
    ar.SchreibeInt(m_font.lfWeight);
    for (quint8 b : { m_font.lfItalic, m_font.lfUnderline, m_font.lfStrikeOut, m_font.lfCharSet,
             m_font.lfOutPrecision, m_font.lfClipPrecision, m_font.lfQuality, m_font.lfPitchAndFamily })
        ar.SchreibeByte(b);
    ar.SchreibeBytes(FaceBytes(m_font.lfFaceName));
    SchreibePinsel(ar, m_brushText);
    SchreibePinsel(ar, m_brushBk);
    SchreibePinsel(ar, m_brushRand);
    ar.SchreibeInt(m_nRandBreite);
    ar.SchreibeString(m_strBildDatei);
    ar.SchreibeInt(m_nSeitenverhaeltnis);
    ar.SchreibeInt(m_nLayoutBreite);
    ar.SchreibeInt(m_nLayoutHoehe);
    ar.SchreibeDouble(m_dScale);
    // Stays last, because Lies reads it only from records of version 2 and up.
    ar.SchreibeInt(m_nTransparenz);
}

bool CRectItem::Lies(CTobArchiv& ar)
{
    // Each value goes straight into its member, so a failure midway leaves new and old values
    // mixed. Coordinates, alignment and opacity are not range-checked here; GetRect, Ausrichtung
    // and Transparent bring odd values into range when they are used.
    if (!ar.LiesFloat(m_x) || !ar.LiesFloat(m_y) || !ar.LiesFloat(m_fBreite) || !ar.LiesFloat(m_fHoehe))
        return false;
    if (!ar.LiesInt(m_nFitMode) || !ar.LiesString(m_strText) || !ar.LiesInt(m_nAlignment)
        || !ar.LiesString(m_strName))
        return false;
    LogFont& f = m_font;
    if (!ar.LiesInt(f.lfHeight) || !ar.LiesInt(f.lfWidth) || !ar.LiesInt(f.lfEscapement)
        || !ar.LiesInt(f.lfOrientation) || !ar.LiesInt(f.lfWeight))
        return false;
    for (quint8* p : { &f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet, &f.lfOutPrecision,
             &f.lfClipPrecision, &f.lfQuality, &f.lfPitchAndFamily })
        if (!ar.LiesByte(*p))
            return false;
    QByteArrayView face;
    if (!ar.LiesBytes(32, face))
        return false;
    // The name ends at the first zero; a field without one counts as damage.
    const qsizetype nNull = face.indexOf('\0');
    if (nNull < 0)
        return false;
    f.lfFaceName = StoredText::decode(face.data(), nNull);
    if (!LiesPinsel(ar, m_brushText) || !LiesPinsel(ar, m_brushBk) || !LiesPinsel(ar, m_brushRand))
        return false;
    if (!ar.LiesInt(m_nRandBreite) || !ar.LiesString(m_strBildDatei) || !ar.LiesInt(m_nSeitenverhaeltnis)
        || !ar.LiesInt(m_nLayoutBreite) || !ar.LiesInt(m_nLayoutHoehe) || !ar.LiesDouble(m_dScale))
        return false;
    // Rescale divides by the layout size.
    if (m_nLayoutBreite <= 0 || m_nLayoutHoehe <= 0)
        return false;
    // Version 1 records carry no opacity. It is set to opaque first, so a reused object does not
    // keep its former value.
    m_nTransparenz = 255;
    if (ar.Version() > 1 && !ar.LiesInt(m_nTransparenz))
        return false;
    return true;
}

// ---- the cache ----

CRectItem::Schrift* CRectItemCache::FindeSchrift(const QString& strSchluessel)
{
    // The pointer leads into the hash and may dangle after the next insertion or removal; Planen
    // copies the entry at once.
    auto it = m_schriften.find(strSchluessel);
    return it == m_schriften.end() ? nullptr : &it.value();
}

void CRectItemCache::MerkeSchrift(const QString& strSchluessel, const CRectItem::Schrift& schrift)
{
    // Entries leave in the order they were stored; a lookup does not renew them. With 256 held,
    // the next one pushes out the first. Planen stores a key only after a failed lookup, so each
    // key stands in the queue once.
    if (m_schriften.size() >= kSchriftEintraege && !m_schriftReihe.isEmpty())
        m_schriften.remove(m_schriftReihe.takeFirst());
    m_schriften.insert(strSchluessel, schrift);
    m_schriftReihe.append(strSchluessel);
}

QImage CRectItemCache::FindeBild(
    const QString& strPfad, const QDateTime& zeit, qint64 nGroesse, QSize groesse, int nTransparenz)
{
    for (auto it = m_bilder.begin(); it != m_bilder.end(); ++it) {
        if (it->strPfad == strPfad && it->zeit == zeit && it->nGroesse == nGroesse && it->groesse == groesse
            && it->nTransparenz == nTransparenz) {
            // A hit moves to the front by relinking the list node, without copying the entry, so
            // the list runs from most to least recently used.
            m_bilder.splice(m_bilder.begin(), m_bilder, it);
            return m_bilder.front().bild;
        }
    }
    // A null picture means "not held"; Draw then decodes the file.
    return QImage();
}

void CRectItemCache::MerkeBild(const QString& strPfad, const QDateTime& zeit, qint64 nGroesse, QSize groesse,
    int nTransparenz, const QImage& bild)
{
    m_bilder.push_front({ strPfad, zeit, nGroesse, groesse, nTransparenz, bild });
    // Drops the entry unused for longest once a ninth is added. Entries of a changed file no
    // longer match any lookup and leave this way too.
    while (m_bilder.size() > kBildEintraege)
        m_bilder.pop_back();
}
