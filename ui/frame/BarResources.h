#pragma once
// Menu and tool-bar resources by number, and the prompt and tip of a command's string.
//
// Menus and tool bars are described once, by the window folder that owns them, and
// registered here under their resource number before a window asks for them (the picture
// window's tool bar, the film player's tool bar and menu, ...); tests register their own.
// A number nobody registered gives nothing, and the window that asked goes without that
// bar or menu. GUI thread only; the registry lives until the program ends.
//
// A command's string (resources/StringTable) holds its status-bar prompt, a line feed and
// its tool tip; a string without a line feed is all prompt and has no tip. A carriage
// return in the tip is a line break (a "\r\n" pair is one break).

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>
#include <utility>

/// One entry of a menu: a command (id, text), a separator (id 0, no items) or a sub-menu
/// (its items; the id is not used). "&" marks the access key, a tab starts the shortcut text.
struct MENU_EINTRAG
{
    unsigned nID = 0;
    QString strText;
    QList<MENU_EINTRAG> untermenue;
};

/// A tool bar: its buttons' command ids in order (0 = separator) and one horizontal strip
/// of button images, one image of `bildGroesse` per button (separators take none), drawn
/// on the key colour magenta RGB(255, 0, 255), which shows transparent.
struct TOOLBAR_RESSOURCE
{
    QList<unsigned> befehle;
    QImage streifen;
    QSize bildGroesse;
};

class CBarResources
{
public:
    /// Registers (or replaces) menu `nID`: the entries of its menu bar, each a sub-menu.
    static void RegisterMenu(unsigned nID, QList<MENU_EINTRAG> eintraege);
    /// Registers (or replaces) tool bar `nID`.
    static void RegisterToolBar(unsigned nID, TOOLBAR_RESSOURCE ressource);
    /// Forgets menu or tool bar `nID` (tests clean up after themselves).
    static void RemoveMenu(unsigned nID);
    static void RemoveToolBar(unsigned nID);

    /// Menu `nID`; nothing when it is not registered.
    static std::optional<QList<MENU_EINTRAG>> Menu(unsigned nID);
    /// Tool bar `nID`; nothing when it is not registered.
    static std::optional<TOOLBAR_RESSOURCE> ToolBar(unsigned nID);

    /// Image `nIndex` of the strip with the key colour made transparent; a null image when the
    /// strip has no such image or the image size is empty.
    static QImage ButtonImage(const TOOLBAR_RESSOURCE& ressource, int nIndex);

    /// Splits a command string at its first line feed into (prompt, tip), the tip's
    /// carriage returns turned into line feeds.
    static std::pair<QString, QString> SplitPromptTip(const QString& strText);
    /// The prompt of string `nID` (empty when the table has no such string).
    static QString Prompt(unsigned nID);
    /// The tip of string `nID` (empty when the table has none or the string has no line feed).
    static QString Tip(unsigned nID);
};
