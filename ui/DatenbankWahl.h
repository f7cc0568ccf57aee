#pragma once
// IDatenbankWahl: the database chooser in its check-box mode, for the search over several
// databases. The administration library implements it (the chooser, dialog 236) and the main
// window hands it out (CMainFrame::DatenbankWahl) to the search library's attach call.
//
// GUI thread only.

#include <QtCore/QStringList>

class QWidget;

class IDatenbankWahl
{
public:
    /// Shows every database with a tick box, ticked as its mark says. On OK the tick of every
    /// shown database is stored as its mark, `keys` receives the keys of the ticked ones
    /// (registered first, in tree order) and the result is true; on cancel nothing changes
    /// (marks and `keys`) and the result is false.
    virtual bool WaehleDatenbanken(QWidget* pParent, QStringList& keys) = 0;

protected:
    ~IDatenbankWahl() = default;
};
