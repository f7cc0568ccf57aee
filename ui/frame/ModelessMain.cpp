#include "ui/frame/ModelessMain.h"

#include "core/image/UtilBitmap.h"
#include "resources/BefehlsIds.h"
#include "resources/StringTable.h"
#include "ui/UiIds.h"
#include "ui/frame/BarResources.h"
#include "ui/frame/CmdUI.h"
#include "ui/frame/DlgStatusBar.h"
#include "ui/frame/DlgToolBar.h"
#include "ui/frame/LockKeys.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

using namespace Qt::StringLiterals;

namespace {

// Ids from here up belong to the framework (system commands and the like): a menu opening
// leaves them as they are when they have no handler.
constexpr unsigned kErsteRahmenId = 0xF000;

unsigned befehlsId(const QAction* action)
{
    return action->data().toUInt();
}

} // namespace

// The window itself. It routes OK, Cancel, Esc and the title bar's close to its owner, which
// decides whether and when the window goes; it is deleted (later) when it has been closed.
class CModelessMain::Fenster : public QDialog
{
public:
    Fenster(CModelessMain* owner, QWidget* parent)
        : QDialog(parent)
        , m_pOwner(owner)
    {
        setAttribute(Qt::WA_DeleteOnClose);
    }

    ~Fenster() override
    {
        // Hidden while still whole: the hide events reach the owner's filters, which ask for
        // this window, before QDialog's own destructor hides what is left of it. From then on
        // the owner has no window: events during the rest of the teardown must not reach a
        // half-destroyed one through it.
        hide();
        if (m_pOwner && !m_bZerstoert && m_pOwner->m_pFenster == this)
            m_pOwner->m_pFenster = nullptr;
        // Deleted without DestroyWindow (its parent went first): the owner still cleans up.
        if (m_pOwner && !m_bZerstoert)
            m_pOwner->fensterWeg(*this);
    }

    void accept() override
    {
        if (m_pOwner)
            m_pOwner->OnOK();
    }

    void reject() override
    {
        if (m_pOwner)
            m_pOwner->OnCancel();
    }

    CModelessMain* m_pOwner; // null once the owner is being destroyed
    bool m_bZerstoert = false; // DestroyWindow has run: the next close is let through
    bool m_bImCloseEvent = false; // a close event is being handled: DestroyWindow must not close again

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (m_pOwner && !m_bZerstoert) {
            m_bImCloseEvent = true;
            m_pOwner->OnClose();
            m_bImCloseEvent = false;
        }
        if (m_bZerstoert || !m_pOwner)
            event->accept();
        else
            event->ignore();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QDialog::resizeEvent(event);
        if (m_pOwner && !m_bZerstoert)
            m_pOwner->RepositionBars();
    }
};

CModelessMain::CModelessMain(QObject* owner)
    : QObject(owner)
{
    m_pIdleTimer = new QTimer(this);
    m_pIdleTimer->setInterval(kIdleIntervallMs);
    connect(m_pIdleTimer, &QTimer::timeout, this, &CModelessMain::OnIdleUpdateCmdUI);

    m_befehle.OnCommand(Res::ID_VIEW_TOOLBAR, [this] { OnViewToolBar(); });
    m_befehle.OnUpdateCommandUI(Res::ID_VIEW_TOOLBAR, [this](CCmdUI& cmdUI) {
        if (m_pToolBar)
            cmdUI.SetCheck(!m_pToolBar->isHidden());
        else
            cmdUI.Enable(false);
    });
    m_befehle.OnCommand(Res::ID_VIEW_STATUS_BAR, [this] { OnViewStatusBar(); });
    m_befehle.OnUpdateCommandUI(Res::ID_VIEW_STATUS_BAR, [this](CCmdUI& cmdUI) {
        if (m_pStatusBar)
            cmdUI.SetCheck(!m_pStatusBar->isHidden());
        else
            cmdUI.Enable(false);
    });

    const struct
    {
        int nID;
        CLockKeys::Taste taste;
    } sperrTasten[] = {
        { Res::ID_INDICATOR_CAPS, CLockKeys::Taste::Caps },
        { Res::ID_INDICATOR_NUM, CLockKeys::Taste::Num },
        { Res::ID_INDICATOR_SCRL, CLockKeys::Taste::Scroll },
    };
    for (const auto& t : sperrTasten) {
        const CLockKeys::Taste taste = t.taste;
        m_befehle.OnUpdateCommandUI(
            t.nID, [taste](CCmdUI& cmdUI) { cmdUI.Enable(CLockKeys::IsOn(taste).value_or(false)); });
    }
}

CModelessMain::~CModelessMain()
{
    // A deriving dialog's part is gone already: the window must not call back into it.
    if (m_pFenster) {
        m_pFenster->m_pOwner = nullptr;
        delete m_pFenster.data();
    }
}

bool CModelessMain::Create(unsigned nIDTemplate, const unsigned* pIndicators, int nIndicators,
    unsigned nIDToolBar, unsigned nIDMenu, QWidget* pParent)
{
    if (m_pFenster) {
        m_pFenster->show();
        m_pFenster->raise();
        m_pFenster->activateWindow();
        return true;
    }

    m_nIDTemplate = nIDTemplate;
    const QImage icon = CUtilBitmap::LoadBitmapResource(int(nIDTemplate), "ICON");
    m_icon = icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon));
    // Copied: the caller's array need not outlive this call.
    m_indicators.clear();
    if (pIndicators && nIndicators > 0)
        m_indicators = QList<unsigned>(pIndicators, pIndicators + nIndicators);
    m_nIDToolBar = nIDToolBar;
    m_nIDMenu = nIDMenu;
    m_nIDTracking = 0;
    m_nIDLastMessage = 0;

    QWidget* parentWidget = pParent ? pParent : qobject_cast<QWidget*>(parent());
    auto* fenster = new Fenster(this, parentWidget);
    fenster->setObjectName(u"dlg_%1"_s.arg(nIDTemplate));
    m_pFenster = fenster;
    m_pInhalt = new QWidget(fenster);
    m_pInhalt->setObjectName(u"inhalt"_s);

    OnInitDialog();
    if (!m_pFenster)
        return false; // the dialog gave up while building
    m_pFenster->show();
    m_pIdleTimer->start();
    return true;
}

void CModelessMain::DestroyWindow()
{
    Fenster* fenster = m_pFenster;
    if (!fenster || fenster->m_bZerstoert)
        return;
    fenster->m_bZerstoert = true;
    m_pIdleTimer->stop();
    OnDestroy();
    m_pFenster = nullptr;
    m_pInhalt = nullptr;
    // Hidden now, deleted by the event loop (WA_DeleteOnClose): this may run inside one of the
    // window's own handlers (a button of the dialog, Esc).
    if (!fenster->m_bImCloseEvent)
        fenster->close();
}

void CModelessMain::fensterWeg(Fenster& fenster)
{
    m_pIdleTimer->stop();
    fenster.m_bZerstoert = true;
    OnDestroy();
}

QDialog* CModelessMain::GetWindow() const
{
    return m_pFenster.data();
}

QWidget* CModelessMain::content() const
{
    return m_pInhalt.data();
}

CDlgStatusBar* CModelessMain::GetStatusBar() const
{
    return m_pStatusBar.data();
}

CDlgToolBar* CModelessMain::GetToolBar() const
{
    return m_pToolBar.data();
}

QMenuBar* CModelessMain::GetMenuBar() const
{
    return m_pMenuBar.data();
}

bool CModelessMain::OnInitDialog()
{
    OnCreateControls(*m_pInhalt);
    const QSize inhalt = vorlagenGroesse();

    CreateMenuBar();
    CreateStatusBar();
    CreateToolBar();

    // Room for the bars: the content keeps its size, the window grows by the bars.
    int hoehe = inhalt.height() + menueHoehe(inhalt.width());
    if (m_pToolBar)
        hoehe += m_pToolBar->sizeHint().height();
    if (m_pStatusBar)
        hoehe += m_pStatusBar->sizeHint().height();
    m_pFenster->resize(inhalt.width(), hoehe);
    RepositionBars();

    if (!m_icon.isNull())
        m_pFenster->setWindowIcon(m_icon);

    // Centred on the owner's window, else on the screen.
    QRect bezug;
    if (QWidget* eltern = m_pFenster->parentWidget())
        bezug = eltern->window()->frameGeometry();
    else if (QScreen* schirm = m_pFenster->screen())
        bezug = schirm->availableGeometry();
    if (bezug.isValid())
        m_pFenster->move(bezug.center() - QPoint(m_pFenster->width() / 2, m_pFenster->height() / 2));

    // The focus starts on the dialog's first control that takes it by Tab (the bars come
    // later in the chain: they are made after the controls).
    for (QWidget* w = m_pInhalt->nextInFocusChain(); w && w != m_pFenster; w = w->nextInFocusChain()) {
        if (m_pInhalt->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && !w->isHidden()) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

void CModelessMain::OnCreateControls(QWidget&) { }

bool CModelessMain::UpdateData(bool)
{
    return true;
}

void CModelessMain::OnOK()
{
    if (UpdateData(true))
        DestroyWindow();
}

void CModelessMain::OnCancel()
{
    DestroyWindow();
}

void CModelessMain::OnClose()
{
    OnCancel();
}

void CModelessMain::OnDestroy()
{
    delete m_pStatusBar.data();
    delete m_pToolBar.data();
    delete m_pMenuBar.data();
}

QSize CModelessMain::vorlagenGroesse() const
{
    if (m_pInhalt->testAttribute(Qt::WA_Resized))
        return m_pInhalt->size();
    if (m_pInhalt->layout())
        return m_pInhalt->sizeHint().expandedTo(m_pInhalt->minimumSizeHint());
    // Placed controls: their bounding rectangle with the same margin right and below as left
    // and above.
    const QRect kinder = m_pInhalt->childrenRect();
    if (kinder.isEmpty())
        return {};
    return { kinder.right() + 1 + std::max(0, kinder.left()),
        kinder.bottom() + 1 + std::max(0, kinder.top()) };
}

bool CModelessMain::CreateStatusBar()
{
    if (m_indicators.isEmpty() || !m_pFenster)
        return false;
    DestroyStatusBar();
    auto* bar = new CDlgStatusBar(m_pFenster);
    if (!bar->SetIndicators(m_indicators)) {
        delete bar;
        return false;
    }
    bar->SetPaneText(0, CBarResources::Prompt(Res::IDS_LEERLAUF));
    m_pStatusBar = bar;
    bar->show();
    RepositionBars();
    return true;
}

void CModelessMain::DestroyStatusBar()
{
    delete m_pStatusBar.data();
    RepositionBars();
}

bool CModelessMain::CreateToolBar()
{
    if (m_nIDToolBar == 0 || !m_pFenster)
        return false;
    DestroyToolBar();
    auto* bar = new CDlgToolBar(m_pFenster);
    if (!bar->LoadToolBar(m_nIDToolBar)) {
        delete bar;
        return false;
    }
    // Commands with a text of this window's own show its tip.
    for (auto it = m_eigeneTexte.constBegin(); it != m_eigeneTexte.constEnd(); ++it)
        if (QAction* action = bar->ActionFor(it.key())) {
            action->setText(BefehlsTip(it.key()));
            action->setToolTip(BefehlsTip(it.key()));
        }
    connect(bar, &CDlgToolBar::commandTriggered, this, &CModelessMain::OnCmdMsg);
    connect(bar, &CDlgToolBar::promptRequested, this, &CModelessMain::SetMessageString);
    connect(bar, &CDlgToolBar::promptEnded, this, [this] { SetMessageString(Res::IDS_LEERLAUF); });
    m_pToolBar = bar;
    bar->show();
    RepositionBars();
    return true;
}

void CModelessMain::DestroyToolBar()
{
    delete m_pToolBar.data();
    RepositionBars();
}

bool CModelessMain::CreateMenuBar()
{
    DestroyMenuBar();
    if (m_nIDMenu == 0 || !m_pFenster)
        return false;
    const std::optional<QList<MENU_EINTRAG>> eintraege = CBarResources::Menu(m_nIDMenu);
    if (!eintraege)
        return false;

    auto* bar = new QMenuBar(m_pFenster);
    bar->setNativeMenuBar(false); // the menu belongs to this window, not to a global menu
    for (const MENU_EINTRAG& e : *eintraege) {
        if (!e.untermenue.isEmpty()) {
            QMenu* menu = bar->addMenu(e.strText);
            baueMenue(*menu, e.untermenue);
            // A closed menu brings back the idle prompt at once.
            connect(menu, &QMenu::aboutToHide, this, &CModelessMain::menueGeschlossen);
        } else if (e.nID == 0) {
            bar->addSeparator();
        } else {
            QAction* action = bar->addAction(e.strText);
            action->setData(e.nID);
            const unsigned nID = e.nID;
            connect(action, &QAction::triggered, this, [this, nID] { OnCmdMsg(nID); });
        }
    }
    m_pMenuBar = bar;
    bar->show();
    RepositionBars();
    return true;
}

void CModelessMain::DestroyMenuBar()
{
    delete m_pMenuBar.data();
    RepositionBars();
}

void CModelessMain::baueMenue(QMenu& menu, const QList<MENU_EINTRAG>& eintraege)
{
    for (const MENU_EINTRAG& e : eintraege) {
        if (!e.untermenue.isEmpty()) {
            QMenu* unter = menu.addMenu(e.strText);
            baueMenue(*unter, e.untermenue);
        } else if (e.nID == 0) {
            menu.addSeparator();
        } else {
            QAction* action = menu.addAction(e.strText);
            action->setData(e.nID);
            const unsigned nID = e.nID;
            connect(action, &QAction::triggered, this, [this, nID] { OnCmdMsg(nID); });
        }
    }
    QMenu* pMenu = &menu;
    connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { OnInitMenuPopup(*pMenu); });
    connect(pMenu, &QMenu::hovered, this, &CModelessMain::menueAuswahl);
    // Qt does not hover disabled items; their prompts show all the same (eventFilter).
    pMenu->installEventFilter(this);
}

void CModelessMain::menueAuswahl(QAction* action)
{
    unsigned nID = 0; // separators and sub-menu entries have no prompt
    if (action && !action->isSeparator() && !action->menu()) {
        nID = befehlsId(action);
        // System commands share the prompts of their group.
        if (nID >= kErsteRahmenId && nID < 0xF1F0)
            nID = 0xEF00 + (nID - kErsteRahmenId) / 16;
    }
    m_nIDTracking = nID;
    if (m_nIDTracking != m_nIDLastMessage)
        SetMessageString(m_nIDTracking);
}

bool CModelessMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            const auto* maus = static_cast<QMouseEvent*>(event);
            QAction* action = menu->actionAt(maus->position().toPoint());
            if (action && !action->isEnabled())
                menueAuswahl(action);
        }
    }
    return QObject::eventFilter(watched, event);
}

void CModelessMain::menueGeschlossen()
{
    m_nIDTracking = Res::IDS_LEERLAUF;
    SetMessageString(m_nIDTracking);
}

void CModelessMain::OnInitMenuPopup(QMenu& menu)
{
    const QList<QAction*> eintraege = menu.actions();
    for (QAction* action : eintraege) {
        if (action->isSeparator())
            continue;
        if (QMenu* unter = action->menu()) {
            // A sub-menu entry takes the state of its first item (never disabled for want of a
            // handler: its items decide for themselves when it opens).
            const QList<QAction*> unterEintraege = unter->actions();
            if (unterEintraege.isEmpty() || unterEintraege.first()->isSeparator()
                || unterEintraege.first()->menu())
                continue;
            CCmdUI cmdUI(befehlsId(unterEintraege.first()), action);
            cmdUI.m_bUntermenue = true;
            cmdUI.DoUpdate(m_befehle, false);
            continue;
        }
        const unsigned nID = befehlsId(action);
        CCmdUI cmdUI(nID, action);
        cmdUI.DoUpdate(m_befehle, nID < kErsteRahmenId);
    }
}

bool CModelessMain::OnCmdMsg(unsigned nID)
{
    return m_befehle.OnCmdMsg(nID);
}

void CModelessMain::OnIdleUpdateCmdUI()
{
    if (!m_pFenster || !m_pFenster->isVisible())
        return;
    if (m_pToolBar)
        m_pToolBar->OnUpdateCmdUI(m_befehle, true);
    if (m_pStatusBar)
        m_pStatusBar->OnUpdateCmdUI(m_befehle);
}

void CModelessMain::SetzeBefehlsText(unsigned nID, const QString& strPromptUndTip)
{
    m_eigeneTexte.insert(nID, strPromptUndTip);
}

QString CModelessMain::BefehlsPrompt(unsigned nID) const
{
    const auto it = m_eigeneTexte.constFind(nID);
    return it != m_eigeneTexte.constEnd() ? CBarResources::SplitPromptTip(*it).first
                                          : CBarResources::Prompt(nID);
}

QString CModelessMain::BefehlsTip(unsigned nID) const
{
    const auto it = m_eigeneTexte.constFind(nID);
    return it != m_eigeneTexte.constEnd() ? CBarResources::SplitPromptTip(*it).second
                                          : CBarResources::Tip(nID);
}

unsigned CModelessMain::SetMessageString(unsigned nID)
{
    const unsigned alt = m_nIDLastMessage;
    if (nID != 0 && m_pStatusBar && (m_eigeneTexte.contains(nID) || StringTable::contains(int(nID))))
        m_pStatusBar->SetPaneText(0, BefehlsPrompt(nID));
    m_nIDTracking = nID;
    m_nIDLastMessage = nID;
    return alt;
}

void CModelessMain::OnViewToolBar()
{
    if (!m_pToolBar)
        return;
    m_pToolBar->setVisible(m_pToolBar->isHidden());
    RepositionBars();
}

void CModelessMain::OnViewStatusBar()
{
    if (!m_pStatusBar)
        return;
    m_pStatusBar->setVisible(m_pStatusBar->isHidden());
    RepositionBars();
}

int CModelessMain::menueHoehe(int breite) const
{
    if (!m_pMenuBar)
        return 0;
    const int h = m_pMenuBar->heightForWidth(breite);
    return h > 0 ? h : m_pMenuBar->sizeHint().height();
}

QRect CModelessMain::freieFlaeche() const
{
    if (!m_pFenster)
        return {};
    const int breite = m_pFenster->width();
    int oben = menueHoehe(breite);
    int unten = m_pFenster->height();
    if (m_pToolBar && !m_pToolBar->isHidden())
        oben += m_pToolBar->sizeHint().height();
    if (m_pStatusBar && !m_pStatusBar->isHidden())
        unten -= m_pStatusBar->sizeHint().height();
    return QRect(0, oben, breite, std::max(0, unten - oben));
}

QRect CModelessMain::GetClientRectOhneBars() const
{
    return freieFlaeche();
}

void CModelessMain::RepositionBars()
{
    if (!m_pFenster)
        return;
    const int breite = m_pFenster->width();
    const QRect frei = freieFlaeche();
    if (m_pMenuBar)
        m_pMenuBar->setGeometry(0, 0, breite, menueHoehe(breite));
    if (m_pToolBar && !m_pToolBar->isHidden()) {
        const int h = m_pToolBar->sizeHint().height();
        m_pToolBar->setGeometry(0, frei.top() - h, breite, h);
    }
    if (m_pStatusBar && !m_pStatusBar->isHidden())
        m_pStatusBar->setGeometry(0, frei.bottom() + 1, breite, m_pStatusBar->sizeHint().height());
    if (m_pInhalt)
        m_pInhalt->setGeometry(frei);
}
