/*
 * Offers the date formats as samples in a drop-down list and hands the chosen index back through
 * m_nFormat. The list stays empty until InitDialog fills it, which DoModal does before exec. Only
 * accept writes m_nFormat, so a cancelled dialog leaves it as it was.
 */
#include "ui/dialogs/DlgDatumsformat.h"

#include "core/diag/Rueckmeldung.h"
#include "core/util/FormatDatum.h"
#include "ui/UiIds.h"
#include "ui/dialogs/DialogKnoepfe.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgDatumsformat::CDlgDatumsformat(QWidget* parent)
    : QDialog(parent)
    , m_jetzt(COleDateTime::GetCurrentTime())
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_DATUMSFORMAT));
    setWindowTitle(u"Auswahl Datumsformat"_s);

    m_pCombo = new QComboBox(this);
    m_pCombo->setObjectName(u"ctl_%1"_s.arg(Res::IDC_DATUMSFORMAT));
    m_pCombo->setEditable(false);
    m_pCombo->setMaxVisibleItems(kAnzahlDatumsformate);
    m_pCombo->setMinimumWidth(320);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Datumsformat:"_s, this));
    layout->addWidget(m_pCombo);
    layout->addStretch(1);
    layout->addLayout(OkAbbrechen(this).zeile);
}

CDlgDatumsformat::~CDlgDatumsformat() = default;

void CDlgDatumsformat::InitDialog()
{
    m_pCombo->clear();
    // Fallback when no index matches: with m_nFormat = 40 the first entry is selected, and OK then
    // stores 0.
    int auswahl = 0;
    for (int i = 0; i < kAnzahlDatumsformate; ++i) {
        m_pCombo->addItem(FormatDatum(m_jetzt, i), i);
        if (i == m_nFormat)
            auswahl = i;
    }
    m_pCombo->setCurrentIndex(auswahl);
}

int CDlgDatumsformat::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgDatumsformat::accept()
{
    // Without entries the index is -1 and currentData().toInt() would yield 0, overwriting
    // m_nFormat.
    if (m_pCombo->currentIndex() >= 0)
        m_nFormat = m_pCombo->currentData().toInt();
    QDialog::accept();
}
