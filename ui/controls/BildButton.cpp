#include "ui/controls/BildButton.h"

#include "ui/controls/ColorButton.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

CBildButton::CBildButton(QWidget* parent)
    : QPushButton(parent)
{
}

CBildButton::~CBildButton() = default;

bool CBildButton::LoadBitmaps(int normalId, int disabledId, ColorRef key)
{
    CNewBitmap normal;
    CNewBitmap disabled;
    if (!normal.LoadBitmap(normalId) || !disabled.LoadBitmap(disabledId))
        return SetBitmaps(QImage(), QImage(), key);
    return SetBitmaps(normal.Image(), disabled.Image(), key);
}

bool CBildButton::SetBitmaps(const QImage& normalBild, const QImage& disabledBild, ColorRef key)
{
    const CNewBitmap normal(normalBild);
    const CNewBitmap disabled(disabledBild);
    const bool ok = !normal.IsNull() && !disabled.IsNull();
    // Half a pair is no use: a button that would show nothing while disabled (or
    // enabled) stays a plain one.
    m_normal = ok ? normal : CNewBitmap();
    m_disabled = ok ? disabled : CNewBitmap();
    m_key = key;
    m_nNormalBreite = m_normal.Width();
    m_nNormalHoehe = m_normal.Height();
    m_nDisabledBreite = m_disabled.Width();
    m_nDisabledHoehe = m_disabled.Height();
    m_bOwnerDraw = ok;
    update();
    return ok;
}

void CBildButton::paintEvent(QPaintEvent* event)
{
    if (!m_bOwnerDraw) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect r = rect();

    // The standard face and frame, pushed while held down; no text or icon.
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    option.state &= ~QStyle::State_HasFocus;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    if (hasFocus()) {
        const QColor face = palette().color(QPalette::Button);
        CColorButton::DrawFocusRect(
            painter, r.adjusted(3, 3, -3, -3), ColorRef::fromRgb(face.red(), face.green(), face.blue()));
    }

    // Centred in the item rectangle; it does not move when pushed.
    const bool gesperrt = !isEnabled();
    const CNewBitmap& bild = gesperrt ? m_disabled : m_normal;
    const int breite = gesperrt ? m_nDisabledBreite : m_nNormalBreite;
    const int hoehe = gesperrt ? m_nDisabledHoehe : m_nNormalHoehe;
    bild.DrawTransparent(painter, r.x() + (r.width() - breite) / 2, r.y() + (r.height() - hoehe) / 2, m_key);
}
