#include "core/diag/MyWaitCursor.h"

#include <QtCore/QThread>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

namespace {

// Touched on the GUI thread only (see the header), so a plain integer will do.
int g_nLevel = 0;

bool aufGuiThread()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

} // namespace

CMyWaitCursor::CMyWaitCursor()
{
    if (aufGuiThread())
        SetLevel(+1);
}

CMyWaitCursor::~CMyWaitCursor()
{
    if (m_bAktiv)
        SetLevel(-1);
}

void CMyWaitCursor::Restore()
{
    if (m_bAktiv)
        SetLevel(0);
}

int CMyWaitCursor::GetLevel()
{
    return g_nLevel;
}

void CMyWaitCursor::SetLevel(int delta)
{
    if (delta > 0) {
        ++g_nLevel;
        m_bAktiv = true;
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        return;
    }
    if (delta < 0) {
        m_bAktiv = false;
        g_nLevel = qMax(0, g_nLevel - 1);
        // Pops this object's entry: the cursor below it (an outer wait cursor, or what was shown
        // before the first one) is shown again.
        if (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    if (g_nLevel > 0 && QGuiApplication::overrideCursor()
        && QGuiApplication::overrideCursor()->shape() != Qt::WaitCursor)
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}
