#pragma once
// CMenuSymbole: the small icons in front of menu items. The numbers of a command's icon for
// the enabled and for the disabled item are facts of its row in the command table
// (CBefehlsTabelle); the table here lists the rows that have them, in order of their ids,
// after a row 0 that is all zeros and never matches. The pictures themselves are the tool-bar pictures
// of CBefehlsSymbole (one drawn picture per command for bar and menu); in a menu the
// disabled one is drawn on white while the item is not highlighted, on the menu colour
// otherwise, as the enabled one always is. Items whose command has no row get no icon.
//
// GUI thread only (painting).

#include <QtGui/QIcon>

class QColor;
class QPainter;
class QRect;

class CMenuSymbole
{
public:
    /// The kinds of GetMenuIcon.
    static constexpr int ART_HAT = 0; ///< whether the command has an icon
    static constexpr int ART_AN = 1; ///< the enabled icon
    static constexpr int ART_AUS = 2; ///< the disabled icon (the enabled one without)

    /// Number of rows of the table, row 0 included: the command table's rows with an icon
    /// pair, plus one.
    static constexpr int kZeilen = 37;
    struct ZEILE
    {
        unsigned nID;
        unsigned nSymbol;
        unsigned nSymbolAus;
    };
    /// Row `i` (0 .. kZeilen - 1).
    static ZEILE Zeile(int i);

    /// True when `nID` (not 0) has a row.
    static bool HatSymbol(unsigned nID);
    /// The icon number of `nID` for kind ART_AN or ART_AUS (1 for ART_HAT when it has
    /// one); 0 when it has none. Any other kind gives the command id itself.
    static unsigned SymbolId(unsigned nID, int nArt);

    /// The menu icon of `nID`: normal picture, and as QIcon::Disabled the disabled look
    /// on white. Null for a command without a row.
    static QIcon MenuIcon(unsigned nID);
    /// Draws the icon area of a menu item as the menu does: `bereich` filled with
    /// `menuFarbe`, white instead when the item is disabled and not highlighted, and the
    /// 16 x 16 picture at its top-left corner. Nothing for a command without a row.
    static void Zeichne(QPainter& painter, const QRect& bereich, unsigned nID, bool bAn, bool bHervorgehoben,
        const QColor& menuFarbe);
};
