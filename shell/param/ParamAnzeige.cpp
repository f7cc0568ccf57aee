/*
 * Lets the user pick how thumbnails and large pictures are interpolated, and makes a new choice
 * visible in the open picture view. OnInitDialog fills both combos from kModi and selects the
 * stored numbers. A user's pick sets that combo's flag and marks the page. OnApply then works
 * combo by combo: store the number, call Auffrischen, clear the flag. Auffrischen reads those same
 * flags to decide which view needs a hint, so this order matters.
 */
#include "shell/param/ParamAnzeige.h"

#include "core/list/BildArray.h"
#include "core/services/ViewHints.h"
#include "shell/ShellIds.h"
#include "shell/doc/KorvinaxDoc.h"
#include "shell/param/ParamAnschluss.h"
#include "shell/views/BildView.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

// The number, not the position, is what gets stored. "Standard" has to stay first, because Fuelle
// falls back to index 0.
const CParamAnzeige::Modus CParamAnzeige::kModi[8] = {
    { u"Standard", 0 },
    { u"niedrige Qualität", 1 },
    { u"hohe Qualität", 2 },
    { u"Bilinear", 3 },
    { u"Bicubic", 4 },
    { u"Pixel", 5 },
    { u"Bilinear (hohe Qualität)", 6 },
    { u"Bicubic (hohe Qualität)", 7 },
};

CParamAnzeige::CParamAnzeige(const CParamAnschluss& anschluss, QWidget* parent)
    : CParamSeite(Res::IDD_PARAM_ANZEIGE, u"Anzeigemode"_s, anschluss, parent)
    , m_param(anschluss)
{
    auto* thumb = new QGroupBox(u"Miniaturbilder"_s, this);
    m_pThumb = new QComboBox(thumb);
    m_pThumb->setObjectName(CtlName(Res::IDC_MODE_THUMB));
    (new QVBoxLayout(thumb))->addWidget(m_pThumb);
    auto* big = new QGroupBox(u"Große Bilder"_s, this);
    m_pBig = new QComboBox(big);
    m_pBig->setObjectName(CtlName(Res::IDC_MODE_BIG));
    (new QVBoxLayout(big))->addWidget(m_pBig);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(thumb);
    layout->addWidget(big);
    layout->addStretch(1);

    // Only the user's choices count: filling the lists happens before these connections act
    // (activated is never sent for a change made by the program).
    connect(m_pThumb, &QComboBox::activated, this, [this] {
        m_bThumbGeaendert = true;
        SetModified(true);
    });
    connect(m_pBig, &QComboBox::activated, this, [this] {
        m_bBigGeaendert = true;
        SetModified(true);
    });
}

CParamAnzeige::~CParamAnzeige() = default;

void CParamAnzeige::Fuelle(QComboBox* pCombo, int nWert)
{
    pCombo->clear();
    for (const Modus& modus : kModi)
        pCombo->addItem(QString::fromUtf16(modus.text), modus.nNummer);
    pCombo->setCurrentIndex(0);
    // A stored 4 is found at index 4 and selects "Bicubic"; a stored 9 gives -1 and leaves index 0
    // selected.
    const int nIndex = pCombo->findData(nWert);
    if (nIndex >= 0)
        pCombo->setCurrentIndex(nIndex);
}

void CParamAnzeige::OnInitDialog()
{
    Fuelle(m_pThumb, LiesInt(Anzeige::ModeThumb));
    Fuelle(m_pBig, LiesInt(Anzeige::ModeBig));
    m_bBigGeaendert = false;
    m_bThumbGeaendert = false;
}

bool CParamAnzeige::OnApply()
{
    // Without a selection currentData() is invalid and toInt() would give 0, which would be stored
    // as "Standard".
    if (m_bThumbGeaendert && m_pThumb->currentIndex() >= 0) {
        SchreibeInt(Anzeige::ModeThumb, m_pThumb->currentData().toInt());
        Auffrischen();
        // Cleared after Auffrischen, which would otherwise see no change and send no hint.
        m_bThumbGeaendert = false;
    }
    if (m_bBigGeaendert && m_pBig->currentIndex() >= 0) {
        SchreibeInt(Anzeige::ModeBig, m_pBig->currentData().toInt());
        Auffrischen();
        m_bBigGeaendert = false;
    }
    return true;
}

void CParamAnzeige::Auffrischen()
{
    CKorvinaxDoc* pDoc = m_param.pDoc;
    // An empty list has nothing to redraw, and the page also works without a document.
    if (!pDoc || pDoc->GetBilder().IsEmpty())
        return;
    const CBildView* pView = pDoc->FindView<CBildView>();
    if (!pView)
        return;
    if (pView->GetModus() == CBildView::MODUS_GITTER && m_bThumbGeaendert) {
        pDoc->UpdateAllViews(nullptr, ViewHint::LISTE);
    } else if (pView->GetModus() == CBildView::MODUS_EINZELBILD && m_bBigGeaendert) {
        HintObjekt objekt;
        // The hint carries the picture now on display, so the views can tell which one is meant.
        objekt.pBild = pView->GetBild();
        pDoc->UpdateAllViews(nullptr, ViewHint::BILD, objekt);
    }
}
