/*
 * Shows a picture with a list of named objects over it and lets the mouse select, move and size
 * them or pan the picture. Object rectangles are kept in pixels of the shown picture, so drawing
 * and hit testing add m_ptScroll and a drag takes it off again. A new picture or zoom goes through
 * UpdateLayout, which rescales the objects and resets the scroll bars. m_objekte owns the objects
 * in stacking order, while m_pAuswahl points into it and has to be cleared before its object goes.
 */
#include "imaging/MyBildCtrl.h"

#include "core/diag/Rueckmeldung.h"
#include "imaging/ImagingIds.h"
#include "imaging/TextobjektDatei.h"
#include "resources/StringIds.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QFileInfo>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Smallest side that a handle drag or MoveResize leaves an object; AddNew does not apply it.
constexpr int kBildCtrlMin = 8;
// The picture is kept scaled to the shown size while that holds at most this many pixels; a
// larger view draws the visible part from the picture itself.
constexpr qint64 kBildCtrlAnzeigeMax = qint64(32) * 1024 * 1024;

} // namespace

/// The selected object's tracker: a handle drag sizes the object as it goes; Esc puts it back.
class CMyBildCtrl::Tracker : public CRectTracker
{
public:
    explicit Tracker(CMyBildCtrl& ctrl)
        : m_ctrl(ctrl)
    {
    }
    void OnChangedRect(const CRect& rect) override
    {
        Uebernehmen(rect);
        // The object's inside changes too (its text is fitted anew), not only the frame's areas.
        m_ctrl.update();
    }

protected:
    void OnTrackFinished(bool cancelled) override
    {
        Q_UNUSED(cancelled)
        Uebernehmen(m_rect);
        m_ctrl.update();
    }

private:
    // Takes the tracker's rectangle from window coordinates back to the object's, the reverse of
    // TrackerRect: with the scroll offset at -40 a left edge at 110 becomes 150.
    void Uebernehmen(const CRect& rect)
    {
        if (!m_ctrl.m_pAuswahl)
            return;
        QRect r = rect.toQRect();
        r.translate(-m_ctrl.m_ptScroll);
        m_ctrl.m_pAuswahl->SetRect(r);
    }
    CMyBildCtrl& m_ctrl;
};

CMyBildCtrl::CMyBildCtrl(QWidget* parent)
    : QWidget(parent)
    , m_pTracker(std::make_unique<Tracker>(*this))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The drag is ended while the selection is still set, because the tracker's callbacks reach back
// into this control through m_ctrl.
CMyBildCtrl::~CMyBildCtrl()
{
    if (m_pTracker->IsTracking())
        m_pTracker->CancelTracking();
    m_pAuswahl = nullptr;
}

CMyBildCtrl* CMyBildCtrl::Subclass(QWidget* statik)
{
    auto* ctrl = new CMyBildCtrl(statik->parentWidget());
    ctrl->setObjectName(statik->objectName());
    ctrl->setGeometry(statik->geometry());
    ctrl->setVisible(!statik->isHidden());
    delete statik;
    return ctrl;
}

// ---- picture, zoom and scrolling ----------------------------------------------------------------

bool CMyBildCtrl::SetBild(const QImage* bild)
{
    m_bild = QImage();
    m_anzeige = QImage();
    // Without this, a new picture of the same shown size would find the sizes equal in paintEvent
    // and draw the emptied m_anzeige.
    m_anzeigeGroesse = QSize();
    m_ptScroll = QPoint(0, 0);
    // Null or a null image just empties the control and counts as success; false means that the
    // conversion failed, which leaves the control empty too.
    bool bOk = true;
    if (bild && !bild->isNull()) {
        m_bild = bild->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (m_bild.isNull()) {
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BT_BILD_NICHT_GEBILDET);
            bOk = false;
        }
    }
    UpdateLayout();
    update();
    return bOk;
}

// Mode 1 fits the picture into the control, mode 2 uses dFaktor, and other modes give a shown size
// of 0, for which the objects are not rescaled. In mode 1 GetBildSize replaces m_dZoom on the way,
// so with a picture the return value is the zoom in force, not dFaktor.
double CMyBildCtrl::SetZoom(int nMode, double dFaktor)
{
    m_nZoomModus = nMode;
    m_dZoom = dFaktor;
    UpdateLayout();
    return m_dZoom;
}

// Not a plain getter: in mode 1 it also renews m_dZoom from the control's present size. A 1600 by
// 900 picture in a 400 by 300 control has the ratios 0.25 and 0.33; the smaller wins and gives 400
// by 225, so both sides fit.
QSizeF CMyBildCtrl::GetBildSize()
{
    if (m_bild.isNull())
        return QSizeF(0, 0);
    const double w = m_bild.width(), h = m_bild.height();
    if (m_nZoomModus == 1) {
        m_dZoom = std::min(width() / w, height() / h);
        if (!(m_dZoom > 0))
            m_dZoom = 1.0 / std::max(w, h); // a control without size: one pixel for the picture
        return QSizeF(w * m_dZoom, h * m_dZoom);
    }
    if (m_nZoomModus == 2)
        return QSizeF(w * m_dZoom, h * m_dZoom);
    return QSizeF(0, 0);
}

// Fractions are cut off, not rounded: 133.9 pixels count as 133. Layout, scrolling and painting
// take the size from here and so agree on it.
QSize CMyBildCtrl::BildSizeGanz()
{
    const QSizeF s = GetBildSize();
    return QSize(int(s.width()), int(s.height()));
}

void CMyBildCtrl::UpdateLayout()
{
    if (!m_bild.isNull()) {
        m_ptScroll = QPoint(0, 0);
        // Has to run before the loop: in mode 1 this call renews m_dZoom, which Rescale is given.
        const QSize groesse = BildSizeGanz();
        // Objects made before there was a picture have no layout size: nothing to scale from.
        if (groesse.width() > 0 && groesse.height() > 0)
            for (auto& p : m_objekte)
                p->Rescale(m_dZoom, groesse.width(), groesse.height());
    }
    UpdateScrollBars();
    update();
}

// A bar's value is the scroll offset with its sign turned. A picture 800 high in a window of 300
// gives the range 0 to 500, and an offset of -120 puts the bar at 120. A picture that fits gives 0
// to 0 and a disabled bar.
void CMyBildCtrl::UpdateScrollBars()
{
    const QSize groesse = m_bild.isNull() ? QSize(0, 0) : BildSizeGanz();
    const struct
    {
        QScrollBar* bar;
        int nBild, nClient, nPos;
    } bars[] = { { m_pVScroll, groesse.height(), height(), -m_ptScroll.y() },
        { m_pHScroll, groesse.width(), width(), -m_ptScroll.x() } };
    for (const auto& b : bars) {
        if (!b.bar)
            continue;
        // Range and value changes would otherwise emit valueChanged, and a listener that scrolls
        // on it would be called in the middle of this update.
        const QSignalBlocker block(b.bar);
        b.bar->setRange(0, std::max(0, b.nBild - b.nClient));
        b.bar->setPageStep(std::max(1, b.nClient));
        b.bar->setSingleStep(1);
        b.bar->setValue(b.nPos);
        b.bar->setEnabled(b.nClient < b.nBild);
    }
}

void CMyBildCtrl::SetScrollBars(QScrollBar* vScroll, QScrollBar* hScroll)
{
    m_pVScroll = vScroll;
    m_pHScroll = hScroll;
    UpdateScrollBars();
}

// Works out the new position for a Windows scroll code and stores its negative as the offset. nPos
// counts only for the two thumb codes, and an unhandled code keeps the position. A bar not given
// to SetScrollBars is ignored.
void CMyBildCtrl::Scroll(int nCode, int nPos, QScrollBar* bar)
{
    if (!bar || (bar != m_pVScroll && bar != m_pHScroll))
        return;
    const int nMax = bar->maximum();
    const int nSeite = bar->pageStep();
    int p = bar->value();
    switch (nCode) {
    case SB_LINEUP:
        p -= 1;
        break;
    case SB_LINEDOWN:
        p += 1;
        break;
    case SB_PAGEUP:
        p -= nSeite;
        break;
    case SB_PAGEDOWN:
        p += nSeite;
        break;
    case SB_TOP:
        p = 0;
        break;
    case SB_BOTTOM:
        p = nMax;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        p = nPos;
        break;
    default:
        break;
    }
    p = std::clamp(p, 0, nMax);
    {
        const QSignalBlocker block(bar);
        bar->setValue(p);
    }
    if (bar == m_pVScroll)
        m_ptScroll.setY(-p);
    else
        m_ptScroll.setX(-p);
    update();
}

void CMyBildCtrl::SetScrollOffset(QPoint pt)
{
    // The offset stays where some of the picture is seen: never right of or below 0, never so far
    // that the picture's end leaves the window.
    const QSize groesse = BildSizeGanz();
    // With a window 300 wide and a picture 800 wide, x may run from -500 to 0. A picture 200 wide
    // gives min(0, 100) = 0 and stays at the left edge.
    pt.setX(std::clamp(pt.x(), std::min(0, width() - groesse.width()), 0));
    pt.setY(std::clamp(pt.y(), std::min(0, height() - groesse.height()), 0));
    // Only the offset and the bars change here; the caller asks for the repaint, as mouseMoveEvent
    // does.
    m_ptScroll = pt;
    if (m_pHScroll) {
        const QSignalBlocker block(m_pHScroll);
        m_pHScroll->setValue(-pt.x());
    }
    if (m_pVScroll) {
        const QSignalBlocker block(m_pVScroll);
        m_pVScroll->setValue(-pt.y());
    }
}

void CMyBildCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateScrollBars();
}

// ---- the object list ----------------------------------------------------------------------------

int CMyBildCtrl::Versatz(bool bBreite) const
{
    // The const_cast is needed because BildSizeGanz may store a new m_dZoom in mode 1. The result
    // is 5 percent of the shown side: 40 for 800 pixels, 0 below 20.
    const QSize groesse = const_cast<CMyBildCtrl*>(this)->BildSizeGanz();
    return (bBreite ? groesse.width() : groesse.height()) * 5 / 100;
}

// On a picture shown at 800 by 600 the new object measures 200 by 60. It starts at the top left
// corner or, with a selection, 40 right of and 30 below the selected object's corner. A caller
// that needs unique names asks NameExists first, since a lookup finds the first match.
QString CMyBildCtrl::AddNew(const QString& strName)
{
    const QSize groesse = BildSizeGanz();
    auto objekt = std::make_unique<CRectItem>();
    QRect r(0, 0, groesse.width() * 25 / 100, groesse.height() * 10 / 100);
    if (m_pAuswahl)
        r.moveTopLeft(m_pAuswahl->GetRect().topLeft() + QPoint(Versatz(true), Versatz(false)));
    objekt->SetRect(r);
    objekt->SetLayout(m_dZoom, groesse.width(), groesse.height());
    objekt->m_strName = strName;
    // The raw pointer stays good after the move: the list holds unique_ptr, so an object keeps its
    // address when the vector grows or is rotated.
    CRectItem* p = objekt.get();
    m_objekte.push_back(std::move(objekt));
    Select(p);
    return strName;
}

QString CMyBildCtrl::Duplicate(const QString& strName)
{
    if (!m_pAuswahl)
        return QString();
    auto objekt = std::make_unique<CRectItem>(*m_pAuswahl);
    objekt->m_strName = strName;
    objekt->Offset(Versatz(true), Versatz(false));
    CRectItem* p = objekt.get();
    m_objekte.push_back(std::move(objekt));
    Select(p);
    return strName;
}

bool CMyBildCtrl::Delete(const QString& strName)
{
    const int n = FindIndex(strName);
    if (n < 0)
        return false;
    CRectItem* p = m_objekte[size_t(n)].get();
    // Deselecting first keeps m_pAuswahl from pointing at a destroyed object and tells listeners
    // while it still exists. InvalidateObjekt reads the object too, so erase comes last.
    if (p == m_pAuswahl)
        Select(nullptr);
    InvalidateObjekt(p);
    m_objekte.erase(m_objekte.begin() + n);
    return true;
}

void CMyBildCtrl::DeleteAll()
{
    Select(nullptr);
    m_objekte.clear();
    update();
}

bool CMyBildCtrl::BringToFront(const QString& strName)
{
    const int n = FindIndex(strName);
    if (n < 0)
        return false;
    // The end of the list is drawn last and so lies on top; the others keep their order. With A B
    // C D and n = 1 the result is A C D B.
    std::rotate(m_objekte.begin() + n, m_objekte.begin() + n + 1, m_objekte.end());
    InvalidateObjekt(m_objekte.back().get());
    return true;
}

bool CMyBildCtrl::SendToBack(const QString& strName)
{
    const int n = FindIndex(strName);
    if (n < 0)
        return false;
    // The opposite move: A B C D with n = 2 becomes C A B D.
    std::rotate(m_objekte.begin(), m_objekte.begin() + n, m_objekte.begin() + n + 1);
    InvalidateObjekt(m_objekte.front().get());
    return true;
}

int CMyBildCtrl::Rename(const QString& strAlt, const QString& strNeu)
{
    if (strAlt.isNull() || strNeu.isNull())
        return 0;
    CRectItem* p = Find(strAlt);
    if (!p)
        return 0;
    p->m_strName = strNeu;
    return 1;
}

bool CMyBildCtrl::NameExists(const QString& strName) const
{
    return std::any_of(
        m_objekte.begin(), m_objekte.end(), [&](const auto& p) { return p->m_strName == strName; });
}

// A null name stands for the selected object and gives -1 without a selection, as no list entry is
// null. Otherwise the first match from the bottom of the stack wins. The property setters and
// getters below come through here, so the null rule holds for them too.
int CMyBildCtrl::FindIndex(const QString& strName) const
{
    for (size_t i = 0; i < m_objekte.size(); ++i) {
        const CRectItem* p = m_objekte[i].get();
        if (strName.isNull() ? p == m_pAuswahl : p->m_strName == strName)
            return int(i);
    }
    return -1;
}

CRectItem* CMyBildCtrl::Find(const QString& strName) const
{
    const int n = FindIndex(strName);
    return n < 0 ? nullptr : m_objekte[size_t(n)].get();
}

void CMyBildCtrl::SelectByName(const QString& strName)
{
    // Here a null name means no selection, unlike in Find. An unknown name clears the selection as
    // well, since Find then returns null.
    Select(strName.isNull() ? nullptr : Find(strName));
}

// Sends the selection message even though nothing changed, a case in which Select stays silent.
void CMyBildCtrl::WiederholeAuswahl()
{
    emit MsgMyBildCtrl(1, m_pAuswahl);
}

bool CMyBildCtrl::MoveResize(const QString& strName, int dx, int dy, int dw, int dh)
{
    CRectItem* p = Find(strName);
    if (!p)
        return false;
    // Invalidated before and after the change: first the area the object leaves, then the one it
    // takes.
    InvalidateObjekt(p);
    p->m_x += float(dx);
    p->m_y += float(dy);
    // The minimum applies only to a side that changes: an object 5 wide stays so in a pure move,
    // while dw = 1 gives max(8, 6) = 8.
    if (dw != 0)
        p->m_fBreite = std::max(float(kBildCtrlMin), p->m_fBreite + float(dw));
    if (dh != 0)
        p->m_fHoehe = std::max(float(kBildCtrlMin), p->m_fHoehe + float(dh));
    InvalidateObjekt(p);
    return true;
}

void CMyBildCtrl::SetSolidFrame(bool bSolid)
{
    // The frame's area is worked out with m_bSolid, so it is invalidated under the old style and
    // again under the new one.
    InvalidateObjekt(m_pAuswahl);
    m_bSolid = bSolid;
    InvalidateObjekt(m_pAuswahl);
}

// ---- properties ---------------------------------------------------------------------------------

template<class F> void CMyBildCtrl::Setze(const QString& strName, F f)
{
    // An unknown name is passed over silently. One invalidation is enough, because none of the
    // setters using this touches the object's rectangle.
    if (CRectItem* p = Find(strName)) {
        f(*p);
        InvalidateObjekt(p);
    }
}

void CMyBildCtrl::SetFont(const QString& strName, const LogFont& font)
{
    Setze(strName, [&](CRectItem& o) { o.m_font = font; });
}

LogFont CMyBildCtrl::GetFont(const QString& strName) const
{
    const CRectItem* p = Find(strName);
    return p ? p->m_font : LogFont();
}

void CMyBildCtrl::SetBrush(const QString& strName, int nPinsel, const BRUSHDATEN& brush)
{
    Setze(strName, [&](CRectItem& o) {
        if (nPinsel == PINSEL_TEXT)
            o.m_brushText = brush;
        else if (nPinsel == PINSEL_BK)
            o.m_brushBk = brush;
        else if (nPinsel == PINSEL_RAND)
            o.m_brushRand = brush;
    });
}

BRUSHDATEN CMyBildCtrl::GetBrush(const QString& strName, int nPinsel) const
{
    const CRectItem* p = Find(strName);
    if (!p)
        return BRUSHDATEN();
    switch (nPinsel) {
    case PINSEL_TEXT:
        return p->m_brushText;
    case PINSEL_BK:
        return p->m_brushBk;
    case PINSEL_RAND:
        return p->m_brushRand;
    default:
        return BRUSHDATEN();
    }
}

void CMyBildCtrl::SetRandBreite(const QString& strName, int nBreite)
{
    Setze(strName, [&](CRectItem& o) { o.m_nRandBreite = nBreite; });
}

int CMyBildCtrl::GetRandBreite(const QString& strName) const
{
    const CRectItem* p = Find(strName);
    return p ? p->m_nRandBreite : 0;
}

void CMyBildCtrl::SetText(const QString& strName, const QString& strText)
{
    Setze(strName, [&](CRectItem& o) { o.m_strText = strText; });
}

QString CMyBildCtrl::GetText(const QString& strName) const
{
    const CRectItem* p = Find(strName);
    return p ? p->m_strText : QString();
}

void CMyBildCtrl::SetBildDatei(const QString& strName, const QString& strDatei)
{
    Setze(strName, [&](CRectItem& o) { o.m_strBildDatei = strDatei; });
}

QString CMyBildCtrl::GetBildDatei(const QString& strName) const
{
    const CRectItem* p = Find(strName);
    return p ? p->m_strBildDatei : QString();
}

void CMyBildCtrl::SetSeitenverhaeltnis(const QString& strName, int n)
{
    Setze(strName, [&](CRectItem& o) { o.m_nSeitenverhaeltnis = n; });
}

int CMyBildCtrl::GetSeitenverhaeltnis(const QString& strName) const
{
    const CRectItem* p = Find(strName);
    return p ? p->m_nSeitenverhaeltnis : 1;
}

void CMyBildCtrl::SetFitMode(const QString& strName, int n)
{
    Setze(strName, [&](CRectItem& o) { o.m_nFitMode = n; });
}

int CMyBildCtrl::GetFitMode(const QString& strName) const
{
    const CRectItem* p = Find(strName);
    return p ? p->m_nFitMode : 1;
}

void CMyBildCtrl::SetAlignment(const QString& strName, int n)
{
    Setze(strName, [&](CRectItem& o) { o.m_nAlignment = n; });
}

int CMyBildCtrl::GetAlignment(const QString& strName) const
{
    const CRectItem* p = Find(strName);
    return p ? p->m_nAlignment : 1;
}

void CMyBildCtrl::SetTransparenz(const QString& strName, int n)
{
    Setze(strName, [&](CRectItem& o) { o.m_nTransparenz = n; });
}

int CMyBildCtrl::GetTransparenz(const QString& strName) const
{
    const CRectItem* p = Find(strName);
    return p ? p->m_nTransparenz : 255;
}

// ---- rendering ----------------------------------------------------------------------------------

QImage CMyBildCtrl::RenderItems() const
{
    if (m_bild.isNull())
        return QImage();
    QImage ergebnis = m_bild.copy();
    if (ergebnis.isNull())
        return QImage();
    QPainter painter(&ergebnis);
    for (const auto& p : m_objekte) {
        // A copy is brought to zoom 1 and the full picture size, so the result has the picture's
        // own resolution at whatever zoom is shown, and the list keeps its layout.
        CRectItem kopie = *p;
        kopie.Rescale(1.0, m_bild.width(), m_bild.height());
        kopie.Draw(painter, &m_cache);
    }
    return ergebnis;
}

// Gives a tracker the object's frame in window coordinates. The selected object also gets handles
// outside its rectangle, which widens what GetTrueRect reports and what HitTest accepts.
void CMyBildCtrl::SetupTracker(CRectTracker& tracker, const CRectItem& objekt, bool bAuswahl) const
{
    tracker.m_rect = TrackerRect(objekt);
    tracker.m_nStyle = (m_bSolid ? CRectTracker::solidLine : CRectTracker::hatchedBorder)
        | (bAuswahl ? CRectTracker::resizeOutside : 0u);
    tracker.m_sizeMin = QSize(kBildCtrlMin, kBildCtrlMin);
}

CRect CMyBildCtrl::TrackerRect(const CRectItem& objekt) const
{
    CRect r = CRect::fromQRect(objekt.GetRect());
    r.OffsetRect(m_ptScroll.x(), m_ptScroll.y());
    return r;
}

void CMyBildCtrl::InvalidateObjekt(const CRectItem* pObjekt)
{
    if (!pObjekt)
        return;
    CRectTracker t;
    // Passing true for every object includes the handles, even when the object has just lost the
    // selection or never had it.
    SetupTracker(t, *pObjekt, true);
    update(t.GetTrueRect().toQRect().adjusted(-1, -1, 1, 1));
}

void CMyBildCtrl::paintEvent(QPaintEvent* event)
{
    ++m_nPaints;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // 1. and 2. The grey ground and the picture at the scroll offset.
    painter.fillRect(rect(), QColor::fromRgba(0xFFC0C0C0u));
    if (!m_bild.isNull()) {
        const QSize groesse = BildSizeGanz();
        const QRect ziel(m_ptScroll, groesse);
        // 8000 by 4000 pixels stay under the limit of 33,554,432 and are scaled whole; 8000 by
        // 5000 are not. qint64 keeps the product from overflowing int.
        if (qint64(groesse.width()) * groesse.height() <= kBildCtrlAnzeigeMax) {
            // Rebuilt only when the shown size changes, so scrolling and dragging reuse the scaled
            // picture.
            if (m_anzeigeGroesse != groesse) {
                m_anzeige = groesse == m_bild.size()
                    ? m_bild
                    : m_bild.scaled(groesse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                m_anzeigeGroesse = groesse;
            }
            painter.drawImage(m_ptScroll, m_anzeige);
        } else {
            // Only the visible part, scaled from the picture.
            const QRect sichtbar = ziel.intersected(rect());
            if (!sichtbar.isEmpty()) {
                // fx and fy turn shown pixels into picture pixels. For a picture 4000 wide shown
                // at 16000, fx is 0.25; with the offset at -2000 and 800 pixels visible, the
                // source starts at 500 and is 200 wide.
                const double fx = double(m_bild.width()) / groesse.width();
                const double fy = double(m_bild.height()) / groesse.height();
                const QRectF quelle((sichtbar.x() - ziel.x()) * fx, (sichtbar.y() - ziel.y()) * fy,
                    sichtbar.width() * fx, sichtbar.height() * fy);
                painter.drawImage(QRectF(sichtbar), m_bild, quelle);
            }
        }
    }
    // 3. The objects in list order, moved by the scroll offset, where their frames meet the window.
    const CRect client = CRect::fromQRect(rect());
    bool bAuswahlGezeichnet = false;
    for (const auto& p : m_objekte) {
        CRectTracker t;
        SetupTracker(t, *p, p.get() == m_pAuswahl);
        const CRect rand = t.GetTrueRect();
        if (rand.Intersected(client).IsRectEmpty())
            continue;
        // Outside what is being repainted (a drag repaints only the moved object's areas).
        if (!event->region().intersects(rand.toQRect().adjusted(-1, -1, 1, 1)))
            continue;
        // Shifted as a copy, since the scroll offset must not get into the stored position.
        CRectItem kopie = *p;
        kopie.Offset(m_ptScroll.x(), m_ptScroll.y());
        kopie.Draw(painter, &m_cache);
        if (p.get() == m_pAuswahl)
            bAuswahlGezeichnet = true;
    }
    // 4. The selected object's frame and handles on top.
    if (bAuswahlGezeichnet) {
        // During a drag the tracker holds the rectangle being dragged and must keep it; otherwise
        // it follows the object, which MoveResize or scrolling may have moved.
        if (!m_pTracker->IsTracking())
            SetupTracker(*m_pTracker, *m_pAuswahl, true);
        m_pTracker->Draw(painter);
    }
}

// ---- mouse --------------------------------------------------------------------------------------

CRectItem* CMyBildCtrl::HitTest(QPoint point) const
{
    // The loop does not stop at the first hit, so the last one, which is drawn on top, wins.
    CRectItem* pTreffer = nullptr;
    for (const auto& p : m_objekte) {
        CRectTracker t;
        SetupTracker(t, *p, p.get() == m_pAuswahl);
        if (t.HitTest(point) != CRectTracker::hitNothing)
            pTreffer = p.get();
    }
    return pTreffer;
}

void CMyBildCtrl::Select(CRectItem* pObjekt)
{
    if (pObjekt == m_pAuswahl)
        return;
    // The old frame is invalidated while m_pAuswahl still points to it. The message goes out last,
    // so listeners already find the new selection.
    InvalidateObjekt(m_pAuswahl);
    m_pAuswahl = pObjekt;
    InvalidateObjekt(m_pAuswahl);
    emit MsgMyBildCtrl(1, m_pAuswahl);
}

QCursor CMyBildCtrl::PanCursor()
{
    // A hand of four arrows: black on white, the hot spot in the middle.
    QPixmap bild(32, 32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const QColor& farbe : { QColor(Qt::white), QColor(Qt::black) }) {
        // White comes first with the wider pen, so a rim of it stays visible round the black drawn
        // over it.
        p.setPen(QPen(farbe, farbe == Qt::white ? 4 : 2));
        p.drawLine(16, 4, 16, 28);
        p.drawLine(4, 16, 28, 16);
        const QPoint spitzen[][3]
            = { { { 16, 2 }, { 12, 7 }, { 20, 7 } }, { { 16, 30 }, { 12, 25 }, { 20, 25 } },
                  { { 2, 16 }, { 7, 12 }, { 7, 20 } }, { { 30, 16 }, { 25, 12 }, { 25, 20 } } };
        p.setBrush(farbe);
        for (const auto& s : spitzen)
            p.drawPolygon(s, 3);
    }
    // The painter has to let go of the pixmap before the cursor is made from it.
    p.end();
    return QCursor(bild, 16, 16);
}

void CMyBildCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        emit MsgMyBildCtrl(3, m_pAuswahl);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Kept so that pt - m_ptPan later gives the offset: a press at 100 with the offset at -40
    // stores 140, and moving to 90 makes the offset -50.
    m_ptPan = pt - m_ptScroll;
    m_bMausUnten = true;
    Select(HitTest(pt));
    if (!m_pAuswahl)
        return;
    SetupTracker(*m_pTracker, *m_pAuswahl, true);
    repaint();
    if (m_pTracker->HitTest(pt) == CRectTracker::hitMiddle) {
        // The distance from the object's shown corner to the mouse, so the object does not jump
        // when dragged. With the object at 150, the offset at -40 and a press at 130 it is 20.
        m_ptGriff = pt - (m_pAuswahl->GetRect().topLeft() + m_ptScroll);
        return;
    }
    // A handle: the tracker sizes the object from its own events.
    m_bMausUnten = false;
    // m_bMausUnten is off by now, so mouseMoveEvent does not move the object while the tracker
    // sizes it.
    m_pTracker->Track(this, pt, false);
}

void CMyBildCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton) || !m_bMausUnten) {
        // A temporary tracker serves for the cursor test, so m_pTracker keeps its own state.
        CRectTracker t;
        if (m_pAuswahl) {
            SetupTracker(t, *m_pAuswahl, true);
            if (t.SetCursor(this, pt))
                return;
        }
        unsetCursor();
        return;
    }
    if (m_pAuswahl) {
        InvalidateObjekt(m_pAuswahl);
        // With the grip at 20 and the offset at -40, the mouse at 135 gives 155, which is shown at
        // 115.
        const QPoint neu = pt - m_ptGriff - m_ptScroll;
        m_pAuswahl->m_x = float(neu.x());
        m_pAuswahl->m_y = float(neu.y());
        InvalidateObjekt(m_pAuswahl);
        return;
    }
    // Nothing selected: the picture follows the mouse.
    SetScrollOffset(pt - m_ptPan);
    setCursor(PanCursor());
    update();
}

void CMyBildCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bMausUnten = false;
        unsetCursor();
    }
    QWidget::mouseReleaseEvent(event);
}

// ---- files --------------------------------------------------------------------------------------

QString CMyBildCtrl::DateiFilter()
{
    return u"Textobjekte (*.tob) |*.tob|Alle Dateien (*.*)|*.*||"_s;
}

void CMyBildCtrl::WriteFile()
{
    // Working on a copy leaves m_strDatei as it was when the dialog is cancelled. Once confirmed,
    // the path is remembered even if writing then fails.
    QString strPfad = m_strDatei;
    if (!FileDialogs::DlgFileSave(strPfad, DateiFilter(), 1, this))
        return;
    // The default extension, for a name typed without one.
    if (QFileInfo(strPfad).suffix().isEmpty())
        strPfad += u".tob"_s;
    m_strDatei = strPfad;
    SchreibeDatei(strPfad);
}

bool CMyBildCtrl::SchreibeDatei(const QString& strPfad)
{
    // The list holds pointers, so the objects are copied into a plain vector, in list order to
    // keep the stacking.
    std::vector<CRectItem> objekte;
    objekte.reserve(m_objekte.size());
    for (const auto& p : m_objekte)
        objekte.push_back(*p);
    QString strFehler;
    if (TextobjektDatei::Speichern(strPfad, objekte, &strFehler))
        return true;
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_SCHREIBFEHLER, { strPfad, strFehler });
    return false;
}

void CMyBildCtrl::ReadFile()
{
    QString strPfad = m_strDatei;
    if (!FileDialogs::DlgFileOpen(strPfad, DateiFilter(), 1, this))
        return;
    m_strDatei = strPfad;
    LiesDatei(strPfad);
}

bool CMyBildCtrl::LiesDatei(const QString& strPfad)
{
    QString strFehler;
    // The list is touched only after a successful read, so a failed one adds nothing. The objects
    // read join those already present.
    std::optional<std::vector<CRectItem>> objekte = TextobjektDatei::Laden(strPfad, &strFehler);
    if (!objekte) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_LESEFEHLER_DATEI, { strPfad, strFehler });
        return false;
    }
    const QSize groesse = BildSizeGanz();
    for (CRectItem& gelesen : *objekte) {
        auto objekt = std::make_unique<CRectItem>(std::move(gelesen));
        // The suffixes add up: if Logo is taken the object becomes Logo.1, and if that is taken
        // too, Logo.1.2. Each object joins the list before the next is checked, so equal names
        // within the file are told apart as well.
        for (int n = 1; NameExists(objekt->m_strName); ++n)
            objekt->m_strName += u".%1"_s.arg(n);
        // Without a picture the stored layout stays, so the first picture fits the object.
        if (groesse.width() > 0 && groesse.height() > 0)
            objekt->Rescale(m_dZoom, groesse.width(), groesse.height());
        CRectItem* p = objekt.get();
        m_objekte.push_back(std::move(objekt));
        InvalidateObjekt(p);
        // Sent for each object once it is in the list; the selection itself stays as it was.
        emit MsgMyBildCtrl(4, p);
    }
    return true;
}
