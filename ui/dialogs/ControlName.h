#pragma once
// The object name of the widget that stands for a numbered dialog control: "ctl_<number>". Tests and
// the short help find a control by it, as the program numbers it.

#include <QtCore/QString>

inline QString ctlName(int nId)
{
    return QStringLiteral("ctl_%1").arg(nId);
}
