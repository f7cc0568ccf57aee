/*
 * Stores and restores top-level window rectangles through CUtilUmgebung, and switches groups of
 * controls by their position. The overloads without an INI argument fetch the program's profile
 * and pass on to the others, or report failure when there is none. Both directions use the current
 * monitor list.
 */
#include "ui/dialogs/FensterPosition.h"

#include "core/ini/IniFile.h"
#include "core/util/UtilUmgebung.h"
#include "platform/ini/PrivateProfile.h"

#include <QtWidgets/QWidget>

namespace {

// `w`'s rectangle in `parent`'s coordinates.
QRect rechteckIn(const QWidget* w, const QWidget* parent)
{
    // mapTo needs `parent` to be `w` itself or an ancestor of it; EnableWindowsInRect checks this
    // before each call.
    return QRect(w->mapTo(parent, QPoint(0, 0)), w->size());
}

} // namespace

bool CFensterPosition::SaveWindowRect(PrivateProfile& ini, const QString& section, const QWidget* window)
{
    if (!window || !window->isWindow())
        return false;
    // For a maximised window this is the rectangle it returns to, so the stored size is not that
    // of the full screen.
    QRect normal = window->normalGeometry();
    // A window that was never shown may have no normal rectangle yet; unless it is
    // maximised, its geometry is that rectangle.
    if (normal.isEmpty() && !window->isMaximized() && !window->isFullScreen())
        normal = window->geometry();
    if (normal.isEmpty())
        return false;
    return CUtilUmgebung::WriteWindowRect(
        ini, section, normal, window->isMaximized(), CUtilUmgebung::GetMonitorList());
}

bool CFensterPosition::SaveWindowRect(const QString& section, const QWidget* window)
{
    PrivateProfile* ini = CIniFile::ProgramProfile();
    return ini ? SaveWindowRect(*ini, section, window) : false;
}

QRect CFensterPosition::RestoreWindowRect(const PrivateProfile& ini, const QString& section, QWidget* window)
{
    const QRect rect = CUtilUmgebung::ReadWindowRect(ini, section, CUtilUmgebung::GetMonitorList());
    // A null window only reads; a missing rectangle must not reach setGeometry.
    if (window && !CUtilUmgebung::IsMissingWindowRect(rect))
        window->setGeometry(rect);
    return rect;
}

QRect CFensterPosition::RestoreWindowRect(const QString& section, QWidget* window)
{
    const PrivateProfile* ini = CIniFile::ProgramProfile();
    return ini ? RestoreWindowRect(*ini, section, window) : CUtilUmgebung::MissingWindowRect();
}

void CFensterPosition::EnableWindowsInRect(QWidget* parent, QWidget* frame, bool enable)
{
    if (!parent || !frame || (frame != parent && !parent->isAncestorOf(frame)))
        return;
    const QRect rahmen = rechteckIn(frame, parent);
    QList<QWidget*> betroffen;
    // When frame and parent are the same, only the descendants are switched and the parent keeps
    // its own state.
    if (frame != parent)
        betroffen.append(frame);
    // A widget must lie wholly inside: for a frame at x 10, 100 wide, the last column is 109, so a
    // control at x 20 may be 90 wide but not 91. isAncestorOf stops at window borders, which
    // leaves child windows out.
    for (QWidget* w : parent->findChildren<QWidget*>()) {
        if (w != frame && parent->isAncestorOf(w) && rahmen.contains(rechteckIn(w, parent)))
            betroffen.append(w);
    }
    // Switching starts once the list is complete, so a widget that reacts by moving others cannot
    // alter the selection.
    for (QWidget* w : std::as_const(betroffen)) {
        w->setEnabled(enable);
        w->update();
    }
}
