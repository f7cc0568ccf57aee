// What the user sees of the editing dialogs' panes and the size dialog's crop control, saved as
// build/screenshots/vorschau_und_zuschnitt.png.

#include "imaging/MyBBBild.h"
#include "imaging/MyTrackerCtrl.h"
#include "tests/support/Screenshot.h"

#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace {

// Draws a synthetic landscape, shows it in colour and in gray in two picture panes and again in a
// crop control, then checks the result and saves a screenshot. The three controls attach to plain
// child widgets of one host, which is shown before they get their pictures. Checks cover the
// crop's 4:3 ratio and the selection frame's pixels in the grabbed host.
QImage Landschaft(int w, int h)
{
    QImage bild(w, h, QImage::Format_RGB32);
    QPainter p(&bild);
    QLinearGradient himmel(0, 0, 0, h);
    himmel.setColorAt(0, QColor(70, 130, 200));
    himmel.setColorAt(0.6, QColor(200, 220, 240));
    // The stops at 0.6 and 0.61 make a sharp horizon: at h = 360 blue turns to green between rows
    // 216 and about 220.
    himmel.setColorAt(0.61, QColor(60, 140, 60));
    himmel.setColorAt(1, QColor(30, 90, 30));
    p.fillRect(bild.rect(), himmel);
    p.setBrush(QColor(250, 210, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(w * 3 / 4, h / 4), w / 10, w / 10);
    p.setBrush(QColor(120, 70, 40));
    p.drawRect(w / 5, h / 2, w / 6, h / 4);
    return bild;
}

TEST(VorschauScreenshotTest, PanesAndCropControl)
{
    const QImage quelle = Landschaft(480, 360);
    // Going through Grayscale8 drops the colour; converting back gives both panes the same pixel
    // format.
    QImage kopie = quelle.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);

    // Declared after both images, so the host and its children are destroyed before the pictures
    // whose addresses they were given.
    QWidget host;
    host.resize(860, 560);
    host.setAutoFillBackground(true);
    auto* links = new QWidget(&host);
    links->setObjectName(QStringLiteral("ctl_1123"));
    links->setGeometry(10, 10, 320, 240);
    auto* rechts = new QWidget(&host);
    rechts->setObjectName(QStringLiteral("ctl_1124"));
    rechts->setGeometry(340, 10, 320, 240);
    auto* statik = new QWidget(&host);
    statik->setObjectName(QStringLiteral("ctl_3100"));
    statik->setGeometry(10, 260, 400, 280);

    CMyBBBild* paneQuelle = CMyBBBild::Subclass(links);
    CMyBBBild* paneKopie = CMyBBBild::Subclass(rechts);
    CMyTrackerCtrl* ctrl = CMyTrackerCtrl::Subclass(statik);
    host.show();

    paneQuelle->SetBild(&quelle, CRect(80, 60, 400, 300));
    paneKopie->SetBild(&kopie, CRect(80, 60, 400, 300));
    paneQuelle->SetTracker(
        60, 40, 220, 180, CRectTracker::hatchedBorder | CRectTracker::resizeOutside, nullptr, 0, 0);
    ctrl->SetBitmap(&quelle, 480, 360);
    ctrl->SetRatio(4, 3);
    ASSERT_TRUE(ctrl->SetTrackerRect(CRect(40, 30, 280, 210)));
    // Cross-multiplied to stay in integers: the requested 240 x 180 gives 720 on both sides.
    EXPECT_EQ(ctrl->GetTrackerRect().Width() * 3, ctrl->GetTrackerRect().Height() * 4);

    const QImage shot = host.grab().toImage();
    // The hatched frame lies around the selection, not inside it.
    const QPoint paneOrigin = paneQuelle->pos();
    int schwarz = 0;
    // Scans the two rows just above the selection's top edge at y = 40; the landscape contains no
    // pure black, so a hit comes from the frame.
    for (int x = 70; x < 210; ++x)
        for (int y = 38; y < 40; ++y)
            schwarz += shot.pixel(paneOrigin + QPoint(x, y)) == qRgb(0, 0, 0);
    EXPECT_GT(schwarz, 0);
    EXPECT_TRUE(SaveScreenshot(host, QStringLiteral("vorschau_und_zuschnitt")));
}

} // namespace
