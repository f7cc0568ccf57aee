/*
 * Runs one modeless window in two uses, the short help and the program's help, and m_seiten tells
 * them apart: it is empty for the short help and holds the page source for the help. Show and
 * ShowHilfe set that state first and then call CreateHtmlView, which sets up title, scroll bars
 * and box to suit it, so changing the use means making the window anew. The HTML control fetches
 * pictures and help pages through loadResource, and its commands come back through OnBefehl.
 */
#include "shell/info/DlgHtmlView.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/info/KurzhilfeBilder.h"
#include "shell/services/ProfileDienste.h"
#include "ui/html/MyHtmlCtrl.h"

#include <QtCore/QUrl>
#include <QtGui/QPalette>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The page's links in RGB(16, 16, 255), visited or not.
const QColor kLinkFarbe(16, 16, 255);

// The short help's control that takes the page's pictures from the program's own drawings
// and the help's pages from the window's page source.
class KurzhilfeBrowser : public CMyHtmlCtrl
{
public:
    // Takes the address of the page source, not a copy, so a source that ShowHilfe assigns later
    // is used without making the control again.
    KurzhilfeBrowser(QWidget* parent, const CDlgHtmlView::Seiten* seiten)
        : CMyHtmlCtrl(parent)
        , m_seiten(seiten)
    {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette farben = palette();
        farben.setColor(QPalette::Link, kLinkFarbe);
        farben.setColor(QPalette::LinkVisited, kLinkFarbe);
        setPalette(farben);
        // A default style sheet affects only HTML set after it, so it is set here, before a page
        // is loaded. The colour name comes out as "#1010ff".
        document()->setDefaultStyleSheet(u"a { color: %1; }"_s.arg(kLinkFarbe.name()));
    }

    // Does not pass on to the base class: what neither the drawings nor the page source supply
    // stays empty. Pictures are looked up by file name alone, pages by the path of the link,
    // without its fragment.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type == QTextDocument::ImageResource) {
            const QImage bild = CKurzhilfeBilder::Bild(name.fileName());
            if (!bild.isNull())
                return bild;
        }
        if (type == QTextDocument::HtmlResource && m_seiten && *m_seiten) {
            const QString html = (*m_seiten)(name.path());
            if (!html.isEmpty())
                return html;
        }
        return {};
    }

private:
    // The window's member: lives as long as the window that holds this control.
    const CDlgHtmlView::Seiten* m_seiten;
};

} // namespace

CDlgHtmlView::CDlgHtmlView(QObject* owner, PrivateProfile* profil)
    : CModelessMain(owner)
    , m_pProfil(profil)
{
}

CDlgHtmlView::~CDlgHtmlView()
{
    // Closed here, while m_seiten still exists, because the HTML control holds a pointer to it.
    DestroyWindow();
}

PrivateProfile* CDlgHtmlView::profil() const
{
    // Looked up at each use and may be null, so callers test the result.
    return m_pProfil ? m_pProfil : CIniFile::ProgramProfile();
}

CMyHtmlCtrl* CDlgHtmlView::Browser() const
{
    return m_pHtml;
}

bool CDlgHtmlView::Show(QWidget* pOwner, int nIDHtml, int nIDTitel)
{
    if (m_seiten) {
        // The help was shown by this object: the short help gets a window of its own.
        DestroyWindow();
        // Must be empty before CreateHtmlView runs, which would otherwise set up a help window.
        m_seiten = {};
    }
    m_nIDHtml = nIDHtml;
    m_nIDTitel = nIDTitel;
    if (QDialog* fenster = GetWindow()) {
        // An open window of the same owner keeps its page and the state of its box; only a newly
        // made one reads them again.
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
    // Create has to succeed before the controls are touched, since OnCreateControls makes them.
    if (!Create(Res::IDD_HTMLVIEW, nullptr, 0, 0, 0, pOwner))
        return false;
    if (m_seiten) {
        GetWindow()->setWindowTitle(m_strHilfeTitel);
        // The help: its pages scroll, and the box belongs to the short help alone.
        m_pHtml->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_pBox->hide();
        return true;
    }
    GetWindow()->setWindowTitle(StringTable::load(m_nIDTitel));
    m_pHtml->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pHtml->setHtml(CKurzhilfeBilder::Seite(m_nIDHtml));
    // Without an INI the value counts as 1, which leaves the box unchecked.
    int nShow = 1;
    if (PrivateProfile* ini = profil())
        nShow = CIniFile::GetInt(*ini, SettingsKeys::Kurzhilfe::Show);
    m_bNichtWieder = nShow == 0;
    UpdateData(false);
    return true;
}

bool CDlgHtmlView::ShowHilfe(QWidget* pOwner, const QString& strSeite, const QString& strTitel, Seiten seiten)
{
    // The page is asked for before anything changes, so an unknown page leaves an open window as
    // it was.
    if (!seiten || seiten(strSeite).isEmpty())
        return false;
    // Has to be read before m_seiten is replaced: afterwards a short-help window could no longer
    // be told from a help window, and it would keep its box and fixed scroll bars.
    const bool bWarHilfe = bool(m_seiten);
    m_seiten = std::move(seiten);
    m_nIDHtml = 0;
    m_strHilfeTitel = strTitel;
    if (GetWindow() && (m_pOwner != pOwner || !bWarHilfe))
        DestroyWindow();
    if (!GetWindow() && !CreateHtmlView(pOwner))
        return false;
    QDialog* fenster = GetWindow();
    fenster->setWindowTitle(m_strHilfeTitel);
    // The page shown already is made again: the menus may have changed since.
    if (m_pHtml->source() == QUrl(strSeite))
        m_pHtml->reload();
    else
        m_pHtml->setSource(QUrl(strSeite));
    fenster->showNormal();
    fenster->raise();
    fenster->activateWindow();
    return fenster->isVisible();
}

QString CDlgHtmlView::HilfeSeite() const
{
    // The short help is set as plain HTML, without a source, so m_seiten is tested first; the
    // control is null once its window is gone.
    return m_seiten && m_pHtml ? m_pHtml->source().path() : QString();
}

void CDlgHtmlView::OnCreateControls(QWidget& inhalt)
{
    m_pHtml = new KurzhilfeBrowser(&inhalt, &m_seiten);
    m_pHtml->setObjectName(u"ctl_%1"_s.arg(Res::IDC_HTML_PLATZ));
    m_pBox
        = new QCheckBox(u"Dieses Fenster beim nächsten Start der Korvinax nicht wieder anzeigen."_s, &inhalt);
    m_pBox->setObjectName(u"ctl_%1"_s.arg(Res::IDC_NICHT_WIEDER_ANZEIGEN));
    auto* schliessen = new QPushButton(u"Fenster schließen"_s, &inhalt);
    schliessen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDOK));
    schliessen->setDefault(true);
    // The window already exists when its controls are made, so its accept can be connected here.
    QObject::connect(schliessen, &QPushButton::clicked, GetWindow(), &QDialog::accept);
    QObject::connect(m_pHtml.data(), &CMyHtmlCtrl::Befehl, this, &CDlgHtmlView::OnBefehl);

    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(schliessen);
    auto* layout = new QVBoxLayout(&inhalt);
    layout->addWidget(m_pHtml, 1);
    layout->addWidget(m_pBox);
    layout->addLayout(unten);
    inhalt.resize(520, 400);
}

bool CDlgHtmlView::UpdateData(bool bSaveAndValidate)
{
    // Without a window there is no box, and m_bNichtWieder keeps its last value.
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
    // In the help the box is hidden, so its state must not reach the INI.
    if (m_seiten) {
        CModelessMain::OnOK();
        return;
    }
    // The box is read and the setting written before the base class closes the window. The value
    // is the opposite of the box: checked writes 0, unchecked 1.
    UpdateData(true);
    if (PrivateProfile* ini = profil())
        ProfileDienste(*ini).WriteProfileIntChecked(u"Kurzhilfe"_s, u"Show"_s, m_bNichtWieder ? 0 : 1);
    CModelessMain::OnOK();
}

int CDlgHtmlView::LinkBefehl(const QUrl& url)
{
    // QUrl puts the scheme in lower case, so "APP:ok" passes this test too; the path "ok" is then
    // looked up.
    if (url.scheme() != u"app")
        return 0;
    return CMyHtmlCtrl::BefehlFuer(url.path());
}

void CDlgHtmlView::OnBefehl(int nID)
{
    // "ok": the control accepts the window itself once this returns.
    if (nID != CRueckmeldung::IDOK && m_befehl)
        m_befehl(nID);
}
