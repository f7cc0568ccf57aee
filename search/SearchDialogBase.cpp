/*
 * Builds the scope group and keeps the search object in step with it. The constructor only creates
 * the controls; OnInitDialog fills them on each opening and sets the first scope. A radio click
 * writes its scope into the search object at once, while the database list is settled in OnOK,
 * after a derived dialog has had its chance to refuse. Callbacks in the services may be unset, and
 * each use tests for that. The static functions at the end size the worker pool and tell a running
 * search whether to go on.
 */
#include "search/SearchDialogBase.h"

#include "core/db/BasisSearch.h"
#include "core/diag/Rueckmeldung.h"
#include "core/list/BildArray.h"
#include "resources/PrintfFormat.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "ui/dialogs/ControlName.h"
#include "ui/work/LongOperationPump.h"
#include "ui/work/OrderedPipeline.h"

#include <QtCore/QThread>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBereichIds[4] = { Res::IDC_SUCH_AKTUELLE_DB, Res::IDC_SUCH_MEHRERE_DB,
    Res::IDC_SUCH_ANGEZEIGTE, Res::IDC_SUCH_MARKIERTE };

} // namespace

SearchDialogBase::SearchDialogBase(int nTemplate, CBasisSearch& suche, SuchDienste dienste, QWidget* pParent)
    : QDialog(pParent)
    , m_nTemplate(nTemplate)
    , m_suche(suche)
    , m_dienste(std::move(dienste))
{
    setObjectName(u"dlg_%1"_s.arg(nTemplate));

    m_pBereich = new QGroupBox(u"In welchen Datenbanken / Bildern soll gesucht werden ?"_s, this);
    m_strBereichText[0] = u"Nur in der aktuellen Datenbank"_s;
    m_strBereichText[1] = u"Mehrere Datenbanken verwenden"_s;
    m_strBereichText[2] = u"In allen angezeigten Bildern (Anzahl = %d)"_s;
    m_strBereichText[3] = u"In allen markierten Bildern (Anzahl = %d)"_s;
    auto* gruppe = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_pBereichKnopf[i] = new QRadioButton(m_strBereichText[i], m_pBereich);
        // The control number in this name is read back in OnInitDialog to find the tool tip.
        m_pBereichKnopf[i]->setObjectName(ctlName(kBereichIds[i]));
        gruppe->addButton(m_pBereichKnopf[i], i);
        // The signal clicked comes from the user, not from setChecked, so code that checks a radio
        // must call OnBereich itself, as OnInitDialog does.
        connect(m_pBereichKnopf[i], &QRadioButton::clicked, this, &SearchDialogBase::OnBereich);
    }
    m_pAuswahl = new QPushButton(u"Auswahl der Datenbanken ..."_s, m_pBereich);
    m_pAuswahl->setObjectName(ctlName(Res::IDC_SUCH_DB_AUSWAHL));
    connect(m_pAuswahl, &QPushButton::clicked, this, &SearchDialogBase::OnDatenbankAuswahl);
    m_pName = new QLineEdit(m_pBereich);
    m_pName->setObjectName(ctlName(Res::IDC_SUCH_DB_NAME));
    m_pName->setReadOnly(true);

    auto* layout = new QGridLayout(m_pBereich);
    layout->addWidget(m_pBereichKnopf[0], 0, 0);
    layout->addWidget(m_pBereichKnopf[1], 1, 0);
    layout->addWidget(m_pAuswahl, 1, 1, Qt::AlignLeft);
    layout->addWidget(m_pBereichKnopf[2], 2, 0);
    layout->addWidget(m_pBereichKnopf[3], 3, 0);
    layout->addWidget(m_pName, 0, 1);
    layout->setColumnStretch(1, 1);
}

SearchDialogBase::~SearchDialogBase() = default;

QWidget* SearchDialogBase::hauptfenster() const
{
    return m_dienste.hauptfenster ? m_dienste.hauptfenster() : nullptr;
}

QString SearchDialogBase::hauptfensterTitel() const
{
    QWidget* pFenster = hauptfenster();
    return pFenster ? pFenster->windowTitle() : QString();
}

void SearchDialogBase::setzeHauptfensterTitel(const QString& strTitel) const
{
    if (QWidget* pFenster = hauptfenster())
        pFenster->setWindowTitle(strTitel);
}

bool SearchDialogBase::hauptfensterMinimiert() const
{
    QWidget* pFenster = hauptfenster();
    return pFenster && pFenster->isMinimized();
}

bool SearchDialogBase::ausfuehren()
{
    // Runs before exec, so a derived override finds all controls built and can fill them before
    // the dialog shows.
    OnInitDialog();
    return exec() == QDialog::Accepted;
}

void SearchDialogBase::OnInitDialog()
{
    const qsizetype nAngezeigt = m_dienste.pListe ? m_dienste.pListe->GetSize() : 0;
    const qsizetype nMarkiert = m_dienste.anzahlMarkiert ? m_dienste.anzahlMarkiert() : 0;
    const qsizetype anzahl[2] = { nAngezeigt, nMarkiert };
    for (int i = 0; i < 2; ++i) {
        QRadioButton* pKnopf = m_pBereichKnopf[2 + i];
        // Formats the stored pattern, not the button's present text: after the first opening that
        // text holds a number and no "%d" to replace.
        pKnopf->setText(formatPrintf(m_strBereichText[2 + i], { qint64(anzahl[i]) }));
        pKnopf->setEnabled(anzahl[i] > 0);
    }
    m_pBereichKnopf[0]->setChecked(true);
    m_pName->setText(m_dienste.datenbankName ? m_dienste.datenbankName() : QString());
    OnBereich();

    // The search goes through all nested children, so controls added by a derived dialog get their
    // tips here too, through its GetToolTipText override.
    for (QWidget* pKind : findChildren<QWidget*>()) {
        const QString strName = pKind->objectName();
        if (!strName.startsWith(u"ctl_"_s))
            continue;
        bool bZahl = false;
        // "ctl_1427" gives 1427; a name whose rest is not a number is left without a tip.
        const int nID = strName.mid(4).toInt(&bZahl);
        if (bZahl)
            pKind->setToolTip(GetToolTipText(nID).left(kMaxTipLaenge));
    }
}

void SearchDialogBase::OnBereich()
{
    int nScope = SEARCH_AKTUELLE_DB;
    if (m_pBereichKnopf[1]->isChecked())
        nScope = SEARCH_MEHRERE_DB;
    else if (m_pBereichKnopf[2]->isChecked())
        nScope = SEARCH_ANGEZEIGTE;
    else if (m_pBereichKnopf[3]->isChecked())
        nScope = SEARCH_MARKIERTE;
    m_suche.m_nSearchScope = nScope;
    // Without a chooser the button stays disabled even for several databases.
    m_pAuswahl->setEnabled(nScope == SEARCH_MEHRERE_DB && bool(m_dienste.datenbankAuswahl));
}

void SearchDialogBase::OnDatenbankAuswahl()
{
    if (!m_dienste.datenbankAuswahl)
        return;
    // No value from the chooser leaves the earlier list as it was; an empty list replaces it.
    if (const std::optional<QStringList> keys = m_dienste.datenbankAuswahl(this))
        m_suche.m_csaDatenbanken = *keys;
}

bool SearchDialogBase::CheckDatenbankAuswahl()
{
    const int nScope = m_suche.m_nSearchScope;
    // No radio here sets SEARCH_VERZEICHNISSE; it is tested for searches that set that scope
    // themselves.
    if (nScope != SEARCH_MEHRERE_DB && nScope != SEARCH_VERZEICHNISSE)
        return true;
    // An unset callback counts as nothing marked, so the message appears and the dialog should
    // stay open.
    if (m_dienste.datenbankMarkiert && m_dienste.datenbankMarkiert())
        return true;
    ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_KEINE_DATENBANKEN);
    return false;
}

QString SearchDialogBase::GetToolTipText(int nID) const
{
    switch (nID) {
    case Res::IDC_SUCH_RUECKSETZEN:
        return StringTable::load(Res::IDS_TIP_RUECKSETZEN);
    case 1:
        return StringTable::load(Res::IDS_TIP_SUCHEN);
    case Res::IDC_SUCH_DB_NAME:
        return StringTable::load(Res::IDS_TIP_DATENBANKNAME);
    case Res::IDC_SUCH_DB_AUSWAHL:
        return StringTable::load(Res::IDS_TIP_DATENBANKAUSWAHL);
    default:
        return QString();
    }
}

void SearchDialogBase::OnOK()
{
    const int nScope = m_suche.m_nSearchScope;
    // This replaces whatever the chooser stored, so the marks at the moment of OK decide; for the
    // other scopes the list is not touched.
    if (nScope == SEARCH_MEHRERE_DB || nScope == SEARCH_VERZEICHNISSE)
        m_suche.m_csaDatenbanken
            = m_dienste.markierteDatenbanken ? m_dienste.markierteDatenbanken() : QStringList();
    // The base class is named on purpose: a plain accept() would land in the override below and
    // call OnOK again without end.
    QDialog::accept();
}

void SearchDialogBase::accept()
{
    // Goes through the virtual OnOK, so a derived dialog can run its checks and keep the dialog
    // open by returning before the base version.
    OnOK();
}

int SearchDialogBase::arbeiterThreads(int nArbeiter)
{
    if (nArbeiter > 0)
        return nArbeiter;
    if (nArbeiter == 0)
        return OrderedPipeline<int>::Inline;
    // Qt reports 1 when it can't detect the cores, which also ends in inline work.
    const int n = QThread::idealThreadCount();
    return n > 1 ? n : OrderedPipeline<int>::Inline;
}

int SearchDialogBase::arbeiterUnterwegs(int threads)
{
    // 8 workers allow 16 pictures in flight; inline work handles one at a time.
    return threads > 0 ? 2 * threads : 1;
}

bool SearchDialogBase::arbeitWeiter()
{
    const LongOperationPump* pumpe = LongOperationPump::running();
    // Without a running pump only the abort poll below decides.
    if (pumpe && (pumpe->escPressed() || pumpe->abortRequested()))
        return false;
    return !Rueckmeldung().IsAbbruch();
}
