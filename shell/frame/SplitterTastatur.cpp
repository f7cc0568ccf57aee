#include "shell/frame/SplitterTastatur.h"

#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QSplitterHandle>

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
    setObjectName(kName);
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(
        splitter.orientation() == Qt::Vertical ? Qt::SplitVCursor : Qt::SplitHCursor);
    // The pointer goes onto the bar, as the mouse then moves the bar from where it is.
    if (QSplitterHandle* pGriff = splitter.handle(1))
        QCursor::setPos(pGriff->mapToGlobal(pGriff->rect().center()));
}

CSplitterTastatur::~CSplitterTastatur()
{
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
        return true;
    case QEvent::KeyPress: {
        const auto* pTaste = static_cast<QKeyEvent*>(event);
        const int nSchritt = pTaste->modifiers().testFlag(Qt::ControlModifier) ? 1 : kSchritt;
        switch (pTaste->key()) {
        case Qt::Key_Up:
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
        // The pointer stays on the middle of the bar.
        const QPoint punkt
            = m_pSplitter->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        Setze((bSenkrecht ? punkt.y() : punkt.x()) - m_pSplitter->handleWidth() / 2);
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
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
