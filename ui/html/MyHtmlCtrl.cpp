/*
 * Turns the command text of an "app:" link into a numeric id through a fixed table and passes that
 * id to the window around the control. OnAppLink looks the id up and queues SendeBefehl, which
 * emits the signal first and then, for the OK id alone, accepts the enclosing dialog.
 */
#include "ui/html/MyHtmlCtrl.h"

#include "core/diag/Rueckmeldung.h"
#include "resources/BefehlsIds.h"

#include <QtWidgets/QDialog>

namespace {

struct AppLink
{
    const char* text;
    int nId;
};

const AppLink kAppLinks[] = {
    { "ok", CRueckmeldung::IDOK },
    { "new", Res::ID_DATENBANKVERWALTUNG },
    { "open", Res::ID_DATENBANK_AUSWAEHLEN },
    { "search", Res::ID_BILDER_SUCHEN },
    { "help", Res::ID_HELP_FINDER },
};

} // namespace

CMyHtmlCtrl::CMyHtmlCtrl(QWidget* parent)
    : CHtmlCtrl(parent)
{
}

CMyHtmlCtrl::~CMyHtmlCtrl() = default;

// The whole text has to match apart from case: "OK" finds the entry "ok", while "ok " with a
// trailing blank gives 0.
int CMyHtmlCtrl::BefehlFuer(const QString& strCommand)
{
    for (const AppLink& link : kAppLinks) {
        if (strCommand.compare(QLatin1String(link.text), Qt::CaseInsensitive) == 0)
            return link.nId;
    }
    return 0;
}

void CMyHtmlCtrl::OnAppLink(const QString& strCommand)
{
    const int nId = BefehlFuer(strCommand);
    if (nId == 0)
        return;
    // Posted, as the command message was: the click's handling ends before the parent acts
    // (app:ok may close the dialog that holds this control).
    QMetaObject::invokeMethod(
        this, [this, nId] { SendeBefehl(nId); }, Qt::QueuedConnection);
}

void CMyHtmlCtrl::SendeBefehl(int nId)
{
    emit Befehl(nId);
    if (nId == CRueckmeldung::IDOK) {
        // window() climbs to the top-level widget, so the control may sit in nested containers; a
        // window that is no QDialog is left alone.
        if (auto* dialog = qobject_cast<QDialog*>(parentWidget() ? parentWidget()->window() : nullptr))
            dialog->accept();
    }
}
