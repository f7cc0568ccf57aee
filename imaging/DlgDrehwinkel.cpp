/*
 * Measures how far a picture is tilted: the user draws a line over it, and four small previews
 * show the picture turned by the resulting angle and by three variants of it. Clicking a preview
 * writes its angle into the edit m_pZiel. SetBild makes the shown copy and the small copy, and
 * MakeMiniaturen turns the small one. The mouse arrives through eventFilter, which converts every
 * point to coordinates of the content widget; the line, m_rectBild and the hit tests all use
 * these.
 */
#include "imaging/DlgDrehwinkel.h"

#include "core/image/UtilBitmap.h"
#include "core/record/Bild.h"
#include "imaging/BBSymbole.h"
#include "imaging/ImagingIds.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/values/ColorRef.h"
#include "resources/StringTable.h"
#include "ui/controls/MyBitmapCtrl.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

/// The picture control: the picture, then the horizon line over it.
class CDrehwinkelBildCtrl : public CMyBitmapCtrl
{
public:
    CDrehwinkelBildCtrl(const CDlgDrehwinkel& dlg, QWidget* parent)
        : CMyBitmapCtrl(parent)
        , m_dlg(dlg)
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base paints the picture first, so the line ends up on top.
        CMyBitmapCtrl::paintEvent(event);
        QPainter painter(this);
        m_dlg.DrawLinie(painter);
    }

private:
    const CDlgDrehwinkel& m_dlg;
};

constexpr int kDrehwinkelRand = 5;

} // namespace

// The index in this list is also the index for MiniaturWinkel, so the order decides which preview
// shows which angle.
const std::array<int, 4> CDlgDrehwinkel::kMiniaturIds
    = { Res::IDC_DW_MINIATUR0, Res::IDC_DW_MINIATUR1, Res::IDC_DW_MINIATUR2, Res::IDC_DW_MINIATUR3 };

CDlgDrehwinkel::CDlgDrehwinkel(QObject* owner)
    : CModelessMain(owner)
{
}

CDlgDrehwinkel::~CDlgDrehwinkel()
{
    DestroyWindow();
}

CMyBitmapCtrl* CDlgDrehwinkel::BildCtrl() const
{
    return m_pBildCtrl.data();
}

CMyBitmapCtrl* CDlgDrehwinkel::MiniaturCtrl(int nIndex) const
{
    return m_pMiniaturCtrl.at(std::size_t(nIndex)).data();
}

// An open window of the same parent is brought to the front and keeps its line. One with another
// parent is destroyed and built anew.
void CDlgDrehwinkel::ShowModeless(QWidget* pParent)
{
    if (QDialog* pFenster = GetWindow()) {
        if (pFenster->parentWidget() != pParent) {
            DestroyWindow();
        } else {
            pFenster->showNormal();
            pFenster->raise();
            pFenster->activateWindow();
            return;
        }
    }
    Create(Res::IDD_DREHWINKEL, nullptr, 0, 0, 0, pParent);
}

void CDlgDrehwinkel::OnCreateControls(QWidget& inhalt)
{
    m_pText = new QLabel(StringTable::load(Res::IDS_DW_HINWEIS), &inhalt);
    m_pText->setObjectName(u"ctl_%1"_s.arg(Res::IDC_DW_HINWEIS));
    m_pText->setWordWrap(true);
    m_pText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As high as the text needs at the opening width; the layout keeps that height.
    const int nTextBreite = 640 - 2 * kDrehwinkelRand;
    m_pText->setGeometry(kDrehwinkelRand, kDrehwinkelRand, nTextBreite, m_pText->heightForWidth(nTextBreite));
    m_pBildCtrl = new CDrehwinkelBildCtrl(*this, &inhalt);
    m_pBildCtrl->setObjectName(u"ctl_%1"_s.arg(Res::IDC_DW_BILD));
    // With tracking on, moves arrive without a pressed button too; OnMouseMove needs them to
    // notice a preview under the pointer.
    m_pBildCtrl->setMouseTracking(true);
    m_pBildCtrl->installEventFilter(this);
    for (std::size_t i = 0; i < m_pMiniaturCtrl.size(); ++i) {
        auto* p = new CMyBitmapCtrl(&inhalt);
        p->setObjectName(u"ctl_%1"_s.arg(kMiniaturIds[i]));
        p->setMouseTracking(true);
        p->setCursor(CBBSymbole::Miniatur());
        p->installEventFilter(this);
        m_pMiniaturCtrl[i] = p;
    }
    inhalt.setMouseTracking(true);
    inhalt.installEventFilter(this);
    inhalt.resize(640, 520);
}

bool CDlgDrehwinkel::OnInitDialog()
{
    CModelessMain::OnInitDialog();
    GetWindow()->setWindowTitle(u"Drehwinkel bestimmen"_s);
    GetWindow()->setMinimumSize(160, 160);
    m_pBild = nullptr;
    m_bild = QImage();
    m_anzeige = QImage();
    m_klein = QImage();
    m_miniatur = {};
    m_bZeichnen = false;
    m_bUeberMiniatur = false;
    Reset();
    m_pBildCtrl->SetRahmen(true);
    for (CMyBitmapCtrl* p : m_pMiniaturCtrl)
        p->SetRahmen(true);
    Layout();
    return true;
}

void CDlgDrehwinkel::OnOK()
{
    // Enter closes nothing.
}

void CDlgDrehwinkel::OnDestroy()
{
    // The controls go with the window: none keeps a pointer to the bitmaps freed here.
    if (m_pBildCtrl)
        m_pBildCtrl->SetBitmap(nullptr);
    for (CMyBitmapCtrl* p : m_pMiniaturCtrl)
        if (p)
            p->SetBitmap(nullptr);
    m_anzeige = QImage();
    m_klein = QImage();
    m_miniatur = {};
    m_bild = QImage();
    m_bZeichnen = false;
    CModelessMain::OnDestroy();
}

// Equal end points mean that there is no line, and DrawLinie then draws nothing.
void CDlgDrehwinkel::Reset()
{
    m_dWinkel = 0.0;
    m_ptStart = m_ptEnde = QPoint();
}

// For a measured angle of 10 the previews 0 to 3 give 10, 190, 100 and -80.
double CDlgDrehwinkel::MiniaturWinkel(int nIndex) const
{
    switch (nIndex) {
    case 1:
        return m_dWinkel + 180.0;
    case 2:
        return m_dWinkel + 90.0;
    case 3:
        return m_dWinkel - 90.0;
    default:
        return m_dWinkel;
    }
}

// Takes over the picture and rebuilds both copies from it. An empty image falls back to the
// record's own bitmap. The picture is stored before the checks for room, so Layout can try again
// when the window has grown.
void CDlgDrehwinkel::SetBild(CBild* pBild, const QImage& bild)
{
    // 1. The picture, and the room for it.
    m_pBild = pBild;
    m_bild = bild;
    if (m_bild.isNull() && pBild && pBild->GetBitmap())
        m_bild = pBild->GetBitmap()->image;
    if (!m_pBildCtrl || !pBild || m_bild.isNull())
        return;
    const QRect ctrl = m_pBildCtrl->geometry();
    if (ctrl.width() <= 0 || ctrl.height() <= 0)
        return;
    // 2. The picture fitted into the control, at its top-left corner.
    QSize groesse = m_bild.size();
    ScaleToFit(groesse, ctrl.width(), ctrl.height());
    if (groesse.width() <= 0 || groesse.height() <= 0)
        return;
    // In content coordinates like the mouse points; DrawLinie clips the line to it.
    m_rectBild = QRect(ctrl.topLeft(), groesse);
    // The control holds a pointer to m_anzeige, so it is detached while the image is replaced.
    m_pBildCtrl->SetBitmap(nullptr);
    m_anzeige = m_bild.scaled(groesse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
    m_pBildCtrl->SetBitmap(&m_anzeige);
    // 3. No line.
    Reset();
    // 4. The small copy for the previews; from the shown one when that is at least as large.
    m_klein = QImage();
    if (m_nMiniatur >= 1) {
        QSize klein = m_bild.size();
        ScaleToFit(klein, m_nMiniatur, m_nMiniatur);
        if (klein.width() > 0 && klein.height() > 0) {
            // Shrinking the already reduced copy is less work. The full picture is used when the
            // shown copy is too small and would have to be enlarged.
            const QImage& von = (m_anzeige.width() >= klein.width() && m_anzeige.height() >= klein.height())
                ? m_anzeige
                : m_bild;
            m_klein = von.scaled(klein, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_ARGB32);
        }
    }
    MakeMiniaturen();
}

// Turns the small copy afresh for each preview, never an already turned one, so repeated calls do
// not add up angles or blur.
void CDlgDrehwinkel::MakeMiniaturen()
{
    for (std::size_t i = 0; i < m_miniatur.size(); ++i) {
        if (m_pMiniaturCtrl[i])
            m_pMiniaturCtrl[i]->SetBitmap(nullptr);
        m_miniatur[i] = QImage();
        // Previews too small to show are not made.
        if (m_klein.isNull() || m_nMiniatur < 1)
            continue;
        // The angle is negated here, whereas OnLButtonDown writes it with its sign unchanged. Keep
        // the two in step.
        m_miniatur[i] = CUtilBitmap::RotateBitmap(m_klein, -MiniaturWinkel(int(i)), Argb(kHintergrund));
        if (m_pMiniaturCtrl[i])
            m_pMiniaturCtrl[i]->SetBitmap(&m_miniatur[i]);
    }
}

// Runs at the opening and whenever the content is resized. It ends in SetBild, which clears the
// line and the angle, because the old points no longer match the newly scaled picture.
void CDlgDrehwinkel::Layout()
{
    // 1. The instruction across the top.
    QWidget* pInhalt = content();
    if (!m_pBildCtrl || !m_pText || !pInhalt)
        return;
    const int cx = pInhalt->width();
    const int cy = pInhalt->height();
    m_pText->setGeometry(
        kDrehwinkelRand, kDrehwinkelRand, std::max(1, cx - 2 * kDrehwinkelRand), m_pText->height());
    // 2. The previews' size: a fifth of the height, smaller when four do not fit the width.
    int s = cy * 20 / 100;
    // The 25 are five gaps of 5 pixels. At 640 x 520 a preview is 104 wide and four need 441,
    // which fits; at a width of 300 it shrinks to (300 - 25) / 4 = 68.
    if (cx < 4 * s + 25)
        s = (cx - 25) / 4;
    m_nMiniatur = std::max(0, s);
    // 3. The picture control below the text.
    const int nOben = m_pText->geometry().bottom() + 1 + kDrehwinkelRand;
    // The 10 leave a gap above and below the previews. With a text 30 high, nOben is 40 and the
    // control gets 520 - 104 - 40 - 10 = 366, ending at 406, while the previews start at 411.
    m_pBildCtrl->setGeometry(
        m_pText->x(), nOben, m_pText->width(), std::max(0, cy - m_nMiniatur - nOben - 10));
    // 4. The previews along the bottom.
    int x = kDrehwinkelRand;
    for (CMyBitmapCtrl* p : m_pMiniaturCtrl) {
        p->setGeometry(x, cy - m_nMiniatur - kDrehwinkelRand, m_nMiniatur, m_nMiniatur);
        p->setVisible(m_nMiniatur >= 1);
        x += m_nMiniatur + kDrehwinkelRand;
    }
    // 5. The picture again at the new size.
    if (m_pBild)
        SetBild(m_pBild, m_bild);
}

// Expects a point in content coordinates. Gives -1 when no visible preview lies under it.
int CDlgDrehwinkel::HitMiniatur(QPoint pt) const
{
    for (std::size_t i = 0; i < m_pMiniaturCtrl.size(); ++i)
        if (m_pMiniaturCtrl[i] && m_pMiniaturCtrl[i]->isVisible()
            && m_pMiniaturCtrl[i]->geometry().contains(pt))
            return int(i);
    return -1;
}

void CDlgDrehwinkel::DrawLinie(QPainter& painter) const
{
    if (m_ptStart == m_ptEnde || !m_pBildCtrl)
        return;
    // The painter works in the control's coordinates, so its position is subtracted: with the
    // control at (5, 40), the point (105, 140) is drawn at (100, 100).
    const QPoint versatz = m_pBildCtrl->pos();
    painter.save();
    painter.setClipRect(m_rectBild.translated(-versatz));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(128, 128, 128), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(m_ptStart - versatz, m_ptEnde - versatz);
    painter.restore();
}

void CDlgDrehwinkel::NeuerWinkel()
{
    // A vertical line keeps the last angle.
    const double dx = m_ptEnde.x() - m_ptStart.x();
    if (dx == 0.0)
        return;
    // Screen y grows downwards, so the difference is reversed and a line rising to the right gives
    // a positive angle. From (100, 200) to (200, 100) it is 45 degrees; drawn the other way both
    // signs flip and it is still 45.
    const double dy = m_ptStart.y() - m_ptEnde.y();
    m_dWinkel = std::atan(dy / dx) * 180.0 / std::numbers::pi;
}

void CDlgDrehwinkel::OnLButtonDown(QPoint pt)
{
    // A press on the picture control starts a new line and sets the angle back to 0. The previews
    // keep the old angle until the button is released.
    if (m_pBildCtrl && m_pBildCtrl->geometry().contains(pt)) {
        Reset();
        m_bZeichnen = true;
        m_ptStart = m_ptEnde = pt;
        m_pBildCtrl->setCursor(CBBSymbole::Bereich(Res::IDC_DW_CURSOR_LINIE));
        m_pBildCtrl->update();
        return;
    }
    const int nIndex = HitMiniatur(pt);
    // Without a target edit, a click on a preview has no effect.
    if (nIndex < 0 || !m_pZiel)
        return;
    const QString strWinkel = QString::asprintf("%0.2f", MiniaturWinkel(nIndex));
    if (auto* pEdit = qobject_cast<QLineEdit*>(m_pZiel.data()))
        pEdit->setText(strWinkel);
}

// While drawing, the line and the angle follow the pointer, but the four previews wait for
// OnLButtonUp so that they are not turned on every move.
void CDlgDrehwinkel::OnMouseMove(QPoint pt)
{
    if (m_bZeichnen) {
        m_ptEnde = pt;
        NeuerWinkel();
        if (m_pBildCtrl)
            m_pBildCtrl->update();
        return;
    }
    m_bUeberMiniatur = HitMiniatur(pt) >= 0;
}

void CDlgDrehwinkel::OnLButtonUp()
{
    if (!m_bZeichnen)
        return;
    m_bZeichnen = false;
    if (m_pBildCtrl)
        m_pBildCtrl->unsetCursor();
    MakeMiniaturen();
}

// Handles the content widget and its direct children; everything else goes to the base.
bool CDlgDrehwinkel::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* pInhalt = content();
    auto* pWidget = qobject_cast<QWidget*>(watched);
    if (!pInhalt || !pWidget || (pWidget != pInhalt && pWidget->parentWidget() != pInhalt))
        return CModelessMain::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so it has to count as a press or a
    // quick second line would not start.
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* pMaus = static_cast<QMouseEvent*>(event);
        const QPoint pt = pWidget->mapTo(pInhalt, pMaus->position().toPoint());
        if (event->type() == QEvent::MouseMove)
            OnMouseMove(pt);
        else if (pMaus->button() != Qt::LeftButton)
            return false;
        else if (event->type() == QEvent::MouseButtonRelease)
            OnLButtonUp();
        else
            OnLButtonDown(pt);
        // Stops the event here; a child's ignored mouse event would otherwise pass on to the
        // content widget and be handled twice.
        return true;
    }
    case QEvent::Resize:
        // The children are resized by Layout itself, so reacting to them would call it again from
        // within.
        if (pWidget == pInhalt)
            Layout();
        return false;
    default:
        return CModelessMain::eventFilter(watched, event);
    }
}
