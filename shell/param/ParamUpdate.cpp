/*
 * Edits two texts, the update folder and the server address, and writes back only what was edited.
 * Each field has its own changed flag, set through its textChanged signal, so applying one leaves
 * the stored value of the other alone. OnInitDialog and OnApply both end with the flags cleared.
 */
#include "shell/param/ParamUpdate.h"

#include "shell/ShellIds.h"
#include "ui/controls/MyStaticTitel.h"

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
    auto* titel = Titel(
        u"Wenn im Aktualisierungsverzeichnis eine neuere Version der Korvinax steht, so wird beim nächsten "
        u"Start diese neuere Version auf den lokalen Rechner kopiert.\nDas Aktualisierungsverzeichnis sollte "
        u"ein Netzwerkverzeichnis sein."_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titel);
    // m_pPfad is null until it is passed to this call; the connect below relies on it being set.
    layout->addLayout(OrdnerZeile(
        u"Aktualisierungsverzeichnis"_s, Res::IDC_UPDATE_PFAD, Res::IDC_UPDATE_WAEHLEN, m_pPfad, m_pWaehlen));
    m_pServer = new QLineEdit(this);
    m_pServer->setObjectName(CtlName(Res::IDC_UPDATE_SERVER));
    m_pServer->setPlaceholderText(QString::fromUtf8(UPDATE::Server.defaultValue));
    auto* serverZeile = new QHBoxLayout;
    serverZeile->addWidget(new QLabel(u"Updateserver"_s, this));
    serverZeile->addWidget(m_pServer, 1);
    layout->addLayout(serverZeile);
    layout->addStretch(1);

    connect(m_pPfad, &QLineEdit::textChanged, this, &CParamUpdate::OnEdit);
    connect(m_pServer, &QLineEdit::textChanged, this, [this] {
        m_bServerGeaendert = true;
        SetModified(true);
    });
}

CParamUpdate::~CParamUpdate() = default;

void CParamUpdate::OnInitDialog()
{
    m_pPfad->setText(LiesText(UPDATE::Path));
    m_pServer->setText(LiesText(UPDATE::Server));
    // setText emits textChanged when the text differs, which sets the flags through the handlers
    // above. Clearing them has to come after both calls, or OnApply would write untouched values.
    m_bGeaendert = false;
    m_bServerGeaendert = false;
}

void CParamUpdate::OnEdit()
{
    m_bGeaendert = true;
    SetModified(true);
}

bool CParamUpdate::OnApply()
{
    if (m_bGeaendert)
        SchreibeText(UPDATE::Path, m_pPfad->text());
    // Blanks around the address are dropped on storing, but the field itself keeps them.
    if (m_bServerGeaendert)
        SchreibeText(UPDATE::Server, m_pServer->text().trimmed());
    m_bGeaendert = false;
    m_bServerGeaendert = false;
    return true;
}
