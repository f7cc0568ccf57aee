/*
 * Lists the scanner devices it is given and returns the name of the chosen one in m_strQuelle. The
 * constructor fills the list completely and selects a line, so DoModal only has to run the dialog.
 * OK and a double click both end in accept, which alone sets the result; after a cancel it is
 * unchanged.
 */
#include "admin/DlgScannerQuelle.h"

#include "ui/dialogs/DialogKnoepfe.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

CDlgScannerQuelle::CDlgScannerQuelle(
    QWidget* pParent, const QList<scanner::Device>& quellen, const QString& strVorgabe)
    : QDialog(pParent)
{
    setObjectName(u"dlg_scanner_quelle"_s);
    setWindowTitle(u"Quelle auswählen"_s);

    auto* pText = new QLabel(u"Quellen:"_s, this);
    m_pListe = new QTreeWidget(this);
    m_pListe->setObjectName(u"scanner_quellen"_s);
    m_pListe->setRootIsDecorated(false);
    m_pListe->setColumnCount(3);
    m_pListe->setHeaderLabels({ u"Hersteller"_s, u"Modell"_s, u"Name"_s });
    m_pListe->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pListe->setMinimumSize(480, 180);
    for (const scanner::Device& geraet : quellen) {
        auto* pZeile = new QTreeWidgetItem(m_pListe, { geraet.vendor, geraet.model, geraet.name });
        // Should several devices carry the same name, the last one ends up selected.
        if (geraet.name == strVorgabe)
            m_pListe->setCurrentItem(pZeile);
    }
    // An unknown or missing default falls back to the first device; an empty list leaves no
    // selection, and OK is disabled below.
    if (!m_pListe->currentItem() && m_pListe->topLevelItemCount() > 0)
        m_pListe->setCurrentItem(m_pListe->topLevelItem(0));
    m_pListe->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    pText->setBuddy(m_pListe);

    const DialogKnoepfe knoepfe = OkAbbrechen(this);
    m_pOk = knoepfe.ok;
    m_pOk->setEnabled(m_pListe->topLevelItemCount() > 0);
    connect(m_pListe, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pText);
    pLayout->addWidget(m_pListe, 1);
    pLayout->addLayout(knoepfe.zeile);
}

CDlgScannerQuelle::~CDlgScannerQuelle() = default;

int CDlgScannerQuelle::DoModal()
{
    return exec();
}

void CDlgScannerQuelle::accept()
{
    const QTreeWidgetItem* pZeile = m_pListe->currentItem();
    // Without a current line the dialog stays open.
    if (!pZeile)
        return;
    // Column 2 holds the device name, the same value that strVorgabe is compared with.
    m_strQuelle = pZeile->text(2);
    QDialog::accept();
}
