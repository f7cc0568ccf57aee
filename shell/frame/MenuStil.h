#pragma once
// CMenuStil: the style of the main window's drop-down menus. It draws the icon area of the
// items whose command has a menu icon itself (CMenuSymbole::Zeichne): the disabled picture
// on white while the item is not highlighted. Every other item, and everything else, is the
// base style's. Tool bars keep their own button pictures.
//
// A menu gets it with QMenu::setStyle; the object is a child of the frame and outlives its
// menus. GUI thread only.

#include <QtWidgets/QProxyStyle>

class CMenuStil : public QProxyStyle
{
public:
    CMenuStil();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;

    /// The command id of the item `option` draws in `menu` (0: none).
    static unsigned BefehlsId(const QStyleOption& option, const QWidget* menu);
    /// The icon area of a menu item drawn in `rechteck`: 16 x 16 centred vertically at the
    /// item's left margin.
    static QRect SymbolRechteck(const QRect& rechteck);
};
