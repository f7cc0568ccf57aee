// The angle window: a horizon drawn over the picture gives its angle (rising to the right is
// positive), each preview writes its angle with two decimals into the target field and shows the
// picture turned back by it on nearly opaque red; a vertical line keeps the last angle; the window's
// layout shrinks the previews to fit a narrow window and makes none where there is no room; the
// target field may go away first; Enter keeps the window, Esc destroys it.

#include "imaging/DlgDrehwinkel.h"
#include "core/record/Bild.h"
#include "imaging/BBSymbole.h"
#include "imaging/ImagingIds.h"
#include "resources/StringTable.h"
#include "tests/support/Screenshot.h"
#include "ui/controls/MyBitmapCtrl.h"

#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace Qt::StringLiterals;

namespace {

/// A tilted landscape: sky, a horizon that falls to the right, a sun.
QImage schiefesFoto(int w, int h)
{
    QImage bild(w, h, QImage::Format_RGB32);
    bild.fill(QColor(90, 140, 210));
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 110, 60));
    p.drawPolygon(QPolygon({ QPoint(0, h / 2), QPoint(w, h / 2 + w / 10), QPoint(w, h), QPoint(0, h) }));
    p.setBrush(QColor(250, 210, 70));
    p.drawEllipse(QPoint(w / 4, h / 5), h / 10, h / 10);
    return bild;
}

class DlgDrehwinkelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_eltern.resize(300, 200);
        m_pZiel = new QLineEdit(&m_eltern);
        m_bild.SetBitmap(schiefesFoto(900, 600));
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    /// The window over the parent, target set, picture shown.
    void oeffnen()
    {
        m_dlg.ShowModeless(&m_eltern);
        ASSERT_NE(m_dlg.GetWindow(), nullptr);
        m_dlg.SetZielFenster(m_pZiel);
        m_dlg.SetBild(&m_bild);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.GetWindow()));
    }
    /// A line drawn in the picture control from `von` to `bis` (the control's coordinates) with
    /// the moves between.
    void linie(QPoint von, std::initializer_list<QPoint> ueber)
    {
        CMyBitmapCtrl* p = m_dlg.BildCtrl();
        QTest::mousePress(p, Qt::LeftButton, {}, von);
        QPoint zuletzt = von;
        for (const QPoint& pt : ueber) {
            QTest::mouseMove(p, pt);
            zuletzt = pt;
        }
        QTest::mouseRelease(p, Qt::LeftButton, {}, zuletzt);
    }
    void klickMiniatur(int nIndex)
    {
        CMyBitmapCtrl* p = m_dlg.MiniaturCtrl(nIndex);
        ASSERT_NE(p, nullptr);
        QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(p->width() / 2, p->height() / 2));
    }
    /// Resizes the window so that its controls get `inhalt`.
    void inhaltGroesse(QSize inhalt)
    {
        QDialog* pFenster = m_dlg.GetWindow();
        const QSize rand = pFenster->size() - m_dlg.content()->size();
        pFenster->setMinimumSize(1, 1);
        pFenster->resize(inhalt + rand);
        QApplication::processEvents();
        ASSERT_EQ(m_dlg.content()->size(), inhalt);
    }

    QWidget m_eltern;
    QLineEdit* m_pZiel = nullptr;
    CBild m_bild;
    CDlgDrehwinkel m_dlg;
};

TEST_F(DlgDrehwinkelTest, OpeningShowsTheTextThePictureAndFourPreviewsAtAngleZero)
{
    oeffnen();
    QDialog* pFenster = m_dlg.GetWindow();
    EXPECT_EQ(pFenster->objectName(), u"dlg_%1"_s.arg(Res::IDD_DREHWINKEL));
    EXPECT_EQ(pFenster->windowTitle(), u"Drehwinkel bestimmen"_s);
    EXPECT_EQ(pFenster->parentWidget(), &m_eltern);
    auto* pText = m_dlg.content()->findChild<QLabel*>(u"ctl_%1"_s.arg(Res::IDC_DW_HINWEIS));
    ASSERT_NE(pText, nullptr);
    EXPECT_TRUE(
        pText->text().startsWith(u"Mit der gedrückten linken Maustaste eine Horizontlinie zeichnen.\n"_s));
    EXPECT_EQ(m_dlg.Winkel(), 0.0);
    // The picture fitted into the control at its corner; the previews fitted into s x s.
    const QRect ctrl = m_dlg.BildCtrl()->geometry();
    EXPECT_EQ(m_dlg.BildRect().topLeft(), ctrl.topLeft());
    EXPECT_TRUE(m_dlg.BildRect().width() == ctrl.width() || m_dlg.BildRect().height() == ctrl.height());
    EXPECT_EQ(m_dlg.Anzeige().size(), m_dlg.BildRect().size());
    EXPECT_EQ(m_dlg.Anzeige().format(), QImage::Format_ARGB32);
    EXPECT_EQ(m_dlg.BildCtrl()->GetBitmap(), &m_dlg.Anzeige());
    const int s = m_dlg.MiniaturGroesse();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            m_dlg.MiniaturCtrl(i)->objectName(), u"ctl_%1"_s.arg(CDlgDrehwinkel::kMiniaturIds[size_t(i)]));
        EXPECT_EQ(m_dlg.MiniaturCtrl(i)->GetBitmap(), &m_dlg.Miniatur(i));
        EXPECT_TRUE(m_dlg.MiniaturCtrl(i)->GetRahmen());
    }
    // Angle 0: the first preview is the small picture itself, 900 x 600 in s x s (an odd side
    // may gain the turn's half pixel).
    EXPECT_EQ(m_dlg.Miniatur(0).width(), s);
    EXPECT_NEAR(m_dlg.Miniatur(0).height(), s * 600 / 900, 1);
    EXPECT_NE(m_dlg.Miniatur(0).pixel(0, 0), CDlgDrehwinkel::kHintergrund);
    EXPECT_EQ(m_dlg.Miniatur(1).size(), m_dlg.Miniatur(0).size()) << "turned by 180";
}

TEST_F(DlgDrehwinkelTest, TheDrawnLineGivesTheAngleAndEachPreviewWritesItsOwn)
{
    oeffnen();
    linie(QPoint(10, 50), { QPoint(40, 47), QPoint(110, 40) });
    EXPECT_NEAR(m_dlg.Winkel(), 5.7106, 1e-4);
    const QPoint versatz = m_dlg.BildCtrl()->pos();
    EXPECT_EQ(m_dlg.LinieStart(), versatz + QPoint(10, 50));
    EXPECT_EQ(m_dlg.LinieEnde(), versatz + QPoint(110, 40));
    EXPECT_FALSE(m_dlg.Zeichnet());
    // The line shows: grey 128 on the picture between its ends.
    const QImage gezeigt = m_dlg.BildCtrl()->grab().toImage();
    EXPECT_EQ(gezeigt.pixel(60, 45), qRgb(128, 128, 128));
    const struct
    {
        int nIndex;
        const char16_t* text;
    } faelle[] = { { 3, u"-84.29" }, { 1, u"185.71" }, { 2, u"95.71" }, { 0, u"5.71" } };
    for (const auto& f : faelle) {
        klickMiniatur(f.nIndex);
        EXPECT_EQ(m_pZiel->text(), QString::fromUtf16(f.text)) << f.nIndex;
    }
    // Each preview turned back by its angle on nearly opaque red in the uncovered corners.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QImage& mini = m_dlg.Miniatur(i);
        EXPECT_EQ(mini.pixel(0, 0), CDlgDrehwinkel::kHintergrund);
        EXPECT_EQ(mini.pixel(mini.width() - 1, mini.height() - 1), CDlgDrehwinkel::kHintergrund);
    }
    SaveScreenshot(*m_dlg.GetWindow(), u"drehwinkel"_s);
}

TEST_F(DlgDrehwinkelTest, AVerticalLineKeepsTheLastAngleAndANewLineStartsAtZero)
{
    oeffnen();
    const struct
    {
        QPoint von;
        std::initializer_list<QPoint> ueber;
        double winkel;
    } faelle[] = {
        { { 50, 80 }, { { 60, 70 }, { 50, 20 } }, 45.0 }, // ends straight above its start
        { { 50, 80 }, { { 40, 70 } }, -45.0 }, // rising to the left
        { { 50, 20 }, { { 150, 60 } }, -21.8014 }, // falling to the right
        { { 50, 20 }, { { 50, 90 } }, 0.0 }, // only vertical: the reset's 0
        { { 70, 70 }, {}, 0.0 }, // a click: no line
    };
    for (const auto& f : faelle) {
        linie(f.von, f.ueber);
        EXPECT_NEAR(m_dlg.Winkel(), f.winkel, 1e-4) << f.von.x() << ", " << f.von.y();
    }
}

TEST_F(DlgDrehwinkelTest, ThePreviewsShrinkToFitANarrowWindowAndVanishWithoutRoom)
{
    oeffnen();
    const struct
    {
        QSize inhalt;
        int s;
    } faelle[] = {
        { { 640, 520 }, 104 }, // a fifth of the height
        { { 300, 520 }, 68 }, // narrower than 4 x 104 + 25: (300 - 25) / 4
        { { 441, 520 }, 104 }, // exactly wide enough
        { { 440, 520 }, 103 }, { { 28, 400 }, 0 }, // (28 - 25) / 4 = 0: no previews at all
        { { 20, 400 }, 0 }, // negative: none either
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.inhalt.width() << " x " << f.inhalt.height());
        inhaltGroesse(f.inhalt);
        EXPECT_EQ(m_dlg.MiniaturGroesse(), f.s);
        for (int i = 0; i < 4; ++i) {
            CMyBitmapCtrl* p = m_dlg.MiniaturCtrl(i);
            if (f.s == 0) {
                EXPECT_TRUE(m_dlg.Miniatur(i).isNull());
                EXPECT_FALSE(p->isVisible());
                continue;
            }
            EXPECT_EQ(p->geometry(), QRect(5 + i * (f.s + 5), f.inhalt.height() - f.s - 5, f.s, f.s));
            EXPECT_FALSE(m_dlg.Miniatur(i).isNull());
        }
        const QRect ctrl = m_dlg.BildCtrl()->geometry();
        EXPECT_EQ(ctrl.left(), 5);
        EXPECT_EQ(ctrl.width(), std::max(1, f.inhalt.width() - 10));
        EXPECT_EQ(ctrl.bottom() + 1, std::max(ctrl.top(), f.inhalt.height() - f.s - 10));
    }
    // Clicks in the empty place and a line still work.
    linie(QPoint(2, 10), { QPoint(6, 8) });
    EXPECT_NEAR(m_dlg.Winkel(), 26.5651, 1e-4);
}

TEST_F(DlgDrehwinkelTest, TheCursorsAndATargetThatWentFirst)
{
    oeffnen();
    CMyBitmapCtrl* pMini = m_dlg.MiniaturCtrl(2);
    QTest::mouseMove(pMini, QPoint(5, 5));
    EXPECT_TRUE(m_dlg.UeberMiniatur());
    EXPECT_EQ(pMini->cursor().pixmap().toImage(), CBBSymbole::Miniatur().pixmap().toImage());
    QTest::mouseMove(m_dlg.BildCtrl(), QPoint(20, 20));
    EXPECT_FALSE(m_dlg.UeberMiniatur());
    // While drawing, cursor 244 on the picture; afterwards the default again.
    QTest::mousePress(m_dlg.BildCtrl(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(m_dlg.Zeichnet());
    EXPECT_EQ(m_dlg.BildCtrl()->cursor().pixmap().toImage(),
        CBBSymbole::Bereich(Res::IDC_DW_CURSOR_LINIE).pixmap().toImage());
    QTest::mouseMove(m_dlg.BildCtrl(), QPoint(120, 10));
    QTest::mouseRelease(m_dlg.BildCtrl(), Qt::LeftButton, {}, QPoint(120, 10));
    EXPECT_FALSE(m_dlg.BildCtrl()->testAttribute(Qt::WA_SetCursor));
    // The target field goes: a click on a preview writes nowhere.
    delete m_pZiel;
    klickMiniatur(0);
    EXPECT_NE(m_dlg.GetWindow(), nullptr);
}

TEST_F(DlgDrehwinkelTest, EnterKeepsTheWindowEscDestroysItAndAnotherParentMakesItAnew)
{
    oeffnen();
    QDialog* pFenster = m_dlg.GetWindow();
    QTest::keyClick(pFenster, Qt::Key_Return);
    EXPECT_EQ(m_dlg.GetWindow(), pFenster);
    // Shown again over the same parent: the same window.
    m_dlg.ShowModeless(&m_eltern);
    EXPECT_EQ(m_dlg.GetWindow(), pFenster);
    QTest::keyClick(pFenster, Qt::Key_Escape);
    EXPECT_EQ(m_dlg.GetWindow(), nullptr);
    EXPECT_TRUE(m_dlg.Anzeige().isNull());
    EXPECT_TRUE(m_dlg.Miniatur(0).isNull());
    // Over another parent: a new window there.
    QWidget anderes;
    m_dlg.ShowModeless(&m_eltern);
    QPointer<QDialog> pErstes = m_dlg.GetWindow();
    m_dlg.ShowModeless(&anderes);
    ASSERT_NE(m_dlg.GetWindow(), nullptr);
    EXPECT_EQ(m_dlg.GetWindow()->parentWidget(), &anderes);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pErstes.isNull());
    m_dlg.DestroyWindow();
}

} // namespace
