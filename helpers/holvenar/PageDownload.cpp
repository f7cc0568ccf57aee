#include "helpers/holvenar/PageDownload.h"

#include "helpers/holvenar/HolvenarDlg.h"
#include "helpers/holvenar/HolvenarTexte.h"
#include "helpers/holvenar/StatusLine.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CPageDownload::CPageDownload(QWidget* pParent)
    : QWidget(pParent)
{
    setObjectName(u"dlg_131"_s);
    m_pCancel = new QPushButton(HolvenarTexte::load(HolvenarTexte::TXT_FENSTER_SCHLIESSEN), this);
    m_pCancel->setObjectName(u"ctl_2"_s);
    m_pCancel->setAutoDefault(false);
    auto* pKnoepfe = new QHBoxLayout;
    pKnoepfe->addStretch(1);
    pKnoepfe->addWidget(m_pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addStretch(1);
    pLayout->addLayout(pKnoepfe);
    connect(m_pCancel, &QPushButton::clicked, this, &CPageDownload::OnCancel);
}

void CPageDownload::Start()
{
    show();
    if (auto* pDlg = qobject_cast<CHolvenarDlg*>(parentWidget()))
        pDlg->StatusLine()->SetText(HolvenarTexte::TXT_DOWNLOAD_NICHT_MOEGLICH);
}

void CPageDownload::OnCancel()
{
    if (auto* pDlg = qobject_cast<CHolvenarDlg*>(parentWidget()))
        pDlg->Schliessen();
}
