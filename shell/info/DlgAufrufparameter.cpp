/*
 * Builds a modal dialog with one read-only text field and an OK button; the text set by the caller
 * reaches the field only through InitDialog, which DoModal runs before the dialog opens.
 */
#include "shell/info/DlgAufrufparameter.h"

#include "core/diag/Rueckmeldung.h"
#include "shell/ShellIds.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgAufrufparameter::CDlgAufrufparameter(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_AUFRUFPARAMETER));
    setWindowTitle(u"Aufrufparameter der Korvinax"_s);

    m_pText = new QPlainTextEdit(this);
    m_pText->setObjectName(u"ctl_%1"_s.arg(Res::IDC_AUFRUFPARAMETER_TEXT));
    m_pText->setReadOnly(true);
    m_pText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The usage text lines up its columns with tabs: a fixed-pitch font keeps them aligned.
    m_pText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pText->setMinimumSize(560, 360);

    auto* ok = new QPushButton(u"OK"_s, this);
    // The object names carry the control ids, so a control can be found by its number.
    ok->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDOK));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText, 1);
    layout->addLayout(knoepfe);
}

CDlgAufrufparameter::~CDlgAufrufparameter() = default;

void CDlgAufrufparameter::InitDialog()
{
    QString text = m_strText;
    // Works on a copy, so m_strText keeps the line breaks the caller gave it.
    text.replace(u"\r\n"_s, u"\n"_s);
    m_pText->setPlainText(text);
}

int CDlgAufrufparameter::DoModal()
{
    // Filling the field on each run picks up a text changed since the last one; setPlainText
    // replaces the old content.
    InitDialog();
    return exec();
}
