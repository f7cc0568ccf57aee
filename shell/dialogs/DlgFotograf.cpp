/*
 * Builds a small modal dialog around one name field, whose result code tells the caller which
 * button was chosen. The caller sets m_strName and calls DoModal, which loads the field and button
 * states before each run; Beende writes the name back and closes with the code. Cancelling leaves
 * m_strName as the caller set it.
 */
#include "shell/dialogs/DlgFotograf.h"

#include "core/diag/Rueckmeldung.h"
#include "core/list/Bilddatenhelper.h"
#include "shell/ShellIds.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgFotograf::CDlgFotograf(const QString& keyWortIni, QWidget* parent)
    : QDialog(parent)
    , m_strKeyWortIni(keyWortIni)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_FOTOGRAF));
    setWindowTitle(u"Fotograf"_s);

    m_pName = new QLineEdit(this);
    m_pName->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FOTOGRAF_NAME));
    // The limit also applies to setText, so a longer name set by the caller is cut to 30
    // characters in the field.
    m_pName->setMaxLength(kMaxLaenge);
    m_pName->setMinimumWidth(240);

    m_pNeu = new QPushButton(u"Neu"_s, this);
    m_pNeu->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FOTOGRAF_NEU));
    m_pAendern = new QPushButton(u"Ändern"_s, this);
    m_pAendern->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FOTOGRAF_AENDERN));
    auto* abbrechen = new QPushButton(u"Abbrechen"_s, this);
    abbrechen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL));
    // No default button: Enter must not pick "Neu" or "Ändern" for the user.
    for (QPushButton* knopf : { m_pNeu, m_pAendern, abbrechen }) {
        // Push buttons in a QDialog are auto-default from the start, so clearing the default flag
        // alone would still let Enter press one.
        knopf->setAutoDefault(false);
        knopf->setDefault(false);
    }
    connect(m_pNeu, &QPushButton::clicked, this, [this] { Beende(kNeu); });
    connect(m_pAendern, &QPushButton::clicked, this, [this] { Beende(kAendern); });
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_pNeu);
    knoepfe->addWidget(m_pAendern);
    knoepfe->addWidget(abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Fotograf:"_s, this));
    layout->addWidget(m_pName);
    layout->addLayout(knoepfe);
}

CDlgFotograf::~CDlgFotograf() = default;

void CDlgFotograf::InitDialog()
{
    m_pName->setText(m_strName);
    const QString datei = m_strKeyWortIni.isEmpty() ? CBilddatenhelper::GetKeyWortIniPath() : m_strKeyWortIni;
    const QFileInfo info(datei);
    // A file that does not exist yet counts as writable, so the first name can be entered before
    // there is a file.
    const bool nurLesen = info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
    m_pNeu->setEnabled(!nurLesen);
    m_pAendern->setEnabled(!nurLesen);
}

int CDlgFotograf::DoModal()
{
    InitDialog();
    return exec();
}

// Closing does not depend on this slot: the two action buttons go through done() and the cancel
// button through reject().
void CDlgFotograf::accept() { }

void CDlgFotograf::Beende(int ergebnis)
{
    const QString name = m_pName->text();
    if (name.size() > kMaxLaenge)
        return; // the field holds at most kMaxLaenge; a longer text is never taken
    m_strName = name;
    // exec() returns this code. As it is neither Accepted nor Rejected, QDialog emits finished()
    // but not accepted() or rejected().
    done(ergebnis);
}
