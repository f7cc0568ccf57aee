#include "search/DlgTextTreeAuswahl.h"

#include "core/diag/Rueckmeldung.h"
#include "core/ini/SettingsKeys.h"
#include "resources/ResourceIds.h"
#include "search/DlgTextTreeVerwaltung.h"
#include "search/TextTreeLaden.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/FensterPosition.h"
#include "ui/tree/NeuTreeCtrl.h"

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
    { CRueckmeldung::IDCANCEL, u"Abbrechen" },
};

} // namespace

CDlgTextTreeAuswahl::CDlgTextTreeAuswahl(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_TEXTTREE_AUSWAHL));
    setWindowTitle(u"Schlüsselwörter auswählen"_s);
    setMinimumSize(kMinBreite, kMinHoehe);
    setSizeGripEnabled(true);

    m_pBaum = new CNeuTreeCtrl(this);
    m_pBaum->setObjectName(ctlName(Res::IDC_TT_BAUM));
    m_pBaum->SetSeparator(u"/"_s);

    m_pGruppe = new QGroupBox(u"Suchkriterium"_s, this);
    m_pGruppe->setObjectName(ctlName(Res::IDC_TT_GRUPPE));
    m_pUnd = new QRadioButton(u"Alle Schlüsselwörter müssen vorhanden sein (UND)"_s, m_pGruppe);
    m_pUnd->setObjectName(ctlName(Res::IDC_TT_UND));
    m_pOder = new QRadioButton(u"Mindestens ein Schlüsselwort muß vorhanden sein (ODER)"_s, m_pGruppe);
    m_pOder->setObjectName(ctlName(Res::IDC_TT_ODER));
    auto* gruppe = new QVBoxLayout(m_pGruppe);
    gruppe->addWidget(m_pUnd);
    gruppe->addWidget(m_pOder);

    m_pListe = new QListWidget(this);
    m_pListe->setObjectName(ctlName(Res::IDC_TT_LISTE));
    m_pListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* hinweis = new QLabel(u"Achtung: Es werden nur die markierten Wörter verwendert !"_s, this);
    hinweis->setObjectName(ctlName(Res::IDC_TT_TITEL));
    hinweis->setWordWrap(true);

    for (const AuswahlKnopf& def : kAuswahlZeile) {
        auto* knopf = new QPushButton(QString::fromUtf16(def.text), this);
        knopf->setObjectName(ctlName(def.nId));
        // Each button as wide as its text: the row makes the dialog wide enough for all.
        knopf->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_knoepfe.append(knopf);
    }
    Knopf(CRueckmeldung::IDOK)->setDefault(true);

    // Layout: the tree with the search group under it on the left, the list with its note on
    // the right, the buttons in a row below; 5 pixels to the edges, 8 between buttons.
    auto* links = new QVBoxLayout;
    links->setSpacing(5);
    links->addWidget(m_pBaum, 1);
    links->addWidget(m_pGruppe);
    auto* rechts = new QVBoxLayout;
    rechts->setSpacing(5);
    rechts->addWidget(m_pListe, 1);
    rechts->addWidget(hinweis);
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

    connect(Knopf(CRueckmeldung::IDOK), &QPushButton::clicked, this, &CDlgTextTreeAuswahl::accept);
    connect(Knopf(CRueckmeldung::IDCANCEL), &QPushButton::clicked, this, &CDlgTextTreeAuswahl::reject);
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
    connect(m_pBaum, &CNeuTreeCtrl::TreeCheck, this, &CDlgTextTreeAuswahl::ListeNeuAufbauen);
    connect(m_pBaum, &QTreeWidget::itemSelectionChanged, this, &CDlgTextTreeAuswahl::KnoepfeAktualisieren);
}

CDlgTextTreeAuswahl::~CDlgTextTreeAuswahl() = default;

QPushButton* CDlgTextTreeAuswahl::Knopf(int nId) const
{
    const QString name = ctlName(nId);
    for (QPushButton* knopf : m_knoepfe) {
        if (knopf->objectName() == name)
            return knopf;
    }
    return nullptr;
}

bool CDlgTextTreeAuswahl::InitDialog()
{
    m_pBaum->SetCheckBoxes(true);
    // No tool tips: an empty text hides them.
    m_pBaum->SetInfoTipQuelle([](QTreeWidgetItem*) { return u""_s; });

    const QString strPfad = CDlgTextTreeVerwaltung::GetTextTreeFileName();
    QStringList zeilen;
    if (strPfad.isEmpty() || !CDlgTextTreeVerwaltung::ReadTextTree(strPfad, zeilen))
        return false;

    if (!m_csTitel.isEmpty())
        setWindowTitle(m_csTitel);
    const QRect gespeichert = CFensterPosition::RestoreWindowRect(kAuswahlAbschnitt, nullptr);
    if (gespeichert.left() != SettingsKeys::MissingWindowPos && gespeichert.isValid())
        resize(gespeichert.size().expandedTo(QSize(kMinBreite, kMinHoehe)));
    else
        resize(720, 460);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());

    m_nVerknuepfung = 0;
    m_pUnd->setChecked(true);
    m_pGruppe->setVisible(m_bSuchmodus);
    if (m_bNurWort)
        m_pListe->setMaximumWidth(180);

    m_pBaum->clear();
    TextTreeLaden::Laden(*m_pBaum, zeilen);
    for (const QString& stueck : m_csText.split(u"\r\n"_s)) {
        if (!stueck.isEmpty())
            m_pBaum->CheckByFullPath(stueck);
    }
    ListeNeuAufbauen();
    KnoepfeAktualisieren();
    return true;
}

int CDlgTextTreeAuswahl::DoModal()
{
    if (!InitDialog())
        return QDialog::Rejected;
    return exec();
}

void CDlgTextTreeAuswahl::ListeNeuAufbauen()
{
    QStringList woerter;
    const auto sammeln = [&](QTreeWidgetItem* eltern, const QString& prefix, const auto& selbst) -> void {
        for (int i = 0; i < eltern->childCount(); ++i) {
            QTreeWidgetItem* kind = eltern->child(i);
            if (kind->childCount() > 0) {
                selbst(kind, prefix + kind->text(0) + u'/', selbst);
                continue;
            }
            const TREE_ITEMDATEN* daten = CNeuTreeCtrl::GetItemDaten(kind);
            if (daten && daten->nTyp == TREE_ITEMDATEN::TYP_BLATT && m_pBaum->GetCheck(kind))
                woerter.append(m_bNurWort ? kind->text(0) : prefix + kind->text(0));
        }
    };
    sammeln(m_pBaum->invisibleRootItem(), QString(), sammeln);
    std::stable_sort(woerter.begin(), woerter.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    woerter.erase(
        std::unique(woerter.begin(), woerter.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
        woerter.end());

    m_pListe->clear();
    m_pListe->addItems(woerter);
    m_pListe->selectAll();
}

void CDlgTextTreeAuswahl::KnoepfeAktualisieren()
{
    const bool bOrdner = m_pBaum->HasRootFolder();
    Knopf(Res::IDC_TT_ALLE_AUF)->setEnabled(bOrdner);
    Knopf(Res::IDC_TT_ALLE_ZU)->setEnabled(bOrdner);
    const bool bAuswahl = m_pBaum->IsFolderItem(m_pBaum->GetSelectedItem());
    Knopf(Res::IDC_TT_AUF)->setEnabled(bAuswahl);
    Knopf(Res::IDC_TT_ZU)->setEnabled(bAuswahl);
}

void CDlgTextTreeAuswahl::accept()
{
    m_nVerknuepfung = m_pOder->isChecked() ? 1 : 0;
    QString strTrenner = u"\r\n"_s;
    if (m_bSuchmodus)
        strTrenner = m_nVerknuepfung == 1 ? u";"_s : u"+"_s;
    QStringList gewaehlt;
    for (int i = 0; i < m_pListe->count(); ++i) {
        if (m_pListe->item(i)->isSelected())
            gewaehlt.append(m_pListe->item(i)->text());
    }
    m_csText = gewaehlt.join(strTrenner);
    QDialog::accept();
}

void CDlgTextTreeAuswahl::done(int r)
{
    CFensterPosition::SaveWindowRect(kAuswahlAbschnitt, this);
    QDialog::done(r);
}
