/*
 * Settings page for the folder from which a newer program version is fetched. The constructor
 * builds and connects the controls, OnInitDialog loads the path, and OnApply stores it. Typing and
 * the folder dialog both end in the edit's textChanged signal, so OnEdit is the one place that
 * marks the page as changed.
 */
#include "shell/ParamUpdate.h"

#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "ui/FileDialogs.h"
#include "ui/MyStaticTitel.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

CParamUpdate::CParamUpdate(const CParamAnschluss& anschluss, QWidget* parent)
    : CParamSeite(Res::IDD_PARAM_UPDATE, u"Update"_s, anschluss, parent)
{
    auto* titel = new CMyStaticTitel(
        u"Wenn im Aktualisierungsverzeichnis eine neuere Version der Korvinax steht, so wird beim nächsten "
        u"Start diese neuere Version auf den lokalen Rechner kopiert.\nDas Aktualisierungsverzeichnis sollte "
        u"ein Netzwerkverzeichnis sein."_s,
        this);
    titel->setObjectName(CtlName(Res::IDC_TITEL));
    m_pPfad = new QLineEdit(this);
    m_pPfad->setObjectName(CtlName(Res::IDC_UPDATE_PFAD));
    m_pWaehlen = new QPushButton(u"..."_s, this);
    m_pWaehlen->setObjectName(CtlName(Res::IDC_UPDATE_WAEHLEN));

    auto* zeile = new QHBoxLayout;
    zeile->addWidget(new QLabel(u"Aktualisierungsverzeichnis"_s, this));
    zeile->addWidget(m_pPfad, 1);
    zeile->addWidget(m_pWaehlen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titel);
    layout->addLayout(zeile);
    layout->addStretch(1);

    // Connected before OnInitDialog runs, so loading the stored path can reach OnEdit as well.
    connect(m_pWaehlen, &QPushButton::clicked, this, &CParamUpdate::OnWaehlen);
    connect(m_pPfad, &QLineEdit::textChanged, this, &CParamUpdate::OnEdit);
}

CParamUpdate::~CParamUpdate() = default;

void CParamUpdate::OnInitDialog()
{
    m_pPfad->setText(LiesText(UPDATE::Path));
    // Must follow setText, which sets the flag through OnEdit whenever the loaded text differs
    // from the edit's content.
    m_bGeaendert = false;
}

void CParamUpdate::OnEdit()
{
    m_bGeaendert = true;
    SetModified(true);
}

void CParamUpdate::OnWaehlen()
{
    // Passed in as the current path and read back as the chosen folder.
    QString strOrdner = m_pPfad->text();
    if (!FileDialogs::BrowseForFolder(StringTable::load(Res::IDS_VERZEICHNIS_AUSWAEHLEN), strOrdner, this))
        return;
    // A folder that differs from the current text only in letter case counts as the same, and the
    // page stays unmarked.
    if (strOrdner.compare(m_pPfad->text(), Qt::CaseInsensitive) == 0)
        return;
    m_pPfad->setText(strOrdner); // marks the page changed
}

bool CParamUpdate::OnApply()
{
    // Without an edit since loading or the last apply, the key is not written.
    if (!m_bGeaendert)
        return true;
    SchreibeText(UPDATE::Path, m_pPfad->text());
    m_bGeaendert = false;
    return true;
}
