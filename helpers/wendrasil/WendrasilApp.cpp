#include "helpers/wendrasil/WendrasilApp.h"

#include "helpers/wendrasil/WendrasilDlg.h"

CWendrasilApp::CWendrasilApp(const QStringList& argumente)
    : m_csCmdLine(argumente.join(u' '))
{
}

int CWendrasilApp::Run()
{
    CWendrasilDlg dlg(m_csCmdLine);
    dlg.exec();
    return 0;
}
