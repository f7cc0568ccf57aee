#pragma once
// A static that shows a picture its owner holds, at the picture's own size from the top-left
// corner, optionally inside the 2-pixel sunken frame of CUtil::DrawSunkenFrame. The picture
// previews of the image dialogs use it.
//
// The picture is not owned: the owner keeps it alive while it is set and sets another (or
// null) before it goes away. GUI thread only.

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

class CMyBitmapCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CMyBitmapCtrl(QWidget* parent = nullptr);

    /// Shows `bitmap` (null: nothing) and repaints at once.
    void SetBitmap(const QImage* bitmap);
    const QImage* GetBitmap() const { return m_pBitmap; }
    /// Switches the sunken frame on or off and repaints at once.
    void SetRahmen(bool rahmen);
    bool GetRahmen() const { return m_bRahmen; }

    /// The picture's size when one is set.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Neuzeichnen();

    const QImage* m_pBitmap = nullptr;
    bool m_bRahmen = false;
};
