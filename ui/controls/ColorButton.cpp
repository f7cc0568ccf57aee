#include "ui/controls/ColorButton.h"

#include "ui/controls/NewBitmap.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <utility>

namespace {

ColorRef AusPalette(QPalette::ColorRole rolle)
{
    const QColor farbe = QGuiApplication::palette().color(QPalette::Active, rolle);
    return ColorRef::fromRgb(farbe.red(), farbe.green(), farbe.blue());
}

// One-pixel lines along the edges of `r`: top and left in `obenLinks`, bottom and right
// in `untenRechts` (the corners top-right and bottom-left belong to the latter).
void Rahmen3d(QPainter& p, const QRect& r, ColorRef obenLinks, ColorRef untenRechts)
{
    if (r.width() < 1 || r.height() < 1)
        return;
    const QColor ol = obenLinks.toQColor();
    const QColor ur = untenRechts.toQColor();
    p.fillRect(QRect(r.x(), r.y(), r.width() - 1, 1), ol);
    p.fillRect(QRect(r.x(), r.y(), 1, r.height() - 1), ol);
    p.fillRect(QRect(r.x() + r.width() - 1, r.y(), 1, r.height()), ur);
    p.fillRect(QRect(r.x(), r.y() + r.height() - 1, r.width(), 1), ur);
}

QImage LadeBild(const QString& pfad, bool& ok)
{
    if (pfad.isEmpty())
        return QImage();
    CNewBitmap bild;
    if (!bild.LoadBitmapFile(pfad))
        ok = false;
    return bild.Image();
}

} // namespace

CColorButton::CColorButton(QWidget* parent)
    : QPushButton(parent)
    , m_pHoverTimer(new QTimer(this))
{
    SetSystemColors();
    m_pHoverTimer->setInterval(kHoverInterval);
    connect(m_pHoverTimer, &QTimer::timeout, this, &CColorButton::CheckHover);
}

CColorButton::~CColorButton() = default;

void CColorButton::SetColors(ColorRef text, ColorRef face)
{
    m_text = text;
    m_face = face;
    update();
}

void CColorButton::SetColors(ColorRef text, ColorRef face, ColorRef disabledFace)
{
    m_text = text;
    m_face = face;
    m_faceDisabled = disabledFace;
    update();
}

void CColorButton::SetColors(ColorRef text, ColorRef face, ColorRef disabledFace, ColorRef light,
    ColorRef highlight, ColorRef shadow, ColorRef darkShadow)
{
    m_text = text;
    m_face = face;
    m_faceDisabled = disabledFace;
    m_light = light;
    m_highlight = highlight;
    m_shadow = shadow;
    m_darkShadow = darkShadow;
    update();
}

void CColorButton::SetTextColor(ColorRef text)
{
    m_text = text;
    update();
}

void CColorButton::SetPushedColors(ColorRef text, ColorRef face)
{
    m_textPushed = text;
    m_facePushed = face;
    update();
}

bool CColorButton::SetColors(
    ColorRef text, const QString& normalFile, const QString& pushedFile, const QString& disabledFile)
{
    bool ok = true;
    m_text = text;
    m_bildNormal = LadeBild(normalFile, ok);
    m_bildPushed = LadeBild(pushedFile, ok);
    m_bildDisabled = LadeBild(disabledFile, ok);
    update();
    return ok;
}

void CColorButton::SetSystemColors()
{
    m_text = AusPalette(QPalette::ButtonText);
    m_textPushed = AusPalette(QPalette::ButtonText);
    m_face = AusPalette(QPalette::Button);
    m_faceDisabled = AusPalette(QPalette::Button);
    m_light = AusPalette(QPalette::Midlight);
    m_highlight = AusPalette(QPalette::Light);
    m_shadow = AusPalette(QPalette::Dark);
    m_darkShadow = AusPalette(QPalette::Shadow);
    m_facePushed = AusPalette(QPalette::Button);
    update();
}

void CColorButton::SetFlat(bool flat)
{
    m_bFlat = flat;
    // Moves without a pressed button reach us only with tracking on.
    setMouseTracking(flat);
    if (!flat)
        BeendeHover();
    update();
}

void CColorButton::SetFocusRect(bool wanted)
{
    m_bFocusRect = wanted;
    update();
}

void CColorButton::SetCursorSource(std::function<QPoint()> source)
{
    m_cursorSource = std::move(source);
}

QPoint CColorButton::CursorPos() const
{
    return m_cursorSource ? m_cursorSource() : QCursor::pos();
}

void CColorButton::MausBei(const QPoint& lokal)
{
    if (!m_bFlat)
        return;
    if (rect().contains(lokal)) {
        if (!m_bHovering) {
            m_bHovering = true;
            m_pHoverTimer->start();
        }
    } else {
        m_pHoverTimer->stop();
    }
    update();
}

void CColorButton::BeendeHover()
{
    m_pHoverTimer->stop();
    if (m_bHovering) {
        m_bHovering = false;
        update();
    }
}

void CColorButton::mouseMoveEvent(QMouseEvent* event)
{
    MausBei(event->position().toPoint());
    QPushButton::mouseMoveEvent(event);
}

void CColorButton::enterEvent(QEnterEvent* event)
{
    MausBei(event->position().toPoint());
    QPushButton::enterEvent(event);
}

void CColorButton::leaveEvent(QEvent* event)
{
    BeendeHover();
    QPushButton::leaveEvent(event);
}

void CColorButton::CheckHover()
{
    // The window rectangle on the screen; a leave event may never come when another
    // window grabbed the mouse, so the timer looks for itself.
    const QRect fenster(mapToGlobal(QPoint(0, 0)), size());
    if (!fenster.contains(CursorPos()))
        BeendeHover();
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect item = rect();
    QRect r = item;
    const bool gesperrt = !isEnabled();
    const bool gedrueckt = isDown();
    const bool fokus = hasFocus();

    // 1. The face: the state's picture when there is one, else its colour.
    const QImage& bild = gesperrt ? m_bildDisabled : (gedrueckt ? m_bildPushed : m_bildNormal);
    const ColorRef face = gesperrt ? m_faceDisabled : (gedrueckt ? m_facePushed : m_face);
    if (!bild.isNull())
        CNewBitmap(bild).Draw(p, r.x(), r.y());
    else
        p.fillRect(r, face.toQColor());

    // 2. and 3. The black outer frame of the focused or default button.
    const bool schwarzerRahmen = !gedrueckt && (fokus || isDefault()) && m_bFocusRect && !m_bFlat;
    if (schwarzerRahmen) {
        Rahmen3d(p, r, ColorRef(0), ColorRef(0));
        r.adjust(1, 1, -1, -1);
    }

    if (!gedrueckt) {
        // 4. Raised.
        if (!m_bFlat) {
            Rahmen3d(p, r, m_highlight, m_darkShadow);
            r.adjust(1, 1, -1, -1);
            Rahmen3d(p, r, m_light, m_shadow);
        } else if (m_bHovering && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            Rahmen3d(p, r, m_highlight, m_shadow);
        }
    } else {
        // 5. Sunken.
        if (!m_bFlat) {
            Rahmen3d(p, r, m_darkShadow, m_darkShadow);
            r.adjust(1, 1, -1, -1);
            Rahmen3d(p, r, m_shadow, m_shadow);
        } else {
            Rahmen3d(p, r, m_shadow, m_highlight);
        }
    }

    // 6. The text, one line centred, in the rectangle narrowed by 3 pixels at the sides.
    const QRect textRect = r.adjusted(3, 0, -3, 0);
    const int ausrichtung = Qt::AlignCenter | Qt::TextSingleLine;
    p.setFont(font());
    if (gesperrt) {
        p.setPen(QColor(255, 255, 255));
        p.drawText(textRect.translated(1, 1), ausrichtung, text());
        p.setPen(QColor(128, 128, 128));
        p.drawText(textRect, ausrichtung, text());
    } else if (gedrueckt) {
        p.setPen(m_textPushed.toQColor());
        p.drawText(textRect.translated(1, 1), ausrichtung, text());
    } else {
        p.setPen(m_text.toQColor());
        p.drawText(textRect, ausrichtung, text());
    }

    // 7. The focus rectangle 4 pixels inside the item rectangle.
    if (fokus && !m_bFlat && m_bFocusRect)
        DrawFocusRect(p, item.adjusted(4, 4, -4, -4), face);
}

void CColorButton::DrawFocusRect(QPainter& painter, const QRect& rect, ColorRef face)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    // Drawn by hand: styles may leave the focus frame out until the keyboard is used. An
    // inverting raster operation would also invert the alpha of the painted pixels, so
    // the dots take the inverse of the face they lie on.
    painter.save();
    const QColor invers(255 - face.red(), 255 - face.green(), 255 - face.blue());
    auto punkt = [&](int x, int y) {
        if (((x - rect.x()) + (y - rect.y())) % 2 == 0)
            painter.fillRect(QRect(x, y, 1, 1), invers);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        punkt(x, rect.top());
        if (rect.bottom() != rect.top())
            punkt(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        punkt(rect.left(), y);
        if (rect.right() != rect.left())
            punkt(rect.right(), y);
    }
    painter.restore();
}
