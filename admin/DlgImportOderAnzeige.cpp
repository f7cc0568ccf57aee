/*
 * Asks whether the given files and folders are imported or only displayed, and whether subfolders
 * are included. The constructor builds the controls, OnInitDialog sets them from the counts and
 * the writable flag, and accept copies the choice into members for the caller to read after
 * DoModal.
 */
#include "admin/DlgImportOderAnzeige.h"

#include "admin/AdminIds.h"
#include "core/diag/Rueckmeldung.h"
#include "resources/StringTable.h"
#include "ui/dialogs/DialogKnoepfe.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgImportOderAnzeige::CDlgImportOderAnzeige(
    int nDateien, int nOrdner, const QString& strDatenbank, bool bSchreibbar, QWidget* parent)
    : QDialog(parent)
    , m_nDateien(nDateien)
    , m_nOrdner(nOrdner)
    , m_bSchreibbar(bSchreibbar)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_IMPORT_ODER_ANZEIGE));
    setWindowTitle(u"Import oder Anzeige"_s);
    m_pImport = new QRadioButton(u"Bilder in die aktuelle Datenbank importieren"_s, this);
    m_pImport->setObjectName(u"ctl_%1"_s.arg(Res::IDC_IOA_IMPORTIEREN));
    m_pDatenbank = new QLineEdit(strDatenbank, this);
    m_pDatenbank->setObjectName(u"ctl_%1"_s.arg(Res::IDC_IOA_DATENBANK));
    m_pDatenbank->setReadOnly(true);
    m_pAnzeige = new QRadioButton(u"Bilder nicht importieren, sondern nur anzeigen"_s, this);
    m_pAnzeige->setObjectName(u"ctl_%1"_s.arg(Res::IDC_IOA_ANZEIGEN));
    m_pRekursiv = new QCheckBox(u"Mit Unterverzeichnisse"_s, this);
    m_pRekursiv->setObjectName(u"ctl_%1"_s.arg(Res::IDC_IOA_REKURSIV));

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(m_pImport);
    auto* db = new QHBoxLayout;
    db->addSpacing(20);
    db->addWidget(new QLabel(u"Datenbank:"_s, this));
    db->addWidget(m_pDatenbank, 1);
    spalte->addLayout(db);
    spalte->addWidget(m_pAnzeige);
    spalte->addWidget(m_pRekursiv);
    spalte->addLayout(OkAbbrechen(this).zeile);
    // The signal is clicked and not toggled, so the warning follows a click by the user but not
    // the setChecked call in OnInitDialog.
    connect(m_pAnzeige, &QRadioButton::clicked, this, &CDlgImportOderAnzeige::OnNurAnzeigen);
}

CDlgImportOderAnzeige::~CDlgImportOderAnzeige() = default;

void CDlgImportOderAnzeige::OnInitDialog()
{
    m_pImport->setChecked(true);
    if (!m_bSchreibbar) {
        // Both radio buttons have the dialog as parent, so Qt makes them exclusive and checking
        // this one clears the import button before it is disabled.
        m_pAnzeige->setChecked(true);
        m_pImport->setEnabled(false);
    }
    // Only folders: searching them is the whole point, so the box stays on.
    m_pRekursiv->setChecked(m_nOrdner > 0);
    // Free to choose only for a mix: 2 files and 1 folder give a checked, enabled box; 0 files and
    // 1 folder a checked, locked one; 3 files and no folder an unchecked, locked one.
    m_pRekursiv->setEnabled(m_nOrdner > 0 && m_nDateien > 0);
    activateWindow();
    raise();
}

int CDlgImportOderAnzeige::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDlgImportOderAnzeige::OnNurAnzeigen()
{
    // Only informs: the answer is not used and the display choice stays selected.
    Rueckmeldung().ProgMessageBox(
        CRueckmeldung::ART_AUSRUFEZEICHEN, StringTable::load(Res::IDS_NUR_ANZEIGEN_WARNUNG));
}

void CDlgImportOderAnzeige::accept()
{
    // Read before the base call ends the dialog; on cancel this does not run and both members keep
    // their earlier values.
    m_nAuswahl = m_pAnzeige->isChecked() ? 1 : 0;
    m_bRekursiv = m_pRekursiv->isChecked();
    QDialog::accept();
}
