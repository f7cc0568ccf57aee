#pragma once
// The program's help as HTML pages made when they are shown, so that they always say what the
// menus of the running program hold: the help topics (a page linking the short help and one
// page per menu of the main menu), the short help's page, and per menu a table of its
// commands with their keys and the prompt their string of the string table gives (the text
// before its first line feed; empty where the table has none). Sub-menus stand as headed
// groups inside their menu's page. The pages name each other by the names below; the help
// window (CDlgHtmlView::ShowHilfe) asks for a page by name when a link is followed.
//
// A value made from a menu: it keeps a copy of the entries and reads the string table on
// each call. Any thread; the entries of a live menu bar are read on the GUI thread.

#include "ui/frame/BarResources.h"

#include <QtCore/QList>
#include <QtCore/QString>

class QMenuBar;

class CHilfeSeiten
{
public:
    /// The help topics.
    static inline const QString kInhalt = QStringLiteral("hilfethemen.html");
    /// The short help's page.
    static inline const QString kKurzhilfe = QStringLiteral("kurzhilfe.html");
    /// The page of menu `nMenue` (0 = the first menu of the menu bar).
    static QString MenueSeite(int nMenue);

    /// `menue`: the menus of the main menu, each an entry with a sub-menu (entries with id 0
    /// and no sub-menu are separators and are left out).
    explicit CHilfeSeiten(QList<MENU_EINTRAG> menue);

    /// The HTML of page `strName` (one of the names above, compared without regard to case);
    /// empty for any other name or a menu number that does not exist.
    QString Seite(const QString& strName) const;

    /// The menus a menu bar shows now, as entries: each menu with its visible items (an
    /// item's id is its action's data, its text the action's text); separators become
    /// entries with id 0.
    static QList<MENU_EINTRAG> MenueVon(const QMenuBar& bar);

    /// A menu text as it is read: "&" marks removed ("&&" stays one "&"), and the key after
    /// a tab cut off; the key is returned in `pTaste` when given.
    static QString OhneMarken(const QString& strText, QString* pTaste = nullptr);

private:
    QString Inhalt() const;
    QString Menue(int nMenue) const;

    QList<MENU_EINTRAG> m_menue;
};
