/*
 * Lets the user pick one child window of a given window and flashes a frame where it lies on the
 * screen. DoModal shows the dialog, fills it through InitDialog and waits in a local event loop
 * for finished(). A change of the current row arms a short timer that ends in FlashControl, which
 * shows the frame and leaves the remaining phases to BlitzSchritt on a second timer. Window ids
 * travel in the rows, and 0 means no control.
 */
#include "admin/DlgSchnappschussOptionen.h"

#include "admin/AdminIds.h"
#include "core/diag/Rueckmeldung.h"
#include "platform/x11/X11Fenster.h"
#include "resources/StringTable.h"

#include <QtCore/QEventLoop>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Each row change restarts this wait, so changes less than 10 ms apart lead to one flash, for the
// last row.
constexpr int kAuswahlMs = 10;

} // namespace

CDlgSchnappschussOptionen::CDlgSchnappschussOptionen(QWidget* parent, quint64 fenster)
    : QDialog(parent)
    , m_nFenster(fenster)
{
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_SCHNAPPSCHUSS_OPTIONEN));
    setWindowTitle(u"Alle Controls des ausgewählten Fensters"_s);
    m_pListe = new QTreeWidget(this);
    m_pListe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_SNAPOPT_LISTE));
    m_pListe->setRootIsDecorated(false);
    m_pListe->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pListe->setHeaderLabels(
        { StringTable::format(Res::IDS_SNAP_FENSTERTEXT), StringTable::format(Res::IDS_SNAP_FENSTERKLASSE) });
    m_pListe->setMinimumSize(420, 220);
    m_pLeer = new QLabel(StringTable::format(Res::IDS_SNAP_KEINE_CONTROLS), this);
    m_pLeer->setWordWrap(true);
    m_pLeer->hide();

    auto knopf = [this](const QString& text, int nId) {
        auto* k = new QPushButton(text, this);
        k->setObjectName(u"ctl_%1"_s.arg(nId));
        return k;
    };
    QPushButton* start = knopf(u"Start"_s, Res::IDC_SNAPOPT_START);
    start->setDefault(true);
    QPushButton* verwenden = knopf(u"Control verwenden"_s, CRueckmeldung::IDOK);
    QPushButton* zeigen = knopf(u"Zeige Control"_s, Res::IDC_SNAPOPT_ZEIGEN);
    QPushButton* abbrechen = knopf(u"Abbrechen"_s, CRueckmeldung::IDCANCEL);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(start);
    knoepfe->addWidget(verwenden);
    knoepfe->addWidget(zeigen);
    knoepfe->addStretch(1);
    knoepfe->addWidget(abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pListe, 1);
    layout->addWidget(m_pLeer);
    layout->addLayout(knoepfe);

    connect(start, &QPushButton::clicked, this, [this] {
        if (const quint64 id = AusgewaehltesControl())
            emit StartControl(id);
    });
    // Accepts even without a selected row; Control() is then 0, so a caller has to check it
    // besides the Accepted result.
    connect(verwenden, &QPushButton::clicked, this, [this] {
        m_nControl = AusgewaehltesControl();
        accept();
    });
    connect(zeigen, &QPushButton::clicked, this, &CDlgSchnappschussOptionen::FlashControl);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    // A selection flashes its control once the list has settled.
    m_auswahlTimer.setSingleShot(true);
    m_auswahlTimer.setInterval(kAuswahlMs);
    connect(&m_auswahlTimer, &QTimer::timeout, this, &CDlgSchnappschussOptionen::FlashControl);
    connect(m_pListe, &QTreeWidget::currentItemChanged, this, [this] { m_auswahlTimer.start(); });
    m_blitzTimer.setInterval(kBlitzMs);
    connect(&m_blitzTimer, &QTimer::timeout, this, &CDlgSchnappschussOptionen::BlitzSchritt);
}

CDlgSchnappschussOptionen::~CDlgSchnappschussOptionen() = default;

QPushButton* CDlgSchnappschussOptionen::Knopf(int nId) const
{
    return findChild<QPushButton*>(u"ctl_%1"_s.arg(nId));
}

// Belongs after show(), as in DoModal, because the column width below is taken from the laid-out
// viewport. Selecting the first row also arms the selection timer, so its control flashes without
// a click.
void CDlgSchnappschussOptionen::InitDialog()
{
    if (X11Fenster::existiert(m_nFenster))
        FillControlList();
    m_pLeer->setVisible(m_pListe->topLevelItemCount() == 0);
    if (m_pListe->topLevelItemCount() > 0)
        m_pListe->setCurrentItem(m_pListe->topLevelItem(0));
    // The text column leaves the class column 90 pixels.
    const int nBreite = m_pListe->viewport()->width();
    // With a viewport of 420 and a text column of 400, 420 < 490 holds and the column shrinks to
    // 330. The floor of 40 keeps it from vanishing in a very narrow viewport.
    if (nBreite < m_pListe->columnWidth(0) + 90)
        m_pListe->setColumnWidth(0, qMax(40, nBreite - 90));
}

int CDlgSchnappschussOptionen::DoModal()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop schleife;
    connect(this, &QDialog::finished, &schleife, &QEventLoop::quit);
    show();
    InitDialog();
    schleife.exec();
    // The dialog can close in the middle of a flash, so the timer is stopped before the frame is
    // taken away; otherwise a later tick could show it again.
    m_blitzTimer.stop();
    m_rahmen.Verbergen();
    return result();
}

void CDlgSchnappschussOptionen::FillControlList()
{
    m_pListe->clear();
    for (const X11Fenster::KindInfo& k : X11Fenster::steuerelemente(m_nFenster)) {
        auto* zeile = new QTreeWidgetItem(m_pListe, { k.text, k.klasse });
        zeile->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(k.id));
    }
}

quint64 CDlgSchnappschussOptionen::AusgewaehltesControl() const
{
    const QTreeWidgetItem* zeile = m_pListe->currentItem();
    // A row can stay current after Ctrl+click has deselected it, so being current is not enough.
    return zeile && zeile->isSelected() ? zeile->data(0, Qt::UserRole).toULongLong() : 0;
}

void CDlgSchnappschussOptionen::FlashControl()
{
    const quint64 id = AusgewaehltesControl();
    // A control destroyed since the list was filled is not flashed.
    const std::optional<QRect> rect = id ? X11Fenster::rahmenRechteck(id) : std::nullopt;
    if (!rect)
        return;
    m_blitzRect = *rect;
    m_rahmen.Zeigen(m_blitzRect);
    // The first phase is shown right here, which leaves 2 * 10 - 1 = 19 for the timer: 20 phases
    // in all, 10 of them with the frame. A call during a running flash starts the count afresh.
    m_nBlitzRest = 2 * kBlitzPhasen - 1;
    ++m_nPhasen;
    ++m_nPhasenAn;
    emit BlitzPhase(true);
    m_blitzTimer.start();
}

// Derives the next phase from the frame's present state, so showing and hiding alternate without a
// flag of their own.
void CDlgSchnappschussOptionen::BlitzSchritt()
{
    const bool bZeigen = !m_rahmen.IstSichtbar();
    if (bZeigen)
        m_rahmen.Zeigen(m_blitzRect);
    else
        m_rahmen.Verbergen();
    ++m_nPhasen;
    m_nPhasenAn += bZeigen;
    emit BlitzPhase(bZeigen);
    if (--m_nBlitzRest <= 0) {
        m_blitzTimer.stop();
        m_rahmen.Verbergen();
    }
}
