/*
 * Watches the events of the whole application and files key presses under their native window
 * while a long operation runs. eventFilter appends at the end, while peek, take and clear resolve
 * a widget to its top-level QWindow and compare handles. The search starts at the front, so each
 * window gets its own presses in the order they were made.
 */
#include "shell/services/KeyMessageQueue.h"

#include "ui/work/LongOperationPump.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

KeyMessageQueue::KeyMessageQueue()
{
    QCoreApplication::instance()->installEventFilter(this);
}

KeyMessageQueue::~KeyMessageQueue()
{
    // The application object may already be gone here, and then there is no filter left to remove.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

const QWindow* KeyMessageQueue::handleOf(const QWidget* window)
{
    if (!window)
        return nullptr;
    // Null until the top-level window has a native window; lookups then find nothing.
    return window->window()->windowHandle();
}

qsizetype KeyMessageQueue::indexOf(const QWidget* window) const
{
    const QWindow* handle = handleOf(window);
    if (!handle)
        return -1;
    for (qsizetype i = 0; i < m_presses.size(); ++i)
        if (m_presses[i].window == handle)
            return i;
    return -1;
}

std::optional<int> KeyMessageQueue::peek(const QWidget* window) const
{
    const qsizetype i = indexOf(window);
    if (i < 0)
        return std::nullopt;
    return m_presses[i].key;
}

std::optional<int> KeyMessageQueue::take(const QWidget* window)
{
    const qsizetype i = indexOf(window);
    if (i < 0)
        return std::nullopt;
    return m_presses.takeAt(i).key;
}

void KeyMessageQueue::clear(const QWidget* window)
{
    const QWindow* handle = handleOf(window);
    if (!handle)
        return;
    m_presses.removeIf([handle](const Press& press) { return press.window == handle; });
}

bool KeyMessageQueue::eventFilter(QObject* watched, QEvent* event)
{
    if (!LongOperationPump::isBusy()) {
        // Presses left from the last long operation are nobody's any more.
        if (!m_presses.isEmpty())
            m_presses.clear();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window)
        return false; // the same press handed on to a widget: already recorded
    // A QPointer turns null when its window is destroyed, so such entries could never match a
    // lookup again.
    m_presses.removeIf([](const Press& press) { return press.window.isNull(); });
    m_presses.append({ window, static_cast<QKeyEvent*>(event)->key() });
    return false;
}
