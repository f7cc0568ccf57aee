#include "search/DlgGrid.h"

#include "core/db/KuvoIni.h"
#include "core/util/UtilUmgebung.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "ui/UiIds.h"
#include "ui/controls/NeuListCtrl.h"
#include "ui/dialogs/ControlName.h"
#include "ui/dialogs/FensterPosition.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kFensterName = u"Grid"_s;

struct SortParameter
{
    const std::vector<GRID_ZEILE>* pZeilen;
    int nSpalte;
    int d;
};

int VergleicheZeilen(quintptr a, quintptr b, quintptr parameter)
{
    const auto* p = reinterpret_cast<const SortParameter*>(parameter);
    return WortListe::Vergleiche((*p->pZeilen)[a], (*p->pZeilen)[b], p->nSpalte, p->d);
}

/// Puts the remembered current database back when the step ends, whichever way it ends.
class AktuelleDatenbankZurueck
{
public:
    AktuelleDatenbankZurueck()
        : m_strAlt(CKuvoIni::GetDefaultDB())
    {
    }
    ~AktuelleDatenbankZurueck() { CKuvoIni::SetDefaultDB(m_strAlt); }
    AktuelleDatenbankZurueck(const AktuelleDatenbankZurueck&) = delete;
    AktuelleDatenbankZurueck& operator=(const AktuelleDatenbankZurueck&) = delete;

private:
    QString m_strAlt;
};

} // namespace

CDlgGrid::CDlgGrid(ZeigeBild zeigeBild, QWidget* pParent)
    : QDialog(pParent)
    , m_zeigeBild(std::move(zeigeBild))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(u"Titel"_s);
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_GRID));

    m_pListe = new CNeuListCtrl(this);
    m_pListe->setObjectName(ctlName(Res::IDC_GRID_LISTE));
    m_pListe->SetReportStyle();
    m_pListe->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pListe->SetTextProvider([this](int, int nSpalte, quintptr nDaten) -> QString {
        if (nDaten >= m_zeilen.size())
            return QString();
        const GRID_ZEILE& z = m_zeilen[nDaten];
        switch (nSpalte) {
        case 0:
            return z.strWort;
        case 1:
            return z.strVorkommen;
        case 2:
            return z.strDBName;
        case 3:
            return WortListe::DatumText(z.datum);
        default:
            return QString();
        }
    });
    m_pListe->horizontalHeader()->setSectionsClickable(true);
    connect(m_pListe->horizontalHeader(), &QHeaderView::sectionClicked, this, &CDlgGrid::OnSpaltenKlick);
    connect(m_pListe, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& index) { OnDoppelklick(index.row()); });

    m_pAktion = new QLabel(u"Aktion"_s, this);
    m_pAktion->setObjectName(ctlName(Res::IDC_GRID_AKTION));
    m_pAktion->setMinimumWidth(fontMetrics().horizontalAdvance(u"Speicherfreigabe ..."_s) + 8);
    m_pBalken = new QProgressBar(this);
    m_pBalken->setObjectName(ctlName(Res::IDC_GRID_BALKEN));
    m_pBalken->setTextVisible(false);
    m_pBalken->setRange(0, 1);
    m_pBalken->setValue(0);
    m_pFortschritt = new QLabel(u"Fortschritt"_s, this);
    m_pFortschritt->setObjectName(ctlName(Res::IDC_GRID_FORTSCHRITT));
    m_pFortschritt->setMinimumWidth(fontMetrics().horizontalAdvance(u"0000000 von 0000000"_s) + 8);
    auto* pSchliessen = new QPushButton(u"Schließen"_s, this);
    pSchliessen->setObjectName(ctlName(Res::IDC_GRID_SCHLIESSEN));
    pSchliessen->setAutoDefault(false);
    connect(pSchliessen, &QPushButton::clicked, this, &CDlgGrid::close);
    auto* pHinweis = new QLabel(u"Doppelklick zeigt Bild an"_s, this);
    pHinweis->setObjectName(ctlName(Res::IDC_GRID_HINWEIS));
    QPalette palette = pHinweis->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    pHinweis->setPalette(palette);

    auto* fortschritt = new QHBoxLayout;
    fortschritt->addWidget(m_pAktion);
    fortschritt->addWidget(m_pBalken, 1);
    fortschritt->addWidget(m_pFortschritt);
    auto* unten = new QHBoxLayout;
    unten->addWidget(pSchliessen);
    unten->addSpacing(24);
    unten->addWidget(pHinweis);
    unten->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_pListe, 1);
    layout->addLayout(fortschritt);
    layout->addLayout(unten);

    resize(640, 480);
    if (CUtilUmgebung::IsMissingWindowRect(CFensterPosition::RestoreWindowRect(kFensterName, this))
        && pParent)
        move(pParent->geometry().center() - rect().center());
}

CDlgGrid::~CDlgGrid()
{
    m_pListe->SetTextProvider({});
}

void CDlgGrid::SetAktion(const QString& strText)
{
    m_pAktion->setText(strText);
}

void CDlgGrid::SetFortschritt(const QString& strText, int nWert, int nMaximum)
{
    m_pFortschritt->setText(strText);
    m_pBalken->setRange(0, std::max(1, nMaximum));
    m_pBalken->setValue(std::clamp(nWert, 0, std::max(1, nMaximum)));
}

void CDlgGrid::SetZeilen(std::vector<GRID_ZEILE> zeilen)
{
    m_pListe->DeleteAllItems();
    m_zeilen = std::move(zeilen);
    for (std::size_t i = 0; i < m_zeilen.size(); ++i)
        m_pListe->AddCallbackItem(quintptr(i));
}

void CDlgGrid::AddZeile(GRID_ZEILE zeile)
{
    m_zeilen.push_back(std::move(zeile));
    m_pListe->AddCallbackItem(quintptr(m_zeilen.size() - 1));
}

void CDlgGrid::Sortieren(int nSpalte, int d)
{
    SortParameter parameter { &m_zeilen, nSpalte, d };
    m_pListe->SortItems(&VergleicheZeilen, reinterpret_cast<quintptr>(&parameter));
}

void CDlgGrid::OnSpaltenKlick(int nSpalte)
{
    if (nSpalte < 0 || nSpalte > 3)
        return;
    m_richtung[nSpalte] = -m_richtung[nSpalte];
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Sortieren(nSpalte, m_richtung[nSpalte]);
    QApplication::restoreOverrideCursor();
}

const GRID_ZEILE* CDlgGrid::ZeileBei(int nZeile) const
{
    if (nZeile < 0 || nZeile >= m_pListe->GetItemCount())
        return nullptr;
    const quintptr nDaten = m_pListe->GetItemData(nZeile);
    return nDaten < m_zeilen.size() ? &m_zeilen[nDaten] : nullptr;
}

void CDlgGrid::OnDoppelklick(int nZeile)
{
    const GRID_ZEILE* pZeile = ZeileBei(nZeile);
    if (!pZeile)
        return;
    const GRID_ZEILE zeile = *pZeile;
    // The row's database is current only for this step: the old key comes back also when
    // opening that database or finding the picture fails.
    const AktuelleDatenbankZurueck zurueck;
    if (!zeile.strDBKey.isEmpty())
        CKuvoIni::SetDefaultDB(zeile.strDBKey);
    if (m_zeigeBild)
        m_zeigeBild(zeile.nKey);
}

void CDlgGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter does nothing; Esc closes as "Schließen" does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDlgGrid::closeEvent(QCloseEvent* event)
{
    if (!m_bGespeichert) {
        m_bGespeichert = true;
        CFensterPosition::SaveWindowRect(kFensterName, this);
    }
    Freigeben();
    QDialog::closeEvent(event);
}

void CDlgGrid::Freigeben()
{
    if (m_zeilen.empty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int n = int(m_zeilen.size());
    if (isVisible()) {
        SetAktion(StringTable::load(Res::IDS_SPEICHERFREIGABE));
        SetFortschritt(StringTable::format(Res::IDS_D_VON_D, { n, n }), n, n);
    }
    m_pListe->DeleteAllItems();
    m_zeilen.clear();
    m_zeilen.shrink_to_fit();
    QApplication::restoreOverrideCursor();
}
