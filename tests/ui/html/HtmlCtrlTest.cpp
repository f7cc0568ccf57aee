/*
 * Tests the HTML control's link handling and its swap into a dialog layout. The fixture writes a
 * small page tree, loads the start page and replaces the desktop opener with a recorder, so a test
 * can tell from the control's source and the recorded URLs where a link went. Command links arrive
 * later through the event loop, so those tests check once before and once after events run.
 */
#include "ui/html/HtmlCtrl.h"
#include "ui/html/MyHtmlCtrl.h"

#include "tests/support/TempTree.h"

#include <QtCore/QUrl>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class HtmlCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_html.SetOeffner([this](const QUrl& url) {
            m_geoeffnet.append(url);
            return true;
        });
        // The start page and seite2.html share the folder hilfe, while fremd.html lies one level
        // above it. It really exists, so a refusal to load it cannot be put down to a missing
        // file.
        m_start = m_tree.write(QStringLiteral("hilfe/start.html"),
            "<html><body><a href=\"seite2.html\">weiter</a></body></html>");
        m_seite2 = m_tree.write(QStringLiteral("hilfe/seite2.html"), "<html><body>Seite 2</body></html>");
        m_tree.write(QStringLiteral("fremd.html"), "<html><body>fremd</body></html>");
        m_html.setSource(QUrl::fromLocalFile(m_start));
    }

    TempTree m_tree;
    // Must stay declared before m_html: members are destroyed in reverse order, so the control
    // leaves its parent before the dialog would delete its children.
    QDialog m_dialog;
    CMyHtmlCtrl m_html { &m_dialog };
    QList<QUrl> m_geoeffnet;
    QString m_start;
    QString m_seite2;
};

TEST_F(HtmlCtrlTest, AppLinksArePostedAsCommandsToTheParent)
{
    struct Fall
    {
        const char* link;
        int befehl; // 0: swallowed
    };
    // QUrl lowercases the scheme but keeps the case of the rest, so "APP:Search" still carries
    // "Search" and the command lookup has to ignore case itself.
    const Fall faelle[] = {
        { "app:ok", 1 },
        { "app:new", 32880 },
        { "App:Open", 32881 },
        { "APP:Search", 32776 },
        { "app:HELP", 57667 },
        { "app:print", 0 },
        { "app:", 0 },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.link);
        // A new spy per case starts the count at zero.
        QSignalSpy spy(&m_html, &CMyHtmlCtrl::Befehl);
        const QUrl vorher = m_html.source();
        m_html.FolgeLink(QUrl(QLatin1String(fall.link)));
        // Posted: nothing arrives while the click is handled.
        EXPECT_EQ(spy.count(), 0);
        QCoreApplication::processEvents();
        if (fall.befehl == 0) {
            EXPECT_EQ(spy.count(), 0);
        } else {
            // Must be an ASSERT, because first() on an empty spy is invalid.
            ASSERT_EQ(spy.count(), 1);
            EXPECT_EQ(spy.first().at(0).toInt(), fall.befehl);
        }
        EXPECT_EQ(m_html.source(), vorher);
        EXPECT_TRUE(m_geoeffnet.isEmpty());
    }
}

TEST_F(HtmlCtrlTest, AppOkClosesTheDialog)
{
    m_dialog.show();
    m_html.FolgeLink(QUrl(QStringLiteral("APP:OK")));
    // Still visible here because the close is posted; the wait below runs the event loop for up to
    // 5000 ms.
    EXPECT_TRUE(m_dialog.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!m_dialog.isVisible()); }, 5000));
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
}

TEST_F(HtmlCtrlTest, ProgramPagesLoadInsideAndWebLinksGoToTheDesktop)
{
    struct Fall
    {
        QString link;
        bool drinnen; // loads inside the control
        bool draussen; // goes to the desktop opener
    };
    const Fall faelle[] = {
        { QStringLiteral("seite2.html"), true, false },
        { QStringLiteral("https://example.org/hilfe"), false, true },
        { QStringLiteral("http://example.org/"), false, true },
        { QStringLiteral("mailto:hilfe@example.org"), false, true },
        { QStringLiteral("../fremd.html"), false, false },
        { QUrl::fromLocalFile(QStringLiteral("/etc/hostname")).toString(), false, false },
        { QStringLiteral("ftp://example.org/datei"), false, false },
        { QStringLiteral("javascript:alert(1)"), false, false },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(qPrintable(fall.link));
        // Undoes the previous case, since seite2.html moves the source and relative links resolve
        // against it: "../fremd.html" from hilfe/start.html gives fremd.html beside hilfe.
        m_html.setSource(QUrl::fromLocalFile(m_start));
        m_geoeffnet.clear();
        // A link as the user clicks it.
        emit m_html.anchorClicked(QUrl(fall.link));
        EXPECT_EQ(
            m_html.source(), fall.drinnen ? QUrl::fromLocalFile(m_seite2) : QUrl::fromLocalFile(m_start));
        if (fall.draussen) {
            ASSERT_EQ(m_geoeffnet.size(), 1);
            EXPECT_EQ(m_geoeffnet.first(), QUrl(fall.link));
        } else {
            EXPECT_TRUE(m_geoeffnet.isEmpty());
        }
    }
    // An unchanged source does not prove the text survived, so this checks that the refused links
    // left the start page displayed.
    EXPECT_TRUE(m_html.toPlainText().contains(QLatin1String("weiter")));
}

TEST_F(HtmlCtrlTest, TakesThePlaceOfAPlaceholder)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* oben = new QLabel(QStringLiteral("oben"), &dialog);
    auto* platzhalter = new QLabel(&dialog);
    platzhalter->setObjectName(QStringLiteral("ctl_1130"));
    layout->addWidget(oben);
    layout->addWidget(platzhalter);
    // Declared after the dialog so that it is destroyed first; otherwise the dialog, as its
    // parent, would delete a stack object.
    CHtmlCtrl html;
    // No child is named for 9999, so the call fails and leaves the control without a parent.
    EXPECT_FALSE(html.CreateInPlaceOfStatic(9999, &dialog));
    EXPECT_EQ(html.parentWidget(), nullptr);
    ASSERT_TRUE(html.CreateInPlaceOfStatic(1130, &dialog));
    EXPECT_EQ(html.parentWidget(), &dialog);
    // The id 1130 matches the object name "ctl_1130", which the control takes over along with
    // layout index 1, below the label.
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("ctl_1130")), &html);
    EXPECT_EQ(layout->indexOf(&html), 1);
    EXPECT_EQ(layout->indexOf(platzhalter), -1);
}

} // namespace
