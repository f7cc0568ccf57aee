/*
 * Saves window rectangles to an INI section, restores them, and enables or disables the controls
 * lying inside a frame. The screens come from m_screens through the monitor source, so a test can
 * remove one between saving and restoring. Positions are stored relative to the work area and
 * turned back into screen coordinates on restoring. A missing entry, a null window or a child
 * widget is reported through the return value.
 */
#include "ui/dialogs/FensterPosition.h"

#include "core/ini/IniFile.h"
#include "core/util/UtilUmgebung.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The work area starts 40 pixels down, which makes stored and real y values differ; mixing up the
// two would show in the tests.
const MONITORDATEN kHaupt { u"eDP-1"_s, { 0, 0, 1920, 1080 }, { 0, 40, 1920, 1040 }, true };
const MONITORDATEN kZweiter { u"HDMI-1"_s, { 1920, 0, 1280, 1024 }, { 1920, 0, 1280, 1024 }, false };

// Fake screens the test can plug in and out.
class FensterPositionTest : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        // The inner lambda captures this and returns the list as it is at the time of the call, so
        // assigning m_screens later takes effect without changing the services again.
        changeServices([this](CoreServices& s) { s.ui.monitorSource = [this] { return m_screens; }; });
    }

    // Declared in the order they are needed: the initialiser of m_ini asks m_tree for its path, so
    // m_tree has to come first.
    QList<MONITORDATEN> m_screens { kHaupt, kZweiter };
    TempTree m_tree;
    PrivateProfile m_ini { m_tree.file(u"Korvinax.ini"_s) };
    const QString m_section = u"BildFenster"_s;
};

TEST_F(FensterPositionTest, SaveAndRestoreOnTheSameScreens)
{
    QWidget fenster;
    fenster.setGeometry(300, 240, 640, 480);
    // The window's y of 240 lies 200 below the work area's top at 40, so 200 is written; restoring
    // adds the 40 again.
    ASSERT_TRUE(CFensterPosition::SaveWindowRect(m_ini, m_section, &fenster));
    // Stored as the Windows program did: counted from the work area (panel of 40 pixels).
    EXPECT_EQ(m_ini.GetInt(m_section, u"x"_s, -1), 300);
    EXPECT_EQ(m_ini.GetInt(m_section, u"y"_s, -1), 200);
    EXPECT_EQ(m_ini.GetInt(m_section, u"cx"_s, -1), 640);
    EXPECT_EQ(m_ini.GetInt(m_section, u"cy"_s, -1), 480);
    EXPECT_EQ(m_ini.GetInt(m_section, u"Maximize"_s, -1), 0);

    QWidget neu;
    neu.setGeometry(10, 10, 100, 100);
    // The rectangle is both returned and applied to the window, so both are checked. The different
    // starting geometry shows that the window was really moved.
    EXPECT_EQ(CFensterPosition::RestoreWindowRect(m_ini, m_section, &neu), QRect(300, 240, 640, 480));
    EXPECT_EQ(neu.geometry(), QRect(300, 240, 640, 480));
}

TEST_F(FensterPositionTest, WindowOnADetachedScreenComesBackWithItsSize)
{
    QWidget fenster;
    // Lies wholly on the second screen, which begins at x 1920.
    fenster.setGeometry(2100, 200, 800, 600);
    ASSERT_TRUE(CFensterPosition::SaveWindowRect(m_ini, m_section, &fenster));

    m_screens = { kHaupt }; // the second screen is gone
    QWidget neu;
    const QRect r = CFensterPosition::RestoreWindowRect(m_ini, m_section, &neu);
    // With its screen gone the window moves to the top left corner of the remaining work area,
    // below the panel, and keeps its size.
    EXPECT_EQ(r, QRect(0, 40, 800, 600));
    EXPECT_EQ(neu.geometry(), r);
}

TEST_F(FensterPositionTest, MaximisedWindowKeepsItsNormalRectangle)
{
    QWidget fenster;
    fenster.setGeometry(100, 140, 400, 300);
    // From here geometry() no longer gives the 400 x 300 set above. Saving must store that normal
    // size along with the Maximize flag, so that the window has something to return to when it is
    // no longer maximised.
    fenster.showMaximized();
    ASSERT_TRUE(fenster.isMaximized());
    ASSERT_TRUE(CFensterPosition::SaveWindowRect(m_ini, m_section, &fenster));
    EXPECT_EQ(m_ini.GetInt(m_section, u"Maximize"_s, -1), 1);
    EXPECT_EQ(m_ini.GetInt(m_section, u"cx"_s, -1), 400);
    EXPECT_EQ(m_ini.GetInt(m_section, u"cy"_s, -1), 300);
}

TEST_F(FensterPositionTest, NothingStoredOrNoWindow)
{
    QWidget fenster;
    fenster.setGeometry(50, 60, 200, 100);
    EXPECT_TRUE(
        CUtilUmgebung::IsMissingWindowRect(CFensterPosition::RestoreWindowRect(m_ini, m_section, &fenster)));
    // With nothing stored the window must stay exactly where it was.
    EXPECT_EQ(fenster.geometry(), QRect(50, 60, 200, 100));

    // A child widget has no placement of its own; a null window is only read.
    QWidget kind(&fenster);
    EXPECT_FALSE(CFensterPosition::SaveWindowRect(m_ini, m_section, &kind));
    EXPECT_FALSE(CFensterPosition::SaveWindowRect(m_ini, m_section, nullptr));
    // The refused saves must not even create the file.
    EXPECT_FALSE(m_ini.exists());
    // A section with only x is incomplete; restoring has to report the rectangle as missing and
    // not fill in the rest.
    ASSERT_TRUE(m_ini.WriteString(m_section, u"x"_s, u"5"_s));
    EXPECT_TRUE(
        CUtilUmgebung::IsMissingWindowRect(CFensterPosition::RestoreWindowRect(m_ini, m_section, nullptr)));

    // Through the program INI; without one nothing happens.
    EXPECT_FALSE(CFensterPosition::SaveWindowRect(m_section, &fenster));
    // The overloads without a profile argument look up programProfile in the services, so they
    // start working with this assignment.
    changeServices([this](CoreServices& s) { s.document.programProfile = &m_ini; });
    ASSERT_TRUE(CFensterPosition::SaveWindowRect(m_section, &fenster));
    // Also shows that the x of 5 written earlier has been replaced. A null window is allowed here:
    // the rectangle is computed and returned, but applied to nothing.
    EXPECT_EQ(CFensterPosition::RestoreWindowRect(m_section, nullptr), QRect(50, 60, 200, 100));
}

// The controls are children of the dialog and siblings of the frame, so position alone decides
// whether they belong to it. The frame covers x 10 to 309 and y 10 to 209, and a control counts
// only if it lies wholly inside.
TEST_F(FensterPositionTest, EnableWindowsInRect)
{
    QWidget dialog;
    dialog.resize(600, 400);
    auto* rahmen = new QGroupBox(u"Übergang"_s, &dialog);
    rahmen->setGeometry(10, 10, 300, 200);
    auto* innen = new QCheckBox(u"Innen"_s, &dialog);
    innen->setGeometry(20, 40, 120, 20);
    auto* rand = new QLineEdit(&dialog); // exactly on the frame's last pixel
    // Ends at 200 + 110 - 1 = 309 and 190 + 20 - 1 = 209, so it still belongs to the frame; an
    // off-by-one in the comparison would leave it enabled.
    rand->setGeometry(200, 190, 110, 20);
    auto* halb = new QLineEdit(&dialog); // reaches out of the frame
    // Reaches x 349, past the frame's last column at 309; overlapping alone is not enough.
    halb->setGeometry(250, 100, 100, 20);
    auto* aussen = new QCheckBox(u"Außen"_s, &dialog);
    aussen->setGeometry(350, 40, 120, 20);

    CFensterPosition::EnableWindowsInRect(&dialog, rahmen, false);
    EXPECT_FALSE(rahmen->isEnabled());
    EXPECT_FALSE(innen->isEnabled());
    EXPECT_FALSE(rand->isEnabled());
    EXPECT_TRUE(halb->isEnabled());
    EXPECT_TRUE(aussen->isEnabled());
    // Disabling the dialog would disable all its children with it, including the two that must
    // stay usable.
    EXPECT_TRUE(dialog.isEnabled());

    CFensterPosition::EnableWindowsInRect(&dialog, rahmen, true);
    EXPECT_TRUE(rahmen->isEnabled());
    EXPECT_TRUE(innen->isEnabled());
    EXPECT_TRUE(rand->isEnabled());

    // A frame that is not below the parent changes nothing.
    QWidget fremd;
    // Large enough to cover all the controls, so they stay enabled only because the widget does
    // not belong to the dialog.
    fremd.resize(1000, 1000);
    CFensterPosition::EnableWindowsInRect(&dialog, &fremd, false);
    EXPECT_TRUE(innen->isEnabled());
    CFensterPosition::EnableWindowsInRect(nullptr, rahmen, false);
    EXPECT_TRUE(rahmen->isEnabled());
}

} // namespace
