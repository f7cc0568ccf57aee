/*
 * Lets the user pick databases from a folder tree, either one by selection or several by tick
 * boxes. InitDialog has to run before the dialog shows: it puts the tree in the right mode, fills
 * it and describes the selection. InfoText supplies the description and starts a background count
 * for a database that has none; ZaehlungFertig later stores the result in the tree item and
 * refreshes the pane. m_zaehlend holds the keys still being counted, and m_kanal ties their
 * answers to the current run. accept stores the choice, and done closes the link and saves the
 * settings.
 */
#include "admin/DlgKuvoAuswahl.h"

#include "admin/AdminIds.h"
#include "admin/DatenbankBaum.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoZaehlung.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "resources/StringTable.h"
#include "ui/dialogs/FensterPosition.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr SettingsKeys::IntKey kAuswahlTooltip { "AuswahlDatenbanken", "Tooltip", 1 };
const QString kAbschnittEinzeln = u"AuswahlDatenbanken"_s;
const QString kAbschnittKreuze = u"AlleDatenbanken"_s;

constexpr int kAuswahlMinBreite = 382;
constexpr int kAuswahlMinHoehe = 300;
constexpr int kAuswahlInfoHoehe = 72;

// The id becomes the object name by which Knopf finds the button; the text decides its width.
struct AuswahlKnopf
{
    int nId;
    const char16_t* text;
};

// The button row in its order from the left.
constexpr AuswahlKnopf kAuswahlZeile[] = {
    { CRueckmeldung::IDOK, u"OK" },
    { Res::IDC_AUSW_ALLE, u"Alles markieren" },
    { Res::IDC_AUSW_KEINE, u"Nichts markieren" },
    { CRueckmeldung::IDCANCEL, u"Abbrechen" },
};

// The registered entry this run may see, else the temporary one; false when neither.
bool EintragVon(const QString& strKey, DB_EINTRAG& e)
{
    // The temporary list is asked only when the registry lookup fails, so a registered entry wins.
    return CKuvoIni::GetDB_Eintrag(e, strKey) || CKuvoIni::FindTempDB_Eintrag(e, strKey);
}

} // namespace

CDlgKuvoAuswahl::CDlgKuvoAuswahl(QWidget* parent, Anschluss anschluss)
    : QDialog(parent)
    , m_anschluss(std::move(anschluss))
{
    // Calling an empty std::function throws, so the default is put in before a count can start.
    if (!m_anschluss.zaehlen)
        m_anschluss.zaehlen = &KuvoZaehlung::ZaehleBilder;

    setObjectName(u"dlg_%1"_s.arg(Res::IDD_KUVO_AUSWAHL));
    setWindowTitle(u"Datenbank auswählen"_s);
    setMinimumSize(kAuswahlMinBreite, kAuswahlMinHoehe);
    setSizeGripEnabled(true);

    m_pBaum = new CNeuTreeCtrl(this);
    m_pBaum->setObjectName(u"ctl_%1"_s.arg(Res::IDC_AUSW_BAUM));
    m_pBaum->SetSeparator(u"/"_s);
    m_pBaum->setHeaderHidden(true);
    m_pInfo = new QPlainTextEdit(this);
    m_pInfo->setObjectName(u"ctl_%1"_s.arg(Res::IDC_AUSW_INFO));
    m_pInfo->setReadOnly(true);

    for (const AuswahlKnopf& def : kAuswahlZeile) {
        auto* knopf = new QPushButton(QString::fromUtf16(def.text), this);
        knopf->setObjectName(u"ctl_%1"_s.arg(def.nId));
        // LayoutControls only moves the buttons and adds up their widths, so the size is settled
        // here.
        knopf->setFixedSize(knopf->sizeHint());
        m_knoepfe.append(knopf);
    }
    Knopf(CRueckmeldung::IDOK)->setDefault(true);
    m_pInfotip = new QCheckBox(u"Infotip"_s, this);
    m_pInfotip->setObjectName(u"ctl_%1"_s.arg(Res::IDC_AUSW_INFOTIP));

    connect(Knopf(CRueckmeldung::IDOK), &QPushButton::clicked, this, &CDlgKuvoAuswahl::accept);
    connect(Knopf(CRueckmeldung::IDCANCEL), &QPushButton::clicked, this, &CDlgKuvoAuswahl::reject);
    // This button and the next change ticks in the tree alone; accept turns them into marks.
    connect(Knopf(Res::IDC_AUSW_ALLE), &QPushButton::clicked, this,
        [this] { m_pBaum->SetCheckRecursive(nullptr, true, 0); });
    connect(Knopf(Res::IDC_AUSW_KEINE), &QPushButton::clicked, this,
        [this] { m_pBaum->SetCheckRecursive(nullptr, false, 0); });
    // clicked does not fire on setChecked, so InitDialog can preset the box without running
    // OnInfotip before the tree is filled.
    connect(m_pInfotip, &QCheckBox::clicked, this, &CDlgKuvoAuswahl::OnInfotip);
    connect(m_pBaum, &QTreeWidget::itemSelectionChanged, this, &CDlgKuvoAuswahl::InfoTextAktualisieren);
    // accept ignores folders itself, so a double click on one leaves the dialog open.
    connect(m_pBaum, &CNeuTreeCtrl::TreeDblClk, this, [this](QTreeWidgetItem*) {
        // In check-box mode a double click only opens or closes a folder.
        if (!m_bCheckBoxen)
            accept();
    });
}

CDlgKuvoAuswahl::~CDlgKuvoAuswahl() = default;

// Returns null for an id outside kAuswahlZeile. The callers in this file pass ids from that table
// and use the result unchecked.
QPushButton* CDlgKuvoAuswahl::Knopf(int nId) const
{
    const QString name = u"ctl_%1"_s.arg(nId);
    for (QPushButton* knopf : m_knoepfe) {
        if (knopf->objectName() == name)
            return knopf;
    }
    return nullptr;
}

int CDlgKuvoAuswahl::IsDatenbankMarkiert()
{
    return CKuvoIni::IsDatenbankMarkiert();
}

void CDlgKuvoAuswahl::GetMarkierteDatenbanken()
{
    CKuvoIni::GetMarkierteDatenbanken(m_arrKeys);
}

// The section depends on the mode, so m_bCheckBoxen must not change between InitDialog and done;
// otherwise the rectangle would be read from one section and written to the other.
QString CDlgKuvoAuswahl::Abschnitt() const
{
    return m_bCheckBoxen ? kAbschnittKreuze : kAbschnittEinzeln;
}

void CDlgKuvoAuswahl::InitDialog()
{
    if (m_bBeendet) {
        // Opened again: counts of the last run stay dropped.
        m_kanal.neu();
        // The old answers no longer arrive to remove their keys. Left in the list, those keys
        // would make ZaehlungStarten skip their databases.
        m_zaehlend.clear();
    }
    m_bBeendet = false;
    // Set early because InfoModusAnwenden and LayoutControls below take their mode from this box.
    m_pInfotip->setChecked(CIniFile::GetProgramInt(kAuswahlTooltip) != 0);
    m_pBaum->SetCheckBoxes(m_bCheckBoxen);
    if (m_bCheckBoxen)
        setWindowTitle(StringTable::load(Res::IDS_DATENBANKEN_ANKREUZEN));
    // Single choice: the two tick buttons are hidden and keep their places in the row.
    Knopf(Res::IDC_AUSW_ALLE)->setVisible(m_bCheckBoxen);
    Knopf(Res::IDC_AUSW_KEINE)->setVisible(m_bCheckBoxen);

    // Only the size of the stored rectangle is used. A stored 300 x 500 is raised to the minimum
    // width and becomes 382 x 500.
    const QRect gespeichert = CFensterPosition::RestoreWindowRect(Abschnitt(), nullptr);
    if (gespeichert.left() != SettingsKeys::MissingWindowPos && gespeichert.isValid())
        resize(gespeichert.size().expandedTo(QSize(kAuswahlMinBreite, kAuswahlMinHoehe)));
    else
        resize(480, 420);
    // Comes after resize, because rect().center() is half the new size: (239, 209) for 480 x 420.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());

    InfoModusAnwenden();
    FillTree();
    LayoutControls();
    InfoTextAktualisieren();
}

int CDlgKuvoAuswahl::DoModal()
{
    InitDialog();
    return exec();
}

void CDlgKuvoAuswahl::FillTree()
{
    m_pBaum->clear();
    // m_arrKeys is borrowed here to preset the ticks and cleared again below, so after Cancel it
    // does not hold the old marks as if they had been chosen.
    if (m_bCheckBoxen)
        GetMarkierteDatenbanken();
    const auto einfuegen = [this](const DB_EINTRAG& e, const QString& strKey) {
        QTreeWidgetItem* blatt
            = DatenbankBaum::Einfuegen(*m_pBaum, e.m_strKnoten, e.m_strDB, strKey, DatenbankBaum::Flags(e));
        const bool bMarkiert = std::any_of(m_arrKeys.cbegin(), m_arrKeys.cend(),
            [&](const QString& k) { return k.compare(strKey, Qt::CaseInsensitive) == 0; });
        if (!m_bCheckBoxen || !bMarkiert)
            return;
        // The tick shows on the leaf and on every folder above it.
        for (QTreeWidgetItem* item = blatt; item; item = item->parent())
            m_pBaum->SetCheck(item, true);
    };
    QStringList keys;
    CKuvoIni::GetAllDatenbankPkeys(keys);
    for (const QString& key : std::as_const(keys)) {
        DB_EINTRAG e;
        if (CKuvoIni::GetDB_Eintrag(e, key) && !e.m_strDB.isEmpty())
            einfuegen(e, key);
    }
    // Temporary entries are numbered from 1, so the loop includes the count itself. Their key
    // comes from the entry, as there is no key list for them.
    for (int n = 1; n <= CKuvoIni::GetTempAnzahl(); ++n) {
        DB_EINTRAG e;
        if (CKuvoIni::GetTempDB_Eintrag(e, n) && !e.m_strDB.isEmpty())
            einfuegen(e, e.m_strKey);
    }
    m_arrKeys.clear();
    const QString strDefault = CKuvoIni::GetDefaultDB();
    if (!strDefault.isEmpty())
        m_pBaum->SelectByData(strDefault);
    m_pBaum->SortRecursive(m_pBaum->RootItem());
}

QString CDlgKuvoAuswahl::InfoText(QTreeWidgetItem* item)
{
    TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(item);
    if (!daten || daten->nTyp != TREE_ITEMDATEN::TYP_BLATT)
        return {};
    // -1 means not counted yet. Any other value, including the 0 kept after a failed count, is
    // shown without a new question.
    if (daten->nAnzahl != -1) {
        qint64 nAnzahl = daten->nAnzahl;
        return CKuvoIni::GetDatenbankInfo(item->text(0), daten->strDaten, &nAnzahl);
    }
    // Returns at once. Tip and pane may both ask for the same leaf; the second request finds the
    // key in m_zaehlend and starts nothing.
    ZaehlungStarten(daten->strDaten);
    return CKuvoIni::GetDatenbankInfo(item->text(0), daten->strDaten, u"…"_s);
}

void CDlgKuvoAuswahl::ZaehlungStarten(const QString& strKey)
{
    // Lower case makes "Abc" and "abc" one key, matching the comparison in ZaehlungFertig.
    const QString strKlein = strKey.toLower();
    if (m_zaehlend.contains(strKlein))
        return;
    DB_EINTRAG e;
    if (!EintragVon(strKey, e) || e.m_strPath.isEmpty()) {
        // Nothing to count: the item shows 0 from now on.
        QMetaObject::invokeMethod(
            this,
            [this, strKey] {
                // The dialog may have ended while this call waited in the queue.
                if (m_kanal.offen())
                    ZaehlungFertig(strKey, -1);
            },
            Qt::QueuedConnection);
        m_zaehlend.append(strKlein);
        return;
    }
    // Entered before the question goes out, so ZaehlungFertig finds the key to remove however soon
    // the answer comes.
    m_zaehlend.append(strKlein);
    // The question gets copies only; it may outlast the dialog (a mount that does not answer).
    CPfadAnfrage::Dienst().fragen(
        m_kanal,
        [zaehlen = m_anschluss.zaehlen, strPfad = e.m_strPath, bSQLite = e.m_bSQLite] {
            return zaehlen(strPfad, bSQLite);
        },
        [this, strKey](qint64 nAnzahl) { ZaehlungFertig(strKey, nAnzahl); });
}

// Looks the leaves up again by key instead of holding an item pointer, which would dangle if
// FillTree had rebuilt the tree meanwhile. The count is clamped: -1 becomes 0, 1234 stays,
// 5000000000 becomes 2147483647.
void CDlgKuvoAuswahl::ZaehlungFertig(const QString& strKey, qint64 nAnzahl)
{
    m_zaehlend.removeAll(strKey.toLower());
    // The item keeps the count in 32 bits; what cannot be counted shows 0 and is not asked again.
    const int nGespeichert = int(std::clamp<qint64>(nAnzahl, 0, std::numeric_limits<int>::max()));
    // The item list lives in the tree and accept uses it too, so it is cleared before building and
    // again after use.
    m_pBaum->ClearItemList();
    m_pBaum->BuildItemList(QString(), nullptr);
    for (const auto& pfad : m_pBaum->GetItemList()) {
        TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(pfad->hItem);
        if (daten && daten->nTyp == TREE_ITEMDATEN::TYP_BLATT
            && daten->strDaten.compare(strKey, Qt::CaseInsensitive) == 0)
            daten->nAnzahl = nGespeichert;
    }
    m_pBaum->ClearItemList();
    // Must follow the loop: with -1 still in the selected leaf, this refresh would start the same
    // count again.
    InfoTextAktualisieren();
    emit Gezaehlt(strKey);
}

void CDlgKuvoAuswahl::InfoTextAktualisieren()
{
    // With tips on, InfoText is not called from here, so moving the selection starts no count.
    if (m_pInfotip->isChecked()) {
        m_pInfo->setPlainText(QString());
        return;
    }
    m_pInfo->setPlainText(InfoText(m_pBaum->GetSelectedItem()));
}

void CDlgKuvoAuswahl::InfoModusAnwenden()
{
    const bool bTip = m_pInfotip->isChecked();
    // Without the tip option the tree shows no tips: an empty text hides them.
    if (bTip)
        m_pBaum->SetInfoTipQuelle([this](QTreeWidgetItem* item) {
            // InfoText gives a null string for folders; it is turned into the empty text that
            // hides the tip.
            const QString text = InfoText(item);
            return text.isNull() ? u""_s : text;
        });
    else
        m_pBaum->SetInfoTipQuelle([](QTreeWidgetItem*) { return u""_s; });
    m_pInfo->setVisible(!bTip);
}

void CDlgKuvoAuswahl::OnInfotip()
{
    InfoModusAnwenden();
    LayoutControls();
    InfoTextAktualisieren();
}

// Works from the bottom up. At 480 x 420 with buttons 24 high and the pane shown, h is 108, the
// tree gets 296, the pane starts at 307 and the buttons at 385. Without the pane the tree gets 380
// and the buttons start at 391.
void CDlgKuvoAuswahl::LayoutControls()
{
    const int cw = width();
    const int ch = height();
    const bool bInfo = !m_pInfotip->isChecked();
    QPushButton* ok = Knopf(CRueckmeldung::IDOK);
    const int h = ok->height() + (bInfo ? kAuswahlInfoHoehe + 12 : 0);
    const int nBaumHoehe = std::max(0, ch - h - 16);
    m_pBaum->setGeometry(5, 5, std::max(0, cw - 10), nBaumHoehe);
    int y = 5 + nBaumHoehe + 6;
    if (bInfo) {
        m_pInfo->setGeometry(5, y, std::max(0, cw - 10), kAuswahlInfoHoehe);
        y += kAuswahlInfoHoehe + 6;
    }
    int x = 5;
    for (const AuswahlKnopf& def : kAuswahlZeile) {
        QPushButton* knopf = Knopf(def.nId);
        knopf->move(x, y);
        x += knopf->width() + 8;
    }
    m_pInfotip->adjustSize();
    m_pInfotip->move(x, y + 2);
}

// Qt holds this event back while the window is hidden, which is why InitDialog also lays out by
// itself.
void CDlgKuvoAuswahl::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}

void CDlgKuvoAuswahl::accept()
{
    if (m_bCheckBoxen) {
        m_arrKeys.clear();
        m_pBaum->ClearItemList();
        m_pBaum->BuildItemList(QString(), nullptr);
        for (const auto& pfad : m_pBaum->GetItemList()) {
            const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(pfad->hItem);
            if (!daten || daten->nTyp != TREE_ITEMDATEN::TYP_BLATT)
                continue;
            const bool bMark = m_pBaum->GetCheck(pfad->hItem);
            if (bMark)
                m_arrKeys.append(daten->strDaten);
            // Unticked databases are written as well; otherwise an earlier mark would survive the
            // removal of its tick.
            CKuvoIni::SetMark(daten->strDaten, bMark);
        }
        m_pBaum->ClearItemList();
        QDialog::accept();
        return;
    }
    const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(m_pBaum->GetSelectedItem());
    // Returning without QDialog::accept keeps the dialog open when no database is selected.
    if (!daten || daten->nTyp != TREE_ITEMDATEN::TYP_BLATT)
        return;
    const QString strKey = daten->strDaten;
    // The default is stored before the selector is told, so code reacting to the selector already
    // finds the new one.
    CKuvoIni::SetDefaultDB(strKey);
    if (m_anschluss.datenbankComboWaehlen)
        m_anschluss.datenbankComboWaehlen(strKey);
    QDialog::accept();
}

void CDlgKuvoAuswahl::done(int r)
{
    // QDialog::accept and reject both lead here. The flag keeps a repeated call from saving twice,
    // and InitDialog resets it.
    if (!m_bBeendet) {
        m_bBeendet = true;
        m_kanal.schliessen();
        CIniFile::WriteProgramInt(kAuswahlTooltip, m_pInfotip->isChecked() ? 1 : 0);
        CFensterPosition::SaveWindowRect(Abschnitt(), this);
    }
    QDialog::done(r);
}
