/*
 * Asks for a new name and closes with OK only once the name passes the caller's check. DoModal
 * copies the fields into the edits, and accept writes the new name back, so after a cancel
 * m_strNeu still holds its earlier value.
 */
#include "ui/dialogs/DlgChangeName.h"

#include "core/diag/Rueckmeldung.h"
#include "ui/UiIds.h"
#include "ui/dialogs/DialogKnoepfe.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgChangeName::CDlgChangeName(Pruefung pruefung, QWidget* parent)
    : QDialog(parent)
    , m_pruefung(std::move(pruefung))
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_CHANGENAME));
    setWindowTitle(u"Name ändern"_s);

    m_pAlt = new QLineEdit(this);
    m_pAlt->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ALTER_NAME));
    m_pAlt->setReadOnly(true);
    m_pNeu = new QLineEdit(this);
    m_pNeu->setObjectName(u"ctl_%1"_s.arg(Res::IDC_NEUER_NAME));
    m_pNeu->setMinimumWidth(260);

    auto* felder = new QFormLayout;
    felder->addRow(u"Alter Name:"_s, m_pAlt);
    felder->addRow(u"Neuer Name:"_s, m_pNeu);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(felder);
    layout->addLayout(OkAbbrechen(this).zeile);
}

CDlgChangeName::~CDlgChangeName() = default;

void CDlgChangeName::InitDialog()
{
    m_pAlt->setText(m_strAlt);
    m_pNeu->setText(m_strNeu);
    m_pNeu->setFocus();
}

int CDlgChangeName::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgChangeName::accept()
{
    const QString neu = m_pNeu->text();
    // A blank name names nothing the user could find again.
    if (neu.trimmed().isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_NEUER_NAME_LEER);
        m_pNeu->setFocus();
        return;
    }
    // Without a check function every name is refused. The text is passed on untrimmed, so blanks
    // around it count as part of the name.
    if (!m_pruefung || !m_pruefung(neu)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_NAME_VORHANDEN, { neu });
        m_pNeu->setFocus();
        // The refused name is selected so that typing replaces it.
        m_pNeu->selectAll();
        return;
    }
    // Stored before the base class ends exec, so the caller can read it once DoModal returns.
    m_strNeu = neu;
    QDialog::accept();
}
