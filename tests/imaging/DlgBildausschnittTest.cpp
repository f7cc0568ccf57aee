// The section chooser behind 1128: the window is the picture scaled to 300 pixels on its longer
// side, the panes' section shows as a frame at that scale, dragging keeps the frame inside (its right
// or bottom edge one pixel in), a release chooses the section in picture pixels, Esc keeps it.
// The scale comes from the loaded pixels: a record whose stored size is 0 or stale maps the same,
// and a picture without pixels ends the dialog at once.

#include "imaging/DlgBildausschnitt.h"
#include "core/record/Bild.h"
#include "imaging/ImagingAnschluss.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

using namespace Qt::StringLiterals;

namespace {

class AusschnittPruefling : public CDlgBildausschnitt
{
public:
    using CDlgBildausschnitt::CDlgBildausschnitt;
    using CDlgBildausschnitt::done;
};

QImage landschaft(int w, int h)
{
    QImage bild(w, h, QImage::Format_RGB32);
    QPainter p(&bild);
    QLinearGradient himmel(0, 0, 0, h);
    himmel.setColorAt(0, QColor(70, 120, 200));
    himmel.setColorAt(1, QColor(200, 220, 240));
    p.fillRect(bild.rect(), himmel);
    p.setBrush(QColor(60, 130, 60));
    p.setPen(Qt::NoPen);
    p.drawRect(0, h * 3 / 5, w, h);
    p.setBrush(QColor(240, 200, 60));
    p.drawEllipse(QPoint(w * 3 / 4, h / 4), w / 12, w / 12);
    return bild;
}

bool istWeiss(const QImage& bild, int x, int y)
{
    return bild.pixel(x, y) == qRgb(255, 255, 255);
}

TEST(DlgBildausschnittTest, TheWindowIsThePictureAt300PixelsWithTheSectionScaledIn)
{
    const struct
    {
        QSize bild;
        CRect ausschnitt;
        QSize client;
        CRect fenster;
    } faelle[] = {
        { { 3000, 2000 }, { 600, 300, 2100, 1300 }, { 300, 200 }, { 60, 30, 210, 130 } },
        { { 2000, 3000 }, { 0, 0, 1000, 1000 }, { 200, 300 }, { 0, 0, 100, 100 } },
        { { 640, 480 }, { 7, 9, 327, 249 }, { 300, 225 }, { 3, 4, 153, 116 } },
        { { 150, 100 }, { 10, 10, 60, 40 }, { 300, 200 }, { 20, 20, 120, 80 } }, // enlarged
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.bild.width() << " x " << f.bild.height());
        AusschnittPruefling dlg;
        dlg.SetBild(landschaft(f.bild.width(), f.bild.height()));
        dlg.m_rectAusschnitt = f.ausschnitt;
        ASSERT_TRUE(dlg.OnInitDialog());
        dlg.show();
        EXPECT_EQ(dlg.size(), f.client);
        EXPECT_DOUBLE_EQ(dlg.Scale(), 300.0 / std::max(f.bild.width(), f.bild.height()));
        EXPECT_EQ(dlg.m_rectAusschnitt.left, f.fenster.left);
        EXPECT_EQ(dlg.m_rectAusschnitt.top, f.fenster.top);
        EXPECT_EQ(dlg.m_rectAusschnitt.right, f.fenster.right);
        EXPECT_EQ(dlg.m_rectAusschnitt.bottom, f.fenster.bottom);
        // The frame: white on the section's edge, the picture inside and outside it.
        const QImage gezeigt = dlg.grab().toImage();
        EXPECT_TRUE(istWeiss(gezeigt, f.fenster.left, f.fenster.top + 5));
        EXPECT_TRUE(istWeiss(gezeigt, f.fenster.left + 1, f.fenster.top + 5));
        EXPECT_TRUE(istWeiss(gezeigt, f.fenster.right - 1, f.fenster.bottom - 5));
        EXPECT_FALSE(istWeiss(gezeigt, f.fenster.left + 3, f.fenster.top + 5));
        dlg.done(QDialog::Rejected);
    }
}

TEST(DlgBildausschnittTest, DraggingStaysOnePixelInsideAndTheReleaseChoosesTheSection)
{
    AusschnittPruefling dlg;
    dlg.SetBild(landschaft(3000, 2000));
    dlg.m_rectAusschnitt = CRect(600, 300, 2100, 1300);
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Pressed anywhere, dragged far to the right and down: the frame stops one pixel inside.
    QTest::mousePress(&dlg, Qt::LeftButton, {}, QPoint(100, 60));
    QTest::mouseMove(&dlg, QPoint(160, 70));
    EXPECT_EQ(dlg.m_rectAusschnitt.left, 120);
    EXPECT_EQ(dlg.m_rectAusschnitt.top, 40);
    QTest::mouseMove(&dlg, QPoint(290, 190));
    EXPECT_EQ(dlg.m_rectAusschnitt.right, 299);
    EXPECT_EQ(dlg.m_rectAusschnitt.left, 149);
    EXPECT_EQ(dlg.m_rectAusschnitt.bottom, 199);
    EXPECT_EQ(dlg.m_rectAusschnitt.top, 99);
    SaveScreenshot(dlg, u"bildausschnitt"_s);
    // Back beyond the left and top edges: 0.
    QTest::mouseMove(&dlg, QPoint(5, 5));
    EXPECT_EQ(dlg.m_rectAusschnitt.left, 0);
    EXPECT_EQ(dlg.m_rectAusschnitt.top, 0);
    EXPECT_EQ(dlg.m_rectAusschnitt.right, 150);
    EXPECT_EQ(dlg.m_rectAusschnitt.bottom, 100);
    QTest::mouseMove(&dlg, QPoint(45, 25));
    QTest::mouseRelease(&dlg, Qt::LeftButton, {}, QPoint(45, 25));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    // Back in picture pixels.
    EXPECT_EQ(dlg.m_rectAusschnitt.left, 400);
    EXPECT_EQ(dlg.m_rectAusschnitt.top, 200);
    EXPECT_EQ(dlg.m_rectAusschnitt.right, 1900);
    EXPECT_EQ(dlg.m_rectAusschnitt.bottom, 1200);
}

TEST(DlgBildausschnittTest, EscInTheRunningDialogKeepsTheSectionAndAReleaseEndsItWithOk)
{
    for (const bool bEsc : { true, false }) {
        SCOPED_TRACE(bEsc ? "Esc" : "release");
        AusschnittPruefling dlg;
        dlg.SetBild(landschaft(3000, 2000));
        dlg.m_rectAusschnitt = CRect(601, 303, 2107, 1309);
        QTimer::singleShot(0, &dlg, [&] {
            if (bEsc) {
                QTest::keyClick(&dlg, Qt::Key_Escape);
                return;
            }
            QTest::mousePress(&dlg, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseMove(&dlg, QPoint(12, 11));
            QTest::mouseRelease(&dlg, Qt::LeftButton, {}, QPoint(12, 11));
        });
        const int nErgebnis = dlg.exec();
        if (bEsc) {
            EXPECT_EQ(nErgebnis, QDialog::Rejected);
            EXPECT_EQ(dlg.m_rectAusschnitt.left, 601);
            EXPECT_EQ(dlg.m_rectAusschnitt.top, 303);
            EXPECT_EQ(dlg.m_rectAusschnitt.right, 2107);
            EXPECT_EQ(dlg.m_rectAusschnitt.bottom, 1309);
        } else {
            EXPECT_EQ(nErgebnis, QDialog::Accepted);
            EXPECT_EQ(dlg.m_rectAusschnitt.left, 620);
            EXPECT_EQ(dlg.m_rectAusschnitt.top, 310);
        }
    }
}

TEST(DlgBildausschnittTest, WithoutPixelsTheDialogEndsAtOnceWithCancel)
{
    AusschnittPruefling dlg;
    dlg.m_rectAusschnitt = CRect(1, 2, 3, 4);
    // exec would wait for the user if it opened: a timer closes it so the test cannot hang.
    bool bGeoeffnet = false;
    QTimer::singleShot(200, &dlg, [&] {
        bGeoeffnet = dlg.isVisible();
        dlg.done(QDialog::Accepted);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_FALSE(bGeoeffnet);
    EXPECT_EQ(dlg.m_rectAusschnitt.left, 1);
    EXPECT_EQ(dlg.m_rectAusschnitt.bottom, 4);
}

TEST(DlgBildausschnittTest, TheEditingDialogsHookScalesByTheLoadedPixelsNotTheStoredSize)
{
    // The record's stored size: none, stale, or right; the loaded picture is 3000 x 2000 each time.
    for (const QSize gespeichert : { QSize(0, 0), QSize(640, 480), QSize(3000, 2000) }) {
        SCOPED_TRACE(testing::Message() << gespeichert.width() << " x " << gespeichert.height());
        CBild bild;
        ASSERT_TRUE(bild.SetBitmap(landschaft(3000, 2000)));
        bild.SetBildSize(gespeichert.width(), gespeichert.height());
        QRect ausschnitt(600, 300, 1500, 1000);
        QSize client;
        CRect fenster;
        QTimer::singleShot(50, [&] {
            auto* pDlg = qobject_cast<CDlgBildausschnitt*>(QApplication::activeModalWidget());
            ASSERT_NE(pDlg, nullptr);
            client = pDlg->size();
            fenster = pDlg->m_rectAusschnitt;
            QTest::mousePress(pDlg, Qt::LeftButton, {}, QPoint(100, 100));
            QTest::mouseMove(pDlg, QPoint(110, 105));
            QTest::mouseRelease(pDlg, Qt::LeftButton, {}, QPoint(110, 105));
        });
        ASSERT_TRUE(CImagingBefehle::AusschnittWaehlen(bild, ausschnitt, nullptr));
        EXPECT_EQ(client, QSize(300, 200));
        EXPECT_EQ(fenster.left, 60);
        EXPECT_EQ(fenster.top, 30);
        EXPECT_EQ(fenster.right, 210);
        EXPECT_EQ(fenster.bottom, 130);
        EXPECT_EQ(ausschnitt, QRect(700, 350, 1500, 1000));
    }
    // A picture without pixels: cancelled at once, the section as it was.
    CBild leer;
    leer.SetBildSize(3000, 2000);
    QRect ausschnitt(1, 2, 3, 4);
    EXPECT_FALSE(CImagingBefehle::AusschnittWaehlen(leer, ausschnitt, nullptr));
    EXPECT_EQ(ausschnitt, QRect(1, 2, 3, 4));
}

} // namespace
