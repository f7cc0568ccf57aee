#pragma once
// CMyHtmlCtrl: the short help's HTML control; five "app:" links become commands for the
// window around it (compared without regard to case):
//   app:ok -> 1 (closes the dialog), app:new -> 32880 "Datenbankverwaltung ...",
//   app:open -> 32881 "Datenbank auswählen ...", app:search -> 32776 "Bilder suchen ...",
//   app:help -> 57667 "Hilfethemen ...". Other commands are ignored.
// A command is posted: Befehl arrives from the event loop after the click has returned,
// and for 1 a dialog parent is accepted then. GUI thread only.

#include "ui/html/HtmlCtrl.h"

#include <QtCore/QObject>

class CMyHtmlCtrl : public CHtmlCtrl
{
    Q_OBJECT

public:
    explicit CMyHtmlCtrl(QWidget* parent = nullptr);
    ~CMyHtmlCtrl() override;

    /// The command id of an "app:" command text; 0 for none.
    static int BefehlFuer(const QString& strCommand);

signals:
    /// A command for the parent window (the menu command with that id).
    void Befehl(int nId);

protected:
    void OnAppLink(const QString& strCommand) override;

private:
    void SendeBefehl(int nId);
};
