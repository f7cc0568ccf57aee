/*
 * Edits a tree of words and books and decides at the end whether its file must be written. Laden
 * fills the tree and records its lines in m_gespeichert, IsGeaendert compares the current lines
 * with that record, and Speichern renews the record after a successful write. OK and "Abbrechen"
 * both start from this comparison, and done stores the settings once per opening. InitDialog has
 * to run before exec, because it sets the file path, the record and the state of the controls.
 */
#include "search/DlgTextTreeVerwaltung.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/search/TextTreeDatei.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "search/TextTreeLaden.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/FensterPosition.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kVerwaltungAbschnitt = "VerwaltungTextTree";

// The section is a parameter because Abschnitt() differs between this dialog and a derived one;
// key name and default are common to both.
SettingsKeys::IntKey tooltipSchluessel(const char* abschnitt)
{
    return { abschnitt, "Tooltip", 1 };
}

struct VerwaltungKnopf
{
    int nId;
    const char16_t* text;
};

// The column beside the tree, then "Neues Buch" apart below it.
constexpr VerwaltungKnopf kVerwaltungSpalte[] = {
    { Res::IDC_TT_NEUES_WORT, u"Neues Wort" },
    { Res::IDC_TT_UMBENENNEN, u"Umbenennen" },
    { Res::IDC_TT_LOESCHEN, u"Löschen ..." },
    { Res::IDC_TT_SPEICHERN, u"Speichern" },
    { Res::IDC_TT_NEUES_BUCH, u"Neues Buch" },
};
// The bottom row from the left, followed by the check box "Infotip".
constexpr VerwaltungKnopf kVerwaltungZeile[] = {
    { Res::IDC_TT_OK, u"OK" },
    { Res::IDC_TT_ABBRECHEN, u"Abbrechen" },
    { Res::IDC_TT_SORTIEREN, u"Sortieren" },
    { Res::IDC_TT_ALLE_AUF, u"++" },
    { Res::IDC_TT_ALLE_ZU, u"--" },
    { Res::IDC_TT_AUF, u"+" },
    { Res::IDC_TT_ZU, u"-" },
};

} // namespace

QString CDlgTextTreeVerwaltung::GetTextTreeFileName()
{
    return TextTreeDatei::GetTextTreeFileName();
}

bool CDlgTextTreeVerwaltung::ExistTextTreeFile()
{
    return TextTreeDatei::ExistTextTreeFile();
}

bool CDlgTextTreeVerwaltung::ReadTextTree(const QString& strPfad, QStringList& arrZeilen)
{
    return TextTreeDatei::ReadTextTree(strPfad, arrZeilen);
}

bool CDlgTextTreeVerwaltung::WriteTextTree(const QString& strPfad, const QStringList& arrZeilen)
{
    return TextTreeDatei::WriteTextTree(strPfad, arrZeilen);
}

CDlgTextTreeVerwaltung::CDlgTextTreeVerwaltung(QWidget* parent)
    : CDlgTextTreeVerwaltung(parent, Res::IDD_TEXTTREE_VERWALTUNG, u"Schlüsselwortverwaltung"_s)
{
}

// Builds the controls and connections for this dialog and derived ones. It calls none of the
// virtual members directly: during construction they would still resolve to this class, so loading
// and the settings wait for InitDialog.
CDlgTextTreeVerwaltung::CDlgTextTreeVerwaltung(QWidget* parent, int nIdd, const QString& strTitel)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(nIdd));
    setWindowTitle(strTitel);
    setMinimumSize(kMinBreite, kMinHoehe);
    setSizeGripEnabled(true);

    m_pBaum = new CNeuTreeCtrl(this);
    m_pBaum->setObjectName(ctlName(Res::IDC_TT_BAUM));
    m_pBaum->SetSeparator(u"/"_s);
    m_pBaum->SetLabelMode(0);
    m_pPfad = new QLineEdit(this);
    m_pPfad->setObjectName(ctlName(Res::IDC_TT_LISTE));
    m_pPfad->setReadOnly(true);
    m_pInfotip = new QCheckBox(u"Infotip"_s, this);
    m_pInfotip->setObjectName(ctlName(Res::IDC_TT_INFOTIP));

    const auto neuerKnopf = [this](const VerwaltungKnopf& def) {
        auto* knopf = new QPushButton(QString::fromUtf16(def.text), this);
        knopf->setObjectName(ctlName(def.nId));
        // Enter belongs to the label edit: no button is pressed by it.
        knopf->setAutoDefault(false);
        // Knopf searches this list. A button missing from it would make the connections below work
        // on a null pointer.
        m_knoepfe.append(knopf);
        return knopf;
    };

    // Layout: the tree on the left with line 1550 under it, the button column on the right
    // (6 pixels apart, "Neues Buch" 16 below), the bottom row 8 pixels apart; 5 to the edges.
    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(6);
    for (const VerwaltungKnopf& def : kVerwaltungSpalte) {
        // These 10 pixels add to the column's spacing of 6 and give the 16 in front of "Neues
        // Buch".
        if (def.nId == Res::IDC_TT_NEUES_BUCH)
            spalte->addSpacing(10);
        spalte->addWidget(neuerKnopf(def));
    }
    spalte->addStretch(1);
    auto* links = new QVBoxLayout;
    links->setSpacing(5);
    links->addWidget(m_pBaum, 1);
    links->addWidget(m_pPfad);
    auto* oben = new QHBoxLayout;
    oben->setSpacing(5);
    oben->addLayout(links, 1);
    oben->addLayout(spalte);
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(8);
    for (const VerwaltungKnopf& def : kVerwaltungZeile) {
        // Each button as wide as its text: the row makes the dialog wide enough for all.
        QPushButton* knopf = neuerKnopf(def);
        knopf->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        zeile->addWidget(knopf);
    }
    zeile->addWidget(m_pInfotip);
    zeile->addStretch(1);
    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(5, 5, 5, 5);
    alles->setSpacing(5);
    alles->addLayout(oben, 1);
    alles->addLayout(zeile);
    // Never smaller than the German texts need: an explicit minimum would override the
    // layout's own.
    setMinimumSize(QSize(kMinBreite, kMinHoehe).expandedTo(alles->minimumSize()));

    connect(Knopf(Res::IDC_TT_NEUES_WORT), &QPushButton::clicked, this,
        [this] { OnNeu(TREE_ITEMDATEN::TYP_BLATT); });
    connect(Knopf(Res::IDC_TT_NEUES_BUCH), &QPushButton::clicked, this,
        [this] { OnNeu(TREE_ITEMDATEN::TYP_ORDNER); });
    connect(
        Knopf(Res::IDC_TT_UMBENENNEN), &QPushButton::clicked, this, [this] { m_pBaum->EditSelectedLabel(); });
    // The member pointer is resolved virtually at the click, so an override of OnLoeschen gets it.
    // The same holds for the call of Speichern in the lambda further down.
    connect(Knopf(Res::IDC_TT_LOESCHEN), &QPushButton::clicked, this, &CDlgTextTreeVerwaltung::OnLoeschen);
    connect(Knopf(Res::IDC_TT_SORTIEREN), &QPushButton::clicked, this,
        [this] { m_pBaum->SortRecursive(m_pBaum->RootItem()); });
    connect(Knopf(Res::IDC_TT_ALLE_AUF), &QPushButton::clicked, this,
        [this] { m_pBaum->ExpandRecursive(nullptr, CNeuTreeCtrl::AUFKLAPPEN, true); });
    connect(Knopf(Res::IDC_TT_ALLE_ZU), &QPushButton::clicked, this,
        [this] { m_pBaum->ExpandRecursive(nullptr, CNeuTreeCtrl::ZUKLAPPEN, true); });
    connect(Knopf(Res::IDC_TT_AUF), &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = m_pBaum->GetSelectedItem())
            m_pBaum->ExpandRecursive(item, CNeuTreeCtrl::AUFKLAPPEN, true);
    });
    connect(Knopf(Res::IDC_TT_ZU), &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = m_pBaum->GetSelectedItem())
            m_pBaum->ExpandRecursive(item, CNeuTreeCtrl::ZUKLAPPEN, true);
    });
    // Writes without the change test, so the button saves an unchanged tree as well. The dialog
    // stays open whatever the result.
    connect(Knopf(Res::IDC_TT_SPEICHERN), &QPushButton::clicked, this, [this] { Speichern(); });
    connect(Knopf(Res::IDC_TT_OK), &QPushButton::clicked, this, &CDlgTextTreeVerwaltung::accept);
    connect(Knopf(Res::IDC_TT_ABBRECHEN), &QPushButton::clicked, this, &CDlgTextTreeVerwaltung::OnAbbrechen);
    connect(m_pInfotip, &QCheckBox::clicked, this, &CDlgTextTreeVerwaltung::InfotipAnwenden);
    connect(m_pBaum, &QTreeWidget::itemSelectionChanged, this, [this] {
        PfadAktualisieren();
        KnoepfeAktualisieren();
    });
    // CheckLabelEdit judges the finished edit first and yields the result code; OnEndEdit then
    // only reports a duplicate and refreshes the path line.
    connect(m_pBaum, &CNeuTreeCtrl::TreeEndEdit, this, [this](const CNeuTreeCtrl::EditEnde& ende) {
        const int nErgebnis = m_pBaum->CheckLabelEdit(ende);
        OnEndEdit(ende.hItem, nErgebnis, ende.strText);
    });
}

CDlgTextTreeVerwaltung::~CDlgTextTreeVerwaltung() = default;

// Finds a button by its object name. The result is null for an id that is in neither button table;
// the calls in this dialog use ids from the tables and therefore do not test it.
QPushButton* CDlgTextTreeVerwaltung::Knopf(int nId) const
{
    const QString name = ctlName(nId);
    for (QPushButton* knopf : m_knoepfe) {
        if (knopf->objectName() == name)
            return knopf;
    }
    return nullptr;
}

bool CDlgTextTreeVerwaltung::InitDialog()
{
    // Reset here so that the same object can be opened again and done stores its settings again.
    m_bBeendet = false;
    // Comes first: after a failed load neither the window nor the check box has been changed.
    if (!Laden())
        return false;
    // setChecked does not emit clicked, the signal connected to InfotipAnwenden, so that method is
    // called by hand below.
    m_pInfotip->setChecked(CIniFile::GetProgramInt(tooltipSchluessel(Abschnitt())) != 0);

    // Takes only the size of the saved rectangle, raised to the minimum: 400 x 500 opens as 450 x
    // 500. Without a usable one the dialog starts at 600 x 460.
    const QRect gespeichert = CFensterPosition::RestoreWindowRect(QString::fromLatin1(Abschnitt()), nullptr);
    if (gespeichert.left() != SettingsKeys::MissingWindowPos && gespeichert.isValid())
        resize(gespeichert.size().expandedTo(QSize(kMinBreite, kMinHoehe)));
    else
        resize(600, 460);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());

    InfotipAnwenden();
    // Filling the tree is not an edit. The flag belongs to the tree control; IsGeaendert does not
    // ask for it and compares lines instead.
    m_pBaum->SetModified(false);
    PfadAktualisieren();
    KnoepfeAktualisieren();
    return true;
}

bool CDlgTextTreeVerwaltung::Laden()
{
    m_strPfad = GetTextTreeFileName();
    QStringList zeilen;
    if (m_strPfad.isEmpty() || !ReadTextTree(m_strPfad, zeilen))
        return false;
    m_pBaum->clear();
    TextTreeLaden::Laden(*m_pBaum, zeilen);
    // Taken from the filled tree, not from the lines read, so both sides of the comparison in
    // IsGeaendert come from the same conversion.
    m_gespeichert = TextTreeLaden::Zeilen(*m_pBaum);
    return true;
}

const char* CDlgTextTreeVerwaltung::Abschnitt() const
{
    return kVerwaltungAbschnitt;
}

int CDlgTextTreeVerwaltung::DoModal()
{
    if (!InitDialog())
        return QDialog::Rejected;
    return exec();
}

// Adds a word or a book with a default label from the string table and opens the label for editing
// at once. This relies on AddNewItem leaving the new item selected, because EditSelectedLabel
// works on the selection.
void CDlgTextTreeVerwaltung::OnNeu(int nTyp)
{
    const int nText = nTyp == TREE_ITEMDATEN::TYP_ORDNER ? Res::IDS_NEUES_BUCH : Res::IDS_NEUES_WORT;
    // Without a new item the edit must not start, or it would open the label of the item selected
    // before.
    if (!m_pBaum->AddNewItem(StringTable::load(nText), QString(), nTyp, CNeuTreeCtrl::WO_IN_AUSWAHL, 0))
        return;
    KnoepfeAktualisieren();
    m_pBaum->EditSelectedLabel();
}

void CDlgTextTreeVerwaltung::OnLoeschen()
{
    QTreeWidgetItem* item = m_pBaum->GetSelectedItem();
    if (!item)
        return;
    if (item->childCount() > 0) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_EINTRAG_HAT_UNTEREINTRAEGE);
        return;
    }
    m_pBaum->DeleteTreeItem(item);
    // Path line and buttons both derive from the selection, which the deletion has changed.
    PfadAktualisieren();
    KnoepfeAktualisieren();
}

// The duplicate message names the text that was typed. The path line is refreshed for every
// result, since the selected item's label is part of the path.
void CDlgTextTreeVerwaltung::OnEndEdit(const QTreeWidgetItem*, int nErgebnis, const QString& strText)
{
    if (nErgebnis == CNeuTreeCtrl::EDIT_DOPPELT)
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BAUM_NAME_VORHANDEN, { strText });
    PfadAktualisieren();
}

// The sorting is a lasting side effect: if the dialog stays open after "Abbrechen", the tree stays
// sorted, and a save that follows this test writes the sorted order.
bool CDlgTextTreeVerwaltung::IsGeaendert()
{
    m_pBaum->SortRecursive(m_pBaum->RootItem());
    const QStringList zeilen = TextTreeLaden::Zeilen(*m_pBaum);
    // Equal counts are also what keeps the index into m_gespeichert in range in the loop below.
    if (zeilen.size() != m_gespeichert.size())
        return true;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (zeilen[i].compare(m_gespeichert[i], Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

// The lines are built once and serve both the file and the record, so the two cannot differ.
bool CDlgTextTreeVerwaltung::Speichern()
{
    const QStringList zeilen = TextTreeLaden::Zeilen(*m_pBaum);
    if (!WriteTextTree(m_strPfad, zeilen))
        return false;
    m_gespeichert = zeilen;
    return true;
}

void CDlgTextTreeVerwaltung::accept()
{
    // The order matters: an unchanged tree is not written. With a missing file and a tree left
    // empty, OK therefore creates no file.
    if (IsGeaendert() && !Speichern())
        return;
    QDialog::accept();
}

// Ends with Rejected even after a successful save, so the caller cannot tell from the result
// whether the file was written. The dialog stays open when the save fails or the question itself
// is cancelled.
void CDlgTextTreeVerwaltung::OnAbbrechen()
{
    if (!IsGeaendert()) {
        reject();
        return;
    }
    const int nAntwort = ProgMessageBox(CRueckmeldung::ART_JA_NEIN_ABBRECHEN, Res::IDS_EINTRAEGE_GEAENDERT);
    if (nAntwort == CRueckmeldung::IDYES) {
        if (Speichern())
            reject();
    } else if (nAntwort == CRueckmeldung::IDNO) {
        reject();
    }
}

void CDlgTextTreeVerwaltung::done(int r)
{
    // Lets only the first call of an opening store the settings. They are read before the base
    // call hides the window.
    if (!m_bBeendet) {
        m_bBeendet = true;
        CIniFile::WriteProgramInt(tooltipSchluessel(Abschnitt()), m_pInfotip->isChecked() ? 1 : 0);
        CFensterPosition::SaveWindowRect(QString::fromLatin1(Abschnitt()), this);
    }
    QDialog::done(r);
}

// Return, Enter and Esc are kept from QDialog, which would press a default button or reject. A
// reject from here would skip the question that OnAbbrechen asks.
void CDlgTextTreeVerwaltung::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Neither closes the dialog; a running label edit ends (kept or discarded).
        m_pBaum->EndEditLabelNow(event->key() == Qt::Key_Escape);
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Shows the full path in one of two places: as a tip over the item, or in the line below the tree.
// An empty tip text turns the tips off, and PfadAktualisieren empties the line while it is hidden.
void CDlgTextTreeVerwaltung::InfotipAnwenden()
{
    const bool bTip = m_pInfotip->isChecked();
    if (bTip)
        m_pBaum->SetInfoTipQuelle([](QTreeWidgetItem* item) { return TextTreeLaden::VollerPfad(item); });
    else
        m_pBaum->SetInfoTipQuelle([](QTreeWidgetItem*) { return u""_s; });
    m_pPfad->setVisible(!bTip);
    PfadAktualisieren();
}

void CDlgTextTreeVerwaltung::PfadAktualisieren()
{
    m_pPfad->setText(
        m_pInfotip->isChecked() ? QString() : TextTreeLaden::VollerPfad(m_pBaum->GetSelectedItem()));
}

void CDlgTextTreeVerwaltung::KnoepfeAktualisieren()
{
    // "++" and "--" depend on the tree as a whole, "+" and "-" on the selected item being a
    // folder.
    const bool bOrdner = m_pBaum->HasRootFolder();
    Knopf(Res::IDC_TT_ALLE_AUF)->setEnabled(bOrdner);
    Knopf(Res::IDC_TT_ALLE_ZU)->setEnabled(bOrdner);
    const bool bAuswahl = m_pBaum->IsFolderItem(m_pBaum->GetSelectedItem());
    Knopf(Res::IDC_TT_AUF)->setEnabled(bAuswahl);
    Knopf(Res::IDC_TT_ZU)->setEnabled(bAuswahl);
}
