/*
 * Gives the pictures of a list new sort numbers in equal steps and shows whether the list is in
 * number order. OnStart takes the input through DatenHolen, checks the whole number range and then
 * writes picture by picture inside one transaction. A number is changed in memory before its write
 * and put back when the write or the commit fails, so that list and database agree. OnSortieren
 * reorders the same list in place, and both ways end in ZeigeStatistik. The owner hears of each
 * stage through Hinweisen. m_pBilder and m_pKuvo are borrowed and tested before use.
 */
#include "search/DlgSortnrVerwaltung.h"

#include "core/db/Kuvo.h"
#include "core/db/SqliteOpen.h"
#include "core/db/TexteSchreiber.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "core/services/ViewHints.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "ui/UiIds.h"
#include "ui/dialogs/ControlName.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The limits of a 32-bit sort number, held in 64 bits so that wider input and sums can be compared
// before they are narrowed.
constexpr qint64 kMin = std::numeric_limits<qint32>::min();
constexpr qint64 kMax = std::numeric_limits<qint32>::max();

/// The radio labels with their counts.
QString alleText(int n)
{
    return u"Alle angezeigten Bilder (Anzahl = %1)"_s.arg(n);
}
QString markierteText(int n)
{
    return u"Alle markierten Bilder (Anzahl = %1)"_s.arg(n);
}

QLineEdit* statistikFeld(QWidget* parent, int nId)
{
    auto* p = new QLineEdit(parent);
    p->setObjectName(ctlName(nId));
    p->setReadOnly(true);
    // Keeps the tab key out of the display fields, which read-only alone would not do.
    p->setFocusPolicy(Qt::NoFocus);
    return p;
}

} // namespace

CDlgSortnrVerwaltung::CDlgSortnrVerwaltung(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"dlg_%1"_s.arg(IDD));
    setWindowTitle(u"Sortiernummernverwaltung "_s);
    Aufbauen();
}

CDlgSortnrVerwaltung::~CDlgSortnrVerwaltung() = default;

void CDlgSortnrVerwaltung::Aufbauen()
{
    auto* pNeu = new QGroupBox(u"Neu durchnummerieren"_s, this);
    auto* pBereich = new QGroupBox(u"Welche Bilder sollen neu nummeriert werden"_s, pNeu);
    m_pAlle = new QRadioButton(alleText(0), pBereich);
    m_pAlle->setObjectName(ctlName(IDC_ALLE));
    m_pMarkierte = new QRadioButton(markierteText(0), pBereich);
    m_pMarkierte->setObjectName(ctlName(IDC_MARKIERTE));
    auto* bereich = new QVBoxLayout(pBereich);
    bereich->addWidget(m_pAlle);
    bereich->addWidget(m_pMarkierte);

    m_pStart = new QLineEdit(pNeu);
    m_pStart->setObjectName(ctlName(IDC_START));
    m_pIntervall = new QLineEdit(pNeu);
    m_pIntervall->setObjectName(ctlName(IDC_INTERVALL));
    m_pSortieren = new QCheckBox(u"Sortieren nach aufsteigenden Sortiernummern"_s, pNeu);
    m_pSortieren->setObjectName(ctlName(IDC_SORTIEREN_NACHHER));
    auto* pStarten = new QPushButton(u"Start"_s, pNeu);
    pStarten->setObjectName(ctlName(IDC_STARTEN));
    m_pFortschritt = new QProgressBar(pNeu);
    m_pFortschritt->setObjectName(ctlName(IDC_FORTSCHRITT));
    m_pFortschritt->setTextVisible(false);
    // A range of 0 to 1 shows an empty bar at rest; 0 to 0 would make Qt show a busy indicator
    // instead.
    m_pFortschritt->setRange(0, 1);
    m_pFortschritt->setValue(0);
    m_pFortschrittText = new QLabel(pNeu);
    m_pFortschrittText->setObjectName(ctlName(IDC_FORTSCHRITT_TEXT));
    // Reserves room for two six-digit counts, so the layout does not shift while the numbers grow
    // during a run.
    m_pFortschrittText->setMinimumWidth(
        m_pFortschrittText->fontMetrics().horizontalAdvance(u"000000 / 000000"_s));

    auto* neu = new QGridLayout(pNeu);
    neu->addWidget(pBereich, 0, 0, 1, 3);
    neu->addWidget(new QLabel(u"Nummer des 1. Bildes"_s, pNeu), 1, 0);
    neu->addWidget(m_pStart, 1, 1);
    neu->addWidget(new QLabel(u"Intervall"_s, pNeu), 2, 0);
    neu->addWidget(m_pIntervall, 2, 1);
    neu->addWidget(m_pSortieren, 3, 0, 1, 3);
    neu->addWidget(m_pFortschritt, 4, 0, 1, 2);
    neu->addWidget(m_pFortschrittText, 4, 2);
    neu->addWidget(pStarten, 1, 2, Qt::AlignRight);

    auto* pStatistik = new QGroupBox(u"Statistik"_s, this);
    m_pErstes = statistikFeld(pStatistik, IDC_ERSTES);
    m_pLetztes = statistikFeld(pStatistik, IDC_LETZTES);
    m_pErstesMarkiert = statistikFeld(pStatistik, IDC_ERSTES_MARKIERT);
    m_pLetztesMarkiert = statistikFeld(pStatistik, IDC_LETZTES_MARKIERT);
    m_pHinweis = new QLabel(pStatistik);
    m_pHinweis->setObjectName(ctlName(IDC_HINWEIS));
    auto* pSortieren = new QPushButton(u"Sortieren"_s, pStatistik);
    pSortieren->setObjectName(ctlName(IDC_SORTIEREN));
    auto* statistik = new QGridLayout(pStatistik);
    statistik->addWidget(new QLabel(u"Sortiernummer des ersten Bildes"_s, pStatistik), 0, 0);
    statistik->addWidget(m_pErstes, 0, 1);
    statistik->addWidget(new QLabel(u"Sortiernummer des letzten Bildes"_s, pStatistik), 1, 0);
    statistik->addWidget(m_pLetztes, 1, 1);
    statistik->addWidget(new QLabel(u"Sortiernummer des ersten markierten Bildes"_s, pStatistik), 2, 0);
    statistik->addWidget(m_pErstesMarkiert, 2, 1);
    statistik->addWidget(new QLabel(u"Sortiernummer des letzten markierten Bildes"_s, pStatistik), 3, 0);
    statistik->addWidget(m_pLetztesMarkiert, 3, 1);
    statistik->addWidget(m_pHinweis, 4, 0, 1, 2);
    statistik->addWidget(pSortieren, 5, 1, Qt::AlignRight);

    m_pSchliessen = new QPushButton(u"Schließen"_s, this);
    m_pSchliessen->setObjectName(ctlName(2));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_pSchliessen);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in one of the
    // edits could then press Start and renumber the pictures.
    for (QPushButton* p : { pStarten, pSortieren, m_pSchliessen })
        p->setAutoDefault(false);

    auto* alles = new QVBoxLayout(this);
    alles->setContentsMargins(8, 8, 8, 8);
    alles->addWidget(pNeu);
    alles->addWidget(pStatistik);
    alles->addLayout(knoepfe);

    connect(pStarten, &QPushButton::clicked, this, &CDlgSortnrVerwaltung::OnStart);
    connect(pSortieren, &QPushButton::clicked, this, &CDlgSortnrVerwaltung::OnSortieren);
    connect(m_pSchliessen, &QPushButton::clicked, this, &CDlgSortnrVerwaltung::reject);
}

// The search goes through all nested children, so it reaches the edits inside the group boxes. It
// gives null when no line edit has that id.
QLineEdit* CDlgSortnrVerwaltung::Feld(int nId) const
{
    return findChild<QLineEdit*>(ctlName(nId));
}

void CDlgSortnrVerwaltung::Hinweisen(int nHint) const
{
    if (m_hinweis)
        m_hinweis(nHint);
}

void CDlgSortnrVerwaltung::InitDialog()
{
    Hinweisen(ViewHint::TEXTE_SPEICHERN);
    m_nAnzahl = 0;
    m_nMarkiert = 0;
    if (m_pBilder) {
        m_nAnzahl = int(m_pBilder->GetSize());
        // "Markiert" in the labels and in the range choice means FLAG_SELECTED. FLAG_MARKED is a
        // separate flag that only goes into the undo data in OnStart.
        for (const CBild* pBild : *m_pBilder)
            if (pBild->m_nFlags & CBild::FLAG_SELECTED)
                ++m_nMarkiert;
    }
    m_pAlle->setText(alleText(m_nAnzahl));
    m_pMarkierte->setText(markierteText(m_nMarkiert));
    m_pMarkierte->setEnabled(m_nMarkiert > 0);
    // A selection is taken as the wanted range. Without one the second radio button is disabled
    // and the whole list is preset.
    m_nBereich = m_nMarkiert > 0 ? 1 : 0;
    (m_nBereich == 1 ? m_pMarkierte : m_pAlle)->setChecked(true);
    m_pFortschrittText->clear();
    // The presets give 10, 20, 30 and so on, which leaves nine free numbers between neighbours for
    // later insertions.
    m_nStart = 10;
    m_nIntervall = 10;
    m_bSortieren = true;
    m_pStart->setText(QString::number(m_nStart));
    m_pIntervall->setText(QString::number(m_nIntervall));
    m_pSortieren->setChecked(m_bSortieren);
    ZeigeStatistik();
}

int CDlgSortnrVerwaltung::DoModal()
{
    InitDialog();
    return exec();
}

// One pass in list order collects the end numbers of the list and of its selected pictures, and
// tests the order. A list with fewer than two pictures has no step, so bSortiert keeps its initial
// value.
CDlgSortnrVerwaltung::Statistik CDlgSortnrVerwaltung::Berechne(const CBildArray& bilder)
{
    Statistik s;
    int nRichtung = 0;
    bool bErstes = true;
    qint64 nVorher = 0;
    for (const CBild* pBild : bilder) {
        const qint64 n = pBild->m_nSort;
        if (bErstes)
            s.nErstes = n;
        s.nLetztes = n;
        if (pBild->m_nFlags & CBild::FLAG_SELECTED) {
            if (s.nErstesMarkiert == -1)
                s.nErstesMarkiert = n;
            s.nLetztesMarkiert = n;
        }
        // The direction of the first step that changes the number holds for the whole list.
        if (!bErstes) {
            // Equal neighbours give step 0 and break nothing. 10, 10, 20 counts as sorted and so
            // does 30, 20, 10, but 10, 20, 15 does not, because its second step turns against the
            // first.
            const int nSchritt = n > nVorher ? 1 : n < nVorher ? -1 : 0;
            if (nRichtung == 0)
                nRichtung = nSchritt;
            else if (nSchritt != 0 && nSchritt != nRichtung)
                s.bSortiert = false;
        }
        nVorher = n;
        bErstes = false;
    }
    return s;
}

void CDlgSortnrVerwaltung::ZeigeStatistik()
{
    const Statistik s = m_pBilder ? Berechne(*m_pBilder) : Statistik {};
    const auto zeige = [](QLineEdit* p, qint64 n) {
        p->setText(n == -1 ? StringTable::load(Res::IDS_KEIN_BILD_MARKIERT) : QString::number(n));
    };
    zeige(m_pErstes, s.nErstes);
    zeige(m_pLetztes, s.nLetztes);
    zeige(m_pErstesMarkiert, s.nErstesMarkiert);
    zeige(m_pLetztesMarkiert, s.nLetztesMarkiert);
    m_pHinweis->setText(StringTable::load(s.bSortiert ? Res::IDS_SORTIERT : Res::IDS_NICHT_SORTIERT));
    // Works on a copy of the label's own palette, so only the text colour changes.
    QPalette pal = m_pHinweis->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(s.bSortiert ? kGruen : kDunkelrot));
    m_pHinweis->setPalette(pal);
}

// Checks the start number before the interval and reports the first refused field only. The
// members are set after the last check, so a refusal leaves the values of the previous run in
// place. An interval of 0 passes here and is turned down in OnStart.
bool CDlgSortnrVerwaltung::DatenHolen()
{
    // As the standard data exchange: a refused field keeps the focus and nothing happens.
    const auto ablehnen = [](QLineEdit* pFeld, int nId, std::initializer_list<FormatArg> args) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, nId, args);
        pFeld->setFocus();
        pFeld->selectAll();
        return false;
    };
    bool bZahl = false;
    // Read as 64 bits so that 3000000000 still parses and gets the message with the allowed range.
    // Text beyond 64 bits fails to parse and gets the message for a whole number.
    const qint64 nStart = m_pStart->text().trimmed().toLongLong(&bZahl);
    if (!bZahl)
        return ablehnen(m_pStart, Res::IDS_GANZE_ZAHL, {});
    if (nStart < kMin || nStart > kMax)
        return ablehnen(m_pStart, Res::IDS_GANZE_ZAHL_ZWISCHEN, { int(kMin), int(kMax) });
    const QString strIntervall = m_pIntervall->text().trimmed();
    const qint64 nIntervall = strIntervall.toLongLong(&bZahl);
    // The test for the sign also catches "-0", which parses to 0 and would pass the comparison.
    if (!bZahl || nIntervall < 0 || strIntervall.startsWith(u'-'))
        return ablehnen(m_pIntervall, Res::IDS_POSITIVE_ZAHL, {});
    // The column holds signed 32-bit numbers: a larger step could only wrap.
    if (nIntervall > kMax)
        return ablehnen(m_pIntervall, Res::IDS_GANZE_ZAHL_ZWISCHEN, { 0, int(kMax) });
    m_nStart = qint32(nStart);
    m_nIntervall = qint32(nIntervall);
    m_nBereich = m_pMarkierte->isChecked() ? 1 : 0;
    m_bSortieren = m_pSortieren->isChecked();
    return true;
}

void CDlgSortnrVerwaltung::OnStart()
{
    // DatenHolen comes first, so a wrong entry is reported even when no list or database is set.
    if (!DatenHolen() || !m_pBilder || !m_pKuvo)
        return;
    Hinweisen(ViewHint::TEXTE_SPEICHERN);
    // With a step of 0 every picture would get the same number.
    if (m_nIntervall == 0) {
        ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_INTERVALL_NULL);
        m_pIntervall->setFocus();
        return;
    }
    // Collected in list order, and that order decides who gets which number. The list keeps
    // ownership of the pictures.
    std::vector<CBild*> bilder;
    for (CBild* pBild : *m_pBilder)
        if (m_nBereich == 0 || (pBild->m_nFlags & CBild::FLAG_SELECTED))
            bilder.push_back(pBild);
    const int nAnzahl = int(bilder.size());
    if (nAnzahl == 0)
        return;
    // The last number must fit the column: refused before anything is written.
    const qint64 nLetzte = qint64(m_nStart) + qint64(m_nIntervall) * (nAnzahl - 1);
    if (nLetzte > kMax) {
        ProgMessageBox(
            CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_SORTNR_UEBERLAUF, { nLetzte, int(kMin), int(kMax) });
        m_pStart->setFocus();
        return;
    }

    CMyWaitCursor warten;
    m_pFortschritt->setRange(0, nAnzahl);
    m_pFortschritt->setValue(0);
    m_pFortschrittText->clear();
    m_pSchliessen->setEnabled(false);
    CRueckmeldung& rueck = Rueckmeldung();
    // Drops the lines of earlier runs, so the list shown at the end speaks of this run only.
    rueck.FehlerListeLeeren();
    if (m_pKuvo->BeginTransaction()) {
        CTexteSchreiber schreiber(*m_pKuvo, CTexteSchreiber::SORT);
        // The pictures written, with their old numbers.
        std::vector<std::pair<CBild*, qint32>> geschrieben;
        // The old numbers are needed twice: for single pictures that Abschliessen reports as
        // failed, and for all the rest when the commit fails.
        geschrieben.reserve(bilder.size());
        // 64 bits, because one more step is added after the last picture and that sum may lie
        // above the 32-bit limit, though it is never assigned.
        qint64 nNummer = m_nStart;
        // Limits the display updates on long lists: 1000 pictures update every 10th time, while
        // lists under 200 update for each picture. The last picture updates in any case, so the
        // bar ends full.
        const int nSchritt = std::max(1, nAnzahl / 100);
        for (int i = 1; i <= nAnzahl; ++i) {
            CBild& bild = *bilder[size_t(i - 1)];
            auto pUndo = std::make_unique<CUndoData>();
            // Number and marker are noted before the new number goes in; afterwards the old value
            // would be lost to the undo data.
            pUndo->m_nSortAlt = bild.m_nSort;
            pUndo->m_nMarkerAlt = (bild.m_nFlags & CBild::FLAG_MARKED) ? 1 : 0;
            const qint32 nAlt = bild.m_nSort;
            bild.m_nSort = qint32(nNummer);
            // A new hold for each picture, so that its texts can explain the failure of this one
            // write.
            MessageHold halten;
            if (!schreiber.Schreiben(bild, std::move(pUndo))) {
                // The refused picture gets its old number back here, as it never enters
                // geschrieben. The loop ends with it, but the pictures written before it still go
                // on to Abschliessen and the commit.
                bild.m_nSort = nAlt;
                QString strZeile = StringTable::format(Res::IDS_DATUM_SORTNR_NICHT_GESPEICHERT,
                    { bild.m_nKey, bild.GetText(CBild::TEXT_BESCHREIBUNG) });
                const QString strGrund
                    = (halten.heldTexts().join(u' ') + u' ' + schreiber.Fehler()).simplified();
                if (!strGrund.isEmpty())
                    strZeile += u' ' + strGrund;
                rueck.AddFehlerZeile(strZeile);
                break;
            }
            geschrieben.emplace_back(&bild, nAlt);
            nNummer += m_nIntervall;
            if (i % nSchritt == 0 || i == nAnzahl) {
                m_pFortschritt->setValue(i);
                m_pFortschrittText->setText(StringTable::format(Res::IDS_SORTNR_FORTSCHRITT, { i, nAnzahl }));
                warten.Restore();
            }
        }
        // For each picture reported as failed, the callback restores the old number and takes the
        // entry out of geschrieben, so the list holds just what is still waiting for the commit.
        // Leaving the inner loop right after erase is necessary, since erase invalidates the
        // iterator.
        schreiber.Abschliessen([&](CBild& bild, const QString& strFehler) {
            for (auto it = geschrieben.begin(); it != geschrieben.end(); ++it) {
                if (it->first != &bild)
                    continue;
                bild.m_nSort = it->second;
                geschrieben.erase(it);
                break;
            }
            QString strZeile = StringTable::format(Res::IDS_DATUM_SORTNR_NICHT_GESPEICHERT,
                { bild.m_nKey, bild.GetText(CBild::TEXT_BESCHREIBUNG) });
            if (!strFehler.isEmpty())
                strZeile += u' ' + strFehler;
            rueck.AddFehlerZeile(strZeile);
        });
        if (schreiber.Gesperrt())
            rueck.AddFehlerZeile(
                StringTable::format(Res::IDS_GRUPPENTEXTE_GESPERRT, { kSqliteBusyTimeoutMs / 1000 }));
        // Covers the commit alone, so the reason added to the error line below comes from the
        // commit and not from a single write.
        MessageHold halten;
        if (m_pKuvo->CommitTransaction()) {
            // Only what is stored can be taken back.
            schreiber.Abgeben();
        } else {
            // The numbers in memory go back along with the discarded changes. Pictures that failed
            // earlier are no longer in this list and already have their old numbers.
            for (const auto& [pBild, nAlt] : geschrieben)
                pBild->m_nSort = nAlt;
            QString strZeile = StringTable::load(Res::IDS_AENDERUNGEN_VERWORFEN);
            const QString strGrund = halten.heldTexts().join(u' ').simplified();
            if (!strGrund.isEmpty())
                strZeile += u' ' + strGrund;
            rueck.AddFehlerZeile(strZeile);
        }
    }
    m_pSchliessen->setEnabled(true);
    // Sent after failures too, and also when no transaction could be started.
    Hinweisen(ViewHint::TEXTE_NEU);
    rueck.ZeigeFehlerListe();
    // OnSortieren refreshes the statistics itself, so they match the new numbers in both branches.
    if (m_bSortieren)
        OnSortieren();
    else
        ZeigeStatistik();
}

void CDlgSortnrVerwaltung::OnSortieren()
{
    if (!m_pBilder)
        return;
    const int nCode = CBildArray::SORT_SORTNR;
    const int nAufsteigend = 1;
    // Sort takes codes and directions as parallel arrays with their length; here it is one level,
    // with 1 for ascending.
    m_pBilder->Sort(&nCode, &nAufsteigend, 1);
    // The list hint is left out while m_einzelbild is set and returns true. The list is in its new
    // order even then, so the statistics are refreshed regardless.
    if (!m_einzelbild || !m_einzelbild())
        Hinweisen(ViewHint::LISTE);
    ZeigeStatistik();
}
