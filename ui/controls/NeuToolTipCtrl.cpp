/*
 * Hands whole-control texts straight to Qt and keeps the rectangle tips in one list that the event
 * filter searches. AddRectTool starts watching an owner with its first rectangle; from then on
 * eventFilter looks the mouse position up through Treffer, as RectToolText does for callers.
 * Owners sit in QPointers, which turn null when the widget dies.
 */
#include "ui/controls/NeuToolTipCtrl.h"

#include "resources/StringTable.h"

#include <QtGui/QHelpEvent>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QWidget>

CNeuToolTipCtrl::CNeuToolTipCtrl(QObject* parent)
    : QObject(parent)
{
}

CNeuToolTipCtrl::~CNeuToolTipCtrl()
{
    // An owner with several rectangles is met several times here; Qt ignores removing a filter
    // that is no longer installed.
    for (const RectTool& tool : std::as_const(m_rectTools)) {
        if (tool.owner)
            tool.owner->removeEventFilter(this);
    }
}

bool CNeuToolTipCtrl::AddWindowTool(QWidget* window, const QString& text)
{
    if (!window)
        return false;
    window->setToolTip(text);
    return true;
}

bool CNeuToolTipCtrl::AddWindowTool(QWidget* window, int stringId)
{
    // Testing the table first leaves the control's present tip untouched when the string is
    // unknown.
    if (!window || !StringTable::contains(stringId))
        return false;
    return AddWindowTool(window, StringTable::load(stringId));
}

bool CNeuToolTipCtrl::AddRectTool(QWidget* owner, int toolId, const QRect& rect, const QString& text)
{
    if (!owner || rect.isEmpty())
        return false;
    // Tools of owners that are gone go now, so the list does not grow over a dialog's life.
    m_rectTools.removeIf([](const RectTool& tool) { return tool.owner.isNull(); });
    // Set as soon as one tool of this owner turns up, since the filter then already watches it.
    bool beobachtet = false;
    for (RectTool& tool : m_rectTools) {
        if (tool.owner != owner)
            continue;
        beobachtet = true;
        if (tool.id == toolId) {
            tool.rect = rect;
            tool.text = text;
            return true;
        }
    }
    if (!beobachtet)
        owner->installEventFilter(this);
    m_rectTools.append(RectTool { owner, toolId, rect, text });
    return true;
}

bool CNeuToolTipCtrl::AddDlgItemTool(QWidget* dialog, int controlId, int stringId)
{
    if (!dialog)
        return false;
    // findChild also searches nested children; a null result makes AddWindowTool return false.
    QWidget* control = dialog->findChild<QWidget*>(QStringLiteral("ctl_%1").arg(controlId));
    return AddWindowTool(control, stringId);
}

const CNeuToolTipCtrl::RectTool* CNeuToolTipCtrl::Treffer(const QWidget* owner, const QPoint& pos) const
{
    // The returned pointer goes into m_rectTools and holds only until that list changes.
    for (const RectTool& tool : m_rectTools) {
        if (tool.owner == owner && tool.rect.contains(pos))
            return &tool;
    }
    return nullptr;
}

QString CNeuToolTipCtrl::RectToolText(const QWidget* owner, const QPoint& pos) const
{
    const RectTool* tool = Treffer(owner, pos);
    return tool ? tool->text : QString();
}

bool CNeuToolTipCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        auto* owner = static_cast<QWidget*>(watched);
        const auto* hilfe = static_cast<QHelpEvent*>(event);
        if (const RectTool* tool = Treffer(owner, hilfe->pos())) {
            // The tip stays while the mouse is inside the rectangle and goes when it leaves.
            QToolTip::showText(hilfe->globalPos(), tool->text, owner, tool->rect);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
