/*
 * Paints one texture tiled inside a margin and a frame, building the whole view in memory first,
 * so that Bild returns just what paintEvent shows. SetTextur and a resize only ask for a repaint;
 * the picture is composed anew from m_nTextur and the current size.
 */
#include "ui/pinsel/DlgTexturPinselZoom.h"

#include "core/image/Pinsel.h"
#include "ui/UiIds.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRand = 5;

} // namespace

CDlgTexturPinselZoom::CDlgTexturPinselZoom(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_TEXTUR_PINSEL_ZOOM));
    setWindowTitle(u"Textur Pinsel Zoom"_s);
    // The object must therefore come from new, and its holder needs a pointer that notices the
    // deletion.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    resize(420, 420);
}

CDlgTexturPinselZoom::~CDlgTexturPinselZoom() = default;

void CDlgTexturPinselZoom::SetTextur(int nTextur)
{
    m_nTextur = nTextur;
    update();
}

QImage CDlgTexturPinselZoom::Bild() const
{
    QImage bild(size(), QImage::Format_ARGB32);
    bild.fill(palette().window().color());
    // At 420 x 420 this leaves 410 x 410 at (5, 5); a window of 10 pixels or less either way shows
    // only the background.
    const QRect r = rect().adjusted(kRand, kRand, -kRand, -kRand);
    if (r.width() <= 0 || r.height() <= 0)
        return bild;
    QImage puffer(r.width() + 1, r.height() + 1, QImage::Format_ARGB32);
    puffer.fill(QColor::fromRgba(0xFF808080u));
    QPainter p(&puffer);
    BRUSHDATEN daten;
    daten.Typ = 8;
    daten.Param = m_nTextur;
    // Tiled at the texture's own size from the picture's corner.
    CPinsel::Fuellen(p, daten, QRect(0, 0, r.width(), r.height()));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, r.width(), r.height());
    p.end();
    QPainter ziel(&bild);
    ziel.drawImage(r.topLeft(), puffer);
    return bild;
}

void CDlgTexturPinselZoom::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Bild());
}

void CDlgTexturPinselZoom::keyPressEvent(QKeyEvent* event)
{
    // QDialog itself would do nothing on Enter here, as the view has no default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDlgTexturPinselZoom::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    update();
}
