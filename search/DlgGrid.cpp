/*
 * Shows a modeless, sortable table of words with occurrence, database and date, and passes the
 * picture key of a double-clicked row to the caller's function. The rows live in m_zeilen; the
 * list control holds only their indices as item data and asks for the texts through a provider.
 * Sorting therefore moves the items and leaves m_zeilen alone, so the way from a visible row to
 * its data has to go through ZeileBei. Items are removed before the rows they index, and closing
 * saves the window position and frees the rows.
 */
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

#include <QtCore/QHash>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kFensterName = u"Grid"_s;

/// A sort's keys: every row's word, and the text of the sorted column, as the rank of its
/// case-folded text among the distinct ones, so each of the comparisons of a large list
/// compares two numbers (the same order as WortListe::Vergleiche, which folds character by
/// character on every comparison).
struct SortParameter
{
    // Needed for the date column only, where the rows themselves are compared.
    const std::vector<GRID_ZEILE>* pZeilen = nullptr;
    std::vector<int> wort;
    // Filled for columns 1 and 2 and empty otherwise, so it must not be read for columns 0 and 3.
    std::vector<int> spalte;
    int nSpalte = 0;
    // 1 sorts upwards, -1 downwards.
    int d = 1;
};

/// The rank of each text of `texte` (by row) among the distinct texts, compared without
/// regard to case.
template<class Text> std::vector<int> Raenge(const std::vector<GRID_ZEILE>& zeilen, Text text)
{
    // Folds each distinct text once, sorts the distinct ones and gives every row the rank of its
    // text. "Haus", "haus", "Baum" get the numbers 0, 1, 2; folded and sorted, "baum" has rank 0
    // and both spellings of "haus" rank 1, so the result is 1, 1, 0.
    QHash<QString, int> index;
    std::vector<QString> verschieden;
    std::vector<int> nummer(zeilen.size());
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const QString& t = text(zeilen[i]);
        auto it = index.constFind(t);
        if (it == index.constEnd()) {
            it = index.insert(t, int(verschieden.size()));
            verschieden.push_back(t.toCaseFolded());
        }
        nummer[i] = it.value();
    }
    std::vector<int> ordnung(verschieden.size());
    for (std::size_t i = 0; i < ordnung.size(); ++i)
        ordnung[i] = int(i);
    std::sort(ordnung.begin(), ordnung.end(),
        [&](int a, int b) { return verschieden[size_t(a)] < verschieden[size_t(b)]; });
    // Texts that fold to the same share a rank.
    std::vector<int> rang(verschieden.size());
    int r = 0;
    for (std::size_t i = 0; i < ordnung.size(); ++i) {
        if (i > 0 && verschieden[size_t(ordnung[i])] != verschieden[size_t(ordnung[i - 1])])
            ++r;
        rang[size_t(ordnung[i])] = r;
    }
    for (int& n : nummer)
        n = rang[size_t(n)];
    return nummer;
}

// Compares two items by their item data, which are indices into m_zeilen and so also into the rank
// lists. Equal values in columns 1 to 3 are ordered by word, and that order stays ascending even
// when the column itself runs downwards.
int VergleicheZeilen(quintptr a, quintptr b, quintptr parameter)
{
    const auto* p = reinterpret_cast<const SortParameter*>(parameter);
    const int nWort = p->wort[a] < p->wort[b] ? -1 : (p->wort[a] > p->wort[b] ? 1 : 0);
    if (p->nSpalte == 0)
        return p->d * nWort;
    if (p->nSpalte == 3) {
        const GRID_ZEILE& za = (*p->pZeilen)[a];
        const GRID_ZEILE& zb = (*p->pZeilen)[b];
        // The dates decide when their status differs, or when they are valid and unequal. Two
        // dates that are equal, or invalid in the same way, leave the decision to the word.
        if (za.datum.GetStatus() != zb.datum.GetStatus() || (za.datum.isValid() && za.datum != zb.datum))
            return WortListe::Vergleiche(za, zb, 3, p->d);
        return nWort;
    }
    if (p->spalte[a] != p->spalte[b])
        return p->spalte[a] < p->spalte[b] ? -p->d : p->d;
    return nWort;
}

/// Puts the remembered current database back when the step ends, whichever way it ends.
class AktuelleDatenbankZurueck
{
public:
    // Remembers the database that is current at this moment, so the object has to exist before
    // SetDefaultDB is called.
    AktuelleDatenbankZurueck()
        : m_strAlt(CKuvoIni::GetDefaultDB())
    {
    }
    ~AktuelleDatenbankZurueck() { CKuvoIni::SetDefaultDB(m_strAlt); }
    // A copy would put the old database back a second time, at the end of its own life.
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
    // The dialog deletes itself on closing, so it must be created with new and not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(u"Titel"_s);
    setObjectName(u"dlg_%1"_s.arg(Res::IDD_GRID));

    m_pListe = new CNeuListCtrl(this);
    m_pListe->setObjectName(ctlName(Res::IDC_GRID_LISTE));
    m_pListe->SetReportStyle();
    m_pListe->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pListe->SetTextProvider([this](int, int nSpalte, quintptr nDaten) -> QString {
        // An index without a row gives an empty text instead of a read past the end.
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
    // Room for the longest expected text, so the progress bar does not change its width when the
    // label changes.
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
    // Without auto-default the focused button does not react to Enter; the key reaches
    // keyPressEvent, which swallows it.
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
    // Centres the dialog over its parent only when no stored position was found. The resize comes
    // before, because the centring uses the current size.
    if (CUtilUmgebung::IsMissingWindowRect(CFensterPosition::RestoreWindowRect(kFensterName, this))
        && pParent)
        move(pParent->geometry().center() - rect().center());
}

CDlgGrid::~CDlgGrid()
{
    // The list is a child widget and is destroyed only after m_zeilen, so the provider that reads
    // m_zeilen has to be taken away here.
    m_pListe->SetTextProvider({});
}

void CDlgGrid::SetAktion(const QString& strText)
{
    m_pAktion->setText(strText);
}

void CDlgGrid::SetFortschritt(const QString& strText, int nWert, int nMaximum)
{
    m_pFortschritt->setText(strText);
    // The maximum is at least 1, since a range from 0 to 0 would turn the bar into an endless busy
    // display. The value is limited to the same range.
    m_pBalken->setRange(0, std::max(1, nMaximum));
    m_pBalken->setValue(std::clamp(nWert, 0, std::max(1, nMaximum)));
}

void CDlgGrid::SetZeilen(std::vector<GRID_ZEILE> zeilen)
{
    // The old items go before the rows are exchanged; otherwise their indices would point into the
    // new rows.
    m_pListe->DeleteAllItems();
    m_zeilen = std::move(zeilen);
    std::vector<quintptr> daten(m_zeilen.size());
    for (std::size_t i = 0; i < daten.size(); ++i)
        daten[i] = quintptr(i);
    m_pListe->AddCallbackItems(daten);
}

void CDlgGrid::AddZeile(GRID_ZEILE zeile)
{
    // The row is stored before its item is added, so the text is there as soon as the list asks
    // for it. The third row gets item data 2.
    m_zeilen.push_back(std::move(zeile));
    m_pListe->AddCallbackItem(quintptr(m_zeilen.size() - 1));
}

void CDlgGrid::Sortieren(int nSpalte, int d)
{
    SortParameter parameter;
    parameter.pZeilen = &m_zeilen;
    parameter.nSpalte = nSpalte;
    parameter.d = d;
    // The word ranks are needed for every column, as they settle ties.
    parameter.wort = Raenge(m_zeilen, [](const GRID_ZEILE& z) -> const QString& { return z.strWort; });
    if (nSpalte == 1)
        parameter.spalte
            = Raenge(m_zeilen, [](const GRID_ZEILE& z) -> const QString& { return z.strVorkommen; });
    else if (nSpalte == 2)
        parameter.spalte
            = Raenge(m_zeilen, [](const GRID_ZEILE& z) -> const QString& { return z.strDBName; });
    // The address of a local object is passed as a number, so it is valid only until this call
    // returns.
    m_pListe->SortItems(&VergleicheZeilen, reinterpret_cast<quintptr>(&parameter));
}

void CDlgGrid::OnSpaltenKlick(int nSpalte)
{
    if (nSpalte < 0 || nSpalte > 3)
        return;
    // Each column keeps its own direction, turned before every sort: going back to a column
    // reverses the order it had last.
    m_richtung[nSpalte] = -m_richtung[nSpalte];
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Sortieren(nSpalte, m_richtung[nSpalte]);
    QApplication::restoreOverrideCursor();
}

// Translates a visible row into its record through the item data, as the two orders differ after a
// sort. The pointer holds only until m_zeilen changes; null for a row that does not exist.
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
    // A copy, because the called function may change or free m_zeilen, for instance by closing the
    // dialog, and pZeile would then be invalid.
    const GRID_ZEILE zeile = *pZeile;
    // The row's database is current only for this step: the old key comes back also when
    // opening that database or finding the picture fails.
    const AktuelleDatenbankZurueck zurueck;
    // A row without a key leaves the current database as it is.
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
        // Goes through closeEvent, so position and rows are handled as with the button.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDlgGrid::closeEvent(QCloseEvent* event)
{
    // The position is saved once only, even if a further close event arrives.
    if (!m_bGespeichert) {
        m_bGespeichert = true;
        CFensterPosition::SaveWindowRect(kFensterName, this);
    }
    Freigeben();
    QDialog::closeEvent(event);
}

void CDlgGrid::Freigeben()
{
    // Makes a repeated call harmless and avoids a progress display for zero rows.
    if (m_zeilen.empty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int n = int(m_zeilen.size());
    if (isVisible()) {
        SetAktion(StringTable::load(Res::IDS_SPEICHERFREIGABE));
        SetFortschritt(StringTable::format(Res::IDS_D_VON_D, { n, n }), n, n);
    }
    // Items before rows, as in SetZeilen: an item must not outlive the row it refers to.
    m_pListe->DeleteAllItems();
    m_zeilen.clear();
    // clear alone keeps the allocated room; this asks for it to be given back.
    m_zeilen.shrink_to_fit();
    QApplication::restoreOverrideCursor();
}
