/*
 * Lays out the dialog, keeps the radios, m_nModus and the count control in step, and turns the
 * loaded picture into a palette picture. A click on a radio ends in OnModus, which only stores the
 * mode and resets the count. The computing sits in BerechneKopie, which InitControls, OnAusfuehren
 * and GoToBild call. It works from m_nModus and the position of m_anzahl, not from the radios, so
 * m_nModus must be up to date before it runs.
 */
#include "imaging/DlgBBFarbenReduzieren.h"

#include "core/diag/MyWaitCursor.h"
#include "core/image/ColorQuantizer.h"
#include "imaging/ImagingIds.h"
#include "ui/work/LongOperationPump.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

using namespace Qt::StringLiterals;

namespace {

/// A radio of the group "Palette": its number, its text and the count's range.
struct ModusZeile
{
    int nID;
    const char16_t* text;
    int nMin;
};

// Indexed by m_nModus, so the rows must stay in the order of the Modus enum. The upper end of the
// range is kMaxFarben for every row.
constexpr ModusZeile kModi[CDlgBBFarbenReduzieren::ANZAHL_MODI] = {
    { Res::IDC_FR_OCTREE, u"Octree (Farben 8 bis 256)", 8 },
    { Res::IDC_FR_STANDARD, u"Standard / Websicher (immer 256 Farben )", 255 },
    { Res::IDC_FR_GRAU, u"Grauton (Farben 2 bis 256)", 2 },
};

constexpr int kMaxFarben = 256;
constexpr int kSchritt = 10;

} // namespace

CDlgBBFarbenReduzieren::CDlgBBFarbenReduzieren(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BB_FARBEN_REDUZIEREN, pListe, std::move(dienste), parent)
{
    setWindowTitle(u"Farben reduzieren"_s);
    const int nRechts = 722;
    const int nUnten = BaueBasisControls(QPoint(10, 8), QSize(340, 255), QPoint(nRechts, 28), 170, 1);
    QPushButton* pAusfuehren = Knopf(Res::IDC_BB_AUSFUEHREN, u"Ausführen"_s, QRect(nRechts, 28, 170, 26));
    connect(pAusfuehren, &QPushButton::clicked, this, &CDlgBBFarbenReduzieren::OnAusfuehren);

    const int y = nUnten + 14;
    auto* pPalette = new QGroupBox(u"Palette"_s, this);
    pPalette->setGeometry(10, y, 340, 112);
    for (int i = 0; i < ANZAHL_MODI; ++i) {
        auto* pRadio = new QRadioButton(QString::fromUtf16(kModi[i].text), this);
        pRadio->setObjectName(u"ctl_%1"_s.arg(kModi[i].nID));
        pRadio->setGeometry(22, y + 24 + i * 28, 320, 24);
        // Qt emits clicked for a click but not for setChecked, so UpdateData(false) does not run
        // OnModus by itself; InitControls has to call it.
        connect(pRadio, &QRadioButton::clicked, this, &CDlgBBFarbenReduzieren::OnModus);
        m_pRadio[std::size_t(i)] = pRadio;
    }

    auto* pAnzahl = new QGroupBox(u"Anzahl der Farben"_s, this);
    pAnzahl->setGeometry(366, y, 340, 64);
    auto* pSlider = new QSlider(Qt::Horizontal, this);
    pSlider->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FR_ANZAHL));
    pSlider->setGeometry(378, y + 26, 240, 26);
    pSlider->setTickPosition(QSlider::TicksBelow);
    auto* pEdit = new QLineEdit(this);
    pEdit->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FR_ANZAHL_EDIT));
    pEdit->setGeometry(630, y + 26, 64, 26);
    // Only the two numbers are passed, so the slider and the edit must already exist under their
    // ctl_ names.
    m_anzahl.SubclassDlgItems(this, Res::IDC_FR_ANZAHL, Res::IDC_FR_ANZAHL_EDIT);

    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS));
    m_pProgress->setGeometry(366, y + 80, 270, 22);
    m_pProgress->setTextVisible(false);
    m_pProgressText = new QLabel(this);
    m_pProgressText->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS_TEXT));
    m_pProgressText->setGeometry(644, y + 80, 62, 22);
    setFixedSize(902, y + 112 + 16);
}

CDlgBBFarbenReduzieren::~CDlgBBFarbenReduzieren() = default;

// Saving with no radio checked leaves m_nModus as it was, so -1 survives until a mode is chosen.
bool CDlgBBFarbenReduzieren::UpdateData(bool bSpeichern)
{
    if (bSpeichern) {
        for (int i = 0; i < ANZAHL_MODI; ++i)
            if (m_pRadio[std::size_t(i)]->isChecked())
                m_nModus = i;
    } else if (m_nModus >= 0 && m_nModus < ANZAHL_MODI) {
        m_pRadio[std::size_t(m_nModus)]->setChecked(true);
    } else {
        // No mode yet: no radio is checked.
        for (QRadioButton* p : m_pRadio) {
            // Qt refuses to uncheck the checked button of an auto-exclusive group, so the
            // exclusivity is lifted while the check mark is removed.
            p->setAutoExclusive(false);
            p->setChecked(false);
            p->setAutoExclusive(true);
        }
    }
    return true;
}

void CDlgBBFarbenReduzieren::InitControls()
{
    m_anzahl.SetRangeAndPos(8, kMaxFarben, kMaxFarben, kSchritt, kSchritt);
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgressText->clear();
    m_nModus = STANDARD;
    // The radio must be checked before OnModus runs: OnModus reads the mode back from the radios
    // and would otherwise overwrite STANDARD with the earlier choice.
    UpdateData(false);
    OnModus();
    BerechneKopie();
}

void CDlgBBFarbenReduzieren::OnModus()
{
    UpdateData(true);
    if (m_nModus < 0 || m_nModus >= ANZAHL_MODI)
        return;
    m_anzahl.SetRangeAndPos(kModi[m_nModus].nMin, kMaxFarben, kMaxFarben, kSchritt, kSchritt);
    m_anzahl.EnableWindow(m_nModus != STANDARD);
}

void CDlgBBFarbenReduzieren::OnAusfuehren()
{
    if (!UpdateData(true))
        return;
    BerechneKopie();
    ZeigeKopie();
}

void CDlgBBFarbenReduzieren::GoToBild(int nRichtung)
{
    CBasisBildbearbeitung::GoToBild(nRichtung);
    if (m_bAbbruch)
        return;
    // No UpdateData is needed here, because each click on a radio has already stored its mode
    // through OnModus.
    BerechneKopie();
    ZeigeOriginal();
    ZeigeKopie();
}

void CDlgBBFarbenReduzieren::BerechneKopie()
{
    CBasisBildbearbeitung::BerechneKopie();
    m_pProgress->setValue(0);
    m_pProgressText->clear();
    // The loaded picture, not the record's stored size: the copy takes its size from it.
    const QImage quelle = QuellBild();
    if (quelle.isNull() || m_nModus < 0)
        return;
    CMyWaitCursor warten;
    const int nFarben = m_anzahl.GetPos();
    int nZuletzt = -1;
    LongOperationPump pumpe(this);
    const QColorQuantizer::Progress fortschritt = [&](int nProzent) {
        // nZuletzt starts at -1 so that 0 percent gets through. A repeated percentage ends here,
        // so the bar, the text and the poll run only when the number changes.
        if (nProzent == nZuletzt)
            return;
        nZuletzt = nProzent;
        m_pProgress->setValue(nProzent);
        m_pProgressText->setText(u"%1%"_s.arg(nProzent));
        pumpe.poll();
    };
    QImage ergebnis;
    pumpe.run([&] {
        QColorQuantizer quantizer;
        switch (m_nModus) {
        case OCTREE:
            ergebnis = quantizer.Quantize(quelle, QColorQuantizer::Octree, nFarben, fortschritt);
            break;
        case STANDARD:
            // The cube ignores nFarben and asks for MaxColors, so the position of the disabled
            // count control has no influence on this mode.
            ergebnis
                = quantizer.Quantize(quelle, QColorQuantizer::Cube, QColorQuantizer::MaxColors, fortschritt);
            break;
        default:
            ergebnis = ReduceToGreyPalette(quelle, nFarben, fortschritt);
            break;
        }
    });
    // Without a result m_kopie stays as the base call at the top left it.
    if (ergebnis.isNull())
        return;
    GdiBitmap kopie;
    kopie.image = std::move(ergebnis);
    m_kopie = std::move(kopie);
}
