/*
 * Exercises a small text window that hangs below the cursor and closes itself once the cursor
 * leaves an area of its owner. The fixture shows a real owner widget and supplies the cursor from
 * a member, so a test moves the mouse by assigning a point instead of touching the system pointer.
 * SetText takes effect at once, while leaving the area or losing the owner is noticed by a timer,
 * which is why those tests have to run the event loop.
 */
#include "ui/filedialogs/InfoWnd.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QToolTip>
#include <gtest/gtest.h>
#include <memory>

namespace {

class InfoWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_owner.resize(300, 200);
        m_owner.move(100, 100);
        m_owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
        // The lambda reads m_cursor at the moment it is called, so Cursor() takes effect without a
        // new source being set.
        m_info.SetCursorQuelle([this] { return m_cursor; });
    }

    /// Puts the (fake) cursor at `punkt` of the owner.
    void Cursor(const QPoint& punkt) { m_cursor = m_owner.mapToGlobal(punkt); }

    // Size the window should have for a text, measured with its own font. The 100000 square leaves
    // long lines unrestricted; a text box of 60 x 15 gives 66 x 19. Not usable for empty text,
    // where the window is expected at 0 x 0.
    QSize Erwartet(const QString& text) const
    {
        const QRect box
            = QFontMetrics(m_info.font()).boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, text);
        return QSize(box.width() + 6, box.height() + 4);
    }

    QWidget m_owner;
    CInfoWnd m_info;
    QPoint m_cursor;
    // In owner coordinates this covers x 10 to 209 and y 10 to 159, so (40, 140) is inside and
    // (250, 50) is outside.
    const QRect m_area { 10, 10, 200, 150 };
};

TEST_F(InfoWndTest, FollowsTheCursorAndFitsEachText)
{
    Cursor(QPoint(20, 30));
    ASSERT_TRUE(m_info.Show(&m_owner, m_area, QStringLiteral("erster Text")));
    EXPECT_TRUE(m_info.IsShown());
    EXPECT_TRUE(m_info.isVisible());
    struct Fall
    {
        QPoint cursor;
        const char* text;
    };
    const Fall faelle[] = {
        { { 20, 30 }, "erster Text" },
        { { 80, 60 }, "/bilder/ein viel längerer Dateiname.jpg" },
        { { 150, 100 }, "/bilder/a.jpg\nBildgröße: 6000 * 4000" },
        { { 40, 140 }, "x" },
    };
    for (const Fall& fall : faelle) {
        const QString text = QString::fromUtf8(fall.text);
        SCOPED_TRACE(fall.text);
        // The cursor has to move first: SetText places the window, and the geometry is read
        // without waiting for the timer.
        Cursor(fall.cursor);
        m_info.SetText(text);
        EXPECT_EQ(m_info.Text(), text);
        EXPECT_EQ(m_info.TextGroesse(), Erwartet(text));
        EXPECT_EQ(m_info.geometry(), QRect(m_owner.mapToGlobal(fall.cursor) + QPoint(0, 20), Erwartet(text)));
    }
    // Tool-tip font at 12 pixels and tool-tip colours; it never takes focus or input.
    EXPECT_EQ(m_info.font().pixelSize(), 12);
    EXPECT_EQ(
        m_info.palette().color(QPalette::ToolTipBase), QToolTip::palette().color(QPalette::ToolTipBase));
    EXPECT_TRUE(m_info.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(m_info.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(m_info.isActiveWindow());
}

TEST_F(InfoWndTest, EmptyTextShrinksToNothingWithoutClosing)
{
    Cursor(QPoint(50, 50));
    ASSERT_TRUE(m_info.Show(&m_owner, m_area, QStringLiteral("Text")));
    m_info.SetText(QString());
    EXPECT_EQ(m_info.TextGroesse(), QSize(0, 0));
    EXPECT_TRUE(m_info.IsShown());
    // Still inside the area: the timer keeps it.
    QTest::qWait(600);
    EXPECT_TRUE(m_info.IsShown());
    m_info.SetText(QStringLiteral("wieder da"));
    EXPECT_EQ(m_info.TextGroesse(), Erwartet(QStringLiteral("wieder da")));
}

TEST_F(InfoWndTest, ShowWhileShownChangesNothing)
{
    Cursor(QPoint(50, 50));
    ASSERT_TRUE(m_info.Show(&m_owner, m_area, QStringLiteral("eins")));
    const QRect vorher = m_info.geometry();
    // With the cursor elsewhere, an unchanged geometry shows that the second Show does not move
    // the window either.
    Cursor(QPoint(100, 100));
    EXPECT_TRUE(m_info.Show(&m_owner, QRect(0, 0, 5, 5), QStringLiteral("zwei")));
    EXPECT_EQ(m_info.Text(), QStringLiteral("eins"));
    EXPECT_EQ(m_info.geometry(), vorher);
    // The first area still holds: (100, 100) is inside it, not inside the 5 x 5 one.
    QTest::qWait(400);
    EXPECT_TRUE(m_info.IsShown());
    // Without an owner there is nothing to show over.
    CInfoWnd ohne;
    EXPECT_FALSE(ohne.Show(nullptr, m_area, QStringLiteral("x")));
    EXPECT_FALSE(ohne.IsShown());
}

TEST_F(InfoWndTest, LeavingTheAreaClosesItWithinAQuarterSecond)
{
    Cursor(QPoint(50, 50));
    ASSERT_TRUE(m_info.Show(&m_owner, m_area, QStringLiteral("Text")));
    QTest::qWait(300);
    ASSERT_TRUE(m_info.IsShown());
    Cursor(QPoint(250, 50)); // right of the area, still over the owner
    QElapsedTimer uhr;
    uhr.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!m_info.IsShown()); }, 2000));
    // One tick of 250 ms at most, with room for a loaded machine's late timer.
    EXPECT_LE(uhr.elapsed(), 250 + 250);
    EXPECT_FALSE(m_info.isVisible());
    // Shown again, it takes the new area.
    EXPECT_TRUE(m_info.Show(&m_owner, QRect(200, 0, 100, 100), QStringLiteral("neu")));
    EXPECT_TRUE(m_info.IsShown());
    EXPECT_EQ(m_info.Text(), QStringLiteral("neu"));
}

TEST_F(InfoWndTest, ClosesWhenItsOwnerIsGone)
{
    auto owner = std::make_unique<QWidget>();
    owner->resize(100, 100);
    owner->show();
    m_cursor = owner->mapToGlobal(QPoint(10, 10));
    ASSERT_TRUE(m_info.Show(owner.get(), QRect(0, 0, 100, 100), QStringLiteral("Text")));
    // m_cursor stays at a point inside the former area, so closing must come from the owner's loss
    // and not from the position.
    owner.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!m_info.IsShown()); }, 2000));
}

} // namespace
