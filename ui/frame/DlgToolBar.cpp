/*
 * Builds a row of actions from a registered resource and keeps each command id in its action's
 * data. Lookups read the bar's own action list, so there is no second table to keep in step.
 * Clicks and hovers leave as signals carrying the id; the update pass runs the other way and wraps
 * each button's action in a CToolCmdUI, through which a handler sets its enabled and checked
 * state.
 */
#include "ui/frame/DlgToolBar.h"

#include "resources/BefehlsIds.h"
#include "ui/frame/BarResources.h"
#include "ui/frame/CmdUI.h"

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

using namespace Qt::StringLiterals;

namespace {

// A button takes its state from the handler, not its text: the text of a button is its tip.
class CToolCmdUI : public CCmdUI
{
public:
    using CCmdUI::CCmdUI;
    void SetText(const QString&) override { }
};

} // namespace

CDlgToolBar::CDlgToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(u"ctl_%1"_s.arg(Res::ID_VIEW_TOOLBAR));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

CDlgToolBar::~CDlgToolBar() = default;

bool CDlgToolBar::LoadToolBar(unsigned nIDResource)
{
    clear();
    const std::optional<TOOLBAR_RESSOURCE> ressource = CBarResources::ToolBar(nIDResource);
    if (!ressource)
        return false;
    // Without a usable image size the bar keeps the icon size it had.
    if (!ressource->bildGroesse.isEmpty())
        setIconSize(ressource->bildGroesse);
    int bild = 0;
    for (const unsigned nID : ressource->befehle) {
        if (nID == 0) {
            addSeparator();
            continue;
        }
        // Only buttons advance the image counter: for the ids 100, 0, 101 the buttons take images
        // 0 and 1. It also advances when an image is null, so one gap does not shift the pictures
        // after it.
        const QImage image = CBarResources::ButtonImage(*ressource, bild++);
        // An action without text would show its text as the tip; the tip alone is its text, so a
        // command without a tip shows none.
        const QString tip = CBarResources::Tip(nID);
        QAction* action = addAction(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)), tip);
        action->setData(nID);
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, [this, nID] { emit commandTriggered(nID); });
        connect(action, &QAction::hovered, this, [this, nID] { emit promptRequested(nID); });
    }
    return true;
}

int CDlgToolBar::GetCount() const
{
    return int(actions().size());
}

int CDlgToolBar::CommandToIndex(unsigned nID) const
{
    const QList<QAction*> liste = actions();
    for (int i = 0; i < liste.size(); ++i) {
        // A separator carries no data and would read as id 0; skipping it makes a search for 0
        // return -1.
        if (!liste[i]->isSeparator() && liste[i]->data().toUInt() == nID)
            return i;
    }
    return -1;
}

unsigned CDlgToolBar::GetItemID(int nIndex) const
{
    const QList<QAction*> liste = actions();
    if (nIndex < 0 || nIndex >= liste.size() || liste[nIndex]->isSeparator())
        return 0;
    return liste[nIndex]->data().toUInt();
}

QAction* CDlgToolBar::ActionFor(unsigned nID) const
{
    const int i = CommandToIndex(nID);
    return i < 0 ? nullptr : actions().at(i);
}

void CDlgToolBar::OnUpdateCmdUI(const CCommandMap& target, bool bDisableIfNoHndler)
{
    if (isHidden())
        return;
    for (QAction* action : actions()) {
        if (action->isSeparator())
            continue;
        CToolCmdUI cmdUI(action->data().toUInt(), action);
        cmdUI.DoUpdate(target, bDisableIfNoHndler);
    }
}

void CDlgToolBar::leaveEvent(QEvent* event)
{
    QToolBar::leaveEvent(event);
    // QAction signals the start of hovering but not its end, so leaving the whole bar stands for
    // it. Moving from a button to an empty part of the bar sends nothing.
    emit promptEnded();
}
