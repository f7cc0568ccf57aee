/*
 * Builds a dialog with a processor and a memory tab. The processor page is filled once; the memory
 * page gets a function that reads the figures anew at each refresh, and SeiteGewechselt lets its
 * timer run just while that page is in front.
 */
#include "shell/info/SystemSheet.h"

#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/info/SysPageMem.h"
#include "shell/info/SysPageProz.h"

#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CSystemSheet::CSystemSheet(int nIDCaption, QWidget* parent, int nSeite, Anschluss anschluss)
    : QDialog(parent)
{
    setObjectName(u"sheet_system"_s);
    setWindowTitle(StringTable::load(nIDCaption));
    const QString root = anschluss.root;
    const quint64 adressraum = anschluss.adressraum ? anschluss.adressraum : CSystemZahlen::Adressraum();

    m_pTabs = new QTabWidget(this);
    m_pProz = new CSysPageProz(m_pTabs);
    // Captures copies, since the page goes on calling this function after the constructor's
    // parameter anschluss is gone.
    m_pMem = new CSysPageMem(
        [root, adressraum] { return CSystemZahlen::LiesSpeicher(root, adressraum); }, m_pTabs);
    m_pTabs->addTab(m_pProz, u"Prozessor"_s);
    m_pTabs->addTab(m_pMem, u"Speicher"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);

    m_pProz->OnInitDialog(anschluss.nProzessorMHz, CSystemZahlen::LiesProzessor(root));
    m_pMem->OnInitDialog();
    if (nSeite >= 0 && nSeite < m_pTabs->count())
        m_pTabs->setCurrentIndex(nSeite);
    // Called by hand because currentChanged is not sent for a page already in front. Connecting
    // afterwards keeps the setCurrentIndex above from running it a second time.
    SeiteGewechselt(m_pTabs->currentIndex());
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CSystemSheet::SeiteGewechselt);
}

CSystemSheet::CSystemSheet(int nIDCaption, QWidget* parent, int nSeite)
    : CSystemSheet(nIDCaption, parent, nSeite, Anschluss {})
{
}

CSystemSheet::~CSystemSheet() = default;

int CSystemSheet::Zeige(QWidget* parent, unsigned nProzessorMHz)
{
    Anschluss anschluss;
    anschluss.nProzessorMHz = nProzessorMHz;
    CSystemSheet sheet(Res::IDS_SYSTEMINFORMATIONEN, parent, 0, anschluss);
    return sheet.DoModal();
}

// Leaving the memory page for any other index, also one without a widget, stops the timer.
void CSystemSheet::SeiteGewechselt(int index)
{
    if (m_pTabs->widget(index) == m_pMem)
        m_pMem->OnSetActive();
    else
        m_pMem->OnKillActive();
}
