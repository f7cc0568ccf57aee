/*
 * Builds the colour search dialog, turns its controls into a window of accepted hue and lightness,
 * and samples candidate thumbnails against that window on workers. The two search callbacks both
 * feed Abtasten, which copies what a worker needs into a batch; Losschicken pushes full batches
 * into the pipeline, and Nehmen turns the returned shares into hits. The chosen colour, the three
 * levels and the window derived from them are shared by the preview, the pass table and the
 * threshold, so BerechneFenster has to follow each change to them. ShowResult must come last: it
 * flushes the open batch, waits, sorts and refills the shown list.
 */
#include "search/DlgSearchNachFarben.h"

#include "core/db/Kuvo.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/FileThumbnail.h"
#include "core/image/ThumbnailBlob.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "search/SucheIds.h"
#include "ui/dialogs/ControlName.h"

#include <QtCore/QThread>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Captions only. The button index picks the value used for the search from the FarbStufen table of
// the same order, so a caption changed or moved here needs the same change there.
constexpr const char16_t* kHaeufigkeit[5]
    = { u"sehr hoch (25 %)", u"hoch (20 %)", u"normal (15 %)", u"niedrig (10 %)", u"sehr niedrig (5 %)" };
constexpr const char16_t* kFarbabweichung[5]
    = { u"sehr gering (+- 10)", u"gering (+- 20)", u"normal (+- 30)", u"hoch (+- 40)", u"sehr hoch (+- 50)" };
constexpr const char16_t* kHelligkeit[5]
    = { u"sehr gering (+- 10)", u"gering (+- 30)", u"normal (+- 50)", u"hoch (+- 70)", u"sehr hoch (+- 90)" };

// COLORREF keeps red in the lowest byte, the reverse of QRgb: 0x000080FF is red 255, green 128,
// blue 0.
QColor AusColorref(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Alpha is dropped, so the result stays within 24 bits, the same range the masks in OnInitDialog
// and OnAuswaehlen enforce.
quint32 ZuColorref(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

template<class Knopf> Knopf* FarbSchalter(int nID, const QString& strText, QWidget* pParent)
{
    auto* p = new Knopf(strText, pParent);
    p->setObjectName(ctlName(nID));
    return p;
}

// Falls back to 2, the "normal" level, when no button is checked, so the result can index the
// five-entry FarbStufen tables in either case.
int Gewaehlt(QRadioButton* const (&knoepfe)[5])
{
    for (int i = 0; i < 5; ++i)
        if (knoepfe[i]->isChecked())
            return i;
    return 2;
}

} // namespace

/// The places of statics 1556, 1558 and 1580: the dialog paints them.
class CDlgSearchNachFarben::Flaeche : public QWidget
{
public:
    // `nFlaeche` is handed back to Malen at each paint: 0 and 1 are the colour swatches, 2 is the
    // preview. The widget keeps no colour itself, so after a change of the dialog's members it
    // needs an update() call.
    Flaeche(CDlgSearchNachFarben& dlg, int nFlaeche, int nID, QSize groesse, QWidget* pParent)
        : QWidget(pParent)
        , m_dlg(dlg)
        , m_nFlaeche(nFlaeche)
    {
        setObjectName(ctlName(nID));
        setMinimumSize(groesse);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_dlg.Malen(m_nFlaeche, painter, rect());
    }

private:
    CDlgSearchNachFarben& m_dlg;
    int m_nFlaeche;
};

// SearchDialogBase is constructed before CBasisSearch, so its constructor may keep the reference
// passed here but not yet use the object behind it. Controls are built first; the members then get
// defaults, so that window and threshold are valid before OnInitDialog reads the settings.
CDlgSearchNachFarben::CDlgSearchNachFarben(const SuchDienste& dienste, QWidget* pParent, int nArbeiter)
    : SearchDialogBase(Res::IDD_SEARCH_FARBEN, static_cast<CBasisSearch&>(*this), dienste, pParent)
{
    // Scopes 3 and 4 walk the shown list.
    SetBildArray(dienste.pListe);
    setWindowTitle(u"Bilder nach Farben durchsuchen"_s);
    // QColorDialog reports a cancel as an invalid colour, which becomes nullopt here; OnAuswaehlen
    // then leaves the old colour alone.
    farbDialog = [](QWidget* pEltern, quint32 colorref) -> std::optional<quint32> {
        const QColor farbe = QColorDialog::getColor(AusColorref(colorref), pEltern);
        if (!farbe.isValid())
            return std::nullopt;
        return ZuColorref(farbe);
    };

    auto* farben = new QGroupBox(u"Diese Farben sollen vorwiegend in den Bildern vorhanden sein"_s, this);
    auto* farbRaster = new QGridLayout(farben);
    const int flaechenIds[2] = { Res::IDC_SF_FARBE1, Res::IDC_SF_FARBE2 };
    const int auswahlIds[2] = { Res::IDC_SF_AUSWAHL1, Res::IDC_SF_AUSWAHL2 };
    const int verwendenIds[2] = { Res::IDC_SF_VERWENDEN1, Res::IDC_SF_VERWENDEN2 };
    auto* verwenden = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_pFlaeche[i] = new Flaeche(*this, i, flaechenIds[i], QSize(60, 28), farben);
        auto* pAuswahl = FarbSchalter<QPushButton>(auswahlIds[i], u"Auswählen"_s, farben);
        pAuswahl->setAutoDefault(false);
        connect(pAuswahl, &QPushButton::clicked, this, [this, i] { OnAuswaehlen(i); });
        m_pVerwenden[i] = FarbSchalter<QRadioButton>(verwendenIds[i], u"Diese Farbe verwenden"_s, farben);
        verwenden->addButton(m_pVerwenden[i], i);
        connect(m_pVerwenden[i], &QRadioButton::clicked, this, &CDlgSearchNachFarben::OnAenderung);
        farbRaster->addWidget(m_pFlaeche[i], i, 0);
        farbRaster->addWidget(pAuswahl, i, 1);
        farbRaster->addWidget(m_pVerwenden[i], i, 2);
    }
    farbRaster->setColumnStretch(0, 1);

    auto* vorschau = new QGroupBox(u"Vorschau"_s, this);
    auto* vorschauReihe = new QVBoxLayout(vorschau);
    m_pFlaeche[2] = new Flaeche(*this, 2, Res::IDC_SF_VORSCHAU, QSize(180, 90), vorschau);
    vorschauReihe->addWidget(m_pFlaeche[2]);

    // Needs five consecutive control ids starting at `nErsteId`. The button index doubles as the
    // level that Gewaehlt returns. `bAenderung` is false for the frequency group because the
    // threshold does not alter the preview; its choice is picked up at the next OnAenderung or at
    // OK.
    const auto gruppe = [this](const QString& titel, int nErsteId, const char16_t* const(&texte)[5],
                            QRadioButton*(&knoepfe)[5], bool bAenderung) {
        auto* box = new QGroupBox(titel, this);
        auto* spalte = new QVBoxLayout(box);
        auto* knopfGruppe = new QButtonGroup(box);
        for (int i = 0; i < 5; ++i) {
            knoepfe[i] = FarbSchalter<QRadioButton>(nErsteId + i, QString::fromUtf16(texte[i]), box);
            knopfGruppe->addButton(knoepfe[i], i);
            spalte->addWidget(knoepfe[i]);
            if (bAenderung)
                connect(knoepfe[i], &QRadioButton::clicked, this, &CDlgSearchNachFarben::OnAenderung);
        }
        spalte->addStretch(1);
        return box;
    };
    auto* stufen = new QHBoxLayout;
    stufen->addWidget(
        gruppe(u"Häufigkeit der Farbe"_s, Res::IDC_SF_HAEUFIGKEIT, kHaeufigkeit, m_pHaeufigkeit, false));
    stufen->addWidget(
        gruppe(u"Farbabweichung"_s, Res::IDC_SF_FARBABWEICHUNG, kFarbabweichung, m_pFarbToleranz, true));
    stufen->addWidget(
        gruppe(u"Helligkeitsabweichung"_s, Res::IDC_SF_HELLIGKEIT, kHelligkeit, m_pHellToleranz, true));

    auto* pOK = FarbSchalter<QPushButton>(1, u"OK"_s, this);
    pOK->setDefault(true);
    auto* pAbbrechen = FarbSchalter<QPushButton>(2, u"Abbrechen"_s, this);
    pAbbrechen->setAutoDefault(false);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(pOK);
    knoepfe->addWidget(pAbbrechen);
    knoepfe->addStretch(1);

    auto* obenLinks = new QHBoxLayout;
    obenLinks->addWidget(farben, 1);
    obenLinks->addWidget(vorschau, 1);
    auto* links = new QVBoxLayout;
    links->addLayout(obenLinks);
    links->addLayout(stufen);
    auto* oben = new QHBoxLayout;
    oben->addLayout(links, 1);
    oben->addLayout(knoepfe);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(bereichGruppe());

    connect(pOK, &QPushButton::clicked, this, &CDlgSearchNachFarben::accept);
    connect(pAbbrechen, &QPushButton::clicked, this, &CDlgSearchNachFarben::reject);

    // BerechneFenster works from the members, not the buttons, so it can run here although no
    // radio button is checked yet.
    m_farbe[0] = quint32(SettingsKeys::Such_Farben::Color1.defaultValue);
    m_farbe[1] = quint32(SettingsKeys::Such_Farben::Color2.defaultValue);
    BerechneFenster();
    m_nArbeiter = arbeiterThreads(nArbeiter);
    anteilZaehlen
        = [](const FarbTabelle& tabelle, const QImage& thumbnail) { return tabelle.Anteil(thumbnail); };
}

// Pictures still gathered in m_stapel are dropped unsampled; only Abwarten sends an incomplete
// batch.
CDlgSearchNachFarben::~CDlgSearchNachFarben()
{
    // The pipeline drops what is queued and joins its workers, which hold only copies.
    m_stapel.clear();
    m_pArbeit.reset();
}

// Entry i of `anteile` belongs to entry i of `treffer`. A failure costs the whole batch: its files
// are all reported and none becomes a hit, even if some were counted before the exception.
void CDlgSearchNachFarben::Nehmen(Stapel& stapel, const std::exception_ptr& fehler)
{
    if (fehler) {
        for (const QString& strPfad : std::as_const(stapel.pfade))
            Rueckmeldung().AddFehlerZeile(StringTable::format(Res::IDS_SUCHE_DATEI_FEHLER, { strPfad }));
        return;
    }
    for (std::size_t i = 0; i < stapel.treffer.size() && i < stapel.anteile.size(); ++i) {
        // A share of -1 means no thumbnail could be had; the first test keeps it out whatever the
        // threshold is. With threshold 15, a share of 15 is a hit and 14 is not.
        if (stapel.anteile[i] >= 0 && stapel.anteile[i] >= m_nSchwelle) {
            // The cap comes before the narrowing: a replaced counter returning 300 would otherwise
            // be stored as 44.
            stapel.treffer[i].nAnteil = quint8(std::min(stapel.anteile[i], 100));
            m_treffer.push_back(std::move(stapel.treffer[i]));
        }
    }
}

bool CDlgSearchNachFarben::DoModal()
{
    return ausfuehren();
}

void CDlgSearchNachFarben::OnInitDialog()
{
    SearchDialogBase::OnInitDialog();
    using namespace SettingsKeys;
    // The mask clears the top byte, so a stored -1 becomes white, 0xFFFFFF.
    m_farbe[0] = quint32(CIniFile::GetProgramInt(Such_Farben::Color1)) & 0xFFFFFFu;
    m_farbe[1] = quint32(CIniFile::GetProgramInt(Such_Farben::Color2)) & 0xFFFFFFu;
    // Any stored value but 1 selects the first colour, which keeps m_nVerwenden a valid index into
    // m_farbe and m_pVerwenden.
    m_nVerwenden = CIniFile::GetProgramInt(Such_Farben::ColorVerwenden) == 1 ? 1 : 0;
    m_nHaeufigkeit = m_nFarbToleranz = m_nHellToleranz = 2;
    m_pVerwenden[m_nVerwenden]->setChecked(true);
    m_pHaeufigkeit[m_nHaeufigkeit]->setChecked(true);
    m_pFarbToleranz[m_nFarbToleranz]->setChecked(true);
    m_pHellToleranz[m_nHellToleranz]->setChecked(true);
    for (QWidget* p : m_pFlaeche)
        p->update();
    // setChecked does not emit clicked, so the window has to be computed explicitly after the
    // buttons are set.
    OnAenderung();
}

void CDlgSearchNachFarben::datenHolen()
{
    m_nVerwenden = m_pVerwenden[1]->isChecked() ? 1 : 0;
    m_nHaeufigkeit = Gewaehlt(m_pHaeufigkeit);
    m_nFarbToleranz = Gewaehlt(m_pFarbToleranz);
    m_nHellToleranz = Gewaehlt(m_pHellToleranz);
}

// m_hls is kept as well as the window because the preview takes its saturation from it. Uses the
// members as they stand; callers that want the current buttons call datenHolen first.
void CDlgSearchNachFarben::BerechneFenster()
{
    CRGBtoHLS::RGBtoHLS(m_farbe[m_nVerwenden], m_hls);
    m_fenster = FarbFenster::Berechne(
        m_hls, FarbStufen::kFarbToleranz[m_nFarbToleranz], FarbStufen::kHellToleranz[m_nHellToleranz]);
    m_nSchwelle = FarbStufen::kSchwelle[m_nHaeufigkeit];
}

void CDlgSearchNachFarben::OnAenderung()
{
    datenHolen();
    BerechneFenster();
    m_pFlaeche[2]->update();
}

// The new colour is only held in m_farbe until OnOK writes it. Picking a colour for the swatch not
// in use leaves the window as it was, since BerechneFenster reads the chosen one.
void CDlgSearchNachFarben::OnAuswaehlen(int i)
{
    if (!farbDialog)
        return;
    const std::optional<quint32> farbe = farbDialog(this, m_farbe[i]);
    if (!farbe)
        return;
    m_farbe[i] = *farbe & 0xFFFFFFu;
    m_pFlaeche[i]->update();
    OnAenderung();
}

void CDlgSearchNachFarben::Malen(int nFlaeche, QPainter& painter, const QRect& rect) const
{
    if (nFlaeche < 2) {
        painter.fillRect(rect, AusColorref(m_farbe[nFlaeche]));
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and height,
        // hence the -1 to keep the right and bottom edges visible.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    // Hue across (through the window, wrapping from 239 to 0), lightness down, all at the
    // chosen colour's saturation. Painted in device pixels so every pixel is one colour of
    // the window.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int w = std::max(1, int(rect.width() * dpr));
    const int h = std::max(1, int(rect.height() * dpr));
    const FarbFenster& f = m_fenster;
    // A low bound above the high one marks a window that crosses the end of the hue circle. With
    // HLSMAX 240, bounds 230 and 20 give a span of 20 + 240 - 230 = 30; a third of the way across,
    // hue 240 becomes 0, and the last column's 260 becomes 20.
    const bool bUmlauf = f.hueLow > f.hueHigh;
    const int nSpanne = bUmlauf ? f.hueHigh + CRGBtoHLS::HLSMAX - f.hueLow : f.hueHigh - f.hueLow;
    const int nHell = f.lightnessHigh - f.lightnessLow;
    QImage bild(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* pZeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        HLSDATEN hls;
        hls.saturation = m_hls.saturation;
        // Dividing by h - 1 puts the last row exactly on lightnessHigh; a single row would divide
        // by zero and shows the low bound instead. The columns below follow the same rule.
        hls.lightness = std::uint16_t(f.lightnessLow + (h > 1 ? y * nHell / (h - 1) : 0));
        for (int x = 0; x < w; ++x) {
            int hue = f.hueLow + (w > 1 ? x * nSpanne / (w - 1) : 0);
            if (bUmlauf && hue >= CRGBtoHLS::HLSMAX)
                hue -= CRGBtoHLS::HLSMAX;
            hls.hue = std::uint16_t(hue);
            pZeile[x] = AusColorref(CRGBtoHLS::HLStoRGB(hls)).rgb();
        }
    }
    // Marks the image as already scaled, so drawImage does not stretch it: 180 logical pixels at
    // ratio 1.5 are 270 image columns.
    bild.setDevicePixelRatio(dpr);
    painter.drawImage(rect.topLeft(), bild);
}

// A refused database selection returns before anything is written to the settings. The new window
// must stand and the old pass table be gone before the base handler goes on, because Abtasten
// fills a table only when there is none.
void CDlgSearchNachFarben::OnOK()
{
    datenHolen();
    if (!CheckDatenbankAuswahl())
        return;
    using namespace SettingsKeys;
    CIniFile::WriteProgramInt(Such_Farben::Color1, int(m_farbe[0]));
    CIniFile::WriteProgramInt(Such_Farben::Color2, int(m_farbe[1]));
    CIniFile::WriteProgramInt(Such_Farben::ColorVerwenden, m_nVerwenden);
    BerechneFenster();
    m_pTabelle.reset();
    SearchDialogBase::OnOK();
}

// Copies everything the sampling needs out of `bild`, which AddRecordIfMatch deletes right
// afterwards. The thumbnail source is tried in order: the one held, the blob of the open database,
// then a read from another database. If none yields an image, the worker falls back to the picture
// file.
void CDlgSearchNachFarben::Abtasten(const CBild& bild)
{
    // A picture of no database could not be read back for the result: it is not sampled.
    if (bild.m_nKey == 0)
        return;
    // Filled completely before any job gets it and not changed afterwards, so the workers can read
    // it together without a lock.
    if (!m_pTabelle) {
        auto pTabelle = std::make_shared<FarbTabelle>();
        pTabelle->Fuellen(m_fenster);
        m_pTabelle = std::move(pTabelle);
    }
    FARB_TREFFER treffer;
    treffer.strDBKey = bild.GetText(CBild::TEXT_DBKEY);
    treffer.nKey = bild.m_nKey;

    // What the picture has of a thumbnail, read here on the GUI thread; nothing is written.
    QImage gehalten;
    QByteArray blob;
    CKuvo* pKuvo = dienste().pKuvo;
    if (bild.HasThumbnail())
        gehalten = *bild.GetThumbnail();
    else if (pKuvo && pKuvo->IsOpenName(treffer.strDBKey))
        pKuvo->ReadThumbnailBlob(bild.m_nKey, blob);
    else if (pKuvo
        && pKuvo->ReadThumbnailOhneWechsel(bild, gehalten) != IBildDokument::ThumbnailStatus::Gelesen)
        gehalten = QImage();
    // `treffer` is moved only now because its database key was still needed to choose the source
    // above.
    Probe probe;
    probe.treffer = std::move(treffer);
    probe.gehalten = std::move(gehalten);
    probe.blob = std::move(blob);
    probe.datei.path = bild.GetBildPath();
    probe.datei.storedSize = bild.GetBildSize();
    probe.datei.intern = CBild::IsThumbnailIntern();
    probe.datei.askAbovePixels = 0;
    m_stapel.push_back(std::move(probe));
    // With 70 pictures, two batches of 32 leave from here and the remaining 6 wait for Abwarten.
    if (m_stapel.size() >= kStapel)
        Losschicken();
}

// The pipeline is created with the first batch, so a search without candidates starts no workers.
void CDlgSearchNachFarben::Losschicken()
{
    if (m_stapel.empty())
        return;
    if (!m_pArbeit) {
        m_pArbeit = std::make_unique<OrderedPipeline<Stapel>>(
            m_pumpe, std::vector<int> { m_nArbeiter }, arbeiterUnterwegs(m_nArbeiter));
        m_pArbeit->take = [this](int, Stapel& stapel, std::exception_ptr fehler) {
            Nehmen(stapel, fehler);
            return true;
        };
        m_pArbeit->tick = [](int) { return arbeitWeiter(); };
        m_pArbeit->begin();
    }
    std::vector<Probe> proben = std::move(m_stapel);
    m_stapel.clear();
    // This function captures the local `proben` by reference and so has to run before push
    // returns. Hit records and paths are taken out first, as the rest of `proben` then moves into
    // the job; the path is copied because the worker may still need it to open the file.
    m_pArbeit->push([&](int, Stapel& stapel, OrderedPipeline<Stapel>::Jobs& jobs) {
        stapel.treffer.reserve(proben.size());
        for (Probe& probe : proben) {
            stapel.treffer.push_back(std::move(probe.treffer));
            stapel.pfade.append(probe.datei.path);
        }
        // The job captures no `this`: it owns its probes, a copy of the counting function and a
        // share in the table, which therefore outlives a reset of m_pTabelle.
        jobs.add(
            0,
            [pTabelle = std::shared_ptr<const FarbTabelle>(m_pTabelle), zaehlen = anteilZaehlen,
                proben = std::move(proben)] {
                std::vector<int> anteile;
                anteile.reserve(proben.size());
                for (const Probe& probe : proben) {
                    QImage thumbnail = probe.gehalten;
                    // A blob that fails to decode is treated like a missing one: the image is set
                    // back to null, so the file is tried next.
                    if (thumbnail.isNull() && !probe.blob.isEmpty()
                        && !ThumbnailBlob::Decode(probe.blob, thumbnail))
                        thumbnail = QImage();
                    if (thumbnail.isNull()) {
                        // No usable stored thumbnail: made from the file for this search only.
                        FileThumbnail::Result made = FileThumbnail::Make(probe.datei);
                        thumbnail = std::move(made.thumbnail);
                    }
                    // An entry is added even without a thumbnail; skipping it would shift the
                    // later shares onto the wrong hit records.
                    anteile.push_back(thumbnail.isNull() ? -1 : zaehlen(*pTabelle, thumbnail));
                }
                return anteile;
            },
            &Stapel::anteile);
    });
}

// Sends the incomplete batch first; without that, up to 31 last pictures would be missing from the
// hits.
void CDlgSearchNachFarben::Abwarten()
{
    Losschicken();
    if (m_pArbeit)
        m_pArbeit->finish();
}

// `pBild` must not be null; it is deleted on return, even if Abtasten throws. The true returned
// says nothing about a match, which is known only once Nehmen has the batch's shares.
bool CDlgSearchNachFarben::AddRecordIfMatch(CBild* pBild)
{
    const std::unique_ptr<CBild> bild(pBild);
    Abtasten(*bild);
    return true;
}

bool CDlgSearchNachFarben::MatchPicture(const CBild& bild)
{
    Abtasten(bild);
    return true;
}

// The shown list is emptied even when there are no hits. Waiting comes first because sorting and
// reading back need the complete m_treffer.
void CDlgSearchNachFarben::ShowResult()
{
    Abwarten();
    CBildArray* pListe = dienste().pListe;
    if (pListe)
        pListe->DeleteAll(true);
    // Stable, so equal shares keep the order of the walk: A 40, B 55, C 40 becomes B, A, C.
    std::stable_sort(m_treffer.begin(), m_treffer.end(),
        [](const FARB_TREFFER& a, const FARB_TREFFER& b) { return a.nAnteil > b.nAnteil; });
    CKuvo* pKuvo = dienste().pKuvo;
    if (pListe && pKuvo)
        for (const FARB_TREFFER& t : m_treffer)
            if (std::unique_ptr<CBild> pBild = pKuvo->ReadBild(t.strDBKey, t.nKey))
                pListe->Add(pBild.release());
    m_treffer.clear();
    // Counted from the list, not from the hits, so pictures that could not be read back are left
    // out of the reported number.
    const qsizetype n = pListe ? pListe->GetSize() : 0;
    Rueckmeldung().SetStatusText(QString());
    Rueckmeldung().ShowFoundCount(n);
    if (n == 0)
        ProgMessageBox(CRueckmeldung::ART_INFORMATION, Res::IDS_KEINE_BILDER_GEFUNDEN);
}
