/*
 * Links all readable databases below one folder for the running program. The button path checks
 * and stores the three fields, then calls Verknuepfen, which can also be called alone because it
 * reads the widgets directly; they must be filled before that. SearchInfoFiles delivers the info
 * files found, and LinkAll turns each one into a place in the management tree and hands it to the
 * static link functions of CDlgExterneDatenbankenSuchen.
 */
#include "admin/DlgExterneDatenbankVerknuepfen.h"

#include "admin/AdminIds.h"
#include "admin/DlgExterneDatenbankenSuchen.h"
#include "admin/ExterneSuche.h"
#include "core/db/Kuvo.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/diag/Signal.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgExterneDatenbankVerknuepfen::CDlgExterneDatenbankVerknuepfen(QWidget* parent, OrdnerWahl ordnerWaehlen)
    : QDialog(parent)
    , m_ordnerWaehlen(std::move(ordnerWaehlen))
{
    // The browse button calls the hook without testing it, so an empty one is replaced here.
    if (!m_ordnerWaehlen)
        m_ordnerWaehlen = &FileDialogs::BrowseForFolder;
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_EXTERNE_VERKNUEPFEN));
    setWindowTitle(u"Externe Datenbanken verknüpfen"_s);

    m_pVerzeichnis = new QLineEdit(this);
    m_pVerzeichnis->setObjectName(u"ctl_%1"_s.arg(Res::IDC_VERK_VERZEICHNIS));
    m_pVerzeichnis->setMinimumWidth(360);
    auto* pDurchsuchen = new QPushButton(u"..."_s, this);
    pDurchsuchen->setObjectName(u"ctl_%1"_s.arg(Res::IDC_VERK_DURCHSUCHEN));
    pDurchsuchen->setAutoDefault(false);
    m_pOrdner = new QLineEdit(this);
    m_pOrdner->setObjectName(u"ctl_%1"_s.arg(Res::IDC_VERK_ORDNER));
    m_pReadOnly = new QCheckBox(u"Schreibgeschützt verknüpfen"_s, this);
    m_pReadOnly->setObjectName(u"ctl_%1"_s.arg(Res::IDC_VERK_READONLY));
    m_pVerknuepfen = new QPushButton(u"Verknüpfen"_s, this);
    m_pVerknuepfen->setObjectName(u"ctl_%1"_s.arg(Res::IDC_VERK_VERKNUEPFEN));
    // Together with keyPressEvent this keeps Enter from starting the linking, even while the
    // button has the focus.
    m_pVerknuepfen->setAutoDefault(false);
    auto* pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    pAbbrechen->setObjectName(u"ctl_2"_s);
    pAbbrechen->setAutoDefault(false);

    auto* pRaster = new QGridLayout;
    pRaster->addWidget(new QLabel(u"Verzeichnis der externen Datenbanken"_s, this), 0, 0, 1, 2);
    pRaster->addWidget(m_pVerzeichnis, 1, 0);
    pRaster->addWidget(pDurchsuchen, 1, 1);
    pRaster->addWidget(new QLabel(u"Ordnername"_s, this), 2, 0, 1, 2);
    pRaster->addWidget(m_pOrdner, 3, 0);
    pRaster->addWidget(m_pReadOnly, 4, 0, 1, 2);
    auto* pKnoepfe = new QHBoxLayout;
    pKnoepfe->addStretch(1);
    pKnoepfe->addWidget(m_pVerknuepfen);
    pKnoepfe->addWidget(pAbbrechen);
    auto* pHaupt = new QVBoxLayout(this);
    pHaupt->addLayout(pRaster);
    pHaupt->addStretch(1);
    pHaupt->addLayout(pKnoepfe);

    connect(pDurchsuchen, &QPushButton::clicked, this, [this] {
        // The current text goes in as the starting folder; the field changes only when the chooser
        // returns true.
        QString strOrdner = m_pVerzeichnis->text();
        if (m_ordnerWaehlen(StringTable::load(Res::IDS_VERZEICHNIS_AUSWAEHLEN), strOrdner, this))
            m_pVerzeichnis->setText(strOrdner);
    });
    connect(m_pVerknuepfen, &QPushButton::clicked, this, [this] { OnBtnVerknuepfen(); });
    connect(pAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgExterneDatenbankVerknuepfen::~CDlgExterneDatenbankVerknuepfen() = default;

void CDlgExterneDatenbankVerknuepfen::InitDialog()
{
    m_pVerzeichnis->setText(CIniFile::GetProgramString(SettingsKeys::ExtDbVerk::Verzeichnis));
    m_pOrdner->setText(CIniFile::GetProgramString(SettingsKeys::ExtDbVerk::Ordner));
    m_pReadOnly->setChecked(CIniFile::GetProgramInt(SettingsKeys::ExtDbVerk::ReadOnly) != 0);
}

int CDlgExterneDatenbankVerknuepfen::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgExterneDatenbankVerknuepfen::keyPressEvent(QKeyEvent* event)
{
    // Enter does nothing here: only the button links.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Returning before QDialog::keyPressEvent keeps Qt from clicking a default button. Other
        // keys, Esc among them, still reach the base class.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The fields are stored as typed, since Verknuepfen trims for itself. The dialog closes with OK
// whatever the number of links, even zero.
void CDlgExterneDatenbankVerknuepfen::OnBtnVerknuepfen()
{
    CSignal sig("CDlgExterneDatenbankVerknuepfen::OnBtnVerknuepfen", __FILE__, __LINE__);
    if (m_pVerzeichnis->text().trimmed().isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_KEIN_VERZEICHNIS);
        return;
    }
    CIniFile::WriteProgramString(SettingsKeys::ExtDbVerk::Verzeichnis, m_pVerzeichnis->text());
    CIniFile::WriteProgramString(SettingsKeys::ExtDbVerk::Ordner, m_pOrdner->text());
    CIniFile::WriteProgramInt(SettingsKeys::ExtDbVerk::ReadOnly, m_pReadOnly->isChecked() ? 1 : 0);
    Verknuepfen();
    accept();
}

int CDlgExterneDatenbankVerknuepfen::Verknuepfen()
{
    QString strKnoten = m_pOrdner->text().trimmed();
    // Tree folders end in "/", so "Fotos" becomes "Fotos/"; an empty field adds no folder of its
    // own.
    if (!strKnoten.isEmpty())
        strKnoten += u'/';
    QString strVerzeichnis = m_pVerzeichnis->text().trimmed();
    // "/daten/ext//" becomes "/daten/ext", while the root "/" keeps its only character.
    while (strVerzeichnis.size() > 1 && strVerzeichnis.endsWith(u'/'))
        strVerzeichnis.chop(1);
    // Needed although the button tests the field too, because this method can be called without
    // it.
    if (strVerzeichnis.isEmpty())
        return 0;
    const QStringList dateien = SearchInfoFiles(strVerzeichnis);
    return LinkAll(strVerzeichnis, strKnoten, dateien);
}

QStringList CDlgExterneDatenbankVerknuepfen::SearchInfoFiles(const QString& strVerzeichnis)
{
    CMyWaitCursor warten;
    std::stop_source stop;
    // The two true values mean recursive and shortened. No progress callback is passed, so only
    // the wait cursor shows that the walk is running.
    const std::shared_ptr<ExterneSucheStand> stand
        = ExterneSucheLaufen(this, { strVerzeichnis }, true, true, stop, {});
    // Counts the info files met by this walk, replacing the number from the one before; it is
    // independent of how many get linked.
    m_nInfo = stand->nInfoDateien;
    return stand->dateien;
}

int CDlgExterneDatenbankVerknuepfen::LinkAll(
    const QString& strVerzeichnis, const QString& strKnoten, const QStringList& dateien)
{
    // One set for the whole batch: the first LinkTemporary fills it with the names in use and each
    // call adds its own, so two databases of the same name found in one run get different names.
    QSet<QString> mapNamen;
    int nAnzahl = 0;
    for (const QString& strDatei : dateien) {
        DB_INFO info;
        // An info file that cannot be read is skipped without ending the batch, and it is not
        // counted.
        if (!CDlgExterneDatenbankenSuchen::ReadInfo(strDatei, info))
            continue;
        // The search root, the database's own folder and the prefix together give the tree path,
        // so the folder structure on disk shows up below the named folder.
        const QString strPfad
            = MakeKnotenFromPath(strVerzeichnis, QFileInfo(strDatei).absolutePath(), strKnoten);
        // Only links really made are counted; an engine that cannot be read or a failed entry
        // leaves the number as it is.
        if (CDlgExterneDatenbankenSuchen::LinkTemporary(info, m_pReadOnly->isChecked(), strPfad, mapNamen))
            ++nAnzahl;
    }
    return nAnzahl;
}
