/*
 * Gives access to the two quality settings for writing pictures and to the switch for embedded
 * thumbnails. The quality buttons are bound to their INI keys in OnInitDialog and then work on
 * their own, so m_bGeaendert concerns the check box alone. A click on the box sets the flag, and
 * OnApply then stores the state and passes it on to the running program.
 */
#include "shell/param/ParamSchreiben.h"

#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/param/ParamAnschluss.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/controls/MyStaticTitel.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

namespace {

// The hint beside check box 1438: dark blue (COLORREF 0x800000) on the page's background.
const QColor kHinweisFarbe = ColorRef(0x800000u).toQColor();

// The string ends with a line break that only made room below the text.
QString HinweisText()
{
    return StringTable::load(Res::IDS_MINIATUR_AUS_DATEI).trimmed();
}

} // namespace

CParamSchreiben::CParamSchreiben(const CParamAnschluss& anschluss, QWidget* parent)
    : CParamSeite(Res::IDD_PARAM_SCHREIBEN, u"Bildqualität"_s, anschluss, parent)
    , m_param(anschluss)
{
    auto* titel = Titel(u"Hinweis zur Bildqualität beim Schreiben einer Datei\n0 = schlechte "
                        u"Qualität, kleine Datei\n100 = gute Qualität, große Datei"_s,
        Res::IDC_QUALITAET_HINWEIS);

    auto* vollbild = new QGroupBox(u"Vollbild"_s, this);
    m_pVollbild = new CMyQualityButton(vollbild);
    m_pVollbild->setObjectName(CtlName(Res::IDC_QUALITAET_VOLLBILD));
    (new QVBoxLayout(vollbild))->addWidget(m_pVollbild);
    auto* miniatur = new QGroupBox(u"Miniaturbild"_s, this);
    m_pMiniatur = new CMyQualityButton(miniatur);
    m_pMiniatur->setObjectName(CtlName(Res::IDC_QUALITAET_MINIATUR));
    (new QVBoxLayout(miniatur))->addWidget(m_pMiniatur);

    m_pHinweis = new QLabel(this);
    m_pHinweis->setObjectName(CtlName(Res::IDC_MINIATUR_HINWEIS));
    m_pHinweis->setWordWrap(true);
    // The text is there before the first layout, so the label gets the height of its lines.
    m_pHinweis->setText(HinweisText());
    // Changes a copy of the label's own palette, so the other colour roles stay as they were.
    QPalette palette = m_pHinweis->palette();
    palette.setColor(QPalette::WindowText, kHinweisFarbe);
    m_pHinweis->setPalette(palette);
    m_pIntern = new QCheckBox(u"Miniaturbilder werden immer aus der Originaldatei gelesen (falls vorhanden) "
                              u"und nicht neu gebildet"_s,
        this);
    m_pIntern->setObjectName(CtlName(Res::IDC_MINIATUR_AUS_DATEI));

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(vollbild);
    knoepfe->addWidget(miniatur);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titel);
    layout->addLayout(knoepfe);
    layout->addWidget(m_pHinweis);
    layout->addWidget(m_pIntern);
    layout->addStretch(1);

    // clicked is sent for user actions, not for setChecked, so loading the stored value in
    // OnInitDialog does not mark the page as changed.
    connect(m_pIntern, &QCheckBox::clicked, this, &CParamSchreiben::OnIntern);
}

CParamSchreiben::~CParamSchreiben() = default;

void CParamSchreiben::OnInitDialog()
{
    // Any value other than 0 ticks the box. OnApply writes 1 or 0, so a stored 5 becomes 1 once a
    // changed page is applied with the box ticked.
    m_pIntern->setChecked(LiesInt(Write::Intern) != 0);
    m_pMiniatur->InitProfileKey(Write::ThumbnailQuality);
    m_pVollbild->InitProfileKey(Write::BitmapQuality);
    m_pHinweis->setText(HinweisText());
    m_bGeaendert = false;
}

void CParamSchreiben::OnIntern()
{
    // Set on every click without comparing with the stored value: ticking the box and clearing it
    // again still counts as a change.
    m_bGeaendert = true;
    SetModified(true);
}

bool CParamSchreiben::OnApply()
{
    if (!m_bGeaendert)
        return true;
    const bool bIntern = m_pIntern->isChecked();
    SchreibeInt(Write::Intern, bIntern ? 1 : 0);
    // The callback is optional. When none is set, just the key is written.
    if (m_param.setThumbnailIntern)
        m_param.setThumbnailIntern(bIntern);
    // A second apply without a new click then neither writes the key nor calls the callback again.
    m_bGeaendert = false;
    return true;
}
