#pragma once
// A push button that shows a picture instead of a text: the normal bitmap, or the
// disabled one while the button is disabled, centred on a standard button face, with
// the key colour transparent. Many dialogs use it for their small picture buttons.
//
// Until LoadBitmaps succeeds it is a plain QPushButton (text and all). The bitmaps are
// values the button owns. GUI thread only.

#include "platform/values/ColorRef.h"
#include "ui/controls/NewBitmap.h"

#include <QtWidgets/QPushButton>

class CBildButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CBildButton(QWidget* parent = nullptr);
    ~CBildButton() override;

    /// Loads bitmaps `normalId` and `disabledId` (see CNewBitmap::LoadBitmap), replacing
    /// the earlier ones, and draws them from now on with `key` transparent. False when
    /// either is missing: then the button holds no bitmaps and draws as a plain button.
    bool LoadBitmaps(int normalId, int disabledId, ColorRef key);
    /// As LoadBitmaps with pictures the caller painted; false (a plain button) when either
    /// is null.
    bool SetBitmaps(const QImage& normal, const QImage& disabled, ColorRef key);

    /// True while the button draws its bitmaps.
    bool IsOwnerDraw() const { return m_bOwnerDraw; }
    const CNewBitmap& NormalBitmap() const { return m_normal; }
    const CNewBitmap& DisabledBitmap() const { return m_disabled; }
    ColorRef KeyColor() const { return m_key; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CNewBitmap m_normal;
    CNewBitmap m_disabled;
    ColorRef m_key;
    int m_nNormalBreite = 0;
    int m_nNormalHoehe = 0;
    int m_nDisabledBreite = 0;
    int m_nDisabledHoehe = 0;
    bool m_bOwnerDraw = false;
};
