#pragma once
// The key presses waiting for the Esc polls of the long operations, per window.
//
// The shared pump (ui/work/LongOperationPump.h) records only whether Esc or Space was pressed
// somewhere during its run. The polls of the application (CKorvinaxRueckmeldung) need more:
// they look at the presses aimed at one window, may leave a press waiting for a later poll
// (peek) or take it, and may drop every press of a window. This object keeps that queue.
//
// It is an event filter on the application for as long as it lives. Key presses reach the
// program through its platform windows (QWindow) before a widget sees them, and the pump
// lets every event through at that stage, so the queue records each press once, under the
// top-level window it was aimed at, whatever the pump does with it afterwards. Only presses
// made while a pump runs are kept: outside a long operation keys go to the widgets as usual,
// and what is left over from one operation is dropped before the next one can see it.
//
// GUI thread only. Windows are held weakly; a window that went away takes its presses along.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <optional>

class QWidget;
class QWindow;

class KeyMessageQueue : public QObject
{
public:
    /// Installs the filter on the application (which must exist).
    KeyMessageQueue();
    ~KeyMessageQueue() override;
    KeyMessageQueue(const KeyMessageQueue&) = delete;
    KeyMessageQueue& operator=(const KeyMessageQueue&) = delete;

    /// The oldest waiting press of `window`'s top-level window (a Qt::Key), left waiting;
    /// nothing when none waits or `window` is null.
    std::optional<int> peek(const QWidget* window) const;
    /// The same, taken out of the queue.
    std::optional<int> take(const QWidget* window);
    /// Drops every waiting press of `window`'s top-level window.
    void clear(const QWidget* window);
    /// Drops every waiting press.
    void clearAll() { m_presses.clear(); }
    /// Number of waiting presses of all windows.
    qsizetype size() const { return m_presses.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Press
    {
        QPointer<QWindow> window;
        int key = 0;
    };

    static const QWindow* handleOf(const QWidget* window);
    qsizetype indexOf(const QWidget* window) const;

    QList<Press> m_presses; // oldest first
};
