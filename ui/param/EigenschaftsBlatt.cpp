/*
 * Runs a tabbed dialog in which a page can be left only when its check passes. Pages are added
 * first, then SeitenErzeugen or SeiteZeigen opens the sheet; until then tab changes are ignored.
 * m_nAktuell remembers the page in front, so that OnSeitenwechsel can check the one being left,
 * and m_bZurueck silences that handler while the code itself moves the tab.
 */
#include "ui/param/EigenschaftsBlatt.h"

#include "ui/param/ParamSeite.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

CEigenschaftsBlatt::CEigenschaftsBlatt(const QString& strCaption, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(strCaption);
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(u"blatt_tabs"_s);
    m_pTabs->setUsesScrollButtons(false);
    m_pKnoepfe = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_pKnoepfe->button(QDialogButtonBox::Cancel)->setText(u"Abbrechen"_s);
    m_pKnoepfe->button(QDialogButtonBox::Cancel)->setObjectName(u"ctl_2"_s);
    connect(m_pKnoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs);
    pLayout->addWidget(m_pKnoepfe);
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CEigenschaftsBlatt::OnSeitenwechsel);
}

CEigenschaftsBlatt::~CEigenschaftsBlatt()
{
    // The pages die with the tab widget after this object's members.
    disconnect(m_pTabs, nullptr, this, nullptr);
}

void CEigenschaftsBlatt::AddPage(CParamSeite* pSeite)
{
    m_pTabs->addTab(pSeite, pSeite->Caption());
}

void CEigenschaftsBlatt::SeitenErzeugen()
{
    m_bOffen = true;
    for (int i = 0; i < SeitenAnzahl(); ++i)
        Seite(i)->Erzeugen();
    // If tab 0 is already current, Qt emits no currentChanged, so m_nAktuell is set directly
    // afterwards.
    m_pTabs->setCurrentIndex(0);
    m_nAktuell = 0;
}

void CEigenschaftsBlatt::SeiteZeigen(int nSeite)
{
    m_bOffen = true;
    // With 3 pages, 7 becomes 2 and -1 becomes 0; without pages the index is 0 and Seite gives
    // null.
    nSeite = qBound(0, nSeite, std::max(0, SeitenAnzahl() - 1));
    // The flag keeps OnSeitenwechsel from checking the page being left; as that handler is muted,
    // Erzeugen is called by hand below.
    m_bZurueck = true;
    m_pTabs->setCurrentIndex(nSeite);
    m_bZurueck = false;
    m_nAktuell = nSeite;
    if (CParamSeite* pSeite = Seite(nSeite))
        pSeite->Erzeugen();
}

void CEigenschaftsBlatt::MitOk()
{
    if (OkKnopf())
        return;
    QPushButton* pOk = m_pKnoepfe->addButton(QDialogButtonBox::Ok);
    pOk->setText(u"OK"_s);
    pOk->setObjectName(u"ctl_1"_s);
    pOk->setDefault(true);
    connect(pOk, &QPushButton::clicked, this, &CEigenschaftsBlatt::OnOk);
}

bool CEigenschaftsBlatt::OnOk()
{
    // Every shown page is checked before any of them writes.
    for (int i = 0; i < SeitenAnzahl(); ++i) {
        CParamSeite* pSeite = Seite(i);
        if (pSeite && pSeite->IsErzeugt() && !pSeite->Pruefen()) {
            ZurueckAuf(i);
            return false;
        }
    }
    if (!AlleSeitenUebernehmen())
        return false;
    accept();
    return true;
}

bool CEigenschaftsBlatt::AlleSeitenUebernehmen()
{
    for (int i = 0; i < SeitenAnzahl(); ++i) {
        CParamSeite* pSeite = Seite(i);
        if (!pSeite->IsErzeugt())
            continue;
        // Checked again because this method can also be called without OnOk. When page 2 refuses,
        // pages 0 and 1 have already been applied and stay so.
        if (!pSeite->Pruefen() || !pSeite->OnApply()) {
            ZurueckAuf(i);
            return false;
        }
        pSeite->SetModified(false);
    }
    return true;
}

void CEigenschaftsBlatt::ZurueckAuf(int nIndex)
{
    m_bZurueck = true;
    m_pTabs->setCurrentIndex(nIndex);
    m_nAktuell = nIndex;
    m_bZurueck = false;
    // The page put the focus on the field it refused while it may have been hidden.
    if (CParamSeite* pSeite = Seite(nIndex); pSeite && pSeite->focusWidget())
        pSeite->focusWidget()->setFocus();
}

int CEigenschaftsBlatt::SeitenAnzahl() const
{
    return m_pTabs->count();
}

CParamSeite* CEigenschaftsBlatt::Seite(int nIndex) const
{
    // widget() gives null for an index out of range and the cast passes null on, so the initial
    // m_nAktuell of -1 simply means "no page".
    return qobject_cast<CParamSeite*>(m_pTabs->widget(nIndex));
}

QAbstractButton* CEigenschaftsBlatt::AbbrechenKnopf() const
{
    return m_pKnoepfe->button(QDialogButtonBox::Cancel);
}

QAbstractButton* CEigenschaftsBlatt::OkKnopf() const
{
    return m_pKnoepfe->button(QDialogButtonBox::Ok);
}

void CEigenschaftsBlatt::SetAbbrechenAktiv(bool bAktiv)
{
    AbbrechenKnopf()->setEnabled(bAktiv);
}

void CEigenschaftsBlatt::OnSeitenwechsel(int nTab)
{
    // Adding the first page makes it current: the pages are made only when the sheet opens.
    if (m_bZurueck || !m_bOffen)
        return;
    // The page left checks its fields first; one that refuses stays in front.
    if (CParamSeite* pAlt = Seite(m_nAktuell);
        pAlt && m_nAktuell != nTab && pAlt->IsErzeugt() && !pAlt->Pruefen()) {
        // currentChanged arrives after the tab has moved, so refusing means moving back; the flag
        // keeps the nested signal out of this handler.
        m_bZurueck = true;
        m_pTabs->setCurrentIndex(m_nAktuell);
        m_bZurueck = false;
        return;
    }
    m_nAktuell = nTab;
    if (CParamSeite* pNeu = Seite(nTab))
        pNeu->Erzeugen();
}
