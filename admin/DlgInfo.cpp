/*
 * Fills a dialog of read-only fields from an INFODLG_DATEN record and warns when disk space runs
 * low. The constructor creates the fields, which are found again by control id through Feld.
 * DoModal runs InitDialog before the event loop: it copies the record into the fields, reads the
 * free space into m_nFreiMB and, if IsWarnung holds, colours the field and starts m_timer. OnTimer
 * shares m_nFreiMB and raises the message box once the dialog is visible. The picture counts are
 * worked out separately, at each click on the button for more details.
 */
#include "admin/DlgInfo.h"

#include "admin/AdminIds.h"
#include "admin/DlgInfoErweitert.h"
#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/ProcessSettings.h"
#include "core/util/UtilPfad.h"
#include "resources/StringTable.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The object name "ctl_" plus the id is the key by which CDlgInfo::Feld finds the field, so its
// form must stay the same in both places.
QLineEdit* neuesFeld(QWidget* parent, int nId)
{
    auto* feld = new QLineEdit(parent);
    feld->setObjectName(u"ctl_%1"_s.arg(nId));
    feld->setReadOnly(true);
    feld->setMinimumWidth(90);
    return feld;
}

/// One row of a group: label, field and an optional unit behind it.
void zeile(
    QGridLayout* raster, int nZeile, const QString& strText, QLineEdit* feld, const QString& strEinheit = {})
{
    raster->addWidget(new QLabel(strText), nZeile, 0);
    raster->addWidget(feld, nZeile, 1);
    // The unit goes into column 2; rows without one leave that cell empty, and the field in column
    // 1 still lines up with the others.
    if (!strEinheit.isEmpty())
        raster->addWidget(new QLabel(strEinheit), nZeile, 2);
}

} // namespace

CDlgInfo::CDlgInfo(QWidget* parent, const INFODLG_DATEN& daten, const CBildArray* pListe)
    : QDialog(parent)
    , m_daten(daten)
    , m_pListe(pListe)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_INFO));
    setWindowTitle(u"Informationen zur aktuellen Datenbank"_s);

    // The fields must exist before the groups are built, because the rows below fetch them through
    // Feld. They start as children of the dialog; adding them to a group's layout reparents them,
    // while the pointers in m_felder stay valid.
    for (const int nId : { Res::IDC_INFO_NAME, Res::IDC_INFO_VERZEICHNIS, Res::IDC_INFO_BEMERKUNG,
             Res::IDC_INFO_ANZAHL, Res::IDC_INFO_GROESSE, Res::IDC_INFO_FREI, Res::IDC_INFO_ANGEZEIGT,
             Res::IDC_INFO_MARKIERT, Res::IDC_INFO_DATEI, Res::IDC_INFO_DATEIGROESSE })
        m_felder.append(neuesFeld(this, nId));
    // Paths and remarks are long, so these three fields replace the 90 pixel minimum with 320.
    for (const int nId : { Res::IDC_INFO_VERZEICHNIS, Res::IDC_INFO_BEMERKUNG, Res::IDC_INFO_DATEI })
        Feld(nId)->setMinimumWidth(320);

    auto* datenbank = new QGroupBox(u"Aktuelle Datenbank"_s, this);
    auto* raster = new QGridLayout(datenbank);
    zeile(raster, 0, u"Name"_s, Feld(Res::IDC_INFO_NAME));
    zeile(raster, 1, u"Verzeichnis"_s, Feld(Res::IDC_INFO_VERZEICHNIS));
    zeile(raster, 2, u"Bemerkung"_s, Feld(Res::IDC_INFO_BEMERKUNG));
    zeile(raster, 3, u"Bildanzahl"_s, Feld(Res::IDC_INFO_ANZAHL));
    zeile(raster, 4, u"Dateigröße"_s, Feld(Res::IDC_INFO_GROESSE), u"KBytes"_s);
    zeile(raster, 5, u"Freier Festplattenspeicher"_s, Feld(Res::IDC_INFO_FREI), u"MBytes"_s);
    m_pKopien
        = new QCheckBox(u"Alle Bilder werden als Kopie in das Datenbank-Verzeichnis abgelegen"_s, datenbank);
    m_pKopien->setObjectName(u"ctl_%1"_s.arg(Res::IDC_INFO_KOPIEN));
    m_pNurLesen = new QCheckBox(u"Datenbank ist schreibgeschützt"_s, datenbank);
    m_pNurLesen->setObjectName(u"ctl_%1"_s.arg(Res::IDC_INFO_NURLESEN));
    // Disabled boxes still show their check mark but take no clicks; InitDialog sets them from the
    // record.
    m_pKopien->setEnabled(false);
    m_pNurLesen->setEnabled(false);
    raster->addWidget(m_pKopien, 6, 0, 1, 3);
    raster->addWidget(m_pNurLesen, 7, 0, 1, 3);
    // The field column takes the spare width, so labels and units keep their natural size when the
    // dialog grows.
    raster->setColumnStretch(1, 1);

    auto* ausgesucht = new QGroupBox(u"Ausgesuchte Bilder"_s, this);
    raster = new QGridLayout(ausgesucht);
    zeile(raster, 0, u"Bildanzahl"_s, Feld(Res::IDC_INFO_ANGEZEIGT));
    zeile(raster, 1, u"davon markiert"_s, Feld(Res::IDC_INFO_MARKIERT));
    raster->setColumnStretch(1, 1);

    auto* markiert = new QGroupBox(u"Markiertes Bild"_s, this);
    raster = new QGridLayout(markiert);
    zeile(raster, 0, u"Dateiname"_s, Feld(Res::IDC_INFO_DATEI));
    zeile(raster, 1, u"Dateigröße"_s, Feld(Res::IDC_INFO_DATEIGROESSE), u"KBytes"_s);
    raster->setColumnStretch(1, 1);

    m_pVersion = new QLabel(this);
    m_pVersion->setObjectName(u"ctl_%1"_s.arg(Res::IDC_INFO_VERSION));
    auto* erweitert = new QPushButton(u"Erweitert..."_s, this);
    erweitert->setObjectName(u"ctl_%1"_s.arg(Res::IDC_INFO_ERWEITERT));
    connect(erweitert, &QPushButton::clicked, this, &CDlgInfo::OnErweitert);
    auto* schliessen = new QPushButton(u"Schließen"_s, this);
    schliessen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL));
    schliessen->setDefault(true);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_pVersion);
    knoepfe->addStretch(1);
    knoepfe->addWidget(erweitert);
    knoepfe->addWidget(schliessen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(datenbank);
    layout->addWidget(ausgesucht);
    layout->addWidget(markiert);
    layout->addLayout(knoepfe);

    // The timer is prepared but not started here; InitDialog starts it if there is something to
    // warn about.
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &CDlgInfo::OnTimer);
}

CDlgInfo::~CDlgInfo()
{
    m_timer.stop();
}

// Searches the fields by object name and returns null for an id that has none. The constructor and
// InitDialog use the result unchecked, so each id they ask for must be in the constructor's first
// list.
QLineEdit* CDlgInfo::Feld(int nId) const
{
    const QString name = u"ctl_%1"_s.arg(nId);
    for (QLineEdit* feld : m_felder)
        if (feld->objectName() == name)
            return feld;
    return nullptr;
}

bool CDlgInfo::IsWarnung() const
{
    // The first test keeps the unknown value -1 from counting as a full disk. With the limit of
    // 100, free values 0 and 99 warn, 100 does not.
    return m_nFreiMB >= 0 && m_nFreiMB < kWarngrenzeMB;
}

void CDlgInfo::InitDialog()
{
    Feld(Res::IDC_INFO_NAME)->setText(m_daten.strName);
    Feld(Res::IDC_INFO_VERZEICHNIS)->setText(m_daten.strVerzeichnis);
    Feld(Res::IDC_INFO_BEMERKUNG)->setText(m_daten.strBemerkung);
    Feld(Res::IDC_INFO_ANZAHL)->setText(QString::number(m_daten.nAnzahl));
    Feld(Res::IDC_INFO_GROESSE)->setText(QString::number(m_daten.nGroesseKB));
    Feld(Res::IDC_INFO_ANGEZEIGT)->setText(QString::number(m_daten.nAngezeigt));
    Feld(Res::IDC_INFO_MARKIERT)->setText(QString::number(m_daten.nMarkiert));
    Feld(Res::IDC_INFO_DATEI)->setText(m_daten.strBildPfad);
    Feld(Res::IDC_INFO_DATEIGROESSE)->setText(QString::number(m_daten.nBildKB));
    m_pKopien->setChecked(m_daten.bDuplikate);
    m_pNurLesen->setChecked(m_daten.bReadOnly);

    // The SQLite flag decides first: a DAO mark left over from another database opened in
    // the same run says nothing about this one.
    QString strVersion;
    if (m_daten.nSQLite != 0)
        strVersion = u"SQLite"_s;
    else if (m_daten.cDaoVersion == CKuvo::DAO_35)
        strVersion = u"DAO 3.5"_s;
    else if (m_daten.cDaoVersion == CKuvo::DAO_36)
        strVersion = u"DAO 3.6"_s;
    // If neither the SQLite flag nor one of the two DAO marks matches, the text is still empty and
    // the label stays blank.
    m_pVersion->setText(strVersion);

    // Without a folder there is no drive to ask, so the value becomes -1 at once. Otherwise an
    // installed query takes precedence over the file system's answer.
    const auto query = ProcessSettings::current().freeSpaceQuery;
    m_nFreiMB = m_daten.strVerzeichnis.isEmpty() ? -1
        : query                                  ? query(m_daten.strVerzeichnis, nullptr)
                                                 : CUtilPfad::GetFreeDiskSpaceMB(m_daten.strVerzeichnis);
    QLineEdit* frei = Feld(Res::IDC_INFO_FREI);
    // An unknown value leaves the field empty instead of showing -1.
    frei->setText(m_nFreiMB >= 0 ? QString::number(m_nFreiMB) : QString());
    if (IsWarnung()) {
        QPalette palette = frei->palette();
        // Base is the role text-entry widgets use for their background; setting Window alone would
        // not reliably colour the field.
        palette.setColor(QPalette::Base, kWarnfarbe);
        palette.setColor(QPalette::Window, kWarnfarbe);
        frei->setPalette(palette);
        frei->setAutoFillBackground(true);
        // Started before exec(), so early ticks may find the dialog hidden; OnTimer lets those
        // pass and the timer keeps running.
        m_timer.start();
    }
}

int CDlgInfo::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgInfo::OnTimer()
{
    // The box must stand over the dialog, not before it.
    if (!isVisible())
        return;
    // Stopped before the box opens: if the box runs an event loop of its own, a running timer
    // would raise another one every 100 ms.
    m_timer.stop();
    ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_WENIG_FREIER_PLATZ, { m_nFreiMB });
}

// The two counts are independent: with three pictures, one holding both and one holding just a
// thumbnail, the figures are 1 and 2. The list must not contain null pointers, as each entry is
// dereferenced.
QString CDlgInfo::ErweitertText(const CBildArray& liste)
{
    int nBitmaps = 0;
    int nThumbnails = 0;
    for (const CBild* pBild : liste) {
        if (pBild->GetBitmap())
            ++nBitmaps;
        if (pBild->HasThumbnail())
            ++nThumbnails;
    }
    return StringTable::format(Res::IDS_AKTIVE_BITMAPS, { nBitmaps, nThumbnails }) + u"\r\n"_s;
}

void CDlgInfo::OnErweitert()
{
    CDlgInfoErweitert dlg(this);
    // Without a list an empty one is counted, so the text shows two zeros instead of being left
    // out. Counting happens at each click and so reflects what is loaded at that moment.
    dlg.SetText(m_pListe ? ErweitertText(*m_pListe) : ErweitertText(CBildArray()));
    dlg.DoModal();
}
