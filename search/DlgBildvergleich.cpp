/*
 * Collects pictures, turns them into colour grids on workers, and groups the similar ones. AddBild
 * gathers pictures on the GUI thread, Losschicken sends them in batches, and Nehmen appends each
 * usable result to m_saetze and m_raster together, so one index names the same picture in both.
 * CompareBilder waits for the open batches, tests the pairs through Paarweise and passes groups of
 * such indices to ShowGruppen, which rebuilds the shown list and frees the records. OnOK has to
 * fix mode, picture size and m_stufe before the first picture is added, because these decide how a
 * grid is made.
 */
#include "search/DlgBildvergleich.h"

#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/ThumbnailBlob.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/util/WorkQueue.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/dialogs/ControlName.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtGui/QImageReader>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The position of a text is the value of m_nGenauigkeit and the index into Farbraster::kStufen, so
// the order here must follow that table.
constexpr const char16_t* kGenauigkeit[5] = { u"sehr hoch", u"hoch", u"normal", u"niedrig", u"sehr niedrig" };

// Hands back the same pointer with its own type, so that creating, naming and assigning a control
// fit into one expression.
template<class W> W* bvBenannt(W* p, int nID)
{
    p->setObjectName(ctlName(nID));
    return p;
}

/// The grid of one picture on a worker: the thumbnail held or stored, else one made from the
/// file in memory; with `bGross` the full picture read from the file.
QByteArray RasterVon(const QImage& gehalten, const QByteArray& blob, const FileThumbnail::Input& datei,
    bool bGross, int nRaster)
{
    QImage bild;
    if (bGross) {
        // The pixels are taken as they are stored: two files with equal pixels but a different
        // orientation entry are read as the same picture.
        QImageReader leser(datei.path);
        leser.setAutoTransform(false);
        bild = leser.read();
    } else {
        // The sources are tried from cheap to costly: the held image, then the stored blob, then
        // the file. A blob that cannot be decoded leaves the image null, so the file still gets
        // its turn.
        bild = gehalten;
        if (bild.isNull() && !blob.isEmpty() && !ThumbnailBlob::Decode(blob, bild))
            bild = QImage();
        if (bild.isNull())
            bild = FileThumbnail::Make(datei).thumbnail;
    }
    return Farbraster::MakeFarbraster(bild, nRaster);
}

} // namespace

// SearchDialogBase is constructed before the CBasisSearch part of this object, so its constructor
// may keep the reference but must not use it yet.
CDlgBildvergleich::CDlgBildvergleich(const SuchDienste& dienste, QWidget* pParent, int nArbeiter)
    : SearchDialogBase(Res::IDD_BILDVERGLEICH, static_cast<CBasisSearch&>(*this), dienste, pParent)
    , m_nArbeiter(arbeiterThreads(nArbeiter))
{
    // Scopes 3 and 4 walk the shown list.
    SetBildArray(dienste.pListe);
    setWindowTitle(u"Bildvergleich"_s);

    auto* pTitel = bvBenannt(new CMyStaticTitel(this), Res::IDC_TITEL);
    pTitel->setText(u"Es werden alle bzw. nur die markierten Bilder miteinander verglichen, um gleiche oder "
                    u"ähnliche Bilder in den ausgewählten Datenbanken zu finden."_s);

    const QString strWelche = u"Welche Bilder sollen verglichen werden ?"_s;
    auto* modus = new QGroupBox(strWelche, this);
    auto* modusSpalte = new QVBoxLayout(modus);
    auto* modusGruppe = new QButtonGroup(modus);
    m_pModus[0]
        = bvBenannt(new QRadioButton(u"Alle Bilder werden mit allen anderen Bildern verglichen"_s, modus),
            Res::IDC_BV_ALLE);
    m_pModus[1]
        = bvBenannt(new QRadioButton(
                        u"Es werden nur die markierten Bilder mit allen anderen Bildern verglichen"_s, modus),
            Res::IDC_BV_MARKIERTE);
    // Array index, group id and the value of m_nModus are the same number: 0 for all pictures, 1
    // for the marked ones. The size buttons below follow the same pattern with m_nGroesse.
    for (int i = 0; i < 2; ++i) {
        modusGruppe->addButton(m_pModus[i], i);
        modusSpalte->addWidget(m_pModus[i]);
    }

    auto* groesse = new QGroupBox(strWelche, this);
    auto* groesseSpalte = new QVBoxLayout(groesse);
    auto* groesseGruppe = new QButtonGroup(groesse);
    m_pGroesse[0] = bvBenannt(new QRadioButton(u"Miniaturbilder"_s, groesse), Res::IDC_BV_MINIATUR);
    m_pGroesse[1] = bvBenannt(new QRadioButton(u"Große Bilder"_s, groesse), Res::IDC_BV_GROSS);
    for (int i = 0; i < 2; ++i) {
        groesseGruppe->addButton(m_pGroesse[i], i);
        groesseSpalte->addWidget(m_pGroesse[i]);
    }

    auto* genau = new QGroupBox(u"Genauigkeit des Bildvergleichs"_s, this);
    auto* genauSpalte = new QVBoxLayout(genau);
    auto* genauGruppe = new QButtonGroup(genau);
    for (int i = 0; i < 5; ++i) {
        // The five buttons take consecutive ids, IDC_BV_GENAUIGKEIT to IDC_BV_GENAUIGKEIT + 4, so
        // none of these may be given to another control.
        m_pGenauigkeit[i] = bvBenannt(
            new QRadioButton(QString::fromUtf16(kGenauigkeit[i]), genau), Res::IDC_BV_GENAUIGKEIT + i);
        genauGruppe->addButton(m_pGenauigkeit[i], i);
        genauSpalte->addWidget(m_pGenauigkeit[i]);
    }
    auto* pHinweis
        = bvBenannt(new QLabel(u"Je genauer der Bildvergleich ist, \nje länger ist die Rechenzeit"_s, genau),
            Res::IDC_BV_HINWEIS);
    QPalette palette = pHinweis->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    pHinweis->setPalette(palette);
    pHinweis->setAutoFillBackground(false);
    genauSpalte->addWidget(pHinweis);

    auto* pOK = bvBenannt(new QPushButton(u"OK"_s, this), 1);
    pOK->setDefault(true);
    auto* pAbbrechen = bvBenannt(new QPushButton(u"Abbrechen"_s, this), 2);
    // With auto-default left on, this button would become the default one while it has the focus,
    // and Enter would cancel instead of confirming.
    pAbbrechen->setAutoDefault(false);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(pOK);
    knoepfe->addWidget(pAbbrechen);
    knoepfe->addStretch(1);

    auto* links = new QVBoxLayout;
    links->addWidget(modus);
    links->addWidget(groesse);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(links, 1);
    mitte->addWidget(genau);
    mitte->addLayout(knoepfe);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pTitel);
    layout->addLayout(mitte);
    layout->addWidget(bereichGruppe());

    connect(pOK, &QPushButton::clicked, this, &CDlgBildvergleich::accept);
    connect(pAbbrechen, &QPushButton::clicked, this, &CDlgBildvergleich::reject);
}

CDlgBildvergleich::~CDlgBildvergleich()
{
    // The pipeline drops what is queued and joins its workers, which hold only copies.
    m_stapel.clear();
    // The pipeline goes first, while m_pumpe, on which it was built, and the lists its take
    // callback fills still exist.
    m_pArbeit.reset();
}

bool CDlgBildvergleich::DoModal()
{
    return ausfuehren();
}

// Sets the starting choice: small pictures, accuracy 2, and a mode that depends on the shown list.
// One marked picture is enough for mode 1; without a list or without a mark it is mode 0. Null
// entries in the list are passed over.
void CDlgBildvergleich::OnInitDialog()
{
    SearchDialogBase::OnInitDialog();
    m_nMarkiert = 0;
    m_nGroesse = 0;
    m_nGenauigkeit = 2;
    bool bMarkierte = false;
    if (const CBildArray* pListe = dienste().pListe)
        bMarkierte = std::any_of(pListe->begin(), pListe->end(),
            [](const CBild* p) { return p && (p->m_nFlags & CBild::FLAG_SELECTED); });
    m_nModus = bMarkierte ? 1 : 0;
    m_pModus[m_nModus]->setChecked(true);
    m_pGroesse[m_nGroesse]->setChecked(true);
    m_pGenauigkeit[m_nGenauigkeit]->setChecked(true);
    // Room for 100000 records is taken at once, so the list is not moved again and again while the
    // search fills it.
    m_saetze.reserve(100000);
}

// Copies the state of the buttons into the members. If no accuracy button is checked, the previous
// value stays.
void CDlgBildvergleich::datenHolen()
{
    m_nModus = m_pModus[1]->isChecked() ? 1 : 0;
    m_nGroesse = m_pGroesse[1]->isChecked() ? 1 : 0;
    for (int i = 0; i < 5; ++i)
        if (m_pGenauigkeit[i]->isChecked())
            m_nGenauigkeit = i;
}

// The check of the databases comes before anything is collected: when it fails, the method returns
// with no marked picture added, so a second OK does not take them twice.
void CDlgBildvergleich::OnOK()
{
    datenHolen();
    if (!CheckDatenbankAuswahl())
        return;
    // Fixed before the first AddBild, because Losschicken reads the grid size from it and
    // Paarweise later compares with the same step.
    m_stufe = Farbraster::kStufen[m_nGenauigkeit];
    if (m_nModus == 1) {
        // The marked pictures first: their grids stand at the front of the list.
        if (const CBildArray* pListe = dienste().pListe)
            for (const CBild* pBild : *pListe)
                if (pBild && (pBild->m_nFlags & CBild::FLAG_SELECTED))
                    AddBild(*pBild, pBild, true);
    }
    // Has to follow the collecting of the marked pictures: whatever reaches AddBild afterwards
    // stands behind them, and m_nMarkiert as a count of the front records relies on that.
    SearchDialogBase::OnOK();
}

// Gives an empty key and the explicit key of the open database the same form. Otherwise a marked
// picture with key 7 and the same record read again by the search would count as two pictures in
// Nehmen. Without pKuvo the result stays empty.
QString CDlgBildvergleich::SchluesselVon(const RASTER_SATZ& satz) const
{
    if (!satz.strDBKey.isEmpty())
        return satz.strDBKey;
    const CKuvo* pKuvo = dienste().pKuvo;
    return pKuvo ? pKuvo->GetKey() : QString();
}

// Turns one picture into a Probe that holds copies of all a worker needs, so the workers touch
// neither the CBild nor the database. Of the picture itself only the address pAngezeigt is kept.
void CDlgBildvergleich::AddBild(const CBild& bild, const CBild* pAngezeigt, bool bMarkiert)
{
    Probe probe;
    probe.satz.strDBKey = bild.GetText(CBild::TEXT_DBKEY);
    probe.satz.nKey = bild.m_nKey;
    probe.satz.pAngezeigt = pAngezeigt;
    probe.satz.bMarkiert = bMarkiert;
    CKuvo* pKuvo = dienste().pKuvo;
    // An empty key means the open database. For a marked picture it is replaced by the real key
    // now, so the record keeps its origin even if another database is open later.
    if (bMarkiert && probe.satz.strDBKey.isEmpty() && pKuvo && pKuvo->IsOpen())
        probe.satz.strDBKey = pKuvo->GetKey();
    // One source at most is used: the image the picture holds, the raw blob when its database is
    // the open one, or else a read that does not switch databases. With key 0 both database reads
    // are skipped, and after a read without success the image is null; in both cases RasterVon
    // makes the thumbnail from the file. For full pictures none of this is needed.
    if (m_nGroesse == 0) {
        // What the picture has of a thumbnail, read here on the GUI thread; nothing is written.
        if (bild.HasThumbnail())
            probe.gehalten = *bild.GetThumbnail();
        else if (bild.m_nKey != 0 && pKuvo && pKuvo->IsOpenName(bild.GetText(CBild::TEXT_DBKEY)))
            pKuvo->ReadThumbnailBlob(bild.m_nKey, probe.blob);
        else if (bild.m_nKey != 0 && pKuvo
            && pKuvo->ReadThumbnailOhneWechsel(bild, probe.gehalten)
                != IBildDokument::ThumbnailStatus::Gelesen)
            probe.gehalten = QImage();
    }
    // Filled for both picture sizes: full pictures are read from this path, thumbnails fall back
    // on it, and Nehmen names it when a batch fails.
    probe.datei.path = bild.GetBildPath();
    probe.datei.storedSize = bild.GetBildSize();
    probe.datei.intern = CBild::IsThumbnailIntern();
    probe.datei.askAbovePixels = 0;
    // Only an unmarked picture can trigger the sending. With kStapel at 32, 40 marked pictures
    // just pile up, and the first unmarked one then sends all 41 as one batch.
    m_stapel.push_back(std::move(probe));
    // The marked pictures wait for the walk: its pump serves the pipeline's waits.
    if (!bMarkiert && m_stapel.size() >= kStapel)
        Losschicken();
}

// Sends the collected pictures as one job and creates the pipeline on first use, so a dialog that
// is cancelled starts none.
void CDlgBildvergleich::Losschicken()
{
    if (m_stapel.empty())
        return;
    if (!m_pArbeit) {
        m_pArbeit = std::make_unique<OrderedPipeline<Stapel>>(
            m_pumpe, std::vector<int> { m_nArbeiter }, arbeiterUnterwegs(m_nArbeiter));
        // Returns true for a failed batch as well: its pictures are reported and dropped, and the
        // walk goes on with the next batch.
        m_pArbeit->take = [this](int, Stapel& stapel, std::exception_ptr fehler) {
            Nehmen(stapel, fehler);
            return true;
        };
        m_pArbeit->tick = [](int) { return arbeitWeiter(); };
        m_pArbeit->begin();
    }
    // The batch leaves m_stapel before push is called, so pictures added from here on start a new
    // batch and none is sent twice.
    std::vector<Probe> proben = std::move(m_stapel);
    m_stapel.clear();
    // Copied into locals because the job runs on a worker and captures values, not the dialog.
    const bool bGross = m_nGroesse == 1;
    const int nRaster = m_stufe.nRaster;
    m_pArbeit->push([&](int, Stapel& stapel, OrderedPipeline<Stapel>::Jobs& jobs) {
        stapel.saetze.reserve(proben.size());
        // Records and paths stay with the batch for Nehmen, while images and blobs travel with the
        // job. The path is copied, not moved, as the worker still reads from it.
        for (Probe& probe : proben) {
            stapel.saetze.push_back(std::move(probe.satz));
            stapel.pfade.append(probe.datei.path);
        }
        // The job owns its probes and returns one grid for each in the same order, so raster[i]
        // belongs to saetze[i].
        jobs.add(
            0,
            [proben = std::move(proben), bGross, nRaster] {
                std::vector<QByteArray> raster;
                raster.reserve(proben.size());
                for (const Probe& probe : proben)
                    raster.push_back(RasterVon(probe.gehalten, probe.blob, probe.datei, bGross, nRaster));
                return raster;
            },
            &Stapel::raster);
    });
}

void CDlgBildvergleich::Nehmen(Stapel& stapel, const std::exception_ptr& fehler)
{
    // The grids of a batch are the result of a single job, so one exception loses the whole batch;
    // each of its files gets its own error line.
    if (fehler) {
        for (const QString& strPfad : std::as_const(stapel.pfade))
            Rueckmeldung().AddFehlerZeile(StringTable::format(Res::IDS_SUCHE_DATEI_FEHLER, { strPfad }));
        return;
    }
    for (std::size_t i = 0; i < stapel.saetze.size() && i < stapel.raster.size(); ++i) {
        // A picture without thumbnail or bitmap is left out.
        if (stapel.raster[i].size() < 5)
            continue;
        RASTER_SATZ& satz = stapel.saetze[i];
        const QPair<QString, qint64> schluessel(SchluesselVon(satz), satz.nKey);
        // A marked record is registered only when its grid is usable, so m_nMarkiert equals the
        // number of marked records really standing at the front. The skip for the others needs a
        // key other than 0 or the same shown picture, since key 0 names no database record.
        if (satz.bMarkiert) {
            m_markiertGehalten.insert(schluessel);
            m_markiertGezeigt.insert(satz.pAngezeigt);
            ++m_nMarkiert;
        } else if (m_nModus == 1
            && ((satz.nKey != 0 && m_markiertGehalten.contains(schluessel))
                || (satz.pAngezeigt && m_markiertGezeigt.contains(satz.pAngezeigt)))) {
            // A marked picture the search read again (or met again in the shown list, also one
            // shown from a file) is not compared with itself.
            continue;
        }
        // Grid and record are appended together or not at all; a skip between the two lines would
        // shift all later indices.
        m_raster.Add(stapel.raster[i]);
        m_saetze.push_back(std::move(satz));
    }
}

// Sends the rest that never filled a batch and waits for all results. If no pipeline exists and no
// long operation is running, as with a handful of marked pictures only, the sending is wrapped in
// an operation of m_pumpe.
void CDlgBildvergleich::Abwarten()
{
    if (!m_stapel.empty()) {
        auto senden = [this] { Losschicken(); };
        if (!m_pArbeit && !LongOperationPump::running())
            m_pumpe.run(senden);
        else
            senden();
    }
    if (m_pArbeit)
        m_pArbeit->finish();
}

// Takes ownership of pBild and deletes it on return, so the record gets no picture address and is
// found again later through its keys. True for every record, as the comparison has no search
// condition.
bool CDlgBildvergleich::AddRecordIfMatch(CBild* pBild)
{
    const std::unique_ptr<CBild> bild(pBild);
    AddBild(*bild, nullptr, false);
    return true;
}

// The picture stays with the shown list; its address is kept so that ShowGruppen can put the same
// object back.
bool CDlgBildvergleich::MatchPicture(const CBild& bild)
{
    AddBild(bild, &bild, false);
    return true;
}

void CDlgBildvergleich::CompareBilder()
{
    // Must come first: only after it are m_saetze, m_raster and m_nMarkiert complete.
    Abwarten();
    Rueckmeldung().ResetAbbruch();
    const int n = int(m_saetze.size());
    const int m = m_nModus == 1 ? m_nMarkiert : 0;
    Rueckmeldung().FortschrittStart(n, StringTable::load(Res::IDS_SUCHE_AEHNLICHE));

    // Matrix and grids are shared with the jobs, so they live as long as any block that uses them.
    auto pAehnlich = std::make_shared<Farbraster::CAehnlichkeit>(n, m);
    auto pRaster = std::make_shared<const Farbraster::CRasterListe>(std::move(m_raster));
    m_raster = Farbraster::CRasterListe();
    QElapsedTimer uhr;
    uhr.start();
    const int nFertig
        = Paarweise(m_pumpe, pRaster, pAehnlich, m_stufe, m_nArbeiter, nBloecke, [&](int nKoepfe) {
              // Progress is shown at most once a second, but blockFertig and the Esc poll are
              // asked after every block.
              if (uhr.elapsed() >= 1000) {
                  uhr.restart();
                  Rueckmeldung().FortschrittPos(nKoepfe);
                  Rueckmeldung().SetStatusText(u"%1/%2"_s.arg(nKoepfe).arg(n));
              }
              if (blockFertig && !blockFertig(nKoepfe))
                  return false;
              return arbeitWeiter();
          });
    Rueckmeldung().FortschrittEnde();
    // Only heads below nFertig have complete rows, so a stopped run still gives groups from
    // finished rows.
    m_gruppen = Farbraster::Gruppieren(*pAehnlich, nFertig);
    // Counts the members without their heads: groups of 3 and 2 pictures give 2 + 1 = 3.
    if (dienste().paneMarkiert) {
        qsizetype nGruppiert = 0;
        for (const auto& g : m_gruppen)
            nGruppiert += qsizetype(g.size()) - 1;
        dienste().paneMarkiert(nGruppiert);
    }
    ShowGruppen(m_gruppen);
}

int CDlgBildvergleich::Paarweise(LongOperationPump& pumpe,
    const std::shared_ptr<const Farbraster::CRasterListe>& pRaster,
    const std::shared_ptr<Farbraster::CAehnlichkeit>& pAehnlich, const VERGLEICH_STUFE& stufe, int nArbeiter,
    int nBloecke, const std::function<bool(int nKoepfe)>& weiter)
{
    const int nThreads = nArbeiter > 0 ? nArbeiter : 1;
    // Many small blocks keep the workers evenly busy and let a stop take effect soon. An Anzahl()
    // of 1600 on 4 threads gives 100 + 32 = 132 blocks; 4096 is the upper limit.
    const std::vector<int> grenzen = pAehnlich->Bloecke(
        nBloecke > 0 ? nBloecke : std::min(4096, std::max(1, pAehnlich->Anzahl() / 16) + 8 * nThreads));
    // The list holds block borders, one more than there are blocks; with fewer than two borders
    // there is nothing to compare.
    const int nAnzahlBloecke = int(grenzen.size()) - 1;
    if (nAnzahlBloecke <= 0)
        return 0;
    // The grids are read by every worker and changed by none while the run lasts; each block
    // writes only its own rows of the matrix.
    struct Block
    {
        // Only receives the return value of the job; the real result goes straight into the
        // matrix.
        bool bFertig = false;
    };
    OrderedPipeline<Block> lauf(
        pumpe, std::vector<int> { nArbeiter > 0 ? nArbeiter : OrderedPipeline<Block>::Inline });
    lauf.send = [&](int k, Block&, OrderedPipeline<Block>::Jobs& jobs) {
        // Block k covers the heads from von up to, but not including, bis, so neighbouring blocks
        // never share a row.
        const int von = grenzen[size_t(k)];
        const int bis = grenzen[size_t(k) + 1];
        jobs.add(
            0,
            [pAehnlich, pRaster, stufe, von, bis] {
                pAehnlich->FuelleZeilen(*pRaster, stufe, von, bis);
                return true;
            },
            &Block::bFertig);
    };
    int nFertig = 0;
    lauf.take = [&](int k, Block&, std::exception_ptr fehler) {
        if (fehler)
            return false;
        // Set before weiter is asked, so the block just taken counts even when the answer is to
        // stop. A failed block ends the run without counting, and the result stays an unbroken
        // range from 0.
        nFertig = grenzen[size_t(k) + 1];
        return !weiter || weiter(nFertig);
    };
    lauf.tick = [](int) { return arbeitWeiter(); };
    lauf.run(nAnzahlBloecke);
    return nFertig;
}

void CDlgBildvergleich::ShowGruppen(const std::vector<std::vector<int>>& gruppen)
{
    CBildArray* pListe = dienste().pListe;
    CKuvo* pKuvo = dienste().pKuvo;
    // The shown pictures are taken out, not deleted: a member still among them is shown
    // again from there (a picture shown from a file has no database to be read from).
    std::vector<CBild*> alt;
    if (pListe) {
        // The addresses are saved before the list is emptied; from here on this method answers for
        // each old picture, which is either added again or deleted below.
        alt.assign(pListe->begin(), pListe->end());
        pListe->RemoveAll();
        pListe->DeleteAll(true);
    }
    // The value tells whether a picture is back in the list. The map is also the check that
    // pAngezeigt may be followed: an address not found in it is not touched.
    QHash<const CBild*, bool> verwendet;
    for (CBild* p : alt)
        verwendet.insert(p, false);
    if (pListe) {
        for (const std::vector<int>& gruppe : gruppen) {
            for (const int i : gruppe) {
                const RASTER_SATZ& satz = m_saetze[size_t(i)];
                const auto it = satz.pAngezeigt ? verwendet.find(satz.pAngezeigt) : verwendet.end();
                if (it != verwendet.end()) {
                    auto* pBild = const_cast<CBild*>(satz.pAngezeigt);
                    // The first group that contains the picture gets the original, with its mark
                    // removed. Further groups get copies, because the list must not hold the same
                    // object twice.
                    if (!it.value()) {
                        it.value() = true;
                        pBild->m_nFlags &= ~CBild::FLAG_SELECTED;
                        pListe->Add(pBild);
                    } else {
                        auto* pKopie = new CBild;
                        pKopie->Copy(*pBild);
                        pListe->Add(pKopie);
                    }
                    continue;
                }
                if (satz.nKey == 0 || !pKuvo)
                    continue;
                // A record that can no longer be read is left out, so a group can be shown with
                // fewer members than were found.
                if (std::unique_ptr<CBild> pBild = pKuvo->ReadBild(satz.strDBKey, satz.nKey))
                    pListe->Add(pBild.release());
            }
        }
    }
    Rueckmeldung().SetStatusText(StringTable::load(Res::IDS_SPEICHERFREIGABE));
    // Runs after all groups are done, because a later group may still need an old picture that the
    // earlier ones did not.
    for (CBild* p : alt)
        if (!verwendet.value(p))
            delete p;
    // The records go, but m_gruppen keeps its indices for LetzteGruppen; they no longer lead to a
    // record.
    m_saetze.clear();
    m_raster = Farbraster::CRasterListe();
    m_markiertGehalten.clear();
    m_markiertGezeigt.clear();
    Rueckmeldung().SetStatusText(QString());
    const qsizetype n = pListe ? pListe->GetSize() : 0;
    Rueckmeldung().ShowFoundCount(n);
    if (dienste().paneMarkiert)
        dienste().paneMarkiert(0);
    if (n == 0)
        ProgMessageBox(CRueckmeldung::ART_INFORMATION, Res::IDS_KEINE_AEHNLICHEN);
}
