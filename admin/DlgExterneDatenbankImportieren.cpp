/*
 * Runs the two halves of importing an outside database. The dialog half only picks a path:
 * accept() stores it in the profile and closes with OK. The import half, ImportDatenbank, is
 * called separately with the outside folder; it reads the info file, has a new SQLite database
 * made through CDlgDBNeu, registers it, and copies the content over. m_strNeuerKey links the
 * steps: it is set once registration succeeds, and JetZeilenKopieren and the final selection
 * depend on it.
 */
#include "admin/DlgExterneDatenbankImportieren.h"

#include "admin/AdminIds.h"
#include "core/db/JetDatenbank.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/SqliteEngine.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/Bild.h"
#include "core/util/UtilPfad.h"
#include "resources/StringTable.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/filedialogs/FileDialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The canonical form of a folder that may not exist yet: its nearest existing parent resolved,
// the rest appended as written.
QString KanonischerOrdner(const QString& strOrdner)
{
    // Collects the missing tail while walking up. For "/data/neu/db" with only "/data" present it
    // grows from "/db" to "/neu/db"; if "/data" is a link to "/mnt/x", the result is
    // "/mnt/x/neu/db".
    QString strRest;
    // cleanPath drops "..", "." and a closing "/", so that fileName() below is not empty for a
    // folder written with a trailing slash.
    QFileInfo fi(QDir::cleanPath(QFileInfo(strOrdner).absoluteFilePath()));
    // The root is its own parent, so without the second test the loop could fail to end.
    while (!fi.exists() && fi.absoluteFilePath() != u"/"_s) {
        strRest = u'/' + fi.fileName() + strRest;
        fi = QFileInfo(fi.absolutePath());
    }
    // canonicalFilePath() gives an empty string for a path it cannot resolve; the absolute path
    // then stands in.
    QString strBasis = fi.canonicalFilePath();
    if (strBasis.isEmpty())
        strBasis = fi.absoluteFilePath();
    // The root already ends in "/"; joining it to the rest would give "//neu", which no longer
    // compares equal to "/neu".
    if (strBasis == u"/"_s && !strRest.isEmpty())
        return strRest;
    return strBasis + strRest;
}

// Both paths must already be canonical, because this is a plain text comparison. Equal folders
// count as inside.
bool Darin(const QString& strInnen, const QString& strAussen)
{
    if (strInnen == strAussen)
        return true;
    // The separator keeps "/ext" from matching "/extern". The root keeps its single "/", since
    // nothing starts with "//" here.
    const QString strMitTrenner = strAussen.endsWith(u'/') ? strAussen : strAussen + u'/';
    return strInnen.startsWith(strMitTrenner);
}

} // namespace

CDlgExterneDatenbankImportieren::CDlgExterneDatenbankImportieren(QWidget* parent, Anschluss anschluss)
    : QDialog(parent)
    , m_anschluss(std::move(anschluss))
{
    // Durchsuchen calls this hook without a test, so it must not stay empty. The other hooks may
    // be empty and are tested where they are used.
    if (!m_anschluss.dateiWaehlen)
        m_anschluss.dateiWaehlen = [](QString& strPfad, const QString& strFilter, QWidget* pParent) {
            return FileDialogs::DlgFileOpen(strPfad, strFilter, -1, pParent);
        };
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_EXTERNE_IMPORTIEREN));
    setWindowTitle(u"Externe Datenbank importieren"_s);

    auto* pTitel = new CMyStaticTitel(this);
    pTitel->setObjectName(u"ctl_%1"_s.arg(Res::IDC_EXTERN_TITEL));
    pTitel->setText(
        u"Eine externe Datenbank auswählen. Mit dem Pushbutton \"Importieren...\" eine neue leere "
        u"Datenbank anlegen und die Daten der externen Datenbank importieren."_s);
    auto* pInfoText
        = new QLabel(StringTable::format(Res::IDS_EXTERN_INFO_WAEHLEN, { u"Korvinax.info"_s }), this);
    pInfoText->setObjectName(u"ctl_%1"_s.arg(Res::IDC_EXTERN_INFO_TEXT));
    m_pPfad = new QLineEdit(this);
    m_pPfad->setObjectName(u"ctl_%1"_s.arg(Res::IDC_EXTERN_VERZEICHNIS));
    m_pPfad->setMinimumWidth(380);
    auto* pDurchsuchen = new QPushButton(u"..."_s, this);
    pDurchsuchen->setObjectName(u"ctl_%1"_s.arg(Res::IDC_EXTERN_DURCHSUCHEN));
    // Buttons in a QDialog are auto-default from the start; switched off here so that Enter goes
    // to the import button.
    pDurchsuchen->setAutoDefault(false);
    m_pImport = new QPushButton(u"Importieren ..."_s, this);
    m_pImport->setObjectName(u"ctl_1"_s);
    m_pImport->setDefault(true);
    auto* pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    pAbbrechen->setObjectName(u"ctl_2"_s);
    pAbbrechen->setAutoDefault(false);

    auto* pHaupt = new QVBoxLayout(this);
    pHaupt->addWidget(pTitel);
    pHaupt->addWidget(pInfoText);
    auto* pZeile = new QHBoxLayout;
    pZeile->addWidget(m_pPfad, 1);
    pZeile->addWidget(pDurchsuchen);
    pHaupt->addLayout(pZeile);
    pHaupt->addStretch(1);
    auto* pKnoepfe = new QHBoxLayout;
    pKnoepfe->addStretch(1);
    pKnoepfe->addWidget(m_pImport);
    pKnoepfe->addWidget(pAbbrechen);
    pHaupt->addLayout(pKnoepfe);

    // The result depends on the disk as well as on the text, so the path is checked again when
    // editing ends.
    connect(m_pPfad, &QLineEdit::editingFinished, this, [this] { UpdateControls(); });
    connect(m_pPfad, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(pDurchsuchen, &QPushButton::clicked, this, [this] { Durchsuchen(); });
    connect(m_pImport, &QPushButton::clicked, this, &CDlgExterneDatenbankImportieren::accept);
    connect(pAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgExterneDatenbankImportieren::~CDlgExterneDatenbankImportieren() = default;

void CDlgExterneDatenbankImportieren::InitDialog()
{
    m_pPfad->setText(CIniFile::GetProgramString(SettingsKeys::ExterneDatenbank::Path));
    // setText() sends no textChanged when the text stays the same, for instance when both are
    // empty, so the button state is set explicitly.
    UpdateControls();
}

// Returns the dialog result only; nothing is imported from here.
int CDlgExterneDatenbankImportieren::DoModal()
{
    InitDialog();
    return exec();
}

// A folder is as good as a file here, because ExternerOrdner accepts both.
void CDlgExterneDatenbankImportieren::UpdateControls()
{
    const QString strPfad = m_pPfad->text().trimmed();
    m_pImport->setEnabled(!strPfad.isEmpty() && QFileInfo::exists(strPfad));
}

void CDlgExterneDatenbankImportieren::Durchsuchen()
{
    QString strPfad = m_pPfad->text().trimmed();
    // A single "/" is kept. "/data/ext/" loses its slash here and regains it below, so it ends up
    // the same as a typed "/data/ext".
    if (strPfad.size() > 1 && strPfad.endsWith(u'/'))
        strPfad.chop(1);
    if (QFileInfo(strPfad).isDir())
        strPfad += u'/';
    if (m_anschluss.dateiWaehlen(strPfad, u"Korvinax Informationsdatei (*.info)|*.info||"_s, this) == 1)
        m_pPfad->setText(strPfad);
    UpdateControls();
}

void CDlgExterneDatenbankImportieren::accept()
{
    // Checked again because the file may have gone since the button was enabled; the dialog then
    // just stays open.
    const QString strPfad = m_pPfad->text().trimmed();
    if (strPfad.isEmpty() || !QFileInfo::exists(strPfad))
        return;
    CIniFile::WriteProgramString(SettingsKeys::ExterneDatenbank::Path, strPfad);
    QDialog::accept();
}

QString CDlgExterneDatenbankImportieren::ExternerOrdner(const QString& strPfad)
{
    const QFileInfo fi(strPfad.trimmed());
    // A path naming a folder means that folder, with or without a closing "/".
    if (fi.isDir())
        return QDir::cleanPath(fi.absoluteFilePath());
    // A path that does not exist counts as a file: "/ext/db" without such a folder gives "/ext".
    return fi.absolutePath();
}

bool CDlgExterneDatenbankImportieren::IstVerschachtelt(const QString& strOrdnerA, const QString& strOrdnerB)
{
    // Both sides are resolved first, so that two spellings or links to one folder compare equal;
    // then both directions are tested.
    const QString a = KanonischerOrdner(strOrdnerA);
    const QString b = KanonischerOrdner(strOrdnerB);
    return Darin(a, b) || Darin(b, a);
}

bool CDlgExterneDatenbankImportieren::ImportDatenbank(const QString& strOrdner)
{
    // Cleared first so that a failed import does not leave the key of an earlier one behind.
    m_strNeuerKey.clear();
    DB_INFO info;
    info.m_strVerzeichnis = strOrdner;
    if (!CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, true))
        return false;
    const bool bJet = info.m_nSQLite == 0;

    // The new database is made only in a folder apart from the outside one.
    CDlgDBNeu::Anschluss a = m_anschluss.dbNeuAnschluss;
    // Taken out before a.anlegen is replaced, so the wrapper can still call the original creator.
    auto anlegen = a.anlegen ? a.anlegen : &CKuvo::CreateDatenbank;
    a.anlegen = [strOrdner, anlegen](const QString& strDatei, int nDao, const QString& strName, bool bKopie,
                    const QString& strBemerkung, bool bSQLite) {
        // The folder is known only once the user has chosen it, hence the test inside the creation
        // call and not before the dialog.
        const QString strNeu = QFileInfo(strDatei).absolutePath();
        if (IstVerschachtelt(strNeu, strOrdner)) {
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_EXTERN_IMPORT_IN_SICH, { strNeu, strOrdner });
            return false;
        }
        return anlegen(strDatei, nDao, strName, bKopie, strBemerkung, bSQLite);
    };
    CDlgDBNeu dlg(parentWidget(), std::move(a));
    dlg.m_strName = info.m_strName;
    dlg.m_strBemerkung = info.m_strBemerkung;
    dlg.m_bKopie = true;
    // Jet files cannot be written here: every import makes an SQLite database, engine and
    // copy option locked.
    dlg.m_nEngine = CDlgDBNeu::ENGINE_SQLITE;
    // The entry below is filled from dlg, so a dbNeu hook must leave the chosen name and folder in
    // it.
    const bool bOk = m_anschluss.dbNeu ? m_anschluss.dbNeu(dlg) : dlg.DoModal() == QDialog::Accepted;
    if (!bOk)
        return false;

    DB_EINTRAG e;
    e.m_strDB = dlg.m_strName;
    e.m_strPath = dlg.m_strVerzeichnis;
    e.m_strReadOnly = u"0"_s;
    // The entry stores the opposite of the copy option: copies allowed gives "0".
    e.m_strNoDup = dlg.m_bKopie ? u"0"_s : u"1"_s;
    e.m_strDAOVersion = u"36"_s;
    e.m_bSQLite = true;
    if (!CKuvoIni::AddDB_Eintrag(e))
        return false;
    // Must be set before JetZeilenKopieren, which opens the target under this key.
    m_strNeuerKey = e.m_strKey;

    {
        CMyWaitCursor warten;
        if (bJet) {
            // The rows first, with their keys; then the files without the Jet file.
            if (JetZeilenKopieren(strOrdner, dlg.m_strVerzeichnis)) {
                // The .mdb is left out because its rows are already in the new SQLite file.
                KOPIEROPTIONEN optionen;
                optionen.auslassen = { u"Korvinax.mdb"_s };
                CUtilPfad::CopyDirectoryTree(strOrdner, dlg.m_strVerzeichnis, false, &optionen);
            }
        } else {
            CUtilPfad::CopyDirectoryTree(strOrdner, dlg.m_strVerzeichnis, false);
        }
    }
    // Refilled before the selection, so that the new entry is there to be selected.
    if (m_anschluss.datenbankComboFuellen)
        m_anschluss.datenbankComboFuellen();
    if (IKuvoDokument* pDokument = CKuvo::GetDokument())
        pDokument->SelectDatenbankCombo(m_strNeuerKey);
    CKuvo::SelectDatenbank(m_strNeuerKey);
    return true;
}

bool CDlgExterneDatenbankImportieren::JetZeilenKopieren(const QString& strQuelle, const QString& strZiel)
{
    JetDatenbank jet;
    if (!jet.Open(CKuvo::MakeDatenbankFileName(strQuelle, false))) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_EXTERN_JET_IMPORT, { strQuelle, jet.GetFehler() });
        return false;
    }
    SqliteEngine ziel(m_strNeuerKey);
    // If open() fails, || skips beginTransaction().
    if (ziel.open(CKuvo::MakeDatenbankFileName(strZiel, true), true, false).isError()
        || ziel.beginTransaction().isError())
        return false;
    // Every row under its own key in one transaction: all of them or none.
    bool bOk = true;
    jet.MoveFirst();
    while (const JetBildZeile* pZeile = jet.ReadNext()) {
        CBild bild;
        CKuvo::JetZeileInBild(*pZeile, bild, m_strNeuerKey);
        // Set after the conversion, so that the source row's own key is the one written.
        bild.m_nKey = pZeile->m_nKey;
        QByteArray blob;
        jet.ReadThumbnail(pZeile->m_nKey, blob);
        if (ziel.addRecordMitKey(bild, blob).isError()) {
            bOk = false;
            break;
        }
    }
    if (bOk && jet.IsBeschaedigt()) {
        // What could be read is kept; the user learns that the rest is missing.
        ProgMessageBox(
            CRueckmeldung::ART_FEHLER, Res::IDS_EXTERN_JET_IMPORT, { strQuelle, jet.FehlerNachLesen() });
    }
    // Reading damage leaves bOk true, so the rows read so far are committed; a failed write or
    // commit rolls back everything.
    if (!bOk || ziel.commitTransaction().isError()) {
        ziel.rollbackTransaction();
        ziel.close();
        return false;
    }
    ziel.close();
    return true;
}
