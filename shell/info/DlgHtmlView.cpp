#include "shell/info/DlgHtmlView.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "shell/info/KurzhilfeBilder.h"
#include "shell/services/ProfileDienste.h"

#include <QtCore/QUrl>
#include <QtGui/QPalette>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The page's links in RGB(16, 16, 255), visited or not.
const QColor kLinkFarbe(16, 16, 255);

// A browser that takes the page's pictures from the program's own drawings and never
// follows a link by itself: the window decides what a link does.
class KurzhilfeBrowser : public QTextBrowser
{
public:
    explicit KurzhilfeBrowser(QWidget* parent)
        : QTextBrowser(parent)
    {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette farben = palette();
        farben.setColor(QPalette::Link, kLinkFarbe);
        farben.setColor(QPalette::LinkVisited, kLinkFarbe);
        setPalette(farben);
        document()->setDefaultStyleSheet(u"a { color: %1; }"_s.arg(kLinkFarbe.name()));
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type == QTextDocument::ImageResource) {
            const QImage bild = CKurzhilfeBilder::Bild(name.fileName());
            if (!bild.isNull())
                return bild;
        }
        return {};
    }
};

} // namespace

CDlgHtmlView::CDlgHtmlView(QObject* owner, PrivateProfile* profil)
    : CModelessMain(owner)
    , m_pProfil(profil)
{
}

CDlgHtmlView::~CDlgHtmlView()
{
    DestroyWindow();
}

PrivateProfile* CDlgHtmlView::profil() const
{
    return m_pProfil ? m_pProfil : CIniFile::ProgramProfile();
}

bool CDlgHtmlView::Show(QWidget* pOwner, int nIDHtml, int nIDTitel)
{
    m_nIDHtml = nIDHtml;
    m_nIDTitel = nIDTitel;
    if (QDialog* fenster = GetWindow()) {
        if (m_pOwner == pOwner) {
            fenster->showNormal();
            fenster->raise();
            fenster->activateWindow();
            return fenster->isVisible();
        }
        DestroyWindow();
    }
    if (!CreateHtmlView(pOwner))
        return false;
    GetWindow()->show();
    return GetWindow()->isVisible();
}

bool CDlgHtmlView::CreateHtmlView(QWidget* pOwner)
{
    m_pOwner = pOwner;
    if (!Create(Res::IDD_HTMLVIEW, nullptr, 0, 0, 0, pOwner))
        return false;
    m_pBrowser->setHtml(CKurzhilfeBilder::Seite(m_nIDHtml));
    GetWindow()->setWindowTitle(StringTable::load(m_nIDTitel));
    int nShow = 1;
    if (PrivateProfile* ini = profil())
        nShow = CIniFile::GetInt(*ini, SettingsKeys::Kurzhilfe::Show);
    m_bNichtWieder = nShow == 0;
    UpdateData(false);
    return true;
}

void CDlgHtmlView::OnCreateControls(QWidget& inhalt)
{
    m_pBrowser = new KurzhilfeBrowser(&inhalt);
    m_pBrowser->setObjectName(u"ctl_%1"_s.arg(Res::IDC_HTML_PLATZ));
    m_pBox
        = new QCheckBox(u"Dieses Fenster beim nächsten Start der Korvinax nicht wieder anzeigen."_s, &inhalt);
    m_pBox->setObjectName(u"ctl_%1"_s.arg(Res::IDC_NICHT_WIEDER_ANZEIGEN));
    auto* schliessen = new QPushButton(u"Fenster schließen"_s, &inhalt);
    schliessen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDOK));
    schliessen->setDefault(true);
    QObject::connect(schliessen, &QPushButton::clicked, GetWindow(), &QDialog::accept);
    QObject::connect(m_pBrowser.data(), &QTextBrowser::anchorClicked, this, &CDlgHtmlView::OnLink);

    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(schliessen);
    auto* layout = new QVBoxLayout(&inhalt);
    layout->addWidget(m_pBrowser, 1);
    layout->addWidget(m_pBox);
    layout->addLayout(unten);
    inhalt.resize(520, 400);
}

bool CDlgHtmlView::UpdateData(bool bSaveAndValidate)
{
    if (!m_pBox)
        return true;
    if (bSaveAndValidate)
        m_bNichtWieder = m_pBox->isChecked();
    else
        m_pBox->setChecked(m_bNichtWieder);
    return true;
}

void CDlgHtmlView::OnOK()
{
    UpdateData(true);
    if (PrivateProfile* ini = profil())
        ProfileDienste(*ini).WriteProfileIntChecked(u"Kurzhilfe"_s, u"Show"_s, m_bNichtWieder ? 0 : 1);
    CModelessMain::OnOK();
}

int CDlgHtmlView::LinkBefehl(const QUrl& url)
{
    if (url.scheme() != u"app")
        return 0;
    const QString name = url.path();
    if (name == u"ok")
        return CRueckmeldung::IDOK;
    if (name == u"new")
        return Res::ID_DATENBANKVERWALTUNG;
    if (name == u"open")
        return Res::ID_DATENBANK_AUSWAEHLEN;
    if (name == u"search")
        return Res::ID_BILDER_SUCHEN;
    if (name == u"help")
        return Res::ID_HELP_FINDER;
    return 0;
}

void CDlgHtmlView::OnLink(const QUrl& url)
{
    const int nID = LinkBefehl(url);
    if (nID == CRueckmeldung::IDOK) {
        if (QDialog* fenster = GetWindow())
            fenster->accept();
        return;
    }
    if (nID != 0 && m_befehl)
        m_befehl(nID);
}
