/*
 * Collects name, folder, remark, copy flag and engine for a new database, then makes the folder
 * and has the database created in it. The public members are presets when InitDialog reads them
 * and results once accept has written them. The name and folder fields are coupled:
 * m_strVorherName remembers the name that stands at the end of the path, so that NameGeaendert can
 * exchange it while the user types. accept does its checks before it touches the disk, and when
 * the creation fails it removes the folders it made and leaves the dialog open. Creating, folder
 * choice and the free space window go through the functions in m_anschluss.
 */
#include "admin/DlgDBNeu.h"
#include "ui/dialogs/DialogKnoepfe.h"

#include "admin/AdminIds.h"
#include "admin/DlgFreeSpeicher.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/diag/Rueckmeldung.h"
#include "core/util/UtilPfad.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/controls/BildButton.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/controls/OwnerDrawComboBox.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/frame/BarResources.h"
#include "ui/tree/TreeEdit.h"

#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMaxBemerkung = 75;
constexpr int kMaxHistorie = 16;
const QString kHistorie = u"DB_NEU_PATH"_s;

// Database names travel into INI files and info files that the Windows program reads in its
// ANSI code page, so beyond the tree's label rule only Latin-1 letters are taken.
class CNameEdit : public CTreeEdit
{
public:
    using CTreeEdit::CTreeEdit;

protected:
    // The range test comes before the tree's own rule: "ü" (U+00FC) passes it and is then judged
    // by CTreeEdit, while "ł" (U+0142) is refused at once.
    bool IsCharAllowed(QChar c) const override { return c.unicode() <= 0xFF && CTreeEdit::IsCharAllowed(c); }
};

QString Name(int id)
{
    return u"ctl_%1"_s.arg(id);
}

} // namespace

CDlgDBNeu::CDlgDBNeu(QWidget* parent, Anschluss anschluss)
    : QDialog(parent)
    , m_anschluss(std::move(anschluss))
{
    // Functions the caller left empty get their defaults here, each on its own, so a caller can
    // replace just one and the later calls need no test for emptiness.
    if (!m_anschluss.anlegen)
        m_anschluss.anlegen = &CKuvo::CreateDatenbank;
    if (!m_anschluss.ordnerWaehlen)
        m_anschluss.ordnerWaehlen = [](const QString& titel, QString& ordner, QWidget* p) {
            return FileDialogs::BrowseForFolder(titel, ordner, p);
        };
    if (!m_anschluss.freierSpeicher)
        m_anschluss.freierSpeicher = [](QWidget* p) {
            CDlgFreeSpeicher dlg(p);
            dlg.DoModal();
        };

    setObjectName(u"dlg_%1"_s.arg(Res::IDD_DB_NEU));
    setWindowTitle(u"Neue Korvinax anlegen"_s);

    m_pTitel = new CMyStaticTitel(
        u"Verzeichnis der Korvinax darf noch nicht vorhanden sein !!\nFür den Namen der Korvinax sind nur "
        u"Buchstaben, Ziffern, Leerzeichen und Unterstrich (_) zugelassen (maximal 25 Zeichen).\nRot "
        u"geschriebene Verzeichnisnamen existieren noch nicht."_s,
        this);
    m_pTitel->setObjectName(Name(Res::IDC_TITEL));

    m_pName = new CNameEdit(this);
    m_pName->setObjectName(Name(Res::IDC_DBNEU_NAME));
    m_pName->SetLabelMode(0, u"/"_s);
    m_pVerzeichnis = new COwnerDrawComboBox(this);
    m_pVerzeichnis->setObjectName(Name(Res::IDC_DBNEU_VERZEICHNIS));
    m_pVerzeichnis->setMinimumWidth(360);
    m_pDurchsuchen = new QPushButton(u"..."_s, this);
    m_pDurchsuchen->setObjectName(Name(Res::IDC_DBNEU_DURCHSUCHEN));
    m_pLoeschen = new CBildButton(this);
    m_pLoeschen->setObjectName(Name(Res::IDC_DBNEU_HISTORIE_LOESCHEN));
    m_pLoeschen->setText(u"X"_s);
    for (QPushButton* klein :
        { static_cast<QPushButton*>(m_pDurchsuchen), static_cast<QPushButton*>(m_pLoeschen) })
        klein->setFixedWidth(klein->fontMetrics().horizontalAdvance(klein->text()) + 24);
    m_pBemerkung = new QLineEdit(this);
    m_pBemerkung->setObjectName(Name(Res::IDC_DBNEU_BEMERKUNG));
    m_pBemerkung->setMaxLength(kMaxBemerkung);
    m_pKopie = new QCheckBox(u"Alle Bilder als Kopie in das Datenbank-Verzeichnis ablegen"_s, this);
    m_pKopie->setObjectName(Name(Res::IDC_DBNEU_KOPIE));

    auto* gruppe = new QGroupBox(u"Datenbankversion"_s, this);
    auto* knopfGruppe = new QButtonGroup(this);
    auto* gruppeLayout = new QVBoxLayout(gruppe);
    const QString texte[3]
        = { u"DAO 3.5 (Access 97)"_s, u"DAO 3.6 (Access 2000,  Access XP)"_s, u"SQLite"_s };
    // The index is the engine number: InitDialog addresses the buttons with the ENGINE_ constants
    // and accept stores the index in m_nEngine. The texts, the constants and the ids counting up
    // from IDC_DBNEU_DAO35 have to keep the same order.
    for (int i = 0; i < 3; ++i) {
        m_pEngine[i] = new QRadioButton(texte[i], gruppe);
        m_pEngine[i]->setObjectName(Name(Res::IDC_DBNEU_DAO35 + i));
        knopfGruppe->addButton(m_pEngine[i], i);
        gruppeLayout->addWidget(m_pEngine[i]);
    }

    m_pFrei = new QPushButton(u"Freier Speicher ..."_s, this);
    m_pFrei->setObjectName(Name(Res::IDC_DBNEU_FREI));
    const DialogKnoepfe knoepfe = OkAbbrechen(this);
    QPushButton* ok = knoepfe.ok;
    QPushButton* abbrechen = knoepfe.abbrechen;

    // Tool tips of the controls from their strings.
    const std::pair<QWidget*, int> tips[]
        = { { m_pName, 3181 }, { m_pVerzeichnis, 3182 }, { m_pDurchsuchen, 3183 }, { m_pLoeschen, 3184 },
              { m_pBemerkung, 3185 }, { m_pKopie, 3190 }, { m_pEngine[0], 3186 }, { m_pEngine[1], 3187 },
              { m_pEngine[2], 3188 }, { ok, 3189 }, { m_pFrei, 3191 }, { abbrechen, 2 } };
    // The 2 in the table only selects the fixed text for the cancel button; the other numbers are
    // looked up as tips.
    for (const auto& [widget, id] : tips)
        widget->setToolTip(id == 2 ? u"Fenster schließen"_s : CBarResources::Tip(unsigned(id)));

    auto* felder = new QGridLayout;
    felder->addWidget(new QLabel(u"Name"_s, this), 0, 0);
    felder->addWidget(m_pName, 0, 1, 1, 3);
    felder->addWidget(new QLabel(u"Verzeichnis"_s, this), 1, 0);
    felder->addWidget(m_pVerzeichnis, 1, 1);
    felder->addWidget(m_pDurchsuchen, 1, 2);
    felder->addWidget(m_pLoeschen, 1, 3);
    felder->addWidget(new QLabel(u"Bemerkung"_s, this), 2, 0);
    felder->addWidget(m_pBemerkung, 2, 1, 1, 3);
    felder->setColumnStretch(1, 1);
    // Position 0 puts the button at the left end of the row that already holds OK and Abbrechen.
    knoepfe.zeile->insertWidget(0, m_pFrei);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTitel);
    layout->addLayout(felder);
    layout->addWidget(m_pKopie);
    layout->addWidget(gruppe);
    layout->addLayout(knoepfe.zeile);

    // textEdited fires only for typing, not for setText, so InitDialog has to call NameGeaendert
    // itself when a name is preset.
    connect(m_pName, &QLineEdit::textEdited, this, &CDlgDBNeu::NameGeaendert);
    // editTextChanged also fires when code sets the text, so the name field follows changes from
    // either side.
    connect(m_pVerzeichnis, &QComboBox::editTextChanged, this, &CDlgDBNeu::NameFreigeben);
    connect(m_pDurchsuchen, &QPushButton::clicked, this, &CDlgDBNeu::OnDurchsuchen);
    connect(m_pLoeschen, &QPushButton::clicked, this, &CDlgDBNeu::OnHistorieLoeschen);
    connect(m_pKopie, &QCheckBox::clicked, this, &CDlgDBNeu::KopieGeklickt);
    connect(m_pFrei, &QPushButton::clicked, this, [this] { m_anschluss.freierSpeicher(this); });
    // A combo box has a line edit only while it is editable, hence the test. The filter watches
    // for the moment the folder field gets the focus.
    if (m_pVerzeichnis->lineEdit())
        m_pVerzeichnis->lineEdit()->installEventFilter(this);
}

CDlgDBNeu::~CDlgDBNeu() = default;

// Both the enabling of the DAO buttons and the check of a preset engine ask this method. As it
// answers false for any engine, the two DAO buttons stay disabled and a DAO preset is refused.
bool CDlgDBNeu::IsDaoVerfuegbar(int nEngine)
{
    // No Jet writer exists on this system (the Jet layer reads only).
    (void)nEngine;
    return false;
}

// A number outside 0 to 2 gives nullptr instead of reaching past the array.
QRadioButton* CDlgDBNeu::EngineKnopf(int nEngine) const
{
    return nEngine >= 0 && nEngine < 3 ? m_pEngine[nEngine] : nullptr;
}

// The system may name no picture folder, or one that does not exist on disk; in both cases the
// home folder is used.
QString CDlgDBNeu::VorschlagOrdner()
{
    const QString strBilder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!strBilder.isEmpty() && QFileInfo(strBilder).isDir())
        return strBilder;
    return QDir::homePath();
}

// Fills the controls from the members and the stored folder. The folder text has to be set before
// the name, because NameGeaendert extends the path standing there. It returns false, after a
// message, when the preset engine cannot be used; DoModal then does not open the window.
bool CDlgDBNeu::InitDialog()
{
    m_pVerzeichnis->InitHistory(kHistorie, kMaxHistorie);
    m_strVerzeichnis = CKuvoIni::GetLastDBPath();
    m_pVerzeichnis->AddEntry(m_strVerzeichnis);
    // A first database goes below the user's picture folder (the home folder without one),
    // so the name can be typed at once; it enters the history only once it is used.
    m_pVerzeichnis->setEditText(m_strVerzeichnis.isEmpty() ? VorschlagOrdner() : m_strVerzeichnis);

    // The engine offer: DAO 3.6 wins over 3.5 where both exist; SQLite always works.
    const int nVorgabe = m_nEngine;
    m_nEngine = ENGINE_KEINE;
    m_pEngine[ENGINE_DAO35]->setEnabled(IsDaoVerfuegbar(ENGINE_DAO35));
    m_pEngine[ENGINE_DAO36]->setEnabled(IsDaoVerfuegbar(ENGINE_DAO36));
    if (IsDaoVerfuegbar(ENGINE_DAO35))
        m_nEngine = ENGINE_DAO35;
    if (IsDaoVerfuegbar(ENGINE_DAO36))
        m_nEngine = ENGINE_DAO36;
    if (m_nEngine == ENGINE_KEINE)
        m_nEngine = ENGINE_SQLITE;

    if (nVorgabe != ENGINE_KEINE) {
        // SQLite passes in any case, a DAO engine only if available; any other number fails.
        const bool bPasst = nVorgabe == ENGINE_SQLITE
            || ((nVorgabe == ENGINE_DAO35 || nVorgabe == ENGINE_DAO36) && IsDaoVerfuegbar(nVorgabe));
        if (!bPasst) {
            // The caller's preset stays, so another attempt is refused the same way.
            m_nEngine = nVorgabe;
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_KEINE_DATENBANKVERSION);
            return false;
        }
        m_nEngine = nVorgabe;
        // A preset engine is binding, so the choice is locked together with the copy box.
        for (QRadioButton* knopf : m_pEngine)
            knopf->setEnabled(false);
        m_pKopie->setEnabled(false);
    }

    // setChecked works on disabled buttons too, so a locked preset is still displayed.
    m_pEngine[m_nEngine]->setChecked(true);
    m_pKopie->setChecked(m_bKopie);
    m_pBemerkung->setText(m_strBemerkung);
    m_pName->setText(m_strName);
    if (!m_strName.isEmpty()) {
        // With the preset name taken as the previous one, a path already ending in it is left as
        // it is: "/bilder/Urlaub" stays, while "/bilder" becomes "/bilder/Urlaub".
        m_strVorherName = m_strName;
        NameGeaendert();
    }
    NameFreigeben();
    // A disabled field cannot take the focus; without a folder the user starts in the folder
    // field.
    if (m_pName->isEnabled())
        m_pName->setFocus();
    else
        m_pVerzeichnis->setFocus();
    return true;
}

int CDlgDBNeu::DoModal()
{
    if (!InitDialog())
        return QDialog::Rejected;
    return exec();
}

void CDlgDBNeu::NameFreigeben()
{
    // The name is appended to the folder text as it is typed, so it can be entered only when there
    // is a path to append it to.
    m_pName->setEnabled(!m_pVerzeichnis->currentText().isEmpty());
}

void CDlgDBNeu::NameGeaendert()
{
    QString d = m_pVerzeichnis->currentText();
    const QString p = m_strVorherName;
    const QString n = m_pName->text();
    // The old name is cut off the end and the new one appended: "/bilder/Url" with "Url" before
    // and "Urla" now becomes "/bilder/" and then "/bilder/Urla". If the path does not end in the
    // old name, or there was none, the new name goes below the whole path, with a "/" added if
    // needed.
    if (!d.isEmpty() && !p.isEmpty() && d.size() >= p.size() && d.endsWith(p, Qt::CaseInsensitive))
        d.chop(p.size());
    else if (!d.endsWith(u'/'))
        d += u'/';
    d += n;
    m_pVerzeichnis->setEditText(d);
    // This has to follow each change of the path, otherwise the next keystroke would look for an
    // outdated ending.
    m_strVorherName = n;
}

void CDlgDBNeu::OnDurchsuchen()
{
    // The present text goes in as the starting value and the chosen folder comes back in the same
    // variable. On cancel the field is left alone. The name is not appended here but with its next
    // edit.
    QString ordner = m_pVerzeichnis->currentText();
    if (m_anschluss.ordnerWaehlen(StringTable::load(Res::IDS_VERZEICHNIS_NEUE_KORVINAX), ordner, this)) {
        m_pVerzeichnis->AddEntry(ordner);
        m_pVerzeichnis->setEditText(ordner);
    }
    NameFreigeben();
}

void CDlgDBNeu::OnHistorieLoeschen()
{
    m_pVerzeichnis->DeleteCurSel();
    NameFreigeben();
}

void CDlgDBNeu::KopieGeklickt()
{
    // Only clearing the box brings the message. As clicked is connected, the setChecked in
    // InitDialog stays silent.
    if (!m_pKopie->isChecked())
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_BILDER_ALS_VERKNUEPFUNG);
}

bool CDlgDBNeu::eventFilter(QObject* watched, QEvent* event)
{
    // On entering the folder field, the current name is noted as the ending to look for. The event
    // is only observed and goes on to the base class.
    if (watched == m_pVerzeichnis->lineEdit() && event->type() == QEvent::FocusIn)
        m_strVorherName = m_pName->text();
    return QDialog::eventFilter(watched, event);
}

void CDlgDBNeu::Fehler(int nStringId, QWidget* pFokus, const QString& strArg)
{
    // isNull separates a missing argument from an empty one: a call without strArg shows the plain
    // string, while an empty but non-null text would still be passed on.
    if (strArg.isNull())
        ProgMessageBox(CRueckmeldung::ART_FEHLER, nStringId);
    else
        ProgMessageBox(CRueckmeldung::ART_FEHLER, nStringId, { strArg });
    pFokus->setFocus();
}

void CDlgDBNeu::accept()
{
    // The members are taken over before the checks, so they hold the attempted input even if the
    // dialog stays open.
    m_strName = m_pName->text();
    m_strBemerkung = m_pBemerkung->text();
    m_bKopie = m_pKopie->isChecked();
    for (int i = 0; i < 3; ++i) {
        if (m_pEngine[i]->isChecked())
            m_nEngine = i;
    }
    const QString d = m_pVerzeichnis->currentText();
    m_strVerzeichnis = d;

    if (m_strName.isEmpty())
        return Fehler(Res::IDS_NAME_LEER, m_pName);
    if (d.isEmpty())
        return Fehler(Res::IDS_KEIN_VERZEICHNIS, m_pVerzeichnis);
    // This also catches "." and ".." as the last part of the path, before cleanPath resolves them
    // further down.
    if (d.endsWith(u'.'))
        return Fehler(Res::IDS_VERZEICHNIS_PUNKT, m_pVerzeichnis);

    // The folder the new one is made in: remembered without its closing "/" ("/" alone stays).
    QString strParent = d;
    // "/bilder/Urlaub" with the name "Urlaub" gives "/bilder/", and the loop below makes it
    // "/bilder". The strict size comparison leaves at least one character. If the path ends
    // differently, the whole path counts as the parent.
    if (d.size() > m_strName.size() && d.endsWith(m_strName, Qt::CaseInsensitive))
        strParent = d.left(d.size() - m_strName.size());
    while (strParent.size() > 1 && strParent.endsWith(u'/'))
        strParent.chop(1);

    // Case is ignored, so "urlaub" collides with an existing "Urlaub". as_const keeps the loop
    // from detaching the shared list.
    for (const QString& name : std::as_const(m_arrNamen)) {
        if (name.compare(m_strName, Qt::CaseInsensitive) == 0)
            return Fehler(Res::IDS_NAME_VORHANDEN_DB, m_pName, m_strName);
    }
    // The clean-up after a failed creation relies on this check: it deletes files by pattern,
    // which is acceptable only in a folder that did not exist before.
    if (CUtilPfad::IsDirectory(d))
        return Fehler(Res::IDS_VERZEICHNIS_VORHANDEN, m_pVerzeichnis, d);

    // The folders this OK makes, from the outermost down: exactly these go again when the
    // creation fails.
    QStringList neu;
    // This has to run before CreatePath, since afterwards every level exists. If only "/bilder"
    // exists, "/bilder/a/b" gives the list "/bilder/a", "/bilder/a/b".
    for (QString stufe = QDir::cleanPath(d); !stufe.isEmpty() && !QFileInfo::exists(stufe);) {
        neu.prepend(stufe);
        const QString oben = QFileInfo(stufe).path();
        // A path that is its own parent has no level above it; without this exit the loop would
        // not end.
        if (oben == stufe)
            break;
        stufe = oben;
    }
    if (!CUtilPfad::CreatePath(d))
        return Fehler(Res::IDS_VERZEICHNIS_ANLEGEN, m_pVerzeichnis, d);

    // The history selects the parent; the field keeps the new folder, so a second OK after a
    // failed creation checks the same folder again.
    m_pVerzeichnis->AddEntry(strParent);
    m_pVerzeichnis->setEditText(d);
    // The parent is remembered before the database is created, so the next opening suggests it
    // even if the creation fails.
    CKuvoIni::SetLastDBPath(strParent);

    const bool bSQLite = m_nEngine == ENGINE_SQLITE;
    const QString strDatei
        = CUtilPfad::AddSeparator(d) + (bSQLite ? CKuvo::GetSQLiteFileTitle() : CKuvo::GetMdbFileTitle());
    m_bSQLite = bSQLite;
    // 36 is also passed for SQLite; there bSQLite marks the case.
    const int nDao = m_nEngine == ENGINE_DAO35 ? 35 : 36;
    if (!m_anschluss.anlegen(strDatei, nDao, m_strName, m_bKopie, m_strBemerkung, bSQLite)) {
        // The engine has shown its failure. What the creation left in the new folder is its
        // own (the folder did not exist before), so it goes with the folders.
        if (!neu.isEmpty()) {
            const QString innen = neu.last();
            // rmdir removes only empty folders, so hidden and system files have to be found as
            // well. The pattern limits the deletion to files named Korvinax with some extension.
            for (const QString& datei : QDir(innen).entryList(
                     { u"Korvinax.*"_s }, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                QFile::remove(innen + u'/' + datei);
            // Goes from the innermost folder outwards, because a parent is empty only after its
            // child is gone. A folder that still holds something else stays, and so do those above
            // it.
            for (qsizetype i = neu.size() - 1; i >= 0; --i)
                QDir().rmdir(neu.at(i));
        }
        return;
    }
    // The caller gets the new folder itself, not the parent kept in the history.
    m_strVerzeichnis = d;
    QDialog::accept();
}
