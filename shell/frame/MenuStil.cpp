/*
 * Paints menu items in two passes: the base style draws the item with its icon taken out, then the
 * command's picture goes over the icon area. The command id that decides this comes from the
 * action found under the item's rectangle. Items without an id or a picture go to the base style
 * unchanged.
 */
#include "shell/frame/MenuStil.h"

#include "shell/frame/MenuSymbole.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOptionMenuItem>

// QProxyStyle takes ownership of its base, so it gets a fresh instance made from the application
// style's name, not the application's own style object.
CMenuStil::CMenuStil()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
}

unsigned CMenuStil::BefehlsId(const QStyleOption& option, const QWidget* menu)
{
    const auto* pMenu = qobject_cast<const QMenu*>(menu);
    if (!pMenu)
        return 0;
    // Separators, submenu entries and actions whose data is no number all end up as 0, which means
    // "no command".
    const QAction* pAktion = pMenu->actionAt(option.rect.center());
    return pAktion && !pAktion->isSeparator() && !pAktion->menu() ? pAktion->data().toUInt() : 0;
}

QRect CMenuStil::SymbolRechteck(const QRect& rechteck)
{
    // An item with top 10 and height 24 gets its icon at 10 + (24 - 16) / 2 = 14.
    return QRect(rechteck.left() + 4, rechteck.top() + (rechteck.height() - 16) / 2, 16, 16);
}

void CMenuStil::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* pItem = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const unsigned nID = element == CE_MenuItem && pItem ? BefehlsId(*option, widget) : 0;
    if (!nID || !CMenuSymbole::HatSymbol(nID)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The item without its icon first, then the icon area the way the menu draws it.
    QStyleOptionMenuItem ohneSymbol(*pItem);
    ohneSymbol.icon = QIcon();
    // 20 is the 4 pixel margin plus the 16 pixel picture of SymbolRechteck.
    if (ohneSymbol.maxIconWidth < 20)
        ohneSymbol.maxIconWidth = 20;
    QProxyStyle::drawControl(element, &ohneSymbol, painter, widget);
    const bool bAn = (pItem->state & State_Enabled) != 0;
    const bool bHervorgehoben = (pItem->state & State_Selected) != 0;
    const QColor menuFarbe = pItem->palette.color(QPalette::Window);
    painter->save();
    CMenuSymbole::Zeichne(*painter, SymbolRechteck(pItem->rect), nID, bAn, bHervorgehoben, menuFarbe);
    painter->restore();
}
