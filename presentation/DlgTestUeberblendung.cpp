/*
 * Builds the dialog around one CUeberblendungTestLauf, which holds the records, and drives it with
 * a repeating timer. OnStart checks both fields, then starts the run and the timer; OnTimer asks
 * the run for one step and redraws the row it names, until a negative row or a stop leads to Ende.
 * The list stores no texts but fetches them from the run, so a redraw is enough after a step or a
 * sort. m_bGestoppt separates idle from running, and m_bSchliessen carries a close asked for
 * during a run over to Ende.
 */
#include "presentation/DlgTestUeberblendung.h"

#include "core/diag/Rueckmeldung.h"
#include "presentation/PresentationIds.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/controls/NeuListCtrl.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The number columns stand right-aligned.
class RechtsBuendig : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills in the alignment from the model, so the override has to come after
        // this call or it would be lost.
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

// Without a primary screen the result is QSize(), which is -1 by -1; the constructor raises that
// to 0 before converting it to unsigned.
QSize primaererBildschirm()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

} // namespace

CDlgTestUeberblendung::CDlgTestUeberblendung(QWidget* parent)
    : CDlgTestUeberblendung(parent, Anschluss())
{
}

// The run is built before any widget, since the title, the rows and the first column's width are
// read from it in the body.
CDlgTestUeberblendung::CDlgTestUeberblendung(QWidget* parent, Anschluss anschluss)
    : QDialog(parent)
    , m_Lauf(anschluss.umgebung)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_TEST_UEBERBLENDUNG));
    setWindowTitle(StringTable::load(Res::IDS_TEST_UEBERBLENDUNG_CAPTION));

    m_pTitel = new CMyStaticTitel(this);
    m_pTitel->setObjectName(u"ctl_%1"_s.arg(Res::IDC_TITEL));
    // SetFrames also writes the title's text, so the title must exist by now.
    SetFrames(CUeberblendungTestLauf::FRAMES);

    m_pBreite = new QLineEdit(this);
    m_pBreite->setObjectName(u"ctl_%1"_s.arg(Res::IDC_TEST_BILDBREITE));
    m_pHoehe = new QLineEdit(this);
    m_pHoehe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_TEST_BILDHOEHE));
    for (QLineEdit* feld : { m_pBreite, m_pHoehe })
        feld->setFixedWidth(feld->fontMetrics().horizontalAdvance(u"000000"_s) + 12);

    m_pListe = new CNeuListCtrl(this);
    m_pListe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_TEST_LISTE));
    m_pListe->SetReportStyle();
    m_pListe->SetColumns({ StringTable::load(Res::IDS_TEST_SPALTE_UEBERBLENDUNG),
        StringTable::load(Res::IDS_TEST_SPALTE_ZEIT), StringTable::load(Res::IDS_TEST_SPALTE_DURCHLAUF) });
    // A view does not own its delegates; with the list as parent the delegate goes when the list
    // goes, and one object can serve both columns.
    auto* rechts = new RechtsBuendig(m_pListe);
    m_pListe->setItemDelegateForColumn(CUeberblendungTestLauf::SPALTE_ZEIT, rechts);
    m_pListe->setItemDelegateForColumn(CUeberblendungTestLauf::SPALTE_DURCHLAUF, rechts);
    // The rows show the run's records in the run's order; a sort only redraws them.
    m_pListe->SetTextProvider([this](int row, int column, quintptr) { return m_Lauf.Text(row, column); });
    // The provider looks at row and column and ignores the value given here, so a sort of the run
    // changes the texts without moving any item.
    for (int i = 0; i < int(m_Lauf.Zeilen().size()); ++i)
        m_pListe->AddCallbackItem(quintptr(i));
    // The first column grows to its longest text plus the margin, but keeps its present width if
    // that is larger.
    m_pListe->setColumnWidth(0, std::max(m_pListe->columnWidth(0), [this] {
        int breite = 0;
        for (int i = 0; i < int(m_Lauf.Zeilen().size()); ++i)
            breite = std::max(breite, m_pListe->fontMetrics().horizontalAdvance(m_Lauf.Text(i, 0)));
        return breite + CNeuListCtrl::kSpaltenRand;
    }()));
    // Room for all three columns beside the scroll bar.
    m_pListe->setMinimumSize(m_pListe->columnWidth(0) + m_pListe->columnWidth(1) + m_pListe->columnWidth(2)
            + m_pListe->verticalScrollBar()->sizeHint().width() + 2 * m_pListe->frameWidth(),
        300);

    m_pStart = new QPushButton(u"Start"_s, this);
    m_pStart->setObjectName(u"ctl_%1"_s.arg(Res::IDC_TEST_START));
    m_pStopp = new QPushButton(u"Stopp"_s, this);
    m_pStopp->setObjectName(u"ctl_%1"_s.arg(Res::IDC_TEST_STOPP));
    m_pAbbrechen = new QPushButton(u"Abbrechen"_s, this);
    m_pAbbrechen->setObjectName(u"ctl_%1"_s.arg(CRueckmeldung::IDCANCEL));
    // No default button: Enter starts nothing and closes nothing.
    for (QPushButton* knopf : { m_pStart, m_pStopp, m_pAbbrechen }) {
        // Push buttons in a QDialog are auto-default from the start, so clearing the default flag
        // alone would still let Enter press one.
        knopf->setAutoDefault(false);
        knopf->setDefault(false);
    }

    auto* groessen = new QHBoxLayout;
    groessen->addWidget(new QLabel(u"Bildbreite"_s, this));
    groessen->addWidget(m_pBreite);
    groessen->addSpacing(16);
    groessen->addWidget(new QLabel(u"Bildhöhe"_s, this));
    groessen->addWidget(m_pHoehe);
    groessen->addStretch(1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_pStart);
    knoepfe->addWidget(m_pStopp);
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_pAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTitel);
    layout->addLayout(groessen);
    layout->addWidget(m_pListe, 1);
    layout->addLayout(knoepfe);

    connect(m_pStart, &QPushButton::clicked, this, &CDlgTestUeberblendung::OnStart);
    connect(m_pStopp, &QPushButton::clicked, this, &CDlgTestUeberblendung::OnStopp);
    connect(m_pAbbrechen, &QPushButton::clicked, this, &CDlgTestUeberblendung::reject);
    connect(m_pListe->horizontalHeader(), &QHeaderView::sectionClicked, this,
        &CDlgTestUeberblendung::OnSortieren);
    m_Timer.setInterval(0);
    connect(&m_Timer, &QTimer::timeout, this, &CDlgTestUeberblendung::OnTimer);

    // Full-screen pictures unless the user changes them; a screen beyond the range (wider
    // than 3000 pixels) starts at the largest size the fields accept, so Start works at once.
    const QSize bildschirm = anschluss.bildschirm ? anschluss.bildschirm() : primaererBildschirm();
    // The lower bound 0 comes before the conversion: -1 taken as unsigned would be huge and end at
    // 3000. As written, -1 gives 100, 1920 stays and 3840 gives 3000.
    m_nBreite = std::clamp<unsigned>(unsigned(std::max(bildschirm.width(), 0)), MIN_GROESSE, MAX_GROESSE);
    m_nHoehe = std::clamp<unsigned>(unsigned(std::max(bildschirm.height(), 0)), MIN_GROESSE, MAX_GROESSE);
    m_pBreite->setText(QString::number(m_nBreite));
    m_pHoehe->setText(QString::number(m_nHoehe));
    Bedienbar(false);
}

void CDlgTestUeberblendung::SetFrames(int nFrames)
{
    m_Lauf.SetFrames(nFrames);
    // Reads the number back from the run, so the title shows what will be computed even if the run
    // took another value than nFrames.
    m_pTitel->setText(StringTable::format(Res::IDS_TEST_UEBERBLENDUNG_HINWEIS, { m_Lauf.Frames() }));
}

CDlgTestUeberblendung::~CDlgTestUeberblendung()
{
    m_Timer.stop();
}

void CDlgTestUeberblendung::Bedienbar(bool laeuft)
{
    m_pStart->setEnabled(!laeuft);
    m_pBreite->setEnabled(!laeuft);
    m_pHoehe->setEnabled(!laeuft);
    m_pStopp->setEnabled(laeuft);
}

// Empty text, letters, a minus sign and a number too large for unsigned leave `ok` false and end
// in the same message as 99 or 3001; 100 and 3000 pass. `wert` is written on success only.
bool CDlgTestUeberblendung::LiesGroesse(QLineEdit* feld, unsigned& wert)
{
    bool ok = false;
    const unsigned zahl = feld->text().trimmed().toUInt(&ok);
    if (ok && zahl >= MIN_GROESSE && zahl <= MAX_GROESSE) {
        wert = zahl;
        return true;
    }
    ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_GANZE_ZAHL_ZWISCHEN,
        { int(MIN_GROESSE), int(MAX_GROESSE) });
    // The rejected text is selected, so the next key typed replaces it.
    feld->setFocus();
    feld->selectAll();
    return false;
}

void CDlgTestUeberblendung::OnStart()
{
    // OnStart is public and may be called during a run; it must not start the run a second time.
    if (!m_bGestoppt)
        return;
    // Both sizes go through locals, so a bad height leaves the accepted width and height as they
    // were. The check stops at the first bad field and shows one message.
    unsigned breite = 0, hoehe = 0;
    if (!LiesGroesse(m_pBreite, breite) || !LiesGroesse(m_pHoehe, hoehe))
        return;
    m_nBreite = breite;
    m_nHoehe = hoehe;
    if (!m_Lauf.Start(int(m_nBreite), int(m_nHoehe)))
        return;
    Bedienbar(true);
    m_bGestoppt = false;
    m_pListe->RedrawItems(0, int(m_Lauf.Zeilen().size()) - 1);
    m_Timer.start();
}

void CDlgTestUeberblendung::OnTimer()
{
    // Catches a timeout that still arrives after the stop, so that no further step is computed.
    if (m_bGestoppt) {
        Ende();
        return;
    }
    const int zeile = m_Lauf.Schritt();
    if (zeile < 0) {
        Ende();
        return;
    }
    m_pListe->RedrawItems(zeile, zeile);
}

void CDlgTestUeberblendung::OnStopp()
{
    m_bGestoppt = true;
    Ende();
}

// The common end of a finished run, Stopp and a close during the run. The flag is cleared before
// the close is queued, and the queued call reaches QDialog::reject after the current timer or
// button handler has returned.
void CDlgTestUeberblendung::Ende()
{
    m_Timer.stop();
    m_Lauf.Stopp();
    Bedienbar(false);
    m_bGestoppt = true;
    if (m_bSchliessen) {
        m_bSchliessen = false;
        QMetaObject::invokeMethod(
            this, [this] { QDialog::reject(); }, Qt::QueuedConnection);
    }
}

void CDlgTestUeberblendung::reject()
{
    if (m_bGestoppt) {
        QDialog::reject();
        return;
    }
    // Has to be set before OnStopp, because Ende reads it within that call.
    m_bSchliessen = true;
    OnStopp();
}

void CDlgTestUeberblendung::OnSortieren(int spalte)
{
    m_Lauf.Sortieren(spalte);
    m_pListe->RedrawItems(0, int(m_Lauf.Zeilen().size()) - 1);
}
