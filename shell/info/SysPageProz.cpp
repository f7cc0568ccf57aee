/*
 * Shows the processor's clock, vendor and identifier in three read-only fields. The constructor
 * builds them empty, and OnInitDialog fills them once from the values handed in; the page reads
 * nothing from the system itself.
 */
#include "shell/info/SysPageProz.h"

#include "shell/ShellIds.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// The object name carries the id, and Feld finds the field again by it; both must build the name
// alike.
QLineEdit* neuesFeld(QWidget* parent, int nID)
{
    auto* feld = new QLineEdit(parent);
    feld->setObjectName(u"ctl_%1"_s.arg(nID));
    feld->setReadOnly(true);
    return feld;
}

} // namespace

CSysPageProz::CSysPageProz(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_SYSPAGE_PROZ));
    m_pMHz = neuesFeld(this, Res::IDC_PROZ_MHZ);
    m_pHersteller = neuesFeld(this, Res::IDC_PROZ_HERSTELLER);
    m_pBezeichner = neuesFeld(this, Res::IDC_PROZ_BEZEICHNER);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"Prozessorgeschwindigkeit"_s, this), 0, 0);
    layout->addWidget(m_pMHz, 0, 1);
    layout->addWidget(new QLabel(u"MHz"_s, this), 0, 2);
    layout->addWidget(new QLabel(u"Hersteller"_s, this), 1, 0);
    // Spans columns 1 and 2, as this row has no unit label.
    layout->addWidget(m_pHersteller, 1, 1, 1, 2);
    layout->addWidget(new QLabel(u"Bezeichner"_s, this), 2, 0);
    layout->addWidget(m_pBezeichner, 2, 1, 1, 2);
    layout->setColumnStretch(1, 1);
    // The empty row 3 takes the spare height and keeps the fields at the top.
    layout->setRowStretch(3, 1);
}

CSysPageProz::~CSysPageProz() = default;

// A clock of 0 is shown as "0", with no special text.
void CSysPageProz::OnInitDialog(unsigned nMHz, const CSystemZahlen::PROZESSOR& prozessor)
{
    m_pMHz->setText(QString::number(nMHz));
    m_pHersteller->setText(prozessor.hersteller);
    m_pBezeichner->setText(prozessor.bezeichner);
}

// Returns null for an id that has no field here.
QLineEdit* CSysPageProz::Feld(int nID) const
{
    return findChild<QLineEdit*>(u"ctl_%1"_s.arg(nID));
}
