#include "search/DlgThesaurusAuswahl.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/SettingsKeys.h"
#include "core/search/SearchHelper.h"
#include "core/search/ThesaurusDatei.h"
#include "core/util/MyStringArrays.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "search/DlgSuchenThesaurus.h"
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

struct AuswahlKnopf
{
    int nId;
    const char16_t* text;
};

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
    return std::any_of(ausdruck.cbegin(), ausdruck.cend(), [&](const QStringList& terme) {
        return std::all_of(terme.cbegin(), terme.cend(),
            [&](const QString& term) { return text.contains(term, Qt::CaseSensitive); });
    });
}

} // namespace

CDlgThesaurusAuswahl::CDlgThesaurusAuswahl(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_THESAURUS_AUSWAHL));
    setWindowTitle(u"Thesaurusauswahl"_s);
    setSizeGripEnabled(true);

    m_pBaum = new CNeuTreeCtrl(this);
    m_pBaum->setObjectName(ctlName(Res::IDC_TT_BAUM));

    // The keyword chooser's search group: in the layout, never shown here.
    m_pGruppe = new QGroupBox(u"Suchkriterium"_s, this);
    m_pGruppe->setObjectName(ctlName(Res::IDC_TT_GRUPPE));
    m_pUnd = new QRadioButton(u"Alle Begriffe müssen vorhanden sein (UND)"_s, m_pGruppe);
    m_pUnd->setObjectName(ctlName(Res::IDC_TT_UND));
    m_pOder = new QRadioButton(u"Mindestens ein Begriff muß vorhanden sein (ODER)"_s, m_pGruppe);
    m_pOder->setObjectName(ctlName(Res::IDC_TT_ODER));
    auto* gruppe = new QVBoxLayout(m_pGruppe);
    gruppe->addWidget(m_pUnd);
    gruppe->addWidget(m_pOder);
    m_pGruppe->hide();

    m_pListe = new QListWidget(this);
    m_pListe->setObjectName(ctlName(Res::IDC_TT_LISTE));
    m_pListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pHinweis = new QLabel(this);
    m_pHinweis->setObjectName(ctlName(Res::IDC_TT_TITEL));
    m_pHinweis->setWordWrap(true);

    for (const AuswahlKnopf& def : kAuswahlZeile) {
        auto* knopf = new QPushButton(QString::fromUtf16(def.text), this);
        knopf->setObjectName(ctlName(def.nId));
        knopf->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_knoepfe.append(knopf);
    }
    Knopf(CRueckmeldung::IDOK)->setDefault(true);

    // The tree on the left, the list with its note on the right, each half the width; the
    // buttons in a row below, 8 pixels apart.
    auto* links = new QVBoxLayout;
    links->setSpacing(5);
    links->addWidget(m_pBaum, 1);
    links->addWidget(m_pGruppe);
    auto* rechts = new QVBoxLayout;
    rechts->setSpacing(5);
    rechts->addWidget(m_pListe, 1);
    rechts->addWidget(m_pHinweis);
    auto* oben = new QHBoxLayout;
    oben->setSpacing(5);
    oben->addLayout(links, 1);
    oben->addLayout(rechts, 1);
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(8);
    for (QPushButton* knopf : std::as_const(m_knoepfe)) {
        if (knopf == Knopf(CRueckmeldung::IDCANCEL))
            zeile->addStretch(1);
        zeile->addWidget(knopf);
    }
    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(5, 5, 5, 5);
    alles->setSpacing(5);
    alles->addLayout(oben, 1);
    alles->addLayout(zeile);
    // Never smaller than the German texts need: an explicit minimum would override the
    // layout's own.
    setMinimumSize(QSize(kMinBreite, kMinHoehe).expandedTo(alles->minimumSize()));

    connect(Knopf(CRueckmeldung::IDOK), &QPushButton::clicked, this, &CDlgThesaurusAuswahl::accept);
    connect(Knopf(CRueckmeldung::IDCANCEL), &QPushButton::clicked, this, &CDlgThesaurusAuswahl::reject);
    connect(Knopf(Res::IDC_TT_NICHTS_MARKIEREN), &QPushButton::clicked, this, [this] {
        m_pBaum->SetCheckRecursive(nullptr, false, 0);
        ListeNeuAufbauen();
    });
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
    connect(Knopf(Res::IDC_TH_SUCHEN), &QPushButton::clicked, this, &CDlgThesaurusAuswahl::OnSuchen);
    connect(m_pBaum, &CNeuTreeCtrl::TreeCheck, this, &CDlgThesaurusAuswahl::ListeNeuAufbauen);
    connect(m_pBaum, &QTreeWidget::itemSelectionChanged, this, &CDlgThesaurusAuswahl::KnoepfeAktualisieren);
}

CDlgThesaurusAuswahl::~CDlgThesaurusAuswahl() = default;

QPushButton* CDlgThesaurusAuswahl::Knopf(int nId) const
{
    const QString name = ctlName(nId);
    for (QPushButton* knopf : m_knoepfe) {
        if (knopf->objectName() == name)
            return knopf;
    }
    return nullptr;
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
    const QRect gespeichert = CFensterPosition::RestoreWindowRect(kAuswahlAbschnitt, nullptr);
    if (gespeichert.left() != SettingsKeys::MissingWindowPos && gespeichert.isValid())
        resize(gespeichert.size().expandedTo(minimumSize()));
    else
        resize(QSize(720, 460).expandedTo(minimumSize()));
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
    ListeNeuAufbauen();
    KnoepfeAktualisieren();
    return true;
}

int CDlgThesaurusAuswahl::DoModal()
{
    return InitDialog() ? exec() : QDialog::Rejected;
}

void CDlgThesaurusAuswahl::GetThesaurusText(const quint16* ids, int count, QString& out, bool withBlanks)
{
    ThesaurusDatei::GetThesaurusText(ids, count, out, withBlanks);
}

void CDlgThesaurusAuswahl::ListeNeuAufbauen()
{
    CMySortArray eintraege;
    blaetter(m_pBaum->invisibleRootItem(), [&](QTreeWidgetItem* item) {
        const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(item);
        if (!daten || daten->nTyp != TREE_ITEMDATEN::TYP_BLATT || !m_pBaum->GetCheck(item))
            return;
        const QString text = m_bNurWort ? item->text(0) : CThesaurusBaum::Pfad(item);
        eintraege.append(text + u'@' + daten->strDaten);
    });
    eintraege.Sort(0);
    eintraege.erase(std::unique(eintraege.begin(), eintraege.end()), eintraege.end());

    m_pListe->clear();
    for (const QString& eintrag : std::as_const(eintraege)) {
        const qsizetype at = eintrag.lastIndexOf(u'@');
        QString text = eintrag.left(at);
        text.replace(u"|"_s, u" | "_s);
        auto* item = new QListWidgetItem(text, m_pListe);
        item->setData(Qt::UserRole, eintrag.mid(at + 1).toLongLong());
    }
    m_pListe->selectAll();
}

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
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_strSuchtext = dlg.m_strText;
    m_bSuchCase = dlg.m_bCase;
    Suchen(m_strSuchtext, m_bSuchCase);
}

void CDlgThesaurusAuswahl::KnoepfeAktualisieren()
{
    const bool bOrdner = m_pBaum->HasRootFolder();
    Knopf(Res::IDC_TT_ALLE_AUF)->setEnabled(bOrdner);
    Knopf(Res::IDC_TT_ALLE_ZU)->setEnabled(bOrdner);
    const bool bAuswahl = m_pBaum->IsFolderItem(m_pBaum->GetSelectedItem());
    Knopf(Res::IDC_TT_AUF)->setEnabled(bAuswahl);
    Knopf(Res::IDC_TT_ZU)->setEnabled(bAuswahl);
}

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
        if (!m_bSuchmodus && m_arIds.size() >= kMaxIds)
            break;
    }
    m_csText = texte.join(u"\r\n"_s);
    QDialog::accept();
}

void CDlgThesaurusAuswahl::done(int r)
{
    CFensterPosition::SaveWindowRect(kAuswahlAbschnitt, this);
    QDialog::done(r);
}
