/*
 * Shows the remark of one database and writes it back into that database's info file. The caller
 * sets the folder, the name and, if needed, SetNurLesen before DoModal, because InitDialog copies
 * them into the widgets once. The record is not kept between opening and OK: accept fetches a
 * fresh DB_INFO and exchanges only the remark. m_strBemerkung takes the new text only after the
 * write has succeeded.
 */
#include "admin/DlgBemerkung.h"

#include "admin/AdminIds.h"
#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/util/UtilPfad.h"
#include "resources/StringIds.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

CDlgBemerkung::CDlgBemerkung(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_BEMERKUNG));
    setWindowTitle(u"Bemerkung"_s);

    m_pName = new QLineEdit(this);
    m_pName->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BEMERKUNG_DATENBANK));
    m_pName->setReadOnly(true);
    m_pBemerkung = new QLineEdit(this);
    m_pBemerkung->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BEMERKUNG_TEXT));
    // The limit also applies to setText, so a stored remark of 80 characters appears cut to its
    // first 75, and OK would store that shortened text.
    m_pBemerkung->setMaxLength(kMaxLaenge);
    m_pBemerkung->setMinimumWidth(420);

    m_pOk = new QPushButton(u"OK"_s, this);
    m_pOk->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDOK));
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &CDlgBemerkung::accept);
    auto* abbrechen = new QPushButton(u"Abbrechen"_s, this);
    abbrechen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL));
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    auto* raster = new QGridLayout;
    raster->addWidget(new QLabel(u"Datenbank"_s), 0, 0);
    raster->addWidget(m_pName, 0, 1);
    raster->addWidget(new QLabel(u"Bemerkung"_s), 1, 0);
    raster->addWidget(m_pBemerkung, 1, 1);
    raster->setColumnStretch(1, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_pOk);
    knoepfe->addWidget(abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(raster);
    layout->addLayout(knoepfe);
}

bool CDlgBemerkung::InitDialog()
{
    DB_INFO info;
    info.m_strVerzeichnis = m_strVerzeichnis;
    // The folder in info has to be set before this call. Only this reading passes true as the last
    // argument; accept passes false and shows its own message.
    if (!CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, true))
        return false;
    m_strBemerkung = info.m_strBemerkung;
    m_pName->setText(m_strName);
    m_pBemerkung->setText(m_strBemerkung);
    // Read-only instead of disabled: the text can still be selected and copied.
    m_pBemerkung->setReadOnly(m_bNurLesen);
    m_pOk->setEnabled(!m_bNurLesen);
    m_pOk->setDefault(!m_bNurLesen);
    return true;
}

int CDlgBemerkung::DoModal()
{
    // When the reading fails, exec is not started and the window does not appear.
    if (!InitDialog())
        return QDialog::Rejected;
    return exec();
}

void CDlgBemerkung::accept()
{
    // accept is a public slot and can be reached without the disabled button, so the read-only
    // rule is checked here again. The dialog then stays open.
    if (m_bNurLesen)
        return;
    const QString strNeu = m_pBemerkung->text().left(kMaxLaenge);
    DB_INFO info;
    info.m_strVerzeichnis = m_strVerzeichnis;
    // The file may have gone or changed while the dialog stood: everything but the remark
    // is written back as it is now.
    if (!CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, false)) {
        ProgMessageBox(
            CRueckmeldung::ART_FEHLER, Res::IDS_DATEI_FEHLT, { CKuvo::MakeInfoFileName(m_strVerzeichnis) });
        // reject leaves m_strBemerkung at the text read on opening.
        reject();
        return;
    }
    info.m_strBemerkung = strNeu;
    // A folder without its owner's write bit is read-only also for root, who could write.
    if (CUtilPfad::IsReadOnlyMedium(m_strVerzeichnis) != 0
        || !CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false)) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_SCHREIBGESCHUETZT, { m_strName });
        reject();
        return;
    }
    m_strBemerkung = strNeu;
    // The base class has to be named; a plain accept() would call this override again.
    QDialog::accept();
}
