/*
 * Builds the settings sheet and applies its pages in two phases, checking first and writing
 * second. The constructor completes the attachment, creates the pages and places them by page
 * index in an array from which the tabs are filled; later steps walk this array and skip its empty
 * slots. Switching tabs lets a page load itself, and from then on it takes part in checking,
 * applying and the state of the apply button. A small table of factories, filled before the sheet
 * opens, supplies the optional pages.
 */
#include "shell/param/Param.h"

#include "core/services/ViewHints.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/param/ParamAllgemein.h"
#include "shell/param/ParamAnzeige.h"
#include "shell/param/ParamFarben.h"
#include "shell/param/ParamPath.h"
#include "shell/param/ParamSchreiben.h"
#include "shell/param/ParamThumbnail.h"
#include "shell/param/ParamUpdate.h"
#include "ui/dialogs/DlgDatumsformat.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

void ParamSeitenFabriken::SetzeSeite(int nSeite, SeitenFabrik fabrik)
{
    // A debug build stops on a bad index; a release build, where the assertion is compiled out,
    // ignores the call.
    Q_ASSERT(nSeite >= 0 && nSeite < ParamSeiten::SEITEN_ANZAHL);
    if (nSeite >= 0 && nSeite < ParamSeiten::SEITEN_ANZAHL)
        m_fabriken[size_t(nSeite)] = std::move(fabrik);
}

const IEinstellungenAnschluss::SeitenFabrik& ParamSeitenFabriken::Fabrik(int nSeite) const
{
    // The method returns a reference, so the empty factory has to outlive the call; the sheet's
    // constructor tests it as false.
    static const SeitenFabrik kKeine;
    return nSeite >= 0 && nSeite < ParamSeiten::SEITEN_ANZAHL ? m_fabriken[size_t(nSeite)] : kKeine;
}

CParam::CParam(int nIDCaption, CParamAnschluss anschluss, QWidget* parent, int nSeite)
    : QDialog(parent)
    , m_anschluss(std::move(anschluss))
{
    setObjectName(u"sheet_param"_s);
    // The date-format dialog of the "Vollbild" page is the shell's.
    if (!m_anschluss.datumsformatDialog)
        m_anschluss.datumsformatDialog = [](QWidget* pParent, int nStart) -> std::optional<int> {
            CDlgDatumsformat dlg(pParent);
            dlg.m_nFormat = nStart;
            if (dlg.DoModal() != QDialog::Accepted)
                return std::nullopt;
            return dlg.m_nFormat;
        };
    setWindowTitle(StringTable::load(nIDCaption));
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(u"param_tabs"_s);
    // All eleven tabs stay in sight, as on the property sheet users know.
    m_pTabs->setUsesScrollButtons(false);

    // The general pages, and the feature pages whose libraries attached them.
    m_pAllgemein = new CParamAllgemein(m_anschluss, m_pTabs);
    // The pages get the member m_anschluss, not the parameter: that one has been moved from and
    // ends with the constructor, while the pages keep their reference.
    m_pSchreiben = new CParamSchreiben(m_anschluss, m_pTabs);
    m_pFarben = new CParamFarben(m_anschluss, m_pTabs);
    m_pThumbnail = new CParamThumbnail(m_anschluss, m_pTabs);
    m_pAnzeige = new CParamAnzeige(m_anschluss, m_pTabs);
    m_pUpdate = new CParamUpdate(m_anschluss, m_pTabs);
    m_pPath = new CParamPath(m_anschluss, m_pTabs);
    m_seiten[SEITE_ALLGEMEIN] = m_pAllgemein;
    m_seiten[SEITE_SCHREIBEN] = m_pSchreiben;
    m_seiten[SEITE_FARBEN] = m_pFarben;
    m_seiten[SEITE_THUMBNAIL] = m_pThumbnail;
    m_seiten[SEITE_ANZEIGE] = m_pAnzeige;
    m_seiten[SEITE_UPDATE] = m_pUpdate;
    m_seiten[SEITE_PATH] = m_pPath;
    for (const int nFeature : { SEITE_DIASHOW, SEITE_MUSIK, SEITE_VOLLBILD, SEITE_IMPORT })
        if (const auto& fabrik = m_anschluss.seiten.Fabrik(nFeature))
            m_seiten[size_t(nFeature)] = fabrik(m_anschluss, m_pTabs);
    // Added in page order, so the tabs keep the order of the page indexes.
    for (CParamSeite* pSeite : m_seiten) {
        // A null slot gets no tab, so tab and page indexes can differ: without all four feature
        // pages, page 5 sits at tab 3. Code that needs a page therefore goes by widget or by this
        // array.
        if (!pSeite)
            continue;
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

    if (!Seite(nSeite))
        nSeite = SEITE_ALLGEMEIN;
    ZeigeSeite(nSeite);
    // The signal is connected only after this call, so the front page is loaded here directly. The
    // signal alone would not do for page 0: it is already current, and setCurrentWidget then emits
    // nothing.
    OnSeitenwechsel(m_pTabs->currentIndex());
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CParam::OnSeitenwechsel);
    ZeigeModified();
}

CParam::~CParam()
{
    // The pages die with the tab widget after this object's members; a tab change while they
    // go must not reach the page list any more.
    disconnect(m_pTabs, nullptr, this, nullptr);
    // ZeigeModified reads the page array and the button box, so the pages' modified signal is cut
    // as well.
    for (CParamSeite* pSeite : m_seiten)
        if (pSeite)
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

bool CParam::ZeigeSeite(int nIndex)
{
    CParamSeite* pSeite = Seite(nIndex);
    if (!pSeite)
        return false;
    m_pTabs->setCurrentWidget(pSeite);
    return true;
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

void CParam::OnSeitenwechsel(int nTab)
{
    // The tab's index, which is the page index only while every page has its tab.
    if (auto* pSeite = qobject_cast<CParamSeite*>(m_pTabs->widget(nTab)))
        pSeite->Erzeugen();
}

bool CParam::Anwenden()
{
    // Every shown page checks its fields before any page writes, so a refusal leaves the
    // INI as it was.
    for (CParamSeite* pSeite : m_seiten) {
        // Pages not yet shown are left out of both loops: they have not read their settings, so
        // their fields must not be written back.
        if (pSeite && pSeite->IsErzeugt() && !pSeite->Pruefen()) {
            m_pTabs->setCurrentWidget(pSeite);
            return false;
        }
    }
    for (CParamSeite* pSeite : m_seiten) {
        // Runs only after every check has passed, because a page may write values its Pruefen
        // stored, as CParamAllgemein does. A refusal here comes after earlier pages have applied,
        // and no modified flag is cleared then.
        if (pSeite && pSeite->IsErzeugt() && !pSeite->OnApply()) {
            m_pTabs->setCurrentWidget(pSeite);
            return false;
        }
    }
    for (CParamSeite* pSeite : m_seiten)
        if (pSeite)
            pSeite->SetModified(false);
    return true;
}

void CParam::accept()
{
    // On a refusal QDialog::accept is not called, so the sheet stays open with the refusing page
    // in front.
    if (Anwenden())
        QDialog::accept();
}

void CParam::OnUebernehmen()
{
    Anwenden();
}

void CParam::ZeigeModified()
{
    // Starts from false, so the button is disabled when no shown page is modified; the constructor
    // calls this once to set that first state.
    bool bModified = false;
    for (const CParamSeite* pSeite : m_seiten)
        bModified = bModified || (pSeite && pSeite->IsErzeugt() && pSeite->IsModified());
    UebernehmenKnopf()->setEnabled(bModified);
}

QString CParam::OnParamToolTip(int nID)
{
    return CParamSeite::OnParamToolTip(nID);
}

void CParam::SetzeToolTips(QWidget* pSeite)
{
    CParamSeite::SetzeToolTips(pSeite);
}
