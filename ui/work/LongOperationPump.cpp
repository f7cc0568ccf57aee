/*
 * Runs a function on the calling thread while an application-wide event filter decides which
 * events get through. The work calls poll or waitForEvents to keep the program painting; user
 * input then reaches only the input window or a modal box opened during the run. Closing another
 * main window or dialog is held back, asks the work to stop, and is carried out once the run is
 * over. Runs may nest: each pump remembers the one it interrupted.
 */
#include "ui/work/LongOperationPump.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <utility>

namespace {

// Nesting depth of running pumps; the busy flag is "depth > 0".
int g_busyDepth = 0;
// The innermost running pump; each running pump holds the one it interrupted.
LongOperationPump* g_running = nullptr;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

bool isInside(const QWidget* widget, const QWidget* window)
{
    // parentWidget also climbs from a dialog to the window that owns it, so boxes opened with
    // `window` as parent count as inside.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == window)
            return true;
    return false;
}

} // namespace

LongOperationPump::LongOperationPump(QWidget* inputWindow)
    : m_inputWindow(inputWindow)
{
    m_wecker.setSingleShot(true);
}

LongOperationPump::~LongOperationPump()
{
    if (m_running)
        QCoreApplication::instance()->removeEventFilter(this);
    if (g_running == this)
        g_running = m_outer;
}

bool LongOperationPump::isBusy()
{
    return g_busyDepth > 0;
}

LongOperationPump* LongOperationPump::running()
{
    return g_running;
}

bool LongOperationPump::closeEndsRun(const QWidget* window)
{
    if (!window || !window->isWindow())
        return false;
    // Popups, tool tips and tool windows have other window types; their closing passes the filter
    // and does not stop the work.
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

void LongOperationPump::resetKeys()
{
    m_esc = false;
    m_space = false;
}

void LongOperationPump::run(const std::function<void()>& work)
{
    resetKeys();
    m_abort = false;
    m_heldCloses.clear();
    // Remembered so that a box already open before the run is not mistaken for one the work
    // opened.
    m_modalAtStart = QApplication::activeModalWidget();

    struct Installed
    {
        LongOperationPump& pump;
        explicit Installed(LongOperationPump& p)
            : pump(p)
        {
            ++g_busyDepth;
            pump.m_running = true;
            // When B starts inside A, B.m_outer becomes A and g_running becomes B; the destructor
            // puts A back.
            pump.m_outer = std::exchange(g_running, &pump);
            QCoreApplication::instance()->installEventFilter(&pump);
        }
        ~Installed()
        {
            QCoreApplication::instance()->removeEventFilter(&pump);
            g_running = std::exchange(pump.m_outer, nullptr);
            pump.m_running = false;
            --g_busyDepth;
        }
    };

    // The inner scope ends before carryOutCloses on both paths, so this pump's filter is already
    // gone when the closes are repeated; otherwise it would hold them again. In a nested run the
    // outer pump's filter is still installed and may hold such a close in its turn.
    try {
        Installed installed(*this);
        work();
    } catch (...) {
        carryOutCloses();
        throw;
    }
    carryOutCloses();
}

void LongOperationPump::poll()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void LongOperationPump::waitForEvents(int ms)
{
    if (ms <= 0) {
        poll();
        return;
    }
    // WaitForMoreEvents blocks until some event arrives; the timer supplies one after `ms` at the
    // latest. The call can return earlier, so `ms` is an upper limit for idle waiting, not a fixed
    // delay.
    m_wecker.start(ms);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    m_wecker.stop();
}

void LongOperationPump::carryOutCloses()
{
    // The list is emptied first because close() runs window code that may start this pump again.
    // Windows deleted meanwhile are skipped through their QPointer.
    const auto held = std::exchange(m_heldCloses, {});
    for (const QPointer<QWidget>& window : held)
        if (window)
            window->close();
}

bool LongOperationPump::reachesAllowedWindow(const QObject* receiver) const
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (!widget)
        return false;
    if (m_inputWindow && isInside(widget, m_inputWindow))
        return true;
    // A box the work (or the input window) opened while running, such as the question
    // whether to cancel, must be answerable.
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != m_modalAtStart && isInside(widget, modal);
}

bool LongOperationPump::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Close) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!closeEndsRun(widget) || reachesAllowedWindow(widget))
            return false;
        // Repeated clicks on the close box leave one entry, so the window is closed once
        // afterwards.
        if (!m_heldCloses.contains(widget))
            m_heldCloses.append(widget);
        m_abort = true;
        // A close event starts out accepted; swallowing it without ignore() would let
        // QWidget::close go on and hide the window.
        event->ignore();
        return true;
    }
    if (!isUserInput(type))
        return false;
    // Noted before the window check, so Esc and Space are recorded even when the press itself is
    // then swallowed.
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape)
            m_esc = true;
        else if (key == Qt::Key_Space)
            m_space = true;
    }
    // Input first reaches the platform window, which hands it on to a widget; the widget
    // decides. Shortcuts go to actions and shortcut objects, which are never let through.
    if (qobject_cast<QWindow*>(watched) && type != QEvent::Shortcut)
        return false;
    return !reachesAllowedWindow(watched);
}
