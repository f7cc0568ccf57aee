/*
 * Lets the user pick a texture from a scrolling grid that is composed as an image and drawn onto a
 * plain widget. InitDialog turns grid size and texture count into cell size, rows and scroll
 * range; ZellRect and OnKlick work from the cell size and m_nPos, the scroll offset in pixels.
 * Wheel turns move the bar, whose signal brings the new offset to OnScroll. A click writes
 * m_nTextur at once, even if the dialog is then cancelled, and passes it to an open zoom view.
 */
#include "ui/pinsel/DlgTexturPinsel.h"

#include "core/image/Pinsel.h"
#include "ui/UiIds.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/DialogKnoepfe.h"
#include "ui/pinsel/DlgTexturPinselZoom.h"

#include <QtCore/QEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The grid's placeholder: three cells of 100 pixels and their gaps.
constexpr QSize kRasterGroesse(304, 304);

} // namespace

CDlgTexturPinsel::CDlgTexturPinsel(QWidget* parent)
    : QDialog(parent)
    , m_raster(kRasterGroesse)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_TEXTUR_PINSEL));
    setWindowTitle(u"Textur Pinsel"_s);

    // The painted picture is one pixel wider and higher than the grid: its frame's right and
    // bottom lines lie there.
    m_pRaster = new QWidget(this);
    m_pRaster->setObjectName(ctlName(Res::IDC_TEXTUR_RASTER));
    m_pRaster->setFixedSize(m_raster + QSize(1, 1));
    // The filter does the painting and mouse handling for this plain QWidget; without it the grid
    // stays blank and ignores clicks.
    m_pRaster->installEventFilter(this);
    m_pScroll = new QScrollBar(Qt::Vertical, this);
    m_pScroll->setObjectName(ctlName(Res::IDC_TEXTUR_SCROLL));
    m_pZoom = new QPushButton(u"Zoom ..."_s, this);
    m_pZoom->setObjectName(ctlName(Res::IDC_TEXTUR_ZOOM));

    const DialogKnoepfe knoepfe = OkAbbrechen(this);
    knoepfe.zeile->insertWidget(0, m_pZoom);
    auto* oben = new QHBoxLayout;
    oben->addWidget(m_pRaster);
    oben->addWidget(m_pScroll);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addLayout(knoepfe.zeile);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_pScroll, &QScrollBar::valueChanged, this, &CDlgTexturPinsel::OnScroll);
    connect(m_pZoom, &QPushButton::clicked, this, &CDlgTexturPinsel::OnZoom);
    InitDialog();
}

CDlgTexturPinsel::~CDlgTexturPinsel() = default;

void CDlgTexturPinsel::InitDialog()
{
    if (CPinsel::GetTexturIndex(m_nTextur) < 0)
        m_nTextur = 1;
    const int nAnzahl = CPinsel::TexturAnzahl();
    // For the 304-pixel grid this is (304 - 4) / 3 = 100. Each cell carries its gap at the left
    // and top, and the 4 pixels taken off close the row at the right.
    m_nZelle = (m_raster.width() - kAbstand) / kSpalten;
    m_nZeilen = (nAnzahl + kSpalten - 1) / kSpalten;
    // The old bar's range: 0 .. cell × (rows - 2) with a page of one cell, positions up to
    // maximum - page + 1.
    const int nMax = std::max(0, m_nZelle * (m_nZeilen - 2));
    // Seven rows of 100 give nMax = 500 and a last position of 401; with two rows or fewer the
    // difference is negative and the result stays 0.
    const int nLetzte = std::max(0, nMax - m_nZelle + 1);
    // setRange and setValue can both emit valueChanged; blocked, they cannot run OnScroll halfway
    // through the set-up, so m_nPos is taken over by hand below.
    m_pScroll->blockSignals(true);
    m_pScroll->setRange(0, nLetzte);
    m_pScroll->setSingleStep(1);
    m_pScroll->setPageStep(m_nZelle);
    // Puts the row of the chosen texture at the top: index 7 gives 7 / 3 * 100 = 200. The bar
    // limits the value to its range, so m_nPos must be read back from it, not computed.
    m_pScroll->setValue(CPinsel::GetTexturIndex(m_nTextur) / kSpalten * m_nZelle);
    m_pScroll->blockSignals(false);
    m_pScroll->setEnabled(kSpalten * kSpalten < nAnzahl);
    m_nPos = m_pScroll->value();
    m_pRaster->update();
}

int CDlgTexturPinsel::DoModal()
{
    // The caller sets m_nTextur after construction, so the bar has to be placed again for that
    // number.
    InitDialog();
    return exec();
}

QRect CDlgTexturPinsel::ZellRect(int k) const
{
    const int nZeile = k / kSpalten, nSpalte = k % kSpalten;
    return QRect(m_nZelle * nSpalte + kAbstand, m_nZelle * nZeile + kAbstand - m_nPos, m_nZelle - kAbstand,
        m_nZelle - kAbstand);
}

QImage CDlgTexturPinsel::RasterBild() const
{
    const int nAnzahl = CPinsel::TexturAnzahl();
    const int nSeite = m_nZelle - kAbstand;
    if (m_nZellBilderGroesse != nSeite) {
        // Scaling every texture into its cell on every paint would cost more than the paint.
        m_zellBilder.assign(size_t(nAnzahl), QImage());
        for (int k = 0; k < nAnzahl && nSeite > 0; ++k) {
            BRUSHDATEN daten;
            daten.Typ = 8;
            daten.Param = CPinsel::TexturNummer(k);
            const std::optional<QBrush> brush = CPinsel::CreateBrush(daten, QRect(0, 0, nSeite, nSeite));
            QImage zelle(nSeite, nSeite, QImage::Format_ARGB32_Premultiplied);
            if (brush && brush->style() == Qt::TexturePattern) {
                zelle = brush->textureImage().scaled(
                    nSeite, nSeite, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            } else {
                // A texture that is missing shows its brush (solid colour 1, black).
                zelle.fill(brush ? brush->color() : QColor(Qt::black));
            }
            m_zellBilder[size_t(k)] = zelle;
        }
        m_nZellBilderGroesse = nSeite;
    }

    QImage bild(m_raster.width() + 1, m_raster.height() + 1, QImage::Format_ARGB32);
    bild.fill(QColor::fromRgba(0xFF808080u));
    QPainter painter(&bild);
    for (int k = 0; k < nAnzahl; ++k) {
        const QRect zelle = ZellRect(k);
        // At m_nPos = 200 row 0 ends at y = -100 and is skipped, while row 1 ends at 0 and is
        // still drawn, because its frame reaches into the picture.
        if (zelle.y() + zelle.height() < 0 || zelle.y() > m_raster.height())
            continue;
        painter.drawImage(zelle.topLeft(), m_zellBilder[size_t(k)]);
        const bool bGewaehlt = CPinsel::TexturNummer(k) == m_nTextur;
        painter.setPen(QPen(bGewaehlt ? QColor::fromRgba(0xFFFF0000u) : QColor(Qt::black), kRahmen,
            Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(zelle);
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(0, 0, m_raster.width(), m_raster.height());
    return bild;
}

bool CDlgTexturPinsel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pRaster) {
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(m_pRaster);
            painter.drawImage(0, 0, RasterBild());
            return true;
        }
        case QEvent::MouseButtonPress: {
            auto* maus = static_cast<QMouseEvent*>(event);
            if (maus->button() == Qt::LeftButton)
                OnKlick(maus->position().toPoint());
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            // The first click of the pair has chosen already; the cell under the second is the
            // same one, taken again for a pair that arrives without its first press.
            auto* maus = static_cast<QMouseEvent*>(event);
            if (maus->button() == Qt::LeftButton) {
                OnKlick(maus->position().toPoint());
                accept();
            }
            return true;
        }
        case QEvent::Wheel:
            Rad(static_cast<QWheelEvent*>(event)->angleDelta().y());
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgTexturPinsel::wheelEvent(QWheelEvent* event)
{
    Rad(event->angleDelta().y());
    event->accept();
}

// Only the sign of the turn counts: it moves the bar by one page, which is one cell, and
// valueChanged then leads to OnScroll. The bar stops at its ends, and a delta of 0 does nothing.
void CDlgTexturPinsel::Rad(int nDelta)
{
    if (nDelta > 0)
        m_pScroll->triggerAction(QAbstractSlider::SliderPageStepSub);
    else if (nDelta < 0)
        m_pScroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

void CDlgTexturPinsel::OnScroll(int nPos)
{
    if (nPos == m_nPos)
        return;
    m_nPos = nPos;
    m_pRaster->update();
}

void CDlgTexturPinsel::OnKlick(QPoint punkt)
{
    // Whole cells, gaps included, in table order; the first that holds the point wins.
    const int nAnzahl = CPinsel::TexturAnzahl();
    for (int k = 0; k < nAnzahl; ++k) {
        const int nZeile = k / kSpalten, nSpalte = k % kSpalten;
        // Unlike ZellRect this takes in the gap. With m_nPos = 100 a click at (150, 50) falls in
        // row 1, column 1, so k = 4; a click right of x = 299 meets no cell and keeps the choice.
        const QRect zelle(nSpalte * m_nZelle, nZeile * m_nZelle - m_nPos, m_nZelle, m_nZelle);
        if (zelle.contains(punkt)) {
            m_nTextur = CPinsel::TexturNummer(k);
            m_pRaster->update();
            break;
        }
    }
    ZoomNachfuehren();
}

void CDlgTexturPinsel::OnZoom()
{
    if (m_pZoomFenster) {
        m_pZoomFenster->showNormal();
        m_pZoomFenster->raise();
        m_pZoomFenster->activateWindow();
    } else {
        // As a child of the chooser the view stays usable while exec() blocks other windows. Once
        // it has deleted itself after closing, the QPointer is null and the next press makes a new
        // one.
        m_pZoomFenster = new CDlgTexturPinselZoom(this);
        m_pZoomFenster->show();
    }
    // A new view starts with its own default, texture 1, and needs the current number.
    ZoomNachfuehren();
}

void CDlgTexturPinsel::ZoomNachfuehren()
{
    if (m_pZoomFenster)
        m_pZoomFenster->SetTextur(m_nTextur);
}

void CDlgTexturPinsel::done(int r)
{
    // The zoom view belongs to this choice; it does not stay behind after OK or Cancel.
    if (m_pZoomFenster)
        m_pZoomFenster->close();
    QDialog::done(r);
}
