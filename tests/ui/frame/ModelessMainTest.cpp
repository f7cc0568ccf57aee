/*
 * Exercises a modeless dialog frame with menu, tool bar and status bar around a content widget,
 * together with the resource tables and the dialog bar next to it. Resources registered under test
 * numbers go into Create, which builds the window around the controls a derived dialog places.
 * Commands arrive through OnCmdMsg, menu items or buttons, and update handlers set the enabled and
 * checked states when a menu opens or an idle update runs. Closing clears the dialog's pointers at
 * once but only posts the window's deletion, so tests run the deferred deletions before they
 * expect the window to be gone.
 */
#include "ui/frame/ModelessMain.h"
#include "ui/frame/BarResources.h"
#include "ui/frame/CmdUI.h"
#include "ui/frame/DlgStatusBar.h"
#include "ui/frame/DlgToolBar.h"
#include "ui/frame/MyDialogBar.h"

#include "resources/BefehlsIds.h"
#include "resources/DialogIds.h"
#include "tests/support/Screenshot.h"
#include "ui/UiIds.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Numbers of the test's own resources and commands. 32800 has neither a handler nor a string,
// 32801 a command handler only; 59137 ("UF") is a string without a line feed.
constexpr unsigned kToolBar = 64001;
constexpr unsigned kMenu = 64002;
constexpr unsigned kUnbekannt = 64099; // registered as nothing
constexpr unsigned kOhneHandler = 32800;
constexpr unsigned kMitHandler = 32801;
constexpr unsigned kGesperrt = 32802; // its update handler disables it
constexpr unsigned kRahmen = 0xF120; // a framework id without handler
constexpr unsigned kProtokoll = Res::IDS_PROTOKOLL; // "Protokoll": a string without a line feed
// Height 180 differs from the 176 that the controls alone would give, so an explicit content size
// can be told from a computed one.
constexpr QSize kInhalt(320, 180);
constexpr QSize kBild(16, 15);

// One button image per colour, drawn on the magenta key colour with a one-pixel key border.
QImage streifen(const QList<QColor>& farben)
{
    // Five colours make an 80 x 15 strip. Image 2 occupies x 32 to 47 and its colour fills x 33 to
    // 46 and y 1 to 13, so the corners keep the key colour that the transparency test probes.
    QImage bild(kBild.width() * int(farben.size()), kBild.height(), QImage::Format_RGB32);
    bild.fill(QColor(255, 0, 255));
    QPainter p(&bild);
    for (int i = 0; i < farben.size(); ++i)
        p.fillRect(i * kBild.width() + 1, 1, kBild.width() - 2, kBild.height() - 2, farben[i]);
    return bild;
}

void registriereRessourcen()
{
    TOOLBAR_RESSOURCE tb;
    // The 0 becomes a separator and has no image, which is why six entries go with five colours.
    // Adding a command here needs another colour below.
    tb.befehle = { Res::ID_VIEW_TOOLBAR, 0, Res::ID_VIEW_STATUS_BAR, kOhneHandler, kMitHandler,
        Res::ID_INDICATOR_CAPS };
    tb.streifen = streifen({ Qt::darkBlue, Qt::darkGreen, Qt::red, Qt::darkYellow, Qt::darkCyan });
    tb.bildGroesse = kBild;
    CBarResources::RegisterToolBar(kToolBar, tb);

    // The three sub-menus hold one item each, because the state of a sub-menu's entry depends on
    // its first item: one with a command handler, one with none and one that its update handler
    // disables.
    MENU_EINTRAG weitere { 0, u"&Weitere"_s, { { kMitHandler, u"Mit Handler"_s, {} } } };
    MENU_EINTRAG leer { 0, u"&Leer"_s, { { kOhneHandler, u"Ohne Handler"_s, {} } } };
    MENU_EINTRAG gesperrt { 0, u"&Gesperrt"_s, { { kGesperrt, u"Gesperrt"_s, {} } } };
    // There is a single top-level menu, which lets ansichtMenue take the first action of the menu
    // bar. kMitHandler and kOhneHandler appear both here and in a sub-menu, so lookups must stay
    // within one menu.
    CBarResources::RegisterMenu(kMenu,
        {
            { 0, u"&Ansicht"_s,
                {
                    { Res::ID_VIEW_TOOLBAR, u"&Symbolleiste"_s, {} },
                    { Res::ID_VIEW_STATUS_BAR, u"S&tatusleiste"_s, {} },
                    { 0, QString(), {} },
                    { kOhneHandler, u"Ohne Handler"_s, {} },
                    { kMitHandler, u"Mit Handler\tStrg+M"_s, {} },
                    { kGesperrt, u"Gesperrt"_s, {} },
                    { kRahmen, u"Rahmen"_s, {} },
                    { Res::ID_INDICATOR_CAPS, u"Feststelltaste"_s, {} },
                    { kProtokoll, u"Protokoll"_s, {} },
                    weitere,
                    leer,
                    gesperrt,
                } },
        });
}

// A dialog as the program's windows derive them: controls placed in the content, a command
// handler and an update handler of its own.
class TestDialog : public CModelessMain
{
public:
    using CModelessMain::CModelessMain;
    using CModelessMain::CreateStatusBar;
    using CModelessMain::OnInitMenuPopup;

    int m_nAusgefuehrt = 0;
    // Counts OnDestroy calls over the life of the object, not per window: after the third window
    // has closed it stands at 3.
    int m_nZerstoert = 0;
    // Answer of UpdateData; false makes OK leave the window open.
    bool m_bDatenGut = true;
    // Given to the content in OnCreateControls. An invalid QSize skips that resize, and Create
    // then has to work out the size from the controls.
    QSize m_inhalt = kInhalt;

    // The empty handlers matter by being there: an item without a command handler is disabled, so
    // kProtokoll needs one to stay enabled. kGesperrt has one too, which leaves its update handler
    // as the reason for its disabled state.
    void registriereBefehle()
    {
        Commands().OnCommand(kMitHandler, [this] { ++m_nAusgefuehrt; });
        Commands().OnCommand(kProtokoll, [] {});
        Commands().OnCommand(kGesperrt, [] {});
        Commands().OnUpdateCommandUI(kGesperrt, [](CCmdUI& cmdUI) { cmdUI.Enable(false); });
    }

protected:
    // Runs during Create, when GetWindow() already returns the dialog that the buttons connect to.
    // The label is made before the line edit but takes no focus, so the focus starts on ctl_1000.
    // Names of the form ctl_ plus number are how the tests find the controls again.
    void OnCreateControls(QWidget& inhalt) override
    {
        auto* titel = new QLabel(u"Bildbeschreibung"_s, &inhalt);
        titel->setObjectName(u"ctl_%1"_s.arg(Res::IDC_TITEL));
        titel->setGeometry(10, 10, 300, 20);
        auto* edit = new QLineEdit(u"Sonnenuntergang am Meer"_s, &inhalt);
        edit->setObjectName(u"ctl_1000"_s);
        edit->setGeometry(10, 40, 300, 24);
        auto* ok = new QPushButton(u"OK"_s, &inhalt);
        ok->setObjectName(u"ctl_1"_s);
        ok->setGeometry(150, 140, 75, 26);
        auto* abbrechen = new QPushButton(u"Abbrechen"_s, &inhalt);
        abbrechen->setObjectName(u"ctl_2"_s);
        abbrechen->setGeometry(235, 140, 75, 26);
        // Both buttons go to the dialog's own accept and reject, so a click takes the same route
        // as a direct accept() or the Esc key, which QDialog turns into reject().
        QDialog* fenster = GetWindow();
        QObject::connect(ok, &QPushButton::clicked, fenster, &QDialog::accept);
        QObject::connect(abbrechen, &QPushButton::clicked, fenster, &QDialog::reject);
        if (m_inhalt.isValid())
            inhalt.resize(m_inhalt);
    }

    bool UpdateData(bool) override { return m_bDatenGut; }

    void OnDestroy() override
    {
        ++m_nZerstoert;
        CModelessMain::OnDestroy();
    }
};

// Runs the deletions the closed windows posted.
void loeschenAusfuehren()
{
    // A DeferredDelete event normally waits for control to return to the event loop. Sending this
    // event type by name runs it now, and the null receiver covers the pending objects of this
    // thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Finds a command item by the id stored in its data, or gives null. Separators and sub-menu
// entries are passed over, and sub-menus are not searched: kMitHandler yields the item directly in
// this menu, not the one below &Weitere.
QAction* menuAktion(QMenu& menu, unsigned nID)
{
    for (QAction* a : menu.actions()) {
        if (!a->isSeparator() && !a->menu() && a->data().toUInt() == nID)
            return a;
    }
    return nullptr;
}

// Sub-menu entries carry no id, so they are found by text. QAction keeps the mnemonic, so the text
// must be passed with its ampersand.
QAction* untermenue(QMenu& menu, const QString& text)
{
    for (QAction* a : menu.actions()) {
        if (a->menu() && a->text() == text)
            return a;
    }
    return nullptr;
}

// Null when the dialog was created without a menu, or when its menu bar is empty.
QMenu* ansichtMenue(const CModelessMain& dlg)
{
    if (!dlg.GetMenuBar() || dlg.GetMenuBar()->actions().isEmpty())
        return nullptr;
    return dlg.GetMenuBar()->actions().first()->menu();
}

// The 0 stands for the message pane, the others for lock key indicators. Several tests pass the
// count as a literal 4, so a change in length must reach those calls too.
const unsigned kPanes[] = { 0, Res::ID_INDICATOR_CAPS, Res::ID_INDICATOR_NUM, Res::ID_INDICATOR_SCRL };

class ModelessMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registriereRessourcen();
        m_owner = std::make_unique<QWidget>();
        m_owner->resize(800, 600);
        m_owner->show();
    }

    void TearDown() override
    {
        // The owner goes first and takes along dialogs that a test left to it; then the posted
        // deletions run. Only after that are the resources removed, so no dialog of this fixture
        // outlives the tables it was built from.
        m_owner.reset();
        loeschenAusfuehren();
        CBarResources::RemoveToolBar(kToolBar);
        CBarResources::RemoveMenu(kMenu);
    }

    // The dialog with every bar, owned by the test's main window.
    TestDialog* erstelleVoll()
    {
        // Returned as a bare pointer because m_owner deletes the object if nobody else does. A
        // test that wraps it in a unique_ptr deletes it earlier, before TearDown resets the owner.
        auto* dlg = new TestDialog(m_owner.get());
        dlg->registriereBefehle();
        EXPECT_TRUE(dlg->Create(900, kPanes, int(std::size(kPanes)), kToolBar, kMenu));
        return dlg;
    }

    std::unique_ptr<QWidget> m_owner;
};

// One combination of bars for Create and the bars that must exist afterwards. The expectations are
// separate fields because an unregistered number asks for a bar and gets none, while Create still
// succeeds.
struct LayoutFall
{
    const char* name;
    bool panes;
    unsigned toolBar;
    unsigned menu;
    bool erwarteStatus;
    bool erwarteTool;
    bool erwarteMenue;
};

TEST_F(ModelessMainTest, ContentKeepsItsSizeAndTheWindowGrowsByTheBars)
{
    const LayoutFall faelle[] = {
        { "no bars", false, 0, 0, false, false, false },
        { "status bar", true, 0, 0, true, false, false },
        { "tool bar", false, kToolBar, 0, false, true, false },
        { "menu", false, 0, kMenu, false, false, true },
        { "all", true, kToolBar, kMenu, true, true, true },
        { "unknown tool bar and menu", true, kUnbekannt, kUnbekannt, true, false, false },
    };
    for (const LayoutFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A new dialog per case, without registriereBefehle, since this test looks at layout
        // alone. It ends with the loop body, so its window is gone before the next case.
        TestDialog dlg(m_owner.get());
        ASSERT_TRUE(dlg.Create(900, f.panes ? kPanes : nullptr, f.panes ? 4 : 0, f.toolBar, f.menu));
        QDialog* fenster = dlg.GetWindow();
        ASSERT_NE(fenster, nullptr);
        EXPECT_TRUE(fenster->isVisible());
        EXPECT_TRUE(fenster->isWindow());
        EXPECT_EQ(fenster->parentWidget(), m_owner.get());
        EXPECT_EQ(fenster->objectName(), u"dlg_900"_s);
        EXPECT_EQ(dlg.GetStatusBar() != nullptr, f.erwarteStatus);
        EXPECT_EQ(dlg.GetToolBar() != nullptr, f.erwarteTool);
        EXPECT_EQ(dlg.GetMenuBar() != nullptr, f.erwarteMenue);

        // The bar heights depend on style and font, so they are measured, with 0 for a missing
        // bar, and the layout is checked against them. With 22, 30 and 20 the window must be 320 x
        // 252 and the content must start at y 52.
        const int menuH = dlg.GetMenuBar() ? dlg.GetMenuBar()->height() : 0;
        const int toolH = dlg.GetToolBar() ? dlg.GetToolBar()->height() : 0;
        const int statusH = dlg.GetStatusBar() ? dlg.GetStatusBar()->height() : 0;
        if (f.erwarteMenue) {
            EXPECT_GT(menuH, 0);
        }
        if (f.erwarteTool) {
            EXPECT_GT(toolH, kBild.height());
        }
        if (f.erwarteStatus) {
            EXPECT_GT(statusH, 0);
        }

        EXPECT_EQ(dlg.content()->size(), kInhalt);
        EXPECT_EQ(fenster->size(), QSize(kInhalt.width(), kInhalt.height() + menuH + toolH + statusH));
        EXPECT_EQ(dlg.content()->y(), menuH + toolH);
        if (dlg.GetToolBar()) {
            EXPECT_EQ(dlg.GetToolBar()->y(), menuH);
            EXPECT_EQ(dlg.GetToolBar()->objectName(), u"ctl_59392"_s);
        }
        if (dlg.GetStatusBar()) {
            // QRect::bottom() is top + height - 1, so a bar flush with the lower edge of a 252
            // pixel window ends at 251. The same - 1 appears in the check of the controls below.
            EXPECT_EQ(dlg.GetStatusBar()->geometry().bottom(), fenster->height() - 1);
            EXPECT_EQ(dlg.GetStatusBar()->objectName(), u"ctl_59393"_s);
        }
        // Every control of the dialog lies below the tool bar and above the status bar.
        for (QWidget* control : dlg.content()->findChildren<QWidget*>()) {
            // A control's own position counts from its parent, so it is mapped to the window
            // before it is compared with the bars.
            const QRect r(control->mapTo(fenster, QPoint(0, 0)), control->size());
            EXPECT_GE(r.top(), menuH + toolH) << control->objectName().toStdString();
            EXPECT_LE(r.bottom(), fenster->height() - statusH - 1) << control->objectName().toStdString();
        }
        EXPECT_EQ(dlg.GetClientRectOhneBars(), QRect(QPoint(0, menuH + toolH), kInhalt));
        // The controls keep their places inside the content; the focus starts on the first
        // one that takes it.
        EXPECT_EQ(dlg.content()->findChild<QWidget*>(u"ctl_1310"_s)->geometry(), QRect(10, 10, 300, 20));
        // This also fixes the order in which OnCreateControls makes the controls: an input control
        // added before the line edit would get the focus first.
        EXPECT_EQ(fenster->focusWidget(), dlg.content()->findChild<QWidget*>(u"ctl_1000"_s));
    }
}

TEST_F(ModelessMainTest, ResizingLaysTheBarsOutAgain)
{
    std::unique_ptr<TestDialog> dlg(erstelleVoll());
    QDialog* fenster = dlg->GetWindow();
    const int menuH = dlg->GetMenuBar()->height();
    const int toolH = dlg->GetToolBar()->height();
    const int statusH = dlg->GetStatusBar()->height();
    const QSize groesser(500, 400);
    fenster->resize(groesser);
    // Lets pending resize and layout events arrive before the geometries are read.
    QCoreApplication::processEvents();
    ASSERT_EQ(fenster->size(), groesser);
    EXPECT_EQ(dlg->GetToolBar()->geometry(), QRect(0, menuH, 500, toolH));
    EXPECT_EQ(dlg->GetStatusBar()->geometry(), QRect(0, 400 - statusH, 500, statusH));
    // With a 22 pixel menu, a 30 pixel tool bar and a 20 pixel status bar, the content is at y 52
    // and 328 high.
    EXPECT_EQ(dlg->content()->geometry(), QRect(0, menuH + toolH, 500, 400 - menuH - toolH - statusH));
    EXPECT_EQ(dlg->GetClientRectOhneBars(), dlg->content()->geometry());
}

TEST_F(ModelessMainTest, ContentWithoutAnExplicitSizeTakesItsChildrensRectangle)
{
    TestDialog dlg(m_owner.get());
    // Must be set before Create, which is where OnCreateControls reads it.
    dlg.m_inhalt = QSize();
    ASSERT_TRUE(dlg.Create(900));
    // Children reach 310 to the right and 166 down, with a margin of 10 left and top.
    EXPECT_EQ(dlg.GetWindow()->size(), QSize(320, 176));
}

struct ViewFall
{
    const char* name;
    unsigned nID;
    bool toolBar;
};

TEST_F(ModelessMainTest, ViewCommandsHideTheBarAndShowItInItsPlaceAgain)
{
    const ViewFall faelle[] = {
        { "tool bar", Res::ID_VIEW_TOOLBAR, true },
        { "status bar", Res::ID_VIEW_STATUS_BAR, false },
    };
    for (const ViewFall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::unique_ptr<TestDialog> dlg(erstelleVoll());
        // The cast gives both branches of the conditional a common type; the two bar classes are
        // unrelated pointers to the compiler otherwise.
        QWidget* bar = f.toolBar ? static_cast<QWidget*>(dlg->GetToolBar()) : dlg->GetStatusBar();
        ASSERT_NE(bar, nullptr);
        const QRect barVorher = bar->geometry();
        const QRect inhaltVorher = dlg->content()->geometry();
        const QSize fensterVorher = dlg->GetWindow()->size();
        QMenu* menu = ansichtMenue(*dlg);
        ASSERT_NE(menu, nullptr);

        // The same command hides the bar here and shows it again further down. The window keeps
        // its size, unlike at Create, where the bars add to it: a content of 180 grows to 200 when
        // a 20 pixel status bar goes.
        EXPECT_TRUE(dlg->OnCmdMsg(f.nID));
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(dlg->GetWindow()->size(), fensterVorher);
        // The content takes the bar's room.
        EXPECT_EQ(dlg->content()->height(), inhaltVorher.height() + barVorher.height());
        EXPECT_EQ(dlg->GetClientRectOhneBars(), dlg->content()->geometry());
        // Stands in for opening the menu. The check mark is refreshed by this call, so it has to
        // come between the command and the look at the item.
        dlg->OnInitMenuPopup(*menu);
        EXPECT_FALSE(menuAktion(*menu, f.nID)->isChecked());
        EXPECT_TRUE(menuAktion(*menu, f.nID)->isEnabled());

        EXPECT_TRUE(dlg->OnCmdMsg(f.nID));
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->geometry(), barVorher);
        EXPECT_EQ(dlg->content()->geometry(), inhaltVorher);
        dlg->OnInitMenuPopup(*menu);
        EXPECT_TRUE(menuAktion(*menu, f.nID)->isChecked());
    }
}

TEST_F(ModelessMainTest, ViewCommandsAreDisabledWithoutTheirBar)
{
    TestDialog dlg(m_owner.get());
    // A menu but neither bar: the two view items exist with nothing to act on. They must come out
    // disabled and unchecked, while the command itself still counts as handled when it is sent
    // directly.
    ASSERT_TRUE(dlg.Create(900, nullptr, 0, 0, kMenu));
    QMenu* menu = ansichtMenue(dlg);
    ASSERT_NE(menu, nullptr);
    dlg.OnInitMenuPopup(*menu);
    for (const unsigned nID : { Res::ID_VIEW_TOOLBAR, Res::ID_VIEW_STATUS_BAR }) {
        EXPECT_FALSE(menuAktion(*menu, unsigned(nID))->isEnabled()) << nID;
        EXPECT_FALSE(menuAktion(*menu, unsigned(nID))->isChecked()) << nID;
    }
    EXPECT_TRUE(dlg.OnCmdMsg(Res::ID_VIEW_TOOLBAR)); // handled, and nothing to toggle
}

struct SplitFall
{
    QString text;
    QString prompt;
    QString tip;
};

// The first line feed separates prompt and tip; without one the whole string is prompt. In the tip
// a carriage return, alone or before a line feed, becomes one line feed, so "Erste\r\nZweite" has
// two lines and not three. The last four checks use the program's own strings, so no test
// resources are needed.
TEST(BarResourcesTest, StringSplitsIntoPromptAndTip)
{
    const SplitFall faelle[] = {
        { u"Öffnet ein Bild.\nÖffnen"_s, u"Öffnet ein Bild."_s, u"Öffnen"_s },
        { u"Nur ein Hinweis"_s, u"Nur ein Hinweis"_s, QString() },
        { u"Hinweis\nErste\rZweite"_s, u"Hinweis"_s, u"Erste\nZweite"_s },
        { u"Hinweis\nErste\r\nZweite"_s, u"Hinweis"_s, u"Erste\nZweite"_s },
        { u"\nNur Tipp"_s, QString(), u"Nur Tipp"_s },
        { u"Hinweis\nTipp\nmit Zeile"_s, u"Hinweis"_s, u"Tipp\nmit Zeile"_s },
        { QString(), QString(), QString() },
    };
    for (const SplitFall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        const auto [prompt, tip] = CBarResources::SplitPromptTip(f.text);
        EXPECT_EQ(prompt, f.prompt);
        EXPECT_EQ(tip, f.tip);
    }
    EXPECT_EQ(CBarResources::Prompt(Res::ID_VIEW_TOOLBAR), u"Blendet die Symbolleiste ein oder aus."_s);
    EXPECT_EQ(CBarResources::Tip(Res::ID_VIEW_TOOLBAR), u"Symbolleiste ein/aus"_s);
    EXPECT_EQ(CBarResources::Prompt(Res::ID_INDICATOR_CAPS), u"UF"_s);
    EXPECT_EQ(CBarResources::Tip(Res::ID_INDICATOR_CAPS), QString());
}

TEST(BarResourcesTest, ButtonImagesMakeTheKeyColourTransparent)
{
    TOOLBAR_RESSOURCE tb;
    // Image 1 begins at x 16 of the strip, so its pixel (5, 5) is the strip's (21, 5).
    tb.streifen = streifen({ Qt::red, QColor(0, 0, 254) });
    tb.bildGroesse = kBild;
    for (int i = 0; i < 2; ++i) {
        const QImage bild = CBarResources::ButtonImage(tb, i);
        ASSERT_EQ(bild.size(), kBild) << i;
        // The corners lie in the one-pixel border of key colour that streifen leaves around each
        // image.
        EXPECT_EQ(qAlpha(bild.pixel(0, 0)), 0) << i;
        EXPECT_EQ(qAlpha(bild.pixel(kBild.width() - 1, kBild.height() - 1)), 0) << i;
        // qRgb yields alpha 255, so this comparison also demands that a colour other than the key
        // stays fully opaque.
        EXPECT_EQ(bild.pixel(5, 5), i == 0 ? qRgb(255, 0, 0) : qRgb(0, 0, 254)) << i;
    }
    // No third image; an empty image size has no images at all.
    EXPECT_TRUE(CBarResources::ButtonImage(tb, 2).isNull());
    EXPECT_TRUE(CBarResources::ButtonImage(tb, -1).isNull());
    tb.bildGroesse = QSize(0, 15);
    EXPECT_TRUE(CBarResources::ButtonImage(tb, 0).isNull());
}

TEST_F(ModelessMainTest, ToolButtonsCarryTheTipAndHoveringShowsThePrompt)
{
    std::unique_ptr<TestDialog> dlg(erstelleVoll());
    CDlgToolBar* bar = dlg->GetToolBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetCount(), 6);
    EXPECT_EQ(bar->GetItemID(1), 0u); // the separator
    // The index counts the separator: the two view commands are 0 and 2, kOhneHandler is 3 and
    // kMitHandler is 4.
    EXPECT_EQ(bar->CommandToIndex(kMitHandler), 4);

    const struct
    {
        unsigned nID;
        QString tip;
        QString prompt; // pane 0 after hovering; empty = unchanged
    } faelle[] = {
        { Res::ID_VIEW_TOOLBAR, u"Symbolleiste ein/aus"_s, u"Blendet die Symbolleiste ein oder aus."_s },
        { Res::ID_VIEW_STATUS_BAR, u"Statusleiste ein/aus"_s, u"Blendet die Statusleiste ein oder aus."_s },
        { Res::ID_INDICATOR_CAPS, QString(), u"UF"_s },
        { kOhneHandler, QString(), QString() },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nID);
        QAction* action = bar->ActionFor(f.nID);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->toolTip(), f.tip);
        EXPECT_FALSE(action->icon().isNull());
        // A known text in pane 0 tells a prompt that was left alone from one that was blanked.
        dlg->GetStatusBar()->SetPaneText(0, u"vorher"_s);
        // Moving the mouse onto the button.
        auto* knopf = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        ASSERT_NE(knopf, nullptr);
        // The enter event goes straight to the button that the tool bar made for the action, so
        // the test does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), knopf->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(knopf, &enter);
        EXPECT_EQ(dlg->GetStatusBar()->GetPaneText(0), f.prompt.isEmpty() ? u"vorher"_s : f.prompt);
        // The id is recorded even when it has no string: for kOhneHandler the pane keeps "vorher"
        // while the last message is 32800.
        EXPECT_EQ(dlg->LastMessageId(), f.nID);
        // Leaving the bar brings back the idle prompt.
        QEvent leave(QEvent::Leave);
        // Sent to the bar itself, not to the button, as it is the bar's leave that resets the
        // message.
        QApplication::sendEvent(bar, &leave);
        EXPECT_EQ(dlg->GetStatusBar()->GetPaneText(0), u" "_s);
    }
}

TEST_F(ModelessMainTest, MenuPromptsFollowTheMouseAndAClosedMenuShowsTheIdlePrompt)
{
    std::unique_ptr<TestDialog> dlg(erstelleVoll());
    QMenu* menu = ansichtMenue(*dlg);
    ASSERT_NE(menu, nullptr);
    CDlgStatusBar* status = dlg->GetStatusBar();
    EXPECT_EQ(status->GetPaneText(0), u" "_s);

    // popup() returns at once, whereas exec() would hold the test in its own event loop until the
    // menu closes.
    menu->popup(dlg->GetWindow()->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(menu->isVisible());
    // Enabled items are hovered; disabled ones (no handler, the lock key) show their prompt
    // when the mouse moves over them.
    const struct
    {
        QAction* action;
        // Text of pane 0 after the step, which may be left over from an earlier one.
        QString prompt;
        unsigned tracked;
    } schritte[] = {
        { menuAktion(*menu, Res::ID_VIEW_STATUS_BAR), u"Blendet die Statusleiste ein oder aus."_s,
            Res::ID_VIEW_STATUS_BAR },
        // A string without a line feed is all prompt.
        { menuAktion(*menu, kProtokoll), u"Protokoll"_s, kProtokoll },
        // No string: the prompt stays, the id is tracked.
        { menuAktion(*menu, kMitHandler), u"Protokoll"_s, kMitHandler },
        // A sub-menu entry has no prompt of its own.
        { untermenue(*menu, u"&Weitere"_s), u"Protokoll"_s, 0 },
        { menuAktion(*menu, Res::ID_INDICATOR_CAPS), u"UF"_s, Res::ID_INDICATOR_CAPS },
        { menuAktion(*menu, Res::ID_VIEW_TOOLBAR), u"Blendet die Symbolleiste ein oder aus."_s,
            Res::ID_VIEW_TOOLBAR },
        { menuAktion(*menu, kOhneHandler), u"Blendet die Symbolleiste ein oder aus."_s, kOhneHandler },
    };
    // The steps build on each other, because a step without a string leaves the previous prompt
    // standing. kMitHandler expects "Protokoll" from the row before it, and kOhneHandler the text
    // of ID_VIEW_TOOLBAR, so moving a row changes what its successors must show.
    for (const auto& s : schritte) {
        ASSERT_NE(s.action, nullptr);
        if (s.action->isEnabled()) {
            menu->setActiveAction(s.action);
        } else {
            // Centre of the item in menu coordinates; the event needs it both this way and as a
            // global position.
            const QPointF mitte = menu->actionGeometry(s.action).center();
            QMouseEvent bewegung(QEvent::MouseMove, mitte, menu->mapToGlobal(mitte), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(menu, &bewegung);
        }
        EXPECT_EQ(status->GetPaneText(0), s.prompt) << s.tracked;
        EXPECT_EQ(dlg->TrackedId(), s.tracked);
    }
    // Confirms that these two items took the mouse-move branch above. Had they been enabled, the
    // loop would have hovered them and left that branch untested.
    EXPECT_FALSE(menuAktion(*menu, Res::ID_INDICATOR_CAPS)->isEnabled());
    EXPECT_FALSE(menuAktion(*menu, kOhneHandler)->isEnabled());
    menu->hide();
    EXPECT_EQ(status->GetPaneText(0), u" "_s);
    EXPECT_EQ(dlg->TrackedId(), unsigned(Res::IDS_LEERLAUF));
}

// Expected state of one command after an update, aktiv for enabled and haken for checked. The menu
// test and the tool bar test share it.
struct MenuFall
{
    const char* name;
    unsigned nID;
    bool aktiv;
    bool haken;
};

TEST_F(ModelessMainTest, OpeningAMenuRunsTheUpdateHandlers)
{
    std::unique_ptr<TestDialog> dlg(erstelleVoll());
    QMenu* menu = ansichtMenue(*dlg);
    ASSERT_NE(menu, nullptr);
    // States the update must change: everything enabled and unchecked before the menu opens.
    for (QAction* a : menu->actions())
        a->setEnabled(true);
    // Opening the menu is what runs the updates here; OnInitMenuPopup is not called by hand as in
    // the view command tests.
    menu->popup(dlg->GetWindow()->mapToGlobal(QPoint(0, 0)));
    // kOhneHandler and kRahmen both lack a handler, yet only the first is disabled, since ids in
    // the framework's range are left as they were. That is why the items are enabled beforehand.
    // kMitHandler shows that a command handler alone is enough to stay enabled.
    const MenuFall faelle[] = {
        { "tool bar shown", Res::ID_VIEW_TOOLBAR, true, true },
        { "status bar shown", Res::ID_VIEW_STATUS_BAR, true, true },
        { "no handler", kOhneHandler, false, false },
        { "command handler only", kMitHandler, true, false },
        { "update handler disables", kGesperrt, false, false },
        { "framework id keeps its state", kRahmen, true, false },
        { "lock key without command", Res::ID_INDICATOR_CAPS, false, false },
        { "command handler, string without line feed", kProtokoll, true, false },
    };
    for (const MenuFall& f : faelle) {
        SCOPED_TRACE(f.name);
        QAction* a = menuAktion(*menu, f.nID);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isEnabled(), f.aktiv);
        EXPECT_EQ(a->isChecked(), f.haken);
    }
    // A sub-menu entry takes the state its first item's update handler gives, and is never
    // disabled for want of a handler.
    const struct
    {
        QString text;
        bool aktiv;
    } unter[] = { { u"&Weitere"_s, true }, { u"&Leer"_s, true }, { u"&Gesperrt"_s, false } };
    // &Leer stays enabled although its one item has no handler, while &Gesperrt is disabled
    // because the update handler of kGesperrt calls Enable(false).
    for (const auto& u : unter) {
        QAction* a = untermenue(*menu, u.text);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isEnabled(), u.aktiv) << u.text.toStdString();
        EXPECT_FALSE(a->isCheckable()) << u.text.toStdString();
    }
    menu->hide();

    // Triggering an item runs its handler.
    menuAktion(*menu, kMitHandler)->trigger();
    EXPECT_EQ(dlg->m_nAusgefuehrt, 1);
    menuAktion(*menu, Res::ID_VIEW_TOOLBAR)->trigger();
    // isHidden() asks about the bar's own state, so the result does not depend on whether its
    // window is visible.
    EXPECT_TRUE(dlg->GetToolBar()->isHidden());
}

TEST_F(ModelessMainTest, IdleUpdateDisablesButtonsWithoutHandlerAndChecksTheBars)
{
    std::unique_ptr<TestDialog> dlg(erstelleVoll());
    CDlgToolBar* bar = dlg->GetToolBar();
    // Called by hand, since the test does not wait for an idle moment of the application. Until it
    // has run, the button states are not worth comparing.
    dlg->OnIdleUpdateCmdUI();
    const MenuFall faelle[] = {
        { "tool bar", Res::ID_VIEW_TOOLBAR, true, true },
        { "status bar", Res::ID_VIEW_STATUS_BAR, true, true },
        { "no handler", kOhneHandler, false, false },
        { "command handler", kMitHandler, true, false },
        { "lock key without command", Res::ID_INDICATOR_CAPS, false, false },
    };
    for (const MenuFall& f : faelle) {
        SCOPED_TRACE(f.name);
        QAction* a = bar->ActionFor(f.nID);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isEnabled(), f.aktiv);
        EXPECT_EQ(a->isChecked(), f.haken);
    }
    // A button click runs the command; hiding the status bar by its button unchecks it.
    bar->ActionFor(kMitHandler)->trigger();
    EXPECT_EQ(dlg->m_nAusgefuehrt, 1);
    bar->ActionFor(Res::ID_VIEW_STATUS_BAR)->trigger();
    // A second update takes the check mark from the bar's visibility after the click has changed
    // it.
    dlg->OnIdleUpdateCmdUI();
    EXPECT_TRUE(dlg->GetStatusBar()->isHidden());
    EXPECT_FALSE(bar->ActionFor(Res::ID_VIEW_STATUS_BAR)->isChecked());
}

TEST_F(ModelessMainTest, StatusPanesShowTheirIndicatorsAndLockPanesStayBlankOffscreen)
{
    // ID_VIEW_STATUS_BAR is a command, used as a pane here because its update handler sets a check
    // mark and no text. It shows that such a handler leaves the pane's text alone.
    const unsigned panes[] = { 0, Res::ID_VIEW_STATUS_BAR, Res::ID_INDICATOR_CAPS, Res::ID_INDICATOR_NUM,
        Res::ID_INDICATOR_SCRL };
    TestDialog dlg(m_owner.get());
    ASSERT_TRUE(dlg.Create(900, panes, int(std::size(panes))));
    CDlgStatusBar* status = dlg.GetStatusBar();
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->GetCount(), 5);
    // Before any update: each pane shows its indicator's prompt, with the tip as tool tip.
    const struct
    {
        QString text;
        QString tip;
    } vorher[] = {
        { u" "_s, QString() },
        { u"Blendet die Statusleiste ein oder aus."_s, u"Statusleiste ein/aus"_s },
        { u"UF"_s, QString() },
        { u"NUM"_s, QString() },
        { u"RF"_s, QString() },
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(status->PaneLabel(i)->text(), vorher[i].text);
        EXPECT_EQ(status->PaneLabel(i)->toolTip(), vorher[i].tip);
    }
    // Pane 0 stretches over what the others leave.
    const int andere = status->PaneLabel(1)->width() + status->PaneLabel(2)->width()
        + status->PaneLabel(3)->width() + status->PaneLabel(4)->width();
    // Up to 40 pixels may belong to no pane. In a bar 400 wide whose other panes take 250, pane 0
    // must be wider than 110.
    EXPECT_GT(status->PaneLabel(0)->width(), status->width() - andere - 40);

    const int breiteVorher = status->PaneLabel(2)->width();
    dlg.OnIdleUpdateCmdUI();
    // A lock pane that is off has an empty label, while GetPaneText still returns the indicator's
    // text. The width must not follow the empty label, or the panes would shift with the lock
    // keys; the check after the loop holds pane 2 to that.
    for (int i = 2; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(status->IsPaneOn(i));
        EXPECT_TRUE(status->PaneLabel(i)->text().isEmpty());
        EXPECT_FALSE(status->GetPaneText(i).isEmpty());
    }
    EXPECT_EQ(status->PaneLabel(2)->width(), breiteVorher);
    // A pane whose handler only sets a check mark keeps its text.
    EXPECT_EQ(status->PaneLabel(1)->text(), vorher[1].text);
}

TEST_F(ModelessMainTest, IndicatorsAreCopiedAtCreate)
{
    TestDialog dlg(m_owner.get());
    {
        std::array<unsigned, 3> panes { 0, Res::ID_INDICATOR_CAPS, Res::ID_INDICATOR_NUM };
        ASSERT_TRUE(dlg.Create(900, panes.data(), int(panes.size())));
        // Overwritten before it goes out of scope, so a dialog that had kept the pointer would
        // show the wrong ids here rather than depend on what the dead memory holds.
        panes = { Res::ID_VIEW_TOOLBAR, Res::ID_VIEW_TOOLBAR, Res::ID_VIEW_TOOLBAR };
    }
    // The caller's array is gone; making the status bar again still has the panes of Create.
    ASSERT_TRUE(dlg.CreateStatusBar());
    CDlgStatusBar* status = dlg.GetStatusBar();
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->GetCount(), 3);
    EXPECT_EQ(status->GetItemID(0), 0u);
    EXPECT_EQ(status->GetItemID(1), unsigned(Res::ID_INDICATOR_CAPS));
    EXPECT_EQ(status->GetItemID(2), unsigned(Res::ID_INDICATOR_NUM));
    EXPECT_EQ(dlg.Indicators(), (QList<unsigned> { 0, Res::ID_INDICATOR_CAPS, Res::ID_INDICATOR_NUM }));
    // Counted without running deferred deletions first: the earlier status bar must already be
    // gone from the window when CreateStatusBar returns.
    EXPECT_EQ(dlg.GetWindow()->findChildren<CDlgStatusBar*>().size(), 1);
}

// The ways of closing that ReopeningBuildsTheSameWindowWithoutExtraBars goes through; they must
// leave the dialog object in the same state.
enum class Schliessen { Esc, Abbrechen, Ok, Titelleiste, DestroyWindow };

TEST_F(ModelessMainTest, ReopeningBuildsTheSameWindowWithoutExtraBars)
{
    const struct
    {
        const char* name;
        Schliessen art;
    } faelle[] = {
        { "Esc", Schliessen::Esc },
        { "Abbrechen", Schliessen::Abbrechen },
        { "OK", Schliessen::Ok },
        { "title bar", Schliessen::Titelleiste },
        { "DestroyWindow", Schliessen::DestroyWindow },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // One dialog object per way of closing goes through three windows. Its handlers are
        // registered once, by erstelleVoll, and serve the later windows as well.
        std::unique_ptr<TestDialog> dlg(erstelleVoll());
        const QSize groesse = dlg->GetWindow()->size();
        for (int runde = 0; runde < 3; ++runde) {
            SCOPED_TRACE(runde);
            if (runde > 0) {
                ASSERT_TRUE(dlg->Create(900, kPanes, int(std::size(kPanes)), kToolBar, kMenu));
            }
            // A QPointer turns null when the window is destroyed, which makes the deletion at the
            // end of the round observable.
            QPointer<QDialog> fenster = dlg->GetWindow();
            ASSERT_FALSE(fenster.isNull());
            EXPECT_EQ(fenster->size(), groesse);
            EXPECT_EQ(dlg->content()->size(), kInhalt);
            EXPECT_EQ(fenster->findChildren<CDlgToolBar*>().size(), 1);
            EXPECT_EQ(fenster->findChildren<CDlgStatusBar*>().size(), 1);
            EXPECT_EQ(fenster->findChildren<QMenuBar*>().size(), 1);
            // findChildren also searches deeper levels, so a window left from an earlier round or
            // case would raise this count.
            EXPECT_EQ(m_owner->findChildren<QDialog*>().size(), 1);

            // A second Create while the window exists shows the same window.
            fenster->hide();
            ASSERT_TRUE(dlg->Create(900, kPanes, int(std::size(kPanes)), kToolBar, kMenu));
            EXPECT_EQ(dlg->GetWindow(), fenster.data());
            EXPECT_TRUE(fenster->isVisible());
            EXPECT_EQ(fenster->size(), groesse);
            EXPECT_EQ(fenster->findChildren<CDlgToolBar*>().size(), 1);

            switch (f.art) {
            case Schliessen::Esc: {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // Delivered directly to the dialog, so the key needs neither an active window nor
                // a focused control.
                QApplication::sendEvent(fenster.data(), &esc);
                break;
            }
            case Schliessen::Abbrechen:
                fenster->findChild<QPushButton*>(u"ctl_2"_s)->click();
                break;
            case Schliessen::Ok:
                fenster->findChild<QPushButton*>(u"ctl_1"_s)->click();
                break;
            case Schliessen::Titelleiste:
                EXPECT_TRUE(fenster->close());
                break;
            case Schliessen::DestroyWindow:
                dlg->DestroyWindow();
                break;
            }
            // Checked before the deferred deletions run: the getters must give null as soon as the
            // window is closed, while the window object itself may still exist.
            EXPECT_EQ(dlg->GetWindow(), nullptr);
            EXPECT_EQ(dlg->content(), nullptr);
            EXPECT_EQ(dlg->GetStatusBar(), nullptr);
            EXPECT_EQ(dlg->GetToolBar(), nullptr);
            EXPECT_EQ(dlg->GetMenuBar(), nullptr);
            // The counter is not reset between rounds, so this demands exactly one OnDestroy per
            // window, whichever way it was closed.
            EXPECT_EQ(dlg->m_nZerstoert, runde + 1);
            loeschenAusfuehren();
            EXPECT_TRUE(fenster.isNull());
        }
    }
}

TEST_F(ModelessMainTest, OkKeepsTheWindowWhileTheDataIsRefused)
{
    std::unique_ptr<TestDialog> dlg(erstelleVoll());
    dlg->m_bDatenGut = false;
    // Same route as the OK button. UpdateData answers false, so the window stays and OnDestroy is
    // not called; once it answers true, the second accept() closes it.
    dlg->GetWindow()->accept();
    ASSERT_NE(dlg->GetWindow(), nullptr);
    EXPECT_TRUE(dlg->GetWindow()->isVisible());
    EXPECT_EQ(dlg->m_nZerstoert, 0);
    dlg->m_bDatenGut = true;
    dlg->GetWindow()->accept();
    EXPECT_EQ(dlg->GetWindow(), nullptr);
}

TEST_F(ModelessMainTest, TheWindowMayGoWithItsParentAndTheObjectWithItsOwner)
{
    {
        // The parent window goes first: the object notices and can make a new window.
        auto eltern = std::make_unique<QWidget>();
        TestDialog dlg(m_owner.get());
        // The last argument gives the window a parent other than the object's owner. When it is
        // left out, as in the second Create below, the window goes to m_owner.
        ASSERT_TRUE(dlg.Create(900, kPanes, 4, kToolBar, kMenu, eltern.get()));
        eltern.reset();
        EXPECT_EQ(dlg.GetWindow(), nullptr);
        EXPECT_EQ(dlg.GetToolBar(), nullptr);
        EXPECT_EQ(dlg.m_nZerstoert, 1);
        ASSERT_TRUE(dlg.Create(900, kPanes, 4, kToolBar, kMenu));
        EXPECT_EQ(dlg.GetWindow()->parentWidget(), m_owner.get());
    }
    {
        // The object goes while its window is open: the window goes with it.
        auto* dlg = erstelleVoll();
        QPointer<QDialog> fenster = dlg->GetWindow();
        delete dlg;
        // Null without running deferred deletions, so the destructor must delete an open window at
        // once, unlike closing it.
        EXPECT_TRUE(fenster.isNull());
    }
    {
        // The owner goes: it takes the object and the window.
        erstelleVoll();
        // The pointer from erstelleVoll is dropped on purpose, as m_owner now deletes the object.
        // TearDown later resets an already empty unique_ptr, which does nothing.
        m_owner.reset();
        loeschenAusfuehren();
    }
}

struct HitFall
{
    const char* name;
    const char* ziel; // object name of the widget whose centre is probed; null = empty area
    unsigned barId;
    // Code expected from HitTest: the control's id + 0x10000 for a numbered control, the bar's id
    // + 0x50000 where just the bar is hit, and 0 if the bar has no id either.
    unsigned erwartet;
};

TEST(MyDialogBarTest, ControlsGetTheTipOfTheirStringAndHitTestNamesThem)
{
    const HitFall faelle[] = {
        { "control", "ctl_59392", 7001, 59392 + 0x10000 },
        { "inside a control", "innen", 7001, 59393 + 0x10000 },
        { "unnumbered widget", "ohne", 7001, 7001 + 0x50000 },
        { "empty area", nullptr, 7001, 7001 + 0x50000 },
        { "empty area, bar without id", nullptr, 0, 0 },
    };
    for (const HitFall& f : faelle) {
        SCOPED_TRACE(f.name);
        QWidget fenster;
        // The bar and its controls are children of fenster, which deletes them at the end of the
        // case, so the bare new calls need no delete.
        auto* bar = new CMyDialogBar(&fenster, f.barId);
        bar->setGeometry(0, 0, 400, 40);
        QWidget* inhalt = bar->content();
        // Smaller than the 400 x 40 bar, which leaves a strip at the right and below where the
        // point (395, 35) hits no control.
        inhalt->setFixedSize(380, 30);
        auto* knopf = new QPushButton(u"Ein/Aus"_s, inhalt);
        knopf->setObjectName(u"ctl_59392"_s);
        knopf->setGeometry(0, 2, 80, 26);
        auto* gruppe = new QWidget(inhalt);
        gruppe->setObjectName(u"ctl_59393"_s);
        gruppe->setGeometry(90, 0, 100, 30);
        // Has a name but no number. HitTest must go up to gruppe, so the result is 59393 + 0x10000
        // = 124929. The label ohne has no numbered parent inside the bar and falls back to 7001 +
        // 0x50000.
        auto* innen = new QLabel(u"x"_s, gruppe);
        innen->setObjectName(u"innen"_s);
        innen->setGeometry(10, 5, 50, 20);
        auto* ohne = new QLabel(u"y"_s, inhalt);
        ohne->setObjectName(u"ohne"_s);
        ohne->setGeometry(200, 5, 50, 20);
        auto* eigen = new QPushButton(u"Eigen"_s, inhalt);
        eigen->setObjectName(u"ctl_59137"_s);
        eigen->setGeometry(260, 2, 50, 26);
        auto* eigenerTipp = new QPushButton(u"Tipp"_s, inhalt);
        // Same id as gruppe, whose string does have a tip, so the outcome shows that a tool tip
        // set by hand takes precedence.
        eigenerTipp->setObjectName(u"ctl_59393"_s);
        eigenerTipp->setToolTip(u"eigener Tipp"_s);
        eigenerTipp->setGeometry(320, 2, 50, 26);
        // The controls were added after the bar was constructed, so their tips cannot come from
        // its constructor; they are read after the window has been shown.
        fenster.show();

        EXPECT_EQ(knopf->toolTip(), u"Symbolleiste ein/aus"_s);
        EXPECT_EQ(gruppe->toolTip(), u"Statusleiste ein/aus"_s);
        EXPECT_EQ(eigen->toolTip(), QString()); // string without a tip
        EXPECT_EQ(eigenerTipp->toolTip(), u"eigener Tipp"_s);
        EXPECT_EQ(bar->objectName(), f.barId ? u"ctl_%1"_s.arg(f.barId) : QString());

        QPoint punkt(395, 35); // right of the content
        if (f.ziel) {
            auto* ziel = bar->findChild<QWidget*>(QString::fromLatin1(f.ziel));
            ASSERT_NE(ziel, nullptr);
            // HitTest takes bar coordinates, so the centre is mapped through the nested parents
            // first.
            punkt = ziel->mapTo(bar, ziel->rect().center());
        }
        EXPECT_EQ(bar->HitTest(punkt), f.erwartet);
    }
}

// A number counts only if it fills the whole name after ctl_: "ctl_12a" gives 0 and not 12. A
// missing number, another prefix, an empty name and a null widget give 0 as well, so 0 means that
// there is no id.
TEST(MyDialogBarTest, ControlIdComesFromTheObjectName)
{
    const struct
    {
        QString name;
        unsigned nID;
    } faelle[] = {
        { u"ctl_1310"_s, 1310 },
        { u"ctl_"_s, 0 },
        { u"ctl_12a"_s, 0 },
        { u"dlg_900"_s, 0 },
        { QString(), 0 },
    };
    for (const auto& f : faelle) {
        QWidget w;
        w.setObjectName(f.name);
        EXPECT_EQ(CMyDialogBar::ControlId(&w), f.nID) << f.name.toStdString();
    }
    EXPECT_EQ(CMyDialogBar::ControlId(nullptr), 0u);
}

TEST_F(ModelessMainTest, Screenshot)
{
    m_owner->setWindowTitle(u"Korvinax"_s);
    std::unique_ptr<TestDialog> dlg(erstelleVoll());
    dlg->GetWindow()->setWindowTitle(u"Bildbeschreibung"_s);
    // Brings the buttons to their enabled and checked states before the picture is taken.
    dlg->OnIdleUpdateCmdUI();
    dlg->SetMessageString(Res::ID_VIEW_TOOLBAR);
    // Checks just the result of saving; the picture is not compared with anything here.
    EXPECT_TRUE(SaveScreenshot(*dlg->GetWindow(), u"ModelessMain"_s));
}

} // namespace
