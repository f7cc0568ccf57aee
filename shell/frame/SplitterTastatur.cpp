/*
 * Lets the user move a splitter's first bar while an application-wide event filter holds back keys
 * and clicks. Starte creates the move as a named child of the splitter, eventFilter turns arrow
 * keys and pointer movement into calls of Setze, and Ende keeps or restores the sizes. m_bLaeuft
 * records whether the filter and the override cursor are still installed, so that Ende and the
 * destructor together undo them just once.
 */
#include "shell/frame/SplitterTastatur.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSplitter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kName = u"splitter_tastatur"_s;

} // namespace

CSplitterTastatur* CSplitterTastatur::Laufend(const QSplitter& splitter)
{
    return splitter.findChild<CSplitterTastatur*>(kName, Qt::FindDirectChildrenOnly);
}

CSplitterTastatur* CSplitterTastatur::Starte(QSplitter& splitter)
{
    // A second start returns the existing object, so the filter and the cursor are not installed
    // twice.
    if (CSplitterTastatur* pLaufend = Laufend(splitter))
        return pLaufend;
    if (splitter.count() < 2)
        return nullptr;
    return new CSplitterTastatur(splitter);
}

CSplitterTastatur::CSplitterTastatur(QSplitter& splitter)
    : QObject(&splitter)
    , m_pSplitter(&splitter)
    , m_vorher(splitter.sizes())
    , m_bLaeuft(true)
{
    // Laufend finds the move by this name, so it must be set for the check in Starte to work.
    setObjectName(kName);
    qApp->installEventFilter(this);
    // Qt::Vertical means the parts are stacked, so the bar moves up and down.
    QApplication::setOverrideCursor(
        splitter.orientation() == Qt::Vertical ? Qt::SplitVCursor : Qt::SplitHCursor);
}

CSplitterTastatur::~CSplitterTastatur()
{
    // Covers a splitter destroyed in the middle of a move, which deletes this child without Ende.
    // After Ende the flag is false, and the cursor stack isn't popped a second time.
    if (m_bLaeuft) {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

int CSplitterTastatur::Position() const
{
    return m_pSplitter->sizes().value(0);
}

void CSplitterTastatur::Setze(int nPosition)
{
    QList<int> groessen = m_pSplitter->sizes();
    // The first part and the rest share what both had; the other parts keep their sizes.
    const int nPaar = groessen[0] + groessen[1];
    // Sizes 200, 300, 100 and position 216 give nPaar 500 and new sizes 216, 284, 100. Position -5
    // becomes 0 and 600 becomes 500.
    const int nErster = std::clamp(nPosition, 0, nPaar);
    groessen[1] = nPaar - nErster;
    groessen[0] = nErster;
    m_pSplitter->setSizes(groessen);
}

void CSplitterTastatur::Ende(bool bBehalten)
{
    if (!m_bLaeuft)
        return;
    m_bLaeuft = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    if (!bBehalten && m_pSplitter)
        m_pSplitter->setSizes(m_vorher);
    // Ende is called from within eventFilter, so the object must survive until that call has
    // returned.
    deleteLater();
}

bool CSplitterTastatur::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_bLaeuft || !m_pSplitter)
        return QObject::eventFilter(watched, event);
    const bool bSenkrecht = m_pSplitter->orientation() == Qt::Vertical;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every key belongs to the move: no shortcut of the window may take it.
        event->accept();
        // An accepted override makes Qt deliver the key as an ordinary KeyPress, which the next
        // case then handles.
        return true;
    case QEvent::KeyPress: {
        const auto* pTaste = static_cast<QKeyEvent*>(event);
        const int nSchritt = pTaste->modifiers().testFlag(Qt::ControlModifier) ? 1 : kSchritt;
        switch (pTaste->key()) {
        case Qt::Key_Up:
            // Arrows that run along the bar do nothing but are still swallowed by the return
            // below.
            if (bSenkrecht)
                Setze(Position() - nSchritt);
            break;
        case Qt::Key_Down:
            if (bSenkrecht)
                Setze(Position() + nSchritt);
            break;
        case Qt::Key_Left:
            if (!bSenkrecht)
                Setze(Position() - nSchritt);
            break;
        case Qt::Key_Right:
            if (!bSenkrecht)
                Setze(Position() + nSchritt);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Ende(true);
            break;
        case Qt::Key_Escape:
            Ende(false);
            break;
        default:
            break;
        }
        return true;
    }
    case QEvent::KeyRelease:
        return true;
    case QEvent::MouseMove: {
        // The bar moves by what the pointer moved since it was last seen, so the pointer
        // need not stand on the bar when the move starts.
        const QPoint punkt = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // The first event only records the place. If the pointer then goes from x 400 to 407, a
        // bar between side-by-side parts moves by 7.
        if (m_zeiger) {
            const QPoint weg = punkt - *m_zeiger;
            Setze(Position() + (bSenkrecht ? weg.y() : weg.x()));
        }
        m_zeiger = punkt;
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        Ende(true);
        return true;
    case QEvent::MouseButtonRelease:
        return true;
    case QEvent::ApplicationDeactivate:
        Ende(false);
        // Leaves the switch instead of returning true, so the application still receives its
        // deactivation.
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
