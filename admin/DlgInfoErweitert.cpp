/*
 * Shows a text handed in through SetText in a read-only, scrollable box; the caller sets the text
 * before DoModal runs the event loop.
 */
#include "admin/DlgInfoErweitert.h"

#include "admin/AdminIds.h"
#include "core/diag/Rueckmeldung.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgInfoErweitert::CDlgInfoErweitert(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_INFO_ERWEITERT));
    setWindowTitle(u"Zusätzliche Informationen"_s);

    m_pText = new QPlainTextEdit(this);
    m_pText->setObjectName(u"ctl_%1"_s.arg(Res::IDC_INFO_ERWEITERT_TEXT));
    m_pText->setReadOnly(true);
    // A permanent scroll bar keeps the width available for text constant, whatever its length.
    m_pText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pText->setMinimumSize(300, 140);

    auto* schliessen = new QPushButton(u"Schließen"_s, this);
    schliessen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL));
    schliessen->setDefault(true);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(schliessen);
    auto* layout = new QVBoxLayout(this);
    // The stretch factor gives extra height to the text, not to the button row.
    layout->addWidget(m_pText, 1);
    layout->addLayout(knoepfe);
}

void CDlgInfoErweitert::SetText(const QString& strText)
{
    // The parameter is const, so the line ends are converted in a copy; a lone "\r" is left as it
    // is.
    QString strZeilen = strText;
    strZeilen.replace(u"\r\n"_s, u"\n"_s);
    m_pText->setPlainText(strZeilen);
}

int CDlgInfoErweitert::DoModal()
{
    return exec();
}
