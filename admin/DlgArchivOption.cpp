/*
 * Builds a modal dialog from two radio groups and two check boxes and turns their state into a
 * CDlgArchiv::Optionen value. The constructor creates the controls and finishes with the same
 * reset that DoModal runs before exec, so the getters give preset widgets even if the dialog is
 * never shown. The widgets are the only place where the choices are held, so Werte has to be
 * called after DoModal returns and while the dialog object still exists.
 */
#include "admin/DlgArchivOption.h"

#include "admin/AdminIds.h"
#include "core/diag/Rueckmeldung.h"
#include "resources/StringTable.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgArchivOption::CDlgArchivOption(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_ARCHIV_OPTION));
    setWindowTitle(u"Einstellungen für das Archivieren (Kopieren)"_s);
    auto* pLayout = new QVBoxLayout(this);

    auto* pName = new QGroupBox(u"Wie soll der Zielverzeichnisname gebildet werden ?"_s, this);
    auto* pNameLayout = new QVBoxLayout(pName);
    // The group makes the buttons exclusive. Once InitDialog has checked one, a click can move the
    // mark but not remove it, so one choice stays set.
    auto* pNameGruppe = new QButtonGroup(this);
    const QString benennung[2] = { u"Aus dem Quellverzeichnisnamen"_s, u"Aus dem Datenbanknamen"_s };
    for (int i = 0; i < 2; ++i) {
        m_pBenennung[i] = new QRadioButton(benennung[i], pName);
        // The object names count up from one base id, so the ids of a group have to be
        // consecutive: button 1 is named after IDC_ARCHIV_BENENNUNG + 1.
        m_pBenennung[i]->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ARCHIV_BENENNUNG + i));
        pNameGruppe->addButton(m_pBenennung[i], i);
        pNameLayout->addWidget(m_pBenennung[i]);
    }
    pLayout->addWidget(pName);

    auto* pZiel = new QGroupBox(
        u"Welche Aktion soll durchgeführt werden, wenn das Zielverzeichnis bereits vorhanden ist ?"_s, this);
    auto* pZielLayout = new QVBoxLayout(pZiel);
    auto* pZielGruppe = new QButtonGroup(this);
    // The position of a text is the number Werte reports in nVorhanden: 2 appends a number, 4
    // skips the databases. Reordering the texts changes the meaning of these numbers.
    const QString vorhanden[5] = { u"Zielverzeichnis und alle Dateien darin löschen."_s,
        u"Dateien im Zielverzeichnis überschreiben"_s,
        u"Ein neues Zielverzeichnis anlegen (durch Anfügen von _Zahl)"_s,
        u"Ein neues Zielverzeichnis anlegen (durch Anfügen von Datum und Uhrzeit)"_s,
        u"Diese Datenbanken nicht archivieren"_s };
    for (int i = 0; i < 5; ++i) {
        m_pVorhanden[i] = new QRadioButton(vorhanden[i], pZiel);
        m_pVorhanden[i]->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ARCHIV_VORHANDEN + i));
        pZielGruppe->addButton(m_pVorhanden[i], i);
        pZielLayout->addWidget(m_pVorhanden[i]);
        // The warning belongs to the deleting choice. The layout only appends, so the label has to
        // go in here to stand directly below button 0.
        if (i == 0) {
            m_pHinweis = new QLabel(u" Das Löschen erfolgt ohne weitere Nachfrage!!"_s, pZiel);
            m_pHinweis->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ARCHIV_LOESCHHINWEIS));
            QPalette palette = m_pHinweis->palette();
            palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
            m_pHinweis->setPalette(palette);
            m_pHinweis->setAutoFillBackground(false);
            m_pHinweis->setContentsMargins(20, 0, 0, 0);
            pZielLayout->addWidget(m_pHinweis);
        }
    }
    pLayout->addWidget(pZiel);

    m_pNurArchiv = new QCheckBox(u"Nur Quelldateien mit gesetztem Archivbit kopieren"_s, this);
    m_pNurArchiv->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ARCHIV_NUR_ARCHIVBIT));
    pLayout->addWidget(m_pNurArchiv);
    m_pArchivLoeschen = new QCheckBox(u"Nach dem Kopieren das Archivbit der Quelldatei löschen"_s, this);
    m_pArchivLoeschen->setObjectName(u"ctl_%1"_s.arg(Res::IDC_ARCHIV_ARCHIVBIT_LOESCHEN));
    // InitDialog clears this box but does not enable it, and Werte does not read it.
    m_pArchivLoeschen->setEnabled(false);
    m_pArchivLoeschen->setToolTip(StringTable::load(Res::IDS_ARCHIVBIT_TIPP));
    pLayout->addWidget(m_pArchivLoeschen);

    auto* pKnoepfe = new QHBoxLayout;
    m_pOk = new QPushButton(u"Archivieren"_s, this);
    m_pOk->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDOK));
    m_pOk->setDefault(true);
    m_pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    m_pAbbrechen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL));
    pKnoepfe->addStretch();
    pKnoepfe->addWidget(m_pOk);
    pKnoepfe->addWidget(m_pAbbrechen);
    pLayout->addLayout(pKnoepfe);
    // OK only closes the dialog with Accepted; no copying starts from here.
    connect(m_pOk, &QPushButton::clicked, this, &CDlgArchivOption::accept);
    connect(m_pAbbrechen, &QPushButton::clicked, this, &CDlgArchivOption::reject);
    InitDialog();
}

CDlgArchivOption::~CDlgArchivOption() = default;

void CDlgArchivOption::InitDialog()
{
    // Checking button 0 unchecks its neighbours through the exclusive group, so they need no reset
    // of their own.
    m_pBenennung[0]->setChecked(true);
    m_pVorhanden[0]->setChecked(true);
    m_pNurArchiv->setChecked(false);
    m_pArchivLoeschen->setChecked(false);
}

int CDlgArchivOption::DoModal()
{
    // Choices from an earlier run of the same object are dropped here, and so is anything set
    // through the getters before this call.
    InitDialog();
    return exec();
}

CDlgArchiv::Optionen CDlgArchivOption::Werte() const
{
    CDlgArchiv::Optionen werte;
    werte.nBenennung = m_pBenennung[1]->isChecked() ? 1 : 0;
    // The index of the checked button is the result, so the third button gives 2. With none
    // checked, nVorhanden would keep the initial value from Optionen.
    for (int i = 0; i < 5; ++i) {
        if (m_pVorhanden[i]->isChecked())
            werte.nVorhanden = i;
    }
    werte.bNurGeaenderte = m_pNurArchiv->isChecked();
    return werte;
}
