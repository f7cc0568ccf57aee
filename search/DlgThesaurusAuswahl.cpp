/*
 * Lets the user tick thesaurus terms in a tree and hands the chosen ones back as ids and text. The
 * tree's checks are the source: a TreeCheck signal or a search leads to ListeNeuAufbauen, which
 * fills the list from the checked leaves, and accept reads only that list, so a term can stay
 * checked in the tree and still be left out. DoModal must run InitDialog first, because it fills
 * the tree, sets the checks from m_arIds and builds the first list; if it fails, the window is not
 * shown.
 */
#include "search/DlgThesaurusAuswahl.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/SettingsKeys.h"
#include "core/search/SearchHelper.h"
#include "core/search/ThesaurusDatei.h"
#include "core/util/MyStringArrays.h"
#include "resources/StringTable.h"
#include "search/AuswahlRahmen.h"
#include "search/DlgSuchenThesaurus.h"
#include "search/SucheIds.h"
#include "search/ThesaurusBaum.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/FensterPosition.h"
#include "ui/tree/NeuTreeCtrl.h"

#include <QtCore/QSet>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kAuswahlAbschnitt = u"AuswahlTextTree"_s;

// The bottom row from the left; "Abbrechen" stands apart at the right.
constexpr AuswahlKnopf kAuswahlZeile[] = {
    { CRueckmeldung::IDOK, u"OK" },
    { Res::IDC_TT_NICHTS_MARKIEREN, u"Nichts markieren" },
    { Res::IDC_TT_ALLE_AUF, u"++" },
    { Res::IDC_TT_ALLE_ZU, u"--" },
    { Res::IDC_TT_AUF, u"+" },
    { Res::IDC_TT_ZU, u"-" },
    { Res::IDC_TH_SUCHEN, u"Suchen ..." },
    { CRueckmeldung::IDCANCEL, u"Abbrechen" },
};

/// Calls `tu` for every item without children below `eltern`, in tree order.
template<typename Tu> void blaetter(QTreeWidgetItem* eltern, const Tu& tu)
{
    // A folder without children reaches `tu` just as a term does, so callers must test the item's
    // type or data themselves.
    for (int i = 0; i < eltern->childCount(); ++i) {
        QTreeWidgetItem* kind = eltern->child(i);
        if (kind->childCount() > 0)
            blaetter(kind, tu);
        else
            tu(kind);
    }
}

/// True when one alternative of `ausdruck` has all its terms in `text`, case counting.
bool passtMitCase(const CSearchHelper::Ausdruck& ausdruck, const QString& text)
{
    // With the alternatives {Natur, Eiche} and {Rose}, "Natur|Tiere|Eiche" passes by the first
    // one, while "natur|Tiere|Eiche" fails both because of its small n.
    return std::any_of(ausdruck.cbegin(), ausdruck.cend(), [&](const QStringList& terme) {
        return std::all_of(terme.cbegin(), terme.cend(),
            [&](const QString& term) { return text.contains(term, Qt::CaseSensitive); });
    });
}

} // namespace

// Builds and connects the controls only. Whatever depends on m_bSuchmodus, m_bNurWort or m_csTitel
// waits for InitDialog, since the caller sets these members after construction.
CDlgThesaurusAuswahl::CDlgThesaurusAuswahl(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_THESAURUS_AUSWAHL));
    setWindowTitle(u"Thesaurusauswahl"_s);
    setSizeGripEnabled(true);

    // The keyword chooser's frame; its search group is never shown here.
    const CAuswahlRahmen rahmen = CAuswahlRahmen::Bauen(*this, kAuswahlZeile,
        u"Alle Begriffe müssen vorhanden sein (UND)"_s, u"Mindestens ein Begriff muß vorhanden sein (ODER)"_s,
        false, QString(), QSize(kMinBreite, kMinHoehe));
    m_pBaum = rahmen.pBaum;
    m_pGruppe = rahmen.pGruppe;
    m_pUnd = rahmen.pUnd;
    m_pOder = rahmen.pOder;
    m_pListe = rahmen.pListe;
    m_pHinweis = rahmen.pHinweis;
    // Knopf searches m_knoepfe, so the list must be filled before the first connect below that
    // asks for a button.
    m_knoepfe = rahmen.knoepfe;
    rahmen.Verbinden(*this, [this] { ListeNeuAufbauen(); });
    connect(Knopf(Res::IDC_TH_SUCHEN), &QPushButton::clicked, this, &CDlgThesaurusAuswahl::OnSuchen);
    connect(m_pBaum, &CNeuTreeCtrl::TreeCheck, this, &CDlgThesaurusAuswahl::ListeNeuAufbauen);
    connect(m_pBaum, &QTreeWidget::itemSelectionChanged, this, &CDlgThesaurusAuswahl::KnoepfeAktualisieren);
}

CDlgThesaurusAuswahl::~CDlgThesaurusAuswahl() = default;

QPushButton* CDlgThesaurusAuswahl::Knopf(int nId) const
{
    return CAuswahlRahmen::Knopf(m_knoepfe, nId);
}

bool CDlgThesaurusAuswahl::InitDialog()
{
    m_pBaum->SetCheckBoxes(true);
    // No tool tips: an empty text hides them.
    m_pBaum->SetInfoTipQuelle([](QTreeWidgetItem*) { return u""_s; });
    if (!m_csTitel.isEmpty())
        setWindowTitle(m_csTitel);
    m_pHinweis->setText(m_bSuchmodus ? StringTable::load(Res::IDS_THESAURUS_HINWEIS)
                                     : StringTable::format(Res::IDS_THESAURUS_HINWEIS_MAX, { kMaxIds }));

    m_pGruppe->hide();
    Knopf(Res::IDC_TH_SUCHEN)->setVisible(m_bSuchmodus);
    if (m_bNurWort)
        m_pListe->setMaximumWidth(180);
    // The row without "Suchen ..." needs less room.
    layout()->invalidate();
    setMinimumSize(QSize(kMinBreite, kMinHoehe).expandedTo(layout()->minimumSize()));
    // Only the size of the saved rectangle is used, never below the minimum; the position comes
    // from the parent window.
    const QRect gespeichert = CFensterPosition::RestoreWindowRect(kAuswahlAbschnitt, nullptr);
    if (gespeichert.left() != SettingsKeys::MissingWindowPos && gespeichert.isValid())
        resize(gespeichert.size().expandedTo(minimumSize()));
    else
        resize(QSize(720, 460).expandedTo(minimumSize()));
    // Has to follow the resize, because rect().center() is half the dialog's final size.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());

    QString strPfad;
    QStringList keys;
    QStringList values;
    // Without a keyword folder or with an unreadable file (message 278 shown) the dialog ends
    // cancelled: an OK on an empty tree would take every term from the caller's picture.
    if (!CThesaurusBaum::ReadThesaurus(*m_pBaum, strPfad, keys, values, m_bSuchmodus)) {
        if (strPfad.isEmpty())
            ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_THESAURUS_KEIN_ORDNER_AUSWAHL);
        return false;
    }

    // The ids are compared as decimal text with the items' data. An id that no leaf carries checks
    // nothing and therefore does not come back from accept.
    QSet<QString> ids;
    for (const qint64 id : std::as_const(m_arIds))
        ids.insert(QString::number(id));
    blaetter(m_pBaum->invisibleRootItem(), [&](QTreeWidgetItem* item) {
        const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(item);
        if (daten && !daten->strDaten.isEmpty() && ids.contains(daten->strDaten))
            m_pBaum->SetCheck(item, true);
    });
    m_strSuchtext.clear();
    m_bSuchCase = false;
    // Called directly so that the list and the buttons also fit the tree when no id was checked
    // and no item is selected.
    ListeNeuAufbauen();
    KnoepfeAktualisieren();
    return true;
}

int CDlgThesaurusAuswahl::DoModal()
{
    // After a failed InitDialog exec is skipped, and with it done, so the stored window rectangle
    // stays as it was.
    return InitDialog() ? exec() : QDialog::Rejected;
}

void CDlgThesaurusAuswahl::GetThesaurusText(const quint16* ids, int count, QString& out, bool withBlanks)
{
    ThesaurusDatei::GetThesaurusText(ids, count, out, withBlanks);
}

// Throws the old list away and selects every new entry, so a change of the checks also brings back
// entries the user had deselected.
void CDlgThesaurusAuswahl::ListeNeuAufbauen()
{
    CMySortArray eintraege;
    blaetter(m_pBaum->invisibleRootItem(), [&](QTreeWidgetItem* item) {
        const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(item);
        // The type test keeps out childless folders, which blaetter passes on too.
        if (!daten || daten->nTyp != TREE_ITEMDATEN::TYP_BLATT || !m_pBaum->GetCheck(item))
            return;
        const QString text = m_bNurWort ? item->text(0) : CThesaurusBaum::Pfad(item);
        eintraege.append(text + u'@' + daten->strDaten);
    });
    eintraege.Sort(0);
    // std::unique drops only neighbours that are equal, so it needs the sorted order. Entries with
    // the same text but different ids are not equal and both stay.
    eintraege.erase(std::unique(eintraege.begin(), eintraege.end()), eintraege.end());

    m_pListe->clear();
    for (const QString& eintrag : std::as_const(eintraege)) {
        // Splits at the last "@", because a term may contain that character itself:
        // "Natur|Tiere|Eiche@12" gives "Natur | Tiere | Eiche" with id 12, and "a@b@7" gives "a@b"
        // with id 7.
        const qsizetype at = eintrag.lastIndexOf(u'@');
        QString text = eintrag.left(at);
        text.replace(u"|"_s, u" | "_s);
        auto* item = new QListWidgetItem(text, m_pListe);
        item->setData(Qt::UserRole, eintrag.mid(at + 1).toLongLong());
    }
    m_pListe->selectAll();
}

// Collects the hits first and touches the checks afterwards. An expression that compiles to
// nothing leaves `gefunden` empty, so all checks are cleared.
void CDlgThesaurusAuswahl::Suchen(const QString& strText, bool bCase)
{
    CSearchHelper::Ausdruck ausdruck;
    CSearchHelper::Compile(strText, ausdruck, !bCase);
    QSet<QTreeWidgetItem*> gefunden;
    if (!ausdruck.empty()) {
        blaetter(m_pBaum->invisibleRootItem(), [&](QTreeWidgetItem* item) {
            const QString pfad = CThesaurusBaum::Pfad(item);
            if (bCase ? passtMitCase(ausdruck, pfad) : CSearchHelper::Match(ausdruck, pfad))
                gefunden.insert(item);
        });
    }
    // The old checks go before the new ones are set; otherwise the hits would add to the earlier
    // choice instead of replacing it.
    m_pBaum->SetCheckRecursive(nullptr, false, 0);
    for (QTreeWidgetItem* item : std::as_const(gefunden))
        m_pBaum->SetCheck(item, true);
    ListeNeuAufbauen();
}

void CDlgThesaurusAuswahl::OnSuchen()
{
    CDlgSuchenThesaurus dlg(this);
    dlg.m_strText = m_strSuchtext;
    dlg.m_bCase = m_bSuchCase;
    // Cancelling the search window keeps the checks as well as the remembered text and case
    // option.
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_strSuchtext = dlg.m_strText;
    m_bSuchCase = dlg.m_bCase;
    Suchen(m_strSuchtext, m_bSuchCase);
}

// The two buttons for the whole tree depend on a folder at the root, the two for one branch on a
// selected folder; the latter is why this runs at each selection change.
void CDlgThesaurusAuswahl::KnoepfeAktualisieren()
{
    const bool bOrdner = m_pBaum->HasRootFolder();
    Knopf(Res::IDC_TT_ALLE_AUF)->setEnabled(bOrdner);
    Knopf(Res::IDC_TT_ALLE_ZU)->setEnabled(bOrdner);
    const bool bAuswahl = m_pBaum->IsFolderItem(m_pBaum->GetSelectedItem());
    Knopf(Res::IDC_TT_AUF)->setEnabled(bAuswahl);
    Knopf(Res::IDC_TT_ZU)->setEnabled(bAuswahl);
}

// The only place that writes m_arIds and m_csText, which is what leaves them untouched on cancel.
// Ids and texts are appended in pairs, so both have the same order and length.
void CDlgThesaurusAuswahl::accept()
{
    m_arIds.clear();
    QStringList texte;
    for (int i = 0; i < m_pListe->count(); ++i) {
        const QListWidgetItem* item = m_pListe->item(i);
        if (!item->isSelected())
            continue;
        m_arIds.append(item->data(Qt::UserRole).toLongLong());
        texte.append(item->text());
        // Tested after appending, so the loop ends with exactly kMaxIds entries: of 12 selected
        // ones the first 10 in list order are taken.
        if (!m_bSuchmodus && m_arIds.size() >= kMaxIds)
            break;
    }
    m_csText = texte.join(u"\r\n"_s);
    QDialog::accept();
}

// QDialog's accept and reject both end here, so the rectangle is saved on OK and on cancel, before
// the base class hides the window.
void CDlgThesaurusAuswahl::done(int r)
{
    CFensterPosition::SaveWindowRect(kAuswahlAbschnitt, this);
    QDialog::done(r);
}
