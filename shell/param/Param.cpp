#include "shell/param/Param.h"

#include "core/services/ViewHints.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/param/ParamAllgemein.h"
#include "shell/param/ParamAnzeige.h"
#include "shell/param/ParamDiaShow.h"
#include "shell/param/ParamFarben.h"
#include "shell/param/ParamImport.h"
#include "shell/param/ParamMusik.h"
#include "shell/param/ParamPath.h"
#include "shell/param/ParamSchreiben.h"
#include "shell/param/ParamThumbnail.h"
#include "shell/param/ParamUpdate.h"
#include "shell/param/ParamVollbild.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CParam::CParam(int nIDCaption, CParamAnschluss anschluss, QWidget* parent, int nSeite)
    : QDialog(parent)
    , m_anschluss(std::move(anschluss))
{
    setObjectName(u"sheet_param"_s);
    setWindowTitle(StringTable::load(nIDCaption));
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(u"param_tabs"_s);
    // All eleven tabs stay in sight, as on the property sheet users know.
    m_pTabs->setUsesScrollButtons(false);

    // Made and added in page order: the tab order is the page index callers pass.
    m_pAllgemein = new CParamAllgemein(m_anschluss, m_pTabs);
    m_pSchreiben = new CParamSchreiben(m_anschluss, m_pTabs);
    m_pFarben = new CParamFarben(m_anschluss, m_pTabs);
    m_pDiaShow = new CParamDiaShow(m_anschluss, m_pTabs);
    m_pMusik = new CParamMusik(m_anschluss, m_pTabs);
    m_pThumbnail = new CParamThumbnail(m_anschluss, m_pTabs);
    m_pVollbild = new CParamVollbild(m_anschluss, m_pTabs);
    m_pAnzeige = new CParamAnzeige(m_anschluss, m_pTabs);
    m_pUpdate = new CParamUpdate(m_anschluss, m_pTabs);
    m_pPath = new CParamPath(m_anschluss, m_pTabs);
    m_pImport = new CParamImport(m_anschluss, m_pTabs);
    m_seiten = {
        m_pAllgemein,
        m_pSchreiben,
        m_pFarben,
        m_pDiaShow,
        m_pMusik,
        m_pThumbnail,
        m_pVollbild,
        m_pAnzeige,
        m_pUpdate,
        m_pPath,
        m_pImport,
    };
    for (CParamSeite* pSeite : m_seiten) {
        m_pTabs->addTab(pSeite, pSeite->Caption());
        connect(pSeite, &CParamSeite::modifiedGeaendert, this, &CParam::ZeigeModified);
    }

    m_pKnoepfe = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    m_pKnoepfe->button(QDialogButtonBox::Ok)->setText(u"OK"_s);
    m_pKnoepfe->button(QDialogButtonBox::Cancel)->setText(u"Abbrechen"_s);
    m_pKnoepfe->button(QDialogButtonBox::Apply)->setText(u"Übernehmen"_s);
    connect(m_pKnoepfe, &QDialogButtonBox::accepted, this, &CParam::accept);
    connect(m_pKnoepfe, &QDialogButtonBox::rejected, this, &CParam::reject);
    connect(m_pKnoepfe->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &CParam::OnUebernehmen);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(m_pKnoepfe);
    // Room for the wrapped notes of the longest page.
    resize(sizeHint().expandedTo(QSize(760, 680)));

    if (nSeite < 0 || nSeite >= SEITEN_ANZAHL)
        nSeite = SEITE_ALLGEMEIN;
    m_pTabs->setCurrentIndex(nSeite);
    OnSeitenwechsel(nSeite);
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CParam::OnSeitenwechsel);
    ZeigeModified();
}

CParam::~CParam()
{
    // The pages die with the tab widget after this object's members; a tab change while they
    // go must not reach the page list any more.
    disconnect(m_pTabs, nullptr, this, nullptr);
    for (CParamSeite* pSeite : m_seiten)
        disconnect(pSeite, nullptr, this, nullptr);
}

int CParam::Zeige(QWidget* parent, const CParamAnschluss& anschluss, int nSeite)
{
    if (anschluss.pDoc)
        anschluss.pDoc->UpdateAllViews(nullptr, ViewHint::TEXTE_SPEICHERN);
    CParam sheet(Res::IDS_EINSTELLUNGEN, anschluss, parent, nSeite);
    return sheet.DoModal();
}

CParamSeite* CParam::Seite(int nIndex) const
{
    return nIndex >= 0 && nIndex < int(m_seiten.size()) ? m_seiten[size_t(nIndex)] : nullptr;
}

QAbstractButton* CParam::OkKnopf() const
{
    return m_pKnoepfe->button(QDialogButtonBox::Ok);
}

QAbstractButton* CParam::AbbrechenKnopf() const
{
    return m_pKnoepfe->button(QDialogButtonBox::Cancel);
}

QAbstractButton* CParam::UebernehmenKnopf() const
{
    return m_pKnoepfe->button(QDialogButtonBox::Apply);
}

void CParam::OnSeitenwechsel(int nIndex)
{
    if (CParamSeite* pSeite = Seite(nIndex))
        pSeite->Erzeugen();
}

bool CParam::Anwenden()
{
    // Every shown page checks its fields before any page writes, so a refusal leaves the
    // INI as it was.
    for (size_t i = 0; i < m_seiten.size(); ++i) {
        CParamSeite* pSeite = m_seiten[i];
        if (pSeite->IsErzeugt() && !pSeite->Pruefen()) {
            m_pTabs->setCurrentIndex(int(i));
            return false;
        }
    }
    for (size_t i = 0; i < m_seiten.size(); ++i) {
        CParamSeite* pSeite = m_seiten[i];
        if (pSeite->IsErzeugt() && !pSeite->OnApply()) {
            m_pTabs->setCurrentIndex(int(i));
            return false;
        }
    }
    for (CParamSeite* pSeite : m_seiten)
        pSeite->SetModified(false);
    return true;
}

void CParam::accept()
{
    if (Anwenden())
        QDialog::accept();
}

void CParam::OnUebernehmen()
{
    Anwenden();
}

void CParam::ZeigeModified()
{
    bool bModified = false;
    for (const CParamSeite* pSeite : m_seiten)
        bModified = bModified || (pSeite->IsErzeugt() && pSeite->IsModified());
    UebernehmenKnopf()->setEnabled(bModified);
}

QString CParam::OnParamToolTip(int nID)
{
    if (nID == 0)
        return QString();
    const QString strText = StringTable::load(nID).left(255);
    const qsizetype nErste = strText.indexOf(u'\n');
    if (nErste < 0)
        return QString();
    QString strTip = strText.mid(nErste + 1);
    const qsizetype nZweite = strTip.indexOf(u'\n');
    if (nZweite >= 0)
        strTip.truncate(nZweite);
    // The string table keeps a break inside a tip as CR; Qt's tips break at LF.
    strTip.replace(u'\r', u'\n');
    return strTip;
}

void CParam::SetzeToolTips(QWidget* pSeite)
{
    static const QRegularExpression kName(u"^ctl_(\\d+)$"_s);
    for (QWidget* pCtl : pSeite->findChildren<QWidget*>()) {
        const QRegularExpressionMatch treffer = kName.match(pCtl->objectName());
        if (!treffer.hasMatch())
            continue;
        const QString strTip = OnParamToolTip(treffer.captured(1).toInt());
        if (!strTip.isEmpty())
            pCtl->setToolTip(strTip);
    }
}
