#include "imaging/RoteAugenRegel.h"

#include "core/image/BildBaender.h"
#include "core/image/RGBtoHLS.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace {

/// Rows per band of the newer rule's passes.
constexpr int kBand = 64;

/// The picture as 32-bit ARGB, converted in place when it is not.
void alsArgb(QImage& bild)
{
    if (bild.format() != QImage::Format_ARGB32)
        bild = bild.convertToFormat(QImage::Format_ARGB32);
}

/// A new record for `rect` holding its pixels as they are now.
UNDO_BEREICH merken(const QImage& bild, const QRect& rect)
{
    return UNDO_BEREICH { rect.left(), rect.top(), rect.width(), rect.height(), bild.copy(rect) };
}

/// The mask of `rect` for `pfad` (see Maske), its rows painted in bands.
QImage maskeInBaendern(const QPainterPath& pfad, const QRect& rect)
{
    QImage maske(rect.size(), QImage::Format_Alpha8);
    uchar* const bits = maske.bits();
    const qsizetype bpl = maske.bytesPerLine();
    imaging::RunBands(rect.height(), kBand, 0, [&](int begin, int end) {
        // Each band paints its own rows through a picture over them, shifted by whole pixels. A
        // path fills lazily made caches of its shared data as it is drawn: each band draws a copy
        // of its own (addPath copies the elements).
        QPainterPath innen;
        innen.addPath(pfad);
        innen.setFillRule(Qt::OddEvenFill);
        QImage teil(bits + begin * bpl, rect.width(), end - begin, bpl, QImage::Format_Alpha8);
        teil.fill(0);
        QPainter painter(&teil);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(-rect.left(), -(rect.top() + begin));
        painter.fillPath(innen, Qt::black);
    });
    return maske;
}

quint32 colorref(QRgb p)
{
    return quint32(qRed(p)) | quint32(qGreen(p)) << 8 | quint32(qBlue(p)) << 16;
}

/// HLS back to an opaque ARGB pixel.
QRgb hlsToArgb(const HLSDATEN& hls)
{
    const quint32 c = CRGBtoHLS::HLStoRGB(hls);
    return qRgba(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF), 255);
}

} // namespace

bool CRoteAugenRegel::IstRot(int R, int G, int B, int t)
{
    const int r = int(R * 0.5133333);
    const int b = int(B * 0.1933333);
    return r >= G - t && r >= b - t;
}

int CRoteAugenRegel::NeuesRot(int R, int G, int B)
{
    const int b = int(B * 0.1933333);
    return std::min(R, int((G + b) * 0.974026037274418));
}

QRect CRoteAugenRegel::Arbeitsbereich(const QPainterPath& pfad, QSize bild, int nRand)
{
    if (pfad.isEmpty())
        return QRect();
    const QRectF grenzen = pfad.boundingRect();
    if (grenzen.isEmpty())
        return QRect();
    // A region right of or below the picture must not give a negative width: met, not clipped.
    const QRect rect = grenzen.toAlignedRect().adjusted(-nRand, -nRand, nRand, nRand);
    return rect.intersected(QRect(QPoint(0, 0), bild));
}

QImage CRoteAugenRegel::Maske(const QPainterPath& pfad, const QRect& rect, double dStrich)
{
    QImage maske(rect.size(), QImage::Format_Alpha8);
    maske.fill(0);
    QPainter painter(&maske);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(-rect.topLeft());
    if (dStrich > 0) {
        QPainterPathStroker stroker;
        stroker.setWidth(dStrich);
        painter.fillPath(stroker.createStroke(pfad), Qt::black);
    } else {
        QPainterPath innen = pfad;
        innen.setFillRule(Qt::OddEvenFill);
        painter.fillPath(innen, Qt::black);
    }
    return maske;
}

std::optional<UNDO_BEREICH> CRoteAugenRegel::Neu(
    QImage& bild, const QPainterPath& pfad, int t, const Fortschritt& fortschritt)
{
    const QRect rect = Arbeitsbereich(pfad, bild.size());
    if (rect.isEmpty())
        return std::nullopt;
    alsArgb(bild);
    const int w = rect.width(), h = rect.height();
    // Record, mask and marks are written by the bands, row by row: nothing is filled beforehand.
    UNDO_BEREICH undo { rect.left(), rect.top(), w, h, QImage(w, h, QImage::Format_ARGB32) };
    if (undo.pixel.isNull())
        return std::nullopt;
    uchar* const undoBits = undo.pixel.bits();
    const qsizetype undoBpl = undo.pixel.bytesPerLine();
    const QImage innen = maskeInBaendern(pfad, rect);
    const std::unique_ptr<quint8[]> markiertSpeicher(new quint8[std::size_t(w) * std::size_t(h)]);
    quint8* const markiert = markiertSpeicher.get();
    // The picture's rows are written through these pointers only: bands never share a row.
    uchar* const bits = bild.bits();
    const qsizetype bpl = bild.bytesPerLine();
    const auto zeileVon
        = [&](int y) { return reinterpret_cast<QRgb*>(bits + (rect.top() + y) * bpl) + rect.left(); };

    // First pass, in bands of rows: each row's pixels go to the record, red pixels inside lose
    // their red and are marked; each band finds the bounds of its marks.
    std::mutex sperre;
    int minX = w, minY = h, maxX = -1, maxY = -1;
    imaging::RunBandsWithProgress(
        h, kBand, 0,
        [&](int begin, int end) {
            int bMinX = w, bMinY = h, bMaxX = -1, bMaxY = -1;
            for (int y = begin; y < end; ++y) {
                QRgb* zeile = zeileVon(y);
                std::copy_n(zeile, w, reinterpret_cast<QRgb*>(undoBits + y * undoBpl));
                const uchar* m = innen.constScanLine(y);
                quint8* mark = markiert + std::size_t(y) * std::size_t(w);
                std::fill_n(mark, w, quint8(0));
                for (int x = 0; x < w; ++x) {
                    if (!m[x])
                        continue;
                    const QRgb p = zeile[x];
                    const int R = qRed(p), G = qGreen(p), B = qBlue(p);
                    if (!IstRot(R, G, B, t))
                        continue;
                    zeile[x] = qRgba(NeuesRot(R, G, B), G, B, qAlpha(p));
                    mark[x] = 1;
                    bMinX = std::min(bMinX, x);
                    bMaxX = std::max(bMaxX, x);
                    bMinY = std::min(bMinY, y);
                    bMaxY = std::max(bMaxY, y);
                }
            }
            if (bMaxX < 0)
                return;
            const std::lock_guard<std::mutex> lock(sperre);
            minX = std::min(minX, bMinX);
            maxX = std::max(maxX, bMaxX);
            minY = std::min(minY, bMinY);
            maxY = std::max(maxY, bMaxY);
        },
        [&](int nFertig) {
            if (fortschritt)
                fortschritt(nFertig, h);
            return true;
        });
    if (maxX < 0)
        return undo;

    // Second pass: an unmarked pixel with n marked ones to its left, right, above and below turns
    // grey. Marks lie only in their bounding box, so counts within it are counts of the whole row
    // or column. A running count per row and per column keeps this linear in the area; each band
    // of rows starts from the column counts of the bands above it.
    const int n = (maxX - minX >= 6 && maxX - minX <= 9 && maxY - minY >= 6 && maxY - minY <= 9) ? 1 : 2;
    const int bw = maxX - minX + 1;
    const int bh = maxY - minY + 1;
    const int nBaender = (bh + kBand - 1) / kBand;
    auto bandSpalten = std::vector<std::vector<int>>(std::size_t(nBaender));
    const auto markZeile
        = [&](int y) { return markiert + std::size_t(minY + y) * std::size_t(w) + std::size_t(minX); };
    // One call may cover several bands (a single thread runs the whole range at once): each band
    // of kBand rows within it gets its own counts.
    imaging::RunBands(bh, kBand, 0, [&](int begin, int end) {
        for (int b = begin; b < end; b += kBand) {
            std::vector<int> summe(std::size_t(bw), 0);
            for (int y = b; y < std::min(end, b + kBand); ++y) {
                const quint8* mark = markZeile(y);
                for (int x = 0; x < bw; ++x)
                    summe[std::size_t(x)] += mark[x];
            }
            bandSpalten[std::size_t(b / kBand)] = std::move(summe);
        }
    });
    std::vector<int> spalteGesamt(std::size_t(bw), 0);
    auto bandOben = std::vector<std::vector<int>>(std::size_t(nBaender));
    for (int k = 0; k < nBaender; ++k) {
        bandOben[std::size_t(k)] = spalteGesamt;
        for (int x = 0; x < bw; ++x)
            spalteGesamt[std::size_t(x)] += bandSpalten[std::size_t(k)][std::size_t(x)];
    }
    imaging::RunBands(bh, kBand, 0, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            // Each band starts from the column counts of the bands above it.
            std::vector<int>& spalteOben = bandOben[std::size_t(y / kBand)];
            const quint8* mark = markZeile(y);
            int zeileGesamt = 0;
            for (int x = 0; x < bw; ++x)
                zeileGesamt += mark[x];
            QRgb* zeile = zeileVon(minY + y) + minX;
            int links = 0;
            for (int x = 0; x < bw; ++x) {
                const int oben = spalteOben[std::size_t(x)];
                if (mark[x]) {
                    ++links;
                    ++spalteOben[std::size_t(x)];
                    continue;
                }
                const int rechts = zeileGesamt - links;
                const int unten = spalteGesamt[std::size_t(x)] - oben;
                if (links >= n && rechts >= n && oben >= n && unten >= n) {
                    const QRgb p = zeile[x];
                    const int g = int(0.587 * qGreen(p) + 0.299 * qRed(p) + 0.114 * qBlue(p));
                    zeile[x] = qRgba(g, g, g, qAlpha(p));
                }
            }
        }
    });
    return undo;
}

std::optional<UNDO_BEREICH> CRoteAugenRegel::Alt(QImage& bild, const QPainterPath& pfad,
    const ROTE_AUGEN_ALT& p, std::mt19937& zufall, const Fortschritt& fortschritt)
{
    const QRect rect = Arbeitsbereich(pfad, bild.size(), 25);
    if (rect.isEmpty())
        return std::nullopt;
    alsArgb(bild);
    UNDO_BEREICH undo = merken(bild, rect);
    const QRect grenzen = pfad.boundingRect().toAlignedRect();
    const int w0 = grenzen.width(), h0 = grenzen.height();

    const int t = p.nFarbtoleranz;
    const int smin = p.nFarbsaettigung / 2;
    const double irisStift = double((w0 + h0) / 2) * p.nIrisgroesse * 0.01;
    HLSDATEN iris;
    CRGBtoHLS::RGBtoHLS(p.irisFarbe, iris);
    const QRgb fest
        = qRgba(int(p.festeFarbe & 0xFF), int(p.festeFarbe >> 8 & 0xFF), int(p.festeFarbe >> 16 & 0xFF), 255);

    const QImage innen = Maske(pfad, rect);
    const QImage ring = irisStift > 0 ? Maske(pfad, rect, irisStift) : QImage();
    const int w = rect.width(), h = rect.height();
    for (int y = 0; y < h; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(rect.top() + y)) + rect.left();
        const uchar* m = innen.constScanLine(y);
        const uchar* r = ring.isNull() ? nullptr : ring.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            if (!m[x])
                continue;
            if (p.bFesteFarbe) {
                zeile[x] = fest;
                continue;
            }
            HLSDATEN hls;
            CRGBtoHLS::RGBtoHLS(colorref(zeile[x]), hls);
            const int H = hls.hue, L = hls.lightness, S = hls.saturation;
            if (!((H < t || H > 240 - t) && L > 10 && S > smin))
                continue;
            int nH = H, nL = L, nS = 0;
            if (r && r[x]) {
                nH = iris.hue;
                nS = iris.saturation;
                nL = iris.lightness * L / 120;
            } else if (L > 24 * (100 - p.nGlanzgroesse) / 10) {
                nL = L * p.nGlanzhelligkeit / 50;
            } else {
                nL = L * p.nPupillenhelligkeit / 100;
            }
            hls.hue = std::uint16_t(std::min(nH, 240));
            hls.lightness = std::uint16_t(std::min(nL, 240));
            hls.saturation = std::uint16_t(std::min(nS, 240));
            zeile[x] = hlsToArgb(hls);
        }
        if (fortschritt)
            fortschritt(y + 1, h);
    }

    // The softened edge: every mean is taken from the values before softening.
    const int d = p.nRandunschaerfe;
    if (d > 0) {
        const QImage rand = Maske(pfad, rect, d);
        struct Neu
        {
            int x, y;
            QRgb wert;
        };
        std::vector<Neu> neu;
        for (int y = 0; y < h; ++y) {
            const uchar* m = rand.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                if (!m[x])
                    continue;
                int sr = 0, sg = 0, sb = 0, anzahl = 0;
                for (int yy = std::max(0, y - 5); yy <= std::min(h - 1, y + 4); ++yy) {
                    const auto* z
                        = reinterpret_cast<const QRgb*>(bild.constScanLine(rect.top() + yy)) + rect.left();
                    for (int xx = std::max(0, x - 5); xx <= std::min(w - 1, x + 4); ++xx) {
                        sr += qRed(z[xx]);
                        sg += qGreen(z[xx]);
                        sb += qBlue(z[xx]);
                        ++anzahl;
                    }
                }
                const int zu = int(zufall() % 3);
                neu.push_back({ x, y,
                    qRgba(std::clamp(sr / anzahl + zu, 0, 255), std::clamp(sg / anzahl + zu, 0, 255),
                        std::clamp(sb / anzahl + zu, 0, 255), 255) });
            }
            if (fortschritt)
                fortschritt(y + 1, h);
        }
        for (const Neu& n : neu)
            reinterpret_cast<QRgb*>(bild.scanLine(rect.top() + n.y))[rect.left() + n.x] = n.wert;
    }
    return undo;
}

void CRoteAugenRegel::Zuruecknehmen(QImage& bild, const UNDO_BEREICH& undo)
{
    const QRect rect(undo.left, undo.top, undo.width, undo.height);
    if (undo.pixel.isNull() || rect.isEmpty() || !QRect(QPoint(0, 0), bild.size()).contains(rect)
        || undo.pixel.size() != rect.size())
        return;
    alsArgb(bild);
    for (int y = 0; y < undo.height; ++y) {
        auto* zeile = reinterpret_cast<quint32*>(bild.scanLine(undo.top + y)) + undo.left;
        std::copy_n(reinterpret_cast<const quint32*>(undo.pixel.constScanLine(y)), undo.width, zeile);
    }
}
