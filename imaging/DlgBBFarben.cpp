/*
 * Changes a picture's colours by sliders: offsets, scales, rotations between colour planes, gamma,
 * a threshold and a weighted black-and-white mode. One table, kFarbRegler, describes the sliders
 * and is indexed by Regler when the controls are built, paired and reset. Moving a slider computes
 * nothing here; OnAusfuehren calls BerechneKopie, which reads the positions, runs the source
 * through one BildAttribute pass and then either the rotation passes or Graustufen. Each
 * computation starts from QuellBild, so settings do not pile up on an earlier result.
 */
#include "imaging/DlgBBFarben.h"

#include "core/diag/MyWaitCursor.h"
#include "core/image/BildAttribute.h"
#include "core/image/ColorMatrix.h"
#include "core/image/UtilBitmap.h"
#include "imaging/ImagingIds.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

/// One row of the dialog's table: slider, field, range, start, tick and page step.
struct FarbReglerZeile
{
    int nSlider;
    int nEdit;
    int nMin;
    int nMax;
    int nStart;
    int nSchritt;
};

// Regler values are used as indexes, so the rows must stand in the order of that enum. The values
// are slider positions; BerechneKopie scales most of them by 0.01, while rotations are whole
// degrees and gamma has its own conversion.
constexpr FarbReglerZeile kFarbRegler[CDlgBBFarben::ANZAHL_REGLER] = {
    { Res::IDC_FARBEN_ADD_ROT, Res::IDC_FARBEN_ADD_ROT_EDIT, -100, 100, 0, 20 },
    { Res::IDC_FARBEN_ADD_GRUEN, Res::IDC_FARBEN_ADD_GRUEN_EDIT, -100, 100, 0, 20 },
    { Res::IDC_FARBEN_ADD_BLAU, Res::IDC_FARBEN_ADD_BLAU_EDIT, -100, 100, 0, 20 },
    { Res::IDC_FARBEN_MUL_ROT, Res::IDC_FARBEN_MUL_ROT_EDIT, 0, 100, 100, 10 },
    { Res::IDC_FARBEN_MUL_GRUEN, Res::IDC_FARBEN_MUL_GRUEN_EDIT, 0, 100, 100, 10 },
    { Res::IDC_FARBEN_MUL_BLAU, Res::IDC_FARBEN_MUL_BLAU_EDIT, 0, 100, 100, 10 },
    { Res::IDC_FARBEN_ROT_RG, Res::IDC_FARBEN_ROT_RG_EDIT, 0, 90, 0, 10 },
    { Res::IDC_FARBEN_ROT_GB, Res::IDC_FARBEN_ROT_GB_EDIT, 0, 90, 0, 10 },
    { Res::IDC_FARBEN_ROT_BR, Res::IDC_FARBEN_ROT_BR_EDIT, 0, 90, 0, 10 },
    { Res::IDC_FARBEN_SCHWELLE, Res::IDC_FARBEN_SCHWELLE_EDIT, 0, 100, 50, 10 },
    { Res::IDC_FARBEN_GAMMA, Res::IDC_FARBEN_GAMMA_EDIT, 0, 100, 50, 10 },
};

/// The rotation by `nGrad` degrees that turns colour plane `a` towards plane `b` (0 red, 1 green,
/// 2 blue): row a = (.. c at a, s at b ..), row b = (.. -s at a, c at b ..).
CColorMatrix farbDrehung(int nGrad, int a, int b)
{
    // Rows are the input planes and columns the output, as with the offsets in row 4. At 90° c is
    // 0 and s is 1, so with a = red and b = green pure red comes out as pure green, while green
    // enters red with -1. Planes not named keep the identity.
    const double w = nGrad * std::numbers::pi / 180.0;
    const auto c = float(std::cos(w));
    const auto s = float(std::sin(w));
    CColorMatrix m;
    m.m[a][a] = c;
    m.m[a][b] = s;
    m.m[b][a] = -s;
    m.m[b][b] = c;
    return m;
}

} // namespace

CDlgBBFarben::CDlgBBFarben(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BB_FARBEN, pListe, std::move(dienste), parent)
{
    setWindowTitle(u"Farben"_s);
    const int nRechts = 722;
    BaueBasisControls(QPoint(10, 8), QSize(340, 255), QPoint(nRechts, 28), 170, 1);
    QPushButton* pAusfuehren = Knopf(Res::IDC_BB_AUSFUEHREN, u"Ausführen"_s, QRect(nRechts, 28, 170, 26));
    connect(pAusfuehren, &QPushButton::clicked, this, &CDlgBBFarben::OnAusfuehren);

    // The four groups of slider pairs, two by two under the panes.
    const struct
    {
        const char16_t* titel;
        QPoint ecke;
        int nErster;
        int nZeilen;
        const char16_t* namen[3];
    } gruppen[] = {
        { u"Farbwerte werden addiert (-100 .. 100)", QPoint(10, 330), ADD_ROT, 3,
            { u"Rot", u"Grün", u"Blau" } },
        { u"Farbwerte werden multipliziert (0..100)", QPoint(366, 330), MUL_ROT, 3,
            { u"Rot", u"Grün", u"Blau" } },
        { u"Farbwerte werden rotiert (0..90 Grad)", QPoint(10, 458), ROT_RG, 3,
            { u"Rot nach Grün", u"Grün nach Blau", u"Blau nach Rot" } },
        { u"Kontrast (Gamma) und Schwellwert", QPoint(366, 458), SCHWELLE, 2,
            { u"Schwellwert", u"Kontrast (Gamma)" } },
    };
    for (const auto& g : gruppen) {
        auto* pBox = new QGroupBox(QString::fromUtf16(g.titel), this);
        pBox->setGeometry(g.ecke.x(), g.ecke.y(), 346, 120);
        for (int i = 0; i < g.nZeilen; ++i) {
            // Gamma stands above the threshold, as in the table.
            const int nRegler = g.nErster == SCHWELLE ? (i == 0 ? GAMMA : SCHWELLE) : g.nErster + i;
            const QString name = QString::fromUtf16(g.namen[g.nErster == SCHWELLE ? 1 - i : i]);
            const int y = g.ecke.y() + 22 + i * 30;
            // Label, slider and field are children of the dialog, not of the group box, so they
            // use dialog coordinates. Being created after the box, they lie above it.
            auto* pText = new QLabel(name, this);
            pText->setGeometry(g.ecke.x() + 10, y, 118, 24);
            auto* pSlider = new QSlider(Qt::Horizontal, this);
            pSlider->setObjectName(u"ctl_%1"_s.arg(kFarbRegler[nRegler].nSlider));
            pSlider->setGeometry(g.ecke.x() + 130, y, 154, 24);
            auto* pEdit = new QLineEdit(this);
            pEdit->setObjectName(u"ctl_%1"_s.arg(kFarbRegler[nRegler].nEdit));
            pEdit->setGeometry(g.ecke.x() + 290, y, 46, 24);
        }
    }
    m_pSchwellwert = new QCheckBox(u"Schwellwert"_s, this);
    m_pSchwellwert->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FARBEN_SCHWELLE_AN));
    // Sits below the two rows of the last group: these start at 480 and 510, the box at 458 + 22 +
    // 60 = 540.
    m_pSchwellwert->setGeometry(376, 458 + 22 + 60, 150, 24);

    m_pSchwarzWeiss = new QCheckBox(u"Schwarz-Weiss Bild"_s, this);
    m_pSchwarzWeiss->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FARBEN_SCHWARZWEISS));
    m_pSchwarzWeiss->setGeometry(10, 590, 180, 24);
    connect(m_pSchwarzWeiss, &QCheckBox::clicked, this, &CDlgBBFarben::OnSchwarzWeiss);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS));
    m_pProgress->setGeometry(200, 592, 420, 20);
    m_pProgress->setTextVisible(false);
    m_pProgressText = new QLabel(this);
    m_pProgressText->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS_TEXT));
    m_pProgressText->setGeometry(630, 592, 60, 20);

    // The pairs receive only the control numbers, so this has to follow the loop that creates and
    // names the sliders and fields.
    for (int r = 0; r < ANZAHL_REGLER; ++r)
        m_regler[std::size_t(r)].SubclassDlgItems(this, kFarbRegler[r].nSlider, kFarbRegler[r].nEdit);
    setFixedSize(902, 626);
}

CDlgBBFarben::~CDlgBBFarben() = default;

void CDlgBBFarben::OnInitDialog()
{
    CBasisBildbearbeitung::OnInitDialog();
    if (m_bAbbruch)
        return;
    // The slider backgrounds: plain colours for offsets and scales, gradients for the rotations.
    const Argb rot(0xFFFF0000u), gruen(0xFF00FF00u), blau(0xFF0000FFu);
    const struct
    {
        Regler r;
        // Equal ends give a plain colour; different ends show the direction of the rotation, as
        // from red to green for ROT_RG.
        Argb von, bis;
    } farben[] = { { ADD_ROT, rot, rot }, { MUL_ROT, rot, rot }, { ADD_GRUEN, gruen, gruen },
        { MUL_GRUEN, gruen, gruen }, { ADD_BLAU, blau, blau }, { MUL_BLAU, blau, blau },
        { ROT_RG, rot, gruen }, { ROT_GB, gruen, blau }, { ROT_BR, blau, rot } };
    for (const auto& f : farben) {
        QSlider* pSlider = GetRegler(f.r).Slider();
        if (!pSlider)
            continue;
        QPalette palette = pSlider->palette();
        // The brush is made for the slider's current size, which the constructor has fixed. A
        // slider resized later would need a new one.
        palette.setBrush(QPalette::Window, CUtilBitmap::CreateGradientBrush(pSlider->size(), f.von, f.bis));
        pSlider->setPalette(palette);
        // Qt paints the palette's Window brush only with this switched on; without it the colours
        // would not appear.
        pSlider->setAutoFillBackground(true);
    }
}

float CDlgBBFarben::Gamma(int nPos)
{
    // The middle position is neutral: 50 gives 1.0 and 100 gives 2.0. Position 0 would give gamma
    // 0, so it is raised to 0.01.
    return std::max(0.01f, float(nPos) * 0.02f);
}

void CDlgBBFarben::InitControls()
{
    if (!UpdateData(true))
        return;
    for (int r = 0; r < ANZAHL_REGLER; ++r) {
        const FarbReglerZeile& z = kFarbRegler[r];
        // The step is passed twice, once for the tick marks and once for the page step.
        m_regler[std::size_t(r)].SetRangeAndPos(z.nMin, z.nMax, z.nStart, z.nSchritt, z.nSchritt);
    }
    m_pSchwarzWeiss->setChecked(false);
    m_pSchwellwert->setChecked(false);
    m_pProgress->setValue(0);
    m_pProgressText->clear();
    // setChecked does not emit clicked, so the handler is called by hand to enable the sliders
    // again and set the scales to 100.
    OnSchwarzWeiss();
    // With the start values in place this takes the short way in BerechneKopie, and the copy is
    // the unchanged source.
    BerechneKopie();
}

void CDlgBBFarben::OnSchwarzWeiss()
{
    const bool bSW = m_pSchwarzWeiss->isChecked();
    // In black-and-white mode the three scales serve as grey weights. 51, 100 and 19 add up to
    // 170, which makes shares of 30 %, 59 % and 11 %, close to the usual luminance weights.
    // Switching in either direction overwrites scales set by hand.
    GetRegler(MUL_ROT).SetPos(bSW ? 51 : 100);
    GetRegler(MUL_GRUEN).SetPos(100);
    GetRegler(MUL_BLAU).SetPos(bSW ? 19 : 100);
    // Offsets and rotations have no effect in black-and-white mode, so their sliders are locked;
    // the scales stay usable as weights.
    for (Regler r : { ADD_ROT, ADD_GRUEN, ADD_BLAU, ROT_RG, ROT_GB, ROT_BR })
        GetRegler(r).EnableWindow(!bSW);
}

void CDlgBBFarben::OnAusfuehren()
{
    BerechneKopie();
    ZeigeBilder();
}

void CDlgBBFarben::BerechneKopie()
{
    if (!UpdateData(true))
        return;
    CBasisBildbearbeitung::BerechneKopie();
    const QImage quelle = QuellBild();
    if (quelle.isNull())
        return;
    CMyWaitCursor warten;
    const bool bSW = m_pSchwarzWeiss->isChecked();
    // Turns a position into the matrix unit: 100 becomes 1.0, -20 becomes -0.2.
    const auto wert = [this](Regler r) { return float(GetRegler(r).GetPos()) * 0.01f; };

    // The settings that change nothing (the defaults: identity matrix, gamma 1, no threshold,
    // no rotation) give the source's own pixels: the copy shares them until someone writes.
    const bool bKeinePasse = !bSW && !m_pSchwellwert->isChecked() && Gamma(GetRegler(GAMMA).GetPos()) == 1.0f
        && GetRegler(ADD_ROT).GetPos() == 0 && GetRegler(ADD_GRUEN).GetPos() == 0
        && GetRegler(ADD_BLAU).GetPos() == 0 && GetRegler(MUL_ROT).GetPos() == 100
        && GetRegler(MUL_GRUEN).GetPos() == 100 && GetRegler(MUL_BLAU).GetPos() == 100
        && GetRegler(ROT_RG).GetPos() <= 0 && GetRegler(ROT_GB).GetPos() <= 0
        && GetRegler(ROT_BR).GetPos() <= 0;
    if (bKeinePasse) {
        GdiBitmap kopie;
        kopie.image = quelle;
        m_kopie = std::move(kopie);
        return;
    }

    // The first pass: the matrix (not in black-and-white), gamma and the threshold. The copy
    // takes the loaded picture's own size.
    BildAttribute erster;
    // The scales are left out here in black-and-white mode because Graustufen uses them as
    // weights; applying them in the matrix as well would count them twice.
    if (!bSW) {
        CColorMatrix m;
        m.m[0][0] = wert(MUL_ROT);
        m.m[1][1] = wert(MUL_GRUEN);
        m.m[2][2] = wert(MUL_BLAU);
        // Row 4 holds what is added to each plane, independent of the pixel: position 20 adds 0.2
        // of full intensity.
        m.m[4][0] = wert(ADD_ROT);
        m.m[4][1] = wert(ADD_GRUEN);
        m.m[4][2] = wert(ADD_BLAU);
        erster.SetColorMatrix(m);
    }
    erster.SetGamma(Gamma(GetRegler(GAMMA).GetPos()));
    if (m_pSchwellwert->isChecked())
        erster.SetThreshold(wert(SCHWELLE));
    QImage ergebnis = erster.Apply(quelle);

    // One pass per rotation above 0, each on the result of the one before.
    if (!bSW) {
        const struct
        {
            Regler r;
            int a, b;
        } drehungen[] = { { ROT_RG, 0, 1 }, { ROT_GB, 1, 2 }, { ROT_BR, 2, 0 } };
        // The order of the rows matters, since rotations do not commute. With ROT_RG and ROT_GB
        // both at 90°, pure red first becomes green and then blue; the other way round it would
        // stop at green.
        for (const auto& d : drehungen) {
            const int nGrad = GetRegler(d.r).GetPos();
            if (nGrad <= 0 || ergebnis.isNull())
                continue;
            BildAttribute drehung;
            drehung.SetColorMatrix(farbDrehung(nGrad, d.a, d.b));
            ergebnis = drehung.Apply(ergebnis);
        }
    }
    // A failed pass leaves m_kopie as the base call left it. The check also keeps a null image
    // away from Graustufen.
    if (ergebnis.isNull())
        return;
    // Runs last, on the result of gamma and threshold, and works in place, so no second picture is
    // needed.
    if (bSW)
        Graustufen(ergebnis, wert(MUL_ROT), wert(MUL_GRUEN), wert(MUL_BLAU));
    GdiBitmap kopie;
    kopie.image = std::move(ergebnis);
    m_kopie = std::move(kopie);
}

void CDlgBBFarben::Graustufen(QImage& bild, float wr, float wg, float wb)
{
    m_pProgress->setValue(0);
    m_pProgressText->clear();
    const float summe = wr + wg + wb;
    // All three weights at 0 would mean dividing by zero; the picture then keeps its colours.
    if (summe < 0.000001f)
        return;
    // The rows are read as QRgb below, which needs 32 bits per pixel with colours not multiplied
    // by alpha.
    if (bild.format() != QImage::Format_ARGB32)
        bild = bild.convertToFormat(QImage::Format_ARGB32);
    const int nHoehe = bild.height();
    m_pProgress->setRange(0, nHoehe);
    // The bar and its text repaint while the rows are turned; input waits, Esc is noted.
    LongOperationPump pumpe(this);
    pumpe.run([&] {
        QElapsedTimer uhr;
        uhr.start();
        for (int y = 0; y < nHoehe; ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
            for (int x = 0; x < bild.width(); ++x) {
                const QRgb p = zeile[x];
                // Dividing by the sum keeps the brightness whatever the weights add up to. With
                // 0.51, 1.0 and 0.19 the pixel (200, 100, 50) gives (102 + 100 + 9.5) / 1.7 =
                // 124.4, cut to 124. Alpha is kept.
                const int grau
                    = int((wr * float(qRed(p)) + wg * float(qGreen(p)) + wb * float(qBlue(p))) / summe);
                zeile[x] = qRgba(grau, grau, grau, qAlpha(p));
            }
            m_pProgress->setValue(y + 1);
            m_pProgressText->setText(u"%1%"_s.arg(100 * (y + 1) / nHoehe));
            // Polled by elapsed time, not per row, so small pictures do not spend their time on
            // event handling while large ones still repaint about every 50 ms.
            if (uhr.elapsed() >= 50) {
                pumpe.poll();
                uhr.restart();
            }
        }
    });
    // Bar and text go back to empty, the same state InitControls sets, so a finished run leaves no
    // full bar behind.
    m_pProgress->setValue(0);
    m_pProgressText->clear();
}
