/*
 * Lets the user choose the shared folder and makes sure it exists before its path is stored.
 * OnInitDialog shows the stored path or the default from Standard, and any text change sets
 * m_bGeaendert. Pruefen creates the folder and reports a failure; OnApply stores the text without
 * checking it again, so Pruefen has to succeed first.
 */
#include "shell/param/ParamPath.h"

#include "core/diag/Rueckmeldung.h"
#include "core/util/UtilPfad.h"
#include "platform/ini/PrivateProfile.h"
#include "resources/StringIds.h"
#include "shell/ShellIds.h"
#include "shell/param/ParamAnschluss.h"
#include "ui/controls/MyStaticTitel.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace SettingsKeys;

CParamPath::CParamPath(const CParamAnschluss& anschluss, QWidget* parent)
    : CParamSeite(Res::IDD_PARAM_PATH, u"Verzeichnisse"_s, anschluss, parent)
    , m_param(anschluss)
{
    auto* titel = Titel(u"Das Globale Verzeichnis ist ein Verzeichnis, das für alle Datenbanken "
                        u"zum Speichern und Lesen von Dateien verwendet wird."_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titel);
    layout->addLayout(OrdnerZeile(
        u"Globales Verzeichnis"_s, Res::IDC_SHARED_PFAD, Res::IDC_SHARED_WAEHLEN, m_pPfad, m_pWaehlen));
    layout->addStretch(1);

    connect(m_pPfad, &QLineEdit::textChanged, this, &CParamPath::OnEdit);
}

CParamPath::~CParamPath() = default;

// An INI at /etc/app/app.ini gives "/etc/app/". Without a set folder and without an INI the result
// is empty.
QString CParamPath::Standard() const
{
    if (!m_param.strIniFolder.isEmpty())
        return m_param.strIniFolder;
    const PrivateProfile* ini = Ini();
    return ini ? QFileInfo(ini->filePath()).absolutePath() + u'/' : QString();
}

void CParamPath::OnInitDialog()
{
    const QString strPfad = LiesText(SharedPath::TextTreePath);
    m_pPfad->setText(strPfad.isEmpty() ? Standard() : strPfad);
    // Must come after setText, which sends textChanged and so runs OnEdit. Erzeugen takes back the
    // modified mark in the same way.
    m_bGeaendert = false;
}

void CParamPath::OnEdit()
{
    m_bGeaendert = true;
    SetModified(true);
}

bool CParamPath::OrdnerAnlegen(const QString& strOrdner)
{
    if (CUtilPfad::FileExists(strOrdner) == -1)
        return true;
    // The nearest folder that exists is where the first new folder would go.
    QString strEltern = QDir::cleanPath(QDir(strOrdner).absolutePath());
    // Climbs while nothing exists at the path: for /a/b/c with only /a present it goes to /a/b and
    // then /a, whose write bit is tested below.
    while (CUtilPfad::FileExists(strEltern) == 0) {
        const QString strHoeher = QFileInfo(strEltern).absolutePath();
        // The root is its own parent; without this stop the loop could run forever.
        if (strHoeher == strEltern)
            break;
        strEltern = strHoeher;
    }
    if (CUtilPfad::FileExists(strEltern) == -1 && !QFileInfo(strEltern).permission(QFileDevice::WriteOwner))
        return false;
    return CUtilPfad::CreatePath(strOrdner) != 0;
}

bool CParamPath::Pruefen()
{
    // The folder is made before anything is stored: the key must never name a folder that
    // does not exist.
    if (!m_bGeaendert || OrdnerAnlegen(m_pPfad->text()))
        return true;
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_VERZEICHNIS_NICHT_ANLEGBAR, { m_pPfad->text() });
    FokusAuf(m_pPfad);
    return false;
}

bool CParamPath::OnApply()
{
    if (!m_bGeaendert)
        return true;
    SchreibeText(SharedPath::TextTreePath, m_pPfad->text());
    m_bGeaendert = false;
    return true;
}
