/*
 * Builds the red-eye dialog and carries out its correction steps. A region drawn over the source
 * picture becomes a painter path, which EinSchritt hands to the virtual PixelRegel; the rule
 * changes m_kopie in place and returns a record that is appended to m_undo. Copy and list belong
 * together, because a record describes pixels of that one copy, so a reset and a move to another
 * picture clear the list and then build a new copy. Button states are derived from the region and
 * the list in UpdateButtons, called after actions, while drawing and by a timer.
 */
#include "imaging/DlgBBRoteAugenNeu.h"

#include "core/diag/MyWaitCursor.h"
#include "core/ini/IniFile.h"
#include "imaging/ImagingIds.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

using namespace Qt::StringLiterals;

namespace {

// Two seconds between timer ticks. The actions refresh the buttons themselves, so the tick only
// has to catch changes made in between.
constexpr int kTimerMs = 2000;
constexpr int kRechts = 722;

} // namespace

// Delegates with bAlt false, which gives four shapes, the tolerance controls and a window size
// fixed here.
CDlgBBRoteAugenNeu::CDlgBBRoteAugenNeu(CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CDlgBBRoteAugenNeu(Res::IDD_BB_ROTE_AUGEN_NEU, false, pListe, std::move(dienste), parent)
{
}

CDlgBBRoteAugenNeu::CDlgBBRoteAugenNeu(
    int nIDD, bool bAlt, CBildArray* pListe, ImagingDienste dienste, QWidget* parent)
    : CBasisBildbearbeitung(nIDD, pListe, std::move(dienste), parent)
{
    setWindowTitle(u"Rote Augen entfernen"_s);
    Baue(bAlt);
    // The timer is only configured here. OnInitDialog starts it once the base has come up without
    // aborting.
    m_timer.setInterval(kTimerMs);
    m_timer.setObjectName(u"timer_100"_s);
    connect(&m_timer, &QTimer::timeout, this, &CDlgBBRoteAugenNeu::UpdateButtons);
}

CDlgBBRoteAugenNeu::~CDlgBBRoteAugenNeu() = default;

void CDlgBBRoteAugenNeu::Baue(bool bAlt)
{
    BaueBasisControls(QPoint(10, 8), QSize(340, 255), QPoint(kRechts, 48), 170, 2);
    auto* pAktion = new QGroupBox(u"Aktion"_s, this);
    pAktion->setGeometry(kRechts - 8, 8, 186, 100);
    m_pAusfuehren = Knopf(Res::IDC_BB_AUSFUEHREN, u"Ausführen"_s, QRect(kRechts, 32, 170, 26));
    m_pZuruecknehmen = Knopf(Res::IDC_RA_ZURUECK, u"Zurücknehmen"_s, QRect(kRechts, 64, 170, 26));
    connect(m_pAusfuehren, &QPushButton::clicked, this, &CDlgBBRoteAugenNeu::OnAusfuehren);
    connect(m_pZuruecknehmen, &QPushButton::clicked, this, &CDlgBBRoteAugenNeu::OnZuruecknehmen);

    // "Strichtyp" and "Strichfarbe" under the source picture.
    const int y0 = 330;
    auto* pTyp = new QGroupBox(u"Strichtyp"_s, this);
    pTyp->setGeometry(10, y0, 160, 140);
    m_pStrichtyp = new QButtonGroup(this);
    const struct
    {
        int nID;
        const char16_t* text;
    } typen[] = { { Res::IDC_RA_FREIHAND, u"Freihand" }, { Res::IDC_RA_ELLIPSE, u"Ellipse" },
        { Res::IDC_RA_KREIS, u"Kreis" }, { Res::IDC_RA_RECHTECK, u"Rechteck" } };
    // The older variant stops after three entries and so drops "Rechteck", which has to stay last.
    // The loop index becomes the button id and goes to SetBereichForm as the shape, so the table
    // order must match the FORM_ constants.
    for (int i = 0; i < (bAlt ? 3 : 4); ++i) {
        auto* p = new QRadioButton(QString::fromUtf16(typen[i].text), this);
        p->setObjectName(u"ctl_%1"_s.arg(typen[i].nID));
        p->setGeometry(22, y0 + 24 + i * 26, 140, 24);
        m_pStrichtyp->addButton(p, i);
    }
    auto* pFarbe = new QGroupBox(u"Strichfarbe"_s, this);
    pFarbe->setGeometry(180, y0, 160, 140);
    m_pStrichfarbe = new QButtonGroup(this);
    const struct
    {
        int nID;
        const char16_t* text;
    } farben[]
        = { { Res::IDC_RA_GRUEN, u"grün" }, { Res::IDC_RA_BLAU, u"blau" }, { Res::IDC_RA_GELB, u"gelb" } };
    for (int i = 0; i < 3; ++i) {
        auto* p = new QRadioButton(QString::fromUtf16(farben[i].text), this);
        p->setObjectName(u"ctl_%1"_s.arg(farben[i].nID));
        p->setGeometry(192, y0 + 24 + i * 26, 140, 24);
        m_pStrichfarbe->addButton(p, i);
    }
    // idClicked comes from a user's click, not from setChecked, so code that checks a radio must
    // set shape and colour in the base itself.
    connect(m_pStrichtyp, &QButtonGroup::idClicked, this,
        [this](int) { SetBereichForm(UpdateData(true) ? m_pStrichtyp->checkedId() : 0); });
    connect(m_pStrichfarbe, &QButtonGroup::idClicked, this, [this](int) {
        SetBereichFarbe(StrichFarbe(UpdateData(true) ? m_pStrichfarbe->checkedId() : 0));
        ZeichneBereich();
    });

    auto* pHinweis = new QLabel(
        u"Mit gedrückter linken Maustaste in das obere Bildfenster (Original) zeichnen."_s, this);
    pHinweis->setObjectName(u"ctl_%1"_s.arg(Res::IDC_RA_HINWEIS));
    pHinweis->setWordWrap(true);
    pHinweis->setGeometry(10, y0 + 146, 330, 40);
    QFont fett = pHinweis->font();
    fett.setBold(true);
    pHinweis->setFont(fett);

    int y = y0 + 196;
    if (!bAlt) {
        auto* pGruppe = new QGroupBox(u"Toleranz"_s, this);
        pGruppe->setGeometry(356, y0, 346, 90);
        auto* pSlider = new QSlider(Qt::Horizontal, this);
        pSlider->setObjectName(u"ctl_%1"_s.arg(Res::IDC_RA_TOLERANZ));
        pSlider->setGeometry(366, y0 + 24, 260, 24);
        auto* pEdit = new QLineEdit(this);
        pEdit->setObjectName(u"ctl_%1"_s.arg(Res::IDC_RA_TOLERANZ_EDIT));
        pEdit->setGeometry(636, y0 + 24, 56, 24);
        const struct
        {
            const char16_t* text;
            int x;
            Qt::Alignment ausrichtung;
        } skala[] = { { u"0", 366, Qt::AlignLeft }, { u"50", 466, Qt::AlignHCenter },
            { u"100", 566, Qt::AlignRight } };
        for (const auto& s : skala) {
            auto* p = new QLabel(QString::fromUtf16(s.text), this);
            p->setAlignment(s.ausrichtung);
            p->setGeometry(s.x, y0 + 52, 60, 20);
        }
        // Both widgets must exist by now, since only their ids are passed.
        m_toleranz.SubclassDlgItems(this, Res::IDC_RA_TOLERANZ, Res::IDC_RA_TOLERANZ_EDIT);
    }
    m_nFreiAb = y0;
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS));
    m_pProgress->setTextVisible(false);
    m_pProgressText = new QLabel(this);
    m_pProgressText->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_PROGRESS_TEXT));
    // For the older variant the bar and its text get no geometry and the window no fixed size; the
    // derived dialog has to supply them. Here y is 330 + 196 = 526, so the window becomes 902 by
    // 560.
    if (!bAlt) {
        m_pProgress->setGeometry(10, y, 600, 20);
        m_pProgressText->setGeometry(620, y, 60, 20);
        setFixedSize(902, y + 34);
    }
}

// Any number other than 1 or 2 gives green. That covers 0 and also the -1 which checkedId returns
// when no radio is checked.
ColorRef CDlgBBRoteAugenNeu::StrichFarbe(int n)
{
    switch (n) {
    case 1:
        return ColorRef::fromRgb(0, 0, 255);
    case 2:
        return ColorRef::fromRgb(255, 255, 0);
    default:
        return ColorRef::fromRgb(0, 255, 0);
    }
}

void CDlgBBRoteAugenNeu::OnInitDialog()
{
    // Set ahead of the base call, so that the base already finds region selection switched on
    // while it initialises.
    m_bBereichAuswahl = true;
    CBasisBildbearbeitung::OnInitDialog();
    // After an abort the timer stays off and the buttons are left alone.
    if (m_bAbbruch)
        return;
    UpdateButtons();
    m_timer.start();
}

void CDlgBBRoteAugenNeu::OnDestroy()
{
    // Stopped first, so no tick reaches UpdateButtons while the base closes down.
    m_timer.stop();
    m_undo.clear();
    CBasisBildbearbeitung::OnDestroy();
}

// Only checks the radios. The matching shape and colour reach the base through
// InitControlsGemeinsam, because setChecked emits no click.
void CDlgBBRoteAugenNeu::SetzeStrich()
{
    if (QAbstractButton* p = m_pStrichtyp->button(FORM_ELLIPSE))
        p->setChecked(true);
    if (QAbstractButton* p = m_pStrichfarbe->button(0))
        p->setChecked(true);
}

void CDlgBBRoteAugenNeu::InitControls()
{
    if (!UpdateData(true))
        return;
    SetzeStrich();
    // A stored tolerance outside the scale is pulled to its nearer end: 150 becomes 100, -5
    // becomes 0.
    m_toleranz.SetRangeAndPos(
        0, 100, std::clamp(CIniFile::GetProgramInt(SettingsKeys::BildRoteAugen::Toleranz), 0, 100), 10, 10);
    InitControlsGemeinsam();
}

void CDlgBBRoteAugenNeu::InitControlsGemeinsam()
{
    // The records belong to the copy that BerechneKopie replaces below, so they must not outlive
    // it.
    m_undo.clear();
    ResetBereich();
    BerechneKopie();
    UpdateButtons();
    SetBereichForm(FORM_ELLIPSE);
    SetBereichFarbe(StrichFarbe(0));
}

void CDlgBBRoteAugenNeu::GoToBild(int nRichtung)
{
    CBasisBildbearbeitung::GoToBild(nRichtung);
    if (m_bAbbruch)
        return;
    // Region and records still refer to the previous picture; both go before the new copy is made
    // and shown.
    ResetBereich();
    m_undo.clear();
    BerechneKopie();
    UpdateButtons();
    ZeigeOriginal();
    ZeigeKopie();
}

void CDlgBBRoteAugenNeu::BerechneKopie()
{
    // The base call drops the old copy. Without it EinSchritt would find one present and keep the
    // corrections already made on it.
    CBasisBildbearbeitung::BerechneKopie();
    // A fresh copy of the picture; the empty region changes nothing on it.
    EinSchritt(QPainterPath());
}

// Paints nothing of its own. It uses the base's drawing call to bring the buttons up to date as
// the region changes.
void CDlgBBRoteAugenNeu::DrawZusatz(QPainter& painter)
{
    Q_UNUSED(painter)
    UpdateButtons();
}

void CDlgBBRoteAugenNeu::UpdateButtons()
{
    if (m_pAusfuehren)
        m_pAusfuehren->setEnabled(!IsBereichLeer());
    if (m_pZuruecknehmen)
        m_pZuruecknehmen->setEnabled(!m_undo.isEmpty());
}

void CDlgBBRoteAugenNeu::EinSchritt(const QPainterPath& pfad)
{
    CMyWaitCursor warten;
    if (!m_kopie) {
        // The copy takes the loaded picture's own size, never the size stored in the record.
        const QImage quelle = QuellBild();
        // With no source picture m_kopie stays empty, and the pixel rule below is not reached.
        if (quelle.isNull())
            return;
        GdiBitmap kopie;
        // One fixed pixel format, so the rule meets the same layout whatever format the picture
        // was loaded in.
        kopie.image = quelle.convertToFormat(QImage::Format_ARGB32);
        if (kopie.image.isNull())
            return;
        m_kopie = std::move(kopie);
    }
    m_pProgress->setValue(0);
    m_pProgressText->clear();
    // BerechneKopie passes an empty path on purpose: the copy has been made and the bar reset, and
    // no record is added.
    if (pfad.isEmpty())
        return;
    // Declared outside the lambda so that the record outlives the pump's run.
    std::optional<UNDO_BEREICH> undo;
    // The bar and its text repaint while the rows are worked; input waits.
    LongOperationPump pumpe(this);
    pumpe.run([&] {
        QElapsedTimer uhr;
        uhr.start();
        undo = PixelRegel(m_kopie->image, pfad, [&](int nZeile, int nZeilen) {
            m_pProgress->setRange(0, nZeilen);
            m_pProgress->setValue(nZeile);
            // Whole percent, rounded down: row 150 of 400 gives 37.
            m_pProgressText->setText(u"%1%"_s.arg(100 * nZeile / nZeilen));
            // Events are served at most about every 50 ms. Polling on each row would spend much of
            // the time on repainting.
            if (uhr.elapsed() >= 50) {
                pumpe.poll();
                uhr.restart();
            }
        });
    });
    // A step that changed nothing leaves no record, so "Zurücknehmen" is not offered for it.
    if (undo)
        m_undo.append(std::move(*undo));
}

std::optional<UNDO_BEREICH> CDlgBBRoteAugenNeu::PixelRegel(
    QImage& bild, const QPainterPath& pfad, const CRoteAugenRegel::Fortschritt& fortschritt)
{
    return CRoteAugenRegel::Neu(bild, pfad, m_toleranz.GetPos(), fortschritt);
}

void CDlgBBRoteAugenNeu::OnAusfuehren()
{
    if (!UpdateData(true))
        return;
    CIniFile::WriteProgramInt(SettingsKeys::BildRoteAugen::Toleranz, m_toleranz.GetPos());
    QPainterPath pfad;
    // The path is taken out before ResetBereich clears the region it comes from.
    GetBereichPfad(pfad, true);
    EinSchritt(pfad);
    // The next eye is drawn afresh.
    ResetBereich();
    ZeigeOriginal();
    UpdateButtons();
    ZeigeKopie();
}

void CDlgBBRoteAugenNeu::OnZuruecknehmen()
{
    UpdateButtons();
    if (m_kopie && !m_undo.isEmpty()) {
        // The last record has to be undone first. Where two steps overlap, the later one recorded
        // pixels the earlier one had already changed, so another order would bring back wrong
        // values.
        CRoteAugenRegel::Zuruecknehmen(m_kopie->image, m_undo.last());
        m_undo.removeLast();
    }
    UpdateButtons();
    ZeigeKopie();
}
