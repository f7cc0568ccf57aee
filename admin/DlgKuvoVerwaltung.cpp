/*
 * Manages the registered and temporary databases in a folder tree: creating, renaming, deleting
 * and hiding them, and storing the folder each one sits in. InitDialog has to run first; it fills
 * the tree, whose leaves carry the database keys that the handlers use to find the entries. Name
 * changes, additions, deletions and the hide flag are stored at once, so Cancel does not take them
 * back. Folder places wait until done, which calls RefreshKnoten on every way out. A selection
 * change runs UpdateButtons, which also refreshes the information text.
 */
#include "admin/DlgKuvoVerwaltung.h"

#include "admin/AdminIds.h"
#include "admin/DatenbankBaum.h"
#include "admin/DlgDBNeu.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/util/UtilPfad.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/dialogs/FensterPosition.h"
#include "ui/frame/BarResources.h"
#include "ui/tree/NeuTreeCtrl.h"
#include "ui/tree/TreeEdit.h"
#include "ui/tree/UtilBaum.h"
#include "ui/work/LongOperationPump.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kAbschnitt = u"VerwaltungDatenbanken"_s;
constexpr SettingsKeys::IntKey kTooltip { "VerwaltungDatenbanken", "Tooltip", 1 };

constexpr int kMinBreite = 450;
constexpr int kMinHoehe = 300;
constexpr int kInfoHoehe = 72;

// Leaf flags of a database entry (the tree's leaf images follow them).
constexpr quint32 FLAG_NURLESEN = 0x1;
constexpr quint32 FLAG_KOPIEN = 0x2;
constexpr quint32 FLAG_LINK = 0x4;

// The flags add up as bits: a linked, read-only entry gives 0x1 | 0x4 = 0x5. m_strNoDup is a
// negative setting, so its "0" turns the copies flag on, while "1" or an empty value leaves it
// off.
quint32 FlagsVon(const DB_EINTRAG& e)
{
    quint32 flags = 0;
    if (e.m_strReadOnly == u"1"_s)
        flags |= FLAG_NURLESEN;
    if (e.m_strNoDup == u"0"_s)
        flags |= FLAG_KOPIEN;
    if (e.m_bLink)
        flags |= FLAG_LINK;
    return flags;
}

// A registered entry that this run may see (named, and not hidden unless Shift was held).
bool Registriert(const QString& strKey, DB_EINTRAG& e)
{
    // The key list is fetched anew on each call, so a database deleted a moment ago is no longer
    // accepted.
    QStringList keys;
    CKuvoIni::GetAllDatenbankPkeys(keys);
    const bool bGelistet = std::any_of(keys.cbegin(), keys.cend(),
        [&](const QString& k) { return k.compare(strKey, Qt::CaseInsensitive) == 0; });
    // For an unlisted key the entry is not read and e stays untouched, so callers can hand the
    // same e to FindTempDB_Eintrag afterwards.
    return bGelistet && CKuvoIni::GetDB_Eintrag(e, strKey);
}

// Asks whether a database whose files cannot be deleted is to leave the list alone: its
// folder is gone, its database file is missing, or it is a Jet database, which the program
// never changes. Nullopt when the files can be deleted; otherwise the answer.
std::optional<bool> NurAusDerListe(const DB_EINTRAG& e)
{
    // The tests go from folder to file to database kind, so the question names the first obstacle
    // met. No is the preset answer in all three.
    const int nArt = CRueckmeldung::ART_JA_NEIN | CRueckmeldung::ART_VORGABE_NEIN;
    // Comparing with 1 makes any other result of IsDirectory count as a missing folder; FileExists
    // below is treated the same way.
    if (e.m_strPath.isEmpty() || CUtilPfad::IsDirectory(e.m_strPath) != 1)
        return ProgMessageBox(nArt, Res::IDS_LOESCHEN_ORDNER_FEHLT, { e.m_strPath, e.m_strDB })
            == CRueckmeldung::IDYES;
    const QString strDatei = CKuvo::MakeDatenbankFileName(e.m_strPath, e.m_bSQLite);
    if (CUtilPfad::FileExists(strDatei) != 1)
        return ProgMessageBox(nArt, Res::IDS_LOESCHEN_DATEI_FEHLT, { strDatei, e.m_strDB })
            == CRueckmeldung::IDYES;
    if (!e.m_bSQLite)
        return ProgMessageBox(nArt, Res::IDS_LOESCHEN_JET_NUR_LISTE, { e.m_strDB }) == CRueckmeldung::IDYES;
    // Nullopt is not a No: it sends DeleteDatenbank on to its own question, whereas false ends the
    // deletion.
    return std::nullopt;
}

// The id becomes the object name by which Knopf finds the button.
struct KnopfDef
{
    int nId;
    const char16_t* text;
};

// The order here sets the order of creation and with it the tab order. Positions come from
// LayoutControls, which names these ids itself, so a new column button has to be added there too.
constexpr KnopfDef kSpalte[] = {
    { Res::IDC_VERW_NEUE_DB, u"Neue Datenbank ..." },
    { Res::IDC_VERW_UMBENENNEN, u"Umbenennen" },
    { Res::IDC_VERW_LOESCHEN, u"Löschen ..." },
    { Res::IDC_VERW_BEMERKUNG, u"Bemerkung ..." },
    { Res::IDC_VERW_NEUER_ORDNER, u"Neuer Ordner ..." },
    { Res::IDC_VERW_NEUER_ORDNER_ROOT, u"Neuer Ordner in Root ..." },
};
// LayoutControls walks this table from the left, so its order is the order on screen.
constexpr KnopfDef kZeile[] = {
    { Res::IDC_VERW_OK, u"OK" },
    { Res::IDC_VERW_ABBRECHEN, u"Abbrechen" },
    { Res::IDC_VERW_SORTIEREN, u"Sortieren" },
    { Res::IDC_VERW_ALLE_AUF, u"++" },
    { Res::IDC_VERW_ALLE_ZU, u"--" },
    { Res::IDC_VERW_AUF, u"+" },
    { Res::IDC_VERW_ZU, u"-" },
};

} // namespace

CDlgKuvoVerwaltung::CDlgKuvoVerwaltung(QWidget* parent, Anschluss anschluss)
    : QDialog(parent)
    , m_anschluss(std::move(anschluss))
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_KUVO_VERWALTUNG));
    setWindowTitle(u"Datenbankverwaltung"_s);
    setMinimumSize(kMinBreite, kMinHoehe);
    setSizeGripEnabled(true);

    m_pBaum = new CNeuTreeCtrl(this);
    m_pBaum->setObjectName(u"ctl_%1"_s.arg(Res::IDC_VERW_BAUM));
    m_pBaum->SetSeparator(u"/"_s);
    m_pBaum->setHeaderHidden(true);
    m_pInfo = new QPlainTextEdit(this);
    m_pInfo->setObjectName(u"ctl_%1"_s.arg(Res::IDC_VERW_INFO));
    m_pInfo->setReadOnly(true);

    // Gives each button the name Knopf searches for and adds it to m_knoepfe. Knopf returns null
    // until then, so the sizing and the connections below have to come after both loops.
    auto neuerKnopf = [this](const KnopfDef& def) {
        auto* knopf = new QPushButton(QString::fromUtf16(def.text), this);
        knopf->setObjectName(u"ctl_%1"_s.arg(def.nId));
        // Enter and Esc belong to the label edit here: no button is the default.
        knopf->setAutoDefault(false);
        knopf->setDefault(false);
        const QString tip = CBarResources::Tip(unsigned(def.nId));
        if (!tip.isEmpty())
            knopf->setToolTip(tip);
        m_knoepfe.append(knopf);
        return knopf;
    };
    for (const KnopfDef& def : kSpalte)
        neuerKnopf(def);
    for (const KnopfDef& def : kZeile)
        neuerKnopf(def);
    m_pUnsichtbar = new QCheckBox(u"Unsichtbar"_s, this);
    m_pUnsichtbar->setObjectName(u"ctl_%1"_s.arg(Res::IDC_VERW_UNSICHTBAR));
    m_pInfotip = new QCheckBox(u"Infotip"_s, this);
    m_pInfotip->setObjectName(u"ctl_%1"_s.arg(Res::IDC_VERW_INFOTIP));

    // The column buttons share the width of the widest one.
    int nBreite = 0;
    // Two passes are needed, as the widest button is known only after all are measured. With hints
    // of 110, 84 and 140 pixels the whole column becomes 140 wide.
    for (const KnopfDef& def : kSpalte)
        nBreite = std::max(nBreite, Knopf(def.nId)->sizeHint().width());
    for (const KnopfDef& def : kSpalte)
        Knopf(def.nId)->setFixedSize(nBreite, Knopf(def.nId)->sizeHint().height());
    // The row buttons keep their natural size; "++", "--", "+" and "-" are narrow.
    for (const KnopfDef& def : kZeile) {
        QPushButton* knopf = Knopf(def.nId);
        QSize groesse = knopf->sizeHint();
        // The length of the label decides, so "OK" is sized this way as well as the four signs. A
        // text 16 pixels wide gives a button of 40.
        if (knopf->text().size() <= 2)
            groesse.setWidth(knopf->fontMetrics().horizontalAdvance(knopf->text()) + 24);
        knopf->setFixedSize(groesse);
    }

    connect(Knopf(Res::IDC_VERW_NEUE_DB), &QPushButton::clicked, this, &CDlgKuvoVerwaltung::OnNeueDatenbank);
    connect(Knopf(Res::IDC_VERW_UMBENENNEN), &QPushButton::clicked, this, &CDlgKuvoVerwaltung::OnUmbenennen);
    connect(Knopf(Res::IDC_VERW_LOESCHEN), &QPushButton::clicked, this, &CDlgKuvoVerwaltung::OnLoeschen);
    connect(Knopf(Res::IDC_VERW_BEMERKUNG), &QPushButton::clicked, this, &CDlgKuvoVerwaltung::OnBemerkung);
    connect(Knopf(Res::IDC_VERW_NEUER_ORDNER), &QPushButton::clicked, this, [this] { OnNeuerOrdner(false); });
    connect(
        Knopf(Res::IDC_VERW_NEUER_ORDNER_ROOT), &QPushButton::clicked, this, [this] { OnNeuerOrdner(true); });
    connect(Knopf(Res::IDC_VERW_OK), &QPushButton::clicked, this, &CDlgKuvoVerwaltung::accept);
    connect(Knopf(Res::IDC_VERW_ABBRECHEN), &QPushButton::clicked, this, &CDlgKuvoVerwaltung::reject);
    connect(Knopf(Res::IDC_VERW_SORTIEREN), &QPushButton::clicked, this, &CDlgKuvoVerwaltung::OnSortieren);
    connect(Knopf(Res::IDC_VERW_ALLE_AUF), &QPushButton::clicked, this,
        [this] { m_pBaum->ExpandRecursive(nullptr, CNeuTreeCtrl::AUFKLAPPEN, true); });
    connect(Knopf(Res::IDC_VERW_ALLE_ZU), &QPushButton::clicked, this,
        [this] { m_pBaum->ExpandRecursive(nullptr, CNeuTreeCtrl::ZUKLAPPEN, true); });
    // The check for a selection matters: null is what the two buttons above pass to reach the
    // whole tree.
    connect(Knopf(Res::IDC_VERW_AUF), &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = m_pBaum->GetSelectedItem())
            m_pBaum->ExpandRecursive(item, CNeuTreeCtrl::AUFKLAPPEN, true);
    });
    connect(Knopf(Res::IDC_VERW_ZU), &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = m_pBaum->GetSelectedItem())
            m_pBaum->ExpandRecursive(item, CNeuTreeCtrl::ZUKLAPPEN, true);
    });
    connect(m_pUnsichtbar, &QCheckBox::clicked, this, &CDlgKuvoVerwaltung::OnUnsichtbar);
    connect(m_pInfotip, &QCheckBox::clicked, this, &CDlgKuvoVerwaltung::OnInfotip);
    connect(m_pBaum, &QTreeWidget::itemSelectionChanged, this, &CDlgKuvoVerwaltung::UpdateButtons);
    connect(m_pBaum, &CNeuTreeCtrl::TreeEndEdit, this, [this](const CNeuTreeCtrl::EditEnde& ende) {
        // The check decides here, while the tree waits for its answer.
        const int r = m_pBaum->CheckLabelEdit(ende);
        if (r == CNeuTreeCtrl::EDIT_DOPPELT)
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BAUM_NAME_VORHANDEN, { ende.strText });
        // A refused name, such as the duplicate just reported, must not reach the registry.
        if (r != CNeuTreeCtrl::EDIT_UEBERNOMMEN)
            return;
        // A renamed folder needs no write here; its new name is stored with the paths in
        // RefreshKnoten.
        const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(ende.hItem);
        if (daten && daten->nTyp == TREE_ITEMDATEN::TYP_BLATT)
            RenameDatenbank(daten->strDaten, ende.strText);
    });
    connect(m_pBaum, &CNeuTreeCtrl::TreeEntf, this, &CDlgKuvoVerwaltung::OnLoeschen);
}

CDlgKuvoVerwaltung::~CDlgKuvoVerwaltung() = default;

// Null for an id that is in neither table. The callers in this file pass listed ids and do not
// check the result.
QPushButton* CDlgKuvoVerwaltung::Knopf(int nId) const
{
    const QString name = u"ctl_%1"_s.arg(nId);
    for (QPushButton* knopf : m_knoepfe) {
        if (knopf->objectName() == name)
            return knopf;
    }
    return nullptr;
}

void CDlgKuvoVerwaltung::InitDialog()
{
    // Lets done save again at the end of this run.
    m_bBeendet = false;
    m_pInfotip->setChecked(CIniFile::GetProgramInt(kTooltip) != 0);
    // The stored rectangle supplies the size alone; the position follows the parent window below.
    // A stored 400 x 500 is raised to 450 x 500.
    const QRect gespeichert = CFensterPosition::RestoreWindowRect(kAbschnitt, nullptr);
    if (gespeichert.left() != SettingsKeys::MissingWindowPos && gespeichert.isValid())
        resize(gespeichert.size().expandedTo(QSize(kMinBreite, kMinHoehe)));
    else
        resize(640, 440);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    // The box to hide a database is offered only in a run started with Shift, the kind of run that
    // also lists hidden ones.
    m_pUnsichtbar->setVisible(CKuvoIni::IsShiftBeimStart());
    // The tip box had to be set before this, since InfoModusAnwenden and LayoutControls read it.
    // UpdateButtons comes last because it works on the selection FillTree makes.
    InfoModusAnwenden();
    FillTree();
    LayoutControls();
    UpdateButtons();
}

int CDlgKuvoVerwaltung::DoModal()
{
    InitDialog();
    return exec();
}

QTreeWidgetItem* CDlgKuvoVerwaltung::EinfuegenDatenbank(
    const QString& strKnoten, const QString& strName, const QString& strKey, quint32 nFlags)
{
    // The folders as "Knoten" lists them; the name is one label whatever it holds.
    return DatenbankBaum::Einfuegen(*m_pBaum, strKnoten, strName, strKey, nFlags);
}

// Registered and temporary databases become the same kind of leaf. What tells them apart later is
// whether Registriert finds the key.
void CDlgKuvoVerwaltung::FillTree()
{
    m_pBaum->clear();
    QStringList keys;
    CKuvoIni::GetAllDatenbankPkeys(keys);
    for (const QString& key : std::as_const(keys)) {
        DB_EINTRAG e;
        // An entry without a display name would become a leaf without a label, so it is left out.
        if (!CKuvoIni::GetDB_Eintrag(e, key) || e.m_strDB.isEmpty())
            continue;
        EinfuegenDatenbank(e.m_strKnoten, e.m_strDB, key, FlagsVon(e));
    }
    // Temporary entries count from 1 up to and including GetTempAnzahl, and each brings its own
    // key.
    for (int n = 1; n <= CKuvoIni::GetTempAnzahl(); ++n) {
        DB_EINTRAG e;
        if (!CKuvoIni::GetTempDB_Eintrag(e, n) || e.m_strDB.isEmpty())
            continue;
        EinfuegenDatenbank(e.m_strKnoten, e.m_strDB, e.m_strKey, FlagsVon(e));
    }
    const QString strDefault = CKuvoIni::GetDefaultDB();
    if (!strDefault.isEmpty())
        m_pBaum->SelectByData(strDefault);
    m_pBaum->SortRecursive(m_pBaum->RootItem());
}

// Empty for a folder as well as for no selection, so one isEmpty test covers both in the callers.
QString CDlgKuvoVerwaltung::SelektierterKey() const
{
    const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(m_pBaum->GetSelectedItem());
    return daten && daten->nTyp == TREE_ITEMDATEN::TYP_BLATT ? daten->strDaten : QString();
}

void CDlgKuvoVerwaltung::UpdateButtons()
{
    QTreeWidgetItem* item = m_pBaum->GetSelectedItem();
    // Without item data both flags below are false. The later uses of daten stand behind
    // bDatenbank, which keeps a null pointer from being read.
    const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(item);
    const bool bOrdner = daten && daten->nTyp == TREE_ITEMDATEN::TYP_ORDNER;
    const bool bDatenbank = daten && daten->nTyp == TREE_ITEMDATEN::TYP_BLATT;
    Knopf(Res::IDC_VERW_ALLE_AUF)->setEnabled(m_pBaum->HasRootFolder());
    Knopf(Res::IDC_VERW_ALLE_ZU)->setEnabled(m_pBaum->HasRootFolder());
    Knopf(Res::IDC_VERW_AUF)->setEnabled(bOrdner);
    Knopf(Res::IDC_VERW_ZU)->setEnabled(bOrdner);
    // A remark needs a callback to edit it and a database that is not read-only. The flag test has
    // to stay last in the chain, after bDatenbank.
    Knopf(Res::IDC_VERW_BEMERKUNG)
        ->setEnabled(bool(m_anschluss.bemerkung) && bDatenbank && !(daten->nFlags & FLAG_NURLESEN));
    m_pUnsichtbar->setEnabled(!bOrdner);
    InfoTextAktualisieren();
    if (bDatenbank) {
        DB_EINTRAG e;
        // setChecked does not emit clicked, so showing the stored flag does not write it back
        // through OnUnsichtbar.
        if (Registriert(daten->strDaten, e))
            m_pUnsichtbar->setChecked(e.m_bHide);
    }
}

void CDlgKuvoVerwaltung::InfoTextAktualisieren()
{
    QTreeWidgetItem* item = m_pBaum->GetSelectedItem();
    TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(item);
    if (m_pInfotip->isChecked() || !daten) {
        m_pInfo->setPlainText(QString());
        return;
    }
    // The item's own count is passed by address, so the function can work on the value kept there;
    // OnBemerkung resets that value to -1.
    m_pInfo->setPlainText(CUtilBaum::GetDatenbankInfo(*m_pBaum, item, &daten->nAnzahl));
}

void CDlgKuvoVerwaltung::InfoModusAnwenden()
{
    // An empty function and a function returning an empty text are different things here: the
    // first installs no source for the tips, the second gives each item an empty one.
    const bool bTip = m_pInfotip->isChecked();
    // Without the tip mode the tree shows no tips: an empty text hides them.
    if (bTip)
        m_pBaum->SetInfoTipQuelle({});
    else
        m_pBaum->SetInfoTipQuelle([](QTreeWidgetItem*) { return u""_s; });
    m_pInfo->setVisible(!bTip);
}

void CDlgKuvoVerwaltung::OnInfotip()
{
    // LayoutControls has to follow the switch, because the tree takes over the pane's space or
    // gives it back.
    InfoModusAnwenden();
    LayoutControls();
    InfoTextAktualisieren();
}

// At 640 x 440 with column buttons of 140 x 24, xSpalte is 495 and the tree is 484 wide. With the
// pane shown, the button row starts at 405, the pane at 327, and the tree is 316 high. With tips
// on, the row starts at 411 and the tree is 400 high.
void CDlgKuvoVerwaltung::LayoutControls()
{
    const int cw = width();
    const int ch = height();
    // One button can stand for the column's width because the constructor gave all of them the
    // same.
    QPushButton* neu = Knopf(Res::IDC_VERW_NEUE_DB);
    const int w = neu->width();
    const int h = neu->height();
    const int xSpalte = cw - w - 5;

    int y = 5;
    const int spalte[] = { Res::IDC_VERW_NEUE_DB, Res::IDC_VERW_UMBENENNEN, Res::IDC_VERW_LOESCHEN,
        Res::IDC_VERW_BEMERKUNG };
    for (int id : spalte) {
        Knopf(id)->move(xSpalte, y);
        y += h + 6;
    }
    // The loop has already added 6, so the gap comes to 46. With buttons 24 high, the fourth ends
    // at 119 and the next starts at 165.
    y += 46 - 6;
    Knopf(Res::IDC_VERW_NEUER_ORDNER)->move(xSpalte, y);
    y += h + 6;
    Knopf(Res::IDC_VERW_NEUER_ORDNER_ROOT)->move(xSpalte, y);
    y += h + 10;
    m_pUnsichtbar->adjustSize();
    m_pUnsichtbar->move(xSpalte, y);

    const bool bInfo = !m_pInfotip->isChecked();
    const int hZeile = Knopf(Res::IDC_VERW_OK)->height();
    const int yZeile = ch - (bInfo ? 11 : 5) - hZeile;
    const int baumBreite = std::max(0, xSpalte - 6 - 5);
    int yBand = yZeile;
    if (bInfo) {
        yBand = yZeile - 6 - kInfoHoehe;
        m_pInfo->setGeometry(5, yBand, baumBreite, kInfoHoehe);
    }
    // The 6 keeps the tree clear of the pane or row below it and the 5 is the top margin. A window
    // too low for both gives height 0, not a negative one.
    m_pBaum->setGeometry(5, 5, baumBreite, std::max(0, yBand - 6 - 5));

    int x = 5;
    for (const KnopfDef& def : kZeile) {
        QPushButton* knopf = Knopf(def.nId);
        knopf->move(x, yZeile);
        x += knopf->width() + 8;
    }
    m_pInfotip->adjustSize();
    m_pInfotip->move(x, yZeile + 2);
}

void CDlgKuvoVerwaltung::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}

void CDlgKuvoVerwaltung::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc end a running label edit and never close the dialog.
    const int key = event->key();
    // The keys are taken even when no edit is running, because QDialog would treat Escape as
    // reject. Escape passes true to EndEditLabelNow, as done does, and Enter passes false.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_pBaum->GetEditControl())
            m_pBaum->EndEditLabelNow(key == Qt::Key_Escape);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The callback is optional. Creating, renaming and deleting call this after their change, and done
// calls it once more after RefreshKnoten.
void CDlgKuvoVerwaltung::ComboFuellen()
{
    if (m_anschluss.datenbankComboFuellen)
        m_anschluss.datenbankComboFuellen();
}

void CDlgKuvoVerwaltung::OnNeueDatenbank()
{
    // Names the new database must not bear: the databases of the branch it goes into.
    m_pBaum->ClearItemList();
    // With nothing selected the item is null, which is also what RefreshKnoten passes to list the
    // whole tree.
    m_pBaum->BuildItemList(QString(), m_pBaum->GetSelectedItem());
    QStringList namen;
    for (const auto& pfad : m_pBaum->GetItemList()) {
        const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(pfad->hItem);
        if (daten && daten->nTyp == TREE_ITEMDATEN::TYP_BLATT)
            namen.append(pfad->strLabel);
    }
    m_pBaum->ClearItemList();

    CDlgDBNeu dlg(this);
    dlg.m_arrNamen = namen;
    dlg.m_nEngine = CDlgDBNeu::ENGINE_KEINE;
    // dbNeu can take the place of running the dialog. It has to leave its choices in dlg, since
    // the fields are read from there below.
    const bool bOk = m_anschluss.dbNeu ? m_anschluss.dbNeu(dlg) : dlg.DoModal() == QDialog::Accepted;
    if (!bOk)
        return;

    DB_EINTRAG e;
    e.m_strDB = dlg.m_strName;
    e.m_strPath = dlg.m_strVerzeichnis;
    e.m_strReadOnly = u"0"_s;
    // The dialog asks whether to copy, the entry stores the opposite: copying on becomes "0".
    e.m_strNoDup = dlg.m_bKopie ? u"0"_s : u"1"_s;
    // Every engine other than DAO35 gets "36", SQLite included; m_bSQLite is what tells that kind
    // apart.
    e.m_strDAOVersion = dlg.m_nEngine == CDlgDBNeu::ENGINE_DAO35 ? u"35"_s : u"36"_s;
    e.m_bSQLite = dlg.m_nEngine == CDlgDBNeu::ENGINE_SQLITE;
    if (!CKuvoIni::AddDB_Eintrag(e))
        return;
    ComboFuellen();
    // The key is not set above, so the leaf takes whatever e holds after AddDB_Eintrag; the two
    // steps cannot be swapped. The folder is not in the entry yet and is stored by RefreshKnoten
    // at the end.
    QTreeWidgetItem* item = m_pBaum->AddNewItem(
        e.m_strDB, e.m_strKey, TREE_ITEMDATEN::TYP_BLATT, CNeuTreeCtrl::WO_IN_AUSWAHL, FlagsVon(e));
    if (item)
        m_pBaum->scrollToItem(item);
    UpdateButtons();
}

// Only opens the label for editing. The rename itself happens in the TreeEndEdit handler, once the
// new name has been accepted.
void CDlgKuvoVerwaltung::OnUmbenennen()
{
    m_pBaum->EditSelectedLabel();
}

void CDlgKuvoVerwaltung::OnLoeschen()
{
    // Remembered because the message boxes and the removal of the item can move the focus.
    QWidget* fokus = focusWidget();
    QTreeWidgetItem* item = m_pBaum->GetSelectedItem();
    const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(item);
    if (!daten)
        return;
    // The database goes before its leaf, so a refused or failed deletion leaves the leaf in place.
    // A folder has no entry of its own and skips this step.
    if (daten->nTyp == TREE_ITEMDATEN::TYP_BLATT && !DeleteDatenbank(daten->strDaten))
        return;
    m_pBaum->DeleteTreeItem(item);
    UpdateButtons();
    if (fokus)
        fokus->setFocus();
}

void CDlgKuvoVerwaltung::OnBemerkung()
{
    const QString key = SelektierterKey();
    DB_EINTRAG e;
    // Registriert limits remarks to registered databases; a temporary one is passed over.
    if (key.isEmpty() || !m_anschluss.bemerkung || !Registriert(key, e))
        return;
    if (m_anschluss.bemerkung(e.m_strPath, e.m_strDB, this)) {
        // The item data is fetched again and not held across the callback, during which the tree
        // may change. The count is reset before the text below is built, so an old number is not
        // shown.
        if (TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(m_pBaum->GetSelectedItem()))
            daten->nAnzahl = -1;
        InfoTextAktualisieren();
    }
}

// Opens the new folder's label for editing straight away, which relies on AddNewItem having
// selected it. Nothing is stored here: RefreshKnoten writes folders as part of a database's path,
// so a folder left empty is gone the next time the tree is filled.
void CDlgKuvoVerwaltung::OnNeuerOrdner(bool bRoot)
{
    m_pBaum->AddNewItem(StringTable::load(Res::IDS_ORDNER), QString(), TREE_ITEMDATEN::TYP_ORDNER,
        bRoot ? CNeuTreeCtrl::WO_OBEN : CNeuTreeCtrl::WO_IN_AUSWAHL, 0);
    m_pBaum->EditSelectedLabel();
    UpdateButtons();
}

void CDlgKuvoVerwaltung::OnUnsichtbar()
{
    const QString key = SelektierterKey();
    DB_EINTRAG e;
    // Folders and temporary databases have no registered entry, so nothing is written for them.
    if (key.isEmpty() || !Registriert(key, e))
        return;
    e.m_bHide = m_pUnsichtbar->isChecked();
    // Hide is written with every write; the mask selects nothing else.
    CKuvoIni::WriteDB_Eintrag(e, 0);
}

void CDlgKuvoVerwaltung::OnSortieren()
{
    m_pBaum->SortRecursive(m_pBaum->RootItem());
}

void CDlgKuvoVerwaltung::accept()
{
    const QString key = SelektierterKey();
    // With a folder or nothing selected, OK leaves the dialog open.
    if (key.isEmpty())
        return;
    // Has to precede QDialog::accept, which leads to done: the ComboFuellen call there should
    // already find the new default.
    CKuvoIni::SetDefaultDB(key);
    QDialog::accept();
}

void CDlgKuvoVerwaltung::done(int r)
{
    // Saves once per run, whichever way the dialog ends; a repeated call goes straight to QDialog.
    if (!m_bBeendet) {
        m_bBeendet = true;
        // An edit still open is ended the way Escape ends it, before RefreshKnoten reads the
        // labels.
        if (m_pBaum->GetEditControl())
            m_pBaum->EndEditLabelNow(true);
        CIniFile::WriteProgramInt(kTooltip, m_pInfotip->isChecked() ? 1 : 0);
        CFensterPosition::SaveWindowRect(kAbschnitt, this);
        // Runs on Cancel too, because this is the one place that stores folder changes.
        // ComboFuellen comes after it so that the callback sees the new folders.
        RefreshKnoten();
        ComboFuellen();
    }
    QDialog::done(r);
}

// Carries a new label on to the entry, the info file and the callbacks; the tree accepted it
// before this is called. A key found in neither list changes nothing and triggers no callback.
void CDlgKuvoVerwaltung::RenameDatenbank(const QString& strKey, const QString& strName)
{
    DB_EINTRAG e;
    if (Registriert(strKey, e)) {
        e.m_strDB = strName;
        CKuvoIni::WriteDB_Eintrag(e, CKuvoIni::MASK_DB);
        // A read-only database is somebody else's collection: its info file stays as it is.
        if (e.m_strReadOnly != u"1"_s) {
            DB_INFO info;
            info.m_strVerzeichnis = e.m_strPath;
            // Reading first keeps the fields that are not set below. The folder is set again
            // afterwards in case the read replaced it.
            CKuvo::ReadWriteInfoFile(CKuvo::INFO_LESEN, info, true);
            info.m_strVerzeichnis = e.m_strPath;
            info.m_strName = strName;
            // "36" gives 36; an empty or non-numeric version gives 0.
            info.m_cDaoVersion = quint8(e.m_strDAOVersion.toInt());
            info.m_bDuplikate = e.m_strNoDup == u"0"_s;
            if (e.m_bSQLite)
                info.m_nSQLite = 1;
            CKuvo::ReadWriteInfoFile(CKuvo::INFO_SCHREIBEN, info, false);
        }
    } else if (DB_EINTRAG* pTemp = CKuvoIni::FindTempDB_Eintrag(e, strKey)) {
        // Written through the pointer, since a change to e would alter only the local copy.
        pTemp->m_strDB = strName;
    } else {
        return;
    }
    ComboFuellen();
    if (m_anschluss.umbenannt)
        m_anschluss.umbenannt(strKey, strName);
}

// True means that the leaf may leave the tree. The way there is to find out whether files can go
// at all, to ask the user once, and then to delete on the pump.
bool CDlgKuvoVerwaltung::DeleteDatenbank(const QString& strKey)
{
    DB_EINTRAG e;
    bool bNurRegistrierung = false;
    if (Registriert(strKey, e)) {
        int nFrage = 0;
        int nArt = CRueckmeldung::ART_JA_NEIN;
        // Files are at stake only if the entry is neither linked nor read-only and its m_strNoDup
        // is "0" or "1". Any other m_strNoDup in such an entry ends below in false, without a
        // question.
        const bool bMitDateien
            = !e.m_bLink && e.m_strReadOnly != u"1"_s && (e.m_strNoDup == u"0"_s || e.m_strNoDup == u"1"_s);
        if (bMitDateien) {
            // Three outcomes: no value goes on to the normal question, false stops here, and true
            // removes the registration and keeps the files.
            if (const std::optional<bool> bNurListe = NurAusDerListe(e)) {
                if (!*bNurListe)
                    return false;
                bNurRegistrierung = true;
            }
        }
        if (bNurRegistrierung) {
            // Already asked: the files stay as they are.
        } else if (e.m_bLink || e.m_strReadOnly == u"1"_s) {
            // Linked or read-only: the files stay, only the registration goes.
            nFrage = Res::IDS_DB_LOESCHEN_NUR_INI;
            bNurRegistrierung = true;
        } else if (e.m_strNoDup == u"0"_s) {
            nFrage = Res::IDS_DB_LOESCHEN_MIT_BILDERN;
            // Files are lost with this answer, so No is preset; the question for linked or
            // read-only databases has no such preset.
            nArt |= CRueckmeldung::ART_VORGABE_NEIN;
        } else if (e.m_strNoDup == u"1"_s) {
            nFrage = Res::IDS_DB_LOESCHEN_OHNE_BILDER;
            nArt |= CRueckmeldung::ART_VORGABE_NEIN;
        } else {
            return false;
        }
        // nFrage is still 0 when NurAusDerListe has already asked, which spares the user a second
        // question.
        if (nFrage != 0 && ProgMessageBox(nArt, nFrage, { e.m_strDB }) != CRueckmeldung::IDYES)
            return false;
    } else if (!CKuvoIni::FindTempDB_Eintrag(e, strKey)) {
        // Neither list knows the key, so there is nothing to delete and the leaf may go.
        return true;
    }

    // The link flag is set on a copy, so that the deletion treats the database like a linked one,
    // whose files stay.
    DB_EINTRAG loeschen = e;
    if (bNurRegistrierung)
        loeschen.m_bLink = true;
    // The files go on the pump: the window shows the deletion's bar, and no command or drop
    // starts meanwhile.
    bool bGeloescht = false;
    LongOperationPump pumpe;
    // The lambda captures locals by reference and bGeloescht is read right afterwards, so run must
    // not return before the job has ended.
    pumpe.run([&] { bGeloescht = CKuvoIni::DeleteDB_Eintrag(loeschen); });
    if (!bGeloescht) {
        // A confirmed delete that changed nothing (or not all) never ends in silence; what
        // stopped it (damage, a file that could not go) has been shown before.
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_DATENBANK_NICHT_GELOESCHT, { e.m_strDB });
        return false;
    }
    // The default must not go on naming a database that is gone. Keys are compared without regard
    // to case, as in Registriert.
    if (CKuvoIni::GetDefaultDB().compare(strKey, Qt::CaseInsensitive) == 0)
        CKuvoIni::SetDefaultDB(QString());
    ComboFuellen();
    return true;
}

// Stores where each leaf now sits in the tree. It reads only the tree and the entries, so it has
// to run while the tree is still filled.
void CDlgKuvoVerwaltung::RefreshKnoten()
{
    m_pBaum->ClearItemList();
    m_pBaum->BuildItemList(QString(), nullptr);
    for (const auto& pfad : m_pBaum->GetItemList()) {
        const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(pfad->hItem);
        if (!daten || daten->nTyp != TREE_ITEMDATEN::TYP_BLATT)
            continue;
        // The folders are read from the item's ancestors, never from a joined text, so a
        // label holding "/" cannot add folders.
        QString strKnoten;
        // Climbs from the leaf and puts each folder in front: below "Reisen" and then "Italien" it
        // builds "Italien/" first, then "Reisen/Italien/". A leaf at the top level has no parent
        // and gets an empty path.
        for (QTreeWidgetItem* oben = pfad->hItem->parent(); oben; oben = oben->parent())
            strKnoten.prepend(oben->text(0) + u'/');
        DB_EINTRAG e;
        if (Registriert(daten->strDaten, e)) {
            // Databases that have not moved cause no write.
            if (e.m_strKnoten != strKnoten) {
                e.m_strKnoten = strKnoten;
                CKuvoIni::WriteDB_Eintrag(e, CKuvoIni::MASK_KNOTEN);
            }
        } else if (DB_EINTRAG* pTemp = CKuvoIni::FindTempDB_Eintrag(e, daten->strDaten)) {
            // A temporary entry is changed in its list through the pointer; nothing is written to
            // the registry for it.
            pTemp->m_strKnoten = strKnoten;
        }
    }
    m_pBaum->ClearItemList();
}
