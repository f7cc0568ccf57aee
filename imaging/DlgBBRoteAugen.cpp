/*
 * Builds the dialog's own controls on top of the base dialog and feeds their values to the pixel
 * rule. One table drives the slider rows, both when the constructor creates them and when
 * InitControls gives them range and start. The two colours have no widgets of their own at run
 * time: the constructor lays out placeholder frames, OnInitDialog turns them into rectangles,
 * DrawZusatz paints these and OnFarbe changes the colour behind one of them. PixelRegel gathers
 * everything through Parameter at the moment it is called.
 */
#include "imaging/DlgBBRoteAugen.h"

#include "imaging/ImagingIds.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

using namespace Qt::StringLiterals;

namespace {

struct RoteAugenZeile
{
    const char16_t* text;
    int nSlider;
    int nEdit;
    int nMax;
    int nStart;
    int nSchritt;
};

// The row index is also the index into m_regler, which Parameter reads through the enum Regler, so
// rows and enum must keep the same order. A row too few would still compile and leave a null text
// and zero IDs at the end.
constexpr RoteAugenZeile kRegler[CDlgBBRoteAugen::ANZAHL_REGLER] = {
    { u"Farbtoleranz", Res::IDC_RA_TOLERANZ, Res::IDC_RA_TOLERANZ_EDIT, 100, 50, 10 },
    { u"Farbsättigung", Res::IDC_RA_SAETTIGUNG, Res::IDC_RA_SAETTIGUNG_EDIT, 100, 50, 10 },
    { u"Irisgröße", Res::IDC_RA_IRIS, Res::IDC_RA_IRIS_EDIT, 100, 50, 10 },
    { u"Pupillenhelligkeit", Res::IDC_RA_PUPILLE, Res::IDC_RA_PUPILLE_EDIT, 100, 50, 10 },
    { u"Glanzhelligkeit", Res::IDC_RA_GLANZHELL, Res::IDC_RA_GLANZHELL_EDIT, 100, 50, 10 },
    { u"Glanzgröße", Res::IDC_RA_GLANZGROESSE, Res::IDC_RA_GLANZGROESSE_EDIT, 100, 50, 10 },
    { u"Randunschärfe", Res::IDC_RA_RAND, Res::IDC_RA_RAND_EDIT, 40, 10, 5 },
};

/// COLORREF order for the pixel rule: red in the low byte.
quint32 colorref(ColorRef c)
{
    // Red 1, green 2, blue 3 gives 0x030201. Each part is widened to 32 bits before its shift.
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

} // namespace

CDlgBBRoteAugen::CDlgBBRoteAugen(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CDlgBBRoteAugenNeu(Res::IDD_BB_ROTE_AUGEN, true, pListe, std::move(dienste), parent)
    , m_zufall(std::random_device {}())
{
    const int y0 = FreiAb();
    auto* pGruppe = new QGroupBox(u"Parameter"_s, this);
    pGruppe->setGeometry(356, y0, 356, 254);
    auto* pNotiz = new QLabel(u"größer, heller ------->"_s, this);
    pNotiz->setGeometry(500, y0 + 20, 200, 18);
    pNotiz->setAlignment(Qt::AlignRight);
    for (int r = 0; r < ANZAHL_REGLER; ++r) {
        // Rows are 30 apart: the last one (r = 6) starts at y0 + 220 and ends at y0 + 244, just
        // inside the group box of height 254. Another row needs a taller box and a larger yf.
        const int y = y0 + 40 + r * 30;
        auto* pText = new QLabel(QString::fromUtf16(kRegler[r].text), this);
        pText->setGeometry(366, y, 128, 24);
        auto* pSlider = new QSlider(Qt::Horizontal, this);
        pSlider->setObjectName(u"ctl_%1"_s.arg(kRegler[r].nSlider));
        pSlider->setGeometry(496, y, 150, 24);
        auto* pEdit = new QLineEdit(this);
        pEdit->setObjectName(u"ctl_%1"_s.arg(kRegler[r].nEdit));
        pEdit->setGeometry(652, y, 50, 24);
        m_regler[std::size_t(r)].SubclassDlgItems(this, kRegler[r].nSlider, kRegler[r].nEdit);
    }

    // The two colours: placeholders give their rectangles to the swatches painted by DrawZusatz.
    const int yf = y0 + 262;
    auto* pIrisText = new QLabel(u"Irisfarbe"_s, this);
    pIrisText->setGeometry(366, yf, 100, 24);
    // Only a placeholder for position and size; OnInitDialog reads its geometry and deletes it.
    auto* pIrisFeld = new QFrame(this);
    pIrisFeld->setObjectName(u"ctl_%1"_s.arg(Res::IDC_RA_IRIS_FELD));
    pIrisFeld->setGeometry(470, yf, 60, 24);
    QPushButton* pIrisWahl = Knopf(Res::IDC_RA_IRIS_WAHL, u"..."_s, QRect(536, yf, 36, 24));
    connect(pIrisWahl, &QPushButton::clicked, this, [this] { OnFarbe(true); });

    m_pFest = new QCheckBox(u"Diese Farbe verwenden"_s, this);
    m_pFest->setObjectName(u"ctl_%1"_s.arg(Res::IDC_RA_FEST_AN));
    m_pFest->setGeometry(366, yf + 30, 200, 24);
    auto* pFestFeld = new QFrame(this);
    pFestFeld->setObjectName(u"ctl_%1"_s.arg(Res::IDC_RA_FEST_FELD));
    pFestFeld->setGeometry(570, yf + 30, 60, 24);
    QPushButton* pFestWahl = Knopf(Res::IDC_RA_FEST_WAHL, u"..."_s, QRect(636, yf + 30, 36, 24));
    connect(pFestWahl, &QPushButton::clicked, this, [this] { OnFarbe(false); });

    const int yp = yf + 66;
    // The progress controls are not created here but looked up by object name and moved below the
    // colour rows; one that is not found is skipped.
    if (auto* p = findChild<QProgressBar*>(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS)))
        p->setGeometry(10, yp, 600, 20);
    if (auto* p = findChild<QLabel*>(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS_TEXT)))
        p->setGeometry(620, yp, 60, 20);
    setFixedSize(902, yp + 34);
}

CDlgBBRoteAugen::~CDlgBBRoteAugen() = default;

void CDlgBBRoteAugen::OnInitDialog()
{
    CDlgBBRoteAugenNeu::OnInitDialog();
    for (auto [nID, pRect] : { std::pair { Res::IDC_RA_IRIS_FELD, &m_rectIris },
             std::pair { Res::IDC_RA_FEST_FELD, &m_rectFest } }) {
        // The frame is a direct child, so its geometry is already in dialog coordinates. Once it
        // is deleted, a further run finds nothing and keeps the stored rectangle.
        if (QWidget* p = findChild<QWidget*>(u"ctl_%1"_s.arg(nID))) {
            *pRect = p->geometry();
            delete p;
        }
        update(*pRect);
    }
}

void CDlgBBRoteAugen::InitControls()
{
    // When UpdateData fails, sliders, box and colours all keep their present state.
    if (!UpdateData(true))
        return;
    SetzeStrich();
    m_pFest->setChecked(false);
    for (int r = 0; r < ANZAHL_REGLER; ++r)
        m_regler[std::size_t(r)].SetRangeAndPos(
            0, kRegler[r].nMax, kRegler[r].nStart, kRegler[r].nSchritt, kRegler[r].nSchritt);
    // Colours picked earlier are dropped here, back to the same grey the members start with.
    m_irisFarbe = m_festeFarbe = ColorRef::fromRgb(204, 204, 204);
    update();
    InitControlsGemeinsam();
}

void CDlgBBRoteAugen::DrawZusatz(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 1));
    for (const auto& [rect, farbe] :
        { std::pair { m_rectIris, m_irisFarbe }, std::pair { m_rectFest, m_festeFarbe } }) {
        // The rectangles stay empty until OnInitDialog has filled them.
        if (rect.isEmpty())
            continue;
        painter.fillRect(rect, farbe.toQColor());
        painter.drawRect(rect);
    }
    UpdateButtons();
}

void CDlgBBRoteAugen::OnFarbe(bool bIris)
{
    // A reference, so the assignment at the end reaches the chosen member.
    ColorRef& farbe = bIris ? m_irisFarbe : m_festeFarbe;
    std::optional<ColorRef> neu;
    if (m_farbWahl) {
        neu = m_farbWahl(farbe, this);
    } else {
        const QColor c = QColorDialog::getColor(farbe.toQColor(), this);
        // QColorDialog returns an invalid colour on cancel; `neu` then stays empty and the old
        // colour remains.
        if (c.isValid())
            neu = ColorRef::fromRgb(c.red(), c.green(), c.blue());
    }
    if (!neu)
        return;
    farbe = *neu;
    update(bIris ? m_rectIris : m_rectFest);
}

ROTE_AUGEN_ALT CDlgBBRoteAugen::Parameter()
{
    ROTE_AUGEN_ALT p;
    p.nFarbtoleranz = GetRegler(FARBTOLERANZ).GetPos();
    p.nFarbsaettigung = GetRegler(FARBSAETTIGUNG).GetPos();
    p.nIrisgroesse = GetRegler(IRISGROESSE).GetPos();
    p.nPupillenhelligkeit = GetRegler(PUPILLENHELLIGKEIT).GetPos();
    p.nGlanzhelligkeit = GetRegler(GLANZHELLIGKEIT).GetPos();
    p.nGlanzgroesse = GetRegler(GLANZGROESSE).GetPos();
    p.nRandunschaerfe = GetRegler(RANDUNSCHAERFE).GetPos();
    p.irisFarbe = colorref(m_irisFarbe);
    p.festeFarbe = colorref(m_festeFarbe);
    p.bFesteFarbe = m_pFest->isChecked();
    return p;
}

std::optional<UNDO_BEREICH> CDlgBBRoteAugen::PixelRegel(
    QImage& bild, const QPainterPath& pfad, const CRoteAugenRegel::Fortschritt& fortschritt)
{
    // The generator is a member, so its sequence runs on between calls instead of restarting with
    // each one.
    return CRoteAugenRegel::Alt(bild, pfad, Parameter(), m_zufall, fortschritt);
}
