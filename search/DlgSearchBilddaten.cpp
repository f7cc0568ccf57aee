/*
 * Searches pictures by their camera data, which has to be read from each picture file, and spreads
 * that reading over worker threads. OnOK turns the edits into a checked BilddatenSuche and stores
 * it in m_suche. For each record offered, AddRecordIfMatch takes ownership and queues a job with
 * its own copy of the criteria; the pipeline later gives the outcome to its take function, which
 * collects the hits in m_gefunden. ShowResult waits for the outstanding jobs before it moves the
 * hits into the list, so a result is complete only after Abwarten.
 */
#include "search/DlgSearchBilddaten.h"

#include "core/diag/Rueckmeldung.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "ui/dialogs/ControlName.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One row of the criteria grid. The same table drives the building of the controls, the ids in
// m_suche and the reading at OK, so a new row needs no further code in those three places.
struct Zeile
{
    // Index into m_pVon, m_pBis and BilddatenSuche::m_kriterien; it is independent of the row's
    // place in the table.
    int nKriterium;
    const char16_t* label;
    // For a text criterion this is its only edit.
    int nIdVon;
    int nIdBis; ///< 0: a text criterion, one edit across both columns
    const char16_t* beispiel;
};

/// The rows of the group "Suchkriterien" in the order they are read at OK (the flash, tested
/// between maker and ISO, is a group of its own below).
constexpr Zeile kZeilen[] = {
    { BilddatenSuche::BLENDE, u"Blende", Res::IDC_BD_BLENDE_VON, Res::IDC_BD_BLENDE_BIS,
        u"5.6 oder 8,0 oder 16" },
    { BilddatenSuche::BELICHTUNGSZEIT, u"Belichtungszeit", Res::IDC_BD_BELICHTUNG_VON,
        Res::IDC_BD_BELICHTUNG_BIS, u"1/250 oder 3,5 oder 2" },
    { BilddatenSuche::BRENNWEITE_KB, u"Brennweite (Kleinbild)", Res::IDC_BD_BRENNWEITE_KB_VON,
        Res::IDC_BD_BRENNWEITE_KB_BIS, u"37 oder 50 oder 112" },
    { BilddatenSuche::BRENNWEITE, u"Brennweite (Digital)", Res::IDC_BD_BRENNWEITE_VON,
        Res::IDC_BD_BRENNWEITE_BIS, u"7.6 oder 12 oder 22,4" },
    { BilddatenSuche::MODELL, u"Modell", Res::IDC_BD_MODELL, 0, u"QV-R4 oder Dimage F100" },
    { BilddatenSuche::HERSTELLER, u"Hersteller", Res::IDC_BD_HERSTELLER, 0, u"CASIO Computer oder Kodak" },
    { BilddatenSuche::ISO, u"ISO", Res::IDC_BD_ISO_VON, Res::IDC_BD_ISO_BIS, u"200 oder 1600" },
};

/// The column labels' colour, RGB(0, 0, 128).
const QColor kSpaltenFarbe(0, 0, 128);

// Makes a column heading. The colour is set through the palette's WindowText role, with which a
// QLabel draws its text.
QLabel* Spalte(int nID, const QString& text, QWidget* pParent)
{
    auto* p = new QLabel(text, pParent);
    p->setObjectName(ctlName(nID));
    QPalette pal = p->palette();
    pal.setColor(QPalette::WindowText, kSpaltenFarbe);
    p->setPalette(pal);
    p->setAutoFillBackground(false);
    return p;
}

template<class Knopf> Knopf* Schalter(int nID, const QString& strText, QWidget* pParent)
{
    auto* p = new Knopf(strText, pParent);
    p->setObjectName(ctlName(nID));
    return p;
}

} // namespace

// As in the text search, the base constructor gets a reference to a part of this object that is
// constructed later, so it may only keep it. `nArbeiter` is the wished number of reading threads;
// arbeiterThreads decides the number used.
CDlgSearchBilddaten::CDlgSearchBilddaten(const SuchDienste& dienste, QWidget* pParent, int nArbeiter)
    : SearchDialogBase(Res::IDD_SEARCH_BILDDATEN, static_cast<CBasisSearch&>(*this), dienste, pParent)
{
    // Scopes 3 and 4 walk the shown list.
    SetBildArray(dienste.pListe);
    setWindowTitle(u"Bilder aus den Bilddaten suchen"_s);

    auto* kriterien = new QGroupBox(u"Suchkriterien"_s, this);
    auto* raster = new QGridLayout(kriterien);
    raster->addWidget(Spalte(Res::IDC_BD_SPALTE_VON, u"von"_s, kriterien), 0, 1);
    raster->addWidget(Spalte(Res::IDC_BD_SPALTE_BIS, u"bis"_s, kriterien), 0, 2);
    raster->addWidget(Spalte(Res::IDC_BD_SPALTE_BEISPIELE, u"Beispiele"_s, kriterien), 0, 3);
    // Row 0 holds the column headings.
    int nZeile = 1;
    for (const Zeile& z : kZeilen) {
        raster->addWidget(new QLabel(QString::fromUtf16(z.label), kriterien), nZeile, 0);
        auto* pVon = new QLineEdit(kriterien);
        pVon->setObjectName(ctlName(z.nIdVon));
        // Stored by criterion and not by row. Criteria without an edit, such as the end of a text
        // criterion, are passed over by the null tests in datenZeigen.
        m_pVon[z.nKriterium] = pVon;
        if (z.nIdBis) {
            pVon->setMinimumWidth(pVon->fontMetrics().horizontalAdvance(u"0000,000"_s) + 12);
            auto* pBis = new QLineEdit(kriterien);
            pBis->setObjectName(ctlName(z.nIdBis));
            pBis->setMinimumWidth(pVon->minimumWidth());
            m_pBis[z.nKriterium] = pBis;
            raster->addWidget(pVon, nZeile, 1);
            raster->addWidget(pBis, nZeile, 2);
        } else {
            // Spans the columns "von" and "bis", as a text has no range.
            raster->addWidget(pVon, nZeile, 1, 1, 2);
        }
        raster->addWidget(new QLabel(QString::fromUtf16(z.beispiel), kriterien), nZeile, 3);
        ++nZeile;
    }
    raster->setColumnStretch(1, 1);
    raster->setColumnStretch(2, 1);

    auto* blitz = new QGroupBox(u"Blitz"_s, this);
    auto* blitzReihe = new QHBoxLayout(blitz);
    const std::pair<int, const char16_t*> blitzKnoepfe[3] = {
        { Res::IDC_BD_BLITZ_EGAL, u"egal" },
        { Res::IDC_BD_BLITZ_MIT, u"mit Blitz" },
        { Res::IDC_BD_BLITZ_OHNE, u"ohne Blitz" },
    };
    auto* blitzGruppe = new QButtonGroup(this);
    // The index is the value of m_nBlitz: 0 egal, 1 mit Blitz, 2 ohne Blitz. OnOK and datenZeigen
    // rely on this order.
    for (int i = 0; i < 3; ++i) {
        m_pBlitz[i] = Schalter<QRadioButton>(
            blitzKnoepfe[i].first, QString::fromUtf16(blitzKnoepfe[i].second), blitz);
        blitzGruppe->addButton(m_pBlitz[i], i);
        blitzReihe->addWidget(m_pBlitz[i]);
    }
    blitzReihe->addStretch(1);

    auto* verknuepfung = new QGroupBox(u"Verknüpfung der Suchbegriffe mit UND oder ODER"_s, this);
    auto* verkReihe = new QHBoxLayout(verknuepfung);
    m_pUnd = Schalter<QRadioButton>(Res::IDC_SUCH_UND, u"UND"_s, verknuepfung);
    m_pOder = Schalter<QRadioButton>(Res::IDC_SUCH_ODER, u"ODER"_s, verknuepfung);
    m_pUmdrehen = Schalter<QCheckBox>(Res::IDC_SUCH_UMDREHEN, u"Suchergebnis umdrehen"_s, verknuepfung);
    verkReihe->addWidget(m_pUnd);
    verkReihe->addWidget(m_pOder);
    verkReihe->addStretch(1);
    verkReihe->addWidget(m_pUmdrehen);

    auto* pOK = Schalter<QPushButton>(1, u"OK"_s, this);
    pOK->setDefault(true);
    auto* pAbbrechen = Schalter<QPushButton>(2, u"Abbrechen"_s, this);
    pAbbrechen->setAutoDefault(false);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(pOK);
    knoepfe->addWidget(pAbbrechen);
    knoepfe->addStretch(1);

    auto* links = new QVBoxLayout;
    links->addWidget(kriterien);
    links->addWidget(blitz);
    links->addWidget(verknuepfung);
    auto* oben = new QHBoxLayout;
    oben->addLayout(links, 1);
    oben->addLayout(knoepfe);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(bereichGruppe());

    connect(pOK, &QPushButton::clicked, this, &CDlgSearchBilddaten::accept);
    connect(pAbbrechen, &QPushButton::clicked, this, &CDlgSearchBilddaten::reject);

    // Fixed before the first record comes, because the pipeline is made with it in
    // AddRecordIfMatch.
    m_nArbeiter = arbeiterThreads(nArbeiter);
    // The check is a replaceable function that gets all it needs as arguments. The lambda captures
    // nothing, so running it on a worker touches no dialog state.
    dateiPruefen
        = [](const BilddatenSuche& suche, const QString& strPfad) { return suche.MatchDatei(strPfad); };
}

// The pipeline is ended by hand, before any member is destroyed, because its take function works
// on m_gefunden through `this`.
CDlgSearchBilddaten::~CDlgSearchBilddaten()
{
    // Reads still under way hold only copied paths: the pipeline drops what is queued and
    // joins its workers; the records waiting in it die with it.
    m_pArbeit.reset();
}

// Without a single record there is no pipeline and nothing to wait for.
void CDlgSearchBilddaten::Abwarten()
{
    if (m_pArbeit)
        m_pArbeit->finish();
}

bool CDlgSearchBilddaten::DoModal()
{
    return ausfuehren();
}

// Each opening starts with empty criteria. The control ids are entered after Leeren, so that
// clearing cannot wipe them.
void CDlgSearchBilddaten::OnInitDialog()
{
    SearchDialogBase::OnInitDialog();
    m_suche.Leeren();
    for (const Zeile& z : kZeilen) {
        SUCH_KRITERIUM& k = m_suche.m_kriterien[size_t(z.nKriterium)];
        k.nIdVon = z.nIdVon;
        k.nIdBis = z.nIdBis;
    }
    datenZeigen();
}

// Empties the edits and does not write the stored values back into them, so it fits only criteria
// that have just been cleared.
void CDlgSearchBilddaten::datenZeigen()
{
    for (int k = 0; k < BilddatenSuche::ANZAHL; ++k) {
        if (m_pVon[k])
            m_pVon[k]->clear();
        if (m_pBis[k])
            m_pBis[k]->clear();
    }
    (m_suche.m_bOder ? m_pOder : m_pUnd)->setChecked(true);
    m_pUmdrehen->setChecked(m_suche.m_bUmdrehen);
    // Used as an index without a check; m_nBlitz must be 0 to 2.
    m_pBlitz[m_suche.m_nBlitz]->setChecked(true);
}

void CDlgSearchBilddaten::OnOK()
{
    if (!CheckDatenbankAuswahl())
        return;
    // Input is read into a copy. A return on a wrong value leaves m_suche as it was, never half
    // filled.
    BilddatenSuche suche = m_suche;
    suche.m_bOder = m_pOder->isChecked();
    suche.m_bUmdrehen = m_pUmdrehen->isChecked();
    for (const Zeile& z : kZeilen) {
        SUCH_KRITERIUM& k = suche.m_kriterien[size_t(z.nKriterium)];
        // Text criteria are taken without a check; the loop goes on to the next row, so no number
        // or range test applies to them.
        if (!z.nIdBis) {
            k.strText = BilddatenSuche::Gross(m_pVon[z.nKriterium]->text());
            continue;
        }
        QLineEdit* const felder[2] = { m_pVon[z.nKriterium], m_pBis[z.nKriterium] };
        bool* const gegeben[2] = { &k.bVon, &k.bBis };
        double* const werte[2] = { &k.dVon, &k.dBis };
        // Flag and value of each bound are reset first and the flag is set only after a number was
        // read. An empty edit thus means "no bound" and cannot be mistaken for a bound of 0.
        for (int i = 0; i < 2; ++i) {
            *gegeben[i] = false;
            *werte[i] = 0;
            const QString text = felder[i]->text().trimmed();
            if (text.isEmpty())
                continue;
            if (!BilddatenSuche::LeseZahl(text, werte[i])) {
                ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_WERT_UNERLAUBT);
                felder[i]->setFocus();
                return;
            }
            *gegeben[i] = true;
        }
        // Compared only when both ends are given. ISO 200 to 200 passes, 400 to 200 is refused and
        // the focus goes to the lower bound.
        if (k.bVon && k.bBis && k.dVon > k.dBis) {
            ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_VON_GROESSER_BIS);
            felder[0]->setFocus();
            return;
        }
    }
    for (int i = 0; i < 3; ++i)
        if (m_pBlitz[i]->isChecked())
            suche.m_nBlitz = i;
    // All rows have passed. The criteria must be in place before the base class goes on, since
    // each job copies m_suche as it is at that moment.
    m_suche = suche;
    SearchDialogBase::OnOK();
}

// The answer is true for every record, match or not, because the file has not been read yet;
// whether it is a hit is known only in the take function below.
bool CDlgSearchBilddaten::AddRecordIfMatch(CBild* pBild)
{
    // Takes ownership at once, so the record is freed if anything below throws.
    std::unique_ptr<CBild> bild(pBild);
    // Made with the first record, so a search that finds nothing to check starts no threads.
    if (!m_pArbeit) {
        m_pArbeit = std::make_unique<OrderedPipeline<Lesung>>(
            m_pumpe, std::vector<int> { m_nArbeiter }, arbeiterUnterwegs(m_nArbeiter));
        // Receives each finished reading. A file that failed becomes a line in the feedback and
        // does not end the search; a hit moves on to m_gefunden, while a record that is no hit
        // stays with its reading and is freed with it.
        m_pArbeit->take = [this](int, Lesung& lesung, std::exception_ptr fehler) {
            if (fehler)
                Rueckmeldung().AddFehlerZeile(
                    StringTable::format(Res::IDS_SUCHE_DATEI_FEHLER, { lesung.pBild->GetBildPath() }));
            else if (lesung.bTreffer)
                m_gefunden.push_back(std::move(lesung.pBild));
            return true;
        };
        m_pArbeit->tick = [](int) { return arbeitWeiter(); };
        m_pArbeit->begin();
    }
    // Path and criteria are copied here, on the GUI thread; the worker reads only the file.
    m_pArbeit->push([&](int, Lesung& lesung, OrderedPipeline<Lesung>::Jobs& jobs) {
        // Must come before the move in the next line, after which `bild` is null.
        const QString strPfad = bild->GetBildPath();
        lesung.pBild = std::move(bild);
        // The job owns its function, criteria and path by value. What it returns is put into
        // bTreffer, which the take function reads.
        jobs.add(
            0, [pruefen = dateiPruefen, suche = m_suche, strPfad] { return pruefen(suche, strPfad); },
            &Lesung::bTreffer);
    });
    return true;
}

// Checks one picture directly, on the calling thread and without the pipeline, but through the
// same function and criteria, so both ways give the same answer.
bool CDlgSearchBilddaten::MatchPicture(const CBild& bild)
{
    return dateiPruefen(m_suche, bild.GetBildPath());
}

void CDlgSearchBilddaten::ShowResult()
{
    // Must come first: until the last job is done, hits may still be missing from m_gefunden.
    Abwarten();
    // Database folders opened by path fill the list as chosen registered databases do; only the
    // scopes that filter the shown list in place have nothing to add.
    if (m_nSearchScope != SEARCH_AKTUELLE_DB && m_nSearchScope != SEARCH_MEHRERE_DB
        && m_nSearchScope != SEARCH_VERZEICHNISSE)
        return;
    CBildArray* pListe = dienste().pListe;
    if (!pListe)
        return;
    // The old content goes only now, after the search has ended, and the hits replace it.
    pListe->DeleteAll(true);
    // release() gives each picture up to the list, which holds it from then on as a plain pointer.
    for (std::unique_ptr<CBild>& pBild : m_gefunden)
        pListe->Add(pBild.release());
    // Only null pointers are left after the loop; they are dropped so that none can be added
    // later.
    m_gefunden.clear();
}
