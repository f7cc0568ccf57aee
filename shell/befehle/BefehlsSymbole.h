#pragma once
// CBefehlsSymbole: the pictures on the buttons of the main window's two tool bars, painted by
// code on a 16 x 16 grid and scaled to whatever size a bar or menu asks for, so they stay
// sharp at 16, 24 or 32 pixels and on high-density screens without a set of bitmaps per size.
//
// Every command of tool bars 1 (128) and 2 (262) has its own picture; other commands have
// none and keep showing their text. The disabled look (grey, faded) is derived from the
// normal picture. The icons hold no state and may be copied freely; painting happens on the
// GUI thread when a widget asks for a pixmap.

#include <QtGui/QIcon>

class CBefehlsSymbole
{
public:
    /// The picture of command `nID`; a null icon for a command without one.
    static QIcon Symbol(unsigned nID);
    /// True when command `nID` has a picture of its own.
    static bool HatSymbol(unsigned nID);
    /// The program's own picture: the main window's icon.
    static QIcon Programm();
};
