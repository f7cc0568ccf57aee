/*
 * Sharpens the current picture with an unsharp mask whose radius and depth come from two scaled
 * sliders. A reset, a move to another picture and "Ausführen" all lead to BerechneKopie, which
 * drops the old copy, runs the filter under a pump and stores the result in m_kopie. During the
 * run the filter calls the static FortschrittCallback, which reaches the bar, the pump and the
 * wait cursor through members of the dialog. m_pPumpe also serves as the sign that a run is in
 * progress, and keyPressEvent relies on it.
 */
#include "imaging/DlgBBSchaerfen.h"

#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/GaussFilter.h"
#include "imaging/ImagingIds.h"
#include "ui/work/LongOperationPump.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

using namespace Qt::StringLiterals;

namespace {

// Both pairs: 0,00 .. 4,00 in hundredths, ticks at whole numbers.
constexpr int kSchaerfenMax = 400;
constexpr int kSchaerfenTick = 100;
constexpr int kSchaerfenSeite = 25;
// Slider positions are whole numbers: 150 divided by 100 is shown as 1,50, with two decimals.
constexpr int kSchaerfenTeiler = 100;
constexpr int kSchaerfenStellen = 2;
// Blue, green and red; alpha is copied.
constexpr int kSchaerfenKanaele = 7;
// Three channels in each of the filter's three steps.
constexpr int kSchaerfenSchritte = 9;

} // namespace

CDlgBBSchaerfen::CDlgBBSchaerfen(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(Res::IDD_BB_SCHAERFEN, pListe, std::move(dienste), parent)
{
    setWindowTitle(u"Scharfzeichnen"_s);
    const int nRechts = 722;
    const int nUnten = BaueBasisControls(QPoint(10, 8), QSize(340, 255), QPoint(nRechts, 28), 170, 1);
    QPushButton* pAusfuehren = Knopf(Res::IDC_BB_AUSFUEHREN, u"Ausführen"_s, QRect(nRechts, 28, 170, 26));
    connect(pAusfuehren, &QPushButton::clicked, this, &CDlgBBSchaerfen::OnAusfuehren);

    // Everything below is placed relative to the lower edge of the shared controls, so a change
    // there moves sliders, bar and window height together.
    const int y = nUnten + 14;
    const struct
    {
        const char16_t* titel;
        int nSlider;
        int nEdit;
        int x;
    } paare[] = { { u"Radius", Res::IDC_SCH_RADIUS, Res::IDC_SCH_RADIUS_EDIT, 10 },
        { u"Tiefe", Res::IDC_SCH_TIEFE, Res::IDC_SCH_TIEFE_EDIT, 366 } };
    // One pass per pair. Both sliders and edits must exist before SubclassDlgItems ties them
    // together by their ids.
    for (const auto& p : paare) {
        auto* pGruppe = new QGroupBox(QString::fromUtf16(p.titel), this);
        pGruppe->setGeometry(p.x, y, 340, 64);
        auto* pSlider = new QSlider(Qt::Horizontal, this);
        pSlider->setObjectName(u"ctl_%1"_s.arg(p.nSlider));
        pSlider->setGeometry(p.x + 12, y + 26, 240, 26);
        pSlider->setTickPosition(QSlider::TicksBelow);
        auto* pEdit = new QLineEdit(this);
        pEdit->setObjectName(u"ctl_%1"_s.arg(p.nEdit));
        pEdit->setGeometry(p.x + 264, y + 26, 64, 26);
    }
    m_reglerRadius.SubclassDlgItems(this, Res::IDC_SCH_RADIUS, Res::IDC_SCH_RADIUS_EDIT);
    m_reglerTiefe.SubclassDlgItems(this, Res::IDC_SCH_TIEFE, Res::IDC_SCH_TIEFE_EDIT);

    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS));
    m_pProgress->setGeometry(10, y + 76, 696, 22);
    m_pProgress->setTextVisible(false);
    m_pProgress->setRange(0, kSchaerfenSchritte);
    setFixedSize(902, y + 76 + 22 + 16);
}

CDlgBBSchaerfen::~CDlgBBSchaerfen() = default;

void CDlgBBSchaerfen::InitControls()
{
    if (!UpdateData(true))
        return;
    // The ranges come before BerechneKopie, which reads its values from these sliders.
    for (CRegler* p : { &m_reglerRadius, &m_reglerTiefe })
        p->SetRangeScaled(
            0, kSchaerfenMax, 0, kSchaerfenTick, kSchaerfenSeite, kSchaerfenTeiler, kSchaerfenStellen);
    UpdateData(false);
    BerechneKopie();
}

void CDlgBBSchaerfen::OnAusfuehren()
{
    if (!UpdateData(true))
        return;
    BerechneKopie();
    ZeigeKopie();
}

// The sliders are not touched here, so the next picture is sharpened at once with the values they
// hold.
void CDlgBBSchaerfen::GoToBild(int nRichtung)
{
    CBasisBildbearbeitung::GoToBild(nRichtung);
    if (m_bAbbruch)
        return;
    BerechneKopie();
    ZeigeOriginal();
    ZeigeKopie();
}

int CDlgBBSchaerfen::FortschrittCallback(std::intptr_t lUser)
{
    // A static function has no object of its own; BerechneKopie stored the dialog's address in
    // m_lUser for this cast.
    auto* pDlg = reinterpret_cast<CDlgBBSchaerfen*>(lUser);
    ++pDlg->m_nSchritt;
    pDlg->m_pProgress->setValue(pDlg->m_nSchritt);
    bool bStopp = false;
    if (pDlg->m_pPumpe) {
        // Serves the bar's paint and the keys; an Esc aimed at this dialog is taken once.
        pDlg->m_pPumpe->poll();
        bStopp = pDlg->m_pPumpe->escPressed() || pDlg->m_pPumpe->abortRequested();
    }
    // Events served by the poll can change the cursor, so the wait cursor is put back after it.
    if (pDlg->m_pWarten)
        pDlg->m_pWarten->Restore();
    return bStopp ? 1 : 0;
}

void CDlgBBSchaerfen::BerechneKopie()
{
    // 1. The old copy goes.
    CBasisBildbearbeitung::BerechneKopie();
    const QImage quelle = QuellBild();
    // Without a source picture the copy stays empty and no message appears.
    if (quelle.isNull())
        return;
    CMyWaitCursor warten;
    // 2. The values as the filter takes them.
    const auto fRadius = static_cast<float>(m_reglerRadius.GetValue());
    const auto fTiefe = static_cast<float>(m_reglerTiefe.GetValue());
    // 3. The bar.
    m_pProgress->setRange(0, kSchaerfenSchritte);
    m_pProgress->setValue(0);
    m_nSchritt = 0;
    // 4. The copy.
    QImage ergebnis;
    // Both values must be above 0. A radius of 1,50 with a depth of 0 skips the filter, and with
    // it the pump and the bar's steps.
    if (fRadius > 0.0f && fTiefe > 0.0f) {
        LongOperationPump pumpe(this);
        // Cursor and pump are locals, lent to the callback through these members for the length of
        // the run.
        m_pWarten = &warten;
        m_pPumpe = &pumpe;
        pumpe.run([&] {
            QGaussFilter filter;
            filter.m_pCallback = &CDlgBBSchaerfen::FortschrittCallback;
            filter.m_lUser = reinterpret_cast<std::intptr_t>(this);
            ergebnis = filter.UnsharpMask(quelle, fRadius, fTiefe, nullptr, kSchaerfenKanaele);
        });
        // 6. The recorded cursor and the pump are forgotten.
        m_pWarten = nullptr;
        // The pump ends with this block. A pointer left behind would dangle, and keyPressEvent
        // would go on swallowing Esc.
        m_pPumpe = nullptr;
    } else {
        // A deep copy, so the result shares no pixels with the source.
        ergebnis = quelle.copy();
    }
    if (ergebnis.isNull()) {
        // 5. No copy: a failure or Esc.
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_BILDKOPIE_NICHT_GEBILDET);
        // m_kopie was emptied at the start and stays empty, so no earlier result is taken for the
        // current one.
        return;
    }
    GdiBitmap kopie;
    kopie.image = std::move(ergebnis);
    m_kopie = std::move(kopie);
}

void CDlgBBSchaerfen::keyPressEvent(QKeyEvent* event)
{
    // While the filter runs, Esc only stops it (the pump has recorded it); the dialog stays.
    if (m_pPumpe && event->key() == Qt::Key_Escape) {
        // Accepting the event keeps it from travelling on to a parent widget.
        event->accept();
        return;
    }
    CBasisBildbearbeitung::keyPressEvent(event);
}
