/*
 * Lets the user pick one string from a sorted list and hands it back to the caller. DoModal
 * refills the list through InitDialog on each run, so the title and the value array must be set
 * before it, and m_strWert is read after acceptance. The enabled state of m_pOk doubles as the
 * mark for an empty list, which accept checks whichever way it is called.
 */
#include "search/DlgGruppenTexteAnzeigen.h"

#include "core/diag/MyWaitCursor.h"
#include "core/util/MyStringArrays.h"
#include "ui/dialogs/ControlName.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

CDlgGruppenTexteAnzeigen::CDlgGruppenTexteAnzeigen(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(IDD));
    setSizeGripEnabled(true);
    m_pListe = new QListWidget(this);
    m_pListe->setObjectName(ctlName(IDC_LISTE));
    m_pListe->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pOk = new QPushButton(u"Übernehmen"_s, this);
    m_pOk->setObjectName(ctlName(1));
    m_pOk->setDefault(true);
    auto* pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    pAbbrechen->setObjectName(ctlName(2));

    auto* zeile = new QHBoxLayout;
    zeile->addWidget(m_pOk);
    zeile->addStretch(1);
    zeile->addWidget(pAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 4);
    layout->setSpacing(4);
    layout->addWidget(m_pListe, 1);
    layout->addLayout(zeile);
    resize(360, 280);

    connect(m_pOk, &QPushButton::clicked, this, &CDlgGruppenTexteAnzeigen::accept);
    connect(pAbbrechen, &QPushButton::clicked, this, &CDlgGruppenTexteAnzeigen::reject);
    connect(m_pListe, &QListWidget::itemDoubleClicked, this, &CDlgGruppenTexteAnzeigen::accept);
}

CDlgGruppenTexteAnzeigen::~CDlgGruppenTexteAnzeigen() = default;

void CDlgGruppenTexteAnzeigen::InitDialog()
{
    CMyWaitCursor warten;
    setWindowTitle(m_strTitel);
    QStringList werte = m_pWerte ? m_pWerte->Items() : QStringList();
    // The second comparison settles ties: "haus" and "Haus" are equal without case, then a < b
    // puts "Haus" first, as H (72) lies below h (104).
    std::stable_sort(werte.begin(), werte.end(), [](const QString& a, const QString& b) {
        const int n = QString::compare(a, b, Qt::CaseInsensitive);
        return n != 0 ? n < 0 : a < b;
    });
    m_pListe->clear();
    m_pListe->addItems(werte);
    if (m_pListe->count() > 0)
        m_pListe->setCurrentRow(0);
    m_pOk->setEnabled(m_pListe->count() > 0);
}

int CDlgGruppenTexteAnzeigen::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgGruppenTexteAnzeigen::accept()
{
    // A double click or a direct call gets here without the button, so its state is checked again.
    if (!m_pOk->isEnabled())
        return;
    const QList<QListWidgetItem*> gewaehlt = m_pListe->selectedItems();
    // m_strWert is set before the base call, because that call emits accepted and lets exec
    // return.
    m_strWert = gewaehlt.isEmpty() ? QString() : gewaehlt.front()->text();
    QDialog::accept();
}
