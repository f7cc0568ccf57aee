#pragma once
// A tool bar whose button pictures come from 24-bit strips: one strip for the normal
// look and one for the hot look (the button under the mouse), each image `width` pixels
// wide side by side, magenta (255, 0, 255) standing for transparent. The main frame
// holds one.
//
// The bar's buttons are its actions; picture i of the strips goes to the i-th action
// that is not a separator, also for actions added after the load. A strip is a bitmap
// number or a picture file (see Strip). GUI thread only.

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtWidgets/QToolBar>

class CToolBar24 : public QToolBar
{
    Q_OBJECT

public:
    /// Where a strip comes from: a bitmap number or, when a path is given, a picture file.
    struct Strip
    {
        Strip(int bitmapId)
            : id(bitmapId)
        {
        }
        Strip(const QString& filePath)
            : path(filePath)
        {
        }
        Strip(const char* filePath)
            : path(QString::fromUtf8(filePath))
        {
        }
        int id = -1;
        QString path;
    };

    explicit CToolBar24(QWidget* parent = nullptr);
    ~CToolBar24() override;

    /// Takes both strips, cut into images of `width` x `height`, and sets the button size
    /// to (width + 7, height + 6). True only when both strips loaded and the size is
    /// positive; otherwise the bar keeps what it had (no half-loaded pictures).
    bool LoadToolBar24(const Strip& normal, const Strip& hot, int width, int height);

    /// The images cut from the strips (magenta made transparent), in strip order.
    const QList<QImage>& Images() const { return m_normal; }
    const QList<QImage>& HotImages() const { return m_hot; }
    QSize ButtonSize() const { return m_buttonSize; }

    /// `strip` cut into images of `width` x `height` from the left, as many as fit
    /// whole; the magenta pixels transparent. Empty for a null strip or a size below 1.
    static QList<QImage> CutStrip(const QImage& strip, int width, int height);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    static QImage LoadStrip(const Strip& strip);
    void ApplyImages();

    QList<QImage> m_normal;
    QList<QImage> m_hot;
    QSize m_buttonSize;
    bool m_bApplying = false;
};
