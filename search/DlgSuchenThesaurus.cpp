/*
 * Asks for a search text and a case option and hands both back in m_strText and m_bCase. The
 * caller sets these members before exec, which copies them into the controls, and reads them after
 * it; accept is the one place that copies them back, so a cancelled dialog leaves them unchanged.
 * The separators named in the hint are not interpreted here: the text is returned as typed.
 */
#include "search/DlgSuchenThesaurus.h"

#include "core/diag/Rueckmeldung.h"
#include "search/SucheIds.h"
#include "ui/dialogs/ControlName.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgSuchenThesaurus::CDlgSuchenThesaurus(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_SUCHEN_THESAURUS));
    setWindowTitle(u"Suchen im Thesaurus"_s);

    auto* beschriftung = new QLabel(u"Suchen nach"_s, this);
    m_pText = new QLineEdit(this);
    m_pText->setObjectName(ctlName(Res::IDC_STH_TEXT));
    m_pText->setMinimumWidth(260);
    beschriftung->setBuddy(m_pText);
    m_pCase = new QCheckBox(u"Groß-/Kleinschreibung beachten"_s, this);
    m_pCase->setObjectName(ctlName(Res::IDC_STH_CASE));
    auto* hinweis = new QLabel(
        u"Mehrere Suchbegriffe durch Semikolon (;) [entspricht ODER] oder\ndurch Plus (+) [entspricht UND] trennen."_s,
        this);
    hinweis->setObjectName(ctlName(Res::IDC_STH_HINWEIS));

    auto* suchen = new QPushButton(u"Suchen"_s, this);
    suchen->setObjectName(ctlName(CRueckmeldung::IDOK));
    // Enter in the text field starts the search.
    suchen->setDefault(true);
    auto* abbrechen = new QPushButton(u"Abbrechen"_s, this);
    abbrechen->setObjectName(ctlName(CRueckmeldung::IDCANCEL));

    auto* felder = new QGridLayout;
    felder->addWidget(beschriftung, 0, 0);
    felder->addWidget(m_pText, 0, 1);
    felder->addWidget(m_pCase, 1, 1);
    auto* links = new QVBoxLayout;
    links->addLayout(felder);
    links->addWidget(hinweis);
    links->addStretch(1);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(suchen);
    knoepfe->addWidget(abbrechen);
    knoepfe->addStretch(1);
    auto* alles = new QHBoxLayout(this);
    alles->addLayout(links, 1);
    alles->addLayout(knoepfe);

    connect(suchen, &QPushButton::clicked, this, &CDlgSuchenThesaurus::accept);
    connect(abbrechen, &QPushButton::clicked, this, &CDlgSuchenThesaurus::reject);
}

CDlgSuchenThesaurus::~CDlgSuchenThesaurus() = default;

void CDlgSuchenThesaurus::InitDialog()
{
    m_pText->setText(m_strText);
    // Selected and focused, the previous text is replaced by the first key typed.
    m_pText->selectAll();
    m_pText->setFocus();
    m_pCase->setChecked(m_bCase);
}

int CDlgSuchenThesaurus::exec()
{
    // Filled at every call, so a reused dialog shows the members and not what was typed before a
    // cancel.
    InitDialog();
    return QDialog::exec();
}

void CDlgSuchenThesaurus::accept()
{
    // The values are taken before the base class closes the dialog and ends exec; an empty text is
    // accepted too.
    m_strText = m_pText->text();
    m_bCase = m_pCase->isChecked();
    QDialog::accept();
}
