/*
 * Offers the thumbnail sizes as radio buttons and turns the choice into a stored index and a new
 * cell size. The constructor builds one button per index, OnInitDialog checks the stored one, a
 * click only marks the page as changed, and OnApply writes first and notifies afterwards. The
 * button id is the size index throughout, so the button group, the settings and GetThumbnailSize
 * share one number without translation.
 */
#include "shell/param/ParamThumbnail.h"

#include "core/list/BildArray.h"
#include "core/services/ViewHints.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/param/ParamAnschluss.h"
#include "shell/start/StartupDecisions.h"
#include "shell/views/BildView.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

CParamThumbnail::CParamThumbnail(const CParamAnschluss& anschluss, QWidget* parent)
    : CParamSeite(Res::IDD_PARAM_THUMBNAIL, u"Miniaturbilder"_s, anschluss, parent)
    , m_param(anschluss)
{
    auto* gruppe = new QGroupBox(u"Größe der Miniaturbilder"_s, this);
    auto* raster = new QGridLayout(gruppe);
    m_pGroesse = new QButtonGroup(this);
    const StartupDecisions::ThumbnailBereich bereich = StartupDecisions::GetThumbnailSizeBereich();
    for (int i = bereich.min; i <= bereich.max; ++i) {
        const QSize groesse = StartupDecisions::GetThumbnailSize(i);
        auto* knopf = new QRadioButton(u"%1 * %2"_s.arg(groesse.width()).arg(groesse.height()), gruppe);
        knopf->setObjectName(CtlName(Res::IDC_THUMB_GROESSE_ERSTE + i));
        m_pGroesse->addButton(knopf, i);
        // Fills the grid column by column, seven rows each: index 6 lands in row 6 of column 0,
        // index 7 in row 0 of column 1.
        raster->addWidget(knopf, i % 7, i / 7);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gruppe);
    layout->addStretch(1);
    connect(m_pGroesse, &QButtonGroup::idClicked, this, &CParamThumbnail::OnGroesse);
}

CParamThumbnail::~CParamThumbnail() = default;

int CParamThumbnail::GetIndex() const
{
    return m_pGroesse->checkedId();
}

QRadioButton* CParamThumbnail::Knopf(int nIndex) const
{
    return qobject_cast<QRadioButton*>(m_pGroesse->button(nIndex));
}

void CParamThumbnail::OnInitDialog()
{
    int nIndex = LiesInt(Thumbnail::Size);
    const StartupDecisions::ThumbnailBereich bereich = StartupDecisions::GetThumbnailSizeBereich();
    // Keeps the index within the range the constructor built buttons for; outside it Knopf would
    // return null, which is dereferenced below.
    if (nIndex < bereich.min || nIndex > bereich.max)
        nIndex = StartupDecisions::kThumbnailIndexStandard;
    // setChecked does not emit idClicked, so showing the stored choice does not run OnGroesse.
    Knopf(nIndex)->setChecked(true);
    m_bGeaendert = false;
}

void CParamThumbnail::OnGroesse()
{
    m_bGeaendert = true;
    SetModified(true);
}

bool CParamThumbnail::OnApply()
{
    if (!m_bGeaendert)
        return true;
    const int nIndex = GetIndex();
    SchreibeInt(Thumbnail::Size, nIndex);
    m_bGeaendert = false;

    const CParamAnschluss& a = m_param;
    if (a.setThumbnailZelle)
        a.setThumbnailZelle(StartupDecisions::GetThumbnailSize(nIndex));
    // Without a document the index and the cell size are still applied; the steps below are
    // skipped.
    if (!a.pDoc)
        return true;
    if (a.updateThumbnailRange)
        a.updateThumbnailRange();
    const CBildView* pView = a.pDoc->FindView<CBildView>();
    if (!a.pDoc->GetBilder().IsEmpty() && pView && pView->GetModus() == CBildView::MODUS_GITTER)
        a.pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
    return true;
}
