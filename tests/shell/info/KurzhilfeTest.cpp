/*
 * Checks the short help window: its page, its links, and the box that decides whether it opens at
 * the next start. The tests go through CDlgHtmlView over a temporary INI file, open the window
 * with Show or ShowHilfe, act as the user would, and then read the file or the noted commands.
 * Closing clears GetWindow at once, but the window object itself goes later, and link commands are
 * posted as well, so the event loop has to run before such results can be seen.
 */
#include "shell/info/DlgHtmlView.h"
#include "shell/info/KurzhilfeBilder.h"
#include "ui/html/MyHtmlCtrl.h"

#include "platform/ini/PrivateProfile.h"
#include "resources/BefehlsIds.h"
#include "shell/ShellIds.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>
#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The short help over a temporary INI, owned by a stand-in main window; the commands its
// links run are noted instead of run.
class KurzhilfeTest : public ::testing::Test
{
protected:
    // m_ini comes first because m_hilfe gets a pointer to it. The commands land in m_befehle, so a
    // test can compare their numbers and their order.
    void SetUp() override
    {
        m_ini.emplace(m_baum.file(u"Korvinax.ini"_s));
        m_hilfe.emplace(&m_rahmen, &*m_ini);
        m_hilfe->SetBefehl([this](int nID) { m_befehle.append(nID); });
    }

    bool Zeige() { return m_hilfe->Show(&m_rahmen, Res::IDR_HTML_KURZHILFE, Res::IDS_KURZHILFE_TITEL); }
    QByteArray IniBytes() const { return TempTree::read(m_ini->filePath()); }
    // Needs an open window: GetWindow gives null after a close, and the search for the button
    // would go through that null pointer.
    QPushButton* Schliessen() const { return m_hilfe->GetWindow()->findChild<QPushButton*>(u"ctl_1"_s); }

    // The order of the members matters: they are destroyed from the last to the first, so m_hilfe
    // goes before the owner widget and the INI whose addresses it was given.
    TempTree m_baum;
    std::optional<PrivateProfile> m_ini;
    QWidget m_rahmen;
    std::optional<CDlgHtmlView> m_hilfe;
    QList<int> m_befehle;
};

} // namespace

TEST_F(KurzhilfeTest, ShowsThePageWithItsTitlePicturesAndBlueLinks)
{
    ASSERT_TRUE(Zeige());
    QDialog* fenster = m_hilfe->GetWindow();
    ASSERT_NE(fenster, nullptr);
    EXPECT_EQ(fenster->objectName(), u"dlg_328"_s);
    EXPECT_EQ(fenster->windowTitle(), u"Kurzhilfe der Korvinax"_s);
    EXPECT_EQ(Schliessen()->text(), u"Fenster schließen"_s);
    EXPECT_EQ(m_hilfe->NichtWiederBox()->objectName(), u"ctl_2871"_s);
    EXPECT_EQ(m_hilfe->NichtWiederBox()->text(),
        u"Dieses Fenster beim nächsten Start der Korvinax nicht wieder anzeigen."_s);

    QTextBrowser* browser = m_hilfe->Browser();
    EXPECT_FALSE(browser->openLinks());
    const QString text = browser->toPlainText();
    for (const QString& teil :
        { u"Kurzhilfe"_s, u"Eine neue Datenbank können Sie mit"_s, u"Hilfe/Hilfethemen"_s,
            u"Dieses Fenster können Sie über dem Menüpunkt Hilfe/Kurzhilfe aufrufen."_s })
        EXPECT_TRUE(text.contains(teil)) << teil.toStdString();

    for (const QString& name : { u"HTML_NEU.JPG"_s, u"HTML_OPEN.JPG"_s, u"HTML_SUCHEN.JPG"_s }) {
        const QImage bild = CKurzhilfeBilder::Bild(name);
        EXPECT_EQ(bild.size(), QSize(16, 15)) << name.toStdString();
        // The browser has to resolve the bare picture name to the same image that CKurzhilfeBilder
        // gives; QImage compares contents, not identity.
        const QVariant geladen = browser->loadResource(QTextDocument::ImageResource, QUrl(name));
        EXPECT_EQ(geladen.value<QImage>(), bild) << name.toStdString();
    }
    EXPECT_FALSE(CKurzhilfeBilder::Bild(u"HINTER.GIF"_s).isNull());

    // Every link of the page, and only those, in RGB(16, 16, 255).
    QStringList links;
    // Walks the text block by block and, within a block, over runs of equal format. One link can
    // span several runs, such as a picture and its text, so its address may be collected more than
    // once. removeDuplicates keeps the first of each, so the list stays in page order.
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isAnchor())
                continue;
            links.append(format.anchorHref());
            if (!format.isImageFormat()) {
                EXPECT_EQ(format.foreground().color(), QColor(16, 16, 255))
                    << format.anchorHref().toStdString();
            }
        }
    }
    links.removeDuplicates();
    EXPECT_EQ(
        links, QStringList({ u"app:new"_s, u"app:open"_s, u"app:search"_s, u"app:help"_s, u"app:ok"_s }));
    // Visited links keep the same blue, so following one does not change its colour.
    EXPECT_EQ(browser->palette().color(QPalette::LinkVisited), QColor(16, 16, 255));
    SaveScreenshot(*fenster, u"kurzhilfe"_s);
}

TEST_F(KurzhilfeTest, TheBoxIsTheOppositeOfShowAndOnlyTheCloseButtonWritesIt)
{
    struct Fall
    {
        const char* ini; // the INI before
        bool boxGesetzt; // the box as the window opens
        bool ticken; // the user toggles the box
        bool perKnopf; // "Fenster schließen", else Esc
        const char* showDanach; // [Kurzhilfe] Show afterwards, null: the INI unchanged
    };
    // Show and the box are inverse: Show=0 opens with the box set, and one click then clears it,
    // so the button writes 1. An INI without the key counts as Show=1, and the button writes that
    // 1 although nothing was toggled. The Esc rows toggle too, so a write there would change the
    // bytes.
    const Fall faelle[] = {
        { "[Kurzhilfe]\nShow=0\n", true, false, true, "0" },
        { "[Kurzhilfe]\nShow=0\n", true, true, true, "1" },
        { "[Kurzhilfe]\nShow=1\n", false, true, true, "0" },
        { "", false, false, true, "1" }, // the default is 1
        { "[Kurzhilfe]\nShow=1\n", false, true, false, nullptr },
        { "[Kurzhilfe]\nShow=0\n", true, true, false, nullptr },
    };
    for (const Fall& f : faelle) {
        // The same m_ini and m_hilfe serve all cases, so opening the window has to see the file as
        // just written here, not a value from the case before.
        m_baum.write(u"Korvinax.ini"_s, f.ini);
        const QByteArray vorher = IniBytes();
        ASSERT_TRUE(Zeige());
        QCheckBox* box = m_hilfe->NichtWiederBox();
        EXPECT_EQ(box->isChecked(), f.boxGesetzt) << f.ini;
        if (f.ticken)
            box->click();
        if (f.perKnopf)
            Schliessen()->click();
        else
            QTest::keyClick(m_hilfe->GetWindow(), Qt::Key_Escape);
        EXPECT_EQ(m_hilfe->GetWindow(), nullptr);
        if (f.showDanach) {
            // The default x matches no expected value, so a missing key fails here.
            EXPECT_EQ(m_ini->GetString(u"Kurzhilfe"_s, u"Show"_s, u"x"_s), QString::fromLatin1(f.showDanach))
                << f.ini;
        } else {
            EXPECT_EQ(IniBytes(), vorher) << f.ini;
        }
        QApplication::processEvents(); // the closed window is deleted by the event loop
    }
}

TEST_F(KurzhilfeTest, AReadOnlyIniKeepsItsBytesWhenTheWindowCloses)
{
    m_baum.write(u"Korvinax.ini"_s, "[Kurzhilfe]\nShow=1\n");
    QFile::setPermissions(m_ini->filePath(), QFileDevice::ReadOwner);
    const QByteArray vorher = IniBytes();
    ASSERT_TRUE(Zeige());
    // The toggle matters: without it the close would have Show=1 to write over Show=1, and equal
    // bytes would prove nothing.
    m_hilfe->NichtWiederBox()->click();
    Schliessen()->click();
    EXPECT_EQ(IniBytes(), vorher);
    QFile::setPermissions(m_ini->filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(KurzhilfeTest, AppLinksRunTheMainFramesCommandsAndTheWindowStays)
{
    struct Fall
    {
        const char* link;
        int befehl;
    };
    // 0 means that the link is no command, for an unknown app: name as for a web address. QUrl
    // lowers the scheme by itself but keeps the case of the rest, so APP:Open arrives as app and
    // Open, and the name needs a comparison that ignores case.
    const Fall faelle[] = {
        { "app:new", Res::ID_DATENBANKVERWALTUNG },
        { "app:open", Res::ID_DATENBANK_AUSWAEHLEN },
        { "app:search", Res::ID_BILDER_SUCHEN },
        { "app:help", Res::ID_HELP_FINDER },
        { "app:ok", 1 },
        // The names in any letter case, as the page's control compares them.
        { "app:OK", 1 },
        { "APP:Open", Res::ID_DATENBANK_AUSWAEHLEN },
        { "app:Search", Res::ID_BILDER_SUCHEN },
        { "app:unbekannt", 0 },
        { "https://example.org/", 0 },
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(CDlgHtmlView::LinkBefehl(QUrl(QString::fromLatin1(f.link))), f.befehl) << f.link;

    ASSERT_TRUE(Zeige());
    QDialog* fenster = m_hilfe->GetWindow();
    QList<QUrl> geoeffnet;
    // Takes the place of the opener for web links, so the address below is noted and no browser
    // starts on the desktop.
    m_hilfe->Browser()->SetOeffner([&geoeffnet](const QUrl& url) {
        geoeffnet.append(url);
        return true;
    });
    // Commands are posted: they run once the click has been handled.
    emit m_hilfe->Browser()->anchorClicked(QUrl(u"app:open"_s));
    QApplication::processEvents();
    EXPECT_EQ(m_befehle, QList<int>({ Res::ID_DATENBANK_AUSWAEHLEN }));
    EXPECT_EQ(m_hilfe->GetWindow(), fenster);
    EXPECT_TRUE(fenster->isVisible());
    emit m_hilfe->Browser()->anchorClicked(QUrl(u"APP:Search"_s));
    QApplication::processEvents();
    EXPECT_EQ(m_befehle, QList<int>({ Res::ID_DATENBANK_AUSWAEHLEN, Res::ID_BILDER_SUCHEN }));

    // A web link runs nothing and goes to the desktop's browser; the page stays.
    emit m_hilfe->Browser()->anchorClicked(QUrl(u"https://example.org/"_s));
    QApplication::processEvents();
    EXPECT_EQ(m_befehle.size(), 2);
    EXPECT_EQ(geoeffnet, QList<QUrl>({ QUrl(u"https://example.org/"_s) }));
    EXPECT_TRUE(m_hilfe->Browser()->toPlainText().contains(u"Kurzhilfe"_s));

    // app:ok closes as the button does, writing the box.
    m_hilfe->NichtWiederBox()->setChecked(true);
    emit m_hilfe->Browser()->anchorClicked(QUrl(u"app:ok"_s));
    QApplication::processEvents();
    EXPECT_EQ(m_hilfe->GetWindow(), nullptr);
    EXPECT_EQ(m_ini->GetString(u"Kurzhilfe"_s, u"Show"_s, u"x"_s), u"0"_s);
    // Still the two commands from before: app:ok has the number 1 in the table above but closes
    // the window without being passed on to the main frame.
    EXPECT_EQ(m_befehle.size(), 2);
}

TEST_F(KurzhilfeTest, ShowWhileOpenOnlyBringsTheWindowBackAndAnotherOwnerGetsANewOne)
{
    ASSERT_TRUE(Zeige());
    // QPointer turns null when the window is deleted, which a plain pointer could not show.
    QPointer<QDialog> fenster = m_hilfe->GetWindow();
    m_hilfe->NichtWiederBox()->setChecked(true); // what the user did stays
    fenster->showMinimized();
    ASSERT_TRUE(Zeige());
    EXPECT_EQ(m_hilfe->GetWindow(), fenster.data());
    EXPECT_FALSE(fenster->isMinimized());
    EXPECT_TRUE(fenster->isVisible());
    // The INI has no Show yet, so a fresh window would open with the box clear; the set box shows
    // that the window was kept as it was.
    EXPECT_TRUE(m_hilfe->NichtWiederBox()->isChecked());

    QWidget andererRahmen;
    ASSERT_TRUE(m_hilfe->Show(&andererRahmen, Res::IDR_HTML_KURZHILFE, Res::IDS_KURZHILFE_TITEL));
    QApplication::processEvents();
    EXPECT_TRUE(fenster.isNull());
    ASSERT_NE(m_hilfe->GetWindow(), nullptr);
    EXPECT_EQ(m_hilfe->GetWindow()->parentWidget(), &andererRahmen);
    // andererRahmen is a local and the parent of this window. Its destructor would delete the
    // window while m_hilfe still had it open, so the window is closed first.
    m_hilfe->DestroyWindow();
}

// The same window as the help: pages of a page source, linked by name, without the box; its
// close never touches [Kurzhilfe] Show, and the short help afterwards has its box again.
TEST_F(KurzhilfeTest, TheHelpShowsItsPagesWithoutTheBoxAndLeavesTheIniAlone)
{
    m_baum.write(u"Korvinax.ini"_s, "[Kurzhilfe]\nShow=1\n");
    const QByteArray vorher = IniBytes();
    QStringList gefragt;
    // Serves as the page source: it notes the requested name and returns an empty text for a page
    // it does not know, on which ShowHilfe has to return false and open no window.
    const auto seiten = [&gefragt](const QString& name) -> QString {
        gefragt.append(name);
        if (name == u"start.html")
            return u"<p>Anfang <a href=\"zwei.html\">weiter</a> <a href=\"app:SEARCH\">suchen</a></p>"_s;
        if (name == u"zwei.html")
            return u"<p>Seite zwei</p>"_s;
        return {};
    };
    EXPECT_FALSE(m_hilfe->ShowHilfe(&m_rahmen, u"fehlt.html"_s, u"Hilfethemen"_s, seiten));
    EXPECT_EQ(m_hilfe->GetWindow(), nullptr);

    ASSERT_TRUE(m_hilfe->ShowHilfe(&m_rahmen, u"start.html"_s, u"Hilfethemen"_s, seiten));
    QDialog* fenster = m_hilfe->GetWindow();
    ASSERT_NE(fenster, nullptr);
    EXPECT_EQ(fenster->windowTitle(), u"Hilfethemen"_s);
    // The box exists in the help as well but stays hidden, so it can be asked for its visibility
    // here.
    EXPECT_FALSE(m_hilfe->NichtWiederBox()->isVisible());
    EXPECT_EQ(m_hilfe->HilfeSeite(), u"start.html"_s);
    EXPECT_TRUE(m_hilfe->Browser()->toPlainText().contains(u"Anfang"_s));

    // A link to another page loads it inside; a command link runs through the seam.
    m_hilfe->Browser()->FolgeLink(QUrl(u"zwei.html"_s));
    EXPECT_EQ(m_hilfe->HilfeSeite(), u"zwei.html"_s);
    EXPECT_EQ(m_hilfe->Browser()->toPlainText(), u"Seite zwei"_s);
    EXPECT_TRUE(gefragt.contains(u"zwei.html"_s));
    ASSERT_TRUE(m_hilfe->ShowHilfe(&m_rahmen, u"start.html"_s, u"Hilfethemen"_s, seiten));
    EXPECT_EQ(m_hilfe->GetWindow(), fenster) << "the open help goes to the page";
    EXPECT_EQ(m_hilfe->HilfeSeite(), u"start.html"_s);
    m_hilfe->Browser()->FolgeLink(QUrl(u"app:SEARCH"_s));
    QApplication::processEvents();
    EXPECT_EQ(m_befehle, QList<int>({ Res::ID_BILDER_SUCHEN }));

    Schliessen()->click();
    EXPECT_EQ(m_hilfe->GetWindow(), nullptr);
    EXPECT_EQ(IniBytes(), vorher);
    QApplication::processEvents();

    // The short help afterwards: its own page, its box, its title.
    ASSERT_TRUE(Zeige());
    EXPECT_TRUE(m_hilfe->NichtWiederBox()->isVisible());
    EXPECT_EQ(m_hilfe->GetWindow()->windowTitle(), u"Kurzhilfe der Korvinax"_s);
    EXPECT_TRUE(m_hilfe->HilfeSeite().isEmpty());
    EXPECT_TRUE(m_hilfe->Browser()->toPlainText().contains(u"Eine neue Datenbank können Sie mit"_s));
    m_hilfe->DestroyWindow();
}
