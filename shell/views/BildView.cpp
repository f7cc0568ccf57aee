/*
 * Shows the document's picture list as a thumbnail grid or as one scaled picture, and turns mouse,
 * key and wheel input into selection, scrolling and mode changes. Modes change through hints in
 * OnUpdate: HintListe lays out the grid, Einzelbild the single picture, and both set the scroll
 * sizes before they scroll. Painting and hit tests share one geometry, built from GetRaster,
 * m_nSpalten and the scroll bar values. Cells without a thumbnail may queue a decode that returns
 * in OnThumbnailFertig, so NeueGeneration must empty the tables tied to a list when it changes.
 * Cell indices start at 0, TrefferIndex numbers at 1.
 */
#include "shell/views/BildView.h"

#include "core/db/KuvoIni.h"
#include "core/diag/Debug.h"
#include "core/diag/Signal.h"
#include "core/image/UtilBitmap.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "core/util/UtilDatum.h"
#include "core/util/UtilPfad.h"
#include "platform/gdi/GdiBitmap.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/frame/DialogBarZoom.h"
#include "shell/views/AudioSymbol.h"
#include "ui/dragdrop/MyDropTarget.h"

#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <algorithm>

namespace {

/// The start rectangle of a drag: the press point widened by this on each side.
constexpr int kZiehRand = 20;
/// Wheel: three lines per notch of 120.
constexpr int kRadZeilen = 3;
constexpr int kRadRaste = 120;

} // namespace

CBildView::CBildView(CKorvinaxDoc& doc, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_doc(doc)
    , m_pBilder(&doc.GetBilder())
{
    setObjectName(QStringLiteral("bildview"));
    viewport()->setMouseTracking(true);
    // paintEvent covers the whole exposed area itself, so Qt neither fills nor clears the viewport
    // first; a path that left pixels out would show old content there.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    m_pDropZiel = new CMyDropTarget(this);
    connect(&m_dekoder, &CThumbnailMaker::thumbnailMade, this, &CBildView::OnThumbnailFertig);
}

CBildView::~CBildView()
{
    // Leaving the document comes first, so that no more hints reach the view while it is taken
    // apart.
    m_doc.RemoveView(this);
    m_dekoder.cancel();
}

void CBildView::SetAnschluss(Anschluss anschluss)
{
    m_anschluss = std::move(anschluss);
}

void CBildView::SetVollbildAnschluss(
    std::function<void(CBild*)> vollbild, std::function<bool(const IKorvinaxView*)> istVollbildFenster)
{
    m_anschluss.vollbild = std::move(vollbild);
    m_anschluss.istVollbildFenster = std::move(istVollbildFenster);
}

void CBildView::SetVollbildStandard(std::function<void(CBild*)> vollbildStandard)
{
    m_anschluss.vollbildStandard = std::move(vollbildStandard);
}

// ---------------------------------------------------------------------------------------------
// Hints

void CBildView::OnInitialUpdate(PrivateProfile* ini)
{
    CSignal sig("CBildView::OnInitialUpdate", __FILE__, __LINE__);
    if (m_bErstesUpdate) {
        m_bErstesUpdate = false;
        // With the default edge of 100 these give a raster step of 109 (100 + 7 + 2), a drawn cell
        // of 107 and a frame of 3 pixels. They must be set before the first grid layout, since
        // GetRaster adds them.
        m_nZusatzX = m_nZusatzY = 7;
        m_nRahmen = 3;
        m_nAbstandX = m_nAbstandY = 2;
        m_pBilder = &m_doc.GetBilder();
        m_thumbHelper.Init(GetThumbEdge(), ini);
        m_pDropZiel->Registrieren(viewport());
    }
    m_ptScroll = QPoint(0, 0);
    // Cleared before the RESET hint below, so BildFreigeben finds no picture and touches no
    // pointer from an earlier list. The zero in m_nSpaltenAlt makes the next HintListe with
    // pictures see a changed column count and scroll to the start.
    m_pBild = nullptr;
    m_nModus = MODUS_KEINER;
    m_nSpaltenAlt = 0;
    OnUpdate(nullptr, ViewHint::RESET, {});
}

void CBildView::OnUpdate(IKorvinaxView* pSender, int nHint, const HintObjekt& objekt)
{
    CSignal sig("CBildView::OnUpdate", __FILE__, __LINE__);
    DEBUG_MELDUNG("Sender %p, Hinweis %d, Objekt %p", static_cast<void*>(pSender), nHint,
        static_cast<void*>(objekt.pBild));
    // These hints replace m_pBild, so the old picture's bitmaps go while the pointer still names
    // it. LISTE keeps m_pBild, and HintListe decides for itself what to free.
    if (nHint == ViewHint::BILD || nHint == ViewHint::RESET || nHint == ViewHint::DIASHOW)
        BildFreigeben();
    switch (nHint) {
    case ViewHint::RESET:
        HintReset(objekt);
        break;
    case ViewHint::BILD:
        HintBild(pSender, objekt.pBild);
        break;
    case ViewHint::DIASHOW:
        m_pBild = objekt.pBild;
        // vollbildStandard, when set, gets the picture even if it is null; otherwise the picture
        // is shown in this view, and a null one is passed over.
        if (m_anschluss.vollbildStandard)
            m_anschluss.vollbildStandard(m_pBild);
        else if (m_pBild)
            Einzelbild(m_pBild);
        break;
    case ViewHint::LISTE:
        HintListe(objekt);
        break;
    default:
        break;
    }
}

void CBildView::HinweisAnAlle(int nHint, const HintObjekt& objekt)
{
    // To every view, this one included; a view the frame has not added yet handles its own.
    m_doc.UpdateAllViews(nullptr, nHint, objekt);
    if (m_doc.FindView<CBildView>() != this)
        OnUpdate(nullptr, nHint, objekt);
}

void CBildView::BildFreigeben()
{
    if (!m_pBild)
        return;
    m_pBild->FreeBitmap();
    m_pBild->LimitThumbnails();
}

// Drops what is tied to the current list: running decodes, the tables keyed by picture, the cell
// under the mouse and a waiting click. A table kept across a list change could answer for a
// picture that is gone. -2 differs from every index and from the -1 for no cell, so the next mouse
// move refreshes the status.
void CBildView::NeueGeneration()
{
    m_dekoder.cancel();
    m_dekodierung.clear();
    m_audio.clear();
    m_gitterAudio.Leeren();
    m_nMausIndex = -2;
    m_klick = {};
}

void CBildView::HintReset(const HintObjekt& objekt)
{
    NeueGeneration();
    m_pBild = nullptr;
    const QSize client = viewport()->size();
    // The total equals the client area, so both scroll ranges become 0 and no bar is needed.
    // m_ptScroll itself survives with bScrollBehalten and can serve the next HintListe.
    SetScrollSizes(client, client, QSize(client.width() / 10, client.height() / 10));
    if (!objekt.bScrollBehalten)
        m_ptScroll = QPoint(0, 0);
    ScrollTo(m_ptScroll);
    viewport()->update();
}

void CBildView::HintBild(IKorvinaxView* pSender, CBild* pBild)
{
    m_pBild = pBild;
    // A picture sent by the full-screen window itself is shown here; one from elsewhere goes to
    // that window while it is open, and this view is not laid out again. Without the sender test
    // the window would get its own picture back.
    const bool bVomVollbild = m_anschluss.istVollbildFenster && m_anschluss.istVollbildFenster(pSender);
    if (!bVomVollbild && m_anschluss.isVollbild && m_anschluss.isVollbild() && m_anschluss.vollbild) {
        if (m_pBild)
            m_anschluss.vollbild(m_pBild);
        return;
    }
    Einzelbild(pBild);
}

void CBildView::Einzelbild(CBild* pBild)
{
    m_pBild = pBild;
    // Only the grid's position is saved. Going from one picture to the next would otherwise
    // overwrite it with the picture's offset, and the way back to the grid would land elsewhere.
    if (m_nModus == MODUS_GITTER)
        m_ptScroll = GetScrollPosition();
    // Remembered with the position: HintListe returns to it only if the column count is still the
    // same.
    m_nSpaltenAlt = m_nSpalten;
    m_nModus = MODUS_EINZELBILD;
    m_nMausIndex = -2;
    QSize groesse = GetBildGroesse();
    SetScrollSizes(groesse, groesse / 10, groesse / 100);
    // Scroll bars that came or went changed the client area.
    const QSize neu = GetBildGroesse();
    if (neu != groesse) {
        groesse = neu;
        SetScrollSizes(groesse, groesse / 10, groesse / 100);
    }
    ScrollTo(0, 0);
    viewport()->update();
    if (m_anschluss.updateSlider)
        m_anschluss.updateSlider(m_nModus);
}

void CBildView::HintListe(const HintObjekt& objekt)
{
    // The single picture's bitmaps are large: they go as soon as the grid shows again.
    if (m_nModus == MODUS_EINZELBILD && m_pBild)
        m_pBild->FreeBitmap();
    NeueGeneration();
    m_nModus = MODUS_GITTER;
    const qsizetype n = Anzahl();
    if (n > 0) {
        m_nSpalten = BerechneSpalten();
        QSize gesamt = GetGesamtGroesse(n);
        // A grid as high as m_nHoeheGrenze or more gets wider instead: 1000 pictures with raster
        // height 109 need 27251 pixels in 4 columns (250 * 109 - 2 + 3) and 21801 in 5. The grid
        // may then be wider than the viewport and scroll sideways. The loop ends at a single row
        // at the latest.
        while (gesamt.height() >= m_nHoeheGrenze && m_nSpalten < n) {
            ++m_nSpalten;
            gesamt = GetGesamtGroesse(n);
        }
        const QSize raster = GetRaster();
        QSize seite = viewport()->size();
        // A page is rounded down to whole cells, so paging moves by full columns and rows: 450
        // pixels with a raster of 109 become 436. A viewport smaller than one cell keeps its size,
        // which would otherwise round to 0.
        if (seite.width() >= raster.width())
            seite.setWidth(seite.width() / raster.width() * raster.width());
        if (seite.height() >= raster.height())
            seite.setHeight(seite.height() / raster.height() * raster.height());
        SetScrollSizes(gesamt, seite, raster);
        if (m_nSpalten != m_nSpaltenAlt) {
            m_nSpaltenAlt = m_nSpalten;
            m_ptScroll = QPoint(0, 0);
        }
    }
    if (!objekt.bScrollBehalten)
        m_ptScroll = QPoint(0, 0);
    ScrollTo(m_ptScroll);
    // A selection wins over the kept position: its first picture is scrolled into view if it is
    // not fully visible.
    const qsizetype nErstes = ErstesMarkiert();
    if (nErstes >= 0)
        MachSichtbar(nErstes);
    viewport()->update();
    SendAuswahlHint();
    if (m_anschluss.updateSlider)
        m_anschluss.updateSlider(m_nModus);
}

// ---------------------------------------------------------------------------------------------
// Geometry

QSize CBildView::GetThumbEdge() const
{
    if (m_anschluss.thumbnailZelle) {
        const QSize edge = m_anschluss.thumbnailZelle();
        // A zero or negative side falls through to 100 x 100, so GetRaster gives the positive
        // divisors that the column count and the hit test need.
        if (edge.width() > 0 && edge.height() > 0)
            return edge;
    }
    return QSize(100, 100);
}

QSize CBildView::GetRaster() const
{
    const QSize edge = GetThumbEdge();
    return QSize(edge.width() + m_nZusatzX + m_nAbstandX, edge.height() + m_nZusatzY + m_nAbstandY);
}

qsizetype CBildView::Anzahl() const
{
    return m_pBilder ? m_pBilder->GetSize() : 0;
}

// In grid coordinates, before scrolling. With edge 100 and 4 columns, index 5 is column 1, row 1:
// origin (109, 109), size 110 x 110. That is one pixel more than the raster step, so neighbours
// overlap by a pixel and the hit test picks the cell by the raster.
QRect CBildView::GetZellRect(qsizetype index) const
{
    const QSize raster = GetRaster();
    const QSize edge = GetThumbEdge();
    const int c = std::max(1, m_nSpalten);
    const int x = int(index % c) * raster.width();
    const int y = int(index / c) * raster.height();
    return QRect(x, y, edge.width() + 10, edge.height() + 10);
}

// Expects n of at least 1. The last gap is taken off and a frame added: with raster 109, 10
// pictures in 4 columns are 4 * 109 - 2 + 3 = 437 wide and, in 3 rows, 328 high. The sums run in
// 64 bits and are capped at the int range, so a huge list cannot wrap to a negative size.
QSize CBildView::GetGesamtGroesse(qsizetype n) const
{
    const QSize raster = GetRaster();
    const qsizetype c = std::max(1, m_nSpalten);
    const qint64 breite = qint64(std::min(n, c)) * raster.width() - m_nAbstandX + m_nRahmen;
    const qint64 hoehe = qint64((n - 1) / c + 1) * raster.height() - m_nAbstandY + m_nRahmen;
    const auto kappen = [](qint64 v) { return int(std::min<qint64>(v, std::numeric_limits<int>::max())); };
    return QSize(kappen(breite), kappen(hoehe));
}

int CBildView::BerechneSpalten() const
{
    // Whole cells only: 450 / 109 gives 4. A viewport narrower than one cell still gets one
    // column, which keeps the divisions by the column count valid.
    return std::max(1, viewport()->width() / GetRaster().width());
}

// Takes viewport coordinates and returns a number from 1, not an index. The strict form, used for
// clicks, gives -1 where there is no cell; the loose form, used for paint ranges, is pulled into 1
// to n, and 0 then means an empty list.
qsizetype CBildView::TrefferIndex(int x, int y, bool bStreng) const
{
    const qsizetype n = Anzahl();
    const QPoint pt = QPoint(x, y) + GetScrollPosition();
    const QSize raster = GetRaster();
    const int c = std::max(1, m_nSpalten);
    if (pt.x() < 0 || pt.y() < 0)
        return bStreng ? -1 : std::min<qsizetype>(1, n);
    const qsizetype spalte = pt.x() / raster.width();
    const qsizetype zeile = pt.y() / raster.height();
    const qsizetype index = zeile * c + spalte + 1;
    if (index > n)
        return bStreng ? -1 : n;
    // Right of the last column the sum runs into the next row: with 4 columns, column 4 of row 0
    // gives 5, the first cell of row 1. Its rectangle does not contain the point, so the strict
    // test rejects it.
    if (bStreng && !GetZellRect(index - 1).contains(pt))
        return -1;
    return index;
}

std::pair<qsizetype, qsizetype> CBildView::SichtbarerBereich(const QRect& clip) const
{
    const qsizetype n = Anzahl();
    if (n == 0)
        return { 0, -1 };
    const qsizetype oben = TrefferIndex(clip.left(), clip.top(), false);
    const qsizetype unten = TrefferIndex(clip.left(), clip.top() + clip.height(), false);
    if (oben < 0 || unten < 0)
        return { 0, n - 1 };
    const qsizetype nErstes = std::max<qsizetype>(0, oben - 1);
    // Extends the last hit to the end of its row. With 4 columns and a clip from column 0 over
    // rows 1 to 3, the hits 5 and 13 give the indices 4 to 15; a clip that starts in a later
    // column reaches into the next row.
    const qsizetype nLetztes = std::min<qsizetype>(n - 1, unten + std::max(1, m_nSpalten) - 2);
    return { nErstes, nLetztes };
}

bool CBildView::IsSichtbar(qsizetype index, bool bKomplett) const
{
    const QRect zelle = GetZellRect(index).translated(-GetScrollPosition());
    const QRect client(QPoint(0, 0), viewport()->size());
    // The bottom-right corner is the one just outside the hit rectangle.
    const QPoint rechtsUnten = zelle.topLeft() + QPoint(zelle.width(), zelle.height());
    const int nDrin = int(client.contains(zelle.topLeft())) + int(client.contains(rechtsUnten));
    return nDrin == 2 || (nDrin == 1 && !bKomplett);
}

QPoint CBildView::GetScrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CBildView::SetScrollSizes(QSize gesamt, QSize seite, QSize zeile)
{
    // Page and step are at least 1: for a picture 40 pixels wide a hundredth rounds to 0, and a
    // step of 0 would not move the scroll bar.
    m_gesamt = gesamt.expandedTo(QSize(0, 0));
    m_seite = seite.expandedTo(QSize(1, 1));
    m_zeile = zeile.expandedTo(QSize(1, 1));
    UpdateScrollBars();
}

void CBildView::UpdateScrollBars()
{
    const QSize client = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // What does not fit is what can be scrolled: a total height of 328 in a client height of 300
    // gives 0 to 28, and a grid that fits gives 0 to 0. The page is capped at the client size so
    // that paging skips nothing.
    h->setRange(0, std::max(0, m_gesamt.width() - client.width()));
    v->setRange(0, std::max(0, m_gesamt.height() - client.height()));
    h->setPageStep(std::min(m_seite.width(), std::max(1, client.width())));
    v->setPageStep(std::min(m_seite.height(), std::max(1, client.height())));
    h->setSingleStep(m_zeile.width());
    v->setSingleStep(m_zeile.height());
}

void CBildView::ScrollTo(int x, int y)
{
    const QSize client = viewport()->size();
    if (m_gesamt.width() < client.width())
        x = 0;
    if (m_gesamt.height() < client.height())
        y = 0;
    // The scroll bars clamp to their range, so SetScrollSizes must run first; against an older,
    // smaller range a valid position would be cut.
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void CBildView::MachSichtbar(qsizetype index)
{
    if (index < 0 || index >= Anzahl())
        return;
    if (!IsSichtbar(index, true)) {
        const QRect zelle = GetZellRect(index);
        ScrollTo(zelle.left(), zelle.top());
    }
}

// The first set flag decides. For a 4000 x 3000 picture in a 1000 x 600 client, bFensterhoehe
// gives 800 x 600 and bFensterbreite 1000 x 750, which then scrolls. Their products run in 64
// bits, and a picture without the needed side comes back unscaled instead of dividing by 0.
QSize CBildView::BildGroesse(QSize bild, QSize client, const ZOOM_INFO& zoom)
{
    const int w = bild.width();
    const int h = bild.height();
    const int W = client.width();
    const int H = client.height();
    if (zoom.bFensterhoehe)
        return h > 0 ? QSize(int(qint64(H) * w / h), H) : bild;
    if (zoom.bFensterbreite)
        return w > 0 ? QSize(W, int(qint64(W) * h / w)) : bild;
    if (zoom.bFenster) {
        int cx = w;
        int cy = h;
        ScaleToFit(cx, cy, W, H);
        return QSize(cx, cy);
    }
    if (zoom.bGekachelt)
        return client;
    if (zoom.bOriginalMaxBildschirm) {
        if (w > W || h > H) {
            int cx = w;
            int cy = h;
            ScaleToFit(cx, cy, W, H);
            return QSize(cx, cy);
        }
        return bild;
    }
    // The ratio modes, unsigned and truncating.
    const quint32 zaehler = quint32(zoom.nZaehler);
    // A denominator of 0 or less counts as 1, so there is no division by 0. Ratio 1 to 3 turns
    // 4000 x 3000 into 1333 x 1000.
    const quint32 nenner = zoom.nNenner > 0 ? quint32(zoom.nNenner) : 1u;
    return QSize(int(zaehler * quint32(w) / nenner), int(zaehler * quint32(h) / nenner));
}

QSize CBildView::GetBildGroesse() const
{
    if (!m_pBild)
        return QSize(0, 0);
    ZOOM_INFO zoom;
    if (m_anschluss.zoomInfo)
        m_anschluss.zoomInfo(zoom);
    return BildGroesse(m_pBild->GetBildSize(), viewport()->size(), zoom);
}

void CBildView::SetAudioSymbol(bool bAudioSymbol)
{
    if (bAudioSymbol == m_bAudioSymbol)
        return;
    m_bAudioSymbol = bAudioSymbol;
    // Files may have come or gone while the marks were off.
    m_audio.clear();
    m_gitterAudio.Leeren();
    if (m_nModus == MODUS_GITTER)
        viewport()->update();
}

void CBildView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    // Setting the scroll sizes can show or hide a bar, which resizes the viewport and comes back
    // here. The flag stops that nested call once the bars are adjusted, so the layout does not
    // start again from within itself.
    if (m_bInLayout)
        return;
    m_bInLayout = true;
    if (m_nModus == MODUS_GITTER) {
        HintObjekt behalten;
        behalten.bScrollBehalten = true;
        HinweisAnAlle(ViewHint::LISTE, behalten);
    } else if (m_nModus == MODUS_EINZELBILD && m_pBild) {
        // The cached bitmap was made for the old size, and painting would use it as it is.
        m_pBild->FreeCachedBitmap();
        const QSize groesse = GetBildGroesse();
        SetScrollSizes(groesse, groesse / 10, groesse / 100);
    }
    m_bInLayout = false;
}

void CBildView::scrollContentsBy(int, int)
{
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Painting

void CBildView::paintEvent(QPaintEvent* event)
{
    if (!isVisible())
        return;
    // The viewport paints every pixel itself (opaque paint events): the grid fills only
    // what its cells leave free, so no pixel of a page is filled twice.
    QPainter painter(viewport());
    const QColor hintergrund = palette().color(QPalette::Button);
    if (m_nModus == MODUS_GITTER && Anzahl() > 0) {
        PaintGitter(painter, event->rect());
        return;
    }
    painter.fillRect(event->rect(), hintergrund);
    if (m_nModus == MODUS_EINZELBILD && m_pBild)
        PaintEinzelbild(painter);
}

void CBildView::PaintEinzelbild(QPainter& painter)
{
    CSignal sig("CBildView::OnDraw", __FILE__, __LINE__);
    painter.translate(-GetScrollPosition());
    SetGraphicsQuality(painter);
    // Tried in this order: a finished cached bitmap, tiles, a cached bitmap made now, and direct
    // drawing when that one cannot be made. The cache is drawn without a size check, so a change
    // of size must free it first, as resizeEvent does.
    if (const QImage* pCache = m_pBild->GetCachedBitmap()) {
        painter.drawImage(QPointF(0, 0), *pCache);
        return;
    }
    const QRect ziel(QPoint(0, 0), m_gesamt);
    ZOOM_INFO zoom;
    if (m_anschluss.zoomInfo)
        m_anschluss.zoomInfo(zoom);
    if (zoom.bGekachelt) {
        if (m_pBild->MakeBitmap() && m_pBild->GetBitmap())
            painter.fillRect(ziel, QBrush(m_pBild->GetBitmap()->image));
        return;
    }
    if (m_pBild->MakeCachedBitmap(painter, ziel)) {
        if (const QImage* pCache = m_pBild->GetCachedBitmap())
            painter.drawImage(QPointF(0, 0), *pCache);
        return;
    }
    m_pBild->Draw(painter, QRectF(ziel), true);
}

void CBildView::PaintGitter(QPainter& painter, const QRect& clip)
{
    const auto [nErstes, nLetztes] = SichtbarerBereich(clip);
    if (nLetztes < nErstes) {
        painter.fillRect(clip, palette().color(QPalette::Button));
        return;
    }
    SetThumbnailGraphicsQuality(painter);
    m_gitterAudio.NeuerDurchgang();
    // Releasing comes before drawing, so thumbnails the cells load now are not caught by it.
    // DrawZelle reads or decodes a released one again when its cell is painted next.
    m_pBilder->FreeThumbnailsOutside(nErstes, nLetztes);
    FillZwischenraeume(painter, clip, nErstes, nLetztes, palette().color(QPalette::Button));
    const QPoint offset = GetScrollPosition();
    for (qsizetype i = nErstes; i <= nLetztes; ++i)
        DrawZelle(painter, i, offset);
}

void CBildView::FillZwischenraeume(
    QPainter& painter, const QRect& clip, qsizetype nErstes, qsizetype nLetztes, const QColor& farbe) const
{
    // Each cell paints its whole raster place (gaps included); left for the background are
    // the parts right of the last column and below the last row.
    const auto fuelle = [&](const QRect& r) {
        const QRect teil = r.intersected(clip);
        if (!teil.isEmpty())
            painter.fillRect(teil, farbe);
    };
    const QPoint offset = GetScrollPosition();
    const QSize raster = GetRaster();
    const qsizetype n = Anzahl();
    const qsizetype c = std::max(1, m_nSpalten);
    const int rechts = std::max(clip.right() + 1, viewport()->width());
    const qsizetype nErsteZeile = nErstes / c;
    const qsizetype nLetzteZeile = nLetztes / c;
    const int oben = int(nErsteZeile * raster.height()) - offset.y();
    if (oben > clip.top())
        fuelle(QRect(QPoint(clip.left(), clip.top()), QPoint(clip.right(), oben - 1)));
    for (qsizetype zeile = nErsteZeile; zeile <= nLetzteZeile; ++zeile) {
        const int y = int(zeile * raster.height()) - offset.y();
        // The last row may be short: 10 pictures in 4 columns leave 2 in row 2, so with raster 109
        // the fill starts at x 218, less the scroll offset.
        const qsizetype nInZeile = std::min(c, n - zeile * c);
        const int x = int(nInZeile * raster.width()) - offset.x();
        if (x < rechts)
            fuelle(QRect(x, y, rechts - x, raster.height()));
    }
    const int unten = int((nLetzteZeile + 1) * raster.height()) - offset.y();
    if (unten <= clip.bottom())
        fuelle(QRect(QPoint(clip.left(), unten), QPoint(clip.right(), clip.bottom())));
}

void CBildView::DrawZelle(QPainter& painter, qsizetype index, QPoint offset)
{
    const QSize edge = GetThumbEdge();
    const QRect zelle = GetZellRect(index);
    // The drawn cell is smaller than its raster place, 107 of 109 pixels at edge 100. The rest is
    // the gap to the next cell and is painted along with this one.
    const QRect rect(zelle.topLeft() - offset, QSize(edge.width() + m_nZusatzX, edge.height() + m_nZusatzY));
    const QColor hintergrund = palette().color(QPalette::Button);
    CBild* pBild = m_pBilder->GetAt(index);
    if (!pBild) {
        painter.fillRect(QRect(rect.topLeft(), GetRaster()), hintergrund);
        return;
    }
    // An entry in m_dekodierung means that a decode is under way or, with -1, has failed; either
    // way a repaint does not queue another.
    if (!pBild->HasThumbnail() && !m_dekodierung.contains(pBild)) {
        // The stored thumbnail is read here; one that must be made from the file is
        // decoded off this thread and the cell painted again when it comes.
        IBildDokument* pDokument = BildServices::GetDokument();
        QImage gespeichert;
        if (pDokument
            && pDokument->ReadThumbnail(*pBild, gespeichert) == IBildDokument::ThumbnailStatus::Gelesen
            && !gespeichert.isNull())
            pBild->AdoptThumbnail(std::move(gespeichert));
        else
            StarteDekodierung(*pBild, index);
    }
    QRect ziel;
    if (pBild->HasThumbnail()) {
        QSize thumb = pBild->ThumbnailSize();
        ScaleToFit(thumb, edge.width(), edge.height());
        // Centred in the cell: at edge 100 a 100 x 75 thumbnail lands at offset (107 - 100) / 2 +
        // 1 = 4 across and (107 - 75) / 2 + 1 = 17 down.
        ziel = QRect(rect.x() + (edge.width() + m_nZusatzX - thumb.width()) / 2 + 1,
            rect.y() + (edge.height() + m_nZusatzY - thumb.height()) / 2 + 1, thumb.width(), thumb.height());
    }

    const bool bAusgewaehlt = (pBild->m_nFlags & CBild::FLAG_SELECTED) != 0;
    if (const QImage* pVorlage
        = m_thumbHelper.ZellVorlage(bAusgewaehlt, GetRaster(), rect.size(), m_nRahmen, hintergrund)) {
        // An opaque thumbnail covers its rectangle whole: the template is copied around it
        // only, so each pixel of the page is written once.
        const QRect loch = pBild->IsThumbnailOpaque()
            ? ziel.intersected(QRect(rect.topLeft(), pVorlage->size()))
            : QRect();
        if (loch.isEmpty()) {
            painter.drawImage(rect.topLeft(), *pVorlage);
        } else {
            const QRect ganz(rect.topLeft(), pVorlage->size());
            // Above, below, left and right of the hole. For a 100 x 75 thumbnail at (4, 17) the
            // hole ends at x 103 and y 91, because right() and bottom() name the last pixel
            // inside; the lower strip therefore starts at 92 and the right one at 104.
            const QRect streifen[] = {
                QRect(ganz.left(), ganz.top(), ganz.width(), loch.top() - ganz.top()),
                QRect(ganz.left(), loch.bottom() + 1, ganz.width(), ganz.bottom() - loch.bottom()),
                QRect(ganz.left(), loch.top(), loch.left() - ganz.left(), loch.height()),
                QRect(loch.right() + 1, loch.top(), ganz.right() - loch.right(), loch.height()),
            };
            for (const QRect& teil : streifen)
                if (!teil.isEmpty())
                    painter.drawImage(teil.topLeft(), *pVorlage, teil.translated(-ganz.topLeft()));
        }
    } else {
        painter.fillRect(QRect(rect.topLeft(), GetRaster()), hintergrund);
        m_thumbHelper.DrawZelle(painter, rect, bAusgewaehlt, m_nRahmen);
    }
    // Thumbnail quality ([Anzeige] ModeThumb) for every cell, however it is painted.
    if (!ziel.isEmpty())
        pBild->DrawThumbnail(painter, QRectF(ziel));
    // Drawn last, so the mark lies on top of the thumbnail, just inside the frame.
    if (m_bAudioSymbol && HatAudio(*pBild))
        painter.drawImage(rect.topLeft() + QPoint(m_nRahmen, m_nRahmen), CAudioSymbol::Bitmap());
}

// The answer, no as well as yes, is remembered by the picture's address, so a repaint does not
// look for the file again. RedrawBild, SetAudioSymbol and NeueGeneration discard entries to force
// a new look.
bool CBildView::HatAudio(const CBild& bild)
{
    auto it = m_audio.constFind(&bild);
    if (it != m_audio.constEnd())
        return it.value();
    const QString strPfad = bild.GetBildPath();
    bool bAudio = false;
    if (m_anschluss.hatAudioDatei)
        bAudio = m_anschluss.hatAudioDatei(strPfad);
    else if (!strPfad.isEmpty())
        bAudio = m_gitterAudio.HatAudio(strPfad);
    m_audio.insert(&bild, bAudio);
    return bAudio;
}

void CBildView::StarteDekodierung(CBild& bild, qsizetype index)
{
    FileThumbnail::Input input;
    input.path = bild.GetBildPath();
    input.storedSize = bild.GetBildSize();
    input.intern = CBild::IsThumbnailIntern();
    // Painting never asks about large pictures.
    input.askAbovePixels = 0;
    // Entered before the job is queued: the entry stops a second request, and OnThumbnailFertig
    // drops a result that has no matching one.
    m_dekodierung.insert(&bild, index);
    m_dekoder.queue(index, input);
}

void CBildView::OnThumbnailFertig(qint64 nIndex, const FileThumbnail::Result& ergebnis)
{
    // The list is the one the job was queued for (a new list cancels the maker), so the
    // picture still lives at its index.
    CBild* pBild = m_pBilder->GetAt(nIndex);
    auto it = m_dekodierung.find(pBild);
    if (!pBild || it == m_dekodierung.end() || it.value() != nIndex)
        return;
    if (ergebnis.reason != FileThumbnail::Reason::Made || ergebnis.thumbnail.isNull()) {
        // Not tried again for this list; the cell keeps background and frame.
        it.value() = -1;
        return;
    }
    // The entry goes before the thumbnail is adopted, so if the picture refuses it, a later paint
    // of the cell can queue it again.
    m_dekodierung.erase(it);
    if (!pBild->AdoptThumbnail(ergebnis.thumbnail))
        return;
    if (IBildDokument* pDokument = BildServices::GetDokument())
        pDokument->WriteThumbnail(*pBild, *pBild->GetThumbnail());
    ZelleNeu(nIndex);
}

void CBildView::ZelleNeu(qsizetype index)
{
    if (m_nModus != MODUS_GITTER || !IsSichtbar(index, false))
        return;
    const QRect zelle = GetZellRect(index).translated(-GetScrollPosition());
    viewport()->update(zelle);
}

// ---------------------------------------------------------------------------------------------
// Selection

qsizetype CBildView::ErstesMarkiert() const
{
    const qsizetype n = Anzahl();
    for (qsizetype i = 0; i < n; ++i)
        if (m_pBilder->GetAt(i)->m_nFlags & CBild::FLAG_SELECTED)
            return i;
    return -1;
}

qsizetype CBildView::LetztesMarkiert() const
{
    for (qsizetype i = Anzahl() - 1; i >= 0; --i)
        if (m_pBilder->GetAt(i)->m_nFlags & CBild::FLAG_SELECTED)
            return i;
    return -1;
}

// Both ends are included and cut to the list, so a range such as i + 1 to i, or an empty list,
// changes no picture. Only changed cells in view are repainted. No AUSWAHL hint goes out from
// here: callers change several ranges and send one at the end.
void CBildView::SetMarkierung(qsizetype nErstes, qsizetype nLetztes, bool bMarkieren)
{
    const qsizetype n = Anzahl();
    nErstes = std::max<qsizetype>(0, nErstes);
    nLetztes = std::min<qsizetype>(n - 1, nLetztes);
    const bool bGitter = m_nModus == MODUS_GITTER;
    const auto [nSichtbarVon, nSichtbarBis] = SichtbarerBereich(QRect(QPoint(0, 0), viewport()->size()));
    for (qsizetype i = nErstes; i <= nLetztes; ++i) {
        // Through the document, which keeps the count of selected pictures.
        if (!m_doc.SetMarkiert(*m_pBilder->GetAt(i), bMarkieren))
            continue;
        if (bGitter && i >= nSichtbarVon && i <= nSichtbarBis)
            ZelleNeu(i);
    }
    if (m_anschluss.setAnzahlMarkiert)
        m_anschluss.setAnzahlMarkiert(m_doc.GetAnzahlMarkiert());
}

void CBildView::InvertMarkierung()
{
    const qsizetype n = Anzahl();
    m_doc.InvertiereMarkierung();
    if (m_nModus == MODUS_GITTER && n > 0) {
        // Every cell changed: the visible ones are painted again, each with the thumbnail
        // quality like any other cell.
        const auto [nVon, nBis] = SichtbarerBereich(QRect(QPoint(0, 0), viewport()->size()));
        for (qsizetype i = nVon; i <= nBis; ++i)
            ZelleNeu(i);
    }
    if (m_anschluss.setAnzahlMarkiert)
        m_anschluss.setAnzahlMarkiert(m_doc.GetAnzahlMarkiert());
}

void CBildView::RedrawBild(const CBild* pBild)
{
    if (m_nModus != MODUS_GITTER || !pBild)
        return;
    // Its sound may have come or gone: the audio mark is asked again.
    m_audio.remove(pBild);
    const qsizetype index = m_pBilder->Find(pBild);
    if (index >= 0)
        ZelleNeu(index);
}

void CBildView::SendAuswahlHint()
{
    CBild* pEinziges = nullptr;
    int nAnzahl = 0;
    for (CBild* pBild : *m_pBilder) {
        if (pBild->m_nFlags & CBild::FLAG_SELECTED) {
            pEinziges = pBild;
            // A second hit settles it: the hint names a picture only when exactly one is selected,
            // and null for none or several.
            if (++nAnzahl > 1)
                break;
        }
    }
    HintObjekt objekt;
    objekt.pBild = nAnzahl == 1 ? pEinziges : nullptr;
    m_doc.UpdateAllViews(this, ViewHint::AUSWAHL, objekt);
}

// Moves from the first selected picture and leaves one selected. nArt: 0 first, 1 previous, 2
// next, 3 last, 5 a row up, 6 a row down; other values keep the place and need a selection. With
// 10 pictures in 4 columns, index 5 goes up to 1 or down to 9, while index 7 cannot go down,
// because 11 is past the end. Without a selection, previous, next, up and down go to index 0.
void CBildView::MoveAuswahl(int nArt)
{
    const qsizetype n = Anzahl();
    if (m_nModus != MODUS_GITTER || n == 0)
        return;
    const qsizetype c = ErstesMarkiert();
    const qsizetype nSpalten = std::max(1, m_nSpalten);
    qsizetype k = 0;
    switch (nArt) {
    case 0:
        k = 0;
        break;
    case 1:
        k = c < 0 ? 0 : std::max<qsizetype>(0, c - 1);
        break;
    case 2:
        k = c < 0 ? 0 : std::min<qsizetype>(n - 1, c + 1);
        break;
    case 3:
        k = n - 1;
        break;
    case 5:
        k = c < 0 ? 0 : (c - nSpalten >= 0 ? c - nSpalten : c);
        break;
    case 6:
        k = c < 0 ? 0 : (c + nSpalten < n ? c + nSpalten : c);
        break;
    default:
        if (c < 0)
            return;
        k = c;
        break;
    }
    SetMarkierung(0, n - 1, false);
    SetMarkierung(k, k, true);
    MachSichtbar(k);
    ShowBildInfoAt(m_pBilder->GetAt(k), k);
    SendAuswahlHint();
}

void CBildView::GeheZuNummer(qsizetype nNummer)
{
    const qsizetype n = Anzahl();
    if (m_nModus != MODUS_GITTER || nNummer < 1 || nNummer > n)
        return;
    SetMarkierung(0, n - 1, false);
    SetMarkierung(nNummer - 1, nNummer - 1, true);
    MachSichtbar(nNummer - 1);
    ShowBildInfoAt(m_pBilder->GetAt(nNummer - 1), nNummer - 1);
    viewport()->update();
    SendAuswahlHint();
}

CBild* CBildView::GetKontextBild() const
{
    // The number from the last right click is checked again, because the list may have become
    // shorter since; the -1 of a click beside the cells gives null.
    if (m_nKontextBild < 1 || m_nKontextBild > Anzahl())
        return nullptr;
    return m_pBilder->GetAt(m_nKontextBild - 1);
}

void CBildView::ShowBildInfo(const CBild* pBild)
{
    ShowBildInfoAt(pBild, pBild ? m_pBilder->Find(pBild) : -1);
}

// The index comes from the caller, which spares a search of the list on each mouse move; -1 leaves
// the number blank.
void CBildView::ShowBildInfoAt(const CBild* pBild, qsizetype index)
{
    if (!pBild) {
        if (m_anschluss.setStatusText)
            m_anschluss.setStatusText(QString());
        if (m_anschluss.setBildGroesseText)
            m_anschluss.setBildGroesseText(QString());
        if (m_anschluss.setBildNummerText)
            m_anschluss.setBildNummerText(QString());
        return;
    }
    const QSize groesse = pBild->GetBildSize();
    if (m_anschluss.setBildGroesse)
        m_anschluss.setBildGroesse(groesse.width(), groesse.height());
    if (m_anschluss.setBildNummerText)
        m_anschluss.setBildNummerText(index >= 0 ? QString::number(index + 1) : QString());

    QString strPrefix;
    const QString strDB = pBild->GetText(CBild::TEXT_DBKEY);
    QString strName;
    if (!strDB.isEmpty() && CKuvoIni::GetDBName(strDB, strName))
        strPrefix = QStringLiteral("[%1]  ").arg(strName);
    const QString strPfad = pBild->GetBildPath();
    QString strGroesse;
    const QFileInfo datei(strPfad);
    if (!strPfad.isEmpty() && datei.exists()) {
        strGroesse
            = QStringLiteral("  (Größe: %1 Bytes)").arg(CUtilDatum::FormatNumber(quint64(datei.size())));
    }
    // The prefix is there only when a database name is found, the size only when the file exists.
    if (m_anschluss.setStatusText)
        m_anschluss.setStatusText(strPrefix + strPfad + strGroesse);
}

// ---------------------------------------------------------------------------------------------
// Mouse, keys, wheel

void CBildView::KlickAuswahl(qsizetype i, Qt::KeyboardModifiers modifiers)
{
    const qsizetype n = Anzahl();
    if (i < 0 || i >= n)
        return;
    if (modifiers & Qt::ControlModifier) {
        const bool bMarkiert = (m_pBilder->GetAt(i)->m_nFlags & CBild::FLAG_SELECTED) != 0;
        SetMarkierung(i, i, !bMarkiert);
    } else if (modifiers & Qt::ShiftModifier) {
        // The old ends are read before the selection is cleared. With 3 to 6 selected, a click on
        // 8 gives 3 to 8, on 5 gives 3 to 5, and on 1 gives 1 to 6. With nothing selected before,
        // only the clicked picture is.
        const qsizetype f = ErstesMarkiert();
        const qsizetype l = LetztesMarkiert();
        SetMarkierung(0, n - 1, false);
        SetMarkierung(i, i, true);
        if (f != -1 && f <= i)
            SetMarkierung(f, i - 1, true);
        else if (l != -1 && l >= i)
            SetMarkierung(i + 1, l, true);
    } else {
        SetMarkierung(0, n - 1, false);
        SetMarkierung(i, i, true);
    }
    SendAuswahlHint();
}

void CBildView::mousePressEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mousePressEvent(event);
    const QPoint pt = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_klick = {};
        if (m_nModus != MODUS_GITTER)
            return;
        const qsizetype nTreffer = TrefferIndex(pt.x(), pt.y(), true);
        if (nTreffer < 1)
            return;
        if (m_doc.GetAnzahlMarkiert() > 0) {
            // A drag of the selection may start from here: the click's own selection waits.
            m_klick.bOffen = true;
            m_klick.nIndex = nTreffer - 1;
            m_klick.modifiers = event->modifiers();
            m_klick.ptDruck = pt;
            return;
        }
        KlickAuswahl(nTreffer - 1, event->modifiers());
    } else if (event->button() == Qt::RightButton) {
        if (m_nModus != MODUS_GITTER)
            return;
        // Kept as a member, since popup returns at once and a menu command can ask for the picture
        // later through GetKontextBild. The right click does not change the selection.
        m_nKontextBild = TrefferIndex(pt.x(), pt.y(), true);
        if (m_nKontextBild < 1)
            return;
        m_doc.UpdateAllViews(this, ViewHint::TEXTE_SPEICHERN);
        QMenu* pMenu = m_anschluss.kontextMenue ? m_anschluss.kontextMenue() : nullptr;
        if (!pMenu)
            return;
        const QPoint global = viewport()->mapToGlobal(pt);
        pMenu->popup(global - QPoint(pMenu->sizeHint().width() / 2, 0));
    }
}

void CBildView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (m_klick.bOffen && (event->buttons() & Qt::LeftButton)) {
        // The rectangle is 41 pixels wide and high: a press at x 100 still counts as a click from
        // 80 to 120, and 121 starts the drag.
        const QRect start(
            m_klick.ptDruck - QPoint(kZiehRand, kZiehRand), QSize(2 * kZiehRand + 1, 2 * kZiehRand + 1));
        if (!start.contains(pt) && m_anschluss.ziehen) {
            // Copied and cleared before ziehen is called, so mouse events handled during the drag
            // find no waiting click and start no second one. If ziehen returns false, the copy is
            // carried out as a normal click.
            const OffenerKlick klick = m_klick;
            m_klick = {};
            // The view's own pictures never come back in: the target refuses while the drag runs.
            m_pDropZiel->SetBusy(true);
            const auto frei = qScopeGuard([this] { m_pDropZiel->SetBusy(false); });
            if (!m_anschluss.ziehen()) {
                m_doc.UpdateAllViews(this, ViewHint::TEXTE_SPEICHERN);
                KlickAuswahl(klick.nIndex, klick.modifiers);
            }
        }
    }
    if (m_nModus == MODUS_GITTER) {
        // The status follows only a change of the cell under the mouse: showing it reads
        // the file's size.
        const qsizetype nTreffer = TrefferIndex(pt.x(), pt.y(), true);
        const qsizetype index = nTreffer >= 1 ? nTreffer - 1 : -1;
        if (index != m_nMausIndex) {
            m_nMausIndex = index;
            ShowBildInfoAt(index >= 0 ? m_pBilder->GetAt(index) : nullptr, index);
        }
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CBildView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_klick.bOffen) {
        const OffenerKlick klick = m_klick;
        m_klick = {};
        // No drag started: the pending edits are stored, then the click selects.
        m_doc.UpdateAllViews(this, ViewHint::TEXTE_SPEICHERN);
        KlickAuswahl(klick.nIndex, klick.modifiers);
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CBildView::mouseDoubleClickEvent(QMouseEvent* event)
{
    CSignal sig("CBildView::OnLButtonDblClk", __FILE__, __LINE__);
    if (event->button() == Qt::LeftButton) {
        const QPoint pt = event->position().toPoint();
        if (m_nModus == MODUS_GITTER) {
            const qsizetype nTreffer = TrefferIndex(pt.x(), pt.y(), true);
            if (nTreffer >= 1 && !(event->modifiers() & Qt::ShiftModifier)) {
                HintObjekt objekt;
                objekt.pBild = m_pBilder->GetAt(nTreffer - 1);
                HinweisAnAlle(ViewHint::BILD, objekt);
            }
        } else if (m_nModus == MODUS_EINZELBILD) {
            HintObjekt behalten;
            // Lets the grid come back at the position Einzelbild saved.
            behalten.bScrollBehalten = true;
            HinweisAnAlle(ViewHint::LISTE, behalten);
        }
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CBildView::keyPressEvent(QKeyEvent* event)
{
    // Shift or Ctrl turns the arrow, Home and End keys from scrolling into moving the selection;
    // MoveAuswahl does nothing outside grid mode.
    const bool bMod = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageUp:
        v->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        v->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_End:
        if (bMod)
            MoveAuswahl(3);
        else
            v->setValue(v->maximum());
        break;
    case Qt::Key_Home:
        if (bMod)
            MoveAuswahl(0);
        else
            v->setValue(0);
        break;
    case Qt::Key_Left:
        if (bMod)
            MoveAuswahl(1);
        else
            h->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Up:
        if (bMod)
            MoveAuswahl(5);
        else
            v->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        if (bMod)
            MoveAuswahl(2);
        else
            h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Down:
        if (bMod)
            MoveAuswahl(6);
        else
            v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Delete:
        if (m_anschluss.befehl)
            m_anschluss.befehl(Res::ID_BILDER_LOESCHEN);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool CBildView::ScrollUm(bool bHorizontal, int nPixel)
{
    QScrollBar* bar = bHorizontal ? horizontalScrollBar() : verticalScrollBar();
    const int nSeite = std::max(1, bar->pageStep());
    // At most one page per call, so a fast wheel does not jump over unseen cells: with a page of
    // 218, 300 becomes 218. The result tells whether the value changed, which is false at the end
    // of the range.
    nPixel = std::clamp(nPixel, -nSeite, nSeite);
    const int nAlt = bar->value();
    bar->setValue(nAlt + nPixel);
    return bar->value() != nAlt;
}

void CBildView::wheelEvent(QWheelEvent* event)
{
    const bool bHatH = horizontalScrollBar()->maximum() > 0;
    const bool bHatV = verticalScrollBar()->maximum() > 0;
    if (!bHatH && !bHatV) {
        event->ignore();
        return;
    }
    // Without a modifier the wheel scrolls vertically, or horizontally if only that bar has a
    // range. With Shift, Ctrl or the middle button held it is the other way round: horizontal
    // first, vertical if there is no horizontal range.
    const bool bQuer = ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
                           || (event->buttons() & Qt::MiddleButton))
        ? bHatH
        : !bHatV;
    const QSize zeile(horizontalScrollBar()->singleStep(), verticalScrollBar()->singleStep());
    const int nZeile = std::max(1, bQuer ? zeile.width() : zeile.height());

    bool bGescrollt = false;
    const QPoint pixel = event->pixelDelta();
    if (!pixel.isNull()) {
        // Touchpads that give pixels scroll by them.
        const int nPixel = pixel.y() != 0 ? pixel.y() : pixel.x();
        bGescrollt = ScrollUm(bQuer, -nPixel);
    } else {
        const QPoint winkel = event->angleDelta();
        // Small steps add up: three lines per notch, the same in both directions.
        m_nRadRest += winkel.y() != 0 ? winkel.y() : winkel.x();
        const int nZeilen = m_nRadRest * kRadZeilen / kRadRaste;
        // Only the part that made whole lines is taken off. A delta of 50 gives 50 * 3 / 120 = 1
        // line, uses 40 and keeps 10; the next 50 adds up to 60, gives 1 line and keeps 20.
        // Division truncates towards 0, so negative deltas mirror this.
        m_nRadRest -= nZeilen * kRadRaste / kRadZeilen;
        if (nZeilen != 0)
            bGescrollt = ScrollUm(bQuer, -nZeilen * nZeile);
    }
    // repaint draws at once instead of waiting for the event loop, so the view follows each wheel
    // step.
    if (bGescrollt)
        viewport()->repaint();
    event->accept();
}
