/*
 * Draws a colour gradient between up to nine coloured points, shows it as a live preview and
 * renders it at full size to view, export or add to the database. Control changes update the
 * member state and end in Neuzeichnen, whose repaint calls ErzeugeFarbflaeche for the preview
 * rectangle. The full-size commands go through Vollbild, which runs the same renderer inside a
 * LongOperationPump so that Esc can stop the softening. Both paths share m_punkte, which holds the
 * coordinates of whichever target was computed last, so each command ends with Neuzeichnen to
 * bring the points back to the preview.
 */
#include "imaging/DlgFarbflaeche.h"

#include "core/diag/Rueckmeldung.h"
#include "core/image/UtilSpeichern.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/record/BildServices.h"
#include "imaging/FarbflaecheRechnung.h"
#include "imaging/ImagingIds.h"
#include "resources/StringTable.h"
#include "ui/controls/MyQualityButton.h"
#include "ui/controls/MyStaticTitel.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/work/LongOperationPump.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

// Indexed like the points, so entry 0 belongs to the marker labelled 1. In the nine-point layout
// the first eight are rim colours and the last, purple, is the centre.
const std::array<Argb, 9> CDlgFarbflaeche::kStartFarben { Argb { 0xFFFF0000u }, Argb { 0xFF00FF00u },
    Argb { 0xFF0000FFu }, Argb { 0xFF000000u }, Argb { 0xFF00FFFFu }, Argb { 0xFFFFFF00u },
    Argb { 0xFFFF00FFu }, Argb { 0xFFFFFFFFu }, Argb { 0xFF800080u } };

namespace {

constexpr int kFfRahmenBreite = 480;
constexpr int kFfRahmenHoehe = 360;
// Longest side PruefeBildgroesse accepts. It is checked in addition to the pixel budget, because a
// very long, thin picture can stay within the budget and still exceed this.
constexpr int kFfGroessteSeite = 65535;
/// The centre colour a path gradient keeps when "Ohne Mittelpunkt" is set.
constexpr Argb kFfStandardMitte { 0xFFFFFFFFu };

/// Softening stopped by Esc.
struct FfAbgebrochen
{
};

/// The preview area: the frame with room for the markers on every side.
class FfFlaeche : public QWidget
{
public:
    explicit FfFlaeche(CDlgFarbflaeche* pDlg)
        : QWidget(pDlg)
        , m_pDlg(pDlg)
    {
        // The fixed size keeps widget coordinates equal to those of m_rectRahmen, which starts at
        // (kMarke, kMarke). A marker centred on a frame corner reaches kMarke / 2 beyond it and
        // would be cut off without the margin.
        setFixedSize(
            kFfRahmenBreite + 2 * CDlgFarbflaeche::kMarke, kFfRahmenHoehe + 2 * CDlgFarbflaeche::kMarke);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_pDlg->ZeichneVorschau(painter);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Widget coordinates, the same system as m_punkte while the points belong to the preview,
        // so the position goes to FindePunkt without conversion.
        const QPoint pos = event->position().toPoint();
        if (event->button() == Qt::LeftButton) {
            const int n = m_pDlg->FindePunkt(pos);
            if (n >= 0)
                m_pDlg->ZeigePunktInfo(n);
        } else if (event->button() == Qt::RightButton) {
            m_pDlg->OnKontextMenu(pos);
        }
    }

private:
    // The dialog is also the parent widget and deletes this child, so the pointer stays valid for
    // the widget's whole life.
    CDlgFarbflaeche* m_pDlg;
};

/// A colour sample (background or selected point), drawn over white.
class FfProbe : public QWidget
{
public:
    explicit FfProbe(int nID, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(u"ctl_%1"_s.arg(nID));
        setFixedSize(48, 22);
    }
    void Setzen(Argb farbe)
    {
        m_farbe = farbe;
        update();
    }
    Argb Farbe() const { return m_farbe; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // White first, then the colour blended by its alpha: a half transparent red shows as pink
        // and an alpha of 0 as plain white.
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(rect(), QColor::fromRgba(m_farbe.value));
        painter.setPen(Qt::black);
        // A one pixel pen draws the right and bottom edges one pixel outside the given rectangle,
        // so it is shrunk by one to keep the border inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    Argb m_farbe;
};

/// The small marker bitmaps of the slider middles: an arrow up (351, 9 x 5) under the horizontal
/// slider and an arrow left (350, 5 x 9) beside the vertical one, drawn on magenta as the
/// transparent colour.
QPixmap ffMarkeBild(bool bWaagrecht)
{
    // Step i of the loop sets 2 * i + 1 black pixels centred on 4: one pixel at i = 0, the tip,
    // and columns 0 to 8 at i = 4, the full base of 9. The two shapes differ just by swapped
    // coordinates.
    QImage bild(bWaagrecht ? QSize(9, 5) : QSize(5, 9), QImage::Format_RGB32);
    bild.fill(QColor(255, 0, 255));
    for (int i = 0; i < 5; ++i)
        for (int j = -i; j <= i; ++j) {
            if (bWaagrecht)
                bild.setPixel(4 + j, i, qRgb(0, 0, 0));
            else
                bild.setPixel(i, 4 + j, qRgb(0, 0, 0));
        }
    QPixmap pixmap = QPixmap::fromImage(bild);
    // Pixels of the key colour become transparent, so the arrow has no magenta box around it. The
    // fill colour and the mask colour must stay the same.
    pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 255)));
    return pixmap;
}

QSlider* ffRegler(int nID, int nMin, int nMax, int nPos, int nTick, Qt::Orientation richtung, QWidget* parent)
{
    auto* p = new QSlider(richtung, parent);
    p->setObjectName(u"ctl_%1"_s.arg(nID));
    // The range has to come before the value: a new QSlider covers 0 to 99, and a start value of
    // 255, as the transparency slider uses, would be cut to 99.
    p->setRange(nMin, nMax);
    p->setValue(nPos);
    p->setTickInterval(nTick);
    p->setTickPosition(richtung == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight);
    return p;
}

QPushButton* ffKnopf(int nID, const QString& text, QWidget* parent)
{
    auto* p = new QPushButton(text, parent);
    p->setObjectName(u"ctl_%1"_s.arg(nID));
    // Push buttons inside a dialog are auto-default in Qt, so Enter in an edit field would press
    // one of them. Switching this off works together with keyPressEvent, which swallows Enter.
    p->setAutoDefault(false);
    p->setDefault(false);
    return p;
}

} // namespace

CDlgFarbflaeche::CDlgFarbflaeche(ImagingDienste dienste, QWidget* parent)
    : QDialog(parent)
    , m_dienste(std::move(dienste))
{
    setWindowTitle(u"Farbige Flächen bilden"_s);
    auto* pHaupt = new QHBoxLayout(this);

    // Left: the preview with the two position sliders and their middle marks.
    auto* pLinks = new QGridLayout;
    m_pVorschau = new FfFlaeche(this);
    m_pVorschau->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FF_VORSCHAU));
    m_pVertikal = ffRegler(Res::IDC_FF_VERTIKAL, 0, 20, 10, 1, Qt::Vertical, this);
    m_pHorizontal = ffRegler(Res::IDC_FF_HORIZONTAL, 0, 20, 10, 1, Qt::Horizontal, this);
    auto* pMarkeH = new QLabel(this);
    pMarkeH->setObjectName(u"bmp_351"_s);
    pMarkeH->setPixmap(ffMarkeBild(true));
    auto* pMarkeV = new QLabel(this);
    pMarkeV->setObjectName(u"bmp_350"_s);
    pMarkeV->setPixmap(ffMarkeBild(false));
    pLinks->addWidget(m_pVorschau, 0, 0);
    pLinks->addWidget(m_pVertikal, 0, 1);
    pLinks->addWidget(pMarkeV, 0, 2, Qt::AlignVCenter);
    pLinks->addWidget(m_pHorizontal, 1, 0);
    pLinks->addWidget(pMarkeH, 2, 0, Qt::AlignHCenter);
    m_pHinweis = new CMyStaticTitel(
        u"Linke Maustaste: Punkt auswählen. Rechte Maustaste: Farbe und Sichtbarkeit des Punktes."_s, this);
    m_pHinweis->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FF_HINWEIS));
    pLinks->addWidget(m_pHinweis, 3, 0, 1, 3);
    auto* pGroesse = new QHBoxLayout;
    m_pBreite = new QLineEdit(this);
    m_pBreite->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FF_BREITE));
    m_pHoehe = new QLineEdit(this);
    m_pHoehe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FF_HOEHE));
    pGroesse->addWidget(new QLabel(u"Breite"_s, this));
    pGroesse->addWidget(m_pBreite);
    pGroesse->addWidget(new QLabel(u"Höhe"_s, this));
    pGroesse->addWidget(m_pHoehe);
    pGroesse->addWidget(new QLabel(u"Hintergrund"_s, this));
    m_pHintergrundProbe = new FfProbe(Res::IDC_FF_HINTERGRUND_PROBE, this);
    pGroesse->addWidget(m_pHintergrundProbe);
    pGroesse->addWidget(ffKnopf(Res::IDC_FF_HINTERGRUNDFARBE, u"Hintergrundfarbe ..."_s, this));
    pLinks->addLayout(pGroesse, 4, 0, 1, 3);
    pHaupt->addLayout(pLinks);

    // Right: layout, point, softening, commands.
    auto* pRechts = new QVBoxLayout;
    auto* pAnordnung = new QGroupBox(u"Anordnung"_s, this);
    auto* pAnordnungL = new QVBoxLayout(pAnordnung);
    const struct
    {
        int nID;
        const char16_t* text;
    } radios[] = { { Res::IDC_FF_RADIO_9, u"9 Punkte (Rand)" }, { Res::IDC_FF_RADIO_5, u"5 Punkte (Rand)" },
        { Res::IDC_FF_RADIO_5L, u"5 Punkte (Linear)" }, { Res::IDC_FF_RADIO_3L, u"3 Punkte (Linear)" },
        { Res::IDC_FF_RADIO_2K, u"2 Punkte (Kreis)" } };
    // The index i is the value SetzeAnordnung and CodeVonRadio receive, so the order of the table
    // above decides which layout a button selects. The signal clicked comes from the user and not
    // from setChecked, which is why SetzeAnordnung can set the button without calling itself. A
    // click on the button already chosen still arrives and centres the position sliders again.
    for (int i = 0; i < 5; ++i) {
        m_pRadios[i] = new QRadioButton(QString::fromUtf16(radios[i].text), pAnordnung);
        m_pRadios[i]->setObjectName(u"ctl_%1"_s.arg(radios[i].nID));
        pAnordnungL->addWidget(m_pRadios[i]);
        connect(m_pRadios[i], &QRadioButton::clicked, this, [this, i] { SetzeAnordnung(i); });
    }
    m_pOhneMitte = new QCheckBox(u"Ohne Mittelpunkt"_s, pAnordnung);
    m_pOhneMitte->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FF_OHNE_MITTE));
    pAnordnungL->addWidget(m_pOhneMitte);
    pRechts->addWidget(pAnordnung);

    m_pPunktGruppe = new QGroupBox(this);
    m_pPunktGruppe->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FF_PUNKT_GRUPPE));
    auto* pPunktL = new QGridLayout(m_pPunktGruppe);
    m_pPunktProbe = new FfProbe(Res::IDC_FF_PUNKT_PROBE, m_pPunktGruppe);
    pPunktL->addWidget(new QLabel(u"Farbe"_s, m_pPunktGruppe), 0, 0);
    pPunktL->addWidget(m_pPunktProbe, 0, 1);
    pPunktL->addWidget(ffKnopf(Res::IDC_FF_FARBE, u"Farbe ..."_s, m_pPunktGruppe), 0, 2);
    pPunktL->addWidget(new QLabel(u"Transparenz"_s, m_pPunktGruppe), 1, 0);
    // The slider position is the alpha value itself: 255 is opaque and 0 invisible, whatever the
    // label suggests.
    m_pTransparenz = ffRegler(Res::IDC_FF_TRANSPARENZ, 0, 255, 255, 25, Qt::Horizontal, m_pPunktGruppe);
    pPunktL->addWidget(m_pTransparenz, 1, 1, 1, 2);
    pRechts->addWidget(m_pPunktGruppe);

    auto* pWeichGruppe = new QGroupBox(u"Weichzeichnen (sehr rechenintensiv)"_s, this);
    auto* pWeichL = new QGridLayout(pWeichGruppe);
    m_pWeich = ffRegler(Res::IDC_FF_WEICH, 0, 8, 2, 1, Qt::Horizontal, pWeichGruppe);
    pWeichL->addWidget(new QLabel(u"Stärke"_s, pWeichGruppe), 0, 0);
    pWeichL->addWidget(m_pWeich, 0, 1);
    pWeichL->addWidget(new QLabel(u"Wiederholungen"_s, pWeichGruppe), 1, 0);
    m_pWiederholung = new QSpinBox(pWeichGruppe);
    m_pWiederholung->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FF_WIEDERHOLUNG));
    m_pWiederholung->setRange(0, 3);
    pWeichL->addWidget(m_pWiederholung, 1, 1);
    m_pProgressWiederholung = new QProgressBar(pWeichGruppe);
    m_pProgressWiederholung->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FF_PROGRESS_WIEDERHOLUNG));
    m_pProgressDurchgang = new QProgressBar(pWeichGruppe);
    m_pProgressDurchgang->setObjectName(u"ctl_%1"_s.arg(Res::IDC_FF_PROGRESS_DURCHGANG));
    for (QProgressBar* p : { m_pProgressWiederholung, m_pProgressDurchgang }) {
        p->setTextVisible(false);
        p->setMaximumHeight(12);
    }
    pWeichL->addWidget(m_pProgressWiederholung, 2, 0, 1, 2);
    pWeichL->addWidget(m_pProgressDurchgang, 3, 0, 1, 2);
    pRechts->addWidget(pWeichGruppe);

    pRechts->addStretch();
    QPushButton* pVorschau = ffKnopf(Res::IDC_BB_VORSCHAU, u"Vorschau"_s, this);
    QPushButton* pExport = ffKnopf(Res::IDC_BB_EXPORT, u"Exportieren ..."_s, this);
    QPushButton* pImport = ffKnopf(Res::IDC_BB_IMPORT, u"Import in Datenbank"_s, this);
    m_pQualitaet = new CMyQualityButton(this);
    m_pQualitaet->setObjectName(u"ctl_%1"_s.arg(Res::IDC_BB_QUALITAET));
    QPushButton* pAbbrechen = ffKnopf(2, u"Abbrechen"_s, this);
    for (QWidget* p :
        std::initializer_list<QWidget*> { pVorschau, pExport, pImport, m_pQualitaet, pAbbrechen })
        pRechts->addWidget(p);
    pHaupt->addLayout(pRechts);

    // The right-click menu: menu 137, third popup.
    m_pMenu = new QMenu(this);
    m_pPunktFarbe = m_pMenu->addAction(u"Farbe für den Punkt einstellen"_s);
    m_pPunktFarbe->setObjectName(u"id_%1"_s.arg(Res::ID_FF_PUNKT_FARBE));
    m_pUnsichtbar = m_pMenu->addAction(u"Punkt ist unsichtbar (Transparenz=0)"_s);
    m_pUnsichtbar->setObjectName(u"id_%1"_s.arg(Res::ID_FF_PUNKT_UNSICHTBAR));
    m_pUnsichtbar->setCheckable(true);

    connect(pVorschau, &QPushButton::clicked, this, &CDlgFarbflaeche::OnVorschau);
    connect(pExport, &QPushButton::clicked, this, &CDlgFarbflaeche::OnExport);
    connect(pImport, &QPushButton::clicked, this, &CDlgFarbflaeche::OnImport);
    connect(pAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // The two colour buttons are not kept in variables and are looked up by object name. The name
    // built here must match the one ffKnopf assigns, otherwise findChild returns null and the
    // connection is not made.
    connect(findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_FF_FARBE)), &QPushButton::clicked, this,
        &CDlgFarbflaeche::OnFarbe);
    connect(findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_FF_HINTERGRUNDFARBE)), &QPushButton::clicked,
        this, &CDlgFarbflaeche::OnHintergrundfarbe);

    // All controls must exist by now, because the setup reads and fills them. The value handlers
    // are connected afterwards, so the start values do not set off redraws or size checks.
    OnInitDialog();

    // Replaces the top byte of the selected point's colour and keeps the rest: position 128 turns
    // 0xFFFF0000 into 0x80FF0000. The slider range of 0 to 255 is what keeps the shift within 32
    // bits.
    connect(m_pTransparenz, &QSlider::valueChanged, this, [this](int n) {
        m_farben[size_t(m_nAuswahl)]
            = Argb { (m_farben[size_t(m_nAuswahl)].value & 0x00FFFFFFu) | (quint32(n) << 24) };
        ZeigeProben();
        Neuzeichnen();
    });
    connect(m_pWeich, &QSlider::valueChanged, this, [this](int n) {
        m_nWeich = n;
        Neuzeichnen();
    });
    for (QSlider* p : { m_pHorizontal, m_pVertikal })
        connect(p, &QSlider::valueChanged, this, [this] { Neuzeichnen(); });
    connect(m_pOhneMitte, &QCheckBox::toggled, this, [this] {
        LiesControls();
        Neuzeichnen();
    });
    connect(m_pWiederholung, &QSpinBox::valueChanged, this, [this] {
        LiesControls();
        Neuzeichnen();
        ZeigePunktInfo(m_nAuswahl);
    });
    // The check runs when editing ends, on Enter or loss of focus, and not per keystroke, so a
    // half typed number raises no message.
    for (QLineEdit* p : { m_pBreite, m_pHoehe })
        connect(p, &QLineEdit::editingFinished, this, [this] { PruefeBildgroesse(); });
}

CDlgFarbflaeche::~CDlgFarbflaeche() = default;

// Sets the start state once, from the constructor. Settings come before the size fields and the
// preview rectangle, which use them; SetzeAnordnung comes last, because it computes the points
// from that rectangle and selects the first one.
void CDlgFarbflaeche::OnInitDialog()
{
    m_pQualitaet->InitProfileKey(SettingsKeys::Write::BitmapQuality);
    m_rectRahmen = QRect(kMarke, kMarke, kFfRahmenBreite, kFfRahmenHoehe);
    IBildDokument* pDokument = BildServices::GetDokument();
    if (!pDokument || !pDokument->IsDatenbankWritable())
        findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_IMPORT))->setEnabled(false);
    // The service is an optional callback. Without it there is nowhere to show the picture, so the
    // command is disabled; OnVorschau tests it again before the call.
    if (!m_dienste.bildfensterZeigen)
        findChild<QPushButton*>(u"ctl_%1"_s.arg(Res::IDC_BB_VORSCHAU))->setEnabled(false);
    m_nWeich = 2;
    m_nWiederholung = 0;
    LiesSettings();
    m_nCode = 1;
    m_nAnzahl = 9;
    m_bOhneMitte = false;
    m_farben = kStartFarben;
    {
        const QSignalBlocker s1(m_pBreite), s2(m_pHoehe), s3(m_pWiederholung), s4(m_pOhneMitte);
        m_pBreite->setText(QString::number(m_nBreite));
        m_pHoehe->setText(QString::number(m_nHoehe));
        m_pWiederholung->setValue(0);
        m_pOhneMitte->setChecked(false);
        m_pRadios[0]->setChecked(true);
    }
    m_pProgressWiederholung->setValue(0);
    m_pProgressDurchgang->setValue(0);
    QSize groesse(m_nBreite, m_nHoehe);
    ScaleToFit(groesse, m_rectRahmen.width(), m_rectRahmen.height());
    m_rectVorschau = QRect(m_rectRahmen.topLeft(), groesse);
    SetzeAnordnung(0);
}

// Negative sizes become 0. With a side of 0, ErzeugeFarbflaeche returns a null picture and
// PruefeBildgroesse refuses the full-size commands until a usable size is entered.
void CDlgFarbflaeche::LiesSettings()
{
    m_nBreite = std::max(0, CIniFile::GetProgramInt(SettingsKeys::Farbflaeche::Breite));
    m_nHoehe = std::max(0, CIniFile::GetProgramInt(SettingsKeys::Farbflaeche::Hoehe));
    m_hintergrund = Argb { quint32(CIniFile::GetProgramInt(SettingsKeys::Farbflaeche::BkColor)) };
}

void CDlgFarbflaeche::SchreibeSettings()
{
    CIniFile::WriteProgramInt(SettingsKeys::Farbflaeche::Breite, m_nBreite);
    CIniFile::WriteProgramInt(SettingsKeys::Farbflaeche::Hoehe, m_nHoehe);
    // The colour is stored as a signed number with the same bits, so opaque white, 0xFFFFFFFF, is
    // written as -1. LiesSettings casts back to unsigned and gets the alpha byte unchanged.
    CIniFile::WriteProgramInt(SettingsKeys::Farbflaeche::BkColor, qint32(m_hintergrund.value));
}

// Copies the controls into the members the renderer uses. The two position sliders are not among
// them; they are read directly wherever points or lines are computed. The result is true in all
// cases.
bool CDlgFarbflaeche::LiesControls()
{
    m_bOhneMitte = m_pOhneMitte->isChecked();
    m_nWiederholung = m_pWiederholung->value();
    m_nWeich = m_pWeich->value();
    for (int i = 0; i < 5; ++i)
        if (m_pRadios[i]->isChecked()) {
            m_nCode = CFarbflaecheRechnung::CodeVonRadio(i);
            m_nAnzahl = CFarbflaecheRechnung::PunktAnzahl(m_nCode);
        }
    return true;
}

void CDlgFarbflaeche::Neuzeichnen()
{
    // The point positions return to the preview at once: hit tests follow the preview.
    m_punkte
        = CFarbflaecheRechnung::Punkte(m_nCode, m_rectVorschau, m_pHorizontal->value(), m_pVertikal->value());
    // Just requests a repaint; the rendering itself happens in ZeichneVorschau. Several calls in a
    // row therefore cost one rendering, while m_punkte is already current for a click that arrives
    // before the paint.
    m_pVorschau->update();
}

void CDlgFarbflaeche::ZeigeProben()
{
    static_cast<FfProbe*>(m_pHintergrundProbe)->Setzen(m_hintergrund);
    static_cast<FfProbe*>(m_pPunktProbe)->Setzen(m_farben[size_t(m_nAuswahl)]);
}

// Checks both size fields and takes them over together, so a rejected entry leaves the last good
// size and preview in place. Empty text, "-5" and "1.5" fail the conversion and get the
// whole-number message; 0 converts and gets the too-small message. Vollbild calls this again
// before rendering, since the fields may still hold a rejected text.
bool CDlgFarbflaeche::PruefeBildgroesse()
{
    bool bOkB = false, bOkH = false;
    const uint nB = m_pBreite->text().trimmed().toUInt(&bOkB);
    const uint nH = m_pHoehe->text().trimmed().toUInt(&bOkH);
    if (!bOkB || !bOkH) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FF_GANZE_ZAHL);
        return false;
    }
    if (nB == 0 || nH == 0) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FF_ZU_KLEIN);
        return false;
    }
    // A picture must fit what one bitmap may hold; more would end the program.
    if (nB > uint(kFfGroessteSeite) || nH > uint(kFfGroessteSeite)
        || qint64(nB) * qint64(nH) > CUtilBitmap::kFullPixelBudget) {
        ProgMessageBox(CRueckmeldung::ART_FEHLER, Res::IDS_FF_ZU_GROSS);
        return false;
    }
    // Leaving a field without a change ends here and spares a new rendering of the preview. The
    // conversion to int is lossless, because both values are at most 65535 at this point.
    if (int(nB) == m_nBreite && int(nH) == m_nHoehe)
        return true;
    m_nBreite = int(nB);
    m_nHoehe = int(nH);
    QSize groesse(m_nBreite, m_nHoehe);
    ScaleToFit(groesse, m_rectRahmen.width(), m_rectRahmen.height());
    m_rectVorschau = QRect(m_rectRahmen.topLeft(), groesse);
    Neuzeichnen();
    return true;
}

// Switches to the layout with radio index nRadio. LiesControls has to run between checking the
// button and transferring the colours, because it derives the new m_nCode and m_nAnzahl from the
// checked button and Uebertragen needs the new code.
void CDlgFarbflaeche::SetzeAnordnung(int nRadio)
{
    {
        const QSignalBlocker sperre(m_pRadios[nRadio]);
        m_pRadios[nRadio]->setChecked(true);
    }
    LiesControls();
    m_farben = CFarbflaecheRechnung::Uebertragen(m_nCode, m_farben);
    {
        // Both sliders return to 10, the middle of 0 to 20. Blocking their signals avoids two
        // extra redraws before the one below.
        const QSignalBlocker s1(m_pHorizontal), s2(m_pVertikal);
        m_pHorizontal->setValue(10);
        m_pVertikal->setValue(10);
    }
    Neuzeichnen();
    ZeigePunktInfo(0);
}

// Returns the index of the point whose marker square holds pos, or -1. Where squares overlap, the
// lowest index wins. The squares are built exactly as in ZeichneVorschau; both places must change
// together or clicks will miss the visible markers.
int CDlgFarbflaeche::FindePunkt(QPoint pos) const
{
    for (qsizetype i = 0; i < m_punkte.size() && i < m_nAnzahl; ++i) {
        const QRect feld(m_punkte[i] - QPoint(kMarke / 2, kMarke / 2), QSize(kMarke, kMarke));
        if (feld.contains(pos))
            return int(i);
    }
    return -1;
}

void CDlgFarbflaeche::ZeigePunktInfo(int nIndex)
{
    // Keeps the selection inside the current layout: index 8 becomes 4 when there are five points.
    // The other methods index m_farben with m_nAuswahl without checking it again.
    m_nAuswahl = std::clamp(nIndex, 0, m_nAnzahl - 1);
    m_pPunktGruppe->setTitle(StringTable::format(Res::IDS_FF_PUNKT_INFO, { m_nAuswahl + 1 }));
    {
        // Without the blocker the valueChanged handler would store the same alpha again and redraw
        // the preview for a mere change of selection.
        const QSignalBlocker sperre(m_pTransparenz);
        m_pTransparenz->setValue(int(qAlpha(m_farben[size_t(m_nAuswahl)].value)));
    }
    ZeigeProben();
}

void CDlgFarbflaeche::SetFarben(const std::array<Argb, 9>& farben)
{
    m_farben = farben;
    ZeigePunktInfo(m_nAuswahl);
    Neuzeichnen();
}

// Changes the hue of the selected point and leaves its transparency alone: 0x80FF0000 with green
// chosen becomes 0x8000FF00. The colour dialog starts from an opaque version, and a cancelled
// choice, empty or invalid, changes nothing.
void CDlgFarbflaeche::OnFarbe()
{
    const QRgb alt = m_farben[size_t(m_nAuswahl)].value;
    const std::optional<QColor> neu = m_farbWahl
        ? m_farbWahl(QColor::fromRgb(alt | 0xFF000000u), this)
        : std::optional<QColor>(QColorDialog::getColor(QColor::fromRgb(alt | 0xFF000000u), this));
    if (!neu || !neu->isValid())
        return;
    m_farben[size_t(m_nAuswahl)] = Argb { (neu->rgb() & 0x00FFFFFFu) | (alt & 0xFF000000u) };
    ZeigeProben();
    Neuzeichnen();
}

void CDlgFarbflaeche::OnHintergrundfarbe()
{
    const QColor start = QColor::fromRgb(m_hintergrund.value | 0xFF000000u);
    const std::optional<QColor> neu
        = m_farbWahl ? m_farbWahl(start, this) : std::optional<QColor>(QColorDialog::getColor(start, this));
    if (!neu || !neu->isValid())
        return;
    // The background is stored opaque after a choice, whatever alpha the setting had before.
    m_hintergrund = Argb { neu->rgb() | 0xFF000000u };
    ZeigeProben();
    Neuzeichnen();
}

// Works on the point under pos, which need not be the selected one. Unlike OnFarbe it makes the
// colour opaque, so giving a colour to an invisible point also makes it visible.
void CDlgFarbflaeche::OnPunktFarbe(QPoint pos)
{
    const int n = FindePunkt(pos);
    if (n < 0)
        return;
    const QColor start = QColor::fromRgb(m_farben[size_t(n)].value | 0xFF000000u);
    const std::optional<QColor> neu
        = m_farbWahl ? m_farbWahl(start, this) : std::optional<QColor>(QColorDialog::getColor(start, this));
    if (!neu || !neu->isValid())
        return;
    m_farben[size_t(n)] = Argb { neu->rgb() | 0xFF000000u };
    // The changed point may be the selected one, so its sample and the transparency slider are
    // refreshed.
    ZeigePunktInfo(m_nAuswahl);
    Neuzeichnen();
}

void CDlgFarbflaeche::OnPunktUnsichtbar(QPoint pos)
{
    const int n = FindePunkt(pos);
    if (n < 0)
        return;
    const QRgb alt = m_farben[size_t(n)].value;
    // Toggles between invisible and fully opaque and keeps the RGB part. A partial alpha is not
    // remembered: 0x80FF0000 becomes 0x00FF0000 and, on the next call, 0xFFFF0000.
    m_farben[size_t(n)] = Argb { (alt & 0x00FFFFFFu) | (qAlpha(alt) == 0 ? 0xFF000000u : 0u) };
    ZeigePunktInfo(m_nAuswahl);
    Neuzeichnen();
}

void CDlgFarbflaeche::MenuAktualisieren(QPoint pos)
{
    const int n = FindePunkt(pos);
    m_pPunktFarbe->setEnabled(n >= 0);
    m_pUnsichtbar->setEnabled(n >= 0);
    // The check mark is derived from the alpha each time before the menu opens. A checkable action
    // flips its own mark when chosen, so the mark alone would not follow changes made with the
    // slider.
    m_pUnsichtbar->setChecked(n >= 0 && qAlpha(m_farben[size_t(n)].value) == 0);
}

void CDlgFarbflaeche::OnKontextMenu(QPoint pos)
{
    m_ptRechts = pos;
    MenuAktualisieren(pos);
    const QPoint global = m_pVorschau->mapToGlobal(pos);
    // The menu returns the chosen action, or null when it is dismissed, which matches neither
    // branch. m_menuLauf, when set, takes the place of the real menu.
    QAction* pGewaehlt = m_menuLauf ? m_menuLauf(*m_pMenu, global) : m_pMenu->exec(global);
    if (pGewaehlt == m_pPunktFarbe)
        OnPunktFarbe(pos);
    else if (pGewaehlt == m_pUnsichtbar)
        OnPunktUnsichtbar(pos);
}

// Softens the picture in place with radii in percent of its sides, so preview and full size look
// alike: strength 2 gives a horizontal radius of 9 at 480 pixels width and 38 at 1920. Strength 0
// skips everything, whatever the repetitions say. With bPumpe and a running pump it shows progress
// and can be stopped, in which case it leaves by throwing FfAbgebrochen.
void CDlgFarbflaeche::Weichzeichnen(QImage& bild, bool bPumpe)
{
    if (m_nWeich < 1)
        return;
    const int rx = m_nWeich * bild.width() / 100;
    const int ry = bild.height() * m_nWeich / 100;
    // The bars move for the full-size commands only: a progress bar repaints at once, which
    // must not happen while the preview paints.
    LongOperationPump* pPumpe = bPumpe ? LongOperationPump::running() : nullptr;
    CUtilBitmap::MittelwertAnzeige anzeige;
    if (pPumpe) {
        anzeige.setRange = [this](int a, int b) { m_pProgressDurchgang->setRange(a, b); };
        // Called by the filter as it advances, which makes it the place where events are handled
        // and Esc is noticed. The exception is the way out of the middle of a pass;
        // ErzeugeFarbflaeche catches it.
        anzeige.setPos = [this, pPumpe](int n) {
            m_pProgressDurchgang->setValue(n);
            pPumpe->poll();
            if (pPumpe->escPressed() || pPumpe->abortRequested())
                throw FfAbgebrochen {};
        };
        m_pProgressWiederholung->setRange(0, m_nWiederholung);
    }
    // The count is of repetitions after the first pass, hence <=: 0 softens once and 3 four times.
    for (int i = 0; i <= m_nWiederholung; ++i) {
        if (pPumpe)
            m_pProgressWiederholung->setValue(i);
        if (m_filter)
            m_filter(bild, rx, ry, anzeige);
        else
            CUtilBitmap::MittelwertFilter(bild, rx, ry, anzeige);
    }
    if (pPumpe) {
        m_pProgressWiederholung->setValue(0);
        m_pProgressDurchgang->setValue(0);
    }
}

// Renders the gradient at the size of ziel and returns it, or a null picture for an empty target,
// a failed allocation or a stopped softening. As a side effect m_punkte is moved to the
// coordinates of ziel, so a caller with another target than the preview has to restore it.
QImage CDlgFarbflaeche::ErzeugeFarbflaeche(const QRect& ziel, bool bPumpe)
{
    const int W = ziel.width(), H = ziel.height();
    if (W <= 0 || H <= 0)
        return QImage();
    QImage bild = CFarbflaecheRechnung::Flaeche(W, H, m_hintergrund);
    if (bild.isNull())
        return bild;
    const int nH = m_pHorizontal->value(), nV = m_pVertikal->value();
    m_punkte = CFarbflaecheRechnung::Punkte(m_nCode, ziel, nH, nV);
    // The points relative to the picture's own corner; the preview rectangle starts at (kMarke,
    // kMarke), the bitmap at (0, 0). As a local copy it is also unaffected when a repaint resets
    // m_punkte.
    QList<QPointF> rel;
    for (const QPoint& p : m_punkte)
        rel.append(QPointF(p - ziel.topLeft()));
    const int n = m_nAnzahl;
    if (m_nCode == 1 || m_nCode == 2) {
        // In the rim layouts the last point is the centre and the ones before it form the outline.
        // With nine points, indices 0 to 7 are the rim and 8 is the centre.
        QList<Argb> rand(m_farben.begin(), m_farben.begin() + (n - 1));
        CFarbflaecheRechnung::PfadVerlauf(bild, rel.mid(0, n - 1), rand, rel[n - 1],
            m_bOhneMitte ? kFfStandardMitte : m_farben[size_t(n - 1)]);
    } else if (m_nCode == 5) {
        // The circle is centred on the picture and its radius is half the diagonal plus 1, so the
        // corners lie inside. For 400 x 300: r = 250 + 1 = 251, x = -51, y = -101, d = 502, which
        // gives the centre (200, 150) and the radius 251. Point 1 is the movable focus of the
        // gradient.
        const double r = std::sqrt((W / 2.0) * (W / 2.0) + (H / 2.0) * (H / 2.0)) + 1;
        const int x = -int(r - W / 2.0), y = -int(r - H / 2.0), d = 2 * int(r);
        CFarbflaecheRechnung::KreisVerlauf(bild, QPointF(x + d / 2.0, y + d / 2.0), d / 2.0, m_farben[0],
            rel[1], m_bOhneMitte ? kFfStandardMitte : m_farben[1]);
    } else {
        // The linear layouts keep their middle colour at the last index, not in drawing order:
        // c[2] sits at 0.5 for code 3 and c[4] for the five-point one. Without a middle the stop
        // is left out and the others are spread again, whereas the path and circle gradients fall
        // back to white.
        const auto [start, ende] = CFarbflaecheRechnung::BerechneLinie(W, H, nH, nV);
        const auto& c = m_farben;
        QList<Argb> farben;
        QList<double> pos;
        if (m_nCode == 3 && m_bOhneMitte) {
            farben = { c[0], c[1] };
            pos = { 0, 1 };
        } else if (m_nCode == 3) {
            farben = { c[0], c[2], c[1] };
            pos = { 0, 0.5, 1 };
        } else if (m_bOhneMitte) {
            farben = { c[0], c[1], c[2], c[3] };
            pos = { 0, 0.33, 0.66, 1 };
        } else {
            farben = { c[0], c[1], c[4], c[2], c[3] };
            pos = { 0, 0.25, 0.5, 0.75, 1 };
        }
        CFarbflaecheRechnung::LinearVerlauf(bild, start, ende, farben, pos);
    }
    try {
        Weichzeichnen(bild, bPumpe);
    } catch (const FfAbgebrochen&) {
        // The exception skipped the resets at the end of Weichzeichnen, so the bars are cleared
        // here. The half softened picture is dropped.
        m_pProgressWiederholung->setValue(0);
        m_pProgressDurchgang->setValue(0);
        return QImage();
    }
    return bild;
}

// Runs inside the paint event of the preview area and renders the gradient anew each time, apart
// from repaints during a full-size command.
void CDlgFarbflaeche::ZeichneVorschau(QPainter& painter)
{
    // While a full-size command runs, the preview shows what it showed before.
    if (!m_bPumpeLaeuft)
        m_letzteVorschau = ErzeugeFarbflaeche(m_rectVorschau);
    painter.drawImage(m_rectVorschau.topLeft(), m_letzteVorschau);
    // The running command has moved m_punkte to full-size coordinates; without this the markers
    // would be drawn far off the preview.
    if (m_bPumpeLaeuft)
        m_punkte = CFarbflaecheRechnung::Punkte(
            m_nCode, m_rectVorschau, m_pHorizontal->value(), m_pVertikal->value());
    ZeigeProben();
    // The markers: the point's colour in a black ring, its number inside.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont schrift(u"Arial"_s);
    schrift.setStyleHint(QFont::SansSerif);
    schrift.setPointSize(8);
    painter.setFont(schrift);
    for (int i = 0; i < m_nAnzahl && i < m_punkte.size(); ++i) {
        const QRect feld(m_punkte[i] - QPoint(kMarke / 2, kMarke / 2), QSize(kMarke, kMarke));
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor::fromRgba(m_farben[size_t(i)].value));
        painter.drawEllipse(feld);
        painter.drawText(feld.translated(1, -1), Qt::AlignCenter, QString::number(i + 1));
    }
}

// Common start of the three commands: checks the size fields, then renders at full size under the
// pump. Returns a null picture when the size is rejected or no picture results, and the callers
// then skip their own step.
QImage CDlgFarbflaeche::Vollbild()
{
    if (!PruefeBildgroesse())
        return QImage();
    QImage bild;
    {
        LongOperationPump pumpe(this);
        // While this is set, ZeichneVorschau reuses the last preview, keyPressEvent holds back Esc
        // and done refuses to close. The dialog therefore stays alive while the pump handles
        // events during the rendering.
        m_bPumpeLaeuft = true;
        pumpe.run([&] { bild = ErzeugeFarbflaeche(QRect(0, 0, m_nBreite, m_nHoehe), true); });
        m_bPumpeLaeuft = false;
    }
    // Set for any null result of the rendering, which includes a failed allocation besides a stop
    // by the user. A rejected size returns earlier and leaves the flag as it was.
    m_bAbgebrochen = bild.isNull();
    return bild;
}

void CDlgFarbflaeche::OnVorschau()
{
    QImage bild = Vollbild();
    if (!bild.isNull() && m_dienste.bildfensterZeigen) {
        m_bild.SetBitmap(bild);
        m_bild.SetBildSize(bild.width(), bild.height());
        m_dienste.bildfensterZeigen(m_bild, this);
    }
    Neuzeichnen();
}

void CDlgFarbflaeche::OnExport()
{
    QImage bild = Vollbild();
    if (!bild.isNull()) {
        if (PrivateProfile* pIni = CIniFile::ProgramProfile()) {
            const QString strPfad = FileDialogs::DlgBildSave(QString(), *pIni, nullptr, this);
            // An empty path means no file was chosen, so the rendered picture is discarded.
            if (!strPfad.isEmpty()) {
                GdiBitmap bitmap;
                bitmap.image = std::move(bild);
                CUtilSpeichern::ExportBitmapCopy(strPfad, bitmap, nullptr, false);
            }
        }
    }
    Neuzeichnen();
}

void CDlgFarbflaeche::OnImport()
{
    QImage bild = Vollbild();
    if (!bild.isNull()) {
        GdiBitmap bitmap;
        bitmap.image = std::move(bild);
        // The panes are refreshed only after the picture was added, and only if the caller
        // supplied that service.
        if (CBild::AddBitmapAsNewBild(bitmap, nullptr, {}) && m_dienste.panesAktualisieren)
            m_dienste.panesAktualisieren();
    }
    Neuzeichnen();
}

void CDlgFarbflaeche::keyPressEvent(QKeyEvent* event)
{
    // Enter closes nothing; Esc during a full-size command only stops the command.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || (event->key() == Qt::Key_Escape && m_bPumpeLaeuft)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Accept, reject, Esc and the close box all end here in Qt, so the settings are saved on Abbrechen
// as well. During a full-size command the call is ignored, because the rendering further up the
// stack still uses the dialog.
void CDlgFarbflaeche::done(int r)
{
    if (m_bPumpeLaeuft)
        return;
    // The flag limits writing to the first close, should done be called again.
    if (!m_bSettingsGeschrieben) {
        m_bSettingsGeschrieben = true;
        SchreibeSettings();
    }
    QDialog::done(r);
}
