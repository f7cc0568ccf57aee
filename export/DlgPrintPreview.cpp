/*
 * Asks which pictures to output and in what form, and returns the chosen action as the dialog's
 * result code. The constructor only builds and connects the widgets; the counts and the stored
 * choices reach the controls in OnInitDialog, which DoModal therefore calls before exec. Both
 * action buttons end in Beenden, which saves the two radio choices before it closes, while
 * cancelling goes straight to reject. The two set-up hooks run with the dialog still open.
 */
#include "export/DlgPrintPreview.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "export/ExportIds.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Sets the object name from the control's number, for example ctl_1374, and returns the pointer
// with its own type, so creation, naming and assignment fit into one expression.
template<typename T> T* PpNummeriert(T* pWidget, int nId)
{
    pWidget->setObjectName(u"ctl_%1"_s.arg(nId));
    return pWidget;
}

} // namespace

CDlgPrintPreview::CDlgPrintPreview(qsizetype nAngezeigt, qsizetype nMarkiert, PrivateProfile& ini,
    bool bVorschau, std::function<void()> druckerEinrichten, std::function<void()> seiteEinrichten,
    QWidget* parent)
    : QDialog(parent)
    , m_nAngezeigt(nAngezeigt)
    , m_nMarkiert(nMarkiert)
    , m_ini(ini)
    , m_bVorschau(bVorschau)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_PRINT_PREVIEW));
    setWindowTitle(u"Drucken / Seitenansicht"_s);
    m_pAlle = PpNummeriert(new QRadioButton(this), Res::IDC_PP_ALLE);
    m_pMarkiert = PpNummeriert(new QRadioButton(this), Res::IDC_PP_MARKIERT);
    m_pMiniaturen = PpNummeriert(new QRadioButton(u"Als Miniaturbilder"_s, this), Res::IDC_PP_MINIATUREN);
    m_pGrosse = PpNummeriert(new QRadioButton(u"Als große Bilder"_s, this), Res::IDC_PP_GROSSE_BILDER);
    m_pDrucken = PpNummeriert(new QPushButton(u"Drucken"_s, this), Res::IDC_PP_DRUCKEN);
    m_pSeitenansicht = PpNummeriert(new QPushButton(u"Seitenansicht"_s, this), Res::IDC_PP_SEITENANSICHT);
    auto* pEinrichten
        = PpNummeriert(new QPushButton(u"Druckereinrichtung ..."_s, this), Res::IDC_PP_DRUCKEREINRICHTUNG);
    auto* pSeite
        = PpNummeriert(new QPushButton(u"Seite einrichten ..."_s, this), Res::IDC_PP_SEITE_EINRICHTEN);
    auto* pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    pAbbrechen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL));
    // The hooks must be tested here, while they still hold their targets: the connects below move
    // them into lambdas, and a moved-from std::function has an unspecified state.
    pSeite->setEnabled(bool(seiteEinrichten));
    pEinrichten->setEnabled(bool(druckerEinrichten));

    // Two groups of their own, so the two questions' radios never exclude each other.
    auto* welche = new QButtonGroup(this);
    welche->addButton(m_pAlle);
    welche->addButton(m_pMarkiert);
    auto* wie = new QButtonGroup(this);
    wie->addButton(m_pMiniaturen);
    wie->addButton(m_pGrosse);

    auto* pWelche = new QGroupBox(this);
    auto* welcheSpalte = new QVBoxLayout(pWelche);
    welcheSpalte->addWidget(m_pAlle);
    welcheSpalte->addWidget(m_pMarkiert);
    auto* pWie = new QGroupBox(this);
    auto* wieSpalte = new QVBoxLayout(pWie);
    wieSpalte->addWidget(m_pMiniaturen);
    wieSpalte->addWidget(m_pGrosse);
    auto* links = new QVBoxLayout;
    links->addWidget(pWelche);
    links->addWidget(pWie);
    auto* knoepfe = new QVBoxLayout;
    for (QPushButton* pKnopf : { m_pDrucken, m_pSeitenansicht, pEinrichten, pSeite, pAbbrechen })
        knoepfe->addWidget(pKnopf);
    knoepfe->addStretch(1);
    auto* zeile = new QHBoxLayout(this);
    zeile->addLayout(links, 1);
    zeile->addLayout(knoepfe);

    connect(m_pDrucken, &QPushButton::clicked, this, [this] { Beenden(Res::IDC_PP_DRUCKEN); });
    connect(m_pSeitenansicht, &QPushButton::clicked, this, [this] { Beenden(Res::IDC_PP_SEITENANSICHT); });
    connect(pAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Calling an empty std::function throws, so a missing hook gets no connection at all, besides
    // its disabled button.
    if (druckerEinrichten)
        connect(pEinrichten, &QPushButton::clicked, this, [f = std::move(druckerEinrichten)] { f(); });
    if (seiteEinrichten)
        connect(pSeite, &QPushButton::clicked, this, [f = std::move(seiteEinrichten)] { f(); });
}

CDlgPrintPreview::~CDlgPrintPreview() = default;

void CDlgPrintPreview::OnInitDialog()
{
    using namespace SettingsKeys;
    m_pAlle->setText(u"Alle angezeigten Bilder (Anzahl = %1)"_s.arg(m_nAngezeigt));
    m_pMarkiert->setText(u"Alle markierten Bilder (Anzahl = %1)"_s.arg(m_nMarkiert));
    // A stored 1 counts only while something is marked. With 12 shown and 0 marked pictures it is
    // ignored: "Alle" is checked, the other radio is disabled, and leaving through an action
    // button then stores 0.
    const bool bNurMarkiert = CIniFile::GetInt(m_ini, PrintPreview::NurMarkiert) == 1 && m_nMarkiert > 0;
    m_pMarkiert->setEnabled(m_nMarkiert > 0);
    (bNurMarkiert ? m_pMarkiert : m_pAlle)->setChecked(true);
    (CIniFile::GetInt(m_ini, PrintPreview::Thumbnail) == 1 ? m_pGrosse : m_pMiniaturen)->setChecked(true);
    // Enter acts as the button of the action the dialog was opened for.
    m_pDrucken->setDefault(!m_bVorschau);
    m_pSeitenansicht->setDefault(m_bVorschau);
    (m_bVorschau ? m_pSeitenansicht : m_pDrucken)->setFocus();
}

int CDlgPrintPreview::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDlgPrintPreview::Beenden(int nErgebnis)
{
    using namespace SettingsKeys;
    // Both keys are written before done ends the modal loop, because the caller goes on with the
    // same INI object as soon as DoModal returns. The return values of the writes are not looked
    // at, so the dialog closes either way.
    CIniFile::WriteInt(m_ini, PrintPreview::NurMarkiert, m_pMarkiert->isChecked() ? 1 : 0);
    CIniFile::WriteInt(m_ini, PrintPreview::Thumbnail, m_pGrosse->isChecked() ? 1 : 0);
    done(nErgebnis);
}
