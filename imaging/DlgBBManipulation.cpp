/*
 * Brightens or darkens a picture as a whole, in its shadows or in its lights, then applies
 * contrast and gamma, and compares the luma histograms of source and copy. Entered values pass
 * through UpdateData into m_werte, which the sliders also write directly; contrast and gamma stay
 * in their CRegler objects. BerechneKopie takes both sets, has Berechne fill a new picture band by
 * band and stores it in m_kopie. Because BerechneKopie does not read the fields itself, callers
 * run UpdateData(true) first and stop when it fails. Histograms are counted on request by
 * OnHistogramm, and DrawZusatz draws those whose flag is set.
 */
#include "imaging/DlgBBManipulation.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/BildAttribute.h"
#include "core/image/BildBaender.h"
#include "core/image/ColorMatrix.h"
#include "core/image/UtilBitmap.h"
#include "imaging/ImagingIds.h"
#include "resources/StringIds.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <atomic>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Limits for the three brightness sliders and for the check of their edit fields. Both must use
// the same pair, or a typed value could be accepted that its slider cannot take.
constexpr int kHelligkeitMin = -100;
constexpr int kHelligkeitMax = 100;
/// Rows per band of the pixel pass and the histogram count.
constexpr int kBandZeilen = 64;

// Weighted brightness of a pixel, alpha ignored. The weights add up to 100, so the result stays
// within 0..255 and can index a histogram unchecked. The division truncates: (200, 100, 50) gives
// (6000 + 5900 + 550) / 100 = 124.
inline int bmLuma(QRgb p)
{
    return (30 * qRed(p) + 59 * qGreen(p) + 11 * qBlue(p)) / 100;
}

/// Runs `zeilen(begin, end)` over the rows of a picture `nHoehe` high in bands, reporting through
/// `fortschritt` when one is given.
void bmBaender(int nHoehe, int threads, const std::function<void(int, int)>& zeilen,
    const CDlgBBManipulation::Fortschritt& fortschritt)
{
    if (fortschritt)
        imaging::RunBandsWithProgress(nHoehe, kBandZeilen, threads, zeilen, fortschritt);
    else
        imaging::RunBands(nHoehe, kBandZeilen, threads, zeilen);
}

} // namespace

// Builds the controls at fixed positions. Ranges and neutral positions of the sliders come later,
// from InitControls.
CDlgBBManipulation::CDlgBBManipulation(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BB_MANIPULATION, pListe, std::move(dienste), parent)
{
    setWindowTitle(u"Bildhelligkeit"_s);
    const int nRechts = 722;
    BaueBasisControls(QPoint(10, 8), QSize(340, 255), QPoint(nRechts, 28), 170, 1);
    QPushButton* pAusfuehren = Knopf(Res::IDC_BB_AUSFUEHREN, u"Ausführen"_s, QRect(nRechts, 28, 170, 26));
    connect(pAusfuehren, &QPushButton::clicked, this, &CDlgBBManipulation::OnAusfuehren);

    // An empty frame that carries nothing but an ID and a rectangle. OnInitDialog looks it up by
    // name, keeps its geometry for DrawZusatz and deletes it.
    const auto platzhalter = [this](int nID, const QRect& r) {
        auto* p = new QFrame(this);
        p->setObjectName(u"ctl_%1"_s.arg(nID));
        p->setGeometry(r);
    };

    auto* pHelligkeit = new QGroupBox(u"Helligkeit"_s, this);
    pHelligkeit->setGeometry(10, 330, 560, 212);
    platzhalter(Res::IDC_BM_SKALA, QRect(130, 350, 230, 10));
    auto* pSchwelle = new QLabel(u"Schwellwert %"_s, this);
    pSchwelle->setGeometry(426, 364, 130, 24);
    const struct
    {
        const char16_t* name;
        int nSlider, nEdit;
    } zeilen[ANZAHL_HELLIGKEIT] = { { u"Gesamtbild", Res::IDC_BM_GESAMT, Res::IDC_BM_GESAMT_EDIT },
        { u"nur Schatten", Res::IDC_BM_SCHATTEN, Res::IDC_BM_SCHATTEN_EDIT },
        { u"nur Lichter", Res::IDC_BM_LICHTER, Res::IDC_BM_LICHTER_EDIT } };
    // The loop index is also the Helligkeit value, so m_pSlider, m_pEdit and the signal handlers
    // agree on which row is meant. The handlers capture h by value because they run long after the
    // loop has ended.
    for (int i = 0; i < ANZAHL_HELLIGKEIT; ++i) {
        const int y = 366 + i * 32;
        auto* pText = new QLabel(QString::fromUtf16(zeilen[i].name), this);
        pText->setGeometry(20, y, 106, 26);
        auto* pSlider = new QSlider(Qt::Horizontal, this);
        pSlider->setObjectName(u"ctl_%1"_s.arg(zeilen[i].nSlider));
        pSlider->setGeometry(130, y, 230, 26);
        pSlider->setTickPosition(QSlider::TicksBelow);
        auto* pEdit = new QLineEdit(this);
        pEdit->setObjectName(u"ctl_%1"_s.arg(zeilen[i].nEdit));
        pEdit->setGeometry(366, y, 50, 26);
        m_pSlider[std::size_t(i)] = pSlider;
        m_pEdit[std::size_t(i)] = pEdit;
        const auto h = Helligkeit(i);
        connect(pSlider, &QSlider::valueChanged, this, [this, h](int nWert) { SliderBewegt(h, nWert); });
        connect(pEdit, &QLineEdit::editingFinished, this, [this, h] { FeldVerlassen(h); });
    }
    const auto spin = [this](int nID, int nPfeile, int y) {
        auto* p = new QSpinBox(this);
        p->setObjectName(u"ctl_%1"_s.arg(nID));
        // The arrows stand for the up-down control of the same name.
        p->setProperty("ctlAlias", u"ctl_%1"_s.arg(nPfeile));
        p->setRange(0, 100);
        p->setGeometry(426, y, 60, 26);
        // SchreibeBereiche reads both spin boxes and both range labels, which do not all exist yet
        // here. So no value may be set before this function has created them; setRange(0, 100)
        // keeps the initial 0 and comes before the connection.
        connect(p, &QSpinBox::valueChanged, this, &CDlgBBManipulation::SchreibeBereiche);
        return p;
    };
    m_pSchwelleSchatten = spin(Res::IDC_BM_SCHWELLE_SCHATTEN, Res::IDC_BM_SCHWELLE_SCHATTEN_SPIN, 398);
    m_pSchwelleLichter = spin(Res::IDC_BM_SCHWELLE_LICHTER, Res::IDC_BM_SCHWELLE_LICHTER_SPIN, 430);
    m_pBereichSchatten = new QLabel(this);
    m_pBereichSchatten->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BM_BEREICH_SCHATTEN));
    m_pBereichSchatten->setGeometry(492, 398, 72, 26);
    m_pBereichLichter = new QLabel(this);
    m_pBereichLichter->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BM_BEREICH_LICHTER));
    m_pBereichLichter->setGeometry(492, 430, 72, 26);

    const struct
    {
        const char16_t* name;
        int nSlider, nEdit;
        CRegler* pRegler;
    } regler[] = { { u"Gamma", Res::IDC_BM_GAMMA, Res::IDC_BM_GAMMA_EDIT, &m_gamma },
        { u"Kontrast", Res::IDC_BM_KONTRAST, Res::IDC_BM_KONTRAST_EDIT, &m_kontrast } };
    for (int i = 0; i < 2; ++i) {
        const int y = 470 + i * 32;
        auto* pText = new QLabel(QString::fromUtf16(regler[i].name), this);
        pText->setGeometry(20, y, 106, 26);
        auto* pSlider = new QSlider(Qt::Horizontal, this);
        pSlider->setObjectName(u"ctl_%1"_s.arg(regler[i].nSlider));
        pSlider->setGeometry(130, y, 230, 26);
        auto* pEdit = new QLineEdit(this);
        pEdit->setObjectName(u"ctl_%1"_s.arg(regler[i].nEdit));
        pEdit->setGeometry(366, y, 50, 26);
        // These two rows are handled by a CRegler, addressed by control ID. They are not part of
        // Werte, so UpdateData neither reads nor checks them; BerechneKopie asks them for their
        // positions.
        regler[i].pRegler->SubclassDlgItems(this, regler[i].nSlider, regler[i].nEdit);
    }

    auto* pHisto = new QGroupBox(u"Histogramm"_s, this);
    pHisto->setGeometry(580, 330, 312, 212);
    platzhalter(Res::IDC_BM_HISTOGRAMM_SKALA, QRect(590, 352, 258, 10));
    platzhalter(Res::IDC_BM_HISTOGRAMM_FLAECHE, QRect(590, 366, 260, 130));
    auto* pOriginal = new QLabel(u"Original"_s, this);
    pOriginal->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BM_ORIGINAL_TEXT));
    pOriginal->setGeometry(590, 506, 80, 26);
    auto* pKopie = new QLabel(u"Kopie"_s, this);
    pKopie->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BM_KOPIE_TEXT));
    pKopie->setGeometry(672, 506, 80, 26);
    // The texts in the colours of their histograms.
    for (const auto& [pText, farbe] :
        { std::pair { pOriginal, QColor(0, 0, 128) }, { pKopie, QColor(255, 0, 0) } }) {
        QPalette palette = pText->palette();
        palette.setColor(QPalette::WindowText, farbe);
        pText->setPalette(palette);
    }
    QPushButton* pHistogramm = Knopf(Res::IDC_BM_HISTOGRAMM, u"Histogramm"_s, QRect(770, 506, 112, 26));
    connect(pHistogramm, &QPushButton::clicked, this, &CDlgBBManipulation::OnHistogramm);

    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS));
    m_pProgress->setGeometry(10, 554, 600, 20);
    m_pProgress->setTextVisible(false);
    m_pProgressText = new QLabel(this);
    m_pProgressText->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS_TEXT));
    m_pProgressText->setGeometry(620, 554, 60, 20);
    // The fields start with the stored values, as the first reading expects.
    UpdateData(false);
    SchreibeBereiche();
    setFixedSize(902, 586);
}

CDlgBBManipulation::~CDlgBBManipulation() = default;

// Collects the drawing rectangles, forgets earlier histograms and, unless the base has set
// m_bAbbruch, starts with neutral values and a first copy.
void CDlgBBManipulation::OnInitDialog()
{
    CBasisBildbearbeitung::OnInitDialog();
    // Runs once, since the placeholders are gone afterwards. m_bRechtecke also tells DrawZusatz
    // that the rectangles are known.
    if (!m_bRechtecke) {
        // The rectangles of the placeholders; the placeholders go.
        const auto nimm = [this](int nID, QRect& r) {
            if (QWidget* p = findChild<QWidget*>(u"ctl_%1"_s.arg(nID))) {
                r = p->geometry();
                delete p;
            }
        };
        nimm(Res::IDC_BM_SKALA, m_rectSkala);
        nimm(Res::IDC_BM_HISTOGRAMM_FLAECHE, m_rectHisto);
        nimm(Res::IDC_BM_HISTOGRAMM_SKALA, m_rectHistoSkala);
        m_bRechtecke = true;
    }
    // With both flags off, counts from an earlier start are not drawn, and the next OnHistogramm
    // counts the source again.
    m_bHistoOriginal = m_bHistoKopie = false;
    if (!m_bAbbruch)
        InitControls();
}

// Moves values between m_werte and the fields. Reading returns false after a message when a
// brightness field is not a whole number from -100 to 100, and callers must then stop. Writing
// fills the edits and spin boxes but does not move the brightness sliders.
bool CDlgBBManipulation::UpdateData(bool bSpeichern)
{
    if (!bSpeichern) {
        for (int i = 0; i < ANZAHL_HELLIGKEIT; ++i) {
            const int nWert = i == GESAMT ? m_werte.nGesamt
                : i == SCHATTEN           ? m_werte.nSchatten
                                          : m_werte.nLichter;
            m_pEdit[std::size_t(i)]->setText(QString::number(nWert));
        }
        m_pSchwelleSchatten->setValue(m_werte.nSchwelleSchatten);
        m_pSchwelleLichter->setValue(m_werte.nSchwelleLichter);
        return true;
    }
    // Values are gathered in a copy and stored together at the end. With 20 in the first field and
    // "abc" in the second, the reading fails and m_werte keeps its old first value too.
    Werte neu = m_werte;
    for (int i = 0; i < ANZAHL_HELLIGKEIT; ++i) {
        QLineEdit* pEdit = m_pEdit[std::size_t(i)];
        bool bOk = false;
        // Empty text is no number either: toInt clears bOk, so the field is refused and not taken
        // as 0.
        const int nWert = pEdit->text().trimmed().toInt(&bOk);
        if (!bOk || nWert < kHelligkeitMin || nWert > kHelligkeitMax) {
            ProgMessageBox(CRueckmeldung::ART_AUSRUFEZEICHEN, Res::IDS_GANZE_ZAHL_ZWISCHEN,
                { kHelligkeitMin, kHelligkeitMax });
            pEdit->setFocus();
            pEdit->selectAll();
            return false;
        }
        (i == GESAMT ? neu.nGesamt : i == SCHATTEN ? neu.nSchatten : neu.nLichter) = nWert;
    }
    // No check is needed here, because the spin boxes keep themselves within 0..100.
    neu.nSchwelleSchatten = m_pSchwelleSchatten->value();
    neu.nSchwelleLichter = m_pSchwelleLichter->value();
    m_werte = neu;
    return true;
}

// Stores a slider's new value and shows it in the field beside it. The copy is not recomputed;
// that waits for "Ausführen".
void CDlgBBManipulation::SliderBewegt(Helligkeit h, int nWert)
{
    int& nGespeichert = h == GESAMT ? m_werte.nGesamt : h == SCHATTEN ? m_werte.nSchatten : m_werte.nLichter;
    // FeldVerlassen stores the value before it moves the slider, and that move arrives here again.
    // The equal value ends the round trip and leaves the text as it was typed.
    if (nGespeichert == nWert)
        return;
    nGespeichert = nWert;
    m_pEdit[std::size_t(h)]->setText(QString::number(nWert));
}

// Takes over a typed value and lets the slider follow. UpdateData checks all three fields, so an
// invalid entry in another row also keeps this slider where it is.
void CDlgBBManipulation::FeldVerlassen(Helligkeit h)
{
    if (!UpdateData(true))
        return;
    const int nWert = h == GESAMT ? m_werte.nGesamt : h == SCHATTEN ? m_werte.nSchatten : m_werte.nLichter;
    m_pSlider[std::size_t(h)]->setValue(nWert);
}

// Shows the percent ranges that the thresholds select: 30 for the shadows gives "0 - 30", 70 for
// the lights gives "70 - 100".
void CDlgBBManipulation::SchreibeBereiche()
{
    m_pBereichSchatten->setText(u"0 - %1"_s.arg(m_pSchwelleSchatten->value()));
    m_pBereichLichter->setText(u"%1 - 100"_s.arg(m_pSchwelleLichter->value()));
}

// Puts every setting back to its start and computes the copy from that. An invalid entry stops it
// at the first reading, before anything is reset.
void CDlgBBManipulation::InitControls()
{
    if (!UpdateData(true))
        return;
    m_pProgress->setValue(0);
    m_pProgressText->clear();
    // Reset before the sliders: one already at 0 emits no signal, so SliderBewegt cannot be relied
    // on to clear its value.
    m_werte = Werte {};
    for (QSlider* p : m_pSlider) {
        p->setRange(kHelligkeitMin, kHelligkeitMax);
        p->setTickInterval(20);
        p->setPageStep(20);
        p->setSingleStep(1);
        p->setValue(0);
    }
    // Position 50 is neutral for both, since KontrastGamma multiplies by 0.02 and gets 1.0.
    m_gamma.SetRangeAndPos(0, 100, 50, 10, 10);
    m_kontrast.SetRangeAndPos(0, 100, 50, 10, 10);
    UpdateData(false);
    // Needed besides the signal of the spin boxes, which stays silent when a threshold already has
    // its start value.
    SchreibeBereiche();
    BerechneKopie();
}

void CDlgBBManipulation::OnAusfuehren()
{
    if (!UpdateData(true))
        return;
    BerechneKopie();
    ZeigeBilder();
}

// Changes the brightness of `bild` in place, without contrast and gamma. Berechne uses the same
// arithmetic inside its combined pass, so a change to the formula belongs in both places.
void CDlgBBManipulation::Pixelpass(QImage& bild, const Werte& w, int threads, const Fortschritt& fortschritt)
{
    if (bild.isNull())
        return;
    if (bild.format() != QImage::Format_ARGB32)
        bild = bild.convertToFormat(QImage::Format_ARGB32);
    // Percent thresholds become luma values, rounded down: 70 gives 178 and 30 gives 76.
    const int ht = w.nSchwelleLichter * 255 / 100;
    const int st = w.nSchwelleSchatten * 255 / 100;
    const int nBreite = bild.width();
    const qsizetype nZeilenLaenge = bild.bytesPerLine();
    // bits() may detach the picture and copy its pixels, so it is called once before the bands
    // start; they then share one plain pointer.
    uchar* pDaten = bild.bits();
    bmBaender(
        bild.height(), threads,
        [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                auto* zeile = reinterpret_cast<QRgb*>(pDaten + y * nZeilenLaenge);
                for (int x = 0; x < nBreite; ++x) {
                    const QRgb p = zeile[x];
                    const int l = bmLuma(p);
                    // One offset is added to red, green and blue alike. The lights' share grows
                    // with the distance above the threshold and reaches the set value at 70 steps:
                    // with ht 178 and nLichter -30, luma 248 gets 70 * -30 / 70 = -30, while luma
                    // 180 gets -60 / 70 = 0.
                    int d = w.nGesamt;
                    // Integer division truncates toward zero, for darkening too.
                    if (w.nLichter != 0 && l > ht)
                        d += (l - ht) * w.nLichter / 70;
                    // The mirror case below the threshold: st 76, nSchatten 50 and luma 20 give 56
                    // * 50 / 70 = 40. The tests are independent, so when the thresholds overlap a
                    // pixel can receive both shares.
                    if (w.nSchatten != 0 && l < st)
                        d += (st - l) * w.nSchatten / 70;
                    zeile[x] = qRgba(std::clamp(qRed(p) + d, 0, 255), std::clamp(qGreen(p) + d, 0, 255),
                        std::clamp(qBlue(p) + d, 0, 255), qAlpha(p));
                }
            }
        },
        fortschritt);
}

QImage CDlgBBManipulation::KontrastGamma(const QImage& bild, int nKontrast, int nGamma, int threads)
{
    const float k = std::max(0.01f, float(nKontrast) * 0.02f);
    if (bild.isNull() || (k == 1.0f && nGamma == 50))
        return bild;
    CColorMatrix m;
    m.SetIdentity();
    m.Scale(k, k, k, 1.0f, CColorMatrix::Prepend);
    // Translating by 0, saturation 1 and a hue turn of 0 would leave the scaling as it is.
    BildAttribute attribute;
    attribute.SetColorMatrix(m);
    // Position 0 would give a gamma of 0, so the factor is held at 0.01 or more.
    if (nGamma != 50)
        attribute.SetGamma(std::max(0.01f, float(nGamma) * 0.02f));
    return attribute.Apply(bild, threads);
}

// Expects the bar's range to be 0..nHoehe already, as its callers set it. The percentage is
// rounded down: 192 of 600 rows show 32%. A height of 0 shows 0% and avoids the division.
void CDlgBBManipulation::ZeigeFortschritt(int nZeilen, int nHoehe)
{
    m_pProgress->setValue(nZeilen);
    m_pProgressText->setText(u"%1%"_s.arg(nHoehe > 0 ? 100 * nZeilen / nHoehe : 0));
}

// Replaces the copy using m_werte and the two CRegler positions. Without a source, or when
// Berechne returns a null picture, m_kopie stays as the base call left it.
void CDlgBBManipulation::BerechneKopie()
{
    CBasisBildbearbeitung::BerechneKopie();
    CMyWaitCursor warten;
    m_pProgress->setValue(0);
    m_pProgressText->clear();
    const QImage quelle = QuellBild();
    if (quelle.isNull())
        return;
    // The copy takes the loaded picture's own size.
    const int nHoehe = quelle.height();
    m_pProgress->setRange(0, nHoehe);
    QImage kopie;
    // The bar and its text repaint while the bands run; input waits.
    LongOperationPump pumpe(this);
    pumpe.run([&] {
        QElapsedTimer uhr;
        uhr.start();
        kopie = Berechne(quelle, m_werte, m_kontrast.GetPos(), m_gamma.GetPos(), 0, [&](int nZeilen) {
            ZeigeFortschritt(nZeilen, nHoehe);
            // Events are handled at most every 50 ms, so that repainting does not hold up the
            // computation.
            if (uhr.elapsed() >= 50) {
                pumpe.poll();
                uhr.restart();
            }
            // The answer is true each time, so this dialog never stops the run early.
            return true;
        });
    });
    if (kopie.isNull())
        return;
    GdiBitmap bitmap;
    bitmap.image = std::move(kopie);
    m_kopie = std::move(bitmap);
}

// Brightness, contrast and gamma in a single pass over the pixels, using nothing but its
// arguments. Brightness comes first and is clamped, then the tone table is applied. The result is
// ARGB32 in the source's size, or null when the source is null, a picture cannot be allocated or
// `fortschritt` answers false.
QImage CDlgBBManipulation::Berechne(const QImage& quelle, const Werte& w, int nKontrast, int nGamma,
    int threads, const Fortschritt& fortschritt)
{
    if (quelle.isNull())
        return QImage();
    const QImage src = quelle.format() == QImage::Format_ARGB32 || quelle.format() == QImage::Format_RGB32
        ? quelle
        : quelle.convertToFormat(QImage::Format_ARGB32);
    QImage ziel(src.size(), QImage::Format_ARGB32);
    if (src.isNull() || ziel.isNull())
        return QImage();
    // Contrast and gamma change each colour value by itself, the same way in red, green and blue,
    // and keep alpha: their table is what they make of a grey ramp.
    std::array<uchar, 256> ton {};
    {
        // One pixel for each possible value, so that entry c of the table is what KontrastGamma
        // makes of grey c. At contrast 75 and neutral gamma the factor is 1.5, and grey 100 comes
        // back near 150. Reading red is enough because the three channels are equal.
        QImage rampe(256, 1, QImage::Format_ARGB32);
        for (int c = 0; c < 256; ++c)
            rampe.setPixel(c, 0, qRgba(c, c, c, 255));
        const QImage getont = KontrastGamma(rampe, nKontrast, nGamma, 1);
        if (getont.isNull())
            return QImage();
        for (int c = 0; c < 256; ++c)
            ton[std::size_t(c)] = uchar(qRed(getont.pixel(c, 0)));
    }
    // With all three values at 0 every offset would be 0, so the luma computation is skipped.
    const bool bPass = w.nGesamt != 0 || w.nSchatten != 0 || w.nLichter != 0;
    const int ht = w.nSchwelleLichter * 255 / 100;
    const int st = w.nSchwelleSchatten * 255 / 100;
    const int nBreite = src.width();
    // An RGB32 picture has no meaningful alpha byte, so its pixels are written as opaque.
    const bool bAlpha = src.format() == QImage::Format_ARGB32;
    const uchar* pQuelle = src.constBits();
    const qsizetype nQuellZeile = src.bytesPerLine();
    uchar* pZiel = ziel.bits();
    const qsizetype nZielZeile = ziel.bytesPerLine();
    std::atomic<bool> bGestoppt { false };
    const auto zeilen = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* s = reinterpret_cast<const QRgb*>(pQuelle + y * nQuellZeile);
            auto* d = reinterpret_cast<QRgb*>(pZiel + y * nZielZeile);
            for (int x = 0; x < nBreite; ++x) {
                const QRgb p = s[x];
                int r = qRed(p), g = qGreen(p), b = qBlue(p);
                if (bPass) {
                    const int l = bmLuma(p);
                    int delta = w.nGesamt;
                    if (w.nLichter != 0 && l > ht)
                        delta += (l - ht) * w.nLichter / 70;
                    if (w.nSchatten != 0 && l < st)
                        delta += (st - l) * w.nSchatten / 70;
                    r = std::clamp(r + delta, 0, 255);
                    g = std::clamp(g + delta, 0, 255);
                    b = std::clamp(b + delta, 0, 255);
                }
                // The values are table indices: they come straight from a colour byte or out of
                // the clamping above, and so lie within 0..255.
                d[x] = qRgba(
                    ton[std::size_t(r)], ton[std::size_t(g)], ton[std::size_t(b)], bAlpha ? qAlpha(p) : 255);
            }
        }
    };
    // The wrapper remembers a refusal in bGestoppt, because `ziel` may then be only partly filled
    // and must not be handed out.
    if (fortschritt)
        imaging::RunBandsWithProgress(src.height(), kBandZeilen, threads, zeilen, [&](int nZeilen) {
            if (!fortschritt(nZeilen))
                bGestoppt = true;
            return !bGestoppt;
        });
    else
        imaging::RunBands(src.height(), kBandZeilen, threads, zeilen);
    return bGestoppt ? QImage() : ziel;
}

// Counts how many pixels have each luma value. `histo` is cleared even for a null picture, for
// which the result is false.
bool CDlgBBManipulation::Zaehle(
    const QImage& bild, Histogramm& histo, int threads, const Fortschritt& fortschritt)
{
    histo.fill(0);
    if (bild.isNull())
        return false;
    const QImage argb = bild.format() == QImage::Format_ARGB32 || bild.format() == QImage::Format_RGB32
        ? bild
        : bild.convertToFormat(QImage::Format_ARGB32);
    const int nHoehe = argb.height();
    const int nBreite = argb.width();
    // One count per band, summed afterwards: no band writes another's.
    const int nBaender = (nHoehe + kBandZeilen - 1) / kBandZeilen;
    // One entry per started band of 64 rows: 130 rows give (130 + 63) / 64 = 3.
    std::vector<Histogramm> teile(std::size_t(nBaender), Histogramm {});
    bmBaender(
        nHoehe, threads,
        [&](int y0, int y1) {
            // The index depends on each band beginning at a multiple of kBandZeilen: rows 0, 64
            // and 128 lead to entries 0, 1 and 2.
            Histogramm& teil = teile[std::size_t(y0 / kBandZeilen)];
            for (int y = y0; y < y1; ++y) {
                // constScanLine does not detach, so the bands can read the same picture side by
                // side.
                const auto* zeile = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
                for (int x = 0; x < nBreite; ++x)
                    ++teil[std::size_t(bmLuma(zeile[x]))];
            }
        },
        fortschritt);
    for (const Histogramm& teil : teile)
        for (std::size_t i = 0; i < 256; ++i)
            histo[i] += teil[i];
    // Pure black and white would dwarf the rest.
    histo[0] = 0;
    histo[255] = 0;
    return true;
}

// Zaehle with the progress bar, pumped as in BerechneKopie. The result serves as the flag that
// says whether this histogram is drawn.
bool CDlgBBManipulation::ZaehleMitAnzeige(const QImage& bild, Histogramm& histo)
{
    if (bild.isNull()) {
        histo.fill(0);
        return false;
    }
    CMyWaitCursor warten;
    const int nHoehe = bild.height();
    m_pProgress->setRange(0, nHoehe);
    bool bOk = false;
    LongOperationPump pumpe(this);
    pumpe.run([&] {
        QElapsedTimer uhr;
        uhr.start();
        bOk = Zaehle(bild, histo, 0, [&](int nZeilen) {
            ZeigeFortschritt(nZeilen, nHoehe);
            if (uhr.elapsed() >= 50) {
                pumpe.poll();
                uhr.restart();
            }
            return true;
        });
    });
    return bOk;
}

void CDlgBBManipulation::OnHistogramm()
{
    // The source is counted once and kept until OnInitDialog clears the flag. The copy is counted
    // at every click, since its pixels may have changed; without a copy its flag goes off.
    if (!m_bHistoOriginal)
        m_bHistoOriginal = ZaehleMitAnzeige(QuellBild(), m_histoOriginal);
    m_bHistoKopie = ZaehleMitAnzeige(m_kopie ? m_kopie->image : QImage(), m_histoKopie);
    // One pixel more on each side, because the frame's lower line lies just below the rectangle.
    update(m_rectHisto.adjusted(-1, -1, 1, 1));
}

// How many neighbouring luma values share one column, rounded up so that all 256 fit. Two pixels
// go to the frame: width 260 leaves 258 columns and gives 1, width 130 leaves 128 and gives 2. A
// width of 2 or less gives 0.
int CDlgBBManipulation::Eimergroesse(int nBreite)
{
    const int nSpalten = nBreite - 2;
    if (nSpalten <= 0)
        return 0;
    return (256 + nSpalten - 1) / nSpalten;
}

// Draws the counted histograms in two rounds, first finding their common scale and then the bars,
// followed by the two grey scales.
void CDlgBBManipulation::DrawZusatz(QPainter& painter)
{
    if (!m_bRechtecke)
        return;
    painter.save();
    SetGraphicsQuality(painter);
    // Set after SetGraphicsQuality so that this choice holds: each bar is a line one pixel wide
    // and must not blur into its neighbours.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int n = Eimergroesse(m_rectHisto.width());
    // An area without room for a single column draws no histogram.
    if (n > 0) {
        // The number of columns, again rounded up. With n = 3 there are 86, and the last holds
        // just 256 - 85 * 3 = 1 value, which `eimer` takes into account.
        const int m = (256 + n - 1) / n;
        const auto eimer = [n](int j) { return std::min(n, 256 - j * n); };
        double c = 0.0;
        for (const auto& [pHisto, bAn] :
            { std::pair { &m_histoOriginal, m_bHistoOriginal }, { &m_histoKopie, m_bHistoKopie } }) {
            if (!bAn)
                continue;
            for (int j = 0; j < m; ++j) {
                std::int64_t nSumme = 0;
                for (int i = j * n; i < j * n + eimer(j); ++i)
                    nSumme += (*pHisto)[std::size_t(i)];
                // The mean per value is used instead of the sum, so a short last column compares
                // fairly with the others. The maximum runs over both histograms, which gives them
                // one scale.
                c = std::max(c, double(nSumme) / eimer(j));
            }
        }
        const int nHoehe = m_rectHisto.height();
        const int nUnten = m_rectHisto.top() + nHoehe - 1;
        // Also keeps the division below away from 0 when nothing was counted.
        if (c >= 1.0) {
            // The copy is drawn second, in half-transparent red, so the source's bars stay visible
            // beneath it.
            for (const auto& [pHisto, bAn, farbe] :
                { std::tuple { &m_histoOriginal, m_bHistoOriginal, QColor::fromRgba(0xFF000080u) },
                    { &m_histoKopie, m_bHistoKopie, QColor::fromRgba(0x80FF0000u) } }) {
                if (!bAn)
                    continue;
                painter.setPen(QPen(farbe, 1));
                for (int j = 0; j < m; ++j) {
                    std::int64_t nSumme = 0;
                    // The highest mean fills the whole height: with height 130 and c = 1000, a
                    // mean of 500 gives a bar of about 65 pixels.
                    for (int i = j * n; i < j * n + eimer(j); ++i)
                        nSumme += std::int64_t(double(nHoehe) * double((*pHisto)[std::size_t(i)]) / c);
                    const int nBalken = int(nSumme / eimer(j));
                    if (nBalken <= 0)
                        continue;
                    // The first column stands one pixel in, beside the frame's left line.
                    const int x = m_rectHisto.left() + 1 + j;
                    painter.drawLine(x, nUnten, x, nUnten - nBalken + 1);
                }
            }
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(m_rectHisto.left(), m_rectHisto.top(), m, nHoehe));
        // The grey scale below takes the width actually used by the columns, so its greys run
        // along with the bars.
        m_rectHistoSkala.setWidth(m);
    }
    // The scale bars: black to white, framed.
    for (const QRect& r : { m_rectSkala, m_rectHistoSkala }) {
        // A rectangle stays empty when its placeholder was not found; that scale is then left out.
        if (r.isEmpty())
            continue;
        QLinearGradient verlauf(r.topLeft(), r.topRight());
        verlauf.setColorAt(0.0, Qt::black);
        verlauf.setColorAt(1.0, Qt::white);
        painter.fillRect(r, verlauf);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // drawRect puts its right and lower lines one pixel beyond the given size, so the frame is
        // shrunk by one to stay on the filled area.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}
