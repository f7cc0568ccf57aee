/*
 * Shows the program's version, its loaded modules, the operating system and the INI path. Standard
 * collects all of this into an Anschluss, the constructor only builds the widgets, and
 * OnInitDialog fills them from the stored data just before exec. Opening the INI file goes through
 * a callback in the same structure, so the data and the action can both be supplied from outside.
 * SoVersion and BetriebssystemZeile derive their texts purely from their arguments.
 */
#include "shell/info/AboutDlg.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/KonvertPlugin.h"
#include "core/util/UtilPfad.h"
#include "core/util/UtilProzess.h"
#include "resources/StringTable.h"
#include "shell/ShellIds.h"
#include "shell/info/DlgAufrufparameter.h"
#include "shell/start/MyCommandLineInfo.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <sys/utsname.h>

using namespace Qt::StringLiterals;

namespace {

// A file that can't be opened gives the same empty string as an empty file; Standard uses that to
// try the next path.
QString liesDatei(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The value of KEY= in an os-release text, quotes removed.
QString osWert(const QString& text, QStringView key)
{
    for (const QString& zeile : text.split(u'\n')) {
        // The key must be followed directly by '=', so NAME does not match a line starting with
        // NAMEX=. The size test comes first to keep the index in range. The first matching line
        // wins, even if its value is empty.
        if (!zeile.startsWith(key) || zeile.size() <= key.size() || zeile[key.size()] != u'=')
            continue;
        QString wert = zeile.mid(key.size() + 1).trimmed();
        // Strips one pair of equal quotes, so "Linux 1" loses both marks. The size test keeps a
        // lone quote character from counting as its own partner.
        if (wert.size() >= 2 && (wert.front() == u'"' || wert.front() == u'\'')
            && wert.back() == wert.front())
            wert = wert.mid(1, wert.size() - 2);
        return wert;
    }
    return {};
}

} // namespace

CAboutDlg::Anschluss CAboutDlg::Standard(const QString& iniPfad)
{
    Anschluss a;
    CMyPsapi psapi;
    psapi.ReadModules();
    a.module = psapi.m_Modules;
    a.programmDatei = QCoreApplication::applicationFilePath();
    quint32 ms = 0;
    quint32 ls = 0;
    // Each number packs two 16-bit parts: ms 0x00020005 and ls 0x0001000A give 2.5.1.10. Without
    // version numbers the application's version string is used.
    if (CUtilPfad::GetFileVersionNumbers(ms, ls))
        a.programmVersion = u"%1.%2.%3.%4"_s.arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
    else
        a.programmVersion = QCoreApplication::applicationVersion();
    CDll_KorvinaxCx& plugin = CDll_KorvinaxCx::Instance();
    // If Reload fails, pluginDatei keeps its initial value and is not filled from the plugin's
    // path.
    if (plugin.Reload())
        a.pluginDatei = plugin.GetPath();
    a.iniPfad = iniPfad;
    utsname uts {};
    QString release;
    QString version;
    // When uname fails, both strings stay empty and the system line shows version 0.0 (0).
    if (::uname(&uts) == 0) {
        release = QString::fromLocal8Bit(uts.release);
        version = QString::fromLocal8Bit(uts.version);
    }
    QString osRelease = liesDatei(u"/etc/os-release"_s);
    // /usr/lib/os-release is the standard fallback location for this file.
    if (osRelease.isEmpty())
        osRelease = liesDatei(u"/usr/lib/os-release"_s);
    a.systemZeile = BetriebssystemZeile(osRelease, release, version);
    a.aufrufText = CMyCommandLineInfo::GetAufrufparameterText();
    a.oeffnen = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return a;
}

CAboutDlg::CAboutDlg(Anschluss anschluss, QWidget* parent)
    : QDialog(parent)
    , m_anschluss(std::move(anschluss))
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_ABOUTBOX));
    setWindowTitle(u"Info über Korvinax"_s);

    auto* name = new QLabel(u"<b>Korvinax</b>"_s, this);
    m_pListe = new CNeuListCtrl(this);
    m_pListe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_MODUL_LISTE));
    m_pListe->setMinimumSize(560, 220);
    m_pSystem = new QLabel(this);
    m_pSystem->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BETRIEBSSYSTEM));
    m_pSystem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pIni = new QLabel(this);
    m_pIni->setObjectName(u"ctl_%1"_s.arg(Res::IDC_INI_PFAD));
    m_pIni->setToolTip(u"Doppelklick öffnet die INI-Datei"_s);
    // QLabel has no double-click signal, so the dialog watches the label's events in eventFilter.
    m_pIni->installEventFilter(this);

    m_pAufruf = new QPushButton(u"Aufrufparameter ..."_s, this);
    m_pAufruf->setObjectName(u"ctl_%1"_s.arg(Res::IDC_AUFRUFPARAMETER));
    // Otherwise this button would take over as the default button from OK when it gets the focus.
    m_pAufruf->setAutoDefault(false);
    auto* ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDOK));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pAufruf, &QPushButton::clicked, this, &CAboutDlg::OnAufrufparameter);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_pAufruf);
    knoepfe->addStretch(1);
    knoepfe->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(m_pListe, 1);
    layout->addWidget(m_pSystem);
    layout->addWidget(m_pIni);
    layout->addLayout(knoepfe);
}

CAboutDlg::~CAboutDlg() = default;

int CAboutDlg::Zeige(QWidget* parent, const QString& iniPfad)
{
    // The data is collected anew for each call, so the list reflects the modules found at that
    // moment.
    CAboutDlg dlg(Standard(iniPfad), parent);
    return dlg.DoModal();
}

void CAboutDlg::AddModulZeile(const QString& pfad, const QString& version)
{
    // A row needs both parts. This drops a missing plugin as well as libraries whose file name
    // carries no version.
    if (pfad.isEmpty() || version.isEmpty())
        return;
    QString text = version;
    // Spaces out comma-separated versions: "1,2,3" becomes "1, 2, 3".
    text.replace(u","_s, u", "_s);
    m_pListe->AddRow({ pfad, text }, 0);
}

void CAboutDlg::OnInitDialog()
{
    m_pListe->SetReportStyle();
    m_pListe->SetColumns({ StringTable::load(Res::IDS_DATEINAME), StringTable::load(Res::IDS_VERSION) });

    AddModulZeile(m_anschluss.programmDatei, m_anschluss.programmVersion);
    AddModulZeile(m_anschluss.pluginDatei, SoVersion(m_anschluss.pluginDatei));
    for (const QString& modul : std::as_const(m_anschluss.module)) {
        // The program and the plugin already have their rows at the top, so they are skipped here.
        // Paths that differ only in case count as the same file.
        if (modul.compare(m_anschluss.programmDatei, Qt::CaseInsensitive) == 0
            || (!m_anschluss.pluginDatei.isEmpty()
                && modul.compare(m_anschluss.pluginDatei, Qt::CaseInsensitive) == 0))
            continue;
        AddModulZeile(modul, SoVersion(modul));
    }
    // The file names take the room the version column leaves.
    const int breite = m_pListe->viewport()->width() - m_pListe->columnWidth(1) - 1;
    // The column is only ever widened here. With a viewport of 560 and a version column of 100, a
    // file name column of 300 grows to 459, while one of 500 stays as it is.
    if (breite > m_pListe->columnWidth(0))
        m_pListe->setColumnWidth(0, breite);

    m_pSystem->setText(m_anschluss.systemZeile);
    m_pIni->setText(m_anschluss.iniPfad);
}

int CAboutDlg::DoModal()
{
    // exec returns only when the dialog closes, so the contents must be filled in before it.
    OnInitDialog();
    return exec();
}

void CAboutDlg::OnAufrufparameter()
{
    CDlgAufrufparameter dlg(this);
    dlg.m_strText = m_anschluss.aufrufText;
    dlg.DoModal();
}

bool CAboutDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pIni && event->type() == QEvent::MouseButtonDblClick) {
        // Without a callback or a path the double click has no effect, but it is still consumed.
        if (m_anschluss.oeffnen && !m_anschluss.iniPfad.isEmpty())
            m_anschluss.oeffnen(QUrl::fromLocalFile(m_anschluss.iniPfad));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString CAboutDlg::SoVersion(const QString& pfad)
{
    // Only the file name is searched, so a directory containing ".so." can't supply a version.
    const QString name = QFileInfo(pfad).fileName();
    const qsizetype stelle = name.indexOf(u".so."_s);
    if (stelle < 0)
        return {};
    // Skips the four characters of ".so.": libfoo.so.1.2.3 gives 1.2.3. A plain libfoo.so has no
    // match and gives an empty string above.
    return name.mid(stelle + 4);
}

QString CAboutDlg::BetriebssystemZeile(
    const QString& osRelease, const QString& kernelRelease, const QString& kernelVersion)
{
    QString name = osWert(osRelease, u"PRETTY_NAME");
    // The name falls back step by step, so the line never starts with an empty one.
    if (name.isEmpty())
        name = osWert(osRelease, u"NAME");
    if (name.isEmpty())
        name = u"Linux"_s;
    // Only the leading numbers count: "6.1.0-18" gives 6, 1 and 0. Minor and build are optional; a
    // group that did not take part is captured as an empty string, which toInt turns into 0, so
    // "6.8-rc1" gives 6, 8 and 0.
    static const QRegularExpression kZahlen(u"^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"_s);
    const QRegularExpressionMatch m = kZahlen.match(kernelRelease);
    const int major = m.captured(1).toInt();
    const int minor = m.captured(2).toInt();
    const int build = m.captured(3).toInt();
    // The third number stands in parentheses: release "6.1.0-18" and kernel version "#1 SMP" end
    // the line with "Version: 6.1 (0) - #1 SMP".
    return u"%1    Version: %2.%3 (%4) - %5"_s.arg(name).arg(major).arg(minor).arg(build).arg(kernelVersion);
}
