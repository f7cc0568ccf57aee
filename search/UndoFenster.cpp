/*
 * Lets the user pick entries of the undo store and take them back. The constructor builds only the
 * widgets; OnInitDialog trims the store and then fills the list from it, and accept hands the
 * selected row numbers to the store as entry indexes. List and store must therefore stay in step
 * from OnInitDialog until Rueckgaengig. Yes, no and Abbrechen all end in done, which leaves the
 * window's place in the store.
 */
#include "search/UndoFenster.h"

#include "core/diag/Rueckmeldung.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/DlgUndo.h"
#include "search/MyListBox.h"
#include "search/SucheIds.h"
#include "ui/controls/MyStaticTitel.h"

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// The margin around the controls and the room between them.
constexpr int kRand = 5;
constexpr QSize kMindestGroesse(380, 300);

} // namespace

CUndoFenster::CUndoFenster(CDlgUndo& undo, QWidget* parent)
    : QDialog(parent)
    , m_undo(undo)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_UNDO));
    setWindowTitle(u"Alle ausgewählten Änderungen rückgängig machen"_s);
    setSizeGripEnabled(true);

    m_pTitel
        = new CMyStaticTitel(u"Die zuletzt durchgeführte Aktion steht am Ende der Liste.\nEs werden alle "
                             u"ausgewälten Änderungen zurückgenommen.\nAlle Felder (Alt) überschreiben dabei "
                             u"die entsprechenden Felder (Neu)."_s,
            this);
    m_pTitel->setObjectName(u"ctl_%1"_s.arg(Res::IDC_UNDO_TITEL));
    m_pListe = new CMyListBox(m_undo, this);
    m_pListe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_UNDO_LISTE));
    m_pAnzahl = new QLabel(this);
    m_pAnzahl->setObjectName(u"ctl_%1"_s.arg(Res::IDC_UNDO_ANZAHL));
    m_pOk = new QPushButton(u"OK"_s, this);
    m_pOk->setObjectName(u"ctl_1"_s);
    m_pOk->setDefault(true);
    m_pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    m_pAbbrechen->setObjectName(u"ctl_2"_s);
    // OK runs the accept below with its questions; Abbrechen takes QDialog's reject, which goes
    // straight to done and so still stores the window's place.
    connect(m_pOk, &QPushButton::clicked, this, &CUndoFenster::accept);
    connect(m_pAbbrechen, &QPushButton::clicked, this, &CUndoFenster::reject);

    auto* unten = new QHBoxLayout;
    unten->setSpacing(10);
    unten->addWidget(m_pOk);
    // The count sits a little lower than OK's top, level with its text.
    unten->addWidget(m_pAnzahl, 0, Qt::AlignVCenter);
    unten->addStretch(1);
    unten->addWidget(m_pAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kRand, kRand, kRand, kRand);
    layout->setSpacing(kRand);
    layout->addWidget(m_pTitel);
    layout->addWidget(m_pListe, 1);
    layout->addSpacing(kRand);
    layout->addLayout(unten);
    setMinimumSize(kMindestGroesse);
    resize(std::max(kMindestGroesse.width(), 560), std::max(kMindestGroesse.height(), 420));
}

CUndoFenster::~CUndoFenster() = default;

void CUndoFenster::OnInitDialog()
{
    // A smaller AnzUndo set since the entries came shows only the newest; the entries whose
    // picture is no longer shown go, so item i stands for entry i.
    m_undo.Kuerzen(m_undo.GetAnzUndo());
    // Both trims must come before Fuellen: an entry removed afterwards would shift the indexes
    // that accept passes on.
    m_undo.CheckUndoList();
    m_pListe->Fuellen();
    const int nAnzahl = m_pListe->model()->rowCount();
    m_pAnzahl->setText(StringTable::format(Res::IDS_UNDO_ANZAHL, { nAnzahl }));
    // An empty rectangle means no stored place; the constructor's 560 x 420 then stays.
    if (const QRect rect = m_undo.GetFensterRect(); !rect.isEmpty())
        setGeometry(rect);
    if (nAnzahl > 0) {
        // With 5 entries the newest is row 4. An empty list has no such row, hence the check on
        // nAnzahl.
        const QModelIndex letzter = m_pListe->model()->index(nAnzahl - 1, 0);
        m_pListe->setCurrentIndex(letzter);
        m_pListe->selectionModel()->select(letzter, QItemSelectionModel::ClearAndSelect);
        m_pListe->setFocus();
        m_pListe->scrollTo(letzter, QAbstractItemView::PositionAtTop);
    }
}

void CUndoFenster::accept()
{
    if (m_pListe->model()->rowCount() == 0)
        return;
    const QList<qsizetype> auswahl = m_pListe->AusgewaehlteZeilen();
    if (auswahl.isEmpty()) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_KEIN_EINTRAG_AUSGEWAEHLT);
        return;
    }
    const int nAntwort
        = ProgMessageBox(CRueckmeldung::ART_JA_NEIN_ABBRECHEN, Res::IDS_UNDO_FRAGE, { int(auswahl.size()) });
    activateWindow();
    if (nAntwort == CRueckmeldung::IDCANCEL)
        return;
    // Any answer other than yes and cancel closes the dialog without taking anything back.
    if (nAntwort != CRueckmeldung::IDYES) {
        reject();
        return;
    }
    m_undo.Rueckgaengig(auswahl);
    // The base class is named because a plain accept() would call this override again.
    QDialog::accept();
}

// geometry() leaves out the window frame, just as setGeometry in OnInitDialog expects, so the
// window does not creep from one opening to the next.
void CUndoFenster::done(int nErgebnis)
{
    // The next opening in this run stands where this one was left.
    m_undo.SetFensterRect(geometry());
    QDialog::done(nErgebnis);
}
